// The closing sweep of unattended runs (QV_COMMAND_SWEEP=closing): each operation that dispatches
// events while a window's code runs (a reindex, a slide show, a modal dialog, a filter run, an
// import, Monte Carlo draws), started from its window as a user starts it; while it pumps, the active
// window is closed as its close box closes it, once. The window must be hidden at once and gone once
// the operation has returned, the operation must go on to its end, and the program must go on: the
// same operation runs again to its end. An operation run inside a window's painting (a breadth
// build) must not pump at all. What it finds goes to standard error.
#pragma once

#include <QStringList>

namespace qv {

class CMainFrame;

struct ClosingSweepResult {
    int operations = 0;  // operations run with the close armed
    int closed = 0;      // windows closed while their operation pumped, gone afterwards
    QStringList ran;     // each operation: what was closed and what followed
    QStringList failed;  // operations that did not pump, windows left behind, or no second run
};

ClosingSweepResult RunClosingSweep(CMainFrame& frame);
// One line per operation, then a summary line.
void ReportClosingSweep(const ClosingSweepResult& result);

} // namespace qv
