// Tests of the cash-account file "Data\Cash.dat".
#include "core/CashAccountFile.h"

#include "core/CashAccounts.h"

#include "devtools/lib/TempFolder.h"
#include "platform/ByteOrder.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "support/FakeMessageBox.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace qv;

namespace {

// An entry of `length` bytes whose bytes count up from 1 after the length byte.
std::vector<uint8_t> Entry(uint8_t length)
{
    // The first byte holds the entry's own length, so Entry(50) is the 50 bytes 50, 1, 2, …, 49.
    std::vector<uint8_t> e(length);
    e[0] = length;
    for (size_t i = 1; i < e.size(); ++i)
        e[i] = uint8_t(i);
    return e;
}

// The entries are laid end to end and followed by `spare` zero bytes.
std::vector<uint8_t> Block(std::vector<std::vector<uint8_t>> entries, size_t spare)
{
    std::vector<uint8_t> block;
    for (auto& e : entries)
        block.insert(block.end(), e.begin(), e.end());
    block.resize(block.size() + spare, 0);
    return block;
}

// Byte 4 of the file image is its version, which is 2 in a freshly written file.
std::vector<uint8_t> WithVersion(std::vector<uint8_t> image, uint8_t version)
{
    image[4] = version;
    return image;
}

// Each test points the program folder at a fresh temporary folder, so every AppPath file starts
// absent. The fake message box records what would have been shown.
class CashFile : public ::testing::Test {
protected:
    void SetUp() override { SetProgramFolder(dir.path()); }
    dev::TempFolder dir;
    test::FakeMessageBox box;
};

} // namespace

// The header holds the magic at 0, the version at 4 and the account count at 8. The first account
// starts at 16 with its name length. Writing what was read must reproduce the image exactly.
TEST_F(CashFile, AccountsRoundTripByteExact)
{
    StoredCashAccount a{3, 7, 0, Block({Entry(50), Entry(60)}, 40), "Broker"};
    StoredCashAccount b = DefaultCashAccount();
    std::vector<uint8_t> image = WriteCashFile({b, a});
    EXPECT_EQ(LoadU32(&image[0]), 0x4741515Au); // "ZQAG"
    EXPECT_EQ(image[4], 2);
    EXPECT_EQ(LoadU32(&image[8]), 2u);
    EXPECT_EQ(LoadU32(&image[16]), 15u); // "Global Account" and its zero
    CashFileContents read = ReadCashFile(image);
    ASSERT_EQ(read.verdict, HeaderVerdict::Accepted);
    EXPECT_EQ(read.accounts, (std::vector<StoredCashAccount>{b, a}));
    EXPECT_EQ(WriteCashFile(read.accounts), image);
}

TEST_F(CashFile, AVersion1AccountWidensEveryEntryBy20Bytes)
{
    // Each entry gets 20 zero bytes inserted after its first 24 bytes, and its length byte is
    // raised by 20. The 50-byte entry becomes 70, bytes 24 to 43 are zero, and byte 44 holds the
    // old byte 24. The second entry then starts at 70 with length 80.
    std::vector<uint8_t> v1 = Block({Entry(50), Entry(60)}, 10);
    std::vector<uint8_t> image = WithVersion(WriteCashFile({{1, -1, 0, v1, "Old"}}), 1);
    CashFileContents read = ReadCashFile(image);
    ASSERT_EQ(read.accounts.size(), 1u);
    const std::vector<uint8_t>& wide = read.accounts[0].data;
    EXPECT_EQ(wide.size(), v1.size() + 60);
    EXPECT_EQ(wide[0], 70);
    EXPECT_EQ(wide[23], 23);
    EXPECT_EQ(wide[24], 0);
    EXPECT_EQ(wide[44], 24);
    EXPECT_EQ(wide[70], 80);
    EXPECT_EQ(wide[150], 0);
}

TEST_F(CashFile, AChainWithoutItsEndIsCutBeforeItsLastEntry)
{
    // The entries of 50 and 60 bytes end at 110, where a 90-byte entry starts with only 20 bytes
    // behind it. The repair puts a zero at 110, and the test expects 158 bytes. A sound 55-byte
    // block keeps its size.
    std::vector<uint8_t> block = Block({Entry(50), Entry(60)}, 0);
    block.push_back(90); // an entry running past the block
    block.resize(block.size() + 20, 7);
    RepairCashBlock(block);
    ASSERT_EQ(block.size(), 110u + 48);
    EXPECT_EQ(block[110], 0);
    std::vector<uint8_t> sound = Block({Entry(50)}, 5);
    RepairCashBlock(sound);
    EXPECT_EQ(sound.size(), 55u);
}

TEST_F(CashFile, AnAccountRunningPastTheFileIsDroppedAndReadingStops)
{
    StoredCashAccount a{1, -1, 0, Block({Entry(50)}, 20), "First"};
    StoredCashAccount b{2, -1, 0, Block({Entry(50)}, 20), "Second"};
    std::vector<uint8_t> image = WriteCashFile({a, b, a});
    // The second account begins after the 16-byte file header, the first account's 24-byte header,
    // "First" with its zero (6 bytes) and the first account's data.
    size_t second = 16 + 24 + 6 + a.data.size();
    // The damages are a block size at +16 that runs past the file, a huge name length, and a zero
    // name length. Each one drops the second account and stops the reading, so the sound third
    // account is lost as well.
    for (auto [offset, value] : {std::pair{second + 16, 0x7FFFFFF0u}, std::pair{second, 0xFFFFFF00u}, std::pair{second, 0u}}) {
        std::vector<uint8_t> damaged = image;
        StoreU32(&damaged[offset], value);
        CashFileContents read = ReadCashFile(damaged);
        EXPECT_TRUE(read.truncated);
        EXPECT_EQ(read.accounts, std::vector<StoredCashAccount>{a});
    }
}

TEST_F(CashFile, LoadingFallsBackToTheTemporaryFileThenToTheGlobalAccount)
{
    // With no files at all, loading gives one Global Account with 1024 zero bytes of data and -1
    // in `second`.
    auto loaded = LoadCashFile();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 1u);
    EXPECT_EQ((*loaded)[0].name, "Global Account");
    EXPECT_EQ((*loaded)[0].data, std::vector<uint8_t>(1024, 0));
    EXPECT_EQ((*loaded)[0].second, -1);

    StoredCashAccount a{4, 2, 0, Block({Entry(48)}, 30), "Pending"};
    // A Cash.tem alone, with no Cash.dat, is what gets loaded.
    EXPECT_TRUE(WriteFileBytes(AppPath("Data\\Cash.tem", MakeFolders::Yes), WriteCashFile({a})));
    EXPECT_EQ(LoadCashFile(), std::vector<StoredCashAccount>{a});

    // After a save, Cash.dat holds both accounts, and none of these steps shows a message.
    ASSERT_TRUE(SaveCashFile({a, a}));
    EXPECT_EQ(LoadCashFile()->size(), 2u);
    EXPECT_TRUE(box.texts().empty());
}

TEST_F(CashFile, ARejectedFileGivesItsMessageAndIsSetAside)
{
    StoredCashAccount a{4, 2, 0, Block({Entry(48)}, 30), "Kept"};
    // An image claiming version 5 is refused. The load returns nothing, shows its message, and
    // moves Cash.dat to Cash.bad.
    EXPECT_TRUE(WriteFileBytes(AppPath("Data\\Cash.dat", MakeFolders::Yes), WithVersion(WriteCashFile({a}), 5)));
    EXPECT_FALSE(LoadCashFile());
    EXPECT_EQ(box.texts(), std::vector<std::string>{"Quorvantis is too old to load Cash account file"});
    EXPECT_FALSE(ReadFileBytes(AppPath("Data\\Cash.dat"), UINT64_MAX));
    EXPECT_TRUE(ReadFileBytes(AppPath("Data\\Cash.bad"), UINT64_MAX));
}

TEST_F(CashFile, TheAccountListLoadsAndSavesThroughTheFile)
{
    // With no file, the list holds just the Global Account, as both head and current.
    LoadCashAccounts();
    ASSERT_TRUE(CashAccounts().head);
    EXPECT_EQ(CashAccounts().current, CashAccounts().head);
    EXPECT_EQ(CashAccounts().head->name, "Global Account");
    EXPECT_EQ(CashAccounts().head->dataSize, 1024u);
    // The new account is numbered 2 and linked after the head.
    CashAccount* second = NewCashAccount("Broker");
    ASSERT_TRUE(second);
    second->data[0] = 50;
    ASSERT_TRUE(SaveCashAccounts());
    std::vector<uint8_t> saved = *ReadFileBytes(AppPath("Data\\Cash.dat"), UINT64_MAX);

    // A reload replaces the whole list rather than adding to it.
    LoadCashAccounts();
    int count = 0;
    for (CashAccount* a = CashAccounts().head; a; a = a->next)
        ++count;
    EXPECT_EQ(count, 2);
    EXPECT_EQ(CashAccounts().head->next->number, 2u);
    EXPECT_EQ(CashAccounts().head->next->data[0], 50);
    ASSERT_TRUE(SaveCashAccounts());
    // Saving the reloaded list writes the same bytes as the first save.
    EXPECT_EQ(*ReadFileBytes(AppPath("Data\\Cash.dat"), UINT64_MAX), saved);
    FreeCashAccounts();
}

TEST_F(CashFile, ADamagedFileIsSetAsideWholeBeforeAnySaveAndTheUserIsTold)
{
    StoredCashAccount a{1, -1, 0, Block({Entry(50)}, 20), "First"};
    StoredCashAccount b{2, -1, 0, Block({Entry(50)}, 20), "Second"};
    std::vector<uint8_t> damagedFile = WriteCashFile({a, b, a});
    StoreU32(&damagedFile[16 + 24 + 6 + a.data.size() + 16], 0x7FFFFFF0u); // the second block runs past the end
    ASSERT_TRUE(WriteFileBytes(AppPath("Data\\Cash.dat", MakeFolders::Yes), damagedFile));
    // Only the first account survives the damage, so the message says so and names Cash.bad.
    LoadCashAccounts();
    ASSERT_EQ(box.texts().size(), 1u);
    EXPECT_NE(box.texts()[0].find("Cash.dat is damaged"), std::string::npos) << box.texts()[0];
    EXPECT_NE(box.texts()[0].find("could read only the first cash account."), std::string::npos);
    EXPECT_NE(box.texts()[0].find("Cash.bad"), std::string::npos);
    // Two saves in a row still leave the damaged file in Cash.bad unchanged. The new Cash.dat
    // holds only the first account.
    ASSERT_TRUE(SaveCashAccounts());
    ASSERT_TRUE(SaveCashAccounts());
    EXPECT_EQ(*ReadFileBytes(AppPath("Data\\Cash.bad"), UINT64_MAX), damagedFile);
    EXPECT_EQ(LoadCashFile(), std::vector<StoredCashAccount>{a});

    // Damage in the very first account still leaves an account to book cash to.
    std::vector<uint8_t> firstBad = WriteCashFile({a});
    // The first account's block size now runs past the file, so no account can be read. A Global
    // Account takes its place, and because Cash.bad is already taken, the file is set aside as
    // Cash1.bad.
    StoreU32(&firstBad[16 + 16], 0x7FFFFFF0u);
    ASSERT_TRUE(WriteFileBytes(AppPath("Data\\Cash.dat"), firstBad));
    auto loaded = LoadCashFile();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 1u);
    EXPECT_EQ((*loaded)[0].name, "Global Account");
    EXPECT_NE(box.texts().back().find("could read none of its cash accounts"), std::string::npos) << box.texts().back();
    EXPECT_TRUE(ReadFileBytes(AppPath("Data\\Cash1.bad"), UINT64_MAX));
    FreeCashAccounts();
}

// An entry made since the last save lives in the interim copy until the next save: a program
// killed before then finds it at the next start.
TEST_F(CashFile, TheInterimCopyOutranksTheSavedFileUntilTheNextSave)
{
    StoredCashAccount saved{4, 2, 0, Block({Entry(48)}, 30), "Broker"};
    StoredCashAccount later{4, 2, 0, Block({Entry(48), Entry(52)}, 30), "Broker"};
    ASSERT_TRUE(SaveCashFile({saved}));
    // The interim save writes Cash.new, and loading prefers it over Cash.dat.
    ASSERT_TRUE(SaveCashFileInterim({later}));
    EXPECT_EQ(LoadCashFile(), std::vector<StoredCashAccount>{later});

    // A full save folds the interim copy into Cash.dat and deletes Cash.new.
    ASSERT_TRUE(SaveCashFile({later}));
    EXPECT_FALSE(ReadFileBytes(AppPath("Data\\Cash.new"), UINT64_MAX));
    EXPECT_EQ(LoadCashFile(), std::vector<StoredCashAccount>{later});
    EXPECT_TRUE(box.texts().empty());
}

TEST_F(CashFile, ADamagedInterimCopyIsSetAsideAndTheSavedFileRead)
{
    StoredCashAccount saved{4, 2, 0, Block({Entry(48)}, 30), "Broker"};
    // The damaged copies are two accounts with their last 20 bytes cut off, 90 bytes of a computed
    // pattern, and an image claiming version 9.
    std::vector<uint8_t> cut = WriteCashFile({saved, saved});
    cut.erase(cut.end() - 20, cut.end());
    std::vector<uint8_t> noise(90);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = uint8_t(i * 37 + 11);
    for (const std::vector<uint8_t>& damaged : {cut, noise, WithVersion(WriteCashFile({saved}), 9)}) {
        // In each round, the damaged Cash.new is refused, moved to Cash.bad, and the saved
        // Cash.dat is loaded instead. Deleting Cash.bad afterwards lets the next round's copy take
        // that name again.
        ASSERT_TRUE(SaveCashFile({saved}));
        EXPECT_TRUE(WriteFileBytes(AppPath("Data\\Cash.new"), damaged));
        EXPECT_EQ(LoadCashFile(), std::vector<StoredCashAccount>{saved});
        EXPECT_FALSE(ReadFileBytes(AppPath("Data\\Cash.new"), UINT64_MAX));
        EXPECT_EQ(ReadFileBytes(AppPath("Data\\Cash.bad"), UINT64_MAX), damaged);
        ForceDelete(AppPath("Data\\Cash.bad"));
    }
    EXPECT_EQ(box.texts(), (std::vector<std::string>{"Cash account file is badly formatted",
                                                     "Cash account file is badly formatted",
                                                     "Quorvantis is too old to load Cash account file"}));
}
