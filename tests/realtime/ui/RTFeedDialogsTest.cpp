// The feed's dialogs: levels, information and recording, backfill, its progress and the purge, each
// rendered to build/renders/.
#include "realtime/ui/RTFeedDialogs.h"
#include "realtime/ui/RTHistoryDialogs.h"

#include "core/ConfigState.h"
#include "core/DateText.h"
#include "core/SystemDate.h"
#include "platform/ByteOrder.h"
#include "realtime/FeedStates.h"
#include "realtime/IntradayState.h"
#include "realtime/feed/FeedDecoder.h"
#include "realtime/feed/FeedServerInfo.h"
#include "realtime/feed/RTEngine.h"
#include "shell/ui/DateEdit.h"
#include "shell/ui/ModalDialog.h"
#include "support/FakeMessageBox.h"
#include "support/ui/Render.h"
#include "tests/realtime/store/RTStoreFixture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace qv {
namespace {

// The label is found by object name, not by its text.
QString LabelText(QWidget& w, const char* name) { return w.findChild<QLabel*>(QString::fromLatin1(name))->text(); }

// Matches the button caption exactly and returns the first match. Null when there is none, so
// EXPECT_TRUE(Button(...)) checks that a button is present.
QPushButton* Button(QWidget& w, const QString& text)
{
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// True if any label's text equals the given string exactly.
bool HasLabel(QWidget& w, const QString& text)
{
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->text() == text)
            return true;
    return false;
}

// Gives each test a fresh store directory and a zeroed feed state. The option block, connection
// step and engine state are put back afterwards.
class RTFeedDialogsTest : public test::RTStoreTest {
protected:
    void SetUp() override
    {
        test::RTStoreTest::SetUp();
        saved_ = Config().optionsA;
        ResetFeedServerInfo();
        // The message counts are totals over the process's session, which a feed test run earlier in
        // the same process leaves behind: this dialog's session starts from none.
        FeedServerInfo& info = TheFeedServerInfo();
        info.frames = 0;
        info.definitions = 0;
        info.control = 0;
        info.catchUpBlocks = 0;
        info.otherFrames = 0;
        TheFeedDecodeCounts() = {};
        // A zero latest time is what the information dialog shows as 00:00:00.
        for (RTExchangeDay& e : TheRTEngine().exchanges)
            e.latestTime = 0;
    }
    // The tests set kFeedConnected, kFeedBackfilling and kEngineRunning, so these are returned to
    // 0 for the next test.
    void TearDown() override
    {
        Config().optionsA = saved_;
        RTConnectionStep() = 0;
        RTEngineState = 0;
        ResetFeedServerInfo();
        test::RTStoreTest::TearDown();
    }
    // A copy of Config().optionsA taken before each test and written back after it.
    OptionBlockA saved_;
};

// With the levels never chosen, the dialog opens on the welcome step. Next leads to the grid, and
// accepting it stores the delivery and backfill words and marks the levels as chosen.
TEST_F(RTFeedDialogsTest, TheLevelsDialogWelcomesOnceThenStoresBothWordsAndMarksTheCurrentLevels)
{
    {
        CRTFeedLevelsDlg first;
        EXPECT_EQ(first.step(), 1) << "never chosen: the welcome first";
        EXPECT_TRUE(Button(first, "Next >"));
        test::SaveRender(test::RenderWidget(first), "RTFeedLevelsDlg-welcome");
        Button(first, "Next >")->click();
        ASSERT_EQ(first.step(), 2);
        EXPECT_TRUE(Button(first, "Finish"));
        EXPECT_TRUE(Button(first, "< Back")->isVisibleTo(&first));
        first.SetRowLevel(kLevelNasdaq, kLevelMax);
        first.SetRowLevel(kLevelNyseAmex, kLevelNormal);
        first.SetRowLevel(kLevelForex, kLevelMin);
        first.SetRowLevel(kLevelIndices, kLevelNone);
        first.SetRowLevel(kLevelGroups, kLevelNormal);
        first.accept();
        EXPECT_EQ(first.result(), QDialog::Accepted);
    }
    // Read back after the first dialog has been destroyed at the end of its scope, so the values
    // come from the stored settings.
    RTFeedSettings s = CurrentRTFeedSettings();
    EXPECT_EQ(s.deliveryLevels, 0x31Bu);
    EXPECT_EQ(s.backfillLevels, 0x31Au);
    EXPECT_TRUE(s.levelsChosen);

    // Chosen before: straight to the grid, each row from the words, the marks only once connected.
    TheFeedServerInfo().currentLevels = 0x3FF;
    // levelsChosen is now set, so the dialog skips the welcome and opens on step 2.
    CRTFeedLevelsDlg again;
    EXPECT_EQ(again.step(), 2);
    for (int g = 0; g < kLevelGroups; ++g)
        EXPECT_EQ(again.RowLevel(g), GroupLevel(0x31B, g));
    // The row at index kLevelGroups is the backfill row; it shows the largest level in the stored
    // backfill word, Normal here.
    EXPECT_EQ(again.RowLevel(kLevelGroups), kLevelNormal) << "the largest stored backfill level";
    // Counts the "x" marks visible within the dialog; MarkCurrentLevels sets one per group.
    auto visibleMarks = [&again] {
        int n = 0;
        for (QLabel* l : again.findChildren<QLabel*>())
            n += l->text() == "x" && l->isVisibleTo(&again);
        return n;
    };
    again.MarkCurrentLevels();
    EXPECT_EQ(visibleMarks(), 0) << "not connected";
    RTConnectionStep() = kFeedConnected;
    // Only after the connection step reaches kFeedConnected are currentLevels marked, one mark in
    // each of the kLevelGroups rows.
    again.MarkCurrentLevels();
    EXPECT_EQ(visibleMarks(), kLevelGroups);
    test::SaveRender(test::RenderWidget(again), "RTFeedLevelsDlg");
}

TEST_F(RTFeedDialogsTest, TheFeedInformationRefreshesAtMostEveryFiveSecondsAndRecordsTheFeed)
{
    CRTFeedInfoDlg dialog;
    EXPECT_TRUE(HasLabel(dialog, "Server: none"));
    EXPECT_TRUE(HasLabel(dialog, "Status: Not connected"));
    const QString before = LabelText(dialog, "values");
    // The "values" label holds one value per line, joined by newlines; all start at zero.
    EXPECT_TRUE(before.startsWith("0\n0\n0\n0\n0\n0 (Back 0)\n0 (0)\nNot set\n00:00:00")) << before.toStdString();
    TheFeedDecodeCounts().items = 12000;
    TheFeedDecodeCounts().trades = 345;
    TheFeedServerInfo().frames = 40;
    // The dialog's construction counts as the last refresh, so an unforced refresh at once changes
    // nothing. Refresh(true) ignores the five seconds.
    dialog.Refresh(false);
    EXPECT_EQ(LabelText(dialog, "values"), before) << "within 5 s of the last refresh";
    // Worked numbers: 12,000 items and 345 trades give 11,655 on the third line, the items less
    // the trades.
    dialog.Refresh(true);
    // The total counts the items the frames carried, each row's messages once.
    EXPECT_TRUE(LabelText(dialog, "values").startsWith("12,000\n345\n11,655\n0\n0\n"))
        << LabelText(dialog, "values").toStdString();

    // What describes a connection shows only while one is made: not the stored table's shares, nor
    // the day, time and catch-up an earlier connection left.
    TheRTStore().table.instrumentCount = 4;
    // 16 × 3600 + 30 × 60 = 59,400 s, which is shown as 16:30:00 once the engine runs.
    TheRTEngine().exchanges[0].latestTime = 16 * 3600 + 30 * 60;
    TheFeedServerInfo().feedDay = test::kMon7;
    TheFeedServerInfo().catchUpBlocks = 7;
    TheFeedServerInfo().backfillTotal = 9;
    // The engine is not running, so these values are still shown as none.
    dialog.Refresh(true);
    EXPECT_TRUE(LabelText(dialog, "values").endsWith("\n0 (Back 0)\n0 (0)\nNot set\n00:00:00"))
        << LabelText(dialog, "values").toStdString();
    RTEngineState = kEngineRunning;
    dialog.Refresh(true);
    // Backfill total 9 shows as "(9)", and the feed day is shown in FormatDate's form.
    EXPECT_TRUE(LabelText(dialog, "values").endsWith("\n3 (Back 7)\n0 (9)\n" + QString::fromStdString(FormatDate(test::kMon7)) +
                                                     "\n16:30:00"))
        << LabelText(dialog, "values").toStdString();
    // Put back so the render shows the not-connected state.
    RTEngineState = kEngineStopped;
    TheFeedServerInfo().feedDay = 0;
    TheFeedServerInfo().catchUpBlocks = 0;
    TheFeedServerInfo().backfillTotal = 0;
    test::SaveRender(test::RenderWidget(dialog), "RTFeedInfoDlg");
    dialog.adjustSize();
    // adjustSize sets the dialog to its size hint, which must leave at least 300 px for the
    // caption.
    EXPECT_GE(dialog.width(), 300) << "wide enough for its caption";

    // The Record button's object name is its id number, kRecordButton.
    auto* record = dialog.findChild<QPushButton*>(QString::number(CRTFeedInfoDlg::kRecordButton));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->text(), "Record");
    // A recording that received nothing writes no file, and says so.
    {
        test::FakeMessageBox boxes;
        // Two clicks start and stop a recording whose buffer stays empty: no Demo.dat and one
        // message.
        record->click();
        record->click();
        EXPECT_EQ(record->text(), "Record");
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "Demo.dat"));
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Nothing was received while recording, so no recording was written."});
    }
    record->click();
    EXPECT_TRUE(RTRecording());
    EXPECT_EQ(record->text(), "Stop recording");
    // Bytes placed in the recording buffer while recording are what the stop writes to Demo.dat in
    // the fixture directory.
    TheRTStore().recordingBuffer = {1, 2, 3};
    record->click();
    EXPECT_FALSE(RTRecording());
    EXPECT_EQ(record->text(), "Record");
    // UINT64_MAX as the limit reads the whole file, so an extra byte would also fail.
    EXPECT_EQ(ReadFileBytes(dir.path() / "Demo.dat", UINT64_MAX), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(RTFeedDialogsTest, TheBackfillDialogWaitsForTheDaysAndBuildsTheRequest)
{
    RTFeedSettings s = CurrentRTFeedSettings();
    s.backfillLevels = 0x300 | (kLevelNormal << 2); // NYSE/AMEX only
    s.usBackfillNoteOff = true;
    StoreRTFeedSettings(s);
    {
        // No days are ever answered, so after kWaitTicks ticks the dialog gives up: it shows
        // Service Unavailable and disables the day list and the exchange boxes.
        CRTBackfillDlg silent;
        EXPECT_TRUE(HasLabel(silent, "Please wait"));
        EXPECT_TRUE(HasLabel(silent, "Querying server for available days."));
        for (int i = 0; i < CRTBackfillDlg::kWaitTicks; ++i)
            silent.Tick();
        EXPECT_TRUE(HasLabel(silent, "Service Unavailable."));
        EXPECT_FALSE(silent.dayList()->isEnabled());
        EXPECT_FALSE(silent.exchangeBox(0)->isEnabled());
        test::SaveRender(test::RenderWidget(silent), "RTBackfillDlg-unavailable");
    }

    CRTBackfillDlg dialog;
    EXPECT_TRUE(dialog.exchangeBox(0)->isChecked()) << "London";
    EXPECT_FALSE(dialog.exchangeBox(1)->isEnabled()) << "NASDAQ's backfill level is None";
    EXPECT_TRUE(dialog.exchangeBox(2)->isEnabled());
    QPushButton* request = Button(dialog, "Request");
    EXPECT_FALSE(request->isEnabled());
    // GetTodayDate(n) is n days before today, as the purge test's 25 days back also shows.
    const PackedDate today = GetTodayDate(0), earlier = GetTodayDate(3);
    {
        // The days are written under the info mutex, as the feed would write them. daysAnswered
        // lets the next Tick fill the list.
        std::lock_guard guard(TheFeedServerInfo().mutex);
        // The second number of each pair is checked against the ticked exchanges: the earlier
        // day's 1 turns PARTIAL once box 2 is ticked.
        TheFeedServerInfo().days = {{today, 3}, {earlier, 1}};
        TheFeedServerInfo().daysAnswered = true;
    }
    dialog.Tick();
    ASSERT_EQ(dialog.dayList()->count(), 2);
    EXPECT_TRUE(dialog.dayList()->item(0)->text().endsWith(" (today)"));
    EXPECT_FALSE(dialog.dayList()->item(1)->text().contains("PARTIAL"));
    EXPECT_TRUE(HasLabel(dialog, " data available for Both London and non-London"));
    dialog.exchangeBox(2)->setChecked(true);
    EXPECT_TRUE(dialog.dayList()->item(1)->text().endsWith("\tPARTIAL")) << "no NYSE/AMEX data that day";
    EXPECT_FALSE(request->isEnabled()) << "no day chosen";
    dialog.dayList()->item(1)->setSelected(true);
    // Request is enabled only once a day is selected.
    EXPECT_TRUE(request->isEnabled());
    test::SaveRender(test::RenderWidget(dialog), "RTBackfillDlg");
    dialog.accept();
    // Accepting builds a 10-byte request: a 32-bit word at the start and the selected day,
    // earlier, as a 16-bit date at offset 8.
    ASSERT_EQ(dialog.request().size(), 10u);
    EXPECT_EQ(LoadU32(dialog.request().data()), 0x308u);
    EXPECT_EQ(LoadU16(dialog.request().data() + 8), earlier);
}

TEST_F(RTFeedDialogsTest, TheProgressDialogShowsNoneOrTheRunningBackfill)
{
    CRTBackfillProgressDlg dialog;
    EXPECT_EQ(LabelText(dialog, "status"), "Backfill Status: None in progress");
    EXPECT_EQ(LabelText(dialog, "detail"), "No backfill in progress");
    EXPECT_EQ(dialog.findChild<QProgressBar*>()->value(), 0);
    RTConnectionStep() = kFeedBackfilling;
    // Backfilling with no total yet reported shows "Awaiting information".
    dialog.Refresh();
    EXPECT_EQ(LabelText(dialog, "status"), "Awaiting information");
    TheFeedServerInfo().backfillTotal = 10;
    TheFeedServerInfo().backfillDone = 4;
    // With 4 of 10 done, the overall bar's range becomes 0 to 10 at value 4.
    dialog.Refresh();
    EXPECT_EQ(LabelText(dialog, "status"), "Currently backfilling London ");
    auto* overall = dialog.findChild<QProgressBar*>();
    EXPECT_EQ(overall->maximum(), 10);
    EXPECT_EQ(overall->value(), 4);
    Button(dialog, "More Info >>")->click();
    EXPECT_TRUE(dialog.moreShown());
    EXPECT_TRUE(Button(dialog, "<< Less Info"));
    test::SaveRender(test::RenderWidget(dialog), "RTBackfillProgressDlg");
    Button(dialog, "Abort All")->click();
    // Abort All only sets the shared flag for the feed to act on.
    EXPECT_TRUE(TheFeedServerInfo().abortAll);
}

TEST_F(RTFeedDialogsTest, ThePurgeDialogShowsBeforeAndAfterAndPurgesByTheChosenMethod)
{
    for (PackedDate d : {test::kFri4, test::kMon7, test::kTue8})
        WriteDay(MakeDay(d, {0x4001, 0x4002}));
    WriteIndex();
    // The store's day list is reloaded from the index just written, so the dialog counts 3 days
    // before the purge.
    LoadRTIndex();
    RTFeedSettings s = CurrentRTFeedSettings();
    s.keepDays = 2;
    s.keepMBytes = 0;
    StoreRTFeedSettings(s);

    // false opens the manual form; true gives the automatic caption and a timer.
    CRTPurgeHistoryDlg dialog(false);
    EXPECT_EQ(dialog.windowTitle(), "Purge Intraday History");
    EXPECT_EQ(LabelText(dialog, "beforeDays"), "3");
    EXPECT_EQ(LabelText(dialog, "afterDays"), "2");
    EXPECT_TRUE(dialog.daysField()->isEnabled());
    EXPECT_FALSE(dialog.mbytesField()->isEnabled());
    EXPECT_EQ(dialog.dateField()->date, GetTodayDate(25)) << "not the date method: 25 days back";
    test::SaveRender(test::RenderWidget(dialog), "RTPurgeHistoryDlg");

    dialog.methods()->button(int(PurgeMethod::Storage))->click();
    EXPECT_FALSE(dialog.daysField()->isEnabled()) << "storage limit: days and date cannot be edited";
    EXPECT_FALSE(dialog.dateField()->edit()->isEnabled());
    // The storage method with keepMBytes 0 leaves no days after the purge.
    EXPECT_EQ(LabelText(dialog, "afterDays"), "0") << "0 MBytes keeps nothing";
    dialog.methods()->button(int(PurgeMethod::Time))->click();
    dialog.daysField()->setText("1");
    EXPECT_EQ(LabelText(dialog, "afterDays"), "1");

    test::FakeMessageBox box;
    box.queue(MsgAnswer::Yes);
    // The queued Yes answers the purge's question. Keeping 1 day leaves only Tuesday, and the 1 is
    // stored as keepDays.
    dialog.Purge();
    EXPECT_EQ(TheRTStore().days, (std::vector<PackedDate>{test::kTue8}));
    EXPECT_EQ(CurrentRTFeedSettings().keepDays, 1);

    // Automatic: its own caption, and after 300 s it closes as "Don't purge" would, storing the values.
    CRTPurgeHistoryDlg automatic(true);
    EXPECT_EQ(automatic.windowTitle(), "Auto purge intraday history");
    ASSERT_TRUE(automatic.autoTimer());
    EXPECT_EQ(automatic.autoTimer()->interval(), 300000);
    automatic.daysField()->setText("9");
    // Restarting the 300 s timer at 1 ms makes its timeout fire within QTRY_COMPARE's wait, which
    // runs the event loop until the value matches or the wait runs out.
    automatic.autoTimer()->start(1);
    QTRY_COMPARE(CurrentRTFeedSettings().keepDays, 9);
    // The timeout stores the values without purging, so the one remaining day stays.
    EXPECT_EQ(TheRTStore().days.size(), 1u);

    // Not while a backfill runs.
    RTConnectionStep() = kFeedBackfilling;
    size_t shown = box.shown().size();
    // While backfilling, the dialog is not run: the call returns false after one message.
    EXPECT_FALSE(RunPurgeDialog(false, nullptr));
    ASSERT_EQ(box.shown().size(), shown + 1);
    EXPECT_EQ(box.texts().back(), "Please wait until the intraday backfill has completed before purging");
}

// A new day past the page's limit: "Automatic purge" asks its question and purges down to the limit
// with no dialog; "Remind me to purge" runs the dialog in its automatic form on the page's limit (keep
// days or MBytes), though the dialog was last left on another method; "Manual purge" does nothing.
TEST_F(RTFeedDialogsTest, ANewDayPurgesOrRemindsByThePagesSetting)
{
    // Four days are written so that a purge down to 2, or to the day being filled, can be seen.
    const PackedDate days[] = {test::kFri4, test::kMon7, test::kTue8, test::kWed9};
    struct Case {
        uint8_t mode, limit;
        uint32_t mbytes;
        bool dialog;          // the reminder's dialog ran (and Purge was pressed in it)
        size_t daysLeft;      // after answering Yes to the purge's question
        const char* question; // the question asked, "" for none
    };
    // Keep 2 days, or n MBytes: the fixture's days are a few KB, so 100 MBytes keeps all and 0 none
    // but the day being filled.
    const Case cases[] = {
        {0, 0, 100, false, 2, "Intraday auto purge - Do you wish to purge the share history down to 2 days?"},
        {1, 0, 100, true, 2, "Intraday auto purge - Do you wish to purge the share history down to 2 days?"},
        {1, 1, 0, true, 1, "Intraday auto purge - Do you wish to purge the share history down to 0 days?"},
        {1, 1, 100, false, 4, ""},
        {2, 0, 100, false, 4, ""},
    };
    // Every case rewrites the four days and the index, since an earlier case may have purged some.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " limit " << int(c.limit) << " MBytes " << c.mbytes);
        for (PackedDate d : days)
            WriteDay(MakeDay(d, {0x4001, 0x4002}));
        WriteIndex();
        LoadRTIndex();
        RTFeedSettings s = CurrentRTFeedSettings();
        s.purgeMode = c.mode;
        s.purgeLimit = c.limit;
        s.keepDays = 2;
        s.keepMBytes = c.mbytes;
        s.purgeMethod = PurgeMethod::Date; // where a manual use left the dialog
        StoreRTFeedSettings(s);

        bool ran = false;
        PurgeMethod opened = PurgeMethod::Date;
        QString title;
        // The runner records the method and caption the dialog opened with, then presses Purge;
        // the queued Yes answers its question.
        SetModalDialogRunner([&](QDialog& d) {
            ran = true;
            auto& purge = dynamic_cast<CRTPurgeHistoryDlg&>(d);
            opened = purge.Method();
            title = purge.windowTitle();
            purge.Purge();
            return d.result();
        });
        test::FakeMessageBox box;
        box.queue(MsgAnswer::Yes);
        RunNewDayPurgeCheck(nullptr);
        SetModalDialogRunner(nullptr);

        EXPECT_EQ(ran, c.dialog);
        if (c.dialog) {
            // Worked case: mode 1 with limit 1 and 0 MBytes opens on Storage, asks about 0 days,
            // and leaves 1 day, kWed9.
            EXPECT_EQ(opened, c.limit ? PurgeMethod::Storage : PurgeMethod::Time) << "the page's limit, not Date";
            EXPECT_EQ(title, "Auto purge intraday history");
        }
        if (*c.question) {
            ASSERT_EQ(box.texts().size(), 1u);
            EXPECT_EQ(box.texts()[0], c.question);
        } else {
            // The cases with no question show no message box at all.
            EXPECT_TRUE(box.shown().empty());
        }
        EXPECT_EQ(TheRTStore().days.size(), c.daysLeft);
        // Every case keeps the newest day, kWed9.
        EXPECT_EQ(TheRTStore().days.back(), test::kWed9) << "the newest days stay";
    }
}

// The dialog's keep-days and keep-MBytes methods are the Intraday page's limit choice: choosing one in
// the dialog is what the page (and the next day's check) then shows.
TEST_F(RTFeedDialogsTest, ThePurgeDialogsMethodIsThePagesLimitChoice)
{
    RTFeedSettings s = CurrentRTFeedSettings();
    s.purgeLimit = 0;
    StoreRTFeedSettings(s);
    // The settings carry over between cases. Date right after Storage expects limit 1, and Date
    // right after Time expects 0, because a date leaves the limit unchanged.
    const std::pair<PurgeMethod, uint8_t> cases[] = {
        {PurgeMethod::Storage, 1}, {PurgeMethod::Date, 1}, {PurgeMethod::Time, 0}, {PurgeMethod::Date, 0}};
    for (auto [method, limit] : cases) {
        CRTPurgeHistoryDlg dialog(false);
        dialog.methods()->button(int(method))->click();
        // DontPurge stores the chosen method and purges nothing.
        dialog.DontPurge();
        EXPECT_EQ(CurrentRTFeedSettings().purgeMethod, method);
        EXPECT_EQ(CurrentRTFeedSettings().purgeLimit, limit) << "a date leaves the page's choice as it was";
    }
}

} // namespace
} // namespace qv
