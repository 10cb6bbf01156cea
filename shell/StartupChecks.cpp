// Start-up's checks of the machine and its small preparations before the files are read.
#include "shell/StartupChecks.h"

#include "core/Document.h"
#include "platform/FileOps.h"
#include "platform/FileRead.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

namespace qv {
namespace {

// After the resolution advice is shown, this many later narrow-screen checks pass silently before
// it is shown again.
constexpr int kResolutionAdviceStarts = 20;

// Each advice box ends with this help text, set off from the advice by two line breaks.
std::string SupportLine()
{
    return std::string("\n\nIf you need help changing this please ring support on ") + kHelpTelephone;
}

} // namespace

void CheckColourDepth(int bitsPerPixel)
{
    // Only depths of 8 bits or fewer raise the advice; zero or a negative depth does too.
    if (bitsPerPixel > 8)
        return;
    ShowMessage("Quorvantis runs best with a colour depth of 16 bits or more" + SupportLine(), {},
                MsgButtons::Ok, MsgIcon::Exclamation);
}

// The caller keeps the counter between calls; the function returns true only when the box was
// shown.
bool CheckResolution(int screenWidth, uint8_t& counter)
{
    if (screenWidth >= 800) {
        // A wide enough screen resets the countdown, so a later narrow screen is told at once.
        counter = 0;
        return false;
    }
    // Example: after a box the counter is 20, so the next 20 narrow calls count it down to 0
    // silently and the 21st shows the box again.
    if (counter > 0) {
        --counter;
        return false;
    }
    counter = kResolutionAdviceStarts;
    ShowMessage(std::string("Quorvantis runs best with a screen resolution of ") + "800 x 600" + " or more" +
                    SupportLine(),
                {}, MsgButtons::Ok, MsgIcon::Exclamation);
    return true;
}

void TrimLogFile(const std::filesystem::path& file, uint64_t limit)
{
    std::error_code ec;
    // The error-code form turns a missing or unreadable file into ec instead of an exception, and
    // such a file is left alone.
    uint64_t size = std::filesystem::file_size(file, ec);
    // A file of exactly limit bytes is kept; a larger one is deleted whole, not shortened.
    if (ec || size <= limit)
        return;
    ForceDelete(file);
}

std::vector<uint8_t> ReadStoredUpdateMessage(const std::filesystem::path& file)
{
    // A message for one box: a larger file is none the server sent (a pipe or a device in its place
    // is not read either).
    constexpr uint64_t kUpdateMessageFileLimit = 1u << 20;
    const FileRead read = ReadRegularFile(file, kUpdateMessageFileLimit);
    const std::vector<uint8_t>& bytes = read.bytes;
    // A read error or a file shorter than the four length bytes gives an empty vector.
    if (read.error != FileReadError::None || bytes.size() < 4)
        return {};
    // The first four bytes give the message length, least significant byte first: bytes 05 00 00
    // 00 give 5.
    uint32_t length = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    // A stated length beyond the file is a damaged file: take only what is there.
    const size_t take = size_t(std::min<uint64_t>(length, bytes.size() - 4));
    std::vector<uint8_t> message(bytes.begin() + 4, bytes.begin() + 4 + ptrdiff_t(take));
    // A zero byte is added after the text, so a file of only the four length bytes gives a single
    // zero byte.
    message.push_back(0);
    return message;
}

std::vector<uint8_t>& StoredUpdateMessage()
{
    // One vector lives for the whole run, made on the first call; callers fill and read it through
    // the reference.
    static std::vector<uint8_t> message;
    return message;
}

int ListFontHeightForWidth(int screenWidth)
{
    // Example: a width of 1024 falls in the second band and gives -12; these heights are negative
    // like those FontHeightForPoints gives.
    if (screenWidth < 1000)
        return -11;
    if (screenWidth < 1200)
        return -12;
    return -15;
}

int FontHeightForPoints(int points, int pixelsPerInchY)
{
    // Integer division truncates before the sign is changed: 10 points at 96 pixels per inch gives
    // -(960 / 72) = -13.
    return -(points * pixelsPerInchY / 72);
}

StartupFonts& ProgramFonts()
{
    // One set of heights lives for the run; PrepareFonts overwrites it.
    static StartupFonts fonts;
    return fonts;
}

// Each call sets every height: large and small follow the vertical resolution, the three list
// heights follow the screen width, and the fixed pair stays constant.
void PrepareFonts(int screenWidth, int pixelsPerInchY)
{
    StartupFonts& f = ProgramFonts();
    f.largeHeight = FontHeightForPoints(10, pixelsPerInchY);
    f.smallHeight = FontHeightForPoints(8, pixelsPerInchY);
    int list = ListFontHeightForWidth(screenWidth);
    f.baseHeight = list;
    f.listHeight = list;
    f.secondListHeight = list;
    f.fixedLarge = -15;
    f.fixedSmall = -11;
    f.pixelsPerInchY = pixelsPerInchY;
}

bool HandleKeysHeldAtStart(bool spaceHeld, bool ctrlHeld)
{
    // The question is asked only while space is held, and only a Yes deletes the two files.
    if (spaceHeld &&
        ShowMessage("Are you sure you wish to clear the news index & title files?", {}, MsgButtons::YesNo,
                    MsgIcon::Question) == MsgAnswer::Yes) {
        ForceDelete(AppPath("data\\News\\TNews.dat"));
        ForceDelete(AppPath("data\\News\\INews.dat"));
    }
    // Without Ctrl no question is asked and false is returned; with Ctrl, any answer but Yes
    // returns true.
    if (!ctrlHeld)
        return false;
    return ShowMessage("Do you want to load Quorva.cfg?", {}, MsgButtons::YesNo, MsgIcon::Question, 1) !=
           MsgAnswer::Yes;
}

} // namespace qv
