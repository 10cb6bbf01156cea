// The chart view's own commands through its message handler and update rule: add-on window zoom,
// the log scale and the stop command.
#include "chartmodel/ui/ViewGraphWindow.h"

#include "chartmodel/AddOnZoom.h"
#include "chartmodel/ChartToggles.h"
#include "chartmodel/GraphSettingLayout.h"
#include "chartmodel/LegendPlacement.h"
#include "chartmodel/PaneLayout.h"
#include "chartmodel/ui/GraphLegend.h"
#include "core/ConfigState.h"
#include "core/ShareList.h"
#include "devtools/lib/SyntheticChart.h"
#include "resources/MessageIds.h"
#include "views/CommandUpdate.h"

#include "support/ui/Render.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace qv {
namespace {

namespace gs = graphsetting;
using Chart = dev::SyntheticChart<CViewGraphWnd>;

// Fixture for the chart view's commands. It saves daily setting record 0 and the zoom percent,
// then puts a synthetic setting into record 0. The destructor restores both, so commands that
// write to the shared config do not leak into later tests.
class ChartViewCommands : public ::testing::Test {
protected:
    ChartViewCommands()
    {
        // The copy has to be taken before SetUpSyntheticSetting overwrites the record.
        saved_ = Config().dailyGraphs.records[0];
        savedZoom_ = ChartOptions().zoomPercent;
        dev::SetUpSyntheticSetting(Config().dailyGraphs.records[0]);
    }
    ~ChartViewCommands() override
    {
        // Restored in the destructor whatever the test left there, including after a failed
        // assertion.
        Config().dailyGraphs.records[0] = saved_;
        ChartOptions().zoomPercent = savedZoom_;
    }
    // Returns a reference to the live record, so a read after a command sees what the handler
    // wrote.
    GraphSetting& Setting() { return Config().dailyGraphs.records[0]; }
    // Fills a CommandUi for the command through the chart's update rule. The EXPECT fails the test
    // if the chart does not claim the command. The filled ui is returned for enabled and checked
    // checks.
    static CommandUi State(const Chart& chart, uint32_t command)
    {
        CommandUi ui;
        ui.command = command;
        EXPECT_TRUE(chart.UpdateCommandUi(ui)) << command;
        return ui;
    }

private:
    GraphSetting saved_;
    // Overwritten by the constructor before any test runs.
    int32_t savedZoom_ = 70;
};

TEST_F(ChartViewCommands, ZoomCommandsToggleAWindowAndTheSizeCommandOnlyZooms)
{
    Chart chart(300);
    // Rendering first lays the panes out; later commands and FindPane read their positions.
    chart.RenderToImage(800, 600);
    // After this command the test expects add-on window 1 (the second window) to be zoomed.
    chart.onProgramMessage(WM_COMMAND, 26530, 0);
    EXPECT_TRUE(AddOnWindowZoomed(Setting(), 1));
    EXPECT_EQ(State(chart, 26530).checked, true);
    // The synthetic setting has no fourth add-on window, so its command is expected to be
    // disabled.
    EXPECT_EQ(State(chart, 26532).enabled, false) << "the fourth window is not in use";

    // The size command zooms the window under the mouse, and a second use leaves it zoomed.
    chart.RenderToImage(800, 600);
    GraphPane* first = chart.FindPane(kPaneFirstAddOn);
    ASSERT_NE(first, nullptr);
    // The mouse goes to the centre of the first add-on pane, treating plotRect[0] and [2] as the
    // plot's left and right edges; a plot from 50 to 750 gives x = 400.
    chart.lastMouseX = (chart.plotRect[0] + chart.plotRect[2]) / 2;
    chart.lastMouseY = (first->top + first->bottom) / 2;
    chart.onProgramMessage(WM_COMMAND, 26509, 0);
    EXPECT_EQ(ChartOptions().zoomPercent, 50);
    EXPECT_TRUE(AddOnWindowZoomed(Setting(), 0));
    EXPECT_FALSE(AddOnWindowZoomed(Setting(), 1));
    // A second size command keeps window 0 zoomed instead of toggling it off.
    chart.onProgramMessage(WM_COMMAND, 26509, 0);
    EXPECT_TRUE(AddOnWindowZoomed(Setting(), 0));
    EXPECT_EQ(State(chart, 26509).checked, true);
    EXPECT_EQ(State(chart, 26507).checked, false);

    // "Delete the current window" deletes the window under the mouse; the second moves down.
    uint8_t secondType = gs::IndicatorSlot(Setting(), 1, 0)[gs::kSlotType];
    // The mouse is still over window 0, so its indicator is removed. Window 1's indicator moves
    // into slot 0 and slot 1 is left empty.
    chart.onProgramMessage(WM_COMMAND, 26380, 0);
    EXPECT_EQ(gs::IndicatorSlot(Setting(), 0, 0)[gs::kSlotType], secondType);
    EXPECT_EQ(gs::IndicatorSlot(Setting(), 1, 0)[gs::kSlotType], 0);
    // Five pixels inside the price pane there is no add-on window, so a second delete must change
    // nothing.
    chart.lastMouseY = chart.FindPane(kPanePrice)->top + 5;
    chart.onProgramMessage(WM_COMMAND, 26380, 0);
    EXPECT_EQ(gs::IndicatorSlot(Setting(), 0, 0)[gs::kSlotType], secondType) << "over no add-on window: nothing";
}

TEST_F(ChartViewCommands, LogScaleAndStopCommands)
{
    Chart chart(300);
    // Reading the state first lets the check hold whichever way the synthetic setting starts.
    bool before = LogScaleOn(Setting());
    chart.onProgramMessage(WM_COMMAND, 20223, 0);
    EXPECT_NE(LogScaleOn(Setting()), before);
    EXPECT_EQ(State(chart, 20223).checked, !before);
    // Kind 8 is expected to disable the log scale. It is set back to 0 so later State calls see
    // the chart as before.
    chart.graphSourceKind = 8;
    EXPECT_EQ(State(chart, 20223).enabled, false) << "not for a portfolio's profit";
    chart.graphSourceKind = 0;

    // Both modes are turned on so the command can be seen clearing them.
    chart.trainingMode = 1;
    chart.priceEditMode = 1;
    chart.onProgramMessage(WM_COMMAND, 27265, 0);
    EXPECT_EQ(chart.trainingMode, 0);
    EXPECT_EQ(chart.priceEditMode, 0);
}

TEST_F(ChartViewCommands, LegendCommandShowsTheLegendForTheChartAndHidesIt)
{
    // Starts from a hidden legend with default placement, so the first command shows it.
    ResetLegendSettings();
    ChartOptions().legendShown = 0;
    Chart chart(300);
    chart.RenderToImage(800, 600);
    chart.onProgramMessage(WM_COMMAND, 26061, 0);
    // One shared legend window is returned. The test checks that it is bound to this chart.
    CGraphLegend& legend = GraphLegendWindow();
    EXPECT_TRUE(legend.isVisible());
    EXPECT_EQ(legend.view(), &chart);
    EXPECT_EQ(State(chart, 26061).checked, true);
    // The default rectangle comes from the primary screen's width and the chart's top-left corner
    // in global coordinates.
    LegendRect expected = DefaultLegendRect(QGuiApplication::primaryScreen()->geometry().width(),
                                            chart.mapToGlobal(QPoint(0, 0)).x(), chart.mapToGlobal(QPoint(0, 0)).y());
    // The default rectangle, widened only as far as the caption needs to be read whole.
    EXPECT_EQ(legend.geometry().height(), expected.height);
    EXPECT_GE(legend.geometry().width(), std::max(expected.width, legend.minimumWidth()));
    test::SaveRender(legend.grab().toImage(), "chart-legend-window");
    // The same command toggles the legend off and clears the stored option.
    chart.onProgramMessage(WM_COMMAND, 26061, 0);
    EXPECT_FALSE(legend.isVisible());
    EXPECT_EQ(ChartOptions().legendShown, 0);
    ResetLegendSettings();
}

TEST_F(ChartViewCommands, TheLegendLetsGoOfAClosedChartAndHidesWithTheLast)
{
    ResetLegendSettings();
    ChartOptions().legendShown = 0;
    // Held in unique_ptr so each chart can be destroyed at a chosen point.
    auto first = std::make_unique<Chart>(300);
    auto second = std::make_unique<Chart>(300);
    first->show();
    second->show();
    first->RenderToImage(800, 600);
    first->onProgramMessage(WM_COMMAND, 26061, 0);
    CGraphLegend& legend = GraphLegendWindow();
    ASSERT_EQ(legend.view(), first.get());

    // Another chart remains: the legend stays up, bound to nothing until a chart takes the focus.
    first.reset();
    EXPECT_TRUE(legend.isVisible());
    EXPECT_EQ(legend.view(), nullptr);
    // When the last chart goes, the legend is hidden.
    second.reset();
    EXPECT_FALSE(legend.isVisible());

    // Closed while unbound, the legend turns its option off.
    legend.show();
    // Closing the legend while it is unbound must still clear legendShown.
    legend.close();
    EXPECT_EQ(ChartOptions().legendShown, 0);
    ResetLegendSettings();
}

TEST_F(ChartViewCommands, FirstAndLastShareOfTheList)
{
    Chart chart(300);
    // Three 8-byte records. The first u16 of each is 8 and the second is 100 + i, giving ids 100,
    // 101 and 102.
    std::vector<std::array<uint8_t, 8>> records(3);
    ShareList* list = CreateShareList(8, 0, kFamilyShares, nullptr, true);
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].fill(0);
        StoreU16(records[i].data(), 8);
        StoreU16(records[i].data() + 2, uint16_t(100 + i));
        // The list points into records, so the vector must outlive every use of the list below.
        list->entries[i].record = records[i].data();
    }
    // Starting in the middle (index 1) shows that each command moves to an end, not one step.
    list->current = 1;
    chart.list = list;
    EXPECT_EQ(State(chart, 20605).enabled, true);
    // Expected to jump to the last entry, index 2 with id 102. 20604 then goes to index 0 with id
    // 100.
    chart.onProgramMessage(WM_COMMAND, 20605, 0);
    EXPECT_EQ(list->current, 2);
    EXPECT_EQ(list->currentId, 102u);
    chart.onProgramMessage(WM_COMMAND, 20604, 0);
    EXPECT_EQ(list->current, 0);
    EXPECT_EQ(list->currentId, 100u);
    // With no list attached, the command is expected to be disabled.
    chart.list = nullptr;
    EXPECT_EQ(State(chart, 20604).enabled, false);
}

} // namespace
} // namespace qv
