// The width a window needs to show its whole caption.
#include "shell/ui/CaptionWidth.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace qv {

// Room for the window manager's icon and buttons (about 40 points each) beside the caption.
constexpr int kTitleBarButtons = 160;

int CaptionMinimumWidth(const QWidget& window)
{
    QFont title = window.font();
    title.setBold(true);
    return QFontMetrics(title).horizontalAdvance(window.windowTitle()) + kTitleBarButtons;
}

void KeepCaptionWhole(QWidget& window)
{
    window.setMinimumWidth(std::max(window.minimumWidth(), CaptionMinimumWidth(window)));
}

} // namespace qv
