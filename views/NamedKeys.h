// The codes the frame's key rules give the keys that type no character, and the mark of a key typed
// with the Alt key, which the key table never holds and only menu key texts show.
#pragma once

#include <cstdint>

namespace qv {

// Above the character range: Delete's virtual-key code (46) is also the "." the key table stores,
// and the arrows' codes are "%" to "(".
constexpr uint32_t kNamedKeyBase = 0x100;
constexpr uint32_t kKeyLeft = kNamedKeyBase + 0x25;
constexpr uint32_t kKeyUp = kNamedKeyBase + 0x26;
constexpr uint32_t kKeyRight = kNamedKeyBase + 0x27;
constexpr uint32_t kKeyDown = kNamedKeyBase + 0x28;
constexpr uint32_t kKeyDelete = kNamedKeyBase + 0x2E;
// Enter, Escape and Tab keep their own codes, which lie below every character.
constexpr uint32_t kKeyTab = 0x09;
constexpr uint32_t kKeyEnter = 0x0D;
constexpr uint32_t kKeyEscape = 0x1B;

// Added to the code of a key typed with the left Alt key held, as a system key.
constexpr uint32_t kKeyAlt = 0x10000;

} // namespace qv
