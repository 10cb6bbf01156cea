// Walks the frame's menus as a user opens them: each popup announces it is about to show (which
// refreshes its items from the command routing) before its items and sub-menus are read.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace qv {

struct MenuCommandItem {
    QAction* action = nullptr;
    uint32_t command = 0;
    QString path; // "&View > &All", for messages
    std::vector<QAction*> popups; // the popups opened to reach the item, from the bar's down
};

// Every command item of the bar's menus, in menu order, each menu refreshed as it opens.
std::vector<MenuCommandItem> OpenMenusAsUser(QMenuBar& bar);

// Every command item of a popup that is up (a context menu), in menu order, each sub-menu refreshed
// as it opens; the paths start with `path`, the popups run from the first sub-menu down.
std::vector<MenuCommandItem> OpenPopupAsUser(QMenu& menu, const QString& path);

// Chooses an item of OpenPopupAsUser in the popup that is up, its sub-menus opened and the item
// clicked as a user does. False when a sub-menu did not open or the item is greyed.
bool ChooseInPopup(QMenu& menu, const MenuCommandItem& item);

// Chooses the item as a user does with the mouse: the bar's popup opened, then each sub-menu, and
// a click on the item. The command runs once the menus have returned to the event loop. False when
// a popup did not open or the item is greyed.
bool ChooseWithMouse(QMenuBar& bar, const MenuCommandItem& item);

} // namespace qv
