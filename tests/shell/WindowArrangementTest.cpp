// Tests of the window arrangement on fixed area rectangles.
#include "shell/WindowArrangement.h"
#include "views/ViewKinds.h"

#include <gtest/gtest.h>
#include <vector>

namespace qv {

// Found by the test framework's printer through the rectangle's namespace.
static std::ostream& operator<<(std::ostream& os, const ScreenRect& r)
{
    return os << '{' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << '}';
}

namespace {

// Every test that does not give its own area arranges windows within this 800x600 area.
const ScreenRect kArea{0, 0, 800, 600};

// chain.size() is read before the push, so each window's last field is its position 0, 1, 2 and so
// on.
WindowChain Chain(std::vector<ScreenRect> rects, int32_t kind = kViewList)
{
    WindowChain chain;
    for (const ScreenRect& r : rects)
        chain.push_back({r, kind, false, chain.size()});
    return chain;
}

std::vector<ScreenRect> Rects(const WindowChain& chain)
{
    std::vector<ScreenRect> v;
    for (const ArrangedWindow& w : chain)
        v.push_back(w.rect);
    return v;
}

bool Overlap(const ScreenRect& a, const ScreenRect& b)
{
    // The comparisons are strict, so windows that only share an edge do not overlap.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void ExpectNoOverlapInside(const WindowChain& chain, const ScreenRect& area)
{
    // Each window must lie inside the area, and no pair may overlap.
    for (size_t i = 0; i < chain.size(); ++i) {
        const ScreenRect& r = chain[i].rect;
        EXPECT_TRUE(r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom);
        for (size_t j = i + 1; j < chain.size(); ++j)
            EXPECT_FALSE(Overlap(r, chain[j].rect)) << i << " and " << j;
    }
}

TEST(WindowArrangement, TilesInRowsAndColumns)
{
    WindowChain one = Chain({{10, 10, 50, 50}});
    TileWindowsInRows(one, kArea);
    // A lone window fills the area except for the last two pixels on the right.
    EXPECT_EQ(Rects(one), (std::vector<ScreenRect>{{0, 0, 798, 600}}));

    // Five windows: three rows of 1, 2 and 2 as the count per row grows.
    WindowChain five = Chain(std::vector<ScreenRect>(5, ScreenRect{0, 0, 100, 100}));
    TileWindowsInRows(five, kArea);
    // Five windows in 600 pixels give 200-pixel rows of one, two and two. The last row ends at 598
    // and the right edges at 798.
    EXPECT_EQ(Rects(five), (std::vector<ScreenRect>{{0, 0, 798, 200},
                                                     {0, 200, 400, 400},
                                                     {400, 200, 798, 400},
                                                     {0, 400, 400, 598},
                                                     {400, 400, 798, 598}}));
    TileWindowsInColumns(five, kArea);
    // In columns, 798/3 gives 266 per column, holding one, two and two windows.
    EXPECT_EQ(Rects(five), (std::vector<ScreenRect>{{0, 0, 266, 598},
                                                     {266, 0, 532, 300},
                                                     {266, 300, 532, 598},
                                                     {532, 0, 798, 300},
                                                     {532, 300, 798, 598}}));
}

TEST(WindowArrangement, SnapsEdgesWithinElevenPixels)
{
    const struct {
        int32_t offset;
        int32_t snappedTop;
    } cases[] = {{11, 100}, {-11, 100}, {12, 112}, {0, 100}};
    // A top edge 11 pixels above or below another window's top snaps to it, while at 12 pixels it
    // stays where it was.
    for (const auto& c : cases) {
        WindowChain chain = Chain({{0, 100, 200, 300}, {400, 100 + c.offset, 600, 500}});
        SnapWindowEdges(chain);
        EXPECT_EQ(chain[1].rect.top, c.snappedTop) << c.offset;
        EXPECT_EQ(chain[0].rect, (ScreenRect{0, 100, 200, 300})) << "the first window never moves";
    }
}

TEST(WindowArrangement, NewWindowFromAChartGoesBelowItElseTakesItsLowerHalf)
{
    WindowChain chain = Chain({{0, 0, 800, 300}}, kViewDailyChart);
    // The third argument is the source index, here 0. A chart's free space below, 300 to 600,
    // becomes the new window.
    std::optional<ScreenRect> below = FindNewWindowRect(chain, kArea, 0, true, true);
    ASSERT_TRUE(below);
    EXPECT_EQ(*below, (ScreenRect{0, 300, 800, 600}));
    EXPECT_EQ(chain[0].rect, (ScreenRect{0, 0, 800, 300}));

    chain = Chain({{0, 0, 800, 600}}, kViewDailyChart);
    // A full-height chart gives up its lower half and is shrunk to 0-300.
    std::optional<ScreenRect> half = FindNewWindowRect(chain, kArea, 0, true, true);
    ASSERT_TRUE(half);
    EXPECT_EQ(*half, (ScreenRect{0, 300, 800, 600}));
    EXPECT_EQ(chain[0].rect, (ScreenRect{0, 0, 800, 300}));

    // Other kinds go to the right, or take the right half.
    chain = Chain({{0, 0, 400, 600}});
    EXPECT_EQ(FindNewWindowRect(chain, kArea, 0, true, true), (ScreenRect{400, 0, 800, 600}));
    chain = Chain({{0, 0, 800, 600}});
    EXPECT_EQ(FindNewWindowRect(chain, kArea, 0, true, true), (ScreenRect{400, 0, 800, 600}));
    EXPECT_EQ(chain[0].rect, (ScreenRect{0, 0, 400, 600}));

    // Near the source without splitting, or with a half under 60 pixels: the default placement.
    chain = Chain({{0, 0, 800, 600}});
    // Without permission to split (the fifth argument), a full source leaves the default
    // placement.
    EXPECT_FALSE(FindNewWindowRect(chain, kArea, 0, true, false));
    // Halving the 100-pixel source would leave 50, which is under 60, so the default is used and
    // the source is untouched.
    chain = Chain({{0, 0, 100, 600}, {100, 0, 800, 600}});
    EXPECT_FALSE(FindNewWindowRect(chain, kArea, 0, true, true));
    EXPECT_EQ(chain[0].rect, (ScreenRect{0, 0, 100, 600}));
}

// A new chart is never put where it is too low to be read (80 pixels below an intraday chart), and a
// place too small never makes another window move or shrink: only a source with no free place beyond
// it gives up half of itself.
TEST(WindowArrangement, ANewChartTakesAPlaceTallEnoughElseTheDefaultAndMovesNoOtherWindow)
{
    struct Placing {
        const char* name;
        std::vector<ScreenRect> windows; // the first is the source when nearSource
        int32_t sourceKind;
        bool nearSource;
        int32_t kind;
        std::optional<ScreenRect> place;     // nothing: the default place
        std::vector<ScreenRect> windowsAfter; // empty: as before
    };
    // Below a source ending at 520 only 80 pixels are free: a daily chart refuses them, but a list
    // takes them. Only the "lower half" case changes any window.
    const Placing cases[] = {
        {"free place below tall enough", {{0, 0, 800, 300}}, kViewIntradayChart, true, kViewDailyChart,
         ScreenRect{0, 300, 800, 600}, {}},
        {"free place below too low", {{0, 0, 800, 520}}, kViewIntradayChart, true, kViewDailyChart, std::nullopt, {}},
        {"free place below too low, two windows", {{0, 300, 800, 520}, {0, 0, 800, 300}}, kViewIntradayChart, true,
         kViewIntradayChart, std::nullopt, {}},
        {"the same place takes a list", {{0, 0, 800, 520}}, kViewIntradayChart, true, kViewList,
         ScreenRect{0, 520, 800, 600}, {}},
        {"no free place: the source's lower half", {{0, 0, 800, 600}}, kViewIntradayChart, true, kViewDailyChart,
         ScreenRect{0, 300, 800, 600}, {{0, 0, 800, 300}}},
        {"no free place, a half too low", {{0, 300, 800, 560}, {0, 0, 800, 300}, {0, 560, 800, 600}},
         kViewDailyChart, true, kViewDailyChart, std::nullopt, {}},
        {"free space too low", {{0, 0, 800, 520}}, kViewIntradayChart, false, kViewDailyChart, std::nullopt, {}},
        {"free space tall enough", {{0, 0, 800, 300}}, kViewIntradayChart, false, kViewDailyChart,
         ScreenRect{0, 300, 800, 600}, {}},
    };
    for (const Placing& c : cases) {
        SCOPED_TRACE(c.name);
        WindowChain chain = Chain(c.windows, c.sourceKind);
        // Without a source, -1 is passed, and the search looks at free space anywhere.
        EXPECT_EQ(FindNewWindowRect(chain, kArea, c.nearSource ? 0 : -1, c.nearSource, true, c.kind), c.place);
        EXPECT_EQ(Rects(chain), c.windowsAfter.empty() ? c.windows : c.windowsAfter);
    }
}

TEST(WindowArrangement, FreeSpaceTakesTheLargestRectangleAndNeverASliver)
{
    WindowChain none;
    EXPECT_FALSE(FindNewWindowRect(none, kArea, -1, false, false)) << "no windows: default";
    // The free region is the rectangle below the second window, 400 by 400.
    WindowChain chain = Chain({{0, 0, 400, 600}, {400, 0, 800, 200}});
    EXPECT_EQ(FindNewWindowRect(chain, kArea, -1, false, false), (ScreenRect{400, 200, 800, 600}));

    // The strip below is larger than the column on the right, but only 40 pixels high.
    const ScreenRect wide{0, 0, 1000, 600};
    // In 1000x600 the free parts are a 60x560 column (33600) and a 1000x40 strip (40000). The
    // strip is larger but 40 high, so the column wins.
    chain = Chain({{0, 0, 940, 560}});
    EXPECT_EQ(FindNewWindowRect(chain, wide, -1, false, false), (ScreenRect{940, 0, 1000, 560}));
    // At 960 the column is 40 wide and the strip is 40 high, so neither is taken.
    chain = Chain({{0, 0, 960, 560}});
    EXPECT_FALSE(FindNewWindowRect(chain, wide, -1, false, false)) << "only slivers are free";
}

TEST(WindowArrangement, CascadeWrapsToANewColumn)
{
    const ScreenRect area{0, 0, 300, 300};
    // Windows in a 300x300 area are 200x200, stepped by 30. A fifth at 120 would end at 320, past
    // the bottom, so it starts a new column at (40, 0).
    WindowChain chain = Chain(std::vector<ScreenRect>(7, ScreenRect{}));
    CascadeWindows(chain, area);
    const int32_t corners[][2] = {{0, 0}, {30, 30}, {60, 60}, {90, 90}, {40, 0}, {70, 30}, {100, 60}};
    for (size_t i = 0; i < chain.size(); ++i) {
        EXPECT_EQ(chain[i].rect.left, corners[i][0]) << i;
        EXPECT_EQ(chain[i].rect.top, corners[i][1]) << i;
        EXPECT_EQ(chain[i].rect.width(), 200);
        EXPECT_EQ(chain[i].rect.height(), 200);
    }
}

TEST(WindowArrangement, RemovingOverlapsLeavesAWhollyCoveredWindowAlone)
{
    // Window 1 lies wholly inside window 0 and keeps its rect. Window 0 and window 2 are made
    // disjoint.
    WindowChain chain = Chain({{0, 0, 400, 400}, {100, 100, 200, 200}, {300, 300, 600, 500}});
    RemoveWindowOverlaps(chain);
    EXPECT_EQ(chain[1].rect, (ScreenRect{100, 100, 200, 200}));
    EXPECT_FALSE(Overlap(chain[0].rect, chain[1].rect));
    EXPECT_FALSE(Overlap(chain[0].rect, chain[2].rect));
}

TEST(WindowArrangement, GrowingFillsTheAreaWithoutOverlaps)
{
    // No overlaps and a total area equal to the area's own mean the windows cover it exactly.
    WindowChain chain = Chain({{0, 0, 100, 100}, {500, 0, 600, 100}, {200, 300, 300, 400}, {650, 450, 780, 590}});
    ArrangeWindows(kCommandArrangeFill, chain, kArea);
    ExpectNoOverlapInside(chain, kArea);
    int64_t covered = 0;
    for (const ArrangedWindow& w : chain)
        covered += w.rect.area();
    EXPECT_EQ(covered, kArea.area());
}

TEST(WindowArrangement, AFixedHeightTickerKeepsItsHeightAndSortsFirst)
{
    // The ticker, 180 high (500 to 680), keeps that height and is placed at the bottom edge. The
    // arrangement also moves it to the head of the chain.
    WindowChain chain = Chain({{0, 0, 300, 200}, {0, 500, 400, 680}});
    chain[1].kind = kViewTicker;
    chain[1].fixedHeight = true;
    ArrangeWindows(kCommandArrangeFill, chain, kArea);
    ASSERT_EQ(chain[0].kind, kViewTicker);
    EXPECT_EQ(chain[0].rect.height(), 180);
    EXPECT_EQ(chain[0].rect.bottom, 600);
    ExpectNoOverlapInside(chain, kArea);
}

TEST(WindowArrangement, EdgesGrowOnlyIntoFreeSpace)
{
    // The window below two others of different depth stops at the nearer one.
    WindowChain chain = Chain({{0, 0, 400, 100}, {400, 0, 800, 250}, {0, 400, 800, 600}});
    // The free list is a linked list returned by ComputeFreeRects, so it must be released with
    // FreeRectList.
    RectNode* freeList = ComputeFreeRects(chain, kArea);
    ScreenRect r = chain[2].rect;
    // The lower window grows up to 250, the bottom of the deeper window above it, not to 100, and
    // 0 reports success.
    EXPECT_EQ(GrowRectEdge(r, kEdgeUp, &freeList), 0);
    EXPECT_EQ(r, (ScreenRect{0, 250, 800, 600}));
    int32_t before = CountRects(freeList);
    ScreenRect blocked = chain[0].rect;
    // Window 0 already touches window 1 at x 400, so growing right fails with -1. The rect and the
    // free list are both left unchanged.
    EXPECT_EQ(GrowRectEdge(blocked, kEdgeRight, &freeList), -1);
    EXPECT_EQ(blocked, chain[0].rect);
    EXPECT_EQ(CountRects(freeList), before);
    FreeRectList(&freeList);
}

TEST(WindowArrangement, TakeFreeRectByMode)
{
    const struct {
        int32_t mode, x, y;
        int32_t index;
        ScreenRect taken;
    } cases[] = {
        {kFirstRect, 0, 0, 0, {0, 0, 10, 300}},
        {kLargestRect, 0, 0, 1, {0, 0, 100, 100}},
        {kTallestRect, 0, 0, 0, {0, 0, 10, 300}},
        {kWidestRect, 0, 0, 2, {0, 0, 300, 10}},
        {kRectAtPoint, 5, 5, 2, {0, 0, 300, 10}},
        {kRectAtPoint, 500, 500, -1, {}},
    };
    for (const auto& c : cases) {
        RectNode* list = nullptr;
        // AddRect takes left, right, top, bottom and adds at the head, so the last one added, 10
        // wide and 300 tall, is index 0.
        AddRect(&list, 0, 300, 0, 10);
        AddRect(&list, 0, 100, 0, 100);
        AddRect(&list, 0, 10, 0, 300);
        ScreenRect out;
        // The point (5,5) lies in all three rectangles and takes index 2, while (500,500) lies in
        // none and gets -1. A rect that is taken leaves two in the list.
        EXPECT_EQ(TakeFreeRect(&list, &out, c.mode, c.x, c.y), c.index) << c.mode;
        if (c.index >= 0) {
            EXPECT_EQ(out, c.taken) << c.mode;
            EXPECT_EQ(CountRects(list), 2);
        }
        FreeRectList(&list);
    }
}

} // namespace
} // namespace qv
