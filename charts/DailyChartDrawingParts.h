// What the daily chart drawing's source files share: the drawing stages, command ids, study subtypes
// and flags, the defaults new objects take, and small helpers on objects and the time scale.
#pragma once

#include "chartmodel/EodChart.h"
#include "chartmodel/GraphModel.h"
#include "chartmodel/LineObjects.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv::dailydrawing {

constexpr uint32_t kStageWaiting = 1, kStageSelected = 2, kStagePressed = 3, kStageMoving = 4;
constexpr uint32_t kShortcutMask = 0x400;
constexpr uint16_t kBodyPart = 9;
constexpr uint8_t kRightShiftStart = 0x10;
constexpr uint32_t kCommandSelectFirst = 26136;
constexpr uint32_t kCommandNextAlt = 26133;
constexpr uint32_t kCommandPreviousAlt = 26134;
constexpr uint32_t kCommandDeleteAll = 26137;
constexpr uint32_t kCommandDeleteKey = 20611;
constexpr uint32_t kCommandDeleteAllKey = 20612;
constexpr uint32_t kCommandDeselect = 26149;
constexpr uint32_t kCommandExtendRight = 26534;
constexpr uint32_t kCommandExtendLeft = 27058;
constexpr uint32_t kCommandLineStyle = 26188;
constexpr uint32_t kCommandDisplaySettings = 26484, kCommandLineSettings = 27051;
constexpr uint32_t kCommandUndoLineEdit = 27023;
constexpr uint32_t kCommandEditText = 26180;
constexpr uint32_t kCommandArrow = 26176;
constexpr uint32_t kCommandTextNothing = 26141;
constexpr uint32_t kCommandBoxColours = 26177, kCommandTextFont = 26179;
constexpr uint32_t kCommandLineUpPrice = 26190, kCommandLineUpDate = 26191, kCommandSetAnchor = 26189;
constexpr uint16_t kLineUpPrice = 0x1, kLineUpDate = 0x2; // a text box's style flags
constexpr uint32_t kCommandLeftJustify = 20155, kCommandRightJustify = 20156, kCommandCentreJustify = 20157;
constexpr int32_t kTextSnap = 5;     // box offsets under this many pixels snap to the anchor
constexpr int32_t kTextBoxSmallest = 10; // a resized box's least width and height in pixels
constexpr int32_t kTextUnitsDpi = 96; // the screen's pixels per inch for the font scale
constexpr uint32_t kPercentChangeSubtype = 8;
constexpr size_t kPointPrice = 4;
constexpr uint32_t kArcSubtype = 1, kFanSubtype = 2, kGannSubtype = 3, kRegressionSubtype = 4;
constexpr uint32_t kRetracementSubtype = 5, kSpeedSubtype = 6, kQuadrantSubtype = 7;
constexpr uint8_t kDrawMainLine = 0x02, kDrawChannel = 0x04;
constexpr uint16_t kLabelBits = 0x0C, kPercentLabels = 0x08, kLevelsInPrice = 0x10, kRetracementGuides = 0x20;
// The level labels' font: its point size and the height it measures, against which crowded levels
// take a smaller size.
constexpr int kLabelPoints = 8, kLabelFontHeight = 13;
// The regression channel's width field: one standard error either side.
constexpr int32_t kChannelWidth = 1;
// The retracement's 100 and 0 levels and the quadrant's outer four take the plain pen.
constexpr uint32_t kRetracementPlain = 0x03, kQuadrantPlain = 0x1B;

// The settings mask and the partial trend and quadrant flags that new objects take once the user set
// them as the default (0 mask: the current setting only).
inline uint16_t& DefaultObjectSettingsMask()
{
    static uint16_t mask = 0;
    return mask;
}

inline uint16_t& DefaultLevelLineFlags()
{
    static uint16_t flags = 0;
    return flags;
}

// Partial trends and quadrants: the lines with level labels, linear calculation and time bars.
inline bool HasLineSettings(const LineObject& object)
{
    return object.kind == LineObjectKind::LineStudy &&
           (object.subtype() == kRegressionSubtype || object.subtype() == kQuadrantSubtype);
}

// The program-wide default pen of the anchored studies (Gann angle, quadrant and percentage change).
inline uint32_t& AnchoredStudyPen()
{
    static uint32_t pen = 0x0000FF;
    return pen;
}

inline bool IsLineKind(const LineObject& object)
{
    return object.kind == LineObjectKind::LineStudy || object.kind == LineObjectKind::Pitchfork;
}

// The days one bar stands for on average, for dates beyond either end of the history.
inline int32_t DaysPerBar(const std::vector<FoldedBar>& bars)
{
    return std::max(1, (bars.back().last - bars.front().first + 1) / int32_t(bars.size()));
}

// The scale's pixels per bar, to count bars off left of its first one.
inline double PixelsPerBar(const TimeScale& scale)
{
    return double(scale.lastX - scale.firstX) / std::max(1, scale.lastIndex - scale.firstIndex);
}

} // namespace qv::dailydrawing
