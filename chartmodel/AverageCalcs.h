// The calculators built on moving averages of the closes: MACD, the price oscillator and the price
// less its simple average.
#pragma once

#include "chartmodel/IndicatorCalc.h"
#include "core/MovingAverage.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace qv {


class CMACDCalc final : public CIndicatorCalc {
public:
    CMACDCalc(const IndicatorRecord& settings, const Bar& first);
    CMACDCalc(int32_t fast, int32_t slow, int32_t signal, float firstClose);
    ~CMACDCalc() override;
    float* AddValue(const Bar& bar) override;
    void AddSeries(const Bar* bars, size_t count, float* out) override;

private:
    void Start(int32_t fast, int32_t slow, int32_t signal, float firstClose);
    // The three exponential averages need no bands: their smoothing alone, kept in registers by the
    // whole-series loop.
    ExponentialSmoothing fast_, slow_, signal_;
};

class CPriceOscCalc final : public CIndicatorCalc {
public:
    CPriceOscCalc(const IndicatorRecord& settings, const Bar& first);
    ~CPriceOscCalc() override;
    float* AddValue(const Bar& bar) override;
    void AddSeries(const Bar* bars, size_t count, float* out) override;
    void Release() override;

private:
    // Other averages whole; exponential ones need no bands, only their smoothing.
    std::unique_ptr<CMovingAverage> short_, long_;
    ExponentialSmoothing shortSmoothing_, longSmoothing_;
    bool exponential_ = false;
};

class CMovAvgCalc final : public CIndicatorCalc {
public:
    CMovAvgCalc(const IndicatorRecord& settings, const Bar& first);
    ~CMovAvgCalc() override;
    float* AddValue(const Bar& bar) override;
    void AddSeries(const Bar* bars, size_t count, float* out) override;
    void Release() override;

private:
    // The simple average's running sum and ring, as CSimpleMA keeps them, without the squares only its
    // bands need; copied into registers by the whole-series loop.
    struct State {
        double* ring;
        double* window; // SumsHold's closes: n - 1 and a block's
        double sum;
        double reciprocal;
        int32_t n;
        int32_t index;
    };
    static void Step(State& s, const Bar& bar, float* out);
    static bool SumsHold(State& s, const Bar* bars, size_t count, float* out);

    State state_;
};

} // namespace qv
