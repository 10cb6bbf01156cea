// The program's message boxes as Qt windows: a box outlives the window it was shown over, whichever
// way that window goes while the box waits for its answer.
#include "platform/qt/QtPlatform.h"

#include "platform/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace qv {
namespace {

// Shows boxes through the Qt host for the life of the object.
struct QtBoxes {
    QtBoxes() : previous(SetMessageBoxHost(&QtMessageBoxes())) {}
    ~QtBoxes() { SetMessageBoxHost(previous); }
    MessageBoxHost* previous;
};

QMessageBox* OpenBox() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }

// A modeless window over the frame is active when a box opens; while the box waits, the window goes
// (closed, deleting itself as the feed's connecting dialog does on its timer, or deleted outright).
// A box over a window that deletes itself on close belongs to the frame and stays for its answer;
// one whose owner is deleted all the same goes with it, answering as its close button would.
TEST(QtMessageBox, ABoxOutlivesTheWindowItWasShownOver)
{
    struct Case {
        const char* name;
        bool deletesOnClose;
        MsgButtons buttons;
        bool boxStays;
        MsgAnswer answer;
    } cases[] = {
        {"a window that deletes itself on close", true, MsgButtons::YesNo, true, MsgAnswer::No},
        {"a window deleted outright, Ok", false, MsgButtons::Ok, false, MsgAnswer::Ok},
        {"a window deleted outright, Yes/No/Cancel", false, MsgButtons::YesNoCancel, false, MsgAnswer::Cancel},
    };
    QtBoxes qtBoxes;
    for (const Case& c : cases) {
        QWidget frame;
        frame.show();
        QPointer<QDialog> window = new QDialog(&frame);
        window->setAttribute(Qt::WA_DeleteOnClose, c.deletesOnClose);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << c.name;

        bool sawBox = false, boxOverFrame = false, stayed = false;
        int ticks = 0;
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            // A hang guard, not a bound: the box is answered in the end whatever happened.
            if (++ticks > 2000) {
                if (QMessageBox* box = OpenBox())
                    box->reject();
                return;
            }
            QMessageBox* box = OpenBox();
            if (window) {
                if (!box || sawBox)
                    return;
                sawBox = true;
                boxOverFrame = box->parentWidget() == &frame;
                if (c.deletesOnClose)
                    window->close();
                else
                    delete window.data();
                return;
            }
            if (!box)
                return;
            stayed = true;
            box->button(QMessageBox::No)->click();
        });
        driver.start(10);
        const MsgAnswer answer = ShowMessage("The intraday feed has been disconnected.", {}, c.buttons);
        driver.stop();
        EXPECT_TRUE(sawBox) << c.name;
        EXPECT_FALSE(window) << c.name;
        EXPECT_EQ(stayed, c.boxStays) << c.name;
        EXPECT_EQ(boxOverFrame, c.boxStays) << c.name << ": shown over the frame";
        EXPECT_EQ(answer, c.answer) << c.name;
        EXPECT_EQ(OpenBox(), nullptr) << c.name;
    }
}

// Escape (as the close button) takes a question away: it answers Cancel where the box has one, No
// where it has that, and never Yes, whichever button is the default.
TEST(QtMessageBox, EscapeNeverAnswersYes)
{
    struct Case {
        MsgButtons buttons;
        int defaultButton;
        MsgAnswer answer;
    } cases[] = {
        {MsgButtons::YesNo, 0, MsgAnswer::No},
        {MsgButtons::YesNoCancel, 0, MsgAnswer::Cancel},
        {MsgButtons::OkCancel, 0, MsgAnswer::Cancel},
        {MsgButtons::Ok, 0, MsgAnswer::Ok},
    };
    QtBoxes qtBoxes;
    for (const Case& c : cases) {
        QWidget frame;
        frame.show();
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (QMessageBox* box = OpenBox())
                QTest::keyClick(box, Qt::Key_Escape);
        });
        driver.start(10);
        MessageRequest request;
        request.text = "Are you sure you want to delete this entry?";
        request.buttons = c.buttons;
        request.defaultButton = c.defaultButton;
        EXPECT_EQ(QtMessageBoxes().show(request), c.answer) << int(c.buttons);
        driver.stop();
    }
}

} // namespace
} // namespace qv
