// Fitting a column to its widest cell or heading word.
#include "lists/ColumnFit.h"

#include "core/ColumnDef.h"
#include "lists/ListHeadings.h"
#include "lists/ListPaintPlan.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Each character advances the same amount, so every expected width is a character count times the
// advance.
class Monospace : public TextMetrics {
public:
    explicit Monospace(int advance) : advance_(advance) {}
    int TextWidth(std::string_view text) const override { return int(text.size()) * advance_; }
    int LineHeight() const override { return 10; }

private:
    int advance_;
};

class Texts : public ListRowSource {
public:
    explicit Texts(std::vector<std::string> texts) : texts_(std::move(texts)) {}
    int RowCount() const override { return int(texts_.size()); }
    int CurrentRow() const override { return -1; }
    std::string CellText(int row, const uint8_t*, CellValue&) override { return texts_[size_t(row)]; }

private:
    std::vector<std::string> texts_;
};

// The vector is a temporary, so each caller's .data() pointer lasts only to the end of its full
// expression.
std::vector<uint8_t> Column(uint8_t code)
{
    std::vector<uint8_t> record;
    AppendColumnDef(record, ColumnOf(kColumnField, code));
    return record;
}

} // namespace

TEST(ColumnFit, WidestCellOrHeadingWord)
{
    const Monospace body(6), bold(8);
    FitMeasures m{&body, &bold, 3, false};
    Texts rows({"12.5", "1,234.50", "7"});
    // The widest cell "1,234.50" is 8 characters of 6, or 48. That beats "Price" in bold, 5
    // characters of 8 or 40, and then 7 is added.
    EXPECT_EQ(FitColumnWidth(rows, Column(17).data(), "Price", m), 8 * 6 + 7);
    m.arrow = true;
    // Setting arrow adds 13 more.
    EXPECT_EQ(FitColumnWidth(rows, Column(17).data(), "Price", m), 8 * 6 + 7 + 13);
    Texts shortRows({"1"});
    // The heading's widest word "Capitalisation" is 14 bold characters of 8, or 112, which beats
    // the one cell; 112 + 7 gives 119.
    EXPECT_EQ(FitColumnWidth(shortRows, Column(17).data(), "Capitalisation in pounds", m), 14 * 8 + 7);
    EXPECT_EQ(FitColumnWidth(rows, Column(86).data(), "", m), 0);
}

// A heading needs its widest word whole; "_" keeps two words together as one.
TEST(ColumnFit, HeadingWordsWidth)
{
    const Monospace bold(8);
    struct Case {
        const char* heading;
        int chars;
    };
    // chars -1 marks the empty heading, which expects 0 with no 7 added. Surrounding and doubled
    // spaces leave "bb" as the widest word.
    for (const Case& c : {Case{"Opening price", 7}, Case{"Opening_price", 13}, Case{"  a  bb ", 2}, Case{"", -1}}) {
        SCOPED_TRACE(c.heading);
        EXPECT_EQ(HeadingWordsWidth(c.heading, bold), c.chars < 0 ? 0 : c.chars * 8 + 7);
    }
}
