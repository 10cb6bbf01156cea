// The indicator crosses of the intraday alarms, computed with the chart's streaming calculators.
#include "realtime/alarms/IndicatorAlarms.h"

#include "chartmodel/AverageCalcs.h"
#include "chartmodel/IndicatorCalc.h"
#include "chartmodel/IndicatorRecord.h"
#include "chartmodel/OscillatorCalcs.h"
#include "core/MovingAverage.h"
#include "core/StringPrintf.h"
#include "realtime/alarms/AlarmRules.h"

#include <cstdint>
#include <memory>

namespace qv {
namespace {

// The indicator number given to IndicatorRecord::Of when the stochastic record is built for
// StochasticCrosses.
constexpr uint8_t kIndicatorStochastic = 12;

// Copies the four prices of an alarm bar into a chart Bar and sets its fifth field to zero.
Bar ToBar(const AlarmBar& b) { return Bar{b.open, b.high, b.low, b.close, 0}; }

// Returns 1 when a is above b, -1 when below and 0 when they are equal, so a bar where the two
// lines touch gets no side.
int Sign(float a, float b) { return a > b ? 1 : a < b ? -1 : 0; }

// The sign rule of MACD and stochastic signal crosses: a non-zero sign that differs from the last
// non-zero sign of the two bars before.
bool SignCross(const std::vector<int>& signs, size_t i)
{
    // A cross needs two earlier bars to compare with, and a bar whose lines are level never
    // reports one.
    if (i < 2 || signs[i] == 0)
        return false;
    // A level bar just before is skipped by looking one bar further back. For signs -1, 0, 1 this
    // gives -1, which differs from 1, so it is a cross; for signs 1, 1, 1 it is not.
    const int before = signs[i - 1] != 0 ? signs[i - 1] : signs[i - 2];
    // When both earlier bars were level there is no side to leave, so no cross is reported.
    return before != 0 && before != signs[i];
}

void Add(std::vector<IndicatorCross>& out, int32_t kind, uint32_t time, std::string text)
{
    out.push_back({kind, time, std::move(text)});
}

// Builds an average of the given type and period, runs Prepare with outputs that are ignored, and
// primes it with the first close so the first values start from that price.
std::unique_ptr<CMovingAverage> Average(int32_t type, int32_t period, double first)
{
    auto a = CreateMovingAverage(type, IndicatorPeriod(period), 0, 0);
    int32_t needed = 0, leadIn = 0;
    a->Prepare(needed, leadIn);
    a->Prime(first);
    return a;
}

// Each step feeds one close and then drops the oldest value, and every call in AverageCrosses goes
// through here.
double NextAverage(CMovingAverage& a, double value)
{
    const double v = a.Next(value);
    a.DropOldest();
    return v;
}

} // namespace

// Turns the start time into a bar count from the first bar. For example, first 1000, start 1600
// and length 300 give (1600-1000)/300 = 2. A non-positive length or a start at or before the first
// bar gives 0.
size_t BarSeries::StartIndex() const
{
    if (barLength <= 0 || startTime <= firstTime)
        return 0;
    return size_t((startTime - firstTime) / barLength);
}

// Counts of zero or less mean a test is off, since the global dialog stores an unchecked test's
// count as a negative number.
bool AnyIndicatorTestOn(const RTAlarmSettings& s)
{
    return s.maOn || s.macdLong > 0 || s.rsiCount > 0 || s.stochCount > 0;
}

// Results are appended test by test, in the order averages, MACD, RSI and stochastic, so the list
// is not sorted by time.
std::vector<IndicatorCross> FindIndicatorCrosses(const BarSeries& series, const RTAlarmSettings& s, std::string_view zone)
{
    std::vector<IndicatorCross> out;
    if (series.bars.empty())
        return out;
    auto append = [&out](std::vector<IndicatorCross> more) {
        out.insert(out.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    };
    if (s.maOn)
        append(AverageCrosses(series, s, zone));
    if (s.macdLong > 0)
        append(MacdCrosses(series, s, zone));
    if (s.rsiCount > 0)
        append(RsiCrosses(series, s, zone));
    if (s.stochCount > 0)
        append(StochasticCrosses(series, s, zone));
    return out;
}

std::vector<IndicatorCross> MacdCrosses(const BarSeries& series, const RTAlarmSettings& s, std::string_view zone)
{
    std::vector<IndicatorCross> out;
    const size_t start = series.StartIndex();
    // SignCross needs two bars before the first reported one. With start 5, at least 8 bars are
    // needed.
    if (series.bars.size() < start + 3)
        return out;
    CMACDCalc calc(s.macdShort, s.macdLong, s.macdSignal, series.bars[0].close);
    std::vector<int> signs(series.bars.size(), 0);
    // Every bar, including those before the start index, goes through the calculator and fills
    // signs, so the first reported bar has warmed-up values and earlier signs to compare with.
    for (size_t i = 0; i < series.bars.size(); ++i) {
        const float* v = calc.AddValue(ToBar(series.bars[i]));
        // The sign is taken from the calculator's second output compared with its first.
        signs[i] = Sign(v[1], v[0]);
        if (i >= start && SignCross(signs, i))
            Add(out, kAlarmMacd, series.TimeOf(i), "MACD cross at " + AlarmTimeText(series.TimeOf(i), zone));
    }
    return out;
}

std::vector<IndicatorCross> RsiCrosses(const BarSeries& series, const RTAlarmSettings& s, std::string_view zone)
{
    std::vector<IndicatorCross> out;
    const size_t start = series.StartIndex();
    if (series.bars.size() <= start)
        return out;
    std::unique_ptr<CIndicatorCalc> calc;
    const float first = series.bars[0].close;
    // Smoothing 3 selects the Wilder calculator. Otherwise 2 passes true to CRSICalc and any other
    // value passes false.
    if (s.rsiSmoothing == 3)
        calc = std::make_unique<CWilderRSICalc>(s.rsiCount, first);
    else
        calc = std::make_unique<CRSICalc>(s.rsiCount, s.rsiSmoothing == 2, first);
    int state = 0;
    for (size_t i = 0; i < series.bars.size(); ++i) {
        const float rsi = calc->AddValue(ToBar(series.bars[i]))[0];
        // The bar's zone is 1 above the high level, -1 below the low level and 0 between them or
        // on either level.
        const int now = rsi > s.rsiHigh ? 1 : rsi < s.rsiLow ? -1 : 0;
        // A report happens on entering a zone that differs from the previous bar's zone. With high
        // 70, RSI 65 then 72 reports "crossed 70%". Staying at 72 reports nothing, and a jump from
        // 72 to 25 reports the low level. The start bar itself only sets the state.
        if (i > start && now != 0 && now != state) {
            const uint32_t t = series.TimeOf(i);
            Add(out, kAlarmRsi, t,
                StringPrintf("RSI crossed %d%% at ", int(now > 0 ? s.rsiHigh : s.rsiLow)) + AlarmTimeText(t, zone));
        }
        // The state follows every bar, including those before the start, so the first reported bar
        // compares with real history.
        state = now;
    }
    return out;
}

std::vector<IndicatorCross> StochasticCrosses(const BarSeries& series, const RTAlarmSettings& s, std::string_view zone)
{
    std::vector<IndicatorCross> out;
    const size_t start = series.StartIndex();
    // The first two bars from the start only set states, so at least one bar past start + 1 is
    // needed.
    if (series.bars.size() < start + 2)
        return out;
    const IndicatorRecord record =
        IndicatorRecord::Of(kIndicatorStochastic, 0, s.stochCount, s.stochSignal, s.stochSlowing, s.stochMaType);
    CStochasticCalc calc(record, ToBar(series.bars[0]));
    std::vector<int> signs(series.bars.size(), 0);
    int level = 0;
    for (size_t i = 0; i < series.bars.size(); ++i) {
        const float* v = calc.AddValue(ToBar(series.bars[i]));
        const float k = v[0], d = v[1];
        // The sign is 1 while the signal line d is above %K and -1 while it is below.
        signs[i] = Sign(d, k);
        const int now = k > s.stochHigh ? 1 : k < s.stochLow ? -1 : 0;
        // The two bars at the start only set the states.
        const bool reporting = i >= start + 2;
        const uint32_t t = series.TimeOf(i);
        // Bit 1 of stochChecks enables level crosses and bit 2 enables signal-line crosses. Both
        // can be reported on the same bar.
        if (reporting && (s.stochChecks & 1) && now != 0 && now != level)
            Add(out, kAlarmStochastic, t,
                StringPrintf("Stoch. osc. level cross %d%% at ", int(now > 0 ? s.stochHigh : s.stochLow)) +
                    AlarmTimeText(t, zone));
        if (reporting && (s.stochChecks & 2) && SignCross(signs, i))
            Add(out, kAlarmStochastic, t, "Stoch. osc. signal cross at " + AlarmTimeText(t, zone));
        level = now;
    }
    return out;
}

// A golden (dead) cross is reported on a decisive bar, where the short average is above (below)
// the long one by more than the trigger margin. It is reported only after an earlier decisive bar
// on the other side, only when both averages have gone beyond their values at that bar, and only
// when neither has moved the opposite way since. Bars within the margin are skipped.
std::vector<IndicatorCross> AverageCrosses(const BarSeries& series, const RTAlarmSettings& s, std::string_view zone)
{
    std::vector<IndicatorCross> out;
    const size_t start = series.StartIndex();
    const auto& bars = series.bars;
    if (bars.size() <= start)
        return out;
    auto shortAverage = Average(s.shortType, s.shortCount, bars[0].close);
    // Both averages start from the first close, so they begin level, and no bar is decisive until
    // the closes move them apart.
    auto longAverage = Average(s.longType, s.longCount, bars[0].close);
    // Armed for a golden cross after a bar clearly below, for a dead cross after one clearly above.
    bool armedGolden = false, armedDead = false;
    double decisiveShort = 0, decisiveLong = 0;
    bool fell = false, rose = false; // either average moved so bar to bar since the decisive bar
    double lastShort = 0, lastLong = 0;
    // kNone marks that no armed crossing bar has been seen since the last decisive bar.
    constexpr size_t kNone = SIZE_MAX;
    size_t crossing = kNone; // the bar the short average crossed the long one while armed
    for (size_t i = 0; i < bars.size(); ++i) {
        const double sh = NextAverage(*shortAverage, bars[i].close);
        const double lo = NextAverage(*longAverage, bars[i].close);
        if (i > 0) {
            // Bar 0 has no earlier values, so the checks for movement begin at bar 1.
            fell = fell || sh < lastShort || lo < lastLong;
            rose = rose || sh > lastShort || lo > lastLong;
        }
        lastShort = sh;
        lastLong = lo;
        // Remembers the first bar of an unbroken run in which the short average is on the armed
        // side. If that run breaks before a decisive bar, it is forgotten.
        if ((armedGolden && sh > lo) || (armedDead && sh < lo)) {
            if (crossing == kNone)
                crossing = i;
        } else {
            crossing = kNone;
        }
        // The margin is a percentage of the short average. With sh 101, lo 99 and trigger 1, m is
        // 1.01, and 101 > 100.01 makes the bar "above".
        const double m = sh * s.triggerLevel * 0.01;
        const bool above = sh > lo + m, below = sh + m < lo;
        if (!above && !below)
            continue;
        // The report carries the time of the first bar where the averages crossed, not the later
        // bar where the gap became decisive.
        const size_t at = crossing == kNone ? i : crossing;
        const uint32_t t = series.TimeOf(at);
        // The first decisive bar can never report, because nothing is armed yet. Bars before the
        // start index arm and disarm but do not report.
        if (above && armedGolden && i >= start && sh > decisiveShort && lo > decisiveLong && !fell && (s.maCrossFlags & 1))
            Add(out, kAlarmGoldenCross, t, "Golden cross at " + AlarmTimeText(t, zone));
        if (below && armedDead && i >= start && sh < decisiveShort && lo < decisiveLong && !rose && (s.maCrossFlags & 2))
            Add(out, kAlarmDeadCross, t, "Dead cross at " + AlarmTimeText(t, zone));
        // A decisive bar arms only the opposite cross, so two golden crosses in a row need a
        // decisive bar below between them.
        armedDead = above;
        armedGolden = below;
        decisiveShort = sh;
        decisiveLong = lo;
        // Every decisive bar becomes the new reference: its values are kept, the movement flags
        // are cleared and any pending crossing bar is dropped.
        fell = rose = false;
        crossing = kNone;
    }
    return out;
}

} // namespace qv
