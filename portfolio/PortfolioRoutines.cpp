// Portfolio routines over the chain.
#include "portfolio/PortfolioRoutines.h"

#include "core/DMFilter.h"
#include "core/Memory.h"
#include "core/ShareList.h"
#include "platform/ByteOrder.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "portfolio/PortfolioFile.h"
#include "portfolio/PortfolioKeeping.h"
#include "portfolio/Transaction.h"

#include <algorithm>
#include <vector>

namespace qv {
namespace {

// Collected into a vector so callers can change the sources of these lists while stepping through
// the result, which a live walk of the list chain would not allow.
std::vector<ShareList*> ListsShowing(const Portfolio* p)
{
    std::vector<ShareList*> lists;
    for (ShareList* l = ShareListChain(); l; l = l->next)
        if (l->source == p)
            lists.push_back(l);
    return lists;
}

// The first user or group portfolio of the chain, or null.
Portfolio* FirstUserPortfolio()
{
    for (Portfolio* p = PortfolioChain(); p; p = p->next)
        if (p->type == kUserPortfolio || p->type == kGroupPortfolio)
            return p;
    return nullptr;
}

// True when the group held the member.
bool RemoveMember(Portfolio& group, uint16_t number)
{
    bool removed = false;
    // Walks by pointer to the link, so the head and a later member are unlinked the same way;
    // every member with the number goes, not only the first. Members hold the number plus one, so
    // the comparison adds one in 16 bits to match.
    for (Link32<PortfolioMember>* link = &group.members; *link;) {
        if ((*link)->numberPlusOne == uint16_t(number + 1)) {
            PortfolioMember* gone = *link;
            *link = gone->next;
            delete gone;
            removed = true;
        } else {
            link = &(*link)->next;
        }
    }
    return removed;
}

// An entry counts as held only when both its record and its count match; the scan is linear, so a
// group rebuild grows with the product of the entry counts.
bool HasEntry(const Portfolio& p, RecordCursor entry)
{
    uint32_t n = CountPortfolioEntries(p);
    for (uint32_t i = 0; i < n; ++i)
        if (p.entries[i].record == entry.record && p.entries[i].count == entry.count)
            return true;
    return false;
}

void CopyMissing(const MissingShare* from, Link32<MissingShare>& to)
{
    for (; from; from = from->next)
        AppendMissingShare(to, from->id, from->second);
}

void EmptyEntries(Portfolio& p)
{
    // The first slot is zeroed only when the array has room for one cursor.
    if (p.entries && p.entryBytes >= sizeof(RecordCursor))
        p.entries[0] = RecordCursor{};
    p.current = p.last = p.firstVisible = 0;
}

} // namespace

PortfolioRoutineHooks& GetPortfolioRoutineHooks()
{
    static PortfolioRoutineHooks hooks;
    return hooks;
}

void ClearPortfolio(Portfolio* p, bool forGood)
{
    if (!p)
        return;
    // Lists are detached before the entry array is freed, so no list is left on freed entries.
    for (ShareList* l : ListsShowing(p))
        SetShareListSource(l, nullptr, 0, 0, true, false);
    ProFree(p->entries);
    p->entries = nullptr;
    p->entryBytes = 0;
    p->current = p->last = p->firstVisible = 0;
    // Only when the portfolio stays in use is it given an empty entry array again.
    if (!forGood)
        ResetPortfolioEntries(*p);
    FreeTransactions(p->transactions);
    FreePortfolioMembers(p->members);
    FreeMissingShares(p->missing);
}

void DeletePortfolio(Portfolio* p)
{
    if (!p)
        return;
    // Unlinked first, so the replacement search and the group loop below can never find the
    // deleted portfolio itself.
    UnlinkFromChain(p);
    for (bool interim : {false, true})
        if (auto name = MakePortfolioFileName(p->number, interim))
            ForceDelete(AppPath(*name));
    NotePortfolioFilesGone(p->number);
    PortfolioRoutineHooks& hooks = GetPortfolioRoutineHooks();
    // A shortcut to the deleted portfolio moves to the portfolio a list on it now shows, never to a
    // pre-set list; with none left it names no portfolio.
    if (Portfolio* replacement = FirstUserPortfolio(); hooks.replaceShortcuts && replacement)
        hooks.replaceShortcuts(p->number, replacement->number);
    // A group that held the portfolio loses its rows: the group is made again and every window on
    // it shows the new rows, not only the one that refreshes first.
    for (Portfolio* g = PortfolioChain(); g; g = g->next) {
        // Non-groups hold no members, so only groups that held the portfolio are rebuilt.
        if (!RemoveMember(*g, p->number))
            continue;
        RebuildGroupPortfolio(g);
        for (ShareList* l : RefillListsShowing(g))
            if (hooks.refreshGroup)
                hooks.refreshGroup(l);
    }
    // Taken before ClearPortfolio, which detaches these lists and would leave none to find
    // afterwards.
    std::vector<ShareList*> lists = ListsShowing(p);
    ClearPortfolio(p, true);
    for (ShareList* l : lists) {
        ShowDefaultPortfolio(l);
        if (hooks.refreshGroup)
            hooks.refreshGroup(l);
    }
    // Number and type are read before FreePortfolio, after which the portfolio must not be
    // touched.
    const uint16_t number = p->number;
    const bool sourceOfFilters = p->type == kUserPortfolio;
    FreePortfolio(p);
    // A data-mining filter taking its rows from a user portfolio holds it too: its windows are told
    // now, not when the filter next runs.
    if (sourceOfFilters)
        DropFilterPortfolioSource(number);
    if (hooks.portfolioDeleted)
        hooks.portfolioDeleted(number);
}

std::vector<ShareList*> RefillListsShowing(Portfolio* p)
{
    std::vector<ShareList*> lists = ListsShowing(p);
    for (ShareList* l : lists) {
        // Only share lists pass on their current entry; an empty row (record zero) or another
        // family passes zero id and count.
        const RecordCursor* on = l->family == kFamilyShares ? CurrentEntry(l) : nullptr;
        const bool share = on && on->record;
        SetShareListSource(l, p, share ? EntryRecordId(*on) : 0, share ? on->count : 0, true, false);
    }
    return lists;
}

void ShowDefaultPortfolio(ShareList* list)
{
    if (!list)
        return;
    SetShareListSource(list, nullptr, 0, 0, true, false);
    Portfolio* target = FirstUserPortfolio();
    // With no user or group portfolio the second of the chain is taken, skipping the first; for
    // example, a chain of only pre-set portfolios gives the second pre-set one. Transactions lists
    // get no fallback and stay without a source.
    if (!target && list->family != kFamilyTransactions && PortfolioChain())
        target = PortfolioChain()->next;
    if (target)
        SetShareListSource(list, target, 0, 0, true, false);
}

void CopyPortfolio(Portfolio* destination, const Portfolio* source, uint32_t)
{
    if (!destination || !source || destination == source)
        return;
    ResetPortfolioEntries(*destination);
    uint32_t n = CountPortfolioEntries(*source);
    for (uint32_t i = 0; i < n; ++i)
        AddPortfolioEntry(*destination, source->entries[i]);
    // Positions are clamped to the copied range: a source current of 12 with 5 entries gives 4; no
    // entries gives 0.
    destination->current = n ? std::min(source->current, int32_t(n - 1)) : 0;
    destination->firstVisible = n ? std::min(source->firstVisible, int32_t(n - 1)) : 0;
    FreeMissingShares(destination->missing);
    CopyMissing(source->missing, destination->missing);
    destination->name = source->name;
    destination->flags = source->flags;
    destination->type = source->type;
    destination->changed = 1;
    // Groups that include the destination are rebuilt from its new entries; the destination is
    // skipped so it never rebuilds itself.
    for (Portfolio* g = PortfolioChain(); g; g = g->next)
        if (g != destination && PortfolioIncludes(g, destination->number))
            RebuildGroupPortfolio(g);
}

namespace {

// The group's transactions are copies of its members', each marked with the member's number.
void CopyMemberTransactions(Portfolio& group)
{
    // Old copies are freed first, so a repeated rebuild never duplicates transactions.
    FreeTransactions(group.transactions);
    for (const PortfolioMember* m = group.members; m; m = m->next) {
        const Portfolio* member = FindPortfolioByNumber(uint16_t(m->numberPlusOne - 1));
        if (!member || member == &group)
            continue;
        for (const Transaction* t = member->transactions; t; t = t->next) {
            // Latest-row transactions and rows shorter than the fixed layout are not copied; the
            // member's number is written into each copy so the group's rows say where they came
            // from.
            if (t->type() == kLatestRowType || t->bytes.size() < TransactionLayout::FixedSize)
                continue;
            auto* copy = new Transaction;
            copy->bytes = t->bytes;
            StoreU16(&copy->bytes[TransactionLayout::MemberPortfolio], member->number);
            InsertSortedByName(group.transactions, copy);
        }
    }
}

} // namespace

void RebuildGroupPortfolio(Portfolio* group)
{
    if (!group || group->type != kGroupPortfolio)
        return;
    // Members A with entries x, y and B with y, z give the group x, y, z; a missing member or the
    // group itself as its own member is skipped.
    ResetPortfolioEntries(*group);
    for (const PortfolioMember* m = group->members; m; m = m->next) {
        const Portfolio* member = FindPortfolioByNumber(uint16_t(m->numberPlusOne - 1));
        if (!member || member == group)
            continue;
        uint32_t n = CountPortfolioEntries(*member);
        for (uint32_t i = 0; i < n; ++i)
            if (!HasEntry(*group, member->entries[i]))
                AddPortfolioEntry(*group, member->entries[i]);
    }
    CopyMemberTransactions(*group);
    // The rows were rebuilt from scratch, so the positions go back to the top.
    group->current = group->firstVisible = 0;
    group->changed = 1;
}

Portfolio* FindPortfolioByNumber(uint16_t number)
{
    for (Portfolio* p = PortfolioChain(); p; p = p->next)
        if (p->number == number)
            return p;
    return nullptr;
}

int32_t LowestFreePortfolioNumber()
{
    // Linear search from 0, so a deleted portfolio's number is reused before any higher one.
    for (int32_t n = 0; n <= kHighestPortfolioNumber; ++n)
        if (!FindPortfolioByNumber(uint16_t(n)))
            return n;
    return -1;
}

void RecountPortfolioEntries()
{
    if (!PortfolioChain())
        return;
    // The first portfolio of the chain is skipped and keeps its positions.
    for (Portfolio* p = PortfolioChain()->next; p; p = p->next) {
        int32_t count = int32_t(CountPortfolioEntries(*p));
        if (count == 0) {
            EmptyEntries(*p);
            continue;
        }
        p->last = count - 1;
        // A current position out of range goes to 0; an out-of-range first visible row is set to
        // show the current row as the fifth. Count 10, current 7, first visible -1 gives 3;
        // current 3 gives 0.
        if (p->current >= count || p->current < 0)
            p->current = 0;
        if (p->firstVisible >= count || p->firstVisible < 0)
            p->firstVisible = p->current < 5 ? 0 : p->current - 4;
    }
}

} // namespace qv
