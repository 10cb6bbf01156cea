// The dispatch of a cell by column kind, the field-table and field-descriptor routes, the special
// texts, and the number, date and text cells every route ends in.
#include "lists/CellValue.h"

#include "core/CachedStatistics.h"
#include "core/CodedText.h"
#include "core/Currency.h"
#include "core/Database.h"
#include "core/DateText.h"
#include "core/ExtraRecords.h"
#include "core/FormatNumber.h"
#include "core/FormatValue.h"
#include "core/PriceStream.h"
#include "core/PriceStatistics.h"
#include "core/RecordAccess.h"
#include "core/ShareStatistics.h"
#include "core/ShareList.h"
#include "lists/CellContext.h"
#include "lists/FieldValue.h"
#include "lists/FormulaColumn.h"
#include "lists/ResultsFigures.h"
#include "platform/ByteOrder.h"
#include "platform/Clock.h"
#include "portfolio/Transaction.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace qv {
namespace {

// FormatColumnValue refuses record pointers below this address before reading any byte, so a small
// integer passed in place of a record gives an empty cell.
constexpr uintptr_t kLowestRecordAddress = 10;
// FieldRoute sends codes from this one upwards to DescriptorRoute and lower codes to
// FieldTableRoute.
constexpr int kFirstDescriptorCode = 96;
// DateCell prints the full year for dates before this year and two digits from it on: 1949 prints
// "1949", 1995 prints "95".
constexpr int kBeforeDateStyleYear = 1950;
// ExportText cuts text cells to this many characters when the export format is 3.
constexpr size_t kExportShortText = 12;
// When this bit is set in the column's option byte, YesNoCell writes single characters in the tick
// font instead of words.
constexpr uint8_t kTickStyleBit = 0x02;
// kCodeCorrelation has no field-table entry of its own and is read through kCodeBetaEntry's entry
// and bytes; kSedolItem is the descriptor code that a share table's code-2 column is looked up
// under.
constexpr int kCodeRowNumber = 0, kCodeSedol = 2, kCodeExchange = 92, kCodeExtraInfo = 93, kCodeEpic = 128,
              kCodeCurrency = 129, kSedolItem = 130, kCodeName = 15, kCodeUnderlined = 117,
              kCodeCorrelation = 46, kCodeBetaEntry = 22, kCodeVolatility = 21;
// A company's own figures: EPS, dividend, projected dividend, capitalisation in its results currency.
constexpr int kResultsFigureCodes[] = {10, 11, 47, 70};
// A share-table currency column is shown for other items only when the record's class byte equals
// this value.
constexpr uint8_t kClassBytePlain = 14;
// Markers in type-1 (16-bit) fields: the first always leaves the cell empty; the second falls back
// to the cached statistic only for the volatility code.
constexpr uint32_t kStatisticsNoValue16 = 0x8000, kStatisticsNotComputed16 = 0x8001;
// A type-35 value equal to this shows "n/a" for codes 20 and 21; for any other code it is
// formatted as a number.
constexpr float kNotApplicable = -9.99e31f;
// BitSetCell stops after this many texts, however many bits are set.
constexpr int kMaxBitTexts = 8;
constexpr int kLookupTablesEntry = 100; // lookup table n is field-table entry 100 + n

// Indexed by GetRecordClass; the two arrays run in parallel, and bit 0 of format B picks the short
// name.
const char* const kExchangeNames[] = {"LSE", "NYSE", "AMEX", "NASDAQ(NM)", "NASDAQ(SC)", "NASDAQ Indices",
                                      "Euronext", "XETRA", "FOREX", "US Indices", "UK Indices",
                                      "European Indices (EET)"};
const char* const kExchangeShortNames[] = {"LSE", "NYSE", "AMEX", "NNM", "NSC", "NAS",
                                           "ENXT", "GER", "FX", "USI", "UKI", "EI"};
// NameCell picks the letter at the line's sub-record kind, 0 to 10; the eleven letters fill
// exactly those indexes.
const char kClassLetters[] = "AIZPWVNUMCO";

// Transaction rows take the share id stored in the transaction; other rows use the record's own
// id. Only made item ids get a flag: intraday-only when an extra record exists for the id,
// imported otherwise; every other row gets 0.
uint8_t RowFlags(const CellCall& c)
{
    uint16_t id = 0;
    if (c.family == kFamilyTransactions) {
        id = LoadU16(c.record + TransactionLayout::ShareId);
    } else {
        id = RecordId(c.record);
    }
    if (!IsMadeItemId(id))
        return 0;
    return ExtraRecordExists(id) ? kRowIntradayOnly : kRowImportedItem;
}

// Text n (from 0) of a u8-counted text list; false past its end.
bool CountedText(std::span<const uint8_t> list, int n, const char*& text, size_t& length)
{
    // Each entry is a length byte followed by that many bytes. A zero length, or a length running
    // past the span, ends the walk with false. Example: {3,'A','B','C',2,'D','E'} with n=1 skips
    // to pos 4 and returns "DE", length 2.
    size_t pos = 0;
    for (int i = 0; pos < list.size(); ++i) {
        size_t len = list[pos];
        if (len == 0 || len > list.size() - pos - 1)
            return false;
        if (i == n) {
            text = reinterpret_cast<const char*>(list.data() + pos + 1);
            length = len;
            return true;
        }
        pos += 1 + len;
    }
    return false;
}

// The text at b up to its NUL or at most n bytes.
size_t TextLength(std::span<const uint8_t> b, size_t n)
{
    // The limit is clamped to the span, so memchr never reads past it: for "AB\0C" and n=10, limit
    // is 4, the NUL is found at 2, giving 2.
    size_t limit = n < b.size() ? n : b.size();
    const void* nul = std::memchr(b.data(), 0, limit);
    return nul ? size_t(static_cast<const uint8_t*>(nul) - b.data()) : limit;
}

// Counts trailing zero bits, so a mask's lowest set bit gives the shift that brings the field down
// to bit 0: 0x0030 gives 4. A zero mask gives 0.
int LowestBit(uint16_t mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// multiply wins when both flags are set; a divide with scale 0 returns the value unchanged rather
// than dividing by zero.
float Scaled(const FieldTableEntry& e, float v)
{
    if (e.multiply)
        return v * float(e.scale);
    if (e.divide && e.scale != 0)
        return v / float(e.scale);
    return v;
}

// The record's name text; for code 15 in lists other than transactions, with the line's class letter.
void NameCell(CellCall& c, std::span<const uint8_t> counted)
{
    // The first byte counts the text; the count is clamped to the bytes that follow it, and
    // TextLength then also stops at any NUL within them.
    uint32_t n = 0;
    if (!ReadU8(counted, 0, n))
        return;
    n = std::min<uint32_t>(n, uint32_t(counted.size() - 1));
    const CellSettings& settings = CurrentCellSettings();
    // The class-letter prefix is added only on screen, never in export, only for code 15, and only
    // when the setting is on. A missing sub-record or a kind outside 0..10 adds nothing; kind 2
    // adds "Z - ".
    if (c.code() == kCodeName && c.family != kFamilyTransactions && !settings.exportMode && settings.showClassLetters) {
        std::span<uint8_t> sub = RowSubRecord(c.record, c.extra);
        int lineClass = sub.empty() ? -1 : sub[SubRecordLayout::Kind];
        if (lineClass >= 0 && lineClass <= 10) {
            c.out.append(kClassLetters[lineClass]);
            c.out.append(" - ");
        }
    }
    TextCell(c, reinterpret_cast<const char*>(counted.data() + 1), TextLength(counted.subspan(1), n));
}

void BitFieldCell(CellCall& c, const FieldTableEntry& e, uint32_t word)
{
    const int code = c.code();
    // The mask in scale selects the field, and the shift brings it down: scale 0x00F0 with word
    // 0x0035 gives (0x30 >> 4) = 3.
    uint32_t index = (word & e.scale) >> LowestBit(e.scale);
    // For codes 24 to 26, an index sub-record always shows "Index", and the raw values 0xFE and
    // 0xFD have fixed texts before any table is consulted.
    bool security = code == 24 || code == 25 || code == 26;
    if (security) {
        std::span<uint8_t> sub = RowSubRecord(c.record, c.extra);
        if (!sub.empty() && sub[SubRecordLayout::Kind] == SubRecordKind::Index)
            return TextCell(c, "Index");
        if (index == 0xFE)
            return TextCell(c, "Unit Trust");
        if (index == 0xFD)
            return TextCell(c, "Gilt");
    }
    std::span<const uint8_t> texts = e.data;
    // For codes 24 and 25 the first 256 data bytes map the raw index to a text number, and the
    // counted texts follow them. Data shorter than the map, or an index of 256 or more, leaves the
    // cell empty.
    if (code == 24 || code == 25) {
        constexpr size_t kMapBytes = 256;
        if (texts.size() < kMapBytes || index >= kMapBytes)
            return;
        index = texts[index];
        texts = texts.subspan(kMapBytes);
    }
    // 0xFF (raw, or after the mapping) means no value, so the cell stays empty.
    if (index == 0xFF)
        return;
    // Codes 8 and 50: with format B bit 0 set, the index is shown as a rating of index × 0.04, so
    // 100 shows 4.0, and anything above 9.9 shows 0. Otherwise a zero index is empty, an index
    // below 13 uses text 0, and higher ones fall into bands of 25 capped at 8: 63 gives (63-13)/25
    // = 2.
    if (code == 8 || code == 50) {
        if (c.formatB() & 1) {
            float rating = float(index) * 0.04f;
            return PlainNumber(c, rating > 9.9f ? 0.0f : rating);
        }
        if (index == 0)
            return;
        uint32_t n = std::min<uint32_t>((index - 13) / 25, 8);
        index = index < 13 ? 0 : n;
    }
    // Type 16 shows the extracted index as a number rather than looking up a text.
    if (e.type == 16)
        return PlainNumber(c, float(index));
    const char* text = nullptr;
    size_t length = 0;
    // The cell's numeric value is the index whether or not a text exists for it; an index past the
    // list leaves the text empty.
    c.value(float(index));
    if (CountedText(texts, int(index), text, length))
        TextCell(c, text, length);
}

void BitSetCell(CellCall& c, const FieldTableEntry& e, uint32_t word)
{
    // Each set bit among the low 16 names the text at that bit's position, and the texts are
    // joined with ", ". A bit that has no text is skipped and does not count toward the limit. The
    // cell is marked as text even when nothing is written.
    int shown = 0;
    for (int bit = 0; bit < 16 && shown < kMaxBitTexts; ++bit) {
        if (!(word & (1u << bit)))
            continue;
        const char* text = nullptr;
        size_t length = 0;
        if (!CountedText(e.data, bit, text, length))
            continue;
        if (shown++ > 0)
            c.out.append(", ");
        c.out.append(text, length);
    }
    c.text = true;
}

void LookupCell(CellCall& c, const FieldTableEntry& e, uint32_t key)
{
    // The high byte of scale chooses the lookup table: scale 0x0300 reads field-table entry 103,
    // whose counted texts are indexed by the key.
    auto table = FieldTableEntryOf(ListFieldTable(c.list), kLookupTablesEntry + (e.scale >> 8));
    const char* text = nullptr;
    size_t length = 0;
    if (table && CountedText(table->data, int(key), text, length))
        TextCell(c, text, length);
}

// A number packed as {mantissa bits, exponent bits, signed bias} by the entry's first three data bytes.
void PackedFieldCell(CellCall& c, const FieldTableEntry& e, std::span<const uint8_t> b)
{
    // Mantissa width is the low 5 bits of data[0], exponent width the low 4 bits of data[1], and
    // the bias is data[2] read as signed. Example: widths 10 and 4 with bias -3, mantissa 1234 and
    // exponent 5, give power 2, so the value is 123400.
    uint32_t word = 0;
    if (e.data.size() < 3 || !ReadU32(b, 0, word))
        return;
    int mantissaBits = e.data[0] & 31, exponentBits = e.data[1] & 15;
    uint32_t mantissa = word & ((1u << mantissaBits) - 1);
    uint32_t exponent = (word >> mantissaBits) & ((1u << exponentBits) - 1);
    PackedNumber(c, PackedDealingNumber(mantissa, exponent, int8_t(e.data[2])));
}

void CodedTextCell(CellCall& c, const FieldTableEntry& e, std::span<const uint8_t> b)
{
    if (e.offset == 0) { // company data: a count byte, then the coded bytes
        if (b.empty())
            return;
        // The count is clamped to the bytes present, so a bad count cannot reach past the field.
        b = b.subspan(1, std::min<size_t>(b[0], b.size() - 1));
    }
    if (b.empty())
        return;
    char decoded[kCellTextBytes];
    // Decoding goes into a local buffer of the cell's size, with the low byte of scale handed to
    // UnpackText unchanged.
    UnpackText(decoded, sizeof decoded, BitCursor{b, 0}, e.scale & 0xFF, false);
    TextCell(c, decoded);
}

void CachedStatisticCell(CellCall& c, const FieldTableEntry& e, int which)
{
    // Correlation and beta are read from the row's cached statistics, and any other which reads
    // volatility. Each has its own no-value marker, which leaves the cell empty; any other value
    // goes through the entry's scaling.
    RecordCursor cursor{c.record, c.extra};
    if (which == kCodeCorrelation) {
        int8_t v = GetCachedCorrelation(cursor);
        return v == kCorrelationNoValue ? void() : PlainNumber(c, Scaled(e, float(v)));
    }
    if (which == kCodeBetaEntry) {
        int16_t v = GetCachedBeta(cursor);
        return uint16_t(v) == kStatisticNoValue ? void() : PlainNumber(c, Scaled(e, float(v)));
    }
    uint16_t v = GetCachedVolatility(cursor);
    if (v != kStatisticNoValue)
        PlainNumber(c, Scaled(e, float(v)));
}

// The currency unit of a money field: a share's company figures are counted in the currency the
// company reports in (field 115), which need not be the one its price is quoted in.
int FieldUnit(const CellCall& c, int code)
{
    // Only share and ticker rows, and only the four results codes, read field 115; every other
    // pairing uses the row's price unit.
    const bool shareTable = c.family == kFamilyShares || c.family == kFamilyTicker;
    if (!shareTable || std::find(std::begin(kResultsFigureCodes), std::end(kResultsFigureCodes), code) ==
                           std::end(kResultsFigureCodes))
        return RowUnit(c);
    RecordCursor cursor{c.record, c.extra};
    return int(GetFieldByte115(&cursor, 0));
}

void FieldTableRoute(CellCall& c, int code)
{
    // Correlation is looked up and read through the beta entry, and the entry's type alone then
    // chooses how its bytes are decoded. A read that finds too few bytes leaves the cell empty.
    auto entry = FieldTableEntryOf(ListFieldTable(c.list), code == kCodeCorrelation ? kCodeBetaEntry : code);
    if (!entry)
        return;
    const FieldTableEntry& e = *entry;
    std::span<const uint8_t> b = FieldBytes(e, c.record, c.extra, code == kCodeCorrelation ? kCodeBetaEntry : code);
    uint32_t u = 0;
    float f = 0;
    switch (e.type) {
    case 0:
        if (code == kCodeCorrelation)
            return CachedStatisticCell(c, e, kCodeCorrelation);
        if (code == kCodeBetaEntry)
            return CachedStatisticCell(c, e, kCodeBetaEntry);
        return ReadU8(b, 0, u) ? PlainNumber(c, Scaled(e, float(u))) : void();
    case 1:
        if (!ReadU16(b, 0, u) || u == kStatisticsNoValue16)
            return;
        // Codes 12 and 13 are shown only on a row's main line (extra 0); type 6 does the same for
        // codes 10, 11 and 47.
        if ((code == 12 || code == 13) && c.extra != 0)
            return;
        if (u == kStatisticsNotComputed16)
            return code == kCodeVolatility ? CachedStatisticCell(c, e, kCodeVolatility) : void();
        return PlainNumber(c, Scaled(e, float(u)));
    case 2: return ReadU32(b, 0, u) ? PlainNumber(c, float(int32_t(u))) : void();
    // A fixed-width text of up to scale >> 8 bytes, stopping early at a NUL.
    case 3: return TextCell(c, reinterpret_cast<const char*>(b.data()), TextLength(b, e.scale >> 8));
    // For code 15 the name's count byte starts 4 bytes in, provided more than 4 bytes are present.
    case 4: return NameCell(c, code == kCodeName && b.size() > 4 ? b.subspan(4) : b);
    case 6: {
        if (!ReadU32(b, 0, u) || ((code == 10 || code == 11 || code == 47) && c.extra != 0))
            return;
        float v = float(int32_t(u));
        // Code 23 is converted out of the row's currency: unit 6 divides by the euro rate and unit
        // 3 by the dollar rate. Other units, or a rate that is not positive, leave the value as
        // is: 200 with a dollar rate of 1.25 gives 160.
        if (code == 23) {
            const ExchangeRates& rates = GetExchangeRates();
            int unit = RowUnit(c);
            double rate = unit == 6 ? rates.euro : unit == 3 ? rates.usDollar : 1.0;
            v = rate > 0 ? float(v / rate) : v;
        }
        return PlainNumber(c, v);
    }
    case 7:
    case 16: return ReadU16(b, 0, u) ? BitFieldCell(c, e, u) : void();
    case 10: return ReadU16(b, 0, u) ? DateCell(c, PackedDate(u)) : void();
    case 11: return ReadU16(b, 0, u) ? YesNoCell(c, u & e.scale) : void();
    case 12: return ReadU8(b, 0, u) ? LookupCell(c, e, u) : void();
    case 13: return ReadU16(b, 0, u) ? LookupCell(c, e, u) : void();
    case 14: return ReadU16(b, 0, u) ? BitSetCell(c, e, u) : void();
    case 20: return ReadU16(b, 0, u) ? DateCell(c, TwelveBitDate(u)) : void();
    case 21: return PackedFieldCell(c, e, b);
    case 22: return CodedTextCell(c, e, b);
    case 23:
        if (b.size() < 3)
            return;
        return TextCell(c, GetBitField(b.data(), e.scale & 7, 1) ? "Y" : "N");
    case 24: {
        // The value is read as seconds since midnight; anything outside [0, 86400), NaN included,
        // leaves the cell empty.
        if (!ReadF32(b, 0, f) || !(f >= 0 && f < 86400.0f))
            return;
        c.value(f);
        std::string time = FormatClockTime(uint32_t(f), true);
        return TextCell(c, time.c_str());
    }
    case 34:
        // FLT_MAX marks no value in both money types. Type 34 passes the stored value as is,
        // except code 70, which, like every type-35 value, is multiplied by 100 before formatting.
        if (!ReadF32(b, 0, f) || f == FLT_MAX)
            return;
        return MoneyNumberInUnit(c, code == 70 ? f * 100 : f, FieldUnit(c, code));
    case 35:
        if (!ReadF32(b, 0, f) || f == FLT_MAX)
            return;
        if (f == kNotApplicable && (code == 20 || code == 21))
            return TextCell(c, "n/a");
        return MoneyNumberInUnit(c, f * 100, FieldUnit(c, code));
    case 36: {
        if (!ReadU32(b, 0, u))
            return;
        int32_t v = int32_t(u);
        c.value(float(v));
        if (v == 0)
            return PlainNumber(c, 0);
        const bool exporting = CurrentCellSettings().exportMode;
        // Digits are grouped in threes: 12345678 shows "12-345-678" on screen and "12345678" in
        // export. A zero value is shown as the plain number 0.
        c.out.printf(exporting ? "%0i%03i%03i" : "%i-%03i-%03i", v / 1000000, (v / 1000) % 1000, v % 1000);
        return;
    }
    default: return;
    }
}

void DescriptorRoute(CellCall& c, int code)
{
    // Made items have no field descriptors, so their descriptor columns stay empty.
    if (IsMadeItemId(RecordId(c.record)))
        return;
    const uint8_t* descriptor = nullptr;
    RecordCursor cursor{c.record, c.extra};
    const uint8_t* data = GetFieldDescriptor(uint32_t(code), &descriptor, &cursor, 0);
    if (!data || !descriptor)
        return;
    // Descriptor byte 1 gives the type. High nibble 0 is counted text; 0xF0 is a date with 0xFFFF
    // meaning none; 0x8n is fixed text of n bytes stopped at a NUL. 0xE0 (one-byte index) and 0xF1
    // (two-byte index) pick a counted text from the field-table entry named by descriptor byte 3.
    // Any other type is empty.
    const uint8_t type = descriptor[1];
    if ((type & 0xF0) == 0x00)
        return TextCell(c, reinterpret_cast<const char*>(data + 1), data[0]);
    if (type == 0xF0) {
        uint16_t date = LoadU16(data);
        return date == 0xFFFF ? void() : DateCell(c, date);
    }
    if ((type & 0xF0) == 0x80)
        return TextCell(c, reinterpret_cast<const char*>(data), TextLength({data, size_t(type & 0x0F)}, type & 0x0F));
    if (type == 0xE0 || type == 0xF1) {
        uint32_t index = type == 0xE0 ? data[0] : LoadU16(data);
        // The table number sits in descriptor byte 3, so a descriptor whose length byte is under 4
        // has none.
        if (descriptor[0] < 4)
            return;
        auto entry = FieldTableEntryOf(ListFieldTable(c.list), descriptor[3]);
        const char* text = nullptr;
        size_t length = 0;
        if (entry && CountedText(entry->data, int(index), text, length))
            TextCell(c, text, length);
    }
}

void FieldRoute(CellCall& c)
{
    // The order of the checks matters: row number and exchange first, then the share-table special
    // codes, then transactions, and only then the descriptor or field-table route, followed by the
    // underline fix-up.
    const int code = c.code();
    const bool shareTable = c.family == kFamilyShares || c.family == kFamilyTicker;
    RecordCursor cursor{c.record, c.extra};
    switch (code) {
    case kCodeRowNumber:
        c.value(float(c.number));
        c.out.printf("%i", c.number);
        return;
    case kCodeExchange: {
        if (!shareTable)
            return;
        int32_t cls = GetRecordClass(&cursor);
        // A class outside the name tables leaves the cell empty.
        if (cls < 0 || cls >= int32_t(std::size(kExchangeNames)))
            return;
        return TextCell(c, (c.formatB() & 1) ? kExchangeShortNames[cls] : kExchangeNames[cls]);
    }
    default: break;
    }
    if (code == kCodeSedol && shareTable)
        return DescriptorRoute(c, kSedolItem);
    if (shareTable && (code == kCodeExtraInfo || code == kCodeEpic)) {
        // Other items (indices, the special class records) keep their codes in the company data.
        if (!IsShareId(RecordId(c.record)) && !IsMadeItemId(RecordId(c.record))) {
            // For these other items only the EPIC is available, through its descriptor; the
            // extra-info column stays empty.
            if (code == kCodeEpic)
                DescriptorRoute(c, code);
            return;
        }
        RecordTexts texts = GetRecordTexts(c.record);
        if (code == kCodeEpic)
            return TextCell(c, texts.epic.data(), texts.epic.size());
        // The extra info is the text after the EPIC and the one byte following it, running to the
        // end of the record's text area given by its length byte, and capped at 255 bytes.
        const char* afterEpic = texts.epic.data() + texts.epic.size() + 1;
        const char* end = reinterpret_cast<const char*>(c.record) + RecordLayout::Text + c.record[RecordLayout::TextLength];
        if (texts.epic.data() && afterEpic < end)
            TextCell(c, afterEpic, TextLength({reinterpret_cast<const uint8_t*>(afterEpic), size_t(end - afterEpic)}, 255));
        return;
    }
    if (code == kCodeCurrency && shareTable) {
        uint16_t id = RecordId(c.record);
        // The currency is shown for shares, made items and class records marked plain; other items
        // get no currency text.
        if (IsShareId(id) || IsMadeItemId(id) || GetRecordTexts(c.record).classByte == kClassBytePlain)
            TextCell(c, GetMajorCurrencyName(int(GetShareFieldType(&cursor, 0))));
        return;
    }
    if (c.family == kFamilyTransactions) {
        TransactionField(c);
        return;
    }
    if (!shareTable)
        return; // the other families' fixed tables name no further fields yet
    if (code >= kFirstDescriptorCode) {
        if (shareTable)
            DescriptorRoute(c, code);
    } else {
        FieldTableRoute(c, code);
    }
    // For code 117 with aux 0, a '|' in the text keeps only the part before it, prefixed with '*':
    // "ABC|DEF" becomes "*ABC". The part is copied out first because out is cleared before the
    // prefix is written.
    if (code == kCodeUnderlined && c.aux == 0) {
        const char* bar = std::strchr(c.out.c_str(), '|');
        if (bar) {
            char part[kCellTextBytes];
            size_t n = std::min(size_t(bar - c.out.c_str()), sizeof part - 1);
            std::memcpy(part, c.out.c_str(), n);
            c.out.clear();
            c.out.append('*');
            c.out.append(part, n);
        }
    }
}

// The column kinds a family's records can answer; any other pairing would read one record kind as
// another.
bool KindFitsFamily(uint8_t kind, int family)
{
    // Shares, ticker and any other family accept every kind except the four that belong to another
    // family's records.
    switch (family) {
    case kFamilyTransactions:
        return kind == kColumnField || kind == kColumnFormula || kind == kColumnNote || kind == kColumnHolding;
    case kFamilyDealings: return kind == kColumnField || kind == kColumnDealing;
    case kFamilyCash: return kind == kColumnField || kind == kColumnCash;
    case kFamilyNews: return kind == kColumnField || kind == kColumnNews;
    case kFamilyTrades: return kind == kColumnField || kind == kColumnTrade;
    default: return kind != kColumnCash && kind != kColumnNews && kind != kColumnTrade && kind != kColumnDealing;
    }
}

// Export mode's text rules: cut to 12 characters for format 3, commas to ";" where they would split
// a field.
void ExportText(CellText& out)
{
    // Format 1 always turns commas into ';'. Formats above 3 do so only when the separator is a
    // comma. The loop stops at the first NUL in out's buffer.
    const CellSettings& s = CurrentCellSettings();
    if (s.exportFormat == 3)
        out.truncate(kExportShortText);
    if (s.exportFormat == 1 || (s.exportSeparator == ',' && s.exportFormat > 3)) {
        for (char* p = out.data(); *p; ++p)
            if (*p == ',')
                *p = ';';
    }
}

} // namespace

void CellCall::value(float v)
{
    // The value goes into the shared LastCellValue, not the call. FLT_MAX, the no-value result of
    // PackedDealingNumber, is stored as 0, and the sign flag follows the stored value.
    CellValue& cell = LastCellValue();
    cell.value = v == FLT_MAX ? 0 : v;
    cell.negative = cell.value < 0;
}

CellValue& LastCellValue()
{
    // A single static record shared by every cell. FormatColumnValue resets it at the start of
    // each cell, so it must be read after one call and before the next.
    static CellValue value;
    return value;
}

CellSources& CurrentCellSources()
{
    static CellSources sources;
    return sources;
}

PackedDate TodayPackedDate()
{
    LocalDateTime now = NowLocal();
    // A clock year outside 1900..2027 falls back to the latest database date.
    if (now.year < 1900 || now.year > 2027)
        return LatestDatabaseDate;
    return PackDate(now.day, now.month, now.year);
}

PackedDate TwelveBitDate(uint32_t bits)
{
    // Day is bits 0-4, month bits 5-8, and bits 9-11 are years after the base year. With base
    // 1990, 0x44F gives day 15, month 2 and year offset 2, which is 15/2/1992. Zero means no date.
    bits &= 0xFFF;
    if (bits == 0)
        return 0;
    int year0 = DatabaseBaseYear() - 1900 + int(bits >> 9);
    return MakePackedDate(int(bits & 31), int((bits >> 5) & 15), year0);
}

int DatabaseBaseYear()
{
    // The base year is seven years before the year of the latest database date, or of the database
    // date when there is no latest one: 2005 gives 1998. With neither date set it is 1990.
    PackedDate latest = LatestDatabaseDate ? LatestDatabaseDate : DatabaseDate;
    return latest ? FullYear(latest) - 7 : 1990;
}

float PackedDealingNumber(uint32_t mantissa, uint32_t exponent, int bias)
{
    static constexpr double kPowers[] = {1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5,
                                         1e-4,  1e-3,  1e-2,  1e-1,  1,     1e1,   1e2,  1e3,  1e4,  1e5,  1e6,
                                         1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13, 1e14, 1e15};
    // The power is exponent plus bias and must lie in -15..15; outside that range FLT_MAX is
    // returned as no value. Mantissa 25, exponent 3, bias -5 gives 25 × 1e-2 = 0.25.
    int power = int(exponent) + bias;
    if (power < -15 || power > 15)
        return FLT_MAX;
    return float(double(mantissa) * kPowers[power + 15]);
}

float DealingWordValue(uint32_t word, int bits)
{
    // A 14-bit word splits into 10 mantissa bits and 4 exponent bits; any other width into 7 and
    // 3, each with its own bias.
    if (bits == 14)
        return PackedDealingNumber(word & 0x3FF, (word >> 10) & 15, kDealing14BitBias);
    return PackedDealingNumber(word & 0x7F, (word >> 7) & 7, kDealing10BitBias);
}

void PlainNumber(CellCall& c, float value)
{
    c.value(value);
    // Formats into the room left in out and adopts the written length, so the number follows
    // whatever out already holds.
    CellNumberFormat f{c.formatA(), c.formatB(), c.code(), false, 2, true};
    c.out.adopt(FormatCellNumber(c.out.tail(), c.out.room(), value, f));
}

namespace {

// Record ids from here up are the imported items whose prices keep their file decimals.
constexpr uint16_t kFirstImportedItemId = 0xF000;

// An imported item's prices are whatever the file gave (165.98), not quarters of a penny: the decimals
// its price scale keeps (100 two, 10 one, 4 two for its quarters), -1 for any other row.
int ImportedRowDecimals(const CellCall& c)
{
    // Trade, transaction and cash rows, a null record, and ids below the imported range get -1.
    // For an imported item without a sub-record the scale is taken as 1, giving 0 decimals.
    if (c.family == kFamilyTrades || c.family == kFamilyTransactions || c.family == kFamilyCash || !c.record ||
        RecordId(c.record) < kFirstImportedItemId)
        return -1;
    const uint8_t* sub = GetSubRecord(RecordCursor{c.record, c.extra}, c.extra);
    const int16_t scale = sub ? LoadI16(sub + kSubRecordScale) : 1;
    return scale >= 100 ? 2 : scale == 10 ? 1 : scale == 4 ? 2 : 0;
}

} // namespace

void ShareTypeCell(CellCall& c, uint8_t kind)
{
    // The shares list's "Share type" column (database field 7) names the kinds.
    constexpr int kShareTypeField = 7;
    // The texts come from the database's field table rather than the list's. A kind with no text
    // leaves the cell empty, and the value is then not set either.
    const auto entry = FieldTableEntryOf(DatabaseFieldTable(), kShareTypeField);
    const char* text = nullptr;
    size_t length = 0;
    if (!entry || !CountedText(entry->data, kind, text, length))
        return;
    c.value(float(kind));
    TextCell(c, text, length);
}

void MoneyNumberInUnit(CellCall& c, float pence, int unit)
{
    c.value(pence);
    const int decimals = ImportedRowDecimals(c);
    // Fixed decimals are forced only for imported rows, where decimals is 0 or more; for other
    // rows the format keeps its own precision.
    CellNumberFormat f{c.formatA(), c.formatB(), c.code(), true, unit, true, decimals >= 0, std::max(decimals, 0)};
    c.out.adopt(FormatCellNumber(c.out.tail(), c.out.room(), pence, f));
}

void MoneyNumber(CellCall& c, float pence) { MoneyNumberInUnit(c, pence, RowUnit(c)); }

void QuotedPrice(CellCall& c, float price)
{
    c.value(price);
    c.out.adopt(FormatQuotedPrice(c.out.tail(), c.out.room(), price, RowUnit(c), c.formatA(), c.formatB(), c.code()));
}

void PackedNumber(CellCall& c, float value)
{
    c.value(value);
    CellNumberFormat f{c.formatA(), c.formatB(), c.code(), false, 2, false};
    c.out.adopt(FormatCellNumber(c.out.tail(), c.out.room(), value, f));
}

void DateCell(CellCall& c, PackedDate date)
{
    // A zero date means none and leaves the cell empty. The value is the packed date itself, and
    // export uses the export date style and separator.
    if (date == 0)
        return;
    c.value(float(date));
    const CellSettings& s = CurrentCellSettings();
    if (s.exportMode) {
        std::string text = FormatDateStyled(date, s.exportDateStyle, s.exportDateSeparator);
        c.out.append(text.c_str());
        return;
    }
    int year = FullYear(date);
    if (year < kBeforeDateStyleYear)
        c.out.printf("%i/%i/%i", DayOfMonth(date), MonthOfYear(date), year);
    else
        c.out.printf("%i/%i/%02i", DayOfMonth(date), MonthOfYear(date), year % 100);
}

void TextCell(CellCall& c, const char* text) { TextCell(c, text, text ? std::strlen(text) : 0); }

void TextCell(CellCall& c, const char* text, size_t n)
{
    c.text = true;
    if (text && n)
        c.out.append(text, n);
}

void YesNoCell(CellCall& c, uint32_t value)
{
    c.value(float(value));
    // A zero value writes '3' in tick style or "Yes" otherwise. A nonzero value writes '7' only
    // when the option is exactly the tick bit, and "No" only when the option is 0; any other
    // option leaves a nonzero cell blank.
    const uint8_t style = c.option();
    if (style & kTickStyleBit) {
        LastCellValue().tickFont = true;
        if (value == 0)
            c.out.append('3');
        else if (style == kTickStyleBit)
            c.out.append('7');
        return;
    }
    if (value == 0)
        c.out.append("Yes");
    else if (style == 0)
        c.out.append("No");
}

int RowUnit(const CellCall& c)
{
    // A trade's unit is the low 3 bits of its unit byte; transaction and cash rows use unit 0, and
    // every other row its share field type.
    if (c.family == kFamilyTrades)
        return c.record[TradeLayout::Unit] & 7;
    if (c.family == kFamilyTransactions || c.family == kFamilyCash)
        return 0;
    RecordCursor cursor{c.record, c.extra};
    return int(GetShareFieldType(&cursor, 0));
}

float LatestClose(const CellCall& c)
{
    float v = 0;
    // Reads the last close from the row's sub-record; a missing or short sub-record gives 0.
    return ReadF32(RowSubRecord(c.record, c.extra), kStatLastClose, v) ? v : 0;
}

size_t FormatColumnValue(uint8_t* record, uint32_t extra, const uint8_t* column, char* text, size_t capacity,
                         int32_t number, const ShareList* list, uint32_t aux)
{
    // The shared results are reset before any check, so an early return leaves them empty. A
    // missing or short column definition, a low record pointer, or a kind that does not fit the
    // list's family returns 0 with no text.
    CellText out(text, capacity);
    LastCellValue() = {};
    LastFormulaResult() = {};
    if (!column || column[ColumnDefLayout::Length] < kColumnDefBytes ||
        reinterpret_cast<uintptr_t>(record) < kLowestRecordAddress)
        return 0;
    CellCall c{record, extra, column, list, ListFamily(list), number, aux, out};
    if (!KindFitsFamily(c.kind(), c.family))
        return 0;
    // Row flags are set only for share, ticker and transaction lists.
    if (c.family == kFamilyShares || c.family == kFamilyTicker || c.family == kFamilyTransactions)
        LastCellValue().rowFlags = RowFlags(c);
    switch (c.kind()) {
    case kColumnField: FieldRoute(c); break;
    case kColumnResults: ResultsRoute(c); break;
    case kColumnFormula: FormulaRoute(c); break;
    case kColumnPriceHistory: PriceHistoryRoute(c); break;
    case kColumnHolding: HoldingRoute(c); break;
    case kColumnDealing: DealingRoute(c); break;
    case kColumnNote: NoteRoute(c); break;
    case kColumnCash: CashRoute(c); break;
    case kColumnNews: NewsRoute(c); break;
    case kColumnIntraday: IntradayRoute(c); break;
    case kColumnTrade: TradeRoute(c); break;
    case kColumnResultsChange: ResultsChangeRoute(c); break;
    case kColumnPartnerView: PartnerViewRoute(c); break;
    default: break;
    }
    // The export text rules apply only to cells marked as text, after the route has written them;
    // the written length is what the caller gets back.
    if (c.text && CurrentCellSettings().exportMode)
        ExportText(out);
    return out.size();
}

} // namespace qv
