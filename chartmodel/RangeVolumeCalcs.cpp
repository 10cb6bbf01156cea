// The calculators that read each bar's range or volume: the average true range, on-balance volume and
// pivot points, each with a Step that AddValue and AddSeries share.
#include "chartmodel/RangeVolumeCalcs.h"

#include "chartmodel/IndicatorCalcSteps.h"
#include "chartmodel/TruncatedValues.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace qv {

using namespace calcsteps;

// ---- average true range ----

CATRCalc::CATRCalc(const IndicatorRecord& settings, const Bar& first) : CIndicatorCalc(settings, 1)
{
    State& s = state_;
    s.n = IndicatorPeriod(settings.period1);
    s.k = 0;
    s.reciprocal = 1.0 / s.n;
    s.keep = (s.n - 1) * s.reciprocal;
    s.sum = s.average = 0;
    s.previousClose = first.close;
}

inline void CATRCalc::Step(State& s, const Bar& bar, float* out)
{
    const double h = bar.high, l = bar.low;
    const double range = std::max(std::fabs(h - l), std::max(std::fabs(h - s.previousClose),
                                                              std::fabs(s.previousClose - l)));
    s.previousClose = bar.close;
    if (s.k < s.n) {
        s.sum += range;
        ++s.k;
        out[0] = 0;
        return;
    }
    if (s.k == s.n) {
        // The first average is the mean of the first n ranges; this bar's range is not used.
        s.average = s.sum / s.n;
        ++s.k;
    } else {
        s.average = s.keep * s.average + s.reciprocal * range;
    }
    out[0] = float(s.average);
}

float* CATRCalc::AddValue(const Bar& bar)
{
    return StepValue<Step>(state_, outputs_, bar);
}

void CATRCalc::AddSeries(const Bar* bars, size_t count, float* out)
{
    StepSeries<Step>(state_, outputs_, 1, bars, count, out);
}

// ---- on-balance volume ----

COBVCalc::COBVCalc(const IndicatorRecord& settings, const Bar& first) : CIndicatorCalc(settings, 1)
{
    state_ = {0, first.close};
}

inline void COBVCalc::Step(State& s, const Bar& bar, float* out)
{
    // +v on a rise, -v on a fall, nothing when unchanged; as a product, since the direction is
    // anybody's guess.
    const int direction = int(bar.close > s.previousClose) - int(bar.close < s.previousClose);
    s.total += double(direction) * bar.volume;
    s.previousClose = bar.close;
    out[0] = float(s.total);
}

float* COBVCalc::AddValue(const Bar& bar)
{
    return StepValue<Step>(state_, outputs_, bar);
}

void COBVCalc::AddSeries(const Bar* bars, size_t count, float* out)
{
    StepSeries<Step>(state_, outputs_, 1, bars, count, out);
}

// ---- pivot points ----

CPivotPointsCalc::CPivotPointsCalc(const IndicatorRecord& settings, const Bar& first) : CIndicatorCalc(settings, 5)
{
    state_ = {settings.flags, first};
}

inline void CPivotPointsCalc::Step(State& s, const Bar& bar, float* out)
{
    const double hp = s.previous.high, lp = s.previous.low, cp = s.previous.close;
    double p = 0;
    switch (s.mode) {
    case 0: p = (cp + lp + hp) / 3; break;
    case 1: p = (cp + lp + hp + bar.open) / 4; break;
    case 2: p = (lp + hp + bar.open) / 3; break;
    default: break;
    }
    out[0] = float(p);
    out[1] = float(2 * p - lp);
    out[2] = float(2 * p - hp);
    out[3] = float(p + (hp - lp));
    out[4] = float(p - (hp - lp));
    s.previous = bar;
}

float* CPivotPointsCalc::AddValue(const Bar& bar)
{
    return StepValue<Step>(state_, outputs_, bar);
}

void CPivotPointsCalc::AddSeries(const Bar* bars, size_t count, float* out)
{
    StepSeries<Step>(state_, outputs_, 5, bars, count, out);
}

} // namespace qv
