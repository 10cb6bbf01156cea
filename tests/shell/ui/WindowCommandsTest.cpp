// Tests of the frame's window commands and its own messages on a real frame offscreen: new windows,
// arranging, linking, closing and maximising windows, the feed panes and the window menu.
#include "shell/ui/WindowCommands.h"

#include "core/ConfigRecords.h"
#include "core/ConfigState.h"
#include "core/ShareList.h"
#include "platform/MessageDispatch.h"
#include "portfolio/PortfolioChooserRules.h"
#include "realtime/FeedStates.h"
#include "realtime/feed/RTEngine.h"
#include "resources/MessageIds.h"
#include "shell/FeedLevelPane.h"
#include "shell/FrameMessages.h"
#include "shell/WindowArrangement.h"
#include "shell/ui/ChildWindow.h"
#include "shell/ui/LinkWindowDlg.h"
#include "shell/ui/LinkWindowsDlg.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/SoftMenuQt.h"
#include "shell/ui/StatusBarEx.h"
#include "shell/ui/ViewRequests.h"
#include "shell/ui/WindowArranger.h"
#include "shell/ui/WindowFactory.h"
#include "support/ui/FactoryFrame.h"
#include "support/ui/Render.h"
#include "views/FrameState.h"
#include "views/ViewKinds.h"
#include "views/ui/ViewBaseWindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

using namespace qv;

namespace {

class WindowCommands : public test::FactoryFrame {
protected:
    WindowCommands() : FactoryFrame(1000, 760)
    {
        requests = std::make_unique<CViewRequests>(*frame, *factory);
        commands = std::make_unique<CWindowCommands>(*frame, *factory, *requests);
        commands->SetLinkChooser([this](const LinkDialogTexts&, bool) {
            ++linkDialogs;
            return linkChoice;
        });
    }
    ~WindowCommands() override
    {
        commands.reset();
        requests.reset();
        CurrentFeedLevels() = FeedLevels{};
        MainFrameSize() = FrameSizeState{};
    }

    // One list window over the left half of the area, active.
    CViewBase* Start()
    {
        factory->CloseAllWindows();
        Settle();
        std::vector<LayoutWindow> windows = BuildDefaultLayout(0, factory->ClientArea());
        windows.resize(1);
        windows[0].kind = kViewList;
        AreaRect area = factory->ClientArea();
        windows[0].left = windows[0].top = 0;
        windows[0].right = (area.right - area.left) / 2;
        windows[0].bottom = area.bottom - area.top;
        SetLayoutSlotWindows(0, windows);
        factory->CreateLayoutWindows();
        Settle();
        return MainFrameState().activeView;
    }
    void Settle()
    {
        QApplication::processEvents();
        DeliverPostedMessages();
        QApplication::processEvents();
    }
    void Activate(CViewBase* view)
    {
        MainFrameState().activeView = view;
        MainFrameState().activeKind = view->kind;
        frame->mdiArea()->setActiveSubWindow(CWindowFactory::ChildOf(view));
        MainFrameState().activeView = view;
    }
    // Runs the command as the menus do, once its rule enables it.
    bool Run(uint32_t command)
    {
        if (!QueryCommandUi(command).enabled)
            return false;
        frame->OnCommand(command);
        Settle();
        return true;
    }
    CViewBase* Active() const { return MainFrameState().activeView; }
    size_t Windows() const { return factory->Children().size(); }
    // A fresh start with a list of `number` and a daily chart of its group in a window of its own.
    std::pair<CViewBase*, CViewBase*> StartWithListAndChart(int32_t number)
    {
        Start();
        requests->ShowViewKind(kViewList, number, 0);
        Settle();
        CViewBase* list = Active();
        requests->ShowViewKind(kViewDailyChart, number, kRequestNewWindow);
        Settle();
        return {list, Active()};
    }
    // An unlinked window of the kind, opened beside the active one.
    CViewBase* OpenAlone(uint32_t command)
    {
        Run(command);
        CViewBase* view = Active();
        requests->UnlinkActiveView();
        Settle();
        return Active() ? Active() : view;
    }

    std::unique_ptr<CViewRequests> requests;
    std::unique_ptr<CWindowCommands> commands;
    int linkDialogs = 0;
    int linkChoice = CLinkWindowsDlg::kChoiceBreakLink;
};

} // namespace

TEST_F(WindowCommands, NewWindowCommandsOpenTheirKindInTheFreeSpace)
{
    const struct {
        uint32_t command;
        int32_t kind;
    } cases[] = {{26832, kViewList},    {26833, kViewList},     {26834, kViewDailyChart}, {26836, kViewIntradayChart},
                 {26880, kViewDataMining}, {26838, kViewNews},  {26842, kViewPortfolio},  {26837, kViewDetails},
                 {26840, kViewTicker},  {26835, kViewTradeList}, {26841, kViewDealings}};
    for (const auto& c : cases) {
        Start();
        QRect first = factory->Children().front()->geometry();
        ASSERT_TRUE(Run(c.command)) << c.command;
        ASSERT_EQ(Windows(), 2u) << c.command;
        EXPECT_EQ(Active()->kind, c.kind) << c.command;
        CChildWindow* added = factory->Children().front();
        EXPECT_EQ(added->kind(), c.kind);
        if (c.kind != kViewTicker) {
            // The right half was the free space.
            EXPECT_EQ(added->geometry().left(), first.right() + 1) << c.command;
            EXPECT_FALSE(added->geometry().intersects(first)) << c.command;
        }
    }
    // Without a cash account the cash window asks to make one first.
    Start();
    ASSERT_TRUE(Run(26844));
    EXPECT_EQ(Windows(), 1u);
    EXPECT_TRUE(frame->commands().contains(kCommandCreateCashAccount));
}

TEST_F(WindowCommands, ANewWindowFromAChartGoesBelowIt)
{
    Start();
    requests->ShowViewKind(kViewDailyChart, 1, 0);
    Settle();
    CChildWindow* chart = factory->Children().front();
    chart->setGeometry(0, 0, 600, 300);
    requests->ShowViewKind(kViewDetails, 1, kRequestNewWindow);
    Settle();
    ASSERT_EQ(Windows(), 2u);
    EXPECT_EQ(factory->Children().front()->geometry().top(), 300);
    EXPECT_EQ(chart->geometry(), QRect(0, 0, 600, 300));
}

// A new window of a list or a portfolio shows what it was asked for in a group of its own: the
// window it was opened from, and the chart following that window, go on showing the FTSE 100 and
// their captions go on naming it, whichever of the two was active.
TEST_F(WindowCommands, ANewListOrPortfolioWindowLeavesTheActiveGroupShowingItsList)
{
    constexpr int32_t kFtse100 = 4;
    std::vector<int> modes;
    requests->SetPortfolioChooser([&](int mode) {
        modes.push_back(mode);
        return &portfolio;
    });
    // The caption less the program's name before it.
    auto caption = [](CViewBase* view) {
        const std::string title = dynamic_cast<CViewBaseWnd*>(view)->Title().toStdString();
        const size_t dash = title.find(" - ");
        return dash == std::string::npos ? title : title.substr(dash + 3);
    };
    const struct {
        uint32_t command;
        const char* caption;
    } cases[] = {{26833, "List: Shares"}, {26842, "Portfolio: Portfolio 1"}, {26845, "Portfolio: Portfolio 1"}};
    for (const auto& c : cases) {
        for (bool fromChart : {false, true}) {
            auto [list, chart] = StartWithListAndChart(kFtse100);
            ASSERT_TRUE(list && chart && list != chart);
            ASSERT_EQ(list->list->word, kFtse100);
            ShareList* group = ViewGroupOf(list);
            ASSERT_EQ(ViewGroupOf(chart), group) << "the chart follows the list";
            Activate(fromChart ? chart : list);
            ASSERT_TRUE(Run(c.command)) << c.command;
            ASSERT_EQ(Windows(), 3u) << c.command;
            CViewBase* added = Active();
            ASSERT_TRUE(added && added != list && added != chart) << c.command;
            EXPECT_NE(ViewGroupOf(added), group) << c.command << " from the chart " << fromChart;
            EXPECT_EQ(caption(added), c.caption) << c.command;
            EXPECT_EQ(GroupViewCount(group), 2) << c.command;
            EXPECT_EQ(group->word, kFtse100) << c.command;
            EXPECT_EQ(group->source, nullptr) << c.command;
            for (CViewBase* kept : {list, chart})
                EXPECT_EQ(caption(kept), "List: FTSE 100")
                    << c.command << " from the chart " << fromChart << ", window of kind " << kept->kind;
        }
    }
    // The chooser of a new portfolio window asks for a portfolio to view ("Portfolio View").
    EXPECT_EQ(modes, (std::vector<int>{kChooserViewMode, kChooserViewMode}));
}

// A new chart or details window joins the active group on the share the user is on: the request's
// number is a position in the group's list, so the list, its windows' captions and the frame's list
// number stay the FTSE 100.
TEST_F(WindowCommands, ANewChartOrDetailsWindowLeavesTheGroupsListAsChosen)
{
    constexpr int32_t kFtse100 = 4;
    const uint32_t commands[] = {26834, 26836, 26837};
    for (uint32_t command : commands) {
        for (bool fromChart : {false, true}) {
            auto [list, chart] = StartWithListAndChart(kFtse100);
            ShareList* group = ViewGroupOf(list);
            Activate(fromChart ? chart : list);
            ASSERT_TRUE(Run(command)) << command;
            CViewBase* added = Active();
            ASSERT_TRUE(added && added != list && added != chart) << command;
            EXPECT_EQ(ViewGroupOf(added), group) << command << " from the chart " << fromChart;
            EXPECT_EQ(group->word, kFtse100) << command << " from the chart " << fromChart;
            EXPECT_EQ(MainFrameState().listNumber, kFtse100) << command;
            for (CViewBase* v : {list, chart, added})
                EXPECT_NE(dynamic_cast<CViewBaseWnd*>(v)->Title().toStdString().find("List: FTSE 100"),
                          std::string::npos)
                    << command << " from the chart " << fromChart << ", window of kind " << v->kind;
        }
    }
}

// A trade list opened from another, in a window of its own or in another window of the group, keeps
// a list of its own: the two show their own days' rows.
TEST_F(WindowCommands, EachTradeListHasAListOfItsOwn)
{
    Start();
    ASSERT_TRUE(Run(26835));
    CViewBase* first = Active();
    ASSERT_EQ(first->kind, kViewTradeList);
    ASSERT_TRUE(Run(26835));
    CViewBase* second = Active();
    ASSERT_TRUE(second != first && second->kind == kViewTradeList);
    EXPECT_NE(second->list, first->list);
    EXPECT_NE(second->secondList, first->list);

    // A chart of the group asked to show a trade list in its own window does not take the other's.
    requests->ShowViewKind(kViewDailyChart, 1, kRequestNewWindow);
    Settle();
    requests->ShowViewKind(kViewTradeList, -1, 0);
    Settle();
    CViewBase* third = Active();
    ASSERT_EQ(third->kind, kViewTradeList);
    for (CViewBase* other : {first, second})
        EXPECT_NE(third->list, other->list);
}

TEST_F(WindowCommands, ArrangeCommandsMoveTheWindows)
{
    EXPECT_FALSE(QueryCommandUi(26974).enabled) << "no active view";
    Start();
    Run(26834);
    Run(26838);
    Run(26880);
    ASSERT_EQ(Windows(), 4u);
    factory->Children()[0]->setGeometry(40, 500, 200, 120);
    const struct {
        uint32_t command;
        const char* render;
    } cases[] = {{26975, "arrange-cascade"}, {26977, "arrange-rows"}, {26976, "arrange-columns"}, {26974, "arrange-fill"}};
    ScreenRect area = ClientAreaRect(*factory);
    for (const auto& c : cases) {
        ASSERT_TRUE(Run(c.command)) << c.command;
        WindowChain chain = ChildWindowChain(*factory);
        WindowChain expected = chain;
        ArrangeWindows(c.command, expected, area);
        for (const ArrangedWindow& w : chain)
            EXPECT_TRUE(w.rect.right <= area.right && w.rect.bottom <= area.bottom) << c.command;
        // Arranging what is arranged changes nothing.
        for (const ArrangedWindow& w : chain)
            for (const ArrangedWindow& e : expected)
                if (e.tag == w.tag) {
                    EXPECT_TRUE(e.rect == w.rect) << c.command << " window " << w.tag;
                }
        if (test::FontsAvailable())
            test::SaveRender(test::RenderWidget(*frame), QString::fromLatin1(c.render));
    }
    // Filling leaves no gaps and no overlaps.
    int64_t covered = 0;
    for (const ArrangedWindow& w : ChildWindowChain(*factory))
        covered += w.rect.area();
    EXPECT_EQ(covered, area.area());
}

TEST_F(WindowCommands, LinkingMovesAWindowOrItsWholeGroup)
{
    CViewBase* a = Start();
    CViewBase* b = OpenAlone(26834);
    ASSERT_NE(ViewGroupOf(a), ViewGroupOf(b));
    Activate(a);
    ASSERT_TRUE(QueryCommandUi(kCommandLinkWindow).enabled);
    EXPECT_FALSE(QueryCommandUi(kCommandUnlinkWindow).enabled);

    // Alone in its group: no question, the window moves.
    ShareList* target = ViewGroupOf(b);
    commands->SetTargetChooser([&] { return target; });
    ASSERT_TRUE(Run(kCommandLinkWindow));
    EXPECT_EQ(linkDialogs, 0);
    EXPECT_EQ(GroupViewCount(target), 2);
    EXPECT_EQ(ViewGroupOf(Active()), target);
    EXPECT_TRUE(QueryCommandUi(kCommandUnlinkWindow).enabled);

    // A third window (a share's details, which follow the group) joins the group; then the group of
    // three moves together to a fourth window.
    Activate(b);
    Run(26837);
    ASSERT_EQ(GroupViewCount(target), 3);
    CViewBase* d = OpenAlone(26837);
    ShareList* lone = ViewGroupOf(d);
    ASSERT_EQ(GroupViewCount(lone), 1);
    Activate(b);
    target = lone;
    linkChoice = CLinkWindowsDlg::kChoiceLinkTogether;
    ASSERT_TRUE(Run(kCommandLinkWindow));
    EXPECT_EQ(linkDialogs, 1);
    EXPECT_NE(commands->lastLinkTexts().situation.find("and 1 other window.\n"), std::string::npos);
    int32_t together = 0;
    for (CChildWindow* child : factory->Children())
        together += ViewGroupOf(dynamic_cast<CViewBase*>(child->widget())) == ViewGroupOf(d);
    EXPECT_EQ(together, 4);

    // Cancel changes nothing.
    linkChoice = CLinkWindowsDlg::kChoiceNone;
    CViewBase* e = OpenAlone(26842);
    target = ViewGroupOf(e);
    Activate(d);
    Run(kCommandLinkWindow);
    EXPECT_EQ(GroupViewCount(target), 1);
}

TEST_F(WindowCommands, ALoneDealingsWindowJoinsTheActiveGroup)
{
    CViewBase* list = Start();
    Run(26841);
    CViewBase* dealings = Active();
    ASSERT_EQ(dealings->kind, kViewDealings);
    Activate(list);
    ShareList* source = ViewGroupOf(list);
    ShareList* target = ViewGroupOf(dealings);
    ASSERT_NE(source, target);
    commands->SetTargetChooser([&] { return target; });
    commands->OnLinkWindow();
    Settle();
    EXPECT_EQ(ViewGroupOf(dealings), source);
    EXPECT_EQ(Active(), list);
}

// A right-click on a window's caption opens the frame's window menu for that window, which becomes the
// active one first.
TEST_F(WindowCommands, ACaptionRightClickOpensTheWindowMenuOfThatWindow)
{
    CViewBase* list = Start();
    Run(26834);
    ASSERT_EQ(Windows(), 2u);
    CViewBase* chart = Active();
    ASSERT_NE(chart, list);
    Activate(list);
    std::vector<uint32_t> shown;
    CViewBase* activeThen = nullptr;
    commands->SetMenuRunner([&](QMenu& menu, const QPoint&) {
        activeThen = Active();
        for (QAction* action : menu.actions())
            if (!action->isSeparator())
                shown.push_back(ActionCommand(action));
    });
    CChildWindow* child = CWindowFactory::ChildOf(chart);
    ASSERT_NE(child->widget(), nullptr);
    ASSERT_GT(child->widget()->geometry().top(), 4) << "the window has a caption";
    const QPoint caption(child->width() / 2, child->widget()->geometry().top() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, caption, child->mapToGlobal(caption));
    QApplication::sendEvent(child, &event);
    Settle();
    EXPECT_EQ(activeThen, chart);
    EXPECT_NE(std::find(shown.begin(), shown.end(), kCommandMaximiseWindow), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), 26888u), shown.end()) << "Link window...";
}

// A maximised window has no caption: its icon and buttons stand in the menu bar, and a right click
// on them opens the window menu with "Restore window"; one on the rest of the bar opens nothing.
TEST_F(WindowCommands, ARightClickOnAMaximisedWindowsButtonsOffersRestoreWindow)
{
    Start();
    Run(26834);
    ASSERT_TRUE(Run(kCommandMaximiseWindow));
    Settle();
    ASSERT_TRUE(CWindowFactory::ChildOf(Active())->isMaximized());
    std::vector<QString> shown;
    commands->SetMenuRunner([&](QMenu& menu, const QPoint&) {
        for (QAction* action : menu.actions())
            shown.push_back(action->text());
    });
    QMenuBar* bar = frame->menuBar();
    QWidget* buttons = bar->cornerWidget(Qt::TopRightCorner);
    ASSERT_NE(buttons, nullptr) << "the window's buttons are in the menu bar";
    ASSERT_TRUE(buttons->isVisible());
    const auto rightClick = [](QWidget* on, QPoint at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, on->mapToGlobal(at));
        QApplication::sendEvent(on, &event);
    };
    rightClick(buttons, buttons->rect().center());
    Settle();
    EXPECT_NE(std::find(shown.begin(), shown.end(), QStringLiteral("Restore window")), shown.end());
    shown.clear();
    QAction* first = bar->actions().front();
    rightClick(bar, bar->actionGeometry(first).center());
    Settle();
    EXPECT_TRUE(shown.empty()) << "not over a menu title";
}

TEST_F(WindowCommands, CloseMaximiseAndCloseAll)
{
    Start();
    Run(26834);
    ASSERT_EQ(Windows(), 2u);
    CChildWindow* child = CWindowFactory::ChildOf(Active());
    ASSERT_TRUE(Run(kCommandMaximiseWindow));
    EXPECT_TRUE(child->isMaximized());
    QMenu* menu = commands->BuildWindowMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().at(menu->actions().size() - 4)->text(), QStringLiteral("Restore window"));
    delete menu;
    ASSERT_TRUE(Run(kCommandMaximiseWindow));
    EXPECT_FALSE(child->isMaximized());
    ASSERT_TRUE(Run(kCommandCloseWindow));
    EXPECT_EQ(Windows(), 1u);
    ASSERT_TRUE(Run(kCommandCloseAllWindows));
    EXPECT_EQ(Windows(), 0u);
    EXPECT_FALSE(QueryCommandUi(kCommandCloseWindow).enabled);
}

TEST_F(WindowCommands, ATickersWindowMenuLacksItsFirstTwoItems)
{
    Start();
    QMenu* list = commands->BuildWindowMenu();
    Run(26840);
    ASSERT_EQ(Active()->kind, kViewTicker);
    QMenu* ticker = commands->BuildWindowMenu();
    ASSERT_TRUE(list && ticker);
    EXPECT_EQ(ticker->actions().size(), list->actions().size() - 2);
    EXPECT_EQ(ticker->actions().front()->text(), list->actions().at(2)->text());
    EXPECT_FALSE(QueryCommandUi(kCommandMaximiseWindow).enabled);
    if (test::FontsAvailable()) {
        UpdateMenuCommands(*list);
        test::SaveRender(test::RenderWidget(*list), QStringLiteral("window-menu"));
    }
    delete list;
    delete ticker;
}

TEST_F(WindowCommands, FrameMessages)
{
    CViewBase* view = Start();
    CStatusBarEx* bar = frame->statusBarEx();
    ASSERT_EQ(bar->PaneCount(), 7);
    CurrentFeedLevels().connectionState = 7;
    SendProgramMessage(*frame, MSG_FEED_STATUS, 1, 42);
    EXPECT_EQ(bar->PaneText(kFeedStatusPane), QStringLiteral("Connected NYSE 42%"));
    SendProgramMessage(*frame, MSG_FEED_STATUS, 99, 43);
    EXPECT_EQ(bar->PaneText(kFeedStatusPane), QStringLiteral("Connected  43%"));

    // Why the feed is not connected is read whole: the pane widens to it, with the text as its tip;
    // the next status takes the pane back to its own width.
    auto* pane = qobject_cast<QLabel*>(bar->Pane(kFeedStatusPane));
    ASSERT_NE(pane, nullptr);
    const int ownWidth = pane->minimumWidth();
    CurrentFeedLevels().connectionState = 0;
    TheRTEngine().failure = kFeedNoServer;
    SendProgramMessage(*frame, MSG_FEED_STATUS, 0, 0);
    const QString failure = QString::fromLatin1(FeedFailureText(kFeedNoServer));
    EXPECT_EQ(bar->PaneText(kFeedStatusPane), failure);
    EXPECT_GE(pane->maximumWidth(), pane->fontMetrics().horizontalAdvance(failure));
    EXPECT_GT(pane->maximumWidth(), ownWidth);
    EXPECT_EQ(pane->toolTip(), failure);
    TheRTEngine().failure = 0;
    CurrentFeedLevels().connectionState = 7;
    SendProgramMessage(*frame, MSG_FEED_STATUS, 99, 43);
    EXPECT_EQ(bar->PaneText(kFeedStatusPane), QStringLiteral("Connected  43%"));
    EXPECT_EQ(pane->maximumWidth(), ownWidth);
    SendProgramMessage(*frame, MSG_FEED_ICON, 12, 0);
    EXPECT_FALSE(qobject_cast<QLabel*>(bar->Pane(kFeedIconPane))->pixmap().isNull());
    if (test::FontsAvailable())
        test::SaveRender(test::RenderWidget(*bar), QStringLiteral("status-bar-feed-panes"));
    EXPECT_EQ(SendProgramMessage(*frame, WM_USER + 89), intptr_t(view->targetId()));

    // Closing a window by its id twice leaves the chain as the first time left it.
    Run(26834);
    uint32_t id = CWindowFactory::ChildOf(Active())->id();
    SendProgramMessage(*frame, MSG_CHILD_WINDOW_CLOSED, 0, intptr_t(id));
    size_t after = Windows();
    SendProgramMessage(*frame, MSG_CHILD_WINDOW_CLOSED, 0, intptr_t(id));
    EXPECT_EQ(Windows(), after);

    // With the real-time option off the feed messages are ignored.
    Config().optionsA.data()[OptionBlockA::kRealTimeOption] = 0;
    SendProgramMessage(*frame, MSG_FEED_STATUS, 2, 44);
    EXPECT_EQ(bar->PaneText(kFeedStatusPane), QStringLiteral("Connected  43%"));
    Config().optionsA.data()[OptionBlockA::kRealTimeOption] = 1;

    // Waiting for the frame to be active answers at once when no time is given.
    EXPECT_EQ(commands->WaitUntilActive(0), frame->isActiveWindow() ? 0 : -1);

    // 0x453 asks for the incoming message command.
    SendProgramMessage(*frame, MSG_INCOMING_MESSAGE);
    Settle();
    EXPECT_TRUE(frame->commands().contains(kCommandIncomingMessage));
}

TEST_F(WindowCommands, StatusPaneDoubleClicks)
{
    Start();
    CStatusBarEx* bar = frame->statusBarEx();
    CurrentFeedLevels().connectionState = 0;
    QTest::mouseDClick(bar->Pane(kFeedStatusPane), Qt::LeftButton);
    Settle();
    EXPECT_FALSE(frame->commands().contains(26894)) << "disconnected: nothing";
    CurrentFeedLevels().connectionState = 7;
    QTest::mouseDClick(bar->Pane(kFeedStatusPane), Qt::LeftButton);
    QTest::mouseDClick(bar->Pane(kFeedLevelPane), Qt::LeftButton);
    Settle();
    EXPECT_TRUE(frame->commands().contains(26894));
    EXPECT_TRUE(frame->commands().contains(27061));
    // A double-click elsewhere in the frame asks for nothing.
    int before = int(frame->commands().size());
    QTest::mouseDClick(frame->mdiArea()->viewport(), Qt::LeftButton);
    Settle();
    EXPECT_EQ(int(frame->commands().size()), before);
}

TEST_F(WindowCommands, LinkDialogsRender)
{
    LinkDialogTexts texts = MakeLinkDialogTexts("\"List: All\"", "\"Graph\"", "\"Details\"", 3, 1, false);
    CLinkWindowsDlg dialog(texts, false, frame.get());
    EXPECT_TRUE(dialog.togetherButton()->isEnabled());
    CLinkWindowsDlg conflict(texts, true, frame.get());
    EXPECT_FALSE(conflict.togetherButton()->isEnabled());
    QTest::mouseClick(dialog.breakButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.choice(), CLinkWindowsDlg::kChoiceBreakLink);

    CViewBase* a = Start();
    OpenAlone(26834);
    Activate(a);
    CLinkWindowDlg chooser(a, [](const CViewBase* v) { return std::string("Quorvantis - ") + ViewKindClassName(v->kind); },
                           frame.get());
    ASSERT_EQ(chooser.list()->count(), 1);
    chooser.accept();
    EXPECT_EQ(chooser.result(), QDialog::Rejected) << "OK without a line keeps the dialog open";
    chooser.list()->setCurrentRow(0);
    chooser.accept();
    const std::vector<LinkCandidate> candidates =
        LinkWindowCandidates(a, [](const CViewBase* v) { return std::string("Quorvantis - ") + ViewKindClassName(v->kind); });
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(chooser.chosen(), candidates[0].list);
    if (!test::FontsAvailable())
        GTEST_SKIP() << "no fonts";
    test::SaveRender(test::RenderWidget(dialog), QStringLiteral("link-windows-dialog"));
    test::SaveRender(test::RenderWidget(chooser), QStringLiteral("link-window-chooser"));
}

// The frame becomes active again after a dialog while the window the user worked in cannot take the
// focus: a widget of it that had the focus is gone (a panel the dialog's answer rebuilt), or its view
// is disabled while the command the dialog started runs (a filter run after Select Filter's OK). The
// toolkit would hand the focus to the first window of the layout (at a start, an intraday chart),
// making that the active one, or leave it on the window's frame, where no key reaches the view. The
// user's window stays active and the widget of its view the user had (or the view) takes the focus
// once it can; unless the user has put the focus elsewhere first.
TEST_F(WindowCommands, TheWindowTheUserWorkedInKeepsTheFocusThroughADialogAndTheCommandItStarts)
{
    enum class Meanwhile { PanelGone, BusyThenDone, BusyThenUserMovesOn };
    for (const Meanwhile meanwhile : {Meanwhile::PanelGone, Meanwhile::BusyThenDone, Meanwhile::BusyThenUserMovesOn}) {
        const int step = int(meanwhile);
        factory->CloseAllWindows();
        Settle();
        factory->CreateLayoutWindows();
        Settle();
        const std::vector<CChildWindow*> children = factory->Children();
        auto list =
            std::find_if(children.begin(), children.end(), [](CChildWindow* c) { return c->kind() == kViewList; });
        ASSERT_NE(list, children.end());
        ASSERT_NE(list, children.begin()) << "another window comes first in the frame's focus chain";
        CChildWindow* users = *list;
        CChildWindow* first = children.front();
        QWidget* view = users->widget();
        // Where the focus is and which window is active, told by their windows' captions.
        const auto caption = [](const QWidget* w) {
            for (; w; w = w->parentWidget())
                if (qobject_cast<const QMdiSubWindow*>(w))
                    return w->windowTitle().toStdString();
            return std::string("no window");
        };
        const auto active = [&] { return caption(frame->mdiArea()->activeSubWindow()); };
        const auto focusIn = [&] {
            const QWidget* focus = QApplication::focusWidget();
            const std::string name = focus ? focus->metaObject()->className() : "nothing";
            return name + " in " + caption(focus);
        };
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        frame->mdiArea()->setActiveSubWindow(users);
        auto* panel = new QLineEdit(view);
        panel->show();
        panel->setFocus();
        Settle();
        {
            QDialog dialog(frame.get());
            dialog.show();
            dialog.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog)) << step;
            if (meanwhile == Meanwhile::PanelGone)
                delete std::exchange(panel, nullptr);
        }
        if (meanwhile != Meanwhile::PanelGone)
            view->setEnabled(false);
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get())) << step;
        Settle();
        EXPECT_EQ(active(), caption(users)) << step;
        // The widget the user had, or the view when it is gone.
        QWidget* expected = panel ? panel : view;
        if (meanwhile == Meanwhile::BusyThenUserMovesOn) {
            frame->mdiArea()->setActiveSubWindow(first);
            first->widget()->setFocus();
            expected = first->widget();
        }
        view->setEnabled(true);
        const std::string expectedFocus = std::string(expected->metaObject()->className()) + " in " + caption(expected);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == expected; }))
            << step << " " << focusIn();
        // What the keeper waited for is over: the focus stays where it went.
        QTest::qWait(300);
        EXPECT_EQ(focusIn(), expectedFocus) << step;
        EXPECT_EQ(active(), caption(expected)) << step;
    }
}
