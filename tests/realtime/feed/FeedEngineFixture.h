// A feed engine over a store of one Friday and its index with real time switched on, put back after
// each test as it was: the engine, its reconnection and the options.
#pragma once

#include "core/ConfigRecords.h"
#include "core/ConfigState.h"
#include "platform/MessageDispatch.h"
#include "realtime/feed/RTEngine.h"
#include "realtime/feed/RTFeedClient.h"
#include "realtime/feed/RTReconnect.h"
#include "tests/realtime/store/RTStoreFixture.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace qv::test {

class FeedEngineTest : public RTStoreTest {
protected:
    void SetUp() override
    {
        RTStoreTest::SetUp();
        savedOptions_ = Config().optionsA;
        WriteDay(MakeDay(kFri4, {0x4001, 0x4002}));
        WriteIndex();
        Config().optionsA.data()[OptionBlockA::kRealTimeOption] = 1;
        ClearRTStoppingFlags();
        TheRTReconnect().attempts = 0;
        TheRTEngine().failure = 0;
    }
    void TearDown() override
    {
        StopRTEngine();
        DeliverPostedMessages();
        CancelRTReconnect();
        TheRTReconnect().attempts = 0;
        TheRTEngine().failure = 0;
        TheRTEngine().running = false;
        unsetenv("QV_FEED_SERVER");
        Config().optionsA = savedOptions_;
        RTStoreTest::TearDown();
    }
    // Waits without handling any window's events, at most two minutes (a hang guard, not a bound).
    template <typename F> static bool WaitFor(F condition)
    {
        for (int i = 0; i < 2400 && !condition(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return condition();
    }

private:
    OptionBlockA savedOptions_;
};

} // namespace qv::test
