// The study keys in use and the lines-and-text store's clean-up.
#include "chartmodel/StudyKeyCollector.h"

#include "chartmodel/ChartCalendar.h"
#include "chartmodel/GraphSettingLayout.h"
#include "chartmodel/IndicatorRecord.h"
#include "chartmodel/IndicatorTable.h"
#include "chartmodel/IntradayTicks.h"
#include "chartmodel/LineObjects.h"
#include "chartmodel/StudyKey.h"
#include "core/LinesAndTextFiles.h"
#include "core/ReadersWriterLock.h"
#include "platform/ByteOrder.h"
#include "platform/Clock.h"
#include "realtime/RTMarketTable.h"
#include "realtime/store/RTStore.h"

#include <cstring>
#include <vector>

namespace qv {
namespace {

// Item kinds in the keyed store: daily drawings, intraday drawings and box-chart drawings. Any
// other kind is left alone by the clean-up.
constexpr uint16_t kDailyKind = 0, kIntradayKind = 1, kBoxKind = 5;
constexpr uint8_t kPointAndFigure = 5, kKagi = 6, kRenko = 7, kLineBreak = 8;
// Times are divided by this to give day numbers. For example time 172800 is day 2, matched against
// the held days converted the same way.
constexpr uint32_t kDaySeconds = 86400;

void AddSettingKeys(const NamedRecordFamily<GraphSetting>& family, std::set<uint32_t>& keys)
{
    // The price and volume keys (built with no indicator record) are always kept, whatever the
    // settings hold.
    keys.insert(MakeStudyKey(1, nullptr));
    keys.insert(MakeStudyKey(2, nullptr));
    // Every slot of every window is added with no check of its type, so the key an empty slot
    // yields is kept too.
    for (const GraphSetting& s : family.records)
        for (int window = 0; window < graphsetting::kAddOnWindowCount; ++window)
            for (int i = 0; i < graphsetting::kIndicatorsPerWindow; ++i) {
                const IndicatorRecord r = IndicatorRecord::Read(graphsetting::IndicatorSlot(s, window, i));
                keys.insert(MakeStudyKey(4, &r));
            }
}

void AddBoxKeys(const GraphSetting& s, std::set<uint32_t>& keys)
{
    // A setting whose chart is not laid out by boxes adds nothing. Otherwise BoxSeriesKey depends
    // only on the display and the flags, so once the price key exists the volume key exists too.
    const std::optional<uint32_t> price = BoxSeriesKey(s, 1);
    if (!price)
        return;
    keys.insert(*price);
    // The volume key is kept only when either of the two low bits of the volume-pane byte is set.
    if (s.data()[graphsetting::kVolumePane] & 3)
        keys.insert(*BoxSeriesKey(s, 2));
}

bool PruneIntradayItem(KeyedItemStore& store, const KeyedItemKey& key, const uint8_t* blob, const std::set<uint32_t>& days)
{
    LineObjectList list;
    // Unpacks the item's objects into a linked list. The list is freed at the end on every path,
    // whether or not anything was rewritten.
    UnpackLineObjects(list, std::span(blob, BlobLength(blob)));
    bool changed = false;
    for (LineObject* o = list.head; o; o = o->next) {
        bool stale = false;
        if (o->kind == LineObjectKind::Text) {
            // A text object is kept or dropped by the day of the time in its pen-or-time field.
            stale = !days.count(o->penOrTime() / kDaySeconds);
        } else {
            // A line study's alarm word keeps only its two low bits. This alone counts as a change
            // and forces a rewrite, even when every point is on a held day.
            if (o->kind == LineObjectKind::LineStudy && (o->alarm() & ~3u)) {
                o->setAlarm(uint16_t(o->alarm() & 3));
                changed = true;
            }
            // A line is stale as soon as any one point lies on a day not held. The loop stops at
            // the first such point.
            for (int i = 0; i < o->pointCount() && !stale; ++i)
                stale = !days.count(uint32_t(o->pointTime(i)) / kDaySeconds);
        }
        if (stale) {
            // A stale object is marked by clearing its flags, and the list is then packed again.
            o->flags = 0;
            changed = true;
        }
    }
    if (changed) {
        std::vector<uint8_t> packed = PackLineObjects(list);
        Blob out;
        // An empty packing leaves `out` as an empty Blob, which is stored in place of the old
        // blob.
        if (!packed.empty()) {
            out = MakeBlob(uint32_t(packed.size()));
            std::memcpy(out.get(), packed.data(), packed.size());
        }
        store.SetItem(key.share, key.kind, key.subKey, std::move(out));
    }
    FreeLineObjectList(list);
    return changed;
}

} // namespace

std::optional<uint32_t> BoxSeriesKey(const GraphSetting& s, uint32_t kind)
{
    namespace L = graphsetting;
    const uint8_t* b = s.data();
    const uint8_t display = b[L::kPriceDisplay];
    const uint16_t boxFlags = LoadU16(b + L::kBoxChartFlags);
    // Point and figure always lays out boxes. Kagi, Renko and line break do so only while bit 1 of
    // the box flags is clear. Every other display gets no key.
    if (display != kPointAndFigure && !((display == kKagi || display == kRenko || display == kLineBreak) && !(boxFlags & 2)))
        return std::nullopt;
    // Line break has no box value. The sub field carries the reversal for point and figure and the
    // line count for line break; Renko takes 2 and Kagi 0. Only point and figure carries its box
    // flags.
    const uint32_t value = display == kLineBreak ? 0 : LoadU16(b + L::kBoxValue);
    const uint32_t sub = display == kPointAndFigure ? b[L::kReversal]
                         : display == kLineBreak    ? b[L::kLineBreakLines]
                         : display == kRenko        ? 2
                                                    : 0;
    const uint32_t flags = display == kPointAndFigure ? boxFlags : 0;
    return MakeSeriesKey(kind, b[L::kBoxValueOption], value, sub, flags);
}

StudyKeySets GatherStudyKeys(const NamedRecordFamily<GraphSetting>& daily, const NamedRecordFamily<GraphSetting>& intraday)
{
    StudyKeySets keys;
    // Box keys come from the daily settings alone; the intraday settings add no box keys.
    AddSettingKeys(daily, keys.daily);
    AddSettingKeys(intraday, keys.intraday);
    for (const GraphSetting& s : daily.records)
        AddBoxKeys(s, keys.box);
    return keys;
}

size_t CollectStudyKeys(KeyedItemStore& store, const StudyKeySets& keys, std::span<const PackedDate> heldDays)
{
    std::set<uint32_t> days;
    // Held days become the same day numbers the drawings' times yield: calendar index divided by
    // seconds per day. The set also drops duplicates, such as today already held.
    for (PackedDate d : BuildSortedDayList(heldDays))
        days.insert(DateToCalendarIndex(d) / kDaySeconds);
    std::vector<KeyedItemKey> unused, intraday;
    // The walk only records keys. The store is changed after the walk ends, never from inside the
    // callback.
    store.ForEachItem([&](const KeyedItemKey& key, const uint8_t* blob) {
        // Items with no blob are skipped; they are neither counted nor changed.
        if (!blob)
            return;
        const std::set<uint32_t>* set = key.kind == kDailyKind      ? &keys.daily
                                        : key.kind == kIntradayKind ? &keys.intraday
                                        : key.kind == kBoxKind      ? &keys.box
                                                                    : nullptr;
        if (!set)
            return;
        // An intraday item is pruned only when the day list is non-empty. With no held days, every
        // drawing would count as stale.
        if (!set->count(key.subKey))
            unused.push_back(key);
        else if (key.kind == kIntradayKind && !days.empty())
            intraday.push_back(key);
    });
    // Storing a null blob clears the item's blob.
    for (const KeyedItemKey& key : unused)
        store.SetItem(key.share, key.kind, key.subKey, nullptr);
    // The count is every cleared item plus every intraday item that was rewritten.
    size_t changed = unused.size();
    for (const KeyedItemKey& key : intraday)
        if (const uint8_t* blob = store.GetItem(key.share, key.kind, key.subKey))
            changed += PruneIntradayItem(store, key, blob, days) ? 1 : 0;
    return changed;
}

std::vector<PackedDate> DrawingDays(std::vector<PackedDate> held, PackedDate today)
{
    // An empty list stays empty, so today alone never causes pruning. For example {d1, d2} becomes
    // {d1, d2, today}.
    if (!held.empty())
        held.push_back(today);
    return held;
}

void CollectStudyKeys()
{
    std::vector<PackedDate> days;
    {
        // The days are copied under the shared lock, which is released before the clean-up pass,
        // so the store pass runs without holding the intraday store lock.
        SharedLockGuard lock(IntradayStoreLock());
        days = TheRTStore().days;
    }
    // Today is taken from the local clock.
    const LocalDateTime now = NowLocal();
    CollectStudyKeys(LinesAndTextStore(), GatherStudyKeys(Config().dailyGraphs, Config().intradayGraphs),
                     DrawingDays(std::move(days), PackDate(now.day, now.month, now.year)));
}

MarketSource MarketSourceOf(const IndicatorRecord& record)
{
    MarketSource source;
    // Flag bit 0 chooses a portfolio over a list.
    source.isPortfolio = (record.flags & 1) != 0;
    source.portfolio = uint16_t(record.period4);
    // Only the low seven bits of period 3 are the list group. For example 0x85 gives 5.
    source.listCode = uint16_t(record.period3) & 0x7F;
    return source;
}

std::set<uint32_t> MarketSourcesInUse(const NamedRecordFamily<GraphSetting>& intraday)
{
    std::set<uint32_t> used;
    for (const GraphSetting& s : intraday.records)
        for (int window = 0; window < graphsetting::kAddOnWindowCount; ++window)
            for (int i = 0; i < graphsetting::kIndicatorsPerWindow; ++i) {
                const IndicatorRecord r = IndicatorRecord::Read(graphsetting::IndicatorSlot(s, window, i));
                // Only records whose type lies in the market-breadth range add a source; sources
                // that repeat collapse in the set.
                if (r.type < IndicatorType::FirstBreadth || r.type > IndicatorType::LastBreadth)
                    continue;
                used.insert(MarketSourceOf(r).SubKey());
            }
    return used;
}

} // namespace qv
