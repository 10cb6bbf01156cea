// The portfolios as one store of the keeper: each user and group portfolio whose file image changed
// since it was last written goes to its interim copy when a command ends.
#pragma once

#include <cstdint>
#include <span>

namespace qv {

constexpr const char* kPortfoliosStore = "portfolios";

void KeepPortfolios();
// A save made by the portfolio code itself: the keeper need not write that portfolio again.
void NotePortfolioWritten(uint16_t number, std::span<const uint8_t> image);
// The portfolio's files were deleted: the record of what was written under its number goes with
// them, so that a portfolio brought back under it (an undone deletion) is written again.
void NotePortfolioFilesGone(uint16_t number);

} // namespace qv
