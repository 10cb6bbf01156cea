// The cross hairs over the daily chart window: the command's check mark, the inverted lines that
// follow the mouse and go when it leaves, and a render of them.
#include "chartmodel/ui/ViewGraphEODWindow.h"

#include "chartmodel/GraphSettingDefaults.h"
#include "chartmodel/GraphSettingLayout.h"
#include "core/ConfigState.h"
#include "core/PackedPen.h"
#include "devtools/lib/SyntheticDays.h"
#include "resources/MessageIds.h"
#include "support/ui/Render.h"
#include "views/CommandUpdate.h"
#include "views/ViewKinds.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <gtest/gtest.h>

namespace qv {
namespace {

namespace gs = graphsetting;

// Fixture for the daily chart's cross hairs. It saves setting record 0, resets it to defaults with
// price display 4, turns the cross-hair options off with a grey pen and loads 120 synthetic days.
// It then renders a plain image that every pixel count compares against. The destructor puts the
// options and the record back.
class CrossHairsWindow : public ::testing::Test {
protected:
    CrossHairsWindow() : saved_(Config().dailyGraphs.records[0])
    {
        InitGraphSetting(Config().dailyGraphs.records[0], false);
        gs::SetU8(Config().dailyGraphs.records[0], gs::kPriceDisplay, 4);
        ChartOptions().crossHairs = 0;
        ChartOptions().verticalLineOnly = 0;
        ChartOptions().crossHairPen = 0x808080;
        window.eod.SetHistory(days.data(), int32_t(days.size()), 1);
        // Rendered with the cross hairs off, so any pixel that differs later belongs to the cross
        // hairs.
        plain = window.RenderToImage(900, 560);
    }
    ~CrossHairsWindow() override
    {
        ChartOptions().crossHairs = 0;
        ChartOptions().verticalLineOnly = 0;
        ChartOptions().crossHairPen = 0x808080;
        Config().dailyGraphs.records[0] = saved_;
    }
    // Asks the update rule for the cross-hair command and expects it to be handled and enabled. An
    // unset check mark counts as unchecked.
    bool Checked()
    {
        CommandUi ui{26212, false, std::nullopt, std::nullopt};
        EXPECT_TRUE(window.UpdateCommandUi(ui));
        EXPECT_TRUE(ui.enabled);
        return ui.checked.value_or(false);
    }
    // Pixels of the column (or row) that differ from the chart without cross hairs.
    int ChangedInColumn(const QImage& image, int x, int top, int bottom)
    {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            n += image.pixel(x, y) != plain.pixel(x, y);
        return n;
    }
    int ChangedInRow(const QImage& image, int y, int left, int right)
    {
        int n = 0;
        for (int x = left; x <= right; ++x)
            n += image.pixel(x, y) != plain.pixel(x, y);
        return n;
    }

    std::vector<DayRecord> days = dev::MakeSyntheticDays(120);
    CViewGraphEODWnd window{kViewDailyChart};
    QImage plain;

private:
    GraphSetting saved_;
};

TEST_F(CrossHairsWindow, TheLinesFollowTheMouseOverThePanesAndGoWhenItLeaves)
{
    EXPECT_FALSE(Checked());
    // Moving before the command must not show anything.
    window.MoveCrossHairs(300, 200);
    EXPECT_FALSE(window.crossHairsShown()) << "off until the command";
    window.onProgramMessage(WM_COMMAND, 26212, 0);
    EXPECT_TRUE(Checked());

    // The panes as laid out (each paint builds them again at the same places).
    struct Box {
        int left, top, right, bottom;
    };
    // A missing pane gives an all-zero box, which the ASSERT_GT checks below reject.
    auto box = [this](uint32_t id) {
        const GraphPane* pane = window.FindPane(id);
        return pane ? Box{pane->left, pane->top, pane->right, pane->bottom} : Box{};
    };
    const Box priceBox = box(kPanePrice), volumeBox = box(kPaneVolume);
    ASSERT_GT(priceBox.bottom, priceBox.top);
    ASSERT_GT(volumeBox.bottom, volumeBox.top);
    const Box* price = &priceBox;
    const Box* volume = &volumeBox;
    const int x = (price->left + price->right) / 2, y = (price->top + price->bottom) / 2;
    window.MoveCrossHairs(x, y);
    const QImage crossed = window.RenderToImage(900, 560);
    test::SaveRender(crossed, "eod_cross_hairs");
    // A full-height change in both the price and volume columns shows that the vertical line
    // crosses both panes.
    EXPECT_EQ(ChangedInColumn(crossed, x, price->top, price->bottom), price->bottom - price->top + 1);
    EXPECT_EQ(ChangedInColumn(crossed, x, volume->top, volume->bottom), volume->bottom - volume->top + 1);
    EXPECT_EQ(ChangedInRow(crossed, y, price->left, price->right), price->right - price->left + 1);
    // Three pixels to the right of the vertical line, only the horizontal line's pixel should
    // differ.
    EXPECT_EQ(ChangedInColumn(crossed, x + 3, price->top, price->bottom), 1) << "only where the row crosses";
    // Left of the price pane is the axis area; no pixel there may change in any row.
    EXPECT_EQ(ChangedInColumn(crossed, price->left - 3, 0, crossed.height() - 1), 0) << "the axis stays";

    ChartOptions().verticalLineOnly = 1;
    window.MoveCrossHairs(x + 10, y);
    const QImage vertical = window.RenderToImage(900, 560);
    // With vertical-only on, the row from the pane's left edge to x stays as in the plain render.
    EXPECT_EQ(ChangedInRow(vertical, y, price->left, x), 0);
    EXPECT_GT(ChangedInColumn(vertical, x + 10, price->top, price->bottom), 0);

    // A Leave event hides the cross hairs, and the next render matches the plain one exactly.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&window, &leave);
    EXPECT_FALSE(window.crossHairsShown());
    EXPECT_EQ(window.RenderToImage(900, 560), plain);

    // The same command toggles the cross hairs back off.
    window.onProgramMessage(WM_COMMAND, 26212, 0);
    EXPECT_FALSE(Checked());
}

TEST_F(CrossHairsWindow, TheGraphOptionsStyleGivesTheLinesTheirColourWidthAndDashes)
{
    window.onProgramMessage(WM_COMMAND, 26212, 0);
    const GraphPane* pane = window.FindPane(kPanePrice);
    ASSERT_NE(pane, nullptr);
    const int top = pane->top, bottom = pane->bottom;
    const int x = (pane->left + pane->right) / 2, y = (top + bottom) / 2;
    // Moving to y + 1 and then to y makes the last call always a real change of position, whatever
    // the previous call left.
    auto render = [&](uint32_t pen) {
        ChartOptions().crossHairPen = pen;
        window.MoveCrossHairs(x, y + 1);
        window.MoveCrossHairs(x, y);
        return window.RenderToImage(900, 560);
    };
    // Red, three pixels wide: three columns change, each pixel turned by the same colour, which on
    // white shows red.
    const QImage wide = render(0x0000FFu | (2u << 28));
    test::SaveRender(wide, "eod_cross_hairs_styled");
    for (int dx : {-1, 0, 1})
        EXPECT_EQ(ChangedInColumn(wide, x + dx, top, bottom), bottom - top + 1) << dx;
    // At x + 2, outside the vertical line, only the three rows of the three-pixel horizontal line
    // change.
    EXPECT_EQ(ChangedInColumn(wide, x + 2, top, bottom), 3) << "only the three rows of the level line";
    // The XOR of the two pixels must be 0x00FFFF. White 0xFFFFFF XOR 0x00FFFF gives 0xFF0000, the
    // red the comment above names.
    EXPECT_EQ((wide.pixel(x, top + 2) ^ plain.pixel(x, top + 2)) & 0xFFFFFF, 0x00FFFFu);
    // Dashed: the line is broken, still through the whole pane.
    const QImage dashed = render(uint32_t(PenDash) << 24);
    const int changed = ChangedInColumn(dashed, x, top, bottom);
    // Dashes leave gaps, so more than half but fewer than all of the pane's rows change.
    EXPECT_GT(changed, (bottom - top) / 2);
    EXPECT_LT(changed, bottom - top);
    EXPECT_NE(dashed.pixel(x, top), plain.pixel(x, top)) << "a dash starts at the pane's top";
}

} // namespace
} // namespace qv
