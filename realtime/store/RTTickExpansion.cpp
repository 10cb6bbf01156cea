// Expansion of stored tick words into time-ordered ticks, trade classes and roll-up into bars.
#include "realtime/store/RTTickExpansion.h"

#include "core/TableLock.h"
#include "platform/DebugOutput.h"
#include "realtime/store/RTDaySummary.h"
#include "realtime/store/RTStore.h"
#include "realtime/store/RTTickCoding.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace qv {
namespace {

// Extra ticks reserved beyond one per time node.
constexpr uint32_t kBlockMargin = 21;

// Points into the item vector passed to BuildTimeNodes, which must outlive the node.
struct TimeNode {
    uint32_t time = 0;
    std::vector<const RTStoredItem*> items;
};

// Time items never get here: BuildTimeNodes consumes them.
uint16_t TickKind(RTStoredItem::Kind k)
{
    switch (k) {
    case RTStoredItem::Quote: return kTickQuote;
    case RTStoredItem::Trade: return kTickTrade;
    default: return kTickOther;
    }
}

// Items grouped by their record time, in ascending time (items before any time belong to 0).
std::vector<TimeNode> BuildTimeNodes(const std::vector<RTStoredItem>& items)
{
    // Keyed by time, so repeated times merge: records at 100, 90, 100 give one node for 90, then
    // one for 100 holding both records' items in stream order. Nodes left empty are dropped.
    std::map<uint32_t, TimeNode> nodes;
    TimeNode* current = &nodes[0];
    for (const RTStoredItem& item : items) {
        if (item.kind == RTStoredItem::Time) {
            current = &nodes[item.time];
            current->time = item.time;
            continue;
        }
        current->items.push_back(&item);
    }
    std::vector<TimeNode> out;
    out.reserve(nodes.size());
    for (auto& [time, node] : nodes)
        if (!node.items.empty())
            out.push_back(std::move(node));
    return out;
}

// A missing day's block is inserted before the first block with an earlier day, keeping days
// newest first.
RTShareDayBlock& DayBlock(RTActiveShare& share, PackedDate day)
{
    if (RTShareDayBlock* b = FindRTShareDay(share, day))
        return *b;
    auto at = std::find_if(share.days.begin(), share.days.end(), [&](const auto& b) { return b->day < day; });
    auto made = std::make_unique<RTShareDayBlock>();
    made->day = day;
    return **share.days.insert(at, std::move(made));
}

// Each node gives a time tick whose value2 holds, in its upper 16 bits, the count of ticks after
// it; a node whose items are all skipped loses its time tick. The block ends with an empty tick
// that count excludes.
void WriteTicks(RTShareDayBlock& block, const std::vector<TimeNode>& nodes, uint32_t mode)
{
    block.ticks.clear();
    block.ticks.reserve(nodes.size() + kBlockMargin);
    block.quotes = block.others = block.trades = 0;
    for (const TimeNode& node : nodes) {
        size_t stamp = block.ticks.size();
        block.ticks.push_back({0, kRTTradeUnknown, kTickTime, node.time, 0});
        std::vector<std::pair<float, float>> written;
        for (const RTStoredItem* item : node.items) {
            // Items with either value zero are dropped unless kRTExpandKeepAll is set.
            bool zero = item->value1 == 0.0f || item->value2 == 0.0f;
            if (zero && !(mode & kRTExpandKeepAll))
                continue;
            std::pair<float, float> values{item->value1, item->value2};
            // Only repeated items are noted, and one is dropped only when an equal repeated pair
            // was already written in this node: new (10,9), repeated (10,9), repeated (10,9)
            // writes the first two.
            if (item->repeated && std::find(written.begin(), written.end(), values) != written.end())
                continue;
            if (item->repeated)
                written.push_back(values);
            // A trade's first byte is its code from the feed, which the trade list shows as its type.
            IntradayTick t{item->kind == RTStoredItem::Trade ? uint8_t(item->code) : uint8_t(0), kRTTradeUnknown,
                           TickKind(item->kind)};
            t.SetF(item->value1, item->value2);
            block.ticks.push_back(t);
            uint16_t kind = t.Kind();
            (kind == kTickQuote ? block.quotes : kind == kTickTrade ? block.trades : block.others) += 1;
        }
        uint32_t behind = uint32_t(block.ticks.size() - stamp - 1);
        if (behind == 0)
            block.ticks.pop_back();
        else
            block.ticks[stamp].value2 = behind << 16;
    }
    block.count = uint32_t(block.ticks.size());
    block.ticks.push_back({});
}

// Instrument days: a zero field takes the last non-zero value of that field of its kind, or -2.0
// before there is one.
void FillInstrumentGaps(RTShareDayBlock& block)
{
    // Last non-zero values per field: row 0 for quotes, row 1 for trades. Quotes (0,5) then (3,0)
    // become (-2,5) and (3,5).
    float last[2][2] = {{0, 0}, {0, 0}};
    for (IntradayTick& t : block.ticks) {
        uint16_t kind = t.Kind();
        if (kind != kTickQuote && kind != kTickTrade)
            continue;
        float* seen = last[kind == kTickTrade];
        float v[2] = {t.F1(), t.F2()};
        for (int i = 0; i < 2; ++i) {
            if (v[i] != 0.0f)
                seen[i] = v[i];
            else
                v[i] = seen[i] != 0.0f ? seen[i] : -2.0f;
        }
        t.SetF(v[0], v[1]);
    }
}

bool IsWeekend(PackedDate day) { return WeekdayOf(day) >= 5; }

} // namespace

// Levels above 4 count as 4; for example level 2 gives 300 seconds. Level 0 gives 0, and callers
// roll up only at a non-zero level.
uint32_t RTRollUpSeconds(uint8_t level)
{
    constexpr uint32_t kSeconds[5] = {0, 60, 300, 600, 900};
    return kSeconds[std::min<uint8_t>(level, 4)];
}

// Returns false for no day, a weekend, a share without stored ticks, a day already loaded (unless
// kRTExpandKeepAll) or an instrument not yet applied. Decoding and block writing hold the
// work-area lock; gap filling and roll-up run after it is released.
bool LoadRTActiveShareDay(RTDayRecord* day, RTActiveShare* share, uint32_t mode)
{
    RTStore& s = TheRTStore();
    if (!day || day->day == 0 || !share || !s.workAreaReady || IsWeekend(day->day))
        return false;
    int32_t slot = -1;
    RTDayShareEntry* entry = GetRTDayShare(share->key, *day, slot, false);
    // An entry with no words, no count and no kept marker has nothing to show.
    if (!entry || (entry->tickCount == 0 && entry->ticks.empty() && !entry->keptMarker))
        return false;
    RTShareDayBlock* existing = FindRTShareDay(*share, day->day);
    if (existing && existing->count && !(mode & kRTExpandKeepAll))
        return false;
    bool instrument = entry->flags & kRTEntryNotInDatabase;
    if (instrument && !(entry->flags & kRTEntryInstrumentApplied))
        return false;
    // Only the current day's load moves the share's latest day, exchange and source.
    if (CurrentRTDay() == day && share->latestDay != day->day) {
        share->latestDay = day->day;
        share->exchange = entry->exchange;
        share->source = entry->source;
    }
    RTShareDayBlock* block = nullptr;
    {
        TableLockGuard lock(&s.workAreaLock);
        const uint32_t* words = GetRTShareTickData(*entry, *day, kRTLoadAllTicks);
        if (!words)
            return false;
        // Same span of words in use as SortRTEntryTicks reads.
        size_t used = std::min<size_t>(entry->ticks.size(), std::max<uint32_t>(entry->tickCount, kRTSummaryWords));
        auto items = ReadRTStoredTicks(std::span(words, used), entry->streamOffset, entry->loadFlags & kRTLoadPounds);
        block = &DayBlock(*share, day->day);
        WriteTicks(*block, BuildTimeNodes(items), mode);
    }
    if (instrument)
        FillInstrumentGaps(*block);
    // The store's level itself is clamped to 4.
    if (s.rollUpLevel > 4)
        s.rollUpLevel = 4;
    // The roll-up is the overseas history's option: London's older days keep every tick.
    if (s.rollUpLevel && day->day != s.newestDaySeen && entry->exchange != kRTLondonExchange)
        RollUpRTTicks(day->day, *block, RTRollUpSeconds(s.rollUpLevel), true);
    // Each load takes a new stamp, shared by share and block.
    share->needsReload = 0;
    share->loadStamp = ++s.loadCounter;
    block->loadStamp = share->loadStamp;
    return true;
}

// Each trade is classed against the latest non-zero offer and bid before it; trades before any
// quote are classed against zero. Stops at an end tick and counts buys and sells.
void ClassifyRTTrades(RTShareDayBlock& block, uint32_t& buys, uint32_t& sells)
{
    buys = sells = 0;
    float offer = 0.0f, bid = 0.0f;
    for (IntradayTick& t : block.ticks) {
        uint16_t kind = t.Kind();
        if (t.type == kTickEnd)
            break;
        if (kind == kTickQuote) {
            if (t.F1() != 0.0f)
                offer = t.F1();
            if (t.F2() != 0.0f)
                bid = t.F2();
        } else if (kind == kTickTrade) {
            t.tradeClass = RTTradeClass(t.F1(), offer, bid);
            buys += t.tradeClass == kRTTradeBuy;
            sells += t.tradeClass == kRTTradeSell;
        }
    }
}

namespace {

// One bar: number is time / bar length; quote fields keep the last two-sided quote and its mid
// range; value and volume sum the trades for the average.
struct Bar {
    uint32_t number = 0;
    bool quotes = false;
    float offer = 0, bid = 0, midHigh = 0, midLow = 0;
    double value = 0, volume = 0;
    bool trades = false;
    int firstNoted = -1, secondNoted = -1;
};

// Throws on a zero bar length, which RollUpRTTicks catches. Ticks before any time tick fall in bar
// 0. With 300-second bars, times 36000 and 36290 share bar 120 and 36300 opens bar 121. Each bar
// with quotes or trades gives a time tick at its start, quote and mid ticks, marked trades and an
// average tick.
std::vector<IntradayTick> RollUp(const RTShareDayBlock& block, uint32_t seconds, bool markTrades)
{
    if (seconds == 0)
        throw std::invalid_argument("bar length 0");
    // The day's first two trades with a price and a volume, when marked.
    int noted[2] = {-1, -1};
    // Only trades after the first time tick with both a price and a volume are noted.
    if (markTrades) {
        int found = 0;
        bool afterStamp = false;
        for (size_t i = 0; i < block.count && found < 2; ++i) {
            const IntradayTick& t = block.ticks[i];
            if (t.Kind() == kTickTime)
                afterStamp = true;
            else if (afterStamp && t.Kind() == kTickTrade && t.F1() != 0.0f && t.F2() != 0.0f)
                noted[found++] = int(i);
        }
    }
    std::vector<Bar> bars;
    for (size_t i = 0; i < block.count; ++i) {
        const IntradayTick& t = block.ticks[i];
        uint16_t kind = t.Kind();
        if (kind == kTickTime) {
            uint32_t number = t.value1 / seconds;
            if (bars.empty() || bars.back().number != number)
                bars.push_back({number});
            continue;
        }
        if (bars.empty())
            bars.push_back({0});
        Bar& b = bars.back();
        // Only quotes with both sides non-zero update the bar.
        if (kind == kTickQuote && t.F1() != 0.0f && t.F2() != 0.0f) {
            float mid = (t.F1() + t.F2()) / 2.0f;
            b.midHigh = b.quotes ? std::max(b.midHigh, mid) : mid;
            b.midLow = b.quotes ? std::min(b.midLow, mid) : mid;
            b.offer = t.F1();
            b.bid = t.F2();
            b.quotes = true;
        } else if (kind == kTickTrade) {
            b.trades = true;
            b.value += double(t.F1()) * t.F2();
            b.volume += t.F2();
            if (int(i) == noted[0])
                b.firstNoted = int(i);
            // When the second noted trade falls in a bar without the first, it takes the first
            // slot so it is written before the average.
            if (int(i) == noted[1])
                (b.firstNoted < 0 ? b.firstNoted : b.secondNoted) = int(i);
        }
    }
    std::vector<IntradayTick> out;
    out.reserve(bars.size() * 5 + 1);
    for (const Bar& b : bars) {
        if (!b.quotes && !b.trades)
            continue;
        size_t stamp = out.size();
        out.push_back({0, kRTTradeUnknown, kTickTime, b.number * seconds, 0});
        if (b.quotes) {
            IntradayTick q{0, kRTTradeUnknown, kTickQuote};
            q.SetF(b.offer, b.bid);
            IntradayTick m{0, kRTTradeUnknown, kTickOther};
            m.SetF(b.midHigh, b.midLow);
            out.push_back(q);
            out.push_back(m);
        }
        auto marked = [&](int index) {
            IntradayTick t = block.ticks[size_t(index)];
            t.type = kTickMarkedTrade;
            out.push_back(t);
        };
        if (b.firstNoted >= 0)
            marked(b.firstNoted);
        if (b.trades) {
            IntradayTick avg{0, kRTTradeUnknown, kTickBarAverage};
            // For example trades 10 x 100 and 11 x 300 give value 4300 and volume 400, so an
            // average of 10.75.
            avg.SetF(b.volume > 0 ? float(b.value / b.volume) : 0.0f, float(b.volume));
            out.push_back(avg);
        }
        if (b.secondNoted >= 0)
            marked(b.secondNoted);
        // As in WriteTicks, the upper 16 bits hold how many ticks follow the time tick.
        out[stamp].value2 = uint32_t(out.size() - stamp - 1) << 16;
    }
    return out;
}

} // namespace

// RollUp does not touch the block, so on an exception the block keeps its ticks; otherwise the
// bars replace them, the kind counts are redone and an empty end tick is appended past count.
void RollUpRTTicks(PackedDate, RTShareDayBlock& block, uint32_t secondsPerBar, bool markTrades)
{
    try {
        std::vector<IntradayTick> bars = RollUp(block, secondsPerBar, markTrades);
        block.quotes = block.others = block.trades = 0;
        for (const IntradayTick& t : bars) {
            uint16_t kind = t.Kind();
            block.quotes += kind == kTickQuote;
            block.others += kind == kTickOther;
            block.trades += kind == kTickTrade;
        }
        block.count = uint32_t(bars.size());
        bars.push_back({});
        block.ticks = std::move(bars);
    } catch (const std::exception&) {
        OutputDebugText("Error rolling up intraday data");
    }
}

} // namespace qv
