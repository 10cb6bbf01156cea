// The composite of a list and the history of a portfolio, decoded back from their records' streams.
#include "lists/SyntheticRecords.h"

#include "core/DateText.h"
#include "core/LinesAndTextFiles.h"
#include "core/PriceDayWalker.h"
#include "core/PriceStream.h"
#include "core/RecordAccess.h"
#include "core/VarInt.h"
#include "core/Portfolio.h"
#include "portfolio/Transaction.h"
#include "ListFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace qv;
using namespace qv::test;

namespace {

// The fields read back from a synthetic record: the first sub-record's scale word, its first and
// last dates, and one close for each day the price walker yields.
struct Decoded {
    int16_t scale = 0;
    uint16_t first = 0, last = 0;
    std::vector<float> closes; // 0 for a day without value
};

// Reads the header words of the first sub-record, then walks its price stream up to the record's
// end. EXPECT rather than ASSERT lets the decode go on after a failed kind or name check, so the
// caller still gets its closes.
Decoded DecodeRecord(uint8_t* record)
{
    Decoded out;
    uint8_t* sub = FirstSubRecord(record);
    out.scale = LoadI16(sub + kSubRecordScale);
    out.first = LoadU16(sub + kSubRecordFirstDate);
    out.last = LoadU16(sub + kSubRecordLastDate);
    EXPECT_EQ(SubRecordKindOf(sub), kSyntheticClass);
    EXPECT_EQ(std::string(GetRecordTexts(record).name).empty(), false);
    // The walker stops at the record's end, and the empty CorrectionCursor keeps stored user
    // corrections out of the decoded closes.
    PriceDayWalker walker(sub, record + RecordLength(record), CorrectionCursor{});
    while (walker.next())
        out.closes.push_back(IsMarkedDay(walker.day()) ? 0.0f : walker.day().close);
    return out;
}

// The builders fill record_ through their first argument; the destructor frees it, so a test that
// stops at a failed ASSERT still releases its record.
class Synthetic : public ListFixture {
protected:
    ~Synthetic() override { ProFree(record_); }
    uint8_t* record_ = nullptr;
};

// One share opening at 400 and rising 8 a day. The composite is 100 times each close over the
// first close: day 2 closes at 416, giving 104, and day 5 at 440, giving 110.
TEST_F(Synthetic, OneShareCompositeIsItsPriceOverItsFirstClose)
{
    FixtureShare share{0x4001, "A", {11}};
    share.start = 400;
    share.step = 8;
    LoadShares({share});
    // The row list ends with an empty cursor.
    RecordCursor rows[] = {{RecordIndex[0x4001], 0}, {}};
    ASSERT_TRUE(BuildListCompositeSeries(record_, "Shares", rows, false, false));
    EXPECT_EQ(GetRecordTexts(record_).name, "Shares (not weighted)");
    Decoded d = DecodeRecord(record_);
    EXPECT_EQ(d.scale, 100);
    EXPECT_EQ(d.first, kListDay0);
    // One slot a weekday, as the price stream counts its days.
    ASSERT_EQ(d.closes.size(), size_t(kListDays));
    EXPECT_NEAR(d.closes.front(), 100.0f, 0.01f);
    EXPECT_NEAR(d.closes[2], 100.0f * 416 / 400, 0.01f) << "Wednesday";
    EXPECT_NEAR(d.closes[5], 100.0f * 440 / 400, 0.01f) << "the Monday after";
    EXPECT_NEAR(d.closes.back(), 100.0f * (400 + 8 * (kListDays - 1)) / 400, 0.01f);
    // A successful build shows no message.
    EXPECT_TRUE(box.texts().empty());
}

// A row list holding only its ending cursor builds nothing: the call fails, shows the message and
// leaves record_ null.
TEST_F(Synthetic, CompositeLeavesOutRowsWithoutACloseOrCapital)
{
    LoadShares({{0x4001, "A", {11}}});
    RecordCursor none[] = {{}};
    EXPECT_FALSE(BuildListCompositeSeries(record_, "Empty", none, false, true));
    EXPECT_EQ(box.texts(), std::vector<std::string>{"Not enough data to construct graph"});
    EXPECT_EQ(record_, nullptr);
}

// A type-1 row for share 0x4001. The tests give amount in pounds and holding in shares.
HistoryTransaction Bought(uint16_t date, float amount, float holding)
{
    return {date, 1, 0x4001, 0, amount, holding, false};
}
// A kLatestRowType row with no amounts, which closes the share's chain at the given date.
HistoryTransaction Valued(uint16_t date) { return {date, kLatestRowType, 0x4001, 0, 0, 0, false}; }

// A flat close of 1200p on 100 shares gives 120000p. The buy cost 1000 pounds, which is 100000p,
// so the profit is 20000p. The second argument picks profit (true) or value (false).
TEST_F(Synthetic, ProfitIsValueLessMoneyPaid)
{
    FixtureShare share{0x4001, "A", {11}};
    share.start = 1200;
    share.step = 0;
    LoadShares({share});
    PortfolioHistoryInput input;
    input.chain = {Bought(kListDay0, 1000, 100), Valued(WeekdaysAfter(kListDay0, kListDays - 1))};
    PortfolioHistory profit = ComputePortfolioHistory(input, true);
    ASSERT_FALSE(profit.days.empty());
    EXPECT_DOUBLE_EQ(profit.days[0], 120000.0 - 100000.0) << "close 1200p x 100 shares less 1000 pounds";
    PortfolioHistory value = ComputePortfolioHistory(input, false);
    EXPECT_DOUBLE_EQ(value.days[3], 120000.0);
    EXPECT_EQ(value.days.size(), size_t(kListDays + 1)) << "one slot a weekday and the weekday after the end";

    input.title = "Mine";
    // Here a return of 0 means the record was built.
    ASSERT_EQ(BuildPortfolioHistoryRecord(record_, input, true), 0);
    Decoded d = DecodeRecord(record_);
    EXPECT_EQ(d.scale, 100);
    EXPECT_NEAR(d.closes[0], 200.0f, 0.01f) << "20000 shown with the scale word 100";
}

// The slot before the first price day shows the money paid in, 500 pounds or 50000p. The Friday
// and the following Monday, kListDay0, are neighbouring weekday slots, so days[1] already holds
// 1200p × 100.
TEST_F(Synthetic, AHoldingBoughtBeforeItsPricesShowsTheMoneyPutIn)
{
    FixtureShare share{0x4001, "A", {11}};
    share.start = 1200;
    share.step = 0;
    LoadShares({share});
    PortfolioHistoryInput input;
    uint16_t bought = WeekdaysAfter(kListDay0, -0) - 3; // the Friday before the prices start
    input.chain = {Bought(bought, 500, 100), Valued(WeekdaysAfter(kListDay0, kListDays - 1))};
    PortfolioHistory value = ComputePortfolioHistory(input, false);
    ASSERT_FALSE(value.days.empty());
    EXPECT_EQ(value.start, bought);
    EXPECT_DOUBLE_EQ(value.days[0], 50000.0);
    EXPECT_DOUBLE_EQ(value.days[1], 120000.0);
}

// Cash moves the value only when chartCash is set. Type 2 adds 300 pounds (+30000p from day 5),
// type 1 takes off 100 (−10000p from day 10), and type 3 takes off 50 (−5000p from day 15).
TEST_F(Synthetic, CashEntriesMoveTheValue)
{
    FixtureShare share{0x4001, "A", {11}};
    share.start = 1000;
    share.step = 0;
    LoadShares({share});
    PortfolioHistoryInput input;
    input.chain = {Bought(kListDay0, 1000, 100), Valued(WeekdaysAfter(kListDay0, kListDays - 1))};
    input.chartCash = true;
    input.cash = {{WeekdaysAfter(kListDay0, 5), 2, 300}, {WeekdaysAfter(kListDay0, 10), 1, 100},
                  {WeekdaysAfter(kListDay0, 15), 3, 50}};
    PortfolioHistory value = ComputePortfolioHistory(input, false);
    EXPECT_DOUBLE_EQ(value.days[4], 100000.0);
    EXPECT_DOUBLE_EQ(value.days[5], 130000.0);
    EXPECT_DOUBLE_EQ(value.days[10], 120000.0) << "type 1 takes money off";
    EXPECT_DOUBLE_EQ(value.days[15], 115000.0) << "type 3 takes money off";
}

// Over bank holidays every weekday keeps its own slot: the value of each trading day is the sum of
// the holdings at that day's closes (a share closed that day counts at its last close), a holiday of
// every record stays a day without value, and the user's corrections count.
TEST_F(Synthetic, PortfolioValueFollowsTheRecordsOverHolidays)
{
    // A closes on days 3, 10 and 20, and B on days 10 and 20, so only days 10 and 20 are holidays
    // of every record.
    FixtureShare a{0x4001, "A", {11}};
    a.holidays = {3, 10, 20};
    FixtureShare b{0x4002, "B", {11}};
    b.start = 500;
    b.step = -5;
    b.holidays = {10, 20};
    LoadShares({a, b});
    DayRecord corrected{};
    corrected.date = WeekdaysAfter(kListDay0, 7);
    corrected.close = 5000;
    // The correction blob starts with four zero bytes, followed by the encoded day records.
    std::vector<uint8_t> body(4, 0);
    std::vector<uint8_t> records = CorrectionBytes({corrected});
    body.insert(body.end(), records.begin(), records.end());
    // The correction sets A's close on day 7 to 5000.
    PriceCorrectionStore().SetItem(0x4001, kPriceCorrectionKind, 0, MakeBlob(body));

    const uint16_t last = WeekdaysAfter(kListDay0, kListDays - 1);
    PortfolioHistoryInput input;
    input.chain = {Bought(kListDay0, 1000, 100), Valued(last),
                   {WeekdaysAfter(kListDay0, 5), 1, 0x4002, 0, 500, 200, false},
                   {WeekdaysAfter(kListDay0, 25), 2, 0x4002, 0, 300, 0, false},
                   {last, kLatestRowType, 0x4002, 0, 0, 0, false}};
    PortfolioHistory value = ComputePortfolioHistory(input, false);
    // The store is emptied right after the computation, so no later test sees this correction.
    PriceCorrectionStore().FreeItems();
    ASSERT_EQ(value.start, kListDay0);
    ASSERT_GE(value.days.size(), size_t(kListDays));
    // Gives the close a day should count at. It steps back past the share's holidays to its last
    // trading day, and uses the correction for A's day 7. For A on day 3 it returns day 2's close.
    auto closeOf = [](const FixtureShare& s, int day) {
        while (std::find(s.holidays.begin(), s.holidays.end(), day) != s.holidays.end())
            --day;
        if (s.id == 0x4001 && day == 7)
            return 5000.0;
        return double(s.start + s.step * day);
    };
    for (int day = 0; day < kListDays; ++day) {
        SCOPED_TRACE(FormatDate(WeekdaysAfter(kListDay0, day)));
        if (day == 10 || day == 20) {
            EXPECT_EQ(value.days[size_t(day)], double(kSlotNoValue)) << "a holiday of every record";
            continue;
        }
        // B is held at 200 shares from the day-5 buy until the day-25 sale takes the holding to 0.
        const double holdingB = day >= 5 && day < 25 ? 200 : 0;
        EXPECT_DOUBLE_EQ(value.days[size_t(day)], closeOf(a, day) * 100 + closeOf(b, day) * holdingB);
    }
}

// The composite counts weekdays as the price streams do: a share's day lands on its own date.
TEST_F(Synthetic, CompositeKeepsEachDayOnItsDate)
{
    // A closes on day 4. That day must come out as a marked day on its own date, and the later
    // days must not move.
    FixtureShare a{0x4001, "A", {11}};
    a.start = 400;
    a.step = 8;
    a.holidays = {4};
    LoadShares({a});
    RecordCursor rows[] = {{RecordIndex[0x4001], 0}, {}};
    ASSERT_TRUE(BuildListCompositeSeries(record_, "Shares", rows, false, false));
    uint8_t* sub = FirstSubRecord(record_);
    PriceDayWalker walker(sub, record_ + RecordLength(record_), CorrectionCursor{}, true);
    int day = 0;
    // The day < kListDays bound stops the check at the list's last weekday. The walk may yield
    // more days than that.
    while (walker.next() && day < kListDays) {
        SCOPED_TRACE(day);
        EXPECT_EQ(walker.day().date, WeekdaysAfter(kListDay0, day));
        if (day == 4)
            EXPECT_TRUE(IsMarkedDay(walker.day()));
        else
            EXPECT_NEAR(walker.day().close, 100.0f * float(400 + 8 * day) / 400, 0.01f);
        ++day;
    }
    EXPECT_EQ(day, kListDays);
}

// Each case gives the scale word ScalePortfolioHistory returns and the first value after scaling.
TEST_F(Synthetic, ScalingKeepsEveryDifferenceInsideTheStream)
{
    const double none = kSlotNoValue;
    struct Case {
        std::vector<double> days;
        bool profit;
        int16_t scale;
        double first;
    } cases[] = {
        {{10, 200000}, false, 100, 10},            // value mode: a first value of 10 or less is not scaled
        {{10, 200000}, true, 10, 1},                // profit: divided until the largest is 100000 or less
        {{none, 5e7, 2e6}, true, -10, none},        // 100 -> 10 -> 0 -> -10
        {{5, 1e9}, false, 1, 0.05},                 // the difference must fit: past the early stop, 0 stored as 1
        {{50000, 60000}, false, 100, 50000},
    };
    for (const Case& c : cases) {
        std::vector<double> days = c.days;
        EXPECT_EQ(ScalePortfolioHistory(days, c.profit), c.scale);
        EXPECT_DOUBLE_EQ(days[0], c.first);
        // The running total starts at 0 and skips days without value, as the stream's differences
        // do. So the first value must fit within kVarIntLimit too, not only the changes.
        double total = 0;
        for (double v : days)
            if (v != none) {
                double d = std::round(v - total);
                EXPECT_LE(std::fabs(d), kVarIntLimit);
                total += d;
            }
    }
}

// A day's change reads as the difference of the two days' values: the stream keeps each day within
// half a unit of its value, also after a fall (where a step cut toward zero left the total a unit high
// and the next rise a unit short).
TEST_F(Synthetic, EachDayIsStoredToTheNearestUnit)
{
    const std::vector<std::vector<double>> cases = {
        {1000.9, 999.2, 1122.2},         // the fall, then the rise that read 122 for 123
        {500.4, 500.6, 499.45, 600.49},  // near halves either way
        {20.7, 19.2, 25.8, 3.3},         // small values
    };
    for (const std::vector<double>& values : cases) {
        SCOPED_TRACE(values.front());
        // The scale word is 100, so each decoded close times 100 gives the stored unit.
        uint8_t* record = MakeSyntheticRecord("Mine", 100, kListDay0, WeekdaysAfter(kListDay0, int(values.size()) - 1),
                                              values);
        ASSERT_NE(record, nullptr);
        Decoded d = DecodeRecord(record);
        // The record is freed before the checks, because Decoded holds its own copies of the
        // closes.
        ProFree(record);
        ASSERT_GE(d.closes.size(), values.size());
        for (size_t i = 0; i < values.size(); ++i) {
            // Take 1000.9, 999.2 and 1122.2. They must read back as 1001, 999 and 1122, so the
            // changes are −2 and +123.
            EXPECT_NEAR(d.closes[i] * 100, std::round(values[i]), 0.01) << "day " << i;
            if (i > 0)
                EXPECT_NEAR((d.closes[i] - d.closes[i - 1]) * 100, std::round(values[i]) - std::round(values[i - 1]),
                            0.01) << "change on day " << i;
        }
    }
}

// Encodes a type-1 buy on kListDay0 at a price of pounds over shares: 1000 pounds for 100 shares
// gives 10. Each call allocates the row and puts it in front of next. FreeTransactions releases
// the chain.
Transaction* LoadedBuy(uint16_t shareId, const char* name, float shares, float pounds, Transaction* next)
{
    TransactionFields fields;
    fields.date = kListDay0;
    fields.type = 1;
    fields.shareId = shareId;
    fields.shares = shares;
    fields.price = pounds / shares;
    fields.amount = pounds;
    fields.texts[0] = name;
    auto* t = new Transaction;
    t->bytes = *EncodeTransaction(fields);
    t->next = next;
    return t;
}

// A portfolio as its file loads it (no holding worked out, no 'Latest' rows: no view has valued it
// yet) charts every holding, and the portfolio itself is left as it was.
TEST_F(Synthetic, APortfolioNotYetValuedChartsEveryHolding)
{
    // The expectation below takes A's unchanged close as 1000.
    FixtureShare a{0x4001, "Alpha", {11}};
    a.step = 0;
    FixtureShare b{0x4002, "Bravo", {11}};
    b.start = 2000;
    b.step = 0;
    LoadShares({a, b});
    Portfolio portfolio;
    portfolio.name = "Mine";
    portfolio.transactions = LoadedBuy(0x4001, "Alpha", 100, 1000, LoadedBuy(0x4002, "Bravo", 50, 900, nullptr));

    PortfolioHistoryInput input;
    // Builds the input straight from the loaded transactions, which have no worked-out holdings
    // and no 'Latest' rows.
    ASSERT_TRUE(PortfolioHistoryInputOf(portfolio, false, input));
    PortfolioHistory value = ComputePortfolioHistory(input, false);
    ASSERT_GT(value.days.size(), 3u);
    EXPECT_DOUBLE_EQ(value.days[3], 1000.0 * 100 + 2000.0 * 50) << "both holdings at their closes";
    // Counting the rows checks that charting added no 'Latest' row to the chain. The Holding field
    // check checks that it wrote no holding back.
    int records = 0;
    for (const Transaction* t = portfolio.transactions; t; t = t->next, ++records)
        EXPECT_NE(t->type(), kLatestRowType);
    EXPECT_EQ(records, 2) << "the chart changes nothing of the portfolio";
    EXPECT_FLOAT_EQ(LoadF32(&portfolio.transactions->bytes[TransactionLayout::Holding]), 0);
    FreeTransactions(portfolio.transactions);
}

// Share 0x4999 was never loaded, so the chain has no prices. The build returns −1, shows the
// message, and the history is marked incomplete.
TEST_F(Synthetic, NoDataShowsTheMessage)
{
    LoadShares({{0x4001, "A", {11}}});
    PortfolioHistoryInput input;
    input.chain = {{kListDay0, 1, 0x4999, 0, 100, 10, false}, {kListDay0, kLatestRowType, 0x4999, 0, 0, 0, false}};
    EXPECT_EQ(BuildPortfolioHistoryRecord(record_, input, false), -1);
    EXPECT_EQ(box.texts(), std::vector<std::string>{"Not enough data to construct graph"});
    EXPECT_TRUE(ComputePortfolioHistory(input, false).incomplete);
}

} // namespace
