// The chart as a picture: the copy's exact size and footer, the clipboard's two forms, and exports
// that parse and have the right size.
#include "chartmodel/ui/ChartPicture.h"

#include "chartmodel/GraphSettingLayout.h"
#include "chartmodel/ui/ViewGraphWindow.h"
#include "core/ConfigState.h"
#include "devtools/lib/SyntheticChart.h"
#include "shell/ui/ModalDialog.h"
#include "support/ui/Render.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qv {
namespace {

namespace gs = graphsetting;
using Chart = dev::SyntheticChart<CViewGraphWnd>;

// Each test draws from a synthetic copy of the first daily record with display flags 1. The
// destructor puts back the record and the copy options and clears any export chooser a test
// installed.
class ChartPicture : public ::testing::Test {
protected:
    ChartPicture()
    {
        saved_ = Config().dailyGraphs.records[0];
        savedOptions_ = CopyOptions();
        dev::SetUpSyntheticSetting(Config().dailyGraphs.records[0]);
        gs::SetU16(Setting(), gs::kDisplayFlags, 1);
    }
    ~ChartPicture() override
    {
        Config().dailyGraphs.records[0] = saved_;
        CopyOptions() = savedOptions_;
        SetExportFileChooser({});
    }
    GraphSetting& Setting() { return Config().dailyGraphs.records[0]; }

private:
    GraphSetting saved_;
    ClipboardCopyOptions savedOptions_;
};

// The columns of the footer strip that hold anything but white.
std::pair<int, int> InkedColumns(const QImage& image)
{
    int first = image.width(), last = -1;
    for (int y = image.height() - kCopyFooterHeight; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

TEST_F(ChartPicture, CopyIsExactlyTheSizeWithTheChartAboveAWhiteFooter)
{
    ASSERT_TRUE(test::FontsAvailable());
    // The background is stored with red in the low byte, so 0x604020 draws as 0x204060.
    gs::SetU32(Setting(), gs::kBackground, 0x604020);
    Chart chart(300);
    chart.resize(500, 300);
    // The picture is 700 by 450, while the window stays 500 by 300.
    QImage image = ChartPictureImage(chart, 700, 450, false);
    test::SaveRender(image, "chart-copy-coloured");
    EXPECT_EQ(image.size(), QSize(700, 450));
    // The chart is laid out for the picture's height less the footer strip.
    EXPECT_EQ(chart.outerRect[3], 450 - kCopyFooterHeight) << "the chart is built into the height less 15";
    EXPECT_EQ(chart.size(), QSize(500, 300)) << "the window keeps its size";
    // Just above the strip is the chart's colour; the strip's first row is white.
    EXPECT_EQ(image.pixel(1, 450 - kCopyFooterHeight - 1) & 0xFFFFFF, 0x204060u);
    // The first row of the strip is white across its whole width.
    for (int x = 0; x < 700; ++x)
        ASSERT_EQ(image.pixel(x, 450 - kCopyFooterHeight) & 0xFFFFFF, 0xFFFFFFu) << x;
    // On colour the texts run from 2 pixels inside the left edge to 2 inside the right.
    auto [first, last] = InkedColumns(image);
    // Allows a few pixels for text antialiasing at each end of the footer line.
    EXPECT_NEAR(first, 2, 2);
    EXPECT_NEAR(last, 697, 3);
}

// On a white background the footer text spans the plot's left and right edges. A copy 120 wide
// drops the web address, which is detected as blue pixels in the strip.
TEST_F(ChartPicture, OnWhiteTheFooterAlignsWithThePlotAndANarrowCopyDropsTheAddress)
{
    ASSERT_TRUE(test::FontsAvailable());
    Chart chart(300);
    chart.resize(500, 300);
    QImage image = ChartPictureImage(chart, 700, 450, false);
    test::SaveRender(image, "chart-copy");
    auto [first, last] = InkedColumns(image);
    EXPECT_NEAR(first, chart.plotRect[0], 2);
    EXPECT_NEAR(last, chart.plotRect[2], 3);
    // Counts strongly blue, weakly red pixels in the footer strip, where only the web address
    // draws in blue.
    auto blue = [](const QImage& picture) {
        int n = 0;
        for (int y = picture.height() - kCopyFooterHeight; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                QRgb p = picture.pixel(x, y);
                n += qBlue(p) > 150 && qRed(p) < 100;
            }
        return n;
    };
    EXPECT_GT(blue(image), 20) << "the web address shows on a wide copy";
    gs::SetU32(Setting(), gs::kBackground, 0x604020);
    EXPECT_EQ(blue(ChartPictureImage(chart, 120, 200, false)), 0) << "and not on a narrow one";
}

TEST_F(ChartPicture, ClipboardHoldsTheFixedSizeImageAndAnSvg)
{
    ASSERT_TRUE(test::FontsAvailable());
    // The copy options ask for a 640 by 420 picture.
    CopyOptions() = {0, 640, 420, 1};
    Chart chart(300);
    chart.resize(500, 300);
    ASSERT_TRUE(CopyGraphToClipboard(chart));
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    QImage image = qvariant_cast<QImage>(data->imageData());
    EXPECT_EQ(image.size(), QSize(640, 420));
    QSvgRenderer svg(data->data(QStringLiteral("image/svg+xml")));
    EXPECT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBox(), QRect(0, 0, 640, 420));
    // The copy switches the chart into its redrawing mode and back off again once done.
    EXPECT_FALSE(chart.modeRecord.active) << "the redrawing mode ends with the copy";

    // A copy asked for while the chart is redrawn does nothing.
    chart.SetMode(true, kModeRedrawing, 0, 0, 0xFFFF);
    EXPECT_FALSE(CopyGraphToClipboard(chart));
    chart.SetMode(false, 0, 0, 0, 0xFFFF);
}

// "/GC": the clipboard copy leaves the caption line off, the price pane taking its place; the chart on
// the screen keeps it.
TEST_F(ChartPicture, TheNoCaptionSwitchLeavesTheCaptionLineOffTheCopy)
{
    ASSERT_TRUE(test::FontsAvailable());
    // Resets the switch when the test ends, even if an ASSERT returns early.
    struct Restore {
        ~Restore() { CopyWithoutCaptionLine() = false; }
    } restore;
    CopyOptions() = {0, 640, 420, 1};
    Chart chart(300);
    chart.resize(500, 300);
    auto captionShown = [&] {
        const GraphPane* caption = chart.FindPane(kPaneCaption);
        return caption && caption->visible;
    };
    auto copied = [] { return qvariant_cast<QImage>(QApplication::clipboard()->mimeData()->imageData()); };
    ASSERT_TRUE(CopyGraphToClipboard(chart));
    EXPECT_TRUE(captionShown()) << "the style has a caption line";
    const QImage with = copied();
    // The price pane's top with the caption line, compared after the copy without it.
    const int32_t priceTopWith = chart.FindPane(kPanePrice)->top;

    CopyWithoutCaptionLine() = true;
    ASSERT_TRUE(CopyGraphToClipboard(chart));
    EXPECT_FALSE(captionShown());
    EXPECT_LT(chart.FindPane(kPanePrice)->top, priceTopWith) << "the price pane moves up into its place";
    const QImage without = copied();
    test::SaveRender(without, "chart-copy-no-caption");
    EXPECT_EQ(without.size(), with.size());
    // The region above the old price pane top must differ, because the price pane has moved up
    // into the space the caption used.
    EXPECT_NE(without.copy(0, 0, 640, priceTopWith), with.copy(0, 0, 640, priceTopWith));

    // A plain render of the window restores the caption line that the copy left off.
    chart.RenderToImage(500, 300);
    EXPECT_TRUE(captionShown()) << "the window's own paint keeps the caption line";
}

TEST_F(ChartPicture, ExportWritesAParsableSvgOrAPngOfTheWindowsSize)
{
    ASSERT_TRUE(test::FontsAvailable());
    QTemporaryDir dir;
    Chart chart(300);
    chart.resize(520, 340);
    // The readout text becomes the suggested name, with the colon replaced by an underscore: "VOD:
    // Daily" is offered as "VOD_ Daily".
    chart.readoutParts[1] = "VOD: Daily";
    std::string offered;
    ExportForm pick = ExportForm::Png;
    // ".emf" does not name a form the export writes, so the chosen filter's ".png" is appended to
    // the name.
    std::string answer = dir.filePath("chart.emf").toStdString();
    SetExportFileChooser([&](const std::string& name, ExportForm& filter) {
        offered = name;
        filter = pick;
        return answer;
    });
    ExportGraphMetafile(chart);
    EXPECT_EQ(offered, "VOD_ Daily");
    QImage png(dir.filePath("chart.emf.png"));
    EXPECT_EQ(png.size(), QSize(520, 340)) << "another extension takes the chosen filter's";
    test::SaveRender(png, "chart-export-png");

    pick = ExportForm::Png;
    // The name's own ".SVG" decides the form, even with the PNG filter chosen and the extension in
    // capitals.
    answer = dir.filePath("chart.SVG").toStdString();
    ExportGraphMetafile(chart);
    QSvgRenderer svg(dir.filePath("chart.SVG"));
    ASSERT_TRUE(svg.isValid()) << "the name's own extension decides";
    EXPECT_EQ(svg.viewBox(), QRect(0, 0, 520, 340));
    QImage raster(520, 340, QImage::Format_RGB32);
    raster.fill(Qt::gray);
    {
        QPainter painter(&raster);
        svg.render(&painter);
    }
    test::SaveRender(raster, "chart-export-svg-rasterised");
    // Samples the middle of the footer, one row below its top, in the rasterised SVG.
    EXPECT_EQ(raster.pixel(260, 340 - kCopyFooterHeight + 1) & 0xFFFFFF, 0xFFFFFFu) << "the footer is white";

    // An empty answer means the chooser was cancelled.
    answer.clear();
    ExportGraphMetafile(chart); // cancelled: nothing more written
    // Only the PNG and the SVG from the two exports above are in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

// Printing, its preview and the export's file dialog run as the program's own dialogs do, so an
// unattended run closes them as Cancel and never waits on a real one.
TEST_F(ChartPicture, PrintPreviewAndExportDialogsRunThroughTheModalRunner)
{
    Chart chart(300);
    chart.resize(520, 340);
    std::vector<std::string> shown;
    // Sorts each dialog by its Qt class and always answers Rejected, so none of the three waits
    // for input.
    SetModalDialogRunner([&](QDialog& dialog) {
        if (qobject_cast<QPrintDialog*>(&dialog))
            shown.push_back("print");
        else if (qobject_cast<QPrintPreviewDialog*>(&dialog))
            shown.push_back("preview");
        else if (qobject_cast<QFileDialog*>(&dialog))
            shown.push_back("export");
        return int(QDialog::Rejected);
    });
    PrintGraph(chart);
    PrintPreviewGraph(chart);
    ExportGraphMetafile(chart);
    // The runner is cleared before the assertions, so a failure cannot leave it installed.
    SetModalDialogRunner({});
    EXPECT_EQ(shown, (std::vector<std::string>{"print", "preview", "export"}));
}

} // namespace
} // namespace qv
