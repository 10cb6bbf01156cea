// The calculators built on moving averages of the closes: MACD, the price oscillator and the price
// less its simple average, each bar's work in one place that AddValue and AddSeries share.
#include "chartmodel/AverageCalcs.h"

#include "chartmodel/IndicatorCalcSteps.h"
#include "chartmodel/IndicatorTable.h"
#include "chartmodel/TruncatedValues.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv {

using namespace calcsteps;

// ---- MACD ----

CMACDCalc::CMACDCalc(const IndicatorRecord& settings, const Bar& first) : CIndicatorCalc(settings, 3)
{
    Start(settings.period1, settings.period2, settings.period3, first.close);
}

CMACDCalc::CMACDCalc(int32_t fast, int32_t slow, int32_t signal, float firstClose)
    : CIndicatorCalc(PeriodRecord(IndicatorType::MACD, 0, fast, slow, signal), 3)
{
    Start(fast, slow, signal, firstClose);
}

CMACDCalc::~CMACDCalc() = default;

void CMACDCalc::Start(int32_t fast, int32_t slow, int32_t signal, float firstClose)
{
    fast_ = PrimedSmoothing(IndicatorPeriod(fast), firstClose);
    slow_ = PrimedSmoothing(IndicatorPeriod(slow), firstClose);
    signal_ = PrimedSmoothing(IndicatorPeriod(signal), 0);
}

namespace {

inline void MacdStep(ExponentialSmoothing& fast, ExponentialSmoothing& slow, ExponentialSmoothing& signal,
                     double close, float* out)
{
    const double m = fast.Next(close) - slow.Next(close);
    const double s = signal.Next(m);
    out[0] = SixDecimals(m);
    out[1] = SixDecimals(s);
    out[2] = SixDecimals(m - s);
}

} // namespace

float* CMACDCalc::AddValue(const Bar& bar)
{
    if (!outputs_)
        return nullptr;
    MacdStep(fast_, slow_, signal_, bar.close, outputs_);
    return outputs_;
}

namespace {

// The three averages' smoothing, in locals through a run of blocks.
struct MacdChains {
    double fastKeep, fastAlpha, f, slowKeep, slowAlpha, l, signalKeep, signalAlpha, g;
};

// Twelve values (four bars) to six decimals: one call to the 128-bit form, or, in a loop built for AVX,
// three 256-bit steps in place.
struct NarrowMacdCut {
    void operator()(const double* values, float* out) const { SixDecimalsOf(values, 12, out, VectorWidth::Narrow); }
};

#if defined(__x86_64__) || defined(__i386__)
struct WideMacdCut {
    __attribute__((target("avx"))) void operator()(const double* values, float* out) const
    {
        SixDecimals4(values, out);
        SixDecimals4(values + 4, out + 4);
        SixDecimals4(values + 8, out + 8);
    }
};
#endif

// In blocks: the three averages are chains from bar to bar, kept in registers; the cuts to six decimals
// depend on nothing before them. They are the previous block's, taken four bars at a time in the same
// loop, so that they fill the time the chains wait for their multiplications and additions. The
// operations are MacdStep's, so the values are, to the last bit. The six constants are copied out of
// the chains first: read through the reference they would be loaded again after every store. The loop
// asks for the bars and the output some way ahead, because beside other work streaming memory the
// processor's own read-ahead falls behind and the chains stand waiting for each new line.
constexpr size_t kMacdReadAhead = 96; // bars

// A hint only: the address may lie past the end of the series, so it is formed as a number.
__attribute__((always_inline)) inline void ReadAhead(const void* from, size_t bytes, bool forWriting)
{
    const auto* at = reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(from) + bytes);
    if (forWriting)
        __builtin_prefetch(at, 1);
    else
        __builtin_prefetch(at, 0);
}

template <class Cut>
__attribute__((always_inline)) inline void MacdBlocks(MacdChains& c, const Bar* bars, size_t count, float* out,
                                                      Cut cut)
{
    double f = c.f, l = c.l, g = c.g;
    const double fastKeep = c.fastKeep, fastAlpha = c.fastAlpha, slowKeep = c.slowKeep, slowAlpha = c.slowAlpha,
                 signalKeep = c.signalKeep, signalAlpha = c.signalAlpha;
    double values[2][3 * kBlock];
    const double* cutting = nullptr; // the previous block's values
    float* cutOut = nullptr;
    size_t cutCount = 0;
    for (size_t i = 0, which = 0; i < count; i += kBlock, which ^= 1) {
        const size_t n = std::min(kBlock, count - i);
        double* const chain = values[which];
        auto step = [&](size_t j) {
            const double close = bars[i + j].close;
            f = fastKeep * f + fastAlpha * close;
            l = slowKeep * l + slowAlpha * close;
            const double m = f - l;
            g = signalKeep * g + signalAlpha * m;
            chain[3 * j] = m;
            chain[3 * j + 1] = g;
            chain[3 * j + 2] = m - g;
        };
        size_t j = 0;
        for (; j + 4 <= n && j + 4 <= cutCount; j += 4) {
            ReadAhead(bars + i + j, kMacdReadAhead * sizeof(Bar), false);
            ReadAhead(out + 3 * (i + j), kMacdReadAhead * 3 * sizeof(float), true);
            step(j);
            step(j + 1);
            step(j + 2);
            step(j + 3);
            cut(cutting + 3 * j, cutOut + 3 * j);
        }
        if (cutCount > j)
            SixDecimalsOf(cutting + 3 * j, 3 * (cutCount - j), cutOut + 3 * j);
        for (; j < n; ++j)
            step(j);
        cutting = chain, cutOut = out + 3 * i, cutCount = n;
    }
    SixDecimalsOf(cutting, 3 * cutCount, cutOut);
    c.f = f, c.l = l, c.g = g;
}

void NarrowMacdBlocks(MacdChains& c, const Bar* bars, size_t count, float* out)
{
    MacdBlocks(c, bars, count, out, NarrowMacdCut{});
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx"))) void WideMacdBlocks(MacdChains& c, const Bar* bars, size_t count, float* out)
{
    MacdBlocks(c, bars, count, out, WideMacdCut{});
}
#endif

} // namespace

void CMACDCalc::AddSeries(const Bar* bars, size_t count, float* out)
{
    if (!outputs_ || count == 0)
        return;
    size_t i = 0;
    for (; i < count && (fast_.seedPending || slow_.seedPending || signal_.seedPending); ++i)
        MacdStep(fast_, slow_, signal_, bars[i].close, out + 3 * i);
    if (i < count) {
        MacdChains c{fast_.keep, fast_.alpha, fast_.e, slow_.keep, slow_.alpha, slow_.e,
                     signal_.keep, signal_.alpha, signal_.e};
#if defined(__x86_64__) || defined(__i386__)
        if (HasWideVectors())
            WideMacdBlocks(c, bars + i, count - i, out + 3 * i);
        else
#endif
            NarrowMacdBlocks(c, bars + i, count - i, out + 3 * i);
        fast_.e = c.f, slow_.e = c.l, signal_.e = c.g;
    }
    std::memcpy(outputs_, out + (count - 1) * 3, sizeof(float) * 3);
}

// ---- price oscillator ----

CPriceOscCalc::CPriceOscCalc(const IndicatorRecord& settings, const Bar& first) : CIndicatorCalc(settings, 1)
{
    const int32_t a = IndicatorPeriod(settings.period1), b = IndicatorPeriod(settings.period2);
    exponential_ = settings.period3 == kExponentialAverage;
    if (exponential_) {
        shortSmoothing_ = PrimedSmoothing(std::min(a, b), first.close);
        longSmoothing_ = PrimedSmoothing(std::max(a, b), first.close);
    } else {
        short_ = PrimedAverage(settings.period3, std::min(a, b), first.close);
        long_ = PrimedAverage(settings.period3, std::max(a, b), first.close);
    }
}

CPriceOscCalc::~CPriceOscCalc() = default;

float* CPriceOscCalc::AddValue(const Bar& bar)
{
    if (!outputs_)
        return nullptr;
    if (exponential_) {
        const double s = shortSmoothing_.Next(bar.close);
        outputs_[0] = float(s - longSmoothing_.Next(bar.close));
        return outputs_;
    }
    const double s = short_->Next(bar.close);
    const double l = long_->Next(bar.close);
    short_->DropOldest();
    long_->DropOldest();
    outputs_[0] = float(s - l);
    return outputs_;
}

void CPriceOscCalc::AddSeries(const Bar* bars, size_t count, float* out)
{
    if (exponential_) {
        if (!outputs_ || count == 0)
            return;
        ExponentialSmoothing shortOne = shortSmoothing_, longOne = longSmoothing_;
        for (size_t i = 0; i < count; ++i) {
            const double s = shortOne.Next(bars[i].close);
            out[i] = float(s - longOne.Next(bars[i].close));
        }
        shortSmoothing_ = shortOne, longSmoothing_ = longOne;
        outputs_[0] = out[count - 1];
        return;
    }
    BlockSeries(outputs_, 1, bars, count, out, [this](const Bar* b, size_t n, float* o) {
        double closes[kBlock] = {}, s[kBlock] = {};
        for (size_t i = 0; i < n; ++i)
            closes[i] = b[i].close;
        short_->NextSeries(closes, s, n);
        long_->NextSeries(closes, closes, n);
        for (size_t i = 0; i < n; ++i)
            o[i] = float(s[i] - closes[i]);
    });
}

void CPriceOscCalc::Release()
{
    short_.reset();
    long_.reset();
    CIndicatorCalc::Release();
}

// ---- price less its simple average ----

namespace {

// The block's sums, Step's outputs from them, and whether they are Step's sums; the closes go to
// `closes` on the way (`oldest` reads them back n - 1 bars later). The sum after bar b is guessed as the
// one before plus (close - oldest), the same number as Step's (sum + close) - oldest when both
// additions are exact; two bars at a time, from the sum before both, so that the chain from bar to bar
// is one addition every other bar. Each bar then checks that Step's two additions from the guess before
// it give its own guess: bar by bar from the start, the guesses are then Step's sums.
bool SumsCheckOut(const Bar* bars, double* closes, const double* oldest, size_t count, double reciprocal,
                  double& sum, float* out)
{
    bool hold = true;
    size_t b = 0;
#if defined(__SSE2__)
    const __m128d scale = _mm_set1_pd(reciprocal), zero = _mm_setzero_pd();
    __m128d base = _mm_set1_pd(sum), all = _mm_castsi128_pd(_mm_set1_epi32(-1));
    // Bars `at` and at + 1: their two outputs, in the low half.
    auto pair = [&](size_t at) {
        const __m128d close =
            _mm_cvtps_pd(_mm_unpacklo_ps(_mm_load_ss(&bars[at].close), _mm_load_ss(&bars[at + 1].close)));
        _mm_storeu_pd(closes + at, close);
        const __m128d moves = _mm_sub_pd(close, _mm_loadu_pd(oldest + at));
        // (sum after `at`, sum after at + 1) and (sum before `at`, sum after `at`)
        const __m128d after = _mm_add_pd(base, _mm_add_pd(moves, _mm_unpacklo_pd(zero, moves)));
        const __m128d before = _mm_unpacklo_pd(base, after);
        const __m128d withNew = _mm_add_pd(before, close);
        all = _mm_and_pd(all, _mm_cmpeq_pd(_mm_sub_pd(withNew, _mm_loadu_pd(oldest + at)), after));
        base = _mm_unpackhi_pd(after, after);
        return _mm_cvtpd_ps(_mm_sub_pd(close, _mm_mul_pd(withNew, scale)));
    };
    // Four bars a step, so that the outputs go out in one store.
    for (; b + 4 <= count; b += 4) {
        const __m128 low = pair(b);
        _mm_storeu_ps(out + b, _mm_movelh_ps(low, pair(b + 2)));
    }
    for (; b + 2 <= count; b += 2)
        _mm_storel_pi(reinterpret_cast<__m64*>(out + b), pair(b));
    hold = _mm_movemask_pd(all) == 3;
    sum = _mm_cvtsd_f64(base);
#endif
    for (; b < count; ++b) {
        const double close = closes[b] = bars[b].close;
        const double withNew = sum + close, after = sum + (close - oldest[b]);
        hold &= withNew - oldest[b] == after;
        out[b] = float(close - withNew * reciprocal);
        sum = after;
    }
    return hold;
}

} // namespace

CMovAvgCalc::CMovAvgCalc(const IndicatorRecord& settings, const Bar& first) : CIndicatorCalc(settings, 1)
{
    // Primed as CMovingAverage::Prime leaves a simple average: n - 1 first closes added one by one.
    State& s = state_;
    s.n = IndicatorPeriod(settings.period1);
    s.reciprocal = 1.0 / s.n;
    s.ring = NewArray<double>(s.n, "Moving average");
    s.window = NewArray<double>(s.n - 1 + int32_t(kBlock), "Moving average");
    s.sum = 0;
    for (int32_t m = 0; m < s.n - 1; ++m) {
        s.sum += double(first.close);
        s.ring[m] = first.close;
    }
    s.index = s.n - 1;
}

CMovAvgCalc::~CMovAvgCalc()
{
    ProFree(state_.ring);
    ProFree(state_.window);
}

// CMovingAverage::Next then DropOldest: the new close into the sum and the ring, the average, then the
// oldest close out of the sum.
inline void CMovAvgCalc::Step(State& s, const Bar& bar, float* out)
{
    const double close = bar.close;
    const double withNew = s.sum + close;
    s.ring[s.index] = close;
    if (++s.index == s.n)
        s.index = 0;
    out[0] = float(close - withNew * s.reciprocal);
    s.sum = withNew - s.ring[s.index];
}

float* CMovAvgCalc::AddValue(const Bar& bar)
{
    return StepValue<Step>(state_, outputs_, bar);
}

// Step's sum is a chain of two additions a bar, (sum + new) - oldest, which sets the pace. On prices
// both are exact nearly always (the window's closes are alike in size and the sum has bits to spare),
// and then sum + (new - oldest) is the same number with one addition on the chain. So the sums are
// guessed that way, and each bar checks that Step's two additions from the guess before it give its
// own guess: bar by bar from the start, the guesses are then Step's sums, and the outputs Step's.
// The checks compare values, which here is comparing bits: a NaN fails them, and neither sum is ever
// -0 (a sum is -0 only after a -0 sum, and the first is +0). False (the block to be taken again by
// Step) where a check fails; otherwise the ring is left as Step leaves it.
bool CMovAvgCalc::SumsHold(State& s, const Bar* bars, size_t count, float* out)
{
    const size_t n = size_t(s.n), history = n - 1;
    double* const window = s.window; // the n - 1 closes in the sum, oldest first, then the block's
    for (size_t m = 0, slot = size_t(s.index); m < history; ++m) {
        slot = slot + 1 == n ? 0 : slot + 1;
        window[m] = s.ring[slot];
    }
    double* const closes = window + history;
    double sum = s.sum;
    if (!SumsCheckOut(bars, closes, window, count, s.reciprocal, sum, out))
        return false;
    s.sum = sum;
    s.index = RingWrite(s.ring, n, size_t(s.index), closes, count);
    return true;
}

void CMovAvgCalc::AddSeries(const Bar* bars, size_t count, float* out)
{
    BlockSeries(outputs_, 1, bars, count, out, [this](const Bar* b, size_t n, float* o) {
        if (SumsHold(state_, b, n, o))
            return;
        State s = state_;
        for (size_t i = 0; i < n; ++i)
            Step(s, b[i], o + i);
        state_ = s;
    });
}

void CMovAvgCalc::Release()
{
    ProFree(state_.ring);
    ProFree(state_.window);
    state_.ring = state_.window = nullptr;
    CIndicatorCalc::Release();
}

} // namespace qv
