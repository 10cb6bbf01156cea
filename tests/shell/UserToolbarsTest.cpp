// User toolbars: the catalogue, the set's operations, the defaults by screen class and the layout.
#include "shell/UserToolbars.h"

#include "tests/support/FakeMessageBox.h"

#include <gtest/gtest.h>

#include <set>

namespace qv {
namespace {

// Adds a toolbar through AddToolbar(-1), which names it "Toolbar N" with a kAllViews mask, then
// overwrites its entries, dock, size and mask. The returned reference is to the object the set's
// last pointer holds, so changes through it reach the set.
CUserToolbar& AddWith(ToolbarSet& set, const std::vector<uint16_t>& codes, uint8_t dock, uint8_t size,
                      uint32_t mask = kAllViews, const char* name = nullptr)
{
    set.AddToolbar(-1);
    CUserToolbar& t = *set.toolbars.back();
    // Each code becomes an entry whose other two fields are zero and empty, so tests that need
    // portfolio values must set them afterwards.
    std::vector<ToolbarEntry> entries;
    for (uint16_t c : codes)
        entries.push_back(ToolbarEntry{c, 0, {}});
    t.SetEntries(entries);
    t.dock = dock;
    t.size = size;
    t.viewMask = mask;
    // With no name given, the "Toolbar N" name from AddToolbar stays.
    if (name)
        t.name = name;
    return t;
}

// Per code, the test checks three things: the command the button sends, the command its key runs,
// and whether the designer offers it. Code 0 sends 26910 but its key runs 25053, so the two
// lookups are separate tables, while codes such as 21 use one command for both.
TEST(ToolbarCatalogue, RowsCommandsAndAvailability)
{
    struct Case {
        uint16_t code, command, keyCommand;
        bool available;
    };
    const Case cases[] = {
        {0, 26910, 25053, true},   {2, 26912, 25055, true},   {3, 26914, 25056, true}, {18, 21103, 21103, false},
        {21, 26422, 26422, true},  {29, 26430, 26430, true},  {45, 26928, 26399, true}, {112, 27207, 20618, true},
        {113, 27208, 20619, true}, {175, 26975, 57650, false}, {178, 2727, 2727, false}, {185, 21147, 21147, false},
        {197, 21159, 21159, false}, {204, 27094, 27094, false}, {212, 27117, 27117, false}, {213, 27118, 27118, true},
        {224, 27240, 27240, true}, {227, 27286, 27286, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ButtonCommand(c.code), c.command);
        EXPECT_EQ(ButtonKeyCommand(c.code), c.keyCommand);
        EXPECT_EQ(ButtonAvailable(c.code), c.available);
    }
    // Code 228 and the spacer code are both refused, so codes outside the table are never offered.
    EXPECT_FALSE(ButtonAvailable(228));
    EXPECT_FALSE(ButtonAvailable(kSpacerCode));
    // The count runs over every code below kButtonCodeCount, so making any further code
    // unavailable changes the expected total of 35.
    int unavailable = 0;
    for (uint16_t code = 0; code < kButtonCodeCount; ++code)
        unavailable += !ButtonAvailable(code);
    EXPECT_EQ(unavailable, 1 + 23 + 9 + 1 + 1); // 18, 175-197, 204-212, 214, 223
}

// Every button the designer offers has a name of its own: the trend-line toggle of the Graph tab
// once showed "Command 26540".
TEST(ToolbarCatalogue, EveryAvailableButtonHasAName)
{
    for (uint16_t code = 0; code < kButtonCodeCount; ++code) {
        if (!ButtonAvailable(code))
            continue;
        const std::string label = ButtonLabel(code);
        EXPECT_FALSE(label.empty()) << code;
        // rfind with position 0 can only match at the start, so this fails exactly when the label
        // begins with "Command ".
        EXPECT_NE(label.rfind("Command ", 0), 0u) << code << ": " << label;
    }
    EXPECT_EQ(ButtonLabel(163), "Toggle the trend lines");
}

TEST(ToolbarCatalogue, ImageIndexOverAllCodes)
{
    // Every code with a picture of its own gets its own cell; key-only codes share cells.
    std::set<int> seen;
    for (uint16_t code = 0; code < kButtonCodeCount; ++code) {
        int image = ButtonImageIndex(code);
        ASSERT_GE(image, 0);
        ASSERT_LT(image, kNewMailImage);
        if (!KeyOnlyCode(code)) {
            EXPECT_TRUE(seen.insert(image).second) << "code " << code << " repeats image " << image;
        }
    }
    // The image index is not the code itself: 63 keeps 63, but from 112 on the cells are packed,
    // so 112 takes 64 and 227 takes 172.
    EXPECT_EQ(ButtonImageIndex(63), 63);
    EXPECT_EQ(ButtonImageIndex(112), 64);
    EXPECT_EQ(ButtonImageIndex(122), 73);
    EXPECT_EQ(ButtonImageIndex(135), 82);
    EXPECT_EQ(ButtonImageIndex(200), 145);
    EXPECT_EQ(ButtonImageIndex(227), 172);
    EXPECT_EQ(ButtonImageIndex(kEmailCode), kEmailCode);
    // Only the true flag on kEmailCode reaches kNewMailImage, which lies past every ordinary cell
    // checked above.
    EXPECT_EQ(ButtonImageIndex(kEmailCode, true), kNewMailImage);
}

TEST(ToolbarCatalogue, DesignerTabsAndKeyEditorOrder)
{
    // A set built from the positions has the same 173 members as the vector, so no code appears
    // twice in the designer.
    EXPECT_EQ(DesignerPositions().size(), 173u);
    std::set<uint16_t> positions(DesignerPositions().begin(), DesignerPositions().end());
    EXPECT_EQ(positions.size(), 173u);
    // Tab 0 starts the loop's exclusions: code 18 must sit on tab 0 alone.
    for (int tab = 1; tab < kDesignerTabCount; ++tab)
        EXPECT_FALSE(DesignerTabHolds(tab, 18)) << tab;
    EXPECT_TRUE(DesignerTabHolds(0, 18));
    EXPECT_TRUE(DesignerTabHolds(3, 60));
    EXPECT_TRUE(DesignerTabHolds(2, 25));
    // The key editor order is a permutation of all codes: it has kButtonCodeCount members and
    // every one of them is distinct.
    EXPECT_EQ(KeyEditorOrder().size(), size_t(kButtonCodeCount));
    std::set<uint16_t> keyCodes(KeyEditorOrder().begin(), KeyEditorOrder().end());
    EXPECT_EQ(keyCodes.size(), size_t(kButtonCodeCount));
    // The texts are compared verbatim, so "Shift + F4" with spaces and "Shift+F9" without them are
    // both what the lookup must return.
    EXPECT_EQ(SystemAcceleratorText(52), "F2");
    EXPECT_EQ(SystemAcceleratorText(57), "Shift + F4");
    EXPECT_EQ(SystemAcceleratorText(63), "Shift + Ctrl + F4");
    EXPECT_EQ(SystemAcceleratorText(198), "Ctrl + S");
    EXPECT_EQ(SystemAcceleratorText(8), "None");
    // A command whose menu item (or an item running it, as "All" does) shows a key has that key.
    EXPECT_EQ(SystemAcceleratorText(0), "F5");
    EXPECT_EQ(SystemAcceleratorText(5), "F12");
    EXPECT_EQ(SystemAcceleratorText(6), "Shift+F9");
}

TEST(ToolbarSet, AddDeleteCopyAndEmptyToolbars)
{
    test::FakeMessageBox box;
    ToolbarSet set;
    // AddToolbar returns the new index and makes it current. An argument of 8 sets mask bit 8
    // (0x100), while 0 gives an empty mask rather than bit 0.
    EXPECT_EQ(set.AddToolbar(-1), 0);
    EXPECT_EQ(set.toolbars[0]->name, "Toolbar 1");
    EXPECT_EQ(set.toolbars[0]->viewMask, kAllViews);
    EXPECT_EQ(set.AddToolbar(8), 1);
    EXPECT_EQ(set.toolbars[1]->viewMask, 0x100u);
    EXPECT_EQ(set.AddToolbar(0), 2);
    EXPECT_EQ(set.toolbars[2]->viewMask, 0u);
    EXPECT_EQ(set.current, 2);

    // Deleting index 1 removes "Toolbar 2" and renumbers the later bar's index to 1, but leaves
    // its name "Toolbar 3". The current index then falls back to 0.
    set.current = 1;
    EXPECT_TRUE(set.DeleteCurrentToolbar());
    ASSERT_EQ(set.Count(), 2u);
    EXPECT_EQ(set.toolbars[1]->name, "Toolbar 3");
    EXPECT_EQ(set.toolbars[1]->index, 1u);
    EXPECT_EQ(set.current, 0);
    // Only the bar at index 1 gets an entry, so DeleteEmptyToolbars removes the empty bar at index
    // 0 and leaves one.
    set.toolbars[1]->SetEntries({ToolbarEntry{4, 0, {}}});
    set.DeleteEmptyToolbars();
    ASSERT_EQ(set.Count(), 1u);
    // The last toolbar is never deleted: the call returns false, and the fake box records the one
    // message shown.
    EXPECT_FALSE(set.DeleteCurrentToolbar());
    EXPECT_EQ(box.texts(), std::vector<std::string>{"You can not delete all the toolbars"});

    // The copy carries the portfolio targets along with the toolbars' codes.
    set.portfolioTargets[3] = 7;
    ToolbarSet copy;
    copy.CopyToolbarsFrom(set);
    ASSERT_EQ(copy.Count(), 1u);
    EXPECT_EQ(copy.toolbars[0]->Codes(), std::vector<uint16_t>{4});
    EXPECT_EQ(copy.portfolioTargets[3], 7u);
}

// The expected order is by side (top, bottom, left, right, then floating). Within a side, small
// comes before wide and wide before large.
TEST(ToolbarSet, SortsBySideThenSize)
{
    ToolbarSet set;
    AddWith(set, {4}, kSideFloating, kButtonsLarge, kAllViews, "float");
    AddWith(set, {4}, kSideRight, kButtonsWide, kAllViews, "right wide");
    AddWith(set, {4}, kSideRight, kButtonsSmall, kAllViews, "right small");
    AddWith(set, {4}, kSideTop, kButtonsLarge, kAllViews, "top large");
    AddWith(set, {4}, kSideTop, kButtonsWide, kAllViews, "top wide");
    AddWith(set, {4}, kSideLeft, kButtonsLarge, kAllViews, "left");
    AddWith(set, {4}, kSideBottom, kButtonsSmall, kAllViews, "bottom");
    set.SortToolbars();
    std::vector<std::string> names;
    for (auto& t : set.toolbars)
        names.push_back(t->name);
    EXPECT_EQ(names, (std::vector<std::string>{"top wide", "top large", "bottom", "left", "right small",
                                               "right wide", "float"}));
    // Sorting rewrites each bar's index to its new position.
    EXPECT_EQ(set.toolbars[6]->index, 6u);
}

// Codes 18 and 175 are unavailable, so they drop out of the first bar while the spacer stays and
// count follows the new length. The exemption for "PrevMainBar" needs the name and a zero mask
// together: the third bar has mask 1, so it loses 18.
TEST(ToolbarSet, DropsUnavailableButtonsButKeepsTheHiddenPreviousMainBar)
{
    ToolbarSet set;
    AddWith(set, {0, 18, kSpacerCode, 175, 4}, kSideTop, kButtonsLarge);
    AddWith(set, {0, 18, 4}, kSideTop, kButtonsLarge, 0, "PrevMainBar");
    AddWith(set, {0, 18, 4}, kSideTop, kButtonsLarge, 1, "PrevMainBar");
    set.DropUnavailableButtons();
    EXPECT_EQ(set.toolbars[0]->Codes(), (std::vector<uint16_t>{0, kSpacerCode, 4}));
    EXPECT_EQ(set.toolbars[0]->count, 3u);
    EXPECT_EQ(set.toolbars[1]->Codes(), (std::vector<uint16_t>{0, 18, 4}));
    EXPECT_EQ(set.toolbars[2]->Codes(), (std::vector<uint16_t>{0, 4}));
}

TEST(ToolbarSet, DefaultsFollowTheScreenClass)
{
    struct Case {
        int width, height;
        size_t toolbars;
        uint8_t mainSize;
        size_t mainButtons;
    };
    // 640x480 gives three bars with small buttons and 10 on the main bar. Each larger class gives
    // four bars with large buttons and 5 more main buttons: 15, 20 and 25.
    const Case cases[] = {{640, 480, 3, kButtonsSmall, 10}, {800, 600, 4, kButtonsLarge, 15},
                          {1024, 768, 4, kButtonsLarge, 20}, {1600, 1200, 4, kButtonsLarge, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        ToolbarSet set;
        set.screen = {c.width, c.height};
        set.SetDefaultToolbars(-1);
        ASSERT_EQ(set.Count(), c.toolbars);
        EXPECT_EQ(set.toolbars[0]->name, "Main bar");
        EXPECT_EQ(set.toolbars[0]->size, c.mainSize);
        EXPECT_EQ(set.toolbars[0]->Codes().size(), c.mainButtons);
        EXPECT_EQ(set.toolbars[1]->name, "Graph bar");
        EXPECT_EQ(set.toolbars[1]->viewMask, 1u);
        EXPECT_EQ(set.toolbars[2]->dock, kSideBottom);
        for (auto& t : set.toolbars)
            for (uint16_t code : t->Codes()) {
                EXPECT_TRUE(code == kSpacerCode || ButtonAvailable(code)) << code;
                // Every default bar holds at most 35 codes, and only available codes or spacers.
                EXPECT_LE(t->Codes().size(), 35u);
            }
        // The settings bar's portfolio buttons name the built-in lists.
        EXPECT_EQ(set.portfolioTargets[0], 0xFF02u);
    }
    ToolbarSet set;
    set.screen = {800, 600};
    set.SetDefaultToolbars(-1);
    // At 800x600 the main bar is exactly these 15 codes in this order.
    EXPECT_EQ(set.toolbars[0]->Codes(), (std::vector<uint16_t>{0, 1, 3, 12, 4, 5, 9, 6, 7, 10, 31, 36, 35, 32, 11}));
    // Entry 6 of the third bar carries 0xFF02, the same value as portfolioTargets[0].
    EXPECT_EQ(set.toolbars[2]->entries[6].portfolio, 0xFF02);
    // The alternative set lowers the class by one and trades the main bars.
    set.alternative = true;
    set.current = 0;
    // With a non-negative argument, only the current bar is rebuilt: here bar 0 gets the six codes
    // of the lowered class.
    set.SetDefaultToolbars(0);
    EXPECT_EQ(set.toolbars[0]->Codes(), (std::vector<uint16_t>{0, 12, 4, 9, 16, 11}));
    set.alternative = false;
    set.current = 3;
    // With current set to 3, the fourth bar becomes the time scale bar, and the count stays at 4.
    set.SetDefaultToolbars(4);
    EXPECT_EQ(set.toolbars[3]->name, "Time scale bar");
    EXPECT_EQ(set.toolbars[3]->Codes().front(), 143);
    EXPECT_EQ(set.Count(), 4u);
}

TEST(ToolbarSet, OldFileDefaultsKeepTheReadButtons)
{
    ToolbarSet set;
    set.oldSmallButtons = 1;
    AddWith(set, {4, 5, 6}, kSideLeft, kButtonsWide, 3, "old");
    // With -2 and an existing bar, the defaults keep that bar's codes as "My Toolbar". Its dock,
    // size and mask are reset: top, small (oldSmallButtons is set) and all views. The other
    // default bars follow it, so there are four.
    set.SetDefaultToolbars(-2);
    ASSERT_EQ(set.Count(), 4u);
    EXPECT_EQ(set.toolbars[0]->name, "My Toolbar");
    EXPECT_EQ(set.toolbars[0]->Codes(), (std::vector<uint16_t>{4, 5, 6}));
    EXPECT_EQ(set.toolbars[0]->dock, kSideTop);
    EXPECT_EQ(set.toolbars[0]->size, kButtonsSmall);
    EXPECT_EQ(set.toolbars[0]->viewMask, kAllViews);
    EXPECT_EQ(set.toolbars[3]->name, "News bar");
}

TEST(ToolbarSet, SwapMainBar)
{
    ToolbarSet set;
    AddWith(set, {4, 5}, kSideTop, kButtonsLarge, kAllViews, "Main bar");
    // Swapping inserts a hidden "PrevMainBar" with mask 0 before the user's "Main bar", which
    // stays shown on all views.
    set.SwapMainBar();
    ASSERT_EQ(set.Count(), 2u);
    EXPECT_EQ(set.toolbars[0]->name, "PrevMainBar");
    EXPECT_EQ(set.toolbars[0]->viewMask, 0u);
    EXPECT_EQ(set.toolbars[1]->name, "Main bar");
    EXPECT_EQ(set.toolbars[1]->viewMask, kAllViews);
    // Swapping again brings the user's bar back.
    set.SwapMainBar();
    EXPECT_EQ(set.toolbars[0]->name, "Main bar");
    EXPECT_EQ(set.toolbars[0]->Codes(), (std::vector<uint16_t>{4, 5}));
    EXPECT_EQ(set.toolbars[1]->name, "PrevMainBar");
    // A set with no bar named "Main bar" is left as it was.
    ToolbarSet none;
    AddWith(none, {4}, kSideTop, kButtonsLarge);
    none.SwapMainBar();
    EXPECT_EQ(none.Count(), 1u);
}

TEST(ToolbarSet, PortfolioButtonsFollowTheTargets)
{
    ToolbarSet set;
    // Code 21 takes portfolioTargets[0] and code 23 takes portfolioTargets[2], while code 4 has no
    // portfolio and stays 0.
    AddWith(set, {21, 4, 23}, kSideTop, kButtonsLarge);
    set.portfolioTargets[0] = 5;
    set.portfolioTargets[2] = 9;
    set.UpdatePortfolioButtons();
    EXPECT_EQ(set.toolbars[0]->entries[0].portfolio, 5);
    EXPECT_EQ(set.toolbars[0]->entries[1].portfolio, 0);
    EXPECT_EQ(set.toolbars[0]->entries[2].portfolio, 9);
    // Every entry holding target 9 is rewritten to 2.
    set.ReplacePortfolioTarget(9, 2);
    EXPECT_EQ(set.toolbars[0]->entries[2].portfolio, 2);
}

TEST(ToolbarLayout, BarGeometry)
{
    BarGeometry large{ButtonPixelSize(kButtonsLarge), true, false};
    std::vector<uint16_t> codes{0, kSpacerCode, 1, 2};
    // A large button is 52 wide and a spacer 14, with a 7-pixel margin at each end:
    // 7+52+14+52+52+7 = 184. The height is 43 plus 12.
    EXPECT_EQ(CalcFixedLayout(large, codes).w, 7 + 52 + 14 + 52 + 52 + 7);
    EXPECT_EQ(CalcFixedLayout(large, codes).h, 43 + 12);
    // -1 means that all entries fit.
    EXPECT_EQ(FitCount(large, codes, 1000), -1);
    // A width of 132 (7+52+14+52+7) fits three entries: a button, the spacer and a button. A width
    // of 10 fits none.
    EXPECT_EQ(FitCount(large, codes, 7 + 52 + 14 + 52 + 7), 3);
    EXPECT_EQ(FitCount(large, codes, 10), 0);
    BarGeometry vertical{ButtonPixelSize(kButtonsSmall), false, false};
    // The vertical small bar with one button and a spacer is 7+27+10+7 = 51 wide.
    EXPECT_EQ(CalcFixedLayout(vertical, {0, kSpacerCode}).w, 7 + 27 + 10 + 7);
    // A width of 118 holds two large buttons per row, so five buttons wrap into three rows, and
    // 3*55 = 165 high.
    ButtonPixels wrapped = CalcDynamicLayout(large, {0, 1, 2, 3, 4}, 7 + 52 * 2 + 7);
    EXPECT_EQ(wrapped.w, 7 + 104 + 7);
    EXPECT_EQ(wrapped.h, 3 * 55);
}

TEST(ToolbarLayout, ASideNeedingTwoRows)
{
    ToolbarSet set;
    std::vector<uint16_t> many;
    for (uint16_t c = 0; c < 16; ++c)
        many.push_back(c);
    // Twelve large buttons take 7+12*52+7 = 638 pixels, which is at most 640, and a thirteenth
    // would need 690.
    AddWith(set, many, kSideTop, kButtonsLarge, kAllViews, "long");
    AddWith(set, {4, 5, 6}, kSideTop, kButtonsLarge, kAllViews, "short");
    AddWith(set, {37, 41}, kSideLeft, kButtonsSmall, 1, "chart only");
    AddWith(set, {4}, kSideBottom, kButtonsSmall, 0, "hidden");
    auto plan = set.LayoutToolbars(kAllSides, 1, 640, 480);
    ASSERT_TRUE(plan);
    const auto& top = plan->bars[kSideTop];
    // 640 pixels hold 12 large buttons: the long bar goes on in a second bar on the next row, and
    // the short toolbar continues that row.
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].first, 0);
    EXPECT_EQ(top[0].count, 12);
    EXPECT_EQ(top[0].row, 0);
    EXPECT_EQ(top[1].first, 12);
    EXPECT_EQ(top[1].count, 4);
    EXPECT_EQ(top[1].row, 1);
    EXPECT_EQ(top[2].row, 1);
    // The short bar starts one pixel before the end of the split bar's second part, so the two
    // share that pixel.
    EXPECT_EQ(top[2].offset, top[1].length - 1);
    EXPECT_EQ(plan->extent[kSideTop], 2 * 55);
    EXPECT_TRUE(plan->bars[kSideLeft].empty()); // view kind 1 is a list
    // Two bars are hidden for view kind 1: the chart-only bar (mask 1) and the bar with mask 0.
    EXPECT_EQ(plan->hidden.size(), 2u);
    auto chart = set.LayoutToolbars(kAllSides, 0, 640, 480);
    ASSERT_EQ(chart->bars[kSideLeft].size(), 1u);
    // No plan is returned while the set is busy or after ToggleToolbars has turned the bars off.
    set.busy = true;
    EXPECT_FALSE(set.LayoutToolbars(kAllSides, 0, 640, 480));
    set.busy = false;
    set.ToggleToolbars();
    EXPECT_FALSE(set.LayoutToolbars(kAllSides, 0, 640, 480));
}

TEST(ToolbarLayout, NeedLayoutWhenShownBarsDisagree)
{
    ToolbarSet set;
    // A bar shown for kind 0 that is not yet marked barShown needs a layout.
    AddWith(set, {4}, kSideTop, kButtonsLarge, 1);
    EXPECT_TRUE(set.ToolbarsNeedLayout(0));
    set.toolbars[0]->barShown = true;
    EXPECT_FALSE(set.ToolbarsNeedLayout(0));
    // For kind 1 the same shown bar ought to be hidden, so a layout is needed. With alternative
    // set, kind 1 reports no need.
    EXPECT_TRUE(set.ToolbarsNeedLayout(1));
    set.alternative = true;
    EXPECT_FALSE(set.ToolbarsNeedLayout(1));
}

} // namespace
} // namespace qv

#include "shell/ToolbarDesignRules.h"

namespace qv {
namespace {

TEST(ToolbarDesignRules, AvailableListsAndTheCap)
{
    // Tab 3 offers 11 codes, starting with 52, when 53 is already on the bar.
    std::vector<uint16_t> settings = DesignerAvailable(3, {53});
    EXPECT_EQ(settings.size(), 11u);
    EXPECT_EQ(settings.front(), 52);
    // Unavailable codes are never offered; code 18 is on no tab but "All", and even there it is out.
    for (uint16_t code : DesignerAvailable(0, {}))
        EXPECT_TRUE(ButtonAvailable(code)) << code;
    std::vector<uint16_t> others = DesignerAvailable(6, {});
    // Code 185 is unavailable, so tab 6 leaves it out.
    EXPECT_EQ(std::find(others.begin(), others.end(), 185), others.end());
    // "Swing Chart Design" has no menu entry: its button on the Graph tab is the way to it.
    std::vector<uint16_t> graph = DesignerAvailable(5, {});
    EXPECT_NE(std::find(graph.begin(), graph.end(), 224), graph.end());

    // ">>" skips Portfolio 1-9 and Setting 4-12 and stops at 63.
    std::vector<uint16_t> portfolios = DesignerAppendAll(2, {});
    EXPECT_EQ(portfolios, (std::vector<uint16_t>{4, 5, 13, 14, 9, 174, 125, 126, 225, 226}));
    EXPECT_EQ(DesignerAppendAll(3, {}), (std::vector<uint16_t>{52, 53, 54}));
    // Appending everything from tab 0 to a bar holding a spacer gives 63 codes, and appending
    // again to that full list changes nothing.
    std::vector<uint16_t> all = DesignerAppendAll(0, {kSpacerCode});
    EXPECT_EQ(all.size(), 63u);
    EXPECT_EQ(DesignerAppendAll(0, all), all);
    // The cap is 63: at 62 a code can still be added, at 63 none can. With false as the second
    // argument nothing is added, whatever the count.
    EXPECT_TRUE(DesignerCanAdd(62, true));
    EXPECT_FALSE(DesignerCanAdd(63, true));
    EXPECT_FALSE(DesignerCanAdd(10, false));

    EXPECT_EQ(ToolbarPaletteColour(0, 0), 0xFFFFF8u);
    // 0x40404*16 is 0x404040, so the expected colour is 0xBFBFBF.
    EXPECT_EQ(ToolbarPaletteColour(6, 5), 0xFFFFFFu - 0x40404u * 16);
}

} // namespace
} // namespace qv
