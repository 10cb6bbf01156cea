// The daily chart's drawing objects under the mouse: placing and selecting, the line tool's mouse
// stages, and commits with their undo.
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

// ---- Placing and selecting ------------------------------------------------------------------------

void DailyChartDrawing::StartLine(GraphPane& pane, uint32_t modeSubtype, int32_t x, int32_t y)
{
    // The pen comes from the anchored-study default for anchored studies, or from the active
    // setting's new-object colour, or falls back to 0x0000FF when there is no active setting.
    const int subtype = ObjectSubtypeOfMode(int(modeSubtype));
    const GraphSetting* setting = view_.ActiveSetting();
    const uint32_t pen = IsAnchoredStudy(uint32_t(subtype)) ? AnchoredStudyPen()
                         : setting                        ? gs::U32(*setting, gs::kNewObjectColour)
                                                          : 0x0000FF;
    // lists_ is indexed by the pane id, so each pane has its own list.
    LineObject* object = AddLineObject(lists_[pane.id], uint32_t(subtype), pen);
    // Percent-change lines start without the saved flag.
    if (uint32_t(subtype) == kPercentChangeSubtype)
        object->flags &= uint8_t(~kLineObjectSaved);
    // The new flag marks the object as one being placed; FinishLine clears it before the commit.
    object->flags |= kObjectNewFlag;
    SetObjectSettingsMask(*object, NewObjectSettingsMask(DefaultObjectSettingsMask(), Setting()));
    if (HasLineSettings(*object))
        SetObjectStyleFlags(*object, uint16_t(ObjectStyleFlags(*object) | DefaultLevelLineFlags()));
    // Both ends start at the press point; the second end is copied from the first and then follows
    // the mouse.
    SetPoint(*object, 0, pane, x, y);
    std::memcpy(object->point(1), object->point(0), kLinePointSize);
    // Part 2 is the second end, so FollowMouse moves that end while the button is held.
    object->selectedPart = 2;
    // selected_ is the object in the list and work_ is the copy that moves. placing_ makes
    // Deselect remove the object if it is cancelled before its release, and press_ lets FinishLine
    // tell a click from a drag.
    selected_ = object;
    work_ = *object;
    placing_ = true;
    press_ = {x, y};
}

// The pitchfork's first point at the press; its second follows the mouse until the release.
void DailyChartDrawing::StartPitchfork(GraphPane& pane, int32_t x, int32_t y)
{
    const GraphSetting* setting = view_.ActiveSetting();
    LineObject* object =
        AddPitchforkObject(lists_[pane.id], 0, setting ? gs::U32(*setting, gs::kNewObjectColour) : 0x0000FF);
    object->flags |= kObjectNewFlag;
    SetObjectSettingsMask(*object, NewObjectSettingsMask(0, Setting()));
    SetPoint(*object, 0, pane, x, y);
    std::memcpy(object->point(1), object->point(0), kLinePointSize);
    // Only two points exist at first; the Release stage adds the third.
    object->setPointCount(2);
    object->selectedPart = 2;
    selected_ = object;
    work_ = *object;
    placing_ = true;
    press_ = {x, y};
}

void DailyChartDrawing::PlaceTextBox(GraphPane& pane, int32_t x, int32_t y)
{
    // The anchor is read before the editor opens: the chart may be built again while it is up, which
    // frees its panes.
    const uint32_t paneId = pane.id;
    const int32_t date = DatePositionAtX(x);
    const float price = view_.YToValue(pane.firstSeries->range, y);
    // No text editor, a cancelled editor or an empty text places nothing and ends the mode.
    const std::optional<std::string> text = textDialogs_.editText ? textDialogs_.editText(std::string()) : std::nullopt;
    if (!text || text->empty()) {
        view_.CancelMode();
        return;
    }
    // The pane id is taken modulo kLayoutPanes so that it always indexes within lists_.
    LineObject* object = AddTextObject(lists_[paneId % kLayoutPanes]);
    SetObjectSettingsMask(*object, NewObjectSettingsMask(0, Setting()));
    StoreI32(object->stored.data() + textbox::kAnchorTime, date);
    StoreF32(object->stored.data() + textbox::kAnchorPrice, price);
    // The text is cut to kTextMaxLength − 1 bytes; a text 10 bytes over the limit, for example,
    // keeps kTextMaxLength − 1 of them.
    const size_t length = std::min(text->size(), kTextMaxLength - 1);
    std::memcpy(object->stored.data() + kTextOffset, text->data(), length);
    StoreU32(object->stored.data() + kTextLengthOffset, uint32_t(length));
    // A box drawn only while wholly inside its pane is placed there: left of or above the click
    // where it would run over the pane's right or bottom edge.
    if (const GraphPane* placed = view_.FindPane(paneId); placed && placed->firstSeries && placed->firstSeries->range) {
        uint8_t* s = object->stored.data();
        const double scale =
            TextBoxScale(LoadI32(s + textbox::kPointSize), LoadI32(s + textbox::kFont), kTextUnitsDpi, 1.0);
        const std::array<int32_t, 2> offsets =
            FitTextBoxOffsets(TextAnchor(*object, *placed), LoadI32(s + textbox::kWidth), LoadI32(s + textbox::kHeight),
                              scale, {placed->left, placed->top, placed->right, placed->bottom});
        StoreI32(s + textbox::kLeftOffset, offsets[0]);
        StoreI32(s + textbox::kTopOffset, offsets[1]);
    }
    selected_ = object;
    work_ = *object;
    // Commit writes the working copy into the new object, saves the pane and leaves nothing
    // selected.
    Commit();
}

ScreenPoint DailyChartDrawing::TextAnchor(const LineObject& object, const GraphPane& pane) const
{
    const float price = LoadF32(object.stored.data() + textbox::kAnchorPrice);
    // The anchor's x comes from its stored date position, and its y from its price on the range of
    // the pane's first series.
    return {XOfDatePosition(LoadI32(object.stored.data() + textbox::kAnchorTime)),
            view_.ValueToY(pane.firstSeries->range, price, false)};
}

DrawnTextBox DailyChartDrawing::TextFigure(const LineObject& object, const GraphPane& pane) const
{
    const uint8_t* s = object.stored.data();
    DrawnTextBox t;
    const ScreenPoint anchor = TextAnchor(object, pane);
    t.pointSize = LoadI32(s + textbox::kPointSize);
    const double scale = TextBoxScale(t.pointSize, LoadI32(s + textbox::kFont), kTextUnitsDpi, 1.0);
    t.box = TextBoxRect(anchor, LoadI32(s + textbox::kLeftOffset), LoadI32(s + textbox::kTopOffset),
                        LoadI32(s + textbox::kWidth), LoadI32(s + textbox::kHeight), scale);
    t.transparent = (ObjectStyleFlags(object) & textbox::kTransparent) != 0;
    // The colours keep only their low 24 bits, and the alignment is clamped to 2.
    t.textColour = LoadU32(s + textbox::kTextColour) & 0xFFFFFF;
    t.frame = LoadU32(s + textbox::kFrameColour) & 0xFFFFFF;
    t.fill = LoadU32(s + textbox::kFillColour) & 0xFFFFFF;
    t.alignment = std::min<uint32_t>(LoadU32(s + textbox::kAlignment), 2);
    // At most kTextMaxLength bytes of text are read, however large the stored length is.
    t.text.assign(reinterpret_cast<const char*>(s + kTextOffset), std::min<size_t>(object.textLength(), kTextMaxLength));
    std::memcpy(t.font.data(), s + textbox::kFont, t.font.size());
    // The arrow runs from the box to the anchor, sized at the same scale as the box.
    t.arrow = TextBoxArrowFigure(t.box, anchor, LoadU32(s + textbox::kArrowStyle), LoadU32(s + textbox::kArrowSize), scale);
    return t;
}

namespace {

// A box's font, point size and text colour become those of the boxes made from now on.
void KeepTextDefaults(const LineObject& object)
{
    // These defaults are written to the shared text box defaults.
    TextBoxDefaults& defaults = DefaultTextBox();
    std::memcpy(defaults.font.data(), object.stored.data() + textbox::kFont, defaults.font.size());
    defaults.pointSize = LoadI32(object.stored.data() + textbox::kPointSize);
    defaults.textColour = LoadU32(object.stored.data() + textbox::kTextColour);
}

} // namespace

bool DailyChartDrawing::RunTextBoxCommand(uint32_t command)
{
    // This returns false unless a placed text box is selected, so RunCommand goes on to look for a
    // drawing tool.
    if (!selected_ || placing_ || selected_->kind != LineObjectKind::Text)
        return false;
    uint8_t* s = work_.stored.data();
    switch (command) {
    case kCommandSetAnchor:
        // The box stays selected: its next move takes the anchor along.
        work_.fixedPoint = selected_->fixedPoint = true;
        view_.InvalidateWindow();
        return true;
    case kCommandEditText: {
        const std::string text(reinterpret_cast<const char*>(s + kTextOffset),
                               std::min<size_t>(work_.textLength(), kTextMaxLength));
        const std::optional<std::string> edited = textDialogs_.editText ? textDialogs_.editText(text) : std::nullopt;
        // A cancelled or missing dialog counts as handled, but nothing changes and nothing is
        // committed.
        if (!edited)
            return true;
        const size_t length = std::min(edited->size(), kTextMaxLength - 1);
        std::memcpy(s + kTextOffset, edited->data(), length);
        // A terminating zero is written after the text.
        s[kTextOffset + length] = 0;
        StoreU32(s + kTextLengthOffset, uint32_t(length));
        break;
    }
    case kCommandArrow: {
        const auto chosen = textDialogs_.arrow ? textDialogs_.arrow(LoadU32(s + textbox::kArrowStyle),
                                                                    LoadU32(s + textbox::kArrowSize))
                                               : std::nullopt;
        if (!chosen)
            return true;
        StoreU32(s + textbox::kArrowStyle, chosen->first);
        StoreU32(s + textbox::kArrowSize, chosen->second);
        break;
    }
    case kCommandBoxColours: {
        bool asDefault = false;
        // The colour dialog edits the stored bytes in place. A missing dialog or a false return
        // leaves the edit uncommitted.
        if (!textDialogs_.boxColours || !textDialogs_.boxColours(s, asDefault))
            return true;
        if (asDefault)
            KeepTextDefaults(work_);
        break;
    }
    case kCommandTextFont:
        // A font change always becomes the default for new boxes; a colour change does so only
        // when asked.
        if (!textDialogs_.font || !textDialogs_.font(s))
            return true;
        KeepTextDefaults(work_);
        break;
    case kCommandLineUpPrice:
    case kCommandLineUpDate: {
        // The two line-up rules exclude each other.
        const uint16_t bit = command == kCommandLineUpPrice ? kLineUpPrice : kLineUpDate;
        uint16_t style = ObjectStyleFlags(work_) ^ bit;
        // Turning a bit on clears the other one; turning it off masks nothing. For example, with
        // LineUpDate set, the price command XORs in LineUpPrice and the mask then removes
        // LineUpDate.
        if (style & bit)
            style &= uint16_t(~(kLineUpPrice | kLineUpDate) | bit);
        SetObjectStyleFlags(work_, style);
        break;
    }
    case kCommandLeftJustify: StoreU32(s + textbox::kAlignment, 0); break;
    case kCommandCentreJustify: StoreU32(s + textbox::kAlignment, 1); break;
    case kCommandRightJustify: StoreU32(s + textbox::kAlignment, 2); break;
    // This command changes nothing and commits nothing.
    case kCommandTextNothing: return true;
    default: return false;
    }
    Commit();
    return true;
}

void DailyChartDrawing::Select(LineObject* object, uint16_t part, uint32_t stage)
{
    selected_ = object;
    object->selectedPart = part;
    work_ = *object;
    // The mode follows the object's kind: text and pitchfork have their own modes, and every other
    // kind uses the line-study mode.
    const uint32_t mode = object->kind == LineObjectKind::Text ? kModeGraphText
                          : object->kind == LineObjectKind::Pitchfork ? kModePitchfork
                                                                      : kModeLineStudy;
    // SetMode starts the selected object's mode at the given stage, with 0xFFFF as its last
    // argument, where a drawing tool passes 0.
    view_.SetMode(true, mode, 0, stage, 0xFFFF);
    view_.UpdateCursor(false);
}

bool DailyChartDrawing::SelectAt(int32_t x, int32_t y, bool drag)
{
    GraphPane* pane = SeriesPaneAt(x, y);
    if (!pane)
        return false;
    UpdateAllScreens();
    // Objects are found only in the list of the pane under the pointer, and only those in the
    // current setting.
    ObjectSelection found = FindObjectAt(lists_[pane->id], {x, y}, Setting());
    if (!found.object)
        return false;
    // A press starts in Pressed so a drag can follow at once; a menu click selects in Selected.
    Select(found.object, found.part, drag ? kStagePressed : kStageSelected);
    press_ = {x, y};
    return true;
}

const LineObject* DailyChartDrawing::ObjectAt(int32_t x, int32_t y) const
{
    // The lookup works like SelectAt but leaves the selection and mode alone.
    const GraphPane* pane = SeriesPaneAt(x, y);
    if (!pane)
        return nullptr;
    return FindObjectAt(lists_[pane->id], {x, y}, Setting()).object;
}

void DailyChartDrawing::Deselect()
{
    // The object is unlinked through a pointer to each next link, so the head needs no special
    // case, and only then deleted.
    if (selected_ && placing_) {
        // A line cancelled before its release goes.
        LineObjectList* list = selected_->owner;
        for (LineObject** at = &list->head; *at; at = &(*at)->next)
            if (*at == selected_) {
                *at = selected_->next;
                delete selected_;
                break;
            }
    } else if (selected_) {
        selected_->selectedPart = 0;
    }
    selected_ = nullptr;
    placing_ = false;
    // placing_ and menuCopy_ are reset here so that no state from the old selection carries over.
    menuCopy_ = false;
}

bool DailyChartDrawing::IdlePress(uint32_t keys, int32_t x, int32_t y)
{
    if (!ShareSource())
        return false;
    // The refusal is checked only for Ctrl without Shift, since Shift starts an ordinary line.
    if ((keys & kMouseKeyControl) && !(keys & kMouseKeyShift)) {
        // Ctrl on a window where no partial trend may go is refused, whatever the window shows.
        GraphPane* under = nullptr;
        TimeBand* band = nullptr;
        GraphSeries* series = nullptr;
        view_.HitTestPane(x, y, &under, &band, &series);
        const std::string refusal =
            under ? DrawRefusalText(kModeLineStudy, kPartialTrendMode, under->id, (view_.viewFlags & 2) != 0) : "";
        // A refused press is still reported as handled, so it neither selects nor starts a line.
        if (!refusal.empty()) {
            ShowMessage(refusal);
            return true;
        }
    }
    GraphPane* pane = SeriesPaneAt(x, y);
    if (!pane)
        return false;
    if (keys & kMouseKeyShift) {
        // Shift starts a plain line at once, with the shortcut mask in place of a tool command.
        view_.SetMode(true, kModeLineStudy, 0, kStageWaiting, kShortcutMask);
        view_.UpdateCursor(false);
        StartLine(*pane, 0, x, y);
        // kRightShiftStart makes a click line from FinishLine extend only to the right.
        if (rightShift_)
            selected_->flags |= kRightShiftStart;
        // StartLine copied the object into work_ before this flag was set, so the flags are copied
        // again.
        work_.flags = selected_->flags;
        return true;
    }
    if (keys & kMouseKeyControl) {
        // Ctrl starts a partial trend line.
        view_.SetMode(true, kModeLineStudy, kPartialTrendMode, kStageWaiting, kShortcutMask);
        view_.UpdateCursor(false);
        StartLine(*pane, kPartialTrendMode, x, y);
        return true;
    }
    return SelectAt(x, y, true);
}

// ---- The mouse in the drawing modes ---------------------------------------------------------------

void DailyChartDrawing::Press(uint32_t, int32_t x, int32_t y)
{
    const ChartModeRecord m = view_.modeRecord;
    if (m.stage == kStageWaiting) {
        // A pitchfork's third point is placed by a second press and release.
        if (placing_ && work_.kind == LineObjectKind::Pitchfork) {
            press_ = {x, y};
            return;
        }
        // A second object is never started while one is being placed.
        if (placing_ || !ShareSource())
            return;
        GraphPane* pane = SeriesPaneAt(x, y);
        if (!pane)
            return;
        const std::string refusal = DrawRefusalText(m.mode, m.subtype, pane->id, (view_.viewFlags & 2) != 0);
        if (!refusal.empty()) {
            ShowMessage(refusal);
            view_.CancelMode();
            return;
        }
        // A text box is placed and committed at the press. Pitchforks and lines start here and end
        // on release.
        if (m.mode == kModeGraphText)
            PlaceTextBox(*pane, x, y);
        else if (m.mode == kModePitchfork)
            StartPitchfork(*pane, x, y);
        else
            StartLine(*pane, m.subtype, x, y);
        return;
    }
    if (m.stage != kStageSelected)
        return;
    if (selected_) {
        UpdateAllScreens();
        // The hit test runs on the working copy, so it matches what is drawn.
        const ObjectHit hit = selected_->kind == LineObjectKind::LineStudy  ? HitLineStudy(work_, {x, y})
                              : selected_->kind == LineObjectKind::Pitchfork ? HitPitchfork(work_, {x, y})
                                                                            : HitTextBox(work_, {x, y});
        if (hit.hit()) {
            // An anchored text box can only be moved whole, so any part hit becomes the body.
            work_.selectedPart = work_.fixedPoint ? kBodyPart : hit.part;
            press_ = {x, y};
            view_.modeRecord.stage = kStagePressed;
            return;
        }
        // A press that misses the selected object drops it and tries to select whatever is under
        // the pointer.
        Deselect();
    }
    SelectAt(x, y, true);
}

void DailyChartDrawing::FollowMouse(uint32_t keys, int32_t x, int32_t y)
{
    // PaneOf is called on selected_'s owner, so this needs a selected object.
    const GraphPane* pane = PaneOf(selected_->owner);
    if (pane && pane->firstSeries && pane->firstSeries->range && work_.kind == LineObjectKind::Text) {
        FollowTextBox(*pane, x - press_.x, y - press_.y);
        return;
    }
    if (!pane || !pane->firstSeries || !pane->firstSeries->range || !IsLineKind(work_))
        return;
    const uint16_t part = work_.selectedPart;
    const int points = work_.kind == LineObjectKind::Pitchfork ? 3 : 2;
    // A pitchfork's parts 1 to 3 move point 0 to 2 alone.
    if (work_.kind == LineObjectKind::Pitchfork && part >= 1 && part <= 3) {
        SetPoint(work_, part - 1, *pane, x, y);
        return;
    }
    if (part == 1 || part == 2) {
        SetPoint(work_, part - 1, *pane, x, y);
        if (keys & kMouseKeyControl) {
            auto at = [&](int i) {
                return ChartPoint{work_.pointTime(i),
                                  LoadF32(work_.stored.data() + kLinePointsOffset + kLinePointSize * size_t(i) + kPointPrice)};
            };
            // With Ctrl the moved end is constrained against the other end: part 1 moves point 0
            // and holds point 1, and part 2 moves point 1 and holds point 0.
            const int fixed = part == 1 ? 1 : 0;
            const ChartPoint moved = ConstrainLineEnd(at(fixed), at(part - 1));
            StoreI32(work_.point(part - 1), moved.date);
            StoreF32(work_.point(part - 1) + kPointPrice, moved.price);
        }
        return;
    }
    // The body: every point follows the mouse from where the press caught the object.
    for (int i = 0; i < points && i < selected_->pointCount(); ++i) {
        const ScreenPoint from = PointOnScreen(*selected_, i, *pane);
        SetPoint(work_, i, *pane, from.x + x - press_.x, from.y + y - press_.y);
    }
}

void DailyChartDrawing::FollowTextBox(const GraphPane& pane, int32_t dx, int32_t dy)
{
    uint8_t* s = work_.stored.data();
    const ScreenPoint anchor = TextAnchor(*selected_, pane);
    // The anchor is moved from its committed position by the full offset since the press.
    if (work_.fixedPoint) {
        // Box and anchor move together: the offsets stay.
        StoreI32(s + textbox::kAnchorTime, DatePositionAtX(anchor.x + dx));
        StoreF32(s + textbox::kAnchorPrice, view_.YToValue(pane.firstSeries->range, anchor.y + dy));
        return;
    }
    const TextBoxBox from = TextFigure(*selected_, pane).box;
    const double scale = TextBoxScale(LoadI32(s + textbox::kPointSize), LoadI32(s + textbox::kFont), kTextUnitsDpi, 1.0);
    // Pixels are divided by the scale and rounded to give stored units.
    auto units = [scale](int32_t pixels) { return int32_t(std::lround(pixels / scale)); };
    // Offsets under 5 pixels put the box's side on the anchor.
    auto offset = [&](int32_t pixels) { return std::abs(pixels) < kTextSnap ? 0 : units(pixels); };
    if (work_.selectedPart == kBodyPart) {
        // The box moves and its anchor stays.
        StoreI32(s + textbox::kLeftOffset, offset(anchor.x - (from.left + dx)));
        StoreI32(s + textbox::kTopOffset, offset(anchor.y - (from.top + dy)));
        return;
    }
    // A corner or an edge: only the fields of the edges that moved change.
    const TextBoxBox to = ResizeTextBox(from, work_.selectedPart, dx, dy, kTextBoxSmallest);
    // Fields of edges that did not move keep their committed values, not a rounded recalculation,
    // so they do not drift.
    const uint8_t* held = selected_->stored.data();
    StoreI32(s + textbox::kLeftOffset, to.left != from.left ? offset(anchor.x - to.left) : LoadI32(held + textbox::kLeftOffset));
    StoreI32(s + textbox::kTopOffset, to.top != from.top ? offset(anchor.y - to.top) : LoadI32(held + textbox::kTopOffset));
    StoreI32(s + textbox::kWidth,
             to.right - to.left != from.right - from.left ? units(to.right - to.left) : LoadI32(held + textbox::kWidth));
    StoreI32(s + textbox::kHeight,
             to.bottom - to.top != from.bottom - from.top ? units(to.bottom - to.top) : LoadI32(held + textbox::kHeight));
}

void DailyChartDrawing::Move(uint32_t keys, int32_t x, int32_t y)
{
    const ChartModeRecord m = view_.modeRecord;
    if (!selected_)
        return;
    // While an object is being placed and the button is up, the loose point follows every move.
    if (m.stage == kStageWaiting && placing_) {
        FollowMouse(keys, x, y);
        view_.InvalidateWindow();
        return;
    }
    if (m.stage == kStageSelected) {
        // The handle under the pointer is drawn small: the part a press would take hold of.
        UpdateAllScreens();
        const ObjectHit hit = work_.kind == LineObjectKind::Pitchfork ? HitPitchfork(work_, {x, y})
                              : work_.kind == LineObjectKind::Text    ? HitTextBox(work_, {x, y})
                                                                      : HitLineStudy(work_, {x, y});
        const uint16_t part = hit.hit() ? hit.part : 0;
        // Part 0 never replaces the shown part, so the last handle stays shown when the pointer
        // leaves the object.
        if (part != work_.selectedPart && part != 0) {
            work_.selectedPart = part;
            view_.InvalidateWindow();
        }
        return;
    }
    // Only a held button drags: a line pressed for its context menu stays where it is, whatever
    // paints or pointer moves come while the menu is open.
    if (m.stage == kStagePressed && !(keys & kMouseKeyLeft))
        return;
    if (m.stage == kStagePressed || m.stage == kStageMoving) {
        // The first drag step moves the stage from Pressed to Moving.
        view_.modeRecord.stage = kStageMoving;
        FollowMouse(keys, x, y);
        view_.InvalidateWindow();
    }
}

bool DailyChartDrawing::Release(uint32_t keys, int32_t x, int32_t y)
{
    const ChartModeRecord m = view_.modeRecord;
    StageInput in;
    in.mode = m.mode;
    in.stage = m.stage;
    in.event = StageEvent::Release;
    in.drawing = placing_;
    in.anySelected = selected_ != nullptr;
    // A value of 3 is passed unless a pitchfork is being placed, so only a real pitchfork in
    // progress can ask for another point.
    in.pitchforkPoints = placing_ && work_.kind == LineObjectKind::Pitchfork ? work_.pointCount() : 3;
    switch (NextDrawingStage(in).action) {
    case StageAction::WaitNextPoint:
        // The second point stays where it was let go; the third follows the mouse until a click.
        FollowMouse(keys, x, y);
        // The third point starts on the second and takes part 3, so moves from here on place it.
        std::memcpy(work_.point(2), work_.point(1), kLinePointSize);
        work_.setPointCount(3);
        work_.selectedPart = 3;
        view_.InvalidateWindow();
        return true;
    case StageAction::FinishObject:
        FollowMouse(keys, x, y);
        // FinishObject and the commit cases return false, since their mode has ended.
        FinishLine({x, y});
        return false;
    case StageAction::CommitMove: CommitMove((keys & kMouseKeyShift) != 0); return false;
    case StageAction::KeepSelected:
        view_.modeRecord.stage = kStageSelected;
        // The part shown goes back to the committed object's.
        work_.selectedPart = selected_ ? selected_->selectedPart : 0;
        return true;
    case StageAction::CancelMode: view_.CancelMode(); return false;
    // Any other action returns true while the view's mode is still active at a nonzero stage.
    default: return view_.modeRecord.active && view_.modeRecord.stage != 0;
    }
}

// The press and release points decide a click: the line's own points are snapped to whole bars.
void DailyChartDrawing::FinishLine(ScreenPoint release)
{
    // Only plain line studies (subtype 0) become level lines; every other object is committed as
    // drawn.
    if (work_.kind == LineObjectKind::LineStudy && work_.subtype() == 0) {
        if (IsClickLine(press_, release)) {
            // A click makes a level line from the point to the chart's last bar, extended.
            StoreI32(work_.point(1), HasPositions() ? LastPosition() : work_.pointTime(0));
            std::memcpy(work_.point(1) + kPointPrice, work_.point(0) + kPointPrice, 4);
            uint16_t style = ObjectStyleFlags(work_) | kExtendRight;
            // The line always extends right, and extends left too unless it was started with right
            // Shift.
            if (!(work_.flags & kRightShiftStart))
                style |= kExtendLeft;
            SetObjectStyleFlags(work_, style);
        }
    }
    // The new flag is cleared and placing_ reset before Commit, so the finished object is saved
    // and not treated as a cancelled placement.
    work_.flags &= uint8_t(~kObjectNewFlag);
    placing_ = false;
    Commit();
}

void DailyChartDrawing::CommitMove(bool shift)
{
    if (!selected_)
        return;
    // MoveMakesCopy decides, from Shift and the object, whether the move leaves the original in
    // place and commits a copy.
    if (MoveMakesCopy(shift, *selected_)) {
        LineObject* copy = AddLineObject(*selected_->owner, 0, 0);
        // The assignment copies every field, so the copy's link from the list, and its owner, are
        // put back afterwards.
        LineObject* keepNext = copy->next;
        *copy = work_;
        copy->next = keepNext;
        copy->owner = selected_->owner;
        copy->flags |= kLineObjectSaved;
        copy->selectedPart = 0;
        selected_->selectedPart = 0;
        // The selection moves to the copy, so Commit writes the moved state into it and the
        // original keeps its old points.
        selected_ = copy;
        work_ = *copy;
    }
    Commit();
}

// The working copy into the object, its points in date order; the pane saved, the mode cancelled and
// the object's settings told.
void DailyChartDrawing::Commit()
{
    if (!selected_)
        return;
    LineObject* object = selected_;
    LineObject* next = object->next;
    LineObjectList* owner = object->owner;
    *object = work_;
    object->next = next;
    object->owner = owner;
    object->selectedPart = 0;
    // LinePointsSwap decides, from the two dates, whether the ends are exchanged; a line drawn
    // right to left, for example, has its ends stored in the other order.
    if (object->kind == LineObjectKind::LineStudy && object->pointCount() >= 2 &&
        LinePointsSwap(object->pointTime(0), object->pointTime(1))) {
        uint8_t first[kLinePointSize];
        std::memcpy(first, object->point(0), kLinePointSize);
        std::memcpy(object->point(0), object->point(1), kLinePointSize);
        std::memcpy(object->point(1), first, kLinePointSize);
    }
    // The mask is read before Deselect, which clears the selection.
    const uint16_t mask = ObjectSettingsMask(*object);
    // placing_ is cleared before Deselect so that Deselect keeps the committed object instead of
    // deleting it as a cancelled placement.
    placing_ = false;
    SaveObjects(*owner);
    view_.CancelMode();
    Deselect();
    view_.NotifyGraphSettings(mask);
    view_.InvalidateWindow();
}

bool DailyChartDrawing::SetSelectedAlarm(uint16_t word)
{
    // Alarms are set only on a placed, selected line study.
    if (!selected_ || placing_ || selected_->kind != LineObjectKind::LineStudy)
        return false;
    work_.setAlarm(word);
    Commit();
    return true;
}

void DailyChartDrawing::SaveObjects(LineObjectList& list)
{
    const GraphPane* pane = PaneOf(&list);
    // Objects are saved only for a pane that has a key; without one nothing is saved and the undo
    // state stays as it was.
    std::optional<KeyedItemKey> key = pane ? PaneKey(*pane) : std::nullopt;
    if (!key)
        return;
    KeyedItemStore& store = LinesAndTextStore();
    // Undo holds only the item as it was just before this save. When the stored item is missing or
    // holds no more than its length bytes, no undo is kept.
    undo_.reset();
    if (const uint8_t* before = store.GetItem(key->share, key->kind, key->subKey)) {
        const uint32_t length = BlobLength(before);
        if (length > kBlobLengthBytes)
            undo_ = SavedItem{*key, std::vector<uint8_t>(before, before + length)};
    }
    // LineObjectsSize is then called with the list and the pane's key.
    LineObjectsSize(list, key->share, key->kind, key->subKey);
}

void DailyChartDrawing::UndoLastSave()
{
    if (!undo_)
        return;
    // The saved bytes are copied into a new blob that the store takes over.
    Blob blob = MakeBlob(uint32_t(undo_->blob.size()));
    std::memcpy(blob.get(), undo_->blob.data(), undo_->blob.size());
    LinesAndTextStore().StoreItem(undo_->key, std::move(blob));
    // Undo has one level: after restoring, it is cleared, and so is the selection.
    undo_.reset();
    view_.CancelMode();
    Deselect();
    // The objects are reloaded so the lists match the restored item; settings are then told with
    // mask 0.
    Reload();
    view_.NotifyGraphSettings(0);
    view_.InvalidateWindow();
}

} // namespace qv
