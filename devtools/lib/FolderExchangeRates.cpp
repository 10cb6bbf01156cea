// The exchange rates of a data folder's configuration.
#include "devtools/lib/FolderExchangeRates.h"

#include "core/ConfigFamilies.h"
#include "core/ConfigFormat.h"
#include "core/ConfigRecords.h"
#include "core/ConfigState.h"
#include "platform/ByteOrder.h"
#include "platform/FileOps.h"

#include <memory>

namespace qv::dev {

ExchangeRates FolderExchangeRates(const std::filesystem::path& folder)
{
    const std::optional<std::vector<uint8_t>> image = ReadFileBytes(folder / "Quorva.cfg", UINT64_MAX);
    if (!image)
        return kFirstStartExchangeRates;
    auto state = std::make_unique<ConfigState>();
    // A family that fails to read takes its defaults, which hold no rates.
    if (ReadConfigImage(*state, *image, kWholeConfig).header != HeaderVerdict::Accepted)
        return kFirstStartExchangeRates;
    const uint8_t* at = state->optionsA.bytes.data() + OptionBlockA::kExchangeRates;
    const ExchangeRates rates{LoadF32(at), LoadF32(at + 4), LoadF32(at + 8), LoadF32(at + 12)};
    return rates.euro == 0.0f ? kFirstStartExchangeRates : rates;
}

void UseFolderExchangeRates(const std::filesystem::path& folder) { GetExchangeRates() = FolderExchangeRates(folder); }

} // namespace qv::dev
