// Price-edit mode on the daily chart window: hovering over a bar takes hold of a part, a drag moves
// it, and the commands keep, save and reset the share's corrections in the corrections store. Renders
// a bar being dragged.
#include "chartmodel/ui/ViewGraphEODWindow.h"

#include "chartmodel/GraphSettingDefaults.h"
#include "chartmodel/GraphSettingLayout.h"
#include "chartmodel/PriceEditHit.h"
#include "chartmodel/TrainingMode.h"
#include "core/ConfigState.h"
#include "core/LinesAndTextFiles.h"
#include "core/RecordLookup.h"
#include "core/ShareList.h"
#include "devtools/lib/ShareListChain.h"
#include "devtools/lib/SyntheticDays.h"
#include "lists/ListViewOptions.h"
#include "platform/MessageDispatch.h"
#include "resources/MessageIds.h"
#include "support/FakeMessageBox.h"
#include "support/PriceFixtures.h"
#include "support/RecordingTarget.h"
#include "support/ui/Render.h"
#include "views/CommandUpdate.h"
#include "views/FrameState.h"
#include "views/ViewKinds.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <memory>

namespace qv {
namespace {

namespace gs = graphsetting;

// The chart's key of the list's share (id 0x4001, first stream): the synthetic days stand as its history.
constexpr uint32_t kShareKey = (0x4001u << 8) + 1;

// Fixture for every test below: the constructor builds a one-share list, gives the window the 60
// synthetic days under kShareKey, loads that share's corrections and renders once. The destructor
// puts the process-wide state back (config, store, message hook, list chain), so one test's edits
// never reach the next.
class PriceEditWindow : public ::testing::Test {
protected:
    // saved_ copies the first daily graph setting before anything changes it; tests alter it
    // through Setting(), and the destructor writes this copy back.
    PriceEditWindow() : saved_(Config().dailyGraphs.records[0])
    {
        // Re-initialises the setting every test shares, then sets kPriceDisplay to 1 before the
        // first render so each test starts from the same layout.
        InitGraphSetting(Setting(), false);
        gs::SetU8(Setting(), gs::kPriceDisplay, 1);
        Config().dailyGraphs.names[0] = "Daily";
        // record_ owns the bytes that entry 0 points at; being a member, it is destroyed only
        // after the destructor body has released the window and the list chain, so neither sees
        // freed bytes.
        record_ = test::Record(0x4001, {test::SubRecord(100, test::Date(2006, 1, 2), {5, 1, 1, 1, ' '})});
        // Only entry 0 of the list is used, and it is made current so CurrentEntry and the
        // commands find the share.
        list_ = CreateShareList(8, 0, kFamilyShares, nullptr, true);
        list_->entries[0].record = record_.data();
        list_->current = 0;
        list_->filledMark = list_->word + 1;  // filled: the chart does not refill it from the database
        // The previous info-box hook is kept for the destructor; the replacement records each text
        // in infos instead of showing a box.
        previousBox_ = SuppressibleInfo();
        SuppressibleInfo() = [this](const std::string& text) {
            infos.push_back(text);
            return false;
        };
        // Clearing the suppression flag makes entering the mode show its info, which the first
        // test expects exactly once.
        PriceEditInfoSuppressed() = false;
        window = std::make_unique<CViewGraphEODWnd>(kViewDailyChart);
        window->list = list_;
        window->active = 1;
        // The history must be in place before Load, because Load lays the stored corrections over
        // these days.
        window->eod.SetHistory(days.data(), int32_t(days.size()), kShareKey);
        window->eod.priceEdit().Load(list_->entries[0]);
        // The first render builds the panes, scales and bar widths that Point() and the hit tests
        // read.
        window->RenderToImage(900, 560);
    }
    ~PriceEditWindow() override
    {
        // The window goes first, because it still points into the list and the days that the
        // following lines release.
        window.reset();
        // The correction store is global; without freeing it, a correction saved here would give
        // the next test a non-zero StoredLength.
        PriceCorrectionStore().FreeItems();
        SuppressibleInfo() = previousBox_;
        PriceEditInfoSuppressed() = false;
        dev::FreeShareListChain();
        CurrentShareList() = nullptr;
        Config().dailyGraphs.records[0] = saved_;
    }
    GraphSetting& Setting() { return Config().dailyGraphs.records[0]; }
    // Asks the window for the command's enabled and checked flags; EXPECT_TRUE fails the test when
    // the window does not handle the command at all.
    CommandUi State(uint32_t command)
    {
        CommandUi ui{command, false, std::nullopt, std::nullopt};
        EXPECT_TRUE(window->UpdateCommandUi(ui)) << command;
        return ui;
    }
    // Sends the command as WM_COMMAND, the way a menu choice reaches the window.
    void Run(uint32_t command) { window->onProgramMessage(WM_COMMAND, command, 0); }
    // The x and rows of day `i`'s bar (bars map one to one onto the visible days in price-edit mode).
    struct BarPoint {
        int32_t x, high, low, close;
    };
    // The x comes from the time-band scale with the index made relative to the first visible day;
    // for example, with day 10 first visible, day 40 maps to index 30. The rows come from the
    // price pane's first series range, so this needs a render in price-edit mode.
    BarPoint Point(int32_t i)
    {
        const ValueRange* range = window->FindPane(kPanePrice)->firstSeries->range;
        const DayRecord& day = window->eod.days()[size_t(i)];
        return {window->IndexToXScale(&window->timeBands->scale, i - window->eod.firstVisible()),
                window->ValueToY(range, day.high, false), window->ValueToY(range, day.low, false),
                window->ValueToY(range, day.close, false)};
    }
    // Byte length of the share's item in the correction store under the key shown; 0 means nothing
    // has been saved for the share.
    uint32_t StoredLength() { return BlobLength(PriceCorrectionStore().GetItem(0x4001, 6, 0)); }

    // Sixty days, so the indices used below (10 to 50) all fall inside the history.
    std::vector<DayRecord> days = dev::MakeSyntheticDays(60);
    std::unique_ptr<CViewGraphEODWnd> window;
    std::vector<std::string> infos;
    test::FakeMessageBox boxes;

private:
    GraphSetting saved_;
    std::vector<uint8_t> record_;
    ShareList* list_ = nullptr;
    SuppressibleInfoBox previousBox_;
};

TEST_F(PriceEditWindow, TheModeIsOfferedWithSharesAndShowsDailyBarsUnderItsCaption)
{
    // Bar period 6 is rendered first, and the scale code is checked against it, so the later code
    // of 1 proves that the mode forces daily bars.
    gs::SetU8(Setting(), gs::kBarPeriod, 6);
    window->RenderToImage(900, 560);
    EXPECT_EQ(window->eod.scale().code, 6);
    EXPECT_TRUE(State(27260).enabled);
    EXPECT_EQ(State(27260).checked, false);
    // Entering the mode shows the info once, because the fixture cleared its suppression flag.
    Run(27260);
    EXPECT_EQ(window->priceEditMode, 1);
    EXPECT_EQ(State(27260).checked, true);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0], kPriceEditInfo);
    window->RenderToImage(900, 560);
    EXPECT_EQ(window->eod.scale().code, 1) << "daily bars while editing";
    EXPECT_EQ(window->CaptionLeftText(), "Edit Mode: Daily");
    EXPECT_FALSE(State(26731).enabled) << "the bar commands wait";
    EXPECT_FALSE(State(26452).enabled) << "no training while editing";
    // 27265 is the command that Esc maps to in this mode; it sets priceEditMode back to 0.
    Run(27265);
    EXPECT_EQ(window->priceEditMode, 0) << "Esc leaves the mode";
}

TEST_F(PriceEditWindow, DraggingTheCloseKeepsTheCorrectionUntilItIsSaved)
{
    Run(27260);
    window->RenderToImage(900, 560);
    const int32_t i = 40;
    const DayRecord before = window->eod.days()[size_t(i)];
    const BarPoint p = Point(i);
    // A hover at the bar's right edge, on the close's row, selects the close as the part to drag.
    window->OnMouseMove(0, p.x + window->barHalfWidth, p.close);
    EXPECT_EQ(window->modeRecord.mode, uint32_t(kModeEditPrice));
    EXPECT_EQ(window->modeRecord.subtype, 4u) << "the close's cursor";
    EXPECT_EQ(window->priceEditField, uint32_t(kEditPartClose));
    // Menu 777 is offered only over a bar; 40 rows above the high is off the bar, so another menu
    // is returned there.
    EXPECT_EQ(window->drawing.ContextMenu(p.x, p.close).menu, 777u) << "the price-editing menu over a bar";
    EXPECT_NE(window->drawing.ContextMenu(p.x, p.high - 40).menu, 777u) << "not away from the bar";
    window->OnLButtonDown(kMouseKeyLeft, p.x + window->barHalfWidth, p.close);
    EXPECT_EQ(window->modeRecord.stage, 3u);
    // The target is 80 rows above the high, so the dragged close ends above the old high and the
    // high is pulled up with it, while open and low stay put.
    const int32_t to = p.high - 80;
    window->OnMouseMove(kMouseKeyLeft, p.x + window->barHalfWidth, to);
    // The rebuild of the drag, with the caption line showing the mode.
    gs::SetU16(Setting(), gs::kDisplayFlags, uint16_t(gs::U16(Setting(), gs::kDisplayFlags) | 1));
    const QImage dragged = window->RenderToImage(900, 560);
    test::SaveRender(dragged, "eod_price_edit_drag");
    EXPECT_EQ(window->modeRecord.mode, uint32_t(kModeEditPrice)) << "still dragging";
    const DayRecord& after = window->eod.days()[size_t(i)];
    EXPECT_GT(after.close, before.high);
    EXPECT_FLOAT_EQ(after.high, after.close) << "the high went up with the close";
    EXPECT_FLOAT_EQ(after.open, before.open);
    EXPECT_FLOAT_EQ(after.low, before.low);
    // Releasing ends the drag and clears the held part; the correction stays current but unsaved
    // (changed 0) until 27284.
    window->OnLButtonUp(0, p.x + window->barHalfWidth, to);
    EXPECT_EQ(window->priceEditField, 0u);

    const PriceEdit* current = window->eod.priceEdit().current();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->changed, 0u);
    EXPECT_FLOAT_EQ(current->unedited.close, before.close);
    EXPECT_TRUE(State(27284).enabled);
    EXPECT_EQ(State(27284).checked, false);
    EXPECT_TRUE(State(27285).enabled);
    EXPECT_EQ(StoredLength(), 0u) << "nothing saved yet";

    // 27284 writes the current correction to the store, and its checked flag then shows that it is
    // saved.
    Run(27284);
    EXPECT_EQ(State(27284).checked, true);
    EXPECT_GT(StoredLength(), 0u);
    // The stored correction is laid over the database's day when the share loads again.
    std::vector<DayRecord> again = days;
    // A fresh copy of the database days is loaded and Load is run again; the stored close
    // reappears on day 40 as the share's only correction.
    window->eod.SetHistory(again.data(), int32_t(again.size()), kShareKey);
    window->eod.priceEdit().Load(*CurrentEntry(window->list));
    EXPECT_FLOAT_EQ(window->eod.days()[size_t(i)].close, after.close);
    EXPECT_EQ(window->eod.priceEdit().corrections().size(), 1u);
}

TEST_F(PriceEditWindow, ResettingPutsTheDatabaseValuesBackAndAsksFirstForAllDays)
{
    Run(27260);
    window->RenderToImage(900, 560);
    // Days 20 and 30 have their low dragged 20 rows down the screen, which lowers the price
    // because rows grow downward.
    for (int32_t i : {20, 30}) {
        const BarPoint p = Point(i);
        window->OnMouseMove(0, p.x, p.low);
        window->OnLButtonDown(kMouseKeyLeft, p.x, p.low);
        window->OnMouseMove(kMouseKeyLeft, p.x, p.low + 20);
        EXPECT_LT(window->eod.days()[size_t(i)].low, days[size_t(i)].low) << i;
        window->OnLButtonUp(0, p.x, p.low + 20);
        // The drag's own rebuild (a hidden window paints only when asked), then the release's paint.
        window->RenderToImage(900, 560);
        window->RenderToImage(900, 560);
    }
    // 27285 puts both edits into the store before the resets, so the final reset has a share item
    // to delete.
    Run(27285);
    EXPECT_GT(StoredLength(), 0u);
    Run(27263);  // the last day held
    // Day 30 has its database low again and no correction is current, so 27263 greys out; 27264
    // stays enabled because day 20 is still edited.
    EXPECT_FLOAT_EQ(window->eod.days()[30].low, days[30].low);
    EXPECT_EQ(window->eod.priceEdit().current(), nullptr);
    EXPECT_FALSE(State(27263).enabled);
    EXPECT_TRUE(State(27264).enabled);

    // The queued answer goes to the reset question: Cancel leaves day 20 edited, then Ok restores
    // it and removes the share's store item.
    boxes.queue(MsgAnswer::Cancel);
    Run(27264);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], kPriceEditResetQuestion);
    EXPECT_LT(window->eod.days()[20].low, days[20].low) << "Cancel keeps the edit";
    boxes.queue(MsgAnswer::Ok);
    Run(27264);
    EXPECT_FLOAT_EQ(window->eod.days()[20].low, days[20].low);
    EXPECT_EQ(StoredLength(), 0u) << "the share's item is gone";
    EXPECT_FALSE(State(27264).enabled);
}

// Two charts of the share: a day edited in one, by the dialog or by a drag, shows in the other at
// once, its price scale taking the new value; a reset there puts the database's day back in both.
TEST_F(PriceEditWindow, AnEditShowsInEveryChartOfTheShare)
{
    // A second chart of the same list entry gets the same history and loads the same corrections,
    // so the edits made in window can be checked in it.
    auto other = std::make_unique<CViewGraphEODWnd>(kViewDailyChart);
    other->list = window->list;
    other->eod.SetHistory(days.data(), int32_t(days.size()), kShareKey);
    other->eod.priceEdit().Load(window->list->entries[0]);
    other->RenderToImage(900, 560);
    // The chart is rendered again before the price range maximum is read, so the scale reflects
    // the current days.
    auto otherTop = [&] {
        other->RenderToImage(900, 560);
        return other->FindPane(kPanePrice)->firstSeries->range->maximum;
    };
    const float highest = otherTop();
    // Three times the highest value pushes the scale up: if the top is 50, the new close is 150.
    float close = highest * 3;
    // The stub keeps the high at least as large as the new close and marks the edit saved, which
    // the other chart then shows as changed 1.
    SetEditDayPriceDialog([&close](DayPriceEdit& edit) {
        edit.edited.close = close;
        edit.edited.high = std::max(edit.edited.high, close);
        edit.saved = true;
        return DayPriceAnswer::Ok;
    });
    Run(27260);
    window->RenderToImage(900, 560);
    BarPoint p = Point(40);
    // Hovering on day 40's close gives 27261 a day to open the dialog for.
    window->OnMouseMove(0, p.x + window->barHalfWidth, p.close);
    Run(27261);
    EXPECT_FLOAT_EQ(other->eod.days()[40].close, close) << "the dialog's edit";
    EXPECT_GE(otherTop(), close) << "the other chart's scale takes the edit";
    ASSERT_EQ(other->eod.priceEdit().corrections().size(), 1u);
    EXPECT_EQ(other->eod.priceEdit().corrections().front().changed, 1u);

    window->RenderToImage(900, 560);
    p = Point(20);
    window->OnMouseMove(0, p.x, p.low);
    window->OnLButtonDown(kMouseKeyLeft, p.x, p.low);
    window->OnMouseMove(kMouseKeyLeft, p.x, p.low + 20);
    window->OnLButtonUp(0, p.x, p.low + 20);
    EXPECT_LT(window->eod.days()[20].low, days[20].low);
    EXPECT_FLOAT_EQ(other->eod.days()[20].low, window->eod.days()[20].low) << "the drag's edit";

    // Ok answers the reset question; the reset clears both charts and the other chart's scale
    // falls back below the edited close.
    boxes.queue(MsgAnswer::Ok);
    Run(27264);
    EXPECT_FLOAT_EQ(other->eod.days()[40].close, days[40].close) << "reset in both";
    EXPECT_FLOAT_EQ(other->eod.days()[20].low, days[20].low);
    EXPECT_TRUE(other->eod.priceEdit().corrections().empty());
    EXPECT_LT(otherTop(), close);
    SetEditDayPriceDialog(nullptr);
}

// Esc, as the popup shows it beside "Exit edit mode", leaves price editing and training mode; with
// nothing left to leave it goes back to the list (505) while the view-cycling option is on.
TEST_F(PriceEditWindow, EscapeLeavesPriceEditingAndTrainingThenGoesBackToTheList)
{
    // The recording target stands in as the main frame and collects posted messages; Restore puts
    // the options and the target back even when an ASSERT returns early.
    test::RecordingTarget frame(1);
    MainFrameTarget() = &frame;
    struct Restore {
        ListViewOptions saved = CurrentListViewOptions();
        ~Restore()
        {
            CurrentListViewOptions() = saved;
            MainFrameTarget() = nullptr;
        }
    } restore;
    CurrentListViewOptions().loopViews = true;
    // Sends a real Esc key press, delivers the posted messages, and returns how many of them
    // reached the frame.
    auto escape = [&] {
        frame.received.clear();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &press);
        DeliverPostedMessages();
        return frame.received.size();
    };
    Run(27260);
    ASSERT_EQ(window->priceEditMode, 1);
    // The first Esc leaves price editing and posts nothing.
    EXPECT_EQ(escape(), 0u);
    EXPECT_EQ(window->priceEditMode, 0);
    EXPECT_EQ(State(27260).checked, false);
    Run(26452);
    ASSERT_EQ(window->trainingMode, 1);
    EXPECT_EQ(escape(), 0u);
    EXPECT_EQ(window->trainingMode, 0);
    // With no mode left and loopViews on, Esc posts ID_PREVIOUS_VIEW to the frame; with the option
    // off, the chart stays.
    ASSERT_EQ(escape(), 1u) << "nothing left to leave: back to the list";
    EXPECT_EQ(frame.received[0].message, WM_COMMAND);
    EXPECT_EQ(frame.received[0].wParam, ID_PREVIOUS_VIEW);
    CurrentListViewOptions().loopViews = false;
    EXPECT_EQ(escape(), 0u) << "the option off: the chart stays";
    EXPECT_EQ(window->priceEditMode, 0);

    // "Return to the underlying list" from a chart opened from a list goes back once.
    CurrentListViewOptions().loopViews = true;
    // Setting secondList and previousListKind makes the chart look as if it was opened from a
    // list; 27031 then posts ID_NEXT_VIEW once.
    window->secondList = window->list;
    window->previousListKind = kViewList;
    frame.received.clear();
    Run(27031);
    DeliverPostedMessages();
    window->secondList = nullptr;
    ASSERT_EQ(frame.received.size(), 1u);
    EXPECT_EQ(frame.received[0].wParam, ID_NEXT_VIEW);
}

// While prices are edited the price pane's title says so where the share's name stood; while a
// training mark is placed it says "Training" and keeps the share unnamed.
TEST_F(PriceEditWindow, ThePricePaneTitleNamesTheMode)
{
    // Renders, then returns the price pane's first series title, or an empty string when the pane
    // or its series is missing.
    auto title = [this] {
        window->RenderToImage(900, 560);
        const GraphPane* price = window->FindPane(kPanePrice);
        return price && price->firstSeries ? std::string(price->firstSeries->title) : std::string();
    };
    const std::string shown = title();
    ASSERT_EQ(shown.find("Edit Mode"), std::string::npos) << shown;
    Run(27260);
    // rfind with position 0 returning 0 is a prefix test.
    EXPECT_EQ(title().rfind("Edit Mode - ", 0), 0u) << title();
    Run(27265);
    EXPECT_EQ(title(), shown);
    Run(26452);
    // A mark index of 0 gives the training title; -1, meaning no mark is placed, gives back the
    // share's own title.
    window->trainingMark = 0;
    EXPECT_EQ(title().rfind("Training - ", 0), 0u) << title();
    window->trainingMark = -1;
    EXPECT_EQ(title(), shown) << "no mark placed: the share's own title";
}

TEST_F(PriceEditWindow, ReviewingSavedValuesWaitsForAnEditThenOpensTheListOnTheShare)
{
    // 27262 stays greyed until a review dialog is installed and an edit exists.
    EXPECT_FALSE(State(27262).enabled) << "greyed until the list is installed";
    const uint8_t* shown = nullptr;
    // The stub records which record the review was opened with; the pointer comparison below
    // proves it is the list's own entry.
    SetReviewPriceEditsDialog([&](const RecordCursor& share) { shown = share.record; });
    EXPECT_FALSE(State(27262).enabled) << "no edit to review";
    Run(27260);
    window->RenderToImage(900, 560);
    const BarPoint p = Point(20);
    window->OnMouseMove(0, p.x, p.low);
    window->OnLButtonDown(kMouseKeyLeft, p.x, p.low);
    window->OnMouseMove(kMouseKeyLeft, p.x, p.low + 20);
    window->OnLButtonUp(0, p.x, p.low + 20);
    ASSERT_TRUE(State(27262).enabled);
    Run(27262);
    EXPECT_EQ(shown, window->list->entries[0].record);
    SetReviewPriceEditsDialog(nullptr);
}

TEST_F(PriceEditWindow, EditingADayTakesTheDialogsValuesOrResetsIt)
{
    // 27261 is likewise greyed until an edit dialog is installed.
    EXPECT_FALSE(State(27261).enabled) << "greyed until the dialog is installed";
    DayPriceAnswer answer = DayPriceAnswer::Ok;
    DayPriceEdit seen;
    // The stub copies what it was shown, sets a temporary close of 7.25 that is not saved, and
    // returns answer, so the second run can ask for a reset.
    SetEditDayPriceDialog([&](DayPriceEdit& edit) {
        seen = edit;
        edit.edited.close = 7.25f;
        edit.saved = false;
        return answer;
    });
    Run(27260);
    window->RenderToImage(900, 560);
    const BarPoint p = Point(40);
    window->OnMouseMove(0, p.x + window->barHalfWidth, p.close);
    ASSERT_TRUE(State(27261).enabled);
    Run(27261);
    EXPECT_EQ(seen.shareName, std::string(GetRecordName(window->list->entries[0].record)));
    ASSERT_EQ(window->eod.priceEdit().corrections().size(), 1u);
    const PriceEdit& edit = window->eod.priceEdit().corrections().front();
    EXPECT_FLOAT_EQ(edit.record->close, 7.25f);
    EXPECT_EQ(edit.changed, 0u) << "a temporary value is not saved";
    EXPECT_FLOAT_EQ(edit.unedited.close, seen.original.close);
    // A Reset answer removes the day's correction completely.
    answer = DayPriceAnswer::Reset;
    Run(27261);
    EXPECT_TRUE(window->eod.priceEdit().corrections().empty());
    SetEditDayPriceDialog(nullptr);
}

TEST_F(PriceEditWindow, ADoubleClickOnABarOpensTheEditorForThatDay)
{
    std::vector<PackedDate> opened;
    SetEditDayPriceDialog([&](DayPriceEdit& edit) {
        opened.push_back(edit.original.date);
        edit.edited.close = 7.25f;
        return DayPriceAnswer::Ok;
    });
    Run(27260);
    // With a limited range shown, a double click that toggled the range would show up as a change
    // in fullRange and in the start date.
    Run(26743);  // the last month
    window->RenderToImage(900, 560);
    const bool fullRange = window->fullRange;
    const PackedDate firstShown = window->eod.display().start;
    ASSERT_GT(firstShown, days.front().date) << "a limited range";
    const BarPoint p = Point(50);
    // As the mouse gives it: hover, the first click's press and release, then the double-click.
    window->OnMouseMove(0, p.x, p.close);
    window->OnLButtonDown(kMouseKeyLeft, p.x, p.close);
    window->OnLButtonUp(0, p.x, p.close);
    window->OnDoubleClick(kMouseKeyLeft, p.x, p.close);
    ASSERT_EQ(opened, std::vector<PackedDate>{days[50].date});
    EXPECT_FLOAT_EQ(window->eod.days()[50].close, 7.25f);
    EXPECT_FALSE(window->modeRecord.active && window->modeRecord.mode != kModeIdle) << "the view is idle again";
    // The range is unchanged, so the double click on the bar opened the editor instead of
    // switching the range.
    EXPECT_EQ(window->fullRange, fullRange) << "the range stays as it was";
    window->RenderToImage(900, 560);
    EXPECT_EQ(window->eod.display().start, firstShown);
    // CancelMode clears any mode left over before the double click away from the bars.
    window->CancelMode();

    // Away from any bar a double-click still switches the range.
    window->OnDoubleClick(kMouseKeyLeft, 2, 2);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_NE(window->fullRange, fullRange);
    SetEditDayPriceDialog(nullptr);
}

TEST_F(PriceEditWindow, AVolumeIsDraggedInTheVolumePane)
{
    Run(27260);
    window->RenderToImage(900, 560);
    const GraphPane* volume = window->FindPane(kPaneVolume);
    ASSERT_NE(volume, nullptr);
    // x is day 10's bar and y is the middle of the volume pane; hovering there selects the volume
    // as the part to drag.
    const int32_t x = Point(10).x, y = (volume->top + volume->bottom) / 2;
    window->OnMouseMove(0, x, y);
    EXPECT_EQ(window->priceEditField, uint32_t(kEditPartVolume));
    window->OnLButtonDown(kMouseKeyLeft, x, y);
    // Dragging up to near the pane's top raises day 10's volume and leaves its close unchanged.
    window->OnMouseMove(kMouseKeyLeft, x, volume->top + 2);
    EXPECT_GT(window->eod.days()[10].volume, days[10].volume);
    EXPECT_FLOAT_EQ(window->eod.days()[10].close, days[10].close);
}

// "Move to next share" and "Move to previous share", by either id, and Space and Shift+Space step
// a training chart through its marks as the training message says: mark by mark, then the whole
// chart, and back from the whole chart to the last mark.
TEST_F(PriceEditWindow, TheShareStepsAndSpaceCycleTheTrainingMarks)
{
    // The mark table is global, so it is cleared here and again at the end so that other tests'
    // marks cannot change the steps.
    ClearTrainingMarks(TrainingMarkTable());
    // All four step commands are enabled even before training starts.
    for (uint32_t command : {20618u, 27207u, 20619u, 27208u})
        EXPECT_TRUE(State(command).enabled) << command;
    Run(26452);
    ASSERT_EQ(window->trainingMode, 1);
    int32_t current = -1;
    // Marks 0 and 1 are placed on days 20 and 40; the cursor is then set to mark 0.
    ASSERT_TRUE(PlaceTrainingMark(TrainingMarkTable(), 0, days[20].date, current));
    ASSERT_TRUE(PlaceTrainingMark(TrainingMarkTable(), 1, days[40].date, current));
    window->training.cursor() = 0;
    // Sends Space, with the given modifiers and its text, and returns the training cursor.
    auto key = [&](Qt::KeyboardModifiers modifiers) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, modifiers, QStringLiteral(" "));
        QApplication::sendEvent(window.get(), &press);
        return window->training.cursor();
    };
    // Trace: Space 0→1, 20618 1→-1 (whole chart), 27208 -1→1, Shift+Space 1→0, 27207 0→1, 20619
    // 1→0.
    EXPECT_EQ(key(Qt::NoModifier), 1);
    Run(20618);
    EXPECT_EQ(window->training.cursor(), -1) << "past the last mark: the whole chart";
    Run(27208);
    EXPECT_EQ(window->training.cursor(), 1) << "back to the last mark";
    EXPECT_EQ(key(Qt::ShiftModifier), 0);
    Run(27207);
    EXPECT_EQ(window->training.cursor(), 1);
    Run(20619);
    EXPECT_EQ(window->training.cursor(), 0);
    ClearTrainingMarks(TrainingMarkTable());
}

} // namespace
} // namespace qv
