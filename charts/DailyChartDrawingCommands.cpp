// The daily chart's drawing objects' editing commands, their menu states, the readout and the
// context menu.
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

// ---- Commands -------------------------------------------------------------------------------------

void DailyChartDrawing::StepRing(bool forward)
{
    std::array<LineObjectList*, kLayoutPanes> lists = Lists();
    LineObject* next = StepObjectRing(lists, selected_, Setting(), forward);
    if (!next)
        return;
    view_.CancelMode();
    Deselect();
    Select(next, kBodyPart, kStageSelected);
    view_.InvalidateWindow();
}

void DailyChartDrawing::DeleteAll()
{
    const MsgAnswer answer = ShowMessage("Do you really want to delete all lines?", {}, MsgButtons::YesNo, MsgIcon::Question);
    if (answer != MsgAnswer::Yes)
        return;
    // The mode is ended and the selection dropped before anything is deleted, so no selection or
    // working copy is left standing on objects that the deletion may remove.
    view_.CancelMode();
    Deselect();
    std::array<LineObjectList*, kLayoutPanes> lists = Lists();
    // Bit i of changedPanes marks pane i as changed, and only those lists are saved; for example,
    // a result of 0b101 saves the lists of panes 0 and 2 and leaves the rest alone.
    const DeleteAllResult result = DeleteObjectsInSetting(lists, Setting());
    for (size_t i = 0; i < lists_.size(); ++i)
        if (result.changedPanes & (1u << i))
            SaveObjects(lists_[i]);
    // The masks from the deletion go to the view so that each affected graph setting is told once,
    // after all the saves.
    view_.NotifyGraphSettings(result.masks);
    view_.InvalidateWindow();
}

void DailyChartDrawing::ChangeStyle()
{
    if (!styleDialog_)
        return;
    // The stage stays Pressed while the dialog is open: Press ignores every stage but Waiting and
    // Selected, and Move will not drag a Pressed object without the left button, so the pointer
    // cannot move or reselect the object behind the dialog.
    view_.modeRecord.stage = kStagePressed;
    std::optional<StyleChoice> choice = styleDialog_(work_.penOrTime(), view_.backgroundColour);
    // A cancelled dialog or a selection that no longer exists ends the mode without committing.
    // The selection is checked only after the dialog returns.
    if (!choice || !selected_) {
        view_.CancelMode();
        return;
    }
    // The pen is written both into the stored bytes at offset 8 and into penCopy, so the two stay
    // equal in the working copy that Commit writes back.
    StoreU32(work_.stored.data() + 8, choice->pen);
    work_.penCopy = choice->pen;
    // As a default, an anchored study's pen goes to the pen kept for anchored studies, and any
    // other object's pen goes to the active setting's new-object colour. StartLine reads those
    // same two places.
    if (choice->asDefault) {
        if (work_.kind == LineObjectKind::LineStudy && IsAnchoredStudy(work_.subtype()))
            AnchoredStudyPen() = choice->pen;
        else if (GraphSetting* setting = view_.ActiveSetting())
            gs::SetU32(*setting, gs::kNewObjectColour, choice->pen);
    }
    Commit();
}

void DailyChartDrawing::ChangeSettingsMask()
{
    if (!settingsDialog_)
        return;
    view_.modeRecord.stage = kStagePressed;
    std::optional<WordChoice> choice = settingsDialog_(ObjectSettingsMask(work_), Setting());
    // A settings word of zero is treated like a cancel, so an object is never left with an empty
    // settings mask.
    if (!choice || !selected_ || choice->word == 0) {
        view_.CancelMode();
        return;
    }
    SetObjectSettingsMask(work_, choice->word);
    // This default is the mask that StartLine passes to NewObjectSettingsMask for the next new
    // line.
    if (choice->asDefault)
        DefaultObjectSettingsMask() = choice->word;
    Commit();
}

void DailyChartDrawing::ChangeLineSettings()
{
    if (!lineSettingsDialog_)
        return;
    view_.modeRecord.stage = kStagePressed;
    std::optional<WordChoice> choice = lineSettingsDialog_(ObjectStyleFlags(work_));
    if (!choice || !selected_) {
        view_.CancelMode();
        return;
    }
    SetObjectStyleFlags(work_, choice->word);
    // The stored default drops both extend bits, so new level lines take the other flags but never
    // start extended.
    if (choice->asDefault)
        DefaultLevelLineFlags() = uint16_t(choice->word & ~(kExtendRight | kExtendLeft));
    Commit();
}

void DailyChartDrawing::StartTool(const DrawingTool& tool)
{
    // A ToolSource snapshot of the view and its current mode is built, and StartDrawingTool uses
    // it to decide whether the tool may start and what message to show.
    const ChartModeRecord& m = view_.modeRecord;
    ToolSource source;
    source.share = ShareSource();
    source.shareList = view_.list != nullptr;
    source.boxChart = (view_.viewFlags & 2) != 0;
    source.modeActive = m.active && m.mode != kModeIdle;
    source.stage = m.stage;
    const ToolStart start = StartDrawingTool(tool, source);
    // A message is shown even when the tool starts, for example as a notice.
    if (!start.message.empty())
        ShowMessage(start.message);
    if (!start.start)
        return;
    // The mode enters the Waiting stage, and Press then places the first point of the new object.
    view_.SetMode(true, tool.mode, tool.subtype, kStageWaiting, 0);
    view_.UpdateCursor(false);
}

bool DailyChartDrawing::RunCommand(uint32_t command)
{
    // Several commands lead to the same action (menu entries and keys). A command whose object is
    // missing is still reported as handled, so it is not passed on.
    switch (command) {
    case kCommandSelectFirst:
    case kCommandNextLine:
    case kCommandNextAlt: StepRing(true); return true;
    case kCommandPreviousLine:
    case kCommandPreviousAlt: StepRing(false); return true;
    case kCommandDeleteLine:
    case kCommandDeleteKey:
        if (selected_ && !placing_) {
            // A line is deleted by clearing the saved flag on the working copy and committing it;
            // Commit then writes the object back without that flag and saves the pane.
            work_.flags &= uint8_t(~kLineObjectSaved);
            Commit();
        }
        return true;
    case kCommandDeleteAll:
    case kCommandDeleteAllKey: DeleteAll(); return true;
    case kCommandDeselect: view_.CancelMode(); return true;
    case kCommandExtendRight:
    case kCommandExtendLeft:
        if (selected_ && !placing_ && selected_->kind == LineObjectKind::LineStudy) {
            // XOR toggles one extend bit and leaves the other untouched; for example, Extend Right
            // on a line that already extends both ways leaves it extending only left.
            SetObjectStyleFlags(work_, ObjectStyleFlags(work_) ^ (command == kCommandExtendRight ? kExtendRight : kExtendLeft));
            Commit();
        }
        return true;
    case kCommandLineStyle:
        if (selected_ && !placing_ && IsLineKind(*selected_))
            ChangeStyle();
        return true;
    case kCommandUndoLineEdit: UndoLastSave(); return true;
    case kCommandDisplaySettings:
        if (selected_ && !placing_)
            ChangeSettingsMask();
        return true;
    case kCommandLineSettings:
        if (selected_ && !placing_ && HasLineSettings(*selected_))
            ChangeLineSettings();
        return true;
    default: break;
    }
    // Commands that are not listed here go to the text box handler first, then to the drawing
    // tools. Only a command that none of them knows returns false.
    if (RunTextBoxCommand(command))
        return true;
    const DrawingTool* tool = FindDrawingTool(command);
    if (!tool)
        return false;
    StartTool(*tool);
    return true;
}

bool DailyChartDrawing::UpdateCommand(CommandUi& ui) const
{
    // An object still being placed counts as not held, so editing entries stay disabled until its
    // release.
    const bool held = selected_ && !placing_;
    const int setting = Setting();
    // Lists() is not const, so a const_cast lets the menu state run the same ring step that
    // RunCommand runs.
    auto* self = const_cast<DailyChartDrawing*>(this);
    switch (ui.command) {
    case kCommandSelectFirst:
    case kCommandNextLine:
    case kCommandNextAlt:
    case kCommandPreviousLine:
    case kCommandPreviousAlt: {
        std::array<LineObjectList*, kLayoutPanes> lists = self->Lists();
        // The direction is chosen as in RunCommand: every ring command except the two Previous
        // ones steps forward.
        const bool forward = ui.command != kCommandPreviousLine && ui.command != kCommandPreviousAlt;
        const LineObject* target = StepObjectRing(lists, selected_, setting, forward);
        ui.enabled = target != nullptr;
        // Menu text is replaced only when RingMenuText returns something; otherwise the entry
        // keeps its own label.
        if (std::string text = RingMenuText(ui.command, target); !text.empty())
            ui.text = text;
        return true;
    }
    case kCommandDeleteLine:
    case kCommandDeleteKey:
        ui.enabled = held;
        if (std::string text = RingMenuText(kCommandDeleteLine, held ? selected_ : nullptr); !text.empty())
            ui.text = text;
        return true;
    case kCommandDeleteAll:
    case kCommandDeleteAllKey: {
        std::array<LineObjectList*, kLayoutPanes> lists = self->Lists();
        // Delete All is enabled only when the chart has a share source and the current setting
        // holds at least one object.
        ui.enabled = ShareSource() && AnyObjectInSetting(lists, setting);
        return true;
    }
    case kCommandDeselect: ui.enabled = held; return true;
    case kCommandExtendRight:
    case kCommandExtendLeft:
        ui.enabled = held && selected_->kind == LineObjectKind::LineStudy;
        ui.checked = ui.enabled && (ObjectStyleFlags(*selected_) &
                                    (ui.command == kCommandExtendRight ? kExtendRight : kExtendLeft)) != 0;
        return true;
    case kCommandLineStyle: ui.enabled = held && IsLineKind(*selected_) && styleDialog_ != nullptr; return true;
    case kCommandUndoLineEdit: ui.enabled = undo_.has_value(); return true;
    case kCommandEditText:
    case kCommandArrow:
    case kCommandTextNothing:
    case kCommandBoxColours:
    case kCommandTextFont:
        ui.enabled = held && selected_->kind == LineObjectKind::Text;
        return true;
    case kCommandSetAnchor:
        ui.enabled = held && selected_->kind == LineObjectKind::Text;
        ui.checked = ui.enabled && work_.fixedPoint;
        return true;
    case kCommandLineUpPrice:
    case kCommandLineUpDate:
        ui.enabled = held && selected_->kind == LineObjectKind::Text;
        ui.checked = ui.enabled &&
                     (ObjectStyleFlags(work_) & (ui.command == kCommandLineUpPrice ? kLineUpPrice : kLineUpDate)) != 0;
        return true;
    case kCommandLeftJustify:
    case kCommandCentreJustify:
    case kCommandRightJustify: {
        ui.enabled = held && selected_->kind == LineObjectKind::Text;
        // 0, 1 and 2 are the alignment codes that the justify commands store, and TextFigure
        // clamps the stored value to 2.
        const uint32_t wanted = ui.command == kCommandLeftJustify ? 0 : ui.command == kCommandCentreJustify ? 1 : 2;
        ui.checked = ui.enabled && LoadU32(work_.stored.data() + textbox::kAlignment) == wanted;
        return true;
    }
    case kCommandDisplaySettings: ui.enabled = held && settingsDialog_ != nullptr; return true;
    case kCommandLineSettings: ui.enabled = held && HasLineSettings(*selected_) && lineSettingsDialog_ != nullptr; return true;
    default: break;
    }
    // Tool commands are enabled from the view alone; unlike StartTool, the current mode and stage
    // play no part.
    const DrawingTool* tool = FindDrawingTool(ui.command);
    if (!tool)
        return false;
    ToolSource source;
    source.share = ShareSource();
    source.shareList = view_.list != nullptr;
    source.boxChart = (view_.viewFlags & 2) != 0;
    ui.enabled = DrawingToolEnabled(*tool, source);
    return true;
}

// ---- Readout --------------------------------------------------------------------------------------

void DailyChartDrawing::FillReadout(ModeReadoutInput& in) const
{
    // A readout is given only for a selected line study with two or more points.
    if (!selected_ || work_.kind != LineObjectKind::LineStudy || work_.pointCount() < 2)
        return;
    const bool daily = eod_ && !eod_->days().empty();
    // Prices are formatted in the unit of the last day; without daily data the unit is 1 and the
    // minor value is 0.
    const float unit = daily ? eod_->days().back().unit : 1.0f;
    // Each point record starts at kLinePointsOffset + kLinePointSize × index, and its price sits
    // kPointPrice bytes further in. An axis, when present, formats the point itself; otherwise the
    // date is clamped into 0 to kLastPackedDate first.
    auto point = [&](int index) {
        const float price =
            LoadF32(work_.stored.data() + kLinePointsOffset + kLinePointSize * size_t(index) + kPointPrice);
        const int32_t position = work_.pointTime(index);
        if (axis_)
            return axis_->PointText(position, price);
        return FormatDate(PackedDate(std::clamp<int32_t>(position, 0, kLastPackedDate))) + ", " +
               FormatPriceInUnit(price, unit, daily ? eod_->minor() : 0);
    };
    in.objectDescription = point(0) + " to " + point(1);
    // The handle counts as moving while a new object is placed or once the stage reaches Moving.
    const bool moving = placing_ || view_.modeRecord.stage >= kStageMoving;
    in.handleState = moving ? 10 : 9;
    // Selected part 2 is the second end, so its point index is 1. Part 1, the body and no part all
    // read point 0.
    const int held = work_.selectedPart == 2 ? 1 : 0;
    if (moving)
        in.handlePosition = axis_ ? axis_->AnchorText(work_.pointTime(held)) : point(held);
    // On a box chart the description is written again in columns, replacing the one above.
    if (daily && eod_->BoxMode())
        DescribeOnBoxes(in, moving, held);
}

std::optional<TrendLineEnds> DailyChartDrawing::PriceTrendLine() const
{
    // Only line studies of subtype 0 or the regression subtype that lie in the price pane and have
    // two ends give a trend line.
    auto trendIn = [&](const LineObject& object) -> std::optional<TrendLineEnds> {
        const GraphPane* pane = PaneOf(object.owner);
        if (object.kind != LineObjectKind::LineStudy || object.pointCount() < 2 || !pane || pane->id != kPanePrice ||
            (object.subtype() != 0 && object.subtype() != kRegressionSubtype))
            return std::nullopt;
        auto price = [&](int index) {
            return LoadF32(object.stored.data() + kLinePointsOffset + kLinePointSize * size_t(index) + kPointPrice);
        };
        TrendLineEnds ends;
        ends.date1 = PackedDate(std::clamp<int32_t>(object.pointTime(0), 0, kLastPackedDate));
        ends.date2 = PackedDate(std::clamp<int32_t>(object.pointTime(1), 0, kLastPackedDate));
        ends.value1 = price(0);
        ends.value2 = price(1);
        // The regression fit runs over the closes between the two ends, and its values are taken
        // at x = 1 and x = n; with 5 closes, for example, those are At(1) and At(5). The dates
        // become the first and last close's dates when the first is not 0.
        if (object.subtype() == kRegressionSubtype) {
            const DayCloses closes = DayClosesBetween(object.pointTime(0), object.pointTime(1));
            const std::optional<LineFit> fit = FitLeastSquares(closes.closes);
            if (!fit)
                return std::nullopt;
            ends.value1 = float(fit->At(1));
            ends.value2 = float(fit->At(double(closes.closes.size())));
            if (closes.first != 0) {
                ends.date1 = closes.first;
                ends.date2 = closes.last;
            }
        }
        // Drawn from right to left the line still reads forwards in time.
        if (ends.date2 < ends.date1) {
            std::swap(ends.date1, ends.date2);
            std::swap(ends.value1, ends.value2);
        }
        return ends;
    };
    // The selected working copy is preferred, so a line being edited gives its current ends; after
    // it comes the setting's first trend, and only when that trend draws its main line.
    if (selected_)
        if (std::optional<TrendLineEnds> ends = trendIn(work_))
            return ends;
    if (settingTrend_.head && (settingTrend_.head->flags & kDrawMainLine))
        return trendIn(*settingTrend_.head);
    return std::nullopt;
}

// On a box chart a line's ends stand in columns: their dates and values, and its slope per column.
void DailyChartDrawing::DescribeOnBoxes(ModeReadoutInput& in, bool moving, int held) const
{
    const std::vector<BoxChartPoint>& points = eod_->boxPoints();
    // The grid is passed only on point-and-figure charts; other box charts format values without
    // one.
    const BoxGrid* grid = (eod_->chartKind() & kChartPointFigure) ? &eod_->boxGrid() : nullptr;
    // On box charts a point's stored time is used as its column.
    auto column = [&](int index) { return work_.pointTime(index); };
    auto price = [&](int index) {
        return LoadF32(work_.stored.data() + kLinePointsOffset + kLinePointSize * size_t(index) + kPointPrice);
    };
    in.objectDescription = FormatAnchorValueText(points, column(0), price(0), grid) + " to " +
                           FormatAnchorValueText(points, column(1), price(1), grid) + "  " +
                           FormatBoxSlopeText(column(0), price(0), column(1), price(1));
    if (moving)
        in.handlePosition = FormatAnchorDateText(points, column(held));
}

// ---- Context menu ---------------------------------------------------------------------------------

ChartMenuChoice DailyChartDrawing::ContextMenu(int32_t x, int32_t y)
{
    // The menu's indicator entries (edit, delete, help) act on the add-on window it was opened over.
    view_.SetCurrentAddOnAt(x, y);
    ChartMenuChoice choice;
    // The starting flags depend only on the view state: price editing, then view flag 1, then view
    // flag 2.
    if (view_.priceEditMode)
        choice.flags = 0x11;
    else if (view_.viewFlags & 1)
        choice.flags = 8;
    else if (view_.viewFlags & 2)
        choice.flags = 4;
    // Without a share source a fixed menu is returned and nothing is selected.
    if (!ShareSource()) {
        choice.menu = 767;
        return choice;
    }
    // When no mode is running, the right click selects the object under the pointer without
    // starting a drag.
    if (!view_.modeRecord.active || view_.modeRecord.mode == kModeIdle)
        SelectAt(x, y, false);
    if (selected_ && !placing_) {
        // The stage is moved from Selected to Pressed so that pointer moves during the menu do not
        // drag (see Move). menuCopy_ lets AfterContextMenu put the stage back.
        if (view_.modeRecord.stage == kStageSelected) {
            view_.modeRecord.stage = kStagePressed;
            menuCopy_ = true;
        }
        // An object's menu replaces the view's flags, and text boxes get their own menu.
        choice.flags = 0;
        choice.menu = selected_->kind == LineObjectKind::Text ? 348 : 347;
        return choice;
    }
    const bool modeActive = view_.modeRecord.active && view_.modeRecord.mode != kModeIdle;
    const TimeBand* bars = view_.timeBands;
    const bool overBars = bars && x >= bars->left && x <= bars->right;
    if (view_.trainingMode && eod_ && eod_->days().size() && overBars) {
        choice.menu = 390;
        return choice;
    }
    if (view_.priceEditMode && eod_ && eod_->priceEdit().HitTest(x, y) >= 0) {
        choice.menu = 777;
        return choice;
    }
    // While another mode is running, the empty choice means no menu is shown.
    if (modeActive)
        return {};
    GraphPane* pane = nullptr;
    TimeBand* band = nullptr;
    GraphSeries* series = nullptr;
    view_.HitTestPane(x, y, &pane, &band, &series);
    // Only add-on panes, from kPaneFirstAddOn up to kLayoutPanes, get the end mark test and the
    // indicator flag change.
    if (pane && pane->id >= kPaneFirstAddOn && pane->id < uint32_t(kLayoutPanes)) {
        // The second end mark, a 10-pixel circle at the foot of the window's right edge.
        const int32_t right = pane->right - view_.paneMargin, bottom = pane->bottom - view_.paneMargin;
        // The mark's box is right − 10 ≤ x < right and bottom − 10 ≤ y < bottom; it counts only
        // when the pane's flagC is set.
        if (pane->flagC && x >= right - 10 && x < right && y >= bottom - 10 && y < bottom) {
            choice.menu = 617;
            return choice;
        }
        // The window's own indicator items stand in for the whole chart's: one "Delete Indicator", its own.
        choice.flags = (choice.flags & ~1u) | 2;
    }
    choice.menu = 301;
    return choice;
}

void DailyChartDrawing::AfterContextMenu()
{
    // The stage goes back to Selected only when ContextMenu made it Pressed and the object is
    // still selected in Pressed or Moving. menuCopy_ is cleared every time so a later menu starts
    // fresh.
    if (menuCopy_ && selected_ && view_.modeRecord.active &&
        (view_.modeRecord.stage == kStagePressed || view_.modeRecord.stage == kStageMoving))
        view_.modeRecord.stage = kStageSelected;
    menuCopy_ = false;
}

} // namespace qv
