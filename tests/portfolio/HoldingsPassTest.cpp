// Tests of the holdings pass, the summary of the 'Latest' rows and cash balances.
#include "portfolio/HoldingsPass.h"

#include "core/CashAccounts.h"
#include "core/Memory.h"
#include "core/PackedDate.h"
#include "platform/ByteOrder.h"
#include "portfolio/CapitalGains.h"
#include "portfolio/CashEntry.h"
#include "portfolio/CgtSummary.h"
#include "core/Portfolio.h"
#include "portfolio/Transaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace qv;

namespace {

namespace L = TransactionLayout;

// The market's latest date, passed to the pass as today; the annualised return is measured up to
// it.
const uint16_t kLatest = PackDate(1, 6, 2010);

// One transaction in the order Add copies it, so tests can list fields positionally: date, type,
// shares, price, amount, ratio, flags, share id, name, charges, cash account; unlisted fields keep
// these defaults, share 0x100 named "Alpha".
struct Tx {
    uint16_t date;
    uint8_t type;
    float shares = 0;
    float price = 0;
    float amount = 0;
    float ratio = 0;
    uint8_t flags = 0;
    uint16_t id = 0x100;
    std::string name = "Alpha";
    float charges = 0;
    uint16_t cash = 0xFFFF;
};

// portfolio_ owns every record that Add inserts and that the pass adds; TearDown frees the whole
// list.
class Holdings : public ::testing::Test {
protected:
    void TearDown() override { FreeTransactions(portfolio_.transactions); }

    void Add(const Tx& x)
    {
        TransactionFields f;
        f.date = x.date;
        f.type = x.type;
        f.shares = x.shares;
        f.price = x.price;
        f.amount = x.amount;
        f.splitRatio = x.ratio;
        // Every record carries FloatValues along with whatever flags the test passes.
        f.flags = uint8_t(TransactionFlag::FloatValues | x.flags);
        f.shareId = x.id;
        f.texts[0] = x.name;
        f.brokerCharge = x.charges;
        f.cashAccount = x.cash;
        auto* t = new Transaction;
        t->bytes = *EncodeTransaction(f);
        // Records go in name order, so Records() sees one share's rows in the order the list holds
        // them.
        InsertSortedByName(portfolio_.transactions, t);
    }

    // The pass reads the portfolio's records with market_ and writes its results into them, adding
    // one 'Latest' row per share.
    void Run() { BuildHoldingRows(portfolio_, market_); }

    // A share's records in list order, the pass's own rows included.
    std::vector<const Transaction*> Records(uint16_t id = 0x100) const
    {
        std::vector<const Transaction*> out;
        for (const Transaction* t = portfolio_.transactions; t; t = t->next)
            if (t->shareId() == id)
                out.push_back(t);
        return out;
    }
    // The first 'Latest' row of the share, or nullptr when the pass made none.
    const Transaction* Latest(uint16_t id = 0x100) const
    {
        for (const Transaction* t : Records(id))
            if (t->type() == kLatestRowType)
                return t;
        return nullptr;
    }
    // Reads the float stored at one of TransactionLayout's offsets.
    static float F(const Transaction* t, size_t at) { return LoadF32(&t->bytes[at]); }

    Portfolio portfolio_;
    // The market's shares by id: Alpha closes at 300 with a change of 5, Beta at 50 with -2; ids
    // 0x300 and 0x301 are absent on purpose.
    std::map<uint16_t, HoldingShare> shares_{{0x100, {"Alpha", 300, 5}}, {0x200, {"Beta", 50, -2}}};
    // Ids missing from shares_ answer nullopt, which is how the tests present a share the database
    // no longer has.
    HoldingsMarket market_{kLatest, [this](uint16_t id, uint8_t) -> std::optional<HoldingShare> {
                               auto it = shares_.find(id);
                               if (it == shares_.end())
                                   return std::nullopt;
                               return it->second;
                           }};
};

// Buy 100 at 2.00, a split of 2 on one date shown twice, then sell 150: 100 x 2 = 200 held after
// the split, 200 - 150 = 50 left.
TEST_F(Holdings, ASplitBetweenABuyAndASaleMatchesTheSaleAtHalfAndCountsOncePerDate)
{
    Add({PackDate(1, 2, 2005), 1, 100, 2.0f, 200});
    Add({PackDate(1, 3, 2006), 13, 0, 0, 0, 2});
    Add({PackDate(1, 3, 2006), 14, 0, 0, 0, 2}); // same date: not counted again
    Add({PackDate(1, 4, 2007), 2, 150, 1.5f, 225});
    Run();
    auto rows = Records();
    ASSERT_EQ(rows.size(), 5u);
    // 150 sold after the split match 75 original shares, leaving 100 - 75 = 25 of the buy
    // unmatched.
    EXPECT_FLOAT_EQ(F(rows[0], L::Unmatched), 25);
    EXPECT_FLOAT_EQ(F(rows[1], L::Holding), 200);
    // The second split row on the same date leaves the holding at 200 instead of doubling it to
    // 400.
    EXPECT_FLOAT_EQ(F(rows[2], L::Holding), 200);
    EXPECT_FLOAT_EQ(F(rows[3], L::Holding), 50);
    const Transaction* latest = Latest();
    ASSERT_EQ(latest, rows[4]);
    EXPECT_FLOAT_EQ(F(latest, L::Holding), 50);
    EXPECT_FLOAT_EQ(F(latest, L::Consideration), 150); // 50 at 300p
    // Realised: 150 x 1.50 less the cost of the 75 original shares matched (at 2.00 each).
    EXPECT_FLOAT_EQ(F(latest, L::RealisedProfit), 225 - 150);
    // 200 paid over the 200 shares held after the split gives an average cost of 1.00.
    EXPECT_FLOAT_EQ(F(latest, L::AverageCost), 200.0f / 200);
    EXPECT_EQ(F(latest, L::AnnualReturn), kNotComputed); // any sale removes the annualised return
}

// Alpha's buy and sale are both ignored, so its 'Latest' row takes the flag; one of Beta's buys is
// not ignored, so Beta's row does not.
TEST_F(Holdings, TheLatestRowCarriesTheIgnoreFlagOnlyWhenEveryBuyAndSaleIsIgnored)
{
    Add({PackDate(1, 2, 2005), 1, 100, 2, 200, 0, TransactionFlag::IgnoreInGains});
    Add({PackDate(1, 2, 2006), 2, 10, 2, 20, 0, TransactionFlag::IgnoreInGains});
    Add({PackDate(1, 2, 2005), 1, 10, 2, 20, 0, 0, 0x200, "Beta"});
    Add({PackDate(1, 2, 2006), 1, 10, 2, 20, 0, TransactionFlag::IgnoreInGains, 0x200, "Beta"});
    Run();
    EXPECT_TRUE(Latest(0x100)->bytes[L::Flags] & TransactionFlag::IgnoreInGains);
    EXPECT_FALSE(Latest(0x200)->bytes[L::Flags] & TransactionFlag::IgnoreInGains);
}

TEST_F(Holdings, ReturnsAndTheAnnualisedReturnFollowTheirThresholds)
{
    // One buy two years back at 150p, now 300p: the annualised return is about 41%.
    Add({PackDate(1, 6, 2008), 1, 100, 1.5f, 150});
    // Beta: bought on the latest day adds nothing to the annualised return.
    Add({kLatest, 1, 100, 0.5f, 50, 0, 0, 0x200, "Beta"});
    // Two years at a doubling value gives sqrt(2) - 1, about 41.4% a year.
    Run();
    const Transaction* alpha = Latest(0x100);
    // 100 shares at 300p are worth 300 on the 150 paid: (300 - 150) / 150 = 100%.
    EXPECT_FLOAT_EQ(F(alpha, L::ReturnPercent), 100); // 300 value on 150 paid
    EXPECT_NEAR(F(alpha, L::AnnualReturn), (std::sqrt(2.0) - 1) * 100, 0.5);
    EXPECT_FLOAT_EQ(F(alpha, L::Profit), 150);
    // The price change is the second figure of Alpha's HoldingShare.
    EXPECT_FLOAT_EQ(F(alpha, L::PriceChange), 5);
    EXPECT_EQ(F(Latest(0x200), L::AnnualReturn), kNotComputed);

    // Each case reruns the pass on a single buy of 100 shares costing paid, the close set so that
    // the holding is worth value.
    struct Case {
        float paid, value;
        float expected;
    } cases[] = {
        {0.05f, 100, kNotComputed},  // paid less than 10p: no return
        {1, 100000, kNotComputed},   // above 999999%
    };
    for (const Case& c : cases) {
        // Freeing everything, the previous run's 'Latest' rows included, lets the next run start
        // from this one buy.
        FreeTransactions(portfolio_.transactions);
        shares_[0x100].closePence = c.value;
        // Price is paid / 100 per share, so the amount paid is paid itself: 0.05 is below the 10p
        // threshold, and 1 against 100000 is a return far above 999999%.
        Add({PackDate(1, 6, 2008), 1, 100, c.paid / 100, c.paid});
        Run();
        EXPECT_EQ(F(Latest(), L::ReturnPercent), c.expected) << c.paid << " " << c.value;
    }
}

// A share with a dividend but no buy, and one with a sale but no buy: neither has shares bought to
// average over.
TEST_F(Holdings, RunsWithoutSharesBoughtLeaveTheAverageCostNotComputed)
{
    Add({PackDate(1, 2, 2005), 3, 100, 0.1f, 10});            // a dividend only
    Add({PackDate(1, 2, 2005), 2, 10, 2, 20, 0, 0, 0x200, "Beta"}); // a sale with no buy
    Run();
    for (uint16_t id : {0x100, 0x200}) {
        const Transaction* latest = Latest(id);
        ASSERT_NE(latest, nullptr);
        EXPECT_EQ(F(latest, L::AverageCost), kNotComputed) << id;
        EXPECT_EQ(F(latest, L::Amount), kNotComputed) << id;
        EXPECT_TRUE(std::isfinite(F(latest, L::Profit))) << id;
    }
    // With nothing bought, Alpha's realised profit is the 10 of dividend alone.
    EXPECT_FLOAT_EQ(F(Latest(0x100), L::RealisedProfit), 10);
    EXPECT_FLOAT_EQ(F(Latest(0x100), L::Price), 0); // nothing held
}

// 0x100 is in the market under a new name, 0x300 is not but has a usable name, 0x301 is not and
// its name holds a control byte.
TEST_F(Holdings, RecordsFollowTheDatabaseNameOrBecomeLostShares)
{
    Add({PackDate(1, 2, 2005), 1, 100, 2, 200, 0, 0, 0x100, "Alpha Old"});
    Add({PackDate(1, 2, 2005), 1, 100, 2, 200, 0, 0, 0x300, "Gone but named"});
    Add({PackDate(1, 2, 2005), 1, 100, 2, 200, 0, 0, 0x301, std::string("Bad\x01name")});
    // A long first note survives the rename.
    {
        // The list head is Alpha's record, since "Alpha Old" sorts first; its notes are rewritten
        // before the pass runs.
        auto fields = *DecodeTransaction(portfolio_.transactions->bytes);
        ASSERT_EQ(fields.texts[0], "Alpha Old");
        fields.texts[1] = std::string(200, 'n');
        portfolio_.transactions->bytes = *EncodeTransaction(fields);
    }
    Run();
    // The known share takes the market's name while its 200-character note stays as it was.
    EXPECT_EQ(Records(0x100).front()->text(0), "Alpha");
    EXPECT_EQ(Records(0x100).front()->text(1), std::string(200, 'n'));
    EXPECT_EQ(Records(0x300).front()->text(0), "Gone but named");
    // The unknown share whose name holds a control byte becomes kLostShareName, and its first note
    // is cleared.
    EXPECT_EQ(Records(0x301).front()->text(0), kLostShareName);
    EXPECT_EQ(Records(0x301).front()->text(1), "");
    // A gone share is valued at 0 and the list stays in name order.
    EXPECT_FLOAT_EQ(F(Latest(0x300), L::Consideration), 0);
    // The renamed 'Latest' rows must still come out in name order.
    std::vector<std::string> names;
    for (const Transaction* t = portfolio_.transactions; t; t = t->next)
        if (t->type() == kLatestRowType)
            names.emplace_back(t->text(0));
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Gone but named", "Lost Share"}));
}

// Running the pass twice must leave every byte of every record as the first run left it: it
// replaces its own rows instead of adding more.
TEST_F(Holdings, APassAgainGivesTheSameRows)
{
    Add({PackDate(1, 2, 2005), 1, 100, 2, 200});
    Add({PackDate(1, 2, 2006), 2, 40, 3, 120});
    Run();
    std::vector<std::vector<uint8_t>> first;
    for (const Transaction* t = portfolio_.transactions; t; t = t->next)
        first.push_back(t->bytes);
    Run();
    std::vector<std::vector<uint8_t>> second;
    for (const Transaction* t = portfolio_.transactions; t; t = t->next)
        second.push_back(t->bytes);
    EXPECT_EQ(first, second);
}

// The capital gains reports a transactions window opens (a share's history, a tax year's report and its
// summary, the portfolio's history) run their pass over the portfolio's own records while the window
// shows them: the pass may write its two gain fields and nothing else, so that the window's header and
// rows read the same figures behind the report as before and after it.
TEST_F(Holdings, ACapitalGainsReportLeavesTheHeaderAndTheRowsAsTheyAre)
{
    // Several buys, a dividend and a sale of Alpha, and a buy and a sale of Beta, spread over
    // years so that more than one tax year has gains.
    Add({PackDate(14, 4, 1993), 1, 1000, 1.2f, 1218.5f});
    Add({PackDate(2, 2, 1999), 1, 500, 2.1f, 1067.75f});
    Add({PackDate(14, 8, 2000), 3, 900, 0.045f, 40.5f});
    Add({PackDate(11, 5, 2001), 2, 600, 2.65f, 1577.5f});
    Add({PackDate(14, 3, 2008), 1, 100, 2.62f, 285.1f});
    Add({PackDate(9, 9, 1998), 1, 3000, 0.6f, 1821.5f, 0, 0, 0x200, "Beta"});
    Add({PackDate(16, 2, 2008), 2, 1000, 1.15f, 1137.5f, 0, 0, 0x200, "Beta"});
    Run();
    // Every byte of every record but the two gain fields.
    const auto shown = [this] {
        std::vector<std::vector<uint8_t>> records;
        for (const Transaction* t = portfolio_.transactions; t; t = t->next) {
            std::vector<uint8_t> bytes = t->bytes;
            // The two gain fields take the 8 bytes from GainBeforeLosses; zeroing them lets the
            // comparison skip them.
            std::fill_n(bytes.begin() + L::GainBeforeLosses, 8, uint8_t(0));
            records.push_back(std::move(bytes));
        }
        return records;
    };
    // The header line as shown without cash balances, one "label value" pair per item.
    const auto header = [this] {
        std::string text;
        for (const HeaderItem& item : PortfolioValueLine(portfolio_, false))
            text += item.label + " " + item.value + "; ";
        return text;
    };
    const auto before = shown();
    // The first record and byte that differ from before, if any.
    const auto changed = [&] {
        const auto now = shown();
        for (size_t i = 0; i < std::min(now.size(), before.size()); ++i)
            for (size_t at = 0; at < std::min(now[i].size(), before[i].size()); ++at)
                if (now[i][at] != before[i][at])
                    return "record " + std::to_string(i) + ", byte " + std::to_string(at);
        // Empty when nothing differs and the count is unchanged; a different count is reported as
        // "the records".
        return now.size() == before.size() ? std::string() : std::string("the records");
    };
    const std::string headerBefore = header();
    // Each report gives its CgtReportFilter and, for the tax-year reports, the year index its
    // summary also takes; the what text names the tax year each index is.
    const struct {
        const char* what;
        CgtReportFilter filter;
        int summaryYear; // the summary that follows a year's report, or -1
    } reports[] = {
        {"a share's history", {0x100, -1, false}, -1},
        {"the 2000/01 report and its summary", {0, CgtTableYear(10), false}, 10},
        {"the 2007/08 report and its summary", {0, CgtTableYear(17), false}, 17},
        {"the portfolio's history", {0, -1, true}, -1},
    };
    for (const auto& r : reports) {
        // Every report runs with no manual losses, a fixed price of 2.0 for any share and date,
        // and kLatest as today.
        CgtInputs inputs;
        inputs.transactions = portfolio_.transactions;
        inputs.manualLosses.fill(-1);
        inputs.price = [](uint16_t, uint8_t, PackedDate) { return 2.0; };
        inputs.today = kLatest;
        const CgtPassResult result = CapitalGainsReport(inputs, r.filter);
        // The summary takes the losses carried that this year's report computed.
        if (r.summaryYear >= 0) {
            CgtSummaryInput summary;
            summary.transactions = portfolio_.transactions;
            summary.manualLosses = inputs.manualLosses;
            summary.lossesCarried = result.lossesCarried;
            summary.taxYear = r.summaryYear;
            EXPECT_FALSE(CgtTaxYearSummary(summary).empty()) << r.what;
        }
        EXPECT_EQ(changed(), "") << r.what;
        EXPECT_EQ(header(), headerBefore) << r.what;
    }
}

// Adds a single cash account, number 3 and kind 0, with a zeroed 1024-byte entry buffer, installed
// as the head of the global account list.
class CashFixture : public Holdings {
protected:
    void SetUp() override
    {
        account_ = new CashAccount;
        account_->number = 3;
        account_->kind = 0; // attached to portfolio 0
        account_->dataSize = 1024;
        account_->data = static_cast<uint8_t*>(ProCalloc(1, 1024, nullptr));
        CashAccounts().head = account_;
    }
    void TearDown() override
    {
        // The global list is unhooked before the account is freed, then the base fixture frees the
        // transactions.
        CashAccounts().head = nullptr;
        ProFree(account_->data);
        delete account_;
        Holdings::TearDown();
    }
    void Entry(uint8_t type, uint16_t date, float amount)
    {
        CashEntryFields f;
        f.type = type;
        f.date = date;
        f.amount = amount;
        // ASSERT_TRUE fails the test when the entry does not fit in the account's buffer.
        ASSERT_TRUE(AddCashEntry(account_->data, account_->dataSize, *EncodeCashEntry(f)));
    }
    CashAccount* account_ = nullptr;
};

TEST_F(CashFixture, BalancesCountEntriesByTypeAndTransactionsByClassUpToTheDate)
{
    // On d1: credit 1000 + interest 10 - debit 100 - charge 1 = 909; on d2 another 500.
    const uint16_t d1 = PackDate(1, 1, 2009), d2 = PackDate(1, 1, 2010);
    Entry(kCashCredit, d1, 1000);
    Entry(kCashInterest, d1, 10);
    Entry(kCashDebit, d1, 100);
    Entry(kCashCharge, d1, 1);
    Entry(kCashCredit, d2, 500);
    // Only records naming account 3 count: the buy takes 200 and the dividend gives 10; the split,
    // the order and Beta's sale on account 4 change nothing.
    Add({d1, 1, 100, 2, 200, 0, 0, 0x100, "Alpha", 0, 3}); // debit
    Add({d1, 3, 100, 0.1f, 10, 0, 0, 0x100, "Alpha", 0, 3}); // credit
    Add({d1, 13, 0, 0, 0, 2, 0, 0x100, "Alpha", 0, 3});      // no class
    Add({d1, 17, 10, 2, 20, 0, 0, 0x100, "Alpha", 0, 3});    // an order
    Add({d1, 2, 10, 2, 20, 0, 0, 0x200, "Beta", 0, 4});      // another account
    // With no portfolio only the account's own entries count.
    EXPECT_FLOAT_EQ(CashBalanceAt(*account_, nullptr, d1), 909);
    EXPECT_FLOAT_EQ(CashBalanceAt(*account_, &portfolio_, d1), 909 - 200 + 10);
    // An end date of 0xFFFF takes in d2's 500 too: 1409 - 200 + 10.
    EXPECT_FLOAT_EQ(CashBalanceAt(*account_, &portfolio_, 0xFFFF), 1409 - 200 + 10);
    // The day before d1 precedes every entry and transaction, so the balance is 0.
    EXPECT_FLOAT_EQ(CashBalanceAt(*account_, &portfolio_, d1 - 1), 0);
}

// 100 Alpha bought for 200 with charges of 12.50, and 1000 in cash attached to this portfolio.
TEST_F(CashFixture, TheValueItemAddsAttachedBalancesOnlyWhenAskedAndAttached)
{
    Entry(kCashCredit, PackDate(1, 1, 2009), 1000);
    Add({PackDate(1, 2, 2005), 1, 100, 2, 200, 0, 0, 0x100, "Alpha", 12.5f});
    Run();
    using Items = std::vector<HeaderItem>;
    auto text = [](const Items& items) {
        std::string out;
        for (const HeaderItem& i : items)
            out += i.label + "=" + i.value + ";";
        return out;
    };
    // 100 at 300p, up 5p today: +5.00 on 295.00.
    EXPECT_EQ(text(PortfolioValueLine(portfolio_, true)),
              "Value=\xA3" "1,300.00 / \xA3" "300.00;=+\xA3" "5.00;=+1.69%;Profit=\xA3" "100;Realised profit=\xA3" "0;"
              "Charges=\xA3" "12.50;");
    // Without cash the value is only the holding's 300.00.
    EXPECT_EQ(PortfolioValueLine(portfolio_, false)[0].value, "\xA3" "300.00");
    account_->kind = 7; // attached elsewhere
    EXPECT_EQ(PortfolioValueLine(portfolio_, true)[0].value, "\xA3" "300.00");
    // A portfolio with no records still gives every item, each at zero.
    Portfolio empty;
    EXPECT_EQ(text(PortfolioValueLine(empty, false)),
              "Value=\xA3" "0.00;=+\xA3" "0.00;=+0.00%;Profit=\xA3" "0;Realised profit=\xA3" "0;Charges=\xA3" "0.00;");
}

} // namespace
