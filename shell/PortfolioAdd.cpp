// Refresh broadcasts over the share lists and adding shares to portfolios.
#include "shell/PortfolioAdd.h"

#include "core/Memory.h"
#include "core/Portfolio.h"
#include "core/ShareList.h"
#include "platform/MessageBox.h"
#include "platform/MessageDispatch.h"
#include "portfolio/PortfolioFile.h"
#include "portfolio/PortfolioRoutines.h"
#include "portfolio/UndoRing.h"
#include "resources/MessageIds.h"
#include "shell/ViewGroups.h"
#include "views/ViewBase.h"
#include "views/ViewKinds.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace qv {

// Read on each AskAddToPortfolio call; 0 means the add never asks.
uint32_t AddToPortfolioConfirmOption = 0;

namespace {

// Filled with the defaults on first use; SetPortfolioAddHooks replaces the whole set.
PortfolioAddHooks& Hooks()
{
    static PortfolioAddHooks hooks = DefaultPortfolioAddHooks();
    return hooks;
}

// -1 matches every kind, and list and portfolio views match each other, as both show a share list.
bool KindMatches(int32_t wanted, int32_t kind)
{
    if (wanted == -1 || wanted == kind)
        return true;
    return (wanted == kViewList || wanted == kViewPortfolio) && (kind == kViewList || kind == kViewPortfolio);
}

// Passed as the id to mean any window.
constexpr uint32_t kAnyId = 0xFFFFFFFF;

} // namespace

// With thisListOnly the loop ends after `first`. The table setting is read from the view's own
// list when it has one, else from the list being walked.
void InvalidateMatchingViews(ShareList* first, bool thisListOnly, int32_t kind, int32_t setting, uint32_t id,
                             const Portfolio* portfolio)
{
    // Worked out once, so every transactions view of the portfolio gets the same reload value.
    uint8_t mark = portfolio && portfolio->changed ? 1 : 0;
    for (ShareList* l = first; l; l = thisListOnly ? nullptr : l->next) {
        if (portfolio && l->source != portfolio)
            continue;
        for (CViewBase* v = l->views; v; v = v->nextInList) {
            if (!v->WindowExists() || !v->WindowVisible() || !KindMatches(kind, v->kind))
                continue;
            const ShareList* own = v->list ? v->list : l;
            if (setting != -1 && setting != own->tableSetting)
                continue;
            if (id != kAnyId && id != v->windowId)
                continue;
            if (v->kind == kViewTransactions && portfolio)
                v->reload = mark;
            v->InvalidateWindow();
        }
    }
}

namespace {

// A news list asks when bit 0 of viewState1 is set; a dealings list asks when, of the two bits in
// 0x60 of viewState2, only 0x20 is set.
bool AsksForRefresh(const ShareList* l)
{
    if (l->family == kFamilyNews)
        return (l->viewState1 & 1) != 0;
    if (l->family == kFamilyDealings)
        return (l->viewState2 & 0x60) == 0x20;
    return false;
}

} // namespace

// Each asking list gets one ID_REFRESH, posted to its first view with no second list. The current
// share list is replaced even when nothing is posted or list is null.
void PostListViewsRefresh(ShareList* list, bool force)
{
    ShareList* current = CurrentShareList();
    bool sameSource = current && list && current->sourceNumber == list->sourceNumber;
    if (!sameSource || force) {
        for (ShareList* l = ShareListChain(); l; l = l->next) {
            if (!AsksForRefresh(l))
                continue;
            for (CViewBase* v = l->views; v; v = v->nextInList) {
                if (v->secondList)
                    continue;
                PostProgramMessage(*v, WM_COMMAND, ID_REFRESH);
                break;
            }
        }
    }
    CurrentShareList() = list;
}

// The refresh goes to the views of the whole program chain, not only of the given chain.
void RefreshShareLists(ShareList* chain)
{
    for (ShareList* l = chain; l; l = l->next)
        SetShareListSource(l, l->source, 0, 0, false, true);
    SendMessageToViews(ShareListChain(), WM_COMMAND, ID_REFRESH, 0, false, -1, -1);
}

// Null portfolio: every list with a source is reset; lists with no source never are.
void RefreshListsOfPortfolio(const Portfolio* portfolio)
{
    for (ShareList* l = ShareListChain(); l; l = l->next) {
        if (!l->source || (portfolio && l->source->number != portfolio->number))
            continue;
        SetShareListSource(l, l->source, 0, 0, false, true);
    }
    SendMessageToViews(ShareListChain(), WM_COMMAND, ID_REFRESH, 0, false, -1, -1);
}

// Null marks every portfolio; otherwise the portfolio itself and every portfolio that includes it.
void MarkPortfoliosChanged(Portfolio* portfolio)
{
    for (Portfolio* p = PortfolioChain(); p; p = p->next)
        if (!portfolio || PortfolioIncludes(p, portfolio->number))
            p->changed = 1;
    if (portfolio)
        portfolio->changed = 1;
}

std::function<void(const Portfolio*)>& PortfolioChangeListener()
{
    static std::function<void(const Portfolio*)> listener;
    return listener;
}

// Groups are rebuilt first, so the lists reset next read the rebuilt entries; then the changed
// flags, the listener, and a repaint of every visible view.
void NotifyPortfolioChanged(Portfolio* portfolio)
{
    for (Portfolio* p = PortfolioChain(); p; p = p->next)
        if (p->type == kGroupPortfolio && (!portfolio || PortfolioIncludes(p, portfolio->number)) && Hooks().rebuildGroup)
            Hooks().rebuildGroup(p);
    RefreshListsOfPortfolio(portfolio);
    MarkPortfoliosChanged(portfolio);
    if (const auto& listener = PortfolioChangeListener())
        listener(portfolio);
    InvalidateMatchingViews(ShareListChain(), false, -1, -1, kAnyId, nullptr);
}

void NotifyCashChanged() { InvalidateMatchingViews(ShareListChain(), false, -1, -1, kAnyId, nullptr); }

// Example: option 0x4000 | 5 asks from 5 shares, so an add of 3 goes ahead silently; 0x8000 asks
// even for one. snprintf cuts the text at 400 bytes for a very long name.
bool AskAddToPortfolio(const Portfolio* portfolio, int32_t count)
{
    uint32_t option = AddToPortfolioConfirmOption;
    bool ask = (option & 0x8000) || ((option & 0x4000) && count >= int32_t(option & 0x1FFF));
    if (!ask)
        return true;
    std::string name = PortfolioDisplayName(portfolio);
    char text[400];
    if (count == 1)
        std::snprintf(text, sizeof text, "Do you want to add this share to '%s' portfolio?", name.c_str());
    else
        std::snprintf(text, sizeof text, "Do you want to add these %i shares to '%s' portfolio?", int(count),
                      name.c_str());
    return ShowMessage(text, {}, MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes;
}

namespace {

// 64 bytes is 8 more entries of 8 bytes each growth.
constexpr uint32_t kGrowBytes = 64;

// Two entries are the same when both the record and its count agree.
bool SameEntry(const RecordCursor& a, const RecordCursor& b)
{
    return a.record == b.record && a.count == b.count;
}

// Entries before the end marker, bounded by the array.
uint32_t CountEntries(const Portfolio& p)
{
    // With no array the count is 0; the scan stops at the first empty record or at the array's
    // end.
    uint32_t slots = PortfolioEntrySlots(p);
    uint32_t n = 0;
    while (p.entries && n < slots && p.entries[n].record)
        ++n;
    return n;
}

// Copies only the first count entries into the larger array and then frees the old one; when the
// allocation fails the old array is kept and false is returned.
bool GrowEntries(Portfolio& p, uint32_t count)
{
    uint32_t slots = PortfolioEntrySlots(p) + kGrowBytes / 8;
    auto* grown = static_cast<RecordCursor*>(ProCalloc(slots, sizeof(RecordCursor), "Portfolio entries"));
    if (!grown)
        return false;
    if (p.entries)
        std::memcpy(static_cast<void*>(grown), p.entries, sizeof(RecordCursor) * count);
    ProFree(p.entries);
    p.entries = grown;
    p.entryBytes = slots * uint32_t(sizeof(RecordCursor));
    return true;
}

void Save(Portfolio* p)
{
    if (Hooks().save)
        Hooks().save(p);
}

} // namespace

// Example: a portfolio with no array first gets 8 slots (entry bytes set to 0 before growing); the
// first add stores at 0 with its marker at 1. With S slots the array grows when n + 2 >= S, so
// with 8 slots the add at n = 6 grows it to 16.
int32_t AddPortfolioEntry(Portfolio* p, const RecordCursor& entry, bool save)
{
    if (!p || !entry.record)
        return 0;
    if (!p->entries) {
        p->entryBytes = 0;
        if (!GrowEntries(*p, 0))
            return 0;
        p->current = p->last = p->firstVisible = 0;
    }
    uint32_t n = CountEntries(*p);
    for (uint32_t i = 0; i < n; ++i)
        if (SameEntry(p->entries[i], entry))
            return 0;
    // Counted as the stored 8-byte entries: the entry, its end marker and one more must fit.
    if (n + 2 >= PortfolioEntrySlots(*p) && !GrowEntries(*p, n))
        return 0;
    p->entries[n] = entry;
    p->entries[n + 1] = RecordCursor{};
    p->changed = 1;
    // last indexes the newest entry, not the count.
    p->last = int32_t(n);
    if (save)
        Save(p);
    return 1;
}

// Set only when an add makes a new portfolio.
Portfolio*& LastChosenPortfolio()
{
    static Portfolio* last = nullptr;
    return last;
}

// newPortfolio and chooseMember stay empty, so until they are set CanAddToPortfolio refuses adds
// to no portfolio or to a group.
PortfolioAddHooks DefaultPortfolioAddHooks()
{
    PortfolioAddHooks hooks;
    hooks.save = [](Portfolio* p) { SavePortfolio(p, false); };
    hooks.prepareUndo = [](const Portfolio* p) { PrepareUndoStep(kUndoChange, p, nullptr); };
    hooks.pushUndo = [](uint32_t kind, Portfolio* p) { PushUndoStep(kind, p); };
    hooks.rebuildGroup = [](Portfolio* group) { RebuildGroupPortfolio(group); };
    return hooks;
}

void SetPortfolioAddHooks(PortfolioAddHooks hooks)
{
    Hooks() = std::move(hooks);
}

bool CanAddToPortfolio(const Portfolio* portfolio)
{
    if (!portfolio)
        return bool(Hooks().newPortfolio);
    if (portfolio->type == kGroupPortfolio)
        return bool(Hooks().chooseMember);
    return true;
}

// Note the inverted result: 0 on success, 1 on failure, a duplicate included. A new portfolio is
// made with an empty prompt, and a list is got for it only when none was given.
int32_t AddToListPortfolio(ShareList* list, const RecordCursor& entry, bool save)
{
    if (list && list->source)
        return AddPortfolioEntry(list->source, entry, save) == 1 ? 0 : 1;
    Portfolio* made = Hooks().newPortfolio ? Hooks().newPortfolio("") : nullptr;
    if (!made)
        return 1;
    LastChosenPortfolio() = made;
    if (!list)
        GetShareListForSource(made);
    return AddPortfolioEntry(made, entry, save) == 1 ? 0 : 1;
}

namespace {

// The order is: make a portfolio if none was given, confirm, pick a group member, prepare the undo
// step, add, save, broadcast, push the undo step. A Cancel at any dialog returns false before the
// undo step is prepared. The count runs up to last, stopping at the first empty record.
bool AddRun(Portfolio* p, const RecordCursor* first, const RecordCursor* last, const char* prompt, bool single)
{
    int32_t n = 1;
    if (!single) {
        n = 0;
        for (const RecordCursor* e = first; e && e <= last && e->record; ++e)
            ++n;
    }
    if (!p) {
        p = Hooks().newPortfolio ? Hooks().newPortfolio(prompt) : nullptr;
        if (!p)
            return false;
        LastChosenPortfolio() = p;
    }
    if (!AskAddToPortfolio(p, n))
        return false;
    if (p->type == kGroupPortfolio) {
        p = Hooks().chooseMember ? Hooks().chooseMember(p) : nullptr;
        if (!p)
            return false;
    }
    if (Hooks().prepareUndo)
        Hooks().prepareUndo(p);
    if (single) {
        // A duplicate single share returns false here, with no broadcast and no undo step pushed.
        if (AddPortfolioEntry(p, *first, true) == 0)
            return false;
    } else {
        // In a run, duplicates are skipped silently and nothing is saved per entry; one save
        // follows the loop.
        for (int32_t i = 0; i < n; ++i)
            AddPortfolioEntry(p, first[i], false);
        Save(p);
    }
    NotifyPortfolioChanged(p);
    InvalidateMatchingViews(ShareListChain(), false, -1, -1, kAnyId, nullptr);
    if (Hooks().pushUndo)
        Hooks().pushUndo(single ? kUndoAddShare : kUndoAddShares, p);
    return true;
}

} // namespace

// The same entry is passed as first and last, and single fixes the count at 1.
bool AddShareToPortfolio(Portfolio* portfolio, const RecordCursor& entry, const char* prompt)
{
    return AddRun(portfolio, &entry, &entry, prompt, true);
}

bool AddSharesToPortfolio(Portfolio* portfolio, const RecordCursor* first, const RecordCursor* last,
                          const char* prompt)
{
    // A null run is refused before any dialog is shown.
    if (!first)
        return false;
    return AddRun(portfolio, first, last, prompt, false);
}

} // namespace qv
