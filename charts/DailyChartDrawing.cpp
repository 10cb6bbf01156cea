// The daily chart's drawing objects: loading, date positions, points on the screen, and the figures
// and study figures to draw.
#include "charts/DailyChartDrawing.h"

#include "chartmodel/EodChart.h"
#include "chartmodel/EodChartView.h"
#include "chartmodel/GraphSettingLayout.h"
#include "chartmodel/ModeReadout.h"
#include "chartmodel/ViewGraph.h"
#include "charts/DailyChartDrawingParts.h"
#include "charts/DrawingObjectEdits.h"
#include "charts/DrawingObjectHits.h"
#include "charts/DrawingToolStages.h"
#include "core/DateText.h"
#include "core/LinesAndTextFiles.h"
#include "core/PackedPen.h"
#include "platform/ByteOrder.h"
#include "platform/MessageBox.h"
#include "views/CommandUpdate.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qv {

using namespace dailydrawing;
namespace gs = graphsetting;

// Built over a daily chart's own data; the later methods test axis_ first and otherwise use eod_.
DailyChartDrawing::DailyChartDrawing(CViewGraph& view, EodChartView& eod, ShareKeyFn shareKey)
    : view_(view), eod_(&eod), shareKey_(std::move(shareKey))
{
}

// Built over an axis that supplies the positions and bars itself.
DailyChartDrawing::DailyChartDrawing(CViewGraph& view, const DrawingAxis& axis, ShareKeyFn shareKey)
    : view_(view), axis_(&axis), shareKey_(std::move(shareKey))
{
}

int32_t DailyChartDrawing::LastPosition() const
{
    // With an eod chart the days must not be empty here, since the last day's date is read without
    // a check.
    if (axis_)
        return axis_->LastPosition();
    // In box mode a position is a column step rather than a date, so the last position is the last
    // box point's step.
    if (BoxIndexed() && !eod_->boxPoints().empty())
        return int32_t(eod_->boxPoints().back().step);
    return int32_t(eod_->days().back().date);
}

bool DailyChartDrawing::HasPositions() const
{
    if (axis_)
        return axis_->HasPositions();
    // On an eod chart positions exist only when the view has time bands and there is at least one
    // day.
    return view_.timeBands && !eod_->days().empty();
}

DailyChartDrawing::~DailyChartDrawing()
{
    // Each pane list and the list of setting trends are freed here.
    for (LineObjectList& list : lists_)
        FreeLineObjectList(list);
    FreeLineObjectList(settingTrend_);
}

std::array<LineObjectList*, kLayoutPanes> DailyChartDrawing::Lists()
{
    // Pointers to the pane lists in pane id order; the index is the pane id that PaneOf uses.
    std::array<LineObjectList*, kLayoutPanes> lists{};
    for (size_t i = 0; i < lists_.size(); ++i)
        lists[i] = &lists_[i];
    return lists;
}

// True only for source kind 0 with a share key function that returns a value.
bool DailyChartDrawing::ShareSource() const { return view_.graphSourceKind == 0 && shareKey_ && shareKey_(); }

int DailyChartDrawing::Setting() const { return view_.SettingIndex(); }

std::optional<KeyedItemKey> DailyChartDrawing::PaneKey(const GraphPane& pane) const
{
    // Objects are stored under a key only when the source kind is 0 and a share key is available.
    std::optional<uint32_t> share = view_.graphSourceKind == 0 && shareKey_ ? shareKey_() : std::nullopt;
    if (!share || !pane.firstSeries)
        return std::nullopt;
    // A box chart keeps its objects apart from the bars' own.
    const uint16_t kind = (view_.viewFlags & 2) ? 5 : axis_ ? axis_->StoreKind() : 0;
    return KeyedItemKey{*share, kind, pane.firstSeries->studyKey};
}

GraphPane* DailyChartDrawing::PaneOf(const LineObjectList* list) const
{
    // A list's index in lists_ is its pane id; a list that is not one of lists_ has no pane.
    for (size_t i = 0; i < lists_.size(); ++i)
        if (&lists_[i] == list)
            return view_.FindPane(uint32_t(i));
    return nullptr;
}

GraphPane* DailyChartDrawing::SeriesPaneAt(int32_t x, int32_t y) const
{
    GraphPane* pane = nullptr;
    TimeBand* band = nullptr;
    GraphSeries* series = nullptr;
    view_.HitTestPane(x, y, &pane, &band, &series);
    // Only panes with an id inside the layout and a first series with a range can hold objects.
    if (!pane || pane->id >= uint32_t(kLayoutPanes) || !pane->firstSeries || !pane->firstSeries->range)
        return nullptr;
    return pane;
}

void DailyChartDrawing::Reload()
{
    // A held object stays while the chart shows the share it belongs to; another share's objects
    // must never be saved under this one's key.
    const std::optional<uint32_t> share = view_.graphSourceKind == 0 && shareKey_ ? shareKey_() : std::nullopt;
    // The optionals compare as a whole, so going from no share to no share counts as the same
    // share.
    const bool sameShare = share == loadedShare_;
    loadedShare_ = share;
    // Returning here keeps the lists, the selection and the object being placed unchanged.
    if ((selected_ || placing_) && sameShare)
        return;
    Deselect();
    // Every list is emptied; only panes that yield a key are loaded again, so the others stay
    // empty.
    for (size_t i = 0; i < lists_.size(); ++i) {
        FreeLineObjectList(lists_[i]);
        const GraphPane* pane = view_.FindPane(uint32_t(i));
        if (std::optional<KeyedItemKey> key = pane ? PaneKey(*pane) : std::nullopt)
            LoadLineObjects(lists_[i], *key);
    }
}

// ---- Date positions -------------------------------------------------------------------------------

int32_t DailyChartDrawing::DayIndexOfBar(int32_t bar) const
{
    // With no folded bars, bars and day indexes are the same.
    const std::vector<FoldedBar>& bars = eod_->bars();
    if (bars.empty())
        return bar;
    const int32_t n = int32_t(bars.size());
    const int32_t perBar = DaysPerBar(bars);
    // Beyond the bars each step is taken as perBar days. For example, with 5 days per bar and a
    // first bar starting at day 10, bar -2 gives day 0.
    if (bar < 0)
        return bars.front().first + bar * perBar;
    if (bar >= n)
        return bars.back().last + (bar - (n - 1)) * perBar;
    // Inside the bars a bar stands for its last day.
    return bars[size_t(bar)].last;
}

int32_t DailyChartDrawing::BarOfDayIndex(int32_t day) const
{
    const std::vector<FoldedBar>& bars = eod_->bars();
    if (bars.empty())
        return day;
    const int32_t n = int32_t(bars.size());
    const int32_t perBar = DaysPerBar(bars);
    // Off the ends the day count is divided by perBar and rounded away from the bars. With 5 days
    // per bar and a first bar starting at day 10, day 3 gives -((7 + 4) / 5) = -2, the bar that
    // DayIndexOfBar sends back to day 0.
    if (day < bars.front().first)
        return -((bars.front().first - day + perBar - 1) / perBar);
    if (day > bars.back().last)
        return n - 1 + (day - bars.back().last + perBar - 1) / perBar;
    // The first bar whose last day is not before the day, so a day inside a bar maps to that bar.
    auto it = std::lower_bound(bars.begin(), bars.end(), day, [](const FoldedBar& b, int32_t d) { return b.last < d; });
    return int32_t(it - bars.begin());
}

// Left of the first bar the scale's own rounding runs toward zero both ways, which can move a point
// by a bar on its way back: there the bars are counted off with rounding to the nearest.
int32_t DailyChartDrawing::BarAtX(int32_t x) const
{
    const TimeScale& scale = view_.timeBands->scale;
    const double perBar = PixelsPerBar(scale);
    // At or right of the first x, or with no usable bar width, the scale's own conversion is used.
    if (x >= scale.firstX || perBar <= 0)
        return view_.XToIndexScale(&scale, x);
    // floor(v + 0.5) rounds to the nearest bar. With firstX 100 and 10 pixels per bar, x 84 gives
    // floor(-1.1) = -2 bars from the first index.
    return scale.firstIndex + int32_t(std::floor((x - scale.firstX) / perBar + 0.5));
}

int32_t DailyChartDrawing::XOfBar(int32_t bar) const
{
    const TimeScale& scale = view_.timeBands->scale;
    const double perBar = PixelsPerBar(scale);
    // The inverse of BarAtX: left of the first bar the x is counted off and rounded to the nearest
    // pixel, so 2 bars before it at 10 pixels each give firstX - 20.
    if (bar >= scale.firstIndex || perBar <= 0)
        return view_.IndexToXScale(&scale, bar);
    return scale.firstX + int32_t(std::floor(perBar * (bar - scale.firstIndex) + 0.5));
}

int32_t DailyChartDrawing::DatePositionAtX(int32_t x) const
{
    if (axis_)
        return axis_->PositionAtX(x);
    const std::vector<DayRecord>& days = eod_->days();
    if (!view_.timeBands || days.empty())
        return 0;
    // A box chart's axis counts columns, which no date names: the column is the position.
    if (BoxIndexed())
        return std::max(BarAtX(x), 0);
    const int32_t day = DayIndexOfBar(BarAtX(x));
    const int32_t last = int32_t(days.size()) - 1;
    // Off the ends, positions run on one date unit per bar day, so 3 days before the first gives
    // the first date minus 3.
    if (day < 0)
        return days.front().date + day;
    if (day > last)
        return days.back().date + (day - last);
    return days[size_t(day)].date;
}

int32_t DailyChartDrawing::BarOfDatePosition(int32_t position) const
{
    // The days must not be empty, since the first and last days are read without a check.
    const std::vector<DayRecord>& days = eod_->days();
    const int32_t last = int32_t(days.size()) - 1;
    int32_t day;
    // Before the first date, each date unit counts as a day, which mirrors the extrapolation in
    // DatePositionAtX.
    if (position < days.front().date)
        day = position - days.front().date;
    else if (position > days.back().date)
        day = last + (position - days.back().date);
    else
        day = int32_t(std::lower_bound(days.begin(), days.end(), position,
                                       [](const DayRecord& d, int32_t p) { return int32_t(d.date) < p; }) -
                      days.begin());
    return BarOfDayIndex(day);
}

int32_t DailyChartDrawing::XOfDatePosition(int32_t position) const
{
    if (axis_)
        return axis_->XOfPosition(position);
    if (!view_.timeBands || eod_->days().empty())
        return 0;
    // In box mode the position already is the column index.
    return XOfBar(BoxIndexed() ? position : BarOfDatePosition(position));
}

// False when built over an axis, so the axis paths never touch box points.
bool DailyChartDrawing::BoxIndexed() const { return eod_ && eod_->BoxMode(); }

// ---- Points and screen geometry -------------------------------------------------------------------

void DailyChartDrawing::SetPoint(LineObject& object, int index, const GraphPane& pane, int32_t x, int32_t y) const
{
    // A point stores its date position as an int32 at its start and its price as a float at
    // kPointPrice.
    uint8_t* point = object.point(index);
    StoreI32(point, DatePositionAtX(x));
    StoreF32(point + kPointPrice, view_.YToValue(pane.firstSeries->range, y));
}

ScreenPoint DailyChartDrawing::PointOnScreen(const LineObject& object, int index, const GraphPane& pane) const
{
    // The price is read straight from the stored bytes at the point's offset; the time comes from
    // pointTime.
    const float price = LoadF32(object.stored.data() + kLinePointsOffset + kLinePointSize * size_t(index) + kPointPrice);
    return {XOfDatePosition(object.pointTime(index)), view_.ValueToY(pane.firstSeries->range, price, false)};
}

void DailyChartDrawing::UpdateScreen(LineObject& object) const
{
    // An object not placed on the screen lies far off it, where no click can catch it.
    constexpr ScreenPoint kOffScreen{-1000000, -1000000};
    // Resetting first means every early return leaves the object invisible and far off the screen.
    object.visible = false;
    object.screen.fill(kOffScreen);
    const GraphPane* pane = PaneOf(object.owner);
    if (object.kind == LineObjectKind::Text && pane && pane->visible && pane->firstSeries && pane->firstSeries->range) {
        // A text box's four corners go in clockwise from the top left.
        const TextBoxBox b = TextFigure(object, *pane).box;
        object.screen = {ScreenPoint{b.left, b.top}, ScreenPoint{b.right, b.top}, ScreenPoint{b.right, b.bottom},
                         ScreenPoint{b.left, b.bottom}};
        // On the screen a box is drawn only when it lies wholly inside its pane.
        object.visible = b.left >= pane->left && b.right <= pane->right && b.top >= pane->top && b.bottom <= pane->bottom;
        return;
    }
    if (!IsLineKind(object) || !pane || !pane->visible || !pane->firstSeries || !pane->firstSeries->range ||
        object.pointCount() < 2)
        return;
    const PaneBox box{pane->left, pane->top, pane->right, pane->bottom};
    if (object.kind == LineObjectKind::Pitchfork) {
        std::vector<ScreenPoint> points;
        // A pitchfork uses up to three points; it is visible when PitchforkLines clips at least
        // one line into the pane, and farEnds is cleared first.
        for (int i = 0; i < std::min<int>(object.pointCount(), 3); ++i)
            points.push_back(object.screen[size_t(i)] = PointOnScreen(object, i, *pane));
        object.farEnds.fill({});
        object.visible = !PitchforkLines(points, box, &object.farEnds).empty();
        return;
    }
    const LineStudyFigure figure = ComputeLineStudyFigure(PointOnScreen(object, 0, *pane), PointOnScreen(object, 1, *pane),
                                                          box, ObjectStyleFlags(object));
    // screen holds the two points and then the left and right extended ends, which Figures picks
    // by the extend flags.
    object.screen = {figure.first, figure.second, figure.leftEnd, figure.rightEnd};
    object.visible = figure.visible;
}

void DailyChartDrawing::UpdateAllScreens()
{
    for (LineObjectList& list : lists_)
        for (LineObject* o = list.head; o; o = o->next)
            UpdateScreen(*o);
    // The selected object is drawn from its working copy, which takes the owner so that PaneOf can
    // find its pane.
    if (selected_) {
        work_.owner = selected_->owner;
        UpdateScreen(work_);
    }
}

void DailyChartDrawing::AddSettingTrend(const GraphSetting& setting, const GraphPane& price, int32_t from,
                                        float fromPrice, int32_t to, float toPrice)
{
    // The trend and channel flags follow the setting's shown switches, and the confidence pen goes
    // into penCopy for the channel.
    const bool trend = gs::U32(setting, gs::kTrendShown) != 0, channel = gs::U32(setting, gs::kConfidenceShown) != 0;
    LineObject* object = AddLineObject(settingTrend_, kRegressionSubtype, gs::U32(setting, gs::kTrendPen));
    object->flags = uint8_t((trend ? kDrawMainLine : 0) | (channel ? kDrawChannel : 0));
    object->penCopy = gs::U32(setting, gs::kConfidencePen);
    // The object belongs to the price pane's list, but it is kept in settingTrend_ and is never
    // stored with the pane's objects.
    object->owner = &lists_[price.id % kLayoutPanes];
    StoreI32(object->point(0), from);
    StoreF32(object->point(0) + kPointPrice, fromPrice);
    StoreI32(object->point(1), to);
    StoreF32(object->point(1) + kPointPrice, toPrice);
    object->setPointCount(2);
    // The deviation is capped at 5; only the head of settingTrend_ uses it, as its channel width
    // in AddMeasuredStudy, and each call overwrites it.
    trendDeviation_ = int32_t(std::min<uint32_t>(gs::U32(setting, gs::kTrendDeviation), 5));
}

void DailyChartDrawing::AddTrendLineFromSetting()
{
    // The list is rebuilt on every call, so repeated calls to Figures never pile up trends.
    FreeLineObjectList(settingTrend_);
    const GraphSetting* setting = view_.ActiveSetting();
    GraphPane* price = view_.FindPane(kPanePrice);
    if (!setting || !price || (gs::U32(*setting, gs::kTrendShown) == 0 && gs::U32(*setting, gs::kConfidenceShown) == 0))
        return;
    if (!eod_) {
        // A chart of its own axis gives the ranges; each study runs between the closes at its ends.
        if (!axis_ || !trendRanges_)
            return;
        // Each range gives one study running between the closes of its first and last days; a
        // range with no bar at either end is skipped.
        for (const auto& [from, to] : trendRanges_()) {
            const std::vector<PlacedBar> first = axis_->GetBarsInRange(from, from), last = axis_->GetBarsInRange(to, to);
            if (!first.empty() && !last.empty())
                AddSettingTrend(*setting, *price, from, first.front().values.close, to, last.back().values.close);
        }
        return;
    }
    const std::vector<DayRecord>& days = eod_->days();
    const std::vector<FoldedBar>& bars = eod_->bars();
    // Over the relative line the share's own closes lie off its axis: a trend of them would be a line
    // the pane cannot show, and its rate a figure for prices the chart hides.
    if (!ShareSource() || days.empty() || bars.empty() || eod_->BoxMode() || eod_->PricesBehindRelativeLine())
        return;
    // The end is the shown end; the start by the range mode: the shown days, the whole history or the
    // last n records.
    const int32_t endDay = bars.back().last;
    int32_t startDay = bars.front().first;
    const uint32_t mode = gs::U32(*setting, gs::kTrendRange);
    if (mode == 1)
        startDay = 0;
    else if (mode == 2)
        startDay = std::max(endDay + 1 - int32_t(std::max<uint32_t>(gs::U32(*setting, gs::kTrendPeriods), 2)), 0);
    // Both points are stored as day dates, which are the date positions an eod chart uses.
    AddSettingTrend(*setting, *price, days[size_t(startDay)].date, days[size_t(startDay)].close, days[size_t(endDay)].date,
                    days[size_t(endDay)].close);
}

std::vector<DrawnLineObject> DailyChartDrawing::Figures()
{
    // Screens are updated first, then the setting trend is rebuilt and given screen points, so
    // every figure below reads current positions.
    UpdateAllScreens();
    AddTrendLineFromSetting();
    for (LineObject* o = settingTrend_.head; o; o = o->next)
        UpdateScreen(*o);
    std::vector<DrawnLineObject> figures;
    const int setting = Setting();
    auto add = [&](const LineObject& object, bool handles) {
        const GraphPane* pane = PaneOf(object.owner);
        if (!pane || !object.visible)
            return;
        DrawnLineObject drawn;
        drawn.pane = {pane->left, pane->top, pane->right, pane->bottom};
        const uint16_t style = ObjectStyleFlags(object);
        // The extended ends, screen[2] and screen[3], replace the points only on the sides the
        // style extends.
        drawn.from = (style & kExtendLeft) ? object.screen[2] : object.screen[0];
        drawn.to = (style & kExtendRight) ? object.screen[3] : object.screen[1];
        drawn.pen = object.penOrTime();
        drawn.secondPen = object.penCopy;
        const uint32_t subtype = object.kind == LineObjectKind::LineStudy ? object.subtype() : 0;
        // For regression and quadrant studies the main line comes from the study's own figure, so
        // the plain line is turned off.
        drawn.mainLine = (object.flags & kDrawMainLine) && subtype != kRegressionSubtype && subtype != kQuadrantSubtype;
        // Drawn or moved by the mouse: no labels, and a measuring study shows its time guides.
        drawn.shapes = StudyFigure(object, *pane, handles && (placing_ || view_.modeRecord.stage == kStageMoving));
        if (object.kind == LineObjectKind::Text) {
            drawn.mainLine = false;
            drawn.textBox = TextFigure(object, *pane);
            // Only while the mouse moves or sizes it: a box held for its menu or a dialog is drawn whole.
            drawn.textBox->outlineOnly = handles && view_.modeRecord.stage >= kStageMoving && object.selectedPart != 0;
        }
        if (object.kind == LineObjectKind::Pitchfork) {
            drawn.mainLine = false;
            const std::span<const ScreenPoint> points(object.screen.data(), size_t(std::min<int>(object.pointCount(), 3)));
            drawn.shapes.segments = PitchforkLines(points, drawn.pane, nullptr);
        }
        // The bell marks an alarmed line while the Graph option "Visual indicator on alarmed lines" is on.
        if (object.kind == LineObjectKind::LineStudy && object.alarm() != 0 && object.pointCount() >= 2 &&
            ChartOptions().alarmedLineMark)
            drawn.bell = DrawnLineObject::AlarmBell{
                ScreenPoint{(object.screen[0].x + object.screen[1].x) / 2, (object.screen[0].y + object.screen[1].y) / 2},
                PenColourOf(drawn.pen), view_.backgroundColour, (object.alarm() & 4) != 0};
        // Only the held object gets handles; smallHandle marks the index of the part currently
        // selected.
        if (handles)
            for (uint16_t part : HandleParts(object)) {
                if (part == object.selectedPart)
                    drawn.smallHandle = int(drawn.handles.size());
                drawn.handles.push_back(PartPosition(object, part));
            }
        figures.push_back(std::move(drawn));
    };
    for (const LineObjectList& list : lists_)
        for (const LineObject* o = list.head; o; o = o->next)
            if (o != selected_ && ObjectVisibleIn(*o, setting))
                add(*o, false);
    if (selected_)
        add(work_, true);
    // Setting trends are added last and always have no handles.
    for (const LineObject* o = settingTrend_.head; o; o = o->next)
        add(*o, false);
    return figures;
}

// ---- Study figures --------------------------------------------------------------------------------

StudyShapes DailyChartDrawing::StudyFigure(const LineObject& object, const GraphPane& pane, bool dragging) const
{
    StudyShapes shapes;
    // Only line studies with two points in a pane that has a range get shapes; anything else
    // returns an empty set.
    if (object.kind != LineObjectKind::LineStudy || object.pointCount() < 2 || !pane.firstSeries || !pane.firstSeries->range)
        return shapes;
    const PaneBox box{pane.left, pane.top, pane.right, pane.bottom};
    const ScreenPoint p1 = object.screen[0], p2 = object.screen[1];
    const uint16_t style = ObjectStyleFlags(object);
    switch (object.subtype()) {
    case kArcSubtype: shapes.arcs = FibonacciArcs(p1, p2); break;
    case kFanSubtype: AddRatioRays(p1, p2, box, kFanRatios, shapes); break;
    case kGannSubtype: AddGannRays(p1, p2, box, shapes); break;
    case kSpeedSubtype: AddRatioRays(p1, p2, box, kSpeedRatios, shapes); break;
    case kRetracementSubtype: {
        const ValueRange* range = pane.firstSeries->range;
        // On a logarithmic scale without price levels, the levels are spaced evenly on the screen
        // between the two points' rows, and the prices are read back from those rows; otherwise
        // the prices are computed first and mapped to rows.
        const bool screenSpaced = (range->flags & kRangeLogarithmic) && !(style & kLevelsInPrice);
        const float price1 = LoadF32(object.stored.data() + kLinePointsOffset + kPointPrice);
        const float price2 = LoadF32(object.stored.data() + kLinePointsOffset + kLinePointSize + kPointPrice);
        std::array<int32_t, kRetracementLevels.size()> ys{};
        std::array<double, kRetracementLevels.size()> prices{};
        for (size_t i = 0; i < ys.size(); ++i) {
            const double level = kRetracementLevels[i];
            ys[i] = screenSpaced ? ScreenLevelY(p1.y, p2.y, level)
                                 : view_.ValueToY(range, float(LevelPrice(price1, price2, level)), false);
            prices[i] = screenSpaced ? view_.YToValue(range, ys[i]) : LevelPrice(price1, price2, level);
        }
        // The levels start at the first point, clamped to the pane, unless the study extends left.
        const int32_t startX = (style & kExtendLeft) ? box.left : std::max(box.left, p1.x);
        AddLevelLines(ys, startX, box.right, box, kRetracementPlain, shapes);
        if (style & kRetracementGuides)
            for (int32_t x : TimeGuideXs(p1.x, p2.x, box.right, box))
                shapes.segments.push_back({{x, box.top}, {x, box.bottom}, true});
        // Labels are left out while the study is being dragged; percent labels show the level
        // ratios, and the others show prices.
        if ((style & kLabelBits) && !dragging) {
            const bool percent = (style & kPercentLabels) != 0;
            AddLevelLabels(ys, percent ? std::span<const double>(kRetracementLevels) : std::span<const double>(prices),
                           percent, startX, -1, kLabelPoints, kLabelFontHeight, shapes);
        }
        break;
    }
    case kRegressionSubtype:
    case kQuadrantSubtype:
    case kPercentChangeSubtype: AddMeasuredStudy(object, pane, dragging, shapes); break;
    default: break;
    }
    return shapes;
}

// Returns nothing for an empty span. The flag picks volume or close for the first, last, high and
// low values, while volume always sums the bars' volumes.
std::optional<BarRangeValues> GetBarValuesInRange(std::span<const PlacedBar> bars, bool volume)
{
    if (bars.empty())
        return std::nullopt;
    auto value = [volume](const PlacedBar& b) { return volume ? b.values.volume : b.values.close; };
    BarRangeValues out;
    out.first = out.high = out.low = value(bars.front());
    out.last = value(bars.back());
    for (const PlacedBar& b : bars) {
        out.high = std::max(out.high, value(b));
        out.low = std::min(out.low, value(b));
        out.volume += b.values.volume;
    }
    return out;
}

// Both positions are clamped to the shown bars and put in order, and each bar comes with its
// screen x.
std::vector<PlacedBar> DailyChartDrawing::BarsBetween(int32_t from, int32_t to) const
{
    if (axis_)
        return axis_->GetBarsInRange(from, to);
    std::vector<PlacedBar> placed;
    const std::vector<FoldedBar>& bars = eod_->bars();
    // An empty list when there are no bars, no days or no time bands.
    if (bars.empty() || eod_->days().empty() || !view_.timeBands)
        return placed;
    const int32_t last = int32_t(bars.size()) - 1;
    int32_t b1 = std::clamp(BarOfDatePosition(from), 0, last);
    int32_t b2 = std::clamp(BarOfDatePosition(to), 0, last);
    if (b1 > b2)
        std::swap(b1, b2);
    for (int32_t b = b1; b <= b2; ++b)
        placed.push_back({XOfBar(b), bars[size_t(b)].values});
    return placed;
}

// The rate a year is a matter of the prices between two dates, not of how the chart folds them into
// bars: over days the closes are the days', so that three-week bars read the rate daily bars do.
DailyChartDrawing::DayCloses DailyChartDrawing::DayClosesBetween(int32_t from, int32_t to) const
{
    DayCloses out;
    // Over an axis, or without days, the bar closes are used and first and last keep their
    // defaults.
    if (axis_ || !eod_ || eod_->days().empty()) {
        for (const PlacedBar& b : BarsBetween(from, to))
            out.closes.push_back(b.values.close);
        return out;
    }
    const std::vector<DayRecord>& days = eod_->days();
    auto dayAt = [&](int32_t position) {
        const auto it = std::lower_bound(days.begin(), days.end(), position,
                                         [](const DayRecord& d, int32_t p) { return int32_t(d.date) < p; });
        // The first day on or after the position, clamped to the last day, so a position past the
        // end maps to the last day.
        return std::min(int32_t(it - days.begin()), int32_t(days.size()) - 1);
    };
    const int32_t first = dayAt(std::min(from, to)), last = dayAt(std::max(from, to));
    for (int32_t d = first; d <= last; ++d)
        out.closes.push_back(days[size_t(d)].close);
    out.first = days[size_t(first)].date;
    out.last = days[size_t(last)].date;
    return out;
}

void DailyChartDrawing::AddMeasuredStudy(const LineObject& object, const GraphPane& pane, bool dragging,
                                         StudyShapes& shapes) const
{
    // The study measures the bars between its two stored positions; with none in range nothing is
    // drawn.
    const std::vector<PlacedBar> bars = BarsBetween(object.pointTime(0), object.pointTime(1));
    if (bars.empty())
        return;
    const ValueRange* range = pane.firstSeries->range;
    const PaneBox box{pane.left, pane.top, pane.right, pane.bottom};
    const uint16_t style = ObjectStyleFlags(object);
    const int32_t x1 = bars.front().x, x2 = bars.back().x;
    // While dragging, time guides are drawn as dashed verticals from the first bar's x.
    if (dragging)
        for (int32_t x : TimeGuideXs(x1, x2, x2 + 1, box))
            shapes.segments.push_back({{x, box.top}, {x, box.bottom}, false, false, true});
    auto y = [&](float value) { return view_.ValueToY(range, value, false); };
    // The fitted closes in hundredths of a pixel, drawn from the first bar's x to the last's.
    auto addRegression = [&](bool dotted, bool channel) {
        std::vector<double> ys;
        for (const PlacedBar& b : bars)
            ys.push_back(100.0 * y(b.values.close));
        // The fit runs over the bar index with At(1) at the first bar. The slope per pixel spreads
        // the fitted change across x1 to x2: rows 200 and 150 with x from 100 to 200 give -0.5, so
        // the right end extended to 300 lies at row 100.
        const std::optional<LineFit> fit = FitLeastSquares(ys);
        // No fit, or a single x, leaves nothing to draw.
        if (!fit || x1 == x2)
            return;
        const double perPixel = (fit->At(double(ys.size())) - fit->At(1)) / 100 / double(x2 - x1);
        const int32_t left = (style & kExtendLeft) ? box.left : x1, right = (style & kExtendRight) ? box.right : x2;
        const double yLeft = fit->At(1) / 100 + perPixel * (left - x1), yRight = fit->At(1) / 100 + perPixel * (right - x1);
        const ScreenPoint from{left, RoundHalfUp(yLeft)}, to{right, RoundHalfUp(yRight)};
        // A dotted line is drawn even when the main line flag is off.
        if (object.flags & kDrawMainLine || dotted)
            shapes.segments.push_back({from, to, dotted});
        if (!channel)
            return;
        // Only the head of settingTrend_ takes the setting's deviation; every other study uses
        // kChannelWidth.
        const bool settingTrend = settingTrend_.head == &object;
        const int32_t offset = ChannelOffset(fit->s, settingTrend ? trendDeviation_ : kChannelWidth);
        // The channel lines run parallel to the fit, the offset above and below it.
        for (int32_t sign : {-1, 1})
            shapes.segments.push_back({{from.x, from.y + sign * offset}, {to.x, to.y + sign * offset}, false, true});
    };
    switch (object.subtype()) {
    case kRegressionSubtype: addRegression(false, (object.flags & kDrawChannel) != 0); break;
    case kQuadrantSubtype: {
        // The quadrant levels divide the span from the highest high to the lowest low of the bars.
        float low = bars.front().values.low, high = bars.front().values.high;
        for (const PlacedBar& b : bars) {
            low = std::min(low, b.values.low);
            high = std::max(high, b.values.high);
        }
        const bool screenSpaced = (range->flags & kRangeLogarithmic) && !(style & kLevelsInPrice);
        std::array<int32_t, kQuadrantLevels.size()> ys{};
        std::array<double, kQuadrantLevels.size()> prices{};
        for (size_t i = 0; i < ys.size(); ++i) {
            prices[i] = LevelPrice(high, low, kQuadrantLevels[i]);
            ys[i] = screenSpaced ? ScreenLevelY(y(high), y(low), kQuadrantLevels[i]) : y(float(prices[i]));
        }
        const int32_t left = (style & kExtendLeft) ? box.left : x1, right = (style & kExtendRight) ? box.right : x2;
        AddLevelLines(ys, left, right, box, kQuadrantPlain, shapes);
        if (style & kLabelBits) {
            const bool percent = (style & kPercentLabels) != 0;
            AddLevelLabels(ys, percent ? std::span<const double>(kQuadrantLevels) : std::span<const double>(prices), percent,
                           left, right, kLabelPoints, kLabelFontHeight, shapes);
        }
        // The quadrant also shows a dotted regression line with no channel.
        addRegression(true, false);
        break;
    }
    case kPercentChangeSubtype: {
        // The dereference holds because bars was checked to be non-empty above.
        const BarRangeValues closes = *GetBarValuesInRange(bars, false);
        const float price1 = closes.first, price2 = closes.last;
        int32_t labelY = y(price2);
        for (const ScreenPoint p : {ScreenPoint{x1, y(price1)}, ScreenPoint{x2, y(price2)}}) {
            // A marker is drawn only for an end strictly inside the pane; it rises a quarter of
            // the way toward the pane's top.
            if (p.y <= box.top || p.y >= box.bottom)
                continue;
            const ScreenPoint top{p.x, p.y - (p.y - box.top) / 4};
            shapes.segments.push_back({p, top, true});
            if (p.x == x2)
                labelY = top.y;
        }
        // The label moves to the first bar while part 2 is being moved, and otherwise sits at the
        // last bar, at the top of its marker when that marker was drawn.
        const int32_t labelX = object.selectedPart == 2 && view_.modeRecord.stage == kStageMoving ? x1 : x2;
        shapes.labels.push_back({{labelX, labelY}, PercentChangeLabel(price1, price2), false, true});
        break;
    }
    default: break;
    }
}

} // namespace qv
