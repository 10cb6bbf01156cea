// The oscillator calculators: RSI (with averages and Wilder's), momentum, the stochastic, Williams %R
// and the commodity channel index.
#pragma once

#include "chartmodel/IndicatorCalc.h"
#include "core/MovingAverage.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace qv {

class WindowExtremes;

class CRSICalc final : public CIndicatorCalc {
public:
    CRSICalc(const IndicatorRecord& settings, const Bar& first);
    CRSICalc(int32_t period, bool exponential, float firstClose);
    ~CRSICalc() override;
    float* AddValue(const Bar& bar) override;
    void AddSeries(const Bar* bars, size_t count, float* out) override;
    void Release() override;

private:
    void Start(int32_t period, bool exponential, float firstClose);
    // Simple averages whole; exponential ones need no bands, only their smoothing.
    std::unique_ptr<CMovingAverage> up_, down_;
    ExponentialSmoothing upSmoothing_, downSmoothing_;
    bool exponential_ = false;
    double previousClose_ = 0;
};

class CWilderRSICalc final : public CIndicatorCalc {
public:
    CWilderRSICalc(const IndicatorRecord& settings, const Bar& first);
    CWilderRSICalc(int32_t period, float firstClose);
    float* AddValue(const Bar& bar) override;
    void AddSeries(const Bar* bars, size_t count, float* out) override;

private:
    // The per-bar state, copied into registers by the whole-series loop.
    struct State {
        int32_t n = 1;
        int32_t k = 0;
        double reciprocal = 1, keep = 0;
        double up = 0, down = 0; // SU, SD
        double previousClose = 0;
    };
    static void Step(State& s, const Bar& bar, float* out);

    void Start(int32_t period, float firstClose);
    State state_;
};

class CMomentumCalc final : public CIndicatorCalc {
public:
    CMomentumCalc(const IndicatorRecord& settings, const Bar& first);
    ~CMomentumCalc() override;
    float* AddValue(const Bar& bar) override;
    void AddSeries(const Bar* bars, size_t count, float* out) override;
    void Release() override;

private:
    // The per-bar state, copied into registers by the whole-series loop.
    struct State {
        float* ring;
        int32_t n;
        int32_t index;
        float previous;
    };
    static void Step(State& s, const Bar& bar, float* out);

    State state_;
};

class CStochasticCalc final : public CIndicatorCalc {
public:
    CStochasticCalc(const IndicatorRecord& settings, const Bar& first);
    ~CStochasticCalc() override;
    float* AddValue(const Bar& bar) override;
    void AddSeries(const Bar* bars, size_t count, float* out) override;
    void Release() override;

private:
    double FastK(const Bar& bar);
    // The slowing over the last bars' closes and window extremes, this bar's among them.
    static double SlowedK(double* rings, int32_t slowing, int32_t& index, float close, float highest, float lowest);
    std::unique_ptr<WindowExtremes> highs_, lows_;
    std::unique_ptr<CMovingAverage> d_;
    double* rings_ = nullptr; // closes, highest highs, lowest lows: s doubles each
    int32_t slowing_;
    int32_t index_ = 0;
};

class CWilliamsRCalc final : public CIndicatorCalc {
public:
    CWilliamsRCalc(const IndicatorRecord& settings, const Bar& first);
    ~CWilliamsRCalc() override;
    float* AddValue(const Bar& bar) override;
    void AddSeries(const Bar* bars, size_t count, float* out) override;
    void Release() override;

private:
    // The per-bar state of AddValue.
    struct State {
        WindowExtremes* highs;
        WindowExtremes* lows;
    };
    static void Step(State& s, const Bar& bar, float* out);

    std::unique_ptr<WindowExtremes> highs_, lows_;
    State state_;
};

class CCCICalc final : public CIndicatorCalc {
public:
    CCCICalc(const IndicatorRecord& settings, const Bar& first);
    ~CCCICalc() override;
    float* AddValue(const Bar& bar) override;
    void AddSeries(const Bar* bars, size_t count, float* out) override;
    void Release() override;

private:
    // The per-bar state, copied into registers by the whole-series loop.
    struct State {
        double* ring;
        int32_t n;
        int32_t index;
        int32_t k;
    };
    static void Step(State& s, const Bar& bar, float* out);

    State state_;
};

} // namespace qv
