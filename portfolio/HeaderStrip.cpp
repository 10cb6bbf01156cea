// Placing the header strip's items.
#include "portfolio/HeaderStrip.h"

namespace qv {

namespace {

// Where item `i` and the joined values after it end (their last box's right edge) when it starts at x.
int GroupEnd(const std::vector<HeaderItem>& items, size_t i, int x, int gap,
             const std::function<int(const std::string&)>& width)
{
    int end = x + width(items[i].label) + 2 * gap + width(items[i].value) + gap;
    for (size_t j = i + 1; j < items.size() && items[j].label.empty(); ++j)
        end += 2 * gap + width(items[j].value) + gap;
    return end;
}

std::vector<HeaderPlacement> Place(const std::vector<HeaderItem>& items, int gap, int right,
                                   const std::function<int(const std::string&)>& width, bool wrap)
{
    std::vector<HeaderPlacement> out;
    int x = gap;
    int line = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const HeaderItem& item = items[i];
        if (x > right && !wrap)
            break;
        // A labelled item that would run past the edge, with the values joined to it, starts the
        // next line.
        if (wrap && !item.label.empty() && x > gap && GroupEnd(items, i, x, gap, width) > right) {
            x = gap;
            ++line;
        }
        HeaderPlacement place;
        place.line = line;
        if (item.label.empty()) {
            x -= gap;
        } else {
            place.labelDrawn = true;
            place.labelX = x;
            x += width(item.label) + 2 * gap;
        }
        const int w = width(item.value);
        place.valueX = x;
        place.boxLeft = x - gap;
        place.boxRight = x + w + gap;
        x += w + 4 * gap;
        out.push_back(place);
    }
    return out;
}

} // namespace

std::vector<HeaderPlacement> PlaceHeaderItems(const std::vector<HeaderItem>& items, int gap, int right,
                                              const std::function<int(const std::string&)>& width)
{
    return Place(items, gap, right, width, false);
}

std::vector<HeaderPlacement> WrapHeaderItems(const std::vector<HeaderItem>& items, int gap, int right,
                                             const std::function<int(const std::string&)>& width)
{
    return Place(items, gap, right, width, true);
}

int HeaderLineCount(const std::vector<HeaderPlacement>& places)
{
    return places.empty() ? 1 : places.back().line + 1;
}

} // namespace qv
