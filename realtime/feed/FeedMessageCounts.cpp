// The feed information's message counts from the decoder's and the client's counters.
#include "realtime/feed/FeedMessageCounts.h"

#include "realtime/feed/FeedDecoder.h"
#include "realtime/feed/FeedServerInfo.h"

namespace qv {

FeedMessageCounts CountFeedMessages(const FeedDecodeCounts& decoded, const FeedServerInfo& info)
{
    FeedMessageCounts counts;
    counts.trades = decoded.trades;
    counts.indexValues = decoded.indexValues;
    // Every decoded item is a message, so whatever is neither a trade nor an index value counts as
    // a price: 10 items with 3 trades and 4 index values give 3 prices.
    const uint64_t named = decoded.trades + decoded.indexValues;
    // The subtraction stops at 0, since index values are also added per item for records of the
    // index source.
    counts.prices = decoded.items > named ? decoded.items - named : 0;
    counts.other = info.otherFrames;
    counts.definitions = info.definitions;
    counts.control = info.control;
    return counts;
}

FeedInformationRows FeedInformationRowsOf(const FeedMessageCounts& counts, uint64_t epics)
{
    FeedInformationRows rows;
    rows.trades = counts.trades;
    rows.prices = counts.prices;
    rows.indexValues = counts.indexValues;
    rows.other = counts.other;
    // The EPICs row takes the place of the definition count, so a reconnection's repeated
    // definitions are not counted twice.
    rows.epics = epics;
    rows.control = counts.control;
    return rows;
}

} // namespace qv
