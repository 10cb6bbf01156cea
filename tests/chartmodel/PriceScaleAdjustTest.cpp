// The price scale's keyboard adjustments: margin steps to the next 5% within -10 and 40, shifts by a
// twentieth of the span from the range the prices gave, and the padded range they make.
#include "chartmodel/PriceScaleAdjust.h"

#include "chartmodel/GraphModel.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

ValueRange RangeOf(float low, float high)
{
    ValueRange r{};
    r.minimum = low;
    r.maximum = high;
    return r;
}

TEST(PriceScaleAdjust, TheMarginStepsByFivesWithinItsLimits)
{
    PriceScaleAdjust adjust;
    EXPECT_FALSE(adjust.adjusted());
    EXPECT_EQ(int32_t(adjust.settings().marginPercent), 5);
    const struct {
        int direction;
        int32_t to;
        bool moved;
    } steps[] = {{-1, 0, true}, {-1, -5, true}, {-1, -10, true}, {-1, -10, false}, {1, -5, true}, {1, 0, true},
                 {1, 5, true}, {1, 10, true}, {1, 15, true}, {1, 20, true}, {1, 25, true}, {1, 30, true},
                 {1, 35, true}, {1, 40, true}, {1, 40, false}, {-1, 35, true}};
    for (const auto& step : steps) {
        EXPECT_EQ(adjust.StepMargin(step.direction), step.moved) << step.to;
        EXPECT_EQ(int32_t(adjust.settings().marginPercent), step.to);
        EXPECT_TRUE(adjust.adjusted());
    }
}

TEST(PriceScaleAdjust, AnUnadjustedScaleLeavesTheRangeAndAMarginPadsIt)
{
    PriceScaleAdjust adjust;
    ValueRange r = RangeOf(100, 200);
    adjust.Apply(r);
    EXPECT_FLOAT_EQ(r.minimum, 100);
    EXPECT_FLOAT_EQ(r.maximum, 200);
    adjust.StepMargin(1);  // 10%
    adjust.Apply(r);
    EXPECT_FLOAT_EQ(r.minimum, 90);
    EXPECT_FLOAT_EQ(r.maximum, 210);
    for (int i = 0; i < 4; ++i)
        adjust.StepMargin(-1);  // -10%: the scale cuts into the prices
    r = RangeOf(100, 200);
    adjust.Apply(r);
    EXPECT_FLOAT_EQ(r.minimum, 110);
    EXPECT_FLOAT_EQ(r.maximum, 190);
}

TEST(PriceScaleAdjust, AShiftFixesTheScaleAtThePricesRangeThenMovesItByATwentieth)
{
    PriceScaleAdjust adjust;
    adjust.Shift(1, 100, 200);
    ValueRange r = RangeOf(150, 160);  // the next build's prices do not move a fixed scale
    adjust.Apply(r);
    EXPECT_FLOAT_EQ(r.minimum, 105 - 5);   // 105..205 with the 5% margin
    EXPECT_FLOAT_EQ(r.maximum, 205 + 5);
    EXPECT_EQ(r.flags & kRangeFixed, 0) << "the next build widens from the prices again";
    adjust.Shift(-1, 0, 0);
    adjust.Shift(-1, 0, 0);
    r = RangeOf(150, 160);
    adjust.Apply(r);
    EXPECT_FLOAT_EQ(r.minimum, 95 - 5);
    EXPECT_FLOAT_EQ(r.maximum, 195 + 5);
    // A flat scale still moves by the least step; another share's prices drop the fixed scale.
    PriceScaleAdjust flat;
    flat.Shift(1, 50, 50);
    EXPECT_FLOAT_EQ(flat.settings().fixedMinimum, 50.001f);
    adjust.ForgetFixedRange();
    r = RangeOf(150, 160);
    adjust.Apply(r);
    EXPECT_FLOAT_EQ(r.minimum, 149.5f);
    EXPECT_FLOAT_EQ(r.maximum, 160.5f);
}

} // namespace
} // namespace qv
