// The cash, transactions and dealings lists' columns at their standard widths, at the largest list
// scale: the widest everyday figures fit the room a cell leaves them, so no cell reads "#####", the
// dealings' everyday texts are not cut, and their sorted heading stays whole.
#include "core/ColumnDef.h"
#include "core/ConfigDefaults.h"
#include "core/ConfigRecords.h"
#include "core/ShareList.h"
#include "core/ViewSettings.h"
#include "lists/CellValue.h"
#include "lists/ColumnHeading.h"
#include "lists/ListHeadings.h"
#include "lists/ListStyle.h"
#include "lists/ui/ListPainter.h"
#include "platform/ByteOrder.h"
#include "platform/qt/QtText.h"
#include "portfolio/CashEntry.h"
#include "portfolio/Transaction.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qv;

namespace {

class CashAndDealingColumnWidths : public ::testing::Test {
protected:
    CashAndDealingColumnWidths()
    {
        ApplyListScaleOption(kListScale100Button);
        TableStyle table;
        InitDefaultTableStyle(table);
        style_ = ReadListStyle(table);
        font_ = MakeListFonts(style_)[0];
    }
    ~CashAndDealingColumnWidths() override { ApplyListScaleOption(0); }

    // The room a cell of the column leaves its text.
    int Room(const uint8_t* column) const
    {
        return LoadU16(column + ColumnDefLayout::Width) - 1 - 2 * style_.whiteSpace;
    }
    int Width(const char* text) const { return QFontMetrics(font_).horizontalAdvance(FromCp1252(text)); }

    ListStyle style_;
    QFont font_;
};

// Every money column of the cash layouts shows a debit, a credit and a negative balance of six figures.
TEST_F(CashAndDealingColumnWidths, TheCashLayoutsFitSixFigureSums)
{
    ShareList list{};
    list.family = kFamilyCash;
    for (const uint8_t type : {kCashDebit, kCashCredit}) {
        CashEntryFields f;
        f.type = type;
        f.date = PackDate(28, 12, 2026);
        f.amount = 123456.78f;
        f.balance = -123456.78f;
        std::vector<uint8_t> entry = *EncodeCashEntry(f);
        for (int index = 0; index < 4; ++index) {
            const std::vector<uint8_t> layout = DefaultColumnLayout(ColumnLayoutSet::CashTables, index);
            for (int c = 0; c < CountColumnDefs(layout.data()); ++c) {
                const uint8_t* column = GetColumnDef(layout.data(), c);
                if (ColumnDefKind(column) != kColumnCash || (column[ColumnDefLayout::TextColumn] & 1))
                    continue;
                char text[kCellTextBytes];
                FormatColumnValue(entry.data(), 1, column, text, sizeof text, 1, &list, 0);
                EXPECT_LE(Width(text), Room(column)) << "layout " << index << ", field " << int(ColumnDefCode(column))
                                                     << ": \"" << text << "\"";
            }
        }
    }
}

// A holding's 'Latest' row shows its value, profit and realised profit: six figures, a loss among them.
TEST_F(CashAndDealingColumnWidths, TheTransactionsLayoutsFitSixFigureHoldings)
{
    ShareList list{};
    list.family = kFamilyTransactions;
    TransactionFields f;
    f.type = kLatestRowType;
    f.date = PackDate(11, 12, 2026);
    f.shareId = 0x100;
    f.holding = 12000;
    f.consideration = 123456.78f;
    f.profit = -123456.78f;
    f.realisedProfit = -123456.78f;
    f.texts[0] = "Alpha";
    std::vector<uint8_t> row = *EncodeTransaction(f);
    for (int index = 0; index < 4; ++index) {
        const std::vector<uint8_t> layout = DefaultColumnLayout(ColumnLayoutSet::TranTables, index);
        for (int c = 0; c < CountColumnDefs(layout.data()); ++c) {
            const uint8_t* column = GetColumnDef(layout.data(), c);
            const int code = ColumnDefCode(column);
            if (ColumnDefKind(column) != kColumnField || (code != 12 && code != 13 && code != 25))
                continue;
            char text[kCellTextBytes];
            FormatColumnValue(row.data(), 0, column, text, sizeof text, 1, &list, 0);
            EXPECT_GT(std::string(text).size(), 0u) << "layout " << index << ", field " << code;
            EXPECT_LE(Width(text), Room(column)) << "layout " << index << ", field " << code << ": "" << text << """;
        }
    }
}

// The dealings lists run to thousands of rows: their row numbers fit.
TEST_F(CashAndDealingColumnWidths, TheDealingsRowNumbersFit)
{
    ShareList list{};
    list.family = kFamilyDealings;
    for (int index = 0; index < 4; ++index) {
        const std::vector<uint8_t> layout = DefaultColumnLayout(ColumnLayoutSet::DealTables, index);
        const uint8_t* number = GetColumnDef(layout.data(), 0);
        ASSERT_EQ(ColumnDefCode(number), 0);
        char text[kCellTextBytes];
        uint8_t record[64] = {};
        FormatColumnValue(record, 0, number, text, sizeof text, 99999, &list, 0);
        EXPECT_LE(Width(text), Room(number)) << "layout " << index << ": \"" << text << "\"";
    }
}

// The dealings lists sort by deal date: its heading stays on one line, whole, beside the sort mark.
TEST_F(CashAndDealingColumnWidths, TheDealDateHeadingStaysWholeBesideTheSortMark)
{
    ShareList list{};
    list.family = kFamilyDealings;
    const QtTextMetrics bold(MakeListFonts(style_)[1]);
    for (int index = 0; index < 4; ++index) {
        const std::vector<uint8_t> layout = DefaultColumnLayout(ColumnLayoutSet::DealTables, index);
        for (int c = 0; c < CountColumnDefs(layout.data()); ++c) {
            const uint8_t* column = GetColumnDef(layout.data(), c);
            if (ColumnDefKind(column) != kColumnDealing || ColumnDefCode(column) != 3)
                continue;
            const std::string heading = GetColumnHeading(&list, column, false);
            const int width = LoadU16(column + ColumnDefLayout::Width);
            ASSERT_EQ(WrapHeading(heading, width - 4, bold).size(), 1u) << "layout " << index << ": " << heading;
            EXPECT_LE(bold.TextWidth(heading), width - kSortMarkRoom - 2) << "layout " << index << ": " << heading;
        }
    }
}

// The dealings' everyday texts show whole: the longest roles, deal types, investor and share names.
TEST_F(CashAndDealingColumnWidths, TheDealingsTextsFitTheirColumns)
{
    struct Case {
        uint8_t code;
        const char* text;
    };
    const Case cases[] = {
        {2, "Non-Executive Director"}, {2, "Operations Director"}, {2, "Company Secretary"},
        {4, "Sale at placing"},        {4, "Scrip dividend"},      {1, "Blackfriars Fund Mgrs"},
        {10, "Copperfield Split Capital Trust Ord 25p"}, {10, "Willowmere Construction Ord 10p"},
        {11, "Copperfield Split Capital Trust"},
    };
    for (int index = 0; index < 4; ++index) {
        const std::vector<uint8_t> layout = DefaultColumnLayout(ColumnLayoutSet::DealTables, index);
        for (int c = 0; c < CountColumnDefs(layout.data()); ++c) {
            const uint8_t* column = GetColumnDef(layout.data(), c);
            if (ColumnDefKind(column) != kColumnDealing)
                continue;
            for (const Case& t : cases)
                if (ColumnDefCode(column) == t.code)
                    EXPECT_LE(Width(t.text), Room(column)) << "layout " << index << ": \"" << t.text << "\"";
        }
    }
}

} // namespace
