// The find-a-share name index and the list filling over a written database, with extra and imported items.
#include "shell/FindShareIndex.h"

#include "core/ConfigState.h"
#include "core/ExtraRecords.h"
#include "core/Memory.h"
#include "core/RecordLists.h"
#include "core/RecordLookup.h"
#include "core/StringPrintf.h"
#include "core/TableLock.h"
#include "support/DatabaseFixture.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::dev;

namespace {

// Each test loads its own database through the fixture's Load, then adds imported or extra items.
// The name index is rebuilt from all of these at each Fill.
class FindShareIndexTest : public test::DatabaseFixture {
protected:
    // The data lock is made in the constructor, so it exists before any test loads or reads the
    // database.
    FindShareIndexTest() { CreateDataLock(); }

    // Shares in name order: Alpha, Beta (ordinary and preference lines), Delta (renamed from "Old
    // Delta" and before that "Older Delta"), Gamma Gold (excluded class), and the EPICs ABC and ABCD.
    void LoadSmall()
    {
        // The 'O' is the class byte that sits before the EPIC in a record's text.
        DbRecord alpha = ShareRecord(0x4001, "Alpha", 'O', "ABC");
        DbRecord beta = ShareRecord(0x4002, "Beta", 'O', "BET");
        // Beta's second sub-record, marked Preference, gives Beta a second index item (cursor
        // count 1) and a second line, "Beta - Preference".
        beta.subRecords.resize(2);
        beta.subRecords[1].kind = SubRecordKind::Preference;
        DbRecord delta = ShareRecord(0x4003, "Delta", 'O', "ABCD");
        DbRecord gamma = ShareRecord(0x4004, "Gamma Gold", 'O', "GAM");
        // A class of 0x18 in the head is what mode 2 leaves out, so Gamma Gold disappears from the
        // "gold" search there.
        gamma.head[0] = 0x18;
        CompFile comp;
        comp.records.descriptors = {{117, 0x00, {}}};
        // Delta's former names are held as one '|'-separated text under descriptor 117. The fill
        // shows only the first, as "Delta (was Old Delta)".
        comp.records.items.push_back({0x4003, 0, {{117, Text("Old Delta|Older Delta")}}});
        auto compBytes = WriteCompDat(comp);
        Load(WriteQuorvaDat(test::OneEntry({alpha, beta, delta, gamma})), &compBytes);
    }

    // The zero-padded names ("Share 000" to "Share 149") sort by name in the same order as their
    // numbers, so line positions can be checked by number.
    void LoadMany(int count)
    {
        std::vector<DbRecord> records;
        for (int i = 0; i < count; ++i)
            records.push_back(ShareRecord(uint16_t(0x4001 + i), StringPrintf("Share %03d", i), 'O',
                                          StringPrintf("S%03d", i)));
        Load(WriteQuorvaDat(test::OneEntry(records)));
    }

    // An imported item: a record with its name and the EPIC after its class byte.
    void AddImported(uint16_t id, std::string_view name, std::string_view epic)
    {
        // The record is zeroed, and its first two 16-bit fields are its length (96) and its id.
        // RecordId reads that id back in the merge test.
        auto* record = static_cast<uint8_t*>(ProCalloc(96, 1, "test"));
        StoreU16(record, 96);
        StoreU16(record + 2, id);
        // The layout is name, NUL, class 'O', EPIC, NUL. The length byte counts both NULs, and the
        // sub-records begin at 80, past the text.
        std::string text = std::string(name) + '\0' + 'O' + std::string(epic) + '\0';
        record[RecordLayout::TextLength] = uint8_t(text.size());
        std::copy(text.begin(), text.end(), record + RecordLayout::Text);
        StoreU16(record + RecordLayout::FirstSubRecord, 80);
        RecordListNode* node = NewListNode(record, 0);
        // New items go on the head of the list, and ImportedItemCount is kept in step with the
        // list length.
        node->next = ImportedItemList;
        ImportedItemList = node;
        ++ImportedItemCount;
    }

    void AddExtra(uint16_t id, std::string_view name, std::string_view code, uint8_t market)
    {
        ExtraShare share;
        share.id = id;
        share.name = name;
        share.code = code;
        share.second = "second text";
        share.streamKind = 10;
        share.marketCode = market;
        // The market code becomes the line's label when markets are in use: 1 shows as "NYSE:",
        // and 40, outside the table, as "LSE:".
        BuildShareRecord(share);
    }

    static std::vector<std::string> Texts(const FindShareFill& fill)
    {
        std::vector<std::string> texts;
        for (const FindShareLine& line : fill.lines)
            texts.push_back(line.text);
        return texts;
    }

    // The index is built afresh on each call, so items added after LoadSmall are included.
    FindShareFill Fill(const std::string& text, bool useEpic, bool firstLetter, int mode = 0, bool markets = false)
    {
        FindShareQuery query;
        query.text = text;
        query.useEpic = useEpic;
        query.firstLetter = firstLetter;
        query.mode = mode;
        query.marketsInUse = markets;
        return FillFindShareList(BuildNameIndex(), query);
    }
};

} // namespace

TEST_F(FindShareIndexTest, MergesTheThreeSourcesInNameOrderDatabaseFirst)
{
    LoadSmall();
    AddImported(0xF001, "Beta", "BETI");
    AddImported(0xF002, "Aardvark", "AAR");
    AddExtra(0x7001, "Beta", "BETX", 1);
    AddExtra(0x7002, "Zulu", "ZUL", 1);

    std::vector<NameIndexItem> index = BuildNameIndex();
    std::vector<std::pair<uint16_t, uint32_t>> order;
    for (const NameIndexItem& item : index)
        order.push_back({RecordId(item.cursor.record), item.cursor.count});
    std::vector<std::pair<uint16_t, uint32_t>> expected = {
        {0xF002, 0}, {0x4001, 0}, {0x4002, 0}, {0x4002, 1}, {0x7001, 0},
        {0xF001, 0}, {0x4003, 0}, {0x4004, 0}, {0x7002, 0}};
    // Equal names keep a fixed order: the database's lines first, then the extra item, then the
    // imported one. That is why Beta's four items run 0x4002/0, 0x4002/1, 0x7001, 0xF001, with
    // Aardvark ahead of everything.
    EXPECT_EQ(order, expected);
    EXPECT_EQ(index[4].source, ItemSource::Extra);
    EXPECT_EQ(index[5].source, ItemSource::Imported);
    // Nothing is marked in the records: a second build gives the same index.
    EXPECT_EQ(BuildNameIndex().size(), index.size());
}

TEST_F(FindShareIndexTest, KeepsEachPairOnceWhenSourcesRepeatIt)
{
    LoadSmall();
    std::vector<NameIndexItem> database = BuildNameIndex();
    // database[0] is passed again in both other sources. The merge keeps one copy of each record
    // and count pair, so the size does not grow.
    std::vector<NameIndexItem> merged = MergeNameSources(database, {database[0]}, {database[1], database[0]});
    EXPECT_EQ(merged.size(), database.size());
}

TEST_F(FindShareIndexTest, FillsNamesModeByNeighbourhoodContainsAndFormerNames)
{
    LoadSmall();
    FindShareFill all = Fill("", false, true);
    // Beta's two classes are told apart by their share types.
    EXPECT_EQ(Texts(all), (std::vector<std::string>{"Alpha", "Beta - Ordinary", "Beta - Preference",
                                                     "Delta (was Old Delta)", "Gamma Gold"}));
    // An empty text selects the first line.
    EXPECT_EQ(all.selection, 0);

    FindShareFill prefix = Fill("de", false, true);
    EXPECT_EQ(prefix.lines.size(), 5u) << "the neighbourhood is not filtered";
    // With first-letter search, "de" keeps all five lines and only moves the selection to Delta's
    // line, at 3.
    EXPECT_EQ(prefix.selection, 3);

    FindShareFill past = Fill("zz", false, true);
    EXPECT_EQ(past.selection, 4) << "past the last name the last line is selected";

    // Without first-letter search the text is matched anywhere in the line, ignoring case,
    // including the former-name part.
    EXPECT_EQ(Texts(Fill("WAS OLD", false, false)), std::vector<std::string>{"Delta (was Old Delta)"});
    EXPECT_EQ(Texts(Fill("gold", false, false, 2)), std::vector<std::string>{}) << "mode 2 leaves out class 0x18";
    EXPECT_TRUE(Fill("nothing like it", false, false).lines.empty());
}

TEST_F(FindShareIndexTest, FillsEpicModeByPrefixExactAndMarketLabel)
{
    LoadSmall();
    AddExtra(0x7001, "Yankee Corp", "YNK", 1);
    AddExtra(0x7002, "Far Market", "FAR", 40);

    EXPECT_EQ(Texts(Fill("abc", true, true)),
              (std::vector<std::string>{"ABC  Alpha", "ABCD  Delta (was Old Delta)"}));
    // A trailing space asks for the whole EPIC. It sets exact and drops ABCD, which "abc" alone
    // also matched.
    FindShareFill exact = Fill("abc ", true, true);
    EXPECT_TRUE(exact.exact);
    EXPECT_EQ(Texts(exact), std::vector<std::string>{"ABC  Alpha"});

    EXPECT_EQ(Texts(Fill("NYSE:", true, true, 0, true)), std::vector<std::string>{"NYSE:YNK  Yankee Corp"});
    EXPECT_EQ(Texts(Fill("LSE:F", true, true, 0, true)), std::vector<std::string>{"LSE:FAR  Far Market"})
        << "a market outside the table is London's";
    EXPECT_EQ(Texts(Fill("YNK", true, true)), std::vector<std::string>{"YNK  Yankee Corp"});
    // While markets are in use the EPIC alone finds the line that starts with its label.
    EXPECT_EQ(Texts(Fill("ynk", true, true, 0, true)), std::vector<std::string>{"NYSE:YNK  Yankee Corp"});
    EXPECT_EQ(Texts(Fill("abc ", true, true, 0, true)), std::vector<std::string>{"LSE:ABC  Alpha"});
    // When the text already carries a label, only lines with that label match, so NYSE:ABC finds
    // nothing because ABC is London's.
    EXPECT_EQ(Texts(Fill("NYSE:ABC", true, true, 0, true)), std::vector<std::string>{}) << "a label typed holds";
}

// An index keeps its EPIC in its texts only; EPIC mode finds it there as it finds a share's.
TEST_F(FindShareIndexTest, EpicModeFindsIndicesByTheirEpic)
{
    // The index is stored with class byte 10 and the lowercase EPIC "ukx", yet it is listed as
    // "UKX".
    DbRecord index = ShareRecord(0xB605, "FTSE 100", 10, "ukx");
    DbRecord share = ShareRecord(0x4001, "Ukraine Mining", 'O', "UKM");
    Load(WriteQuorvaDat(test::OneEntry({index, share})));
    EXPECT_EQ(Texts(Fill("UKX", true, true)), std::vector<std::string>{"UKX  FTSE 100"});
    // "uk" lists FTSE 100 before Ukraine Mining, in name order, although UKM would sort before
    // UKX.
    EXPECT_EQ(Texts(Fill("uk", true, true)), (std::vector<std::string>{"UKX  FTSE 100", "UKM  Ukraine Mining"}));
    EXPECT_EQ(Texts(Fill("LSE:UKX", true, true, 0, true)), std::vector<std::string>{"LSE:UKX  FTSE 100"});
    EXPECT_EQ(Texts(Fill("UKX", true, true, 0, true)), std::vector<std::string>{"LSE:UKX  FTSE 100"});
}

TEST_F(FindShareIndexTest, ListsAtMostOneHundredLinesFromElevenBeforeTheName)
{
    LoadMany(150);
    FindShareFill first = Fill("", false, true);
    ASSERT_EQ(first.lines.size(), kFindShareLines);
    EXPECT_EQ(first.lines.front().text, "Share 000");

    FindShareFill middle = Fill("Share 050", false, true);
    ASSERT_EQ(middle.lines.size(), kFindShareLines);
    // The fill starts eleven lines before the match: 50 - 11 = 39, so "Share 039" comes first and
    // the selection falls on "Share 050".
    EXPECT_EQ(middle.lines.front().text, "Share 039");
    EXPECT_EQ(middle.lines[size_t(middle.selection)].text, "Share 050");

    FindShareFill tail = Fill("Share 120", false, true);
    // Starting at 120 - 11 = 109 leaves only 150 - 109 = 41 names, fewer than the cap.
    EXPECT_EQ(tail.lines.size(), 150u - 109u);
    // An EPIC prefix ("S") and a contains search ("hare") each match all 150 shares, and both are
    // cut to kFindShareLines.
    EXPECT_EQ(Fill("S", true, true).lines.size(), kFindShareLines);
    EXPECT_EQ(Fill("hare", false, false).lines.size(), kFindShareLines);
}

TEST_F(FindShareIndexTest, FastEpicTakesOnlyAWholeSingleMatch)
{
    LoadSmall();
    AddExtra(0x7001, "Nyse Thing", "NY", 0);
    struct Case {
        const char* text;
        bool fast;
        bool markets;
        bool takes;
    } cases[] = {
        {"ABCD", true, false, true},      // one line, whole EPIC
        {"ABCD", false, false, false},    // Fast EPIC off
        {"ABC", true, false, false},      // two lines match
        {"ABC ", true, false, true},      // exact: one line
        {"BE", true, false, false},       // one record, two lines
        {"LSE:GAM", true, true, true},    // label typed with ":"
        {"LSE:GA", true, true, false},    // shorter than the line's key
        {"NY", true, false, true},
        {"GAM", true, true, true},        // the EPIC alone while markets are in use
        {"GA", true, true, false},
    };
    for (const Case& c : cases) {
        FindShareQuery query;
        query.text = c.text;
        query.useEpic = true;
        query.marketsInUse = c.markets;
        FindShareFill fill = FillFindShareList(BuildNameIndex(), query);
        EXPECT_EQ(FastEpicTakes(fill, query, c.fast), c.takes) << c.text;
    }
    // While markets are in use, a text that starts a label does not take even a whole key.
    FindShareFill fake;
    fake.typed = "NYS";
    fake.lines.push_back({"NYS", "NYS", {}});
    FindShareQuery query;
    query.useEpic = true;
    query.marketsInUse = true;
    EXPECT_FALSE(FastEpicTakes(fake, query, true));
}

TEST_F(FindShareIndexTest, SameShareLinesGatherEqualNames)
{
    LoadSmall();
    std::vector<NameIndexItem> index = BuildNameIndex();
    // index[2] is Beta's preference line, and both Beta lines share its name. Alpha, at index[0],
    // stands alone.
    EXPECT_EQ(SameShareLines(index, index[2].cursor).size(), 2u);
    EXPECT_EQ(SameShareLines(index, index[0].cursor).size(), 1u);
    // The cursor count sits above the low 16 bits and the id below them. For count 1 and id 0x4002
    // this gives 0x14002.
    EXPECT_EQ(FindShareItemData(index[2].cursor), 0x10000u | 0x4002u);
}

TEST(FindShareChoicesTest, RoundTripThroughTheOptionBlock)
{
    // The configuration is reset first, so the defaults come from an empty option block.
    Config() = ConfigState{};
    FindShareChoices fresh = LoadFindShareChoices();
    EXPECT_TRUE(fresh.firstLetter) << "a new configuration starts from the first letter";
    EXPECT_FALSE(fresh.useEpic);
    FindShareChoices set{true, false, true, true, true};
    StoreFindShareChoices(set);
    FindShareChoices back = LoadFindShareChoices();
    EXPECT_TRUE(back.useEpic && !back.firstLetter && back.fastEpic && back.fastEpicQuestionSuppressed && back.showAlphabet);
    // With both Fast EPIC choices set, the test expects 3 in that option byte.
    EXPECT_EQ(Config().optionsA.bytes[OptionBlockA::kFindFastEpic], 3);
    // The configuration is reset again, so the stored choices do not reach later tests.
    Config() = ConfigState{};
}
