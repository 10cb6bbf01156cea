// The daily chart window with added graphs: another share and the FTSE 100 drawn over the share's
// bars in their own pens, on the share's axis from the share's level.
#include "../../lists/ListFixture.h"
#include "chartmodel/AddedGraphEntries.h"
#include "chartmodel/AddedGraphSet.h"
#include "chartmodel/EodChart.h"
#include "chartmodel/RelativeSeries.h"
#include "chartmodel/GraphModel.h"
#include "chartmodel/GraphSettingDefaults.h"
#include "chartmodel/GraphSettingLayout.h"
#include "chartmodel/LegendModel.h"
#include "chartmodel/ui/ViewGraphEODWindow.h"
#include "core/ConfigState.h"
#include "core/Memory.h"
#include "core/PriceSubRecords.h"
#include "core/RecordAccess.h"
#include "core/RecordFlags.h"
#include "devtools/lib/DemoDatabase.h"
#include "devtools/lib/PriceDatabase.h"
#include "devtools/lib/ShareFieldTable.h"
#include "platform/ByteOrder.h"
#include "shell/DdeItems.h"
#include "support/ui/Render.h"
#include "views/CommandUpdate.h"
#include "views/ViewKinds.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <random>

namespace qv {
namespace {

namespace gs = graphsetting;
using namespace std::chrono;

constexpr uint32_t kMagenta = 0xC000C0;  // red in the low byte
constexpr uint32_t kOlive = 0x00C0C0;
constexpr uint32_t kTwoPixels = 1u << 28;

dev::DbRecord WalkRecord(std::mt19937& rng, uint16_t id, const char* name, uint8_t kind, double start, int16_t scale,
                         dev::WalkParameters walk = {})
{
    walk.startPrice = start;
    walk.scale = scale;
    walk.unit = scale == 10 ? 0.1f : 1.0f;
    dev::DbRecord r = dev::ShareRecord(id, name, 11, std::string(name).substr(0, 3));
    if (kind == 1) {
        const uint16_t flags = MakeRecordFlags(kMarketIndex, kIndexNone);
        r.head[kRecordFlagsOffset - 4] = uint8_t(flags);
        r.head[kRecordFlagsOffset - 3] = uint8_t(flags >> 8);
    }
    r.subRecords = {dev::PriceSubRecord(kind, 100, dev::RandomWalkHistory(rng, sys_days{2024y / 1 / 2},
                                                                          sys_days{2025y / 12 / 31}, walk))};
    return r;
}

int CountColour(const QImage& image, uint32_t word)
{
    const QRgb wanted = qRgb(int(word & 0xFF), int((word >> 8) & 0xFF), int((word >> 16) & 0xFF));
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF);
    return n;
}

class AddedGraphsWindow : public test::ListFixture {
protected:
    AddedGraphsWindow() : saved_(Config().dailyGraphs.records[0])
    {
        InitGraphSetting(Setting(), false);
        std::mt19937 rng(20260101);
        std::vector<dev::DbRecord> records = {WalkRecord(rng, 0x4001, "Alpha Mining", 11, 250, 1),
                                              WalkRecord(rng, 0x4002, "Bravo Foods", 11, 900, 1),
                                              WalkRecord(rng, kMarketCalendarId, "FTSE 100", 1, 7000, 10)};
        Load(dev::WriteQuorvaDat(test::OneEntry(std::move(records))));
        list = NewList(1);
        list->entries[0] = {RecordIndex[0x4001], 0};
        list->last = 0;
        list->filledMark = list->word + 1;
    }
    ~AddedGraphsWindow() override { Config().dailyGraphs.records[0] = saved_; }
    GraphSetting& Setting() { return Config().dailyGraphs.records[0]; }

    ShareList* list = nullptr;

private:
    GraphSetting saved_;
};

TEST_F(AddedGraphsWindow, TwoGraphsDrawInTheirPensOnTheSharesAxis)
{
    gs::SetU8(Setting(), gs::kPriceDisplay, 1);
    WriteAddedGraph(Setting(), 0, {0, kMagenta | kTwoPixels, 0x4002});
    WriteAddedGraph(Setting(), 1, {0, kOlive | kTwoPixels, kAddedFtse100});
    CViewGraphEODWnd window(kViewDailyChart);
    window.list = list;
    const QImage image = window.RenderToImage(1200, 700);
    test::SaveRender(image, "eod_added_graphs");
    ASSERT_TRUE(window.noDataText.empty());
    EXPECT_GT(CountColour(image, kMagenta), 300);
    EXPECT_GT(CountColour(image, kOlive), 300);

    // Each graph's range is the share's range at the graph's level.
    const GraphSeries* price = FindSeries(window.timeBands, window.FindPane(kPanePrice));
    ASSERT_NE(price, nullptr);
    for (int k = 0; k < 2; ++k) {
        const AddedGraphSlot& slot = window.eod.addedGraphs().slot(k);
        ASSERT_NE(slot.series, nullptr) << k;
        const float ratio = slot.reference / slot.priceReference;
        EXPECT_NEAR(slot.series->range->maximum, price->range->maximum * ratio, 1e-3f * slot.series->range->maximum);
        EXPECT_NEAR(slot.series->range->minimum, price->range->minimum * ratio, 1e-3f * slot.series->range->maximum);
    }

    // Removing the graphs leaves the share alone.
    RemoveAddedGraph(Setting(), 0);
    RemoveAddedGraph(Setting(), 1);
    const QImage plain = window.RenderToImage(1200, 700);
    EXPECT_EQ(CountColour(plain, kMagenta), 0);
    EXPECT_EQ(CountColour(plain, kOlive), 0);
}

// The relative entry draws the share's closes relative to its item (not the item's own closes),
// named "Relative to" the item, and follows the share after each load.
TEST_F(AddedGraphsWindow, TheRelativeEntryDrawsTheShareAgainstItsItem)
{
    WriteAddedGraph(Setting(), kRelativeEntry, {0, kMagenta | kTwoPixels, kAddedFtse100});
    CViewGraphEODWnd window(kViewDailyChart);
    window.list = list;
    const QImage image = window.RenderToImage(1200, 700);
    test::SaveRender(image, "eod_relative_ftse100");
    EXPECT_GT(CountColour(image, kMagenta), 300);
    const AddedGraphSlot& slot = window.eod.addedGraphs().slot(kRelativeEntry);
    EXPECT_EQ(slot.name, "Relative to " + slot.itemName);
    // The legend puts its own "Relative to " before the item's name: it is handed the name alone.
    LegendSource legend;
    window.eod.FillLegendSource(legend, false);
    EXPECT_EQ(legend.addedGraphNames[size_t(kRelativeEntry)], slot.itemName);
    EXPECT_NE(slot.itemName.rfind("Relative to ", 0), 0u) << slot.itemName;
    // Each bar's value is b x close / index close, b the index's first close.
    const std::vector<DayRecord>& days = window.eod.days();
    const std::vector<double> relative = BuildRelativeValues(days, slot.days);
    const std::vector<FoldedBar>& bars = window.eod.bars();
    ASSERT_EQ(slot.values.size(), bars.size());
    for (size_t b = 0; b < bars.size(); b += 17)
        EXPECT_NEAR(slot.values[b], relative[size_t(bars[b].last)], 1e-3 * relative[size_t(bars[b].last)]) << b;
    // Not the index's own closes.
    EXPECT_GT(std::fabs(slot.values.back() - slot.days.back().close), 1.0f);
}

// Without the share's own prices the relative line stands in for them: the axis reads the line's
// values, and an event is marked on the line rather than at the hidden close.
TEST_F(AddedGraphsWindow, TheRelativeLineAloneSetsTheAxisAndCarriesTheEventMarks)
{
    std::mt19937 rng(20260101);
    dev::WalkParameters share;
    share.unitChangeOn = sys_days{2025y / 6 / 2};
    share.newUnit = 0.5f;
    dev::WalkParameters rising;
    rising.annualDrift = 0.6;  // the index leaves the share well behind: the line runs far below the prices
    Load(dev::WriteQuorvaDat(test::OneEntry({WalkRecord(rng, 0x4001, "Alpha Mining", 11, 250, 1, share),
                                             WalkRecord(rng, kMarketCalendarId, "FTSE 100", 1, 7000, 10, rising)})));
    list->entries[0] = {RecordIndex[0x4001], 0};
    const ChartViewOptions saved = ChartOptions();
    ChartOptions().deflatedLine = ChartOptions().relativeLine = ChartOptions().relativePercentScale = false;
    gs::SetU8(Setting(), gs::kEvents, 1);
    gs::SetU8(Setting(), gs::EventEntry(8) + gs::kEventShown, 1);  // the change of price step
    WriteAddedGraph(Setting(), kRelativeEntry, {0, kMagenta | kTwoPixels, kAddedFtse100});
    CViewGraphEODWnd window(kViewDailyChart);
    window.list = list;
    test::SaveRender(window.RenderToImage(1200, 700), "eod_relative_line_alone");

    const AddedGraphSlot& slot = window.eod.addedGraphs().slot(kRelativeEntry);
    ASSERT_NE(slot.series, nullptr);
    const GraphSeries* price = FindSeries(window.timeBands, window.FindPane(kPanePrice));
    ASSERT_NE(price, nullptr);
    ASSERT_TRUE(price->firstElement->flags & kElementHidden);
    float low = FLT_MAX, high = -FLT_MAX, barsHigh = -FLT_MAX;
    for (float v : slot.values)
        if (v != 0)
            low = std::min(low, v), high = std::max(high, v);
    for (const FoldedBar& b : window.eod.bars())
        barsHigh = std::max(barsHigh, b.values.high);
    ASSERT_LT(high, barsHigh * 0.9f) << "the hidden prices reach well above the line";
    EXPECT_FLOAT_EQ(price->range->minimum, low);
    EXPECT_FLOAT_EQ(price->range->maximum, high);
    EXPECT_FLOAT_EQ(slot.series->range->minimum, low) << "the line is drawn against that axis";
    EXPECT_FLOAT_EQ(slot.series->range->maximum, high);

    const PlotElement* markers = nullptr;
    for (const PlotElement* e = price->elements; e; e = e->next)
        if (e->style == 12)
            markers = e;
    ASSERT_NE(markers, nullptr);
    ASSERT_EQ(markers->values.count, 1);
    const auto* item = static_cast<const uint8_t*>(markers->values.data);
    int32_t bar = 0;
    while (bar < int32_t(slot.values.size()) &&
           window.IndexToXScale(&window.timeBands->scale, bar) != int32_t(LoadU32(item + 4)))
        ++bar;
    ASSERT_LT(bar, int32_t(slot.values.size()));
    EXPECT_FLOAT_EQ(LoadF32(item + 8), slot.values[size_t(bar)]) << "on the line";
    ChartOptions() = saved;
}

// The setting's trend is a fit of the share's closes: over the relative line, whose axis those closes
// lie off, neither its lines nor its rate are given, in the status readout or in the legend.
TEST_F(AddedGraphsWindow, OverTheRelativeLineNoTrendOfTheHiddenPricesIsDrawnOrRead)
{
    const ChartViewOptions saved = ChartOptions();
    ChartOptions().deflatedLine = ChartOptions().relativeLine = ChartOptions().relativePercentScale = false;
    gs::SetU32(Setting(), gs::kTrendShown, 1);
    gs::SetU32(Setting(), gs::kConfidenceShown, 1);
    gs::SetU32(Setting(), gs::kTrendRange, 2);
    gs::SetU32(Setting(), gs::kTrendPeriods, 60);
    gs::SetU32(Setting(), gs::kTrendPen, kOlive | kTwoPixels);
    gs::SetU32(Setting(), gs::kConfidencePen, kOlive | kTwoPixels);
    CViewGraphEODWnd window(kViewDailyChart);
    window.list = list;
    const uint64_t trendItems = 1ull << kItemTrend | 1ull << kItemConfidence;
    auto legendItems = [&window] {
        LegendSource legend;
        window.eod.FillLegendSource(legend, false);
        legend.setting = &Config().dailyGraphs.records[0];
        return LegendModel::GetAvailableItems(legend);
    };

    const QImage own = window.RenderToImage(1200, 700);
    EXPECT_GT(CountColour(own, kOlive), 300) << "the share's own prices carry their trend";
    EXPECT_EQ(window.eod.LatestTexts().trend.rfind("Trend ", 0), 0u) << window.eod.LatestTexts().trend;
    EXPECT_EQ(legendItems() & trendItems, trendItems);

    WriteAddedGraph(Setting(), kRelativeEntry, {0, kMagenta | kTwoPixels, kAddedFtse100});
    const QImage relative = window.RenderToImage(1200, 700);
    test::SaveRender(relative, "eod_relative_without_trend");
    ASSERT_GT(CountColour(relative, kMagenta), 300);
    EXPECT_EQ(CountColour(relative, kOlive), 0);
    EXPECT_EQ(window.eod.LatestTexts().trend, "No trend line");
    EXPECT_EQ(legendItems() & trendItems, 0u);

    ChartOptions().deflatedLine = true;
    window.RenderToImage(1200, 700);
    EXPECT_EQ(window.eod.LatestTexts().trend.rfind("Trend ", 0), 0u) << "the prices shown again beside the line";
    ChartOptions() = saved;
}

// The Graph options read at each draw: the share's own prices beside the deflated line, the level
// line and the percentage scale of the relative entry, and the exchange before the EPIC in the title
// and the watermark.
TEST_F(AddedGraphsWindow, TheGraphOptionsChangeTheNextDraw)
{
    const ChartViewOptions saved = ChartOptions();
    ChartOptions().deflatedLine = ChartOptions().relativeLine = ChartOptions().relativePercentScale = false;
    gs::SetU8(Setting(), gs::kPriceDisplay, 1);
    WriteAddedGraph(Setting(), kRelativeEntry, {0, kMagenta | kTwoPixels, kAddedFtse100});
    CViewGraphEODWnd window(kViewDailyChart);
    window.list = list;
    auto priceElement = [&window] { return FindSeries(window.timeBands, window.FindPane(kPanePrice))->firstElement; };

    const QImage deflatedOnly = window.RenderToImage(1200, 700);
    EXPECT_TRUE(priceElement()->flags & kElementHidden) << "only the deflated line";
    ChartOptions().deflatedLine = true;
    const QImage both = window.RenderToImage(1200, 700);
    test::SaveRender(both, "eod_relative_original_and_deflated");
    EXPECT_FALSE(priceElement()->flags & kElementHidden);
    EXPECT_NE(both, deflatedOnly);
    EXPECT_GT(CountColour(deflatedOnly, kMagenta), 300) << "the deflated line either way";
    EXPECT_GT(CountColour(both, kMagenta), 300);

    ChartOptions().relativeLine = true;
    const QImage level = window.RenderToImage(1200, 700);
    test::SaveRender(level, "eod_relative_level_line");
    EXPECT_GT(CountColour(level, kMagenta), CountColour(both, kMagenta) + 100) << "a dotted level across the chart";

    const AddedGraphSlot& slot = window.eod.addedGraphs().slot(kRelativeEntry);
    ASSERT_NE(slot.series, nullptr);
    EXPECT_FALSE(slot.series->range->flags & kRangePercentScale);
    ChartOptions().relativePercentScale = true;
    window.RenderToImage(1200, 700);
    ASSERT_NE(slot.series, nullptr);
    EXPECT_TRUE(slot.series->range->flags & kRangePercentScale) << "the right-hand scale in per cent";
    EXPECT_EQ(slot.series->range->spare, slot.reference);

    // The EPIC in the title and the watermark, with its exchange once asked.
    gs::SetU16(Setting(), gs::kWatermarks, 1);
    ChartOptions().epicInTitle = true;
    window.RenderToImage(1200, 700);
    const RecordCursor share{RecordIndex[0x4001], 0};
    const std::string epic(GetRecordTexts(share.record).epic);
    EXPECT_NE(window.eod.ChartTitle().find("(" + epic + ")"), std::string::npos) << window.eod.ChartTitle();
    EXPECT_EQ(window.eod.WatermarkTexts(kPanePrice, 1), std::vector<std::string>{epic});
    ChartOptions().exchangeInTitle = true;
    window.RenderToImage(1200, 700);
    const std::string prefixed = std::string(ExchangeCodeOfClass(GetRecordClass(&share))) + ":" + epic;
    EXPECT_NE(window.eod.ChartTitle().find("(" + prefixed + ")"), std::string::npos) << window.eod.ChartTitle();
    EXPECT_EQ(window.eod.WatermarkTexts(kPanePrice, 1), std::vector<std::string>{prefixed});
    ChartOptions() = saved;
}

// The stored unit is the price's step: a quarter-penny share and a share whose step changes part-way
// chart at their stored prices whether or not the Graph option adjusts for splits and consolidations.
// A consolidation (the unit grows tenfold with the running price carried on, so the traded price
// jumps) is the only one whose earlier days the option moves. Price editing works on stored days.
TEST_F(AddedGraphsWindow, OnlyARealCapitalChangeMovesTheDaysBeforeIt)
{
    struct Case {
        const char* what;
        double startPrice;
        float unit;
        float newStep;       // a change of step the walk prices on, 0 for none
        float consolidation; // a unit set mid-way with the running price carried on, 0 for none
    };
    const Case cases[] = {
        {"quarter-penny share", 15.5, 0.25f, 0, 0},
        {"half-penny step from mid-way", 30, 1.0f, 0.5f, 0},
        {"ten-to-one consolidation", 5, 1.0f, 0, 10.0f},
    };
    const ChartViewOptions saved = ChartOptions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937 rng(20260102);
        dev::WalkParameters walk;
        walk.startPrice = c.startPrice;
        walk.unit = c.unit;
        walk.dailyVolatility = 0.01;
        if (c.newStep != 0) {
            walk.unitChangeOn = sys_days{2025y / 1 / 6};
            walk.newUnit = c.newStep;
        }
        dev::PriceHistory history = dev::RandomWalkHistory(rng, sys_days{2024y / 1 / 2}, sys_days{2025y / 12 / 31}, walk);
        size_t change = history.days.size() / 2;
        while (history.days[change].kind != dev::HistoryDay::Kind::Priced || history.days[change].mode != 1)
            ++change;
        if (c.consolidation != 0)
            history.days[change].newUnit = c.consolidation;
        dev::DbRecord share = dev::ShareRecord(0x4001, "Alpha Mining", 11, "Alp");
        share.subRecords = {dev::PriceSubRecord(11, 100, history)};
        Load(dev::WriteQuorvaDat(test::OneEntry({share, WalkRecord(rng, kMarketCalendarId, "FTSE 100", 1, 7000, 10)})));
        list->entries[0] = {RecordIndex[0x4001], 0};
        RecordCursor cursor = list->entries[0];
        DayRecord* decoded = nullptr;
        const int32_t count = DecodePriceHistory(&cursor, &decoded, 0, false, false);
        std::vector<DayRecord> stored(decoded, decoded + count);
        ProFree(decoded);
        while (!stored.empty() && stored.back().date == 0)
            stored.pop_back();

        CViewGraphEODWnd window(kViewDailyChart);
        window.list = list;
        auto editOffered = [&window] {
            CommandUi ui{27260, false, std::nullopt, std::nullopt};
            window.eod.priceEdit().UpdateCommand(ui);
            return ui.enabled;
        };
        ChartOptions().adjustedPrices = false;
        window.RenderToImage(1200, 700);
        ASSERT_FALSE(window.eod.pricesAdjusted());
        const std::vector<DayRecord> traded = window.eod.days();
        ChartOptions().adjustedPrices = true;
        window.RenderToImage(1200, 700);
        ASSERT_TRUE(window.eod.pricesAdjusted());
        const std::vector<DayRecord> adjusted = window.eod.days();
        ASSERT_EQ(traded.size(), stored.size());
        ASSERT_EQ(adjusted.size(), stored.size());
        // The last day reads as the lists show it, with its volume, in both.
        EXPECT_FLOAT_EQ(traded.back().close, stored.back().close);
        EXPECT_FLOAT_EQ(adjusted.back().close, stored.back().close);
        EXPECT_FLOAT_EQ(adjusted.back().volume, stored.back().volume);
        size_t at = 1;
        while (at < stored.size() && stored[at].unit == stored[at - 1].unit)
            ++at;
        ASSERT_EQ(at < stored.size(), c.unit == 1.0f) << "the day the unit changes";
        for (size_t i = 0; i < stored.size(); ++i) {
            EXPECT_EQ(traded[i].close, stored[i].close) << i;
            EXPECT_EQ(traded[i].volume, stored[i].volume) << i;
            const double factor = c.consolidation != 0 && i < at ? c.consolidation : 1.0;
            EXPECT_FLOAT_EQ(adjusted[i].close, float(stored[i].close * factor)) << i;
            EXPECT_FLOAT_EQ(adjusted[i].volume, float(stored[i].volume / factor)) << i;
        }
        if (c.consolidation != 0) {
            // As traded the price jumps tenfold on the day; adjusted it runs on.
            EXPECT_GT(traded[at].close / traded[at - 1].close, 5.0f);
            EXPECT_LT(adjusted[at].close / adjusted[at - 1].close, 1.2f);
        } else {
            EXPECT_NEAR(traded.front().close, c.startPrice, c.startPrice * 0.05) << "not a multiple of it";
        }
        EXPECT_EQ(editOffered(), c.consolidation == 0);
        ChartOptions().adjustedPrices = false;
        window.RenderToImage(1200, 700);
        EXPECT_TRUE(editOffered());
    }
    ChartOptions() = saved;
}

// A Kagi chart against the dates draws the added graphs over it, on its axis.
TEST_F(AddedGraphsWindow, AKagiChartAgainstTheDatesCarriesTheAddedGraphs)
{
    gs::SetU8(Setting(), gs::kPriceDisplay, 6);
    gs::SetU16(Setting(), gs::kBoxValue, 300);
    gs::SetU8(Setting(), gs::kBoxValueOption, 1);
    gs::SetU16(Setting(), gs::kBoxChartFlags, 2);
    WriteAddedGraph(Setting(), 0, {0, kMagenta | kTwoPixels, 0x4002});
    CViewGraphEODWnd window(kViewDailyChart);
    window.list = list;
    const QImage image = window.RenderToImage(1200, 700);
    test::SaveRender(image, "eod_added_graphs_kagi_dated");
    ASSERT_TRUE(window.noDataText.empty());
    ASSERT_TRUE(window.eod.DatedReversal());
    EXPECT_GT(CountColour(image, kMagenta), 300);
    const AddedGraphSlot& slot = window.eod.addedGraphs().slot(0);
    ASSERT_NE(slot.series, nullptr);
    const GraphSeries* price = FindSeries(window.timeBands, window.FindPane(kPanePrice));
    ASSERT_NE(price, nullptr);
    // The Kagi prices lie within the joint axis.
    for (const BoxChartPoint& p : window.eod.boxPoints())
        if (int32_t(p.lastDate) >= window.eod.display().start) {
            EXPECT_GE(p.price, price->range->minimum);
            EXPECT_LE(p.price, price->range->maximum);
        }
}

} // namespace
} // namespace qv
