// The server's answers besides the data.
#include "realtime/feed/FeedServerInfo.h"

#include "platform/ByteOrder.h"

#include <algorithm>

namespace qv {

std::optional<std::vector<BackfillDayInfo>> ParseBackfillDays(std::span<const uint8_t> payload)
{
    ByteReader r(payload);
    uint16_t count = 0;
    r.u16(count);
    // The count is checked before the vector is sized, so a payload can never ask for more than 64
    // entries.
    if (!r.ok() || count > kMaxBackfillDays)
        return std::nullopt;
    std::vector<BackfillDayInfo> days(count);
    for (BackfillDayInfo& d : days) {
        r.u16(d.day);
        r.u8(d.available);
    }
    if (!r.ok())
        return std::nullopt;
    return days;
}

std::vector<uint8_t> EncodeBackfillDays(const std::vector<BackfillDayInfo>& days)
{
    // Two bytes of count, then three per day: two days give 8 bytes, with day i at 2 + 3i and its
    // availability byte at 4 + 3i.
    std::vector<uint8_t> out(2 + 3 * days.size());
    StoreU16(out.data(), uint16_t(days.size()));
    for (size_t i = 0; i < days.size(); ++i) {
        StoreU16(out.data() + 2 + 3 * i, days[i].day);
        out[4 + 3 * i] = days[i].available;
    }
    return out;
}

std::optional<LogOnStatus> ParseLogOnStatus(std::span<const uint8_t> payload)
{
    if (payload.size() < 8)
        return std::nullopt;
    // Agreements are the first four bytes and levels the next four; any bytes after them are
    // ignored.
    return LogOnStatus{LoadU32(payload.data()), LoadU32(payload.data() + 4)};
}

FeedServerInfo& TheFeedServerInfo()
{
    static FeedServerInfo info;
    return info;
}

void ResetFeedServerInfo()
{
    FeedServerInfo& i = TheFeedServerInfo();
    {
        // Days and daysAnswered change together under the mutex, so a reader never sees one
        // without the other; the fields after it are atomics and are cleared one by one.
        std::lock_guard guard(i.mutex);
        i.daysAnswered = false;
        i.days.clear();
    }
    i.agreements = 0;
    i.currentLevels = 0;
    i.backfillTotal = 0;
    i.backfillDone = 0;
    i.abortCurrent = false;
    i.backfillMask = 0;
    i.abortAll = false;
    // The message counts are totals over the session, as the decoder's are: a reconnection keeps them.
    i.feedDay = 0;
    i.logOnAnswered = false;
}

int32_t BackfillPercent(const FeedServerInfo& info)
{
    const uint64_t total = info.backfillTotal;
    // Done is capped at total, so the result stays within 0 to 100; 3 of 8 blocks give 37, and a
    // total of 0 gives 0 without dividing.
    const uint64_t done = std::min<uint64_t>(info.backfillDone, total);
    return total ? int32_t(done * 100 / total) : 0;
}

} // namespace qv
