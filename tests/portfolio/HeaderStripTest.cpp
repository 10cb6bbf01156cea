// Tests of the header strip's placement rules.
#include "portfolio/HeaderStrip.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Every character is 10 pixels wide; the gap is 8.
int Width(const std::string& text) { return int(text.size()) * 10; }

TEST(HeaderStrip, AnEmptyLabelJoinsItsValueAndItemsPastTheRightEdgeAreLeftOut)
{
    const std::vector<HeaderItem> items = {{"Value", "12.00"}, {"", "+1.00"}, {"Profit", "3"}, {"Charges", "1.00"}};
    auto places = PlaceHeaderItems(items, 8, 1000, Width);
    ASSERT_EQ(places.size(), 4u);
    // "Value" at 8, its value after the label and two gaps, its box one gap either side.
    EXPECT_TRUE(places[0].labelDrawn);
    EXPECT_EQ(places[0].labelX, 8);
    EXPECT_EQ(places[0].valueX, 8 + 50 + 16);
    EXPECT_EQ(places[0].boxLeft, places[0].valueX - 8);
    EXPECT_EQ(places[0].boxRight, places[0].valueX + 50 + 8);
    // The joined value starts three gaps after the value before: boxes one gap apart.
    EXPECT_FALSE(places[1].labelDrawn);
    EXPECT_EQ(places[1].valueX, places[0].valueX + 50 + 3 * 8);
    EXPECT_EQ(places[1].boxLeft - places[0].boxRight, 8);
    EXPECT_EQ(places[2].labelX, places[1].valueX + 50 + 4 * 8);

    // With the right edge just past the second item the rest is not placed.
    places = PlaceHeaderItems(items, 8, places[2].labelX - 1, Width);
    EXPECT_EQ(places.size(), 2u);
    EXPECT_TRUE(PlaceHeaderItems({}, 8, 1000, Width).empty());
}

// On paper the strip wraps instead: no box runs past the edge, a labelled item that would (with the
// values joined to it) starts the next line at the first gap, and a joined value stays on its line.
TEST(HeaderStrip, WrappedItemsEndInsideTheEdgeOnAsManyLinesAsTheyNeed)
{
    const std::vector<HeaderItem> items = {{"", "Abbotsford"}, {"Deals", "12"}, {"Holdings", "345"}, {"Major", "6"},
                                           {"", "+1"}, {"Major holdings", "7890"}};
    struct Case {
        int right;
        int lines;
    };
    for (const Case& c : {Case{2000, 1}, Case{400, 2}, Case{250, 4}}) {
        const auto places = WrapHeaderItems(items, 8, c.right, Width);
        ASSERT_EQ(places.size(), items.size()) << c.right;
        EXPECT_EQ(HeaderLineCount(places), c.lines) << c.right;
        for (size_t i = 0; i < places.size(); ++i) {
            EXPECT_LE(places[i].boxRight, c.right) << c.right << " item " << i;
            const bool startsLine = i == 0 || places[i].line != places[i - 1].line;
            if (startsLine && i > 0)
                EXPECT_EQ(places[i].labelX, 8) << c.right << " item " << i;
        }
        EXPECT_EQ(places[4].line, places[3].line) << "the joined value stays with its item";
    }
    // On one line the wrapped places are the screen's.
    const auto one = WrapHeaderItems(items, 8, 2000, Width);
    const auto screen = PlaceHeaderItems(items, 8, 2000, Width);
    for (size_t i = 0; i < one.size(); ++i)
        EXPECT_EQ(one[i].valueX, screen[i].valueX);
    EXPECT_EQ(HeaderLineCount({}), 1);
}

} // namespace
