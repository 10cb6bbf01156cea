// The ticker's tape without its drawing: the items that drift along it (one per trade of the recent-
// trades ring that passes the category and portfolio filters), their placing and scrolling, the
// waiting-trade ages behind the speed advice and the excess-data look, the connection state, and
// the tables of steps and intervals by layout and speed.
#pragma once

#include "core/ConfigRecords.h"
#include "realtime/feed/RTEngine.h"

#include <cstdint>
#include <functional>
#include <list>
#include <vector>

namespace qv {

// Layouts: 0 one line, 1 two lines, 2 four lines (two staggered rows), 3 and 4 vertical.
constexpr int kTickerVerticalLayout = 3;
constexpr int kTickerCategories = 6;
constexpr uint32_t kTenthsPerDay = 864000;
constexpr int32_t kTickerUnplaced = 0x7FFFFFFF;

// The market category of a record flag word (core/RecordFlags.h): 0 Indices for an index record, else
// by the index the share belongs to: 1 FTSE 100, 2 FTSE 250, 3 Small Cap, 4 Fledgling, 5 Other.
int TickerCategory(uint16_t recordFlags);
// The flag word the ticker takes a share's category from: the record's own, with an index's line
// (its first price line of the index kind) counted as an index record, and an item the feed alone
// defines (an extra record, which carries no flag word) in no index.
uint16_t TickerRecordFlags(uint16_t share, const uint8_t* record);
// Pixels per step and milliseconds per step by layout and speed (1-5).
int TickerStep(int layout, int speed);
uint32_t TickerInterval(int layout, int speed);
// The character cell from the font's average character width and height and the white space.
struct TickerCell {
    int width = 20;
    int height = 20;
};
TickerCell TickerCharacterCell(int charWidth, int charHeight, int whiteSpace);
// Fields on the first line of an item: all for the one-line layouts 0 and 3, else half the fields
// (Name counting 3), at least 1.
int TickerFieldsOnFirstLine(int layout, uint16_t fieldMask);
// The vertical layout the fields take: 3 (one line per item) for fewer than 3 fields, or without
// Name for fewer than 6; else 4 (two lines).
int TickerVerticalLayout(uint16_t fieldMask);
// Tenths of a second from `since` to `now` across midnight.
uint32_t TickerAge(uint32_t now, uint32_t since);

// A settings record's fields.
struct TickerDesign {
    uint16_t fields = 0;
    uint8_t categories = 0;
    uint8_t layout = 0;
    uint8_t flags = 0;
    uint8_t speed = 3;
    uint8_t whiteSpace = 0;
    uint8_t portfolioFilter = 0;
    uint16_t portfolio1 = 0, portfolio2 = 0;
    bool vertical() const { return layout >= kTickerVerticalLayout; }
    bool variableSpeed() const { return flags & 1; }
    bool discardStale() const { return flags & 2; }
};
TickerDesign ReadTickerDesign(const TickerSetting& record);

struct TickerItem {
    RecentTrade trade;            // the ring entry; `last` becomes the share's closing price
    int32_t position = kTickerUnplaced;
    int32_t length = 0;
    uint32_t arrival = 0;         // tenths of a second since midnight
    uint8_t category = 0;
    uint8_t upper = 0;            // layout 2: 1 starts a slot in the upper row
    bool placed() const { return position != kTickerUnplaced; }
};

// Tape states: disconnected, connected (the engine's running or starting), connection lost while
// items remain.
constexpr int kTapeDisconnected = 0, kTapeDraining = 3;

class TickerTape {
public:
    // The item's length along the scroll axis in horizontal layouts (the composer measures text).
    using Measure = std::function<int(const TickerItem&)>;

    void SetSettings(const TickerDesign& design, TickerCell cell, int visibleStart, int visibleEnd);
    void SetMeasure(Measure measure) { measure_ = std::move(measure); }
    // The visible range along the scroll axis (the tape rectangle's left-right or top-bottom).
    void SetVisibleRange(int start, int end);
    // The sorted share ids of the portfolio filter.
    void SetPortfolioShares(std::vector<uint16_t> shares);

    // The share's record facts a trade needs: whether it has a name, its flag word (as
    // TickerRecordFlags gives it), and its closing price (the missing-value marker when none).
    struct ShareFacts {
        bool named = false;
        uint16_t flags = 0;
        float close = 0;
    };
    // Takes a ring entry at time `now` (tenths); false when it was not taken.
    bool AddTrade(const RecentTrade& trade, const ShareFacts& share, uint32_t now);
    // The tape made afresh from the ring's entries `recent` (oldest first) that pass the filters: the
    // oldest fill the visible range at once, from its start, so that a tape opened or made larger
    // after the trades came is full at once; the others wait their turn behind them. False, and the
    // tape as it was, when none passes.
    bool FillFrom(const std::vector<RecentTrade>& recent, const std::function<ShareFacts(uint16_t)>& facts, uint32_t now);
    // One step of d pixels (d < 0) at time t: moves, places, ages and frees items; the speed advice
    // (+1, -1 or 0) at `speed`. Nothing while disconnected or awaiting data.
    int Scroll(uint32_t t, int d, int speed);
    // Places items from `from` on (the head when end()).
    void PlaceItems(std::list<TickerItem>::iterator from);
    // Measures every item again and places them afresh from the head, which keeps its place; the
    // items the tape showed close up behind it, the waiting ones still wait.
    void Relayout();
    // Shifts every placed item by `by` pixels.
    void Shift(int by);
    // The feed engine's state; true when the tape's state changed.
    bool FollowEngine(int32_t engineState);
    void Clear() { items_.clear(); }

    const std::list<TickerItem>& items() const { return items_; }
    std::list<TickerItem>& items() { return items_; }
    const TickerDesign& design() const { return design_; }
    TickerCell cell() const { return cell_; }
    int state() const { return state_; }
    bool awaiting() const { return awaiting_; }
    bool excess() const { return excess_; }
    // True once after the excess look came or went (the window is redrawn whole).
    bool TakeRedraw();
    int visibleStart() const { return start_; }
    int visibleEnd() const { return end_; }
    int firstLineFields() const { return firstLine_; }
    bool Backlogged() const;

private:
    bool Passes(uint16_t share, int category) const;
    TickerItem MakeItem(const RecentTrade& trade, const ShareFacts& share, int category, uint32_t now) const;
    // Places items from `from` on; the first `onTape` of them, which the tape showed, may close up
    // before the end of the visible range.
    void Place(std::list<TickerItem>::iterator from, size_t onTape);
    int LengthOf(const TickerItem& item) const;

    TickerDesign design_;
    TickerCell cell_;
    Measure measure_;
    std::list<TickerItem> items_;
    std::vector<uint16_t> portfolioShares_;
    int start_ = 0, end_ = 0;
    int firstLine_ = 99;
    int state_ = kTapeDisconnected;
    bool awaiting_ = false;
    bool excess_ = false;
    bool redraw_ = false;
    uint32_t excessUntil_ = 0;
};

} // namespace qv
