// The daily chart window: the time axis labels under the chart and the "^^" breaks of the no-data text.
#include "chartmodel/ui/ViewGraphEODWindow.h"

#include "chartmodel/EodChart.h"
#include "chartmodel/GraphSettingLayout.h"
#include "chartmodel/ui/AddedGraphDialogs.h"
#include "chartmodel/ui/ArrowDlg.h"
#include "chartmodel/ui/DisplayTrendsDlg.h"
#include "chartmodel/ui/DrawingObjectPainter.h"
#include "chartmodel/ui/GraphDesignDlg.h"
#include "chartmodel/ui/GraphLegend.h"
#include "chartmodel/ui/LineSettings.h"
#include "chartmodel/ui/PivotPointsDlg.h"
#include "chartmodel/ui/SelectSetting.h"
#include "chartmodel/ui/ShowFutureDlg.h"
#include "chartmodel/ui/SupportResistDlg.h"
#include "lists/DetailDialogRules.h"
#include "lists/ui/DetailDialogs.h"
#include "lists/ui/EditNoteDlg.h"
#include "platform/qt/QtText.h"
#include "shell/LayoutStateHooks.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/SuppressibleMessage.h"
#include "views/CommandUpdate.h"
#include "views/ViewKinds.h"
#include "views/ui/ViewClassRegistry.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QMouseEvent>
#include <QTimerEvent>

#include <cstdlib>

namespace qv {
namespace gs = graphsetting;

// The parent is set only when given; the drawing object's dialogs are then wired with this window
// as their parent.
CViewGraphEODWnd::CViewGraphEODWnd(int32_t kind, QWidget* parent) : ViewGraphEODT<CViewGraphWnd>(kind)
{
    if (parent)
        setParent(parent);
    InstallDrawingDialogs(drawing, this);
}

// Each callback runs a modal dialog and returns nothing on Cancel, so the drawing code changes
// nothing unless the user confirms.
void InstallDrawingDialogs(DailyChartDrawing& drawing, QWidget* parent)
{
    drawing.SetStyleDialog([parent](uint32_t pen, uint32_t background) { return RunLineStyleDialog(pen, background, parent); });
    DailyChartDrawing::TextBoxDialogs dialogs;
    dialogs.editText = [parent](const std::string& text) -> std::optional<std::string> {
        CEditNoteDlg dialog(QStringLiteral("Text"), QString(), QString::fromLatin1(text.c_str()), parent);
        if (RunModalDialog(dialog) != QDialog::Accepted)
            return std::nullopt;
        // A deleted note comes back as an empty text; the text crosses as Latin-1 both ways.
        return dialog.deleted() ? std::string() : dialog.text().toLatin1().toStdString();
    };
    dialogs.arrow = [parent](uint32_t style, uint32_t size) -> std::optional<std::pair<uint32_t, uint32_t>> {
        CArrowDlg dialog(int(style), int(size), parent);
        if (RunModalDialog(dialog) != QDialog::Accepted)
            return std::nullopt;
        return std::pair<uint32_t, uint32_t>(uint32_t(dialog.ArrowId()), uint32_t(dialog.ArrowSize()));
    };
    dialogs.boxColours = [parent](uint8_t* stored, bool& asDefault) { return RunTextBoxColours(stored, asDefault, parent); };
    dialogs.font = [parent](uint8_t* stored) { return RunTextBoxFont(stored, parent); };
    drawing.SetTextBoxDialogs(std::move(dialogs));
    using WordChoice = DailyChartDrawing::WordChoice;
    // WordChoice pairs the word chosen in the dialog with its "set as default" choice.
    drawing.SetSettingsDialog([parent](uint16_t mask, int setting) -> std::optional<WordChoice> {
        CSelectSetting dialog(mask, setting, false, parent);
        if (RunModalDialog(dialog) != QDialog::Accepted)
            return std::nullopt;
        return WordChoice{dialog.mask(), dialog.setAsDefault()};
    });
    drawing.SetLineSettingsDialog([parent](uint16_t flags) -> std::optional<WordChoice> {
        CLineSettings dialog(flags, parent);
        if (RunModalDialog(dialog) != QDialog::Accepted)
            return std::nullopt;
        return WordChoice{dialog.flags(), dialog.setAsDefault()};
    });
}

void CViewGraphEODWnd::DrawLineObjects()
{
    // Nothing is drawn when `target()` gives no painter.
    if (QPainter* painter = target())
        PaintDrawingObjects(*painter, drawing.Figures());
}

void CViewGraphEODWnd::contextMenuEvent(QContextMenuEvent* event)
{
    // The drawing object picks the menu from the pointer's position in the window.
    ShowChartMenu(drawing.ContextMenu(event->pos().x(), event->pos().y()), event->globalPos());
}

void CViewGraphEODWnd::ShowChartMenu(const ChartMenuChoice& choice, const QPoint& global)
{
    // With no menu chosen nothing is shown; the drawing's after-menu step and the repaint run in
    // both cases. Menu commands come back through onProgramMessage as WM_COMMAND.
    if (choice.menu)
        TrackChartMenu(choice.menu, choice.flags, global, this,
                       [this](uint32_t command) { onProgramMessage(WM_COMMAND, command, 0); });
    drawing.AfterContextMenu();
    update();
}

bool CViewGraphEODWnd::ShiftHeld() const
{
    return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
}

void CViewGraphEODWnd::DrawTimeLines()
{
    // The base class draws the time lines first; the labels are only queued after it.
    CViewGraphWnd::DrawTimeLines();
    const TimeBand* band = timeBands;
    if (!band)
        return;
    // The labels stand in the row kept free below the lowest pane, on the chart's plain background.
    const GraphPane* lowest = LowestPane();
    if (!lowest)
        return;
    // The labels sit 2 px below the lowest pane's bottom edge.
    const int32_t y = lowest->bottom + 2;
    // The two ends first: they win over any day, month or year label they would overlap. Of the
    // others a year wins over a month and a month over a day, so that crowded days (as the weekdays
    // of a future stretch are) never hide the month they run into.
    constexpr int32_t kEndPriority = 3;
    // Each label other than the two ends uses its kind as its priority.
    const std::array<std::string, 2> ends = eod.AxisEndTexts();
    const std::array<int32_t, 2> xs = eod.AxisEndXs();
    // The left end is anchored by its left edge and the right end by its right edge, so both stay
    // within the axis span.
    QueueAxisText(xs[0], y, ends[0], kLabelTop | kLabelLeft, kEndPriority);
    QueueAxisText(xs[1], y, ends[1], kLabelTop | kLabelRight, kEndPriority);
    for (const AxisLabel& label : eod.axisLabels())
        QueueAxisText(label.x, y, label.text, kLabelTop | kLabelCentreX, label.kind);
}

void CViewGraphEODWnd::DrawNoData(const GraphPane& pane, const std::string& text)
{
    std::string joined;
    // The parts from SplitChartText are joined by newlines, with none before the first, and the
    // base class draws the joined text.
    for (const std::string& line : SplitChartText(text))
        joined += (joined.empty() ? "" : "\n") + line;
    CViewGraphWnd::DrawNoData(pane, joined);
}

// Tab and Shift+Tab step through the drawn lines rather than the focus chain.
bool CViewGraphEODWnd::focusNextPrevChild(bool) { return false; }

// Compared with the Shift key's native code to tell the right Shift key from the left.
constexpr quint32 kRightShiftKeySym = 0xFFE2;
// The commands sent for Space and Shift+Space.
constexpr uint32_t kCommandNextShare = 20618, kCommandPreviousShare = 20619;

// Ctrl pressed or released while a line is placed or moved drags it again with or without the
// constraint.
void CViewGraphEODWnd::keyReleaseEvent(QKeyEvent* event)
{
    // Releasing Ctrl repeats the move with no key flag, so the selected line is dragged again
    // without the constraint.
    if (event->key() == Qt::Key_Control && drawing.selected())
        drawing.Move(0, lastMouseX, lastMouseY);
    ViewGraphEODT<CViewGraphWnd>::keyReleaseEvent(event);
}

void CViewGraphEODWnd::keyPressEvent(QKeyEvent* event)
{
    // Each Shift press records which Shift key it was before anything else handles the key.
    if (event->key() == Qt::Key_Shift)
        drawing.SetRightShift(event->nativeVirtualKey() == kRightShiftKeySym);
    if (event->key() == Qt::Key_Control && drawing.selected())
        drawing.Move(kMouseKeyControl, lastMouseX, lastMouseY);
    // Keys the drawing object maps to a command are sent as commands first, ahead of Space and the
    // arrow handling below.
    if (const uint32_t command = DrawingKeyCommand(event->key(), (event->modifiers() & Qt::ShiftModifier) != 0)) {
        onProgramMessage(WM_COMMAND, command, 0);
        return;
    }
    // Space steps as it does in a list: the next share, with Shift the previous one; while training,
    // through the training marks (as the training message tells).
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Space && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        onProgramMessage(WM_COMMAND, modifiers == Qt::ShiftModifier ? kCommandPreviousShare : kCommandNextShare, 0);
        return;
    }
    const bool left = event->key() == Qt::Key_Left, right = event->key() == Qt::Key_Right;
    // Box-mode keys take precedence, then the price-scale keys; either one consumes the key.
    if (BoxKey(event->key(), event->modifiers()) || ScaleKey(event->key(), event->modifiers()))
        return;
    if ((left || right) && event->modifiers() == Qt::ControlModifier) {
        // Ctrl+Left/Right moves the real pointer to the next bar's x and runs the mouse-move
        // handling as if the mouse had moved there.
        const int32_t x = eod.StepCursor(lastMouseX, left ? -1 : 1);
        QCursor::setPos(mapToGlobal(QPoint(x, lastMouseY)));
        OnMouseMove(0, x, lastMouseY);
        return;
    }
    if ((left || right) && event->modifiers() == Qt::NoModifier) {
        // Plain Left/Right scroll by one record; when no scroll happens, only Right at the last
        // day acts.
        if (eod.ScrollRecords(left ? -1 : 1, 0)) {
            InvalidateWindow();
        } else if (right && eod.axisEnd() >= eod.lastPriceDate()) {
            // Already at the last day: the pointer goes just past the chart's right edge instead.
            if (const GraphPane* price = FindPane(kPanePrice))
                QCursor::setPos(mapToGlobal(QPoint(price->right + 1, lastMouseY)));
        }
        return;
    }
    CViewGraphWnd::keyPressEvent(event);
}

bool CViewGraphEODWnd::ScaleKey(int key, Qt::KeyboardModifiers modifiers)
{
    modifiers &= ~Qt::KeypadModifier;
    // Plain Up/Down shift the price scale, Shift+Up/Down step the price margin; the helper's
    // result decides whether the key counts as handled.
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        const int direction = key == Qt::Key_Up ? 1 : -1;
        return modifiers == Qt::ShiftModifier ? StepPriceMargin(direction) : ShiftPriceScale(direction);
    }
    // Home and End send the pointer to the plot's first or last bar; keys not listed fall through
    // with false.
    if ((key == Qt::Key_Home || key == Qt::Key_End) && modifiers == Qt::NoModifier)
        return MoveCursorToPlotEnd(key == Qt::Key_End);
    return false;
}

bool CViewGraphEODWnd::MoveCursorToPlotEnd(bool right)
{
    const GraphPane* price = FindPane(kPanePrice);
    const int32_t x = eod.CursorToPlotEnd(right);
    // A negative x means no end bar to go to; the key then falls through.
    if (!price || x < 0)
        return false;
    // Already there: the chart moves on by a day and the pointer stays at the end.
    if (std::abs(lastMouseX - x) <= 1 && eod.ScrollRecords(right ? 1 : -1, 1))
        InvalidateWindow();
    // A pointer outside the price pane goes to the pane's middle: top 10 and bottom 210 give 110.
    const int32_t y = lastMouseY >= price->top && lastMouseY <= price->bottom ? lastMouseY : (price->top + price->bottom) / 2;
    QCursor::setPos(mapToGlobal(QPoint(x, y)));
    OnMouseMove(0, x, y);
    return true;
}

bool CViewGraphEODWnd::BoxKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Outside box mode no key is taken, so arrows keep their normal meaning.
    if (!eod.BoxMode())
        return false;
    bool moved = false;
    // Ctrl+Up/Down zoom; with a successful zoom the switch receives 0 and only repaints.
    if (modifiers == Qt::ControlModifier && (key == Qt::Key_Up || key == Qt::Key_Down))
        moved = eod.ZoomBoxes(key == Qt::Key_Up ? 1 : -1);
    else if (modifiers != Qt::NoModifier && modifiers != Qt::KeypadModifier)
        return false;
    switch (moved ? 0 : key) {
    case 0: break;
    case Qt::Key_Left: moved = eod.ScrollBoxes(-1); break;
    case Qt::Key_Right: moved = eod.ScrollBoxes(1); break;
    case Qt::Key_Down: moved = eod.ShiftBoxes(-1); break;
    case Qt::Key_Up: moved = eod.ShiftBoxes(1); break;
    case Qt::Key_Plus:
    case Qt::Key_Equal: moved = eod.ZoomBoxes(1); break;
    case Qt::Key_Minus: moved = eod.ZoomBoxes(-1); break;
    default: return false;
    }
    // A key listed in the switch counts as handled even when nothing moved, so it never reaches
    // the scale or scroll handling.
    if (moved) {
        CancelMode();
        InvalidateWindow();
    }
    return true;
}

void CViewGraphEODWnd::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    // Outside box mode, or with no vertical turn, the wheel does what the base class does.
    if (!eod.BoxMode() || delta == 0) {
        ViewGraphEODT<CViewGraphWnd>::wheelEvent(event);
        return;
    }
    // Turning the wheel away from the user (a positive delta) scrolls the boxes back by one,
    // towards the user forward by one.
    if (eod.ScrollBoxes(delta > 0 ? -1 : 1))
        InvalidateWindow();
    event->accept();
}

void InstallDailyChartClass()
{
    // Sets up the added-graph dialogs, the suppressible-message hook and the daily chart's view
    // factory.
    InstallAddedGraphDialogs();
    SuppressibleInfo() = [](const std::string& text) {
        // The hook shows the text converted from CP1252 and returns whether the suppress box was
        // ticked.
        CSuppressibleMessage box(FromCp1252(text), {true});
        box.run();
        return box.suppressChecked();
    };
    RegisterViewClass(kViewDailyChart, [](int32_t k) -> CViewBaseWnd* { return new CViewGraphEODWnd(k); });
    // The layout hooks read and write chartOption; a view of another class reads as 0 and ignores
    // a written word.
    GetLayoutStateHooks().chartOption = [](const CViewBase& view) {
        const auto* chart = dynamic_cast<const CViewGraphEODWnd*>(&view);
        return chart ? chart->chartOption : 0u;
    };
    GetLayoutStateHooks().applyChartOption = [](CViewBase& view, uint32_t word) {
        if (auto* chart = dynamic_cast<CViewGraphEODWnd*>(&view))
            chart->chartOption = word;
    };
}

void CViewGraphEODWnd::FillLegendSource(LegendSource& source)
{
    eod.FillLegendSource(source, MouseInside());
    // The day stays -1 when the mouse is outside, there are no time bands or no bar lies under the
    // pointer; otherwise it is the last day of that bar.
    int32_t day = -1;
    if (MouseInside() && timeBands) {
        const int32_t bar = eod.BarUnderX(lastMouseX);
        if (bar >= 0 && bar < int32_t(eod.bars().size()))
            day = eod.bars()[size_t(bar)].last;
    }
    indicators.FillLegend(source, day);
    // The legend gets the global and individual stop settings and their values as the stops object
    // holds them.
    source.globalStop = stops.generalSettings();
    source.individualStop = stops.shareSettings();
    source.globalStopValue = stops.generalValue();
    source.individualStopValue = stops.shareValue();
}

namespace {
// The interval in milliseconds between repeated share steps while the button is held.
constexpr int kRepeatMs = 250;
}

void CViewGraphEODWnd::mousePressEvent(QMouseEvent* event)
{
    // The mode is read before the base handler runs, so the mode in force at the press decides
    // whether a repeat starts.
    const bool previous = modeRecord.active && modeRecord.mode == kModePreviousShare;
    const bool next = modeRecord.active && modeRecord.mode == kModeNextShare;
    CViewGraphWnd::mousePressEvent(event);
    if (!(previous || next) || event->button() != Qt::LeftButton)
        return;
    // Any running repeat is stopped first, so at most one repeat timer runs.
    StopRepeat();
    repeatNext_ = next;
    repeatTimer_ = startTimer(kRepeatMs);
}

void CViewGraphEODWnd::mouseReleaseEvent(QMouseEvent* event)
{
    StopRepeat();
    CViewGraphWnd::mouseReleaseEvent(event);
}

void CViewGraphEODWnd::StopRepeat()
{
    // A timer id of 0 means no repeat is running.
    if (repeatTimer_)
        killTimer(repeatTimer_);
    repeatTimer_ = 0;
}

void CViewGraphEODWnd::timerEvent(QTimerEvent* event)
{
    // Timers other than the repeat go to the base class.
    if (event->timerId() != repeatTimer_) {
        CViewGraphWnd::timerEvent(event);
        return;
    }
    // The repeat goes on while the pointer is neither left of nor above the chart; the release
    // (which the pressed window receives wherever it happens) ends it.
    const QPoint at = mapFromGlobal(QCursor::pos());
    if (at.x() < 0 || at.y() < 0) {
        StopRepeat();
        return;
    }
    // Each tick steps one share in the direction fixed at the press.
    if (repeatNext_)
        NextShare();
    else
        PreviousShare();
}

namespace {
constexpr uint32_t kGraphDesignCommand = 25002;
constexpr uint32_t kFutureSettingsCommand = 26512;
constexpr uint32_t kDateRangeCommand = 26115;
constexpr uint32_t kTrendsCommand = 20206;
constexpr uint32_t kPivotCommand = 27054;
constexpr uint32_t kSecondPivotCommand = 27078;
constexpr uint32_t kLinesMenuCommand = 26567;
constexpr uint32_t kLinesMenu = 775;
} // namespace

bool CViewGraphEODWnd::RunRangeDialog(uint32_t command)
{
    GraphSetting* setting = ActiveSetting();
    // Only the date-range and future-settings commands are taken; the caller tries other handlers
    // on false.
    if (!setting || (command != kDateRangeCommand && command != kFutureSettingsCommand))
        return false;
    if (command == kFutureSettingsCommand) {
        // The third value is stored as 32 bits but kept in the dialog as 16.
        FutureSetting future{gs::U16(*setting, gs::kShowFutureBars), gs::U16(*setting, gs::kShowFutureSecond),
                             uint16_t(gs::U32(*setting, gs::kShowFutureThird))};
        // The write lambda stores whatever values `future` holds at the moment it runs, on preview
        // and again on OK.
        auto write = [&] {
            gs::SetU16(*setting, gs::kShowFutureBars, future.on);
            gs::SetU16(*setting, gs::kShowFutureSecond, future.unit);
            gs::SetU32(*setting, gs::kShowFutureThird, future.amount);
        };
        // The dialog's apply callback writes the setting and redraws the future bars before OK.
        CShowFuture dialog(future, [&] {
            write();
            eod.FutureChanged();
        }, this);
        // The dialog checks each requested future against the calendar of the shown display range.
        dialog.SetReachCheck([this](const FutureSetting& asked) {
            return FutureFitsCalendar(asked, eod.display(), eod.display().end);
        });
        if (RunModalDialog(dialog) == QDialog::Accepted) {
            write();
            eod.FutureDialogConfirmed();
        }
        return true;
    }
    std::array<uint8_t, kChartRangeBytes> record{};
    // The range record is copied out of the setting, and written back only by `write`, on apply or
    // OK.
    std::copy_n(setting->data() + gs::kDateRange, kChartRangeBytes, record.begin());
    auto write = [&] { std::copy(record.begin(), record.end(), setting->data() + gs::kDateRange); };
    const DisplayRange& shown = eod.display();
    // The shown end passed on is capped at the last price date, so it never lies past the data.
    CDefaultRangeDlg dialog(record, PackedDate(shown.start), PackedDate(std::min(shown.end, eod.lastPriceDate())),
                            PackedDate(eod.lastPriceDate()), [&] {
                                write();
                                eod.RangeChanged();
                            },
                            this);
    if (RunModalDialog(dialog) == QDialog::Accepted) {
        write();
        eod.RangeDialogConfirmed();
    }
    return true;
}

// The chart settings dialogs write into the setting itself and tell the views of it afterwards.
bool CViewGraphEODWnd::RunSettingsDialog(uint32_t command)
{
    GraphSetting* setting = ActiveSetting();
    if (!setting)
        return false;
    auto notify = [this] { NotifyGraphSettings(0); };
    if (command == kPivotCommand || command == kSecondPivotCommand) {
        // The first pivot command edits the first pivot block, the second one the other.
        CPivotPointsDlg dialog(*setting, command == kPivotCommand ? graphsetting::kPivot1 : graphsetting::kPivot2, this);
        dialog.SetNotify(notify);
        RunModalDialog(dialog);
        return true;
    }
    if (command != kTrendsCommand)
        return false;
    // Bit 0 opens the support and resistance dialog, whose changes only repaint this window.
    if (viewFlags & 1) {
        CSupportResistDlg dialog(*setting, this);
        dialog.SetNotify([this] { update(); });
        RunModalDialog(dialog);
    } else if (!(viewFlags & 2) && ComputeSettingsLocked()) {
        RunTrendColours(*setting);
    } else if (!(viewFlags & 2)) {
        CDisplayTrendsDlg dialog(*setting, false, this);
        dialog.SetNotify(notify);
        RunModalDialog(dialog);
    }
    // The views are notified after every trends branch, including the one that showed no dialog.
    notify();
    return true;
}

intptr_t CViewGraphEODWnd::onProgramMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (message == WM_COMMAND && uint32_t(wParam) == kGraphDesignCommand) {
        OpenGraphDesign(*this, SettingName());
        return 1;
    }
    // The handlers are tried in order and the first that accepts the command ends the search.
    if (message == WM_COMMAND && (RunSettingsDialog(uint32_t(wParam)) || RunRangeDialog(uint32_t(wParam)) ||
                                  RunChartDesignCommand(uint32_t(wParam))))
        return 1;
    if (message == WM_COMMAND && uint32_t(wParam) == kLinesMenuCommand) {
        // The lines menu opens at the pointer's current screen position.
        ShowChartMenu({kLinesMenu, 1}, QCursor::pos());
        return 1;
    }
    return ViewGraphEODT<CViewGraphWnd>::onProgramMessage(message, wParam, lParam);
}

bool CViewGraphEODWnd::UpdateCommandUi(CommandUi& ui) const
{
    if (ui.command == kTrendsCommand) {
        // The 45-degree block's dialog takes the item's place while bit 0 is set; a box chart alone
        // has no trend lines.
        if (viewFlags & 1)
            ui.text = "Support and Resistance Lines";
        // Enabled unless only bit 1 is set: flags 0, 1 and 3 enable the item, 2 disables it.
        ui.enabled = (viewFlags & 3) != 2;
        return true;
    }
    // These four commands are always enabled in this view.
    for (uint32_t command : {kGraphDesignCommand, kPivotCommand, kSecondPivotCommand, kLinesMenuCommand}) {
        if (ui.command == command) {
            ui.enabled = true;
            return true;
        }
    }
    // The chart design commands are checked before the base class's rules apply.
    if (UpdateChartDesignCommand(ui))
        return true;
    return ViewGraphEODT<CViewGraphWnd>::UpdateCommandUi(ui);
}

} // namespace qv
