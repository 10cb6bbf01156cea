// The chart as a picture: clipboard copy, SVG and PNG export, printing and print preview.
#include "chartmodel/ui/ChartPicture.h"

#include "chartmodel/PaneLayout.h"
#include "chartmodel/ui/GraphLegend.h"
#include "chartmodel/ui/ViewGraphWindow.h"
#include "core/SaveProtocol.h"
#include "platform/MessageBox.h"
#include "platform/qt/PrintJobName.h"
#include "platform/qt/PrintTarget.h"
#include "platform/qt/QtText.h"
#include "shell/ui/ModalDialog.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileDialog>
#include <QFontMetrics>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSvgGenerator>

namespace qv {
namespace {

constexpr int kFooterPoints = 9;
constexpr uint32_t kAllKeys = 0xFFFF;

// Arial at 9 points, with the weight passed as a QFont::Weight number: 400 is normal and 800 is
// the bold part.
QFont FooterFont(int weight)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(kFooterPoints);
    font.setWeight(QFont::Weight(weight));
    return font;
}

// Copying and exporting hold the view in its redrawing mode; a copy asked for during a redraw is
// ignored.
class RedrawHold {
public:
    // When the view is already in active redrawing mode, held_ stays false and the destructor does
    // nothing, so callers give up without drawing. Otherwise any other mode is cancelled before
    // redrawing mode is entered.
    explicit RedrawHold(CViewGraphWnd& view) : view_(view)
    {
        if (view.modeRecord.active && view.modeRecord.mode == kModeRedrawing)
            return;
        view.CancelMode();
        view.SetMode(true, kModeRedrawing, 0, 0, kAllKeys);
        held_ = true;
    }
    ~RedrawHold()
    {
        if (!held_)
            return;
        // Leaves redrawing mode and schedules a repaint of the window once the picture has been
        // drawn.
        view_.SetMode(false, 0, 0, 0, kAllKeys);
        view_.update();
    }
    bool held() const { return held_; }

private:
    CViewGraphWnd& view_;
    bool held_ = false;
};

// A white background, then the chart above the footer strip, then the footer. Only a copy (`copy`
// true) may drop the caption line or add the legend box; an export always draws the caption.
void DrawPicture(QPainter& painter, CViewGraphWnd& view, int width, int height, bool copy)
{
    painter.fillRect(0, 0, width, height, Qt::white);
    // The chart gets the height less the footer; for example, 800 x 600 gives 800 x (600 -
    // kCopyFooterHeight).
    view.DrawChartPicture(painter, width, height - kCopyFooterHeight, !(copy && CopyWithoutCaptionLine()));
    const GraphPane* price = view.FindPane(kPanePrice);
    CGraphLegend& legendWindow = GraphLegendWindow();
    // The legend option is on and the legend holds this view's lines.
    if (copy && ChartOptions().legendShown && price && legendWindow.view() == &view)
        DrawLegendBox(painter, legendWindow.model(), view.textHeight, view.plotRect[0] + view.labelUnit,
                      price->top + 2 * view.labelUnit);
    int left = 0, right = 0;
    // FooterArea sets left and right from the background and the plot rectangle's edges; the
    // footer text is laid out between them.
    FooterArea(view.backgroundColour, view.plotRect[0], view.plotRect[2], width, left, right);
    DrawCopyFooter(painter, width, height, left, right);
}

// `filter` works both ways: it picks the filter shown first and, on acceptance, is set from the
// filter chosen. Cancel, or no file selected, returns an empty string and leaves `filter` as it
// was.
std::string ChooseExportFile(const std::string& defaultName, ExportForm& filter)
{
    const QString svg = QStringLiteral("SVG pictures (*.svg)");
    const QString png = QStringLiteral("PNG pictures (*.png)");
    QString selected = filter == ExportForm::Svg ? svg : png;
    // The name goes in with the filter's extension, or the dialog would take a title's last '.' (as in
    // "(dyn.)") for one and swap what follows for the filter's.
    const QString offered =
        FromCp1252(defaultName) + (filter == ExportForm::Svg ? QStringLiteral(".svg") : QStringLiteral(".png"));
    QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("Export the current graph"), offered,
                       svg + QStringLiteral(";;") + png);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectNameFilter(selected);
    if (RunModalDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Any filter other than the PNG one counts as SVG.
    filter = dialog.selectedNameFilter() == png ? ExportForm::Png : ExportForm::Svg;
    return dialog.selectedFiles().constFirst().toStdString();
}

// A chooser put in place of the file dialog; none means the dialog.
ExportFileChooser& Chooser()
{
    // A function-local static, so it exists on first use; an empty function means the file dialog
    // is used.
    static ExportFileChooser chooser;
    return chooser;
}

} // namespace

// The three strings are measured with metrics for the painter's device, so their widths match the
// output's resolution. LayoutCopyFooter places them and decides whether the address fits.
void DrawCopyFooter(QPainter& painter, int width, int height, int areaLeft, int areaRight)
{
    QFont normal = FooterFont(400);
    QFont bold = FooterFont(800);
    QFontMetrics normalMetrics(normal, painter.device());
    QFontMetrics boldMetrics(bold, painter.device());
    const QString boldPart = QString::fromLatin1(kFooterBoldPart);
    const QString normalPart = QString::fromLatin1(kFooterNormalPart);
    const QString address = QString::fromLatin1(kFooterAddress);
    FooterLayout layout =
        LayoutCopyFooter(height, areaLeft, areaRight, boldMetrics.horizontalAdvance(boldPart),
                         normalMetrics.horizontalAdvance(normalPart), normalMetrics.horizontalAdvance(address));
    // save/restore keeps the footer's pens and fonts from carrying over to the caller's painter.
    painter.save();
    painter.fillRect(0, layout.stripTop, width, kCopyFooterHeight, Qt::white);
    painter.setPen(Qt::black);
    painter.setFont(bold);
    painter.drawText(layout.boldX, layout.baseline, boldPart);
    painter.setFont(normal);
    painter.drawText(layout.normalX, layout.baseline, normalPart);
    if (layout.showAddress) {
        painter.setPen(Qt::blue);
        painter.drawText(layout.addressX, layout.baseline, address);
    }
    painter.restore();
}

QImage ChartPictureImage(CViewGraphWnd& view, int width, int height, bool copy)
{
    // RGB32 has no alpha, and DrawPicture fills the whole image white first, so every pixel is
    // set.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    DrawPicture(painter, view, width, height, copy);
    return image;
}

QByteArray ChartPictureSvg(CViewGraphWnd& view, int width, int height, bool copy)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(width, height));
    svg.setViewBox(QRect(0, 0, width, height));
    svg.setResolution(96); // one picture pixel to one CSS pixel
    svg.setTitle(QStringLiteral("Quorvantis"));
    svg.setDescription(FromCp1252(view.PictureName()));
    {
        QPainter painter(&svg);
        DrawPicture(painter, view, width, height, copy);
    }
    return bytes;
}

bool CopyGraphToClipboard(CViewGraphWnd& view)
{
    // A copy asked for during a redraw returns false without a message.
    RedrawHold hold(view);
    if (!hold.held())
        return false;
    CopySize size = ChooseCopySize(CopyOptions(), view.width(), view.height());
    QImage image = ChartPictureImage(view, size.width, size.height, true);
    // The image and the SVG are drawn at the same size, so both clipboard formats show the same
    // picture.
    QByteArray svg = ChartPictureSvg(view, size.width, size.height, true);
    auto* data = new QMimeData;
    // The order of insertion sets which format the mime data lists first.
    if (CopyOptions().bitmapFirst) {
        data->setImageData(image);
        data->setData(QStringLiteral("image/svg+xml"), svg);
    } else {
        data->setData(QStringLiteral("image/svg+xml"), svg);
        data->setImageData(image);
    }
    QClipboard* clipboard = QApplication::clipboard();
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    clipboard->setMimeData(data);
    // Reads the clipboard back: a clipboard that did not take the data shows no image, which is
    // reported as a failure.
    const QMimeData* taken = clipboard->mimeData();
    if (!taken || !taken->hasImage()) {
        ShowMessage("Copy to clipboard failed");
        return false;
    }
    return true;
}

bool ExportGraph(CViewGraphWnd& view, const std::string& path, ExportForm form)
{
    RedrawHold hold(view);
    if (!hold.held())
        return false;
    // A zero-sized window still gives a picture at least 1 pixel wide and one pixel taller than
    // the footer, so the chart area is never empty. For example, 0 x 0 becomes 1 x
    // (kCopyFooterHeight + 1).
    int width = std::max(view.width(), 1);
    int height = std::max(view.height(), kCopyFooterHeight + 1);
    QByteArray bytes;
    if (form == ExportForm::Png) {
        // The buffer is opened write-only around `bytes` so the PNG encoder writes into it. An
        // export passes copy false: no legend, and the caption line is kept.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ChartPictureImage(view, width, height, false).save(&buffer, "PNG");
    } else {
        bytes = ChartPictureSvg(view, width, height, false);
    }
    // Empty bytes mean encoding produced nothing; this counts as a failure without trying to write
    // the file.
    bool written = !bytes.isEmpty() && SaveFileAt(path, std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!written)
        ShowMessage("Unable to create the picture.\nThe destination file may be in use.", {}, MsgButtons::Ok,
                    MsgIcon::Exclamation);
    return written;
}

// Passing an empty function puts the file dialog back.
void SetExportFileChooser(ExportFileChooser chooser) { Chooser() = std::move(chooser); }

void ExportGraphMetafile(CViewGraphWnd& view)
{
    // SVG is the filter offered first.
    ExportForm filter = ExportForm::Svg;
    const std::string defaultName = DefaultExportName(view.PictureName());
    std::string chosen = Chooser() ? Chooser()(defaultName, filter) : ChooseExportFile(defaultName, filter);
    if (chosen.empty())
        return;
    ExportForm form = filter;
    // The final path, and the form ExportGraph writes, come from ExportFileName given the chosen
    // name and filter.
    std::string path = ExportFileName(chosen, filter, form);
    ExportGraph(view, path, form);
}

void PrintGraph(CViewGraphWnd& view)
{
    // A landscape, high-resolution printer named for the job. Printing goes ahead only when the
    // dialog is accepted and the printer chosen is usable.
    QPrinter printer(QPrinter::HighResolution);
    NamePrintJob(printer);
    printer.setPageOrientation(QPageLayout::Landscape);
    CPrintDialog dialog(&printer, &view);
    if (RunModalDialog(dialog) != QDialog::Accepted || !PrintTargetUsable(printer))
        return;
    view.PrintChart(printer);
}

void PrintPreviewGraph(CViewGraphWnd& view)
{
    QPrinter printer(QPrinter::HighResolution);
    NamePrintJob(printer);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, &view);
    GuardPreviewPrinting(preview);
    // paintRequested fires each time the preview needs its pages. The lambda holds the view by
    // reference, which stays valid because the preview runs modally inside this function. Each
    // target is checked before the chart is printed on it.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &view,
                     [&view](QPrinter* target) {
                         if (PrintTargetUsable(*target))
                             view.PrintChart(*target);
                     });
    RunModalDialog(preview);
}

} // namespace qv
