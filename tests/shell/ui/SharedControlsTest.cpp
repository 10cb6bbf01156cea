// The price list box and its editor, the list cell tip, the sector list and the table-library button,
// each hosted in a small test dialog.
#include "devtools/lib/TempFolder.h"
#include "platform/Beep.h"
#include "shell/ColumnFormatter.h"
#include "shell/PriceListRules.h"
#include "shell/ui/LibraryButton.h"
#include "shell/ui/ListCtrlEx.h"
#include "shell/ui/PopupListTip.h"
#include "shell/ui/PriceListBox.h"
#include "shell/ui/RefusedKey.h"
#include "support/FakeMessageBox.h"
#include "support/ui/ControlDialog.h"
#include "support/ui/Render.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QWidgetAction>
#include <gtest/gtest.h>

#include <fstream>

using namespace qv;

namespace {

// Hosts a price list box over six prices in a small dialog. The box writes into this fixture's own
// prices array (the tests read prices[] after a key), and every write is recorded in changed
// through priceChanged.
struct PriceListFixture : ::testing::Test {
    test::ControlDialog dialog;
    test::FakeMessageBox box;
    CPriceListBox* list = new CPriceListBox(&dialog);
    // Rows show newest first, so row r shows element 5 - r: row 0 is 103.00, row 1 is 102.0 and
    // row 3 is the holiday element 2.
    float prices[6] = {100.0f, 101.5f, kHolidayPrice, 99.25f, 102.0f, 103.0f};
    // Element indices reported by priceChanged, in order; a whole-list command reports -1.
    std::vector<int> changed;
    int beeps = 0;
    // The beep handler replaced in SetUp, restored in TearDown so the counting lambda never
    // outlives the fixture.
    BeepHandler previousBeep;

    void SetUp() override
    {
        // PriceListDisplay() holds display flags shared by every box and every test, so it is
        // reset here and again in TearDown to keep one test's flags out of the next.
        PriceListDisplay() = {};
        auto* third = new QLabel("Change", &dialog);
        third->setObjectName("2837");
        third->move(130, 4);
        auto* fourth = new QLabel("%", &dialog);
        fourth->setObjectName("1089");
        fourth->move(200, 4);
        list->setGeometry(10, 24, 290, 200);
        // Day text for an element is its index plus two, padded to two digits: element 0 reads "02
        // Mar" and element 5 reads "07 Mar".
        list->setDayText([](int element) { return QString("Mon\t%1 Mar").arg(element + 2, 2, 10, QChar('0')); });
        list->setPrices(prices, 6);
        QObject::connect(list, &CPriceListBox::priceChanged, [this](int element) { changed.push_back(element); });
        previousBeep = SetBeepHandler([this] { ++beeps; });
        dialog.show();
        // Focus and processed events are needed before QTest key clicks reach the list.
        list->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        SetBeepHandler(previousBeep);
        PriceListDisplay() = {};
    }
};

} // namespace

TEST_F(PriceListFixture, RowsShowNewestFirstAndMarksNeedASelectedRow)
{
    // The change is the price less the day before's: 103.00 - 102.00 = +1.00.
    EXPECT_EQ(list->item(0)->text(), "Mon\t07 Mar\t103.00\t+1.00") << "row 0 shows the last element";
    // A holiday shows Closed and keeps an empty change field.
    EXPECT_EQ(list->item(3)->text(), "Mon\t04 Mar\tClosed\t");
    int unit = list->fontMetrics().averageCharWidth();
    // The stops are checked in quarter character widths: with an average width of 8, the first two
    // are 4 and 60.
    EXPECT_EQ(list->columnStops().mid(0, 2), (QList<int>{2 * unit / 4, 30 * unit / 4}));

    // With no current row, a mark key, Return and a digit each do nothing.
    list->setCurrentRow(-1);
    QTest::keyClick(list, Qt::Key_M);
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClick(list, Qt::Key_5);
    EXPECT_TRUE(changed.empty()) << "with no row selected nothing is written";
    EXPECT_EQ(list->editor(), nullptr);

    // Row 1 is element 4, so both marks land on prices[4] and each reports element 4.
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_M);
    EXPECT_EQ(prices[4], kMissingPrice);
    QTest::keyClick(list, Qt::Key_C);
    EXPECT_EQ(prices[4], kHolidayPrice);
    EXPECT_EQ(changed, (std::vector<int>{4, 4}));
    EXPECT_EQ(list->currentRow(), 1);
    // Tab and Shift+Tab move the current row even with no editor open.
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_EQ(list->currentRow(), 2);
    QTest::keyClick(list, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(list->currentRow(), 1);

    // After this command row 0 shows element 0, and priceChanged carries -1 instead of an element.
    list->onCommand(26206);
    EXPECT_TRUE(list->item(0)->text().startsWith("Mon\t02 Mar\t100.00")) << "oldest first";
    EXPECT_EQ(changed.back(), -1);
}

// Laid out beside other controls, as the share editor lays it, the box keeps room for its change
// column: the widest change stays inside the viewport whether the column is shown or not.
TEST(PriceListLayout, TheBoxIsNeverNarrowerThanItsColumnsNorScrollsAcross)
{
    // Reset first, because the percent command in the loop below changes the shared flags and the
    // box's widths.
    PriceListDisplay() = {};
    QDialog dialog;
    auto* box = new CPriceListBox(&dialog);
    auto* layout = new QHBoxLayout(&dialog);
    layout->addWidget(box, 1);
    // A wide label competes for room, so the box only keeps its columns if its own size hint
    // claims them.
    layout->addWidget(new QLabel(QString(60, QChar('x')), &dialog));
    float prices[2] = {50.0f, 97.75f};
    box->setDayText([](int element) { return QString("Thu\t%1/12/26").arg(element + 2); });
    box->setPrices(prices, 2);
    // The first pass checks the box without the percentage column; the second sends command 26220
    // and confirms the shared flag turned on.
    for (bool percent : {false, true}) {
        if (percent)
            box->onCommand(26220);
        ASSERT_EQ(PriceListDisplay().percent, percent);
        dialog.resize(dialog.minimumSizeHint());
        dialog.show();
        QApplication::processEvents();
        const QStringList pieces = box->item(0)->text().split('\t');
        // The last field starts at the stop with the field's index; with four fields that is stop
        // 3. Its end is that stop plus the text's width.
        const int lastStart = box->columnStops().value(pieces.size() - 1);
        EXPECT_GE(box->viewport()->width(), lastStart + box->fontMetrics().horizontalAdvance(pieces.last()))
            << pieces.join(' ').toStdString();
        EXPECT_FALSE(box->horizontalScrollBar()->isVisible()) << "the rows fit: nothing to scroll across";
    }
    // The loop left the percent flag on, so it is cleared for later tests.
    PriceListDisplay() = {};
}

TEST_F(PriceListFixture, TheEditorCommitsMovesCancelsAndBeepsAtTheEnd)
{
    // Return on row 0 opens the editor over element 5 with its price to two places.
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_NE(list->editor(), nullptr);
    EXPECT_EQ(list->editor()->text(), "103.00");
    // The editor opens over the price: the row's date stays readable beside it.
    const QRect row = list->visualItemRect(list->item(0));
    // The date ends at the second stop plus the width of "07 Mar". The editor's left edge must
    // fall between there and the third stop.
    const int dateEnd = row.left() + list->columnStops()[1] + list->fontMetrics().horizontalAdvance("07 Mar");
    EXPECT_GE(list->editor()->geometry().left(), dateEnd);
    EXPECT_LE(list->editor()->geometry().left(), row.left() + list->columnStops()[2]);
    list->editor()->clear();
    // The refused-key count is global, so only its growth over this typing is checked.
    const int told = RefusedKeysTold().count;
    QTest::keyClicks(list->editor(), "12x.5");
    EXPECT_EQ(list->editor()->text(), "12.5") << "only digits, \".\" and the marks are typed";
    EXPECT_EQ(RefusedKeysTold().count - told, 1) << "the refused letter is told, not dropped unseen";
    // A render is saved only when fonts exist, so no assertion depends on it.
    if (test::FontsAvailable())
        test::SaveRender(test::RenderWidget(dialog), "price_list_editing");
    // Tab commits 12.5 to element 5, then moves to row 1 and keeps an editor open on element 4.
    QTest::keyClick(list->editor(), Qt::Key_Tab);
    EXPECT_FLOAT_EQ(prices[5], 12.5f);
    EXPECT_EQ(changed, std::vector<int>{5});
    EXPECT_EQ(list->currentRow(), 1);
    ASSERT_NE(list->editor(), nullptr) << "the editor moves to the next row";
    EXPECT_EQ(list->editor()->element(), 4);

    // A zero price is refused with kBadPriceMessage through the fake box, and element 4 keeps
    // 102.0.
    list->editor()->setText("0");
    QTest::keyClick(list->editor(), Qt::Key_Return);
    ASSERT_EQ(box.texts().size(), 1u);
    EXPECT_EQ(box.texts()[0], kBadPriceMessage);
    EXPECT_FLOAT_EQ(prices[4], 102.0f) << "0 stores nothing";

    // Escape closes the editor without storing.
    QTest::keyClick(list->editor(), Qt::Key_Escape);
    EXPECT_EQ(list->editor(), nullptr);

    // Row 5 is element 0, the oldest. A digit opens the editor seeded with it; Tab on this last
    // row commits, beeps once and closes.
    list->setCurrentRow(5);
    QTest::keyClick(list, Qt::Key_7);
    ASSERT_NE(list->editor(), nullptr);
    EXPECT_EQ(list->editor()->text(), "7") << "a digit opens the editor with it";
    QTest::keyClick(list->editor(), Qt::Key_Tab);
    EXPECT_FLOAT_EQ(prices[0], 7.0f);
    EXPECT_EQ(beeps, 1) << "Tab on the last row beeps";
    EXPECT_EQ(list->editor(), nullptr);
}

TEST_F(PriceListFixture, ContextMenuChecksTheFlags)
{
    PriceListDisplay().lines = true;
    // createContextMenu hands back a new menu, owned and deleted here.
    std::unique_ptr<QMenu> menu(list->createContextMenu());
    std::map<uint32_t, bool> checks;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            checks[action->data().toUInt()] = action->isChecked();
    // Separators are skipped, so four checkable commands are expected. The only flag set is lines,
    // and only the action with data 26208 is expected checked.
    EXPECT_EQ(checks.size(), 4u);
    EXPECT_TRUE(checks[26208]);
    EXPECT_FALSE(checks[26206]);
    EXPECT_FALSE(checks[26220]);
}

// Each day shows its change from the day before, and the percentage, when asked for, in a fifth
// column of its own; a day without a price on either side has no change but keeps the column.
TEST_F(PriceListFixture, TheChangeAndThePercentageHaveTheirOwnColumns)
{
    struct Row {
        int row;
        const char* price;
        const char* change;
        // A null percentage means the row has no fifth field, not an empty one.
        const char* percent; // null: no percentage field
    };
    // Percentages are the change over the day before: 1.00 / 102.00 gives +1.0%, 2.75 / 99.25
    // gives +2.8%, and 1.50 / 100.00 gives +1.5%.
    const Row rows[] = {
        {0, "103.00", "+1.00", "+1.0%"},
        {1, "102.00", "+2.75", "+2.8%"},
        {2, "99.25", "", nullptr}, // after a closed day
        {3, "Closed", "", nullptr},
        {4, "101.50", "+1.50", "+1.5%"},
        {5, "100.00", "", nullptr}, // the first day
    };
    for (bool percent : {false, true}) {
        if (percent)
            list->onCommand(26220);
        ASSERT_EQ(PriceListDisplay().percent, percent);
        const QList<int> stops = list->columnStops();
        // There is one stop per column: four without the percentage, five with it.
        ASSERT_EQ(stops.size(), percent ? 5 : 4);
        for (const Row& r : rows) {
            const QStringList pieces = list->item(r.row)->text().split('\t');
            ASSERT_GE(pieces.size(), 4) << r.row;
            EXPECT_EQ(pieces[2], r.price) << r.row;
            EXPECT_EQ(pieces[3], r.change) << r.row << " percent " << percent;
            EXPECT_EQ(pieces.size(), percent && r.percent ? 5 : 4) << r.row << " percent " << percent;
            if (percent && r.percent) {
                EXPECT_EQ(pieces[4], r.percent) << r.row;
            }
            EXPECT_LE(pieces.size(), stops.size()) << "every field has a column";
        }
    }
    if (test::FontsAvailable())
        test::SaveRender(test::RenderWidget(dialog), "price_list_changes");
}

namespace {

// A one-row view whose text width is 7 pixels a character with a 3 pixel margin. This lets the tip
// decide whether a cell's text fits, for example "ALM" at 21 pixels.
struct OneRowView : ListTipView {
    bool hasEntries() const override { return true; }
    TipListKind listKind() const override { return TipListKind::PlainList; }
    RecordCursor rowShare(int) const override { return {}; }
    int textWidth(const std::string& text) const override { return int(text.size()) * 7; }
    int cellMargin() const override { return 3; }
    std::string vgItem(int, int, PackedDate*) const override { return {}; }
};

} // namespace

TEST(PopupListTipTest, ShowsWithoutTakingTheMouseAndKeepsInsideTheLimit)
{
    // SetColumnFormatter returns the formatter it replaces, which is restored at the end. Previous
    // names come as one pipe-joined string.
    ColumnFormatter previous = SetColumnFormatter([](const RecordCursor&, uint32_t field) -> std::string {
        if (field == ColumnField::PreviousNames)
            return "Alpha Mining|Alpha Gold Mines|Alpha Prospecting";
        return field == ColumnField::Epic ? "ALM" : "Alpha Mining and Metals";
    });
    test::ControlDialog dialog;
    dialog.resize(400, 300);
    dialog.show();
    OneRowView view;
    CPopupListTip tip;
    tip.Create(0, 0, &dialog);
    // The tip must neither take mouse events nor activate, so the list under it keeps the mouse
    // and focus.
    EXPECT_TRUE(tip.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(tip.testAttribute(Qt::WA_ShowWithoutActivating));
    tip.SetState({false, false, true});
    // The cell is set at x 41; the expected position below is at x 40.
    tip.SetCell(41, 30, &view, 0, {ColumnField::PreviousNames, 1}, 60, dialog.font());

    // A delay only starts the timer; a delay of 0 shows the tip at once.
    tip.ShowAfter(400);
    EXPECT_TRUE(tip.timerRunning());
    EXPECT_FALSE(tip.isVisible());
    tip.ShowAfter(0);
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.content().subtitle, "Other previous names:");
    // The first previous name is left out of the body, and the two others are shown one per line.
    EXPECT_EQ(tip.content().body, "Alpha Gold Mines\nAlpha Prospecting");
    EXPECT_EQ(tip.pos(), dialog.mapToGlobal(QPoint(40, 30))) << "with a title, at the cell (left one less)";
    if (test::FontsAvailable())
        test::SaveRender(test::RenderWidget(tip), "list_cell_tip");

    // With a right limit of 100, the tip is moved left until its right edge sits exactly at x 100
    // in dialog coordinates.
    tip.SetRightLimit(100);
    tip.ShowNow();
    EXPECT_EQ(dialog.mapFromGlobal(tip.pos()).x() + tip.width(), 100) << "moved left to the limit";
    tip.Hide();
    EXPECT_FALSE(tip.isVisible());

    // "ALM" is 21 pixels in a 200 pixel cell. With every state flag off there is nothing more to
    // show, so ShowNow refuses.
    tip.SetCell(41, 30, &view, 0, {ColumnField::Epic, 1}, 200, dialog.font());
    tip.SetState({false, false, false});
    EXPECT_FALSE(tip.ShowNow()) << "a text that fits, with no extra information";
    SetColumnFormatter(previous);
}

TEST(ListCtrlExTest, ShadesBoldsAlignsAndSortsByHeaderClicks)
{
    SectorRow rows[] = {
        {{"Mining", "50.0", "12%"}, {50, 12}, 1, 2}, {{"Gold", "5.0", "3%"}, {5, 3}, 1, 6},
        {{"Coal", "7.0", "9%"}, {7, 9}, 1, 6},      {{"Banks", "30.0", "8%"}, {30, 8}, 2, 2},
        {{"Lenders", "3.0", "1%"}, {3, 1}, 2, 6},   {{"Total", "95.0", "33%"}, {95, 33}, 0, 8},
    };
    test::ControlDialog dialog;
    auto* list = new CListCtrlEx(&dialog);
    list->setGeometry(5, 5, 310, 230);
    list->SetHeaders({"Sector", "Value", "Share"});
    list->SetFirstData(rows, 6);
    dialog.show();
    SectorRowModel* model = list->rowModel();
    // Row 1 is shown indented by four spaces; row 0 is bold, and row 1 has no font role at all.
    EXPECT_EQ(model->data(model->index(1, 0), Qt::DisplayRole).toString(), "    Gold");
    EXPECT_TRUE(model->data(model->index(0, 0), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(model->data(model->index(1, 0), Qt::FontRole).isValid());
    EXPECT_EQ(model->data(model->index(0, 2), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);
    // Group 1 sets the marker: odd rows the window colour, even rows t2.
    EXPECT_EQ(model->data(model->index(2, 0), Qt::BackgroundRole).value<QColor>(),
              QColor(list->tints().t2.r, list->tints().t2.g, list->tints().t2.b));

    // The header signal is emitted directly. The sort reorders this test's own rows array, so
    // rows[] is read after each click.
    list->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(QString(rows[1].texts[0]), "Coal");
    list->horizontalHeader()->sectionClicked(0);
    EXPECT_TRUE(list->descending());
    // Descending puts Gold before Coal inside its group, while Mining stays first and Total stays
    // last in both orders.
    EXPECT_EQ(QString(rows[1].texts[0]), "Gold") << "the same header again reverses within the groups";
    EXPECT_EQ(QString(rows[0].texts[0]), "Mining");
    EXPECT_EQ(QString(rows[5].texts[0]), "Total");
    list->horizontalHeader()->sectionClicked(1);
    EXPECT_FALSE(list->descending()) << "another column sorts ascending";
    if (test::FontsAvailable())
        test::SaveRender(test::RenderWidget(dialog), "sector_list");
}

TEST(LibraryButtonTest, MenuOfLibraryFilesCommandsAndTheFolder)
{
    // Twenty table files, table10 to table29, each with header lines the menu can read.
    dev::TempFolder folder;
    for (int i = 0; i < 20; ++i)
        std::ofstream(folder / ("table" + std::to_string(10 + i) + ".tab"))
            << "!QV table\n!Income table " << i << "\n!Yield, cover and dividend columns for income seekers, set " << i << "\n";
    test::ControlDialog dialog;
    auto* button = new CLibraryButton("Library", &dialog);
    button->setGeometry(10, 10, 120, 26);
    button->setFolder(folder.path(), "tab");
    std::vector<uint32_t> commands;
    QObject::connect(button, &CLibraryButton::commandToParent, [&](uint32_t command) { commands.push_back(command); });
    dialog.show();

    std::unique_ptr<QMenu> menu(button->buildMenu());
    QList<QAction*> actions = menu->actions();
    // Sixteen of the twenty files get rows, followed by a separator and two commands. Row commands
    // run from 27223 to 27238, one apart.
    ASSERT_EQ(actions.size(), 19);
    EXPECT_NE(qobject_cast<QWidgetAction*>(actions[0]), nullptr) << "file rows are drawn by the button";
    EXPECT_EQ(actions[0]->data().toUInt(), 27223u);
    EXPECT_EQ(actions[15]->data().toUInt(), 27238u);
    EXPECT_TRUE(actions[16]->isSeparator());
    EXPECT_EQ(actions[17]->text(), "Open library folder...");
    EXPECT_EQ(actions[18]->text(), "Add current table to library");
    // Triggering the third row reports 27223 + 2 = 27225, and the last command reports 27221.
    menu->triggered(actions[2]);
    menu->triggered(actions[18]);
    EXPECT_EQ(commands, (std::vector<uint32_t>{27225, 27221}));
    if (test::FontsAvailable()) {
        menu->adjustSize();
        test::SaveRender(test::RenderWidget(*menu), "library_menu");
        test::SaveRender(test::RenderWidget(*button), "library_button");
    }

    test::FakeMessageBox box;
    std::vector<std::filesystem::path> opened;
    button->setFolderOpener([&](const std::filesystem::path& path) { opened.push_back(path); });
    // The folder now points at a subfolder that does not exist, so opening it first asks whether
    // to create it.
    button->setFolder(folder.path() / "Library", "tab");
    box.queue(MsgAnswer::No);
    // Answering No creates nothing and never calls the opener.
    menu->triggered(actions[17]);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "Library")) << "No creates nothing";
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(box.texts().size(), 1u);
    EXPECT_EQ(box.texts()[0], kNoLibraryFolderQuestion);
    box.queue(MsgAnswer::Yes);
    // Answering Yes creates the folder and calls the opener once.
    button->openFolder();
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "Library"));
    EXPECT_EQ(opened.size(), 1u);
    // Over the new, empty folder only the two commands remain.
    std::unique_ptr<QMenu> empty(button->buildMenu());
    EXPECT_EQ(empty->actions().size(), 2) << "no files: no separator";
}
