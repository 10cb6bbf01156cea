// The point-and-figure and equivolume indicator panes.
#include "charts/BoxIndicatorPanes.h"

#include "chartmodel/ChartCanvas.h"
#include "chartmodel/GraphModel.h"
#include "chartmodel/IndicatorTable.h"
#include "chartmodel/ValueMapping.h"
#include "charts/BoxChartLayout.h"
#include "charts/BoxCharts.h"
#include "charts/StudyPass.h"
#include "core/DateText.h"
#include "core/StringPrintf.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv {
namespace {

// The room a label's character takes on the axis, for keeping labels apart.
constexpr int32_t kLabelCharWidth = 9;

// std::lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3; the result is
// narrowed to 32 bits.
int32_t RoundHalfAway(double v) { return int32_t(std::lround(v)); }

// Returns the index of the first record the pass reports as visible. When no record is visible it
// returns pass.end(), and callers test for that to leave the pane empty.
int32_t FirstVisibleRecord(const StudyPass& pass)
{
    int32_t k = 0;
    while (k < pass.end() && !pass.Visible(k))
        ++k;
    return k;
}

// Maps a price to a pixel row of the pane through the range, narrowing the value to float on the
// way.
int32_t Y(const ValueRange& range, double v) { return MapValueToRow(&range, float(v), false); }

// The columns of closes moving by whole boxes of `box`, turning on `reversal` boxes.
struct ColumnWalk {
    // box is the price height of one box; amount is the reversal distance, set to reversal times
    // box when the walk is built.
    double box, amount;
    // The price at the edge of the last whole box counted, so it always differs from the base by a
    // whole number of boxes.
    double level;
    // Thresholds a close must reach: up to grow or turn upward, down to grow or turn downward.
    double up, down;
    bool rising = true;
    bool grown = false; // the first column has moved

    // While rising, one more box up grows the column and a full reversal down turns it; while
    // falling, the two are mirrored. For example, level 100, box 2 and amount 6 while rising give
    // up 102 and down 94. Both values are truncated toward zero.
    void SetThresholds()
    {
        up = std::trunc(rising ? level + box : level + amount);
        down = std::trunc(rising ? level - amount : level - box);
    }
};

// Draws the two diagonals of the cell, each inset by one pixel so that neighbouring marks do not
// touch.
void DrawX(ChartCanvas& canvas, int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    canvas.Line(left + 1, top + 1, right - 1, bottom - 1);
    canvas.Line(left + 1, bottom - 1, right - 1, top + 1);
}

void DrawPointFigurePane(ChartCanvas& canvas, const IndicatorResult& r, const IndicatorRecord& record,
                         const GraphPane& pane, const ValueRange& range, const BoxPaneLook& look)
{
    // One box's height in pixels is the pane's pixel height times the box size over the price
    // span. For example, 200 rows over a span of 100 with box 2 give 4 pixels. The 1e-9 floor
    // guards a zero span, and the 0.01 floor keeps the value positive.
    const double boxPixels = std::max((range.yBottom - range.yTop) * r.boxSize /
                                          std::max(double(range.maximum) - range.minimum, 1e-9), 0.01);
    const int32_t baseY = Y(range, r.baseLevel);
    // The base line is drawn only when it falls strictly inside the range's rows.
    if (baseY > range.yTop && baseY < range.yBottom) {
        canvas.SelectPen(look.gridPen);
        canvas.Line(pane.left, baseY, pane.right, baseY);
    }
    // Each column starts where the one before it ended, so level walks the signed box counts from
    // the base.
    double level = r.baseLevel;
    for (const PaneColumn& column : r.boxes) {
        // The magnitude gives the number of marks and the sign gives the direction; a column of
        // zero boxes counts as rising and draws nothing.
        const int n = int(std::fabs(column.boxes));
        const double direction = column.boxes >= 0 ? 1 : -1;
        if (boxPixels < 2) {
            // Too small for marks: the column is a line over its boxes.
            canvas.SelectPen(record.pens[0]);
            const int32_t y0 = Y(range, level), y1 = Y(range, level + direction * n * r.boxSize);
            canvas.Line(column.left, y0, column.left, y0 == y1 ? y0 : y1);
        } else {
            for (int j = 0; j < n; ++j) {
                // Box j spans one box size from the column's start in its direction, and its top
                // row is the row of the higher of its two prices.
                const double from = level + direction * j * r.boxSize, to = from + direction * r.boxSize;
                const int32_t top = Y(range, std::max(from, to)), bottom = Y(range, std::min(from, to));
                // A rising box is an X in the first pen; a falling box is an O in the second pen,
                // filled with the background.
                if (direction > 0) {
                    canvas.SelectPen(record.pens[0]);
                    DrawX(canvas, column.left, column.right, top, bottom);
                } else {
                    canvas.SelectPen(record.pens[1]);
                    canvas.Ellipse(column.left, top, column.right, bottom, look.background);
                }
            }
        }
        // Moves the level to the column's end, which is where the next column begins.
        level += direction * n * r.boxSize;
    }
}

void DrawEquiVolumePane(ChartCanvas& canvas, const IndicatorResult& r, const IndicatorRecord& record,
                        const ValueRange& range, const BoxPaneLook& look)
{
    // Every box is drawn in the first pen; only the candle body's fill depends on the day's
    // direction.
    canvas.SelectPen(record.pens[0]);
    for (const PaneColumn& b : r.boxes) {
        const int32_t high = Y(range, b.high), low = Y(range, b.low);
        // With no flags a box spans the high to the low, and its width is set by the volume when
        // the indicator is built.
        if (record.flags == 0) {
            // When the high and low fall on the same row, a single level line takes the place of
            // the box.
            if (high == low) {
                canvas.Line(b.left, high, b.right - 1, high);
                continue;
            }
            // The fill runs one row past low so that it covers the bottom edge, and the outline
            // uses right - 1 so that it stays inside the column.
            canvas.FillRect(b.left, high, b.right, low + 1, look.background);
            canvas.Line(b.left, high, b.right - 1, high);
            canvas.Line(b.right - 1, high, b.right - 1, low);
            canvas.Line(b.right - 1, low, b.left, low);
            canvas.Line(b.left, low, b.left, high);
            continue;
        }
        // Candle volume: the day's span at the middle, the body from the open to the close.
        const int32_t middle = (b.left + b.right) / 2;
        canvas.Line(middle, high, middle, low);
        const int32_t open = Y(range, b.open), close = Y(range, b.close);
        if (open == close) {
            canvas.Line(b.left, open, b.right - 1, open);
            continue;
        }
        // A day closing below its open is filled with the pen's colour and any other day with the
        // background. The mask keeps only the colour's low 24 bits.
        const uint32_t fill = b.close < b.open ? record.pens[0] : look.background;
        canvas.FillRect(b.left, std::min(open, close), b.right, std::max(open, close) + 1, fill & 0xFFFFFF);
        canvas.Line(b.left, std::min(open, close), b.right - 1, std::min(open, close));
        canvas.Line(b.right - 1, std::min(open, close), b.right - 1, std::max(open, close));
        canvas.Line(b.right - 1, std::max(open, close), b.left, std::max(open, close));
        canvas.Line(b.left, std::max(open, close), b.left, std::min(open, close));
    }
}

// The Kagi line: at each point a vertical line from the price before to its own (up in the first
// pen, down in the second), joined to the point before by a level line at the price before.
void DrawKagiPane(ChartCanvas& canvas, const IndicatorResult& r, const IndicatorRecord& record, const ValueRange& range)
{
    // Starts at 1 because each point is drawn against the point before it, so a result with a
    // single point draws nothing. A close equal to the one before counts as up.
    for (size_t i = 1; i < r.boxes.size(); ++i) {
        const PaneColumn& before = r.boxes[i - 1];
        const PaneColumn& point = r.boxes[i];
        const int32_t from = Y(range, before.close), to = Y(range, point.close);
        canvas.SelectPen(point.close >= before.close ? record.pens[0] : record.pens[1]);
        canvas.Line(before.left, from, point.left, from);
        canvas.Line(point.left, from, point.left, to);
    }
}

} // namespace

void DrawKagiIndicator(const IndicatorInput& in, ValueRange& range, IndicatorResult& out, int)
{
    StudyPass pass(in, range);
    // Kind 55 sends the result to the Kagi drawing in DrawBoxPane; it is set before the early
    // return so that an empty result still carries its kind.
    out.paneKind = 55;
    const int32_t first = FirstVisibleRecord(pass);
    if (first >= pass.end())
        return;
    // Only the visible days widen the range, so the pane's scale follows what is shown.
    for (int32_t k = first; k < pass.end(); ++k) {
        pass.Widen(pass.day(k).low);
        pass.Widen(pass.day(k).high);
    }
    // The span is read after the widening and before DataRange adds its padding; with flag bit 0
    // set it turns the percentage into a price amount.
    const double span = double(range.maximum) - range.minimum;
    pass.DataRange(kPadMarginOnly, false);
    // The reversal is period 3 in whole percent.
    const double fraction = (in.record.period3 & 0xFF) * 0.01;
    // With flag bit 0 set the reversal is a price amount, for example 0.05 of a span of 40 gives
    // 2. Otherwise the fraction itself is passed with the second field true.
    const KagiReversal reversal =
        (in.record.flags & 1) ? KagiReversal{float(fraction * span), false} : KagiReversal{float(fraction), true};
    // The lines are built from every day up to the end of the pass, not only the visible ones, so
    // the line's state at the first visible day matches the full history.
    const std::vector<BoxChartPoint> points = BuildKagiLines(in.days.first(size_t(pass.end())), reversal);
    if (points.empty())
        return;
    // The steps from the point that holds the first visible day to the last span the pane.
    const StepSpan steps = BoxChartTimeScale(points, in.firstVisibleDate, int32_t(points.back().lastDate),
                                            in.paneLeft + kBoxPaneMargin, in.paneRight - kBoxPaneMargin);
    size_t start = 0;
    // Skips the points whose step lies before the first step shown, but always keeps at least the
    // last point.
    while (start + 1 < points.size() && int32_t(points[start].step) < steps.firstStep)
        ++start;
    // k only moves forward over all the points; each point records the first day whose date is not
    // before the point's first date.
    int32_t k = 0;
    for (size_t i = start; i < points.size(); ++i) {
        PaneColumn c;
        c.date = int32_t(points[i].firstDate);
        c.lastDate = int32_t(points[i].lastDate);
        c.close = points[i].price;
        c.left = steps.XOf(int32_t(points[i].step));
        while (k < pass.end() && pass.day(k).date < points[i].firstDate)
            ++k;
        c.record = k;
        out.boxes.push_back(c);
    }
}

std::string DateLabelText(uint16_t date)
{
    // The packed date holds the day minus one in bits 0 to 4, the month minus one in bits 5 to 8
    // and the year in bits 9 to 15. For example, fields 4, 2 and 125 print as "5/3/25", since the
    // year is printed modulo 100.
    return StringPrintf("%i/%i/%02i", (date & 31) + 1, ((date >> 5) & 15) + 1, ((date >> 9) & 127) % 100);
}
// An apostrophe, the year modulo 100 in two digits, and a trailing space that keeps the label
// apart from the tick to its right.
std::string YearLabelText(uint16_t date) { return StringPrintf("'%02i ", ((date >> 9) & 127) % 100); }
// The month field is passed to GetMonthName, and the label keeps that name's first three
// characters.
std::string MonthLabelText(uint16_t date) { return std::string(GetMonthName((date >> 5) & 15).substr(0, 3)); }
// The day field plus one, masked to 5 bits, so a field of 31 prints as 0.
std::string DayLabelText(uint16_t date) { return StringPrintf("%i ", ((date & 31) + 1) & 31); }

// Period 2 holds tenths. With no flags the box is that price, so 25 gives 2.5. Otherwise it is
// that percentage of the span, rounded: a span of 80 with 25 gives round(80 * 2.5 * 0.01) = 2. The
// result is never below 1, so the box count division further down never divides by zero.
double PointFigureBox(const IndicatorRecord& record, double span)
{
    const double tenths = record.period2 * 0.1;
    const double box = record.flags == 0 ? tenths : std::round(span * tenths * 0.01);
    return std::max(box, 1.0);
}

void DrawPointFigureIndicator(const IndicatorInput& in, ValueRange& range, IndicatorResult& out, int)
{
    StudyPass pass(in, range);
    const int32_t first = FirstVisibleRecord(pass);
    // Kind 15 selects the point-and-figure drawing in DrawBoxPane.
    out.paneKind = 15;
    if (first >= pass.end())
        return;
    // The lowest low and highest high of the visible days, which give the span for a percentage
    // box and the starting view range.
    float low = FLT_MAX, high = -FLT_MAX;
    for (int32_t k = first; k < pass.end(); ++k) {
        low = std::min(low, pass.day(k).low);
        high = std::max(high, pass.day(k).high);
    }
    const double span = double(high) - low;
    const double box = PointFigureBox(in.record, span);
    // The reversal count is the low byte of period 3, and at least 1.
    const int reversal = std::max(in.record.period3 & 0xFF, 1);
    // The title shows the box truncated to a whole number, so a box of 2.5 reads as 2.
    out.title = StringPrintf("%s (Box %d, Reversal %d)", IndicatorTable[15].name, int(box), reversal);
    out.boxSize = box;

    // The walk starts at the floor of the first visible close. Until the first move the thresholds
    // lie a full reversal away on both sides: a close of 100.7 with box 1 and reversal 3 gives
    // level 100, up 103 and down 97.
    ColumnWalk walk{box, reversal * box, std::floor(pass.day(first).close), 0, 0};
    out.baseLevel = walk.level;
    walk.up = std::trunc(walk.level + walk.amount);
    walk.down = std::trunc(walk.level - walk.amount);
    // The first column starts empty at the first visible day; every later close can only grow it,
    // turn it, or leave it alone.
    out.boxes.push_back({pass.day(first).date, 0, 0});
    for (int32_t k = first + 1; k < pass.end(); ++k) {
        const double close = pass.day(k).close;
        PaneColumn& column = out.boxes.back();
        // grows continues the current direction and turns reverses it; a close that reaches
        // neither changes nothing.
        const bool grows = walk.rising ? close >= walk.up : close <= walk.down;
        const bool turns = walk.rising ? close <= walk.down : close >= walk.up;
        if (!grows && !turns)
            continue;
        // The signed count of whole boxes from the level, truncated toward zero. From level 100
        // with box 1, a close of 104.5 gives 4 and a close of 96.2 gives -3.
        const double boxes = std::trunc((close - walk.level) / box);
        if (grows) {
            column.boxes += boxes;
        } else if (!walk.grown) {
            // The first column has not moved yet: the turn becomes its start.
            column.boxes = boxes;
            column.date = pass.day(k).date;
            walk.rising = !walk.rising;
        } else {
            column.lastDate = pass.day(k - 1).date;
            out.boxes.push_back({pass.day(k).date, 0, boxes});
            walk.rising = !walk.rising;
        }
        // The first column counts as moved only once a growth added at least one box; a turn alone
        // leaves grown false.
        walk.grown = walk.grown || (grows && boxes != 0);
        // The level moves by whole boxes only, so any part of a box left over is carried into the
        // next comparison.
        walk.level += boxes * box;
        walk.SetThresholds();
    }
    // A last column dated before the first visible day is given the last day's date, so that its
    // date falls inside the view.
    if (out.boxes.back().date < in.firstVisibleDate)
        out.boxes.back().date = pass.day(pass.end() - 1).date;
    out.boxes.back().lastDate = pass.day(pass.end() - 1).date;

    // Square boxes; when the columns would not fit across, the range stretches about the base.
    double lowRange = low, highRange = high + 0.05 * span;
    // The negated test also catches a zero span: the range then becomes one box on each side of
    // the base.
    if (!(highRange > lowRange)) {
        // A flat view: at least one box of room.
        lowRange = out.baseLevel - box;
        highRange = out.baseLevel + box;
    }
    const double height = std::max(in.paneBottom - in.paneTop, 1);
    // The width leaves five margins, and the height is never below one pixel, so the division and
    // ratio below stay finite.
    const double width = std::max(in.paneRight - in.paneLeft - 5 * kBoxPaneMargin, 1);
    double boxPixels = std::max(height * box / (highRange - lowRange), 0.01);
    const double needed = double(out.boxes.size()) * boxPixels;
    // When square columns would not fit across, the range is stretched about the base to shrink
    // the boxes. For example, 50 columns of 8 pixels need 400 pixels; with a width of 200 the
    // ratio is 2, the range doubles about the base and the boxes become 4 pixels.
    if (needed > width) {
        const double ratio = needed / width;
        lowRange = out.baseLevel - (out.baseLevel - lowRange) * ratio;
        highRange = out.baseLevel + (highRange - out.baseLevel) * ratio;
        boxPixels /= ratio;
    }
    // A fixed range is left as it is, even though the columns are still laid out with the computed
    // box size.
    if (!pass.fixed()) {
        range.minimum = float(lowRange);
        range.maximum = float(highRange);
    }
    // Each edge comes from rounding the running x rather than adding rounded widths, so the
    // rounding error never builds past half a pixel.
    double x = in.paneLeft + kBoxPaneMargin;
    for (PaneColumn& column : out.boxes) {
        column.left = RoundHalfAway(x);
        column.right = RoundHalfAway(x + boxPixels);
        x += boxPixels;
    }
}

void DrawEquiVolumeIndicator(const IndicatorInput& in, ValueRange& range, IndicatorResult& out, int)
{
    StudyPass pass(in, range);
    // Kind 41 selects the equivolume drawing in DrawBoxPane.
    out.paneKind = 41;
    out.decimals = 3;
    std::vector<int32_t> days;
    double total = 0;
    // Only days with full data from the first visible day count. A negative volume adds nothing to
    // the total, which sets each box's share of the width.
    for (int32_t k = FirstVisibleRecord(pass); k < pass.end(); ++k)
        if (IsFullDataDay(pass.day(k))) {
            days.push_back(k);
            total += std::max(pass.day(k).volume, 0.0f);
            pass.Widen(pass.day(k).low);
            pass.Widen(pass.day(k).high);
        }
    // Without volume there is no width to share out: the pane stays empty.
    if (days.empty() || !(total > 0))
        return;
    pass.DataRange(kPadMarginOnly, false);
    // Pixels per unit of volume across the width between the two margins.
    const double scale = (in.paneRight - in.paneLeft - 2.0 * kBoxPaneMargin) / total;
    double cumulative = 0;
    int32_t left = in.paneLeft + kBoxPaneMargin;
    PaneColumn pending;
    pending.date = -1;
    for (int32_t k : days) {
        const DayRecord& d = pass.day(k);
        cumulative += std::max(d.volume, 0.0f);
        // Each right edge is rounded from the running volume total, so rounding never builds up
        // from box to box.
        const int32_t right = RoundHalfAway(in.paneLeft + kBoxPaneMargin + scale * cumulative);
        // A negative date marks that no box is pending; the first day of a pending box sets its
        // open, date and starting high and low.
        if (pending.date < 0) {
            pending.date = d.date;
            pending.open = d.open;
            pending.high = d.high;
            pending.low = d.low;
        }
        // A pending box spans every day it takes in: the widest high and low, the latest close,
        // the latest day's volume and the latest date.
        pending.high = std::max(pending.high, d.high);
        pending.low = std::min(pending.low, d.low);
        pending.close = d.close;
        pending.volume = d.volume;
        pending.lastDate = d.date;
        // A box narrower than 3 pixels waits: the next day's box takes in its span.
        if (right - left < 3)
            continue;
        // The box is emitted with its edges, and the next box starts at this right edge.
        pending.left = left;
        pending.right = right;
        out.boxes.push_back(pending);
        pending = PaneColumn{};
        pending.date = -1;
        left = right;
    }
}

void DrawBoxPane(ChartCanvas& canvas, const IndicatorResult& result, const IndicatorRecord& record,
                 const GraphPane& pane, const ValueRange& range, const BoxPaneLook& look)
{
    // Nothing is drawn for an empty result or a range whose maximum is not above its minimum; the
    // negated test also rejects NaN.
    if (result.boxes.empty() || !(range.maximum > range.minimum))
        return;
    if (result.paneKind == 15)
        DrawPointFigurePane(canvas, result, record, pane, range, look);
    else if (result.paneKind == 41)
        DrawEquiVolumePane(canvas, result, record, range, look);
    else if (result.paneKind == 55)
        DrawKagiPane(canvas, result, record, range);
    // The date axis is drawn for every result that reaches this point, whatever its kind.
    DrawPaneDateAxis(canvas, result.boxes, pane, record.pens[0]);
}

void DrawPaneDateAxis(ChartCanvas& canvas, std::span<const PaneColumn> boxes, const GraphPane& pane, uint32_t colour,
                      int32_t tickLength)
{
    // A tick and label at column x; a year label's tick is half the tick length, a month label's a
    // quarter.
    struct Label {
        int32_t x = 0, tick = 0;
        std::string text;
        bool year = false;
    };
    std::vector<Label> labels;
    int previousYear = -1, previousMonth = -1;
    for (const PaneColumn& b : boxes) {
        // Columns with no date are skipped; the first dated column only seeds the year and month,
        // so it gets no label.
        if (b.date <= 0)
            continue;
        const PackedDate date = PackedDate(b.date);
        const int year = YearField(date), month = MonthField(date);
        // A year change takes precedence, so a column where both the year and month change gets
        // only the year label.
        if (previousYear >= 0 && year != previousYear)
            labels.push_back({b.left, tickLength / 2, YearLabelText(date), true});
        else if (previousMonth >= 0 && month != previousMonth)
            labels.push_back({b.left, tickLength / 4, MonthLabelText(date), false});
        previousYear = year;
        previousMonth = month;
    }
    // A label that would run into another is left out (with its tick); the years are placed first, so
    // that a month crowding the year after it gives way rather than the year.
    std::vector<const Label*> kept;
    // A label fits only if it is clear of every kept label. The one further left reaches
    // kLabelCharWidth pixels per character, so "'24 " covers 36 pixels and a label starting 30
    // pixels to its right is dropped.
    auto fits = [&](const Label& l) {
        for (const Label* k : kept) {
            const Label& left = k->x <= l.x ? *k : l;
            const Label& right = k->x <= l.x ? l : *k;
            if (right.x < left.x + kLabelCharWidth * int32_t(left.text.size()))
                return false;
        }
        return true;
    };
    // Two passes over the labels, years first, so the years claim their room before any month is
    // tried.
    for (bool years : {true, false})
        for (const Label& l : labels)
            if (l.year == years && fits(l))
                kept.push_back(&l);
    // Sorted by x for drawing; the pointers stay valid because labels is not changed after it is
    // filled.
    std::sort(kept.begin(), kept.end(), [](const Label* a, const Label* b) { return a->x < b->x; });
    canvas.SelectPen(colour);
    for (const Label* l : kept) {
        // The tick rises from the pane's bottom edge, and the text sits one pixel to its right on
        // the bottom row.
        canvas.Line(l->x, pane.bottom - l->tick, l->x, pane.bottom - 1);
        canvas.Text(l->x + 1, pane.bottom - 1, l->text, colour, false);
    }
}

} // namespace qv
