// Tests of the frame's table, setting, portfolio, tool and real-time commands on the real frame,
// offscreen, with recording seams in place of the dialogs of other subsystems.
#include "shell/ui/FrameCommandHost.h"

#include "core/ConfigFamilies.h"
#include "core/ConfigState.h"
#include "core/DMFilter.h"
#include "core/ShareList.h"
#include "core/VexaEdition.h"
#include "core/WindowLayouts.h"
#include "devtools/lib/TempFolder.h"
#include "platform/FileOps.h"
#include "platform/MessageDispatch.h"
#include "platform/Paths.h"
#include "portfolio/PortfolioRoutines.h"
#include "portfolio/UndoRing.h"
#include "realtime/AgreementPages.h"
#include "realtime/FeedStates.h"
#include "realtime/IntradayState.h"
#include "realtime/RTFeedSettings.h"
#include "realtime/TimerQueue.h"
#include "realtime/ui/NyseAgreementWizard.h"
#include "shell/FrameCommands.h"
#include "shell/FrameDialogSeams.h"
#include "shell/FrameMessages.h"
#include "shell/KeyTable.h"
#include "shell/LayoutWindow.h"
#include "shell/MenuBarPlan.h"
#include "shell/PortfolioCommands.h"
#include "shell/ToolbarCatalogue.h"
#include "shell/ToolbarTexts.h"
#include "shell/UserToolbars.h"
#include "shell/ui/ChildWindow.h"
#include "shell/ui/CustomToolBar.h"
#include "shell/ui/MainFrame.h"
#include "core/ViewSettings.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/ToolbarHost.h"
#include "shell/ui/ViewRequests.h"
#include "support/FakeMessageBox.h"
#include "support/ui/FactoryFrame.h"
#include "support/ui/Render.h"
#include "views/FrameState.h"
#include "views/ViewBase.h"
#include "views/ViewGroupFields.h"
#include "views/ViewKinds.h"
#include "views/ui/ViewBaseWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace qv;

namespace {

// Fixture running the real frame offscreen at 1000 by 760. It resets all config families and the
// undo ring, builds the view requests and the command host over the frame, and swaps the external
// opener for one that only records its target. Web and tool commands are then seen without
// launching anything.
class FrameCommandHost : public test::FactoryFrame {
protected:
    FrameCommandHost() : FactoryFrame(1000, 760)
    {
        ResetAllConfigFamilies(Config());
        GetUndoRing().clear(); // steps an earlier test of the same process left
        requests = std::make_unique<CViewRequests>(*frame, *factory);
        // The previous opener is kept so the destructor can put it back.
        previousOpener = SetExternalOpener([this](const std::string& target) {
            opened.push_back(target);
            return true;
        });
        host = std::make_unique<CFrameCommandHost>(*frame, *requests);
    }
    ~FrameCommandHost() override
    {
        // The host was built from the frame and the requests, so it goes first, then the requests.
        // Everything else is reset afterwards so the next test starts from default seams, switches
        // and counters.
        host.reset();
        requests.reset();
        SetExternalOpener(std::move(previousOpener));
        FrameDialogs() = FrameDialogSeams{};
        SetModalDialogRunner(nullptr);
        SetFeedStateQuery(nullptr);
        GetUndoRing().clear();
        ProgramSwitches() = FrameSwitches{};
        ProgramToolbars().portfolioTargets = {};
        Config() = ConfigState{};
        BusyFlag = 0;
        ModalCount = 0;
    }

    // One window of the kind, active, with five shares in its list and the third current.
    CViewBase* Start(int32_t kind)
    {
        // Old windows are closed and their messages delivered first, so the view found below is
        // the one made here.
        factory->CloseAllWindows();
        Settle();
        // The default layout of slot 0 is cut to its first window, and that window is given the
        // kind asked for.
        std::vector<LayoutWindow> windows = BuildDefaultLayout(0, factory->ClientArea());
        windows.resize(1);
        windows[0].kind = kind;
        SetLayoutSlotWindows(0, windows);
        factory->CreateLayoutWindows();
        Settle();
        CViewBase* view = MainFrameState().activeView;
        EXPECT_NE(view, nullptr);
        // Kinds without a list or entries are left empty. Otherwise entries 0–4 hold shares
        // 0x4001–0x4005, with entry 2 (0x4003) current and 4 the last used.
        if (view && view->list && view->list->entries) {
            for (int32_t i = 0; i < 5; ++i)
                view->list->entries[i] = RecordCursor{Share(uint16_t(0x4001 + i)), 0};
            view->list->current = 2;
            view->list->last = 4;
        }
        return view;
    }
    void Settle()
    {
        // Qt events, then program messages posted meanwhile, then Qt events again, so the work
        // those messages trigger is also done.
        QApplication::processEvents();
        DeliverPostedMessages();
        QApplication::processEvents();
    }
    Portfolio* MakePortfolio(uint16_t number, const char* name)
    {
        // The portfolio is linked into the chain and handed to owned. Its deleter unlinks it
        // before freeing it when the fixture ends.
        auto* p = new Portfolio;
        p->number = number;
        p->name = name;
        ResetPortfolioEntries(*p);
        AppendToChain(p);
        owned.emplace_back(p);
        return p;
    }

    std::unique_ptr<CViewRequests> requests;
    std::unique_ptr<CFrameCommandHost> host;
    std::vector<std::string> opened;
    ExternalOpener previousOpener;
    struct Unlink {
        void operator()(Portfolio* p) const
        {
            // Order matters: out of the chain first, so nothing can reach it while it is cleared
            // and deleted.
            UnlinkFromChain(p);
            ClearPortfolio(p, true);
            delete p;
        }
    };
    std::vector<std::unique_ptr<Portfolio, Unlink>> owned;
};

} // namespace

TEST_F(FrameCommandHost, ACommandWhoseDialogIsNotInstalledStaysGreyedAndRunsItOnceInstalled)
{
    Start(kViewList);
    // Each command and the mask it must pass to the options sheet.
    struct Case {
        uint32_t command;
        uint16_t mask;
    } options[] = {{21140, 0xFFFF}, {21141, 4}, {21142, 8}, {21143, 32}, {21144, 64}, {21145, 0x880},
                   {25001, 0x880}, {21146, 2}, {27128, 512}, {26056, 32}, {26211, 64}, {27199, 0x8000}};
    // The program installs the real sheet; this test puts its own in its place. The Market hours page
    // is an intraday page, so its command needs the real-time option too.
    const auto installed = FrameDialogs().optionsSheet;
    // With no sheet installed every option command is greyed. The alarm command 26401 is greyed
    // too while it has no dialog of its own.
    FrameDialogs().optionsSheet = nullptr;
    // The real-time option is switched on for the check and restored afterwards.
    uint8_t& realTime = Config().optionsA.data()[OptionBlockA::kRealTimeOption];
    const uint8_t realTimeBefore = realTime;
    realTime = 1;
    for (const Case& c : options)
        EXPECT_FALSE(QueryCommandUi(c.command).enabled) << c.command;
    EXPECT_FALSE(QueryCommandUi(26401).enabled);

    std::vector<uint16_t> masks;
    // The recording sheet keeps each mask in the order the commands ran, so the comparison below
    // checks both mapping and order.
    FrameDialogs().optionsSheet = [&](uint16_t mask) {
        masks.push_back(mask);
        return true;
    };
    int alarms = 0;
    SetCommandDialog(26401, [&] { return ++alarms > 0; });
    for (const Case& c : options) {
        // ASSERT stops the test before running a command that is still greyed.
        ASSERT_TRUE(QueryCommandUi(c.command).enabled) << c.command;
        frame->OnCommand(c.command);
    }
    frame->OnCommand(26401);
    SetCommandDialog(26401, nullptr);
    std::vector<uint16_t> expected;
    for (const Case& c : options)
        expected.push_back(c.mask);
    EXPECT_EQ(masks, expected);
    EXPECT_EQ(alarms, 1);
    EXPECT_TRUE(frame->commands().isEmpty()) << "every command found its handler";
    // With real-time off, only the intraday command 27199 is checked to grey again.
    realTime = 0;
    EXPECT_FALSE(QueryCommandUi(27199).enabled);
    realTime = realTimeBefore;
    FrameDialogs().optionsSheet = installed;
}

TEST_F(FrameCommandHost, TheTablesPopupNamesTheSettingsOfTheKindAndChecksTheCurrentOne)
{
    // An ampersand in the name must show doubled ("&&") so it is not taken as a mnemonic.
    Config().listTables.designs[0].name = "Profit & Loss";
    CViewBase* view = Start(kViewList);
    // The first setting command plus 4 selects table setting 4, which the popup then shows
    // checked.
    frame->OnCommand(kCommandFirstSetting + 4);
    EXPECT_EQ(view->list->tableSetting, 4);
    frame->RebuildMenuBar();
    QMenu* menu = frame->SlotMenu(kTablesMenuSlot);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "List &Tables");
    // The popup is filled when it is about to show, so the signal is emitted by hand before
    // reading its actions.
    emit menu->aboutToShow();
    QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 15);
    EXPECT_EQ(actions[0]->text(), "Profit && Loss \tF2");
    EXPECT_FALSE(actions[0]->isChecked());
    EXPECT_TRUE(actions[4]->isChecked());
    EXPECT_TRUE(actions[4]->isEnabled());
    // Action 13 is the rename entry, and action 14 holds a submenu of six.
    EXPECT_EQ(actions[13]->text(), "&Rename table");
    ASSERT_NE(actions[14]->menu(), nullptr);
    EXPECT_EQ(actions[14]->menu()->actions().size(), 6);
    menu->adjustSize();
    test::SaveRender(test::RenderWidget(*menu), "tables-popup-list");
}

TEST_F(FrameCommandHost, AGraphsPopupShowsACtrlShiftKeyInPlaceOfItsFunctionKey)
{
    std::vector<AcceleratorKey> saved = KeyTable();
    // A Ctrl+Shift+5 accelerator is bound to setting 1. Its line must show that key, while setting
    // 2 keeps its function key.
    KeyTable().push_back(AcceleratorKey{'5', kAccelCtrl | kAccelShift, 0, uint16_t(kCommandFirstSetting + 1), 0});
    Start(kViewDailyChart);
    frame->RebuildMenuBar();
    QMenu* menu = frame->SlotMenu(kTablesMenuSlot);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "Graph &Settings");
    emit menu->aboutToShow();
    QList<QAction*> actions = menu->actions();
    ASSERT_GE(actions.size(), 15);
    EXPECT_TRUE(actions[1]->text().endsWith("\tCtrl+Shift+5")) << actions[1]->text().toStdString();
    EXPECT_TRUE(actions[2]->text().endsWith("F4"));
    EXPECT_EQ(actions[13]->text(), "&Rename setting");
    menu->adjustSize();
    test::SaveRender(test::RenderWidget(*menu), "tables-popup-graph");
    KeyTable() = saved;
}

TEST_F(FrameCommandHost, RenameNamesTheTableAndTheLayoutThroughTheNamingDialog)
{
    CViewBase* view = Start(kViewList);
    frame->OnCommand(kCommandFirstSetting + 4);
    std::vector<QString> captions;
    // Gives every naming dialog the same name, with an ampersand, and records each caption in
    // order.
    SetModalDialogRunner([&](QDialog& dialog) {
        captions.push_back(dialog.windowTitle());
        dialog.findChild<QLineEdit*>()->setText(QStringLiteral("Momentum & Co"));
        return int(QDialog::Accepted);
    });
    frame->OnCommand(kCommandRenameTable);
    EXPECT_EQ(Config().listTables.designs[4].name, "Momentum & Co");
    EXPECT_EQ(view->list->tableSetting, 4);

    // A temporary program folder receives the layout file written by the rename.
    dev::TempFolder folder("rename-layout");
    const std::filesystem::path previous = ProgramFolder();
    SetProgramFolder(folder.path());
    WindowLayouts().current = 2;
    frame->OnCommand(kCommandRenameLayout);
    EXPECT_EQ(WindowLayouts().layouts[2].name, "Momentum & Co");
    // The new name is on the disk at once, not only at Exit.
    const std::optional<std::vector<uint8_t>> file = ReadFileBytes(AppPath("View.cfg"), UINT64_MAX);
    // The folder is restored before the assertions, so a failed ASSERT cannot leave the program
    // folder on the temporary one.
    SetProgramFolder(previous);
    ASSERT_TRUE(file.has_value());
    const std::string text(file->begin(), file->end());
    EXPECT_NE(text.find("Momentum & Co"), std::string::npos);
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captions[0], "Rename the current list table");
    EXPECT_EQ(captions[1], "Rename the current layout");
}

TEST_F(FrameCommandHost, CopyOntoItsOwnNumberDoesNothingAndOntoAnotherTakesNameAndLayout)
{
    CViewBase* view = Start(kViewNews);
    view->list->tableSetting = 4;
    Config().newsTables.designs[4].chain = {9, 8, 7};
    Config().newsTables.designs[4].sort = 3;
    // A snapshot of design 4, used to prove that a copy onto itself changes nothing.
    TableSlot before = Config().newsTables.designs[4];
    int target = 4;
    SetModalDialogRunner([&](QDialog& dialog) {
        dialog.findChild<QLineEdit*>()->setText(QStringLiteral("Copied"));
        // 4 % 3 = 1 picks the F3 button. The checkboxes are left as the dialog shows them for
        // index 4 (Shift), so the target is index 4 itself.
        dialog.findChildren<QRadioButton*>()[target % 3]->setChecked(true);
        return int(QDialog::Accepted);
    });
    frame->OnCommand(kCommandCopyTable);
    EXPECT_EQ(Config().newsTables.designs[4], before) << "a copy onto itself changes nothing";
    EXPECT_EQ(view->list->tableSetting, 4);

    target = 1; // F3 without Shift or Ctrl: the key dialog shows index 4 as Shift+F3, so clear Shift
    SetModalDialogRunner([&](QDialog& dialog) {
        dialog.findChild<QLineEdit*>()->setText(QStringLiteral("Copied"));
        dialog.findChildren<QRadioButton*>()[1]->setChecked(true);
        // Clearing every modifier box turns the target into plain F3, index 1.
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
            box->setChecked(false);
        return int(QDialog::Accepted);
    });
    frame->OnCommand(kCommandCopyTable);
    EXPECT_EQ(Config().newsTables.designs[1].name, "Copied");
    EXPECT_EQ(Config().newsTables.designs[1].chain, before.chain);
    EXPECT_EQ(Config().newsTables.designs[1].sort, 3);
    EXPECT_EQ(view->list->tableSetting, 1) << "the view shows the copy";
}

TEST_F(FrameCommandHost, UndoAndRedoShowTheirStepAndFollowBusy)
{
    Start(kViewList);
    Portfolio* growth = MakePortfolio(1, "Growth");
    EXPECT_FALSE(QueryCommandUi(kCommandUndoPortfolio).enabled);
    EXPECT_EQ(QueryCommandUi(kCommandUndoPortfolio).text, "Undo\tCtrl+Z");
    // A prepared step for 'Growth' is pushed, and the menu text then names it.
    PrepareUndoStep(1, growth, nullptr);
    PushUndoStep(14, growth);
    CommandUi undo = QueryCommandUi(kCommandUndoPortfolio);
    EXPECT_TRUE(undo.enabled);
    EXPECT_EQ(undo.text, "Undo rename portfolio 'Growth'\tCtrl+Z");
    // Busy greys Undo even when there is a step to undo.
    BusyFlag = 1;
    EXPECT_FALSE(QueryCommandUi(kCommandUndoPortfolio).enabled);
    BusyFlag = 0;

    // Undoing moves the step to the redo side: Undo greys and Redo names the same step.
    frame->OnCommand(kCommandUndoPortfolio);
    EXPECT_FALSE(QueryCommandUi(kCommandUndoPortfolio).enabled);
    CommandUi redo = QueryCommandUi(kCommandRedoPortfolio);
    EXPECT_TRUE(redo.enabled);
    EXPECT_EQ(redo.text, "Redo rename portfolio 'Growth'\tCtrl+Y");
    frame->OnCommand(kCommandRedoPortfolio);
    EXPECT_TRUE(QueryCommandUi(kCommandUndoPortfolio).enabled);
    EXPECT_FALSE(QueryCommandUi(kCommandRedoPortfolio).enabled);
}

TEST_F(FrameCommandHost, NextAndPreviousPortfolioStopAtTheEndsAndTheQuickTableShowsItsTarget)
{
    CViewBase* view = Start(kViewPortfolio);
    Portfolio* second = MakePortfolio(1, "Second");
    // The view starts on the chain's first portfolio, so Previous is greyed and running it leaves
    // the source unchanged.
    SetShareListSource(view->list, &portfolio, 0, 0, true, false);
    EXPECT_FALSE(QueryCommandUi(kCommandPreviousPortfolio).enabled);
    EXPECT_TRUE(QueryCommandUi(kCommandNextPortfolio).enabled);
    frame->OnCommand(kCommandPreviousPortfolio);
    EXPECT_EQ(MainFrameState().activeView->list->source, &portfolio);

    frame->OnCommand(kCommandNextPortfolio);
    Settle();
    ASSERT_NE(MainFrameState().activeView, nullptr);
    EXPECT_EQ(MainFrameState().activeView->list->source, second);
    EXPECT_FALSE(QueryCommandUi(kCommandNextPortfolio).enabled) << "the last portfolio has no successor";
    EXPECT_TRUE(QueryCommandUi(kCommandPreviousPortfolio).enabled);

    ProgramToolbars().portfolioTargets[0] = 7; // no portfolio has it: unset
    // An unset target greys the quick command, and the button falls back to its generic label and
    // tooltip.
    EXPECT_FALSE(QueryCommandUi(kCommandFirstQuickPortfolio).enabled);
    EXPECT_EQ(WideButtonLabel(kFirstPortfolioCode, 7), "Portfolio 1");
    EXPECT_EQ(ButtonTooltipText(kFirstPortfolioCode, 7), "Portfolio - not set");
    // Number 1 is "Second", made above.
    ProgramToolbars().portfolioTargets[0] = 1;
    frame->OnCommand(kCommandPreviousPortfolio);
    Settle();
    EXPECT_EQ(MainFrameState().activeView->list->source, &portfolio);
    ASSERT_TRUE(QueryCommandUi(kCommandFirstQuickPortfolio).enabled);
    frame->OnCommand(kCommandFirstQuickPortfolio);
    Settle();
    EXPECT_EQ(MainFrameState().activeView->list->source, second);

    // The first portfolio is number 0, a target like any other.
    portfolio.name = "Demo Portfolio";
    ProgramToolbars().portfolioTargets[0] = 0;
    EXPECT_EQ(WideButtonLabel(kFirstPortfolioCode, 0), "Demo Portfolio");
    EXPECT_EQ(ButtonTooltipText(kFirstPortfolioCode, 0), "Portfolio: Demo Portfolio");
    ASSERT_TRUE(QueryCommandUi(kCommandFirstQuickPortfolio).enabled);
    frame->OnCommand(kCommandFirstQuickPortfolio);
    Settle();
    EXPECT_EQ(MainFrameState().activeView->list->source, &portfolio);
}

TEST_F(FrameCommandHost, ASlideShowOverFiveSharesWithoutLoopEndsOnItsStartShare)
{
    CViewBase* view = Start(kViewList);
    // A stored delay of 0 is offered as 2.5 seconds. The dialog's answer of 0.1 seconds is stored
    // as 1 tenth.
    ProgramSwitches().slideDelayTenths = 0;
    double offered = 0;
    FrameDialogs().slideShowDialog = [&](double& seconds, bool& loop) {
        offered = seconds;
        seconds = 0.1;
        loop = false;
        return true;
    };
    ASSERT_TRUE(QueryCommandUi(26730).enabled);
    int before = view->invalidations();
    frame->OnCommand(26730);
    EXPECT_DOUBLE_EQ(offered, 2.5) << "a delay of 0 is offered as 2.5 seconds";
    EXPECT_EQ(ProgramSwitches().slideDelayTenths, 1);
    // Without looping, the show steps from entry 2 to 3 and 4 and then back to 2. It has ended by
    // the time OnCommand returns.
    EXPECT_EQ(view->list->current, 2);
    EXPECT_GE(view->invalidations() - before, 3) << "shares 4, 5 and back to 3";
    EXPECT_EQ(SlideShowRunning, 0);
}

TEST_F(FrameCommandHost, TheFeedCommandFollowsTheEngineState)
{
    Start(kViewList);
    // The installed seams are saved so they can be put back at the end.
    FrameDialogSeams installed = FrameDialogs();
    FrameDialogs().startFeed = nullptr;
    FrameDialogs().stopFeed = nullptr;
    // With no feed client installed, the feed command is greyed.
    EXPECT_FALSE(QueryCommandUi(26806).enabled) << "greyed without a feed client";
    int starts = 0, stops = 0;
    FrameDialogs().startFeed = [&] { return ++starts > 0; };
    FrameDialogs().stopFeed = [&] { ++stops; };
    CommandUi ui = QueryCommandUi(26806);
    EXPECT_TRUE(ui.enabled);
    EXPECT_EQ(ui.text, "Connect to real time feed");
    frame->OnCommand(26806);
    // The fake start does not change the engine state, so the test sets Running itself to see the
    // Disconnect text and check.
    RTEngineState = kEngineRunning;
    ui = QueryCommandUi(26806);
    EXPECT_EQ(ui.text, "Disconnect from real time feed");
    EXPECT_EQ(ui.checked, true);
    frame->OnCommand(26806);
    // While the engine is starting the command is greyed, whatever its text.
    RTEngineState = kEngineStarting;
    EXPECT_FALSE(QueryCommandUi(26806).enabled);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 1);
    RTEngineState = kEngineStopped;
    FrameDialogs().startFeed = installed.startFeed;
    FrameDialogs().stopFeed = installed.stopFeed;
}

TEST_F(FrameCommandHost, WebAndToolCommandsOpenTheirTargets)
{
    test::FakeMessageBox boxes;
    Start(kViewList);
    // 26122 given twice turns debug mode on and then off, reporting each change in a box rather
    // than opening anything.
    for (uint32_t command : {26504u, 26756u, 26758u, 27255u, 26275u, 26122u, 26122u, 26740u})
        frame->OnCommand(command);
    ASSERT_EQ(opened.size(), 5u);
    // The profile link carries the current share's code: entry 2 is 0x4003, which is 16387.
    EXPECT_EQ(opened[0], "https://companies.quorvantis.example/profile?code=16387");
    EXPECT_EQ(opened[1], "https://www.quorvantis.example/");
    EXPECT_NE(opened[2].find("group=support"), std::string::npos);
    EXPECT_NE(opened[4].find("comms.log"), std::string::npos);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Debug mode turning ON", "Debug mode turning OFF"}));

    // In this calculator mode, the calculator command opens the desktop calculator.
    ProgramSwitches().calculatorMode = 128;
    frame->OnCommand(26655);
    EXPECT_EQ(opened.back(), kDesktopCalculator);
    EXPECT_TRUE(frame->commands().isEmpty());
}

// "View Quorvantis license" opens the program folder's License.txt; without the file it says so.
TEST_F(FrameCommandHost, TheLicenseOpensOrIsReportedMissing)
{
    test::FakeMessageBox boxes;
    dev::TempFolder folder("licence");
    const std::filesystem::path previous = ProgramFolder();
    // The temporary folder starts empty, so License.txt is missing and only the box is shown.
    SetProgramFolder(folder.path());
    Start(kViewList);
    frame->OnCommand(27256);
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_NE(boxes.texts()[0].find("License.txt\" is missing"), std::string::npos) << boxes.texts()[0];

    // Once the file exists, its full path is opened and no further box appears.
    std::ofstream(folder.path() / "License.txt") << "Quorvantis licence";
    frame->OnCommand(27256);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(std::filesystem::path(opened[0]), folder.path() / "License.txt");
    EXPECT_EQ(boxes.texts().size(), 1u);
    SetProgramFolder(previous);
}

// The company's website and e-mail commands are offered where the current share has the address,
// and hand the desktop a link it can open: a bare "www." text gets its scheme.
TEST_F(FrameCommandHost, TheCompanysWebsiteAndEmailOpenAsLinks)
{
    std::string website = "www.alder.example; Investor relations", mail = "ir@alder.example";
    FrameDialogs().shareColumnText = [&](const RecordCursor&, int column) { return column == 113 ? website : mail; };
    Start(kViewList);
    ASSERT_TRUE(QueryCommandUi(26741).enabled);
    ASSERT_TRUE(QueryCommandUi(26742).enabled);
    frame->OnCommand(26741);
    frame->OnCommand(26742);
    EXPECT_EQ(opened, (std::vector<std::string>{"http://www.alder.example", "mailto:ir@alder.example"}));

    // Empty texts grey both commands.
    website.clear();
    mail.clear();
    EXPECT_FALSE(QueryCommandUi(26741).enabled);
    EXPECT_FALSE(QueryCommandUi(26742).enabled);
}

// A chart made again in its window (after a list shown there) comes back on the setting last
// chosen for charts; an unlinked chart keeps its own.
TEST_F(FrameCommandHost, AChartShownAgainComesBackOnTheSettingLastChosen)
{
    Start(kViewDailyChart);
    // Sets the chart's setting to 2, which becomes the one charts come back on.
    frame->OnCommand(20502);
    Settle();
    ASSERT_EQ(MainFrameState().activeView->secondKey, 2);
    requests->ShowKindForCurrent(kViewList);
    Settle();
    ASSERT_EQ(MainFrameState().activeView->kind, kViewList);
    // A setting command sent while the list is shown changes only the list.
    frame->OnCommand(20500);
    Settle();
    requests->ShowKindForCurrent(kViewDailyChart);
    Settle();
    CViewBase* chart = MainFrameState().activeView;
    ASSERT_EQ(chart->kind, kViewDailyChart);
    EXPECT_EQ(chart->secondKey, 2) << "the list's own Table 1 is no chart setting";

    // A setting the chart was given without the command (a layout's) is left for the next one too.
    chart->SelectColumnSetting(4, false, false);
    // A details view shown in between must not disturb the chart's remembered setting.
    requests->ShowKindForCurrent(kViewDetails);
    Settle();
    requests->ShowKindForCurrent(kViewDailyChart);
    Settle();
    EXPECT_EQ(MainFrameState().activeView->secondKey, 4);
    // The remembered chart setting is reset so other tests start from 0.
    SetViewSettingIndex(kViewDailyChart, 0, 0);
}

TEST_F(FrameCommandHost, AMessageArrivingDuringADragIsAnnouncedOnceTheCaptureEnds)
{
    Start(kViewList);
    // Routes posted frame commands to this frame; it is cleared at the end of the test.
    SetFrameCommandTarget(frame.get());
    int alerts = 0;
    // A message is always waiting, and each announcement is counted.
    FrameDialogs().messageWaiting = [] { return true; };
    FrameDialogs().messageAlert = [&] {
        ++alerts;
        return false;
    };
    // Delivers program messages and Qt events until done holds or the time runs out, then reports
    // done.
    auto pumpFor = [&](int milliseconds, auto done) {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < milliseconds) {
            DeliverPostedMessages();
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return done();
    };
    // While the capture is held, 400 milliseconds of pumping must bring no announcement.
    NoteMouseCapture(true);
    frame->OnCommand(kCommandIncomingMessage);
    EXPECT_FALSE(pumpFor(400, [&] { return alerts > 0; })) << "not announced while the capture is held";
    NoteMouseCapture(false);
    // 60 seconds is only a ceiling; the pump stops as soon as the announcement comes.
    EXPECT_TRUE(pumpFor(60000, [&] { return alerts > 0; }));
    EXPECT_EQ(alerts, 1);
    SetFrameCommandTarget(nullptr);
    // Clears whatever the announcement left in the timer queue so it cannot fire in a later test.
    TimerQueue().Clear();
}

TEST_F(FrameCommandHost, ANicknameInUseIsNamedAndTheProfileEditorOpens)
{
    test::FakeMessageBox boxes;
    Start(kViewList);
    int profiles = 0;
    FrameDialogs().nicknameInUse = [] { return std::string("trader7"); };
    SetCommandDialog(26946, [&] { return ++profiles > 0; });
    // The check names the nickname in a box and then runs the profile editor, command 26946, once.
    SendProgramMessage(*frame, MSG_NICKNAME_CHECK, 0, 0);
    SetCommandDialog(26946, nullptr);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], "Unfortunately the messaging nickname trader7 is in use. Please edit your messaging profile");
    EXPECT_EQ(profiles, 1);
}

TEST_F(FrameCommandHost, CancellingTheNyseAgreementShowsTheDeclinedMessageAndLeavesNothingToSend)
{
    test::FakeMessageBox boxes;
    Start(kViewList);
    // The agreement command runs the real wizard. The runner below moves it one page on and then
    // cancels it.
    SetCommandDialog(kCommandNyseAgreement, [] { return RunNyseAgreementWizard(nullptr); });
    ASSERT_TRUE(QueryCommandUi(kCommandNyseAgreement).enabled);
    SetModalDialogRunner([](QDialog& d) {
        auto& w = dynamic_cast<CNyseAgreementWizard&>(d);
        w.restart();
        w.next();
        w.reject();
        return w.result();
    });
    frame->OnCommand(kCommandNyseAgreement);
    SetCommandDialog(kCommandNyseAgreement, nullptr);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{AgreementDeclinedText()});
    // A cancelled agreement leaves nothing queued to send and the wizard marked as not running.
    EXPECT_FALSE(TheAgreementOutbox().toSend);
    EXPECT_FALSE(TheAgreementOutbox().wizardRunning);
}

// The feed asks for the agreement as it connects, which may be while the first-run feed levels
// dialog is open: the agreement opens once that dialog is closed, never over it.
TEST_F(FrameCommandHost, AnAgreementAskedForWhileADialogIsOpenWaitsForItToClose)
{
    Start(kViewList);
    int opened = 0;
    SetCommandDialog(kCommandNyseAgreement, [&] { return ++opened > 0; });
    // A modal dialog over the frame stands for the feed-levels dialog.
    QDialog levels(frame.get());
    levels.setModal(true);
    levels.show();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), &levels);
    // The command is deferred while a modal dialog is up, so delivering messages opens nothing.
    // After the dialog is accepted, the next delivery opens the agreement once.
    frame->OnCommand(kCommandNyseAgreement);
    DeliverPostedMessages();
    EXPECT_EQ(opened, 0) << "not over the open dialog";
    levels.accept();
    DeliverPostedMessages();
    EXPECT_EQ(opened, 1);
    SetCommandDialog(kCommandNyseAgreement, nullptr);
}

TEST_F(FrameCommandHost, RestoringATableBringsBackItsSavedDesignAndKeepsTheWindowOnItsShare)
{
    dev::TempFolder dir;
    const std::filesystem::path previousFolder = ProgramFolder();
    SetProgramFolder(dir.path());
    test::FakeMessageBox boxes;
    CViewBase* view = Start(kViewList);
    frame->OnCommand(kCommandFirstSetting + 4);
    Config().listTables.designs[4].name = "Saved";
    Config().listTables.designs[5].name = "Other saved";
    // Save All writes Quorva.cfg into the temporary folder, giving Restore something to read.
    frame->OnCommand(kCommandSaveAll);
    ASSERT_TRUE(std::filesystem::exists(AppPath("Quorva.cfg")));

    Config().listTables.designs[4].name = "Changed";
    Config().listTables.designs[5].name = "Other changed";
    // The current share is moved, so the test can check that Restore leaves the window on it.
    view->list->current = 3;
    // Only the view's own table, design 4, is read back; design 5 keeps its changed name until
    // Restore All.
    frame->OnCommand(kCommandRestoreTable);
    EXPECT_EQ(Config().listTables.designs[4].name, "Saved");
    EXPECT_EQ(Config().listTables.designs[5].name, "Other changed") << "only the view's table comes back";
    EXPECT_EQ(view->list->current, 3);
    EXPECT_EQ(view->list->tableSetting, 4);
    EXPECT_EQ(MainFrameState().activeKind, kViewList);

    frame->OnCommand(kCommandRestoreAll);
    EXPECT_EQ(Config().listTables.designs[5].name, "Other saved");
    EXPECT_TRUE(boxes.texts().empty());
    SetProgramFolder(previousFolder);
}

TEST_F(FrameCommandHost, TheSpecialEditionsOwnTableMayNotBeCopied)
{
    test::FakeMessageBox boxes;
    // The edition's own table is set to slot 4. The edition is set up in this order and taken down
    // at the end of the test.
    Config().optionsA.bytes[OptionBlockA::kEditionTableSlot] = 4;
    Config().optionsA.bytes[OptionBlockA::kEditionGraphSlot1] = 0;
    Config().optionsA.bytes[OptionBlockA::kEditionGraphSlot2] = 11;
    InitVexaTables();
    SetEditionOptionByte(kEditionOn | kEditionSetUp);
    ApplyVexaSettings(true);
    ASSERT_TRUE(VexaSettingsApplied());

    CViewBase* view = Start(kViewList);
    view->list->tableSetting = 4;
    int dialogs = 0;
    SetModalDialogRunner([&](QDialog&) {
        ++dialogs;
        return int(QDialog::Rejected);
    });
    // Copying table 4 only shows the protected message. Copying table 3 reaches the key dialog,
    // which the runner cancels.
    frame->OnCommand(kCommandCopyTable);
    view->list->tableSetting = 3;
    frame->OnCommand(kCommandCopyTable);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{kProtectedCopyMessage});
    EXPECT_EQ(dialogs, 1) << "only the user's own table reaches the key dialog";

    ApplyVexaSettings(false);
    FreeVexaTables();
    SetEditionOptionByte(0);
    RemoveEditionFilters();
}

TEST_F(FrameCommandHost, DeletingThePortfolioTheViewShowsAsksForAnotherAndCancelShowsListZero)
{
    dev::TempFolder dir;
    const std::filesystem::path previousFolder = ProgramFolder();
    SetProgramFolder(dir.path());
    test::FakeMessageBox boxes;
    // The queued Yes answers the delete confirmation.
    boxes.queue(MsgAnswer::Yes);
    CViewBase* view = Start(kViewPortfolio);
    auto* doomed = new Portfolio; // the command frees it
    doomed->number = 7;
    doomed->name = "Doomed";
    ResetPortfolioEntries(*doomed);
    AppendToChain(doomed);
    SetShareListSource(view->list, doomed, 0, 0, true, false);
    std::vector<int> modes;
    // Mode 1 asks which portfolio to delete and gets Doomed. Mode 0 asks what to show instead and
    // gets null, which acts as Cancel and shows list 0.
    FrameDialogs().portfolioChooser = [&](int mode, bool&) -> Portfolio* {
        modes.push_back(mode);
        return mode == 1 ? doomed : nullptr;
    };
    frame->OnCommand(20807);
    Settle();
    EXPECT_EQ(modes, (std::vector<int>{1, 0}));
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], "Are you sure you want to delete the portfolio Doomed?");
    // Doomed was the only portfolio added to the chain, so the first portfolio is left without a
    // successor.
    EXPECT_EQ(PortfolioChain()->next, nullptr) << "the portfolio left the chain";
    ASSERT_NE(MainFrameState().activeView, nullptr);
    EXPECT_EQ(MainFrameState().activeView->kind, kViewList);
    EXPECT_EQ(MainFrameState().listNumber, 0);
    EXPECT_TRUE(UndoCommandState(GetUndoRing(), false).enabled) << "the deletion can be undone";
    SetProgramFolder(previousFolder);
}

TEST_F(FrameCommandHost, CopyThisPortfolioMakesANamedStandardPortfolioOfTheShownOnesEntries)
{
    test::FakeMessageBox boxes; // no database here, so the save reports it cannot write
    dev::TempFolder dir;
    const std::filesystem::path previousFolder = ProgramFolder();
    SetProgramFolder(dir.path());
    CViewBase* view = Start(kViewPortfolio);
    Portfolio* group = MakePortfolio(8, "Family");
    // A group portfolio with two entries and one member, shown in the view.
    group->type = kGroupPortfolio;
    uint8_t* second = Share(0x4004);
    AddPortfolioEntry(*group, RecordCursor{Share(0x4002), 0});
    AddPortfolioEntry(*group, RecordCursor{second, 0});
    auto* member = new PortfolioMember;
    member->numberPlusOne = 1;
    group->members = member;
    SetShareListSource(view->list, group, 0, 0, true, false);
    Portfolio* made = MakePortfolio(9, "Mine");
    int asked = 0;
    // The new-portfolio seam returns a portfolio the fixture owns, so the copy's entries can be
    // read after the command.
    FrameDialogs().newPortfolio = [&]() -> Portfolio* {
        ++asked;
        return made;
    };
    EXPECT_TRUE(QueryCommandUi(26597).enabled);

    // The copy becomes a standard user portfolio: same two entries, second share at index 1, no
    // members.
    frame->OnCommand(26597);
    Settle();
    EXPECT_TRUE(frame->commands().empty()) << "the command is handled";
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(made->name, "Mine") << "the name given to the new portfolio stays";
    EXPECT_EQ(made->type, kUserPortfolio);
    EXPECT_EQ(made->members, nullptr);
    ASSERT_EQ(CountPortfolioEntries(*made), 2u);
    EXPECT_EQ(made->entries[1].record, second);
    EXPECT_TRUE(UndoCommandState(GetUndoRing(), false).enabled) << "the copy can be undone";
    SetProgramFolder(previousFolder);
}

TEST_F(FrameCommandHost, TheButtonRenameNamesTheSettingUnderTheToolbarsContextMenu)
{
    // The program's toolbars are saved here and restored at the end.
    ToolbarSet saved;
    saved.CopyToolbarsFrom(ProgramToolbars());
    ProgramToolbars().ClearToolbars();
    ProgramToolbars().shown = true;
    ProgramToolbars().screen = {1024, 768};
    ProgramToolbars().SetDefaultToolbars(-1);
    CViewBase* view = Start(kViewList);
    frame->toolbars()->Layout(true);
    Settle();

    CToolbarButtons* bar = nullptr;
    int third = -1;
    // Looks for button code 52 + 2 = 54, the third setting, which the rename below targets as
    // design 2.
    for (CToolbarButtons* b : frame->toolbars()->Bars())
        for (int i = 0; i < int(b->buttons().size()); ++i)
            if (b->buttons()[size_t(i)].code == 52 + 2) {
                bar = b;
                third = i;
            }
    ASSERT_NE(bar, nullptr) << "the list's default toolbars hold Setting 3";
    QPoint at = bar->ButtonRect(third).center();
    // A context menu at the button's centre marks that button as the one the rename applies to.
    // The popup it opens is closed at once.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
    QApplication::sendEvent(bar, &event);
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();

    CommandUi ui = QueryCommandUi(kRenameButtonCommand);
    EXPECT_TRUE(ui.enabled);
    EXPECT_EQ(ui.text, "Rename this Table");
    SetModalDialogRunner([](QDialog& dialog) {
        dialog.findChild<QLineEdit*>()->setText(QStringLiteral("Third"));
        return int(QDialog::Accepted);
    });
    frame->OnCommand(kRenameButtonCommand);
    EXPECT_EQ(Config().listTables.designs[2].name, "Third");
    EXPECT_EQ(view->list->tableSetting, 2) << "the renamed table is shown";

    ProgramToolbars().CopyToolbarsFrom(saved);
}

TEST_F(FrameCommandHost, WeeklyDealingStatisticsAreLeftToTheDealingsSubsystem)
{
    // The frame has no rule of its own for them: the handler the dealings subsystem installs
    // answers from any view.
    bool ran = false;
    bool loaded = false;
    // Registers a handler and a UI updater. The updater decides the enabled state from loaded, and
    // RouteCommand runs the handler. The command is removed afterwards so later tests do not see
    // it.
    ApplicationCommands().Add(26481, [&ran] { ran = true; }, [&loaded](CommandUi& ui) { ui.enabled = loaded; });
    EXPECT_FALSE(QueryCommandUi(26481).enabled);
    loaded = true;
    EXPECT_TRUE(QueryCommandUi(26481).enabled);
    EXPECT_TRUE(RouteCommand(26481));
    EXPECT_TRUE(ran);
    ApplicationCommands().Remove(26481);
}

// Portfolio news shows the news of the list's shares in the active window, and the news view's list
// keeps that mode for a saved layout.
TEST_F(FrameCommandHost, PortfolioNewsShowsTheListsSharesNewsInTheActiveWindow)
{
    Start(kViewList);
    // Portfolio news replaces the list in the active window with a news view whose list is in
    // current-list mode.
    frame->OnCommand(26706);
    Settle();
    CViewBase* news = MainFrameState().activeView;
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->kind, kViewNews);
    EXPECT_EQ(GetViewGroupFields(news->list).newsMode, news_mode::kCurrentList);
}
