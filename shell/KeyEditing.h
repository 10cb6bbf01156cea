// Rules of the key editor: assigning a key to a command keeps the table free of duplicates both
// ways and never gives away a fixed key; which keys the key field takes; and the key texts that
// menu items show, read back into keys.
#pragma once

#include "core/DefaultAccelerators.h"
#include "views/KeyState.h"
#include "views/NamedKeys.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum class SetKeyResult { NoKey, FixedKey, Set };

// Sets key + modifiers for command: refused for no key and for a fixed key's pair; else the
// command's own record and any record of the same pair go, and the new record is appended.
SetKeyResult AssignKey(std::vector<AcceleratorKey>& table, uint16_t command, uint16_t key, uint8_t modifiers);
// Removes the command's record; false when it had none.
bool ClearKey(std::vector<AcceleratorKey>& table, uint16_t command);
// The record of the command, or null.
const AcceleratorKey* KeyOfCommand(const std::vector<AcceleratorKey>& table, uint16_t command);
// The command holding the pair, in the table first and then among the fixed keys; 0 for none.
uint16_t KeyHolder(const std::vector<AcceleratorKey>& table, uint16_t key, uint8_t modifiers);

// The key field refuses numeric-pad keys, F1-F12, comma, full stop, slash and backslash, any key
// with Shift and Ctrl together, and letters or digits without a modifier.
bool KeyFieldRefuses(uint32_t virtualKey, bool shift, bool ctrl);

// A key text as the editor lists it: "Ctrl + " / "Shift + " and the key (223 as "`").
std::string KeyText(const AcceleratorKey& key);

// A menu item's shortcut text ("F5", "Shift+F11", "Shift+Ctrl+F5", "Ctrl+P", "]", "Alt+Del",
// "Ctrl+Left Arrow") as a virtual key (letters and digits upper case, punctuation as its character,
// the keys that type nothing as NamedKeys.h codes) and modifiers, Alt among them.
inline constexpr uint8_t kMenuKeyAlt = 4; // menu key texts only: the key table has no Alt
struct ShortcutKey {
    uint32_t key = 0;
    uint8_t modifiers = 0;
    bool operator==(const ShortcutKey&) const = default;
};
std::optional<ShortcutKey> ParseShortcutText(std::string_view text);
// A key typed (a virtual-key code, kKeyAlt added with Alt) and the modifiers held, as the menus'
// key texts read.
ShortcutKey TypedShortcutKey(uint32_t virtualKey, const KeyState& keys);

} // namespace qv
