// The interim settings copy's trailer: written after the image, checked before the image is read.
#include "core/ConfigInterim.h"

#include "platform/ByteOrder.h"

#include <cstring>

namespace qv {

namespace {

constexpr uint8_t kTrailerTag[4] = {'Q', 'V', 'I', 'N'};
constexpr uint32_t kFnvOffset = 2166136261u;
constexpr uint32_t kFnvPrime = 16777619u;
// Four tag bytes plus four u32 words make up the 20-byte trailer that the header's constant
// promises.
static_assert(kInterimTrailerBytes == sizeof kTrailerTag + 4 * sizeof(uint32_t));

} // namespace

uint32_t InterimChecksum(std::span<const uint8_t> bytes)
{
    uint32_t sum = kFnvOffset;
    for (uint8_t b : bytes)
        sum = (sum ^ b) * kFnvPrime;
    return sum;
}

SavedConfigMark MarkOfSavedConfig(std::span<const uint8_t> savedFile)
{
    // An empty saved file gives the default mark, so a copy written when none existed matches only
    // while none is there.
    if (savedFile.empty())
        return {};
    return {uint32_t(savedFile.size()), InterimChecksum(savedFile)};
}

std::vector<uint8_t> WrapInterimImage(std::span<const uint8_t> image, const SavedConfigMark& beside)
{
    ByteWriter out;
    out.bytes(image.data(), image.size());
    out.bytes(kTrailerTag, sizeof kTrailerTag);
    out.u32(uint32_t(image.size()));
    out.u32(InterimChecksum(image));
    out.u32(beside.length);
    out.u32(beside.checksum);
    return out.take();
}

InterimVerdict UnwrapInterimImage(std::span<const uint8_t> copy, const SavedConfigMark& savedNow,
                                  std::span<const uint8_t>& image)
{
    if (copy.size() < kInterimTrailerBytes)
        return InterimVerdict::Damaged;
    // The trailer is always the last 20 bytes: a 120-byte copy holds a 100-byte image.
    const size_t imageBytes = copy.size() - kInterimTrailerBytes;
    ByteReader trailer(copy.subspan(imageBytes));
    uint8_t tag[4] = {};
    uint32_t length = 0, checksum = 0;
    SavedConfigMark beside;
    trailer.bytes(tag, sizeof tag);
    trailer.u32(length);
    trailer.u32(checksum);
    trailer.u32(beside.length);
    trailer.u32(beside.checksum);
    std::span<const uint8_t> body = copy.first(imageBytes);
    // The tag, the recorded length and the checksum must all match the body, so a cut or
    // lengthened copy is Damaged before staleness is tested.
    if (!trailer.ok() || std::memcmp(tag, kTrailerTag, sizeof tag) != 0 || length != imageBytes ||
        checksum != InterimChecksum(body))
        return InterimVerdict::Damaged;
    if (!(beside == savedNow))
        return InterimVerdict::Stale;
    // `image` is set only for a Whole copy; on Damaged or Stale the caller's span keeps its
    // earlier value.
    image = body;
    return InterimVerdict::Whole;
}

} // namespace qv
