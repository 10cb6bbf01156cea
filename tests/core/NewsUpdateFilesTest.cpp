// Tests of news update files waiting in the data folder.
#include "core/NewsUpdateFiles.h"

#include "core/ReadersWriterLock.h"
#include "devtools/lib/TempFolder.h"
#include "platform/Paths.h"
#include "tests/support/DebugCapture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>

using namespace qv;
namespace fs = std::filesystem;

namespace {

// Records the calls of the pass and merges the files it is told to.
class RecordingHost : public NewsMergeHost {
public:
    // File names the host reports as merged; a name also in damaged is set aside instead, because
    // mergeNewsUpdate checks damaged first.
    std::set<std::string> mergeable;
    std::set<std::string> damaged;
    // Every host call in the order made, so a test can check the order of progress, lock, load,
    // merge and unlock.
    std::vector<std::string> calls;

    void showProgress(std::string_view text) override { calls.push_back("progress " + std::string(text)); }
    void endProgress() override { calls.push_back("end progress"); }
    void lockExclusive() override { calls.push_back("lock"); }
    void unlock() override { calls.push_back("unlock"); }
    void loadNewsDatabase() override { calls.push_back("load"); }
    NewsMergeResult mergeNewsUpdate(const std::string& fileName, const fs::path& folder) override
    {
        // The folder is logged by its last name only, so the expected entries read "in Data"
        // whatever the temporary path is.
        calls.push_back("merge " + fileName + " in " + folder.filename().string());
        if (damaged.count(fileName))
            return NewsMergeResult::SetAside;
        return mergeable.count(fileName) ? NewsMergeResult::Merged : NewsMergeResult::NotMerged;
    }
};

// Each test gets its own program folder with an empty Data folder and starts with no merge host;
// TearDown puts back the host and the folder that were there before.
class NewsUpdateFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = ProgramFolder();
        SetProgramFolder(dir_.path());
        fs::create_directories(dir_.path() / "Data");
        // The call returns the host that was installed, kept so TearDown can restore it.
        installed_ = SetNewsMergeHost(nullptr);
    }
    void TearDown() override
    {
        SetNewsMergeHost(installed_);
        SetProgramFolder(previous_);
    }
    void touch(const std::string& name) { std::ofstream(dir_.path() / "Data" / name) << "news"; }
    bool exists(const std::string& name) const { return fs::exists(dir_.path() / "Data" / name); }

    dev::TempFolder dir_;
    fs::path previous_;
    NewsMergeHost* installed_ = nullptr;
};

} // namespace

// A name is eleven characters: N, six characters of any kind, then .UPD, compared without regard
// to case; twelve characters, two, a wrong first letter or extension, or no dot all fail.
TEST(NewsUpdateFileName, ElevenCharactersFromNToUpdWithoutRegardToCase)
{
    struct Case { const char* name; bool expected; };
    const Case cases[] = {
        {"N1234567.UPD", false}, {"N123456.UPD", true}, {"n123456.upd", true}, {"NABCDEF.Upd", true},
        {"N1.UPD", false},       {"N1234567890.UPD", false}, {"X123456.UPD", false},
        {"N123456.UPX", false},  {"N123456XUPD", false}, {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNewsUpdateFileName(c.name), c.expected) << c.name;
}

TEST_F(NewsUpdateFilesTest, OnlyMergedFilesAreDeletedAndTheLockIsExclusive)
{
    // Only the first two names pass the name rule: N0003.UPD and N000000004.UPD have the wrong
    // length, the others the wrong first letter or extension.
    for (const char* name : {"N000001.UPD", "n000002.upd", "N0003.UPD", "N000000004.UPD", "X000005.UPD",
                             "N000006.TXT"})
        touch(name);
    // A folder whose name passes the rule is not counted, so found stays 2.
    fs::create_directories(dir_.path() / "Data" / "N000007.UPD"); // a folder, not an update file
    RecordingHost host;
    host.mergeable = {"N000001.UPD"};
    SetNewsMergeHost(&host);

    NewsUpdateOutcome outcome = ApplyNewsUpdateFiles();

    EXPECT_EQ(outcome.found, 2);
    EXPECT_EQ(outcome.merged, 1);
    // n000002.upd is not in mergeable, so it is kept rather than merged.
    EXPECT_EQ(outcome.kept, 1);
    // The progress text comes before the lock and its end after the unlock; the database is loaded
    // once, under the lock, before the first merge; names reach the host with their case as on
    // disk.
    const std::vector<std::string> expected = {
        "progress Creating List", "lock", "load", "merge N000001.UPD in Data", "merge n000002.upd in Data",
        "unlock", "end progress"};
    EXPECT_EQ(host.calls, expected);
    // Only a merged file is deleted; kept files and the names the rule refused stay as they were.
    EXPECT_FALSE(exists("N000001.UPD"));
    for (const char* name : {"n000002.upd", "N0003.UPD", "N000000004.UPD", "X000005.UPD", "N000006.TXT"})
        EXPECT_TRUE(exists(name)) << name;
    EXPECT_TRUE(fs::is_directory(dir_.path() / "Data" / "N000007.UPD"));
}

TEST_F(NewsUpdateFilesTest, UpdatesSetAsideAreCountedApartFromThoseKept)
{
    touch("N000001.UPD");
    touch("N000002.UPD");
    RecordingHost host;
    host.damaged = {"N000001.UPD"};
    SetNewsMergeHost(&host);
    NewsUpdateOutcome outcome = ApplyNewsUpdateFiles();
    EXPECT_EQ(outcome.found, 2);
    // The damaged file counts as set aside, not as kept, and the undamaged one, not being
    // mergeable, as kept.
    EXPECT_EQ(outcome.setAside, 1);
    EXPECT_EQ(outcome.kept, 1);
    EXPECT_EQ(outcome.merged, 0);
}

TEST_F(NewsUpdateFilesTest, TheStandInHostKeepsEveryFile)
{
    touch("N000001.UPD");
    test::DebugCapture debug;
    // With no host installed the pass still finds the file, keeps it and writes one debug line
    // about it.
    NewsUpdateOutcome outcome = ApplyNewsUpdateFiles();
    EXPECT_EQ(outcome.found, 1);
    EXPECT_EQ(outcome.kept, 1);
    EXPECT_TRUE(exists("N000001.UPD"));
    ASSERT_EQ(debug.lines().size(), 1u);
    EXPECT_EQ(debug.lines()[0], "News update N000001.UPD not merged; kept");
}

TEST_F(NewsUpdateFilesTest, MissingDataFolderFindsNothing)
{
    fs::remove_all(dir_.path() / "Data");
    // Without the Data folder the search gives an empty list and the pass finds nothing, with no
    // error.
    EXPECT_TRUE(FindNewsUpdateFiles().empty());
    EXPECT_EQ(ApplyNewsUpdateFiles().found, 0);
}

// A news view's refresh merges files dropped while the program runs into the news database as it
// stands (no load, which would drop its unsaved changes); with no file waiting it does nothing at all,
// and while news work up the thread holds the lock the files wait for the next refresh.
TEST_F(NewsUpdateFilesTest, ARefreshMergesWaitingFilesIntoTheDatabaseAsItStands)
{
    RecordingHost host;
    host.mergeable = {"N000001.UPD"};
    SetNewsMergeHost(&host);
    EXPECT_EQ(MergeWaitingNewsUpdates().found, 0);
    EXPECT_TRUE(host.calls.empty()) << "nothing waits: no lock, no progress text";

    touch("N000001.UPD");
    // Locked exclusive here and then shared, the refresh finds nothing and calls no host in either
    // case.
    NewsLock().Create();
    NewsLock().LockExclusive();
    EXPECT_EQ(MergeWaitingNewsUpdates().found, 0);
    NewsLock().UnlockExclusive();
    NewsLock().LockShared();
    EXPECT_EQ(MergeWaitingNewsUpdates().found, 0);
    NewsLock().UnlockShared();
    NewsLock().Destroy();
    EXPECT_TRUE(host.calls.empty()) << "the lock is held up the thread: the file waits";
    EXPECT_TRUE(exists("N000001.UPD"));

    const NewsUpdateOutcome outcome = MergeWaitingNewsUpdates();
    EXPECT_EQ(outcome.merged, 1);
    // Unlike the start-up pass, the refresh makes no load call between the lock and the merge.
    const std::vector<std::string> expected = {"progress Creating List", "lock", "merge N000001.UPD in Data", "unlock",
                                               "end progress"};
    EXPECT_EQ(host.calls, expected);
    EXPECT_FALSE(exists("N000001.UPD"));
}
