// "Find a share" over a written database: typing narrows the list, the keys, Fast EPIC with its
// question, the alphabet, the share-type chooser and the frame's seam; and the message dialog.
#include "shell/ui/FindShareDlg.h"

#include "core/ConfigState.h"
#include "core/RecordLookup.h"
#include "core/ShareList.h"
#include "core/TableLock.h"
#include "shell/KeyRouting.h"
#include "shell/ui/DialogHelp.h"
#include "shell/ui/ItemListBox.h"
#include "shell/ui/KeyForwarding.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/SelectShareType.h"
#include "shell/ui/SuppressibleMessage.h"
#include "support/DatabaseFixture.h"
#include "support/FakeMessageBox.h"
#include "support/ui/Render.h"
#include "views/ViewBase.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::dev;

namespace {

// Fixture for every Find-share test: each test starts on a freshly loaded four-share database with
// default settings. The destructor clears the seams a test installs.
class FindShareDlgTest : public test::DatabaseFixture {
protected:
    // Creates the data lock and resets the settings before building and loading the records, so
    // the dialog's first search reads this database and default choices.
    FindShareDlgTest()
    {
        CreateDataLock();
        Config() = ConfigState{};
        DbRecord alpha = ShareRecord(0x4001, "Alpha Mining", 'O', "ALM");
        DbRecord beta = ShareRecord(0x4002, "Beta Banks", 'O', "BEB");
        // Two sub-records, the second of kind Preference, put Beta in two classes. The tests then
        // see it as two list lines ("Beta Banks" and "Beta Banks - Preference"), and accepting it
        // opens the type chooser.
        beta.subRecords.resize(2);
        beta.subRecords[1].kind = SubRecordKind::Preference;
        DbRecord delta = ShareRecord(0x4003, "Delta Drilling", 'O', "DED");
        DbRecord gamma = ShareRecord(0x4004, "Gamma Gold", 'O', "GAG");
        // The four records are written out as one database and then loaded. The dialog then
        // searches them through the same lookup the program uses.
        Load(WriteQuorvaDat(test::OneEntry({alpha, beta, delta, gamma})));
    }
    ~FindShareDlgTest() override
    {
        // The runner and dialog seams hold lambdas that capture a test's locals by reference.
        // Clearing them here keeps a later test from calling into a finished test's stack.
        SetModalDialogRunner(nullptr);
        SetFindShareDialog(nullptr);
        Config() = ConfigState{};
    }

    // Text of the list's current line, or an empty string when nothing is current. It includes any
    // class suffix, such as " - Preference".
    static QString Selected(const CFindShareDlg& dialog)
    {
        QListWidgetItem* item = dialog.list()->currentItem();
        return item ? item->text() : QString();
    }
    // Name of the record behind the dialog's choice rather than the line text. "Beta Banks -
    // Preference" therefore reads "Beta Banks".
    static std::string ChosenName(const CFindShareDlg& dialog) { return std::string(GetRecordName(dialog.chosen().record)); }
};

} // namespace

// First-letter mode (the default) places the selection but keeps every line. Four shares with Beta
// on two lines give 5 lines.
TEST_F(FindShareDlgTest, TypingNarrowsAndListKeysMoveTheSelection)
{
    CFindShareDlg dialog;
    // The key that opened the dialog is written into the edit, and "d" selects Delta Drilling.
    dialog.setFirstKey('d');
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.edit()->text(), "d") << "the opening letter is typed";
    EXPECT_EQ(Selected(dialog), "Delta Drilling");
    EXPECT_EQ(dialog.list()->count(), 5) << "the first-letter neighbourhood is not filtered";

    // Up from Delta lands on the line just above it, which is Beta's Preference line. So Beta's
    // two lines sort between Alpha and Delta.
    QTest::keyClick(&dialog, Qt::Key_Up);
    EXPECT_EQ(Selected(dialog), "Beta Banks - Preference") << "a share in two classes tells them apart";
    EXPECT_EQ(ChosenName(dialog), "Beta Banks");
    QTest::keyClick(dialog.edit(), Qt::Key_Down);
    EXPECT_EQ(Selected(dialog), "Delta Drilling") << "the edit hands list keys to the list";
    QTest::keyClick(&dialog, Qt::Key_E);
    EXPECT_EQ(dialog.edit()->text(), "de") << "other keys go to the edit";
    // Shift alone changes nothing. F5 sent to the edit must not be passed to the list and back
    // again, and the text must stay as it was.
    QTest::keyClick(&dialog, Qt::Key_Shift);
    QTest::keyClick(dialog.edit(), Qt::Key_F5);
    EXPECT_EQ(dialog.edit()->text(), "de") << "a key the edit leaves unused does not bounce between them";

    // With first-letter mode off the list is filtered. "dezz" matches no name, so only the
    // disabled placeholder line remains.
    dialog.firstLetterBox()->setChecked(false);
    QTest::keyClicks(dialog.edit(), "zz");
    EXPECT_EQ(dialog.list()->count(), 1);
    EXPECT_EQ(dialog.list()->item(0)->text(), "No match found");
    EXPECT_FALSE(dialog.list()->isEnabled());
    // Accepting with only the placeholder leaves the dialog open and without a result.
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted) << "OK with nothing chosen does nothing";
    // Unticking the box is stored at once, without waiting for the dialog to close.
    EXPECT_TRUE(LoadFindShareChoices().firstLetter == false) << "the choice is remembered";
}

// Letters typed after the one that opened the dialog, while the window system still sends them to the
// window underneath, go into the text after it and in their order.
TEST_F(FindShareDlgTest, LettersTypedWhileTheDialogComesUpFollowTheOpeningLetter)
{
    // Stands for the window that still has the keyboard while the dialog is coming up.
    QWidget underneath;
    underneath.show();
    QString typed;
    // Stands in for the modal loop. It shows the dialog and types "et" into the window underneath.
    // After the events are handled it records the edit's text and returns Rejected, so run() comes
    // back without waiting.
    SetModalDialogRunner([&](QDialog& shown) {
        auto& dialog = static_cast<CFindShareDlg&>(shown);
        dialog.show();
        QTest::keyClicks(&underneath, "et");
        QApplication::processEvents();
        typed = dialog.edit()->text();
        return int(QDialog::Rejected);
    });
    // The dialog's parent is the window the late keys are typed into.
    CFindShareDlg dialog(&underneath);
    dialog.setFirstKey('b');
    // run() goes through the runner installed above rather than a real event loop.
    dialog.run();
    EXPECT_EQ(typed, "bet");
}

TEST_F(FindShareDlgTest, FastEpicAskedOnceThenTypingAWholeEpicCloses)
{
    int asked = 0;
    // Only the Fast EPIC question is answered. Any other dialog is rejected, and each question
    // shown is counted.
    SetModalDialogRunner([&](QDialog& shown) {
        auto* message = qobject_cast<CSuppressibleMessage*>(&shown);
        if (!message)
            return int(QDialog::Rejected);
        ++asked;
        EXPECT_EQ(message->windowTitle(), "Quorvantis message");
        EXPECT_TRUE(message->textLabel()->text().startsWith("Do you want to set 'Fast EPIC'."));
        EXPECT_EQ(message->firstButton()->text(), "Yes");
        EXPECT_EQ(message->secondButton()->text(), "No");
        // Ticking the check and accepting answers Yes and asks not to be asked again. The test
        // later expects this as fastEpicQuestionSuppressed.
        message->setSuppressChecked(true);
        return int(QDialog::Accepted);
    });
    {
        CFindShareDlg dialog;
        dialog.show();
        // The question is asked at once, inside setChecked, so the count is already 1 on the next
        // line.
        dialog.epicBox()->setChecked(true);
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(dialog.choices().fastEpic);
        // "DE" is only the start of Delta's code "DED". Typing the last "D" completes the code,
        // and the dialog closes accepted on Delta Drilling.
        QTest::keyClicks(dialog.edit(), "DE");
        EXPECT_TRUE(dialog.isVisible()) << "a part of an EPIC does not close";
        QTest::keyClicks(dialog.edit(), "D");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(ChosenName(dialog), "Delta Drilling");
    }
    // The dialog above has been destroyed by now. The stored choices must still hold EPIC, Fast
    // EPIC and the suppressed question.
    FindShareChoices stored = LoadFindShareChoices();
    EXPECT_TRUE(stored.useEpic && stored.fastEpic && stored.fastEpicQuestionSuppressed);

    CFindShareDlg again;
    again.show();
    again.epicBox()->setChecked(false);
    // Turning the box off and on again would normally ask, but the stored suppression stops the
    // question.
    again.epicBox()->setChecked(true);
    EXPECT_EQ(asked, 1) << "a suppressed question is not asked again";
}

TEST_F(FindShareDlgTest, AlphabetShowsHidesAndTypes)
{
    CFindShareDlg dialog;
    dialog.show();
    QApplication::processEvents();
    EXPECT_FALSE(dialog.alphabetGroup()->isVisible());
    EXPECT_EQ(dialog.alphabetButton()->text(), "Show Alphabet");
    // Images are saved only where fonts are available, so a headless run without fonts still runs
    // every check.
    if (test::FontsAvailable())
        test::SaveRender(test::RenderWidget(dialog), "find_share");
    // Height with the alphabet hidden. Showing the alphabet must make the dialog taller.
    int shortHeight = dialog.height();

    dialog.alphabetButton()->click();
    QApplication::processEvents();
    EXPECT_TRUE(dialog.alphabetGroup()->isVisible());
    EXPECT_EQ(dialog.alphabetButton()->text(), "Hide Alphabet");
    EXPECT_GT(dialog.height(), shortHeight);
    // Whether the alphabet is shown is remembered with the other Find-share choices.
    EXPECT_TRUE(LoadFindShareChoices().showAlphabet);

    // The keys are laid out from the cell size. 38 keys means the digits 1–9 and 0 at 0–9, A–Z at
    // 10–35, then Del at 36 and the key that accepts at 37.
    std::vector<AlphabetKey> keys = AlphabetKeys(dialog.alphabet()->cellSize());
    ASSERT_EQ(keys.size(), 38u);
    EXPECT_EQ(keys[0].text, "1");
    EXPECT_EQ(keys[9].text, "0");
    EXPECT_EQ(keys[10].text, "A");
    // Clicks the centre of key n's rectangle.
    auto click = [&](int n) { QTest::mouseClick(dialog.alphabet(), Qt::LeftButton, {}, keys[size_t(n)].rect.center()); };
    // 10 + 'G' - 'A' = 16 is G and 10 is A, so the text becomes "GA".
    click(10 + 'G' - 'A');
    click(10 + 'A' - 'A');
    EXPECT_EQ(dialog.edit()->text(), "GA");
    click(36);
    EXPECT_EQ(dialog.edit()->text(), "G") << "Del is a backspace";
    // Two pixels right of the "1" key's right edge, at its mid-height, falls in the gap between
    // keys.
    QTest::mouseClick(dialog.alphabet(), Qt::LeftButton, {}, QPoint(keys[0].rect.right() + 2, keys[0].rect.center().y()));
    EXPECT_EQ(dialog.edit()->text(), "G") << "a click between keys does nothing";
    if (test::FontsAvailable())
        test::SaveRender(test::RenderWidget(dialog), "find_share_alphabet");
    // Key 37 accepts the current selection, and "G" has selected Gamma Gold.
    click(37);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ChosenName(dialog), "Gamma Gold");
}

TEST_F(FindShareDlgTest, AShareOnSeveralLinesAsksForItsType)
{
    // Answers are used in order: the first chooser is cancelled and the second is accepted.
    std::vector<int> answers = {QDialog::Rejected, QDialog::Accepted};
    QString caption;
    SetModalDialogRunner([&](QDialog& shown) {
        auto* chooser = qobject_cast<CSelectShareType*>(&shown);
        // The caption is taken before the check below, so it holds the title of whichever dialog
        // was shown last.
        caption = shown.windowTitle();
        if (!chooser || answers.empty())
            return int(QDialog::Rejected);
        int answer = answers.front();
        answers.erase(answers.begin());
        // The chooser lists Beta's two classes, and the second uses the " : " form of the name.
        EXPECT_EQ(chooser->list()->count(), 2);
        EXPECT_EQ(chooser->list()->item(1)->text(), "Beta Banks : Preference");
        chooser->resize(60, 200); // too narrow for the lines: the tip shows the whole one
        QApplication::processEvents();
        EXPECT_EQ(chooser->list()->TipAt(chooser->list()->visualItemRect(chooser->list()->item(1)).center()),
                  "Beta Banks : Preference");
        // Only the accepting answer picks row 1 and accepts the chooser itself, so the chooser's
        // own result agrees with what the runner returns.
        if (answer == QDialog::Accepted) {
            chooser->list()->setCurrentRow(1);
            chooser->accept();
        }
        return answer;
    });
    CFindShareDlg dialog;
    dialog.show();
    // "Beta" selects Beta Banks. Because Beta is in two classes, accepting opens the type chooser
    // before the dialog can close.
    QTest::keyClicks(dialog.edit(), "Beta");
    dialog.accept();
    EXPECT_EQ(caption, "Choose share type for Beta Banks");
    EXPECT_NE(dialog.result(), QDialog::Accepted) << "Cancel in the chooser keeps the dialog open";
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosen().count, 1u);
}

TEST_F(FindShareDlgTest, TheFrameSeamMakesTheShareFoundCurrent)
{
    // Three shares (Alpha, Delta, Gamma) and an empty fourth cursor. Entries 0–2 are in use (last
    // = 2) out of capacity 4.
    RecordCursor entries[4] = {{RecordIndex[0x4001], 0}, {RecordIndex[0x4003], 0}, {RecordIndex[0x4004], 0}, {}};
    ShareList list{};
    list.entries = entries;
    list.capacity = 4;
    list.last = 2;
    CViewBase view(0);
    view.list = &list;
    InstallFindShareDialog(nullptr);
    uint32_t typed = 0;
    // Records the first character in the edit to prove the key given to the frame opens the dialog
    // with it. It then types "amma" so that "gamma" selects Gamma Gold.
    SetModalDialogRunner([&](QDialog& shown) {
        shown.show();
        QApplication::processEvents();
        auto& dialog = static_cast<CFindShareDlg&>(shown);
        typed = dialog.edit()->text().isEmpty() ? 0 : dialog.edit()->text()[0].unicode();
        QTest::keyClicks(dialog.edit(), "amma");
        dialog.accept();
        return dialog.result();
    });
    KeyState keys;
    // Gamma Gold is entry 2 of the list, so it becomes current.
    EXPECT_TRUE(CarryOutFindShare(&view, PlanFindShare('g', keys, &view, false), 'g', nullptr));
    EXPECT_EQ(typed, uint32_t('g'));
    EXPECT_EQ(list.current, 2);

    SetModalDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_TRUE(CarryOutFindShare(&view, PlanFindShare('a', keys, &view, false), 'a', nullptr));
    EXPECT_EQ(list.current, 2) << "Cancel leaves the list as it was";

    // Handles both dialogs this run can open. The chooser for Beta's two classes is accepted on
    // its default row, and the Find dialog is given "Beta".
    SetModalDialogRunner([](QDialog& shown) {
        if (auto* chooser = qobject_cast<CSelectShareType*>(&shown)) {
            chooser->accept();
            return chooser->result();
        }
        auto& dialog = static_cast<CFindShareDlg&>(shown);
        QTest::keyClicks(dialog.edit(), "Beta");
        dialog.accept();
        return dialog.result();
    });
    test::FakeMessageBox box;
    list.word = 1; // Shares
    // Beta is not among the three entries, so the list falls back to entry 0 and the
    // FakeMessageBox records why.
    EXPECT_TRUE(CarryOutFindShare(&view, PlanFindShare('b', keys, &view, false), 'b', nullptr));
    EXPECT_EQ(list.current, 0) << "a share the list does not hold makes the first entry current";
    EXPECT_EQ(box.texts(), std::vector<std::string>{kShareNotInListMessage}) << "and the user is told why";
    // All itself is not offered as the list that holds it.
    list.word = 0;
    // With the list on word 0 the same miss gives a different message, read from the last box
    // shown.
    EXPECT_TRUE(CarryOutFindShare(&view, PlanFindShare('b', keys, &view, false), 'b', nullptr));
    EXPECT_EQ(box.texts().back(), kShareNotInAllMessage);
}

// Keys queued faster than the dialog closes: Fast EPIC takes "DED", the "c" after it arrives at the
// closed dialog and must neither clear the choice nor take another share.
TEST_F(FindShareDlgTest, ALetterTypedOnAfterFastEpicTookAShareChangesNothing)
{
    // Stores choices with Fast EPIC on, so no question is asked and "ded" closes the dialog by
    // itself.
    StoreFindShareChoices({true, false, true, true, false});
    RecordCursor entries[4] = {{RecordIndex[0x4001], 0}, {RecordIndex[0x4003], 0}, {RecordIndex[0x4004], 0}, {}};
    ShareList list{};
    list.entries = entries;
    list.capacity = 4;
    list.last = 2;
    CViewBase view(0);
    view.list = &list;
    InstallFindShareDialog(nullptr);
    // Each run opens with 'd', so the posted keys make "ded" and then queue one or two more
    // letters after it.
    for (const char* typed : {"edc", "edca"}) {
        // Reset each round, so current 1 afterwards can only come from this round's choice.
        list.current = 0;
        SetModalDialogRunner([&](QDialog& shown) {
            shown.show();
            QApplication::processEvents();
            auto& dialog = static_cast<CFindShareDlg&>(shown);
            // Keys are posted, not sent, so all of them are queued before any is handled. The
            // letters after "ded" therefore arrive after Fast EPIC has closed the dialog.
            for (const char* key = typed; *key; ++key)
                QCoreApplication::postEvent(dialog.edit(), new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier,
                                                                          QString(QChar(*key))));
            QApplication::processEvents();
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << typed;
            EXPECT_EQ(ChosenName(dialog), "Delta Drilling") << typed;
            return dialog.result();
        });
        KeyState keys;
        EXPECT_TRUE(CarryOutFindShare(&view, PlanFindShare('d', keys, &view, false), 'd', nullptr));
        // Delta Drilling is entry 1 of the list.
        EXPECT_EQ(list.current, 1) << typed;
    }
}

TEST_F(FindShareDlgTest, UnattendedRunsNeverWait)
{
    // With the variable set, run() returns Rejected without waiting for input. It is unset again
    // so other tests in the same process behave normally.
    qputenv("QV_AUTO_ANSWER", "1");
    CFindShareDlg dialog;
    EXPECT_EQ(dialog.run(), QDialog::Rejected);
    CSuppressibleMessage message("Text", {});
    EXPECT_EQ(message.run(), QDialog::Rejected);
    qunsetenv("QV_AUTO_ANSWER");
}

TEST(SuppressibleMessageTest, ButtonsByOptionsAndHelpNeverCloses)
{
    // singleButton leaves only the first button, labelled OK. checkDisabled greys the suppress
    // check.
    CSuppressibleMessage::Options single;
    single.singleButton = true;
    single.checkDisabled = true;
    CSuppressibleMessage one("Saved.", single);
    one.show();
    EXPECT_FALSE(one.secondButton()->isVisible());
    EXPECT_EQ(one.firstButton()->text(), "OK");
    EXPECT_FALSE(one.checkBox()->isEnabled());

    uint32_t shownTopic = 0;
    bool popup = false;
    // The returned previous host is put back at the end of the test, so help from later tests goes
    // where it did before.
    DialogHelpHost previous = SetDialogHelpHost([&](uint32_t topic, bool isPopup) {
        shownTopic = topic;
        popup = isPopup;
    });
    CSuppressibleMessage::Options help;
    help.help = true;
    // The host receives the topic with 0x10000 added, so 0x123 arrives as 0x10123, and it is
    // flagged as a popup.
    help.helpTopic = 0x123;
    CSuppressibleMessage withHelp("Look this up.", help);
    withHelp.show();
    EXPECT_EQ(withHelp.secondButton()->text(), "Help");
    // The check is ticked before Help is pressed. This shows that Help neither closes the dialog
    // nor clears the check, and OK afterwards still reports it ticked.
    withHelp.setSuppressChecked(true);
    withHelp.secondButton()->click();
    EXPECT_TRUE(withHelp.isVisible());
    EXPECT_EQ(shownTopic, 0x10123u);
    EXPECT_TRUE(popup);
    if (test::FontsAvailable())
        test::SaveRender(test::RenderWidget(withHelp), "suppressible_message");
    withHelp.firstButton()->click();
    EXPECT_EQ(withHelp.result(), QDialog::Accepted);
    EXPECT_TRUE(withHelp.suppressChecked());
    SetDialogHelpHost(previous);

    // With default options the second button is Cancel, and it rejects.
    CSuppressibleMessage plain("Go on?", {});
    plain.show();
    EXPECT_EQ(plain.secondButton()->text(), "Cancel");
    plain.secondButton()->click();
    EXPECT_EQ(plain.result(), QDialog::Rejected);
}

TEST_F(FindShareDlgTest, OneClickInTheListChoosesAndALetterTypedThereGoesIntoTheText)
{
    CFindShareDlg dialog;
    dialog.show();
    QApplication::processEvents();
    QListWidget* list = dialog.list();
    // With the focus in the list, a letter still goes into the edit and moves the selection.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_G);
    EXPECT_EQ(dialog.edit()->text(), "g");
    EXPECT_EQ(Selected(dialog), "Gamma Gold");
    // Up from Gamma Gold moves to Delta Drilling without choosing anything, so the result stays
    // Rejected.
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(Selected(dialog), "Delta Drilling") << "the list's own moves stay in the list";
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    const QList<QListWidgetItem*> alpha = list->findItems(QStringLiteral("Alpha Mining"), Qt::MatchExactly);
    ASSERT_EQ(alpha.size(), 1);
    // A single click on Alpha's line accepts the dialog on that share at once.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(alpha.front()).center());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ChosenName(dialog), "Alpha Mining");
}

// With the focus on "Show Alphabet", keys go where they would from the dialog: a letter into the
// text, which narrows the list, a list move to the list; Space still presses the button.
TEST_F(FindShareDlgTest, KeysPressedOnTheAlphabetButtonReachTheTextAndTheList)
{
    CFindShareDlg dialog;
    dialog.show();
    QApplication::processEvents();
    // Filtering mode, so "m" keeps only the names holding an m: Alpha Mining and Gamma Gold.
    dialog.firstLetterBox()->setChecked(false);
    QPushButton* button = dialog.alphabetButton();
    button->setFocus();
    QTest::keyClick(button, Qt::Key_M);
    EXPECT_EQ(dialog.edit()->text(), "m");
    EXPECT_EQ(dialog.list()->count(), 2) << "the names holding an 'm'";
    EXPECT_EQ(Selected(dialog), "Alpha Mining");
    // The focus is put back on the button before each key, so every key is tested as pressed on
    // the button.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Down);
    EXPECT_EQ(Selected(dialog), "Gamma Gold");
    EXPECT_EQ(dialog.edit()->text(), "m");
    button->setFocus();
    // Space presses the button and shows the alphabet, leaving the text as it was.
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_TRUE(dialog.alphabetGroup()->isVisible());
    EXPECT_EQ(dialog.edit()->text(), "m");
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible()) << "Escape still closes the dialog";
}
