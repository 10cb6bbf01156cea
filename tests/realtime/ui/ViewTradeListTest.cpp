// The trade list view on a store day written tick by tick: the rows it lists in each mode, its
// trade totals, the day commands, and price updates throttled to one rebuild a second.
#include "realtime/ui/ViewTradeList.h"

#include "core/ShareList.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTest>

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/ByteOrder.h"
#include "platform/MessageDispatch.h"
#include "realtime/feed/RTEngine.h"
#include "realtime/store/RTTickCoding.h"
#include "tests/realtime/store/RTStoreFixture.h"
#include "tests/support/ui/Render.h"
#include "lists/CellValue.h"
#include "lists/ListViewOptions.h"
#include "lists/ListColumnCommands.h"
#include "lists/RowSort.h"
#include "views/CommandUpdate.h"
#include "views/FrameState.h"
#include "views/ViewBase.h"
#include "shell/ViewGroups.h"
#include "shell/ui/ModalDialog.h"

namespace qv {
namespace {

using test::kFri4;
using test::kMon7;

constexpr uint16_t kShare = 0x4001;
// London trade types (the trade list's "Trade type" names).
constexpr uint8_t kOrdinaryTrade = 1, kOpeningTrade = 11;

uint32_t g_now = 0;
uint32_t FakeClock() { return g_now; }

class ViewTradeListTest : public test::RTStoreTest {
protected:
    void SetUp() override
    {
        test::RTStoreTest::SetUp();
        TheRTStore().days = {kFri4, kMon7};
        WriteTicks(kMon7);
        g_now = 0;
    }
    // The lists the views made outlive them, as in the program, where the frame frees them.
    void TearDown() override
    {
        FreeUnusedViewGroups();
        test::RTStoreTest::TearDown();
    }
    void WriteTicks(PackedDate date)
    {
        RTDayRecord* day = GetRTDay(date, true);
        int32_t slot = -1;
        RTDayShareEntry& e = *GetRTDayShare(MakeRTKey(0, kShare), *day, slot, true);
        RTTickWriter w(e);
        w.Time(28800);
        w.PriceItem(0, 106, 0, 100, RTStoredTrade{105, 300, kOpeningTrade});
        w.Time(28900);
        w.PriceItem(0, 108, 0, 101, RTStoredTrade{101.5f, 100, kOrdinaryTrade});
        w.Time(29000);
        w.PriceItem(0, 107, 0, 99, std::nullopt);
    }
};

TEST_F(ViewTradeListTest, ListsTheDaysTradesAndQuotesByMode)
{
    CViewTradeList view(kMon7, false);
    view.resize(600, 200);
    view.ShowShare(kShare);
    view.OnRefresh();
    ASSERT_EQ(ShareListCount(view.list), 2) << "trades only";
    for (int32_t mode : {kTradeListQuotes, kTradeListBoth}) {
        view.list->tradeMarket = mode;
        view.BuildRows();
        EXPECT_EQ(ShareListCount(view.list), mode == kTradeListQuotes ? 3 : 5) << mode;
    }
    test::SaveRender(test::RenderWidget(view), "trade_list_both");
    view.SetMode(kTradeListQuotes);
    test::SaveRender(test::RenderWidget(view), "trade_list_quotes");
    view.SetMode(kTradeListTrades);
    TradeTotals t;
    EXPECT_TRUE(view.GetTradeTotals(t));
    EXPECT_EQ(t.count[0], 2u);
    EXPECT_EQ(t.count[1], 1u) << "105 is above the middle third of 100-106";
    EXPECT_EQ(t.count[2], 1u) << "101.5 is below the middle third of 101-108";
    EXPECT_EQ(t.latestTime, 28900u);
    // The change marks ride in the record's last four bytes.
    const uint8_t* second = nullptr;
    for (int i = 0; i < 2; ++i)
        if (LoadU32(view.list->entries[i].record) == 28900)
            second = view.list->entries[i].record;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ChangeState(LoadU32(second + 28), kChangeOfferShift), 1);
    test::SaveRender(test::RenderWidget(view), "trade_list_trades");
}

// A trade's code from the feed (its second volume) reaches its row: on London it is the trade's type,
// on another exchange its market centre, and the other column stays empty.
TEST_F(ViewTradeListTest, ATradesCodeIsItsTypeOnLondonAndItsMarketCentreElsewhere)
{
    constexpr uint16_t kOverseas = 0x4002;
    RTDayRecord* day = GetRTDay(kMon7, true);
    int32_t slot = -1;
    RTDayShareEntry& e = *GetRTDayShare(MakeRTKey(0, kOverseas), *day, slot, true);
    e.exchange = 3;
    RTTickWriter w(e);
    w.Time(28800);
    w.PriceItem(0, 106, 0, 100, RTStoredTrade{105, 300, 8});
    w.Time(28900);
    w.PriceItem(0, 108, 0, 101, RTStoredTrade{101.5f, 100, 1});

    struct Case {
        uint16_t share;
        std::vector<uint8_t> types, centres; // by time
    } cases[] = {{kShare, {kOpeningTrade, kOrdinaryTrade}, {0, 0}}, {kOverseas, {0, 0}, {8, 1}}};
    for (const Case& c : cases) {
        CViewTradeList view(kMon7, false);
        view.ShowShare(c.share);
        ASSERT_EQ(ShareListCount(view.list), 2) << c.share;
        std::vector<std::pair<uint32_t, std::pair<uint8_t, uint8_t>>> rows;
        for (int i = 0; i < 2; ++i) {
            const uint8_t* r = view.list->entries[i].record;
            rows.push_back({LoadU32(r + TradeLayout::Time), {r[TradeLayout::TradeType], r[TradeLayout::Centre]}});
        }
        std::sort(rows.begin(), rows.end());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].second.first, c.types[i]) << c.share << " row " << i;
            EXPECT_EQ(rows[i].second.second, c.centres[i]) << c.share << " row " << i;
        }
    }
}

// A double click on the rows opens the summary of trades; the second click of a double click that
// chose a share in Find a share (opened by a typed letter) is no double click on the rows.
TEST_F(ViewTradeListTest, ADoubleClickBegunOnTheRowsOrAQuestionMarkOpensTheSummary)
{
    const bool live = std::exchange(CurrentListViewOptions().livePrices, true);
    std::vector<std::string> opened;
    SetModalDialogRunner([&opened](QDialog& dialog) {
        opened.push_back(dialog.objectName().toStdString());
        return int(QDialog::Rejected);
    });
    CViewTradeList view(kMon7, false);
    view.resize(600, 300);
    view.ShowShare(kShare);
    view.OnRefresh();
    const QPointF row(100, view.height() - 20);
    auto send = [&view, &row](QEvent::Type type) {
        QMouseEvent event(type, row, view.mapToGlobal(row), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    };
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    send(QEvent::MouseButtonDblClick);
    send(QEvent::MouseButtonRelease);
    EXPECT_EQ(opened.size(), 1u) << "the summary";
    view.OnFindShareKey('B');
    ASSERT_EQ(opened.size(), 2u) << "Find a share";
    send(QEvent::MouseButtonDblClick);
    send(QEvent::MouseButtonRelease);
    EXPECT_EQ(opened.size(), 2u) << "no summary behind the dialog's choice";
    QKeyEvent question(QEvent::KeyPress, Qt::Key_Question, Qt::ShiftModifier, QStringLiteral("?"));
    QApplication::sendEvent(&view, &question);
    ASSERT_EQ(opened.size(), 3u) << "\"?\" opens the summary too";
    EXPECT_EQ(opened.back(), opened.front());
    SetModalDialogRunner(nullptr);
    CurrentListViewOptions().livePrices = live;
}

TEST_F(ViewTradeListTest, PriceUpdatesRebuildAtMostOnceASecond)
{
    CViewTradeList view(kMon7, false);
    view.SetClock(FakeClock);
    view.ShowShare(kShare);
    g_now = 1500;
    EXPECT_TRUE(view.OnPriceUpdate()) << "a second after the last rebuild";
    g_now = 1700;
    EXPECT_FALSE(view.OnPriceUpdate());
    EXPECT_TRUE(view.refreshPending());
    g_now = 2200;
    view.OnFlushTimer();
    EXPECT_TRUE(view.refreshPending()) << "not yet a second";
    g_now = 2600;
    view.OnFlushTimer();
    EXPECT_FALSE(view.refreshPending()) << "the timer flushed it";
}

// Trades the feed adds to the newest day come into an open list at its next rebuild, although the
// day was expanded before for a window that watches the share (the chart of the share, say).
TEST_F(ViewTradeListTest, AnOpenListOfTheNewestDayTakesTheFeedsNewTrades)
{
    RTWatchList chart;
    InitRTWatchList(nullptr, 0, chart);
    BeginRTWatchListUpdate(chart, true);
    AddRTWatchShare(ShareRef{nullptr, 0, kShare}, chart);
    EndRTWatchListUpdate(chart);
    CViewTradeList view(kMon7, false);
    view.SetClock(FakeClock);
    view.ShowShare(kShare);
    ASSERT_EQ(ShareListCount(view.list), 2);
    int32_t slot = -1;
    RTTickWriter w(*GetRTDayShare(MakeRTKey(0, kShare), *GetRTDay(kMon7, false), slot, false));
    w.Time(29100);
    w.PriceItem(0, 109, 0, 102, RTStoredTrade{108.5f, 700, kOrdinaryTrade});
    g_now = 1500;
    ASSERT_TRUE(view.OnPriceUpdate());
    ASSERT_EQ(ShareListCount(view.list), 3);
    const auto times = [&] {
        std::vector<uint32_t> t;
        for (int32_t i = 0; i < ShareListCount(view.list); ++i)
            t.push_back(LoadU32(view.list->entries[i].record + TradeLayout::Time));
        return t;
    }();
    EXPECT_NE(std::ranges::find(times, 29100u), times.end()) << "the new trade is listed";
    FreeRTWatchList(chart);
}

TEST_F(ViewTradeListTest, FollowsTheNewestDayUntilTheUserStepsBack)
{
    CViewTradeList view;
    view.SetClock(FakeClock);
    view.ShowShare(kShare);
    EXPECT_EQ(view.day(), kMon7);
    EXPECT_TRUE(view.followLatest());
    MainFrameState().activeView = &view;
    view.RunCommand(27202);
    EXPECT_EQ(view.day(), kFri4);
    EXPECT_FALSE(view.followLatest());
    EXPECT_EQ(ShareListCount(view.list), 0);
    view.RunCommand(27206);
    EXPECT_EQ(view.day(), kMon7);
    EXPECT_TRUE(view.followLatest());
    MainFrameState().activeView = nullptr;
}

// Every column of the "Add Column" menu can be added; a list of quotes alone leaves the trade columns
// out of the menu and does not add them.
TEST_F(ViewTradeListTest, AddsEachTradeColumnAndQuotesOnlyLeavesTheTradeColumnsOut)
{
    CViewTradeList view(kMon7, false);
    view.ShowShare(kShare);
    view.OnRefresh();
    MainFrameState().activeView = &view;
    const auto columns = [&view] { return ListColumnCount(view.list, view.kind); };
    for (uint32_t command : {26813u, 26814u, 26815u, 26816u, 26817u, 26818u, 26972u, 26824u, 26973u, 27092u, 26808u}) {
        CommandUi ui{command, false, std::nullopt, std::nullopt};
        ASSERT_TRUE(view.UpdateCommand(ui)) << command;
        EXPECT_TRUE(ui.enabled) << command;
        EXPECT_FALSE(ui.hidden) << command;
        const int before = columns();
        EXPECT_TRUE(view.RunCommand(command)) << command;
        EXPECT_EQ(columns(), before + 1) << command;
    }
    view.SetMode(kTradeListQuotes);
    for (uint32_t command : {26817u, 26818u, 26824u, 26821u, 26820u, 26972u, 26973u}) {
        CommandUi ui{command, false, std::nullopt, std::nullopt};
        ASSERT_TRUE(view.UpdateCommand(ui)) << command;
        EXPECT_TRUE(ui.hidden) << command;
        const int before = columns();
        view.RunCommand(command);
        EXPECT_EQ(columns(), before) << command;
    }
    CommandUi bid{26814, false, std::nullopt, std::nullopt};
    view.UpdateCommand(bid);
    EXPECT_FALSE(bid.hidden);
    EXPECT_TRUE(bid.enabled);
    MainFrameState().activeView = nullptr;
}

// A trade list opened in a window of its own has no linked list to follow: it shows the share of the
// view the user was on when asking for it, or, laid out again, the share its list was saved with.
TEST_F(ViewTradeListTest, ANewTradeListShowsTheShareOfTheViewItWasAskedFrom)
{
    CViewTradeList from(kMon7, false);
    from.ShowShare(kShare);
    MainFrameState().activeView = &from;
    CViewTradeList asked;
    MainFrameState().activeView = &asked;
    asked.OnRefresh();
    MainFrameState().activeView = nullptr;
    EXPECT_EQ(asked.share(), kShare);
    EXPECT_EQ(ShareListCount(asked.list), 2);

    // A window laid out again: its list holds the share it showed, whatever view was active.
    CViewTradeList restored;
    restored.AttachListSource(kFamilyTrades, nullptr, 0);
    restored.list->currentId = kShare;
    restored.OnRefresh();
    EXPECT_EQ(restored.share(), kShare);
}

// The rows' times from the top, as the list holds them.
std::vector<uint32_t> RowTimes(const ShareList* list)
{
    std::vector<uint32_t> times;
    for (int i = 0; i < ShareListCount(list); ++i)
        times.push_back(LoadU32(list->entries[i].record));
    return times;
}

// The day's trades and quotes are read oldest first; the list shows them in the order of its heading's
// mark (the table's stored sort: time, newest first) from the first paint, also when the rows were
// rebuilt while another list's sort was running (a paint from that sort's progress text) and so
// could not be sorted at once.
TEST_F(ViewTradeListTest, RowsFollowTheSortMarkEvenWhenBuiltDuringAnotherSort)
{
    const std::vector<uint32_t> newestFirst = {28900, 28800};
    CViewTradeList view(kMon7, false);
    view.resize(600, 200);
    view.ShowShare(kShare);
    view.OnRefresh();
    ASSERT_EQ(RowTimes(view.list), newestFirst);
    ASSERT_EQ(view.list->sortColumn, 1) << "sorted by the time column";
    ASSERT_EQ(view.list->sortDirection, 1) << "its natural order, the latest first";

    for (int32_t mode : {kTradeListTrades, kTradeListQuotes, kTradeListBoth}) {
        view.SetMode(mode);
        SortBusy = 1;
        view.BuildRows();
        SortBusy = 0;
        SortStop = 0;
        view.RenderImage(view.size());
        const std::vector<uint32_t> times = RowTimes(view.list);
        EXPECT_TRUE(std::is_sorted(times.rbegin(), times.rend())) << mode;
        EXPECT_EQ(times.front(), mode == kTradeListTrades ? 28900u : 29000u) << mode;
    }

    // A paint made while the other sort still runs shows the rows unsorted; it paints again as soon
    // as that sort is over.
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    SortBusy = 1;
    view.BuildRows();
    view.RenderImage(view.size());

    SortBusy = 0;
    SortStop = 0;
    EXPECT_EQ(RowTimes(view.list).back(), 29000u) << "not sorted while another sort runs";
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_EQ(RowTimes(view.list).front(), 29000u) << "sorted by the next paint";
}

// The frame takes a view off its list before deleting it, and another window may keep that list:
// the list must not keep rows in the records that go with the view.
TEST_F(ViewTradeListTest, ItsListKeepsNoRowsOnceTheViewGoes)
{
    auto view = std::make_unique<CViewTradeList>(kMon7, false);
    view->ShowShare(kShare);
    ShareList* kept = view->list;
    ASSERT_GT(ShareListCount(kept), 0);
    view->list = nullptr;
    view.reset();
    EXPECT_EQ(ShareListCount(kept), 0);
    EXPECT_EQ(kept->entries[0].record, nullptr);
}

// Two trade lists of one share, one stepped back a day: each lists its own day's trades while the
// other takes new ones, and closing one leaves the other whole and usable.
TEST_F(ViewTradeListTest, TwoListsOfOneShareEachKeepTheirOwnDay)
{
    {
        int32_t slot = -1;
        RTTickWriter w(*GetRTDayShare(MakeRTKey(0, kShare), *GetRTDay(kFri4, true), slot, true));
        w.Time(30000);
        w.PriceItem(0, 106, 0, 100, RTStoredTrade{103, 50, kOrdinaryTrade});
    }
    auto latest = std::make_unique<CViewTradeList>();
    CViewTradeList stepped;
    for (CViewTradeList* view : {latest.get(), &stepped}) {
        view->SetClock(FakeClock);
        view->ShowShare(kShare);
    }
    MainFrameState().activeView = &stepped;
    stepped.RunCommand(27202);
    MainFrameState().activeView = nullptr;
    const std::vector<uint32_t> friday = {30000};
    ASSERT_EQ(RowTimes(stepped.list), friday);

    int32_t slot = -1;
    RTTickWriter w(*GetRTDayShare(MakeRTKey(0, kShare), *GetRTDay(kMon7, false), slot, false));
    w.Time(29100);
    w.PriceItem(0, 109, 0, 102, RTStoredTrade{108.5f, 700, kOrdinaryTrade});
    g_now = 1500;
    ASSERT_TRUE(latest->OnPriceUpdate());
    EXPECT_EQ(ShareListCount(latest->list), 3);
    EXPECT_EQ(RowTimes(stepped.list), friday) << "the other list's new trade stays out";
    EXPECT_EQ(stepped.day(), kFri4);

    // Closed as the frame closes a window: off its list first, then deleted.
    UnlinkViewFromLists(latest.get());
    latest->list = nullptr;
    latest.reset();
    DeliverPostedMessages();
    EXPECT_EQ(RowTimes(stepped.list), friday);
    MainFrameState().activeView = &stepped;
    stepped.RunCommand(27206);
    MainFrameState().activeView = nullptr;
    EXPECT_EQ(ShareListCount(stepped.list), 3) << "back on the newest day, with its new trade";
}

// Should two trade lists ever hold one list, the one left when the other closes builds its own rows
// again at once instead of showing none until the next trade.
TEST_F(ViewTradeListTest, OneLeftOnAListTheOtherFilledRebuildsItsRows)
{
    auto filler = std::make_unique<CViewTradeList>(kMon7, false);
    CViewTradeList left(kMon7, false);
    filler->ShowShare(kShare);
    left.list = filler->list;
    left.ShowShare(kShare);
    filler->BuildRows();
    ShareList* shared = filler->list;
    UnlinkViewFromLists(filler.get());
    filler->list = nullptr;
    filler.reset();
    ASSERT_EQ(ShareListCount(shared), 0);
    DeliverPostedMessages();
    std::vector<uint32_t> times = RowTimes(shared);
    std::ranges::sort(times);
    EXPECT_EQ(times, (std::vector<uint32_t>{28800, 28900}));
    left.list = nullptr;
}

} // namespace
} // namespace qv
