// Tagged file headers: reading, writing, the loaders' tests and their messages.
#include "core/TaggedFile.h"

#include "platform/ByteOrder.h"
#include "platform/FileOps.h"
#include "platform/FileRead.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <string>

namespace qv {

// Reads the fields in file order (the tag in bytes 0 to 3, version at 4, subVersion at 5, bytes 6
// and 7, then the words at 8 and 12) for 16 bytes in all. The size test comes first, so a short
// input leaves every field as it was rather than half filled, and failing the reader lets a caller
// that only checks the reader's state see the refusal too.
bool TaggedFileHeader::read(ByteReader& in)
{
    if (in.remaining() < kSize) {
        in.fail();
        return false;
    }
    in.u32(tag);
    in.u8(version);
    in.u8(subVersion);
    in.u8(byte6);
    in.u8(byte7);
    in.u32(word8);
    in.u32(word12);
    return true;
}

// Writes the same sixteen bytes in the same order read() takes them, so a header written and read
// back compares field for field.
void TaggedFileHeader::write(ByteWriter& out) const
{
    out.u32(tag);
    out.u8(version);
    out.u8(subVersion);
    out.u8(byte6);
    out.u8(byte7);
    out.u32(word8);
    out.u32(word12);
}

// An image shorter than the header is left untouched. Otherwise the header is built in a scratch
// writer and copied over the image's first 16 bytes, with nothing after them changed. A file can
// thus be built with a placeholder header and have its counts or size word put in once the body is
// known.
void TaggedFileHeader::writeOver(std::span<uint8_t> image) const
{
    if (image.size() < kSize)
        return;
    ByteWriter w;
    write(w);
    std::copy(w.data().begin(), w.data().end(), image.begin());
}

// Worked case, tag matching, lowest 2, highest 5: version 3 is Accepted, 1 is TooOld, 7 is
// ProgramTooOld. With the wrong tag, every version is BadlyFormatted.
HeaderVerdict TestHeaderCombined(const TaggedFileHeader& header, uint32_t tag, uint8_t lowest, uint8_t highest)
{
    // Both bounds are inclusive.
    bool inRange = header.version >= lowest && header.version <= highest;
    if (header.tag == tag && inRange)
        return HeaderVerdict::Accepted;
    // A version byte beside a wrong tag tells nothing (a later program still writes the file's own
    // tag), so a file of random bytes is damaged, not one for a newer or older program.
    if (header.tag != tag)
        return HeaderVerdict::BadlyFormatted;
    if (header.version < lowest)
        return HeaderVerdict::TooOld;
    if (header.version > highest)
        return HeaderVerdict::ProgramTooOld;
    return HeaderVerdict::BadlyFormatted;
}

// Unlike the combined test, there is no lower bound but zero. With the default highest of 3,
// versions 1 to 3 are accepted and 4 asks for a newer program.
HeaderVerdict TestHeaderVersionFirst(const TaggedFileHeader& header, uint32_t tag, uint8_t highest)
{
    // A version byte beside a wrong tag tells nothing (a later program still writes the file's own
    // tag), so a file of random bytes is damaged, not one for a newer or older program.
    if (header.tag != tag)
        return HeaderVerdict::BadlyFormatted;
    if (header.version == 0)
        return HeaderVerdict::TooOld;
    if (header.version > highest)
        return HeaderVerdict::ProgramTooOld;
    if (header.tag != tag)
        return HeaderVerdict::BadlyFormatted;
    return HeaderVerdict::Accepted;
}

namespace {

// A null member means the kind has no message for that verdict, and HeaderMessageText passes the
// null on.
struct MessageTexts {
    const char* tooOld;
    const char* programTooOld;
    const char* badlyFormatted;
};

// The texts are function-local statics, so the pointers handed out stay valid for the program's
// life. OlderGraph leaves the switch and takes the final return, as would any value not listed.
const MessageTexts& TextsOf(TaggedFileKind kind)
{
    static const MessageTexts configuration{"Quorva.cfg is too old", "Quorvantis is too old to load Quorva.cfg",
                                            "Quorva.cfg is badly formatted"};
    static const MessageTexts portfolio{"Portfolio is too old", "Quorvantis is too old to load portfolio",
                                        "Portfolio is badly formatted"};
    static const MessageTexts cash{"Cash account file is too old",
                                   "Quorvantis is too old to load Cash account file",
                                   "Cash account file is badly formatted"};
    static const MessageTexts imports{"Imports.dat is too old", "Quorvantis is too old to load Imports.dat",
                                      "Imports.dat is badly formatted"};
    // The time zone file has a text only for a badly formatted file, so its too-old and too-new
    // verdicts show nothing.
    static const MessageTexts timeZones{nullptr, nullptr, "Time Zone file is badly formatted"};
    static const MessageTexts olderGraph{nullptr, "Quorvantis is too old to load Graph.cfg",
                                         "Graph.cfg is badly formatted"};
    switch (kind) {
    case TaggedFileKind::Configuration: return configuration;
    case TaggedFileKind::Portfolio: return portfolio;
    case TaggedFileKind::CashAccounts: return cash;
    case TaggedFileKind::Imports: return imports;
    case TaggedFileKind::TimeZones: return timeZones;
    case TaggedFileKind::OlderGraph: break;
    }
    return olderGraph;
}

} // namespace

// Accepted gets null just like a message the kind lacks, so a caller may pass any verdict.
const char* HeaderMessageText(TaggedFileKind kind, HeaderVerdict verdict)
{
    const MessageTexts& texts = TextsOf(kind);
    switch (verdict) {
    case HeaderVerdict::TooOld: return texts.tooOld;
    case HeaderVerdict::ProgramTooOld: return texts.programTooOld;
    case HeaderVerdict::BadlyFormatted: return texts.badlyFormatted;
    case HeaderVerdict::Accepted: break;
    }
    return nullptr;
}

void ShowHeaderMessage(TaggedFileKind kind, HeaderVerdict verdict)
{
    if (const char* text = HeaderMessageText(kind, verdict))
        ShowMessage(text, {}, MsgButtons::Ok);
}

// Tries "stem.bad", then "stem1.bad", "stem2.bad" and so on up to "stem999.bad". A failed rename
// onto a name that exists is taken as that name being in use, and the next number is tried. A
// failed rename onto a name that does not exist stops the search.
std::optional<std::filesystem::path> SetRejectedFileAside(const std::filesystem::path& file)
{
    // Bounded: a folder full of earlier rejects must not keep the loader searching for ever.
    constexpr int kMostAsideNames = 1000;
    std::string stem = file.stem().string();
    for (int n = 0; n < kMostAsideNames; ++n) {
        // n of 0 adds no number: "Name.cfg" becomes "Name.bad", then "Name1.bad".
        auto aside = file.parent_path() / (stem + (n ? std::to_string(n) : std::string()) + ".bad");
        if (RenameNoReplace(file, aside))
            return aside;
        std::error_code ec;
        // The error_code form never throws; a check that errors reads as "not there" and ends the
        // search.
        if (!std::filesystem::exists(aside, ec))
            return std::nullopt; // the rename failed for another reason: leave the file alone
    }
    // All 1000 names were taken, so the file stays where it is.
    return std::nullopt;
}

// Worked case with "imported item"/"imported items": 0 gives "none of its imported items", 1 gives
// "only the first imported item", 3 gives "only the first 3 imported items".
std::string KeptItemsText(size_t count, const std::string& singular, const std::string& plural)
{
    if (count == 0)
        return "none of its " + plural;
    if (count == 1)
        return "only the first " + singular;
    return "only the first " + std::to_string(count) + " " + plural;
}

std::optional<std::vector<uint8_t>> ReadStoredFile(const std::filesystem::path& file, uint64_t limit,
                                                   const std::string& items)
{
    FileRead read = ReadRegularFile(file, limit);
    if (read.error == FileReadError::None)
        return std::move(read.bytes);
    // Only a missing file passes silently. Any other read error sets the file aside and says none
    // was kept. A count of 0 uses only the plural, so `items` can serve as both forms.
    if (read.error != FileReadError::Missing)
        SetDamagedFileAside(file, KeptItemsText(0, items, items));
    return std::nullopt;
}

std::optional<std::filesystem::path> SetDamagedFileAside(const std::filesystem::path& file, const std::string& kept)
{
    // The file is moved before the message, so the message can name where it went or say it could
    // not be moved.
    std::optional<std::filesystem::path> aside = SetRejectedFileAside(file);
    TellDamagedFile(file, kept, aside);
    return aside;
}

void TellDamagedFile(const std::filesystem::path& file, const std::string& kept,
                     const std::optional<std::filesystem::path>& aside, bool savedAgain)
{
    std::string text = file.filename().string() + " is damaged: Quorvantis could read " + kept + ".\n\n";
    // Four endings: set aside or not, crossed with whether a later save writes the file afresh.
    // Only the unmoved, never-saved case promises the file is not written over.
    if (aside && !savedAgain)
        text += "The whole file has been kept unchanged as " + aside->filename().string() + ".";
    else if (aside)
        text += "The whole file has been kept unchanged as " + aside->filename().string() +
                "; the next save writes what was read.";
    else if (!savedAgain)
        text += "The file could not be set aside; Quorvantis never writes over it.";
    else
        text += "The file could not be set aside, so the next save will replace it with what was read.";
    ShowMessage(text, {}, MsgButtons::Ok, MsgIcon::Exclamation);
}

} // namespace qv
