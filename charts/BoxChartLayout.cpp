// The box chart's placement on the price pane, its zoom, hit test and the chart of a style.
#include "charts/BoxChartLayout.h"

#include "chartmodel/GraphModel.h"
#include "chartmodel/GraphSettingLayout.h"
#include "charts/BoxIndicatorPanes.h"
#include "core/DateText.h"
#include "core/StringPrintf.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace gs = graphsetting;
namespace {

// Bits of the setting's box chart flags word that BuildBoxChart tests (merging one-box turns,
// high-low prices, rounding Renko to the grid), and the lowest row height in pixels that
// BoxGridRows still draws lines for.
constexpr uint16_t kMergeOneBoxTurns = 1;
constexpr uint16_t kHighLowPrices = 8;
constexpr uint16_t kRoundToGrid = 0x20;
constexpr int32_t kLeastGridRowHeight = 3;

} // namespace

// With auto, a short chart gets a negative first column so it sits centred. For example, lastStep
// 9 gives 10 columns; with fit 30 the result is (10 - 30) / 2 = -10, leaving 10 empty columns on
// each side. With 50 columns and fit 30 the result is 20, so columns 20-49 show and the last
// touches the right edge.
int32_t FitBoxColumns(int32_t lastStep, int32_t fit, int32_t offset)
{
    if (offset != kBoxAuto)
        return offset;
    const int32_t columns = lastStep + 1;
    return columns < fit ? (columns - fit) / 2 : columns - fit;
}

// The window starts as `reach` boxes either side of the last point's box. It narrows from each
// earlier point still within the last `columns` columns, and stops at the first point outside it.
// For example, with rows 20, reach is 18 and last box 100 gives [82, 118]. A point at 90 narrows
// this to [82, 108], and the offset is 82 - (82 - 108 + 20) / 2 = 85, so rows 85-104 show.
int32_t FitBoxRows(std::span<const BoxChartPoint> points, int32_t columns, int32_t rows, int32_t offset,
                   bool belowZero)
{
    if (offset == kBoxAuto && !points.empty()) {
        const int32_t reach = std::max(rows - 2, 0);
        const int32_t last = points.back().box;
        int32_t lo = last - reach, hi = last + reach;
        const int64_t firstShown = int64_t(points.back().step) - columns + 1;
        for (auto it = points.rbegin(); it != points.rend() && int64_t(it->step) >= firstShown; ++it) {
            if (it->box < lo || it->box > hi)
                break;
            hi = std::min(hi, it->box + reach);
            lo = std::max(lo, it->box - reach);
        }
        offset = lo - (lo - hi + rows) / 2;
    } else if (offset == kBoxAuto) {
        offset = 0;
    }
    return belowZero ? offset : std::max(offset, 0);
}

// Needs at least one shown point; an empty span returns the column width. For example, boxes 10-29
// with no lead-in need 19 + 3 = 22 rows, which in a 440-pixel pane gives 20 pixels. With a column
// width of 12 the result is 12, or 20 with fillPane. With a width of 25 the 20-pixel rows are
// returned. In a 10-pixel pane they fall to 1.
int32_t FitBoxRowHeight(std::span<const BoxChartPoint> shown, const BoxChartPoint* leadIn, int32_t paneHeight,
                        int32_t columnWidth, bool fillPane)
{
    if (shown.empty())
        return columnWidth;
    auto byBox = [](const BoxChartPoint& a, const BoxChartPoint& b) { return a.box < b.box; };
    const auto [low, high] = std::minmax_element(shown.begin(), shown.end(), byBox);
    const int64_t span = int64_t(high->box) - low->box;
    // The first column's boxes run from the one beside the lead-in's: on that side the centred
    // window must leave that much room more.
    int64_t beyond = 0;
    if (leadIn)
        beyond = std::max<int64_t>({0, int64_t(low->box) - leadIn->box, int64_t(leadIn->box) - high->box});
    const int64_t rows = span + 2 * beyond + 3;
    const int64_t height = paneHeight / rows;
    if (height >= columnWidth)
        return fillPane ? int32_t(height) : columnWidth;
    // As low as the shown columns need, down to a pixel: a column cut off at the pane's edge would hide
    // its highest or lowest prices, which matters more than its marks running together.
    return int32_t(std::max<int64_t>(height, 1));
}

// The low 4 bits hold the step and the high 4 bits are kept unchanged. For example, 0x37 with
// delta 3 asks for step 10, which is held at 8, giving 0x38.
uint8_t ZoomBoxStep(uint8_t spacingByte, int delta)
{
    const int step = std::clamp((spacingByte & 15) + delta, 0, 8);
    return uint8_t((spacingByte & 0xF0) | step);
}

// Both sizes are held at 1 or more so the divisions never see zero. Adding half a column puts each
// column's edge halfway between centres. The negative branches round down rather than toward zero.
// For example, with w 10 and firstX 100, x 95 is firstColumn and x 94 is firstColumn - 1. A y
// below `bottom` gives a box below rowOffset.
BoxHit BoxHitTest(int32_t x, int32_t y, int32_t firstX, int32_t firstColumn, int32_t columnWidth, int32_t rowHeight,
                  int32_t bottom, int32_t rowOffset)
{
    const int32_t w = std::max(columnWidth, 1);
    const int32_t h = std::max(rowHeight, 1);
    BoxHit hit;
    const int32_t dx = x - firstX + w / 2;
    hit.column = firstColumn + (dx >= 0 ? dx / w : -((-dx + w - 1) / w));
    const int32_t dy = bottom - y;
    hit.box = rowOffset + (dy >= 0 ? dy / h : -((-dy + h - 1) / h));
    return hit;
}

// The points must be in step order: earlier steps are skipped and the loop ends at the first later
// one. A point's boxes run from past the previous point's box to its own. For example, after a
// point at box 5, a point at 9 holds boxes 6-9 but not 5. The very first point holds only its own
// box.
const BoxChartPoint* FindBoxChartPoint(std::span<const BoxChartPoint> points, int32_t column, int32_t box,
                                       bool byBox)
{
    const BoxChartPoint* last = nullptr;
    for (size_t i = 0; i < points.size(); ++i) {
        const BoxChartPoint& p = points[i];
        if (int64_t(p.step) < column)
            continue;
        if (int64_t(p.step) > column)
            break;
        last = &p;
        if (!byBox)
            continue;
        const int32_t from = i == 0 ? p.box : points[i - 1].box;
        const bool holds = p.box == box || (p.box > from ? box > from && box < p.box : box < from && box > p.box);
        if (holds)
            return &p;
    }
    return byBox ? nullptr : last;
}

// A linear search over points in date order; a date after every point's last date gives step 0.
int32_t StepIndexAtDate(std::span<const BoxChartPoint> points, int32_t date)
{
    auto it = std::find_if(points.begin(), points.end(),
                           [date](const BoxChartPoint& p) { return int64_t(p.lastDate) >= date; });
    return it == points.end() ? 0 : int32_t(it->step);
}

// The pixels per step are spread over at least one step. For example, left 0, right 300 and steps
// 10-20 give 30 pixels a step, so step 15 lands at x 150. Steps outside the span land outside the
// edges.
int32_t StepSpan::XOf(int32_t step) const
{
    const double perStep = double(right - left) / std::max(lastStep - firstStep, 1);
    return left + int32_t(std::lround((step - firstStep) * perStep));
}

StepSpan BoxChartTimeScale(std::span<const BoxChartPoint> points, int32_t firstDate, int32_t lastDate, int32_t left,
                           int32_t right)
{
    StepSpan span;
    span.left = left;
    span.right = right;
    span.firstStep = StepIndexAtDate(points, firstDate);
    // A last date past every point ends on the last step.
    span.lastStep = !points.empty() && int64_t(points.back().lastDate) < lastDate ? int32_t(points.back().step)
                                                                                   : StepIndexAtDate(points, lastDate);
    // A span of one date, or dates found in the wrong order, is widened to one step so the two
    // edges stay different steps.
    if (span.lastStep <= span.firstStep)
        span.lastStep = span.firstStep + 1;
    return span;
}

// Points must be in order, since the loop ends at the first point past the window. Consecutive
// points of one step add up. For example, steps 4, 4 and 5 with volumes 100, 50 and 70 give column
// totals 100, 150 and 70, so the result is 150.
float BoxVolumeHigh(std::span<const BoxChartPoint> points, const BoxViewWindow& window)
{
    // The volume pane draws a bar per step: the points of one column count together.
    float high = 0, column = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const BoxChartPoint& p = points[i];
        if (window.byStep ? int64_t(p.step) > window.lastStep : int64_t(p.firstDate) > window.lastDay)
            break;
        const bool counts = window.byStep ? int64_t(p.step) >= window.firstStep : int64_t(p.lastDate) > window.firstDay;
        if (!counts)
            continue;
        column = i > 0 && points[i - 1].step == p.step ? column + p.volume : p.volume;
        high = std::max(high, column);
    }
    return high;
}

// The row height falls back to the column width when none is set. Holding the positions means a
// pointer dragged far outside the pane moves the chart no further than just past its edges.
// Division truncates, so only whole columns or rows count. For example, with w 10, savedColumn 20
// and a drag from x 200 to 170, the column offset is 20 + 3 = 23.
BoxHit DragBoxes(BoxDrag& drag, int32_t x, int32_t y, const BoxDragArea& area)
{
    const int32_t w = std::max(area.columnWidth, 1);
    const int32_t h = area.rowHeight > 0 ? area.rowHeight : w;
    auto holdX = [&](int32_t v) { return std::clamp(v, area.left - 1, area.right + 2); };
    auto holdY = [&](int32_t v) { return std::clamp(v, area.top - 1, area.bottom + 2); };
    BoxHit offsets;
    offsets.column = drag.savedColumn + (holdX(drag.startX) - holdX(x)) / w;
    offsets.box = drag.savedRow + (holdY(y) - holdY(drag.startY)) / h;
    // Resetting the saved row and start point measures the rest of the drag from where the offset
    // hit 0, so a drag back does not first have to undo the overshoot.
    if (offsets.box <= 0 && !area.belowZero) {
        offsets.box = 0;
        drag.savedRow = 0;
        drag.startY = y;
    }
    return offsets;
}

int32_t BoxValueToY(int32_t box, int32_t lowRow, int32_t rowHeight, int32_t top, int32_t bottom)
{
    const double y = bottom - (double(box) - lowRow + 0.5) * rowHeight;
    return int32_t(std::clamp<double>(std::floor(y + 0.5), top, bottom));
}

std::vector<BoxAxisLabel> BoxPriceAxisLabels(const BoxGrid& grid, int32_t lowRow, int32_t rowHeight, int32_t top,
                                             int32_t bottom, int32_t textHeight)
{
    std::vector<BoxAxisLabel> labels;
    const BoxTable table = grid.Table();
    const int32_t w = std::max(rowHeight, 1);
    // A grid of one band or of percentages keeps the ticked axis.
    if (table.percentage || table.bandCount < 2 || !grid.Valid())
        return labels;
    // For example, a text height of 12 with 8-pixel rows gives k = 3, so every third box gets a
    // label.
    const int32_t k = std::max(1, 2 * textHeight / w);
    const int32_t topBox = lowRow + (bottom - top) / w;
    auto inside = [&](int32_t box) {
        const double y = bottom - (double(box) - lowRow + 0.5) * w;
        return y >= top + textHeight / 2.0 && y <= bottom - textHeight / 2.0;
    };
    auto add = [&](float value, int32_t box, bool bound) {
        if (inside(box))
            labels.push_back({value, BoxValueToY(box, lowRow, w, top, bottom), bound});
    };
    // Bands are taken from the highest down, and a band whose lower bound lies above the pane's
    // top box is skipped. For example, a band with low 50 and size 0.5 starting at box 100, the
    // next band at 130, topBox 120 and k 3 labels boxes 118, 115, …, 103 with values 59 down to
    // 51.5, then the bound 50 at box 100.
    for (int32_t band = table.bandCount - 1; band >= 0; --band) {
        const float low = table.bandLows[band], size = table.boxSizes[band];
        const int32_t first = grid.BoxOf(low);
        if (first > topBox)
            continue;
        const int32_t next = band + 1 < table.bandCount ? grid.BoxOf(table.bandLows[band + 1]) : topBox + 1;
        // The boxes between this bound and the next, top down, then the bound itself.
        const int32_t last = std::min(next - 1, topBox);
        for (int32_t j = (last - first) / k; j >= 1; --j)
            if (first + j * k < next)
                add(low + float(j * k) * size, first + j * k, false);
        add(low, first, true);
        // Once a band's bound lies below the pane's bottom row, every lower band lies below it
        // too.
        if (first < lowRow)
            break;
    }
    return labels;
}

std::vector<int32_t> BoxGridRows(int32_t rowHeight, int32_t top, int32_t bottom)
{
    std::vector<int32_t> rows;
    // Rows squeezed for a tall chart in a low pane: a line every pixel or two would paint the pane
    // over, so they get none.
    if (rowHeight < kLeastGridRowHeight)
        return rows;
    const int32_t w = rowHeight;
    // Neither the bottom nor the top edge gets a line. For example, bottom 100, top 0 and w 30
    // give lines at 70, 40 and 10.
    for (int32_t y = bottom - w; y > top; y -= w)
        rows.push_back(y);
    return rows;
}

std::vector<BoxDateLabel> BoxChartDateLabels(std::span<const std::pair<uint16_t, int32_t>> columns, int32_t gap)
{
    std::vector<BoxDateLabel> labels;
    auto add = [&](BoxDateLabel label) {
        if (labels.empty() || label.x - labels.back().x >= gap)
            labels.push_back(std::move(label));
        else if (label.year && !labels.back().year)
            labels.back() = std::move(label);
    };
    // The first column gets no label; its full date is the first of BoxChartEndDates. The bits
    // above bit 9 are compared as the year and bits 5-8 as the month. A year change therefore wins
    // over a month change in the same column.
    for (size_t i = 1; i < columns.size(); ++i) {
        const uint16_t before = columns[i - 1].first, date = columns[i].first;
        if ((date >> 9) != (before >> 9))
            add({columns[i].second, YearLabelText(date), true});
        else if (((date >> 5) & 15) != ((before >> 5) & 15))
            add({columns[i].second, MonthLabelText(date), false});
    }
    return labels;
}

std::array<std::string, 2> BoxChartEndDates(std::span<const BoxChartPoint> shown)
{
    if (shown.empty())
        return {};
    return {DateLabelText(uint16_t(shown.front().firstDate)), DateLabelText(uint16_t(shown.back().lastDate))};
}

// For example, column 3 at 10 and column 7 at 12 give "+0.50 p.col".
std::string FormatBoxSlopeText(int32_t column1, float price1, int32_t column2, float price2)
{
    if (column1 == column2)
        return "vertical";
    return StringPrintf("%+.2f p.col", (double(price2) - price1) / (double(column2) - column1));
}

namespace {

// The first point at or after `column`; null unless it lies in that very column. Points must be in
// step order.
const BoxChartPoint* FirstOfColumn(std::span<const BoxChartPoint> points, int32_t column)
{
    auto it = std::find_if(points.begin(), points.end(),
                           [column](const BoxChartPoint& p) { return int64_t(p.step) >= column; });
    return it == points.end() || int64_t(it->step) != column ? nullptr : &*it;
}

} // namespace

namespace {

// The last point of each column up to `column`: whether the column rose from the one before it and
// the box it started from (the first column's one point both starts and ends it).
struct ColumnSpan {
    // The column's first and last points; both stay null when the column holds none.
    const BoxChartPoint* first = nullptr;
    const BoxChartPoint* last = nullptr;
    bool rises = true;
    int32_t start = 0;
};
// `before` ends as the last point of the earlier columns. The first column counts as rising. A
// later column starts one box past the previous column's end, in its own direction. For example, a
// column after one ending at box 20 whose last box is 26 rises and starts at box 21.
ColumnSpan SpanOf(std::span<const BoxChartPoint> points, int32_t column)
{
    ColumnSpan span;
    const BoxChartPoint* before = nullptr;
    for (const BoxChartPoint& p : points) {
        if (int64_t(p.step) < column) {
            before = &p;
            continue;
        }
        if (int64_t(p.step) > column)
            break;
        if (!span.first)
            span.first = &p;
        span.last = &p;
    }
    if (!span.first)
        return span;
    span.rises = !before || span.last->box > before->box;
    span.start = before ? before->box + (span.rises ? 1 : -1) : span.first->box;
    return span;
}

// For example, 3 rising boxes give "3 X's" and 1 falling box gives "1 O".
std::string Boxes(int32_t count, bool rises)
{
    return StringPrintf("%d %s%s", count, rises ? "X" : "O", count >= 2 ? "'s" : "");
}

} // namespace

std::string DescribePointFigurePick(std::span<const BoxChartPoint> points, BoxPick from, BoxPick to,
                                    const std::function<std::string(float)>& price)
{
    // The pick is ordered left to right, so either end may be the one clicked.
    if (to.column < from.column)
        std::swap(from, to);
    const ColumnSpan first = SpanOf(points, from.column), last = SpanOf(points, to.column);
    if (!first.first || !last.first)
        return {};
    std::string extent;
    // For example, a pick from a rising column to a falling column starting at box 25, ending at
    // box 22, reads "1 X + 4 O's".
    if (from.column == to.column)
        extent = Boxes(std::abs(to.box - from.box) + 1, first.rises);
    else
        extent = StringPrintf("1 %s + ", first.rises ? "X" : "O") + Boxes(std::abs(to.box - last.start) + 1, last.rises);
    return extent + ", " + price(first.first->price) + " - " + price(last.last->price);
}

std::string DescribeBoxValue(const BoxGrid& grid, int32_t box, const std::function<std::string(float)>& price)
{
    // Asks GetBoxPriceRange for the range of this one box of the grid's table; an empty range
    // gives an empty text.
    ValueRange range{};
    GetBoxPriceRange(range, 0, 1, grid.Table(), 1.0f, box);
    if (IsRangeEmpty(range))
        return {};
    return "Box value, " + price(range.minimum) + " - " + price(range.maximum);
}

std::string FormatAnchorDateText(std::span<const BoxChartPoint> points, int32_t column)
{
    const BoxChartPoint* point = FirstOfColumn(points, column);
    return point ? "Anchor date " + FormatDateWithDay(PackedDate(point->firstDate)) : std::string();
}

std::string FormatAnchorValueText(std::span<const BoxChartPoint> points, int32_t column, float value,
                                  const BoxGrid* grid)
{
    const BoxChartPoint* point = FirstOfColumn(points, column);
    if (!point)
        return {};
    // On a grid of fixed prices, the value moves to the box that holds it, using the box size
    // found at that value.
    if (grid && grid->Valid() && !grid->percentage())
        value = SnapToBox(grid->SizeAt(value), value, true);
    return StringPrintf("%s value %0.1f", FormatDate(PackedDate(point->firstDate)).c_str(), double(value));
}

std::vector<BoxChartPoint> BuildBoxChart(std::span<const DayRecord> days, const GraphSetting& setting, int style,
                                         int32_t endDate, BoxGrid& grid)
{
    // The grid is cleared first, so every style but point and figure leaves it empty. The kind is
    // held at kBoxVolatility at most.
    grid = {};
    const uint16_t value = gs::U16(setting, gs::kBoxValue);
    const uint8_t kind = std::min<uint8_t>(gs::U8(setting, gs::kBoxValueOption), kBoxVolatility);
    const uint16_t options = gs::U16(setting, gs::kBoxChartFlags);
    switch (style) {
    case 5: {
        grid = PointFigureGrid(days, value, kind);
        PointFigureOptions o;
        // A reversal or line count of 0 in the setting is read as 1.
        o.reversal = std::max<int>(gs::U8(setting, gs::kReversal), 1);
        o.highLow = (options & kHighLowPrices) != 0;
        o.merge = (options & kMergeOneBoxTurns) != 0;
        // Point and figure always takes the whole history: a zoom or a fixed range before the switch
        // must not end its columns (nor fit its boxes) at the dates the bars showed.
        return BuildPointFigureColumns(days, grid, o);
    }
    // Kagi takes its reversal amount from KagiReversalOf over the days and the box value and kind.
    // Styles other than 5-8 give no points.
    case 6: return BuildKagiLines(days, KagiReversalOf(days, value, kind), endDate);
    case 7: return BuildRenkoBricks(days, value, kind, (options & kRoundToGrid) != 0, endDate);
    case 8: return BuildLineBreakChart(days, std::max<int>(gs::U8(setting, gs::kLineBreakLines), 1), endDate);
    default: return {};
    }
}

} // namespace qv
