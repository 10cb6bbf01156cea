// Opening the database with its restore loop, and the reload command.
#include "core/Document.h"

#include "core/Database.h"
#include "core/DatabaseNeighbours.h"
#include "core/Memory.h"
#include "core/RecordLists.h"
#include "devtools/lib/DatabaseWriter.h"
#include "devtools/lib/TempFolder.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "platform/ProgramExit.h"
#include "resources/MessageIds.h"
#include "support/FakeMessageBox.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::dev;

namespace {

// Texts the fake message box is expected to record, one for each situation the opening can report.
const char* kRestorePrevious = "Unable to find the data file Quorva.dat\nRestore previous copy?";
const char* kRestoreOld = "Unable to find the data file Quorva.dat\n\nAttempting to restore earlier version";
const std::string kMissing = std::string("Unable to find the data file Quorva.dat\n\nQuorvantis is unable to continue\n\n"
                                         "Ring Pelmor Information on ") +
                             kHelpTelephone + " for help";

// Builds the bytes of a one-record Quorva.dat with the given date. After an open, DatabaseDate
// shows which copy was loaded: 11 for .dat, 22 for .prv, 33 for .old.
std::vector<uint8_t> Database(uint16_t date)
{
    DbFile file;
    file.date = date;
    file.entries.emplace_back().records = {ShareRecord(0x4001, "Alpha", 'O', "ALP")};
    return WriteQuorvaDat(file);
}

// Points the program folder at a temporary folder that has a data subfolder. Teardown clears the
// neighbour hooks, frees the database and restores the previous folder.
class Document : public ::testing::Test {
protected:
    Document() : previousFolder_(ProgramFolder())
    {
        SetProgramFolder(folder.path());
        std::filesystem::create_directories(folder / "data");
    }
    ~Document() override
    {
        // Hooks set by a test capture that test's locals, so they are cleared before the database
        // is freed.
        GetDatabaseNeighbours() = {};
        FreeDatabase(true);
        SetProgramFolder(previousFolder_);
    }
    void Put(const char* name, uint16_t date) { EXPECT_TRUE(WriteFileBytes(folder / "data" / name, Database(date))); }
    bool Has(const char* name) { return std::filesystem::exists(folder / "data" / name); }
    // The code the opening ends the program with, or -1 when it opened a database.
    int Open(std::optional<std::filesystem::path> dataFile = std::nullopt)
    {
        try {
            // Building CDoc runs the whole opening. ThrowOnProgramEnd turns a program end into a
            // ProgramEnded exception that carries the exit code.
            CDoc doc(dataFile);
            // The date is read while the document is still alive.
            openedDate = DatabaseDate;
        } catch (const ProgramEnded& ended) {
            return ended.code;
        }
        return -1;
    }

    TempFolder folder;
    // Records each message shown and answers with the queued answers, or with Cancel when none are
    // queued.
    test::FakeMessageBox box;
    ThrowOnProgramEnd catchEnd;
    uint16_t openedDate = 0;

private:
    std::filesystem::path previousFolder_;
};

} // namespace

TEST_F(Document, OpensThePresentFileWithoutAsking)
{
    Put("Quorva.dat", 11);
    // A present .dat wins: the .prv is ignored and nothing is asked.
    Put("Quorva.prv", 22);
    EXPECT_EQ(Open(), -1);
    EXPECT_EQ(openedDate, 11);
    EXPECT_TRUE(box.shown().empty());
}

TEST_F(Document, RestoresThePreviousCopyWhenTheUserAgrees)
{
    Put("Quorva.prv", 22);
    Put("Quorva.old", 33);
    // Answers the restore question.
    box.queue(MsgAnswer::Ok);
    EXPECT_EQ(Open(), -1);
    EXPECT_EQ(openedDate, 22);
    EXPECT_EQ(box.texts(), std::vector<std::string>{kRestorePrevious});
    EXPECT_EQ(box.shown()[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(box.shown()[0].icon, MsgIcon::Exclamation);
    // The previous copy is used up by the restore, while the old copy stays where it is.
    EXPECT_FALSE(Has("Quorva.prv"));
    EXPECT_TRUE(Has("Quorva.old"));
}

TEST_F(Document, FallsBackToTheOldCopyThenGivesUpWithCode1)
{
    Put("Quorva.prv", 22);
    Put("Quorva.old", 33);
    // Declining the previous copy leads to the old copy, which is restored after a notice with no
    // question.
    box.queue(MsgAnswer::Cancel);
    EXPECT_EQ(Open(), -1);
    EXPECT_EQ(openedDate, 33);
    EXPECT_EQ(box.texts(), (std::vector<std::string>{kRestorePrevious, kRestoreOld}));
    EXPECT_EQ(box.shown()[1].icon, MsgIcon::Stop);
    EXPECT_TRUE(Has("Quorva.prv"));

    FreeDatabase(true);
    std::filesystem::remove(folder / "data" / "Quorva.dat");
    std::filesystem::remove(folder / "data" / "Quorva.prv");
    // A new fake box collects only the messages of this second opening.
    test::FakeMessageBox fresh;
    // With no .dat and no .prv, the old-copy notice is shown, the restore fails, and the program
    // ends with code 1.
    EXPECT_EQ(Open(), 1);
    EXPECT_EQ(fresh.texts(), (std::vector<std::string>{kRestoreOld, kMissing}));
}

TEST_F(Document, AFileThatExistsButCannotBeOpenedIsNeverReplaced)
{
    Put("Quorva.dat", 11);
    Put("Quorva.prv", 22);
    Put("Quorva.old", 33);
    ExclusiveFile holder;
    // Holding .dat open exclusively makes it present but unopenable.
    ASSERT_TRUE(holder.open(folder / "data" / "Quorva.dat", ExclusiveFile::Mode::Read));
    box.queue(MsgAnswer::Ok);
    // Even after Ok, every restore attempt fails and the program ends with code 1.
    EXPECT_EQ(Open(), 1);
    EXPECT_EQ(box.texts(), (std::vector<std::string>{kRestorePrevious, kRestoreOld, kMissing}));
    holder.close();
    // The held file's bytes are unchanged and both backups remain, so nothing was copied over it.
    EXPECT_EQ(*ReadFileBytes(folder / "data" / "Quorva.dat", UINT64_MAX), Database(11));
    EXPECT_TRUE(Has("Quorva.prv"));
    EXPECT_TRUE(Has("Quorva.old"));
}

TEST_F(Document, ACommandLineDataFileIsUsedWithoutRestoring)
{
    Put("Quorva.prv", 22);
    EXPECT_TRUE(WriteFileBytes(folder / "other.dat", Database(44)));
    // The relative, differently cased name still finds other.dat in the program folder.
    EXPECT_EQ(Open(std::filesystem::path("OTHER.DAT")), -1);
    EXPECT_EQ(openedDate, 44);
    FreeDatabase(true);
    // A named file that is missing ends the program without offering the .prv that exists.
    EXPECT_EQ(Open(folder / "missing.dat"), 1);
    EXPECT_EQ(box.texts(), std::vector<std::string>{kMissing});
}

TEST_F(Document, ReloadRunsItsStepsInOrderAroundANewLoad)
{
    Put("Quorva.dat", 11);
    std::vector<std::string> steps;
    DatabaseNeighbours& n = GetDatabaseNeighbours();
    // Records whether imports run inside the reload, then adds one imported item.
    n.loadImports = [&] {
        steps.push_back(ReloadInProgress ? "imports" : "imports outside reload");
        auto* record = static_cast<uint8_t*>(ProCalloc(1, 100, "imported"));
        StoreU16(record + 2, 0xF001);
        ImportedItemList = NewListNode(record, 0);
        ImportedItemCount = 1;
    };
    n.freeUnusedViewGroups = [&] { steps.push_back("groups"); };
    n.loadPortfolios = [&] { steps.push_back("portfolios"); };
    n.loadCashAccounts = [&] { steps.push_back("cash"); };
    n.applyNewsUpdateFiles = [&] { steps.push_back("news"); };
    n.refreshAllViewGroups = [&] { steps.push_back(ReloadInProgress ? "refresh during reload" : "refresh"); };
    n.recalculateAfterLoad = [&] { steps.push_back("recalculate"); };
    n.freeFixedSourceLists = [&] { steps.push_back("free sources"); };

    // The constructor opens the database dated 11.
    CDoc doc;
    // Refresh is not handled here, so onCommand reports false.
    EXPECT_FALSE(doc.onCommand(ID_REFRESH));
    Put("Quorva.dat", 12);
    EXPECT_TRUE(doc.onCommand(ID_RELOAD_ALL_DATA));
    // Sources are freed first and recalculation comes last. The refresh hook saw ReloadInProgress
    // already false, while imports saw it set.
    EXPECT_EQ(steps, (std::vector<std::string>{"free sources", "imports", "groups", "portfolios", "cash", "news",
                                               "refresh", "recalculate"}));
    EXPECT_EQ(DatabaseDate, 12);
    EXPECT_EQ(doc.elementCount(), 1);
    // One share record and one imported item give 2; elementCount counts only the database record.
    EXPECT_EQ(TotalItemCount, 2); // the imported item counts
    EXPECT_FALSE(ReloadInProgress);

    std::filesystem::remove(folder / "data" / "Quorva.dat");
    Put("Quorva.prv", 22);
    // During a reload a missing .dat ends the program at once, without offering the .prv.
    EXPECT_THROW(doc.ReloadAllData(), ProgramEnded);
    EXPECT_EQ(box.texts(), std::vector<std::string>{kMissing}); // no restore on reload
    // The reload ended by exception instead of returning, so the flag is cleared here for later
    // tests.
    ReloadInProgress = false;
}
