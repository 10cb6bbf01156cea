// The exchange rates the program works with on a data folder, for the tools that load its database.
#pragma once

#include "core/ExchangeRateDefaults.h"
#include "core/ShareStatistics.h"

#include <filesystem>

namespace qv::dev {

// The rates of the folder's "Quorva.cfg" (its Currency options), or those a first start gives when the
// folder has none, an unreadable one, or one without rates. Ratios that convert results in dollars or
// euros read them, so a tool agrees with the program on every P/E.
ExchangeRates FolderExchangeRates(const std::filesystem::path& folder);

// Sets the program-wide rates to the folder's; call before the database is loaded, which computes the
// ratios.
void UseFolderExchangeRates(const std::filesystem::path& folder);

} // namespace qv::dev
