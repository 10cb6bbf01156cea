// The status texts of the active mouse mode, and where the cross hairs go.
#include "chartmodel/CrossHairs.h"
#include "chartmodel/GraphModel.h"
#include "chartmodel/ModeReadout.h"
#include "chartmodel/PaneLayout.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// Mode fills every text the readout could draw on, so each expected string below shows which field
// a mode and stage pick up. Time bands are on because an input without them gives no texts, as the
// third test shows.
ModeReadoutInput Mode(uint32_t mode, uint32_t stage)
{
    ModeReadoutInput in;
    in.mode.active = 1;
    in.mode.mode = mode;
    in.mode.stage = stage;
    in.timeBands = true;
    in.rangeText = "From 2/1/06  To 9/1/06";
    in.paneSeriesName = "Volume";
    in.handlePosition = "12/3/06, 104.50";
    in.objectDescription = "Trend line";
    in.anchorDate = "Mon 2/1/06";
    in.anchorValue = 12.5;
    return in;
}

TEST(ModeReadout, EachModeAndStageHasItsTexts)
{
    // The handle column goes into handleState. Mode 10 gives "Line selected" at stage 3 with
    // handle 9, and the handle position at stage 4 with handle 2. Mode 12 at stage 2 prints
    // anchorValue 12.5 with two decimals as "Anchor value 12.50".
    const struct {
        uint32_t mode, stage, handle;
        const char* first;
        const char* second;
    } cases[] = {
        {5, 4, 0, "From 2/1/06  To 9/1/06", ""},
        {6, 1, 0, "Left click to resize graph", "Volume"},
        {6, 3, 0, "Resizing graph", "Volume"},
        {3, 1, 0, "Left click to select", "previous security from..."},
        {4, 1, 0, "Left click to select", "next security from..."},
        {10, 1, 0, "Drawing line study...", "Left click to start"},
        {11, 2, 0, "Line out of range", "Line Trend line"},
        {10, 3, 9, "Line selected", "Line Trend line"},
        {10, 4, 2, "12/3/06, 104.50", "Line Trend line"},
        {12, 1, 0, "Drawing text...", "Left click to position"},
        {12, 2, 0, "Mon 2/1/06", "Anchor value 12.50"},
    };
    for (const auto& c : cases) {
        ModeReadoutInput in = Mode(c.mode, c.stage);
        in.handleState = c.handle;
        const auto texts = ModeReadoutTexts(in);
        // ASSERT ends the loop at the first case with no texts, so the dereferences below never
        // touch an empty result; the mode and stage streamed after it name the failing case.
        ASSERT_TRUE(texts) << c.mode << "/" << c.stage;
        EXPECT_EQ((*texts)[0], c.first) << c.mode << "/" << c.stage;
        EXPECT_EQ((*texts)[1], c.second) << c.mode << "/" << c.stage;
    }
}

// A chart that reads out a line's rate keeps it in view while the line's own texts take the panes.
TEST(ModeReadout, ALinesRateStandsBesideItsSelectedOrDraggedText)
{
    // Handle 9 pairs with stage 3 (selected) and handle 2 with stage 4 (dragged). In both, the
    // trend text is joined to the first text with three spaces, for example "12:00.00   Trend
    // +5.00/hr", and the second text stays the line's description.
    for (const uint32_t handle : {9u, 2u}) {
        ModeReadoutInput in = Mode(10, handle == 9 ? 3 : 4);
        in.handleState = handle;
        in.handlePosition = "12:00.00";
        in.objectDescription = "Trend line";
        in.trend = "Trend +5.00/hr";
        const auto texts = ModeReadoutTexts(in);
        ASSERT_TRUE(texts);
        EXPECT_EQ((*texts)[0], std::string(handle == 9 ? "Line selected" : "12:00.00") + "   Trend +5.00/hr");
        EXPECT_EQ((*texts)[1], "Line Trend line");
    }
}

TEST(ModeReadout, NoTextsWithoutAModeBandsOrWhileTrainingOrEditingPrices)
{
    EXPECT_FALSE(ModeReadoutTexts(Mode(6, 2)));  // a stage without texts
    EXPECT_FALSE(ModeReadoutTexts(Mode(9, 1)));  // price editing shows its own readouts
    // Each of the four inputs starts from a mode and stage that does give texts in the first test
    // and changes one field, so an empty result can come only from that field.
    ModeReadoutInput idle = Mode(6, 1);
    idle.mode.active = 0;
    ModeReadoutInput noBands = Mode(6, 1);
    noBands.timeBands = false;
    ModeReadoutInput placing = Mode(6, 1);
    placing.placingTrainingMark = true;
    ModeReadoutInput editing = Mode(4, 1);
    editing.priceEdit = true;
    for (const ModeReadoutInput& in : {idle, noBands, placing, editing})
        EXPECT_FALSE(ModeReadoutTexts(in));
}

TEST(CrossHairs, AVerticalLineThroughEveryPaneAndAHorizontalOneInThePaneUnderTheMouse)
{
    // The braces zero every other member, including next, so the pane list ends at the last pane
    // linked.
    auto pane = [](uint32_t id, int32_t left, int32_t top, int32_t right, int32_t bottom) {
        GraphPane p{};
        p.id = id;
        p.visible = 1;
        p.left = left;
        p.top = top;
        p.right = right;
        p.bottom = bottom;
        return p;
    };
    GraphPane caption = pane(kPaneCaption, 10, 0, 590, 18);
    GraphPane price = pane(kPanePrice, 40, 20, 560, 300);
    GraphPane volume = pane(kPaneVolume, 40, 302, 560, 400);
    // The panes are linked caption, price, volume; the caption (top 0 to 18) lies above the plot's
    // top of 20.
    caption.next = &price;
    price.next = &volume;
    // The plot rectangle is left, top, right, bottom and spans the price and volume panes
    // together.
    const int32_t plot[4] = {40, 20, 560, 400};

    // At x 100, y 150 the mouse is in the price pane (20 to 300). The lines come in pane order: a
    // vertical line at x 100 over 20 to 300, the horizontal line at y 150 across 40 to 560, then a
    // vertical line over the volume pane's 302 to 400.
    auto lines = CrossHairLines(&caption, plot, 100, 150, false);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].left, 100);
    EXPECT_EQ(lines[0].top, 20);
    EXPECT_EQ(lines[0].bottom, 300);
    EXPECT_EQ(lines[1].top, 150);
    EXPECT_EQ(lines[1].left, 40);
    EXPECT_EQ(lines[1].right, 560);
    EXPECT_EQ(lines[2].top, 302);
    EXPECT_EQ(lines[2].bottom, 400);

    EXPECT_EQ(CrossHairLines(&caption, plot, 100, 150, true).size(), 2u) << "vertical line only";
    // y 10 falls on the caption, which takes no line, so only the two vertical lines remain.
    EXPECT_EQ(CrossHairLines(&caption, plot, 100, 10, false).size(), 2u) << "no horizontal line over the caption";
    EXPECT_TRUE(CrossHairLines(&caption, plot, 20, 10, false).empty()) << "left of the plot, above the panes";
    EXPECT_EQ(CrossHairLines(&caption, plot, 20, 350, false).size(), 0u) << "the axis labels take none";
}

} // namespace
} // namespace qv
