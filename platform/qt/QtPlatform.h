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

// Puts the C library's numbers back in their "C" form after Qt took the system's locale for them:
// the program's files and figures are written and read with printf and strtod in one form, so
// under a system locale with a decimal comma "1.5" would otherwise read as 1 and 1805.00 be
// written "1805,00". Call after the QApplication exists (InstallQtPlatform calls it).
void KeepCNumberForm();

// Call once after the QApplication exists.
void InstallQtPlatform();

} // namespace qv
