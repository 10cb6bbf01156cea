// The backfill's progress as the frame's pane shows it beside the progress dialog's count.
#include "realtime/feed/FeedServerInfo.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(FeedServerInfo, BackfillPercentFollowsTheBlocksReceived)
{
    struct Case {
        uint32_t total, done;
        int32_t percent;
    } cases[] = {
        {0, 0, 0},       // before the announcement
        {575, 0, 0},
        {575, 318, 55},  // the dialog's "318 of 575"
        {575, 574, 99},  // whole percent, never rounded up to a finished backfill
        {575, 575, 100},
        {575, 600, 100}, // blocks past the announced count
        {4000000000u, 3000000000u, 75},
    };
    FeedServerInfo info;
    for (const Case& c : cases) {
        info.backfillTotal = c.total;
        info.backfillDone = c.done;
        EXPECT_EQ(BackfillPercent(info), c.percent) << c.done << " of " << c.total;
    }
}

} // namespace
} // namespace qv
