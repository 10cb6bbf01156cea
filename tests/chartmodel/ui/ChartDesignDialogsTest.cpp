// The chart design dialogs beyond the graph design pages, driven by control id: the live preview and
// its enlarged view, the bar-colour dialog, the box-chart extras and the text font of the design,
// Display Events, Swing Chart Design, the chart font chooser, the colour-only trend dialog of a locked
// setting, the legend design opened from the legend window with its stored style, and where the small
// dialogs open.
#include "chartmodel/ChartFont.h"
#include "chartmodel/GraphSettingDefaults.h"
#include "chartmodel/GraphSettingLayout.h"
#include "chartmodel/LegendItemStore.h"
#include "chartmodel/LegendSettings.h"
#include "chartmodel/LegendStyleStore.h"
#include "chartmodel/SwingDesign.h"
#include "chartmodel/ui/DialogPlacement.h"
#include "chartmodel/ui/GraphDesignDlg.h"
#include "chartmodel/ui/GraphLegend.h"
#include "chartmodel/ui/SwingDesignDlg.h"
#include "chartmodel/ui/ViewGraphEODWindow.h"
#include "chartmodel/ui/ViewGraphWindow.h"
#include "core/ConfigState.h"
#include "core/DMFilter.h"
#include "core/VexaEdition.h"
#include "devtools/lib/SyntheticChart.h"
#include "devtools/lib/SyntheticDays.h"
#include "platform/Registry.h"
#include "resources/MessageIds.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/StyleButton.h"
#include "support/ui/ControlById.h"
#include "support/ui/Render.h"
#include "views/CommandUpdate.h"
#include "views/ViewKinds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>

using namespace qv;
using namespace qv::graphsetting;
using qv::test::Control;
using qv::test::RenderWidget;
using qv::test::SaveRender;

namespace {

// Runs each dialog the code opens through `answer`, restoring the runner afterwards.
struct DialogAnswers {
    // Installs `answer` as the runner for every modal dialog the code under test opens. The
    // destructor clears it with nullptr, so a later test never inherits this test's answers.
    explicit DialogAnswers(std::function<int(QDialog&)> answer) { SetModalDialogRunner(std::move(answer)); }
    ~DialogAnswers() { SetModalDialogRunner(nullptr); }
};

// Borrows the first daily graph record for one test. `saved` is initialised before the constructor
// body runs, so it holds the user's record before SetUpSyntheticSetting overwrites it, and the
// destructor puts it back.
struct DailySetting {
    GraphSetting saved = Config().dailyGraphs.records[0];
    DailySetting() { dev::SetUpSyntheticSetting(Config().dailyGraphs.records[0]); }
    ~DailySetting() { Config().dailyGraphs.records[0] = saved; }
    GraphSetting& record() { return Config().dailyGraphs.records[0]; }
};

// Compares all kSize raw bytes of the two settings, so a change in any field, however small, makes
// them differ.
bool SameBytes(const GraphSetting& a, const GraphSetting& b) { return std::memcmp(a.data(), b.data(), GraphSetting::kSize) == 0; }

} // namespace

// The dialog's own preview painter is swapped for a recorder of each call. At rest, with white
// space 2 and a one-pixel frame pen, the frame draws kind 2 with margin 5. Holding the mouse on
// the frame opens an enlarged view over the dialog that draws kind 1.
TEST(ChartDesignPreview, PreviewDrawsKindTwoWithItsMarginAndTheHeldButtonKindOneOverTheDialog)
{
    GraphSetting setting{};
    InitGraphSetting(setting, false);
    SetU8(setting, kWhiteSpace, 2);
    SetU32(setting, kFramePen, 0x000000); // one pixel wide, solid
    CGraphGridDlg dialog(setting, "Default", 0);
    struct Call {
        int kind, margin;
        QSize size;
    };
    std::vector<Call> calls;
    // The lambda captures `calls` by reference and runs on every paint of the frame or the
    // enlarged view, so the last entry is the most recent paint.
    dialog.SetPreviewPainter([&](QPainter&, const GraphSetting&, QRect area, int kind, int margin) {
        calls.push_back({kind, margin, area.size()});
    });
    // The dialog is sized before rendering so the preview frame has a definite size to compare
    // against.
    dialog.resize(760, 560);
    RenderWidget(dialog);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().kind, 2);
    EXPECT_EQ(calls.back().margin, 5);
    auto* frame = dialog.findChild<QWidget*>(QStringLiteral("1394"));
    // The painted area is the frame less 4 pixels across and 2 down.
    EXPECT_EQ(calls.back().size, frame->size() - QSize(4, 2));

    // The dialog must be shown for the mouse press to reach the frame and for isVisible on the
    // enlarged child to report true.
    dialog.show();
    QTest::mousePress(frame, Qt::LeftButton, {}, frame->rect().center());
    auto* enlarged = dialog.findChild<QWidget*>(QStringLiteral("enlarged"));
    ASSERT_TRUE(enlarged && enlarged->isVisible());
    // The enlarged view covers the whole dialog, inset by one pixel on each side.
    EXPECT_EQ(enlarged->geometry(), dialog.rect().adjusted(1, 1, -1, -1));
    // Earlier paints are dropped so the checks below see only what the enlarged view draws.
    calls.clear();
    enlarged->repaint();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().kind, 1);
    EXPECT_EQ(calls.back().size, enlarged->size());
    // Releasing the button hides the enlarged view again.
    QTest::mouseRelease(frame, Qt::LeftButton, {}, frame->rect().center());
    EXPECT_FALSE(enlarged->isVisible());
    dialog.reject();
}

// Opening the design from a live chart puts a picture of that chart in the preview frame. While
// the dialog is up, the chart draws from its private copy. A cancel leaves the stored record byte
// for byte as it was.
TEST(ChartDesignPreview, TheDesignDialogShowsTheChartDrawnByTheViewAndTheViewKeepsItsStyle)
{
    DailySetting fixture;
    dev::SyntheticChart<CViewGraphWnd> chart(100);
    chart.resize(500, 360);
    // A byte copy of the record, compared after the cancel.
    GraphSetting before = fixture.record();
    DialogAnswers answers([&](QDialog& d) {
        d.resize(900, 520);
        QImage picture = RenderWidget(d);
        SaveRender(picture, "graph_design_live_preview");
        auto* frame = d.findChild<QWidget*>(QStringLiteral("1394"));
        QPoint inside = frame->mapTo(&d, frame->rect().center());
        // More than the background: the synthetic chart's bars and labels are drawn in the frame.
        QRgb back = picture.pixel(frame->mapTo(&d, QPoint(3, 2)));
        int drawn = 0;
        // Scans 120 pixels of the frame's centre row, 60 on each side of the centre, and counts
        // those that differ from the background.
        for (int x = -60; x < 60; ++x)
            drawn += picture.pixel(inside + QPoint(x, 0)) != back;
        EXPECT_GT(drawn, 0);
        // Checked inside the runner, while the dialog is open, the chart's style record is its own
        // private copy.
        EXPECT_EQ(chart.StyleRecord(), &chart.privateCopy);
        return int(QDialog::Rejected);
    });
    OpenGraphDesign(chart, "Daily 1");
    // The answer was Rejected, so nothing from the dialog reaches the stored record.
    EXPECT_TRUE(SameBytes(before, fixture.record()));
}

// Pixels of one colour in a picture, or in a part of it.
int CountColour(const QImage& picture, QRgb colour, QRect part = {})
{
    // A null rectangle stands for the whole picture.
    if (part.isNull())
        part = picture.rect();
    int count = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            count += (picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return count;
}

// Counts near-black pixels. The limits let blue reach 0x80 while red and green stay low, so the
// deep blue at the top of a dark pane counts as dark along with black.
int CountDark(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += qRed(p) <= 0x10 && qGreen(p) <= 0x20 && qBlue(p) <= 0x80;
        }
    return n;
}

// Picking "Dark default" and pressing Preview shows the dark colours both in the dialog's frame
// and on the daily chart. After Cancel the chart goes back to its own colours, and the stored
// record is unchanged.
TEST(ChartDesignPreview, TheDailyChartAndThePreviewDrawTheDesignsColoursUntilCancel)
{
    DailySetting fixture;
    InitGraphSetting(fixture.record(), false);
    const GraphSetting before = fixture.record();
    const std::vector<DayRecord> days = dev::MakeSyntheticDays(300);
    CViewGraphEODWnd chart(kViewDailyChart);
    chart.eod.SetHistory(days.data(), int32_t(days.size()), 1);
    // The setting stores colours with red in the low byte, so the stored 0x00FFFF draws as yellow
    // (see ChartPictureTest, where 0x604020 draws as 0x204060).
    const QRgb bars = qRgb(0xFF, 0xFF, 0x00); // the dark default's price colours (0x00FFFF)
    // Precondition: the light default draws no pixel of this colour, so any yellow found later
    // comes from the dark design.
    ASSERT_EQ(CountColour(chart.RenderToImage(700, 420), bars), 0);
    QImage previewed, inDialog;
    QRect frameArea;
    DialogAnswers answers([&](QDialog& d) {
        // Only the design dialog, named "201", is driven. Any other dialog that opens is refused.
        if (d.objectName() != QStringLiteral("201"))
            return int(QDialog::Rejected);
        Control<QPushButton>(d, 2426)->click(); // "Dark default"
        d.resize(900, 520);
        inDialog = RenderWidget(d);
        auto* frame = d.findChild<QWidget*>(QStringLiteral("1394"));
        // The sampled area is inset 4 pixels from each side of the frame so that the frame's
        // border is not counted.
        frameArea = QRect(frame->mapTo(&d, QPoint(4, 4)), frame->size() - QSize(8, 8));
        Control<QPushButton>(d, 18127)->click(); // Preview
        // Rendered while the dialog is still open, after Preview has passed the working copy to
        // the chart.
        previewed = chart.RenderToImage(700, 420);
        return int(QDialog::Rejected);
    });
    OpenGraphDesign(chart, "Daily 1");
    EXPECT_GT(CountColour(inDialog, bars, frameArea), 20);
    // The dark design shades its panes from a deep blue at the top down to black.
    EXPECT_GT(CountDark(inDialog, frameArea), frameArea.width() * frameArea.height() / 2);
    EXPECT_GT(CountColour(previewed, bars), 100);
    EXPECT_GT(CountDark(previewed, previewed.rect()), previewed.width() * previewed.height() / 2);
    // After the cancel the chart draws no yellow again, because the preview has been undone.
    EXPECT_EQ(CountColour(chart.RenderToImage(700, 420), bars), 0);
    EXPECT_TRUE(SameBytes(before, fixture.record()));
}

// Each pass starts from the same record, first cancelling and then accepting the Display Events
// dialog. Ticking the hidden AGM kind gives it mode 2 as soon as Preview is pressed. Unticking
// ex-dividend stores mode 0, and the rest of that entry is left as it was.
TEST(DisplayEvents, TickedHiddenKindGetsModeTwoUntickedKeepsItsColoursAndCancelRestores)
{
    DailySetting fixture;
    GraphSetting& setting = fixture.record();
    InitEventMarkerSettings(setting);
    // Entry 1 starts shown in mode 3, so the Accepted pass can check that unticking changes only
    // that byte.
    SetU8(setting, EventEntry(1) + kEventShown, 3); // ex-dividend shown in mode 3
    GraphSetting before = setting;
    CViewGraphEODWnd window(kViewDailyChart);
    CommandUi ui;
    ui.command = 27286;
    // The command must report itself enabled on the daily view before it is sent.
    EXPECT_TRUE(window.UpdateCommandUi(ui));
    EXPECT_TRUE(ui.enabled);
    for (int answer : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
        // The Rejected pass must leave the record unchanged. It is restored anyway so that both
        // passes start from `before`.
        setting = before;
        DialogAnswers answers([&](QDialog& d) {
            EXPECT_EQ(d.objectName(), QStringLiteral("27279"));
            EXPECT_TRUE(Control<QCheckBox>(d, 4125)->isChecked());
            // Checkbox 4126 stays disabled until 4172 ("Show events") is ticked.
            EXPECT_FALSE(Control<QCheckBox>(d, 4126)->isEnabled()); // "Show events" is off
            Control<QCheckBox>(d, 4172)->setChecked(true);
            EXPECT_TRUE(Control<QCheckBox>(d, 4126)->isEnabled());
            Control<QCheckBox>(d, 4126)->setChecked(true);  // AGM, hidden
            Control<QCheckBox>(d, 4125)->setChecked(false); // ex-dividend
            Control<QPushButton>(d, 18127)->click();
            // Preview has already written the new mode into the live setting before the dialog
            // closes.
            EXPECT_EQ(U8(setting, EventEntry(2) + kEventShown), 2);
            if (answer == QDialog::Rejected)
                SaveRender(RenderWidget(d), "display_events");
            d.done(answer);
            return answer;
        });
        // A return of 1 means the view handled the command.
        EXPECT_EQ(window.onProgramMessage(WM_COMMAND, 27286, 0), 1);
        if (answer == QDialog::Rejected) {
            EXPECT_TRUE(SameBytes(before, setting));
            continue;
        }
        // Accepting stores the "Show events" tick as kEvents equal to 1.
        EXPECT_EQ(U32(setting, kEvents), 1u);
        EXPECT_EQ(U8(setting, EventEntry(2) + kEventShown), 2);
        EXPECT_EQ(U8(setting, EventEntry(1) + kEventShown), 0);
        // Only entry 1's first byte may change. Its remaining kEventEntrySize - 1 bytes must match
        // the starting record.
        EXPECT_EQ(std::memcmp(setting.data() + EventEntry(1) + 1, before.data() + EventEntry(1) + 1, kEventEntrySize - 1), 0);
    }
}

// Button 3 refills the whole event block with the values InitEventMarkerSettings writes, undoing
// the mode 5 given to entry 4.
TEST(DisplayEvents, DefaultRefillsTheEventBlock)
{
    // The setting is built outside the fixture and copied in, replacing the synthetic setting that
    // DailySetting installs.
    GraphSetting setting{};
    InitEventMarkerSettings(setting);
    SetU8(setting, EventEntry(4) + kEventShown, 5);
    DailySetting fixture;
    fixture.record() = setting;
    CViewGraphEODWnd window(kViewDailyChart);
    DialogAnswers answers([&](QDialog& d) {
        Control<QPushButton>(d, 3)->click();
        EXPECT_FALSE(Control<QCheckBox>(d, 4128)->isChecked());
        d.accept();
        return int(QDialog::Accepted);
    });
    window.onProgramMessage(WM_COMMAND, 27286, 0);
    GraphSetting defaults{};
    InitEventMarkerSettings(defaults);
    // Only the kEventsSize bytes at kEvents are compared. The rest of the record may differ from a
    // freshly initialised one.
    EXPECT_EQ(std::memcmp(fixture.record().data() + kEvents, defaults.data() + kEvents, kEventsSize), 0);
}

// The first answer picks 24 points, which is refused with one message box, after which the chooser
// opens again. The second answer, 14 points italic, is stored in the option block.
TEST(ChartFont, TheChooserRefusesASizeOutside5To20AndStoresTheFontOnOk)
{
    OptionBlockA saved = Config().optionsA;
    CViewGraphEODWnd window(kViewDailyChart);
    CommandUi ui;
    ui.command = 21103;
    EXPECT_TRUE(window.UpdateCommandUi(ui) && ui.enabled);
    QStringList messages;
    int fontDialogs = 0;
    DialogAnswers answers([&](QDialog& d) {
        if (auto* box = qobject_cast<QMessageBox*>(&d)) {
            messages << box->text();
            return int(QDialog::Accepted);
        }
        auto* chooser = qobject_cast<QFontDialog*>(&d);
        EXPECT_NE(chooser, nullptr);
        // The pre-increment runs first, so the first chooser gets 24 points and the second 14.
        QFont font(QStringLiteral("Liberation Sans"), ++fontDialogs == 1 ? 24 : 14);
        font.setItalic(true);
        chooser->setCurrentFont(font);
        if (fontDialogs == 1)
            SaveRender(RenderWidget(d), "chart_font_chooser");
        for (QComboBox* scripts : d.findChildren<QComboBox*>())
            EXPECT_FALSE(scripts->isVisibleTo(&d)); // no script choice
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(window.onProgramMessage(WM_COMMAND, 21103, 0), 1);
    EXPECT_EQ(fontDialogs, 2);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Size must be between 5 and 20 points.")});
    ChartFont stored = ReadChartFont(Config().optionsA);
    EXPECT_EQ(stored.points, 14);
    EXPECT_TRUE(stored.italic);
    // The stored height is negative for the chosen size.
    EXPECT_LT(stored.height, 0);
    // The option block is restored by hand and is not reached if an assertion above stops the
    // test.
    Config().optionsA = saved;
}

// The three edition option bytes, together with the edition flags and tables, make the daily
// view's setting locked, as asserted below. The trend command then opens a colour-only dialog in
// place of dialog "203", labelled for the trend line and the confidence lines.
TEST(TrendCommand, ALockedSettingOpensTheColourOnlyDialogOverTheTwoTrendPens)
{
    // The whole configuration is copied so the edition bytes set below can be undone.
    const ConfigState user = Config();
    Config().optionsA.bytes[OptionBlockA::kEditionTableSlot] = 4;
    Config().optionsA.bytes[OptionBlockA::kEditionGraphSlot1] = 0;
    Config().optionsA.bytes[OptionBlockA::kEditionGraphSlot2] = 11;
    InitVexaTables();
    SetEditionOptionByte(kEditionOn | kEditionSetUp);
    ApplyVexaSettings(true);
    CViewGraphEODWnd window(kViewDailyChart);
    // viewFlags is cleared so that only the edition state decides whether the setting is locked.
    window.viewFlags = 0;
    EXPECT_TRUE(window.ComputeSettingsLocked());
    GraphSetting& setting = *window.ActiveSetting();
    const uint32_t pen = U32(setting, kTrendPen);
    uint32_t previewed = 0;
    QStringList opened, labels;
    DialogAnswers answers([&](QDialog& d) {
        opened << d.objectName();
        for (QLabel* l : d.findChildren<QLabel*>())
            labels << l->text();
        SaveRender(RenderWidget(d), "trend_colours_locked");
        Control<CStyleButton>(d, 4085)->SetColour(0x123456, 0xFFFFFF);
        Control<QPushButton>(d, 18127)->click();
        // Only the low 24 bits hold the colour. The top byte of a pen carries other data (compare
        // the width in the bits above 28 in the bar colour test).
        previewed = U32(setting, kTrendPen) & 0xFFFFFF;
        d.reject();
        return int(QDialog::Rejected);
    });
    // Command 20206 is the trend command on this view.
    window.onProgramMessage(WM_COMMAND, 20206, 0);
    // Preview shows the colour on the chart; Cancel puts the pen back.
    EXPECT_EQ(previewed, 0x123456u);
    // After the cancel the pen is back to its starting value, high bits included.
    EXPECT_EQ(U32(setting, kTrendPen), pen);
    // Teardown runs in reverse order of setup and comes before the ASSERT_EQ below, so an early
    // return cannot leave the edition state switched on.
    ApplyVexaSettings(false);
    FreeVexaTables();
    SetEditionOptionByte(0);
    RemoveEditionFilters();
    Config() = user;
    ASSERT_EQ(opened.size(), 1);
    // Any dialog other than "203" satisfies this check. The labels below identify the colour-only
    // one.
    EXPECT_NE(opened[0], QStringLiteral("203"));
    EXPECT_TRUE(labels.contains(QStringLiteral("Trend line")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Confidence lines")));
}

// A right-click on the bound legend opens the historic legend design. The Rejected pass takes back
// the previewed style. The Accepted pass keeps Arial 7 pt, writes the style and the item choice to
// the registry, and redraws the legend with them.
TEST(LegendDesignFromLegend, TheContextMenuOpensTheVariantAndCancelRestoresOkKeepsTheStyle)
{
    DailySetting fixture;
    dev::SyntheticChart<CViewGraphWnd> chart(100);
    CGraphLegend& legend = GraphLegendWindow();
    LegendItemRecord& items = ProgramLegendItems(false);
    const LegendItemRecord savedItems = items;
    // The historic items start cleared, so that words set by "Default All" can be seen only after
    // an Accept.
    items = {0, 0};
    LegendSource source;
    source.items = &items;
    source.setting = &fixture.record();
    source.shareName = "Sample plc";
    legend.Bind(&chart, &source);
    legend.resize(220, 120);
    LegendSettings savedSettings = ProgramLegendSettings();
    legenddesign::LegendStyle savedStyle = ProgramLegendStyle();
    // Sends a context-menu event at (5,5) in the legend, which opens the design dialog through the
    // modal runner.
    auto send = [&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), legend.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&legend, &event);
    };
    QString title;
    for (int answer : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
        DialogAnswers answers([&](QDialog& d) {
            title = d.windowTitle();
            Control<QPushButton>(d, 3633)->click(); // Default All: Arial 7 pt
            d.findChild<QSlider*>(QStringLiteral("3628"))->setValue(4);
            Control<QPushButton>(d, 18127)->click();
            // Preview applies the font and the spacing to the program's legend settings at once,
            // so the Rejected pass has something to take back. Slider value 4 gives line spacing
            // 8.
            EXPECT_EQ(ProgramLegendSettings().fontPoints, 7);
            EXPECT_EQ(ProgramLegendSettings().lineSpacing, 8);
            if (answer == QDialog::Rejected)
                SaveRender(RenderWidget(d), "legend_design_from_legend");
            d.done(answer);
            return answer;
        });
        send();
        // Only the accepted dialog stores kItemsDefault in word1. A cancel leaves the cleared
        // value 0.
        EXPECT_EQ(items.word1, answer == QDialog::Accepted ? legenddesign::kItemsDefault : 0u);
        if (answer == QDialog::Rejected) {
            EXPECT_EQ(ProgramLegendStyle().points, savedStyle.points);
            EXPECT_EQ(ProgramLegendStyle().whiteSpace, savedStyle.whiteSpace);
        }
    }
    EXPECT_EQ(title, QStringLiteral("Historic graph legend design"));
    EXPECT_EQ(ProgramLegendStyle().face, "Arial");
    EXPECT_EQ(ProgramLegendStyle().points, 7);
    // The rebuilt legend draws the share's name on the "Details" pair of the light defaults.
    ASSERT_FALSE(legend.model().lines().empty());
    QImage drawn = RenderWidget(legend);
    SaveRender(drawn, "legend_window_styled");
    // Reads the first pixel row below the first line, close to the legend's right edge, where the
    // details pair's background shows.
    int row = ProgramLegendSettings().lineSpacing + 1;
    EXPECT_EQ(QColor(drawn.pixel(legend.width() - 4, row)), QColor(0xE0, 0xFF, 0xE0));
    auto stored = Registry::Instance().getBinary("Settings", "LegendStyle");
    ASSERT_TRUE(stored);
    // The stored white space equals the slider value 4 set in the dialog.
    EXPECT_EQ(DecodeLegendStyle(*stored)->whiteSpace, 4);
    // The items chosen with the style are stored with it.
    auto storedItems = Registry::Instance().getBinary("Settings", "LegendItems");
    ASSERT_TRUE(storedItems);
    EXPECT_EQ(DecodeLegendItems(*storedItems)->word1, legenddesign::kItemsDefault);
    // Program state and the registry values are put back so later tests start from their own
    // state.
    ProgramLegendStyle() = savedStyle;
    ProgramLegendSettings() = savedSettings;
    Registry::Instance().drop("Settings", "LegendStyle");
    Registry::Instance().drop("Settings", "LegendItems");
    items = savedItems;
    legend.Hide();
}

// With no style stored the legend draws in its own font; the dialog opens on that font, and a
// Cancel with nothing previewed stores nothing and leaves the legend as it was drawn.
TEST(LegendDesignFromLegend, AFirstOpeningCancelledLeavesTheLegendFontAndStoresNothing)
{
    DailySetting fixture;
    dev::SyntheticChart<CViewGraphWnd> chart(100);
    CGraphLegend& legend = GraphLegendWindow();
    LegendItemRecord& items = ProgramLegendItems(false);
    const LegendItemRecord savedItems = items;
    LegendSource source;
    source.items = &items;
    source.setting = &fixture.record();
    source.shareName = "Sample plc";
    legend.Bind(&chart, &source);
    const LegendSettings savedSettings = ProgramLegendSettings();
    const legenddesign::LegendStyle savedStyle = ProgramLegendStyle();
    Registry::Instance().drop("Settings", "LegendStyle");
    ResetLegendSettings();
    ProgramLegendStyle() = UnstoredLegendStyle();
    const LegendItemRecord before = items;
    int shownPoints = 0;
    DialogAnswers answers([&](QDialog& d) {
        QString face;
        uint32_t flags = 0;
        // Reads the point size that the text style button shows when the dialog opens.
        Control<CStyleButton>(d, 3613)->GetFont(face, flags, shownPoints);
        // A Default on the Items page changes only the dialog's own copy, so the cancel must leave
        // `items` as it was.
        Control<QPushButton>(d, 3604)->click(); // the Items page's "Default", then Cancel
        d.reject();
        return int(QDialog::Rejected);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), legend.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&legend, &event);
    // The dialog opens on the legend's own 8 pt, and the settings keep Arial 8 with the default
    // line spacing.
    EXPECT_EQ(shownPoints, 8);
    EXPECT_EQ(ProgramLegendSettings().fontPoints, 8);
    EXPECT_EQ(ProgramLegendSettings().fontFace, "Arial");
    EXPECT_EQ(ProgramLegendSettings().lineSpacing, LegendSettings{}.lineSpacing);
    EXPECT_EQ(items.word1, before.word1);
    EXPECT_FALSE(Registry::Instance().getBinary("Settings", "LegendStyle"));
    ProgramLegendStyle() = savedStyle;
    ProgramLegendSettings() = savedSettings;
    items = savedItems;
    legend.Hide();
}

// The bar colour dialog opens from the scheme button of the graph design and edits the design's
// working copy, not the stored setting. Preview sets mode 6 (Swing). Cancel takes the working copy
// and the button caption back. OK keeps mode 6 and a two-pixel pen and renames the button.
TEST(BarColourDlg, PriceColourSchemeButtonEditsTheWorkingCopyPreviewWritesCancelRestores)
{
    GraphSetting setting{};
    InitGraphSetting(setting, false);
    // Mode 1 captions the scheme button "Close/Close".
    SetU8(setting, kPriceColourMode, 1);
    CGraphGridDlg dialog(setting, "Default", 0);
    auto* scheme = Control<QPushButton>(dialog, 3455);
    EXPECT_EQ(scheme->text(), QStringLiteral("Close/Close"));
    for (int answer : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
        // Taken from the working copy at the start of each pass. The Rejected pass leaves it
        // unchanged, so both passes start alike.
        GraphSetting before = dialog.Working();
        DialogAnswers answers([&](QDialog& d) {
            EXPECT_EQ(d.objectName(), QStringLiteral("808"));
            // With mode 1 control 3438 is hidden.
            EXPECT_FALSE(Control<QWidget>(d, 3438)->isVisibleTo(&d)); // mode 1 shows three places
            Control<QRadioButton>(d, 3434)->click();                // Swing
            EXPECT_TRUE(Control<QWidget>(d, 3439)->isVisibleTo(&d));
            EXPECT_EQ(Control<QLabel>(d, 3443)->text(), QStringLiteral("Inside day"));
            Control<QPushButton>(d, 18127)->click();
            // Preview writes into the dialog's working copy straight away.
            EXPECT_EQ(U8(dialog.Working(), kPriceColourMode), 6);
            if (answer == QDialog::Rejected) {
                SaveRender(RenderWidget(d), "bar_colour_swing");
                // Renders the graduated choice for the saved pictures only. The dialog is then
                // cancelled, so this click leaves no trace.
                Control<QRadioButton>(d, 3433)->click();
                SaveRender(RenderWidget(d), "bar_colour_graduated");
            }
            d.done(answer);
            return answer;
        });
        scheme->click();
        if (answer == QDialog::Rejected) {
            EXPECT_TRUE(SameBytes(before, dialog.Working()));
            EXPECT_EQ(scheme->text(), QStringLiteral("Close/Close"));
        } else {
            EXPECT_EQ(U8(dialog.Working(), kPriceColourMode), 6);
            // The top four bits of price colour 0 hold 1, which the comment reads as two pixels
            // wide.
            EXPECT_EQ(PriceColour(dialog.Working(), 0) >> 28, 1u); // two pixels wide
            EXPECT_EQ(scheme->text(), QStringLiteral("Swing"));
        }
    }
}

// Picking point and figure ticks checkbox 3951. Wyckoff sets a reversal of 1 in the edit box and
// in the working copy. With "% of value" the captions read "% Box" and then "% Rev.", and Kagi
// relabels 3951 "Round to grid".
TEST(GraphDesignBoxCharts, ChoosingADisplayTicksGridWyckoffSetsTheReversalAndCaptionsFollow)
{
    GraphSetting setting{};
    InitGraphSetting(setting, false);
    CGraphGridDlg dialog(setting, "Default", 0);
    Control<QRadioButton>(dialog, 3723)->click(); // point and figure
    EXPECT_TRUE(Control<QCheckBox>(dialog, 3951)->isChecked());
    Control<QCheckBox>(dialog, 3742)->click(); // Wyckoff
    EXPECT_EQ(Control<QLineEdit>(dialog, 3744)->text(), QStringLiteral("1"));
    EXPECT_EQ(U8(dialog.Working(), kReversal), 1);
    Control<QRadioButton>(dialog, 3833)->click(); // % of value
    // Captions are labels named by the control id followed by "l".
    auto caption = [&](const char* name) { return dialog.findChild<QLabel*>(QString::fromLatin1(name))->text(); };
    EXPECT_EQ(caption("3743l"), QStringLiteral("% Box"));
    Control<QRadioButton>(dialog, 3724)->click(); // Kagi
    EXPECT_EQ(caption("3744l"), QStringLiteral("% Rev."));
    EXPECT_EQ(Control<QCheckBox>(dialog, 3951)->text(), QStringLiteral("Round to grid"));
    dialog.resize(760, 560);
    SaveRender(RenderWidget(dialog), "graph_design_price_kagi");
    dialog.reject();
}

// A font set on the title button is copied into the working copy with its face cut to 31
// characters, and the scale button then shows the same font. The scale text colour is left alone.
TEST(GraphDesignFont, AFontChosenOnEitherTextButtonGoesToBothAndItsFaceIsCutTo31)
{
    GraphSetting setting{};
    InitGraphSetting(setting, false);
    CGraphGridDlg dialog(setting, "Default", 0);
    auto* title = Control<CStyleButton>(dialog, 1391);
    auto* scale = Control<CStyleButton>(dialog, 1395);
    EXPECT_EQ(title->mode(), SampleMode::Font);
    // 40 characters, longer than the stored face can hold.
    QString longFace(40, QLatin1Char('G'));
    title->SetFont(longFace, 3, 14);
    // Emitting styleChosen by hand stands in for the user's choice on the button.
    emit title->styleChosen();
    const GraphSetting& w = dialog.Working();
    // The face is read as a NUL-terminated string at kFontFace, so this check also needs a
    // terminator after the 31st character.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(w.data() + kFontFace)), std::string(31, 'G'));
    EXPECT_EQ(U8(w, kFontFlags), 3);
    EXPECT_EQ(U32(w, kTextSize), 14u);
    QString face;
    uint32_t flags = 0;
    int size = 0;
    scale->GetFont(face, flags, size);
    EXPECT_EQ(face, QString(31, QLatin1Char('G')));
    EXPECT_EQ(size, 14);
    // Only the font is shared. The scale text colour keeps the value from the original setting.
    EXPECT_EQ(U32(w, kScaleTextColour), U32(setting, kScaleTextColour));
    dialog.reject();
}

// Command 27240 opens dialog "838" with three tabs. Ticking a box enables the controls that depend
// on it, and Preview writes the day count at once. Cancel restores the record and remembers the
// last tab shown. OK writes exactly the four flags and changes nothing outside the swing block.
TEST(SwingDesign, CommandOpensThreePagesCancelRestoresOkWritesTheBlock)
{
    DailySetting fixture;
    GraphSetting& setting = fixture.record();
    InitSwingChartSettings(setting);
    // All swing flags start cleared, so the enable checks below begin from everything off.
    SetU32(setting, kSwingFlags, 0);
    GraphSetting before = setting;
    CViewGraphEODWnd window(kViewDailyChart);
    CommandUi ui;
    ui.command = 27240;
    EXPECT_TRUE(window.UpdateCommandUi(ui) && ui.enabled);
    for (int answer : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
        setting = before;
        DialogAnswers answers([&](QDialog& d) {
            EXPECT_EQ(d.objectName(), QStringLiteral("838"));
            // The swing line box stays disabled until "show" (3894) is ticked.
            EXPECT_FALSE(Control<QWidget>(d, 3895)->isEnabled());
            Control<QCheckBox>(d, 3894)->setChecked(true);  // show
            Control<QCheckBox>(d, 3895)->setChecked(true);  // swing line
            EXPECT_TRUE(Control<QWidget>(d, 3892)->isEnabled());
            EXPECT_FALSE(Control<QWidget>(d, 3897)->isEnabled());
            Control<QCheckBox>(d, 3898)->setChecked(true);  // Rivalland
            EXPECT_FALSE(Control<QWidget>(d, 3903)->isEnabled());
            EXPECT_FALSE(Control<QWidget>(d, 3886)->isEnabled());
            Control<QCheckBox>(d, 3900)->setChecked(true);  // relaxed
            Control<QRadioButton>(d, 3886)->click();        // 3 days
            Control<QPushButton>(d, 18127)->click();
            // The "3 days" radio stores 2 in kSwingDays.
            EXPECT_EQ(U32(setting, kSwingDays), 2u);
            EXPECT_TRUE(Control<QWidget>(d, 3945)->isHidden());
            if (answer == QDialog::Rejected) {
                auto* tabs = Control<QTabWidget>(d, 3940);
                d.resize(620, 520);
                for (int i = 0; i < tabs->count(); ++i) {
                    tabs->setCurrentIndex(i);
                    SaveRender(RenderWidget(d), QStringLiteral("swing_design_page%1").arg(i));
                }
            }
            d.done(answer);
            return answer;
        });
        EXPECT_EQ(window.onProgramMessage(WM_COMMAND, 27240, 0), 1);
        if (answer == QDialog::Rejected) {
            EXPECT_TRUE(SameBytes(before, setting));
            // The render loop ended on the last of the three tabs, index 2, and the dialog keeps
            // that page after closing.
            EXPECT_EQ(CSwingDesignDlg::LastPage(), 2);
        } else {
            EXPECT_EQ(U32(setting, kSwingFlags), uint32_t(swingdesign::kShow | swingdesign::kSwingLine |
                                                           swingdesign::kRivalland | swingdesign::kRelaxed));
            // Two comparisons cover everything before kSwing and everything after the swing block,
            // so only the block itself may change.
            EXPECT_EQ(std::memcmp(setting.data(), before.data(), kSwing), 0);
            EXPECT_EQ(std::memcmp(setting.data() + kSwing + kSwingSize, before.data() + kSwing + kSwingSize,
                                  GraphSetting::kSize - kSwing - kSwingSize), 0);
        }
    }
}

// The override list holds 250 entries of 8 bytes, each starting with a 16-bit value from 1000 to
// 1249. Accepting passes the whole list to the store callback exactly once. Rejecting never calls
// it.
TEST(SwingDesign, AnOverrideListOfAnyLengthIsStoredWholeOnOkAndDefaultRefillsTheBlock)
{
    GraphSetting setting{};
    InitGraphSetting(setting, false);
    SetU32(setting, kSwingFlags, 0);
    std::vector<uint8_t> list(8 * 250, 0);
    for (size_t i = 0; i < 250; ++i)
        StoreU16(list.data() + 8 * i, uint16_t(1000 + i));
    std::vector<uint8_t> stored;
    int stores = 0;
    CSwingDesignDlg dialog(setting, list, [&](const std::vector<uint8_t>& entries) {
        stored = entries;
        ++stores;
    }, 0);
    // Button 3 refills the swing block with its defaults, which tick the swing line.
    Control<QPushButton>(dialog, 3)->click();
    EXPECT_TRUE(Control<QCheckBox>(dialog, 3895)->isChecked()); // the defaults draw the swing line
    dialog.accept();
    EXPECT_EQ(stores, 1);
    EXPECT_EQ(stored, list);
    GraphSetting defaults = setting;
    InitSwingChartSettings(defaults);
    // After the Default and the OK, the setting matches one passed through InitSwingChartSettings.
    EXPECT_TRUE(SameBytes(defaults, setting));

    CSwingDesignDlg cancelled(setting, list, [&](const std::vector<uint8_t>&) { ++stores; }, 0);
    cancelled.reject();
    // The count is still 1, because the rejected dialog made no call to its store callback.
    EXPECT_EQ(stores, 1);
}

// The host fills the available screen area. A button near the left edge gets the dialog to its
// right. A button near the right edge gets it to its left. In both cases, and for a button near
// the bottom, the dialog stays inside the area.
TEST(DialogPlacement, BesideTheButtonAndInsideTheScreen)
{
    QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget host;
    host.setGeometry(area);
    auto* button = new QPushButton(QStringLiteral("Box Size"), &host);
    host.show();
    QDialog dialog;
    dialog.resize(200, 150);
    struct Case {
        QPoint at;
        bool toTheRight;
    } cases[] = {{QPoint(10, 10), true}, {QPoint(area.width() - 110, 10), false}};
    for (const Case& c : cases) {
        button->setGeometry(QRect(c.at, QSize(100, 24)));
        PlaceBesideButton(dialog, *button);
        QRect b(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_EQ(dialog.x() > b.left(), c.toTheRight) << c.at.x();
        EXPECT_TRUE(area.contains(QRect(dialog.pos(), dialog.size()))) << c.at.x();
    }
    button->setGeometry(QRect(QPoint(10, area.height() - 30), QSize(100, 24)));
    PlaceBesideButton(dialog, *button);
    // The bottom edge may reach area.bottom() + 1, because QRect::bottom is the last row inside
    // the area.
    EXPECT_LE(dialog.y() + dialog.height(), area.bottom() + 1);
}

// A legend bound as intraday opens the intraday variant. It hides control 3599 and shows 3526, and
// its values default is stored only under "LegendItemsRT". The historic "LegendItems" value is
// never written.
TEST(LegendDesignFromLegend, AnIntradayLegendOpensTheIntradayVariantOnTheIntradayRecord)
{
    DailySetting fixture;
    dev::SyntheticChart<CViewGraphWnd> chart(100);
    CGraphLegend& legend = GraphLegendWindow();
    LegendSource source;
    source.intraday = true;
    source.setting = &fixture.record();
    legend.Bind(&chart, &source);
    // The intraday item record is a separate object from the historic one that
    // ProgramLegendItems(false) returns.
    LegendItemRecord& intraday = ProgramLegendItems(true);
    const LegendItemRecord saved = intraday;
    const LegendSettings savedSettings = ProgramLegendSettings();
    QString title;
    bool swingShown = true, fifthShown = false;
    DialogAnswers answers([&](QDialog& d) {
        title = d.windowTitle();
        swingShown = !Control<QWidget>(d, 3599)->isHidden();
        fifthShown = !Control<QWidget>(d, 3526)->isHidden();
        Control<QPushButton>(d, 3558)->click(); // the intraday values default
        d.accept();
        return int(QDialog::Accepted);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), legend.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&legend, &event);
    EXPECT_EQ(title, QStringLiteral("Intraday graph legend design"));
    EXPECT_FALSE(swingShown);
    EXPECT_TRUE(fifthShown);
    EXPECT_EQ(intraday.word0, legenddesign::kValuesDefaultIntraday);
    // The intraday record is stored under its own value; the historic one is left alone.
    auto stored = Registry::Instance().getBinary("Settings", "LegendItemsRT");
    ASSERT_TRUE(stored);
    EXPECT_EQ(DecodeLegendItems(*stored)->word0, legenddesign::kValuesDefaultIntraday);
    EXPECT_FALSE(Registry::Instance().getBinary("Settings", "LegendItems"));
    intraday = saved;
    ProgramLegendSettings() = savedSettings;
    Registry::Instance().drop("Settings", "LegendStyle");
    Registry::Instance().drop("Settings", "LegendItemsRT");
    legend.Hide();
}
