// Data-mining filters and their criteria: the global filter list, the current filter, and the
// read-only filters made from built-in definition tables.
#include "core/DMFilter.h"

#include <algorithm>

namespace qv {

namespace {

// The process-wide state behind the functions below: the list owns every filter, while current and
// the observers are plain pointers; ClearFilterList and RemoveDMFilter reset current when its
// filter leaves.
struct FilterState {
    std::vector<std::unique_ptr<DMFilter>> filters;
    DMFilter* current = nullptr;
    std::vector<FilterObserver*> observers;
    // Only bit 1 (value 2) is read, by LoadEditionFilters; it is set through SetEditionOptionByte.
    uint8_t editionOption = 0;
};

FilterState& State()
{
    // A function-local static is built on its first use, so any function here may be called first.
    static FilterState state;
    return state;
}

constexpr uint16_t kSecondOfJanuary2004 = (104 << 9) | (0 << 5) | 1;
constexpr uint16_t kSecondOfAugust2004 = (104 << 9) | (7 << 5) | 1;
constexpr uint32_t kNoSetting = 0xFFFFFFFF;
// kNoSetting fills the 32-bit setting; kNoSecondSetting is the largest value of the criterion's
// 16-bit secondSetting, so MakeCriterion's narrowing keeps it intact.
constexpr uint32_t kNoSecondSetting = 65535;
constexpr uint32_t kDefaultFirstDate = PeriodWord(PeriodUnit::Date, kSecondOfJanuary2004);
constexpr uint32_t kDefaultSecondDate = PeriodWord(PeriodUnit::Date, kSecondOfAugust2004);
// Read-only keeps these filters out of the filter file, and the edition flag lets
// RemoveEditionFilters find them; since these flags are non-zero, MakeCriterion locks their
// criteria.
constexpr uint8_t kEditionFilterFlags = kFilterReadOnly | kFilterEdition;

// A definition with the tables' defaults: setting -1 for price and moving-average kinds, 0 for the
// others; no second setting; from 2 January to 2 August 2004.
CriterionDefinition Def(int32_t kind, int32_t parameter, float lower, float upper,
                        uint32_t firstDate = kDefaultFirstDate)
{
    CriterionDefinition d;
    d.kind = kind;
    d.parameter = parameter;
    d.setting = kind <= 1 ? kNoSetting : 0;
    d.secondSetting = kNoSecondSetting;
    d.lower = lower;
    d.upper = upper;
    d.firstDate = firstDate;
    d.secondDate = kDefaultSecondDate;
    return d;
}

// Replaces both settings that Def defaulted, e.g. WithSettings(Def(13, 0, 0, kNoUpperLimit), 1, 7)
// gives setting 1 and second setting 7.
CriterionDefinition WithSettings(CriterionDefinition d, uint32_t setting, uint32_t secondSetting)
{
    d.setting = setting;
    d.secondSetting = secondSetting;
    return d;
}

// The unit goes in the high half and the count in the low half, e.g. DaysAgo(20) = 1 << 16 | 20 =
// 65556.
uint32_t DaysAgo(uint16_t n) { return PeriodWord(PeriodUnit::Days, n); }
uint32_t MonthsAgo(uint16_t n) { return PeriodWord(PeriodUnit::Months, n); }
// Moving-average setting: bits 0-3 the average type, 4-17 the first period, 18-31 the second.
uint32_t AverageSetting(uint32_t type, uint32_t first, uint32_t second) { return type | first << 4 | second << 18; }

// A default entry has kind -1, which is where AddPredefinedFilter's walk stops; each table below
// ends with it.
const CriterionDefinition kEnd{};

// Each table function returns a fresh vector, so a pointer from its data() stays valid only until
// the end of the full expression that uses it, as in LoadEditionFilters.
std::vector<CriterionDefinition> MomentumDefinitions()
{
    // The kind-1 entry's setting is AverageSetting(1, 20, 60) = 1 | 20 << 4 | 60 << 18 = 1 + 320 +
    // 15728640 = 15728961.
    return {Def(0, 5, 5, kNoUpperLimit, DaysAgo(20)), Def(0, 5, 10, kNoUpperLimit, DaysAgo(30)),
            Def(0, 5, 20, kNoUpperLimit, DaysAgo(60)), Def(0, 0, 15, kNoUpperLimit),
            WithSettings(Def(1, 6, 0, kNoUpperLimit, DaysAgo(20)), AverageSetting(1, 20, 60), kNoSecondSetting),
            kEnd};
}

std::vector<CriterionDefinition> BearishDefinitions()
{
    // Both settings become 0, and this is the one entry of the three tables that also sets both
    // dates to 0 rather than keeping Def's second date.
    CriterionDefinition daysSinceLow = WithSettings(Def(0, 12, 0, 50, 0), 0, 0);
    daysSinceLow.secondDate = 0;
    return {Def(0, 5, kNoLowerLimit, -20, DaysAgo(20)), Def(0, 5, -100, -25, MonthsAgo(2)),
            Def(3, 0, 25, 1000), Def(4, 1, 2, kNoUpperLimit), daysSinceLow,
            Def(0, 5, -80, -10, DaysAgo(40)), kEnd};
}

std::vector<CriterionDefinition> ValueGrowthDefinitions()
{
    return {Def(0, 5, 0, 15, DaysAgo(20)), Def(0, 5, 10, 30, MonthsAgo(6)), Def(4, 1, 0.3f, 0.8f),
            Def(7, 1, 2, 15), WithSettings(Def(13, 0, 0, kNoUpperLimit), 1, 7),
            WithSettings(Def(13, 3, 0, kNoUpperLimit), 1, 7), Def(4, 0, 0.3f, 0.8f), Def(3, 1, 5, 15),
            WithSettings(Def(2, 4, 10, 30), kNoSetting, 4), Def(2, 0, 100, kNoUpperLimit),
            WithSettings(Def(14, 15, 0, kNoUpperLimit), 1, 4), kEnd};
}

} // namespace

// Kind and parameter are narrowed to a byte and secondSetting to 16 bits; values wider than that
// keep only their low bits.
DMCriterion MakeCriterion(const CriterionDefinition& d, uint8_t flags)
{
    DMCriterion c;
    c.kind = uint8_t(d.kind);
    c.parameter = uint8_t(d.parameter);
    c.setting = d.setting;
    c.secondSetting = uint16_t(d.secondSetting);
    c.lower = d.lower;
    c.upper = d.upper;
    c.firstDate = d.firstDate;
    c.secondDate = d.secondDate;
    c.mode = 2;
    c.locked = flags != 0 ? 1 : 0;
    c.dataMin = kNoUpperLimit; // an empty data range: the minimum above the maximum
    c.dataMax = kNoLowerLimit;
    return c;
}

// Axes hold positions from 1, so position 3 maps to criteria[2]; 0 or a position past the end (say
// 3 with two criteria) gives null instead of an out-of-range read.
const DMCriterion* DMFilter::axisCriterion(FilterAxis axis) const
{
    uint32_t position = axes[size_t(axis)];
    if (position == 0 || position > criteria.size())
        return nullptr;
    return &criteria[position - 1];
}

void CopyFilterSettings(const DMFilter& from, DMFilter& to)
{
    if (&from == &to)
        return;
    to.flags = from.flags;
    to.sourceKind = from.sourceKind;
    to.portfolioNumber = from.portfolioNumber;
    to.criteria = from.criteria;
    to.axes = from.axes;
    to.name = from.name;
    to.note = from.note;
}

std::vector<std::unique_ptr<DMFilter>>& FilterList() { return State().filters; }
DMFilter* CurrentFilter() { return State().current; }
void SetCurrentFilter(DMFilter* filter) { State().current = filter; }

namespace {

// An observer may leave (its window closes) while others are told: each is checked before its call.
template <class Call>
void TellObservers(Call call)
{
    // The list is copied because an observer's call may add or remove observers, which would
    // invalidate iterators over the live list; an observer added during the loop is not called
    // this round.
    const std::vector<FilterObserver*> observers = State().observers;
    for (FilterObserver* observer : observers)
        if (std::find(State().observers.begin(), State().observers.end(), observer) != State().observers.end())
            call(*observer);
}

void TellRemoved(const DMFilter* removed, DMFilter* replacement)
{
    TellObservers([&](FilterObserver& o) { o.FilterRemoved(removed, replacement); });
}

} // namespace

// Pointers are compared, so null or a filter that is not listed gives -1.
int FilterIndex(const DMFilter* filter)
{
    const auto& filters = FilterList();
    for (size_t i = 0; i < filters.size(); ++i)
        if (filters[i].get() == filter)
            return int(i);
    return -1;
}

void ClearFilterList()
{
    // The filters stay alive until every holder has let go of them.
    auto gone = std::move(State().filters);
    // A moved-from vector is valid but its contents are unspecified; clear() makes the list empty
    // for certain.
    State().filters.clear();
    State().current = nullptr;
    // Observers are told with null for both while gone still holds the filters, which are freed
    // only when this function returns.
    TellRemoved(nullptr, nullptr);
}

bool AddPredefinedFilter(std::string_view name, std::string_view note, uint16_t sourceKind, uint8_t flags,
                         const CriterionDefinition* definitions, int& counter)
{
    // FindFilterPosition is 1-based, so only -1 means the name is free; a taken name leaves both
    // the list and the counter unchanged.
    if (!definitions || FindFilterPosition(name) != -1)
        return false;
    auto filter = std::make_unique<DMFilter>();
    filter->name = std::string(name);
    filter->note = std::string(note);
    filter->flags = flags;
    filter->sourceKind = sourceKind;
    // The walk stops at the terminating negative kind, or at 0xFFFF criteria, the most that the
    // 16-bit criteria count of the filter file holds.
    for (const CriterionDefinition* d = definitions; d->kind >= 0 && filter->criteria.size() < 0xFFFF; ++d)
        filter->criteria.push_back(MakeCriterion(*d, flags));
    // Only filters with no flags get default axes, taken from the first three criteria, e.g. two
    // criteria give {1, 2, 0}; the edition's filters keep {0, 0, 0}.
    if (flags == 0)
        for (uint32_t axis = 0; axis < 3; ++axis)
            filter->axes[axis] = filter->criteria.size() > axis ? axis + 1 : 0;
    auto& filters = FilterList();
    bool wasEmpty = filters.empty();
    // Each filter goes to the head, so filters added one after another end up in the reverse of
    // the order they were added.
    filters.insert(filters.begin(), std::move(filter));
    if (wasEmpty)
        SetCurrentFilter(filters.front().get());
    ++counter;
    return true;
}

DMFilter* InsertFilter(std::unique_ptr<DMFilter> filter)
{
    auto& filters = FilterList();
    // The spot is just past the run of read-only filters at the head, or the end when every filter
    // is read-only.
    auto at = std::find_if(filters.begin(), filters.end(), [](const auto& f) { return !f->readOnly(); });
    DMFilter* inserted = filter.get();
    const bool wasEmpty = filters.empty();
    filters.insert(at, std::move(filter));
    // The first filter of an empty list becomes current, however it was added.
    if (wasEmpty)
        SetCurrentFilter(inserted);
    return inserted;
}

int FindFilterPosition(std::string_view name)
{
    const auto& filters = FilterList();
    for (size_t i = 0; i < filters.size(); ++i)
        if (filters[i]->name == name)
            return int(i) + 1;
    return -1;
}

void AddFilterObserver(FilterObserver* observer)
{
    auto& observers = State().observers;
    if (observer && std::find(observers.begin(), observers.end(), observer) == observers.end())
        observers.push_back(observer);
}

void RemoveFilterObserver(FilterObserver* observer) { std::erase(State().observers, observer); }

void RemoveDMFilter(DMFilter* filter)
{
    int index = FilterIndex(filter);
    if (index < 0)
        return;
    auto& filters = FilterList();
    // Ownership moves to gone before the erase, so the filter outlives the observer calls and is
    // freed on return.
    std::unique_ptr<DMFilter> gone = std::move(filters[size_t(index)]);
    filters.erase(filters.begin() + index);
    // Every holder of the removed filter, the current one among them, moves to the first filter that
    // is not the edition's; it is looked for once the filter is out, so no view keeps a pointer to it.
    auto next = std::find_if(filters.begin(), filters.end(), [](const auto& f) { return !(f->flags & kFilterEdition); });
    DMFilter* replacement = next == filters.end() ? nullptr : next->get();
    // Current changes only when it is the filter removed; observers are given the replacement
    // found above either way.
    if (CurrentFilter() == filter)
        SetCurrentFilter(replacement);
    TellRemoved(filter, replacement);
}

int DropFilterPortfolioSource(uint16_t portfolioNumber)
{
    // Every filter is changed before any observer is told, so each observer sees all the affected
    // filters already switched to the whole share list.
    std::vector<const DMFilter*> changed;
    for (const auto& f : FilterList()) {
        if (!(f->flags & kFilterPortfolioSource) || f->portfolioNumber != portfolioNumber)
            continue;
        f->flags &= uint8_t(~kFilterPortfolioSource);
        f->sourceKind = kWholeShareList;
        f->flags |= kFilterOutOfDate;
        changed.push_back(f.get());
    }
    for (const DMFilter* filter : changed)
        TellObservers([&](FilterObserver& o) { o.FilterSourceChanged(filter); });
    return int(changed.size());
}

void RemoveEditionFilters()
{
    // The search starts again after each removal because RemoveDMFilter erases from the list and
    // calls observers, which leaves an earlier iterator unusable; the loop ends once no edition
    // filter is left.
    for (;;) {
        auto& filters = FilterList();
        auto it = std::find_if(filters.begin(), filters.end(),
                               [](const auto& f) { return (f->flags & kFilterEdition) != 0; });
        if (it == filters.end())
            return;
        RemoveDMFilter(it->get());
    }
}

void SetEditionOptionByte(uint8_t value) { State().editionOption = value; }
uint8_t EditionOptionByte() { return State().editionOption; }

void LoadEditionFilters()
{
    // The previous edition filters are dropped first, so a call with the option's bit clear leaves
    // none of them.
    RemoveEditionFilters();
    if (!(EditionOptionByte() & 2))
        return;
    int made = 0;
    // Filters are added from 3 down to 1 because each goes to the head, which leaves filter 1
    // first; a name already in the list is skipped.
    AddPredefinedFilter("Ludrin Ossery filter 3", "Bullish Short-term Momentum", kWholeShareList,
                        kEditionFilterFlags, MomentumDefinitions().data(), made);
    AddPredefinedFilter("Ludrin Ossery filter 2", "Bearish Momentum", kWholeShareList, kEditionFilterFlags,
                        BearishDefinitions().data(), made);
    AddPredefinedFilter("Ludrin Ossery filter 1", "Value/Growth", kWholeShareList, kEditionFilterFlags,
                        ValueGrowthDefinitions().data(), made);
}

} // namespace qv
