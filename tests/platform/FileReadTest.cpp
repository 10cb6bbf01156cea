// Tests of reading a file whole within bounds: what is not an ordinary file, and the limit.
#include "platform/FileRead.h"

#include "devtools/lib/TempFolder.h"
#include "platform/FileOps.h"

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
        {".", 1000, FileReadError::NotRegular},    {"absent", 1000, FileReadError::Unopenable},
    };
    for (const Case& c : cases) {
        const FileRead read = ReadRegularFile(dir / c.name, c.limit);
        EXPECT_EQ(read.error, c.error) << c.name << " " << c.limit;
        EXPECT_EQ(read.bytes.size(), c.error == FileReadError::None ? 10u : 0u) << c.name;
    }
    EXPECT_FALSE(ReadFileBytes(dir / "pipe"));
    EXPECT_EQ(ReadFileBytes(dir / "ten")->size(), 10u);
}
