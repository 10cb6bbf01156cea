// The price scale's keyboard adjustments: margin steps and shifts.
#include "chartmodel/PriceScaleAdjust.h"

#include "chartmodel/GraphModel.h"
#include "charts/PadValueRange.h"

#include <algorithm>

namespace qv {
namespace {

constexpr uint16_t kSettingsInForce = 1, kFixedRange = 2;
constexpr int32_t kMarginStep = 5;
constexpr double kShiftFraction = 0.05, kLeastShift = 0.001;

} // namespace

bool PriceScaleAdjust::StepMargin(int direction)
{
    const int32_t now = int32_t(settings_.marginPercent);
    // The next multiple of 5 in the direction asked, whatever the margin stands at now.
    int32_t next = direction > 0 ? (now >= 0 ? now / kMarginStep + 1 : -((-now - 1) / kMarginStep)) * kMarginStep
                                 : (now > 0 ? (now - 1) / kMarginStep : -(-now / kMarginStep + 1)) * kMarginStep;
    next = std::clamp(next, kPriceMarginLeast, kPriceMarginMost);
    settings_.flags |= kSettingsInForce;
    if (next == now)
        return false;
    settings_.marginPercent = uint32_t(next);
    return true;
}

void PriceScaleAdjust::Shift(int direction, float presentLow, float presentHigh)
{
    if (!(settings_.flags & kFixedRange)) {
        settings_.fixedMinimum = presentLow;
        settings_.fixedMaximum = presentHigh;
        settings_.flags |= kFixedRange | kSettingsInForce;
    }
    const double span = double(settings_.fixedMaximum) - settings_.fixedMinimum;
    const double by = std::max(span * kShiftFraction, kLeastShift) * (direction > 0 ? 1 : -1);
    settings_.fixedMinimum = float(settings_.fixedMinimum + by);
    settings_.fixedMaximum = float(settings_.fixedMaximum + by);
}

void PriceScaleAdjust::ForgetFixedRange() { settings_.flags &= uint16_t(~kFixedRange); }

void PriceScaleAdjust::Apply(ValueRange& range) const
{
    if (!adjusted() || (range.flags & kRangeFixed))
        return;
    // The shifted scale stands in for the prices' range; the range is not marked fixed, so that the
    // next build widens it from the prices again.
    if (settings_.flags & kFixedRange) {
        range.minimum = settings_.fixedMinimum;
        range.maximum = settings_.fixedMaximum;
    }
    ScaleSettings margin = settings_;
    margin.flags = kSettingsInForce;
    PadValueRange(range, &margin, kPadMarginOnly);
}

} // namespace qv
