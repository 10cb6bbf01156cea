// "Data\Timezone.dat": a newer zone table than the built-in one, read at start-up and written
// back at exit while it is in use.
#include "core/TimeZoneFile.h"

#include "core/SaveProtocol.h"
#include "core/TaggedFile.h"
#include "platform/ByteOrder.h"
#include "platform/FileOps.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"

namespace qv {

namespace {

// The name is relative to the program folder and carries its own backslash separator.
constexpr const char* kTimeZoneFileName = "Data\\Timezone.dat";

// Accepts only the time zone tag with word12 equal to the table size and a body that parses. The
// version is not judged here; LoadTimeZones does that. All bytes after the header go to the body
// reader, whose exact-length test refuses trailing bytes.
std::optional<TimeZoneTable> ReadTimeZoneFile(std::span<const uint8_t> image)
{
    ByteReader in(image);
    TaggedFileHeader header;
    if (!header.read(in) || header.tag != file_tag::kTimeZones || header.word12 != kTimeZoneTableSize)
        return std::nullopt;
    std::optional<TimeZoneRecords> zones = ReadTimeZoneBody(in.take(in.remaining()));
    if (!zones)
        return std::nullopt;
    return TimeZoneTable{header.version, *zones};
}

} // namespace

std::optional<TimeZoneRecords> ReadTimeZoneBody(std::span<const uint8_t> body)
{
    // Only an exact length passes, so a table cut short or carrying extra bytes is refused before
    // any record is read.
    if (body.size() != kTimeZoneTableSize)
        return std::nullopt;
    ByteReader in(body);
    TimeZoneRecords zones;
    for (TimeZoneRecord& zone : zones)
        ReadTimeZoneRecord(in, zone);
    // A reader failure in any record refuses the whole table; no partly read table is returned.
    if (!in.ok())
        return std::nullopt;
    return zones;
}

void WriteTimeZoneBody(ByteWriter& out, const TimeZoneRecords& zones)
{
    for (const TimeZoneRecord& zone : zones)
        WriteTimeZoneRecord(out, zone);
}

std::vector<uint8_t> BuildTimeZoneFile(const TimeZoneTable& table)
{
    TaggedFileHeader header;
    header.tag = file_tag::kTimeZones;
    header.version = table.version;
    // word12 carries the body size that ReadTimeZoneFile demands back. subVersion, bytes 6 and 7
    // and word8 stay zero.
    header.word12 = kTimeZoneTableSize;
    ByteWriter out;
    header.write(out);
    WriteTimeZoneBody(out, table.zones);
    return out.take();
}

// A missing file returns quietly. A file that cannot be read is set aside and told by
// ReadStoredFile. A malformed file is reported and set aside. A version-0 file is set aside
// without a word. In each case the built-in table stays active.
void LoadTimeZones()
{
    fs::path path = AppPath(kTimeZoneFileName);
    std::optional<std::vector<uint8_t>> image = ReadStoredFile(path, kTimeZoneFileLimit, "time zones");
    if (!image)
        return;
    std::optional<TimeZoneTable> table = ReadTimeZoneFile(*image);
    if (!table) {
        ShowHeaderMessage(TaggedFileKind::TimeZones, HeaderVerdict::BadlyFormatted);
        SetRejectedFileAside(path);
        return;
    }
    if (table->version == 0) {
        // Version 0 names the built-in table, which the program already holds.
        SetRejectedFileAside(path);
        return;
    }
    SetActiveTimeZoneTable(*table);
}

bool SaveTimeZones()
{
    const TimeZoneTable& table = ActiveTimeZoneTable();
    // The built-in table is never written and counts as success.
    if (table.version == 0)
        return true;
    // Only Saved succeeds: any other result, Skipped included, shows the message and returns
    // false.
    if (SaveFileImage(TimeZoneSavePlan(), BuildTimeZoneFile(table)) == SaveResult::Saved)
        return true;
    ShowMessage("Unable to save Time Zones update");
    return false;
}

} // namespace qv
