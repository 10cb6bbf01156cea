// The indicator outputs' cuts: to six decimals (MACD) and to whole numbers (directional movement), one
// value at a time and over a run of values with the widest vectors the processor has, to the same bits.
#pragma once

#include "chartmodel/MomentumRatios.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace qv {

// Toward zero, in double: no whole-number type to overflow (doubles from 2^53 on are whole already).
inline double TruncateDouble(double value)
{
    if (std::fabs(value) < 4503599627370496.0)
        return double(int64_t(value));
    return value;
}

inline float SixDecimals(double value)
{
    return float(TruncateDouble(value * 1000000) * 0.000001);
}

inline float WholeNumber(double value)
{
    return float(TruncateDouble(value + 0.5));
}

#if defined(__x86_64__) || defined(__i386__)
// Four values truncated as doubles: the same for every value, whatever its size (those from 2^52 on,
// infinities and NaN are left as they are, as TruncateDouble leaves them). Adding +0 turns the -0 that
// truncation leaves of a small negative value into the +0 a whole number gives; it changes nothing else.
__attribute__((target("avx"))) inline __m256d Truncated4(__m256d v)
{
    return _mm256_add_pd(_mm256_round_pd(v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC), _mm256_setzero_pd());
}

// SixDecimals of four values, for loops built for AVX.
__attribute__((target("avx"))) inline void SixDecimals4(const double* values, float* out)
{
    const __m256d whole = Truncated4(_mm256_mul_pd(_mm256_loadu_pd(values), _mm256_set1_pd(1000000)));
    _mm_storeu_ps(out, _mm256_cvtpd_ps(_mm256_mul_pd(whole, _mm256_set1_pd(0.000001))));
}

// WholeNumber of four values, for loops built for AVX.
__attribute__((target("avx"))) inline void WholeNumbers4(const double* values, float* out)
{
    _mm_storeu_ps(out, _mm256_cvtpd_ps(Truncated4(_mm256_add_pd(_mm256_loadu_pd(values), _mm256_set1_pd(0.5)))));
}
#endif

// Whether the processor has the 256-bit vectors the wide forms use, and they are allowed.
bool HasWideVectors();
// Allows the wide forms (the default) or keeps every whole-series path to the 128-bit ones, so that
// both can be checked on a processor with AVX.
void AllowWideVectors(bool allow);

// SixDecimals and WholeNumber over `count` values, into floats.
void SixDecimalsOf(const double* values, size_t count, float* out, VectorWidth width = VectorWidth::Widest);
void WholeNumbersOf(const double* values, size_t count, float* out, VectorWidth width = VectorWidth::Widest);

} // namespace qv
