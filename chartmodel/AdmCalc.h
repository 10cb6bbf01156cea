// The average directional movement calculator: +DI, -DI, DX and ADX from each bar's range.
#pragma once

#include "chartmodel/IndicatorCalc.h"

#include <cstddef>
#include <cstdint>

namespace qv {

class CADMCalc final : public CIndicatorCalc {
public:
    CADMCalc(const IndicatorRecord& settings, const Bar& first);
    ~CADMCalc() override;
    float* AddValue(const Bar& bar) override;
    void AddSeries(const Bar* bars, size_t count, float* out) override;
    void Release() override;

private:
    // The per-bar state, copied into registers by the whole-series loop.
    struct State {
        int32_t n;
        int32_t k;
        double reciprocal, keep;
        double plus, minus, range; // P, M, T
        double adx;                // X
        float previousHigh, previousLow, previousClose;
        double* ring;
        int32_t index;
    };
    static void Step(State& s, const Bar& bar, float* out);

    State state_;
};

} // namespace qv
