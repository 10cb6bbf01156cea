// Tests of the trading-times list: banding, selection, the in-place editor, the divider and scrolling.
#include "shell/ui/TimesListBox.h"

#include "core/ui/PenSelect.h"
#include "shell/TimesListRules.h"
#include "shell/ui/ControlLook.h"
#include "shell/ui/FilteredEdit.h"
#include "shell/ui/TimeEdit.h"
#include "support/ui/ControlDialog.h"
#include "support/ui/Render.h"

#include <QCursor>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace qv;
using test::SendMouse;

namespace {

// Row times are seconds after midnight.
constexpr int kHour = 3600;

struct TimesListFixture : ::testing::Test {
    test::ControlDialog dialog;
    // The dialog is the list's parent and deletes it.
    CTimesListBox* list = new CTimesListBox(&dialog);

    void SetUp() override
    {
        // Builds ten rows, an opening row and a closing row for each exchange. London opens at
        // 08:00 and closes 8h30 later at 16:30, which is row 1. New York opens at 18:00 (row 4)
        // and closes at 26:30 mod 24, i.e. 02:30. Each opening is 5 hours after the last, wrapping
        // past midnight: Tokyo 23:00, Sydney 04:00.
        const char* exchanges[] = {"London", "Frankfurt", "New York", "Tokyo", "Sydney"};
        int opening = 8 * kHour;
        for (const char* name : exchanges) {
            list->AddRow(QStringLiteral("%1 opens\tGMT").arg(QLatin1String(name)), opening);
            list->AddRow(QStringLiteral("%1 closes\tGMT").arg(QLatin1String(name)), (opening + 8 * kHour + 1800) % (24 * kHour));
            opening = (opening + 5 * kHour) % (24 * kHour);
        }
        // The list is eight rows tall plus its frame, so the ten rows scroll.
        list->setGeometry(10, 10, 280, 8 * list->rowHeight() + 2 * list->frameWidth());
        list->SetEditorDialog(&dialog);
        dialog.show();
        // The dialog must be active for clicks and typed keys to reach the list and its editor.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QApplication::processEvents();
    }

    QWidget* view() { return list->viewport(); }
    // x = 20 lies left of the divider, which sits at half the viewport width.
    QPoint RowPoint(int row, int x = 20)
    {
        return QPoint(x, list->visualItemRect(list->item(row)).center().y());
    }
};

TEST_F(TimesListFixture, RowsAreBandedByExchange)
{
    QImage image = test::RenderWidget(*list);
    const uint32_t band = BandColour(SystemColourWord(SystemColour::Window), SystemColourWord(SystemColour::Highlight));
    const uint32_t window = SystemColourWord(SystemColour::Window);
    // The render covers the whole list, frame included, so viewport points are shifted by the
    // viewport's position inside it.
    const QPoint offset = view()->mapTo(list, QPoint(0, 0));
    for (int row : {0, 1, 2, 3, 4, 5}) {
        // Samples just inside each row's top-left corner, clear of any text.
        QPoint p = list->visualItemRect(list->item(row)).topLeft() + QPoint(1, 2) + offset;
        EXPECT_EQ(WordFromColour(image.pixelColor(p)), IsBandRow(row) ? band : window) << row;
    }
    EXPECT_EQ(list->divider(), view()->width() / 2) << "half the row width once drawn";
}

TEST_F(TimesListFixture, AClickOnTheSelectedRowOpensTheEditorAndAnotherRowCommits)
{
    test::Click(view(), RowPoint(1));
    EXPECT_EQ(list->hotRow(), 1);
    EXPECT_EQ(list->editor(), nullptr) << "the first click only selects";
    // A second click on the already selected row opens the editor.
    test::Click(view(), RowPoint(1));
    ASSERT_NE(list->editor(), nullptr);
    EXPECT_EQ(list->editRow(), 1);
    EXPECT_EQ(list->editor()->controlId(), CTimesListBox::kEditorId);
    EXPECT_EQ(list->editor()->x(), list->divider() + 3);
    EXPECT_EQ(list->editor()->edit()->text(), QStringLiteral("16:30"));
    // The whole time is selected, so typing replaces it.
    EXPECT_EQ(list->editor()->edit()->selectedText(), QStringLiteral("16:30"));
    test::SaveRender(test::RenderWidget(dialog), QStringLiteral("times-list-editing"));

    QTest::keyClicks(list->editor()->edit(), QStringLiteral("17:15"));
    // Clicking another row commits the edit, storing 17*3600 + 15*60 = 62100 seconds. It also
    // records the row that was left as previousRow.
    test::Click(view(), RowPoint(3));
    EXPECT_EQ(list->editor(), nullptr);
    EXPECT_EQ(list->RowTime(1), 17 * kHour + 15 * 60);
    EXPECT_EQ(list->hotRow(), 3);
    EXPECT_EQ(list->previousRow(), 1);
}

TEST_F(TimesListFixture, ADoubleClickOpensTheEditorAndCancellingKeepsTheTime)
{
    // Press, release, double-click, release: the same sequence a real double-click delivers.
    SendMouse(view(), QEvent::MouseButtonPress, RowPoint(4));
    SendMouse(view(), QEvent::MouseButtonRelease, RowPoint(4));
    SendMouse(view(), QEvent::MouseButtonDblClick, RowPoint(4));
    SendMouse(view(), QEvent::MouseButtonRelease, RowPoint(4));
    ASSERT_NE(list->editor(), nullptr);
    EXPECT_EQ(list->editRow(), 4);
    QTest::keyClicks(list->editor()->edit(), QStringLiteral("23:00"));
    // CancelEdit drops the typed text and clears the selection.
    list->CancelEdit();
    EXPECT_EQ(list->editor(), nullptr);
    EXPECT_EQ(list->RowTime(4), 18 * kHour);
    EXPECT_EQ(list->hotRow(), -1);
    EXPECT_TRUE(list->selectedItems().isEmpty());

    // Exchange 2 (New York) selects row 2*2 = 4, its opening row.
    list->SelectExchange(2);
    EXPECT_EQ(list->hotRow(), 4);
    EXPECT_EQ(list->currentRow(), 4);
}

// In the options sheet, Return and Escape in the field end the field's edit, storing the time or
// not (Escape also leaving no row selected), and leave the sheet open.
TEST_F(TimesListFixture, ReturnAndEscapeInTheFieldEndItsEditNotTheDialog)
{
    // A default button wired to accept would close the dialog if the field let Return through. The
    // checks below show that it does not.
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        const int before = list->RowTime(2);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease})
            SendMouse(view(), type, RowPoint(2));
        ASSERT_NE(list->editor(), nullptr) << key;
        // Return commits 09:15. Enter and Escape type 10:45, which Enter stores and Escape
        // discards.
        const QString typed = key == Qt::Key_Return ? QStringLiteral("09:15") : QStringLiteral("10:45");
        QTest::keyClicks(list->editor()->edit(), typed);
        QTest::keyClick(list->editor()->edit(), Qt::Key(key));
        EXPECT_TRUE(dialog.isVisible()) << key;
        // A result of 0 means the dialog has not been accepted.
        EXPECT_EQ(dialog.result(), 0) << key;
        EXPECT_EQ(list->editor(), nullptr) << key;
        EXPECT_EQ(list->RowTime(2), key == Qt::Key_Escape ? before : ParseTimeText(typed.toStdString())) << key;
        EXPECT_EQ(list->hotRow(), key == Qt::Key_Escape ? -1 : 2) << key;
        EXPECT_EQ(list->selectedItems().isEmpty(), key == Qt::Key_Escape) << "Escape leaves no row selected";
    }
}

TEST_F(TimesListFixture, TheDividerIsDraggedAndKeptInsideTheList)
{
    const int divider = list->divider();
    // Pressing just right of the divider starts a drag instead of selecting a row.
    SendMouse(view(), QEvent::MouseButtonPress, QPoint(divider + 3, 5));
    EXPECT_TRUE(list->dragging());
    // Moving to x = 2 clamps the line to 10, and the pointer is moved back onto it.
    SendMouse(view(), QEvent::MouseMove, QPoint(2, 5));
    EXPECT_EQ(list->dragX(), 10);
    EXPECT_EQ(view()->mapFromGlobal(QCursor::pos()), QPoint(10, 5)) << "the pointer stays with the line";
    SendMouse(view(), QEvent::MouseButtonRelease, QPoint(-30, 5));
    EXPECT_FALSE(list->dragging());
    EXPECT_EQ(list->divider(), 10);

    // x = 12 lies beside the divider, which now sits at 10.
    SendMouse(view(), QEvent::MouseButtonPress, QPoint(12, 5));
    SendMouse(view(), QEvent::MouseButtonRelease, QPoint(view()->width() + 50, 5));
    // The right-hand limit is 10 pixels inside the viewport, matching the left-hand one.
    EXPECT_EQ(list->divider(), view()->width() - 10);
    EXPECT_EQ(list->hotRow(), -1) << "dragging selects nothing";
}

TEST_F(TimesListFixture, TheWheelScrollsALineAndTheEditorMovesWithItsRow)
{
    test::Click(view(), RowPoint(3));
    test::Click(view(), RowPoint(3));
    ASSERT_NE(list->editor(), nullptr);
    const int before = list->editor()->y();
    // One wheel notch (120) downward moves the scroll bar by 1, a single row here. The open editor
    // moves up by one rowHeight with its row.
    QWheelEvent down(QPointF(20, 20), QPointF(view()->mapToGlobal(QPoint(20, 20))), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view(), &down);
    QApplication::processEvents();
    EXPECT_EQ(list->verticalScrollBar()->value(), 1);
    EXPECT_EQ(list->editor()->y(), before - list->rowHeight());
    // The opposite notch scrolls back and returns the editor to its first position.
    QWheelEvent up(QPointF(20, 20), QPointF(view()->mapToGlobal(QPoint(20, 20))), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view(), &up);
    QApplication::processEvents();
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    EXPECT_EQ(list->editor()->y(), before);
}

} // namespace
