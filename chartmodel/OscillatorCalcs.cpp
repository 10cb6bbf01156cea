// The oscillator calculators: RSI, momentum, the stochastic, Williams %R and the commodity channel
// index, each bar's work in one Step or block that AddValue and AddSeries share.
#include "chartmodel/OscillatorCalcs.h"

#include "chartmodel/IndicatorCalcSteps.h"
#include "chartmodel/IndicatorTable.h"
#include "chartmodel/MomentumRatios.h"
#include "chartmodel/TruncatedValues.h"
#include "chartmodel/WindowExtremes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv {

using namespace calcsteps;

// ---- RSI with averages ----

CRSICalc::CRSICalc(const IndicatorRecord& settings, const Bar& first) : CIndicatorCalc(settings, 1)
{
    Start(settings.period1, (settings.flags & 3) == 1, first.close);
}

CRSICalc::CRSICalc(int32_t period, bool exponential, float firstClose)
    : CIndicatorCalc(PeriodRecord(IndicatorType::RSI, exponential ? 1 : 2, period, 0, 0), 1)
{
    Start(period, exponential, firstClose);
}

CRSICalc::~CRSICalc() = default;

void CRSICalc::Start(int32_t period, bool exponential, float firstClose)
{
    // The averages start from an assumed move of 1% of the first close each way.
    exponential_ = exponential;
    if (exponential) {
        upSmoothing_ = downSmoothing_ = PrimedSmoothing(IndicatorPeriod(period), 0.01 * firstClose);
    } else {
        up_ = PrimedAverage(kSimpleAverage, IndicatorPeriod(period), 0.01 * firstClose);
        down_ = PrimedAverage(kSimpleAverage, IndicatorPeriod(period), 0.01 * firstClose);
    }
    previousClose_ = firstClose;
}

float* CRSICalc::AddValue(const Bar& bar)
{
    if (!outputs_)
        return nullptr;
    const double d = bar.close - previousClose_;
    previousClose_ = bar.close;
    const double up = std::max(0.0, d);
    if (exponential_) {
        const double u = upSmoothing_.Next(up);
        outputs_[0] = Percent(RsiOf(u, downSmoothing_.Next(DownMove(up, d))));
    } else {
        const double u = Next(*up_, up);
        outputs_[0] = Percent(RsiOf(u, Next(*down_, DownMove(up, d))));
    }
    return outputs_;
}

void CRSICalc::AddSeries(const Bar* bars, size_t count, float* out)
{
    if (exponential_) {
        if (!outputs_ || count == 0)
            return;
        ExponentialSmoothing up = upSmoothing_, down = downSmoothing_;
        double previous = previousClose_;
        for (size_t i = 0; i < count; ++i) {
            const double d = bars[i].close - previous;
            previous = bars[i].close;
            const double rise = std::max(0.0, d);
            const double u = up.Next(rise);
            out[i] = Percent(RsiOf(u, down.Next(DownMove(rise, d))));
        }
        upSmoothing_ = up, downSmoothing_ = down;
        previousClose_ = previous;
        outputs_[0] = out[count - 1];
        return;
    }
    BlockSeries(outputs_, 1, bars, count, out, [this](const Bar* b, size_t n, float* o) {
        double ups[kBlock] = {}, downs[kBlock] = {};
        for (size_t i = 0; i < n; ++i) {
            const double d = b[i].close - previousClose_;
            previousClose_ = b[i].close;
            ups[i] = std::max(0.0, d);
            downs[i] = DownMove(ups[i], d);
        }
        up_->NextSeries(ups, ups, n);
        down_->NextSeries(downs, downs, n);
        for (size_t i = 0; i < n; ++i)
            o[i] = Percent(RsiOf(ups[i], downs[i]));
    });
}

void CRSICalc::Release()
{
    up_.reset();
    down_.reset();
    CIndicatorCalc::Release();
}

// ---- Wilder's RSI ----

CWilderRSICalc::CWilderRSICalc(const IndicatorRecord& settings, const Bar& first) : CIndicatorCalc(settings, 1)
{
    Start(settings.period1, first.close);
}

CWilderRSICalc::CWilderRSICalc(int32_t period, float firstClose)
    : CIndicatorCalc(PeriodRecord(IndicatorType::RSI, 0, period, 0, 0), 1)
{
    Start(period, firstClose);
}

void CWilderRSICalc::Start(int32_t period, float firstClose)
{
    State& s = state_;
    s.n = IndicatorPeriod(period);
    s.reciprocal = 1.0 / s.n;
    s.keep = (s.n - 1) * s.reciprocal;
    s.up = s.down = 0.01 * firstClose;
    s.previousClose = firstClose;
}

inline void CWilderRSICalc::Step(State& s, const Bar& bar, float* out)
{
    const double d = bar.close - s.previousClose;
    s.previousClose = bar.close;
    const double up = std::max(0.0, d), down = DownMove(up, d);
    double rsi;
    if (s.k < s.n) {
        // The first n bars fade in from 50 as the sums fill.
        s.up += up;
        s.down += down;
        const double r = RsiOf(s.up / s.n, s.down / s.n);
        rsi = (r * s.k + 50.0 * (s.n - s.k)) / s.n;
        ++s.k;
    } else {
        if (s.k == s.n) {
            s.up /= s.n;
            s.down /= s.n;
            ++s.k;
        }
        // Wilder's smoothing, ((n - 1) S + x) / n, with the division taken as a product.
        s.up = s.keep * s.up + s.reciprocal * up;
        s.down = s.keep * s.down + s.reciprocal * down;
        rsi = RsiOf(s.up, s.down);
    }
    out[0] = Percent(rsi);
}

float* CWilderRSICalc::AddValue(const Bar& bar)
{
    return StepValue<Step>(state_, outputs_, bar);
}

void CWilderRSICalc::AddSeries(const Bar* bars, size_t count, float* out)
{
    StepSeries<Step>(state_, outputs_, 1, bars, count, out);
}

// ---- momentum ----

CMomentumCalc::CMomentumCalc(const IndicatorRecord& settings, const Bar& first) : CIndicatorCalc(settings, 1)
{
    State& s = state_;
    s.n = IndicatorPeriod(settings.period1);
    s.index = 0;
    s.previous = 0;
    s.ring = NewArray<float>(s.n, "Momentum");
    std::fill_n(s.ring, s.n, first.close);
}

CMomentumCalc::~CMomentumCalc()
{
    ProFree(state_.ring);
}

inline void CMomentumCalc::Step(State& s, const Bar& bar, float* out)
{
    // Against a stored close of 0 there is no ratio: the line holds its previous value.
    const float then = s.ring[s.index];
    if (then != 0)
        s.previous = float(100.0 * bar.close / then);
    out[0] = s.previous;
    s.ring[s.index] = bar.close;
    if (++s.index == s.n)
        s.index = 0;
}

float* CMomentumCalc::AddValue(const Bar& bar)
{
    return StepValue<Step>(state_, outputs_, bar);
}

void CMomentumCalc::AddSeries(const Bar* bars, size_t count, float* out)
{
    if (!outputs_ || count == 0)
        return;
    // The close n bars back is in the ring for the series' first n bars and in the series after them,
    // so the ring is only read on the way and written once at the end; the ratios then depend on
    // nothing but two closes. The operations are Step's, so the values are, to the last bit.
    State& s = state_;
    const size_t n = size_t(s.n);
    float previous = s.previous;
    auto one = [&](size_t i) {
        const size_t slot = size_t(s.index) + i;
        const float then = i < n ? s.ring[slot < n ? slot : slot - n] : bars[i - n].close;
        if (then != 0)
            previous = float(100.0 * bars[i].close / then);
        out[i] = previous;
    };
    size_t i = 0;
    for (; i < count && i < n; ++i)
        one(i);
    // From bar n on, in blocks taken four bars at a time without a branch; a block with a close of 0
    // among the divisors is taken again bar by bar. A series too big for the caches is written around
    // them.
    const bool pastCaches = count >= kPastCachesBars;
    // Around the caches each block then writes whole lines: a line begun so and finished by an ordinary
    // store is written twice, and waits for the first.
    while (pastCaches && i < count && (reinterpret_cast<uintptr_t>(out + i) & 63) != 0)
        one(i++);
    while (i < count) {
        const size_t block = std::min(kBlock, count - i), end = i + block;
        if (!MomentumRatios(bars + i, n, block, out + i, pastCaches)) {
            for (; i < end; ++i)
                one(i);
            continue;
        }
        // Worked out again rather than read back from outputs that may have gone past the caches.
        previous = float(100.0 * bars[end - 1].close / bars[end - 1 - n].close);
        i = end;
    }
    if (pastCaches)
        EndWritesPastCaches();
    for (size_t j = count > n ? count - n : 0; j < count; ++j)
        s.ring[(size_t(s.index) + j) % n] = bars[j].close;
    s.index = int32_t((size_t(s.index) + count) % n);
    s.previous = previous;
    outputs_[0] = previous;
}

void CMomentumCalc::Release()
{
    ProFree(state_.ring);
    state_.ring = nullptr;
    CIndicatorCalc::Release();
}

// ---- stochastic ----

CStochasticCalc::CStochasticCalc(const IndicatorRecord& settings, const Bar& first)
    : CIndicatorCalc(settings, 2), slowing_(IndicatorPeriod(settings.period3))
{
    const int32_t n = IndicatorPeriod(settings.period1);
    highs_ = std::make_unique<WindowExtremes>(n, first.high);
    lows_ = std::make_unique<WindowExtremes>(n, first.low);
    // The slowing rings start full of the first bar, so the first means are of real prices.
    rings_ = NewArray<double>(3 * slowing_, "Stochastic");
    std::fill_n(rings_, slowing_, double(first.close));
    std::fill_n(rings_ + slowing_, slowing_, double(first.high));
    std::fill_n(rings_ + 2 * slowing_, slowing_, double(first.low));
    d_ = PrimedAverage(settings.period4, IndicatorPeriod(settings.period2), 50);
}

CStochasticCalc::~CStochasticCalc()
{
    ProFree(rings_);
}

inline double CStochasticCalc::SlowedK(double* rings, int32_t slowing, int32_t& index, float close, float highest,
                                       float lowest)
{
    double* closes = rings;
    double* highs = rings + slowing;
    double* lows = rings + 2 * slowing;
    closes[index] = close;
    highs[index] = highest;
    lows[index] = lowest;
    if (++index == slowing)
        index = 0;
    double c = 0, h = 0, l = 0;
    for (int32_t j = 0; j < slowing; ++j) {
        c += closes[j];
        h += highs[j];
        l += lows[j];
    }
    const double mean = 1.0 / slowing;
    c *= mean;
    h *= mean;
    l *= mean;
    return h > l ? 100 * (c - l) / (h - l) : 50;
}

double CStochasticCalc::FastK(const Bar& bar)
{
    highs_->Push(bar.high);
    lows_->Push(bar.low);
    return SlowedK(rings_, slowing_, index_, bar.close, highs_->Highest(), lows_->Lowest());
}

float* CStochasticCalc::AddValue(const Bar& bar)
{
    if (!outputs_)
        return nullptr;
    const double k = FastK(bar);
    outputs_[0] = float(k);
    outputs_[1] = float(Next(*d_, k));
    return outputs_;
}

void CStochasticCalc::AddSeries(const Bar* bars, size_t count, float* out)
{
    BlockSeries(outputs_, 2, bars, count, out, [this](const Bar* b, size_t n, float* o) {
        float highs[kBlock], lows[kBlock];
        highs_->PushSeriesHighest(&b->high, sizeof(Bar), n, highs);
        lows_->PushSeriesLowest(&b->low, sizeof(Bar), n, lows);
        double k[kBlock];
        int32_t index = index_;
        for (size_t i = 0; i < n; ++i)
            k[i] = SlowedK(rings_, slowing_, index, b[i].close, highs[i], lows[i]);
        index_ = index;
        double d[kBlock];
        d_->NextSeries(k, d, n);
        for (size_t i = 0; i < n; ++i) {
            o[2 * i] = float(k[i]);
            o[2 * i + 1] = float(d[i]);
        }
    });
}

void CStochasticCalc::Release()
{
    highs_.reset();
    lows_.reset();
    d_.reset();
    ProFree(rings_);
    rings_ = nullptr;
    CIndicatorCalc::Release();
}

// ---- Williams %R ----

CWilliamsRCalc::CWilliamsRCalc(const IndicatorRecord& settings, const Bar& first) : CIndicatorCalc(settings, 1)
{
    const int32_t n = IndicatorPeriod(settings.period1);
    highs_ = std::make_unique<WindowExtremes>(n, first.high);
    lows_ = std::make_unique<WindowExtremes>(n, first.low);
    state_ = {highs_.get(), lows_.get()};
}

CWilliamsRCalc::~CWilliamsRCalc() = default;

inline void CWilliamsRCalc::Step(State& s, const Bar& bar, float* out)
{
    s.highs->Push(bar.high);
    s.lows->Push(bar.low);
    const double highest = s.highs->Highest();
    const double range = highest - s.lows->Lowest();
    out[0] = range > 0.00001 ? float(-100 * (highest - bar.close) / range) : -100.0f;
}

float* CWilliamsRCalc::AddValue(const Bar& bar)
{
    return StepValue<Step>(state_, outputs_, bar);
}

void CWilliamsRCalc::AddSeries(const Bar* bars, size_t count, float* out)
{
    // The windows run a block at a time each, so that neither's state goes through memory per bar.
    BlockSeries(outputs_, 1, bars, count, out, [this](const Bar* b, size_t n, float* o) {
        float highs[kBlock], lows[kBlock];
        highs_->PushSeriesHighest(&b->high, sizeof(Bar), n, highs);
        lows_->PushSeriesLowest(&b->low, sizeof(Bar), n, lows);
        for (size_t i = 0; i < n; ++i) {
            const double highest = highs[i];
            const double range = highest - lows[i];
            o[i] = range > 0.00001 ? float(-100 * (highest - b[i].close) / range) : -100.0f;
        }
    });
}

void CWilliamsRCalc::Release()
{
    highs_.reset();
    lows_.reset();
    state_ = {};
    CIndicatorCalc::Release();
}

// ---- commodity channel index ----

CCCICalc::CCCICalc(const IndicatorRecord& settings, const Bar& first) : CIndicatorCalc(settings, 1)
{
    State& s = state_;
    s.n = IndicatorPeriod(settings.period1);
    s.index = s.k = 0;
    s.ring = NewArray<double>(s.n, "Commodity channel index");
    std::fill_n(s.ring, s.n, (double(first.close) + first.low + first.high) * (1.0 / 3));
}

CCCICalc::~CCCICalc()
{
    ProFree(state_.ring);
}

inline void CCCICalc::Step(State& s, const Bar& bar, float* out)
{
    const double tp = (double(bar.close) + bar.low + bar.high) * (1.0 / 3);
    // The mean takes this bar's typical price and up to n - 1 before it; the mean deviation runs over
    // up to n typical prices before this bar.
    const int32_t inMean = std::min(s.k, s.n - 1);
    const int32_t inDeviation = std::min(s.k, s.n);
    double sum = tp;
    int32_t j = s.index;
    for (int32_t m = 0; m < inMean; ++m) {
        j = j == 0 ? s.n - 1 : j - 1;
        sum += s.ring[j];
    }
    const double mean = sum / (1 + inMean);
    double deviation = 0;
    j = s.index;
    for (int32_t m = 0; m < inDeviation; ++m) {
        j = j == 0 ? s.n - 1 : j - 1;
        deviation += std::fabs(s.ring[j] - mean);
    }
    if (inDeviation > 0)
        deviation /= inDeviation;
    deviation *= 0.015;
    out[0] = deviation > 0.000001 ? float((tp - mean) / deviation) : 0.0f;
    s.ring[s.index] = tp;
    if (++s.index == s.n)
        s.index = 0;
    if (s.k < s.n)
        ++s.k;
}

float* CCCICalc::AddValue(const Bar& bar)
{
    return StepValue<Step>(state_, outputs_, bar);
}

void CCCICalc::AddSeries(const Bar* bars, size_t count, float* out)
{
    if (!outputs_ || count == 0)
        return;
    State& s = state_;
    size_t i = 0;
    for (; i < count && s.k < s.n; ++i)
        Step(s, bars[i], out + i);
    if (i < count) {
        // With the window full, the typical prices lie in order in one array (the window's, then a
        // block's), so that both sums read straight back without the ring's wrap, two bars at a time:
        // each bar's sums add the same values in the same order as Step.
        const int32_t n = s.n;
        std::vector<double> prices(size_t(n) + kBlock);
        double* const history = prices.data();
        for (; i < count;) {
            const size_t block = std::min(kBlock, count - i);
            for (int32_t m = 0; m < n; ++m)
                history[m] = s.ring[(s.index + m) % n];
            for (size_t b = 0; b < block; ++b)
                history[size_t(n) + b] = (double(bars[i + b].close) + bars[i + b].low + bars[i + b].high) * (1.0 / 3);
            size_t b = 0;
#if defined(__SSE2__)
            const __m128d count2 = _mm_set1_pd(n), sign = _mm_set1_pd(-0.0), scale = _mm_set1_pd(0.015);
            for (; b + 2 <= block; b += 2) {
                const double* const at = history + n + b;
                __m128d sum = _mm_loadu_pd(at);
                for (int32_t m = 1; m < n; ++m)
                    sum = _mm_add_pd(sum, _mm_loadu_pd(at - m));
                const __m128d mean = _mm_div_pd(sum, count2);
                __m128d deviation = _mm_setzero_pd();
                for (int32_t m = 1; m <= n; ++m)
                    deviation = _mm_add_pd(deviation, _mm_andnot_pd(sign, _mm_sub_pd(_mm_loadu_pd(at - m), mean)));
                deviation = _mm_mul_pd(_mm_div_pd(deviation, count2), scale);
                double means[2], deviations[2];
                _mm_storeu_pd(means, mean);
                _mm_storeu_pd(deviations, deviation);
                for (int lane = 0; lane < 2; ++lane)
                    out[i + b + lane] =
                        deviations[lane] > 0.000001 ? float((at[lane] - means[lane]) / deviations[lane]) : 0.0f;
            }
#endif
            for (; b < block; ++b) {
                const double* const at = history + n + b;
                double sum = *at;
                for (int32_t m = 1; m < n; ++m)
                    sum += at[-m];
                const double mean = sum / n;
                double deviation = 0;
                for (int32_t m = 1; m <= n; ++m)
                    deviation += std::fabs(at[-m] - mean);
                deviation = deviation / n * 0.015;
                out[i + b] = deviation > 0.000001 ? float((*at - mean) / deviation) : 0.0f;
            }
            // The ring takes the last n prices, oldest at the write position.
            std::copy_n(history + block, n, s.ring);
            s.index = 0;
            i += block;
        }
    }
    outputs_[0] = out[count - 1];
}

void CCCICalc::Release()
{
    ProFree(state_.ring);
    state_.ring = nullptr;
    CIndicatorCalc::Release();
}

} // namespace qv
