// The ticker's tape on scripted trades: categories, filters, merging while backlogged, placing in
// each layout, ages and the speed advice, the excess look, the connection state, the tables of steps
// and intervals, and the recent-trades ring read across its wrap.
#include "realtime/TickerTape.h"

#include "core/ConfigDefaults.h"
#include "core/RecordFlags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>

namespace qv {
namespace {

constexpr uint16_t kFtse100 = MakeRecordFlags(kMarketMain, kIndexFtse100);
constexpr uint16_t kFtse250 = MakeRecordFlags(kMarketMain, kIndexFtse250);
constexpr uint16_t kOther = MakeRecordFlags(kMarketMain, kIndexNone);
constexpr uint16_t kIndex = MakeRecordFlags(kMarketIndex, kIndexNone);

TickerDesign Design(int layout, uint8_t categories = 0x3F)
{
    TickerDesign d;
    d.fields = 0x8E;
    d.categories = categories;
    d.layout = uint8_t(layout);
    d.speed = 3;
    return d;
}

RecentTrade Trade(uint16_t share, float price, uint32_t time = 36000)
{
    RecentTrade t;
    t.share = share;
    t.price = price;
    t.open = 100;
    t.time = time;
    t.volume = 1000;
    return t;
}

TickerTape::ShareFacts Facts(uint16_t type = kFtse100, float close = 99)
{
    return {true, type, close};
}

// A horizontal tape 300 pixels wide whose items are 100 pixels long.
TickerTape Tape(int layout, uint8_t categories = 0x3F)
{
    TickerTape tape;
    tape.SetMeasure([](const TickerItem&) { return 100; });
    tape.SetSettings(Design(layout, categories), TickerCell{10, 20}, 0, 300);
    tape.FollowEngine(1);
    return tape;
}

// The category is the record flag word's: an index record is an index whatever else the word says
// (a class word's currency code of 2 says nothing of it), else the index the share belongs to.
TEST(TickerTapeTest, TheCategoryComesFromTheRecordFlagWord)
{
    struct Case {
        uint16_t flags;
        int category;
    } cases[] = {{kIndex, 0},
                 {MakeRecordFlags(kMarketIndex, kIndexFtse250), 0},
                 {kFtse100, 1},
                 {kFtse250, 2},
                 {MakeRecordFlags(kMarketMain, kIndexSmallCap), 3},
                 {MakeRecordFlags(kMarketAim, kIndexFledgling), 4},
                 {MakeRecordFlags(kMarketAim, kIndexNone), 5},
                 {kRecordFlagsNone, 5},
                 {MakeRecordFlags(kMarketMain, 4), 5},
                 {MakeRecordFlags(kMarketOther, kIndexFtse100, true, true, true), 1}};
    for (const Case& c : cases)
        EXPECT_EQ(TickerCategory(c.flags), c.category) << std::hex << c.flags;
}

TEST(TickerTapeTest, StepsAndIntervalsByLayoutAndSpeed)
{
    const int horizontalSteps[] = {1, 1, 2, 3, 4};
    const uint32_t horizontalMs[] = {20, 8, 10, 10, 5};
    const int verticalSteps[] = {1, 1, 1, 1, 2};
    const uint32_t verticalMs[] = {50, 30, 20, 10, 8};
    for (int speed = 1; speed <= 5; ++speed)
        for (int layout = 0; layout <= 4; ++layout) {
            const bool vertical = layout >= 3;
            EXPECT_EQ(TickerStep(layout, speed), (vertical ? verticalSteps : horizontalSteps)[speed - 1]) << layout << speed;
            EXPECT_EQ(TickerInterval(layout, speed), (vertical ? verticalMs : horizontalMs)[speed - 1]) << layout << speed;
        }
    EXPECT_EQ(TickerCharacterCell(8, 16, 2).width, 8);
    EXPECT_EQ(TickerCharacterCell(8, 16, 2).height, 18);
    EXPECT_EQ(TickerCharacterCell(0, 0, 0).width, 20) << "a zero cell becomes 20";
}

TEST(TickerTapeTest, FieldsOnTheFirstLineAndTheVerticalLayoutByTheFieldMask)
{
    EXPECT_EQ(TickerFieldsOnFirstLine(0, 0x8E), 99);
    EXPECT_EQ(TickerFieldsOnFirstLine(1, 0x8E), 2);
    EXPECT_EQ(TickerFieldsOnFirstLine(1, 0x8F), 3) << "Name counts three";
    EXPECT_EQ(TickerFieldsOnFirstLine(2, 0x02), 1);
    EXPECT_EQ(TickerFieldsOnFirstLine(3, 0x06), 99) << "one line per item keeps every field";
    struct Case {
        uint16_t mask;
        int layout;
    } cases[] = {{0x06, 3}, {0x07, 4}, {0x8E, 3}, {0x1FE, 4}, {0x01, 3}, {0x3E, 3}, {0xBE, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(TickerVerticalLayout(c.mask), c.layout) << std::hex << c.mask;
}

TEST(TickerTapeTest, TradesPassByCategoryOrPortfolioAndNeedANamedShare)
{
    TickerTape tape = Tape(0, 0x01 | 0x02); // Indices and FTSE 100
    EXPECT_TRUE(tape.AddTrade(Trade(1, 100), Facts(kIndex), 10));
    EXPECT_TRUE(tape.AddTrade(Trade(2, 100), Facts(kFtse100), 10));
    EXPECT_FALSE(tape.AddTrade(Trade(3, 100), Facts(kFtse250), 10));
    EXPECT_FALSE(tape.AddTrade(Trade(4, 100), TickerTape::ShareFacts{false, kFtse100, 1}, 10)) << "no name";
    TickerDesign withPortfolio = Design(0, 0x03);
    withPortfolio.portfolioFilter = 1;
    tape.SetPortfolioShares({9, 3});
    tape.SetSettings(withPortfolio, TickerCell{10, 20}, 0, 300);
    EXPECT_TRUE(tape.AddTrade(Trade(3, 100), Facts(kFtse250), 10)) << "a holding of the portfolio";
    EXPECT_FALSE(tape.AddTrade(Trade(5, 100), Facts(kOther), 10));
    EXPECT_EQ(tape.items().back().trade.last, 99.0f) << "the closing price replaces the second reference";
    tape.AddTrade(Trade(9, 100), Facts(kFtse100, FLT_MAX), 10);
    EXPECT_EQ(tape.items().back().trade.last, -9e9f) << "no closing price";
}

TEST(TickerTapeTest, AShareTradesMergeOnlyWhileABacklogWaits)
{
    TickerTape tape = Tape(0);
    tape.AddTrade(Trade(1, 100), Facts(), 10);
    tape.AddTrade(Trade(2, 101), Facts(), 11);
    tape.AddTrade(Trade(1, 102, 36100), Facts(), 12);
    ASSERT_EQ(tape.items().size(), 2u) << "merged into the waiting trade";
    EXPECT_EQ(tape.items().front().trade.price, 102.0f);
    EXPECT_EQ(tape.items().front().trade.time, 36100u);
    EXPECT_EQ(tape.items().front().arrival, 12u);
    EXPECT_EQ(tape.items().front().trade.open, 100.0f) << "the open stays";

    TickerTape clear = Tape(0);
    clear.AddTrade(Trade(1, 100), Facts(), 10);
    clear.Scroll(10, -1, 3); // on show: nothing waits
    clear.AddTrade(Trade(1, 101), Facts(), 11);
    EXPECT_EQ(clear.items().size(), 2u);
}

// Positions after placing everything from the head, by layout.
TEST(TickerTapeTest, ItemsFollowTheirPredecessorsAndLayoutTwoSharesSlots)
{
    for (int layout = 0; layout <= 4; ++layout) {
        TickerTape tape;
        tape.SetMeasure([](const TickerItem& item) { return item.trade.share == 2 ? 140 : 100; });
        tape.SetSettings(Design(layout), TickerCell{10, 20}, 0, 300);
        for (uint16_t s = 1; s <= 4; ++s)
            tape.AddTrade(Trade(s, 100), Facts(), 0);
        tape.PlaceItems(tape.items().end());
        std::vector<int32_t> positions;
        for (const TickerItem& item : tape.items())
            positions.push_back(item.position);
        if (layout == 2) {
            // One slot of an upper and a lower item; the slot's length is the longer one's.
            EXPECT_EQ(positions[0], 300);
            EXPECT_EQ(positions[1], 300);
            EXPECT_EQ(tape.items().front().upper, 1);
            EXPECT_EQ(std::next(tape.items().begin())->upper, 0);
            EXPECT_EQ(tape.items().front().length, 140);
            EXPECT_FALSE(std::next(tape.items().begin(), 2)->placed()) << "placing stops at the first lower item beyond";
        } else {
            EXPECT_EQ(positions[0], 300) << layout;
            EXPECT_FALSE(std::next(tape.items().begin())->placed()) << "placing stops beyond the visible range " << layout;
            const int expected = layout == 3 ? 20 : layout == 4 ? 40 : 100;
            EXPECT_EQ(tape.items().front().length, expected) << layout;
        }
    }
}

// A tape turned from across to up (and back) lays its items out on the new axis at once: each item
// takes the new layout's length, the head starts the tape, and the items behind it fill it; one
// that keeps its axis keeps the head's place.
TEST(TickerTapeTest, ALayoutOfTheOtherAxisFillsTheTapeAtOnce)
{
    struct Case {
        int from, to;
        int32_t head;   // the head's place after the change
        int32_t length; // every item's length in the new layout
    } cases[] = {{0, 3, 0, 20}, {1, 4, 0, 40}, {3, 0, 0, 100}, {0, 1, -30, 100}};
    for (const Case& c : cases) {
        TickerTape tape;
        tape.SetMeasure([](const TickerItem&) { return 100; });
        tape.SetSettings(Design(c.from), TickerCell{10, 20}, 0, 300);
        tape.FollowEngine(1);
        for (uint16_t s = 1; s <= 20; ++s)
            tape.AddTrade(Trade(s, 100), Facts(), 0);
        // Scrolled until the head is partly gone.
        const int32_t step = Design(c.from).vertical() ? 20 : 100;
        for (int i = 0; i < 2000 && tape.items().front().position != -30; ++i)
            tape.Scroll(0, tape.items().front().position > step ? -step : -1, 3);
        ASSERT_EQ(tape.items().front().position, -30) << c.from;
        tape.SetSettings(Design(c.to), TickerCell{10, 20}, 0, 300);
        EXPECT_EQ(tape.items().front().position, c.head) << c.from << " to " << c.to;
        int32_t end = c.head;
        for (const TickerItem& item : tape.items()) {
            if (!item.placed())
                break;
            EXPECT_EQ(item.length, c.length) << c.from << " to " << c.to;
            EXPECT_EQ(item.position, end) << "items follow each other";
            end = item.position + item.length;
        }
        EXPECT_GE(end, 300) << "the tape is full " << c.from << " to " << c.to;
    }
}

// A tape made from the ring takes every trade that passes, oldest first: the first fill the range at
// once from its start (layout 2 two to a slot), the next starts at the range's end, the rest wait.
TEST(TickerTapeTest, FillingFromTheRingFillsTheRangeAndQueuesTheRest)
{
    std::vector<RecentTrade> ring;
    for (uint16_t s = 1; s <= 30; ++s)
        ring.push_back(Trade(s, 100));
    // Share 30 has no name and share 29 is a FTSE 250 share the filter leaves out.
    const auto facts = [](uint16_t share) {
        return share == 30 ? TickerTape::ShareFacts{} : Facts(share == 29 ? kFtse250 : kFtse100);
    };
    struct Case {
        int layout;
        size_t trades;                   // the ring's newest trades offered
        uint16_t first;                  // the items made are shares first..28
        std::vector<int32_t> positions;  // of the placed ones, oldest first; the rest wait
    } cases[] = {
        {0, 30, 1, {0, 100, 200, 300}},
        {3, 30, 1, {0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 260, 280, 300}},
        {2, 30, 1, {0, 0, 100, 100, 200, 200, 300, 300}},
        {0, 4, 27, {0, 100}},
    };
    for (const Case& c : cases) {
        TickerTape tape = Tape(c.layout, 0x3F & ~(1u << 2));
        const std::vector<RecentTrade> offered(ring.end() - ptrdiff_t(c.trades), ring.end());
        ASSERT_TRUE(tape.FillFrom(offered, facts, 5)) << c.layout;
        EXPECT_FALSE(tape.awaiting());
        std::vector<uint16_t> shares, wanted;
        std::vector<int32_t> positions;
        for (const TickerItem& item : tape.items()) {
            shares.push_back(item.trade.share);
            if (item.placed())
                positions.push_back(item.position);
        }
        for (uint16_t s = c.first; s <= 28; ++s)
            wanted.push_back(s);
        EXPECT_EQ(shares, wanted) << c.layout << " of " << c.trades;
        EXPECT_EQ(positions, c.positions) << c.layout << " of " << c.trades;
    }

    TickerTape none = Tape(0, 0x3F & ~(1u << 2));
    none.AddTrade(Trade(5, 100), Facts(), 0);
    EXPECT_FALSE(none.FillFrom({Trade(29, 100), Trade(30, 100)}, facts, 5)) << "nothing passes";
    ASSERT_EQ(none.items().size(), 1u) << "the tape as it was";
    EXPECT_EQ(none.items().front().trade.share, 5);
}

// Filled from a ring of 40 trades and left to run with nothing new coming, the tape stays full until
// its last trade has come in, shows them in the order they were made, and only then runs dry.
TEST(TickerTapeTest, AFilledTapeRunsThroughEveryTradeOfTheRing)
{
    for (int layout : {0, 2, 3}) {
        std::vector<RecentTrade> ring;
        for (uint16_t s = 1; s <= 40; ++s)
            ring.push_back(Trade(s, 100));
        TickerTape tape = Tape(layout);
        ASSERT_TRUE(tape.FillFrom(ring, [](uint16_t) { return Facts(); }, 5));
        std::vector<uint16_t> seen;
        int steps = 0;
        for (; !tape.items().empty() && steps < 10000; ++steps) {
            bool waiting = false;
            std::vector<std::pair<int32_t, int32_t>> spans;
            for (const TickerItem& item : tape.items()) {
                waiting = waiting || !item.placed();
                if (item.placed() && item.position < 300) {
                    spans.emplace_back(item.position, item.position + item.length);
                    if (std::find(seen.begin(), seen.end(), item.trade.share) == seen.end())
                        seen.push_back(item.trade.share);
                }
            }
            std::sort(spans.begin(), spans.end());
            int32_t reach = 0;
            for (const auto& [from, to] : spans)
                if (from <= reach)
                    reach = std::max(reach, to);
            if (waiting)
                EXPECT_GE(reach, 300) << "layout " << layout << ": a gap at step " << steps;
            tape.Scroll(5, -5, 3);
        }
        EXPECT_TRUE(tape.items().empty()) << layout;
        ASSERT_EQ(seen.size(), 40u) << layout;
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << layout;
    }
}

TEST(TickerTapeTest, AWaitingItemIsPlacedOnceItsPredecessorAppears)
{
    TickerTape tape = Tape(0);
    tape.AddTrade(Trade(1, 100), Facts(), 0);
    tape.AddTrade(Trade(2, 100), Facts(), 0);
    tape.Scroll(1, -4, 3);
    EXPECT_EQ(tape.items().front().position, 296);
    tape.Scroll(2, -4, 3);
    const TickerItem& second = *std::next(tape.items().begin());
    ASSERT_TRUE(second.placed());
    EXPECT_EQ(second.position, 292 + 100 - 4) << "after its predecessor's end, then moved";
}

TEST(TickerTapeTest, AgesDriveTheSpeedAdviceAcrossMidnight)
{
    struct Case {
        uint32_t arrival;
        uint32_t now;
        int speed;
        int advice;
    } cases[] = {
        {0, 20, 3, -1},             // 2.0 s: neither fresh nor old
        {0, 21, 3, 0},              // fresh
        {0, 35, 3, 0},              // fresh
        {0, 36, 3, 1},              // old: faster
        {0, 36, 5, 0},              // not beyond 5
        {0, 10, 1, 0},              // not below 1
        {863990, 26, 3, 1},         // 3.6 s across midnight
        {863990, 5, 3, -1},         // 1.5 s across midnight
    };
    for (const Case& c : cases) {
        TickerTape tape = Tape(0);
        tape.AddTrade(Trade(1, 100), Facts(), c.arrival);
        tape.AddTrade(Trade(2, 100), Facts(), c.arrival);
        tape.items().front().position = 400; // placed, not yet on show: the second item waits
        EXPECT_EQ(tape.Scroll(c.now, -1, c.speed), c.advice) << c.arrival << " " << c.now << " " << c.speed;
    }
    EXPECT_EQ(TickerAge(5, 863990), 15u);
    TickerTape empty = Tape(0);
    empty.AddTrade(Trade(1, 100), Facts(), 0);
    empty.Clear();
    EXPECT_EQ(empty.Scroll(0, -1, 2), -1) << "no items: slower";
}

TEST(TickerTapeTest, AStaleTradeBringsTheExcessLookForThreeSecondsOrIsDiscarded)
{
    for (bool discard : {false, true}) {
        TickerTape tape = Tape(0);
        TickerDesign d = Design(0);
        d.flags = discard ? 2 : 0;
        tape.SetSettings(d, TickerCell{10, 20}, 0, 300);
        tape.AddTrade(Trade(1, 100), Facts(), 0);
        tape.AddTrade(Trade(2, 100), Facts(), 0);
        tape.items().front().position = 400;
        tape.Scroll(150, -1, 3);
        EXPECT_FALSE(tape.excess()) << "15.0 s is not yet stale";
        tape.Scroll(151, -1, 3);
        EXPECT_TRUE(tape.excess());
        EXPECT_TRUE(tape.TakeRedraw());
        EXPECT_EQ(tape.items().size(), discard ? 1u : 2u);
        if (!discard)
            continue;
        tape.Scroll(181, -1, 3);
        EXPECT_TRUE(tape.excess()) << "until 3 s have passed";
        tape.Scroll(182, -1, 3);
        EXPECT_FALSE(tape.excess());
        EXPECT_TRUE(tape.TakeRedraw());
    }
}

TEST(TickerTapeTest, TheTapeFollowsTheFeedsConnection)
{
    TickerTape tape;
    tape.SetSettings(Design(0), TickerCell{10, 20}, 0, 300);
    EXPECT_EQ(tape.Scroll(0, -1, 3), 0) << "disconnected: no step";
    EXPECT_TRUE(tape.FollowEngine(2));
    EXPECT_TRUE(tape.awaiting());
    tape.AddTrade(Trade(1, 100), Facts(), 0);
    EXPECT_FALSE(tape.awaiting()) << "the first trade that passes";
    tape.Scroll(1, -1, 3);
    tape.AddTrade(Trade(2, 100), Facts(), 0);
    tape.FollowEngine(1);
    EXPECT_FALSE(tape.awaiting()) << "running after starting: still connected";
    EXPECT_TRUE(tape.FollowEngine(0));
    EXPECT_EQ(tape.state(), kTapeDraining);
    EXPECT_EQ(tape.items().size(), 1u) << "waiting items go, the shown one drains";
    tape.Clear();
    tape.FollowEngine(0);
    EXPECT_EQ(tape.state(), kTapeDisconnected);
    tape.FollowEngine(1);
    EXPECT_TRUE(tape.awaiting()) << "awaiting again after a loss";
}

TEST(TickerTapeTest, TheRingIsReadUpToEntry499ThenFrom0)
{
    ClearRTRecentTrades();
    for (uint16_t i = 0; i < 498; ++i)
        AddRTRecentTrade(Trade(i, 1));
    std::vector<RecentTrade> read;
    const uint16_t from = ReadRTRecentTrades(0, read);
    EXPECT_EQ(from, 498);
    for (uint16_t i = 0; i < 5; ++i)
        AddRTRecentTrade(Trade(uint16_t(1000 + i), 1));
    read.clear();
    EXPECT_EQ(ReadRTRecentTrades(from, read), 3);
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(read.front().share, 1000) << "entry 498";
    EXPECT_EQ(read[2].share, 1002) << "entry 0 after 499";
    EXPECT_EQ(read.back().share, 1004);
    ClearRTRecentTrades();
}

} // namespace
} // namespace qv
