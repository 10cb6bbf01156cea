// The cash account view.
#include "portfolio/ui/ViewCash.h"

#include "core/CashAccountFile.h"
#include "core/CashAccounts.h"
#include "core/FormatNumber.h"
#include "core/Portfolio.h"
#include "core/ShareList.h"
#include "core/StringPrintf.h"
#include "core/SystemDate.h"
#include "lists/ListSettings.h"
#include "platform/MessageBox.h"
#include "platform/MessageDispatch.h"
#include "platform/qt/QtText.h"
#include "portfolio/CashEntry.h"
#include "portfolio/PortfolioRoutines.h"
#include "portfolio/TransactionRows.h"
#include "portfolio/UndoRing.h"
#include "portfolio/ui/CashDialogs.h"
#include "portfolio/ui/PortfolioNameDlgs.h"
#include "resources/MessageIds.h"
#include "shell/LayoutStateHooks.h"
#include "shell/LayoutSwitch.h"
#include "shell/PortfolioAdd.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/StatusBarEx.h"
#include "views/FrameState.h"
#include "views/ui/ViewClassRegistry.h"

#include <QMouseEvent>

#include <algorithm>
#include <cstring>

namespace qv {
namespace {

// Command ids that UpdateCommand and RunCommand answer for this view; any others fall through to
// the list handlers.
enum : uint32_t {
    kAddCredit = 26572,
    kAddDebit = 26573,
    kDeleteEntry = 26575,
    kEditEntry = 26576,
    kRename = 26579,
    kAttach = 26601,
    kAddInterest = 26602,
    kAddCharge = 26603,
};
constexpr uint32_t kUndoStepAccount = kUndoKindNamedAccount;
// The view kind that receives a refresh when ChangeAttachment has cleared entries from the
// portfolios.
constexpr int kTransactionsKind = 4;

// Compares pointers only. It tells whether a pointer kept earlier still names an account in the
// live chain. A null pointer never matches, so it gives false.
bool InAccountList(const CashAccount* account)
{
    for (const CashAccount* a = CashAccounts().head; a; a = a->next)
        if (a == account)
            return true;
    return false;
}

// Stops at the first NUL or at size, whichever comes first, so a field filled to the end with no
// terminator still gives size characters.
std::string TextOf(const uint8_t* bytes, size_t size) { return std::string(reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), size)); }

} // namespace

// Shared by every cash view. Each PickAccount sets it, so a new view with no account of its own
// opens on the one shown last.
CashAccount*& LastShownCashAccount()
{
    static CashAccount* account = nullptr;
    return account;
}

// Kind 7 is passed to both bases. The view joins the command targets here and leaves them in the
// destructor.
CViewCash::CViewCash(QWidget* parent) : CViewBase(7), CViewListTop(7, parent) { AddCommandTarget(this); }

CViewCash::~CViewCash() { RemoveCommandTarget(this); }

uint32_t CViewCash::LayoutAccount() const { return account_ ? account_->number : 0; }

// Starts at the head and keeps the last account whose number matches. A number with no match
// leaves the head, which is null when there are no accounts.
void CViewCash::ApplyLayoutAccount(uint32_t number)
{
    account_ = CashAccounts().head;
    for (CashAccount* a = CashAccounts().head; a; a = a->next)
        if (a->number == number)
            account_ = a;
}

void CViewCash::PickAccount()
{
    // A view keeps the account it shows (its layout's, or the one chosen for it); a view without one,
    // or whose account is gone, takes the frame's current account.
    if (!InAccountList(account_)) {
        CashAccount* chosen = CashAccounts().current;
        if (InAccountList(chosen))
            account_ = chosen;
        else
            account_ = InAccountList(LastShownCashAccount()) ? LastShownCashAccount() : CashAccounts().head;
    }
    LastShownCashAccount() = account_;
}

// reload is cleared first so paintEvent does not call back in. DataMiningRunBusy is saved, set to
// 1 for the rebuild and restored to its saved value, not to 0, so an outer run that set it keeps
// it. With no account, the statement is empty.
void CViewCash::OnRefresh()
{
    if (PutOffRefresh())
        return;
    reload = 0;
    const uint8_t busy = DataMiningRunBusy;
    DataMiningRunBusy = 1;
    if (!list)
        AttachListSource(kFamilyCash, nullptr, -1);
    PickAccount();
    statement_ = account_ ? BuildCashStatement(*account_, PortfolioChain()) : CashStatement{};
    if (list) {
        SetListRows(list, statement_.rows);
        qv::SelectColumnSetting(list, kind, -1, false, false);
    }
    DataMiningRunBusy = busy;
    CViewListTop::OnRefresh();
    update();
}

void CViewCash::paintEvent(QPaintEvent* event)
{
    // Refreshes when a reload has been asked for or the list has never been filled.
    if (list && (reload || !list->filledMark))
        OnRefresh();
    CViewListTop::paintEvent(event);
}

// The panes name the account shown and the kind of view; nothing of a share applies here.
void CViewCash::ShowStatusTexts()
{
    auto* frame = dynamic_cast<CMainFrame*>(MainFrameTarget());
    // Writes nothing unless there is a main frame with an extended status bar and this view is
    // active.
    if (!frame || !frame->statusBarEx() || !active)
        return;
    CStatusBarEx& bar = *frame->statusBarEx();
    bar.SetPaneText(1, account_ ? FromCp1252(account_->name) : QString());
    bar.SetPaneText(2, QString());
    bar.SetPaneText(3, QStringLiteral("Cash account"));
}

std::vector<HeaderItem> CViewCash::HeaderItems()
{
    if (!account_)
        return {{"", "No Cash account"}};
    std::vector<HeaderItem> items{{"Cash account:", account_->name},
                                  {" Balance", FormatMoney(statement_.balance, true, false)}};
    // A kind of zero or more is the number of the portfolio the account is attached to; the line
    // is skipped when no such portfolio is found.
    if (account_->kind >= 0)
        if (const Portfolio* p = FindPortfolioByNumber(uint16_t(account_->kind)))
            items.push_back({" Exclusive to", StringPrintf("%s portfolio", p->name.c_str())});
    return items;
}

intptr_t CViewCash::onProgramMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // The command is the low 16 bits of wParam. ID_REFRESH always goes to the base, so a refresh
    // is never taken as a list command. A return of 1 means the command was handled.
    if (message == WM_COMMAND && (wParam & 0xFFFF) != ID_REFRESH && RunCommand(uint32_t(wParam & 0xFFFF)))
        return 1;
    return CViewListTop::onProgramMessage(message, wParam, lParam);
}

// Gives -1 when there is no account or no current row; otherwise it gives the entry's offset in
// the account's data, which editing and deleting rely on.
int64_t CViewCash::CurrentEntryOffset() const
{
    const RecordCursor* entry = CurrentEntry(list);
    return account_ && entry ? CashEntryOffset(*account_, *entry) : -1;
}

bool CViewCash::UpdateCommand(CommandUi& ui)
{
    // An inactive view answers false, so another command target can set the state.
    if (!IsActiveView())
        return false;
    switch (ui.command) {
    case kAddCredit:
    case kAddDebit:
    case kAddInterest:
    case kAddCharge:
    case kRename:
    case kAttach: ui.enabled = account_ != nullptr; return true;
    case kDeleteEntry:
    case kEditEntry: ui.enabled = CurrentEntryOffset() >= 0; return true;
    default: return UpdateListCommand(ui);
    }
}

bool CViewCash::RunCommand(uint32_t command)
{
    if (!IsActiveView())
        return false;
    switch (command) {
    case kAddCredit: AddEntry(kCashCredit); return true;
    case kAddDebit: AddEntry(kCashDebit); return true;
    case kAddInterest: AddEntry(kCashInterest); return true;
    case kAddCharge: AddEntry(kCashCharge); return true;
    case kDeleteEntry: DeleteCurrentEntry(); return true;
    case kEditEntry: EditCurrentEntry(); return true;
    case kRename: Rename(); return true;
    case kAttach: ChangeAttachment(); return true;
    default: return RunListCommand(command);
    }
}

// The dialog's description (up to 200 characters) is kept as the entry's note, and its reference
// in the entry's 20-byte description field with room for its NUL.
bool CViewCash::StoreEntry(const CashEntryAnswer& answer)
{
    // The amount is narrowed to float. For example, a 25-character reference keeps its first
    // DescriptionSize - 1 bytes. The function gives false when encoding or adding fails.
    CashEntryFields f;
    f.type = answer.type;
    f.date = answer.date;
    f.amount = float(answer.amount);
    std::memcpy(f.description.data(), answer.reference.data(),
                std::min(answer.reference.size(), CashEntryLayout::DescriptionSize - 1));
    f.note = answer.description;
    auto bytes = EncodeCashEntry(f);
    return bytes && AddCashEntry(account_->data, account_->dataSize, *bytes);
}

// The keeper writes the change to the interim copy when the command ends; here the views follow it.
void CViewCash::AfterEntryChange()
{
    // The order is: this view's statement is rebuilt, the undo step is pushed, other views of the
    // same kind are told to refresh, and then listeners are told the cash changed.
    OnRefresh();
    PushUndoStep(kUndoStepCashEntry, nullptr);
    SendMessageToKind(kind, WM_COMMAND, ID_REFRESH);
    NotifyCashChanged();
}

void CViewCash::AddEntry(uint8_t type)
{
    if (!account_)
        return;
    // The dialog starts with today's date and the chosen entry type. The undo state is taken only
    // after Accept and just before the store, so a cancelled dialog leaves no step.
    CashEntryAnswer start;
    start.date = GetTodayDate(0);
    start.type = type;
    CCashCredit dialog(start, false, this);
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return;
    PrepareUndoStep(kUndoChange, nullptr, account_);
    if (!StoreEntry(dialog.answer()))
        return;
    AfterEntryChange();
}

void CViewCash::EditCurrentEntry()
{
    const RecordCursor* row = CurrentEntry(list);
    if (!account_ || !row || !row->record)
        return;
    const int64_t offset = CurrentEntryOffset();
    // Types above kCashCharge are entries that come from portfolio transactions, and they are
    // refused here, as is a row with no offset.
    if (offset < 0 || row->record[CashEntryLayout::Type] > kCashCharge) {
        ShowMessage("Only cash transactions can be changed here.\n\nThis can only be edited from the transaction screen.",
                    {}, MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    // The bytes from the entry to the end of the account's data, that is dataSize minus the
    // entry's offset, are handed to the decoder.
    auto entry = DecodeCashEntry({row->record, account_->dataSize - uint32_t(offset)});
    if (!entry)
        return;
    CashEntryAnswer start;
    start.date = entry->date;
    start.amount = entry->amount;
    start.type = entry->type;
    start.description = entry->note;
    start.reference = TextOf(entry->description.data(), entry->description.size());
    CCashCredit dialog(start, true, this);
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return;
    PrepareUndoStep(kUndoChange, nullptr, account_);
    // An edit removes the old entry and then stores the answer as a new one. Nothing is stored
    // when the removal fails.
    if (!RemoveCashEntry(*account_, uint32_t(offset)) || !StoreEntry(dialog.answer()))
        return;
    AfterEntryChange();
}

void CViewCash::DeleteCurrentEntry()
{
    const int64_t offset = CurrentEntryOffset();
    if (!account_ || offset < 0)
        return;
    // Nothing changes unless the user presses OK.
    if (ShowMessage("Are you sure you want to delete this transaction?", {}, MsgButtons::OkCancel,
                    MsgIcon::Question) != MsgAnswer::Ok)
        return;
    PrepareUndoStep(kUndoChange, nullptr, account_);
    if (!RemoveCashEntry(*account_, uint32_t(offset)))
        return;
    AfterEntryChange();
}

void CViewCash::Rename()
{
    if (!account_)
        return;
    // An empty name is treated like Cancel. A rename pushes the account undo step and refreshes
    // the other cash views, but does not call NotifyCashChanged.
    CNewName dialog(QStringLiteral("Choose a new name for the Cash Account"), QString(), account_->name, true, this);
    if (RunModalDialog(dialog) != QDialog::Accepted || dialog.name().empty())
        return;
    PrepareUndoStep(kUndoChange, nullptr, account_);
    account_->name = dialog.name();
    PushUndoStep(kUndoStepAccount, nullptr);
    SendMessageToKind(kind, WM_COMMAND, ID_REFRESH);
}

void CViewCash::ChangeAttachment()
{
    if (!account_)
        return;
    // A negative answer detaches the account and skips the check. For an attachment, the first
    // count only looks; the second call, made on Yes, is given true and its result is kept as
    // cleared. Cancel returns before the kind changes, and No attaches while leaving the entries
    // in place.
    CCashAttachPortfolio dialog(account_->kind, this);
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return;
    const int32_t chosen = dialog.answer();
    int cleared = 0;
    if (chosen >= 0) {
        const int count = CountForeignCashTransactions(account_->number, uint16_t(chosen), PortfolioChain(), false);
        if (count > 0) {
            const std::string head = count == 1 ? std::string("There is 1 transaction")
                                                : StringPrintf("There are %i transactions", count);
            const MsgAnswer a = ShowMessage(
                head + " that would not belong to this attached cash account.\n\nDo you want to remove these entries "
                       "from the cash account?\n\nPress 'Yes' to remove them, 'No' to leave them in them and 'Cancel' "
                       "to cancel the change.",
                {}, MsgButtons::YesNoCancel, MsgIcon::Question);
            if (a == MsgAnswer::Cancel)
                return;
            if (a == MsgAnswer::Yes)
                cleared = CountForeignCashTransactions(account_->number, uint16_t(chosen), PortfolioChain(), true);
        }
    }
    account_->kind = chosen;
    if (cleared > 0) {
        // When entries were cleared, every portfolio is flagged changed and the transaction views
        // are refreshed.
        for (Portfolio* p = PortfolioChain(); p; p = p->next)
            p->changed = 1;
        SendMessageToKind(kTransactionsKind, WM_COMMAND, ID_REFRESH);
    }
    OnRefresh();
    NotifyCashChanged();
}

void CViewCash::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double-click on a row makes it current and opens it for editing; a click off the rows goes
    // to the base.
    const int row = RowFromPoint(event->position().toPoint());
    if (row < 0 || !list) {
        CViewListTop::mouseDoubleClickEvent(event);
        return;
    }
    list->current = row;
    EditCurrentEntry();
}

void InstallCashViewClass()
{
    // Registers the factory for kind 7 and the layout hooks that save and restore the account
    // number. A view that is not a cash view saves 0 and ignores the restore.
    RegisterViewClass(7, [](int32_t) -> CViewBaseWnd* { return new CViewCash; });
    GetLayoutStateHooks().saveCashAccount = [](const CViewBase& view) {
        const auto* cash = dynamic_cast<const CViewCash*>(&view);
        return cash ? cash->LayoutAccount() : 0u;
    };
    GetLayoutStateHooks().applyCashAccount = [](CViewBase& view, uint32_t number) {
        if (auto* cash = dynamic_cast<CViewCash*>(&view))
            cash->ApplyLayoutAccount(number);
    };
}

} // namespace qv
