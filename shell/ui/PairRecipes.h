// The recipes of the pairs sweep and the table they are built from: every thing a window can hold (a
// portfolio, a group, a filter, a list table, a cash account, a news table, a share, a layout, a graph
// setting) against every window kind that holds it, and for each thing the commands that delete,
// rename or change it. Each pair of the table is watched by a recipe: a window of the kind beside a
// driven window whose commands change the thing, compared with a fresh one after each.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qv {

enum class HeldThing : uint8_t {
    Portfolio,
    Group,
    Filter,
    ListTable, // a list table and its setting
    CashAccount,
    NewsTable,
    Share,
    Layout,
    GraphSetting,
};
constexpr int kHeldThingCount = 9;
const char* HeldThingName(HeldThing thing);
constexpr uint16_t HeldBit(HeldThing thing) { return uint16_t(1u << unsigned(thing)); }

// A window kind of the factory: the command that opens one on what the active window holds, and the
// things a window of the kind holds.
struct KindHoldings {
    int32_t kind;
    const char* name;
    uint32_t open;
    uint16_t things;
};
std::span<const KindHoldings> KindHoldingsTable();
const KindHoldings* FindKindHoldings(int32_t kind);
// The kinds given that have no row in the table, so that the pairs sweep can say which.
std::vector<int32_t> KindsWithoutHoldings(std::span<const int32_t> kinds);

// What a recipe needs set before its windows open: nothing, a data-mining filter that takes its rows
// from the first user portfolio, or the current portfolio a group of portfolios.
enum class PairSetup : uint8_t { None, FilterOnPortfolio, GroupCurrent };

// A window that opens from the layout's active window rather than from one of the recipe's.
constexpr int kFromLayout = -1;
constexpr int kMostWindows = 5;

// One window of a recipe: the New Window command that opens it, the recipe's window it is opened
// from, and whether it is checked against fresh windows while the driven window is worked.
struct WindowStep {
    uint32_t open = 0;
    int from = kFromLayout;
    bool watched = false;
};

struct PairRecipe {
    std::string name;
    WindowStep windows[kMostWindows];
    int driven = 0; // the window the commands, context menus and keys are run in
    // The menus, of the bar or a context menu, whose commands the driven window does not run, or the
    // items it does not run, by their text, "|" between them ("Change Window|Unlink window"); or null.
    const char* leaveOut = nullptr;
    // For a recipe that changes or deletes what its windows show: the words, "|" between them, of
    // the only commands it runs (found in the command's path, so that a sub-menu's name takes all
    // its items), their dialogs answered OK and their questions Yes. Null for the others, which run
    // every command that keeps the user's data.
    const char* edits = nullptr;
    // The command that shows and hides a floating window bound to the driven one (the chart legend),
    // or 0. It is kept up while the recipe runs, and after each action it must show what it shows
    // when shown anew.
    uint32_t floating = 0;
    // The things the recipe's windows share (`HeldBit`s), whose pairs of the table it watches.
    uint16_t things = 0;
    PairSetup setup = PairSetup::None;
};

// For each thing, the kind of the driven window and the commands that delete, rename or change it.
struct ThingRoutes {
    HeldThing thing;
    uint32_t driver; // the New Window command of the driven window
    const char* edits;
    PairSetup setup;
};
std::span<const ThingRoutes> ThingRoutesTable();

// The recipes in the order the sweep deals them to its shards: the proven recipes first, then one or
// more for each thing whose holding kinds no proven recipe watches, built from the tables.
const std::vector<PairRecipe>& PairRecipes();

// The shard (1 to count) that runs the recipe at the index of `PairRecipes()`: the recipes are dealt
// by their measured cost, the dearest first, each to the shard with the least so far, so that the
// shards end near together; each shard runs its recipes in the table's order.
int PairRecipeShard(size_t recipe, int count);
// Whether the recipe's cost was measured (else it is dealt at the mean of those measured).
bool PairRecipeCostMeasured(size_t recipe);

// Whether a recipe watches a window of the kind on its thing (or drives one beside a second of it).
bool RecipeWatchesKind(const PairRecipe& recipe, int32_t kind);

} // namespace qv
