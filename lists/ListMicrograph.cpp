// Small intraday graphs in list cells.
#include "lists/ListMicrograph.h"

#include "core/ColumnDef.h"
#include "core/PackedPen.h"
#include "lists/ListStyle.h"
#include "realtime/IntradayCells.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

constexpr uint8_t kSpreadCode = 76; // 'L'
constexpr int kThermographSlices = 10;

struct Quote {
    uint32_t time = 0;
    float offer = 0, bid = 0;
};
struct Trade {
    uint32_t time = 0;
    float price = 0, volume = 0;
};

// A quote counts only when both prices are there and the bid is not above the offer.
bool SoundQuote(float offer, float bid) { return offer >= 0 && bid >= 0 && bid <= offer; }

// Walks the ticks in order and stamps each quote and trade with the latest time tick before it, so
// one that comes before any time tick gets time 0. Either output may be null to skip that kind.
// Unsound quotes are dropped, while every trade is kept.
void ReadDay(const IntradayGraphDay& day, std::vector<Quote>* quotes, std::vector<Trade>* trades)
{
    uint32_t time = 0;
    for (const IntradayTick& t : day.ticks) {
        switch (t.Kind()) {
        case kTickTime: time = t.value1; break;
        case kTickQuote:
            if (quotes && SoundQuote(t.F1(), t.F2()))
                quotes->push_back({time, t.F1(), t.F2()});
            break;
        case kTickTrade:
            if (trades)
                trades->push_back({time, t.F1(), t.F2()});
            break;
        default: break;
        }
    }
}

// Moves each of the low three bytes towards 255 by shade/255, so shade 0 keeps the colour and 255
// gives white; the top byte is not carried over. Example: a channel of 64 with shade 128 gives
// (64*127 + 255*128)/255 = 40768/255, which truncates to 159.
uint32_t Blend(uint32_t colour, int shade)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int c = int((colour >> shift) & 0xFF);
        out |= uint32_t((c * (255 - shade) + 255 * shade) / 255) << shift;
    }
    return out;
}

// A line op is a fill op with colour 0 whose rectangle holds the two end points; its line style
// stays at the op's default.
PaintOp Line(int x0, int y0, int x1, int y1, uint32_t pen)
{
    PaintOp op = FillOp(x0, y0, x1, y1, 0);
    op.step = PaintStep::Line;
    op.pen = pen;
    return op;
}

// Unlike Line, this keeps only the low 24 bits of the colour as the pen and forces a solid style.
PaintOp SolidLine(int x0, int y0, int x1, int y1, uint32_t colour)
{
    PaintOp op = Line(x0, y0, x1, y1, colour & 0xFFFFFF);
    op.lineStyle = PenSolid;
    return op;
}

// Each trade is classed against the last sound quote seen before it: below, inside or above a band
// of a sixth of the spread around the mid price. Trades before any sound quote count as middle.
// The middle bar is centred, the below bar grows to its left and the above bar to its right.
void PlanVolumeSplit(std::vector<PaintOp>& ops, int left, int top, int right, int bottom, const ListStyle& style,
                     const IntradayGraphDay& day)
{
    double below = 0, middle = 0, above = 0;
    float offer = -1, bid = -1;
    for (const IntradayTick& t : day.ticks) {
        if (t.Kind() == kTickQuote && SoundQuote(t.F1(), t.F2())) {
            offer = t.F1();
            bid = t.F2();
        }
        if (t.Kind() != kTickTrade)
            continue;
        const float price = t.F1(), volume = t.F2();
        // No sound quote yet, so there is no mid price to compare against.
        if (offer < 0) {
            middle += volume;
            continue;
        }
        // Example: offer 102 and bid 96 give mid 99 and band 1, so 97.5 counts below, 100.5 above
        // and 99.8 middle.
        const float mid = (offer + bid) / 2, band = (offer - bid) / 6;
        (price < mid - band ? below : price > mid + band ? above : middle) += volume;
    }
    // Doubling the larger side lets that side just reach its edge while the middle stays centred.
    // Example: below 300, middle 200, above 100 in a cell from 0 to 100 give total 800, scale
    // 0.125 and halfMiddle lround(12.5) = 13. That makes midLeft 37, belowLeft 37 - 38 = -1, which
    // the clamp below brings back to 0.
    const double total = 2 * std::max(below, above) + middle;
    // A day with no trade volume at all draws nothing.
    if (total <= 0)
        return;
    const double scale = (right - left) / total;
    const int centre = (left + right) / 2;
    const int halfMiddle = int(std::lround(middle * scale / 2));
    const int midLeft = centre - halfMiddle, midRight = centre + halfMiddle;
    const int belowLeft = midLeft - int(std::lround(below * scale));
    const int aboveRight = midRight + int(std::lround(above * scale));
    // y1 is kept at least one pixel below y0, so a bar still has height in the 3-pixel cells that
    // PlanMicrograph allows.
    const int y0 = top + 2, y1 = std::max(bottom - 2, y0 + 1);
    // Colours by index: below uses volumeSplit[1], middle [2] and above [0]. A zero-width segment
    // is skipped.
    if (belowLeft < midLeft)
        ops.push_back(FillOp(std::max(belowLeft, left), y0, midLeft, y1, style.volumeSplit[1]));
    if (midLeft < midRight)
        ops.push_back(FillOp(midLeft, y0, midRight, y1, style.volumeSplit[2]));
    if (midRight < aboveRight)
        ops.push_back(FillOp(midRight, y0, std::min(aboveRight, right), y1, style.volumeSplit[0]));
}

// Maps a time in the open..close session linearly onto left..right-1, clamping times outside it.
// The early return covers a session that does not run forward, and it also keeps clamp's lower
// bound from exceeding its upper bound. Example: open 100, close 200, time 150, left 0, right 101
// gives 0 + int(0.5*100) = 50.
int TimeX(uint32_t time, const IntradayGraphDay& day, int left, int right)
{
    if (day.close <= day.open)
        return left;
    const double f = (double(std::clamp(time, day.open, day.close)) - day.open) / (day.close - day.open);
    return left + int(f * (right - 1 - left));
}

// Plots the mid price, or the absolute spread for a spread column, scaled between the day's lowest
// and highest value. Nothing is drawn for a day without sound quotes.
void PlanPriceLine(std::vector<PaintOp>& ops, int left, int top, int right, int bottom, const ListStyle& style,
                   const uint8_t* column, const IntradayGraphDay& day)
{
    std::vector<Quote> quotes;
    ReadDay(day, &quotes, nullptr);
    if (quotes.empty())
        return;
    const bool spread = ColumnDefCode(column) == kSpreadCode;
    const auto valueOf = [spread](const Quote& q) { return spread ? std::fabs(q.offer - q.bid) : (q.offer + q.bid) / 2; };
    float low = valueOf(quotes.front()), high = low;
    for (const Quote& q : quotes) {
        low = std::min(low, valueOf(q));
        high = std::max(high, valueOf(q));
    }
    // On a flat day the range is widened by 1 each way, which avoids dividing by zero and puts the
    // line at mid height.
    if (high == low) {
        low -= 1;
        high += 1;
    }
    const int y0 = top + 1, y1 = bottom - 2;
    // Higher values plot higher. Example: low 10, high 20, y0 1, y1 21: the value 15 gives 21 -
    // lround(0.5*20) = 11.
    const auto valueY = [&](float v) { return y1 - int(std::lround((v - low) / (high - low) * (y1 - y0))); };
    // Stepped, each value holds until the next quote changes it; otherwise a straight line runs from
    // quote to quote.
    const bool stepped = MicrographSettings().stepped;
    int x = TimeX(quotes.front().time, day, left, right), y = valueY(valueOf(quotes.front()));
    for (const Quote& q : quotes) {
        const int nx = TimeX(q.time, day, left, right), ny = valueY(valueOf(q));
        // A quote that leaves the line at the same pixel height draws nothing and does not move x.
        // The next change therefore starts from the point of the last change.
        if (ny == y)
            continue;
        if (!stepped) {
            ops.push_back(Line(x, y, nx, ny, style.graphPen));
        } else {
            if (nx != x)
                ops.push_back(Line(x, y, nx, y, style.graphPen));
            ops.push_back(Line(nx, y, nx, ny, style.graphPen));
        }
        x = nx;
        y = ny;
    }
    // A flat run carries the last value out to the time of the final quote. A short upright mark
    // from y-2 to y+3 then ends the line.
    const int last = TimeX(quotes.back().time, day, left, right);
    if (last != x)
        ops.push_back(Line(x, y, last, y, style.graphPen));
    ops.push_back(Line(last, y - 2, last, y + 3, style.graphPen));
}

// The newest trade is drawn at the right edge, with one pixel column per trade moving left. Each
// trade is compared with the trade before it: a rise draws up from the middle, a fall down, and no
// change a 3-pixel mark.
void PlanTicks(std::vector<PaintOp>& ops, int left, int top, int right, int bottom, const ListStyle& style,
               const IntradayGraphDay& day)
{
    std::vector<Trade> trades;
    ReadDay(day, nullptr, &trades);
    const int middle = (top + bottom) / 2;
    int x = right - 1;
    // i runs from size-1 down to 1, so trades[i-1] always exists. An empty or single-trade day
    // draws nothing. The loop also stops at the left edge or at the first trade timed before the
    // open.
    for (size_t i = trades.size(); i-- > 1 && x >= left; --x) {
        if (trades[i].time < day.open)
            break;
        const float now = trades[i].price, before = trades[i - 1].price;
        if (now > before)
            ops.push_back(SolidLine(x, middle, x, top + 1, style.tickPens[0]));
        else if (now < before)
            ops.push_back(SolidLine(x, middle, x, bottom - 1, style.tickPens[1]));
        else
            ops.push_back(SolidLine(x, middle - 1, x, middle + 1, style.tickPens[2]));
    }
}

// Counts, per tenth of the session, the quotes whose offer+bid sum rose (+1) or fell (-1) from the
// quote before. It needs two quotes and a session that runs forward; quotes at or after the close
// are not counted.
void PlanThermograph(std::vector<PaintOp>& ops, int left, int top, int right, int bottom, const ListStyle& style,
                     const IntradayGraphDay& day)
{
    std::vector<Quote> quotes;
    ReadDay(day, &quotes, nullptr);
    if (quotes.size() < 2 || day.close <= day.open)
        return;
    int net[kThermographSlices] = {};
    const uint32_t length = day.close - day.open;
    for (size_t i = 1; i < quotes.size(); ++i) {
        const float now = quotes[i].offer + quotes[i].bid, before = quotes[i - 1].offer + quotes[i - 1].bid;
        if (now == before || quotes[i].time < day.open || quotes[i].time >= day.close)
            continue;
        // The product is taken in 64 bits before dividing by the session length. Example: open 0,
        // close 1000, time 250 gives slice 2, and time 999 gives 9990/1000 = 9.
        const size_t slice = std::min<size_t>((quotes[i].time - day.open) * uint64_t(kThermographSlices) / length, kThermographSlices - 1);
        net[slice] += now > before ? 1 : -1;
    }
    // most is the largest absolute net of any slice. When every slice is zero there is nothing to
    // shade.
    int most = 0;
    for (int n : net)
        most = std::max(most, std::abs(n));
    if (most == 0)
        return;
    for (int s = 0; s < kThermographSlices; ++s) {
        if (net[s] == 0)
            continue;
        // The larger a slice's run of rises or falls against the day's largest, the deeper its shade.
        const int level = std::min(8, (std::abs(net[s]) * 8 + most / 2) / most);
        // Rises blend thermograph[0] and falls thermograph[1] with kThermographShades[level].
        const uint32_t colour = Blend(net[s] > 0 ? style.thermograph[0] : style.thermograph[1], kThermographShades[level]);
        // Slice edges come from the full width each time, so neighbouring slices share an edge and
        // the last ends exactly at right. Example: a width of 95 gives slices 0..9, 9..19 and so
        // on.
        const int x0 = left + (right - left) * s / kThermographSlices, x1 = left + (right - left) * (s + 1) / kThermographSlices;
        ops.push_back(FillOp(x0, top + 1, x1, bottom - 1, colour));
    }
}

} // namespace

// Only intraday columns carry a graph, and a null column gives none. The alignment byte serves as
// the kind. The whole byte must equal kMicrographTicks for ticks; otherwise its low four bits must
// name one of the other three kinds.
int MicrographKindOf(const uint8_t* column)
{
    if (!column || ColumnDefKind(column) != kColumnIntraday)
        return kMicrographNone;
    const uint8_t flags = column[ColumnDefLayout::Align];
    if (flags == kMicrographTicks)
        return kMicrographTicks;
    const int low = flags & 0x0F;
    return low == kMicrographLine || low == kMicrographThermograph || low == kMicrographVolumeSplit ? low : kMicrographNone;
}

// Cells narrower or shorter than 3 pixels get no graph. The ops are appended after the cell
// background that PlanBody has already pushed.
void PlanMicrograph(std::vector<PaintOp>& ops, int left, int top, int right, int bottom, const ListStyle& style,
                    const uint8_t* column, const IntradayGraphDay& day)
{
    if (right - left < 3 || bottom - top < 3)
        return;
    switch (MicrographKindOf(column)) {
    case kMicrographVolumeSplit: return PlanVolumeSplit(ops, left, top, right, bottom, style, day);
    case kMicrographLine: return PlanPriceLine(ops, left, top, right, bottom, style, column, day);
    case kMicrographTicks: return PlanTicks(ops, left, top, right, bottom, style, day);
    case kMicrographThermograph: return PlanThermograph(ops, left, top, right, bottom, style, day);
    default: return;
    }
}

} // namespace qv
