// Window deletions held while the program's own code dispatches events.
#include "platform/qt/WindowDeletionHold.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <vector>

namespace qv {
namespace {

int g_holds = 0;
std::vector<QPointer<QObject>>& Waiting()
{
    static std::vector<QPointer<QObject>> waiting;
    return waiting;
}
std::function<void()>& Hook()
{
    static std::function<void()> hook;
    return hook;
}

void RunHook()
{
    if (Hook())
        Hook()();
}

constexpr const char* kHeldProperty = "qvDeletionHeld";

bool DeferWindowDeletion(QObject& window);

// Sees every deferred deletion before its object does: those of the marked windows wait while held.
class DeletionFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::DeferredDelete && watched->property(kHeldProperty).toBool())
            return DeferWindowDeletion(*watched);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

WindowDeletionHold::WindowDeletionHold() { ++g_holds; }

// The deletion is asked for at this level: Qt runs it only once the event whose handling took the
// hold has returned, never from a pump that code may still run.
WindowDeletionHold::~WindowDeletionHold()
{
    if (--g_holds > 0)
        return;
    std::vector<QPointer<QObject>> waiting;
    waiting.swap(Waiting());
    for (const QPointer<QObject>& window : waiting)
        if (window)
            window->deleteLater();
}

bool WindowDeletionHeld() { return g_holds > 0; }

void HoldDeletionWhilePumping(QObject& window)
{
    static DeletionFilter* filter = nullptr;
    if (!filter) {
        filter = new DeletionFilter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
    window.setProperty(kHeldProperty, true);
}

namespace {

bool DeferWindowDeletion(QObject& window)
{
    if (g_holds == 0)
        return false;
    if (auto* widget = qobject_cast<QWidget*>(&window))
        widget->hide();
    for (const QPointer<QObject>& waiting : Waiting())
        if (waiting == &window)
            return true;
    Waiting().emplace_back(&window);
    return true;
}

} // namespace

int WindowDeletionsWaiting()
{
    int count = 0;
    for (const QPointer<QObject>& window : Waiting())
        count += window ? 1 : 0;
    return count;
}

void PumpEvents(QEventLoop::ProcessEventsFlags flags)
{
    WindowDeletionHold hold;
    RunHook();
    QCoreApplication::processEvents(flags);
}

void PumpEventsFor(int maxTimeMs, QEventLoop::ProcessEventsFlags flags)
{
    WindowDeletionHold hold;
    RunHook();
    QCoreApplication::processEvents(flags, maxTimeMs);
}

int ExecHeld(QDialog& dialog)
{
    WindowDeletionHold hold;
    RunHook();
    return dialog.exec();
}

QAction* ExecHeld(QMenu& menu, const QPoint& at)
{
    WindowDeletionHold hold;
    RunHook();
    return menu.exec(at);
}

int ExecHeld(QEventLoop& loop, QEventLoop::ProcessEventsFlags flags)
{
    WindowDeletionHold hold;
    RunHook();
    return loop.exec(flags);
}

void SetPumpHook(std::function<void()> hook) { Hook() = std::move(hook); }

} // namespace qv
