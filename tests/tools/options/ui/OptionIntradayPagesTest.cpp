// The four intraday option pages: shown only with the real-time option, ports 7003 and 7004 refused,
// the log-file checks, the history page's enabling and "Purge Now", and the market hours round trip.
#include "tools/options/ui/OptionsSheet.h"

#include "core/ConfigState.h"
#include "core/RegistrySettings.h"
#include "core/SystemDate.h"
#include "core/TimeZones.h"
#include "devtools/lib/TempFolder.h"
#include "realtime/FeedStates.h"
#include "realtime/IntradayState.h"
#include "shell/ui/TimeEdit.h"
#include "shell/ui/TimesListBox.h"
#include "support/FakeMessageBox.h"
#include "support/PrivateRegistry.h"
#include "support/ui/ControlById.h"
#include "support/ui/Render.h"
#include "tools/options/OptionSettings.h"
#include "tools/options/ui/OptionPages.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace qv;
using qv::test::Control;

namespace {

// The four intraday page bits of the sheet's page mask, as the single-page tests below use them:
// 0x0800 the Intraday Feed page, 0x2000 the alarm page, 0x1000 the history page and 0x8000 the
// market hours page.
constexpr uint16_t kIntradayPages = 0x1000 | 0x2000 | 0x0800 | 0x8000;

// Each test runs with the real-time option on and gets its option block and alarm configuration
// back afterwards, so a test that turns the option off or stores alarm actions leaves nothing
// behind; the fake message box records every box shown and the private registry takes the settings
// the sheet writes.
struct IntradayPagesTest : ::testing::Test {
    void SetUp() override
    {
        // The copies are taken before the real-time option is switched on, so TearDown restores
        // the value the option had before the test.
        saved = Config().optionsA;
        savedAlarms = Config().intradayAlarms;
        Config().optionsA.data()[OptionBlockA::kRealTimeOption] = 1;
    }
    void TearDown() override
    {
        Config().optionsA = saved;
        Config().intradayAlarms = savedAlarms;
        // The history test sets the connection step to backfilling, which makes "Purge Now"
        // refuse; resetting it to 0 keeps that state from reaching a later test.
        RTConnectionStep() = 0;
    }
    OptionBlockA saved;
    IntradayAlarmConfig savedAlarms;
    test::FakeMessageBox boxes;
    test::PrivateRegistry registry;
};

TEST_F(IntradayPagesTest, ThePagesJoinTheSheetOnlyWithTheRealTimeOptionAndRender)
{
    COptions sheet(kIntradayPages);
    ASSERT_EQ(sheet.tabs()->count(), 4);
    EXPECT_EQ(sheet.tabs()->tabText(0), "Intraday");
    // A fixed size makes each page's render come out at the same dimensions from run to run.
    sheet.resize(640, 560);
    for (int i = 0; i < sheet.tabs()->count(); ++i) {
        sheet.tabs()->setCurrentIndex(i);
        test::SaveRender(test::RenderWidget(sheet),
                         QStringLiteral("options-%1").arg(sheet.tabs()->tabText(i).replace(' ', '-')));
    }
    EXPECT_TRUE(LoadCommsSettings().dialUpEnabled) << "opening the feed page turns dial-up networking on";
    // The same mask with the real-time option off gives a sheet with no tabs at all.
    Config().optionsA.data()[OptionBlockA::kRealTimeOption] = 0;
    COptions off(kIntradayPages);
    EXPECT_EQ(off.tabs()->count(), 0);
}

TEST_F(IntradayPagesTest, PortsSevenThousandThreeAndFourAreRefusedWithTheFocusOnThatPort)
{
    struct Case {
        int portId;
        const char* port;
        bool refused;
    };
    // The numbers are the ids of the port fields; "7,004" with a grouping comma is still read as
    // 7004 and refused, while 7005 on the same field is taken and closes the sheet.
    const Case cases[] = {{2962, "7003", true}, {2959, "7004", true}, {2961, "7,004", true}, {2961, "7005", false}};
    for (const Case& c : cases) {
        COptions sheet(0x0800);
        sheet.show();
        sheet.activateWindow();
        // The window must be active before the focus check below can see which field has the
        // focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
        Control<QLineEdit>(sheet, c.portId)->setText(QString::fromLatin1(c.port));
        // The count is taken before OK so that only the box this accept raises is counted.
        const size_t before = boxes.shown().size();
        sheet.accept();
        EXPECT_EQ(sheet.isVisible(), c.refused) << c.port;
        EXPECT_EQ(boxes.shown().size(), before + (c.refused ? 1 : 0));
        if (!c.refused)
            continue;
        EXPECT_EQ(boxes.texts().back(), "This version of Quorvantis will not connect to any server\nrunning on port 7003 "
                                        "or 7004.\n\nPlease specify another port (or hit the default button)");
        EXPECT_EQ(QApplication::focusWidget(), Control<QLineEdit>(sheet, c.portId)) << c.port;
        // Each refused case is cancelled so the next case starts from a fresh sheet.
        sheet.reject();
    }
    // The default buttons give the built-in rows with port 7005; OK writes "RTComms2004".
    COptions sheet(0x0800);
    // A bad port is typed first so the default button is seen to overwrite it.
    Control<QLineEdit>(sheet, 2962)->setText("9");
    // Button 2673 puts back the built-in row: address DefaultRealTimeAddresses()[1] in field 2672
    // and port 7005 in field 2962.
    Control<QPushButton>(sheet, 2673)->click();
    EXPECT_EQ(Control<QLineEdit>(sheet, 2672)->text(), QString::fromStdString(DefaultRealTimeAddresses()[1]));
    EXPECT_EQ(Control<QLineEdit>(sheet, 2962)->text(), "7005");
    Control<QLineEdit>(sheet, 2669)->setText("127.0.0.2");
    Control<QLineEdit>(sheet, 2961)->setText("7010");
    // Checkbox 2834 is the one read back below as the feed's autoConnect setting.
    Control<QCheckBox>(sheet, 2834)->setChecked(true);
    sheet.accept();
    // The first server row takes field 2669's address and field 2961's port.
    EXPECT_EQ(LoadRealTimeServers().addresses[0], "127.0.0.2");
    EXPECT_EQ(LoadRealTimeServers().ports[0], 7010);
    EXPECT_TRUE(CurrentRTFeedSettings().autoConnect);
}

// Leaving the Intraday Feed page checks its ports as OK does: the user stays on the page. And the
// Communications page's OK keeps the dial-up networking the feed page turned on.
TEST_F(IntradayPagesTest, LeavingThePageChecksItsPortsAndOkKeepsDialUpNetworking)
{
    COptions sheet(0x0800 | 0x0080);
    sheet.show();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    int feedIndex = -1, commsIndex = -1;
    for (int i = 0; i < sheet.tabs()->count(); ++i)
        (sheet.tabs()->tabText(i) == "Intraday Feed" ? feedIndex : commsIndex) = i;
    ASSERT_GE(feedIndex, 0);
    ASSERT_GE(commsIndex, 0);
    sheet.tabs()->setCurrentIndex(feedIndex);
    Control<QLineEdit>(sheet, 2961)->setText("7004");
    const size_t before = boxes.shown().size();
    // Asking to leave the page runs the port check; the refusal puts the current index back on the
    // feed page.
    sheet.tabs()->setCurrentIndex(commsIndex);
    EXPECT_EQ(sheet.tabs()->currentIndex(), feedIndex) << "refused on leaving";
    EXPECT_EQ(boxes.shown().size(), before + 1);
    Control<QLineEdit>(sheet, 2961)->setText("7005");
    sheet.tabs()->setCurrentIndex(commsIndex);
    EXPECT_EQ(sheet.tabs()->currentIndex(), commsIndex);
    // Dial-up networking is already stored before OK, by the feed page when it opened.
    EXPECT_TRUE(LoadCommsSettings().dialUpEnabled);
    sheet.accept();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_TRUE(LoadCommsSettings().dialUpEnabled) << "OK keeps what the feed page stored";
}

TEST_F(IntradayPagesTest, TheAlarmPageChecksTheLogFileAndWritesTheActions)
{
    dev::TempFolder dir;
    struct Case {
        std::string name;
        const char* refusal;
    };
    // A pipe would hold the sheet in its open until a reader came: it is refused at once.
    ASSERT_EQ(::mkfifo((dir.path() / "pipe.txt").c_str(), 0600), 0);
    // The code refuses "a" with the no-file message, a path under a folder that does not exist and
    // the pipe with the cannot-open message, and takes the plain file in the temporary folder.
    const Case cases[] = {{"a", "No log file specified"},
                          {(dir.path() / "missing" / "log.txt").string(), "Cannot open specified log file"},
                          {(dir.path() / "pipe.txt").string(), "Cannot open specified log file"},
                          {(dir.path() / "alarms.txt").string(), nullptr}};
    for (const Case& c : cases) {
        COptions sheet(0x2000);
        sheet.show();
        // The log file field 2807 is enabled only while the log checkbox 2824 is ticked.
        auto* log = Control<QCheckBox>(sheet, 2824);
        EXPECT_FALSE(Control<QLineEdit>(sheet, 2807)->isEnabled());
        log->setChecked(true);
        EXPECT_TRUE(Control<QLineEdit>(sheet, 2807)->isEnabled());
        Control<QLineEdit>(sheet, 2807)->setText(QString::fromStdString(c.name));
        const size_t before = boxes.shown().size();
        sheet.accept();
        // A refused accept keeps the sheet visible; an accepted one hides it.
        EXPECT_EQ(sheet.isVisible(), c.refusal != nullptr) << c.name;
        if (c.refusal) {
            ASSERT_EQ(boxes.shown().size(), before + 1);
            EXPECT_EQ(boxes.texts().back(), c.refusal);
            sheet.reject();
        }
    }
    // Only the last case is accepted, so its file is the one that must now exist and be stored.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "alarms.txt")) << "opened for appending and closed";
    const IntradayAlarmActions a = RTAlarmSettings::Actions();
    EXPECT_TRUE(a.log);
    EXPECT_EQ(a.logFile, (dir.path() / "alarms.txt").string());
    EXPECT_EQ(a.minutes, 60) << "a stored 0 reads as 60";
}

TEST_F(IntradayPagesTest, TheHistoryPageEnablesItsKeepFieldsAndPurgeNowWaitsForABackfill)
{
    COptions sheet(0x1000);
    // The keep fields are found by object name rather than by control id.
    auto* days = sheet.findChild<QLineEdit*>("keepDays");
    auto* mbytes = sheet.findChild<QLineEdit*>("keepMBytes");
    EXPECT_FALSE(days->isEnabled()) << "manual purge by default";
    EXPECT_FALSE(mbytes->isEnabled());
    for (QRadioButton* r : sheet.findChildren<QRadioButton*>())
        if (r->text() == "Automatic purge")
            r->click();
    // Choosing automatic purge enables the days field only; the megabytes field stays disabled.
    EXPECT_TRUE(days->isEnabled());
    EXPECT_FALSE(mbytes->isEnabled());

    // While the feed is backfilling, "Purge Now" (button 2678) shows a wait message instead of
    // purging.
    RTConnectionStep() = kFeedBackfilling;
    Control<QPushButton>(sheet, 2678)->click();
    EXPECT_EQ(boxes.texts().back(), "Please wait until the intraday backfill has completed before purging");

    days->setText("12");
    // 26 is one over the allowed 1 to 25, so this OK is refused and the sheet stays open for the
    // second OK below.
    sheet.findChild<QLineEdit*>("updateRate")->setText("26");
    sheet.accept();
    EXPECT_EQ(boxes.texts().back(), "Please enter an integer between 1 and 25.");
    sheet.findChild<QLineEdit*>("updateRate")->setText("10");
    sheet.accept();
    const RTFeedSettings s = CurrentRTFeedSettings();
    // The automatic purge choice made above is stored as purge mode 0, with the 12 days and the
    // update rate of 10.
    EXPECT_EQ(s.purgeMode, 0);
    EXPECT_EQ(s.keepDays, 12);
    EXPECT_EQ(s.updateRate, 10);
}

TEST_F(IntradayPagesTest, MarketHoursRoundTripInSecondsAndMinutesAndResetAllRestoresTheDefaults)
{
    {
        COptions sheet(0x8000);
        auto* page = static_cast<COptionExchTimes*>(sheet.page(OptionPage::ExchTimes));
        CTimesListBox* list = page->list();
        // Each exchange gives two rows, its open and then its close, so row 2 is the NYSE open and
        // row 3 the NYSE close of exchange index 1.
        ASSERT_EQ(list->count(), 2 * kMarketHoursExchanges);
        EXPECT_EQ(list->item(2)->text().section('\t', 0, 0), "NYSE Open");
        const std::string_view newYork = GetMarketTimeZoneName(1, GetTodayDate(0));
        ASSERT_FALSE(newYork.empty());
        EXPECT_EQ(list->item(3)->text().section('\t', 1).toStdString(), newYork) << "the zone's name follows the time";
        // Times are seconds after midnight: 9:30 is 9 * 3600 + 30 * 60 = 34200.
        EXPECT_EQ(list->RowTime(2), 9 * 3600 + 30 * 60);
        // The close is changed through the item's UserRole data, which RowTime reads; 15:45 is
        // 56700 seconds.
        list->item(3)->setData(Qt::UserRole, 15 * 3600 + 45 * 60);
        ASSERT_EQ(list->RowTime(3), 15 * 3600 + 45 * 60) << "the row's time is its item data";
        sheet.accept();
    }
    RTFeedSettings s = CurrentRTFeedSettings();
    // The stored open and close of exchange 1 are 56700 and 34200 seconds.
    EXPECT_EQ(s.userClose[1], 15u * 3600 + 45 * 60);
    EXPECT_EQ(s.userOpen[1], 9u * 3600 + 30 * 60);
    COptions again(0x8000);
    auto* page = static_cast<COptionExchTimes*>(again.page(OptionPage::ExchTimes));
    // A new sheet reads the stored close back into row 3.
    EXPECT_EQ(page->list()->RowTime(3), 15 * 3600 + 45 * 60);
    // Button 3504 resets all the rows, bringing the NYSE close back to 16:00, 57600 seconds.
    Control<QPushButton>(again, 3504)->click();
    EXPECT_EQ(page->list()->RowTime(3), 16 * 3600);
}

} // namespace
