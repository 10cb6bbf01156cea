// The daily chart's indicator windows.
#include "charts/IndicatorWindows.h"

#include "chartmodel/BarColour.h"
#include "chartmodel/ChartCanvas.h"
#include "chartmodel/EodChart.h"
#include "chartmodel/EodChartView.h"
#include "chartmodel/GraphModel.h"
#include "chartmodel/IndicatorTable.h"
#include "chartmodel/LegendModel.h"
#include "core/MovingAverage.h"
#include "chartmodel/PaneLayout.h"
#include "chartmodel/SeriesLayout.h"
#include "chartmodel/StudyKey.h"
#include "chartmodel/ViewGraph.h"
#include "charts/BoxIndicatorPanes.h"
#include "charts/IndicatorRoutes.h"
#include "charts/PadValueRange.h"
#include "core/DateText.h"
#include "core/Memory.h"
#include "core/PriceSubRecords.h"
#include "core/RecordAccess.h"
#include "core/StringPrintf.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace qv {
namespace gs = graphsetting;
namespace {

// Each add-on pane's axis is reset to this in every Compute before its first series may set its
// own.
constexpr int kDefaultDecimals = 2;
// The bit of the chart's scale flags that asks for captions in the add-on panes.
constexpr uint16_t kTitlesOnAddOns = 0x10;

// The record is read afresh from the setting on each call, so it always reflects the current
// setting.
IndicatorRecord RecordOf(const GraphSetting& setting, int window, int slot)
{
    return IndicatorRecord::Read(gs::IndicatorSlot(setting, window, slot));
}

// NaN gives an empty string, which CursorValues takes as "no value" and leaves out.
std::string ValueText(double v) { return std::isnan(v) ? std::string() : StringPrintf("%.2f", v); }

} // namespace

// Another share's daily prices, by the id and count an indicator record names it with.
std::vector<DayRecord> LoadShareHistory(uint16_t id, uint32_t count)
{
    // No record or an empty record gives an empty history. Decoded days are copied up to the
    // decoded count or the first date-0 day, and the decoded buffer is then freed.
    RecordCursor cursor = FindRecordById(id, count);
    std::vector<DayRecord> days;
    if (!cursor.record || RecordLength(cursor.record) == 0)
        return days;
    DayRecord* decoded = nullptr;
    const int32_t n = DecodePriceHistory(&cursor, &decoded, 0, false, true);
    for (int32_t i = 0; decoded && i < n && decoded[i].date != 0; ++i)
        days.push_back(decoded[i]);
    ProFree(decoded);
    return days;
}

// Maps the chart's price colour mode (0 to 8) to the volume bars' mode word; any other mode gives
// 1. For example, mode 4 gives 2.
uint32_t VolumeColourMode(int mode)
{
    static constexpr uint32_t kModes[9] = {1, 3, 3, 3, 2, 5, 5, 2, 2};
    return mode >= 0 && mode < 9 ? kModes[mode] : 1;
}

void IndicatorWindows::ClearSeries()
{
    // Every slot loses its series, result and flags together.
    for (auto& window : slots_)
        for (Slot& slot : window)
            slot = Slot{};
}

GraphSeries* IndicatorWindows::BuildSeries(int window, int row)
{
    const GraphSetting& setting = *view_.ActiveSetting();
    TimeBand* band = view_.timeBands;
    GraphPane* pane = view_.FindPane(kPaneFirstAddOn + uint32_t(window));
    const IndicatorRecord record = RecordOf(setting, window, row);
    // A window is used only when its first record is.
    if (!band || !pane || record.type == 0 || RecordOf(setting, window, 0).type == 0)
        return nullptr;
    // The series is keyed by the pane id and the record. It gets one plot element in the record's
    // first pen, and a value range when it has none.
    GraphSeries* series = AddSeries(band, pane, MakeStudyKey(pane->id, &record));
    AddPlotElement(series, 1, 0, record.pens[0], 0, 1, 0, 0, 0, 0);
    if (!series->range)
        view_.AddValueRange(series);
    slots_[size_t(window)][size_t(row)].series = series;
    return series;
}

bool IndicatorWindows::SeriesAlive(const GraphSeries* series) const
{
    // Walks every band's series list. A null series is never found, because the loop condition
    // tests it.
    for (const TimeBand* band = view_.timeBands; band && series; band = band->next)
        for (const GraphSeries* s = band->series; s; s = s->next)
            if (s == series)
                return true;
    return false;
}

const TimeBand* IndicatorWindows::band() const { return view_.timeBands; }

bool IndicatorWindows::Drawable() const
{
    // Only when the graph source kind is 0, add-ons are shown, the chart kind has bit 2 clear,
    // there are at least two bars, a first visible day exists and there is a time band.
    return view_.graphSourceKind == 0 && view_.addOnsShown && !(eod_.chartKind() & 2) && eod_.bars().size() >= 2 &&
           eod_.firstVisible() >= 0 && view_.timeBands;
}

void IndicatorWindows::Compute()
{
    for (auto& window : slots_)
        for (Slot& slot : window) {
            // Every pass starts from empty results. A series pointer the model no longer holds is
            // dropped here, so no later step follows a stale one.
            slot.result = {};
            slot.computed = slot.drew = false;
            if (!SeriesAlive(slot.series))
                slot.series = nullptr;
        }
    if (!Drawable())
        return;
    // The x table and draw view must be ready before any slot runs, since Draw and the readouts
    // use them.
    PrepareDrawView();
    const GraphSetting& setting = *view_.ActiveSetting();
    for (int w = 0; w < gs::kAddOnWindowCount; ++w) {
        view_.paneAxis[size_t(kPaneFirstAddOn) + size_t(w)].maxDecimals = kDefaultDecimals;
        if (RecordOf(setting, w, 0).type == 0)
            continue;
        // Slots run from the last to the first, in the same order Draw uses.
        for (int s = gs::kIndicatorsPerWindow - 1; s >= 0; --s)
            ComputeSlot(setting, w, s);
    }
}

void IndicatorWindows::ComputeSlot(const GraphSetting& setting, int window, int slotIndex)
{
    Slot& slot = slots_[size_t(window)][size_t(slotIndex)];
    const IndicatorRecord record = RecordOf(setting, window, slotIndex);
    GraphSeries* series = slot.series;
    // A slot with no record, series, pane, first element or value range is left empty.
    if (record.type == 0 || !series || !series->pane || !series->firstElement || !series->range)
        return;
    ValueRange& range = *series->range;
    // Unless the range is fixed, it is opened to an empty span (FLT_MAX down to -FLT_MAX), so the
    // routine's fit starts fresh.
    if (!(range.flags & kRangeFixed)) {
        range.minimum = FLT_MAX;
        range.maximum = -FLT_MAX;
    }
    // The title is cut to the series' buffer. A non-empty title from the routine replaces it
    // below.
    std::snprintf(series->title, sizeof series->title, "%s", GetIndicatorName(record).c_str());
    const bool first = series->pane->firstSeries == series;
    const IndicatorRoute& route = RouteOf(record.type);
    // Only line and pane families with a routine are computed. Any other family leaves computed
    // false, so Draw skips the slot.
    if ((route.family == IndicatorFamily::Lines || route.family == IndicatorFamily::Pane) && route.routine) {
        IndicatorInput in;
        in.record = record;
        in.days = std::span<const DayRecord>(eod_.days());
        in.firstVisibleDate = eod_.days()[size_t(eod_.firstVisible())].date;
        in.lastDate = eod_.shownEnd();
        in.shownDays = eod_.visibleCount();
        in.loadShare = LoadShareHistory;
        // Horizontal bounds come from the first time band when there is one; the vertical ones
        // come from the value range.
        in.paneLeft = band() ? band()->left : series->pane->left;
        in.paneRight = band() ? band()->right : series->pane->right;
        in.paneTop = range.yTop;
        in.paneBottom = range.yBottom;
        route.routine(in, range, slot.result, route.variant);
        slot.computed = true;
        if (!slot.result.title.empty())
            std::snprintf(series->title, sizeof series->title, "%s", slot.result.title.c_str());
    } else if (route.family == IndicatorFamily::VolumeWindow) {
        // The volume window is built into the series' own plot elements and marked as drawn.
        // computed stays false, so Draw passes over it while the legend and readouts still list
        // it.
        BuildVolumeWindow(record, *series, first);
        slot.result.wholeNumbers = true;
        slot.drew = true;
    }
    // Whole numbers force 0 decimals. A value of -1 leaves the pane's setting alone, and only the
    // pane's first series may change it. The pane id is held below kLayoutPanes.
    const int decimals = slot.result.wholeNumbers ? 0 : slot.result.decimals;
    if (first && decimals >= 0)
        view_.paneAxis[std::min<size_t>(series->pane->id, kLayoutPanes - 1)].maxDecimals = decimals;
}

void IndicatorWindows::BuildVolumeWindow(const IndicatorRecord& record, GraphSeries& series, bool)
{
    const std::vector<DayRecord>& days = eod_.days();
    const std::vector<FoldedBar>& bars = eod_.bars();
    int32_t firstFull = 0;
    // Days before the first one with full data are left out of the average. With no such day,
    // nothing is built.
    while (firstFull < int32_t(days.size()) && !IsFullDataDay(days[size_t(firstFull)]))
        ++firstFull;
    if (firstFull >= int32_t(days.size()))
        return;
    const int32_t n = int32_t(bars.size());
    // Volume bounds are taken over the folded bars. highest starts at 0, so the range never tops
    // out below zero.
    float highest = 0, lowest = FLT_MAX;
    for (const FoldedBar& b : bars) {
        highest = std::max(highest, b.values.volume);
        lowest = std::min(lowest, b.values.volume);
    }
    ValueRange& range = *series.range;
    if (!(range.flags & kRangeFixed)) {
        range.minimum = 0;
        range.maximum = highest;
        PadValueRange(range, nullptr, kPadFloorZero);
    }
    // The first element becomes the histogram; a line element follows it for the average.
    PlotElement* bars_ = series.firstElement;
    // When the first element is still the head of the elements list, a second element is added for
    // the average. Otherwise the head element serves as it, which is also where PrepareColouring
    // looks.
    PlotElement* average = bars_ == series.elements ? AddPlotElement(&series, 1, 0, record.pens[1], 0, 1, 0, 0, 0, 0)
                                                    : series.elements;
    // Style 4 is how PrepareColouring and ValueOn recognise the volume histogram.
    bars_->style = 4;
    const GraphSetting& look = view_.StyleRecord() ? *view_.StyleRecord() : *view_.ActiveSetting();
    // period3 0 takes the chart's price colours and mode. In graduated mode, the lowest and
    // highest volumes are stored bit for bit in extra[0] and extra[1] for PrepareColouring to read
    // back.
    if (record.period3 == 0) {
        bars_->colourCount = gs::kPriceColourCount;
        for (int i = 0; i < gs::kPriceColourCount; ++i)
            bars_->colours[i] = gs::PriceColour(look, i);
        const int mode = gs::U8(look, gs::kPriceColourMode);
        bars_->aux = VolumeColourMode(mode);
        if (mode == kColourGraduated) {
            std::memcpy(&bars_->extra[0], &lowest, sizeof lowest);
            std::memcpy(&bars_->extra[1], &highest, sizeof highest);
        }
    } else if (record.period3 >= 2) {
        bars_->colourCount = 3;
        bars_->colours[0] = bars_->colours[2] = record.pens[0];
        bars_->colours[1] = record.pens[2];
        bars_->aux = record.period3 == 2 ? 3 : 2;
    } else {
        bars_->colourCount = 1;
        bars_->colours[0] = record.pens[0];
        bars_->aux = 0;
    }
    // Bar items rather than bare volumes, so that the colouring rules can read the prices too.
    FreeDataArray(bars_->values);
    eod_.FillBarArray(bars_->values, kSelectVolume);

    // The average array is emptied on every pass. It is refilled only when flag bit 1 is set and
    // period2 is above 1.
    FreeDataArray(average->values);
    average->colours[0] = record.pens[1];
    if (!(record.flags & 1) || record.period2 <= 1)
        return;
    auto* out = static_cast<float*>(InitDataArray(average->values, kArrayFloats, n, 0, 0));
    average->values.flags = kSelectSkipZero;
    // A bar is folded when it covers more than one day.
    const bool folded = std::any_of(bars.begin(), bars.end(), [](const FoldedBar& b) { return b.last > b.first; });
    auto ema = CreateMovingAverage(kExponentialAverage, record.period2, 0, 0);
    int32_t needed = 0, leadIn = 0;
    // Prepare's needed and lead-in counts are not used below.
    ema->Prepare(needed, leadIn);
    if (folded) {
        // Bars of several days hold their summed volumes: the average runs over the bars shown, so
        // that it is an average of what the window draws and never rises above its tallest bar.
        ema->Prime(bars.front().values.volume);
        for (int32_t i = 0; i < n; ++i) {
            out[i] = float(ema->Next(bars[size_t(i)].values.volume));
            ema->DropOldest();
        }
        return;
    }
    // Unfolded, the average runs over every day from the first full one. Earlier days stay 0.
    ema->Prime(days[size_t(firstFull)].volume);
    std::vector<float> perDay(days.size(), 0.0f);
    for (size_t k = size_t(firstFull); k < days.size(); ++k) {
        perDay[k] = float(ema->Next(days[k].volume));
        ema->DropOldest();
    }
    for (int32_t i = 0; i < n; ++i) {
        // Each bar takes the average on its last day; a last day beyond the history gives 0.
        const size_t day = size_t(bars[size_t(i)].last);
        out[i] = day < perDay.size() ? perDay[day] : 0.0f;
    }
}

// Finds the volume-window slot whose series' first element is this style-4 element, and copies its
// colour mode into the layout. The graduated bounds are copied too. Without a match the layout is
// left untouched, and only the first match is used.
void IndicatorWindows::PrepareColouring(const PlotElement& element, CGraphSeriesLayout& layout) const
{
    const GraphSetting& setting = *view_.ActiveSetting();
    for (int w = 0; w < gs::kAddOnWindowCount; ++w)
        for (int s = 0; s < gs::kIndicatorsPerWindow; ++s) {
            const GraphSeries* series = slots_[size_t(w)][size_t(s)].series;
            if (!series || series->firstElement != &element || element.style != 4 ||
                RouteOf(RecordOf(setting, w, s).type).family != IndicatorFamily::VolumeWindow)
                continue;
            layout.colourMode = element.aux;
            if (element.aux == kColourGraduated) {
                std::memcpy(&layout.signalOrLow, &element.extra[0], sizeof layout.signalOrLow);
                std::memcpy(&layout.gradientHigh, &element.extra[1], sizeof layout.gradientHigh);
            }
            // With the chart colouring by volume against its average, each bar is held against the
            // window's own average line where it has one.
            const PlotElement* average = series->elements;
            const GraphSetting& look = view_.StyleRecord() ? *view_.StyleRecord() : setting;
            // The layout points into the average element's float data, so that array must outlive
            // the layout's use. The counts must match bar for bar.
            if (RecordOf(setting, w, s).period3 == 0 && gs::U8(look, gs::kPriceColourMode) == kColourVolumeSignal &&
                average && average != &element && average->values.count == element.values.count &&
                average->values.type == kArrayFloats && average->values.data) {
                layout.colourMode = kColourVolumeSignal;
                layout.pointSignals = static_cast<const float*>(average->values.data);
                layout.pointSignalCount = average->values.count;
            }
            return;
        }
}

void IndicatorWindows::PrepareDrawView()
{
    const std::vector<FoldedBar>& bars = eod_.bars();
    const TimeBand* band = view_.timeBands;
    // One x per visible day. Entries never written stay 0, and a 0 ends a line in
    // DrawIndicatorLine.
    xs_.assign(size_t(eod_.visibleCount()), 0);
    const int32_t first = eod_.firstVisible();
    // The days of a bar of several days are spread over the bar's width.
    for (size_t b = 0; b < bars.size(); ++b) {
        const int32_t x = view_.IndexToXScale(&band->scale, int32_t(b));
        const int32_t next = view_.IndexToXScale(&band->scale, int32_t(b) + 1);
        const int32_t days = bars[b].last - bars[b].first + 1;
        for (int32_t d = bars[b].first; d <= bars[b].last; ++d)
            if (d - first >= 0 && d - first < int32_t(xs_.size()))
                xs_[size_t(d - first)] = x + int32_t((int64_t(next) - x) * (d - bars[b].first) / days);
    }
    const GraphSetting& look = view_.StyleRecord() ? *view_.StyleRecord() : *view_.ActiveSetting();
    drawView_ = IndicatorDrawView{};
    drawView_.shownDays = eod_.visibleCount();
    drawView_.daysBeforeShown = first;
    // The view's xs is a span over xs_, so xs_ must not be reassigned between this and Draw.
    drawView_.xs = xs_;
    drawView_.left = band->left;
    drawView_.right = band->right;
    // Pixels per day: the scale's pixels per bar divided by the days per bar of its code, taken as
    // at least 1.
    drawView_.barSpacing = eod_.scale().pixelsPerBar / std::max<int32_t>(DaysPerBar(eod_.scale().code), 1);
    drawView_.upColour = gs::U32(look, gs::kVolumeUpColour);
    drawView_.downColour = gs::U32(look, gs::kVolumeDownColour);
    drawView_.levelColour = gs::U32(look, gs::kGridPenH);
    drawView_.captionColour = gs::U32(look, gs::kTitleTextColour);
    drawView_.captions = (gs::U16(look, gs::kScaleFlags) & kTitlesOnAddOns) != 0;
    // The caption callback captures this object, so the view must not outlive it.
    drawView_.buildCaption = [this](const GraphSeries& s) { return view_.BuildPaneCaption(s); };
}

void IndicatorWindows::Draw(ChartCanvas& canvas)
{
    if (!Drawable())
        return;
    const GraphSetting& setting = *view_.ActiveSetting();
    for (int w = 0; w < gs::kAddOnWindowCount; ++w)
        for (int s = gs::kIndicatorsPerWindow - 1; s >= 0; --s) {
            Slot& slot = slots_[size_t(w)][size_t(s)];
            // Only computed slots are drawn; the volume window is drawn by the model.
            if (!slot.computed || !slot.series)
                continue;
            const bool first = slot.series->pane->firstSeries == slot.series;
            // Where the model titles the pane with its series' names, the drawer adds no caption.
            IndicatorDrawView view = drawView_;
            // Each slot gets its own copy of the view so that turning off its caption leaves the
            // shared view unchanged.
            view.captions = drawView_.captions && !slot.series->pane->showTitles;
            if (slot.result.paneKind != 0) {
                DrawPane(canvas, slot, RecordOf(setting, w, s), view, first);
                continue;
            }
            if (slot.result.lines.empty())
                continue;
            canvas.ClipToPane(slot.series->pane);
            int drew = 0;
            for (size_t i = 0; i < slot.result.lines.size(); ++i) {
                const IndicatorLine& line = slot.result.lines[i];
                // drew holds the result of the last line tried. A line drawn only after another is
                // skipped when that line failed or the range is empty.
                if (line.onlyAfterDrawn && (!drew || IsRangeEmpty(*slot.series->range)))
                    continue;
                IndicatorLineArgs args;
                args.element = slot.series->firstElement;
                args.pen = line.pen;
                args.values = line.values;
                args.leadIn = line.leadIn;
                args.flags = line.polyline ? kDrawPolyline : 0;
                args.histogram = line.histogram;
                args.barColours = line.barColours;
                if (i == 0) {
                    args.levels = slot.result.levels;
                    args.attach = first;
                }
                drew = DrawIndicatorLine(canvas, view, args);
                if (i == 0)
                    slot.drew = drew != 0;
            }
            canvas.ClipToPane(nullptr);
        }
}

// Draws one point-and-figure, equivolume or Kagi pane, clipped to its pane.
void IndicatorWindows::DrawPane(ChartCanvas& canvas, Slot& slot, const IndicatorRecord& record,
                                const IndicatorDrawView& view, bool first)
{
    const GraphSeries& series = *slot.series;
    canvas.ClipToPane(series.pane);
    if (first && view.captions)
        canvas.PaneCaption(*series.pane, view.buildCaption ? view.buildCaption(series) : series.title,
                           view.captionColour);
    const GraphSetting& look = view_.StyleRecord() ? *view_.StyleRecord() : *view_.ActiveSetting();
    BoxPaneLook colours;
    colours.background = gs::U32(look, gs::kBackground);
    colours.gridPen = gs::U32(look, gs::kGridPenH);
    colours.textColour = gs::U32(look, gs::kScaleTextColour);
    // A Kagi window on the chart's own time scale places each point at its first day.
    if (slot.result.paneKind == 55 && (record.flags & 2))
        for (PaneColumn& c : slot.result.boxes) {
            const int32_t shown = c.record - view.daysBeforeShown;
            const int32_t at = std::clamp<int32_t>(shown, 0, int32_t(view.xs.size()) - 1);
            c.left = view.xs.empty() ? c.left : shown < 0 ? view.left : view.xs[size_t(at)];
        }
    DrawBoxPane(canvas, slot.result, record, *series.pane, *series.range, colours);
    // An empty box list marks the slot undrawn, which hides it from the legend and the readouts.
    slot.drew = !slot.result.boxes.empty();
    // The element keeps the table for the readout: (box count or volume, first date, left x) per
    // column or box, ended by the end mark, 65535 and the pane's right edge.
    std::vector<double> table;
    for (const PaneColumn& c : slot.result.boxes) {
        // Kind 15 gives box counts, 55 closes, and any other kind volumes. With two columns the
        // table holds six values, plus three more for the end.
        table.push_back(slot.result.paneKind == 15 ? c.boxes : slot.result.paneKind == 55 ? c.close : c.volume);
        table.push_back(c.date);
        table.push_back(c.left);
    }
    // The table is attached only for the pane's first series, and only when it drew, with a
    // lead-in of 0.
    if (first && slot.drew) {
        table.insert(table.end(), {kIndicatorEndMark, 65535.0, double(series.pane->right)});
        AttachLineValues(series.firstElement, table, 0);
    }
    canvas.ClipToPane(nullptr);
}

void IndicatorWindows::FillLegend(LegendSource& source, int32_t cursorDay) const
{
    // Every slot that drew adds a line, in window and slot order.
    source.indicators.clear();
    for (const auto& window : slots_)
        for (const Slot& slot : window) {
            if (!slot.drew || !slot.series || !slot.series->firstElement)
                continue;
            LegendIndicatorLine line;
            line.name = slot.series->title;
            line.pen = slot.series->firstElement->colours[0];
            // The latest value is on the last shown day, counted from the first loaded day.
            line.latest = ValueOn(slot, drawView_.daysBeforeShown + drawView_.shownDays - 1);
            if (cursorDay >= 0)
                line.cursor = ValueOn(slot, cursorDay);
            source.indicators.push_back(std::move(line));
        }
}

std::string IndicatorWindows::ValueOn(const Slot& slot, int32_t day) const
{
    // Reads the slot's first element, so the series and its first element must exist; both callers
    // check them first.
    const PlotElement& e = *slot.series->firstElement;
    // The volume window plots the days' volumes themselves.
    if (e.style == 4 && e.values.type == kArrayBars) {
        const std::vector<DayRecord>& days = eod_.days();
        return day >= 0 && day < int32_t(days.size()) ? VolumeAmountText(days[size_t(day)].volume) : std::string();
    }
    if (!slot.computed || slot.result.lines.empty())
        return {};
    const IndicatorLine& line = slot.result.lines[0];
    // Uses the same lead-in mapping as the drawing, so the readout matches the plotted point.
    const double value = LineValueAt(line.values, line.leadIn, day, drawView_.daysBeforeShown);
    // Volume sums (accumulation, Chaikin, on-balance volume) read in the units their pane shows.
    if (slot.result.wholeNumbers && !std::isnan(value))
        return VolumeAmountText(float(value));
    return ValueText(value);
}

std::string IndicatorWindows::CursorValues(uint32_t paneId, int32_t day) const
{
    // Pane ids outside the add-on panes give an empty string.
    if (paneId < kPaneFirstAddOn || paneId >= kPaneFirstAddOn + uint32_t(gs::kAddOnWindowCount))
        return {};
    std::string text;
    for (const Slot& slot : slots_[paneId - kPaneFirstAddOn]) {
        if (!slot.drew || !slot.series || !slot.series->firstElement)
            continue;
        const std::string value = ValueOn(slot, day);
        if (value.empty())
            continue;
        // Each slot that drew and has a value adds its title and value, separated from the one
        // before by two spaces.
        text += (text.empty() ? "" : "  ") + std::string(slot.series->title) + " " + value;
    }
    return text;
}

std::optional<std::array<std::string, 2>> IndicatorWindows::BoxPaneReadout(uint32_t paneId, int32_t x,
                                                                           double value) const
{
    // Gives nothing outside the add-on panes, or when no slot there drew a box pane.
    if (paneId < kPaneFirstAddOn || paneId >= kPaneFirstAddOn + uint32_t(gs::kAddOnWindowCount))
        return std::nullopt;
    for (const Slot& slot : slots_[paneId - kPaneFirstAddOn]) {
        const IndicatorResult& r = slot.result;
        if (!slot.drew || r.paneKind == 0 || r.boxes.empty())
            continue;
        // The column, box or line whose left edge is the last at or before x (the first one left of it).
        size_t at = 0;
        double level = r.baseLevel;
        for (size_t i = 0; i < r.boxes.size() && r.boxes[i].left <= x; ++i) {
            at = i;
            if (i > 0)
                level += r.boxes[i - 1].boxes * r.boxSize;
        }
        const PaneColumn& c = r.boxes[at];
        const std::string from = FormatDate(PackedDate(c.date)), to = FormatDate(PackedDate(c.lastDate));
        // Equivolume gives one text: the range when the box spans more than one day, else its
        // single date.
        if (r.paneKind == 41)
            return std::array<std::string, 2>{c.lastDate > c.date ? "From " + from + " to " + to : from, {}};
        std::array<std::string, 2> texts{"From " + from + " to " + to, {}};
        if (r.paneKind == 15 && value > 0 && c.boxes != 0) {
            level += c.boxes * r.boxSize;
            texts[1] = c.boxes > 0 ? StringPrintf("Up %0.0f X's to %0.02f", c.boxes, level)
                                   : StringPrintf("Dn %0.0f O's to %0.02f", -c.boxes, level);
        }
        return texts;
    }
    return std::nullopt;
}

const IndicatorResult* IndicatorWindows::result(int window, int slot) const
{
    const Slot& s = slots_[size_t(window)][size_t(slot)];
    // Null until the slot has been computed in the current pass.
    return s.computed ? &s.result : nullptr;
}

} // namespace qv
