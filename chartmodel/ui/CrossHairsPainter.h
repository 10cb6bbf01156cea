// Drawing the cross hairs by inverting the pixels under their lines with a colour.
#pragma once

#include "chartmodel/CrossHairs.h"

#include <vector>

class QPainter;

namespace qv {

// `xorColour` as 0x00BBGGRR; each pixel is inverted once, however many lines cover it.
void InvertCrossHairs(QPainter& painter, const std::vector<CrossHairLine>& lines, uint32_t xorColour = 0xFFFFFF);

} // namespace qv
