// The ticker's tape.
#include "realtime/TickerTape.h"

#include "core/ConfigDefaults.h"
#include "core/ExtraRecords.h"
#include "core/RecordAccess.h"
#include "core/RecordFlags.h"
#include "platform/ByteOrder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>

namespace qv {
namespace {

// Indexed through SpeedIndex and paired with the interval tables below. At speed 4 a horizontal
// tape moves 3 pixels every 10 ms and a vertical one 1 pixel every 10 ms; at speed 5 a horizontal
// tape moves 4 pixels every 5 ms.
constexpr std::array<int, 5> kHorizontalSteps = {1, 1, 2, 3, 4};
constexpr std::array<int, 5> kVerticalSteps = {1, 1, 1, 1, 2};
constexpr std::array<uint32_t, 5> kHorizontalIntervals = {20, 8, 10, 10, 5};
constexpr std::array<uint32_t, 5> kVerticalIntervals = {50, 30, 20, 10, 8};
// Waiting ages in tenths: fresh from 2.1 s, old from 3.6 s, stale beyond 15 s; the excess look stays 3 s.
constexpr uint32_t kFreshAge = 21, kOldAge = 36, kStaleAge = 151, kExcessTenths = 30;
// Bit of the Name field in a field mask; TickerFieldsOnFirstLine counts it as three fields.
constexpr uint16_t kNameField = 1;
// An item is erased once its far end (position plus length) lies more than 10 pixels before zero.
constexpr int32_t kFreedBefore = -10;

// Maps speeds 1-5 to table indices 0-4. Out-of-range speeds take the nearest end, so 0 reads the
// speed-1 entries and 9 the speed-5 ones.
size_t SpeedIndex(int speed) { return size_t(std::clamp(speed, 1, 5) - 1); }

} // namespace

// The result is a bit number in TickerDesign::categories, which Passes tests. Every index value
// above kIndexFledgling falls into 5.
int TickerCategory(uint16_t recordFlags)
{
    if (RecordMarketBits(recordFlags) == kMarketIndex)
        return 0;
    const int index = RecordIndexBits(recordFlags);
    return index <= kIndexFledgling ? index + 1 : 5;
}

// An extra record's flags come from MakeRecordFlags alone. Otherwise the record's own word is
// used, and an index line replaces its low two bits with kMarketIndex.
uint16_t TickerRecordFlags(uint16_t share, const uint8_t* record)
{
    const bool indexLine = SubRecordKindOf(FirstSubRecord(record)) == SubRecordKind::Index;
    if (ExtraRecordExists(share))
        return MakeRecordFlags(indexLine ? kMarketIndex : kMarketOther, kIndexNone);
    const uint16_t flags = RecordFlags(record);
    return indexLine ? uint16_t((flags & ~3u) | kMarketIndex) : flags;
}

int TickerStep(int layout, int speed)
{
    return (layout >= kTickerVerticalLayout ? kVerticalSteps : kHorizontalSteps)[SpeedIndex(speed)];
}

uint32_t TickerInterval(int layout, int speed)
{
    return (layout >= kTickerVerticalLayout ? kVerticalIntervals : kHorizontalIntervals)[SpeedIndex(speed)];
}

// Scales the character size by (whiteSpace + 9) / 10 in integer steps. Width 8 with white space 3
// gives 12 * 8 / 10 = 9; height 16 with white space 0 gives 9 * 16 / 10 + 1 = 15. A zero result
// falls back to 20.
TickerCell TickerCharacterCell(int charWidth, int charHeight, int whiteSpace)
{
    TickerCell cell;
    cell.width = std::abs((whiteSpace + 9) * charWidth / 10);
    cell.height = std::abs((whiteSpace + 9) * charHeight / 10 + 1);
    if (cell.width == 0)
        cell.width = 20;
    if (cell.height == 0)
        cell.height = 20;
    return cell;
}

int TickerFieldsOnFirstLine(int layout, uint16_t fieldMask)
{
    // The one-line layouts have no second line to take the rest.
    if (layout == 0 || layout == kTickerVerticalLayout)
        return 99;
    // Name adds 2 to its own bit. Name with three other fields makes 6, so 3 go on the first line;
    // Name alone makes 3, giving 1.
    const int fields = std::popcount(fieldMask) + ((fieldMask & kNameField) ? 2 : 0);
    return std::max(fields / 2, 1);
}

int TickerVerticalLayout(uint16_t fieldMask)
{
    // Only the low nine bits count. Two fields give 3, four fields without Name give 3, and four
    // with Name give 4.
    const int fields = std::popcount(uint16_t(fieldMask & 0x1FF));
    return fields < 3 || (!(fieldMask & kNameField) && fields < 6) ? 3 : 4;
}

// Since is taken as before now, wrapping at midnight: now 5 and since 863990 give 5 + 864000 -
// 863990 = 15 tenths.
uint32_t TickerAge(uint32_t now, uint32_t since) { return now >= since ? now - since : now + kTenthsPerDay - since; }

TickerDesign ReadTickerDesign(const TickerSetting& record)
{
    using namespace TickerLayout;
    const uint8_t* p = record.data();
    TickerDesign d;
    d.fields = LoadU16(p + FieldMask);
    d.categories = p[Categories];
    // Layout is capped at 4 and speed clamped to 1-5, so the step and interval tables are always
    // indexed in range; the other fields are taken as stored.
    d.layout = std::min<uint8_t>(p[Layout], 4);
    d.flags = p[Flags];
    d.speed = std::clamp<uint8_t>(p[Speed], 1, 5);
    d.whiteSpace = p[WhiteSpace];
    d.portfolioFilter = p[PortfolioFilter];
    d.portfolio1 = LoadU16(p + Portfolio1);
    d.portfolio2 = LoadU16(p + Portfolio2);
    return d;
}

void TickerTape::SetSettings(const TickerDesign& design, TickerCell cell, int visibleStart, int visibleEnd)
{
    // A place along the other axis means nothing on this one: the head starts the tape again, so that
    // it is full at once.
    const bool turned = design.vertical() != design_.vertical();
    design_ = design;
    cell_ = cell;
    // The range is stored before Relayout, because Place measures every position against end_.
    SetVisibleRange(visibleStart, visibleEnd);
    firstLine_ = TickerFieldsOnFirstLine(design.layout, design.fields);
    // Only waiting items that no longer pass the filters are dropped; items already on the tape
    // stay until they scroll off.
    std::erase_if(items_, [this](const TickerItem& item) { return !item.placed() && !Passes(item.trade.share, item.category); });
    if (turned && !items_.empty() && items_.front().placed())
        items_.front().position = start_;
    Relayout();
}

void TickerTape::Relayout()
{
    // The items on the tape are the first ones (they are placed in turn).
    size_t onTape = 0;
    bool showing = true;
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        // Lengths depend on design_, cell_ and measure_, so each one is measured afresh here.
        it->length = LengthOf(*it);
        // showing stays true only through the leading run of placed items, so onTape counts that
        // run and no later placed item.
        showing = showing && it->placed();
        onTape += showing;
        // Every item but the head is unplaced, so Place lays them out again behind it.
        if (it != items_.begin())
            it->position = kTickerUnplaced;
    }
    // Without a placed head nothing is placed here; Scroll places the head when it next runs.
    if (!items_.empty() && items_.front().placed())
        Place(items_.begin(), onTape);
}

void TickerTape::SetVisibleRange(int start, int end)
{
    start_ = start;
    end_ = end;
}

void TickerTape::SetPortfolioShares(std::vector<uint16_t> shares)
{
    // Sorted and without duplicates, as the binary_search in Passes needs.
    std::sort(shares.begin(), shares.end());
    shares.erase(std::unique(shares.begin(), shares.end()), shares.end());
    portfolioShares_ = std::move(shares);
}

bool TickerTape::Passes(uint16_t share, int category) const
{
    // A share passes on its category bit alone, or, with the portfolio filter on, by being in the
    // portfolio list.
    if (design_.categories & (1u << category))
        return true;
    return design_.portfolioFilter != 0 && std::binary_search(portfolioShares_.begin(), portfolioShares_.end(), share);
}

int TickerTape::LengthOf(const TickerItem& item) const
{
    // Vertical layout 3 takes one cell height per item and layout 4 two. Horizontal items take the
    // measurer's width (at least 1), or one cell width when no measurer is set.
    if (design_.vertical())
        return design_.layout == kTickerVerticalLayout ? cell_.height : 2 * cell_.height;
    return measure_ ? std::max(measure_(item), 1) : cell_.width;
}

bool TickerTape::Backlogged() const { return !items_.empty() && (!items_.back().placed() || items_.back().position >= end_); }

bool TickerTape::AddTrade(const RecentTrade& trade, const ShareFacts& share, uint32_t now)
{
    if (!share.named)
        return false;
    const int category = TickerCategory(share.flags);
    if (!Passes(trade.share, category))
        return false;
    // A taken trade ends the wait that FollowEngine starts on connecting, so Scroll moves again.
    awaiting_ = false;
    // While a backlog waits, a share's newer trade takes the place of its waiting one.
    if (Backlogged()) {
        auto waiting = std::find_if(items_.begin(), items_.end(), [&](const TickerItem& item) {
            return !item.placed() && item.trade.share == trade.share;
        });
        // The waiting item keeps its place in the queue, its category and its closing price. Only
        // the trade's time, price and volume change, and its age restarts from now.
        if (waiting != items_.end()) {
            waiting->trade.time = trade.time;
            waiting->trade.price = trade.price;
            waiting->trade.volume = trade.volume;
            waiting->arrival = now;
            waiting->length = LengthOf(*waiting);
            return true;
        }
    }
    items_.push_back(MakeItem(trade, share, category, now));
    return true;
}

TickerItem TickerTape::MakeItem(const RecentTrade& trade, const ShareFacts& share, int category, uint32_t now) const
{
    TickerItem item;
    item.trade = trade;
    item.category = uint8_t(category);
    item.arrival = now;
    const float close = share.close;
    // FLT_MAX, or any close above 9e9, is stored as -9e9.
    item.trade.last = close == FLT_MAX || close > 9e9f ? -9e9f : close;
    item.length = LengthOf(item);
    return item;
}

bool TickerTape::FillFrom(const std::vector<RecentTrade>& recent, const std::function<ShareFacts(uint16_t)>& facts,
                          uint32_t now)
{
    // Built apart from items_, so that items_ stays as it was when no trade passes.
    std::list<TickerItem> filled;
    for (const RecentTrade& trade : recent) {
        const ShareFacts share = facts(trade.share);
        const int category = TickerCategory(share.flags);
        if (share.named && Passes(trade.share, category))
            filled.push_back(MakeItem(trade, share, category, now));
    }
    if (filled.empty())
        return false;
    items_ = std::move(filled);
    awaiting_ = false;
    // The oldest starts at the beginning of the range and those behind it close up until the range is
    // full; the rest wait their turn, each placed as its predecessor begins to appear, so the tape
    // runs through every trade the ring held, in the order they were made.
    items_.front().position = start_;
    // With onTape covering every item, none is pushed to end_. Place stops at the first item that
    // reaches end_ (in layout 2, after its lower partner), leaving the rest unplaced.
    Place(items_.begin(), items_.size());
    return true;
}

// With onTape 0 no item closes up, so each newly placed item starts no earlier than end_.
void TickerTape::PlaceItems(std::list<TickerItem>::iterator from) { Place(from, 0); }

// Each item follows its placed predecessor at that item's position plus length. With end_ 500, a
// predecessor at 480 of length 60 puts the next item at 540, and the loop stops there. A `from` of
// end() starts at the head.
void TickerTape::Place(std::list<TickerItem>::iterator from, size_t onTape)
{
    size_t i = 0;
    for (auto it = from == items_.end() ? items_.begin() : from; it != items_.end(); ++it, ++i) {
        const bool wasPlaced = it->placed();
        // An item the tape showed closes up behind its predecessor.
        const bool closing = i < onTape;
        // The head keeps a place it has; otherwise an item starts at the end of the visible range.
        int32_t position = wasPlaced && it == items_.begin() ? it->position : end_;
        it->upper = 1;
        if (it != items_.begin()) {
            TickerItem& before = *std::prev(it);
            // In layout 2 an item fills the lower row under an upper item that is placed and
            // either at or past end_ or closing up. Both items then take the longer of their two
            // lengths.
            const bool shareSlot =
                design_.layout == 2 && before.upper == 1 && before.placed() && (before.position >= end_ || closing);
            if (shareSlot) {
                position = before.position;
                it->upper = 0;
                const int32_t length = std::max(before.length, it->length);
                before.length = it->length = length;
            } else if (before.placed()) {
                position = before.position + before.length;
            }
        }
        // A newly placed item that did not close up never starts inside the visible range.
        if (!wasPlaced && !closing)
            position = std::max(position, int32_t(end_));
        it->position = position;
        // Items past this one keep their state; later calls place them.
        if (position >= end_ && (design_.layout != 2 || it->upper == 0))
            return;
    }
}

void TickerTape::Shift(int by)
{
    for (TickerItem& item : items_)
        if (item.placed())
            item.position += by;
}

int TickerTape::Scroll(uint32_t t, int d, int speed)
{
    if (state_ == kTapeDisconnected || awaiting_)
        return 0;
    bool fresh = false, old = false, stale = false;
    for (auto it = items_.begin(); it != items_.end();) {
        if (!it->placed()) {
            // A waiting item goes on once its predecessor has begun to appear.
            if (it == items_.begin() || (std::prev(it)->placed() && std::prev(it)->position < end_))
                PlaceItems(it);
        }
        if (it->placed()) {
            it->position += d;
            if (it->position + it->length < kFreedBefore) {
                it = items_.erase(it);
                continue;
            }
            ++it;
            continue;
        }
        // Only waiting items are aged: fresh means waiting 2.1 s up to 3.6 s, old means 3.6 s or
        // more.
        const uint32_t age = TickerAge(t, it->arrival);
        fresh = fresh || (age >= kFreshAge && age < kOldAge);
        old = old || age >= kOldAge;
        // An item waiting 15.1 s or more marks the tape stale, and is dropped when the design
        // discards stale items.
        if (age >= kStaleAge) {
            stale = true;
            if (design_.discardStale()) {
                it = items_.erase(it);
                continue;
            }
        }
        ++it;
    }
    if (stale) {
        // A redraw is requested only when the excess look begins; each stale step pushes the
        // look's end to 3 s past t.
        redraw_ = redraw_ || !excess_;
        excess_ = true;
        excessUntil_ = (t + kExcessTenths) % kTenthsPerDay;
    } else if (excess_) {
        // The look ends once t passes excessUntil_. With excessUntil_ 1000, t 999 gives an age of
        // 863999, above half a day, so the look stays; t 1001 gives 1 and ends it.
        const uint32_t past = TickerAge(t, excessUntil_);
        if (past > 0 && past < kTenthsPerDay / 2) {
            excess_ = false;
            redraw_ = true;
        }
    }
    // Old waiting items ask for more speed unless the speed is already 5. Otherwise, with no fresh
    // item waiting (including when nothing waits), the tape asks to slow down unless the speed is
    // 1.
    if (old)
        return speed < 5 ? 1 : 0;
    return !fresh && speed > 1 ? -1 : 0;
}

bool TickerTape::TakeRedraw()
{
    // Reading clears the flag, so each change of the excess look yields one true.
    const bool redraw = redraw_;
    redraw_ = false;
    return redraw;
}

bool TickerTape::FollowEngine(int32_t engineState)
{
    const int before = state_;
    // On 1 or 2 the tape takes the engine's state. Reconnecting from disconnected or draining sets
    // awaiting_ until AddTrade or FillFrom brings data.
    if (engineState == 1 || engineState == 2) {
        if (state_ == kTapeDisconnected || state_ == kTapeDraining)
            awaiting_ = true;
        state_ = engineState;
    } else if (!items_.empty()) {
        state_ = kTapeDraining;
        std::erase_if(items_, [](const TickerItem& item) { return !item.placed(); });
    } else {
        state_ = kTapeDisconnected;
    }
    return state_ != before;
}

} // namespace qv
