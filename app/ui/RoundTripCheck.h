// The save, exit and restart check for unattended runs (QV_SCRIPTED_USE=round-trip-1, then
// round-trip-2 on the same folder): the first run opens the main layout and a window of every other
// kind, moves one, picks a graph setting, records a transaction, makes a toolbar in the designer,
// changes the current filter, checks that File > Save leaves all of it in memory, and exits; the
// next runs print the state they started with. Each run prints its state as
// "Round trip: state: ..." lines for the caller to compare.
#pragma once

#include <cstdint>

namespace qv {

class CMainFrame;

// The first run's work falls in three parts that need nothing of each other, so that each can run
// on its own copy of the demo beside the others (QV_ROUND_TRIP_PART names one; none, all three): the
// windows (a details window, a ticker and a shares list opened, a window moved), the chart (a graph
// setting chosen and a line drawn on it, a toolbar made, another current filter) and the records (a
// trade list, the portfolio, its transactions and the cash window opened, another share chosen in the
// portfolio window, a Buy watched there, another cash account chosen in the cash window). Each part
// ends with File > Save and the layout saved and restored.
using RoundTripParts = uint8_t;
constexpr RoundTripParts kRoundTripWindows = 1, kRoundTripChart = 2, kRoundTripRecords = 4, kRoundTripAll = 7;
// "windows", "chart" or "records"; anything else, all three.
RoundTripParts ParseRoundTripParts(const char* text);

void RunRoundTrip(CMainFrame& frame, int phase, RoundTripParts parts);
// The kill and restart check (QV_SCRIPTED_USE=kill-1, then kill-2 on the same folder): the first
// run changes two daily graph settings (design, bar period, range, a moving average, RSI, MACD),
// sets a stop-loss for the shown share and draws on both settings, prints the chart work as
// "Round trip: chart work: ..." lines and kills itself; the next run prints the chart work it
// started with and exits.
void RunKillCheck(CMainFrame& frame, int phase);
// QV_SCRIPTED_USE=added-portfolio: Graph > Add a Portfolio on the daily chart with the saves on, the
// chart's graph checked against Graph Value and the Remove Graph menu; then File > Exit.
void RunAddedPortfolioCheck(CMainFrame& frame);
// QV_SCRIPTED_USE=restore-kill-1, then restore-kill-2: a change to Setting 1 restored away with
// "Restore this setting" before a kill; the next run prints the chart work it started with.
void RunRestoreKillCheck(CMainFrame& frame, int phase);
// QV_SCRIPTED_USE=tables-kill or tables-exit: the list tables' column records the start left, as
// "Round trip: tables: ..." lines; then a kill, or File > Exit.
void RunTablesAtStart(CMainFrame& frame, bool kill);

} // namespace qv
