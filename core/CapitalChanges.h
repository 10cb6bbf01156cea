// Splits and consolidations read from a decoded price history, and the days adjusted for them.
//
// The stored price unit is the step a price moves in (a penny, a half or a quarter penny), so a change
// of unit alone is no capital change: when the step changes, the stream carries the price on at the
// level it traded. A split or consolidation changes the unit but keeps the running integer, so the
// decoded close moves by the ratio of the units on that day: the stream holds the prices as traded.
#pragma once

#include "core/DayRecord.h"

#include <cstdint>
#include <vector>

namespace qv {

// True when the unit's change between two priced days is a split or consolidation: the close moved
// nearer the ratio of the units than it stayed where it was.
bool IsCapitalChange(float closeBefore, float unitBefore, float close, float unit);

// Each day's adjustment: the product of the ratios (new unit / old unit) of the capital changes after
// it, 1 for a history without any. A 2-for-1 split makes the days before it 0.5. `count` days, or up to
// the first dated 0.
std::vector<double> CapitalChangeFactors(const DayRecord* days, int32_t count);

// The days adjusted for splits and consolidations: prices times the day's factor, volumes divided by
// it. False, and the days untouched, when the history has no capital change.
bool AdjustForCapitalChanges(std::vector<DayRecord>& days);

} // namespace qv
