// The daily chart window in box mode, driven as a user drives it: the arrow keys move a column or a
// row, + and - zoom the boxes (the offsets back to auto), the wheel moves over the columns, and the
// pointer over the chart reads out the column under it. Renders of each style and box kind go to
// renders/box-charts/ to look at.
#include "chartmodel/ui/ViewGraphEODWindow.h"

#include "chartmodel/GraphModel.h"
#include "chartmodel/GraphSettingDefaults.h"
#include "chartmodel/GraphSettingLayout.h"
#include "chartmodel/IndicatorRecord.h"
#include "core/ConfigState.h"
#include "core/DateText.h"
#include "core/StringPrintf.h"
#include "platform/ByteOrder.h"
#include "devtools/lib/SyntheticDays.h"
#include "resources/MessageIds.h"
#include "support/ui/Render.h"
#include "views/CommandUpdate.h"
#include "views/ViewKinds.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>

namespace qv {
namespace {
namespace gs = graphsetting;

class BoxChartWindow : public ::testing::Test {
protected:
    // saved_ is declared last, so it is initialised after days_, chart and rsi_, but before the
    // body runs. It therefore copies the shared daily record as the test found it, before the body
    // overwrites it.
    BoxChartWindow() : saved_(Config().dailyGraphs.records[0])
    {
        // Every test starts from InitGraphSetting's values for the shared record, with box value
        // 100 and value option 0 on top. Tests that need other boxes overwrite these fields before
        // their first Show.
        InitGraphSetting(Setting(), false);
        gs::SetU16(Setting(), gs::kBoxValue, 100);
        gs::SetU8(Setting(), gs::kBoxValueOption, 0);
        // 1500 synthetic days give a long history. Later tests depend on its length: the status
        // text expects days_.size() - 1 trading days, and the low-window test relies on it
        // spanning many boxes.
        days_ = dev::MakeSyntheticDays(1500);
        // days_ is declared before chart, so it is constructed first and destroyed after chart.
        // The array handed to SetHistory therefore outlives the window.
        chart.eod.SetHistory(days_.data(), int32_t(days_.size()), 1);
        chart.active = 1;
        chart.resize(900, 640);
    }
    // Restores the shared record, so settings written by one test never reach the next.
    ~BoxChartWindow() override { Config().dailyGraphs.records[0] = saved_; }
    GraphSetting& Setting() { return Config().dailyGraphs.records[0]; }
    // Paints the whole window into an image of its own size. Tests call this after input, so the
    // chart's layout and scroll state are up to date before positions are read.
    QImage Grab()
    {
        QImage image(chart.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        chart.render(&painter);
        return image;
    }
    // Sends the command as a WM_COMMAND program message, then paints twice before the test reads
    // any state.
    void Show(uint32_t command)
    {
        chart.onProgramMessage(WM_COMMAND, command, 0);
        Grab();
        Grab();
    }
    // Only key presses are sent, never releases. The tests depend on the press alone to move, zoom
    // or clear a pick.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&chart, &press);
        Grab();
    }
    // The wheel turns at the window's centre with a purely vertical delta. In the first test two
    // turns of 120 take the last column from x - w to x + w, so each 120 moves it one column.
    void Wheel(int delta)
    {
        const QPoint at = chart.rect().center();
        QWheelEvent wheel(QPointF(at), QPointF(chart.mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&chart, &wheel);
        Grab();
    }
    // Press and release report the left button as the one that changed, while a move reports none.
    // The buttons held are passed separately, so a drag's move still carries LeftButton.
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(at), QPointF(chart.mapToGlobal(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&chart, &event);
    }
    // The window is painted after the move and again after the release, so both the dragged
    // position and the settled one are laid out.
    void Drag(QPoint from, QPoint to)
    {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        Mouse(QEvent::MouseMove, to, Qt::LeftButton);
        Grab();
        Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
        Grab();
    }
    // The x of the newest box point's column step on the time band's scale. The tests use it as
    // the reference for every horizontal shift, in multiples of BoxColumnWidth.
    int32_t LastColumnX()
    {
        return chart.IndexToXScale(&chart.timeBands->scale, int32_t(chart.eod.boxPoints().back().step));
    }

    std::vector<DayRecord> days_;
    CViewGraphEODWnd chart{kViewDailyChart};
    // Only the reversal test writes this record into an indicator slot.
    IndicatorRecord rsi_ = IndicatorRecord::Of(2, 0, 14);

private:
    GraphSetting saved_;
};

TEST_F(BoxChartWindow, KeysAndTheWheelMoveOverColumnsAndBoxes)
{
    // Left moves the chart so the last column lands one width further right (x + w). Two Rights
    // then give x - w, and two wheel turns of 120 bring it back to x + w.
    Show(27217);
    ASSERT_TRUE(chart.eod.BoxMode());
    ASSERT_NE(chart.timeBands, nullptr);
    const int32_t w = chart.eod.BoxColumnWidth();
    const int32_t x = LastColumnX();
    Key(Qt::Key_Left);
    EXPECT_EQ(LastColumnX(), x + w);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    EXPECT_EQ(LastColumnX(), x - w);
    Wheel(120);
    Wheel(120);
    EXPECT_EQ(LastColumnX(), x + w);
    // Up raises the lowest shown row by one. Down lowers it but never below 0: with row 0, two
    // Downs after one Up end at max(-1, 0) = 0.
    const int32_t row = chart.eod.boxLowRow();
    Key(Qt::Key_Up);
    EXPECT_EQ(chart.eod.boxLowRow(), row + 1);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(chart.eod.boxLowRow(), std::max(row - 1, 0));
    // A zoom step widens the columns and fits the chart again: the last column at the right edge.
    const uint8_t step = gs::U8(Setting(), gs::kBoxSizeSpace) & 15;
    // Control+Up adds one to the low four bits of kBoxSizeSpace, capped at 8. A step of 8
    // therefore stays 8, and Control+Down must restore the step it started from.
    Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(gs::U8(Setting(), gs::kBoxSizeSpace) & 15, std::min(step + 1, 8));
    const GraphPane* price = chart.FindPane(kPanePrice);
    // Together with the next check, the last column's right half ends inside the pane, and one
    // more column width would pass its right edge.
    EXPECT_LE(LastColumnX() + chart.eod.BoxColumnWidth() / 2, price->right);
    EXPECT_GT(LastColumnX() + chart.eod.BoxColumnWidth() / 2 + chart.eod.BoxColumnWidth(), price->right);
    Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(gs::U8(Setting(), gs::kBoxSizeSpace) & 15, step);
}

TEST_F(BoxChartWindow, AStyleChosenInTheDesignAfterScrollingIsFittedAtOnce)
{
    Show(27217);
    // Five columns of scrolling and one row up leave the window away from its fitted position
    // before the style changes.
    for (int i = 0; i < 5; ++i)
        Key(Qt::Key_Left);
    Key(Qt::Key_Up);
    // What Graph Design's OK does: the style written into the setting, the setting broadcast.
    for (uint8_t style : {uint8_t(7), uint8_t(6), uint8_t(8)}) {
        SCOPED_TRACE(int(style));
        // The style values are written as they stand. Each is followed by a broadcast and two
        // paints, as Show would do.
        gs::SetU8(Setting(), gs::kPriceDisplay, style);
        chart.NotifyGraphSettings(0);
        Grab();
        Grab();
        ASSERT_FALSE(chart.eod.boxPoints().empty());
        const GraphPane* price = chart.FindPane(kPanePrice);
        const int32_t w = chart.eod.BoxColumnWidth();
        const int32_t lastStep = int32_t(chart.eod.boxPoints().back().step);
        // The first column must equal the fit for the newest step and the pane's whole columns,
        // with kBoxAuto. That means the offsets left by the earlier scrolling no longer count.
        EXPECT_EQ(chart.eod.boxFirstColumn(), FitBoxColumns(lastStep, (price->right - price->left) / w, kBoxAuto));
        EXPECT_LE(LastColumnX(), price->right) << "the last column in view";
    }
    test::SaveRender(Grab(), "box-charts/line-break-after-a-scrolled-point-and-figure");
}

TEST_F(BoxChartWindow, GreyedCommandsAreDeadByKeyAndTheDaysAreTheChartsOwn)
{
    // A month's limit on the dates: the box chart is still built from the whole history.
    gs::SetU16(Setting(), gs::kDateRangeFlags, 16 | 32 | 2);
    // The date-range flags and count are restored by the fixture's destructor like every other
    // field of the record.
    gs::SetU16(Setting(), gs::kDateRangeCount, 1);
    Show(27217);
    std::array<std::string, 3> texts;
    chart.eod.FillStatusTexts(texts, true, false);
    // The count comes from the full synthetic history, one less than the number of days, not from
    // the one-unit limit set above.
    EXPECT_EQ(texts[0], StringPrintf("%d trading days", int(days_.size()) - 1));
    // Asks the window for a command's enabled state the way a menu or toolbar update would.
    auto state = [&](uint32_t command) {
        CommandUi ui;
        ui.command = command;
        chart.UpdateCommandUi(ui);
        return ui.enabled;
    };
    // Both commands are checked, so the greying holds for each of the two box styles, not only the
    // first.
    for (uint32_t style : {27217u, 27252u}) {
        Show(style);
        EXPECT_FALSE(state(27240)) << "Swing Chart Design";
        EXPECT_FALSE(state(26746)) << "the range limit";
        // Shift+4 reaches the view: the range stays.
        chart.onProgramMessage(WM_COMMAND, 26746, 0);
        // The command was sent directly despite being greyed, and the range flags and count must
        // come through it unchanged.
        EXPECT_EQ(gs::U16(Setting(), gs::kDateRangeFlags), 16 | 32 | 2);
        EXPECT_EQ(gs::U16(Setting(), gs::kDateRangeCount), 1);
    }
    // A command that leaves box mode enables both commands again.
    Show(27121);
    EXPECT_TRUE(state(27240));
    EXPECT_TRUE(state(26746));
}

// A centred box chart dates its first and last columns where they stand. Columns narrower than the two
// dates spread them out from the columns' middle instead, so that neither hides the other.
TEST_F(BoxChartWindow, ACentredChartDatesItsFirstAndLastColumnsWhereTheyStand)
{
    // TextWidth is called through the CViewGraph base, the same measure the axis uses to place its
    // end dates.
    const CViewGraph& view = chart;
    // Boxes so large that the few columns stand in the middle of the pane: several, then one.
    for (uint16_t boxValue : {1000, 5000}) {
        SCOPED_TRACE(boxValue);
        // Larger box values give fewer columns, pushing them towards the pane's middle. The loop
        // tries several columns, then one.
        gs::SetU16(Setting(), gs::kBoxValue, boxValue);
        Show(27217);
        const std::span<const BoxChartPoint> points = chart.eod.boxPoints();
        ASSERT_FALSE(points.empty());
        const TimeBand* band = chart.timeBands;
        const int32_t half = chart.eod.BoxColumnWidth() / 2;
        // first and last are the outer edges of the first and last columns, each half a column out
        // from its centre.
        const int32_t first = chart.IndexToXScale(&band->scale, int32_t(points.front().step)) - half;
        const int32_t last = LastColumnX() + half;
        ASSERT_GT(first, band->left + 50) << "centred";
        const std::array<std::string, 2> ends = chart.eod.AxisEndTexts();
        const int32_t dates = view.TextWidth(ends[0]) + view.TextWidth(ends[1]);
        const std::array<int32_t, 2> xs = chart.eod.AxisEndXs();
        // A span wider than both dates plus an M's width puts each date exactly at a column edge.
        // Otherwise the dates spread symmetrically: with first 400, last 420 and dates 120 wide,
        // positions near 350 and 470 sum to 820 = 400 + 420 and lie 120 apart.
        if (last - first > dates + view.TextWidth("M")) {
            EXPECT_EQ(xs[0], first);
            EXPECT_EQ(xs[1], last);
        } else {
            EXPECT_GE(xs[1] - xs[0], dates) << "apart";
            EXPECT_LE(xs[0], first);
            EXPECT_GE(xs[1], last);
            // A tolerance of 1 allows for halving odd widths when centring.
            EXPECT_NEAR(xs[0] + xs[1], first + last, 1) << "about the columns' middle";
        }
        test::SaveRender(Grab(), boxValue == 1000 ? "box-charts/centred-with-its-end-dates"
                                                 : "box-charts/narrow-centred-with-its-end-dates");
    }
}

TEST_F(BoxChartWindow, ThePointerReadsOutTheColumnUnderIt)
{
    Show(27251);
    const GraphPane* price = chart.FindPane(kPanePrice);
    ASSERT_NE(price, nullptr);
    // The point is the last column's centre, halfway up the price pane, so it lies over a column
    // even if not over a box.
    const QPoint at(LastColumnX(), (price->top + price->bottom) / 2);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(chart.mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&chart, &move);
    const std::string text = chart.eod.DescribeBoxSelection(at.x(), at.y());
    // The readout must start with "From ", and contain " to " and " - ". Only the shape of the
    // text is checked, not the dates or prices.
    EXPECT_EQ(text.rfind("From ", 0), 0u) << text;
    EXPECT_NE(text.find(" to "), std::string::npos) << text;
    EXPECT_NE(text.find(" - "), std::string::npos) << text;
}

TEST_F(BoxChartWindow, ADragMovesTheColumnsAndBoxesWithThePointer)
{
    Show(27217);
    const GraphPane* price = chart.FindPane(kPanePrice);
    ASSERT_NE(price, nullptr);
    const int32_t w = chart.eod.BoxColumnWidth(), h = chart.eod.BoxRowHeight();
    // The drag starts at the pane's middle, so moving three columns and four rows stays inside the
    // window at these sizes.
    const int32_t x = LastColumnX(), row = chart.eod.boxLowRow();
    const QPoint middle((price->left + price->right) / 2, (price->top + price->bottom) / 2);
    // Three columns to the left and four boxes down: the chart follows the pointer.
    Drag(middle, middle + QPoint(-3 * w, 4 * h));
    EXPECT_EQ(LastColumnX(), x - 3 * w);
    // A downward drag raises the lowest shown row, so moving 4 rows down adds 4 to boxLowRow,
    // following the pointer.
    EXPECT_EQ(chart.eod.boxLowRow(), row + 4);
    // After the release the window must be back in the idle mode, with no drag left running.
    EXPECT_EQ(chart.modeRecord.mode, uint32_t(kModeIdle));
    // With boxes near 0, dragged far up the lowest box stops at 0.
    gs::SetU16(Setting(), gs::kBoxValue, 5000);
    Show(27217);
    const int32_t tall = chart.eod.BoxRowHeight();
    // Dragging three tall rows down first lifts the low row above 0, so the clamp below is
    // actually reached.
    Drag(middle, middle + QPoint(0, 3 * tall));
    ASSERT_GT(chart.eod.boxLowRow(), 0);
    // Dragging up by five rows more than the current low row would take it to -5. The check shows
    // it stops at 0.
    Drag(middle, middle + QPoint(0, -(chart.eod.boxLowRow() + 5) * tall));
    EXPECT_EQ(chart.eod.boxLowRow(), 0);
    // Off box mode a drag selects a time range as before.
    gs::SetU8(Setting(), gs::kPriceDisplay, 0);
    Show(27118);
    // After leaving box mode, the low bit of viewFlags is clear. The box-mode test elsewhere shows
    // both low bits set.
    EXPECT_FALSE(chart.viewFlags & 1);
}

TEST_F(BoxChartWindow, TheReadoutNamesTheBoxUnderThePointerAndNoColumnOffTheChart)
{
    struct Case {
        uint32_t command;
        const char* first;   // how the first pane's text begins with the pointer on the chart
        const char* inFull;  // the box settings in full, shown off the chart
    };
    const Case cases[] = {
        {27217, "", "1.00 box size, 3 reversal"},  // point and figure without a pick: the days shown
        {27251, "From ", "Renko, 1.00 reversal"},
        {27252, "From ", "3-Line breakout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Show(c.command);
        const BoxChartPoint& last = chart.eod.boxPoints().back();
        const GraphPane* price = chart.FindPane(kPanePrice);
        const int32_t h = chart.eod.BoxRowHeight();
        // Aims at the middle of the last point's row. With bottom 500, box 12, low row 10 and rows
        // 8 high, it is 500 - 16 - 4 = 480.
        const QPoint at(LastColumnX(), price->bottom - (last.box - chart.eod.boxLowRow()) * h - h / 2);
        Mouse(QEvent::MouseMove, at, Qt::NoButton);
        std::array<std::string, 3> texts;
        chart.eod.FillStatusTexts(texts, true, false);
        // An empty prefix in the table means the first pane must start with the visible day count.
        const std::string first =
            *c.first ? std::string(c.first) : StringPrintf("%d trading days", chart.eod.visibleCount());
        EXPECT_EQ(texts[0].substr(0, first.size()), first) << texts[0];
        // The second status pane must match DescribeBoxUnder for the same point exactly, so both
        // must agree on which box lies under the pointer.
        EXPECT_EQ(texts[1], chart.eod.DescribeBoxUnder(at.x(), at.y()));
        if (c.command != 27252) { // a line break's rows are prices, not boxes
            EXPECT_EQ(texts[1].rfind("Box (" + FormatDate(PackedDate(last.firstDate)), 0), 0u) << texts[1];
        }
        // Off the chart: no column, no box, and the chart's settings in full, on the frame and the legend.
        chart.eod.FillStatusTexts(texts, false, false);
        // With the pointer off the chart, the first pane falls back to the case's full settings
        // text and the other two to their "none selected" texts.
        EXPECT_EQ(texts, (std::array<std::string, 3>{c.inFull, "No column selected", "No box selected"}));
        LegendSource legend;
        // The legend repeats the same texts: the two column slots, the box slot, then the settings
        // in full.
        chart.eod.FillLegendSource(legend, false);
        EXPECT_EQ(legend.cursor[0], "No column selected");
        EXPECT_EQ(legend.cursor[1], "No column selected");
        EXPECT_EQ(legend.cursor[2], "No box selected");
        EXPECT_EQ(legend.cursor[3], c.inFull);
    }
}

TEST_F(BoxChartWindow, ReversalChartsAgainstTheDatesKeepTheDaysAndTheIndicatorWindows)
{
    // The RSI record goes into the first indicator slot with height weight 200. The next two lines
    // set box value 200 and value option 1, shared by every command in the loop.
    rsi_.Write(gs::IndicatorSlot(Setting(), 0, 0));
    StoreU16(gs::IndicatorSlot(Setting(), 0, 0).data() + gs::kSlotHeightWeight, 200);
    gs::SetU16(Setting(), gs::kBoxValue, 200);
    gs::SetU8(Setting(), gs::kBoxValueOption, 1);
    for (uint32_t command : {27250u, 27251u, 27252u}) {
        // Each iteration ends with the flags cleared, so they are set again at its start.
        gs::SetU16(Setting(), gs::kBoxChartFlags, 2);  // "Use normal timescale"
        Show(command);
        EXPECT_FALSE(chart.eod.BoxMode()) << command;
        EXPECT_TRUE(chart.eod.DatedReversal()) << command;
        // In the dated form neither of the two low view flags is set, and no no-data text is
        // shown.
        EXPECT_EQ(chart.viewFlags & 3, 0u) << command;
        EXPECT_TRUE(chart.noDataText.empty()) << command;
        ASSERT_FALSE(chart.eod.bars().empty()) << command;
        // One bar per visible day shows the chart is laid out against dates, not against columns.
        EXPECT_EQ(int32_t(chart.eod.bars().size()), chart.eod.visibleCount()) << command;  // a bar a day
        const GraphPane* window = chart.FindPane(kPaneFirstAddOn);
        ASSERT_NE(window, nullptr) << command;
        // The add-on pane must have real height, more than 50 pixels, and carry a series, so the
        // RSI window survives the dated form.
        EXPECT_GT(window->bottom - window->top, 50) << command;
        EXPECT_NE(FindSeries(chart.timeBands, window), nullptr) << command;
        // The same chart by columns has no indicator windows.
        gs::SetU16(Setting(), gs::kBoxChartFlags, 0);
        Show(command);
        EXPECT_TRUE(chart.eod.BoxMode()) << command;
        EXPECT_EQ(chart.viewFlags & 3, 3u) << command;
        const GraphPane* none = chart.FindPane(kPaneFirstAddOn);
        // By columns, the add-on pane may be absent, hidden, or without a series; any of the three
        // passes.
        EXPECT_TRUE(!none || !none->visible || !FindSeries(chart.timeBands, none)) << command;
    }
    gs::SetU16(Setting(), gs::kBoxChartFlags, 2);
    Show(27250);
    test::SaveRender(Grab(), "box-charts/kagi-dated-with-rsi");
    Show(27251);
    test::SaveRender(Grab(), "box-charts/renko-dated-with-rsi");
}

TEST_F(BoxChartWindow, TheGridAndTheBandedAxisFollowTheSetting)
{
    // Counts only the price pane's grid lines flagged kGridEveryPane, which are the rows the box
    // grid draws.
    auto gridRows = [&] {
        int rows = 0;
        for (const GridLine* line = chart.FindPane(kPanePrice)->gridLines; line; line = line->next)
            rows += (line->flags & kGridEveryPane) != 0;
        return rows;
    };
    // With horizontal grid density 0, any rows counted later come from the box chart flag alone.
    gs::SetU32(Setting(), gs::kGridDensityH, 0);
    gs::SetU8(Setting(), gs::kBoxValueOption, 3);  // variable boxes
    Show(27217);
    EXPECT_EQ(gridRows(), 0);
    const auto labels = chart.eod.BoxAxisLabels(chart.textHeight);
    // Variable boxes label the axis band by band, so the list must not be empty.
    EXPECT_FALSE(labels.empty());
    test::SaveRender(Grab(), "box-charts/point-figure-variable-axis");
    gs::SetU16(Setting(), gs::kBoxChartFlags, 0x20);
    Show(27217);
    const GraphPane* price = chart.FindPane(kPanePrice);
    // One grid line per whole row of the pane: a 400-pixel pane with 8-pixel rows gives (400 - 1)
    // / 8 = 49.
    EXPECT_EQ(gridRows(), (price->bottom - price->top - 1) / chart.eod.BoxRowHeight());
    test::SaveRender(Grab(), "box-charts/point-figure-variable-grid");
    // Fixed boxes keep the ticked axis.
    gs::SetU8(Setting(), gs::kBoxValueOption, 0);
    Show(27217);
    EXPECT_TRUE(chart.eod.BoxAxisLabels(chart.textHeight).empty());
}

TEST_F(BoxChartWindow, FortyFiveDegreeLinesAreDrawnAndNeverKept)
{
    // A non-zero kSupportResist is enough to turn the lines on; setting it back to 0 turns them
    // off.
    gs::SetU32(Setting(), gs::kSupportResist, 15);
    Show(27217);
    const auto lines = chart.eod.FortyFiveDegreeLines();
    EXPECT_FALSE(lines.empty());
    // Drawn again at each paint, they are no drawing objects of the chart: nothing to select or save.
    for (uint32_t pane = 0; pane < kLayoutPanes; ++pane)
        EXPECT_EQ(chart.drawing.PaneObjects(pane).head, nullptr) << pane;
    test::SaveRender(Grab(), "box-charts/point-figure-45-degree-lines");
    gs::SetU32(Setting(), gs::kSupportResist, 0);
    Show(27217);
    EXPECT_TRUE(chart.eod.FortyFiveDegreeLines().empty());
}

TEST_F(BoxChartWindow, TheKagiWindowDrawsAcrossItsPaneOrOnTheChartsDates)
{
    for (int flags : {0, 2}) {
        // The two flag values are the two cases the render names tell apart. The pens and height
        // weight are written into the first indicator slot before each Show.
        IndicatorRecord kagi = IndicatorRecord::Of(55, flags, 0, 0, 3);  // a 3% reversal
        kagi.pens[0] = 0x000000;
        kagi.pens[1] = 0x0000FF;
        kagi.Write(gs::IndicatorSlot(Setting(), 0, 0));
        StoreU16(gs::IndicatorSlot(Setting(), 0, 0).data() + gs::kSlotHeightWeight, 300);
        Show(27118);
        const GraphPane* window = chart.FindPane(kPaneFirstAddOn);
        ASSERT_NE(window, nullptr);
        // The pane must carry a series for either flag value.
        EXPECT_NE(FindSeries(chart.timeBands, window), nullptr);
        test::SaveRender(Grab(), flags ? "box-charts/kagi-window-dated" : "box-charts/kagi-window");
    }
}

TEST_F(BoxChartWindow, TheDesignPreviewFitsTheChartWhereverTheWindowScrolled)
{
    Show(27217);
    const int32_t w = chart.eod.BoxColumnWidth();
    const int32_t x = LastColumnX();
    // Thirty columns of scrolling; the assert pins the exact shift before the preview is drawn.
    for (int i = 0; i < 30; ++i)
        Key(Qt::Key_Left);
    ASSERT_EQ(LastColumnX(), x + 30 * w);
    QImage preview(260, 320, QImage::Format_RGB32);
    QPainter painter(&preview);
    // Drawing the preview must refit the chart, which the first-column check after it confirms.
    chart.DrawDesignPreview(painter, Setting(), preview.rect(), 2, 0);
    const GraphPane* price = chart.FindPane(kPanePrice);
    ASSERT_NE(price, nullptr);
    const int32_t lastStep = int32_t(chart.eod.boxPoints().back().step);
    // The same fit as after a style change: newest step, the pane's whole columns, kBoxAuto.
    EXPECT_EQ(chart.eod.boxFirstColumn(), FitBoxColumns(lastStep, (price->right - price->left) / w, kBoxAuto));
    test::SaveRender(preview, "box-charts/design-preview-after-scrolling");
    // The window keeps its own place.
    Grab();
    // Once repainted, the window is back at its own scrolled position, thirty columns from where
    // it started.
    EXPECT_EQ(LastColumnX(), x + 30 * w);
}

TEST_F(BoxChartWindow, EveryShownColumnStaysInsideALowWindow)
{
    // A low window over years of fine boxes: square boxes would leave the earlier columns above or
    // below the pane. Point and figure and Renko alike lower their rows until every shown box fits.
    chart.resize(900, 300);
    for (uint32_t command : {27217u, 27251u}) {
        SCOPED_TRACE(command);
        Show(command);
        const GraphPane* price = chart.FindPane(kPanePrice);
        ASSERT_NE(price, nullptr);
        const int32_t w = chart.eod.BoxColumnWidth(), h = chart.eod.BoxRowHeight();
        // Rows shorter than columns show the window has flattened its boxes to fit.
        EXPECT_LT(h, w) << "the history spans more boxes than square rows hold";
        const auto& points = chart.eod.boxPoints();
        const int32_t first = chart.eod.boxFirstColumn();
        // The last whole column in view: with a pane 850 pixels wide and 10-pixel columns, columns
        // first to first + 84.
        const int32_t last = first + (price->right - price->left) / w - 1;
        // Likewise, the rows from low up to the last whole row the pane's height holds.
        const int32_t low = chart.eod.boxLowRow(), high = low + (price->bottom - price->top) / h - 1;
        for (size_t i = 0; i < points.size(); ++i) {
            // Points outside the shown columns may lie anywhere; only the visible ones must fit
            // between low and high.
            if (int32_t(points[i].step) < first || int32_t(points[i].step) > last)
                continue;
            EXPECT_GE(points[i].box, low) << "column " << points[i].step;
            EXPECT_LE(points[i].box, high) << "column " << points[i].step;
        }
        test::SaveRender(Grab(), command == 27217 ? "box-charts/point-figure-low-window" : "box-charts/renko-low-window");
    }
    // Where the boxes fit, they stay square.
    chart.resize(900, 640);
    gs::SetU16(Setting(), gs::kBoxValue, 2000);
    Show(27217);
    // At full height with large boxes, the rows stay as tall as the columns are wide.
    EXPECT_EQ(chart.eod.BoxRowHeight(), chart.eod.BoxColumnWidth());
}

TEST_F(BoxChartWindow, APercentageChartOfFewBoxesHasAnAxisOverThem)
{
    // 20 % boxes, three to a reversal, leave a few short columns: square rows would stack dozens of
    // empty boxes above and below them, each 20 % further up or down the axis.
    gs::SetU16(Setting(), gs::kBoxValue, 2000);
    gs::SetU8(Setting(), gs::kBoxValueOption, 1);
    gs::SetU8(Setting(), gs::kReversal, 3);
    for (uint32_t command : {27217u, 27251u}) {
        SCOPED_TRACE(command);
        Show(command);
        const GraphPane* price = chart.FindPane(kPanePrice);
        ASSERT_NE(price, nullptr);
        ASSERT_NE(price->firstSeries, nullptr);
        const ValueRange& range = *price->firstSeries->range;
        float low = FLT_MAX, high = 0;
        for (const BoxChartPoint& p : chart.eod.boxPoints()) {
            low = std::min(low, p.price);
            high = std::max(high, p.price);
        }
        // Six 20 % steps bound the prices, so only a few boxes are drawn.
        ASSERT_LT(high / low, 1.2f * 1.2f * 1.2f * 1.2f * 1.2f * 1.2f) << "a chart of few boxes";
        EXPECT_GT(chart.eod.BoxRowHeight(), chart.eod.BoxColumnWidth());
        // Each end of the axis lies within three boxes of the prices drawn.
        EXPECT_LE(range.minimum, low);
        EXPECT_GE(range.maximum, high);
        // Each end of the axis is within three 20 % steps of the lowest or highest drawn price.
        EXPECT_GE(range.minimum * 1.2f * 1.2f * 1.2f, low) << range.minimum << " - " << range.maximum;
        EXPECT_LE(range.maximum, high * 1.2f * 1.2f * 1.2f) << range.minimum << " - " << range.maximum;
        test::SaveRender(Grab(), command == 27217 ? "box-charts/point-figure-few-percent-boxes"
                                                  : "box-charts/renko-few-percent-boxes");
    }
}

TEST_F(BoxChartWindow, AClickPicksABoxThatTheReadoutCountsFrom)
{
    Show(27217);
    const BoxChartPoint& last = chart.eod.boxPoints().back();
    const GraphPane* price = chart.FindPane(kPanePrice);
    const int32_t h = chart.eod.BoxRowHeight();
    // Gives the y of a box row's middle, the same arithmetic as the readout test.
    auto boxY = [&](int32_t box) { return price->bottom - (box - chart.eod.boxLowRow()) * h - h / 2; };
    const QPoint at(LastColumnX(), boxY(last.box));
    Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    ASSERT_TRUE(chart.eod.boxPicked());
    // Two boxes further into the column: three boxes of its letter.
    const bool rising = last.box > chart.eod.boxPoints()[chart.eod.boxPoints().size() - 2].box;
    // A rising column goes two boxes down from its top, and a falling one two boxes up. With the
    // picked box, that spans three boxes of the column.
    const QPoint to(at.x(), boxY(last.box + (rising ? -2 : 2)));
    Mouse(QEvent::MouseMove, to, Qt::NoButton);
    std::array<std::string, 3> texts;
    chart.eod.FillStatusTexts(texts, true, false);
    EXPECT_EQ(texts[0].rfind(rising ? "3 X's, " : "3 O's, ", 0), 0u) << texts[0];
    EXPECT_EQ(texts[1].rfind("Box value, ", 0), 0u) << texts[1];
    // A zoom forgets the pick.
    Key(Qt::Key_Up, Qt::ControlModifier);
    // The zoom key alone, with no mouse event, must clear the pick.
    EXPECT_FALSE(chart.eod.boxPicked());
}

TEST_F(BoxChartWindow, RendersOfEachStyleAndBoxKind)
{
    struct Case {
        uint32_t command;
        uint16_t value;
        uint8_t kind;
        uint16_t options;
        const char* name;
    };
    const Case cases[] = {
        {27217, 100, 0, 0x20, "point-figure-fixed-grid"}, {27217, 200, 1, 0, "point-figure-percent"},
        {27217, 100, 3, 0, "point-figure-variable"},      {27217, 100, 4, 0, "point-figure-volatility"},
        {27250, 300, 0, 0, "kagi-fixed"},                 {27250, 300, 1, 0, "kagi-percent"},
        {27251, 100, 0, 0, "renko-fixed"},                {27251, 200, 1, 0, "renko-percent"},
        {27252, 100, 0, 0, "line-break"},
        {27217, 500, 2, 0, "point-figure-range"},         {27250, 1000, 2, 0, "kagi-range"},
        {27251, 500, 2, 0, "renko-range"},
    };
    // Value, kind and options are all set per case, so no case inherits another's box settings.
    for (const Case& c : cases) {
        gs::SetU16(Setting(), gs::kBoxValue, c.value);
        gs::SetU8(Setting(), gs::kBoxValueOption, c.kind);
        gs::SetU16(Setting(), gs::kBoxChartFlags, c.options);
        Show(c.command);
        ASSERT_FALSE(chart.eod.boxPoints().empty()) << c.name;
        // Each style and box kind must produce points and leave no no-data text before its render
        // is saved.
        EXPECT_TRUE(chart.noDataText.empty()) << c.name;
        test::SaveRender(Grab(), QString("box-charts/") + c.name);
    }
}

} // namespace
} // namespace qv
