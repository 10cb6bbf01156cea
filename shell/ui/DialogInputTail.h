// The rest of the key press or click that closed a dialog, which reaches no window beneath it.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <vector>

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace qv {

// Watches every widget's input for the program. A key held down reaches no window but the one it was
// pressed in: a dialog it closed leaves its repeats and release to no other window (an Escape held a
// moment would go on to cycle the view beneath), nor does a box it opened get them, nor a shortcut of
// the window beneath. Keys still queued for a dialog that has closed are dropped. A dialog closed by a
// click leaves the rest of that click to no other window: the release of its button, a second click
// of a double click at that place, and a click that follows at once where the dialog was (a dialog
// whose list chooses on one click is gone before the click on its OK lands). Only a window that stood
// beneath the dialog when it closed loses that click: a window opened or raised since (a menu, a box,
// another window brought forward) is one the user sees, and takes it. "Dialog" here is every window
// that closes in answer to the user, however it is run: a dialog or box, a menu, a drop-down list or
// another pop-up, a modal window.
class CDialogInputTail : public QObject {
public:
    // Once for the application; later calls do nothing.
    static void Install();
    // Whether `window` is one whose closing input is kept from the windows beneath.
    static bool ClosesOnInput(const QWidget& window);

    explicit CDialogInputTail(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void NoteDialogHidden(const QWidget* dialog);
    bool TakeKey(const QWidget* window, const QKeyEvent& key);
    void NoteKeyOfClosedWindow(const QWidget* window, int key);
    // A repeat of the held key, which goes to no window but its own.
    bool IsHeldRepeat(const QWidget* window, const QKeyEvent& key) const;
    bool TakeShortcut(const QWidget* window, QKeyEvent& key) const;
    // `target` is the widget the press lands on (its window when no widget of it is under the point).
    bool TakePress(const QWidget* target, const QMouseEvent& press);
    // The second click of a double click whose first closed a dialog, landing in another window that
    // stood beneath it.
    bool IsSecondClick(const QWidget* target, const QMouseEvent& press) const;
    // A window (a top-level window or a window inside the frame) shown or raised: once a click has
    // closed a dialog, it no longer stands beneath it.
    void NoteWindowCameUp(const QWidget* widget);
    // Whether the widget lies in a window shown or raised since the dialog closed.
    bool CameUpSinceTheDialogClosed(const QWidget* target) const;
    // The top-level widget a window-system window shows, if any.
    static const QWidget* WidgetOf(const QObject* window);
    bool TakeRelease(const QWidget* window, const QMouseEvent& release);

    // The key last pressed and the window it went to, until its release.
    int key_ = 0;
    QPointer<const QWidget> keyWindow_;
    // The key that was down when its window, a dialog, closed: its repeats and release are taken,
    // and the time of its last release seen.
    int heldKey_ = 0;
    bool heldReleased_ = false;
    quint64 releasedAt_ = 0;

    // The last press and the window it went to.
    Qt::MouseButton button_ = Qt::NoButton;
    QPointer<const QWidget> pressWindow_;
    QPoint at_;
    quint64 time_ = 0;
    // Where the dialog a click closed stood (empty for a pop-up: a menu chosen from is left at once).
    QRect closedFrame_;
    // The windows shown or raised since then; those that stood beneath it are the others.
    std::vector<QPointer<const QWidget>> cameUp_;
    bool buttonDown_ = false;
    // Armed by a dialog closed by a click: the release of the button, a second click at the place.
    bool takeRelease_ = false;
    bool takeSecondClick_ = false;
};

} // namespace qv
