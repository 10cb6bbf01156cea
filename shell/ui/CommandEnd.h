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
// Whether the event begins a user's command (a key or button pressed, a wheel turned, a drop, a
// shortcut, a context menu): releases and the program's own messages do not.
bool StartsACommand(const QEvent& event);
// Called before each event is handled: a user's new command lets the keeper ask again about a
// store whose save was given up at the low-space question. Input to a save's own question does not.
void NoteUserInput(const QEvent& event);
// Writes every changed store at once, unless a long operation is pumping the loop in its middle.
void KeepAfterCommand();
// After a key, a click or a posted message, and at the loop's idle moment: a burst of input or a feed
// posting thousands of messages a second would make the keeper compare every store thousands of
// times, so these keep at most once in a short spacing (50 ms), and one that comes inside it is
// kept when the spacing ends.
void KeepSoon();
// Runs at once a keep that `KeepSoon` left for the end of its spacing, as that moment would.
void KeepWhatIsPending();
// The loop's idle moment keeps too (installed once).
void KeepWhenIdle();

} // namespace qv
