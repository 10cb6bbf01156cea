// The price list's rows: closes and OHLC, missing, closed and suspended days, change, volume
// rounding, order, the title and heads.
#include "tools/PriceListRows.h"

#include "core/ConfigState.h"
#include "core/PriceStream.h"
#include "core/VarInt.h"
#include "platform/ByteOrder.h"
#include "platform/Registry.h"
#include "support/DatabaseFixture.h"
#include "support/PriceFixtures.h"
#include "support/PrivateRegistry.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

class PriceListRows : public DatabaseFixture {
protected:
    // Monday 4 March 2024 100.00, Tuesday missing ('C'), Wednesday closed ('A'), Thursday 110.00.
    RecordCursor Share()
    {
        dev::DbRecord record = dev::ShareRecord(0x4001, "Abcdef Widgets", 0, "ABC");
        dev::DbSubRecord& sub = record.subRecords[0];
        sub.priceScale = 1;
        sub.firstDate = Date(2024, 3, 4);
        uint8_t buf[8];
        uint8_t* end = EncodeVarInt(100, buf);
        sub.body.assign(buf, end);
        sub.body.push_back(kStreamDayC);
        sub.body.push_back(kStreamDayA);
        end = EncodeVarInt(10, buf);
        sub.body.insert(sub.body.end(), buf, end);
        sub.body.push_back(kStreamEnd);
        Load(dev::WriteQuorvaDat(OneEntry({record})));
        return FindRecordById(0x4001, 0);
    }

    std::vector<std::string> Texts(const PriceListMode& mode)
    {
        std::vector<std::string> texts;
        for (const PriceListRow& row : BuildPriceListRows(Share(), mode))
            texts.push_back(row.text);
        return texts;
    }

    // From Monday 4 March 2024: each entry a new unit (0 for none) and a change of the running price.
    std::vector<std::string> UnitTexts(const std::vector<std::pair<float, int32_t>>& entries, const PriceListMode& mode)
    {
        dev::DbRecord record = dev::ShareRecord(0x4001, "Abcdef Widgets", 0, "ABC");
        dev::DbSubRecord& sub = record.subRecords[0];
        sub.priceScale = 1;
        sub.firstDate = Date(2024, 3, 4);
        sub.body = UnitStream(entries);
        Load(dev::WriteQuorvaDat(OneEntry({record})));
        std::vector<std::string> texts;
        for (const PriceListRow& row : BuildPriceListRows(FindRecordById(0x4001, 0), mode))
            texts.push_back(row.text);
        return texts;
    }
};

// The stored unit is the price's step: a quarter-penny share lists at its traded price either way; only
// the days before a consolidation (the unit grows tenfold, the running price carried on) are adjusted.
TEST_F(PriceListRows, OnlyASplitOrConsolidationIsAnAdjustment)
{
    PriceListMode mode;
    mode.options.oldestFirst = true;
    const std::vector<std::pair<float, int32_t>> quarter = {{0.25f, 62}, {0, 1}};
    const std::vector<std::string> quarterRows = {"Mon\t04/03/24\t15.50", "Tue\t05/03/24\t15.75"};
    EXPECT_EQ(UnitTexts(quarter, mode), quarterRows);
    const std::vector<std::pair<float, int32_t>> consolidation = {{0, 5}, {0, 0}, {10.0f, 1}};
    EXPECT_EQ(UnitTexts(consolidation, mode),
              (std::vector<std::string>{"Mon\t04/03/24\t5.00", "Tue\t05/03/24\t5.00", "Wed\t06/03/24\t60.00"}));
    mode.options.adjustment = true;
    EXPECT_EQ(UnitTexts(quarter, mode), quarterRows);
    EXPECT_EQ(UnitTexts(consolidation, mode),
              (std::vector<std::string>{"Mon\t04/03/24\t50.00\t(10.000)", "Tue\t05/03/24\t50.00\t(10.000)",
                                        "Wed\t06/03/24\t60.00"}));
}

TEST_F(PriceListRows, RowsByTheOptions)
{
    PriceListMode mode;
    EXPECT_EQ(Texts(mode), (std::vector<std::string>{"Thu\t07/03/24\t110.00", "Wed\t06/03/24\tClosed",
                                                     "Mon\t04/03/24\t100.00"}));
    mode.options.daysWithoutData = true;
    mode.options.oldestFirst = true;
    mode.options.percentChange = true;
    EXPECT_EQ(Texts(mode), (std::vector<std::string>{"Mon\t04/03/24\t100.00\t", "Tue\t05/03/24\tMissing",
                                                     "Wed\t06/03/24\tClosed", "Thu\t07/03/24\t110.00\t+ 10.0%  "}));
    // The first day has no change, but its empty cell keeps the volume under "Volume".
    mode.options.volume = true;
    EXPECT_EQ(Texts(mode).front(), "Mon\t04/03/24\t100.00\t\t0");
    EXPECT_EQ(Texts(mode).back(), "Thu\t07/03/24\t110.00\t+ 10.0%  \t0");
    mode = {};
    mode.editedPrices = true;
    EXPECT_EQ(Texts(mode).front(), "Thu\t07/03/24\t110.00\t110.00\t110.00\t110.00\t0");
    mode = {};
    mode.options.editedOnly = true;
    EXPECT_EQ(Texts(mode), std::vector<std::string>{"No edited prices"});
}

TEST(PriceListText, VolumesKeepFiveDigitsAndTitlesNameTheFields)
{
    struct Case {
        double volume;
        const char* text;
    };
    for (const Case& c : {Case{1234567, "1,234,500"}, Case{1234597, "1,234,600"}, Case{999999, "1,000,000"},
                          Case{12345, "12,345"}, Case{0, "0"}, Case{99999, "99,999"}})
        EXPECT_EQ(FormatPriceListVolume(c.volume), c.text) << c.volume;

    PriceListMode mode;
    EXPECT_EQ(PriceListTitle("Acme", mode), "Price List for Acme - Closing price");
    EXPECT_EQ(PriceListHeads(mode), std::vector<std::string>{"Close"});
    mode.options = {true, true, true, true, false, false, false, true};
    EXPECT_EQ(PriceListTitle("Acme", mode), "Edited Price List for Acme - OHLC, price change, Volume, Adjusted");
    EXPECT_EQ(PriceListHeads(mode),
              (std::vector<std::string>{"Open", "High", "Low", "Close", "Change", "Volume", "Adjustment"}));
}

// The options live in the option block beside the grid lists' flags; a byte the registry still holds
// from before is taken once the blocks are loaded and dropped when they are next saved.
TEST(PriceListStore, OptionsShareTheGridListBytesAndTakeTheRegistryByteOver)
{
    const ConfigState saved = Config();
    PrivateRegistry registry;
    PriceListOptions options;
    options.oldestFirst = true;
    options.volume = true;
    options.separatorLines = true;
    options.editedOnly = true;
    SetPriceListSettings(options);
    const uint8_t* a = Config().optionsA.data();
    EXPECT_EQ(a[OptionBlockA::kGridListLines], 1);
    EXPECT_EQ(a[OptionBlockA::kPriceListFlags], 0x80 | 0x20 | 0x02) << "flag 1 oldest first, flag 5 volume";
    EXPECT_EQ(PriceListSettings(), options);

    EXPECT_TRUE(Registry::Instance().setU32("Settings", "PriceListOptions", 0x01 | 0x04 | 0x40)); // OHLC, change, no-data days
    AdoptRegistryPriceListOptions();
    PriceListOptions adopted;
    adopted.ohlc = true;
    adopted.percentChange = true;
    adopted.daysWithoutData = true;
    EXPECT_EQ(PriceListSettings(), adopted);
    EXPECT_EQ(a[OptionBlockA::kPriceListFlags], 0x10 | 0x04 | 0x40);
    EXPECT_EQ(a[OptionBlockA::kGridListLines], 0);
    DropRegistryPriceListOptions();
    EXPECT_FALSE(Registry::Instance().getU32("Settings", "PriceListOptions"));
    SetPriceListSettings({});
    AdoptRegistryPriceListOptions();
    EXPECT_EQ(PriceListSettings(), PriceListOptions{}) << "nothing left to take";
    Config() = saved;
}

} // namespace
} // namespace qv::test
