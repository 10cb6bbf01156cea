// Splits and consolidations told from changes of price step in a decoded history.
#include "core/CapitalChanges.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

struct Day {
    float close, unit;
    uint8_t marks = 0;
};

// Each day gets open, high, low and close all set to its close, a volume of 1000, and a date one
// after the day before, starting at 100.
std::vector<DayRecord> History(const std::vector<Day>& days)
{
    std::vector<DayRecord> out;
    uint16_t date = 100;
    for (const Day& d : days) {
        DayRecord r{};
        r.open = r.high = r.low = r.close = d.close;
        r.volume = 1000;
        r.unit = d.unit;
        r.modeMarks = d.marks;
        r.date = date++;
        out.push_back(r);
    }
    return out;
}

// Each case lists one factor per day, and each factor multiplies that day's prices. The last day
// always keeps 1. A change of unit counts only when the price moves by about the same ratio: 40
// falling to 32 with the unit halving is not a split, while 200 falling to 101 is.
TEST(CapitalChanges, OnlyAPriceThatMovesWithItsUnitIsAChange)
{
    struct Case {
        const char* what;
        std::vector<Day> days;
        std::vector<double> factors;
    };
    // Days before several changes take the product of the later factors: in "two splits" the first
    // day gets 0.5 times 0.5, which is 0.25.
    const Case cases[] = {
        {"quarter pence throughout", {{15.5f, 0.25f}, {15.75f, 0.25f}, {15.25f, 0.25f}}, {1, 1, 1}},
        {"a penny step becomes a half penny", {{30, 1}, {31, 1}, {30.5f, 0.5f}, {31, 0.5f}}, {1, 1, 1, 1}},
        {"a step change on a day the price falls a fifth", {{40, 1}, {32, 0.5f}}, {1, 1}},
        {"quarter pence become pence as the price passes 40p", {{39.75f, 0.25f}, {41, 1}}, {1, 1}},
        {"2-for-1 split", {{200, 1}, {202, 1}, {101, 0.5f}, {100, 0.5f}}, {0.5, 0.5, 1, 1}},
        {"10-to-1 consolidation", {{5, 1}, {5.25f, 1}, {52, 10}, {53, 10}}, {10, 10, 1, 1}},
        {"a split, then a step change", {{200, 1}, {101, 0.5f}, {100.25f, 0.25f}}, {0.5, 1, 1}},
        {"two splits", {{400, 1}, {201, 0.5f}, {100, 0.25f}}, {0.25, 0.5, 1}},
        // A day without data carries the close before the change, so it takes that day's factor.
        {"a split across a day without data", {{200, 1}, {200, 1, kDayMarkA}, {99, 0.5f}}, {0.5, 0.5, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<DayRecord> days = History(c.days);
        // The call takes a pointer and a count and returns one factor for each day.
        const std::vector<double> factors = CapitalChangeFactors(days.data(), int32_t(days.size()));
        ASSERT_EQ(factors.size(), c.factors.size());
        for (size_t i = 0; i < factors.size(); ++i)
            EXPECT_DOUBLE_EQ(factors[i], c.factors[i]) << i;
    }
}

TEST(CapitalChanges, AdjustingMovesPricesAndVolumesBeforeTheChangeOnly)
{
    // A 10-to-1 consolidation on the third day. The earlier prices are multiplied by 10 (5 becomes
    // 50, a high of 5.25 becomes 52.5) and their volumes divided by 10 (1000 becomes 100), while
    // the third day keeps its own values.
    std::vector<DayRecord> days = History({{5, 1}, {5.25f, 1}, {52, 10}});
    days.push_back(DayRecord{});  // an array's end mark is not a day
    ASSERT_TRUE(AdjustForCapitalChanges(days));
    EXPECT_FLOAT_EQ(days[0].close, 50);
    EXPECT_FLOAT_EQ(days[1].high, 52.5f);
    EXPECT_FLOAT_EQ(days[1].volume, 100);
    EXPECT_FLOAT_EQ(days[2].close, 52);
    EXPECT_FLOAT_EQ(days[2].volume, 1000);
    EXPECT_FLOAT_EQ(days[0].unit, 1) << "the stored unit stays";

    // A history with no capital change returns false and leaves every record as it was.
    std::vector<DayRecord> quarter = History({{15.5f, 0.25f}, {15.75f, 0.25f}});
    const std::vector<DayRecord> before = quarter;
    EXPECT_FALSE(AdjustForCapitalChanges(quarter));
    EXPECT_FLOAT_EQ(quarter[1].close, before[1].close);
    EXPECT_FLOAT_EQ(quarter[1].volume, before[1].volume);
}

} // namespace
} // namespace qv
