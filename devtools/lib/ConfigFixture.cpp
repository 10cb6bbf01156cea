// "Quorva.cfg" images in any of the layouts the loader reads.
#include "devtools/lib/ConfigFixture.h"

#include "chartmodel/GraphSettingLayout.h"
#include "core/ColumnDef.h"
#include "core/ConfigFamilies.h"
#include "core/ConfigItem.h"
#include "core/PackedDate.h"
#include "platform/ByteOrder.h"

#include <memory>
#include <span>

namespace qv::dev {

namespace {

// Serialises a ConfigState into one byte image, in the order the layout's version and sub-version
// allow; run() is meant to be called once per writer, since it takes the buffer.
class FixtureWriter {
public:
    FixtureWriter(const ConfigState& state, const ConfigFixtureLayout& layout)
        : s_(state), layout_(layout)
    {
    }

    // Writes the header, the option blocks and each setting family in file order, and then the
    // total size.
    std::vector<uint8_t> run()
    {
        out_.bytes("ZQAA", 4);
        out_.u8(layout_.version);
        out_.u8(layout_.subVersion);
        out_.zeros(2);
        out_.u16(s_.optionsB.databaseWordA());
        out_.u16(s_.optionsB.databaseDate());
        // Size placeholder: 4 magic + 1 + 1 + 2 zeros + 2 + 2 bytes puts it at offset 12, which
        // the patch at the end overwrites with the final image size.
        out_.u32(0);
        out_.bytes(s_.optionsB.data(), OptionBlockB::kSize);
        out_.u16(uint16_t(kCurrentSettingTableBytes));
        out_.bytes(s_.currentSettings.data(), kCurrentSettingTableBytes);

        listTables();
        tables(s_.tranTables, false, true);
        graphs(s_.dailyGraphs);
        // Intraday graphs and the newer families exist only from version 3 on.
        if (current())
            graphs(s_.intradayGraphs);
        out_.bytes(s_.optionsA.data(), OptionBlockA::kSize);
        // Families are skipped only for version 1 below the given sub-version: deal and cash
        // tables need 3, news tables 9 and data-mining tables and graphs 14. Versions 2 and up
        // always get them.
        if (!(v() == 1 && sub() < 3)) {
            tables(s_.dealTables, true, true);
            tables(s_.cashTables, false, true);
        }
        if (!(v() == 1 && sub() < 9))
            tables(s_.newsTables, true, true);
        if (!(v() == 1 && sub() < 14)) {
            tables(s_.dataMiningTables, true, true);
            for (size_t i = 0; i < kSettingSlots; ++i)
                WriteConfigItem(out_, uint8_t(i), s_.dataMiningGraphs.records[i].bytes,
                                s_.dataMiningGraphs.names[i]);
        }
        if (current())
            newerFamilies();
        out_.patchU32(12, uint32_t(out_.size()));
        return out_.take();
    }

private:
    uint8_t v() const { return layout_.version; }
    uint8_t sub() const { return layout_.subVersion; }
    bool current() const { return v() >= 3; }

    // Item layout: u16 length, type byte, name length byte, NUL-terminated name, optional sort
    // byte, data. The length counts name bytes with their terminator plus data plus lengthAdjust;
    // the sort byte enters it only through lengthAdjust.
    void item(uint8_t type, std::span<const uint8_t> data, const std::optional<std::string>& name,
              const int8_t* sort, long lengthAdjust)
    {
        size_t nameBytes = name ? name->size() + 1 : 0;
        // E.g. name "Ab" (3 bytes with NUL), 10 data bytes and adjust 0 give 13.
        out_.u16(uint16_t(long(nameBytes + data.size()) + lengthAdjust));
        out_.u8(type);
        out_.u8(uint8_t(nameBytes));
        if (name)
            out_.cString(*name);
        if (sort)
            out_.i8(*sort);
        out_.bytes(data.data(), data.size());
    }

    void listTables()
    {
        for (size_t i = 0; i < kSettingSlots; ++i) {
            const auto& slot = s_.listTables.designs[i];
            // List designs always carry a sort byte, but their length counts it only below
            // sub-version 23 (adjust 1), not from 23 on.
            item(uint8_t(i), slot.chain, slot.name, &slot.sort, sub() < 23 ? 1 : 0);
        }
    }

    void tables(const TableFamily& family, bool hasSort, bool hasStyles)
    {
        for (size_t i = 0; i < kSettingSlots; ++i) {
            const auto& slot = family.designs[i];
            item(uint8_t(i), slot.chain, slot.name, hasSort ? &slot.sort : nullptr, 0);
            // A style item follows each design only above sub-version 21.
            if (hasStyles && sub() > 21)
                WriteConfigItem(out_, uint8_t(i), family.styles[i].bytes, std::nullopt);
        }
    }

    void graphs(const NamedRecordFamily<GraphSetting>& family)
    {
        for (size_t i = 0; i < kSettingSlots; ++i) {
            const auto& name = family.names[i];
            long nameBytes = name ? long(name->size() + 1) : 0;
            // Up to sub-version 21 the adjust cancels the name, so the length is data size plus 4
            // whatever the name. E.g. name "Ab": 3 + data + (4 - 3).
            item(uint8_t(i), family.records[i].bytes, name, nullptr, sub() <= 21 ? 4 - nameBytes : 0);
        }
    }

    void newerFamilies()
    {
        for (size_t i = 0; i < kSettingSlots; ++i)
            WriteConfigItem(out_, uint8_t(i), s_.listTables.styles[i].bytes, std::nullopt);
        // Each trade table writes its named record and then its unnamed chain; the type byte
        // cycles through the slot numbers.
        for (size_t i = 0; i < s_.tradeTables.size(); ++i) {
            const auto& entry = s_.tradeTables[i];
            auto type = uint8_t(i % kSettingSlots);
            WriteConfigItem(out_, type, entry.record.bytes, entry.name);
            item(type, entry.chain, std::nullopt, nullptr, 0);
        }
        for (size_t i = 0; i < kSettingSlots; ++i) {
            std::span<const uint8_t> data = s_.tickers.records[i].bytes;
            // Tickers are cut to the layout's byte count, which must not exceed the record's size
            // for first() to be valid.
            WriteConfigItem(out_, uint8_t(i), data.first(layout_.tickerBytes), s_.tickers.names[i]);
        }
        const auto& alarms = s_.intradayAlarms;
        WriteConfigItem(out_, 0, alarms.actions.bytes, alarms.logFile);
        // The sound file entry carries only its name, with empty data.
        WriteConfigItem(out_, 0, {}, alarms.soundFile);
        std::span<const uint8_t> settings = alarms.settings.bytes;
        WriteConfigItem(out_, 0, settings.first(layout_.alarmSettingBytes), std::nullopt);
    }

    const ConfigState& s_;
    ConfigFixtureLayout layout_;
    ByteWriter out_;
};

} // namespace

std::vector<uint8_t> WriteConfigFixture(const ConfigState& state, const ConfigFixtureLayout& layout)
{
    return FixtureWriter(state, layout).run();
}

// Builds an 11-byte record header, then appends the parameters. The length is stored in one byte,
// so record plus title must stay under 256 bytes.
std::vector<uint8_t> OlderColumnRecord(uint8_t kind, uint8_t code, uint8_t width, const std::vector<uint8_t>& parameters,
                                       const std::string& title)
{
    namespace cd = ColumnDefLayout;
    std::vector<uint8_t> record{0, 0, kind, 1, 0, 2, 0, 0, width, 0, code};
    record.insert(record.end(), parameters.begin(), parameters.end());
    // The title goes after the parameters with a NUL, and its start is written into the title
    // offset; with no title that byte stays 0.
    if (!title.empty()) {
        record[cd::TitleOffset] = uint8_t(record.size());
        record.insert(record.end(), title.begin(), title.end());
        record.push_back(0);
    }
    record[cd::Length] = uint8_t(record.size());
    return record;
}

std::vector<uint8_t> OlderColumnChain(const std::vector<uint8_t>& chain)
{
    namespace cd = ColumnDefLayout;
    std::vector<uint8_t> older;
    // Steps by the byte at each record's start and stops at a zero byte or at the end of the
    // chain.
    for (size_t at = 0; at < chain.size() && chain[at] != 0; at += chain[at]) {
        std::vector<uint8_t> record(chain.begin() + long(at), chain.begin() + long(at + chain[at]));
        // Full-size records lose bytes 8 to 23, so a nonzero title offset moves back by those 16
        // bytes. Shorter records are copied unchanged.
        if (record.size() >= kColumnDefBytes) {
            record.erase(record.begin() + 8, record.begin() + 24);
            record[cd::Length] = uint8_t(record.size());
            if (record[cd::TitleOffset] != 0)
                record[cd::TitleOffset] = uint8_t(record[cd::TitleOffset] - 16);
        }
        older.insert(older.end(), record.begin(), record.end());
    }
    older.push_back(0);
    return older;
}

// Converts every table family's chains to the older column layout, adds two older price-history
// columns to the first list design and gives the first daily graph a date range before writing.
std::vector<uint8_t> VersionOneSampleConfig()
{
    namespace gs = graphsetting;
    auto state = std::make_unique<ConfigState>();
    ResetAllConfigFamilies(*state);
    for (ConfigFamily family : kConfigFileOrder)
        if (TableFamily* tables = TableFamilyOf(*state, family))
            for (TableSlot& slot : tables->designs)
                slot.chain = OlderColumnChain(slot.chain);
    std::vector<uint8_t>& first = state->listTables.designs[0].chain;
    std::vector<uint8_t> older = OlderColumnRecord(kColumnPriceHistory, 30, 80);
    const auto change = OlderColumnRecord(kColumnPriceHistory, 56, 110, {}, "Change since");
    older.insert(older.end(), change.begin(), change.end());
    const uint8_t* fourth = GetColumnDef(first.data(), 4);
    // Inserting at that record's offset puts both new records before it.
    first.insert(first.begin() + (fourth - first.data()), older.begin(), older.end());
    GraphSetting& setting = state->dailyGraphs.records[0];
    gs::SetU16(setting, gs::kDateRangeFlags, 0xC0);
    gs::SetU16(setting, gs::kDateRangeStart, PackDate(3, 2, 1997));
    gs::SetU16(setting, gs::kDateRangeEnd, PackDate(28, 11, 1997));
    return WriteConfigFixture(*state, {1, 4, 76, 124});
}

} // namespace qv::dev
