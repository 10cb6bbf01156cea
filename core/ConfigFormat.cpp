// Reading the image of "Quorva.cfg", family by family in file order, with its older layouts.
#include "core/ConfigFormat.h"

#include "core/ColumnDef.h"
#include "core/ConfigDefaults.h"
#include "core/ConfigFamilies.h"
#include "core/ConfigItem.h"

#include <algorithm>

namespace qv {

namespace {

// Sub-versions at which the layout changed.
constexpr uint8_t kSortNotCountedFrom = 23;
// Files at sub-version 21 or below hold no style item after each table design; the test looks only
// at the sub-version, not the version.
constexpr uint8_t kLastWithoutStyles = 21;
// Graph items up to sub-version 21 are read with the CountsFourNotName length rule; from 22 on,
// with the current rule.
constexpr uint8_t kLastGraphLengthOld = 21;
// In version-1 files below sub-version 4, list-table sort bytes are moved one step away from zero
// as they are read: 2 becomes 3, -2 becomes -3, and 0 becomes 1.
constexpr uint8_t kSortShiftedBefore = 4;
// A chain must leave room in its item's 16-bit length word for the longest name.
constexpr size_t kMaxChainBytes = 0xFFFF - 0xFF;

// Reads one image in a single pass. The cursor in_ moves through the file in order, and result_
// collects the header verdict, the failure flag and the corruption flag. Every family is read or
// skipped in turn, because each family's items must be consumed before the next family can be
// found.
class ConfigReader {
public:
    // The observer is held by reference, so it must outlive the reader.
    ConfigReader(ConfigState& state, std::span<const uint8_t> image, int32_t selector,
                 const ConfigPartObserver& observer)
        : state_(state), image_(image), in_(image), selector_(selector), observer_(observer)
    {
    }

    ConfigReadResult run();

private:
    // kWholeConfig (-1) asks for every family. Any other selector names one family and one slot.
    bool whole() const { return selector_ == kWholeConfig; }
    bool familySelected(ConfigFamily family) const
    {
        // A single-slot selector picks a family when its family bits equal that family's mask.
        return whole() || (uint32_t(selector_) & kSelectorFamilyBits) == FamilyMask(family);
    }
    bool wants(ConfigFamily family, uint8_t type) const
    {
        // For example, a selector of a family's mask combined with slot 5 takes only that family's
        // item of type 5; every other item is read only to move past it.
        return whole() ||
               (familySelected(family) && (uint32_t(selector_) & kSelectorSlotBits) == type);
    }
    // True for families that the file's version and sub-version predate.
    bool absent(ConfigFamily family) const;
    bool stylesAbsent() const { return state_.subVersion <= kLastWithoutStyles; }

    // Reads the next item at the cursor and reports its position, length, type and name to the
    // observer.
    bool readItem(bool hasSort, ItemLengthRule rule, ConfigItem& item);
    bool readBlock(const char* section, uint8_t* out, size_t size);
    // Moves past size bytes without copying them. The observer hears of the block only when the
    // skip succeeded; a short image shows up later through in_.ok().
    void skipBlock(const char* section, size_t size);
    void readOptionsB();
    bool readFamily(ConfigFamily family);
    bool readTables(ConfigFamily family, TableFamily& tables);
    bool readChain(std::span<const uint8_t> data, std::vector<uint8_t>& chain);
    bool readGraphs(ConfigFamily family, NamedRecordFamily<GraphSetting>& graphs);
    bool readDataMiningGraphs();
    bool readTickers();
    bool readListStyles();
    bool readTradeKind(ConfigFamily family);
    void readOptionsA();
    void readTrailingItems();

    ConfigState& state_;
    std::span<const uint8_t> image_;
    ByteReader in_;
    int32_t selector_;
    const ConfigPartObserver& observer_;
    // The label sent with each item to the observer; run sets it to the current family's name.
    const char* section_ = "";
    ConfigReadResult result_;
};

// The labels passed to the observer for each family's items.
const char* SectionName(ConfigFamily family)
{
    switch (family) {
    case ConfigFamily::ListTables: return "list tables";
    case ConfigFamily::TranTables: return "transaction tables";
    case ConfigFamily::DailyGraphs: return "daily graph settings";
    case ConfigFamily::IntradayGraphs: return "intraday graph settings";
    case ConfigFamily::DealTables: return "dealing tables";
    case ConfigFamily::CashTables: return "cash tables";
    case ConfigFamily::NewsTables: return "news tables";
    case ConfigFamily::DataMiningTables: return "data-mining tables";
    case ConfigFamily::DataMiningGraphs: return "data-mining graphs";
    case ConfigFamily::ListStyles: return "list table styles";
    case ConfigFamily::TradeTables: return "Trade tables";
    case ConfigFamily::QuoteTables: return "Quote tables";
    case ConfigFamily::TradeQuoteTables: return "T & Q tables";
    case ConfigFamily::Tickers: return "ticker settings";
    }
    // A value not listed above gets an empty label.
    return "";
}

bool ConfigReader::readItem(bool hasSort, ItemLengthRule rule, ConfigItem& item)
{
    size_t start = in_.position();
    if (!ReadConfigItem(in_, hasSort, rule, item))
        return false;
    if (observer_)
        observer_({section_, start, in_.position() - start, item.head.type, item.name});
    return true;
}

bool ConfigReader::readBlock(const char* section, uint8_t* out, size_t size)
{
    size_t start = in_.position();
    if (!in_.bytes(out, size))
        return false;
    if (observer_)
        observer_({section, start, size, -1, std::nullopt});
    return true;
}

void ConfigReader::skipBlock(const char* section, size_t size)
{
    size_t start = in_.position();
    if (in_.skip(size) && observer_)
        observer_({section, start, size, -1, std::nullopt});
}

// Version 1 sub-version 10, for instance, has news tables (10 ≥ 9) but no data-mining families (10
// < 14). Version 2 has all of those but none of the version-3 families. Families not listed here
// are present in every version.
bool ConfigReader::absent(ConfigFamily family) const
{
    uint8_t v = state_.version;
    uint8_t sub = state_.subVersion;
    switch (family) {
    case ConfigFamily::IntradayGraphs:
    case ConfigFamily::ListStyles:
    case ConfigFamily::TradeTables:
    case ConfigFamily::QuoteTables:
    case ConfigFamily::TradeQuoteTables:
    case ConfigFamily::Tickers:
        return v < 3;
    case ConfigFamily::DealTables:
    case ConfigFamily::CashTables:
        return v == 1 && sub < 3;
    case ConfigFamily::NewsTables:
        return v == 1 && sub < 9;
    case ConfigFamily::DataMiningTables:
    case ConfigFamily::DataMiningGraphs:
        return v == 1 && sub < 14;
    default:
        return false;
    }
}

// The header verdict comes from TestConfigHeader over the whole image. A rejected header returns
// before any setting in state is touched.
ConfigReadResult ConfigReader::run()
{
    TaggedFileHeader header;
    header.read(in_);
    result_.header = TestConfigHeader(image_);
    if (result_.header != HeaderVerdict::Accepted)
        return result_;
    // The version is stored before any family is read, because absent, readChain and the length
    // rules all depend on it.
    state_.version = header.version;
    state_.subVersion = header.subVersion;
    readOptionsB();
    for (auto family : kConfigFileOrder) {
        section_ = SectionName(family);
        // After the first failure the cursor position can't be trusted, so every later family gets
        // its defaults instead of being read.
        if (result_.failed) {
            ResetConfigFamily(state_, family);
        } else if (absent(family)) {
            // An absent family gets defaults only when it is selected. A single-slot restore of
            // another family leaves it as it is.
            if (familySelected(family))
                ResetConfigFamily(state_, family);
        } else if (!readFamily(family)) {
            result_.failed = true;
            ResetConfigFamily(state_, family);
        }
        // OptionBlockA lies in the file right after the intraday-graph position. It is read there
        // whenever no failure came before, even when the intraday family itself was absent.
        if (family == ConfigFamily::IntradayGraphs && !result_.failed)
            readOptionsA();
        // Whole loads only: the data-mining settings are unpacked from a word inside OptionBlockA.
        if (family == ConfigFamily::DataMiningGraphs && whole())
            state_.dataMining.unpack(state_.optionsA.dataMiningWord());
    }
    section_ = "trailing items";
    // The trailing items are read only on a whole load; a single-slot restore stops after the last
    // family.
    if (whole())
        readTrailingItems();
    return result_;
}

// OptionBlockB is followed by a 16-bit length and that many bytes of current settings. A
// single-slot read skips both and leaves memory as it was.
void ConfigReader::readOptionsB()
{
    uint16_t n = 0;
    if (!whole()) {
        skipBlock("OptionBlockB", OptionBlockB::kSize);
        in_.u16(n);
        skipBlock("current settings", n);
        result_.failed = !in_.ok();
        return;
    }
    if (!readBlock("OptionBlockB", state_.optionsB.data(), OptionBlockB::kSize)) {
        result_.failed = true;
        return;
    }
    in_.u16(n);
    // A length above kCurrentSettingTableBytes counts as a failure, so the copy can never run past
    // the current-settings table.
    if (n > kCurrentSettingTableBytes || !readBlock("current settings", state_.currentSettings.data(), n))
        result_.failed = true;
}

void ConfigReader::readOptionsA()
{
    if (whole())
        readBlock("OptionBlockA", state_.optionsA.data(), OptionBlockA::kSize);
    else
        skipBlock("OptionBlockA", OptionBlockA::kSize);
    // Only called while result_.failed is false, so this can set the flag but never clear an
    // earlier failure.
    result_.failed = !in_.ok();
}

// Families with a table array go through readTables. Graphs, list styles and tickers have their
// own readers. Every other family is read as one of the trade kinds.
bool ConfigReader::readFamily(ConfigFamily family)
{
    if (auto* tables = TableFamilyOf(state_, family))
        return readTables(family, *tables);
    switch (family) {
    case ConfigFamily::DailyGraphs:
        return readGraphs(family, state_.dailyGraphs);
    case ConfigFamily::IntradayGraphs:
        return readGraphs(family, state_.intradayGraphs);
    case ConfigFamily::DataMiningGraphs:
        return readDataMiningGraphs();
    case ConfigFamily::ListStyles:
        return readListStyles();
    case ConfigFamily::Tickers:
        return readTickers();
    default:
        return readTradeKind(family);
    }
}

// Fills chain with a column chain of at most kMaxChainBytes bytes. Empty data gives a chain
// holding only its ending 0. A failure marks the image as corrupted as well as failing the family.
bool ConfigReader::readChain(std::span<const uint8_t> data, std::vector<uint8_t>& chain)
{
    if (data.empty()) {
        chain.assign(1, 0);
        return true;
    }
    // Chains written before kWideColumnsFrom are widened first, and only the widened chain is
    // checked.
    if (state_.subVersion < kWideColumnsFrom) {
        auto wide = WidenColumnChain(data);
        if (!wide || wide->size() > kMaxChainBytes || ValidateColumnLayout(*wide) == 0) {
            result_.corrupted = true;
            return false;
        }
        chain = std::move(*wide);
        return true;
    }
    // ValidateColumnLayout gives the chain's length, or 0 when the layout is unsound. Bytes after
    // that length are dropped.
    size_t length = ValidateColumnLayout(data);
    if (length == 0) {
        result_.corrupted = true;
        return false;
    }
    chain.assign(data.begin(), data.begin() + long(length));
    return true;
}

// Each of the kSettingSlots slots holds a design item, followed by a style item in families that
// have styles when the file is new enough. Every item is read, wanted or not, so that the cursor
// keeps its place.
bool ConfigReader::readTables(ConfigFamily family, TableFamily& tables)
{
    bool hasSort = FamilyHasSortByte(family);
    bool listTables = family == ConfigFamily::ListTables;
    // List tables before sub-version 23 count the sort byte in the item's length word.
    auto rule = listTables && state_.subVersion < kSortNotCountedFrom ? ItemLengthRule::CountsSortByte
                                                                      : ItemLengthRule::Current;
    bool styles = FamilyHasStyleItems(family) && !stylesAbsent();
    for (size_t i = 0; i < kSettingSlots; ++i) {
        ConfigItem item;
        if (!readItem(hasSort, rule, item))
            return false;
        if (wants(family, item.head.type)) {
            // In a family that needs names, a wanted design without a name fails the whole family.
            if (FamilyNeedsNames(family) && item.head.nameLength == 0)
                return false;
            auto& slot = tables.designs[item.head.type];
            if (!readChain(item.data, slot.chain))
                return false;
            slot.name = item.name;
            int8_t sort = item.sort;
            // The old shift is applied before the sort byte is stored; families without a sort
            // byte ignore it.
            if (listTables && state_.version == 1 && state_.subVersion < kSortShiftedBefore)
                sort = int8_t(sort >= 0 ? sort + 1 : sort - 1);
            if (hasSort)
                slot.sort = sort;
        }
        if (!styles)
            continue;
        if (!readItem(false, ItemLengthRule::Current, item))
            return false;
        if (wants(family, item.head.type) && !ReadItemData(item, tables.styles[item.head.type]))
            return false;
    }
    return true;
}

bool ConfigReader::readGraphs(ConfigFamily family, NamedRecordFamily<GraphSetting>& graphs)
{
    // Only wanted items change a record and its name. The rest are read and passed over.
    auto rule = state_.subVersion <= kLastGraphLengthOld ? ItemLengthRule::CountsFourNotName
                                                         : ItemLengthRule::Current;
    for (size_t i = 0; i < kSettingSlots; ++i) {
        ConfigItem item;
        if (!readItem(false, rule, item))
            return false;
        if (!wants(family, item.head.type))
            continue;
        if (!ReadItemData(item, graphs.records[item.head.type]))
            return false;
        graphs.names[item.head.type] = item.name;
    }
    return true;
}

bool ConfigReader::readDataMiningGraphs()
{
    auto& graphs = state_.dataMiningGraphs;
    for (size_t i = 0; i < kSettingSlots; ++i) {
        ConfigItem item;
        if (!readItem(false, ItemLengthRule::Current, item))
            return false;
        if (!wants(ConfigFamily::DataMiningGraphs, item.head.type))
            continue;
        // At most kSize bytes are copied. With shorter data, the bytes of the record past the data
        // keep whatever they held before.
        auto data = item.data.first(std::min(item.data.size(), DataMiningGraph::kSize));
        std::copy(data.begin(), data.end(), graphs.records[item.head.type].bytes.begin());
        graphs.names[item.head.type] = item.name;
    }
    return true;
}

bool ConfigReader::readTickers()
{
    auto& tickers = state_.tickers;
    for (size_t i = 0; i < kSettingSlots; ++i) {
        ConfigItem item;
        if (!readItem(false, ItemLengthRule::Current, item))
            return false;
        if (!wants(ConfigFamily::Tickers, item.head.type))
            continue;
        auto& record = tickers.records[item.head.type];
        // Two sizes are accepted. An item of the older size is copied, then bytes 76, 78–81 and
        // 84–99 are zeroed. Data of any other size fails the family.
        if (item.data.size() == TickerSetting::kOlderSize) {
            std::copy(item.data.begin(), item.data.end(), record.bytes.begin());
            record.bytes[76] = 0;
            std::fill(record.bytes.begin() + 78, record.bytes.begin() + 82, 0);
            std::fill(record.bytes.begin() + 84, record.bytes.begin() + 100, 0);
        } else if (item.data.size() == TickerSetting::kSize) {
            std::copy(item.data.begin(), item.data.end(), record.bytes.begin());
        } else {
            return false;
        }
        tickers.names[item.head.type] = item.name;
    }
    return true;
}

// Stored in the list tables' style array, the same array that readTables fills for families with
// style items.
bool ConfigReader::readListStyles()
{
    for (size_t i = 0; i < kSettingSlots; ++i) {
        ConfigItem item;
        if (!readItem(false, ItemLengthRule::Current, item))
            return false;
        if (wants(ConfigFamily::ListStyles, item.head.type) &&
            !ReadItemData(item, state_.listTables.styles[item.head.type]))
            return false;
    }
    return true;
}

// Each trade kind owns kSettingSlots entries starting at base. For example, kind 2 uses entries
// from 2 × kSettingSlots. Each slot holds a record item followed by a column-chain item.
bool ConfigReader::readTradeKind(ConfigFamily family)
{
    size_t base = size_t(TradeKindOf(family)) * kSettingSlots;
    for (size_t i = 0; i < kSettingSlots; ++i) {
        ConfigItem item;
        if (!readItem(false, ItemLengthRule::Current, item))
            return false;
        if (wants(family, item.head.type)) {
            auto& entry = state_.tradeTables[base + item.head.type];
            if (!ReadItemData(item, entry.record))
                return false;
            entry.name = item.name;
        }
        if (!readItem(false, ItemLengthRule::Current, item))
            return false;
        if (wants(family, item.head.type) &&
            !readChain(item.data, state_.tradeTables[base + item.head.type].chain))
            return false;
    }
    return true;
}

// The alarms come last in the file. They are reset when an earlier family failed or when the
// file's version is older than kConfigVersion.
void ConfigReader::readTrailingItems()
{
    if (result_.failed || state_.version < kConfigVersion) {
        ResetIntradayAlarms(state_);
        return;
    }
    // Reading goes into a copy, so a failure part way never leaves half-read alarms in state. On
    // failure the alarms are reset.
    IntradayAlarmConfig alarms = state_.intradayAlarms;
    ConfigItem actions, sound, settings;
    // Three items in order: the actions record, whose name is the log file; the sound item, of
    // which only the name is used; and the settings record.
    bool ok = readItem(false, ItemLengthRule::Current, actions) &&
              ReadItemData(actions, alarms.actions) &&
              readItem(false, ItemLengthRule::Current, sound) &&
              readItem(false, ItemLengthRule::Current, settings) &&
              ReadItemData(settings, alarms.settings);
    if (!ok) {
        result_.failed = true;
        ResetIntradayAlarms(state_);
        return;
    }
    // Settings of the older size get default indicators, since their data holds none.
    if (settings.data.size() == RTAlarmSettingsRecord::kOlderSize)
        SetDefaultAlarmIndicators(alarms.settings);
    alarms.logFile = actions.name;
    alarms.soundFile = sound.name;
    state_.intradayAlarms = std::move(alarms);
}

} // namespace

// Checks the tag and the version range without reading any setting. An image too short for a
// header is BadlyFormatted.
HeaderVerdict TestConfigHeader(std::span<const uint8_t> image)
{
    ByteReader in(image);
    TaggedFileHeader header;
    if (!header.read(in))
        return HeaderVerdict::BadlyFormatted;
    return TestHeaderCombined(header, file_tag::kConfiguration, kConfigOldestVersion, kConfigVersion);
}

// One reader per call; nothing carries over from an earlier read.
ConfigReadResult ReadConfigImage(ConfigState& state, std::span<const uint8_t> image, int32_t selector,
                                 const ConfigPartObserver& observer)
{
    return ConfigReader(state, image, selector, observer).run();
}

} // namespace qv
