// The shared list controls: grid rows in columns with their display commands, keys passed between the
// find dialogs' list and edit, and item tooltips.
#include "core/ConfigState.h"
#include "shell/ui/GridListBox.h"
#include "shell/ui/ItemListBox.h"
#include "shell/ui/KeyForwarding.h"
#include "support/ui/Render.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

using namespace qv;
using namespace qv::test;

namespace {

struct OptionsGuard {
    OptionBlockA saved = Config().optionsA;
    ~OptionsGuard() { Config().optionsA = saved; }
};

// A dialog that records the keys its controls hand it.
class KeyRecorder : public QDialog {
public:
    std::vector<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

// A window that records the mouse presses, double clicks and releases it is given.
class ClickRecorder : public QWidget {
public:
    std::vector<QEvent::Type> got;

protected:
    void mousePressEvent(QMouseEvent* event) override { got.push_back(event->type()); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { got.push_back(event->type()); }
    void mouseReleaseEvent(QMouseEvent* event) override { got.push_back(event->type()); }
};

// Sends a mouse event of the button at the global point, stamped with the time in milliseconds.
void SendMouse(QWidget* to, QEvent::Type type, const QPoint& global, Qt::MouseButton button, quint64 time)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(to->mapFromGlobal(global)), QPointF(global), button, held, Qt::NoModifier);
    event.setTimestamp(time);
    QApplication::sendEvent(to, &event);
}

} // namespace

TEST(OwnerDrawnLists, GridColumnsAndPieces)
{
    GridColumns columns = EvenGridColumns(300, 3);
    EXPECT_EQ(columns.stops[0], 10);
    EXPECT_EQ(columns.stops[1], 110);
    EXPECT_EQ(columns.stops[2], 210);
    EXPECT_EQ(EvenGridColumns(30, 3).stops[0], 1); // w / 6 when that is less than 10
    QString many;
    for (int i = 0; i < 20; ++i)
        many += QStringLiteral("p%1\t").arg(i);
    QStringList pieces = GridPieces(many);
    ASSERT_EQ(pieces.size(), kGridPieces);
    EXPECT_EQ(pieces.last(), QStringLiteral("p15"));
}

TEST(OwnerDrawnLists, GridCommandsToggleTheProgramWideFlags)
{
    OptionsGuard guard;
    QWidget window;
    window.setGeometry(50, 60, 400, 300);
    CGridListBox grid(true, &window);
    QSignalSpy changed(&grid, &CGridListBox::priceListFlagsChanged);
    EXPECT_TRUE(grid.OnCommand(26208));
    EXPECT_TRUE(GridListLines());
    EXPECT_TRUE(grid.OnCommand(26220));
    EXPECT_TRUE(PriceListFlag(2));
    EXPECT_TRUE(grid.OnCommand(26664));
    EXPECT_TRUE(PriceListFlag(4));
    EXPECT_EQ(window.width(), 550);
    EXPECT_TRUE(grid.OnCommand(26665));
    EXPECT_EQ(window.width(), 300);
    EXPECT_TRUE(grid.OnCommand(26207));
    EXPECT_TRUE(grid.OnCommand(26774)); // clears 2-5, keeps 1
    EXPECT_TRUE(PriceListFlag(1));
    for (int n = 2; n <= 5; ++n)
        EXPECT_FALSE(PriceListFlag(n)) << n;
    EXPECT_EQ(changed.count(), 5);
    EXPECT_FALSE(grid.OnCommand(12345));
}

TEST(OwnerDrawnLists, GridRowsDrawInColumnsWithLines)
{
    ASSERT_TRUE(FontsAvailable());
    OptionsGuard guard;
    SetGridListLines(true);
    CGridListBox grid(true);
    grid.resize(360, 120);
    grid.SetColumnCount(3);
    grid.addItem(QStringLiteral("Barclays\t212.5p\t+1.2%"));
    grid.addItem(QStringLiteral("A very long name that cannot fit its column\t1,234p\t-0.4%"));
    grid.addItem(QStringLiteral("Tesco\t301p\t0.0%"));
    grid.setCurrentRow(1);
    QImage image = RenderWidget(grid);
    SaveRender(image, "grid-list");
    EXPECT_EQ(grid.sizeHintForRow(0), kGridRowHeight);
}

// A list of many choices (the backfill days): a click adds or drops its row, Shift+click adds the rows
// from the last one clicked, and a click after that still drops one alone.
TEST(OwnerDrawnLists, ShiftClickInAListOfManyChoicesAddsTheRowsBetween)
{
    CGridListBox grid(true);
    grid.resize(300, 200);
    grid.setSelectionMode(QAbstractItemView::MultiSelection);
    for (int day = 1; day <= 8; ++day)
        grid.addItem(QStringLiteral("%1/12/26").arg(day));
    grid.show();
    const auto click = [&](int row, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, grid.visualItemRect(grid.item(row)).center());
    };
    const auto selected = [&] {
        std::vector<int> rows;
        for (int row = 0; row < grid.count(); ++row)
            if (grid.item(row)->isSelected())
                rows.push_back(row);
        return rows;
    };
    click(1);
    click(6);
    EXPECT_EQ(selected(), (std::vector<int>{1, 6}));
    click(3, Qt::ShiftModifier);
    EXPECT_EQ(selected(), (std::vector<int>{1, 3, 4, 5, 6}));
    click(4);
    EXPECT_EQ(selected(), (std::vector<int>{1, 3, 5, 6}));
}

TEST(OwnerDrawnLists, KeysGoWhereTheyBelong)
{
    KeyRecorder dialog;
    auto* list = new CSmallListBox(&dialog);
    auto* edit = new CKeyEdit(&dialog);
    list->addItems({QStringLiteral("one"), QStringLiteral("two")});
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_B);    // a letter reaches the dialog, not the list
    QTest::keyClick(list, Qt::Key_Down); // a move stays in the list
    EXPECT_EQ(list->currentRow(), 1);
    QTest::keyClick(edit, Qt::Key_X);
    QTest::keyClick(edit, Qt::Key_PageDown);
    EXPECT_EQ(edit->text(), QStringLiteral("x"));
    EXPECT_EQ(dialog.keys, (std::vector<int>{Qt::Key_B, Qt::Key_PageDown}));

    QSignalSpy chosen(list, &QListWidget::itemDoubleClicked);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(chosen.count(), 1); // one click chooses

    CKeyForwardButton button(QStringLiteral("A"), &dialog);
    QSignalSpy forwarded(&button, &CKeyForwardButton::keyForwarded);
    QSignalSpy clicked(&button, &QPushButton::clicked);
    QKeyEvent shiftQ(QEvent::KeyPress, Qt::Key_Q, Qt::ShiftModifier, QStringLiteral("Q"));
    QApplication::sendEvent(&button, &shiftQ);
    ASSERT_EQ(forwarded.count(), 1);
    EXPECT_EQ(forwarded.first().at(0).toInt(), int(Qt::Key_Q));
    EXPECT_EQ(forwarded.first().at(1).toInt(), int(Qt::ShiftModifier));
    EXPECT_EQ(forwarded.first().at(2).toString(), QStringLiteral("Q"));
    QTest::keyClick(&button, Qt::Key_Space); // Space still presses the button
    EXPECT_EQ(forwarded.count(), 1);
    EXPECT_EQ(clicked.count(), 1);
}

// One click in a small list box chooses and its dialog closes under the pointer. The rest of that click,
// and the second click of a double click, reach no window behind it; a click after the double-click time,
// beyond its distance or of another button does.
TEST(OwnerDrawnLists, TheRestOfAChoosingClickReachesNoWindowBehind)
{
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    using Events = std::vector<QEvent::Type>;
    const Events passed{QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
    struct Case {
        const char* name;
        int after, across;
        Qt::MouseButton button;
        Events reaching;
    };
    const Case cases[] = {
        {"the second click of a double click", 1, 0, Qt::LeftButton, {}},
        {"a click after the double-click time", interval + 1, 0, Qt::LeftButton, passed},
        {"a click beyond the double-click distance", 1, distance + 3, Qt::LeftButton, passed},
        {"a click of another button", 1, 0, Qt::RightButton, passed},
    };
    quint64 time = 1'000'000;
    for (const Case& c : cases) {
        time += 100'000;
        QDialog dialog;
        auto* list = new CSmallListBox(&dialog);
        list->addItem(QStringLiteral("Demo Portfolio"));
        QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
        dialog.show();
        ClickRecorder behind;
        const QPoint at = list->viewport()->mapToGlobal(list->visualItemRect(list->item(0)).center());
        SendMouse(list->viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton, time);
        EXPECT_FALSE(dialog.isVisible()) << c.name << ": one click chooses";
        SendMouse(&behind, QEvent::MouseButtonRelease, at, Qt::LeftButton, time + 1);
        const QPoint second = at + QPoint(c.across, 0);
        SendMouse(&behind, QEvent::MouseButtonPress, second, c.button, time + quint64(c.after));
        if (c.after < interval && c.across == 0 && c.button == Qt::LeftButton)
            SendMouse(&behind, QEvent::MouseButtonDblClick, second, c.button, time + quint64(c.after));
        SendMouse(&behind, QEvent::MouseButtonRelease, second, c.button, time + quint64(c.after) + 1);
        EXPECT_EQ(behind.got, c.reaching) << c.name;
        // The watch is over: one more click, straight after, reaches the window.
        behind.got.clear();
        SendMouse(&behind, QEvent::MouseButtonPress, at, Qt::LeftButton, time + quint64(c.after) + 2);
        SendMouse(&behind, QEvent::MouseButtonRelease, at, Qt::LeftButton, time + quint64(c.after) + 3);
        EXPECT_EQ(behind.got, passed) << c.name;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(OwnerDrawnLists, ItemTipsComeFromTheArray)
{
    CItemListBox list;
    list.resize(200, 100);
    list.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    list.SetItem(1, QStringLiteral("Second item"));
    EXPECT_EQ(list.TipAt(list.visualItemRect(list.item(1)).center()), QStringLiteral("Second item"));
    EXPECT_TRUE(list.TipAt(list.visualItemRect(list.item(2)).center()).isEmpty()); // beyond the array
    list.RemoveAll();
    EXPECT_EQ(list.count(), 0);
}
