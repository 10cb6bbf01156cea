// The feed client's user-interface side against the feed stand-in: the start-up's connect as "Auto
// connect" says, its retry when no server answers, and the alert on a lost connection.
#include "shell/FeedClient.h"
#include "shell/FrameDialogSeams.h"

#include "core/ConfigRecords.h"
#include "core/ConfigState.h"
#include "devtools/lib/FeedSimulator.h"
#include "platform/MessageDispatch.h"
#include "realtime/FeedStates.h"
#include "realtime/IntradayState.h"
#include "realtime/RTFeedSettings.h"
#include "realtime/feed/FeedLimits.h"
#include "realtime/feed/RTEngine.h"
#include "realtime/feed/RTFeedClient.h"
#include "realtime/feed/RTReconnect.h"
#include "shell/FeedLevelPane.h"
#include "shell/StartupSteps.h"
#include "tests/realtime/feed/HostilePeer.h"
#include "tests/realtime/feed/FeedEngineFixture.h"
#include "tests/support/FakeMessageBox.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <utility>

namespace qv {
namespace {

using test::kFri4;
using test::kMon7;

class FeedClientTest : public test::FeedEngineTest {
protected:
    void SetUp() override
    {
        // Other tests clear the engine's hooks: the program's are put back.
        InstallFeedClient();
        test::FeedEngineTest::SetUp();
    }
    static void Settings(bool autoConnect, bool alert)
    {
        RTFeedSettings s = CurrentRTFeedSettings();
        s.autoConnect = autoConnect;
        s.disconnectAlert = alert;
        StoreRTFeedSettings(s);
    }
};

// A program that never stored the feed settings connects at start, as before the choice existed.
TEST(FeedClientSettings, AutoConnectIsOnUntilTheUserTurnsItOff)
{
    EXPECT_TRUE(ReadRTFeedSettings(OptionBlockA{}).autoConnect);
    OptionBlockA block{};
    RTFeedSettings s;
    s.autoConnect = false;
    WriteRTFeedSettings(block, s);
    EXPECT_FALSE(ReadRTFeedSettings(block).autoConnect);
}

// Without "Auto connect" the start-up leaves the feed alone; with it, the start-up's attempt that
// finds no server ends with its reason and puts the next attempt on the timer, as a drop does.
TEST_F(FeedClientTest, TheStartUpConnectsAsAutoConnectSaysAndRetriesWhenNoServerAnswers)
{
    setenv("QV_FEED_SERVER", "127.0.0.1:1", 1);
    Settings(false, true);
    steps::StartRTEngine();
    EXPECT_EQ(RTEngineState, kEngineStopped);
    EXPECT_FALSE(RTFeedThreadRunning());

    Settings(true, true);
    test::FakeMessageBox boxes;
    steps::StartRTEngine();
    ASSERT_TRUE(WaitFor([] { return !RTFeedThreadRunning(); }));
    DeliverPostedMessages();
    EXPECT_EQ(TheRTEngine().failure, kFeedNoServer);
    EXPECT_EQ(RTEngineState, kEngineStopped);
    EXPECT_TRUE(TheRTReconnect().scheduled) << "the start-up's failure is tried again";
    EXPECT_TRUE(boxes.shown().empty()) << "no connection was lost: no alert";
}

// A connection that completed its day and then dropped raises the alert when the option asks for
// it, naming why and that another attempt follows; without the option nothing is shown.
TEST_F(FeedClientTest, ALostConnectionAlertsAsTheOptionSays)
{
    dev::FeedSimulatorOptions options;
    options.folder = dir.path();
    options.port = 0;
    options.day = kMon7;
    dev::FeedSimulator sim(options);
    ASSERT_TRUE(sim.Start(nullptr));
    setenv("QV_FEED_SERVER", ("127.0.0.1:" + std::to_string(sim.port())).c_str(), 1);
    for (bool alert : {true, false}) {
        Settings(true, alert);
        test::FakeMessageBox boxes;
        ClearRTStoppingFlags();
        TheRTReconnect().attempts = 0;
        ASSERT_TRUE(StartRTEngine());
        ASSERT_TRUE(WaitFor([] { return RTConnectionStep() == kFeedConnected; }));
        sim.DropConnections();
        ASSERT_TRUE(WaitFor([] { return !RTFeedThreadRunning(); }));
        DeliverPostedMessages();
        EXPECT_EQ(RTEngineState, kEngineStopped);
        EXPECT_TRUE(TheRTReconnect().scheduled);
        if (alert) {
            ASSERT_EQ(boxes.texts().size(), 1u);
            EXPECT_EQ(boxes.texts()[0], FeedDisconnectAlertText(0, true));
            EXPECT_NE(boxes.texts()[0].find("Error - Unable to maintain connection."), std::string::npos);
        } else {
            EXPECT_TRUE(boxes.shown().empty());
        }
        CancelRTReconnect();
    }
}

// A new day arrives with the catch-up that brings it, and the purge dialog refuses to open while a
// catch-up runs: the new day's purge (or reminder) waits for the catch-up's end, and runs once.
TEST_F(FeedClientTest, ANewDaysPurgeWaitsForTheCatchUpToEnd)
{
    int calls = 0;
    int32_t stepAtCall = -1;
    const auto saved = FrameDialogs().newTradingDay;
    FrameDialogs().newTradingDay = [&] {
        ++calls;
        stepAtCall = RTConnectionStep();
    };
    SetRTConnectionState(kFeedBackfilling);
    TheRTEngineHooks().postToMainWindow(kMsgRTNewDay);
    DeliverPostedMessages();
    EXPECT_EQ(calls, 0) << "not while the catch-up runs";
    SetRTConnectionState(kFeedConnected);
    DeliverPostedMessages();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(stepAtCall, kFeedConnected);
    SetRTConnectionState(kFeedBackfilling);
    SetRTConnectionState(kFeedConnected);
    DeliverPostedMessages();
    EXPECT_EQ(calls, 1) << "once a day";
    TheRTEngineHooks().postToMainWindow(kMsgRTNewDay);
    DeliverPostedMessages();
    EXPECT_EQ(calls, 2) << "a day that begins live checks at once";
    SetRTConnectionState(kFeedDisconnected);
    DeliverPostedMessages();
    FrameDialogs().newTradingDay = saved;
}

// A server that flips the connection's steps at full speed leaves one notice waiting for the
// user-interface thread, not one a change, and the notice shows the step the connection then has.
TEST_F(FeedClientTest, StepChangesLeaveOneNoticeWaiting)
{
    DeliverPostedMessages();
    std::thread feed([] {
        for (int i = 0; i < 100000; ++i)
            SetRTConnectionState(i % 2 ? 5 : 4); // checking the password, the account number
    });
    feed.join();
    EXPECT_EQ(DeliverPostedMessages(), 1);
    EXPECT_EQ(CurrentFeedLevels().connectionState, 5);
    SetRTConnectionState(kFeedDisconnected);
    DeliverPostedMessages();
    EXPECT_EQ(CurrentFeedLevels().connectionState, kFeedDisconnected);
}

// The engine's boxes wait for the user one at a time: while the first is open, the notices that the
// next connections of a flooding server raise are not stacked over it; once it is answered, the
// next connection's ceiling is told again.
TEST_F(FeedClientTest, TheFeedsBoxesOpenOneAtATime)
{
    struct NestingBoxes : MessageBoxHost {
        NestingBoxes() : previous(SetMessageBoxHost(this)) {}
        ~NestingBoxes() override { SetMessageBoxHost(previous); }
        MsgAnswer show(const MessageRequest& request) override
        {
            texts.push_back(request.text);
            ++open;
            most = std::max(most, open);
            if (auto run = std::exchange(whileOpen, nullptr))
                run();
            --open;
            return MsgAnswer::Ok;
        }
        MessageBoxHost* previous;
        std::vector<std::string> texts;
        int open = 0, most = 0;
        std::function<void()> whileOpen;
    } boxes;
    DeliverPostedMessages();
    ResetFeedFloodCounts();
    boxes.whileOpen = [] {
        // Each reconnection counts its drops again, and the box's own loop delivers the notices.
        for (int connection = 0; connection < 5; ++connection) {
            ResetFeedFloodCounts();
            NoteFeedDrop(FeedLimit::LiveRecords);
            NoteFeedDrop(FeedLimit::Steps);
            DeliverPostedMessages();
        }
    };
    NoteFeedDrop(FeedLimit::LiveRecords);
    DeliverPostedMessages();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], FeedLimitText(FeedLimit::LiveRecords));
    EXPECT_EQ(boxes.most, 1);
    ResetFeedFloodCounts();
    NoteFeedDrop(FeedLimit::LiveRecords);
    DeliverPostedMessages();
    EXPECT_EQ(boxes.texts.size(), 2u) << "the next connection, the box answered, tells again";
    ResetFeedFloodCounts();
}

// A server that answers the log-on, completes the day and then refuses it: the step's notice reaches
// the user-interface thread before the end's, and the program connects again as its alert says.
TEST_F(FeedClientTest, AfterDataOutOfPlaceTheProgramConnectsAgainAsItSays)
{
    Settings(true, true);
    test::HostilePeer peer([](test::HostilePeer& p) {
        if (p.LogOn(kMon7))
            p.Send(kFeedStatus, 13);
    });
    ASSERT_TRUE(peer.listening());
    test::FakeMessageBox boxes;
    ASSERT_TRUE(StartRTEngine());
    ASSERT_TRUE(WaitFor([] { return !RTFeedThreadRunning(); }));
    DeliverPostedMessages();
    EXPECT_EQ(RTEngineState, kEngineStopped);
    ASSERT_TRUE(TheRTReconnect().scheduled);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], FeedDisconnectAlertText(kFeedUnreadable, true));
    EXPECT_TRUE(RunRTReconnect());
    EXPECT_TRUE(WaitFor([&] { return peer.connections() == 2; })) << "the next attempt reaches the server";
}

} // namespace
} // namespace qv
