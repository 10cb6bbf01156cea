// The shell's own dialogs: the update messages in tabs, the password dialogs locked and unlocked,
// the About box with and without the real-time option, the training page, and the commands that
// open them (enabled by their rules, never waiting for a person in an unattended run).
#include "shell/ui/ShellDialogs.h"

#include "core/Database.h"
#include "devtools/lib/TempFolder.h"
#include "platform/FileOps.h"
#include "platform/Registry.h"
#include "shell/AppServices.h"
#include "shell/ProgramPassword.h"
#include "shell/StartupChecks.h"
#include "shell/UpdateMessages.h"
#include "shell/ui/AboutDlg.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/PasswordDlgs.h"
#include "shell/ui/Statics.h"
#include "shell/ui/UpdateMessagesDlg.h"
#include "support/FakeMessageBox.h"
#include "support/PrivateRegistry.h"
#include "support/ui/Render.h"
#include "views/CommandUpdate.h"
#include "views/FrameState.h"
#include "views/ViewBase.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace qv;

namespace {

// Sets QV_AUTO_ANSWER for the test's lifetime.
class Unattended {
public:
    Unattended() { ::setenv("QV_AUTO_ANSWER", "1", 1); }
    ~Unattended() { ::unsetenv("QV_AUTO_ANSWER"); }
};

// A view that reports a nonzero GraphTrainingMode, so that once it is made the active view the
// command rules see a graph in training mode.
class TrainingGraph : public CViewBase {
public:
    TrainingGraph() : CViewBase(0) {}
    uint8_t GraphTrainingMode() const override { return 1; }
};

} // namespace

// The message text is split at "~SH~" and "~SS~". The part before the first "~SH~" is the first
// tab. Each "~SH~heading~SS~body" pair adds another tab, which gives three tabs here. In a
// heading, "\r\n" shows as two spaces ("Results  today"); in a body it becomes a plain newline.
TEST(UpdateMessagesDlg, TabsShowTheirBodiesAndTheCheckBoxIsStoredOnClosing)
{
    test::PrivateRegistry registry;
    dev::TempFolder folder{"messages"};
    // The file does not exist yet at this point, so this short-lived dialog has nothing to put in
    // its date line.
    EXPECT_EQ(CUpdateMessagesDlg("Hi", folder / "Message.prv").dateLine()->text(), QString()) << "no message file";
    // Once the file is written, the dialog below finds it and fills its date line.
    ASSERT_TRUE(WriteFileBytes(folder / "Message.prv", std::vector<uint8_t>{2, 0, 0, 0, 'H', 'i'}));
    CUpdateMessagesDlg dialog("Prices are in for Monday.~SH~Results\r\ntoday~SS~Three companies reported.~SH~Dividends"
                              "~SS~Two dividends declared.\r\nBoth final.",
                              folder / "Message.prv");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Review last Pelmor update messages"));
    EXPECT_TRUE(dialog.dateLine()->text().startsWith(QStringLiteral("Last Update: "))) << dialog.dateLine()->text().toStdString();
    ASSERT_EQ(dialog.tabs()->count(), 3);
    EXPECT_EQ(dialog.tabs()->tabText(1), QStringLiteral("Results  today"));
    EXPECT_EQ(dialog.text()->toPlainText(), QStringLiteral("Prices are in for Monday."));
    dialog.tabs()->setCurrentIndex(2);
    EXPECT_EQ(dialog.text()->toPlainText(), QStringLiteral("Two dividends declared.\nBoth final."));
    // In a fresh private registry the box starts checked.
    EXPECT_TRUE(dialog.displayAfterUpdate()->isChecked());
    test::SaveRender(test::RenderWidget(dialog), QStringLiteral("update-messages"));

    // Unchecking and then closing with reject still stores the box's state, which
    // DisplayUpdateMessageAfterUpdate reads back as false.
    dialog.displayAfterUpdate()->setChecked(false);
    dialog.reject();
    EXPECT_FALSE(DisplayUpdateMessageAfterUpdate());
}

TEST(PasswordDlgs, ALockedDialogOpensWithTheCurrentPasswordOnly)
{
    test::PrivateRegistry registry;
    test::FakeMessageBox boxes;
    // Stores a password in upper case with the lock flag set, so the settings dialog opens locked.
    EXPECT_TRUE(Registry::Instance().setString(kPasswordSection, kPasswordValue, EncodePassword(MakeOnFlag(3), "SESAME")));
    CPasswordSettingsDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Program password settings"));
    EXPECT_TRUE(dialog.currentEdit()->isEnabled());
    EXPECT_FALSE(dialog.newEdit()->isEnabled());
    EXPECT_FALSE(dialog.lockBox()->isEnabled());
    EXPECT_TRUE(dialog.lockBox()->isChecked());
    EXPECT_EQ(dialog.newEdit()->maxLength(), 16);
    test::SaveRender(test::RenderWidget(dialog), QStringLiteral("password-settings-locked"));

    // A partial match leaves the dialog locked.
    dialog.currentEdit()->setText(QStringLiteral("sesam"));
    EXPECT_FALSE(dialog.newEdit()->isEnabled());
    // Typing the stored password, in any case, unlocks it at once without pressing OK. It also
    // fills both the new and confirm fields with the typed text.
    dialog.currentEdit()->setText(QStringLiteral("sesame"));
    EXPECT_FALSE(dialog.currentEdit()->isEnabled());
    EXPECT_TRUE(dialog.newEdit()->isEnabled());
    EXPECT_TRUE(dialog.lockBox()->isEnabled());
    EXPECT_EQ(dialog.newEdit()->text(), QStringLiteral("sesame"));
    EXPECT_EQ(dialog.confirmEdit()->text(), QStringLiteral("sesame"));

    // A new password, mistyped once: the box offers Retry and the dialog stays.
    dialog.newEdit()->setText(QStringLiteral("open up"));
    dialog.confirmEdit()->setText(QStringLiteral("open upp"));
    // The queued Retry answers the mismatch message box; accept then leaves the dialog open, with
    // its result still Rejected.
    boxes.queue(MsgAnswer::Retry);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    dialog.confirmEdit()->setText(QStringLiteral("open up"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The new password is stored so that its upper-case form unlocks it.
    EXPECT_TRUE(PasswordUnlocks("OPEN UP", ReadStoredPassword(), ""));

    std::vector<uint32_t> topics;
    // The Help button in the button box emits helpRequested once, carrying the dialog's topic; the
    // lambda collects it here.
    QObject::connect(&dialog, &CPasswordSettingsDlg::helpRequested, [&](uint32_t topic) { topics.push_back(topic); });
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help)->click();
    EXPECT_EQ(topics, std::vector<uint32_t>{86471});
}

TEST(PasswordDlgs, WithoutAPasswordTheDialogOpensUnlockedAndTheEntryDialogAsks)
{
    test::PrivateRegistry registry;
    CPasswordSettingsDlg dialog;
    EXPECT_FALSE(dialog.currentEdit()->isEnabled());
    EXPECT_TRUE(dialog.newEdit()->isEnabled());
    EXPECT_FALSE(dialog.lockBox()->isChecked());
    test::SaveRender(test::RenderWidget(dialog), QStringLiteral("password-settings-unlocked"));

    CPasswordEntryDlg entry;
    EXPECT_EQ(entry.windowTitle(), QStringLiteral("Please enter password"));
    EXPECT_EQ(entry.passwordEdit()->maxLength(), 16);
    ASSERT_NE(entry.findChild<QLabel*>(), nullptr);
    QStringList labels;
    for (QLabel* label : entry.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Quorvantis")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Version 3.74  ")));
    // The single character U+00E7 comes back from typed() as the one byte 0xE7, not as a two-byte
    // UTF-8 sequence.
    entry.passwordEdit()->setText(QStringLiteral("se\u00E7ret"));
    EXPECT_EQ(entry.typed(), "se\xE7ret");
    test::SaveRender(test::RenderWidget(entry), QStringLiteral("password-entry"));
}

TEST(AboutDlg, CountsNoticesAndTheShorterBoxWithoutRealTime)
{
    // Each slot not set here stays zero.
    int32_t counts[KindCountSlots] = {};
    counts[KindCompanies] = 250;
    counts[KindOrdinary] = 240;
    counts[KindIndices] = 12;
    CAboutDlg plain(MakeAboutTexts(9, counts, false, 2026));
    CAboutDlg realTime(MakeAboutTexts(9, counts, true, 2026));
    EXPECT_EQ(plain.windowTitle(), QStringLiteral("About Quorvantis"));
    // The first argument 9 shows up as "1.9" in the version line.
    EXPECT_EQ(plain.versionLabel()->text(), QStringLiteral(" Database version 1.9 "));
    // Count label 2 totals the ordinary shares and the indices, 240 + 12 = 252. The 250 companies
    // are not added in.
    EXPECT_TRUE(plain.countLabel(2)->text().endsWith(QStringLiteral("252 total")));
    EXPECT_EQ(plain.noticeLabels().size(), 2);
    // The real-time option adds five notices, which makes the box taller.
    EXPECT_EQ(realTime.noticeLabels().size(), 7);
    EXPECT_LT(plain.height(), realTime.height());
    QImage image = test::RenderWidget(plain);
    // Samples two pixels in from the bottom-right corner, where only the box's background shows.
    EXPECT_EQ(image.pixelColor(image.width() - 2, image.height() - 2), QColor(0xFA, 0xFA, 0xFF));
    test::SaveRender(image, QStringLiteral("about-box"));
    test::SaveRender(test::RenderWidget(realTime), QStringLiteral("about-box-real-time"));
}

TEST(TrainingDlg, BoldTitleAndALinkWithItsTip)
{
    CTrainingDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Quorvantis Training"));
    EXPECT_TRUE(dialog.title()->font().bold());
    EXPECT_EQ(dialog.link()->toolTip(), QStringLiteral("View Quorvantis training information and products"));
    // The link opens the class's own constant target.
    EXPECT_EQ(dialog.link()->target(), QString::fromLatin1(CTrainingDlg::kTarget));
    test::SaveRender(test::RenderWidget(dialog), QStringLiteral("training"));
}

TEST(ShellDialogs, CommandsAreEnabledByTheirRulesAndOpenTheirDialogs)
{
    test::PrivateRegistry registry;
    CMainFrame frame;
    std::vector<uint32_t> commands = {21109, 26168, 26103, 26781, 57664};
    // Before InstallShellDialogs runs, no handler answers the About command.
    EXPECT_FALSE(QueryCommandUi(57664).enabled) << "About is greyed until its dialog is installed";
    InstallShellDialogs(frame);
    for (uint32_t command : commands)
        EXPECT_TRUE(QueryCommandUi(command).enabled) << command;

    // A graph in training mode greys the message review only.
    TrainingGraph graph;
    // activeView holds a raw pointer to this stack object, so it is reset below before the graph
    // goes out of scope.
    MainFrameState().activeView = &graph;
    EXPECT_FALSE(QueryCommandUi(21109).enabled);
    EXPECT_FALSE(QueryCommandUi(26168).enabled);
    EXPECT_TRUE(QueryCommandUi(26103).enabled);
    MainFrameState().activeView = nullptr;

    // The stored message is global, so it is saved here and put back afterwards for other tests.
    std::vector<uint8_t> saved = StoredUpdateMessage();
    StoredUpdateMessage() = {};
    {
        test::FakeMessageBox boxes;
        // With no message stored, the review command shows an exclamation box instead of the
        // dialog. It still counts as handled.
        EXPECT_TRUE(RouteCommand(26168));
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, "No message stored");
        EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Exclamation);
    }
    // Any non-empty message, with its trailing zero, lets the review dialog open.
    StoredUpdateMessage() = {'H', 'i', 0};
    {
        // With QV_AUTO_ANSWER set, each dialog writes "Dialog: <caption>" to stderr instead of
        // waiting for input. The five commands are checked through their four captions.
        Unattended unattended;
        testing::internal::CaptureStderr();
        for (uint32_t command : commands)
            EXPECT_TRUE(RouteCommand(command)) << command;
        std::string said = testing::internal::GetCapturedStderr();
        for (const char* caption : {"Review last Pelmor update messages", "Program password settings",
                                    "Quorvantis Training", "About Quorvantis"})
            EXPECT_NE(said.find(std::string("Dialog: ") + caption), std::string::npos) << said;
    }
    StoredUpdateMessage() = saved;
    // Removing the dialogs unregisters their handlers, so their commands grey out again.
    RemoveShellDialogs();
    EXPECT_FALSE(QueryCommandUi(57664).enabled);
    EXPECT_FALSE(QueryCommandUi(26103).enabled);
}
