// The key editor's rules and the menus' key texts.
#include "shell/KeyEditing.h"

#include "shell/KeyTable.h"

#include <algorithm>
#include <utility>

namespace qv {
namespace {

// Function key n maps to this code plus n-1, so F12 is 0x7B.
constexpr uint32_t kVirtualKeyF1 = 0x70;
// The key code stored for the backquote. KeyText and ParseShortcutText convert between the two.
constexpr uint32_t kGrave = 223;

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

} // namespace

// A combination held by a fixed key is refused before the table changes. Otherwise the command's
// old key and any other command's use of the same combination are removed first. The table then
// holds at most one key per command and one command per combination.
SetKeyResult AssignKey(std::vector<AcceleratorKey>& table, uint16_t command, uint16_t key, uint8_t modifiers)
{
    if (key == 0)
        return SetKeyResult::NoKey;
    for (const AcceleratorKey& f : FixedKeys())
        if (f.key == key && f.modifiers == modifiers)
            return SetKeyResult::FixedKey;
    std::erase_if(table, [&](const AcceleratorKey& k) {
        return k.command == command || (k.key == key && k.modifiers == modifiers);
    });
    table.push_back(AcceleratorKey{key, modifiers, 0, command, 0});
    return SetKeyResult::Set;
}

bool ClearKey(std::vector<AcceleratorKey>& table, uint16_t command)
{
    // True when at least one entry was removed.
    return std::erase_if(table, [&](const AcceleratorKey& k) { return k.command == command; }) > 0;
}

const AcceleratorKey* KeyOfCommand(const std::vector<AcceleratorKey>& table, uint16_t command)
{
    auto found = std::find_if(table.begin(), table.end(), [&](const AcceleratorKey& k) { return k.command == command; });
    return found == table.end() ? nullptr : &*found;
}

// The editable table is searched before the fixed keys. 0 means no command holds the combination.
uint16_t KeyHolder(const std::vector<AcceleratorKey>& table, uint16_t key, uint8_t modifiers)
{
    for (const auto* list : {&table, &FixedKeys()})
        for (const AcceleratorKey& k : *list)
            if (k.key == key && k.modifiers == modifiers)
                return k.command;
    return 0;
}

// Codes 97-123 and the four listed codes are always refused, as is Shift with Ctrl. A letter or
// digit needs Shift or Ctrl, so plain A is refused and Ctrl+A passes.
bool KeyFieldRefuses(uint32_t virtualKey, bool shift, bool ctrl)
{
    if (virtualKey >= 97 && virtualKey <= 123)
        return true;
    if (virtualKey == 188 || virtualKey == 190 || virtualKey == 191 || virtualKey == 220)
        return true;
    if (shift && ctrl)
        return true;
    bool letterOrDigit = (virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9');
    return letterOrDigit && !shift && !ctrl;
}

std::string KeyText(const AcceleratorKey& key)
{
    std::string text;
    if (key.modifiers & kAccelCtrl)
        text += "Ctrl + ";
    if (key.modifiers & kAccelShift)
        text += "Shift + ";
    // The low byte of the key code is shown as a character, except the grave code.
    text += key.key == kGrave ? '`' : char(key.key & 0xFF);
    return text;
}

std::optional<ShortcutKey> ParseShortcutText(std::string_view text)
{
    ShortcutKey result;
    static constexpr std::pair<std::string_view, uint8_t> kModifiers[] = {
        {"Shift+", kAccelShift}, {"Ctrl+", kAccelCtrl}, {"Alt+", kMenuKeyAlt}};
    // The loop repeats until no prefix is removed, so modifiers may come in any order.
    // "Ctrl+Shift+F5" gives Ctrl and Shift with key 0x74.
    for (bool more = true; more;) {
        more = false;
        for (const auto& [prefix, bit] : kModifiers) {
            if (StartsWith(text, prefix)) {
                result.modifiers |= bit;
                text.remove_prefix(prefix.size());
                more = true;
            }
        }
    }
    // A key may be followed by its name in brackets, as in ", (comma)".
    if (const size_t named = text.find(" ("); named != std::string_view::npos && named > 0 && text.back() == ')')
        text = text.substr(0, named);
    // Named keys must match the whole remaining text, case included.
    static constexpr std::pair<std::string_view, uint32_t> kNamedKeys[] = {
        {"Del", kKeyDelete},        {"Enter", kKeyEnter},         {"ESC", kKeyEscape}, {"Tab", kKeyTab},
        {"Left Arrow", kKeyLeft},   {"Right Arrow", kKeyRight},   {"Up Arrow", kKeyUp}, {"Down Arrow", kKeyDown}};
    for (const auto& [name, key] : kNamedKeys) {
        if (text == name) {
            result.key = key;
            return result;
        }
    }
    // "F" alone falls through and is read as the letter F. "F0" and "F25" fail.
    if (text.size() >= 2 && text[0] == 'F' && std::all_of(text.begin() + 1, text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        int n = 0;
        for (char c : text.substr(1))
            n = n * 10 + (c - '0');
        if (n < 1 || n > 24)
            return std::nullopt;
        result.key = kVirtualKeyF1 + uint32_t(n - 1);
        return result;
    }
    if (text.size() != 1)
        return std::nullopt;
    char c = text[0];
    // Keys typed with Shift on the keys the table stores by their plain character.
    static constexpr std::pair<char, char> kShifted[] = {{'+', '='}, {'|', '\\'}, {'>', '.'}, {'<', ','}, {'?', '/'}};
    for (const auto& [shifted, plain] : kShifted) {
        if (c == shifted) {
            result.modifiers |= kAccelShift;
            c = plain;
            break;
        }
    }
    // A minus is stored as the underscore character.
    if (c == '-')
        c = '_';
    // Lower-case letters are upper-cased, so "a" and "A" give the same key.
    result.key = c == '`' ? kGrave : uint32_t(uint8_t(c >= 'a' && c <= 'z' ? c - 32 : c));
    return result;
}

ShortcutKey TypedShortcutKey(uint32_t virtualKey, const KeyState& keys)
{
    // The Alt flag is taken off the key code and kept as a modifier. Codes from 128 up are turned
    // into characters by OemKeyToChar.
    const uint8_t alt = virtualKey & kKeyAlt ? kMenuKeyAlt : 0;
    const uint32_t key = virtualKey & ~kKeyAlt;
    return ShortcutKey{key >= 128 ? OemKeyToChar(key) : key, uint8_t(ModifierState(keys) | alt)};
}

} // namespace qv
