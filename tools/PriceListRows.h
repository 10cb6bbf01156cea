// The price list's rules without windows: its options, title, column heads and the rows of one
// share's days (closes or open-high-low-close, change, volume and the split adjustment).
#pragma once

#include "core/PackedDate.h"
#include "core/RecordAccess.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// The "Settings for the price list" check boxes.
struct PriceListOptions {
    bool ohlc = false;            // "Open, High, Low as well as Close"
    bool volume = false;          // "Volume"
    bool percentChange = false;   // "Percent change"
    bool adjustment = false;      // "Show adjustment for splits and consolidations"
    bool separatorLines = false;  // "Separator lines"
    bool oldestFirst = false;     // "Oldest data first"
    bool daysWithoutData = false; // "Show days where there is no data"
    bool editedOnly = false;      // "Show only edited prices"
    bool operator==(const PriceListOptions&) const = default;
};
// The options are kept in the option block with the grid lists' display flags, so the price list's
// own grid-list commands and its settings dialog change the same ones: byte 1040 "Separator lines";
// byte 1041 bit 1 oldest first, bit 2 percent change, bit 3 adjustment, bit 4 open-high-low, bit 5
// volume (the grid list's price-list flags 1-5), bit 6 days without data, bit 7 edited prices only.
PriceListOptions PriceListSettings();
void SetPriceListSettings(const PriceListOptions& options);
// The one byte (bit 0 ohlc ... bit 7 editedOnly) that the registry's "Settings"/"PriceListOptions"
// held before the options moved to the option block.
PriceListOptions UnpackPriceListOptions(uint8_t bits);
// After a whole load: a registry byte still there holds the user's last choice and replaces the
// block's. A save of the block (which then carries it) drops the registry's byte.
void AdoptRegistryPriceListOptions();
void DropRegistryPriceListOptions();

// The price list's window rectangle, kept for the next opening.
struct PriceListRect {
    int left = 100, top = 100, width = 400, height = 600;
};
PriceListRect& PriceListWindowRect();

// What one list shows: the options, and the edited-prices mode (open-high-low-close and volume
// always shown, every day listed).
struct PriceListMode {
    PriceListOptions options;
    bool editedPrices = false;
    bool onlyEdited() const { return options.editedOnly && !editedPrices; }
    bool showOhlc() const { return options.ohlc || editedPrices; }
    bool showVolume() const { return options.volume || editedPrices; }
};

// "Price List for NAME - Closing price, Volume" and the like.
std::string PriceListTitle(const std::string& name, const PriceListMode& mode);
// The heads after "Date": "Open" "High" "Low" "Close" or "Close", then "Change", "Volume", "Adjustment".
std::vector<std::string> PriceListHeads(const PriceListMode& mode);
// A volume with only its first five digits kept, in groups of three: 1234567 reads "1,234,500".
std::string FormatPriceListVolume(double volume);

struct PriceListRow {
    std::string text; // the tab-separated cells, date first
    PackedDate date = 0;
    bool edited = false;
};

// The share's rows, newest first unless the oldest-first option is on; "No prices" or "No edited
// prices" alone when none is listed.
std::vector<PriceListRow> BuildPriceListRows(const RecordCursor& share, const PriceListMode& mode);

} // namespace qv
