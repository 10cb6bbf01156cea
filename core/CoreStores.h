// The stores of the core layer the keeper writes: the settings' interim copy, "Graph.cfg" with the
// program's setting records, "EditPrice.cfg", "Filter.cfg", "View.cfg", the imports and the cash
// accounts' interim copy.
#pragma once

namespace qv {

constexpr const char* kSettingsStore = "Quorva.new";
constexpr const char* kLinesAndTextStore = "Graph.cfg";
constexpr const char* kPriceCorrectionsStore = "EditPrice.cfg";
constexpr const char* kFiltersStore = "Filter.cfg";
constexpr const char* kLayoutsStore = "View.cfg";
constexpr const char* kImportsStore = "Imports.dat";
constexpr const char* kCashStore = "Cash.dat";

// Registers each of them with the keeper.
void KeepCoreStores();

} // namespace qv
