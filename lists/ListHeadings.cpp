// Heading texts, wrapping, height, highlight and sort triangle of a list table.
#include "lists/ListHeadings.h"

#include "core/ColumnDef.h"
#include "lists/ColumnHeading.h"
#include "lists/ListGrid.h"

#include <algorithm>

namespace qv {

std::vector<std::string> WrapHeading(std::string_view heading, int width, const TextMetrics& metrics)
{
    // Splits at blanks first, so runs of blanks yield no empty words. Underscores become blanks
    // only afterwards, so they never break a line.
    std::vector<std::string> words;
    size_t pos = 0;
    while (pos < heading.size()) {
        size_t blank = heading.find(' ', pos);
        size_t end = blank == std::string_view::npos ? heading.size() : blank;
        if (end > pos)
            words.emplace_back(heading.substr(pos, end - pos));
        pos = end + 1;
    }
    std::vector<std::string> lines;
    for (std::string& word : words) {
        std::replace(word.begin(), word.end(), '_', ' ');
        if (!lines.empty()) {
            std::string joined = lines.back() + ' ' + word;
            // A word joins the previous line only when the joined text fits. The first word, or a
            // word too wide even alone, starts a new line.
            if (metrics.TextWidth(joined) <= width) {
                lines.back() = std::move(joined);
                continue;
            }
        }
        lines.push_back(std::move(word));
    }
    return lines;
}

bool IsPartnerViewHeading(const uint8_t* column, std::string_view heading)
{
    return column && ColumnDefKind(column) == kColumnPartnerView && heading.starts_with("VG View");
}

void ListHeadings::BuildHeadings(const ShareList* list, const uint8_t* layout)
{
    texts.clear();
    // The count is capped at kMaxLayoutColumns.
    int n = layout ? std::min(CountColumnDefs(layout), kMaxLayoutColumns) : 0;
    for (int c = 0; c < n; ++c) {
        const uint8_t* def = GetColumnDef(layout, c);
        // A short record still gets an empty heading, so `texts` stays indexed by column.
        texts.push_back(def[ColumnDefLayout::Length] >= kColumnDefBytes ? GetColumnHeading(list, def, false)
                                                                       : std::string());
    }
}

int ListHeadings::MeasureHeadingHeight(const ListGrid& grid, const TextMetrics& bold, bool onScreen)
{
    int tallest = kMinHeadingHeight;
    // The loop is bounded by both counts, so a cache built for another layout is never indexed
    // past its end.
    int n = std::min<int>(grid.columnCount(), int(texts.size()));
    for (int c = 0; c < n; ++c) {
        // The column's width comes from adjacent x positions, less 4.
        int width = grid.columnX(c + 1) - grid.columnX(c) - 4;
        int h = int(WrapHeading(texts[size_t(c)], width, bold).size()) * bold.LineHeight();
        if (onScreen && IsPartnerViewHeading(grid.column(c), texts[size_t(c)]))
            h += kEmblemRoom;
        tallest = std::max(tallest, h);
    }
    height = tallest;
    return height;
}

uint32_t HeadingHighlightColour(bool pressed)
{
    int t = pressed ? 5 : 7;
    // Each channel moves t tenths toward 255. When pressed (t = 5), red is (5*255 + 5*10) / 10 =
    // 132.
    auto channel = [t](int c) { return uint32_t((t * 255 + (10 - t) * c) / 10); };
    return channel(10) | channel(36) << 8 | channel(106) << 16;
}

SortTriangle SortTriangleFor(int right, int bottom, int direction, bool textColumn)
{
    // The triangle points up for an ascending text column, or for a descending non-text column.
    bool up = (direction > 0) == textColumn;
    int base = up ? bottom - 5 : bottom - 10;
    int apex = up ? bottom - 10 : bottom - 5;
    // With right 100, bottom 20 and pointing up, the corners are x 85, 90, 95 and y 15, 10, 15.
    return {{right - 15, right - 10, right - 5}, {base, apex, base}, up};
}

bool SortRisesFirst(const uint8_t* column)
{
    constexpr uint8_t kDealDate = 3;
    // Bit 0 of the text-column byte marks a text column.
    if (column[ColumnDefLayout::TextColumn] & 1)
        return true;
    return ColumnDefKind(column) == kColumnDealing && ColumnDefCode(column) == kDealDate;
}

std::string ElideHeadingLine(std::string_view line, int room, const TextMetrics& metrics)
{
    if (metrics.TextWidth(line) <= room)
        return std::string(line);
    // The ellipsis of the program's single-byte character set.
    constexpr std::string_view kEllipsis = "\x85";
    // Shortens the line one character at a time, trims trailing blanks, then appends the ellipsis.
    // If even the bare ellipsis does not fit, the result is empty.
    for (size_t n = line.size(); n-- > 0;) {
        std::string cut = std::string(line.substr(0, n));
        while (!cut.empty() && cut.back() == ' ')
            cut.pop_back();
        cut += kEllipsis;
        if (metrics.TextWidth(cut) <= room)
            return cut;
    }
    return {};
}

} // namespace qv
