// The configuration upgrade: each older version's corrections in ascending order.
#include "core/ConfigUpgrade.h"

#include "core/ColumnDef.h"
#include "core/ColumnSpec.h"
#include "core/ConfigFamilies.h"
#include "core/ConfigFile.h"
#include "core/ConfigFormat.h"
#include "core/ConfigState.h"
#include "core/RegistrySettings.h"
#include "core/SystemDate.h"
#include "core/UpperHooks.h"
#include "core/VexaEdition.h"
#include "platform/ByteOrder.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "platform/Registry.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qv {
namespace {

constexpr const char* kOldServersSection = "RTComms";
constexpr std::array<const char*, 3> kAddressNames{"IPAddress1", "IPAddress2", "IPAddress3"};
constexpr std::array<const char*, 3> kPortNames{"IPAddPort1", "IPAddPort2", "IPAddPort3"};
constexpr std::array<const char*, kTradeTableKinds> kTradeKindWords{"Trade", "Quote", "T & Q"};
constexpr size_t kMaxTradeTableName = 15;

using Graphs = std::array<GraphSetting, kSettingSlots>;

void ForEachGraph(Graphs& working, const std::function<void(GraphSetting&)>& apply)
{
    if (!apply)
        return;
    for (GraphSetting& record : working)
        apply(record);
    for (GraphSetting& record : Config().intradayGraphs.records)
        apply(record);
}

void WriteServer(int i)
{
    Registry& registry = Registry::Instance();
    registry.putString(kOldServersSection, kAddressNames[size_t(i)], DefaultRealTimeAddresses()[size_t(i)]);
    registry.putString(kOldServersSection, kPortNames[size_t(i)], std::to_string(RealTimeServers::kDefaultPort));
}

void NameTradeTables()
{
    for (size_t kind = 0; kind < kTradeKindWords.size(); ++kind) {
        for (size_t i = 0; i < kSettingSlots; ++i) {
            char text[32];
            std::snprintf(text, sizeof text, "%s table %d", kTradeKindWords[kind], int(i + 1));
            Config().tradeTables[kind * kSettingSlots + i].name = std::string(text).substr(0, kMaxTradeTableName);
        }
    }
}

// Version 1 sub-versions that brought what an older file lacks: the graph settings' default range,
// the dates of the price-history columns, and the news index of the current form.
constexpr uint8_t kDateRangesFrom = 5;
constexpr uint8_t kDatedHistoryColumnsFrom = 7;
constexpr uint8_t kNewsIndexFrom = 13;
// Price on a date, its percentage, and the change and percentage change between two dates: each
// took a date (a unit and a count) after the field code; the older record ends at the field code.
constexpr std::array<uint8_t, 4> kDatedHistoryCodes{30, 31, 56, 57};
constexpr uint8_t kDateUnitBits = 7;

// The dates the date dialogs start from: the first date of a range and its last.
struct LatestTradingDates {
    PackedDate first = GetLatestTradingDate(0);
    PackedDate last = GetLatestTradingDate(1);
};

bool TakesTwoDates(uint8_t code) { return code == 56 || code == 57; }

// One of those columns stored without its dates (the own title, when there is one, follows the
// record's fixed part).
bool LacksHistoryDates(std::span<const uint8_t> record)
{
    using namespace ColumnDefLayout;
    if (record.size() <= FieldCode || record[Kind] != kColumnPriceHistory ||
        std::find(kDatedHistoryCodes.begin(), kDatedHistoryCodes.end(), record[FieldCode]) == kDatedHistoryCodes.end())
        return false;
    size_t fixedPart = record[TitleOffset] != 0 ? record[TitleOffset] : record.size();
    return fixedPart < kPriceHistoryDefBytes;
}

void SetHistoryDate(std::vector<uint8_t>& record, size_t unitAt, PackedDate date)
{
    record[unitAt] = uint8_t(record[unitAt] & ~kDateUnitBits); // unit 0: a date
    StoreU16(record.data() + unitAt + 1, date);
}

// The catalogue's record of the column with the stored record's width, look and own title kept and
// the latest trading dates as its dates; nothing when the catalogue has no such record to give.
std::optional<std::vector<uint8_t>> RefreshedHistoryColumn(std::span<const uint8_t> stored,
                                                           const LatestTradingDates& dates)
{
    using namespace ColumnDefLayout;
    const uint8_t code = stored[FieldCode];
    std::span<const uint8_t> entry = GetColumnSpec(code, 0);
    if (entry.size() != kPriceHistoryDefBytes || entry[Kind] != kColumnPriceHistory || entry[TitleOffset] != 0)
        return std::nullopt;
    std::vector<uint8_t> fresh(entry.begin(), entry.end());
    std::copy_n(stored.begin() + Appearance, AppearanceSize, fresh.begin() + Appearance);
    std::copy_n(stored.begin() + Display, SubKind - Display, fresh.begin() + Display);
    std::copy_n(stored.begin() + Width, 2, fresh.begin() + Width);
    SetHistoryDate(fresh, FirstUnit, dates.first);
    if (TakesTwoDates(code))
        SetHistoryDate(fresh, SecondUnit, dates.last);
    if (const char* title = ColumnDefOwnTitle(stored.data())) {
        fresh[TitleOffset] = uint8_t(fresh.size());
        fresh.insert(fresh.end(), title, title + std::char_traits<char>::length(title) + 1);
    }
    if (fresh.size() > 0xFF)
        return std::nullopt;
    fresh[Length] = uint8_t(fresh.size());
    return fresh;
}

// Each of those columns stored without its dates takes the catalogue's record in its place.
void RefreshHistoryColumns(std::vector<uint8_t>& chain, const LatestTradingDates& dates)
{
    if (ValidateColumnLayout(chain) == 0)
        return;
    std::vector<uint8_t> refreshed;
    bool changed = false;
    for (size_t at = 0; chain[at] != 0; at += chain[at]) {
        std::span<const uint8_t> record(chain.data() + at, chain[at]);
        std::optional<std::vector<uint8_t>> fresh;
        if (LacksHistoryDates(record))
            fresh = RefreshedHistoryColumn(record, dates);
        if (fresh)
            record = *fresh;
        changed = changed || fresh.has_value();
        refreshed.insert(refreshed.end(), record.begin(), record.end());
    }
    refreshed.push_back(0);
    if (changed && ValidateColumnLayout(refreshed) != 0)
        chain = std::move(refreshed);
}

// Every table's column chain with the family it belongs to; the trade-list tables run trades, quotes,
// then trades and quotes, twelve of each.
void ForEachTableChain(const std::function<void(ConfigFamily family, std::vector<uint8_t>& chain)>& apply)
{
    ConfigState& config = Config();
    for (ConfigFamily family : kConfigFileOrder)
        if (TableFamily* tables = TableFamilyOf(config, family))
            for (TableSlot& slot : tables->designs)
                apply(family, slot.chain);
    constexpr std::array<ConfigFamily, kTradeTableKinds> kTradeFamilies{
        ConfigFamily::TradeTables, ConfigFamily::QuoteTables, ConfigFamily::TradeQuoteTables};
    for (size_t i = 0; i < config.tradeTables.size(); ++i)
        apply(kTradeFamilies[std::min(i / kSettingSlots, kTradeFamilies.size() - 1)], config.tradeTables[i].chain);
}

void RefreshHistoryColumnsOfEveryTable(const LatestTradingDates& dates)
{
    ForEachTableChain([&](ConfigFamily, std::vector<uint8_t>& chain) { RefreshHistoryColumns(chain, dates); });
}

// Column records before the wide form had no text-column mark, and the reader's widening leaves it
// clear: a name or an EPIC would then be sorted as a number and shown as "####" when it does not fit.
// Each column takes the mark its family's catalogue gives a column of that kind and code; a column the
// catalogue does not know keeps its record as it is.
void MarkTextColumns()
{
    const auto& textColumn = CoreUpperHooks().catalogueTextColumn;
    if (!textColumn)
        return;
    using namespace ColumnDefLayout;
    ForEachTableChain([&](ConfigFamily family, std::vector<uint8_t>& chain) {
        if (ValidateColumnLayout(chain) == 0)
            return;
        for (size_t at = 0; chain[at] != 0; at += chain[at]) {
            uint8_t* record = chain.data() + at;
            if (record[Length] < kColumnDefBytes)
                continue;
            const int text = textColumn(int(family), record[Kind], record[FieldCode]);
            if (text >= 0)
                record[TextColumn] = uint8_t((record[TextColumn] & ~1) | text);
        }
    });
}

// Version 1 kept its own sub-versions. What a file lacks takes the latest trading dates where it
// holds dates, and the news index of those versions must be built again.
void UpgradeVersion1(uint8_t subVersion, Graphs& working)
{
    const LatestTradingDates dates;
    if (subVersion < kDateRangesFrom)
        if (const auto& init = CoreUpperHooks().initDateRangeSettings)
            ForEachGraph(working, [&](GraphSetting& record) { init(record, dates.first, dates.last); });
    if (subVersion < kDatedHistoryColumnsFrom)
        RefreshHistoryColumnsOfEveryTable(dates);
    if (subVersion < kNewsIndexFrom)
        ForceDelete(AppPath("data\\News\\INews.dat"));
}

uint8_t* OptionsA() { return Config().optionsA.data(); }

void ClearOptionBytes(size_t from, size_t to)
{
    std::fill(OptionsA() + from, OptionsA() + to, uint8_t(0));
}

// The option bytes an older file predates: what an older program kept at those places (if anything)
// means nothing here, so they take a fresh configuration's values.
void ClearOptionsAddedAt21To23(uint8_t subVersion)
{
    using A = OptionBlockA;
    if (subVersion < 21)
        ClearOptionBytes(A::kGridListLines, A::kPriceListFlags + 1);
    if (subVersion < 22)
        ClearOptionBytes(A::kFindUseEpic, A::kFindShowAlphabet + 1);
    if (subVersion < 23)
        ClearOptionBytes(A::kColourPalette, A::kGridListLines); // the palette and the previous colours
}

// A chart copied as a picture of the window, printed upright; a fixed copy size of 600 x 400.
void SetCopyAndPrintDefaults()
{
    using A = OptionBlockA;
    OptionsA()[A::kClipboardFlags] = 0;
    OptionsA()[A::kPrintLandscape] = 0;
    StoreU16(OptionsA() + A::kClipboardWidth, 600);
    StoreU16(OptionsA() + A::kClipboardHeight, 400);
}

void UpgradeVersion3(uint8_t subVersion, Graphs& working, int pixelsPerInchY)
{
    ClearOptionsAddedAt21To23(subVersion);
    if (subVersion < 24) {
        WriteServer(2);
        NameTradeTables();
    }
    if (subVersion < 26) {
        for (int i = 0; i < 3; ++i)
            WriteServer(i);
        LoadRealTimeServers();
    }
    if (subVersion < 27) {
        if (subVersion == 26)
            ForceDelete(AppPath("RTLines.cfg"));
        ForEachGraph(working, CoreUpperHooks().clearRetiredLineField);
    }
    if (subVersion < 28)
        SetCopyAndPrintDefaults();
    if (subVersion < 29)
        ForEachGraph(working, CoreUpperHooks().initPivotPointSettings);
    // Below 30 the colour sets the legend's four text and background pairs start from live in the
    // registry, and take their defaults wherever no legend style was stored: nothing to write here.
    if (subVersion < 31)
        if (const auto& remap = CoreUpperHooks().remapOldLevelWords)
            remap();
    if (subVersion < kWideColumnsFrom)
        MarkTextColumns();
    if (subVersion < 32) {
        if (const auto& reset = CoreUpperHooks().resetFontsForScreen)
            reset(pixelsPerInchY);
        ForEachGraph(working, CoreUpperHooks().initSwingChartSettings);
    }
    if (subVersion < 33)
        OptionsA()[kEditionOptionPlace] = 0;
    if (subVersion < 34)
        ForEachGraph(working, CoreUpperHooks().initEventMarkerSettings);
}

} // namespace

void UpgradeConfig(int pixelsPerInchY)
{
    ConfigState& config = Config();
    if (config.version >= kConfigVersion && config.subVersion >= kConfigSubVersion)
        return;
    Graphs working = config.dailyGraphs.records;
    uint8_t subVersion = config.subVersion;
    if (config.version == 1)
        UpgradeVersion1(subVersion, working);
    if (config.version < kConfigVersion) {
        if (const auto& convert = CoreUpperHooks().convertOldIndicatorRecords)
            for (GraphSetting& record : working)
                convert(record);
        // The version-3 corrections all apply to a converted file.
        subVersion = 0;
    }
    // The option holders carry the blocks' values (and what start-up has mended since the load) into
    // the blocks, take the corrected blocks back, and so store them with the save.
    if (const auto& store = CoreUpperHooks().storeOptionBlocks)
        store();
    UpgradeVersion3(subVersion, working, pixelsPerInchY);
    if (const auto& loaded = CoreUpperHooks().optionBlocksLoaded)
        loaded();
    config.dailyGraphs.records = working;
    SaveConfig(-1);
    config.version = kConfigVersion;
    config.subVersion = kConfigSubVersion;
}

} // namespace qv
