// Tests of the legend item records kept in the registry: a choice stored comes back at the next
// start, and a stored value that does not read leaves the built-in items.
#include "chartmodel/LegendItemStore.h"

#include "chartmodel/LegendDesign.h"
#include "platform/Registry.h"
#include "tests/support/PrivateRegistry.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Records count as equal when both words match; nothing else in the record is compared.
bool Same(const LegendItemRecord& a, const LegendItemRecord& b) { return a.word0 == b.word0 && a.word1 == b.word1; }

// Puts the program's records back as they were when the test began.
struct KeptProgramItems {
    // Copies the program-wide records at construction, and the destructor writes them back, so
    // whatever a test stores in them does not reach later tests.
    LegendItemRecord historic = ProgramLegendItems(false);
    LegendItemRecord intraday = ProgramLegendItems(true);
    ~KeptProgramItems()
    {
        ProgramLegendItems(false) = historic;
        ProgramLegendItems(true) = intraday;
    }
};

} // namespace

TEST(LegendItemStore, ChosenItemsComeBackAfterTheRecordsAreReadAgain)
{
    test::PrivateRegistry registry;
    // Declared after the registry, so it is destroyed first and restores the records while the
    // private registry still exists.
    KeptProgramItems kept;
    const LegendItemRecord historic{legenddesign::kValuesDefaultHistoric, legenddesign::kItemsDefault};
    const LegendItemRecord intraday{legenddesign::kValuesDefaultIntraday, 0x80000001u};
    ProgramLegendItems(false) = historic;
    ProgramLegendItems(true) = intraday;
    SaveLegendItems(false);
    SaveLegendItems(true);
    // Clearing the records means the checks below pass only if LoadLegendItems reads both saved
    // values back.
    ProgramLegendItems(false) = {};
    ProgramLegendItems(true) = {};
    // One call loads both the historic and the intraday record.
    LoadLegendItems();
    EXPECT_TRUE(Same(ProgramLegendItems(false), historic));
    EXPECT_TRUE(Same(ProgramLegendItems(true), intraday));
    // Field by field, little-endian.
    EXPECT_EQ(Registry::Instance().getBinary("Settings", "LegendItemsRT"),
              (std::vector<uint8_t>{0x25, 0x00, 0x15, 0x00, 0x01, 0x00, 0x00, 0x80}));
}

TEST(LegendItemStore, AStoredValueThatDoesNotReadLeavesTheBuiltInItems)
{
    // The saved value above is eight bytes, so "short" has seven and "long" nine; the last two
    // cases are eight bytes long with a single byte changed.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"short", {0x3D, 0x00, 0x37, 0x00, 0x59, 0xF0, 0xC3}},
        {"long", {0x3D, 0x00, 0x37, 0x00, 0x59, 0xF0, 0xC3, 0x03, 0x00}},
        {"a latest value bit no dialog sets", {0x3D, 0x10, 0x37, 0x00, 0x59, 0xF0, 0xC3, 0x03}},
        {"a cursor value bit no dialog sets", {0x3D, 0x00, 0x37, 0x80, 0x59, 0xF0, 0xC3, 0x03}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Created inside the loop so each case starts from its own registry and its own copy of
        // the records.
        test::PrivateRegistry registry;
        KeptProgramItems kept;
        ASSERT_TRUE(Registry::Instance().setBinary("Settings", "LegendItems", c.bytes));
        ASSERT_TRUE(Registry::Instance().setBinary("Settings", "LegendItemsRT", c.bytes));
        // The records are cleared first, so the checks require LoadLegendItems to write the
        // built-in items in place of an unreadable value.
        ProgramLegendItems(false) = {};
        ProgramLegendItems(true) = {};
        LoadLegendItems();
        EXPECT_TRUE(Same(ProgramLegendItems(false), BuiltInLegendItems(false)));
        EXPECT_TRUE(Same(ProgramLegendItems(true), BuiltInLegendItems(true)));
    }
}
