// The rows of the transaction and cash views: which transactions a transactions view lists, the
// rows written into a share list, and a group copy's own record in its member portfolio.
#pragma once

#include "core/RecordCursor.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace qv {

struct Portfolio;
struct ShareList;
struct Transaction;

// Every transaction in list order; with totals only just the 'Latest' rows; with held only the
// runs whose 'Latest' row holds no shares are left out.
std::vector<Transaction*> TransactionRowsOf(const Portfolio& portfolio, bool totalsOnly, bool heldOnly);

// The list's entries become the rows (the array grown as needed, ended by an empty entry) and its
// cursors are kept within them.
void SetListRows(ShareList* list, const std::vector<RecordCursor>& rows);
std::vector<RecordCursor> RowsOfTransactions(const std::vector<Transaction*>& records);
// Empties every list (those of the chain and `own`) whose rows lie in the bytes [begin, end): a view
// whose row records go calls it first, as any list may outlive it. Returns the lists it emptied.
std::vector<ShareList*> ForgetRowsWithin(const void* begin, const void* end, ShareList* own);

// What tells a transactions-view row apart across a reload, when its record may have been made anew
// (an edit, or the holdings pass making the 'Latest' rows again): its share, line, type, date and time,
// and the record it had (compared, never read).
struct TransactionRowKey {
    const uint8_t* record = nullptr;
    uint16_t shareId = 0;
    uint8_t line = 0;
    uint8_t type = 0;
    uint16_t date = 0;
    uint32_t time = 0;
};
// The key of a transaction record's bytes; nothing for none.
std::optional<TransactionRowKey> KeyOfRecord(const uint8_t* record);
// The key of the list's row `index`; nothing for an empty row or one outside the list.
std::optional<TransactionRowKey> KeyOfRow(const ShareList* list, int32_t index);
// The row that shows the keyed transaction: the one with the same record when it is still there, else
// the first with the same share, line, type, date and time; -1 when none.
int32_t FindRowOfKey(const ShareList* list, const TransactionRowKey& key);

// The share a row of the list stands for: in lists of share records the row itself; in transaction
// and cash lists the share the transaction names by its id and line. Nothing for a cash account's
// own entries, for news, trade and dealing rows, for an empty row, or when the share is not in the
// database.
RecordCursor ShareOfRow(const ShareList& list, const RecordCursor& row);

// The record of the member portfolio that a group's copy stands for: same share, line, date, time,
// type and member number; null when none.
Transaction* MemberRecordOf(const Portfolio& member, const Transaction& copy);

} // namespace qv
