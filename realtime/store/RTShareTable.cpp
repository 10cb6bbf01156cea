// The intraday share table: sorted keys, instrument records and names.
#include "realtime/store/RTShareTable.h"

#include "core/RecordAccess.h"

#include <algorithm>
#include <map>
#include <utility>

namespace qv {
namespace {

// Keys grow 200 past the current count, and the result is capped at 0xFFFF. Instruments grow by 32
// at a time, and names grow by 256 bytes past what a new name needs.
constexpr uint16_t kKeyGrowth = 200;
constexpr uint16_t kInstrumentGrowth = 32;
constexpr uint32_t kNameGrowth = 256;
// Dropped name bytes must pass both this and half the used bytes before SetRTName compacts.
constexpr uint32_t kNameCompactionSlack = 64u * 1024;
// While this is null, IsShareInDatabase answers false for every share.
RTDatabaseLookup g_lookup = nullptr;

// This returns 0 once the count reaches 0xFFFE. Number 0 is never a real record, so Instrument(0)
// gives null. Example: with count 1 and capacity 1, capacity becomes 33 and record 1 is handed
// out.
uint16_t NewInstrument(RTShareTable& table, uint16_t share, uint8_t exchange)
{
    // Number 0 is never handed out, so record 0 stays unused.
    if (table.instrumentCount == 0)
        table.instrumentCount = 1;
    if (table.instrumentCount >= 0xFFFE)
        return 0;
    if (table.instrumentCount >= table.instrumentCapacity) {
        table.instrumentCapacity = uint16_t(std::min<uint32_t>(0xFFFE, table.instrumentCapacity + kInstrumentGrowth));
        table.instruments.resize(table.instrumentCapacity);
    }
    uint16_t number = table.instrumentCount++;
    RTInstrument& rec = table.instruments[number];
    // The slot is reset explicitly, so it starts with zero names, close and flags.
    rec = RTInstrument{};
    rec.share = share;
    rec.exchange = exchange;
    return number;
}

} // namespace

uint32_t GetRTShareKey(const ShareRef& ref)
{
    // A database record wins over ref.share. Share 0 gives key 0 whatever the exchange is.
    uint16_t share = ref.record ? RecordId(ref.record) : ref.share;
    return share ? MakeRTKey(ref.exchange, share) : 0;
}

RTInstrument* RTShareTable::Instrument(uint16_t number)
{
    // The number is checked against both the count and the vector's size, so a stale count cannot
    // index past the records.
    return number && number < instrumentCount && number < instruments.size() ? &instruments[number] : nullptr;
}

const RTInstrument* RTShareTable::Instrument(uint16_t number) const
{
    return const_cast<RTShareTable*>(this)->Instrument(number);
}

std::string_view RTShareTable::NameAt(uint32_t offset) const
{
    // The end is clamped to the vector's size. A name lacking its 0 byte ends at the used bytes
    // instead of running past them.
    uint32_t used = std::min<uint32_t>(nameBytesUsed, uint32_t(names.size()));
    if (offset >= used)
        return {};
    const char* start = reinterpret_cast<const char*>(names.data() + offset);
    size_t n = 0;
    while (offset + n < used && start[n])
        ++n;
    return {start, n};
}

RTShareTable DefaultRTShareTable()
{
    RTShareTable t;
    t.keyCapacity = 1000;
    t.keys.resize(1000);
    t.slotIndex.resize(1000);
    t.instrumentCapacity = 1;
    t.instruments.resize(1);
    t.nameCapacity = 1;
    t.names.resize(1);
    return t;
}

// The ends are checked first. The loop then keeps KeyAtSlot(low) < key < KeyAtSlot(high) and stops
// when the two are adjacent, so high is the insertion slot. Example: with keys 10,20,30,40 and key
// 25, mid 1 (20) sets low=1 and mid 2 (30) sets high=2. The result is {false, 2}, which is before
// 30.
RTKeySlot FindRTKeySlot(const RTShareTable& table, uint32_t key)
{
    uint32_t count = table.keyCount;
    if (count == 0 || key < table.KeyAtSlot(0))
        return {false, 0};
    if (key == table.KeyAtSlot(0))
        return {true, 0};
    uint32_t last = count - 1;
    if (key == table.KeyAtSlot(last))
        return {true, last};
    if (key > table.KeyAtSlot(last))
        return {false, count};
    // The key lies strictly between the first and the last.
    uint32_t low = 0, high = last;
    while (high - low >= 2) {
        uint32_t mid = low + (high - low) / 2;
        uint32_t k = table.KeyAtSlot(mid);
        if (k == key)
            return {true, mid};
        (k < key ? low : high) = mid;
    }
    return {false, high};
}

RTDatabaseLookup SetRTDatabaseLookup(RTDatabaseLookup lookup) { return std::exchange(g_lookup, lookup); }

bool IsShareInDatabase(uint16_t share) { return g_lookup && g_lookup(share); }

// The new key entry is appended at keyCount in the keys array, which stays in arrival order. Only
// slotIndex is kept in key order.
int32_t AddRTKey(RTShareTable& table, uint32_t key, uint32_t slot, const ShareRef& ref, bool forceInstrument)
{
    RTKeySlot at = FindRTKeySlot(table, key);
    if (at.found) {
        // A forced add gives a known key its instrument record when it has none yet.
        RTKeyEntry& known = table.keys[table.slotIndex[at.slot]];
        if (forceInstrument && known.instrument == kRTNoInstrument)
            known.instrument = NewInstrument(table, RTKeyShare(key), uint8_t(key >> 16));
        return int32_t(at.slot);
    }
    slot = at.slot; // a caller's stale slot must not break the order
    if (table.keyCount == 0xFFFF)
        return -1;
    // The arrays also grow when they are shorter than the recorded capacity, for example when that
    // capacity was read without them.
    if (table.keyCount >= table.keyCapacity || table.keys.size() < table.keyCapacity) {
        table.keyCapacity = uint16_t(std::min<uint32_t>(0xFFFF, uint32_t(table.keyCount) + kKeyGrowth));
        table.keys.resize(table.keyCapacity);
        table.slotIndex.resize(table.keyCapacity);
    }
    uint16_t share = RTKeyShare(key);
    // A non-null record counts as a database share without asking the look-up.
    bool inDatabase = ref.record != nullptr || IsShareInDatabase(share);
    RTKeyEntry entry{key, kRTNoInstrument, 0};
    if (!inDatabase || forceInstrument)
        entry.instrument = NewInstrument(table, share, uint8_t(key >> 16));
    uint32_t number = table.keyCount;
    table.keys[number] = entry;
    // The insert lengthens slotIndex by one and shifts later slots up. The resize then trims the
    // unused last element, so the size stays keyCapacity. Example: capacity 1000 and 5 keys: the
    // vector holds 1001 after the insert and is trimmed back to 1000.
    table.slotIndex.insert(table.slotIndex.begin() + slot, number);
    table.slotIndex.resize(table.keyCapacity);
    ++table.keyCount;
    return int32_t(slot);
}

// A table with no name bytes at all, such as RTShareTable{}, gets -1. Example: with 1 byte used,
// "ABC" lands at offset 1 and used becomes 5. Growth goes to at least need+256.
int32_t AddRTName(RTShareTable& table, std::string_view text)
{
    if (table.names.empty())
        return -1;
    uint32_t need = table.nameBytesUsed + uint32_t(text.size()) + 1;
    if (need > table.nameCapacity || table.names.size() < need) {
        table.nameCapacity = std::max(table.nameCapacity, need + kNameGrowth);
        table.names.resize(table.nameCapacity);
    }
    uint32_t offset = table.nameBytesUsed;
    std::copy(text.begin(), text.end(), table.names.begin() + offset);
    table.names[offset + text.size()] = 0;
    table.nameBytesUsed = need;
    return int32_t(offset);
}

void SetRTName(RTShareTable& table, uint32_t& offset, std::string_view text)
{
    const std::string_view old = table.NameAt(offset);
    if (old == text)
        return;
    const int32_t added = AddRTName(table, text);
    if (added < 0)
        return;
    // Only an offset inside the used bytes had a real name, so only then are its length and 0 byte
    // counted as dropped.
    if (offset < table.nameBytesUsed)
        table.nameBytesDropped += uint32_t(old.size()) + 1;
    offset = uint32_t(added);
    // Example: with 200,000 bytes used, compaction starts once more than 100,000 are dropped.
    // Below 128 KB used, the 64 KB floor rules.
    if (table.nameBytesDropped > std::max(kNameCompactionSlack, table.nameBytesUsed / 2))
        CompactRTNames(table);
}

// The ordered map keeps the names in their old order. Equal offsets collapse to one entry, so
// instruments that shared a name still share it. Record 0 is scanned too.
void CompactRTNames(RTShareTable& table)
{
    const size_t count = std::min<size_t>(table.instrumentCount, table.instruments.size());
    std::map<uint32_t, uint32_t> moved; // old offset -> new
    for (size_t i = 0; i < count; ++i)
        for (uint32_t offset : {table.instruments[i].shortName, table.instruments[i].longName})
            if (offset < table.nameBytesUsed)
                moved.emplace(offset, 0);
    std::vector<uint8_t> names;
    for (auto& [from, to] : moved) {
        const std::string_view text = table.NameAt(from);
        to = uint32_t(names.size());
        names.insert(names.end(), text.begin(), text.end());
        names.push_back(0);
    }
    for (size_t i = 0; i < count; ++i)
        for (uint32_t* offset : {&table.instruments[i].shortName, &table.instruments[i].longName})
            if (auto it = moved.find(*offset); it != moved.end())
                *offset = it->second;
            else if (*offset >= table.nameBytesUsed)
                *offset = uint32_t(names.size()); // outside the bytes before, outside them still
    table.nameBytesUsed = uint32_t(names.size());
    // Afterwards the vector size equals nameCapacity, with at least 256 free bytes.
    table.nameCapacity = std::max<uint32_t>(table.nameBytesUsed + kNameGrowth, 1);
    names.resize(table.nameCapacity);
    table.names = std::move(names);
    table.nameBytesDropped = 0;
}

int CheckRTInstrumentClose(RTInstrument& instrument)
{
    // A NaN fails both comparisons, so it is cleared as well.
    float c = instrument.previousClose;
    if (c >= 0.00001f && c <= 1000000.0f)
        return 0;
    instrument.previousClose = 0.0f;
    return -1;
}

} // namespace qv
