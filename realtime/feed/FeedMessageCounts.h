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

} // namespace qv
