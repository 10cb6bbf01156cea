// The daily chart window on a synthetic history: renders of each price style, multi-day bars, the
// averages with their bands and the no-data text, and the class the daily chart kind is created as.
#include "chartmodel/ui/ViewGraphEODWindow.h"

#include "chartmodel/ChartToggles.h"
#include "chartmodel/GraphSettingDefaults.h"
#include "chartmodel/DataArray.h"
#include "chartmodel/GraphSettingLayout.h"
#include "chartmodel/ui/ChartPicture.h"
#include "chartmodel/ui/GraphLegend.h"
#include "chartmodel/ui/ShowFutureDlg.h"
#include "core/ConfigState.h"
#include "core/DateStepping.h"
#include "core/DateText.h"
#include "devtools/lib/SyntheticDays.h"
#include "lists/GraphSource.h"
#include "lists/ui/DetailDialogs.h"
#include "platform/ByteOrder.h"
#include "resources/MessageIds.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/StatusBarEx.h"
#include "support/ui/Render.h"
#include "views/ViewKinds.h"
#include "views/ui/ViewClassRegistry.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QLineEdit>
#include <QEnterEvent>
#include <QPainter>

#include <functional>
#include <memory>

namespace qv {
namespace {

namespace gs = graphsetting;

// Each test edits the first daily graph record in the global config; the constructor saves it and
// reinitialises it, and the destructor puts the saved record back so no test sees another's
// settings.
class DailyChartWindow : public ::testing::Test {
protected:
    DailyChartWindow() : saved_(Config().dailyGraphs.records[0]) { InitGraphSetting(Setting(), false); }
    ~DailyChartWindow() override { Config().dailyGraphs.records[0] = saved_; }
    GraphSetting& Setting() { return Config().dailyGraphs.records[0]; }

    // A new window is built on each call, so settings changed before it take effect; the window is
    // kept in `window` for the test to inspect after a 1200 by 700 render.
    QImage Render(const std::vector<DayRecord>& days, const char* name)
    {
        window = std::make_unique<CViewGraphEODWnd>(kViewDailyChart);
        window->eod.SetHistory(days.data(), int32_t(days.size()), 1);
        QImage image = window->RenderToImage(1200, 700);
        test::SaveRender(image, name);
        return image;
    }

    std::unique_ptr<CViewGraphEODWnd> window;

private:
    GraphSetting saved_;
};

// Samples every second row and column, so a 1200 by 700 image gives 600 x 350 = 210000 samples,
// and counts those whose red, green and blue differ; grey, black and white count as none.
int CountColoured(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            n += qRed(p) != qGreen(p) || qGreen(p) != qBlue(p);
        }
    return n;
}

TEST_F(DailyChartWindow, EachPriceStyleDrawsTheHistoryWithoutANoDataText)
{
    const std::vector<DayRecord> days = dev::MakeSyntheticDays(400);
    const char* names[] = {"eod_close_line", "eod_ohlc", "eod_hlc", "eod_hl", "eod_candles"};
    // Each of the five styles, named in the order of names[], must show all 400 days and more than
    // 200 coloured samples.
    for (uint8_t style = 0; style <= 4; ++style) {
        gs::SetU8(Setting(), gs::kPriceDisplay, style);
        const QImage image = Render(days, names[style]);
        EXPECT_TRUE(window->noDataText.empty()) << int(style);
        EXPECT_EQ(window->eod.visibleCount(), 400) << int(style);
        EXPECT_GT(CountColoured(image), 200) << int(style);
    }
}

TEST_F(DailyChartWindow, FortnightlyBarsAndAveragesWithBands)
{
    const std::vector<DayRecord> days = dev::MakeSyntheticDays(2500);
    gs::SetU8(Setting(), gs::kPriceDisplay, 1);
    // Bar period 6 folds the 2500 days into the bars the render is saved as two-week bars; the
    // scale then reports code 6.
    gs::SetU8(Setting(), gs::kBarPeriod, 6);
    Render(days, "eod_two_week_bars");
    EXPECT_EQ(window->eod.scale().code, 6);
    gs::SetU8(Setting(), gs::kBarPeriod, 0);
    // Sets the two top bits of each of the four line words, 4 bytes apart, keeping their periods;
    // the same bits give an average with its bands in a later test.
    for (int line = 0; line < 4; ++line)
        gs::SetU32(Setting(), gs::kLineWords + 4 * size_t(line), gs::LineWord(Setting(), line) | 0xC0000000u);
    Render(days, "eod_averages_bands");
    EXPECT_TRUE(window->noDataText.empty());
}

TEST_F(DailyChartWindow, PivotPointLinesFollowTheEnableBits)
{
    // Flags 1 | 8 on the first pivot give exactly two float lines in the price series.
    gs::SetU8(Setting(), gs::kPivot1 + gs::kPivotFlags, 1 | 8);
    gs::SetU8(Setting(), gs::kBarPeriod, 1);
    const std::vector<DayRecord> days = dev::MakeSyntheticDays(120);
    Render(days, "eod_pivots");
    const GraphSeries* price = FindSeries(window->timeBands, window->FindPane(kPanePrice));
    ASSERT_NE(price, nullptr);
    int lines = 0;
    // A float line is an element drawn in style 1 with float values.
    for (const PlotElement* e = price->elements; e; e = e->next)
        lines += e->style == 1 && e->values.type == kArrayFloats;
    EXPECT_EQ(lines, 2);
    // The pivot of day 2 is the mean of day 1's high, low and close (method 0), at bar 2.
    const PlotElement* pivot = price->elements->next;
    const float expected = (days[1].high + days[1].low + days[1].close) / 3;
    EXPECT_FLOAT_EQ(static_cast<const float*>(pivot->values.data)[2], expected);
}

TEST_F(DailyChartWindow, AZoomDragUnderFivePixelsChangesNothing)
{
    const std::vector<DayRecord> days = dev::MakeSyntheticDays(400);
    Render(days, "eod_before_zoom");
    const TimeBand* band = window->timeBands;
    ASSERT_NE(band, nullptr);
    // x is the middle of the first band; a drag from x to x + 4 spans four pixels, so the zoom is
    // refused and the range text still starts at the first day, 2/1/15.
    const int32_t x = (band->left + band->right) / 2;
    EXPECT_FALSE(window->eod.ZoomToDragRange(x, x + 4));
    EXPECT_EQ(window->eod.ZoomRangeTexts(band->left, band->right)[0], "From 2/1/15");
    // Dragging over the right half of the band shows about half of the 400 days, between 180 and
    // 220, still ending on the last day.
    ASSERT_TRUE(window->eod.ZoomToDragRange(x, band->right));
    window->RenderToImage(1200, 700);
    EXPECT_LT(window->eod.visibleCount(), 220);
    EXPECT_GT(window->eod.visibleCount(), 180);
    EXPECT_EQ(window->eod.display().end, days[399].date);
}

TEST_F(DailyChartWindow, CloseOnlyDaysDrawWithoutAVolumePane)
{
    std::vector<DayRecord> days = dev::MakeSyntheticDays(300);
    for (DayRecord& day : days)
        day.open = day.high = day.low = day.volume = 0;
    // The last record becomes all zeros, date 0 included.
    days.back() = DayRecord{};
    gs::SetU8(Setting(), gs::kPriceDisplay, 1);
    Render(days, "eod_close_only");
    EXPECT_TRUE(window->noDataText.empty());
    // With no volumes the volume pane is absent or hidden and volumeShown stays 0.
    EXPECT_EQ(window->volumeShown, 0);
    const GraphPane* volume = window->FindPane(kPaneVolume);
    EXPECT_TRUE(volume == nullptr || !volume->visible);
    // The closes are drawn as a line, not as bars.
    const GraphSeries* price = FindSeries(window->timeBands, window->FindPane(kPanePrice));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->firstElement->style, 1u);
}

TEST_F(DailyChartWindow, AnEmptyHistoryPaintsNoPriceData)
{
    // An empty history gives the no-data text instead of a chart.
    Render({}, "eod_no_data");
    EXPECT_EQ(window->noDataText, "No price data");
    // A fixed range that starts after it ends.
    const std::vector<DayRecord> days = dev::MakeSyntheticDays(300);
    // Flags 16 | 64 | 128 with start at day 200 and end at day 100 set a fixed range with no day
    // in it.
    gs::SetU16(Setting(), gs::kDateRangeFlags, 16 | 64 | 128);
    gs::SetU16(Setting(), gs::kDateRangeStart, days[200].date);
    gs::SetU16(Setting(), gs::kDateRangeEnd, days[100].date);
    Render(days, "eod_no_prices_in_range");
    EXPECT_EQ(window->noDataText, "No prices in the current range^^(Double-click to show the full range)");
    // A double-click drops the fixed range, so the next render clears the text and shows all 300
    // days.
    window->eod.OnDoubleClick();
    window->RenderToImage(1200, 700);
    EXPECT_TRUE(window->noDataText.empty());
    EXPECT_EQ(window->eod.visibleCount(), 300);
}

TEST_F(DailyChartWindow, TheDailyChartKindIsCreatedAsTheDailyChart)
{
    // Once the class is registered, the factory must make the daily chart kind as a
    // CViewGraphEODWnd.
    InstallDailyChartClass();
    std::unique_ptr<CViewBaseWnd> created(CreateViewWindowForKind(kViewDailyChart));
    EXPECT_NE(dynamic_cast<CViewGraphEODWnd*>(created.get()), nullptr);
}

// The elements of the price series drawn as lines of floats, in the order they were added.
std::vector<const PlotElement*> FloatLines(const GraphSeries* series)
{
    // Each line is inserted at the front, so the vector holds the chain's float lines in reverse;
    // a null series gives an empty vector.
    std::vector<const PlotElement*> lines;
    for (const PlotElement* e = series ? series->elements : nullptr; e; e = e->next)
        if (e->style == 1 && e->values.type == kArrayFloats)
            lines.insert(lines.begin(), e);
    return lines;
}

TEST_F(DailyChartWindow, MarkedPartLineAndExtraLinesOverTheBars)
{
    std::vector<DayRecord> days = dev::MakeSyntheticDays(120);
    // The first twenty days have their closes only: the marked part starts at day 20.
    for (size_t i = 0; i < 20; ++i)
        days[i].open = days[i].high = days[i].low = 0;
    gs::SetU8(Setting(), gs::kPriceDisplay, 1);
    gs::SetU8(Setting(), gs::kBarPeriod, 1);
    gs::SetU8(Setting(), gs::kPriceTypeLine, 1);  // weighted
    gs::SetU8(Setting(), gs::kPriceLines, 2 | 4);  // high and low lines
    gs::SetU32(Setting(), gs::kPriceTypeLinePen, 0x020000FF);
    Render(days, "eod_marked_line");
    const GraphSeries* price = FindSeries(window->timeBands, window->FindPane(kPanePrice));
    const std::vector<const PlotElement*> lines = FloatLines(price);
    // FloatLines gives the weighted line, then the high line, then the low line.
    ASSERT_EQ(lines.size(), 3u);
    const auto* weighted = static_cast<const float*>(lines[0]->values.data);
    EXPECT_EQ(weighted[19], 0.0f);  // not drawn before the marked part
    // Weighted price is (2 x close + high + low) / 4; a close of 10 with high 12 and low 8 gives
    // (20 + 12 + 8) / 4 = 10.
    EXPECT_FLOAT_EQ(weighted[20], (2 * days[20].close + days[20].high + days[20].low) / 4);
    EXPECT_EQ(static_cast<const float*>(lines[1]->values.data)[30], days[30].high);
    EXPECT_EQ(static_cast<const float*>(lines[2]->values.data)[30], days[30].low);
    EXPECT_EQ(lines[0]->colours[0], 0x020000FFu);
    // Style 3 draws no marked-part line.
    gs::SetU8(Setting(), gs::kPriceTypeLine, 3);
    gs::SetU8(Setting(), gs::kPriceLines, 0);
    // RenderToImage rereads the setting, so the same window shows the new style without a new
    // window.
    window->RenderToImage(1200, 700);
    EXPECT_TRUE(FloatLines(FindSeries(window->timeBands, window->FindPane(kPanePrice))).empty());
}

TEST_F(DailyChartWindow, AveragesLeaveOutTheirLeadInUnlessAsked)
{
    const std::vector<DayRecord> days = dev::MakeSyntheticDays(200);
    gs::SetU8(Setting(), gs::kBarPeriod, 1);
    gs::SetU8(Setting(), gs::kPriceTypeLine, 3);
    // A 20-day simple average with its Bollinger bands from the start; then the bands (bit 27), not
    // the line, without the first 19 days.
    const uint32_t word = 0xC0000000u | 20u;
    gs::SetU32(Setting(), gs::kLineWords, word);
    for (int line = 1; line < 4; ++line)
        gs::SetU32(Setting(), gs::kLineWords + 4 * size_t(line), 0);
    // The first pass has the bands from day 0; the second sets bit 27, so the bands start at day
    // 19, the twentieth day, where the first full 20-day window ends, while the line still starts
    // at day 0.
    for (const uint32_t w : {word, word | (1u << 27)}) {
        gs::SetU32(Setting(), gs::kLineWords, w);
        Render(days, "eod_average_lead_in");
        const std::vector<const PlotElement*> lines = FloatLines(FindSeries(window->timeBands, window->FindPane(kPanePrice)));
        ASSERT_EQ(lines.size(), 3u);
        const auto* middle = static_cast<const float*>(lines[0]->values.data);
        const auto* upper = static_cast<const float*>(lines[1]->values.data);
        EXPECT_NE(middle[0], 0.0f);
        EXPECT_EQ(upper[0] == 0, (w & (1u << 27)) != 0);
        EXPECT_EQ(upper[18] == 0, (w & (1u << 27)) != 0);
        EXPECT_NE(upper[19], 0.0f);
        EXPECT_NE(middle[100], 0.0f);
        EXPECT_NE(upper[100], 0.0f);
        // Flag 0x100 is set on the average's values in both passes.
        EXPECT_EQ(lines[0]->values.flags & 0x100, 0x100u);
    }
}

TEST_F(DailyChartWindow, VolumeSignalLine)
{
    const std::vector<DayRecord> days = dev::MakeSyntheticDays(150);
    gs::SetU8(Setting(), gs::kBarPeriod, 1);
    // Flags 1 | 2 give the volume pane titled "Volume" with a signal line; flag 2 alone, below,
    // names it "Vol. signal".
    gs::SetU8(Setting(), gs::kVolumePane, 1 | 2);
    gs::SetU16(Setting(), gs::kVolumeSignalPeriods, 10);
    Render(days, "eod_volume_signal");
    const GraphSeries* volume = FindSeries(window->timeBands, window->FindPane(kPaneVolume));
    ASSERT_NE(volume, nullptr);
    EXPECT_STREQ(volume->title, "Volume");
    const std::vector<const PlotElement*> lines = FloatLines(volume);
    ASSERT_EQ(lines.size(), 1u);
    // An exponential average of the volumes primed with the first: it moves towards each volume.
    const auto* signal = static_cast<const float*>(lines[0]->values.data);
    EXPECT_FLOAT_EQ(signal[0], days[0].volume);
    EXPECT_GT(signal[1], std::min(days[0].volume, days[1].volume));
    EXPECT_LT(signal[1], std::max(days[0].volume, days[1].volume));
    // 150 days give 149 signal values.
    EXPECT_EQ(window->eod.volumeSignal().size(), days.size() - 1);
    // The pane's range runs from 0, not from the smallest volume, up to the highest.
    ASSERT_NE(volume->range, nullptr);
    EXPECT_EQ(volume->range->minimum, 0.0f);
    float highest = 0;
    for (const DayRecord& day : days)
        highest = std::max(highest, day.volume);
    // The top of the range may sit up to 1% below the highest volume.
    EXPECT_GE(volume->range->maximum, highest * 0.99f);
    // The signal line alone names the pane's series.
    gs::SetU8(Setting(), gs::kVolumePane, 2);
    window->RenderToImage(1200, 700);
    volume = FindSeries(window->timeBands, window->FindPane(kPaneVolume));
    ASSERT_NE(volume, nullptr);
    EXPECT_STREQ(volume->title, "Vol. signal");
    EXPECT_EQ(window->volumeShown, 1);
}

TEST_F(DailyChartWindow, XTableKeysAndTheCursorReadout)
{
    const std::vector<DayRecord> days = dev::MakeSyntheticDays(60);
    gs::SetU8(Setting(), gs::kBarPeriod, 1);
    const QImage chart = Render(days, "eod_cursor_chart");
    const TimeBand* band = window->timeBands;
    ASSERT_NE(band, nullptr);
    ASSERT_NE(band->scale.xTable, nullptr);
    // xTable holds the x of each bar; a position key is a date shifted left 8 bits with the low
    // byte for the place within the bar.
    const int32_t x10 = band->scale.xTable[10], x11 = band->scale.xTable[11];
    EXPECT_EQ(window->eod.XToPositionKey(x10), DateToPositionKey(days[10].date));
    // Halfway between bars 10 and 11 the key keeps day 10's date with a low byte above 100, and
    // PositionKeyToX maps it back to within a pixel of that x.
    const int32_t key = window->eod.XToPositionKey((x10 + x11) / 2);
    EXPECT_EQ(key >> 8, days[10].date);
    EXPECT_GT(key & 0xFF, 100);
    EXPECT_NEAR(window->eod.PositionKeyToX(key), (x10 + x11) / 2, 1);

    // The pointer over day 10 in the price pane.
    const GraphPane* pane = window->FindPane(kPanePrice);
    ASSERT_NE(pane, nullptr);
    const int32_t y = (pane->top + pane->bottom) / 2;
    // The enter event marks the pointer as over the chart; lastMouseX and lastMouseY are set
    // directly because the readout reads them.
    QEnterEvent enter(QPointF(x10, y), QPointF(x10, y), QPointF(x10, y));
    QCoreApplication::sendEvent(window.get(), &enter);
    window->lastMouseX = x10;
    window->lastMouseY = y;
    window->UpdateStatusTexts();
    // 16/1/15 is day 10 of the synthetic history, whose first day shows as 2/1/15.
    EXPECT_EQ(window->statusTexts[0].rfind("Cursor (" + std::string("16/1/15, "), 0), 0u) << window->statusTexts[0];
    EXPECT_EQ(window->statusTexts[1].rfind("16/1/15, ", 0), 0u) << window->statusTexts[1];
    EXPECT_NE(window->statusTexts[1].find("OHLC "), std::string::npos);

    // A keyboard step moves the pointer to the next bar.
    EXPECT_EQ(window->eod.StepCursor(x10, 1), x11);

    // The chart and the frame's status panes as the user sees them.
    CStatusBarEx bar;
    // Panes 1 to 3 take status texts 0 to 2, and the saved image adds a cross through day 10 on
    // the price pane.
    bar.SetPanes({0, 1, 2, 3}, {200, 165, 260, 240});
    bar.resize(chart.width(), 24);
    for (int i = 0; i < 3; ++i)
        bar.SetPaneText(i + 1, QString::fromStdString(window->statusTexts[size_t(i)]));
    const QImage status = test::RenderWidget(bar);
    QImage both(chart.width(), chart.height() + status.height(), QImage::Format_RGB32);
    QPainter painter(&both);
    painter.drawImage(0, 0, chart);
    painter.drawImage(0, chart.height(), status);
    painter.setPen(Qt::black);
    painter.drawLine(x10, pane->top, x10, pane->bottom);
    painter.drawLine(pane->left, y, pane->right, y);
    painter.end();
    test::SaveRender(both, "eod_cursor_readout");

    // Leaving the chart puts the off-graph texts back.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(window.get(), &leave);
    EXPECT_EQ(window->statusTexts[0], "Cursor (Off graph)");
    // The check compares statusTexts[2] with its own tail, so only its "Volume " start is tested.
    EXPECT_EQ(window->statusTexts[2], "Volume " + window->statusTexts[2].substr(7));
}

// End, then Ctrl+Left and Ctrl+Right: each step moves the readout by one trading day, whether the
// bars are wider than a pixel or many days share one.
TEST_F(DailyChartWindow, CtrlArrowStepsTheReadoutADayAtATime)
{
    gs::SetU8(Setting(), gs::kBarPeriod, 1);
    for (const int32_t count : {60, 3000}) {
        const std::vector<DayRecord> days = dev::MakeSyntheticDays(count);
        Render(days, "eod_cursor_steps");
        // With fewer than one pixel per bar many days share a pixel; 3000 days in a 1200-pixel
        // render must be narrow and 60 days must not.
        const bool narrow = window->eod.scale().pixelsPerBar < 1;
        EXPECT_EQ(narrow, count > 1000) << count;
        const GraphPane* pane = window->FindPane(kPanePrice);
        ASSERT_NE(pane, nullptr);
        const int32_t y = (pane->top + pane->bottom) / 2;
        QEnterEvent enter(QPointF(pane->left, y), QPointF(pane->left, y), QPointF(pane->left, y));
        QCoreApplication::sendEvent(window.get(), &enter);
        window->lastMouseY = y;
        auto key = [this](Qt::Key k, Qt::KeyboardModifiers modifiers) {
            QKeyEvent press(QEvent::KeyPress, k, modifiers);
            QCoreApplication::sendEvent(window.get(), &press);
            window->UpdateStatusTexts();
        };
        // True when readout text 1 starts with the date of that day followed by ", ".
        auto shows = [this, &days](int32_t day) {
            return window->statusTexts[1].rfind(FormatDate(days[size_t(day)].date) + ", ", 0) == 0;
        };
        // last is the last day of the final folded bar, where End puts the readout.
        const int32_t last = window->eod.bars().back().last;
        key(Qt::Key_End, Qt::NoModifier);
        EXPECT_TRUE(shows(last)) << count << ": " << window->statusTexts[1];
        int32_t x = window->lastMouseX;
        for (int32_t step = 1; step <= 6; ++step) {
            key(Qt::Key_Left, Qt::ControlModifier);
            EXPECT_TRUE(shows(last - step)) << count << " step " << step << ": " << window->statusTexts[1];
            // Narrow bars leave the pointer on its pixel until the days there are passed.
            if (narrow)
                EXPECT_LE(window->lastMouseX, x) << count << " step " << step;
            else
                EXPECT_LT(window->lastMouseX, x) << count << " step " << step;
            x = window->lastMouseX;
        }
        key(Qt::Key_Right, Qt::ControlModifier);
        // Six steps left and one right leave the readout five days before last.
        EXPECT_TRUE(shows(last - 5)) << count << ": " << window->statusTexts[1];
    }
}

TEST_F(DailyChartWindow, TheLegendListsTheChartsValuesAndItems)
{
    const std::vector<DayRecord> days = dev::MakeSyntheticDays(300);
    gs::SetU8(Setting(), gs::kBarPeriod, 0);
    for (int line = 0; line < 2; ++line)
        gs::SetU32(Setting(), gs::kLineWords + 4 * size_t(line), gs::LineWord(Setting(), line) | 0xC0000000u);
    const QImage chart = Render(days, "eod_legend_chart");
    // With the legend shown, focusing the window attaches the legend to it; the option is cleared
    // and the legend hidden at the end so later tests do not see it.
    ChartOptions().legendShown = 1;
    window->OnSetFocus();
    CGraphLegend& legend = GraphLegendWindow();
    ASSERT_EQ(legend.view(), window.get());
    std::vector<std::string> texts;
    for (const LegendLine& line : legend.model().lines())
        texts.push_back(line.text);
    std::string all;
    for (const std::string& t : texts)
        all += t + "|";
    auto has = [&](const std::string& text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
    // The last day's readout, made from day 299 and the day before it, must be one of the legend
    // lines.
    const std::string lastDay = PriceReadoutText(days[299], &days[298]);
    EXPECT_TRUE(has(lastDay)) << all;
    EXPECT_TRUE(has(OhlcReadoutText(days[299]))) << all;
    EXPECT_TRUE(has("Cursor (Off graph)")) << all;
    EXPECT_TRUE(has("No price selected")) << all;
    EXPECT_TRUE(has("Main (Close/Open)")) << all;
    EXPECT_TRUE(has("20 period Simple MA")) << all;
    EXPECT_TRUE(has("60 period Simple MA")) << all;
    // The averages' latest values: period, type and the value at the last bar.
    const GraphSeries* price = FindSeries(window->timeBands, window->FindPane(kPanePrice));
    const std::vector<const PlotElement*> lines = FloatLines(price);
    ASSERT_GE(lines.size(), 1u);
    // The first float line's last value, formatted in the last day's price unit, must follow "20
    // Simple ".
    const float last = static_cast<const float*>(lines[0]->values.data)[lines[0]->values.count - 1];
    EXPECT_TRUE(has("20 Simple " + FormatPriceInUnit(last, days[299].unit))) << all;
    legend.resize(260, 330);
    const QImage legendImage = test::RenderWidget(legend);
    QImage both = chart;
    QPainter painter(&both);
    painter.drawImage(60, 40, legendImage);
    painter.setPen(Qt::darkGray);
    painter.drawRect(60, 40, legendImage.width() - 1, legendImage.height() - 1);
    painter.end();
    test::SaveRender(both, "eod_legend");
    ChartOptions().legendShown = 0;
    legend.Hide();
}

TEST_F(DailyChartWindow, ExportOffersTheChartsTitleAsTheFileName)
{
    gs::SetU8(Setting(), gs::kBarPeriod, 1);
    Render(dev::MakeSyntheticDays(300), "eod_export_name");
    ASSERT_FALSE(window->eod.ChartTitle().empty());
    std::string offered;
    // The chooser records the offered name and returns an empty string; it is cleared straight
    // after the command.
    SetExportFileChooser([&](const std::string& name, ExportForm&) {
        offered = name;
        return std::string();
    });
    window->onProgramMessage(WM_COMMAND, 27090, 0);
    SetExportFileChooser({});
    EXPECT_EQ(offered, DefaultExportName(window->eod.ChartTitle()));
}

TEST_F(DailyChartWindow, PriceScaleChangesAreMarkedOnTheirBars)
{
    std::vector<DayRecord> days = dev::MakeSyntheticDays(100);
    // From day 40 on, the price unit is 0.5, a single scale change.
    for (size_t i = 40; i < 100; ++i)
        days[i].unit = 0.5f;
    gs::SetU8(Setting(), gs::kBarPeriod, 1);
    // Entry 8 is shown, yet no event is counted while kEvents stays 0.
    gs::SetU8(Setting(), gs::EventEntry(8) + gs::kEventShown, 1);
    Render(days, "eod_no_events");
    EXPECT_EQ(window->eod.eventCount(), 0) << "the event display is off";
    gs::SetU8(Setting(), gs::kEvents, 1);
    Render(days, "eod_events");
    ASSERT_EQ(window->eod.eventCount(), 1);
    const GraphSeries* price = FindSeries(window->timeBands, window->FindPane(kPanePrice));
    ASSERT_NE(price, nullptr);
    const PlotElement* markers = nullptr;
    // The last element drawn in style 12 is taken as the markers.
    for (const PlotElement* e = price->elements; e; e = e->next)
        if (e->style == 12)
            markers = e;
    ASSERT_NE(markers, nullptr);
    ASSERT_EQ(markers->values.count, 1);
    // An item is read as three 4-byte values: a word equal to 1 << 8, bar 40's x and day 40's
    // close.
    const auto* item = static_cast<const uint8_t*>(markers->values.data);
    EXPECT_EQ(LoadU32(item), 1u << 8);
    EXPECT_EQ(int32_t(LoadU32(item + 4)), window->IndexToXScale(&window->timeBands->scale, 40));
    EXPECT_EQ(LoadF32(item + 8), days[40].close);
}

TEST_F(DailyChartWindow, DateRangeAndFutureDialogsFromTheChart)
{
    const std::vector<DayRecord> days = dev::MakeSyntheticDays(500);
    gs::SetU8(Setting(), gs::kBarPeriod, 1);
    Render(days, "eod_before_range_dialog");
    // The date range dialog confirmed with a limit of the previous 3 months.
    SetModalDialogRunner([](QDialog& dialog) {
        auto* range = dynamic_cast<CDefaultRangeDlg*>(&dialog);
        if (!range)
            return int(QDialog::Rejected);
        ChartRange r = range->range();
        r.flags = ChartRange::kLimited | ChartRange::kCountUsed | 2;
        r.count = 3;
        range->setRange(r);
        range->accept();
        return range->result();
    });
    window->onProgramMessage(WM_COMMAND, 26115, 0);
    // The setting stores this as flags 16 | 32 | 2 with count 3, and three months of days leave
    // between 55 and 70 bars on show.
    EXPECT_EQ(gs::U16(Setting(), gs::kDateRangeFlags), 16 | 32 | 2);
    EXPECT_EQ(gs::U16(Setting(), gs::kDateRangeCount), 3);
    window->RenderToImage(1200, 700);
    EXPECT_GT(window->eod.visibleCount(), 55);
    EXPECT_LT(window->eod.visibleCount(), 70);
    // "Show Future" confirmed with a month on the axis.
    SetModalDialogRunner([](QDialog& dialog) {
        auto* future = dynamic_cast<CShowFuture*>(&dialog);
        if (!future)
            return int(QDialog::Rejected);
        dialog.findChild<QCheckBox*>(QStringLiteral("on"))->setChecked(true);
        dialog.findChild<QLineEdit*>(QStringLiteral("amount"))->setText(QStringLiteral("1"));
        future->accept();
        return future->result();
    });
    window->onProgramMessage(WM_COMMAND, 26512, 0);
    SetModalDialogRunner(nullptr);
    EXPECT_EQ(gs::U16(Setting(), gs::kShowFutureBars), 1);
    window->RenderToImage(1200, 700);
    test::SaveRender(window->RenderToImage(1200, 700), "eod_three_months_and_a_month_ahead");
    // AddToDate(last date, 1, 2) is a month after the last day, and more than 15 future bars fill
    // that month.
    EXPECT_EQ(window->eod.axisEnd(), AddToDate(days[499].date, 1, 2));
    EXPECT_GT(window->eod.futureBars(), 15);
}

TEST_F(DailyChartWindow, ShowFutureKeepsTheDateRangeLimitAndAddsTheFuture)
{
    const std::vector<DayRecord> days = dev::MakeSyntheticDays(500);
    gs::SetU8(Setting(), gs::kBarPeriod, 1);
    // With these two fields set to 2 and 1, turning the future on ends the axis at AddToDate(last
    // date, 1, 2).
    gs::SetU16(Setting(), gs::kShowFutureSecond, 2);
    gs::SetU32(Setting(), gs::kShowFutureThird, 1);
    Render(days, "eod_one_month");
    // After this command fewer than 30 bars show, ending on the last day.
    window->onProgramMessage(WM_COMMAND, 26743, 0);
    window->RenderToImage(1200, 700);
    const DisplayRange limited = window->eod.display();
    const int32_t shown = window->eod.visibleCount();
    ASSERT_LT(shown, 30);
    ASSERT_EQ(limited.end, days[499].date);
    // On: the same month and a month of future after it.
    window->onProgramMessage(WM_COMMAND, 26451, 0);
    window->RenderToImage(1200, 700);
    EXPECT_EQ(gs::U16(Setting(), gs::kShowFutureBars), 1);
    EXPECT_EQ(window->eod.display().start, limited.start);
    EXPECT_EQ(window->eod.visibleCount(), shown);
    EXPECT_EQ(window->eod.axisEnd(), AddToDate(days[499].date, 1, 2));
    test::SaveRender(window->RenderToImage(1200, 700), "eod_one_month_and_the_future");
    // Off again: the limit as it was, no future.
    window->onProgramMessage(WM_COMMAND, 26451, 0);
    window->RenderToImage(1200, 700);
    EXPECT_EQ(window->eod.display().start, limited.start);
    EXPECT_EQ(window->eod.display().end, limited.end);
    EXPECT_EQ(window->eod.visibleCount(), shown);
    EXPECT_EQ(window->eod.futureBars(), 0);
}

// A chart that counts its moves to the next and previous share.
class CountingChart : public CViewGraphEODWnd {
public:
    // Counts the share moves instead of making them.
    CountingChart() : CViewGraphEODWnd(kViewDailyChart) {}
    void NextShare() override { ++next; }
    void PreviousShare() override { ++previous; }
    int next = 0, previous = 0;
};

// Runs the event loop for the time given, or until `done` holds.
void PumpFor(int ms, const std::function<bool()>& done = {})
{
    QElapsedTimer timer;
    timer.start();
    // Each processEvents call runs for at most 20 ms, so the loop checks the clock and `done`
    // between calls.
    while (timer.elapsed() < ms && !(done && done()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST_F(DailyChartWindow, HoldingThePressOnTheNextShareStripRepeats)
{
    const std::vector<DayRecord> days = dev::MakeSyntheticDays(50);
    CountingChart chart;
    chart.eod.SetHistory(days.data(), int32_t(days.size()), 1);
    chart.resize(600, 400);
    chart.RenderToImage(600, 400);
    // Puts the window in next-share mode; the press at (550, 2) is near the top right corner of
    // the 600 by 400 window.
    chart.modeRecord.active = 1;
    chart.modeRecord.mode = kModeNextShare;
    const QPointF at(550, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, chart.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&chart, &press);
    EXPECT_EQ(chart.next, 1) << "the press itself";
    // Repeats come from the event loop, so it must be pumped; the 60-second bound only stops a
    // hang.
    PumpFor(60000, [&] { return chart.next >= 3; }); // a hang guard
    EXPECT_GE(chart.next, 3) << "repeated while held";
    QMouseEvent release(QEvent::MouseButtonRelease, at, chart.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&chart, &release);
    const int held = chart.next;
    // After the release, 400 ms of events add no moves.
    PumpFor(400);
    EXPECT_EQ(chart.next, held) << "the release stops it";
    EXPECT_EQ(chart.previous, 0);
}

// A portfolio's profit is a close a day: a week's bar spans the closes it folds, below zero too, where
// a share's day without its high and low stands flat at its close.
TEST_F(DailyChartWindow, AWeeksBarOfAProfitSpansItsLossDays)
{
    std::vector<DayRecord> days = dev::MakeSyntheticDays(10);
    const float closes[10] = {50, -200, -300, -100, -250, -150, 80, -20, 120, 90};  // the second week at a loss
    for (size_t i = 0; i < std::size(closes); ++i)  // the record after them is the date-0 end
        days[i].open = days[i].high = days[i].low = days[i].close = closes[i];
    gs::SetU8(Setting(), gs::kBarPeriod, 5);  // 1 week
    struct Case {
        uint32_t source;
        float high, low;  // of the week that ends at a loss of 150
    };
    // For a profit, the week of days 1 to 5 (-200, -300, -100, -250, -150) spans -100 to -300 with
    // close -150; for source 0 its high and low both stay at the close, -150.
    for (const Case c : {Case{kSourcePortfolioProfit, -100, -300}, Case{0, -150, -150}}) {
        SCOPED_TRACE(c.source);
        Render(days, "eod_profit_weeks");
        // The source is set after Render and the window redrawn, so the bars are folded for that
        // source.
        window->graphSourceKind = c.source;
        window->RenderToImage(1200, 700);
        const std::vector<FoldedBar>& bars = window->eod.bars();
        const auto week = std::find_if(bars.begin(), bars.end(), [](const FoldedBar& b) { return b.values.close == -150; });
        ASSERT_NE(week, bars.end());
        DataArray array;
        // FillBarArray allocates five floats per bar, which FreeDataArray releases.
        window->eod.FillBarArray(array, 0);
        ASSERT_EQ(array.count, int32_t(bars.size()));
        const float* bar = static_cast<const float*>(array.data) + 5 * (week - bars.begin());  // open, high, low, close, volume
        EXPECT_FLOAT_EQ(bar[1], c.high);
        EXPECT_FLOAT_EQ(bar[2], c.low);
        EXPECT_FLOAT_EQ(bar[3], -150);
        FreeDataArray(array);
    }
}

TEST_F(DailyChartWindow, TheLogScaleMapsThePricesLogarithmicallyExceptForAPortfolioValue)
{
    const std::vector<DayRecord> days = dev::MakeSyntheticDays(300);
    auto priceRange = [this] {
        const GraphSeries* price = FindSeries(window->timeBands, window->FindPane(kPanePrice));
        return price ? price->range : nullptr;
    };
    Render(days, "eod_linear_scale");
    ASSERT_NE(priceRange(), nullptr);
    EXPECT_FALSE(priceRange()->flags & kRangeLogarithmic);

    ToggleLogScale(Setting());
    Render(days, "eod_log_scale");
    const ValueRange* range = priceRange();
    ASSERT_NE(range, nullptr);
    ASSERT_TRUE(range->flags & kRangeLogarithmic);
    // The geometric mean of the ends lies halfway between their rows.
    const float middle = std::sqrt(range->minimum * range->maximum);
    EXPECT_NEAR(window->ValueToY(range, middle, false), (range->yTop + range->yBottom) / 2.0, 1.5);

    // Source kind 4 keeps the range linear although the log scale is still on.
    window->graphSourceKind = 4;
    window->RenderToImage(1200, 700);
    ASSERT_NE(priceRange(), nullptr);
    EXPECT_FALSE(priceRange()->flags & kRangeLogarithmic) << "a portfolio's value stays linear";
}

} // namespace
} // namespace qv
