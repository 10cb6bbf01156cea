// Price history export: each layout's rows byte for byte, the heading rules, the pence and index
// rules, the from-date, a divisor scale and the daily CSV layout.
#include "core/PriceExport.h"

#include "core/KeyedItemStore.h"
#include "core/LinesAndTextFiles.h"
#include "core/VarInt.h"
#include "devtools/lib/TempFolder.h"
#include "platform/FileOps.h"
#include "support/DatabaseFixture.h"
#include "support/PriceFixtures.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

// Fields LoadShare writes into the share: the first head byte, the first sub-record's price scale
// and its kind.
struct ExportShare {
    uint8_t currency = 0;
    int16_t scale = 100;
    uint8_t kind = SubRecordKind::Ordinary;
};

// Closes of 10025 and 10050 pence on Monday 22 and Wednesday 24 May 2000, nothing on Tuesday, coded
// with the scale (a negative scale is a divisor: 10020 then 10050 with -10).
std::vector<uint8_t> Stream(int16_t scale)
{
    // Each put writes one value with EncodeVarInt, which returns the end of the bytes it used in
    // buf.
    std::vector<uint8_t> body;
    auto put = [&](int32_t v) {
        uint8_t buf[8];
        uint8_t* end = EncodeVarInt(v, buf);
        body.insert(body.end(), buf, end);
    };
    // The first value is the close itself: at scale 100, 10025 x 100 = 1002500; at -10, 10025 / 10
    // = 1002 by integer division, read back as 10020.
    put(scale > 0 ? 10025 * scale : 10025 / -scale);
    body.push_back(kStreamDayC);
    // Then a change on the running value: 25 x 100 = 2500 takes 1002500 to 1005000, 10050 pence;
    // at -10, 1002 + 3 = 1005, read back as 10050.
    put(scale > 0 ? 25 * scale : 3);
    body.push_back(kStreamEnd);
    return body;
}

class PriceExport : public DatabaseFixture {
protected:
    // Builds one share with id 0x4001 whose first sub-record starts on Monday 22 May 2000 with the
    // Stream above, loads it as the whole database and returns the cursor found by its id.
    RecordCursor LoadShare(const ExportShare& s, std::string_view epic = "ABC")
    {
        dev::DbRecord record = dev::ShareRecord(0x4001, "Abcdef Widgets Holdings", 0, epic);
        record.head[0] = s.currency;
        dev::DbSubRecord& sub = record.subRecords[0];
        sub.kind = s.kind;
        sub.priceScale = s.scale;
        sub.firstDate = Date(2000, 5, 22);
        sub.body = Stream(s.scale);
        Load(dev::WriteQuorvaDat(OneEntry({record})));
        return FindRecordById(0x4001, 0);
    }

    // From Monday 4 March 2024, closes in pence: each entry a new stored unit (0 for none) and a change of
    // the running price.
    RecordCursor LoadUnits(const std::vector<std::pair<float, int32_t>>& entries)
    {
        dev::DbRecord record = dev::ShareRecord(0x4001, "Abcdef Widgets Holdings", 0, "ABC");
        dev::DbSubRecord& sub = record.subRecords[0];
        sub.priceScale = 1;
        sub.firstDate = Date(2024, 3, 4);
        sub.body = UnitStream(entries);
        Load(dev::WriteQuorvaDat(OneEntry({record})));
        return FindRecordById(0x4001, 0);
    }

    // Each call starts from an empty string and keeps the return value of WriteShareHistory in
    // wrote for the test to check.
    std::string Write(const RecordCursor& share, const ExportStyle& style)
    {
        std::string out;
        wrote = WriteShareHistory(share, style, out);
        return out;
    }
    bool wrote = false;
};

// The one share holds 10025 and 10050 pence, written as 100.25 and 100.50; each case pairs a
// layout and its flags with the exact bytes expected, every row ending in CR LF.
TEST_F(PriceExport, EachLayoutWritesItsRowsByteForByte)
{
    RecordCursor share = LoadShare({});
    ASSERT_NE(share.record, nullptr);
    struct Case {
        int format;
        uint8_t flags, flags2;
        char delimiter;
        const char* expected;
    };
    const Case cases[] = {
        {kExportCsv, 0x10, 0, '\t', "22/05/00,100.25\r\n24/05/00,100.50\r\n"},
        {kExportCsv, 0x10 | 0x80, 0, ',', "22/05/00,100.25,100.25,100.25,100.25,0.00\r\n"
                                           "24/05/00,100.50,100.50,100.50,100.50,0.00\r\n"},
        {kExportPrn, 0x10, 0, ',', "<ticker>,<date>,<close>\r\nABC,000522,100.25\r\nABC,000524,100.50\r\n"},
        {kExportPrn, 0x98, 0, ',', "<ticker>,<date>,<open>,<high>,<low>,<close>,<volume>\r\n"
                                   "ABC,000522,100.25,100.25,100.25,100.25,0.00\r\n"
                                   "ABC,000524,100.50,100.50,100.50,100.50,0.00\r\n"},
        {kExportPrn, 0x10, 2, ',', "ABC,000522,100.25\r\nABC,000524,100.50\r\n"},
        {kExportCsq, 0x10, 0, ',', "Abcdef Widge,100.25,22/05/00\r\nAbcdef Widge,100.50,24/05/00\r\n"},
        {kExportExp, 0x1A | 0x08, 0, ';', "Abcdef Widgets Holdings\r\n2000/05/22;100.25\r\n2000/05/24;100.50\r\n"},
        {kExportExp, 0x02, 2, '\t', "000522\t100.25\r\n000524\t100.50\r\n"},
        {kExportExp, 0x19, 1, ',', "Abcdef Widgets Holdings\r\n05/22/2000,10025.00\r\n05/24/2000,10050.00\r\n"},
        {kExportDailyCsv, 0x00, 0, ';', "Date,Open,High,Low,Close,Volume\r\n"
                                        "2000-05-22,100.25,100.25,100.25,100.25,0\r\n"
                                        "2000-05-24,100.50,100.50,100.50,100.50,0\r\n"},
    };
    for (const Case& c : cases) {
        const ExportStyle style = ExportStyleFor(c.format, c.flags, c.flags2, c.delimiter, '/');
        // The message names the format and flags, so a failing case can be told apart in the loop.
        EXPECT_EQ(Write(share, style), c.expected) << "format " << c.format << " flags " << int(c.flags);
        EXPECT_TRUE(wrote);
    }
}

// With severalShares each row of the exp layout starts with the ticker; with withHeader off the
// prn layout leaves out the heading row the table's third case writes.
TEST_F(PriceExport, SeveralSharesInOneFileCarryTheTickerAndOneHeading)
{
    RecordCursor share = LoadShare({});
    ExportStyle style = ExportStyleFor(kExportExp, 0x10, 2, ',', '/');
    style.severalShares = true;
    EXPECT_EQ(Write(share, style), "ABC,22/05/00,100.25\r\nABC,24/05/00,100.50\r\n");
    style = ExportStyleFor(kExportPrn, 0x10, 0, ',', '/');
    style.withHeader = false;
    EXPECT_EQ(Write(share, style), "ABC,000522,100.25\r\nABC,000524,100.50\r\n");
}

TEST_F(PriceExport, TheFromDateLeavesEarlierDaysOutAndNothingLaterWritesNothing)
{
    RecordCursor share = LoadShare({});
    ExportStyle style = ExportStyleFor(kExportCsv, 0x10, 0, ',', '/');
    // The from-date itself is left out: only days after it are written, so 22 May gives the 24 May
    // row alone.
    style.fromDate = Date(2000, 5, 22);
    EXPECT_EQ(Write(share, style), "24/05/00,100.50\r\n");
    style.fromDate = Date(2000, 5, 24);
    // Nothing lies after 24 May: the text stays empty and WriteShareHistory reports that nothing
    // was written.
    EXPECT_EQ(Write(share, style), "");
    EXPECT_FALSE(wrote);
}

TEST_F(PriceExport, IndexAndUnknownCurrenciesAreNotDividedAndDivisorScalesKeepTheirValue)
{
    struct Case {
        ExportShare share;
        const char* expected;
    };
    // Currencies 2 and 7 write the stored 10025 undivided; the third share's kind gives three
    // decimals; the divisor scale gives the 10020 traced in Stream.
    const Case cases[] = {
        {{2, 100}, "22/05/00,10025.00\r\n24/05/00,10050.00\r\n"},
        {{7, 100}, "22/05/00,10025.00\r\n24/05/00,10050.00\r\n"},
        {{0, 100, 16}, "22/05/00,100.250\r\n24/05/00,100.500\r\n"},
        {{2, -10}, "22/05/00,10020.00\r\n24/05/00,10050.00\r\n"},
    };
    for (const Case& c : cases) {
        RecordCursor share = LoadShare(c.share);
        EXPECT_EQ(Write(share, ExportStyleFor(kExportCsv, 0x10, 0, ',', '/')), c.expected)
            << "currency " << int(c.share.currency) << " scale " << c.share.scale;
        // Each case loads a fresh database with the same share id, so the last one is freed before
        // the next.
        FreeDatabase(true);
    }
}

// The user's price corrections are always written, as the chart and price list show them; "Use
// adjusted prices" also moves the days before a split or consolidation, corrected days included.
TEST_F(PriceExport, RowsCarryTheCorrectionsAndAdjustedRowsTheCapitalChanges)
{
    // 5p, 5p, then a tenfold consolidation: the unit grows to 10 and the running price carries on, 60p.
    RecordCursor share = LoadUnits({{0, 5}, {0, 0}, {10.0f, 1}});
    // The correction puts 7 pence in open, high, low and close for 5 March; the stream alone gives
    // 5 there, since its second entry changes nothing.
    DayRecord corrected{};
    corrected.date = Date(2024, 3, 5);
    corrected.open = corrected.high = corrected.low = corrected.close = 7;
    // The correction blob is four zero bytes ahead of the day records, stored under the share's
    // key with the correction kind.
    std::vector<uint8_t> blob(4, 0);
    const std::vector<uint8_t> records = CorrectionBytes({corrected});
    blob.insert(blob.end(), records.begin(), records.end());
    PriceCorrectionStore().SetItem(ShareItemKey(0x4001, 0), kPriceCorrectionKind, 0, MakeBlob(blob));
    struct Case {
        int format;
        uint8_t flags;
        const char* expected;
    };
    // The first case writes the corrected 7 and the stream's 5 and 60 as they are; the adjusted
    // cases multiply the two days before the tenfold consolidation by ten, the corrected day
    // included, giving 50 and 70.
    const Case cases[] = {
        {kExportCsv, 0x10, "04/03/24,5.00\r\n05/03/24,7.00\r\n06/03/24,60.00\r\n"},
        {kExportCsv, 0x30, "04/03/24,50.00\r\n05/03/24,70.00\r\n06/03/24,60.00\r\n"},
        {kExportDailyCsv, 0x20, "Date,Open,High,Low,Close,Volume\r\n2024-03-04,50.00,50.00,50.00,50.00,0\r\n"
                                "2024-03-05,70.00,70.00,70.00,70.00,0\r\n2024-03-06,60.00,60.00,60.00,60.00,0\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Write(share, ExportStyleFor(c.format, c.flags, 1, ',', '/')), c.expected) << int(c.flags);
    // The correction store is separate from the database, so it is emptied here to keep this
    // correction out of later tests.
    PriceCorrectionStore().FreeItems();
}

// The daily CSV layout writes a price as it is held, so a quarter-penny close keeps its fraction in
// pounds and a float's last bits show no false figures; the other layouts keep their two decimals.
TEST_F(PriceExport, DailyCsvPricesKeepTheirStoredDecimals)
{
    // Units of a quarter penny: 62 x 0.25 = 15.5 pence on Monday, then one unit more, 63 x 0.25 =
    // 15.75 pence on Tuesday.
    RecordCursor share = LoadUnits({{0.25f, 62}, {0, 1}});
    struct Case {
        int format;
        uint8_t flags2;
        const char* expected;
    };
    // Daily CSV writes 0.155 and 0.1575 pounds with no padding, or 15.50 and 15.75 with the other
    // flags2; the CSV layout keeps two decimals.
    const Case cases[] = {
        {kExportDailyCsv, 0, "Date,Open,High,Low,Close,Volume\r\n2024-03-04,0.155,0.155,0.155,0.155,0\r\n"
                             "2024-03-05,0.1575,0.1575,0.1575,0.1575,0\r\n"},
        {kExportDailyCsv, 1, "Date,Open,High,Low,Close,Volume\r\n2024-03-04,15.50,15.50,15.50,15.50,0\r\n"
                             "2024-03-05,15.75,15.75,15.75,15.75,0\r\n"},
        {kExportCsv, 0, "04/03/24,0.15\r\n05/03/24,0.16\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Write(share, ExportStyleFor(c.format, 0x10, c.flags2, ',', '/')), c.expected) << c.format;
    FreeDatabase(true);
    // Hundredths of a unit of 0.01: 6944 x 0.01f is held as 69.439995.
    share = LoadUnits({{0.01f, 6944}, {0, 2}});
    EXPECT_EQ(Write(share, ExportStyleFor(kExportDailyCsv, 0, 1, ',', '/')),
              "Date,Open,High,Low,Close,Volume\r\n2024-03-04,69.44,69.44,69.44,69.44,0\r\n"
              "2024-03-05,69.46,69.46,69.46,69.46,0\r\n");
}

TEST(PriceExportStyle, FileTypesSetTheirDelimiterAndDateStyle)
{
    // Some file types set their own delimiter or date style whatever is passed: csq uses a comma,
    // exp keeps the tab passed, and a delimiter of 0 gives a comma.
    EXPECT_EQ(ExportStyleFor(kExportPrn, 0x19, 0, '\t', '-').dateStyle, 2);
    EXPECT_EQ(ExportStyleFor(kExportCsq, 0x19, 0, '\t', '-').dateStyle, 16);
    EXPECT_EQ(ExportStyleFor(kExportCsq, 0x19, 0, '\t', '-').delimiter, ',');
    EXPECT_EQ(ExportStyleFor(kExportExp, 0x19, 0, '\t', '-').delimiter, '\t');
    EXPECT_EQ(ExportStyleFor(kExportExp, 0x19, 0, 0, 0).delimiter, ',');
    EXPECT_TRUE(ExportStyleFor(kExportDailyCsv, 0, 0, ',', '/').ohlcv);
    // An unknown format, such as 0, has no extension.
    EXPECT_EQ(ExportExtension(kExportDailyCsv), ".csv");
    EXPECT_EQ(ExportExtension(kExportAllFiles), ".*");
    EXPECT_EQ(ExportExtension(0), "");
}

TEST(PriceExportFiles, AShareFileNeedsAFolderUnder245AndATickerUnder9Characters)
{
    struct Case {
        size_t folder, ticker;
        bool formed;
    };
    // A folder of 244 characters with an 8-character ticker still forms a path; one more folder
    // character, a 9-character ticker or an empty ticker gives the empty string.
    for (const Case& c : {Case{244, 8, true}, Case{245, 8, false}, Case{10, 9, false}, Case{10, 0, false}}) {
        const std::string path = ShareExportPath(std::string(c.folder, 'f'), std::string(c.ticker, 'T'), ".csv");
        EXPECT_EQ(!path.empty(), c.formed) << c.folder << " " << c.ticker;
    }
    // The path is the folder, a slash, the ticker and the extension.
    EXPECT_EQ(ShareExportPath("out", "ABC", ".prn"), "out/ABC.prn");
}

// A one-share export offers the ticker as a file name, or a share's name where it has no ticker.
TEST_F(PriceExport, TheOfferedNameIsTheTickerOrTheNameMadeSafe)
{
    // The dot in BT.A becomes an underscore; runs of spaces and signs become one underscore and
    // are trimmed at the ends, a hyphen stays, and a name with nothing left gives "out".
    struct Case {
        const char* name;
        const char* epic;
        const char* offered;
    } cases[] = {
        {"Abcdef Widgets", "ABC", "ABC"},
        {"BT Group", "BT.A", "BT_A"},
        {"MYCO", "", "MYCO"},
        {" Smith & Nephew (dyn.) ", "", "Smith_Nephew_dyn"},
        {"Self-Build / 2", "", "Self-Build_2"},
        {"&&", "", "out"},
    };
    std::vector<dev::DbRecord> records;
    for (size_t i = 0; i < std::size(cases); ++i)
        records.push_back(dev::ShareRecord(uint16_t(0x4001 + i), cases[i].name, 0, cases[i].epic));
    Load(dev::WriteQuorvaDat(OneEntry(records)));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(OfferedExportName(FindRecordById(uint16_t(0x4001 + i), 0)), cases[i].offered) << cases[i].name;
}

// ExportShareFile returns true only when the user stops the run; false means going on to the next
// share.
TEST_F(PriceExport, ExportShareFileWritesOneFileOrAsksWhenItCannot)
{
    RecordCursor share = LoadShare({});
    dev::TempFolder folder("export-files");
    ShareExportRun run;
    run.style = ExportStyleFor(kExportPrn, 0x10, 0, ',', '/');
    run.folder = folder.path().string();
    run.extension = ".prn";
    EXPECT_FALSE(ExportShareFile(share, run));
    std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(folder / "ABC.prn", UINT64_MAX);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "<ticker>,<date>,<close>\r\nABC,000522,100.25\r\nABC,000524,100.50\r\n");
    // The run keeps the latest date written, 24 May here.
    EXPECT_EQ(run.latest, Date(2000, 5, 24));

    // A folder of 245 characters cannot form a path, so each call shows the "Unable to open file"
    // box and takes the queued answer.
    run.folder = std::string(245, 'f');
    box.queue(MsgAnswer::Ok);
    EXPECT_FALSE(ExportShareFile(share, run)) << "OK goes on with the next share";
    EXPECT_NE(run.latest, 0);
    box.queue(MsgAnswer::Cancel);
    EXPECT_TRUE(ExportShareFile(share, run));
    // Cancel clears latest as well as stopping the run.
    EXPECT_EQ(run.latest, 0) << "Cancel stops";
    EXPECT_EQ(box.texts().back(), "Unable to open file for\n\nAbcdef Widgets Holdings\n\nOK to continue  Cancel to stop");

    ShareExportRun one;
    one.style = ExportStyleFor(kExportPrn, 0x10, 0, ',', '/');
    // With singleFile the rows gather in one.shared rather than in a file, and the second share's
    // rows come without a second heading.
    one.singleFile = true;
    EXPECT_FALSE(ExportShareFile(share, one));
    EXPECT_FALSE(ExportShareFile(share, one));
    EXPECT_EQ(one.shared, "<ticker>,<date>,<close>\r\nABC,000522,100.25\r\nABC,000524,100.50\r\n"
                          "ABC,000522,100.25\r\nABC,000524,100.50\r\n") << "one heading for the file";
}

} // namespace
} // namespace qv::test
