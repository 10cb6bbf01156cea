// Keeps the rest of the input that closed a dialog from the windows beneath it.
#include "shell/ui/DialogInputTail.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace qv {
namespace {

// How soon after a click closed a dialog a click where it stood is still taken as meant for it: less
// than a user takes to see what the dialog uncovered and choose something there.
constexpr qint64 kAimedAtClosedDialogMs = 1000;

} // namespace

void CDialogInputTail::Install()
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    auto* tail = new CDialogInputTail(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(tail);
}

CDialogInputTail::CDialogInputTail(QObject* parent) : QObject(parent) {}

bool CDialogInputTail::eventFilter(QObject* watched, QEvent* event)
{
    // Taken from the widgets: the windows' own handling keeps the toolkit's record of the keys and
    // buttons down right. Only the second press of a double click is taken at its window, before the
    // toolkit gives the focus to the widget under it (which would make that window the active one).
    if (!watched->isWidgetType()) {
        const QEvent::Type type = event->type();
        if (!takeSecondClick_ || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick))
            return false;
        const QWidget* window = WidgetOf(watched);
        if (!window)
            return false;
        const auto& press = static_cast<const QMouseEvent&>(*event);
        const QWidget* under = window->childAt(window->mapFromGlobal(press.globalPosition().toPoint()));
        const QWidget* target = under ? under : window;
        return IsSecondClick(target, press) && TakePress(target, press);
    }
    const auto* widget = static_cast<const QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Hide:
        if (ClosesOnInput(*widget))
            NoteDialogHidden(widget);
        return false;
    case QEvent::Show:
    case QEvent::ZOrderChange: NoteWindowCameUp(widget); return false;
    case QEvent::ShortcutOverride: return TakeShortcut(widget->window(), static_cast<QKeyEvent&>(*event));
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return TakeKey(widget->window(), static_cast<const QKeyEvent&>(*event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: return TakePress(widget, static_cast<const QMouseEvent&>(*event));
    case QEvent::MouseButtonRelease: return TakeRelease(widget->window(), static_cast<const QMouseEvent&>(*event));
    default: return false;
    }
}

bool CDialogInputTail::ClosesOnInput(const QWidget& window)
{
    if (!window.isWindow())
        return false;
    if (qobject_cast<const QDialog*>(&window) || window.isModal())
        return true;
    const Qt::WindowType type = window.windowType();
    // A completion list hands every key to the field it completes (its focus proxy), hidden or not:
    // a letter typed as the list closes is the field's next letter, not the list's closing key.
    if (type == Qt::Popup && window.focusProxy() && !window.isAncestorOf(window.focusProxy()))
        return false;
    return type == Qt::Dialog || type == Qt::Sheet || type == Qt::Popup;
}

const QWidget* CDialogInputTail::WidgetOf(const QObject* window)
{
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (static_cast<const QObject*>(widget->windowHandle()) == window)
            return widget;
    return nullptr;
}

void CDialogInputTail::NoteDialogHidden(const QWidget* dialog)
{
    if (key_ != 0 && keyWindow_ == dialog) {
        heldKey_ = key_;
        heldReleased_ = false;
    }
    if (pressWindow_ != dialog)
        return;
    // A press outside a pop-up closes it without clicking in it; the toolkit hands that press on to
    // the window under it, where it is the user's.
    if (dialog->windowType() == Qt::Popup && !dialog->frameGeometry().contains(at_))
        return;
    takeRelease_ = buttonDown_;
    takeSecondClick_ = true;
    closedFrame_ = dialog->windowType() == Qt::Popup ? QRect() : dialog->frameGeometry();
    cameUp_.clear();
}

void CDialogInputTail::NoteWindowCameUp(const QWidget* widget)
{
    // Only a click that closed a dialog asks what stood beneath it; until the next, nothing is kept.
    if (!takeSecondClick_ || !(widget->isWindow() || qobject_cast<const QMdiSubWindow*>(widget)))
        return;
    if (std::find(cameUp_.begin(), cameUp_.end(), widget) == cameUp_.end())
        cameUp_.emplace_back(widget);
}

bool CDialogInputTail::CameUpSinceTheDialogClosed(const QWidget* target) const
{
    for (const QWidget* w = target; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (std::find(cameUp_.begin(), cameUp_.end(), w) != cameUp_.end())
            return true;
    return false;
}

void CDialogInputTail::NoteKeyOfClosedWindow(const QWidget* window, int key)
{
    key_ = heldKey_ = key;
    keyWindow_ = window;
    heldReleased_ = false;
}

bool CDialogInputTail::TakeKey(const QWidget* window, const QKeyEvent& key)
{
    const bool press = key.type() == QEvent::KeyPress;
    // Keys queued for a dialog faster than it closed (typed on after the one that closed it) would
    // change the answer it gave. Such a key is down all the same, and may be the one that closed it (a
    // drop-down list closes as the toolkit first offers it the key, before its press): its repeats and
    // release are held back from the windows beneath.
    if (press && window->isHidden() && window->testAttribute(Qt::WA_WState_ExplicitShowHide) && ClosesOnInput(*window)) {
        if (!key.isAutoRepeat())
            NoteKeyOfClosedWindow(window, key.key());
        return true;
    }
    // A key still down when another window came up (a question asked on its press) is held back from
    // that window too: its repeats would answer the question before the user has seen it.
    if (heldKey_ == 0 && key_ != 0 && key.key() == key_ && window != keyWindow_ && ClosesOnInput(*window) &&
        (!press || key.isAutoRepeat())) {
        heldKey_ = key_;
        heldReleased_ = false;
    }
    if (heldKey_ != 0 && key.key() == heldKey_ && window != keyWindow_) {
        // A repeat comes as a release and a press of one time, not always marked as a repeat. Any
        // other press is the key pressed again (its release may have gone to a window that takes no
        // input, behind another dialog).
        if (!press || IsHeldRepeat(window, key)) {
            heldReleased_ = !press;
            releasedAt_ = key.timestamp();
            return true;
        }
        heldKey_ = 0;
    }
    if (press && !key.isAutoRepeat()) {
        key_ = key.key();
        keyWindow_ = window;
        heldKey_ = 0;
    } else if (!press && !key.isAutoRepeat() && key.key() == key_) {
        key_ = 0;
    }
    return false;
}

bool CDialogInputTail::IsHeldRepeat(const QWidget* window, const QKeyEvent& key) const
{
    return heldKey_ != 0 && key.key() == heldKey_ && window != keyWindow_ &&
           (key.isAutoRepeat() || (heldReleased_ && key.timestamp() == releasedAt_));
}

bool CDialogInputTail::TakeShortcut(const QWidget* window, QKeyEvent& key) const
{
    // The toolkit tries a key as a shortcut of its window before the window sees the press: a held
    // key's repeat would otherwise press a button or run an action there. Accepted, the key is left
    // to come as a press, which is taken.
    if (!IsHeldRepeat(window, key))
        return false;
    key.accept();
    return true;
}

bool CDialogInputTail::IsSecondClick(const QWidget* target, const QMouseEvent& press) const
{
    const QWidget* window = target->window();
    if (!takeSecondClick_ || window == pressWindow_ || press.button() != button_ ||
        CameUpSinceTheDialogClosed(target))
        return false;
    const QStyleHints* hints = QGuiApplication::styleHints();
    const qint64 after = qint64(press.timestamp()) - qint64(time_);
    const QPoint at = press.globalPosition().toPoint();
    if (after < 0)
        return false;
    if (after < hints->mouseDoubleClickInterval() && (at - at_).manhattanLength() <= hints->mouseDoubleClickDistance())
        return true;
    // A click aimed at the dialog, too soon after it went for the user to have seen what was beneath.
    return after < kAimedAtClosedDialogMs && closedFrame_.contains(at);
}

bool CDialogInputTail::TakePress(const QWidget* target, const QMouseEvent& press)
{
    const QWidget* window = target->window();
    if (IsSecondClick(target, press)) {
        takeRelease_ = true;
        return true;
    }
    takeSecondClick_ = false;
    takeRelease_ = false;
    button_ = press.button();
    pressWindow_ = window;
    at_ = press.globalPosition().toPoint();
    // The second click of a double click is timed from the first.
    if (press.type() == QEvent::MouseButtonPress || !buttonDown_)
        time_ = press.timestamp();
    buttonDown_ = true;
    return false;
}

bool CDialogInputTail::TakeRelease(const QWidget* window, const QMouseEvent& release)
{
    if (release.button() != button_)
        return false;
    buttonDown_ = false;
    if (!takeRelease_ || window == pressWindow_)
        return false;
    takeRelease_ = false;
    return true;
}

} // namespace qv
