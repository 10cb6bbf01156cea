// A frame key side for view tests: notes each key a view hands the frame (kKeyAlt added for Alt), with
// the modifiers the view noted for it, and takes it.
#pragma once

#include "views/FrameState.h"
#include "views/KeyState.h"
#include "views/NamedKeys.h"

#include <cstdint>
#include <vector>

namespace qv::test {

class RecordingFrameHooks : public FrameHooks {
public:
    struct Key {
        uint32_t key = 0;
        KeyState state;
    };

    RecordingFrameHooks() : previous_(MainFrameHooks()) { MainFrameHooks() = this; }
    ~RecordingFrameHooks() override { MainFrameHooks() = previous_; }
    RecordingFrameHooks(const RecordingFrameHooks&) = delete;
    RecordingFrameHooks& operator=(const RecordingFrameHooks&) = delete;

    void RebuildMenuBar() override {}
    bool HandleViewKey(uint32_t key) override
    {
        keys.push_back(Key{key, state_});
        return true;
    }
    bool FindShareFromKey(uint32_t) override { return false; }
    void NoteKeyState(const KeyState& state) override { state_ = state; }

    std::vector<Key> keys;

private:
    FrameHooks* previous_;
    KeyState state_;
};

} // namespace qv::test
