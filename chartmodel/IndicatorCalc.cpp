// The streaming indicator calculators' base and the factory that picks a line's calculator.
#include "chartmodel/IndicatorCalc.h"

#include "chartmodel/AdmCalc.h"
#include "chartmodel/AverageCalcs.h"
#include "chartmodel/IndicatorCalcSteps.h"
#include "chartmodel/IndicatorRecord.h"
#include "chartmodel/IndicatorTable.h"
#include "chartmodel/OscillatorCalcs.h"
#include "chartmodel/RangeVolumeCalcs.h"

#include <algorithm>
#include <cstring>

namespace qv {

using namespace calcsteps;

// Clamps a stored period so that zero or a negative value becomes 1: stored -5 gives 1, stored 14
// gives 14.
int32_t IndicatorPeriod(int32_t stored)
{
    return std::max(stored, 1);
}

// ---- base ----

CIndicatorCalc::CIndicatorCalc(const IndicatorRecord& settings, int outputCount)
    : name_(GetIndicatorName(settings)), outputCount_(outputCount)
{
    // NewArray allocates at least one slot even when outputCount is 0 or negative, so outputs_ is
    // not null until Release.
    outputs_ = NewArray<float>(outputCount, "Indicator outputs");
}

CIndicatorCalc::~CIndicatorCalc()
{
    ProFree(outputs_);
}

// The base ignores the bar and hands back the outputs array as it stands; calculators override
// this with their own step.
float* CIndicatorCalc::AddValue(const Bar&)
{
    return outputs_;
}

void CIndicatorCalc::AddSeries(const Bar* bars, size_t count, float* out)
{
    for (size_t i = 0; i < count; ++i) {
        const float* values = AddValue(bars[i]);
        // A null result means the calculator was released, so the loop stops and leaves the
        // remaining rows of out unwritten.
        if (!values)
            return;
        // Row i of out takes outputCount_ floats, so out must hold count * OutputCount() floats.
        std::memcpy(out + i * size_t(outputCount_), values, sizeof(float) * size_t(outputCount_));
    }
}

void CIndicatorCalc::Release()
{
    // Nulling outputs_ after the free is what makes the base AddValue return null, the signal that
    // AddSeries stops on.
    ProFree(outputs_);
    outputs_ = nullptr;
    name_.clear();
}

// ---- factory ----

std::unique_ptr<CIndicatorCalc> CreateIndicatorCalc(const IndicatorRecord& settings, const Bar& first)
{
    switch (settings.type) {
    case IndicatorType::RSI:
        // RSI with both low flag bits clear gets the Wilder calculator; any other setting of those
        // two bits gets the plain RSI calculator.
        if ((settings.flags & 3) == 0)
            return std::make_unique<CWilderRSICalc>(settings, first);
        return std::make_unique<CRSICalc>(settings, first);
    case IndicatorType::ATR: return std::make_unique<CATRCalc>(settings, first);
    case IndicatorType::MACD: return std::make_unique<CMACDCalc>(settings, first);
    case IndicatorType::Momentum: return std::make_unique<CMomentumCalc>(settings, first);
    case IndicatorType::PriceOscillator: return std::make_unique<CPriceOscCalc>(settings, first);
    case IndicatorType::Stochastic: return std::make_unique<CStochasticCalc>(settings, first);
    case IndicatorType::WilliamsR: return std::make_unique<CWilliamsRCalc>(settings, first);
    case IndicatorType::OnBalanceVolume: return std::make_unique<COBVCalc>(settings, first);
    case IndicatorType::CCI: return std::make_unique<CCCICalc>(settings, first);
    case IndicatorType::ADM: return std::make_unique<CADMCalc>(settings, first);
    case IndicatorType::PivotPoints: return std::make_unique<CPivotPointsCalc>(settings, first);
    // Every other type, and any value outside the enumeration, gets the moving average calculator.
    default: return std::make_unique<CMovAvgCalc>(settings, first);
    }
}

} // namespace qv
