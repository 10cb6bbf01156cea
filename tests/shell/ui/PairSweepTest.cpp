// Tests the pairs sweep's parts that stand alone: its shards, and choosing from a context menu's
// sub-menu as a user does while the menu's own loop runs.
#include "shell/ui/MenuWalk.h"
#include "shell/ui/PairSweep.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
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
