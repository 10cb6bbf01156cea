// Reading tips line by line, skipping comment and blank lines, wrapping at the end of the file.
#include "shell/TipFile.h"

#include "platform/FileRead.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"

#include <chrono>
#include <ctime>

namespace qv {
namespace {

// The registry section that holds ShowTipOnStartUp, TipFilePos and TipTimeStamp.
constexpr const char* kSection = "Settings";
// A longer line is cut to this many characters before it is shown.
constexpr size_t kMaxTipLength = 1000;
// Far above any file of tips: a larger file is not one.
constexpr uint64_t kTipFileLimit = 16u << 20;

// Empty lines and lines starting with a space, tab or semicolon are never shown as tips.
bool IsSkipped(const std::string& line)
{
    return line.empty() || line[0] == ' ' || line[0] == '\t' || line[0] == ';';
}

void TroubleReading()
{
    ShowMessage("Trouble reading the tips file");
}

} // namespace

std::string TipFileTimeStamp(const std::filesystem::path& file)
{
    std::error_code ec;
    // On any error the stamp is empty, and it still takes part in the comparison with the stored
    // stamp.
    auto written = std::filesystem::last_write_time(file, ec);
    if (ec)
        return {};
    auto system = std::chrono::file_clock::to_sys(written);
    std::time_t t = std::chrono::system_clock::to_time_t(system);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    // With %e, a one-digit day is padded with a space, which keeps the text at a fixed width.
    size_t n = std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local);
    std::string stamp(text, n);
    while (!stamp.empty() && (stamp.back() == ' ' || stamp.back() == '\n'))
        stamp.pop_back();
    return stamp;
}

TipReader::TipReader(const std::filesystem::path& folder)
{
    Registry& registry = Registry::Instance();
    // The stored value is read as signed: absent, 0 or negative means the tip is shown at
    // start-up.
    showAtStartUp_ = int32_t(registry.getU32(kSection, "ShowTipOnStartUp").value_or(0)) <= 0;
    // This is the byte offset after the tip last shown, stored by the destructor.
    uint32_t position = registry.getU32(kSection, "TipFilePos").value_or(0);
    std::filesystem::path path = folder / kTipsFileName;
    std::optional<std::string> text = ReadRegularText(path, kTipFileLimit);
    // With no readable file the welcome text is the only tip, and hasFile_ stays false, so next
    // and the destructor do nothing.
    if (!text) {
        tip_ = kWelcomeTip;
        return;
    }
    file_.str(std::move(*text));
    hasFile_ = true;
    std::string stamp = TipFileTimeStamp(path);
    // A changed stamp means a different file, so reading starts from the top and the new stamp is
    // stored.
    if (registry.getString(kSection, "TipTimeStamp").value_or("") != stamp) {
        position = 0;
        registry.putString(kSection, "TipTimeStamp", stamp);
    }
    // seek already falls back to the top, so trouble is reported only when even that fails; next
    // still runs.
    if (!seek(position))
        TroubleReading();
    next();
}

TipReader::~TipReader()
{
    if (!hasFile_)
        return;
    // getline may have left eof or fail set, and tellg would then return -1, so nothing would be
    // stored.
    file_.clear();
    std::streamoff position = file_.tellg();
    if (position >= 0)
        Registry::Instance().putU32(kSection, "TipFilePos", uint32_t(position));
}

bool TipReader::seek(std::streamoff position)
{
    file_.clear();
    file_.seekg(position);
    // peek checks that a character lies at the position, so an offset exactly at the end also
    // counts as past it.
    if (file_.good() && file_.peek() != std::char_traits<char>::eof())
        return true;
    // A stored position beyond a shorter file starts again from the top.
    file_.clear();
    file_.seekg(0);
    return file_.good();
}

void TipReader::next()
{
    if (!hasFile_)
        return;
    // One pass through the whole file at most: a file without a tip line cannot loop for ever.
    bool wrapped = false;
    // Example: a file of only comment lines reads to its end, wraps once, reaches the end again
    // and shows the welcome text.
    for (;;) {
        std::string line;
        if (!std::getline(file_, line)) {
            if (wrapped) {
                tip_ = kWelcomeTip;
                return;
            }
            wrapped = true;
            if (!seek(0)) {
                TroubleReading();
                return;
            }
            continue;
        }
        // This strips the carriage return of a CR-LF line end, so it is neither shown nor counted
        // in the length.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > kMaxTipLength)
            line.resize(kMaxTipLength);
        if (IsSkipped(line))
            continue;
        tip_ = line;
        return;
    }
}

void TipReader::close(bool showAtStartUp)
{
    showAtStartUp_ = showAtStartUp;
    // The stored value is inverted: 0 for shown, 1 for not.
    Registry::Instance().putU32(kSection, "ShowTipOnStartUp", showAtStartUp ? 0 : 1);
}

} // namespace qv
