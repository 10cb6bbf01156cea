// The trade list's reads of the intraday store.
#include "realtime/TradeListSource.h"

#include "core/ReadersWriterLock.h"
#include "realtime/store/RTStore.h"
#include "realtime/store/RTTickExpansion.h"

#include <algorithm>

namespace qv {

PackedDate NewestRTStoredDay()
{
    const RTStore& s = TheRTStore();
    // The larger of latestDay and the last day in the list; 0 only when both give 0.
    return std::max<PackedDate>(s.latestDay, s.days.empty() ? PackedDate(0) : s.days.back());
}

std::vector<IntradayTick> ReadRTShareDayTicks(uint16_t share, PackedDate day, bool again)
{
    // Nothing is read before the work area is ready, or for share or day 0.
    if (!TheRTStore().workAreaReady || share == 0 || day == 0)
        return {};
    std::vector<IntradayTick> ticks;
    LockRTExclusive();
    const uint32_t key = MakeRTKey(0, share);
    RTActiveShare* active = FindRTActiveShare(key);
    // A share with no active entry gets a temporary one, built from the share id alone and keyed
    // with exchange 0, and is pruned again below.
    const bool made = !active;
    if (made)
        active = CreateRTActiveShare(ShareRef{nullptr, 0, share});
    // Dropping the day's cached block makes LoadRTActiveShareDay expand the day again from the
    // store.
    if (active && again)
        std::erase_if(active->days, [day](const std::unique_ptr<RTShareDayBlock>& b) { return b && b->day == day; });
    if (active) {
        if (RTDayRecord* record = GetRTDay(day, false))
            LoadRTActiveShareDay(record, active, 0);
        // Copies at most count ticks, and never past the block's vector.
        if (const RTShareDayBlock* block = FindRTShareDay(*active, day))
            ticks.assign(block->ticks.begin(), block->ticks.begin() + std::min<size_t>(block->count, block->ticks.size()));
    }
    // An entry made only for this read has no subscriber and goes again.
    if (made)
        PruneRTActiveShares();
    UnlockRTExclusive();
    return ticks;
}

std::vector<IntradayTick> ReadRTShareDayTicksAsShown(uint16_t share, PackedDate day)
{
    // Only the newest stored day is re-expanded.
    return ReadRTShareDayTicks(share, day, day == NewestRTStoredDay());
}

uint8_t RTShareDayExchange(uint16_t share, PackedDate day)
{
    ExclusiveLockGuard lock(IntradayStoreLock());
    int32_t slot = -1;
    RTDayRecord* record = share && day ? GetRTDay(day, false) : nullptr;
    const RTDayShareEntry* entry = record ? GetRTDayShare(MakeRTKey(0, share), *record, slot, false) : nullptr;
    // A missing day or entry answers London.
    return entry ? entry->exchange : kRTLondonExchange;
}

TradeTotals ReadRTTradeTotals(uint16_t share, PackedDate day, uint8_t unit)
{
    // Day 0 means the newest stored day, and the totals record that day.
    const PackedDate shown = day ? day : NewestRTStoredDay();
    const std::vector<IntradayTick> ticks = ReadRTShareDayTicksAsShown(share, shown);
    TradeTotals totals = SumTradeTotals(BuildTradeListRows(ticks, kTradeListTrades, unit));
    totals.share = share;
    totals.day = shown;
    totals.unit = unit;
    return totals;
}

} // namespace qv
