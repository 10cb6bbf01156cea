// The portfolio view.
#include "portfolio/ui/ViewPort.h"

#include "core/DMFilter.h"
#include "core/ShareList.h"
#include "core/StringPrintf.h"
#include "core/ColumnDef.h"
#include "datamining/FilterEvaluation.h"
#include "lists/GraphSource.h"
#include "lists/ListPortfolioAdd.h"
#include "lists/ListSettings.h"
#include "lists/RowSort.h"
#include "lists/UpDownColour.h"
#include "platform/MessageBox.h"
#include "platform/MessageDispatch.h"
#include "portfolio/HoldingsPass.h"
#include "portfolio/PortfolioEntryEdits.h"
#include "portfolio/PortfolioFile.h"
#include "portfolio/PortfolioMaking.h"
#include "portfolio/PortfolioRoutines.h"
#include "portfolio/UndoRing.h"
#include "portfolio/ui/PortfolioChooser.h"
#include "portfolio/ui/PortfolioNameDlgs.h"
#include "portfolio/ui/ViewTran.h"
#include "resources/MessageIds.h"
#include "shell/FrameDialogSeams.h"
#include "views/FrameState.h"
#include "shell/LayoutSwitch.h"
#include "shell/PortfolioAdd.h"
#include "shell/ui/FindShareDlg.h"
#include "shell/ui/ModalDialog.h"
#include "views/ui/ViewClassRegistry.h"

#include <algorithm>

namespace qv {
namespace {

// Command ids that UpdateCommand and RunCommand answer for this view. Buy, Sell and Dividend
// become pending transaction types 1, 2 and 3.
enum : uint32_t {
    kDeleteSelected = 20611,
    kDeleteAll = 20612,
    kDeleteBelow = 20613,
    kDeleteAbove = 20614,
    kRename = 20806,
    kAddShare = 20803,
    kGraphByCapital = 25005,
    kInvestmentInfo = 25094,
    kAlarmOptions = 26480,
    kAdjustGroup = 26499,
    kCopyTo = 26559,
    kMoveTo = 26560,
    kBuy = 25164,
    kSell = 25165,
    kDividend = 25166,
    kShowTransactions = 20320,
};
constexpr uint16_t kAlarmOptionsPage = 2;
// Bits in list->viewState1: kInfoSet marks that the list has made its own investment-info choice,
// and kInfoOn holds that choice.
constexpr uint8_t kInfoSet = 2, kInfoOn = 1;

// The first view constructed, then whichever view last got focus. It is cleared when that view is
// destroyed.
CViewPort*& CurrentView()
{
    static CViewPort* view = nullptr;
    return view;
}

// The last choice of the investment-info byte, the default of lists that have not made one.
bool& InvestmentInfoDefault()
{
    static bool on = true;
    return on;
}

// noDefault passes 1 instead of 0 as ShowMessage's last argument. Range deletion uses it; single
// removals do not.
bool AskYesNo(const std::string& text, bool noDefault)
{
    return ShowMessage(text, {}, MsgButtons::YesNo, MsgIcon::Question, noDefault ? 1 : 0) == MsgAnswer::Yes;
}

// The first user or group portfolio in the chain, or null when there is none.
Portfolio* FirstOrdinaryOrGroup()
{
    for (Portfolio* p = PortfolioChain(); p; p = p->next)
        if (p->type == kUserPortfolio || p->type == kGroupPortfolio)
            return p;
    return nullptr;
}

// For example, a filter preset gives "Filter portfolio:", a preset list gives "Pre-set portfolio:"
// and any other type gives "Portfolio:".
std::string StripLabel(const Portfolio& p)
{
    const char* first = p.type == kFilterPreset ? "Filter p" : p.type == kPresetList ? "Pre-set p" : "P";
    return std::string(first) + "ortfolio:";
}

void RefreshPortfolioFamilies()
{
    // Kind 7 is the kind the cash view registers under. Kind 4 is the kind RecordPending waits for
    // after showing transactions.
    SendMessageToKind(4, WM_COMMAND, ID_REFRESH);
    SendMessageToKind(7, WM_COMMAND, ID_REFRESH);
}

} // namespace

CViewPort::CViewPort(QWidget* parent) : CViewBase(2), CViewListTop(2, parent)
{
    AddCommandTarget(this);
    // Only the first view claims itself as current here; after that, focus decides.
    if (!CurrentView())
        CurrentView() = this;
}

CViewPort::~CViewPort()
{
    RemoveCommandTarget(this);
    if (CurrentView() == this)
        CurrentView() = nullptr;
}

CViewPort* CViewPort::Current() { return CurrentView(); }

bool CViewPort::investmentInfo() const
{
    // A list that has made no choice of its own follows the last choice made in any list.
    if (!list || !(list->viewState1 & kInfoSet))
        return InvestmentInfoDefault();
    return (list->viewState1 & kInfoOn) != 0;
}

int CViewPort::GetUpDownState(const uint8_t* column, int, const CellValue& value)
{
    // Up and down colouring follows the share list's rules, looked up by the column's code.
    return ShareListUpDownState(ColumnDefCode(column), value.value);
}

bool CViewPort::HasUpDownColour(const uint8_t* column) { return ShareListHasUpDownColour(const_cast<uint8_t*>(column)); }

void CViewPort::AttachPortfolio()
{
    // The portfolio is found in this order: the list's own source, then the current share list's
    // source, then the first user or group portfolio. The source is only set again when it
    // differs, so an unchanged list keeps its rows and position.
    if (!list)
        AttachListSource(kFamilyShares, nullptr, -1);
    if (!list)
        return;
    Portfolio* p = list->source;
    if (!p && CurrentShareList() && CurrentShareList()->source)
        p = CurrentShareList()->source;
    if (!p)
        p = FirstOrdinaryOrGroup();
    if (p && list->source != p) {
        // The share to stay on: the one the list shows (a view sharing the list may have taken the
        // portfolio off it at its refresh), else the one the list was made with (a window laid out
        // again), where the portfolio holds it; else the portfolio's own kept row.
        uint32_t id = 0, sub = 0;
        if (const RecordCursor* shown = CurrentEntry(list); shown && SourceHoldsEntry(p, EntryRecordId(*shown), shown->count)) {
            id = EntryRecordId(*shown);
            sub = shown->count;
        } else if (SourceHoldsEntry(p, list->currentId, list->currentSub)) {
            id = list->currentId;
            sub = list->currentSub;
        }
        SetShareListSource(list, p, id, sub, true, false);
    }
    qv::SelectColumnSetting(list, kind, -1, false, false);
}

void CViewPort::OnRefresh()
{
    if (PutOffRefresh())
        return;
    AttachPortfolio();
    Portfolio* p = portfolio();
    // Group and filter portfolios rebuild their contents before the holding rows. The changed flag
    // is cleared only after everything is rebuilt.
    if (p && p->changed) {
        if (p->type == kGroupPortfolio)
            RebuildGroupPortfolio(p);
        if (p->type == kFilterPreset)
            FillFilterPortfolio(CurrentFilter(), p);
        // Every window on the portfolio takes the new rows: the flag is cleared here, so another
        // window's refresh would not reload its own list.
        if (p->type == kGroupPortfolio || p->type == kUserPortfolio)
            RefillEveryWindowOn(p);
        BuildHoldingRows(*p);
        p->changed = 0;
        RefreshPortfolioFamilies();
    }
    if (list && p) {
        uint32_t id = 0, sub = 0;
        // The current row is kept, or the first row when none is current. Its id and sub are found
        // again after the sort, so the selection follows the share rather than its row number.
        if (RecordCursor* entry = CurrentEntry(list); entry || (entry = ShareListEntry(list, 0))) {
            id = EntryRecordId(*entry);
            sub = entry->count;
        }
        ResortShareList(list);
        SetShareListPosition(list, id, sub, false);
    }
    CViewListTop::OnRefresh();
    update();
}

intptr_t CViewPort::onProgramMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // As in the cash view: the low 16 bits are the command, and ID_REFRESH always goes to the
    // base.
    if (message == WM_COMMAND && (wParam & 0xFFFF) != ID_REFRESH && RunCommand(uint32_t(wParam & 0xFFFF)))
        return 1;
    return CViewListTop::onProgramMessage(message, wParam, lParam);
}

std::vector<HeaderItem> CViewPort::HeaderItems()
{
    const Portfolio* p = portfolio();
    // The header stays empty while a data-mining run is busy. The value line is shown only when
    // the portfolio has transactions; otherwise the list summary is shown.
    if (!p || DataMiningRunBusy)
        return {};
    std::vector<HeaderItem> items{{StripLabel(*p), p->name.str()}};
    std::vector<HeaderItem> more;
    if (investmentInfo()) {
        if (p->transactions)
            more = PortfolioValueLine(*p, IncludeAttachedCashOption());
    } else {
        more = PortfolioListLine(list ? list->entries : nullptr, ShareListCount(list));
    }
    items.insert(items.end(), more.begin(), more.end());
    return items;
}

void CViewPort::paintEvent(QPaintEvent* event)
{
    // Refreshes only a list that has never been filled and has no portfolio yet.
    if (list && list->filledMark == 0 && !list->source)
        OnRefresh();
    CViewListTop::paintEvent(event);
}

void CViewPort::focusInEvent(QFocusEvent* event)
{
    // Focus makes this the view that Current() and the frame's portfolio-view source report.
    CurrentView() = this;
    CViewListTop::focusInEvent(event);
}

void CViewPort::focusOutEvent(QFocusEvent* event)
{
    KeepPosition();
    CViewListTop::focusOutEvent(event);
}

void CViewPort::KeepPosition()
{
    Portfolio* p = portfolio();
    if (!p || !list || DataMiningRunBusy)
        return;
    // The portfolio keeps the current share as an index into its own entries, which is how a list
    // made again from it (the view reopened after a Buy) finds that share; rows are sorted otherwise.
    p->current = GetSourceEntryIndex(p, CurrentEntry(list));
    // For example, 0 rows gives last 0, not -1.
    p->last = std::max(ShareListCount(list) - 1, 0);
    p->firstVisible = list->firstVisible;
}

bool CViewPort::UpdateCommand(CommandUi& ui)
{
    if (!IsActiveView())
        return false;
    if (UpdateTopCommand(ui))
        return true;
    const Portfolio* p = portfolio();
    // entries is 0 whenever p is null, so the tests of entries > 0 below only read p->type when p
    // exists.
    const int entries = p ? int(CountPortfolioEntries(*p)) : 0;
    switch (ui.command) {
    case kDeleteSelected:
    case kDeleteAll:
    case kDeleteBelow:
    case kDeleteAbove: ui.enabled = entries > 0 && p->type == kUserPortfolio; return true;
    case kRename:
        ui.enabled = p && (p->type == kUserPortfolio || p->type == kGroupPortfolio) && PortfolioDialogsInstalled();
        return true;
    case kAddShare: {
        // Add Share looks at the current share list's portfolio, not only this view's. A group can
        // take a share only when it has members.
        const Portfolio* current = CurrentShareList() ? CurrentShareList()->source : p;
        ui.enabled = current && (current->type == kUserPortfolio ||
                                 (current->type == kGroupPortfolio && current->members.get() != nullptr));
        return true;
    }
    case kBuy:
    case kSell:
    case kDividend: ui.enabled = entries > 0 && CurrentEntry(list) != nullptr; return true;
    case kGraphByCapital:
    case kCopyTo:
    case kMoveTo: ui.enabled = entries > 0 && ShareListCount(list) > 0; return true;
    case kInvestmentInfo:
        ui.enabled = true;
        ui.checked = investmentInfo();
        return true;
    case kAlarmOptions:
        // This command is offered only for the two alarm preset lists, and only when an options
        // sheet is installed.
        ui.enabled = p && p->type == kPresetList && (p->number == kAlarmsNumber || p->number == kGlobalAlarmsNumber) &&
                     FrameDialogs().optionsSheet;
        return true;
    case kAdjustGroup: ui.enabled = p && p->type == kGroupPortfolio && PortfolioDialogsInstalled(); return true;
    default: return UpdateListCommand(ui);
    }
}

bool CViewPort::RunCommand(uint32_t command)
{
    if (!IsActiveView())
        return false;
    if (RunTopCommand(command))
        return true;
    switch (command) {
    case kDeleteSelected: DeleteSelected(false); return true;
    case kDeleteAll:
    case kDeleteBelow:
    case kDeleteAbove: DeleteRange(command); return true;
    case kRename: Rename(); return true;
    case kAddShare: AddShare(); return true;
    case kGraphByCapital: GraphWholeList(kSourceListWeighted); return true;
    case kInvestmentInfo: ToggleInvestmentInfo(); return true;
    case kAlarmOptions:
        // The view refreshes only when the sheet reports true.
        if (FrameDialogs().optionsSheet && FrameDialogs().optionsSheet(kAlarmOptionsPage))
            ForceRefresh();
        return true;
    case kAdjustGroup: AdjustGroup(); return true;
    case kCopyTo: CopyOrMove(false); return true;
    case kMoveTo: CopyOrMove(true); return true;
    case kBuy: RecordPending(1); return true;
    case kSell: RecordPending(2); return true;
    case kDividend: RecordPending(3); return true;
    default: return RunListCommand(command);
    }
}

// The transactions view opens on this portfolio and records the transaction for the selected share.
void CViewPort::RecordPending(int type)
{
    // The pending share is set first. Then the show-transactions command is sent synchronously,
    // and the type is posted only if the active view afterwards is of kind 4. Any other active
    // view gets no record message.
    const RecordCursor* entry = CurrentEntry(list);
    MessageTarget* frame = MainFrameTarget();
    if (!entry || !entry->record || !frame)
        return;
    PendingTransactionShare() = {EntryRecordId(*entry), uint8_t(entry->count)};
    SendProgramMessage(*frame, WM_COMMAND, kShowTransactions);
    CViewBase* shown = MainFrameState().activeView;
    if (shown && shown->kind == 4)
        PostProgramMessage(*shown, kMsgRecordPending, uintptr_t(type));
}

void CViewPort::RefillEveryWindowOn(Portfolio* p)
{
    // This view's own list is skipped because its caller reloads it. Views on the other lists get
    // a posted refresh, so they reload later, not during this refresh.
    for (ShareList* l : RefillListsShowing(p)) {
        if (l == list)
            continue;
        for (CViewBase* v = l->views; v; v = v->nextInList)
            PostProgramMessage(*v, WM_COMMAND, ID_REFRESH);
    }
}

void CViewPort::ReloadList(Portfolio* p)
{
    const RecordCursor* entry = CurrentEntry(list);
    ReloadList(p, entry ? *entry : RecordCursor{});
}

// With no record, id and sub are 0.
void CViewPort::ReloadList(Portfolio* p, const RecordCursor& current)
{
    const uint32_t id = current.record ? EntryRecordId(current) : 0;
    SetShareListSource(list, p, id, current.record ? current.count : 0, true, false);
}

// The row after the removed block is preferred, then the row before it, then none. For example,
// with 5 rows and rows 2 to 4 removed, row 5 does not exist, so row 1 is kept. The row is copied,
// and must be taken before the entries are removed.
RecordCursor CViewPort::RowAfterRemoval(int first, int last) const
{
    const int rows = ShareListCount(list);
    if (last + 1 < rows)
        return list->entries[last + 1];
    if (first > 0 && first - 1 < rows)
        return list->entries[first - 1];
    return {};
}

// The order matters: the list is reloaded before KeepPosition, so the portfolio stores the index
// of the row that follows, and then the portfolio is saved.
void CViewPort::AfterRemoval(Portfolio* p, const RecordCursor& current)
{
    NotifyPortfolioChanged(p);
    ReloadList(p, current);
    KeepPosition();
    SavePortfolio(p, false);
    RefreshPortfolioFamilies();
    ForceRefresh();
}

// move only changes the wording of the question.
void CViewPort::DeleteSelected(bool move)
{
    Portfolio* p = portfolio();
    RecordCursor* entry = CurrentEntry(list);
    if (!p || !entry || p->type != kUserPortfolio)
        return;
    if (!AskYesNo(EntryRemovalQuestion(*p, *entry, move), false))
        return;
    // The row to land on is found while the removed entry is still in the list.
    const RecordCursor next = RowAfterRemoval(list->current, list->current);
    PrepareUndoStep(kUndoChange, p, nullptr);
    RemovePortfolioEntries(*p, {*entry});
    PushUndoStep(kUndoStepRemoveShare, p);
    AfterRemoval(p, next);
}

// The rows are taken as the list shows them: all, those from the selected one down, or those down
// to it.
void CViewPort::DeleteRange(uint32_t command)
{
    Portfolio* p = portfolio();
    if (!p || p->type != kUserPortfolio || !list)
        return;
    const int rows = ShareListCount(list);
    // The selected row is clamped into 0 to rows-1. For example, with 10 rows and row 3 selected,
    // Below removes rows 3 to 9 and Above removes rows 0 to 3.
    const int selected = std::clamp(list->current, 0, std::max(rows - 1, 0));
    const char* question = nullptr;
    int first = 0, last = rows - 1;
    if (command == kDeleteAll) {
        question = "Are you sure you want to delete all entries?";
    } else if (command == kDeleteBelow) {
        question = "Are you sure you want to delete all entries below - including the selected entry?";
        first = selected;
    } else {
        question = "Are you sure you want to delete all entries above - including the selected entry?";
        last = selected;
    }
    const std::string text =
        std::string(question) + "\n\nAny associated transactions in this portfolio will also be deleted";
    // Range deletion uses ShowMessage's other last argument (1); single removals use 0.
    if (!AskYesNo(text, true))
        return;
    std::vector<RecordCursor> gone;
    for (int row = first; row <= last; ++row)
        gone.push_back(list->entries[row]);
    const RecordCursor next = RowAfterRemoval(first, last);
    PrepareUndoStep(kUndoChange, p, nullptr);
    RemovePortfolioEntries(*p, gone);
    PushUndoStep(kUndoStepRemoveShares, p);
    AfterRemoval(p, next);
}

void CViewPort::Rename()
{
    Portfolio* p = portfolio();
    if (!p)
        return;
    // The undo state is taken before the name dialog opens. The list is reloaded and the title
    // updated only after a name is accepted.
    PrepareUndoStep(kUndoChange, p, nullptr);
    if (!AskPortfolioName(*p, p->type == kGroupPortfolio ? kRenameGroup : kRenamePortfolio))
        return;
    ReloadList(p);
    PushUndoStep(kUndoStepRename, p);
    RefreshShareLists(ShareListChain());
    UpdateTitle();
}

void CViewPort::AddShare()
{
    CFindShareDlg dialog(this);
    if (dialog.run() != QDialog::Accepted || !dialog.chosen().record)
        return;
    // Any nonzero result from AddToListPortfolio stops here. After an add, the source is set again
    // with no share to keep, and the list and the portfolio both return to the top.
    if (AddToListPortfolio(list, dialog.chosen(), true) != 0)
        return;
    if (Portfolio* p = portfolio()) {
        SetShareListSource(list, p, 0, 0, true, false);
        NotifyPortfolioChanged(p);
    }
    list->current = list->firstVisible = 0;
    if (Portfolio* p = portfolio())
        p->current = p->firstVisible = 0;
    ForceRefresh();
}

void CViewPort::ToggleInvestmentInfo()
{
    // The toggle sets the default for lists that have made no choice, and sets this list's own
    // bits while keeping its other bits. For example, 0x00 turned on gives 0x03, and then turned
    // off gives 0x02.
    const bool on = !investmentInfo();
    InvestmentInfoDefault() = on;
    if (list)
        list->viewState1 = uint8_t((list->viewState1 & ~(kInfoSet | kInfoOn)) | kInfoSet | (on ? kInfoOn : 0));
    RefreshShareLists(ShareListChain());
    update();
}

void CViewPort::AdjustGroup()
{
    Portfolio* p = portfolio();
    if (!p || p->type != kGroupPortfolio)
        return;
    CAdjustPortfolios dialog(*p, this);
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return;
    // Marking the group changed makes the next OnRefresh rebuild its members before saving shows.
    p->changed = 1;
    SavePortfolio(p, false);
    ForceRefresh();
}

void CViewPort::CopyOrMove(bool move)
{
    Portfolio* p = portfolio();
    RecordCursor* entry = CurrentEntry(list);
    // The chooser is given 8 for a move and 7 for a copy. The source must be a user portfolio
    // other than the target.
    Portfolio* target = RunPortfolioChooser(move ? 8 : 7, false, this);
    if (!target || !p || !entry || target == p || p->type != kUserPortfolio)
        return;
    const RecordCursor chosen = *entry;
    // A move asks first and takes the undo state before the copy. The source entry is removed only
    // after the copy succeeds, so a failed copy leaves the source unchanged.
    if (move) {
        if (!AskYesNo(EntryRemovalQuestion(*p, chosen, true), false))
            return;
        PrepareUndoStep(kUndoChange, p, nullptr);
    }
    if (!CopyShareToPortfolio(*p, chosen, *target))
        return;
    NotifyPortfolioChanged(target);
    SavePortfolio(target, false);
    if (move) {
        const RecordCursor next = RowAfterRemoval(list->current, list->current);
        RemovePortfolioEntries(*p, {chosen});
        PushUndoStep(kUndoStepMoveShare, p);
        AfterRemoval(p, next);
    }
    RefreshListsOfPortfolio(target);
}

void InstallPortfolioViewClass()
{
    // Registers the factory for kind 2 and the current-view source. With no current view, exists
    // stays false and no portfolio is given.
    RegisterViewClass(2, [](int32_t) -> CViewBaseWnd* { return new CViewPort; });
    SetCurrentPortfolioViewSource([] {
        CurrentPortfolioView view;
        if (CViewPort* current = CViewPort::Current()) {
            view.exists = true;
            view.portfolio = current->portfolio();
        }
        return view;
    });
}

} // namespace qv
