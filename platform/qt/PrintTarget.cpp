// The check of a print's output file.
#include "platform/qt/PrintTarget.h"

#include "platform/FileRead.h"
#include "platform/MessageBox.h"

#include <QFile>
#include <QPrinter>

namespace qv {

bool PrintTargetUsable(const QPrinter& printer)
{
    const QString file = printer.outputFileName();
    if (file.isEmpty() || RegularFileWritable(QFile::encodeName(file).toStdString()))
        return true;
    ShowMessage("Unable to create file", {}, MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
}

} // namespace qv
