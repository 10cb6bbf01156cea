// Column fit over every row.
#include "lists/ColumnFit.h"

#include "core/ColumnDef.h"
#include "lists/CellValue.h"
#include "lists/ListHeadings.h"
#include "lists/ListPaintPlan.h"

#include <algorithm>
#include <string>

namespace qv {
namespace {

constexpr int kHeadingPad = 7;
constexpr int kArrowPad = 3;
constexpr uint8_t kBlankSeparator = 86;

} // namespace

int FitColumnWidth(ListRowSource& rows, const uint8_t* column, std::string_view heading, const FitMeasures& measures)
{
    // A null column and the blank separator (field 86) take no width.
    if (!column || (ColumnDefKind(column) == kColumnField && ColumnDefCode(column) == kBlankSeparator))
        return 0;
    const int arrow = measures.arrow ? measures.body->LineHeight() + kArrowPad : 0;
    int widest = 0;
    CellValue value;
    for (int row = 0; row < rows.RowCount(); ++row)
        widest = std::max(widest, measures.body->TextWidth(rows.CellText(row, column, value)));
    // For example, a widest cell of 50, white space 3 and no arrow gives 50 + 6 + 1 = 57; a widest
    // heading word of 40 gives 47, so 57 wins.
    widest += 2 * measures.whiteSpace + 1 + arrow;
    return std::max(widest, HeadingWordsWidth(heading, *measures.heading));
}

int HeadingWordsWidth(std::string_view heading, const TextMetrics& headingFont)
{
    int widest = 0;
    size_t start = 0;
    // The loop runs while start is at most the size, so the word after the last blank is measured
    // too; consecutive blanks give empty words, which are skipped, and an empty heading gives 0.
    while (start <= heading.size()) {
        // When find fails it returns npos, which min turns into the heading's end.
        const size_t end = std::min(heading.find(' ', start), heading.size());
        if (end > start) {
            std::string word(heading.substr(start, end - start));
            std::replace(word.begin(), word.end(), '_', ' ');
            widest = std::max(widest, headingFont.TextWidth(word) + kHeadingPad);
        }
        start = end + 1;
    }
    return widest;
}

} // namespace qv
