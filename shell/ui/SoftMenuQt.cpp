// Turning built soft menus into QMenu and QMenuBar entries.
#include "shell/ui/SoftMenuQt.h"

#include "platform/qt/QtText.h"
#include "shell/MainMenu.h"
#include "shell/ui/MenuGuard.h"
#include "views/CommandUpdate.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace qv {
namespace {

void AddEntries(QMenu& menu, const std::vector<SoftMenuEntry>& entries);

// Popups recurse through CreateSoftQMenu, so nested popups become nested QMenus of any depth.
// kMenuGrayed disables the whole submenu entry.
void AddEntry(QMenu& menu, const SoftMenuEntry& entry)
{
    if (entry.isSeparator()) {
        menu.addSeparator();
        return;
    }
    if (entry.isPopup()) {
        QMenu* sub = CreateSoftQMenu(entry, &menu);
        menu.addMenu(sub)->setEnabled(!(entry.flags & kMenuGrayed));
        return;
    }
    // Only the command id is stored in the action's data, where ActionCommand reads it back.
    // Enabled, visible, checked and text states are left to UpdateMenuCommands.
    QAction* action = menu.addAction(FromCp1252(entry.text));
    action->setData(entry.command);
}

void AddEntries(QMenu& menu, const std::vector<SoftMenuEntry>& entries)
{
    for (const SoftMenuEntry& entry : entries)
        AddEntry(menu, entry);
}

} // namespace

QMenu* CreateSoftQMenu(const QString& title, const std::vector<SoftMenuEntry>& entries, QWidget* parent)
{
    auto* menu = new CGuardedMenu(title, parent);
    AddEntries(*menu, entries);
    // The states are set once now, so the menu is right even when inspected before it is shown.
    // They are set again on every aboutToShow, so each opening reflects the current command
    // states.
    UpdateMenuCommands(*menu);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { UpdateMenuCommands(*menu); });
    return menu;
}

QMenu* CreateSoftQMenu(const SoftMenuEntry& popup, QWidget* parent)
{
    return CreateSoftQMenu(FromCp1252(popup.text), popup.items, parent);
}

QMenu* CreateOwnSoftQMenu(uint32_t menuId, QWidget* parent, std::function<void(uint32_t command)> run)
{
    auto* menu = new QMenu(parent);
    const SoftMenu built = LoadSoftMenu(menuId, true, 0xFF);
    const std::vector<SoftMenuEntry>* entries = &built.entries;
    // A menu loaded as one popup wrapping everything is unwrapped, so its items appear directly
    // rather than as a single submenu.
    if (entries->size() == 1 && entries->front().isPopup())
        entries = &entries->front().items;
    AddEntries(*menu, *entries);
    // Commands from this menu go to run, not through UpdateMenuCommands. The connection's context
    // is parent, so it ends when parent is destroyed.
    QObject::connect(menu, &QMenu::triggered, parent,
                     [run = std::move(run)](QAction* action) { run(ActionCommand(action)); });
    return menu;
}

QMenu* CreateBarPopupMenu(uint32_t menuId, QWidget* parent)
{
    return CreateSoftQMenu(BuildBarPopup(menuId, CurrentSoftMenuContext()), parent);
}

void FillSoftMenuBar(QMenuBar& bar, const SoftMenu& menu)
{
    // The caller waits until no menu is in use (shell/ui/MenuGuard.h): none of these can be returned
    // into, and none can be opened again once out of the bar.
    for (QAction* action : bar.actions())
        if (QMenu* sub = action->menu())
            sub->deleteLater();
    // The submenus are only scheduled for deletion before clear() drops the actions. They are
    // freed once control returns to the event loop.
    bar.clear();
    for (const SoftMenuEntry& entry : menu.entries) {
        if (entry.isPopup()) {
            bar.addMenu(CreateSoftQMenu(entry, &bar))->setEnabled(!(entry.flags & kMenuGrayed));
        } else if (!entry.isSeparator()) {
            QAction* action = bar.addAction(FromCp1252(entry.text));
            action->setData(entry.command);
            // Plain top-level bar items get their enabled state only here, when the bar is filled.
            // aboutToShow refreshing covers only the popups.
            CommandUi ui = QueryCommandUi(entry.command);
            action->setEnabled(ui.enabled);
        }
    }
}

// Returns 0 for an action whose data is not a number, such as a submenu or separator entry.
// Callers treat 0 as "no command".
uint32_t ActionCommand(const QAction* action)
{
    bool ok = false;
    uint32_t command = action->data().toUInt(&ok);
    return ok ? command : 0;
}

namespace {

// A rule's text names the item afresh; the keys the item was built with stay beside it, unless the
// rule's text shows keys of its own.
QString WithItemKeys(QAction& action, const QString& text)
{
    // The keys are cached on first use in a dynamic property, read from the text the action was
    // built with. Later rule texts therefore never replace the original keys. For example,
    // "Save\tCtrl+S" with rule text "Store" becomes "Store\tCtrl+S", while rule text "Store\tF2"
    // is kept as it is.
    static const char* const kItemKeys = "qvItemKeys";
    QVariant keys = action.property(kItemKeys);
    if (!keys.isValid()) {
        const QString built = action.text();
        const qsizetype tab = built.indexOf(QLatin1Char('\t'));
        keys = tab < 0 ? QString() : built.mid(tab + 1);
        action.setProperty(kItemKeys, keys);
    }
    if (text.contains(QLatin1Char('\t')) || keys.toString().isEmpty())
        return text;
    return text + QLatin1Char('\t') + keys.toString();
}

} // namespace

void UpdateMenuCommands(QMenu& menu)
{
    for (QAction* action : menu.actions()) {
        if (action->menu() || action->isSeparator())
            continue;
        uint32_t command = ActionCommand(action);
        if (!command)
            continue;
        CommandUi ui = QueryCommandUi(command);
        action->setEnabled(ui.enabled);
        action->setVisible(!ui.hidden);
        // An item is checkable only while the rule reports a checked state. A rule without one
        // turns a check mark off again.
        action->setCheckable(ui.checked.has_value());
        if (ui.checked)
            action->setChecked(*ui.checked);
        if (ui.text)
            action->setText(WithItemKeys(*action, FromCp1252(*ui.text)));
    }
}

} // namespace qv
