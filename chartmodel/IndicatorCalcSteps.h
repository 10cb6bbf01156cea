// What the indicator calculators' files share: the block sizes of the whole-series paths, primed
// averages, the RSI and ring arithmetic, and the loops that run a calculator's Step over a series.
#pragma once

#include "chartmodel/IndicatorCalc.h"
#include "chartmodel/IndicatorRecord.h"
#include "core/Memory.h"
#include "core/MovingAverage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace qv::calcsteps {

// Bars handed to the moving averages at a time by the whole-series paths (on the stack).
constexpr size_t kBlock = 256;
// Bars from which a series' outputs (a megabyte of floats a line) are written around the caches.
constexpr size_t kPastCachesBars = size_t(1) << 18;

template <class T>
inline T* NewArray(int32_t count, const char* context)
{
    return static_cast<T*>(ProCalloc(uint32_t(std::max(count, 1)), sizeof(T), context));
}

inline std::unique_ptr<CMovingAverage> PrimedAverage(int32_t type, int32_t period, double first)
{
    auto average = CreateMovingAverage(type, period, 0, 0);
    int32_t needed = 0, leadIn = 0;
    average->Prepare(needed, leadIn);
    average->Prime(first);
    return average;
}

// The smoothing of an exponential average primed with `first`: what it keeps besides the ring and sums
// its bands need, and what calculators without bands carry in its place, in registers.
inline ExponentialSmoothing PrimedSmoothing(int32_t period, double first)
{
    return static_cast<const CExponentialMA&>(*PrimedAverage(kExponentialAverage, period, first)).Smoothing();
}

inline double Next(CMovingAverage& average, double value)
{
    double result = average.Next(value);
    average.DropOldest();
    return result;
}

// 50 with no moves at all, 100 with no down moves.
inline double RsiOf(double up, double down)
{
    if (down == 0)
        return up == 0 ? 50 : 100;
    return 100 - 100 / (1 + up / down);
}

// The fall of a move d whose rise is `up` = max(0, d): -d below 0, else 0; without a branch on d.
inline double DownMove(double up, double d)
{
    return up - d;
}

inline float Percent(double value)
{
    return float(value > 0 ? std::min(value, 100.0) : 0.0);
}

// Writes `count` values into a ring of n slots from `index` on, as one by one writes would leave it (only
// the last n matter), and gives the index after them. No division per value: they cost more than the
// block's other work.
template <class T>
inline int32_t RingWrite(T* ring, size_t n, size_t index, const T* values, size_t count)
{
    const size_t skipped = count > n ? count - n : 0;
    size_t slot = (index + skipped) % n;
    for (size_t b = skipped; b < count; ++b) {
        ring[slot] = values[b];
        slot = slot + 1 == n ? 0 : slot + 1;
    }
    return int32_t(slot);
}

// The loop of the classes that work bar by bar with a static Step over a state of their own: the
// state is copied in and out, so that it stays in registers while the series runs.
template <auto Step, class State>
void StepSeries(State& state, float* outputs, int outputCount, const Bar* bars, size_t count, float* out)
{
    if (!outputs || count == 0)
        return;
    State s = state;
    for (size_t i = 0; i < count; ++i)
        Step(s, bars[i], out + i * size_t(outputCount));
    state = s;
    std::memcpy(outputs, out + (count - 1) * size_t(outputCount), sizeof(float) * size_t(outputCount));
}

template <auto Step, class State>
float* StepValue(State& state, float* outputs, const Bar& bar)
{
    if (outputs)
        Step(state, bar, outputs);
    return outputs;
}

// Runs `block(first, n, out)` over the bars in blocks and keeps the last bar's outputs.
template <class Block>
void BlockSeries(float* outputs, int outputCount, const Bar* bars, size_t count, float* out, Block&& block)
{
    if (!outputs || count == 0)
        return;
    for (size_t start = 0; start < count; start += kBlock)
        block(bars + start, std::min(kBlock, count - start), out + start * size_t(outputCount));
    std::memcpy(outputs, out + (count - 1) * size_t(outputCount), sizeof(float) * size_t(outputCount));
}

inline IndicatorRecord PeriodRecord(uint8_t type, uint8_t flags, int32_t p1, int32_t p2, int32_t p3)
{
    IndicatorRecord r;
    r.type = type;
    r.flags = flags;
    r.period1 = int16_t(p1);
    r.period2 = int16_t(p2);
    r.period3 = int16_t(p3);
    return r;
}

} // namespace qv::calcsteps
