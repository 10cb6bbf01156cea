// Key forwarding between the find dialogs' controls and their dialog.
#include "shell/ui/KeyForwarding.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>

namespace qv {
namespace {

void ForwardKey(QWidget* to, const QKeyEvent& event)
{
    if (!to)
        return;
    QKeyEvent press(QEvent::KeyPress, event.key(), event.modifiers(), event.text());
    QKeyEvent release(QEvent::KeyRelease, event.key(), event.modifiers(), event.text());
    QCoreApplication::sendEvent(to, &press);
    QCoreApplication::sendEvent(to, &release);
}

// The rest of a click that chose in a small list box: the dialog has usually closed under it, so its
// release, and the second click of a double click the user meant as the choice, would land on the window
// behind. They are swallowed: the release of the choosing button, and a press of that button within the
// double-click time and distance of the first (with its double click and release). Any other press ends
// the watch and goes where it was meant.
class ChoosingClickTail : public QObject {
public:
    explicit ChoosingClickTail(const QMouseEvent& press)
        : QObject(QCoreApplication::instance()), button_(press.button()), at_(press.globalPosition().toPoint()),
          time_(press.timestamp())
    {
        if (current_)
            current_->Finish();
        current_ = this;
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Taken from the widgets only: the windows' own handling keeps the toolkit's record of the
        // pressed button right.
        if (!watched->isWidgetType())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            return TakeRelease(static_cast<QMouseEvent&>(*event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return TakePress(static_cast<QMouseEvent&>(*event));
        default: return QObject::eventFilter(watched, event);
        }
    }

private:
    bool TakeRelease(const QMouseEvent& release)
    {
        if (release.button() != button_)
            return false;
        if (secondPress_)
            Finish();
        return true;
    }
    bool TakePress(const QMouseEvent& press)
    {
        if (secondPress_)
            return press.button() == button_;
        const QStyleHints* hints = QGuiApplication::styleHints();
        const qint64 after = qint64(press.timestamp()) - qint64(time_);
        const QPoint moved = press.globalPosition().toPoint() - at_;
        if (press.button() == button_ && after >= 0 && after < hints->mouseDoubleClickInterval() &&
            moved.manhattanLength() <= hints->mouseDoubleClickDistance()) {
            secondPress_ = true;
            return true;
        }
        Finish();
        return false;
    }
    void Finish()
    {
        QCoreApplication::instance()->removeEventFilter(this);
        if (current_ == this)
            current_ = nullptr;
        deleteLater();
    }

    static inline QPointer<ChoosingClickTail> current_;
    Qt::MouseButton button_;
    QPoint at_;
    quint64 time_;
    bool secondPress_ = false;
};

} // namespace

bool IsListMoveKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: return false;
    }
}

CSmallListBox::CSmallListBox(QWidget* parent) : QListWidget(parent) {}

void CSmallListBox::keyPressEvent(QKeyEvent* event)
{
    if (IsListMoveKey(event->key())) {
        QListWidget::keyPressEvent(event);
        return;
    }
    ForwardKey(parentWidget(), *event);
}

void CSmallListBox::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    QListWidgetItem* item = itemAt(event->position().toPoint());
    if (!item || event->button() != Qt::LeftButton)
        return;
    // Watched before the choice runs: a dialog it opens in turn must not take the rest of the click.
    new ChoosingClickTail(*event);
    emit itemDoubleClicked(item);
}

CKeyEdit::CKeyEdit(QWidget* parent) : QLineEdit(parent) {}

void CKeyEdit::keyPressEvent(QKeyEvent* event)
{
    if (IsListMoveKey(event->key())) {
        ForwardKey(parentWidget(), *event);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

CKeyForwardButton::CKeyForwardButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void CKeyForwardButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        QPushButton::keyPressEvent(event);
        return;
    }
    emit keyForwarded(event->key(), int(event->modifiers()), event->text());
}

} // namespace qv
