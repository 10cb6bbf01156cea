// The graph design dialog's rules over a graph setting record.
#include "chartmodel/GraphDesign.h"

#include "chartmodel/GraphSettingLayout.h"
#include "core/PackedPen.h"

#include <algorithm>
#include <cstring>

namespace qv::graphdesign {

using namespace graphsetting;

// Any stored value outside 0-8, such as 9 or -1, reads as 0; values inside the range pass
// unchanged.
int CorrectTimeScale(int stored) { return stored > 8 || stored < 0 ? 0 : stored; }
// Clamps into kLeastReversal..kMostReversal, so a stored 0 becomes 1 and a stored 12 becomes 10.
int CorrectReversal(int stored) { return std::clamp(stored, kLeastReversal, kMostReversal); }
// Bounds the box value to 0.01..kMostBoxValue whatever the box option; BoxValueValid applies the
// tighter limit of 99 for the per-cent option.
double CorrectBoxValue(double value) { return value < 0.01 ? 0.01 : (value > kMostBoxValue ? kMostBoxValue : value); }
// Only pages 0-5 survive, the six pages of kPageCount; any other stored page reopens on page 0.
int CorrectPage(int stored) { return stored > 5 || stored < 0 ? 0 : stored; }
// Point and figure and every display numbered above it (Kagi, Renko, line break) count as box
// charts.
bool IsBoxChart(int priceDisplay) { return priceDisplay >= kPriceDisplayPointFigure; }

int BoxValueLimit(int boxOption) { return boxOption == kBoxOptionPercentOfValue ? 99 : kMostBoxValue; }
bool BoxValueValid(double value, int boxOption) { return value >= 0.01 && value <= BoxValueLimit(boxOption); }
// The 0.1 absorbs binary rounding before truncation: 0.29 x 100 comes out slightly below 29 in a
// double, and adding 0.1 stores 29 rather than 28. The largest value, 500, stores as 50000, within
// 16 bits.
uint16_t StoredBoxValue(double value) { return uint16_t(value * 100 + 0.1); }
bool ReversalValid(int value) { return value >= kLeastReversal && value <= kMostReversal; }
// Line break keeps its line count in its own byte, so the reversal field reads and writes
// kLineBreakLines for it and kReversal for every other display.
size_t ReversalOffset(int priceDisplay) { return priceDisplay == kPriceDisplayLineBreak ? kLineBreakLines : kReversal; }

void SolidifyFilledPriceColours(GraphSetting& record)
{
    // Each price colour is a 32-bit word four bytes after the previous one; when its pen style
    // decodes as null, bits 24-26 are cleared and the colour and other bits stay.
    for (int i = 0; i < kPriceColourCount; ++i) {
        size_t at = kPriceColours + 4 * size_t(i);
        uint32_t word = U32(record, at);
        if (PenStyleOf(word) == PenNull)
            SetU32(record, at, word & ~(7u << 24));
    }
}

namespace {

// One colour word of the record, with the value each theme writes into its low 24 bits.
struct ColourDefault {
    size_t at;
    uint32_t light, dark;
};

constexpr ColourDefault kColourDefaults[] = {
    {kPriceColours + 0, 0x000000, 0x00FFFF},  {kPriceColours + 4, 0x0000FF, 0x0000FF},
    {kPriceColours + 8, 0x008000, 0xC8FF96},  {kPriceColours + 12, 0x4080FF, 0x4080FF},
    {kPriceColours + 16, 0x800000, 0xFF0000}, {kBoxUpPen, 0x000000, 0x00FFFF},
    {kBoxDownPen, 0x0000FF, 0x0000FF},        {kPriceLinesPen, 0x008000, 0x00FFFF},
    {kPriceTypeLinePen, 0xFF0000, 0xF0CAA6},  {kTickColour, 0x800000, 0x4080FF},
    {kLatestPriceBack, 0xE0E0E0, 0x800000},   {kVolumeUpColour, 0x000000, 0x4080FF},
    {kVolumeDownColour, 0x000000, 0x4080FF},  {kVolumeSignalPen, 0xFF0000, 0xFF0000},
    {kGridPenV, 0xC0C0C0, 0x808080},          {kGridPenH, 0xC0C0C0, 0x808080},
    {kFramePen, 0x000000, 0xFFFFFF},          {kTitleTextColour, 0x800000, 0x00FFFF},
    {kScaleTextColour, 0x800000, 0x4080FF},   {kBackground, 0xFFFFFF, 0x000000},
    {kShadeTop, 0xFFF0E0, 0x802010},          {kShadeBottom, 0xFFFFFF, 0x000000},
    {kWatermarkColour, 0xDCDCDC, 0x808080},
};

// Clears only bits 24-26 of the word, leaving the colour and the other top bits.
void ClearPenStyle(GraphSetting& record, size_t at) { SetU32(record, at, U32(record, at) & ~(7u << 24)); }

} // namespace

void ApplyColourDefaults(GraphSetting& record, bool dark)
{
    SetU32(record, kGridDensityH, 2);
    SetU32(record, kGridDensityV, 2);
    SetU8(record, kWhiteSpace, 1);
    ClearPenStyle(record, kGridPenV);
    ClearPenStyle(record, kGridPenH);
    ClearPenStyle(record, kFramePen);
    SetU8(record, kPriceDisplay, 1);
    SetU8(record, kPriceLines, 0);
    SetU8(record, kPriceTypeLine, 3);
    SetU16(record, kVolumeSignalPeriods, 25);
    // Sets bit 0 and clears bit 1 of the volume pane byte, keeping the rest: 2 becomes 1, 6
    // becomes 5.
    SetU8(record, kVolumePane, uint8_t((U8(record, kVolumePane) | 1) & ~2));
    SetU8(record, kShadedFrames, dark ? 4 : 0);
    // Each listed word keeps its top byte, so its packed pen bits survive, while the low 24 bits
    // take the light or dark colour.
    for (const ColourDefault& c : kColourDefaults) {
        uint32_t word = U32(record, c.at);
        SetU32(record, c.at, (word & 0xFF000000u) | (dark ? c.dark : c.light));
    }
}

int PreviewMargin(const GraphSetting& record)
{
    // With a white space of 1 and a frame pen that decodes to width 1, the preview margin is 1 x 2
    // + 1 = 3.
    return U8(record, kWhiteSpace) * 2 + DecodePackedPen(PenDevice{}, U32(record, kFramePen), false).width;
}

// A white space of 1 gives 1 x 3 + 1 = 4; the frame pen plays no part here.
int ViewMargin(const GraphSetting& record) { return U8(record, kWhiteSpace) * 3 + 1; }

int ApplyDisplayChoice(GraphSetting& record, int display)
{
    constexpr uint16_t kGridBit = 32;
    // Unlike ClearPenStyle, this drops the whole top byte and keeps only the 24 colour bits.
    auto clearStyle = [&record](size_t at) { SetU32(record, at, U32(record, at) & 0xFFFFFF); };
    // Kagi touches only the Up pen: when the Down pen's top byte is zero, the Up pen's top four
    // bits become 2 and its other bits stay.
    if (display == kPriceDisplayKagi) {
        if ((U32(record, kBoxDownPen) & 0xFF000000u) == 0)
            SetU32(record, kBoxUpPen, (U32(record, kBoxUpPen) & ~0xF0000000u) | (2u << 28));
        return CorrectReversal(U8(record, kReversal));
    }
    // Close line and the other non-box displays change nothing in the record and show the stored
    // reversal, clamped.
    if (display != kPriceDisplayPointFigure && display != kPriceDisplayRenko && display != kPriceDisplayLineBreak)
        return CorrectReversal(U8(record, kReversal));
    clearStyle(kBoxUpPen);
    clearStyle(kBoxDownPen);
    // Line break returns kDefaultReversal, 3, after clearing both pens, and leaves kBoxChartFlags
    // as it was.
    if (display == kPriceDisplayLineBreak)
        return kDefaultReversal;
    // Point and figure and Renko set bit 32 of the box-chart flags, keeping the others.
    SetU16(record, kBoxChartFlags, uint16_t(U16(record, kBoxChartFlags) | kGridBit));
    return CorrectReversal(U8(record, kReversal));
}

namespace {
// Box options 1 and 2 both take the per-cent captions.
bool Percent(int boxOption) { return boxOption == kBoxOptionPercentOfValue || boxOption == 2; }
} // namespace

const char* BoxValueCaption(int boxOption) { return Percent(boxOption) ? "% Box" : "Box value"; }

const char* ReversalCaption(int display, int boxOption)
{
    // Every display but Kagi shows plain "Reversal"; Kagi's caption follows the box option.
    if (display != kPriceDisplayKagi)
        return "Reversal";
    return Percent(boxOption) ? "% Rev." : "Rev. value";
}

const char* GridCaption(int display) { return display == kPriceDisplayKagi ? "Round to grid" : "Grid"; }

void SetChartFontFace(GraphSetting& record, const char* face)
{
    // The face lives in a fixed kFontFaceSize-byte field: zeroing it first clears the tail of a
    // longer earlier name, and copying at most kFontFaceSize - 1 bytes keeps the last byte zero,
    // so a longer face is cut and still terminated.
    char* out = reinterpret_cast<char*>(record.data() + kFontFace);
    std::memset(out, 0, kFontFaceSize);
    std::strncpy(out, face, kFontFaceSize - 1);
}

} // namespace qv::graphdesign
