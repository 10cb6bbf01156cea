// Tests of the chart window side: the legend window and legend box, the bell marker and the chart
// cursors, with renders to look at.
#include "chartmodel/GraphSettingLayout.h"
#include "chartmodel/LegendSettings.h"
#include "chartmodel/ui/ChartCursors.h"
#include "chartmodel/ui/GraphLegend.h"
#include "chartmodel/ui/GraphViewWindow.h"
#include "chartmodel/ui/MarkerBitmap.h"
#include "resources/MessageIds.h"
#include "support/PrivateRegistry.h"
#include "support/ui/Render.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::graphsetting;

namespace {

// A chart window that records the commands and keys it receives.
class RecordingChart : public CGraphViewWnd {
public:
    // CViewBase is named in the initialiser list, so it is a virtual base that the most derived
    // class must construct itself.
    RecordingChart() : CViewBase(0), CGraphViewWnd(0) {}
    std::vector<uintptr_t> commands;
    std::vector<int> keys;
    std::vector<uint32_t> redraws;
    // This records the step mask instead of drawing. It also checks that a painter is active, so
    // full redraws may only happen inside a paint.
    void FullRedraw(uint32_t steps) override
    {
        redraws.push_back(steps);
        EXPECT_NE(currentPainter(), nullptr);
    }
    // Commands are recorded and then passed on unchanged, so the base window behaves as it would
    // without the recorder.
    intptr_t onProgramMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override
    {
        if (message == WM_COMMAND)
            commands.push_back(wParam);
        return CGraphViewWnd::onProgramMessage(message, wParam, lParam);
    }

protected:
    // Keys are recorded and not forwarded. The test below relies on this to see the keys the
    // legend hands to its chart.
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

// A daily chart's legend source with value texts, headings and a few items.
struct Source {
    GraphSetting setting;
    LegendItemRecord items{0x0003 | 0x10000, 0x7B | 0x1000 | 0x400000 | 0x4000000 | 0x40000000 | 0x80000000u};
    LegendSource source;
    StopRecord stop;
    Source()
    {
        // The source points at this struct's own members. A copied or moved Source would point
        // into the old object.
        source.setting = &setting;
        source.items = &items;
        source.latest[0] = "12/03/2026 Close 101.50";
        source.latest[1] = "O 100.00 H 102.25 L 99.75 C 101.50";
        source.cursor[0] = "No price selected";
        source.shareName = "Acme Holdings";
        source.settingName = "Daily 1";
        source.sector = "Engineering";
        source.subSector = "Machinery";
        SetU8(setting, kPriceColourMode, 1);
        SetU32(setting, kPriceColours, 0x008000);
        SetU32(setting, kPriceColours + 4, 0x0000FF);
        SetU32(setting, kPriceColours + 8, 0x808080);
        SetU32(setting, kLineWords, 0xC0000014);
        SetU32(setting, kLineColours, 0xFF0000);
        SetU32(setting, kLineBandColours, 0x02FF8000);
        SetU32(setting, kSwingFlags, 1 | 2 | 4 | 1u << 24 | 1u << 26);
        SetU32(setting, kSwing + 8, 0x10FF0000);
        SetU32(setting, kSwing + 12, 0x100000FF);
        SetU32(setting, kSwing + 16, 0x00C0C0C0);
        stop.percent = 10;
        stop.pen = 0x020000FF;
        // The stop's percent and pen are set before the source points at it, so the legend finds a
        // complete stop record.
        source.globalStop = &stop;
        source.globalStopValue = 91.35f;
    }
};

} // namespace

TEST(GraphLegendWindow, ListsTheLinesAndScrollsWhenTheyDoNotFit)
{
    // The legend's line count and scroll range depend on text metrics, so the test needs real
    // fonts.
    ASSERT_TRUE(test::FontsAvailable());
    Source s;
    CGraphLegend legend;
    // As a tool window that takes no focus and shows without activating, the legend does not take
    // the keyboard from the chart.
    EXPECT_TRUE(legend.windowFlags() & Qt::Tool);
    EXPECT_EQ(legend.focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(legend.testAttribute(Qt::WA_ShowWithoutActivating));
    legend.resize(260, 420);
    // It is bound with no chart, so listing and scrolling are checked on the legend alone.
    legend.Bind(nullptr, &s.source);
    legend.UpdateLegend(false);
    EXPECT_EQ(legend.windowTitle(), QStringLiteral("Graph legend"));
    EXPECT_GT(legend.model().lines().size(), 10u);
    // At 420 pixels high all lines fit, so the scroll bar stays hidden.
    EXPECT_FALSE(legend.scrollBar()->isVisibleTo(&legend));
    test::SaveRender(test::RenderWidget(legend), QStringLiteral("graph-legend"));

    legend.resize(260, 90);
    EXPECT_TRUE(legend.scrollBar()->isVisibleTo(&legend));
    // The scroll range equals the number of lines that do not fit: total lines minus visible
    // lines.
    EXPECT_EQ(legend.scrollBar()->maximum(), int(legend.model().lines().size()) - legend.visibleLines());
    // QScrollBar clamps a value above its maximum, so the first visible line stops at the maximum
    // and does not run 5 lines past it.
    legend.scrollBar()->setValue(legend.scrollBar()->maximum() + 5);
    EXPECT_EQ(legend.firstVisibleLine(), legend.scrollBar()->maximum());
    test::SaveRender(test::RenderWidget(legend), QStringLiteral("graph-legend-scrolled"));
    legend.resize(260, 600);
    // Once the window is tall enough for every line, the scroll position returns to the top.
    EXPECT_EQ(legend.firstVisibleLine(), 0);
}

TEST(GraphLegendWindow, FixedHeightKeysAndClosing)
{
    Source s;
    RecordingChart chart;
    CGraphLegend legend;
    legend.Bind(&chart, &s.source);
    legend.UpdateLegend(false);

    // Legend settings are program-wide, so they are reset before the test and again after it, to
    // keep other tests from seeing them.
    ResetLegendSettings();
    ProgramLegendSettings().fixedHeight = true;
    ProgramLegendSettings().storedHeight = 120;
    legend.ApplySettings();
    // With a fixed height, the stored height becomes both the minimum and the maximum.
    EXPECT_EQ(legend.minimumHeight(), 120);
    EXPECT_EQ(legend.maximumHeight(), 120);
    ProgramLegendSettings().storedHeight = 0;
    legend.ApplySettings();
    // A stored height of 0 still leaves a minimum of 50 pixels.
    EXPECT_EQ(legend.minimumHeight(), 50);
    ResetLegendSettings();

    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    // A key sent to the legend reaches the chart it is bound to.
    QApplication::sendEvent(&legend, &press);
    EXPECT_EQ(chart.keys, std::vector<int>{Qt::Key_Right});

    legend.show();
    // Moving the shown window marks the settings as placed and records its position.
    legend.move(40, 30);
    EXPECT_TRUE(ProgramLegendSettings().placed);
    // The window's own rectangle, as the next opening sets it again (not its frame).
    EXPECT_EQ(ProgramLegendSettings().left, legend.geometry().left());
    legend.close();
    // A close by the user sends command 26061 to the chart once, and the window is hidden.
    EXPECT_EQ(chart.commands, std::vector<uintptr_t>{26061});
    EXPECT_FALSE(legend.isVisible());
    legend.Hide();
    // Hide unbinds the chart. The second close then has no chart to send to, so the count stays at
    // one.
    EXPECT_EQ(legend.view(), nullptr);
    legend.close();
    EXPECT_EQ(chart.commands.size(), 1u);
    ResetLegendSettings();
}

// The user closing the legend turns it off; the program closing it with the main window leaves it on
// for the next start, and the place it was left at comes back with it.
TEST(GraphLegendWindow, ClosedWithItsMainWindowItStaysOnAndKeepsItsPlace)
{
    // The private registry keeps the stored place away from the real settings for the life of the
    // test.
    test::PrivateRegistry registry;
    ResetLegendSettings();
    Source s;
    RecordingChart chart;
    QWidget main;
    main.show();
    auto* legend = new CGraphLegend;
    // Parenting the legend with Qt::Tool makes it a tool window of `main`, which is what ties its
    // closing to the main window.
    legend->setParent(&main, Qt::Tool);
    legend->Bind(&chart, &s.source);
    // Opened where it stands and never moved: that place is kept all the same.
    legend->setGeometry(70, 45, 200, 150);
    legend->show();
    const QRect place = legend->geometry();

    // The main window is hidden before the legend closes. That close counts as the program's, so
    // no command reaches the chart.
    main.hide();
    legend->close();
    EXPECT_TRUE(chart.commands.empty());
    EXPECT_FALSE(legend->isVisible());

    ResetLegendSettings();
    // The place was saved on that close without the legend ever being moved, and loading brings it
    // back.
    LoadStoredLegendPlace(ProgramLegendSettings());
    const LegendSettings& back = ProgramLegendSettings();
    EXPECT_TRUE(back.placed);
    EXPECT_EQ(back.left, place.left());
    EXPECT_EQ(back.top, place.top());
    // The stored right and bottom edges are exclusive, while QRect::right() is inclusive. A
    // 200-wide window at left 70 has right() 269 and is stored as 270.
    EXPECT_EQ(back.right, place.right() + 1);
    EXPECT_EQ(back.bottom, place.bottom() + 1);

    main.show();
    legend->show();
    legend->close();
    // With the main window shown again, closing the legend is the user's close and sends 26061.
    EXPECT_EQ(chart.commands, std::vector<uintptr_t>{26061});
    ResetLegendSettings();
}

TEST(LegendPlaceRecord, RoundTripsAndRefusesDamage)
{
    const LegendPlace place{-1200, 30, -900, 205};
    // The record is a fixed-size byte vector. Each coordinate is written low byte first, as the
    // checks on bytes 0 and 3 show.
    const std::vector<uint8_t> bytes = EncodeLegendPlace(place);
    ASSERT_EQ(bytes.size(), kLegendPlaceRecordSize);
    EXPECT_EQ(bytes[0], 0x50); // -1200 = 0xFFFFFB50, low byte first
    EXPECT_EQ(bytes[3], 0xFF);
    const auto back = DecodeLegendPlace(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->left, -1200);
    EXPECT_EQ(back->bottom, 205);

    // A record one byte short is refused rather than read partly.
    std::vector<uint8_t> shorter = bytes;
    shorter.pop_back();
    EXPECT_FALSE(DecodeLegendPlace(shorter));
    // A place whose left equals its right, 10 and 10, has no width and is refused.
    EXPECT_FALSE(DecodeLegendPlace(EncodeLegendPlace({10, 10, 10, 50})));
    // A place whose top of 60 lies below its bottom of 20 is refused.
    EXPECT_FALSE(DecodeLegendPlace(EncodeLegendPlace({10, 60, 50, 20})));

    // Nothing stored, or nothing placed: the settings are left unplaced.
    test::PrivateRegistry registry;
    LegendSettings settings;
    LoadStoredLegendPlace(settings);
    EXPECT_FALSE(settings.placed);
    // Saving settings that were never placed stores nothing that loads back as placed.
    SaveLegendPlace(settings);
    LoadStoredLegendPlace(settings);
    EXPECT_FALSE(settings.placed);
}

TEST(GraphLegendBox, DrawsIntoAnyPainterAndNothingWhenEmpty)
{
    ASSERT_TRUE(test::FontsAvailable());
    QImage image(360, 420, QImage::Format_RGB32);
    image.fill(QColor(0xE0, 0xE8, 0xF0));
    LegendModel empty;
    {
        QPainter painter(&image);
        // An empty model leaves the image untouched, which is checked at the box's own corner.
        DrawLegendBox(painter, empty, 13, 10, 10);
    }
    EXPECT_EQ(image.pixelColor(10, 10), QColor(0xE0, 0xE8, 0xF0));

    Source s;
    LegendModel legend;
    legend.Update(s.source, false);
    {
        QPainter painter(&image);
        DrawLegendBox(painter, legend, 13, 10, 10);
    }
    // With content, the corner pixel is black and a point inside is white.
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(14, 14 + 20), QColor(Qt::white));
    test::SaveRender(image, QStringLiteral("graph-legend-box"));
}

TEST(BellMarker, TwoMaskedStepsPaintFillAndOutline)
{
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // Colour words are low byte red, so 0x0000FF is red and 0x00FFFF is yellow. The first
        // colour is the outline and the second the fill. The last argument adds the sound strokes.
        DrawMarkerBitmap(painter, 20, 20, 0x0000FF, 0x00FFFF, false);
        DrawMarkerBitmap(painter, 60, 20, 0x0000FF, 0x00FFFF, true);
        // The dark square is filled after the first two bells, so the third bell is drawn over a
        // non-white background. This shows that only its masked pixels change.
        painter.fillRect(80, 0, 40, 40, QColor(0x40, 0x40, 0x40));
        DrawMarkerBitmap(painter, 100, 20, 0xFFFFFF, 0x00C000, true);
    }
    // The bell's rim row is outline; the body's middle is fill; the corners are untouched.
    EXPECT_EQ(image.pixelColor(8 + 11, 12 + 12), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(8 + 11, 12 + 8), QColor(Qt::yellow));
    EXPECT_EQ(image.pixelColor(8, 12), QColor(Qt::white));
    // Sound strokes only on the ringing bell.
    EXPECT_EQ(image.pixelColor(8 + 1, 12 + 5), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(48 + 1, 12 + 5), QColor(Qt::red));
    // On the dark ground the third bell's fill is the green given, and the dark corner at 81,1
    // stays as filled.
    EXPECT_EQ(image.pixelColor(88 + 11, 12 + 8), QColor(0, 0xC0, 0));
    EXPECT_EQ(image.pixelColor(81, 1), QColor(0x40, 0x40, 0x40));
    test::SaveRender(image.scaled(480, 160), QStringLiteral("bell-markers"));
}

TEST(ChartCursors, OwnPicturesAndSystemShapes)
{
    // These eight ids each have a picture of their own. Every other id used below falls back to a
    // system shape.
    const uint32_t own[] = {1706, 1707, 780, 1713, 1721, 1722, 1723, 1724};
    QImage sheet(8 * 40, 40, QImage::Format_RGB32);
    sheet.fill(QColor(0x80, 0xA0, 0xC0));
    {
        QPainter painter(&sheet);
        for (int i = 0; i < 8; ++i) {
            QPixmap picture = ChartCursorPicture(own[i]);
            ASSERT_FALSE(picture.isNull()) << own[i];
            EXPECT_EQ(picture.size(), QSize(32, 32));
            // Pictures are laid out 40 pixels apart, with a 4-pixel inset, for the saved sheet.
            painter.drawPixmap(4 + 40 * i, 4, picture);
            EXPECT_EQ(ChartCursor(own[i]).shape(), Qt::BitmapCursor);
        }
    }
    test::SaveRender(sheet.scaled(sheet.size() * 2), QStringLiteral("chart-cursors"));
    // An id without its own picture gives a null pixmap and a system cursor. An id of 0 gives the
    // arrow.
    EXPECT_TRUE(ChartCursorPicture(32512).isNull());
    EXPECT_EQ(ChartCursor(32512).shape(), Qt::ArrowCursor);
    EXPECT_EQ(ChartCursor(0).shape(), Qt::ArrowCursor);
    EXPECT_EQ(ChartCursor(32515).shape(), Qt::CrossCursor);
    EXPECT_EQ(ChartCursor(32644).shape(), Qt::SizeHorCursor);
    EXPECT_EQ(ChartCursor(32645).shape(), Qt::SizeVerCursor);
    EXPECT_EQ(ChartCursor(32646).shape(), Qt::SizeAllCursor);
}

TEST(ChartWindow, ShowsTheModesCursorAndCancelsOnResize)
{
    RecordingChart chart;
    EXPECT_EQ(chart.cursor().shape(), Qt::ArrowCursor);
    chart.SetMode(true, kModeTimeRange, 0, 0, 0);
    // UpdateCursor applies the cursor that belongs to the active mode. Time range gives the
    // horizontal sizer, and graph text gives a bitmap cursor.
    chart.UpdateCursor(false);
    EXPECT_EQ(chart.cursor().shape(), Qt::SizeHorCursor);
    chart.SetMode(true, kModeGraphText, 0, 0, 0);
    chart.UpdateCursor(false);
    EXPECT_EQ(chart.cursor().shape(), Qt::BitmapCursor);
    chart.resize(300, 200);
    // Resizing and showing the window cancels the active mode and puts the arrow back.
    chart.show();
    EXPECT_EQ(chart.modeRecord.active, 0);
    EXPECT_EQ(chart.cursor().shape(), Qt::ArrowCursor);
    // A redraw in progress is not cancelled.
    chart.SetMode(true, kModeRedrawing, 0, 0, kRedrawAll);
    chart.resize(310, 210);
    QApplication::processEvents();
    EXPECT_EQ(chart.modeRecord.mode, uint32_t(kModeRedrawing));
    // The mode is cleared so that the paints below run without the redrawing mode.
    chart.SetMode(false, 0, 0, 0, 0);

    // A paint draws the view, or rebuilds the whole chart once when asked to.
    chart.fullRedraw = 1;
    test::RenderWidget(chart);
    EXPECT_EQ(chart.redraws, std::vector<uint32_t>{255});
    EXPECT_EQ(chart.fullRedraw, 0);
    EXPECT_EQ(chart.currentPainter(), nullptr);
    // A second paint with the flag cleared does not rebuild the chart.
    test::RenderWidget(chart);
    EXPECT_EQ(chart.redraws.size(), 1u);
}
