// The width a window needs to show its whole caption beside the title bar's icon and buttons.
#pragma once

#include <QObject>

class QWidget;

namespace qv {

// The caption's width in the title bar's bold font, with room for the window manager's icon and
// buttons; a narrow dialog given at least this keeps its caption whole.
int CaptionMinimumWidth(const QWidget& window);
// Widens the window's minimum to that width when its own is narrower.
void KeepCaptionWhole(QWidget& window);

// Watches every window: a dialog or message box, as it is shown and whenever its own sizing narrows
// it again (a box sizes itself as it is shown, a fixed-size dialog as its contents change), is given
// back the width of its whole caption.
class CCaptionKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Once for the application; later calls do nothing.
void InstallCaptionKeeper();

} // namespace qv
