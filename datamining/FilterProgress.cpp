// The progress window of a filter run and its ticks.
#include "datamining/FilterProgress.h"

#include "core/DataMiningProgress.h"
#include "core/StringPrintf.h"
#include "datamining/FilterEvaluation.h"
#include "shell/DdeService.h"
#include "shell/IdleWork.h"

namespace qv {
namespace {

struct ProgressState {
    FilterProgressWindow* window = nullptr;
    bool open = false;
    uint32_t ticks = 0;
};

ProgressState& State()
{
    static ProgressState state;
    return state;
}

} // namespace

void SetFilterProgressWindow(FilterProgressWindow* window) { State().window = window; }

bool FilterProgressOpen() { return State().open; }

// Returns without opening when there are no criteria or a window is already open, so a run started
// during another one never reopens or resets it.
void ShowFilterProgress(std::span<const DMCriterion> criteria, CViewBase* view, bool wholeFilter, bool isNew,
                        const std::string& filterName)
{
    ProgressState& s = State();
    if (criteria.empty() || s.open)
        return;
    std::string words;
    uint64_t total = 0;
    if (wholeFilter) {
        words = filterName.empty() ? std::string("the current filter")
                                   : StringPrintf("the filter '%s'", filterName.c_str());
        total = EstimateFilterWork(criteria);
    } else {
        words = StringPrintf("the %s criteria", isNew ? "new" : "changed");
        total = EstimateCriterionWork(criteria.front());
    }
    // With nothing to compute, or no window set through SetFilterProgressWindow, nothing is shown
    // and `open` stays false, so FilterProgressTick never moves a bar or pumps messages.
    if (total == 0 || !s.window)
        return;
    // Ticks restart at 0 before the window opens, so the first tick of a run pumps and the bar
    // starts from the left.
    s.ticks = 0;
    if (!s.window->Open("Data Mining", StringPrintf(" Determining values for %s ", words.c_str()),
                        uint32_t(total), view))
        return;
    s.open = true;
    DataMiningProgress() = &s;
    // Share records may be replaced by a refresh the pumped messages start: the DDE items hold ids
    // meanwhile.
    NotifyDdeReload();
}

void FilterProgressTick()
{
    ProgressState& s = State();
    // Only tick 0 and every kFilterProgressPumpEvery-th tick after it move the bar and pump
    // messages; the other ticks only count.
    if (s.open && s.ticks % kFilterProgressPumpEvery == 0) {
        s.window->SetPosition(s.ticks);
        PumpWaitingMessages();
    }
    ++s.ticks;
}

uint32_t FilterTicksToNextPump()
{
    const ProgressState& s = State();
    if (!s.open)
        return UINT32_MAX;
    // The number of calls up to and including the next one that pumps. If the interval were 8: at
    // tick 3 it is (8 - 3) % 8 + 1 = 6, counting ticks 3 to 8; at tick 0 it is 1.
    return (kFilterProgressPumpEvery - s.ticks % kFilterProgressPumpEvery) % kFilterProgressPumpEvery + 1;
}

void CloseFilterProgress()
{
    ProgressState& s = State();
    if (!s.open)
        return;
    // Cleared before the window closes and the DDE refresh goes out, which pairs with the reload
    // notice sent when the window opened.
    s.open = false;
    DataMiningProgress() = nullptr;
    s.window->Close();
    NotifyDdeRefresh();
}

} // namespace qv
