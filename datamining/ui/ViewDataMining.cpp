// The data-mining view: evaluation of the current filter into the table, the graph values, the graph
// area's commands and mouse.
#include "datamining/ui/ViewDataMining.h"

#include "core/ConfigState.h"
#include "core/RegistrySettings.h"
#include "core/Portfolio.h"
#include "core/ShareList.h"
#include "core/StringPrintf.h"
#include "datamining/CriteriaRange.h"
#include "datamining/CriterionValue.h"
#include "datamining/FilterEditing.h"
#include "datamining/FilterEvaluation.h"
#include "datamining/FilterText.h"
#include "datamining/FilterValues.h"
#include "datamining/ui/DMControl.h"
#include "datamining/ui/GraphSettingsDlgs.h"
#include "datamining/ui/RandomReturnsDlg.h"
#include "datamining/ui/SelectListDlgs.h"
#include "lists/ListPortfolioAdd.h"
#include "lists/ListPrinting.h"
#include "lists/ListRows.h"
#include "lists/ListSettings.h"
#include "platform/MessageBox.h"
#include "platform/MessageDispatch.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WindowDeletionHold.h"
#include "portfolio/PortfolioRoutines.h"
#include "resources/MessageIds.h"
#include "shell/LayoutSwitch.h"
#include "shell/SoftMenu.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/MenuGuard.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/SoftMenuQt.h"
#include "shell/ui/StatusBarEx.h"
#include "views/FrameState.h"
#include "views/ui/ViewClassRegistry.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace qv {
namespace {

// Command identifiers this view handles itself in UpdateCommand and RunCommand; any other command
// goes on to the greyed set, the panel table and then CViewList.
enum Command : uint32_t {
    kSwapAxes = 26460,
    kYHistogram = 26461,
    kXHistogram = 26462,
    kScatter = 26463,
    kStatLines = 26474,
    kShowTable = 26502,
    kShowGraph = 26503,
    kFocusNext = 26133,
    kFocusPrevious = 26134,
    kExportFilter = 26772,
    kImportFilter = 26773,
    kSelectX = 26458,
    kSelectY = 26459,
    kSelectZ = 26471,
    kScatterSettings = 26465,
    kHistogramSettings = 26466,
    kStatLineSettings = 26473,
    kMonteCarlo = 26900,
};
// The list views' sector and new-high/low choices, which do not apply here.
constexpr uint32_t kGreyed[] = {26105, 25076, 25062, 25063};

bool IsGreyed(uint32_t command) { return std::find(std::begin(kGreyed), std::end(kGreyed), command) != std::end(kGreyed); }
// The view's commands the control panel runs, with the panel's own.
constexpr std::pair<uint32_t, uint32_t> kPanelCommands[] = {
    {26472, 1893}, {26594, 26478}, {26595, 1895}, {26596, 26477}};

// Maps a view command to the control panel's own command, e.g. 26594 to 26478; 0 means no panel
// command, which is how UpdateCommand and RunCommand test for one.
uint32_t PanelCommandOf(uint32_t command)
{
    for (const auto& [view, panel] : kPanelCommands)
        if (view == command)
            return panel;
    return 0;
}

// Half-height in pixels of the band around the table/graph boundary where a left press grabs the
// divider: the distance from the press to TableHeight() must be below 11.
constexpr int kDividerGrip = 11;
// Indexes into the stored data-mining option bytes: byte 4 shows the table, byte 5 the graph, and
// byte 2 picks the graph settings record.
constexpr size_t kTableShownByte = 4, kGraphShownByte = 5, kGraphRecordByte = 2;

// Returns a reference, so assignments write straight into the stored configuration.
uint8_t& OptionByte(size_t n) { return Config().dataMining.bytes[n]; }

// The selected range of an axis criterion as its strip shows it, within the data range.
AxisRange CriterionRange(const DMCriterion* c)
{
    // No criterion gives 0 to 1; otherwise the shown bounds are ordered before widening, so a
    // lower bound above the upper still yields a proper range.
    if (!c)
        return {0, 1};
    const double lo = ShownLowerBound(*c), hi = ShownUpperBound(*c);
    return WidenedRange(std::min(lo, hi), std::max(lo, hi));
}

// A ".flt" file chosen in a dialog that starts in the export folder; empty when cancelled.
std::string ChooseFilterFile(bool save)
{
    // The error code keeps a failed folder creation from throwing; the dialog then opens
    // regardless.
    std::error_code error;
    std::filesystem::create_directories(ExportFolder(), error); // a missing folder would open elsewhere
    QFileDialog dialog(QApplication::activeWindow(),
                       save ? QStringLiteral("Export the current filter") : QStringLiteral("Import a filter file"),
                       QString::fromStdString(ExportFolder().string()), QStringLiteral("Filter (*.flt)"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("flt"));
    // An export adds to an existing file: the dialog's own "replace" question would say otherwise.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, save);
    // A cancel and an accept with nothing selected both give an empty string, which callers treat
    // as no file.
    if (RunModalDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst().toStdString();
}

// An existing file keeps its filters and gets this one after them; the user is told so first.
bool ConfirmAppendTo(const std::string& path)
{
    // A failed existence check counts as no file, so the export goes ahead without asking.
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return true;
    const std::string name = std::filesystem::path(path).filename().string();
    // Only Yes appends; No cancels the export.
    return ShowMessage(name + " already exists.\nThe filter will be added after the filters it holds.  Do you want to "
                              "add it?",
                       {}, MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes;
}

// Neither a null filter nor a read-only one can be exported; UpdateCommand and ExportCurrentFilter
// share this test.
bool ExportableFilter(const DMFilter* filter) { return filter && !filter->readOnly(); }

// Copies the Z criterion rather than pointing to it, so shownZ_ stays usable after the filter
// changes or goes and can later be compared with MeasuresTheSame.
std::optional<DMCriterion> ZCriterionOf(const DMFilter* filter)
{
    const DMCriterion* z = filter ? filter->axisCriterion(FilterAxis::Z) : nullptr;
    return z ? std::optional<DMCriterion>(*z) : std::nullopt;
}

// Null when the main frame target is not a CMainFrame; callers then leave the status text alone.
CStatusBarEx* StatusBar()
{
    auto* frame = dynamic_cast<CMainFrame*>(MainFrameTarget());
    return frame ? frame->statusBarEx() : nullptr;
}

} // namespace

// Mouse tracking lets moves without a button update the status readout; as a filter observer the
// view gets FilterRemoved and FilterSourceChanged, until the destructor removes it.
CViewDataMining::CViewDataMining(int32_t kind, QWidget* parent) : CViewBase(kind), CViewList(kind, parent)
{
    setMouseTracking(true);
    AddFilterObserver(this);
}

CViewDataMining::~CViewDataMining()
{
    RemoveFilterObserver(this);
    // The view owns the panel it created in ShowInPanel.
    delete panel_;
}

// A null removed filter or the view's own one both switch the view to the replacement, which may
// itself be null; removal of any other filter is ignored.
void CViewDataMining::FilterRemoved(const DMFilter* removed, DMFilter* replacement)
{
    if (removed && removed != filter_)
        return;
    filter_ = replacement;
    shownZ_ = ZCriterionOf(replacement);
    // The graph's values were read through the removed filter's criteria: none are shown until the
    // refresh reads the replacement's. The panel moves on by itself.
    values_.clear();
    rangesSet_ = false;
    // The refresh is posted, not run now; until it arrives the graph paints with no values.
    PostProgramMessage(*this, WM_COMMAND, ID_REFRESH);
    update();
}

void CViewDataMining::FilterSourceChanged(const DMFilter* changed)
{
    // A source change on any filter other than the one shown is ignored.
    if (changed != filter_)
        return;
    // The rows came from the source that went: the graph's ranges are those of the new rows.
    values_.clear();
    rangesSet_ = false;
    PostProgramMessage(*this, WM_COMMAND, ID_REFRESH);
    update();
}

CDM_Control* CViewDataMining::panel() const { return panel_; }

std::string CViewDataMining::GetDataMiningFilterName() const { return filter_ ? filter_->name : std::string(); }

// Clearing rangesSet_ makes the refresh reset both axes to their criteria's selected ranges,
// dropping any zoom.
void CViewDataMining::OnFilterChanged()
{
    rangesSet_ = false;
    OnRefresh();
}

// The stored record index is clamped to the last slot, so a byte past the slots reads record
// kSettingSlots - 1 instead of running beyond the array.
DataMiningGraph& CViewDataMining::CurrentRecord() const
{
    const size_t n = std::min<size_t>(OptionByte(kGraphRecordByte), kSettingSlots - 1);
    return Config().dataMiningGraphs.records[n];
}

void CViewDataMining::OnRefresh()
{
    // While a data-mining run is busy the refresh posts itself again and returns, retrying on a
    // later message.
    if (DataMiningRunBusy) {
        PostProgramMessage(*this, WM_COMMAND, ID_REFRESH);
        return;
    }
    if (!list)
        AttachListSource(kFamilyShares, nullptr, -1);
    if (!list)
        return;
    // The order matters: Evaluate fills and narrows the rows, ComputeGraphValues reads those rows,
    // and ResetRanges, only when ranges are unset, reads the filter's axis criteria.
    DropListSource(list);
    qv::SelectColumnSetting(list, kind, -1, false, false);
    // A switch to another filter also drops the axis ranges, re-reads the Z criterion and hands
    // the panel the whole new filter instead of only refreshing its rows.
    if (filter_ != CurrentFilter())
        rangesSet_ = false;
    const bool newFilter = filter_ != CurrentFilter();
    filter_ = CurrentFilter();
    if (newFilter)
        shownZ_ = ZCriterionOf(filter_);
    Evaluate();
    if (newFilter || !panel_)
        ShowInPanel();
    else
        panel_->RefreshCriteriaRows();
    ComputeGraphValues();
    if (!rangesSet_)
        ResetRanges();
    CViewListBase::OnRefresh();
    update();
}

namespace {

// The share the list is on: its current row, else the share a restored window names before its first fill.
std::pair<uint32_t, uint32_t> ShareTheListIsOn(ShareList* list)
{
    if (const RecordCursor* entry = list->entries ? CurrentEntry(list) : nullptr; entry && entry->record)
        return {EntryRecordId(*entry), uint32_t(entry->count)};
    return {list->currentId, list->currentSub};
}

} // namespace

void CViewDataMining::Evaluate()
{
    EnsureFilterCandidates();
    // The rows are reloaded and narrowed by index: the user's share is found again afterwards, so that
    // a new criterion keeps it wherever it still passes.
    const auto [onId, onSub] = ShareTheListIsOn(list);
    // Without a filter, word 1 and RefreshListRows reload the list's ordinary rows; with one, the
    // rows come from the filter's source.
    if (!filter_) {
        list->word = 1;
        RefreshListRows(list, false, false);
    } else {
        LoadFilterSourceRows(list, filter_);
    }
    // The row count before the criteria narrow the list, passed to the graph as sourceRows.
    sourceRows_ = ShareListCount(list);
    ClampShareListCursors(list);
    // Every filter is marked out of date; only the evaluated one is cleared, after its statistics
    // are updated.
    for (const auto& f : FilterList())
        f->flags |= kFilterOutOfDate;
    if (filter_) {
        // positions maps each row index to its candidate index, or kNotACandidate; it has capacity
        // + 1 slots, and rows + 1 entries of it and of the rows are copied, so the entry after the
        // last row goes with the copy.
        std::vector<uint32_t> positions(size_t(list->capacity) + 1, kNotACandidate);
        {
            // The busy flag is raised around the mapping and statistics and then restored to its
            // earlier value rather than cleared; while it is set, OnRefresh reposts and mouse
            // presses are ignored.
            const uint8_t busy = DataMiningRunBusy;
            DataMiningRunBusy = 1;
            MapRowsToCandidates(list->entries, FilterCandidates().rows, positions.data());
            UpdateFilterStatistics(list->entries, this, positions.data(), filter_);
            filter_->flags &= uint8_t(~kFilterOutOfDate);
            DataMiningRunBusy = busy;
        }
        const size_t rows = size_t(ShareListCount(list));
        // The panel reads these copies through SetSourceRows: the unfiltered rows and their
        // candidate positions as they were before ApplyFilterCriteria narrowed the list.
        sourceCopy_.assign(list->entries, list->entries + rows + 1);
        sourcePositions_.assign(positions.begin(), positions.begin() + ptrdiff_t(rows + 1));
        ApplyFilterCriteria(list, positions.data(), filter_->criteria);
    }
    ResortShareList(list);
    // The earlier share is reselected only if it survived the criteria; otherwise the cursor stays
    // where the clamp left it.
    if (onId != 0 && FindEntryIndex(list->entries, list->capacity, onId, onSub) >= 0)
        SetShareListPosition(list, onId, onSub, false);
}

// Creates the panel once, giving it a callback that returns the current source copies, docks it
// beside the view the first time, and on every call passes the filter.
void CViewDataMining::ShowInPanel()
{
    if (!panel_) {
        panel_ = new CDM_Control(this);
        panel_->SetSourceRows([this] { return CDM_Control::SourceRows{sourceCopy_, sourcePositions_}; });
    }
    if (!docked_)
        docked_ = DockBesideView(panel_, this);
    panel_->SetFilter(filter_);
}

// values_ always gets one defaulted element per row, so painting can index it by row even with no
// filter. Each of X, Y and Z with a criterion fills every row's value and a flag for whether the
// row has one; a missing axis leaves zeros and cleared flags.
void CViewDataMining::ComputeGraphValues()
{
    const int rows = ShareListCount(list);
    values_.assign(size_t(rows), {});
    if (!filter_ || rows == 0)
        return;
    // The candidate mapping is rebuilt against the narrowed rows, since the positions Evaluate
    // made belonged to the rows before filtering.
    std::vector<uint32_t> positions(size_t(rows) + 1, kNotACandidate);
    MapRowsToCandidates(list->entries, FilterCandidates().rows, positions.data());
    const FilterAxis axes[] = {FilterAxis::X, FilterAxis::Y, FilterAxis::Z};
    for (FilterAxis axis : axes) {
        const DMCriterion* c = filter_->axisCriterion(axis);
        if (!c)
            continue;
        const PreparedCriterion prepared = PrepareCriterion(*c);
        for (int i = 0; i < rows; ++i) {
            float v = 0;
            const uint8_t has = GetCriterionValue(prepared, list->entries[i], positions[size_t(i)], v) ? 1 : 0;
            GraphRowValues& row = values_[size_t(i)];
            (axis == FilterAxis::X ? row.x : axis == FilterAxis::Y ? row.y : row.z) = v;
            (axis == FilterAxis::X ? row.hasX : axis == FilterAxis::Y ? row.hasY : row.hasZ) = has;
        }
    }
}

// rangesSet_ stays false without a filter, so a later refresh tries again once one exists; any
// zoom is dropped.
void CViewDataMining::ResetRanges()
{
    x_ = CriterionRange(filter_ ? filter_->axisCriterion(FilterAxis::X) : nullptr);
    y_ = CriterionRange(filter_ ? filter_->axisCriterion(FilterAxis::Y) : nullptr);
    rangesSet_ = filter_ != nullptr;
    zoomed_ = false;
}

void CViewDataMining::ApplyAgain()
{
    OnRefresh();
}

// split_ is in thousandths of the view's height: 600 on a 500-pixel view puts the table's bottom
// at 300. Table alone takes the whole height; graph alone leaves the table 0.
int CViewDataMining::TableHeight() const
{
    const bool table = OptionByte(kTableShownByte) != 0, graph = OptionByte(kGraphShownByte) != 0;
    if (!table && !graph)
        return height() * split_ / 1000; // both off (a stored state): both show
    if (!graph)
        return height();
    if (!table)
        return 0;
    return height() * split_ / 1000;
}

QRect CViewDataMining::GraphArea() const
{
    const int top = TableHeight();
    return QRect(0, top, width(), height() - top);
}

// Gathers what the painter needs from the view; the focus mark shows only with graph focus on and
// both parts visible.
GraphPaintInput CViewDataMining::GraphInput() const
{
    GraphPaintInput in;
    in.filter = filter_;
    in.settings = DataMiningGraphSettings::Read(CurrentRecord());
    in.rows = values_;
    in.sourceRows = sourceRows_;
    in.currentRow = list ? list->current : -1;
    in.x = x_;
    in.y = y_;
    in.focusMark = graphFocus_ && OptionByte(kTableShownByte) && OptionByte(kGraphShownByte);
    return in;
}

void CViewDataMining::PaintBelowTable(QPainter& painter, const QRect& area)
{
    // Both turned off: both come back.
    if (!OptionByte(kTableShownByte) && !OptionByte(kGraphShownByte))
        OptionByte(kTableShownByte) = OptionByte(kGraphShownByte) = 1;
    // last_ keeps the plot rectangle, scale and drawn marks, which the readout, zoom and pick use
    // afterwards. Drag feedback is drawn over the graphs: a dotted zoom rectangle, or the divider
    // line at the mouse.
    last_ = PaintDataMiningGraphs(painter, area, GraphInput());
    if (drag_ == Drag::Rectangle) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(QRect(pressAt_, dragAt_).normalized());
    } else if (drag_ == Drag::Divider) {
        painter.setPen(Qt::black);
        painter.drawLine(0, dragAt_.y(), width(), dragAt_.y());
    }
}

// Also overwrites last_, so later mouse handling maps against this image's layout until the next
// screen paint.
QImage CViewDataMining::RenderGraphs(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    last_ = PaintDataMiningGraphs(painter, QRect(QPoint(0, 0), size), GraphInput());
    return image;
}

double CViewDataMining::PrintScale(const QPaintDevice& device) const
{
    return PrintingScale(device.logicalDpiX(), logicalDpiX()) / 72.0;
}

// The page is drawn as the screen draws the graphs, scaled up to the device's resolution: marks, pens,
// labels and bins keep their size on paper, however fine the printer's dots.
void CViewDataMining::DrawOwnPrintPage(QPainter& painter, const QRect& page)
{
    // A painter without a device prints at scale 1. The page is divided by the scale so that, once
    // the painter scales up, the graphs fill the page: scale 4 turns a 4000-pixel-wide page into a
    // 1000-unit area. last_ is left as the screen set it.
    const double scale = painter.device() ? PrintScale(*painter.device()) : 1.0;
    painter.save();
    painter.scale(scale, scale);
    const QRect area(int(page.left() / scale), int(page.top() / scale), int(page.width() / scale),
                     int(page.height() / scale));
    PaintDataMiningGraphs(painter, area, GraphInput());
    painter.restore();
}

// Filter-editing messages re-apply the filter, WM_COMMAND drops greyed commands, and
// kMsgRenameFilter renames the filter-preset portfolio; 1 marks a message as handled.
intptr_t CViewDataMining::onProgramMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    switch (message) {
    case kMsgRowsRebuilt:
        // Rebuilt rows make the filter's statistics stale, so it is marked out of date before
        // evaluating again.
        if (filter_)
            filter_->flags |= kFilterOutOfDate;
        ApplyAgain();
        return 1;
    case kMsgRangeChanged:
    case kMsgCriteriaReordered:
    case kMsgAxisChanged:
    case kMsgCriteriaChanged:
    case kMsgFilterEdited: {
        // A non-zero wParam also asks for the panel's criteria rows to be redrawn;
        // SelectAxisCriterion passes 1.
        if (wParam != 0 && panel_)
            panel_->RefreshCriteriaRows();
        // A Z criterion just chosen is shown coded; after that, the coding the user set stays, through
        // every range or criteria edit.
        const std::optional<DMCriterion> z = ZCriterionOf(filter_);
        // Example: Z goes from no criterion to one, so chosen is true and, if neither colour nor
        // size by Z is set, size by Z is turned on and saved. Choosing the same measure again
        // leaves the setting alone.
        const bool chosen = z && !(shownZ_ && MeasuresTheSame(*z, *shownZ_));
        DataMiningGraphSettings s = DataMiningGraphSettings::Read(CurrentRecord());
        if (chosen && !s.scatter(kScatterColourByZ) && !s.scatter(kScatterSizeByZ)) {
            s.scatterFlags |= kScatterSizeByZ;
            s.Write(CurrentRecord());
        }
        shownZ_ = z;
        // An axis the user has not zoomed shows its criterion's selected range, as it will after a restart.
        if (message == kMsgAxisChanged || !zoomed_)
            rangesSet_ = false;
        ApplyAgain();
        return 1;
    }
    case WM_COMMAND:
        // The list views' new highs and lows would narrow the filter's source: not here.
        if (IsGreyed(uint32_t(wParam & 0xFFFF)))
            return 1;
        return CViewList::onProgramMessage(message, wParam, lParam);
    case kMsgRenameFilter:
        // The first filter-preset portfolio found is cleared, named after the current filter and
        // marked changed, and the loop stops there; without a filter nothing changes.
        for (Portfolio* p = PortfolioChain(); p; p = p->next) {
            if (p->type != kFilterPreset || !filter_)
                continue;
            ClearPortfolio(p, false);
            p->name = filter_->name;
            p->changed = 1;
            break;
        }
        return 1;
    default: return CViewList::onProgramMessage(message, wParam, lParam);
    }
}

// Reads, flips and writes back one bit of the current settings record, so two calls restore it;
// ToggleScatterBit does the same for the scatter flags.
void CViewDataMining::ToggleHistogramBit(uint32_t bit)
{
    DataMiningGraphSettings s = DataMiningGraphSettings::Read(CurrentRecord());
    s.histogramFlags ^= bit;
    s.Write(CurrentRecord());
    update();
}

void CViewDataMining::ToggleScatterBit(uint32_t bit)
{
    DataMiningGraphSettings s = DataMiningGraphSettings::Read(CurrentRecord());
    s.scatterFlags ^= bit;
    s.Write(CurrentRecord());
    update();
}

bool CViewDataMining::UpdateCommand(CommandUi& ui)
{
    // Answers only for the active view; otherwise false lets the caller go on. The view's own
    // commands come first, then greyed ones are disabled, then panel commands follow the panel's
    // state, and the rest go to CViewList.
    if (MainFrameState().activeView != this)
        return false;
    const DataMiningGraphSettings s = DataMiningGraphSettings::Read(CurrentRecord());
    const bool both = OptionByte(kTableShownByte) && OptionByte(kGraphShownByte);
    switch (ui.command) {
    case kSwapAxes:
        ui.enabled = filter_ && filter_->axisCriterion(FilterAxis::X) && filter_->axisCriterion(FilterAxis::Y);
        return true;
    case kXHistogram: ui.enabled = true; ui.checked = s.has(kHistXShown); return true;
    case kYHistogram: ui.enabled = true; ui.checked = s.has(kHistYShown); return true;
    case kScatter: ui.enabled = true; ui.checked = s.scatter(kScatterShown); return true;
    case kStatLines: ui.enabled = true; ui.checked = s.scatter(kStatLinesShown); return true;
    case kShowTable: ui.enabled = true; ui.checked = OptionByte(kTableShownByte) != 0; return true;
    case kShowGraph: ui.enabled = true; ui.checked = OptionByte(kGraphShownByte) != 0; return true;
    case kFocusNext:
    case kFocusPrevious: ui.enabled = both; return true;
    case kExportFilter: ui.enabled = ExportableFilter(CurrentFilter()); return true;
    case kImportFilter: ui.enabled = true; return true;
    case kSelectX:
    case kSelectY:
    // Choosing axis criteria needs a writable filter with at least one criterion, the same test
    // SelectAxisCriterion makes.
    case kSelectZ: ui.enabled = filter_ && !filter_->criteria.empty() && !filter_->readOnly(); return true;
    case kHistogramSettings: ui.enabled = HistogramSettingsAvailable(s); return true;
    case kScatterSettings:
    case kStatLineSettings:
    case kMonteCarlo: ui.enabled = true; return true;
    default: break;
    }
    if (IsGreyed(ui.command)) {
        ui.enabled = false;
        return true;
    }
    if (const uint32_t panelCommand = PanelCommandOf(ui.command)) {
        ui.enabled = panel_ && panel_->CommandEnabled(panelCommand);
        return true;
    }
    return CViewList::UpdateCommand(ui);
}

// With both parts shown, Tab and Shift+Tab switch the focus mark between table and graph instead
// of moving keyboard focus.
bool CViewDataMining::focusNextPrevChild(bool next)
{
    if (!OptionByte(kTableShownByte) || !OptionByte(kGraphShownByte))
        return CViewList::focusNextPrevChild(next);
    RunCommand(next ? kFocusNext : kFocusPrevious);
    return true;
}

// Greyed commands show disabled and unticked whatever the base class would report.
bool CViewDataMining::UpdateCommandUi(CommandUi& ui) const
{
    if (!IsGreyed(ui.command))
        return CViewList::UpdateCommandUi(ui);
    ui.enabled = false;
    ui.checked = false;
    return true;
}

// Turning off the one part still shown brings both back, and the menu ticks say so.
void CViewDataMining::ToggleShown(size_t optionByte)
{
    OptionByte(optionByte) ^= 1;
    if (!OptionByte(kTableShownByte) && !OptionByte(kGraphShownByte))
        OptionByte(kTableShownByte) = OptionByte(kGraphShownByte) = 1;
    update();
}

bool CViewDataMining::RunCommand(uint32_t command)
{
    switch (command) {
    case kSwapAxes:
        if (!filter_ || !filter_->axisCriterion(FilterAxis::X) || !filter_->axisCriterion(FilterAxis::Y))
            return true;
        // Exchanges the first two axis slots, then recomputes values and ranges at once rather
        // than waiting for a refresh, and tells the other views through kMsgAxisChanged.
        std::swap(filter_->axes[0], filter_->axes[1]);
        rangesSet_ = false;
        ComputeGraphValues();
        ResetRanges();
        if (panel_)
            panel_->RefreshCriteriaRows();
        PostToAllViews(kMsgAxisChanged, filter_, this);
        update();
        return true;
    case kXHistogram: ToggleHistogramBit(kHistXShown); return true;
    case kYHistogram: ToggleHistogramBit(kHistYShown); return true;
    case kScatter: ToggleScatterBit(kScatterShown); return true;
    case kStatLines: ToggleScatterBit(kStatLinesShown); return true;
    case kShowTable: ToggleShown(kTableShownByte); return true;
    case kShowGraph: ToggleShown(kGraphShownByte); return true;
    case kFocusNext:
    case kFocusPrevious:
        // The focus switch is ignored unless both table and graph are visible.
        if (OptionByte(kTableShownByte) && OptionByte(kGraphShownByte)) {
            graphFocus_ = !graphFocus_;
            update();
        }
        return true;
    case kExportFilter: ExportCurrentFilter(); return true;
    case kImportFilter: ImportFilters(); return true;
    case kSelectX: SelectAxisCriterion(FilterAxis::X); return true;
    case kSelectY: SelectAxisCriterion(FilterAxis::Y); return true;
    case kSelectZ: SelectAxisCriterion(FilterAxis::Z); return true;
    case kHistogramSettings: {
        CHistogramDlg dialog(CurrentRecord(), this);
        if (RunModalDialog(dialog) == QDialog::Accepted)
            update();
        return true;
    }
    case kScatterSettings: {
        // The scatter dialog is told whether a Z criterion exists.
        CScatterDlg dialog(CurrentRecord(), filter_ && filter_->axisCriterion(FilterAxis::Z), this);
        if (RunModalDialog(dialog) == QDialog::Accepted)
            update();
        return true;
    }
    case kStatLineSettings: {
        CStatLinesDlg dialog(CurrentRecord(), this);
        if (RunModalDialog(dialog) == QDialog::Accepted)
            update();
        return true;
    }
    case kMonteCarlo: {
        // The simulation dialog runs modally and its result is not used; the view does not change
        // afterwards.
        CRandomReturnsDlg dialog(this);
        RunModalDialog(dialog);
        return true;
    }
    default: break;
    }
    // Greyed commands count as handled, so they never reach CViewList.
    if (IsGreyed(command))
        return true;
    // Panel commands count as handled even when there is no panel to run them.
    if (const uint32_t panelCommand = PanelCommandOf(command)) {
        if (panel_)
            panel_->RunCommand(panelCommand);
        return true;
    }
    return CViewList::RunCommand(command);
}

// Histogram settings need a histogram that is switched on and has a criterion on its axis.
bool CViewDataMining::HistogramSettingsAvailable(const DataMiningGraphSettings& s) const
{
    if (!filter_)
        return false;
    return (s.has(kHistXShown) && filter_->axisCriterion(FilterAxis::X)) ||
           (s.has(kHistYShown) && filter_->axisCriterion(FilterAxis::Y));
}

// The criterion chooser for an axis; OK plots the chosen criterion there (or none) and resets both
// axis ranges to their criteria's selected ranges.
void CViewDataMining::SelectAxisCriterion(FilterAxis axis)
{
    if (!filter_ || filter_->criteria.empty() || filter_->readOnly())
        return;
    const auto mode = axis == FilterAxis::X   ? CSelectCriterionDlg::Mode::XAxis
                      : axis == FilterAxis::Y ? CSelectCriterionDlg::Mode::YAxis
                                              : CSelectCriterionDlg::Mode::ZAxis;
    CSelectCriterionDlg dialog(*filter_, mode, this);
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return;
    const int chosen = dialog.Chosen();
    // Axis slots hold the criterion index plus one, 0 meaning none: the dialog's -1 clears the
    // axis and its 2 stores 3. The view then handles kMsgAxisChanged itself with wParam 1, so its
    // panel rows refresh and both ranges reset.
    filter_->axes[size_t(axis)] = chosen < 0 ? 0 : uint32_t(chosen) + 1;
    PostToAllViews(kMsgAxisChanged, filter_, this);
    onProgramMessage(kMsgAxisChanged, 1, 0);
}

void CViewDataMining::ExportCurrentFilter()
{
    // Works on CurrentFilter, not filter_, so the test matches the one UpdateCommand makes for the
    // menu.
    if (!ExportableFilter(CurrentFilter()))
        return;
    const std::string path = ChooseFilterFile(true);
    if (path.empty() || !ConfirmAppendTo(path))
        return;
    // Only a failed write is reported; a successful export shows nothing.
    if (!ExportFilterText(path, CurrentFilter()))
        ShowMessage(StringPrintf("The filter could not be written to %s.", path.c_str()), {}, MsgButtons::Ok,
                    MsgIcon::Exclamation);
}

void CViewDataMining::ImportFilters()
{
    const std::string path = ChooseFilterFile(false);
    if (path.empty())
        return;
    // The returned count chooses the message: the too-large code, zero for no valid filter, or the
    // number imported.
    const int made = ImportFilterText(path);
    if (made == kFilterTextTooLarge) {
        ShowMessage(kFilterTextTooLargeMessage, {}, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    if (made == 0) {
        ShowMessage("Error: The file did not contain any valid filters.", {}, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    ShowMessage(StringPrintf("%d filters were successfully imported.", made), {}, MsgButtons::Ok,
                MsgIcon::Information);
}

bool CViewDataMining::InGraphArea(QPoint point) const
{
    // The graph area exists only while the graph is shown; with the table hidden TableHeight is 0
    // and the whole view counts.
    return OptionByte(kGraphShownByte) && point.y() >= TableHeight();
}

std::string CViewDataMining::ReadoutText(QPoint point) const
{
    // Empty until a paint has produced a plot; the Y value is added only with a Y criterion, e.g.
    // "X 12.50,   Y -3.10".
    if (last_.plot.isEmpty())
        return {};
    std::string text = StringPrintf("X %0.2f", last_.scale.valueX(point.x()));
    if (filter_ && filter_->axisCriterion(FilterAxis::Y))
        text += ",   " + StringPrintf("Y %0.2f", last_.scale.valueY(point.y()));
    return text;
}

void CViewDataMining::ShowReadout(QPoint point)
{
    CStatusBarEx* bar = StatusBar();
    const std::string text = ReadoutText(point);
    // An empty readout leaves the pane's earlier text in place.
    if (bar && !text.empty())
        bar->SetPaneText(2, QString::fromLatin1(text.c_str()));
}

std::string CViewDataMining::CurrentPortfolioText()
{
    // Empty when there is no current portfolio.
    const Portfolio* p = GetCurrentPortfolioView().portfolio;
    return p ? "Curr. Port: " + std::string(p->name.str()) : std::string();
}

// Off the graph the pane names the current portfolio again.
void CViewDataMining::ShowCurrentPortfolio()
{
    CStatusBarEx* bar = StatusBar();
    // The portfolio name is converted with FromCp1252, while the readout's digits go through
    // Latin-1.
    if (bar)
        bar->SetPaneText(2, FromCp1252(CurrentPortfolioText()));
}

void CViewDataMining::leaveEvent(QEvent* event)
{
    ShowCurrentPortfolio();
    CViewList::leaveEvent(event);
}

void CViewDataMining::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Presses are ignored while a run is busy; a press outside the graph and away from the divider
    // band goes to the list.
    if (DataMiningRunBusy)
        return;
    if (!InGraphArea(at) && !(OptionByte(kTableShownByte) && std::abs(at.y() - TableHeight()) < kDividerGrip)) {
        CViewList::mousePressEvent(event);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const bool both = OptionByte(kTableShownByte) && OptionByte(kGraphShownByte);
    // A left press within 11 pixels of the boundary, with both parts shown, starts a divider drag;
    // otherwise a press in the graph starts a rectangle clamped to the plot.
    if (both && std::abs(at.y() - TableHeight()) < kDividerGrip) {
        drag_ = Drag::Divider;
        dragAt_ = at;
        update();
        return;
    }
    if (!filter_ || last_.plot.isEmpty())
        return;
    const QRect plot = last_.plot;
    QPoint start(std::clamp(at.x(), plot.left(), plot.right()), std::clamp(at.y(), plot.top(), plot.bottom()));
    // With no Y criterion the rectangle spans the plot's full height, top here and bottom on
    // moves; no X criterion likewise spans the full width, so an X-only graph turns every drag
    // into a vertical band.
    if (!filter_->axisCriterion(FilterAxis::Y))
        start.setY(plot.top());
    if (!filter_->axisCriterion(FilterAxis::X))
        start.setX(plot.left());
    drag_ = Drag::Rectangle;
    pressAt_ = dragAt_ = start;
}

void CViewDataMining::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (drag_ == Drag::Divider) {
        dragAt_ = at;
        update();
        return;
    }
    if (drag_ == Drag::Rectangle) {
        const QRect plot = last_.plot;
        dragAt_ = QPoint(std::clamp(at.x(), plot.left(), plot.right()), std::clamp(at.y(), plot.top(), plot.bottom()));
        if (filter_ && !filter_->axisCriterion(FilterAxis::Y))
            dragAt_.setY(plot.bottom());
        if (filter_ && !filter_->axisCriterion(FilterAxis::X))
            dragAt_.setX(plot.right());
        update();
        return;
    }
    // Without a drag, moves over the graph show the readout; elsewhere the portfolio text returns
    // and the list handles the move.
    if (InGraphArea(at)) {
        ShowReadout(at);
        return;
    }
    ShowCurrentPortfolio();
    CViewList::mouseMoveEvent(event);
}

void CViewDataMining::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const Drag drag = drag_;
    // The drag is cleared first, so every path through the release ends it.
    drag_ = Drag::None;
    if (drag == Drag::Divider) {
        // DividerSplit turns the release height into the new split_ that TableHeight reads.
        split_ = DividerSplit(at.y(), height());
        update();
        return;
    }
    if (drag != Drag::Rectangle) {
        CViewList::mouseReleaseEvent(event);
        return;
    }
    const QRect rectangle = QRect(pressAt_, dragAt_).normalized();
    const QPoint moved = at - pressAt_;
    // A rectangle large enough to zoom zooms; otherwise it counts as a click only if the raw
    // release point moved less than kPickMovementBelow on both axes from the press.
    if (RectangleZooms(dragAt_.x() - pressAt_.x(), dragAt_.y() - pressAt_.y()))
        Zoom(rectangle);
    else if (std::abs(moved.x()) < kPickMovementBelow && std::abs(moved.y()) < kPickMovementBelow)
        Pick(at);
    update();
}

void CViewDataMining::Zoom(const QRect& r)
{
    const PlotScale& s = last_.scale;
    // Each axis with a criterion whose range AxisZooms allows takes the values at the rectangle's
    // edges, ordered low to high; zoomed_ then keeps range and criteria edits from resetting the
    // ranges.
    if (filter_->axisCriterion(FilterAxis::X) && AxisZooms(x_)) {
        const double a = s.valueX(r.left()), b = s.valueX(r.left() + r.width());
        x_ = {std::min(a, b), std::max(a, b)};
        zoomed_ = true;
    }
    if (filter_->axisCriterion(FilterAxis::Y) && AxisZooms(y_)) {
        const double a = s.valueY(r.top()), b = s.valueY(r.top() + r.height());
        y_ = {std::min(a, b), std::max(a, b)};
        zoomed_ = true;
    }
}

void CViewDataMining::Pick(QPoint point)
{
    // Picking needs both X and Y criteria; the nearest drawn mark's row becomes the list's current
    // share and linked views are redrawn.
    if (!filter_->axisCriterion(FilterAxis::X) || !filter_->axisCriterion(FilterAxis::Y))
        return;
    const int row = PickNearestMark(last_.marks, last_.drawn, point.x(), point.y());
    if (row < 0 || !list)
        return;
    const RecordCursor& entry = list->entries[row];
    SetShareListPosition(list, EntryRecordId(entry), entry.count, true);
    InvalidateLinkedViews(true, false);
}

void CViewDataMining::contextMenuEvent(QContextMenuEvent* event)
{
    // Only the graph area gets soft menu 391; each chosen command goes to RunCommand first and is
    // routed on when the view declines it.
    if (!InGraphArea(event->pos())) {
        CViewList::contextMenuEvent(event);
        return;
    }
    const SoftMenu menu = LoadSoftMenu(391, true, 0xFF);
    if (menu.entries.empty())
        return;
    QMenu* popup = CreateSoftQMenu(QString(), menu.entries.front().items, this);
    RunChosenCommandsLater(*popup, this, [this](uint32_t command) {
        if (!RunCommand(command))
            RouteCommand(command);
    });
    ExecHeld(*popup, event->globalPos());
    popup->deleteLater();
}

void RegisterDataMiningView()
{
    // The filter chooser returns false on cancel, otherwise true with the chosen filter in the out
    // parameter; the view class is then registered for kind 6 with a factory.
    SetFilterListDialog([](const FilterListRequest& request, DMFilter*& chosen) {
        CSelectFilterDlg dialog(request.preselected, request.writableOnly, request.offerNew,
                                QApplication::activeWindow());
        if (RunModalDialog(dialog) != QDialog::Accepted)
            return false;
        chosen = dialog.Chosen();
        return true;
    });
    RegisterViewClass(6, [](int32_t kind) -> CViewBaseWnd* { return new CViewDataMining(kind); });
}

} // namespace qv
