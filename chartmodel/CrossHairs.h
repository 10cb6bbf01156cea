// Where the cross hairs go over a chart: a vertical line at the mouse x through every pane (inside the
// plot only) and a horizontal line at the mouse y across the pane it lies in, in the chosen style.
#pragma once

#include <cstdint>
#include <vector>

namespace qv {

struct GraphPane;

struct CrossHairLine {
    int32_t left = 0, top = 0, right = 0, bottom = 0; // inclusive pixels
};

// The lines for the point; the horizontal one is left out with `verticalOnly` and where the point
// lies in no pane. The caption strip takes neither.
std::vector<CrossHairLine> CrossHairLines(const GraphPane* panes, const int32_t plot[4], int32_t x, int32_t y,
                                          bool verticalOnly);

// The lines in the Graph options' cross-hair pen (a packed pen word): a solid pen widens each line to
// its width about the mouse point; a dashed or dotted one keeps one pixel and cuts the line into its
// pattern, counted from the line's start.
std::vector<CrossHairLine> StyledCrossHairLines(const std::vector<CrossHairLine>& lines, uint32_t penWord);
// The colour the lines invert the picture with: on a white ground they show in the pen's colour; a
// white pen, which would change nothing, inverts fully.
uint32_t CrossHairXorColour(uint32_t penWord);

} // namespace qv
