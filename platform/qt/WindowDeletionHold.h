// The one way the program dispatches events from inside its own code (a progress dialog, a reindex,
// a filter run, an import, a modal dialog, a question, a popup menu): a window whose deletion comes
// while such code is on the stack is hidden at once and deleted only once that code has returned.
#pragma once

#include <QEventLoop>

#include <functional>

class QAction;
class QDialog;
class QMenu;
class QObject;
class QPoint;

namespace qv {

// Held while the program's code dispatches events: window deletions coming meanwhile wait for the
// last hold to end.
class WindowDeletionHold {
public:
    WindowDeletionHold();
    ~WindowDeletionHold();
    WindowDeletionHold(const WindowDeletionHold&) = delete;
    WindowDeletionHold& operator=(const WindowDeletionHold&) = delete;
};

bool WindowDeletionHeld();

// Marks a window whose deferred deletion (by a close, deleteLater) waits while a hold is taken: it
// is hidden at once, and its deletion is asked for again as the last hold ends, where Qt runs it
// once the code that took that hold has returned to the event loop.
void HoldDeletionWhilePumping(QObject& window);
// The windows whose deletion waits.
int WindowDeletionsWaiting();

// Dispatches the waiting events under a hold (as QCoreApplication::processEvents).
void PumpEvents(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
void PumpEventsFor(int maxTimeMs, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
// Modal loops run from the program's code, under a hold.
int ExecHeld(QDialog& dialog);
QAction* ExecHeld(QMenu& menu, const QPoint& at);
int ExecHeld(QEventLoop& loop, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

// Called as each pump or held modal loop starts, before it dispatches anything (the closing sweep
// closes a window from there). Null removes it.
void SetPumpHook(std::function<void()> hook);

} // namespace qv
