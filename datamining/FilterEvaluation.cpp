// Filter runs into share lists and the filter-driven portfolio, the criteria pass and its work estimate.
#include "datamining/FilterEvaluation.h"

#include "core/ConfigState.h"
#include "core/Database.h"
#include "core/DateStepping.h"
#include "core/Memory.h"
#include "core/Portfolio.h"
#include "core/ShareList.h"
#include "datamining/CriterionKinds.h"
#include "datamining/CriterionValue.h"
#include "datamining/FilterValues.h"
#include "lists/ListRows.h"
#include "platform/ByteOrder.h"
#include "platform/MessageDispatch.h"
#include "portfolio/PortfolioRoutines.h"
#include "shell/LayoutSwitch.h"
#include "views/ViewBase.h"

#include <algorithm>
#include <vector>

namespace qv {
namespace {

// Sets the busy byte for a scope and puts back what it was.
class BusyScope {
public:
    // Saves the byte, so nested scopes restore the outer value in turn. Copying is deleted so the
    // restore happens once.
    BusyScope() : before_(DataMiningRunBusy) { DataMiningRunBusy = 1; }
    ~BusyScope() { DataMiningRunBusy = before_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    uint8_t before_;
};

Portfolio*& RememberedSourcePortfolio()
{
    static Portfolio* remembered = nullptr;
    return remembered;
}

// The remembered pointer is reused only while it is still in the chain with the same number and
// type; only the addresses are compared before any field is read. Otherwise the chain is
// rescanned, the last match wins since there is no break, and null is remembered when nothing
// matches.
Portfolio* FindSourcePortfolio(uint16_t number)
{
    Portfolio*& remembered = RememberedSourcePortfolio();
    for (Portfolio* p = PortfolioChain(); p; p = p->next)
        if (p == remembered && p->number == number && p->type == kUserPortfolio)
            return p;
    remembered = nullptr;
    for (Portfolio* p = PortfolioChain(); p; p = p->next)
        if (p->number == number && p->type == kUserPortfolio)
            remembered = p;
    return remembered;
}

bool UserPortfoliosExist()
{
    for (Portfolio* p = PortfolioChain(); p; p = p->next)
        if (p->type == kUserPortfolio)
            return true;
    return false;
}

// Room for `rows` rows and the zero row; the list's old array is freed.
void GiveRows(ShareList* list, uint32_t rows)
{
    // Capacity is rows + 1 for the zero row. The zero-filled array starts with every record null,
    // so the list reads as empty and all cursors are reset.
    ProFree(list->entries);
    list->capacity = int32_t(rows + 1);
    list->entries = static_cast<RecordCursor*>(ProCalloc(rows + 1, sizeof(RecordCursor), "Filter rows"));
    list->current = list->firstVisible = list->last = 0;
}

int32_t CountRows(const ShareList* list)
{
    int32_t n = 0;
    // Stops at the first null record, or at capacity when no zero row is reached.
    while (n < list->capacity && list->entries[n].record)
        ++n;
    return n;
}

// Mapping, statistics and the criteria pass over the list's rows.
int32_t EvaluateRows(ShareList* list, DMFilter& filter)
{
    // One slot beyond capacity so the terminating kNotACandidate always fits. Mapping, statistics
    // and clearing the out-of-date flag run under the busy byte; the criteria pass takes its own
    // busy scope.
    std::vector<uint32_t> positions(size_t(list->capacity) + 1, kNotACandidate);
    {
        BusyScope busy;
        MapRowsToCandidates(list->entries, FilterCandidates().rows, positions.data());
        UpdateFilterStatistics(list->entries, nullptr, positions.data(), &filter);
        filter.flags &= uint8_t(~kFilterOutOfDate);
    }
    return ApplyFilterCriteria(list, positions.data(), filter.criteria);
}

DMFilter* FilterNamed(const std::string& name)
{
    for (const auto& filter : FilterList())
        if (filter->name == name)
            return filter.get();
    return nullptr;
}

bool PassesBounds(const DMCriterion& c, bool hasValue, float value)
{
    // A share with no value passes only in mode 1. Inverted passes values strictly outside [lower,
    // upper]. For example, with bounds 5 to 10, the value 10 passes normally but fails when
    // inverted.
    if (!hasValue)
        return c.mode == 1;
    if (c.inverted)
        return value < c.lower || value > c.upper;
    return c.lower <= value && value <= c.upper;
}

} // namespace

void LoadFilterSourceRows(ShareList* list, DMFilter* filter)
{
    if (filter->flags & kFilterPortfolioSource) {
        LoadPortfolioRows(list, filter);
        return;
    }
    // The list kind goes into list->word, and the refresh then fills the rows from it.
    list->word = filter->sourceKind;
    RefreshListRows(list, false, false);
}

bool RunFilter(ShareList* list, DMFilter* filter, int32_t position)
{
    if (!list)
        return false;
    EnsureFilterCandidates();
    // With no filter given, position is a 1-based index into FilterList. When nothing is found the
    // list is left sized but empty, and the call still returns true; only a null list gives false.
    if (!filter && position >= 1 && size_t(position) <= FilterList().size())
        filter = FilterList()[size_t(position - 1)].get();
    GiveRows(list, FilterCandidateCount());
    if (!filter)
        return true;
    LoadFilterSourceRows(list, filter);
    EvaluateRows(list, *filter);
    return true;
}

int FillFilterPortfolio(DMFilter* currentFilter, Portfolio* portfolio)
{
    if (!currentFilter || !portfolio)
        return 0;
    EnsureFilterCandidates();
    const auto& filters = FilterList();
    if (portfolio->name.empty() && !filters.empty()) {
        // An empty name takes the filter at the stored position clamped into range, so a stored 0
        // with 3 filters picks the first.
        int position = LoadU16(Config().optionsA.data() + OptionBlockA::kFilterPosition);
        position = std::clamp(position, 1, int(filters.size()));
        portfolio->name = filters[size_t(position - 1)]->name;
    }
    // The lists showing the portfolio are collected before it is cleared, so they can be pointed
    // back at the refilled portfolio at the end.
    std::vector<ShareList*> showing;
    for (ShareList* l = ShareListChain(); l; l = l->next)
        if (l->source == portfolio)
            showing.push_back(l);
    ClearPortfolio(portfolio, false);
    portfolio->changed = 0;
    if (DMFilter* found = FilterNamed(portfolio->name.str())) {
        ShareList rows{};
        GiveRows(&rows, FilterCandidateCount());
        // The found filter's own source decides, not the current filter's.
        LoadFilterSourceRows(&rows, found);
        const int32_t kept = EvaluateRows(&rows, *found);
        for (int32_t i = 0; i < kept; ++i)
            AddPortfolioEntry(*portfolio, rows.entries[i]);
        portfolio->current = rows.current;
        portfolio->firstVisible = rows.firstVisible;
        // The local list's rows are freed here because the kept entries have already been copied
        // into the portfolio.
        ProFree(rows.entries);
    }
    for (ShareList* l : showing)
        SetShareListSource(l, portfolio, l->currentId, l->currentSub, true, true);
    return 1;
}

int32_t ApplyFilterCriteria(ShareList* list, uint32_t* positions, std::span<const DMCriterion> criteria)
{
    if (!list || !list->entries)
        return 0;
    // The cache size is read at the reset, before the pass, and decides the trim at the end.
    const uint64_t cacheBytes = ResetValueCacheMarks();
    int32_t kept = CountRows(list);
    {
        BusyScope busy;
        // Each active criterion compacts the surviving rows in place and narrows them further.
        // positions must hold at least kept + 1 entries, since a zero row and kNotACandidate end
        // each pass. For example, 5 rows with 2 passing leave entries[2] zeroed.
        for (const DMCriterion& c : criteria) {
            if (c.mode == 0)
                continue;
            const PreparedCriterion prepared = PrepareCriterion(c);
            int32_t out = 0;
            for (int32_t i = 0; i < kept; ++i) {
                float value = 0;
                const bool has = GetCriterionValue(prepared, list->entries[i], positions[i], value);
                if (!PassesBounds(c, has, value))
                    continue;
                list->entries[out] = list->entries[i];
                positions[out] = positions[i];
                ++out;
            }
            list->entries[out] = RecordCursor{};
            positions[out] = kNotACandidate;
            kept = out;
        }
    }
    list->firstVisible = 0;
    list->last = std::max(kept - 1, 0);
    // The current row is clamped into the kept rows; with none kept, every cursor reads 0.
    list->current = std::clamp(list->current, 0, list->last);
    if (!list->source)
        list->filledMark = kRowsCutByFilter;
    if (cacheBytes > kValueCacheTrimBytes)
        TrimValueCache();
    return kept;
}

void LoadPortfolioRows(ShareList* list, DMFilter* filter)
{
    if (!list || !filter)
        return;
    // With no user portfolio left the source is gone as surely as when another one is left.
    Portfolio* p = UserPortfoliosExist() ? FindSourcePortfolio(filter->portfolioNumber) : nullptr;
    if (!p) {
        // As when the portfolio's deletion was told (DropFilterPortfolioSource): the whole list, from
        // this run on.
        filter->flags &= uint8_t(~kFilterPortfolioSource);
        filter->sourceKind = kWholeShareList;
        list->word = filter->sourceKind;
        RefreshListRows(list, false, false);
        return;
    }
    // The rows are sized from the portfolio, which may hold more entries than the candidates.
    const uint32_t n = CountPortfolioEntries(*p);
    // The rows are replaced only when too small; otherwise the existing array is overwritten and
    // ended by a zero row.
    if (list->capacity < int32_t(n + 1))
        GiveRows(list, n);
    for (uint32_t i = 0; i < n; ++i)
        list->entries[i] = p->entries[i];
    list->entries[n] = RecordCursor{};
    list->current = p->current;
    list->firstVisible = p->firstVisible;
    list->last = n > 0 ? int32_t(n) - 1 : 0;
}

uint64_t EstimateFilterWork(std::span<const DMCriterion> criteria)
{
    uint64_t work = 0;
    for (const DMCriterion& criterion : criteria)
        work += EstimateCriterionWork(criterion);
    return work;
}

// Each value that is needed but not yet cached adds one candidate count. The key and date choices
// follow MovingAverageValue. For example, 2000 candidates with parameter 3 and neither value
// cached give 4000. Price work counts only for column ids -5 to -1.
uint64_t EstimateCriterionWork(const DMCriterion& c)
{
    const CriterionKind* kind = CriterionKindOf(c.kind);
    if (!kind)
        return 0;
    const uint64_t shares = FilterCandidateCount();
    const PackedDate reference = PackedDate(FilterCandidates().referenceDate);
    const int32_t first = PeriodStartDate(c.firstDate, reference);
    const int32_t second = PeriodStartDate(c.secondDate, reference);
    uint64_t work = 0;
    if (kind->valueClass == kValueMovingAverage) {
        const uint32_t type = c.setting & 0x0F;
        const uint32_t key1 = MovingAverageKey(type, (c.setting >> 4) & 0x3FFF);
        if (!IsValueCached(first, key1))
            work += shares;
        if (c.parameter == 0)
            return work;
        uint32_t key2 = key1;
        if (c.parameter == 7 || c.parameter == 8)
            key2 = MovingAverageKey(type, (c.setting >> 18) & 0x3FFF);
        else if (c.parameter == 5 || c.parameter == 6)
            key2 = 0;
        int32_t date = second;
        if (c.parameter >= 5)
            date = first;
        else if (c.parameter == 1 || c.parameter == 2)
            date = LatestDatabaseDate;
        if (!IsValueCached(date, key2))
            work += shares;
        return work;
    }
    if (kind->valueClass != kValuePrice)
        return 0;
    const int32_t id = GetCriterionColumnId(c);
    if (id < -5 || id > -1)
        return 0;
    if (!IsValueCached(first, 0))
        work += shares;
    if (CriterionDatesUsed(c) == 2 && !IsValueCached(second, 0))
        work += shares;
    return work;
}

// A null filter reaches every view of every list, except skip. Each post carries parameter 1.
void PostToAllViews(uint32_t message, const DMFilter* filter, const CViewBase* skip)
{
    for (ShareList* l = ShareListChain(); l; l = l->next)
        for (CViewBase* v = l->views; v; v = v->nextInList)
            if (v != skip && (!filter || v->GetDataMiningFilter() == filter))
                PostProgramMessage(*v, message, 1, 0);
}

} // namespace qv
