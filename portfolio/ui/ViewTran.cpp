// The transactions view.
#include "portfolio/ui/ViewTran.h"

#include "core/ColumnDef.h"
#include "core/RecordLookup.h"
#include "core/ShareList.h"
#include "core/TransactionTypes.h"
#include "lists/ColumnHeading.h"
#include "lists/ListColumnCommands.h"
#include "lists/ListSettings.h"
#include "lists/ui/ListViewSeams.h"
#include "platform/ByteOrder.h"
#include "platform/MessageBox.h"
#include "platform/MessageDispatch.h"
#include "portfolio/HoldingsPass.h"
#include "portfolio/PortfolioFile.h"
#include "portfolio/PortfolioRoutines.h"
#include "portfolio/TransactionRecording.h"
#include "portfolio/TransactionRows.h"
#include "portfolio/UndoRing.h"
#include "portfolio/ui/PortfolioChooser.h"
#include "portfolio/ui/RecordTransaction.h"
#include "resources/MessageIds.h"
#include "shell/LayoutSwitch.h"
#include "shell/PortfolioAdd.h"
#include "views/FrameState.h"
#include "views/ui/ViewClassRegistry.h"

#include <QMouseEvent>

#include <algorithm>

namespace qv {
namespace {

namespace L = TransactionLayout;

// Command identifiers that UpdateCommand and RunCommand handle themselves; kCurrentPortfolio is
// not handled here but posted to the main frame after a pending transaction is recorded.
enum : uint32_t {
    kEdit = 25033,
    kDelete = 25163,
    kDeleteSelected = 20611,
    kEditNote = 26203,
    kTotalsOnly = 26102,
    kHeldOnly = 26541,
    kCopyTo = 26557,
    kMoveTo = 26558,
    kShowShareName = 25101,
    kAddShareName = 26039,
    kCurrentPortfolio = 20313,
};
// Field codes of the two gains columns: a double click on either opens the share's CGT history
// (kShareCgtHistory) instead of editing the row.
constexpr uint8_t kGainsBefore = 20, kGainsAfter = 21;
constexpr uint32_t kShareCgtHistory = 26302;
// Modes handed to RunPortfolioChooser, so the chooser knows whether the pick is for a copy or a
// move.
constexpr int kCopyToMode = 7, kMoveToMode = 8;
// The copied transaction's cash account is set to this value in place of the source record's cash
// account.
constexpr uint16_t kNoCashAccount = 0xFFFF;

// Maps each record command to the transaction type passed to RecordTransaction; every type is
// nonzero, so RecordTypeOf can use 0 for "not a record command".
const struct {
    uint32_t command;
    int type;
} kRecordCommands[] = {{25034, 1},  {25035, 2},  {25037, 3},  {25183, 4},  {25154, 5},  {25156, 6},
                       {25157, 7},  {26550, 8},  {26551, 9},  {26552, 10}, {26556, 11}, {26553, 12},
                       {26555, 13}, {26554, 14}, {26882, 16}, {26883, 17}, {26884, 18}, {26885, 19},
                       {26886, 20}, {26887, 21}};

// Linear search of kRecordCommands, e.g. 26882 gives 16. An unknown command gives 0, which
// UpdateCommand and RunCommand read as false and pass on.
int RecordTypeOf(uint32_t command)
{
    for (const auto& r : kRecordCommands)
        if (r.command == command)
            return r.type;
    return 0;
}

// True only when Yes is the answer; any other answer counts as no.
bool AskYesNo(const std::string& text)
{
    return ShowMessage(text, {}, MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes;
}

} // namespace

// A function-local static, so one instance is created on first call and shared by every caller.
// onProgramMessage reads a copy of it when kMsgRecordPending arrives.
PendingTransaction& PendingTransactionShare()
{
    static PendingTransaction pending;
    return pending;
}

// One flag for the whole program, not one per view; RunCommand toggles it and then refreshes every
// view of this kind.
bool& CViewTran::TotalsOnly()
{
    static bool on = false;
    return on;
}

// Shared like TotalsOnly; toggling it also marks the portfolio changed so its holding rows are
// built again.
bool& CViewTran::HeldOnly()
{
    static bool on = false;
    return on;
}

// The view registers as a command target for its whole lifetime; the destructor undoes the
// registration.
CViewTran::CViewTran(QWidget* parent) : CViewBase(4), CViewListTop(4, parent) { AddCommandTarget(this); }

CViewTran::~CViewTran() { RemoveCommandTarget(this); }

// Attaches a transactions list source when there is none yet. A list without a portfolio borrows
// the current share list's portfolio, but only a user or group portfolio. The column setting is
// selected again on every call.
Portfolio* CViewTran::AttachPortfolio()
{
    if (!list)
        AttachListSource(kFamilyTransactions, nullptr, -1);
    if (!list)
        return nullptr;
    Portfolio* p = list->source;
    if (!p && CurrentShareList())
        if (Portfolio* current = CurrentShareList()->source;
            current && (current->type == kUserPortfolio || current->type == kGroupPortfolio))
            p = current;
    // The source and its number change together; with no portfolio the number is -1.
    if (p != list->source) {
        list->source = p;
        list->sourceNumber = p ? p->number : -1;
    }
    qv::SelectColumnSetting(list, kind, -1, false, false);
    return p;
}

// Returns at once while refresh is put off. The reload flag is cleared before the work, so
// paintEvent does not start another refresh.
void CViewTran::OnRefresh()
{
    if (PutOffRefresh())
        return;
    reload = 0;
    Portfolio* p = AttachPortfolio();
    if (!list)
        return;
    // A changed group portfolio is rebuilt before BuildHoldingRows runs, so the holding rows come
    // from the rebuilt group; the changed flag is then cleared.
    if (p && p->changed) {
        if (p->type == kGroupPortfolio)
            RebuildGroupPortfolio(p);
        BuildHoldingRows(*p);
        p->changed = 0;
    }
    // A place named by a command (an edit, a delete) or left by rows emptied under the view goes
    // first; otherwise the rows still shown name the current row themselves.
    std::optional<KeptRow> kept = kept_ ? kept_ : CurrentRowKept();
    // Reset at once, so a place named by a command is used by one refresh only.
    kept_.reset();
    // With no portfolio the list is emptied rather than left on old rows.
    const std::vector<RecordCursor> rows =
        p ? RowsOfTransactions(TransactionRowsOf(*p, TotalsOnly(), HeldOnly())) : std::vector<RecordCursor>{};
    SetListRows(list, rows);
    // FindKeptRow comes after the base refresh, so the place it sets is the one left when the
    // refresh ends.
    CViewListTop::OnRefresh();
    if (kept)
        FindKeptRow(*kept);
    update();
}

// Only a row with a key replaces kept_; otherwise any place already named stays.
void CViewTran::RowsGoing()
{
    if (auto kept = CurrentRowKept())
        kept_ = kept;
}

// fromTop is the row's height in the window: current 12 with first visible 5 gives 7. Returns
// nothing when there is no list or the row has no key.
std::optional<CViewTran::KeptRow> CViewTran::CurrentRowKept() const
{
    if (!list)
        return std::nullopt;
    const auto key = KeyOfRow(list, list->current);
    if (!key)
        return std::nullopt;
    return KeptRow{*key, list->current - list->firstVisible};
}

// Prefers the next row at the same height. When the current row is last, the previous row is taken
// one line higher: current 9, first visible 4 gives row 8 at fromTop 4. A single row left gives
// nothing.
std::optional<CViewTran::KeptRow> CViewTran::PlaceAfterRemoval() const
{
    if (!list)
        return std::nullopt;
    const int32_t fromTop = list->current - list->firstVisible;
    if (const auto next = KeyOfRow(list, list->current + 1))
        return KeptRow{*next, fromTop};
    if (const auto previous = list->current > 0 ? KeyOfRow(list, list->current - 1) : std::nullopt)
        return KeptRow{*previous, std::max(fromTop - 1, 0)};
    return std::nullopt;
}

void CViewTran::DeleteCurrentKeepingPlace(Portfolio& p, Transaction* t)
{
    // Taken before the delete, while the neighbouring rows are still in the list.
    const std::optional<KeptRow> place = PlaceAfterRemoval();
    DeleteTransaction(p, t);
    SavePortfolio(&p, false);
    // Rows emptied under the view remember the deleted row, which is no longer there to be found.
    kept_ = place;
}

// When the key is not found, the place is left as it is. firstVisible is clamped so the row stays
// shown: row 3 with fromTop 7 gives 0, and row 20 gives 13.
void CViewTran::FindKeptRow(const KeptRow& kept)
{
    const int32_t row = FindRowOfKey(list, kept.key);
    if (row < 0)
        return;
    list->current = row;
    list->firstVisible = std::clamp(row - kept.fromTop, 0, row);
}

// An edit makes the record anew, and a new date, time, type or line moves it: the reload looks for
// the row by what it was, so the row is found again by the record the edit made.
void CViewTran::EditCurrent()
{
    if (!list)
        return;
    // Measured before the dialog, which may reload the rows underneath.
    const int32_t fromTop = list->current - list->firstVisible;
    Transaction* stored = nullptr;
    // Nothing happens when the edit is cancelled or leaves no stored record.
    if (!RecordTransaction(portfolio(), kEditTransaction, 0, 0, 0, CurrentRecord(), this, &stored) || !stored)
        return;
    const auto key = KeyOfRecord(stored->bytes.data());
    if (!key)
        return;
    // Set before the search, so a later OnRefresh still finds the edited row when the rows are not
    // yet reloaded.
    kept_ = KeptRow{*key, fromTop};
    if (FindRowOfKey(list, *key) < 0)
        return; // the rows are not loaded again yet: the reload finds it
    FindKeptRow(*kept_);
    kept_.reset();
    update();
}

void CViewTran::paintEvent(QPaintEvent* event)
{
    // A pending reload is carried out before painting, so stale rows are never drawn.
    if (list && reload)
        OnRefresh();
    CViewListTop::paintEvent(event);
}

std::vector<HeaderItem> CViewTran::HeaderItems()
{
    // No header while there is no portfolio or while a data-mining run is busy; the value line is
    // added only when the portfolio has transactions.
    const Portfolio* p = portfolio();
    if (!p || DataMiningRunBusy)
        return {};
    std::vector<HeaderItem> items{{"Transactions for Portfolio:", p->name.str()}};
    if (p->transactions) {
        std::vector<HeaderItem> more = PortfolioValueLine(*p, IncludeAttachedCashOption());
        items.insert(items.end(), more.begin(), more.end());
    }
    return items;
}

// A row points at a record's bytes, so the portfolio's transaction list is walked to find the
// transaction owning that buffer. The result is null when no transaction owns it.
Transaction* CViewTran::CurrentRecord() const
{
    const Portfolio* p = portfolio();
    RecordCursor* entry = CurrentEntry(list);
    if (!p || !entry || !entry->record)
        return nullptr;
    for (Transaction* t = p->transactions; t; t = t->next)
        if (t->bytes.data() == entry->record)
            return t;
    return nullptr;
}

// 'Latest' rows, and every row in totals-only mode, are read-only.
bool CViewTran::CurrentRowEditable() const
{
    const Transaction* t = CurrentRecord();
    return t && t->type() != kLatestRowType && !TotalsOnly();
}

intptr_t CViewTran::onProgramMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // recordingPending_ makes a second kMsgRecordPending that arrives while a recording is running
    // return 0 instead of starting another. The pending share is copied before recording starts.
    if (message == kMsgRecordPending) {
        if (recordingPending_)
            return 0;
        recordingPending_ = true;
        const PendingTransaction pending = PendingTransactionShare();
        RecordTransaction(AttachPortfolio(), int(wParam), pending.shareId, pending.line, 0, nullptr, this);
        recordingPending_ = false;
        if (MessageTarget* frame = MainFrameTarget())
            PostProgramMessage(*frame, WM_COMMAND, kCurrentPortfolio);
        return 1;
    }
    // The command is in the low 16 bits. ID_REFRESH always goes to the base class; other commands
    // go there only when RunCommand declines them.
    if (message == WM_COMMAND && (wParam & 0xFFFF) != ID_REFRESH && RunCommand(uint32_t(wParam & 0xFFFF)))
        return 1;
    return CViewListTop::onProgramMessage(message, wParam, lParam);
}

bool CViewTran::OnFindShareKey(uint32_t character)
{
    // A typed character starts a type-1 recording with that character and is consumed only when
    // there is a portfolio.
    Portfolio* p = portfolio();
    if (!p)
        return false;
    RecordTransaction(p, 1, 0, 0, character, nullptr, this);
    return true;
}

bool CViewTran::UpdateCommand(CommandUi& ui)
{
    // An inactive view declines, so the active view or another target answers.
    if (!IsActiveView())
        return false;
    if (UpdateTopCommand(ui))
        return true;
    const Portfolio* p = portfolio();
    if (RecordTypeOf(ui.command)) {
        ui.enabled = p != nullptr;
        return true;
    }
    switch (ui.command) {
    case kEdit:
    case kDelete:
    case kDeleteSelected:
    case kCopyTo:
    case kMoveTo: ui.enabled = CurrentRowEditable(); return true;
    case kEditNote: {
        // Only a note column has a note to edit.
        ui.enabled = false;
        const int column = cursorColumn();
        const std::span<const uint8_t> layout = ListLayout(list, kind);
        if (column >= 0 && column < ListColumnCount(list, kind))
            if (const uint8_t* def = GetColumnDef(layout.data(), column); def && ColumnDefKind(def) == kColumnNote) {
                ui.text = "Edit: " + GetColumnHeading(list, def, true);
                ui.enabled = CurrentRowEditable();
            }
        return true;
    }
    case kTotalsOnly:
        ui.enabled = true;
        ui.checked = TotalsOnly();
        return true;
    case kHeldOnly:
        ui.enabled = true;
        ui.checked = HeldOnly();
        return true;
    // Mirrors the enabled and checked state of kAddShareName, the command this one runs.
    case kShowShareName: {
        CommandUi add;
        add.command = kAddShareName;
        UpdateListCommand(add);
        ui.enabled = add.enabled;
        ui.checked = add.checked;
        return true;
    }
    default: return UpdateListCommand(ui);
    }
}

bool CViewTran::RunCommand(uint32_t command)
{
    if (!IsActiveView())
        return false;
    if (RunTopCommand(command))
        return true;
    Portfolio* p = portfolio();
    // A new record starts from the current row's share and line, or 0 and 0 when no row is
    // current.
    if (const int type = RecordTypeOf(command)) {
        const Transaction* t = CurrentRecord();
        RecordTransaction(p, type, t ? t->shareId() : 0, t ? t->line() : 0, 0, nullptr, this);
        return true;
    }
    switch (command) {
    case kEdit:
        if (CurrentRowEditable())
            EditCurrent();
        return true;
    case kDelete:
    // Both commands delete the current row's transaction, after confirmation.
    case kDeleteSelected: Delete(); return true;
    case kEditNote: {
        const int column = cursorColumn();
        EditNote(column);
        return true;
    }
    case kTotalsOnly:
        TotalsOnly() = !TotalsOnly();
        SendMessageToKind(kind, WM_COMMAND, ID_REFRESH);
        return true;
    case kHeldOnly:
        HeldOnly() = !HeldOnly();
        if (p)
            p->changed = 1;
        SendMessageToKind(kind, WM_COMMAND, ID_REFRESH);
        return true;
    case kCopyTo: CopyOrMove(false); return true;
    case kMoveTo: CopyOrMove(true); return true;
    case kShowShareName: return RunListCommand(kAddShareName);
    default: return RunListCommand(command);
    }
}

void CViewTran::Delete()
{
    Portfolio* p = portfolio();
    if (!p || !CurrentRowEditable())
        return;
    if (!AskYesNo("Are you sure you want to delete this transaction?"))
        return;
    DeleteCurrentKeepingPlace(*p, CurrentRecord());
    OnRefresh();
}

// The text index comes from the column's FormatA byte, clamped to 1..TextCount-1, so text 0 is
// never overwritten; text 0 is only shown to AskNote. The undo step is prepared before the store
// and pushed only when the store succeeds.
void CViewTran::EditNote(int column)
{
    Portfolio* p = portfolio();
    Transaction* t = CurrentRecord();
    const std::span<const uint8_t> layout = ListLayout(list, kind);
    if (!p || !t || !CurrentRowEditable() || column < 0 || column >= ListColumnCount(list, kind))
        return;
    const uint8_t* def = GetColumnDef(layout.data(), column);
    if (!def || ColumnDefKind(def) != kColumnNote)
        return;
    const int note = std::clamp<int>(def[ColumnDefLayout::FormatA], 1, L::TextCount - 1);
    auto fields = DecodeTransaction(t->bytes);
    if (!fields)
        return;
    const auto text = AskNote(this, GetColumnHeading(list, def, false), fields->texts[0], fields->texts[size_t(note)]);
    if (!text)
        return;
    fields->texts[size_t(note)] = *text;
    PrepareUndoStep(kUndoChange, p, nullptr);
    if (!StoreTransaction(*p, *fields, t))
        return;
    PushUndoStep(kUndoStepRecordTransaction, p);
    SavePortfolio(p, false);
    OnRefresh();
}

// In a group portfolio the owner is the member portfolio stored in the record. Choosing the owner
// or this portfolio does nothing. The share's entry is added to the target when its record is
// found, and the transaction is stored there as a new record; a move then deletes the original and
// keeps the place.
void CViewTran::CopyOrMove(bool move)
{
    Portfolio* p = portfolio();
    Transaction* t = CurrentRecord();
    if (!p || !t || !CurrentRowEditable())
        return;
    Portfolio* target = RunPortfolioChooser(move ? kMoveToMode : kCopyToMode, false, this);
    if (!target)
        return;
    const uint16_t owner = p->type == kGroupPortfolio ? LoadU16(&t->bytes[L::MemberPortfolio]) : p->number;
    if (target->number == owner || target == p)
        return;
    auto fields = DecodeTransaction(t->bytes);
    if (!fields)
        return;
    const RecordCursor entry{FindShareRecord(fields->shareId), fields->line};
    if (entry.record)
        AddPortfolioEntry(target, entry, false);
    fields->cashAccount = kNoCashAccount;
    fields->portfolioNumber = target->number;
    StoreTransaction(*target, *fields, nullptr);
    NotifyPortfolioChanged(target);
    SavePortfolio(target, false);
    RefreshListsOfPortfolio(target);
    if (move)
        DeleteCurrentKeepingPlace(*p, t);
    OnRefresh();
}

// 0 when there is no current record.
int CViewTran::CurrentShareId() const
{
    const Transaction* t = CurrentRecord();
    return t ? t->shareId() : 0;
}

// The row becomes current first. A gains column opens CGT history even on a 'Latest' row; other
// rows must be editable, and a note column edits its note.
void CViewTran::OpenCell(int row, int column)
{
    Portfolio* p = portfolio();
    if (!p || !list || row < 0 || row >= ShareListCount(list))
        return;
    list->current = row;
    const std::span<const uint8_t> layout = ListLayout(list, kind);
    const uint8_t* def = column >= 0 && column < ListColumnCount(list, kind) ? GetColumnDef(layout.data(), column) : nullptr;
    if (def && ColumnDefKind(def) == kColumnField &&
        (ColumnDefCode(def) == kGainsBefore || ColumnDefCode(def) == kGainsAfter)) {
        RunTopCommand(kShareCgtHistory);
        return;
    }
    if (!CurrentRowEditable()) {
        ShowMessage("'Latest' rows can not be edited");
        return;
    }
    if (def && ColumnDefKind(def) == kColumnNote) {
        EditNote(column);
        return;
    }
    EditCurrent();
}

void CViewTran::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const int row = RowFromPoint(point);
    // A double click outside any row goes to the base class.
    if (row < 0) {
        CViewListTop::mouseDoubleClickEvent(event);
        return;
    }
    OpenCell(row, grid_.GridColumnFromX(point.x()));
}

void InstallTransactionViewClass()
{
    // The factory ignores its argument and always makes a new transactions view for kind 4.
    RegisterViewClass(4, [](int32_t) -> CViewBaseWnd* { return new CViewTran; });
}

} // namespace qv
