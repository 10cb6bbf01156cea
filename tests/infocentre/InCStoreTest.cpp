// The InfoCentre store on a temporary content folder: filing, superseding, expiry, damaged names and
// indexes, unsafe attached names, the AutoView queues and schedule, the Next walk, and windows.
#include "infocentre/InCStore.h"

#include "devtools/lib/InfoCentreWriter.h"
#include "devtools/lib/TempFolder.h"
#include "infocentre/InCDate.h"
#include "platform/Clock.h"
#include "platform/FileOps.h"
#include "shell/TimerCallbacks.h"
#include "tests/support/FakeMessageBox.h"
#include "tests/support/PrivateRegistry.h"

#include <gtest/gtest.h>

using namespace qv;
using dev::InCDocumentSpec;

namespace {

namespace fs = std::filesystem;

// Drives CInCStore over a fresh temporary content folder: descriptors are written with the
// devtools writer, a store is built to load or rebuild the index, and what got filed is read back
// through the index's entry heads and withdrawal table. A fixed clock pins "now", so filing days,
// expiry days and deferral times can be predicted. A private registry holds the settings and a
// fake message box captures what the user is told. Stores opened in inner scopes are destroyed
// before the next store loads the same folder, so each later store sees the index the earlier one
// left. Timer callbacks are cleared before and after each test, because constructing a store
// queues one.
struct FakeWindow : InCDocumentWindow {
    int* reloads;
    explicit FakeWindow(int* r) : reloads(r) {}
    void ReloadPage() override { ++*reloads; }
};

// Records each window request as (number, autoView) and each loaded notice. The windows it hands
// out share one reload counter, so a test can count reloads across every open document.
struct FakeHost : InCStoreHost {
    std::vector<std::pair<uint16_t, bool>> opened;
    std::vector<bool> loaded;
    int reloads = 0;
    std::unique_ptr<InCDocumentWindow> CreateDocumentWindow(CInCStore&, uint16_t n, const InCDocSummary&,
                                                            bool autoView) override
    {
        opened.emplace_back(n, autoView);
        return std::make_unique<FakeWindow>(&reloads);
    }
    void InfoCentreLoaded(bool ready) override { loaded.push_back(ready); }
};

// Builds a minimal spec whose only file is the five-digit page name; Doc(3) lists "00003.htm" and
// Doc(65535) lists "65535.htm".
InCDocumentSpec Doc(uint16_t n, std::string category = "General")
{
    InCDocumentSpec spec;
    spec.number = n;
    spec.title = "Document " + std::to_string(n);
    spec.category = std::move(category);
    char page[16];
    std::snprintf(page, sizeof page, "%05u.htm", n);
    spec.files = {page};
    return spec;
}

// The hour defaults to 8, so the fixture starts at 08:00 and a deferral one hour ahead falls due
// at 09:00.
LocalDateTime Day(int y, int m, int d, int hour = 8)
{
    LocalDateTime t;
    t.year = y, t.month = m, t.day = d, t.hour = hour;
    return t;
}

struct StoreFixture : ::testing::Test {
    dev::TempFolder folder{"incstore"};
    fs::path content = folder / "Content";
    FixedClock clock{Day(2005, 3, 1)};
    test::PrivateRegistry registry;
    test::FakeMessageBox messages;
    FakeHost host;

    void SetUp() override { ClearTimerCallbacks(); }
    void TearDown() override { ClearTimerCallbacks(); }

    void Write(const InCDocumentSpec& spec) { ASSERT_TRUE(dev::WriteInCDocument(content, spec)); }

    // Walks the index entries in stored order and keeps the numbers whose table bit is clear, that
    // is, the documents that are filed and not withdrawn.
    std::vector<uint16_t> Filed(CInCStore& store)
    {
        std::vector<uint16_t> numbers;
        InCEntryHead head;
        while (store.Index()->ReadNextEntry(head, nullptr))
            if (!CInCIndex::TableBit(store.Index()->GetTable(), head.number))
                numbers.push_back(head.number);
        return numbers;
    }

    // Reads one entry head; a missing entry fails the test, reports its number and returns a
    // default head.
    InCEntryHead Head(CInCStore& store, uint16_t n)
    {
        InCEntryHead head;
        EXPECT_TRUE(store.Index()->ReadEntryHead(n, head)) << n;
        return head;
    }
};

} // namespace

TEST(InCDate, PacksTheLocalDateAndStepsDays)
{
    // Thirty days from the 1st of month 3 is the 31st. For that year the packed fields read 1
    // above bit 9, 3 in bits 5 to 8 and 31 in the low five bits.
    FixedClock clock(Day(2005, 3, 1));
    EXPECT_EQ(InCDate(), MakeInCDate(2005, 3, 1));
    uint16_t later = InCDateAfterDays(30);
    EXPECT_EQ(later >> 9, 1);
    EXPECT_EQ((later >> 5) & 0x0F, 3);
    EXPECT_EQ(later & 0x1F, 31);
    // From the 20th of December, 11 days finish the month and 4 more give the 4th of January, so
    // stepping crosses the year.
    clock.set(Day(2004, 12, 20));
    EXPECT_EQ(InCDateAfterDays(15), MakeInCDate(2005, 1, 4));
    // Packed dates compare as plain integers with the year field on top, so the turn of the year
    // orders correctly.
    EXPECT_LT(MakeInCDate(2004, 12, 31), MakeInCDate(2005, 1, 1));
}

TEST_F(StoreFixture, FilesNewDocumentsAndSkipsBadNamesAndMismatchedNumbers)
{
    Write(Doc(3));
    Write(Doc(65535, "Top"));
    // Written under file number 43 while describing 42, so the numbers disagree and neither is
    // filed.
    InCDocumentSpec mismatched = Doc(42);
    mismatched.fileNumber = 43;
    Write(mismatched);
    // Names that are not five digits are ignored even though their bytes form a valid descriptor.
    EXPECT_TRUE(WriteFileBytes(content / "12.InC", dev::InCDescriptorBytes(Doc(12))));
    EXPECT_TRUE(WriteFileBytes(content / "ABCDE.InC", dev::InCDescriptorBytes(Doc(1))));
    // Dropping the last three bytes makes 00005.InC unreadable.
    auto cut = dev::InCDescriptorBytes(Doc(5));
    cut.resize(cut.size() - 3);
    EXPECT_TRUE(WriteFileBytes(content / "00005.InC", cut));

    CInCStore store(content, false, &host);
    ASSERT_TRUE(store.LoadIndex());
    // Only well-named, matching, complete descriptors are filed, in ascending number order.
    EXPECT_EQ(Filed(store), (std::vector<uint16_t>{3, 65535}));
    EXPECT_EQ(Head(store, 3).flags, kInCFlagNew);
    // Loading writes the style sheet into the folder and leaves no index.tem behind.
    EXPECT_TRUE(fs::exists(content / "inc.css"));
    EXPECT_FALSE(fs::exists(content / "index.tem"));
    // The descriptor that failed to read is not withdrawn and is filed once it reads.
    EXPECT_FALSE(CInCIndex::TableBit(store.Index()->GetTable(), 5));
    // NextNew gives the lowest new number. 65535 is also new, so MoreNew stays true.
    EXPECT_EQ(store.NextNew(), 3);
    EXPECT_TRUE(store.MoreNew());
    EXPECT_EQ(store.GetCategories().count("Top"), 1u);
    EXPECT_TRUE(store.Ready());
}

TEST_F(StoreFixture, SupersededDocumentsLoseTheirFilesAndStayWithdrawn)
{
    InCDocumentSpec old = Doc(7);
    old.files.push_back("picture7.gif");
    Write(old);
    EXPECT_TRUE(WriteFileBytes(content / "picture7.gif", std::vector<uint8_t>{1}));
    InCDocumentSpec replacement = Doc(9);
    // Document 9 supersedes 7 when 9 is filed.
    replacement.superseded = {7, 9};
    Write(replacement);

    {
        CInCStore store(content, false, &host);
        ASSERT_TRUE(store.LoadIndex());
        EXPECT_EQ(Filed(store), (std::vector<uint16_t>{9}));
        // A superseded number is marked in the table rather than dropped, and Filed skips it.
        EXPECT_TRUE(CInCIndex::TableBit(store.Index()->GetTable(), 7));
        EXPECT_EQ(store.Index()->GetTable()[0] & 0x80, 0x80);
    }
    // Superseding deletes the old descriptor, its page and its attached picture.
    for (const char* gone : {"00007.InC", "00007.htm", "picture7.gif"})
        EXPECT_FALSE(fs::exists(content / gone)) << gone;
    // The document that names itself keeps its files.
    EXPECT_TRUE(fs::exists(content / "00009.InC"));
    EXPECT_TRUE(fs::exists(content / "00009.htm"));

    // The withdrawal is kept with the index, so a descriptor for 7 written afterwards is still not
    // filed.
    Write(Doc(7));
    CInCStore store(content, false, &host);
    ASSERT_TRUE(store.LoadIndex());
    EXPECT_EQ(Filed(store), (std::vector<uint16_t>{9}));
}

TEST_F(StoreFixture, AttachedNamesOutsideTheContentFolderAreNeverDeleted)
{
    EXPECT_TRUE(WriteFileBytes(folder / "Quorva.dat", std::vector<uint8_t>{1}));
    fs::path outside = fs::temp_directory_path() / "qv-incstore-outside.txt";
    EXPECT_TRUE(WriteFileBytes(outside, std::vector<uint8_t>{1}));
    InCDocumentSpec victim = Doc(7);
    // Parent-folder escapes with either separator, an absolute path outside the folder, and one
    // name that climbs out and returns inside the content folder.
    victim.files = {"..\\Quorva.dat", "../Quorva.dat", outside.string(), "sub/../00007.htm"};
    Write(victim);
    EXPECT_TRUE(WriteFileBytes(content / "00007.htm", std::vector<uint8_t>{1}));
    InCDocumentSpec replacement = Doc(8);
    replacement.superseded = {7};
    Write(replacement);

    CInCStore store(content, false, &host);
    ASSERT_TRUE(store.LoadIndex());
    // Superseding 7 deletes only the attached name that resolves inside the content folder.
    EXPECT_TRUE(fs::exists(folder / "Quorva.dat"));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_FALSE(fs::exists(content / "00007.htm"));
    fs::remove(outside);

    struct Case {
        const char* name;
        bool inside;
    };
    // Backslash separators still count as inside. Parent escapes, absolute paths and bare dot
    // names give no path.
    for (Case c : {Case{"a.htm", true}, {"sub\\b.gif", true}, {"..", false}, {"a/../../x", false}, {"/etc/passwd", false},
                   {"", false}, {".", false}})
        EXPECT_EQ(ContentFilePath(content, c.name).has_value(), c.inside) << c.name;
}

TEST_F(StoreFixture, CountsBeyondTheFileAreRefused)
{
    auto bytes = dev::InCDescriptorBytes(Doc(4));
    InCDocRecord record;
    ASSERT_TRUE(ParseInCDescriptor(bytes, 4, record));
    EXPECT_EQ(record.summary.firstFile, "00004.htm");
    // The caller's expected number must match the descriptor's own, so parsing Doc(4)'s bytes as 5
    // fails.
    EXPECT_FALSE(ParseInCDescriptor(bytes, 5, record));
    // The superseded count sits after the three texts; the file total after that.
    size_t countAt = 22 + 1 + record.summary.title.size() + 1 + record.category.size() + 1;
    auto big = bytes;
    // Two 0xFF bytes give a superseded count that the remaining bytes cannot hold.
    big[countAt] = 0xFF, big[countAt + 1] = 0xFF;
    EXPECT_FALSE(ParseInCDescriptor(big, 4, record));
    big = bytes;
    // A high file-total byte is refused the same way.
    big[countAt + 2] = 0xFF;
    EXPECT_FALSE(ParseInCDescriptor(big, 4, record));
    // Every strict prefix, from empty to one byte short, must fail rather than read past the end.
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(ParseInCDescriptor(std::span(bytes.data(), n), 4, record)) << n;
}

TEST_F(StoreFixture, DayCountExpiryIsFixedAtFilingAndDeletesOnTheDay)
{
    // With these display flags, the expiry of 30 is a day count that is turned into a date when
    // the document is filed.
    InCDocumentSpec seminar = Doc(6);
    seminar.displayFlags = 0x06;
    seminar.expiry = 30;
    Write(seminar);
    // These flags make the expiry a packed date. It equals the clock's day, so the document is
    // deleted while filing and never enters the index.
    InCDocumentSpec dated = Doc(8);
    dated.displayFlags = 0x02;
    dated.expiry = MakeInCDate(2005, 3, 1);
    Write(dated);
    {
        CInCStore store(content, false, &host);
        ASSERT_TRUE(store.LoadIndex());
        EXPECT_EQ(Filed(store), (std::vector<uint16_t>{6}));
        InCEntryHead head = Head(store, 6);
        EXPECT_EQ(head.flags, kInCFlagNew | kInCFlagExpires);
        // Filed on the 1st, thirty days later gives the 31st.
        EXPECT_EQ(EntryExpiry(head), MakeInCDate(2005, 3, 31));
        EXPECT_FALSE(fs::exists(content / "00008.InC"));
    }
    // On the day before the expiry the document is still filed.
    clock.set(Day(2005, 3, 30));
    {
        CInCStore store(content, false, &host);
        ASSERT_TRUE(store.LoadIndex());
        EXPECT_EQ(Filed(store), (std::vector<uint16_t>{6}));
    }
    // On the expiry day it is withdrawn and its descriptor deleted. With nothing filed, Ready is
    // false.
    clock.set(Day(2005, 3, 31));
    CInCStore store(content, false, &host);
    ASSERT_TRUE(store.LoadIndex());
    EXPECT_TRUE(Filed(store).empty());
    EXPECT_TRUE(CInCIndex::TableBit(store.Index()->GetTable(), 6));
    EXPECT_FALSE(fs::exists(content / "00006.InC"));
    EXPECT_FALSE(store.Ready());
}

TEST_F(StoreFixture, ABadIndexIsSetAsideAndAStoredStateSurvivesANewDocument)
{
    Write(Doc(20));
    // A large file of 'x' bytes does not read as an index, so it is set aside as index.bad and the
    // index is rebuilt from the descriptors.
    ASSERT_TRUE(WriteFileBytes(content / "index.dat", std::vector<uint8_t>(300000, 'x')));
    {
        CInCStore store(content, false, &host);
        ASSERT_TRUE(store.LoadIndex());
        EXPECT_TRUE(fs::exists(content / "index.bad"));
        store.Defer(20, CInCStore::Now() + 3600);
    }
    Write(Doc(10));
    CInCStore store(content, false, &host);
    ASSERT_TRUE(store.LoadIndex());
    // Filing the new document 10 does not reset 20: it keeps its flags and time and stays on the
    // schedule.
    EXPECT_EQ(Filed(store), (std::vector<uint16_t>{10, 20}));
    InCEntryHead deferred = Head(store, 20);
    EXPECT_EQ(deferred.flags, kInCFlagDeferred | kInCFlagOpened);
    EXPECT_EQ(deferred.time, CInCStore::Now() + 3600);
    ASSERT_EQ(store.Schedule().size(), 1u);
    // 20 is deferred rather than new, so NextNew gives 10.
    EXPECT_EQ(store.NextNew(), 10);
}

// An index cut short within its entries: set aside whole and told, the entries that read keep the
// user's states, the others are filed again as new.
TEST_F(StoreFixture, AnIndexCutShortIsSetAsideAndTheEntriesThatReadKeepTheirStates)
{
    Write(Doc(10));
    Write(Doc(20));
    {
        CInCStore store(content, false, &host);
        ASSERT_TRUE(store.LoadIndex());
        store.Defer(10, CInCStore::Now() + 3600);
        store.Defer(20, CInCStore::Now() + 7200);
    }
    // Both deferrals are now stored in index.dat, with 20's entry last.
    std::vector<uint8_t> cut = *ReadFileBytes(content / "index.dat", UINT64_MAX);
    cut.resize(cut.size() - 30); // into the head of the last entry, document 20's
    ASSERT_TRUE(WriteFileBytes(content / "index.dat", cut));

    CInCStore store(content, false, &host);
    ASSERT_TRUE(store.LoadIndex());
    // The set-aside copy holds exactly the damaged bytes.
    EXPECT_EQ(ReadFileBytes(content / "index.bad", UINT64_MAX), cut);
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(messages.texts()[0].substr(0, messages.texts()[0].find('\n')),
              "index.dat is damaged: Quorvantis could read only 1 of its entries; the others are built again from the "
              "documents.");
    // The entry that read keeps its deferral; 20 comes back flagged new and not deferred.
    EXPECT_EQ(Head(store, 10).flags, kInCFlagDeferred | kInCFlagOpened);
    EXPECT_EQ(Head(store, 20).flags & (kInCFlagDeferred | kInCFlagNew), kInCFlagNew);
}

TEST_F(StoreFixture, TheTimerRebuildsFirstThenOpensDeferralsInTimeOrder)
{
    Write(Doc(1));
    Write(Doc(2));
    CInCStore store(content, false, &host);
    // Construction only queues one timer callback; loading waits for it to run.
    EXPECT_EQ(PendingTimerCallbacks(), 1);
    // Before the load, OnTimer does nothing and returns false.
    EXPECT_FALSE(store.OnTimer(5));
    // Running the queued callback loads the index and tells the host it is ready.
    RunTimerCallbacks();
    ASSERT_TRUE(store.Loaded());
    EXPECT_EQ(host.loaded, std::vector<bool>{true});
    // "On start up" is clear by default: nothing opened by itself.
    EXPECT_TRUE(host.opened.empty());

    // From 08:00, nine is 09:00 and ten is 10:00. The schedule orders by time, so 2 comes first
    // although it was deferred second.
    int64_t nine = CInCStore::Now() + 3600, ten = nine + 3600;
    store.Defer(1, ten);
    store.Defer(2, nine);
    ASSERT_EQ(store.Schedule().size(), 2u);
    EXPECT_EQ(store.Schedule().front().number, 2);
    // At 08:00 neither deferral is due yet.
    RunTimerCallbacks();
    EXPECT_TRUE(host.opened.empty());
    // At 10:00 both are due; each run opens one, the earliest first, as an AutoView.
    clock.set(Day(2005, 3, 1, 10));
    RunTimerCallbacks();
    RunTimerCallbacks();
    EXPECT_EQ(host.opened, (std::vector<std::pair<uint16_t, bool>>{{2, true}, {1, true}}));
    // Once the timer has opened 2, its flags under mask 0xF0 are kInCFlagNotAutoViewed alone.
    EXPECT_EQ(Head(store, 2).flags & 0xF0, kInCFlagNotAutoViewed);
}

TEST_F(StoreFixture, AutoViewAtStartUpFollowsTheSettingsWord)
{
    EXPECT_TRUE(Registry::Instance().setU32("Settings", "InfoCentreFlags", 3));
    InCDocumentSpec first = Doc(65535);
    first.displayFlags = 0x08;
    Write(first);
    Write(Doc(4));
    CInCStore store(content, false, &host);
    RunTimerCallbacks();
    // Only 65535 opens at start up, the one these display flags put in the priority queue; the
    // plain new document 4 does not.
    EXPECT_EQ(host.opened, (std::vector<std::pair<uint16_t, bool>>{{65535, true}}));
    EXPECT_EQ(store.PriorityQueue(), std::vector<uint16_t>{65535});
}

TEST_F(StoreFixture, ASecondDisplayIsRefusedExceptTheIntroduction)
{
    InCDocumentSpec intro = Doc(1, "Ludrin Ossery");
    intro.title = "Introduction";
    // Titled "Introduction", document 1 is the one Introduction() reports.
    Write(intro);
    Write(Doc(2));
    // Listing no files, document 3 cannot be retrieved when opened.
    InCDocumentSpec blank = Doc(3);
    blank.files.clear();
    Write(blank);
    CInCStore store(content, false, &host);
    ASSERT_TRUE(store.LoadIndex());
    EXPECT_EQ(store.Introduction(), 1);
    EXPECT_TRUE(store.ShowIntroduction());
    // A second request for the open introduction is refused without a message.
    EXPECT_FALSE(store.ShowIntroduction());
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(store.OpenDocument(2, false));
    // Document 2 already has a window, so an AutoView display of it is refused with a message.
    EXPECT_FALSE(store.OpenDocument(2, true));
    EXPECT_FALSE(store.OpenDocument(3, false));
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{"Quorvantis cannot create a second display of this InfoCentre document.",
                                                          "Quorvantis cannot retrieve InfoCentre document number 00003.\n"}));
    EXPECT_TRUE(store.IsOpen(0));
    // Windows for 1 and 2 are open, so refreshing all but 2's reloads only the introduction's, one
    // reload.
    store.RefreshOtherWindows(2);
    EXPECT_EQ(host.reloads, 1);
    // Without a host no window can be created, so opening fails.
    CInCStore bare(content, false, nullptr);
    ASSERT_TRUE(bare.LoadIndex());
    EXPECT_FALSE(bare.OpenDocument(2, false));
    EXPECT_EQ(messages.shown().size(), 2u);
}

TEST_F(StoreFixture, NextWalksPriorityThenDueThenNewDocuments)
{
    InCDocumentSpec first = Doc(5);
    // These display flags put 5 in the priority queue.
    first.displayFlags = 0x08;
    Write(first);
    Write(Doc(6));
    Write(Doc(7));
    // Its category is disabled below, so the walk never reaches 8.
    Write(Doc(8, "Hidden"));
    Write(Doc(9));
    // The disabled line carries trailing spaces and CRLF, yet it still matches "Hidden".
    ASSERT_TRUE(WriteFileBytes(content / "disabled_categories.txt",
                               std::vector<uint8_t>{'H', 'i', 'd', 'd', 'e', 'n', ' ', ' ', '\r', '\n'}));
    {
        CInCStore store(content, false, &host);
        ASSERT_TRUE(store.LoadIndex());
        // Deferred to 08:01, 9 is due once the clock reaches 09:00.
        store.Defer(9, CInCStore::Now() + 60);
    }
    clock.set(Day(2005, 3, 1, 9));
    CInCStore store(content, false, &host);
    ASSERT_TRUE(store.LoadIndex());
    EXPECT_EQ(store.DueQueue(), std::vector<uint16_t>{9});
    // StartAutoView opens the priority document first.
    store.StartAutoView();
    ASSERT_EQ(host.opened.size(), 1u);
    EXPECT_EQ(host.opened[0].first, 5);

    std::vector<std::pair<uint16_t, uint16_t>> walk; // number, mode
    uint16_t shown = 5;
    while (store.HasNext()) {
        InCDocSummary summary;
        uint16_t number = 0;
        ASSERT_NE(store.OpenNext(true, shown, number, summary), 0);
        // Marking each visited document keeps OpenNext from offering it again. The size check ends
        // a walk that would otherwise never stop.
        store.SetEntryState(number, kInCFlagNotAutoViewed, 0);
        walk.emplace_back(number, store.Mode());
        shown = number;
        ASSERT_LT(walk.size(), 10u);
    }
    // The due document comes before the new ones. Mode is 2 for due and 3 for new, and new
    // documents follow in ascending order.
    EXPECT_EQ(walk, (std::vector<std::pair<uint16_t, uint16_t>>{{9, 2}, {6, 3}, {7, 3}}));
    // By the end 7's window is open and 5's is not.
    EXPECT_TRUE(store.IsOpen(7));
    EXPECT_FALSE(store.IsOpen(5));
}
