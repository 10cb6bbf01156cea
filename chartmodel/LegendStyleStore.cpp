// The legend style's record: u32 options, u8 white space (0-4), u8 size in points (1-72), u16 weight,
// u8 italic, u8 underline, u16 0, i32 height, the face (32 bytes, zero-terminated), then four colour
// pairs of u32 text and u32 background.
#include "chartmodel/LegendStyleStore.h"

#include "chartmodel/LegendSettings.h"
#include "platform/ByteOrder.h"
#include "platform/Registry.h"

#include <cmath>
#include <cstring>

namespace qv {

namespace ld = legenddesign;

namespace {
// Byte offsets into the record; bytes 10-11 are never written, so they keep the buffer's zeros,
// and the pairs start right after the 32-byte face at 16.
constexpr size_t kOptions = 0, kWhiteSpace = 4, kPoints = 5, kWeight = 6, kItalic = 8, kUnderline = 9, kHeight = 12,
                 kFace = 16, kFaceSize = 32, kPairs = 48;
// The colour pairs, at 8 bytes each, must end exactly at the record's end.
static_assert(kPairs + 8 * ld::kColourPairs == kLegendStyleRecordSize);
constexpr const char* kSection = "Settings";
constexpr const char* kValue = "LegendStyle";
} // namespace

std::vector<uint8_t> EncodeLegendStyle(const ld::LegendStyle& style, int dpi)
{
    std::vector<uint8_t> out(kLegendStyleRecordSize, 0);
    uint8_t* p = out.data();
    StoreU32(p + kOptions, style.options);
    p[kWhiteSpace] = uint8_t(style.whiteSpace);
    p[kPoints] = uint8_t(style.points);
    StoreU16(p + kWeight, (style.fontFlags & 1) ? 700 : 400);
    p[kItalic] = (style.fontFlags & 2) ? 1 : 0;
    p[kUnderline] = (style.fontFlags & 4) ? 1 : 0;
    // The height is derived from the points: 10 points at 96 dpi gives lround(13.33) = 13, stored
    // as -13 in two's complement.
    StoreU32(p + kHeight, uint32_t(-int32_t(std::lround(double(style.points) * dpi / 72.0))));
    // At most 31 face bytes are copied into the zero-filled buffer, so a terminator always
    // follows.
    std::memcpy(p + kFace, style.face.data(), std::min(style.face.size(), kFaceSize - 1));
    for (int i = 0; i < ld::kColourPairs; ++i) {
        StoreU32(p + kPairs + 8 * size_t(i), style.pairs[i].text);
        StoreU32(p + kPairs + 8 * size_t(i) + 4, style.pairs[i].background);
    }
    return out;
}

std::optional<ld::LegendStyle> DecodeLegendStyle(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() != kLegendStyleRecordSize)
        return std::nullopt;
    const uint8_t* p = bytes.data();
    // A face whose first byte is zero counts as damaged, like an out-of-range size or white space.
    if (p[kWhiteSpace] > 4 || p[kPoints] < 1 || p[kPoints] > 72 || p[kFace] == 0)
        return std::nullopt;
    ld::LegendStyle style;
    // Bit 0 of the options is always set on reading, whatever was stored.
    style.options = LoadU32(p + kOptions) | 1u;
    style.whiteSpace = p[kWhiteSpace];
    style.points = p[kPoints];
    // Any weight of 700 or more reads back as bold.
    style.fontFlags = (LoadU16(p + kWeight) >= 700 ? 1u : 0u) | (p[kItalic] ? 2u : 0u) | (p[kUnderline] ? 4u : 0u);
    style.face.assign(reinterpret_cast<const char*>(p + kFace), strnlen(reinterpret_cast<const char*>(p + kFace), kFaceSize - 1));
    for (int i = 0; i < ld::kColourPairs; ++i)
        style.pairs[i] = {LoadU32(p + kPairs + 8 * size_t(i)) & 0xFFFFFF, LoadU32(p + kPairs + 8 * size_t(i) + 4) & 0xFFFFFF};
    return style;
}

namespace {
// Reads the registry afresh on each call.
std::optional<ld::LegendStyle> StoredStyle()
{
    auto bytes = Registry::Instance().getBinary(kSection, kValue);
    return bytes ? DecodeLegendStyle(*bytes) : std::nullopt;
}
} // namespace

ld::LegendStyle UnstoredLegendStyle()
{
    // Derived from default-constructed settings; halving the spacing inverts ApplyLegendStyle only
    // for even spacings (5 gives 2, which applies back as 4).
    const LegendSettings drawn{};
    ld::LegendStyle style;
    style.face = drawn.fontFace;
    style.points = drawn.fontPoints;
    style.whiteSpace = drawn.lineSpacing / 2;
    return style;
}

ld::LegendStyle& ProgramLegendStyle()
{
    // Initialised once; later registry writes are not re-read, and edits made through the
    // reference last only in memory until SaveLegendStyle.
    static ld::LegendStyle style = StoredStyle().value_or(UnstoredLegendStyle());
    return style;
}

void ApplyStoredLegendStyle(LegendSettings& settings)
{
    // Applies the program's in-memory style, not the freshly decoded one, once any valid record is
    // found.
    if (StoredStyle())
        ApplyLegendStyle(ProgramLegendStyle(), settings);
}

bool SaveLegendStyle(int dpi)
{
    return Registry::Instance().setBinary(kSection, kValue, EncodeLegendStyle(ProgramLegendStyle(), dpi));
}

void ApplyLegendStyle(const ld::LegendStyle& style, LegendSettings& settings)
{
    settings.fontFace = style.face;
    settings.fontPoints = style.points;
    // White space 3 gives a line spacing of 6.
    settings.lineSpacing = 2 * style.whiteSpace;
}

} // namespace qv
