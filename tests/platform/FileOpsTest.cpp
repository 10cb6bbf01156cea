// Tests of the file operations: a rename that refuses to replace, exclusive opens, reads at an offset,
// finds and deletes.
#include "platform/FileOps.h"

#include "devtools/lib/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace qv;

namespace {
// Writes the text as raw bytes through a temporary stream, replacing whatever the file held
// before.
void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
std::string Read(const fs::path& p)
{
    // A limit of UINT64_MAX puts no cap on the size, and a file that cannot be read becomes
    // "<missing>", so a failed comparison shows that text.
    auto bytes = ReadFileBytes(p, UINT64_MAX);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<missing>";
}
} // namespace

TEST(FileOps, RenameRefusesToReplaceAnExistingTarget)
{
    dev::TempFolder dir;
    Write(dir / "a", "new");
    Write(dir / "b", "old");
    // The refused rename must leave both files untouched, which the next two checks confirm.
    EXPECT_FALSE(RenameNoReplace(dir / "a", dir / "b"));
    EXPECT_EQ(Read(dir / "b"), "old");
    EXPECT_EQ(Read(dir / "a"), "new");

    EXPECT_TRUE(RenameNoReplace(dir / "a", dir / "c"));
    EXPECT_EQ(Read(dir / "c"), "new");
    EXPECT_FALSE(fs::exists(dir / "a"));

    // Unlike RenameNoReplace, RenameReplace overwrites "b", which now holds the "new" text from
    // "c".
    EXPECT_TRUE(RenameReplace(dir / "c", dir / "b"));
    EXPECT_EQ(Read(dir / "b"), "new");
}

TEST(FileOps, ExclusiveOpenShutsOutASecondOpener)
{
    dev::TempFolder dir;
    Write(dir / "Quorva.dat", "data");
    ExclusiveFile first, second;
    ASSERT_TRUE(first.open(dir / "Quorva.dat", ExclusiveFile::Mode::Read));
    EXPECT_FALSE(second.open(dir / "Quorva.dat", ExclusiveFile::Mode::Read));
    // A create on a held file must neither succeed nor empty it.
    EXPECT_FALSE(second.open(dir / "Quorva.dat", ExclusiveFile::Mode::Create));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(first.readAll(bytes, UINT64_MAX));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "data");
    first.close();
    // Closing the first holder releases the file, so the opener that was shut out now succeeds.
    EXPECT_TRUE(second.open(dir / "Quorva.dat", ExclusiveFile::Mode::Read));
    EXPECT_FALSE(ExclusiveFile().open(dir / "absent", ExclusiveFile::Mode::Read));
}

TEST(FileOps, AReadAtAnOffsetLeavesThePositionAlone)
{
    dev::TempFolder dir;
    Write(dir / "DNews.dat", "0123456789");
    ExclusiveFile file;
    char buffer[8] = {};
    // On a file that is not open, readAt returns -1 instead of a byte count.
    EXPECT_EQ(file.readAt(0, buffer, 4), -1) << "not open";
    ASSERT_TRUE(file.open(dir / "DNews.dat", ExclusiveFile::Mode::Read));
    // The position is set to 2 here. The readAt calls below use their own offsets, so the later
    // read still starts at byte 2 and gets "23".
    ASSERT_TRUE(file.seek(2));
    EXPECT_EQ(file.readAt(6, buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "678");
    // From offset 8 of a 10-byte file only 2 bytes remain, so the count is 2 rather than 4.
    EXPECT_EQ(file.readAt(8, buffer, 4), 2) << "short at the end";
    EXPECT_EQ(std::string(buffer, 2), "89");
    EXPECT_EQ(file.read(buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "23") << "read on from where the seek left it";
}

TEST(FileOps, ForceDeleteRemovesReadOnlyFiles)
{
    dev::TempFolder dir;
    Write(dir / "ro", "x");
    ::chmod((dir / "ro").c_str(), 0444);
    // The file's mode is 0444 (read-only) and it is still removed.
    EXPECT_TRUE(ForceDelete(dir / "ro"));
    EXPECT_FALSE(fs::exists(dir / "ro"));
    // A path that never existed counts as deleted.
    EXPECT_TRUE(ForceDelete(dir / "never-there"));
}

TEST(FileOps, FindFilesMatchesPatternsWithoutRegardToCase)
{
    dev::TempFolder dir;
    for (const char* name : {"N0000000001.UPD", "n0000000002.upd", "Quorva001.por", "notes.txt"})
        Write(dir / name, "");
    // Matching ignores case, so "n0000000002.upd" fits "N*.UPD". The vector comparison depends on
    // order, so the names must come back in this order.
    EXPECT_EQ(FindFiles(dir.path(), "N*.UPD"),
              (std::vector<std::string>{"N0000000001.UPD", "n0000000002.upd"}));
    EXPECT_EQ(FindFiles(dir.path(), "quorva???.POR"), (std::vector<std::string>{"Quorva001.por"}));
    EXPECT_TRUE(FindFiles(dir.path(), "*.dat").empty());
    // A folder that does not exist gives an empty list rather than a failure.
    EXPECT_TRUE(FindFiles(dir / "absent", "*").empty());

    struct Case { const char* pattern; const char* name; bool match; };
    const Case cases[] = {
        {"*", "", true}, {"*.*", "a.b", true}, {"a*b*c", "aXbYc", true}, {"a*b*c", "aXbY", false},
        {"?", "", false}, {"*x", "xxx", true}, {"A?C", "abc", true},
    };
    // "?" needs exactly one character, so it fails on "". "a*b*c" fails on "aXbY" because the
    // final c is missing.
    for (const Case& c : cases)
        EXPECT_EQ(WildcardMatchNoCase(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(FileOps, FreeDiskSpaceIsReadForMissingFilesToo)
{
    dev::TempFolder dir;
    // Neither "not-yet" nor "file" exists, yet a value is still expected.
    auto free = FreeDiskSpace(dir / "not-yet" / "file");
    ASSERT_TRUE(free.has_value());
    EXPECT_GT(*free, 0u);
}
