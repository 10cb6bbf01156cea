// Whether a save, or the keeper's pass, is under way on this thread: a modal loop it opens (the
// low-space question, a failed save's report) runs the event loop, and a keep started from there
// would save, and ask, inside its own question.
#pragma once

namespace qv {

bool SaveUnderWay();

// Marks a save under way for its lifetime; scopes nest.
class SaveUnderWayScope {
public:
    SaveUnderWayScope();
    ~SaveUnderWayScope();
    SaveUnderWayScope(const SaveUnderWayScope&) = delete;
    SaveUnderWayScope& operator=(const SaveUnderWayScope&) = delete;
};

} // namespace qv
