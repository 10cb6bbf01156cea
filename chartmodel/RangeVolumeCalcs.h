// The calculators that read each bar's range or volume: the average true range, on-balance volume and
// pivot points.
#pragma once

#include "chartmodel/IndicatorCalc.h"

#include <cstddef>
#include <cstdint>

namespace qv {

class CATRCalc final : public CIndicatorCalc {
public:
    CATRCalc(const IndicatorRecord& settings, const Bar& first);
    float* AddValue(const Bar& bar) override;
    void AddSeries(const Bar* bars, size_t count, float* out) override;

private:
    // The per-bar state, copied into registers by the whole-series loop.
    struct State {
        int32_t n;
        int32_t k;
        double reciprocal, keep;
        double sum, average;
        double previousClose;
    };
    static void Step(State& s, const Bar& bar, float* out);

    State state_;
};

class COBVCalc final : public CIndicatorCalc {
public:
    COBVCalc(const IndicatorRecord& settings, const Bar& first);
    float* AddValue(const Bar& bar) override;
    void AddSeries(const Bar* bars, size_t count, float* out) override;

private:
    // The per-bar state, copied into registers by the whole-series loop.
    struct State {
        double total;
        float previousClose;
    };
    static void Step(State& s, const Bar& bar, float* out);

    State state_;
};

class CPivotPointsCalc final : public CIndicatorCalc {
public:
    CPivotPointsCalc(const IndicatorRecord& settings, const Bar& first);
    float* AddValue(const Bar& bar) override;
    void AddSeries(const Bar* bars, size_t count, float* out) override;

private:
    // The per-bar state, copied into registers by the whole-series loop.
    struct State {
        uint8_t mode;
        Bar previous;
    };
    static void Step(State& s, const Bar& bar, float* out);

    State state_;
};

} // namespace qv
