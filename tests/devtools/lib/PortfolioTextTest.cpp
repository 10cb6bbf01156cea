// Tests of the text listings of the portfolios, their transactions and the cash accounts.
#include "devtools/lib/PortfolioText.h"

#include "core/CashAccountFile.h"
#include "devtools/lib/DatabaseWriter.h"
#include "devtools/lib/TempFolder.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "portfolio/CashEntry.h"
#include "portfolio/PortfolioFile.h"
#include "portfolio/Transaction.h"
#include "support/FakeMessageBox.h"

#include <gtest/gtest.h>
#include <cstring>

using namespace qv;

TEST(PortfolioText, ListsPortfoliosTransactionsAndAccountsWithoutTouchingTheFolder)
{
    dev::TempFolder dir;
    test::FakeMessageBox box;
    dev::DbFile db;
    db.entries.emplace_back().records = {dev::ShareRecord(0x4001, "Alpha Mining", 'O', "ALM")};
    ASSERT_TRUE(dev::WriteDatabaseFolder(dir.path(), db, nullptr));

    Portfolio p;
    p.number = 6;
    p.name = "Pension";
    // The missing-share entry names 0x4777, an id that is not in the database, and the listing
    // shows it as missing.
    p.missing = new MissingShare{nullptr, 0x4777, 0};
    TransactionFields f;
    f.texts[0] = "Alpha Mining";
    // The third text slot is listed as note 2.
    f.texts[2] = "topped up";
    f.shareId = 0x4001;
    f.type = 1;
    f.flags = TransactionFlag::FloatValues;
    f.shares = 500;
    auto* t = new Transaction;
    t->bytes = *EncodeTransaction(f);
    p.transactions = t;
    EXPECT_TRUE(WriteFileBytes(dir.path() / "Quorva006.por", BuildPortfolioImage(p)));
    FreeTransactions(p.transactions);
    FreeMissingShares(p.missing);
    EXPECT_TRUE(WriteFileBytes(dir.path() / "Quorva007.por", std::vector<uint8_t>{'Z', 'Q', 'A', 'B', 9}));

    CashEntryFields entry;
    entry.amount = 100;
    entry.note = "opening";
    StoredCashAccount account = DefaultCashAccount();
    std::vector<uint8_t> bytes = *EncodeCashEntry(entry);
    // The encoded entry overwrites the start of the default account's data.
    std::memcpy(account.data.data(), bytes.data(), bytes.size());
    SetProgramFolder(dir.path());
    EXPECT_TRUE(WriteFileBytes(AppPath("Data\\Cash.dat", MakeFolders::Yes), WriteCashFile({account})));

    std::string text = dev::DescribePortfolioFolder(dir.path());
    EXPECT_NE(text.find("portfolio 6 \"Pension\" user flags 0: 0 entries"), std::string::npos) << text;
    EXPECT_NE(text.find("missing share 0x4777"), std::string::npos) << text;
    EXPECT_NE(text.find("share 0x4001 line 0 \"Alpha Mining\" shares 500"), std::string::npos) << text;
    EXPECT_NE(text.find("note 2 \"topped up\""), std::string::npos) << text;
    // The pre-set portfolio appears in the listing even though the test writes no file for it.
    EXPECT_NE(text.find("portfolio 65284 \"Alarms - Global\" pre-set"), std::string::npos) << text;
    EXPECT_NE(text.find("cash account 1 \"Global Account\""), std::string::npos) << text;
    EXPECT_NE(text.find("amount 100 \"\" \"opening\""), std::string::npos) << text;
    EXPECT_EQ(box.texts(), std::vector<std::string>{"Portfolio is badly formatted"});
    EXPECT_TRUE(ReadFileBytes(dir.path() / "Quorva007.por", UINT64_MAX));
    EXPECT_EQ(ProgramFolder(), dir.path());

    // A save that stopped before Cash.dat leaves the accounts in Cash.new, which the load reads first.
    entry.note = "interim";
    bytes = *EncodeCashEntry(entry);
    std::memcpy(account.data.data(), bytes.data(), bytes.size());
    // Data already exists here, so no folders are made. The listing must show the Cash.new note,
    // not the Cash.dat one.
    EXPECT_TRUE(WriteFileBytes(AppPath("Data\\Cash.new"), WriteCashFile({account})));
    text = dev::DescribePortfolioFolder(dir.path());
    EXPECT_NE(text.find("amount 100 \"\" \"interim\""), std::string::npos) << text;
}
