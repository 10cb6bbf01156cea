// The key press or click that closes a dialog does nothing more in the window beneath: the key's
// repeats and release, and the rest of the click, are taken; the next key or click goes through.
#include "shell/ui/DialogInputTail.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QCompleter>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QShortcut>
#include <QStyleHints>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace qv;

namespace {

// A window that counts what reaches it: one beneath a dialog, or a box a dialog opens.
template <class Base>
class Counting : public Base {
public:
    std::vector<QEvent::Type> seen;

protected:
    void keyPressEvent(QKeyEvent* event) override { seen.push_back(event->type()); }
    void keyReleaseEvent(QKeyEvent* event) override { seen.push_back(event->type()); }
    void mousePressEvent(QMouseEvent* event) override { seen.push_back(event->type()); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { seen.push_back(event->type()); }
    void mouseReleaseEvent(QMouseEvent* event) override { seen.push_back(event->type()); }
};
using Beneath = Counting<QWidget>;

// A dialog closed by a double click in it (as a file box takes a file), by a click's release (as
// OK does) or by a press (as a list that chooses on one click does).
class ClosingDialog : public QDialog {
protected:
    void mouseDoubleClickEvent(QMouseEvent*) override { accept(); }
    void mousePressEvent(QMouseEvent*) override
    {
        if (closeOnPress)
            accept();
    }
    void mouseReleaseEvent(QMouseEvent*) override
    {
        if (closeOnRelease)
            accept();
    }

public:
    bool closeOnRelease = false;
    bool closeOnPress = false;
};

class DialogInputTail : public ::testing::Test {
protected:
    DialogInputTail()
    {
        QCoreApplication::instance()->installEventFilter(&tail);
        beneath.show();
    }
    ~DialogInputTail() override { QCoreApplication::instance()->removeEventFilter(&tail); }

    void Key(QWidget* to, QEvent::Type type, int key, quint64 time, bool repeat = false)
    {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), repeat);
        event.setTimestamp(time);
        QApplication::sendEvent(to, &event);
    }
    // A click at the screen point `at`, wherever the window lies.
    void Mouse(QWidget* to, QEvent::Type type, QPoint at, quint64 time)
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, to->mapFromGlobal(at), at, Qt::LeftButton, buttons, Qt::NoModifier);
        event.setTimestamp(time);
        QApplication::sendEvent(to, &event);
    }

    CDialogInputTail tail;
    Beneath beneath;
};

TEST_F(DialogInputTail, TheKeyThatClosedADialogDoesNotGoOnBeneath)
{
    QDialog dialog;
    dialog.show();
    Key(&dialog, QEvent::KeyPress, Qt::Key_Escape, 100);
    ASSERT_FALSE(dialog.isVisible()) << "Escape closed the dialog";
    // Held a moment: the repeats, each a release and a press of one time, the first not always
    // marked as a repeat; then the release.
    Key(&beneath, QEvent::KeyRelease, Qt::Key_Escape, 600);
    Key(&beneath, QEvent::KeyPress, Qt::Key_Escape, 600);
    Key(&beneath, QEvent::KeyRelease, Qt::Key_Escape, 640, true);
    Key(&beneath, QEvent::KeyPress, Qt::Key_Escape, 640, true);
    Key(&beneath, QEvent::KeyRelease, Qt::Key_Escape, 660);
    EXPECT_TRUE(beneath.seen.empty());
    // Pressed again, the key is the window's.
    Key(&beneath, QEvent::KeyPress, Qt::Key_Escape, 900);
    Key(&beneath, QEvent::KeyRelease, Qt::Key_Escape, 950);
    EXPECT_EQ(beneath.seen, (std::vector<QEvent::Type>{QEvent::KeyPress, QEvent::KeyRelease}));

    // The release went where no one saw it (a window held behind the next dialog): the next press
    // is still the window's.
    beneath.seen.clear();
    dialog.show();
    Key(&dialog, QEvent::KeyPress, Qt::Key_Escape, 2000);
    ASSERT_FALSE(dialog.isVisible());
    Key(&beneath, QEvent::KeyPress, Qt::Key_Escape, 3500);
    EXPECT_EQ(beneath.seen, std::vector<QEvent::Type>{QEvent::KeyPress});
}

// Keys typed on faster than the dialog closed reach it after it has answered: they change nothing.
TEST_F(DialogInputTail, KeysQueuedForAClosedDialogAreDropped)
{
    QDialog dialog;
    auto* field = new QLineEdit(&dialog);
    dialog.show();
    QApplication::postEvent(field, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    QApplication::processEvents();
    EXPECT_EQ(field->text(), QStringLiteral("a")) << "an open dialog takes its keys";
    QApplication::postEvent(field, new QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b")));
    dialog.accept();
    QApplication::processEvents();
    EXPECT_EQ(field->text(), QStringLiteral("a"));
}

// A completion list closes as a letter typed leaves it nothing to offer; the next letter, queued for
// the list while it was up, belongs to the field it completes (as a file name typed in a print dialog).
TEST_F(DialogInputTail, ALetterQueuedForAClosedCompletionListReachesItsField)
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* completer = new QCompleter(QStringList{QStringLiteral("qvpipe.pdf"), QStringLiteral("report.pdf")}, field);
    field->setCompleter(completer);
    window.show();
    field->setFocus();
    field->setText(QStringLiteral("qv"));
    completer->setCompletionPrefix(field->text());
    completer->complete();
    QWidget* list = completer->popup();
    ASSERT_TRUE(list->isVisible());
    list->hide();
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
    QApplication::sendEvent(list, &letter);
    EXPECT_EQ(field->text(), QStringLiteral("qvk"));
    EXPECT_FALSE(CDialogInputTail::ClosesOnInput(*list));
}

// Return pressed on a dialog's OK asks a question with Yes as default: held a moment, its repeats must
// not answer it.
TEST_F(DialogInputTail, AKeyHeldDownDoesNotReachABoxItsPressOpened)
{
    QDialog dialog;
    dialog.show();
    Key(&dialog, QEvent::KeyPress, Qt::Key_Return, 100);
    Counting<QDialog> box;
    box.show();
    Key(&box, QEvent::KeyRelease, Qt::Key_Return, 600);
    Key(&box, QEvent::KeyPress, Qt::Key_Return, 600);
    Key(&box, QEvent::KeyRelease, Qt::Key_Return, 640, true);
    Key(&box, QEvent::KeyPress, Qt::Key_Return, 640, true);
    Key(&box, QEvent::KeyRelease, Qt::Key_Return, 660);
    EXPECT_TRUE(box.seen.empty());
    // Pressed again, the key answers the box; another key is the box's at once.
    Key(&box, QEvent::KeyPress, Qt::Key_Return, 900);
    Key(&box, QEvent::KeyRelease, Qt::Key_Return, 950);
    Key(&box, QEvent::KeyPress, Qt::Key_Escape, 960);
    EXPECT_EQ(box.seen, (std::vector<QEvent::Type>{QEvent::KeyPress, QEvent::KeyRelease, QEvent::KeyPress}));
}

TEST_F(DialogInputTail, TheRestOfTheClickThatClosedADialogDoesNotGoOnBeneath)
{
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const QPoint at(40, 40);
    struct Case {
        bool byRelease;     // OK's click, else a double click on a file
        bool secondClick;   // a second click follows at once, at the place
        quint64 laterBy;    // when the next click comes, after the one that closed the dialog: past
                            // the double-click time it is still taken as aimed at the dialog, for a while
        bool nextGoesThrough;
    };
    for (const Case& c : std::vector<Case>{{false, false, 0, false},
                                           {true, true, 50, false},
                                           {true, true, quint64(interval) + 50, false},
                                           {true, true, 1500, true}}) {
        beneath.seen.clear();
        ClosingDialog dialog;
        dialog.closeOnRelease = c.byRelease;
        dialog.setGeometry(0, 0, 200, 200);
        dialog.show();
        Mouse(&dialog, QEvent::MouseButtonPress, at, 1000);
        if (c.byRelease) {
            Mouse(&dialog, QEvent::MouseButtonRelease, at, 1010);
        } else {
            Mouse(&dialog, QEvent::MouseButtonRelease, at, 1010);
            Mouse(&dialog, QEvent::MouseButtonPress, at, 1100);
            Mouse(&dialog, QEvent::MouseButtonDblClick, at, 1100);
        }
        ASSERT_FALSE(dialog.isVisible()) << c.byRelease;
        if (!c.byRelease)
            Mouse(&beneath, QEvent::MouseButtonRelease, at, 1110);
        if (c.secondClick) {
            Mouse(&beneath, QEvent::MouseButtonPress, at, 1010 + c.laterBy);
            Mouse(&beneath, QEvent::MouseButtonDblClick, at, 1010 + c.laterBy);
            Mouse(&beneath, QEvent::MouseButtonRelease, at, 1020 + c.laterBy);
        }
        const std::vector<QEvent::Type> through = {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick,
                                                   QEvent::MouseButtonRelease};
        EXPECT_EQ(beneath.seen, c.nextGoesThrough ? through : std::vector<QEvent::Type>{}) << c.laterBy;
        // A click of its own later goes through.
        beneath.seen.clear();
        Mouse(&beneath, QEvent::MouseButtonPress, at, 50000);
        Mouse(&beneath, QEvent::MouseButtonRelease, at, 50010);
        EXPECT_EQ(beneath.seen, (std::vector<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease}));
    }
}

// Through the window system, as a user's double click on a dialog's Cancel comes: the second press,
// held back, gives the focus to nothing beneath (which would make that window the active one).
TEST_F(DialogInputTail, TheHeldBackSecondPressMovesNoFocusBeneath)
{
    auto* first = new QLineEdit(&beneath);
    first->setGeometry(10, 10, 100, 20);
    auto* underTheButton = new QLineEdit(&beneath);
    underTheButton->setGeometry(10, 50, 100, 20);
    beneath.setGeometry(100, 100, 300, 200);
    first->setFocus();
    ClosingDialog dialog;
    dialog.closeOnRelease = true;
    dialog.setGeometry(beneath.geometry());
    dialog.show();
    const QPoint at(60, 60);
    QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, at);
    ASSERT_FALSE(dialog.isVisible());
    QTest::mousePress(beneath.windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(beneath.windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_NE(beneath.focusWidget(), underTheButton);
    EXPECT_FALSE(underTheButton->hasFocus());
}

// Every kind of window that closes in answer to a key, however it is run: the key's repeats and
// release reach nothing beneath it. Some close before the key's press reaches them (a drop-down list
// closes as the toolkit first offers it the key), which then comes to a closed window.
TEST_F(DialogInputTail, EveryWindowThatClosesOnAKeyKeepsItsRepeatsFromBeneath)
{
    struct Kind {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
    };
    const std::vector<Kind> kinds = {
        {"dialog", [] { return std::make_unique<QDialog>(); }},
        {"message box", [] { return std::make_unique<QMessageBox>(QMessageBox::Question, "Title", "Is this ok?"); }},
        {"menu", [] { return std::make_unique<QMenu>(); }},
        {"pop-up", [] { return std::make_unique<QWidget>(nullptr, Qt::Popup); }},
        {"window made a dialog", [] { return std::make_unique<QWidget>(nullptr, Qt::Dialog); }},
        {"modal window", [] {
             auto window = std::make_unique<QWidget>();
             window->setWindowModality(Qt::ApplicationModal);
             return window;
         }},
    };
    quint64 time = 100;
    for (const Kind& kind : kinds) {
        for (const bool closedBeforeThePress : {false, true}) {
            beneath.seen.clear();
            std::unique_ptr<QWidget> window = kind.make();
            window->show();
            // As its own handling of the key would.
            if (closedBeforeThePress)
                window->hide();
            Key(window.get(), QEvent::KeyPress, Qt::Key_Return, time);
            window->hide();
            Key(&beneath, QEvent::KeyRelease, Qt::Key_Return, time + 500, true);
            Key(&beneath, QEvent::KeyPress, Qt::Key_Return, time + 500, true);
            Key(&beneath, QEvent::KeyRelease, Qt::Key_Return, time + 520);
            EXPECT_TRUE(beneath.seen.empty()) << kind.name << closedBeforeThePress;
            Key(&beneath, QEvent::KeyPress, Qt::Key_Return, time + 900);
            EXPECT_EQ(beneath.seen, std::vector<QEvent::Type>{QEvent::KeyPress}) << kind.name << closedBeforeThePress;
            Key(&beneath, QEvent::KeyRelease, Qt::Key_Return, time + 950);
            time += 10000;
        }
    }
}

// Through the window system a key is tried as a shortcut of the window beneath before that window sees
// it: a held key's repeats must not work one there either.
TEST_F(DialogInputTail, AHeldKeyWorksNoShortcutBeneath)
{
    int ran = 0;
    // The window's own, so that the key pressed in the dialog is the dialog's.
    QShortcut shortcut(QKeySequence(Qt::Key_Escape), &beneath, [&ran] { ++ran; }, Qt::WidgetShortcut);
    beneath.setFocusPolicy(Qt::StrongFocus);
    const auto giveBeneathTheKeys = [this] {
        beneath.activateWindow();
        beneath.setFocus();
        return QTest::qWaitForWindowActive(&beneath) && beneath.hasFocus();
    };
    QWindow* window = beneath.windowHandle();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(giveBeneathTheKeys());
    qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    ASSERT_EQ(ran, 1) << "a key of its own works the shortcut";
    beneath.seen.clear();
    QDialog dialog;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    Key(&dialog, QEvent::KeyPress, Qt::Key_Escape, 100);
    ASSERT_FALSE(dialog.isVisible()) << "Escape closed the dialog";
    ASSERT_TRUE(giveBeneathTheKeys());
    for (int i = 0; i < 3; ++i) {
        qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(), true);
        qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    }
    qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(beneath.seen.empty());
}

// A click in a pop-up that closes it (a menu's item) keeps its second click from beneath; a press outside
// a pop-up only closes it, and the toolkit hands that press on to the window under it.
TEST_F(DialogInputTail, APressOutsideAPopUpGoesOnToTheWindowUnderIt)
{
    beneath.setGeometry(100, 100, 400, 300);
    for (const bool inside : {true, false}) {
        beneath.seen.clear();
        QWidget popup(nullptr, Qt::Popup);
        popup.setGeometry(150, 150, 100, 100);
        popup.show();
        const QPoint at = inside ? QPoint(200, 200) : QPoint(400, 350);
        Mouse(&popup, QEvent::MouseButtonPress, at, 1000);
        if (inside)
            Mouse(&popup, QEvent::MouseButtonRelease, at, 1010);
        popup.hide();
        // The second click of a double click, or the press handed on, at the same place.
        const quint64 next = inside ? 1100 : 1000;
        Mouse(&beneath, QEvent::MouseButtonPress, at, next);
        Mouse(&beneath, QEvent::MouseButtonRelease, at, next + 10);
        const std::vector<QEvent::Type> through = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
        EXPECT_EQ(beneath.seen, inside ? std::vector<QEvent::Type>{} : through) << inside;
    }
}

// A click that follows at once where a dialog stood was aimed at the dialog (its list chose on the first
// click, and the user's click on OK comes after): it reaches nothing beneath. A click elsewhere, one
// after the user has had time to see what the dialog uncovered, and one where a menu stood, go through.
TEST_F(DialogInputTail, AClickAtOnceWhereAClosedDialogStoodIsKeptFromBeneath)
{
    beneath.setGeometry(100, 100, 500, 400);
    const QRect frame(150, 150, 200, 200);
    const struct {
        const char* what;
        bool popup;
        QPoint next;
        quint64 laterBy;
        bool goesThrough;
    } cases[] = {
        {"on the dialog's OK, soon after", false, {330, 330}, 300, false},
        {"on the dialog's OK, after a pause", false, {330, 330}, 1500, true},
        {"outside where the dialog stood", false, {500, 450}, 300, true},
        {"where a menu stood", true, {330, 330}, 300, true},
    };
    const std::vector<QEvent::Type> through = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
    quint64 start = 0;
    for (const auto& c : cases) {
        // Each case a while after the last: none is the second click of another's.
        start += 100000;
        beneath.seen.clear();
        std::unique_ptr<QWidget> closing;
        if (c.popup) {
            closing = std::make_unique<QWidget>(nullptr, Qt::Popup);
        } else {
            auto dialog = std::make_unique<ClosingDialog>();
            dialog->closeOnPress = true;
            closing = std::move(dialog);
        }
        closing->setGeometry(frame);
        closing->show();
        const QPoint item = frame.topLeft() + QPoint(40, 40);
        Mouse(closing.get(), QEvent::MouseButtonPress, item, start);
        if (c.popup)
            closing->hide();
        ASSERT_FALSE(closing->isVisible()) << c.what;
        Mouse(closing.get(), QEvent::MouseButtonRelease, item, start + 10);
        Mouse(&beneath, QEvent::MouseButtonPress, c.next, start + 10 + c.laterBy);
        Mouse(&beneath, QEvent::MouseButtonRelease, c.next, start + 20 + c.laterBy);
        EXPECT_EQ(beneath.seen, c.goesThrough ? through : std::vector<QEvent::Type>{}) << c.what;
    }
}

// Only a window that stood beneath the dialog when it closed loses the click aimed at the dialog. A
// window brought forward since (as activating it does), or a menu or box opened since over the place,
// is what the user sees there and takes the click; a window raised elsewhere changes nothing beneath.
TEST_F(DialogInputTail, OnlyAWindowThatStoodBeneathTheDialogLosesTheClickAimedAtIt)
{
    QMdiArea area;
    area.setGeometry(100, 100, 600, 450);
    area.show();
    Beneath* front = new Beneath;
    Beneath* back = new Beneath;
    Beneath* aside = new Beneath;
    QMdiSubWindow* backWindow = area.addSubWindow(back);
    QMdiSubWindow* asideWindow = area.addSubWindow(aside);
    QMdiSubWindow* frontWindow = area.addSubWindow(front);
    for (QMdiSubWindow* w : {backWindow, asideWindow, frontWindow})
        w->show();
    backWindow->setGeometry(0, 0, 300, 300);
    frontWindow->setGeometry(20, 20, 300, 300);
    asideWindow->setGeometry(350, 20, 200, 200);
    area.setActiveSubWindow(frontWindow);
    const QRect frame(200, 200, 150, 150);
    const QPoint onOk = frame.bottomRight() - QPoint(20, 20);
    const QPoint inArea = area.viewport()->mapFromGlobal(onOk);
    ASSERT_TRUE(frontWindow->geometry().contains(inArea) && backWindow->geometry().contains(inArea));
    ASSERT_FALSE(asideWindow->geometry().contains(inArea));

    enum class Since { Nothing, BackBroughtForward, AsideBroughtForward, MenuOpened, BoxOpened };
    const struct {
        const char* what;
        Since since;
        bool goesThrough;
    } cases[] = {
        {"the window beneath, nothing changed since", Since::Nothing, false},
        {"a window beneath it brought forward since", Since::BackBroughtForward, true},
        {"the window beneath, another brought forward elsewhere", Since::AsideBroughtForward, false},
        {"a menu opened since over the place", Since::MenuOpened, true},
        {"a box opened since over the place", Since::BoxOpened, true},
    };
    const std::vector<QEvent::Type> through = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
    quint64 start = 0;
    for (const auto& c : cases) {
        start += 100000;
        area.setActiveSubWindow(frontWindow);
        ClosingDialog dialog;
        dialog.closeOnPress = true;
        dialog.setGeometry(frame);
        dialog.show();
        const QPoint item = frame.topLeft() + QPoint(40, 40);
        Mouse(&dialog, QEvent::MouseButtonPress, item, start);
        ASSERT_FALSE(dialog.isVisible()) << c.what;
        Mouse(&dialog, QEvent::MouseButtonRelease, item, start + 10);

        Counting<QMenu> menu;
        Counting<QDialog> box;
        QWidget* clicked = front;
        switch (c.since) {
        case Since::Nothing: break;
        case Since::BackBroughtForward:
            area.setActiveSubWindow(backWindow);
            clicked = back;
            break;
        case Since::AsideBroughtForward: area.setActiveSubWindow(asideWindow); break;
        case Since::MenuOpened:
            menu.addAction(QStringLiteral("Item"));
            menu.popup(onOk - QPoint(10, 10));
            clicked = &menu;
            break;
        case Since::BoxOpened:
            box.setGeometry(QRect(onOk - QPoint(30, 30), QSize(80, 60)));
            box.show();
            clicked = &box;
            break;
        }
        if (clicked == front || clicked == back) {
            ASSERT_EQ(area.viewport()->childAt(inArea)->window(), clicked->window()) << c.what;
        }
        for (Beneath* w : {front, back, aside})
            w->seen.clear();
        Mouse(clicked, QEvent::MouseButtonPress, onOk, start + 300);
        Mouse(clicked, QEvent::MouseButtonRelease, onOk, start + 310);
        const std::vector<QEvent::Type>& seen = clicked == &menu ? menu.seen : clicked == &box ? box.seen
                                                : static_cast<Beneath*>(clicked)->seen;
        EXPECT_EQ(seen, c.goesThrough ? through : std::vector<QEvent::Type>{}) << c.what;
    }
}

} // namespace
