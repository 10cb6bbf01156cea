// The rows of the transaction and cash views.
#include "portfolio/TransactionRows.h"

#include "core/Memory.h"
#include "core/Portfolio.h"
#include "core/RecordAccess.h"
#include "core/ShareList.h"
#include "platform/ByteOrder.h"
#include "portfolio/CashStatement.h"
#include "portfolio/Transaction.h"

#include <algorithm>

namespace qv {
namespace {

namespace L = TransactionLayout;

float HoldingOf(const Transaction& t)
{
    // A record shorter than the fixed layout reads as holding nothing.
    return t.bytes.size() >= L::FixedSize ? LoadF32(&t.bytes[L::Holding]) : 0;
}

} // namespace

// Walks the list once; runStart is where the current run's rows begin in the result. When heldOnly
// is set and a 'Latest' row holds exactly zero, the result is cut back to runStart. For example,
// A1 A2 A-Latest(0) B1 B-Latest(5) gives B1 and B-Latest; with totalsOnly set only the zero
// 'Latest' row is dropped.
std::vector<Transaction*> TransactionRowsOf(const Portfolio& portfolio, bool totalsOnly, bool heldOnly)
{
    std::vector<Transaction*> rows;
    size_t runStart = 0;
    for (Transaction* t = portfolio.transactions; t; t = t->next) {
        const bool latest = t->type() == kLatestRowType;
        if (!totalsOnly || latest)
            rows.push_back(t);
        if (!latest)
            continue;
        if (heldOnly && HoldingOf(*t) == 0)
            rows.resize(runStart);
        runStart = rows.size();
    }
    return rows;
}

std::vector<RecordCursor> RowsOfTransactions(const std::vector<Transaction*>& records)
{
    std::vector<RecordCursor> rows;
    rows.reserve(records.size());
    // Each row points into a record's own bytes with a count of 0, so the rows stay usable only
    // while those records live.
    for (Transaction* t : records)
        rows.push_back({t->bytes.data(), 0});
    return rows;
}

void SetListRows(ShareList* list, const std::vector<RecordCursor>& rows)
{
    if (!list)
        return;
    // Needed is one more than the number of rows, to hold the empty entry that ends the list; the
    // array is reallocated only when it is missing or too small.
    const int32_t needed = int32_t(rows.size()) + 1;
    if (!list->entries || list->capacity < needed) {
        ProFree(list->entries);
        list->capacity = needed;
        list->entries = static_cast<RecordCursor*>(ProCalloc(uint32_t(needed), sizeof(RecordCursor), "Share list"));
    }
    // The old rows past the new end are cleared too: a reader that steps past the terminator (or a
    // list whose rows' owner has gone) must find nothing there, never a record that may be freed.
    const int32_t old = ShareListCount(list);
    std::copy(rows.begin(), rows.end(), list->entries);
    // The clearing runs from the new end to the larger of the old count and needed, so it always
    // covers the terminator at index rows.size().
    std::fill(list->entries + rows.size(), list->entries + std::max(old, needed), RecordCursor{});
    // With no rows, last is 0 and both cursors are clamped to 0, which is the terminator.
    const int32_t last = std::max<int32_t>(int32_t(rows.size()) - 1, 0);
    list->last = last;
    list->current = std::clamp(list->current, 0, last);
    list->firstVisible = std::clamp(list->firstVisible, 0, last);
    list->rowsEnd = int32_t(rows.size());
    // New rows are in the order they were made, not yet in the order of the list's sort column.
    list->sorted = 0;
}

std::optional<TransactionRowKey> KeyOfRecord(const uint8_t* r)
{
    if (!r)
        return std::nullopt;
    return TransactionRowKey{r, LoadU16(r + L::ShareId), r[L::Line], r[L::Type], LoadU16(r + L::Date),
                             LoadU32(r + L::Time)};
}

std::optional<TransactionRowKey> KeyOfRow(const ShareList* list, int32_t index)
{
    // Bounds and null checks come before any read, so a missing list or an out-of-range index
    // gives no key instead of a read.
    if (!list || !list->entries || index < 0 || index >= ShareListCount(list))
        return std::nullopt;
    return KeyOfRecord(list->entries[index].record);
}

// This is a linear scan. An exact record match returns at once; otherwise the first field match is
// kept. If rows 3 and 7 both match and row 7 has the same record, the result is 7; if neither
// does, it is 3.
int32_t FindRowOfKey(const ShareList* list, const TransactionRowKey& key)
{
    int32_t found = -1;
    const int32_t n = ShareListCount(list);
    for (int32_t i = 0; i < n; ++i) {
        const auto row = KeyOfRow(list, i);
        if (!row || row->shareId != key.shareId || row->line != key.line || row->type != key.type ||
            row->date != key.date || row->time != key.time)
            continue;
        if (row->record == key.record)
            return i;
        if (found < 0)
            found = i;
    }
    return found;
}

std::vector<ShareList*> ForgetRowsWithin(const void* begin, const void* end, ShareList* own)
{
    const auto first = reinterpret_cast<uintptr_t>(begin);
    const auto last = reinterpret_cast<uintptr_t>(end);
    // Only the first entry is checked, so a list counts as inside the range when its first row's
    // record address is in [begin, end).
    auto holds = [&](const ShareList* l) {
        const auto row = l && l->entries ? reinterpret_cast<uintptr_t>(l->entries[0].record) : 0;
        return row >= first && row < last;
    };
    std::vector<ShareList*> emptied;
    for (ShareList* l = ShareListChain(); l; l = l->next)
        if (holds(l))
            emptied.push_back(l);
    // Own is added only when the chain did not already list it, so no list is emptied twice.
    if (holds(own) && std::find(emptied.begin(), emptied.end(), own) == emptied.end())
        emptied.push_back(own);
    for (ShareList* l : emptied)
        SetListRows(l, {});
    return emptied;
}

// The checks run in this order: news, trade and dealing lists give nothing; lists not of their own
// records pass the row through; cash rows other than transaction entries give nothing. Otherwise
// the share is looked up by id and line, and a zero-length record counts as not found.
RecordCursor ShareOfRow(const ShareList& list, const RecordCursor& row)
{
    // News, trade and dealing rows are entries of their own, never share records (a dealing read as
    // a share record walked off its end).
    if (list.family == kFamilyNews || list.family == kFamilyTrades || list.family == kFamilyDealings)
        return {};
    if (!row.record || !ListRowsAreOwnRecords(&list))
        return row;
    if (list.family == kFamilyCash && row.count != kCashRowTransaction)
        return {};
    const RecordCursor share = FindRecordById(LoadU16(row.record + L::ShareId), row.record[L::Line]);
    return share.record && RecordLength(share.record) != 0 ? share : RecordCursor{};
}

Transaction* MemberRecordOf(const Portfolio& member, const Transaction& copy)
{
    // A copy too short to hold the member number matches nothing.
    if (copy.bytes.size() < L::FixedSize)
        return nullptr;
    const uint16_t number = LoadU16(&copy.bytes[L::MemberPortfolio]);
    // The first record with equal fields wins. The copy's member number may match either the
    // member portfolio's own number or the number stored in the candidate record.
    for (Transaction* t = member.transactions; t; t = t->next)
        if (t->bytes.size() >= L::FixedSize && t->shareId() == copy.shareId() && t->line() == copy.line() &&
            t->date() == copy.date() && t->time() == copy.time() && t->type() == copy.type() &&
            (member.number == number || LoadU16(&t->bytes[L::MemberPortfolio]) == number))
            return t;
    return nullptr;
}

} // namespace qv
