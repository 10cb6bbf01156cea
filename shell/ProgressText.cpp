// Progress text throttle and the idle prompts.
#include "shell/ProgressText.h"

#include "shell/ViewGroups.h"
#include "views/FrameState.h"
#include "views/ViewBase.h"
#include "views/ViewKinds.h"

namespace qv {

// Shared with callers that compare pane 0's text against the idle prompt.
const char* const kIdlePromptReady = "Ready";

namespace {

const char* const kSlideShowPrompt = "Slide show running - press Esc to stop";
const char* const kTrainingPrompt = "Training mode - the chart hides the days ahead";
const char* const kNewsSearchPrompt = "Showing the news found by the search";
// Holds more dots than kMostDots, so the append below never reads past its end.
constexpr const char* kDotRun = "....................................";

FrameProgress& InstalledFrameProgress()
{
    // Null until SetFrameProgress installs the frame's handler.
    static FrameProgress progress = nullptr;
    return progress;
}

} // namespace

void SetFrameProgress(FrameProgress progress) { InstalledFrameProgress() = progress; }

void ShowFrameProgress(const char* text, int step, bool force)
{
    if (FrameProgress progress = InstalledFrameProgress())
        progress(text, step, force);
}

ProgressText& MainProgressText()
{
    static ProgressText progress;
    return progress;
}

std::optional<std::string> ProgressText::Show(const std::string& text, int step, bool force, uint32_t nowMs)
{
    if (!MainWindowCreated)
        return std::nullopt;
    // Counts calls since the last shown text; the post-increment lets the check below see the
    // count before this call.
    uint32_t before = calls_++;
    // The prompt always comes back, or a finished operation's text would stay on show.
    if (step < 1) {
        calls_ = 0;
        return IdlePrompt(MainFrameState().activeView);
    }
    // The tick is compared as a wrapping count.
    bool due = before >= kCallsBetween && int32_t(nowMs - nextTick_) >= 0;
    if (!force && !due)
        return std::nullopt;
    calls_ = 0;
    // The dots grow by one each shown tick up to 21 and then start again at none; a forced text
    // restarts the run.
    dots_ = force || dots_ >= kMostDots ? 0 : dots_ + 1;
    nextTick_ = nowMs + kMinimumGapMs;
    // Step is how much of the text shows: step 7 on "Loading shares" gives "Loading". A step
    // longer than the text shows all of it.
    std::string shown = text.substr(0, size_t(step));
    shown.append(kDotRun, size_t(dots_ < kMostDots ? dots_ : kMostDots));
    return shown;
}

std::string IdlePrompt(const CViewBase* view)
{
    // A slide show outranks training mode, which outranks news search results, whatever view is
    // active.
    if (SlideShowRunning)
        return kSlideShowPrompt;
    // With no active view, only the slide-show check applies.
    if (view && IsChartViewKind(view->kind) && view->GraphTrainingMode())
        return kTrainingPrompt;
    if (view && view->kind == kViewNews && GetViewGroupFields(view->list).newsResults)
        return kNewsSearchPrompt;
    return kIdlePromptReady;
}

} // namespace qv
