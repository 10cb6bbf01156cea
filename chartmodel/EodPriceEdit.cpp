// Price-edit mode of the daily chart.
#include "chartmodel/EodPriceEdit.h"

#include "chartmodel/EodChartView.h"
#include "chartmodel/PaneLayout.h"
#include "chartmodel/PriceEditHit.h"
#include "chartmodel/TrainingMode.h"
#include "chartmodel/ViewGraph.h"
#include "core/Memory.h"
#include "core/PriceSubRecords.h"
#include "core/RecordLookup.h"
#include "core/ShareList.h"
#include "platform/MessageBox.h"
#include "shell/PortfolioAdd.h"
#include "views/CommandUpdate.h"
#include "views/ViewKinds.h"

#include <algorithm>
#include <span>
#include <vector>

namespace qv {
namespace {

constexpr uint32_t kCommandEditMode = 27260;
constexpr uint32_t kCommandSaveThisDay = 27284;
constexpr uint32_t kCommandSaveAll = 27285;
constexpr uint32_t kCommandResetThisDay = 27263;
constexpr uint32_t kCommandResetAll = 27264;
constexpr uint32_t kCommandReviewSaved = 27262;
constexpr uint32_t kCommandEditDay = 27261;

// Empty until SetEditDayPriceDialog installs one; an empty std::function tests false, which greys
// the commands that need it.
EditDayPriceDialog& DayDialog()
{
    static EditDayPriceDialog dialog;
    return dialog;
}

ReviewPriceEditsDialog& ReviewDialog()
{
    static ReviewPriceEditsDialog dialog;
    return dialog;
}

// Null when there is no pane or it has no series, and every caller then gives up.
const ValueRange* SeriesRange(const GraphPane* pane)
{
    return pane && pane->firstSeries ? pane->firstSeries->range : nullptr;
}

// The editors of the open daily charts: the owner of a share's shown corrections tells them all.
std::vector<EodPriceEdit*>& OpenEditors()
{
    // Constructors add to this list and destructors remove from it, so it holds only live editors.
    static std::vector<EodPriceEdit*> editors;
    return editors;
}

} // namespace

EodPriceEdit::EodPriceEdit(CViewGraph& view, EodChartView& chart) : view_(view), chart_(chart)
{
    OpenEditors().push_back(this);
}

// Forget runs first so the corrections are dropped unwritten; erasing keeps the list free of
// dangling editors.
EodPriceEdit::~EodPriceEdit()
{
    Forget();
    std::erase(OpenEditors(), this);
}

bool EodPriceEdit::Shows(const RecordCursor& share) const
{
    // A null record never matches, so an editor without a loaded share is never told of changes.
    return entry_.record && entry_.record == share.record && entry_.count == share.count;
}

void EodPriceEdit::TellOtherCharts()
{
    for (EodPriceEdit* other : OpenEditors())
        if (other != this && other->Shows(entry_))
            other->TakeCorrections(list_);
}

// Makes this chart's list mirror the other chart's: nodes whose date the other list lacks are
// removed, and the others are added or updated with its values and kept flag.
void EodPriceEdit::TakeCorrections(const PriceEditList& from)
{
    // Days adjusted for a split do not stand as stored: that chart takes the saved ones at its next load.
    if (!chart_.pricesAsStored()) {
        chart_.Reload();
        view_.InvalidateWindow();
        return;
    }
    std::vector<DayRecord>& days = chart_.editableDays();
    // The current day's date is saved now, because the removals below may free the node current_
    // points at.
    const uint16_t currentDate = current_ ? current_->record->date : 0;
    auto corrected = [&from](uint16_t date) {
        return std::any_of(from.begin(), from.end(), [date](const PriceEdit& node) { return node.record->date == date; });
    };
    for (auto it = list_.begin(); it != list_.end();) {
        // The iterator moves on before its node is removed, so the removal does not break the
        // loop.
        PriceEdit* node = &*it++;
        if (!corrected(node->record->date))
            RemovePriceEdit(list_, node, true);
    }
    for (const PriceEdit& node : from) {
        DayRecord* day = FindPriceRecordByDay(std::span<DayRecord>(days), node.record->date);
        // A date outside this chart's loaded days is skipped.
        if (!day)
            continue;
        PriceEdit* mine = AddPriceEdit(list_, day, node.changed);
        // The flag is set again so that an already existing node also takes the other chart's
        // flag.
        mine->changed = node.changed;
        *day = *node.record;
    }
    DayRecord* currentDay = currentDate ? FindPriceRecordByDay(std::span<DayRecord>(days), currentDate) : nullptr;
    // current_ is found again by date, so it is null when that day lost its correction.
    current_ = currentDay ? FindPriceEdit(list_, currentDay) : nullptr;
    view_.InvalidateWindow();
}

// Static, because it is called away from any chart: every editor showing the share has its chart
// reload.
void EodPriceEdit::StoredCorrectionsChanged(const RecordCursor& share)
{
    for (EodPriceEdit* editor : OpenEditors())
        if (editor->Shows(share)) {
            editor->chart_.Reload();
            editor->view_.InvalidateWindow();
        }
}

bool& PriceEditInfoSuppressed()
{
    static bool suppressed = false;
    return suppressed;
}

void EodPriceEdit::Forget()
{
    // held_ -1 means no held day; the share entry is cleared so Shows matches nothing.
    FreePriceEdits(list_, false);
    current_ = nullptr;
    held_ = -1;
    edited_ = false;
    entry_ = {};
}

void EodPriceEdit::Load(const RecordCursor& entry)
{
    // entry_ is set only when days are loaded, so an empty chart keeps matching no share.
    Forget();
    std::vector<DayRecord>& days = chart_.editableDays();
    if (days.empty())
        return;
    entry_ = entry;
    LoadPriceEdits(std::span<DayRecord>(days), list_, &entry_, false);
}

int32_t EodPriceEdit::HitTest(int32_t x, int32_t y)
{
    const TimeBand* band = view_.timeBands;
    const std::vector<FoldedBar>& bars = chart_.bars();
    std::vector<DayRecord>& days = chart_.editableDays();
    // -1 outside edit mode, without bars or a time band, or while the chart shows a message
    // instead of prices.
    if (!view_.priceEditMode || !band || bars.empty() || !chart_.message().empty())
        return -1;
    GraphPane* pane = nullptr;
    TimeBand* hitBand = nullptr;
    GraphSeries* series = nullptr;
    view_.HitTestPane(x, y, &pane, &hitBand, &series);
    if (!pane || (pane->id != kPanePrice && pane->id != kPaneVolume))
        return -1;
    const ValueRange* range = SeriesRange(pane);
    if (!range)
        return -1;
    // The scale rounds to the nearest bar: the bar's half width either side of it belongs to it.
    const int32_t bar = std::clamp(view_.XToIndexScale(&band->scale, x), 0, int32_t(bars.size()) - 1);
    // The day taken is the folded bar's last day.
    const int32_t index = bars[size_t(bar)].last;
    DayRecord& day = days[size_t(index)];
    uint32_t part = kEditPartVolume;
    if (pane->id == kPanePrice) {
        // A close-only day puts all four levels at the close, so the hit test sees a single point.
        const bool closeOnly = !HasOhlc(day);
        PriceEditBar hit;
        hit.x = view_.IndexToXScale(&band->scale, bar);
        hit.halfWidth = view_.barHalfWidth;
        hit.style = chart_.DrawStyle();
        hit.yClose = view_.ValueToY(range, day.close, false);
        hit.yOpen = closeOnly ? hit.yClose : view_.ValueToY(range, day.open, false);
        hit.yHigh = closeOnly ? hit.yClose : view_.ValueToY(range, day.high, false);
        hit.yLow = closeOnly ? hit.yClose : view_.ValueToY(range, day.low, false);
        part = ChoosePriceEditPart(hit, x, y);
        if (part == kEditPartNone)
            return -1;
    }
    // The part, the day as it was and the value under the point are kept as the start that every
    // later Drag measures from.
    view_.priceEditField = part;
    held_ = index;
    heldDay_ = day;
    heldValue_ = view_.YToValue(range, y);
    current_ = FindPriceEdit(list_, &day);
    return index;
}

// Only vertical movement counts: x is ignored.
bool EodPriceEdit::Drag(int32_t x, int32_t y)
{
    std::vector<DayRecord>& days = chart_.editableDays();
    if (held_ < 0 || held_ >= int32_t(days.size()) || view_.priceEditField == kEditPartNone)
        return false;
    const uint32_t part = view_.priceEditField;
    const ValueRange* range = SeriesRange(view_.FindPane(part == kEditPartVolume ? kPaneVolume : kPanePrice));
    if (!range)
        return false;
    (void)x;
    DayRecord& day = days[size_t(held_)];
    // The node takes the day as it stands before the first change as its unedited day.
    current_ = AddPriceEdit(list_, &day, 0);
    // The new value is derived from the day and value taken at the hit, not from the previous
    // move, so moves do not pile up.
    ApplyPriceEditDrag(day, heldDay_, heldValue_, part, view_.YToValue(range, y));
    edited_ = true;
    return true;
}

// Other charts and the list's views are told once at the end of a drag, not on each move.
bool EodPriceEdit::EndDrag()
{
    const bool edited = edited_ && view_.priceEditField != kEditPartNone;
    if (edited) {
        TellOtherCharts();
        RepaintListViews();
    }
    edited_ = false;
    held_ = -1;
    return edited;
}

bool EodPriceEdit::Offered() const
{
    // Corrections are kept in the stored prices: days adjusted for a split or consolidation cannot take them.
    return view_.kind == kViewDailyChart && view_.graphSourceKind == 0 && ShareListHasEntries(view_.GetActiveShareList()) &&
           !view_.trainingMode && chart_.pricesAsStored();
}

void EodPriceEdit::Toggle()
{
    // The information box comes on each time the mode is switched on, until the box's answer sets
    // the program-wide flag.
    view_.priceEditMode = view_.priceEditMode ? 0 : 1;
    if (view_.priceEditMode && !PriceEditInfoSuppressed())
        PriceEditInfoSuppressed() = SuppressibleInfo()(kPriceEditInfo);
    view_.InvalidateWindow();
}

void EodPriceEdit::RepaintListViews()
{
    ShareList* list = view_.GetActiveShareList();
    if (ShareListHasEntries(list))
        InvalidateMatchingViews(list, true, -1, -1, 0xFFFFFFFF, nullptr);
}

void EodPriceEdit::SaveAndRepaint()
{
    // Saved first, so the other charts and the list's views see the stored state.
    SavePriceEdits(list_, &entry_);
    TellOtherCharts();
    RepaintListViews();
    view_.InvalidateWindow();
}

// Commands that change the list break out to save and repaint; the mode, day and review commands
// return on their own.
bool EodPriceEdit::RunCommand(uint32_t command)
{
    switch (command) {
    case kCommandEditMode: Toggle(); return true;
    case kCommandEditDay: EditHeldDay(); return true;
    case kCommandReviewSaved:
        if (ReviewDialog() && entry_.record) {
            ReviewDialog()(entry_);
            RepaintListViews();
        }
        return true;
    case kCommandSaveThisDay:
        if (current_)
            current_->changed = current_->changed ? 0 : 1;
        break;
    case kCommandSaveAll:
        for (PriceEdit& node : list_)
            node.changed = 1;
        break;
    case kCommandResetThisDay:
        if (current_)
            RemovePriceEdit(list_, current_, true);
        // current_ is cleared even when there was none.
        current_ = nullptr;
        break;
    case kCommandResetAll:
        // Cancelling answers true without touching the list.
        if (ShowMessage(kPriceEditResetQuestion, {}, MsgButtons::OkCancel, MsgIcon::Question) != MsgAnswer::Ok)
            return true;
        FreePriceEdits(list_, true);
        current_ = nullptr;
        break;
    default: return false;
    }
    SaveAndRepaint();
    return true;
}

bool EodPriceEdit::UpdateCommand(CommandUi& ui) const
{
    // A day counts as corrected only when its values differ from the unedited copy.
    const bool currentDiffers = current_ && PriceRecordDiffers(current_->record, &current_->unedited);
    switch (ui.command) {
    case kCommandEditMode:
        // Kept enabled while the mode is on, so it can be switched off even when no longer
        // offered.
        ui.enabled = Offered() || view_.priceEditMode;
        ui.checked = view_.priceEditMode != 0;
        return true;
    case kCommandSaveThisDay:
        ui.enabled = currentDiffers;
        ui.checked = current_ && current_->changed != 0;
        return true;
    case kCommandResetThisDay: ui.enabled = currentDiffers; return true;
    case kCommandReviewSaved: ui.enabled = ReviewDialog() && entry_.record && AnyPriceEdited(list_); return true;
    case kCommandEditDay:
        // The held index must still lie inside the loaded days.
        ui.enabled = DayDialog() && view_.priceEditMode && held_ >= 0 &&
                     held_ < int32_t(chart_.editableDays().size());
        return true;
    case kCommandSaveAll:
    case kCommandResetAll: ui.enabled = AnyPriceEdited(list_); return true;
    default: return false;
    }
}

void EodPriceEdit::EditHeldDay()
{
    std::vector<DayRecord>& days = chart_.editableDays();
    if (held_ < 0 || held_ >= int32_t(days.size()))
        return;
    // The name is empty when no share is loaded.
    const std::string name = entry_.record ? std::string(GetRecordName(entry_.record)) : std::string();
    if (EditOneDay(list_, days[size_t(held_)], name, current_))
        SaveAndRepaint();
}

bool EditOneDay(PriceEditList& list, DayRecord& day, const std::string& shareName, PriceEdit*& current,
                bool temporaryAllowed)
{
    if (!DayDialog())
        return false;
    PriceEdit* node = FindPriceEdit(list, &day);
    DayPriceEdit edit;
    edit.shareName = shareName;
    // The dialog's original is the node's unedited day when a correction exists, else the day
    // itself.
    edit.original = node ? node->unedited : day;
    edit.edited = day;
    // Away from a chart, a new correction or one already kept is shown as saved.
    edit.saved = !temporaryAllowed || !node || node->changed != 0;
    edit.temporaryAllowed = temporaryAllowed;
    switch (DayDialog()(edit)) {
    case DayPriceAnswer::Cancel: return false;
    case DayPriceAnswer::Ok:
        // The node is made before the values are copied, so it keeps the day as it was; only the
        // five values change, not the date.
        current = AddPriceEdit(list, &day, 0);
        day.open = edit.edited.open;
        day.high = edit.edited.high;
        day.low = edit.edited.low;
        day.close = edit.edited.close;
        day.volume = edit.edited.volume;
        current->changed = edit.saved ? 1 : 0;
        return true;
    case DayPriceAnswer::Reset:
        if (node)
            RemovePriceEdit(list, node, true);
        current = nullptr;
        return true;
    case DayPriceAnswer::ResetAll:
        FreePriceEdits(list, true);
        current = nullptr;
        return true;
    }
    // Reached only by an answer outside the four enum values.
    return false;
}

bool CanEditShareDay() { return bool(DayDialog()); }

// Decodes the share's whole history, lays its corrections over it, edits the one day and stores
// the list only when the dialog changed something.
bool EditShareDay(const RecordCursor& share, PackedDate date)
{
    if (!DayDialog() || !share.record || !date)
        return false;
    RecordCursor cursor = share;
    DayRecord* days = nullptr;
    bool changed = false;
    if (DecodePriceHistory(&cursor, &days, 0, false, false) > 0) {
        PriceEditList list;
        LoadPriceEdits(days, list, &cursor, false);
        PriceEdit* current = nullptr;
        if (DayRecord* day = FindPriceRecordByDay(days, date))
            changed = EditOneDay(list, *day, std::string(GetRecordName(share.record)), current, false);
        if (changed)
            SavePriceEdits(list, &cursor);
        FreePriceEdits(list, false);
    }
    ProFree(days);
    if (changed)
        EodPriceEdit::StoredCorrectionsChanged(share);
    return changed;
}

void SetEditDayPriceDialog(EditDayPriceDialog dialog) { DayDialog() = std::move(dialog); }

void SetReviewPriceEditsDialog(ReviewPriceEditsDialog dialog) { ReviewDialog() = std::move(dialog); }

} // namespace qv
