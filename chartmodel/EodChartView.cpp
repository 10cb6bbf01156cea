// The end-of-day chart's data side: history, layout pass, time band, series and readouts.
#include "chartmodel/EodChartView.h"
#include "chartmodel/EodChartViewParts.h"

#include "chartmodel/BarColour.h"
#include "chartmodel/ChartToggles.h"
#include "chartmodel/EventArray.h"
#include "chartmodel/GraphModel.h"
#include "chartmodel/GraphSettingLayout.h"
#include "chartmodel/IndicatorCalc.h"
#include "chartmodel/MovAvgLines.h"
#include "chartmodel/IndicatorRecord.h"
#include "chartmodel/RangeVolumeCalcs.h"
#include "chartmodel/IndicatorTable.h"
#include "chartmodel/LegendModel.h"
#include "chartmodel/PaneLayout.h"
#include "chartmodel/PriceEdits.h"
#include "chartmodel/SeriesLayout.h"
#include "chartmodel/StudyKey.h"
#include "chartmodel/StudyKeyCollector.h"
#include "chartmodel/ViewGraph.h"
#include "charts/FortyFiveDegreeLines.h"
#include "core/CapitalChanges.h"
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
using eodchart::DaysFromTo;
using eodchart::kVolumeBars;
using eodchart::SetTitle;
namespace {

// Bit of the volume pane byte that asks for the volume signal line. It sits beside kVolumeBars,
// and BuildVolumeSeries builds the volume series when either bit is set. ComputeVolumeSignal also
// computes the signal when the price colour mode is the volume-signal rule.
constexpr uint8_t kVolumeSignalLine = 2;
// The volume colour schemes.
constexpr uint8_t kVolumeByPriceScheme = 0;
// Scheme 1 and any value not named here fall to the default branch of VolumeColours: every bar
// drawn in the up colour.
constexpr uint8_t kVolumeByVolumeChange = 2;
constexpr uint8_t kVolumeByPriceMove = 3;
// Used by ComputeVolumeSignal when the setting's signal period is 0.
constexpr uint16_t kDefaultSignalPeriod = 25;
// Bar styles 1-3: OHLC (open and close ticks in the tick pen), HLC (the close tick), HL.
constexpr uint32_t kBarFlags[4] = {0x38000, 0x30000, 0, 0};

// Gives the number of pens a price colour mode draws with; a mode outside 0..8 counts as one. For
// example, mode 5 gives 5 and mode 9 gives 1. BuildSeries and VolumeColours clamp pen indices to
// this count minus one.
int ColourCount(int mode)
{
    static constexpr int kCounts[9] = {1, 3, 3, 3, 2, 5, 5, 2, 2};
    return mode >= 0 && mode < 9 ? kCounts[mode] : 1;
}

} // namespace

// The setting that ranges, averages, pivots, swing charts and events read, and that WriteRange
// writes back. Look can differ from it while a graph design is open.
GraphSetting& EodChartView::Setting() const { return *view_.ActiveSetting(); }

// The chart's look comes from the style in force: the graph design's copy while the design is open.
const GraphSetting& EodChartView::Look() const
{
    const GraphSetting* style = view_.StyleRecord();
    return style ? *style : Setting();
}

int EodChartView::Style() const
{
    // Any style above 8 reads as style 0, the close line. For example, a stored 9 draws as a line.
    int style = gs::U8(Look(), gs::kPriceDisplay);
    return style <= 8 ? style : 0;
}

int EodChartView::DrawStyle() const
{
    // A range without a day of open, high and low prices draws its closes as a line; a reversal chart
    // against the dates stands on one bar a day, as the line does.
    return (firstMarkedVisible_ < 0 && !BoxMode()) || DatedReversal() ? 0 : Style();
}

// Tests one bit of the box chart flags word, read from the style in force rather than from the
// active setting.
bool EodChartView::BoxOption(uint16_t bit) const { return (gs::U16(Look(), gs::kBoxChartFlags) & bit) != 0; }

bool EodChartView::BoxMode() const
{
    // True when the chart kind for this style puts boxes or columns on the x axis instead of
    // dates. BuildTimeBand, BuildSeries and most readouts take separate box paths when it holds.
    return (ChartKindFlags(Style(), BoxOption(kBoxOptionDatedReversal)) & kChartBoxAxis) != 0;
}

bool EodChartView::DatedReversal() const
{
    // True for a reversal kind drawn against dates: the reversal flag set and the box-axis flag
    // clear.
    return (ChartKindFlags(Style(), BoxOption(kBoxOptionDatedReversal)) & (kChartReversal | kChartBoxAxis)) ==
           kChartReversal;
}

DateRangeSetting EodChartView::ReadRange() const
{
    // Packs the four range words of the active setting; WriteRange stores the same four, so a
    // read, change and write round trip keeps the other words untouched.
    const GraphSetting& s = Setting();
    return {gs::U16(s, gs::kDateRangeFlags), gs::U16(s, gs::kDateRangeStart), gs::U16(s, gs::kDateRangeCount),
            gs::U16(s, gs::kDateRangeEnd)};
}

void EodChartView::WriteRange(const DateRangeSetting& range)
{
    GraphSetting& s = Setting();
    gs::SetU16(s, gs::kDateRangeFlags, range.word);
    gs::SetU16(s, gs::kDateRangeStart, range.start);
    gs::SetU16(s, gs::kDateRangeCount, range.length);
    gs::SetU16(s, gs::kDateRangeEnd, range.end);
}

// Copies the given days, resets the display range and axis end, and marks the range dirty, so the
// next LayoutPass works the range out afresh from the setting. The key and setting index it
// records let LoadAndLayout skip reloading an unchanged share.
void EodChartView::SetHistory(const DayRecord* days, int32_t count, uint32_t key)
{
    priceEdit_.Forget();
    days_.clear();
    // The copy stops at the first day dated 0, so records after it are dropped. A null days
    // pointer or a count of 0 leaves the history empty.
    for (int32_t i = 0; days && i < count && days[i].date != 0; ++i)
        days_.push_back(days[i]);
    hasStream_ = !days_.empty();
    // Set true here for every load; LoadShare overwrites it once it knows whether adjusted prices
    // were applied.
    storedShown_ = true;
    loaded_ = true;
    key_ = key;
    settingIndex_ = view_.SettingIndex();
    display_ = {};
    axisEnd_ = 0;
    rangeDirty = true;
}

void EodChartView::LoadShare(const RecordCursor& cursor)
{
    RecordCursor c = cursor;
    DayRecord* days = nullptr;
    // A portfolio's profit (and a value with overdrawn cash) goes below zero and back: its days keep
    // their sign, where a share's price of 0 or less reads as the least price.
    const uint32_t flags = view_.graphSourceKind != 0 ? kKeepNonPositivePrices : 0;
    // DecodePriceHistory allocates the day array; SetHistory copies it into days_, which is why
    // ProFree below can release it straight away.
    int32_t count = DecodePriceHistory(&c, &days, flags, false, false);
    // The key is the record's 16-bit word at offset 2, shifted left by 8, plus the cursor count
    // plus one. For example, word 0x0012 with count 4 gives 0x1205. LoadAndLayout builds the key
    // the same way, and a mismatch there would reload the share on every pass.
    SetHistory(days, count, (uint32_t(LoadU16(cursor.record + 2)) << 8) + cursor.count + 1);
    ProFree(days);
    // A portfolio's or a list's history is the program's own: only a share's prices take corrections.
    if (view_.graphSourceKind == 0)
        priceEdit_.Load(cursor);
    // The stream holds the prices as traded; price editing works on them as stored.
    adjustedShown_ = WantsAdjustedPrices() && !view_.priceEditMode;
    // The days stay as stored unless adjusted prices are wanted and the capital-change adjustment
    // reports true.
    storedShown_ = !adjustedShown_ || !AdjustForCapitalChanges(days_);
    name_ = FormatShareTitle(cursor);
    // The low three bits of the record's type byte pick the currency unit; a null record gives
    // minor unit 0.
    minor_ = cursor.record ? GetCurrencyUnitSymbols(cursor.record[RecordLayout::TypeByte] & 7).minor : 0;
    // A portfolio's value or profit is money in pounds; a list's composite is an index.
    if (view_.graphSourceKind & (kSourcePortfolioValue | kSourcePortfolioProfit))
        minor_ = kPoundSign;
    else if (view_.graphSourceKind != 0)
        minor_ = 0;
    // The epic code feeds the title and the price watermark; both skip it when it is empty.
    code_ = cursor.record ? std::string(GetRecordTexts(cursor.record).epic) : std::string();
    view_.NoteCurrencyUnit(view_.graphSourceKind == 0 ? &cursor : nullptr);
    recordClass_ = cursor.record ? GetRecordClass(&cursor) : 0;
}

EodChartView::~EodChartView()
{
    // source_ is the built or handed-over record of a portfolio or list source, owned here.
    ProFree(source_);
}

bool EodChartView::BuildSourceHistory(uint32_t sourceKind)
{
    // A record already prepared for the list is taken over and replaces any earlier one. Otherwise
    // source_ is rebuilt; on failure the method returns false before Reload, so the chart keeps
    // what it had loaded.
    uint8_t* handed = TakeGraphSource(view_.list, sourceKind);
    if (handed) {
        ProFree(source_);
        source_ = handed;
    } else if (!BuildGraphSourceRecord(source_, view_, sourceKind)) {
        return false;
    }
    // Reload only clears loaded_ and the range, so the rebuilt source is read at the next
    // LoadAndLayout.
    Reload();
    return true;
}

void EodChartView::LoadAndLayout()
{
    // The order matters here: choose the record, reload it only if stale, load the added graphs,
    // lay out the range, and then compute the volume signal. The signal reads days_ as the reload
    // left it.
    ShareList* list = FillListForShareViews(view_.GetActiveShareList());
    const RecordCursor* cursor = CurrentEntry(list);
    // A portfolio or list chart reads its own source record, at count 0, in place of the list's
    // current entry.
    const RecordCursor sourceCursor{source_, 0};
    if (view_.graphSourceKind != 0 && source_)
        cursor = &sourceCursor;
    if (cursor && cursor->record) {
        uint32_t key = (uint32_t(LoadU16(cursor->record + 2)) << 8) + cursor->count + 1;
        // The Graph option on adjusted prices loads the days again, though not under price editing,
        // which keeps its corrections until it ends.
        const bool adjustment = adjustedShown_ != WantsAdjustedPrices() && !view_.priceEditMode;
        // A reload happens when nothing is loaded yet, the entry's key differs, the active setting
        // changed, or the adjustment wish changed.
        if (!loaded_ || key != key_ || settingIndex_ != view_.SettingIndex() || adjustment)
            LoadShare(*cursor);
    }
    // Added graphs are reloaded on every pass, even when the share itself was not; with no entry
    // they get a null record.
    addedGraphs_.Load(Setting(), cursor ? cursor->record : nullptr, view_.graphSourceKind);
    LayoutPass();
    ComputeVolumeSignal();
}

bool EodChartView::WantsAdjustedPrices() const
{
    // Portfolio and list sources always take adjusted prices; a share takes them only under the
    // Graph option.
    return view_.graphSourceKind != 0 || ChartOptions().adjustedPrices;
}

void EodChartView::Reload()
{
    // Clearing loaded_ makes the next LoadAndLayout call LoadShare even when the key is unchanged.
    loaded_ = false;
    display_ = {};
    axisEnd_ = 0;
    rangeDirty = true;
}

void EodChartView::OnDoubleClick()
{
    axisEnd_ = 0;
    // With a no-data message or no days, the range goes back to the setting's own. Otherwise the
    // view spans the first to the last price date, and clearing rangeDirty keeps LayoutPass from
    // replacing that span with the setting's range.
    if (message_.empty() || days_.empty()) {
        rangeDirty = true;
        return;
    }
    display_ = {firstPriceDate(), lastPriceDate()};
    rangeDirty = false;
}

// Another chart on the same setting may have changed its date-range limit or its future bars: this
// chart then works its range and axis end out again, as the chart that made the change did.
void EodChartView::NoteSharedSettingChanges()
{
    const DateRangeSetting range = ReadRange();
    const uint16_t future = gs::U16(Setting(), gs::kShowFutureBars);
    // Changes count only when this pass sees the same setting as the last one. A switch of setting
    // reloads the share anyway, and laidOut_ is refreshed on every pass so each change is acted on
    // once.
    const bool seen = laidOut_.settingIndex == view_.SettingIndex();
    if (seen && (range.word != laidOut_.rangeWord || range.length != laidOut_.rangeLength))
        rangeDirty = true;
    if (seen && future != laidOut_.future)
        axisEnd_ = 0;
    laidOut_ = {view_.SettingIndex(), range.word, range.length, future};
}

void EodChartView::LayoutPass()
{
    // LayoutPass turns the stored range into display_, the axis end, shownEnd_, the visible day
    // counts and the future bar count. BuildTimeBand and the readouts read all of these
    // afterwards.
    const int32_t first = firstPriceDate(), last = lastPriceDate();
    NoteSharedSettingChanges();
    if (rangeDirty) {
        axisEnd_ = 0;
        DateRangeSetting range = ReadRange();
        // ComputeDisplayRange can adjust the range words as well as fill display_, so they are
        // written back to the setting.
        ComputeDisplayRange(range, days_.data(), int32_t(days_.size()), display_);
        WriteRange(range);
        rangeDirty = false;
    }
    // A display start of 0 means no start: the chart begins at the first price.
    if (display_.start == 0)
        display_.start = first;
    if (display_.end > last)
        display_.end = last;
    const GraphSetting& s = Setting();
    const FutureSetting future{gs::U16(s, gs::kShowFutureBars), gs::U16(s, gs::kShowFutureSecond),
                               uint16_t(gs::U32(s, gs::kShowFutureThird))};
    if (axisEnd_ == 0)
        axisEnd_ = AxisEndWithFuture(future, display_, display_.end);
    // An axis end of 65535 is replaced by the display end, so the axis stops at the last shown
    // day.
    if (axisEnd_ == 65535)
        axisEnd_ = display_.end;
    display_.end = std::min(display_.end, axisEnd_);
    // Pulls the display end back to the date of the latest day on or before it. An end that falls
    // between two trading days then ends on the earlier day.
    for (auto it = days_.rbegin(); it != days_.rend(); ++it)
        if (it->date <= display_.end) {
            display_.end = std::min<int32_t>(display_.end, it->date);
            break;
        }
    shownEnd_ = display_.end;
    // Called after shownEnd_ is set, because it may pull shownEnd_ back to the training mark.
    CutAtTrainingMark();
    firstVisible_ = firstMarkedVisible_ = -1;
    visibleCount_ = 0;
    // The scan is bounded by display_.end, not shownEnd_, so days hidden behind a training mark
    // still count as visible. It records the first visible day and the first day with open, high
    // and low.
    for (int32_t i = 0; i < int32_t(days_.size()) && days_[size_t(i)].date <= display_.end; ++i) {
        if (days_[size_t(i)].date < display_.start)
            continue;
        if (firstVisible_ < 0)
            firstVisible_ = i;
        if (firstMarkedVisible_ < 0 && HasOhlc(days_[size_t(i)]))
            firstMarkedVisible_ = i;
        ++visibleCount_;
    }
    // More than four calendar days per visible record marks the history as weekly. For example, 52
    // records over 364 days gives 7, which is weekly; 260 records over the same span gives 1,
    // which is daily.
    weekly_ = visibleCount_ > 0 && DaysFromTo(display_.start, display_.end) / visibleCount_ > 4;
    // Future bars exist only when the future option is on and the display reaches the last price.
    // For example, a trading-day count of 11 to the axis end gives 10 bars, or 2 when the history
    // is weekly.
    futureBars_ = future.on && display_.end == last ? std::max(CountTradingDays(PackedDate(display_.end),
                                                                                PackedDate(axisEnd_)) - 1, 0)
                                                    : 0;
    if (weekly_)
        futureBars_ /= 5;
}

void EodChartView::CutAtTrainingMark()
{
    trainingHidden_ = 0;
    // Nothing is cut when no training mark is set or the mark lies at or after the shown end.
    if (trainingEnd <= 0 || trainingEnd >= shownEnd_)
        return;
    // cut ends as the last day on or before the mark. hidden counts the days after the mark from
    // the display start through the shown end. For example, with days d1..d10, a start at d3, the
    // shown end at d10 and the mark at d6, cut is d6 and 4 days are hidden.
    int32_t cut = 0, hidden = 0;
    for (const DayRecord& d : days_) {
        if (d.date > shownEnd_)
            break;
        if (d.date <= trainingEnd)
            cut = d.date;
        else if (d.date >= display_.start)
            ++hidden;
    }
    // A mark before the display start would leave nothing to show, so the range is kept whole.
    if (cut < display_.start)
        return;
    shownEnd_ = cut;
    trainingHidden_ = hidden;
}

// Dates up to shownEnd_ map to the bar holding the latest day not after them. Later dates, which
// lie behind the training mark, map to future slots: the days past the last shown day, rounded up
// to whole bars.
int32_t EodChartView::DateToBar(int32_t date) const
{
    if (bars_.empty() || date < display_.start || date > display_.end)
        return -1;
    const int32_t lastShown = bars_.back().last;
    if (date <= shownEnd_) {
        int32_t day = lastShown;
        // The walk starts at the last shown day and stops at index 0, so a date earlier than every
        // day maps to the bar of day 0.
        while (day > 0 && days_[size_t(day)].date > date)
            --day;
        return std::max(BarOfDay(bars_, day), 0);
    }
    const int32_t perBar = std::max(DaysPerBar(scale_.code), 1);
    int32_t k = 0;
    for (size_t i = size_t(lastShown) + 1; i < days_.size() && days_[i].date <= date; ++i)
        ++k;
    // For example, with 5 days per bar and 7 hidden days up to the date, the result is two slots
    // past the last bar.
    return int32_t(bars_.size()) - 1 + (k + perBar - 1) / perBar;
}

int32_t EodChartView::BarToDate(int32_t bar) const
{
    if (bar < 0 || bars_.empty())
        return 0;
    // A built bar reads as the date of its last day.
    if (bar < int32_t(bars_.size()))
        return days_[size_t(bars_[size_t(bar)].last)].date;
    const int32_t perBar = std::max(DaysPerBar(scale_.code), 1);
    // For a slot past the bars, this skips (slots past the last bar) × days per bar hidden days,
    // capped at the hidden count. For example, with 100 bars, one day per bar and 2 hidden days,
    // bar 102 skips min(3, 2) = 2 days.
    const int32_t k = std::min((bar - int32_t(bars_.size()) + 1) * perBar, trainingHidden_);
    const size_t day = size_t(bars_.back().last + k);
    return day < days_.size() ? days_[day].date : 0;
}

void EodChartView::LeaveTrainingRoom()
{
    TimeBand* band = view_.timeBands;
    GraphPane* price = view_.FindPane(kPanePrice);
    GraphSeries* series = band && price ? FindSeries(band, price) : nullptr;
    // Widening happens only under a training mark, on a price range that is not fixed, and never
    // on a box chart; FitDatedReversalRange fixes its range, so it is skipped too.
    if (trainingEnd <= 0 || !series || !series->range || (series->range->flags & kRangeFixed) || BoxMode())
        return;
    ValueRange& r = *series->range;
    PriceRange room{r.minimum, r.maximum};
    // An empty range becomes 1 to 100.
    if (room.Empty()) {
        room = {1, 100};
    } else if (gs::U16(Setting(), gs::kScaleFlags) & 0x80) {
        room.high *= 1.4f;
        room.low *= 0.8333333f;
    } else {
        // Otherwise the span grows by half about its middle. For example, 90..110 has middle 100
        // and half 15, giving 85..115.
        const float middle = (room.high + room.low) / 2, half = 0.75f * (room.high - room.low);
        room = {middle - half, middle + half};
    }
    // The floor of 1 keeps the minimum positive.
    r.minimum = std::max(room.low, 1.0f);
    r.maximum = room.high;
}

void EodChartView::BuildTimeBand()
{
    // The earlier bands, bars, box points and average values are dropped first, so an early return
    // leaves no bars rather than stale ones.
    view_.FreeForRebuild(true);
    bars_.clear();
    keyedBar_ = -1;
    boxPoints_.clear();
    for (std::vector<float>& values : averageValues_)
        values.clear();
    GraphPane* price = view_.FindPane(kPanePrice);
    if (!price || days_.empty())
        return;
    // Box charts lay out their own band of columns.
    if (BoxMode()) {
        BuildBoxBand(price);
        return;
    }
    const int style = DrawStyle();
    BarScaleInput in;
    in.paneLeft = price->left;
    in.paneRight = price->right;
    in.visibleCount = visibleCount_;
    // At least 1, so the scale never divides by a zero span.
    in.lastBarIndex = std::max(futureBars_ + visibleCount_ - 1, 1);
    // The count of visible days from the first marked day to the end. For example, a first visible
    // day 10, 50 visible days and a first marked day 20 give 40.
    in.fromMarkedVisible = firstMarkedVisible_ < 0 ? 0 : firstVisible_ + visibleCount_ - firstMarkedVisible_;
    in.firstVisibleMarked = firstVisible_ >= 0 && firstVisible_ == firstMarkedVisible_;
    in.style = style;
    in.barCode = gs::U8(Look(), gs::kBarPeriod);
    in.priceEdit = view_.priceEditMode != 0;
    scale_ = ComputeBarScale(in);
    if (scale_.lastBarIndex == 0 || firstVisible_ < 0)
        return;
    // The close line folds one day per bar whatever the period code says.
    const int32_t code = style == 0 ? 1 : scale_.code;
    bars_ = FoldBars(days_.data(), int32_t(days_.size()), firstVisible_, shownEnd_, code);
    // The band's scale counts the shown bars from 0: XToBar gives a bar index as BarToDate reads it.
    TimeBand* band = eodchart::NewBandAcross(view_.timeBands, price);
    const int32_t perBar = std::max(DaysPerBar(code), 1);
    // Future bars are divided into whole bars unless the history is weekly, where LayoutPass
    // already divided them by 5. Hidden training days are rounded up to whole bars. For example,
    // with 5 days per bar, 10 future days and 7 hidden days, this gives 2 + 2 = 4 slots.
    const int32_t futureSlots = futureBars_ / (weekly_ ? 1 : perBar) + (trainingHidden_ + perBar - 1) / perBar;
    band->scale.firstIndex = 0;
    band->scale.lastIndex = std::max(int32_t(bars_.size()) - 1 + futureSlots, 1);
    band->scale.firstX = scale_.firstX;
    band->scale.lastX = price->right - scale_.rightMargin;
    // lastIndex is at least 1, so this division never meets zero.
    scale_.pixelsPerBar = double(band->scale.lastX - band->scale.firstX) / band->scale.lastIndex;
    scale_.lastBarIndex = band->scale.lastIndex;
    view_.barHalfWidth = std::max(scale_.drawWidth / 2, 1);
    // The x table must exist before BuildTimeAxis, which places its labels and grid lines through
    // IndexToXScale.
    BuildXTable(band);
    BuildTimeAxis();
    if (DatedReversal())
        boxPoints_ = BuildBoxChart(days_, Look(), Style(), shownEnd_, boxGrid_);
}


void EodChartView::BuildXTable(TimeBand* band)
{
    // One x per bar and future slot, then a 0 that ends the table; the scale reads its x from it.
    const int32_t count = band->scale.lastIndex + 1;
    // The x positions come from a copy of the scale with no table, so IndexToXScale computes them
    // linearly. That copy never reads the old table, which is freed only afterwards.
    TimeScale linear = band->scale;
    linear.xTable = nullptr;
    auto* table = static_cast<int32_t*>(ProCalloc(uint32_t(count + 1), sizeof(int32_t), "X table"));
    for (int32_t i = 0; i < count; ++i)
        table[i] = view_.IndexToXScale(&linear, i);
    FreeTimeScaleTable(band->scale);
    band->scale.xTable = table;
}

void EodChartView::BuildSeries()
{
    priceElement_ = volumeElement_ = nullptr;
    NoDataInput in;
    in.hasPriceStream = hasStream_;
    in.pricesArray = loaded_;
    in.count = int32_t(days_.size());
    in.visible = visibleCount_;
    in.startAfterEnd = display_.start > display_.end;
    in.limitOn = ReadRange().word & kRangeLimitOn;
    // A non-empty message stops series, averages, pivots and swing charts alike; without a load
    // the message is "No price data".
    message_ = loaded_ ? NoDataMessage(in) : std::string("No price data");
    view_.noDataText = message_;
    TimeBand* band = view_.timeBands;
    // Added graphs are aligned to the new days and bars before any series is built, since the
    // series below read them.
    addedGraphs_.Align(days_, bars_);
    if (BoxMode()) {
        GraphPane* price = view_.FindPane(kPanePrice);
        if (message_.empty() && boxPoints_.empty())
            view_.noDataText = message_ = "Not enough data";
        if (message_.empty() && band && price) {
            BuildBoxSeries(band, price);
            BuildBoxVolumeSeries();
        }
        return;
    }
    if (!message_.empty() || !band || bars_.empty())
        return;
    // A dated reversal chart builds volume and events even when it has too few points for its own
    // series.
    if (DatedReversal()) {
        GraphPane* price = view_.FindPane(kPanePrice);
        if (boxPoints_.empty())
            view_.noDataText = message_ = "Not enough data";
        else if (price) {
            BuildDatedReversalSeries(band, price);
            addedGraphs_.BuildSeries(view_, band, price);
        }
        BuildVolumeSeries();
        BuildEvents();
        return;
    }
    const GraphSetting& s = Look();
    const int style = DrawStyle();
    const int32_t n = int32_t(bars_.size());
    // The colour lambda clamps to the mode's last pen. For example, a three-colour mode asked for
    // colour(4) gets pen 2.
    const int colours = ColourCount(PriceColourMode());
    auto colour = [&](int i) { return gs::PriceColour(s, std::min(i, colours - 1)); };
    if (GraphPane* price = view_.FindPane(kPanePrice)) {
        GraphSeries* series = AddSeries(band, price, MakeStudyKey(kPanePrice, nullptr));
        SetTitle(series, ChartTitle().c_str());
        ValueRange* range = view_.AddValueRange(series);
        // A log scale for prices, not for a portfolio's value or profit, nor on a point and figure chart.
        if (range && LogScaleOn(s) && !(view_.graphSourceKind & (4 | 8)) && !(attach_.kindFlags & kChartPointFigure))
            range->flags |= kRangeLogarithmic;
        // The close line walks the bars too, so that it can be coloured by any bar rule.
        priceElement_ = style == 0 ? AddPlotElement(series, 1, n == 1 ? 12 : 0, colour(0), 0, colours, colour(1),
                                                    colour(2), colour(3), colour(4))
                                   : AddPlotElement(series, style == 4 ? 3 : 2, kBarFlags[style - 1], colour(0), 0,
                                                    colours, colour(1), colour(2), colour(3), colour(4));
        // The bar drawer reads the tick pen from the element's extra colour.
        priceElement_->extraColour = gs::U32(s, gs::kTickColour);
        // A line selects the close from each bar's five values; bars select all of them.
        FillBarArray(priceElement_->values, style == 0 ? uint32_t(kSelectClose) : 0u);
        // Runs after the price element exists, so its lines are added to the same price series.
        BuildMarkedLine(FindSeries(band, price));
        addedGraphs_.BuildSeries(view_, band, price);
        // Shown relative to another item, the chart draws the share's own prices too only while the
        // Graph option "Show original and deflated" is on; without them the axis reads the line's values.
        if (addedGraphs_.slot(kRelativeEntry).series && !ChartOptions().deflatedLine)
            priceElement_->flags |= kElementHidden;
    }
    BuildVolumeSeries();
    BuildEvents();
}

float EodChartView::BarSignal(int32_t bar) const
{
    // Scales the signal at the bar's middle day by the number of days in the bar, so a folded bar
    // compares with a whole bar's volume. For example, days 10..14 read day 12 × 5. An empty
    // signal gives 0.
    const FoldedBar& b = bars_[size_t(bar)];
    // A half index rounds away from zero: days 10..13 read day 12.
    const int32_t middle = int32_t(std::lround((b.first + b.last) / 2.0));
    if (middle < 0 || middle >= int32_t(signal_.size()))
        return 0;
    return signal_[size_t(middle)] * float(b.last - b.first + 1);
}

void EodChartView::ComputeVolumeSignal()
{
    signal_.clear();
    const GraphSetting& s = Look();
    // The signal is computed only when the volume pane's signal bit or the volume-signal colour
    // rule asks for it.
    const bool wanted = (gs::U8(s, gs::kVolumePane) & kVolumeSignalLine) ||
                        gs::U8(s, gs::kPriceColourMode) == kColourVolumeSignal;
    // The signal starts at the first day with open, high and low; days before it stay 0, which
    // kSelectSkipZero leaves undrawn.
    int32_t firstMarked = 0;
    while (firstMarked < int32_t(days_.size()) && !HasOhlc(days_[size_t(firstMarked)]))
        ++firstMarked;
    if (!wanted || firstMarked >= int32_t(days_.size()))
        return;
    const uint16_t period = gs::U16(s, gs::kVolumeSignalPeriods);
    auto average = CreateMovingAverage(1, period ? period : kDefaultSignalPeriod, 0, 0);
    int32_t needed = 0, leadIn = 0;
    // The needed and lead-in counts are not used here; every day from the first marked one gets a
    // value.
    average->Prepare(needed, leadIn);
    // Priming with the first marked volume starts the average at that level rather than at zero.
    average->Prime(days_[size_t(firstMarked)].volume);
    signal_.assign(days_.size(), 0.0f);
    for (size_t i = size_t(firstMarked); i < days_.size(); ++i) {
        signal_[i] = float(average->Next(days_[i].volume));
        average->DropOldest();
    }
}

void EodChartView::BuildVolumeSeries()
{
    volumeElement_ = nullptr;
    TimeBand* band = view_.timeBands;
    GraphPane* volume = view_.FindPane(kPaneVolume);
    const GraphSetting& s = Look();
    const uint8_t bits = gs::U8(s, gs::kVolumePane);
    // A hidden pane, or one with neither the bars bit nor the signal bit, gets no series;
    // volumeElement_ then stays null for PrepareColouring.
    if (!band || !volume || !volume->visible || !(bits & (kVolumeBars | kVolumeSignalLine)))
        return;
    const int32_t n = int32_t(bars_.size());
    GraphSeries* series = AddSeries(band, volume, MakeStudyKey(kPaneVolume, nullptr));
    SetTitle(series, (bits & kVolumeBars) ? "Volume" : "Vol. signal");
    view_.AddValueRange(series);
    if (bits & kVolumeBars) {
        const VolumeColouring how = VolumeColours();
        volumeElement_ = AddPlotElement(series, 4, 0, how.colours[0], 0, how.count, how.colours[1], how.colours[2],
                                        how.colours[3], how.colours[4]);
        // Each bar takes five floats; kSelectVolume picks the volume for the drawer.
        FillBarArray(volumeElement_->values, kSelectVolume);
    }
    if ((bits & kVolumeSignalLine) && !signal_.empty()) {
        PlotElement* e = AddPlotElement(series, 1, 0, gs::U32(s, gs::kVolumeSignalPen), 0, 1, 0, 0, 0, 0);
        auto* out = static_cast<float*>(InitDataArray(e->values, kArrayFloats, n, 0, 0));
        e->values.flags = kSelectSkipZero;
        for (int32_t i = 0; i < n; ++i)
            out[i] = BarSignal(i);
    }
}

void EodChartView::FillBarArray(DataArray& array, uint32_t selector) const
{
    const int32_t n = int32_t(bars_.size());
    // Each bar takes 20 bytes: open, high, low, close and volume as floats, in that order.
    auto* out = static_cast<uint8_t*>(InitDataArray(array, kArrayBars, n, 0, 0));
    array.flags = selector;
    for (int32_t i = 0; i < n; ++i) {
        const BarValues& b = bars_[size_t(i)].values;
        // A day with its close only stands as a flat bar at the close. A portfolio's or a list's bar
        // spans the closes it folds, below zero as well.
        const bool closeOnly = view_.graphSourceKind == 0 && !(b.high > 0 && b.low > 0);
        const float v[5] = {closeOnly ? b.close : b.open, closeOnly ? b.close : b.high, closeOnly ? b.close : b.low,
                            b.close, b.volume};
        std::memcpy(out + size_t(i) * sizeof v, v, sizeof v);
    }
}

int EodChartView::PriceColourMode() const
{
    const int mode = gs::U8(Look(), gs::kPriceColourMode);
    // The rules of the open, the volume and the signal need days that have them.
    if (mode >= int(kColourCloseOpen) && mode <= int(kColourGraduated) && firstMarkedVisible_ < 0)
        return kColourSingle;
    return mode;
}

EodChartView::VolumeColouring EodChartView::VolumeColours() const
{
    const GraphSetting& s = Look();
    const uint32_t up = gs::U32(s, gs::kVolumeUpColour), down = gs::U32(s, gs::kVolumeDownColour);
    switch (gs::U8(s, gs::kVolumeColourMode)) {
    // The volume takes the price bars' mode and pens, clamped to that mode's pen count.
    case kVolumeByPriceScheme: {
        const int mode = PriceColourMode();
        VolumeColouring how{mode, ColourCount(mode), {}};
        for (int i = 0; i < 5; ++i)
            how.colours[size_t(i)] = gs::PriceColour(s, std::min(i, how.count - 1));
        return how;
    }
    case kVolumeByVolumeChange:
        return {kColourVolumeVolume, 3, {up, down, up, up, up}};
    case kVolumeByPriceMove:
        return {kColourCloseClose, 3, {up, down, up, up, up}};
    default:
        return {kColourSingle, 1, {up, up, up, up, up}};
    }
}

// Elements are told apart by pointer against priceElement_ and volumeElement_; any other element
// keeps its layout unchanged.
void EodChartView::PrepareColouring(const PlotElement& element, CGraphSeriesLayout& layout) const
{
    // The box charts draw rises in the up pen and falls in the down pen; their volume in one colour.
    if (BoxMode() || (DatedReversal() && &element == priceElement_)) {
        layout.colourMode = &element == priceElement_ ? uint32_t(kColourUpDown) : uint32_t(kColourSingle);
        return;
    }
    int mode = kColourSingle;
    if (&element == priceElement_)
        mode = PriceColourMode();
    else if (&element == volumeElement_)
        mode = VolumeColours().mode;
    else
        return;
    layout.colourMode = uint32_t(mode);
    if (mode == kColourVolumeSignal) {
        // The signals go into the member barSignals_ because the layout keeps only a pointer to
        // them; a later call refills the same buffer.
        barSignals_.assign(bars_.size(), 0.0f);
        for (size_t i = 0; i < bars_.size(); ++i)
            barSignals_[i] = BarSignal(int32_t(i));
        layout.pointSignals = barSignals_.data();
        layout.pointSignalCount = int32_t(barSignals_.size());
    } else if (mode == kColourEvents && !swing_.marks.empty()) {
        // A bar takes the swing chart's top or bottom mark of any of its days.
        barMarks_.assign(bars_.size(), 0);
        // A bar ORs the marks of all its days; days past the swing marks are skipped.
        for (size_t i = 0; i < bars_.size(); ++i)
            for (int32_t d = bars_[i].first; d <= bars_[i].last && size_t(d) < swing_.marks.size(); ++d)
                barMarks_[i] |= swing_.marks[size_t(d)];
        layout.pointMarks = barMarks_.data();
        layout.pointMarkCount = int32_t(barMarks_.size());
    } else if (mode == kColourGraduated) {
        // Graduated between the lowest and the highest volume shown.
        float low = 0, high = 0;
        // With no bars, low and high both stay 0.
        for (size_t i = 0; i < bars_.size(); ++i) {
            const float v = bars_[i].values.volume;
            low = i == 0 ? v : std::min(low, v);
            high = i == 0 ? v : std::max(high, v);
        }
        layout.signalOrLow = low;
        layout.gradientHigh = high;
    }
}

void EodChartView::BuildMarkedLine(GraphSeries* series)
{
    if (!series || firstMarkedVisible_ < 0 || bars_.empty())
        return;
    const GraphSetting& s = Look();
    const int lineStyle = gs::U8(s, gs::kPriceTypeLine);
    const uint8_t options = gs::U8(s, gs::kPriceLines);
    const int32_t n = int32_t(bars_.size());
    int32_t first = 0;
    // first is the first bar whose last day reaches the first marked day; earlier entries stay 0
    // and are skipped by kSelectSkipZero.
    while (first < n && bars_[size_t(first)].last < firstMarkedVisible_)
        ++first;
    // The bars before the first day with open, high and low have no part to mark: they are skipped.
    auto addLine = [&](uint32_t colour, auto value) {
        PlotElement* e = AddPlotElement(series, 1, 0, colour, 0, 1, 0, 0, 0, 0);
        auto* out = static_cast<float*>(InitDataArray(e->values, kArrayFloats, n, 0, 0));
        e->values.flags = kSelectSkipZero;
        for (int32_t i = first; i < n; ++i)
            out[i] = value(bars_[size_t(i)].values);
    };
    // Style 0 is the median (high + low) / 2, style 1 the weighted close, style 2 the typical
    // price. For example, close 10, high 12 and low 8 give 10 in every case. Any other style draws
    // no price-type line.
    if (lineStyle == 0)
        addLine(gs::U32(s, gs::kPriceTypeLinePen), [](const BarValues& b) { return (b.high + b.low) / 2; });
    else if (lineStyle == 1)
        addLine(gs::U32(s, gs::kPriceTypeLinePen), [](const BarValues& b) { return (2 * b.close + b.high + b.low) / 4; });
    else if (lineStyle == 2)
        addLine(gs::U32(s, gs::kPriceTypeLinePen),
                [](const BarValues& b) { return (b.close + b.high + b.low) * 0.33333334f; });
    const uint32_t overlay = gs::U32(s, gs::kPriceLinesPen);
    if (options & 2)
        addLine(overlay, [](const BarValues& b) { return b.high; });
    if (options & 4)
        addLine(overlay, [](const BarValues& b) { return b.low; });
    // The close overlay is skipped on a close-line chart, which already draws the closes.
    if ((options & 1) && DrawStyle() != 0)
        addLine(overlay, [](const BarValues& b) { return b.close; });
}

void EodChartView::BuildEvents()
{
    events_.clear();
    TimeBand* band = view_.timeBands;
    GraphPane* price = view_.FindPane(kPanePrice);
    GraphSeries* series = band && price ? FindSeries(band, price) : nullptr;
    const GraphSetting& s = Setting();
    // There are no events for portfolio or list sources, with events off, with no bars, or while a
    // training mark hides the future.
    if (!series || view_.graphSourceKind != 0 || gs::U8(s, gs::kEvents) == 0 || bars_.empty() ||
        (view_.trainingMode && view_.trainingMark >= 0))
        return;
    EventArray events;
    ShareList* list = view_.GetActiveShareList();
    GatherChartEvents(events, s, days_.data(), int32_t(days_.size()), CurrentEntry(list), list ? list->source : nullptr);
    events_ = events.Entries();
    // Each event shown is marked on its bar: the event's bit, the bar's x and the day's close, or the
    // relative line's value there when that line stands in for the prices.
    const bool relative = PricesBehindRelativeLine();
    std::vector<std::array<uint32_t, 3>> marks;
    size_t bar = 0;
    // The bar index only moves forward, so events are matched in the order Entries gives them; an
    // event dated before one already placed lands on the current bar.
    for (const ChartEventEntry& e : events_) {
        // Moves to the first bar whose last day is on or after the event's date.
        while (bar < bars_.size() && days_[size_t(bars_[bar].last)].date < e.date)
            ++bar;
        if (bar >= bars_.size())
            break;
        // Only events before the first bar are dropped. An event on a non-trading day between two
        // bars goes to the later bar.
        if (days_[size_t(bars_[bar].first)].date > e.date && bar == 0)
            continue;
        const float value = relative ? addedGraphs_.RelativeValue(int32_t(bar)) : e.price;
        // A relative value of 0 stands for no value at that bar, so no mark is placed.
        if (relative && value == 0)
            continue;
        uint32_t price;
        // The float's bits are stored unchanged as the triple's third word.
        std::memcpy(&price, &value, 4);
        marks.push_back({1u << EventMarkerIndex(e.marker),
                         uint32_t(view_.IndexToXScale(&band->scale, int32_t(bar))), price});
    }
    if (marks.empty())
        return;
    // The markers' size comes from the second style byte of the first event's marker.
    const int firstMarker = EventMarkerIndex(events_.front().marker);
    // The low four bits of that style byte go into the top four bits of the element's colour word.
    const uint32_t size = uint32_t(gs::U8(s, gs::EventEntry(firstMarker) + gs::kEventStyles + 1) & 15) << 28;
    PlotElement* element = AddPlotElement(series, 12, 0, size, 0, 1, 0, 0, 0, 0);
    // Each triple takes 12 bytes: bit, x and value, written with StoreU32.
    auto* out = static_cast<uint8_t*>(InitDataArray(element->values, kArrayTriples, int32_t(marks.size()), 0, 0));
    for (size_t i = 0; i < marks.size(); ++i) {
        StoreU32(out + 12 * i, marks[i][0]);
        StoreU32(out + 12 * i + 4, marks[i][1]);
        StoreU32(out + 12 * i + 8, marks[i][2]);
    }
}

void EodChartView::JoinAddedGraphRanges()
{
    TimeBand* band = view_.timeBands;
    GraphPane* price = view_.FindPane(kPanePrice);
    GraphSeries* series = band && price ? FindSeries(band, price) : nullptr;
    // The dated reversal range is fitted and fixed before the added graphs join it.
    FitDatedReversalRange();
    addedGraphs_.JoinRanges(series ? series->range : nullptr, PricesBehindRelativeLine());
}

bool EodChartView::PricesBehindRelativeLine() const
{
    return priceElement_ && (priceElement_->flags & kElementHidden) && addedGraphs_.slot(kRelativeEntry).series;
}

void EodChartView::FitDatedReversalRange()
{
    // Fits the price axis to the reversal points; points before the display do not stretch it.
    if (!DatedReversal() || !priceElement_ || !priceElement_->series || !priceElement_->series->range ||
        boxPoints_.empty())
        return;
    // The prices of the points on the shown days and of the one that leads into them, a twentieth of
    // their span above and below.
    auto first = std::find_if(boxPoints_.begin(), boxPoints_.end(),
                              [&](const BoxChartPoint& p) { return int32_t(p.lastDate) >= display_.start; });
    // One point before the first shown one is kept, because its price leads the line into view.
    if (first != boxPoints_.begin())
        --first;
    float low = FLT_MAX, high = -FLT_MAX;
    for (auto p = first; p != boxPoints_.end(); ++p) {
        low = std::min(low, p->price);
        high = std::max(high, p->price);
    }
    // The margin is a twentieth of the span, but at least 0.1 % of the high (or of 1). For
    // example, 100..120 gives a margin of 1, so 99..121; a flat 50 gives 0.05, so 49.95..50.05.
    const float row = std::max((high - low) / 20, std::max(high, 1.0f) * 0.001f);
    ValueRange* range = priceElement_->series->range;
    range->minimum = low - row;
    range->maximum = high + row;
    // Fixing the range keeps LeaveTrainingRoom from widening it; the log flag is dropped.
    range->flags = uint8_t((range->flags & ~kRangeLogarithmic) | kRangeFixed);
}

void EodChartView::FloorVolumeRange()
{
    TimeBand* band = view_.timeBands;
    GraphPane* volume = view_.FindPane(kPaneVolume);
    GraphSeries* series = band && volume ? FindSeries(band, volume) : nullptr;
    // The volume axis is pulled down to include 0, but only when the range is not inverted.
    if (series && series->range && series->range->maximum >= series->range->minimum)
        series->range->minimum = std::min(series->range->minimum, 0.0f);
}

void EodChartView::BuildAverage(int line)
{
    TimeBand* band = view_.timeBands;
    GraphPane* price = view_.FindPane(kPanePrice);
    // The line's index must be below kLines, and averages need bars, a visible day and no message.
    if (line >= gs::kLines || !band || !price || !message_.empty() || bars_.empty() || firstVisible_ < 0)
        return;
    const GraphSetting& s = Setting();
    const uint32_t word = gs::LineWord(s, line);
    // Bit 31 of the line word switches the average on.
    if (!(word & 0x80000000u))
        return;
    auto average = CreateLineAverage(word);
    int32_t needed = 0, leadIn = 0;
    average->Prepare(needed, leadIn);
    // The lead-in is at least needed - 1 days, counted from the first stored day.
    leadIn = std::max(needed - 1, leadIn);
    const bool bands = word & (1u << 30);
    const int32_t n = int32_t(bars_.size());
    std::vector<float> middle(static_cast<size_t>(n)), upper(static_cast<size_t>(n)), lower(static_cast<size_t>(n));
    // The average runs over every stored day from the first, not just the visible ones, so its
    // first shown value already has history behind it.
    average->Prime(days_.front().close);
    int32_t bar = 0;
    for (int32_t i = 0; i < int32_t(days_.size()) && bar < n; ++i) {
        const double value = average->Next(days_[size_t(i)].close);
        const double width = bands ? average->GetBandWidth() : 0;
        average->DropOldest();
        // This relies on bars_ holding last-day indices in ascending order; each bar takes the
        // value at its last day.
        if (i == bars_[size_t(bar)].last) {
            // Within the lead-in the average is not yet over a whole period: the line (bit 28) and
            // the bands (bit 27) leave it out when asked to.
            const bool lineShown = i >= leadIn || !(word & (1u << 28));
            const bool bandsShown = i >= leadIn || !(word & (1u << 27));
            middle[size_t(bar)] = lineShown ? float(value) : 0.0f;
            upper[size_t(bar)] = bandsShown ? float(value + width) : 0.0f;
            lower[size_t(bar)] = bandsShown ? float(value - width) : 0.0f;
            ++bar;
        }
    }
    auto addLine = [&](const std::vector<float>& values, uint32_t colour) {
        GraphSeries* series = FindSeries(band, price);
        if (!series)
            return;
        PlotElement* e = AddPlotElement(series, 1, 0, colour, 0, 1, 0, 0, 0, 0);
        auto* out = static_cast<float*>(InitDataArray(e->values, kArrayFloats, n, 0, 0));
        e->values.flags = kSelectSkipZero;
        std::copy(values.begin(), values.end(), out);
    };
    // Kept per line so that AverageText can show the value in the legend.
    averageValues_[size_t(line)] = middle;
    addLine(middle, gs::LineColour(s, line));
    if (bands) {
        addLine(upper, gs::LineBandColour(s, line));
        addLine(lower, gs::LineBandColour(s, line));
    }
}

void EodChartView::BuildPivots()
{
    TimeBand* band = view_.timeBands;
    GraphPane* price = view_.FindPane(kPanePrice);
    GraphSeries* series = band && price ? FindSeries(band, price) : nullptr;
    if (!series || !message_.empty() || bars_.empty() || firstMarkedVisible_ < 0)
        return;
    const GraphSetting& s = Setting();
    // The low five bits enable lines; none set means nothing is drawn.
    const uint32_t enabled = gs::U8(s, gs::kPivot1 + gs::kPivotFlags);
    if ((enabled & 31) == 0)
        return;
    // Enable bits 1, 2, 4, 8, 16 draw outputs 0, 1, 3, 2, 4 of the calculator.
    static constexpr int kOutputOfBit[5] = {0, 1, 3, 2, 4};
    const int32_t n = int32_t(bars_.size());
    std::vector<float> lines(size_t(5 * n));
    // The calculator is seeded with the day before the first marked visible day, so the first day
    // fed to it has a previous day.
    const int32_t start = std::max(firstMarkedVisible_ - 1, 0);
    auto bar = [this](int32_t i) {
        const DayRecord& d = days_[size_t(i)];
        return Bar{d.open, d.high, d.low, d.close, d.volume};
    };
    CPivotPointsCalc calc(IndicatorRecord::Of(0, gs::U8(s, gs::kPivot1 + gs::kPivotMethod)), bar(start));
    int32_t b = 0;
    // b starts at the first bar ending after the seed day.
    while (b < n && bars_[size_t(b)].last <= start)
        ++b;
    const int32_t firstPivotBar = b;
    for (int32_t i = start + 1; i < int32_t(days_.size()) && b < n; ++i) {
        const float* out = calc.AddValue(bar(i));
        if (i == bars_[size_t(b)].last) {
            std::copy(out, out + 5, lines.begin() + 5 * b);
            ++b;
        }
    }
    // Without any bar after the seed day there is nothing to draw.
    if (firstPivotBar >= n)
        return;
    for (int line = 0; line < 5; ++line) {
        if (!(enabled & (1u << line)))
            continue;
        PlotElement* e = AddPlotElement(series, 1, 0, gs::U32(s, gs::kPivot1 + gs::kPivotPens + 4 * size_t(line)), 0,
                                        1, 0, 0, 0, 0);
        auto* out = static_cast<float*>(InitDataArray(e->values, kArrayFloats, n, 0, 0));
        // Bars before the first pivot bar repeat that bar's value, so each line starts level.
        for (int32_t i = 0; i < n; ++i)
            out[i] = i < firstPivotBar ? lines[size_t(5 * firstPivotBar + kOutputOfBit[line])]
                                       : lines[size_t(5 * i + kOutputOfBit[line])];
    }
}

void EodChartView::BuildSwing()
{
    swing_ = {};
    TimeBand* band = view_.timeBands;
    GraphPane* price = view_.FindPane(kPanePrice);
    GraphSeries* series = band && price ? FindSeries(band, price) : nullptr;
    const GraphSetting& s = Setting();
    // Swing charts are drawn for shares only, off box charts, and when bit 0 of the first swing
    // word is set.
    if (!series || view_.graphSourceKind != 0 || !message_.empty() || bars_.empty() || BoxMode() ||
        !(gs::SwingWord(s, 0) & 1))
        return;
    std::vector<uint8_t> stored;
    ShareList* list = view_.GetActiveShareList();
    // The share's stored price-edit flags supply the swing edits for the current entry.
    LoadPriceEditFlags(stored, CurrentEntry(list));
    swing_ = ComputeSwingChart(days_, 0, shownEnd_, gs::SwingWord(s, 0), gs::SwingWord(s, 1), ReadSwingEdits(stored));
    AddSwingOverlay(series, s, swing_, bars_,
                    [this, band](int32_t bar) { return view_.IndexToXScale(&band->scale, bar); });
}

std::vector<SwingShade> EodChartView::SwingShades() const
{
    if (view_.graphSourceKind != 0 || BoxMode())
        return {};
    return SwingShading(Setting(), swing_, bars_);
}

std::vector<AxisLabel> EodChartView::AxisLabels(int32_t slots, int gridMode) const
{
    const TimeBand* band = view_.timeBands;
    if (!band || bars_.empty())
        return {};
    // The label level is chosen from the shown trading days plus the future bars, against the
    // slots the band holds.
    const int32_t tradingDays = CountTradingDays(PackedDate(display_.start), PackedDate(display_.end)) + futureBars_;
    const int level = TimeAxisLevel(tradingDays, slots);
    std::vector<std::pair<PackedDate, int32_t>> dated;
    for (size_t i = 0; i < bars_.size(); ++i) {
        const DayRecord& day = days_[size_t(bars_[i].last)];
        dated.emplace_back(day.date, view_.IndexToXScale(&band->scale, int32_t(i)));
    }
    // The axis runs on through the future slots, a bar's worth of weekdays each.
    const int32_t lastIndex = band->scale.lastIndex;
    // A future slot counts 5 weekdays on a weekly history, else the bar's days per bar.
    const int32_t step = weekly_ ? 5 : DaysPerBar(scale_.code);
    PackedDate date = dated.back().first;
    // Stops as soon as NextWeekday gives 0.
    for (int32_t i = int32_t(bars_.size()); i <= lastIndex && date != 0; ++i) {
        for (int32_t k = 0; k < std::max(step, 1) && date != 0; ++k)
            date = NextWeekday(date);
        if (date != 0)
            dated.emplace_back(date, view_.IndexToXScale(&band->scale, i));
    }
    return TimeAxisLabels(dated, level, gridMode);
}

std::array<std::string, 2> EodChartView::AxisEndTexts() const
{
    if (BoxMode())
        return BoxChartEndDates(ShownBoxColumns());
    if (!view_.timeBands || bars_.empty())
        return {};
    // The end text takes the later of the display end and the axis end.
    PackedDate end = PackedDate(std::max(display_.end, axisEnd_));
    // An axis that runs into the future ends on a weekday.
    if (axisEnd_ > display_.end && WeekdayOf(end) >= 5)
        end = NextWeekday(end);
    // The start text is the first day of the first bar.
    return {FormatDate(PackedDate(days_[size_t(bars_.front().first)].date)), FormatDate(end)};
}

std::array<int32_t, 2> EodChartView::AxisEndXs() const
{
    const TimeBand* band = view_.timeBands;
    if (!band)
        return {0, 0};
    const std::span<const BoxChartPoint> shown = ShownBoxColumns();
    // Off box charts, or with no columns shown, the dates sit at the band's ends.
    if (!BoxMode() || shown.empty())
        return {band->left, band->right};
    // A centred box chart dates its first and last columns where they stand, not the pane's ends.
    const int32_t half = BoxColumnWidth() / 2;
    int32_t first = view_.IndexToXScale(&band->scale, int32_t(shown.front().step)) - half;
    int32_t last = view_.IndexToXScale(&band->scale, int32_t(shown.back().step)) + half;
    // Columns narrower than the two dates: the dates spread out from the columns' middle, inside the
    // pane, so that neither hides the other.
    const std::array<std::string, 2> texts = AxisEndTexts();
    // The room needed is both texts plus an M's width between them. For example, columns 40 px
    // apart with texts 60 and 60 px wide and a 10 px M need 130 px, centred on the columns and
    // then shifted back inside the pane.
    const int32_t room = view_.TextWidth(texts[0]) + view_.TextWidth(texts[1]) + view_.TextWidth("M");
    if (last - first < room) {
        const int32_t middle = (first + last) / 2;
        first = middle - room / 2;
        last = first + room;
        if (first < band->left) {
            last += band->left - first;
            first = band->left;
        }
        if (last > band->right) {
            first -= last - band->right;
            last = band->right;
        }
    }
    return {std::clamp(first, band->left, band->right), std::clamp(last, band->left, band->right)};
}

void EodChartView::BuildTimeAxis()
{
    axisLabels_.clear();
    TimeBand* band = view_.timeBands;
    if (!band || bars_.empty())
        return;
    // The band holds one label slot per width of "MM", at least one slot.
    const int32_t slotWidth = std::max(view_.TextWidth("MM"), 1);
    const int32_t slots = std::max((band->right - band->left) / slotWidth, 1);
    const int density = int(gs::U32(Look(), gs::kGridDensityV));
    // Densities 1..3 pass as they are and higher ones cap at 3; 0 or less passes -1.
    axisLabels_ = AxisLabels(slots, density > 0 ? std::min(density, 3) : -1);
    FreeGridLines(band->timeLines, false);
    for (const AxisLabel& label : axisLabels_)
        if (label.grid)
            AddGridLinePixel(band->timeLines, 0, label.x);
    band->lineFrom = band->left;
    band->lineTo = band->right;
}

int32_t EodChartView::RecordUnderX(int32_t x) const
{
    const TimeBand* band = view_.timeBands;
    if (!band || bars_.empty() || x < band->left || x > band->right)
        return -1;
    // A cursor over a future slot gives -1; a bar gives the index of its last day.
    const int32_t bar = BarUnderX(x);
    if (bar < 0 || bar >= int32_t(bars_.size()))
        return -1;
    return bars_[size_t(bar)].last;
}

int32_t EodChartView::BarUnderX(int32_t x) const
{
    // The keyed bar wins while the mouse x still equals the x that StepCursor or CursorToPlotEnd
    // returned.
    if (keyedBar_ >= 0 && x == keyedX_)
        return keyedBar_;
    const TimeBand* band = view_.timeBands;
    return band ? view_.XToIndexScale(&band->scale, x) : -1;
}

EodReadoutInput EodChartView::ReadoutInput() const
{
    EodReadoutInput in;
    // The readouts point into days_ and signal_, so a reload or LayoutPass invalidates them.
    in.days = days_.data();
    in.count = int32_t(days_.size());
    if (!signal_.empty())
        in.signal = signal_.data();
    in.minor = minor_;
    // A history of one price a week counts its bars in weeks.
    in.weekly = weekly_;
    // A box-indexed chart has no rate per year: its lines read per column.
    if (const std::optional<TrendLineEnds> trend = trendLine && !BoxMode() ? trendLine() : std::nullopt) {
        // The trend is kept in the member trendEnds_ so the pointer in the input stays valid after
        // this returns.
        trendEnds_ = *trend;
        trendEnds_.logScale = LogScaleOn(Look());
        in.trend = &trendEnds_;
    }
    return in;
}

EodReadoutTexts EodChartView::LatestTexts() const { return LatestReadouts(ReadoutInput()); }

EodReadoutTexts EodChartView::CursorTexts(int32_t x, int32_t y, bool inside) const
{
    // Off a box chart the readout names no column and shows the chart's box settings in full.
    if (BoxMode() && !inside)
        return {"No column selected", "No column selected", "No box selected", {}, BoxParameterText(true)};
    CursorPoint point;
    // A box chart counts the days it is built from, not the days a range limit would show.
    point.visibleBars = BoxMode() ? BoxChartDays() : visibleCount_;
    if (inside && message_.empty()) {
        GraphPane* pane = nullptr;
        TimeBand* band = nullptr;
        GraphSeries* series = nullptr;
        view_.HitTestPane(x, y, &pane, &band, &series);
        const bool price = pane && pane->id == kPanePrice, volume = pane && pane->id == kPaneVolume;
        const bool window = pane && pane->id >= kPaneFirstAddOn && pane->id < kPaneFirstAddOn + gs::kAddOnWindowCount;
        // An add-on window with its own box readout answers first; its second text becomes the
        // price, or "No price selected".
        if (window && boxPaneReadout && series && series->range)
            if (const auto own = boxPaneReadout(pane->id, x, view_.YToValue(series->range, y)))
                return {own->at(1).empty() ? "No price selected" : own->at(1), "No OHLC selected", "No volume selected",
                        {}, own->at(0)};
        // Only the price pane, the volume pane, or an add-on window with an indicator readout, and
        // each only with a non-empty range, gives a point.
        if ((price || volume || (window && indicatorReadout)) && series && series->range &&
            !IsRangeEmpty(*series->range)) {
            point.pane = price ? CursorPane::Price : volume ? CursorPane::Volume : CursorPane::Indicator;
            point.record = RecordUnderX(x);
            point.value = view_.YToValue(series->range, y);
            if (window && point.record >= 0) {
                point.indicatorValues = indicatorReadout(pane->id, point.record);
                // The pane id is clamped to the last layout pane; an axis with no decimals asks
                // for whole numbers.
                point.wholeNumbers = view_.paneAxis[std::min<size_t>(pane->id, kLayoutPanes - 1)].maxDecimals == 0;
            }
        }
    }
    return CursorReadouts(ReadoutInput(), point);
}

void EodChartView::FillStatusTexts(std::array<std::string, 3>& texts, bool inside, bool modeActive) const
{
    // texts[0], texts[1] and texts[2] take the cursor, price and volume lines. modeActive leaves
    // texts[0] to the active mode.
    const EodReadoutTexts cursor = CursorTexts(view_.lastMouseX, view_.lastMouseY, inside);
    if (BoxMode() && !inside) {
        if (!modeActive)
            texts[0] = cursor.cursor;
        texts[1] = cursor.price;
        texts[2] = cursor.volume;
        return;
    }
    // This tests CursorReadouts' exact off-graph wording, so the two texts must stay the same.
    const bool onRecord = cursor.cursor != "Cursor (Off graph)";
    // Off the graph the panes show the last day.
    const EodReadoutTexts shown = onRecord ? cursor : LatestTexts();
    if (!modeActive)
        texts[0] = !BoxMode() ? cursor.cursor
                   // Point and figure describes columns only from a picked box.
                   : Style() == 5 ? StringPrintf("%d trading days", BoxChartDays())
                                  : DescribeBoxSelection(view_.lastMouseX, view_.lastMouseY);
    // The OHLC text is appended only when it begins with "OHLC ".
    texts[1] = shown.ohlc.rfind("OHLC ", 0) == 0 ? shown.price + "   " + shown.ohlc : shown.price;
    if (BoxMode() && inside)
        if (std::string box = DescribeBoxUnder(view_.lastMouseX, view_.lastMouseY); !box.empty())
            texts[1] = box;
    texts[2] = cursor.trend.empty() ? shown.volume : shown.volume + "   " + cursor.trend;
    // Pick descriptions replace texts 0 and 1 only inside the chart while a box is picked.
    if (!inside || !boxPicked())
        return;
    const std::array<std::string, 2> pick = DescribePick(view_.lastMouseX, view_.lastMouseY);
    if (!pick[0].empty() && !modeActive)
        texts[0] = pick[0];
    if (!pick[1].empty())
        texts[1] = pick[1];
}

std::string EodChartView::AverageText(int line, int32_t bar) const
{
    const std::vector<float>& values = averageValues_[size_t(line)];
    // A bar out of range or a 0 value, which is a lead-in day, gives no text.
    if (bar < 0 || bar >= int32_t(values.size()) || values[size_t(bar)] == 0)
        return {};
    const uint32_t word = gs::LineWord(Setting(), line);
    const float unit = days_[size_t(bars_[size_t(bar)].last)].unit;
    // The text shows the period from the low 12 bits, the type from bits 23 to 26, and the value
    // in the day's unit.
    return StringPrintf("%d %s %s", int(word & 0xFFF), AverageTypeName(int((word >> 23) & 15)),
                        FormatPriceInUnit(values[size_t(bar)], unit, minor_).c_str());
}

void EodChartView::FillLegendSource(LegendSource& source, bool inside) const
{
    const std::array<std::string, 4> latest = LatestLegendTexts(LatestTexts());
    const std::array<std::string, 4> cursor = CursorLegendTexts(CursorTexts(view_.lastMouseX, view_.lastMouseY, inside));
    source.latest = {};
    source.cursor = {};
    std::copy(latest.begin(), latest.end(), source.latest.begin());
    std::copy(cursor.begin(), cursor.end(), source.cursor.begin());
    // With the mouse outside, the cursor slots ask for bar -1 and so read empty.
    const int32_t cursorBar = inside ? BarUnderX(view_.lastMouseX) : -1;
    for (int line = 0; line < gs::kLines; ++line) {
        // Average texts fill legend slots 8 onward, one per line; the latest uses the last bar.
        source.latest[size_t(8 + line)] = AverageText(line, int32_t(bars_.size()) - 1);
        source.cursor[size_t(8 + line)] = AverageText(line, cursorBar);
    }
    source.shareName = name_;
    for (size_t k = 0; k < source.addedGraphNames.size(); ++k) {
        source.addedGraphNames[k] = addedGraphs_.slot(int(k)).itemName;
        source.addedGraphPens[k] = addedGraphs_.slot(int(k)).entry.pen;
    }
    source.chartFlags = attach_.kindFlags;
    source.showsMainSeries = !days_.empty();
    // A box chart and the relative line draw no trend of the share's closes.
    source.showsTrend = !BoxMode() && !PricesBehindRelativeLine();
}

bool EodChartView::VolumeShowable() const
{
    // Volume is offered only for a share with at least one visible marked day and one visible day
    // of positive volume.
    if (firstMarkedVisible_ < 0 || view_.graphSourceKind != 0)
        return false;
    for (int32_t i = firstVisible_; i >= 0 && i < firstVisible_ + visibleCount_; ++i)
        if (days_[size_t(i)].volume > 0)
            return true;
    return false;
}

bool EodChartView::ScrollRecords(int direction, int32_t records)
{
    if (firstVisible_ < 0 || visibleCount_ <= 0)
        return false;
    // A step of 0 or less scrolls by 66 % of the visible days, at least 1. For example, 100
    // visible days scroll by 66.
    const int32_t step = records > 0 ? records : std::max(visibleCount_ * 66 / 100, 1);
    const int32_t lastRecord = int32_t(days_.size()) - 1;
    int32_t first = firstVisible_, last = firstVisible_ + visibleCount_ - 1;
    // Backward moves the first day back, stopping at 0; the last day follows so the count holds,
    // but never past the old last day.
    if (direction < 0) {
        first = std::max(firstVisible_ - step, 0);
        last = std::min(first + visibleCount_ - 1, last);
    } else {
        // Forward moves the last day on, stopping at the last record, and the first follows. For
        // example, records 0..499 showing 400..499 stay put and the method returns false.
        last = std::min(last + step, lastRecord);
        first = std::max(last - visibleCount_ + 1, 0);
    }
    if (first == firstVisible_ && last == firstVisible_ + visibleCount_ - 1)
        return false;
    // The start and axis end come from the chosen records; the end is left open, and a clear
    // rangeDirty makes LayoutPass keep them.
    display_.start = days_[size_t(first)].date;
    display_.end = kDisplayEndOpen;
    axisEnd_ = days_[size_t(last)].date;
    rangeDirty = false;
    return true;
}

void EodChartView::Attach(float scaleX, float scaleY, bool preview)
{
    attach_ = ComputeAttachState(Look(), scaleX, scaleY);
    // A preview never resets the box offsets or records the style.
    boxFitted_ = preview;
    // A style changed by any route (a style command, Graph Design, another chart of the setting) is
    // fitted afresh: columns and rows scrolled to on the old chart mean nothing on the new one.
    if (!preview && Style() != attachedStyle_) {
        attachedStyle_ = Style();
        ResetBoxOffsets();
    }
    // Box-axis charts switch training mode off.
    if (attach_.kindFlags & kChartBoxAxis)
        view_.trainingMode = 0;
}

int32_t EodChartView::StepCursor(int32_t x, int direction)
{
    const TimeBand* band = view_.timeBands;
    if (!band || bars_.empty())
        return x;
    CursorStepInput in;
    in.table = band->scale.xTable;
    in.count = band->scale.lastIndex + 1;
    in.bandLeft = band->left;
    in.bandRight = band->right;
    in.pixelsPerBar = scale_.pixelsPerBar;
    in.bar = BarUnderX(x);
    in.canScrollBack = display_.start > firstPriceDate();
    in.canScrollOn = axisEnd_ < lastPriceDate();
    const CursorStep step = qv::StepCursor(in, x, direction);
    // The keyed bar and x are remembered so BarUnderX returns this bar while the mouse x equals
    // the returned x.
    keyedBar_ = step.bar;
    keyedX_ = step.x;
    // The chart scrolls one record only when the step asks for it and ScrollRecords moves the
    // range.
    if (step.scroll != 0 && ScrollRecords(step.scroll, 1))
        view_.InvalidateWindow();
    return step.x;
}

int32_t EodChartView::PlotEndX(bool right) const
{
    const TimeBand* band = view_.timeBands;
    if (!band || bars_.empty() || BoxMode())
        return -1;
    return view_.IndexToXScale(&band->scale, right ? int32_t(bars_.size()) - 1 : 0);
}

int32_t EodChartView::CursorToPlotEnd(bool right)
{
    const int32_t x = PlotEndX(right);
    // No plot end, for instance on a box chart, clears the keyed bar.
    keyedBar_ = x < 0 ? -1 : right ? int32_t(bars_.size()) - 1 : 0;
    keyedX_ = x;
    return x;
}

int32_t EodChartView::XToPositionKey(int32_t x) const
{
    const TimeBand* band = view_.timeBands;
    if (!band || !band->scale.xTable || bars_.empty())
        return 0;
    const int32_t count = band->scale.lastIndex + 1;
    // The index is clamped to the last real bar, so future slots key on the last bar's first day.
    const int32_t index = std::min(XTableIndex(band->scale.xTable, count, x), int32_t(bars_.size()) - 1);
    const int32_t fraction = XTableFraction(band->scale.xTable, count, index, x);
    // The key is the position key of the bar's first day plus the fraction within the bar.
    // PositionKeyToX reads the date as key >> 8 and the fraction from the low byte, so both must
    // use that layout.
    return DateToPositionKey(days_[size_t(bars_[size_t(index)].first)].date) + fraction;
}

int32_t EodChartView::PositionKeyToX(int32_t key) const
{
    const TimeBand* band = view_.timeBands;
    if (!band || !band->scale.xTable || bars_.empty())
        return 0;
    const int32_t date = key >> 8;
    int32_t index = 0;
    // Finds the last bar whose first day is not after the date; earlier dates fall on bar 0.
    while (index + 1 < int32_t(bars_.size()) && days_[size_t(bars_[size_t(index) + 1].first)].date <= date)
        ++index;
    return XTableX(band->scale.xTable, band->scale.lastIndex + 1, index, key & 0xFF);
}

int32_t EodChartView::DateAtX(int32_t x, bool firstDay) const
{
    const TimeBand* band = view_.timeBands;
    if (!band || bars_.empty())
        return 0;
    // x is clamped to the real bars, so future slots read as the last bar.
    const int32_t bar = std::clamp(view_.XToIndexScale(&band->scale, x), 0, int32_t(bars_.size()) - 1);
    const FoldedBar& folded = bars_[size_t(bar)];
    return days_[size_t(firstDay ? folded.first : folded.last)].date;
}

bool EodChartView::ZoomToDragRange(int32_t x0, int32_t x1)
{
    const TimeBand* band = view_.timeBands;
    if (!band || bars_.empty())
        return false;
    x0 = std::clamp(x0, band->left, band->right);
    x1 = std::clamp(x1, band->left, band->right);
    // Drags narrower than 5 px, or ranges under 6 days, do not zoom.
    if (std::abs(x1 - x0) < 5 || DaysFromTo(display_.start, display_.end) < 6)
        return false;
    const int32_t from = DateAtX(std::min(x0, x1), true), to = DateAtX(std::max(x0, x1), false);
    // The start only moves forward and the axis end only back; an unset axis end of 0 takes the
    // drag's end.
    display_.start = std::max(display_.start, from);
    axisEnd_ = std::min(axisEnd_ ? axisEnd_ : to, to);
    display_.end = axisEnd_;
    return true;
}

std::array<std::string, 2> EodChartView::ZoomRangeTexts(int32_t x0, int32_t x1) const
{
    return {ZoomRangeText(true, PackedDate(DateAtX(std::min(x0, x1), true))),
            ZoomRangeText(false, PackedDate(DateAtX(std::max(x0, x1), false)))};
}

std::vector<std::string> EodChartView::WatermarkTexts(uint32_t paneId, uint16_t bits) const
{
    std::vector<std::string> texts;
    if (days_.empty() || view_.graphSourceKind != 0)
        return texts;
    // Bits 1 and 2 add the epic code and the last close to the price pane; bits 4 and 8 add
    // "Volume" and the average visible volume to the volume pane.
    if (paneId == kPanePrice) {
        if ((bits & 1) && !code_.empty())
            texts.push_back(ChartEpicText(code_, recordClass_));
        if (bits & 2)
            texts.push_back(FormatPriceInUnit(days_.back().close, days_.back().unit, minor_));
    } else if (paneId == kPaneVolume) {
        if (bits & 4)
            texts.push_back("Volume");
        if ((bits & 8) && visibleCount_ > 0) {
            double total = 0;
            for (int32_t i = firstVisible_; i < firstVisible_ + visibleCount_; ++i)
                total += days_[size_t(i)].volume;
            texts.push_back(VolumeAmountText(float(total / visibleCount_)));
        }
    }
    return texts;
}

std::string EodChartView::BoxParameterText(bool longForm) const
{
    const GraphSetting& s = Look();
    const uint16_t value = gs::U16(s, gs::kBoxValue);
    const uint8_t kind = gs::U8(s, gs::kBoxValueOption);
    // Style 5 describes the box size and reversal; any other box style describes its reversal
    // chart with the line-break count.
    return Style() == 5 ? FormatBoxSizeText(value, kind, gs::U8(s, gs::kReversal), longForm)
                        : FormatReversalChartText(Style(), value, kind, gs::U8(s, gs::kLineBreakLines), longForm);
}

std::string EodChartView::ChartTitle() const
{
    const int style = Style();
    // A training mark hides which share is shown; price editing names its mode where the share stood.
    const std::string name = view_.trainingMode && view_.trainingMark >= 0 ? std::string("Training")
                             : view_.priceEditMode                         ? std::string("Edit Mode")
                             : ChartOptions().epicInTitle && !code_.empty()
                                 ? name_ + " (" + ChartEpicText(code_, recordClass_) + ")"
                                 : name_;
    // A close line is titled with the name alone.
    if (style == 0)
        return name;
    if (BoxMode() || DatedReversal()) {
        const std::string box = BoxParameterText(false);
        return name.empty() ? box : name + " " + box;
    }
    // Bar charts add the period label. The second argument is true only when the setting's bar
    // period is 0 and no price editing is on.
    const std::string label = GetBarPeriodLabel(scale_.code, gs::U8(Look(), gs::kBarPeriod) == 0 &&
                                                                  view_.priceEditMode == 0);
    return name.empty() ? label : name + " - " + label;
}

} // namespace qv
