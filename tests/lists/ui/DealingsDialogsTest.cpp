// The dealings dialogs: display options in both forms, find an investor and the weekly statistics,
// with renders of each.
#include "lists/ui/DealingsOptionsDlg.h"
#include "lists/ui/DealingsStatsDlg.h"
#include "lists/ui/FindInvestorDlg.h"

#include "core/CodedText.h"
#include "core/ConfigState.h"
#include "devtools/lib/DemoDealings.h"
#include "lists/DirectorsDealings.h"
#include "lists/HoldList.h"
#include "shell/ui/CaptionWidth.h"
#include "shell/ui/DialogHelp.h"
#include "shell/ui/ModalDialog.h"
#include "support/DealingsSample.h"
#include "support/ui/ControlById.h"
#include "support/ui/Render.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test;

namespace {

// Installs a dealings file as the program's block for the test.
class DealingsDialogs : public ::testing::Test {
protected:
    // Install parses the bytes that WriteDealingsFile makes from the spec and installs the parsed
    // block. It then rebuilds rows from that block. If the parse gives anything other than Ok, the
    // ASSERT returns from this helper at once, so nothing is installed and rows keeps its old
    // contents.
    void Install(const dev::DealingsFileSpec& spec)
    {
        std::vector<uint8_t> block;
        DealingsFileInfo info;
        ASSERT_EQ(ParseDealingsFile(dev::WriteDealingsFile(spec).bytes, block, info, DealingsCodingTables()),
                  DealingsParse::Ok);
        InstallDealingsBlock(std::move(block), info);
        rows.clear();
        // Each entry starts with its own length byte, and that length counts the byte itself, so e
        // += e[0] moves to the next entry and a zero length ends the block. For example, entries
        // of lengths 12 and 9 sit at offsets 0 and 12, and the end byte is at offset 21. Each
        // cursor points just past the length byte.
        for (uint8_t* e = DealingsMainBlock; e[0] != 0; e += e[0])
            rows.push_back({e + 1, 0});
    }
    // The options block is copied at construction and put back in the destructor, so a test that
    // writes to it (FindAnInvestor sets kFindContains) leaves later tests unchanged.
    DealingsDialogs() : saved_(Config().optionsA) {}
    ~DealingsDialogs() override
    {
        FreeDirDealBlocks();
        Config().optionsA = saved_;
    }
    // One cursor for each entry of the installed main block, in block order.
    std::vector<RecordCursor> rows;

private:
    OptionBlockA saved_;
};

// The button is found by its text, and the first push button whose text contains "Help" wins; the
// callers check for nullptr before they click.
QPushButton* HelpButton(QDialog& dialog)
{
    for (auto* button : dialog.findChildren<QPushButton*>())
        if (button->text().contains(QStringLiteral("Help")))
            return button;
    return nullptr;
}

// F1 on a control asks for its pop-up topic (id + 0x10000); the Help button for the dialog's topic.
TEST_F(DealingsDialogs, HelpTopicsOfTheThreeDialogs)
{
    Install(DealingsSample());
    const WeeklyTables tables = BuildWeeklyTables(DealingsMainBlock, DealingsInfo(), DealingsCodingTables());
    // All three dialogs are built before the loop and shown one at a time inside it.
    CDealingsOptionsDlg options(0x0F, false);
    CFindInvestorDlg finder(rows, QString());
    CDealingsStatsDlg stats(0x0F, tables);
    struct Case {
        QDialog* dialog;
        int control;
        uint32_t topic;
    };
    // Each case gives a control to press F1 on and the dialog's own topic. For 1608 the expected
    // pop-up topic is 1608 + 65536 = 67144.
    for (const Case& c : {Case{&options, 1608, 66073}, Case{&finder, 1104, 86463}, Case{&stats, 18121, 83658}}) {
        std::vector<std::pair<uint32_t, bool>> asked;
        // The recorder collects every help request into asked while the case runs. The host that
        // was there before is put back before the count checks, so a failing count does not leave
        // the recorder installed.
        DialogHelpHost previous = SetDialogHelpHost([&](uint32_t topic, bool popup) { asked.emplace_back(topic, popup); });
        c.dialog->show();
        QWidget* control = Control<QWidget>(*c.dialog, c.control);
        ASSERT_NE(control, nullptr) << c.control;
        // F1 goes to the focused widget, so the control must have focus before the key is sent.
        control->setFocus();
        QTest::keyClick(control, Qt::Key_F1);
        ASSERT_NE(HelpButton(*c.dialog), nullptr) << c.topic;
        HelpButton(*c.dialog)->click();
        c.dialog->hide();
        SetDialogHelpHost(previous);
        // The requests must arrive in this order: the pop-up request from F1 first, then the
        // non-pop-up request from the Help button.
        ASSERT_EQ(asked.size(), 2u) << c.topic;
        EXPECT_EQ(asked[0], std::make_pair(uint32_t(c.control) + 0x10000u, true));
        EXPECT_EQ(asked[1], std::make_pair(c.topic, false));
    }
}

// Letters typed quickly after the one that opened the dialog, while the window system still sends
// them to the window underneath, go into the name after it ("cas" typed at 60 ms a key once read "cs").
TEST_F(DealingsDialogs, LettersTypedWhileFindAnInvestorComesUpFollowTheFirst)
{
    Install(DealingsSample());
    QWidget underneath;
    underneath.show();
    QString typed;
    // The runner stands in for the modal loop. It shows the dialog and types "ate" into the widget
    // underneath it. It processes events so that any forwarding takes place, then reads the edit
    // box and closes the dialog as Rejected.
    SetModalDialogRunner([&](QDialog& shown) {
        auto& dialog = static_cast<CFindInvestorDlg&>(shown);
        dialog.show();
        QTest::keyClicks(&underneath, "ate");
        QApplication::processEvents();
        typed = dialog.edit()->text();
        return int(QDialog::Rejected);
    });
    // A rejected dialog makes RunFindInvestor return -1. The edit box must read "g" followed by
    // the three letters that went to the other window.
    EXPECT_EQ(RunFindInvestor(rows, QStringLiteral("g"), &underneath), -1);
    SetModalDialogRunner(nullptr);
    EXPECT_EQ(typed, "gate");
}

TEST_F(DealingsDialogs, OptionsInBothForms)
{
    CDealingsOptionsDlg plain(0x13 | kHoldLimitParent, false);
    EXPECT_TRUE(Control<QCheckBox>(plain, 1608)->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(plain, 1610)->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(plain, 1622)->isChecked());
    // The radio buttons appear only in the parent-list form, and in that form checkbox 1622 is
    // hidden instead.
    EXPECT_TRUE(Control<QRadioButton>(plain, 3088)->isHidden());
    Control<QCheckBox>(plain, 1622)->setChecked(false);
    Control<QCheckBox>(plain, 1612)->setChecked(true);
    // The filter is read back from the controls as they stand when filter() is called, not from
    // the value the dialog was built with.
    EXPECT_EQ(plain.filter(), 0x1B);
    SaveRender(RenderWidget(plain), QStringLiteral("dealings-options"));

    CDealingsOptionsDlg parent(0x0F | kHoldLimitShare, true);
    // Built with kHoldLimitShare, the parent form checks 3088. Choosing 1617 gives
    // kHoldLimitParent, and choosing 3089 clears both limit flags while the low bits stay as they
    // were.
    EXPECT_TRUE(Control<QRadioButton>(parent, 3088)->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(parent, 1622)->isHidden());
    Control<QRadioButton>(parent, 1617)->setChecked(true);
    EXPECT_EQ(parent.filter(), 0x0F | kHoldLimitParent);
    Control<QRadioButton>(parent, 3089)->setChecked(true);
    EXPECT_EQ(parent.filter(), 0x0F);
    SaveRender(RenderWidget(parent), QStringLiteral("dealings-options-parent-list"));
    // Both forms are wide enough for their whole caption.
    for (const CDealingsOptionsDlg* d : {&plain, &parent})
        EXPECT_GE(d->minimumSizeHint().expandedTo(d->minimumSize()).width(), CaptionMinimumWidth(*d));
}

TEST_F(DealingsDialogs, FindAnInvestor)
{
    Install(DealingsSample());
    // With kFindContains set to 1, "gate" matches inside "Northgate Capital" and not only at the
    // start of a name.
    Config().optionsA.data()[OptionBlockA::kFindContains] = 1; // anywhere in the name
    CFindInvestorDlg dialog(std::span<const RecordCursor>(rows).first(3), QStringLiteral("gate"));
    QPushButton* ok = dialog.findChild<QPushButton*>(QStringLiteral("1"));
    ASSERT_EQ(dialog.list()->count(), 1); // the fourth entry is not a row of the view
    EXPECT_EQ(dialog.list()->item(0)->text(), QStringLiteral("Northgate Capital"));
    // With one match, chosen() is that row's record without any click.
    EXPECT_EQ(dialog.chosen(), rows[2].record);
    SaveRender(RenderWidget(dialog), QStringLiteral("dealings-find-investor"));

    // When nothing matches, the list holds one placeholder item and chosen() is nullptr. The OK
    // button is found by the object name "1" and is checked only if it exists.
    dialog.edit()->setText(QStringLiteral("zz"));
    ASSERT_EQ(dialog.list()->count(), 1);
    EXPECT_EQ(dialog.list()->item(0)->text(), QStringLiteral("No match found"));
    EXPECT_EQ(dialog.chosen(), nullptr);
    if (ok) {
        EXPECT_FALSE(ok->isEnabled());
    }

    // Checking the first-letter box writes 0 back to kFindContains in the live config. "MARG" in
    // capitals matches all three rows the dialog was given.
    dialog.edit()->setText(QStringLiteral("MARG"));
    dialog.firstLetterBox()->setChecked(true);
    EXPECT_EQ(dialog.list()->count(), 3);
    EXPECT_EQ(Config().optionsA.data()[OptionBlockA::kFindContains], 0);
}

TEST_F(DealingsDialogs, WeeklyStatisticsGraphAndTable)
{
    Install(dev::BuildDemoDealings(dev::BuildDemoDatabase(std::chrono::sys_days{std::chrono::year{2026} / 12 / 8})));
    const WeeklyTables tables = BuildWeeklyTables(DealingsMainBlock, DealingsInfo(), DealingsCodingTables());
    CDealingsStatsDlg dialog(0x0F, tables);
    dialog.resize(720, 460);
    // The graph's request starts at the first week of the tables it was given.
    EXPECT_EQ(dialog.graph()->request().first, tables.first);
    SaveRender(RenderWidget(dialog), QStringLiteral("dealings-stats-graph"));

    dialog.findChildren<QCheckBox*>()[2]->setChecked(true); // smoothing
    EXPECT_TRUE(dialog.graph()->request().smooth);
    SaveRender(RenderWidget(dialog), QStringLiteral("dealings-stats-graph-smoothed"));

    // toggleTable hides the graph and shows the table. The table's lines match WeeklyTableLines
    // with both groups on, and button 18121 then offers to go back to the graph.
    dialog.toggleTable();
    EXPECT_TRUE(dialog.graph()->isHidden());
    EXPECT_EQ(dialog.table()->topLevelItemCount(), int(WeeklyTableLines(tables, true, true).size()));
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("18121"))->text(), QStringLiteral("Graph >>"));
    SaveRender(RenderWidget(dialog), QStringLiteral("dealings-stats-table"));

    // Neither group: no graph, an empty table.
    dialog.findChildren<QCheckBox*>()[0]->setChecked(false);
    // With both group boxes unchecked, the table is rebuilt with no lines; toggling again shows
    // the graph for the no-data render.
    dialog.findChildren<QCheckBox*>()[1]->setChecked(false);
    EXPECT_EQ(dialog.table()->topLevelItemCount(), 0);
    dialog.toggleTable();
    SaveRender(RenderWidget(dialog), QStringLiteral("dealings-stats-no-data"));
}

} // namespace
