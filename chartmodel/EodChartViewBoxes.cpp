// The end-of-day chart's box charts: point and figure, Kagi, Renko and three-line break columns,
// their band, axis, scaling, scrolling and picking.
#include "chartmodel/EodChartView.h"
#include "chartmodel/EodChartViewParts.h"
#include "chartmodel/EodChartView.h"

#include "chartmodel/BarColour.h"
#include "chartmodel/ChartToggles.h"
#include "chartmodel/EventArray.h"
#include "chartmodel/GraphModel.h"
#include "chartmodel/GraphSettingLayout.h"
#include "chartmodel/IndicatorCalc.h"
#include "chartmodel/MovAvgLines.h"
#include "chartmodel/IndicatorRecord.h"
#include "chartmodel/IndicatorTable.h"
#include "chartmodel/LegendModel.h"
#include "chartmodel/PaneLayout.h"
#include "chartmodel/PriceEdits.h"
#include "chartmodel/SeriesLayout.h"
#include "chartmodel/StudyKey.h"
#include "chartmodel/StudyKeyCollector.h"
#include "chartmodel/ViewGraph.h"
#include "charts/FortyFiveDegreeLines.h"
#include "core/DateText.h"
#include "core/FormatValue.h"
#include "core/RecordAccess.h"
#include "core/Memory.h"
#include "core/MovingAverage.h"
#include "core/PriceStream.h"
#include "core/PriceSubRecords.h"
#include "core/RecordCursor.h"
#include "core/RecordLookup.h"
#include "core/ShareList.h"
#include "core/StringPrintf.h"
#include "core/TradingCalendar.h"
#include "lists/GraphSource.h"
#include "lists/ListRows.h"
#include "platform/ByteOrder.h"
#include "platform/MessageBox.h"
#include "shell/AppServices.h"
#include "views/CommandUpdate.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace qv {
namespace gs = graphsetting;
using eodchart::kVolumeBars;
using eodchart::SetTitle;
namespace {

// The chart model's plot styles of the box styles 5-8.
constexpr uint32_t kBoxPlotStyles[4] = {6, 7, 8, 8};
// The box option bit that turns on the box grid: the column lines drawn in BuildBoxAxis, the row
// lines from BoxGridRowLines and the grid that RenkoGridOf builds for Renko.
constexpr uint16_t kBoxGridOption = 0x20;

} // namespace

// Builds the points from days_ up to shownEnd_, picks the first shown column, turns that into a
// bar scale, then makes the time band, its x table and the date axis in that order, since the axis
// reads the band's scale. With no points, or a scale ending at index 0, scale_ stays zeroed and no
// band is made.
void EodChartView::BuildBoxBand(GraphPane* price)
{
    boxPoints_ = BuildBoxChart(days_, Look(), Style(), shownEnd_, boxGrid_);
    scale_ = {};
    if (boxPoints_.empty())
        return;
    const int32_t w = BoxColumnWidth();
    // Whole columns that fit in the pane, at least one: a 500-pixel pane with 12-pixel columns
    // fits 41.
    const int32_t fit = std::max((price->right - price->left) / w, 1);
    const int32_t lastStep = int32_t(boxPoints_.back().step);
    // While the chart is fitted, kBoxAuto lets FitBoxColumns place the columns; otherwise the
    // offset set by scrolling or dragging is kept.
    boxFirstColumn_ = FitBoxColumns(lastStep, fit, boxFitted_ ? kBoxAuto : boxColumnOffset_);
    BarScaleInput in;
    in.paneLeft = price->left;
    in.paneRight = price->right;
    in.visibleCount = int32_t(boxPoints_.size());
    // One index per step, and at least one per point, so that the plot styles walk every point.
    in.lastBarIndex = std::max(lastStep, int32_t(boxPoints_.size()) - 1);
    in.style = Style();
    in.boxWidth = w;
    in.boxMargin = attach_.spacing.margin;
    in.boxFirstColumn = boxFirstColumn_;
    scale_ = ComputeBarScale(in);
    if (scale_.lastBarIndex == 0)
        return;
    TimeBand* band = eodchart::NewBandAcross(view_.timeBands, price);
    band->scale.firstIndex = 0;
    band->scale.lastIndex = scale_.lastBarIndex;
    band->scale.firstX = scale_.firstX;
    // The band's x runs one column width per index: firstX 10, last index 40 and width 12 give a
    // lastX of 490.
    band->scale.lastX = scale_.firstX + scale_.lastBarIndex * w;
    // At least one pixel, so a draw width of 0 or 1 still gives bars a half width.
    view_.barHalfWidth = std::max(scale_.drawWidth / 2, 1);
    BuildXTable(band);
    BuildBoxAxis();
}

// Returns the run of points whose step lies in [boxFirstColumn_, boxFirstColumn_ + columns),
// taking boxPoints_ as ordered by step: first column 10 and 5 columns give steps 10 to 14. The
// span is empty when no step falls in that window.
std::span<const BoxChartPoint> EodChartView::ShownBoxPoints(int32_t columns) const
{
    auto first = std::find_if(boxPoints_.begin(), boxPoints_.end(), [&](const BoxChartPoint& p) {
        return int32_t(p.step) >= boxFirstColumn_;
    });
    auto last = std::find_if(first, boxPoints_.end(), [&](const BoxChartPoint& p) {
        // The sum is taken in 64 bits so a very large column count cannot overflow.
        return int64_t(p.step) >= int64_t(boxFirstColumn_) + columns;
    });
    return {first, last};
}

void EodChartView::BuildBoxAxis()
{
    // Labels are cleared first, so an early return leaves the axis with none.
    axisLabels_.clear();
    TimeBand* band = view_.timeBands;
    if (!band || boxPoints_.empty())
        return;
    const int32_t w = BoxColumnWidth();
    // The first day of each shown column, at its x (a column's later points share it).
    std::vector<std::pair<uint16_t, int32_t>> dated;
    for (const BoxChartPoint& p : ShownBoxColumns())
        if (dated.empty() || view_.IndexToXScale(&band->scale, int32_t(p.step)) != dated.back().second)
            dated.emplace_back(uint16_t(p.firstDate), view_.IndexToXScale(&band->scale, int32_t(p.step)));
    // The old lines are freed before new ones are added, so each rebuild starts from an empty set.
    FreeGridLines(band->timeLines, false);
    band->lineFrom = band->left;
    band->lineTo = band->right;
    // The box grid (box option 0x20): a line between every two columns.
    if (BoxOption(kBoxGridOption))
        for (int32_t x = band->left + w; x < band->right; x += w)
            AddGridLinePixel(band->timeLines, 0, x);
    // Labels keep apart by the width of a month's name and a space.
    for (const BoxDateLabel& label : BoxChartDateLabels(dated, view_.TextWidth("Mmm ")))
        axisLabels_.push_back({label.x, label.text, label.year ? 2 : 1, label.year ? 2 : 1, false});
}

// The shown points of a box chart, or an empty span outside box mode or without a band. The extra
// column takes in one that is cut off at the right edge: 100 pixels with 12-pixel columns give 9.
std::span<const BoxChartPoint> EodChartView::ShownBoxColumns() const
{
    const TimeBand* band = view_.timeBands;
    if (!BoxMode() || !band)
        return {};
    return ShownBoxPoints((band->right - band->left) / BoxColumnWidth() + 1);
}

// Adds the price series, keyed by the box settings when BoxSeriesKey gives a key and by the plain
// price key otherwise, with a fixed range that FitBoxRange fills in. Style() must be 5 to 8 to
// index kBoxPlotStyles: Renko, style 7, draws with plot style 8.
void EodChartView::AddBoxPriceElement(TimeBand* band, GraphPane* price)
{
    const GraphSetting& s = Look();
    GraphSeries* series = AddSeries(band, price, BoxSeriesKey(s, 1).value_or(MakeStudyKey(kPanePrice, nullptr)));
    SetTitle(series, ChartTitle().c_str());
    if (ValueRange* range = view_.AddValueRange(series))
        range->flags |= kRangeFixed;
    const uint32_t up = gs::U32(s, gs::kBoxUpPen), down = gs::U32(s, gs::kBoxDownPen);
    priceElement_ = AddPlotElement(series, kBoxPlotStyles[Style() - 5], 0, up, 0, 2, down, down, up, down);
}

namespace {

// A point as a 24-byte item, its third word given (the step, or the x of its day).
void StoreBoxPoint(uint8_t* item, const BoxChartPoint& p, uint32_t third)
{
    // Layout: first date at 0, last date at 4, the given word at 8, the box at 12, the price at 16
    // and the volume at 20.
    StoreU32(item, p.firstDate);
    StoreU32(item + 4, p.lastDate);
    StoreU32(item + 8, third);
    StoreU32(item + 12, uint32_t(p.box));
    StoreF32(item + 16, p.price);
    StoreF32(item + 20, p.volume);
}

} // namespace

// Fills the price element's data by style: point and figure stores whole points with their step,
// Kagi stores prices only, and Renko and line break store triples. AddBoxPriceElement runs first,
// since it sets priceElement_.
void EodChartView::BuildBoxSeries(TimeBand* band, GraphPane* price)
{
    const int style = Style();
    AddBoxPriceElement(band, price);
    const int32_t n = int32_t(boxPoints_.size());
    DataArray& values = priceElement_->values;
    if (style == 5) {
        auto* out = static_cast<uint8_t*>(InitDataArray(values, kArrayKeyed24, n, 0, 0));
        for (int32_t i = 0; i < n; ++i)
            StoreBoxPoint(out + size_t(i) * sizeof(BoxChartPoint), boxPoints_[size_t(i)], boxPoints_[size_t(i)].step);
        const int32_t w = BoxColumnWidth();
        // The plot reads the column width and margin from extra; the margin is capped at a third
        // of the width, so margin 5 with width 12 gives 4.
        priceElement_->extra[0] = uint32_t(w);
        priceElement_->extra[1] = uint32_t(std::min(attach_.spacing.margin, w / 3));
        return;
    }
    if (style == 6) {
        auto* out = static_cast<float*>(InitDataArray(values, kArrayFloats, n, 0, 0));
        for (int32_t i = 0; i < n; ++i)
            out[i] = boxPoints_[size_t(i)].price;
        return;
    }
    // Renko and line break: the step of each point, its price and its count of bricks or lines.
    auto* out = static_cast<uint8_t*>(InitDataArray(values, kArrayKeyedTriples, n, 0, 0));
    for (int32_t i = 0; i < n; ++i) {
        const BoxChartPoint& p = boxPoints_[size_t(i)];
        StoreU32(out + size_t(i) * 12, p.step);
        StoreF32(out + size_t(i) * 12 + 4, p.price);
        StoreU32(out + size_t(i) * 12 + 8, p.step);
    }
}

// Like BuildBoxSeries, but places points against the shown day bars instead of box columns. Points
// that end before display_.start are dropped.
void EodChartView::BuildDatedReversalSeries(TimeBand* band, GraphPane* price)
{
    const int style = Style();
    AddBoxPriceElement(band, price);
    // Each point stands at the bar of its first day; the one that leads into the shown days at the
    // first bar. The bars are the shown days, one a day.
    auto first = std::find_if(boxPoints_.begin(), boxPoints_.end(),
                              [&](const BoxChartPoint& p) { return int32_t(p.lastDate) >= display_.start; });
    const std::span<const BoxChartPoint> shown(first, boxPoints_.end());
    const int32_t n = int32_t(shown.size());
    auto barOf = [&](const BoxChartPoint& p) {
        // Finds the first day on or after the point's first date, taking days_ as ordered by date.
        auto day = std::lower_bound(days_.begin(), days_.end(), p.firstDate,
                                    [](const DayRecord& d, uint32_t date) { return uint32_t(d.date) < date; });
        const int32_t bar = int32_t(day - days_.begin()) - firstVisible_;
        // A point that starts before the first visible day is pinned to bar 0: a first day at
        // index 95 with firstVisible_ 100 gives -5, then 0.
        return std::clamp(bar, 0, int32_t(bars_.size()) - 1);
    };
    DataArray& values = priceElement_->values;
    if (style == 6) {
        // Kagi: the x of each point's bar and its price, in the 24-byte points.
        auto* out = static_cast<uint8_t*>(InitDataArray(values, kArrayKeyed24, n, 0, 0));
        values.flags = kSelectPackedX;
        for (int32_t i = 0; i < n; ++i) {
            const BoxChartPoint& p = shown[size_t(i)];
            StoreBoxPoint(out + size_t(i) * sizeof p, p, uint32_t(view_.IndexToXScale(&band->scale, barOf(p))));
        }
        return;
    }
    // Renko and line break: the bar of each point, its price and its running count of bricks or lines.
    auto* out = static_cast<uint8_t*>(InitDataArray(values, kArrayKeyedTriples, n, 0, 0));
    for (int32_t i = 0; i < n; ++i) {
        const BoxChartPoint& p = shown[size_t(i)];
        StoreU32(out + size_t(i) * 12, uint32_t(barOf(p)));
        StoreF32(out + size_t(i) * 12 + 4, p.price);
        StoreU32(out + size_t(i) * 12 + 8, p.step);
    }
}

// volumeElement_ is cleared first, so FitBoxVolumeRange does nothing when no volume bars are made:
// no band, no visible volume pane, volume bars turned off, or no points.
void EodChartView::BuildBoxVolumeSeries()
{
    volumeElement_ = nullptr;
    TimeBand* band = view_.timeBands;
    GraphPane* volume = view_.FindPane(kPaneVolume);
    if (!band || !volume || !volume->visible || !(gs::U8(Look(), gs::kVolumePane) & kVolumeBars) ||
        boxPoints_.empty())
        return;
    // A box chart's series carry its box settings in their keys: its drawings are kept under them.
    GraphSeries* series = AddSeries(band, volume, BoxSeriesKey(Look(), 2).value_or(MakeStudyKey(kPaneVolume, nullptr)));
    SetTitle(series, "Volume");
    view_.AddValueRange(series);
    volumeElement_ = AddPlotElement(series, 4, 0, VolumeColours().colours[0], 0, 1, 0, 0, 0, 0);
    // One bar per step: the volume of the days its points cover.
    const int32_t steps = int32_t(boxPoints_.back().step) + 1;
    auto* out = static_cast<float*>(InitDataArray(volumeElement_->values, kArrayFloats, steps, 0, 0));
    // Each point's volume is added to the bar of its step: steps 0, 0, 1 with volumes 100, 50, 30
    // give bars 150 and 30.
    for (const BoxChartPoint& p : boxPoints_)
        out[p.step] += p.volume;
}

void EodChartView::FitBoxVolumeRange(int32_t columns)
{
    if (!volumeElement_ || !volumeElement_->series || !volumeElement_->series->range)
        return;
    // The volume pane is scaled to what is shown, not the whole history: point and figure by its
    // columns, the reversal charts by the days their shown steps cover.
    BoxViewWindow window;
    window.byStep = Style() == 5;
    window.firstStep = boxFirstColumn_;
    // The last of the shown columns: first column 10 and 41 columns give step 50.
    window.lastStep = boxFirstColumn_ + std::max(columns - 1, 0);
    const std::span<const BoxChartPoint> shown = ShownBoxPoints(columns);
    if (!shown.empty()) {
        window.firstDay = int32_t(shown.front().firstDate) - 1;
        window.lastDay = int32_t(shown.back().lastDate);
    }
    const float high = BoxVolumeHigh(boxPoints_, window);
    ValueRange& range = *volumeElement_->series->range;
    range.minimum = 0;
    // A window with no volume gets a maximum of 1, so the range is never zero-high.
    range.maximum = high > 0 ? high : 1;
    range.flags |= kRangeFixed;
}

// Scales the price pane to the shown columns, after fitting the volume pane to the same columns.
// Styles with indexed rows get a row height, a lowest row and a price range taken from the box
// grid. The other styles, and indexed rows whose range comes out empty, fall through to a range
// built from the shown prices.
void EodChartView::FitBoxRange()
{
    if (!BoxMode() || !priceElement_ || !priceElement_->series || boxPoints_.empty())
        return;
    GraphSeries* series = priceElement_->series;
    ValueRange* range = series->range;
    const GraphPane* pane = series->pane;
    if (!range || !pane)
        return;
    const int32_t w = BoxColumnWidth();
    const int32_t columns = std::max((pane->right - pane->left) / w, 1);
    FitBoxVolumeRange(columns);
    boxRowHeight_ = 0;
    if (BoxIndexedRows(Style())) {
        const std::span<const BoxChartPoint> shown = ShownBoxPoints(columns);
        // The point the first shown column turns from, when there is one before it.
        const BoxChartPoint* leadIn = !shown.empty() && shown.data() != boxPoints_.data() ? shown.data() - 1 : nullptr;
        const GraphSetting& s = Look();
        const RenkoGrid renko = Style() == 7 ? RenkoGridOf(days_, gs::U16(s, gs::kBoxValue),
                                                           gs::U8(s, gs::kBoxValueOption), BoxOption(kBoxGridOption))
                                             : RenkoGrid{};
        const BoxGrid& grid = Style() == 5 ? boxGrid_ : renko.grid;
        boxRowHeight_ = FitBoxRowHeight(shown, leadIn, pane->bottom - pane->top, w, grid.Valid() && grid.percentage());
        const int32_t h = boxRowHeight_;
        // Whole rows in the pane, at least one: 300 pixels at 10 per row give 30.
        const int32_t rows = std::max((pane->bottom - pane->top) / h, 1);
        // View kind 8 lets the lowest row go below zero, as ShiftBoxes and DragBoxesTo also allow.
        boxLowRow_ = FitBoxRows(shown, columns, rows, boxFitted_ ? kBoxAuto : boxRowOffset_, view_.kind == 8);
        priceElement_->words[1] = uint32_t(boxLowRow_);
        priceElement_->extra[2] = uint32_t(h);
        if (Style() == 5) {
            // Point and figure marks a box at its price: the lowest box's price half a row up.
            GetBoxPriceRange(*range, pane->top, pane->bottom - h / 2, boxGrid_.Table(), float(h), boxLowRow_);
        } else {
            // A Renko brick runs between two grid lines, a box a row tall.
            GetBoxPriceRange(*range, pane->top, pane->bottom, renko.grid.Table(), float(h), boxLowRow_);
            // The Renko grid's offset moves both ends of the range by the same amount.
            range->minimum += renko.offset;
            range->maximum += renko.offset;
        }
        range->flags |= kRangeFixed;
        if (!IsRangeEmpty(*range))
            return;
    }
    // The other charts, and a banded grid too fine for its rows: the prices of the shown columns
    // and the line that leads into them, a row's room above and below.
    std::span<const BoxChartPoint> shown = ShownBoxPoints(columns);
    // With nothing shown, the last point alone is used; otherwise the point before the first shown
    // one is taken in as well.
    const BoxChartPoint* begin = shown.empty() ? &boxPoints_.back() : shown.data();
    if (begin != boxPoints_.data())
        --begin;
    const BoxChartPoint* end = shown.empty() ? &boxPoints_.back() + 1 : shown.data() + shown.size();
    float low = FLT_MAX, high = -FLT_MAX;
    for (const BoxChartPoint* p = begin; p != end; ++p) {
        low = std::min(low, p->price);
        high = std::max(high, p->price);
    }
    // Room of a twentieth of the price span, but at least a thousandth of the high (or of 1): 90
    // to 110 gives 1.0, while a flat 50 gives 0.05.
    const float row = std::max((high - low) / 20, std::max(high, 1.0f) * 0.001f);
    // A user shift moves the whole range by whole rows; fitting drops it.
    const float shift = boxFitted_ ? 0.0f : float(boxRowShift_) * row;
    range->minimum = low - row + shift;
    range->maximum = high + row + shift;
    // The log flag is cleared, so the range and its even row room stay linear.
    range->flags = uint8_t((range->flags & ~kRangeLogarithmic) | kRangeFixed);
    range->yTop = pane->top;
    range->yBottom = pane->bottom;
}

// Moves one column from the current first column either way; FitBoxColumns uses the offset on the
// next build while the chart is not fitted.
bool EodChartView::ScrollBoxes(int direction)
{
    if (!BoxMode())
        return false;
    boxColumnOffset_ = boxFirstColumn_ + (direction < 0 ? -1 : 1);
    return true;
}

// Styles with indexed rows move the lowest row, kept at 0 or above except in view kind 8; the
// others move by a count of price rows that FitBoxRange multiplies by its row size.
bool EodChartView::ShiftBoxes(int direction)
{
    if (!BoxMode())
        return false;
    if (BoxIndexedRows(Style())) {
        const int32_t row = boxLowRow_ + (direction < 0 ? -1 : 1);
        boxRowOffset_ = view_.kind == 8 ? row : std::max(row, 0);
    } else {
        boxRowShift_ += direction < 0 ? -1 : 1;
    }
    return true;
}

// Steps the box size setting by delta, then drops the offsets and the pick so the new size is
// fitted afresh before the change is reported.
bool EodChartView::ZoomBoxes(int delta)
{
    if (!BoxMode())
        return false;
    GraphSetting& s = Setting();
    gs::SetU8(s, gs::kBoxSizeSpace, ZoomBoxStep(gs::U8(s, gs::kBoxSizeSpace), delta));
    ResetBoxOffsets();
    Changed(false);
    return true;
}

// Returns every offset to automatic fitting and clears the point-and-figure pick.
void EodChartView::ResetBoxOffsets()
{
    boxColumnOffset_ = boxRowOffset_ = kBoxAuto;
    boxRowShift_ = 0;
    boxPick_.reset();
}

int32_t EodChartView::BoxChartDays() const
{
    // A box chart is built from the whole history up to the shown end (point and figure: to the
    // last day), whatever range is limited.
    const int32_t end = Style() == 5 ? INT32_MAX : shownEnd_;
    // Days with a zero date are not counted.
    return int32_t(std::count_if(days_.begin(), days_.end(),
                                 [&](const DayRecord& d) { return d.date != 0 && d.date <= end; }));
}

// Maps a pixel to a column and box, measuring from the x of the first shown column and from the
// pane's bottom with the current lowest row.
BoxHit EodChartView::BoxAt(const TimeBand& band, const GraphPane& price, int32_t x, int32_t y) const
{
    return BoxHitTest(x, y, view_.IndexToXScale(&band.scale, boxFirstColumn_), boxFirstColumn_, BoxColumnWidth(),
                      BoxRowHeight(), price.bottom, boxLowRow_);
}

// Describes the column under the pointer: its dates from its first point to its last, and its
// prices from the point before it to its last. Outside box mode, or with no points, it gives the
// day count instead.
std::string EodChartView::DescribeBoxSelection(int32_t x, int32_t y) const
{
    const TimeBand* band = view_.timeBands;
    const GraphPane* pane = view_.FindPane(kPanePrice);
    if (!BoxMode() || !band || !pane || boxPoints_.empty())
        return StringPrintf("%d trading days", BoxChartDays());
    const BoxHit hit = BoxAt(*band, *pane, x, y);
    // The column is kept within the built steps, so a pointer past either end reports the nearest
    // column.
    const int32_t column = std::clamp<int32_t>(hit.column, 0, int32_t(boxPoints_.back().step));
    auto at = std::find_if(boxPoints_.begin(), boxPoints_.end(),
                           [&](const BoxChartPoint& p) { return int32_t(p.step) >= column; });
    // Past the last step, the last point is used.
    if (at == boxPoints_.end())
        --at;
    auto last = at;
    while (last + 1 != boxPoints_.end() && (last + 1)->step == at->step)
        ++last;
    // The first point has no point before it, so its own price starts the range.
    const BoxChartPoint& before = at == boxPoints_.begin() ? *at : *(at - 1);
    std::string text = "From " + FormatDate(PackedDate(at->firstDate)) + " to " + FormatDate(PackedDate(last->lastDate));
    // A last day with a unit of zero or less formats in hundredths.
    const float unit = days_.back().unit > 0 ? days_.back().unit : 0.01f;
    text += StringPrintf("  %s - %s", FormatPriceInUnit(before.price, unit, minor_).c_str(),
                         FormatPriceInUnit(last->price, unit, minor_).c_str());
    return text;
}

// The point under the pointer as its dates and price, or an empty string when no point sits at
// that column and box.
std::string EodChartView::DescribeBoxUnder(int32_t x, int32_t y) const
{
    const TimeBand* band = view_.timeBands;
    const GraphPane* pane = view_.FindPane(kPanePrice);
    if (!BoxMode() || !band || !pane || boxPoints_.empty())
        return {};
    const BoxHit hit = BoxAt(*band, *pane, x, y);
    const BoxChartPoint* point = FindBoxChartPoint(boxPoints_, hit.column, hit.box, BoxIndexedRows(Style()));
    if (!point)
        return {};
    const float unit = days_.back().unit > 0 ? days_.back().unit : 0.01f;
    return StringPrintf("Box (%s - %s, %s)", FormatDate(PackedDate(point->firstDate)).c_str(),
                        FormatDate(PackedDate(point->lastDate)).c_str(),
                        FormatPriceInUnit(point->price, unit, minor_).c_str());
}

void EodChartView::PickBox(int32_t x, int32_t y)
{
    const TimeBand* band = view_.timeBands;
    const GraphPane* pane = view_.FindPane(kPanePrice);
    // The pick is cleared first, so a click outside a point-and-figure chart leaves none.
    boxPick_.reset();
    if (!BoxMode() || Style() != 5 || !band || !pane || boxPoints_.empty())
        return;
    const BoxHit hit = BoxAt(*band, *pane, x, y);
    const int32_t column = std::clamp<int32_t>(hit.column, 0, int32_t(boxPoints_.back().step));
    boxPick_ = BoxPick{column, hit.box};
}

// Two texts, point and figure only: the span from the picked box to the one under the pointer, and
// the value of the box under it. Both are empty until PickBox has stored a pick.
std::array<std::string, 2> EodChartView::DescribePick(int32_t x, int32_t y) const
{
    const TimeBand* band = view_.timeBands;
    const GraphPane* pane = view_.FindPane(kPanePrice);
    if (!boxPick_ || !BoxMode() || Style() != 5 || !band || !pane || boxPoints_.empty())
        return {};
    const BoxHit hit = BoxAt(*band, *pane, x, y);
    const BoxPick to{std::clamp<int32_t>(hit.column, 0, int32_t(boxPoints_.back().step)), hit.box};
    const float unit = days_.back().unit > 0 ? days_.back().unit : 0.01f;
    auto price = [&](float value) { return FormatPriceInUnit(value, unit, minor_); };
    return {DescribePointFigurePick(boxPoints_, *boxPick_, to, price), DescribeBoxValue(boxGrid_, hit.box, price)};
}

void EodChartView::BeginBoxDrag(int32_t x, int32_t y)
{
    // Records where the drag began with the offsets at that moment; the second offset is the
    // lowest row or the row shift, matching what DragBoxesTo writes back.
    boxDrag_ = {x, y, boxFirstColumn_, BoxIndexedRows(Style()) ? boxLowRow_ : boxRowShift_};
}

// Turns the pointer's move since BeginBoxDrag into column and row offsets, and returns whether
// either differs from what is shown now. The right edge is the x of the band's last index.
bool EodChartView::DragBoxesTo(int32_t x, int32_t y)
{
    const TimeBand* band = view_.timeBands;
    const GraphPane* pane = view_.FindPane(kPanePrice);
    if (!BoxMode() || !band || !pane)
        return false;
    BoxDragArea area;
    area.left = pane->left;
    area.right = band->scale.lastX;
    area.top = pane->top;
    area.bottom = pane->bottom;
    area.columnWidth = BoxColumnWidth();
    area.rowHeight = BoxRowHeight();
    // Only point and figure counts boxes from 0; the other charts' rows shift either way.
    area.belowZero = !BoxIndexedRows(Style()) || view_.kind == 8;
    const BoxHit offsets = DragBoxes(boxDrag_, x, y, area);
    const bool moved = offsets.column != boxFirstColumn_ ||
                       offsets.box != (BoxIndexedRows(Style()) ? boxLowRow_ : boxRowShift_);
    // Offsets are written even when unchanged, so the chart is no longer auto-fitted once a drag
    // moves it.
    boxColumnOffset_ = offsets.column;
    if (BoxIndexedRows(Style()))
        boxRowOffset_ = offsets.box;
    else
        boxRowShift_ = offsets.box;
    return moved;
}

std::vector<BoxAxisLabel> EodChartView::BoxAxisLabels(int32_t textHeight) const
{
    const GraphPane* pane = view_.FindPane(kPanePrice);
    // Price labels are made only for point and figure, from its box grid.
    if (!BoxMode() || Style() != 5 || !pane || boxPoints_.empty())
        return {};
    return BoxPriceAxisLabels(boxGrid_, boxLowRow_, BoxRowHeight(), pane->top, pane->bottom, textHeight);
}

std::vector<int32_t> EodChartView::BoxGridRowLines() const
{
    const GraphPane* pane = view_.FindPane(kPanePrice);
    // Row lines are made only when the box grid option is on.
    if (!BoxMode() || !pane || boxPoints_.empty() || !BoxOption(kBoxGridOption))
        return {};
    return BoxGridRows(BoxRowHeight(), pane->top, pane->bottom);
}

// Lines at 45 degrees through point-and-figure boxes, as screen segments. Only the kinds whose
// bits are set in the low four bits of the support and resistance setting are traced.
std::vector<EodChartView::ScreenLine> EodChartView::FortyFiveDegreeLines() const
{
    std::vector<ScreenLine> out;
    const TimeBand* band = view_.timeBands;
    const GraphPane* pane = view_.FindPane(kPanePrice);
    if (!BoxMode() || Style() != 5 || !band || !pane || boxPoints_.empty())
        return out;
    const GraphSetting& s = Look();
    const uint32_t enabled = gs::U32(s, gs::kSupportResist) & 15;
    if (!enabled)
        return out;
    const int32_t lastShown = boxFirstColumn_ + (pane->right - pane->left) / BoxColumnWidth();
    const int32_t h = BoxRowHeight();
    // A box's centre: rows count up from the pane's bottom, so with bottom 400, height 10 and a
    // box two above the lowest row, y is 375.
    auto y = [&](int32_t box) { return int32_t(pane->bottom - (double(box) - boxLowRow_ + 0.5) * h); };
    auto x = [&](int32_t column) { return view_.IndexToXScale(&band->scale, column); };
    for (const FortyFiveLine& line : TraceFortyFiveDegreeLines(boxPoints_, enabled)) {
        ScreenLine l;
        // Each line kind has its own pen, four bytes apart after the setting's first word.
        l.pen = gs::U32(s, gs::kSupportResist + 4 + 4 * size_t(line.kind));
        l.x0 = x(line.startColumn);
        l.y0 = y(line.startBox);
        // An unbroken line runs on to the last shown column.
        const int32_t endColumn = line.open ? std::max(lastShown, line.endColumn) : line.endColumn;
        // Slope in boxes per column, by integer division; a line with no length takes +1 for odd
        // kinds and -1 for even ones.
        const int32_t slope = line.endColumn == line.startColumn ? (line.kind & 1 ? 1 : -1)
                                                                 : (line.endBox - line.startBox) /
                                                                       (line.endColumn - line.startColumn);
        l.x1 = x(endColumn);
        l.y1 = y(line.startBox + slope * (endColumn - line.startColumn));
        out.push_back(l);
    }
    return out;
}

// The column at a pixel, by the same test as BoxAt with the rows zeroed; 0 when there is no band.
int32_t EodChartView::BoxColumnOfX(int32_t x) const
{
    const TimeBand* band = view_.timeBands;
    if (!band)
        return 0;
    return BoxHitTest(x, 0, view_.IndexToXScale(&band->scale, boxFirstColumn_), boxFirstColumn_, BoxColumnWidth(),
                      BoxRowHeight(), 0, 0)
        .column;
}

} // namespace qv
