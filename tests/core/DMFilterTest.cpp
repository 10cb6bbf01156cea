// Tests of data-mining filters and their criteria.
#include "core/DMFilter.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Fixture that resets the process-wide filter state after each test. The edition option byte goes
// back to 0 and the filter list is emptied, so every test starts with no filters and no current
// filter.
class DMFilterTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetEditionOptionByte(0);
        ClearFilterList();
    }
};

// Collects the filter names from the head of the list onward. Tests compare the whole vector, so
// it checks insertion positions as well as membership.
std::vector<std::string> Names()
{
    std::vector<std::string> names;
    for (const auto& f : FilterList())
        names.push_back(f->name);
    return names;
}

// Gives a name-only filter to InsertFilter and returns the pointer that InsertFilter hands back.
// The list owns the filter, so the pointer stays usable only while the filter is in the list.
DMFilter* UserFilter(const std::string& name)
{
    auto filter = std::make_unique<DMFilter>();
    filter->name = name;
    return InsertFilter(std::move(filter));
}

} // namespace

TEST_F(DMFilterTest, PredefinedFiltersKeepTableOrderAndTakeAxesOnlyWithoutFlags)
{
    // Only the first three entries are filled. The fourth keeps its default values and marks the
    // end of the table, which is why &table[3] later reads as a table with no criteria.
    CriterionDefinition table[4];
    for (int i = 0; i < 3; ++i) {
        // This gives kinds 2, 3 and 4, lower bounds 0, 1 and 2, and upper bounds 10, 11 and 12.
        table[i].kind = i + 2;
        table[i].lower = float(i);
        table[i].upper = float(i + 10);
    }
    // Counts each successful add; a refused add leaves it unchanged, as the checks of 2 below
    // show.
    int counter = 0;
    ASSERT_TRUE(AddPredefinedFilter("Mine", "note", 1, 0, table, counter));
    // The filter added later ends up ahead of "Mine" in the list.
    ASSERT_TRUE(AddPredefinedFilter("Locked", "", 4, kFilterReadOnly, table, counter));
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Locked", "Mine"}));
    EXPECT_EQ(CurrentFilter()->name, "Mine"); // the first filter added to an empty list

    // "Mine" has moved to position 1 because "Locked" went in front of it.
    const DMFilter& mine = *FilterList()[1];
    ASSERT_EQ(mine.criteria.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mine.criteria[i].kind, i + 2);
        EXPECT_EQ(mine.criteria[i].mode, 2);
        EXPECT_EQ(mine.criteria[i].locked, 0);
        // A criterion's working data range starts out inverted (min above max), meaning no data
        // has been seen yet.
        EXPECT_GT(mine.criteria[i].dataMin, mine.criteria[i].dataMax);
    }
    // With no flags, the third criterion becomes the Z axis.
    EXPECT_EQ(mine.axisCriterion(FilterAxis::Z), &mine.criteria[2]);
    const DMFilter& locked = *FilterList()[0];
    // The read-only flag locks the filter's criteria and leaves it without axis criteria.
    EXPECT_EQ(locked.criteria[0].locked, 1);
    EXPECT_EQ(locked.axisCriterion(FilterAxis::X), nullptr);

    // A taken name changes nothing; a table that ends at once makes a filter with no criteria.
    EXPECT_FALSE(AddPredefinedFilter("Mine", "", 1, 0, table, counter));
    // A null table is refused like a taken name, and the counter stays at 2.
    EXPECT_FALSE(AddPredefinedFilter("Other", "", 1, 0, nullptr, counter));
    EXPECT_EQ(counter, 2);
    ASSERT_TRUE(AddPredefinedFilter("Empty", "", 1, 0, &table[3], counter));
    EXPECT_TRUE(FilterList()[0]->criteria.empty());
    EXPECT_EQ(FilterList()[0]->axisCriterion(FilterAxis::X), nullptr);
}

TEST_F(DMFilterTest, UserFiltersGoBehindTheReadOnlyOnes)
{
    DMFilter* first = UserFilter("first");
    EXPECT_EQ(CurrentFilter(), first) << "the first filter of an empty list becomes current";
    // Option byte 2 makes LoadEditionFilters put three named filters at the head of the list.
    SetEditionOptionByte(2);
    LoadEditionFilters();
    // "second" goes in front of "first" but behind the edition filters, so a new user filter
    // starts the user section.
    UserFilter("second");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ludrin Ossery filter 1", "Ludrin Ossery filter 2",
                                                 "Ludrin Ossery filter 3", "second", "first"}));
    // Positions count from 0 at the head, including the three edition filters. Name matching is
    // case-sensitive, as the next line shows.
    EXPECT_EQ(FindFilterPosition("second"), 4);
    EXPECT_EQ(FindFilterPosition("Second"), -1);
    EXPECT_EQ(CurrentFilter(), first) << "a later filter leaves the current one";
}

TEST_F(DMFilterTest, EditionFiltersFollowTheOption)
{
    SetEditionOptionByte(2);
    LoadEditionFilters();
    // A second load still leaves three filters, so loading replaces the edition filters rather
    // than adding to them.
    LoadEditionFilters();
    ASSERT_EQ(FilterList().size(), 3u);
    const DMFilter& valueGrowth = *FilterList()[0];
    EXPECT_EQ(valueGrowth.note, "Value/Growth");
    EXPECT_EQ(valueGrowth.flags, 12);
    EXPECT_EQ(valueGrowth.sourceKind, 1);
    ASSERT_EQ(valueGrowth.criteria.size(), 11u);
    const DMCriterion& turnover = valueGrowth.criteria[8];
    EXPECT_EQ(turnover.kind, 2);
    EXPECT_EQ(turnover.parameter, 4);
    EXPECT_EQ(turnover.setting, 0xFFFFFFFFu);
    EXPECT_EQ(turnover.secondSetting, 4);
    EXPECT_EQ(FilterList()[1]->criteria.size(), 6u);
    const DMCriterion& daysSinceLow = FilterList()[1]->criteria[4];
    EXPECT_EQ(daysSinceLow.firstDate, 0u);
    EXPECT_EQ(daysSinceLow.secondDate, 0u);
    EXPECT_EQ(daysSinceLow.secondSetting, 0);
    const DMFilter& momentum = *FilterList()[2];
    ASSERT_EQ(momentum.criteria.size(), 5u);
    EXPECT_EQ(momentum.criteria[0].firstDate, PeriodWord(PeriodUnit::Days, 20));
    EXPECT_EQ(momentum.criteria[0].secondDate, uint32_t((104 << 9) | (7 << 5) | 1)); // 2 August 2004
    EXPECT_EQ(momentum.criteria[3].firstDate, uint32_t((104 << 9) | 1));             // 2 January 2004
    // The setting is a packed word: 1 + (20 << 4) + (60 << 18) = 1 + 320 + 15728640 = 15728961.
    EXPECT_EQ(momentum.criteria[4].setting, 1u | 20u << 4 | 60u << 18);
    EXPECT_EQ(momentum.criteria[0].upper, kNoUpperLimit);

    SetEditionOptionByte(0);
    // With the option at 0, loading removes the edition filters and clears the current filter.
    LoadEditionFilters();
    EXPECT_TRUE(FilterList().empty());
    EXPECT_EQ(CurrentFilter(), nullptr);
}

// Records what it is told, and reads the removed filter's name to show it is still alive then.
struct RecordingObserver : FilterObserver {
    // Each entry holds the removed filter's name, or "<all>" for a null one, paired with the
    // replacement it was given.
    std::vector<std::pair<std::string, DMFilter*>> moves;
    void FilterRemoved(const DMFilter* removed, DMFilter* replacement) override
    {
        // The removed filter is read during the call, which shows it is still alive when observers
        // are told.
        moves.emplace_back(removed ? removed->name : "<all>", replacement);
    }
    std::vector<std::string> sourceChanges;
    void FilterSourceChanged(const DMFilter* changed) override { sourceChanges.push_back(changed->name); }
};

TEST_F(DMFilterTest, RemovingAFilterMovesItsViewsAndTheCurrentFilterOn)
{
    SetEditionOptionByte(2);
    LoadEditionFilters();
    DMFilter* c = UserFilter("c");
    DMFilter* a = UserFilter("a");
    DMFilter* b = UserFilter("b");
    // "gone" is removed before any filter is, so it must record nothing.
    RecordingObserver first, second, gone;
    for (RecordingObserver* o : {&first, &second, &gone})
        AddFilterObserver(o);
    // Registering "first" again adds no second entry, because first.moves ends up equal to
    // second.moves.
    AddFilterObserver(&first); // once only
    RemoveFilterObserver(&gone);
    SetCurrentFilter(b);

    RemoveDMFilter(b); // b is the first filter that is not the edition's: a takes its place
    EXPECT_EQ(CurrentFilter(), a);
    DMFilter* d = UserFilter("d"); // now first of the user's filters
    SetCurrentFilter(c);
    RemoveDMFilter(a); // not current: its holders move to the first filter, not to the current one
    EXPECT_EQ(CurrentFilter(), c);
    RemoveDMFilter(c);
    // When the current filter c is removed, current passes to d, the first user filter.
    EXPECT_EQ(CurrentFilter(), d);
    RemoveDMFilter(d);
    // With no user filter left, the replacement is null, even though the three edition filters
    // remain.
    EXPECT_EQ(CurrentFilter(), nullptr);
    // Removing null does nothing; no entry for it appears in the recorded moves.
    RemoveDMFilter(nullptr);
    const std::vector<std::pair<std::string, DMFilter*>> told{{"b", a}, {"a", d}, {"c", d}, {"d", nullptr}};
    EXPECT_EQ(first.moves, told);
    EXPECT_EQ(second.moves, told);
    EXPECT_TRUE(gone.moves.empty());
    EXPECT_EQ(FilterList().size(), 3u);

    // Clearing the list tells observers once, with a null removed filter and a null replacement.
    ClearFilterList();
    EXPECT_EQ(first.moves.back(), (std::pair<std::string, DMFilter*>{"<all>", nullptr}));
    // Both observers are locals, so they are unregistered before the test returns and the registry
    // keeps no pointer to them.
    RemoveFilterObserver(&first);
    RemoveFilterObserver(&second);
}

// A deleted portfolio leaves no filter taking its rows from it: those filters take the whole list and
// their holders are told, once each; filters on another portfolio or on a list are left alone.
TEST_F(DMFilterTest, ADeletedSourcePortfolioMovesItsFiltersToTheWholeList)
{
    DMFilter* onThree = UserFilter("on three");
    DMFilter* onFour = UserFilter("on four");
    DMFilter* onList = UserFilter("on a list");
    onThree->flags = onFour->flags = kFilterPortfolioSource;
    onThree->portfolioNumber = 3;
    onFour->portfolioNumber = 4;
    onList->sourceKind = 9;
    onList->portfolioNumber = 3; // a number left from an earlier portfolio source
    RecordingObserver observer;
    AddFilterObserver(&observer);

    // Returns how many filters were moved off portfolio 3. The repeat finds none left.
    EXPECT_EQ(DropFilterPortfolioSource(3), 1);
    EXPECT_EQ(DropFilterPortfolioSource(3), 0);
    RemoveFilterObserver(&observer);
    EXPECT_EQ(observer.sourceChanges, std::vector<std::string>{"on three"});
    EXPECT_FALSE(onThree->flags & kFilterPortfolioSource);
    EXPECT_EQ(onThree->sourceKind, kWholeShareList);
    EXPECT_TRUE(onFour->flags & kFilterPortfolioSource);
    // This filter lacks the portfolio flag, so its leftover number 3 does not make it match.
    EXPECT_EQ(onList->sourceKind, 9);
    // A source change counts as a source change, not a removal, so no moves are reported.
    EXPECT_TRUE(observer.moves.empty());
}

// A copy replaces everything the target held and owns its criteria: editing one filter's criteria
// afterwards leaves the other's alone.
TEST_F(DMFilterTest, CopiedSettingsReplaceTheTargetsAndKeepTheirOwnCriteria)
{
    DMFilter from;
    from.flags = kFilterPortfolioSource;
    from.sourceKind = 9;
    from.portfolioNumber = 14;
    // The second MakeCriterion argument comes back as the criterion's locked value.
    from.criteria = {MakeCriterion({3, 1, 20, 0, 0, 50}, 0), MakeCriterion({7, 2, 0, 0, 1, 2}, 1)};
    from.axes = {2, 0, 1};
    from.name = "Growth";
    from.note = "Rising shares";

    DMFilter to;
    // The target's flags, including read-only, are replaced outright rather than merged.
    to.flags = kFilterOutOfDate | kFilterReadOnly;
    to.sourceKind = 1;
    to.criteria.resize(5);
    to.axes = {5, 4, 3};
    to.name = "Old";
    to.note = "Old note";

    CopyFilterSettings(from, to);
    EXPECT_EQ(to.flags, kFilterPortfolioSource);
    EXPECT_EQ(to.sourceKind, 9);
    EXPECT_EQ(to.portfolioNumber, 14);
    ASSERT_EQ(to.criteria.size(), 2u);
    EXPECT_EQ(to.criteria[1].kind, 7);
    EXPECT_EQ(to.criteria[1].locked, 1);
    EXPECT_EQ(to.axes, (std::array<uint32_t, 3>{2, 0, 1}));
    EXPECT_EQ(to.name, "Growth");
    EXPECT_EQ(to.note, "Rising shares");

    // Changing or shrinking the copy's criteria must leave the source's two criteria and their
    // values as they were.
    to.criteria[0].upper = 99;
    to.criteria.pop_back();
    EXPECT_EQ(from.criteria.size(), 2u);
    EXPECT_EQ(from.criteria[0].upper, 50);

    // Copying a filter onto itself leaves its criteria and name unchanged.
    CopyFilterSettings(to, to);
    EXPECT_EQ(to.criteria.size(), 1u);
    EXPECT_EQ(to.name, "Growth");
}
