// The program's toolbar picture strips: each size drawn when first asked for, and drawn again after a
// refresh that found names or colours changed.
#include "shell/ui/ToolbarImages.h"

#include "core/ConfigFamilies.h"
#include "core/ConfigState.h"
#include "core/WindowLayouts.h"
#include "shell/UserToolbars.h"
#include "shell/ToolbarCatalogue.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <numeric>
#include <random>

namespace qv {
namespace {

// The strip's first cell keeps a margin of the background at its top left corner.
QRgb Ground(uint8_t size) { return ProgramToolbarStrip(size).pixel(0, 0) & 0xFFFFFF; }

TEST(ToolbarImages, StripsAreDrawnWhenAskedForOnTheColourOfTheLastRefresh)
{
    const uint32_t saved = ProgramToolbars().background;
    ProgramToolbars().background = 0x0000FF; // red as 0x00BBGGRR
    MarkToolbarImagesStale();
    EXPECT_TRUE(RefreshToolbarImages());
    EXPECT_FALSE(RefreshToolbarImages());
    EXPECT_EQ(Ground(kButtonsLarge), 0xFF0000u);
    const qint64 drawn = ProgramToolbarStrip(kButtonsLarge).cacheKey();
    EXPECT_EQ(ProgramToolbarStrip(kButtonsLarge).cacheKey(), drawn); // not drawn again unasked

    ProgramToolbars().background = 0xFF0000; // blue
    EXPECT_FALSE(RefreshToolbarImages());     // nobody said it changed: the red strip stays
    EXPECT_EQ(Ground(kButtonsLarge), 0xFF0000u);
    MarkToolbarImagesStale();
    EXPECT_TRUE(RefreshToolbarImages());
    // The strip drawn before and those not drawn yet all come on the new colour.
    for (uint8_t size : {kButtonsLarge, kButtonsSmall, kButtonsWide})
        EXPECT_EQ(Ground(size), 0x0000FFu) << int(size);
    for (uint8_t size : {kButtonsLarge, kButtonsSmall, kButtonsWide}) {
        const QRect last = ToolbarImages::Cell(size, kButtonImageCount - 1);
        EXPECT_EQ(ProgramToolbarStrip(size).width(), ToolbarImages::StripWidth(size));
        EXPECT_EQ(ProgramToolbarStrip(size).height(), last.bottom() + 1);
    }

    ProgramToolbars().background = saved;
    MarkToolbarImagesStale();
}

// A picture comes out the same whatever was drawn before it: cells drawn in a shuffled order (each
// with its own painter) give the strip drawn from the first cell to the last.
TEST(ToolbarImages, CellsDrawnInAnyOrderGiveTheSameStrip)
{
    ToolbarSet set;
    set.background = 0x80C0A0;
    std::vector<int> order(kButtonImageCount);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(89));
    for (uint8_t size : {kButtonsLarge, kButtonsSmall, kButtonsWide}) {
        for (bool newMail : {false, true}) {
            ToolbarImages inOrder, shuffled;
            inOrder.Clear(size, set.background);
            shuffled.Clear(size, set.background);
            for (int i = 0; i < kButtonImageCount; ++i)
                inOrder.DrawCell(size, i, set, newMail);
            for (int i : order) {
                shuffled.DrawCell(size, i, set, newMail);
                shuffled.DrawCell(size, i, set, !newMail); // a drawn cell is not drawn again
            }
            EXPECT_EQ(shuffled.Strip(size), inOrder.Strip(size)) << int(size) << newMail;
        }
    }
}

// A wide button's label comes from a name kept elsewhere; whatever command changes that name (a
// rename, a copy, a restore of a table or of every setting, a layout renamed), the strips are drawn
// again at the next refresh, without the command having to say so.
TEST(ToolbarImages, StripsAreDrawnAgainWhenAWideButtonsNameChangedByAnyRoute)
{
    const ConfigState savedConfig = Config();
    const std::string savedLayout = WindowLayouts().layouts[2].name;
    ResetConfigFamily(Config(), ConfigFamily::ListTables);
    const struct {
        const char* route;
        std::function<void()> change;
    } cases[] = {
        {"a table's name", [] { Config().listTables.designs[0].name = "Zed"; }},
        {"a table's name put back as a restore does", [&] { Config() = savedConfig; ResetConfigFamily(Config(), ConfigFamily::ListTables); }},
        {"a layout's name", [] { WindowLayouts().layouts[2].name = "Evening"; }},
    };
    RefreshToolbarImages();
    for (const auto& c : cases) {
        EXPECT_FALSE(RefreshToolbarImages()) << c.route;
        c.change();
        EXPECT_TRUE(RefreshToolbarImages()) << c.route;
    }
    Config() = savedConfig;
    WindowLayouts().layouts[2].name = savedLayout;
    MarkToolbarImagesStale();
}

} // namespace
} // namespace qv
