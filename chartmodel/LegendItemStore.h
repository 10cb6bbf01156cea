// The program-wide legend item records as the program settings keep them: a fielded 8-byte record
// each in the registry's "Settings" section, values "LegendItems" (historic charts) and
// "LegendItemsRT" (intraday charts) (docs/DATA.md).
#pragma once

#include "chartmodel/LegendModel.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace qv {

inline constexpr size_t kLegendItemRecordSize = 8;

// What a legend lists while no choice is stored: a historic legend the latest and cursor values
// (price, OHLC, volume, trend and cursor), the share and setting headings, the main series, the
// added graphs, the trend line and the moving averages with their bands; an intraday legend its six
// value texts of each kind, the headings and the main series.
LegendItemRecord BuiltInLegendItems(bool intraday);

std::vector<uint8_t> EncodeLegendItems(const LegendItemRecord& items);
// None for a record of another length or with value bits outside the twelve of each kind.
std::optional<LegendItemRecord> DecodeLegendItems(const std::vector<uint8_t>& bytes);

// The program's record for historic or intraday charts: read from the registry on first use (the
// built-in items when absent or damaged), changed by the legend design dialog.
LegendItemRecord& ProgramLegendItems(bool intraday);
// Reads both program records from the registry again, as the start does.
void LoadLegendItems();
// Stores the program's record for historic or intraday charts in the registry; a failed write is
// told by the keeper as the command ends.
void SaveLegendItems(bool intraday);

} // namespace qv
