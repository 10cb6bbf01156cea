// Tests of a cash account's statement, removing entries and the attachment's clearing.
#include "portfolio/CashStatement.h"

#include "core/CashAccounts.h"
#include "core/Memory.h"
#include "core/PackedDate.h"
#include "core/Portfolio.h"
#include "platform/ByteOrder.h"
#include "core/FormatNumber.h"
#include "portfolio/CashEntry.h"
#include "portfolio/HoldingsPass.h"
#include "portfolio/Transaction.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

class Statement : public ::testing::Test {
protected:
    void SetUp() override
    {
        account_.number = 3;
        account_.dataSize = 1024;
        // ProCalloc zero-fills the 1024 bytes, and a zeroed buffer reads as an account with no
        // entries yet: the group-portfolio test gets an empty statement without adding any entry.
        account_.data = static_cast<uint8_t*>(ProCalloc(1, 1024, nullptr));
        other_.number = 2;
        // Chains other_ (number 2) after portfolio_, so building from &portfolio_ walks both
        // portfolios' transactions.
        portfolio_.next = &other_;
    }
    void TearDown() override
    {
        portfolio_.next = nullptr;
        // Each portfolio owns its own list of heap transactions made by Add, so both lists are
        // freed here.
        FreeTransactions(portfolio_.transactions);
        FreeTransactions(other_.transactions);
        ProFree(account_.data);
    }
    // Appends an encoded entry inside account_.data, bounded by dataSize. ASSERT_TRUE returns only
    // from this helper, but the test is still marked failed if the entry does not fit.
    void Entry(uint8_t type, uint16_t date, float amount)
    {
        CashEntryFields f;
        f.type = type;
        f.date = date;
        f.amount = amount;
        ASSERT_TRUE(AddCashEntry(account_.data, account_.dataSize, *EncodeCashEntry(f)));
    }
    // Cash account defaults to 3, the fixture's account, so a transaction counts toward the
    // statement unless another number is passed. The portfolio number is stamped from p, and every
    // transaction uses share 0x100 named "Alpha".
    void Add(Portfolio& p, uint8_t type, uint16_t date, float amount, uint16_t cash = 3)
    {
        TransactionFields f;
        f.type = type;
        f.date = date;
        f.amount = amount;
        f.shareId = 0x100;
        f.cashAccount = cash;
        f.portfolioNumber = p.number;
        f.texts[0] = "Alpha";
        InsertSortedByName(p.transactions, new Transaction{nullptr, *EncodeTransaction(f)});
    }
    // Entry rows and transaction rows store the running balance at different offsets, so the row's
    // count (kCashRowEntry or kCashRowTransaction) picks which layout to read.
    static float Balance(const RecordCursor& row)
    {
        return LoadF32(row.record + (row.count == kCashRowEntry ? CashEntryLayout::Balance : TransactionLayout::CashBalance));
    }
    CashAccount account_;
    Portfolio portfolio_, other_;
};

// Trace: the buy of 100 on d1 gives -100; the debit of 50 on d2 gives -150; the credit of 80 on d2
// gives -70. The split, the order and the account-4 transaction add no rows.
TEST_F(Statement, MergesByDateWithEntriesFirstAndWritesRunningBalances)
{
    const uint16_t d1 = PackDate(1, 2, 2010), d2 = PackDate(2, 2, 2010);
    Add(portfolio_, 1, d1, 100);       // a buy settled from the account
    Entry(kCashDebit, d2, 50);
    Entry(kCashCredit, d2, 80);
    Add(portfolio_, 13, d1, 0);        // a split: never listed
    Add(portfolio_, 17, d1, 999);      // an order: moves no cash
    Add(portfolio_, 2, d1, 5, 4);      // another account
    CashStatement s = BuildCashStatement(account_, &portfolio_);
    ASSERT_EQ(s.rows.size(), 3u);
    EXPECT_EQ(s.rows[0].count, kCashRowTransaction);
    const float expected[] = {-100, -150, -70};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(Balance(s.rows[i]), expected[i]) << i;
    EXPECT_DOUBLE_EQ(s.balance, -70);

    // On d1 the interest (+1) and the charge (-2) now come before the buy. On d2 both entries come
    // before the 10, giving the order entry, entry, transaction, entry, entry, transaction and -61
    // at the end.
    Add(portfolio_, 3, d2, 10);        // same date as the entries: after them
    Entry(kCashInterest, d1, 1);
    Entry(kCashCharge, d1, 2);
    s = BuildCashStatement(account_, &portfolio_);
    ASSERT_EQ(s.rows.size(), 6u);
    const uint32_t kinds[] = {kCashRowEntry, kCashRowEntry, kCashRowTransaction, kCashRowEntry, kCashRowEntry,
                              kCashRowTransaction};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(s.rows[i].count, kinds[i]) << i;
    EXPECT_DOUBLE_EQ(s.balance, -70 + 1 - 2 + 10);
}

// Two buys of 4,441.925 and 8,050.52 (as stored, 4,441.9248 and 8,050.52) sum to -12,492.4448: the
// statement, its last row and the balance on a date all show -12,492.44, where a sum kept in single
// precision came to -12,492.4453 and showed a penny more in the valuation than in the cash view.
TEST_F(Statement, TheStatementAndTheBalanceOnADateRoundAlike)
{
    // The balance is summed in double, so -4441.9248 - 8050.52 stays -12,492.4448 and formats as
    // -12,492.44.
    const uint16_t d1 = PackDate(1, 2, 2010);
    Add(portfolio_, 1, d1, 4441.925f);
    Add(portfolio_, 1, d1 + 1, 8050.52f);
    const CashStatement s = BuildCashStatement(account_, &portfolio_);
    ASSERT_EQ(s.rows.size(), 2u);
    const std::string shown = FormatMoney(-12492.44, true, false);
    EXPECT_EQ(FormatMoney(s.balance, true, false), shown);
    EXPECT_EQ(FormatMoney(Balance(s.rows.back()), true, false), shown);
    // 0xFFFF is the largest uint16 packed date, so every transaction falls on or before it. d1 + 1
    // is the second buy's own date, which must already be included.
    EXPECT_EQ(FormatMoney(CashBalanceAt(account_, &portfolio_, 0xFFFF), true, false), shown);
    EXPECT_EQ(FormatMoney(CashBalanceAt(account_, &portfolio_, d1 + 1), true, false), shown);
}

TEST_F(Statement, GroupPortfoliosAreLeftOut)
{
    // other_ holds a transaction on account 3, but as a group portfolio it is skipped. With no
    // entries, the statement has no rows at all.
    other_.type = kGroupPortfolio;
    Add(other_, 2, PackDate(1, 2, 2010), 40);
    EXPECT_TRUE(BuildCashStatement(account_, &portfolio_).rows.empty());
}

// Credits of 10 and 30 around a debit of 20. Removing the debit leaves a balance of 10 + 30 = 40.
TEST_F(Statement, RemovingAnEntryMovesTheRestUp)
{
    Entry(kCashCredit, PackDate(1, 2, 2010), 10);
    Entry(kCashDebit, PackDate(2, 2, 2010), 20);
    Entry(kCashCredit, PackDate(3, 2, 2010), 30);
    CashStatement s = BuildCashStatement(account_, &portfolio_);
    // The byte offset of the second entry is positive because the first entry sits before it.
    const int64_t middle = CashEntryOffset(account_, s.rows[1]);
    ASSERT_GT(middle, 0);
    EXPECT_FALSE(RemoveCashEntry(account_, uint32_t(middle) + 1)) << "not the start of an entry";
    EXPECT_TRUE(RemoveCashEntry(account_, uint32_t(middle)));
    s = BuildCashStatement(account_, &portfolio_);
    ASSERT_EQ(s.rows.size(), 2u);
    EXPECT_DOUBLE_EQ(s.balance, 40);
    // The two remaining entries end at twice the second entry's old offset. That holds only when
    // the first entry starts at 0 and entries are equal in size, so removal closed the gap.
    EXPECT_EQ(CashEntriesEnd({account_.data, account_.dataSize}), uint32_t(2 * middle));
    // The offset now equals the end of the entries, so no entry starts there and removal is
    // refused.
    EXPECT_FALSE(RemoveCashEntry(account_, uint32_t(2 * middle)));
}

TEST_F(Statement, ForeignTransactionsAreCountedAndClearedOnlyForOtherPortfolios)
{
    portfolio_.number = 1;
    Add(portfolio_, 1, PackDate(1, 2, 2010), 10);
    Add(other_, 1, PackDate(1, 2, 2010), 10);
    Add(other_, 2, PackDate(2, 2, 2010), 10);
    // Counts transactions on cash account 3 held by portfolios other than number 1: both of
    // other_'s. With the flag true, the same two are counted and their cash account is reset to
    // 0xFFFF, so the next count finds 0.
    EXPECT_EQ(CountForeignCashTransactions(3, 1, &portfolio_, false), 2);
    EXPECT_EQ(CountForeignCashTransactions(3, 1, &portfolio_, true), 2);
    EXPECT_EQ(CountForeignCashTransactions(3, 1, &portfolio_, false), 0);
    EXPECT_EQ(LoadU16(&portfolio_.transactions->bytes[TransactionLayout::CashAccount]), 3) << "the chosen one keeps it";
    EXPECT_EQ(LoadU16(&other_.transactions->bytes[TransactionLayout::CashAccount]), 0xFFFF);
}

} // namespace
