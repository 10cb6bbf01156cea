// The list table's printed pages.
#include "lists/ui/ListPagePrinter.h"

#include "lists/ListPrinting.h"
#include "platform/qt/PrintJobName.h"
#include "platform/qt/PrintTarget.h"
#include "platform/qt/QtText.h"
#include "shell/ui/ModalDialog.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>

namespace qv {

namespace {

// The footer's font: 12-point Arial on the device.
QFont FooterFont(QPainter& painter)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(12);
    // Building the font against the painter's device makes its 12 points resolve at that device's
    // resolution. On a high-resolution printer it therefore keeps its printed size rather than
    // shrinking to screen pixels.
    return QFont(font, painter.device());
}

// The footer font's line height in device units. It feeds the page geometry, the heading band and
// the heading's height.
int TextHeight(QPainter& painter) { return QFontMetrics(FooterFont(painter), painter.device()).height(); }

// The table's left edge: 100 device units in from the page's left.
constexpr int kLeftOffset = 100;

QRect TableRect(const PrintPageGeometry& g, int top)
{
    // The width and height are distances from the fixed left offset and from top. For example,
    // tableRight 2000 and tableBottom 2800 with top 80 give a 1900 by 2720 rectangle.
    return QRect(kLeftOffset, top, g.tableRight - kLeftOffset, g.tableBottom - top);
}

} // namespace

// Converts screen pixels at 96 per inch into the device's vertical logical resolution. At 600 dpi,
// 6 screen pixels become 6*600/96 = 37 after integer division. A missing device, or one at or
// below 96 dpi, keeps the value unchanged. Multiplying before dividing keeps the precision.
int DevicePixels(const QPainter& painter, int screenPixels)
{
    constexpr int kScreenPixelsPerInch = 96;
    const QPaintDevice* device = painter.device();
    if (!device || device->logicalDpiY() <= kScreenPixelsPerInch)
        return screenPixels;
    return screenPixels * device->logicalDpiY() / kScreenPixelsPerInch;
}

int CListPagePrinter::headingHeight(QPainter& painter) const
{
    // A heading takes a band two footer lines high. Without one, the table starts at the page's
    // top edge.
    return source_.heading.empty() ? 0 : 2 * TextHeight(painter);
}

QRect CListPagePrinter::tablePlace(QPainter& painter, QSize page) const
{
    return TableRect(ComputePrintPage(page.width(), page.height(), TextHeight(painter), source_.detailsView),
                     headingHeight(painter));
}

int CListPagePrinter::pageCount(QPainter& painter, QSize page) const
{
    // A details view, or a source with no layout callback, always prints as a single page. The
    // callback's count is raised to at least 1, so zero or negative counts still print one page.
    if (source_.detailsView || !source_.layout)
        return 1;
    return std::max(1, source_.layout(painter, tablePlace(painter, page)));
}

void CListPagePrinter::drawPage(QPainter& painter, QSize page, int n) const
{
    const PrintPageGeometry g = ComputePrintPage(page.width(), page.height(), TextHeight(painter), source_.detailsView);
    painter.save();
    painter.setFont(FooterFont(painter));
    painter.setPen(Qt::black);
    // The source's clock is used when it has one, otherwise local time.
    const QString footer = QString::fromStdString(PrintFooterText(n, source_.now ? source_.now() : NowLocal()));
    const int width = painter.fontMetrics().horizontalAdvance(footer);
    // Centres the footer on footerX by starting half its advance to the left, so a 300-unit footer
    // at footerX 2000 starts at 1850. The y value is the text baseline.
    painter.drawText(g.footerX - width / 2, g.footerY, footer);
    if (!source_.heading.empty())
        painter.drawText(QRect(kLeftOffset, 0, g.tableRight - kLeftOffset, TextHeight(painter)),
                         Qt::AlignLeft | Qt::AlignVCenter, FromCp1252(source_.heading));
    // Restoring here keeps the footer font and black pen from reaching the table drawing below.
    painter.restore();

    if (source_.drawPage) {
        const QRect table = tablePlace(painter, page);
        painter.save();
        // Clipping keeps the table's drawing out of the heading band and the footer.
        painter.setClipRect(table);
        source_.drawPage(painter, table, n);
        painter.restore();
    }
}

bool CListPagePrinter::print(QPrinter& printer) const
{
    QPainter painter;
    // A printer the painter cannot open makes print report false without drawing.
    if (!painter.begin(&printer))
        return false;
    // Page size in device pixels of the printable area at the printer's resolution.
    const QSize page = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    int last = pageCount(painter, page);
    int first = 1;
    // A page range is honoured only when one is chosen with a positive start. The end is cut to
    // the real page count, so a range of 2 to 9 on 5 pages prints 2 to 5.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage();
        last = std::min(last, printer.toPage());
    }
    // The details view always prints exactly page 1, whatever range was asked for.
    if (source_.detailsView)
        first = last = 1;
    for (int n = first; n <= last; ++n) {
        // A new page comes before every page but the first, so no blank page trails the job.
        if (n > first)
            printer.newPage();
        drawPage(painter, page, n);
    }
    painter.end();
    return true;
}

void CListPagePrinter::preview(QWidget* parent) const
{
    QPrinter printer(QPrinter::HighResolution);
    NamePrintJob(printer);
    QPrintPreviewDialog dialog(&printer, parent);
    GuardPreviewPrinting(dialog);
    // The dialog asks again on every preview change. The connection's context is the dialog, so it
    // ends with the dialog, and nothing is drawn on a target PrintTargetUsable rejects.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [this](QPrinter* p) {
        if (PrintTargetUsable(*p))
            print(*p);
    });
    RunModalDialog(dialog);
}

} // namespace qv
