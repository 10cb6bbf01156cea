// The list table's drawing steps and cell plans, read without windows through a fake row source;
// the style's ranges, the titles and the add-to-portfolio rules.
#include "core/ColumnDef.h"
#include "core/ConfigDefaults.h"
#include "core/ConfigRecords.h"
#include "core/Portfolio.h"
#include "lists/ListGrid.h"
#include "lists/ListHeadings.h"
#include "lists/ListPaintPlan.h"
#include "lists/ListPortfolioAdd.h"
#include "lists/ListStyle.h"
#include "lists/ListTitle.h"
#include "lists/UpDownColour.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace qv;

namespace {

// Six pixels per character and 13-pixel lines, so a heading's width is its length times 6.
class FixedMetrics : public TextMetrics {
public:
    int TextWidth(std::string_view text) const override { return int(text.size()) * 6; }
    int LineHeight() const override { return 13; }
};

// One row's text and the value that CellText hands out with it.
struct FakeRow {
    std::string text;
    CellValue value;
};

// A row source with no window behind it. calls counts CellText requests, and upDown 2 means the
// columns have no up/down colour; any other state is returned for every cell.
class FakeRows : public ListRowSource {
public:
    std::vector<FakeRow> rows;
    int current = -1;
    int family = 0;
    int upDown = 2;
    int calls = 0;
    int RowCount() const override { return int(rows.size()); }
    int CurrentRow() const override { return current; }
    // Fills the value and returns the text of the row asked for, counting each request.
    std::string CellText(int row, const uint8_t*, CellValue& value) override
    {
        ++calls;
        value = rows[size_t(row)].value;
        return rows[size_t(row)].text;
    }
    bool HasUpDownColour(const uint8_t*) override { return upDown != 2; }
    int UpDownState(const uint8_t*, int, const CellValue&) override { return upDown; }
    int Family() const override { return family; }
};

// The default table style read through ReadListStyle, so it passes through the same range checks
// as a stored style.
ListStyle DefaultStyle()
{
    TableStyle t;
    InitDefaultTableStyle(t);
    return ReadListStyle(t);
}

// One column of field 18, 100 pixels wide, followed by the zero byte that ends a layout.
std::vector<uint8_t> OneColumn(uint8_t kind = kColumnField, uint8_t align = 0)
{
    std::vector<uint8_t> layout;
    ColumnDefSpec spec = ColumnOf(kind, 18);
    spec.width = 100;
    spec.align = align;
    AppendColumnDef(layout, spec);
    layout.push_back(0);
    return layout;
}

// A grid, its layout and the ops that planning the body produced, kept together so tests can paint
// again and inspect the result.
struct Plan {
    std::vector<uint8_t> layout = OneColumn();
    ListGrid grid;
    std::vector<PaintOp> ops;

    // Lays out the rows in a 300 by 200 rectangle with the body starting at y = 30, rows 16 high,
    // in printing mode, which has no scroll bars. ops is cleared first, so each call holds one
    // plan.
    void Paint(const ListStyle& style, FakeRows& rows, int viewKind = 1, bool indices = false)
    {
        grid.LayoutGridNormal(layout.data(), 0, rows.RowCount(), 0);
        grid.FitGridToRect({0, 0, 300, 200}, 30, 16, true);
        BodyPaint body;
        body.viewKind = viewKind;
        body.indices = indices;
        body.rowCount = rows.RowCount();
        ops.clear();
        PlanBody(ops, grid, style, rows, body);
    }
    // Returns pointers into ops in their order. They are only valid until the next Paint rebuilds
    // the vector.
    std::vector<const PaintOp*> Steps(PaintStep step) const
    {
        std::vector<const PaintOp*> out;
        for (const PaintOp& op : ops)
            if (op.step == step)
                out.push_back(&op);
        return out;
    }
    // The fill of the cell in row i (the fills after the body's own).
    const PaintOp& CellFill(int i) const { return *Steps(PaintStep::Fill)[size_t(i) + 1]; }
};

} // namespace

// Each view kind, with the indices flag, chooses its own empty-list text. Kind 2 shares the shares
// text and kinds 4 and 7 share one text. It is drawn in font 1 at 30 + 50 = 80.
TEST(ListPaintPlan, AnEmptyListSaysSo50PixelsBelowTheBodyTop)
{
    struct Case {
        int kind;
        bool indices;
        const char* text;
    };
    for (Case c : {Case{1, false, "No shares"}, Case{1, true, "No indices"}, Case{5, false, "No directors' dealings"},
                   Case{4, false, "No transactions"}, Case{7, false, "No transactions"}, Case{8, false, "No stories"},
                   Case{10, false, "No trade data available"}, Case{2, false, "No shares"}}) {
        Plan plan;
        FakeRows rows;
        plan.Paint(DefaultStyle(), rows, c.kind, c.indices);
        auto texts = plan.Steps(PaintStep::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->text, c.text);
        EXPECT_EQ(texts[0]->y0, 30 + 50);
        EXPECT_EQ(texts[0]->font, 1);
    }
}

// Six rows, with a line after every N rows. Interval 2 gives 6 / 2 = 3 lines, and interval 6 gives
// none, so no line is drawn after the last row.
TEST(ListPaintPlan, HorizontalLinesEveryNRowsAndNoneAtSix)
{
    FakeRows rows;
    rows.rows.resize(6, FakeRow{"x", {}});
    auto horizontals = [](const Plan& plan) {
        auto lines = plan.Steps(PaintStep::Line);
        return std::count_if(lines.begin(), lines.end(), [](const PaintOp* op) { return op->y0 == op->y1; });
    };
    // A horizontal line is an op whose y0 equals its y1; vertical column lines are not counted.
    for (auto [interval, expected] : {std::pair{1, 6}, std::pair{2, 3}, std::pair{6, 0}}) {
        ListStyle style = DefaultStyle();
        style.lineInterval = interval;
        Plan plan;
        plan.Paint(style, rows);
        EXPECT_EQ(horizontals(plan), expected) << "interval " << interval;
    }
}

// Row 0 takes the alternate background and shading alternates from there. With shading off, every
// row takes the plain background.
TEST(ListPaintPlan, AlternateRowsShadedFromTheFirst)
{
    FakeRows rows;
    rows.rows.resize(3, FakeRow{"x", {}});
    ListStyle style = DefaultStyle();
    Plan plan;
    plan.Paint(style, rows);
    EXPECT_EQ(plan.CellFill(0).colour, style.alternateBackground);
    EXPECT_EQ(plan.CellFill(1).colour, style.background);
    EXPECT_EQ(plan.CellFill(2).colour, style.alternateBackground);
    style.shadeAlternate = false;
    plan.Paint(style, rows);
    EXPECT_EQ(plan.CellFill(0).colour, style.background);
}

// The five colours are set to 1 to 5, so the colour returned shows which rule won for each set of
// facts.
TEST(ListPaintPlan, TextColourPrecedence)
{
    ListStyle s = DefaultStyle();
    // Comma expressions: five assignments in one statement.
    s.text = 1, s.currentText = 2, s.negative = 3, s.imported = 4, s.intradayOnly = 5;
    struct Case {
        bool negative;
        uint8_t rowFlags;
        bool current;
        int family;
        uint32_t colour;
    };
    // Family 2 and 5 rows never take the imported or intraday-only colours, while family 6 keeps
    // the intraday-only colour.
    const Case cases[] = {
        {false, 0, false, 0, 1},
        {false, 0, true, 0, 2},
        {true, 0, true, 0, 3},                 // negative also on the current row
        {true, kRowImportedItem, false, 0, 4}, // the row colours win over negative
        {false, kRowImportedItem, true, 0, 2}, // never on the current row
        {false, kRowIntradayOnly, false, 0, 5},
        {false, kRowImportedItem | kRowIntradayOnly, false, 0, 5},
        {false, kRowImportedItem, false, 2, 1}, // never in dealings, cash, news and trade lists
        {false, kRowIntradayOnly, false, 5, 1},
        {false, kRowIntradayOnly, false, 6, 5},
    };
    auto layout = OneColumn();
    for (const Case& c : cases) {
        CellFacts f;
        f.column = layout.data();
        f.current = c.current;
        f.family = c.family;
        f.value.negative = c.negative;
        f.value.rowFlags = c.rowFlags;
        EXPECT_EQ(PlanCell(s, f, "1").textColour, c.colour)
            << c.negative << " " << int(c.rowFlags) << " " << c.current << " " << c.family;
    }
}

// The column's own appearance bytes override the style: its text colour wins even over the
// negative colour, and its style bits choose font 3.
TEST(ListPaintPlan, ColumnOwnColoursAndStyle)
{
    ListStyle s = DefaultStyle();
    auto layout = OneColumn();
    uint8_t* a = layout.data() + ColumnDefLayout::Appearance;
    a[0] = 0x01 | 0x02 | 0x20;
    a[1] = 0x11; // background 0x000011
    a[5] = 0x22; // text 0x000022
    a[9] = 0x10 | 0x20; // bold and italic
    CellFacts f;
    f.column = layout.data();
    f.value.negative = true;
    CellPlan plan = PlanCell(s, f, "x");
    EXPECT_EQ(plan.background, 0x11u);
    EXPECT_EQ(plan.textColour, 0x22u);
    EXPECT_EQ(plan.font, 3);
}

// The align byte marks the column for up/down arrows. The zero-style byte decides what a zero
// value shows: with 1 it gets arrow 0, with 0 it gets arrow 2, which is also what state 2 gives.
TEST(ListPaintPlan, ArrowsByUpDownState)
{
    ListStyle s = DefaultStyle();
    auto layout = OneColumn(kColumnField, 1 | 0x10);
    struct Case {
        int state;
        float value;
        uint8_t zeroStyle;
        int arrow;
    };
    for (Case c : {Case{1, 2, 0, 1}, Case{-1, -2, 0, -1}, Case{0, 0, 1, 0}, Case{0, 0, 0, 2}, Case{2, 5, 0, 2}}) {
        layout[ColumnDefLayout::FormatA] = c.zeroStyle;
        CellFacts f;
        f.column = layout.data();
        f.upDown = c.state;
        f.value.value = c.value;
        CellPlan plan = PlanCell(s, f, "x");
        EXPECT_EQ(plan.arrow, c.arrow) << c.state;
        if (c.arrow != 2) {
            // Arrow 1 takes arrows[0], arrow -1 takes arrows[1], and arrow 0 takes arrows[2].
            EXPECT_EQ(plan.arrowColour, s.arrows[c.arrow == 1 ? 0 : c.arrow == -1 ? 1 : 2]);
        }
    }
}

// The memory keeps what live cells last showed. The first redraw paints both rows, the second
// paints nothing, and after row 1 changes only "201" is repainted.
TEST(ListPaintPlan, LiveRedrawRepaintsOnlyChangedLiveCells)
{
    FakeRows rows;
    rows.rows = {{"100", {}}, {"200", {}}};
    Plan plan;
    plan.layout = OneColumn(kColumnIntraday);
    ListStyle style = DefaultStyle();
    plan.Paint(style, rows);
    // One memory is shared by every textsOf call, which is what lets later redraws skip unchanged
    // cells.
    LiveCellMemory memory;
    BodyPaint live;
    live.rowCount = 2;
    live.liveOnly = true;
    live.memory = &memory;
    // Plans a live-only body on the grid from the last Paint and keeps only the text ops.
    auto textsOf = [&] {
        std::vector<PaintOp> ops;
        PlanBody(ops, plan.grid, style, rows, live);
        std::vector<std::string> texts;
        for (const PaintOp& op : ops)
            if (op.step == PaintStep::Text)
                texts.push_back(op.text);
        return texts;
    };
    EXPECT_EQ(textsOf().size(), 2u);
    EXPECT_TRUE(textsOf().empty());
    rows.rows[1].text = "201";
    EXPECT_EQ(textsOf(), (std::vector<std::string>{"201"}));

    // A plain column is never part of a live redraw.
    plan.layout = OneColumn(kColumnField);
    plan.Paint(style, rows);
    // Clearing the memory first shows that the empty result comes from the plain column's kind,
    // not from remembered texts.
    memory.clear();
    EXPECT_TRUE(textsOf().empty());
}

// Only view kind 1 among those tried draws the sort triangle, and sortColumn -1 draws none.
TEST(ListPaintPlan, HeadingsWithTheTriangleOnTheSortColumn)
{
    auto layout = OneColumn();
    ListGrid grid;
    grid.LayoutGridNormal(layout.data(), 0, 0, 0);
    grid.FitGridToRect({0, 0, 300, 200}, 30, 16, true);
    ListHeadings headings;
    headings.texts = {"Price_change pence"};
    headings.height = 30;
    FixedMetrics m;
    auto triangles = [&](int kind, int sortColumn) {
        std::vector<PaintOp> ops;
        HeadingPaint paint;
        paint.viewKind = kind;
        paint.sortColumn = sortColumn;
        PlanHeadings(ops, grid, headings, DefaultStyle(), m, paint);
        return std::count_if(ops.begin(), ops.end(), [](const PaintOp& op) { return op.step == PaintStep::Triangle; });
    };
    EXPECT_EQ(triangles(1, 0), 1);
    EXPECT_EQ(triangles(1, -1), 0);
    EXPECT_EQ(triangles(4, 0), 0);
    EXPECT_EQ(triangles(7, 0), 0);
    // Narrower than its one column, the window still marks it: nothing else stands beside the cut.
    grid.FitGridToRect({0, 0, 60, 200}, 30, 16, true);
    EXPECT_EQ(triangles(1, 0), 1);
    grid.FitGridToRect({0, 0, 300, 200}, 30, 16, true);

    // Two columns in a window that cuts the second: its mark would sit beside the first heading.
    std::vector<uint8_t> two;
    for (int i = 0; i < 2; ++i) {
        ColumnDefSpec spec = ColumnOf(kColumnField, 18);
        spec.width = 100;
        AppendColumnDef(two, spec);
    }
    two.push_back(0);
    ListGrid narrow;
    narrow.LayoutGridNormal(two.data(), 0, 0, 0);
    narrow.FitGridToRect({0, 0, 150, 200}, 30, 16, true);
    headings.texts = {"Date", "Capital"};
    for (int sorted : {0, 1}) {
        std::vector<PaintOp> ops;
        HeadingPaint paint;
        paint.viewKind = 1;
        paint.sortColumn = sorted;
        PlanHeadings(ops, narrow, headings, DefaultStyle(), m, paint);
        const auto marks = std::count_if(ops.begin(), ops.end(), [](const PaintOp& op) { return op.step == PaintStep::Triangle; });
        EXPECT_EQ(marks, sorted == 0 ? 1 : 0) << "sorted by column " << sorted;
    }
    headings.texts = {"Price_change pence"};

    // A default HeadingPaint draws the text only. "Price_change pence" becomes 18 characters (108
    // px) with the underscore as a blank. That exceeds 100, so it wraps to "Price change" (72 px)
    // and "pence", each ending at or above the 30-pixel heading height.
    std::vector<PaintOp> ops;
    HeadingPaint paint;
    PlanHeadings(ops, grid, headings, DefaultStyle(), m, paint);
    std::vector<std::string> lines;
    for (const PaintOp& op : ops)
        if (op.step == PaintStep::Text) {
            lines.push_back(op.text);
            EXPECT_LE(op.y1, 30);
        }
    EXPECT_EQ(lines, (std::vector<std::string>{"Price change", "pence"}));
    // The heading strip right of the columns takes the heading colour.
    EXPECT_EQ(ops.back().x0, 100);
    EXPECT_EQ(ops.back().x1, 300);
}

// Where a heading line's letters fall: its text's width placed in the op's rectangle as the painter
// aligns it.
std::pair<int, int> InkSpan(const PaintOp& op, const TextMetrics& m)
{
    const int width = m.TextWidth(op.text);
    if (op.align == 1)
        return {op.x1 - width, op.x1};
    const int x = op.x0 + (op.x1 - op.x0 - width) / 2;
    return {x, x + width};
}

// The line level with the sort triangle keeps its letters left of the triangle: centred while it
// fits there, else moved against the triangle, else cut with an ellipsis. Lines above the triangle
// and headings of other columns stay as they were.
TEST(ListPaintPlan, HeadingTextStaysClearOfTheSortTriangle)
{
    struct Case {
        int width;
        const char* heading;
        std::vector<std::string> lines;
        int sortDirection;
    };
    // Widths of 6 per character: "Deal Date" is 54 px, which fits beside the triangle at 80 and 75
    // but not at 60.
    const Case cases[] = {
        {100, "Time", {"Time"}, 1},                      // centred, well clear
        {80, "Deal Date", {"Deal Date"}, 1},             // 54 px: moved left, whole
        {75, "Deal Date", {"Deal Date"}, -1},            // the same with the apex up
        {60, "Deal Date", {"Deal\x85"}, -1},            // too wide for the room: cut at a word
        {50, "Capital_(m)", {"Capi\x85"}, 1},           // cut within a word
        {22, "Capital_(m)", {""}, 1},                    // no room even for the ellipsis
        {60, "Price change pence", {"Price", "change", "pence"}, 1}, // only the bottom line moves
    };
    FixedMetrics m;
    for (const Case& c : cases) {
        std::vector<uint8_t> layout;
        // Two columns of equal width with the same heading; only column 0 is sorted, so column 1
        // shows how the text looks without a triangle.
        AppendColumnDef(layout, ColumnOf(kColumnField, 18).withWidth(uint16_t(c.width)));
        AppendColumnDef(layout, ColumnOf(kColumnField, 19).withWidth(uint16_t(c.width)));
        layout.push_back(0);
        ListGrid grid;
        grid.LayoutGridNormal(layout.data(), 0, 0, 0);
        // A 45-pixel heading holds three 13-pixel lines, which the three-line case needs.
        grid.FitGridToRect({0, 0, 400, 200}, 45, 16, true);
        ListHeadings headings;
        headings.texts = {c.heading, c.heading};
        headings.height = 45;
        std::vector<PaintOp> ops;
        HeadingPaint paint;
        paint.sortColumn = 0;
        paint.sortDirection = c.sortDirection;
        PlanHeadings(ops, grid, headings, DefaultStyle(), m, paint);

        const auto triangle = std::find_if(ops.begin(), ops.end(), [](const PaintOp& op) { return op.step == PaintStep::Triangle; });
        ASSERT_NE(triangle, ops.end()) << c.heading;
        // The triangle's points alternate x and y, so the even entries give its left edge and the
        // odd ones its top.
        const int markLeft = std::min({triangle->points[0], triangle->points[2], triangle->points[4]});
        const int markTop = std::min({triangle->points[1], triangle->points[3], triangle->points[5]});
        std::vector<std::string> sorted, other;
        for (const PaintOp& op : ops) {
            if (op.step != PaintStep::Text)
                continue;
            // Text starting at or beyond the first column's width belongs to the second column.
            if (op.x0 >= c.width) {
                other.push_back(op.text);
                continue;
            }
            sorted.push_back(op.text);
            const auto [from, to] = InkSpan(op, m);
            // Every line keeps at least 2 pixels from the cell's left edge. Only lines that reach
            // below the triangle's top must end to its left.
            EXPECT_GE(from, 2) << c.heading << " " << c.width;
            if (op.y1 > markTop)
                EXPECT_LT(to, markLeft) << c.heading << " " << c.width;
        }
        EXPECT_EQ(sorted, c.lines) << c.heading << " " << c.width;
        // The other column has no triangle and keeps its whole text.
        std::string otherText;
        for (const std::string& line : other)
            otherText += (otherText.empty() ? "" : " ") + line;
        std::string plain = c.heading;
        std::replace(plain.begin(), plain.end(), '_', ' ');
        EXPECT_EQ(otherText, plain) << c.heading << " " << c.width;
    }
}

// Interval 0 and 9 are brought to 1 and 6. Point sizes 0, 5 and 1000000000 all give 9 rather than
// the nearest bound, while 12 is kept.
TEST(ListStyle, ValuesFromADamagedFileAreBroughtIntoRange)
{
    struct Case {
        uint32_t interval, space, points;
        int wantInterval, wantSpace, wantPoints;
    };
    for (Case c : {Case{0, 0, 0, 1, 1, 9}, Case{9, 4, 1000000000, 6, 3, 9}, Case{3, 12, 12, 3, 9, 12},
                   Case{6, 7, 5, 6, 7, 9}}) {
        TableStyle t;
        InitDefaultTableStyle(t);
        t.setWord(TableStyle::kLineInterval, c.interval);
        t.setWord(TableStyle::kWhiteSpace, c.space);
        t.setWord(TableStyle::kPointSize, c.points);
        ListStyle s = ReadListStyle(t);
        EXPECT_EQ(s.lineInterval, c.wantInterval);
        EXPECT_EQ(s.whiteSpace, c.wantSpace);
        EXPECT_EQ(s.pointSize, c.wantPoints);
    }
    TableStyle t;
    InitDefaultTableStyle(t);
    ListStyle s = ReadListStyle(t);
    EXPECT_EQ(s.pointSize, 9);
    EXPECT_TRUE(s.shadeAlternate);
    EXPECT_EQ(s.alternateBackground, 0xF6F6F6u);
    EXPECT_FALSE(s.wrapColumns);
}

// Parts are joined with " - ". Window numbering drops the portfolio, and kind 2 drops the sector
// and the portfolio. For kind 5 the option bits choose the trailing phrases, and for kind 10 the
// market number chooses the prefix.
TEST(ListTitle, EveryKind)
{
    ListTitleParts p;
    p.source = "List: FTSE 100";
    p.sector = "All sectors";
    p.setting = "Table 1";
    p.portfolio = "Mine";
    p.longDate = "Friday, 4 December 2026";
    p.shareName = "Acme";
    struct Case {
        int kind;
        uint32_t dealing;
        bool linked;
        int market;
        bool numbering;
        const char* title;
    };
    const Case cases[] = {
        {1, 0, false, 0, false, "List: FTSE 100 - All sectors - Table 1 - Mine"},
        {1, 0, false, 0, true, "List: FTSE 100 - All sectors - Table 1"},
        {3, 0, false, 0, false, "List: FTSE 100 - All sectors - Table 1 - Mine"},
        {2, 0, false, 0, false, "List: FTSE 100 - Table 1"},
        {4, 0, false, 0, false, "Transactions - Table 1 - Mine"},
        {5, 0x10 | 0x20, false, 0, false, "Director and major holdings - Table 1 - Latest only - Current list only"},
        {5, 0x20, true, 0, false, "Director and major holdings - Table 1 - Current portfolio only"},
        {5, 0x40, true, 0, false, "Director and major holdings - Table 1"},
        {6, 0, false, 0, false, "Filter - List: FTSE 100 - All sectors"},
        {7, 0, false, 0, false, "Cash Account - Table 1"},
        {8, 0, true, 0, false, "ZOD News - Table 1 - Mine"},
        {8, 0, false, 0, false, "ZOD News - Table 1"},
        {10, 0, false, 2, false, "Trade & Quote List - Acme - Friday, 4 December 2026"},
        {10, 0, false, 1, false, "Quote List - Acme - Friday, 4 December 2026"},
    };
    // p is reused, so every field that differs between cases is set on each pass.
    for (const Case& c : cases) {
        p.viewKind = c.kind;
        p.dealingOptions = c.dealing;
        p.linkedHasSource = c.linked;
        p.tradeMarket = c.market;
        p.windowNumbering = c.numbering;
        EXPECT_EQ(ListTitle(p), c.title);
    }
    // An empty portfolio name leaves out its part and its separator.
    p.viewKind = 1;
    p.windowNumbering = false;
    p.portfolio.clear();
    EXPECT_EQ(ListTitle(p), "List: FTSE 100 - All sectors - Table 1");
}

// Rows are an inclusive span: below chosen row 3 of 10 gives 3 to 9. With no rows the span comes
// back with first above last, so it holds nothing.
TEST(ListPortfolioAdd, RowsMenuTextsAndEnabling)
{
    // "Above" with the first row current adds exactly one share.
    RowSpan above = AddCommandRows(kCmdAddAboveToCurrent, 0, 10);
    EXPECT_EQ(above.first, 0);
    EXPECT_EQ(above.last, 0);
    RowSpan below = AddCommandRows(kCmdAddBelowToChosen, 3, 10);
    EXPECT_EQ(below.first, 3);
    EXPECT_EQ(below.last, 9);
    EXPECT_GT(AddCommandRows(kCmdAddAllToCurrent, 0, 0).first, AddCommandRows(kCmdAddAllToCurrent, 0, 0).last);

    CurrentPortfolioView none;
    EXPECT_EQ(AddCommandMenuText(kCmdAddAllToCurrent, none), "Add &all shares to portfolio <None selected>");
    EXPECT_EQ(AddCommandMenuText(kCmdAddShareToCurrent, none), "Add selected share to &portfolio <None selected>");
    for (uint32_t command : {kCmdAddAllToCurrent, kCmdAddAboveToCurrent, kCmdAddBelowToCurrent, kCmdAddShareToCurrent})
        EXPECT_FALSE(AddCommandEnabled(command, 10, none));
    EXPECT_FALSE(AddCommandEnabled(kCmdAddAllToChosen, 10, none)) << "no portfolio chooser: nothing to run";
    // Once a chooser is set, the chosen commands are enabled when there are rows. It is reset to
    // empty afterwards, so later tests see no chooser.
    SetPortfolioChooser([](int) -> Portfolio* { return nullptr; });
    EXPECT_TRUE(AddCommandEnabled(kCmdAddAllToChosen, 10, none));
    EXPECT_FALSE(AddCommandEnabled(kCmdAddAllToChosen, 0, none));
    SetPortfolioChooser({});

    Portfolio mine;
    mine.name = "Growth";
    CurrentPortfolioView view{true, &mine};
    EXPECT_EQ(AddCommandMenuText(kCmdAddAboveToCurrent, view), "Add all shares abo&ve to portfolio 'Growth'");
    EXPECT_TRUE(AddCommandEnabled(kCmdAddAboveToCurrent, 10, view));
    // A preset list or group portfolio disables the command. A null portfolio with the flag set
    // still enables it.
    mine.type = kPresetList;
    EXPECT_FALSE(AddCommandEnabled(kCmdAddAboveToCurrent, 10, view));
    mine.type = kGroupPortfolio;
    EXPECT_FALSE(AddCommandEnabled(kCmdAddAboveToCurrent, 10, view));
    EXPECT_TRUE(AddCommandEnabled(kCmdAddAboveToCurrent, 10, CurrentPortfolioView{true, nullptr}));
}

TEST(UpDownColour, StatesOfAValue)
{
    struct Case {
        uint8_t field;
        float value;
        int state;
    };
    // Field 18 gives the sign of the value, and the largest float gives state 2. Field 0x30 gives
    // 0 at 3.0, 1 above it, and 2 at 2.5 and at 0.
    const Case cases[] = {
        {0x30, 2.5f, 2}, {0x30, 3.0f, 0}, {0x30, 4.0f, 1}, {0x30, 0.0f, 2}, {0x30, -1.0f, -1},
        {18, 0.0f, 0},   {18, 0.5f, 1},   {18, -0.5f, -1}, {18, 3.4028235e38f, 2}, {0x49, 5.0f, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShareListUpDownState(c.field, c.value), c.state) << int(c.field) << " " << c.value;

    // Appending a field 0x49 column sets bit 0x10 in its align byte. Changing the field code to 15
    // afterwards turns the up/down colour off.
    std::vector<uint8_t> layout;
    AppendColumnDef(layout, ColumnOf(kColumnField, 0x49));
    EXPECT_TRUE(ShareListHasUpDownColour(layout.data()));
    EXPECT_TRUE(layout[ColumnDefLayout::Align] & 0x10);
    layout[ColumnDefLayout::FieldCode] = 15;
    EXPECT_FALSE(ShareListHasUpDownColour(layout.data()));
}

// A number wider than its cell is never cut to another number: it shows whole or as "#" marks.
TEST(ListPaintPlan, ANumberTooWideForItsCellShowsMarks)
{
    // Seven pixels per character, or eight in an odd-numbered font. For example, "#####" is 5 × 7
    // = 35 ≤ 40, and seven bold marks take 56 ≤ 60.
    auto width = [](std::string_view text, int font) { return int(text.size()) * (font & 1 ? 8 : 7); };
    struct Case {
        const char* text;
        int room;
        int font;
        const char* shown;
    } cases[] = {
        {"11,532\xBDp", 70, 0, "11,532\xBDp"}, // 8 characters of 7 pixels fit 70
        {"11,532\xBDp", 40, 0, "#####"},        // never "532\xBDp"
        {"11,532\xBDp", 60, 1, "#######"},      // the bold font is wider
        {"-54,306p", 3, 0, "#"},                 // one mark at least
        {"", 3, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitNumberText(c.text, c.room, c.font, width), c.shown) << c.text << " in " << c.room;
    // With no measuring function the text is returned as it was given.
    EXPECT_EQ(FitNumberText("12345", 7, 0, {}), "12345") << "without measures nothing changes";
}
