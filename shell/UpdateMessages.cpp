// The update message's date line, tabs and tab texts.
#include "shell/UpdateMessages.h"

#include "core/StringPrintf.h"
#include "platform/Registry.h"
#include "shell/StartupChecks.h"

#include <sys/stat.h>
#include <ctime>

namespace qv {
namespace {

constexpr std::string_view kHeading = "~SH~";
constexpr std::string_view kBody = "~SS~";
// Any marker starting "~S" ends the piece before it, so a heading stops at the next heading or
// body marker.
constexpr std::string_view kAnyMarker = "~S";
constexpr const char* kDisplayValue = "DisplayUpdateMessage";

// A text with no marker is returned whole: find gives npos, and substr then keeps everything.
std::string_view CutAtMarker(std::string_view text)
{
    return text.substr(0, text.find(kAnyMarker));
}

} // namespace

std::string UpdateMessageDateLine(const std::filesystem::path& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return {};
    // Uses the modification time, or the status-change time when the modification time is zero.
    std::time_t when = st.st_mtime != 0 ? st.st_mtime : st.st_ctime;
    std::tm local {};
    if (!localtime_r(&when, &local))
        return {};
    static const char* const kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // Shows the day of the week, then day/month/year with the month made 1-based and a four-digit
    // year, then the local hour and minute.
    return StringPrintf("Last Update: %s %02i/%02i/%02i %02i:%02i", kDays[local.tm_wday], local.tm_mday,
                        local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min);
}

std::vector<std::string> UpdateMessageTabs(std::string_view message)
{
    // Tab 0 is always "Message". Each heading marker adds one tab, in the order the headings
    // appear.
    std::vector<std::string> tabs{"Message"};
    for (size_t at = message.find(kHeading); at != std::string_view::npos; at = message.find(kHeading, at)) {
        // Stepping past the marker keeps "~SH~" out of the heading and makes the next find start
        // after it.
        at += kHeading.size();
        std::string heading(CutAtMarker(message.substr(at)));
        // Control characters below 32, such as line breaks, become spaces.
        for (char& c : heading)
            if (uint8_t(c) < 32)
                c = ' ';
        tabs.push_back(std::move(heading));
    }
    return tabs;
}

std::string UpdateMessageTabText(std::string_view message, int tab)
{
    std::string_view text = message;
    // Tab 0 is the text before the first marker, and tab n is the text after the n-th body marker.
    // A tab number beyond the last body marker gives kNoMessageStored.
    for (int n = 0; n < tab; ++n) {
        size_t at = text.find(kBody);
        if (at == std::string_view::npos)
            return kNoMessageStored;
        text = text.substr(at + kBody.size());
    }
    return std::string(CutAtMarker(text));
}

std::string StoredUpdateMessageText()
{
    const std::vector<uint8_t>& block = StoredUpdateMessage();
    std::string text(block.begin(), block.end());
    // The text ends at the block's first NUL, or covers the whole block when it has none.
    return text.substr(0, text.find('\0'));
}

bool UpdateMessageStored()
{
    return !StoredUpdateMessageText().empty();
}

bool DisplayUpdateMessageAfterUpdate()
{
    // A missing value counts as 1, so the message is shown until the setting is turned off.
    return Registry::Instance().getU32("Settings", kDisplayValue).value_or(1) != 0;
}

void SetDisplayUpdateMessageAfterUpdate(bool display)
{
    Registry::Instance().putU32("Settings", kDisplayValue, display ? 1 : 0);
}

} // namespace qv
