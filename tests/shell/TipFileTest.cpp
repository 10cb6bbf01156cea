// The tips reader: tips in turn across runs, skipped lines, the wrap at the end, a changed file,
// a missing file and a file without any tip.
#include "shell/TipFile.h"

#include "devtools/lib/TempFolder.h"
#include "platform/Registry.h"
#include "support/FakeMessageBox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace qv;

namespace {

// Points the Registry singleton at a registry.ini inside the temporary folder, so the settings
// TipReader stores are kept apart from the real file. The members are built before the constructor
// body runs, so folder already exists here. The destructor reopens the file that was open before.
class TipFileFixture : public ::testing::Test {
protected:
    TipFileFixture()
    {
        previousRegistry_ = Registry::Instance().file();
        Registry::Instance().reopen(folder / "registry.ini");
    }
    ~TipFileFixture() override { Registry::Instance().reopen(previousRegistry_); }

    void WriteTips(const std::string& text)
    {
        // Binary mode writes the "\r\n" in a test's text unchanged, so the reader has to drop the
        // carriage return itself.
        std::ofstream out(folder / kTipsFileName, std::ios::binary);
        out << text;
    }

    // The tips that successive runs show first.
    std::vector<std::string> FirstTipsOfRuns(int runs)
    {
        std::vector<std::string> tips;
        // Each pass builds a new TipReader, standing for a fresh program run; only the position
        // kept in the registry links one run to the next.
        for (int i = 0; i < runs; ++i)
            tips.push_back(TipReader(folder.path()).tip());
        return tips;
    }

    dev::TempFolder folder{"qv-tips"};
    // Collects the texts of any message boxes; the first test expects none.
    test::FakeMessageBox box;

private:
    std::filesystem::path previousRegistry_;
};

} // namespace

TEST_F(TipFileFixture, EachRunShowsTheNextTipSkippingCommentsAndBlankLines)
{
    // Lines starting with ';', blank lines and lines starting with a space or tab are skipped, the
    // CR is dropped and the last tip has no newline; the fourth run wraps to "First tip".
    WriteTips("; comment\nFirst tip\r\n\n  indented\n\tTabbed\nSecond tip\n;x\nThird tip");
    EXPECT_EQ(FirstTipsOfRuns(4), (std::vector<std::string>{"First tip", "Second tip", "Third tip", "First tip"}));

    // The fourth run above showed "First tip", so this reader starts at "Second tip", and next()
    // wraps in the same way.
    TipReader reader(folder.path());
    EXPECT_TRUE(reader.hasFile());
    std::vector<std::string> seen{reader.tip()};
    for (int i = 0; i < 3; ++i) {
        reader.next();
        seen.push_back(reader.tip());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Second tip", "Third tip", "First tip", "Second tip"}));
    EXPECT_TRUE(box.texts().empty());
}

TEST_F(TipFileFixture, AChangedFileStartsFromItsFirstTip)
{
    WriteTips("One\nTwo\nThree\n");
    EXPECT_EQ(FirstTipsOfRuns(2), (std::vector<std::string>{"One", "Two"}));
    // A stored stamp that differs from the file's makes the reader start again at "One" instead of
    // going on to "Three", and then store the file's own stamp.
    EXPECT_TRUE(Registry::Instance().setString("Settings", "TipTimeStamp", "Mon Jan  1 00:00:00 2001"));
    EXPECT_EQ(FirstTipsOfRuns(1), std::vector<std::string>{"One"});
    EXPECT_EQ(Registry::Instance().getString("Settings", "TipTimeStamp"),
              TipFileTimeStamp(folder / kTipsFileName));
    // The stamp is 24 characters long, the same length as the stamp written above.
    EXPECT_EQ(TipFileTimeStamp(folder / kTipsFileName).size(), 24u);
}

TEST_F(TipFileFixture, AMissingFileWelcomesAndAFileWithoutTipsNeverLoops)
{
    {
        // No tips file exists yet, so the reader falls back to the welcome tip and next() stays on
        // it.
        TipReader reader(folder.path());
        EXPECT_FALSE(reader.hasFile());
        EXPECT_EQ(reader.tip(), kWelcomeTip);
        reader.next();
        EXPECT_EQ(reader.tip(), kWelcomeTip);
    }
    // An empty file and a file with only comment, blank and indented lines also fall back; next()
    // must return rather than search forever for a tip.
    for (const char* text : {"", "; only comments\n\n   \n"}) {
        WriteTips(text);
        TipReader reader(folder.path());
        EXPECT_EQ(reader.tip(), kWelcomeTip) << text;
        reader.next();
        EXPECT_EQ(reader.tip(), kWelcomeTip) << text;
    }
}

TEST_F(TipFileFixture, AStoredPositionBeyondAShorterFileStartsAgain)
{
    WriteTips("Alpha\nBeta\n");
    // With the matching stamp the file counts as unchanged, but 5000 is past its end
    // ("Alpha\nBeta\n" is 11 bytes), so reading starts from the top again.
    EXPECT_TRUE(Registry::Instance().setString("Settings", "TipTimeStamp", TipFileTimeStamp(folder / kTipsFileName)));
    EXPECT_TRUE(Registry::Instance().setU32("Settings", "TipFilePos", 5000));
    EXPECT_EQ(FirstTipsOfRuns(1), std::vector<std::string>{"Alpha"});
}

TEST_F(TipFileFixture, ShowAtStartUpIsTheInverseOfTheStoredValue)
{
    WriteTips("Tip\n");
    {
        TipReader reader(folder.path());
        EXPECT_TRUE(reader.showAtStartUp());
        // The argument is stored inverted: false writes 1 to ShowTipOnStartUp.
        reader.close(false);
    }
    EXPECT_EQ(Registry::Instance().getU32("Settings", "ShowTipOnStartUp"), 1u);
    // With 1 stored, showAtStartUp reports false.
    EXPECT_FALSE(TipReader(folder.path()).showAtStartUp());
    TipReader(folder.path()).close(true);
    EXPECT_EQ(Registry::Instance().getU32("Settings", "ShowTipOnStartUp"), 0u);
}

TEST_F(TipFileFixture, LongLinesAreCutToAThousandCharacters)
{
    // The cut drops the last 500 characters rather than turning them into a tip, so next() gives
    // "Next".
    WriteTips(std::string(1500, 'a') + "\nNext\n");
    TipReader reader(folder.path());
    EXPECT_EQ(reader.tip(), std::string(1000, 'a'));
    reader.next();
    EXPECT_EQ(reader.tip(), "Next");
}
