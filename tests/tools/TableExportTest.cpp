// The table and details exports: cells in export form (no currency signs or separators, money in
// pounds or pence, the export date style, commas kept out of fields), and a value holding the
// delimiter or a quote kept as one field.
#include "tools/TableExport.h"

#include "core/ConfigDefaults.h"
#include "lists/DetailPage.h"
#include "lists/ListFixture.h"
#include "lists/ListRows.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

TEST(TableExport, DetailLinesQuoteTextsThatHoldTheDelimiter)
{
    SetDetailCellSource([](int code, const RecordCursor&) {
        if (code == 1)
            return DetailCell{"Price", "2,283", "c", false};
        return DetailCell{"Name", "Say \"hi\"", {}, false};
    });
    struct Case {
        int code;
        char delimiter;
        const char* line;
    };
    for (const Case& c : {Case{1, ',', "Price,\"2,283 (c)\"\r\n"}, Case{1, '\t', "Price\t2,283 (c)\r\n"},
                          Case{2, '\t', "Name\t\"Say \"\"hi\"\"\"\r\n"}}) {
        std::string out;
        WriteDetailField(out, c.code, RecordCursor{}, c.delimiter);
        EXPECT_EQ(out, c.line) << c.code << " " << int(c.delimiter);
    }
    SetDetailCellSource(nullptr);
}

class TableExportCells : public ListFixture {
protected:
    // The first table setting's columns over one share: 1,290p, up 10p on its last day (14 February
    // 2020), low 1,285p.
    ShareList* OneShareList()
    {
        LoadShares({{0x4001, "Alpha, Mining", {11}}});
        ShareList* list = NewList(0);
        list->columnLayout = layout_.data();
        list->sortColumn = -1;
        RefreshListRows(list, true, false);
        return list;
    }
    std::vector<uint8_t> layout_ = DefaultColumnLayout(ColumnLayoutSet::ListTables, 0);
};

TEST_F(TableExportCells, TheTableIsWrittenInExportForm)
{
    const ShareList* list = OneShareList();
    struct Case {
        int format;
        uint8_t flags, flags2;
        char delimiter;
        const char* firstRow;
    };
    const Case cases[] = {
        {kExportCsv, 0x18, 0, '\t', "1,Alpha; Mining,Alp,12.9000,+0.1000,12.9000,12.8500,12.9000,14/02/2020,1.3k,"},
        {kExportExp, 0x02, 1, '\t', "1\tAlpha, Mining\tAlp\t1290.000000\t+10.000000\t1290.000000\t1285.000000\t"
                                    "1290.000000\t200214\t129.0k\t"},
    };
    for (const Case& c : cases) {
        const std::string text = WriteTable(*list, ExportStyleFor(c.format, c.flags, c.flags2, c.delimiter, '/'), false);
        const size_t start = text.find("\r\n") + 2;
        EXPECT_EQ(text.substr(start, text.find("\r\n", start) - start), c.firstRow) << text;
    }
    EXPECT_FALSE(CurrentCellSettings().exportMode) << "the list shows its own texts again";
}

} // namespace
} // namespace qv::test
