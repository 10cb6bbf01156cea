// The news database on disk: update files written by the test writer merged, read back story by
// story with their codes, share ids and titles; damaged updates set aside; catalogues that fail
// falling back to News.old or set aside; a save that fails keeping the old file and memory.
#include "news/NewsDatabase.h"

#include "core/NewsUpdateFiles.h"
#include "devtools/lib/NewsUpdateWriter.h"
#include "devtools/lib/TempFolder.h"
#include "news/NewsTitles.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "tests/news/NewsFixture.h"
#include "tests/support/FakeMessageBox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace qv {
namespace {

namespace fs = std::filesystem;
namespace nh = news_header;

// Fixture for tests that write update files into the data folder, run ApplyNewsUpdateFiles and
// then inspect TheNewsDatabase and the files it left behind. News.dat and News.old sit in the data
// folder, while DNews.dat and TNews.dat sit in NewsFolder.
class NewsDatabaseTest : public test::NewsFolderTest {
protected:
    fs::path data() const { return NewsDatabase::DataFolder(); }
    // Packs each text as one story dated `date`, numbered 100, 101, … in order, so three texts
    // give stories 100, 101 and 102. The bytes are written under the file name the writer derives
    // from the date. Because this helper returns void, a failed ASSERT_TRUE ends only the helper,
    // not the calling test.
    void writeUpdate(PackedDate date, const std::vector<std::string>& texts)
    {
        dev::NewsUpdateInput input;
        for (size_t i = 0; i < texts.size(); ++i)
            input.stories.push_back({date, uint16_t(100 + i), texts[i]});
        std::vector<uint8_t> bytes = dev::WriteNewsUpdate(input);
        ASSERT_TRUE(WriteFileBytes(data() / dev::NewsUpdateFileName(date), bytes));
    }

    // Lives for the whole test; the catalogue-failure test reads from it the message the database
    // showed.
    test::FakeMessageBox messages_;
};

const PackedDate kMon = PackDate(6, 1, 2025);
// The day after kMon, so it becomes the header's latest date once both are merged.
const PackedDate kTue = PackDate(7, 1, 2025);

TEST_F(NewsDatabaseTest, UpdatesMergeIntoStoriesWithCodesSharesAndTitles)
{
    // Each text starts with a run of letter codes and digits before the first space; storyText
    // strips that run from the title.
    writeUpdate(kMon, {"GBRFINERN01234 Acme Holdings profits RISE\nThe board of Acme said so.",
                       "USAxyzOIL00042 Beta drills\nDry well."});
    writeUpdate(kTue, {"GERBNK Zeta Bank merges with ABC\nTalks, said the CEO, went well."});
    // merged counts update files, one per day, so two here; a merged update file is deleted.
    NewsUpdateOutcome outcome = ApplyNewsUpdateFiles();
    EXPECT_EQ(outcome.merged, 2);
    EXPECT_FALSE(fs::exists(data() / dev::NewsUpdateFileName(kMon)));

    NewsDatabase& news = TheNewsDatabase();
    // Stories keep file order: Monday's two first, then Tuesday's, so index 2 is the Zeta story.
    ASSERT_EQ(news.catalogue().stories.size(), 3u);
    const NewsStory& acme = news.catalogue().stories[0];
    EXPECT_EQ(acme.country, 30);  // gbr
    EXPECT_EQ(acme.industry, 91); // fin
    EXPECT_EQ(acme.subject, 130); // ern
    EXPECT_EQ(acme.shareIds[0], 1234u);
    const NewsStory& beta = news.catalogue().stories[1];
    EXPECT_EQ(beta.country, 80) << "a run that is no code leaves the country found before it";
    EXPECT_EQ(beta.industry, 96);
    EXPECT_EQ(beta.shareIds[0], 42u);
    // Title and body come back joined by their newline, without the prefix; kNewsPrefix alone
    // returns just the code run.
    EXPECT_EQ(news.storyText(0, kNewsTitle | kNewsBody), "Acme Holdings profits RISE\nThe board of Acme said so.");
    EXPECT_EQ(news.storyText(2, kNewsPrefix), "GERBNK");
    EXPECT_EQ(news.catalogue().header.u16(nh::kLatestDate), kTue);

    // TNews.dat holds one record per story: its first line after the prefix and its story index.
    std::vector<NewsTitleRecord> titles;
    ASSERT_TRUE(ReadNewsTitles(NewsDatabase::NewsFolder() / "TNews.dat", titles));
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[0].text, "Acme Holdings profits RISE");
    EXPECT_EQ(titles[1].text, "Beta drills");
    EXPECT_EQ(titles[2].story, 2u);

    // A second start loads what was saved and finds nothing to merge.
    news.free();
    // With no update files left, found is 0, yet three stories come back, so they were read from
    // what was saved.
    EXPECT_EQ(ApplyNewsUpdateFiles().found, 0);
    ASSERT_EQ(news.catalogue().stories.size(), 3u);
    EXPECT_EQ(news.storyText(1, kNewsBody), "Dry well.");
}

TEST_F(NewsDatabaseTest, RandomStoriesSurviveTheMergeWordForWord)
{
    // A fixed seed keeps the random texts the same on every run.
    std::mt19937 rng(7);
    // Case variants, digits, a tab and punctuation check that stored text round-trips exactly,
    // whitespace included.
    const char* pool[] = {"Acme", "ACME", "AcMe", "profit", "12345", "plc", "BoE", "rate", "\t", "-", "x"};
    std::vector<std::string> expected;
    for (int day = 0; day < 5; ++day) {
        std::vector<std::string> texts;
        for (int i = 0; i < 1 + int(rng() % 8); ++i) {
            std::string text = "GBR ";
            for (int w = 0; w < 1 + int(rng() % 30); ++w)
                text += std::string(pool[rng() % std::size(pool)]) + (w == 3 ? "\n" : " ");
            texts.push_back(text);
            expected.push_back(text);
        }
        // One update per day, 6 to 10 January, so five files merge.
        writeUpdate(PackDate(6 + day, 1, 2025), texts);
    }
    EXPECT_EQ(ApplyNewsUpdateFiles().merged, 5);
    NewsDatabase& news = TheNewsDatabase();
    // Freeing then loading forces a read back from disk rather than from memory.
    news.free();
    news.load();
    ASSERT_EQ(news.catalogue().stories.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ("GBR " + news.storyText(i, kNewsTitle | kNewsBody), expected[i]) << i;
}

TEST_F(NewsDatabaseTest, TheTitleCacheFollowsAListReadEitherWay)
{
    std::vector<std::string> texts;
    // Titles run "Story 0" to "Story 249".
    for (int i = 0; i < 250; ++i)
        texts.push_back("GBR Story " + std::to_string(i) + "\nBody.");
    writeUpdate(kMon, texts);
    ASSERT_EQ(ApplyNewsUpdateFiles().merged, 1);
    NewsDatabase& news = TheNewsDatabase();
    // With false, cachedTitle only looks in the cache; with true, as the calls below show, a miss
    // fills it.
    auto cached = [&](size_t story) { return news.cachedTitle(story, false) != nullptr; };

    // Oldest first: a miss takes the titles from the story asked on.
    ASSERT_NE(news.cachedTitle(10, true), nullptr);
    EXPECT_EQ(news.cachedTitle(10, false)->text, "Story 10");
    // Asking for story 10 oldest-first caches 100 titles, 10 to 109, so 9 and 110 stay out.
    EXPECT_TRUE(cached(109));
    EXPECT_FALSE(cached(9));
    EXPECT_FALSE(cached(110));

    // Newest first: the top row, then the one below it, takes the titles that end there.
    ASSERT_NE(news.cachedTitle(249, true), nullptr);
    // Newest-first, 249 then 248 leaves the 100 titles ending at 248 (149 to 248) and drops 249.
    ASSERT_NE(news.cachedTitle(248, true), nullptr);
    EXPECT_EQ(news.cachedTitle(248, false)->text, "Story 248");
    EXPECT_TRUE(cached(149));
    EXPECT_FALSE(cached(148));
    EXPECT_FALSE(cached(249));
    // A miss at 148 moves the window to 49 to 148.
    ASSERT_NE(news.cachedTitle(148, true), nullptr);
    EXPECT_TRUE(cached(49));
    // Near the first story the window stops at it.
    ASSERT_NE(news.cachedTitle(48, true), nullptr);
    // Ending at 48, a 100-title window would start at -51, so it is clipped to story 0.
    EXPECT_TRUE(cached(0));
    EXPECT_EQ(news.cachedTitle(0, false)->text, "Story 0");
}

TEST_F(NewsDatabaseTest, DamagedUpdatesAreSetAsideAndTheDatabaseKept)
{
    writeUpdate(kMon, {"GBR One\nBody."});
    ApplyNewsUpdateFiles();
    writeUpdate(kTue, {"GBR Two\nBody."});
    fs::path update = data() / dev::NewsUpdateFileName(kTue);
    std::vector<uint8_t> bytes = *ReadFileBytes(update, UINT64_MAX);
    // Cutting three bytes off Tuesday's update leaves a damaged file.
    bytes.resize(bytes.size() - 3);
    EXPECT_TRUE(WriteFileBytes(update, bytes));
    // A file named like an update whose contents are plain text.
    std::ofstream(data() / "N251399.UPD") << "no date";
    // A header of garbage (its version word too): set aside once, not tried at every start.
    const PackedDate wed = PackDate(8, 1, 2025);
    writeUpdate(wed, {"GBR Three\nBody."});
    const fs::path garbage = data() / dev::NewsUpdateFileName(wed);
    std::vector<uint8_t> head = *ReadFileBytes(garbage, UINT64_MAX);
    // The first 40 bytes overwritten with 0xA5 destroy the header, including its version word.
    std::fill(head.begin(), head.begin() + 40, uint8_t(0xA5));
    EXPECT_TRUE(WriteFileBytes(garbage, head));
    test::FakeMessageBox boxes;
    NewsUpdateOutcome outcome = ApplyNewsUpdateFiles();
    // Tuesday's truncated update, the text file and Wednesday's garbage are all set aside;
    // Monday's was already merged.
    EXPECT_EQ(outcome.setAside, 3);
    EXPECT_TRUE(fs::exists(data() / (dev::NewsUpdateFileName(kTue) + ".bad")));
    // The .bad file keeps the damaged bytes exactly as they were.
    EXPECT_EQ(ReadFileBytes(data() / (dev::NewsUpdateFileName(wed) + ".bad"), UINT64_MAX), head);
    // Three files are set aside but only one box is shown, and it names the file with the garbage
    // header.
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_NE(boxes.texts()[0].find(dev::NewsUpdateFileName(wed) + " (kept unchanged as " +
                                    dev::NewsUpdateFileName(wed) + ".bad)"),
              std::string::npos)
        << boxes.texts()[0];
    EXPECT_EQ(TheNewsDatabase().catalogue().stories.size(), 1u);
    EXPECT_EQ(TheNewsDatabase().storyText(0, kNewsTitle), "One");
    // A second run picks up none of the .bad files and shows no new box.
    EXPECT_EQ(ApplyNewsUpdateFiles().found, 0);
    EXPECT_EQ(boxes.texts().size(), 1u);
}

TEST_F(NewsDatabaseTest, AFailedCatalogueFallsBackToTheOldOneOrIsSetAside)
{
    writeUpdate(kMon, {"GBR One\nBody."});
    ApplyNewsUpdateFiles();
    NewsDatabase& news = TheNewsDatabase();
    // After this save, News.old holds a catalogue that loads, as the fallback below shows.
    ASSERT_EQ(news.save(true), SaveResult::Saved);
    std::vector<uint8_t> good = *ReadFileBytes(data() / "News.dat", UINT64_MAX);
    // Keeping only 76 bytes makes News.dat too short to load.
    EXPECT_TRUE(WriteFileBytes(data() / "News.dat", std::vector<uint8_t>(good.begin(), good.begin() + 76)));
    news.load();
    EXPECT_EQ(news.catalogue().stories.size(), 1u) << "News.old stands in";
    EXPECT_EQ(news.storyText(0, kNewsTitle), "One");

    // News.old is cut to 100 bytes as well, so both catalogues fail.
    EXPECT_TRUE(WriteFileBytes(data() / "News.old", std::vector<uint8_t>(good.begin(), good.begin() + 100)));
    news.load();
    // With neither loading, the catalogue is empty, and News.dat, News.old and DNews.dat are
    // renamed with .bad.
    EXPECT_TRUE(news.catalogue().stories.empty());
    EXPECT_TRUE(fs::exists(data() / "News.dat.bad"));
    EXPECT_TRUE(fs::exists(data() / "News.old.bad"));
    EXPECT_TRUE(fs::exists(NewsDatabase::NewsFolder() / "DNews.dat.bad"));
    ASSERT_EQ(messages_.texts().size(), 1u) << "the user is told";
    EXPECT_NE(messages_.texts()[0].find("serious error with the news database"), std::string::npos);
}

TEST_F(NewsDatabaseTest, AFailedSaveKeepsTheOldFileAndTheStoriesInMemory)
{
    writeUpdate(kMon, {"GBR One\nBody."});
    ApplyNewsUpdateFiles();
    std::vector<uint8_t> before = *ReadFileBytes(data() / "News.dat", UINT64_MAX);
    NewsDatabase& news = TheNewsDatabase();
    // Changed only in memory, so a failed save must leave the old value on disk and the new one in
    // memory.
    news.catalogue().header.setU16(nh::kLimitWeeks, 5);
    // The hook returns true to make the Write step fail.
    SetSaveFaultHook([](SaveStep step) { return step == SaveStep::Write; });
    EXPECT_EQ(news.save(false), SaveResult::Failed);
    // Cleared so the rest of the test saves normally.
    SetSaveFaultHook(nullptr);
    EXPECT_EQ(*ReadFileBytes(data() / "News.dat", UINT64_MAX), before);
    EXPECT_EQ(news.catalogue().stories.size(), 1u);
    EXPECT_EQ(news.catalogue().header.u16(nh::kLimitWeeks), 5);
}

// A full disk, or a death in the middle, at the first start: no update file goes before News.dat
// holds its day, a failed save is told once, and the next start with room merges every one.
TEST_F(NewsDatabaseTest, AnUpdateIsDeletedOnlyOnceNewsDatHoldsItsDay)
{
    // Thrown from the hook to stand for the program dying mid-save; the catch below swallows it.
    struct DyingSave {};
    struct Case {
        const char* name;
        int savesThatGoThrough; // then every save's write fails, or dies
        bool dies;
        // Number of boxes expected from the first start.
        size_t boxes;
    };
    const Case cases[] = {
        {"every save fails", 0, false, 1},
        {"the first day's save fails", 1, false, 1},
        {"the second day's save fails", 2, false, 1},
        {"the program dies in the first day's save", 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a story folder or catalogue files.
        fs::remove_all(NewsDatabase::NewsFolder());
        for (const char* name : {"News.dat", "News.old"})
            fs::remove(data() / name);
        writeUpdate(kMon, {"GBR One\nBody one.", "GBR Two\nBody two."});
        writeUpdate(kTue, {"GBR Three\nBody three."});
        test::FakeMessageBox boxes;
        int saves = 0;
        // Counts Write steps: the first savesThatGoThrough pass, and every later one fails or
        // throws. With 2, the two days' writes pass before any failure.
        SetSaveFaultHook([&](SaveStep step) {
            if (step != SaveStep::Write || saves++ < c.savesThatGoThrough)
                return false;
            if (c.dies)
                throw DyingSave();
            return true;
        });
        // The throw escapes ApplyNewsUpdateFiles, leaving its work cut off mid-save.
        try {
            ApplyNewsUpdateFiles();
        } catch (const DyingSave&) {
        }
        SetSaveFaultHook(nullptr);
        EXPECT_EQ(boxes.texts().size(), c.boxes);
        if (c.boxes > 0) {
            EXPECT_EQ(boxes.texts()[0], "Unable to save News.dat. The previous file has been kept.");
        }
        // Tuesday's update survives in every case.
        EXPECT_TRUE(fs::exists(data() / dev::NewsUpdateFileName(kTue)));
        // Monday's update is gone only once two writes have gone through.
        EXPECT_EQ(fs::exists(data() / dev::NewsUpdateFileName(kMon)), c.savesThatGoThrough < 2);

        // The next start, with room.
        TheNewsDatabase().free();
        // Both updates are found again if Monday's file was kept, otherwise only Tuesday's; either
        // way all three stories end up merged.
        EXPECT_EQ(ApplyNewsUpdateFiles().found, c.savesThatGoThrough < 2 ? 2 : 1);
        // The second start adds no box, so nothing reports a serious error.
        EXPECT_EQ(boxes.texts().size(), c.boxes) << "no serious error";
        NewsDatabase& news = TheNewsDatabase();
        ASSERT_EQ(news.catalogue().stories.size(), 3u);
        EXPECT_EQ(news.storyText(0, kNewsTitle | kNewsBody), "One\nBody one.");
        EXPECT_EQ(news.storyText(2, kNewsTitle | kNewsBody), "Three\nBody three.");
        EXPECT_EQ(news.title(2), "Three");
        EXPECT_FALSE(fs::exists(data() / dev::NewsUpdateFileName(kTue)));
        // Freed so the next case starts with nothing in memory.
        news.free();
    }
}

// The box about a failed save shows while the user's windows can still read the database (they
// repaint under it): by then the stories and files are back as they were before the day, not half
// merged.
TEST_F(NewsDatabaseTest, TheSaveFailureBoxShowsTheDatabaseAsItWasBeforeTheDay)
{
    writeUpdate(kMon, {"GBR One\nBody one.", "GBR Two\nBody two."});
    ApplyNewsUpdateFiles();
    NewsDatabase& news = TheNewsDatabase();
    // DNews.dat's size after Monday alone, compared against what the box sees.
    const fs::path story = NewsDatabase::NewsFolder() / "DNews.dat";
    const uintmax_t storyBytes = fs::file_size(story);

    // Installs itself as the message box host when built and restores the previous host when
    // destroyed. show records what the database holds while the box is up.
    struct SeenUnderTheBox : MessageBoxHost {
        MessageBoxHost* previous = SetMessageBoxHost(this);
        std::vector<size_t> stories;
        std::vector<uintmax_t> storyFileBytes;
        std::vector<std::string> titles;
        fs::path story;
        ~SeenUnderTheBox() override { SetMessageBoxHost(previous); }
        MsgAnswer show(const MessageRequest&) override
        {
            NewsDatabase& news = TheNewsDatabase();
            stories.push_back(news.catalogue().stories.size());
            storyFileBytes.push_back(fs::file_size(story));
            // The last story's title; "Two" means Tuesday's "Three" is already gone.
            titles.push_back(news.title(uint32_t(news.catalogue().stories.size() - 1)));
            return MsgAnswer::Ok;
        }
    } seen;
    // Set before any box can show, since show reads it.
    seen.story = story;
    writeUpdate(kTue, {"GBR Three\nBody three."});
    SetSaveFaultHook([](SaveStep step) { return step == SaveStep::Write; });
    ApplyNewsUpdateFiles();
    SetSaveFaultHook(nullptr);
    ASSERT_EQ(seen.stories.size(), 1u);
    EXPECT_EQ(seen.stories[0], 2u);
    // The story file is back to its size from before Tuesday's merge.
    EXPECT_EQ(seen.storyFileBytes[0], storyBytes);
    EXPECT_EQ(seen.titles[0], "Two");
    EXPECT_EQ(news.catalogue().stories.size(), 2u);
}

TEST_F(NewsDatabaseTest, ADayBlockBeyondTheStoryFileIsCutBackWithItsStories)
{
    writeUpdate(kMon, {"GBR One\nBody."});
    ApplyNewsUpdateFiles();
    writeUpdate(kTue, {"GBR Two\nBody.", "GBR Three\nBody."});
    ApplyNewsUpdateFiles();
    fs::path story = NewsDatabase::NewsFolder() / "DNews.dat";
    // Cutting 10 bytes off DNews.dat reaches into the last day's block, Tuesday's.
    fs::resize_file(story, fs::file_size(story) - 10);
    NewsDatabase& news = TheNewsDatabase();
    news.load();
    // Load drops that day and both its stories, leaving Monday alone.
    ASSERT_EQ(news.catalogue().days.size(), 1u);
    ASSERT_EQ(news.catalogue().stories.size(), 1u);
    std::vector<NewsTitleRecord> titles;
    ASSERT_TRUE(ReadNewsTitles(NewsDatabase::NewsFolder() / "TNews.dat", titles));
    EXPECT_EQ(titles.size(), 1u) << "the titles are rebuilt";
}

} // namespace
} // namespace qv
