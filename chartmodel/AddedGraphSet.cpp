// The daily chart's added graphs: loading, bars, series and the joint range.
#include "chartmodel/AddedGraphSet.h"

#include "chartmodel/RelativeSeries.h"

#include "chartmodel/EodChart.h"
#include "chartmodel/GraphModel.h"
#include "chartmodel/SeriesLayout.h"
#include "chartmodel/ViewGraph.h"
#include "core/Database.h"
#include "core/Memory.h"
#include "core/PackedPen.h"
#include "core/PriceStream.h"
#include "core/PriceSubRecords.h"
#include "core/RecordFlags.h"
#include "core/RecordLookup.h"
#include "platform/ByteOrder.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace qv {
namespace {

// The sector code is the low six bits of the word at offset 6. Codes 0 and 0x3F count as having no
// sector.
constexpr size_t kSectorWord = 6;
constexpr uint16_t kSectorMask = 0x3F;
// Adding the entry's index to this key gives each slot's series its own key.
constexpr uint32_t kAddedSeriesKey = 3u << 24;
// A graph kind with which the chart loads no added graphs.
constexpr uint32_t kGraphKindNoAdded = 8;

uint16_t SectorCode(const uint8_t* record) { return LoadU16(record + kSectorWord) & kSectorMask; }
bool IsIndexRecord(const uint8_t* record)
{
    return RecordMarketBits(LoadU16(record + kRecordFlagsOffset)) == kMarketIndex;
}

} // namespace

std::vector<bool> GetJointPriceRange(float& low, float& high, std::span<AddedRange> added)
{
    // Both passes are needed because the second one uses the final joint low and high, so every
    // graph that joined spans the same price range. With price 10..20 and a graph of 100..300
    // whose reference is 150 against a price of 15, the ratio is 10 and the price widens to
    // 10..30. The graph then gets 30 * 10 = 300 and 10 * 10 = 100.
    std::vector<bool> joined(added.size(), false);
    for (size_t k = 0; k < added.size(); ++k) {
        const AddedRange& a = added[k];
        // The test `!(low < high)` also catches NaN and the FLT_MAX / -FLT_MAX start of a graph
        // that has no nonzero value.
        if (!(a.low < a.high) || a.reference == 0 || a.priceReference == 0)
            continue;
        const float ratio = a.reference / a.priceReference;
        low = std::min(low, a.low / ratio);
        high = std::max(high, a.high / ratio);
        joined[k] = true;
    }
    for (size_t k = 0; k < added.size(); ++k) {
        if (!joined[k])
            continue;
        const float ratio = added[k].reference / added[k].priceReference;
        added[k].low = low * ratio;
        added[k].high = high * ratio;
    }
    return joined;
}

uint8_t* FindSectorIndexRecord(const uint8_t* share)
{
    if (!share || !MainRecordBlock || IsIndexRecord(share))
        return nullptr;
    const uint16_t code = SectorCode(share);
    if (code == 0 || code == kSectorMask)
        return nullptr;
    // A linear scan of the main block up to the record of length 0, returning the first match.
    for (uint8_t* r = MainRecordBlock; RecordLength(r) != 0; r = NextRecord(r))
        if (IsIndexRecord(r) && SectorCode(r) == code)
            return r;
    return nullptr;
}

uint8_t* ResolveAddedGraph(const AddedGraphEntry& entry, const uint8_t* share, uint32_t& line)
{
    // `line` is reset so that every return path leaves it defined.
    line = 0;
    switch (entry.id) {
    case 0: return nullptr;
    case kAddedShareIndex: return FindSectorIndexRecord(share);
    case kAddedOwnRecord: return const_cast<uint8_t*>(FindOwnRecord(entry.extra));
    default: break;
    }
    uint8_t* record = FindShareRecord(entry.id);
    if (record && entry.extra < uint32_t(CountSubRecords(record)))
        line = entry.extra;
    return record;
}

std::vector<float> AlignToBars(const std::vector<DayRecord>& graph, const DayRecord* days,
                               std::span<const FoldedBar> bars)
{
    std::vector<float> values(bars.size(), 0.0f);
    // `g` only moves forward, so both the graph's days and the bars must be in ascending date
    // order.
    size_t g = 0;
    // -1 means no common day yet, so bars before the first one stay 0.
    int32_t previous = -1;
    for (size_t b = 0; b < bars.size(); ++b) {
        const uint16_t date = days[bars[b].last].date;
        while (g < graph.size() && graph[g].date < date)
            ++g;
        // 0 is the line's "no value"; a value below zero is drawn where it stands.
        if (g >= graph.size() || graph[g].date != date || graph[g].close == 0 || std::isnan(graph[g].close))
            continue;
        values[b] = graph[g].close;
        // The bars since the last common day lie on the line between the two.
        for (int32_t i = previous + 1; previous >= 0 && i < int32_t(b); ++i) {
            // With values of 10 at bar 2 and 16 at bar 5, bar 3 gets 10 + (1/3) * 6 = 12 and bar 4
            // gets 14.
            const float t = float(i - previous) / float(int32_t(b) - previous);
            values[size_t(i)] = values[size_t(previous)] + t * (values[b] - values[size_t(previous)]);
        }
        previous = int32_t(b);
    }
    return values;
}

void AddedGraphSet::Free(int entry)
{
    // Resets the whole slot, loaded flag included, so the next Load reads the entry again.
    slots_[size_t(entry)] = {};
}

void AddedGraphSet::Load(GraphSetting& setting, const uint8_t* shareRecord, uint32_t graphKind)
{
    // Records of a database loaded since are gone.
    const bool newDatabase = generation_ != DatabaseLoadGeneration;
    generation_ = DatabaseLoadGeneration;
    for (int k = 0; k < int(slots_.size()); ++k) {
        AddedGraphSlot& slot = slots_[size_t(k)];
        const AddedGraphEntry entry = graphKind == kGraphKindNoAdded ? AddedGraphEntry{} : ReadAddedGraph(setting, k);
        // The sector index depends on the current share, so a new share reloads that entry. Other
        // entries ignore the share.
        const bool sameShare = entry.id != kAddedShareIndex || slot.shareRecord == shareRecord;
        if (slot.loaded && slot.entry == entry && sameShare && !newDatabase)
            continue;
        Free(k);
        slot.loaded = true;
        slot.entry = entry;
        slot.shareRecord = shareRecord;
        if (entry.id == 0)
            continue;
        uint32_t line = 0;
        // The share is passed only for graph kind 0, so other kinds find no sector index.
        uint8_t* record = ResolveAddedGraph(entry, graphKind == 0 ? shareRecord : nullptr, line);
        if (!record) {
            // An entry whose item is gone is erased from the setting. The share-index entry stays,
            // because another share may have a sector.
            if (entry.id != kAddedShareIndex) {
                WriteAddedGraph(setting, k, {});
                slot.entry = {};
            }
            continue;
        }
        RecordCursor cursor{record, line};
        DayRecord* days = nullptr;
        // A record the chart built (a portfolio's value) may go below zero: its days keep their sign.
        const uint32_t flags = entry.id == kAddedOwnRecord ? kKeepNonPositivePrices : 0;
        const int32_t count = DecodePriceHistory(&cursor, &days, flags, false, true);
        // Days are copied up to the decoder's count or the first day dated 0, whichever comes
        // first.
        for (int32_t i = 0; days && i < count && days[i].date != 0; ++i)
            slot.days.push_back(days[i]);
        // The slot keeps its own copy, so the decoder's array is freed here.
        ProFree(days);
        // A fresh cursor at the record's start is used, rather than the one handed to the decoder.
        slot.itemName = FormatShareTitle(RecordCursor{record, line});
        slot.name = slot.itemName;
        // The relative entry draws the share against its item, not the item itself.
        if (k == kRelativeEntry)
            slot.name = "Relative to " + slot.name;
    }
}

void AddedGraphSet::Align(const std::vector<DayRecord>& days, std::span<const FoldedBar> bars)
{
    for (AddedGraphSlot& slot : slots_) {
        // Everything is reset on each call, so a slot without days or bars ends with no values and
        // no series.
        slot.values.clear();
        slot.reference = slot.priceReference = 0;
        slot.referenceBar = -1;
        slot.series = nullptr;
        if (slot.days.empty() || bars.empty())
            continue;
        // The relative entry aligns the share's days measured against its item. Every other slot
        // aligns its own closes.
        slot.values = &slot == &slots_[size_t(kRelativeEntry)]
                          ? AlignToBars(BuildRelativeSeries(days, slot.days), days.data(), bars)
                          : AlignToBars(slot.days, days.data(), bars);
        // The reference is the first positive value. A line that is never above zero keeps a
        // reference of 0, and BuildSeries skips it.
        for (size_t b = 0; b < bars.size(); ++b)
            if (slot.values[b] > 0) {
                slot.reference = slot.values[b];
                slot.priceReference = bars[b].values.close;
                slot.referenceBar = int32_t(b);
                break;
            }
    }
}

void AddedGraphSet::BuildSeries(CViewGraph& view, TimeBand* band, GraphPane* price)
{
    // Without a visible price pane no series are made. The series pointers Align cleared stay
    // null, so JoinRanges and RelativeValue see no graphs.
    if (!band || !price || !price->visible)
        return;
    for (int k = 0; k < int(slots_.size()); ++k) {
        AddedGraphSlot& slot = slots_[size_t(k)];
        if (slot.reference == 0)
            continue;
        GraphSeries* series = AddSeries(band, price, kAddedSeriesKey + uint32_t(k));
        std::snprintf(series->title, sizeof series->title, "%s", slot.name.c_str());
        view.AddValueRange(series);
        PlotElement* e = AddPlotElement(series, 1, 0, slot.entry.pen, 0, 1, 0, 0, 0, 0);
        // One float per bar. kSelectSkipZero treats 0, AlignToBars' "no value", as a gap.
        auto* out = static_cast<float*>(InitDataArray(e->values, kArrayFloats, int32_t(slot.values.size()), 0, 0));
        e->values.flags = kSelectSkipZero;
        std::copy(slot.values.begin(), slot.values.end(), out);
        slot.series = series;
        if (k == kRelativeEntry)
            AddRelativeMarks(*series, slot);
    }
}

void AddedGraphSet::AddRelativeMarks(GraphSeries& series, const AddedGraphSlot& slot)
{
    const ChartViewOptions& options = ChartOptions();
    // The right-hand scale reads the deflated line's change in per cent from its first shown value.
    if (options.relativePercentScale && series.range) {
        series.range->flags |= kRangePercentScale;
        series.range->spare = slot.reference;
    }
    if (!options.relativeLine)
        return;
    // A dotted level at that first value: above it the share has done better than its item.
    const uint32_t pen = PenColourOf(slot.entry.pen) | (uint32_t(PenDot) << 24);
    PlotElement* level = AddPlotElement(&series, 1, 0, pen, 0, 1, 0, 0, 0, 0);
    auto* out = static_cast<float*>(InitDataArray(level->values, kArrayFloats, int32_t(slot.values.size()), 0, 0));
    std::fill(out, out + slot.values.size(), slot.reference);
}

float AddedGraphSet::RelativeValue(int32_t bar) const
{
    const AddedGraphSlot& relative = slots_[size_t(kRelativeEntry)];
    // Returns 0 when the relative line is not drawn or the bar lies outside its values.
    if (!relative.series || bar < 0 || bar >= int32_t(relative.values.size()))
        return 0;
    return relative.values[size_t(bar)];
}

void AddedGraphSet::JoinRanges(ValueRange* price, bool pricesHidden)
{
    const AddedGraphSlot& relative = slots_[size_t(kRelativeEntry)];
    const bool relativeAxis = pricesHidden && relative.series && relative.reference != 0;
    std::vector<AddedRange> ranges;
    std::vector<ValueRange*> targets;
    float lineLow = FLT_MAX, lineHigh = -FLT_MAX;
    for (AddedGraphSlot& slot : slots_) {
        if (!slot.series || !slot.series->range)
            continue;
        // The graph's own range, leaving out the bars it does not draw.
        AddedRange r{FLT_MAX, -FLT_MAX, slot.reference, slot.priceReference};
        for (float v : slot.values)
            if (v != 0) {
                r.low = std::min(r.low, v);
                r.high = std::max(r.high, v);
            }
        // Tied to the relative line where it stands on the graph's first bar, as to a price.
        if (relativeAxis)
            r.priceReference = RelativeValue(slot.referenceBar);
        if (&slot == &relative) {
            lineLow = r.low;
            lineHigh = r.high;
        }
        ranges.push_back(r);
        targets.push_back(slot.series->range);
    }
    // With the prices hidden, the price axis takes the relative line's own low and high.
    if (price && relativeAxis && lineLow < lineHigh) {
        price->minimum = lineLow;
        price->maximum = lineHigh;
    }
    if (!price || IsRangeEmpty(*price)) {
        // Without a price range, each graph takes its own range, and the logarithmic flag is not
        // copied.
        for (size_t k = 0; k < ranges.size(); ++k) {
            targets[k]->minimum = ranges[k].low;
            targets[k]->maximum = ranges[k].high;
        }
        return;
    }
    float low = price->minimum, high = price->maximum;
    // The span writes each graph's scaled range back into `ranges` in place.
    GetJointPriceRange(low, high, ranges);
    price->minimum = low;
    price->maximum = high;
    for (size_t k = 0; k < ranges.size(); ++k) {
        targets[k]->minimum = ranges[k].low;
        targets[k]->maximum = ranges[k].high;
        // On a log price axis the graphs' ranges are logarithmic too.
        targets[k]->flags = uint8_t((targets[k]->flags & ~kRangeLogarithmic) | (price->flags & kRangeLogarithmic));
    }
}

} // namespace qv
