// The indicator line drawer.
#include "charts/IndicatorLineDrawer.h"

#include "chartmodel/ChartCanvas.h"
#include "chartmodel/DataArray.h"
#include "chartmodel/GraphModel.h"
#include "chartmodel/ValueMapping.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace qv {
namespace {

// NaN is the only "no value" test here; values at or above the end mark are cut off earlier by
// CountValues, not by this check.
bool IsValue(double v) { return !std::isnan(v); }

// Counts up to the first value at or above the end mark, or the whole span when there is none. A
// NaN fails the >= test, so it counts as a value and does not end the array.
size_t CountValues(std::span<const double> values)
{
    size_t n = 0;
    while (n < values.size() && !(values[n] >= kIndicatorEndMark))
        ++n;
    return n;
}

// The value is narrowed to float before the mapping.
int32_t Row(const ValueRange& range, double v) { return MapValueToRow(&range, float(v), false); }

// The zero line's row, from the exact row rounded half away from zero.
int32_t ZeroRow(const ValueRange& range)
{
    // A logarithmic scale or an empty or inverted range falls back to the ordinary mapping.
    if ((range.flags & kRangeLogarithmic) || !(range.minimum < range.maximum))
        return Row(range, 0.0);
    // Linear row of zero. For example, with minimum -10, maximum 30, yTop 0 and yBottom 100 it
    // gives 100 - 10*100/40 = 75.
    const double exact = range.yBottom - (0.0 - range.minimum) * double(range.yBottom - range.yTop) /
                                             (double(range.maximum) - range.minimum);
    return int32_t(std::round(exact));
}

void DrawLevels(ChartCanvas& canvas, const IndicatorDrawView& view, const ValueRange& range,
                std::span<const double> levels)
{
    canvas.SelectPen(view.levelColour);
    for (double level : levels) {
        // Only levels strictly inside the range are drawn, so a level on either edge is skipped,
        // and so is a NaN level because both comparisons fail.
        if (!(level > range.minimum && level < range.maximum))
            continue;
        const int32_t y = Row(range, level);
        canvas.Line(view.left, y, view.right, y);
    }
}

} // namespace

// The bar runs from x - half to x + 1 + half. A spacing of 6 gives half 1, so a bar at x = 20
// spans 19 to 22.
int32_t HistogramHalfWidth(double barSpacing) { return barSpacing < 4 ? 0 : barSpacing < 8 ? 1 : 2; }

void AttachLineValues(PlotElement* element, std::span<const double> values, int32_t leadIn)
{
    if (!element)
        return;
    // Any array the element already holds is freed before the new one is made. When InitDataArray
    // returns no buffer, nothing is copied.
    FreeDataArray(element->second);
    void* data = InitDataArray(element->second, kArrayDoubles, int32_t(values.size()), uint32_t(leadIn), 0);
    if (data)
        std::memcpy(data, values.data(), values.size() * sizeof(double));
}

double AttachedValueAt(const PlotElement& element, int32_t day, int32_t daysBeforeShown)
{
    const DataArray& a = element.second;
    // Only a double array with data can be read back. AttachLineValues stored the lead-in in
    // paramA, so the same day mapping as the drawing applies.
    if (a.type != kArrayDoubles || !a.data)
        return std::numeric_limits<double>::quiet_NaN();
    return LineValueAt(std::span<const double>(static_cast<const double*>(a.data), size_t(std::max(a.count, 0))),
                       int32_t(a.paramA), day, daysBeforeShown);
}

double LineValueAt(std::span<const double> values, int32_t leadIn, int32_t day, int32_t daysBeforeShown)
{
    // The first value sits on the first shown day, or later by what the lead-in leaves.
    const int32_t first = daysBeforeShown + std::max(leadIn - daysBeforeShown, 0);
    // first is max(leadIn, daysBeforeShown). With leadIn 30 and daysBeforeShown 10, day 35 reads
    // values[5]. With leadIn 5, value 0 sits on day 10.
    const int64_t i = int64_t(day) - first;
    // A day before the first value, past the span, or on the end mark reads as NaN.
    if (i < 0 || i >= int64_t(values.size()) || values[size_t(i)] >= kIndicatorEndMark)
        return std::numeric_limits<double>::quiet_NaN();
    return values[size_t(i)];
}

int DrawIndicatorLine(ChartCanvas& canvas, const IndicatorDrawView& view, const IndicatorLineArgs& line)
{
    const PlotElement* element = line.element;
    if (view.shownDays <= 0 || !element || !element->series || !element->series->range)
        return 0;
    const ValueRange& range = *element->series->range;
    const size_t count = CountValues(line.values);
    if (count == 0 || !(range.minimum < range.maximum))
        return 0;
    // Days before the first shown one use up the lead-in; what is left moves the line right.
    const int32_t offset = std::max(line.leadIn - view.daysBeforeShown, 0);

    if (line.attach) {
        // Only the counted values are attached, so the element never holds the end mark. The
        // levels are drawn here, before the line, so the line is painted over them.
        AttachLineValues(line.element, line.values.first(count), line.leadIn);
        const GraphSeries& series = *element->series;
        if (view.captions && series.pane)
            canvas.PaneCaption(*series.pane, view.buildCaption ? view.buildCaption(series) : series.title,
                               view.captionColour);
        DrawLevels(canvas, view, range, line.levels);
    }
    canvas.SelectPen(line.pen);

    // x of value i, shifted right by what is left of the lead-in. Past the end of xs it is 0, and
    // a 0 x stops the loop.
    auto xOf = [&](size_t i) -> int32_t {
        const size_t at = size_t(offset) + i;
        return at < view.xs.size() ? view.xs[at] : 0;
    };
    const bool polyline = (line.flags & kDrawPolyline) != 0;
    const bool bars = !line.histogram.empty();
    const int32_t half = HistogramHalfWidth(view.barSpacing);
    const int32_t zero = bars ? ZeroRow(range) : 0;
    const BarColours colours = line.barColours.value_or(BarColours{view.upColour, view.downColour});
    const GraphPane* pane = element->series->pane;
    // A bar is filled only when its left edge is at or right of the last filled bar's right edge.
    // With half 2, a bar at x = 10 fills 8 to 13, and a bar at x = 12 (left 10) is skipped.
    int32_t lastFilledRight = std::numeric_limits<int32_t>::min();
    bool penDown = false;
    int32_t px = 0, py = 0;
    for (size_t i = 0; i < count; ++i) {
        const int32_t x = xOf(i);
        if (x == 0)
            break;
        if (bars && i < line.histogram.size() && IsValue(line.histogram[i])) {
            int32_t left = x - half, right = x + 1 + half;
            // The right edge is held between one pixel left of the pane and two pixels right of
            // it.
            if (pane)
                right = std::clamp(right, pane->left - 1, pane->right + 2);
            if (left >= lastFilledRight) {
                const double b = line.histogram[i];
                const int32_t y = Row(range, b);
                // Positive bars fill from their row down to the zero row; zero and negative bars
                // fill from the zero row to one row below theirs. Both colours are cut to their
                // low 24 bits.
                if (b > 0)
                    canvas.FillRect(left, y, right, zero, colours.up & 0xFFFFFF);
                else
                    canvas.FillRect(left, zero, right, y + 1, colours.down & 0xFFFFFF);
                lastFilledRight = right;
            }
            canvas.SelectPen(line.pen);
        }
        // With the polyline flag clear, only the histogram is drawn.
        if (!polyline)
            continue;
        // A NaN lifts the pen, so the next value starts a new segment instead of joining across
        // the gap.
        if (!IsValue(line.values[i])) {
            penDown = false;
            continue;
        }
        const int32_t y = Row(range, line.values[i]);
        if (penDown)
            canvas.Line(px, py, x, y);
        px = x;
        py = y;
        penDown = true;
    }
    // 1 whenever the preconditions held, even if every x was 0 or every value NaN.
    return 1;
}

} // namespace qv
