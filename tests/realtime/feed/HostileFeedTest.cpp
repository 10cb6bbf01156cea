// The engine against feed servers that misbehave: one that flips the connection's steps without
// end, and one that refuses a log-on it had already answered. Each ends in a stated failure, holds
// what the ceilings allow, tells the user once, and is tried again.
#include "tests/realtime/feed/HostilePeer.h"

#include "core/ConfigRecords.h"
#include "core/ConfigState.h"
#include "platform/MessageDispatch.h"
#include "realtime/FeedStates.h"
#include "realtime/IntradayState.h"
#include "realtime/feed/FeedLimits.h"
#include "realtime/feed/RTEngine.h"
#include "realtime/feed/RTFeedClient.h"
#include "realtime/feed/RTReconnect.h"
#include "tests/realtime/feed/FeedEngineFixture.h"

#include <chrono>
#include <thread>

namespace qv {
namespace {

using test::kFri4;
using test::kMon7;

class HostileFeedTest : public test::FeedEngineTest {
protected:
    void SetUp() override
    {
        test::FeedEngineTest::SetUp();
        FeedLimitHook() = [this](FeedLimit kind) { ++told[size_t(kind)]; };
    }
    void TearDown() override
    {
        FeedLimitHook() = nullptr;
        test::FeedEngineTest::TearDown();
    }
    std::atomic<int> told[size_t(FeedLimit::Count)] = {};
};

// A server that flips between the log-on's steps at full speed: past the ceiling its steps are passed
// over, the user is told once, and once the flood's count of dropped items is reached the connection
// ends as a flood, to be tried again.
TEST_F(HostileFeedTest, AStepFloodIsPassedOverPastItsCeilingAndCutOff)
{
    test::HostilePeer peer([](test::HostilePeer& p) {
        if (!p.LogOn(kMon7))
            return;
        for (uint64_t i = 0; i < 4 * (kFeedMaxStatusFrames + kFeedFloodDisconnect); ++i)
            if (!p.Send(kFeedStatus, uint8_t(4 + i % 2)))
                return;
    });
    ASSERT_TRUE(peer.listening());
    ASSERT_TRUE(StartRTEngine());
    ASSERT_TRUE(WaitFor([] { return !RTFeedThreadRunning(); }));
    EXPECT_EQ(TheRTEngine().failure, kFeedFlooded);
    EXPECT_EQ(told[size_t(FeedLimit::Steps)], 1) << "told once";
    EXPECT_GE(FeedDropped(FeedLimit::Steps), kFeedFloodDisconnect);
    EXPECT_TRUE(DisconnectDroppedRTEngine());
    EXPECT_TRUE(TheRTReconnect().scheduled) << "a flood is tried again";
}

// A refusal is the answer to a log-on: sent after the log-on was answered and the day completed it
// is data out of its place. The connection ends as one that sent unreadable data, and the engine
// connects again as it says, where a refusal in its place is not tried again.
TEST_F(HostileFeedTest, ARefusalAfterTheLogOnIsUnreadableDataAndIsTriedAgain)
{
    for (bool answered : {true, false}) {
        test::HostilePeer peer([answered](test::HostilePeer& p) {
            if (answered && !p.LogOn(kMon7))
                return;
            p.Send(kFeedStatus, 12);
        });
        ASSERT_TRUE(peer.listening());
        ClearRTStoppingFlags();
        TheRTReconnect().attempts = 0;
        TheRTEngine().failure = 0;
        ASSERT_TRUE(StartRTEngine());
        ASSERT_TRUE(WaitFor([] { return !RTFeedThreadRunning(); }));
        EXPECT_EQ(TheRTEngine().failure, answered ? kFeedUnreadable : 12) << answered;
        EXPECT_TRUE(DisconnectDroppedRTEngine());
        EXPECT_EQ(TheRTReconnect().scheduled.load(), answered) << answered;
        if (answered) {
            EXPECT_TRUE(RunRTReconnect());
            EXPECT_TRUE(WaitFor([&] { return peer.connections() == 2; })) << "the next attempt reaches the server";
            StopRTEngine();
        }
        CancelRTReconnect();
    }
}

} // namespace
} // namespace qv
