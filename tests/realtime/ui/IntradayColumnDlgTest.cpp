// The intraday column dialogs as command 26809 runs them: switching between the basic and the
// advanced dialog keeps the choice, "Add Now" then OK adds one column, the days box stops at 1,000
// with its message, and the advanced dialog shows the groups its choice uses. Renders of both.
#include "realtime/ui/IntradayColumnDlg.h"

#include "core/ColumnDef.h"
#include "platform/ByteOrder.h"
#include "shell/ui/CaptionWidth.h"
#include "shell/ui/ModalDialog.h"
#include "support/FakeMessageBox.h"
#include "support/ui/ControlById.h"
#include "support/ui/Render.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qv {
namespace {

using C = IntradayChoice;
// The control ids Click looks up in whichever dialog is showing; the steps click kSwitch and kOk
// in both the basic and the advanced dialog, so each id names the same button in both.
constexpr int kOk = 1, kAddNow = 1001, kSwitch = 1002;

// Runs the command with one step per dialog shown; records the columns inserted.
class IntradayColumnDlgTest : public testing::Test {
protected:
    using Step = std::function<void(CIntradayColumnDlgBase&)>;
    // The modal runner and the column memory are process-wide. Clearing them keeps one test's
    // state from reaching the next, such as the advanced flag set before the days test, which
    // would otherwise open the next command in the advanced dialog.
    void TearDown() override
    {
        SetModalDialogRunner(nullptr);
        TheIntradayColumnMemory() = {};
    }
    // Step k handles the k-th dialog the command shows, so the steps must be listed in the order
    // the command opens the dialogs.
    void Run(std::vector<Step> steps)
    {
        size_t next = 0;
        // The runner stands in for the modal loop. The cast assumes every dialog the command shows
        // derives from CIntradayColumnDlgBase.
        SetModalDialogRunner([&](QDialog& d) {
            auto& dialog = static_cast<CIntradayColumnDlgBase&>(d);
            // A dialog beyond the listed steps fails the test but is not indexed into; it is
            // handed back with whatever result it already had.
            EXPECT_LT(next, steps.size()) << "a dialog more than expected";
            if (next < steps.size())
                steps[next++](dialog);
            // The command reads this as the dialog's exec result, so what the step pressed (OK,
            // Switch or a reject) decides what the command does next.
            return d.result();
        });
        // Each record is copied whole into inserted, and returning true reports the insert as
        // done.
        AddIntradayColumn(nullptr, [this](std::span<const uint8_t> record) {
            inserted.emplace_back(record.begin(), record.end());
            return true;
        });
        // Fewer dialogs than steps also fails, for example when the command stops after a Switch
        // instead of opening the other dialog.
        EXPECT_EQ(next, steps.size());
    }
    // Pressing the real button runs the dialog's own slots, as a user's click would.
    static void Click(QDialog& d, int id) { test::Control<QPushButton>(d, id)->click(); }
    // One byte record per inserted column, in insertion order. Tests that call Run more than once
    // clear it by hand in between.
    std::vector<std::vector<uint8_t>> inserted;
};

// Volume chosen in the basic dialog opens the advanced dialog on tab 1 with Volume and Total,
// letter 'Q'. Choosing TradePrice and High there and switching back shows the basic Volume button,
// letter 'P', value kind High, and OK inserts that one column.
TEST_F(IntradayColumnDlgTest, SwitchingKeepsTheChoiceAndTheBasicShowsItsGroup)
{
    Run({
        [](CIntradayColumnDlgBase& d) {
            auto& basic = dynamic_cast<CIntradayColumnDlg&>(d);
            EXPECT_TRUE(basic.button(IntradayBasic::PriceMid)->isChecked());
            EXPECT_EQ(basic.windowTitle(), QStringLiteral("Add an Intraday Column"));
            // The larger of the size hint and the set minimum is the width the dialog can take; it
            // must cover the caption's width.
            EXPECT_GE(basic.minimumSizeHint().expandedTo(basic.minimumSize()).width(), CaptionMinimumWidth(basic))
                << "wide enough for its whole caption";
            basic.button(IntradayBasic::Volume)->click();
            Click(d, kSwitch);
        },
        [](CIntradayColumnDlgBase& d) {
            auto& advanced = dynamic_cast<CIntradayColumnAdvDlg&>(d);
            EXPECT_EQ(advanced.currentTab(), 1) << "the trades tab of the volume column";
            EXPECT_TRUE(advanced.button(C::Volume)->isChecked());
            EXPECT_TRUE(advanced.button(C::Total)->isChecked());
            EXPECT_EQ(advanced.spec().letter, 'Q');
            advanced.button(C::TradePrice)->click();
            advanced.button(C::High)->click();
            Click(d, kSwitch);
        },
        [](CIntradayColumnDlgBase& d) {
            auto& basic = dynamic_cast<CIntradayColumnDlg&>(d);
            EXPECT_TRUE(basic.button(IntradayBasic::Volume)->isChecked()) << "trade price is of the volume group";
            EXPECT_EQ(basic.spec().letter, 'P');
            EXPECT_EQ(basic.spec().valueKind, kIntradayHigh);
            Click(d, kOk);
        },
    });
    ASSERT_EQ(inserted.size(), 1u);
    EXPECT_EQ(inserted[0][ColumnDefLayout::FieldCode], 'P');
    // The byte at 27 is checked against the value kind chosen in the advanced dialog,
    // kIntradayHigh.
    EXPECT_EQ(inserted[0][27], kIntradayHigh);
    EXPECT_EQ(CIntradayColumnSpec::Title(inserted[0].data()), "Trade high");
    // The memory records which dialog the command last left from, so the next run opens that one.
    EXPECT_FALSE(TheIntradayColumnMemory().advanced) << "the basic dialog was the last one used";
}

// Graph with Add Now and then OK gives one record. Open with Add Now, then Close with OK, gives
// two records. A reject gives none.
TEST_F(IntradayColumnDlgTest, OkAfterAddNowAddsNothingMoreUnlessChosenAgain)
{
    Run({[](CIntradayColumnDlgBase& d) {
        dynamic_cast<CIntradayColumnDlg&>(d).button(IntradayBasic::Graph)->click();
        Click(d, kAddNow);
        Click(d, kOk);
    }});
    ASSERT_EQ(inserted.size(), 1u);
    EXPECT_EQ(inserted[0][ColumnDefLayout::Align], kIntradayShowGraph);
    // The width is a two-byte field, so it is read with LoadU16 at the Width offset.
    EXPECT_EQ(LoadU16(inserted[0].data() + ColumnDefLayout::Width), kIntradayGraphWidth);

    inserted.clear();
    Run({[](CIntradayColumnDlgBase& d) {
        auto& basic = dynamic_cast<CIntradayColumnDlg&>(d);
        basic.button(IntradayBasic::Open)->click();
        Click(d, kAddNow);
        basic.button(IntradayBasic::Close)->click();
        Click(d, kOk);
    }});
    ASSERT_EQ(inserted.size(), 2u) << "a choice after Add Now is added on OK";
    // The second record is the Close choice made after Add Now.
    EXPECT_EQ(inserted[1][ColumnDefLayout::FieldCode], 'H');

    inserted.clear();
    // Rejecting with no Add Now first leaves nothing inserted.
    Run({[](CIntradayColumnDlgBase& d) { d.reject(); }});
    EXPECT_TRUE(inserted.empty());
}

TEST_F(IntradayColumnDlgTest, DaysAboveAThousandStopAtAThousandWithAMessage)
{
    // Setting the flag before Run makes the command open the advanced dialog first.
    TheIntradayColumnMemory().advanced = true;
    test::FakeMessageBox box;
    Run({[](CIntradayColumnDlgBase& d) {
        auto& advanced = dynamic_cast<CIntradayColumnAdvDlg&>(d);
        EXPECT_FALSE(advanced.group(" Time ")->isVisibleTo(&d)) << "Mid with Price uses no days";
        advanced.button(C::High)->click();
        EXPECT_TRUE(advanced.group(" Time ")->isVisibleTo(&d));
        EXPECT_FALSE(advanced.daysEdit()->isEnabled());
        advanced.button(C::PreviousDays)->click();
        EXPECT_TRUE(advanced.daysEdit()->isEnabled());
        advanced.daysEdit()->setText("1001");
        // setText does not emit textEdited in Qt, so the signal is emitted by hand to run the
        // dialog's handler for a typed edit.
        emit advanced.daysEdit()->textEdited("1001");
        Click(d, kOk);
    }});
    // The message is shown once only, although 1001 was both typed and then confirmed with OK.
    ASSERT_EQ(box.texts(), std::vector<std::string>{kIntradayDaysMessage});
    ASSERT_EQ(inserted.size(), 1u);
    // The 16-bit days value at offset 29 holds 1000, not the 1001 typed, and the title names 1000
    // days.
    EXPECT_EQ(LoadU16(inserted[0].data() + 29), 1000);
    EXPECT_EQ(CIntradayColumnSpec::Title(inserted[0].data()), "Mid high 1000 days ago");
}

TEST_F(IntradayColumnDlgTest, AdvancedGroupsFollowTheChoiceAndTabs)
{
    // The dialog is built directly from the initial spec, without the command, so SelectTab and
    // Choose can be driven one at a time.
    CIntradayColumnAdvDlg d(CIntradayColumnSpec::Initial(), nullptr);
    // isVisibleTo(&d) asks whether the group would show if the dialog did, which works although
    // the dialog itself is never shown.
    const auto shown = [&d](const char* title) { return d.group(title)->isVisibleTo(&d); };
    EXPECT_TRUE(shown(" Price "));
    EXPECT_TRUE(shown(" Price Type "));
    EXPECT_TRUE(shown(" Value "));
    EXPECT_FALSE(shown(" Volume Type "));
    EXPECT_TRUE(d.pricePrompt()->isVisibleTo(&d));
    EXPECT_FALSE(d.volumePrompt()->isVisibleTo(&d));
    test::SaveRender(test::RenderWidget(d), "intraday_column_advanced_prices");

    // Selecting the trades tab changes the spec itself (letter 'P'), not only which groups are
    // visible.
    d.SelectTab(1);
    EXPECT_EQ(d.spec().letter, 'P') << "the trades tab chooses Trade price";
    EXPECT_TRUE(shown(" Trades "));
    EXPECT_FALSE(shown(" Price "));
    d.Choose(C::Count);
    EXPECT_TRUE(shown(" Volume Type "));
    // Choosing Count hides LastTrade; choosing Value afterwards shows it again.
    EXPECT_FALSE(d.button(C::LastTrade)->isVisibleTo(&d)) << "no last trade for a count";
    EXPECT_TRUE(d.volumePrompt()->isVisibleTo(&d));
    EXPECT_FALSE(d.pricePrompt()->isVisibleTo(&d));
    test::SaveRender(test::RenderWidget(d), "intraday_column_advanced_trades");
    d.Choose(C::Value);
    EXPECT_TRUE(d.button(C::LastTrade)->isVisibleTo(&d));

    d.SelectTab(2);
    EXPECT_EQ(d.spec().display, kIntradayShowGraph);
    EXPECT_FALSE(shown(" Price Type "));
    EXPECT_TRUE(shown(" Time "));
    test::SaveRender(test::RenderWidget(d), "intraday_column_advanced_graphs");
    d.SelectTab(3);
    EXPECT_EQ(d.spec().letter, 'G');
    // SelectTab also writes the tab into the shared memory, which TearDown clears.
    EXPECT_EQ(TheIntradayColumnMemory().tab, 3);

    CIntradayColumnDlg basic(CIntradayColumnSpec::Initial(), nullptr);
    test::SaveRender(test::RenderWidget(basic), "intraday_column_basic");
}

} // namespace
} // namespace qv
