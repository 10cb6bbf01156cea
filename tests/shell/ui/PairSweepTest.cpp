// Tests the pairs sweep's parts that stand alone: its shards, the edits a recipe runs, a window's
// picture with the panel docked beside its view, choosing from a context menu's sub-menu as a user
// does while the menu's own loop runs, and the table of what each window kind holds that the recipes
// are built from.
#include "shell/ui/MenuWalk.h"
#include "shell/ui/PairSweep.h"
#include "shell/FrameMessages.h"
#include "shell/ui/PairRecipes.h"
#include "views/ViewKinds.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace qv;

TEST(PairSweepShards, ReadsShardOfCountAndFallsBackToTheWholeSweep)
{
    struct Case {
        const char* text;
        int index;
        int count;
    };
    const Case cases[] = {
        {"2/4", 2, 4}, {"1/1", 1, 1}, {"4/4", 4, 4},
        {nullptr, 1, 1}, {"", 1, 1}, {"5/4", 1, 1}, {"0/4", 1, 1}, {"1/0", 1, 1},
        {"-1/4", 1, 1}, {"2", 1, 1}, {"a/b", 1, 1}, {"1/2/3", 1, 1},
    };
    for (const Case& c : cases) {
        const PairShard shard = ParsePairShard(c.text);
        EXPECT_EQ(shard.index, c.index) << (c.text ? c.text : "(null)");
        EXPECT_EQ(shard.count, c.count) << (c.text ? c.text : "(null)");
    }
}

TEST(PairSweepShards, DealEveryRecipeToExactlyOneShard)
{
    for (int count : {1, 3, 4}) {
        for (int recipe = 0; recipe < 30; ++recipe) {
            int taken = 0;
            for (int index = 1; index <= count; ++index)
                taken += InPairShard(recipe, {index, count});
            EXPECT_EQ(taken, 1) << "recipe " << recipe << " of " << count << " shards";
        }
    }
}

// The recipes are dealt by their measured cost: each to exactly one shard, no shard left empty, and
// every recipe's cost measured (a new or renamed recipe must be timed, or the dealing guesses).
TEST(PairSweepShards, DealTheRecipesByTheirMeasuredCostToOneShardEach)
{
    const auto& recipes = PairRecipes();
    for (size_t recipe = 0; recipe < recipes.size(); ++recipe)
        EXPECT_TRUE(PairRecipeCostMeasured(recipe)) << recipes[recipe].name << " has no measured cost";
    for (int count : {1, 2, 6, 8, 9}) {
        std::vector<int> recipesOf(size_t(count) + 1, 0);
        for (size_t recipe = 0; recipe < recipes.size(); ++recipe) {
            const int shard = PairRecipeShard(recipe, count);
            ASSERT_GE(shard, 1) << recipes[recipe].name;
            ASSERT_LE(shard, count) << recipes[recipe].name;
            ++recipesOf[size_t(shard)];
        }
        for (int shard = 1; shard <= count; ++shard)
            EXPECT_GT(recipesOf[size_t(shard)], 0) << "shard " << shard << " of " << count << " runs nothing";
    }
}

TEST(PairSweepEdits, RunTheirWordsAnywhereInThePathAndOneRemovalOfAWholeThing)
{
    struct Case {
        const char* path;
        const char* words;
        bool removalRun;
        bool runs;
    };
    const Case cases[] = {
        // A sub-menu's name takes all its items; a word found nowhere leaves the item out.
        {"&Graph > &Add Indicator > RSI...", "add indicator|zoom indicator", false, true},
        {"&Graph > &Moving Averages...", "add indicator|zoom indicator", false, false},
        // A row's menu runs again what the bar ran, after a removal too.
        {"context menu > Delete &entry", "edit entry|delete entry|delete cash account", true, true},
        {"context menu > &Delete this criteria...", "this criteria|delete filter", true, true},
        // One removal of a whole account, portfolio or filter, from the bar or a context menu.
        {"&Cash > D&elete Cash Account...", "delete cash account", false, true},
        {"context menu > D&elete Cash Account...", "delete cash account", true, false},
        {"context menu > Delete &filter...", "this criteria|delete filter", true, false},
        {"&Portfolio > De&lete a portfolio...", "rename portfolio|delete a portfolio", true, false},
        // Undoing a removal takes nothing away.
        {"&Edit > Undo delete cash account 'Global Account'\tCtrl+Z", "delete cash account", true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PairEditRuns(QString::fromLatin1(c.path), c.words, c.removalRun), c.runs) << c.path;
}

TEST(PairSweepPictures, AWindowsPictureTakesInThePanelDockedBesideItsView)
{
    QMdiArea area;
    area.resize(800, 500);
    auto* view = new QLabel(QStringLiteral("rows"));
    QMdiSubWindow* sub = area.addSubWindow(view);
    area.show();
    sub->resize(600, 300);
    QApplication::processEvents();
    const QImage alone = PairWindowPicture(*sub);
    EXPECT_EQ(alone.size(), view->grab().size());

    // Docked as a data-mining window docks its criteria panel: in the window's layout, before the view.
    auto* box = qobject_cast<QBoxLayout*>(sub->layout());
    ASSERT_NE(box, nullptr);
    box->setDirection(QBoxLayout::LeftToRight);
    auto* panel = new QLabel(QStringLiteral("Filter: Value Shares"), sub);
    box->insertWidget(0, panel);
    panel->show();
    QApplication::processEvents();
    const QImage docked = PairWindowPicture(*sub);
    EXPECT_GE(docked.width(), panel->width() + view->width());

    panel->setText(QStringLiteral("Filter: Growth Shares"));
    QApplication::processEvents();
    EXPECT_NE(PairWindowPicture(*sub), docked) << "a change in the panel alone shows in the picture";
}

namespace {

// A widget whose right click runs a menu with a sub-menu in the menu's own loop, as the views do;
// it records the command the menu reports chosen.
class MenuOwner : public QWidget {
public:
    uint32_t chosen = 0;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        QMenu menu;
        menu.addAction(QStringLiteral("Sort"))->setData(101u);
        QMenu* sub = menu.addMenu(QStringLiteral("Format"));
        sub->addAction(QStringLiteral("Bold"))->setData(201u);
        QAction* greyed = sub->addAction(QStringLiteral("Greyed"));
        greyed->setData(202u);
        greyed->setEnabled(false);
        QObject::connect(&menu, &QMenu::triggered, this, [this](QAction* action) { chosen = action->data().toUInt(); });
        menu.exec(event->globalPos());
    }
};

} // namespace

TEST(PairSweepContextMenus, ChoosesAnItemOfASubMenuAndTheMenuReportsIt)
{
    MenuOwner owner;
    owner.resize(200, 100);
    owner.show();
    std::vector<QString> paths;
    bool chosen = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        const std::vector<MenuCommandItem> items = OpenPopupAsUser(*menu, QStringLiteral("context"));
        for (const MenuCommandItem& item : items)
            paths.push_back(item.path);
        ASSERT_EQ(items.size(), 3u);
        EXPECT_FALSE(ChooseInPopup(*menu, items[2])) << "a greyed item is not chosen";
        chosen = ChooseInPopup(*menu, items[1]);
        if (menu->isVisible())
            menu->hide();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, {10, 10}, owner.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&owner, &event);
    EXPECT_EQ(paths, (std::vector<QString>{QStringLiteral("context > Sort"), QStringLiteral("context > Format > Bold"),
                                           QStringLiteral("context > Format > Greyed")}));
    EXPECT_TRUE(chosen);
    EXPECT_EQ(owner.chosen, 201u);
}

// The table the recipes are built from has a row for every kind the window factory makes (each
// opened by a New Window command of its kind), routes for every thing a window holds, and every
// pair of a thing and a kind that holds it is watched by a recipe on that thing: a kind added to the
// factory without a row, or a holder no recipe watches, fails here.
TEST(PairRecipesTable, EveryKindOfTheFactoryHasARowAndEveryHolderIsWatched)
{
    std::vector<int32_t> kinds;
    for (int32_t kind = 0; kind < kViewKindCount; ++kind)
        kinds.push_back(kind);
    for (const NewWindowCommand& command : NewWindowCommands())
        kinds.push_back(command.kind);
    EXPECT_TRUE(KindsWithoutHoldings(kinds).empty());
    EXPECT_EQ(KindsWithoutHoldings(std::vector<int32_t>{kViewKindCount}), std::vector<int32_t>{kViewKindCount});

    for (const KindHoldings& kind : KindHoldingsTable()) {
        const NewWindowCommand* opens = FindNewWindowCommand(kind.open);
        ASSERT_NE(opens, nullptr) << kind.name;
        EXPECT_EQ(opens->kind, kind.kind) << kind.name;
    }
    for (int thing = 0; thing < kHeldThingCount; ++thing) {
        const HeldThing held = HeldThing(thing);
        const auto routes = ThingRoutesTable();
        EXPECT_TRUE(std::any_of(routes.begin(), routes.end(), [&](const ThingRoutes& r) { return r.thing == held; }))
            << HeldThingName(held);
        for (const KindHoldings& kind : KindHoldingsTable()) {
            if (held != HeldThing::Layout && !(kind.things & HeldBit(held)))
                continue;
            const auto& recipes = PairRecipes();
            EXPECT_TRUE(std::any_of(recipes.begin(), recipes.end(), [&](const PairRecipe& r) {
                return (r.things & HeldBit(held)) && RecipeWatchesKind(r, kind.kind);
            })) << HeldThingName(held) << " in a " << kind.name;
        }
    }
}

// The recipes proven before the table come first, in their order, so that each shard runs the ones it
// ran; the recipes built from the table follow, each driven in the window kind of its thing's routes
// and running only those routes.
TEST(PairRecipesTable, BuiltRecipesFollowTheProvenOnesAndRunTheirThingsRoutes)
{
    const auto& recipes = PairRecipes();
    ASSERT_GT(recipes.size(), 25u);
    EXPECT_EQ(recipes.front().name, "lists on one table");
    EXPECT_EQ(recipes[24].name, "news tables, stories marked to delete on purge");
    for (size_t i = 25; i < recipes.size(); ++i) {
        const PairRecipe& recipe = recipes[i];
        const auto routes = ThingRoutesTable();
        EXPECT_TRUE(std::any_of(routes.begin(), routes.end(), [&](const ThingRoutes& r) {
            return HeldBit(r.thing) == recipe.things && recipe.windows[recipe.driven].open == r.driver &&
                   recipe.edits == r.edits && recipe.setup == r.setup;
        })) << recipe.name;
        EXPECT_FALSE(recipe.windows[recipe.driven].watched) << recipe.name;
        // Each window opens from one before it; a transactions window from a portfolio window.
        for (size_t w = 1; w < std::size(recipe.windows) && recipe.windows[w].open; ++w) {
            ASSERT_LT(recipe.windows[w].from, int(w)) << recipe.name;
            if (recipe.windows[w].open == kCommandNewTransactions) {
                EXPECT_EQ(recipe.windows[recipe.windows[w].from].open, kCommandNewPortfolio) << recipe.name;
            }
        }
    }
    std::set<std::string> names;
    for (const PairRecipe& recipe : recipes)
        EXPECT_TRUE(names.insert(recipe.name).second) << "two recipes named " << recipe.name;
}
