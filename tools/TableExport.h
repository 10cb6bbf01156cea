// The text of the table and details exports: a list table's heading row and cells, and the current
// share's detail fields, in export form (no currency signs, fractions or thousands separators, money
// in pounds or pence by the export options, dates in the export date style). A text holding the
// delimiter, a double quote or a line break is written in double quotes.
#pragma once

#include "core/PriceExport.h"
#include "core/RecordCursor.h"
#include "lists/CellNumber.h"

#include <cstdint>
#include <string>

namespace qv {

struct ShareList;

// One detail line: the field's heading, the delimiter, the share's value in it, CR LF.
void WriteDetailField(std::string& out, int fieldCode, const RecordCursor& share, char delimiter);
// Every field of the details page's item list for the share, with the style's delimiter.
std::string WriteShareDetails(const RecordCursor& share, const ExportStyle& style);

// One cell: the row's value text in the column, then the delimiter.
void WriteTableCell(std::string& out, const ShareList& list, int row, const uint8_t* column, char delimiter);
// The heading row, then a line of cells for each row (each ended by CR LF) with the style's delimiter;
// a transactions table's 'Latest' rows only with `latestRows`.
std::string WriteTable(const ShareList& list, const ExportStyle& style, bool latestRows);

// The cell settings an export of that style writes its cells with.
CellSettings ExportCellSettings(const ExportStyle& style);

} // namespace qv
