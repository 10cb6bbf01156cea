// Splits and consolidations read from a decoded price history.
#include "core/CapitalChanges.h"

#include <cmath>

namespace qv {

bool IsCapitalChange(float closeBefore, float unitBefore, float close, float unit)
{
    if (!(closeBefore > 0 && unitBefore > 0 && close > 0 && unit > 0) || unit == unitBefore)
        return false;
    const double moved = std::log(double(close) / closeBefore);
    const double ratio = std::log(double(unit) / unitBefore);
    return std::fabs(moved - ratio) < std::fabs(moved);
}

std::vector<double> CapitalChangeFactors(const DayRecord* days, int32_t count)
{
    int32_t n = 0;
    while (days && n < count && days[n].date != 0)
        ++n;
    std::vector<double> factors(size_t(n), 1.0);
    // Walk back from the last day, so each day takes the changes that follow it.
    double factor = 1.0;
    int32_t later = -1;  // the priced day after the one looked at
    for (int32_t i = n - 1; i >= 0; --i) {
        const DayRecord& day = days[i];
        factors[size_t(i)] = factor;
        if (IsMarkedDay(day) || day.close <= 0)
            continue;
        if (later >= 0 && IsCapitalChange(day.close, day.unit, days[later].close, days[later].unit)) {
            factor *= double(days[later].unit) / day.unit;
            factors[size_t(i)] = factor;
            // Days without data between the two carry the earlier close, so they take its factor.
            for (int32_t k = i + 1; k < later; ++k)
                factors[size_t(k)] = factor;
        }
        later = i;
    }
    return factors;
}

bool AdjustForCapitalChanges(std::vector<DayRecord>& days)
{
    const std::vector<double> factors = CapitalChangeFactors(days.data(), int32_t(days.size()));
    bool changed = false;
    for (size_t i = 0; i < factors.size(); ++i) {
        const double f = factors[i];
        if (f == 1.0)
            continue;
        DayRecord& day = days[i];
        day.open = float(day.open * f);
        day.high = float(day.high * f);
        day.low = float(day.low * f);
        day.close = float(day.close * f);
        day.volume = float(day.volume / f);
        changed = true;
    }
    return changed;
}

} // namespace qv
