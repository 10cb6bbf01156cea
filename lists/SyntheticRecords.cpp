// Composite and portfolio-history price records.
#include "lists/SyntheticRecords.h"

#include "core/CashAccounts.h"
#include "core/Database.h"
#include "core/Memory.h"
#include "core/PackedDate.h"
#include "core/Portfolio.h"
#include "core/PriceCorrections.h"
#include "core/PriceDayWalker.h"
#include "core/PriceStatistics.h"
#include "core/PriceStream.h"
#include "core/PriceSubRecords.h"
#include "core/RecordAccess.h"
#include "core/ShareList.h"
#include "core/TransactionTypes.h"
#include "core/VarInt.h"
#include "platform/ByteOrder.h"
#include "platform/MessageBox.h"
#include "portfolio/CashEntry.h"
#include "portfolio/HoldingsPass.h"
#include "portfolio/Transaction.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qv {
namespace {

constexpr const char* kNotEnoughData = "Not enough data to construct graph";
constexpr const char* kSomeLeftOut = "Some shares not included\nThey do not have enough data\ne.g. Capitalisation";
constexpr const char* kSomeSharesLeftOut = "Some shares not included";
constexpr size_t kHeadBytes = 36;
constexpr size_t kSubHead = 80;
constexpr double kCompositeFactor = 10000.05;
constexpr double kScaleLimit = 100000;
constexpr PackedDate kEarliestStart = PackDate(6, 1, 1994);

// kSlotNoValue marks a slot without a value; the exact comparison works because empty slots are
// always set to that same constant.
bool HasValue(double v) { return v != double(kSlotNoValue); }

// Number of weekdays in [from, day) for day numbers, `from` being a weekday.
int32_t WeekdayIndex(int32_t from, int32_t day)
{
    // Counts whole weeks as five weekdays each, then walks the leftover days one by one. For
    // example, with `from` on a Monday and `day` nine days later: weeks 1, rem 2, n = 5, then the
    // two leftover days (weekday 0 and 1) both count, giving 7. A negative span leaves the loop
    // empty and yields zero or a negative count.
    int32_t k = day - from;
    int32_t weeks = k / 7, rem = k % 7;
    int wd = WeekdayOf(DayNumberToDate(from));
    int32_t n = weeks * 5;
    for (int32_t i = 0; i < rem; ++i)
        if ((wd + i) % 7 < 5)
            ++n;
    return n;
}

PackedDate NextMonday(PackedDate d)
{
    // A weekday (WeekdayOf below 5) is returned as it is; a Saturday or Sunday steps forward to
    // the following Monday.
    while (WeekdayOf(d) >= 5)
        d = NextDay(d);
    return d;
}

// The slot of a date: one slot a weekday from the first (a weekday), as the price stream counts days.
class WeekdaySlots {
public:
    explicit WeekdaySlots(PackedDate first) : day0_(DateToDayNumber(first)) {}
    // A date before the first maps to slot 0 through the clamp. A Saturday or Sunday counts the
    // same weekdays as the Monday after it, so it shares that Monday's slot.
    size_t operator()(PackedDate date) const
    {
        return size_t(std::max(0, WeekdayIndex(day0_, DateToDayNumber(date))));
    }

private:
    int32_t day0_;
};

// Which slots some share traded on, and which lie within a share's stream. A weekday that every
// stream covering it leaves without a price is a holiday in the records, and stays one in the
// synthetic stream.
class TradedSlots {
public:
    // Both vectors have one byte per slot. `traded_` is set by Trade, and `covered_` is filled by
    // EndOfStream over each stream's walked span.
    explicit TradedSlots(size_t slots) : traded_(slots, 0), covered_(slots, 0) {}

    // A day of the stream in hand; its streams's days arrive in date order.
    void Walked(size_t slot)
    {
        // Only the first walked slot of a stream sets first_; last_ follows every call, so the
        // pair spans the stream from its first to its last walked day.
        if (first_ == kNone)
            first_ = slot;
        last_ = slot;
    }
    void Trade(size_t slot) { traded_[slot] = 1; }
    void EndOfStream()
    {
        // EndOfStream must be called once after each stream. Otherwise the next stream's Walked
        // calls extend this span instead of starting a new one. A stream that walked nothing
        // leaves covered_ unchanged.
        if (first_ != kNone)
            std::fill(covered_.begin() + long(first_), covered_.begin() + long(last_) + 1, 1);
        first_ = kNone;
    }
    void MarkHolidays(std::vector<double>& values) const
    {
        // Runs over the shorter of the two lengths. A slot some stream spanned but none traded
        // becomes empty, even if a stream that never reached it carried a value there.
        for (size_t i = 0; i < values.size() && i < traded_.size(); ++i)
            if (covered_[i] && !traded_[i])
                values[i] = double(kSlotNoValue);
    }

private:
    // Sentinel for "no slot walked yet in the current stream".
    static constexpr size_t kNone = size_t(-1);
    std::vector<uint8_t> traded_;
    std::vector<uint8_t> covered_;
    size_t first_ = kNone;
    size_t last_ = 0;
};

// The step the stream writes from its running total to a value: the difference rounded to the
// nearest unit, so that the total stays on the value rounded and a day's change reads as the two
// days' difference. (A step cut toward zero leaves the total up to a unit above the value after a
// fall, and the next rise then reads a unit short.)
double StreamStep(double value, double total) { return std::round(value - total); }

// The stream bytes of the slots, or false when a difference does not fit.
bool EncodeSlots(const std::vector<double>& values, std::vector<uint8_t>& out)
{
    // A slot without a value writes the single kStreamDayA byte and leaves the total unchanged, so
    // the next step is measured from the last value written. For example, values 100, empty, 103.6
    // give steps 100, the marker, then round(3.6) = 4, and the total ends at 104.
    out.clear();
    out.reserve(values.size() * 4 + 1);
    int64_t total = 0;
    uint8_t buffer[8];
    for (double v : values) {
        if (!HasValue(v)) {
            out.push_back(kStreamDayA);
            continue;
        }
        double d = StreamStep(v, double(total));
        // One step outside the value token's range fails the whole encoding; MakeSyntheticRecord
        // then returns nullptr.
        if (std::fabs(d) > kVarIntLimit)
            return false;
        uint8_t* end = EncodeVarInt(int32_t(d), buffer);
        if (!end)
            return false;
        out.insert(out.end(), buffer, end);
        // The total is the sum of the steps actually written, not of the raw values, so rounding
        // errors do not build up from day to day.
        total += int64_t(d);
    }
    out.push_back(kStreamEnd);
    return true;
}

int16_t StepScale(int16_t scale)
{
    // Each call moves the scale one place along 100, 10, 0, -10, -100 and onward. A scale of 10
    // goes to 0 rather than 1, and a scale of 1 goes to 10.
    if (scale > 1)
        return scale / 10 == 1 ? 0 : int16_t(scale / 10);
    if (scale == 0)
        return -10;
    return int16_t(scale * 10);
}

struct RowSpan {
    // Null when the row has no sub-record; callers skip such rows.
    uint8_t* sub;
    const uint8_t* end;
};

RowSpan SpanOf(RecordCursor row)
{
    SubRecordSpan s = SubRecordOf(row.record, row.count);
    return {s.sub, s.end};
}

} // namespace

// Lays out one allocation: the record header, the title cut to 200 bytes, and then at titleLength
// + 33 the sub-record. The sub-record holds kSubHead header bytes followed by the encoded stream.
// For a 10-byte title the sub-record starts at byte 43. ProCalloc zero-fills, so header fields not
// stored here read as zero. The caller owns the record and releases it with ProFree. Returns
// nullptr when a value step does not fit.
uint8_t* MakeSyntheticRecord(const std::string& title, int16_t scale, uint16_t firstDate, uint16_t lastDate,
                             const std::vector<double>& values)
{
    std::vector<uint8_t> stream;
    if (!EncodeSlots(values, stream))
        return nullptr;
    size_t titleLength = std::min<size_t>(title.size(), 200);
    size_t subAt = titleLength + 33;
    size_t size = subAt + kSubHead + stream.size();
    auto* record = static_cast<uint8_t*>(ProCalloc(uint32_t(size), 1, "Synthetic record"));
    // A record larger than 0xFFFF bytes has its length field saturated at 0xFFFF.
    StoreU16(record + RecordLayout::Length, uint16_t(std::min<size_t>(size, 0xFFFF)));
    record[RecordLayout::TextLength] = uint8_t(titleLength);
    std::memcpy(record + RecordLayout::Text, title.data(), titleLength);
    StoreU16(record + RecordLayout::FirstSubRecord, uint16_t(subAt));
    uint8_t* sub = record + subAt;
    sub[SubRecordLayout::Kind] = kSyntheticClass;
    StoreI16(sub + kSubRecordScale, scale);
    StoreU16(sub + kSubRecordFirstDate, firstDate);
    StoreU16(sub + kSubRecordLastDate, lastDate);
    std::memcpy(sub + kSubHead, stream.data(), stream.size());
    return record;
}

// Makes two passes over the rows. The first finds the date range. The second adds each share's
// close, scaled by weight over its last close, into every weekday slot. The sum is then rebased so
// that the first slot with data equals kCompositeFactor. `target` is freed and replaced only on
// success; every failure leaves it untouched.
bool BuildListCompositeSeries(uint8_t*& target, const std::string& title, const RecordCursor* rows,
                              bool corrections, bool weighted)
{
    uint16_t earliest = 0xFFFF, latest = 0;
    // The row list ends at a cursor whose record is null; a null list gives an empty range.
    for (const RecordCursor* r = rows; r && r->record; ++r) {
        RowSpan s = SpanOf(*r);
        if (!s.sub)
            continue;
        uint16_t first = LoadU16(s.sub + kSubRecordFirstDate), last = LoadU16(s.sub + kStatLastDate);
        // A first date of 0 and a last date of 0xFFFF are ignored as unset.
        if (first && first < earliest)
            earliest = first;
        if (last != 0xFFFF && last > latest)
            latest = last;
    }
    // No row gave a usable range, so the graph cannot be built.
    if (latest == 0 || earliest > latest) {
        ShowMessage(kNotEnoughData);
        return false;
    }
    // Moving the start onto a weekday makes slot 0 a weekday, as WeekdaySlots requires.
    earliest = NextMonday(earliest);
    WeekdaySlots slotOf(earliest);
    size_t days = slotOf(latest) + 1;
    std::vector<double> slots(days, 0.0);
    std::vector<uint8_t> hasData(days, 0);
    TradedSlots trading(days);
    bool skipped = false;
    for (const RecordCursor* r = rows; r && r->record; ++r) {
        RowSpan s = SpanOf(*r);
        if (!s.sub)
            continue;
        float close = LoadF32(s.sub + kStatLastClose);
        float weight = weighted ? LoadF32(s.sub + kStatMarketValue) : 1.0f;
        // A share is left out when it has no positive last close or no positive weight. `!(weight
        // > 0)` also rejects NaN. Every share that passes contributes to every slot from 0 onward.
        if (close <= 0 || close == kSlotNoValue || !(weight > 0) || weight == kSlotNoValue) {
            skipped = true;
            continue;
        }
        // With this factor a share contributes exactly its weight on its last close. For example,
        // weight 5000 and last close 2.5 give factor 2000, so a day closing at 2.0 adds 4000.
        // Unweighted, each share adds close / last close.
        double factor = double(weight) / close;
        PriceDayWalker walker(s.sub, s.end, corrections ? GetCursorCorrections(r) : CorrectionCursor{});
        double value = 0;
        size_t at = 0;
        bool started = false;
        while (walker.next()) {
            const DayRecord& d = walker.day();
            if (d.date == 0 || d.date < earliest)
                continue;
            size_t index = slotOf(d.date);
            // Days past the last slot end this share's walk.
            if (index >= days)
                break;
            // Marked days and non-positive closes still count as walked. They extend the stream's
            // covered span without trading, and they do not change the carried value.
            trading.Walked(index);
            if (IsMarkedDay(d) || d.close <= 0)
                continue;
            trading.Trade(index);
            double v = d.close * factor;
            // Slots before the share's first trade are back-filled with that first value. For
            // trades at slot 3 (value 10) and slot 5 (value 12), slots 0 to 4 get 10 and slots 5
            // onward get 12, which the loop after the walk fills in.
            if (!started)
                value = v;
            for (; at < size_t(index); ++at) {
                slots[at] += value;
                hasData[at] = 1;
            }
            value = v;
            started = true;
        }
        // Called for every share, including one that never traded, so spans do not run into each
        // other.
        trading.EndOfStream();
        if (!started)
            continue;
        for (; at < days; ++at) {
            slots[at] += value;
            hasData[at] = 1;
        }
    }
    // Shown once, however many shares were skipped.
    if (skipped)
        ShowMessage(kSomeLeftOut);
    auto firstData = std::find(hasData.begin(), hasData.end(), 1);
    if (firstData == hasData.end() || slots[size_t(firstData - hasData.begin())] <= 0) {
        ShowMessage(kNotEnoughData);
        return false;
    }
    // Rebasing example: a base of 40000 and a slot of 42000 give 42000 / 40000 × 10000.05 =
    // 10500.0525.
    double base = slots[size_t(firstData - hasData.begin())];
    std::vector<double> values(days, double(kSlotNoValue));
    for (size_t i = 0; i < days; ++i)
        if (hasData[i])
            values[i] = slots[i] / base * kCompositeFactor;
    // Holidays are blanked after rebasing, so the base slot itself is never a holiday value.
    trading.MarkHolidays(values);
    uint8_t* record = MakeSyntheticRecord(weighted ? title : title + " (not weighted)", 100, earliest, latest, values);
    if (!record)
        return false;
    // The old record is freed only once the new one exists.
    ProFree(target);
    target = record;
    return true;
}

// Gives one slot per weekday from start to end. Each run of one share's transactions, closed by a
// kLatestRowType row, adds holding × close minus net paid (profit mode) into the slots from its
// first transaction's date. Before the share's price stream begins, it adds the running cost
// instead. Cash balances are added only when charting value with cash. The result has empty `days`
// when nothing usable was found.
PortfolioHistory ComputePortfolioHistory(const PortfolioHistoryInput& input, bool profit)
{
    PortfolioHistory out;
    if (input.chain.empty())
        return out;
    uint16_t start = 0xFFFF, end = 0;
    // The range opens at the earliest transaction and closes at the latest last date of any share
    // stream that was found.
    for (const HistoryTransaction& t : input.chain) {
        start = std::min(start, t.date);
        RecordCursor found = FindRecordById(t.shareId, t.line);
        if (found.record && RecordLength(found.record) != 0)
            if (SubRecordSpan s = SubRecordOf(found.record, t.line))
                end = std::max<uint16_t>(end, LoadU16(s.sub + kStatLastDate));
    }
    if (!profit && input.chartCash)
        for (const HistoryCashEntry& e : input.cash) {
            start = std::min(start, e.date);
            end = std::max(end, e.date);
        }
    // The range always reaches the database's latest date, even for holdings sold earlier.
    end = std::max<uint16_t>(end, LatestDatabaseDate);
    start = NextMonday(std::max<uint16_t>(start, kEarliestStart));
    int32_t startDay = DateToDayNumber(start);
    // `DateToDayNumber(end) + 1` counts the end day itself. A Monday start and a Friday end in the
    // same week give 5.
    int32_t n = end >= start ? WeekdayIndex(startDay, DateToDayNumber(end) + 1) : 0;
    const WeekdaySlots slotOf(start);
    if (n < 1)
        return out;
    out.start = start;
    out.end = end;
    std::vector<double>& slots = out.days;
    // One slot more than the weekday count. Every slot starts empty, and the first add turns it
    // into a number.
    slots.assign(size_t(n) + 1, double(kSlotNoValue));
    auto add = [&](size_t i, double v) {
        // Out-of-range slots are ignored, and an empty slot counts as 0 before the value is added.
        if (i < slots.size())
            slots[i] = (HasValue(slots[i]) ? slots[i] : 0.0) + v;
    };
    TradedSlots trading(slots.size());
    bool hasData = false;
    const std::vector<HistoryTransaction>& chain = input.chain;
    size_t i = 0;
    while (i < chain.size()) {
        const HistoryTransaction& first = chain[i];
        RecordCursor found = FindRecordById(first.shareId, first.line);
        SubRecordSpan span = found.record && RecordLength(found.record) ? SubRecordOf(found.record, first.line)
                                                                        : SubRecordSpan{};
        // A share whose record or sub-record is missing marks the history incomplete and moves
        // past only this one transaction.
        if (!span) {
            out.incomplete = true;
            ++i;
            continue;
        }
        double holding = first.holdingAfter, paid = 0, cost = 0;
        auto apply = [&](const HistoryTransaction& t) {
            holding = t.holdingAfter;
            // Amounts are scaled by 100 here, as in the cash passes below.
            double amount = double(t.amount) * 100;
            if (profit)
                paid += TranIsDebit(t.type) ? amount : TranIsCredit(t.type) ? -amount : 0;
            // Cost rises with transactions that add shares and falls with those that remove them.
            cost += TranAddsShares(t.type) ? amount : TranRemovesShares(t.type) ? -amount : 0;
        };
        apply(first);
        size_t next = i + 1;
        auto applyDue = [&](uint16_t date) {
            // Applies, in order, this share's later transactions dated on or before `date`,
            // stopping at its Latest row or at another share. `next` only moves forward, so each
            // transaction is applied at most once.
            while (next < chain.size() && chain[next].shareId == first.shareId && chain[next].type != kLatestRowType &&
                   chain[next].date <= date)
                apply(chain[next++]);
        };
        PriceDayWalker walker(span.sub, span.end, GetPriceCorrections(first.shareId, first.line));
        uint16_t streamFirst = LoadU16(span.sub + kSubRecordFirstDate);
        size_t slot = 0;
        PackedDate day = start;
        // Weekdays before the share's price stream begins carry its running cost from the first
        // transaction's date onward.
        for (; slot < slots.size() && streamFirst > day; ++slot, day = NextWeekday(day)) {
            applyDue(day);
            if (day >= first.date)
                add(slot, cost);
        }
        double close = 0;
        // Each weekday up to `until` (a slot) takes the holding at the last close.
        auto carryTo = [&](size_t until) {
            // `close` is the last accepted close, so weekdays between stream days and after the
            // stream ends are filled with the last price.
            for (; slot < until && slot < slots.size(); ++slot, day = NextWeekday(day)) {
                applyDue(day);
                if (day >= first.date)
                    add(slot, close * holding - paid);
            }
        };
        uint16_t streamLast = LoadU16(span.sub + kStatLastDate);
        while (slot < slots.size() && walker.next()) {
            const DayRecord& d = walker.day();
            // A date of 0 or one past the stream's last date ends the walk.
            if (d.date == 0 || d.date > streamLast)
                break;
            // A marked day or a non-positive close keeps the previous close.
            bool keep = IsMarkedDay(d) || d.close <= 0;
            if (d.date < start) {
                // Days before the start only update the close, so the first charted slot starts
                // from the last earlier price.
                close = keep ? close : d.close;
                continue;
            }
            // Days the stream leaves out (its holidays) keep the close before them.
            const size_t at = slotOf(d.date);
            carryTo(at);
            if (slot >= slots.size())
                break;
            trading.Walked(slot);
            if (!keep)
                trading.Trade(slot);
            // Transactions dated this day take effect before the day's value is computed.
            applyDue(d.date);
            close = keep ? close : d.close;
            if (d.date >= first.date)
                add(slot, close * holding - paid);
            // Data counts as present only once a positive close has been charted.
            if (close > 0)
                hasData = true;
            ++slot;
            // The next expected weekday follows this stream day, so carryTo stays in step with
            // `slot`.
            day = NextWeekday(d.date);
        }
        trading.EndOfStream();
        carryTo(slots.size());
        // Skips whatever remains of this share's run up to its Latest row.
        while (next < chain.size() && chain[next].shareId == first.shareId && chain[next].type != kLatestRowType)
            ++next;
        // The next run starts after the Latest row; without one, the walk ends.
        i = next < chain.size() && chain[next].type == kLatestRowType ? next + 1 : chain.size();
    }
    if (!profit && input.chartCash) {
        std::vector<HistoryCashEntry> entries = input.cash;
        // Cash is replayed in date order; stable_sort keeps entries of the same date in their
        // listed order.
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.date < b.date; });
        double balance = 0;
        size_t slot = 0;
        for (const HistoryCashEntry& e : entries) {
            // Each slot before an entry's slot gets the balance as it stood before that entry.
            for (size_t until = std::min(slotOf(e.date), slots.size()); slot < until; ++slot) {
                add(slot, balance);
                hasData = hasData || balance > 0;
            }
            double amount = double(e.amount) * 100;
            // Entry types 1 and 3 lower the balance; every other type raises it.
            balance += e.type == 1 || e.type == 3 ? -amount : amount;
        }
        for (; slot < slots.size(); ++slot) {
            add(slot, balance);
            hasData = hasData || balance > 0;
        }
        double sum = 0;
        slot = 0;
        // Adds, run by run, the movement of transactions that use an attached cash account:
        // credits add and debits subtract. At each Latest row the run's sum fills the remaining
        // slots, and both sum and slot restart for the next run.
        for (const HistoryTransaction& t : chain) {
            if (t.type == kLatestRowType) {
                for (; slot < slots.size(); ++slot)
                    add(slot, sum);
                sum = 0;
                slot = 0;
                continue;
            }
            if (!t.cashAccount)
                continue;
            for (size_t until = std::min(slotOf(t.date), slots.size()); slot < until; ++slot)
                add(slot, sum);
            double amount = double(t.amount) * 100;
            sum += TranIsCredit(t.type) ? amount : TranIsDebit(t.type) ? -amount : 0;
        }
    }
    // Holidays are blanked after every pass, so cash is blanked on those days too.
    trading.MarkHolidays(slots);
    // With no positive close or balance, the days are cleared and the caller reports too little
    // data.
    if (!hasData)
        slots.clear();
    return out;
}

int16_t ScalePortfolioHistory(std::vector<double>& slots, bool profit)
{
    // m is the largest value present; empty slots are skipped.
    double m = 0;
    for (double v : slots)
        if (HasValue(v))
            m = std::max(m, v);
    int16_t scale = 100;
    double divisor = 1;
    double first = slots.empty() ? 0 : slots.front();
    while (m > kScaleLimit) {
        // Outside profit mode, the loop stops before a division would bring the first slot to 1 or
        // below. With max 2,500,000 and first 50,000, it divides twice (scale 100, then 10, then
        // 0) and stops with max 25,000.
        if (!profit && first / (divisor * 10) <= 1)
            break;
        divisor *= 10;
        m *= 0.1;
        scale = StepScale(scale);
    }
    // Every difference must fit the stream's value token.
    auto fits = [&] {
        // Repeats EncodeSlots' step arithmetic on the divided values, without writing anything.
        double total = 0;
        for (double v : slots)
            if (HasValue(v)) {
                double d = StreamStep(v / divisor, total);
                if (std::fabs(d) > kVarIntLimit)
                    return false;
                total += d;
            }
        return true;
    };
    // Keeps dividing by ten until every step fits, up to a divisor of 1e30.
    while (!fits() && divisor < 1e30) {
        divisor *= 10;
        scale = StepScale(scale);
    }
    if (divisor != 1)
        for (double& v : slots)
            if (HasValue(v))
                v /= divisor;
    // A scale that stepped down to 0 is reported as 1; with no division the scale stays 100.
    return divisor != 1 && scale == 0 ? 1 : scale;
}

// Returns 0 after replacing `target` with the new record, and -1 after showing a message. A
// history with missing shares is still built, after a warning.
int BuildPortfolioHistoryRecord(uint8_t*& target, const PortfolioHistoryInput& input, bool profit)
{
    PortfolioHistory history = ComputePortfolioHistory(input, profit);
    if (history.days.empty()) {
        ShowMessage(kNotEnoughData);
        return -1;
    }
    if (history.incomplete)
        ShowMessage(kSomeSharesLeftOut);
    int16_t scale = ScalePortfolioHistory(history.days, profit);
    // Null when a step still does not fit after scaling.
    uint8_t* record = MakeSyntheticRecord(input.title, scale, history.start, history.end, history.days);
    if (!record) {
        ShowMessage(kNotEnoughData);
        return -1;
    }
    ProFree(target);
    target = record;
    return 0;
}

bool PortfolioHistoryInputOf(const ShareList& list, bool chartCash, PortfolioHistoryInput& out)
{
    // A list without a source portfolio gives false and leaves `out` unchanged.
    return list.source && PortfolioHistoryInputOf(*list.source, chartCash, out);
}

bool PortfolioHistoryInputOf(const Portfolio& portfolio, bool chartCash, PortfolioHistoryInput& out)
{
    const Portfolio* p = &portfolio;
    // `out` is reset first, so nothing from a previous call remains. This overload always returns
    // true.
    out = {};
    out.chartCash = chartCash;
    out.title = std::string(p->name.str());
    // A transaction moves the charted cash only when it names an account attached to this portfolio
    // (0xFFFF is "no account"), as the header strip's balance counts it.
    std::vector<uint16_t> attached;
    for (const CashAccount* a = CashAccounts().head; a; a = a->next)
        if (a->kind == int32_t(p->number))
            attached.push_back(uint16_t(a->number));
    // Read from a valued copy: the walk needs every holding closed by its 'Latest' row and the holding
    // after each transaction, which a portfolio no view has valued yet (as loaded) lacks.
    Transaction* valued = CopyValuedTransactions(*p, DatabaseHoldingsMarket());
    for (const Transaction* t = valued; t; t = t->next) {
        const uint8_t* b = t->bytes.data();
        // A transaction whose bytes are shorter than the fixed layout is skipped.
        if (t->bytes.size() < TransactionLayout::FixedSize)
            continue;
        HistoryTransaction h;
        h.date = t->date();
        h.type = t->type();
        h.shareId = t->shareId();
        h.line = t->line();
        h.amount = LoadF32(b + TransactionLayout::Amount);
        h.holdingAfter = LoadF32(b + TransactionLayout::Holding);
        const uint16_t account = LoadU16(b + TransactionLayout::CashAccount);
        // Set only when the transaction's account number is one of this portfolio's attached
        // accounts.
        h.cashAccount = std::find(attached.begin(), attached.end(), account) != attached.end();
        out.chain.push_back(h);
    }
    // The valued copy is freed once its values have been copied into the chain.
    FreeTransactions(valued);
    // The cash of the accounts attached to this portfolio.
    for (const CashAccount* a = CashAccounts().head; a; a = a->next) {
        if (a->kind != int32_t(p->number) || !a->data)
            continue;
        // Each entry's first byte gives the distance to the next entry, and a zero byte ends the
        // list. An entry that fails to decode stops reading this account.
        for (uint32_t pos = 0; pos < a->dataSize && a->data[pos] != 0; pos += a->data[pos]) {
            auto entry = DecodeCashEntry({a->data + pos, a->dataSize - pos});
            if (!entry)
                break;
            out.cash.push_back({entry->date, entry->type, entry->amount});
        }
    }
    return true;
}

} // namespace qv
