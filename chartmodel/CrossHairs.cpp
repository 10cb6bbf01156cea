// The cross hairs' lines.
#include "chartmodel/CrossHairs.h"

#include "chartmodel/GraphModel.h"
#include "chartmodel/PaneLayout.h"
#include "core/PackedPen.h"

#include <algorithm>
#include <span>

namespace qv {
namespace {

// Stored pen widths are clamped to 1 through this many pixels before a solid line is widened.
constexpr int kWidestCrossHair = 8;

// On and off runs in pixels of each broken style; solid, null and inside-frame draw unbroken.
std::span<const int> DashPattern(int style)
{
    // Even entries are drawn runs and odd ones gaps; a run longer than what is left of a line is
    // cut at the line's end.
    static constexpr int dash[] = {12, 4};
    static constexpr int dot[] = {2, 2};
    static constexpr int dashDot[] = {8, 3, 2, 3};
    static constexpr int dashDotDot[] = {8, 3, 2, 3, 2, 3};
    switch (style) {
    case PenDash: return dash;
    case PenDot: return dot;
    case PenDashDot: return dashDot;
    case PenDashDotDot: return dashDotDot;
    default: return {};
    }
}

// A line with equal left and right is vertical and is cut along y, any other along x. The dash
// pattern over 0..20 gives pieces 0..11 and 16..20: the gap 12..15 is skipped and the last piece
// is cut short.
void AddDashes(std::vector<CrossHairLine>& out, const CrossHairLine& line, std::span<const int> pattern)
{
    const bool upright = line.left == line.right;
    const int32_t from = upright ? line.top : line.left, to = upright ? line.bottom : line.right;
    size_t run = 0;
    for (int32_t at = from; at <= to; at += pattern[run], run = (run + 1) % pattern.size()) {
        if (run % 2 != 0)
            continue;
        const int32_t end = std::min(to, at + pattern[run] - 1);
        out.push_back(upright ? CrossHairLine{line.left, at, line.right, end} : CrossHairLine{at, line.top, end, line.bottom});
    }
}

} // namespace

std::vector<CrossHairLine> CrossHairLines(const GraphPane* panes, const int32_t plot[4], int32_t x, int32_t y,
                                          bool verticalOnly)
{
    std::vector<CrossHairLine> lines;
    // The vertical line is tested against the plot's first and third coordinates only, then spans
    // each pane's full height.
    const bool inPlot = x >= plot[0] && x <= plot[2];
    for (const GraphPane* pane = panes; pane; pane = pane->next) {
        if (!pane->visible || pane->id == kPaneCaption)
            continue;
        if (inPlot)
            lines.push_back({x, pane->top, x, pane->bottom});
        if (!verticalOnly && y >= pane->top && y <= pane->bottom && x >= pane->left && x <= pane->right)
            lines.push_back({pane->left, y, pane->right, y});
    }
    return lines;
}

std::vector<CrossHairLine> StyledCrossHairLines(const std::vector<CrossHairLine>& lines, uint32_t penWord)
{
    const int style = PenStyleOf(penWord);
    const std::span<const int> pattern = DashPattern(style);
    std::vector<CrossHairLine> out;
    if (!pattern.empty()) {
        for (const CrossHairLine& line : lines)
            AddDashes(out, line, pattern);
        return out;
    }
    const int width = std::clamp(PenStoredWidthOf(penWord), 1, kWidestCrossHair);
    // The extra pixels go about the mouse line with any odd one after it: width 4 gives one before
    // and two after, x-1..x+2; width 1 adds nothing.
    const int32_t before = (width - 1) / 2, after = width / 2;
    for (CrossHairLine line : lines) {
        if (line.left == line.right) {
            line.left -= before;
            line.right += after;
        } else {
            line.top -= before;
            line.bottom += after;
        }
        out.push_back(line);
    }
    return out;
}

uint32_t CrossHairXorColour(uint32_t penWord)
{
    // Pen colour 0xFF0000 gives 0x00FFFF; a white pen would give 0, so full inversion is used
    // instead.
    const uint32_t colour = ~PenColourOf(penWord) & 0xFFFFFF;
    return colour != 0 ? colour : 0xFFFFFF;
}

} // namespace qv
