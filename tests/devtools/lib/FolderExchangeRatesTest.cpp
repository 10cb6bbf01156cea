// The tools read a folder with the exchange rates the program works with, so a share that reports in
// dollars has the same P/E in the tool's listings as in the program's lists and filters.
#include "devtools/lib/FolderExchangeRates.h"

#include "core/ConfigFamilies.h"
#include "core/ConfigRecords.h"
#include "core/ConfigState.h"
#include "core/ConfigWriter.h"
#include "core/PackedDate.h"
#include "core/RecordAccess.h"
#include "core/VarInt.h"
#include "devtools/lib/DatabaseWriter.h"
#include "devtools/lib/PortfolioText.h"
#include "devtools/lib/TempFolder.h"
#include "platform/ByteOrder.h"
#include "platform/FileOps.h"
#include "support/FakeMessageBox.h"

#include <gtest/gtest.h>

#include <memory>

namespace qv {
namespace {

constexpr uint16_t kShare = 0x4001;

// One share at 910p whose last earnings, 81.6 cents a share, are reported in US dollars.
void WriteFolder(const std::filesystem::path& folder)
{
    dev::DbFile db;
    dev::DbRecord share = dev::ShareRecord(kShare, "Fernhill Retail", 'O', "FER");
    share.items = {dev::MakeItem(0, 81.6f, PackDate(31, 3, 2026))};
    dev::DbSubRecord& sub = share.subRecords[0];
    sub.priceScale = 1;
    sub.firstDate = PackDate(7, 12, 2026);
    uint8_t buf[8];
    sub.body.assign(buf, EncodeVarInt(910, buf));
    sub.body.push_back(' ');
    db.entries.emplace_back().records = {share};
    dev::CompFile comp;
    comp.records.descriptors = {{115, 0xE0, {}}};
    comp.records.items.push_back({kShare, 0, {{115, {3}}}});
    ASSERT_TRUE(dev::WriteDatabaseFolder(folder, db, &comp));
}

// The share's stored ratio, the P/E cell's figure times 100, as the tool loads the folder.
uint16_t ToolRatio(const std::filesystem::path& folder)
{
    uint16_t ratio = 0;
    dev::WithLoadedFolder(folder, [&](std::string&) {
        if (const uint8_t* r = FindRecordById(kShare, 0).record)
            ratio = LoadU16(r + RecordLayout::Ratio);
    });
    return ratio;
}

TEST(FolderExchangeRates, ADollarReporterHasTheProgramsPE)
{
    test::FakeMessageBox box;
    dev::TempFolder dir;
    WriteFolder(dir.path());
    // Without a configuration the program starts with $1.75 to the pound: 910 / (81.6 / 1.75) = 19.52.
    EXPECT_EQ(ToolRatio(dir.path()), 1952);

    auto state = std::make_unique<ConfigState>();
    uint8_t* rates = state->optionsA.bytes.data() + OptionBlockA::kExchangeRates;
    StoreF32(rates, 1.25f);
    StoreF32(rates + 4, 1.6f);
    ASSERT_TRUE(WriteFileBytes(dir.path() / "Quorva.cfg", WriteConfigImage(*state, kWholeConfig)));
    EXPECT_FLOAT_EQ(dev::FolderExchangeRates(dir.path()).usDollar, 1.6f);
    // The folder's own rate: 910 / (81.6 / 1.6) = 17.84.
    EXPECT_EQ(ToolRatio(dir.path()), 1784);

    StoreF32(rates, 0);
    StoreF32(rates + 4, 0);
    ASSERT_TRUE(WriteFileBytes(dir.path() / "Quorva.cfg", WriteConfigImage(*state, kWholeConfig)));
    EXPECT_FLOAT_EQ(dev::FolderExchangeRates(dir.path()).usDollar, kFirstStartExchangeRates.usDollar)
        << "a configuration without rates";
}

} // namespace
} // namespace qv
