// When the loop has handled a command's event, the keeper writes what changed.
#include "shell/ui/CommandEnd.h"

#include "core/SaveUnderWay.h"
#include "core/StoreKeeper.h"
#include "realtime/store/RTStoreFiles.h"
#include "shell/IdleWork.h"
#include "views/ui/ViewBaseWindow.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <chrono>

namespace qv {

namespace {

using KeepClock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kKeepSpacing{50};

KeepClock::time_point& LastKeep()
{
    static KeepClock::time_point last;
    return last;
}

QTimer& LeftOverKeep()
{
    static QTimer* timer = [] {
        auto* t = new QTimer(QCoreApplication::instance());
        t->setSingleShot(true);
        QObject::connect(t, &QTimer::timeout, t, [] { KeepAfterCommand(); });
        return t;
    }();
    return *timer;
}

} // namespace

bool EndsACommand(const QObject* receiver, const QEvent& event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Drop:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::Close: return true;
    // The program's posted messages (posted commands, deferred view requests) reach it as a queued
    // call on the application.
    case QEvent::MetaCall: return receiver == QCoreApplication::instance();
    default: return false;
    }
}

bool StartsACommand(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Drop:
    case QEvent::Shortcut:
    case QEvent::ContextMenu: return true;
    default: return false;
    }
}

void NoteUserInput(const QEvent& event)
{
    // The answer to a save's own question (the click on Cancel) is part of that save, not the next
    // command.
    if (SaveUnderWay() || !StartsACommand(event))
        return;
    TheStoreKeeper().newCommand();
}

void KeepAfterCommand()
{
    // A long operation pumping the loop is in the middle of its change; it is kept when it ends.
    // A save's question, or the keeper's own report, runs a loop of its own: a keep from there
    // would save, and ask, inside that question.
    if (PumpBusy || SaveUnderWay())
        return;
    LeftOverKeep().stop();
    LastKeep() = KeepClock::now();
    KeepChangedStores();
    // An intraday day file refused while the command ran (an older day's chart, the feed's backfill)
    // was set aside then, on whichever thread met it; it is told now, once.
    TellRefusedRTDays();
    // Whatever the command renamed or changed, every caption says it now, as a fresh window's would.
    RetitleAllViews();
}

void KeepSoon()
{
    if (PumpBusy || SaveUnderWay())
        return;
    const auto since = KeepClock::now() - LastKeep();
    if (since >= kKeepSpacing) {
        KeepAfterCommand();
        return;
    }
    if (!LeftOverKeep().isActive())
        LeftOverKeep().start(std::chrono::ceil<std::chrono::milliseconds>(kKeepSpacing - since));
}

void KeepWhatIsPending()
{
    if (LeftOverKeep().isActive())
        KeepAfterCommand();
}

void KeepWhenIdle()
{
    static bool installed = false;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread());
    if (installed || !dispatcher)
        return;
    installed = true;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, QCoreApplication::instance(), KeepSoon);
}

} // namespace qv
