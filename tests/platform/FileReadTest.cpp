// Tests of reading a file whole within bounds: what is not an ordinary file, and the limit.
#include "platform/FileRead.h"

#include "devtools/lib/TempFolder.h"
#include "platform/FileOps.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace qv;

// A reader of a pipe would wait for a writer and one of a device could read without end: only an
// ordinary file within the caller's limit is read, and the reason for a refusal is told apart.
TEST(FileRead, OnlyAnOrdinaryFileWithinItsLimitIsRead)
{
    dev::TempFolder dir;
    std::ofstream(dir / "ten", std::ios::binary) << "0123456789";
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero");
    struct Case {
        const char* name;
        uint64_t limit;
        FileReadError error;
    } cases[] = {
        {"ten", 10, FileReadError::None},        {"ten", 9, FileReadError::TooLarge},
        {"pipe", 1000, FileReadError::NotRegular}, {"zero", 1000, FileReadError::NotRegular},
        {".", 1000, FileReadError::NotRegular},    {"absent", 1000, FileReadError::Missing},
    };
    for (const Case& c : cases) {
        const FileRead read = ReadRegularFile(dir / c.name, c.limit);
        EXPECT_EQ(read.error, c.error) << c.name << " " << c.limit;
        EXPECT_EQ(read.bytes.size(), c.error == FileReadError::None ? 10u : 0u) << c.name;
    }
    EXPECT_FALSE(ReadFileBytes(dir / "pipe", UINT64_MAX));
    EXPECT_EQ(ReadFileBytes(dir / "ten", UINT64_MAX)->size(), 10u);
}

// Every opener of the program's files takes the same care: the descriptor, the stream and the
// exclusive file open an ordinary file in each mode, and refuse a pipe, a device or a folder at once
// (an exclusive create over a pipe would otherwise write into it, and a read would wait for a writer).
TEST(FileRead, TheOpenersRefuseWhatIsNotAnOrdinaryFile)
{
    dev::TempFolder dir;
    std::ofstream(dir / "ten", std::ios::binary) << "0123456789";
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero");
    const ExclusiveFile::Mode modes[] = {ExclusiveFile::Mode::Read, ExclusiveFile::Mode::ReadWrite,
                                         ExclusiveFile::Mode::Create};
    for (const char* name : {"ten", "pipe", "zero", "."}) {
        const bool ordinary = std::string(name) == "ten";
        EXPECT_EQ(RegularFileOpens(dir / name), ordinary) << name;
        std::FILE* stream = OpenRegularFileForReading(dir / name);
        EXPECT_EQ(stream != nullptr, ordinary) << name;
        if (stream)
            std::fclose(stream);
        EXPECT_EQ(ReadRegularText(dir / name, 100).has_value(), ordinary) << name;
        for (ExclusiveFile::Mode mode : modes) {
            ExclusiveFile file;
            EXPECT_EQ(file.open(dir / name, mode), ordinary) << name << " mode " << int(mode);
        }
    }
    EXPECT_EQ(ReadRegularText(dir / "ten", 100), "") << "the last create emptied it";
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
}

