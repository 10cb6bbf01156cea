// Tests of the portfolio files "Quorva%03i.por".
#include "portfolio/PortfolioFile.h"

#include "core/ConfigState.h"
#include "core/DMFilter.h"
#include "core/RecordAccess.h"
#include "core/RecordLists.h"
#include "core/SaveProtocol.h"
#include "core/ShareList.h"
#include "core/TaggedFile.h"
#include "devtools/lib/ShareListChain.h"
#include "devtools/lib/TempFolder.h"
#include "platform/ByteOrder.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "portfolio/PortfolioEntryEdits.h"
#include "portfolio/PortfolioRoutines.h"
#include "portfolio/UndoRing.h"
#include "shell/PortfolioAdd.h"
#include "portfolio/Transaction.h"
#include "support/DatabaseFixture.h"

#include <gtest/gtest.h>
#include <random>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace qv;
using namespace qv::test;

namespace {

using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;

// One encoded record for share id in portfolio 4: name as text 0, notes as texts 1 onward, 100
// shares at 2, float values.
std::vector<uint8_t> TransactionBytes(const std::string& name, uint16_t id, uint8_t type = 1,
                                      std::vector<std::string> notes = {})
{
    TransactionFields f;
    f.texts[0] = name;
    for (size_t i = 0; i < notes.size(); ++i)
        f.texts[i + 1] = notes[i];
    f.shareId = id;
    f.type = type;
    f.flags = TransactionFlag::FloatValues;
    f.shares = 100;
    f.price = 2;
    f.date = 0x3000;
    f.portfolioNumber = 4;
    return *EncodeTransaction(f);
}

// The same record as a version-1 file stored it: the bytes 76-155 of today's layout did not exist
// yet, and six bytes from 70 (the length first) stood where they begin.
std::vector<uint8_t> AsVersion1(const std::vector<uint8_t>& current)
{
    // The first 70 bytes are common to both layouts.
    std::vector<uint8_t> old(current.begin(), current.begin() + 70);
    // Six zero bytes stand at 70-75, where the old layout kept its length.
    old.resize(76, 0);
    // The 80 bytes 76-155 are skipped, so a record of N bytes becomes N - 80.
    old.insert(old.end(), current.begin() + 156, current.end());
    StoreU32(&old[0], uint32_t(old.size()));
    // The old record keeps its length twice: as a u32 at 0 and as a u16 at 70.
    StoreU16(&old[70], uint16_t(old.size()));
    return old;
}

// A portfolio file as bytes: the tagged header, the name block behind a length byte, the share
// entries, the settings, then the transactions behind their total length.
std::vector<uint8_t> FileImage(uint8_t version, const std::string& nameBlock, const Pairs& pairs,
                               const std::vector<std::vector<uint8_t>>& transactions)
{
    ByteWriter out;
    TaggedFileHeader h;
    h.tag = file_tag::kPortfolio;
    h.version = version;
    h.write(out);
    out.u8(uint8_t(nameBlock.size()));
    out.bytes(nameBlock.data(), nameBlock.size());
    // The entry size counts 8 bytes a pair plus the zero word that ends them: three pairs give 28.
    out.u32(uint32_t(pairs.size() * 8 + 4));
    for (auto [id, second] : pairs) {
        out.u32(id);
        out.u32(second);
    }
    out.u32(0);
    // Only version 2 and later hold the 80 settings bytes, here 0 to 79 so that a copied block can
    // be checked.
    if (version >= 2)
        for (int i = 0; i < 80; ++i)
            out.u8(uint8_t(i));
    size_t total = 0;
    for (const auto& t : transactions)
        total += t.size();
    out.u32(uint32_t(total));
    for (const auto& t : transactions)
        out.bytes(t.data(), t.size());
    return out.take();
}

// Works in a temporary program folder with fresh settings and a database of two shares, 0x4001
// Alpha Mining and 0x4002 Bravo Oil.
class PortfolioFiles : public DatabaseFixture {
protected:
    void SetUp() override
    {
        SetProgramFolder(dir.path());
        Config() = ConfigState{};
        dev::DbFile db = OneEntry({dev::ShareRecord(0x4001, "Alpha Mining", 'O', "ALM"),
                                   dev::ShareRecord(0x4002, "Bravo Oil", 'O', "BRV")});
        Load(dev::WriteQuorvaDat(db));
    }
    // Frees the portfolio chain and share lists and resets the file hooks so that nothing leaks
    // into the next test.
    void TearDown() override
    {
        FreePortfolioChain();
        dev::FreeShareListChain();
        CurrentShareList() = nullptr;
        GetPortfolioFileHooks() = PortfolioFileHooks{};
    }

    void put(const std::string& name, const std::vector<uint8_t>& bytes) { EXPECT_TRUE(WriteFileBytes(AppPath(name), bytes)); }
    // An unreadable file reads as an empty vector.
    std::vector<uint8_t> get(const std::string& name) { return ReadFileBytes(AppPath(name), UINT64_MAX).value_or(std::vector<uint8_t>{}); }

    static std::vector<std::string> Names(const Portfolio* p)
    {
        std::vector<std::string> names;
        for (const Transaction* t = p->transactions; t; t = t->next)
            names.emplace_back(t->text(0));
        return names;
    }

    dev::TempFolder dir;
};

} // namespace

// The name block gives the name Income and flags 5; share 0x4999 is not in the database, so it
// becomes the missing entry instead of a counted one.
TEST_F(PortfolioFiles, AFinalSaveWritesTheFileKeepsMemoryAndALoadGivesItBackByteExact)
{
    std::vector<uint8_t> image =
        FileImage(3, std::string("Income\x05\x00", 8), {{0x4002, 0}, {0x4001, 1}, {0x4999, 7}},
                  {TransactionBytes("Alpha Mining", 0x4001, 1, {"bought", "", "note 3"}),
                   TransactionBytes("Bravo Oil", 0x4002, 3), TransactionBytes("Gone plc", 0x4999, 2)});
    put("Quorva004.por", image);
    const std::vector<uint8_t> original = image;
    Portfolio* p = LoadPortfolio(4, false, 0, 0);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, "Income");
    EXPECT_EQ(p->flags, 5);
    EXPECT_EQ(CountPortfolioEntries(*p), 2u);
    EXPECT_EQ(p->entries[1].count, 1u);
    ASSERT_TRUE(p->missing);
    EXPECT_EQ(p->missing->id, 0x4999);
    EXPECT_EQ(p->missing->second, 7);
    EXPECT_EQ(Names(p), (std::vector<std::string>{"Alpha Mining", "Bravo Oil", "Gone plc"}));
    EXPECT_EQ(p->transactions->text(3), "note 3");

    // The share missing from the database is written back; the bytes are those that were read.
    std::vector<uint8_t> rebuilt = BuildPortfolioImage(*p);
    // The rebuilt image is compared at its own length and with the header word at 12 taken from
    // it; every other byte must be as it was read.
    image.resize(rebuilt.size());
    StoreU32(&image[12], LoadU32(&rebuilt[12]));
    EXPECT_EQ(rebuilt, image);

    // A stale interim copy, which a final save must remove.
    put("Quorva004.new", {1, 2, 3});
    ASSERT_TRUE(SavePortfolio(p, true));
    // The final save writes the rebuilt image, keeps the file it replaced as .old, and leaves
    // neither .new nor por.tem behind.
    EXPECT_EQ(get("Quorva004.por"), rebuilt);
    EXPECT_EQ(get("Quorva004.old"), original);
    EXPECT_FALSE(ReadFileBytes(AppPath("Quorva004.new"), UINT64_MAX));
    EXPECT_FALSE(ReadFileBytes(AppPath("por.tem"), UINT64_MAX));
    // A save leaves memory as it was, so a second save (the exit after File > Save) writes it all again.
    EXPECT_EQ(Names(p), (std::vector<std::string>{"Alpha Mining", "Bravo Oil", "Gone plc"}));
    ASSERT_TRUE(p->missing);
    ASSERT_TRUE(SavePortfolio(p, true));
    EXPECT_EQ(get("Quorva004.por"), rebuilt);
    // The second save rotates the first save's file into .old.
    EXPECT_EQ(get("Quorva004.old"), rebuilt);
    TaggedFileHeader h;
    ByteReader in(rebuilt);
    h.read(in);
    // The entry size word follows the 16-byte header and the 9-byte name block of length byte and
    // "Income\x05\x00".
    uint32_t entryBytes = LoadU32(&rebuilt[16 + 9]);
    // The transactions are what remains after the header, name block, entry size word, entries, 80
    // settings bytes and the transactions' length word.
    size_t transactionBytes = rebuilt.size() - (16 + 9 + 4 + entryBytes + 80 + 4);
    EXPECT_EQ(h.word12, 6 + entryBytes + transactionBytes + 10);
}

// Portfolio 7 has both a final and an interim file, portfolio 12 only a final one.
TEST_F(PortfolioFiles, AnInterimSaveWritesTheNewCopyOnlyAndOutranksTheFinalFileAtTheNextLoad)
{
    put("Quorva007.por", FileImage(3, std::string("Final\0\0", 7), {{0x4001, 0}}, {}));
    put("Quorva007.new", FileImage(3, std::string("Interim\0\0", 9), {{0x4002, 0}}, {}));
    put("Quorva012.por", FileImage(3, std::string("Other\0\0", 7), {}, {}));
    LoadPortfolios();
    int user = 0;
    for (Portfolio* p = PortfolioChain(); p; p = p->next)
        if (p->number < 1000) {
            ++user;
            if (p->number == 7) {
                EXPECT_EQ(p->name, "Interim");
            }
        }
    EXPECT_EQ(user, 2);

    Portfolio* seven = PortfolioChain();
    while (seven->number != 7)
        seven = seven->next;
    // After the name change an interim save must leave .por byte for byte as it was and write the
    // whole new image to .new.
    seven->name = "Changed";
    std::vector<uint8_t> final = get("Quorva007.por");
    ASSERT_TRUE(SavePortfolio(seven, false));
    EXPECT_EQ(get("Quorva007.por"), final);
    EXPECT_EQ(get("Quorva007.new"), BuildPortfolioImage(*seven));
}

// Two filters are added, and the stored filter position 2 points at "Cheap shares".
TEST_F(PortfolioFiles, PresetPortfoliosComeFirstInTheirOrderAndTheCurrentListTakesAlarmsGlobal)
{
    for (const char* name : {"Cheap shares", "Other"}) {
        auto filter = std::make_unique<DMFilter>();
        filter->name = name;
        InsertFilter(std::move(filter));
    }
    ASSERT_EQ(FindFilterPosition("Cheap shares"), 2);
    StoreU16(Config().optionsA.data() + OptionBlockA::kFilterPosition, 2);
    LoadPortfolios();
    std::vector<std::pair<uint16_t, std::string>> chain;
    for (Portfolio* p = PortfolioChain(); p; p = p->next)
        chain.emplace_back(p->number, p->name);
    std::vector<std::pair<uint16_t, std::string>> expected = {
        {0xFF05, "Cheap shares"}, {0xFF04, "Alarms - Global"}, {0xFF03, "Alarms"},
        {0xFF02, "New Highs"},    {0xFF01, "New Lows"}};
    // The filter-fed portfolio comes first, named after its filter, then the presets in descending
    // number.
    EXPECT_EQ(chain, expected);
    EXPECT_EQ(PortfolioChain()->type, kFilterPreset);
    EXPECT_EQ(PortfolioChain()->changed, 1);
    ASSERT_TRUE(CurrentShareList());
    // The current list shows the chain's second portfolio, "Alarms - Global".
    EXPECT_EQ(CurrentShareList()->source, PortfolioChain()->next);

    // Saving the filter-fed portfolio only records where its filter stands.
    StoreU16(Config().optionsA.data() + OptionBlockA::kFilterPosition, 0);
    EXPECT_TRUE(SavePortfolio(PortfolioChain(), true));
    EXPECT_EQ(LoadU16(Config().optionsA.data() + OptionBlockA::kFilterPosition), 2);
    // The filter list is global and would otherwise carry into later tests.
    ClearFilterList();
}

// A list left on the filter-fed portfolio comes back on it when it names a filter (its views fill it
// with that filter's rows); one that names none has no rows, and the list shows "Alarms - Global".
TEST_F(PortfolioFiles, AListLeftOnTheFilterFedPortfolioComesBackOnItWhenItNamesAFilter)
{
    auto filter = std::make_unique<DMFilter>();
    filter->name = "Large Companies";
    InsertFilter(std::move(filter));
    // Each case stores a current portfolio number and a filter position, and names the portfolio
    // the current list must show after loading.
    const struct {
        int32_t storedCurrent;
        uint16_t filterPosition;
        uint16_t shown;
    } cases[] = {
        {kFilterPortfolioNumber, 1, kFilterPortfolioNumber},
        {kFilterPortfolioNumber, 0, 0xFF04},
        {kNoPortfolioNumber, 1, 0xFF04},
        {kNewHighsNumber, 1, kNewHighsNumber},
    };
    for (const auto& c : cases) {
        StoreCurrentPortfolioNumber(c.storedCurrent);
        StoreU16(Config().optionsA.data() + OptionBlockA::kFilterPosition, c.filterPosition);
        // The current filter is cleared so that only the stored position can name a filter.
        SetCurrentFilter(nullptr);
        LoadPortfolios();
        ASSERT_TRUE(CurrentShareList());
        ASSERT_TRUE(CurrentShareList()->source) << c.storedCurrent;
        EXPECT_EQ(CurrentShareList()->source->number, c.shown) << c.storedCurrent << " " << c.filterPosition;
    }
    StoreCurrentPortfolioNumber(kNoPortfolioNumber);
    ClearFilterList();
}

// On a first start no filter position is stored: the filter-fed portfolio takes the current filter's
// name, so that it shows shares at once; without any filter it keeps the default name.
TEST_F(PortfolioFiles, AFirstStartNamesTheFilterFedPortfolioAfterTheCurrentFilter)
{
    // No stored position and no filters: the filter-fed portfolio keeps its default name and is
    // not marked changed.
    StoreU16(Config().optionsA.data() + OptionBlockA::kFilterPosition, 0);
    LoadPortfolios();
    EXPECT_EQ(PortfolioChain()->name.str(), "Data Mining Results");
    EXPECT_EQ(PortfolioChain()->changed, 0);
    for (const char* name : {"Value", "Momentum"}) {
        auto filter = std::make_unique<DMFilter>();
        filter->name = name;
        InsertFilter(std::move(filter));
    }
    SetCurrentFilter(FilterList()[1].get());
    LoadPortfolios();
    EXPECT_EQ(PortfolioChain()->number, kFilterPortfolioNumber);
    EXPECT_EQ(PortfolioChain()->name.str(), "Value");
    EXPECT_EQ(PortfolioChain()->changed, 1) << "marked for filling";
    ClearFilterList();
}

// A group's file names its members only; loaded, it holds their shares and transactions at once,
// before any view has shown it.
TEST_F(PortfolioFiles, AGroupLoadedHoldsItsMembersSharesAndTransactions)
{
    // Portfolio 4 holds one Alpha Mining transaction; portfolio 9's name block ends in type 3, and
    // the share entry is the only thing its file names.
    put("Quorva004.por", FileImage(3, std::string("Income\0\0", 8), {{0x4001, 0}},
                                   {TransactionBytes("Alpha Mining", 0x4001)}));
    put("Quorva009.por", FileImage(3, std::string("All\0\x03", 5), {{5, 0}}, {}));
    LoadPortfolios();
    Portfolio* group = PortfolioChain();
    while (group && group->number != 9)
        group = group->next;
    ASSERT_TRUE(group);
    ASSERT_EQ(group->type, kGroupPortfolio);
    EXPECT_EQ(Names(group), (std::vector<std::string>{"Alpha Mining"}));
    // The group shows the member's one transaction and one share as soon as it is loaded.
    EXPECT_EQ(CountPortfolioEntries(*group), 1u);
}

// Four one-letter portfolios; the splash hook records the text and position given for each.
TEST_F(PortfolioFiles, TheSplashCountsThePortfolioFilesLoaded)
{
    for (int n : {1, 2, 3, 4})
        put("Quorva00" + std::to_string(n) + ".por", FileImage(3, std::string("P\0\0", 3), {}, {}));
    std::vector<int> positions;
    std::vector<std::string> texts;
    GetPortfolioFileHooks().splashStatus = [&](const std::string& text, int position) {
        texts.push_back(text);
        positions.push_back(position);
    };
    LoadPortfolios();
    // The splash position advances for each of the four files, from 87 to 95.
    EXPECT_EQ(positions, (std::vector<int>{87, 90, 92, 95}));
    EXPECT_EQ(texts.back(), "Loading portfolio P (4 of 4)");
}

TEST_F(PortfolioFiles, NameBlocksOfOlderFilesEndInFlagsAndTypeOnlyWhenSmall)
{
    struct Case {
        uint8_t version;
        std::string block;
        std::string name;
        uint8_t flags, type;
    } cases[] = {
        {2, std::string("Growth\x03", 7), "Growth", 3, 0},
        {2, std::string("Growth\x03\x00", 8), "Growth", 3, 0},
        {2, "Growth", "Growth", 0, 0},
        {2, "Caf\xE9", "Caf\xE9", 0, 0},         // a last byte of 0x80 or more is a letter
        {3, std::string("Caf\xE9\x00\x00", 6), "Caf\xE9", 0, 0},
        {3, std::string("Growth\x90\x03", 8), "Growth", 0x90, 3}, // the version's layout holds
    };
    // Each case loads from its own file number, from Quorva020.por onward.
    uint16_t number = 20;
    for (const Case& c : cases) {
        put("Quorva0" + std::to_string(number) + ".por", FileImage(c.version, c.block, {}, {}));
        Portfolio* p = LoadPortfolio(number++, false, 0, 0);
        ASSERT_TRUE(p) << c.block;
        EXPECT_EQ(p->name, c.name);
        EXPECT_EQ(p->flags, c.flags) << c.block;
        EXPECT_EQ(p->type, c.type) << c.block;
    }
}

// A version 1 record of type 8 with two integer values and one note, loaded into portfolio 2.
TEST_F(PortfolioFiles, AVersion1FileGrowsEachTransactionBy80BytesAndKeepsDefaultSettings)
{
    std::vector<uint8_t> current = TransactionBytes("Alpha Mining", 0x4001, 8, {"kept"});
    std::vector<uint8_t> v1 = AsVersion1(current);
    v1[11] &= 0x7F; // integer values, as the oldest files held them
    StoreI32(&v1[12], 250);
    StoreI32(&v1[40], 300);
    put("Quorva002.por", FileImage(1, std::string("Old\0\0", 5), {{0x4001, 0}}, {v1}));
    Portfolio* p = LoadPortfolio(2, false, 0, 0);
    ASSERT_TRUE(p);
    // A version 1 file has no settings block, so every settings byte stays 0xFF.
    for (uint8_t b : p->settings)
        EXPECT_EQ(b, 0xFF);
    ASSERT_TRUE(p->transactions);
    const std::vector<uint8_t>& r = p->transactions->bytes;
    // The record grows back by the 80 bytes the old layout lacked, and the u16 length at 70 is
    // rewritten to match.
    EXPECT_EQ(r.size(), v1.size() + 80);
    EXPECT_EQ(LoadU16(&r[70]), r.size());
    EXPECT_EQ(LoadF32(&r[12]), 250.0f);
    EXPECT_EQ(LoadF32(&r[40]), 300.0f);
    EXPECT_EQ(r[6], kLatestRowType); // type 8 of the older files
    // Offset 88, inside the grown bytes, holds 2, the number the portfolio was loaded as.
    EXPECT_EQ(LoadU16(&r[88]), 2);
    EXPECT_EQ(p->transactions->text(0), "Alpha Mining");
    EXPECT_EQ(p->transactions->text(1), "kept");
}

// Lengths that do not add up refuse the whole file: what a damaged file would leave is not
// loaded in silence, and the file is kept whole beside the folder's other files.
TEST_F(PortfolioFiles, ATransactionLengthThatDoesNotAddUpRefusesTheFile)
{
    std::vector<uint8_t> good = TransactionBytes("Alpha Mining", 0x4001);
    // Nine lengths for the first record, each too small, too large or one past the real size, and
    // each must refuse the file.
    for (uint32_t length : {0u, 1u, 3u, 100u, 0x10000000u, 0x80000090u, 0x1000u, 60000u, uint32_t(good.size() + 1)}) {
        std::vector<uint8_t> bad = good;
        StoreU32(&bad[0], length);
        const std::vector<uint8_t> image = FileImage(3, std::string("Bad\0\0", 5), {}, {bad, good});
        put("Quorva003.por", image);
        EXPECT_FALSE(LoadPortfolio(3, false, 0, 0)) << length;
        EXPECT_EQ(get("Quorva003.bad"), image) << length;
        // The .bad copy is removed so that the next length's copy is checked alone.
        ForceDelete(AppPath("Quorva003.bad"));
    }
    // One message for each of the nine refused files.
    EXPECT_EQ(box.texts(), std::vector<std::string>(9, "Portfolio is badly formatted"));
}

// A file cut anywhere, or whose second half was written over, is refused with its message, kept
// whole as ".bad", and never becomes the backup: the last good copy (".old") survives the exit.
TEST_F(PortfolioFiles, ACutOrHalfOverwrittenFileIsRefusedAndTheBackupSurvives)
{
    const std::vector<uint8_t> whole =
        FileImage(3, std::string("Growth\0\0", 8), {{0x4001, 0}, {0x4002, 3}},
                  {TransactionBytes("Alpha Mining", 0x4001, 1, {"bought"}), TransactionBytes("Bravo Oil", 0x4002, 1),
                   TransactionBytes("Bravo Oil", 0x4002, 2)});
    std::vector<std::vector<uint8_t>> damaged;
    // Cuts fall every 13 bytes from the end of the tagged header up to one byte short of the
    // whole.
    for (size_t cut = TaggedFileHeader::kSize; cut < whole.size(); cut += 13)
        damaged.emplace_back(whole.begin(), whole.begin() + ptrdiff_t(cut));
    for (uint8_t fill : {0xA5, 0x00, 0xFF}) {
        std::vector<uint8_t> overwritten = whole;
        std::fill(overwritten.begin() + ptrdiff_t(whole.size() / 2), overwritten.end(), fill);
        damaged.push_back(overwritten);
    }
    // One extra byte at the end makes the file damaged as well.
    std::vector<uint8_t> trailing = whole;
    trailing.push_back(0);
    damaged.push_back(trailing);
    for (const std::vector<uint8_t>& bytes : damaged) {
        // A good .old is put back before each damaged .por so that its survival can be checked.
        put("Quorva006.old", whole);
        put("Quorva006.por", bytes);
        LoadPortfolios();
        // The refused file is not in the chain, so the exit save succeeds without writing a .por
        // or touching .old.
        ASSERT_TRUE(SaveAllPortfolios(true)) << bytes.size();
        EXPECT_EQ(get("Quorva006.bad"), bytes) << bytes.size();
        EXPECT_EQ(get("Quorva006.old"), whole) << bytes.size();
        EXPECT_FALSE(ReadFileBytes(AppPath("Quorva006.por"), UINT64_MAX)) << bytes.size();
        ForceDelete(AppPath("Quorva006.bad"));
        // The chain is freed so that the next case loads from the files again.
        FreePortfolioChain();
    }
    EXPECT_EQ(box.texts(), std::vector<std::string>(damaged.size(), "Portfolio is badly formatted"));
}

// The backup is replaced only by a file that reads back whole: one damaged on the disk after it was
// loaded is set aside at the next save instead of being rotated into ".old".
TEST_F(PortfolioFiles, OnlyAFileThatReadsBackWholeBecomesTheBackup)
{
    // .old starts as three junk bytes that the first final save must replace.
    const std::vector<uint8_t> first = FileImage(3, std::string("Kept\0\0", 6), {{0x4001, 0}},
                                                 {TransactionBytes("Alpha Mining", 0x4001)});
    put("Quorva008.por", first);
    put("Quorva008.old", {9, 9, 9});
    Portfolio* p = LoadPortfolio(8, false, 0, 0);
    ASSERT_TRUE(p);
    ASSERT_TRUE(SavePortfolio(p, false));
    // The interim copy must read back whole before anything rotates it.
    EXPECT_TRUE(PortfolioImageReadsWhole(get("Quorva008.new")));
    ASSERT_TRUE(SavePortfolio(p, true));
    EXPECT_EQ(get("Quorva008.old"), first);
    const std::vector<uint8_t> saved = get("Quorva008.por");
    EXPECT_TRUE(PortfolioImageReadsWhole(saved));
    FreePortfolioChain();

    // The file on disk is halved after the load; memory still holds the good portfolio.
    p = LoadPortfolio(8, false, 0, 0);
    ASSERT_TRUE(p);
    std::vector<uint8_t> cut = saved;
    cut.resize(cut.size() / 2);
    put("Quorva008.por", cut);
    // The final save sets the cut file aside as .bad, keeps the earlier .old, and writes the full
    // image again.
    ASSERT_TRUE(SavePortfolio(p, true));
    EXPECT_EQ(get("Quorva008.old"), first);
    EXPECT_EQ(get("Quorva008.bad"), cut);
    EXPECT_EQ(get("Quorva008.por"), saved);
}

TEST_F(PortfolioFiles, DamagedAndRenamedTransactionsAreRebuilt)
{
    // A name holding a control byte, an id missing from the database, and 20 bytes from 136 with
    // no terminating zero.
    std::vector<uint8_t> lost = TransactionBytes("A\x05z", 0x4777);
    std::memset(&lost[136], 'r', 20); // a reference without its zero
    std::vector<uint8_t> renamed = TransactionBytes("Old Bravo Name", 0x4002, 1, {"my note", "second"});
    std::vector<uint8_t> unknown = TransactionBytes("Delisted plc", 0x4555);
    put("Quorva005.por", FileImage(3, std::string("Mixed\0\0", 7), {}, {lost, renamed, unknown}));
    Portfolio* p = LoadPortfolio(5, false, 0, 0);
    ASSERT_TRUE(p);
    // Sorted by name: the renamed share takes the database's name, the unknown share keeps its
    // own, and the damaged one becomes Lost Share.
    EXPECT_EQ(Names(p), (std::vector<std::string>{"Bravo Oil", "Delisted plc", "Lost Share"}));
    const Transaction* t = p->transactions;
    EXPECT_EQ(t->text(1), "my note"); // only the name is replaced
    EXPECT_EQ(t->text(2), "second");
    const Transaction* l = t->next->next;
    // The lost record is rebuilt at 190 bytes, its text at 136 ends in a zero, and its share id at
    // offset 8 is kept.
    EXPECT_EQ(l->bytes.size(), 190u);
    EXPECT_EQ(l->bytes[136], 0);
    EXPECT_EQ(LoadU16(&l->bytes[8]), 0x4777);
}

TEST_F(PortfolioFiles, ADamagedFileGivesItsMessageIsSetAsideAndTheOthersLoad)
{
    // Removing the last 60 bytes cuts into the file's final fields.
    std::vector<uint8_t> truncated = FileImage(3, std::string("Cut\0\0", 5), {{0x4001, 0}}, {});
    truncated.resize(truncated.size() - 60);
    std::vector<uint8_t> negative = FileImage(3, std::string("Neg\0\0", 5), {}, {});
    // Offset 16 + 6 is the entry size word, after the 16-byte header and the name block of
    // "Neg\0\0" behind its length byte; -8 cannot be a size.
    StoreI32(&negative[16 + 6], -8);
    // A version above 3 gives the "too old" message instead of "badly formatted".
    std::vector<uint8_t> future = FileImage(4, std::string("New\0\0", 5), {}, {});
    put("Quorva001.por", truncated);
    put("Quorva002.por", negative);
    put("Quorva003.por", future);
    put("Quorva004.por", FileImage(3, std::string("Fine\0\0", 6), {{0x4001, 0}}, {}));
    LoadPortfolios();
    std::vector<std::string> names;
    for (Portfolio* p = PortfolioChain(); p; p = p->next)
        if (p->number < 1000)
            names.push_back(p->name);
    EXPECT_EQ(names, std::vector<std::string>{"Fine"});
    EXPECT_EQ(box.texts(), (std::vector<std::string>{"Portfolio is badly formatted", "Portfolio is badly formatted",
                                                     "Quorvantis is too old to load portfolio"}));
    // The truncated file is renamed to .bad, not left beside it.
    EXPECT_FALSE(ReadFileBytes(AppPath("Quorva001.por"), UINT64_MAX));
    EXPECT_TRUE(ReadFileBytes(AppPath("Quorva001.bad"), UINT64_MAX));
}

// An interim copy of random bytes is damaged, whatever its version byte happens to be: it is set aside
// and the portfolio's own file is read instead.
TEST_F(PortfolioFiles, AnInterimCopyOfRandomBytesIsCalledDamagedAndTheFinalFileLoads)
{
    const std::vector<uint8_t> good = FileImage(3, std::string("Fine\0\0", 6), {{0x4001, 0}}, {});
    // A fixed seed keeps the random bytes the same on every run.
    std::mt19937 random(7);
    for (uint8_t version : {0, 2, 4, 0xC7}) {
        std::vector<uint8_t> noise(good.size());
        for (uint8_t& b : noise)
            b = uint8_t(random());
        // Byte 4 is set to the version under test, so each version byte gets a try.
        noise[4] = version;
        put("Quorva005.por", good);
        put("Quorva005.new", noise);
        LoadPortfolios();
        ASSERT_TRUE(FindPortfolioByNumber(5)) << int(version);
        EXPECT_EQ(FindPortfolioByNumber(5)->name, "Fine") << int(version);
        EXPECT_EQ(get("Quorva005.bad"), noise) << int(version);
        ForceDelete(AppPath("Quorva005.bad"));
        FreePortfolioChain();
    }
    EXPECT_EQ(box.texts(), std::vector<std::string>(4, "Portfolio is badly formatted"));
}

// Two portfolios added after loading: 1000, which has no file name, and 8, which can be saved.
TEST_F(PortfolioFiles, SavesThatCannotBeMadeAnswerFalseAndAllTheOthersAreStillSaved)
{
    LoadPortfolios();
    Portfolio* chain = PortfolioChain();
    auto append = [&](uint16_t number, const char* name) {
        auto* p = new Portfolio;
        p->number = number;
        p->name = name;
        ResetPortfolioEntries(*p);
        AppendToChain(p);
    };
    append(1000, "Too high");
    append(8, "Eight");
    // One save failing makes the whole call answer false, yet portfolio 8 is still written and
    // only the failure's message is shown.
    EXPECT_FALSE(SaveAllPortfolios(true));
    EXPECT_TRUE(ReadFileBytes(AppPath("Quorva008.por"), UINT64_MAX));
    EXPECT_EQ(box.texts(), std::vector<std::string>{"Unable to save portfolio\nToo high"});
    EXPECT_EQ(MakePortfolioFileName(1000, false), std::nullopt);
    EXPECT_EQ(MakePortfolioFileName(7, true), "Quorva007.new");

    FreeDatabase(true);
    // With the database freed the save of a portfolio in the chain fails.
    EXPECT_FALSE(SavePortfolio(chain->next->next->next->next->next->next, true));
}

// Portfolios 3 and 9 hold two shares and one share.
TEST_F(PortfolioFiles, AReloadShowsEachListItsPortfolioAgain)
{
    put("Quorva003.por", FileImage(3, std::string("Three\0\0", 7), {{0x4001, 0}, {0x4002, 0}}, {}));
    put("Quorva009.por", FileImage(3, std::string("Nine\0\0", 6), {{0x4002, 0}}, {}));
    LoadPortfolios();
    ShareList* nine = GetShareListForSource(FindPortfolioByNumber(9));
    SetShareListSource(CurrentShareList(), FindPortfolioByNumber(3), 0, 0, true, false);
    // The save stores the current list's portfolio number, 3.
    ASSERT_TRUE(SaveAllPortfolios(false));
    EXPECT_EQ(StoredCurrentPortfolioNumber(), 3);

    LoadPortfolios();
    // After the reload each list shows the same portfolio, with its share count.
    ASSERT_TRUE(nine->source);
    EXPECT_EQ(nine->source->number, 9);
    EXPECT_EQ(ShareListCount(nine), 1);
    ASSERT_TRUE(CurrentShareList()->source);
    EXPECT_EQ(CurrentShareList()->source->number, 3);
    EXPECT_EQ(ShareListCount(CurrentShareList()), 2);
}

TEST_F(PortfolioFiles, ASaveTheDiskRefusesKeepsTheOldFileAndEverythingInMemory)
{
    std::vector<uint8_t> image = FileImage(3, std::string("Kept\0\0", 6), {{0x4001, 0}},
                                           {TransactionBytes("Alpha Mining", 0x4001)});
    put("Quorva002.por", image);
    Portfolio* p = LoadPortfolio(2, false, 0, 0);
    ASSERT_TRUE(p);
    // Each pass fails a different save step.
    for (SaveStep failing : {SaveStep::Write, SaveStep::Flush, SaveStep::Replace}) {
        // The hook answers true for the step it is to fail.
        SetSaveFaultHook([failing](SaveStep step) { return step == failing; });
        EXPECT_FALSE(SavePortfolio(p, true));
        // A failed save leaves the final file unchanged, no por.tem behind, and the transactions
        // in memory.
        EXPECT_EQ(get("Quorva002.por"), image);
        EXPECT_FALSE(ReadFileBytes(AppPath("por.tem"), UINT64_MAX));
        EXPECT_TRUE(p->transactions);
    }
    SetSaveFaultHook({});
    EXPECT_TRUE(SavePortfolio(p, true));
    // The first save that succeeds rotates the untouched original into .old.
    EXPECT_EQ(get("Quorva002.old"), image);
}

// The files a run leaves after the step and its Undo (or Undo and Redo), read back by a new start as
// after a kill: no Exit, no final save. The portfolio recovered from its interim copy comes back in
// its place among the others.
TEST_F(PortfolioFiles, AnUndoneAddIsWhatANewStartAfterAKillShows)
{
    // The add uses the default hooks, with the confirm option set to 0.
    SetPortfolioAddHooks(DefaultPortfolioAddHooks());
    AddToPortfolioConfirmOption = 0;
    const struct {
        const char* what;
        int redos;
        std::vector<uint16_t> income;
    } cases[] = {{"undone", 0, {0x4001}}, {"undone and redone", 1, {0x4001, 0x4002}}};
    for (const auto& c : cases) {
        // Interim copies left by the previous case would outrank the files it puts next.
        for (const char* file : {"Quorva000.new", "Quorva001.new", "Quorva002.new"})
            ForceDelete(AppPath(file));
        put("Quorva000.por", FileImage(3, std::string("Demo Portfolio\0\0", 16), {{0x4001, 0}}, {}));
        put("Quorva001.por", FileImage(3, std::string("Income\0\0", 8), {{0x4001, 0}}, {}));
        put("Quorva002.por", FileImage(3, std::string("Growth\0\0", 8), {}, {}));
        LoadPortfolios();
        GetUndoRing().clear();
        // Adding Bravo Oil to Income writes the interim copy at once.
        ASSERT_TRUE(AddShareToPortfolio(FindPortfolioByNumber(1), FindRecordById(0x4002, 0), "")) << c.what;
        ASSERT_FALSE(get("Quorva001.new").empty()) << "the add reaches the interim copy at once";
        ASSERT_TRUE(GetUndoRing().undo()) << c.what;
        for (int i = 0; i < c.redos; ++i)
            ASSERT_TRUE(GetUndoRing().redo()) << c.what;

        FreePortfolioChain(); // killed: nothing saved on the way out
        GetUndoRing().clear();
        LoadPortfolios();
        std::vector<std::string> order;
        for (Portfolio* p = PortfolioChain(); p; p = p->next)
            if (p->type == kUserPortfolio)
                order.push_back(p->name);
        // Income, read from its interim copy, keeps its place between the other two.
        EXPECT_EQ(order, (std::vector<std::string>{"Demo Portfolio", "Income", "Growth"})) << c.what;
        const Portfolio* income = FindPortfolioByNumber(1);
        ASSERT_TRUE(income) << c.what;
        std::vector<uint16_t> ids;
        for (uint32_t i = 0; i < CountPortfolioEntries(*income); ++i)
            ids.push_back(EntryRecordId(income->entries[i]));
        // Undone, Income holds only Alpha Mining; undone and redone, it holds both shares.
        EXPECT_EQ(ids, c.income) << c.what;
    }
    GetUndoRing().clear();
}

// Removing a share takes its transactions, and deleting a portfolio takes them all: Undo brings them
// back with the row (so the portfolio's value comes back too), and a new start after a kill finds
// them in the files.
TEST_F(PortfolioFiles, UndoBringsBackTheTransactionsARemovalTookAndTheyOutliveAKill)
{
    const std::vector<std::vector<uint8_t>> transactions = {TransactionBytes("Alpha Mining", 0x4001),
                                                            TransactionBytes("Bravo Oil", 0x4002)};
    const std::vector<std::string> both = {"Alpha Mining", "Bravo Oil"};
    // A restart after a kill: the chain and undo ring are dropped and everything is read from the
    // files.
    const auto reloaded = [this] {
        FreePortfolioChain();
        GetUndoRing().clear();
        LoadPortfolios();
        return FindPortfolioByNumber(4);
    };

    put("Quorva004.por", FileImage(3, std::string("Holdings\0\0", 10), {{0x4001, 0}, {0x4002, 0}}, transactions));
    LoadPortfolios();
    Portfolio* p = FindPortfolioByNumber(4);
    ASSERT_TRUE(p);
    ASSERT_EQ(Names(p), both);
    // The undo step is prepared before the change and pushed after it, then the interim save
    // writes the removal to .new.
    PrepareUndoStep(kUndoChange, p, nullptr);
    RemovePortfolioEntries(*p, {p->entries[0]});
    PushUndoStep(kUndoStepRemoveShare, p);
    ASSERT_TRUE(SavePortfolio(p, false));
    EXPECT_EQ(Names(p), std::vector<std::string>{"Bravo Oil"});
    ASSERT_TRUE(GetUndoRing().undo());
    // Undo brings back the removed share's transaction along with its row.
    EXPECT_EQ(Names(p), both);
    EXPECT_EQ(CountPortfolioEntries(*p), 2u);
    p = reloaded();
    ASSERT_TRUE(p);
    EXPECT_EQ(Names(p), both);

    // The step is prepared and pushed before the deletion so that Undo can recreate the portfolio.
    PrepareAndPushUndoStep(kUndoStepDeletePortfolio, kUndoDelete, p, nullptr);
    DeletePortfolio(p);
    ASSERT_FALSE(FindPortfolioByNumber(4));
    ASSERT_TRUE(GetUndoRing().undo());
    Portfolio* again = PortfolioChain();
    while (again && again->name != "Holdings")
        again = again->next;
    ASSERT_TRUE(again);
    const uint16_t number = again->number; // made again under the lowest free number
    EXPECT_EQ(Names(again), both);
    // Every restored transaction carries the portfolio number it was recreated under.
    for (const Transaction* t = again->transactions; t; t = t->next)
        EXPECT_EQ(LoadU16(&t->bytes[TransactionLayout::PortfolioNumber]), number);
    // The restored portfolio and its transactions must also come back from its files.
    reloaded();
    p = FindPortfolioByNumber(number);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, "Holdings");
    EXPECT_EQ(Names(p), both);
    GetUndoRing().clear();
}
