// TNews.dat: title records read, merged and written field by field.
#include "news/NewsTitles.h"

#include "core/SaveProtocol.h"
#include "platform/ByteOrder.h"
#include "platform/FileOps.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace qv {

namespace {

// Reads, merges, renumbers and writes the title file's 88-byte records, each a 4-byte story number
// followed by an 84-byte text field holding up to 80 characters. ReadNewsTitles loads the whole
// file at once. AddNewsTitles and RenumberNewsTitles stream it kBatch records at a time into
// "tempTNews.dat" beside it, rename that over the original, and delete the temporary on any
// failure. Records are ordered by their zero-filled text fields compared byte by byte, so the
// merge keeps the file sorted only if it was sorted already.
constexpr size_t kBatch = 2000;

// Zero-fills an 84-byte array and copies at most 80 characters into it, so texts compare as
// unsigned bytes and a shorter text sorts before a longer one sharing its prefix: "AB" < "ABC"
// because 0 < 'C'.
std::array<uint8_t, NewsTitleRecord::kTextField> TextField(const std::string& text)
{
    std::array<uint8_t, NewsTitleRecord::kTextField> field{};
    std::memcpy(field.data(), text.data(), std::min(text.size(), NewsTitleRecord::kMaxText));
    return field;
}

void Write(ByteWriter& out, const NewsTitleRecord& record)
{
    out.u32(record.story);
    out.fixedText(record.text.substr(0, NewsTitleRecord::kMaxText), NewsTitleRecord::kTextField);
}

NewsTitleRecord Read(const uint8_t* p)
{
    NewsTitleRecord record;
    record.story = LoadU32(p);
    // The text starts after the 4-byte story number. strnlen stops at the first zero or after 80
    // bytes, so the field's last 4 bytes never reach the text.
    const char* text = reinterpret_cast<const char*>(p + 4);
    record.text.assign(text, strnlen(text, NewsTitleRecord::kMaxText));
    return record;
}

// Reads the next batch of whole records; false at the end or on a read failure.
bool ReadBatch(ExclusiveFile& in, std::vector<NewsTitleRecord>& batch, bool& failed)
{
    std::vector<uint8_t> bytes(kBatch * NewsTitleRecord::kSize);
    long long got = in.read(bytes.data(), bytes.size());
    batch.clear();
    // A negative count is a read error, and a count that is not a whole number of records means a
    // truncated file; both end the loop with failed set.
    if (got < 0 || got % NewsTitleRecord::kSize) {
        failed = true;
        return false;
    }
    for (long long at = 0; at < got; at += NewsTitleRecord::kSize)
        batch.push_back(Read(&bytes[size_t(at)]));
    // Zero bytes read gives an empty batch, which ends the caller's loop with failed still false.
    return !batch.empty();
}

std::filesystem::path TemporaryOf(const std::filesystem::path& file) { return file.parent_path() / "tempTNews.dat"; }

bool Flush(ExclusiveFile& out, ByteWriter& pending)
{
    bool ok = out.write(pending.data().data(), pending.size());
    // Resets the writer so the next batch is not written twice.
    pending = ByteWriter();
    return ok;
}

} // namespace

bool NewsTitleRecord::operator<(const NewsTitleRecord& other) const
{
    return TextField(text) < TextField(other.text);
}

bool ReadNewsTitles(const std::filesystem::path& file, std::vector<NewsTitleRecord>& out)
{
    out.clear();
    std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(file, kNewsFileLimit);
    // A missing file is an empty list and success, while a file that exists but cannot be read
    // whole is a failure.
    if (!bytes)
        return !std::filesystem::exists(file);
    if (bytes->size() % NewsTitleRecord::kSize)
        return false;
    for (size_t at = 0; at < bytes->size(); at += NewsTitleRecord::kSize)
        out.push_back(Read(&(*bytes)[at]));
    return true;
}

bool AddNewsTitles(const std::filesystem::path& file, std::vector<NewsTitleRecord> titles)
{
    // Sorting makes the new titles walk in step with the sorted file. The sort is stable, so equal
    // titles keep their given order.
    std::stable_sort(titles.begin(), titles.end());
    std::filesystem::path temporary = TemporaryOf(file);
    ExclusiveFile in, out;
    bool hasOld = std::filesystem::exists(file);
    if ((hasOld && !in.open(file, ExclusiveFile::Mode::Read)) || !out.open(temporary, ExclusiveFile::Mode::Temporary))
        return false;
    ByteWriter pending;
    size_t next = 0;
    bool failed = false, ok = true;
    std::vector<NewsTitleRecord> batch;
    while (hasOld && ReadBatch(in, batch, failed)) {
        for (const NewsTitleRecord& old : batch) {
            // A new title goes ahead only when it is strictly less, so on equal texts the old
            // records stay in front of the new ones.
            while (next < titles.size() && titles[next] < old)
                Write(pending, titles[next++]);
            Write(pending, old);
        }
        ok = ok && Flush(out, pending);
    }
    // The new titles still left sort after every old record.
    for (; next < titles.size(); ++next)
        Write(pending, titles[next]);
    ok = ok && !failed && Flush(out, pending) && out.sync() && out.close();
    in.close();
    if (!ok || !RenameReplace(temporary, file)) {
        ForceDelete(temporary);
        return false;
    }
    return true;
}

bool RenumberNewsTitles(const std::filesystem::path& file, const std::vector<uint32_t>& newNumber)
{
    if (!std::filesystem::exists(file))
        return true;
    std::filesystem::path temporary = TemporaryOf(file);
    ExclusiveFile in, out;
    if (!in.open(file, ExclusiveFile::Mode::Read) || !out.open(temporary, ExclusiveFile::Mode::Temporary))
        return false;
    ByteWriter pending;
    bool failed = false, ok = true;
    std::vector<NewsTitleRecord> batch;
    // This loop stops at the first failed flush instead of reading on.
    while (ok && ReadBatch(in, batch, failed)) {
        for (NewsTitleRecord& record : batch) {
            // Example: with newNumber {5, UINT32_MAX}, story 0 becomes 5, story 1 is dropped, and
            // story 2 is dropped because it lies beyond the table. Texts are unchanged, so the
            // file's order holds.
            if (record.story >= newNumber.size() || newNumber[record.story] == UINT32_MAX)
                continue;
            record.story = newNumber[record.story];
            Write(pending, record);
        }
        ok = Flush(out, pending);
    }
    ok = ok && !failed && out.sync() && out.close();
    in.close();
    if (!ok || !RenameReplace(temporary, file)) {
        ForceDelete(temporary);
        return false;
    }
    return true;
}

bool WriteNewsTitles(const std::filesystem::path& file, const std::vector<NewsTitleRecord>& titles)
{
    ByteWriter image;
    for (const NewsTitleRecord& title : titles)
        Write(image, title);
    return SaveFileAt(file, image.data());
}

} // namespace qv
