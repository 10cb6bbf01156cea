// The chart view window: paint through an off-screen image, mouse and keys, printing.
#include "chartmodel/ui/ViewGraphWindow.h"

#include "chartmodel/AddOnZoom.h"
#include "chartmodel/ChartLabels.h"
#include "chartmodel/ChartModeStop.h"
#include "chartmodel/ChartToggles.h"
#include "chartmodel/CrossHairs.h"
#include "chartmodel/GraphDesign.h"
#include "chartmodel/GraphSettingLayout.h"
#include "chartmodel/IndicatorPlacement.h"
#include "chartmodel/LegendItemStore.h"
#include "chartmodel/LegendPlacement.h"
#include "chartmodel/PaneLayout.h"
#include "chartmodel/ui/ChartPicture.h"
#include "chartmodel/ui/ChartPopupMenu.h"
#include "chartmodel/ui/CrossHairsPainter.h"
#include "platform/Registry.h"
#include "chartmodel/ui/GraphLegend.h"
#include "chartmodel/ui/GraphCanvas.h"
#include "chartmodel/ui/GraphPainter.h"
#include "core/ShareList.h"
#include "core/ui/PenSelect.h"
#include "lists/ListViewOptions.h"
#include "platform/MessageDispatch.h"
#include "platform/qt/QtText.h"
#include "resources/MessageIds.h"
#include "shell/LayoutSwitch.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/StatusBarEx.h"
#include "views/CommandUpdate.h"
#include "views/FrameState.h"
#include "views/ViewKinds.h"
#include "views/ui/ViewClassRegistry.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QWheelEvent>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace qv {
namespace gs = graphsetting;
namespace {

// Text sizes outside 1 to 72 points fall back to this size in AttachGraphSource, so a zero or
// corrupt size still gives readable labels.
constexpr int kDefaultPoints = 8;
constexpr uint32_t kCommandPrintPreview = 26117;
constexpr uint32_t kCommandPrint = 26119;
constexpr uint32_t kCommandCopyGraph = 26932;
constexpr uint32_t kCommandExportGraph = 27090;
constexpr uint32_t kCommandLogScale = 20223;
constexpr uint32_t kCommandTrendLines = 26540;
constexpr uint32_t kCommandLoopBack = 20615;
constexpr uint32_t kCommandReturnToList = 27031;
constexpr uint32_t kCommandExitEditMode = 27265;
constexpr uint32_t kCommandPreviousView = 505;
constexpr uint32_t kCommandLegend = 26061;
constexpr uint32_t kCommandCrossHairs = 26212;
constexpr uint32_t kCommandFirstShare = 20604;
constexpr uint32_t kCommandDeleteWindowUnderMouse = 26380;
constexpr uint32_t kCommandLastShare = 20605;
constexpr uint32_t kCommandZoomFirstWindow = 26529;
constexpr uint32_t kCommandZoomSizeFirst = 26507; // 70, 60, 50, 40 and 30 per cent

// Only valid for the five size commands, which both callers check first: 26507 gives 70, 26509
// gives 50 and 26511 gives 30.
int32_t ZoomPercentOf(uint32_t command) { return 70 - 10 * int32_t(command - kCommandZoomSizeFirst); }
// The key code that Shift's press and release are passed on as, so the base view sees Shift apart
// from the other keys.
constexpr uint32_t kKeyShiftCode = 16;

// Only the low 24 bits reach ColourFromWord, so flag bits above the colour in a stored word never
// change the colour drawn.
QColor Colour(uint32_t word) { return ColourFromWord(word & 0xFFFFFF); }

} // namespace

// Every base is constructed with the same view kind.
CViewGraphWnd::CViewGraphWnd(int32_t kind, QWidget* parent)
    : CViewBase(kind), CViewGraphBase(kind), CGraphViewWnd(kind, parent), CViewGraph(kind)
{
    // DrawView covers the whole widget, either from the off-screen image or by a direct build, so
    // Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Takes focus by click and by tab, so the arrow keys, Shift and Escape reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
}

// When no other visible chart remains, the legend is only hidden and keeps its binding.
CViewGraphWnd::~CViewGraphWnd()
{
    CGraphLegend& legend = GraphLegendWindow();
    if (!OtherVisibleChartRemains(this)) {
        legend.Hide();
        return;
    }
    // The legend keeps its lines until another chart takes the focus, but no pointer to this one.
    if (legend.view() == static_cast<CViewGraphBase*>(this))
        legend.Bind(nullptr, nullptr);
}

// Handles the chart's own commands and returns 1 for each, even when nothing changes. Other
// messages and unknown commands go to CViewGraph.
intptr_t CViewGraphWnd::onProgramMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (message == WM_COMMAND) {
        switch (wParam) {
        case kCommandCopyGraph: CopyGraphToClipboard(*this); return 1;
        case kCommandExportGraph: ExportGraphMetafile(*this); return 1;
        case kCommandPrint: PrintGraph(*this); return 1;
        case kCommandPrintPreview: PrintPreviewGraph(*this); return 1;
        case kCommandLogScale:
            // Each setting change is followed by NotifyGraphSettings(0), so the views showing the
            // setting repaint.
            ToggleLogScale(*ActiveSetting());
            NotifyGraphSettings(0);
            return 1;
        case kCommandTrendLines:
            ToggleTrendLines(*ActiveSetting(), SavedDisplayBits());
            NotifyGraphSettings(0);
            return 1;
        case kCommandReturnToList:
            // A graph opened from a list goes back to that list, as the next view kind does.
            if (HasParentLink(*this) && MainFrameTarget()) {
                // false stops the stop step from also posting the previous-view command on top of
                // the next-view command posted below.
                StopChartMode(false);
                PostProgramMessage(*MainFrameTarget(), WM_COMMAND, ID_NEXT_VIEW);
                return 1;
            }
            // Without a parent link or a frame, this is the plain loop-back stop, which may itself
            // go back to the previous view.
            StopChartMode();
            return 1;
        case kCommandLoopBack:
        case kCommandExitEditMode: StopChartMode(); return 1;
        case kCommandLegend: ToggleLegend(); return 1;
        case kCommandCrossHairs: ToggleCrossHairs(); return 1;
        case kCommandDeleteWindowUnderMouse:
            // A negative index means the mouse is over no add-on window; the command still counts
            // as handled.
            if (int window = AddOnWindowUnderMouse(); window >= 0) {
                DeleteAddOnWindow(*ActiveSetting(), window);
                NotifyGraphSettings(0);
            }
            return 1;
        case kCommandFirstShare: MoveToListEnd(false); return 1;
        case kCommandLastShare: MoveToListEnd(true); return 1;
        case kCommandIndicatorPopup:
        case kCommandMarketPopup:
            // The chosen command goes to this chart, whichever view the frame counts as active.
            ShowChartPopupMenu(ChartPopupMenuId(uint32_t(wParam), kind), this, [this](uint32_t command) {
                if (!onProgramMessage(WM_COMMAND, command, 0))
                    SendFrameCommand(command);
            });
            return 1;
        default: break;
        }
        // The command's offset from the first zoom command is the window index: 26531 zooms window
        // 2. Views are notified only when ToggleAddOnZoom reports a change.
        if (wParam >= kCommandZoomFirstWindow && wParam < kCommandZoomFirstWindow + kLayoutAddOnWindows) {
            if (ToggleAddOnZoom(*ActiveSetting(), int(wParam - kCommandZoomFirstWindow), false))
                NotifyGraphSettings(0);
            return 1;
        }
        // The chosen percentage is stored first, so the zoom of the window under the mouse uses
        // it.
        if (wParam >= kCommandZoomSizeFirst && wParam < kCommandZoomSizeFirst + 5) {
            ChartOptions().zoomPercent = ZoomPercentOf(uint32_t(wParam));
            if (ToggleAddOnZoom(*ActiveSetting(), AddOnWindowUnderMouse(), true))
                NotifyGraphSettings(0);
            return 1;
        }
    }
    // Both non-command messages and commands outside the ranges above end here.
    return CViewGraph::onProgramMessage(message, wParam, lParam);
}

// Returns true when it set the entry's state itself. Any other command gets its state from
// CViewGraph.
bool CViewGraphWnd::UpdateCommandUi(CommandUi& ui) const
{
    switch (ui.command) {
    case kCommandCopyGraph:
    case kCommandExportGraph:
    case kCommandPrint:
    case kCommandPrintPreview: ui.enabled = true; return true;
    case kCommandLogScale:
        ui.checked = LogScaleOn(*ActiveSetting());
        ui.enabled = graphSourceKind != 4 && graphSourceKind != 8 && !(viewFlags & 1);
        return true;
    case kCommandTrendLines:
        ui.checked = TrendLinesOn(*ActiveSetting());
        ui.enabled = true;
        return true;
    case kCommandLoopBack:
    case kCommandReturnToList:
    case kCommandExitEditMode: ui.enabled = true; return true;
    case kCommandFirstShare:
    // Matches MoveToListEnd, which does nothing on an empty list.
    case kCommandLastShare: ui.enabled = ShareListHasEntries(list); return true;
    // A locked setting keeps its add-on windows.
    case kCommandDeleteWindowUnderMouse: ui.enabled = !settingsLocked; return true;
    case kCommandLegend:
        ui.enabled = true;
        ui.checked = ChartOptions().legendShown != 0;
        return true;
    case kCommandIndicatorPopup:
    // Enabled only where a popup menu exists for this command and chart kind.
    case kCommandMarketPopup: ui.enabled = ChartPopupMenuId(ui.command, kind) != 0; return true;
    case kCommandCrossHairs:
        ui.enabled = true;
        ui.checked = ChartOptions().crossHairs != 0;
        return true;
    default: break;
    }
    if (ui.command >= kCommandZoomFirstWindow && ui.command < kCommandZoomFirstWindow + kLayoutAddOnWindows) {
        int window = int(ui.command - kCommandZoomFirstWindow);
        // A zoom entry is enabled only when the window's first indicator slot has a type, so empty
        // windows cannot be zoomed.
        ui.enabled = gs::IndicatorSlot(*ActiveSetting(), window, 0)[gs::kSlotType] != 0;
        ui.checked = AddOnWindowZoomed(*ActiveSetting(), window);
        return true;
    }
    if (ui.command >= kCommandZoomSizeFirst && ui.command < kCommandZoomSizeFirst + 5) {
        ui.enabled = true;
        // The checked size entry is the one whose percentage equals the stored zoom percentage.
        ui.checked = ChartOptions().zoomPercent == ZoomPercentOf(ui.command);
        return true;
    }
    return CViewGraph::UpdateCommandUi(ui);
}

// Uses the last mouse position the base view recorded, not the current cursor, so menu and key
// commands act on the window last pointed at.
int CViewGraphWnd::AddOnWindowUnderMouse() const { return AddOnWindowAt(lastMouseX, lastMouseY); }

namespace {
constexpr const char* kLegendSection = "Settings";
constexpr const char* kLegendShownValue = "LegendShown";
} // namespace

// Flips the program-wide flag, so every chart window shares one legend state.
void CViewGraphWnd::ToggleLegend()
{
    ChartOptions().legendShown = ChartOptions().legendShown ? 0 : 1;
    // The next start shows the legend at the first chart's first paint when it was on.
    Registry::Instance().putU32(kLegendSection, kLegendShownValue, ChartOptions().legendShown);
    if (!ChartOptions().legendShown) {
        GraphLegendWindow().Hide();
        return;
    }
    ShowLegendWindow();
    // The status texts are refreshed after the legend is shown.
    UpdateStatusTexts();
}

// The static flag makes the stored legend state apply once per run, across all chart windows.
void CViewGraphWnd::ShowLegendAtFirstPaint()
{
    static bool asked = false;
    // A slide show or a hidden window returns before the flag is set, so a later paint can still
    // ask.
    if (asked || SlideShowRunning || !isVisible())
        return;
    asked = true;
    ChartOptions().legendOnFirstPaint = uint8_t(Registry::Instance().getU32(kLegendSection, kLegendShownValue).value_or(0));
    // Posted rather than called, so ToggleLegend runs after this paint. Since the legend is off
    // here, the toggle turns it on.
    if (ChartOptions().legendOnFirstPaint && !ChartOptions().legendShown)
        PostProgramMessage(*this, WM_COMMAND, kCommandLegend);
}

void CViewGraphWnd::ShowLegendWindow()
{
    CGraphLegend& legend = GraphLegendWindow();
    if (!legend.isVisible()) {
        const LegendSettings& saved = ProgramLegendSettings();
        // QRect's point constructor includes both corners, hence the minus ones: left 10 and right
        // 210 give a width of 200.
        QRect savedRect(QPoint(saved.left, saved.top), QPoint(saved.right - 1, saved.bottom - 1));
        bool onScreen = false;
        for (QScreen* screen : QGuiApplication::screens())
            onScreen = onScreen || screen->geometry().intersects(savedRect);
        QScreen* screen = QGuiApplication::primaryScreen();
        QPoint corner = mapToGlobal(QPoint(0, 0));
        // Without a primary screen, a width of 1024 is used.
        LegendRect place = ChooseLegendRect(saved, onScreen, screen ? screen->geometry().width() : 1024, corner.x(),
                                            corner.y());
        legend.setGeometry(place.left, place.top, place.width, place.height);
    }
    // The source is filled again on every call, so the legend follows the current setting, its
    // name and the data-mining state.
    legendSource_.intraday = kind == kViewIntradayChart;
    legendSource_.filterEvaluating = DataMiningRunBusy != 0;
    legendSource_.setting = ActiveSetting();
    legendSource_.settingName = SettingName();
    legendSource_.items = &ProgramLegendItems(legendSource_.intraday);
    FillLegendSource(legendSource_);
    legend.Bind(this, &legendSource_);
    legend.UpdateLegend(false);
    // A tool window belonging to the main window stays above it, also after a dialog closes.
    if (QWidget* top = window(); top != this && legend.parentWidget() != top) {
        const QRect place = legend.geometry();
        legend.setParent(top, Qt::Tool);
        legend.setGeometry(place);
    }
    // The legend shows without taking focus from the chart, so the chart's keys keep working.
    legend.setAttribute(Qt::WA_ShowWithoutActivating);
    legend.show();
}

// Makes the list's first or last entry that has a record current, then repaints this view and the
// linked ones.
void CViewGraphWnd::MoveToListEnd(bool last)
{
    CancelMode();
    if (!ShareListHasEntries(list))
        return;
    // A changed list is sorted first, so first and last follow the list's current order.
    if (list->changed)
        ResortShareList(list);
    int32_t at = -1;
    // The first pass stops at the first entry with a record; the last pass keeps the latest. With
    // records at 2, 5 and 9, first gives 2 and last gives 9.
    for (int32_t i = 0; i < list->capacity; ++i)
        if (list->entries[i].record) {
            at = i;
            if (!last)
                break;
        }
    // Entries but no record: the current entry is left as it was.
    if (at < 0)
        return;
    list->current = at;
    list->currentId = EntryRecordId(list->entries[at]);
    list->currentSub = list->entries[at].count;
    InvalidateLinkedViews(true, false);
    InvalidateWindow();
}

// Collects the current modes and lets StopChartModeStep pick one step, so one stop press undoes
// one level.
void CViewGraphWnd::StopChartMode(bool mayGoBack)
{
    ChartModeState state;
    state.training = trainingMode != 0;
    state.priceEdit = priceEditMode != 0;
    state.slideShow = SlideShowRunning != 0;
    // Only the mode range from line study to graph text counts as a drawing tool.
    state.drawingTool = modeRecord.active && modeRecord.mode >= kModeLineStudy && modeRecord.mode <= kModeGraphText;
    state.shareSource = graphSourceKind == 0;
    state.cycleOnEnterEsc = CurrentListViewOptions().loopViews;
    switch (StopChartModeStep(state)) {
    case ChartStopStep::EndTrainingAndPriceEdit:
        trainingMode = 0;
        // A mark of -1 clears the training mark along with the mode.
        trainingMark = -1;
        priceEditMode = 0;
        // Built again: price editing drew daily bars under its own caption.
        CancelMode();
        InvalidateWindow();
        return;
    // Clearing the flag is all that stops the slide show here.
    case ChartStopStep::StopSlideShow: SlideShowRunning = 0; return;
    case ChartStopStep::CancelTool: CancelMode(); return;
    case ChartStopStep::BackToList:
        // The previous-view command is posted only when going back is allowed and a frame exists.
        if (MessageTarget* frame = MainFrameTarget(); frame && mayGoBack)
            PostProgramMessage(*frame, WM_COMMAND, kCommandPreviousView);
        return;
    default: return;
    }
}

// The window base refreshes before the chart base.
void CViewGraphWnd::OnRefresh()
{
    CGraphViewWnd::OnRefresh();
    CViewGraph::OnRefresh();
}

// A chart without a list takes the window base's title. With a list, the cached title is cleared,
// so CViewGraph builds a new one.
void CViewGraphWnd::UpdateTitle()
{
    if (!list) {
        CGraphViewWnd::UpdateTitle();
        return;
    }
    cachedTitle.clear();
    CViewGraph::UpdateTitle();
}

// ---- Painting -------------------------------------------------------------------------------------

void CViewGraphWnd::DrawView(QPainter& painter)
{
    // Screen painting: no printer, and no printable size.
    DrawDevice device{false, width(), height(), 0, 0};
    // The image is refilled white only when it is made again at a new size.
    if (image_.size() != size())
        image_ = QImage(size(), QImage::Format_RGB32), image_.fill(Qt::white);
    // Reset here and set by FillBackground when a build draws straight onto the widget's painter.
    // The image is then copied only if the build did not draw directly.
    builtDirect_ = false;
    if (forceBuild_) {
        // A resize drag rebuilds on every move, past the paint's own refusal during the drag.
        forceBuild_ = false;
        // The build goes straight to the widget's painter, so unless it moves to the image,
        // FillBackground marks it direct.
        device_ = target_ = &painter;
        int32_t margin = graphdesign::ViewMargin(*ActiveSetting());
        AttachGraphSource(&painter, styleRecord ? styleRecord : ActiveSetting(), 0, 0, width(), height(), 0,
                                      margin, ChartOptions().flickerFree != 0, true);
        // The graph painter holds the painter that is about to go away, so it is dropped.
        graph_.reset();
        device_ = target_ = nullptr;
    } else {
        PaintInto(painter, device);
    }
    if (!builtDirect_)
        painter.drawImage(0, 0, image_);
    ShowLegendAtFirstPaint();
    if (selectionShown_) {
        // The bar crosses every shown pane below the caption strip.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        // Either drag direction works, and a zero-width selection still shows one pixel.
        int32_t x0 = std::min(selection_[0], selection_[1]);
        int32_t x1 = std::max(selection_[0], selection_[1]);
        for (GraphPane* pane = panes; pane; pane = pane->next)
            if (pane->visible && pane->id != kPaneCaption)
                painter.fillRect(QRect(x0, pane->top, std::max(x1 - x0, 1), pane->bottom - pane->top + 1), Qt::white);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (crossShown_) {
        const uint32_t pen = ChartOptions().crossHairPen;
        InvertCrossHairs(painter,
                         StyledCrossHairLines(CrossHairLines(panes, plotRect, cross_[0], cross_[1],
                                                             ChartOptions().verticalLineOnly != 0), pen),
                         CrossHairXorColour(pen));
    }
}

// The painter is the device and the target only during OnDraw; the graph painter is dropped after,
// since it refers to that painter.
void CViewGraphWnd::PaintInto(QPainter& painter, const DrawDevice& device)
{
    device_ = target_ = &painter;
    printing_ = device.printer;
    OnDraw(&painter, device);
    graph_.reset();
    printing_ = false;
    device_ = target_ = nullptr;
}

// The widget is resized first, so the layout is built for the requested size.
QImage CViewGraphWnd::RenderToImage(int w, int h)
{
    resize(w, h);
    QImage out(w, h, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    // A first paint sizes the value axes by its ranges; when they grew, paint again as the screen would.
    int32_t before = axisWidth;
    DrawView(painter);
    // One repaint is enough: the second pass keeps the widths the first found.
    if (axisWidth != before)
        DrawView(painter);
    return out;
}

// Builds the chart into any painter at the given size, leaving out screen-only marks because
// picture_ is set.
void CViewGraphWnd::DrawChartPicture(QPainter& painter, int w, int h, bool captionLine)
{
    // The build runs only in a mode; a caller that holds none gets the redrawing mode for the picture.
    bool hold = !modeRecord.active;
    if (hold)
        SetMode(true, kModeRedrawing, 0, 0, 0xFFFF);
    device_ = target_ = &painter;
    picture_ = true;
    // The member holds the opposite of the argument: 1 when the caption line is to be left out.
    captionLineOff = captionLine ? 0 : 1;
    // The white-space byte times three plus one: a byte of 4 gives a margin of 13.
    int32_t margin = int32_t(gs::U8(*ActiveSetting(), gs::kWhiteSpace)) * 3 + 1;
    // As on the screen, a first build sizes the value axes; when they grew, build again over it.
    int32_t before = axisWidth;
    AttachGraphSource(&painter, ActiveSetting(), 0, 0, w, h, 0, margin, false, true);
    if (axisWidth != before)
        AttachGraphSource(&painter, ActiveSetting(), 0, 0, w, h, 0, margin, false, true);
    graph_.reset();
    picture_ = false;
    captionLineOff = 0;
    device_ = target_ = nullptr;
    // Only a mode this method set is cleared, so a caller's mode survives.
    if (hold)
        SetMode(false, 0, 0, 0, 0xFFFF);
}

void CViewGraphWnd::PrintChart(QPrinter& printer)
{
    {
        QPainter painter(&printer);
        // The page's printable area in device pixels at the printer's resolution.
        PrintChart(painter, printer.pageLayout().paintRectPixels(printer.resolution()).size());
    }
    // The end of printing: the views of this kind and setting repaint with the screen's geometry.
    NotifyGraphSettings(0);
}

void CViewGraphWnd::PrintChart(QPainter& painter, const QSize& printable)
{
    // The window's size and the printable size are both passed, so OnDraw can scale from the
    // screen layout to the page.
    DrawDevice device{true, width(), height(), printable.width(), printable.height()};
    PaintInto(painter, device);
}

void CViewGraphWnd::AttachGraphSource(void* dc, const GraphSetting* style, int32_t left, int32_t top, int32_t right,
                                      int32_t bottom, int outputKind, int32_t margin, bool offscreen, bool addOns)
{
    const GraphSetting& s = style ? *style : *ActiveSetting();
    // One byte more than the stored face, so a name that fills its whole field still ends in a
    // zero.
    char face[gs::kFontFaceSize + 1] = {};
    std::memcpy(face, s.data() + gs::kFontFace, gs::kFontFaceSize);
    int points = int(gs::U32(s, gs::kTextSize));
    if (points <= 0 || points > 72)
        points = kDefaultPoints;
    // An empty face name falls back to Arial.
    labelFontFace = face[0] ? face : "Arial";
    baseTextSize = points;
    labelClampLeft = left;
    labelClampRight = right;
    labelDevice_ = device_ ? device_->device() : nullptr;
    // Without a device, 96 dpi is assumed.
    int dpi = labelDevice_ ? labelDevice_->logicalDpiY() : 96;
    labelFont_ = QFont(QString::fromLatin1(labelFontFace.c_str()));
    // Points go to pixels at the device's dpi: 8 points at 96 dpi give 10.67, so 11 pixels, and at
    // 600 dpi 67 pixels. The minimum is one pixel.
    labelFont_.setPixelSize(std::max(1, int(std::lround(double(points) * dpi / 72.0))));
    QFontMetrics metrics(labelFont_, labelDevice_);
    // Both sizes are at least 1, so layout that divides by them or steps by them never sees zero.
    textHeight = std::max(metrics.height(), 1);
    digitWidth = std::max(metrics.horizontalAdvance(QLatin1Char('9')), 1);
    CViewGraph::AttachGraphSource(dc, style, left, top, right, bottom, outputKind, margin, offscreen, addOns);
}

int32_t CViewGraphWnd::TextWidth(const std::string& text) const
{
    // Measured with the same font and device as the labels, so widths match what is drawn.
    return QFontMetrics(labelFont_, labelDevice_).horizontalAdvance(FromCp1252(text));
}

// Refuses without a device, or when the build already draws into the image. Otherwise the image is
// sized from outerRect[2] and [3], at least 1 by 1.
bool CViewGraphWnd::BeginOffscreen()
{
    if (!device_ || device_->device() == &image_)
        return false;
    if (image_.size() != QSize(outerRect[2], outerRect[3]))
        image_ = QImage(std::max(outerRect[2], 1), std::max(outerRect[3], 1), QImage::Format_RGB32);
    // Owned by this window until EndOffscreen, which must follow each successful call.
    imagePainter_ = new QPainter(&image_);
    target_ = imagePainter_;
    return true;
}

void CViewGraphWnd::EndOffscreen()
{
    // The graph painter refers to the image painter, so it goes first; target_ then returns to the
    // device.
    graph_.reset();
    delete imagePainter_;
    imagePainter_ = nullptr;
    target_ = device_;
}

void CViewGraphWnd::FillBackground(uint32_t colour)
{
    if (!target_)
        return;
    // A build whose background goes to the device itself is direct, so DrawView skips copying the
    // image over it.
    builtDirect_ = target_ == device_;
    target_->setFont(labelFont_);
    target_->fillRect(QRect(outerRect[0], outerRect[1], outerRect[2] - outerRect[0], outerRect[3] - outerRect[1]),
                      Colour(colour));
    if (backgroundKind != kShadedBackground)
        return;
    for (const GraphPane* pane = panes; pane; pane = pane->next) {
        if (!pane->visible || pane->id == kPaneCaption)
            continue;
        // The shaded background is painted as one-pixel rows per pane, each in the colour
        // BackgroundAtRow gives for that row.
        for (int32_t y = pane->top; y < pane->bottom; ++y)
            target_->fillRect(QRect(pane->left, y, pane->right - pane->left, 1), Colour(BackgroundAtRow(y)));
    }
}

void CViewGraphWnd::DrawCaptionLine()
{
    GraphPane* caption = FindPane(kPaneCaption);
    if (!target_ || !caption)
        return;
    QRect r(caption->left, caption->top, caption->right - caption->left, caption->bottom - caption->top);
    target_->setPen(Colour(gs::U32(*styleRecord, gs::kTitleTextColour)));
    // Both texts share the caption rectangle: the caption on the left, the readout on the right.
    target_->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, FromCp1252(CaptionLeftText()));
    target_->drawText(r, Qt::AlignRight | Qt::AlignVCenter, FromCp1252(readoutParts[1]));
}

void CViewGraphWnd::DrawNoData(const GraphPane& pane, const std::string& text)
{
    if (!target_)
        return;
    target_->setPen(Colour(gs::U32(*styleRecord, gs::kScaleTextColour)));
    // The text is centred in the pane in the scale-text colour.
    target_->drawText(QRect(pane.left, pane.top, pane.right - pane.left, pane.bottom - pane.top), Qt::AlignCenter,
                      FromCp1252(text));
}

GraphPainter& CViewGraphWnd::Graph()
{
    // Made lazily and made again whenever the target changes, as when BeginOffscreen or
    // EndOffscreen switches painters.
    if (!graph_ || graphTarget_ != target_) {
        graph_ = std::make_unique<GraphPainter>(*this, *target_);
        graph_->SetPrinting(printing_);
        // With no style record there is no event block.
        graph_->eventBlock = styleRecord ? ActiveSetting()->data() + gs::kEvents : nullptr;
        // Series colouring goes through this view's PrepareColouring.
        graph_->prepareLayout = [this](const PlotElement& element, CGraphSeriesLayout& layout) {
            PrepareColouring(element, layout);
        };
        graphTarget_ = target_;
    }
    return *graph_;
}

ChartCanvas* CViewGraphWnd::Canvas()
{
    if (!target_)
        return nullptr;
    GraphPainter& graph = Graph();
    // A new canvas on each call replaces the last, so an earlier pointer is invalid after the next
    // call.
    canvas_ = std::make_unique<GraphCanvas>(graph, *target_);
    return canvas_.get();
}

void CViewGraphWnd::DrawGraphLayer(bool back)
{
    // Back is layer 0, front is layer 1.
    if (target_)
        Graph().DrawGraph(back ? 0 : 1);
}

void CViewGraphWnd::DrawPaneCaptions()
{
    if (!target_)
        return;
    const uint32_t colour = gs::U32(*styleRecord, gs::kTitleTextColour);
    for (const GraphPane* pane = panes; pane; pane = pane->next) {
        if (!pane->visible)
            continue;
        std::vector<GraphPainter::PaneCaptionLine> lines;
        for (const std::string& text : EmptyPaneCaption(*pane))
            lines.push_back({text, colour});
        // Only panes with caption lines are queued, all in the title colour.
        if (!lines.empty())
            Graph().QueuePaneCaption(pane, lines);
    }
}

void CViewGraphWnd::DrawWatermarks()
{
    // The watermarks draw only when this display-flag bit is set.
    constexpr uint16_t kWatermarkShown = 16;
    if (!target_ || !(gs::U16(*styleRecord, gs::kDisplayFlags) & kWatermarkShown))
        return;
    const uint16_t bits = gs::U16(*styleRecord, gs::kWatermarks);
    target_->save();
    target_->setPen(Colour(gs::U32(*styleRecord, gs::kWatermarkColour)));
    for (const GraphPane* pane = panes; pane; pane = pane->next) {
        const std::vector<std::string> texts = pane->visible ? WatermarkTexts(pane->id, bits) : std::vector<std::string>{};
        if (texts.empty())
            continue;
        // Large and centred, one line per text, behind everything the pane draws.
        const QRect area(pane->left, pane->top, pane->right - pane->left, pane->bottom - pane->top);
        QFont font = labelFont_;
        font.setBold(true);
        // Size is the pane height divided by twice the line count plus one, capped at an eighth of
        // the width and at least 8: a 300 by 800 pane with two texts gives min(60, 100), so 60
        // pixels.
        font.setPixelSize(std::max(8, std::min(area.height() / (2 * int(texts.size()) + 1), area.width() / 8)));
        target_->setFont(font);
        QString joined;
        for (const std::string& text : texts)
            joined += (joined.isEmpty() ? QString() : QStringLiteral("\n")) + FromCp1252(text);
        target_->drawText(area, Qt::AlignCenter, joined);
    }
    // save and restore keep the bold font and pen from reaching later drawing.
    target_->restore();
}

void CViewGraphWnd::DrawLatestPrice()
{
    const GraphPane* price = FindPane(kPanePrice);
    float close = 0;
    std::string text;
    // Needs the latest-price flag, a price pane whose first series has a non-empty range, and a
    // latest close; otherwise nothing is drawn.
    if (!target_ || !(gs::U16(*styleRecord, gs::kScaleFlags) & kLatestPriceFlag) || !price || !price->firstSeries ||
        !price->firstSeries->range || IsRangeEmpty(*price->firstSeries->range) || !LatestClose(close, text))
        return;
    const int32_t y = ValueToY(price->firstSeries->range, close, false);
    // A close scaled outside the pane is not drawn.
    if (y < price->top || y > price->bottom)
        return;
    // Ahead of the axis labels it would overlap, on its own background.
    Graph().DrawChartText(plotRect[2] + labelUnit / 2, y, text, kLabelLeft | kLabelCentreY | kLabelOpaque, 1,
                          gs::U32(*styleRecord, gs::kScaleTextColour), baseTextSize,
                          gs::U32(*styleRecord, gs::kLatestPriceBack) & 0xFFFFFF, nullptr);
}

void CViewGraphWnd::DrawLevelLines()
{
    if (target_)
        Graph().DrawLevelLines(gs::U32(*styleRecord, gs::kGridPenH));
}

void CViewGraphWnd::DrawTimeLines()
{
    if (target_)
        Graph().DrawTimeLines(gs::U32(*styleRecord, gs::kGridPenV));
}

void CViewGraphWnd::DrawPaneFrames(int32_t colour)
{
    if (!target_)
        return;
    // A negative colour means the style's frame pen.
    uint32_t pen = colour >= 0 ? uint32_t(colour) : gs::U32(*styleRecord, gs::kFramePen);
    target_->setPen(Colour(pen));
    target_->setBrush(Qt::NoBrush);
    for (GraphPane* pane = panes; pane; pane = pane->next) {
        if (!pane->visible || pane->id == kPaneCaption)
            continue;
        target_->drawRect(pane->left, pane->top, pane->right - pane->left, pane->bottom - pane->top);
        // The end marks of the add-on windows are for the mouse: on the screen only.
        if (pane->id >= kPaneFirstAddOn && !printing_ && !picture_)
            Graph().DrawPaneEndMarks(pane);
    }
}

void CViewGraphWnd::QueueChartText(int32_t x, int32_t y, const std::string& text, uint32_t flags)
{
    // Plain chart text is queued at priority 0, in the scale-text colour and base size.
    if (target_)
        Graph().DrawChartText(x, y, text, flags, 0, gs::U32(*styleRecord, gs::kScaleTextColour), baseTextSize,
                              0x1000000, nullptr);
}

void CViewGraphWnd::QueueAxisText(int32_t x, int32_t y, const std::string& text, uint32_t flags, int32_t priority)
{
    if (!target_)
        return;
    ChartLabel* label = Graph().DrawChartText(x, y, text, flags, priority, gs::U32(*styleRecord, gs::kScaleTextColour),
                                              baseTextSize, 0x1000000, nullptr);
    // Axis labels share one row: two that merely touch read as one ("11/12/26:06"), so each keeps
    // half a digit clear of the next.
    if (label)
        label->margin = std::max(label->margin, (digitWidth + 1) / 2);
}

void CViewGraphWnd::DrawQueuedLabels()
{
    if (target_)
        Graph().DrawQueuedLabels();
}

void CViewGraphWnd::InvertSelectionBar(int32_t x0, int32_t x1)
{
    // The same pair twice turns the bar off, so the mouse release clears it by passing the stored
    // ends back.
    if (selectionShown_ && selection_[0] == x0 && selection_[1] == x1) {
        selectionShown_ = false;
    } else {
        selectionShown_ = true;
        selection_[0] = x0;
        selection_[1] = x1;
    }
    update();
}

void CViewGraphWnd::RebuildNow()
{
    // repaint paints at once, so the forced build runs before this returns.
    forceBuild_ = true;
    repaint();
}

void CViewGraphWnd::SetFrameTitle(const std::string& title)
{
    QString text = FromCp1252(title);
    setWindowTitle(text);
    // In an MDI area the sub-window frame shows the title too.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->setWindowTitle(text);
}

void CViewGraphWnd::ShowStatusTexts()
{
    auto* frame = qobject_cast<CMainFrame*>(window());
    CStatusBarEx* bar = frame ? frame->statusBarEx() : nullptr;
    if (!bar)
        return;
    // Texts 0 to 2 go to status panes 1 to 3, as far as the bar has panes: a bar of three panes
    // gets texts 0 and 1.
    for (int i = 0; i < 3 && i + 1 < bar->PaneCount(); ++i)
        bar->FitPaneText(i + 1, FromCp1252(statusTexts[size_t(i)]));
    CGraphLegend& legend = GraphLegendWindow();
    // The legend is refreshed only when it is on, visible and bound to this chart.
    if (ChartOptions().legendShown && legend.view() == this && legend.isVisible())
        ShowLegendWindow();
}

// ---- Mouse and keys -------------------------------------------------------------------------------

uint32_t CViewGraphWnd::MouseKeys(Qt::KeyboardModifiers modifiers) const
{
    uint32_t keys = 0;
    if (modifiers & Qt::ShiftModifier)
        keys |= kMouseKeyShift;
    if (modifiers & Qt::ControlModifier)
        keys |= kMouseKeyControl;
    return keys;
}

void CViewGraphWnd::mouseMoveEvent(QMouseEvent* event)
{
    QPoint p = event->position().toPoint();
    // Moves report the left button while it is held, so the base view can tell a drag from a
    // hover.
    uint32_t keys = MouseKeys(event->modifiers()) | ((event->buttons() & Qt::LeftButton) ? kMouseKeyLeft : 0);
    OnMouseMove(keys, p.x(), p.y());
    MoveCrossHairs(p.x(), p.y());
}

void CViewGraphWnd::MoveCrossHairs(int32_t x, int32_t y)
{
    // Not while a pane is being resized: the chart is rebuilt under the mouse.
    const bool resizing = modeRecord.active && modeRecord.mode == kModeResizing && modeRecord.stage >= 3;
    const bool shown = ChartOptions().crossHairs != 0 && !resizing;
    // Repaints only when the shown state or the position changes, so still moves cost nothing.
    if (shown == crossShown_ && (!shown || (cross_[0] == x && cross_[1] == y)))
        return;
    crossShown_ = shown;
    cross_[0] = x;
    cross_[1] = y;
    update();
}

void CViewGraphWnd::ToggleCrossHairs()
{
    ChartOptions().crossHairs = ChartOptions().crossHairs ? 0 : 1;
    // Redrawn at the last recorded position, without waiting for the mouse to move.
    MoveCrossHairs(lastMouseX, lastMouseY);
}

void CViewGraphWnd::enterEvent(QEnterEvent* event)
{
    mouseInside_ = true;
    CGraphViewWnd::enterEvent(event);
}

void CViewGraphWnd::leaveEvent(QEvent* event)
{
    mouseInside_ = false;
    // The cross hairs are cleared when the mouse leaves, so none stay over the chart.
    if (crossShown_) {
        crossShown_ = false;
        update();
    }
    CGraphViewWnd::leaveEvent(event);
    UpdateStatusTexts();
}

void CViewGraphWnd::mousePressEvent(QMouseEvent* event)
{
    // Only the left button goes to the chart's own handler; other buttons go to the window base.
    if (event->button() != Qt::LeftButton) {
        CGraphViewWnd::mousePressEvent(event);
        return;
    }
    QPoint p = event->position().toPoint();
    OnLButtonDown(MouseKeys(event->modifiers()) | kMouseKeyLeft, p.x(), p.y());
}

void CViewGraphWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    QPoint p = event->position().toPoint();
    // Clears any selection bar before the release is handled.
    if (selectionShown_)
        InvertSelectionBar(selection_[0], selection_[1]);
    OnLButtonUp(MouseKeys(event->modifiers()), p.x(), p.y());
}

void CViewGraphWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    QPoint p = event->position().toPoint();
    OnDoubleClick(MouseKeys(event->modifiers()), p.x(), p.y());
}

void CViewGraphWnd::wheelEvent(QWheelEvent* event)
{
    // Only the vertical wheel delta is passed on.
    OnMouseWheel(event->angleDelta().y());
    event->accept();
}

void CViewGraphWnd::keyPressEvent(QKeyEvent* event)
{
    // Shift is sent on as key code 16 and does not reach the window base.
    if (event->key() == Qt::Key_Shift) {
        OnKeyDown(kKeyShiftCode);
        return;
    }
    // Escape is the chart's loop back, the stop key its menus show beside "Exit edit mode": it
    // leaves training and price editing, drops the drawing tool, or returns from a chart of a
    // portfolio or a list to the view it came from. The frame's key table leaves keys below the
    // printable ones to the view.
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        onProgramMessage(WM_COMMAND, kCommandLoopBack, 0);
        event->accept();
        return;
    }
    CGraphViewWnd::keyPressEvent(event);
}

void CViewGraphWnd::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Shift) {
        OnKeyUp(kKeyShiftCode);
        return;
    }
    CGraphViewWnd::keyReleaseEvent(event);
}

void CViewGraphWnd::showEvent(QShowEvent* event)
{
    CGraphViewWnd::showEvent(event);
    // Set after the base has shown the window, and cleared before it hides it.
    windowShown = 1;
}

void CViewGraphWnd::hideEvent(QHideEvent* event)
{
    windowShown = 0;
    CGraphViewWnd::hideEvent(event);
}

void InstallChartViewClasses()
{
    // Both chart kinds get a plain CViewGraphWnd made with the kind asked for.
    for (int32_t kind : {kViewDailyChart, kViewIntradayChart})
        RegisterViewClass(kind, [](int32_t k) -> CViewBaseWnd* { return new CViewGraphWnd(k); });
}

} // namespace qv
