// Installs the Qt side of the platform layer: message boxes and the delivery of posted messages.
#pragma once

class QWidget;

namespace qv {

class MessageBoxHost;

// The window a box or dialog is shown over, given the active window (null for none): a window that
// stays, the running dialog, or the program's main window.
QWidget* MessageBoxOwner(QWidget* active);

// The message boxes as Qt windows (InstallQtPlatform installs them).
MessageBoxHost& QtMessageBoxes();

// Call once after the QApplication exists.
void InstallQtPlatform();

} // namespace qv
