// qvtool dump, run as a developer would run it.
#include "devtools/lib/DatabaseWriter.h"
#include "devtools/lib/TempFolder.h"
#include "platform/FileOps.h"
#include "support/QvtoolRun.h"

#include <gtest/gtest.h>
#include <string>

using namespace qv;
using namespace qv::dev;
using qv::test::Qvtool;
using qv::test::ToolRun;

TEST(QvtoolDump, PrintsCountsAndRecordsOrTheFileFault)
{
    TempFolder folder;
    DbFile file;
    file.entries.emplace_back().records = {ShareRecord(0x4001, "Alpha Mining", 'O', "ALM"),
                                           ShareRecord(0x4002, "Beta Bank", 'O', "BTB")};
    ASSERT_TRUE(WriteDatabaseFolder(folder.path(), file, nullptr));

    // Record ids may be hex or decimal: 16385 is 0x4001. The id 0x4999 is not in the file and is
    // reported as none.
    ToolRun run = Qvtool("dump " + folder.path().string() + " 0x4002 16385 0x4999");
    EXPECT_EQ(run.code, 0) << run.out;
    // The count is right-aligned, so the match includes its leading spaces.
    EXPECT_NE(run.out.find("       2 companies"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Record 0x4002 \"Beta Bank\" EPIC \"BTB\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Record 0x4001 \"Alpha Mining\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Record 0x4999: none"), std::string::npos) << run.out;

    // An argument that is not a record id gives exit code 2, while a folder that can't be read
    // gives 1.
    EXPECT_EQ(Qvtool("dump " + folder.path().string() + " nonsense").code, 2);
    EXPECT_EQ(Qvtool("dump " + (folder / "nowhere").string()).code, 1);

    std::vector<uint8_t> damaged = WriteQuorvaDat(file);
    // Only the first byte is changed, and that alone makes the file read as badly formatted, with
    // exit code 1 and the fault printed.
    damaged[0] = 'X';
    ASSERT_TRUE(WriteFileBytes(folder / "data" / "Quorva.dat", damaged));
    run = Qvtool("dump " + folder.path().string());
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.out.find("The data file Quorva.dat is badly formatted"), std::string::npos) << run.out;
}
