// Value-axis ticks, labels and grid lines.
#include "chartmodel/AxisTicks.h"

#include "core/FormatNumber.h"

#include "chartmodel/ChartNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qv {
namespace {

// Caps the tick and label counts handed to NiceAxisStep, however tall the pane.
constexpr int32_t kMaxTicks = 63;
constexpr double kTopLimit = 1e12;
constexpr double kNudge = 0.0001;

// The largest multiple of step not above x (x itself for a zero step).
double FloorMultiple(double x, double step)
{
    return step == 0 ? x : std::floor(x / step) * step;
}

// (value x 10000 + 1) / step1, truncated, then divided by 10000 in whole numbers.
int32_t StepRatio(double value, double step1)
{
    // The added 1 (a ten-thousandth of a unit before the division) keeps a ratio that should be
    // whole from truncating one short: value 0.5, step1 0.1 gives 5001 / 0.1 = 50010, and 50010 /
    // 10000 = 5.
    auto scaled = int64_t((value * 10000 + 1) / step1);
    return int32_t(scaled / 10000);
}

// The smallest multiple of step above value + 0.0001; truncation towards zero below 0.
double NextMultipleAbove(double value, double step)
{
    // A value already on a multiple still moves up a whole step: value 0.5, step 0.5 gives q =
    // 1.0002, floor 1, plus 1, so 1.0.
    double q = (value + kNudge) / step;
    return (value >= 0 ? std::floor(q) + 1 : std::trunc(q) + 1) * step;
}

} // namespace

std::string FormatAxisLabel(const std::string& format, double value, const std::string& suffix,
                            const std::string& prefix)
{
    char text[64];
    // A double cannot be passed for "%d", so the whole part is cast to int first.
    if (format == "%d")
        std::snprintf(text, sizeof text, "%d", int(value));
    else
        std::snprintf(text, sizeof text, format.c_str(), value);
    // Thousands are grouped as the lists group them.
    const std::string printed = text;
    const size_t digits = printed.find_first_of("0123456789");
    if (digits == std::string::npos)
        return prefix + printed + suffix;
    // Only the first run of digits is grouped, with the prefix placed before it: "-1234.50" splits
    // as "-", "1234" and ".50", so any sign stays in front of the prefix.
    const size_t end = printed.find_first_not_of("0123456789", digits);
    const size_t stop = end == std::string::npos ? printed.size() : end;
    return printed.substr(0, digits) + prefix + GroupThousands(printed.substr(digits, stop - digits)) + printed.substr(stop) +
           suffix;
}

int32_t ComputeAxisTicks(const AxisTickInput& in, std::string& format, TickLevel levels[3],
                         const TextWidthFn& textWidth)
{
    for (int i = 0; i < 3; ++i)
        levels[i] = {};
    int32_t h = in.height;
    double low = in.low;
    double high = in.high;
    // The negated comparison also turns away a NaN bound.
    if (h < in.tickSpacing || !(low < high) || high > kTopLimit)
        return textWidth("9.9");

    TickLevel& t1 = levels[0];
    // The spacing is held to at least 1 so that a zero or negative spacing cannot divide by zero.
    int32_t c1 = std::min(h / std::max(in.tickSpacing, 1), kMaxTicks);
    double step1 = NiceAxisStep(low, high, c1, in.maxDecimals);
    t1.count = int32_t((high - low) / (step1 > 0 ? step1 : 1));
    t1.step = float(step1);
    t1.ratio = 1;
    double first1 = FloorMultiple(high, step1);
    t1.first = float(first1);
    // Level 1 is filled even for a step that is not positive, but levels 2 and 3 then stay zeroed.
    if (!(step1 > 0))
        return textWidth("9.9");

    TickLevel& t2 = levels[1];
    int32_t c2 = std::min(h / std::max(in.labelSpacing, 1), kMaxTicks);
    double s = NiceAxisStep(low, high, c2, in.maxDecimals);
    t2.step = float(s);
    // Taking the larger of the two steps keeps the label ratio at 1 or more.
    t2.ratio = StepRatio(std::max(s, step1), step1);
    // The step returned here, not the nice step, is the label step from now on.
    double step2 = BuildNumberFormat(format, float(t2.ratio * step1), in.maxDecimals, false, false, 0);
    t2.step = float(step2);
    // The nudge keeps a top tick that is already a multiple of step2 from flooring one whole step
    // lower after rounding.
    double x = first1 + kNudge;
    double first2 = FloorMultiple(x, step2);
    t2.first = float(first2);
    t2.offset = int32_t((x - first2) / step1);

    TickLevel& t3 = levels[2];
    // Each density below 3 moves the grid step up one more label multiple: with step1 0.1 and
    // step2 0.5, density 2 gives 0.5 (ratio 5), and density 1 gives 1.0 (ratio 10).
    double v = in.gridDensity > 0 ? step1 : 0;
    if (in.gridDensity < 3 && step2 > 0)
        v = NextMultipleAbove(v, step2);
    if (in.gridDensity < 2 && step2 > 0)
        v = NextMultipleAbove(v, step2);
    t3.ratio = StepRatio(v, step1);
    double step3 = t3.ratio * step1;
    t3.step = float(step3);
    double first3 = FloorMultiple(x, step3);
    t3.first = float(first3);
    t3.offset = int32_t((x - first3) / step1);

    // Only the labels at the two ends of the range are measured for the width.
    int32_t lowWidth = textWidth(FormatAxisLabel(format, low + in.offset, in.suffix, in.prefix));
    int32_t highWidth = textWidth(FormatAxisLabel(format, high + in.offset, in.suffix, in.prefix));
    return std::max(lowWidth, highWidth);
}

} // namespace qv
