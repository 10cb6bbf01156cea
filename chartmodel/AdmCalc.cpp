// The average directional movement calculator: its Step bar by bar, and the whole series in blocks
// whose operations are Step's.
#include "chartmodel/AdmCalc.h"

#include "chartmodel/IndicatorCalcSteps.h"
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

// ---- average directional movement ----

CADMCalc::CADMCalc(const IndicatorRecord& settings, const Bar& first) : CIndicatorCalc(settings, 4)
{
    State& s = state_;
    s.n = IndicatorPeriod(settings.period1);
    s.k = 0;
    s.reciprocal = 1.0 / s.n;
    s.keep = (s.n - 1) * s.reciprocal;
    s.plus = s.minus = s.range = s.adx = 0;
    s.previousHigh = first.high;
    s.previousLow = first.low;
    s.previousClose = first.close;
    s.ring = NewArray<double>(s.n, "Directional movement");
    s.index = 0;
}

CADMCalc::~CADMCalc()
{
    ProFree(state_.ring);
}

inline void CADMCalc::Step(State& s, const Bar& bar, float* out)
{
    const double h = bar.high, l = bar.low, pc = s.previousClose;
    const double range = s.k == 0 ? 0.0 : std::max(std::fabs(h - l), std::max(std::fabs(h - pc), std::fabs(l - pc)));
    const double up = std::fabs(h - double(s.previousHigh));
    const double down = std::fabs(l - double(s.previousLow));
    // The moves count by conditions that are anybody's guess bar to bar: taken as products.
    const int plusCounts = (int(up >= down) | int(bar.low > s.previousLow)) & int(bar.high >= s.previousHigh);
    const int minusCounts = int(up <= down) & int(bar.low <= s.previousLow);
    const double plusMove = up * double(plusCounts);
    const double minusMove = down * double(minusCounts);
    if (s.k <= s.n) {
        s.plus += plusMove;
        s.minus += minusMove;
        s.range += range;
    } else {
        // Wilder's smoothing, S - S/n + x, as S (n - 1)/n + x.
        s.plus = s.plus * s.keep + plusMove;
        s.minus = s.minus * s.keep + minusMove;
        s.range = s.range * s.keep + range;
    }
    double plusDI = 0, minusDI = 0;
    if (s.range > 0.001) {
        const double scale = 100 / s.range;
        plusDI = s.plus * scale;
        minusDI = s.minus * scale;
    }
    const double both = plusDI + minusDI;
    const double dx = both > 0.0001 ? 100 * std::fabs(plusDI - minusDI) / both : 0.0;
    double adx;
    if (s.k < s.n) {
        s.adx += dx;
        adx = s.adx / (s.k + 1);
    } else {
        if (s.k == s.n)
            s.adx /= s.n;
        s.adx = s.keep * s.adx + s.reciprocal * dx;
        adx = s.adx;
    }
    s.ring[s.index] = adx;
    if (++s.index == s.n)
        s.index = 0;
    double adxr = (adx + s.ring[s.index]) * 0.5;
    if (s.k < s.n) {
        const double fade = double(s.k) / s.n;
        plusDI *= fade;
        minusDI *= fade;
    }
    if (s.k < 2 * s.n) {
        const double fade = double(s.k) / (2.0 * s.n);
        adx *= fade;
        adxr *= fade;
    }
    out[0] = WholeNumber(plusDI);
    out[1] = WholeNumber(minusDI);
    out[2] = WholeNumber(adx);
    out[3] = WholeNumber(adxr);
    s.previousHigh = bar.high;
    s.previousLow = bar.low;
    s.previousClose = bar.close;
    if (s.k <= 2 * s.n)
        ++s.k;
}

float* CADMCalc::AddValue(const Bar& bar)
{
    return StepValue<Step>(state_, outputs_, bar);
}

// From bar 2n + 1 on (no fading in, no sums to build up) in blocks of passes. The running sums are one
// chain from bar to bar and the average another; a bar's two divisions and its rounding depend on
// nothing before it, so they run in passes of their own, two bars to a vector instruction where the
// processor has them. The average of one block runs in the same loop as the sums of the next, so that
// the processor works on both chains at once. The operations are Step's, so the values are, to the
// last bit.
namespace {

// The running sums, from one block to the next. The previous bar's prices are held as doubles (each
// float converts exactly, and compares with another as the two floats do), so that a bar converts
// only its own.
struct AdmSums {
    double keep, plus, minus, range;
    double previousHigh, previousLow, previousClose;

    void Add(const Bar& bar, double* plusOut, double* minusOut, double* rangeOut)
    {
        const double h = bar.high, l = bar.low, pc = previousClose;
        const double trueRange = std::max(std::fabs(h - l), std::max(std::fabs(h - pc), std::fabs(l - pc)));
#if defined(__SSE2__)
        // The high's lane and the low's side by side: (up, down), and 1 or 0 as each counts from the
        // comparisons' masks, without moving them through whole-number registers.
        const __m128d prices = _mm_setr_pd(h, l), previous = _mm_setr_pd(previousHigh, previousLow);
        const __m128d moves = _mm_andnot_pd(_mm_set1_pd(-0.0), _mm_sub_pd(prices, previous));
        // (up >= down, down >= up), (h >= previous high, -), (-, l > previous low), (-, l <= previous low)
        const __m128d wider = _mm_cmpge_pd(moves, _mm_shuffle_pd(moves, moves, 1));
        const __m128d notBelow = _mm_cmpge_pd(prices, previous);
        const __m128d above = _mm_cmpgt_pd(prices, previous);
        const __m128d notAbove = _mm_cmple_pd(prices, previous);
        const __m128d plusCounts = _mm_and_pd(_mm_or_pd(wider, _mm_unpackhi_pd(above, above)), notBelow);
        const __m128d minusCounts = _mm_and_pd(wider, notAbove);
        const __m128d counted = _mm_mul_pd(moves, _mm_and_pd(_mm_move_sd(minusCounts, plusCounts), _mm_set1_pd(1.0)));
        plus = plus * keep + _mm_cvtsd_f64(counted);
        minus = minus * keep + _mm_cvtsd_f64(_mm_unpackhi_pd(counted, counted));
#else
        const double up = std::fabs(h - previousHigh);
        const double down = std::fabs(l - previousLow);
        plus = plus * keep + up * double((int(up >= down) | int(l > previousLow)) & int(h >= previousHigh));
        minus = minus * keep + down * double(int(up <= down) & int(l <= previousLow));
#endif
        range = range * keep + trueRange;
        *plusOut = plus;
        *minusOut = minus;
        *rangeOut = range;
        previousHigh = h;
        previousLow = l;
        previousClose = bar.close;
    }
};

// The average and its ring, from one block to the next.
struct AdmAverage {
    double keep, reciprocal, adx;
    double* ring;
    int32_t period, index;

    // Bar i of a block: its four outputs into `values`.
    void Add(double plusDI, double minusDI, double dx, double* values)
    {
        adx = keep * adx + reciprocal * dx;
        ring[index] = adx;
        if (++index == period)
            index = 0;
        values[0] = plusDI;
        values[1] = minusDI;
        values[2] = adx;
        values[3] = (adx + ring[index]) * 0.5;
    }
};

// A block's sums, then (in place) its directional indicators, and its movement index.
struct AdmBlock {
    double plus[kBlock], minus[kBlock], range[kBlock], dx[kBlock];
    size_t n = 0;
};

// Turns the block's sums into +DI, -DI and DX.
void AdmDirections(AdmBlock& b)
{
    double* const plus = b.plus;
    double* const minus = b.minus;
    const double* const range = b.range;
    double* const dx = b.dx;
    size_t first = 0;
#if defined(__SSE2__)
    for (; first + 2 <= b.n; first += 2) {
        const __m128d r = _mm_loadu_pd(range + first);
        const __m128d ranged = _mm_cmpgt_pd(r, _mm_set1_pd(0.001));
        const __m128d one = _mm_set1_pd(1.0), hundred = _mm_set1_pd(100);
        const __m128d scale = _mm_div_pd(hundred, _mm_or_pd(_mm_and_pd(ranged, r), _mm_andnot_pd(ranged, one)));
        const __m128d plusDI = _mm_and_pd(ranged, _mm_mul_pd(_mm_loadu_pd(plus + first), scale));
        const __m128d minusDI = _mm_and_pd(ranged, _mm_mul_pd(_mm_loadu_pd(minus + first), scale));
        const __m128d both = _mm_add_pd(plusDI, minusDI);
        const __m128d moved = _mm_cmpgt_pd(both, _mm_set1_pd(0.0001));
        const __m128d apart = _mm_mul_pd(hundred, _mm_andnot_pd(_mm_set1_pd(-0.0), _mm_sub_pd(plusDI, minusDI)));
        const __m128d ratio = _mm_div_pd(apart, _mm_or_pd(_mm_and_pd(moved, both), _mm_andnot_pd(moved, one)));
        _mm_storeu_pd(dx + first, _mm_and_pd(moved, ratio));
        _mm_storeu_pd(plus + first, plusDI);
        _mm_storeu_pd(minus + first, minusDI);
    }
#endif
    for (size_t i = first; i < b.n; ++i) {
        const bool ranged = range[i] > 0.001;
        const double scale = 100 / (ranged ? range[i] : 1.0);
        const double plusDI = ranged ? plus[i] * scale : 0.0;
        const double minusDI = ranged ? minus[i] * scale : 0.0;
        const double both = plusDI + minusDI;
        const bool moved = both > 0.0001;
        dx[i] = moved ? 100 * std::fabs(plusDI - minusDI) / (moved ? both : 1.0) : 0.0;
        plus[i] = plusDI;
        minus[i] = minusDI;
    }
}

#if defined(__x86_64__) || defined(__i386__)
// `value` where `mask` is set, else 1: as masks, since a blend here is compiled into a branch a lane.
__attribute__((target("avx"))) inline __m256d OrOne(__m256d mask, __m256d value)
{
    return _mm256_or_pd(_mm256_and_pd(mask, value), _mm256_andnot_pd(mask, _mm256_set1_pd(1.0)));
}

// AdmDirections four bars to an instruction: the same operations in each lane, so the same values.
__attribute__((target("avx"))) void WideAdmDirections(AdmBlock& b)
{
    size_t first = 0;
    const __m256d hundred = _mm256_set1_pd(100);
    for (; first + 4 <= b.n; first += 4) {
        const __m256d r = _mm256_loadu_pd(b.range + first);
        const __m256d ranged = _mm256_cmp_pd(r, _mm256_set1_pd(0.001), _CMP_GT_OQ);
        const __m256d scale = _mm256_div_pd(hundred, OrOne(ranged, r));
        const __m256d plusDI = _mm256_and_pd(ranged, _mm256_mul_pd(_mm256_loadu_pd(b.plus + first), scale));
        const __m256d minusDI = _mm256_and_pd(ranged, _mm256_mul_pd(_mm256_loadu_pd(b.minus + first), scale));
        const __m256d both = _mm256_add_pd(plusDI, minusDI);
        const __m256d moved = _mm256_cmp_pd(both, _mm256_set1_pd(0.0001), _CMP_GT_OQ);
        const __m256d apart =
            _mm256_mul_pd(hundred, _mm256_andnot_pd(_mm256_set1_pd(-0.0), _mm256_sub_pd(plusDI, minusDI)));
        _mm256_storeu_pd(b.dx + first, _mm256_and_pd(moved, _mm256_div_pd(apart, OrOne(moved, both))));
        _mm256_storeu_pd(b.plus + first, plusDI);
        _mm256_storeu_pd(b.minus + first, minusDI);
    }
    if (first < b.n) {
        AdmBlock rest;
        rest.n = b.n - first;
        std::copy_n(b.plus + first, rest.n, rest.plus);
        std::copy_n(b.minus + first, rest.n, rest.minus);
        std::copy_n(b.range + first, rest.n, rest.range);
        AdmDirections(rest);
        std::copy_n(rest.plus, rest.n, b.plus + first);
        std::copy_n(rest.minus, rest.n, b.minus + first);
        std::copy_n(rest.dx, rest.n, b.dx + first);
    }
}
#endif

// The sums of `next` (from its bars) beside the average of `current` (whose directions are done),
// whose outputs go to `out`; either block may be empty.
template <bool kWide>
__attribute__((always_inline)) inline void AdmSumsBesideAverage(AdmSums& sums, const Bar* bars, AdmBlock& next,
                                                                AdmAverage& average, const AdmBlock& current,
                                                                float* out)
{
    // Locals, so that the stores into the blocks cannot be taken for stores into the chains.
    AdmSums s = sums;
    AdmAverage a = average;
    double values[4 * kBlock];
    const size_t both = std::min(next.n, current.n);
    size_t i = 0;
    for (; i < both; ++i) {
        s.Add(bars[i], next.plus + i, next.minus + i, next.range + i);
        a.Add(current.plus[i], current.minus[i], current.dx[i], values + 4 * i);
    }
    for (size_t j = i; j < next.n; ++j)
        s.Add(bars[j], next.plus + j, next.minus + j, next.range + j);
    for (size_t j = i; j < current.n; ++j)
        a.Add(current.plus[j], current.minus[j], current.dx[j], values + 4 * j);
    sums = s;
    average = a;
    if (current.n == 0)
        return;
#if defined(__x86_64__) || defined(__i386__)
    if constexpr (kWide) {
        for (size_t j = 0; j < current.n; ++j)
            WholeNumbers4(values + 4 * j, out + 4 * j);
        return;
    }
#endif
    WholeNumbersOf(values, 4 * current.n, out, VectorWidth::Narrow);
}

// The bars from 2n + 1 on: the first block's sums alone, then each block's average beside the next
// one's sums.
template <bool kWide>
__attribute__((always_inline)) inline void AdmBlocks(AdmSums& sums, AdmAverage& average, const Bar* bars,
                                                     size_t count, float* out)
{
    AdmBlock blocks[2];
    AdmBlock* current = &blocks[0];
    AdmBlock* next = &blocks[1];
    current->n = 0;
    next->n = std::min(kBlock, count);
    AdmSumsBesideAverage<kWide>(sums, bars, *next, average, *current, out);
    for (size_t at = 0; at < count; at += kBlock) {
        std::swap(current, next);
#if defined(__x86_64__) || defined(__i386__)
        if constexpr (kWide)
            WideAdmDirections(*current);
        else
#endif
            AdmDirections(*current);
        const size_t following = at + kBlock < count ? std::min(kBlock, count - at - kBlock) : 0;
        next->n = following;
        AdmSumsBesideAverage<kWide>(sums, bars + at + kBlock * (following > 0), *next, average, *current,
                                    out + 4 * at);
    }
}

void NarrowAdmBlocks(AdmSums& sums, AdmAverage& average, const Bar* bars, size_t count, float* out)
{
    AdmBlocks<false>(sums, average, bars, count, out);
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx"))) void WideAdmBlocks(AdmSums& sums, AdmAverage& average, const Bar* bars, size_t count,
                                                  float* out)
{
    AdmBlocks<true>(sums, average, bars, count, out);
}
#endif

} // namespace

void CADMCalc::AddSeries(const Bar* bars, size_t count, float* out)
{
    if (!outputs_ || count == 0)
        return;
    State s = state_;
    size_t i = 0;
    for (; i < count && s.k <= 2 * s.n; ++i)
        Step(s, bars[i], out + 4 * i);
    if (i < count) {
        AdmSums sums{s.keep, s.plus, s.minus, s.range, s.previousHigh, s.previousLow, s.previousClose};
        AdmAverage average{s.keep, s.reciprocal, s.adx, s.ring, s.n, s.index};
#if defined(__x86_64__) || defined(__i386__)
        if (HasWideVectors())
            WideAdmBlocks(sums, average, bars + i, count - i, out + 4 * i);
        else
#endif
            NarrowAdmBlocks(sums, average, bars + i, count - i, out + 4 * i);
        s.plus = sums.plus, s.minus = sums.minus, s.range = sums.range;
        s.previousHigh = float(sums.previousHigh), s.previousLow = float(sums.previousLow);
        s.previousClose = float(sums.previousClose);
        s.adx = average.adx, s.index = average.index;
    }
    state_ = s;
    std::memcpy(outputs_, out + (count - 1) * 4, sizeof(float) * 4);
}

void CADMCalc::Release()
{
    ProFree(state_.ring);
    state_.ring = nullptr;
    CIndicatorCalc::Release();
}

} // namespace qv
