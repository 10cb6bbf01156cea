// The grid lists' display flags in the option block.
#include "shell/GridListFlags.h"

#include "core/ConfigState.h"

#include <cstdint>

namespace qv {
namespace {

// Flags 1-5 are bits 1-5 of the byte. Bits 0, 6 and 7 are never read or changed here.
constexpr int kFirstPriceFlag = 1;
constexpr int kLastPriceFlag = 5;

uint8_t& Byte(size_t offset) { return Config().optionsA.bytes[offset]; }

} // namespace

bool GridListLines() { return Byte(OptionBlockA::kGridListLines) != 0; }
void SetGridListLines(bool on) { Byte(OptionBlockA::kGridListLines) = on ? 1 : 0; }

bool PriceListFlag(int n)
{
    // Any n outside 1-5 reads false. Flag 3 tests the bit with value 0x08.
    return n >= kFirstPriceFlag && n <= kLastPriceFlag && (Byte(OptionBlockA::kPriceListFlags) >> n & 1);
}

void SetPriceListFlag(int n, bool on)
{
    // Out-of-range flags are ignored, and only bit n of the byte changes.
    if (n < kFirstPriceFlag || n > kLastPriceFlag)
        return;
    uint8_t& flags = Byte(OptionBlockA::kPriceListFlags);
    flags = on ? uint8_t(flags | 1u << n) : uint8_t(flags & ~(1u << n));
}

} // namespace qv
