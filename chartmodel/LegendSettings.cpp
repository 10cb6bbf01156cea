// The program-wide legend settings.
#include "chartmodel/LegendSettings.h"

#include "platform/ByteOrder.h"
#include "platform/Registry.h"

namespace qv {
namespace {
constexpr const char* kSection = "Settings";
constexpr const char* kValue = "LegendPlace";
} // namespace

// One settings object serves the whole program: it is built on the first call, and every caller
// gets a reference to that same object.
LegendSettings& ProgramLegendSettings()
{
    static LegendSettings settings;
    return settings;
}

// Assigns defaults in place rather than replacing the object, so references handed out earlier
// stay valid and see the reset values.
void ResetLegendSettings() { ProgramLegendSettings() = LegendSettings{}; }

// Left, top, right and bottom go as signed 32-bit words at offsets 0, 4, 8 and 12.
std::vector<uint8_t> EncodeLegendPlace(const LegendPlace& place)
{
    std::vector<uint8_t> out(kLegendPlaceRecordSize);
    StoreI32(out.data(), place.left);
    StoreI32(out.data() + 4, place.top);
    StoreI32(out.data() + 8, place.right);
    StoreI32(out.data() + 12, place.bottom);
    return out;
}

std::optional<LegendPlace> DecodeLegendPlace(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() != kLegendPlaceRecordSize)
        return std::nullopt;
    const LegendPlace place{LoadI32(bytes.data()), LoadI32(bytes.data() + 4), LoadI32(bytes.data() + 8),
                            LoadI32(bytes.data() + 12)};
    // Empty or inverted rectangles are refused as well as wrong lengths: left 100 with right 100
    // has zero width and yields nothing.
    if (place.right <= place.left || place.bottom <= place.top)
        return std::nullopt;
    return place;
}

void SaveLegendPlace(const LegendSettings& settings)
{
    // An unplaced legend writes nothing, so a place stored earlier stays in the registry.
    if (settings.placed)
        Registry::Instance().putBinary(kSection, kValue,
                                       EncodeLegendPlace({settings.left, settings.top, settings.right, settings.bottom}));
}

void LoadStoredLegendPlace(LegendSettings& settings)
{
    const auto bytes = Registry::Instance().getBinary(kSection, kValue);
    const auto place = bytes ? DecodeLegendPlace(*bytes) : std::nullopt;
    // A missing or refused value leaves the settings untouched, including their placed flag.
    if (!place)
        return;
    settings.placed = true;
    settings.left = place->left;
    settings.top = place->top;
    settings.right = place->right;
    settings.bottom = place->bottom;
}

} // namespace qv
