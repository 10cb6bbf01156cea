// The program's message boxes as Qt windows: a box outlives the window it was shown over, whichever
// way that window goes while the box waits for its answer.
#include "platform/qt/QtPlatform.h"

#include "platform/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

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

// Just after a chooser closes no window is active. The box then goes over the dialog still running,
// else over the main window, even one kept on top: alone it would open behind that window.
TEST(QtMessageBox, ABoxWithNoActiveWindowIsOwnedByTheRunningDialogOrTheMainWindow)
{
    QMainWindow frame;
    frame.setWindowFlag(Qt::WindowStaysOnTopHint);
    frame.show();
    EXPECT_EQ(MessageBoxOwner(nullptr), &frame);
    QDialog chooser(&frame);
    chooser.setModal(true);
    chooser.show();
    EXPECT_EQ(MessageBoxOwner(nullptr), &chooser);
    chooser.hide();
    EXPECT_EQ(MessageBoxOwner(nullptr), &frame);
    QDialog modeless(&frame);
    EXPECT_EQ(MessageBoxOwner(&modeless), &modeless) << "the window the user is in keeps the box";
    frame.hide();
    EXPECT_EQ(MessageBoxOwner(nullptr), nullptr);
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

// Shows the request through the Qt host and presses Enter in the box.
MsgAnswer AnswerWithEnter(const MessageRequest& request)
{
    QWidget frame;
    frame.show();
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (QMessageBox* box = OpenBox())
            QTest::keyClick(box, Qt::Key_Return);
    });
    driver.start(10);
    const MsgAnswer answer = QtMessageBoxes().show(request);
    driver.stop();
    return answer;
}

// Every question the program's sources ask with a default button of their own: the index names a
// button the box has, and Enter in the real box gives that button's answer. An index past the buttons
// (2 for Yes/No, which made Enter delete the main toolbar) gives Cancel or No, never Yes.
TEST(QtMessageBox, EnterGivesEveryQuestionsOwnDefault)
{
    const std::pair<const char*, MsgButtons> kinds[] = {
        {"Ok", MsgButtons::Ok},         {"OkCancel", MsgButtons::OkCancel},       {"YesNo", MsgButtons::YesNo},
        {"YesNoCancel", MsgButtons::YesNoCancel}, {"RetryCancel", MsgButtons::RetryCancel},
        {"AbortRetryIgnore", MsgButtons::AbortRetryIgnore}};
    const std::regex call(R"(MsgButtons::(\w+)\s*,\s*MsgIcon::\w+\s*,\s*(\d+)\s*[)}])");
    std::set<std::pair<int, int>> asked;
    int questions = 0;
    const std::filesystem::path root(QV_SOURCE_DIR);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string top = entry.path().lexically_relative(root).begin()->string();
        if (entry.path().extension() != ".cpp" || top == "tests" || top == "bench" || top.rfind("build", 0) == 0)
            continue;
        std::stringstream text;
        text << std::ifstream(entry.path()).rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator m(source.begin(), source.end(), call), end; m != end; ++m) {
            const std::string where = entry.path().lexically_relative(root).string() + ": " + m->str();
            const auto kind = std::find_if(std::begin(kinds), std::end(kinds), [&](auto& k) { return (*m)[1] == k.first; });
            ASSERT_NE(kind, std::end(kinds)) << where;
            MessageRequest request;
            request.buttons = kind->second;
            request.defaultButton = std::stoi((*m)[2]);
            EXPECT_EQ(DefaultButtonIndex(request), request.defaultButton) << where << " names no button of its box";
            asked.insert({int(request.buttons), request.defaultButton});
            ++questions;
        }
    }
    EXPECT_GT(questions, 15) << "the walk found the program's questions";
    QtBoxes qtBoxes;
    asked.insert({int(MsgButtons::YesNo), 2});
    asked.insert({int(MsgButtons::YesNoCancel), 5});
    for (const auto& [buttons, index] : asked) {
        MessageRequest request;
        request.text = "Are you sure you want to delete the toolbar Main bar?";
        request.buttons = MsgButtons(buttons);
        request.defaultButton = index;
        SCOPED_TRACE(std::to_string(buttons) + " " + std::to_string(index));
        const MsgAnswer answer = AnswerWithEnter(request);
        EXPECT_EQ(answer, DefaultAnswer(request));
        if (index >= 1)
            EXPECT_NE(answer, MsgAnswer::Yes);
    }
}

} // namespace
} // namespace qv
