// The frame's portfolio and cash-account commands.
#include "shell/ui/PortfolioCommandHost.h"

#include "core/CashAccountFile.h"
#include "core/CashAccounts.h"
#include "core/ShareList.h"
#include "core/StringPrintf.h"
#include "platform/MessageBox.h"
#include "platform/MessageDispatch.h"
#include "portfolio/PortfolioFile.h"
#include "portfolio/PortfolioRoutines.h"
#include "portfolio/UndoRing.h"
#include "resources/MessageIds.h"
#include "shell/FrameDialogSeams.h"
#include "shell/FrameMessages.h"
#include "shell/LayoutStateHooks.h"
#include "shell/PortfolioAdd.h"
#include "shell/PortfolioCommands.h"
#include "shell/ViewGroups.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/ViewRequests.h"
#include "views/FrameState.h"
#include "views/CommandUpdate.h"
#include "views/ViewBase.h"
#include "views/ViewKinds.h"

namespace qv {
namespace {

// RunCommand asks UpdateCommand first and returns false for any id UpdateCommand does not claim,
// so an id needs a case in UpdateCommand's switch before RunCommand's case for it can ever run.
constexpr uint32_t kCommandSelectPortfolio = 20805, kCommandSelectPortfolioBar = 26988;
constexpr uint32_t kCommandViewListPortfolio = 26985, kCommandViewCurrentPortfolioList = 26984;
constexpr uint32_t kCommandCurrentPortfolio = 20313, kCommandCurrentPortfolioBar = 26987;
constexpr uint32_t kCommandShowPortfolio = 20312;
constexpr uint32_t kCommandCreatePortfolio = 25011, kCommandNewGroupPortfolio = 26450;
constexpr uint32_t kCommandCopyPortfolio = 26095, kCommandCombinePortfolios = 26100;
constexpr uint32_t kCommandStandardFromPortfolio = 26597;
constexpr uint32_t kCommandDeletePortfolio = 20807;
constexpr uint32_t kCommandSelectCash = 26561, kCommandSelectCashBar = 26989;
constexpr uint32_t kCommandCurrentCash = 26562, kCommandCurrentCashBar = 26990;
constexpr uint32_t kCommandDeleteCash = 26578;
// Kinds of undo step recorded after a change: a new or copied portfolio, a new cash account, and
// the deletion of a portfolio or of a cash account.
constexpr uint32_t kUndoNewPortfolio = 1, kUndoCopyPortfolio = 2, kUndoNewCash = 3, kUndoDeletePortfolio = 21,
                   kUndoDeleteCash = 23;

// Filled in with StringPrintf, the %s taking the chosen record's name; the answer goes through
// AskYesNo.
constexpr const char* kDeletePortfolioQuestion = "Are you sure you want to delete the portfolio %s?";
constexpr const char* kDeleteCashQuestion = "Are you sure you want to delete Cash Account %s?\n\nAll cash transactions will be lost.";

// True only for a Yes answer; any other result of the message box counts as No, so the caller
// leaves the record alone.
bool AskYesNo(const std::string& text)
{
    return ShowMessage(text, {}, MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes;
}

// Read afresh at each call rather than held, because commands such as SelectPortfolio and
// ShowPortfolio change the active view partway through a command.
CViewBase* ActiveView()
{
    return MainFrameState().activeView;
}

// Null when there is no current share list or when that list has no source portfolio.
Portfolio* CurrentPortfolio()
{
    ShareList* list = CurrentShareList();
    return list ? list->source : nullptr;
}

// A copy takes the source's entries, flags and kind; its name stays the one the user just typed.
void CopyKeepingName(Portfolio* made, const Portfolio* source)
{
    // The name is saved before the copy and put back after it, because the copy would otherwise
    // overwrite the name the new portfolio was given.
    PortfolioName name = made->name;
    qv::CopyPortfolio(made, source, 3);
    made->name = name;
}

bool NewCashDialogInstalled()
{
    // There is no direct query, so the installed dialog is swapped out for an empty one and then
    // put straight back; without the second call the dialog would be lost and the create-cash
    // command would stay greyed.
    NewCashAccountDialog dialog = SetNewCashAccountDialog({});
    bool installed = bool(dialog);
    SetNewCashAccountDialog(std::move(dialog));
    return installed;
}

// A linear walk of the account list, used after an undo or redo to tell whether the current
// account still exists.
bool InList(const CashAccount* account)
{
    for (CashAccount* a = CashAccounts().head; a; a = a->next)
        if (a == account)
            return true;
    return false;
}

// The cash view shown for a chosen account shows that account: a view keeps the account it has
// until it is told another (a window layout's own, or the user's choice for it).
void ShowCashAccount(CViewBase* shown, const CashAccount* account)
{
    // Nothing happens for a view that is not a cash view, for a null account, or when no
    // applyCashAccount hook is set; the hook is given the account's number, not the pointer.
    if (!shown || shown->kind != kViewCash || !account || !GetLayoutStateHooks().applyCashAccount)
        return;
    GetLayoutStateHooks().applyCashAccount(*shown, account->number);
}

} // namespace

// The host answers commands from construction until destruction, when it unregisters itself.
CPortfolioCommandHost::CPortfolioCommandHost(CMainFrame& frame, CViewRequests& requests)
    : frame_(frame), requests_(requests)
{
    AddCommandTarget(this);
}

CPortfolioCommandHost::~CPortfolioCommandHost()
{
    RemoveCommandTarget(this);
}

// Used after a portfolio or account is removed, added or reverted: every view group is updated,
// views over the share-list chain are invalidated, and the menu bar is rebuilt.
void CPortfolioCommandHost::RefreshAllViews()
{
    UpdateAllViewGroups(-1, false, nullptr, true, false);
    InvalidateMatchingViews(ShareListChain(), false, -1, -1, 0xFFFFFFFF, nullptr);
    frame_.RebuildMenuBar();
}

// Returns true when the command is this host's, having filled in its enabled state and, for some
// commands, its check mark or text; false leaves the command to other targets.
bool CPortfolioCommandHost::UpdateCommand(CommandUi& ui)
{
    uint32_t c = ui.command;
    CViewBase* view = ActiveView();
    int32_t kind = view ? view->kind : -1;
    // A view with a nonzero graph view option (training) disables the quick-portfolio commands and
    // the list-portfolio commands.
    bool training = view && GetGraphViewOption(view) != 0;
    // kind is -1 when there is no view, so view->list is reached only when a view exists.
    bool listKinds = (kind == 0 || kind == 9 || kind == 1 || kind == 3 || kind == 2) && view->list && !training;
    const FrameDialogSeams& seams = FrameDialogs();
    // A quick-portfolio id is enabled when it maps to a portfolio, and checked only when that
    // portfolio is the current one and the active view is a portfolio view.
    if (c >= kCommandFirstQuickPortfolio && c <= kCommandLastQuickPortfolio) {
        Portfolio* p = QuickPortfolio(c);
        ui.enabled = p && !training;
        ui.checked = p && p == CurrentPortfolio() && kind == kViewPortfolio;
        return true;
    }
    switch (c) {
    case kCommandUndoPortfolio: {
        // Undo passes BusyFlag into the ring's state; redo tests BusyFlag itself. Both also need
        // an active view, because their run steps return at once without one.
        UndoMenuState state = UndoCommandState(GetUndoRing(), BusyFlag != 0);
        ui.enabled = state.enabled && view;
        ui.text = state.text;
        return true;
    }
    case kCommandRedoPortfolio: {
        UndoMenuState state = RedoCommandState(GetUndoRing());
        ui.enabled = state.enabled && view && !BusyFlag;
        ui.text = state.text;
        return true;
    }
    case kCommandSelectPortfolio: ui.enabled = bool(seams.portfolioChooser); return true;
    // The bar variants of select and current also need CanShowCurrentShare; the menu variants do
    // not.
    case kCommandSelectPortfolioBar: ui.enabled = seams.portfolioChooser && requests_.CanShowCurrentShare(); return true;
    case kCommandViewListPortfolio: ui.enabled = seams.portfolioChooser && listKinds; return true;
    case kCommandViewCurrentPortfolioList:
        ui.enabled = listKinds;
        ui.checked = view && view->list && view->list->source;
        return true;
    case kCommandCurrentPortfolio: case kCommandCurrentPortfolioBar:
        ui.enabled = c == kCommandCurrentPortfolio || requests_.CanShowCurrentShare();
        ui.checked = kind == kViewPortfolio;
        return true;
    case kCommandShowPortfolio: ui.enabled = true; return true;
    case kCommandCreatePortfolio: ui.enabled = bool(seams.newPortfolio); return true;
    case kCommandNewGroupPortfolio: ui.enabled = bool(seams.newGroupPortfolio); return true;
    case kCommandCopyPortfolio:
        ui.enabled = seams.portfolioChooser && seams.newPortfolio && UserPortfolioExists();
        return true;
    case kCommandStandardFromPortfolio: ui.enabled = seams.newPortfolio && view && view->list && view->list->source; return true;
    case kCommandCombinePortfolios:
        ui.enabled = seams.portfolioChooser && kind == kViewPortfolio && PortfolioChain();
        return true;
    case kCommandDeletePortfolio: ui.enabled = seams.portfolioChooser && UserPortfolioExists(); return true;
    case kCommandRevertPortfolio: ui.enabled = seams.portfolioChooser && UserPortfolioExists(); return true;
    case kCommandNextPortfolio:
    case kCommandPreviousPortfolio: {
        // Outside a portfolio view p is null, and the ring of portfolios alone decides whether
        // Next or Previous is enabled.
        Portfolio* p = kind == kViewPortfolio && view->list ? view->list->source : nullptr;
        ui.enabled = (c == kCommandNextPortfolio ? NextPortfolio(p) : PreviousPortfolio(p)) != nullptr;
        return true;
    }
    case kCommandSelectCash: ui.enabled = bool(seams.cashAccountChooser); return true;
    case kCommandSelectCashBar:
        ui.enabled = seams.cashAccountChooser && requests_.CanShowCurrentShare();
        return true;
    case kCommandCurrentCash: case kCommandCurrentCashBar:
        // The current-cash commands need a current account, since RunCommand shows that account
        // and does nothing without it.
        ui.enabled = CashAccounts().current && (c == kCommandCurrentCash || requests_.CanShowCurrentShare());
        ui.checked = kind == kViewCash;
        return true;
    // Enabled exactly when a new-cash-account dialog is installed, since NewCashAccount needs it
    // to return an account.
    case kCommandCreateCashAccount: ui.enabled = NewCashDialogInstalled(); return true;
    case kCommandDeleteCash: ui.enabled = seams.cashAccountChooser && CashAccounts().head; return true;
    default: return false;
    }
}

// Returns false only for ids this host does not own; true otherwise, even when the command does
// nothing.
bool CPortfolioCommandHost::RunCommand(uint32_t command)
{
    CommandUi ui{command, false, std::nullopt, std::nullopt};
    if (!UpdateCommand(ui))
        return false;
    // A command greyed by its rule, or whose chooser is not installed, is taken and does nothing.
    if (!ui.enabled)
        return true;
    CViewBase* view = ActiveView();
    int32_t kind = view ? view->kind : -1;
    if (command >= kCommandFirstQuickPortfolio && command <= kCommandLastQuickPortfolio) {
        // While a modal dialog is open a quick portfolio is ignored.
        if (!ModalCount)
            ShowPortfolioStep(QuickPortfolio(command));
        return true;
    }
    FrameDialogSeams& seams = FrameDialogs();
    switch (command) {
    case kCommandUndoPortfolio: UndoPortfolioStep(); return true;
    case kCommandRedoPortfolio: RedoPortfolioStep(); return true;
    // The chooser's choice is shown in a portfolio view, while the list variant passes the active
    // view's kind so that ShowPortfolio reopens that kind over the chosen portfolio.
    case kCommandSelectPortfolio: case kCommandSelectPortfolioBar: SelectPortfolio(kViewPortfolio); return true;
    case kCommandViewListPortfolio: SelectPortfolio(kind); return true;
    // A null portfolio makes ShowPortfolio fall back to the current portfolio, then the chooser,
    // then the first in the chain.
    case kCommandViewCurrentPortfolioList: ShowPortfolio(view, nullptr, kind, 0); return true;
    case kCommandCurrentPortfolio:
    case kCommandCurrentPortfolioBar:
        // In a portfolio view the chooser runs first; the active view is then read again because
        // the choice may have changed it. With no view at all, only the menu variant opens a fresh
        // portfolio view.
        if (kind == kViewPortfolio)
            SelectPortfolio(kViewPortfolio);
        if (!ActiveView() && command == kCommandCurrentPortfolio)
            requests_.ShowViewKind(kViewPortfolio, -1, 0, nullptr);
        else
            ShowPortfolio(ActiveView(), nullptr, kViewPortfolio, 0);
        return true;
    case kCommandShowPortfolio: ShowPortfolio(view, nullptr, kViewPortfolio, 0); return true;
    case kCommandCreatePortfolio: {
        // The undo step is prepared before the dialog and pushed only when the dialog returns a
        // portfolio, so a cancelled dialog records nothing.
        PrepareUndoStep(0, nullptr, nullptr);
        Portfolio* p = seams.newPortfolio();
        if (!p)
            return true;
        selected_ = p;
        PushUndoStep(kUndoNewPortfolio, p);
        // From another view kind ShowPortfolio opens a portfolio view; in a portfolio view
        // ShowPortfolioStep swaps the source and keeps the scroll positions.
        if (kind != kViewPortfolio)
            ShowPortfolio(view, p, kViewPortfolio, 0);
        else
            ShowPortfolioStep(p);
        return true;
    }
    case kCommandNewGroupPortfolio: {
        Portfolio* p = seams.newGroupPortfolio();
        if (p)
            ShowPortfolio(view, p, kViewPortfolio, 0);
        return true;
    }
    case kCommandCopyPortfolio: {
        // The source is chosen first; the new portfolio's dialog then names the copy, which takes
        // the source's contents and is saved at once.
        if (BusyFlag || ModalCount)
            return true;
        bool deleteFlag = false;
        Portfolio* source = seams.portfolioChooser(3, deleteFlag);
        if (!source)
            return true;
        PrepareUndoStep(0, nullptr, nullptr);
        Portfolio* copy = seams.newPortfolio();
        if (!copy)
            return true;
        selected_ = copy;
        CopyKeepingName(copy, source);
        PushUndoStep(kUndoCopyPortfolio, copy);
        SavePortfolio(copy, true);
        return true;
    }
    // UpdateCommand has already required view, view->list and its source for this command to be
    // enabled, so none of them is null here.
    case kCommandStandardFromPortfolio: MakeStandardPortfolio(view->list->source); return true;
    case kCommandCombinePortfolios: {
        bool deleteFlag = false;
        seams.portfolioChooser(4, deleteFlag);
        if (Portfolio* p = seams.portfolioChooser(4, deleteFlag))
            selected_ = p;
        return true;
    }
    case kCommandDeletePortfolio: {
        // The chooser is given deleteFlag as true. A No to the question still leaves selected_ set
        // to the chosen portfolio.
        bool deleteFlag = true;
        Portfolio* p = seams.portfolioChooser(1, deleteFlag);
        if (!p)
            return true;
        selected_ = p;
        if (!AskYesNo(StringPrintf(kDeletePortfolioQuestion, p->name.c_str())))
            return true;
        DeleteChosenPortfolio(p);
        RefreshAllViews();
        return true;
    }
    case kCommandRevertPortfolio: RevertPortfolio(); return true;
    case kCommandNextPortfolio:
    case kCommandPreviousPortfolio: {
        if (ModalCount || kind != kViewPortfolio || !view->list)
            return true;
        Portfolio* p = view->list->source;
        ShowPortfolioStep(command == kCommandNextPortfolio ? NextPortfolio(p) : PreviousPortfolio(p));
        return true;
    }
    // The chosen account becomes current before its view is shown, and listeners are told after it
    // is shown.
    case kCommandSelectCash: case kCommandSelectCashBar: {
        CashAccount* account = seams.cashAccountChooser(0);
        if (!account)
            return true;
        CashAccounts().current = account;
        ShowCashAccount(requests_.ShowViewKind(kViewCash, -1, 0, view), account);
        NotifyCashChanged();
        return true;
    }
    case kCommandCurrentCash: case kCommandCurrentCashBar:
        if (CashAccounts().current)
            ShowCashAccount(requests_.ShowViewKind(kViewCash, -1, 0, nullptr), CashAccounts().current);
        return true;
    case kCommandCreateCashAccount: {
        CashAccount* account = NewCashAccount({});
        if (!account)
            return true;
        PrepareAndPushUndoStep(kUndoNewCash, 0, nullptr, account);
        CashAccounts().current = account;
        ShowCashAccount(requests_.ShowViewKind(kViewCash, -1, 0, view), account);
        NotifyCashChanged();
        return true;
    }
    case kCommandDeleteCash: {
        CashAccount* account = seams.cashAccountChooser(1);
        if (!account || !AskYesNo(StringPrintf(kDeleteCashQuestion, account->name.c_str())))
            return true;
        // The undo step is pushed while the account is still in the list. If the deleted account
        // was current, the head of what remains becomes current: with accounts A and B and B
        // current, deleting B makes A current; with none left, current stays null.
        PrepareAndPushUndoStep(kUndoDeleteCash, 2, nullptr, account);
        if (CashAccounts().current == account)
            CashAccounts().current = nullptr;
        RemoveCashAccount(account);
        if (!CashAccounts().current)
            CashAccounts().current = CashAccounts().head;
        RefreshAllViews();
        return true;
    }
    default: return true;
    }
}

// Unlike ShowPortfolio, this gives no entry to keep (0, 0) when it switches the list's source, and
// it does nothing for a null target.
void CPortfolioCommandHost::ShowPortfolioStep(Portfolio* target)
{
    if (!target)
        return;
    ViewRequest request;
    request.kind = kViewPortfolio;
    request.view = ActiveView();
    request.source = target;
    request.flags = kRequestKeepPositions;
    CViewBase* shown = requests_.OpenViewForRequest(request);
    if (shown && shown->list && shown->list->source != target)
        SetShareListSource(shown->list, target, 0, 0, true, true);
    requests_.ActivateRequestedView(shown, request);
    if (shown && shown->list)
        PostListViewsRefresh(shown->list, false);
}

// The new portfolio keeps the name the user gave it; it takes the source's entries and becomes a
// standard portfolio, with no member list, whatever the source's kind.
void CPortfolioCommandHost::MakeStandardPortfolio(const Portfolio* source)
{
    // Refused while busy or modal. The copy's type is set to kUserPortfolio and its members are
    // freed after copying, so a copy of a group comes out as a plain portfolio.
    if (BusyFlag || ModalCount)
        return;
    PrepareUndoStep(0, nullptr, nullptr);
    Portfolio* made = FrameDialogs().newPortfolio();
    if (!made)
        return;
    CopyKeepingName(made, source);
    made->type = kUserPortfolio;
    FreePortfolioMembers(made->members);
    selected_ = made;
    PushUndoStep(kUndoCopyPortfolio, made);
    SavePortfolio(made, true);
    RefreshAllViews();
}

// Whether p is on screen is decided before DeletePortfolio, since p must not be read afterwards.
// If it was not shown, only the current portfolio is mended; otherwise the user picks a
// replacement, or the window falls back to the list.
void CPortfolioCommandHost::DeleteChosenPortfolio(Portfolio* p)
{
    CViewBase* view = ActiveView();
    bool shown = view && view->kind == kViewPortfolio && view->list && view->list->source == p;
    PrepareAndPushUndoStep(kUndoDeletePortfolio, 2, p, nullptr);
    DeletePortfolio(p);
    selected_ = nullptr;
    if (!shown) {
        FixCurrentPortfolio(0);
        return;
    }
    bool deleteFlag = false;
    Portfolio* other = FrameDialogs().portfolioChooser(0, deleteFlag);
    if (other)
        ShowPortfolio(view, other, kViewPortfolio, 0);
    else
        requests_.ShowListSameWindow(0);
}

// The portfolio is chosen in this order: the one given, the current one, the chooser's pick (when
// a chooser is installed), then the first in the chain; with none of them the call does nothing.
// Flags of 0 mean kRequestKeepPositions.
void CPortfolioCommandHost::ShowPortfolio(CViewBase* view, Portfolio* portfolio, int32_t kind, uint32_t flags)
{
    if (ModalCount)
        return;
    if (!portfolio)
        portfolio = CurrentPortfolio();
    if (!portfolio && FrameDialogs().portfolioChooser) {
        bool deleteFlag = false;
        portfolio = FrameDialogs().portfolioChooser(0, deleteFlag);
    }
    if (!portfolio)
        portfolio = PortfolioChain();
    if (!portfolio)
        return;
    ViewRequest request;
    request.kind = kViewPortfolio;
    request.view = view ? view : ActiveView();
    request.flags = flags ? flags : kRequestKeepPositions;
    request.source = portfolio;
    CViewBase* shown = requests_.OpenViewForRequest(request);
    if (shown && shown->list && shown->list->source != portfolio) {
        // The user keeps looking at the same share where the portfolio holds it.
        const RecordCursor* entry = CurrentEntry(shown->list);
        const bool share = entry && entry->record;
        SetShareListSource(shown->list, portfolio, share ? EntryRecordId(*entry) : 0, share ? entry->count : 0, true,
                           true);
    }
    requests_.ActivateRequestedView(shown, request);
    if (shown && shown->list)
        PostListViewsRefresh(shown->list, false);
    // The lists above are refreshed only for another portfolio; a portfolio view made afresh over the
    // same one still sorts its rows by its table's sort column in its own refresh.
    if (shown && shown->list && shown->kind == kViewPortfolio)
        PostProgramMessage(*shown, WM_COMMAND, ID_REFRESH);
    // Any other nonnegative view kind is reopened over the shown portfolio view, so a chart, for
    // example, follows the new portfolio; -1 (no view) does nothing more.
    if (shown && kind != kViewList && kind != kViewPortfolio && kind != kViewDataMining && kind >= 0)
        requests_.ShowViewKind(kind, -1, 0, shown);
}

// The chooser is given deleteFlag as true, so the user can ask for deletion instead; a cancelled
// chooser makes selected_ the current portfolio again.
void CPortfolioCommandHost::SelectPortfolio(int32_t kind)
{
    if (!FrameDialogs().portfolioChooser)
        NoteNothingToRun(kCommandSelectPortfolio);
    if (BusyFlag || ModalCount || !FrameDialogs().portfolioChooser)
        return;
    bool deleteFlag = true;
    Portfolio* chosen = FrameDialogs().portfolioChooser(0, deleteFlag);
    if (!chosen) {
        selected_ = CurrentPortfolio();
    } else if (deleteFlag) {
        // The deletion path returns before the view-group update at the end; afterwards a current
        // portfolio that is not a user portfolio is marked changed.
        if (AskYesNo(StringPrintf(kDeletePortfolioQuestion, chosen->name.c_str()))) {
            selected_ = chosen;
            DeleteChosenPortfolio(chosen);
            if (Portfolio* current = CurrentPortfolio(); current && current->type != kUserPortfolio)
                current->changed = 1;
        }
        return;
    } else {
        ShowPortfolio(ActiveView(), chosen, kind, 0);
    }
    CViewBase* view = ActiveView();
    // A portfolio view left with no source is replaced by the list in the same window.
    if (view && view->kind == kViewPortfolio && view->list && !view->list->source)
        requests_.ShowListSameWindow(0);
    UpdateAllViewGroups(-1, false, CurrentPortfolio(), false, false);
}

// The current portfolio is re-chosen when there is no share list, when its source is the
// just-removed selected_, or when its source has left the chain; otherwise selected_ is looked up
// by number, and the callers in this file pass 0.
void CPortfolioCommandHost::FixCurrentPortfolio(uint16_t number)
{
    ShareList* current = CurrentShareList();
    if (!current || current->source == selected_ || (current->source && !PortfolioInChain(current->source))) {
        if (current)
            current->source = nullptr;
        CViewBase* view = ActiveView();
        int32_t kind = view ? view->kind : -1;
        selected_ = nullptr;
        // In other views the share list falls back to its default portfolio; portfolio and
        // transaction views ask the user instead, and show the list when still nothing is chosen.
        if (kind != kViewPortfolio && kind != kViewTransactions) {
            if (current)
                ShowDefaultPortfolio(current);
        } else {
            SelectPortfolio(kViewPortfolio);
            if (!current || !current->source)
                requests_.ShowListSameWindow(0);
        }
        return;
    }
    selected_ = FindPortfolioByNumber(number);
}

void CPortfolioCommandHost::UndoPortfolioStep()
{
    if (BusyFlag || ModalCount || !ActiveView())
        return;
    UndoRing& ring = GetUndoRing();
    // A cash-account step is undone once; after it, the current account is kept only if it is
    // still in the list, otherwise the head becomes current.
    if (ring.slot(ring.donePosition()).target == kUndoCashAccount) {
        bool done = ring.undo();
        CashAccountList& accounts = CashAccounts();
        if (!done || !accounts.current)
            accounts.current = InList(accounts.current) ? accounts.current : accounts.head;
    } else {
        bool done = true;
        // Portfolio steps are undone UndoRepeats times; done holds only the last result.
        for (int i = UndoRepeats(ring); i > 0; --i)
            done = ring.undo();
        if (!done)
            FixCurrentPortfolio(0);
    }
    AfterUndoOrRedo(false);
}

void CPortfolioCommandHost::RedoPortfolioStep()
{
    if (BusyFlag || ModalCount || !ActiveView())
        return;
    UndoRing& ring = GetUndoRing();
    // The step to redo is the slot after donePosition, wrapping at kSlots: with donePosition at
    // kSlots - 1 the next slot is 0.
    const UndoSlot& next = ring.slot((ring.donePosition() + 1) % UndoRing::kSlots);
    if (next.target == kUndoCashAccount) {
        bool done = ring.redo();
        CashAccountList& accounts = CashAccounts();
        if (!done || !accounts.current)
            accounts.current = InList(accounts.current) ? accounts.current : accounts.head;
    } else {
        // The two kept kinds are redone twice, the second time only if the first succeeded.
        bool twice = next.kind() == kUndoKindKeptA || next.kind() == kUndoKindKeptB;
        bool done = ring.redo();
        if (twice && done)
            done = ring.redo();
        if (!done)
            FixCurrentPortfolio(0);
    }
    AfterUndoOrRedo(true);
}

void CPortfolioCommandHost::AfterUndoOrRedo(bool redo)
{
    CViewBase* view = ActiveView();
    // After a redo the active portfolio, transaction or cash view is refreshed synchronously with
    // SendProgramMessage, so it is current before the repaint.
    if (redo && view && (view->kind == kViewPortfolio || view->kind == kViewTransactions || view->kind == kViewCash)) {
        SendProgramMessage(*view, WM_COMMAND, ID_REFRESH);
        view->InvalidateWindow();
    }
    Portfolio* current = CurrentPortfolio();
    // After an undo the current portfolio is always marked changed and announced; after a redo,
    // only when it is a group. Otherwise the active view's lists are refreshed after an undo.
    if (current && (!redo || current->type == kGroupPortfolio)) {
        current->changed = 1;
        NotifyPortfolioChanged(current);
        MarkPortfoliosChanged(current);
    } else if (!redo && view && view->list) {
        PostListViewsRefresh(view->list, true);
    }
    InvalidateMatchingViews(ShareListChain(), false, -1, -1, 0xFFFFFFFF, nullptr);
    frame_.RefreshToolbars();
    frame_.RebuildMenuBar();
    frame_.update();
}

void CPortfolioCommandHost::RevertPortfolio()
{
    if (BusyFlag || ModalCount || !FrameDialogs().portfolioChooser)
        return;
    bool deleteFlag = false;
    // Only a Yes to the question reverts. selected_ moves to the returned portfolio so that it
    // does not go on naming p; a null return leaves the views untouched.
    Portfolio* p = FrameDialogs().portfolioChooser(5, deleteFlag);
    if (!p || !AskYesNo(StringPrintf(kRevertQuestion, p->name.c_str())))
        return;
    bool wasSelected = p == selected_;
    Portfolio* fresh = RevertPortfolioToSaved(p);
    if (!fresh)
        return;
    if (wasSelected)
        selected_ = fresh;
    RefreshAllViews();
}


} // namespace qv
