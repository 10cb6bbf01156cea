// The width a window needs to show its whole caption, and the watch that gives it to every dialog.
#include "shell/ui/CaptionWidth.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace qv {
namespace {

// Room for the window manager's icon and buttons (about 40 points each) beside the caption.
constexpr int kTitleBarButtons = 160;

} // namespace

int CaptionMinimumWidth(const QWidget& window)
{
    QFont title = window.font();
    title.setBold(true);
    return QFontMetrics(title).horizontalAdvance(window.windowTitle()) + kTitleBarButtons;
}

void KeepCaptionWhole(QWidget& window)
{
    const int width = CaptionMinimumWidth(window);
    if (window.maximumWidth() < width)
        window.setMaximumWidth(width);
    // A minimum set by hand replaces the one the layout would give: keep the contents' own as well.
    window.setMinimumWidth(std::max({window.minimumWidth(), window.minimumSizeHint().width(), width}));
}

bool CCaptionKeeper::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Resize && type != QEvent::WindowTitleChange)
        return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    // Before it shows, a dialog's size is not yet the one its layout gives it.
    if (!dialog || !dialog->isWindow() || (type != QEvent::Show && !dialog->isVisible()))
        return false;
    if (dialog->width() < CaptionMinimumWidth(*dialog))
        KeepCaptionWhole(*dialog);
    return false;
}

void InstallCaptionKeeper()
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    QCoreApplication::instance()->installEventFilter(new CCaptionKeeper(QCoreApplication::instance()));
}

} // namespace qv
