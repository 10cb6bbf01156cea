// Writing one share's price history as text.
#include "core/PriceExport.h"

#include "core/CapitalChanges.h"
#include "core/DateText.h"
#include "core/Memory.h"
#include "core/PriceSubRecords.h"
#include "core/PriceStatistics.h"
#include "core/RecordLookup.h"
#include "core/SaveProtocol.h"
#include "core/StringPrintf.h"
#include "platform/ByteOrder.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <vector>

namespace qv {

namespace {

// A sub-record kind, read from byte 2 of the share's sub-record, that makes prices be written with
// three decimals instead of two.
constexpr uint8_t kThreeDecimalKind = 16;
constexpr int kIsoDateStyle = 2 | 8 | 16;
constexpr uint32_t kCurrencyIndex = 2;
constexpr uint32_t kCurrencyUnknown = 7;
constexpr int kFloatFigures = 6;

void AppendPrice(std::string& out, char delimiter, int decimals, double price)
{
    out += delimiter;
    out += StringPrintf("%.*f", decimals, price);
}

// A price of the daily CSV layout as it is held: a day's price is a float, which keeps six significant
// figures, so that many are written (at least two decimals, at most eight), trailing zeros dropped.
// A quarter-penny close of 15.25p reads 0.1525, and 69.44 held as 69.439995 reads 69.44.
void AppendStoredPrice(std::string& out, double price)
{
    const double magnitude = std::fabs(price);
    const int digitsBeforePoint = magnitude > 0 ? int(std::floor(std::log10(magnitude))) + 1 : 1;
    // For example, 1234.5 has four digits before the point, so 6 − 4 = 2 decimals give "1234.50".
    // Two decimals is the floor, so the trailing zero stays. A zero price counts as one digit and
    // is first printed as "0.00000".
    std::string text = StringPrintf("%.*f", std::clamp(kFloatFigures - digitsBeforePoint, 2, 8), price);
    const size_t point = text.find('.');
    // Zeros are trimmed only past the second decimal; the point always exists because at least two
    // decimals are printed.
    while (text.size() > point + 3 && text.back() == '0')
        text.pop_back();
    out += ',';
    out += text;
}

// The heading line of the ticker-first layout.
std::string PrnHeading(const std::string& ticker, bool ohlcv)
{
    std::string line;
    if (!ticker.empty())
        line += "<ticker>,";
    line += "<date>,";
    if (ohlcv)
        line += "<open>,<high>,<low>,";
    line += "<close>";
    if (ohlcv)
        line += ",<volume>";
    return line + "\r\n";
}

struct RowContext {
    explicit RowContext(const ExportStyle& s) : style(s) {}
    const ExportStyle& style;
    std::string ticker;
    std::string name;
    double divisor = 1;
    int decimals = 2;
};

// A text field of a comma-separated row, quoted when it holds a comma or a quote.
std::string CsvField(const std::string& text)
{
    // For example, `a"b,c` becomes `"a""b,c"`: the field is wrapped in quotes and each quote
    // inside it is doubled.
    if (text.find_first_of(",\"") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char ch : text)
        quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return quoted + "\"";
}

// The share a daily CSV row of a file of many shares names: its ticker, else its name.
std::string RowShare(const RowContext& c) { return CsvField(c.ticker.empty() ? c.name : c.ticker); }

void AppendDailyCsvRow(const RowContext& c, const DayRecord& day, std::string& out)
{
    if (c.style.severalShares)
        out += RowShare(c) + ',';
    out += FormatDateStyled(day.date, kIsoDateStyle, '-');
    for (const float price : {day.open, day.high, day.low, day.close})
        AppendStoredPrice(out, price / c.divisor);
    // The volume is rounded to a whole number, and a negative volume is written as 0.
    out += StringPrintf(",%.0f\r\n", std::max(0.0, std::round(double(day.volume))));
}

void AppendRow(const RowContext& c, const DayRecord& day, std::string& out)
{
    const ExportStyle& s = c.style;
    if (s.format == kExportDailyCsv)
        return AppendDailyCsvRow(c, day, out);
    const std::string date = FormatDateStyled(day.date, s.dateStyle, s.dateSeparator);
    if (s.format == kExportCsq) {
        // This layout writes the name cut to 12 characters, then the close, then the date; it
        // never writes a ticker.
        out += c.name.substr(0, 12);
        AppendPrice(out, s.delimiter, c.decimals, day.close / c.divisor);
        out += s.delimiter + date + "\r\n";
        return;
    }
    // The ticker starts the row in the ticker-first layout or when one file holds many shares, and
    // only if the share has one.
    if (!c.ticker.empty() && (s.format == kExportPrn || s.severalShares))
        out += c.ticker + s.delimiter;
    out += date;
    if (s.ohlcv) {
        AppendPrice(out, s.delimiter, c.decimals, day.open / c.divisor);
        AppendPrice(out, s.delimiter, c.decimals, day.high / c.divisor);
        AppendPrice(out, s.delimiter, c.decimals, day.low / c.divisor);
    }
    AppendPrice(out, s.delimiter, c.decimals, day.close / c.divisor);
    if (s.ohlcv)
        out += s.delimiter + StringPrintf("%.2f", double(day.volume));
    out += "\r\n";
}

void AppendHeading(const RowContext& c, std::string& out)
{
    const ExportStyle& s = c.style;
    if (s.format == kExportDailyCsv) {
        if (s.withHeader)
            out += s.severalShares ? "Ticker,Date,Open,High,Low,Close,Volume\r\n" : "Date,Open,High,Low,Close,Volume\r\n";
        return;
    }
    if (!s.headerLines)
        return;
    // These two layouts head each share's block with its name; the ticker-first layout writes a
    // tag heading only when `withHeader` is set.
    if (s.format == kExportExp || s.format == kExportAllFiles)
        out += c.name + "\r\n";
    else if (s.format == kExportPrn && s.withHeader)
        out += PrnHeading(c.ticker, s.ohlcv);
}

// The stream's days with the user's corrections, up to the first dated 0; the cursor's count is lowered
// to the stream decoded.
std::vector<DayRecord> DecodedDays(RecordCursor& cursor)
{
    DayRecord* decoded = nullptr;
    // `decoded` is a buffer from the decoder; it is released with `ProFree` once the days are
    // copied out.
    const int32_t count = DecodePriceHistory(&cursor, &decoded, 0, true, true);
    std::vector<DayRecord> days;
    // Days are copied until the count runs out or a zero date is reached, whichever comes first.
    for (int32_t i = 0; i < count && decoded[i].date != 0; ++i)
        days.push_back(decoded[i]);
    ProFree(decoded);
    return days;
}

} // namespace

ExportStyle ExportStyleFor(int format, uint8_t flags, uint8_t flags2, char delimiter, char dateSeparator)
{
    ExportStyle s;
    s.format = format;
    s.delimiter = delimiter ? delimiter : ',';
    s.dateStyle = flags & 0x1B;
    s.dateSeparator = dateSeparator ? dateSeparator : '/';
    s.adjusted = flags & 0x20;
    s.ohlcv = flags & 0x80;
    s.pence = flags2 & 1;
    // Bit 2 of `flags2` turns heading lines off; all other flag bits keep their places in
    // `ExportStyle`.
    s.headerLines = !(flags2 & 2);
    // These layouts always use commas whatever delimiter was passed, and some also fix the date
    // style or always write open, high, low and volume.
    if (format == kExportCsv || format == kExportPrn || format == kExportCsq || format == kExportDailyCsv)
        s.delimiter = ',';
    if (format == kExportPrn)
        s.dateStyle = 2;
    if (format == kExportCsq)
        s.dateStyle = 16;
    if (format == kExportDailyCsv)
        s.ohlcv = true;
    return s;
}

std::string ExportExtension(int format)
{
    switch (format) {
    case kExportCsv: case kExportDailyCsv: return ".csv";
    case kExportPrn: return ".prn";
    case kExportCsq: return ".csq";
    case kExportExp: return ".exp";
    case kExportAllFiles: return ".*";
    default: return {};
    }
}

bool WriteShareHistory(const RecordCursor& share, const ExportStyle& style, std::string& out)
{
    if (!share.record)
        return false;
    RecordCursor cursor = share;
    std::vector<DayRecord> days = DecodedDays(cursor);
    if (style.adjusted)
        AdjustForCapitalChanges(days);
    RowContext c(style);
    GetShareFileCode(share, c.ticker, false);
    c.name = std::string(GetRecordName(share.record));
    const uint32_t currency = GetShareFieldType(&share, 0);
    // Unless pence are asked for, every price is divided by 100, except when the share's field
    // type is the index type (2) or the unknown type (7).
    if (!style.pence && currency != kCurrencyIndex && currency != kCurrencyUnknown)
        c.divisor = 100;
    SubRecordSpan span = SubRecordOf(share.record, cursor.count);
    if (span && span.sub[2] == kThreeDecimalKind)
        c.decimals = 3;
    // A share without a day to write leaves nothing, not even its heading.
    const size_t before = out.size();
    AppendHeading(c, out);
    bool wrote = false;
    for (const DayRecord& day : days) {
        // Days on or before `fromDate`, and days whose close is zero or below, are left out.
        if (day.date <= style.fromDate || day.close <= 0)
            continue;
        AppendRow(c, day, out);
        wrote = true;
    }
    // The heading appended earlier is cut off again, so `out` is left exactly as it was passed in.
    if (!wrote)
        out.resize(before);
    return wrote;
}

std::string OfferedExportName(const RecordCursor& share)
{
    std::string ticker;
    if (!GetShareFileCode(share, ticker, true))
        return ticker;
    std::string name;
    // Runs of characters other than letters, digits and '-' become one underscore, and leading
    // ones are dropped. For example, "A.B  Co." gives "A_B_Co_", and the loop below strips it to
    // "A_B_Co".
    for (char c : share.record ? GetRecordName(share.record) : std::string_view()) {
        const bool kept = std::isalnum(static_cast<unsigned char>(c)) || c == '-';
        if (kept)
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name.empty() ? std::string("out") : name;
}

std::string ShareExportPath(const std::string& folder, const std::string& ticker, const std::string& extension)
{
    // An empty result stands for "no path"; `ExportShareFile` treats it the same as a failed
    // write.
    if (folder.size() >= kExportFolderLimit || ticker.size() >= kExportTickerLimit || ticker.empty())
        return {};
    return (std::filesystem::path(folder) / (ticker + extension)).string();
}

bool ExportShareFile(const RecordCursor& share, ShareExportRun& run)
{
    SubRecordSpan span = share.record ? SubRecordOf(share.record, share.count) : SubRecordSpan{};
    std::string ticker;
    // Nothing is written when the share has no sub-record or `GetShareFileCode` returns true, and
    // the function returns true.
    if (!span || GetShareFileCode(share, ticker, true))
        return true;
    ExportStyle style = run.style;
    style.severalShares = run.singleFile;
    // In a single-file run only the first share written brings the heading, so the file holds one
    // heading line.
    style.withHeader = !run.singleFile || run.written == 0;
    std::string text;
    const bool wrote = WriteShareHistory(share, style, run.singleFile ? run.shared : text);
    if (!run.singleFile && wrote) {
        const std::string path = ShareExportPath(run.folder, ticker, run.extension);
        if (path.empty() || !SaveFileAt(path, std::string_view(text))) {
            const std::string question = "Unable to open file for\n\n" + std::string(GetRecordName(share.record)) +
                                         "\n\nOK to continue  Cancel to stop";
            // OK returns false and counts nothing; Cancel zeroes `run.latest` and returns true.
            if (ShowMessage(question, {}, MsgButtons::OkCancel, MsgIcon::Question) == MsgAnswer::Ok)
                return false;
            run.latest = 0;
            return true;
        }
    }
    if (!wrote)
        return true;
    ++run.written;
    // `latest` keeps the highest last-date statistic from the sub-records of the shares written.
    run.latest = std::max<PackedDate>(run.latest, LoadU16(span.sub + kStatLastDate));
    return false;
}

} // namespace qv
