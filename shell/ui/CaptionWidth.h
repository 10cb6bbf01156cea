// The width a window needs to show its whole caption beside the title bar's icon and buttons.
#pragma once

class QWidget;

namespace qv {

// The caption's width in the title bar's bold font, with room for the window manager's icon and
// buttons; a narrow dialog given at least this keeps its caption whole.
int CaptionMinimumWidth(const QWidget& window);
// Widens the window's minimum to that width when its own is narrower.
void KeepCaptionWhole(QWidget& window);

} // namespace qv
