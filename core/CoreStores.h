// The stores of the core layer the keeper writes: the settings' interim copy, "Graph.cfg" with the
// program's setting records, "EditPrice.cfg", "Filter.cfg", "View.cfg", the imports and the cash
// accounts' interim copy.
#pragma once

#include <functional>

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
// What a layer above notes in the settings only as it saves (the current portfolio's number),
// noted before each image of the settings, so that the keeper's image is what a save would write.
void SetSettingsNoting(std::function<void()> note);

} // namespace qv
