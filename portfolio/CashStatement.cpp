// A cash account's statement.
#include "portfolio/CashStatement.h"

#include "core/CashAccounts.h"
#include "core/Portfolio.h"
#include "core/TransactionTypes.h"
#include "platform/ByteOrder.h"
#include "portfolio/CashEntry.h"
#include "portfolio/Transaction.h"

#include <algorithm>
#include <cstring>

namespace qv {
namespace {

namespace L = TransactionLayout;
// Written into a transaction's cash-account field to unlink it from any account.
constexpr uint16_t kNoCashAccount = 0xFFFF;

uint16_t RowDate(const RecordCursor& row)
{
    // Entry rows and transaction rows keep their date at different offsets; the row's count says
    // which layout the record has.
    return LoadU16(row.record + (row.count == kCashRowEntry ? CashEntryLayout::Date : L::Date));
}

} // namespace

CashStatement BuildCashStatement(CashAccount& account, Portfolio* chain)
{
    CashStatement out;
    // Stops at the zero length byte, at the end of the data, or at the first entry that will not
    // decode, so that entry and every one after it are left out.
    for (uint32_t pos = 0; account.data && pos < account.dataSize && account.data[pos] != 0;) {
        if (!DecodeCashEntry({account.data + pos, account.dataSize - pos}))
            break;
        // The row points into the account's own data, so the balances written below update the
        // stored entries in place. These pointers hold only while the data is not reallocated.
        out.rows.push_back({account.data + pos, kCashRowEntry});
        pos += account.data[pos];
    }
    for (Portfolio* p = chain; p; p = p->next) {
        // Group portfolios are skipped.
        if (p->type == kGroupPortfolio)
            continue;
        // A transaction joins the statement only when it has its full fixed part, is booked to
        // this account's number, and has a type whose cash sign is non-zero.
        for (Transaction* t = p->transactions; t; t = t->next)
            if (t->bytes.size() >= L::FixedSize && LoadU16(&t->bytes[L::CashAccount]) == account.number &&
                TranCashSign(t->type()) != 0)
                out.rows.push_back({t->bytes.data(), kCashRowTransaction});
    }
    // Rows go in date order. On equal dates, account entries come before transactions, and the
    // stable sort keeps the gathering order within each kind.
    std::stable_sort(out.rows.begin(), out.rows.end(), [](const RecordCursor& a, const RecordCursor& b) {
        const uint16_t da = RowDate(a), db = RowDate(b);
        if (da != db)
            return da < db;
        return a.count == kCashRowEntry && b.count != kCashRowEntry;
    });
    // The sum stays unrounded. Each row's stored balance is that sum rounded to the penny, so
    // rounding never builds up from row to row.
    double sum = 0;
    for (const RecordCursor& row : out.rows) {
        if (row.count == kCashRowEntry) {
            sum += CashEntrySign(row.record[CashEntryLayout::Type]) * double(LoadF32(row.record + CashEntryLayout::Amount));
            StoreF32(row.record + CashEntryLayout::Balance, float(CashBalanceInPence(sum)));
        } else {
            sum += TranCashSign(row.record[L::Type]) * double(LoadF32(row.record + L::Amount));
            StoreF32(row.record + L::CashBalance, float(CashBalanceInPence(sum)));
        }
    }
    out.balance = CashBalanceInPence(sum);
    return out;
}

int64_t CashEntryOffset(const CashAccount& account, const RecordCursor& row)
{
    // Only entry rows whose record lies inside the account's data have an offset; transactions and
    // outside pointers give -1.
    if (row.count != kCashRowEntry || !account.data || row.record < account.data ||
        row.record >= account.data + account.dataSize)
        return -1;
    return row.record - account.data;
}

bool RemoveCashEntry(CashAccount& account, uint32_t offset)
{
    auto end = CashEntriesEnd({account.data, account.dataSize});
    // The offset must lie before the zero byte that ends the entries.
    if (!end || offset >= *end)
        return false;
    uint32_t pos = 0;
    // The walk starts from the beginning, so the offset must be the start of an entry rather than
    // a point inside one.
    while (pos < offset)
        pos += account.data[pos];
    if (pos != offset)
        return false;
    const uint32_t length = account.data[pos];
    // Moves the later entries and the end byte (hence the +1) down over the removed entry. For
    // example, with the end at 120 and an entry of length 50 at 40, 31 bytes move from 90 to 40.
    std::memmove(account.data + pos, account.data + pos + length, *end + 1 - pos - length);
    // Zeroes the vacated top; in the same example, bytes 71 to 120.
    std::memset(account.data + *end + 1 - length, 0, length);
    return true;
}

// Counts transactions booked to the account that belong to portfolios other than portfolioNumber,
// group portfolios included. With `clear` set, each one is also unlinked.
int CountForeignCashTransactions(uint32_t account, uint16_t portfolioNumber, Portfolio* chain, bool clear)
{
    int count = 0;
    for (Portfolio* p = chain; p; p = p->next)
        for (Transaction* t = p->transactions; t; t = t->next) {
            if (t->bytes.size() < L::FixedSize || LoadU16(&t->bytes[L::CashAccount]) != account ||
                LoadU16(&t->bytes[L::PortfolioNumber]) == portfolioNumber)
                continue;
            ++count;
            if (clear)
                StoreU16(&t->bytes[L::CashAccount], kNoCashAccount);
        }
    return count;
}

} // namespace qv
