// The pairs sweep of unattended runs (QV_COMMAND_SWEEP=pairs): for each view kind that can show the
// same data in two or three windows, and for windows of different kinds that share it (a list with
// its chart and details, a portfolio with its transactions), the windows opened as a user opens them
// (by Window > New Window from one another); every enabled command of the menu bar and of the
// window's headings, context menus and docked panel (a data-mining window's criteria), and the
// stepping keys, run in one, and after each the others compared, panels and all, with fresh windows
// opened from them: a window on shared data shows what a new window on that data shows. A floating
// window kept up over the driven one (the chart legend) shows after each action what it shows when
// shown anew. Recipes that edit, rename or delete run only those commands, their dialogs
// answered OK and their questions Yes. Opening a window must not change the captions of the windows
// already open. QV_PAIRS_SWEEP=k/n runs shard k of n. What it finds goes to standard error.
#pragma once

#include "shell/ui/PairRecipes.h"

#include <QImage>
#include <QStringList>
#include <functional>

class QMdiSubWindow;
class QWidget;

namespace qv {

class CMainFrame;

// Shard `index` of `count` (from 1) of the recipes, so that the sweep runs in parts side by side.
struct PairShard {
    int index = 1;
    int count = 1;
};

// "k/n" as QV_PAIRS_SWEEP gives it; the whole sweep for anything else.
PairShard ParsePairShard(const char* text);
// Whether the recipe at the index is the shard's: the recipes are dealt to the shards in turn.
bool InPairShard(int recipe, PairShard shard);

// Whether the menu item at `path` ("&Cash > D&elete Cash Account...") takes away a whole account,
// portfolio or filter.
bool PairRemovesWhole(const QString& path);
// Whether a recipe that edits runs the item at `path`: one of its `words` ("|" between them) is in
// the path, so that a sub-menu's name takes all its items. A context menu runs again the edits the
// bar ran (a row's menu is often the bar's own), but once a whole account, portfolio or filter has
// been taken away (`removalRun`) no second removal runs: it could take the last one.
bool PairEditRuns(const QString& path, const char* words, bool removalRun);

// What a window shows inside its frame: its view, and the panels docked beside it (a data-mining
// window's criteria), which show the window's data as much as the view does.
QImage PairWindowPicture(QMdiSubWindow& sub);

struct PairSweepResult {
    PairShard shard;
    int pairs = 0;
    int actions = 0;      // commands and keys run in the first window of a pair
    int compared = 0;     // comparisons of a watched window with a fresh one
    int unchanged = 0;    // actions after which the windows were drawn as at the last comparison
    QStringList opened;   // each recipe run: its kind, the actions run and the comparisons made
    QStringList missing;  // pairs that could not be opened
    QStringList edited;   // the commands the editing recipes ran, by recipe
    // The edits and deletions the driven windows offered enabled that no editing recipe of the run
    // chose, by view kind: what the sweep leaves unchecked.
    QStringList editsLeft;
    QStringList differ;   // what differed, after which action
};

// Called on each dialog of an editing recipe before its OK: it changes a figure of the record the
// dialog edits (a transaction's price), so that a window keeping the old record shows otherwise
// than a fresh one. The caller knows the dialogs; the sweep knows none of them.
using PairFigureChange = std::function<void(QWidget& dialog)>;

// What the caller does for the sweep, knowing what it cannot: the figure change above, and the
// setting up a recipe asks for before its windows open (a filter taking its rows from a portfolio, a
// group as the current portfolio), false when it could not.
struct PairSweepHooks {
    PairFigureChange changeFigure;
    std::function<bool(PairSetup setup)> setUp;
};

PairSweepResult RunPairSweep(CMainFrame& frame, PairSweepHooks hooks = {});
// Writes the result to standard error: one line per pair and per difference, then a summary line.
void ReportPairSweep(const PairSweepResult& result);

} // namespace qv
