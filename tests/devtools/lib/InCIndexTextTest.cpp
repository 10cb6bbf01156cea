// The index listing names each entry, the withdrawn numbers and the category tree.
#include "devtools/lib/InCIndexText.h"

#include "devtools/lib/TempFolder.h"
#include "infocentre/InCIndex.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(InCIndexText, ListsEntriesWithdrawnNumbersAndCategories)
{
    dev::TempFolder folder{"incindex"};
    {
        // The index is written to index.tem and only becomes index.dat at CommitAs. The scope ends
        // the writer before the listing reads the file.
        CInCIndex index = CInCIndex::Create(folder / "index.tem");
        // Only six of the sixteen header bytes are given, and the rest are zero.
        const std::array<uint8_t, 16> header{'Z', 'Q', 'I', 'D', 1, 1};
        ASSERT_TRUE(index.WriteHeader(header));
        InCEntryHead head;
        head.number = 12;
        head.flags = 0xA0;
        index.AppendEntry(head, {"Market review", "Reviews", ""});
        // Setting bit 40 of the table is what puts 40 on the withdrawn line.
        CInCIndex::SetTableBit(index.GetTable(), 40, true);
        ASSERT_TRUE(index.WriteTable());
        ASSERT_TRUE(index.CommitAs(folder / "index.dat"));
    }
    std::string text = dev::DescribeInCIndex(folder / "index.dat");
    // The flags print as four hex digits, 0xA0 as 0x00A0. The time was never set and shows as 0.
    EXPECT_NE(text.find("   12 flags 0x00A0 time 0 category \"Reviews\""), std::string::npos) << text;
    EXPECT_NE(text.find("1 entries"), std::string::npos) << text;
    EXPECT_NE(text.find("withdrawn: 40"), std::string::npos) << text;
    EXPECT_NE(text.find("category \"Reviews\" (1 done)\n     12 Market review (done)"), std::string::npos) << text;
    // A missing file gives a one-line status message, not an empty text.
    EXPECT_EQ(dev::DescribeInCIndex(folder / "none.dat"), "cannot read the index: status 3\n");
}
