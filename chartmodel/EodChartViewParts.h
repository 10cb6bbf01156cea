// What the end-of-day chart's source files share: the volume plot's kind and small helpers.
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

inline void SetTitle(GraphSeries* series, const char* title)
{
    std::snprintf(series->title, sizeof series->title, "%s", title);
}

} // namespace qv::eodchart
