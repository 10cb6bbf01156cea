// The end-of-day alarm dialogs: the share editor's record byte for byte, a note-only record deleted,
// the global rows' limits, and the triggered and review lists with their commands.
#include "tools/ui/AlarmListDlgs.h"
#include "tools/ui/GlobalAlarmsDlg.h"
#include "tools/ui/ShareAlarmDlg.h"

#include "core/DateText.h"
#include "core/Portfolio.h"
#include "core/SettingRecordStore.h"
#include "core/SystemDate.h"
#include "devtools/lib/PriceStreamEncoder.h"
#include "shell/ui/DateEdit.h"
#include "shell/ui/ModalDialog.h"
#include "support/DatabaseFixture.h"
#include "support/RecordingTarget.h"
#include "support/ui/Render.h"
#include "resources/MessageIds.h"
#include "tools/alarms/MoveAlarm.h"
#include "views/FrameState.h"

#include <QFont>
#include <QFontMetrics>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace qv {
namespace {

// The child is looked up by its object name, the control id written in decimal. Id 18011 finds the
// widget named "18011". A missing child records a failure tagged with the id and then returns
// null.
template <class T>
T* Child(QWidget& parent, int id)
{
    T* w = parent.findChild<T*>(QString::number(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
}

// Builds a share record whose one price sub-record holds the given closes, one per day from a
// fixed first date. The sub-record's first date is set to the history's, so header and stream
// start on the same day. A failed encoding is recorded as a test failure.
dev::DbRecord PricedShare(uint16_t id, const char* name, const char* epic, std::vector<int> closes)
{
    dev::PriceHistory history;
    history.firstDate = PackDate(4, 1, 1999);
    for (int close : closes) {
        dev::HistoryDay day;
        day.close = close;
        history.days.push_back(day);
    }
    dev::DbRecord r = dev::ShareRecord(id, name, 'O', epic);
    r.subRecords[0].priceScale = 1;
    r.subRecords[0].firstDate = history.firstDate;
    EXPECT_TRUE(dev::EncodePriceStream(history, r.subRecords[0].body));
    return r;
}

// Each test sees two priced shares. Alpha closes at 100, 110 and 130, a rise. Beta closes at 200,
// 190 and 180, a fall.
class AlarmDialogs : public test::DatabaseFixture {
protected:
    void SetUp() override
    {
        Load(dev::WriteQuorvaDat(test::OneEntry({PricedShare(0x4001, "Alpha Mining", "ALM", {100, 110, 130}),
                                                 PricedShare(0x4002, "Beta Foods", "BFD", {200, 190, 180})})));
        // Every stored share alarm is removed, so each test begins with no records, whatever an
        // earlier test left.
        DeleteSettingAll(kShareAlarmSettingId);
        // The alarm hooks are process-wide state. The move test is routed straight to
        // CheckMoveAlarm with the criterion's fields, the rise flag and that day's close, so a
        // move alarm depends only on the loaded closes. TearDown puts back default hooks.
        GetAlarmPortfolioHooks().range = {1, 1};
        GetAlarmPortfolioHooks().moveTest = [](std::span<const AlarmDay> days, int day, const MoveCriterion& c, bool rise, int) {
            return CheckMoveAlarm(days, {c.enabled != 0, c.kind, c.threshold, rise}, day, days[size_t(day)].close, 0, false);
        };
    }
    // Every global the tests touch is put back: stored alarms, hooks, change flags and the modal
    // runner. A later test then sees none of them.
    void TearDown() override
    {
        DeleteSettingAll(kShareAlarmSettingId);
        GetAlarmPortfolioHooks() = AlarmPortfolioHooks{};
        AlarmChanges() = AlarmChangeFlags{};
        SetModalDialogRunner(nullptr);
    }
    // Returns the stored alarm record's bytes for stream 0, with SettingDataSize giving the
    // length. The vector is empty when there is no record, so empty() means deleted or never
    // stored.
    static std::vector<uint8_t> Stored(uint16_t id)
    {
        const uint8_t* data = GetSettingRecord(id, 0, kShareAlarmSettingId);
        return data ? std::vector<uint8_t>(data, data + SettingDataSize(data)) : std::vector<uint8_t>{};
    }
};

// The day is read before any dialog opens, because the expected record's defaults are built from
// it.
TEST_F(AlarmDialogs, TheShareEditorWritesTheRecordItsFieldsShowAndDeletesANoteOnlyOne)
{
    const PackedDate today = GetTodayDate(0);
    // The runner is handed the dialog in place of a modal run, and its return is taken as the
    // outcome. Setting widgets and calling accept() inside it drives the dialog the way a user
    // would.
    SetModalDialogRunner([](QDialog& d) {
        test::SaveRender(test::RenderWidget(d), "ShareAlarmDlg_560");
        EXPECT_EQ(d.windowTitle(), "Set or edit alarms for Alpha Mining (ALM)");
        // Every alarm of the defaults is off, and each box enables its fields.
        EXPECT_FALSE(Child<QLineEdit>(d, CShareAlarmDlg::kIncreaseLevel)->isEnabled());
        Child<QCheckBox>(d, CShareAlarmDlg::kIncreaseOn)->setChecked(true);
        EXPECT_TRUE(Child<QLineEdit>(d, CShareAlarmDlg::kIncreaseLevel)->isEnabled());
        Child<QLineEdit>(d, CShareAlarmDlg::kIncreaseLevel)->setText("125.5");
        Child<QCheckBox>(d, CShareAlarmDlg::kFallOn[1])->setChecked(true);
        Child<QLineEdit>(d, CShareAlarmDlg::kFallOn[1] + 2)->setText("300"); // days beyond a byte
        // OK with 300 days in the fall row is refused. The result stays Rejected and the dialog
        // stays usable, so the same run can correct the field and press OK again.
        d.accept();
        EXPECT_EQ(d.result(), QDialog::Rejected);
        Child<QLineEdit>(d, CShareAlarmDlg::kFallOn[1] + 2)->setText("7");
        Child<QCheckBox>(d, CShareAlarmDlg::kStopOn)->setChecked(true);
        Child<QCheckBox>(d, CShareAlarmDlg::kStopCapped)->setChecked(true);
        Child<QLineEdit>(d, CShareAlarmDlg::kStopPercent)->setText("12.5");
        Child<QCheckBox>(d, CShareAlarmDlg::kDealings)->setChecked(true);
        Child<QLineEdit>(d, CShareAlarmDlg::kNote)->setText("watch");
        // This second OK succeeds, and the dialog's result becomes the runner's return.
        d.accept();
        return d.result();
    });
    ASSERT_TRUE(EditShareAlarms(0x4001, 0));
    // The expected record is the defaults plus exactly the fields the runner changed. Its Write()
    // must equal the stored bytes one for one, so any other field the dialog altered would fail
    // the comparison.
    ShareAlarmRecord expected = ShareAlarmRecord::Defaults(today);
    expected.increaseOn = 1;
    expected.increaseLevel = 125.5f;
    expected.fallOn[1] = 1;
    expected.fallDays[1] = 7;
    expected.stopOn = expected.stopCapped = 1;
    expected.stopPercent = 12.5f;
    expected.dealingsOn = 1;
    expected.note = "watch";
    EXPECT_EQ(Stored(0x4001), expected.Write());
    // Storing raises the shared share-alarm change flag. TearDown clears it so the next test
    // starts unflagged.
    EXPECT_TRUE(AlarmChanges().shareAlarms);

    // Reopened, the record's fields show; with every alarm turned off and only the note left, OK deletes it.
    SetModalDialogRunner([](QDialog& d) {
        // The level reads back as typed, with no trailing zeros or exponent.
        EXPECT_EQ(Child<QLineEdit>(d, CShareAlarmDlg::kIncreaseLevel)->text(), "125.5");
        EXPECT_TRUE(Child<QCheckBox>(d, CShareAlarmDlg::kStopCapped)->isChecked());
        EXPECT_EQ(Child<QLineEdit>(d, CShareAlarmDlg::kNote)->text(), "watch");
        // These are the four alarms switched on in the first run. Once all four are unticked, only
        // the note remains.
        for (int id : {CShareAlarmDlg::kIncreaseOn, CShareAlarmDlg::kFallOn[1], CShareAlarmDlg::kStopOn, CShareAlarmDlg::kDealings})
            Child<QCheckBox>(d, id)->setChecked(false);
        d.accept();
        return d.result();
    });
    // The edit still counts as accepted, even though OK removed the record rather than writing
    // one.
    ASSERT_TRUE(EditShareAlarms(0x4001, 0));
    EXPECT_TRUE(Stored(0x4001).empty());

    // "Default" turns every alarm off and brings the default values back; Cancel stores nothing.
    SetModalDialogRunner([](QDialog& d) {
        // The field one past a rise or fall box holds its percentage, and the field two past holds
        // its days. Default puts back a percentage of 20 here.
        Child<QCheckBox>(d, CShareAlarmDlg::kRiseOn[2])->setChecked(true);
        Child<QLineEdit>(d, CShareAlarmDlg::kRiseOn[2] + 1)->setText("77");
        Child<QPushButton>(d, CShareAlarmDlg::kDefault)->click();
        EXPECT_FALSE(Child<QCheckBox>(d, CShareAlarmDlg::kRiseOn[2])->isChecked());
        EXPECT_EQ(Child<QLineEdit>(d, CShareAlarmDlg::kRiseOn[2] + 1)->text(), "20");
        d.reject();
        return d.result();
    });
    // Cancel gives false. The record stays absent, because it was deleted in the run before.
    EXPECT_FALSE(EditShareAlarms(0x4001, 0));
    // An id not among the loaded records gives false.
    EXPECT_FALSE(EditShareAlarms(0x4999, 0)); // no such share
}

// Each row's box has id 18000 plus ten per row. Its percentage field is one past the box and its
// days field two past, so 18011 is row 1's percentage and 18052 is row 5's days.
TEST_F(AlarmDialogs, GlobalRowsStayWithinWhatTheirBytesHold)
{
    CGlobalAlarmsDlg dialog(DefaultGlobalAlarmRows());
    test::SaveRender(test::RenderWidget(dialog), "GlobalAlarmsDlg_562");
    EXPECT_EQ(Child<QLineEdit>(dialog, 18011)->text(), "10");
    EXPECT_EQ(Child<QLineEdit>(dialog, 18052)->text(), "10");
    // The cases probe both edges of each limit. Row 0 takes 255% in 255 days but not 256%, nor 0
    // days. Row 1 takes 99% in 200 days but not 100%. Row 3 refuses 201 days. Row 5 takes 255 days
    // but not 256.
    struct Case {
        int box;
        const char* percent;
        const char* days;
        bool taken;
    } cases[] = {
        {18000, "255", "255", true}, {18000, "256", "1", false}, {18000, "5", "0", false},
        {18010, "99", "200", true},  {18010, "100", "1", false}, {18030, "5", "201", false},
        {18050, "5", "255", true},   {18050, "5", "256", false},
    };
    for (const Case& c : cases) {
        // Default clears the previous case's row first, so only the row under test is enabled and
        // filled.
        Child<QPushButton>(dialog, CGlobalAlarmsDlg::kDefault)->click();
        Child<QCheckBox>(dialog, c.box)->setChecked(true);
        Child<QLineEdit>(dialog, c.box + 1)->setText(c.percent);
        Child<QLineEdit>(dialog, c.box + 2)->setText(c.days);
        // The result is reset before each OK. A refused OK therefore cannot keep the Accepted left
        // by an earlier case.
        dialog.setResult(QDialog::Rejected);
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.taken) << c.box << " " << c.percent << " " << c.days;
    }
    // The last taken: the third fall row at 5 % in 255 days, the rest as the defaults.
    const std::vector<MoveCriterion>& rows = dialog.rows();
    EXPECT_EQ(rows[5].enabled, 1);
    EXPECT_EQ(rows[5].threshold, 5.0f);
    // The row's days are carried in its kind field, so 255 days reads back as kind 255.
    EXPECT_EQ(rows[5].kind, 255);
    EXPECT_EQ(rows[0].enabled, 0);
    EXPECT_EQ(rows[0].threshold, 10.0f);
}

TEST_F(AlarmDialogs, TheListsShowTheAlarmsThatHoldAndThoseSetWithTheirCommands)
{
    // Alpha's rise row 2 defaults to 20% in 10 days. Its closes go from 100 to 130, a 30% rise
    // over two day-steps, so that alarm holds, as does the increase above 120. Beta's 150 decrease
    // level is never crossed by 180.
    ShareAlarmRecord alpha = ShareAlarmRecord::Defaults(GetTodayDate(0));
    alpha.increaseOn = 1;
    alpha.increaseLevel = 120;
    alpha.riseOn[2] = 1; // 20% in 10 days: 100 to 130 holds
    alpha.note = "take profit";
    ShareAlarmRecord beta = ShareAlarmRecord::Defaults(GetTodayDate(0));
    beta.decreaseOn = 1;
    beta.decreaseLevel = 150; // not reached
    // The records are stored directly, without the editor, so the lists read exactly these fields.
    StoreShareAlarmRecord(0x4001, 0, alpha);
    StoreShareAlarmRecord(0x4002, 0, beta);

    // The triggered list shows only alarms that hold, as " name", the alarm text and the note
    // joined by tabs. Beta has none holding, so it is absent. The first row's share is selected.
    CTriggeredAlarmsDlg triggered;
    test::SaveRender(test::RenderWidget(triggered), "TriggeredAlarmsDlg_564");
    EXPECT_EQ(triggered.Lines(), (QStringList{" Alpha Mining\tIncrease above 120 to 130\ttake profit",
                                             " Alpha Mining\tIncrease 30% in 2 days\ttake profit"}));
    EXPECT_EQ(triggered.SelectedKey(), 0x4001u);
    // The review list shows every alarm set, as set, including Beta's unreached one. The rise row
    // is shown with its stored percentage and days, not the measured move.
    CReviewAlarmsDlg review;
    // Each name and alarm text is shown whole, however wide its font makes it.
    for (CAlarmListDlg* dialog : {static_cast<CAlarmListDlg*>(&triggered), static_cast<CAlarmListDlg*>(&review)}) {
        // The font is tripled before Fill so that each column width has to be recomputed from the
        // larger text. Columns 0 and 1 hold the name and the alarm text.
        QFont large = dialog->list()->font();
        large.setPointSize(large.pointSize() * 3);
        dialog->list()->setFont(large);
        dialog->Fill();
        const QFontMetrics metrics(large);
        for (int row = 0; row < dialog->list()->topLevelItemCount(); ++row)
            for (int column = 0; column < 2; ++column) {
                const QString text = dialog->list()->topLevelItem(row)->text(column);
                EXPECT_GE(dialog->list()->columnWidth(column), metrics.horizontalAdvance(text)) << text.toStdString();
            }
    }
    test::SaveRender(test::RenderWidget(review), "ReviewAlarmsDlg_561");
    EXPECT_EQ(review.Lines(), (QStringList{" Alpha Mining\tIncrease to 120\ttake profit",
                                          " Alpha Mining\tIncrease 20.00% in 10 days\ttake profit",
                                          " Beta Foods\tDecrease to 150\t"}));

    // Edit opens the editor for the selected share and refills the list.
    std::vector<uint32_t> edited;
    // Records the call instead of opening the editor, packing the id into the low 16 bits and the
    // stream above. Returning true tells the dialog the edit was made.
    triggered.editShare = [&](uint16_t id, uint8_t stream) {
        edited.push_back(id + (uint32_t(stream) << 16));
        return true;
    };
    triggered.OnCommand(CAlarmListDlg::kCommandEdit);
    EXPECT_EQ(edited, std::vector<uint32_t>{0x4001});

    // Review's Delete asks first; No keeps the record.
    test::FakeMessageBox& boxes = box;
    // Row 2 is Beta's only line in the review list.
    review.list()->setCurrentItem(review.list()->topLevelItem(2));
    boxes.queue(MsgAnswer::No);
    review.OnCommand(CAlarmListDlg::kCommandDelete);
    EXPECT_FALSE(Stored(0x4002).empty());
    boxes.queue(MsgAnswer::Yes);
    review.OnCommand(CAlarmListDlg::kCommandDelete);
    EXPECT_TRUE(Stored(0x4002).empty());
    EXPECT_EQ(boxes.texts().back(), "Are you sure you want to delete this alarm?");
    // After the deletion the list is refilled and holds only Alpha's two alarms.
    EXPECT_EQ(review.Lines().size(), 2);

    // Reset all asks with No as its default; Yes deletes every record and the list says so.
    triggered.OnCommand(CAlarmListDlg::kCommandDeleteAll);
    EXPECT_FALSE(Stored(0x4001).empty());
    EXPECT_EQ(boxes.shown().back().defaultButton, 1);
    EXPECT_EQ(boxes.texts().back(), "Are you sure you want to delete all alarms?");
    boxes.queue(MsgAnswer::Yes);
    triggered.OnCommand(CAlarmListDlg::kCommandDeleteAll);
    EXPECT_TRUE(Stored(0x4001).empty());
    // An empty list shows a single " No alarms" line, and no share is selected (key 0).
    EXPECT_EQ(triggered.Lines(), QStringList{" No alarms"});
    EXPECT_EQ(triggered.SelectedKey(), 0u);

    // "Options" refills the list after OK only.
    int optionRuns = 0;
    // The first call answers false and the second true, standing for Cancel and then OK.
    triggered.runOptions = [&] { return ++optionRuns == 2; };
    // The record is stored again before the clicks, so only a refill can bring Alpha back. The
    // first click, answered false, leaves " No alarms"; the second shows Alpha's two lines.
    StoreShareAlarmRecord(0x4001, 0, alpha);
    triggered.findChild<QPushButton*>(QString::number(CTriggeredAlarmsDlg::kOptions))->click();
    EXPECT_EQ(triggered.Lines(), QStringList{" No alarms"});
    triggered.findChild<QPushButton*>(QString::number(CTriggeredAlarmsDlg::kOptions))->click();
    EXPECT_EQ(triggered.Lines().size(), 2);
}

TEST_F(AlarmDialogs, ViewPortfolioAsksTheFrameEvenWithoutAnAlarmsPortfolio)
{
    // No portfolio chain is loaded, so the command must reach the frame anyway.
    ASSERT_EQ(PortfolioChain(), nullptr);
    test::RecordingTarget frame;
    // The recording target stands in for the main frame. It is unregistered right after delivery,
    // before any assertion can return early, so the local object is not left registered.
    MainFrameTarget() = &frame;
    CTriggeredAlarmsDlg dialog;
    dialog.findChild<QPushButton*>(QString::number(CTriggeredAlarmsDlg::kViewPortfolio))->click();
    // The button posts its command rather than sending it, so posted messages are delivered before
    // the frame is checked.
    DeliverPostedMessages();
    MainFrameTarget() = nullptr;
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(frame.received.size(), 1u);
    EXPECT_EQ(frame.received[0].message, WM_COMMAND);
    EXPECT_EQ(frame.received[0].wParam, 20312u);
}

} // namespace
} // namespace qv
