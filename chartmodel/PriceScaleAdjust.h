// The price scale's adjustments from the keyboard: its margin stepped in fives of a percent and the
// scale shifted up or down by a twentieth of its span, held per chart view until the share changes.
#pragma once

#include "chartmodel/ChartRoutines.h"

#include <cstdint>

namespace qv {

struct ValueRange;

constexpr int32_t kPriceMarginLeast = -10, kPriceMarginMost = 40;

class PriceScaleAdjust {
public:
    PriceScaleAdjust() { InitScaleSettings(settings_, true); }

    // The margin down (-1) or up (+1) to the next multiple of 5 percent, kept within -10 and 40;
    // false when it stays.
    bool StepMargin(int direction);
    // The scale down (-1) or up (+1) by 5 percent of its span (at least 0.001); an automatic scale is
    // first fixed at `present`, the range the pane's data gave before its margin.
    void Shift(int direction, float presentLow, float presentHigh);
    // A new share: a fixed scale of the last one's prices means nothing for it; the margin stays.
    void ForgetFixedRange();
    // Pads the price range by the adjusted settings; an unadjusted scale is left as it is.
    void Apply(ValueRange& range) const;

    bool adjusted() const { return (settings_.flags & 1) != 0; }
    const ScaleSettings& settings() const { return settings_; }

private:
    ScaleSettings settings_;
};

} // namespace qv
