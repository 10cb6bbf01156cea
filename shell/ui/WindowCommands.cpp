// The frame's window commands and its own messages.
#include "shell/ui/WindowCommands.h"

#include "core/CashAccounts.h"
#include "core/ConfigRecords.h"
#include "core/ConfigState.h"
#include "core/Portfolio.h"
#include "core/ShareList.h"
#include "platform/MessageBox.h"
#include "platform/MessageDispatch.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WindowDeletionHold.h"
#include "portfolio/PortfolioChooserRules.h"
#include "realtime/feed/RTEngine.h"
#include "resources/MessageIds.h"
#include "shell/FeedConnectProgress.h"
#include "shell/FeedLevelPane.h"
#include "shell/FrameMessages.h"
#include "shell/LayoutSwitch.h"
#include "shell/PortfolioAdd.h"
#include "shell/StartupSteps.h"
#include "shell/SystemAccelerators.h"
#include "shell/ViewGroups.h"
#include "shell/ViewRequest.h"
#include "shell/ui/ChildWindow.h"
#include "shell/ui/LinkWindowDlg.h"
#include "shell/ui/LinkWindowsDlg.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/MenuGuard.h"
#include "shell/ui/SoftMenuQt.h"
#include "shell/ui/StatusBarEx.h"
#include "shell/ui/ViewRequests.h"
#include "shell/ui/WindowArranger.h"
#include "shell/ui/WindowFactory.h"
#include "views/FrameState.h"
#include "views/ViewKinds.h"
#include "views/ui/ViewBaseWindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QThread>
#include <utility>

namespace qv {
namespace {

// The pause after the slide show's flag is cleared and before the close is queued.
constexpr int kSlideShowStopWaitMs = 100;
// The poll step of WaitUntilActive.
constexpr int kActiveWaitStepMs = 100;
constexpr uint32_t kDealingsDisplayBits = 0x60;
constexpr uint32_t kAllToolbars = 15;
constexpr uint32_t kCommandKeyboardAccelerators = 26409;

// Views that are not CViewBaseWnd have no title. The child window's caption is preferred over the
// view's own Title, and both are converted to cp1252.
std::string ViewTitle(const CViewBase* view)
{
    auto* window = dynamic_cast<const CViewBaseWnd*>(view);
    if (!window)
        return {};
    if (CChildWindow* child = CWindowFactory::ChildOf(view))
        return ToCp1252(child->windowTitle());
    return ToCp1252(window->Title());
}

// The feed icons: a dot per state, grey when off, amber while it connects, green when connected.
QPixmap FeedIcon(int index)
{
    // The index picks one of kFeedIconCount colours; callers pass 0 or FeedIconIndex's result.
    static const QColor kColours[kFeedIconCount] = {Qt::gray,         QColor(230, 160, 0), QColor(230, 160, 0),
                                                    QColor(230, 160, 0), QColor(230, 160, 0), QColor(230, 160, 0),
                                                    QColor(230, 160, 0), QColor(0, 160, 0),   QColor(0, 110, 200),
                                                    QColor(200, 0, 0)};
    // A 12 by 12 transparent pixmap with an antialiased 10 pixel dot inset by one pixel and no
    // outline.
    QPixmap icon(12, 12);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(kColours[index]);
    p.setPen(Qt::NoPen);
    p.drawEllipse(1, 1, 10, 10);
    return icon;
}

// The first table-kind view of the group other than the view, else the list kind the group's source
// asks for.
int32_t LinkedShowKind(const ShareList* target, const CViewBase* view)
{
    for (const CViewBase* v = target->views; v; v = v->nextInList)
        if (v != view && IsTableViewKind(v->kind))
            return v->kind;
    // Only reached when no other view of the group is a table kind.
    return target->source ? kViewPortfolio : kViewList;
}

// OnLinkWindow needs at least two lists in the chain, or there is nothing to link to.
int32_t ShareListCountInChain()
{
    int32_t n = 0;
    for (ShareList* l = ShareListChain(); l; l = l->next)
        ++n;
    return n;
}

} // namespace

// A non-zero byte in option block A means the real-time feed is on; this gates the feed icon, feed
// status, intraday graph and pane double clicks.
bool RealTimeOptionOn() { return Config().optionsA.data()[OptionBlockA::kRealTimeOption] != 0; }

CWindowCommands::CWindowCommands(CMainFrame& frame, CWindowFactory& factory, CViewRequests& requests)
    : frame_(frame), factory_(factory), requests_(requests)
{
    AddCommandTarget(this);
    QPointer<CWindowCommands> self(this);
    // The QPointer makes the handler answer false once this object is gone, so the message goes on
    // to other handlers.
    frame_.AddMessageHandler([self](uint32_t message, uintptr_t wParam, intptr_t lParam) {
        return self && self->OnMessage(message, wParam, lParam);
    });
    // The hook captures this directly, which is why the destructor clears it. A status bar toggle
    // also posts a bar recalculation, so the layout is redone after the bar changes.
    frame_.SetBeforeCommandHook([this](uint32_t command) {
        if (SystemAcceleratorCheckPending())
            CheckSystemAccelerator(command);
        if (command == kCommandStatusBarToggle)
            PostProgramMessage(frame_, MSG_RECALC_BARS);
    });
    // The frame's filter is for resizes, the MDI viewport's for its context menu, and the menu
    // bar's for right clicks on a maximised window's controls.
    frame_.installEventFilter(this);
    frame_.mdiArea()->viewport()->installEventFilter(this);
    frame_.menuBar()->installEventFilter(this);
    WatchFeedPanes();
    // These default choosers open the dialogs; OnLinkWindow calls whichever is stored and treats
    // an empty one as Cancel.
    chooseTarget_ = [this]() -> ShareList* {
        CLinkWindowDlg dialog(MainFrameState().activeView, &ViewTitle, &frame_);
        return dialog.Run();
    };
    chooseLink_ = [this](const LinkDialogTexts& texts, bool conflict) {
        CLinkWindowsDlg dialog(texts, conflict, &frame_);
        dialog.SetHelpHandler([this](uint32_t topic) { frame_.WinHelp(topic); });
        return dialog.Run();
    };
}

CWindowCommands::~CWindowCommands()
{
    frame_.SetBeforeCommandHook({});
    RemoveCommandTarget(this);
}

void CWindowCommands::WatchFeedPanes()
{
    CStatusBarEx* bar = frame_.statusBarEx();
    // The feed panes are only watched when the status bar has at least as many panes as the icon
    // pane's index needs. Their double clicks are handled in eventFilter, and the icon starts at
    // index 0.
    if (!bar || bar->PaneCount() <= kFeedIconPane)
        return;
    for (int pane : {kFeedStatusPane, kFeedLevelPane})
        bar->Pane(pane)->installEventFilter(this);
    SetFeedIcon(0);
}

bool CWindowCommands::UpdateCommand(CommandUi& ui)
{
    // The status bar toggle is answered here: it is checked only while a bar exists and is
    // visible.
    if (ui.command == kCommandStatusBarToggle) {
        ui.enabled = true;
        ui.checked = frame_.statusBar() && !frame_.statusBar()->isHidden();
        return true;
    }
    CViewBase* view = MainFrameState().activeView;
    WindowCommandFacts facts;
    facts.activeView = view != nullptr;
    facts.activeKind = view ? view->kind : -1;
    facts.hasCurrentShare = requests_.HasCurrentShare();
    // The intraday graph needs both the real-time option and a current share.
    facts.intradayAvailable = RealTimeOptionOn() && facts.hasCurrentShare;
    facts.canLink = CanLinkWindow(view);
    facts.canUnlink = CanUnlinkWindow(view);
    WindowCommandState state = WindowCommandUpdate(ui.command, facts);
    // Commands the rules do not know return false, so other command targets can update them.
    if (!state.handled)
        return false;
    ui.enabled = state.enabled;
    // A new transactions window needs a portfolio as the transactions command does.
    if (ui.command == kCommandNewTransactions)
        ui.enabled = ui.enabled && requests_.TransactionsPortfolioAtHand();
    ui.checked = state.checked;
    return true;
}

bool CWindowCommands::RunCommand(uint32_t command)
{
    // Arrange commands are checked first, then the table of new-window commands, then the switch;
    // unknown commands return false for other targets.
    if (IsArrangeCommand(command)) {
        ArrangeChildWindows(factory_, command);
        return true;
    }
    if (FindNewWindowCommand(command)) {
        OpenNewWindow(command);
        return true;
    }
    switch (command) {
    case ID_INTERNAL_508: {
        CViewBase* view = MainFrameState().activeView;
        if (!view || !view->list)
            return true;
        // A list that asked for the graph of the whole list passes its graph mode to the chart; a
        // transactions list charts only that (its rows are transactions, not shares to chart).
        const int32_t graphMode = view->portfolioGraphMode;
        // A non-share list with graph mode 0 does nothing. A share list is charted even with mode
        // 0.
        if (view->list->family != kFamilyShares && graphMode == 0)
            return true;
        // The mode is only copied when ShowViewKind returns a view.
        if (CViewBase* shown = requests_.ShowViewKind(kViewDailyChart, MainFrameState().listNumber, 0))
            shown->portfolioGraphMode = graphMode;
        return true;
    }
    case kCommandIntradayGraph:
    case kCommandIntradayGraphMenu: ShowIntradayGraph(false); return true;
    case kCommandIntradayGraphShift:
        // Shift counts when either the frame's tracked key state or Qt's current modifiers report
        // it.
        ShowIntradayGraph(frame_.keyState().shift || (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier));
        return true;
    case kCommandCloseWindow: CloseActiveWindow(); return true;
    case kCommandCloseAllWindows: factory_.ResetWindows(); return true;
    case kCommandMaximiseWindow: ToggleMaximised(); return true;
    case kCommandNothing: return true;
    // The toggle is posted as an ordinary command, so it runs later through the frame, including
    // its before-command hook.
    case kCommandPostStatusToggle: PostProgramMessage(frame_, WM_COMMAND, kCommandStatusBarToggle); return true;
    case kCommandStatusBarToggle: ToggleStatusBar(); return true;
    case kCommandLinkWindow: OnLinkWindow(); return true;
    case kCommandUnlinkWindow: requests_.UnlinkActiveView(); return true;
    default: return false;
    }
}

void CWindowCommands::OpenNewWindow(uint32_t command)
{
    // Not null here, since RunCommand only calls this after FindNewWindowCommand found the
    // command.
    const NewWindowCommand* c = FindNewWindowCommand(command);
    switch (command) {
    case kCommandNewTransactions: requests_.ShowTransactions(true); return;
    case kCommandNewTradeList:
    case kCommandNewDealings: OpenRequestedWindow(c->kind); return;
    case kCommandNewCash:
        // With no cash accounts, the create-account command is posted instead of opening an empty
        // window.
        if (!CashAccounts().head) {
            PostProgramMessage(frame_, WM_COMMAND, kCommandCreateCashAccount);
            return;
        }
        break;
    case kCommandNewChosenPortfolio: {
        // A chosen-portfolio window is not opened while either busy flag is set; Cancel in the
        // chooser also stops it.
        if (BusyFlag || DataMiningRunBusy)
            return;
        Portfolio* chosen = requests_.ChoosePortfolio(kChooserViewMode);
        if (!chosen)
            return;
        // The window is opened first with list -1, and only then is the chosen portfolio set as
        // its list's source, the group updated and a refresh posted.
        CViewBase* shown = requests_.ShowViewKind(kViewPortfolio, -1, kRequestNewWindow | kRequestFreeSpace);
        if (!shown || !shown->list)
            return;
        SetShareListSource(shown->list, chosen, 0, 0, false, false);
        UpdateViewGroup(shown->list, -1, false, false);
        PostListViewsRefresh(shown->list, false);
        return;
    }
    default: break;
    }
    // Every other new-window command opens the table's kind and list number in a new window placed
    // in free space.
    requests_.ShowViewKind(c->kind, c->listNumber, kRequestNewWindow | kRequestFreeSpace);
}

void CWindowCommands::OpenRequestedWindow(int32_t kind)
{
    ViewRequest request;
    request.kind = kind;
    // The request carries the active view, so the new window is opened from it.
    request.view = MainFrameState().activeView;
    request.flags = kRequestNewWindow | kRequestFreeSpace;
    CViewBase* shown = requests_.OpenViewForRequest(request);
    if (shown && shown->list && kind == kViewDealings) {
        // The options packed from 0x20 (the three-way choice 2), less its display bits 0x20 and 0x40.
        DisplayOptions options;
        options.threeWay = 2;
        // The flags are written before ActivateRequestedView, so the dealings view starts from
        // them.
        shown->list->viewState2 = uint8_t(PackDisplayFlags(options) & ~kDealingsDisplayBits);
    }
    requests_.ActivateRequestedView(shown, request);
}

void CWindowCommands::ShowIntradayGraph(bool newWindow)
{
    if (!requests_.HasCurrentShare())
        return;
    // A new window uses list number 1; otherwise the view follows the current list number.
    if (newWindow)
        requests_.ShowViewKind(kViewIntradayChart, 1, kRequestNewWindow);
    else
        requests_.ShowViewKind(kViewIntradayChart, MainFrameState().listNumber, 0);
}

void CWindowCommands::CloseActiveWindow()
{
    // A running slide show is stopped first: its flag is cleared, then the thread waits
    // kSlideShowStopWaitMs.
    if (SlideShowRunning) {
        SlideShowRunning = 0;
        QThread::msleep(kSlideShowStopWaitMs);
    }
    CChildWindow* child = CWindowFactory::ChildOf(MainFrameState().activeView);
    if (child)
        QMetaObject::invokeMethod(child, &QWidget::close, Qt::QueuedConnection);
}

void CWindowCommands::ToggleMaximised()
{
    CChildWindow* child = CWindowFactory::ChildOf(MainFrameState().activeView);
    if (!child)
        return;
    if (child->isMaximized())
        child->showNormal();
    else
        child->showMaximized();
}

void CWindowCommands::ToggleStatusBar()
{
    if (QStatusBar* bar = frame_.statusBar())
        bar->setVisible(bar->isHidden());
}

void CWindowCommands::ReshowLinkedView(CViewBase* view, ShareList* target)
{
    // When the group calls for another kind, the view is reshown as that kind in its place without
    // following. Otherwise it is only refreshed, repainted and retitled.
    int32_t kind = LinkedViewFollowKind(view->kind, LinkedShowKind(target, view), 0);
    if (kind >= 0 && kind != view->kind) {
        requests_.ShowViewKind(kind, -1, kRequestNoFollow, view);
        return;
    }
    PostProgramMessage(*view, WM_COMMAND, ID_REFRESH);
    view->InvalidateWindow();
    if (auto* window = dynamic_cast<CViewBaseWnd*>(view))
        window->UpdateTitle();
}

void CWindowCommands::OnLinkWindow()
{
    CViewBase* active = MainFrameState().activeView;
    if (!active || ShareListCountInChain() < 2)
        return;
    // The active view's own group; linking to that same group is ignored.
    ShareList* source = ViewGroupOf(active);
    ShareList* target = chooseTarget_ ? chooseTarget_() : nullptr;
    // The dialog may have let windows close: the active view must still be the one asked about.
    if (!target || MainFrameState().activeView != active || target == source)
        return;
    // When the source group holds one view or fewer, no dialog is shown and the view simply leaves
    // its group for the target.
    int choice = CLinkWindowsDlg::kChoiceBreakLink;
    int32_t sourceCount = GroupViewCount(source);
    if (sourceCount > 1) {
        int32_t targetCount = GroupViewCount(target);
        // There is a conflict when the two groups' conflict masks share any bit; this is passed to
        // both the texts and the dialog.
        bool conflict = (GroupLinkConflictMask(source) & GroupLinkConflictMask(target)) != 0;
        FreeUnusedViewGroups();
        const CViewBase* sourceNamed = GroupNamingView(source, active);
        const CViewBase* targetNamed = GroupNamingView(target, active);
        lastTexts_ = MakeLinkDialogTexts(WindowNameFromTitle(ViewTitle(active)),
                                         WindowNameFromTitle(sourceNamed ? ViewTitle(sourceNamed) : std::string()),
                                         WindowNameFromTitle(targetNamed ? ViewTitle(targetNamed) : std::string()),
                                         sourceCount, targetCount, conflict);
        choice = chooseLink_ ? chooseLink_(lastTexts_, conflict) : CLinkWindowsDlg::kChoiceNone;
        if (choice == CLinkWindowsDlg::kChoiceNone)
            return;
    }
    // This is the target's view only when the target has exactly one view.
    CViewBase* loneDealings = target->views && !target->views->nextInList ? target->views : nullptr;
    // A lone dealings view without a second list instead joins the source group; the dialog's
    // choice is then not used.
    if (target->family == kFamilyDealings && source->family != kFamilyDealings && loneDealings &&
        !loneDealings->secondList) {
        LinkViewToGroup(loneDealings, source, source->word);
        PostProgramMessage(*loneDealings, WM_COMMAND, ID_REFRESH);
    } else if (choice == CLinkWindowsDlg::kChoiceLinkTogether) {
        // The views are collected first because LinkViewToGroup rewrites nextInList. The source is
        // emptied, and each view's link is cleared before it joins the target.
        std::vector<CViewBase*> moving;
        for (CViewBase* v = source->views; v; v = v->nextInList)
            moving.push_back(v);
        source->views = nullptr;
        for (CViewBase* v : moving) {
            v->nextInList = nullptr;
            LinkViewToGroup(v, target, target->word);
            ReshowLinkedView(v, target);
        }
    } else {
        // Break link: the active view leaves its group, then it is re-read and linked alone to the
        // target.
        requests_.UnlinkActiveView();
        CViewBase* view = MainFrameState().activeView;
        if (view) {
            LinkViewToGroup(view, target, target->word);
            ReshowLinkedView(view, target);
        }
    }
    // All views are repainted because both groups' titles and contents may have changed.
    RetitleGroup(target);
    InvalidateMatchingViews(ShareListChain(), false, -1, -1, 0xFFFFFFFF, nullptr);
}

bool CWindowCommands::OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    switch (message) {
    case MSG_RECALC_BARS:
    // MSG_RECALC_BARS recalculates with true and the LATER form with false.
    case MSG_RECALC_BARS_LATER: frame_.RecalcBars(message == MSG_RECALC_BARS); return true;
    case MSG_FEED_ICON:
        if (RealTimeOptionOn())
            SetFeedIcon(FeedIconIndex(wParam));
        return true;
    case MSG_FEED_STATUS: {
        if (!RealTimeOptionOn() || !frame_.statusBarEx())
            return true;
        int32_t state = CurrentFeedLevels().connectionState;
        // Why the feed is not connected is read whole: the pane widens to it.
        if (std::optional<std::string> failure = FeedFailurePaneText(state, TheRTEngine().failure)) {
            frame_.statusBarEx()->FitPaneText(kFeedStatusPane, FromCp1252(*failure));
            return true;
        }
        // With no text, the pane keeps what it shows.
        if (std::optional<std::string> text = FeedStatusText(state, int32_t(wParam), int32_t(lParam), CurrentFeedStatus()))
            frame_.statusBarEx()->SetPaneText(kFeedStatusPane, FromCp1252(*text));
        return true;
    }
    case WM_CONTEXTMENU:
        // The lParam holds the screen point. The message counts as handled even when multiple
        // windows are off and no menu is shown.
        if (MultipleWindowsOn())
            ShowWindowMenu(QPoint(ScreenPointX(lParam), ScreenPointY(lParam)));
        return true;
    case MSG_INCOMING_MESSAGE: PostProgramMessage(frame_, WM_COMMAND, kCommandIncomingMessage); return true;
    case MSG_DATABASE_CHANGED: OnDatabaseChanged(); return true;
    case MSG_REPAINT_LEVEL_PANE:
        if (CStatusBarEx* bar = frame_.statusBarEx())
            if (QWidget* pane = bar->Pane(kFeedLevelPane))
                pane->update();
        return true;
    // The intraday history check (automatic purge or reminder) runs from the engine's new-day message
    // (shell/FeedClient); nothing posts this one.
    case MSG_CHECK_INTRADAY_HISTORY: return true;
    case MSG_REBUILD_LINE_ALARMS:
        // The step may be empty, in which case the message does nothing.
        if (const auto& rebuild = steps::UpperStartUpSteps().rebuildLineAlarms)
            rebuild();
        return true;
    default: return false;
    }
}

void CWindowCommands::OnDatabaseChanged()
{
    // The wait cursor is shown for the whole rebuild and restored at the end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CViewBase* view = MainFrameState().activeView;
    Portfolio* portfolio = nullptr;
    if (view && view->list) {
        uint32_t id = 0, sub = 0;
        // The active list's current share is stored in its currentId and currentSub before every
        // group is updated.
        GetViewShare(view->list, &id, &sub);
        view->list->currentId = id;
        view->list->currentSub = sub;
        portfolio = view->list->source;
    }
    UpdateAllViewGroups(-1, false, nullptr, true, false);
    // The portfolio is the active list's source, or null when there is no active list.
    NotifyPortfolioChanged(portfolio);
    InvalidateMatchingViews(ShareListChain(), false, -1, -1, 0xFFFFFFFF, nullptr);
    PostListViewsRefresh(ShareListChain(), false);
    QApplication::restoreOverrideCursor();
}

void CWindowCommands::SetFeedIcon(int index)
{
    CStatusBarEx* bar = frame_.statusBarEx();
    // Only a QLabel pane gets the icon.
    if (auto* label = bar ? qobject_cast<QLabel*>(bar->Pane(kFeedIconPane)) : nullptr)
        label->setPixmap(FeedIcon(index));
}

void CWindowCommands::OnSize(int width, int height)
{
    FrameSizeSteps steps =
        PlanFrameSize(MainFrameSize(), false, frame_.isMinimized(), int32_t(width), int32_t(height));
    if (steps.relayout)
        frame_.RecalcBars(true);
    if (steps.showToolbars) {
        frame_.ShowToolbarsForKind(kAllToolbars, true);
        // Showing the toolbars may ask for a re-layout of its own.
        if (std::exchange(MainFrameSize().relayoutPending, false))
            frame_.RecalcBars(true);
    }
    if (MultipleWindowsOn())
        return;
    // Without multiple windows the one window covers the area.
    if (CChildWindow* first = factory_.Children().empty() ? nullptr : factory_.Children().front())
        first->FitToClient();
}

QMenu* CWindowCommands::BuildWindowMenu()
{
    // A menu with no entries gives no window menu. Otherwise the first entry's items are filtered
    // for the active kind and for whether its window is maximised.
    SoftMenu built = LoadSoftMenu(722, true, 0);
    if (built.entries.empty())
        return nullptr;
    CViewBase* view = MainFrameState().activeView;
    CChildWindow* child = CWindowFactory::ChildOf(view);
    std::vector<SoftMenuEntry> items =
        WindowMenuItems(built.entries.front().items, view ? view->kind : -1, child && child->isMaximized());
    QMenu* menu = CreateSoftQMenu(QStringLiteral("Window"), items, &frame_);
    // A chosen command runs later through the frame, not inside the menu's own loop.
    RunChosenCommandsLater(*menu, this, [this](uint32_t command) { frame_.OnCommand(command); });
    return menu;
}

void CWindowCommands::ShowWindowMenu(const QPoint& globalPos)
{
    QMenu* menu = BuildWindowMenu();
    if (!menu)
        return;
    // Enable and check states are set before the menu is shown. The runMenu_ hook, if set, shows
    // it; otherwise it is shown unless messages are auto-answered.
    UpdateMenuCommands(*menu);
    if (runMenu_)
        runMenu_(*menu, globalPos);
    else if (!AutoAnswerMessages())
        ExecHeld(*menu, globalPos);
    // The menu is deleted later, after its queued command has had the chance to run.
    menu->deleteLater();
    if (MayPumpMessages())
        PumpEventsFor(10);
}

// Returns 0 once the frame is active, or -1 when the time runs out. For 250 ms, the checks fall at
// about 0, 100 and 200 ms, and at about 300 ms elapsed exceeds 250 and -1 is returned.
int CWindowCommands::WaitUntilActive(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!frame_.isActiveWindow()) {
        if (clock.elapsed() >= milliseconds)
            return -1;
        // Events and posted messages are delivered while waiting, so activation can actually
        // arrive.
        PumpEvents();
        DeliverPostedMessages();
        QThread::msleep(kActiveWaitStepMs);
    }
    return 0;
}

void CWindowCommands::CheckSystemAccelerator(uint32_t command)
{
    auto ask = [](const std::string& question) {
        // The question is answered with Yes or No; only Yes counts as true.
        return ShowMessage(question, {}, MsgButtons::YesNo, MsgIcon::Question, 1) == MsgAnswer::Yes;
    };
    // The key dialog is the toolbar code's "Keyboard accelerators" command, unless a test puts its own.
    auto openKeys = openKeysDialog_ ? openKeysDialog_ : [this] { frame_.OnCommand(kCommandKeyboardAccelerators); };
    qv::CheckSystemAccelerator(command, ask, openKeys);
}

bool CWindowCommands::OnMaximisedWindowControls(const QPoint& point) const
{
    // A maximised window has no caption of its own: its icon and buttons stand in the menu bar's
    // corners, and a right click there is one on its caption.
    CChildWindow* child = CWindowFactory::ChildOf(MainFrameState().activeView);
    if (!child || !child->isMaximized())
        return false;
    for (Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner}) {
        const QWidget* controls = frame_.menuBar()->cornerWidget(corner);
        if (controls && controls->isVisible() && controls->geometry().contains(point))
            return true;
    }
    return false;
}

bool CWindowCommands::eventFilter(QObject* watched, QEvent* event)
{
    // Resizes go to OnSize but are not consumed.
    if (watched == &frame_ && event->type() == QEvent::Resize) {
        auto* resize = static_cast<QResizeEvent*>(event);
        OnSize(resize->size().width(), resize->size().height());
    } else if (watched == frame_.mdiArea()->viewport() && event->type() == QEvent::ContextMenu && MultipleWindowsOn()) {
        ShowWindowMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    } else if (watched == frame_.menuBar() && event->type() == QEvent::ContextMenu && MultipleWindowsOn() &&
               OnMaximisedWindowControls(static_cast<QContextMenuEvent*>(event)->pos())) {
        ShowWindowMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    } else if (event->type() == QEvent::MouseButtonDblClick && RealTimeOptionOn()) {
        CStatusBarEx* bar = frame_.statusBarEx();
        int pane = !bar                                 ? -1
                   : watched == bar->Pane(kFeedLevelPane) ? kFeedLevelPane
                   : watched == bar->Pane(kFeedStatusPane) ? kFeedStatusPane
                                                          : -1;
        if (uint32_t command = StatusPaneDoubleClickCommand(pane, CurrentFeedLevels().connectionState))
            PostProgramMessage(frame_, WM_COMMAND, command);
        if (pane >= 0)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qv
