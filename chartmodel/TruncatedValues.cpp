// Runs of indicator outputs cut to six decimals or whole numbers: 128-bit vectors on every x86-64
// processor and, where it has AVX, 256-bit ones that truncate without a detour through whole numbers.
#include "chartmodel/TruncatedValues.h"

#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QV_X86_VECTORS 1
#endif

namespace qv {
namespace {

std::atomic<bool> wideAllowed{true};

#if defined(QV_X86_VECTORS)

// Two at a time where the processor converts two doubles to whole numbers at once (it does so only
// within 32 bits; a pair with a value beyond that, rare on prices, goes one value at a time). Within 32
// bits the two conversions truncate alike, a small negative value to +0 included.
template <class Prepare, class Finish, class One>
size_t NarrowTruncated(const double* values, size_t count, float* out, Prepare prepare, Finish finish, One one)
{
    const __m128d limit = _mm_set1_pd(2147483648.0), sign = _mm_set1_pd(-0.0);
    size_t i = 0;
    for (; i + 2 <= count; i += 2) {
        const __m128d v = prepare(_mm_loadu_pd(values + i));
        if (_mm_movemask_pd(_mm_cmplt_pd(_mm_andnot_pd(sign, v), limit)) != 3) {
            out[i] = one(values[i]);
            out[i + 1] = one(values[i + 1]);
            continue;
        }
        _mm_storel_pi(reinterpret_cast<__m64*>(out + i), _mm_cvtpd_ps(finish(_mm_cvtepi32_pd(_mm_cvttpd_epi32(v)))));
    }
    return i;
}

__attribute__((target("avx"))) size_t WideSixDecimals(const double* values, size_t count, float* out)
{
    size_t i = 0;
    for (; i + 4 <= count; i += 4)
        SixDecimals4(values + i, out + i);
    return i;
}

__attribute__((target("avx"))) size_t WideWholeNumbers(const double* values, size_t count, float* out)
{
    size_t i = 0;
    for (; i + 4 <= count; i += 4)
        WholeNumbers4(values + i, out + i);
    return i;
}

bool Wide(VectorWidth width)
{
    return width == VectorWidth::Widest && HasWideVectors();
}

#endif

} // namespace

bool HasWideVectors()
{
#if defined(QV_X86_VECTORS)
    static const bool has = __builtin_cpu_supports("avx");
    return has && wideAllowed.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

void AllowWideVectors(bool allow)
{
    wideAllowed = allow;
}

void SixDecimalsOf(const double* values, size_t count, float* out, VectorWidth width)
{
    size_t i = 0;
#if defined(QV_X86_VECTORS)
    i = Wide(width) ? WideSixDecimals(values, count, out)
                    : NarrowTruncated(
                          values, count, out, [](__m128d v) { return _mm_mul_pd(v, _mm_set1_pd(1000000)); },
                          [](__m128d v) { return _mm_mul_pd(v, _mm_set1_pd(0.000001)); }, SixDecimals);
#else
    (void)width;
#endif
    for (; i < count; ++i)
        out[i] = SixDecimals(values[i]);
}

void WholeNumbersOf(const double* values, size_t count, float* out, VectorWidth width)
{
    size_t i = 0;
#if defined(QV_X86_VECTORS)
    i = Wide(width) ? WideWholeNumbers(values, count, out)
                    : NarrowTruncated(
                          values, count, out, [](__m128d v) { return _mm_add_pd(v, _mm_set1_pd(0.5)); },
                          [](__m128d v) { return v; }, WholeNumber);
#else
    (void)width;
#endif
    for (; i < count; ++i)
        out[i] = WholeNumber(values[i]);
}

} // namespace qv
