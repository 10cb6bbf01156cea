// The exchange rates a first start gives, and a configuration that holds none.
#pragma once

#include "core/ShareStatistics.h"

namespace qv {

constexpr ExchangeRates kFirstStartExchangeRates{1.44f, 1.75f, 2.23f, 2.1f};

} // namespace qv
