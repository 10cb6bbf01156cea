// Installs the Qt side of the platform layer: message boxes and the delivery of posted messages.
#pragma once

namespace qv {

class MessageBoxHost;

// The message boxes as Qt windows (InstallQtPlatform installs them).
MessageBoxHost& QtMessageBoxes();

// Call once after the QApplication exists.
void InstallQtPlatform();

} // namespace qv
