// The end-of-day chart's commands: bar periods, range limits, future space, styles and their menu states.
#include "chartmodel/EodChartView.h"
#include "chartmodel/EodChartViewParts.h"
#include "chartmodel/EodChartView.h"

#include "chartmodel/BarColour.h"
#include "chartmodel/ChartToggles.h"
#include "chartmodel/EventArray.h"
#include "chartmodel/GraphModel.h"
#include "chartmodel/GraphSettingLayout.h"
#include "chartmodel/IndicatorCalc.h"
#include "chartmodel/MovAvgLines.h"
#include "chartmodel/IndicatorRecord.h"
#include "chartmodel/IndicatorTable.h"
#include "chartmodel/LegendModel.h"
#include "chartmodel/PaneLayout.h"
#include "chartmodel/PriceEdits.h"
#include "chartmodel/SeriesLayout.h"
#include "chartmodel/StudyKey.h"
#include "chartmodel/StudyKeyCollector.h"
#include "chartmodel/ViewGraph.h"
#include "charts/FortyFiveDegreeLines.h"
#include "core/DateText.h"
#include "core/FormatValue.h"
#include "core/RecordAccess.h"
#include "core/Memory.h"
#include "core/MovingAverage.h"
#include "core/PriceStream.h"
#include "core/PriceSubRecords.h"
#include "core/RecordCursor.h"
#include "core/RecordLookup.h"
#include "core/ShareList.h"
#include "core/StringPrintf.h"
#include "core/TradingCalendar.h"
#include "lists/GraphSource.h"
#include "lists/ListRows.h"
#include "platform/ByteOrder.h"
#include "platform/MessageBox.h"
#include "shell/AppServices.h"
#include "views/CommandUpdate.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace qv {
namespace gs = graphsetting;
using eodchart::DaysFromTo;
namespace {

// Menu command numbers this view handles; RunCommand and UpdateCommand compare against them, and
// each range constant covers six consecutive numbers.
constexpr uint32_t kCommandReload = 504;
constexpr uint32_t kCommandFuture = 26451;
constexpr uint32_t kCommandLimitRange = 20217;
constexpr uint32_t kCommandDailyBars = 26731;      // .. 26736: 1-6
constexpr uint32_t kCommandMoreTimePerBar = 26737;
constexpr uint32_t kCommandLessTimePerBar = 26738;
constexpr uint32_t kCommandDynamicBars = 26739;
constexpr uint32_t kCommandFirstLimit = 26743;      // .. 26748
constexpr uint32_t kCommandReduceRange = 26750;
constexpr uint32_t kCommandIncreaseRange = 26751;
constexpr uint32_t kCommandMidLine = 27119;
constexpr uint32_t kCommandFutureSettings = 26512;
constexpr uint32_t kCommandDateRange = 26115;
// Months for each range-limit command, indexed by command minus kCommandFirstLimit: 26746 gives
// index 3, so 12 months.
constexpr int32_t kLimitMonths[6] = {1, 3, 6, 12, 24, 60};
// Highest bar-period code that stepping can reach; code 0 is the dynamic period and codes 1 to 6
// are set directly by the daily-bar commands.
constexpr uint8_t kMaxBarCode = 56;

// Pairs a menu command with the kPriceDisplay value it writes and checks.
struct StyleCommand {
    uint32_t command;
    uint8_t style;
};
// Close line, OHLC, HLC, HL, candlesticks, point and figure, Kagi, Renko, 3-line break.
constexpr StyleCommand kStyleCommands[] = {{27118, 0}, {27121, 1}, {27120, 2}, {27253, 3}, {27122, 4},
                                           {27217, 5}, {27250, 6}, {27251, 7}, {27252, 8}};

} // namespace

// The range flag only marks the range for the next layout pass; every call notifies the graph
// settings and repaints, whether or not the range changed.
void EodChartView::Changed(bool range)
{
    // The display keeps its dates until the layout pass works the range out again, so that applying
    // the range already on screen can be told apart and shows the whole history.
    if (range)
        rangeDirty = true;
    view_.NotifyGraphSettings(0);
    view_.InvalidateWindow();
}

// Bar-period commands apply only to a style other than 0, a chart that is neither point and figure
// nor reversal, outside price-edit mode and with graph source kind 0.
bool EodChartView::BarRule() const
{
    return Style() != 0 && !(attach_.kindFlags & (kChartPointFigure | kChartReversal)) && view_.priceEditMode == 0 &&
           view_.graphSourceKind == 0;
}

// A fixed end date and future bars cannot both hold, so confirming a range with a fixed end
// switches future bars off, with a warning.
void EodChartView::RangeDialogConfirmed()
{
    GraphSetting& s = Setting();
    if ((ReadRange().word & kRangeEndFixed) && gs::U16(s, gs::kShowFutureBars)) {
        gs::SetU16(s, gs::kShowFutureBars, 0);
        // Zeroing the axis end makes it be worked out again without the future space.
        axisEnd_ = 0;
        ShowMessage("The new end date limit means that the graph cannot be extended into the future.", "WARNING",
                    MsgButtons::Ok, MsgIcon::Exclamation);
    }
    Changed(true);
}

void EodChartView::FutureChanged()
{
    axisEnd_ = 0;
    Changed(false);
}

// The reverse of RangeDialogConfirmed: keeping future bars wins over a fixed end date, so the
// whole range setting is cleared.
void EodChartView::FutureDialogConfirmed()
{
    GraphSetting& s = Setting();
    DateRangeSetting range = ReadRange();
    axisEnd_ = 0;
    if (!gs::U16(s, gs::kShowFutureBars) || !(range.word & kRangeEndFixed)) {
        Changed(false);
        return;
    }
    ShowMessage("The end date limit has been removed to enable the date range to be extended into the future.",
                "WARNING", MsgButtons::Ok, MsgIcon::Exclamation);
    // Clearing the word drops every range flag, the limit itself included, not only the fixed end;
    // the display start is zeroed as well.
    range.word = 0;
    WriteRange(range);
    display_.start = 0;
    Changed(true);
}

// True when the command was handled here. Order matters: added commands, reload, Shift reversal,
// the greyed check, styles, then bar periods and ranges.
bool EodChartView::RunCommand(uint32_t command, bool shift)
{
    if (addedCommands_.Run(command))
        return true;
    if (command == kCommandReload) {
        Reload();
        // Reload answers false even though it acted.
        return false;
    }
    // Shift runs the opposite step: Shift with 26737 runs 26738. The twin call also gets shift, so
    // swapGuard_ keeps it from swapping back again.
    if ((command == kCommandMoreTimePerBar || command == kCommandLessTimePerBar ||
         command == kCommandReduceRange || command == kCommandIncreaseRange) &&
        shift && !swapGuard_) {
        swapGuard_ = true;
        const uint32_t twin = command == kCommandMoreTimePerBar   ? kCommandLessTimePerBar
                              : command == kCommandLessTimePerBar ? kCommandMoreTimePerBar
                              : command == kCommandReduceRange    ? kCommandIncreaseRange
                                                                  : kCommandReduceRange;
        RunCommand(twin, shift);
        swapGuard_ = false;
        return true;
    }
    // A key reaches a command that its rule greys as well: there it does nothing.
    CommandUi ui;
    ui.command = command;
    // Only a command this view knows and has greyed is swallowed; unknown commands fall through to
    // the branches and end with false.
    if (UpdateCommand(ui) && !ui.enabled)
        return true;
    GraphSetting& s = Setting();
    for (const StyleCommand& c : kStyleCommands)
        if (command == c.command) {
            gs::SetU8(s, gs::kPriceDisplay, c.style);
            ResetBoxOffsets();
            Changed(false);
            return true;
        }
    // The period code is read before the branches, so the step commands move from the stored
    // value.
    const uint8_t code = gs::U8(s, gs::kBarPeriod);
    // For example, 26733 stores period 3.
    if (command >= kCommandDailyBars && command < kCommandDailyBars + 6) {
        gs::SetU8(s, gs::kBarPeriod, uint8_t(command - kCommandDailyBars + 1));
    } else if (command == kCommandMoreTimePerBar) {
        // Stepping stops at 56 and at 1: stepping down never reaches the dynamic code 0, which
        // only kCommandDynamicBars sets.
        if (code >= kMaxBarCode)
            return true;
        gs::SetU8(s, gs::kBarPeriod, uint8_t(code + 1));
    } else if (command == kCommandLessTimePerBar) {
        if (code <= 1)
            return true;
        gs::SetU8(s, gs::kBarPeriod, uint8_t(code - 1));
    } else if (command == kCommandDynamicBars) {
        gs::SetU8(s, gs::kBarPeriod, 0);
    } else if (command >= kCommandFirstLimit && command < kCommandFirstLimit + 6) {
        DateRangeSetting range = ReadRange();
        // The limit is worked out from the months, the dates now displayed and the last price
        // date.
        ApplyRangeLimit(range, kLimitMonths[command - kCommandFirstLimit], display_, lastPriceDate());
        WriteRange(range);
        Changed(true);
        return true;
    } else if (command == kCommandReduceRange || command == kCommandIncreaseRange) {
        DateRangeSetting range = ReadRange();
        // The range is written and redrawn only when ChangeVisibleRange reports that it moved.
        if (ChangeVisibleRange(range, command == kCommandIncreaseRange, display_, firstPriceDate(), lastPriceDate())) {
            WriteRange(range);
            Changed(true);
        }
        return true;
    } else if (command == kCommandLimitRange) {
        DateRangeSetting range = ReadRange();
        // Only the limit-on flag flips, so the end-fixed flag survives and returns when the limit
        // is switched on again; that is why the pair is tested together next.
        range.word ^= kRangeLimitOn;
        WriteRange(range);
        const uint16_t endLimit = kRangeLimitOn | kRangeEndFixed;
        if ((range.word & endLimit) == endLimit && gs::U16(s, gs::kShowFutureBars)) {
            gs::SetU16(s, gs::kShowFutureBars, 0);
            axisEnd_ = 0;
            ShowMessage("The new end date limit means that the graph cannot be extended into the future.", "WARNING",
                        MsgButtons::Ok, MsgIcon::Exclamation);
        }
        Changed(true);
        return true;
    } else if (command == kCommandFuture) {
        // Only the axis end is worked out again: the display range, a date-range limit's included,
        // stays as it is shown.
        gs::SetU16(s, gs::kShowFutureBars, gs::U16(s, gs::kShowFutureBars) ? 0 : 1);
        axisEnd_ = 0;
        Changed(false);
        return true;
    } else {
        return false;
    }
    // Only the bar-period branches reach here; a period change does not move the date range.
    Changed(false);
    return true;
}

// True when the command belongs to this view, with its enabled and checked state filled in; false
// leaves it to others.
bool EodChartView::UpdateCommand(CommandUi& ui) const
{
    if (addedCommands_.Update(ui))
        return true;
    const GraphSetting& s = Setting();
    const uint32_t c = ui.command;
    const uint8_t code = gs::U8(s, gs::kBarPeriod);
    const DateRangeSetting range = ReadRange();
    // A fixed end binds only while the limit is on.
    const bool endFixed = (range.word & kRangeLimitOn) && (range.word & kRangeEndFixed);
    for (const StyleCommand& sc : kStyleCommands)
        if (c == sc.command) {
            ui.enabled = view_.graphSourceKind == 0;
            ui.checked = gs::U8(s, gs::kPriceDisplay) == sc.style;
            return true;
        }
    // The mid line is always greyed here.
    if (c == kCommandMidLine) {
        ui.enabled = false;
        return true;
    }
    if (c >= kCommandDailyBars && c < kCommandDailyBars + 6) {
        ui.enabled = BarRule();
        ui.checked = code == c - kCommandDailyBars + 1;
    } else if (c == kCommandMoreTimePerBar) {
        ui.enabled = BarRule() && code < kMaxBarCode;
    } else if (c == kCommandLessTimePerBar) {
        // Matches RunCommand's floor: from code 1 there is no shorter step.
        ui.enabled = BarRule() && code >= 2;
    } else if (c == kCommandDynamicBars) {
        ui.enabled = BarRule();
        ui.checked = code == 0;
    } else if (c >= kCommandFirstLimit && c < kCommandFirstLimit + 6) {
        ui.enabled = !(attach_.kindFlags & (kChartPointFigure | kChartReversal));
        ui.checked = IsRangeLimit(range, kLimitMonths[c - kCommandFirstLimit]);
    } else if (c == kCommandReduceRange) {
        // DaysFromTo subtracts day numbers, so at least 11 days must be shown for a reduction.
        ui.enabled = !(attach_.kindFlags & kChartPointFigure) && DaysFromTo(display_.start, display_.end) > 10;
    } else if (c == kCommandIncreaseRange) {
        // Widening is offered only while the display starts after the first price.
        ui.enabled = !(attach_.kindFlags & kChartPointFigure) && display_.start > firstPriceDate();
    } else if (c == kCommandLimitRange) {
        ui.enabled = !(attach_.kindFlags & kChartPointFigure);
        ui.checked = (range.word & kRangeLimitOn) != 0;
    } else if (c == kCommandFuture || c == kCommandFutureSettings) {
        // Future space needs the display to end on the last price, no box axis and no binding end
        // date; the settings command shares the rule.
        ui.enabled = !(attach_.kindFlags & kChartBoxAxis) && display_.end == lastPriceDate() && !endFixed;
        if (c == kCommandFuture)
            ui.checked = gs::U16(s, gs::kShowFutureBars) != 0 && !endFixed;
    } else if (c == kCommandDateRange) {
        ui.enabled = true;
    } else {
        return false;
    }
    return true;
}

} // namespace qv
