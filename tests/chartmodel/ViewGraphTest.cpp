// The chart view's rules without a window: pane layout, axis ticks, resizing, the paint and build
// sequence, the mouse protocol, the settings broadcast and the moving-average toggle.
#include "chartmodel/ViewGraph.h"

#include "chartmodel/GraphSettingLayout.h"
#include "core/ConfigState.h"
#include "core/DMFilter.h"
#include "core/ShareList.h"
#include "core/VexaEdition.h"
#include "devtools/lib/ShareListChain.h"
#include "devtools/lib/SyntheticChart.h"
#include "lists/GraphSource.h"
#include "platform/Beep.h"
#include "platform/ByteOrder.h"
#include "resources/MessageIds.h"
#include "views/CommandUpdate.h"
#include "views/ViewKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace qv {
namespace {

namespace gs = graphsetting;

// ---- Pane layout ----------------------------------------------------------------------------------

struct LayoutCase {
    const char* name;
    bool price, volume;
    // Per-mille height asked for the volume pane; the "volume at least 100" case shows a request
    // of 40 coming out as 100.
    int32_t volumeMille;
    // Per-mille weights of add-on windows 0-3. They count only where the matching inUse flag is
    // set.
    std::array<int32_t, 4> mille;
    std::array<bool, 4> inUse;
    // Zoom percent that caps a single window: 30 caps the 850 request at 300 pixels of the
    // 1000-pixel plot.
    int32_t zoom;
    // Expected heights of price, volume and windows 0-3 (-1: not shown).
    std::array<int32_t, 6> heights;
};

// Each row's expected heights show the rules. Two windows: price gets 1000-200-150-120-2 = 528.
// Zoom 70: windows 850+100 are cut to 650+100, a total of 750. Without price or volume, 300:200
// becomes 600:400 and the top window loses one pixel (599). Weights 0 and -5 both count as 1, so
// the split is even (499/500). Volume shown alone takes 1000-250-1 = 749.
TEST(PaneLayout, SharesThePlotByPerMilleHeights)
{
    // Plot 0..1000 with margin 0, so each window is followed by a 1-pixel separator.
    const LayoutCase cases[] = {
        {"two windows", true, true, 200, {150, 120, 0, 0}, {true, true, false, false}, 70,
         {1000 - 200 - 150 - 120 - 2, 200, 150, 120, -1, -1}},
        {"volume at least 100", true, true, 40, {100, 0, 0, 0}, {true, false, false, false}, 70,
         {1000 - 100 - 100 - 1, 100, 100, -1, -1, -1}},
        {"zoomed window loses the excess", true, true, 200, {850, 100, 0, 0}, {true, true, false, false}, 70,
         {1000 - 200 - 650 - 100 - 2, 200, 650, 100, -1, -1}},
        {"zoomed window capped by the zoom size", true, true, 200, {850, 100, 0, 0}, {true, true, false, false}, 30,
         {1000 - 200 - 300 - 100 - 2, 200, 300, 100, -1, -1}},
        {"alone the windows share 1000", false, false, 200, {300, 0, 200, 0}, {true, false, true, false}, 70,
         {-1, -1, 599, -1, 400, -1}}, // the separators come off the top window
        {"weights of 0 count as 1", false, false, 200, {0, -5, 0, 0}, {true, true, false, false}, 70,
         {-1, -1, 499, 500, -1, -1}},
        {"volume alone takes what is left", false, true, 200, {250, 0, 0, 0}, {true, false, false, false}, 70,
         {-1, 1000 - 250 - 1, 250, -1, -1, -1}},
    };
    // Every case builds a fresh input, so no row's settings leak into the next.
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        PaneLayoutInput in;
        // Top 0 and bottom 1000 make pixels equal per-mille units, which lets the heights be
        // checked directly against the table.
        in.left = 0, in.top = 0, in.right = 500, in.bottom = 1000;
        in.priceShown = c.price;
        in.volumeShown = c.volume;
        in.volumeMille = c.volumeMille;
        in.windowMille = c.mille;
        in.windowInUse = c.inUse;
        in.zoomPercent = c.zoom;
        PaneLayoutResult out = ComputePaneLayout(in);
        // Add-on windows 0-3 are looked up by pane ids 4-7, after the price and volume panes.
        const uint32_t ids[6] = {kPanePrice, kPaneVolume, 4, 5, 6, 7};
        for (int i = 0; i < 6; ++i) {
            const PaneRect& r = out.panes[ids[i]];
            // A hidden pane is written as -1 so that it can be compared with the table's "not
            // shown" entries.
            EXPECT_EQ(r.shown ? r.height() : -1, c.heights[size_t(i)]) << "pane " << ids[i];
            if (r.shown) {
                // Every shown pane must lie inside the plot's 0..1000 span.
                EXPECT_GE(r.top, 0);
                EXPECT_LE(r.bottom, 1000);
            }
        }
    }
}

// Caption and strip take rows off the plot. The caption starts at the top (20) and is 21 high, so
// the shared height is 500-21 = 479. The bottom strip is labelHeight (12) high. The windows stack
// upward from just above it, and price starts right below the caption at 20+21 = 41.
TEST(PaneLayout, StripsTakeTextRowsAndWindowsStackFromTheBottom)
{
    PaneLayoutInput in;
    in.left = 10, in.top = 20, in.right = 400, in.bottom = 520;
    in.textHeight = 12, in.labelHeight = 12, in.margin = 4;
    in.topStrip = in.stripShown = in.stripAtBottom = true;
    in.windowMille = {100, 100, 0, 0};
    in.windowInUse = {true, true, false, false};
    PaneLayoutResult out = ComputePaneLayout(in);
    EXPECT_EQ(out.panes[kPaneCaption].top, 20);
    EXPECT_EQ(out.panes[kPaneCaption].height(), 21);
    EXPECT_EQ(out.shareHeight, 500 - 21);
    EXPECT_EQ(out.panes[kPaneStrip].bottom, 520);
    EXPECT_EQ(out.panes[kPaneStrip].height(), 12);
    // The bottom window (pane 5) ends where the strip begins: 520-12 = 508.
    EXPECT_EQ(out.panes[5].bottom, 520 - 12);
    // Stacked windows sit 5 pixels apart, with margin 4.
    EXPECT_EQ(out.panes[4].bottom, out.panes[5].top - 5);
    EXPECT_EQ(out.panes[kPanePrice].top, 41);
    // Price and volume touch, with no gap between them.
    EXPECT_EQ(out.panes[kPanePrice].bottom, out.panes[kPaneVolume].top);
}

// Dragging is clamped to 50..750 per mille. For volume, (bottom - y) * 1000 / (bottom - priceTop)
// gives (800-700)*1000/800 = 125. A drag near the bottom (12) or below it rises to 50, and a drag
// to the top (1000) drops to 750.
TEST(PaneLayout, ResizingStaysWithin50And750)
{
    struct Case {
        int32_t bottom, priceTop, y, expected;
    };
    // The last two rows have bottom equal to priceTop. The zero divisor is taken as 1, so any
    // offset overflows to one end of the clamp.
    const Case volume[] = {
        {800, 0, 700, 125}, {800, 0, 790, 50}, {800, 0, 0, 750}, {800, 0, 900, 50},
        {100, 100, 90, 750}, {100, 100, 110, 50}, // a zero divisor counts as 1
    };
    for (const Case& c : volume)
        EXPECT_EQ(ResizeVolumeMille(c.bottom, c.priceTop, c.y), c.expected) << c.y;

    // (bottom, share height, y, present, total of the windows) -> per mille.
    EXPECT_EQ(ResizeAddOnMille(1000, 1000, 700, 150, 270), 300);
    // At y=100 the raw value is 900, but the other windows already hold 270-150 = 120, so this one
    // gets at most 750-120 = 630 (150+480).
    EXPECT_EQ(ResizeAddOnMille(1000, 1000, 100, 150, 270), 150 + 480);
    // A 10-pixel pane is raised to the 50 minimum.
    EXPECT_EQ(ResizeAddOnMille(1000, 1000, 990, 150, 270), 50);
    // The windows already total 750, so the resized window cannot grow past the 300 it has.
    EXPECT_EQ(ResizeAddOnMille(1000, 1000, 100, 300, 750), 300);

    // A zoomed window of 850 beside 100 exceeds the 750 budget for add-on windows.
    std::array<int32_t, 4> mille{850, 100, 0, 0};
    std::array<bool, 4> inUse{true, true, false, false};
    // The first call returns 0 and trims window 0 to 750-100 = 650. A second call finds nothing
    // above the budget and returns -1.
    EXPECT_EQ(UnzoomForResize(mille, inUse), 0);
    EXPECT_EQ(mille[0], 650);
    EXPECT_EQ(UnzoomForResize(mille, inUse), -1);
}

// ---- Axis ticks -----------------------------------------------------------------------------------

int32_t CharWidth(const std::string& text) { return int32_t(text.size()) * 7; }

// The three tick levels are ticks (t[0]), labels (t[1]) and grid lines (t[2]). Labels fall on
// every ratio-th tick. Grid density picks the grid ratio: twice the label ratio at densities 0 and
// 1, the label ratio at 2, and every tick at 3.
TEST(AxisTicks, LevelsFollowTheGridDensity)
{
    AxisTickInput in;
    in.height = 300;
    in.tickSpacing = 8;
    in.labelSpacing = 18;
    in.maxDecimals = 2;
    in.low = 3;
    in.high = 97;
    for (int density = 0; density <= 3; ++density) {
        SCOPED_TRACE(density);
        in.gridDensity = density;
        std::string format;
        TickLevel t[3];
        int32_t width = ComputeAxisTicks(in, format, t, CharWidth);
        // A step of 0 would mean no ticks; the checks below would then be meaningless.
        ASSERT_GT(t[0].step, 0);
        // Ticks are round and lie within the range; labels are whole multiples of ticks.
        EXPECT_LE(t[0].first, 97.0f);
        EXPECT_GT(t[0].first + t[0].step, 97.0f);
        EXPECT_GE(t[1].ratio, 1);
        EXPECT_FLOAT_EQ(t[1].step, t[1].ratio * t[0].step);
        // offset counts the ticks from a level's own first position to the first tick, so both
        // levels agree on the first tick.
        EXPECT_NEAR(t[1].first + t[1].offset * t[0].step, t[0].first, 0.001);
        const int32_t gridRatio[4] = {2 * t[1].ratio, 2 * t[1].ratio, t[1].ratio, 1};
        EXPECT_EQ(t[2].ratio, gridRatio[density]);
        EXPECT_NEAR(t[2].first + t[2].offset * t[0].step, t[0].first, 0.001);
        EXPECT_EQ(format, "%.0f");
        // Width is the widest label at CharWidth's 7 pixels a character: two digits give 14.
        EXPECT_EQ(width, 14); // "97" and "3"
    }
}

// Steps, format and labels for several ranges. The offset is added to the value before formatting,
// so 110 with offset -100 reads "10%". Pence above a thousand get thousands separators and the
// suffix: 72000 becomes "72,000p".
TEST(AxisTicks, StepsFormatsAndOffsets)
{
    struct Case {
        double low, high;
        int decimals;
        double offset;
        const char* suffix;
        float step1, step2;
        const char* format;
        const char* highLabel;
    };
    // 300 pixels: about 37 ticks and 16 labels.
    const Case cases[] = {
        {0, 100, 2, 0, "", 5, 10, "%.0f", "100"},
        {0, 1, 2, 0, "", 0.05f, 0.1f, "%.1f", "1.0"},
        {95, 110, 2, -100, "%", 0.5f, 1, "%.0f", "10%"},
        // Prices in pence read as the lists show them.
        {40000, 72000, 2, 0, "p", 1000, 2000, "%.0f", "72,000p"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.high);
        AxisTickInput in;
        in.height = 300, in.tickSpacing = 8, in.labelSpacing = 18, in.maxDecimals = c.decimals;
        // Density 3 puts a grid line on every tick; the steps checked here do not depend on it.
        in.low = c.low, in.high = c.high, in.offset = c.offset, in.suffix = c.suffix, in.gridDensity = 3;
        std::string format;
        TickLevel t[3];
        ComputeAxisTicks(in, format, t, CharWidth);
        EXPECT_FLOAT_EQ(t[0].step, c.step1);
        EXPECT_FLOAT_EQ(t[1].step, c.step2);
        EXPECT_EQ(format, c.format);
        // The label printed for the range's top, after the offset is applied, must read as the
        // lists would show it.
        EXPECT_EQ(FormatAxisLabel(format, c.high + c.offset, c.suffix), c.highLabel);
    }
    // Money puts its sign before the pound sign, as the lists do.
    EXPECT_EQ(FormatAxisLabel("%.0f", 72000, "", "\xA3"), "\xA3" "72,000");
    EXPECT_EQ(FormatAxisLabel("%.0f", -2000, "", "\xA3"), "-\xA3" "2,000");
}

// Three inputs give no usable ticks: a height of 5, less than one tick spacing of 8; an empty
// range, with low equal to high; and a span of 2e12. The returned width is still 21, three
// characters at 7 pixels.
TEST(AxisTicks, TooLowEmptyOrHugeRangesGiveNoTicks)
{
    AxisTickInput in;
    in.height = 5, in.tickSpacing = 8, in.low = 0, in.high = 10;
    std::string format;
    TickLevel t[3];
    EXPECT_EQ(ComputeAxisTicks(in, format, t, CharWidth), 21);
    EXPECT_EQ(t[0].count, 0);
    in.height = 300;
    in.low = 10;
    EXPECT_EQ(ComputeAxisTicks(in, format, t, CharWidth), 21);
    in.low = 0;
    in.high = 2e12;
    EXPECT_EQ(ComputeAxisTicks(in, format, t, CharWidth), 21);
    // A huge range leaves the label ratio at 0.
    EXPECT_EQ(t[1].ratio, 0);
}

// Fields are in the order (printer, screen width, height, printable width, height). A screen
// device keeps its own width. A printer uses the printable size, with scales 9600/800 = 12 and
// 6600/600 = 11. A zero screen size gives a scale of 1, not a division by zero.
TEST(PrintGeometry, PrinterUsesThePrintableSizeAndItsScale)
{
    EXPECT_EQ(ComputePrintGeometry({false, 800, 600, 9000, 6000}).width, 800);
    PrintGeometry g = ComputePrintGeometry({true, 800, 600, 9600, 6600});
    EXPECT_EQ(g.width, 9600);
    EXPECT_EQ(g.height, 6600);
    EXPECT_FLOAT_EQ(g.horizontal, 12.0f);
    EXPECT_FLOAT_EQ(g.vertical, 11.0f);
    EXPECT_FLOAT_EQ(ComputePrintGeometry({true, 0, 0, 100, 100}).horizontal, 1.0f);
}

// ---- The view -------------------------------------------------------------------------------------

// A synthetic chart that records what the build did and what it would have drawn.
class TestChart : public dev::SyntheticChart<CViewGraph> {
public:
    // 2500 bars unless a test asks for fewer; several price tests use 300.
    explicit TestChart(int bars = 2500) : SyntheticChart(bars)
    {
        // Fixed text metrics keep the axis widths and layout the same from run to run.
        textHeight = 12;
        digitWidth = 7;
        // Any active mode left here is cleared by the first paint, as
        // BuildRunsItsStepsInOrderWithModeOne checks.
        active = 1;
    }
    // Two paints, as on the screen: the first one's ranges size the value axes of the second.
    void Paint(int w = 800, int h = 600)
    {
        // Only the second paint's steps and labels are kept: both lists are cleared between the
        // paints.
        OnDraw(&dc_, DrawDevice{false, w, h, 0, 0});
        steps.clear();
        labels.clear();
        OnDraw(&dc_, DrawDevice{false, w, h, 0, 0});
    }
    using CViewGraph::MeasureAxisLabels;
    GraphPane& Pane(uint32_t id) { return *FindPane(id); }

    std::vector<std::string> steps;
    std::vector<std::string> labels;
    std::vector<std::string> titles;
    // 99 stays until LoadShareData records the mode that was in force during the build.
    uint32_t modeWhileBuilding = 99;
    // Test-controlled clock, returned by NowMs, for the wheel debounce and the settings time-out.
    uint64_t now = 1000;

protected:
    uint64_t NowMs() const override { return now; }
    void LoadShareData() override
    {
        // Recorded at load time to show that the build runs in the redrawing mode.
        modeWhileBuilding = modeRecord.mode;
        steps.push_back("load");
    }
    void BuildTimeBands() override
    {
        steps.push_back("bands");
        // Skipping the bands leaves the chart with no price data, which drives the no-data path.
        if (noBands_)
            return;
        SyntheticChart::BuildTimeBands();
    }
    void BuildSeries() override
    {
        steps.push_back("series");
        SyntheticChart::BuildSeries();
    }
    void FillBackground(uint32_t) override { steps.push_back("background"); }
    void DrawNoData(const GraphPane&, const std::string& text) override { steps.push_back("nodata:" + text); }
    void DrawGraphLayer(bool back) override { steps.push_back(back ? "back" : "front"); }
    void DrawLevelLines() override { steps.push_back("levels"); }
    void DrawTimeLines() override { steps.push_back("times"); }
    void DrawPaneFrames(int32_t) override { steps.push_back("frames"); }
    void DrawQueuedLabels() override { steps.push_back("labels"); }
    // Flags 40 mark a left-side label and get "<". Any other flags get ">", so tests can tell
    // which side a label was queued for.
    void QueueChartText(int32_t, int32_t, const std::string& text, uint32_t flags) override
    {
        labels.push_back(text + (flags == 40 ? "<" : ">"));
    }
    // Every title the view sets is kept, so tests can count how often it changed.
    void SetFrameTitle(const std::string& title) override { titles.push_back(title); }

public:
    bool noBands_ = false;

private:
    int dc_ = 0;
};

// Shares the global configuration with the view. It saves daily setting 0 and its name, installs a
// synthetic setting and counts beeps through a replacement handler. The destructor restores all of
// it, so no test sees another's changes.
class ViewGraph : public ::testing::Test {
protected:
    ViewGraph()
    {
        saved_ = Config().dailyGraphs.records[0];
        savedName_ = Config().dailyGraphs.names[0];
        dev::SetUpSyntheticSetting(Config().dailyGraphs.records[0]);
        Config().dailyGraphs.names[0] = "Daily";
        // The handler that was in place is kept so the destructor can put it back.
        previousBeep_ = SetBeepHandler([this] { ++beeps; });
        SavedDisplayBits() = 0;
    }
    ~ViewGraph() override
    {
        SetBeepHandler(previousBeep_);
        Config().dailyGraphs.records[0] = saved_;
        Config().dailyGraphs.names[0] = savedName_;
        // Global pointers to the hovered view, the share-list chain and the current list are
        // cleared so later tests start without them.
        SetViewUnderMouse(nullptr);
        dev::FreeShareListChain();
        CurrentShareList() = nullptr;
        SavedDisplayBits() = 0;
    }
    GraphSetting& Setting() { return Config().dailyGraphs.records[0]; }

    int beeps = 0;

private:
    GraphSetting saved_;
    std::optional<std::string> savedName_;
    BeepHandler previousBeep_;
};

// One paint runs load, bands and series, then draws. The level and time lines come before the back
// layer so the series are drawn over the grid.
TEST_F(ViewGraph, BuildRunsItsStepsInOrderWithModeOne)
{
    TestChart chart;
    chart.Paint();
    // The grid (level and time lines) goes under the series of the back layer, which it would hide.
    const std::vector<std::string> expected{"load",  "bands", "series", "background", "levels",
                                            "times", "back",  "front",  "frames",     "labels"};
    EXPECT_EQ(chart.steps, expected);
    // During the build the mode is kModeRedrawing; after the paint no mode is active.
    EXPECT_EQ(chart.modeWhileBuilding, kModeRedrawing);
    EXPECT_EQ(chart.modeRecord.active, 0);
    // The drawn setting is record 0, the view's default second key.
    EXPECT_EQ(chart.lastDrawnSetting, 0);
    // Panes were created and laid out: price above volume above the two windows.
    EXPECT_LT(chart.Pane(kPanePrice).bottom, chart.Pane(kPaneVolume).bottom + 1);
    EXPECT_LT(chart.Pane(kPaneVolume).bottom, chart.Pane(4).top);
    EXPECT_LT(chart.Pane(4).bottom, chart.Pane(5).top);
    // The synthetic setting uses two add-on windows, so pane 6 (window 2) is never created.
    EXPECT_EQ(chart.FindPane(6), nullptr);
    EXPECT_FALSE(chart.labels.empty());
}

// Both no-data routes draw their text. Missing bands give the built-in text and skip the back
// layer. A set noDataText shows that text instead.
TEST_F(ViewGraph, NoBandsOrANoDataTextShowTheText)
{
    TestChart chart;
    chart.noBands_ = true;
    chart.Paint();
    EXPECT_NE(std::find(chart.steps.begin(), chart.steps.end(), "nodata:No price data"), chart.steps.end());
    EXPECT_EQ(std::find(chart.steps.begin(), chart.steps.end(), "back"), chart.steps.end());

    TestChart other;
    other.noDataText = "No data for this share";
    other.Paint();
    EXPECT_NE(std::find(other.steps.begin(), other.steps.end(), "nodata:No data for this share"), other.steps.end());
}

// A paint during a drag or a redraw draws nothing and leaves the mode active. Hover stages (1) and
// the idle mode still draw. In every case the mode is the same after the paint.
TEST_F(ViewGraph, PaintDrawsNothingDuringADragAndKeepsAHoverMode)
{
    struct Case {
        uint32_t mode, stage;
        bool draws;
        uint32_t modeAfter;
        bool activeAfter;
    };
    const Case cases[] = {
        {kModeTimeRange, 3, false, kModeTimeRange, true}, {kModeTimeRange, 4, false, kModeTimeRange, true},
        {kModeResizing, 3, false, kModeResizing, true},   {kModeRedrawing, 0, false, kModeRedrawing, true},
        {kModeResizing, 1, true, kModeResizing, true},    {kModeNextShare, 1, true, kModeNextShare, true},
        {kModeIdle, 0, true, kModeIdle, false},
    };
    for (const Case& c : cases) {
        // mode*10+stage names the case in failure output.
        SCOPED_TRACE(c.mode * 10 + c.stage);
        TestChart chart;
        chart.Paint();
        chart.steps.clear();
        // Every case is set active with a full mask, whatever its mode.
        chart.SetMode(true, c.mode, 0, c.stage, 0xFFFF);
        chart.Paint();
        EXPECT_EQ(!chart.steps.empty(), c.draws);
        EXPECT_EQ(chart.modeRecord.mode, c.modeAfter);
        EXPECT_EQ(chart.modeRecord.active != 0, c.activeAfter);
    }
}

// Switching the second key to setting 1, which holds its own synthetic setting, cancels a
// line-study mode at the next paint.
TEST_F(ViewGraph, AChangeOfSettingCancelsTheMode)
{
    TestChart chart;
    chart.Paint();
    chart.SetMode(true, kModeLineStudy, 0, 1, 0x400);
    chart.secondKey = 1;
    dev::SetUpSyntheticSetting(Config().dailyGraphs.records[1]);
    chart.Paint();
    EXPECT_EQ(chart.modeRecord.active, 0);
    // Setting 1 is cleared again because the fixture restores only record 0.
    Config().dailyGraphs.records[1] = {};
}

// Volume is labelled in thousands (factor 1000, power 1). The kept power must give the same labels
// on a repeated draw and after a repaint, never a hundredfold change. With the hundreds flag the
// price labels change, and the top label times 100 comes within 10% of the pence value.
TEST_F(ViewGraph, ValueAxesScaleByThousandsAndHundredsApart)
{
    TestChart chart;
    chart.Paint();
    GraphPane& volume = chart.Pane(kPaneVolume);
    // Clears the recorded labels and draws one pane's axis, so the result holds only that pane's
    // labels.
    auto labelsOf = [&](GraphPane& pane) {
        chart.labels.clear();
        chart.DrawValueAxis(&pane, true);
        return chart.labels;
    };
    std::vector<std::string> first = labelsOf(volume);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(chart.paneAxis[kPaneVolume].factor, 1000.0);
    EXPECT_EQ(chart.paneAxis[kPaneVolume].power, 1);
    // The kept power of 1 stays thousands at the next paint, never a hundredfold.
    EXPECT_EQ(labelsOf(volume), first);
    chart.Paint();
    EXPECT_EQ(labelsOf(chart.Pane(kPaneVolume)), first);

    // The price pane (2 decimals, 5p to a few hundred pence) shown in hundreds when the flag is set.
    GraphPane& price = chart.Pane(kPanePrice);
    std::vector<std::string> pence = labelsOf(price);
    chart.paneAxis[kPanePrice].hundreds = true;
    std::vector<std::string> pounds = labelsOf(price);
    ASSERT_FALSE(pounds.empty());
    EXPECT_NE(pence, pounds);
    double top = std::stod(pence.front());
    double topPounds = std::stod(pounds.front());
    // The tolerance is 10% of the top value, because the two scales may round to different steps.
    EXPECT_NEAR(topPounds * 100, top, top * 0.1);
    // Left labels end at the plot's left (flags 40), right labels begin at its right (flags 36).
    EXPECT_EQ(pence.front().back(), '<');
    EXPECT_EQ(pence[1].back(), '>');
}

// A whole-number pane counted in thousands over a span of less than a thousand (an Advance-Decline
// line from 4,000 to 4,450) still labels its scale, at whole-number steps inside the span.
TEST_F(ViewGraph, ANarrowSpanCountedInThousandsIsStillLabelled)
{
    // The volume pane's range is overwritten with 4000..4450 to show that labels still appear when
    // the span is under one thousand.
    TestChart chart;
    chart.Paint();
    GraphPane& pane = chart.Pane(kPaneVolume);
    ValueRange* range = pane.firstSeries->range;
    range->minimum = 4000;
    range->maximum = 4450;
    chart.labels.clear();
    chart.DrawValueAxis(&pane, true);
    // Index 1 is the thousands scale, so each label times 1000 is the value.
    EXPECT_EQ(pane.thousandsIndex, 1);
    ASSERT_GE(chart.labels.size(), 2u);
    // Every label, scaled back by 1000, must be a whole number inside the span.
    for (const std::string& label : chart.labels) {
        const double value = std::stod(label) * 1000;
        EXPECT_NEAR(value, std::round(value), 1e-6) << label;
        EXPECT_GE(value, 4000) << label;
        EXPECT_LE(value, 4450) << label;
    }
}

// Prices are shown in hundreds only with the option on, prices above 1000 and a currency unit of 0
// or 3. Scaling the synthetic 160p-380p by 10 gives 1600p-3800p. Units 1, 6, 17, 2 and 7 and the
// option off all keep pence.
TEST_F(ViewGraph, PricesAbove1000AreShownInHundredsWhenTheOptionIsOn)
{
    struct Case {
        uint8_t option;
        float scale;   // of the synthetic prices (about 160p to 380p)
        uint8_t unit;
        bool hundreds;
    };
    const Case cases[] = {{1, 10, 0, true}, {0, 10, 0, false}, {1, 1, 0, false}, {1, 10, 1, false},
                          {1, 10, 6, false}, {1, 10, 17, false}, {1, 10, 3, true},
                          {1, 10, 2, false},  // no minor unit: an index in points, a gilt
                          {1, 10, 7, false}}; // no share: a list's composite, a portfolio's value
    for (const Case& c : cases) {
        // unit*100 + scale + option names the case in failure output.
        SCOPED_TRACE(int(c.unit) * 100 + int(c.scale) + c.option);
        ChartOptions().hundreds = c.option;
        TestChart chart(300);
        chart.currencyUnit = c.unit;
        chart.Paint();
        ValueRange* range = chart.Pane(kPanePrice).firstSeries->range;
        // The range is scaled after the paint, so MeasureAxisLabels decides on the new values.
        range->minimum *= c.scale;
        range->maximum *= c.scale;
        chart.labels.clear();
        chart.MeasureAxisLabels(true);
        EXPECT_EQ(chart.paneAxis[kPanePrice].hundreds, c.hundreds);
        if (!c.hundreds)
            continue;
        // In hundreds the figures are pounds (dollars), and the axis says so.
        chart.labels.clear();
        chart.DrawValueAxis(&chart.Pane(kPanePrice), true);
        ASSERT_FALSE(chart.labels.empty());
        // Unit 3 reads in dollars; the other units that switch here read in pounds.
        const std::string major = c.unit == 3 ? "$" : "\xA3";
        for (const std::string& label : chart.labels) {
            EXPECT_EQ(label.rfind(major, 0), 0u) << label;
            // Neither "p" nor "c" may remain once the figures are in hundreds.
            EXPECT_EQ(label.find_first_of("pc"), std::string::npos) << label;
        }
    }
    // The shared option is reset so later tests start with it off.
    ChartOptions().hundreds = 0;
}

// A portfolio's chart stands on the list's current share, whose prices may be in pence: its axis keeps
// the pounds the portfolio is worth, with the pound sign, whatever the pence-to-pounds option says.
TEST_F(ViewGraph, APortfoliosAxisReadsItsPoundsWhateverThePenceOption)
{
    // Both portfolio sources, with the option both off and on, must keep hundreds off. Every label
    // must carry the pound sign and no "p". Across -2000..14000 there must be a "£12,000" label
    // and a "-£" label below zero.
    for (const uint32_t source : {kSourcePortfolioValue, kSourcePortfolioProfit}) {
        SCOPED_TRACE(source);
        for (const uint8_t option : {0, 1}) {
            ChartOptions().hundreds = option;
            TestChart chart(300);
            chart.graphSourceKind = source;
            // Unit 0 is the same pence pricing that switches to hundreds in the previous test.
            chart.currencyUnit = 0;  // the list's share, priced in pence
            chart.Paint();
            ValueRange* range = chart.Pane(kPanePrice).firstSeries->range;
            range->minimum = -2000;
            range->maximum = 14000;
            chart.labels.clear();
            chart.MeasureAxisLabels(true);
            EXPECT_FALSE(chart.paneAxis[kPanePrice].hundreds) << int(option);
            chart.labels.clear();
            chart.DrawValueAxis(&chart.Pane(kPanePrice), true);
            ASSERT_FALSE(chart.labels.empty());
            bool thousands = false, loss = false;
            for (const std::string& label : chart.labels) {
                EXPECT_NE(label.find('\xA3'), std::string::npos) << label;
                EXPECT_EQ(label.find('p'), std::string::npos) << label;
                thousands = thousands || label.rfind("\xA3" "12,000", 0) == 0;
                loss = loss || label.rfind("-\xA3", 0) == 0;
            }
            EXPECT_TRUE(thousands) << "the figures as they are, not a hundredth of them";
            EXPECT_TRUE(loss) << "a loss reads below zero";
        }
    }
    ChartOptions().hundreds = 0;
}

// Full-width grid lines (kGridEveryPane) depend on density: none at 0, at least as many at each
// higher density. Ticks are always drawn.
TEST_F(ViewGraph, GridLinesFollowTheDensity)
{
    for (uint32_t density : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE(density);
        gs::SetU32(Setting(), gs::kGridDensityH, density);
        TestChart chart;
        chart.Paint();
        int lines = 0, ticks = 0;
        for (GridLine* g = chart.Pane(kPanePrice).gridLines; g; g = g->next)
            (g->flags & kGridEveryPane) ? ++lines : ++ticks;
        if (density == 0)
            EXPECT_EQ(lines, 0);
        else
            EXPECT_GT(lines, 0);
        EXPECT_GT(ticks, 0);
        // The static carries the line count from one density to the next. It depends on the loop
        // starting at 0, which resets it.
        static int previous = 1000;
        if (density == 0)
            previous = 0;
        else {
            EXPECT_GE(lines, previous);
            previous = lines;
        }
    }
}

// ---- Mouse protocol -------------------------------------------------------------------------------

struct MouseCase {
    const char* name;
    uint32_t mode, stage;  // before
    char event;            // m move, d down, u up
    int32_t dx, dy;        // from a point in the price pane's middle; 'v' cases use the volume top
    bool atVolumeTop;
    uint32_t keys;
    // Expected mode, stage and active flag after the event.
    uint32_t modeAfter, stageAfter;
    bool activeAfter;
};

// One event per case on a fresh, painted chart. The moves show a press while idle going pending, a
// move while pending starting a time-range selection, and a hover at the volume pane's top
// offering a resize, which shift suppresses. Offset 2 is inside the resize zone and offset 4
// outside it. A release after a resize leaves idle but active, and a press in an unknown mode
// cancels.
TEST_F(ViewGraph, MouseTableOfModesStagesAndEvents)
{
    const MouseCase cases[] = {
        {"press when idle is pending", 0, 0, 'd', 0, 0, false, 0, kModePending, 0, true},
        {"moving while pending selects", kModePending, 0, 'm', 20, 0, false, kMouseKeyLeft, kModeTimeRange, 3, true},
        {"moving while selecting shows it", kModeTimeRange, 3, 'm', 30, 0, false, kMouseKeyLeft, kModeTimeRange, 4, true},
        {"hover at the volume top resizes", 0, 0, 'm', 0, 2, true, 0, kModeResizing, 1, true},
        {"the resize zone is 4 pixels", 0, 0, 'm', 0, 4, true, 0, kModeIdle, 0, false},
        {"shift suppresses hovering", 0, 0, 'm', 0, 2, true, kMouseKeyShift, kModeIdle, 0, false},
        {"pressing in the resize zone drags", kModeResizing, 1, 'd', 0, 2, true, 0, kModeResizing, 3, true},
        {"leaving the zone ends the hover", kModeResizing, 1, 'm', 0, 40, true, 0, kModeIdle, 0, false},
        {"release after a resize is idle-active", kModeResizing, 3, 'u', 0, 2, true, 0, kModeIdle, 0, true},
        {"an unknown mode cancels on a press", kModeUndefined, 0, 'd', 0, 0, false, 0, kModeIdle, 0, false},
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestChart chart;
        chart.Paint();
        GraphPane& price = chart.Pane(kPanePrice);
        GraphPane& volume = chart.Pane(kPaneVolume);
        // Cases are placed from the plot's horizontal middle, shifted by dx.
        int32_t x = (chart.plotRect[0] + chart.plotRect[2]) / 2 + c.dx;
        int32_t y = c.atVolumeTop ? volume.top + c.dy : (price.top + price.bottom) / 2 + c.dy;
        // An idle case starts from the state the paint left, so SetMode is skipped.
        if (c.mode != 0 || c.stage != 0)
            chart.SetMode(true, c.mode, 0, c.stage, 0xFFFF);
        // The volume pane is preset as the resize target so the resize cases act on it.
        chart.resizePaneId = kPaneVolume;
        // The selection anchor is the undisplaced point, so dx is the distance moved since the
        // press.
        chart.selectionAnchors[0] = x - c.dx;
        switch (c.event) {
        case 'm': chart.OnMouseMove(c.keys, x, y); break;
        case 'd': chart.OnLButtonDown(c.keys, x, y); break;
        case 'u': chart.OnLButtonUp(c.keys, x, y); break;
        }
        EXPECT_EQ(chart.modeRecord.mode, c.modeAfter);
        EXPECT_EQ(chart.modeRecord.stage, c.stageAfter);
        EXPECT_EQ(chart.modeRecord.active != 0, c.activeAfter);
    }
}

// Setting the display flag to 1 adds a caption strip. Hovering level with it, left of the plot,
// offers the previous share; right of the plot offers the next share. Each sets its own cursor.
TEST_F(ViewGraph, HoverAboveThePanesStepsToThePreviousOrNextShare)
{
    gs::SetU16(Setting(), gs::kDisplayFlags, 1); // caption strip, so there is room above the panes
    TestChart chart;
    chart.Paint();
    // Left of the plot, level with the caption strip.
    chart.OnMouseMove(0, 2, chart.Pane(kPaneCaption).top + 5);
    EXPECT_EQ(chart.modeRecord.mode, kModePreviousShare);
    EXPECT_EQ(chart.modeRecord.stage, 1u);
    EXPECT_EQ(chart.currentCursor, kCursorPreviousShare);
    chart.OnMouseMove(0, chart.plotRect[2] + 3, chart.Pane(kPaneCaption).top + 5);
    EXPECT_EQ(chart.modeRecord.mode, kModeNextShare);
    EXPECT_EQ(chart.currentCursor, kCursorNextShare);
    // A press there with no share list beeps and changes nothing.
    chart.OnLButtonDown(0, chart.plotRect[2] + 3, chart.Pane(kPaneCaption).top + 5);
    EXPECT_EQ(beeps, 1);
    // Beside the price pane is not above it.
    chart.OnMouseMove(0, 2, chart.Pane(kPanePrice).top + 5);
    EXPECT_EQ(chart.modeRecord.active, 0);
    chart.OnMouseMove(0, (chart.plotRect[0] + chart.plotRect[2]) / 2, chart.Pane(kPanePrice).top + 50);
    EXPECT_EQ(chart.modeRecord.active, 0);
    EXPECT_EQ(chart.currentCursor, kCursorArrow);
}

// Clicks leave the range, except at the ends. A click 5 pixels left of the plot steps the start
// back 10 to 9 but not below 0. One right of it steps the end on 500 to 501 unless the end is 0. A
// drag of more than 4 pixels sets a range of at least 300 bars that starts at the bar under its
// left end, whichever way it was dragged.
TEST_F(ViewGraph, ClicksAndSelectionsSetTheShownRange)
{
    struct Case {
        const char* name;
        int32_t pressX, releaseX; // offsets from the plot's left, or -1000 for the left end, 1000 the right
        int32_t startBefore, endBefore;
        bool setsRange;
        int32_t startAfter, endAfter; // for clicks
    };
    const Case cases[] = {
        {"a click leaves the range", 200, 200, 10, 500, false, 10, 500},
        {"a selection of 4 pixels sets none", 200, 204, 10, 500, false, 10, 500},
        {"a click at the left end steps back", -1000, -1000, 10, 500, false, 9, 500},
        {"not before the start", -1000, -1000, 0, 500, false, 0, 500},
        {"a click at the right end steps on", 1000, 1000, 10, 500, false, 10, 501},
        {"not when the end is open", 1000, 1000, 10, 0, false, 10, 0},
        {"a selection sets the range", 100, 400, 0, 0, true, 0, 0},
        {"backwards too", 400, 100, 0, 0, true, 0, 0},
        {"a short one is widened to 300", 100, 110, 0, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestChart chart;
        chart.Paint();
        int32_t left = chart.plotRect[0];
        auto at = [&](int32_t dx) {
            // -1000 and 1000 stand for 5 pixels outside the plot's left and right edges.
            return dx == -1000 ? left - 5 : dx == 1000 ? chart.plotRect[2] + 5 : left + dx;
        };
        int32_t y = chart.Pane(kPanePrice).top + 40;
        chart.shownRange[0] = c.startBefore;
        chart.shownRange[1] = c.endBefore;
        chart.OnLButtonDown(kMouseKeyLeft, at(c.pressX), y);
        // A move is sent only when the release point differs, so a click is a press and release at
        // one point.
        if (c.releaseX != c.pressX)
            chart.OnMouseMove(kMouseKeyLeft, at(c.releaseX), y);
        chart.OnLButtonUp(0, at(c.releaseX), y);
        if (!c.setsRange) {
            EXPECT_EQ(chart.shownRange[0], c.startAfter);
            EXPECT_EQ(chart.shownRange[1], c.endAfter);
            // After a click fullRange is 1.
            EXPECT_EQ(chart.fullRange, 1);
            continue;
        }
        EXPECT_EQ(chart.fullRange, 0);
        EXPECT_GE(chart.shownRange[1] - chart.shownRange[0], 300);
        // The start must be the bar under the leftmost point, whether the drag went right or left.
        int32_t lo = chart.XToBar(at(std::min(c.pressX, c.releaseX)));
        EXPECT_EQ(chart.shownRange[0], lo);
    }
}

TEST_F(ViewGraph, ATrainingReleaseNearThePlotsRightEndRemovesTheMark)
{
    // The overrides fix the training bar at 7 and record what is stored or removed.
    struct Training : TestChart {
        std::vector<int32_t> stored;
        int removed = 0;
        int32_t BarForTraining(int32_t, int32_t) const override { return 7; }
        void StoreTrainingMark(int32_t bar) override { stored.push_back(bar); }
        void RemoveTrainingMark(int32_t, int32_t) override { ++removed; }
    };
    // Releasing 5 or more pixels left of the plot's right end stores the mark at bar 7. Releasing
    // within 4 pixels removes it instead. Either way the pending mark returns to -1.
    for (int32_t fromRight : {10, 5, 4, 0}) {
        SCOPED_TRACE(fromRight);
        Training chart;
        chart.trainingMode = 1;
        chart.Paint();
        int32_t y = chart.Pane(kPanePrice).top + 30;
        chart.OnLButtonDown(kMouseKeyLeft, chart.plotRect[0] + 50, y);
        EXPECT_EQ(chart.modeRecord.mode, kModeTraining);
        EXPECT_EQ(chart.trainingMark, 7);
        chart.OnLButtonUp(0, chart.plotRect[2] - fromRight, y);
        EXPECT_EQ(chart.stored.size(), fromRight >= 5 ? 1u : 0u);
        EXPECT_EQ(chart.removed, fromRight >= 5 ? 0 : 1);
        EXPECT_EQ(chart.trainingMark, -1);
    }
}

// The first double click zeroes both range ends, sets the bounds to 0x7FFFFFFF, sets fullRange to
// 0 and asks for a repaint. The second sets fullRange back to 1.
TEST_F(ViewGraph, DoubleClickTogglesTheFullRange)
{
    TestChart chart;
    chart.Paint();
    chart.shownRange[0] = 100;
    chart.shownRange[1] = 600;
    chart.rangeBounds[0] = 5;
    int before = chart.invalidations();
    chart.OnDoubleClick(0, 300, 100);
    EXPECT_EQ(chart.fullRange, 0);
    EXPECT_EQ(chart.shownRange[0], 0);
    EXPECT_EQ(chart.shownRange[1], 0);
    EXPECT_EQ(chart.rangeBounds[0], 0x7FFFFFFF);
    EXPECT_GT(chart.invalidations(), before);
    chart.OnDoubleClick(0, 300, 100);
    EXPECT_EQ(chart.fullRange, 1);
}

class ViewGraphShares : public ViewGraph {
protected:
    // Builds a list of the given size. Each entry is an 8-byte record with 8 in its first 16 bits
    // and the id 100+i in the next, so the entry at index 2 has id 102.
    ShareList* MakeList(int entries)
    {
        ShareList* list = CreateShareList(8, 0, kFamilyShares, nullptr, true);
        for (int i = 0; i < entries; ++i) {
            auto& r = records_.emplace_back(std::make_unique<uint8_t[]>(8));
            std::fill_n(r.get(), 8, uint8_t(0));
            StoreU16(r.get(), 8);
            StoreU16(r.get() + 2, uint16_t(100 + i));
            list->entries[i].record = r.get();
        }
        list->current = 0;
        return list;
    }

private:
    // The list entries hold raw pointers into these buffers, so the fixture keeps them alive for
    // the test's length.
    std::vector<std::unique_ptr<uint8_t[]>> records_;
};

// Stepping past either end beeps and leaves the position alone. Stepping to index 2 also sets
// currentId to that entry's id, 102.
TEST_F(ViewGraphShares, PreviousAndNextShareBeepAtTheEnds)
{
    TestChart chart;
    chart.list = MakeList(3);
    chart.PreviousShare();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(chart.list->current, 0);
    chart.NextShare();
    chart.NextShare();
    EXPECT_EQ(chart.list->current, 2);
    EXPECT_EQ(chart.list->currentId, 102u);
    chart.NextShare();
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(chart.list->current, 2);
}

// A turn of -120 steps to the next share and +120 to the previous one. Turns within 25 ms of the
// last accepted turn are swallowed. 1000 is taken (2 to 3); 1010 and 1024 are dropped; 1025 is
// taken (to 4). So the time counts from the taken turn, not from the turn before.
TEST_F(ViewGraphShares, WheelTurnsWithin25MsAreSwallowed)
{
    TestChart chart;
    chart.list = MakeList(5);
    chart.list->current = 2;
    const struct {
        uint64_t at;
        int32_t delta;
        int32_t current;
    } turns[] = {{1000, -120, 3}, {1010, -120, 3}, {1024, -120, 3}, {1025, -120, 4}, {1100, 120, 3}, {1101, 120, 3}};
    for (const auto& t : turns) {
        chart.now = t.at;
        chart.OnMouseWheel(t.delta);
        EXPECT_EQ(chart.list->current, t.current) << t.at;
    }
}

// A second UpdateTitle with nothing changed sets no title. Renaming setting 0 to "Weekly", or
// switching to the intraday kind with its own name, gives a new title.
TEST_F(ViewGraphShares, TitleIsSetOnlyWhenItChanges)
{
    TestChart chart;
    chart.list = MakeList(2);
    chart.UpdateTitle();
    chart.UpdateTitle();
    ASSERT_EQ(chart.titles.size(), 1u) << chart.titles.back();
    EXPECT_NE(chart.titles[0].find("Graph - List: All - All sectors - Daily - Portfolio: "), std::string::npos);
    EXPECT_NE(chart.titles[0].find(" - Daily - "), std::string::npos);
    Config().dailyGraphs.names[0] = "Weekly";
    chart.UpdateTitle();
    ASSERT_EQ(chart.titles.size(), 2u);
    EXPECT_NE(chart.titles[1].find(" - Weekly - "), std::string::npos);
    chart.SetKind(kViewIntradayChart);
    Config().intradayGraphs.names[0] = "Ticks";
    chart.UpdateTitle();
    EXPECT_NE(chart.titles.back().find("Intraday Graph - List: All"), std::string::npos);
    // The intraday name is reset so later tests see it unset.
    Config().intradayGraphs.names[0].reset();
}

// In stage 4 of a time-range selection, the first status text names the mode and the third
// describes the 100-pixel selection.
TEST_F(ViewGraph, StatusTextsNameTheModeAndTheSelection)
{
    TestChart chart;
    chart.Paint();
    chart.SetMode(true, kModeTimeRange, 0, 4, 0xFFFF);
    chart.selectionAnchors[0] = chart.plotRect[0] + 10;
    chart.selectionAnchors[1] = chart.plotRect[0] + 110;
    chart.UpdateStatusTexts();
    EXPECT_EQ(chart.statusTexts[0], "Time range select");
    EXPECT_FALSE(chart.statusTexts[2].empty());
}

// For both modes 4 and 8, an unbuilt history leaves the source kind at 0, the share itself. A
// built history sets the kind to the mode and puts the source's description in the second readout
// part.
TEST_F(ViewGraph, AListOrPortfolioSourceFallsBackToTheShareWhenItsHistoryIsNotBuilt)
{
    struct Source : TestChart {
        bool builds = false;
        bool BuildSourceHistory() override { return builds; }
        std::string DescribeGraphSource() const override { return "Portfolio 1"; }
    };
    for (int32_t mode : {4, 8}) {
        Source chart;
        chart.portfolioGraphMode = mode;
        chart.AttachSource();
        EXPECT_EQ(chart.graphSourceKind, 0u);
        chart.builds = true;
        chart.AttachSource();
        EXPECT_EQ(chart.graphSourceKind, uint32_t(mode));
        EXPECT_EQ(chart.readoutParts[1], "Portfolio 1");
    }
    // A portfolio source shows no add-on windows.
    Source chart;
    chart.builds = true;
    chart.portfolioGraphMode = 4;
    // A refresh command, then a paint with a portfolio source, creates no add-on window pane.
    SendProgramMessage(chart, WM_COMMAND, ID_REFRESH, 0);
    chart.Paint();
    EXPECT_EQ(chart.FindPane(4), nullptr);
}

// ---- Settings broadcast ---------------------------------------------------------------------------

TEST_F(ViewGraph, NotifyReachesVisibleViewsOfTheKindShowingTheMaskedSettings)
{
    // Each view is pushed onto the front of the list's chain through nextInList, which
    // NotifyGraphSettings walks.
    ShareList* list = CreateShareList(8, 0, kFamilyShares, nullptr, true);
    std::vector<std::unique_ptr<CViewGraph>> views;
    auto open = [&](int32_t kind, int32_t setting, bool visible) -> CViewGraph& {
        auto& v = *views.emplace_back(std::make_unique<CViewGraph>(kind));
        v.secondKey = setting;
        v.SetWindowState(true, visible);
        v.list = list;
        v.nextInList = list->views;
        list->views = &v;
        return v;
    };
    CViewGraph& sender = open(kViewDailyChart, 1, true);
    CViewGraph& zero = open(kViewDailyChart, 0, true);
    CViewGraph& two = open(kViewDailyChart, 2, true);
    CViewGraph& hiddenTwo = open(kViewDailyChart, 2, false);
    CViewGraph& intradayZero = open(kViewIntradayChart, 0, true);
    CViewGraph& three = open(kViewDailyChart, 3, true);
    auto counts = [&] {
        return std::vector<int>{sender.invalidations(), zero.invalidations(),        two.invalidations(),
                                hiddenTwo.invalidations(), intradayZero.invalidations(), three.invalidations()};
    };
    // Mask 0x005 selects settings 0 and 2. Only the visible daily views showing them repaint. The
    // sender, the hidden view, the intraday view and setting 3 do not.
    sender.NotifyGraphSettings(0x005);
    EXPECT_EQ(counts(), (std::vector<int>{0, 1, 1, 0, 0, 0}));
    // A mask of 0 repaints only the sender.
    sender.NotifyGraphSettings(0);
    EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 0, 0, 0}));
    // The chain is detached before the views are destroyed, since the list still points at them.
    list->views = nullptr;
}

// A settings change during a drag is held and its time kept in pendingChangeMs. The time-out
// message repaints only once 60000 ms have passed and the view does not have focus; it then also
// cancels the mode. With no drag the repaint is at once, and the next paint clears the waiting
// time.
TEST_F(ViewGraph, ASettingsChangeWaitsForTheDragAndTimesOutAfter60Seconds)
{
    TestChart chart;
    chart.Paint();
    chart.SetMode(true, kModeTimeRange, 0, 4, 0xFFFF);
    int before = chart.invalidations();
    chart.now = 5000;
    SendProgramMessage(chart, MSG_SETTINGS_CHANGED, 0, 0);
    EXPECT_EQ(chart.invalidations(), before);
    EXPECT_EQ(chart.pendingChangeMs, 5000u);
    // At 59999 ms the wait has not run out, so nothing is repainted.
    chart.now = 5000 + 59999;
    SendProgramMessage(chart, MSG_GRAPH_SETTINGS_TIMEOUT, 0, 0);
    EXPECT_EQ(chart.invalidations(), before);
    chart.hasFocus = 1;
    chart.now = 5000 + 60000;
    SendProgramMessage(chart, MSG_GRAPH_SETTINGS_TIMEOUT, 0, 0);
    EXPECT_EQ(chart.invalidations(), before);
    chart.hasFocus = 0;
    SendProgramMessage(chart, MSG_GRAPH_SETTINGS_TIMEOUT, 0, 0);
    EXPECT_EQ(chart.invalidations(), before + 1);
    EXPECT_EQ(chart.modeRecord.active, 0);

    // Without a drag the repaint is at once; the paint clears the waiting time.
    SendProgramMessage(chart, MSG_SETTINGS_CHANGED, 0, 0);
    EXPECT_EQ(chart.invalidations(), before + 2);
    chart.Paint();
    EXPECT_EQ(chart.pendingChangeMs, 0u);
}

TEST_F(ViewGraph, ResizeDragWritesTheSettingAndBroadcastsOnRelease)
{
    // The chart heads the list's chain and the other view follows it, so a release has a second
    // view to notify.
    TestChart chart;
    ShareList* list = CreateShareList(8, 0, kFamilyShares, nullptr, true);
    chart.list = list;
    list->views = &chart;
    TestChart other;
    other.list = list;
    chart.nextInList = &other;
    chart.Paint();
    GraphPane& volume = chart.Pane(kPaneVolume);
    int32_t x = (chart.plotRect[0] + chart.plotRect[2]) / 2;
    // The hover at the volume pane's top offers the resize, and the press starts the drag at stage
    // 3.
    chart.OnMouseMove(0, x, volume.top + 1);
    chart.OnLButtonDown(kMouseKeyLeft, x, volume.top + 1);
    ASSERT_EQ(chart.modeRecord.stage, 3u);
    int32_t priceTop = chart.Pane(kPanePrice).top;
    // Each move writes the volume height into the setting at once. Above the price top it clamps
    // to 750; near the volume bottom it clamps to 50.
    chart.OnMouseMove(kMouseKeyLeft, x, priceTop - 50);
    EXPECT_EQ(gs::U16(Setting(), gs::kVolumePaneHeight), 750);
    chart.OnMouseMove(kMouseKeyLeft, x, volume.bottom - 1);
    EXPECT_EQ(gs::U16(Setting(), gs::kVolumePaneHeight), 50);
    int before = other.invalidations();
    // Only the release broadcasts the change; it repaints the other view once.
    chart.OnLButtonUp(0, x, volume.bottom - 1);
    EXPECT_EQ(other.invalidations(), before + 1);
    list->views = nullptr;
}

// Dragging window 0 to the plot's top writes its weight as 750 minus window 1's 120, that is 630.
// Window 1 keeps 120.
TEST_F(ViewGraph, AddOnResizeKeepsTheWindowsWithinTheBudget)
{
    TestChart chart;
    chart.Paint();
    GraphPane& window = chart.Pane(4);
    int32_t x = (chart.plotRect[0] + chart.plotRect[2]) / 2;
    chart.OnMouseMove(0, x, window.top + 1);
    chart.OnLButtonDown(kMouseKeyLeft, x, window.top + 1);
    ASSERT_EQ(chart.resizePaneId, 4u);
    chart.OnMouseMove(kMouseKeyLeft, x, chart.plotRect[1]);
    // The weight is read back from the setting as a signed 16-bit value in the window's first
    // indicator slot.
    auto weight = [&](int w) { return int16_t(LoadU16(gs::IndicatorSlot(Setting(), w, 0).data() + gs::kSlotHeightWeight)); };
    EXPECT_EQ(weight(0), 750 - 120);
    EXPECT_EQ(weight(1), 120);
}

// ---- Moving-average toggle ------------------------------------------------------------------------

TEST_F(ViewGraph, ToggleMovingAverageRestoresBothDisplayBits)
{
    // A moving-average line word, and the expected word after the toggle turns the line off and
    // then on again.
    struct Case {
        uint32_t word;
        uint32_t afterOff, afterOn;
    };
    // The period lives in the low bits. The top two bits are the line's display bits, cleared when
    // the line is off and restored when it is on again.
    const uint32_t period = 0x00000032;
    const Case cases[] = {
        {0xC0000000 | period, period, 0xC0000000 | period},
        {0x80000000 | period, period, 0x80000000 | period},
        {0x40000000 | period, period, 0x40000000 | period},
    };
    TestChart chart;
    // For each of the four lines, every mix of display bits comes back as it was. Each line word
    // is 4 bytes after the one before it.
    for (int line = 0; line < 4; ++line) {
        for (const Case& c : cases) {
            gs::SetU32(Setting(), gs::kLineWords + 4 * size_t(line), c.word);
            chart.ToggleMovingAverage(line);
            EXPECT_EQ(gs::LineWord(Setting(), line), c.afterOff);
            chart.ToggleMovingAverage(line);
            EXPECT_EQ(gs::LineWord(Setting(), line), c.afterOn);
        }
    }
    // An empty slot gives the line alone.
    SavedDisplayBits() = 0;
    gs::SetU32(Setting(), gs::kLineWords, period);
    SendProgramMessage(chart, WM_COMMAND, kCommandFirstMovingAverage, 0);
    EXPECT_EQ(gs::LineWord(Setting(), 0), 0x80000000 | period);
}

TEST_F(ViewGraph, MovingAverageCommandStates)
{
    TestChart chart;
    gs::SetU32(Setting(), gs::kLineWords + 4, 0x40000000);
    CommandUi ui;
    ui.command = kCommandFirstMovingAverage + 1;
    ASSERT_TRUE(chart.UpdateCommandUi(ui));
    EXPECT_TRUE(ui.enabled);
    EXPECT_TRUE(ui.checked.value_or(false));
    ui.command = kCommandFirstMovingAverage;
    chart.UpdateCommandUi(ui);
    EXPECT_FALSE(ui.checked.value_or(true));
    chart.viewFlags = 2; // box chart
    chart.UpdateCommandUi(ui);
    EXPECT_FALSE(ui.enabled);
    ui.command = 20223;
    EXPECT_FALSE(chart.UpdateCommandUi(ui));
}

TEST(ViewGraphLocked, TheEditionsTwoDailySettingsLockTheMovingAverageCommands)
{
    // The whole configuration is copied first and put back at the end, since the edition setup
    // below changes global tables.
    const ConfigState user = Config();
    // Edition bytes name daily settings 0 and 11 as the edition's graph settings.
    Config().optionsA.bytes[OptionBlockA::kEditionTableSlot] = 4;
    Config().optionsA.bytes[OptionBlockA::kEditionGraphSlot1] = 0;
    Config().optionsA.bytes[OptionBlockA::kEditionGraphSlot2] = 11;
    InitVexaTables();
    SetEditionOptionByte(kEditionOn | kEditionSetUp);
    ApplyVexaSettings(true);
    ASSERT_TRUE(VexaSettingsApplied());
    struct Case {
        int32_t kind, setting;
        bool locked;
    };
    // Only the daily kind with settings 0 or 11 is locked. Daily setting 1 and intraday setting 0
    // stay free, and a lock disables the last moving-average command.
    for (Case c : {Case{kViewDailyChart, 0, true}, Case{kViewDailyChart, 11, true}, Case{kViewDailyChart, 1, false},
                   Case{kViewIntradayChart, 0, false}}) {
        CViewGraph chart(c.kind);
        chart.secondKey = c.setting;
        EXPECT_EQ(chart.ComputeSettingsLocked(), c.locked) << c.kind << " " << c.setting;
        CommandUi ui;
        ui.command = kCommandLastMovingAverage;
        chart.UpdateCommandUi(ui);
        EXPECT_EQ(ui.enabled, !c.locked);
    }
    // The edition state is undone in the reverse order it was set up, before the saved
    // configuration is restored.
    ApplyVexaSettings(false);
    FreeVexaTables();
    SetEditionOptionByte(0);
    RemoveEditionFilters();
    Config() = user;
}

} // namespace
} // namespace qv
