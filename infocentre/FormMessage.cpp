// The outgoing mailbox message of a submitted InfoCentre form.
#include "infocentre/FormMessage.h"

#include "core/SaveProtocol.h"
#include "platform/ByteOrder.h"
#include "platform/FileOps.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "resources/WebAddresses.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <system_error>

namespace qv {

namespace {

// The largest page of form data read: what a user types into a page's fields.
constexpr uint64_t kFormPageFileLimit = 16u << 20;

// The most characters of the configured mail address that go into the From line; a longer address
// is cut to this length, not refused.
constexpr size_t kMaxUser = 80;

// One page file of a form: number is parsed from the digits in the file's name and orders the
// pages, and name is the file's name inside the content folder.
struct FormPage {
    uint32_t number = 0;
    std::string name;
};

// The document's page files, in page-number order: the name, decimal digits and ".new".
std::vector<FormPage> PagesOf(const fs::path& folder, const std::string& documentName)
{
    std::vector<FormPage> pages;
    for (const std::string& name : FindFiles(folder, documentName + "*.new")) {
        // The digits lie between the document name and the last four characters (".new"): for
        // document "Survey", "Survey12.new" gives "12".
        const std::string digits = name.substr(documentName.size(), name.size() - documentName.size() - 4);
        // At most 9 digits keeps the value below 10^9, so std::stoul cannot exceed uint32_t;
        // "Survey.new" (no digits) and "Survey1a.new" are skipped.
        if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        pages.push_back({uint32_t(std::stoul(digits)), name});
    }
    // Numeric order puts "Survey10.new" after "Survey9.new"; names with the same number, such as
    // "Survey01.new" and "Survey1.new", keep no set order between them.
    std::sort(pages.begin(), pages.end(), [](const FormPage& a, const FormPage& b) { return a.number < b.number; });
    return pages;
}

// The codes passed end in ";\n", so the errno text appended straight after starts a new line
// inside the quotes; an error of 0 gives the fixed fallback text instead.
void ShowFormError(const std::string& code, int error)
{
    const std::string detail = error ? std::strerror(error) : "No detailed message for this error";
    ShowMessage("Quorvantis is unable to process the data you have entered on the form.\nPlease perform an Update "
                "and try again.  If the error recurs, please contact\nQuorvantis support quoting code: '" +
                    code + detail + "'",
                {}, MsgButtons::Ok, MsgIcon::Exclamation);
}

// The message put in the mailbox under a name of its own; false when no name could be taken.
bool PutInMailbox(const fs::path& out, const std::vector<uint8_t>& bytes)
{
    // The counter rises on each call, so two messages sent within the same second still hash
    // different strings.
    static uint32_t sent = 0;
    const uint32_t seed = uint32_t(std::hash<std::string>{}(std::to_string(std::time(nullptr)) + "/" + std::to_string(++sent)));
    char name[16];
    std::snprintf(name, sizeof name, "FRM%04X.tmp", seed & 0xFFFF);
    const fs::path temporary = out / name;
    // Flushed to the disk, since the form's pages are deleted once it is in the mailbox.
    if (!SaveFileAt(temporary, bytes))
        return false;
    // Each of the 65536 names is tried from the seed upward, wrapping through the mask: a seed
    // ending 0xFFFE tries FRMFFFE.MBO, then FRMFFFF.MBO, then FRM0000.MBO, until a rename finds a
    // name not yet taken.
    for (uint32_t i = 0; i < 0x10000; ++i) {
        std::snprintf(name, sizeof name, "FRM%04X.MBO", (seed + i) & 0xFFFF);
        if (RenameNoReplace(temporary, out / name))
            return true;
        // A vanished temporary means the rename failed for some reason other than a taken name, so
        // trying further names is pointless.
        if (!fs::exists(temporary))
            return false;
    }
    // Every name was taken, so the temporary is removed rather than left in the outbox.
    ForceDelete(temporary);
    return false;
}

} // namespace

// "Survey" gives "Survey Form Field Contents", which becomes both the message title and its
// Subject.
std::string FormMessageTitle(const std::string& documentName) { return documentName + " Form Field Contents"; }

std::string FormMailHeader(const std::string& user, const std::string& title)
{
    // With no user the message carries no header at all; ParseFormMessage then finds no "From: "
    // and treats the whole text as body.
    if (user.empty())
        return {};
    // The empty line ending the header is what ParseFormMessage splits on.
    return "From: " + user + "@" + kMailDomain + "\r\nSubject: " + title + "\r\n\r\n";
}

std::string BuildMailHeader(const std::string& title)
{
    const Registry& registry = Registry::Instance();
    // The Email Address setting is preferred and cut to kMaxUser; only when it is empty is the
    // Comms Account used.
    std::string user = registry.getString("Email", "Address").value_or("").substr(0, kMaxUser);
    if (user.empty())
        user = registry.getString("Comms", "Account").value_or("");
    return FormMailHeader(user, title);
}

// The layout is two words of 1, the destination's length, a 0 word, the destination's bytes, the
// title's length counting its zero, the title, and the length of header plus body plus that zero,
// followed by the header and the zero-ended body; ParseFormMessage reads the same order back.
std::vector<uint8_t> FormMessageBytes(const FormMessage& m)
{
    ByteWriter out;
    out.u32(1);
    out.u32(1);
    out.u32(uint32_t(m.destination.size()));
    out.u32(0);
    out.bytes(m.destination.data(), m.destination.size());
    out.u32(uint32_t(m.title.size() + 1));
    out.cString(m.title);
    out.u32(uint32_t(m.header.size() + m.body.size() + 1));
    out.bytes(m.header.data(), m.header.size());
    out.cString(m.body);
    return out.take();
}

std::optional<FormMessage> ParseFormMessage(std::span<const uint8_t> bytes)
{
    ByteReader in(bytes.data(), bytes.size());
    uint32_t one = 0, two = 0, length = 0, zero = 0;
    // A destination length beyond the remaining bytes rejects the data before any bytes are taken.
    if (!in.u32(one) || !in.u32(two) || !in.u32(length) || !in.u32(zero) || length > in.remaining())
        return std::nullopt;
    FormMessage m;
    std::span<const uint8_t> part = in.take(length);
    m.destination.assign(part.begin(), part.end());
    // The title's length must be at least 1, since it includes the terminating zero that is
    // checked and dropped below.
    if (!in.u32(length) || length == 0 || length > in.remaining())
        return std::nullopt;
    part = in.take(length);
    if (part.back() != 0)
        return std::nullopt;
    m.title.assign(part.begin(), part.end() - 1);
    // The last length must take exactly all remaining bytes, so nothing may trail the body, and
    // the data's final byte must be the body's zero.
    if (!in.u32(length) || length != in.remaining() || length == 0 || bytes.back() != 0)
        return std::nullopt;
    // The header ends at its empty line; the body is the rest less its zero.
    part = in.take(length);
    const std::string rest(part.begin(), part.end() - 1);
    // A header is recognised only when the text starts with "From: " and contains an empty line:
    // "From: u\r\nSubject: T\r\n\r\nA,B" splits into that header, blank line included, and body
    // "A,B"; otherwise the whole text is body.
    const size_t blank = rest.starts_with("From: ") ? rest.find("\r\n\r\n") : std::string::npos;
    const size_t headerEnd = blank == std::string::npos ? 0 : blank + 4;
    m.header = rest.substr(0, headerEnd);
    m.body = rest.substr(headerEnd);
    return m;
}

bool SendFormData(const std::string& destination, const std::string& documentName)
{
    const fs::path content = AppPath("Data\\Content");
    const std::vector<FormPage> pages = PagesOf(content, documentName);
    FormMessage message{destination, FormMessageTitle(documentName), {}, {}};
    for (const FormPage& page : pages) {
        // Clearing errno first means the message shows the read's own error, or the fallback text
        // when the read sets none.
        errno = 0;
        const std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(content / page.name, kFormPageFileLimit);
        if (!bytes) {
            ShowFormError("Open error reading form data from CSV file;\n", errno);
            return false;
        }
        std::string line(bytes->begin(), bytes->end());
        // Only a page's first line is sent: "a,b\r\nc" gives "a,b", and a page with no line break
        // is kept whole.
        line = line.substr(0, line.find_first_of("\r\n"));
        // Empty pages add no separator, so pages "a", "" and "b" give the body "a,b".
        if (line.empty())
            continue;
        if (!message.body.empty())
            message.body += ',';
        message.body += line;
    }
    message.header = BuildMailHeader(message.title);
    std::error_code error;
    const fs::path out = AppPath("MAILBOX\\OUT");
    // The error_code form does not throw, and a folder that already exists is not an error.
    fs::create_directories(out, error);
    errno = 0;
    if (error || !PutInMailbox(out, FormMessageBytes(message))) {
        // A failure to create the folder is reported in preference; otherwise errno from the
        // mailbox write is reported.
        ShowFormError("Error writing the outgoing message;\n", error ? error.value() : errno);
        return false;
    }
    // Pages are deleted only once the message is in the mailbox, so every earlier failure leaves
    // them for another try; with no pages at all a message with an empty body is still sent.
    for (const FormPage& page : pages)
        ForceDelete(content / page.name);
    return true;
}

} // namespace qv
