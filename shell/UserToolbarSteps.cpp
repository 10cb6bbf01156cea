// Start-up and exit steps of the user toolbars.
#include "shell/UserToolbarSteps.h"

#include "platform/Display.h"
#include "platform/Registry.h"
#include "portfolio/PortfolioFile.h"
#include "portfolio/PortfolioRoutines.h"
#include "shell/AppServices.h"
#include "shell/ToolbarFile.h"
#include "shell/UserToolbars.h"
#include "views/FrameState.h"

namespace qv {
namespace {

constexpr const char* kToolbarSettings = "Settings";
constexpr const char* kToolbarColour = "ToolbarColour";

} // namespace

// Updates the in-memory set and the registry together, so the colour in use and the stored one
// match.
void StoreToolbarBackground(uint32_t colour)
{
    ProgramToolbars().background = colour;
    Registry::Instance().putU32(kToolbarSettings, kToolbarColour, colour);
}

void LoadUserToolbarsAtStartUp()
{
    ToolbarSet& set = ProgramToolbars();
    ScreenRect desktop = Display().desktopRect();
    // An empty or inverted desktop rectangle leaves the set with the screen size it already had.
    if (desktop.right > desktop.left && desktop.bottom > desktop.top)
        set.screen = ScreenSize{desktop.right - desktop.left, desktop.bottom - desktop.top};
    // The hooks call ProgramToolbars() each time they run rather than holding the set. They are
    // installed before the toolbar configuration is loaded.
    GetPortfolioFileHooks().resolvePortfolioShortcuts = [] {
        ResolvePortfolioShortcuts(ProgramToolbars().portfolioTargets);
        ProgramToolbars().UpdatePortfolioButtons();
    };
    GetPortfolioRoutineHooks().replaceShortcuts = [](uint16_t removed, uint16_t replacement) {
        ProgramToolbars().ReplacePortfolioTarget(removed, replacement);
    };
    // Keeps only the low 24 bits. With no stored value, the background stays as it was.
    if (std::optional<uint32_t> colour = Registry::Instance().getU32(kToolbarSettings, kToolbarColour))
        set.background = *colour & 0xFFFFFF;
    LoadToolbarConfig(false);
    // Buttons are dropped only after the configuration has loaded. The main frame, when there is
    // one, then redraws the final set.
    set.DropUnavailableButtons();
    if (FrameHooks* frame = MainFrameHooks())
        frame->RefreshToolbars();
}

void FreeUserToolbarsAtExit() { ProgramToolbars().ClearToolbars(); }

} // namespace qv
