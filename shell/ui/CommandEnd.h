// The moment a command ends, as the event loop sees it: after a key, a click, a wheel turn, a drop,
// a shortcut, a closed window or the program's posted messages have been handled, and when the loop
// runs out of work (what timers and queued calls changed). There the keeper writes the stores that
// changed.
#pragma once

class QEvent;
class QObject;

namespace qv {

// Whether handling this event (sent to `receiver`) may have been a user's command.
bool EndsACommand(const QObject* receiver, const QEvent& event);
// Writes every changed store, unless a long operation is pumping the loop in its middle.
void KeepAfterCommand();
// The loop's idle moment keeps too (installed once).
void KeepWhenIdle();

} // namespace qv
