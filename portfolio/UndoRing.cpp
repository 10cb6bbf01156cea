// The undo ring: slots, positions and the appliers for portfolios and cash accounts.
#include "portfolio/UndoRing.h"

#include "core/CashAccountFile.h"
#include "core/CashAccounts.h"
#include "core/Memory.h"
#include "core/ShareList.h"
#include "platform/ByteOrder.h"
#include "portfolio/PortfolioFile.h"
#include "portfolio/PortfolioRoutines.h"
#include "portfolio/Transaction.h"

#include <algorithm>
#include <utility>

namespace qv {
namespace {

// These are the names a step falls back to when no portfolio or account is at hand.
constexpr const char* kNoPortfolioName = "Portfolio";
constexpr const char* kNoAccountName = "Cash account";

// Copies of the records of a transaction list, in its order.
Transaction* CopyTransactions(const Transaction* head)
{
    Transaction* copies = nullptr;
    // Tail always points at the link to fill next, so copies are appended in order without a
    // special case for the head; only each record's bytes are copied.
    Transaction** tail = &copies;
    for (const Transaction* t = head; t; t = t->next) {
        auto* copy = new Transaction;
        copy->bytes = t->bytes;
        *tail = copy;
        tail = &copy->next;
    }
    return copies;
}

// A portfolio made again under a new number: its own transactions carry that number. A group's are
// its members' and keep theirs.
void RenumberTransactions(Portfolio& p)
{
    if (p.type == kGroupPortfolio)
        return;
    // Records shorter than the fixed layout have no number field to rewrite and are skipped.
    for (Transaction* t = p.transactions; t; t = t->next)
        if (t->bytes.size() >= TransactionLayout::FixedSize)
            StoreU16(&t->bytes[TransactionLayout::PortfolioNumber], p.number);
}

// A group's member list, in its order.
PortfolioMember* CopyMembers(const PortfolioMember* head)
{
    PortfolioMember* copies = nullptr;
    // Last tracks the newest copy so that each member is linked after it and the order is kept.
    PortfolioMember* last = nullptr;
    for (const PortfolioMember* m = head; m; m = m->next) {
        auto* copy = new PortfolioMember{{}, m->numberPlusOne, m->unused};
        if (last)
            last->next = copy;
        else
            copies = copy;
        last = copy;
    }
    return copies;
}

// A copy of the portfolio's share list (entries, missing shares, name, flags, type, positions) and of
// its transactions: removing a share takes its transactions with it, so undoing the removal must
// bring them back too.
std::unique_ptr<Portfolio> Snapshot(const Portfolio& p)
{
    auto copy = std::make_unique<Portfolio>();
    copy->number = p.number;
    copy->name = p.name;
    copy->flags = p.flags;
    copy->type = p.type;
    // Entries are reset and then added one by one, so the copy holds its own entries array instead
    // of sharing the live one; the missing shares are appended in their original order.
    ResetPortfolioEntries(*copy);
    for (uint32_t i = 0; i < CountPortfolioEntries(p); ++i)
        AddPortfolioEntry(*copy, p.entries[i]);
    copy->current = p.current;
    copy->firstVisible = p.firstVisible;
    for (const MissingShare* m = p.missing; m; m = m->next)
        AppendMissingShare(copy->missing, m->id, m->second);
    copy->transactions = CopyTransactions(p.transactions);
    copy->members = CopyMembers(p.members);
    copy->cashAccount = p.cashAccount;
    std::copy(std::begin(p.settings), std::end(p.settings), copy->settings);
    return copy;
}

// Takes the pointer by reference and leaves it empty, so it may be called again on a slot already
// freed; each list the snapshot holds is freed before the object.
void FreeSnapshot(std::unique_ptr<Portfolio>& p)
{
    if (!p)
        return;
    ProFree(p->entries);
    p->entries = nullptr;
    FreeMissingShares(p->missing);
    FreeTransactions(p->transactions);
    FreePortfolioMembers(p->members);
    p.reset();
}

CashAccount* CopyAccount(const CashAccount& a)
{
    auto* copy = new CashAccount;
    CopyCashAccount(*copy, a, false);
    // The number is set after the copy, so the copy keeps the source's number.
    copy->number = a.number;
    return copy;
}

void FreeAccountCopy(CashAccount*& a)
{
    if (!a)
        return;
    ProFree(a->data);
    delete a;
    a = nullptr;
}

// Exchanges the share-list contents and transactions of a live portfolio and its copy. The rows
// showing the live transactions are let go first, as they now belong to the copy.
void SwapContents(Portfolio& live, Portfolio& copy)
{
    // The rows showing the live records are forgotten before the swap, because after it those
    // records belong to the copy and may be freed with it.
    for (const Transaction* t = live.transactions; t; t = t->next)
        ForgetRowsShowing(t->bytes.data());
    std::swap(live.transactions, copy.transactions);
    std::swap(live.entries, copy.entries);
    std::swap(live.entryBytes, copy.entryBytes);
    std::swap(live.missing, copy.missing);
    std::swap(live.name, copy.name);
    std::swap(live.flags, copy.flags);
    std::swap(live.type, copy.type);
    std::swap(live.current, copy.current);
    std::swap(live.firstVisible, copy.firstVisible);
    // Last is recomputed from the swapped-in entry count and is never below 0.
    live.last = int32_t(CountPortfolioEntries(live)) - 1;
    if (live.last < 0)
        live.last = 0;
    live.changed = 1;
}

void RefreshListsShowing(Portfolio* p)
{
    for (ShareList* l = ShareListChain(); l; l = l->next)
        if (l->source == p)
            SetShareListSource(l, p, 0, 0, true, true);
}

CashAccount* FindAccount(uint32_t number)
{
    for (CashAccount* a = CashAccounts().head; a; a = a->next)
        if (a->number == number)
            return a;
    return nullptr;
}

} // namespace

UndoSlot::UndoSlot() = default;

// The slot owns both copies; account is a raw pointer, so it is freed here by hand.
UndoSlot::~UndoSlot()
{
    FreeSnapshot(portfolio);
    FreeAccountCopy(account);
}

UndoRing& GetUndoRing()
{
    // There is one ring for the whole program, made on first use.
    static UndoRing ring;
    return ring;
}

void UndoRing::prepare(uint32_t mode, const Portfolio* portfolio, const CashAccount* account)
{
    // Any earlier prepared copies are freed first. A new record (mode 0) gets no copy because
    // nothing existed before it. An account's number is kept separately, since mode 0 leaves no
    // copy to read it from.
    FreeSnapshot(prepared_.portfolio);
    FreeAccountCopy(prepared_.account);
    prepared_.name.clear();
    if (portfolio) {
        mode_ = int32_t(mode);
        prepared_.target = kUndoPortfolio;
        if (mode != kUndoNew)
            prepared_.portfolio = Snapshot(*portfolio);
        prepared_.name = portfolio->name;
    } else if (account) {
        mode_ = int32_t(mode);
        prepared_.target = kUndoCashAccount;
        if (mode != kUndoNew)
            prepared_.account = CopyAccount(*account);
        prepared_.number = account->number;
        prepared_.name = account->name;
    } else {
        // With neither a portfolio nor an account, only the mode is set; the target and name stay
        // as the earlier prepare left them.
        mode_ = kUndoNew;
    }
}

void UndoRing::push(uint32_t kind, Portfolio* portfolio)
{
    if (!portfolio && CurrentShareList())
        portfolio = CurrentShareList()->source;
    // When no prepare has set a mode, the kind decides it: below 4 is new, above 20 is delete,
    // anything else is change. So kind 1 gives mode 0, kind 6 gives 1 and kind 21 gives 2. Mode_
    // is not reset here, so later pushes reuse a prepared mode.
    int32_t mode = mode_;
    if (mode < 0)
        mode = kind < 4 ? kUndoNew : kind > 20 ? kUndoDelete : kUndoChange;

    // A push after undos discards the undone steps: writing resumes just past the done position.
    if (write_ != done_)
        write_ = done_;
    write_ = (write_ + 1) % kSlots;
    // When the write position reaches the oldest, the oldest moves on by one, or by two when the
    // slot after it holds kind 10 or 11. With oldest at 3 and slot 4 of kind 10, oldest becomes 5.
    if (write_ == oldest_) {
        int s = (oldest_ + 1) % kSlots;
        if (slots_[size_t(s)].kind() == kUndoKindKeptA || slots_[size_t(s)].kind() == kUndoKindKeptB)
            oldest_ = s;
        oldest_ = (oldest_ + 1) % kSlots;
    }
    done_ = write_;

    UndoSlot& slot = slots_[size_t(write_)];
    FreeSnapshot(slot.portfolio);
    FreeAccountCopy(slot.account);
    // The mode sits in the high 16 bits and the kind in the low 16, so mode 1 with kind 6 gives
    // 0x10006.
    slot.operation = uint32_t(mode) << 16 | (kind & 0xFFFF);
    slot.target = prepared_.target;
    if (slot.target == kUndoPortfolio) {
        // The slot takes its own snapshot of the prepared copy, so prepared_ stays free for the
        // next prepare.
        if (mode != kUndoNew && prepared_.portfolio)
            slot.portfolio = Snapshot(*prepared_.portfolio);
        // The number comes from the prepared copy, then from the portfolio given, and is 0 when
        // there is neither.
        slot.number = prepared_.portfolio ? prepared_.portfolio->number : portfolio ? portfolio->number : 0;
        if (kind == kUndoKindNamedPortfolio)
            slot.name = portfolio ? portfolio->name.str() : kNoPortfolioName;
        else
            slot.name = portfolio ? portfolio->name.str() : prepared_.name;
    } else {
        if (mode != kUndoNew && prepared_.account)
            slot.account = CopyAccount(*prepared_.account);
        CashAccount* current = CashAccounts().current;
        slot.number = prepared_.account ? prepared_.account->number : prepared_.number;
        // Kind 19 names the step after the current cash account; other account steps use the name
        // kept by prepare.
        if (kind == kUndoKindNamedAccount)
            slot.name = current ? current->name : kNoAccountName;
        else
            slot.name = prepared_.name;
    }
}

bool UndoRing::undo()
{
    // Applies the slot in its own mode, then steps done back by one, wrapping from 0 to 10; the
    // step moves back even when applying fails.
    UndoSlot& slot = slots_[size_t(done_)];
    bool applied = apply(slot, slot.mode());
    done_ = done_ == 0 ? kSlots - 1 : done_ - 1;
    return applied;
}

bool UndoRing::redo()
{
    done_ = (done_ + 1) % kSlots;
    UndoSlot& slot = slots_[size_t(done_)];
    uint32_t operation = slot.operation;
    // Redo applies the opposite mode: 2 minus the mode turns new into delete and delete into new,
    // and leaves change as change. The operation is restored afterwards, so the slot keeps its own
    // mode.
    bool applied = apply(slot, kUndoDelete - slot.mode());
    slot.operation = operation;
    return applied;
}

void UndoRing::clear()
{
    for (UndoSlot& slot : slots_) {
        FreeSnapshot(slot.portfolio);
        FreeAccountCopy(slot.account);
        slot.operation = 0;
        slot.number = 0;
        slot.name.clear();
    }
    FreeSnapshot(prepared_.portfolio);
    FreeAccountCopy(prepared_.account);
    // Mode_ returns to -1, so the next push without a prepare takes its mode from the kind.
    write_ = done_ = oldest_ = 0;
    mode_ = -1;
}

bool UndoRing::apply(UndoSlot& slot, int32_t operation)
{
    if (slot.target == kUndoPortfolio) {
        if (!applyToPortfolio(slot, operation))
            return false;
        // An undone or redone portfolio step survives a crash as the step itself does: the interim
        // copy, which the next start prefers, is written again (a portfolio taken away has had its
        // files deleted with it).
        SavePortfolio(FindPortfolioByNumber(uint16_t(slot.number)), false);
        return true;
    }
    if (!applyToAccount(slot, operation))
        return false;
    return true;
}

bool UndoRing::applyToPortfolio(UndoSlot& slot, int32_t operation)
{
    Portfolio* live = FindPortfolioByNumber(uint16_t(slot.number));
    switch (operation) {
    // The live portfolio is snapshotted before it is deleted, so a redo, which runs in delete
    // mode, can make it again.
    case kUndoNew:
        if (!live)
            return false;
        FreeSnapshot(slot.portfolio);
        slot.portfolio = Snapshot(*live);
        DeletePortfolio(live);
        return true;
    case kUndoChange:
        if (!live || !slot.portfolio)
            return false;
        // Swapping leaves the slot holding the state just left, so the same call serves both undo
        // and redo.
        SwapContents(*live, *slot.portfolio);
        RefreshListsShowing(live);
        return true;
    default: {
        // The portfolio is made again under the lowest free number and fails when none is free
        // (-1). It is added to the chain before its contents are copied in. The slot and its
        // snapshot take the new number, so the next undo of this step finds it.
        int32_t number = LowestFreePortfolioNumber();
        if (!slot.portfolio || number < 0)
            return false;
        auto* made = new Portfolio;
        made->number = uint16_t(number);
        made->changed = 1;
        std::fill(std::begin(made->settings), std::end(made->settings), uint8_t(0xFF));
        AppendToChain(made);
        CopyPortfolio(made, slot.portfolio.get(), 0);
        made->name = slot.name.empty() ? slot.portfolio->name : slot.name;
        made->transactions = CopyTransactions(slot.portfolio->transactions);
        RenumberTransactions(*made);
        made->members = CopyMembers(slot.portfolio->members);
        made->cashAccount = slot.portfolio->cashAccount;
        std::copy(std::begin(slot.portfolio->settings), std::end(slot.portfolio->settings), made->settings);
        slot.number = made->number;
        slot.portfolio->number = made->number;
        return true;
    }
    }
}

bool UndoRing::applyToAccount(UndoSlot& slot, int32_t operation)
{
    // The live account is found by the slot's number, which a remake in delete mode replaces with
    // the new account's number.
    CashAccount* live = FindAccount(slot.number);
    switch (operation) {
    case kUndoNew:
        if (!live)
            return false;
        // The live account is copied before it is removed, so a redo can make it again.
        FreeAccountCopy(slot.account);
        slot.account = CopyAccount(*live);
        RemoveCashAccount(live);
        return true;
    case kUndoChange: {
        if (!live || !slot.account)
            return false;
        // The live state is copied out before the slot's copy overwrites it, so the slot then
        // holds the state just replaced.
        CashAccount* before = CopyAccount(*live);
        CopyCashAccount(*live, *slot.account, true);
        FreeAccountCopy(slot.account);
        slot.account = before;
        return true;
    }
    default: {
        if (!slot.account)
            return false;
        // NewCashAccount assigns a fresh number; the copy that follows would bring back the old
        // one, so the fresh number is put back. The slot and its copy then take that number.
        CashAccount* made = NewCashAccount(slot.name.empty() ? slot.account->name : slot.name);
        if (!made)
            return false;
        uint32_t number = made->number;
        CopyCashAccount(*made, *slot.account, false);
        made->number = number;
        slot.number = number;
        slot.account->number = number;
        return true;
    }
    }
}

void PushUndoStep(uint32_t kind, Portfolio* portfolio) { GetUndoRing().push(kind, portfolio); }

void PrepareUndoStep(uint32_t mode, const Portfolio* portfolio, const CashAccount* account)
{
    GetUndoRing().prepare(mode, portfolio, account);
}

void PrepareAndPushUndoStep(uint32_t kind, uint32_t mode, Portfolio* portfolio, const CashAccount* account)
{
    // Prepare must run before push, since push reads the mode and copies that prepare leaves.
    PrepareUndoStep(mode, portfolio, account);
    PushUndoStep(kind, portfolio);
}

} // namespace qv
