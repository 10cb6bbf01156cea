// The settings' interim copy "Quorva.new": the image "Quorva.cfg" would hold, followed by a trailer
// that proves the copy whole and names the saved file it was written beside.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qv {

// What a copy's trailer knows of "Quorva.cfg" as it stood when the copy was written: its length
// and checksum (both 0 when there was no file).
struct SavedConfigMark {
    uint32_t length = 0;
    uint32_t checksum = 0;
    bool operator==(const SavedConfigMark&) const = default;
};

// Trailer, little-endian: "QVIN", u32 image length, u32 image checksum, u32 saved-file length,
// u32 saved-file checksum.
inline constexpr size_t kInterimTrailerBytes = 20;

// FNV-1a over the bytes: any one byte changed changes the sum.
uint32_t InterimChecksum(std::span<const uint8_t> bytes);
SavedConfigMark MarkOfSavedConfig(std::span<const uint8_t> savedFile);

std::vector<uint8_t> WrapInterimImage(std::span<const uint8_t> image, const SavedConfigMark& beside);

// Damaged: cut, lengthened, altered or no trailer. Stale: whole, but written beside another
// "Quorva.cfg" than the one there now, which is then the newer.
enum class InterimVerdict { Whole, Damaged, Stale };
// The verdict on a copy against the saved file now on disk; `image` gets the settings image of a
// whole copy.
InterimVerdict UnwrapInterimImage(std::span<const uint8_t> copy, const SavedConfigMark& savedNow,
                                  std::span<const uint8_t>& image);

} // namespace qv
