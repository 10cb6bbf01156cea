// The invented intraday days: their trades stay within the day's high and low and reach both, from
// the opening auction at the open to the closing auction at the close.
#include "devtools/lib/IntradayDayGenerator.h"

#include "core/PackedDate.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qv {
namespace {

TEST(IntradayDayGenerator, TradesSpanExactlyTheDaysRange)
{
    struct Case {
        uint16_t share;
        dev::IntradayDayPrices prices;
    };
    // Pence shares on each price step, a narrow day and a wide one; the spreads reach past the
    // extremes, the trades must not.
    const Case cases[] = {
        {16817, {960, 962, 964, 956, 959}},
        {16820, {2610, 2612, 2630, 2605, 2620}},
        {16901, {1110, 1109, 1112, 1107, 1108.5f}},
        {16950, {3080, 3084, 3086, 3079, 3085}},
        {17002, {75, 75.5f, 76.25f, 74.75f, 75.75f}},
        {17100, {4.2f, 4.21f, 4.3f, 4.1f, 4.25f}},
        {17200, {500, 500, 500.25f, 499.75f, 500}},
    };
    for (const Case& c : cases) {
        for (PackedDate day : {PackDate(10, 12, 2026), PackDate(11, 12, 2026)}) {
            std::vector<float> trades;
            for (const dev::IntradayEvent& e : dev::GenerateIntradayDay(c.share, day, c.prices))
                if (e.trade)
                    trades.push_back(e.price);
            ASSERT_GE(trades.size(), 4u);
            EXPECT_FLOAT_EQ(trades.front(), c.prices.open) << c.share;
            EXPECT_FLOAT_EQ(trades.back(), c.prices.close) << c.share;
            EXPECT_FLOAT_EQ(*std::ranges::max_element(trades), c.prices.high) << c.share << " on " << day;
            EXPECT_FLOAT_EQ(*std::ranges::min_element(trades), c.prices.low) << c.share << " on " << day;
        }
    }
}

// A day with a volume trades exactly that many shares, every trade at least one; the prices are
// those of the same day without a volume.
TEST(IntradayDayGenerator, TradesAddUpToTheDaysVolume)
{
    const dev::IntradayDayPrices plain{960, 962, 964, 956, 959};
    const PackedDate day = PackDate(11, 12, 2026);
    const std::vector<dev::IntradayEvent> invented = dev::GenerateIntradayDay(16817, day, plain);
    for (double volume : {9370.0, 250.0, 12345678.0}) {
        dev::IntradayDayPrices prices = plain;
        prices.volume = volume;
        const std::vector<dev::IntradayEvent> events = dev::GenerateIntradayDay(16817, day, prices);
        ASSERT_EQ(events.size(), invented.size());
        uint64_t total = 0;
        for (size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].trade, invented[i].trade);
            EXPECT_FLOAT_EQ(events[i].price, invented[i].price);
            if (events[i].trade) {
                EXPECT_GE(events[i].volume, 1u) << volume;
                total += events[i].volume;
            }
        }
        EXPECT_EQ(total, uint64_t(volume));
    }
}

} // namespace
} // namespace qv
