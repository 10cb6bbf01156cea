// Applying a list design to a list's setting: its style, layout and sort, shared by every list of the
// setting; an unchanged layout keeps its buffer.
#include "lists/ui/ListDialogCommands.h"

#include "core/ColumnDef.h"
#include "core/ConfigState.h"
#include "lists/ListDesign.h"
#include "lists/ListFixture.h"
#include "lists/ListRows.h"
#include "lists/ListSettings.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace qv;
using namespace qv::test;

namespace {

class ListDesignCommand : public ListFixture {
protected:
    void SetUp() override { saved_ = Config(); }
    void TearDown() override
    {
        ShareListChain() = nullptr;
        FreeSettingLayouts();
        Config() = saved_;
    }

    ConfigState saved_;
};

} // namespace

TEST_F(ListDesignCommand, ADesignReplacesStyleLayoutAndSortOfTheSetting)
{
    ShareList* a = NewList(0);
    ShareList* b = NewList(0);
    a->next = b;
    ShareListChain() = a;
    SelectColumnSetting(a, kListKindShares, 2, false, false);
    SelectColumnSetting(b, kListKindShares, 2, false, false);
    const uint8_t* before = a->columnLayout;
    ASSERT_NE(before, nullptr);

    TableDesign design;
    std::memcpy(design.style.data(), SettingStyle(kListKindShares, 2)->data(), design.style.size());
    ApplyDefaultDesign(design.style, true);
    design.layout.assign(before, before + ValidateColumnLayout({before, 4096}));
    design.sort = -2;
    ApplyListDesign(a, kListKindShares, design);
    // The same layout: only the style and sort change, the buffer stays.
    EXPECT_EQ(a->columnLayout, before);
    EXPECT_EQ(std::memcmp(SettingStyle(kListKindShares, 2)->data(), design.style.data(), 200), 0);
    EXPECT_EQ(GetSettingSort(kListKindShares, 2), -2);
    EXPECT_EQ(a->sortColumn, 1);
    EXPECT_EQ(a->sortDirection, -1);

    design.layout.pop_back();
    AppendColumnDef(design.layout, ColumnOf(kColumnField, 17));
    design.layout.push_back(0);
    ApplyListDesign(a, kListKindShares, design);
    ASSERT_NE(a->columnLayout, before);
    EXPECT_EQ(b->columnLayout, a->columnLayout);
    EXPECT_EQ(std::vector<uint8_t>(a->columnLayout, a->columnLayout + design.layout.size()), design.layout);
}

// After a design is applied (Preview or OK) the current share stays current and in view: where the
// sort did not move it the list keeps its place; where it did, the next paint brings it into view.
TEST_F(ListDesignCommand, TheCurrentShareStaysCurrentAndInView)
{
    std::vector<FixtureShare> shares = {
        {0x4001, "A", {11}}, {0x4002, "B", {11}}, {0x4003, "C", {11}}, {0x4004, "D", {11}}};
    shares[0].start = 500;
    shares[2].start = 2000;
    shares[3].start = 1500;
    LoadShares(shares);
    ShareList* list = NewList(0, 8);
    ShareListChain() = list;
    SelectColumnSetting(list, kListKindShares, 2, false, false);
    ASSERT_TRUE(RefreshListRows(list, true, false));
    TableDesign design;
    std::memcpy(design.style.data(), SettingStyle(kListKindShares, 2)->data(), design.style.size());
    AppendColumnDef(design.layout, ColumnOf(kColumnField, 15));
    AppendColumnDef(design.layout, ColumnOf(kColumnField, 17));
    design.layout.push_back(0);
    design.sort = 2; // by price
    ApplyListDesign(list, kListKindShares, design);
    const std::vector<std::string> byPrice = RowNames(list);
    ASSERT_GE(byPrice.size(), 4u);
    ASSERT_TRUE((byPrice.front() == "A" && byPrice.back() == "C") || (byPrice.front() == "C" && byPrice.back() == "A"));

    const int32_t last = int32_t(byPrice.size()) - 1;
    const uint16_t lastId = EntryRecordId(list->entries[last]);
    list->current = last;
    list->firstVisible = 2;
    list->pendingScroll = 0;
    ApplyListDesign(list, kListKindShares, design);
    EXPECT_EQ(list->current, last) << "the same order: the same row";
    EXPECT_EQ(list->firstVisible, 2) << "and the same place";

    design.sort = -2; // the other way: the last share moves to the top
    ApplyListDesign(list, kListKindShares, design);
    ASSERT_EQ(RowNames(list).front(), byPrice.back());
    EXPECT_EQ(list->current, 0);
    EXPECT_EQ(EntryRecordId(list->entries[list->current]), lastId) << "the share stays current";
    EXPECT_EQ(list->pendingScroll, 1) << "and is scrolled into view at the next paint";
}
