// The hooks the program installs between its layers, as the running program has them.
#include "core/Portfolio.h"
#include "core/StoreKeeper.h"
#include "devtools/lib/NewsUpdateWriter.h"
#include "news/NewsDatabase.h"
#include "platform/FileOps.h"
#include "realtime/RTMarketTable.h"
#include "shell/PortfolioAdd.h"
#include "tests/news/NewsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qv {
namespace {

TEST(LayerHooks, AChangedPortfolioLeavesTheMarketTableSoItsPaneCountsItsSharesAgain)
{
    // The program's single table gets two entries under the same key 0x4F01 that differ only by
    // portfolio, so the listener's effect on one can be told apart from the other.
    CRTMarketTable& table = TheRTMarketTable();
    MarketSource changed, other;
    changed.isPortfolio = other.isPortfolio = true;
    changed.portfolio = 0x7A1;
    other.portfolio = 0x7A2;
    table.AddEntry(0x4F01, changed);
    table.AddEntry(0x4F01, other);

    Portfolio portfolio;
    portfolio.number = 0x7A1;
    ASSERT_TRUE(PortfolioChangeListener());
    // The test calls the installed listener as the program would after changing portfolio 0x7A1;
    // only that portfolio's entry may leave the table.
    PortfolioChangeListener()(&portfolio);

    EXPECT_FALSE(table.FindEntry(0x4F01, changed.SubKey()));
    EXPECT_TRUE(table.FindEntry(0x4F01, other.SubKey())) << "another portfolio's entry stays";
    // A null portfolio stands for a change of every portfolio; it names none, so no entry is
    // removed.
    PortfolioChangeListener()(nullptr);
    EXPECT_TRUE(table.FindEntry(0x4F01, other.SubKey())) << "a change of every portfolio names none";
    // Removes the remaining entry so the shared table is left as it was found.
    table.DeleteEntry(0x4F01, other.SubKey());
}

using LayerHooksNews = test::NewsFolderTest;

// A story's mark (read, kept, to delete) is in News.dat when its command ends: the keeper holds the
// catalogue whole, not its header alone, and the exit then writes nothing new.
TEST_F(LayerHooksNews, AStoryMarkIsWrittenByTheKeeper)
{
    dev::NewsUpdateInput input;
    const PackedDate day = PackDate(6, 1, 2025);
    input.stories.push_back({day, 100, "GBRFINERN01234 Acme profits rise\nThe board said so."});
    ASSERT_TRUE(WriteFileBytes(NewsDatabase::DataFolder() / dev::NewsUpdateFileName(day), dev::WriteNewsUpdate(input)));
    ASSERT_EQ(ApplyNewsUpdateFiles().merged, 1);
    NewsDatabase& news = TheNewsDatabase();
    StoreKeeper& keeper = TheStoreKeeper();
    keeper.start();
    // Each state differs from the one before it. A state equal to the story's current state is
    // skipped, since setting it changes nothing and leaves nothing ahead of the disk.
    for (uint8_t state : {uint8_t(2), uint8_t(3), uint8_t(1), uint8_t(0)}) {
        if (news.catalogue().stories[0].state == state)
            continue;
        news.setStoryState(0, state);
        // News.dat must be listed as ahead of the disk before KeepChangedStores, or the mark would
        // be written only at the exit.
        const std::vector<std::string> ahead = keeper.aheadOfDisk();
        EXPECT_NE(std::find(ahead.begin(), ahead.end(), "News.dat"), ahead.end()) << "state " << int(state);
        KeepChangedStores();
        NewsDatabase reread;
        reread.load();
        ASSERT_EQ(reread.catalogue().stories.size(), 1u);
        EXPECT_EQ(reread.catalogue().stories[0].state, state);
        // The exit image kept under "data\\News.dat" must equal the bytes now on disk, so the exit
        // has nothing new to write.
        const std::map<std::string, std::vector<uint8_t>> kept = keeper.keptExitFiles();
        EXPECT_EQ(kept.at("data\\News.dat"), ReadFileBytes(NewsDatabase::DataFolder() / "News.dat", UINT64_MAX));
    }
    keeper.stop();
}

} // namespace
} // namespace qv
