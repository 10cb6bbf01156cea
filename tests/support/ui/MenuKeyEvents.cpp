// Key presses for the menus' key texts, as X and Qt deliver them on a British or American keyboard.
#include "support/ui/MenuKeyEvents.h"

#include "shell/MenuTables.h"
#include "shell/ui/MainFrame.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <functional>
#include <set>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace qv::test {
namespace {

// substr clamps to the text's length, so a text shorter than the prefix compares unequal rather
// than failing.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

} // namespace

// Each registry entry's items are read as one flat run with a depth count: a popup item opens a
// level and an item with kMenuEndBit closes one. The walk stops when the depth drops below zero,
// at the end item of the top level, so it relies on every popup and the top level being closed by
// an end item.
std::vector<std::string> MenuTableKeyTexts()
{
    std::vector<std::string> texts;
    for (const SoftMenuRegistryEntry& entry : SoftMenuRegistry()) {
        int depth = 0;
        for (const SoftMenuItem* item = entry.items; depth >= 0; ++item) {
            if (item->control & kMenuEndBit) {
                --depth;
                continue;
            }
            // A popup's own text is not read for a key; its items are, as the walk goes on into
            // them.
            if (item->flags & kMenuPopup) {
                ++depth;
                continue;
            }
            // A null text counts as empty, so it finds no tab and the item is skipped.
            const std::string_view text = item->text ? item->text : "";
            const size_t tab = text.find('\t');
            if (tab == std::string_view::npos)
                continue;
            std::string_view keys = text.substr(tab + 1);
            // Splits at each " or ": "Del or Ctrl+X" gives "Del" then "Ctrl+X", and remove_prefix
            // skips the four characters of the separator. The linear search keeps a repeated text
            // at its first place, so the order stays the table's.
            for (;;) {
                const size_t either = keys.find(" or ");
                const std::string part(keys.substr(0, either));
                if (std::find(texts.begin(), texts.end(), part) == texts.end())
                    texts.push_back(part);
                if (either == std::string_view::npos)
                    break;
                keys.remove_prefix(either + 4);
            }
        }
    }
    return texts;
}

std::optional<MenuKeyPress> PressForMenuKeyText(const std::string& shown)
{
    if (shown == "Dbl click" || shown == "Any char" || shown.find("mouse") != std::string::npos)
        return std::nullopt;
    MenuKeyPress press;
    std::string_view text = shown;
    static constexpr std::pair<std::string_view, Qt::KeyboardModifier> kModifiers[] = {
        {"Shift+", Qt::ShiftModifier}, {"Ctrl+", Qt::ControlModifier}, {"Alt+", Qt::AltModifier}};
    // Passes repeat until one matches no prefix, so any order and any number of modifiers are
    // taken. For "Ctrl++", Ctrl is taken and "+" is left, which then becomes Key_Plus with Shift
    // added and gives no text.
    for (bool more = true; more;) {
        more = false;
        for (const auto& [prefix, modifier] : kModifiers)
            if (StartsWith(text, prefix)) {
                press.modifiers |= modifier;
                text.remove_prefix(prefix.size());
                more = true;
            }
    }
    static constexpr std::pair<std::string_view, Qt::Key> kNamed[] = {
        {"Del", Qt::Key_Delete}, {"Enter", Qt::Key_Return}, {"ESC", Qt::Key_Escape}, {"Tab", Qt::Key_Tab},
        {"Left Arrow", Qt::Key_Left}, {"Right Arrow", Qt::Key_Right}};
    // A named key must be the whole of what the modifiers left.
    for (const auto& [name, key] : kNamed)
        if (text == name)
            press.key = key;
    // Shift+Tab comes as a key of its own.
    if (press.key == Qt::Key_Tab && (press.modifiers & Qt::ShiftModifier))
        press.key = Qt::Key_Backtab;
    // The size check keeps a lone "F" for the letter branch below. "F5" gives atoi 5, so Key_F1 +
    // 4. A non-number such as "Fx" gives 0 and is left as it was.
    if (text.size() >= 2 && text[0] == 'F') {
        const int n = std::atoi(std::string(text.substr(1)).c_str());
        if (n >= 1 && n <= 24)
            press.key = Qt::Key(Qt::Key_F1 + n - 1);
    }
    // The checks below run in turn, and a later match overwrites the key. Qt's key codes for
    // 'A'–'Z' and '0'–'9' equal their ASCII values, hence the plain cast.
    if (text.size() == 1) {
        const char c = text[0];
        // The characters typed with Shift arrive as their own keys, with Shift held.
        static constexpr std::pair<char, Qt::Key> kShifted[] = {
            {'+', Qt::Key_Plus}, {'>', Qt::Key_Greater}, {'<', Qt::Key_Less}, {'|', Qt::Key_Bar}, {'?', Qt::Key_Question}};
        static constexpr std::pair<char, Qt::Key> kPlain[] = {
            {'.', Qt::Key_Period}, {',', Qt::Key_Comma}, {'/', Qt::Key_Slash}, {'\\', Qt::Key_Backslash},
            {'-', Qt::Key_Minus}, {'[', Qt::Key_BracketLeft}, {']', Qt::Key_BracketRight}, {'`', Qt::Key_QuoteLeft}};
        for (const auto& [typed, key] : kShifted)
            if (c == typed) {
                press.key = key;
                press.modifiers |= Qt::ShiftModifier;
            }
        for (const auto& [typed, key] : kPlain)
            if (c == typed)
                press.key = key;
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            press.key = Qt::Key(c);
        // Text is typed only without Ctrl or Alt. An unshifted capital is lowered by 32: "A" types
        // "a", "Shift+A" types "A", and "Ctrl+A" types nothing.
        if (!(press.modifiers & (Qt::ControlModifier | Qt::AltModifier)))
            press.text = QString(QChar(c >= 'A' && c <= 'Z' && !(press.modifiers & Qt::ShiftModifier) ? c + 32 : c));
    }
    return press;
}

void ForEachFrameMenuKey(CMainFrame& frame, const std::function<void(const QString& key, uint32_t command)>& item)
{
    // The walk is held in a std::function so that the lambda can call itself. Each submenu is
    // walked where its action stands, depth first.
    std::function<void(QMenu&)> walk = [&](QMenu& menu) {
        for (QAction* action : menu.actions()) {
            if (action->menu()) {
                walk(*action->menu());
                continue;
            }
            // The key text is what follows the first tab. toUInt gives 0 for data that is not a
            // number.
            const qsizetype tab = action->text().indexOf(QLatin1Char('\t'));
            if (tab >= 0)
                item(action->text().mid(tab + 1), action->data().toUInt());
        }
    };
    // The slot menus are walked in this order, and a slot the frame gives no menu for is skipped.
    // An item reached twice, by a slot and by the bar, is reported twice.
    for (int slot : {6, 7, 5})
        if (QMenu* menu = frame.SlotMenu(slot))
            walk(*menu);
    for (QAction* action : frame.menuBar()->actions())
        if (action->menu())
            walk(*action->menu());
}

std::vector<ShownMenuKey> FrameMenuKeysShown(CMainFrame& frame)
{
    std::vector<ShownMenuKey> shown;
    std::set<QString> seen;
    ForEachFrameMenuKey(frame, [&](const QString& key, uint32_t command) {
        // Short-circuiting means an item with command 0 never enters the set, so it cannot hide a
        // later item that has a command. insert's second is false for a repeat, so the first item
        // reached keeps the key.
        if (command != 0 && seen.insert(key).second)
            shown.push_back({key, command});
    });
    return shown;
}

} // namespace qv::test
