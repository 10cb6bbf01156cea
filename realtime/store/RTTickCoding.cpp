// Stored tick coding: integer registers (unchanged bit, optional new width, sign, magnitude) and
// price registers (optional new scale in front); records open with a prefix-coded marker.
#include "realtime/store/RTTickCoding.h"

#include "realtime/store/RTDaySummary.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qv {
namespace {

// Magnitude widths in bits, picked by the low three bits of a register's class byte; a width
// change writes the index into this table as three bits.
constexpr int kWidths[8] = {2, 4, 8, 10, 13, 16, 20, 32};
// Price scales, picked by bits 3 to 5 of a price register's class byte; the price is the signed
// register value times the scale, and times 100 more in pounds.
constexpr double kScales[8] = {0.01, 0.1, 1, 10, 100, 1000, 10000, 100000};
// Class byte of each register in the entry's class array (the seventh's class is third).
constexpr int kClassOf[6] = {0, 1, 3, 4, 5, 6};
// The seventh register's class byte sits at index 2 of the entry's class array, between the
// volume's and the offer's.
constexpr int kSeventhClass = 2;

// Markers as (bits in reading order, count).
constexpr uint32_t kMarkTimeLive = 0b01, kMarkTimeCatchUp = 0b00111, kMarkPrice = 0b0010, kMarkBackfill = 0b10;

// Largest magnitude a width index holds, 2^width - 1; for example index 3 (10 bits) holds up to
// 1023.
uint64_t WidthMax(int index) { return kWidths[index] == 32 ? 0xFFFFFFFFull : (1ull << kWidths[index]) - 1; }

// Smallest width index whose maximum holds the magnitude: 300 is over 255 (index 2) but within
// 1023, so it gives 3. Integer never passes more than 2^31, so the last width always holds it.
int WidthFor(uint64_t magnitude)
{
    for (int i = 0; i < 8; ++i)
        if (magnitude <= WidthMax(i))
            return i;
    return 7;
}

// The scale & 7 keeps the index inside the table; for example scale 2 in pounds gives 1 * 100 =
// 100.
double PriceFactor(int scale, bool pounds) { return kScales[scale & 7] * (pounds ? 100.0 : 1.0); }

// The price in units of the finest scale, the coding's precision; a price that is not zero stays
// at least one unit away from zero, since a zero price reads back as no price at all.
int64_t FinestUnits(float value, bool pounds)
{
    // For example 1.234 outside pounds gives 123.4, rounded to 123; 0.004 rounds to 0 and is then
    // forced to 1.
    double units = std::nearbyint(double(value) / PriceFactor(0, pounds));
    if (units == 0 && value != 0)
        units = value > 0 ? 1 : -1;
    return int64_t(units);
}

// The scale a price is stored in: the register's own when it holds the price as well as the
// finest scale does, else the finest that holds it at all. A coarser scale is never taken for a
// price it would round: every price of the day reads back to the coding's precision.
int PickScale(float value, bool pounds, int current)
{
    // Prices too large for even the coarsest scale take it, and the caller clamps the register
    // value.
    if (std::fabs(double(value)) >= 2e9 * PriceFactor(7, pounds))
        return 7;
    int64_t finest = FinestUnits(value, pounds);
    // A scale fits when the rounded register value stays below the int32 maximum.
    auto fits = [&](int s) { return std::fabs(std::nearbyint(double(value) / PriceFactor(s, pounds))) < 2147483647.0; };
    auto exact = [&](int s) {
        // How many finest units one unit of scale s holds: scale 3 (10) gives 10 / 0.01 = 1000.
        int64_t step = int64_t(std::llround(kScales[s] / kScales[0]));
        // For example 12.5 outside pounds is 1250 finest units: scale 1 (step 10) is exact, scale
        // 2 (step 100) leaves 50 over and is not.
        return fits(s) && finest % step == 0;
    };
    // Keeping the register's scale saves the three scale bits a change costs.
    if (exact(current))
        return current;
    // The first scale that fits is the finest, so a changed scale steps back to scale 0 whenever
    // the price fits there; only prices beyond scale 0's range take a coarser one.
    for (int s = 0; s < 8; ++s)
        if (fits(s))
            return s;
    return 7;
}

// The register value of a price on a scale PickScale gave.
double ScaledUnits(float value, bool pounds, int scale)
{
    // Where the finest units are exact, the register value comes from integer division rather than
    // a float division: 12.5 on scale 1 is 1250 / 10 = 125.
    if (scale == 0 || std::fabs(double(value)) < 2e9 * PriceFactor(0, pounds)) {
        int64_t step = int64_t(std::llround(kScales[scale] / kScales[0]));
        int64_t finest = FinestUnits(value, pounds);
        if (finest % step == 0)
            return double(finest / step);
    }
    return std::nearbyint(double(value) / PriceFactor(scale, pounds));
}

// Reads bits lowest first within each 32-bit word and words in order; an n-bit value is built
// lowest bit first, as RTTickWriter::Bits writes it. Running past the last word clears ok_ and
// returns 0, and every later read fails the same way.
class BitReader {
public:
    explicit BitReader(std::span<const uint32_t> words) : words_(words) {}
    bool ok() const { return ok_; }
    uint32_t Bit() { return Read(1); }
    uint32_t Read(int n)
    {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            if (word_ >= words_.size()) {
                ok_ = false;
                return 0;
            }
            v |= ((words_[word_] >> bit_) & 1u) << i;
            if (++bit_ == 32) {
                bit_ = 0;
                ++word_;
            }
        }
        return v;
    }

private:
    std::span<const uint32_t> words_;
    size_t word_ = 0;
    int bit_ = 0;
    bool ok_ = true;
};

// The reader's own copy of the writer's registers and class bytes, all starting at zero; since
// each value is coded as a change, decoding is only right when it starts at the stream's first
// record.
struct Registers {
    uint32_t time = 0;
    uint8_t timeClass = 0;
    uint32_t regs[6] = {};
    uint16_t seventh = 0;
    uint8_t classes[7] = {};
};

// Mirrors RTTickWriter::Integer: a 1 bit means unchanged; otherwise a width-change flag (with a
// 3-bit index), a sign bit and the magnitude. For example register 100, width index 2 and bits 0,
// 0, 1, then 30 in 8 bits, leave the register at 70. Additions wrap in 32 bits.
uint32_t ReadInteger(BitReader& r, uint32_t& reg, uint8_t& cls)
{
    if (r.Bit())
        return reg;
    if (r.Bit())
        cls = uint8_t(0xF8 + r.Read(3));
    bool negative = r.Bit();
    int width = kWidths[cls & 7];
    uint32_t magnitude = width == 32 ? r.Read(32) : r.Read(width);
    reg = negative ? reg - magnitude : reg + magnitude;
    return reg;
}

// A scale-change flag with a 3-bit scale comes first, then the register value coded against the
// width in the low three bits.
float ReadPrice(BitReader& r, Registers& s, int reg, bool pounds)
{
    // Reference into the class array, so the new scale and width persist for the next record.
    uint8_t& cls = s.classes[kClassOf[reg]];
    if (r.Bit())
        cls = uint8_t((cls & 7) | (r.Read(3) << 3));
    uint8_t widthClass = cls & 7;
    ReadInteger(r, s.regs[reg], widthClass);
    // Puts the possibly grown width back beside the scale bits.
    cls = uint8_t((cls & 0x38) | (widthClass & 7));
    // The register is read as signed: 1250 on scale 0 outside pounds reads back as 12.5.
    return float(double(int32_t(s.regs[reg])) * PriceFactor(cls >> 3, pounds));
}

// A trade's price, volume and second volume (the 16-bit seventh register).
void ReadTrade(BitReader& r, Registers& s, bool pounds, RTStoredItem& trade)
{
    // Order must match RTTickWriter::Trade: price, volume, then the second volume.
    trade.value1 = ReadPrice(r, s, kRTRegTradePrice, pounds);
    trade.value2 = float(ReadInteger(r, s.regs[kRTRegTradeVolume], s.classes[kClassOf[kRTRegTradeVolume]]));
    // Decoded in a 32-bit copy and cut back to 16 bits, the writer's mask for this register.
    uint32_t second = s.seventh;
    ReadInteger(r, second, s.classes[kSeventhClass]);
    s.seventh = uint16_t(second);
    trade.code = s.seventh;
}

// The marker in reading order: 01 live time, 00111 catch-up time, 0010 price, 10 backfill trade,
// 000 end, 11 and 00110 kinds this reader does not know (-1).
int ReadMarker(BitReader& r)
{
    // Returns 0 end, 1 live time, 2 catch-up time, 3 price item, 4 backfill trade, -1 unknown;
    // where the words run out the bits read as 0, so the caller checks ok() after it.
    if (r.Bit() == 0) {
        if (r.Bit())
            return 1;
        if (r.Bit() == 0)
            return 0;
        if (r.Bit() == 0)
            return 3;
        return r.Bit() ? 2 : -1;
    }
    return r.Bit() ? -1 : 4;
}

} // namespace

// An entry shorter than the summary gets an empty summary; with no bits used in its last word, the
// first record bit opens a fresh word after it.
RTTickWriter::RTTickWriter(RTDayShareEntry& entry) : e_(entry), pounds_(entry.loadFlags & kRTLoadPounds)
{
    if (e_.ticks.size() < kRTSummaryWords) {
        auto empty = EmptyRTSummaryWords();
        e_.ticks.assign(empty.begin(), empty.end());
        e_.tickCount = kRTSummaryWords;
        e_.bitsInLastWord = 0;
        e_.streamOffset = kRTSummaryWords;
    }
}

// Writes the n low bits of value, lowest first, appending a zeroed word whenever bitsInLastWord
// has wrapped to 0. For example with 31 bits used, a 2-bit write fills bit 31, wraps to 0, then
// appends a word for the second bit.
void RTTickWriter::Bits(uint32_t value, int n)
{
    for (int i = 0; i < n; ++i) {
        if (e_.bitsInLastWord == 0) {
            e_.ticks.resize(e_.tickCount + 1);
            e_.ticks[e_.tickCount++] = 0;
        }
        e_.ticks[e_.tickCount - 1] |= ((value >> i) & 1u) << e_.bitsInLastWord;
        e_.bitsInLastWord = uint8_t((e_.bitsInLastWord + 1) % 32);
    }
    // Capacity stays at least one word past the count.
    e_.tickCapacity = std::max<uint32_t>(e_.tickCapacity, e_.tickCount + 1);
}

// Writes the highest of the n bits first, so the reader meets them in reading order: kMarkPrice
// 0b0010 goes out as 0, 0, 1, 0, which ReadMarker returns as 3.
void RTTickWriter::Marker(uint32_t readingOrder, int n)
{
    for (int i = n - 1; i >= 0; --i)
        Bits((readingOrder >> i) & 1u, 1);
}

// For example register 1000, value 1300, width index 2 (max 255): the change 300 needs index 3, so
// the bits are 0, 1, then 3 in three bits, 0 for the sign, then 300 in 10 bits, 16 in all. The
// width only grows, so later small changes keep the wider field.
void RTTickWriter::Integer(uint32_t& reg, uint8_t& cls, uint32_t value, int widthBits)
{
    uint32_t mask = widthBits == 32 ? 0xFFFFFFFFu : (1u << widthBits) - 1;
    value &= mask;
    if (value == reg) {
        Bits(1, 1);
        return;
    }
    Bits(0, 1);
    // Negating in 64 bits gives the int32 minimum a magnitude of 2^31 without overflow.
    int32_t diff = int32_t(value - reg);
    // In the 16-bit register the change wraps: 65535 to 0 codes as +1, and the reader's 65536 is
    // cut back to 0.
    if (widthBits == 16)
        diff = int16_t(uint16_t(value - reg));
    bool negative = diff < 0;
    uint64_t magnitude = negative ? uint64_t(-int64_t(diff)) : uint64_t(diff);
    if (magnitude > WidthMax(cls & 7)) {
        int index = WidthFor(magnitude);
        Bits(1, 1);
        Bits(uint32_t(index), 3);
        cls = uint8_t(0xF8 + index);
    } else {
        Bits(0, 1);
    }
    Bits(negative, 1);
    Bits(uint32_t(magnitude), kWidths[cls & 7]);
    reg = value;
}

// Non-finite prices are stored as 0. The scale flag and bits precede the integer, the order
// ReadPrice reads them in.
void RTTickWriter::Price(int reg, float value)
{
    if (!std::isfinite(value))
        value = 0.0f;
    uint8_t& cls = e_.classes[kClassOf[reg]];
    int scale = PickScale(value, pounds_, cls >> 3);
    Bits(scale != cls >> 3, 1);
    if (scale != cls >> 3)
        Bits(uint32_t(scale), 3);
    // A value beyond every scale is held at the largest the register takes.
    double units = std::clamp(ScaledUnits(value, pounds_, scale), -2147483647.0, 2147483647.0);
    uint8_t widthClass = cls & 7;
    // The register is always coded at 32 bits, holding the signed units' two's complement bits.
    Integer(e_.registers[reg], widthClass, uint32_t(int32_t(units)), 32);
    // Scale goes in bits 3 to 5, width in bits 0 to 2.
    cls = uint8_t((scale << 3) | (widthClass & 7));
}

// Zero seconds are stored as 1. An unchanged time writes nothing, not even its marker, so records
// of one second share one time record; live and catch-up times differ only in the marker and read
// back alike.
void RTTickWriter::Time(uint32_t seconds, bool catchUp)
{
    uint32_t t = seconds ? seconds : 1;
    if (t == e_.lastRecordTime)
        return;
    if (catchUp)
        Marker(kMarkTimeCatchUp, 5);
    else
        Marker(kMarkTimeLive, 2);
    // The time's class is held in the entry apart from the class array and copied for Integer's
    // reference.
    uint8_t cls = uint8_t(e_.timeClass);
    Integer(e_.lastRecordTime, cls, t, 32);
    e_.timeClass = cls;
}

// Record order matches the reader: marker, fifth, offer, sixth, bid, then a trade flag bit and the
// trade.
void RTTickWriter::PriceItem(float fifth, float offer, float sixth, float bid, const std::optional<RTStoredTrade>& trade)
{
    Marker(kMarkPrice, 4);
    auto registerValue = [&](int reg) {
        uint8_t cls = e_.classes[kClassOf[reg]];
        return float(double(int32_t(e_.registers[reg])) * PriceFactor(cls >> 3, pounds_));
    };
    // A zero fifth takes the offer, and with a zero offer too it rewrites the register's own
    // current price; offer and bid themselves are stored as given, zero included.
    Price(kRTRegFifth, fifth ? fifth : offer ? offer : registerValue(kRTRegFifth));
    Price(kRTRegOffer, offer);
    Price(kRTRegSixth, sixth ? sixth : bid ? bid : registerValue(kRTRegSixth));
    Price(kRTRegBid, bid);
    Bits(trade.has_value(), 1);
    if (!trade)
        return;
    Trade(trade->price, trade->volume, trade->secondVolume);
}

// Shared by price items and backfill trades; the seventh value is masked to 16 bits by Integer.
void RTTickWriter::Trade(float price, uint32_t volume, uint32_t seventh)
{
    Price(kRTRegTradePrice, price);
    Integer(e_.registers[kRTRegTradeVolume], e_.classes[kClassOf[kRTRegTradeVolume]], volume, 32);
    uint32_t reg = e_.seventhRegister;
    Integer(reg, e_.classes[kSeventhClass], seventh, 16);
    e_.seventhRegister = uint16_t(reg);
}

// A backfill record has no flag bit: its marker is followed straight by the trade.
void RTTickWriter::BackfillTrade(float price, uint32_t volume, uint16_t seventh)
{
    Marker(kMarkBackfill, 2);
    Trade(price, volume, seventh);
}

// Offsets inside the summary are raised to its end. A price record gives a Quote (offer, bid), an
// Other (fifth, sixth) and, when flagged, a Trade, all stamped with the current time; a record cut
// short by the end of the words is dropped whole.
std::vector<RTStoredItem> ReadRTStoredTicks(std::span<const uint32_t> words, uint32_t streamOffset, bool pounds)
{
    std::vector<RTStoredItem> out;
    if (streamOffset < kRTSummaryWords)
        streamOffset = kRTSummaryWords;
    if (words.size() <= streamOffset)
        return out;
    BitReader r(words.subspan(streamOffset));
    Registers s;
    float lastOffer = 0.0f, lastBid = 0.0f;
    bool quoteSeen = false;
    for (;;) {
        int marker = ReadMarker(r);
        // Both the end marker and an unknown one stop decoding.
        if (!r.ok() || marker <= 0)
            break;
        if (marker == 1 || marker == 2) {
            ReadInteger(r, s.time, s.timeClass);
            if (r.ok())
                out.push_back({RTStoredItem::Time, s.time, 0, 0, false});
            continue;
        }
        // The kind and time are set here; ReadTrade fills price, volume and code.
        RTStoredItem trade{RTStoredItem::Trade, s.time};
        if (marker == 3) {
            float fifth = ReadPrice(r, s, kRTRegFifth, pounds);
            float offer = ReadPrice(r, s, kRTRegOffer, pounds);
            float sixth = ReadPrice(r, s, kRTRegSixth, pounds);
            float bid = ReadPrice(r, s, kRTRegBid, pounds);
            bool hasTrade = r.Bit();
            if (hasTrade)
                ReadTrade(r, s, pounds, trade);
            if (!r.ok())
                break;
            // Compared with the previous quote even across time records: offer 10 / bid 9 twice in
            // a row marks the second as repeated.
            bool repeated = quoteSeen && offer == lastOffer && bid == lastBid;
            out.push_back({RTStoredItem::Quote, s.time, offer, bid, repeated});
            out.push_back({RTStoredItem::Other, s.time, fifth, sixth, false});
            quoteSeen = true;
            lastOffer = offer;
            lastBid = bid;
            if (hasTrade)
                out.push_back(trade);
            continue;
        }
        ReadTrade(r, s, pounds, trade);
        if (!r.ok())
            break;
        out.push_back(trade);
    }
    return out;
}

void SortRTEntryTicks(RTDayShareEntry& e)
{
    const bool pounds = e.loadFlags & kRTLoadPounds;
    // Words in use are those up to tickCount, at least the summary's, capped by what the vector
    // holds.
    const size_t used = std::min<size_t>(e.ticks.size(), std::max<uint32_t>(e.tickCount, kRTSummaryWords));
    const std::vector<RTStoredItem> items = ReadRTStoredTicks(std::span(e.ticks.data(), used), e.streamOffset, pounds);
    // A quote comes with its two further prices and, when it carried one, its trade; a trade alone
    // was a backfill's.
    struct Record {
        uint32_t time = 0;
        bool quote = false;
        float fifth = 0, offer = 0, sixth = 0, bid = 0;
        std::optional<RTStoredTrade> trade;
    };
    std::vector<Record> records;
    for (size_t i = 0; i < items.size(); ++i) {
        const RTStoredItem& item = items[i];
        if (item.kind == RTStoredItem::Quote) {
            Record r{item.time, true, 0, item.value1, 0, item.value2, std::nullopt};
            // Relies on the reader's Quote, Other, Trade order. A backfill trade at the same time
            // straight after a quote without a trade joins that quote, which reads back as the
            // same items.
            if (i + 1 < items.size() && items[i + 1].kind == RTStoredItem::Other) {
                r.fifth = items[i + 1].value1;
                r.sixth = items[i + 1].value2;
                ++i;
            }
            if (i + 1 < items.size() && items[i + 1].kind == RTStoredItem::Trade && items[i + 1].time == item.time) {
                r.trade = RTStoredTrade{items[i + 1].value1, uint32_t(items[i + 1].value2), items[i + 1].code};
                ++i;
            }
            records.push_back(r);
        } else if (item.kind == RTStoredItem::Trade) {
            records.push_back({item.time, false, 0, 0, 0, 0, RTStoredTrade{item.value1, uint32_t(item.value2), item.code}});
        }
    }
    // Stable, so records of one time keep their stored order.
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.time < b.time; });

    RTDayShareEntry sorted;
    sorted.key = e.key;
    sorted.exchange = e.exchange;
    sorted.source = e.source;
    sorted.flags = e.flags;
    sorted.tail = e.tail;
    // The summary flag is cleared, and the entry is marked written, fully loaded and due a summary
    // rebuild.
    sorted.loadFlags = uint16_t((e.loadFlags & ~kRTLoadSummary) | kRTLoadWritten | kRTLoadAllTicks | kRTLoadRebuildSummary);
    // The old summary words are copied, padded with zeros when short.
    sorted.ticks.assign(e.ticks.begin(), e.ticks.begin() + long(std::min<size_t>(e.ticks.size(), kRTSummaryWords)));
    sorted.ticks.resize(kRTSummaryWords, 0);
    sorted.tickCount = kRTSummaryWords;
    sorted.streamOffset = kRTSummaryWords;
    RTTickWriter w(sorted);
    for (const Record& r : records) {
        // Each record writes its time; Time skips a repeat, so records of one second share one
        // time record.
        w.Time(r.time, true);
        if (r.quote)
            w.PriceItem(r.fifth, r.offer, r.sixth, r.bid, r.trade);
        else
            w.BackfillTrade(r.trade->price, r.trade->volume, uint16_t(r.trade->secondVolume));
    }
    // Fields not copied above keep a new entry's defaults.
    e = std::move(sorted);
}

} // namespace qv
