// A share list with intraday columns during simulated trading: the values, the small graphs and a
// flash through the view's own paint, the live redraw repainting only what a tick changed, the
// columns 26809 adds at the cursor, and a render of the table.
#include "lists/ui/ViewList.h"

#include "../ListFixture.h"
#include "core/ColumnDef.h"
#include "core/ConfigState.h"
#include "core/ReadersWriterLock.h"
#include "core/RecordAccess.h"
#include "lists/CellValue.h"
#include "lists/ColumnCatalogues.h"
#include "lists/IntradayCellSources.h"
#include "lists/ListColumnCommands.h"
#include "lists/ListMicrograph.h"
#include "lists/ListOptions.h"
#include "lists/ListRows.h"
#include "lists/ListSettings.h"
#include "lists/ListStyle.h"
#include "lists/ListViewOptions.h"
#include "lists/ui/ListViewSeams.h"
#include "lists/ui/ViewListBase.h"
#include "platform/MessageDispatch.h"
#include "realtime/IntradayCells.h"
#include "realtime/IntradayColumnSpec.h"
#include "realtime/feed/RTEngine.h"
#include "realtime/store/RTStore.h"
#include "realtime/store/RTTickCoding.h"
#include "views/CommandUpdate.h"
#include "support/ui/Render.h"

#include <gtest/gtest.h>
#include <algorithm>

using namespace qv;
using namespace qv::test;

namespace {

using C = IntradayChoice;

// The column starts from the initial spec, takes each choice in the order given, and is built from
// the shares catalogue template for the spec's letter before it is prepared. An empty run gives
// the initial column, which is the mid column of the layout below.
std::vector<uint8_t> ColumnOf(std::initializer_list<C> run)
{
    CIntradayColumnSpec spec = CIntradayColumnSpec::Initial();
    for (C c : run)
        spec.Choose(c);
    return PreparedIntradayColumn(spec.BuildColumn(CatalogueTemplate(Catalogue::Shares, spec.letter)));
}

class IntradayColumnsView : public ListFixture {
protected:
    // The order matters here. Config and micrograph settings are saved before autoResort is
    // changed, and the intraday dialog hook is saved before any test replaces it. The store is
    // reset and created before workAreaReady is set, and the trades go in before the cell sources
    // and the view that reads them.
    void SetUp() override
    {
        saved_ = Config();
        savedMicrographs_ = MicrographSettings();
        MicrographSettings().autoResort = true;
        installed_ = ColumnDialogs().intraday;
        LoadShares(FourListShares());
        ResetRTStore();
        CreateRTStoreObjects();
        TheRTStore().workAreaReady = true;
        list_ = NewList(0, 16);
        list_->windowSlot = -1;
        SelectColumnSetting(list_, kListKindShares, 0, false, false);
        RefreshListRows(list_, true, true);
        // Name, mid, mid % from close, volume, graph, thermograph, buy/sell bar, tick changes.
        AppendColumnDef(layout_, qv::ColumnOf(kColumnField, 15).withWidth(140));
        // qv::ColumnOf is written with its namespace because this file's own ColumnOf hides it
        // inside the anonymous namespace.
        for (std::initializer_list<C> run : {std::initializer_list<C>{}, {C::PercentFromClose}, {C::Volume}, {C::Graph},
                                             {C::Thermograph}, {C::BuySellBar}, {C::TickChanges}}) {
            const std::vector<uint8_t> column = ColumnOf(run);
            layout_.insert(layout_.end(), column.begin(), column.end());
        }
        // The zero byte ends the layout. The list points straight into layout_, so layout_ must
        // not grow after this point or that pointer would dangle.
        layout_.push_back(0);
        list_->columnLayout = layout_.data();
        Trade();
        // Every share's previous close is 100, so the "% from close" column is measured from the
        // same base for every row.
        TheRTEngineHooks().previousClose = [](uint16_t) { return 100.0f; };
        InstallIntradayCellSources();
        view_ = std::make_unique<CViewList>(1);
        view_->list = list_;
        view_->SetFixedFontPixels(12);
        view_->resize(900, 200);
    }
    void TearDown() override
    {
        // The view goes first, because it holds the list and reads the cell sources and engine
        // hooks that are cleared next.
        view_.reset();
        CurrentCellSources() = CellSources{};
        TheRTEngineHooks() = {};
        ColumnDialogs().intraday = installed_;
        ResetRTStore();
        DestroyRTStoreObjects();
        ForgetListRows();
        FreeSettingLayouts();
        Config() = saved_;
        MicrographSettings() = savedMicrographs_;
    }
    // A simulated morning for every share of the list: quotes and trades every minute from 08:00.
    void Trade()
    {
        RTDayRecord* day = GetRTDay(PackDate(7, 12, 2026), true);
        for (int i = 0; i < ShareListCount(list_); ++i) {
            const uint16_t id = RecordId(list_->entries[i].record);
            int32_t slot = -1;
            RTDayShareEntry& e = *GetRTDayShare(MakeRTKey(0, id), *day, slot, true);
            RTTickWriter w(e);
            // Each share starts at its own level: share 0 at 100 and share 2 at 114.
            float mid = 100.0f + float(i * 7);
            for (int t = 0; t < 90; ++t) {
                // Each minute's step ((5t + 3i) mod 7) - 3 lies between -3 and +3. For share 0 at
                // minute 0 it is -3, so the first quote is around 97.
                mid += float((t * 5 + i * 3) % 7) - 3.0f;
                // Times are seconds after midnight: 28800 is 08:00, and 90 ticks a minute apart
                // run to 28800 + 60·89 = 34140.
                w.Time(uint32_t(28800 + 60 * t));
                // The trade price cycles through mid + 1, mid - 1 and mid, and the cycle is
                // shifted by the share index.
                const float price = (t + i) % 3 == 0 ? mid + 1 : (t + i) % 3 == 1 ? mid - 1 : mid;
                // Each minute has a quote one above and one below the mid. A trade of 100 + 10t is
                // added only on odd minutes.
                w.PriceItem(0, mid + 1, 0, mid - 1, t % 2 ? std::optional(RTStoredTrade{price, uint32_t(100 + 10 * t), 0}) : std::nullopt);
            }
            // The summary is rebuilt after all the ticks of the share are written.
            RebuildRTSummary(e, *day);
        }
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const PaintOp& op : view_->lastOps())
            if (op.step == PaintStep::Text)
                out.push_back(op.text);
        return out;
    }
    // The graph pen's lines of the last paint.
    std::vector<PaintOp> GraphLines() const
    {
        const ListStyle style = ReadListStyle(*SettingStyle(1, 0, 0));
        std::vector<PaintOp> out;
        for (const PaintOp& op : view_->lastOps())
            if (op.step == PaintStep::Line && op.pen == style.graphPen)
                out.push_back(op);
        return out;
    }
    ConfigState saved_;
    MicrographOptions savedMicrographs_;
    decltype(ListColumnDialogs::intraday) installed_;
    ShareList* list_ = nullptr;
    std::vector<uint8_t> layout_;
    std::unique_ptr<CViewList> view_;
};

} // namespace

TEST_F(IntradayColumnsView, ValuesGraphsAndAFlashDuringTrading)
{
    // The first share is watched, as the view's own list watches its rows, and its quote just rose.
    const uint32_t key = MakeRTKey(0, RecordId(list_->entries[0].record));
    RTWatchList watch;
    InitRTWatchList(this, 0, watch);
    BeginRTWatchListUpdate(watch, true);
    RTActiveShare* share = AddRTWatchShare(ShareRef{list_->entries[0].record, 0, 0}, watch);
    EndRTWatchListUpdate(watch);
    ASSERT_NE(share, nullptr);
    // The numbers for the tick change are passed to the store as they stand.
    MarkRTTickChange(*share, IntradayNowMs(), 2, 200, 198, 199, 197);
    QImage image = view_->RenderImage(view_->size());
    SaveRender(image, "intraday_list_columns");
    const std::vector<std::string> texts = Texts();
    for (const char* heading : {"Mid", "Graph", "Thermograph", "Buy/sell bar", "Tick changes"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), heading), texts.end()) << heading;
    // Mid of the first share's last quote, through the route.
    double mid = 0;
    // The mid read through the column route is cut to a whole number. For example, 123.4 becomes
    // "123", which must appear among the painted texts.
    GetRTColumnValue(0, mid, ShareRef{list_->entries[0].record, 0, 0}, 'K', 0);
    ASSERT_GT(mid, 0);
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::to_string(int(mid))), texts.end()) << mid;

    const ListStyle style = ReadListStyle(*SettingStyle(1, 0, 0));
    int flashes = 0, graphSteps = 0;
    for (const PaintOp& op : view_->lastOps()) {
        // A fill counts as a flash in either the plain flash colour or the current-row flash
        // colour.
        flashes += op.step == PaintStep::Fill && (op.colour == style.flash[0] || op.colour == style.currentFlash[0]);
        graphSteps += op.step == PaintStep::Line && op.pen == style.graphPen;
    }
    EXPECT_GE(flashes, 1) << "the risen mid flashes up";
    EXPECT_GT(graphSteps, 4) << "the mid line of each row";
    EXPECT_EQ(FindRTActiveShare(key), share);

    // A live redraw paints only what changed: after one pass that takes in the screen, nothing until
    // a tick, then the ticked share's cells. The flash above ends with time, so it is ended here: the
    // passes below count only what the data change.
    share->changeFlags = 0;
    // The first pass takes in the screen and its count is not checked. The second must repaint
    // nothing because no data changed.
    view_->LiveRedraw(image);
    EXPECT_EQ(view_->LiveRedraw(image), 0);
    {
        RTDayRecord* day = CurrentRTDay();
        int32_t slot = -1;
        RTDayShareEntry& e = *GetRTDayShare(key, *day, slot, false);
        RTTickWriter w(e);
        // The new tick comes at minute 95, after the last written minute 89, at 28800 + 5700 =
        // 34500 seconds.
        w.Time(28800 + 60 * 95);
        w.PriceItem(0, 301, 0, 299, RTStoredTrade{300, 5000, 0});
        RebuildRTSummary(e, *day);
        // needsReload is set so the active share picks up the tick just written to the store.
        share->needsReload = 1;
    }
    EXPECT_GT(view_->LiveRedraw(image), 0);
    EXPECT_EQ(view_->LiveRedraw(image), 0);
    FreeRTWatchList(watch);
}

TEST_F(IntradayColumnsView, TheListsPageIntradayOptionsChangeTheNextPaint)
{
    // A line counts as slanted only when both its x and its y change between its two ends.
    auto slanted = [](const std::vector<PaintOp>& lines) {
        return std::count_if(lines.begin(), lines.end(), [](const PaintOp& op) { return op.x0 != op.x1 && op.y0 != op.y1; });
    };
    MicrographSettings().stepped = true;
    view_->RenderImage(view_->size());
    const std::vector<PaintOp> stepped = GraphLines();
    ASSERT_GT(stepped.size(), 4u);
    EXPECT_EQ(slanted(stepped), 0) << "steps are level or upright";

    MicrographSettings().stepped = false;
    view_->RenderImage(view_->size());
    EXPECT_GT(slanted(GraphLines()), 0) << "straight from quote to quote";

    // The graphs start half an hour after the opening: the same quotes are drawn at other places.
    auto xs = [](const std::vector<PaintOp>& lines) {
        std::vector<int> out;
        for (const PaintOp& op : lines)
            out.push_back(op.x1);
        return out;
    };
    MicrographSettings().stepped = true;
    // 1800 seconds is half an hour. The x positions are compared with those of the first stepped
    // paint.
    MicrographSettings().startOffset = 1800;
    view_->RenderImage(view_->size());
    EXPECT_NE(xs(GraphLines()), xs(stepped));
}

TEST_F(IntradayColumnsView, LiveTicksResortByALiveSortColumnKeepingTheCurrentShare)
{
    // Sorted by mid, highest first, with the rows still in name order and the third share current.
    list_->sortColumn = 1;
    list_->sortDirection = -1;
    // sorted = 0 marks the rows as still in their old order, and the checks at the end look for it
    // to become 1.
    list_->sorted = 0;
    list_->current = 2;
    const uint16_t current = RecordId(list_->entries[2].record);
    auto ids = [&] {
        std::vector<uint16_t> out;
        for (int i = 0; i < ShareListCount(list_); ++i)
            out.push_back(RecordId(list_->entries[i].record));
        return out;
    };
    const std::vector<uint16_t> before = ids();
    {
        LiveResortClock probe;
        int column = 0;
        // LiveResortColumn is called sixteen times on a fresh clock, the same count as the ticks
        // sent below, before its answer is read.
        for (int i = 0; i < 16; ++i)
            column = LiveResortColumn(probe, *list_, 1000);
        ASSERT_EQ(column, -2) << "the mid column is a live sort column";
    }
    auto sixteenTicks = [&] {
        for (int i = 0; i < 16; ++i)
            view_->onProgramMessage(kMsgLiveTick, 0, 0);
        // Anything the ticks posted is delivered here, so the checks see any re-sort that was
        // posted.
        DeliverPostedMessages();
    };
    CurrentListViewOptions().livePrices = false;
    sixteenTicks();
    EXPECT_EQ(ids(), before) << "no re-sort without live prices";
    EXPECT_EQ(list_->sorted, 0);
    CurrentListViewOptions().livePrices = true;
    MicrographSettings().autoResort = false;
    sixteenTicks();
    EXPECT_EQ(ids(), before) << "no re-sort with \"Auto resort every 5 minutes\" off";
    EXPECT_EQ(list_->sorted, 0);
    MicrographSettings().autoResort = true;
    CurrentListViewOptions().livePrices = false;
    CurrentListViewOptions().livePrices = true;
    sixteenTicks();
    // Live prices are turned off before the checks, so nothing changes the rows while they are
    // read.
    CurrentListViewOptions().livePrices = false;
    EXPECT_EQ(list_->sortColumn, 1) << "the re-sort ran by the live column";
    EXPECT_EQ(list_->sortDirection, -1);
    EXPECT_EQ(list_->sorted, 1) << "the rows were sorted";
    EXPECT_EQ(RecordId(list_->entries[list_->current].record), current) << "the current share stays current";
}

TEST_F(IntradayColumnsView, Command26809AddsAtTheCursorWhenItsDialogIsThere)
{
    (void)view_->RenderImage(view_->size());
    // With no intraday dialog hook installed, the command update still answers but marks the
    // command disabled.
    ColumnDialogs().intraday = nullptr;
    CommandUi ui;
    ui.command = 26809;
    ASSERT_TRUE(view_->UpdateListCommand(ui));
    EXPECT_FALSE(ui.enabled) << "no dialogs, no command";
    // The stub dialog shows nothing and hands one "% from open" column straight to insert.
    ColumnDialogs().intraday = [](QWidget*, const std::function<bool(std::span<const uint8_t>)>& insert) {
        CIntradayColumnSpec spec = CIntradayColumnSpec::Initial();
        spec.Choose(C::PercentFromOpen);
        insert(spec.BuildColumn(CatalogueTemplate(Catalogue::Shares, spec.letter)));
    };
    ASSERT_TRUE(view_->UpdateListCommand(ui));
    EXPECT_TRUE(ui.enabled);
    // The intraday column goes in front of the cursor column and is set up as a table takes it.
    SelectColumnSetting(list_, kListKindShares, 0, false, false);
    const int before = CountColumnDefs(list_->columnLayout);
    // With the cursor on column 1, the new column goes in at index 1, and the old column 1 moves
    // to index 2.
    view_->SetCursorColumn(1);
    ASSERT_TRUE(view_->RunListCommand(26809));
    EXPECT_EQ(CountColumnDefs(list_->columnLayout), before + 1);
    const uint8_t* added = GetColumnDef(list_->columnLayout, 1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(ColumnDefKind(added), kColumnIntraday);
    EXPECT_EQ(added[ColumnDefLayout::FormatA], 1) << "a percentage shows its zero";
    EXPECT_TRUE(added[ColumnDefLayout::Align] & 0x10) << "a change of the mid gets the arrow";
    EXPECT_EQ(CIntradayColumnSpec::Title(added), "Mid % from open");
}
