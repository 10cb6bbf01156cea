// The trade and quote lists' columns at their standard widths, in the default list font: the widest
// figures a London trade list meets fit the room a cell leaves them, so no cell reads "#####".
#include "core/ColumnDef.h"
#include "core/ConfigDefaults.h"
#include "core/ConfigRecords.h"
#include "core/ShareList.h"
#include "lists/CellValue.h"
#include "lists/ColumnCatalogues.h"
#include "lists/ListStyle.h"
#include "lists/ui/ListPainter.h"
#include "platform/ByteOrder.h"
#include "platform/qt/QtText.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qv;

namespace {

constexpr int kArrowRoom = 12 + 2; // the largest up/down arrow and its gap
constexpr uint8_t kTradeRow = 3, kQuoteRow = 2;

struct Row {
    float bid, offer, price, volume;
    uint8_t kind;
};

// Wide but everyday rows of a share priced in pence: quarter-penny quotes whose mid falls on an eighth,
// quotes and trades off the quarters, large volumes and trades worth millions of pounds.
const Row kRows[] = {
    {9999.5f, 9999.75f, 9999.62f, 100, kTradeRow},         // mid "9,999.625p", trade "9,999.62p"
    {2504.5f, 2504.75f, 2504.625f, 3900000, kTradeRow},    // value "£9,768,037.50"
    {212.34f, 212.5f, 212.375f, 9999999, kTradeRow},       // volume "9,999,999"
    {1649.25f, 1649.75f, 0, -1, kQuoteRow},
    {-1, 218.625f, 0, -1, kQuoteRow},                      // no bid: "NA"
};

std::vector<uint8_t> Record(const Row& row)
{
    std::vector<uint8_t> r(TradeLayout::Size, 0);
    StoreU32(r.data() + TradeLayout::Time, 16 * 3600 + 29 * 60 + 59);
    StoreF32(r.data() + TradeLayout::Bid, row.bid);
    StoreF32(r.data() + TradeLayout::Offer, row.offer);
    StoreF32(r.data() + TradeLayout::Price, row.price);
    StoreF32(r.data() + TradeLayout::Volume, row.volume);
    r[TradeLayout::Class] = row.kind;
    r[TradeLayout::TradeType] = 1;
    r[TradeLayout::Unit] = 0;
    return r;
}

class TradeListColumnWidths : public ::testing::Test {
protected:
    TradeListColumnWidths()
    {
        TableStyle table;
        InitDefaultTableStyle(table);
        style_ = ReadListStyle(table);
        font_ = MakeListFonts(style_)[0];
        list_.family = kFamilyTrades;
    }

    // Checks every trade column of a chain of column records against every row.
    void CheckColumns(std::span<const uint8_t> columns, const std::string& where)
    {
        const QFontMetrics metrics(font_);
        for (size_t at = 0; at < columns.size() && columns[at] != 0; at += columns[at]) {
            const uint8_t* column = columns.data() + at;
            if (columns[at] < kColumnDefBytes || column[ColumnDefLayout::Kind] != kColumnTrade ||
                (column[ColumnDefLayout::TextColumn] & 1))
                continue;
            const int width = LoadU16(column + ColumnDefLayout::Width);
            const bool arrow = column[ColumnDefLayout::Align] & kColumnUpDownArrow;
            const int room = width - 1 - 2 * style_.whiteSpace - (arrow ? kArrowRoom : 0);
            for (const Row& row : kRows) {
                std::vector<uint8_t> record = Record(row);
                char text[kCellTextBytes];
                FormatColumnValue(record.data(), 0, column, text, sizeof text, 1, &list_, 0);
                const int needed = metrics.horizontalAdvance(FromCp1252(text));
                EXPECT_LE(needed, room) << where << ", field " << int(column[ColumnDefLayout::FieldCode]) << ": \""
                                        << text << "\" in a column " << width << " wide";
            }
        }
    }

    ListStyle style_;
    QFont font_;
    ShareList list_{};
};

TEST_F(TradeListColumnWidths, TheDefaultLayoutsFitTheirFigures)
{
    for (ColumnLayoutSet set : {ColumnLayoutSet::TradeTables, ColumnLayoutSet::QuoteTables, ColumnLayoutSet::TradeQuoteTables})
        for (int index = 0; index < 4; ++index) {
            const std::vector<uint8_t> layout = DefaultColumnLayout(set, index);
            CheckColumns(layout, "layout " + std::to_string(int(set)) + "." + std::to_string(index));
        }
}

TEST_F(TradeListColumnWidths, TheCataloguesColumnsFitTheirFigures)
{
    for (int n = 1; n <= 12; ++n)
        CheckColumns(CatalogueTemplate(Catalogue::Trades, n), "template " + std::to_string(n));
}

} // namespace
