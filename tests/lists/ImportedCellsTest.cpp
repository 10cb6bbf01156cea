// An imported item's prices in the lists: the decimals of its price scale on every row, so a column
// of them reads evenly.
#include "lists/CellValue.h"

#include "core/ColumnDef.h"
#include "core/PriceImport.h"
#include "core/RecordAccess.h"
#include "core/RecordLists.h"
#include "core/RecordLookup.h"
#include "lists/CellNumber.h"
#include "devtools/lib/TempFolder.h"
#include "ListFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace qv::test {
namespace {

class ImportedCells : public ListFixture {
protected:
    // The lists' field table comes with a database.
    void SetUp() override { LoadShares({{0x4001, "Abbotsford Holdings", {11}}}); }
    ~ImportedCells() override { FreeRecordList(&ImportedItemList, &ImportedItemCount); }

    // The item's price cell (its last close) as a list with fractions shows it.
    std::string PriceCell(const std::string& closes)
    {
        const std::filesystem::path path = folder.path() / "MYCO.L.csv";
        std::ofstream(path, std::ios::binary) << "Date,Close\n" << closes;
        ImportRun run;
        run.settings.replace = true;
        EXPECT_FALSE(ImportPriceFile(path, run));
        uint8_t* item = FindShareRecord(run.createdId);
        if (!item)
            return "no item";
        ColumnDefSpec spec = ColumnOf(kColumnField, 17);
        spec.formatB = CellFormatBits::Fractions;
        std::vector<uint8_t> column;
        AppendColumnDef(column, spec);
        char text[kCellTextBytes];
        FormatColumnValue(item, 0, column.data(), text, sizeof text, 1, nullptr, 0);
        return text;
    }

    dev::TempFolder folder;
};

TEST_F(ImportedCells, PricesShowTheirScalesDecimals)
{
    // Pounds to the penny (scale 100): "1.80", not "1.8" beside "1.87".
    EXPECT_EQ(PriceCell("2024-03-04,1.87\n2024-03-05,1.8\n"), "1.80");
    EXPECT_EQ(PriceCell("2024-03-04,1.8\n2024-03-05,1.87\n"), "1.87");
    // Tenths (scale 10) and whole figures (scale 1).
    EXPECT_EQ(PriceCell("2024-03-04,51.3\n2024-03-05,52\n"), "52.0");
    EXPECT_EQ(PriceCell("2024-03-04,51\n2024-03-05,52\n"), "52");
}

} // namespace
} // namespace qv::test
