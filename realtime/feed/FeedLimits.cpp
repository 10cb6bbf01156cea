// The feed's ceilings: drop counts per connection and the one notice per kind.
#include "realtime/feed/FeedLimits.h"

#include <array>
#include <atomic>

namespace qv {
namespace {

// Drops per kind for the current connection, made on first use; FeedFloodCheck sums them and
// ResetFeedFloodCounts zeroes them.
std::array<std::atomic<uint64_t>, size_t(FeedLimit::Count)>& Dropped()
{
    static std::array<std::atomic<uint64_t>, size_t(FeedLimit::Count)> counts{};
    return counts;
}

// Attempts per kind for TakeFeedItem: every call increments it, including refused ones, so it only
// ever grows until ResetFeedFloodCounts.
std::array<std::atomic<uint64_t>, size_t(FeedLimit::Count)>& Taken()
{
    static std::array<std::atomic<uint64_t>, size_t(FeedLimit::Count)> counts{};
    return counts;
}

} // namespace

void NoteFeedDrop(FeedLimit kind)
{
    // The post-increment hands back the count before this drop, so only the first drop of a kind
    // since the last reset reaches the hook; a third drop sees 2 and returns.
    if (Dropped()[size_t(kind)]++ != 0)
        return;
    if (const auto& hook = FeedLimitHook())
        hook(kind);
}

uint64_t FeedDropped(FeedLimit kind) { return Dropped()[size_t(kind)]; }

bool TakeFeedItem(FeedLimit kind, uint64_t ceiling)
{
    // With a ceiling of 2, the first two calls see 0 and 1 and pass; the third sees 2 and is
    // counted as a drop.
    if (Taken()[size_t(kind)]++ < ceiling)
        return true;
    NoteFeedDrop(kind);
    return false;
}

std::function<void(FeedLimit)>& FeedLimitHook()
{
    static std::function<void(FeedLimit)> hook;
    return hook;
}

const char* FeedLimitText(FeedLimit kind)
{
    switch (kind) {
    case FeedLimit::MemberMessages:
        return "The intraday server sent more member messages than the program keeps (2,000); the rest were dropped.";
    case FeedLimit::Contacts:
        return "The intraday server sent more contacts than the program keeps (1,000); the rest were dropped.";
    case FeedLimit::LiveRecords:
        return "The intraday server sent more prices for one day than the program keeps; the rest of the day's "
               "prices were dropped.";
    case FeedLimit::Definitions:
        return "The intraday server defined more shares than the program keeps (20,000); the rest were dropped.";
    case FeedLimit::Steps:
        return "The intraday server changed the state of the connection more often than the program follows; "
               "the rest of its changes were passed over.";
    case FeedLimit::Redefinitions:
        return "The intraday server redefined its shares more often than the program follows; the rest of its "
               "definitions were dropped.";
    case FeedLimit::Count: break;
    }
    return "";
}

FeedFlood FeedFloodCheck()
{
    uint64_t total = 0;
    for (const auto& n : Dropped())
        total += n;
    // Drops of every kind count together, so several kinds can reach the threshold between them.
    return total >= kFeedFloodDisconnect ? FeedFlood::Disconnect : FeedFlood::None;
}

void ResetFeedFloodCounts()
{
    // Both tables are cleared, so a new connection gets its ceilings back and its first drop of
    // each kind calls the hook again.
    for (auto& n : Dropped())
        n = 0;
    for (auto& n : Taken())
        n = 0;
}

} // namespace qv
