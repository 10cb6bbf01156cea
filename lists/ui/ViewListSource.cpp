// The list view's commands on the list as a whole: graphing the whole list (its composite, or the
// portfolio's value) and showing one sector.
#include "lists/ui/ViewListBase.h"

#include "core/Memory.h"
#include "core/SectorFilter.h"
#include "core/ShareList.h"
#include "lists/GraphSource.h"
#include "lists/SectorChoice.h"
#include "lists/ui/SelectSector.h"
#include "platform/Beep.h"
#include "resources/MessageIds.h"
#include "shell/ui/ModalDialog.h"
#include "views/CommandUpdate.h"

namespace qv {
namespace {

constexpr uint32_t kGraphWeighted = 25060;
constexpr uint32_t kGraphUnweighted = 25061;
constexpr uint32_t kGraphPortfolioValue = 25185;
constexpr uint32_t kSelectSector = 25076;
constexpr uint32_t kChooseSector = 26105;
// The list word of the indices list; with a sector index set on it, Select Sector is shown but
// disabled.
constexpr int32_t kIndicesList = 3;

// Kinds 1, 2 and 6 are the ones this file's commands serve; of these only kind 2 also graphs the
// portfolio value.
bool ShareListKind(int kind) { return kind == 1 || kind == 2 || kind == 6; }

} // namespace

// Unless lists are numbered, the sector filter is the program's: a list takes it before a change and
// gives it back after.
void CViewListBase::TakeGlobalSectorFilter()
{
    if (!WindowNumberingOption)
        SetSectorFilter(*list, SectorFilterDefaults());
}

// Sets the state of a list-source command and returns true when it owns the command, false so the
// caller routes it on. Both graph commands need at least one row, and portfolio value also needs
// the list's source.
bool CViewListBase::UpdateListSourceCommand(CommandUi& ui)
{
    const bool rows = list && ShareListCount(list) > 0;
    switch (ui.command) {
    case kGraphWeighted:
    case kGraphUnweighted:
        if (!ShareListKind(kind))
            return false;
        ui.enabled = rows;
        return true;
    case kGraphPortfolioValue:
        if (kind != 2)
            return false;
        ui.enabled = rows && list->source;
        return true;
    case kSelectSector: {
        if (!ShareListKind(kind) || !list)
            return false;
        const SectorFilter filter = SectorFilterOf(*list);
        ui.checked = filter.sectorFilterOn != 0;
        // The checked state still shows the filter, even where the toggle is greyed.
        ui.enabled = !(list->word == kIndicesList && filter.sectorIndex >= 0);
        return true;
    }
    case kChooseSector:
        if (!ShareListKind(kind))
            return false;
        ui.enabled = list != nullptr;
        return true;
    default: return false;
    }
}

// Returns false for other kinds or commands so routing goes on; portfolio value answers false
// unless the kind is 2, even though it is one of this file's commands.
bool CViewListBase::RunListSourceCommand(uint32_t command)
{
    if (!ShareListKind(kind))
        return false;
    switch (command) {
    case kGraphWeighted: GraphWholeList(kSourceListWeighted); return true;
    case kGraphUnweighted: GraphWholeList(kSourceListUnweighted); return true;
    case kGraphPortfolioValue:
        if (kind == 2)
            GraphWholeList(kSourcePortfolioValue);
        return kind == 2;
    case kSelectSector: {
        // The program's filter is taken first so the toggle acts on the current state. When there
        // is no sector to toggle, the command falls back to the choose dialog instead.
        TakeGlobalSectorFilter();
        SectorFilter filter = SectorFilterOf(*list);
        if (!HasToggleableSector(filter)) {
            ChooseSector();
            return true;
        }
        SetSectorFilter(*list, ToggleOneSector(filter));
        Refilter();
        return true;
    }
    case kChooseSector: ChooseSector(); return true;
    default: return false;
    }
}

// A failed record build puts portfolioGraphMode back to 0, so no mode is left set without a graph.
// A list with no current entry after the hand-over only beeps. Otherwise the view is marked to
// scroll to its selection and the internal command is routed.
void CViewListBase::GraphWholeList(uint32_t sourceKind)
{
    // The source title names the graph (" value" for a portfolio's); the mode goes to the chart.
    portfolioGraphMode = int32_t(sourceKind);
    uint8_t* record = nullptr;
    if (!BuildGraphSourceRecord(record, *this, sourceKind)) {
        portfolioGraphMode = 0;
        return;
    }
    HandOverGraphSource(list, sourceKind, record);
    if (!CurrentEntry(list)) {
        SystemBeep();
        return;
    }
    resync_ = kResyncScrollToSelection;
    RouteCommand(ID_INTERNAL_508);
}

// The dialog opens on the list's own sector when it has one to toggle, otherwise on the last
// choice made. Cancelling leaves the filter untouched.
void CViewListBase::ChooseSector()
{
    TakeGlobalSectorFilter();
    SectorFilter filter = SectorFilterOf(*list);
    const bool known = HasToggleableSector(filter);
    const SectorChoice& last = LastSectorChoice();
    CSelectSector dialog(filter.sectorFilterOn != 0, known ? filter.sectorGroup : last.level,
                         known ? filter.sectorIndex : last.index, this);
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return;
    SetSectorFilter(*list, ApplySectorChoice(filter, dialog.choice()));
    Refilter();
}

// When windows aren't numbered, saving before the refresh and spreading after keeps the program's
// filter in step with this list's new one.
void CViewListBase::Refilter()
{
    if (!WindowNumberingOption)
        SaveSectorFilter(*list);
    list->filledMark = 0;
    ForceRefresh();
    if (!WindowNumberingOption)
        SpreadProgramSectorFilter(list);
}

} // namespace qv
