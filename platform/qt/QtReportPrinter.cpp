// Report files printed through QTextDocument and QPrinter.
#include "platform/qt/QtReportPrinter.h"

#include "platform/FileOps.h"
#include "platform/FileRead.h"
#include "platform/ReportPrint.h"
#include "platform/qt/PrintJobName.h"
#include "platform/qt/PrintTarget.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WindowDeletionHold.h"

#include <QApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

namespace qv {
namespace {

// The largest report page read for printing.
constexpr uint64_t kHtmlReportFileLimit = 64u << 20;

// Offscreen() is true only when Qt runs on its "offscreen" platform plugin. PrintToPrinter then
// writes a PDF instead of opening a printer or a dialog.
bool Offscreen() { return QGuiApplication::platformName() == QStringLiteral("offscreen"); }

// This is the HTML file printer that InstallQtReportPrinter registers. A report that cannot be
// read, or that exceeds the size limit, prints nothing. On the offscreen platform the report goes
// to a PDF with the same stem beside it. Otherwise it goes to the default printer, or to one the
// user picks when there is no default.
void PrintToPrinter(const std::filesystem::path& file)
{
    QTextDocument document;
    if (!LoadHtmlReport(file, document))
        return;
    if (Offscreen()) {
        std::filesystem::path pdf = file;
        PrintHtmlReportToPdf(file, pdf.replace_extension(".pdf"));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    NamePrintJob(printer);
    // With no default printer the user has to choose one. The dialog runs under a deletion hold,
    // and a cancelled dialog or an unusable choice prints nothing.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        CPrintDialog dialog(&printer, QApplication::activeWindow());
        if (ExecHeld(dialog) != QDialog::Accepted || !PrintTargetUsable(printer))
            return;
    }
    document.print(&printer);
}

} // namespace

// Reads at most kHtmlReportFileLimit bytes and returns false when the read yields nothing. The
// bytes are decoded as CP1252 before being set as HTML.
bool LoadHtmlReport(const std::filesystem::path& file, QTextDocument& document)
{
    const auto bytes = ReadFileBytes(file, kHtmlReportFileLimit);
    if (!bytes)
        return false;
    document.setHtml(FromCp1252(std::string(bytes->begin(), bytes->end())));
    return true;
}

// Returns false without printing if the report fails to load or the PDF path is not writable.
// Otherwise the result is whether the PDF file exists after printing.
bool PrintHtmlReportToPdf(const std::filesystem::path& file, const std::filesystem::path& pdf)
{
    QTextDocument document;
    if (!LoadHtmlReport(file, document) || !RegularFileWritable(pdf))
        return false;
    QPrinter printer(QPrinter::HighResolution);
    NamePrintJob(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    document.print(&printer);
    return std::filesystem::exists(pdf);
}

void InstallQtReportPrinter() { SetHtmlFilePrinter(PrintToPrinter); }

} // namespace qv
