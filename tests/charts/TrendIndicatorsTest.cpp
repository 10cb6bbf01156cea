// The trend, volatility and statistics group of the indicator windows: each type's lines, lead-in,
// levels and range rule over one history, the values against their public definitions (or the
// group's own seeding where it has one), and the group's edge cases.
#include "charts/PadValueRange.h"
#include "charts/StudyPass.h"
#include "devtools/lib/SyntheticDays.h"
#include "support/IndicatorDays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <numeric>

namespace qv {
namespace {

using test::RunIndicator;

// Against stores this id in the record's second period, and the stubbed loader in RunAgainst hands
// back the other share only for it, so any other id gets an empty history.
constexpr uint16_t kOtherId = 0x4321;

// A runner whose other share (correlation, beta) is `other`, or none.
test::Run RunAgainst(IndicatorRecord record, const std::vector<DayRecord>& days, const std::vector<DayRecord>* other,
                     int firstVisible = 0)
{
    // Builds the input by hand rather than through RunIndicator so the share loader can be
    // stubbed; the route's routine writes straight into the run's range and result.
    test::Run run;
    IndicatorInput in;
    in.record = record;
    in.days = days;
    // firstVisible indexes days directly, so it must lie inside the history.
    in.firstVisibleDate = days[size_t(firstVisible)].date;
    // The pointer is captured by value. A null pointer or an unknown id yields an empty vector,
    // which is how the edge-case test makes the second share be gone.
    in.loadShare = [other](uint16_t id, uint32_t) {
        return other && id == kOtherId ? *other : std::vector<DayRecord>{};
    };
    // The route table picks both the routine and its variant from the record's type.
    const IndicatorRoute& route = RouteOf(record.type);
    route.routine(in, run.range, run.result, route.variant);
    return run;
}

IndicatorRecord Against(int type, int n)
{
    // Flags 0, period n, and the second period carrying kOtherId; 0x4321 fits in int16_t, so the
    // cast keeps its value.
    IndicatorRecord r = IndicatorRecord::Of(type, 0, n, int16_t(kOtherId), 0);
    return r;
}

// Another walk on the same days: the closes of a later stretch of a longer history.
std::vector<DayRecord> OtherDays(const std::vector<DayRecord>& days)
{
    // Only the first size - 1 records are rewritten, so the final record keeps its own values.
    const size_t n = days.size() - 1;
    // A history twice as long supplies a later stretch: with 700 days, n is 699 and other[k] takes
    // record 699 + k. Dates, highs, lows and volumes stay those of days, so both shares line up
    // date for date.
    const std::vector<DayRecord> longer = dev::MakeSyntheticDays(int(2 * n));
    std::vector<DayRecord> other = days;
    for (size_t k = 0; k < n; ++k) {
        other[k].close = longer[n + k].close;
        other[k].open = longer[n + k].open;
    }
    return other;
}

// Date-0 records are skipped, so for these histories index k of the result is record k.
std::vector<float> Closes(const std::vector<DayRecord>& days)
{
    std::vector<float> c;
    for (const DayRecord& d : days)
        if (d.date != 0)
            c.push_back(d.close);
    return c;
}

// Divides by size - 1, so it needs at least two values.
double SampleSd(const std::vector<double>& x)
{
    const double mean = std::accumulate(x.begin(), x.end(), 0.0) / double(x.size());
    double s = 0;
    for (double v : x)
        s += (v - mean) * (v - mean);
    return std::sqrt(s / double(x.size() - 1));
}

// Divides by size itself, which suits the SD test comparing against a window of n closes.
double PopulationSd(const std::vector<double>& x)
{
    const double mean = std::accumulate(x.begin(), x.end(), 0.0) / double(x.size());
    double s = 0;
    for (double v : x)
        s += (v - mean) * (v - mean);
    return std::sqrt(s / double(x.size()));
}

// If either series is constant, aa * bb is 0 and the result is 0/0, NaN; the tests call it only on
// walking histories.
double Pearson(const std::vector<double>& a, const std::vector<double>& b)
{
    const double ma = std::accumulate(a.begin(), a.end(), 0.0) / double(a.size());
    const double mb = std::accumulate(b.begin(), b.end(), 0.0) / double(b.size());
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return ab / std::sqrt(aa * bb);
}

// Own rows have no range check; the others name how the expected range is built before padding.
enum class Rule { Own, Data, SymmetricWithZero, DataWithZero, UnitFixed };

struct RowCase {
    IndicatorRecord record;
    size_t lines;
    int32_t leadIn;
    std::vector<double> levels;
    Rule rule;
};

ValueRange Expected(Rule rule, const test::Run& run)
{
    // Starts from an inverted range so the first non-NaN value sets both ends; only the first
    // line's values are scanned.
    ValueRange r{FLT_MAX, -FLT_MAX, 0, 100, 0, 0, nullptr, nullptr};
    for (double v : run.result.lines[0].values)
        if (!std::isnan(v)) {
            r.minimum = std::min(r.minimum, float(v));
            r.maximum = std::max(r.maximum, float(v));
        }
    switch (rule) {
    case Rule::Own: break;
    case Rule::Data: PadValueRange(r, nullptr, kPadMarginOnly); break;
    // Zero is forced inside the range before symmetric padding.
    case Rule::SymmetricWithZero:
        r.minimum = std::min(r.minimum, 0.0f);
        r.maximum = std::max(r.maximum, 0.0f);
        PadValueRange(r, nullptr, kPadSymmetricZero);
        break;
    case Rule::DataWithZero:
        r.minimum = std::min(r.minimum, 0.0f);
        r.maximum = std::max(r.maximum, 0.0f);
        PadValueRange(r, nullptr, kPadMarginOnly);
        break;
    // Ignores the data: 0..1, then the margin.
    case Rule::UnitFixed:
        r.minimum = 0;
        r.maximum = 1;
        PadValueRange(r, nullptr, kPadMarginOnly);
        break;
    }
    return r;
}

TEST(TrendIndicators, EachTypeDrawsItsLinesLevelsAndRange)
{
    // 700 days, so Coppock's lead-in of 291 + 207 = 498 still leaves 201 values.
    const std::vector<DayRecord> days = dev::MakeSyntheticDays(700);
    const std::vector<DayRecord> other = OtherDays(days);
    const RowCase cases[] = {
        {IndicatorRecord::Of(3, 0), 1, 0, {0}, Rule::Own},
        {IndicatorRecord::Of(4, 0, 20), 1, 20, {}, Rule::Data},
        {Against(6, 20), 1, 20, {0}, Rule::SymmetricWithZero},
        {IndicatorRecord::Of(7, 0, 28), 1, 28, {0.5}, Rule::UnitFixed},
        {IndicatorRecord::Of(9, 0, 12, 9), 2, 0, {0}, Rule::Data},
        {IndicatorRecord::Of(13, 0), 1, 291 + 207, {0}, Rule::Data},
        {Against(16, 20), 1, 20, {0}, Rule::SymmetricWithZero},
        {IndicatorRecord::Of(17, 0, 20), 1, 19, {}, Rule::DataWithZero},
        {IndicatorRecord::Of(45, 0, 25), 1, 25 + 18, {}, Rule::Data},
        {IndicatorRecord::Of(49, 0, 30), 1, 1, {0}, Rule::Own},
        {IndicatorRecord::Of(50, 0, 30), 1, 1, {0}, Rule::Data},
        {IndicatorRecord::Of(54, 7, 14), 4, 0, {20, 25}, Rule::Own},
    };
    // Each row is copied, so setting its pens leaves the table untouched.
    for (RowCase c : cases) {
        c.record.pens = {0x11, 0x22, 0x33, 0x44};
        const test::Run run = RunAgainst(c.record, days, &other, 0);
        const int type = c.record.type;
        ASSERT_EQ(run.result.lines.size(), c.lines) << type;
        EXPECT_EQ(run.result.levels, c.levels) << type;
        const IndicatorLine& first = run.result.lines[0];
        EXPECT_EQ(first.leadIn, c.leadIn) << type;
        // One value per record from the first with a value: it lies at its own record's x.
        EXPECT_EQ(first.values.size(), days.size() - 1 - size_t(c.leadIn)) << type;
        EXPECT_FALSE(std::isnan(first.values.front())) << type;
        for (size_t i = 0; i < c.lines; ++i)
            EXPECT_EQ(run.result.lines[i].pen, c.record.pens[i]) << type;
        // Own rows still had their lines, levels, lead-in and pens checked above.
        if (c.rule == Rule::Own)
            continue;
        const ValueRange want = Expected(c.rule, run);
        EXPECT_FLOAT_EQ(run.range.minimum, want.minimum) << type;
        EXPECT_FLOAT_EQ(run.range.maximum, want.maximum) << type;
    }
}

TEST(TrendIndicators, ValuesFollowTheirDefinitions)
{
    const std::vector<DayRecord> days = dev::MakeSyntheticDays(200);
    const std::vector<DayRecord> other = OtherDays(days);
    const std::vector<float> c = Closes(days), c2 = Closes(other);
    const int n = 15;
    const test::Run vol = RunIndicator(IndicatorRecord::Of(4, 0, n), days);
    const test::Run sd = RunIndicator(IndicatorRecord::Of(17, 0, n), days);
    const test::Run vhf = RunIndicator(IndicatorRecord::Of(7, 0, n), days);
    const test::Run cor = RunAgainst(Against(6, n), days, &other);
    const test::Run beta = RunAgainst(Against(16, n), days, &other);
    // k is the record that ends each window, and window j takes one return per step: for n = 15
    // and k = 15, j runs 1..15 and reads closes 0..15.
    for (size_t k = size_t(n); k < c.size(); ++k) {
        std::vector<double> logs, closes, a, b, logs2;
        for (size_t j = k + 1 - size_t(n); j <= k; ++j) {
            logs.push_back(std::log(double(c[j]) / c[j - 1]));
            logs2.push_back(std::log(double(c2[j]) / c2[j - 1]));
            a.push_back((double(c[j]) - c[j - 1]) / c[j - 1]);
            b.push_back((double(c2[j]) - c2[j - 1]) / c2[j - 1]);
        }
        for (size_t j = k + 1 - size_t(n); j <= k; ++j)
            closes.push_back(c[j]);
        // values()[0] belongs to record n, the first one after a lead-in of n.
        const size_t i = k - size_t(n);
        EXPECT_NEAR(vol.values()[i], 100 * SampleSd(logs), 1e-9) << k;
        // The SD's lead-in is n - 1 (19 for 20 in the table above), so its series starts a record
        // earlier and the same window sits at i + 1.
        EXPECT_NEAR(sd.values()[i + 1], PopulationSd(closes), 1e-6) << k;
        EXPECT_NEAR(cor.values()[i], Pearson(a, b), 1e-9) << k;
        // Beta is the correlation scaled by the ratio of the two shares' log-return sample SDs.
        EXPECT_NEAR(beta.values()[i], Pearson(a, b) * SampleSd(logs) / SampleSd(logs2), 1e-9) << k;
        double moves = 0;
        for (size_t j = k + 1 - size_t(n); j <= k; ++j)
            moves += std::fabs(double(c[j]) - c[j - 1]);
        const auto [lo, hi] = std::minmax_element(closes.begin(), closes.end());
        // VHF is the closes' high-low span over the window divided by the sum of absolute
        // day-to-day moves.
        EXPECT_NEAR(vhf.values()[i], (*hi - *lo) / moves, 1e-9) << k;
    }
}

TEST(TrendIndicators, TrixAndMassIndexFollowTheirOwnSeeding)
{
    const std::vector<DayRecord> days = dev::MakeSyntheticDays(150);
    const test::Run trix = RunIndicator(IndicatorRecord::Of(9, 0, 10, 5), days);
    // Smoothing factors 2/(n+1): n = 10 gives 2/11 for the three averages, and the signal period 5
    // gives 2/6.
    const double a = 2.0 / 11, s = 2.0 / 6;
    // All three averages and previous start at the first close, and the signal starts at 0.
    double e1 = days[0].close, e2 = e1, e3 = e1, previous = e1, signal = 0;
    // 149 steps cover records 0..148 and leave out the trailing date-0 record.
    for (size_t k = 0; k < 149; ++k) {
        e1 = days[k].close * a + e1 * (1 - a);
        e2 = e2 * (1 - a) + e1 * a;
        e3 = e3 * (1 - a) + e2 * a;
        // The rate of change of the third average against its value one record earlier, in
        // percent.
        const double t = (e3 - previous) / e3 * 100;
        signal = t * s + signal * (1 - s);
        previous = e3;
        EXPECT_NEAR(trix.values(0)[k], t, 1e-12) << k;
        EXPECT_NEAR(trix.values(1)[k], signal, 1e-12) << k;
    }
    EXPECT_TRUE(trix.result.lines[1].onlyAfterDrawn);

    // The mass index over n ratios from the first full-data record, seeded with its close.
    std::vector<DayRecord> mixed = days;
    // Clearing modeMarks on records 0..4 leaves record 5 as the first full-data record, where the
    // averages are seeded.
    for (int k = 0; k < 5; ++k)
        mixed[size_t(k)].modeMarks = 0;
    const int n = 9;
    const test::Run mass = RunIndicator(IndicatorRecord::Of(45, 0, n), mixed);
    // For n = 9 that is 5 + 9 + 18 = 32 records before the first value.
    EXPECT_EQ(mass.result.lines[0].leadIn, 5 + n + 18);
    std::vector<double> ratios;
    double m1 = mixed[5].close, m2 = m1;
    for (size_t k = 5; k < 149; ++k) {
        // The span is floored at 0.001, so a record with high equal to low still feeds the
        // averages.
        const double span = std::max(double(mixed[k].high) - mixed[k].low, 0.001);
        m1 = span * 0.2 + m1 * 0.8;
        m2 = m2 * 0.8 + m1 * 0.2;
        ratios.push_back(m1 / m2);
        // Ratios still build up during the lead-in; from record 32 on, each value is the sum of
        // the latest n ratios.
        if (k < size_t(5 + n + 18))
            continue;
        const double sum = std::accumulate(ratios.end() - n, ratios.end(), 0.0);
        EXPECT_NEAR(mass.values()[k - size_t(5 + n + 18)], sum, 1e-9) << k;
    }
}

TEST(TrendIndicators, SwingIndexIsWildersFormula)
{
    const std::vector<DayRecord> days = dev::MakeSyntheticDays(80);
    // The limit is the record's period, 25.
    const double limit = 25;
    const test::Run si = RunIndicator(IndicatorRecord::Of(49, 0, 25), days);
    const test::Run acc = RunIndicator(IndicatorRecord::Of(50, 0, 25), days);
    double total = 0;
    for (size_t k = 1; k < 79; ++k) {
        const double c1 = days[k - 1].close, o1 = days[k - 1].open;
        const double h = days[k].high, l = days[k].low, cl = days[k].close, op = days[k].open;
        const double a = std::fabs(h - c1), b = std::fabs(l - c1), cr = std::fabs(h - l);
        const double kk = std::max(a, b);
        // R takes the term chosen by which of the three distances is largest, as in Wilder's rule.
        double r = a > b ? (a > cr ? a - 0.5 * b : cr) : (b > cr ? b - 0.5 * a : cr);
        r += 0.25 * std::fabs(c1 - o1);
        const double want = 50 * ((cl - c1) + 0.5 * (cl - op) + 0.25 * (c1 - o1)) / r * kk / limit;
        // The second type (50) is checked as the running total of the swing values from record 1.
        total += want;
        EXPECT_NEAR(si.values()[k - 1], want, 1e-9) << k;
        EXPECT_NEAR(acc.values()[k - 1], total, 1e-9) << k;
    }
}

TEST(TrendIndicators, TheGroupsEdgeCases)
{
    const std::vector<DayRecord> days = dev::MakeSyntheticDays(120);
    // Correlation with itself 1, with its mirror -1, with a constant 0 (the 1e-07 rule).
    std::vector<DayRecord> mirror = days, flat = days;
    // Each daily return is negated, so the mirror falls where days rises; k + 1 < size leaves the
    // final record as it was.
    for (size_t k = 1; k + 1 < days.size(); ++k) {
        const double r = (double(days[k].close) - days[k - 1].close) / days[k - 1].close;
        mirror[k].close = float(mirror[k - 1].close * (1 - r));
    }
    // Date-0 records keep their close, so only real days become constant.
    for (DayRecord& d : flat)
        if (d.date != 0)
            d.close = 50;
    const test::Run self = RunAgainst(Against(6, 10), days, &days);
    const test::Run mirrored = RunAgainst(Against(6, 10), days, &mirror);
    const test::Run constant = RunAgainst(Against(6, 10), days, &flat);
    const test::Run beta = RunAgainst(Against(16, 10), days, &flat);
    for (double v : self.values())
        EXPECT_NEAR(v, 1, 1e-9);
    for (double v : mirrored.values())
        EXPECT_NEAR(v, -1, 1e-4);
    for (double v : constant.values())
        EXPECT_EQ(v, 0);
    // Beta against a flat share is 0.
    for (double v : beta.values())
        EXPECT_EQ(v, 0);
    // A second share that is gone: no line (the pane keeps its caption); read as u16 (0xB605 is
    // the FTSE 100's, -18939 signed).
    EXPECT_FALSE(RunAgainst(Against(6, 10), days, nullptr).drawn());
    // The id travels in the signed second period as the bit pattern of 46597; the loader must
    // receive it as that unsigned value.
    IndicatorRecord ftse = Against(6, 10);
    ftse.period2 = int16_t(uint16_t(46597));
    uint16_t asked = 0;
    IndicatorInput in;
    in.record = ftse;
    in.days = days;
    in.loadShare = [&](uint16_t id, uint32_t) {
        asked = id;
        return days;
    };
    test::Run asking;
    // Called directly with variant 6 so the loader stub can record the id it was asked for.
    DrawStatistics(in, asking.range, asking.result, 6);
    EXPECT_EQ(asked, 0xB605);

    // The SD of equal closes is 0, its range 0..0 before padding.
    const test::Run sd = RunIndicator(IndicatorRecord::Of(17, 0, 5), flat);
    for (double v : sd.values())
        EXPECT_EQ(v, 0);
    // The expected range is an empty 0..0 range given the same margin padding.
    ValueRange zero{0, 0, 0, 100, 0, 0, nullptr, nullptr};
    PadValueRange(zero, nullptr, kPadMarginOnly);
    EXPECT_EQ(sd.range.minimum, zero.minimum);
    EXPECT_EQ(sd.range.maximum, zero.maximum);

    // VHF without movement is 1.
    const test::Run still = RunIndicator(IndicatorRecord::Of(7, 0, 10), flat);
    for (double v : still.values())
        EXPECT_EQ(v, 1.0);

    // Coppock: nothing at 291 records; its first value is the average of the raw values from
    // record 292 on.
    EXPECT_FALSE(RunIndicator(IndicatorRecord::Of(13, 0), dev::MakeSyntheticDays(292)).drawn());
    const std::vector<DayRecord> long_ = dev::MakeSyntheticDays(600);
    const test::Run coppock = RunIndicator(IndicatorRecord::Of(13, 0), long_);
    ASSERT_TRUE(coppock.drawn());
    double weighted = 0, weights = 0;
    // 208 weighted terms from record 291 onwards, with weights 1..208 (sum 21736). Each raw term
    // is the sum of the percentage changes over 230 and over 291 records.
    for (int j = 0; j < 208; ++j) {
        const size_t k = size_t(291 + j);
        const double cl = long_[k].close;
        weighted += (j + 1) * ((cl - long_[k - 230].close) + (cl - long_[k - 291].close)) / cl * 100;
        weights += j + 1;
    }
    EXPECT_NEAR(coppock.values()[0], weighted / weights, 1e-6);

    // Swing: a day with high = low = previous close and close = open gives R = 0.001, a finite 0.
    const std::vector<DayRecord> level = test::MakeDays({{100, 100, 100, 100, 10}, {100, 100, 100, 100, 10}});
    const test::Run swing = RunIndicator(IndicatorRecord::Of(49, 0, 10), level);
    ASSERT_TRUE(swing.drawn());
    EXPECT_EQ(swing.values()[0], 0);

    // Volatility and the statistics take a period below 2 as 2 (no division by 0).
    const test::Run vol = RunIndicator(IndicatorRecord::Of(4, 0, 1), days);
    // A period of 1 is raised to 2, and the lead-in follows it.
    EXPECT_EQ(vol.result.lines[0].leadIn, 2);
    for (double v : vol.values())
        EXPECT_TRUE(std::isfinite(v));
    // A zero close adds no term: no infinities anywhere.
    std::vector<DayRecord> gap = days;
    // The zero close sits mid-history; each type runs against its own copy as the second share, so
    // both series carry the gap.
    gap[40].close = 0;
    for (int type : {4, 6, 16}) {
        const test::Run run = RunAgainst(Against(type, 10), gap, &gap);
        for (double v : run.values())
            EXPECT_TRUE(std::isfinite(v)) << type;
    }
}

TEST(TrendIndicators, TicksCountFromTheFirstVisibleDay)
{
    const std::vector<DayRecord> days = test::DaysOfCloses({10, 11, 12, 11, 11, 13, 14, 12});
    // From record 0: its own close is the one before, so it is no step.
    const test::Run all = RunIndicator(IndicatorRecord::Of(3, 0), days);
    // Each step adds 1 when the close rises and subtracts 1 when it falls: 10 to 11 to 12 gives 1,
    // 2, and the fall to 11 gives 1 again.
    EXPECT_EQ(all.values(), (std::vector<double>{0, 1, 2, 1, 1, 2, 3, 2}));
    EXPECT_EQ(all.result.lines[0].histogram, all.values());
    ASSERT_TRUE(all.result.lines[0].barColours);
    EXPECT_EQ(all.result.lines[0].barColours->up, all.result.lines[0].pen);
    EXPECT_EQ(all.result.lines[0].barColours->down, all.result.lines[0].pen);
    // The range is symmetric about zero.
    EXPECT_FLOAT_EQ(all.range.maximum, 6);
    EXPECT_FLOAT_EQ(all.range.minimum, -6);
    // Scrolled: the count starts again, against the close of the day before.
    const test::Run later = RunIndicator(IndicatorRecord::Of(3, 0), days, 3);
    // From record 3 the counting restarts against close 12: 11 gives -1, the next 11 holds at -1,
    // 13 gives 0, 14 gives 1, 12 gives 0.
    EXPECT_EQ(later.values(), (std::vector<double>{-1, -1, 0, 1, 0}));
    EXPECT_EQ(later.result.decimals, 3);
    // No change in view: R is 1, never 0.
    const test::Run flat = RunIndicator(IndicatorRecord::Of(3, 0), test::DaysOfCloses({5, 5, 5}));
    // With no change in view, the range is -1..1 rather than collapsing to zero.
    EXPECT_FLOAT_EQ(flat.range.maximum, 1);
    EXPECT_FLOAT_EQ(flat.range.minimum, -1);
}

TEST(TrendIndicators, DirectionalMovementDrawsTheLinesItsFlagsAsk)
{
    const std::vector<DayRecord> days = dev::MakeSyntheticDays(100);
    IndicatorRecord r = IndicatorRecord::Of(54, 1, 14);
    r.pens = {1, 2, 3, 4};
    int outputs = 0;
    std::vector<Bar> bars;
    // The bars leave out the trailing record, so the calculator sees the same days as the window.
    for (size_t k = 0; k + 1 < days.size(); ++k)
        bars.push_back({days[k].open, days[k].high, days[k].low, days[k].close, days[k].volume});
    // Results are interleaved with outputs values per bar, so bar 50's output o is calc[50 *
    // outputs + o].
    const std::vector<float> calc = StudyPass::Run(r, bars, outputs);
    const test::Run di = RunIndicator(r, days);
    ASSERT_EQ(di.result.lines.size(), 2u);
    // +DI (the calculator's output 0) with the second pen, -DI (output 1) with the third: the pens
    // the dialogs call "+DI" and "-DI".
    EXPECT_EQ(di.result.lines[0].pen, 2u);
    EXPECT_EQ(di.result.lines[1].pen, 3u);
    EXPECT_FLOAT_EQ(float(di.values(0)[50]), calc[50 * size_t(outputs) + 0]);
    EXPECT_FLOAT_EQ(float(di.values(1)[50]), calc[50 * size_t(outputs) + 1]);
    EXPECT_TRUE(di.result.levels.empty());
    // Flags 2 asks for the ADX alone (calculator output 2), drawn with the first pen.
    r.flags = 2;
    const test::Run adx = RunIndicator(r, days);
    ASSERT_EQ(adx.result.lines.size(), 1u);
    EXPECT_EQ(adx.result.lines[0].pen, 1u);
    EXPECT_FLOAT_EQ(float(adx.values()[50]), calc[50 * size_t(outputs) + 2]);
    // With no flag bits set, no line is drawn.
    r.flags = 0;
    EXPECT_FALSE(RunIndicator(r, days).drawn());
}

} // namespace
} // namespace qv
