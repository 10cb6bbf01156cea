// The share details page's rules.
#include "lists/DetailPage.h"

#include "core/ColumnSpec.h"
#include "core/ConfigRecords.h"
#include "core/ConfigState.h"
#include "core/RecordAccess.h"
#include "core/SettingRecordStore.h"
#include "core/ShareNotes.h"
#include "lists/CellValue.h"
#include "lists/ColumnHeading.h"
#include "lists/ResultsFigures.h"
#include "platform/ByteOrder.h"
#include "platform/Registry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace qv {

namespace {

// The settings region starts with the 64-byte item list, followed by one byte each for white
// space, option flags, font points and font style, then four 3-byte colours. The static_assert
// pins the last colour byte to kDetailSettingsEnd, so adding a field means moving that end.
constexpr size_t kWhiteSpace = OptionBlockB::kDetailSettings + 64;
constexpr size_t kOptions = OptionBlockB::kDetailSettings + 65;
constexpr size_t kFontPoints = OptionBlockB::kDetailSettings + 66;
constexpr size_t kFontStyle = OptionBlockB::kDetailSettings + 67;
constexpr size_t kColours = OptionBlockB::kDetailSettings + 68;
// ReadDetailSettings takes a block whose options byte lacks this top bit as never written and
// gives the defaults. WriteDetailSettings always sets the bit.
constexpr uint8_t kOptionsWritten = 0x80;
static_assert(kColours + 12 == OptionBlockB::kDetailSettingsEnd);

// A colour is three bytes, low byte first, so 0xC0C0C0 is stored as C0 C0 C0. Any fourth byte of
// the value is dropped on store and reads back as 0.
uint32_t LoadColour(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16; }
void StoreColour(uint8_t* p, uint32_t c)
{
    p[0] = uint8_t(c);
    p[1] = uint8_t(c >> 8);
    p[2] = uint8_t(c >> 16);
}

} // namespace

std::vector<int> DetailItemIndexes(const uint8_t* list)
{
    // The stored list is read only if an end marker occurs within its 64 bytes. Otherwise the
    // first-run items stand in, so ReadDetailSelection never sees an unended list.
    const bool ended = std::find(list, list + kDetailListBytes, kDetailListEnd) != list + kDetailListBytes;
    const std::vector<uint8_t> items = ended ? ReadDetailSelection({list, size_t(kDetailListBytes)}) : FirstRunDetailItems();
    return std::vector<int>(items.begin(), items.end());
}

DetailDisplaySettings DisplaySettingsOf(const DetailSettings& settings)
{
    DetailDisplaySettings d;
    d.whiteSpace = settings.whiteSpace;
    d.labelText = settings.labelText;
    d.labelBackground = settings.labelBack;
    d.boxText = settings.boxText;
    d.boxBackground = settings.boxBack;
    // Pens 0-3 become the bars and pens 4-7 the forecast bars, following the eight-pen order of
    // DetailSettings.
    for (size_t i = 0; i < 4; ++i) {
        d.bars[i] = settings.pens[i];
        d.forecastBars[i] = settings.pens[i + 4];
    }
    d.face = settings.face;
    d.points = settings.fontPoints;
    d.bold = settings.bold;
    d.italic = settings.italic;
    d.underline = settings.underline;
    return d;
}

void ApplyDisplaySettings(DetailSettings& settings, const DetailDisplaySettings& display)
{
    settings.whiteSpace = display.whiteSpace;
    settings.labelText = display.labelText;
    settings.labelBack = display.labelBackground;
    settings.boxText = display.boxText;
    settings.boxBack = display.boxBackground;
    for (size_t i = 0; i < 4; ++i) {
        settings.pens[i] = display.bars[i];
        settings.pens[i + 4] = display.forecastBars[i];
    }
    // An empty face keeps the current one, so the face that EncodeDetailPens stores is not emptied
    // here. DecodeDetailPens would reject an empty face.
    if (!display.face.empty())
        settings.face = display.face;
    settings.fontPoints = display.points;
    settings.bold = display.bold;
    settings.italic = display.italic;
    settings.underline = display.underline;
}

void SetDetailItems(DetailSettings& settings, std::span<const uint8_t> selection)
{
    settings.items.fill(kDetailListEnd);
    // Only size - 1 entries are copied, at most 63, after the fill. The last byte therefore always
    // stays the end marker and DetailItemIndexes finds it. For example, a 70-item selection keeps
    // its first 63.
    const size_t count = std::min(selection.size(), settings.items.size() - 1);
    std::copy_n(selection.begin(), count, settings.items.begin());
}

DetailSettings ReadDetailSettings(const OptionBlockB& block)
{
    DetailSettings s;
    const uint8_t* b = block.data();
    // The items are copied even from an unwritten block and then replaced below. In that case
    // every other field keeps the struct's default.
    std::copy_n(b + OptionBlockB::kDetailSettings, kDetailListBytes, s.items.begin());
    if (!(b[kOptions] & kOptionsWritten)) {
        // A block never written: the first run's items.
        s.items.fill(kDetailListEnd);
        const auto defaults = FirstRunDetailItems();
        std::copy(defaults.begin(), defaults.end(), s.items.begin());
        return s;
    }
    // The OR with 1 forces the value odd before the clamp. A stored 4 reads as 5, 0 as 1, and 12
    // as 13, which the clamp cuts to 9.
    s.whiteSpace = std::clamp(int(b[kWhiteSpace]) | 1, 1, 9);
    s.showNotes = b[kOptions] & 1;
    s.showInterims = b[kOptions] & 2;
    s.showChanges = b[kOptions] & 4;
    // A zero points byte reads as 10. Pens and face are not in the block and keep their defaults
    // here.
    s.fontPoints = b[kFontPoints] ? b[kFontPoints] : 10;
    s.bold = b[kFontStyle] & 1;
    s.italic = b[kFontStyle] & 2;
    s.underline = b[kFontStyle] & 4;
    s.labelText = LoadColour(b + kColours);
    s.labelBack = LoadColour(b + kColours + 3);
    s.boxText = LoadColour(b + kColours + 6);
    s.boxBack = LoadColour(b + kColours + 9);
    return s;
}

namespace {
// The pens record holds the eight pens as 4-byte words in bytes 0-31, then the face as a
// zero-ended string in bytes 32-63.
constexpr size_t kFaceAt = 32;
constexpr size_t kFaceBytes = 32;
static_assert(kFaceAt + kFaceBytes == kDetailPensRecordSize);
constexpr const char* kPensSection = "Settings";
constexpr const char* kPensValue = "DetailPens";
} // namespace

std::vector<uint8_t> EncodeDetailPens(const DetailSettings& settings)
{
    std::vector<uint8_t> out(kDetailPensRecordSize, 0);
    for (size_t i = 0; i < settings.pens.size(); ++i)
        StoreU32(out.data() + 4 * i, settings.pens[i]);
    // The buffer starts zeroed and at most 31 face bytes are copied, so byte 63 stays 0 and a
    // longer face is cut short.
    std::memcpy(out.data() + kFaceAt, settings.face.data(), std::min(settings.face.size(), kFaceBytes - 1));
    return out;
}

bool DecodeDetailPens(std::span<const uint8_t> record, DetailSettings& settings)
{
    // A record is rejected if it has the wrong size, an empty face, or no 0 byte in its face
    // bytes. On rejection the settings are untouched, so pens and face are applied together or not
    // at all. The 0 byte found here bounds the string read below.
    if (record.size() != kDetailPensRecordSize || record[kFaceAt] == 0 ||
        std::find(record.begin() + kFaceAt, record.end(), 0) == record.end())
        return false;
    for (size_t i = 0; i < settings.pens.size(); ++i)
        settings.pens[i] = LoadU32(record.data() + 4 * i);
    settings.face = reinterpret_cast<const char*>(record.data() + kFaceAt);
    return true;
}

DetailSettings ProgramDetailSettings()
{
    DetailSettings settings = ReadDetailSettings(Config().optionsB);
    // The registry record, when present and accepted, overlays the pens and face on the block's
    // settings. A missing or rejected record leaves the defaults, so the decode result is not
    // needed.
    if (const auto record = Registry::Instance().getBinary(kPensSection, kPensValue))
        DecodeDetailPens(*record, settings);
    return settings;
}

void SaveProgramDetailSettings(const DetailSettings& settings)
{
    WriteDetailSettings(Config().optionsB, settings);
    Registry::Instance().putBinary(kPensSection, kPensValue, EncodeDetailPens(settings));
}

void WriteDetailSettings(OptionBlockB& block, const DetailSettings& s)
{
    uint8_t* b = block.data();
    std::copy(s.items.begin(), s.items.end(), b + OptionBlockB::kDetailSettings);
    // Stored as one byte without a clamp. The read side forces the value odd and into 1..9.
    b[kWhiteSpace] = uint8_t(s.whiteSpace);
    b[kOptions] = uint8_t(kOptionsWritten | (s.showNotes ? 1 : 0) | (s.showInterims ? 2 : 0) | (s.showChanges ? 4 : 0));
    // The points are clamped to 1..255 to fit a byte, which also keeps 0 out; a stored 0 would
    // read back as 10.
    b[kFontPoints] = uint8_t(std::clamp(s.fontPoints, 1, 255));
    b[kFontStyle] = uint8_t((s.bold ? 1 : 0) | (s.italic ? 2 : 0) | (s.underline ? 4 : 0));
    StoreColour(b + kColours, s.labelText);
    StoreColour(b + kColours + 3, s.labelBack);
    StoreColour(b + kColours + 6, s.boxText);
    StoreColour(b + kColours + 9, s.boxBack);
}

DetailLayout ComputeDetailLayout(int width, int charWidth, int charHeight, int margin, int whiteSpace, bool printing)
{
    DetailLayout l;
    // Example: width 800, charWidth 8 and margin 4 give per = 72 and 11 columns. labelWidth = 7200
    // / 220 = 32 and columnWidth = 72, and the heading is split. A per of 0 or less gives one
    // column and avoids dividing by zero.
    const int per = 8 * charWidth + 2 * margin;
    l.columns = std::max(1, per > 0 ? width / per : 1);
    l.labelWidth = width * 9 / (l.columns * 20);
    l.columnWidth = width / l.columns;
    l.textInset = std::max(0, whiteSpace);
    l.boxHeight = charHeight + l.textInset;
    // Example: charHeight 16 and whiteSpace 5 give boxHeight 21. On screen lineStep = max(32, 23)
    // = 32; when printing it is 48.
    l.lineStep = std::max(charHeight * (printing ? 3 : 2), l.boxHeight + 2);
    l.splitHeading = l.columns > 3;
    return l;
}

namespace {

// 0x40 to 0x7C inclusive is 61 codes, the same count as the window BuildGrowthChart walks.
constexpr int kFirstResultsCode = 0x40;
constexpr int kLastResultsCode = 0x7C;

bool Has(float v) { return v != kNoResultsValue; }

int KindOf(float cls)
{
    const int c = int(cls);
    // The class figure is truncated to int. Any value that is neither interim nor forecast,
    // including a missing one, counts as announced.
    return c == kResultsInterim ? 1 : c == kResultsForecast ? 3 : 2;
}

} // namespace

std::vector<DetailResultsRow> BuildDetailResultsRows(uint8_t* record, uint32_t extra, bool showInterims,
                                                     bool showChanges)
{
    std::vector<DetailResultsRow> rows;
    // The previous non-zero figure of each item, for interims and the rest apart.
    std::array<std::array<float, 4>, 2> previous{};
    for (int code = kFirstResultsCode; code <= kLastResultsCode; ++code) {
        const float date = GetResultsFigure(code, kResultsDate, record, extra);
        if (!Has(date))
            continue;
        DetailResultsRow row;
        row.code = code;
        row.kind = KindOf(GetResultsFigure(code, kResultsClass, record, extra));
        row.date = PackedDate(date);
        // Hidden interims are dropped before they touch previous, so they never affect the changes
        // of later rows.
        if (row.kind == 1 && !showInterims)
            continue;
        auto& prev = previous[row.kind == 1 ? 1 : 0];
        bool any = false;
        for (int item = 0; item < 4; ++item) {
            const float v = GetResultsFigure(code, kResultsProfit + item, record, extra);
            if (!Has(v))
                continue;
            any = true;
            row.figures[size_t(item)] = v;
            // The change is taken only against a positive earlier figure of the same group.
            // Example: previous 80, v 100 gives (100 / 80 - 1) × 100 = 25.0, shown as "  (25.0%)".
            if (showChanges && v != 0 && prev[size_t(item)] > 0) {
                char text[32];
                std::snprintf(text, sizeof text, "  (%.1f%%)", (v / prev[size_t(item)] - 1) * 100);
                row.changes[size_t(item)] = text;
            }
            // A zero figure neither gets a change nor replaces previous. A negative one does
            // replace it, so the next row shows no change for that item.
            if (v != 0)
                prev[size_t(item)] = v;
        }
        // Dated rows with no figures are left out.
        if (any)
            rows.push_back(row);
    }
    return rows;
}

std::string DetailResultsDateText(const DetailResultsRow& row)
{
    char text[48];
    // Forecasts show month and two-digit year only; other kinds add the day and a prefix by kind.
    if (row.kind == 3)
        std::snprintf(text, sizeof text, "Forecast: %i/%02i", MonthOfYear(row.date), TwoDigitYear(row.date));
    else
        std::snprintf(text, sizeof text, "%s%i/%i/%02i", row.kind == 1 ? "Interim: " : "Announced: ",
                      DayOfMonth(row.date), MonthOfYear(row.date), TwoDigitYear(row.date));
    return text;
}

std::vector<std::pair<int, std::string>> DetailNotes(const RecordCursor& share)
{
    std::vector<std::pair<int, std::string>> notes;
    if (!share.record)
        return notes;
    // Missing note sets are skipped, so the numbers returned may have gaps.
    for (int n = 1; n <= kNoteSets; ++n) {
        const uint8_t* data = GetSettingRecord(RecordId(share.record), uint8_t(share.count), NoteSettingId(n));
        if (!data)
            continue;
        const char* text = reinterpret_cast<const char*>(data);
        // The text ends at its first 0 byte or at the setting's data size, whichever comes first,
        // so an unended note is not read past its data.
        notes.push_back({n, std::string(text, strnlen(text, SettingDataSize(data)))});
    }
    return notes;
}

GrowthChart BuildGrowthChart(uint8_t* record, uint32_t extra)
{
    GrowthChart chart;
    // These rows, interims included, serve only to find the first code that has any figure.
    const auto counted = BuildDetailResultsRows(record, extra, true, false);
    if (counted.empty())
        return chart;
    // The chart starts one code before that row, but never below 0x40. It covers at most 61 codes,
    // capped at 0x7C.
    const int from = std::max(kFirstResultsCode, counted.front().code - 1);
    std::array<float, 4> previous{};
    for (int code = from; code < from + 61 && code <= kLastResultsCode; ++code) {
        const float date = GetResultsFigure(code, kResultsDate, record, extra);
        // Interims are skipped. Unlike the results rows, every dated non-interim code becomes a
        // chart point even if all its figures are missing.
        if (!Has(date) || KindOf(GetResultsFigure(code, kResultsClass, record, extra)) == 1)
            continue;
        chart.dates.push_back(PackedDate(date));
        chart.forecast.push_back(KindOf(GetResultsFigure(code, kResultsClass, record, extra)) == 3);
        for (int item = 0; item < 4; ++item) {
            const float v = GetResultsFigure(code, kResultsProfit + item, record, extra);
            std::optional<double> change;
            if (Has(v) && v > 0 && previous[size_t(item)] > 0)
                change = double(v) / previous[size_t(item)] - 1;
            // A zero figure also resets the chain, while a missing figure leaves previous as it
            // was.
            if (Has(v))
                previous[size_t(item)] = v > 0 ? v : 0; // a negative figure breaks the chain
            chart.changes[size_t(item)].push_back(change);
        }
    }
    ScaleGrowthChart(chart);
    return chart;
}

void ScaleGrowthChart(GrowthChart& chart)
{
    // lo and hi start at 0, so the scale always includes 0. With no changes at all the result is
    // top 0.1 and bottom 0.
    double lo = 0, hi = 0;
    for (const auto& series : chart.changes)
        for (const auto& c : series)
            if (c) {
                lo = std::min(lo, *c);
                hi = std::max(hi, *c);
            }
    // Example: hi 0.34 gives 0.3 + 0.1 = 0.4 and hi 2.3 gives 3.
    chart.top = hi >= 1.5 ? std::floor(hi) + 1 : std::floor(hi * 10) / 10 + 0.1;
    // Example: lo -0.27 gives floor(-2.7) / 10 = -0.3 and lo -1.8 gives -2.
    chart.bottom = lo <= -1.5 ? std::floor(lo) : std::floor(lo * 10) / 10;
}

std::string DetailTitle(int listType, bool parentListMode, const std::string& source, const std::string& sector,
                        const std::string& portfolio)
{
    if (listType == 2 || listType == 4)
        return "Details - " + source;
    if (parentListMode)
        return "Details - " + source + " - " + sector;
    return "Details - " + source + " - " + sector + " - " + portfolio;
}

// A negative maximum is treated as 0, so the clamp's range is always valid.
int ClampDetailScroll(int position, int maximum) { return std::clamp(position, 0, std::max(0, maximum)); }

int DetailWheelPages(int& accumulated, int delta)
{
    accumulated += delta;
    // Integer division truncates toward zero, so the remainder keeps the delta's sign. Example: a
    // delta of -250 from 0 gives 2 pages down and leaves -10 accumulated; a further +130 then
    // gives 120, which is one page up.
    const int pages = accumulated / 120;
    accumulated -= pages * 120;
    return -pages; // a negative delta scrolls down
}

namespace {
DetailCellSource& CellSource()
{
    // This source is shared by the whole process and is empty until SetDetailCellSource installs
    // one.
    static DetailCellSource source;
    return source;
}
} // namespace

namespace {

// A catalogue column when the catalogue has one (whole, so that a formula keeps its expression and
// title), else a plain field column of the code.
std::vector<uint8_t> DetailItemSpec(int fieldCode)
{
    const auto catalogued = GetColumnSpec(fieldCode, 0);
    // A catalogue spec is used only if it is at least kColumnSpecBytes long.
    if (catalogued.size() >= kColumnSpecBytes)
        return {catalogued.begin(), catalogued.end()};
    std::vector<uint8_t> spec(kColumnSpecBytes);
    InitColumnSpec(std::span<uint8_t, kColumnSpecBytes>(spec.data(), kColumnSpecBytes), uint8_t(fieldCode));
    // The first byte holds the spec's length.
    spec[0] = uint8_t(kColumnSpecBytes);
    return spec;
}

} // namespace

// Installing an empty function brings back the built-in formatting in GetDetailCell.
void SetDetailCellSource(DetailCellSource source) { CellSource() = std::move(source); }

std::string DetailItemHeading(int fieldCode)
{
    return GetColumnHeading(nullptr, DetailItemSpec(fieldCode).data(), true);
}

DetailCell GetDetailCell(int fieldCode, const RecordCursor& share)
{
    // An installed source replaces the whole built-in path, heading included.
    if (CellSource())
        return CellSource()(fieldCode, share);
    const auto spec = DetailItemSpec(fieldCode);
    DetailCell cell;
    cell.heading = GetColumnHeading(nullptr, spec.data(), true);
    char text[kCellTextBytes];
    const size_t length =
        FormatColumnValue(share.record, share.count, spec.data(), text, sizeof text, 0, nullptr, 0);
    // The formatter's returned length, not a terminating 0, decides how much text is taken. second
    // and headingHidden keep their defaults on this path.
    cell.value.assign(text, length);
    return cell;
}

} // namespace qv
