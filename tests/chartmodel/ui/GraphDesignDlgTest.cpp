// The graph design dialog driven by control id: Cancel leaves the setting untouched after any edits
// and Previews, the box-value and reversal checks, the defaults, and a render of every page.
#include "chartmodel/ui/GraphDesignDlg.h"

#include "chartmodel/DialogPages.h"
#include "chartmodel/ui/ViewGraphEODWindow.h"
#include "chartmodel/ui/ViewGraphWindow.h"
#include "core/ConfigState.h"
#include "devtools/lib/SyntheticChart.h"
#include "platform/Registry.h"
#include "resources/MessageIds.h"
#include "views/CommandUpdate.h"
#include "views/ViewKinds.h"

#include "chartmodel/GraphSettingDefaults.h"
#include "chartmodel/GraphSettingLayout.h"
#include "shell/ui/ModalDialog.h"
#include "support/ui/ControlById.h"
#include "support/ui/Render.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <cstring>

using namespace qv;
using namespace qv::graphsetting;
using qv::test::Control;
using qv::test::RenderWidget;
using qv::test::SaveRender;

namespace {

// Records the texts of the message boxes the dialog raises.
struct MessageRecorder {
    // The texts are kept in the order the dialog raised its boxes.
    QStringList texts;
    MessageRecorder()
    {
        // Every modal dialog is answered with Rejected so that no test blocks. Only QMessageBox
        // texts are recorded; any other dialog is rejected without a trace.
        SetModalDialogRunner([this](QDialog& d) {
            if (auto* box = qobject_cast<QMessageBox*>(&d))
                texts << box->text();
            return int(QDialog::Rejected);
        });
    }
    // Clears the runner because the lambda captures `this`. A runner left installed would call
    // into a destroyed recorder.
    ~MessageRecorder() { SetModalDialogRunner(nullptr); }
};

// Sets the text before emitting editingFinished, so the dialog's handler reads the new value, as
// it would when the user tabs out of the field.
void Leave(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    emit edit->editingFinished();
}

// `setting` is the stored record and `viewCopy` is the copy handed to the dialog. Each test builds
// its own Fixture, so no edit carries over to the next test.
struct Fixture {
    GraphSetting setting{};
    GraphSetting viewCopy{};
    Fixture()
    {
        // Both records start from the same defaults, so any byte difference found later comes from
        // the dialog.
        InitGraphSetting(setting, false);
        viewCopy = setting;
    }
};

} // namespace

TEST(GraphDesignDlg, CancelAfterEditsAndPreviewsLeavesTheSettingByteIdentical)
{
    Fixture f;
    // This snapshot is taken before the dialog exists, so every edit, Preview and click below
    // happens after it.
    GraphSetting before = f.setting;
    int redraws = 0;
    {
        // At index 0 the title gains "(Setting 1)". The same suffix appears for "Daily 1" further
        // down, so it follows the index, not the name.
        CGraphGridDlg dialog(f.viewCopy, "Default", 0);
        // The callback only counts the requests. The count is checked after the Preview and the
        // two button clicks.
        dialog.SetRedraw([&] { ++redraws; });
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Graph design - Default (Setting 1)"));
        CGraphGridDlg plain(f.viewCopy, "Setting 3", 2);
        // Opened at index 2 under the name "Setting 3", the title carries the name alone, with no
        // suffix.
        EXPECT_EQ(plain.windowTitle(), QStringLiteral("Graph design - Setting 3")) << "the default name once";
        Control<QRadioButton>(dialog, 3722)->click();   // candlestick
        Control<QCheckBox>(dialog, 2176)->click();
        Control<QSlider>(dialog, 1012)->setValue(4);
        // Preview copies the working values into viewCopy. That is how clicking radio 3722 shows
        // up as price display 4 and the slider value 4 shows up as white space.
        dialog.Preview();
        EXPECT_EQ(U8(f.viewCopy, kPriceDisplay), 4);
        EXPECT_EQ(U8(f.viewCopy, kWhiteSpace), 4);
        Control<QPushButton>(dialog, 2426)->click();
        Control<QPushButton>(dialog, 18127)->click();
        // Two redraw requests are expected over the Preview and the two button clicks together.
        EXPECT_EQ(redraws, 2);
        dialog.reject();
    }
    EXPECT_EQ(std::memcmp(before.data(), f.setting.data(), GraphSetting::kSize), 0);
}

TEST(GraphDesignDlg, OkWritesEveryChangeIntoTheViewCopyAndNothingElse)
{
    Fixture f;
    CGraphGridDlg dialog(f.viewCopy, "Default", 2);
    // Radio ids map to price displays as 3718 plus the display. 3719 therefore gives display 1,
    // and 3722 gave display 4 in the test above.
    Control<QRadioButton>(dialog, 3719)->click();   // OHLC
    Control<QCheckBox>(dialog, 3344)->click();
    Control<QCheckBox>(dialog, 2793)->click();
    dialog.accept();
    // The expected record starts from `setting`, which equals viewCopy's starting bytes. Each edit
    // is then applied by hand.
    GraphSetting expected = f.setting;
    SetU8(expected, kPriceDisplay, 1);
    // A single click toggles bit 0 of the watermarks word. For example, 0 becomes 1 and 1 becomes
    // 0.
    SetU16(expected, kWatermarks, uint16_t(U16(f.setting, kWatermarks) ^ 1));
    // The expected word is 16 when bit 16 was clear and 0 when it was set. This mirrors the click
    // flipping that flag.
    SetU16(expected, kDisplayFlags, (U16(f.setting, kDisplayFlags) & 16) ? 0 : 16);
    // Clicking 2793 clears bit 8 of the scale flags and keeps every other bit.
    SetU16(expected, kScaleFlags, uint16_t(U16(f.setting, kScaleFlags) & ~8u));
    // The comparison goes byte by byte so that a failure reports the offset that changed, and this
    // also catches bytes the dialog should not touch.
    for (size_t i = 0; i < GraphSetting::kSize; ++i)
        EXPECT_EQ(f.viewCopy.bytes[i], expected.bytes[i]) << "offset " << i;
}

TEST(GraphDesignDlg, BoxValueAndReversalChecks)
{
    Fixture f;
    SetU8(f.viewCopy, kPriceDisplay, 5);
    // The recorder is declared before the dialog, so it is in place for every box the dialog
    // raises and outlives the dialog.
    MessageRecorder messages;
    CGraphGridDlg dialog(f.viewCopy, "Default", 0);
    Control<QRadioButton>(dialog, 3833)->click();   // "% of value"
    EXPECT_EQ(Control<QRadioButton>(dialog, 3833)->text(), QStringLiteral("% of value"));
    QLineEdit* box = Control<QLineEdit>(dialog, 3743);
    // In "% of value" mode, 150 is out of range: the field is reset to "1.00" and the first
    // message is raised.
    Leave(box, "150");
    EXPECT_EQ(box->text(), QStringLiteral("1.00"));
    // With radio 3832 chosen, the same 150 is accepted. It is stored in hundredths: 150.00 × 100 =
    // 15000.
    Control<QRadioButton>(dialog, 3832)->click();
    Leave(box, "150");
    EXPECT_EQ(box->text(), QStringLiteral("150.00"));
    EXPECT_EQ(U16(dialog.Working(), kBoxValue), 15000);
    QLineEdit* reversal = Control<QLineEdit>(dialog, 3744);
    // A reversal of 11 is refused, the field is replaced by "3", and the second message is raised.
    // A reversal of 7 is then kept as it is.
    Leave(reversal, "11");
    EXPECT_EQ(reversal->text(), QStringLiteral("3"));
    Leave(reversal, "7");
    EXPECT_EQ(U8(dialog.Working(), kReversal), 7);
    // Exactly two boxes are expected, one per refused value. The accepted entries raise none.
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(messages.texts[0], QStringLiteral("Please enter a value between 0.01 and 99"));
    EXPECT_EQ(messages.texts[1], QStringLiteral("Please enter a Reversal between 1 and 10"));
}

TEST(GraphDesignDlg, CorrectionsOnOpeningAndFilledPensOnLeavingCloseLine)
{
    Fixture f;
    // These values are written before the dialog is built, so any correction happens while it
    // opens. That correction shows as radio 2378 being checked.
    SetU8(f.viewCopy, kBarPeriod, 12);
    SetU8(f.viewCopy, kPriceDisplay, 0);
    SetU32(f.viewCopy, kPriceColours, 0x050000FF);
    CGraphGridDlg dialog(f.viewCopy, "Default", 0);
    EXPECT_TRUE(Control<QRadioButton>(dialog, 2378)->isChecked());
    // Leaving the close-line display clears the top byte of price colour 0 and keeps its low 24
    // bits. Here 0x050000FF becomes 0x000000FF.
    Control<QRadioButton>(dialog, 3722)->click();
    EXPECT_EQ(PriceColour(dialog.Working(), 0), 0x000000FFu);
}

TEST(GraphDesignDlg, RendersEveryPage)
{
    Fixture f;
    CGraphGridDlg dialog(f.viewCopy, "Default", 0);
    auto* tabs = Control<QTabWidget>(dialog, 2330);
    // A fixed size makes each page's render comparable from run to run.
    dialog.resize(760, 560);
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        SaveRender(RenderWidget(dialog), QStringLiteral("graph_design_page%1").arg(i));
    }
    dialog.reject();
    // LastPage is static and is read after reject. The dialog records the page it closed on, which
    // is the last index the loop selected.
    EXPECT_EQ(CGraphGridDlg::LastPage(), tabs->count() - 1);
}

TEST(GraphDesignDlg, ReopensOnThePageKeptInTheProgramSettingsAndAPageAboveFiveOnTheFirst)
{
    Fixture f;
    // A stored page of 3 is honoured. A stored page of 9 is beyond the pages the test name allows,
    // so the dialog opens on page 0.
    for (auto [stored, opened] : {std::pair{3, 3}, std::pair{9, 0}}) {
        StoreDialogPage(kGraphDesignPage, stored);
        CGraphGridDlg dialog(f.viewCopy, "Default", 0);
        EXPECT_EQ(Control<QTabWidget>(dialog, 2330)->currentIndex(), opened) << stored;
        dialog.reject();
    }
    // The last dialog closed on page 0, so 0 is what ends up in the registry. The stored 9 does
    // not survive.
    EXPECT_EQ(Registry::Instance().getU32("Settings", kGraphDesignPage), 0u);
}

namespace {
using Chart = qv::dev::SyntheticChart<CViewGraphWnd>;

struct ChartSetting {
    // Member initialisers run before the constructor body, so `saved` holds the record as it was
    // before the synthetic setup overwrites it.
    GraphSetting saved = Config().dailyGraphs.records[0];
    ChartSetting() { dev::SetUpSyntheticSetting(Config().dailyGraphs.records[0]); }
    // The destructor puts the record back, so the shared program configuration is unchanged for
    // later tests.
    ~ChartSetting() { Config().dailyGraphs.records[0] = saved; }
};
} // namespace

TEST(GraphDesignDlg, TheViewDrawsFromItsPrivateCopyOnlyWhileTheDialogIsOpen)
{
    ChartSetting fixture;
    Chart chart(100);
    GraphSetting& setting = Config().dailyGraphs.records[0];
    // Both answers are run against the same chart. Each round snapshots the setting first, so the
    // rejected round is checked against its own starting bytes.
    for (int answer : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
        GraphSetting before = setting;
        bool privateWhileOpen = false;
        SetModalDialogRunner([&](QDialog& d) {
            // This is checked from inside the runner, while the dialog is still modal: the chart
            // must be drawing from its private copy at that moment.
            privateWhileOpen = chart.privateCopyOn && chart.StyleRecord() == &chart.privateCopy;
            // Controls are found by an object name equal to their id. The slider here is the one
            // whose value Preview wrote as white space in the first test.
            d.findChild<QSlider*>("1012")->setValue(5);
            // Preview pushes the slider value 5 into the chart's private copy while the dialog is
            // open.
            static_cast<CGraphGridDlg&>(d).Preview();
            return answer;
        });
        // OpenGraphDesign returns whatever the runner returns.
        EXPECT_EQ(OpenGraphDesign(chart, "Daily 1"), answer);
        SetModalDialogRunner(nullptr);
        EXPECT_TRUE(privateWhileOpen);
        // After either answer the private copy is switched off, and the chart points back at the
        // configuration record.
        EXPECT_FALSE(chart.privateCopyOn);
        EXPECT_EQ(chart.StyleRecord(), &setting);
        // Even after a Preview, Rejected leaves every byte of the configuration record as it was.
        // Accepted carries the previewed white space of 5 into it.
        if (answer == QDialog::Rejected)
            EXPECT_EQ(std::memcmp(before.data(), setting.data(), GraphSetting::kSize), 0);
        else
            EXPECT_EQ(U8(setting, kWhiteSpace), 5);
    }
}

TEST(GraphDesignDlg, BoxSizeDialogAppliesOnReleaseAndCancelRestoresTheByte)
{
    Fixture f;
    SetU8(f.viewCopy, kPriceDisplay, 7);
    SetU8(f.viewCopy, kBoxSizeSpace, 0x23);
    CGraphGridDlg dialog(f.viewCopy, "Default", 0);
    // The same outer dialog serves both rounds. The accepted round therefore starts from the byte
    // the rejected round restored, 0x23.
    for (int answer : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
        SetModalDialogRunner([&](QDialog& d) {
            // Setting 3948 to 8 and 3949 to 5 turns 0x23 into 0x58. The first slider's 8 lands in
            // the low nibble and the second slider's 5 in the high nibble.
            d.findChild<QSlider*>("3948")->setValue(8);
            d.findChild<QSlider*>("3949")->setValue(5);
            // The working byte already changes while the box-size dialog is still open, before any
            // answer is given.
            EXPECT_EQ(U8(dialog.Working(), kBoxSizeSpace), 0x58);
            if (answer == QDialog::Rejected)
                SaveRender(RenderWidget(d), "box_size_dialog");
            // The runner does not exec the dialog, so it closes the dialog itself with the same
            // code it returns.
            d.done(answer);
            return answer;
        });
        Control<QPushButton>(dialog, 3952)->click();
        SetModalDialogRunner(nullptr);
        // Accepting keeps 0x58. Cancelling puts back the 0x23 the working byte held before the
        // button was pressed.
        EXPECT_EQ(U8(dialog.Working(), kBoxSizeSpace), answer == QDialog::Accepted ? 0x58 : 0x23);
    }
}

TEST(GraphDesignDlg, GraphDesignCommandOnADailyChartOpensTheDialogForItsSetting)
{
    ChartSetting fixture;
    // The chart's setting name is taken from this configuration entry and appears in the dialog
    // title. It is reset afterwards so later tests do not see it.
    Config().dailyGraphs.names[0] = "Daily 1";
    CViewGraphEODWnd window(kViewDailyChart);
    CommandUi ui;
    ui.command = 25002;
    // Returning true means the window handled the update for this command, and it enabled the
    // command on a daily chart.
    EXPECT_TRUE(window.UpdateCommandUi(ui));
    EXPECT_TRUE(ui.enabled);
    QString title;
    SetModalDialogRunner([&](QDialog& d) {
        title = d.windowTitle();
        return int(QDialog::Rejected);
    });
    // The WM_COMMAND is handled, and the result is 1. The runner captures the title instead of
    // showing the dialog.
    EXPECT_EQ(window.onProgramMessage(WM_COMMAND, 25002, 0), 1);
    SetModalDialogRunner(nullptr);
    Config().dailyGraphs.names[0].reset();
    EXPECT_EQ(title, QStringLiteral("Graph design - Daily 1 (Setting 1)"));
}

TEST(GraphDesignDlg, TrendAndPivotCommandsOpenTheirDialogsByTheViewFlags)
{
    ChartSetting fixture;
    CViewGraphEODWnd window(kViewDailyChart);
    QStringList opened;
    SetModalDialogRunner([&](QDialog& d) {
        opened << d.objectName();
        return int(QDialog::Rejected);
    });
    // One row per command and view-flags pair gives the dialog's object name, or null when none
    // opens, plus the expected enabled state and menu text.
    struct Case {
        uint32_t command, flags;
        const char* dialog;
        bool enabled;
        const char* text; // the item's own text when null
    } cases[] = {{20206, 0, "203", true, nullptr},
                 {20206, 1, "837", true, "Support and Resistance Lines"},
                 {20206, 3, "837", true, "Support and Resistance Lines"},
                 {20206, 2, nullptr, false, nullptr},
                 {27054, 0, "27065", true, nullptr},
                 {27078, 0, "27065", true, nullptr}};
    for (const Case& c : cases) {
        opened.clear();
        // The flags are set before each command, since both the dialog chosen and the menu state
        // are read from them.
        window.viewFlags = c.flags;
        EXPECT_EQ(window.onProgramMessage(WM_COMMAND, c.command, 0), 1);
        // The message still returns 1 when the flags let no dialog open.
        EXPECT_EQ(opened, c.dialog ? QStringList{QString::fromLatin1(c.dialog)} : QStringList{}) << c.command;
        CommandUi ui;
        ui.command = c.command;
        ASSERT_TRUE(window.UpdateCommandUi(ui)) << c.command;
        EXPECT_EQ(ui.enabled, c.enabled) << c.command << " flags " << c.flags;
        EXPECT_EQ(ui.text, c.text ? std::optional<std::string>(c.text) : std::nullopt) << c.command << " flags " << c.flags;
    }
    SetModalDialogRunner(nullptr);
}

// The dialog opens at one size whatever the price display hides or shows (it opened 775 x 434 on a
// close line and 810 x 488 on point and figure), and keeps it while the display is changed in it.
TEST(GraphDesignDlg, OpensAtOneSizeWhateverThePriceDisplay)
{
    QSize first;
    // The size is taken from the first display opened, and every other display must open at
    // exactly that size.
    for (int display : {0, 1, 4, 5, 6, 7, 8}) {
        SCOPED_TRACE(display);
        Fixture f;
        SetU8(f.viewCopy, kPriceDisplay, uint8_t(display));
        CGraphGridDlg dialog(f.viewCopy, "Default", 0);
        // Showing the dialog and processing events lets the layout settle before the size is read.
        dialog.show();
        QCoreApplication::processEvents();
        if (first.isEmpty())
            first = dialog.size();
        EXPECT_EQ(dialog.size(), first);
        // This clicks the radio for display (display + 5) mod 9, which always differs from the
        // opening display. For example, display 0 moves to 3723, 4 to 3718 and 8 to 3722.
        Control<QRadioButton>(dialog, 3718 + (display + 5) % 9)->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.size(), first);
    }
}
