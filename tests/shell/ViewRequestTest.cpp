// Tests of the view request behind every command that shows a view.
#include "shell/ViewRequest.h"

#include "views/ViewKinds.h"

#include <gtest/gtest.h>
#include <set>
#include <tuple>
#include <vector>

using namespace qv;

// Forward, list and portfolio go to the daily chart and the chart goes to details. With a parent
// link and a data-mining previous list, the chart returns there instead. Details go to the
// portfolio when the portfolio flag is set and otherwise to the list, unless transactions is the
// previous list. Backward runs the same ring in reverse. -1 means the kind takes no part in the
// cycle.
TEST(ViewRequest, CyclingRunsListGraphDetailsBothWays)
{
    struct Case {
        bool next;
        int32_t kind;
        bool parentLink;
        int32_t previousList;
        bool portfolio;
        int32_t to;
    };
    for (const Case& c : std::vector<Case>{
             {true, kViewList, false, -1, false, kViewDailyChart},
             {true, kViewPortfolio, false, -1, false, kViewDailyChart},
             {true, kViewDailyChart, false, -1, false, kViewDetails},
             {true, kViewDailyChart, true, kViewDataMining, false, kViewDataMining},
             {true, kViewDetails, false, -1, true, kViewPortfolio},
             {true, kViewDetails, false, -1, false, kViewList},
             {true, kViewDetails, false, kViewTransactions, true, kViewTransactions},
             {false, kViewList, false, -1, false, kViewDetails},
             {false, kViewDetails, false, -1, false, kViewDailyChart},
             {false, kViewDailyChart, false, kViewList, true, kViewList},
             {true, kViewNews, false, -1, false, -1},
             {false, kViewTicker, false, -1, false, -1},
             // A cash entry has no share to chart or detail, either way.
             {true, kViewCash, false, -1, true, -1},
             {false, kViewCash, false, -1, true, -1},
         })
        EXPECT_EQ(CycleViewKind(c.next, c.kind, c.parentLink, c.previousList, c.portfolio), c.to)
            << c.next << " " << c.kind;
}

TEST(ViewRequest, ReferenceKindAndNothingToDo)
{
    // Lists and portfolios refer to the list, details requested from a portfolio refer to the
    // portfolio, and a chart keeps its own kind.
    EXPECT_EQ(RequestReferenceKind(kViewList, kViewList), kViewList);
    EXPECT_EQ(RequestReferenceKind(kViewList, kViewPortfolio), kViewList);
    EXPECT_EQ(RequestReferenceKind(kViewDetails, kViewPortfolio), kViewPortfolio);
    EXPECT_EQ(RequestReferenceKind(kViewDataMining, kViewList), kViewList);
    EXPECT_EQ(RequestReferenceKind(kViewDailyChart, kViewList), kViewDailyChart);

    // Each tuple is the view kind, the reference kind, whether the found window already has a
    // source, and the expected answer.
    for (const auto& [kind, reference, foundHasSource, looks] : std::vector<std::tuple<int32_t, int32_t, bool, bool>>{
             {kViewPortfolio, kViewList, false, true},
             {kViewTransactions, -1, false, true},
             {kViewDailyChart, kViewPortfolio, false, true},
             {kViewDetails, kViewList, true, true},
             {kViewDailyChart, kViewList, false, false},
             {kViewList, kViewPortfolio, true, false},
             {kViewNews, kViewTransactions, true, false},
         })
        EXPECT_EQ(RequestLooksForSource(kind, reference, foundHasSource), looks) << kind << " " << reference;

    // Nothing changes only when the kinds and numbers agree. A portfolio is never treated as
    // unchanged, even with equal numbers.
    EXPECT_TRUE(RequestChangesNothing(kViewList, kViewList, 4, 4, 0, 0));
    EXPECT_FALSE(RequestChangesNothing(kViewList, kViewList, 5, 4, 0, 0));
    EXPECT_FALSE(RequestChangesNothing(kViewPortfolio, kViewPortfolio, 4, 4, 0, 0));
    EXPECT_FALSE(RequestChangesNothing(kViewList, kViewDetails, 4, 4, 0, 0));

    // A new-window request has no current number (-1). Cash answers with its own kind, and a chart
    // with the number passed in.
    EXPECT_EQ(RequestCurrentNumber(kRequestNewWindow, kViewList, 2), -1);
    EXPECT_EQ(RequestCurrentNumber(0, kViewCash, 2), kViewCash);
    EXPECT_EQ(RequestCurrentNumber(0, kViewDailyChart, 2), 2);
}

TEST(ViewRequest, LinkedViewsFollowOnlyBetweenListKinds)
{
    // A linked view follows only when both kinds are list kinds and differ. Portfolio and
    // transactions count as one, and a graph source never moves the linked view.
    EXPECT_EQ(LinkedViewFollowKind(kViewList, kViewPortfolio, 0), kViewPortfolio);
    EXPECT_EQ(LinkedViewFollowKind(kViewPortfolio, kViewTransactions, 0), -1) << "2 and 4 count as one";
    EXPECT_EQ(LinkedViewFollowKind(kViewList, kViewList, 0), -1);
    EXPECT_EQ(LinkedViewFollowKind(kViewDailyChart, kViewList, 0), -1) << "a graph only refreshes";
    EXPECT_EQ(LinkedViewFollowKind(kViewPortfolio, kViewDailyChart, 0), -1);
    // kRequestKeepOwnList makes a chart linked to a portfolio follow as a list, but not one linked
    // to a list.
    EXPECT_EQ(LinkedViewFollowKind(kViewPortfolio, kViewDailyChart, kRequestKeepOwnList), kViewList);
    EXPECT_EQ(LinkedViewFollowKind(kViewList, kViewDailyChart, kRequestKeepOwnList), -1);
}

TEST(ViewRequest, ListCommandIdsMapToOneNumberAndFamilyEach)
{
    // Ids from all four families for every list number must be distinct and must map back to that
    // number. An id of 0 means the family has no command for the number, as Show has none for 22.
    std::set<uint32_t> seen;
    for (int32_t n = 0; n < kListNumberCount; ++n) {
        for (uint32_t id : {ShowListCommandId(n), ShowListSameWindowCommandId(n, 0), ShowListSameWindowCommandId(n, 1),
                            UseListCommandId(n)}) {
            if (id == 0)
                continue;
            EXPECT_TRUE(seen.insert(id).second) << id;
            EXPECT_EQ(LookupListCommand(id).number, n) << id;
        }
    }
    // Fixed ids pin the lookup to its family and number, and show that only some ids need a share
    // that can be shown.
    EXPECT_EQ(LookupListCommand(26915).family, ListCommandFamily::Show);
    EXPECT_EQ(LookupListCommand(26915).number, 4);
    EXPECT_EQ(LookupListCommand(25042).family, ListCommandFamily::ShowSameWindow);
    EXPECT_FALSE(LookupListCommand(25042).needsShowableShare);
    EXPECT_TRUE(LookupListCommand(26998).needsShowableShare);
    EXPECT_EQ(LookupListCommand(26443).family, ListCommandFamily::Use);
    EXPECT_EQ(LookupListCommand(26443).number, 9);
    EXPECT_EQ(LookupListCommand(27060).number, 25);
    EXPECT_EQ(ShowListCommandId(22), 0u);
    EXPECT_EQ(LookupListCommand(20316).family, ListCommandFamily::None);
}

TEST(ViewRequest, UpdateRulesOfTheCurrentShareAndListCommands)
{
    // A list view with a current share and list 4. Each copy below changes one or two facts, so
    // each case isolates one rule.
    CommandFacts list;
    list.activeKind = kViewList;
    list.hasList = true;
    list.listHasCurrent = true;
    list.listFamily = 0;
    list.hasCurrentShare = true;
    list.canShowCurrentShare = true;
    list.listNumber = 4;

    CommandFacts graph = list;
    graph.activeKind = kViewDailyChart;
    CommandFacts busy = list;
    busy.busy = true;
    CommandFacts cash = list;
    cash.activeKind = kViewCash;
    cash.listFamily = 3;
    CommandFacts ticker = list;
    ticker.activeKind = kViewTicker;
    ticker.canShowCurrentShare = false;
    CommandFacts training = graph;
    training.graphTraining = true;
    training.canShowCurrentShare = false;
    const CommandFacts none;

    struct Case {
        uint32_t id;
        const CommandFacts* facts;
        bool enabled, checked;
    };
    // Each case gives the command, the facts, and the enabled and checked states it expects. The
    // graph command is checked only while a chart is active, a busy shell disables it, and cash
    // has no share to graph.
    for (const Case& c : std::vector<Case>{
             {kCommandGraphCurrent, &list, true, false},
             {kCommandGraphCurrent, &graph, true, true},
             {kCommandGraphCurrent, &busy, false, false},
             {kCommandGraphCurrent, &cash, false, false},
             {kCommandGraphCurrentBar, &ticker, false, false},
             {kCommandViewCurrentList, &ticker, true, false},
             {kCommandViewCurrentListBar, &ticker, false, false},
             {kCommandTicker, &training, false, false},
             {kCommandUnpricedShares, &graph, false, false},
             {kCommandFindShare, &none, false, false},
             {ShowListCommandId(4), &list, true, true},
             {ShowListCommandId(16), &list, false, false},
             {ShowListSameWindowCommandId(4, 0), &ticker, false, false},
             {ShowListSameWindowCommandId(4, 1), &ticker, true, false},
             {UseListCommandId(4), &graph, true, true},
             {UseListCommandId(4), &training, false, true},
             {UseListCommandId(4), &cash, false, false},
         }) {
        CommandUiState s = CommandUpdateState(c.id, *c.facts);
        EXPECT_TRUE(s.known) << c.id;
        EXPECT_EQ(s.enabled, c.enabled) << c.id;
        EXPECT_EQ(s.checked, c.checked) << c.id;
    }
    // An id outside every rule is reported as not known, so the caller keeps its own state.
    EXPECT_FALSE(CommandUpdateState(57665, list).known);
}
