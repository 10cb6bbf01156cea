// A view's window closed while the program's code dispatches events is hidden at once and deleted
// only once that code has returned.
#include "shell/ui/ChildWindow.h"

#include "platform/qt/WindowDeletionHold.h"
#include "views/ViewKinds.h"
#include "views/ui/ViewBaseWindow.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <functional>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// A child window of an area holding a view, as the frame makes them.
struct OpenWindow {
    QMdiArea area;
    QPointer<CChildWindow> child;
    QPointer<CViewBaseWnd> view;

    OpenWindow()
    {
        area.resize(400, 300);
        auto* made = new CChildWindow;
        view = new CViewBaseWnd(kViewList);
        made->setWidget(view);
        made->Create(&area, QRect(0, 0, 200, 150), kViewList, false, true);
        child = made;
    }
};

// What the deletions Qt holds back for an outer loop leave: deferred deletions asked for at this
// level run here, as they would once the code that asked returned to the loop.
void ReturnToTheLoop() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The close reaches the window from the queue the pump dispatches, as a click on its close box does.
void CloseFromTheQueue(QWidget& window)
{
    QMetaObject::invokeMethod(&window, [&window] { window.close(); }, Qt::QueuedConnection);
}

// Runs `last` from the queue after a second pass over it: a deletion asked for while the queue
// is dispatched runs in the pass after, as a long operation's next pump would run it.
void AfterTwoPasses(QObject& context, std::function<void()> last)
{
    QMetaObject::invokeMethod(
        &context, [&context, last] { QMetaObject::invokeMethod(&context, last, Qt::QueuedConnection); },
        Qt::QueuedConnection);
}

struct PumpCase {
    const char* name;
    // Dispatches the waiting events, the close among them, the way the program's code does: a long
    // operation pumps at each of its steps.
    std::function<void()> pump;
};

const PumpCase kPumps[] = {
    {"PumpEvents", [] { for (int step = 0; step < 3; ++step) PumpEvents(); }},
    {"PumpEventsFor", [] { for (int step = 0; step < 3; ++step) PumpEventsFor(20); }},
    {"PumpEvents without user input",
     [] { for (int step = 0; step < 3; ++step) PumpEvents(QEventLoop::ExcludeUserInputEvents); }},
    {"a held event loop",
     [] {
         QEventLoop loop;
         AfterTwoPasses(loop, [&loop] { loop.quit(); });
         ExecHeld(loop);
     }},
    {"a held modal dialog",
     [] {
         QDialog dialog;
         AfterTwoPasses(dialog, [&dialog] { dialog.reject(); });
         ExecHeld(dialog);
     }},
    {"a held popup menu",
     [] {
         QMenu menu;
         menu.addAction(QStringLiteral("item"));
         AfterTwoPasses(menu, [&menu] { menu.close(); });
         ExecHeld(menu, QPoint(10, 10));
     }},
};

} // namespace

TEST(WindowDeletionHold, AWindowClosedUnderAPumpGoesOnlyOnceTheCodeThatPumpedReturned)
{
    for (const PumpCase& pump : kPumps) {
        SCOPED_TRACE(pump.name);
        OpenWindow open;
        CloseFromTheQueue(*open.child);
        pump.pump();
        // Back in the code that pumped: its window is still there for it, but no longer shown.
        ASSERT_TRUE(open.child) << "deleted under the pump";
        ASSERT_TRUE(open.view);
        EXPECT_FALSE(open.child->isVisible());
        EXPECT_EQ(WindowDeletionsWaiting(), 0) << "the deletion waits for nothing once the pump has ended";
        ReturnToTheLoop();
        EXPECT_FALSE(open.child);
        EXPECT_FALSE(open.view);
    }
}

// Without a pump of the program's the close deletes as Qt's own does: the check above is no
// accident of the set-up.
TEST(WindowDeletionHold, WithoutAHoldTheCloseDeletesUnderAPlainDispatch)
{
    OpenWindow open;
    CloseFromTheQueue(*open.child);
    for (int step = 0; step < 3; ++step)
        QCoreApplication::processEvents();
    EXPECT_FALSE(open.child);
    EXPECT_FALSE(open.view);
}

TEST(WindowDeletionHold, NestedHoldsReleaseAtTheOutermostAndAViewClosedAloneWaitsToo)
{
    OpenWindow open;
    {
        WindowDeletionHold outer;
        CloseFromTheQueue(*open.view); // a view replaced in its window closes alone
        PumpEvents();
        PumpEvents();
        EXPECT_TRUE(open.view);
        EXPECT_TRUE(WindowDeletionHeld());
        EXPECT_EQ(WindowDeletionsWaiting(), 1);
        CloseFromTheQueue(*open.child);
        PumpEvents();
        PumpEvents();
        ReturnToTheLoop();
        EXPECT_TRUE(open.child) << "an inner pump's end released what the outer hold keeps";
        EXPECT_EQ(WindowDeletionsWaiting(), 2);
    }
    EXPECT_FALSE(WindowDeletionHeld());
    ReturnToTheLoop();
    EXPECT_FALSE(open.child);
    EXPECT_FALSE(open.view);
}

TEST(WindowDeletionHold, ThePumpHookRunsAtEachHeldDispatchBeforeItDispatches)
{
    int calls = 0;
    bool heldAtTheCall = false;
    SetPumpHook([&] {
        ++calls;
        heldAtTheCall = WindowDeletionHeld();
    });
    PumpEvents();
    QEventLoop loop;
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    ExecHeld(loop);
    SetPumpHook({});
    PumpEvents();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(heldAtTheCall);
}
