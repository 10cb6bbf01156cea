// The cell routes of the column kinds other than plain fields: results, formulas, price history,
// holdings, dealings, notes, cash, news, intraday values, trades, results changes and partner views;
// and the transaction family's own fields.
#include "core/CashAccounts.h"
#include "core/Database.h"
#include "core/DateStepping.h"
#include "core/FormatNumber.h"
#include "core/FormatValue.h"
#include "core/Portfolio.h"
#include "core/PriceLookups.h"
#include "core/PriceStatistics.h"
#include "core/RecordAccess.h"
#include "core/SettingRecordStore.h"
#include "core/ShareList.h"
#include "core/ShareNotes.h"
#include "core/TransactionTypes.h"
#include "lists/CellContext.h"
#include "lists/FieldValue.h"
#include "lists/FormulaColumn.h"
#include "lists/ResultsFigures.h"
#include "platform/ByteOrder.h"
#include "portfolio/CashEntry.h"
#include "portfolio/PortfolioRoutines.h"
#include "portfolio/CapitalGains.h"
#include "portfolio/Transaction.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <iterator>

namespace qv {
namespace {

// Results and formula values at or above this are left blank; both ResultsNumber and FormulaRoute
// test against it.
constexpr float kLargestShownResult = 1e8f;
// Bit 7 of the first unit byte: when set, columns 30 and 31 show the percentage change from that
// date's close to the latest close instead of the close itself.
constexpr uint8_t kPercentBit = 0x80;
// The low three bits of a unit byte pick the date unit, so masking with this keeps the percent bit
// out of the unit.
constexpr uint8_t kDateUnitBits = 7;
// Unit 0 takes the count word itself as a packed date; unit 5 counts trading days back from the
// end of the price history; any other unit steps back from LatestDatabaseDate through AddToDate,
// which is passed unit - 1.
constexpr int kFixedDateUnit = 0, kTradingDaysUnit = 5;
// Field 8 holds the consensus forecasts, field 50 the previous ones: the change is the first less the
// second.
constexpr int kCodeMainLineFormula = 29, kCodeConsensusChange = 48, kCodeConsensusNow = 8, kCodeConsensusBefore = 50;
// The field descriptor item that PartnerViewRoute reads its figures from.
constexpr int kPartnerViewItem = 123;
// CutTableName cuts portfolio and cash account names to at most this many bytes.
constexpr size_t kMostTableName = 190;
// Portfolio type of order lists: their rows carry the number of another portfolio, and the name
// columns show that portfolio instead.
constexpr uint8_t kOrderListType = 3;
// TradeRoute treats only records of this class as trades; any other class is a quote row with no
// trade figures.
constexpr uint8_t kTradeClass = 3;

// A share's close on the column's first or second date (unit byte at `unitAt`, count at unitAt + 1).
float CloseOnDate(const CellCall& c, size_t unitAt)
{
    // The percent bit is masked off here, so a unit byte of 0x82 with count 5 is unit 2 and goes
    // to AddToDate(LatestDatabaseDate, -5, 1).
    const int unit = c.byte(unitAt) & kDateUnitBits;
    const uint16_t count = c.word(unitAt + 1);
    if (unit == kTradingDaysUnit)
        return GetPriceDaysBack(c.record, c.extra, count);
    // Both paths give a date that GetPriceOnDate then looks up; the trading-days path above reads
    // its close directly by position.
    PackedDate date = unit == kFixedDateUnit ? count : AddToDate(LatestDatabaseDate, -int32_t(count), unit - 1);
    return GetPriceOnDate(c.record, c.extra, date, true);
}

// Chooses the date from the column's first unit and count in the same way as CloseOnDate, but
// returns that day's volume. The day record starts zeroed, so the volume reads 0 unless a lookup
// writes the record.
float VolumeOnDate(const CellCall& c)
{
    const int unit = c.byte(ColumnDefLayout::FirstUnit) & kDateUnitBits;
    const uint16_t count = c.word(ColumnDefLayout::FirstCount);
    DayRecord day{};
    if (unit == kTradingDaysUnit) {
        GetDayRecordFromEnd(c.record, c.extra, count, &day);
        return day.volume;
    }
    PackedDate date = unit == kFixedDateUnit ? count : AddToDate(LatestDatabaseDate, -int32_t(count), unit - 1);
    FindPriceOnDate(c.record, c.extra, date, true, &day);
    return day.volume;
}

// Blank when either price is zero, which avoids a division by zero and stops a missing price from
// showing as -100%. For example, now 110 and then 100 give (1.1 - 1) * 100 = 10.
void Percentage(CellCall& c, float now, float then)
{
    if (then == 0 || now == 0)
        return;
    PlainNumber(c, (now / then - 1) * 100);
}

// The sub-kind byte picks one figure of the range from the start date to the latest date: 0-1 the
// high or low price, 2-3 their dates, 4-5 the days since each, 6-7 the latest close's percentage
// from each. A zero date or price means none was found and leaves the cell blank; latest 90
// against a high of 120 gives (90 - 120) / 120 * 100 = -25.
void HighsAndLows(CellCall& c)
{
    PackedDate start = DateBackFromLatest(c.byte(ColumnDefLayout::FirstUnit), c.word(ColumnDefLayout::FirstCount));
    float high = 0, low = 0;
    uint16_t highDate = 0, lowDate = 0;
    GetHighLowInRange(c.record, c.extra, start, &high, &highDate, &low, &lowDate);
    const float latest = LatestClose(c);
    switch (c.byte(ColumnDefLayout::SubKind)) {
    case 0: return MoneyNumber(c, high);
    case 1: return MoneyNumber(c, low);
    case 2: return DateCell(c, highDate);
    case 3: return DateCell(c, lowDate);
    case 4: return highDate == 0 ? void() : PlainNumber(c, float(DaysBetween(highDate, LatestDatabaseDate)));
    case 5: return lowDate == 0 ? void() : PlainNumber(c, float(DaysBetween(lowDate, LatestDatabaseDate)));
    case 6: return high == 0 ? void() : PlainNumber(c, (latest - high) / high * 100);
    case 7: return low == 0 ? void() : PlainNumber(c, (latest - low) / low * 100);
    default: return;
    }
}

// The no-results marker and any value of 1e8 or more are blank; everything else is a plain number.
void ResultsNumber(CellCall& c, float v)
{
    if (v == kNoResultsValue || v >= kLargestShownResult)
        return;
    PlainNumber(c, v);
}

// The value of another field of the row through a column made on the spot.
float FieldValueOf(CellCall& c, uint8_t code)
{
    // Builds a field column holding only its length, kind and code. FormatColumnValue then writes
    // this column's text into a scratch buffer that is thrown away. The figure comes from
    // LastCellValue, which that call leaves behind, so it has to be read straight after the call.
    uint8_t column[kColumnDefBytes] = {};
    column[ColumnDefLayout::Length] = kColumnDefBytes;
    column[ColumnDefLayout::Kind] = kColumnField;
    column[ColumnDefLayout::FieldCode] = code;
    char text[kCellTextBytes];
    FormatColumnValue(c.record, c.extra, column, text, sizeof text, 0, c.list, 0);
    return LastCellValue().value;
}

// The cell value carries a sort key: 1 for New, 2 for Removed, and d + 3 for a change d of zero or
// more, while a negative d stays as it is. So now 4 and before 2 give 5 ("Stronger"), now 2 and
// before 2 give 3 ("No change"), and now 1 and before 3 give -2 ("Weaker").
void ConsensusChange(CellCall& c)
{
    const float now = FieldValueOf(c, kCodeConsensusNow);
    const float before = FieldValueOf(c, kCodeConsensusBefore);
    // Both FieldValueOf calls left their own values in LastCellValue; the reset keeps them from
    // standing as this cell's value.
    LastCellValue() = {};
    c.text = true;
    if (now == 0 && before == 0)
        return;
    if (before == 0) {
        c.value(1);
        return c.out.append("New");
    }
    if (now == 0) {
        c.value(2);
        return c.out.append("Removed");
    }
    float d = now - before;
    if (d >= 0)
        d += 3;
    c.value(d);
    c.out.append(d > 3 ? "Stronger" : d >= 0 ? "No change" : "Weaker");
}

// The u8-counted texts of a transaction after its fixed part: text 0 the share's name, 1-10 notes.
std::string_view TransactionText(const uint8_t* t, int n)
{
    // Walks the texts from the end of the fixed part. Each text takes its count byte, its bytes
    // and one more byte, hence pos += len + 2. A count is cut to what is left of the record, so a
    // bad count cannot read past the record's length. strnlen stops at the first NUL inside the
    // text, and a text number past the last one gives an empty view.
    const size_t length = LoadU16(t + TransactionLayout::RecordLength);
    size_t pos = TransactionLayout::FixedSize;
    for (int i = 0; pos < length; ++i) {
        size_t len = t[pos];
        if (len > length - pos - 1)
            len = length - pos - 1;
        if (i == n) {
            const char* text = reinterpret_cast<const char*>(t + pos + 1);
            return {text, strnlen(text, len)};
        }
        pos += len + 2;
    }
    return {};
}

// Reads through LoadF32 rather than a cast, since the offsets into a record need not be aligned.
float TransactionFloat(const uint8_t* t, size_t offset) { return LoadF32(t + offset); }

// A row shown outside a list has no portfolio, so every column that needs one stays blank.
Portfolio* ListPortfolio(const CellCall& c) { return c.list ? c.list->source : nullptr; }

void CutTableName(CellCall& c, const std::string& name)
{
    // Names longer than kMostTableName bytes are cut; shorter ones are shown whole.
    TextCell(c, name.c_str(), std::min(name.size(), kMostTableName));
}

// The share id and stream of a row: a transaction's own, or the database record's.
uint16_t RowShareId(const CellCall& c)
{
    // A transaction row keeps its share id and line in its own bytes; a database row takes the id
    // from its record and the stream from c.extra.
    return c.family == kFamilyTransactions ? LoadU16(c.record + TransactionLayout::ShareId) : RecordId(c.record);
}
uint32_t RowStream(const CellCall& c)
{
    return c.family == kFamilyTransactions ? c.record[TransactionLayout::Line] : c.extra;
}

// The 'Latest' valuation row of the row's share in the list's portfolio.
const uint8_t* LatestRow(const CellCall& c)
{
    // Walks the portfolio's transaction chain for a 'Latest' row of the same share. Rows shorter
    // than the fixed part are skipped before their type is read. Made items match by id alone; any
    // other share must also match the row's line.
    Portfolio* p = ListPortfolio(c);
    if (!p)
        return nullptr;
    const uint16_t id = RowShareId(c);
    for (Transaction* t = p->transactions.get(); t; t = t->next) {
        if (t->bytes.size() < TransactionLayout::FixedSize || t->type() != kLatestRowType || t->shareId() != id)
            continue;
        if (IsMadeItemId(id) || t->line() == RowStream(c))
            return t->bytes.data();
    }
    return nullptr;
}

// Scans the entry slots up to the slot count, and stops early at the first slot without a record.
bool HoldsRecord(const Portfolio& p, uint16_t id)
{
    const RecordCursor* entries = p.entries.get();
    if (!entries)
        return false;
    const uint32_t slots = PortfolioEntrySlots(p);
    for (uint32_t i = 0; i < slots && entries[i].record; ++i) {
        if (RecordId(entries[i].record) == id)
            return true;
    }
    return false;
}

// The money fields of a holding row (pounds in the record, shown in pence) and its plain ones.
struct HoldingField {
    uint8_t code;
    size_t offset;
    bool money;
};
// Money fields are held in pounds, and HoldingNumber multiplies them by 100 to show pence in unit
// 0. The codes here (10-25) do not overlap those of kDealFields (4-9), so the order of the search
// in TransactionField cannot change which entry is found.
constexpr HoldingField kHoldingFields[] = {
    {10, TransactionLayout::Charges, true},       {11, TransactionLayout::Holding, false},
    {12, TransactionLayout::Consideration, true}, {13, TransactionLayout::Profit, true},
    {14, TransactionLayout::ReturnPercent, false}, {15, TransactionLayout::AnnualReturn, false},
    {16, TransactionLayout::AverageCost, true},   {20, TransactionLayout::GainBeforeLosses, true},
    {21, TransactionLayout::GainAfterLosses, true}, {25, TransactionLayout::RealisedProfit, true},
};

// A transaction's own figures, shown on its row only (kind 0x10 columns read the holding fields).
constexpr HoldingField kDealFields[] = {
    {4, TransactionLayout::Shares, false},      {5, TransactionLayout::Price, true},
    {6, TransactionLayout::Amount, true},       {7, TransactionLayout::BrokerCharge, true},
    {8, TransactionLayout::StampDuty, true},    {9, TransactionLayout::ContractLevy, true},
};

// A linear search that returns the first entry with the code, or null when no entry has it.
template <size_t N>
const HoldingField* FindField(const HoldingField (&fields)[N], int code)
{
    for (const HoldingField& f : fields)
        if (f.code == code)
            return &f;
    return nullptr;
}

const HoldingField* FindHoldingField(int code) { return FindField(kHoldingFields, code); }

// kNotComputed leaves the cell blank and kCgtNotCalculated shows "n/a". A negative average cost
// (code 16) is blank. Money is scaled from pounds to pence, so 12.5 shows as 1250 in unit 0.
void HoldingNumber(CellCall& c, const uint8_t* row, const HoldingField& f)
{
    float v = TransactionFloat(row, f.offset);
    if (v == kNotComputed)
        return;
    if (v == kCgtNotCalculated)
        return TextCell(c, "n/a");
    if (f.code == 16 && v < 0)
        return;
    return f.money ? MoneyNumberInUnit(c, v * 100, 0) : PlainNumber(c, v);
}

// Indexed by the transaction type byte, so index 15 is the 'Latest' valuation row. Named and
// TransactionTypeName give "" for any type outside the table.
const char* const kTransactionTypeNames[] = {
    "",                 "Buy",                  "Sell",          "Dividend",           "Other acquisition",
    "Other disposal",   "Other return",         "Other cost",    "Take up Rights",     "Sell nil paid Rights",
    "Scrip Dividend",   "Initial Part Payment", "Part payment",  "Share Split",        "Share Consolidation",
    "Latest",           "Buy at market",        "Limit buy",     "Stop buy",           "Sell at market",
    "Limit sell",       "Stop loss"};

// Indexed by the cash entry's kind; Named gives "" for kinds past the end.
const char* const kCashEntryNames[] = {"Credit", "Debit", "Interest", "Charge"};

// NewsRoute resets any status above 3 to 0 before it indexes this table, so the index always stays
// in range.
const char* const kNewsStatus[] = {"", "Unread", "Keep", "Delete on Purge"};
constexpr uint8_t kNewsUnread = 1;

// Indexed by the trade record's type byte; Named gives "" past the last entry.
const char* const kTradeTypes[] = {
    "Unknown trade type", "Ordinary trade", "Broker to broker", "Agency cross", "Block trade",
    "Late trade", "Off book trade", "Non-standard settlement", "Odd lot", "Cancelled trade",
    "Correction", "Opening trade", "Closing trade", "Auction trade", "Intraday auction",
    "Volume weighted", "Portfolio trade", "Contra trade", "Derivative related", "Risk trade",
    "Worked principal", "Sold out of sequence", "Bunched trade", "Average price", "Cash trade",
    "Next day trade", "Seller's option", "Rule 155 trade", "Prior reference price", "Stopped stock",
    "Post contra", "Unknown trade type"};

// Indexed by the trade record's centre byte, where 0 shows nothing.
const char* const kMarketCentres[] = {
    "", "NASDAQ Market", "American Stock Exchange", "Boston Stock Exchange", "Cincinnati Stock Exchange",
    "Alternative Display Facility", "Market Independent", "Chicago Stock Exchange (Mid West)",
    "New York Stock Exchange", "Pacific Stock Exchange", "Philadelphia Stock Exchange"};

// PartnerViewRoute clamps the recommendation byte to 12, so any byte of 12 or more shows "" with a
// sort value of 0, while "Strong Buy" (1) gets 11 and sorts above the rest.
const char* const kRecommendations[] = {"", "Strong Buy", "Buy", "Keep Buying", "Attractive", "Good Value", "Hold",
                                        "Fairly Priced", "High Enough", "Avoid", "Sell", "Bid Situation", ""};

// The array size is taken from the array itself, so an index out of range gives "" rather than a
// read past the end.
template <size_t N>
const char* Named(const char* const (&names)[N], size_t i)
{
    return i < N ? names[i] : "";
}

// A negative price means none is available and shows "NA"; any other price is written as the
// share's price columns write it.
void TradePrice(CellCall& c, float price)
{
    if (price < 0)
        return TextCell(c, "NA");
    QuotedPrice(c, price);
}

// A column of the share's price (or a change of it): a price letter ("Today's open", "Today's close",
// "Bid", "Offer", "Mid", "VWAP", "Trade") of a price kind (latest, high, low, range, average) with the
// fraction glyphs that such columns are given; the percentage forms, volumes and counts are not.
bool IntradayPriceColumn(const CellCall& c, uint8_t valueKind)
{
    // The letters are matched against the column's field code and the kinds against the low byte
    // of the intraday word. A price column qualifies only when format B also has the fractions
    // bit.
    constexpr uint8_t kPriceLetters[] = {'G', 'H', 'I', 'J', 'K', 'M', 'P'};
    constexpr uint8_t kPriceKinds[] = {0, 1, 2, 3, 9};
    return (c.formatB() & CellFormatBits::Fractions) &&
           std::find(std::begin(kPriceLetters), std::end(kPriceLetters), c.code()) != std::end(kPriceLetters) &&
           std::find(std::begin(kPriceKinds), std::end(kPriceKinds), valueKind) != std::end(kPriceKinds);
}

} // namespace

// Negative types give "" as well, so no negative index reaches Named.
const char* TransactionTypeName(int type) { return type >= 0 ? Named(kTransactionTypeNames, size_t(type)) : ""; }

// Reads the last close, or the change when `change` is set, from the share's sub-record for the
// transaction's line. It gives 0 when the share is not found or its record is empty.
float TransactionSharePrice(const uint8_t* transaction, bool change)
{
    RecordCursor share = FindRecordById(LoadU16(transaction + TransactionLayout::ShareId), 0);
    if (!share.record || RecordLength(share.record) == 0)
        return 0;
    float v = 0;
    ReadF32(RowSubRecord(share.record, transaction[TransactionLayout::Line]), change ? kStatChange : kStatLastClose, v);
    return v;
}

namespace {

// The line's type as the database has it; the one the record kept when the share is gone (records
// written before the type was kept hold 0, which would read "Other").
uint8_t TransactionShareType(const uint8_t* transaction)
{
    // The line's sub-record decides when the share still exists; otherwise the type byte stored in
    // the transaction is used.
    RecordCursor share = FindRecordById(LoadU16(transaction + TransactionLayout::ShareId), 0);
    if (share.record && RecordLength(share.record) != 0) {
        std::span<uint8_t> sub = RowSubRecord(share.record, transaction[TransactionLayout::Line]);
        if (!sub.empty())
            return sub[SubRecordLayout::Kind];
    }
    return transaction[TransactionLayout::ShareType];
}

} // namespace

// Returns true when the code is one of the transaction family's own fields, even when nothing is
// written for it, and false when the code is neither one of the cases below nor in either table.
bool TransactionField(CellCall& c)
{
    const uint8_t* t = c.record;
    const int code = c.code();
    switch (code) {
    case 1: DateCell(c, LoadU16(t + TransactionLayout::Date)); return true;
    case 2: TextCell(c, TransactionTypeName(t[TransactionLayout::Type])); return true;
    case 3: ShareTypeCell(c, TransactionShareType(t)); return true;
    case 18: {
        std::string_view name = TransactionText(t, 0);
        TextCell(c, name.data(), name.size());
        return true;
    }
    case 22: {
        Portfolio* own = ListPortfolio(c);
        Portfolio* p = own;
        // In an order list, every row other than 'Latest' names its own portfolio by number, and
        // that portfolio's name is the one shown.
        if (own && own->type == kOrderListType && t[TransactionLayout::Type] != kLatestRowType)
            p = FindPortfolioByNumber(LoadU16(t + TransactionLayout::PortfolioNumber));
        if (p)
            CutTableName(c, p->name.str());
        return true;
    }
    case 23: {
        const char* ref = reinterpret_cast<const char*>(t + TransactionLayout::Reference);
        TextCell(c, ref, strnlen(ref, TransactionLayout::ReferenceSize));
        return true;
    }
    case 24: {
        uint16_t number = LoadU16(t + TransactionLayout::CashAccount);
        // An account number with any of its top four bits set shows nothing, and a number with no
        // matching account shows nothing too.
        if (number & 0xF000)
            return true;
        for (CashAccount* a = CashAccounts().head; a; a = a->next) {
            if (a->number == number) {
                CutTableName(c, a->name);
                break;
            }
        }
        return true;
    }
    case 26: MoneyNumber(c, TransactionSharePrice(t, false)); return true;
    case 27: MoneyNumber(c, TransactionSharePrice(t, true)); return true;
    case 29: {
        // The time of day is optional: a record without one (and a 'Latest' row) shows nothing.
        const uint32_t seconds = LoadU32(t + TransactionLayout::Time);
        if (seconds == 0 || seconds >= 86400)
            return true;
        c.value(float(seconds));
        TextCell(c, FormatClockTime(seconds, true).c_str());
        return true;
    }
    default: break;
    }
    // The holding table is searched first and the deal table after it; a code found in neither
    // leaves the field to the caller.
    const HoldingField* f = FindHoldingField(code);
    if (!f)
        f = FindField(kDealFields, code);
    if (!f)
        return false;
    HoldingNumber(c, t, *f);
    return true;
}

// For items whose low three bits equal kResultsDate, the figure holds a packed date in the low 16
// bits of its value, and a value of 0xFFFF there means no date. Every other item goes through
// ResultsNumber with its blank and limit rules.
void ResultsRoute(CellCall& c)
{
    const int item = c.code();
    float v = GetResultsFigure(int8_t(c.option()), item, c.record, c.extra);
    if ((item & 7) == kResultsDate) {
        if (v == kNoResultsValue)
            return;
        uint16_t date = uint16_t(uint32_t(v) & 0xFFFF);
        return date == 0xFFFF ? void() : DateCell(c, date);
    }
    ResultsNumber(c, v);
}

// Items 13 and 45 hold dates in the low 16 bits of the figure; every other item is a number with
// the same rules as ResultsRoute.
void ResultsChangeRoute(CellCall& c)
{
    const int item = c.code();
    float v = GetResultsColumnValue(int8_t(c.option()), item, c.record, c.extra);
    if (item == 13 || item == 45) {
        if (v == kNoResultsValue)
            return;
        return DateCell(c, uint16_t(uint32_t(v) & 0xFFFF));
    }
    ResultsNumber(c, v);
}

// Code 29 is shown only on stream 0 of a share. The consensus change has its own route. Any other
// code evaluates the expression bytes that follow the column's fixed part, up to its length byte.
// A column too short to have an expression, or an evaluation that returns nonzero, leaves the cell
// blank.
void FormulaRoute(CellCall& c)
{
    const int code = c.code();
    if (code == kCodeMainLineFormula && c.extra != 0)
        return;
    if (code == kCodeConsensusChange)
        return ConsensusChange(c);
    const size_t length = c.column[ColumnDefLayout::Length];
    if (length <= ColumnDefLayout::Expression)
        return;
    std::span<const uint8_t> expression(c.column + ColumnDefLayout::Expression, length - ColumnDefLayout::Expression);
    if (EvaluateFormulaColumn(expression, c.record, c.extra, c.list) != 0)
        return;
    const FormulaResult r = LastFormulaResult();
    switch (r.type) {
    case kFormulaBoolean: return YesNoCell(c, r.bits == 0 ? 1 : 0); // true shows "Yes"
    case kFormulaReal: {
        float v = r.real();
        return v >= kLargestShownResult ? void() : PlainNumber(c, v);
    }
    case kFormulaInteger: return PlainNumber(c, float(r.integer()));
    default: return;
    }
}

// Codes 30 and 31 show the close on the first date, or the percentage from it when the percent bit
// is set. Codes 56 and 57 compare the two dates: a first close of 200 and a second of 220 give 20
// for code 56 and 10% for code 57. Code 88 averages over at least one day, even when the count is
// 0.
void PriceHistoryRoute(CellCall& c)
{
    switch (c.code()) {
    case 30:
    case 31: {
        const float then = CloseOnDate(c, ColumnDefLayout::FirstUnit);
        if (c.byte(ColumnDefLayout::FirstUnit) & kPercentBit)
            return Percentage(c, LatestClose(c), then);
        return then == 0 ? void() : MoneyNumber(c, then);
    }
    case 56:
    case 57: {
        const float first = CloseOnDate(c, ColumnDefLayout::FirstUnit);
        const float second = CloseOnDate(c, ColumnDefLayout::SecondUnit);
        if (first == 0 || second == 0)
            return;
        return c.code() == 56 ? MoneyNumber(c, second - first) : Percentage(c, second, first);
    }
    case 87: return PlainNumber(c, VolumeOnDate(c));
    case 88: return PlainNumber(c, AverageVolumeLastDays(c.record, c.extra, std::max<uint32_t>(1, c.word(ColumnDefLayout::FirstCount))));
    case 94: return HighsAndLows(c);
    default: return;
    }
}

// Code 22 names the first user portfolio that holds the share and adds " + others" when a second
// one does; the loop stops at that second one. When no portfolio holds it, code 22 is in neither
// path, since the holding table has no entry for it, so the cell is blank.
void HoldingRoute(CellCall& c)
{
    const uint16_t id = RowShareId(c);
    if (c.code() == 22) {
        const Portfolio* first = nullptr;
        bool others = false;
        for (Portfolio* p = PortfolioChain(); p && !others; p = p->next.get()) {
            if (p->type != kUserPortfolio || !HoldsRecord(*p, id))
                continue;
            if (first)
                others = true;
            else
                first = p;
        }
        if (first) {
            CutTableName(c, first->name.str());
            if (others)
                c.out.append(" + others");
            return;
        }
    }
    const uint8_t* row = LatestRow(c);
    const HoldingField* f = FindHoldingField(c.code());
    if (row && f)
        HoldingNumber(c, row, *f);
}

// The dealing source writes straight into the free end of the cell buffer and returns its length.
// adopt takes that length into the text, cutting it at capacity - 1 and ending it with a NUL.
void DealingRoute(CellCall& c)
{
    const CellSources& s = CurrentCellSources();
    if (!s.dealingText)
        return;
    float value = 0;
    c.out.adopt(s.dealingText(c.record, c.code(), c.out.tail(), c.out.room(), &value));
    c.value(value);
}

void NoteRoute(CellCall& c)
{
    // Format A picks the note set; 0 or any value past kNoteSets falls back to set 1.
    int note = c.byte(ColumnDefLayout::FormatA);
    note = note < 1 || note > kNoteSets ? 1 : note;
    // A transaction keeps its notes as texts 1-10 after the share's name. Any other row reads the
    // setting record for the share, stream and note, bounded by that setting's data size.
    if (c.family == kFamilyTransactions) {
        std::string_view text = TransactionText(c.record, note);
        return TextCell(c, text.data(), text.size());
    }
    uint8_t* data = GetSettingRecord(RecordId(c.record), uint8_t(c.extra), NoteSettingId(note));
    if (!data)
        return;
    const char* text = reinterpret_cast<const char*>(data);
    TextCell(c, text, strnlen(text, SettingDataSize(data)));
}

void CashRoute(CellCall& c)
{
    const uint8_t* r = c.record;
    const int code = c.code();
    // Cash lists mark their cash entries with extra 1; any other row is read as a transaction.
    // Amounts are held in pounds and scaled by 100 to show pence.
    if (c.extra == 1) { // a cash entry
        const uint8_t kind = r[CashEntryLayout::Type];
        const float amount = LoadF32(r + CashEntryLayout::Amount);
        const bool debit = kind == kCashDebit || kind == kCashCharge;
        switch (code) {
        case 1: return DateCell(c, LoadU16(r + CashEntryLayout::Date));
        case 3: return TextCell(c, Named(kCashEntryNames, kind));
        // An entry keeps its description as its note and its reference in the 20-byte field.
        case 4: {
            // The note fills the record from its base size to its length byte; a record no longer
            // than the base size has an empty note.
            size_t n = r[CashEntryLayout::Length] > CashEntryLayout::BaseSize ? r[CashEntryLayout::Length] - CashEntryLayout::BaseSize : 0;
            const char* note = reinterpret_cast<const char*>(r + CashEntryLayout::Note);
            return TextCell(c, note, strnlen(note, n));
        }
        case 5: return debit ? MoneyNumberInUnit(c, amount * 100, 0) : void();
        case 6: return !debit && kind <= kCashCharge ? MoneyNumberInUnit(c, amount * 100, 0) : void();
        // Kinds past kCashCharge are blank in the amount columns. Here debits and charges are
        // negated, so a debit of 5.00 shows as -500 in pence.
        case 7: return kind <= kCashCharge ? MoneyNumberInUnit(c, (debit ? -amount : amount) * 100, 0) : void();
        case 8: return MoneyNumberInUnit(c, LoadF32(r + CashEntryLayout::Balance) * 100, 0);
        case 10: {
            const char* d = reinterpret_cast<const char*>(r + CashEntryLayout::Description);
            return TextCell(c, d, strnlen(d, CashEntryLayout::DescriptionSize));
        }
        default: return;
        }
    }
    const int type = r[TransactionLayout::Type];
    const float amount = LoadF32(r + TransactionLayout::Amount);
    switch (code) {
    case 1: return DateCell(c, LoadU16(r + TransactionLayout::Date));
    case 2: {
        Portfolio* p = FindPortfolioByNumber(LoadU16(r + TransactionLayout::PortfolioNumber));
        // An order list's row keeps a second portfolio number in the two bytes after the first,
        // and that portfolio is the one shown.
        if (p && p->type == kOrderListType)
            p = FindPortfolioByNumber(LoadU16(r + TransactionLayout::PortfolioNumber + 2));
        return p ? CutTableName(c, p->name.str()) : void();
    }
    case 3: return TextCell(c, TransactionTypeName(type));
    case 4:
    case 9: {
        std::string_view name = TransactionText(r, 0);
        return TextCell(c, name.data(), name.size());
    }
    case 5: return TranIsDebit(type) ? MoneyNumberInUnit(c, amount * 100, 0) : void();
    case 6: return TranIsCredit(type) ? MoneyNumberInUnit(c, amount * 100, 0) : void();
    case 7: return MoneyNumberInUnit(c, (TranIsDebit(type) ? -amount : amount) * 100, 0);
    case 8: return MoneyNumberInUnit(c, LoadF32(r + TransactionLayout::CashBalance) * 100, 0);
    case 10: {
        const char* ref = reinterpret_cast<const char*>(r + TransactionLayout::Reference);
        return TextCell(c, ref, strnlen(ref, TransactionLayout::ReferenceSize));
    }
    default: return;
    }
}

// Codes 4, 9 and 10 read company slots 0, 1 and 2 of the entry, where an id of 0 is an empty slot.
// Codes 6-8 look up the names of the code, industry and subject fields. A source that is not set
// leaves its cells blank.
void NewsRoute(CellCall& c)
{
    uint8_t* e = c.record;
    const CellSources& s = CurrentCellSources();
    const int code = c.code();
    switch (code) {
    case 1: return DateCell(c, LoadU16(e + NewsEntryLayout::Date));
    case 2: {
        const uint32_t seconds = LoadU32(e + NewsEntryLayout::Time);
        c.value(float(seconds));
        std::string time = FormatClockTime(seconds, true);
        return TextCell(c, time.c_str());
    }
    case 3: {
        // A status out of range is written back to the entry as 0 before anything reads it, so the
        // status table is never indexed past its end.
        if (e[NewsEntryLayout::Status] > 3)
            e[NewsEntryLayout::Status] = 0;
        const uint8_t status = e[NewsEntryLayout::Status];
        c.value(float(status));
        // An unread entry at or past the source's latest boundary position shows "Latest Unread"
        // rather than "Unread", but keeps the same sort value.
        if (status == kNewsUnread && s.newsLatestBoundary &&
            LoadU32(e + NewsEntryLayout::Position) >= s.newsLatestBoundary())
            return TextCell(c, "Latest Unread");
        return TextCell(c, kNewsStatus[status]);
    }
    case 4:
    case 9:
    case 10: {
        const size_t which = code == 4 ? 0 : code == 9 ? 1 : 2;
        const uint16_t id = LoadU16(e + NewsEntryLayout::Companies + 2 * which);
        if (id == 0)
            return;
        RecordCursor company = FindRecordById(id, 0);
        if (!company.record || RecordLength(company.record) == 0)
            return;
        std::string_view name = GetRecordTexts(company.record).name;
        return TextCell(c, name.data(), name.size());
    }
    case 5: return s.newsTitle ? TextCell(c, s.newsTitle(e)) : void();
    case 6:
    case 7:
    case 8: {
        const size_t field = code == 6 ? NewsEntryLayout::Code : code == 7 ? NewsEntryLayout::Industry : NewsEntryLayout::Subject;
        const char* name = s.newsCodeName ? s.newsCodeName(LoadU16(e + field), code) : nullptr;
        return name ? TextCell(c, name) : void();
    }
    default: return;
    }
}

void IntradayRoute(CellCall& c)
{
    const CellSources& s = CurrentCellSources();
    if (!s.intradayValue)
        return;
    // The column holds a 32-bit word as two 16-bit halves, the low half first. The high half is a
    // signed count that is negated into the days back, so a high half of 0xFFFE (-2) gives 2. The
    // low half goes to the source, and its low byte is the value kind.
    const uint32_t word = uint32_t(c.word(ColumnDefLayout::IntradayWord)) |
                          (uint32_t(c.word(ColumnDefLayout::IntradayWord + 2)) << 16);
    const int daysBack = -int(int16_t(word >> 16));
    float value = 0;
    // The source's return value picks how the value is shown: 1 as a formatted value, 3 and 4 as
    // plain numbers, 5 as a time of day. Any other return value leaves the cell blank.
    switch (s.intradayValue(c.record, c.extra, daysBack, c.code(), uint16_t(word & 0xFFFF), &value)) {
    case 1: {
        // A price on screen reads as the share's price column beside it does ("1,683p", "21\xBCp").
        if (IntradayPriceColumn(c, uint8_t(word)) && !CurrentCellSettings().exportMode)
            return QuotedPrice(c, value);
        ValueTextRequest req;
        req.value = value;
        req.autoDecimals = (c.formatA() & CellFormatBits::AutoDecimals) ? 1 : 0;
        req.style = c.formatB();
        // Bit 7 of format B keeps the decimals' count of significant figures; the scale letter
        // ("k", "m", "b") comes back apart from the text and belongs after it.
        if (c.formatB() & 0x80)
            req.digitLimit = c.formatB() & 0x0F;
        // Export mode writes the value without separators, so that it reads as a plain number in
        // the file.
        req.noSeparators = CurrentCellSettings().exportMode ? 1 : 0;
        FormatValueText(req);
        c.value(value);
        if (req.suffix)
            req.out += req.suffix;
        return TextCell(c, req.out.c_str());
    }
    case 3: return PlainNumber(c, value);
    case 4: return PlainNumber(c, value);
    case 5: {
        c.value(value);
        std::string time = FormatClockTime(uint32_t(value), true);
        return TextCell(c, time.c_str());
    }
    default: return;
    }
}

void TradeRoute(CellCall& c)
{
    const uint8_t* r = c.record;
    // Negative bid, offer, price or volume figures mean none is available, and the columns that
    // use them show "NA" instead.
    const float bid = LoadF32(r + TradeLayout::Bid), offer = LoadF32(r + TradeLayout::Offer);
    const float price = LoadF32(r + TradeLayout::Price), volume = LoadF32(r + TradeLayout::Volume);
    const bool trade = r[TradeLayout::Class] == kTradeClass;
    switch (c.code()) {
    case 1: {
        const uint32_t seconds = LoadU32(r + TradeLayout::Time);
        c.value(float(seconds));
        std::string time = FormatClockTime(seconds, true);
        return TextCell(c, time.c_str());
    }
    case 2: return TradePrice(c, bid);
    // The mid is the mean of bid and offer, so a bid of 100 and an offer of 102 show 101; either
    // figure missing shows "NA".
    case 3: return bid < 0 || offer < 0 ? TextCell(c, "NA") : QuotedPrice(c, (bid + offer) / 2);
    case 4: return TradePrice(c, offer);
    // A quote row has no trade: its trade price, volume and value are blank, as its trade type is.
    case 5: return trade ? TradePrice(c, price) : void();
    case 6: return !trade ? void() : volume < 0 ? TextCell(c, "NA") : PlainNumber(c, volume);
    case 7: return trade ? TextCell(c, Named(kTradeTypes, r[TradeLayout::TradeType])) : void();
    case 8: return TextCell(c, (r[TradeLayout::Flags] & 1) ? "Delete" : "Add");
    // Code 9 is blank for every row.
    case 9: return;
    // The trade value is volume times price, so 1000 shares at 250 give 250000; either figure
    // missing shows "NA".
    case 10: return !trade ? void() : volume < 0 || price < 0 ? TextCell(c, "NA") : MoneyNumber(c, volume * price);
    case 11: {
        if (!trade)
            return;
        const int8_t direction = int8_t(r[TradeLayout::Direction]);
        return TextCell(c, direction > 0 ? "Buy" : direction < 0 ? "Sell" : "Unknown");
    }
    case 12: return TextCell(c, Named(kMarketCentres, r[TradeLayout::Centre]));
    default: return;
    }
}

void PartnerViewRoute(CellCall& c)
{
    const uint8_t* descriptor = nullptr;
    RecordCursor cursor{c.record, c.extra};
    const uint8_t* item = GetFieldDescriptor(kPartnerViewItem, &descriptor, &cursor, 0);
    // The item is used only when its descriptor's second byte has a zero high nibble and its first
    // byte is at least PartnerViewLayout::Size - 1; any other item leaves every code blank.
    if (!item || !descriptor || (descriptor[1] & 0xF0) != 0 || item[0] < PartnerViewLayout::Size - 1)
        return;
    switch (c.code()) {
    case 0: {
        const uint8_t index = std::min<uint8_t>(item[PartnerViewLayout::Recommendation], 12);
        c.value(float(12 - index));
        return TextCell(c, kRecommendations[index]);
    }
    case 1: return DateCell(c, LoadU16(item + PartnerViewLayout::Date));
    case 2: return MoneyNumber(c, LoadF32(item + PartnerViewLayout::Price));
    case 3: {
        const int volume = item[PartnerViewLayout::Volume], issue = item[PartnerViewLayout::Issue];
        // The sort value puts the volume above the issue, so volume 3 issue 12 gives 3012, and the
        // cell then shows the text "3:12".
        c.value(float(volume * 1000 + issue));
        c.text = true;
        return c.out.printf("%1d:%1d", volume, issue);
    }
    case 4: return PlainNumber(c, float(LoadU16(item + PartnerViewLayout::Page)));
    default: return;
    }
}

} // namespace qv
