// Tests of the options sheet and its pages, driven by control id, with every page and both small
// dialogs rendered to build/renders/.
#include "tools/options/ui/OptionsSheet.h"

#include "chartmodel/ChartCopy.h"
#include "chartmodel/ViewGraph.h"
#include "core/ConfigState.h"
#include "core/DMFilter.h"
#include "core/VexaEdition.h"
#include "core/ShareStatistics.h"
#include "lists/ListOptions.h"
#include "lists/ListViewOptions.h"
#include "platform/FileOps.h"
#include "platform/Registry.h"
#include "shell/FrameSwitches.h"
#include "portfolio/TransactionRecording.h"
#include "shell/FrameDialogSeams.h"
#include "shell/PortfolioAdd.h"
#include "core/SystemDate.h"
#include "shell/ui/CaptionWidth.h"
#include "shell/ui/DateEdit.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/ToolbarImages.h"
#include "support/FakeMessageBox.h"
#include "support/PrivateRegistry.h"
#include "support/ui/ControlById.h"
#include "support/ui/Render.h"
#include "tools/options/OptionSettings.h"
#include "tools/options/ui/OptionPages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace qv;
using qv::test::Control;

namespace {

// Every test starts and ends with the option holders reset and the real-time option off, so
// intraday pages and controls stay out unless a test turns the option on; the old value of the
// option is put back afterwards, and the modal dialog runner one test installs is cleared.
struct SheetFixture : ::testing::Test {
    void SetUp() override
    {
        ResetOptionHolders();
        realTime = Config().optionsA.data()[OptionBlockA::kRealTimeOption];
        Config().optionsA.data()[OptionBlockA::kRealTimeOption] = 0;
    }
    void TearDown() override
    {
        Config().optionsA.data()[OptionBlockA::kRealTimeOption] = realTime;
        ResetOptionHolders();
        SetModalDialogRunner({});
    }
    // Find looks a child up by object name and records a failed expectation, naming it, when there
    // is none, returning the null pointer all the same.
    template <class T = QWidget>
    T* Find(QWidget& w, const char* name)
    {
        T* found = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    uint8_t realTime = 0;
    test::FakeMessageBox boxes;
    test::PrivateRegistry registry;
};

// Tabs lists the sheet's tab titles in tab order.
std::vector<QString> Tabs(const COptions& sheet)
{
    std::vector<QString> out;
    for (int i = 0; i < sheet.tabs()->count(); ++i)
        out.push_back(sheet.tabs()->tabText(i));
    return out;
}

} // namespace

TEST_F(SheetFixture, TheWholeSheetShowsTheNonIntradayPagesInOrder)
{
    // With the real-time option off, the full mask drops the intraday pages and leaves these
    // eleven.
    COptions sheet(0xFFFF);
    EXPECT_EQ(Tabs(sheet), (std::vector<QString>{"Lists", "Graph", "News", "Portfolios && Transactions", "Pre-set Portfolios",
                                                 "Export", "Import", "Currency", "Communications", "General", "Clipboard"}));
    // 0x0880 asks for the Intraday Feed and Communications pages; with the real-time option off
    // only Communications remains.
    COptions comms(0x0880);
    EXPECT_EQ(Tabs(comms), std::vector<QString>{"Communications"});
    COptions hours(0x8000);
    // The market hours page alone gives an empty sheet, which DoModal rejects without showing.
    EXPECT_EQ(hours.DoModal(), QDialog::Rejected); // no page to show
}

TEST_F(SheetFixture, AOnePageSheetNeitherUsesNorChangesTheRememberedPage)
{
    RememberedOptionsPage() = 4;
    {
        // A one-page sheet opens on index 0 whatever page is remembered, and closing it leaves the
        // remembered page at 4.
        COptions one(0x0020);
        EXPECT_EQ(one.tabs()->currentIndex(), 0);
        one.reject();
    }
    EXPECT_EQ(RememberedOptionsPage(), 4);
    {
        COptions all(0xFFFF);
        // The full sheet opens on the remembered page 4; moving to 6 and cancelling stores 6, so
        // Cancel also records the page.
        EXPECT_EQ(all.tabs()->currentIndex(), 4);
        all.tabs()->setCurrentIndex(6);
        all.reject();
    }
    EXPECT_EQ(RememberedOptionsPage(), 6);
}

TEST_F(SheetFixture, RefusedValuesKeepTheSheetOpenOnTheirPage)
{
    // Each case enters a refused value on one page while the sheet shows tab 0; OK must move to
    // that page, keep the sheet open and show one box.
    struct Case {
        uint16_t mask;
        const char* page;
        std::function<void(COptions&)> enter;
    };
    // type sets the text of a line edit found by its object name.
    auto type = [](const char* id, const char* text) {
        return [id, text](COptions& sheet) { sheet.findChild<QLineEdit*>(QString::fromLatin1(id))->setText(QString::fromLatin1(text)); };
    };
    // fixed picks radio 2322 and types a width into field 3156: 99 and 5001 are refused here,
    // while the OK test takes 5000.
    auto fixed = [](const char* text) {
        return [text](COptions& sheet) {
            sheet.findChild<QRadioButton*>(QStringLiteral("2322"))->setChecked(true);
            sheet.findChild<QLineEdit*>(QStringLiteral("3156"))->setText(QString::fromLatin1(text));
        };
    };
    // Comms field 1416 refuses eight letters where the OK test takes "ABC1234"; the warning value
    // 4001 and the high/low days 1000 are refused where 4000 and 5 are taken in the other tests.
    const std::vector<Case> cases = {
        {0xFFFF, "Clipboard", fixed("99")},
        {0xFFFF, "Clipboard", fixed("5001")},
        {0xFFFF, "Lists", type("2170", "9")},
        {0x0880, "Communications", type("1416", "ABCDEFGH")},
        {0x0880, "Communications", type("1249", "1234567890")},
        {0x0004, "Portfolios && Transactions",
         [](COptions& sheet) {
             sheet.findChild<QRadioButton*>(QStringLiteral("warning2"))->click();
             sheet.findChild<QLineEdit*>(QStringLiteral("warningValue"))->setText(QStringLiteral("4001"));
         }},
        {0x0002, "Pre-set Portfolios",
         [](COptions& sheet) {
             sheet.findChild<QRadioButton*>(QStringLiteral("highLowMethod1"))->click();
             sheet.findChild<QLineEdit*>(QStringLiteral("highLowDays"))->setText(QStringLiteral("1000"));
         }},
    };
    for (const Case& c : cases) {
        // The clipboard options are copied before the sheet so the check below can show that
        // nothing was written.
        const ClipboardCopyOptions copy = CopyOptions();
        COptions sheet(c.mask);
        // Starting on tab 0 makes the move to the refused page visible.
        sheet.tabs()->setCurrentIndex(0);
        c.enter(sheet);
        const size_t before = boxes.shown().size();
        sheet.accept();
        EXPECT_NE(sheet.result(), QDialog::Accepted) << c.page;
        EXPECT_EQ(sheet.tabs()->tabText(sheet.tabs()->currentIndex()), QString::fromLatin1(c.page));
        EXPECT_EQ(boxes.shown().size(), before + 1) << c.page;
        // Nothing was written back, from this page or any other.
        EXPECT_EQ(CopyOptions().width, copy.width);
        EXPECT_EQ(CurrentListOptions().staleDays, 30);
    }
}

TEST_F(SheetFixture, OkWritesThePagesBackAndCancelChangesNothing)
{
    // edit changes fields on several pages; it is applied once before Cancel and once before OK,
    // and the results are compared.
    auto edit = [](COptions& sheet) {
        sheet.findChild<QCheckBox*>(QStringLiteral("3067"))->setChecked(false);
        sheet.findChild<QCheckBox*>(QStringLiteral("4028"))->setChecked(false);
        sheet.findChild<QLineEdit*>(QStringLiteral("1537"))->setText(QStringLiteral("3"));
        sheet.findChild<QRadioButton*>(QStringLiteral("3155"))->setChecked(true);
        sheet.findChild<QRadioButton*>(QStringLiteral("2322"))->setChecked(true);
        sheet.findChild<QLineEdit*>(QStringLiteral("3156"))->setText(QStringLiteral("5000"));
        sheet.findChild<QCheckBox*>(QStringLiteral("2323"))->setChecked(true);
        sheet.findChild<QRadioButton*>(QStringLiteral("warning2"))->click();
        sheet.findChild<QLineEdit*>(QStringLiteral("warningValue"))->setText(QStringLiteral("4000"));
        sheet.findChild<QLineEdit*>(QStringLiteral("1416"))->setText(QStringLiteral("ABC1234"));
        sheet.findChild<QCheckBox*>(QStringLiteral("3461"))->setChecked(true);
    };
    // Bit 0x01 is set beforehand to show that OK keeps bits the pages do not own.
    ProgramSwitches().calculatorMode = 0x01;
    {
        COptions sheet(0xFFFF);
        edit(sheet);
        sheet.reject();
    }
    // After Cancel every value edit touched is as it was.
    EXPECT_TRUE(CurrentListViewOptions().loopViews);
    EXPECT_EQ(CopyOptions().useWindowSize, 1);
    EXPECT_EQ(CopyOptions().bitmapFirst, 1);
    EXPECT_EQ(ProgramSwitches().calculatorMode, 0x01);
    EXPECT_EQ(LoadCommsSettings().account, "");
    {
        COptions sheet(0xFFFF);
        edit(sheet);
        sheet.accept();
        EXPECT_EQ(sheet.result(), QDialog::Accepted);
    }
    EXPECT_FALSE(CurrentListViewOptions().loopViews);
    EXPECT_EQ(CurrentListViewOptions().frozenColumns, 3);
    EXPECT_EQ(CopyOptions().bitmapFirst, 0);
    EXPECT_EQ(CopyOptions().useWindowSize, 0);
    EXPECT_EQ(CopyOptions().width, 5000);
    // The General page's bits and the Communications page's bit 6 share the byte.
    EXPECT_EQ(ProgramSwitches().calculatorMode, 0x01 | 0x04 | 0x40);
    // The second warning choice sets the 0x4000 flag with the value 4000 in the low bits: 0x4000 |
    // 4000 is 0x4FA0.
    EXPECT_EQ(AddToPortfolioConfirmOption, 0x4000u | 4000u);
    EXPECT_EQ(LoadCommsSettings().account, "ABC1234");
}

// OK with nothing changed writes nothing: a fresh key gets no file (the pages' settings are what it
// gives already), and a key with the file keeps it as it was.
TEST_F(SheetFixture, OkWithNothingChangedWritesNoRegistryFile)
{
    const fs::path file = Registry::Instance().file();
    // Round 0 starts with no file; after it a value is set through the registry and the file
    // deleted, and round 1 must again end with no file, with ForceDelete succeeding though nothing
    // is there.
    for (int round = 0; round < 2; ++round) {
        {
            COptions sheet(0xFFFF);
            sheet.accept();
            EXPECT_EQ(sheet.result(), QDialog::Accepted);
        }
        EXPECT_FALSE(fs::exists(file)) << round;
        if (round == 0) {
            ASSERT_TRUE(Registry::Instance().setU32("Settings", "Other", 1));
        }
        ASSERT_TRUE(ForceDelete(file));
    }
}

TEST_F(SheetFixture, EmptyDelimitersKeepTheOldSeparatorsAndSayWhy)
{
    // ';' is stored first so the unchanged separator can be recognised after the empty delimiter
    // is refused.
    PriceFileSettings().exportSeparator = ';';
    COptions sheet(0x0020);
    Find<QRadioButton>(sheet, "field2")->click();
    Find<QLineEdit>(sheet, "other")->clear();
    Find<QCheckBox>(sheet, "useDateSeparator")->setChecked(true);
    Find<QLineEdit>(sheet, "dateSeparator")->clear();
    Find<QRadioButton>(sheet, "order2")->click();
    // With the date separator cleared and the second order chosen, the sample reads 2000/05/25.
    EXPECT_EQ(Find<QLabel>(sheet, "sample")->text(), QStringLiteral("25th May 2000: 2000/05/25"));
    sheet.accept();
    // Both empty delimiters raise a note, but the sheet still accepts.
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"No export delimiter chosen.  It is unchanged",
                                                       "No date delimiter chosen.  It is unchanged"}));
    EXPECT_EQ(PriceFileSettings().exportSeparator, ';');
    // The other export choices are still written: the format bits under mask 0x1B come out as
    // 0x1A.
    EXPECT_EQ(PriceFileSettings().exportFormat & 0x1B, 0x1A);
}

TEST_F(SheetFixture, TheCurrencyPageUpdatesTheRecordsOnlyForAChangedRate)
{
    // The first rate is euros and the second US dollars, as the checks below read them.
    GetExchangeRates() = {1.4449f, 1.75f, 2.23f, 2.1f};
    {
        COptions sheet(0x0400);
        // Euros per pound to one decimal, dollars to two.
        EXPECT_EQ(Find<QWidget>(sheet, "2471")->findChild<QLineEdit*>()->text(), QStringLiteral("1.4"));
        EXPECT_EQ(Find<QWidget>(sheet, "2472")->findChild<QLineEdit*>()->text(), QStringLiteral("1.75"));
        sheet.accept();
    }
    // 1.4449 is shown as 1.4; OK with the text unchanged keeps the full stored value instead of
    // writing 1.4.
    EXPECT_EQ(GetExchangeRates().euro, 1.4449f); // shown as 1.4, left alone
    {
        COptions sheet(0x0400);
        Find<QWidget>(sheet, "2472")->findChild<QLineEdit*>()->setText(QStringLiteral("1.80"));
        sheet.accept();
    }
    // Only the edited dollar rate is written, as 1.80 read to 1.8.
    EXPECT_EQ(GetExchangeRates().usDollar, 1.8f);
    EXPECT_EQ(GetExchangeRates().euro, 1.4449f);
}

TEST_F(SheetFixture, TheModemDialogRefusesALongTimeOutAndRestoresItsDefaults)
{
    CommsSettings settings;
    settings.dialCommand = "ATDP";
    // The dialog works on the local settings struct, which it writes on an accepted OK.
    CModemAdvancedDlg dialog(settings, nullptr);
    // 901 is refused, keeping the dialog open with one box.
    Find<QLineEdit>(dialog, "timeout")->setText(QStringLiteral("901"));
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(boxes.shown().size(), 1u);
    // Button "3" restores the defaults, which give the dial command ATDT and the timeout 120 that
    // the second OK stores.
    Find<QPushButton>(dialog, "3")->click();
    EXPECT_EQ(Find<QLineEdit>(dialog, "dial")->text(), QStringLiteral("ATDT"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(settings.dialTimeout, 120);
    EXPECT_EQ(settings.dialCommand, "ATDT");
}

TEST_F(SheetFixture, TheWindowsModemMethodHasNoModemAndTheDefaultsAreThePlaceholders)
{
    COptions sheet(0x0080);
    // Combo 1412 offers three methods; modem list 1273 is empty here.
    auto* method = Control<QComboBox>(sheet, 1412);
    EXPECT_EQ(method->count(), 3);
    EXPECT_EQ(Control<QComboBox>(sheet, 1273)->count(), 0);
    method->setCurrentIndex(2);
    // Button 1279 fills field 1271 with the default for the current method: a host name for index
    // 2, a phone number for index 0.
    Control<QPushButton>(sheet, 1279)->click();
    EXPECT_EQ(Control<QLineEdit>(sheet, 1271)->text(), QStringLiteral("update.quorvantis.example"));
    method->setCurrentIndex(0);
    Control<QPushButton>(sheet, 1279)->click();
    EXPECT_EQ(Control<QLineEdit>(sheet, 1271)->text(), QStringLiteral("01632 960 124"));
    // Button 1417 needs a modem, so with the empty list it only shows the no-modem box.
    Control<QPushButton>(sheet, 1417)->click();
    EXPECT_EQ(boxes.texts().back(), "No modem is installed.");
}

TEST_F(SheetFixture, EveryPageAndBothDialogsRender)
{
    // Rendering text needs fonts, so the test is skipped without them.
    if (!test::FontsAvailable())
        GTEST_SKIP() << "no fonts";
    COptions sheet(0xFFFF);
    sheet.resize(620, 640);
    for (int i = 0; i < sheet.tabs()->count(); ++i) {
        sheet.tabs()->setCurrentIndex(i);
        // "&&" becomes "and" and spaces hyphens for the file name, so "Portfolios && Transactions"
        // renders to options-Portfolios-and-Transactions.
        QString name = sheet.tabs()->tabText(i).replace(QStringLiteral("&&"), QStringLiteral("and")).replace(' ', '-');
        test::SaveRender(test::RenderWidget(sheet), QStringLiteral("options-%1").arg(name));
    }
    CommsSettings settings;
    CModemAdvancedDlg modem(settings, nullptr);
    test::SaveRender(test::RenderWidget(modem), QStringLiteral("options-modem-advanced"));
    CDialUpSettingsDlg dialUp(settings, nullptr);
    test::SaveRender(test::RenderWidget(dialUp), QStringLiteral("options-dial-up"));
}

TEST_F(SheetFixture, WithoutTheRealTimeOptionTheIntradayControlsAreHiddenAndKept)
{
    // The 123 seconds match no combo item, so the combo falls back to "  0 mins" while the stored
    // value must survive Cancel.
    MicrographSettings() = {true, true, 123}; // no item carries 123 seconds
    {
        COptions sheet(0x0009);
        sheet.show();
        // With the real-time option off, checkbox 3061 and combo 3099 on the first page are
        // hidden, and on the second page 18130 is hidden while 18128 stays visible.
        EXPECT_FALSE(Control<QCheckBox>(sheet, 3061)->isVisibleTo(&sheet));
        EXPECT_FALSE(Control<QComboBox>(sheet, 3099)->isVisibleTo(&sheet));
        EXPECT_EQ(Control<QComboBox>(sheet, 3099)->currentText(), QStringLiteral("  0 mins"));
        sheet.tabs()->setCurrentIndex(1);
        EXPECT_FALSE(Control<QCheckBox>(sheet, 18130)->isVisibleTo(&sheet));
        EXPECT_TRUE(Control<QCheckBox>(sheet, 18128)->isVisibleTo(&sheet));
        sheet.reject();
    }
    EXPECT_EQ(MicrographSettings(), (MicrographOptions{true, true, 123}));
    // With the option on, checkbox 3061 shows again.
    Config().optionsA.data()[OptionBlockA::kRealTimeOption] = 1;
    COptions sheet(0x0001);
    sheet.show();
    EXPECT_TRUE(Control<QCheckBox>(sheet, 3061)->isVisibleTo(&sheet));
}

// With the intraday pages the sheet is far wider than its caption: shown under the program's watch
// on captions, it still takes the width its pages and tabs need, so no field is cut off.
TEST_F(SheetFixture, TheWholeIntradaySheetShowsEveryPageWhole)
{
    // The caption keeper sees the application's events through the event filter, removed at the
    // end so later tests run without it.
    CCaptionKeeper keeper;
    QApplication::instance()->installEventFilter(&keeper);
    Config().optionsA.data()[OptionBlockA::kRealTimeOption] = 1;
    {
        // Made over the frame, as the program makes it: a dialog with a parent starts out small.
        QWidget frame;
        COptions sheet(0xFFFF, &frame);
        sheet.show();
        QApplication::processEvents();
        // The shown sheet and its tab widget must be at least their minimum size hints wide.
        EXPECT_GE(sheet.width(), sheet.minimumSizeHint().width());
        EXPECT_GE(sheet.tabs()->width(), sheet.tabs()->minimumSizeHint().width());
        sheet.reject();
    }
    QApplication::instance()->removeEventFilter(&keeper);
}

TEST_F(SheetFixture, TheSpecialEditionPageAppliesAChangedChoiceOnceAndNothingOtherwise)
{
    // The edition byte and stored choice are saved so the test can put them back at the end.
    const uint8_t edition = EditionOptionByte();
    const EditionChoice stored = StoredEditionChoice();
    SetEditionOptionByte(kEditionSetUp);
    const int applied = COptionVexa::AppliedCount();
    // One refresh first, so the check after OK counts only what this sheet asked for.
    RefreshToolbarImages();
    {
        COptions sheet(0x0010);
        ASSERT_EQ(Tabs(sheet), std::vector<QString>{"Ludrin Ossery"});
        auto* graphs = Find<QListWidget>(sheet, "graphs");
        // Selecting rows 1, 2 and 3 in turn keeps only the last two, 2 and 3.
        for (int row : {1, 2, 3})
            graphs->item(row)->setSelected(true);
        EXPECT_FALSE(graphs->item(1)->isSelected()); // the earliest of three is dropped
        EXPECT_TRUE(graphs->item(2)->isSelected());
        sheet.accept();
    }
    // OK with a changed choice applies it exactly once, stores graphs 2 and 3 and asks for a
    // toolbar refresh.
    EXPECT_EQ(COptionVexa::AppliedCount(), applied + 1);
    EXPECT_EQ(StoredEditionChoice().graphs, (std::array<uint8_t, 2>{2, 3}));
    EXPECT_TRUE(RefreshToolbarImages()) << "the setting buttons are named again at once";
    {
        // A second OK with nothing changed applies nothing and asks for no refresh.
        COptions sheet(0x0010);
        sheet.accept();
    }
    EXPECT_EQ(COptionVexa::AppliedCount(), applied + 1);
    EXPECT_FALSE(RefreshToolbarImages());
    // The saved choice is applied back before the edition byte is restored.
    ApplyEditionChoice(StoredEditionChoice(), stored);
    SetEditionOptionByte(edition);
}

TEST_F(SheetFixture, AThirdGraphSettingBelowTheTwoChosenDropsTheEarliest)
{
    const uint8_t edition = EditionOptionByte();
    SetEditionOptionByte(kEditionSetUp);
    COptions sheet(0x0010);
    auto* graphs = Find<QListWidget>(sheet, "graphs");
    // All rows are cleared first so the steps start from no selection.
    for (int row = 0; row < graphs->count(); ++row)
        graphs->item(row)->setSelected(false);
    auto selected = [graphs] {
        std::vector<int> rows;
        for (int row = 0; row < graphs->count(); ++row)
            if (graphs->item(row)->isSelected())
                rows.push_back(row);
        return rows;
    };
    struct Step {
        int row;
        std::vector<int> chosen;
    };
    // Each click below, between and above the two chosen keeps the latest two.
    for (const Step& step : {Step{10, {10}}, Step{11, {10, 11}}, Step{8, {8, 11}}, Step{2, {2, 8}}, Step{5, {2, 5}},
                             Step{11, {5, 11}}}) {
        graphs->item(step.row)->setSelected(true);
        EXPECT_EQ(selected(), step.chosen) << "after row " << step.row;
    }
    sheet.reject();
    SetEditionOptionByte(edition);
}

TEST_F(SheetFixture, OnlyAChangedHighLowSettingRebuildsNewHighsAndLows)
{
    struct Case {
        const char* what;
        std::function<void(COptions&)> change;
        int rebuilds;
    };
    // Of the four cases only a change of the high/low method triggers a rebuild.
    const std::vector<Case> cases = {
        {"nothing", [](COptions&) {}, 0},
        {"the alarm check-back",
         [](COptions& sheet) {
             sheet.findChild<QRadioButton*>(QStringLiteral("alarmMethod1"))->click();
             sheet.findChild<QLineEdit*>(QStringLiteral("alarmDays"))->setText(QStringLiteral("7"));
         }, 0},
        {"intermediate rises", [](COptions& sheet) { sheet.findChild<QCheckBox*>(QStringLiteral("rises"))->click(); }, 0},
        {"the high/low method",
         [](COptions& sheet) {
             sheet.findChild<QRadioButton*>(QStringLiteral("highLowMethod1"))->click();
             sheet.findChild<QLineEdit*>(QStringLiteral("highLowDays"))->setText(QStringLiteral("5"));
         }, 1},
    };
    for (const Case& c : cases) {
        // The rebuild count and the rises flag are read per case, before that case's sheet.
        const int before = COptionPresetPorts::RebuildCount();
        const bool rises = AlarmPortfolioSettings().intermediateRises;
        COptions sheet(0x0002);
        c.change(sheet);
        sheet.accept();
        ASSERT_EQ(sheet.result(), QDialog::Accepted) << c.what;
        EXPECT_EQ(COptionPresetPorts::RebuildCount() - before, c.rebuilds) << c.what;
        // The rises case must also have flipped the stored flag.
        if (std::string_view(c.what) == "intermediate rises")
            EXPECT_NE(AlarmPortfolioSettings().intermediateRises, rises);
    }
}

// With no date stored, "Check on date" offers a week back, a day the new highs and lows can be on;
// choosing it as offered keeps that day.
TEST_F(SheetFixture, CheckOnDateFirstOffersADayBeforeToday)
{
    // The option is saved for restoring; mode 2 with second date 0 means no date stored.
    HighLowOption& h = GetHighLowOption();
    const HighLowOption saved = h;
    h.mode = 2;
    h.secondDate = 0;
    COptions sheet(0x0002);
    auto* date = sheet.findChild<CDateEdit*>(QStringLiteral("highLowDate"));
    ASSERT_TRUE(date);
    // GetTodayDate(7) is the day a week back that the date field offers.
    EXPECT_EQ(date->ReadDate(), GetTodayDate(7));
    // Choosing the third method stores mode 3 and keeps the offered date.
    sheet.findChild<QRadioButton*>(QStringLiteral("highLowMethod3"))->click();
    sheet.accept();
    EXPECT_EQ(h.mode, 3);
    EXPECT_EQ(h.secondDate, GetTodayDate(7));
    h = saved;
}

TEST_F(SheetFixture, TheNewsPageGreysThePurgeTimingItDoesNotActOnAndSaysWhy)
{
    COptions sheet(0x0100);
    // Greyed on their own account, whatever the page (greyed whole without a news database).
    auto greyed = [](QWidget* w) { return w && w->testAttribute(Qt::WA_ForceDisabled); };
    for (const char* name : {"daily", "weekly", "monthly", "checkSpace", "size"})
        EXPECT_TRUE(greyed(sheet.findChild<QWidget*>(QString::fromLatin1(name)))) << name;
    // The limit and second purge controls are not greyed on their own account.
    EXPECT_FALSE(greyed(Find<QWidget>(sheet, "limit")));
    EXPECT_FALSE(greyed(Find<QWidget>(sheet, "purge2")));
    EXPECT_TRUE(Find<QLabel>(sheet, "noTimedPurge")->text().contains(QStringLiteral("no purge or disk space check runs")));
    sheet.reject();
}

TEST_F(SheetFixture, TheGraphPageKeepsTheCrossHairColourWithItsStyle)
{
    // The colour sits in the low bits and the value 2 in the top four bits; OK must write the
    // whole value back unchanged.
    const uint32_t redThreeWide = 0x0000FFu | (2u << 28);
    ChartOptions().crossHairPen = redThreeWide;
    COptions sheet(0x0008);
    sheet.accept();
    EXPECT_EQ(ChartOptions().crossHairPen, redThreeWide);
}

TEST_F(SheetFixture, TheNewsSizeLimitRefusesLessThanAQuarterMegabyte)
{
    // The News page's field check, on a field of its own: the test database has no news loaded.
    QLineEdit size;
    struct Case {
        const char* text;
        bool taken;
    };
    // The bounds are inclusive: 0.25 and 600 are taken, 0.2 and 600.5 refused, and text that is no
    // number refused.
    for (const Case& c : {Case{"0.2", false}, Case{"0.25", true}, Case{"600", true}, Case{"600.5", false}, Case{"x", false}}) {
        size.setText(QString::fromLatin1(c.text));
        EXPECT_EQ(CheckRealField(&size, 0.25, 600), c.taken) << c.text;
    }
    // The first box shown is the refusal of 0.2, stating the range.
    EXPECT_EQ(boxes.texts().front(), "Please enter a number between 0.25 and 600.");
}

TEST_F(SheetFixture, APortfolioWindowsSheetLeavesOutTheAddingWarningAndKeepsIt)
{
    // The option holds the 0x4000 flag with 250 in the low bits, which both sheets must write back
    // unchanged.
    AddToPortfolioConfirmOption = 0x4000u | 250u;
    // The installed sheet functions are saved and restored at the end.
    const auto installed = FrameDialogs().optionsSheet;
    const auto installedForView = FrameDialogs().portfolioViewOptionsSheet;
    InstallOptionsSheet();
    for (const bool forView : {false, true}) {
        // warningShown starts as the opposite of what each case expects, so only the runner's
        // reading can make the check pass.
        bool warningShown = !forView;
        // The runner stands in for the modal run: it reads whether the warning group is visible on
        // the current page, picks expenses1 and accepts.
        SetModalDialogRunner([&](QDialog& dialog) {
            auto& sheet = static_cast<COptions&>(dialog);
            QWidget* page = sheet.tabs()->currentWidget();
            warningShown = page->findChild<QWidget*>(QStringLiteral("warning"))->isVisibleTo(page);
            sheet.findChild<QRadioButton*>(QStringLiteral("expenses1"))->click();
            sheet.accept();
            return sheet.result();
        });
        // The portfolio view sheet leaves the warning group hidden; the main options sheet shows
        // it.
        const auto& run = forView ? FrameDialogs().portfolioViewOptionsSheet : FrameDialogs().optionsSheet;
        ASSERT_TRUE(run);
        EXPECT_TRUE(run(0x0004));
        EXPECT_EQ(warningShown, !forView);
        EXPECT_EQ(TransactionDialogDefaults().expenses, kShowExpenses);
        EXPECT_EQ(AddToPortfolioConfirmOption, 0x4000u | 250u) << "the hidden group writes back what it held";
    }
    FrameDialogs().optionsSheet = installed;
    FrameDialogs().portfolioViewOptionsSheet = installedForView;
}
