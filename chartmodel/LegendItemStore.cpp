// The legend item record: u32 word 0 (bits 0-11 latest values, 16-27 cursor values), u32 word 1
// (heading bits, items in bits 12-31).
#include "chartmodel/LegendItemStore.h"

#include "platform/ByteOrder.h"
#include "platform/Registry.h"

namespace qv {

namespace {
constexpr size_t kWord0 = 0, kWord1 = 4;
static_assert(kWord1 + 4 == kLegendItemRecordSize);
constexpr uint32_t kValueBits = 0x0FFF0FFF;
constexpr const char* kSection = "Settings";

const char* ValueName(bool intraday) { return intraday ? "LegendItemsRT" : "LegendItems"; }

// A stored value that does not read (another length, value bits no dialog sets) is ignored and the
// built-in items stand, so a damaged setting never empties or garbles the legend.
LegendItemRecord StoredOrBuiltIn(bool intraday)
{
    const auto bytes = Registry::Instance().getBinary(kSection, ValueName(intraday));
    const auto stored = bytes ? DecodeLegendItems(*bytes) : std::nullopt;
    return stored.value_or(BuiltInLegendItems(intraday));
}
} // namespace

LegendItemRecord BuiltInLegendItems(bool intraday)
{
    constexpr uint64_t kHistoricItems = (uint64_t(1) << kItemMain) | (uint64_t(0x1F) << kItemAddedGraph) |
                                        (uint64_t(1) << kItemTrend) | (uint64_t(0xF) << kItemAverage) |
                                        (uint64_t(0xF) << kItemBand);
    if (intraday)
        return {0x003F003F, uint32_t((uint64_t(1) << kItemMain) >> 32) | kHeadingMain | kHeadingSetting};
    return {0x0F0F0F0F, uint32_t(kHistoricItems >> 32) | kHeadingMain | kHeadingSetting};
}

std::vector<uint8_t> EncodeLegendItems(const LegendItemRecord& items)
{
    std::vector<uint8_t> out(kLegendItemRecordSize, 0);
    StoreU32(out.data() + kWord0, items.word0);
    StoreU32(out.data() + kWord1, items.word1);
    return out;
}

std::optional<LegendItemRecord> DecodeLegendItems(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() != kLegendItemRecordSize)
        return std::nullopt;
    const LegendItemRecord items{LoadU32(bytes.data() + kWord0), LoadU32(bytes.data() + kWord1)};
    if (items.word0 & ~kValueBits)
        return std::nullopt;
    return items;
}

LegendItemRecord& ProgramLegendItems(bool intraday)
{
    static LegendItemRecord historic = StoredOrBuiltIn(false);
    static LegendItemRecord intradayItems = StoredOrBuiltIn(true);
    return intraday ? intradayItems : historic;
}

void LoadLegendItems()
{
    for (bool intraday : {false, true})
        ProgramLegendItems(intraday) = StoredOrBuiltIn(intraday);
}

void SaveLegendItems(bool intraday)
{
    Registry::Instance().putBinary(kSection, ValueName(intraday), EncodeLegendItems(ProgramLegendItems(intraday)));
}

} // namespace qv
