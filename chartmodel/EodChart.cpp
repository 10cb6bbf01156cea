// The rules of the end-of-day chart: display range, bar scale, folding, ranges, texts and time axis.
#include "chartmodel/EodChart.h"

#include "core/DateStepping.h"
#include "core/DateText.h"
#include "core/FormatNumber.h"
#include "core/FormatValue.h"
#include "core/StringPrintf.h"
#include "core/TradingCalendar.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

namespace qv {
namespace {

// The factor of the reduce command, in single precision as the setting always had it.
constexpr float kReduceFactor = 0.667f;

// Stops at the first record with date 0 even when count is larger, so callers may pass an array's
// capacity.
int32_t CountDays(const DayRecord* days, int32_t count)
{
    int32_t n = 0;
    while (n < count && days[n].date != 0)
        ++n;
    return n;
}

int32_t DaysFromTo(int32_t a, int32_t b) { return DateToDayNumber(PackedDate(b)) - DateToDayNumber(PackedDate(a)); }

// The stored range still describes what is shown: the limit is on and either its end is not fixed,
// or the display ends at the stored end or at the last price date.
bool RangeAgreesWithDisplay(const DateRangeSetting& s, const DisplayRange& display, int32_t lastPriceDate)
{
    return (s.word & kRangeLimitOn) &&
           (display.end == s.end || !(s.word & kRangeEndFixed) || display.end == lastPriceDate);
}

// Keeps a computed length within the 16-bit field and never 0: 0 becomes 1 and 70000 becomes
// 65535.
uint16_t ClampLength(int64_t length) { return uint16_t(std::clamp<int64_t>(length, 1, 0xFFFF)); }

} // namespace

void ComputeDisplayRange(DateRangeSetting& s, const DayRecord* days, int32_t count, DisplayRange& display)
{
    const int32_t n = days ? CountDays(days, count) : 0;
    const int32_t first = n ? days[0].date : 0;
    const int32_t last = n ? days[n - 1].date : 0;
    // Without an active limit, or with no loaded days, the whole loaded span is shown (both 0 for
    // no days).
    if (!(s.word & kRangeLimitOn) || n == 0) {
        display = {first, last};
        return;
    }
    const int unit = s.word & kRangeUnitBits;
    if (unit == 0 && s.length < 5)
        s.length = 5;
    // A limit with none of the length, start or end bits is read as a length counted back from the
    // end.
    if (!(s.word & (kRangeHasLength | kRangeStartFixed | kRangeEndFixed)))
        s.word |= kRangeHasLength;
    const bool hasLength = s.word & kRangeHasLength, startFixed = s.word & kRangeStartFixed,
               endFixed = s.word & kRangeEndFixed;
    int32_t start = first, end = last;
    // Length without a fixed start: counted back from the last day, or from the fixed end when
    // that is earlier.
    if (hasLength && !startFixed) {
        if (endFixed && s.end < end)
            end = s.end;
        start = AddToDate(PackedDate(end), -int32_t(s.length), unit);
    } else if (startFixed && !endFixed) {
        start = s.start;
        if (hasLength)
            end = AddToDate(PackedDate(start), s.length, unit);
    } else if (startFixed && endFixed) {
        start = s.start;
        end = s.end;
    } else if (endFixed) {
        end = s.end;
    }
    end = std::min(end, last);
    // Both ends are snapped onto loaded days: start to the first on or after it, end to the last
    // on or before it.
    auto atOrAfter = std::find_if(days, days + n, [start](const DayRecord& d) { return d.date >= start; });
    if (atOrAfter != days + n)
        start = atOrAfter->date;
    for (int32_t i = n - 1; i >= 0; --i)
        if (days[i].date <= end) {
            end = days[i].date;
            break;
        }
    // Asking again for the range already shown, or a display collapsed to one date, falls back to
    // the whole loaded span.
    const bool sameAsShown = display.start != display.end && display.start == start && display.end == end;
    if (sameAsShown || display.start == display.end) {
        display = {first, last};
        return;
    }
    display = {std::clamp(start, first, last), std::clamp(end, first, last)};
}

void ApplyRangeLimit(DateRangeSetting& s, int32_t months, const DisplayRange& display, int32_t lastPriceDate)
{
    // Keeps all bits but the unit; the old bits are dropped when the limit was off or its fixed
    // end no longer matches the display.
    uint16_t w = s.word & uint16_t(~kRangeUnitBits);
    if (!(s.word & kRangeLimitOn))
        w = 0;
    else if ((s.word & kRangeEndFixed) && display.end != s.end && display.end != lastPriceDate)
        w = 0;
    // A display ending before the latest price pins the end there; one ending at it leaves the end
    // free so the range follows new prices.
    if (display.end != lastPriceDate) {
        s.end = uint16_t(display.end);
        w |= kRangeEndFixed;
    } else {
        w &= uint16_t(~kRangeEndFixed);
    }
    if ((w & kRangeStartFixed) && (w & kRangeEndFixed))
        w &= uint16_t(~kRangeStartFixed);
    // 24 months store unit 3 with length 2; 6 months store unit 2 with length 6.
    const bool years = months % 12 == 0;
    s.length = ClampLength(years ? months / 12 : months);
    s.word = uint16_t((years ? 3 : 2) | w | kRangeLimitOn | kRangeHasLength);
}

bool IsRangeLimit(const DateRangeSetting& s, int32_t months)
{
    // Both the limit and the length bits must be set; 12 months match unit 3 length 1 but not unit
    // 2 length 12.
    if ((s.word & (kRangeLimitOn | kRangeHasLength)) != (kRangeLimitOn | kRangeHasLength))
        return false;
    const int unit = s.word & kRangeUnitBits;
    // A whole number of years is checked only when stored as years.
    return (unit == 2 && months % 12 != 0 && s.length == months) || (unit == 3 && months % 12 == 0 && s.length == months / 12);
}

bool ChangeVisibleRange(DateRangeSetting& s, bool increase, const DisplayRange& display, int32_t firstPriceDate,
                        int32_t lastPriceDate)
{
    if (increase && !(display.start > firstPriceDate))
        return false;
    const int32_t shownDays = DaysFromTo(display.start, display.end);
    int64_t length = s.length;
    // A setting that no longer describes the display is rebuilt: increase starts from the shown
    // days, reduce from length 1, which falls into the shown-days case below.
    if (!RangeAgreesWithDisplay(s, display, lastPriceDate)) {
        s.word = increase ? uint16_t(kRangeLimitOn | kRangeHasLength) : 0;
        length = increase ? shownDays : 1;
    }
    // At the latest price the end is freed; increasing also clears the unit, so the length becomes
    // the shown day count in unit 0.
    if (display.end == lastPriceDate) {
        s.word &= uint16_t(increase ? ~(kRangeEndFixed | kRangeUnitBits) : ~kRangeEndFixed);
        length = increase ? shownDays : 1;
    } else {
        s.word |= kRangeEndFixed;
        s.end = uint16_t(display.end);
    }
    const float factor = increase ? 1.5f : kReduceFactor;
    // Both ends fixed: the stored span is scaled instead and becomes a length back from the fixed
    // end, in unit 0.
    if ((s.word & kRangeStartFixed) && (s.word & kRangeEndFixed)) {
        s.word = kRangeLimitOn | kRangeHasLength | kRangeEndFixed;
        length = int64_t(float(DaysFromTo(s.start, s.end)) * factor);
    } else if (increase) {
        length = int64_t(float(length) * factor);
    } else if (length < 2) {
        s.word = uint16_t((s.word & ~0x7F) | kRangeLimitOn | kRangeHasLength);
        length = int64_t(float(shownDays) * factor);
    } else {
        // Reduce rounds: 3 gives 2 (2.001), 60 gives 40 (40.02).
        length = int64_t(std::round(float(length) * factor));
    }
    s.word &= uint16_t(~kRangeStartFixed);
    s.length = ClampLength(length);
    return true;
}

int32_t AxisEndWithFuture(const FutureSetting& future, const DisplayRange& display, int32_t lastShown)
{
    if (!future.on)
        return lastShown;
    int unit = future.unit;
    int32_t amount = future.amount;
    // A percentage becomes days so the future takes that share of the whole axis: 300 shown days
    // at 25% add 300*25/75 = 100, a quarter of 400. The cap at 75 keeps the divisor at 25 or more.
    if (unit == 4) {
        amount = std::min(amount, 75);
        amount = DaysFromTo(display.start, display.end) * amount / (100 - amount);
        unit = 0;
    }
    return AddToDate(PackedDate(lastShown), amount, unit);
}

bool FutureFitsCalendar(const FutureSetting& future, const DisplayRange& display, int32_t lastShown)
{
    if (!future.on || future.amount == 0 || lastShown <= 0)
        return true;
    // A percentage that comes to no days, such as 10 shown days at 5% (50/95 = 0), fits.
    if (future.unit == 4) {
        const int32_t percent = std::min<int32_t>(future.amount, 75);
        if (DaysFromTo(display.start, display.end) * percent / (100 - percent) <= 0)
            return true;
    }
    // Any other amount moves the date; a date left as it was would have passed the last held one.
    return AxisEndWithFuture(future, display, lastShown) != lastShown;
}

int32_t DynamicBarCode(int32_t n, double pixelsPerRecord, int32_t smallestWidth)
{
    if (smallestWidth <= 0)
        return 1;
    // fit is how many bars of the smallest width the records' pixels hold; n/fit is rounded up
    // unless the excess is under 0.1. 500 records at 0.8 pixels with width 5 give fit 80 and 7.15,
    // so 7 days, which becomes code 6, two weeks. With fit 0 one bar takes all n records.
    const int32_t fit = int32_t(std::trunc(n * pixelsPerRecord)) / smallestWidth;
    int32_t days = fit != 0 ? int32_t(double(n) / fit + 0.9) : n;
    days = std::max(days, 1);
    return days < 5 ? days : (days - 1) / 5 + 5;
}

// Codes 5 and up are weeks of five trading days, so code 6 is 10 days; 0 and below act as 1.
int32_t DaysPerBar(int32_t code) { return code <= 4 ? std::max(code, 1) : (code - 4) * 5; }

BarScale ComputeBarScale(const BarScaleInput& in)
{
    BarScale out;
    const int32_t width = in.paneRight - in.paneLeft;
    // Panes 50 pixels wide or less, or nothing visible, get the default scale.
    if (width <= 50 || in.visibleCount <= 0)
        return out;
    if (in.boxWidth > 0) {
        out.lastBarIndex = std::max(in.lastBarIndex, 1);
        out.pixelsPerBar = in.boxWidth;
        out.leftMargin = out.rightMargin = 0;
        // Box charts use fixed columns and no margins; firstX is column 0's centre shifted by the
        // first shown column: left 100, width 10, first column 3 give 75.
        out.firstX = in.paneLeft + in.boxWidth / 2 - in.boxFirstColumn * in.boxWidth;
        out.code = 0;
        out.drawWidth = std::max(in.boxWidth - 2 * in.boxMargin, 1);
        return out;
    }
    int32_t smallest = 0;
    if (in.style != 0 && in.fromMarkedVisible > 0) {
        const int32_t w = in.penWidth;
        // The narrowest bar that still shows its style for pen width w: 3w+2 for style 4, w+2 for
        // style 3, else w plus three ticks plus 1; only set for a nonzero style with a marked
        // record visible.
        smallest = in.style == 4 ? 3 * w + 2 : in.style == 3 ? w + 2 : w + 3 * in.tickWidth + 1;
        out.rightMargin = smallest / 2;
        if (in.firstVisibleMarked)
            out.leftMargin = (in.style == 4 || in.style == 1) ? smallest / 2 : w;
    }
    out.lastBarIndex = std::max(in.lastBarIndex, 1);
    // The band between the margins is split into lastBarIndex gaps, so bar 0 sits at firstX and
    // the last bar on the right margin.
    out.pixelsPerBar = double(width - out.leftMargin - out.rightMargin) / out.lastBarIndex;
    out.firstX = in.paneLeft + out.leftMargin;
    // Price editing forces one day per bar; a setting of 0 asks for the dynamic code, which needs
    // a smallest width, else 1.
    if (in.priceEdit)
        out.code = 1;
    else if (in.barCode == 0)
        out.code = smallest ? DynamicBarCode(in.fromMarkedVisible, out.pixelsPerBar, smallest) : 1;
    else
        out.code = in.barCode;
    // The drawn width is 40% of the bar's pixel span, capped at 48 for style 4 and 16 otherwise,
    // times the print scale: 10 days at 5 pixels give 20, capped at 16.
    const int32_t limit = int32_t(in.printScale * (in.style == 4 ? 48 : 16));
    auto drawWidth = [&] {
        return std::clamp(int32_t(std::lround(DaysPerBar(out.code) * out.pixelsPerBar * 0.4)), 0, limit);
    };
    out.drawWidth = drawWidth();
    if (!smallest)
        return out;
    // A bar reaches half its drawn width (and its right pixel) either side of its x: the margins keep
    // the first and last bars whole inside the band. Wider margins only narrow the bars.
    const int32_t half = std::max(out.drawWidth / 2, 1);
    // Margins only grow, the left one only when the first visible record is marked, and the scale
    // is recomputed just once.
    const int32_t left = in.firstVisibleMarked ? std::max(out.leftMargin, half + 1) : out.leftMargin;
    const int32_t right = std::max(out.rightMargin, half + 2);
    if (left == out.leftMargin && right == out.rightMargin)
        return out;
    out.leftMargin = left;
    out.rightMargin = right;
    out.pixelsPerBar = double(width - left - right) / out.lastBarIndex;
    out.firstX = in.paneLeft + left;
    out.drawWidth = drawWidth();
    return out;
}

bool StartsNewWeek(const DayRecord& day, const DayRecord& next)
{
    // A date-0 next record, a gap of over 5 days, or a weekday that does not increase (Friday then
    // Monday) ends the week.
    return next.date == 0 || DaysFromTo(day.date, next.date) > 5 || next.weekday <= day.weekday;
}

std::vector<FoldedBar> FoldBars(const DayRecord* days, int32_t count, int32_t first, int32_t shownEnd, int32_t code)
{
    std::vector<FoldedBar> bars;
    if (!days || code < 1)
        return bars;
    // Weekly codes close a bar after that many week ends, day codes after code days: code 3 folds
    // days in threes, code 6 spans two weeks.
    const int32_t weeks = code >= 5 ? code - 4 : 0;
    int32_t inBar = 0, weekEnds = 0;
    for (int32_t i = std::max(first, 0); i < count && days[i].date != 0 && days[i].date <= shownEnd; ++i) {
        const DayRecord& d = days[i];
        if (inBar == 0) {
            // A new bar takes the day's prices and date as they stand; later days widen high and
            // low, replace the close and add volume.
            bars.push_back({{d.open, d.high, d.low, d.close, d.volume}, i, i, d.date});
        } else {
            BarValues& b = bars.back().values;
            b.high = std::max(b.high, d.high);
            b.low = std::min(b.low, d.low);
            b.close = d.close;
            b.volume += d.volume;
            bars.back().last = i;
        }
        ++inBar;
        const bool weekEnd = i + 1 >= count || StartsNewWeek(d, days[i + 1]);
        weekEnds += weekEnd ? 1 : 0;
        if (weeks ? weekEnds >= weeks : inBar >= code) {
            inBar = 0;
            weekEnds = 0;
        }
    }
    return bars;
}

PriceRange GetPriceRange(const DayRecord* days, int32_t count, int32_t firstVisible, int32_t lastDate, int style,
                         bool trainingShown, bool scaleBit80)
{
    PriceRange r;
    for (int32_t i = std::max(firstVisible, 0); days && i < count && days[i].date != 0 && days[i].date <= lastDate;
         ++i) {
        // Closes always count; styles 1-4 add highs and lows, only for days that have open, high
        // and low.
        r.low = std::min(r.low, days[i].close);
        r.high = std::max(r.high, days[i].close);
        if (style >= 1 && style <= 4 && HasOhlc(days[i])) {
            r.low = std::min(r.low, days[i].low);
            r.high = std::max(r.high, days[i].high);
        }
    }
    if (!trainingShown)
        return r;
    if (r.Empty())
        return {1, 100};
    if (scaleBit80) {
        r.high *= 1.4f;
        r.low *= 0.8333333f;
    } else {
        // Widens 1.5 times about the middle: 10..20 becomes 7.5..22.5.
        const float middle = (r.high + r.low) / 2, half = 0.75f * (r.high - r.low);
        r.high = middle + half;
        r.low = middle - half;
    }
    r.low = std::max(r.low, 1.0f);
    return r;
}

std::string NoDataMessage(const NoDataInput& in)
{
    static const char* const kNoPricesInRange = "No prices in the current range^^(Double-click to show the full range)";
    std::string message;
    if (!in.hasPriceStream && !in.graphKindBits)
        message = "Not enough data";
    // The middle checks apply only when there is no prices array or it holds records.
    if (!in.pricesArray || in.count > 0) {
        if (in.pricesArray && in.count > 0 && in.visible == 0)
            message = kNoPricesInRange;
        if (!in.hasRecord)
            message = "Not enough data within the current range";
        if (in.startAfterEnd)
            message = in.limitOn ? kNoPricesInRange : "Not enough data";
    }
    if (in.pricesArray && in.count == 0)
        message = "No price data";
    return message;
}

std::vector<std::string> SplitChartText(const std::string& text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    // "a^^b" gives two lines; a trailing "^^" adds an empty last line, and empty text gives one
    // empty line.
    for (size_t at; (at = text.find("^^", from)) != std::string::npos; from = at + 2)
        lines.push_back(text.substr(from, at - from));
    lines.push_back(text.substr(from));
    return lines;
}

int32_t PositionKeyToDate(int32_t key)
{
    // The low byte is the position in the bar in 255ths; from 201 on, the key is taken as the next
    // weekday.
    const int32_t date = key >> 8;
    return (key & 0xFF) >= 201 ? NextWeekday(PackedDate(date)) : date;
}

int32_t XToBarIndex(int32_t x, int32_t bandLeft, double pixelsPerBar, int32_t lastBarIndex)
{
    if (pixelsPerBar <= 0)
        return 0;
    // Truncates toward zero, then clamps: band left 10, 4 pixels per bar, x 23 gives 3 and x 5
    // gives 0.
    return std::clamp(int32_t((x - bandLeft) / pixelsPerBar), 0, std::max(lastBarIndex, 0));
}

int32_t XTableIndex(const int32_t* table, int32_t count, int32_t x)
{
    if (!table || count <= 0)
        return 0;
    // Table {10, 20, 30}: x 25 and x 20 give 1, since a bar's own x belongs to it; x 5 gives 0.
    const int32_t* after = std::upper_bound(table, table + count, x);
    return after == table ? 0 : int32_t(after - table) - 1;
}

int32_t XTableFraction(const int32_t* table, int32_t count, int32_t index, int32_t x)
{
    if (!table || index < 0 || index + 1 >= count)
        return 0;
    const int32_t gap = table[index + 1] - table[index];
    if (gap <= 0)
        return 0;
    // Capped at 254 so it never names the next bar: between 10 and 20, x 15 gives 127. The last
    // bar and equal neighbours give 0.
    return std::clamp(int32_t(int64_t(x - table[index]) * 255 / gap), 0, 254);
}

int32_t XTableX(const int32_t* table, int32_t count, int32_t index, int32_t fraction)
{
    if (!table || count <= 0)
        return 0;
    index = std::clamp(index, 0, count - 1);
    if (index + 1 >= count)
        return table[index];
    // Truncated: 10 to 20 at 127 gives 14, so a round trip from 15 lands a pixel short. The last
    // bar ignores the fraction.
    return table[index] + int32_t(int64_t(table[index + 1] - table[index]) * fraction / 255);
}

namespace {

CursorStep StepNarrowBar(const CursorStepInput& in, int direction)
{
    // Needs a non-empty table. A neighbour inside it is taken with its bar known; past either end
    // the pointer keeps the current bar's x and scrolls if allowed (bar -1), else stays on that
    // bar.
    const int32_t bar = std::clamp(in.bar, 0, in.count - 1), next = bar + direction;
    if (next >= 0 && next < in.count)
        return {in.table[next], 0, next};
    const bool scroll = direction < 0 ? in.canScrollBack : in.canScrollOn;
    return scroll ? CursorStep{in.table[bar], direction, -1} : CursorStep{in.table[bar], 0, bar};
}

} // namespace

CursorStep StepCursor(const CursorStepInput& in, int32_t x, int direction)
{
    // Bars a pixel wide or less cannot be told apart by x, so steps count bars instead.
    if (in.pixelsPerBar <= 1 && in.table && in.count > 0)
        return StepNarrowBar(in, direction);
    const double half = in.pixelsPerBar / 2;
    if (direction < 0 && x - in.bandLeft <= half && in.canScrollBack)
        return {x, -1};
    if (direction > 0 && in.bandRight - x <= half && in.canScrollOn)
        return {x, 1};
    int32_t next = x + direction;
    if (in.table && in.count > 0) {
        const int32_t index = XTableIndex(in.table, in.count, x);
        const int32_t neighbour = std::clamp(index + direction, 0, in.count - 1);
        next = in.table[neighbour];
        // Right of the bar's own x, a step left first goes back to it.
        if (direction < 0 && x > in.table[index])
            next = in.table[index];
    }
    // At the table's end the neighbour is the bar itself, so this forces a one-pixel move: table
    // {10, 20, 30}, x 30, right gives 31, then clamped to the band.
    if (direction > 0)
        next = std::max(next, x + 1);
    else
        next = std::min(next, x - 1);
    return {std::clamp(next, in.bandLeft, in.bandRight), 0};
}

std::string GetTrendRateText(PackedDate date1, float value1, PackedDate date2, float value2, bool logScale)
{
    // n is one less than the trading-day count between the dates; at 1 or less no rate is given.
    const int32_t n = std::max(CountTradingDays(date1, date2) - 1, 0);
    if (n <= 1)
        return {};
    // Rates scale to 250 trading days a year: 100 to 110 over n = 250 gives "+10.00 p.a." linear
    // and "+10.00% p.a." compounded on a log scale.
    if (!logScale)
        return StringPrintf("%+.2f p.a.", (double(value2) - value1) * 250 / n);
    if (value1 <= 0 || value2 <= 0)
        return {};
    return StringPrintf("%+.2f%% p.a.", (std::exp(std::log(double(value2) / value1) * 250 / n) - 1) * 100);
}

std::string GetBarPeriodLabel(int32_t code, bool dynamic)
{
    std::string label = code < 5 ? StringPrintf("%d day bars", code) : StringPrintf("%d week bars", code - 4);
    return dynamic ? label + " (dyn.)" : label;
}

std::string ZoomRangeText(bool from, PackedDate date)
{
    return StringPrintf(from ? "From %i/%i/%02i" : "To %i/%i/%02i", DayOfMonth(date), MonthOfYear(date), TwoDigitYear(date));
}

namespace {

// The decimals that show every step of the price unit: a quarter penny needs two ("15.25p"), a half
// one. Units finer than 1/10,000 show four.
int UnitDecimals(float unit)
{
    // Zero, negative, NaN or units of 1 or more show no decimals.
    if (!(unit > 0) || unit >= 1)
        return 0;
    constexpr int kMostDecimals = 4;
    double steps = unit;
    for (int decimals = 0; decimals < kMostDecimals; ++decimals, steps *= 10)
        if (std::fabs(steps - std::round(steps)) < steps * 1e-4)
            return decimals;
    return kMostDecimals;
}

} // namespace

std::string FormatPriceInUnit(float value, float unit, char minor)
{
    const int decimals = UnitDecimals(unit);
    // The magnitude is formatted so grouping works on the whole-number digits alone; the sign is
    // added back.
    const std::string digits = StringPrintf("%.*f", decimals, std::fabs(double(value)));
    const size_t point = digits.find('.');
    // No minus for a value that rounds to all zeros, so -0.001 at two decimals reads "0.00".
    const bool negative = value < 0 && digits.find_first_not_of("0.") != std::string::npos;
    const bool pounds = minor == kPoundSign;
    return (negative ? "-" : "") + (pounds ? std::string(1, minor) : "") + GroupThousands(digits.substr(0, point)) +
           (point == std::string::npos ? "" : digits.substr(point)) + (minor && !pounds ? std::string(1, minor) : "");
}

std::string PriceReadoutText(const DayRecord& day, const DayRecord* previous, char minor)
{
    const bool suspended = (day.modeMarks & kDayMarkF) != 0;
    const float change = previous ? day.close - previous->close : 0.0f;
    std::string price = FormatPriceInUnit(day.close, day.unit, minor);
    if (change == 0)
        price += suspended ? " (Susp.)" : " no change";
    else
        price += "  " + std::string(change > 0 ? "+" : "") + FormatPriceInUnit(change, day.unit, minor) +
                 (suspended ? " (Susp.)" : "");
    return FormatDate(day.date) + ", " + price;
}

std::string OhlcReadoutText(const DayRecord& day, char minor)
{
    return "OHLC " + FormatPriceInUnit(day.open, day.unit, minor) + ", " + FormatPriceInUnit(day.high, day.unit, minor) +
           ", " + FormatPriceInUnit(day.low, day.unit, minor) + ", " + FormatPriceInUnit(day.close, day.unit, minor);
}

std::string VolumeAmountText(float volume)
{
    // As the lists show amounts: whole numbers below a thousand, then one decimal and "k", "m" or "b".
    if (std::fabs(volume) < 1000)
        return StringPrintf("%.0f", double(volume));
    ValueTextRequest request;
    request.value = volume;
    request.style = kStyleScaleSuffix | 1;
    FormatValueText(request);
    return request.suffix ? request.out + request.suffix : request.out;
}

std::string VolumeReadoutText(float volume) { return "Volume " + VolumeAmountText(volume); }

PriceSummary GetPriceSummary(const DayRecord* days, int32_t count, int32_t firstDate, int32_t lastDate)
{
    PriceSummary s;
    // Picks out records within the dates up to the first date-0 one; open is the first such day's
    // close, and with none days stays 0 and high and low keep their extremes.
    for (int32_t i = 0; days && i < count && days[i].date != 0; ++i) {
        const DayRecord& d = days[i];
        if (d.date < firstDate || d.date > lastDate)
            continue;
        if (s.days++ == 0)
            s.open = d.close;
        s.high = std::max(s.high, d.high);
        s.low = std::min(s.low, d.low);
        s.close = d.close;
        s.volume += d.volume;
    }
    return s;
}

int TimeAxisLevel(int32_t tradingDays, int32_t slots)
{
    static constexpr std::array<int32_t, 8> kDays = {2, 8, 50, 120, 360, 720, 2400, 4800};
    static constexpr std::array<int32_t, 8> kPerSlot = {1, 2, 4, 30, 90, 180, 365, 1825};
    const int32_t perSlot = tradingDays / std::max(slots, 1);
    // l0 counts the thresholds the total exceeds, l1 those the days per slot exceed: 1000 days
    // over 10 slots give l0 6, l1 5, so level 5.
    const int l0 = int(std::count_if(kDays.begin(), kDays.end(), [&](int32_t v) { return tradingDays > v; }));
    const int l1 = int(std::count_if(kPerSlot.begin(), kPerSlot.end(), [&](int32_t v) { return perSlot > v; }));
    const int top = std::max(l0, l1);
    // A total far beyond what the slots need keeps the level near l1: 5000 days over 1000 slots
    // give l0 8, l1 3, so level 4.
    if (top - l1 >= 3)
        return l1 + 1;
    if (top - l1 < 2) {
        if (top == 8)
            return 7;
        if (l1 <= 1)
            return 1;
    }
    return (l1 + top) / 2;
}

std::vector<AxisLabel> TimeAxisLabels(const std::vector<std::pair<PackedDate, int32_t>>& dated, int level, int gridMode)
{
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::vector<AxisLabel> labels;
    PackedDate previous = 0;
    uint8_t previousWeekday = 0;
    int dayCount = 0;
    for (const auto& [date, x] : dated) {
        const uint8_t weekday = uint8_t(WeekdayOf(date) + 1);
        AxisLabel label{x, {}, 0, 0, false};
        const int month0 = MonthField(date), year = TwoDigitYear(date);
        if (previous != 0 && YearField(date) != YearField(previous)) {
            label.kind = 2;
            label.text = StringPrintf("'%02i ", year);
            // Year ticks lengthen at low levels and, at high ones, in years divisible by 5 and 10:
            // level 2 gives 3, level 6 in year 20 gives 3.
            label.tick = (level < 6 ? 2 : 1) + (level < 4) + (level > 3 && year % 5 == 0) + (level >= 6 && year % 10 == 0);
        } else if (previous != 0 && month0 != MonthField(previous)) {
            // Months show all below level 4, every third at 4 and every sixth at 5, by the
            // zero-based month field.
            const bool shown = level < 4 || (level == 4 && month0 % 3 == 0) || (level == 5 && month0 % 6 == 0);
            if (shown) {
                label.kind = 1;
                label.text = std::string(kMonths[month0]) + " ";
                label.tick = (level < 3 ? 2 : 1) + (level >= 1 && level <= 4 && month0 % 6 == 0) +
                             (level >= 1 && level <= 3 && month0 % 3 == 0);
            }
            // Alternate-day labels at level 1 restart with each month.
            dayCount = 0;
        } else {
            const bool newWeek = previous == 0 || weekday <= previousWeekday || DaysFromTo(previous, date) > 5;
            const bool shown = level == 0 || (level == 1 && dayCount % 2 == 0) || (level == 2 && newWeek);
            if (shown) {
                label.text = StringPrintf("%i ", DayOfMonth(date));
                label.tick = 1;
            }
            ++dayCount;
        }
        if (!label.text.empty()) {
            // A grid line when the tick exceeds 2 for years or 3 otherwise, lowered by gridMode:
            // at mode 0 a year tick of 3 or a month tick of 4 gets one.
            const int threshold = (label.kind == 2 ? 2 : 3) - gridMode;
            label.grid = gridMode >= 0 && label.tick > threshold;
            labels.push_back(std::move(label));
        }
        previous = date;
        previousWeekday = weekday;
    }
    return labels;
}

} // namespace qv
