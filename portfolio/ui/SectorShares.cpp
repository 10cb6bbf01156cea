// Reading the sector analysis's shares from the loaded database.
#include "portfolio/ui/SectorShares.h"

#include "core/Portfolio.h"
#include "core/RecordLookup.h"
#include "core/ShareList.h"
#include "lists/FieldTable.h"
#include "lists/FieldValue.h"
#include "platform/ByteOrder.h"
#include "portfolio/Transaction.h"

namespace qv {
namespace {

// The sector word sits six bytes into a share record; it is read as an unsigned 16-bit value and
// passed with the record's class to ShareSectorCodes.
constexpr size_t kSectorWordOffset = 6;
constexpr int kCapitalField = 23;

// Fills a share's sector codes, name and file code from its database record, with `extra` carried
// into the cursor beside the record. Capital, holding and the portfolio flag are left for callers
// to set.
SectorShare ShareOf(uint8_t* record, uint32_t extra)
{
    RecordCursor cursor{record, extra};
    SectorShare s;
    s.codes = ShareSectorCodes(GetRecordClass(&cursor), LoadU16(record + kSectorWordOffset));
    s.name = std::string(GetRecordName(record));
    GetShareFileCode(cursor, s.epic, false);
    return s;
}

// Reads field 23 of the record as a four-byte float. A missing table entry, a field shorter than
// four bytes or the kNotComputed marker each give 0, so a share with no known capital still counts
// in the list.
double CapitalOf(uint8_t* record, uint32_t extra)
{
    const auto entry = FieldTableEntryOf(DatabaseFieldTable(), kCapitalField);
    if (!entry)
        return 0;
    const std::span<const uint8_t> bytes = FieldBytes(*entry, record, extra, kCapitalField);
    if (bytes.size() < 4)
        return 0;
    const float capital = LoadF32(bytes.data());
    return capital == kNotComputed ? 0 : capital;
}

} // namespace

std::vector<SectorShare> SectorSharesOf(const ShareList& list)
{
    namespace L = TransactionLayout;
    std::vector<SectorShare> shares;
    // A transactions list's entries are transactions: its shares come from its portfolio alone, each
    // 'Latest' row standing for its share in the capitalisation as well.
    const bool transactions = list.family == kFamilyTransactions;
    // For a transactions list the loop starts at null and so never runs. Otherwise it walks the
    // entries array until it reaches a cursor whose record is null.
    for (const RecordCursor* e = transactions ? nullptr : list.entries; e && e->record; ++e) {
        SectorShare s = ShareOf(e->record, e->count);
        s.capital = CapitalOf(e->record, e->count);
        shares.push_back(std::move(s));
    }
    // A list with no source portfolio gives only its own entries.
    if (!list.source)
        return shares;
    for (const Transaction* t = list.source->transactions; t; t = t->next) {
        // Only 'Latest' rows with at least the fixed layout are read; a shorter byte array has no
        // Holding or Consideration to load.
        if (t->type() != kLatestRowType || t->bytes.size() < L::FixedSize)
            continue;
        uint8_t* record = FindShareRecord(t->shareId());
        if (!record)
            continue;
        SectorShare s = ShareOf(record, 0);
        s.inPortfolio = true;
        s.held = LoadF32(&t->bytes[L::Holding]);
        s.holding = LoadF32(&t->bytes[L::Consideration]);
        // Only a transactions list takes capital here, because its entries loop was skipped; the
        // row's line is passed as the record's extra.
        if (transactions)
            s.capital = CapitalOf(record, t->line());
        shares.push_back(std::move(s));
    }
    return shares;
}

} // namespace qv
