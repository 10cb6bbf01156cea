// The intraday engine's state, day roll-over, change marks, watch lists, recent trades and queries.
#include "realtime/feed/RTEngine.h"

#include "core/ReadersWriterLock.h"
#include "core/RecordLookup.h"
#include "core/TableLock.h"
#include "platform/DebugOutput.h"
#include "platform/MessageDispatch.h"
#include "realtime/FeedStates.h"
#include "realtime/IntradayState.h"
#include "realtime/RTMarketTable.h"
#include "realtime/feed/FeedDecoder.h"
#include "realtime/TimerQueue.h"
#include "realtime/store/RTDaySummary.h"
#include "realtime/store/RTStore.h"
#include "realtime/store/RTTickCoding.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <utility>

namespace qv {
namespace {

// Bit of an entry's loadFlags meaning its ticks were already asked of the feed for the day.
// BuildRTRequestList sets it, ClearRTRequested clears it and CountRTRequested counts it.
constexpr uint16_t kRTLoadRequested = 0x40;
// The day's high and low of each price register (offer, bid, trade, mid) in the summary words as
// the store places them: the trade's pair is 13 and 14, the mid's 17 and 18.
constexpr int kHighWord[4] = {11, 12, 13, 17};
constexpr int kLowWord[4] = {15, 16, 14, 18};
// For any day but the current one, GetRTColumnValue uses at least this many seconds since midnight
// as the latest time. Its "time since" values then run to this hour, not just to the last record.
constexpr uint32_t kEarlierDayEnd = 59400; // 16:30

// Ring of recent trades. head is the next slot to write and tail the oldest kept. Equal indices
// mean empty, so the ring holds at most kRecentTrades - 1 records.
struct RecentRing {
    // Lock word taken by TableLockGuard in each ring function.
    uint16_t lock = 0;
    std::array<RecentTrade, kRecentTrades> records{};
    uint16_t head = 0, tail = 0;
};
RecentRing& Ring()
{
    static RecentRing ring;
    return ring;
}

// Reinterprets a summary word's bits as a float, with no numeric conversion.
float F(uint32_t w) { return std::bit_cast<float>(w); }

// A change code of a new value against the old: 1 up, 2 down, 3 unchanged.
uint32_t Change(float now, float before) { return now > before ? 1 : now < before ? 2 : 3; }

// False when no pricedInPounds hook is installed. When true, callers scale prices by 100.
bool Pounds(uint32_t key)
{
    const auto& hook = TheRTEngineHooks().pricedInPounds;
    return hook && hook(RTKeyShare(key));
}

// Looks the key up without the flag that BuildRTRequestList passes as true. The slot out-parameter
// is not used here.
RTDayShareEntry* EntryOf(RTDayRecord& day, uint32_t key)
{
    int32_t slot = -1;
    return GetRTDayShare(key, day, slot, false);
}

// The entry's summary words, rebuilt first when flagged; false when it has none.
bool SummaryOf(RTDayRecord& day, RTDayShareEntry& entry, std::array<uint32_t, kRTSummaryWords>& w)
{
    // The summary is only rebuilt before the feed reaches kFeedBackfilling. Otherwise the stored
    // words are read as they stand.
    if ((entry.loadFlags & kRTLoadRebuildSummary) && RTConnectionStep() < kFeedBackfilling)
        RebuildRTSummary(entry, day);
    // GetRTSummaryBlock returning 0 is the only success case.
    return GetRTSummaryBlock(&entry, w, day) == 0;
}

} // namespace

RTEngineHooks& TheRTEngineHooks()
{
    static RTEngineHooks hooks;
    return hooks;
}

RTEngine& TheRTEngine()
{
    static RTEngine engine;
    return engine;
}

// exchange returns the old step, so setting the same step twice does not call the hook again.
void SetRTConnectionState(int32_t step)
{
    if (RTConnectionStep().exchange(step) == step)
        return;
    if (const auto& changed = TheRTEngineHooks().stepChanged)
        changed(step);
}

void ClearRTSourceTimes()
{
    for (auto& t : TheRTEngine().sourceLatest)
        t = 0;
}

// Takes the exclusive lock only when asked. PurgeOldRTDays gets the same flag. The hooks and the
// main-window post run after the unlock.
RTDayRecord* BeginRTDay(PackedDate day, bool lock, bool notify)
{
    RTStore& s = TheRTStore();
    RTEngine& e = TheRTEngine();
    RTDayRecord* current = CurrentRTDay();
    // If the current day already equals day, the current record is returned. Example:
    // newestDaySeen 100 and day 99 returns null with nothing changed.
    if ((current && current->day == day) || !e.running || !IsFeedDay(day) || day <= s.newestDaySeen)
        return current && current->day == day ? current : nullptr;
    if (lock)
        LockRTExclusive();
    RTDayRecord* record = GetRTDay(day, true);
    // latestTime 0 makes GetRTColumnValue fall back to the summary's latest record time until the
    // feed sets it again.
    for (RTExchangeDay& x : e.exchanges) {
        x.day = day;
        x.latestTime = 0;
        x.counters[0] = x.counters[1] = 0;
    }
    // Updated under the lock, so a later call for the same or an older day stops at the check
    // above.
    s.newestDaySeen = day;
    if (lock)
        UnlockRTExclusive();
    PurgeOldRTDays(lock);
    TheRTMarketTable().NewDay(SteadyTickCount());
    if (const auto& refresh = TheRTEngineHooks().refreshViews)
        refresh();
    ClearRTSourceTimes();
    if (notify) {
        if (const auto& post = TheRTEngineHooks().postToMainWindow)
            post(kMsgRTNewDay);
    }
    return record;
}

void MarkRTTickChange(RTActiveShare& share, uint32_t tick, int type, float value1, float value2, float previous1,
                      float previous2)
{
    // Bits 0-1 of changeFlags hold the trade's change, so a trade keeps the quote bits above them.
    if (type == 1) {
        share.changeFlags = (share.changeFlags & ~3u) | Change(value1, previous1);
        share.tradeChangeTick = tick;
        return;
    }
    // Quote layout: offer in bits 2-3, bid in 4-5, their sum in 6-7. Example: offer 10 to 11 and
    // bid 9 to 9 give 1, 3 and 1, so the bits become 0x74 plus the kept trade bits.
    uint32_t offer = Change(value1, previous1), bid = Change(value2, previous2);
    uint32_t both = Change(value1 + value2, previous1 + previous2);
    share.changeFlags = (share.changeFlags & 3u) | offer << 2 | bid << 4 | both << 6;
    share.quoteChangeTick = tick;
}

void RefreshRTSubscribers(RTActiveShare& share, bool trade)
{
    // Playback and a stopped engine change no views.
    if (TheRTStore().playback || !TheRTEngine().running)
        return;
    share.needsReload = 1;
    // A trade adds 10 and a quote 5.
    share.secondFlags += trade ? 10 : 5;
    // Null subscriber slots are passed over. Every other list is marked dirty and gets a post
    // whose parameter and value are the share's key.
    for (RTWatchList* list : share.subscribers) {
        if (!list)
            continue;
        list->dirty |= 1;
        list->newData = 1;
        PostRTViewMessage(*list, share.key, share.key, false);
    }
}

namespace {

// Posts held back by the update rate: per window, the newest parameter, sent by the flush.
struct HeldPosts {
    std::mutex mutex;
    std::map<uint64_t, uintptr_t> posts;
    bool scheduled = false;
};
HeldPosts& Held()
{
    static HeldPosts held;
    return held;
}

// The timer queue's worker: sends what waited, so that the last change always reaches its view.
void FlushHeldPosts(uint32_t, uint32_t)
{
    // Removing itself first makes each timer fire once.
    TimerQueue().RemoveCallback(FlushHeldPosts);
    std::map<uint64_t, uintptr_t> posts;
    {
        std::lock_guard guard(Held().mutex);
        posts.swap(Held().posts);
        Held().scheduled = false;
    }
    for (const auto& [target, parameter] : posts)
        PostProgramMessageTo(target, kMsgRTNewData, parameter);
}

// True when the window heard of new data less than the update rate's interval ago: the post then
// waits for the flush.
bool HoldPost(RTWatchList& list, uintptr_t parameter)
{
    // Rate 0 means every change is posted at once.
    const uint8_t rate = TheRTEngine().updateRate;
    if (!rate)
        return false;
    // Interval in ms. Rate 4 gives 250. The unsigned subtraction stays right across tick-count
    // wrap.
    const uint32_t interval = 1000u / rate, now = SteadyTickCount();
    // lastPostTick 0 means the window was never posted to. It is not updated when a post is held,
    // so the interval counts from the last post actually sent.
    if (list.lastPostTick && now - list.lastPostTick < interval) {
        std::lock_guard guard(Held().mutex);
        Held().posts[list.targetId] = parameter;
        if (!std::exchange(Held().scheduled, true))
            TimerQueue().AddCallback(FlushHeldPosts, interval, 0);
        return true;
    }
    // 0 is stored as 1, since 0 would read as never posted.
    list.lastPostTick = now ? now : 1;
    return false;
}

} // namespace

void PostRTViewMessage(RTWatchList& list, uintptr_t parameter, uint32_t value, bool refresh)
{
    // Windows no longer live, or without a target, get nothing.
    if (!list.windowLive || !list.targetId)
        return;
    try {
        // A refresh marks the list dirty and goes out at once, past the update-rate hold.
        if (refresh) {
            list.dirty = 1;
            PostProgramMessageTo(list.targetId, kMsgRTRefreshAll);
            return;
        }
        // Recorded even when the post is then held.
        list.lastPosted = value;
        if (HoldPost(list, parameter))
            return;
        PostProgramMessageTo(list.targetId, kMsgRTNewData, parameter);
    } catch (...) {
        OutputDebugText("Exception RTMain - Post message");
    }
}

// Works on the caller's flags word, not on share.changeFlags.
void ExpireRTTickFlags(RTActiveShare& share, uint32_t now, uint32_t& flags)
{
    // Tenths of a second to ms: the default 8 gives 800.
    uint32_t duration = uint32_t(TheRTEngine().highlightDuration) * 100;
    // A stale quote mark clears every bit but the trade's bits 0-1. A stale trade mark clears just
    // those two.
    if (now - share.quoteChangeTick >= duration)
        flags &= 3u;
    if (now - share.tradeChangeTick >= duration)
        flags &= ~3u;
}

// The list's address goes into the store's chain, so the list must stay in place until
// FreeRTWatchList.
void InitRTWatchList(void* owner, uint64_t targetId, RTWatchList& list)
{
    LockRTExclusive();
    list = RTWatchList{};
    list.owner = owner;
    list.targetId = targetId;
    list.entries.reserve(25);
    list.windowLive = 1;
    list.countsAsLive = 1;
    auto& chain = TheRTStore().watchLists;
    // New lists go to the front of the chain.
    chain.insert(chain.begin(), &list);
    UnlockRTExclusive();
}

// Unsubscribes every entry, unlinks and resets the list, then prunes active shares left without
// use, all under one exclusive lock.
void FreeRTWatchList(RTWatchList& list)
{
    LockRTExclusive();
    for (RTWatchEntry& e : list.entries)
        if (e.active)
            RemoveRTSubscriber(list, *e.active);
    auto& chain = TheRTStore().watchLists;
    chain.erase(std::remove(chain.begin(), chain.end(), &list), chain.end());
    list = RTWatchList{};
    PruneRTActiveShares();
    UnlockRTExclusive();
}

// With reset false nothing happens. Otherwise the list is emptied before AddRTWatchShare calls
// refill it and EndRTWatchListUpdate settles the count.
void BeginRTWatchListUpdate(RTWatchList& list, bool reset)
{
    if (!reset)
        return;
    LockRTExclusive();
    list.windowLive = 1;
    for (RTWatchEntry& e : list.entries)
        if (e.active)
            RemoveRTSubscriber(list, *e.active);
    list.entries.clear();
    list.count = 0;
    list.nextFree = 0;
    UnlockRTExclusive();
}

RTActiveShare* AddRTWatchShare(const ShareRef& ref, RTWatchList& list)
{
    uint32_t key = GetRTShareKey(ref);
    // A share without a key is not added and takes no lock.
    if (!key)
        return nullptr;
    LockRTExclusive();
    RTActiveShare* active = FindRTActiveShare(key);
    if (!active)
        active = CreateRTActiveShare(ref);
    // Entries match on share and exchange, the key's bits above 16.
    auto it = std::find_if(list.entries.begin(), list.entries.end(),
                           [&](const RTWatchEntry& e) { return e.share == RTKeyShare(key) && e.exchange == (key >> 16); });
    if (it == list.entries.end()) {
        list.entries.push_back({RTKeyShare(key), 1, uint8_t(key >> 16), active});
        list.count = int32_t(list.entries.size());
    } else {
        it->active = active;
        it->reAdded = 1;
    }
    list.nextFree = int32_t(list.entries.size());
    // Subscribes on every call, duplicate or not.
    if (active)
        AddRTSubscriber(list, *active);
    UnlockRTExclusive();
    return active;
}

void EndRTWatchListUpdate(RTWatchList& list)
{
    LockRTExclusive();
    // The count becomes the nextFree of the last AddRTWatchShare call.
    list.count = list.nextFree;
    list.dirty = 0;
    PruneRTActiveShares();
    UnlockRTExclusive();
}

void AddRTRecentTrade(const RecentTrade& trade)
{
    // When head catches up with tail after a write, tail moves on and the oldest record is
    // overwritten.
    RecentRing& r = Ring();
    TableLockGuard guard(&r.lock);
    r.records[r.head] = trade;
    r.head = uint16_t((r.head + 1) % kRecentTrades);
    if (r.head == r.tail)
        r.tail = uint16_t((r.tail + 1) % kRecentTrades);
}

void ClearRTRecentTrades()
{
    RecentRing& r = Ring();
    TableLockGuard guard(&r.lock);
    // Records stay in place; equal indices make the ring read as empty.
    r.head = r.tail = 0;
}

std::vector<RecentTrade> RecentRTTrades(uint16_t* writeIndex)
{
    RecentRing& r = Ring();
    TableLockGuard guard(&r.lock);
    std::vector<RecentTrade> out;
    // Walks from the oldest record to the newest.
    for (uint16_t i = r.tail; i != r.head; i = uint16_t((i + 1) % kRecentTrades))
        out.push_back(r.records[i]);
    if (writeIndex)
        *writeIndex = r.head;
    return out;
}

// Appends to out without clearing it. A from equal to the write index adds nothing. from is taken
// modulo kRecentTrades.
uint16_t ReadRTRecentTrades(uint16_t from, std::vector<RecentTrade>& out)
{
    RecentRing& r = Ring();
    TableLockGuard guard(&r.lock);
    for (uint16_t i = uint16_t(from % kRecentTrades); i != r.head; i = uint16_t((i + 1) % kRecentTrades))
        out.push_back(r.records[i]);
    return r.head;
}

uint16_t RTRecentTradesWriteIndex()
{
    RecentRing& r = Ring();
    TableLockGuard guard(&r.lock);
    return r.head;
}

void PrepareRTDay(RTDayRecord& day)
{
    RTEngine& e = TheRTEngine();
    // Nothing is changed while a backfill runs.
    if (e.backfillRunning)
        return;
    uint32_t latest = 0;
    for (RTDayShareEntry& entry : day.entries) {
        // Every entry's summary is rebuilt on its next read.
        entry.loadFlags |= kRTLoadRebuildSummary;
        if (entry.exchange == 0)
            latest = std::max(latest, std::min<uint32_t>(entry.lastRecordTime, 86400));
    }
    // Every exchange runs on London time here, so the rows share the time.
    for (RTExchangeDay& x : e.exchanges)
        x.latestTime = latest;
}

void RebuildRTSummary(RTDayShareEntry& entry, RTDayRecord& day)
{
    const uint32_t* words = GetRTShareTickData(entry, day, kRTLoadAllTicks);
    // Without tick data the flag is still cleared, so reads do not retry the rebuild each time.
    if (!words) {
        entry.loadFlags &= uint16_t(~kRTLoadRebuildSummary);
        return;
    }
    RTDaySummary old = ReadRTDaySummary(std::span<const uint32_t, kRTSummaryWords>(words, kRTSummaryWords));
    RTDaySummary s;
    s.previousClose = old.previousClose;
    // The stored open and its time survive only for an entry that is not in the database, has its
    // instrument applied and has loadFlags bit 0x2 clear.
    bool keepOpen = (entry.flags & kRTEntryNotInDatabase) && (entry.flags & kRTEntryInstrumentApplied) &&
                    !(entry.loadFlags & 0x2);
    if (keepOpen) {
        s.open = old.open;
        s.times[kRTSlotOpen] = old.times[kRTSlotOpen];
    }
    // At least the summary words are replayed, never more than entry.ticks holds.
    size_t used = std::min<size_t>(entry.ticks.size(), std::max<uint32_t>(entry.tickCount, kRTSummaryWords));
    for (const RTStoredItem& item :
         ReadRTStoredTicks(std::span(words, used), entry.streamOffset, entry.loadFlags & kRTLoadPounds)) {
        if (item.kind == RTStoredItem::Quote)
            AddRTSummaryQuote(s, item.time, item.value1, item.value2);
        else if (item.kind == RTStoredItem::Trade)
            AddRTSummaryTrade(s, item.time, item.value1, item.value2);
    }
    // The new summary overwrites the first kRTSummaryWords words of entry.ticks.
    WriteRTDaySummary(s, std::span<uint32_t, kRTSummaryWords>(entry.ticks.data(), kRTSummaryWords));
    entry.loadFlags &= uint16_t(~kRTLoadRebuildSummary);
}

bool GetRTDaySummaryEx(std::array<float, 11>& out, uint32_t key, PackedDate date)
{
    // out stays zero when false is returned.
    out.fill(0.0f);
    RTDayRecord* day = GetRTDay(date, false);
    RTDayShareEntry* entry = day ? EntryOf(*day, key) : nullptr;
    std::array<uint32_t, kRTSummaryWords> w{};
    if (!entry || !SummaryOf(*day, *entry, w))
        return false;
    // Prices scale by 100 for pounds; the volume in slot 5 and word 35 in slot 10 do not.
    float k = Pounds(key) ? 100.0f : 1.0f;
    out[0] = k * F(w[22]);
    out[3] = k * F(w[23]);
    // The mid is left 0 unless both offer (19) and bid (20) are set.
    if (w[19] && w[20])
        out[4] = k * (F(w[19]) + F(w[20])) / 2.0f;
    // Selector 0 reports the mid's extremes, any other the trades'.
    int r = TheRTEngine().exchanges[std::min<size_t>(entry->exchange, kRTExchanges - 1)].extremesSelector == 0 ? 3 : 2;
    out[1] = k * F(w[size_t(kHighWord[r])]);
    out[2] = k * F(w[size_t(kLowWord[r])]);
    out[6] = k * F(w[10]);
    out[5] = F(w[32]) + F(w[33]) + F(w[34]);
    // High and low widen to take in the open and the last trade (or the mid when no trade),
    // skipping zeros. A low of 0 counts as unset. Example: high 0, low 0, open 5, last 6 gives
    // high 6, low 5.
    for (float v : {out[0], out[3] ? out[3] : out[4]}) {
        if (v == 0.0f)
            continue;
        out[1] = std::max(out[1], v);
        out[2] = out[2] == 0.0f ? v : std::min(out[2], v);
    }
    out[7] = k * F(w[20]);
    out[8] = k * F(w[19]);
    out[9] = k * F(w[21]);
    out[10] = F(w[35]);
    return true;
}

bool GetRTDaySummary(std::array<float, 7>& out, uint32_t key, PackedDate day)
{
    // The first seven of the extended values. They are copied even when false is returned, and are
    // then zero.
    std::array<float, 11> ex{};
    bool found = GetRTDaySummaryEx(ex, key, day);
    std::copy_n(ex.begin(), 7, out.begin());
    return found;
}

// Pulls a two-bit field from option by column letter. Example: 'I' with option 0x34 gives second
// 3. Letters not listed, 'O' among them, leave both at 0.
void DecodeIntradayColumnFlags(uint8_t letter, uint32_t option, uint32_t& first, uint32_t& second)
{
    first = second = 0;
    if (letter == 'I')
        second = (option >> 4) & 3;
    else if (letter == 'J')
        second = (option >> 2) & 3;
    else if (letter >= 'K' && letter <= 'N')
        second = (option >> 6) & 3;
    else if (letter >= 'P' && letter <= 'T')
        first = option & 3;
}

int GetRTColumnValue(int32_t daysBack, double& value, const ShareRef& ref, uint16_t kindWord, uint32_t option,
                     uint8_t* extra)
{
    value = 0;
    if (extra)
        *extra = 0;
    uint32_t key = GetRTShareKey(ref);
    // Positive and negative daysBack mean the same day: 2 and -2 both go two days back.
    RTDayRecord* day = key ? GetRTDayOfAge(daysBack > 0 ? -daysBack : daysBack) : nullptr;
    RTDayShareEntry* entry = day ? EntryOf(*day, key) : nullptr;
    std::array<uint32_t, kRTSummaryWords> w{};
    if (!entry || !SummaryOf(*day, *entry, w))
        return kRTValueNone;
    if ((entry->flags & kRTEntryNotInDatabase) && !(entry->flags & kRTEntryInstrumentApplied))
        return kRTValueNone;
    uint8_t letter = uint8_t(kindWord & 0xFF);
    uint32_t variant = option & 0xFF;
    // The mode byte is bits 8-15 with bit 0x20 masked off.
    uint32_t mode = (option >> 8) & 0xDF;
    bool pounds = Pounds(key);
    uint32_t latest = TheRTEngine().exchanges[std::min<size_t>(entry->exchange, kRTExchanges - 1)].latestTime;
    // Example: an earlier day whose last record is at 50000 gets latest 59400.
    if (day != CurrentRTDay() || latest == 0)
        latest = std::max(RTSummaryTime(w, kRTSlotLatestRecord), day != CurrentRTDay() ? kEarlierDayEnd : 0u);
    int type = kRTValuePrice;
    int slot = -1;
    // Variants 1 to 3 give the register's high, low or range. Otherwise it gives the current
    // value: offer 19, bid 20, trade 23, or the mid, which is 0 unless both sides are set.
    auto reg = [&](int r) -> double {
        switch (variant) {
        case 1: return F(w[size_t(kHighWord[r])]);
        case 2: return F(w[size_t(kLowWord[r])]);
        case 3: return double(F(w[size_t(kHighWord[r])])) - F(w[size_t(kLowWord[r])]);
        default: break;
        }
        if (r == 3)
            return w[19] && w[20] ? (double(F(w[19])) + F(w[20])) / 2.0 : 0.0;
        return F(w[r == 2 ? 23 : 19 + size_t(r)]); // the latest trade is word 23
    };
    switch (letter) {
    case 'G': value = F(w[22]); break;
    case 'H': value = F(w[23]); break;
    case 'I': value = F(w[20]); slot = kRTSlotLatestQuote; break; // the bid
    case 'J': value = reg(0); slot = kRTSlotLatestQuote; break;
    case 'K': value = reg(3); slot = kRTSlotLatestQuote; break;
    case 'L':
        type = kRTValueNumber;
        if (!w[19] || !w[20])
            return kRTValueZero;
        // Spread as a percentage of the mid. Example: offer 101 and bid 99 give 2 * 200 / 200 = 2.
        value = (double(F(w[19])) - F(w[20])) * 200.0 / (double(F(w[19])) + F(w[20]));
        break;
    case 'M': {
        double volume = double(F(w[32])) + F(w[33]) + F(w[34]);
        if (volume == 0.0) // nothing traded: no average
            return kRTValueNone;
        // Turnover words 29-31 over volume words 32-34: the volume-weighted average price.
        value = (double(F(w[29])) + F(w[30]) + F(w[31])) / volume;
        break;
    }
    case 'N': value = RTSummaryTime(w, 0); type = kRTValueTime; break;
    case 'O': value = double(latest) - RTSummaryTime(w, 0); type = kRTValueTime; break;
    case 'P': value = reg(2); slot = kRTSlotLatestTrade; break;
    case 'T': value = RTSummaryTime(w, kRTSlotTradeTime); type = kRTValueTime; break;
    case 'U': value = double(latest) - RTSummaryTime(w, kRTSlotTradeTime); type = kRTValueTime; break;
    case 'Q':
        type = kRTValueNumber;
        value = variant == 5   ? double(F(w[32])) + F(w[33]) + F(w[34])
                : variant >= 6 && variant <= 8 ? F(w[32 + variant - 6])
                : variant == 4 ? F(w[35])
                               : 0.0;
        return type;
    case 'R':
        type = kRTValueNumber;
        value = variant == 5   ? double(F(w[29])) + F(w[30]) + F(w[31])
                : variant >= 6 && variant <= 8 ? F(w[29 + variant - 6])
                : variant == 4 ? double(F(w[35])) * F(w[21])
                               : 0.0;
        break;
    case 'S':
        // Words 7-9 are read as plain integers, not through F.
        value = variant == 5   ? double(w[7]) + w[8] + w[9]
                : variant >= 6 && variant <= 8 ? double(w[7 + variant - 6])
                : variant == 4 ? 1.0
                               : 0.0;
        return kRTValueInteger;
    default: return kRTValueNone;
    }
    // Only price values go on to the pounds scaling and the modes. Q, R, L and M values are never
    // scaled.
    if (type != kRTValuePrice)
        return type;
    // Modes 3 and 4 report the time of the slot's update, or the time since it. Only I, J, K and P
    // set a slot.
    if (mode == 3 && slot >= 0) {
        value = RTSummaryTime(w, slot);
        return kRTValueTime;
    }
    if (mode == 4 && slot >= 0) {
        value = double(latest) - RTSummaryTime(w, slot);
        return kRTValueTime;
    }
    if (pounds)
        value *= 100.0;
    // Mode 1 is the change from the previous close and mode 2 the percent change. Example: close
    // 100 and value 105 give 5 in both.
    if (mode == 1 || mode == 2) {
        const auto& closeOf = TheRTEngineHooks().previousClose;
        double close = closeOf ? closeOf(RTKeyShare(key)) : 0.0;
        // A missing or implausibly large close yields kRTValueZero.
        if (close == 0.0 || close > 9e9)
            return kRTValueZero;
        double diff = value - close;
        // Differences within two float epsilons of the close count as no change.
        if (std::fabs(diff) < 2.0 * std::numeric_limits<float>::epsilon() * close)
            diff = 0.0;
        value = mode == 2 ? diff * 100.0 / close : diff;
        return mode == 2 ? kRTValueNumber : kRTValuePrice;
    }
    return type;
}

int GetRTTradeDirection(int32_t daysBack, const ShareRef& ref)
{
    const uint32_t key = GetRTShareKey(ref);
    RTDayRecord* day = key ? GetRTDayOfAge(daysBack > 0 ? -daysBack : daysBack) : nullptr;
    RTDayShareEntry* entry = day ? EntryOf(*day, key) : nullptr;
    std::array<uint32_t, kRTSummaryWords> w{};
    if (!entry || !SummaryOf(*day, *entry, w))
        return 2;
    // Words 23 and 21: the last trade's price and the one before it.
    const float last = F(w[23]), previous = F(w[21]);
    // A last trade that is zero, negative or NaN means no trade yet.
    if (!(last > 0))
        return 2;
    if (!(previous > 0) || last == previous)
        return 0;
    return last > previous ? 1 : -1;
}

size_t BuildRTRequestList(RTDayRecord& day, uint32_t* keys, size_t limit)
{
    size_t n = 0;
    // Skips when the limit is reached, the entry cannot be had, or it was already requested.
    auto take = [&](uint32_t key) {
        if (n >= limit)
            return;
        int32_t slot = -1;
        RTDayShareEntry* entry = GetRTDayShare(key, day, slot, true);
        if (!entry || (entry->loadFlags & kRTLoadRequested))
            return;
        entry->loadFlags |= kRTLoadRequested;
        keys[n++] = key;
    };
    // Shares with live subscribers go first, then the other active shares.
    for (bool live : {true, false})
        for (const auto& a : TheRTStore().activeShares)
            if ((a->liveSubscribers > 0) == live)
                take(a->key);
    // Database shares are only taken when no active share needed asking.
    if (n)
        return n;
    const auto& ids = TheRTEngine().requestShares;
    size_t& cursor = TheRTEngine().requestCursor;
    // At most 50 a call. The cursor keeps its place across calls, passes shares that were skipped,
    // and only goes back to 0 in ClearRTRequested or at engine start.
    for (size_t added = 0; cursor < ids.size() && added < 50 && n < limit; ++cursor, ++added)
        take(MakeRTKey(0, ids[cursor]));
    return n;
}

void ClearRTRequested(RTDayRecord& day)
{
    for (RTDayShareEntry& e : day.entries)
        e.loadFlags &= uint16_t(~kRTLoadRequested);
    // The cursor returns to the start of the database's shares.
    TheRTEngine().requestCursor = 0;
}

size_t CountRTRequested(RTDayRecord& day)
{
    return size_t(std::count_if(day.entries.begin(), day.entries.end(),
                                [](const RTDayShareEntry& e) { return e.loadFlags & kRTLoadRequested; }));
}

} // namespace qv
