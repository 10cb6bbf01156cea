// Qt menus from the menu tables: texts, command data, and greying through the command routing.
#include "shell/ui/SoftMenuQt.h"

#include "core/DefaultAccelerators.h"
#include "shell/KeyTable.h"
#include "shell/MainMenu.h"
#include "support/ui/Render.h"
#include "views/CommandUpdate.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Searches depth first and returns the first leaf action carrying the command, or nullptr. A
// submenu's own action is never compared, only the actions inside it.
QAction* FindAction(QMenu* menu, uint32_t command)
{
    for (QAction* action : menu->actions()) {
        if (action->menu()) {
            if (QAction* found = FindAction(action->menu(), command))
                return found;
        } else if (ActionCommand(action) == command) {
            return action;
        }
    }
    return nullptr;
}

class TestTarget : public CommandTarget {
public:
    // Answers only for 26212. Returning false for any other command lets the routing ask the next
    // target.
    bool UpdateCommand(CommandUi& ui) override
    {
        if (ui.command != 26212)
            return false;
        ui.enabled = true;
        // The check mark mirrors crosshairs, which RunCommand flips.
        ui.checked = crosshairs;
        return true;
    }
    bool RunCommand(uint32_t command) override
    {
        if (command != 26212)
            return false;
        crosshairs = !crosshairs;
        return true;
    }
    bool crosshairs = false;
};

// Names the list's "Add selected share to portfolio" item by the open portfolio, as its rule does, and
// gives the portfolio's Undo a text with its own key.
class NamingTarget : public CommandTarget {
public:
    bool UpdateCommand(CommandUi& ui) override
    {
        // This text has no key of its own, so the menu must append the item's key.
        if (ui.command == 20803)
            ui.text = "Add selected share to &portfolio '" + portfolio + "'";
        else if (ui.command == 26538)
            ui.text = "Undo rename portfolio 'Growth'\tCtrl+Z";
        else
            return false;
        ui.enabled = true;
        return true;
    }
    bool RunCommand(uint32_t) override { return false; }
    // Changing this between aboutToShow signals renames the item.
    std::string portfolio = "Income";
};

} // namespace

// A text a rule gives an item keeps the key the item shows (Ctrl+A, a default key, once vanished from
// "Add selected share to portfolio"), however often it is renamed; a text with its own key keeps that.
TEST(SoftMenuQt, ARenamedItemKeepsItsKey)
{
    std::vector<AcceleratorKey> keys;
    // The default keys, passed through SoftMenuContext, supply the "\tCtrl+A" the menu shows
    // beside the item.
    AddDefaultAccelerators(keys, true);
    NamingTarget target;
    AddCommandTarget(&target);
    QMenu* list = CreateSoftQMenu(BuildBarPopup(302, SoftMenuContext{false, false, &keys}), nullptr);
    QAction* add = FindAction(list, 20803);
    ASSERT_NE(add, nullptr);
    QMenu* shown = qobject_cast<QMenu*>(add->parent());
    ASSERT_NE(shown, nullptr);
    // Showing the submenu runs the update pass that asks the targets for their texts.
    emit shown->aboutToShow();
    EXPECT_EQ(add->text(), QStringLiteral("Add selected share to &portfolio 'Income'\tCtrl+A"));
    target.portfolio = "Growth";
    // A second rename still ends in exactly one "\tCtrl+A", neither doubled nor lost.
    emit shown->aboutToShow();
    EXPECT_EQ(add->text(), QStringLiteral("Add selected share to &portfolio 'Growth'\tCtrl+A"));
    // The menu was created without a parent, so the test deletes it.
    delete list;
    QMenu* portfolio = CreateSoftQMenu(BuildBarPopup(345, SoftMenuContext{false, false, &keys}), nullptr);
    QAction* undo = FindAction(portfolio, 26538);
    ASSERT_NE(undo, nullptr);
    emit qobject_cast<QMenu*>(undo->parent())->aboutToShow();
    EXPECT_EQ(undo->text(), QStringLiteral("Undo rename portfolio 'Growth'\tCtrl+Z"));
    delete portfolio;
    RemoveCommandTarget(&target);
}

TEST(SoftMenuQt, BarHoldsEveryPopupWithUnhandledCommandsGreyed)
{
    QMenuBar bar;
    FillSoftMenuBar(bar, BuildSoftMenu(300, false, 0, SoftMenuContext{false, true, nullptr}));
    QStringList titles;
    for (QAction* action : bar.actions())
        titles << action->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "T&ools", "&Update", "&Window", "&Help"}));
    QMenu* file = bar.actions()[0]->menu();
    QAction* print = FindAction(file, 26119);
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->text(), QStringLiteral("&Print...\tCtrl+P"));
    EXPECT_FALSE(print->isEnabled()); // present, but no handler yet

    // A handler registered with ApplicationCommands enables the item, but only when the menu's
    // next aboutToShow refreshes it. Removing the handler greys it again on the following refresh.
    ApplicationCommands().Add(26119, [] {});
    emit file->aboutToShow();
    EXPECT_TRUE(print->isEnabled());
    ApplicationCommands().Remove(26119);
    emit file->aboutToShow();
    EXPECT_FALSE(print->isEnabled());
}

TEST(SoftMenuQt, TargetsSetStateAndRunCommandsInOrder)
{
    TestTarget target;
    AddCommandTarget(&target);
    QMenu* graph = CreateSoftQMenu(BuildBarPopup(301, SoftMenuContext{false, false, nullptr}), nullptr);
    QAction* crosshairs = FindAction(graph, 26212);
    ASSERT_NE(crosshairs, nullptr);
    EXPECT_TRUE(crosshairs->isEnabled());
    EXPECT_TRUE(crosshairs->isCheckable());
    EXPECT_FALSE(crosshairs->isChecked());
    // Routing reaches TestTarget and toggles crosshairs. The action's check mark only follows on
    // the next aboutToShow.
    EXPECT_TRUE(RouteCommand(26212));
    emit graph->aboutToShow();
    EXPECT_TRUE(crosshairs->isChecked());
    // No target handles the neighbouring command, so routing reports it as unhandled.
    EXPECT_FALSE(RouteCommand(26213));
    RemoveCommandTarget(&target);
    // Once the target is removed, nothing enables 26212.
    EXPECT_FALSE(QueryCommandUi(26212).enabled);
    delete graph;
}

TEST(SoftMenuQt, TextsKeepTheirWindows1252Characters)
{
    QMenu* columns = CreateSoftQMenu(BuildSoftMenu(415, true, 0, SoftMenuContext{}).entries[0], nullptr);
    QAction* cap = FindAction(columns, 26804);
    ASSERT_NE(cap, nullptr);
    // The pound sign in the menu table's text must come out as U+00A3.
    EXPECT_EQ(cap->text(), QString::fromUtf8("Capitalisation (\u00A3m)"));
    delete columns;
}

TEST(SoftMenuQt, RendersTheFileMenuWithGreyedCommands)
{
    // Unlike ToolbarDialogs::Render, this test fails rather than skips when no font is installed.
    ASSERT_TRUE(test::FontsAvailable()) << "no font: install fonts-dejavu-core and fontconfig";
    std::vector<AcceleratorKey> keys;
    AddDefaultAccelerators(keys, true);
    SoftMenu bar = BuildSoftMenu(300, false, 0, SoftMenuContext{true, true, &keys});
    // One registered handler gives the rendered menu an enabled item among the greyed ones.
    ApplicationCommands().Add(57665, [] {});
    QMenu* file = CreateSoftQMenu(bar.entries[0], nullptr);
    file->adjustSize();
    QImage image = test::RenderWidget(*file);
    EXPECT_GT(image.height(), 200);
    test::SaveRender(image, QStringLiteral("soft-menu-file"));
    ApplicationCommands().Remove(57665);
    delete file;
}
