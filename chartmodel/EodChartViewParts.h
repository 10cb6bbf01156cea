// What the end-of-day chart's source files share: the volume plot's kind, the price band and small helpers.
#pragma once

#include "chartmodel/GraphModel.h"
#include "core/DateText.h"

#include <cstdint>
#include <cstdio>

namespace qv::eodchart {

constexpr uint8_t kVolumeBars = 1;

inline int32_t DaysFromTo(int32_t a, int32_t b)
{
    return DateToDayNumber(PackedDate(b)) - DateToDayNumber(PackedDate(a));
}

// A new time band, the view's only one, shown across the price pane and counting its bars from 0.
inline TimeBand* NewBandAcross(TimeBand*& viewBands, const GraphPane* price)
{
    TimeBand* band = NewTimeBand(1);
    viewBands = band;
    band->shown = 1;
    band->left = price->left;
    band->right = price->right;
    band->firstBar = 0;
    return band;
}

inline void SetTitle(GraphSeries* series, const char* title)
{
    std::snprintf(series->title, sizeof series->title, "%s", title);
}

} // namespace qv::eodchart
