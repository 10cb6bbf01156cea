// The chart view: paint and build, pane layout, value axes, resizing, the mouse protocol, the title
// and the settings-changed broadcast.
#include "chartmodel/ViewGraph.h"

#include "chartmodel/AddOnZoom.h"
#include "chartmodel/ChartNumbers.h"
#include "chartmodel/EodAttachState.h"
#include "chartmodel/GraphDesign.h"
#include "chartmodel/GraphSettingLayout.h"
#include "chartmodel/IndicatorPlacement.h"
#include "chartmodel/IndicatorRecord.h"
#include "chartmodel/IndicatorTable.h"
#include "chartmodel/SeriesLayout.h"
#include "chartmodel/ValueMapping.h"
#include "core/Captions.h"
#include "core/PackedPen.h"
#include "core/ConfigState.h"
#include "core/FormatValue.h"
#include "core/SectorFilter.h"
#include "core/ShareList.h"
#include "core/VexaEdition.h"
#include "lists/GraphSource.h"
#include "platform/Beep.h"
#include "resources/MessageIds.h"
#include "shell/DdeItems.h"
#include "shell/ViewGroups.h"
#include "views/CommandUpdate.h"
#include "views/FrameState.h"
#include "views/ViewKinds.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>

namespace qv {
namespace gs = graphsetting;
namespace {

// All sixteen redraw bits: a full rebuild.
constexpr uint32_t kIdleMask = 0xFFFF;
constexpr uint32_t kHoverMask = 0x1E00;
constexpr uint32_t kScrollMask = 0x1C00;
constexpr uint32_t kLineMask = 0x400;
// Height in pixels of the band at the top of a resizable pane where a hover starts a resize.
constexpr int32_t kResizeZone = 4;
// A drag of this many pixels or fewer sets no time range.
constexpr int32_t kMinSelection = 4;
// A chosen time range is widened to span at least this many index units.
constexpr int32_t kMinRangeUnits = 300;
// Cap on the full-width grid lines one axis pass adds; any level beyond it gets only a left tick.
constexpr int32_t kMaxGridLines = 64;
// A training release within this many pixels of the plot's right edge removes the mark instead of
// placing it.
constexpr int32_t kTrainingEndZone = 5;
// A price range whose maximum exceeds this is shown in major units when the hundreds option is on.
constexpr float kHundredsAbove = 1000;
constexpr uint32_t kKeyShift = 16;
constexpr uint32_t kLabelLeftOfPlot = 40;
constexpr uint32_t kLabelRightOfPlot = 36;
constexpr const char* kNoPriceData = "No price data";

// Only the volume pane and the add-on panes take the resize zone.
bool IsResizable(uint32_t paneId) { return paneId == kPaneVolume || paneId >= kPaneFirstAddOn; }

bool IsChartKind(int32_t kind) { return kind == kViewDailyChart || kind == kViewIntradayChart; }

void WidenRange(ValueRange& range, float value)
{
    // FLT_MAX, infinities and NaN leave the range as it was.
    if (value == FLT_MAX || !std::isfinite(value))
        return;
    range.minimum = std::min(range.minimum, value);
    range.maximum = std::max(range.maximum, value);
}

constexpr uint32_t kBarFieldSelectors = kSelectOpen | kSelectHigh | kSelectLow | kSelectClose | kSelectVolume;

void WidenFromArray(ValueRange& range, const DataArray& array)
{
    if (!array.data)
        return;
    // Each element is read at index times the element size. The product is taken in size_t so a
    // large count cannot overflow int.
    uint32_t size = DataArrayElementSize(array.type);
    const auto* bytes = static_cast<const uint8_t*>(array.data);
    for (int32_t i = 0; i < array.count; ++i) {
        const uint8_t* element = bytes + size_t(i) * size;
        if (array.type == kArrayFloats) {
            // Copied byte-wise, so an element need not be aligned for a float.
            float v;
            std::memcpy(&v, element, sizeof v);
            // A value the series leaves undrawn does not widen the range.
            if (((array.flags & kSelectSkipZero) && v == 0) || ((array.flags & kSelectSkipNegative) && v < 0))
                continue;
            WidenRange(range, v);
        } else if (array.type == kArrayBars && (array.flags & kBarFieldSelectors)) {
            // A line or histogram over bars plots one field: the first the selector names.
            const int field = std::countr_zero(array.flags & kBarFieldSelectors);
            float v;
            std::memcpy(&v, element + 4 * field, sizeof v);
            WidenRange(range, v);
        } else if (array.type == kArrayBars || array.type == kArrayDaily) {
            BarValues bar = ReadBarValues(element);
            WidenRange(range, bar.low);
            WidenRange(range, bar.high);
        }
    }
}

} // namespace

ChartViewOptions& ChartOptions()
{
    // One options object, built on first use and shared by every view.
    static ChartViewOptions options;
    return options;
}

std::string ChartEpicText(std::string_view epic, int32_t recordClass)
{
    // Without the option, or with no epic, the epic is returned as it is. Otherwise it is prefixed
    // with the exchange code and a colon.
    if (epic.empty() || !ChartOptions().exchangeInTitle)
        return std::string(epic);
    return std::string(ExchangeCodeOfClass(recordClass)) + ":" + std::string(epic);
}

uint32_t& SavedDisplayBits()
{
    // A single word shared by all chart views, holding two saved display bits per moving-average
    // line.
    static uint32_t word = 0;
    return word;
}

PrintGeometry ComputePrintGeometry(const DrawDevice& device)
{
    // On screen the client size is used at scale 1. For a printer the printable size is used, and
    // each scale is printable over client. For example client width 800 and printable width 4000
    // give 5. A zero client size keeps 1.
    PrintGeometry g{device.clientWidth, device.clientHeight, 1.0f, 1.0f};
    if (!device.printer)
        return g;
    g.width = device.printableWidth;
    g.height = device.printableHeight;
    if (device.clientWidth > 0)
        g.horizontal = float(device.printableWidth) / float(device.clientWidth);
    if (device.clientHeight > 0)
        g.vertical = float(device.printableHeight) / float(device.clientHeight);
    return g;
}

bool OtherVisibleChartRemains(const CViewBase* self)
{
    bool found = false;
    ForEachView([&](CViewBase* view) {
        // A chart only counts if it is another daily or intraday chart whose window exists and is
        // visible.
        if (view != self && IsChartKind(view->kind) && view->WindowExists() && view->WindowVisible())
            found = true;
    });
    return found;
}

void ToggleMovingAverageWord(GraphSetting& setting, int line, uint32_t& savedWord)
{
    // The top two bits of the line's word are its display bits. Turning the line off saves them,
    // swapped, in the line's two-bit slot of `savedWord`. Turning it on puts them back.
    if (line < 0 || line >= gs::kLines)
        return;
    size_t at = gs::kLineWords + 4 * size_t(line);
    uint32_t word = gs::U32(setting, at);
    uint32_t bits = word >> 30;
    int shift = 2 * line;
    if (bits != 0) {
        // For example, bits 31:30 = 10 save as slot 01, and slot 01 restores bit 31. Bits 01 save
        // as 10 and restore bit 30; bits 11 round-trip unchanged.
        savedWord = (savedWord & ~(3u << shift)) | (((bits >> 1) | ((bits & 1) << 1)) << shift);
        gs::SetU32(setting, at, word & 0x3FFFFFFF);
        return;
    }
    uint32_t slot = (savedWord >> shift) & 3;
    // A slot that was never saved (0) turns on bit 31 alone.
    uint32_t restored = slot == 0 ? 0x80000000u : ((slot & 1) << 31) | ((slot >> 1) << 30);
    gs::SetU32(setting, at, word | restored);
}

CViewGraph::CViewGraph(int32_t viewKind) : CViewBase(viewKind), CViewGraphBase(viewKind)
{
    // Volume axis labels show no decimals.
    paneAxis[kPaneVolume].maxDecimals = 0;
}

CViewGraph::~CViewGraph() { FreeQueuedLabels(); }

uint64_t CViewGraph::NowMs() const
{
    using namespace std::chrono;
    // steady_clock is monotonic, so the wheel and settings-change timers are not thrown off by a
    // change of the wall clock.
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// An out-of-range key picks the nearest slot. For example -1 picks slot 0.
int32_t CViewGraph::SettingIndex() const { return std::clamp<int32_t>(secondKey, 0, int32_t(kSettingSlots) - 1); }

GraphSetting* CViewGraph::ActiveSetting() const
{
    ConfigState& config = Config();
    auto& family = kind == kViewIntradayChart ? config.intradayGraphs : config.dailyGraphs;
    // A pointer into the live configuration: edits through it change the program's settings for
    // every view on that slot.
    return &family.records[size_t(SettingIndex())];
}

std::string CViewGraph::SettingName() const
{
    ConfigState& config = Config();
    auto& family = kind == kViewIntradayChart ? config.intradayGraphs : config.dailyGraphs;
    // An unnamed slot gives an empty name.
    return family.names[size_t(SettingIndex())].value_or("");
}

bool CViewGraph::ComputeSettingsLocked() const
{
    // Only daily charts can be locked, and only once the edition's settings are applied. A setting
    // is locked when its index matches either edition slot byte.
    if (kind != kViewDailyChart || !VexaSettingsApplied())
        return false;
    const auto& bytes = Config().optionsA.bytes;
    int32_t index = SettingIndex();
    return bytes[OptionBlockA::kEditionGraphSlot1] == index || bytes[OptionBlockA::kEditionGraphSlot2] == index;
}

int32_t CViewGraph::TextWidth(const std::string& text) const
{
    // An estimate: each character is counted as one digit width, at least one pixel.
    return int32_t(text.size()) * std::max(digitWidth, 1);
}

// ---- Paint and build ------------------------------------------------------------------------------

void CViewGraph::AttachStyle()
{
    // While the private copy is on, drawing uses it instead of the shared setting.
    styleRecord = privateCopyOn ? &privateCopy : ActiveSetting();
}

void CViewGraph::OnDraw(void* dc, const DrawDevice& device)
{
    // The linked share is followed before anything else, so the build below shows it.
    if (list && ShareListHasEntries(list))
        FollowLinkedShare();
    const ChartModeRecord& m = modeRecord;
    // A paint arriving while a build is already running is dropped.
    if (m.active && m.mode == kModeRedrawing)
        return;
    // While a time-range drag or a resize is under way past stage 2, the view is not rebuilt by
    // paints.
    if (m.active && (m.mode == kModeTimeRange || m.mode == kModeResizing) && m.stage > 2)
        return;
    if (ClearPendingRedraw())
        return;
    settingsLocked = ComputeSettingsLocked();
    // A setting switched since the last paint ends whatever mode was running.
    if (SettingIndex() != lastDrawnSetting)
        CancelMode();
    AttachStyle();

    // The mode is saved and the view enters redrawing for the build. Hover modes (stage 1) and a
    // drawing tool at stage 2 are put back afterwards.
    ChartModeRecord saved = modeRecord;
    bool tool = IsDrawingTool();
    if (!saved.active || saved.stage == 1 || (tool && saved.stage == 2) ||
        (saved.mode == kModeEditPrice && saved.stage == 3))
        SetMode(true, kModeRedrawing, 0, 0, kIdleMask);

    PrintGeometry geometry = ComputePrintGeometry(device);
    horizontalScale = geometry.horizontal;
    verticalScale = geometry.vertical;
    // A paint consumes any pending settings-change wait, so the timeout message finds nothing to
    // do.
    pendingChangeMs = 0;
    int32_t margin = graphdesign::ViewMargin(*styleRecord);
    AttachGraphSource(dc, styleRecord, 0, 0, geometry.width, geometry.height, 0, margin,
                      ChartOptions().flickerFree != 0 && !device.printer, true);

    if (saved.active && (saved.stage == 1 || (tool && saved.stage == 2)))
        SetMode(true, saved.mode, saved.subtype, saved.stage, saved.mask);
    else if (modeRecord.mode == kModeRedrawing || (modeRecord.active && modeRecord.mode == kModeIdle))
        SetMode(false, 0, 0, 0, kIdleMask);
    UpdateTitle();
    // The device context is valid only during this paint.
    paintDC = nullptr;
    lastDrawnSetting = SettingIndex();

    // The mouse position is replayed, so hover zones and the cursor match the new layout without
    // waiting for the mouse to move.
    if (ViewUnderMouse() == this)
        OnMouseMove(0, lastMouseX, lastMouseY);
    else if (!ViewUnderMouse() && active)
        UpdateStatusTexts();
}

void CViewGraph::AttachGraphSource(void* dc, const GraphSetting* style, int32_t left, int32_t top, int32_t right,
                                   int32_t bottom, int outputKind, int32_t margin, bool offscreen, bool addOns)
{
    styleRecord = style ? style : ActiveSetting();
    const GraphSetting& s = *styleRecord;
    // Output kind 2 uses a 5-pixel label unit; kinds 0, 1 and any other use 8.
    labelUnit = outputKind == 1 ? 8 : outputKind == 2 ? 5 : 8;
    // Every output, the graph design's preview too, shows the style's own background: a dark style's
    // preview on white would hide its light lines.
    backgroundColour = gs::U32(s, gs::kBackground);
    backgroundKind = gs::U8(s, gs::kShadedFrames);
    // Shade colours keep only their low 24 colour bits.
    shadeColours[0] = gs::U32(s, gs::kShadeTop) & 0xFFFFFF;
    shadeColours[1] = gs::U32(s, gs::kShadeBottom) & 0xFFFFFF;
    // Hollow candle bodies are filled with the background.
    labelBackground = backgroundColour;
    // Only the low byte of the display flags counts: bit 0 is the top strip (unless the caption
    // line is off), bit 1 the strip, bit 2 the bottom strip.
    uint8_t flagsByte = uint8_t(gs::U16(s, gs::kDisplayFlags));
    priceShown = 1;
    addOnsShown = addOns ? 1 : 0;
    volumeShown = (gs::U8(s, gs::kVolumePane) & 1) != 0;
    topStrip = (flagsByte & 1) != 0 && !captionLineOff;
    stripShown = (flagsByte & 2) != 0;
    bottomStrip = (flagsByte & 4) != 0;
    // Charts laid out by boxes, not by dates: a drag moves over their columns and boxes.
    boxChart = LaysOutBoxes(s);
    // Both low view flags are set for a box chart. Bit 0 turns a press-and-drag into a scroll, and
    // bit 1 disables the moving-average commands.
    viewFlags = (viewFlags & ~3u) | (boxChart ? 3u : 0u);
    uint16_t scaleFlags = gs::U16(s, gs::kScaleFlags);
    leftLabels = (scaleFlags & 1) != 0;
    rightLabels = (scaleFlags & 2) != 0;
    // Grid density is capped at 3 and applied to every pane's axis.
    int density = int(std::min<uint32_t>(gs::U32(s, gs::kGridDensityH), 3));
    for (auto& axis : paneAxis)
        axis.gridDensity = density;
    paneMargin = margin;
    outerRect[0] = left;
    outerRect[1] = top;
    outerRect[2] = right;
    outerRect[3] = bottom;
    offscreenAllowed = offscreen;
    paintDC = dc;
    // The model is rebuilt from the fields just set before the build-and-draw pass reads them.
    RebuildModel();
    BuildAndDraw(dc, outputKind);
}

uint32_t CViewGraph::BackgroundAtRow(int32_t y) const
{
    // Only a shaded background varies by row. Rows outside every pane, and the caption strip, get
    // the plain colour.
    if (backgroundKind != kShadedBackground)
        return backgroundColour & 0xFFFFFF;
    for (const GraphPane* pane = panes; pane; pane = pane->next) {
        if (!pane->visible || pane->id == kPaneCaption || y < pane->top || y >= pane->bottom)
            continue;
        // For example, a pane from 100 to 301 gives height 200: row 200 blends halfway and row 300
        // takes the bottom colour fully.
        const int32_t height = std::max(pane->bottom - pane->top - 1, 1);
        return BlendColour(shadeColours[0], shadeColours[1], double(y - pane->top) / height);
    }
    return backgroundColour & 0xFFFFFF;
}

PaneLayoutInput CViewGraph::LayoutInput() const
{
    PaneLayoutInput in;
    in.left = plotRect[0];
    in.top = plotRect[1];
    in.right = plotRect[2];
    in.bottom = plotRect[3];
    in.textHeight = std::max(textHeight, 1);
    in.labelHeight = std::max(textHeight, 1);
    in.margin = paneMargin;
    in.priceShown = priceShown;
    in.volumeShown = volumeShown;
    // Add-on panes are laid out only for a share's own data, and not for box charts.
    in.addOnsShown = addOnsShown && graphSourceKind == 0 && !boxChart;
    in.stripShown = stripShown;
    in.stripAtBottom = stripAtBottom;
    in.topStrip = topStrip;
    in.bottomStrip = bottomStrip;
    in.zoomPercent = ChartOptions().zoomPercent;
    const GraphSetting& s = styleRecord ? *styleRecord : *ActiveSetting();
    // The volume height comes from the style in use (the private copy while it is on), while the
    // add-on window heights always come from the shared setting.
    in.volumeMille = gs::U16(s, gs::kVolumePaneHeight);
    const GraphSetting& setting = *ActiveSetting();
    for (int w = 0; w < kLayoutAddOnWindows; ++w) {
        auto slot = gs::IndicatorSlot(setting, w, 0);
        in.windowInUse[size_t(w)] = slot[gs::kSlotType] != 0;
        // Window weights are read as signed 16-bit values.
        in.windowMille[size_t(w)] = int16_t(LoadU16(slot.data() + gs::kSlotHeightWeight));
    }
    return in;
}

const GraphPane* CViewGraph::LowestPane() const
{
    const GraphPane* lowest = nullptr;
    // The caption pane and hidden panes are never the lowest.
    for (const GraphPane* pane = panes; pane; pane = pane->next)
        if (pane->visible && pane->id != kPaneCaption && (!lowest || pane->bottom > lowest->bottom))
            lowest = pane;
    return lowest;
}

void CViewGraph::CreatePanes()
{
    PaneLayoutResult layout = ComputePaneLayout(LayoutInput());
    // Panes already present are kept; only shown panes that are missing are added. Add-ons go
    // first, from the highest id down, then strip, volume, price and caption.
    for (int id = kLayoutPanes - 1; id >= int(kPaneFirstAddOn); --id)
        if (layout.panes[size_t(id)].shown && !FindPane(uint32_t(id)))
            AddPane(uint32_t(id));
    for (uint32_t id : {kPaneStrip, kPaneVolume, kPanePrice, kPaneCaption})
        if (layout.panes[id].shown && !FindPane(id))
            AddPane(id);
}

void CViewGraph::ApplyLayout(const PaneLayoutResult& layout)
{
    shareHeight = layout.shareHeight;
    for (GraphPane* pane = panes; pane; pane = pane->next) {
        // Panes whose ids lie beyond the layout table keep their place and visibility.
        if (pane->id >= uint32_t(kLayoutPanes))
            continue;
        const PaneRect& r = layout.panes[pane->id];
        pane->visible = r.shown;
        pane->left = r.left;
        pane->top = r.top;
        pane->right = r.right;
        pane->bottom = r.bottom;
    }
}

void CViewGraph::LayoutPanes()
{
    // Nothing is laid out unless one of the layout redraw bits is set.
    if ((modeRecord.mask & (kRedrawLayout | kRedrawLayoutAlt)) == 0)
        return;
    // For example, text height 15 gives a tick spacing of 10 and a label spacing of 22.
    int32_t tick = std::max(2 * textHeight / 3, 1);
    int32_t label = std::max(3 * textHeight / 2, 1);
    for (auto& axis : paneAxis) {
        axis.tickSpacing = tick;
        axis.labelSpacing = label;
    }
    if (modeRecord.mask & kRedrawClearPaneLists)
        FreePanes();
    // Flags are cleared before panes are created, so panes added now start clear too.
    for (GraphPane* pane = panes; pane; pane = pane->next)
        pane->flagA = pane->flagC = 0;
    CreatePanes();
    ApplyLayout(ComputePaneLayout(LayoutInput()));
    SetPaneTitles();
}

void CViewGraph::SetPaneTitles()
{
    const GraphSetting& s = styleRecord ? *styleRecord : *ActiveSetting();
    const bool addOnTitles = (gs::U16(s, gs::kScaleFlags) & kAddOnTitlesFlag) != 0;
    // Titles start inside the plot, clear of the value axis labels.
    titleOrigin = plotRect[0];
    for (GraphPane* pane = panes; pane; pane = pane->next) {
        // Price and volume always show titles; add-on panes show them only when the setting's
        // add-on-title flag is set.
        pane->showTitles = pane->id == kPanePrice || pane->id == kPaneVolume ||
                           (pane->id >= kPaneFirstAddOn && addOnTitles);
        // The volume and add-on titles name the unit of an axis counted in thousands or more.
        if (pane->id == kPaneVolume || pane->id >= kPaneFirstAddOn)
            pane->titleUnitMode = 0;
    }
}

std::vector<std::string> CViewGraph::EmptyPaneCaption(const GraphPane& pane) const
{
    // A caption is only for an add-on pane with titles shown that received no series. Each used
    // slot in its window is listed by name with " - no data".
    if (pane.id < kPaneFirstAddOn || pane.id >= uint32_t(kLayoutPanes) || !pane.showTitles)
        return {};
    for (const TimeBand* band = timeBands; band; band = band->next)
        for (const GraphSeries* series = band->series; series; series = series->next)
            if (series->pane == &pane)
                return {};
    std::vector<std::string> lines;
    const GraphSetting& setting = *ActiveSetting();
    const int window = int(pane.id - kPaneFirstAddOn);
    for (int k = 0; k < gs::kIndicatorsPerWindow; ++k) {
        const auto slot = gs::IndicatorSlot(setting, window, k);
        if (slot[gs::kSlotType] != 0)
            lines.push_back(GetIndicatorName(IndicatorRecord::Read(slot)) + " - no data");
    }
    return lines;
}

bool CViewGraph::PriceInHundreds() const
{
    GraphPane* price = FindPane(kPanePrice);
    // The price pane needs a first series with a range before any decision is made.
    if (!ChartOptions().hundreds || !price || !price->firstSeries || !price->firstSeries->range)
        return false;
    // A portfolio's value or profit is in pounds already and a list's composite is an index, whatever
    // share the list stands on.
    if (graphSourceKind != 0)
        return false;
    // Pence and cents switch, Irish and euro prices do not; whatever has no minor unit (an index, a
    // gilt, a portfolio's value) keeps its own figures.
    if (!GetCurrencyUnitSymbols(currencyUnit).minor || currencyUnit == 1 || currencyUnit == 6)
        return false;
    const ValueRange& range = *price->firstSeries->range;
    // An empty range never switches. For example a maximum of 1280 pence switches, while 950 does
    // not.
    return !IsRangeEmpty(range) && range.maximum > kHundredsAbove;
}

void CViewGraph::MeasureAxisLabels(bool afterBuild)
{
    paneAxis[kPanePrice].hundreds = PriceInHundreds();
    // The axis is never narrower than two digits.
    int32_t width = TextWidth("99");
    for (GraphPane* pane = panes; pane; pane = pane->next)
        if (pane->visible && pane->firstSeries && pane->firstSeries->range)
            width = std::max(width, DrawValueAxis(pane, false));
    // Measured after the build, the width can only grow here; a wider axis is taken up by a
    // repaint.
    if (afterBuild) {
        // The panes are laid out by now: a wider axis than the layout allowed for is taken up by
        // the next paint, which measures the ranges this build leaves.
        if (width > axisWidth) {
            axisWidth = width;
            InvalidateWindow();
        }
        return;
    }
    axisWidth = width;
    // For example, outer 0 to 800, axis width 40, label unit 8 and labels on both sides give a
    // plot from 48 to 752.
    int32_t left = outerRect[0] + (leftLabels ? axisWidth + labelUnit : labelUnit);
    int32_t right = outerRect[2] - (rightLabels ? axisWidth + labelUnit : labelUnit);
    // In a window too narrow for both axes the left edge is held at the right, so the plot is
    // empty rather than inverted.
    plotRect[0] = std::min(left, right);
    plotRect[1] = outerRect[1] + paneMargin;
    plotRect[2] = right;
    plotRect[3] = outerRect[3] - paneMargin;
}

void CViewGraph::ComputeValueRanges()
{
    // Ranges are recomputed only when their redraw bit is set; otherwise the last build's values
    // stand.
    if ((modeRecord.mask & kRedrawValueRanges) == 0)
        return;
    for (ValueRange* range = valueRanges; range; range = range->next) {
        // An empty range (FLT_MAX over -FLT_MAX) lets the first value set both ends.
        range->minimum = FLT_MAX;
        range->maximum = -FLT_MAX;
    }
    for (TimeBand* band = timeBands; band; band = band->next)
        for (GraphSeries* series = band->series; series; series = series->next) {
            // Series on hidden panes do not widen their ranges.
            if (!series->range || !series->pane || !series->pane->visible)
                continue;
            for (PlotElement* e = series->elements; e; e = e->next) {
                WidenFromArray(*series->range, e->values);
                WidenFromArray(*series->range, e->second);
            }
        }
    int32_t inset = std::max(labelUnit / 2, 1);
    for (ValueRange* range = valueRanges; range; range = range->next) {
        if (!range->series || !range->series->pane)
            continue;
        const GraphPane* pane = range->series->pane;
        range->yTop = pane->top + inset;
        // Each range spans its pane inset by half a label unit at both ends, and is at least one
        // pixel tall.
        range->yBottom = std::max(pane->bottom - inset, range->yTop + 1);
    }
}

bool CViewGraph::LaysOutBoxes(const GraphSetting& s) const
{
    const uint8_t display = gs::U8(s, gs::kPriceDisplay);
    const bool dated = (gs::U16(s, gs::kBoxChartFlags) & kBoxOptionDatedReversal) != 0;
    // Displays above 8 never lay out boxes, and only a share's own data is laid out by boxes.
    return display <= 8 && (ChartKindFlags(display, dated) & kChartBoxAxis) && graphSourceKind == 0;
}

// The menus read the box-chart flags before the next layout sets them: a setting chosen brings its
// own at once.
void CViewGraph::SelectColumnSetting(int32_t number, bool resetColumns, bool keepPosition)
{
    CViewBase::SelectColumnSetting(number, resetColumns, keepPosition);
    // A negative number leaves the flags as they were.
    if (number >= 0)
        viewFlags = (viewFlags & ~3u) | (LaysOutBoxes(*ActiveSetting()) ? 3u : 0u);
}

std::string CViewGraph::BuildPaneCaption(const GraphSeries& series) const
{
    // The title buffer need not be null-terminated; strnlen stops at its size.
    std::string title(series.title, strnlen(series.title, kSeriesTitleSize));
    // The first series of a pane counted in thousands or more names the unit, as the titles do.
    if (series.pane && series.pane->firstSeries == &series && series.pane->titleUnitMode == 0)
        title += PaneUnitSuffix(series.pane->thousandsIndex);
    if (trainingMode && trainingMark >= 0)
        return "Training: " + title;
    if (priceEditMode)
        return "Edit Mode: " + title;
    return title;
}

void CViewGraph::BuildAddOnSeries()
{
    // Add-on series are built only for a share's own data and only when their redraw bit is set.
    if ((modeRecord.mask & kRedrawAddOnSeries) == 0 || graphSourceKind != 0)
        return;
    const GraphSetting& setting = *ActiveSetting();
    for (int w = 0; w < gs::kAddOnWindowCount; ++w) {
        GraphSeries* built[gs::kIndicatorsPerWindow] = {};
        for (int r = 0; r < gs::kIndicatorsPerWindow; ++r) {
            uint8_t type = gs::IndicatorSlot(setting, w, r)[gs::kSlotType];
            if (type == 0)
                continue;
            GraphSeries* earlier = nullptr;
            // A slot that repeats the type of an earlier built slot in the same window is given
            // that slot's series.
            for (int k = 0; k < r && !earlier; ++k)
                if (built[k] && gs::IndicatorSlot(setting, w, k)[gs::kSlotType] == type)
                    earlier = built[k];
            const bool breadth = type >= IndicatorType::FirstBreadth && type <= IndicatorType::LastBreadth;
            built[r] = breadth ? BuildMarketGraphSeries(w, r) : BuildIndicatorSeries(w, r, earlier);
        }
    }
}

void CViewGraph::BuildAndDraw(void* dc, int outputKind)
{
    // Nothing is built without an active mode or a device context; OnDraw sets the redrawing mode
    // first.
    if (!modeRecord.active || !dc)
        return;
    // Offscreen drawing is used only for screen output, when allowed and when BeginOffscreen
    // succeeds.
    bool offscreen = outputKind == 0 && offscreenAllowed && BeginOffscreen();
    // The first measure fixes the plot rectangle from the previous build's ranges, before the
    // panes are laid out.
    MeasureAxisLabels(false);
    FreeQueuedLabels();
    FreeForRebuild(false);
    LoadShareData();
    LayoutPanes();
    BuildTimeBands();
    BuildSeries();
    if (addOnsShown && !boxChart) {
        BuildPriceOverlaySteps();
        BuildAddOnSeries();
        if (modeRecord.mask & kRedrawAddOnSeries)
            for (int line = 0; line < 5; ++line)
                BuildPriceLineOverlay(line);
        DrawPriceOverlays();
    }
    if (addOnsShown && !IsDrawingTool())
        ReloadPaneLineObjects();
    ComputeValueRanges();
    // The second measure sees this build's ranges and can only widen the axis for the next paint.
    MeasureAxisLabels(true);
    BuildAxes();
    BuildFinalSteps();

    FillBackground(backgroundColour);
    bool plotEmpty = plotRect[2] <= plotRect[0] || plotRect[3] <= plotRect[1];
    if (!plotEmpty) {
        if (topStrip)
            DrawCaptionLine();
        bool reversed = false;
        for (TimeBand* band = timeBands; band; band = band->next)
            reversed |= band->right < band->left;
        if (!reversed) {
            DrawPaneShading();
            for (GraphPane* pane = panes; pane; pane = pane->next)
                if (pane->visible && pane->firstSeries && pane->firstSeries->range)
                    DrawValueAxis(pane, true);
            GraphPane* price = FindPane(kPanePrice);
            // With no bands or with a no-data message, the price pane shows the message instead of
            // any series.
            if (!timeBands || !noDataText.empty()) {
                if (price)
                    DrawNoData(*price, noDataText.empty() ? kNoPriceData : noDataText);
            } else {
                DrawWatermarks();
                // The grid lies under the series: drawn over them in its solid pen it would hide a bar
                // standing on a month line and cut the indicator lines that run along a level.
                DrawLevelLines();
                DrawTimeLines();
                DrawGraphLayer(true);
                DrawPaneCaptions();
                // The latest-price marker is hidden while a training mark is placed.
                if (!(trainingMode && trainingMark >= 0))
                    DrawLatestPrice();
                BuildLegendData();
                DrawGraphLayer(false);
                DrawLineObjects();
            }
            DrawPaneFrames(-1);
        }
        DrawQueuedLabels();
        fullRedraw = 0;
    }
    if (offscreen)
        EndOffscreen();
    // Cross-hairs are drawn after the offscreen copy ends, so they stay on top.
    DrawCrossHairs();
}

// ---- Value axis -----------------------------------------------------------------------------------

int32_t CViewGraph::DrawValueAxis(GraphPane* pane, bool draw)
{
    // Returns the label width. With `draw` false it only measures; MeasureAxisLabels uses that
    // mode.
    if (!pane || !pane->firstSeries || !pane->firstSeries->range)
        return 0;
    const ValueRange* first = pane->firstSeries->range;
    // The pane's percentage scale may belong to a series added after the first one: the band lists
    // its series newest first, so the whole band is searched.
    const ValueRange* second = nullptr;
    const TimeBand* band = pane->firstSeries->band;
    for (GraphSeries* s = band ? band->series : pane->firstSeries->next; s && !second; s = s->next)
        if (s->pane == pane && s->range && s->range != first && (s->range->flags & kRangePercentScale))
            second = s->range;
    // A percentage range puts its labels on the right and the main range's on the left; this needs
    // right labels to be shown.
    bool twoPasses = second && rightLabels;
    int32_t width = 0;
    // Axis labels the pane sets itself replace the computed levels entirely.
    const std::vector<OwnAxisLabel> own = OwnValueAxis(*pane);
    if (!own.empty()) {
        width = DrawOwnValueAxis(pane, own, draw);
    } else {
        DrawAxisPass(pane, first, (first->flags & kRangePercentScale) != 0, false, twoPasses, draw, width);
        if (twoPasses)
            DrawAxisPass(pane, second, true, true, true, draw, width);
    }
    if (draw)
        for (int32_t row : OwnGridRows(*pane))
            AddGridLinePixel(pane->gridLines, kGridEveryPane, row);
    return width;
}

// Widths are measured over all labels before any is queued.
int32_t CViewGraph::DrawOwnValueAxis(GraphPane* pane, const std::vector<OwnAxisLabel>& labels, bool draw)
{
    int32_t width = 0;
    for (const OwnAxisLabel& label : labels)
        width = std::max(width, TextWidth(label.text));
    if (!draw)
        return width;
    pane->fixedLevelCount = FreeGridLines(pane->gridLines, true);
    for (const OwnAxisLabel& label : labels) {
        if (leftLabels)
            QueueChartText(plotRect[0] - labelUnit / 2, label.row, label.text, kLabelLeftOfPlot);
        if (rightLabels)
            QueueChartText(plotRect[2] + labelUnit / 2, label.row, label.text, kLabelRightOfPlot);
        AddGridLinePixel(pane->gridLines, kGridTickLeft, label.row);
        AddGridLinePixel(pane->gridLines, kGridTickRight, label.row);
    }
    return width;
}

void CViewGraph::DrawAxisPass(GraphPane* pane, const ValueRange* range, bool percent, bool secondPass,
                              bool twoPasses, bool draw, int32_t& width)
{
    // Pane ids beyond the table share the last axis slot.
    PaneAxisState& axis = paneAxis[std::min<size_t>(pane->id, kLayoutPanes - 1)];
    double low = range->minimum;
    double high = range->maximum;
    double scale = 1;
    AxisTickInput in;
    in.height = pane->bottom - pane->top;
    in.tickSpacing = axis.tickSpacing;
    in.labelSpacing = axis.labelSpacing;
    in.maxDecimals = axis.maxDecimals;
    in.gridDensity = axis.gridDensity;
    // Only a pane of whole numbers is counted in thousands; one whose indicator changed is not.
    if (!percent)
        pane->thousandsIndex = 0;
    // A percentage axis reads the base value as 0%. For example, base 50 gives scale 2, and 60
    // maps to 120 - 100 = 20%. A zero base draws nothing.
    if (percent) {
        double base = std::fabs(range->spare);
        if (base == 0)
            return;
        scale = 100 / base;
        in.offset = -100;
        in.suffix = "%";
    } else if (axis.hundreds) {
        // Pence read as pounds ("£12.80"), so that the figures cannot pass for pence.
        scale = 0.01;
        if (pane->id == kPanePrice)
            in.prefix = MajorUnitText(currencyUnit);
    } else if (pane->id == kPanePrice) {
        // Prices read as prices ("72,000p"); a portfolio's value or profit as money ("£72,000").
        if (graphSourceKind & (kSourcePortfolioValue | kSourcePortfolioProfit))
            in.prefix = "\xA3";
        else if (const char symbol = PriceSymbol())
            in.suffix = std::string(1, symbol);
    } else if (axis.maxDecimals == 0) {
        // Whole-number panes are scaled into thousands or larger units, and allowed three decimals
        // per unit power.
        GetThousandsScale(std::max(std::fabs(low), std::fabs(high)), axis.factor, axis.power);
        scale = 1 / axis.factor;
        // The pane's title names the unit its axis is counted in. Counted in thousands, a span of
        // less than one unit ("4.0" to "4.45" thousand) still has whole-number steps to label.
        pane->thousandsIndex = axis.power;
        in.maxDecimals = 3 * axis.power;
    }
    in.low = low * scale;
    in.high = high * scale;
    bool leftPass = !secondPass && leftLabels;
    bool rightPass = rightLabels && (secondPass || !twoPasses);

    std::string format;
    TickLevel levels[3];
    width = std::max(width, ComputeAxisTicks(in, format, levels, [this](const std::string& t) { return TextWidth(t); }));
    // Nothing is drawn without levels, with more than 63 levels, or with a step too small to
    // advance.
    if (!draw || levels[0].count < 1 || levels[0].count > 63 || !(levels[0].step > 0.00001f))
        return;
    if (!secondPass)
        pane->fixedLevelCount = FreeGridLines(pane->gridLines, true);

    int32_t counter2 = levels[1].offset;
    int32_t counter3 = levels[2].offset;
    int gridLines = 0;
    int32_t stopRow = pane->bottom - labelUnit / 2;
    // Levels run from the top level down by the step until they fall below the low end or reach
    // half a label unit above the pane bottom.
    for (double v = levels[0].first;; v -= levels[0].step) {
        // Drift from repeated subtraction is snapped to exactly 0.
        if (std::fabs(v) < 0.00001)
            v = 0;
        if (v < in.low)
            break;
        // Levels are mapped back into range units before conversion to a row.
        int32_t row = ValueToY(range, float(v / scale), true);
        if (row >= stopRow)
            break;
        // Labels go on every ratio-th level, starting after the offset. For example, offset 1 and
        // ratio 3 label the second, fifth and eighth levels.
        if (counter2 == 0) {
            std::string text = FormatAxisLabel(format, v + in.offset, in.suffix, in.prefix);
            if (leftPass)
                QueueChartText(plotRect[0] - labelUnit / 2, row, text, kLabelLeftOfPlot);
            if (rightPass)
                QueueChartText(plotRect[2] + labelUnit / 2, row, text, kLabelRightOfPlot);
            counter2 = levels[1].ratio;
        }
        if (!secondPass) {
            // Grid lines follow their own counter and are capped at the limit; any other level
            // gets a left tick.
            if (axis.gridDensity > 0 && counter3 == 0 && gridLines < kMaxGridLines) {
                AddGridLinePixel(pane->gridLines, kGridEveryPane, row);
                ++gridLines;
                counter3 = levels[2].ratio;
            } else {
                AddGridLinePixel(pane->gridLines, kGridTickLeft, row);
            }
            if (!twoPasses)
                AddGridLinePixel(pane->gridLines, kGridTickRight, row);
        } else {
            // The second pass adds right ticks only.
            AddGridLinePixel(pane->gridLines, kGridTickRight, row);
        }
        --counter2;
        --counter3;
    }
}

// ---- Resizing -------------------------------------------------------------------------------------

void CViewGraph::ResizePane(int32_t, int32_t y)
{
    GraphPane* pane = FindPane(resizePaneId);
    // Resizing acts only once a resize drag has begun.
    if (!pane || !(modeRecord.mode == kModeResizing && modeRecord.stage >= 3))
        return;
    if (pane->id == kPaneVolume) {
        GraphPane* price = FindPane(kPanePrice);
        int32_t priceTop = price ? price->top : pane->top;
        // The volume height is written to the private copy while it is on; add-on heights always
        // go to the shared setting.
        GraphSetting& style = privateCopyOn ? privateCopy : *ActiveSetting();
        gs::SetU16(style, gs::kVolumePaneHeight, uint16_t(ResizeVolumeMille(pane->bottom, priceTop, y)));
        return;
    }
    if (pane->id >= kPaneFirstAddOn)
        ResizeAddOnWindow(int(pane->id - kPaneFirstAddOn), pane->bottom, y);
}

void CViewGraph::ResizeAddOnWindow(int window, int32_t paneBottom, int32_t y)
{
    GraphSetting& setting = *ActiveSetting();
    std::array<int32_t, kLayoutAddOnWindows> mille{};
    std::array<bool, kLayoutAddOnWindows> inUse{};
    // Weights are read for every window, but only windows in use are summed and written back.
    for (int w = 0; w < kLayoutAddOnWindows; ++w) {
        auto slot = gs::IndicatorSlot(setting, w, 0);
        inUse[size_t(w)] = slot[gs::kSlotType] != 0;
        mille[size_t(w)] = int16_t(LoadU16(slot.data() + gs::kSlotHeightWeight));
    }
    // Zoom is undone before the new weight is computed.
    UnzoomForResize(mille, inUse);
    int32_t others = 0;
    for (int w = 0; w < kLayoutAddOnWindows; ++w)
        if (inUse[size_t(w)])
            others += mille[size_t(w)];
    mille[size_t(window)] =
        ResizeAddOnMille(paneBottom, shareHeight, y, mille[size_t(window)], others);
    for (int w = 0; w < kLayoutAddOnWindows; ++w)
        if (inUse[size_t(w)])
            StoreU16(gs::IndicatorSlot(setting, w, 0).data() + gs::kSlotHeightWeight, uint16_t(mille[size_t(w)]));
}

// ---- Mouse protocol -------------------------------------------------------------------------------

bool CViewGraph::IsDrawingTool() const
{
    // The three drawing modes form a contiguous range of mode values.
    return modeRecord.active && modeRecord.mode >= kModeLineStudy && modeRecord.mode <= kModeGraphText;
}

// Stage 4 marks a drag that has actually moved.
bool CViewGraph::DragInProgress() const { return modeRecord.active && modeRecord.stage >= 4; }

// The std::max keeps the clamp bounds ordered when the plot has no width.
int32_t CViewGraph::ClampX(int32_t x) const { return std::clamp(x, plotRect[0], std::max(plotRect[0], plotRect[2])); }

bool CViewGraph::CancelMode()
{
    // A mode cannot be cancelled while a build is running.
    if (modeRecord.active && modeRecord.mode == kModeRedrawing)
        return false;
    SetMode(false, 0, 0, 0, kIdleMask);
    DrawingDeselect();
    UpdateCursor(false);
    return true;
}

void CViewGraph::HoverDetect(uint32_t keys, int32_t x, int32_t y)
{
    const ChartModeRecord& m = modeRecord;
    bool hoverMode = (m.mode == kModeResizing && m.stage == 1) ||
                     ((m.mode == kModePreviousShare || m.mode == kModeNextShare) && m.stage == 1) ||
                     (m.mode == kModeEditPrice && m.stage == 1);
    // Holding Shift, or any active mode other than a hover, suppresses hover zones.
    if ((keys & kMouseKeyShift) || (m.active && !hoverMode))
        return;
    GraphPane* pane = nullptr;
    TimeBand* band = nullptr;
    GraphSeries* series = nullptr;
    HitTestPane(x, y, &pane, &band, &series);
    uint32_t mode = 0, subtype = 0, stage = 0, mask = kIdleMask;
    int32_t bar = -1;
    // The resize zone is checked first, then the price-edit bar, then the share-stepping corners.
    if (pane && IsResizable(pane->id) && y >= pane->top && y < pane->top + kResizeZone) {
        mode = kModeResizing, stage = 1, mask = kHoverMask;
    } else if (priceEditMode && (bar = BarForPriceEdit(x, y)) >= 0) {
        mode = kModeEditPrice, stage = 1, mask = kHoverMask;
        // Price-edit fields 2 to 5 become subtypes 1 to 4; any other field gives 0.
        subtype = priceEditField >= 2 && priceEditField <= 5 ? priceEditField - 1 : 0;
    } else if (!pane && panes && x >= 0 && y >= 0) {
        // A point off the window (the mouse not over it yet) lies in no zone.
        int32_t firstTop = INT32_MAX;
        // The caption strip belongs to the zone: the zone ends at the top of the first pane below it.
        for (GraphPane* p = panes; p; p = p->next)
            if (p->visible && p->id != kPaneCaption)
                firstTop = std::min(firstTop, p->top);
        // The zone left of the plot, above the first pane, steps back; the one right of it steps
        // forward.
        if (y < firstTop && x < plotRect[0])
            mode = kModePreviousShare, stage = 1;
        else if (y < firstTop && x > plotRect[2])
            mode = kModeNextShare, stage = 1;
    }
    // An unchanged zone makes no call, so the cursor is not reset on every move.
    if (mode == m.mode && subtype == m.subtype && stage == m.stage && (m.active != 0) == (mode != 0))
        return;
    if (mode == 0)
        CancelMode();
    else {
        SetMode(true, mode, subtype, stage, mask);
        UpdateCursor(false);
    }
}

void CViewGraph::OnMouseMove(uint32_t keys, int32_t x, int32_t y)
{
    // Leave tracking is asked for once, on the first move.
    if (!mouseTracked_) {
        TrackMouseLeave();
        mouseTracked_ = true;
    }
    // Entering from another view refreshes the cursor of an active mode.
    if (modeRecord.active && ViewUnderMouse() != this)
        UpdateCursor(true);
    SetViewUnderMouse(this);

    const ChartModeRecord m = modeRecord;
    if (m.active) {
        switch (m.mode) {
        case kModePending:
            // On a box chart, a press that moves becomes a scroll drag; on any other chart it
            // becomes a time-range selection.
            if (viewFlags & 1) {
                SetMode(true, kModeScrolling, 0, 3, kScrollMask);
                UpdateCursor(false);
                // The drag runs from where the button went down.
                BeginScrollDrag(lastMouseX, lastMouseY);
                ScrollToPoint(x, y);
                break;
            }
            SetMode(true, kModeTimeRange, 0, 3, kIdleMask);
            UpdateCursor(false);
            selectionAnchors[1] = ClampX(x);
            InvertSelectionBar(selectionAnchors[0], selectionAnchors[1]);
            break;
        case kModeTimeRange:
            // The old bar is inverted again to erase it before the new one is drawn.
            InvertSelectionBar(selectionAnchors[0], selectionAnchors[1]);
            selectionAnchors[1] = ClampX(x);
            InvertSelectionBar(selectionAnchors[0], selectionAnchors[1]);
            modeRecord.stage = 4;
            break;
        case kModeResizing:
            if (m.stage >= 3) {
                ResizePane(x, y);
                lastMouseX = x;
                lastMouseY = y;
                // Each resize step rebuilds at once, so the panes follow the mouse.
                RebuildNow();
            }
            break;
        case kModeScrolling: ScrollToPoint(x, y); break;
        case kModeEditPrice:
            if (m.stage >= 3) {
                DragPriceEdit(x, y);
                // The dragged day changes the series and their ranges: the whole model is built anew.
                modeRecord.mask = kIdleMask;
                RebuildNow();
            }
            break;
        case kModeLineStudy:
        case kModePitchfork:
        case kModeGraphText: DrawingMove(keys, x, y); break;
        case kModeTraining:
            // The training cursor line follows the mouse; the bar under it is where the mark goes.
            if (ClampX(x) != selectionAnchors[1])
                InvertSelectionBar(ClampX(x), ClampX(x) + 1);
            break;
        case kModeIdle:
        case kModePreviousShare:
        case kModeNextShare: break;
        default: CancelMode(); break;
        }
    }
    // Hover zones are checked after the mode has been handled, so a drag that has just ended can
    // enter a zone.
    HoverDetect(keys, x, y);
    lastMouseX = x;
    lastMouseY = y;
    // Outside a time-range drag the second anchor tracks the mouse.
    if (modeRecord.mode != kModeTimeRange)
        selectionAnchors[1] = ClampX(x);
    if (active)
        UpdateStatusTexts();
}

void CViewGraph::OnLButtonDown(uint32_t keys, int32_t x, int32_t y)
{
    const ChartModeRecord m = modeRecord;
    if (m.active) {
        switch (m.mode) {
        case kModeEditPrice:
            // A press on an edit bar starts the price drag.
            if (m.stage == 1 && BarForPriceEdit(x, y) >= 0)
                modeRecord.stage = 3;
            break;
        case kModeResizing:
            if (m.stage == 1) {
                GraphPane* pane = nullptr;
                TimeBand* band = nullptr;
                GraphSeries* series = nullptr;
                HitTestPane(x, y, &pane, &band, &series);
                if (pane) {
                    // The pane under the press is the one resized.
                    resizePaneId = pane->id;
                    resizeStartY = pane->top;
                    modeRecord.stage = 3;
                }
            }
            break;
        case kModeNextShare: NextShare(); break;
        case kModePreviousShare: PreviousShare(); break;
        case kModeIdle:
        case kModePending: break;
        case kModeLineStudy:
        case kModePitchfork:
        case kModeGraphText: DrawingPress(keys, x, y); break;
        default: CancelMode(); break;
        }
    } else {
        BeforeIdlePress();
        // Both anchors start at the press position.
        selectionAnchors[0] = selectionAnchors[1] = ClampX(x);
        // A training press places the mark only for a share's own data and on a bar.
        if (graphSourceKind == 0 && trainingMode) {
            int32_t bar = BarForTraining(x, y);
            if (bar >= 0) {
                trainingMark = bar;
                SetMode(true, kModeTraining, 0, 4, kIdleMask);
                InvertSelectionBar(ClampX(x), ClampX(x) + 1);
            }
        }
        // Drawing tools act only on a share's own data.
        const bool drawing = !modeRecord.active && graphSourceKind == 0 && DrawingIdlePress(keys, x, y);
        // A press on an end mark returns before the mouse is captured and leaves the mode
        // inactive.
        if (!drawing && !modeRecord.active && PressEndMark(x, y)) {
            lastMouseX = x;
            lastMouseY = y;
            return;
        }
        // Any other idle press becomes pending until it moves or is released.
        if (!modeRecord.active)
            SetMode(true, kModePending, 0, 0, kIdleMask);
    }
    UpdateCursor(false);
    CaptureMouse(true);
    lastMouseX = x;
    lastMouseY = y;
}

void CViewGraph::OnLButtonUp(uint32_t keys, int32_t x, int32_t y)
{
    // Capture is released first, so every return below leaves the mouse free.
    CaptureMouse(false);
    if (!active)
        return;
    // The anchors are ordered so that a leftward drag gives the same range.
    if (selectionAnchors[0] > selectionAnchors[1])
        std::swap(selectionAnchors[0], selectionAnchors[1]);
    bool settingChanged = false;
    const ChartModeRecord m = modeRecord;
    switch (m.active ? m.mode : kModeIdle) {
    case kModePending: {
        int32_t cx = ClampX(x);
        // A click at the plot's left or right edge steps that end of the shown range instead of
        // clicking the plot; if no step is taken, the click goes to the plot.
        if (!(cx <= plotRect[0] && StepAtPlotEnd(-1)) && !(cx >= plotRect[2] && StepAtPlotEnd(1))) {
            PlotClicked(x, y);
            CancelMode();
        }
        break;
    }
    case kModeTimeRange: SetTimeRangeFromX(selectionAnchors[0], selectionAnchors[1]); break;
    // A resize changes the setting, so other views are told once the mode is idle.
    case kModeResizing: settingChanged = true; break;
    case kModeTraining:
        // A release near the plot's right end takes the mark away instead of placing it.
        if (x <= plotRect[2] - kTrainingEndZone)
            StoreTrainingMark(XToBar(ClampX(x)));
        else
            RemoveTrainingMark(x, y);
        // The mark is cleared on release whether it was stored or removed.
        trainingMark = -1;
        settingChanged = true;
        break;
    case kModeEditPrice:
        EndPriceEdit();
        priceEditField = 0;
        break;
    case kModeLineStudy:
    case kModePitchfork:
    case kModeGraphText:
        // A release that keeps the tool working leaves its mode in place.
        if (DrawingRelease(keys, x, y)) {
            UpdateCursor(false);
            InvalidateWindow();
            return;
        }
        break;
    case kModeIdle:
    case kModePreviousShare:
    case kModeNextShare: return;
    default: break;
    }
    // Every other release leaves the view idle but active.
    SetMode(true, kModeIdle, 0, 0, kIdleMask);
    UpdateCursor(false);
    if (settingChanged)
        NotifyGraphSettings(0);
    InvalidateWindow();
}

bool CViewGraph::StepAtPlotEnd(int direction)
{
    int32_t& end = shownRange[direction < 0 ? 0 : 1];
    // An end at 0, as a double-click leaves it, is not stepped and returns false.
    if (end == 0)
        return false;
    end = ScrollShownRange(end + direction);
    return true;
}

int EndMarkAt(const GraphPane& pane, int32_t margin, int32_t x, int32_t y)
{
    // Only add-on panes that are visible with flagC set show end marks: 1 is the top mark and 2
    // the bottom one.
    if (!pane.visible || !pane.flagC || pane.id < kPaneFirstAddOn || pane.id >= uint32_t(kLayoutPanes))
        return 0;
    // Marks are squares of kEndMarkSize against the pane's right edge, inset by the margin.
    const int32_t right = pane.right - margin, left = right - kEndMarkSize;
    if (x < left || x >= right)
        return 0;
    const int32_t top = pane.top + margin, bottom = pane.bottom - margin;
    if (y >= top && y < top + kEndMarkSize)
        return 1;
    if (y >= bottom - kEndMarkSize && y < bottom)
        return 2;
    return 0;
}

bool CViewGraph::PressEndMark(int32_t x, int32_t y)
{
    GraphSetting* setting = ActiveSetting();
    for (const GraphPane* pane = panes; pane && setting; pane = pane->next) {
        const int mark = EndMarkAt(*pane, paneMargin, x, y);
        if (mark == 0)
            continue;
        const int window = int(pane->id - kPaneFirstAddOn);
        // With settings locked, a press on the top mark is consumed without deleting the window.
        if (mark == 1 && !settingsLocked)
            DeleteAddOnWindow(*setting, window);
        else if (mark == 2)
            ToggleAddOnZoom(*setting, window, false);
        else
            return true;
        NotifyGraphSettings(0);
        InvalidateWindow();
        return true;
    }
    return false;
}

void CViewGraph::OnDoubleClick(uint32_t, int32_t x, int32_t y)
{
    const ChartModeRecord m = modeRecord;
    const bool editPending = m.active && m.mode == kModeEditPrice && m.stage == 1;
    // The first click's release leaves the view idle over the bar it held, so the double-click
    // usually arrives idle rather than pending.
    const bool idle = !m.active || m.mode == kModeIdle;
    // In price-edit mode a double-click on an edit bar opens it; a pending edit elsewhere does
    // nothing more.
    if (priceEditMode && (editPending || idle)) {
        if (BarForPriceEdit(x, y) >= 0) {
            EditPriceEditBar();
            SetMode(false, 0, 0, 0, kIdleMask);
            InvalidateWindow();
            return;
        }
        if (editPending)
            return;
    }
    // Share stepping or a cancel runs first. Only a view left idle that was not stepping shares
    // goes on to toggle the full range.
    if (m.active && m.mode != kModeIdle) {
        if (m.mode == kModePreviousShare)
            PreviousShare();
        else if (m.mode == kModeNextShare)
            NextShare();
        else
            CancelMode();
        if (modeRecord.active && modeRecord.mode != kModeIdle)
            return;
        if (m.mode == kModePreviousShare || m.mode == kModeNextShare)
            return;
    }
    // The shown range is cleared and full range toggled.
    shownRange[0] = shownRange[1] = 0;
    fullRange = !fullRange;
    rangeBounds[0] = rangeBounds[1] = 0x7FFFFFFF;
    InvalidateWindow();
}

void CViewGraph::OnMouseWheel(int32_t delta)
{
    uint64_t now = NowMs();
    // Wheel events closer together than kWheelGapMs after a handled one are dropped; the first
    // wheel is always handled.
    if (wheelHandled && now - lastWheelMs < kWheelGapMs)
        return;
    wheelHandled = 1;
    lastWheelMs = now;
    // Wheel up steps back through the list and wheel down steps forward.
    if (delta > 0)
        PreviousShare();
    else if (delta < 0)
        NextShare();
}

void CViewGraph::OnKeyDown(uint32_t keyCode)
{
    // Shift replays the move with the Shift bit, so HoverDetect drops any hover.
    if (keyCode == kKeyShift)
        OnMouseMove(kMouseKeyShift, lastMouseX, lastMouseY);
}

void CViewGraph::OnKeyUp(uint32_t keyCode)
{
    if (keyCode == kKeyShift)
        OnMouseMove(0, lastMouseX, lastMouseY);
}

void CViewGraph::MoveInList(int step)
{
    uint32_t pending = step < 0 ? kModePreviousShare : kModeNextShare;
    // A mode other than this step's pending one is cancelled first.
    if (modeRecord.active && modeRecord.mode != pending)
        CancelMode();
    if (!ShareListHasEntries(list)) {
        SystemBeep();
        return;
    }
    // A changed list is sorted again before the index moves.
    if (list->changed)
        ResortShareList(list);
    int32_t next = list->current + step;
    // For example, current 0 with step -1 beeps. Stepping onto an empty entry beeps as well.
    if (next < 0 || next >= list->capacity || !list->entries[next].record) {
        SystemBeep();
        return;
    }
    list->current = next;
    list->currentId = EntryRecordId(list->entries[next]);
    // The entry's count is stored as the current sub-key.
    list->currentSub = list->entries[next].count;
    InvalidateLinkedViews(true, false);
    InvalidateWindow();
}

void CViewGraph::PreviousShare() { MoveInList(-1); }
void CViewGraph::NextShare() { MoveInList(1); }

void CViewGraph::XRangeToIndexRange(int32_t x0, int32_t x1, int32_t& first, int32_t& last) const
{
    int32_t lo = FirstDataIndex();
    int32_t hi = std::max(LastDataIndex(), lo);
    // Both ends are clamped to the plot, then to the data indices.
    first = std::clamp(XToBar(ClampX(std::min(x0, x1))), lo, hi);
    last = std::clamp(XToBar(ClampX(std::max(x0, x1))), lo, hi);
}

void CViewGraph::SetTimeRangeFromX(int32_t x0, int32_t x1)
{
    // A drag of four pixels or less leaves the range alone.
    if (std::abs(x1 - x0) <= kMinSelection)
        return;
    int32_t first = 0, last = 0;
    XRangeToIndexRange(x0, x1, first, last);
    // For example, first 1000 and last 1100 widen to 1000..1300; if the data ends at 1200, the
    // range becomes 900..1200.
    if (last - first < kMinRangeUnits) {
        last = first + kMinRangeUnits;
        int32_t end = LastDataIndex();
        if (end > FirstDataIndex() && last > end) {
            first = std::max(FirstDataIndex(), end - kMinRangeUnits);
            last = end;
        }
    }
    shownRange[0] = first;
    shownRange[1] = last;
    fullRange = 0;
}

// ---- Title and status texts -----------------------------------------------------------------------

std::string CViewGraph::BuildTitle() const
{
    std::string prefix = kind == kViewIntradayChart ? "Intraday Graph - " : "Graph - ";
    // A running slide show, then a drawing being edited, replace the share part of the title.
    if (SlideShowRunning)
        return DecorateTitle(prefix + "Slide Show");
    if (std::string editing = DrawingTitle(); !editing.empty())
        return DecorateTitle(prefix + editing);
    std::string source = GetSourceTitle(false);
    std::string name = SettingName();
    // Lists of family 2 or 4 show only the setting name and source.
    if (list->family == 2 || list->family == 4)
        return DecorateTitle(prefix + name + " - " + source);
    std::string sector = FormatSectorFilterText(*list);
    std::optional<std::string> own;
    if (list->source)
        own = PortfolioDisplayName(list->source);
    std::optional<std::string> current;
    if (CurrentShareList() && CurrentShareList()->source)
        current = PortfolioDisplayName(CurrentShareList()->source);
    return DecorateTitle(prefix + source + " - " + sector + " - " + name + " - " + GetPortfolioCaption(own, current));
}

void CViewGraph::UpdateTitle()
{
    if (!list)
        return;
    std::string title = BuildTitle();
    // The frame title is set only when the text changes.
    if (title == cachedTitle)
        return;
    cachedTitle = title;
    SetFrameTitle(title);
}

void CViewGraph::UpdateStatusTexts()
{
    GetModeName(statusTexts[0], modeRecord.mode, modeRecord.subtype);
    statusTexts[1].clear();
    statusTexts[2].clear();
    // A time-range drag shows the dragged span instead of the readouts.
    if (modeRecord.active && modeRecord.mode == kModeTimeRange) {
        const auto texts = TimeRangeStatusTexts(selectionAnchors[0], selectionAnchors[1]);
        statusTexts[1] = texts[0];
        statusTexts[2] = texts[1];
    } else {
        FillReadouts(statusTexts);
    }
    ModeReadout(statusTexts);
    ShowStatusTexts();
}

std::array<std::string, 2> CViewGraph::TimeRangeStatusTexts(int32_t x0, int32_t x1) const
{
    int32_t first = 0, last = 0;
    XRangeToIndexRange(x0, x1, first, last);
    return {"Anchor time " + std::to_string(first), std::to_string(first) + " - " + std::to_string(last)};
}

void CViewGraph::AttachSource()
{
    graphSourceKind = uint32_t(portfolioGraphMode);
    // If the source history cannot be built, the view falls back to the share's own data.
    if (graphSourceKind != 0 && !BuildSourceHistory())
        graphSourceKind = 0;
    readoutParts[1] = DescribeGraphSource();
    UpdateTitle();
}

void CViewGraph::OnRefresh()
{
    AttachSource();
    InvalidateWindow();
}

// ---- Settings broadcast and commands --------------------------------------------------------------

intptr_t CViewGraph::onProgramMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (message == MSG_GRAPH_REFRESH_FLAG) {
        refreshFlag = 1;
        return 0;
    }
    if (message == MSG_SETTINGS_CHANGED) {
        // Only the first change's time is kept; 0 means none pending, so a clock reading of 0 is
        // stored as 1.
        if (pendingChangeMs == 0)
            pendingChangeMs = std::max<uint64_t>(NowMs(), 1);
        // During a drag the repaint waits.
        if (!DragInProgress())
            InvalidateWindow();
        return 0;
    }
    if (message == MSG_GRAPH_SETTINGS_TIMEOUT) {
        // Once the wait has passed since the first change, a view without focus cancels its mode
        // and repaints.
        if (pendingChangeMs != 0 && NowMs() - pendingChangeMs >= kSettingsWaitMs && !hasFocus) {
            CancelMode();
            InvalidateWindow();
        }
        return 0;
    }
    // Moving-average commands are handled here and report themselves handled.
    if (message == WM_COMMAND && wParam >= kCommandFirstMovingAverage && wParam <= kCommandLastMovingAverage) {
        ToggleMovingAverage(int(wParam - kCommandFirstMovingAverage));
        return 1;
    }
    if (message == WM_COMMAND && OnIndicatorCommand(uint32_t(wParam & 0xFFFF)))
        return 1;
    return CViewBase::onProgramMessage(message, wParam, lParam);
}

void CViewGraph::NotifyGraphSettings(uint32_t mask)
{
    // A zero mask announces only the view's own setting; otherwise each set bit below the slot
    // count is announced.
    if (mask == 0) {
        SendMessageToViews(ShareListChain(), MSG_SETTINGS_CHANGED, 0, 0, true, kind, SettingIndex());
        return;
    }
    for (int32_t bit = 0; bit < int32_t(kSettingSlots); ++bit)
        if (mask & (1u << bit))
            SendMessageToViews(ShareListChain(), MSG_SETTINGS_CHANGED, 0, 0, true, kind, bit);
}

void CViewGraph::ToggleMovingAverage(int line)
{
    // The saved bits are shared by all views, so a line turned off in one view and on in another
    // gets its bits back.
    ToggleMovingAverageWord(*ActiveSetting(), line, SavedDisplayBits());
    NotifyGraphSettings(0);
}

bool CViewGraph::UpdateCommandUi(CommandUi& ui) const
{
    if (ui.command < kCommandFirstMovingAverage || ui.command > kCommandLastMovingAverage)
        return UpdateIndicatorCommandUi(ui);
    int line = int(ui.command - kCommandFirstMovingAverage);
    uint32_t word = gs::LineWord(*ActiveSetting(), line);
    // Checked when either display bit is set.
    ui.checked = (word >> 30) != 0;
    // The command is disabled on box charts (view flag bit 1) and on locked settings.
    ui.enabled = !(viewFlags & 2) && !ComputeSettingsLocked();
    return true;
}

} // namespace qv
