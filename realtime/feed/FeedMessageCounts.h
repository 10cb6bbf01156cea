// The feed information's message counts, each row counting messages of one kind, so that the total
// above them is their sum.
#pragma once

#include <cstdint>

namespace qv {

struct FeedDecodeCounts;
struct FeedServerInfo;

// A record carries one message per item (a quote, a trade or an index value), however many a frame
// or a catch-up block gathers; a definition, a status frame and any other frame is one message.
struct FeedMessageCounts {
    uint64_t trades = 0, prices = 0, indexValues = 0, other = 0, definitions = 0, control = 0;
    uint64_t total() const { return trades + prices + indexValues + other + definitions + control; }
};

FeedMessageCounts CountFeedMessages(const FeedDecodeCounts& decoded, const FeedServerInfo& info);

// The rows the feed information shows under its total, in their order, with the total made from them:
// the EPICs row gives the shares the intraday table holds (a share defined again on a reconnection
// counts once), so the total counts those rather than the definition messages and always equals
// what the rows beneath it add up to.
struct FeedInformationRows {
    uint64_t trades = 0, prices = 0, indexValues = 0, other = 0, epics = 0, control = 0;
    uint64_t total() const { return trades + prices + indexValues + other + epics + control; }
};
FeedInformationRows FeedInformationRowsOf(const FeedMessageCounts& counts, uint64_t epics);

} // namespace qv
