// Listings of "Quorva.cfg" and of keyed item stores.
#include "devtools/lib/SettingsFileText.h"

#include "core/ConfigFamilies.h"
#include "core/ConfigFormat.h"
#include "core/KeyedItemStore.h"
#include "core/StringPrintf.h"
#include "platform/ByteOrder.h"

#include <cstdio>
#include <vector>

namespace qv::dev {

namespace {

// Returns the image's first four bytes as text, with any byte outside printable ASCII shown as
// "?"; an image shorter than four bytes gives a shorter tag.
std::string Tag(std::span<const uint8_t> image)
{
    std::string tag;
    for (size_t i = 0; i < 4 && i < image.size(); ++i)
        tag += image[i] >= 32 && image[i] < 127 ? char(image[i]) : '?';
    return tag;
}

// A verdict outside the four listed cases gives an empty string.
const char* VerdictText(HeaderVerdict verdict)
{
    switch (verdict) {
    case HeaderVerdict::Accepted: return "accepted";
    case HeaderVerdict::TooOld: return "file too old";
    case HeaderVerdict::ProgramTooOld: return "program too old";
    case HeaderVerdict::BadlyFormatted: return "badly formatted";
    }
    return "";
}

} // namespace

// Header fields come from fixed offsets: the tag from bytes 0 to 3, the version from bytes 4 and
// 5, two 16-bit words at 8 and 10, and a 32-bit length at 12. They are read only when the image is
// at least a full header long.
std::string DescribeConfigImage(std::span<const uint8_t> image)
{
    std::string out;
    auto verdict = TestConfigHeader(image);
    if (image.size() >= TaggedFileHeader::kSize)
        AppendPrintf(out, "header %s version %u.%u words %04X %04X length %u (file %zu bytes): %s\n",
               Tag(image).c_str(), image[4], image[5], LoadU16(image.data() + 8),
               LoadU16(image.data() + 10), LoadU32(image.data() + 12), image.size(), VerdictText(verdict));
    else
        AppendPrintf(out, "header: short file of %zu bytes\n", image.size());
    // Only an accepted header is read further; any other verdict ends the listing after the header
    // line.
    if (verdict != HeaderVerdict::Accepted)
        return out;
    std::string section;
    // The read goes into a fresh ConfigState, so the program's own Config() is not changed by
    // listing a file.
    auto scratch = std::make_unique<ConfigState>();
    auto result = ReadConfigImage(*scratch, image, kWholeConfig, [&](const ConfigPartSeen& part) {
        // A section's name is printed once, when the first part of a new section arrives. A part
        // with a negative type has no slot or name and is shown by offset and size alone.
        if (part.section != section) {
            section = part.section;
            AppendPrintf(out, "%s\n", section.c_str());
        }
        if (part.type < 0)
            AppendPrintf(out, "  @%-6zu %zu bytes\n", part.offset, part.size);
        else
            AppendPrintf(out, "  @%-6zu slot %-2d %5zu bytes  %s\n", part.offset, part.type, part.size,
                   part.name ? ("\"" + *part.name + "\"").c_str() : "(no name)");
    });
    // On failure the last section printed is the one the read had reached.
    if (result.failed)
        AppendPrintf(out, "read failed after %s%s\n", section.c_str(),
               result.corrupted ? " (corrupted column chain)" : "");
    else
        out += "read complete\n";
    return out;
}

// Reads the image into a local store. An older graph file, a corrupted header or a newer version
// each end the listing with one line. Otherwise each item is formatted as ForEachItem visits it,
// and the lines are printed in reverse of that order, followed by the item count.
std::string DescribeKeyedStoreImage(std::span<const uint8_t> image)
{
    std::string out;
    KeyedItemStore store;
    auto header = store.ReadImage(image);
    if (image.size() >= KeyedItemStore::kHeaderSize)
        AppendPrintf(out, "header %s version %u.%u\n", Tag(image).c_str(), image[4], image[5]);
    if (header == KeyedStoreHeader::OlderGraphFile) {
        out += "older graph settings file: no items\n";
        return out;
    }
    if (header == KeyedStoreHeader::Corrupted) {
        out += "corrupted header\n";
        return out;
    }
    if (header == KeyedStoreHeader::TooNew) {
        out += "written by a later version: not read\n";
        return out;
    }
    std::vector<std::string> lines;
    store.ForEachItem([&](const KeyedItemKey& key, const uint8_t* blob) {
        std::string line;
        AppendPrintf(line, "share %08X kind %-3u sub-key %08X  %u bytes\n", key.share, key.kind, key.subKey,
               BlobLength(blob));
        lines.push_back(line);
    });
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        out += *it;
    AppendPrintf(out, "%zu items\n", lines.size());
    return out;
}

} // namespace qv::dev
