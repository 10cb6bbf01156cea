// The modifier keys held with a key, as the frame's key rules and the views read them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv {

struct KeyState {
    bool ctrl = false;
    bool shift = false;
    bool rightAlt = false;
    // Shift only types the key's character ("+" on the main keyboard): it is no Shift held to ask
    // for more, such as a new window.
    bool shiftTypesKey = false;
};

// The lParam of a command posted for a key whose Shift only typed it.
constexpr intptr_t kCommandShiftTypesKey = 1;

// 0, 1 with Shift, 2 with Ctrl, 3 with both.
uint8_t ModifierState(const KeyState& keys);

} // namespace qv
