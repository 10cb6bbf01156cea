// The pairs sweep of unattended runs (QV_COMMAND_SWEEP=pairs): for each view kind that can show the
// same data in two windows, two windows opened as a user opens them (the second by Window > New
// Window from the first), every enabled menu command and the stepping keys run in the first, and
// after each the second compared with a fresh window opened from it: a window on shared data shows
// what a new window on that data shows. Opening a window must not change the captions of the
// windows already open. What it finds goes to standard error.
#pragma once

#include <QStringList>

namespace qv {

class CMainFrame;

struct PairSweepResult {
    int pairs = 0;
    int actions = 0;      // commands and keys run in the first window of a pair
    int compared = 0;     // comparisons of the second window with a fresh one
    QStringList opened;   // each pair: its kind and the command that opened it
    QStringList missing;  // pairs that could not be opened
    QStringList differ;   // what differed, after which action
};

PairSweepResult RunPairSweep(CMainFrame& frame);
// Writes the result to standard error: one line per pair and per difference, then a summary line.
void ReportPairSweep(const PairSweepResult& result);

} // namespace qv
