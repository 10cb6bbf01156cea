// Recording, editing and deleting a transaction.
#include "portfolio/ui/RecordTransaction.h"

#include "core/CashAccounts.h"
#include "core/ExtraRecords.h"
#include "core/PriceSubRecords.h"
#include "core/RecordAccess.h"
#include "core/RecordLookup.h"
#include "core/SystemDate.h"
#include "core/TransactionTypes.h"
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
#include "portfolio/ui/TransactionRecordDlg.h"
#include "resources/MessageIds.h"
#include "shell/PortfolioAdd.h"
#include "shell/ui/FindShareDlg.h"
#include "shell/ui/ModalDialog.h"

#include <algorithm>
#include <ctime>

namespace qv {
namespace {

constexpr int kPickMode = 9;
constexpr const char* kIntradayRefusal = "This release of Quorvantis Pro does not allow\ntransactions to be created for "
                                         "intraday only items.\nThis feature will be added in a future release.\n";

// A record shorter than the fixed layout has no member field and gives null; otherwise the 16-bit
// member number is read with LoadU16.
Portfolio* MemberOf(const Transaction& record)
{
    if (record.bytes.size() < TransactionLayout::FixedSize)
        return nullptr;
    return FindPortfolioByNumber(LoadU16(&record.bytes[TransactionLayout::MemberPortfolio]));
}

void AfterChange(Portfolio& portfolio)
{
    // The portfolio, its lists and the windows of kinds 4 and 7 are refreshed after each change.
    NotifyPortfolioChanged(&portfolio);
    RefreshListsOfPortfolio(&portfolio);
    SendMessageToKind(4, WM_COMMAND, ID_REFRESH);
    SendMessageToKind(7, WM_COMMAND, ID_REFRESH);
}

} // namespace

void DeleteTransaction(Portfolio& portfolio, Transaction* record)
{
    if (!record)
        return;
    // In a group, the member's own copy is removed as well, and it is found from the group record
    // before that record goes.
    if (portfolio.type == kGroupPortfolio) {
        if (Portfolio* member = MemberOf(*record)) {
            RemoveTransaction(*member, MemberRecordOf(*member, *record));
            member->changed = 1;
        }
    } else {
        // Only portfolios that are not groups get an undo step, prepared before the removal and
        // pushed after it.
        PrepareUndoStep(kUndoChange, &portfolio, nullptr);
    }
    RemoveTransaction(portfolio, record);
    portfolio.changed = 1;
    if (portfolio.type != kGroupPortfolio)
        PushUndoStep(kUndoStepDeleteTransaction, &portfolio);
    AfterChange(portfolio);
}

bool RecordTransaction(Portfolio* portfolio, int type, uint16_t shareId, uint8_t line, uint32_t character,
                       Transaction* current, QWidget* parent, Transaction** stored)
{
    if (!portfolio)
        return false;
    std::optional<TransactionFields> old;
    if (type == kEditTransaction) {
        // An edit must have a record that is not the latest row and that decodes; its type, share
        // and line then replace the arguments.
        if (!current || current->type() == kLatestRowType || !(old = DecodeTransaction(current->bytes)))
            return false;
        type = old->type;
        shareId = old->shareId;
        line = old->line;
    }
    // Only the items kept in the extra-record list have no end-of-day data to value a holding by.
    if (IsMadeItemId(shareId) && ExtraRecordExists(shareId)) {
        ShowMessage(kIntradayRefusal);
        return false;
    }
    // Share 0 means the user chooses the share; a typed character seeds the chooser, and the
    // chosen count becomes the line.
    if (shareId == 0) {
        CFindShareDlg chooser(parent);
        if (character)
            chooser.setFirstKey(character);
        if (chooser.run() != QDialog::Accepted || !chooser.chosen().record)
            return false;
        shareId = RecordId(chooser.chosen().record);
        line = uint8_t(chooser.chosen().count);
    }
    uint8_t* share = FindShareRecord(shareId);
    std::string name;
    if (share) {
        name = std::string(GetRecordName(share));
    } else if (current && current->shareId() == shareId) {
        name = std::string(current->text(0)); // a lost share keeps its stored name
    } else {
        return false;
    }

    Portfolio* member = nullptr;
    if (portfolio->type == kGroupPortfolio) {
        // An edit keeps the record's member, and a new group transaction asks which member holds
        // it.
        member = old ? MemberOf(*current) : RunPortfolioChooser(kPickMode, false, parent, portfolio);
        if (!member)
            return false;
    }

    TransactionDialogSetup setup;
    setup.portfolioName = portfolio->name.str();
    setup.shareName = name;
    // Each sub-record of the share is offered as a line, with at least one line even without
    // sub-records.
    const uint32_t lines = share ? std::max<uint32_t>(SubRecordCount(share), 1) : 1;
    for (uint32_t n = 0; n < lines; ++n)
        setup.lines.push_back({share ? FormatShareTitle({share, n}) : name, LineShareType(share, n)});
    setup.line = line;
    setup.type = type;
    setup.editing = old.has_value();
    setup.today = GetTodayDate(0);
    const std::time_t now = std::time(nullptr);
    setup.date = old ? old->date : setup.today;
    setup.time = old ? old->time : SecondsOfDayFromTime(now);
    if (share && TranIsDebit(type))
        setup.latestPrice = ReadLineFigures(share, line).close / 100.0;
    setup.previousHolding = old ? PreviousHoldingOf(*old) : PreviousHoldingOf(*portfolio, shareId, line);
    for (const CashAccount* a = CashAccounts().head; a; a = a->next)
        if (a->kind == -1 || a->kind == int32_t(portfolio->number) || (member && a->kind == int32_t(member->number)))
            setup.accounts.push_back({a->name, uint16_t(a->number)});
    setup.cashAccount = portfolio->cashAccount;
    setup.record = old;
    // In a group the member holds the shares; the edited record's own effect is left out.
    const Portfolio& holder = member ? *member : *portfolio;
    const Transaction* edited = !old ? nullptr : member ? MemberRecordOf(*member, *current) : current;
    // holder is captured by reference and lives until this function returns, which is after the
    // dialog closes.
    setup.holdingOn = [&holder, edited, shareId](PackedDate date, int chosenLine) {
        return HoldingOnDate(holder, shareId, uint8_t(chosenLine), date, edited);
    };

    CTransactionRecord dialog(setup, parent);
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return false;
    const TransactionAnswer& answer = dialog.answer();
    // The chosen cash account is kept even if storing fails below.
    portfolio->cashAccount = answer.cashAccount;

    if (portfolio->type != kGroupPortfolio)
        PrepareUndoStep(kUndoChange, portfolio, nullptr);
    if (!old && share) {
        // A new transaction on a known share adds an entry for it, to the member in a group.
        AddPortfolioEntry(portfolio->type == kGroupPortfolio ? member : portfolio, {share, answer.line}, false);
    }
    TransactionFields fields = BuildTransactionFields(answer, shareId, name, portfolio->number, old ? &*old : nullptr);
    // The member gets its own copy under its own number, replacing its old copy when editing, and
    // the group record keeps the member's number.
    if (member) {
        TransactionFields own = fields;
        own.portfolioNumber = member->number;
        if (old)
            RemoveTransaction(*member, MemberRecordOf(*member, *current));
        StoreTransaction(*member, own, nullptr);
        fields.memberPortfolio = member->number;
        member->changed = 1;
    }
    // When editing, current is passed so that the stored record takes its place.
    Transaction* record = StoreTransaction(*portfolio, fields, old ? current : nullptr);
    if (!record)
        return false;
    if (stored)
        *stored = record;
    // The holding rows are rebuilt before the undo step is pushed and the views are refreshed.
    BuildHoldingRows(*portfolio);
    if (portfolio->type != kGroupPortfolio)
        PushUndoStep(kUndoStepRecordTransaction, portfolio);
    AfterChange(*portfolio);
    // The interim copy, as a delete or a note writes it: what the user recorded outlives a crash
    // before the next save.
    SavePortfolio(member ? member : portfolio, false);
    return true;
}

} // namespace qv
