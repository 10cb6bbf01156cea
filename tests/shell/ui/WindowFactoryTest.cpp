// Tests of the window factory.
#include "shell/ui/WindowFactory.h"

#include "core/CashAccounts.h"
#include "core/ConfigRecords.h"
#include "core/ConfigState.h"
#include "core/Memory.h"
#include "core/Portfolio.h"
#include "core/SaveProtocol.h"
#include "core/ShareList.h"
#include "core/TableLock.h"
#include "core/WindowLayoutFile.h"
#include "core/WindowLayouts.h"
#include "devtools/lib/TempFolder.h"
#include "platform/FileOps.h"
#include "platform/MessageDispatch.h"
#include "platform/Paths.h"
#include "resources/MessageIds.h"
#include "shell/KeyRouting.h"
#include "shell/LayoutStateHooks.h"
#include "shell/LayoutSwitch.h"
#include "shell/WindowLinking.h"
#include "shell/ui/ChildWindow.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/ViewRequests.h"
#include "lists/ListSettings.h"
#include "support/FakeMessageBox.h"
#include "support/ui/FactoryFrame.h"
#include "support/ui/Render.h"
#include "views/FrameState.h"
#include "views/ViewKinds.h"
#include "views/ui/ViewBaseWindow.h"
#include "views/ui/ViewClassRegistry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <tuple>

using namespace qv;

namespace {

using Placed = std::tuple<int32_t, int, int, int, int>; // kind, left, top, right, bottom

// Fixture on a frame built with 1100 by 800 and its window factory. Its helpers read back what the
// factory has open and what a default layout should give, as multisets of (kind, left, top, right,
// bottom), so tests compare windows whatever order Children() lists them in and still count two
// windows of the same kind and place twice.
class Layouts : public test::FactoryFrame {
protected:
    Layouts() : FactoryFrame(1100, 800) {}

    // QRect's right() and bottom() are inclusive, so adding 1 gives the exclusive edges that
    // LayoutWindow records hold. For example, setGeometry(40, 50, 300, 200) reports right 339 and
    // bottom 249, which become 340 and 250.
    std::multiset<Placed> Open() const
    {
        std::multiset<Placed> placed;
        for (CChildWindow* c : factory->Children()) {
            QRect g = c->geometry();
            placed.insert({c->kind(), g.left(), g.top(), g.right() + 1, g.bottom() + 1});
        }
        return placed;
    }
    // Builds the default records for the current client area, then applies the same kind changes
    // the factory makes when it opens them, so Expected(n) can be compared directly with Open().
    std::multiset<Placed> Expected(int index) const
    {
        std::multiset<Placed> placed;
        for (const LayoutWindow& w : BuildDefaultLayout(index, factory->ClientArea())) {
            // A cash window with no cash account to show, or a dealings window without dealings,
            // opens as a list.
            const auto& dealings = GetViewRequestHooks().dealingsLoaded;
            // The dealings window becomes a list only when the hook is set and reports no
            // dealings. With an unset hook, the record keeps its dealings kind.
            const bool noDealings = w.kind == kViewDealings && dealings && !dealings();
            // A cash record falls back to a list when the cash account chain has no head.
            const int32_t kind = (w.kind == kViewCash && !CashAccounts().head) || noDealings ? kViewList : w.kind;
            placed.insert({kind, w.left, w.top, w.right, w.bottom});
        }
        return placed;
    }
    // Returns the first list-kind child in Children() order, or null when no list is open.
    CChildWindow* ActiveList() const
    {
        for (CChildWindow* c : factory->Children())
            if (c->kind() == kViewList)
                return c;
        return nullptr;
    }
    // Qt events are processed first, then the program's posted messages are delivered. Work queued
    // by either route, including messages posted while the Qt events ran, is therefore done before
    // a test asserts.
    void Settle()
    {
        QApplication::processEvents();
        DeliverPostedMessages();
    }

};

} // namespace

TEST_F(Layouts, EachDefaultLayoutOpensWithItsKindsAndRectangles)
{
    factory->CreateLayoutWindows();
    Settle();
    EXPECT_EQ(Open(), Expected(0));
    EXPECT_EQ(MainFrameState().activeKind, kViewList) << "the record with the active byte";
    // The list and the two charts linked to it share the first group; numbers run 0, 1, 2.
    std::set<int32_t> numbers;
    // Walks the global share-list chain from its head. The set keeps each group number once.
    for (ShareList* l = ShareListChain(); l; l = l->next)
        numbers.insert(l->number);
    EXPECT_EQ(numbers, (std::set<int32_t>{0, 1, 2}));
    CViewBase* list = MainFrameState().activeView;
    ASSERT_NE(list, nullptr);
    int followers = 0;
    // Counts the views hanging on the active view's list through nextInList. The expected three
    // are the list and the two charts linked to it.
    for (CViewBase* v = list->list->views; v; v = v->nextInList)
        ++followers;
    EXPECT_EQ(followers, 3);

    // Each remaining default layout is selected in turn. The current index must follow, and the
    // windows must match that layout's default records for the same client area.
    for (int index : {1, 2, 3, 4}) {
        factory->SelectLayout(index);
        Settle();
        EXPECT_EQ(WindowLayouts().current, index);
        EXPECT_EQ(Open(), Expected(index)) << "layout " << index;
    }
}

TEST_F(Layouts, SwitchingCapturesTheWindowsAndComesBack)
{
    factory->CreateLayoutWindows();
    Settle();
    // If several daily charts were open, the loop would keep the last one found.
    CChildWindow* moved = nullptr;
    for (CChildWindow* c : factory->Children())
        if (c->kind() == kViewDailyChart)
            moved = c;
    ASSERT_NE(moved, nullptr);
    moved->setGeometry(40, 50, 300, 200);
    factory->SelectLayout(1);
    Settle();
    EXPECT_EQ(factory->Children().size(), 9u);
    // Reselecting the layout already current returns without closing or opening anything, so the
    // count holds with no Settle.
    factory->SelectLayout(1);
    EXPECT_EQ(factory->Children().size(), 9u) << "selecting the current layout does nothing";

    // Switching away from layout 0 captured its five open windows into slot 0.
    std::vector<LayoutWindow> saved = LayoutSlotWindows(0);
    ASSERT_EQ(saved.size(), 5u);
    // The larger of the two group numbers is tested, so a record passes when either its own group
    // or its link group carries the 1000 offset.
    for (const LayoutWindow& w : saved)
        EXPECT_GE(std::max(w.ownGroup, w.linkGroup), 1000) << "saved numbers are 1000 above the live ones";

    // Coming back opens the captured windows rather than the defaults, so the moved chart shows at
    // its new place exactly once.
    factory->SelectLayout(0);
    Settle();
    std::multiset<Placed> placed = Open();
    EXPECT_EQ(placed.count(Placed{kViewDailyChart, 40, 50, 340, 250}), 1u);
    EXPECT_EQ(placed.size(), 5u);

    // The renders are only written out for inspection; nothing here asserts on them.
    test::SaveRender(test::RenderWidget(*frame), QStringLiteral("layout-main"));
    factory->SelectLayout(2);
    Settle();
    test::SaveRender(test::RenderWidget(*frame), QStringLiteral("layout-one-share"));
}

// A window comes back on what it showed: a portfolio window on its portfolio, a dealings window with
// its option byte, a list with the record's option words; the table's own sort orders the list (the
// record gives only the direction), and no table's sort is changed by laying out or capturing.
TEST_F(Layouts, ALayoutKeepsEachWindowsPortfolioDealingsAndOptionWordsAndNoTablesSortChanges)
{
    // A second portfolio, numbered 5, is chained after the fixture's portfolio so that a record
    // naming 5 can find it. It is unlinked and its entries are freed at the end.
    Portfolio other;
    other.number = 5;
    other.name = "Other";
    portfolio.next = &other;
    // The hooks are copied so they can be put back at the end. A dealingsLoaded that answers true
    // lets the dealings record open as a dealings window instead of a list.
    const ViewRequestHooks savedHooks = GetViewRequestHooks();
    GetViewRequestHooks().dealingsLoaded = [] { return true; };
    const int savedSort = GetSettingSort(kViewList, 0);
    // The table sort is signed as (column + 1) * direction, so -4 means column 3 descending. The
    // record below keeps 2, so any window showing -4 took its sort from the table.
    SetSettingSort(kViewList, 0, 0, -4);

    LayoutWindow shown;
    shown.kind = kViewPortfolio;
    shown.ownGroup = 1001;
    shown.portfolio = 5;
    shown.signedSortColumn = 2;
    shown.listOptionA = 0x11;
    shown.listOptionB = 0x22;
    shown.right = 400;
    shown.bottom = 300;
    shown.active = 1;
    // The dealings record starts as a copy of the portfolio record. It is then moved below it (top
    // 300 to bottom 600), given no portfolio, its own option byte and no list words, and is not
    // the active window.
    LayoutWindow dealings = shown;
    dealings.kind = kViewDealings;
    dealings.ownGroup = 1002;
    dealings.portfolio = -1;
    dealings.dealingsOption = 0x45;
    dealings.listOptionA = dealings.listOptionB = 0;
    dealings.active = 0;
    dealings.top = 300;
    dealings.bottom = 600;
    SetLayoutSlotWindows(0, {shown, dealings});
    // Returns the view widget of the first child of the given kind, or null if no such child is
    // open or its widget is not a CViewBase.
    auto viewOf = [this](int32_t kind) -> CViewBase* {
        for (CChildWindow* c : factory->Children())
            if (c->kind() == kind)
                return dynamic_cast<CViewBase*>(c->widget());
        return nullptr;
    };
    // An ASSERT inside this lambda returns from the lambda only, so the EXPECTs after a failing
    // ASSERT are skipped but the test carries on.
    auto check = [&](const char* when) {
        CViewBase* p = viewOf(kViewPortfolio);
        CViewBase* d = viewOf(kViewDealings);
        ASSERT_TRUE(p && p->list && d && d->list) << when;
        EXPECT_EQ(p->list->source, &other) << when;
        EXPECT_EQ((p->list->sortColumn + 1) * p->list->sortDirection, -4) << when << ": the table's sort";
        EXPECT_EQ(d->list->viewState2, 0x45) << when;
        EXPECT_EQ(GetSettingSort(kViewList, 0), -4) << when << ": the table's sort is left alone";
    };
    factory->CreateLayoutWindows();
    Settle();
    check("laid out");
    // Switching to layout 1 captures both windows into slot 0, which the loop below reads back.
    factory->SelectLayout(1);
    Settle();
    const std::vector<LayoutWindow> saved = LayoutSlotWindows(0);
    ASSERT_EQ(saved.size(), 2u);
    for (const LayoutWindow& w : saved) {
        if (w.kind == kViewPortfolio) {
            EXPECT_EQ(w.portfolio, 5);
            EXPECT_EQ(w.listOptionA, 0x11u);
            EXPECT_EQ(w.listOptionB, 0x22u);
        } else {
            EXPECT_EQ(w.kind, kViewDealings);
            EXPECT_EQ(w.dealingsOption, 0x45);
        }
    }
    // Back on layout 0, the windows are rebuilt from the captured records, so the same checks must
    // hold a second time.
    factory->SelectLayout(0);
    Settle();
    check("switched back");

    // Without dealings data the dealings record opens as a list.
    GetViewRequestHooks().dealingsLoaded = [] { return false; };
    // Windows are closed and then laid out again from the same slot, now with no dealings data, so
    // the dealings record opens as a list.
    factory->CloseAllWindows();
    factory->CreateLayoutWindows();
    Settle();
    EXPECT_EQ(viewOf(kViewDealings), nullptr);
    EXPECT_NE(viewOf(kViewList), nullptr);
    factory->CloseAllWindows();
    Settle();
    // Shared state is put back in reverse order, so later tests see the original hooks, the
    // original sort and a single-portfolio chain.
    GetViewRequestHooks() = savedHooks;
    SetSettingSort(kViewList, 0, 0, savedSort);
    portfolio.next = nullptr;
    ProFree(other.entries);
}

// A table whose sorted column was removed (its sort 0) opens unsorted with no mark, whatever
// direction the window's record kept; saved and restored, the layout keeps it unsorted.
TEST_F(Layouts, AListOnATableLeftUnsortedOpensWithNoMark)
{
    // A temporary program folder keeps the layout file written by save and restore away from the
    // real one. The previous folder is restored at the end.
    dev::TempFolder dir;
    std::filesystem::path previous = ProgramFolder();
    SetProgramFolder(dir.path());
    const int savedSort = GetSettingSort(kViewList, 0);
    SetSettingSort(kViewList, 0, 0, 0);
    LayoutWindow shown;
    shown.kind = kViewList;
    shown.ownGroup = 1001;
    // Under the signed form, -1 would mean column 0 descending. This is the stale direction the
    // window must not show.
    shown.signedSortColumn = -1;
    shown.right = 400;
    shown.bottom = 300;
    shown.active = 1;
    SetLayoutSlotWindows(0, {shown});
    factory->CreateLayoutWindows();
    Settle();
    ASSERT_EQ(factory->Children().size(), 1u);
    const auto* view = dynamic_cast<CViewBase*>(factory->Children().front()->widget());
    ASSERT_TRUE(view && view->list);
    EXPECT_EQ(view->list->unsortedMark, 1);
    EXPECT_EQ(view->list->sortDirection, 1) << "not the record's stale direction";

    // Saving writes 0, meaning unsorted. Column 0 ascending would have been saved as (0 + 1) * 1 =
    // 1.
    frame->OnCommand(kCommandSaveLayout);
    Settle();
    ASSERT_EQ(LayoutSlotWindows(0).size(), 1u);
    EXPECT_EQ(LayoutSlotWindows(0).front().signedSortColumn, 0) << "saved unsorted, not as sorted by column 0";
    // The restore reads the saved record back from the file in the temporary folder.
    frame->OnCommand(kCommandRestoreLayout);
    Settle();
    ASSERT_EQ(factory->Children().size(), 1u);
    view = dynamic_cast<CViewBase*>(factory->Children().front()->widget());
    ASSERT_TRUE(view && view->list);
    EXPECT_EQ(view->list->unsortedMark, 1) << "restored: no mark";
    EXPECT_EQ(GetSettingSort(kViewList, 0), 0) << "restored: the table stays unsorted";
    factory->CloseAllWindows();
    Settle();
    SetSettingSort(kViewList, 0, 0, savedSort);
    SetProgramFolder(previous);
}

// A trade list comes back in the mode it was left in (trades, quotes, or both).
TEST_F(Layouts, ATradeListKeepsItsModeAcrossASwitch)
{
    auto tradeList = [this]() -> CViewBase* {
        for (CChildWindow* c : factory->Children())
            if (c->kind() == kViewTradeList)
                return dynamic_cast<CViewBase*>(c->widget());
        return nullptr;
    };
    // Layout 2 must hold a trade list; the ASSERT below stops the test if it does not.
    factory->SelectLayout(2);
    Settle();
    CViewBase* view = tradeList();
    ASSERT_TRUE(view && view->list);
    // The mode is changed on the live list. Switching to layout 0 then captures layout 2's windows
    // into slot 2 with that mode.
    view->list->tradeMarket = 2;
    factory->SelectLayout(0);
    Settle();
    const std::vector<LayoutWindow> saved = LayoutSlotWindows(2);
    const auto stored = std::find_if(saved.begin(), saved.end(), [](const LayoutWindow& w) { return w.kind == kViewTradeList; });
    ASSERT_NE(stored, saved.end());
    EXPECT_EQ(stored->tradeListMode, 2);
    // Reopening layout 2 from its captured records must carry mode 2 back into the new list.
    factory->SelectLayout(2);
    Settle();
    view = tradeList();
    ASSERT_TRUE(view && view->list);
    EXPECT_EQ(view->list->tradeMarket, 2);
}

TEST_F(Layouts, AMaximisedWindowOpensAloneAndItsCaptionRelaysTheLayout)
{
    std::vector<LayoutWindow> windows = BuildDefaultLayout(0, factory->ClientArea());
    windows[2].maximised = 1;
    SetLayoutSlotWindows(0, windows);
    factory->CreateLayoutWindows();
    Settle();
    ASSERT_EQ(factory->Children().size(), 1u);
    CChildWindow* only = factory->Children()[0];
    EXPECT_EQ(only->kind(), kViewDailyChart);
    EXPECT_TRUE(only->isMaximized());
    EXPECT_TRUE(only->createdMaximised());

    // Relaying the layout opens all five default windows and clears the maximised mark from every
    // record in slot 0.
    frame->OnCommand(kCommandRelayLayout);
    Settle();
    EXPECT_EQ(factory->Children().size(), 5u);
    for (const LayoutWindow& w : LayoutSlotWindows(0))
        EXPECT_EQ(w.maximised, 0);
}

// Un-maximised by its restore button rather than its caption, the window alone relays the layout
// too; and a capture never drops the windows open for a stale maximised record.
TEST_F(Layouts, AMaximisedWindowRestoredAnyWayRelaysAndTheCaptureKeepsEveryOpenWindow)
{
    std::vector<LayoutWindow> windows = BuildDefaultLayout(0, factory->ClientArea());
    windows[2].maximised = 1;
    SetLayoutSlotWindows(0, windows);
    factory->CreateLayoutWindows();
    Settle();
    ASSERT_EQ(factory->Children().size(), 1u);
    // The window is restored with showNormal rather than through its caption, and this alone must
    // bring back the other four windows.
    factory->Children()[0]->showNormal();
    Settle();
    EXPECT_EQ(factory->Children().size(), 5u);
    EXPECT_EQ(Open(), Expected(0));

    // Slot 0 is marked maximised again while five windows are open, so the capture below meets a
    // stale record.
    windows[2].maximised = 1;
    SetLayoutSlotWindows(0, windows);
    // The capture must be taken from the open windows, not from the stale record, and so holds all
    // five, none maximised.
    factory->SaveCurrentLayout();
    std::vector<LayoutWindow> captured = LayoutSlotWindows(0);
    EXPECT_EQ(captured.size(), 5u) << "every open window, not the stale maximised record alone";
    for (const LayoutWindow& w : captured)
        EXPECT_EQ(w.maximised, 0);
}

// The current layout's command is checked, but no layout is while a data-mining run is busy: a switch
// then does nothing.
TEST_F(Layouts, NoLayoutIsCheckedWhileADataMiningRunIsBusy)
{
    factory->CreateLayoutWindows();
    Settle();
    const int current = WindowLayouts().current;
    // Asks the factory to update the UI of the current layout's command (command ids run on from
    // kCommandFirstLayout by layout index). The factory must report the command as handled, and an
    // unset checked state counts as unchecked.
    auto checked = [&] {
        CommandUi ui;
        ui.command = kCommandFirstLayout + uint32_t(current);
        EXPECT_TRUE(factory->UpdateCommand(ui));
        return ui.checked.value_or(false);
    };
    EXPECT_TRUE(checked());
    // A global flag, so it is cleared again before the test ends.
    DataMiningRunBusy = 1;
    EXPECT_FALSE(checked());
    // Picks a layout other than the current one, so a switch would be seen if it happened.
    factory->SelectLayout(current == 1 ? 2 : 1);
    EXPECT_EQ(WindowLayouts().current, current) << "no switch while the run is busy";
    DataMiningRunBusy = 0;
    EXPECT_TRUE(checked());
}

TEST_F(Layouts, ALayoutSwitchDispatchesNothingWhileTheTableIsLocked)
{
    factory->CreateLayoutWindows();
    Settle();
    int searches = 0;
    bool lockedDuringSearch = true;
    // Replaces the share search with one that counts its calls and records whether the share-list
    // table is locked while it runs. It returns no share.
    SetFindShareDialog([&](const std::string&, uint32_t, bool, ShareList*) -> std::optional<int32_t> {
        ++searches;
        lockedDuringSearch = IsTableLocked(&ShareListTableLock);
        return std::nullopt;
    });
    // A key press waits in the queue when the switch starts.
    QApplication::postEvent(frame->mdiArea()->viewport(),
                            new QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b")));
    // No Settle follows. The queued key has to be handled within SelectLayout itself, after the
    // lock is released, for the count to be 1 here.
    factory->SelectLayout(1);
    EXPECT_EQ(searches, 1) << "the key is handled once the switch has ended";
    EXPECT_FALSE(lockedDuringSearch);
    EXPECT_FALSE(IsTableLocked(&ShareListTableLock));
    // The switch's running flag is back to zero once SelectLayout returns.
    EXPECT_EQ(LayoutSwitchRunning, 0);
}

TEST_F(Layouts, RealTimeOffOpensIntradayRecordsAsDailyChartsAndTickersAsLists)
{
    // Real-time data is switched off before the layout opens.
    Config().optionsA.data()[OptionBlockA::kRealTimeOption] = 0;
    LayoutWindow ticker;
    ticker.kind = kViewTicker;
    ticker.ownGroup = 1001;
    ticker.right = 300;
    ticker.bottom = 120;
    // The first two records of default layout 1 are kept and a ticker is added. With real-time
    // off, all three must come out as two daily charts and a list.
    std::vector<LayoutWindow> windows = BuildDefaultLayout(1, factory->ClientArea());
    windows.resize(2);
    windows.push_back(ticker);
    SetLayoutSlotWindows(0, windows);
    factory->CreateLayoutWindows();
    Settle();
    std::multiset<int32_t> kinds;
    for (CChildWindow* c : factory->Children())
        kinds.insert(c->kind());
    EXPECT_EQ(kinds, (std::multiset<int32_t>{kViewDailyChart, kViewDailyChart, kViewList}));
}

namespace {

// A cash view stand-in: it keeps the account number a layout gives it and answers it back.
class CashStandIn : public CViewBaseWnd {
public:
    // Naming CViewBase in the initializer list means CViewBase is a virtual base of CViewBaseWnd.
    // The account starts at a value other than 1 or 2, so either of those can only have come from
    // a layout or from the test.
    explicit CashStandIn(int32_t kind) : CViewBase(kind), CViewBaseWnd(kind) {}
    uint32_t account = 0xDEAD;
};

} // namespace

TEST_F(Layouts, ACashWindowKeepsItsAccountAndFallsBackToAListWithoutAccounts)
{
    // Views of the cash kind are now made by this class. The factory it replaces is returned, kept
    // and registered again at the end.
    const ViewClassFactory saved =
        RegisterViewClass(kViewCash, [](int32_t kind) -> CViewBaseWnd* { return new CashStandIn(kind); });
    const LayoutStateHooks savedHooks = GetLayoutStateHooks();
    // The reference dynamic_cast throws std::bad_cast if the view is not this class.
    GetLayoutStateHooks().saveCashAccount = [](const CViewBase& view) {
        return dynamic_cast<const CashStandIn&>(view).account;
    };
    GetLayoutStateHooks().applyCashAccount = [](CViewBase& view, uint32_t number) {
        dynamic_cast<CashStandIn&>(view).account = number;
    };
    LayoutWindow cash;
    cash.kind = kViewCash;
    cash.ownGroup = 1001;
    cash.linkGroup = -1;
    cash.right = 300;
    cash.bottom = 200;
    cash.cashAccount = 2;
    // Lays out slot 0 as the single cash record. It returns that window's view if a cash-kind
    // child opened, or null otherwise.
    auto openCash = [&] {
        SetLayoutSlotWindows(0, {cash});
        factory->CreateLayoutWindows();
        Settle();
        CashStandIn* found = nullptr;
        for (CChildWindow* c : factory->Children())
            if (c->kind() == kViewCash)
                found = dynamic_cast<CashStandIn*>(c->widget());
        return found;
    };

    // With no cash account, the record opens as a list, so no cash view is found but one child is
    // open.
    EXPECT_EQ(openCash(), nullptr) << "no cash account: the window shows a list";
    EXPECT_EQ(factory->Children().size(), 1u);
    factory->CloseAllWindows();
    Settle();

    NewCashAccount("First");
    NewCashAccount("Second");
    CashStandIn* view = openCash();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->account, 2u) << "the record's account reaches the view";
    // The account is changed on the live view, so the save must read it back through the save hook
    // rather than copy the record.
    view->account = 1;
    factory->SaveCurrentLayout();
    const std::vector<LayoutWindow> stored = LayoutSlotWindows(0);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].cashAccount, 1u) << "the view's account is saved";
    factory->CloseAllWindows();
    Settle();
    FreeCashAccounts();
    GetLayoutStateHooks() = savedHooks;
    RegisterViewClass(kViewCash, saved);
}

namespace {

// A daily graph stand-in keeping the option word a layout gives it.
class ChartStandIn : public CViewBaseWnd {
public:
    // Same shape as the cash class: CViewBase is a virtual base, and the option starts at a value
    // other than any the test sets.
    explicit ChartStandIn(int32_t kind) : CViewBase(kind), CViewBaseWnd(kind) {}
    uint32_t option = 0xDEAD;
};

} // namespace

// A daily graph's option word goes from its record into the view and from the view back into the
// record; while set, the window cannot be linked to another.
TEST_F(Layouts, ADailyGraphKeepsItsOptionWordWhichBarsLinkingIt)
{
    const ViewClassFactory saved =
        RegisterViewClass(kViewDailyChart, [](int32_t kind) -> CViewBaseWnd* { return new ChartStandIn(kind); });
    const LayoutStateHooks savedHooks = GetLayoutStateHooks();
    // The pointer form returns null for views of other classes, such as the list, so the hook
    // gives 0 for them instead of throwing.
    GetLayoutStateHooks().chartOption = [](const CViewBase& view) {
        const auto* chart = dynamic_cast<const ChartStandIn*>(&view);
        return chart ? chart->option : 0u;
    };
    GetLayoutStateHooks().applyChartOption = [](CViewBase& view, uint32_t word) {
        dynamic_cast<ChartStandIn&>(view).option = word;
    };
    LayoutWindow chart;
    chart.kind = kViewDailyChart;
    chart.ownGroup = 1001;
    chart.linkGroup = -1;
    chart.right = 300;
    chart.bottom = 200;
    chart.chartOption = 0x08;
    // The list record is copied from the chart record, then given its own group and placed to its
    // right, from 300 to 600.
    LayoutWindow list = chart;
    list.kind = kViewList;
    list.ownGroup = 1002;
    list.left = 300;
    list.right = 600;
    SetLayoutSlotWindows(0, {chart, list});
    factory->CreateLayoutWindows();
    Settle();
    ChartStandIn* view = nullptr;
    for (CChildWindow* c : factory->Children())
        if (auto* found = dynamic_cast<ChartStandIn*>(c->widget()))
            view = found;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->option, 0x08u) << "the record's word reaches the view";
    // Linking is refused while the word is set. Once it is cleared, the open list makes linking
    // possible.
    EXPECT_FALSE(CanLinkWindow(view)) << "a graph with its option word set is not linked";
    view->option = 0;
    EXPECT_TRUE(CanLinkWindow(view)) << "the list window is there to link with";
    // A different word is set before saving, so the saved 0x04 must come from the view, not from
    // the record's 0x08.
    view->option = 0x04;
    factory->SaveCurrentLayout();
    bool savedChart = false;
    for (const LayoutWindow& w : LayoutSlotWindows(0)) {
        if (w.kind == kViewDailyChart) {
            savedChart = true;
            EXPECT_EQ(w.chartOption, 0x04u) << "the view's word is saved";
        }
    }
    EXPECT_TRUE(savedChart);
    factory->CloseAllWindows();
    Settle();
    GetLayoutStateHooks() = savedHooks;
    RegisterViewClass(kViewDailyChart, saved);
}

TEST_F(Layouts, TickersKeepTheirHeightAndIdsAreNeverShared)
{
    // Real-time data is switched on, so the ticker record opens as a ticker rather than as a list.
    Config().optionsA.data()[OptionBlockA::kRealTimeOption] = 1;
    LayoutWindow ticker;
    ticker.kind = kViewTicker;
    ticker.ownGroup = 1001;
    ticker.right = 300;
    ticker.bottom = 120;
    SetLayoutSlotWindows(0, {ticker});
    factory->CreateLayoutWindows();
    Settle();
    ASSERT_EQ(factory->Children().size(), 1u);
    CChildWindow* child = factory->Children()[0];
    // The fixed height is the record's bottom minus its top, 120 - 0. The resize to a height of
    // 300 is held back to 120.
    EXPECT_EQ(child->fixedHeight(), 120);
    child->resize(400, 300);
    EXPECT_EQ(child->height(), 120);
    CViewBase* view = dynamic_cast<CViewBase*>(child->widget());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->list->family, kFamilyTicker);
    EXPECT_EQ(view->list->number, -1) << "a ticker joins no group";

    // The set starts with the ticker's id. Each window opened after switching away and back must
    // add an id that was never used before.
    std::set<uint32_t> ids{child->id()};
    factory->SelectLayout(1);
    factory->SelectLayout(0);
    Settle();
    for (CChildWindow* c : factory->Children())
        EXPECT_TRUE(ids.insert(c->id()).second) << "ids of closed windows are not given again";
    // Asked for 20 by 20, the window must grow to at least the minimum tracking size.
    auto* plain = new CChildWindow;
    plain->Create(frame->mdiArea(), QRect(0, 0, 20, 20), kViewList, false, true);
    EXPECT_GE(plain->width(), CChildWindow::kMinTrackWidth);
    EXPECT_GE(plain->height(), CChildWindow::kMinTrackHeight);
    plain->close();
}

TEST_F(Layouts, ResetAsksThenRebuildsTheDefaults)
{
    // Queued answers are given to the message boxes in turn. No leaves the renamed layout alone,
    // and Yes rebuilds every name, makes layout 0 current and reopens its defaults.
    test::FakeMessageBox boxes;
    factory->CreateLayoutWindows();
    WindowLayouts().layouts[0].name = "Mine";
    boxes.queue(MsgAnswer::No);
    frame->OnCommand(kCommandResetLayouts);
    EXPECT_EQ(WindowLayouts().layouts[0].name, "Mine");
    EXPECT_EQ(boxes.texts().back(), "Are you sure you want to reset all your windows and layouts?");
    EXPECT_EQ(boxes.shown().back().defaultButton, 1) << "No is the default";
    boxes.queue(MsgAnswer::Yes);
    frame->OnCommand(kCommandResetLayouts);
    Settle();
    EXPECT_EQ(WindowLayouts().layouts[0].name, "Main layout");
    EXPECT_EQ(WindowLayouts().layouts[4].name, "Data Mining");
    // Slots without a default name take "Layout" followed by index + 1, so index 5 gives "Layout
    // 6" and index 11 gives "Layout 12".
    EXPECT_EQ(WindowLayouts().layouts[5].name, "Layout 6");
    EXPECT_EQ(WindowLayouts().layouts[11].name, "Layout 12");
    EXPECT_EQ(WindowLayouts().current, 0);
    EXPECT_EQ(Open(), Expected(0));
}

TEST_F(Layouts, SavingTheLayoutsTakesTheWindowsAsTheyAreEvenBehindAHiddenFrame)
{
    dev::TempFolder dir;
    std::filesystem::path previous = ProgramFolder();
    SetProgramFolder(dir.path());
    factory->CreateLayoutWindows();
    Settle();
    // Only the intraday chart lying lower than 100 is moved, to left 10, top 20, width 200, height
    // 150. This is stored as right 210 and bottom 170.
    for (CChildWindow* c : factory->Children())
        if (c->kind() == kViewIntradayChart && c->geometry().top() > 100)
            c->setGeometry(10, 20, 200, 150);
    frame->hide(); // as at exit, after the main window has closed
    ASSERT_TRUE(SaveViews(-1));
    // The in-memory layouts are emptied, so what is found afterwards can only have come from the
    // file just written.
    WindowLayouts() = WindowLayoutSet{};
    LoadViews(-1, LayoutContextFromConfig(0));
    std::vector<LayoutWindow> loaded = LayoutSlotWindows(0);
    EXPECT_EQ(loaded.size(), 5u);
    bool found = false;
    for (const LayoutWindow& w : loaded)
        found |= w.kind == kViewIntradayChart && w.left == 10 && w.top == 20 && w.right == 210 && w.bottom == 170;
    EXPECT_TRUE(found);
    SetProgramFolder(previous);
}

// A restore lays the windows out as a start does: each list shows its table's sort, as a fresh window
// on the table would, whatever sort the record kept (a default record names Name, a record saved
// before the table's sort changed names the old one), and no table's sort changes.
TEST_F(Layouts, ARestoreIsAStartAndChangesNoTablesSort)
{
    dev::TempFolder dir;
    std::filesystem::path previous = ProgramFolder();
    SetProgramFolder(dir.path());
    const int savedSort = GetSettingSort(kViewList, 0);
    // Under the signed form, 3 is column 2 ascending. The record keeps 1 (column 0 ascending), so
    // a list showing 3 took the table's sort.
    SetSettingSort(kViewList, 0, 0, 3);
    LayoutWindow list;
    list.kind = kViewList;
    list.ownGroup = 1001;
    list.signedSortColumn = 1;
    list.right = 400;
    list.bottom = 300;
    list.active = 1;
    SetLayoutSlotWindows(0, {list});
    auto listSort = [this] {
        for (CChildWindow* c : factory->Children())
            if (auto* view = dynamic_cast<CViewBase*>(c->widget()); view && view->list && c->kind() == kViewList)
                return (view->list->sortColumn + 1) * view->list->sortDirection;
        return 0;
    };
    // The file is written before any window opens, so it holds the record's own sort, as a default
    // record would.
    ASSERT_TRUE(SaveViews(-1)) << "a record whose sort no window showed, as a default record's";
    factory->CreateLayoutWindows();
    Settle();
    ASSERT_EQ(listSort(), 3) << "started: the table's sort";
    for (uint32_t command : {kCommandRestoreLayout, kCommandRestoreAllLayouts}) {
        frame->OnCommand(command);
        Settle();
        EXPECT_EQ(listSort(), 3) << command << ": restored with nothing changed";
        EXPECT_EQ(GetSettingSort(kViewList, 0), 3) << command << ": the table's sort is left alone";
    }

    // Saved sorted so, then the user sorts the other way: a restore shows the user's sort still.
    frame->OnCommand(kCommandSaveLayout);
    SetSettingSort(kViewList, 0, 0, -3);
    frame->OnCommand(kCommandRestoreLayout);
    Settle();
    EXPECT_EQ(listSort(), -3);
    EXPECT_EQ(GetSettingSort(kViewList, 0), -3);

    factory->CloseAllWindows();
    Settle();
    SetSettingSort(kViewList, 0, 0, savedSort);
    SetProgramFolder(previous);
}

// The keeper writes the layouts, with the windows open in the current one, at any event, the events
// of windows closing too: a restore (which closes every window and then reads the layouts from the
// disk) or a switch must find on the disk the windows as they were, never the half of them still open.
TEST_F(Layouts, TheWindowsAreKeptWholeWhileTheyCloseAndARestoreBringsEveryOneBack)
{
    // Event filter that acts on each Close event. It records how many windows the current layout
    // holds as open at that moment, and writes the layout file then. Returning false lets the
    // close go ahead.
    class KeepsAtClose : public QObject {
    public:
        int keeps = 0;
        std::vector<size_t> kept;

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() != QEvent::Close)
                return false;
            ++keeps;
            const WindowLayoutSet open = LayoutsAsOpen();
            kept.push_back(open.layouts[size_t(open.current)].windows.size());
            EXPECT_EQ(SaveFileImage(WindowLayoutSavePlan(), BuildLayoutFile(open, -1, std::nullopt)), SaveResult::Saved);
            return false;
        }
    } keeper;
    factory->CreateLayoutWindows();
    Settle();
    // Moved, so that the layout is not the default one an empty layout would be made into.
    factory->Children().front()->setGeometry(10, 20, 200, 150);
    const std::multiset<Placed> made = Open();
    ASSERT_EQ(made.size(), 5u);
    ASSERT_NE(made, Expected(0));
    frame->OnCommand(kCommandSaveLayout);
    for (uint32_t command : {kCommandRestoreLayout, kCommandRestoreAllLayouts, kCommandRelayLayout}) {
        // The filter is installed again in each round, because each command replaces the children
        // with new windows.
        for (CChildWindow* c : factory->Children())
            c->installEventFilter(&keeper);
        keeper.kept.clear();
        frame->OnCommand(command);
        Settle();
        EXPECT_EQ(Open(), made) << command;
        // Five closes are expected, and each one must still see all five windows in the current
        // layout.
        EXPECT_EQ(keeper.kept, std::vector<size_t>(5, 5u)) << command << ": what the keeper took as each window closed";
    }
    EXPECT_GT(keeper.keeps, 0);
    factory->CloseAllWindows();
    Settle();
}

// On a first start the single-window layout is made from the options, with no rectangle; laid out,
// it takes the area, so the next start keeps it rather than dropping it for the default.
TEST_F(Layouts, TheFirstStartsSingleWindowRecordSurvivesTheNextStart)
{
    dev::TempFolder dir;
    std::filesystem::path previous = ProgramFolder();
    SetProgramFolder(dir.path());
    // With an empty set and an empty folder, loading builds the single-window record from the
    // options. A right edge of zero or less marks it as having no rectangle yet.
    WindowLayouts() = WindowLayoutSet{};
    LoadViews(-1, LayoutContextFromConfig(0));
    ASSERT_EQ(WindowLayouts().layouts[kSingleWindowLayout].windows.size(), 1u);
    const LayoutWindow fromOptions = LayoutSlotWindows(kSingleWindowLayout).front();
    ASSERT_LE(fromOptions.right, 0);
    factory->CreateLayoutWindows();
    Settle();
    ASSERT_TRUE(SaveViews(-1));
    // The bytes of the first exit's file are kept to compare with the second exit's.
    const auto firstExit = ReadFileBytes(AppPath("View.cfg"), UINT64_MAX);

    WindowLayouts() = WindowLayoutSet{};
    LoadViews(-1, LayoutContextFromConfig(0));
    ASSERT_EQ(LayoutSlotWindows(kSingleWindowLayout).size(), 1u);
    const LayoutWindow kept = LayoutSlotWindows(kSingleWindowLayout).front();
    EXPECT_EQ(kept.kind, fromOptions.kind);
    const AreaRect area = factory->ClientArea();
    // After the reload, the record holds the whole client area that it was laid out in.
    EXPECT_EQ(std::tuple(kept.left, kept.top, kept.right, kept.bottom), std::tuple(area.left, area.top, area.right, area.bottom));
    factory->CloseAllWindows();
    factory->CreateLayoutWindows();
    Settle();
    // Laid out again from the reloaded record and saved, the file must match the first exit's byte
    // for byte.
    ASSERT_TRUE(SaveViews(-1));
    EXPECT_EQ(ReadFileBytes(AppPath("View.cfg"), UINT64_MAX), firstExit) << "the second exit writes what the first did";
    SetProgramFolder(previous);
}

TEST_F(Layouts, TheStartUpLayoutTakesTheAreaTheFrameShowsWith)
{
    // At start-up the layout is made before the frame is first shown.
    frame->hide();
    // The client area is read while the frame is hidden. After the frame is shown, that area must
    // match the viewport it shows with.
    frame->resize(640, 480);
    const AreaRect area = factory->ClientArea();
    EXPECT_EQ(frame->size(), QSize(640, 480));
    frame->show();
    Settle();
    const QRect shown = frame->mdiArea()->viewport()->rect();
    EXPECT_EQ(area.left, 0);
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.right, shown.width());
    EXPECT_EQ(area.bottom, shown.height());
}

TEST_F(Layouts, WithoutMultipleWindowsOneBareWindowCoversTheArea)
{
    // Multiple windows are switched off. Slot 2 is made current to show that the factory moves to
    // the single-window layout on its own.
    Config().optionsA.data()[OptionBlockA::kMultipleWindows] = 0;
    WindowLayouts().current = 2;
    factory->CreateLayoutWindows();
    Settle();
    EXPECT_EQ(WindowLayouts().current, kSingleWindowLayout);
    ASSERT_EQ(factory->Children().size(), 1u);
    CChildWindow* only = factory->Children()[0];
    EXPECT_EQ(only->kind(), kViewDailyChart);
    // Each edge lies 2 pixels beyond the viewport, for example a 1000 by 700 viewport gives -2, -2
    // to 1002, 702.
    EXPECT_EQ(only->geometry(), frame->mdiArea()->viewport()->rect().adjusted(-2, -2, 2, 2))
        << "its edges lie outside the visible area";
    EXPECT_TRUE(only->windowFlags() & Qt::FramelessWindowHint);
    frame->resize(frame->size() + QSize(120, 80));
    Settle();
    EXPECT_EQ(only->geometry(), frame->mdiArea()->viewport()->rect().adjusted(-2, -2, 2, 2))
        << "it follows the area when the main window grows";
    // -1 lays the current single-window layout out again, keeping one window open.
    factory->SelectLayout(-1);
    EXPECT_EQ(WindowLayouts().current, kSingleWindowLayout) << "-1 re-lays the single-window layout";
    EXPECT_EQ(factory->Children().size(), 1u);
}

TEST_F(Layouts, ACaptionDoubleClickSavesTheLayoutsAndMaximises)
{
    dev::TempFolder dir;
    std::filesystem::path previous = ProgramFolder();
    SetProgramFolder(dir.path());
    factory->CreateLayoutWindows();
    Settle();
    CChildWindow* list = ActiveList();
    ASSERT_NE(list, nullptr);
    // The first double-click maximises the list and writes View.cfg into the temporary folder.
    list->CaptionDoubleClicked();
    Settle();
    EXPECT_TRUE(list->isMaximized());
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "View.cfg")) << "command 26951 saved every layout";
    // The second double-click restores the list without closing any window, because the list was
    // not created maximised.
    list->CaptionDoubleClicked();
    EXPECT_FALSE(list->isMaximized()) << "not created maximised: it is restored";
    EXPECT_EQ(factory->Children().size(), 5u);
    SetProgramFolder(previous);
}

namespace {

// Counts OnSetFocus calls on the counting views. It is reset just before the frame is destroyed.
int focusedViews = 0;

class CountingView : public CViewBaseWnd {
public:
    using CViewBaseWnd::CViewBaseWnd;
    void OnSetFocus() override
    {
        ++focusedViews;
        CViewBaseWnd::OnSetFocus();
    }
};

} // namespace

TEST_F(Layouts, NoViewTakesTheFocusWhileTheClosedFramesWindowsGo)
{
    // The program's exit lets go of the lists and share data before the frame goes: a view activated
    // as the windows before it are deleted would read them.
    std::map<int32_t, ViewClassFactory> saved;
    // The count check keeps the first factory returned for each kind. A second record of the same
    // kind would otherwise store the counting factory as the one to put back.
    for (const LayoutWindow& w : BuildDefaultLayout(0, factory->ClientArea()))
        if (!saved.count(w.kind))
            saved[w.kind] = RegisterViewClass(w.kind, [](int32_t kind) -> CViewBaseWnd* { return new CountingView(kind); });
    factory->CreateLayoutWindows();
    Settle();
    // The original factories are registered again straight after the layout opens. The views
    // already made stay counting ones.
    for (const auto& [kind, made] : saved)
        RegisterViewClass(kind, made);
    ASSERT_GT(focusedViews, 0) << "the layout's views are counting ones";
    ASSERT_TRUE(frame->close());
    Settle();
    focusedViews = 0;
    // The factory is destroyed before the frame. Neither destruction may give focus to any view.
    factory.reset();
    frame.reset();
    EXPECT_EQ(focusedViews, 0);
}

// A one-share window whose list a data-mining filter provides runs that filter into its own list
// when it is made; other windows and other providers do not.
TEST_F(Layouts, ARestoredOneShareWindowOfADataMiningFilterRunsTheFilter)
{
    // Each run records the list's family and the filter position passed in. The run installed
    // before the test is kept and put back at the end.
    std::vector<std::pair<int32_t, uint32_t>> runs; // the list's family and the filter's position
    RestoredFilterRun installed =
        SetRestoredFilterRun([&](ShareList* list, uint32_t position) { runs.push_back({list->family, position}); });
    // Only a daily chart whose list comes from a data-mining provider runs the filter. A list
    // provider, or a list window, must not.
    const struct {
        int32_t kind, provider;
        bool runs;
    } cases[] = {{kViewDailyChart, kViewDataMining, true},
                 {kViewDailyChart, kViewList, false},
                 {kViewList, kViewDataMining, false}};
    for (const auto& c : cases) {
        LayoutWindow w;
        w.kind = c.kind;
        w.providerKind = c.provider;
        w.filterIndex = 3;
        w.ownGroup = 1001;
        w.right = 400;
        w.bottom = 300;
        SetLayoutSlotWindows(0, {w});
        runs.clear();
        factory->CreateLayoutWindows();
        Settle();
        EXPECT_EQ(runs.size(), c.runs ? 1u : 0u) << c.kind << " " << c.provider;
        if (!runs.empty()) {
            // The position passed to the run is the record's filterIndex of 3.
            EXPECT_EQ(runs.front().second, 3u);
        }
        factory->CloseAllWindows();
        Settle();
    }
    SetRestoredFilterRun(std::move(installed));
}

// The start-up lays the default layout out before the frame shows; the area the frame then has
// (its bars, the window manager's placing) is the one the layout fills, until the user takes the
// windows over.
TEST_F(Layouts, ADefaultLayoutMadeBeforeTheFrameShowsFillsTheAreaItShowsWith)
{
    frame->hide();
    // The layout is made while the frame is hidden. The frame is then resized larger than the
    // fixture's 1100 by 800 before it shows.
    factory->CreateLayoutWindows();
    frame->resize(1300, 950);
    frame->show();
    Settle();
    const AreaRect shown = factory->ClientArea();
    EXPECT_GT(shown.right, 1100);
    // The default windows must fill the larger area the frame shows with, not the area they were
    // made in.
    EXPECT_EQ(Open(), Expected(0));

    // A window the user moved keeps its place, and so do the others, when the frame changes again.
    CChildWindow* moved = ActiveList();
    ASSERT_NE(moved, nullptr);
    // Once a window has been moved, resizing the frame must leave every window where it is.
    moved->setGeometry(10, 20, 300, 200);
    std::multiset<Placed> before = Open();
    frame->resize(1000, 700);
    Settle();
    EXPECT_EQ(Open(), before);
}
