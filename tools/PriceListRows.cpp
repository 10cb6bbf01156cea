// The price list's title, heads and rows.
#include "tools/PriceListRows.h"

#include "core/CapitalChanges.h"
#include "core/ConfigState.h"
#include "core/DateText.h"
#include "core/Memory.h"
#include "core/PriceCorrections.h"
#include "core/PriceSubRecords.h"
#include "platform/ByteOrder.h"
#include "platform/Registry.h"
#include "shell/GridListFlags.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>

namespace qv {
namespace {

// The grid list's price-list flags 1-5, and two bits of the same byte that only the price list uses.
enum GridFlag : int { kOldestFirst = 1, kPercentChange, kAdjustment, kOhlc, kVolume };
// Bits 6 and 7 of the price-list flag byte. PriceListSettings reads them straight from that byte,
// while flags 1-5 go through PriceListFlag.
constexpr uint8_t kDaysWithoutDataBit = 1 << 6, kEditedOnlyBit = 1 << 7;
constexpr const char* kRegistrySection = "Settings";
constexpr const char* kRegistryName = "PriceListOptions";

// The edited days: the dates of the stream's correction records.
std::set<PackedDate> EditedDays(const RecordCursor& share)
{
    // The set keeps each date once, so a day corrected by several records is still a single lookup
    // in BuildPriceListRows.
    std::set<PackedDate> dates;
    CorrectionCursor corrections = GetCursorCorrections(&share);
    // The walk moves in fixed record steps from the cursor's next record. It stops at a null start
    // or where less than a whole record is left before the end.
    for (const uint8_t* p = corrections.next; p && corrections.end - p >= ptrdiff_t(kDayRecordSize);
         p += kDayRecordSize) {
        // Each record carries its date at byte 28. A zero date ends the walk, so records after it
        // are never read.
        const PackedDate date = LoadU16(p + 28);
        if (date == 0)
            break;
        dates.insert(date);
    }
    return dates;
}

std::string Printf(const char* format, double value)
{
    char text[64];
    // snprintf cuts any text longer than 63 characters; the formats used here stay well under
    // that.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Appends the day's cells; false when the day is left out (a missing day not asked for).
bool DayCells(const DayRecord& day, double factor, const PriceListMode& mode, double& previousClose, std::string& row)
{
    // The marks are tested in the order missing, closed, suspended, so a day with several marks
    // shows only the first that matches. None of these days changes previousClose, so the next
    // priced day's change is measured against the last priced day before the gap.
    if (day.modeMarks & kDayMarkC) {
        if (!mode.options.daysWithoutData && !mode.editedPrices)
            return false;
        row += "\tMissing";
        return true;
    }
    if (day.modeMarks & kDayMarkA) {
        row += "\tClosed";
        return true;
    }
    if (day.modeMarks & kDayMarkF) {
        row += "\tSuspended";
        return true;
    }
    // The stored days are as traded; the adjustment moves the days before a split or consolidation.
    const double f = mode.options.adjustment ? factor : 1.0;
    const double close = day.close * f;
    if (mode.showOhlc())
        for (float price : {day.open, day.high, day.low, day.close})
            row += Printf("\t%.2f", price * f);
    else
        row += Printf("\t%.2f", close);
    // A day without a change (the first listed) keeps its empty cell, so the volume after it stays
    // under its own head.
    if (mode.options.percentChange)
        row += '\t';
    // previousClose is 0 only before the first priced day, which leaves that day's change cell
    // empty. Worked: previous 100 and close 105 give "+ 5.0%  "; close 95 gives "- 5.0%  ".
    if (mode.options.percentChange && previousClose != 0) {
        row += close >= previousClose ? "+ " : "- ";
        row += Printf("%.1f%%  ", std::fabs(close / previousClose - 1) * 100);
    }
    // The adjusted close is kept, so the next change compares an adjusted price with an adjusted
    // price.
    previousClose = close;
    if (mode.showVolume())
        row += "\t" + FormatPriceListVolume(day.volume / f);
    // The factor cell appears only on days whose factor differs from 1 by more than 0.0001, for
    // example "(0.500)"; other days end their row before it.
    if (mode.options.adjustment && std::fabs(factor - 1) > 0.0001)
        row += Printf("\t(%.3f)", factor);
    return true;
}

} // namespace

PriceListOptions PriceListSettings()
{
    const uint8_t flags = Config().optionsA.bytes[OptionBlockA::kPriceListFlags];
    PriceListOptions o;
    // PriceListFlag and SetPriceListFlag take the GridFlag numbers, which live in the same byte as
    // bits 6 and 7.
    o.oldestFirst = PriceListFlag(kOldestFirst);
    o.percentChange = PriceListFlag(kPercentChange);
    o.adjustment = PriceListFlag(kAdjustment);
    o.ohlc = PriceListFlag(kOhlc);
    o.volume = PriceListFlag(kVolume);
    o.daysWithoutData = flags & kDaysWithoutDataBit;
    o.editedOnly = flags & kEditedOnlyBit;
    o.separatorLines = GridListLines();
    return o;
}

void SetPriceListSettings(const PriceListOptions& o)
{
    uint8_t& flags = Config().optionsA.bytes[OptionBlockA::kPriceListFlags];
    // This assignment rewrites the whole byte, clearing flags 1-5 as well. The SetPriceListFlag
    // calls must therefore come after it.
    flags = uint8_t((o.daysWithoutData ? kDaysWithoutDataBit : 0) | (o.editedOnly ? kEditedOnlyBit : 0));
    SetPriceListFlag(kOldestFirst, o.oldestFirst);
    SetPriceListFlag(kPercentChange, o.percentChange);
    SetPriceListFlag(kAdjustment, o.adjustment);
    SetPriceListFlag(kOhlc, o.ohlc);
    SetPriceListFlag(kVolume, o.volume);
    SetGridListLines(o.separatorLines);
}

// Bit 0 is ohlc and bit 7 is editedOnly, which is a different order from the option block's byte.
// Worked: 0x21 turns on only ohlc and oldestFirst.
PriceListOptions UnpackPriceListOptions(uint8_t b)
{
    PriceListOptions o;
    o.ohlc = b & 1;
    o.volume = b & 2;
    o.percentChange = b & 4;
    o.adjustment = b & 8;
    o.separatorLines = b & 16;
    o.oldestFirst = b & 32;
    o.daysWithoutData = b & 64;
    o.editedOnly = b & 128;
    return o;
}

void AdoptRegistryPriceListOptions()
{
    // Only the low byte of the registry value is used. When the value is missing, the settings
    // stay as they are.
    if (std::optional<uint32_t> bits = Registry::Instance().getU32(kRegistrySection, kRegistryName))
        SetPriceListSettings(UnpackPriceListOptions(uint8_t(*bits)));
}

void DropRegistryPriceListOptions()
{
    // The value is dropped only when one can be read, so a value that was never written is left
    // alone.
    if (Registry::Instance().getU32(kRegistrySection, kRegistryName))
        Registry::Instance().drop(kRegistrySection, kRegistryName);
}

PriceListRect& PriceListWindowRect()
{
    // One rectangle serves the whole program. It is created on the first call and kept until exit,
    // so a list opened later starts where the last one was left.
    static PriceListRect rect;
    return rect;
}

std::string PriceListTitle(const std::string& name, const PriceListMode& mode)
{
    // Both the edited mode and the edited-only option put "Edited " at the front of the title.
    std::string title = (mode.editedPrices || mode.options.editedOnly) ? "Edited " : "";
    title += "Price List for " + name + " - ";
    title += mode.showOhlc() ? "OHLC, " : "Closing price, ";
    if (mode.options.percentChange)
        title += "price change, ";
    if (mode.showVolume())
        title += "Volume, ";
    if (mode.options.adjustment)
        title += "Adjusted, ";
    // Every path adds either "OHLC, " or "Closing price, ", so there is always a trailing ", " to
    // cut. Worked: closes with volume give "Price List for X - Closing price, Volume".
    title.resize(title.size() - 2);
    return title;
}

std::vector<std::string> PriceListHeads(const PriceListMode& mode)
{
    std::vector<std::string> heads;
    // This order must match the cells DayCells writes: prices, then change, volume and adjustment.
    if (mode.showOhlc())
        heads = {"Open", "High", "Low"};
    heads.push_back("Close");
    if (mode.options.percentChange)
        heads.push_back("Change");
    if (mode.showVolume())
        heads.push_back("Volume");
    if (mode.options.adjustment)
        heads.push_back("Adjustment");
    return heads;
}

std::string FormatPriceListVolume(double volume)
{
    // A negative volume prints as 0, and "%.0f" first rounds the value to a whole number.
    std::string digits = Printf("%.0f", std::max(0.0, volume));
    if (digits.size() > 5) {
        // Digits from the sixth on become zeros, and only a 9 in the sixth place rounds the fifth
        // up. Worked: 1234597 becomes 1234600, 1234567 becomes 1234500, and 9999990 carries
        // through every digit to 10000000.
        const bool raise = digits[5] == '9';
        std::fill(digits.begin() + 5, digits.end(), '0');
        // The fifth digit goes up by one, carrying into the digits before it.
        for (size_t i = 5; raise && i-- > 0;) {
            if (digits[i] != '9') {
                ++digits[i];
                break;
            }
            digits[i] = '0';
            if (i == 0)
                digits.insert(digits.begin(), '1');
        }
    }
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits after it. With seven
        // digits that is before the second and the fifth, as in 1,234,500.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

std::vector<PriceListRow> BuildPriceListRows(const RecordCursor& share, const PriceListMode& mode)
{
    std::vector<PriceListRow> rows;
    RecordCursor cursor = share;
    DayRecord* days = nullptr;
    // Without a record the count is 0 and days stays null. DecodePriceHistory hands back a block
    // that ProFree releases after the loop.
    const int32_t count = share.record ? DecodePriceHistory(&cursor, &days, 0, false, true) : 0;
    const std::set<PackedDate> edited = EditedDays(share);
    // There is one factor per decoded day, indexed by the same i as days.
    const std::vector<double> factors = CapitalChangeFactors(days, count);
    double previousClose = 0;
    // A zero date ends the days before count is reached.
    for (int32_t i = 0; i < count && days[i].date; ++i) {
        const DayRecord& day = days[i];
        PriceListRow row;
        row.date = day.date;
        row.edited = edited.count(day.date) != 0;
        // The edited filter runs before the cells are built, so a skipped day leaves previousClose
        // unchanged.
        if (mode.onlyEdited() && !row.edited)
            continue;
        char date[48];
        // An edited day starts with "*". The weekday's abbreviation follows, then the date as
        // dd/mm/yy.
        std::snprintf(date, sizeof date, "%s%.*s\t%02i/%02i/%02i", row.edited ? "*" : "",
                      int(DayAbbreviation(WeekdayOf(day.date)).size()), DayAbbreviation(WeekdayOf(day.date)).data(),
                      DayOfMonth(day.date), MonthOfYear(day.date), TwoDigitYear(day.date));
        row.text = date;
        if (DayCells(day, factors[size_t(i)], mode, previousClose, row.text))
            rows.push_back(std::move(row));
    }
    ProFree(days);
    // Rows are built oldest first, so the change column always compares with the earlier day,
    // whichever way the list is shown.
    if (!mode.options.oldestFirst)
        std::reverse(rows.begin(), rows.end());
    if (rows.empty())
        rows.push_back({mode.onlyEdited() ? "No edited prices" : "No prices", 0, false});
    return rows;
}

} // namespace qv
