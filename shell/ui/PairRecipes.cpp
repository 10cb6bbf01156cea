// The table of what each window kind holds, the commands that change each thing, and the pairs
// sweep's recipes built from them.
#include "shell/ui/PairRecipes.h"

#include "shell/FrameMessages.h"
#include "views/ViewKinds.h"

#include <algorithm>
#include <array>
#include <map>

namespace qv {
namespace {

using enum HeldThing;

constexpr uint16_t kEveryKindHolds = HeldBit(Layout);

// Read from the windows' code: what a window of each kind shows of which thing. A chart's caption
// names the list, its setting and the current portfolio, and a chart follows a data-mining table's
// rows; a portfolio window's header counts the cash account attached to its portfolio, as the
// transactions header does; a data-mining window shows its filter's rows, which its filter may take
// from a portfolio; a cash statement merges the transactions of its account's portfolio.
constexpr KindHoldings kKinds[] = {
    {kViewDailyChart, "daily chart", kCommandNewDailyChart,
     HeldBit(Share) | HeldBit(GraphSetting) | HeldBit(Portfolio) | HeldBit(Filter)},
    {kViewList, "list", kCommandNewSharesList, HeldBit(ListTable) | HeldBit(Share)},
    {kViewPortfolio, "portfolio", kCommandNewPortfolio,
     HeldBit(Portfolio) | HeldBit(Group) | HeldBit(ListTable) | HeldBit(CashAccount) | HeldBit(Share)},
    {kViewDetails, "details", kCommandNewDetails, HeldBit(Share)},
    {kViewTransactions, "transactions", kCommandNewTransactions,
     HeldBit(Portfolio) | HeldBit(Group) | HeldBit(CashAccount)},
    {kViewDealings, "dealings", kCommandNewDealings, HeldBit(Share)},
    {kViewDataMining, "data mining", kCommandNewDataMining, HeldBit(Filter) | HeldBit(Portfolio) | HeldBit(Share)},
    {kViewCash, "cash account", kCommandNewCash, HeldBit(CashAccount) | HeldBit(Portfolio)},
    {kViewNews, "news", kCommandNewNews, HeldBit(NewsTable) | HeldBit(Share)},
    {kViewIntradayChart, "intraday chart", kCommandNewIntradayChart, HeldBit(Share) | HeldBit(GraphSetting)},
    {kViewTradeList, "trade list", kCommandNewTradeList, HeldBit(Share)},
    {kViewTicker, "ticker", kCommandNewTicker, 0},
};

// The commands that delete, rename or change each thing, run in a window of the driver's kind, their
// dialogs answered OK and their questions Yes: the bar's menus, the row and heading menus, the
// choosers behind them, the Window menu and the layouts saved and restored.
constexpr ThingRoutes kRoutes[] = {
    {Portfolio, kCommandNewPortfolio, "rename portfolio|delete a portfolio", PairSetup::FilterOnPortfolio},
    // The capital gains reports and their summaries over the transactions window, whose header and
    // rows they must leave as they are.
    {Portfolio, kCommandNewTransactions, "capital gains > ", PairSetup::None},
    {Group, kCommandNewPortfolio, "rename portfolio|delete a portfolio|delete > ", PairSetup::GroupCurrent},
    {Filter, kCommandNewDataMining, "filter note|this criteria|rename filter|delete filter", PairSetup::None},
    {ListTable, kCommandNewSharesList, "list tables > |remove column|link window|unlink window", PairSetup::None},
    {CashAccount, kCommandNewCash,
     "edit entry|delete entry|rename cash account|delete cash account|delete a cash account", PairSetup::None},
    {NewsTable, kCommandNewNews, "to delete on purge", PairSetup::None},
    {Share, kCommandNewSharesList, "change window > |link window|unlink window", PairSetup::None},
    {Layout, kCommandNewSharesList, "rename window layout|save and restore > ", PairSetup::None},
    {GraphSetting, kCommandNewDailyChart, "add indicator|edit indicator|zoom indicator|delete indicator",
     PairSetup::None},
};

// Graph > Legend: the floating legend of the active chart.
constexpr uint32_t kCommandChartLegend = 26061;

constexpr WindowStep Pair(uint32_t open, int from = 0) { return {open, from, true}; }

constexpr uint16_t kShareAndSetting = HeldBit(Share) | HeldBit(GraphSetting);

// The recipes proven before the table, each naming the things it watches. The recipes that delete
// or rename come last, so that what they remove is gone only for the recipes after them in a run.
// The shards take the recipes by their measured cost (`PairRecipeShard`), each running its own in
// this order.
std::vector<PairRecipe> ProvenRecipes()
{
    return {
        {"lists on one table", {{kCommandNewSharesList}, Pair(kCommandNewSharesList)}, 0, nullptr, nullptr, 0,
         HeldBit(ListTable) | HeldBit(Share)},
        {"portfolios", {{kCommandNewPortfolio}, Pair(kCommandNewPortfolio)}, 0, nullptr, nullptr, 0,
         HeldBit(Portfolio) | HeldBit(Share)},
        {"cash accounts", {{kCommandNewCash}, Pair(kCommandNewCash)}, 0, nullptr, nullptr, 0, HeldBit(CashAccount)},
        {"news tables", {{kCommandNewNews}, Pair(kCommandNewNews)}, 0, nullptr, nullptr, 0, HeldBit(NewsTable)},
        // A trade list shows the share of the window it was opened from, and one opened where no window
        // holds a share takes the program's current share only at its next refresh: both are opened
        // from a list on a share, so that a fresh one shows the share the second holds. Turned into
        // another kind of window, the first takes the group's list along, and the second then follows
        // another window's choice.
        {"trade lists", {{kCommandNewSharesList}, {kCommandNewTradeList, 0}, Pair(kCommandNewTradeList, 1)}, 1,
         "Change Window", nullptr, 0, HeldBit(Share)},
        {"data-mining windows", {{kCommandNewDataMining}, Pair(kCommandNewDataMining)}, 0, nullptr, nullptr, 0,
         HeldBit(Filter) | HeldBit(Share)},
        {"intraday charts", {{kCommandNewIntradayChart}, Pair(kCommandNewIntradayChart)}, 0, nullptr, nullptr, 0,
         kShareAndSetting},
        {"daily charts", {{kCommandNewDailyChart}, Pair(kCommandNewDailyChart)}, 0, nullptr, nullptr, 0,
         kShareAndSetting},
        {"details", {{kCommandNewDetails}, Pair(kCommandNewDetails)}, 0, nullptr, nullptr, 0, HeldBit(Share)},
        {"transactions",
         {{kCommandNewPortfolio}, {kCommandNewTransactions, 0}, Pair(kCommandNewTransactions, 1)},
         1, nullptr, nullptr, 0, HeldBit(Portfolio)},
        {"dealings", {{kCommandNewDealings}, Pair(kCommandNewDealings)}, 0, nullptr, nullptr, 0, HeldBit(Share)},
        {"three daily charts",
         {{kCommandNewDailyChart}, Pair(kCommandNewDailyChart), Pair(kCommandNewDailyChart)}, 0, nullptr, nullptr, 0,
         kShareAndSetting},
        {"three lists on one table",
         {{kCommandNewSharesList}, Pair(kCommandNewSharesList), Pair(kCommandNewSharesList)}, 0, nullptr, nullptr, 0,
         HeldBit(ListTable) | HeldBit(Share)},
        {"a list with its linked chart and details",
         {{kCommandNewSharesList}, Pair(kCommandNewDailyChart), Pair(kCommandNewDetails)}, 0, nullptr, nullptr, 0,
         HeldBit(Share)},
        {"a portfolio with its transactions", {{kCommandNewPortfolio}, Pair(kCommandNewTransactions)}, 0, nullptr,
         nullptr, 0, HeldBit(Portfolio)},
        {"a data-mining table with its chart", {{kCommandNewDataMining}, Pair(kCommandNewDailyChart)}, 0, nullptr,
         nullptr, 0, HeldBit(Filter) | HeldBit(Share)},
        {"transactions with their portfolio and its chart",
         {{kCommandNewPortfolio, kFromLayout, true}, {kCommandNewTransactions, 0}, Pair(kCommandNewDailyChart, 0)},
         1, nullptr, nullptr, 0, HeldBit(Portfolio)},
        // A list window opened anew shows a list of its own, so the chart's group is watched through the
        // details window that follows it.
        {"a chart with the details beside it",
         {{kCommandNewSharesList}, {kCommandNewDailyChart, 0}, Pair(kCommandNewDetails, 0)}, 1, nullptr, nullptr, 0,
         HeldBit(Share)},
        {"data-mining windows, their filter edited, renamed and deleted",
         {{kCommandNewDataMining}, Pair(kCommandNewDataMining), Pair(kCommandNewDailyChart)}, 0, nullptr,
         "filter note|this criteria|rename filter|delete filter", 0, HeldBit(Filter)},
        {"cash accounts, an entry edited and deleted, the account renamed and deleted",
         {{kCommandNewCash}, Pair(kCommandNewCash)}, 0, nullptr,
         "edit entry|delete entry|rename cash account|delete cash account|delete a cash account", 0,
         HeldBit(CashAccount)},
        // The Delete sub-menu takes shares out of the portfolio: the selected one, those above or below it
        // and then all.
        {"portfolios with their transactions, shares deleted, one renamed and deleted through the chooser",
         {{kCommandNewPortfolio}, Pair(kCommandNewPortfolio), Pair(kCommandNewTransactions)}, 0, nullptr,
         "delete > |rename portfolio|delete a portfolio", 0, HeldBit(Portfolio)},
        // The criteria panel docked beside each data-mining window: the first window's panel changes the
        // criteria of the filter both show, and the second's panel must show them as a new one does.
        {"data-mining windows, the criteria of their filter changed from the panel",
         {{kCommandNewDataMining}, Pair(kCommandNewDataMining)}, 0, nullptr,
         "this criteria|add criteria|filtering|invert selected range|filter note|axis criteria|swap criteria", 0,
         HeldBit(Filter)},
        // A chart's indicators are panes inside its window, kept with the chart's setting: added, zoomed
        // and deleted in one of two charts on one setting, they show in the other; and the floating
        // legend kept up over the first lists them. (Edit Indicator is offered with the real-time option
        // only.)
        {"daily charts, indicators added, zoomed and deleted",
         {{kCommandNewDailyChart}, Pair(kCommandNewDailyChart)}, 0, nullptr,
         "add indicator|edit indicator|zoom indicator|delete indicator", kCommandChartLegend, HeldBit(GraphSetting)},
        // The transactions window driven: a transaction edited (its price changed by the caller's
        // figure change before OK) and one deleted, from the bar and from the row's menu; the portfolio,
        // a second transactions window and the chart of the edited share must show it as fresh ones do.
        // Last of its shard: no recipe after it finds the transactions it changed and deleted gone.
        {"transactions, one edited and one deleted, with their portfolio and the share's chart",
         {{kCommandNewPortfolio, kFromLayout, true},
          {kCommandNewTransactions, 0},
          Pair(kCommandNewTransactions, 1),
          Pair(kCommandNewDailyChart, 1)},
         1, nullptr, "edit transaction|delete transaction", 0, HeldBit(Portfolio) | HeldBit(Share)},
        // A story marked to delete on purge shows its mark in every news window on the table (the purge
        // itself is left to the user).
        {"news tables, stories marked to delete on purge", {{kCommandNewNews}, Pair(kCommandNewNews)}, 0, nullptr,
         "to delete on purge", 0, HeldBit(NewsTable)},
    };
}

int32_t KindOpenedBy(uint32_t command)
{
    const NewWindowCommand* found = FindNewWindowCommand(command);
    return found ? found->kind : -1;
}

// A recipe of the thing's routes, driven in a window of the driver's kind, watching a window of each
// of the kinds, each opened from the driven one.
PairRecipe BuiltRecipe(const ThingRoutes& routes, const std::vector<const KindHoldings*>& kinds)
{
    PairRecipe recipe;
    const KindHoldings* driver = nullptr;
    for (const KindHoldings& kind : kKinds)
        if (kind.open == routes.driver)
            driver = &kind;
    recipe.name = std::string(HeldThingName(routes.thing)) + " changed in a " + (driver ? driver->name : "window") +
                  " (" + routes.edits + "), with";
    // A transactions window opens from a portfolio window: one is opened first where it is wanted.
    size_t at = 0;
    int from = 0;
    if (routes.driver == kCommandNewTransactions) {
        recipe.windows[at++] = {kCommandNewPortfolio};
        from = 1;
        recipe.driven = 1;
        recipe.windows[at++] = {routes.driver, 0};
    } else {
        recipe.windows[at++] = {routes.driver};
    }
    int portfolio = routes.driver == kCommandNewTransactions ? 0 : -1;
    for (const KindHoldings* kind : kinds) {
        if (kind->open == kCommandNewTransactions && portfolio < 0) {
            portfolio = int(at);
            recipe.windows[at++] = {kCommandNewPortfolio, from};
        }
        recipe.windows[at++] = Pair(kind->open, kind->open == kCommandNewTransactions ? portfolio : from);
        recipe.name += std::string(recipe.name.ends_with("with") ? " " : ", ") + "a " + kind->name;
    }
    recipe.edits = routes.edits;
    recipe.things = HeldBit(routes.thing);
    recipe.setup = routes.setup;
    return recipe;
}

std::vector<PairRecipe> BuildRecipes()
{
    std::vector<PairRecipe> recipes = ProvenRecipes();
    const size_t proven = recipes.size();
    for (const ThingRoutes& routes : kRoutes) {
        std::vector<const KindHoldings*> unwatched;
        for (const KindHoldings& kind : kKinds) {
            if (!(kind.things & HeldBit(routes.thing)) && !(kEveryKindHolds & HeldBit(routes.thing)))
                continue;
            const bool watched = std::any_of(recipes.begin(), recipes.begin() + std::ptrdiff_t(proven), [&](const PairRecipe& r) {
                return (r.things & HeldBit(routes.thing)) && RecipeWatchesKind(r, kind.kind);
            });
            if (!watched)
                unwatched.push_back(&kind);
        }
        // A few windows to a recipe (and room for a portfolio window a transactions window opens from).
        constexpr size_t kWatchedPerRecipe = 2;
        for (size_t from = 0; from < unwatched.size(); from += kWatchedPerRecipe) {
            const size_t to = std::min(unwatched.size(), from + kWatchedPerRecipe);
            recipes.push_back(BuiltRecipe(routes, {unwatched.begin() + std::ptrdiff_t(from), unwatched.begin() + std::ptrdiff_t(to)}));
        }
    }
    return recipes;
}

} // namespace

const char* HeldThingName(HeldThing thing)
{
    constexpr std::array<const char*, kHeldThingCount> kNames{
        "a portfolio", "a group", "a filter", "a list table", "a cash account",
        "a news table", "a share", "a window layout", "a graph setting",
    };
    return kNames[size_t(thing)];
}

std::span<const KindHoldings> KindHoldingsTable() { return kKinds; }

const KindHoldings* FindKindHoldings(int32_t kind)
{
    for (const KindHoldings& k : kKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

std::vector<int32_t> KindsWithoutHoldings(std::span<const int32_t> kinds)
{
    std::vector<int32_t> missing;
    for (int32_t kind : kinds)
        if (!FindKindHoldings(kind))
            missing.push_back(kind);
    return missing;
}

std::span<const ThingRoutes> ThingRoutesTable() { return kRoutes; }

bool RecipeWatchesKind(const PairRecipe& recipe, int32_t kind)
{
    for (const WindowStep& step : recipe.windows)
        if (step.open && step.watched && KindOpenedBy(step.open) == kind)
            return true;
    return false;
}

const std::vector<PairRecipe>& PairRecipes()
{
    static const std::vector<PairRecipe> recipes = BuildRecipes();
    return recipes;
}

namespace {

// Seconds each recipe took under the sanitizer build, two shards run side by side on two cores as CI
// runs them (the "took" lines of the sweep's output, 14 December 2026). A recipe not listed is taken
// to cost the mean of those listed; a test asks for every recipe to be listed.
const std::map<std::string, double, std::less<>>& RecipeCosts()
{
    static const std::map<std::string, double, std::less<>> costs{
        {"lists on one table", 141.7},
        {"portfolios", 145.4},
        {"cash accounts", 111.2},
        {"news tables", 270.7},
        {"trade lists", 10.7},
        {"data-mining windows", 87.6},
        {"intraday charts", 39.6},
        {"daily charts", 51.2},
        {"details", 38.3},
        {"transactions", 120.8},
        {"dealings", 297.7},
        {"three daily charts", 38.4},
        {"three lists on one table", 168.4},
        {"a list with its linked chart and details", 179.0},
        {"a portfolio with its transactions", 153.2},
        {"a data-mining table with its chart", 162.1},
        {"transactions with their portfolio and its chart", 317.8},
        {"a chart with the details beside it", 61.9},
        {"data-mining windows, their filter edited, renamed and deleted", 7.6},
        {"cash accounts, an entry edited and deleted, the account renamed and deleted", 13.0},
        {"portfolios with their transactions, shares deleted, one renamed and deleted through the chooser", 10.7},
        {"data-mining windows, the criteria of their filter changed from the panel", 24.3},
        {"daily charts, indicators added, zoomed and deleted", 29.3},
        {"transactions, one edited and one deleted, with their portfolio and the share's chart", 11.6},
        {"news tables, stories marked to delete on purge", 12.1},
        {"a portfolio changed in a portfolio (rename portfolio|delete a portfolio), with a data mining, a cash account", 11.3},
        {"a portfolio changed in a transactions (capital gains > ), with a data mining, a cash account", 2.8},
        {"a group changed in a portfolio (rename portfolio|delete a portfolio|delete > ), with a portfolio, a transactions", 8.2},
        {"a list table changed in a list (list tables > |remove column|link window|unlink window), with a portfolio", 12.6},
        {"a cash account changed in a cash account (edit entry|delete entry|rename cash account|delete cash account|delete a cash account), with a portfolio, a transactions", 11.3},
        {"a share changed in a list (change window > |link window|unlink window), with a news", 205.0},
        {"a window layout changed in a list (rename window layout|save and restore > ), with a daily chart, a list", 15.0},
        {"a window layout changed in a list (rename window layout|save and restore > ), with a portfolio, a details", 11.7},
        {"a window layout changed in a list (rename window layout|save and restore > ), with a transactions, a dealings", 40.6},
        {"a window layout changed in a list (rename window layout|save and restore > ), with a data mining, a cash account", 11.7},
        {"a window layout changed in a list (rename window layout|save and restore > ), with a news, a intraday chart", 22.4},
        {"a window layout changed in a list (rename window layout|save and restore > ), with a trade list, a ticker", 21.5},
    };
    return costs;
}

std::vector<int> DealRecipes(int count)
{
    const std::vector<PairRecipe>& recipes = PairRecipes();
    const auto& costs = RecipeCosts();
    double mean = 1;
    if (!costs.empty()) {
        mean = 0;
        for (const auto& [name, cost] : costs)
            mean += cost;
        mean /= double(costs.size());
    }
    std::vector<double> cost(recipes.size(), mean);
    for (size_t i = 0; i < recipes.size(); ++i)
        if (auto found = costs.find(recipes[i].name); found != costs.end())
            cost[i] = found->second;
    std::vector<size_t> order(recipes.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&cost](size_t a, size_t b) { return cost[a] > cost[b]; });
    std::vector<double> load(size_t(count), 0);
    std::vector<int> shard(recipes.size(), 1);
    for (size_t i : order) {
        const size_t least = size_t(std::min_element(load.begin(), load.end()) - load.begin());
        load[least] += cost[i];
        shard[i] = int(least) + 1;
    }
    return shard;
}

} // namespace

bool PairRecipeCostMeasured(size_t recipe)
{
    return recipe < PairRecipes().size() && RecipeCosts().contains(PairRecipes()[recipe].name);
}

int PairRecipeShard(size_t recipe, int count)
{
    if (count <= 1)
        return 1;
    static std::map<int, std::vector<int>> dealt;
    auto found = dealt.find(count);
    if (found == dealt.end())
        found = dealt.emplace(count, DealRecipes(count)).first;
    return recipe < found->second.size() ? found->second[recipe] : 1;
}

} // namespace qv
