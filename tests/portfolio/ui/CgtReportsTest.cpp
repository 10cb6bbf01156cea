// The capital gains tax and dividend commands of the transactions view on the demo portfolio: their
// menu states, the dialogs they open (rendered to look at), the losses dialog, the tax display and
// printing each report to PDF.
#include "core/ColumnDef.h"
#include "core/Portfolio.h"
#include "core/DateText.h"
#include "core/FormatNumber.h"
#include "lists/CellValue.h"
#include "lists/ListColumnCommands.h"
#include "core/ShareList.h"
#include "core/SystemDate.h"
#include "devtools/lib/TempFolder.h"
#include "platform/ByteOrder.h"
#include "platform/ReportPrint.h"
#include "platform/qt/QtReportPrinter.h"
#include "portfolio/CapitalGains.h"
#include "portfolio/DividendReport.h"
#include "portfolio/HoldingsPass.h"
#include "portfolio/PortfolioRoutines.h"
#include "portfolio/Transaction.h"
#include "portfolio/CgtSummary.h"
#include "portfolio/ui/CgtCommands.h"
#include "portfolio/ui/CgtDisplays.h"
#include "portfolio/ui/DividendReportDlg.h"
#include "portfolio/ui/TaxYearDlgs.h"
#include "portfolio/ui/ValuationDlgs.h"
#include "portfolio/ValuationReport.h"
#include "portfolio/ui/ViewTran.h"
#include "shell/ui/ChildWindow.h"
#include "shell/ui/DateEdit.h"
#include "shell/ui/ModalDialog.h"
#include "support/FakeMessageBox.h"
#include "support/ui/ControlById.h"
#include "support/ui/PortfolioLayoutFrame.h"
#include "support/ui/Render.h"
#include "views/CommandUpdate.h"
#include "views/FrameState.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace qv;
using namespace qv::test;

namespace {

// What Run keeps of each dialog as it shows: its object name, its window title, the lines of its
// grid list box, whether the button named 1685 is not hidden, and the text of the button named 2;
// taxButton stays false and closeText empty when the dialog has no such button.
struct Shown {
    QString id;
    QString caption;
    QStringList lines;
    bool taxButton = false;
    QString closeText;
};

// Collects the text of every item of the first CGridListBox found under the dialog, in row order;
// a dialog without one gives an empty list, so value(n) on it yields an empty string instead of
// failing.
QStringList LinesOf(QDialog& dialog)
{
    QStringList lines;
    if (auto* list = dialog.findChild<CGridListBox*>())
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
    return lines;
}

// Turns a window title into part of a render name: each run of characters outside A-Z, a-z and 0-9
// becomes one hyphen, so "Tax for tax year 2004/05" becomes "Tax-for-tax-year-2004-05".
QString Safe(QString name)
{
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    return name;
}

// Fixture over the layout frame with the transactions view as the active view; the FakeMessageBox
// member collects the message boxes raised during a test so their texts can be checked.
class CgtReports : public PortfolioLayoutFrame {
protected:
    // The view's list is pointed at the demo portfolio and refreshed only when it has no source
    // yet, so its rows exist before any test walks them; the view is then made the frame's active
    // view.
    CgtReports()
    {
        tran = FindView<CViewTran>();
        EXPECT_NE(tran, nullptr);
        if (tran && tran->list && !tran->list->source) {
            tran->list->source = Demo();
            tran->OnRefresh();
        }
        MainFrameState().activeView = tran;
    }
    // Clears the modal dialog runner, so a test that stopped inside Run or set its own runner
    // leaves none behind for the next test.
    ~CgtReports() override { SetModalDialogRunner(nullptr); }
    // Portfolio number 0, which the constructor gives the view as its source and the tests treat
    // as the demo portfolio.
    Portfolio* Demo() const { return FindPortfolioByNumber(0); }

    // Runs the command and records every dialog it opens, rendered; each is closed as Cancel.
    std::vector<Shown> Run(uint32_t command, std::function<int(QDialog&)> answer = {})
    {
        // Filled by the runner below, one entry per dialog in the order they open; a dialog opened
        // from inside an answer comes after its parent, because the parent is pushed before answer
        // runs.
        std::vector<Shown> shown;
        // The runner captures shown by reference, so it must be removed before this function
        // returns.
        SetModalDialogRunner([&](QDialog& d) {
            d.show();
            Shown s{d.objectName(), d.windowTitle(), LinesOf(d), false, {}};
            // taxButton is true only when a button named 1685 exists and has not been hidden
            // itself.
            if (auto* tax = d.findChild<QPushButton*>(QStringLiteral("1685")))
                s.taxButton = !tax->isHidden();
            if (auto* close = d.findChild<QPushButton*>(QStringLiteral("2")))
                s.closeText = close->text();
            // Each render is named cgt-<command>-<title passed through Safe>, so two dialogs with
            // the same title under one command share a name.
            SaveRender(RenderWidget(d), QStringLiteral("cgt-%1-%2").arg(command).arg(Safe(d.windowTitle())));
            shown.push_back(s);
            // Without an answer every dialog ends as Rejected; with one, its return value is the
            // result the command sees, so answers that click or accept return d.result().
            return answer ? answer(d) : int(QDialog::Rejected);
        });
        // The command must report itself handled; the runner is then removed before shown goes out
        // of scope.
        EXPECT_TRUE(tran->RunCommand(command));
        SetModalDialogRunner(nullptr);
        return shown;
    }
    // A row of the transactions view on a disposal of a share with a gain.
    int DisposalRow() const
    {
        // Moves the list's current row through each entry and returns the first whose record has
        // type 2, leaving that row current; on -1 the current row is left on the last entry, and
        // tests also call it only for that side effect.
        for (int i = 0; i < ShareListCount(tran->list); ++i) {
            tran->list->current = i;
            const Transaction* t = tran->CurrentRecord();
            if (t && t->type() == 2)
                return i;
        }
        return -1;
    }

    // Set by the constructor; null only when the view was not found, which the constructor's
    // expectation reports.
    CViewTran* tran = nullptr;
    // Collects the texts of the message boxes raised during the test, read back in order through
    // texts().
    FakeMessageBox boxes;
};

TEST_F(CgtReports, MenuItemsFollowThePortfolioAndTheCalendar)
{
    // The menu text of 26309 depends on today's date, so it is compared with CgtSummaryMenuText
    // for the same date instead of a fixed string.
    const PackedDate today = GetTodayDate(0);
    // Each command must be recognised by the view, UpdateCommand returning true, and enabled while
    // the demo portfolio is the source.
    for (uint32_t command : {26302u, 26303u, 26304u, 26305u, 26306u, 26307u, 26308u, 26309u, 26310u, 26311u, 26390u,
                             26398u, 26903u}) {
        CommandUi ui{command, false, {}, {}};
        ASSERT_TRUE(tran->UpdateCommand(ui)) << command;
        EXPECT_TRUE(ui.enabled) << command;
    }
    CommandUi current{26309, false, {}, {}};
    tran->UpdateCommand(current);
    EXPECT_EQ(current.text, CgtSummaryMenuText(today, 0));
    EXPECT_NE(current.text->find("\t, (comma)"), std::string::npos);

    // A default Portfolio has no transactions, so 26311 must turn disabled; the source is set back
    // to the demo afterwards because empty is a local that ends with the test.
    Portfolio empty;
    tran->list->source = &empty;
    CommandUi ui{26311, false, {}, {}};
    tran->UpdateCommand(ui);
    EXPECT_FALSE(ui.enabled) << "a portfolio without transactions";
    tran->list->source = Demo();
}

TEST_F(CgtReports, HistoriesTablesAndSummariesOpenTheirDialogs)
{
    // Makes a disposal row current, so 26302 reports on that row's share; the assertion stops the
    // test if the demo has no such row.
    const int row = DisposalRow();
    ASSERT_GE(row, 0);
    std::vector<Shown> share = Run(26302);
    ASSERT_EQ(share.size(), 1u);
    EXPECT_EQ(share[0].id, "539");
    EXPECT_TRUE(share[0].caption.startsWith("Capital Gains Report for ")) << share[0].caption.toStdString();
    EXPECT_TRUE(share[0].taxButton);
    EXPECT_EQ(share[0].closeText, "Close");
    EXPECT_EQ(share[0].lines.value(1), "Date\tDescription\tIntermediate\tChargeable");

    std::vector<Shown> all = Run(26311);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].caption, "Capital Gains Report ");
    EXPECT_FALSE(all[0].lines.join('\n').contains("Balance"));

    // The other year's summary: the year chooser, the year's report, whose "Summary" button opens the
    // summary, while Escape on it closes it alone.
    const auto year2004 = [](bool summary) {
        // Answers each dialog by object name: the chooser 413 gets 2004 and is accepted, the
        // report 539 has its button named 2 clicked only when summary is true, and anything else,
        // the report included when summary is false, gets Escape; d.result() hands back what the
        // click or key left.
        return [summary](QDialog& d) {
            if (d.objectName() == "539" && summary)
                Control<QPushButton>(d, 2)->click();
            else if (d.objectName() == "413")
                Control<QLineEdit>(d, 1680)->setText("2004"), d.accept();
            else
                QTest::keyClick(&d, Qt::Key_Escape);
            return d.result();
        };
    };
    // With Escape on the report no summary opens, so only the chooser and the 2004/05 report are
    // recorded.
    std::vector<Shown> escaped = Run(26306, year2004(false));
    ASSERT_EQ(escaped.size(), 2u);
    EXPECT_EQ(escaped[1].caption, "Capital Gains Report for year 2004/05");
    // With the click a third dialog, the tax summary, follows its report; in it the button 1685 is
    // hidden, and 2004 is remembered as LastCgtSummaryYear.
    std::vector<Shown> other = Run(26306, year2004(true));
    ASSERT_EQ(other.size(), 3u);
    EXPECT_EQ(other[0].caption, "Select tax year");
    EXPECT_EQ(other[1].caption, "Capital Gains Report for year 2004/05");
    EXPECT_EQ(other[1].closeText, "Summary");
    EXPECT_EQ(other[2].caption, "Tax for tax year 2004/05");
    EXPECT_FALSE(other[2].taxButton);
    EXPECT_EQ(other[2].lines.value(0), "Tax for tax year 2004/05");
    EXPECT_EQ(LastCgtSummaryYear(), 2004);

    // The same answers drive 26307, 26308 and 26309; whatever dialogs open first, the last one
    // recorded must be a tax summary.
    for (uint32_t command : {26307u, 26308u, 26309u}) {
        std::vector<Shown> summary = Run(command, year2004(true));
        ASSERT_FALSE(summary.empty()) << command;
        EXPECT_TRUE(summary.back().caption.startsWith("Tax for tax year ")) << command;
    }

    // Each table command opens a single dialog named 540, told apart only by its caption.
    struct Table {
        uint32_t command;
        const char* caption;
    };
    for (Table t : {Table{26303, "RPI figures used for Capital Gains Tax pre April 1998"},
                    Table{26305, "RPI figures used for Capital Gains Tax post April 1998"},
                    Table{26304, "Capital Gains Tax taper"},
                    Table{26310, "Annual CGT exemption and income tax rates"}}) {
        std::vector<Shown> shown = Run(t.command);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].id, "540");
        EXPECT_EQ(shown[0].caption, t.caption);
    }
}

// "Tran table 4" shows the gains before and after losses; a double click on them opens the history.
TEST_F(CgtReports, TheFourthTableShowsTheGainsAndADoubleClickOpensTheHistory)
{
    // Selects the column setting at index 3 and refreshes, so the layout and rows follow it before
    // the disposal row is looked for.
    tran->SelectColumnSetting(3, true, false);
    tran->OnRefresh();
    const int row = DisposalRow();
    ASSERT_GE(row, 0);
    const std::span<const uint8_t> layout = ListLayout(tran->list, tran->kind);
    // Keeps the last column whose definition code is 21; the column before it must have code 20,
    // so the assertion needs at least 1 to make gainColumn - 1 a valid column.
    int gainColumn = -1;
    for (int c = 0; c < ListColumnCount(tran->list, tran->kind); ++c)
        if (const uint8_t* def = GetColumnDef(layout.data(), c); def && ColumnDefCode(def) == 21)
            gainColumn = c;
    ASSERT_GE(gainColumn, 1) << "the fourth table carries the gain after losses";
    EXPECT_EQ(ColumnDefCode(GetColumnDef(layout.data(), gainColumn - 1)), 20);
    // The disposal's gain after losses, as the pass wrote it, in pounds and pence.
    char text[64] = {};
    // Formats that column of the disposal's entry just as the list cell would, to compare with the
    // raw float read from the record.
    RecordCursor& entry = tran->list->entries[row];
    FormatColumnValue(entry.record, entry.count, GetColumnDef(layout.data(), gainColumn), text, sizeof text, 0,
                      tran->list, 0);
    // Reads the float at the GainAfterLosses offset of the current record's bytes; DisposalRow
    // left that record current, so it belongs to the same row as entry.
    const float gain = LoadF32(tran->CurrentRecord()->bytes.data() + TransactionLayout::GainAfterLosses);
    EXPECT_EQ(std::string(text), FormatMoney(gain, true, false));
    EXPECT_NE(gain, kCgtNotCalculated);
    tran->resize(1200, 600);
    SaveRender(RenderWidget(*tran), "transactions-table-4-gains");
    std::vector<QString> captions;
    // Only captions are kept here; returning Rejected closes the history at once.
    SetModalDialogRunner([&](QDialog& d) {
        captions.push_back(d.windowTitle());
        return int(QDialog::Rejected);
    });
    tran->OpenCell(row, gainColumn);
    SetModalDialogRunner(nullptr);
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_TRUE(captions[0].startsWith("Capital Gains Report for "));
}

TEST_F(CgtReports, TheTaxDisplayAndItsCheckBoxes)
{
    // Only slot 12 of years holds a gain, plus a residual; the year rows follow three rows of
    // heading, so slot 12 is list row 3 + 12 = 15, headed Year 2002/03.
    CgtYearGains gains;
    gains.years[12] = 12000;
    gains.residual = 30000;
    // Counts calls of the callback given to CTaxDisplay; the Tax tables button must make exactly
    // one.
    int tables = 0;
    CTaxDisplay dialog(gains, "All", [&] { ++tables; });
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Tax display");
    auto* list = Control<CGridListBox>(dialog, 1711);
    EXPECT_EQ(list->item(0)->text(), "Indicative tax take for All");
    SaveRender(RenderWidget(dialog), "cgt-tax-display");
    const QString row = list->item(3 + 12)->text();
    EXPECT_TRUE(row.startsWith("Year 2002/03\t")) << row.toStdString();
    // Checking 1799 must change row 15; checking 1686 after it must leave the row ending in two
    // pound columns, 2,400 and 4,800.
    Control<QCheckBox>(dialog, 1799)->click();
    SaveRender(RenderWidget(dialog), "cgt-tax-display-double");
    EXPECT_NE(list->item(3 + 12)->text(), row) << "the double exemption lowers the tax";
    Control<QCheckBox>(dialog, 1686)->click();
    SaveRender(RenderWidget(dialog), "cgt-tax-display-ignore");
    EXPECT_TRUE(list->item(3 + 12)->text().endsWith(QString::fromLatin1("\t\xA3" "2,400\t\xA3" "4,800")))
        << list->item(15)->text().toStdString();
    Control<QPushButton>(dialog, 1708)->click();
    EXPECT_EQ(tables, 1) << "Tax tables asks the view for the exemption and rates table";
}

TEST_F(CgtReports, TheLossesDialogGreysAndResets)
{
    Portfolio* p = Demo();
    // Writes 250 as the float at byte offset 4 * 2 = 8 of settings, entry 2 of
    // PortfolioManualLosses, shown in edit 1782; offset 4 * 5 = 20, entry 5, is set back to -1 at
    // the end so the 1000 typed here does not stay in the shared demo portfolio.
    StoreF32(p->settings + 4 * 2, 250.f);
    std::vector<Shown> shown = Run(26390, [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Losses carried forward for CGT");
        EXPECT_EQ(Control<QLineEdit>(d, 1782)->text(), "250");
        EXPECT_TRUE(Control<QPushButton>(d, 1802)->isEnabled());
        EXPECT_FALSE(Control<QPushButton>(d, 1805)->isEnabled());
        // setText alone does not emit textEdited, so the signal is emitted by hand to run the
        // dialog's reaction to a user's edit.
        auto* edit = Control<QLineEdit>(d, 1785);
        edit->setText("1000");
        emit edit->textEdited("1000");
        for (int row = 0; row < CCGTLosses::kRows; ++row)
            EXPECT_EQ(Control<QLabel>(d, 1740 + row)->isEnabled(), row < 5) << row;
        EXPECT_TRUE(Control<QPushButton>(d, 1805)->isEnabled());
        SaveRender(RenderWidget(d), "cgt-losses-edited");
        // Reset empties 1782 and greys itself; on accept the cleared entry is stored as -1 and the
        // edited one as 1000.
        Control<QPushButton>(d, 1802)->click();
        EXPECT_TRUE(Control<QLineEdit>(d, 1782)->text().isEmpty());
        EXPECT_FALSE(Control<QPushButton>(d, 1802)->isEnabled());
        d.accept();
        return d.result();
    });
    ASSERT_EQ(shown.size(), 1u);
    const auto losses = PortfolioManualLosses(*p);
    EXPECT_EQ(losses[2], -1.f) << "Reset stores -1";
    EXPECT_EQ(losses[5], 1000.f);
    StoreF32(p->settings + 4 * 5, -1.f);
}

TEST_F(CgtReports, TheDividendReportAndItsYear)
{
    // Clears the remembered year so the report opens on its default, 2001 for the demo.
    LastDividendYear() = 0;
    std::vector<Shown> shown = Run(26903, [](QDialog& d) {
        auto* report = dynamic_cast<CDividendReport*>(&d);
        EXPECT_NE(report, nullptr);
        if (!report)
            return int(QDialog::Rejected);
        EXPECT_EQ(report->year(), 2001);
        // Replaces the runner from inside the report's answer, so the year chooser opened by 1883
        // is answered here and not recorded in shown; the outer Run clears this runner when the
        // command returns.
        SetModalDialogRunner([](QDialog& chooser) {
            EXPECT_EQ(chooser.windowTitle(), "Select the tax for dividend display");
            auto* edit = Control<QLineEdit>(chooser, 1883);
            EXPECT_EQ(edit->text(), "2001");
            // The first tool button under the widget named 2844 steps the year up by one, 2001 to
            // 2002, and the label 2845 follows it.
            chooser.findChild<QWidget*>(QStringLiteral("2844"))->findChildren<QToolButton*>()[0]->click();
            EXPECT_EQ(edit->text(), "2002");
            EXPECT_EQ(Control<QLabel>(chooser, 2845)->text(), "Tax year 2002/2003");
            SaveRender(RenderWidget(chooser), "dividend-tax-year");
            // Accepting with 2028 is refused and leaves the result Rejected; 2025 is then accepted
            // and becomes both the report's year and LastDividendYear.
            edit->setText("2028");
            chooser.accept();
            EXPECT_EQ(chooser.result(), int(QDialog::Rejected)) << "2028 is past the program's dates";
            edit->setText("2025");
            chooser.accept();
            return chooser.result();
        });
        Control<QPushButton>(d, 1883)->click();
        EXPECT_EQ(report->year(), 2025);
        EXPECT_EQ(d.windowTitle().toStdString(), DividendReportCaption(FindPortfolioByNumber(0)->name.str(), 2025));
        SaveRender(RenderWidget(d), "dividend-report-2025");
        return int(QDialog::Rejected);
    });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(LastDividendYear(), 2025);
}

// "Value at a date": the single-date report of the demo portfolio, then through Dates a comparison
// with the cash included; both rendered.
TEST_F(CgtReports, TheValuationReportAndItsDates)
{
    // Resets the shared valuation settings so the report starts from its defaults; they are reset
    // again at the end so this test's choices do not carry over.
    CurrentValuationSettings() = {};
    std::vector<Shown> shown = Run(26398, [](QDialog& d) {
        auto* report = dynamic_cast<CPortfolioValuation*>(&d);
        EXPECT_NE(report, nullptr);
        if (!report)
            return int(QDialog::Rejected);
        EXPECT_EQ(d.windowTitle(), "Portfolio Demo Portfolio valuation");
        EXPECT_TRUE(LinesOf(d).value(0).startsWith(" Company name\tNumber\t"));
        EXPECT_TRUE(LinesOf(d).contains(QStringLiteral("\t\t----------------\t"))) << "kept in the value column";
        EXPECT_NE(CurrentValuationSettings().valuationDate, 0) << "the dates start from the last half-years";
        EXPECT_FALSE(Control<QPushButton>(d, 26415)->isEnabled());
        EXPECT_FALSE(Control<QPushButton>(d, 26416)->isEnabled());
        SaveRender(RenderWidget(d), "valuation-single");
        // Answers the Dates dialog opened by 26413: 1876 is only enabled once 1825 is checked, and
        // 2428 is checked as well before accepting.
        SetModalDialogRunner([](QDialog& dates) {
            EXPECT_EQ(dates.windowTitle(), "Select valuation date or date range");
            EXPECT_TRUE(Control<QRadioButton>(dates, 2075)->isChecked()) << "the latest valuation";
            EXPECT_TRUE(Control<QRadioButton>(dates, 1876)->isChecked()) << "the change in per cent";
            EXPECT_FALSE(Control<QWidget>(dates, 1857)->isEnabled() && Control<QRadioButton>(dates, 1876)->isEnabled());
            Control<QCheckBox>(dates, 1825)->setChecked(true);
            EXPECT_TRUE(Control<QRadioButton>(dates, 1876)->isEnabled());
            Control<QCheckBox>(dates, 2428)->setChecked(true);
            SaveRender(RenderWidget(dates), "valuation-dates");
            dates.accept();
            return dates.result();
        });
        Control<QPushButton>(d, 26413)->click();
        EXPECT_TRUE(CurrentValuationSettings().compare);
        EXPECT_TRUE(LinesOf(d).value(0).endsWith("\t% change")) << LinesOf(d).value(0).toStdString();
        SaveRender(RenderWidget(d), "valuation-comparison");

        // A Sunday typed as the valuation date values the portfolio as on the Friday before.
        SetModalDialogRunner([](QDialog& dates) {
            // 1546 is chosen and 1825 unchecked, undoing the comparison set above, then 07/06/20
            // is typed into the date field's own line edit.
            Control<QRadioButton>(dates, 1546)->setChecked(true);
            Control<QCheckBox>(dates, 1825)->setChecked(false);
            auto* field = dates.findChild<CDateEdit*>(QStringLiteral("1856"));
            EXPECT_NE(field, nullptr);
            if (field)
                field->edit()->setText(QStringLiteral("07/06/20"));
            dates.accept();
            return dates.result();
        });
        Control<QPushButton>(d, 26413)->click();
        // The typed date is stored unchanged as PackDate(7, 6, 2020); only the heading shows the
        // day two days earlier, 5 June 2020.
        EXPECT_EQ(CurrentValuationSettings().valuationDate, PackDate(7, 6, 2020));
        EXPECT_TRUE(LinesOf(d).value(0).contains(QString::fromStdString(FormatDateWithDay(PackDate(5, 6, 2020)))))
            << LinesOf(d).value(0).toStdString();
        return int(QDialog::Rejected);
    });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].id, "572");
    CurrentValuationSettings() = {};
}

// The report counts the attached cash as the portfolio's header does: it follows the option until the
// user answers the dates dialog's cash box otherwise.
TEST_F(CgtReports, TheValuationCountsTheCashAsTheOptionSays)
{
    // True when any list line names cash, either a row containing " (cash)" and a tab or a row
    // starting with " Cash".
    const auto hasCashLine = [](QDialog& d) {
        for (const QString& line : LinesOf(d))
            if (line.contains(QStringLiteral(" (cash)\t")) || line.startsWith(QStringLiteral(" Cash\t")))
                return true;
        return false;
    };
    // The option is global, so its value is kept here and restored at the end.
    const bool option = IncludeAttachedCashOption();
    // For each value the first report follows the option and the Dates box 2428 starts at that
    // value; flipping the box and accepting must flip whether cash lines appear.
    for (const bool on : {true, false}) {
        CurrentValuationSettings() = {};
        IncludeAttachedCashOption() = on;
        Run(26398, [&](QDialog& d) {
            EXPECT_EQ(hasCashLine(d), on) << "option " << on;
            SetModalDialogRunner([&](QDialog& dates) {
                EXPECT_EQ(Control<QCheckBox>(dates, 2428)->isChecked(), on);
                Control<QCheckBox>(dates, 2428)->setChecked(!on);
                dates.accept();
                return dates.result();
            });
            Control<QPushButton>(d, 26413)->click();
            EXPECT_EQ(hasCashLine(d), !on) << "the user's answer wins";
            return int(QDialog::Rejected);
        });
    }
    IncludeAttachedCashOption() = option;
    CurrentValuationSettings() = {};
}

// Each report printed headless: its page written as a PDF and drawn to look at; the file goes when
// the dialog does. A temporary folder that cannot be written says so and prints nothing.
TEST_F(CgtReports, ReportsPrintToPdf)
{
    // The folder holds the PDFs; setting the hook returns the previous printer, which is restored
    // at the end.
    dev::TempFolder folder;
    std::vector<std::filesystem::path> printed;
    // Each HTML page sent to print is recorded and, while the file still exists, printed to
    // report-N.pdf in the folder, checked for at least one page and drawn onto a page image for
    // the renders.
    HtmlFilePrinter previous = SetHtmlFilePrinter([&](const std::filesystem::path& file) {
        printed.push_back(file);
        const std::string name = "report-" + std::to_string(printed.size());
        EXPECT_TRUE(PrintHtmlReportToPdf(file, folder.path() / (name + ".pdf")));
        EXPECT_GE(PdfPageCount(QString::fromStdString((folder.path() / (name + ".pdf")).string())), 1);
        QTextDocument document;
        ASSERT_TRUE(LoadHtmlReport(file, document));
        QImage page = PrintedPageImage();
        document.setPageSize(page.size());
        QPainter painter(&page);
        document.drawContents(&painter);
        painter.end();
        SaveRender(page, QString::fromStdString("printed-" + name));
    });
    std::filesystem::path kept;
    // Picks the print button by object name, 2841 for 209, 26414 for 572 and 1880 for any other
    // dialog, clicks it, and keeps the last page's path so the test can check it is gone once the
    // dialog closes.
    auto printThenClose = [&](QDialog& d) {
        const QString button = d.objectName() == "209"   ? QStringLiteral("2841")
                               : d.objectName() == "572" ? QStringLiteral("26414")
                                                         : QStringLiteral("1880");
        if (auto* print = d.findChild<QPushButton*>(button))
            print->click();
        EXPECT_FALSE(printed.empty());
        if (!printed.empty()) {
            kept = printed.back();
            EXPECT_TRUE(std::filesystem::exists(kept));
            EXPECT_EQ(kept.extension(), ".html");
            EXPECT_EQ(kept.filename().string().substr(0, 3), "QVP");
        }
        return int(QDialog::Rejected);
    };
    // Makes a disposal current so 26302 has a share to report on; the row number itself is not
    // needed.
    DisposalRow();
    for (uint32_t command : {26302u, 26903u, 26398u}) {
        Run(command, printThenClose);
        // kept is checked after Run returns, by which time the dialog has been closed as Rejected.
        EXPECT_FALSE(std::filesystem::exists(kept)) << "the page is deleted with its dialog";
    }
    // 26309 prints as well, but its page is not checked for deletion.
    Run(26309, printThenClose);

    // TMPDIR is pointed at a folder that does not exist, so the display cannot create its file;
    // the old value, or its absence, is restored afterwards.
    const char* previousTmp = std::getenv("TMPDIR");
    const std::string keptTmp = previousTmp ? previousTmp : "";
    setenv("TMPDIR", (folder.path() / "missing").c_str(), 1);
    const size_t before = printed.size();
    CCGTDisplay::Args args;
    args.text = "Title\nHead\nLine\nLast\n";
    CCGTDisplay display(args);
    display.Print();
    EXPECT_EQ(printed.size(), before) << "nothing goes to the printer";
    EXPECT_EQ(boxes.texts().back(), "Unable to create file");
    if (previousTmp)
        setenv("TMPDIR", keptTmp.c_str(), 1);
    else
        unsetenv("TMPDIR");
    SetHtmlFilePrinter(previous);
}

} // namespace
