// The connecting dialog: it follows the connection steps, shows success only after a real step 7
// and, closed early, stays up on a timer until 3 s after it opened; a drop meanwhile leaves its
// alert standing.
#include "shell/ui/FeedConnectDlg.h"

#include "core/ConfigRecords.h"
#include "core/ConfigState.h"
#include "devtools/lib/FeedSimulator.h"
#include "platform/MessageBox.h"
#include "platform/MessageDispatch.h"
#include "platform/qt/QtPlatform.h"
#include "realtime/FeedStates.h"
#include "realtime/RTFeedSettings.h"
#include "realtime/feed/RTEngine.h"
#include "realtime/feed/RTFeedClient.h"
#include "realtime/feed/RTReconnect.h"
#include "shell/FeedClient.h"
#include "support/ui/Render.h"
#include "tests/realtime/feed/FeedEngineFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

namespace qv {
namespace {

QString StatusText(QWidget& dialog)
{
    QString text;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->objectName().isEmpty())
            text = label->text();
    return text;
}

// The engine's last failure is what a feed test run earlier in the process left; this dialog opens
// with none, as at a program's first connection.
class FeedConnectDlgTest : public ::testing::Test {
protected:
    void SetUp() override { TheRTEngine().failure = 0; }
};

TEST_F(FeedConnectDlgTest, FollowsTheStepsAndClosesAfterThreeSecondsWithoutBlocking)
{
    QPointer<CFeedConnectDlg> dialog = CFeedConnectDlg::Open(nullptr);
    ASSERT_TRUE(dialog);
    auto* bar = dialog->findChild<QProgressBar*>();
    ASSERT_TRUE(bar);
    FeedConnectProgressHook()(kFeedLocating);
    EXPECT_EQ(bar->value(), 3);
    EXPECT_EQ(StatusText(*dialog), "Locating an intraday server.");
    test::SaveRender(test::RenderWidget(*dialog), "FeedConnectDlg");

    // Closed at once without a connection: no success shown, and the close returns without waiting
    // out the dialog's three seconds (the user-interface thread does not sleep): it is still up.
    QElapsedTimer call;
    call.start();
    CFeedConnectDlg::CloseCurrent();
    EXPECT_EQ(CFeedConnectDlg::Current(), nullptr);
    EXPECT_TRUE(dialog && dialog->isVisible()) << "it stays up";
    EXPECT_EQ(StatusText(*dialog), "Locating an intraday server.");
    EXPECT_FALSE(FeedConnectProgressHook()) << "a closing dialog follows no more steps";
    QTRY_VERIFY_WITH_TIMEOUT(!dialog || !dialog->isVisible(), 60000); // a hang guard, not a bound
    EXPECT_GE(call.elapsed(), 2500) << "never closed early";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(FeedConnectDlgTest, AStepSevenShowsSuccessAndCloses)
{
    QPointer<CFeedConnectDlg> dialog = CFeedConnectDlg::Open(nullptr);
    FeedConnectProgressHook()(-1);
    EXPECT_EQ(dialog->findChild<QProgressBar*>()->value(), 0);
    FeedConnectProgressHook()(kFeedConnected);
    EXPECT_EQ(StatusText(*dialog), "Success - Connected to Quorvantis Intraday.");
    EXPECT_EQ(CFeedConnectDlg::Current(), nullptr) << "closing";
    QTRY_VERIFY_WITH_TIMEOUT(!dialog || !dialog->isVisible(), 60000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The feed drops while the dialog, told of step 7, waits out its three seconds: the disconnect alert
// opens over it, the dialog closes and deletes itself on its timer meanwhile, and the alert stays up
// for its answer. (A box owned by the dialog went with it, freed from under its own loop.)
class FeedDropDuringDialogTest : public test::FeedEngineTest {
protected:
    void SetUp() override
    {
        InstallFeedClient();
        test::FeedEngineTest::SetUp();
        RTFeedSettings settings = CurrentRTFeedSettings();
        settings.disconnectAlert = true;
        StoreRTFeedSettings(settings);
        previous_ = SetMessageBoxHost(&QtMessageBoxes());
    }
    void TearDown() override
    {
        SetMessageBoxHost(previous_);
        test::FeedEngineTest::TearDown();
    }
    MessageBoxHost* previous_ = nullptr;
};

TEST_F(FeedDropDuringDialogTest, TheAlertOutlivesTheDialogItOpenedOver)
{
    dev::FeedSimulatorOptions options;
    options.folder = dir.path();
    options.port = 0;
    options.day = test::kMon7;
    dev::FeedSimulator sim(options);
    ASSERT_TRUE(sim.Start(nullptr));
    setenv("QV_FEED_SERVER", ("127.0.0.1:" + std::to_string(sim.port())).c_str(), 1);

    QWidget frame;
    frame.show();
    QPointer<CFeedConnectDlg> dialog = CFeedConnectDlg::Open(&frame);
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    ASSERT_TRUE(StartRTEngine());
    ASSERT_TRUE(WaitFor([] { return RTConnectionStep() == kFeedConnected; }));
    DeliverPostedMessages(); // step 7 reaches the dialog, which now closes on its timer
    EXPECT_EQ(CFeedConnectDlg::Current(), nullptr);
    ASSERT_TRUE(dialog);

    sim.DropConnections();
    ASSERT_TRUE(WaitFor([] { return !RTFeedThreadRunning(); }));
    QString alert;
    bool dialogWentFirst = false;
    int ticks = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || (dialog && ++ticks < 3000)) // a hang guard, not a bound
            return;
        dialogWentFirst = !dialog;
        alert = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    driver.start(20);
    DeliverPostedMessages(); // the drop's notice raises the alert, whose loop runs the dialog's timer
    driver.stop();
    EXPECT_TRUE(dialogWentFirst) << "the dialog closed while the alert was open";
    EXPECT_EQ(alert, QString::fromStdString(FeedDisconnectAlertText(0, true)));
    EXPECT_EQ(RTEngineState, kEngineStopped);
}

} // namespace
} // namespace qv
