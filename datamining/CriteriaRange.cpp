// The criterion range strip's mapping between values and pixels, and its drag limits.
#include "datamining/CriteriaRange.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qv {
namespace {

// Pixels per unit over a span; 0 when the span has no width or is not a number.
double ScaleOver(double pixels, double span)
{
    // The test also rejects NaN and infinite spans.
    if (!(span > 0) || !std::isfinite(span))
        return 0;
    const double scale = pixels / span;
    // A tiny span can still overflow the scale to infinity, which gives 0 as well.
    return std::isfinite(scale) ? scale : 0;
}

int HandleOffset(RangeHandle handle) { return handle == RangeHandle::Lower ? kLowerHandleOffset : kUpperHandleOffset; }

} // namespace

CriteriaRangeGeometry MeasureCriteriaRange(const DMCriterion& c, int clientWidth)
{
    CriteriaRangeGeometry g;
    g.clientWidth = std::max(clientWidth, 0);
    // The width is halved after the integer subtraction: a width of 214 gives 100, and 215 gives
    // 100.5.
    g.half = std::max(clientWidth - kRangeStripMargin, 0) / 2.0;
    g.dataMin = c.dataMin;
    g.dataMax = c.dataMax;
    g.average = c.average;
    g.leftScale = ScaleOver(g.half, g.average - g.dataMin);
    g.rightScale = ScaleOver(g.half, g.dataMax - g.average);
    g.lowerX = RangeValueToPixel(g, ShownLowerBound(c), RangeHandle::Lower);
    g.upperX = RangeValueToPixel(g, ShownUpperBound(c), RangeHandle::Upper);
    return g;
}

int RangeValueToPixel(const CriteriaRangeGeometry& g, double value, RangeHandle handle)
{
    double x = g.half;
    // For example, with data 0-150, average 50 and half 100: the left scale is 2 and the right
    // scale 1. A lower value of 25 maps to 50 + 3 = 53, and an upper value of 100 maps to 150 + 10
    // = 160. A side with scale 0 puts its values at half.
    if (value < g.average && g.leftScale > 0)
        x = (value - g.dataMin) * g.leftScale;
    else if (value >= g.average && g.rightScale > 0)
        x = g.half + (value - g.average) * g.rightScale;
    x += HandleOffset(handle);
    // Only an infinite value can reach here: -infinity goes to 0 and +infinity to the full width.
    if (!std::isfinite(x))
        x = value < g.average ? 0 : g.clientWidth;
    return int(std::round(std::clamp(x, 0.0, double(g.clientWidth))));
}

double RangePixelToValue(const CriteriaRangeGeometry& g, int x, RangeHandle handle)
{
    const double at = x - HandleOffset(handle);
    // This inverts RangeValueToPixel: lower at x 53 gives 50 / 2 + 0 = 25. A side with scale 0
    // gives the average.
    if (at < g.half)
        return g.leftScale > 0 ? at / g.leftScale + g.dataMin : g.average;
    return g.rightScale > 0 ? (at - g.half) / g.rightScale + g.average : g.average;
}

void NormaliseSelectedRange(DMCriterion& c)
{
    // Equal bounds are kept. A NaN bound fails this test and so opens to the data range.
    if (c.upper >= c.lower)
        return;
    c.lower = c.dataMin;
    c.upper = c.dataMax;
}

namespace {

float WithinDataRange(const DMCriterion& c, float bound)
{
    // An empty or NaN data range leaves the bound as stored.
    if (!(c.dataMin <= c.dataMax))
        return bound;
    return std::min(std::max(bound, c.dataMin), c.dataMax);
}

} // namespace

float ShownLowerBound(const DMCriterion& c) { return WithinDataRange(c, c.lower); }
float ShownUpperBound(const DMCriterion& c) { return WithinDataRange(c, c.upper); }
// An open bound reads as its clamped value; any other bound is shown as stored.
float FieldLowerBound(const DMCriterion& c) { return c.lower <= kNoLowerLimit ? ShownLowerBound(c) : c.lower; }
float FieldUpperBound(const DMCriterion& c) { return c.upper >= kNoUpperLimit ? ShownUpperBound(c) : c.upper; }

void OpenCriterionRange(DMCriterion& c)
{
    c.lower = kNoLowerLimit;
    c.upper = kNoUpperLimit;
}

RangeHandle PickRangeHandle(const CriteriaRangeGeometry& g, int x)
{
    // A tie goes to the upper handle.
    return std::abs(x - g.lowerX) < std::abs(x - g.upperX) ? RangeHandle::Lower : RangeHandle::Upper;
}

void MoveRangeHandle(CriteriaRangeGeometry& g, DMCriterion& c, RangeHandle handle, int mouseX)
{
    // A drag writes the range the strip shows: a bound outside the data takes the end it is drawn at,
    // so that the filter (and its export) holds what the row's fields read.
    c.lower = ShownLowerBound(c);
    c.upper = ShownUpperBound(c);
    if (handle == RangeHandle::Lower) {
        // With upperX at 160 the lower handle stops at 153, and never goes below 3. Since the max
        // is applied last, 3 wins when both limits conflict.
        g.lowerX = std::max(std::min(mouseX, g.upperX - kHandleSeparation), kLowerHandleOffset);
        c.lower = float(RangePixelToValue(g, g.lowerX, RangeHandle::Lower));
        return;
    }
    // With a width of 214 the upper handle stops at 210, and the min applied last wins any
    // conflict.
    g.upperX = std::min(std::max(mouseX, g.lowerX + kHandleSeparation), g.clientWidth - 4);
    c.upper = float(RangePixelToValue(g, g.upperX, RangeHandle::Upper));
}

const char* RangeStripText(const DMCriterion& c, bool enabled)
{
    // The checks run in order, so missing data outranks disabled, which outranks locked. nullptr
    // means the track is drawn.
    if (c.noData)
        return "No matching data";
    if (!enabled)
        return "Criteria disabled";
    if (c.locked)
        return "Criteria locked";
    return nullptr;
}

} // namespace qv
