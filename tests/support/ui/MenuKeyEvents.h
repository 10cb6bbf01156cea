// The key presses a keyboard delivers for the key texts the menu tables show beside their items, read
// from the tables themselves, so that a key text added to a table is pressed by the key tests too.
#pragma once

#include <Qt>
#include <QString>

#include <cstdint>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qv {
class CMainFrame;
}

namespace qv::test {

struct MenuKeyPress {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    QString text; // the character the key types, if any
};

// Every key text after a tab in the registered menus, split at " or ", each once, in table order.
std::vector<std::string> MenuTableKeyTexts();

// The press a user makes for a key text; nothing for the texts that name no key ("Dbl click",
// "Any char", the mouse gestures). A key text this table does not know gives Qt::Key_unknown.
std::optional<MenuKeyPress> PressForMenuKeyText(const std::string& shown);

// A key text the frame's menus show beside an item, with the item's command.
struct ShownMenuKey {
    QString text;
    uint32_t command = 0;
};

// Calls `item` with the key text and command of every item of the frame's menus that shows a key,
// as they stand: the view's own slot menus first (the order the frame looks for a key in), then the
// menu bar's.
void ForEachFrameMenuKey(CMainFrame& frame, const std::function<void(const QString& key, uint32_t command)>& item);

// The key texts of the frame's menus as they stand (the view's own slot menus first, then the menu
// bar's), each once: a key two items show belongs to the first reached.
std::vector<ShownMenuKey> FrameMenuKeysShown(CMainFrame& frame);

} // namespace qv::test
