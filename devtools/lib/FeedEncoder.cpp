// The feed's encoder: the reverse of the decoder's readers, leaf by leaf.
#include "devtools/lib/FeedEncoder.h"

#include "platform/ByteOrder.h"
#include "realtime/feed/FeedRecord.h"

#include <cstdlib>
#include <string>

namespace qv::dev {
namespace {

// Looks the leaf up in the tree's code table by a linear search and gives its code as a string of
// '0' and '1' characters in reading order, which Code sends one bit at a time.
const char* CodeOf(FeedTree tree, uint8_t leaf)
{
    for (const FeedCode& c : FeedCodeTable(tree))
        if (c.leaf == leaf)
            return c.bits;
    std::abort(); // every leaf the encoder asks for is in its table
}

// Largest value `bits` bits hold, kept to 32 bits so the shift never reaches 64: 20 gives 0xFFFFF,
// and 0 gives 0.
uint64_t WidthMax(int bits) { return bits >= 32 ? 0xFFFFFFFFull : (1ull << bits) - 1; }

void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more) { out.insert(out.end(), more.begin(), more.end()); }

} // namespace

// A new zero byte starts whenever the running bit count reaches a byte boundary, and each bit of
// `value` goes to position bits_ % 8, so bit counts carry over between calls. Writing 5 in 3 bits
// to an empty writer gives 0x05; a further 1-bit 1 makes it 0x0D.
void FeedBitWriter::Bits(uint32_t value, int n)
{
    for (int i = 0; i < n; ++i, ++bits_) {
        if (bits_ % 8 == 0)
            bytes_.push_back(0);
        bytes_.back() |= uint8_t(((value >> i) & 1u) << (bits_ % 8));
    }
}

void FeedBitWriter::Code(const char* bits)
{
    for (const char* b = bits; *b; ++b)
        Bits(*b == '1', 1);
}

void FeedBitWriter::Leaf(FeedTree tree, uint8_t leaf) { Code(CodeOf(tree, leaf)); }

// A 1 bit, then the sign of value - previous, then the first multiplier that divides the magnitude
// exactly and the first width that holds the quotient. The leaf packs the multiplier index in bits
// 3-4 and the width index in bits 0-2. The register takes the new value only when a difference is
// written.
void WriteDeltaValue(FeedBitWriter& w, int32_t value, int32_t& previous, bool keep)
{
    if ((keep && value == previous) || (!keep && value == 0)) {
        w.Bits(0, 1);
        return;
    }
    int64_t diff = int64_t(value) - previous;
    uint64_t magnitude = uint64_t(diff < 0 ? -diff : diff);
    w.Bits(1, 1);
    w.Bits(diff < 0, 1);
    for (int m = 0; m < 4; ++m) {
        uint64_t mult = uint64_t(kFeedValueMultipliers[m]);
        if (magnitude % mult)
            continue;
        for (int i = 0; i < 8; ++i) {
            if (magnitude / mult > WidthMax(kFeedValueWidths[i]))
                continue;
            w.Leaf(FeedTree::Value, uint8_t(m << 3 | i));
            w.Bits(uint32_t(magnitude / mult), kFeedValueWidths[i]);
            previous = value;
            return;
        }
    }
    std::abort(); // differences beyond 24 bits x 1000 are not sent
}

// Only the sign of `direction` counts: any nonzero direction goes out as a difference of magnitude
// 1 through leaf 0, so -3 is sent as -1.
void WriteFeedDirection(FeedBitWriter& w, int direction)
{
    if (!direction) {
        w.Bits(0, 1);
        return;
    }
    w.Bits(1, 1);
    w.Bits(direction < 0, 1);
    w.Leaf(FeedTree::Value, 0);
    w.Bits(1, kFeedValueWidths[0]);
}

// Class 3 stands for no volume. Otherwise the class is the largest that divides the volume: 2500
// fails the 1000 test and passes the 100 test, so it is class 1. It is then sent as the quotient
// in the narrowest volume width that holds it.
void WriteFeedVolume(FeedBitWriter& w, uint32_t volume)
{
    if (!volume) {
        w.Leaf(FeedTree::VolumeClass, 3);
        return;
    }
    uint8_t cls = volume % 1000 == 0 ? 2 : volume % 100 == 0 ? 1 : 0;
    uint32_t v = volume / kFeedVolumeMultipliers[cls];
    w.Leaf(FeedTree::VolumeClass, cls);
    for (uint8_t i = 0; i < 8; ++i) {
        if (v <= WidthMax(kFeedVolumeWidths[i])) {
            w.Leaf(FeedTree::VolumeWidth, i);
            w.Bits(v, kFeedVolumeWidths[i]);
            return;
        }
    }
    std::abort();
}

// The value sent is the quotient less 1, so one multiple of the class is 0. Values below the
// escape take a leaf of their own; otherwise the escape leaf follows, then a width leaf, widened
// from the forced index (or 0) until it holds the value, then the raw bits.
void WriteFeedCount(FeedBitWriter& w, uint32_t count, int escapeWidthIndex)
{
    if (!count) {
        w.Leaf(FeedTree::CountClass, 3);
        return;
    }
    uint8_t cls = count % 1000 == 0 ? 2 : count % 100 == 0 ? 1 : 0;
    w.Leaf(FeedTree::CountClass, cls);
    uint32_t v = count / kFeedCountMultipliers[cls] - 1;
    if (v < kFeedCountEscape && escapeWidthIndex < 0) {
        w.Leaf(FeedTree::CountValue, uint8_t(v));
        return;
    }
    w.Leaf(FeedTree::CountValue, uint8_t(kFeedCountEscape));
    uint8_t i = escapeWidthIndex >= 0 ? uint8_t(escapeWidthIndex) : 0;
    while (v > WidthMax(kFeedEscapeWidths[i]))
        ++i;
    w.Leaf(FeedTree::EscapeWidth, i);
    w.Bits(v, kFeedEscapeWidths[i]);
}

// A 12-bit count, then each share as its distance from the one before, starting from 0x4000, taken
// modulo 16 bits. Each distance gets a 3-bit code c and 2c+2 bits. For 0x4005 then 0x4007: 5 needs
// code 1 (4 bits), then 2 takes code 0 (2 bits). Code 7 gives 16 bits, so the loop always ends
// within 3 bits.
std::vector<uint8_t> FeedShareDirectory(const std::vector<uint16_t>& shares)
{
    FeedBitWriter w;
    w.Bits(uint32_t(shares.size()), 12);
    uint32_t sum = 0;
    for (uint16_t share : shares) {
        uint32_t diff = uint16_t(share - 0x4000 - sum);
        uint32_t code = 0;
        while (diff > WidthMax(int(2 * code + 2)))
            ++code;
        w.Bits(code, 3);
        w.Bits(diff, int(2 * code + 2));
        sum = uint16_t(sum + diff);
    }
    std::vector<uint8_t> out = w.bytes();
    // The size is bitCount / 8 + 1 even when the count is a whole number of bytes: 16 bits give 3
    // bytes.
    out.resize(w.bitCount() / 8 + 1, 0);
    return out;
}

// Header: the source at byte 0, kind 1 at byte 1, the time in twentieths of a second at byte 6,
// the day at byte 10. The share directory follows, then one bit stream of every share's items.
std::vector<uint8_t> FeedPriceRecord(uint8_t source, PackedDate day, uint32_t seconds,
                                     const std::vector<FeedShareRecord>& shares)
{
    std::vector<uint8_t> out(kFeedRecordHeaderBytes, 0);
    out[0] = source;
    out[1] = 1;
    StoreU32(out.data() + 6, seconds * 20);
    StoreU16(out.data() + 10, day);
    std::vector<uint16_t> numbers;
    for (const FeedShareRecord& s : shares)
        numbers.push_back(s.share);
    Append(out, FeedShareDirectory(numbers));
    FeedBitWriter w;
    for (const FeedShareRecord& s : shares) {
        // The registers are reset for each share, so each share's first bid is coded as a
        // difference from 0.
        int32_t first = 0, bid = 0, trade = 0, offer = 0, last = 0;
        for (const FeedPriceItem& item : s.items) {
            w.Bits(item.trade ? 1 : 2, 2);
            WriteDeltaValue(w, 0, first, false);
            WriteDeltaValue(w, item.bid, bid, true);
            if (item.trade) {
                WriteDeltaValue(w, *item.trade, trade, true);
                WriteFeedDirection(w, item.direction);
                WriteFeedVolume(w, item.volume);
                WriteFeedVolume(w, item.secondVolume);
            }
            WriteDeltaValue(w, item.offer, offer, true);
            WriteDeltaValue(w, 0, last, false);
            bool announced = item.open || item.close;
            w.Bits(announced, 1);
            if (announced) {
                int32_t zero = 0;
                w.Bits(item.open.has_value(), 1);
                if (item.open)
                    WriteDeltaValue(w, *item.open, zero, false);
                zero = 0;
                w.Bits(item.close.has_value(), 1);
                if (item.close)
                    WriteDeltaValue(w, *item.close, zero, false);
            }
        }
        // Two zero bits end a share's items, where a 2-bit item code (1 trade, 2 quote) would
        // otherwise stand.
        w.Bits(0, 2);
    }
    Append(out, w.bytes());
    return out;
}

std::vector<uint8_t> FeedCatchUpBlock(uint32_t blockTime20, const std::vector<std::vector<uint8_t>>& records,
                                      uint32_t lacking)
{
    // Header: `lacking` at byte 0, the block time at byte 4, the record count at byte 8. The
    // records follow back to back.
    std::vector<uint8_t> out(kFeedBlockHeaderBytes, 0);
    StoreU32(out.data(), lacking);
    StoreU32(out.data() + 4, blockTime20);
    StoreU16(out.data() + 8, uint16_t(records.size()));
    for (const auto& r : records)
        Append(out, r);
    return out;
}

std::vector<uint8_t> FeedInstrumentDefinition(uint32_t key, const std::string& shortName, const std::string& longName,
                                              uint16_t sequence, uint8_t priceScale, uint8_t exchange,
                                              uint8_t marketType)
{
    // u32 key, four zero bytes, the short name's length byte at 8 and the name itself. Then an
    // 8-byte tail: u16 sequence, scale, exchange, market type, two zero bytes and the long name's
    // length, followed by the long name.
    std::vector<uint8_t> out(9, 0);
    StoreU32(out.data(), key);
    out[8] = uint8_t(shortName.size());
    out.insert(out.end(), shortName.begin(), shortName.end());
    uint8_t tail[8] = {};
    StoreU16(tail, sequence);
    tail[2] = priceScale;
    tail[3] = exchange;
    tail[4] = marketType;
    tail[7] = uint8_t(longName.size());
    out.insert(out.end(), tail, tail + 8);
    out.insert(out.end(), longName.begin(), longName.end());
    return out;
}

namespace {

constexpr int kItemWidths[8] = {20, 16, 13, 11, 9, 7, 4, 1};

// A magnitude in hundredths as scale (0.01 x 10^n), width index and value: the finest scale whose
// value fits 20 bits (rounded there), then the narrowest width that holds it.
void WriteItemValue(FeedBitWriter& w, uint64_t hundredths)
{
    // Rounds to the nearest tenth until the value fits 20 bits. 1,234,567 becomes 123,457 at scale
    // 1 and, being above 65,535, keeps width index 0. A value of 300 narrows down to index 4 (9
    // bits).
    int scale = 0;
    while (scale < 7 && hundredths > 0xFFFFF) {
        hundredths = (hundredths + 5) / 10;
        ++scale;
    }
    int width = 0;
    while (width < 7 && hundredths <= WidthMax(kItemWidths[width + 1]))
        ++width;
    w.Bits(uint32_t(scale), 3);
    w.Bits(uint32_t(width), 3);
    w.Bits(uint32_t(hundredths), kItemWidths[width]);
}

} // namespace

std::vector<uint8_t> FeedBackfillItem(int kind, uint16_t share, uint32_t seconds, int64_t first, int64_t second)
{
    FeedBitWriter w;
    w.Bits(share, 20);
    w.Bits(0, 1); // the record's day
    w.Bits(seconds, 17);
    // Flag bits, all zero: 6 for a trade, 2 for a quote, 1 otherwise.
    w.Bits(0, kind == 2 ? 6 : kind == 1 ? 2 : 1);
    WriteItemValue(w, uint64_t(std::llabs(first)));
    if (kind == 1) {
        int64_t diff = second - first;
        w.Bits(diff < 0, 1);
        WriteItemValue(w, uint64_t(std::llabs(diff)));
    } else if (kind == 2) {
        // The volume is multiplied by 100 so that it passes through the same hundredths coder as
        // the prices.
        WriteItemValue(w, uint64_t(std::llabs(second)) * 100); // a volume, in whole units
    }
    w.Bits(0, 1);
    // The payload length shares the lead byte with the kind and takes its low 5 bits.
    std::vector<uint8_t> out{uint8_t(kind << 5 | int(w.bytes().size()))};
    Append(out, w.bytes());
    return out;
}

std::vector<uint8_t> FeedBackfillRecord(PackedDate day, const std::vector<std::vector<uint8_t>>& items)
{
    std::vector<uint8_t> out(8, 0);
    for (const auto& i : items)
        Append(out, i);
    // The header is filled in after the items are appended, so the length counts its own 8 bytes;
    // bytes 4-5 stay zero.
    StoreU16(out.data(), uint16_t(out.size()));
    StoreU16(out.data() + 2, uint16_t(items.size()));
    StoreU16(out.data() + 6, day);
    return out;
}

} // namespace qv::dev
