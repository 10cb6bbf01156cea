// User toolbars on the main frame.
#include "shell/ui/ToolbarHost.h"

#include "platform/MessageBox.h"
#include "platform/qt/QtText.h"
#include "shell/SoftMenu.h"
#include "shell/ViewGroups.h"
#include "shell/ToolbarCatalogue.h"
#include "shell/ToolbarFile.h"
#include "shell/UserToolbarSteps.h"
#include "shell/UserToolbars.h"
#include "shell/ui/AcceleratorsDlg.h"
#include "shell/ui/CustomToolBar.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/MenuGuard.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/SetTargetPortfolio.h"
#include "shell/ui/SoftMenuQt.h"
#include "shell/ui/ToolbarColour.h"
#include "shell/ui/ToolbarDesign.h"
#include "shell/ui/ToolbarImages.h"
#include "views/FrameState.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QResizeEvent>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

namespace qv {
namespace {

// Command ids answered by UpdateCommand and RunCommand; a context menu action carries one of them
// in its data, which both ToolbarMenuKeeps and the frame's OnCommand receive.
constexpr uint32_t kCustomise = 26270;
constexpr uint32_t kLargeButtons = 26271;
constexpr uint32_t kWideButtons = 26272;
constexpr uint32_t kSmallButtons = 26273;
constexpr uint32_t kDefaultToolbars = 26672;
constexpr uint32_t kBackground = 26408;
constexpr uint32_t kKeys = 26409;
constexpr uint32_t kShowToolbars = 59392;
constexpr uint32_t kNewToolbar = 26754;
constexpr uint32_t kDeleteToolbar = 26753;
constexpr uint32_t kToolbarMenu = 389;
// Milliseconds. The button refresh timer fires every 300 ms, and a resize lays out 150 ms after
// the last size change, because each new resize restarts the single-shot timer.
constexpr int kUpdateInterval = 300;
constexpr int kResizeSettle = 150;

// The live host. The static context menu handler and Instance() read it; the constructor sets it
// and the same host's destructor clears it.
CToolbarHost* instance = nullptr;

// Maps a plan side to a Qt dock area. Any value other than left, right or bottom gives the top
// area.
Qt::ToolBarArea AreaOf(int side)
{
    switch (side) {
    case kSideLeft: return Qt::LeftToolBarArea;
    case kSideRight: return Qt::RightToolBarArea;
    case kSideBottom: return Qt::BottomToolBarArea;
    default: return Qt::TopToolBarArea;
    }
}

// The inverse of AreaOf, read when a dragged bar is found in a new area. Any area other than left,
// right or bottom counts as top.
int SideOf(Qt::ToolBarArea area)
{
    switch (area) {
    case Qt::LeftToolBarArea: return kSideLeft;
    case Qt::RightToolBarArea: return kSideRight;
    case Qt::BottomToolBarArea: return kSideBottom;
    default: return kSideTop;
    }
}

} // namespace

// Both timers are children of this host, and the host is a child of the frame, so all of them go
// with the frame.
CToolbarHost::CToolbarHost(QMainWindow& frame)
    : QObject(&frame), frame_(frame), timer_(new QTimer(this)), resized_(new QTimer(this))
{
    resized_->setSingleShot(true);
    resized_->setInterval(kResizeSettle);
    // With nothing docked (toolbars hidden, or none placed) a resize has no bars to refit, so the
    // forced layout is skipped.
    connect(resized_, &QTimer::timeout, this, [this] {
        if (!docked_.empty())
            Layout(true);
    });
    // The filter sees the frame's resize and context menu events before the frame handles them.
    frame_.installEventFilter(this);
    instance = this;
    AddCommandTarget(this);
    // The handler is static on CToolbarButtons, so it reaches the host through instance rather
    // than capturing this. With no host it shows nothing.
    CToolbarButtons::SetContextMenuHandler(
        [](CToolbarButtons& bar, int button, const QPoint& at) {
            if (instance)
                instance->ShowContextMenu(bar, button, at);
        });
    // Each tick follows dragged bars, rebuilds stale pictures and updates button states.
    connect(timer_, &QTimer::timeout, this, [this] { RefreshButtons(); });
    timer_->start(kUpdateInterval);
}

// Undoes the constructor's registrations. The instance pointer is cleared only if it still names
// this host.
CToolbarHost::~CToolbarHost()
{
    RemoveCommandTarget(this);
    CToolbarButtons::SetContextMenuHandler(nullptr);
    if (instance == this)
        instance = nullptr;
}

CToolbarHost* CToolbarHost::Instance() { return instance; }

bool CToolbarHost::eventFilter(QObject* watched, QEvent* event)
{
    // The main window's own menu of bars to tick, over its menu bar and bars, would hide a bar only until
    // the next view: a bar's showing is its view mask, set in the designer. The bars have their own menu.
    if (watched == &frame_ && event->type() == QEvent::ContextMenu)
        return true;
    // Only a real change of size restarts the settle timer, so a burst of resizes during a drag
    // gives one layout.
    if (watched == &frame_ && event->type() == QEvent::Resize) {
        auto* resize = static_cast<QResizeEvent*>(event);
        if (resize->size() != resize->oldSize())
            resized_->start();
    }
    // Resize events still reach the frame; only the context menu event above is swallowed.
    return QObject::eventFilter(watched, event);
}

// Reads the shared set's busy flag and needs no host, so it works before a host exists or after it
// is gone.
bool CToolbarHost::Locked() { return ProgramToolbars().busy; }

void CToolbarHost::RemoveDockedBars()
{
    // The spacers that keep a side's thickness go with the bars: with no bar docked there is nothing
    // to keep, and a spacer left alone would stand as an empty strip beside the window area.
    for (QToolBar* spacer : spacers_) {
        // The bar is detached at once, but deleteLater leaves the freeing to the event loop, after
        // the current call has unwound.
        frame_.removeToolBar(spacer);
        spacer->deleteLater();
    }
    spacers_.clear();
    ToolbarSet& set = ProgramToolbars();
    for (CCustomToolBar* bar : docked_) {
        frame_.removeToolBar(bar);
        bar->deleteLater();
        // A bar keeps its toolbar's index. The check skips a bar whose index no longer names a
        // toolbar in the set.
        if (bar->buttons()->toolbarIndex() < set.Count())
            set.toolbars[bar->buttons()->toolbarIndex()]->barShown = false;
    }
    docked_.clear();
}

// Besides the docked bars, closes the floating windows after saving each one's position under its
// toolbar, so the next Layout reopens it in the same place. Every toolbar then counts as neither
// shown nor chained.
void CToolbarHost::ClearBars()
{
    RemoveDockedBars();
    // A QPointer becomes null once its window is destroyed, so windows that are already gone are
    // skipped.
    for (const QPointer<QWidget>& window : floating_)
        if (window) {
            if (auto* buttons = window->findChild<CToolbarButtons*>()) {
                size_t index = buttons->toolbarIndex();
                if (index < ProgramToolbars().Count())
                    floatingPlaces_[ProgramToolbars().toolbars[index].get()] = window->pos();
            }
            window->deleteLater();
        }
    floating_.clear();
    for (auto& t : ProgramToolbars().toolbars) {
        t->barShown = false;
        t->barChained = false;
    }
}

void CToolbarHost::Layout(bool force)
{
    ToolbarSet& set = ProgramToolbars();
    if (!set.shown) {
        // Hidden toolbars: the docked bars and their spacers go, floating ones stay.
        RemoveDockedBars();
        return;
    }
    if (!force && !set.ToolbarsNeedLayout(viewKind_))
        return;
    QRect client = frame_.rect();
    int menuHeight = frame_.menuBar() ? frame_.menuBar()->sizeHint().height() : 0;
    int statusHeight = frame_.statusBar() ? frame_.statusBar()->sizeHint().height() : 0;
    // The height the bars and the view share, e.g. an 800-pixel frame with a 24-pixel menu bar and
    // a 22-pixel status bar leaves 754.
    int clientHeight = client.height() - menuHeight - statusHeight;
    // With one window shown at a time the view fills the area whatever it is, and nothing the user
    // placed can slide under a bar that appears: each side is only as thick as the active kind's bars.
    const std::array<int, 4> widest = MultipleWindowsOn() ? WidestSides(client.width(), clientHeight) : std::array<int, 4>{};
    // The plan lists, for each side, placements (toolbar index, row, first button, count,
    // thickness) and an extent. The kSideFloating list holds the bars that float.
    std::optional<ToolbarLayoutPlan> plan = set.LayoutToolbars(kAllSides, viewKind_, client.width(), clientHeight);
    // The bars are cleared only after WidestSides and the plan are made. When the plan fails,
    // every bar is already gone and none is made.
    ClearBars();
    if (!plan)
        return;
    // Names and colours may have changed since the strips were drawn.
    if (force)
        MarkToolbarImagesStale();
    // Rebuilds only when the images are marked stale, the active kind has changed or the wide
    // labels differ. The bars made below draw from these strips.
    RefreshToolbarImages();
    for (int side : {int(kSideTop), int(kSideBottom), int(kSideLeft), int(kSideRight)}) {
        int row = 0;
        for (const BarPlacement& place : plan->bars[size_t(side)]) {
            CUserToolbar& t = *set.toolbars[place.toolbar];
            // A new row number starts a new line of bars in the area. No break comes before the
            // first bar docked in this layout.
            if (place.row != row && !docked_.empty())
                frame_.addToolBarBreak(AreaOf(side));
            row = place.row;
            auto* bar = new CCustomToolBar(FromCp1252(t.name), &frame_);
            // Top and bottom bars run horizontally, left and right ones vertically.
            bar->buttons()->SetOrientation(side == kSideTop || side == kSideBottom, false);
            bar->buttons()->SetButtons(t, place.toolbar, place.first, place.count);
            bar->buttons()->UpdateButtons();
            frame_.addToolBar(AreaOf(side), bar);
            // Dragging a bar to a side of the other direction changes its orientation, which
            // triggers an immediate check. A move between sides of the same direction is caught by
            // the timer's FollowMovedBars.
            connect(bar, &QToolBar::orientationChanged, this, [this] { FollowMovedBars(); });
            bar->show();
            // ClearBars reset barShown, so it is already true here only when an earlier placement
            // of the same toolbar was docked in this pass. barChained therefore marks the later
            // pieces of a toolbar split over several bars.
            t.barChained = t.barShown;
            t.barShown = true;
            docked_.push_back(bar);
        }
        // Runs after the side's bars are docked, because KeepSideThickness widens the last of
        // them.
        KeepSideThickness(side, *plan, widest[size_t(side)]);
    }
    for (const BarPlacement& place : plan->bars[kSideFloating]) {
        CUserToolbar& t = *set.toolbars[place.toolbar];
        // A floating bar is a tool window owned by the frame, holding one horizontal row of
        // buttons.
        auto* window = new QWidget(&frame_, Qt::Tool);
        window->setWindowTitle(FromCp1252(t.name));
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* buttons = new CToolbarButtons(window);
        buttons->SetOrientation(true, true);
        buttons->SetButtons(t, place.toolbar, place.first, place.count);
        buttons->UpdateButtons();
        layout->addWidget(buttons);
        // Uses the position ClearBars saved. A toolbar not floated before opens a quarter across
        // and half down the frame, e.g. at (300, 400) in a 1200×800 frame, mapped to the screen.
        auto last = floatingPlaces_.find(&t);
        window->move(last != floatingPlaces_.end() ? last->second
                                                   : frame_.mapToGlobal(QPoint(frame_.width() / 4, frame_.height() / 2)));
        window->resize(buttons->sizeHint());
        window->show();
        t.barShown = true;
        floating_.push_back(window);
    }
}

// Measured once and cached in barFrame_, which starts at -1. E.g. a probe hint 18 wide around its
// 10-pixel widget gives 8, and the result is never below 0.
int CToolbarHost::BarFrameThickness()
{
    // What a docked bar adds across its contents (its frame and margins), measured once on a bar of
    // the same make as the spacers.
    if (barFrame_ < 0) {
        QToolBar probe;
        probe.setContentsMargins(0, 0, 0, 0);
        probe.setOrientation(Qt::Vertical);
        auto* inner = new QWidget(&probe);
        inner->setFixedSize(10, 10);
        probe.addWidget(inner);
        barFrame_ = std::max(0, probe.sizeHint().width() - 10);
    }
    return barFrame_;
}

// Rows are counted as the highest row + 1. E.g. rows 0 and 1 with extent 60 and frame 8 give 60 +
// 2 × 8 = 76; an empty side gives its extent.
int CToolbarHost::SideThickness(const ToolbarLayoutPlan& plan, int side)
{
    int rows = 0;
    for (const BarPlacement& place : plan.bars[size_t(side)])
        rows = std::max(rows, place.row + 1);
    return plan.extent[size_t(side)] + rows * BarFrameThickness();
}

std::array<int, 4> CToolbarHost::WidestSides(int clientWidth, int clientHeight)
{
    // Each docked side keeps the thickness it takes in whichever view kind needs most, so that the
    // window area keeps its size when the active window changes kind: a window the user placed at the
    // edge never slides under a bar that appears, and a close box never moves away between the press
    // that activates its window and the release.
    ToolbarSet& set = ProgramToolbars();
    // The active kind's own plan is made after these (and counts in KeepSideThickness).
    std::set<int32_t> kinds;
    // Only toolbars whose mask shares no bit with kAllViews name particular kinds. Each of their
    // set bits 0 to 30, other than the active kind, is a kind to plan; the set keeps each kind
    // once.
    for (const auto& t : set.toolbars)
        if (!(t->viewMask & kAllViews))
            for (int32_t kind = 0; kind < 31; ++kind)
                if (kind != viewKind_ && t->viewMask >> kind & 1)
                    kinds.insert(kind);
    std::array<int, 4> widest{};
    // A kind whose plan fails adds nothing. With no other kind each side stays 0, and
    // KeepSideThickness then adds nothing.
    for (int32_t kind : kinds)
        if (std::optional<ToolbarLayoutPlan> plan = set.LayoutToolbars(kAllSides, kind, clientWidth, clientHeight))
            for (int side = 0; side < 4; ++side)
                widest[size_t(side)] = std::max(widest[size_t(side)], SideThickness(*plan, side));
    return widest;
}

void CToolbarHost::KeepSideThickness(int side, const ToolbarLayoutPlan& plan, int widest)
{
    // E.g. widest 76 against this plan's 40 leaves 36 pixels to make up. Zero or less means this
    // kind's bars already reach the thickness.
    int missing = widest - SideThickness(plan, side);
    if (missing <= 0)
        return;
    bool across = side == kSideTop || side == kSideBottom;
    const std::vector<BarPlacement>& bars = plan.bars[size_t(side)];
    if (!bars.empty()) {
        // The last bar placed widens its row: a bar of its own would take a row's frame as well.
        CCustomToolBar* last = nullptr;
        // The last bar in docked_ that sits in this area is the one from the side's final
        // placement, on its outer row.
        for (CCustomToolBar* bar : docked_)
            if (frame_.toolBarArea(bar) == AreaOf(side))
                last = bar;
        if (!last)
            return;
        int row = bars.back().row;
        int rowThickness = 0;
        for (const BarPlacement& place : bars)
            if (place.row == row)
                rowThickness = std::max(rowThickness, place.thickness);
        // The minimum covers the whole bar: the row's thickest content, one frame and the
        // shortfall, e.g. 30 + 8 + 36 = 74.
        int thickness = rowThickness + BarFrameThickness() + missing;
        if (across)
            last->setMinimumHeight(thickness);
        else
            last->setMinimumWidth(thickness);
        return;
    }
    // The kept room looks like the bars docked beside it, a toolbar's place, rather than a gap.
    auto* spacer = new CToolbarPlace(&frame_);
    spacer->setObjectName("ToolbarSpace");
    spacer->setMovable(false);
    spacer->setFloatable(false);
    spacer->setContentsMargins(0, 0, 0, 0);
    spacer->setOrientation(across ? Qt::Horizontal : Qt::Vertical);
    // Keeps the spacer out of the frame's list of bars to tick.
    spacer->toggleViewAction()->setVisible(false);
    auto* inner = new QWidget(spacer);
    int thickness = std::max(0, missing - BarFrameThickness());
    inner->setFixedSize(across ? QSize(1, thickness) : QSize(thickness, 1));
    spacer->addWidget(inner);
    frame_.addToolBar(AreaOf(side), spacer);
    spacer->show();
    spacers_.push_back(spacer);
}

// The bars go before the set is cleared, because ClearBars reads toolbar indexes from the set to
// save floating positions.
void CToolbarHost::ReloadToolbars()
{
    ClearBars();
    ProgramToolbars().ClearToolbars();
    LoadToolbarConfig(true);
    ProgramToolbars().DropUnavailableButtons();
    Layout(true);
}

// A changed kind lays out unforced, only if the set says that kind needs it. The same kind with no
// bars at all forces a layout, so the bars get built.
void CToolbarHost::ShowForKind(int32_t viewKind)
{
    bool changed = viewKind != viewKind_;
    viewKind_ = viewKind;
    // The wide Setting buttons name the settings of the active view's kind.
    if (changed)
        MarkToolbarImagesStale();
    Layout(!changed && docked_.empty() && floating_.empty());
}

// Docked bars first, then floating ones, each in creation order; destroyed windows are skipped.
std::vector<CToolbarButtons*> CToolbarHost::Bars() const
{
    std::vector<CToolbarButtons*> bars;
    for (CCustomToolBar* bar : docked_)
        bars.push_back(bar->buttons());
    for (const QPointer<QWidget>& window : floating_)
        if (window)
            if (auto* buttons = window->findChild<CToolbarButtons*>())
                bars.push_back(buttons);
    return bars;
}

std::vector<QWidget*> CToolbarHost::FloatingWindows() const
{
    std::vector<QWidget*> windows;
    for (const QPointer<QWidget>& window : floating_)
        if (window)
            windows.push_back(window);
    return windows;
}

// Only a bar that starts its toolbar (first button 0) moves the toolbar's dock, so a split toolbar
// follows its first piece.
void CToolbarHost::FollowMovedBars()
{
    ToolbarSet& set = ProgramToolbars();
    bool moved = false;
    for (CCustomToolBar* bar : docked_) {
        size_t index = bar->buttons()->toolbarIndex();
        if (index >= set.Count() || bar->buttons()->firstButton() != 0)
            continue;
        uint8_t side = uint8_t(SideOf(frame_.toolBarArea(bar)));
        if (set.toolbars[index]->dock != side) {
            set.toolbars[index]->dock = side;
            moved = true;
        }
    }
    // The relayout is queued with a zero delay, so bars are not destroyed inside the signal or
    // timer call that noticed the move.
    if (moved)
        QTimer::singleShot(0, this, [this] { Layout(true); });
}

// Explicit repaints happen only when the strips were rebuilt; otherwise UpdateButtons alone
// refreshes the states.
void CToolbarHost::RefreshButtons()
{
    FollowMovedBars();
    bool rebuilt = RefreshToolbarImages();
    for (CToolbarButtons* bar : Bars()) {
        bar->UpdateButtons();
        if (rebuilt)
            bar->update();
    }
}

// Makes the clicked bar's toolbar current, which the size, delete and portfolio commands then act
// on.
void CToolbarHost::ShowContextMenu(CToolbarButtons& bar, int button, const QPoint& globalPos)
{
    ToolbarSet& set = ProgramToolbars();
    if (bar.toolbarIndex() < set.Count())
        set.current = uint16_t(bar.toolbarIndex());
    menuButtonCode_ = button >= 0 ? bar.buttons()[size_t(button)].code : -1;
    // The entry index within the toolbar, e.g. button 2 on a bar starting at entry 5 gives 7,
    // which SetTargetPortfolio later uses; -1 when no button was hit.
    menuButtonEntry_ = button >= 0 ? bar.firstButton() + button : -1;
    QMenu* menu = BuildContextMenu(bar, button);
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The chosen command goes to the frame's OnCommand rather than being run here.
    RunChosenCommandsLater(*menu, this, [this](uint32_t command) {
        if (auto* frame = dynamic_cast<CMainFrame*>(&frame_))
            frame->OnCommand(command);
    });
    menu->popup(globalPos);
}

QMenu* CToolbarHost::BuildContextMenu(CToolbarButtons& bar, int button)
{
    // kEndOfButtons stands for "no button" when entries are pruned.
    uint16_t code = button >= 0 ? bar.buttons()[size_t(button)].code : kEndOfButtons;
    // The menu comes from the first top-level entry of kToolbarMenu. An empty load gives no menu,
    // and ShowContextMenu then shows nothing.
    SoftMenu built = LoadSoftMenu(kToolbarMenu, true, 0);
    if (built.entries.empty())
        return nullptr;
    QMenu* menu = CreateSoftQMenu(built.entries.front(), &frame_);
    // actions() returns a copy of the list, so removing an action does not disturb the loop.
    for (QAction* action : menu->actions())
        if (!ToolbarMenuKeeps(action->data().toUInt(), code))
            menu->removeAction(action);
    // A separator left at the top goes with the items it followed.
    if (!menu->actions().isEmpty() && menu->actions().front()->isSeparator())
        menu->removeAction(menu->actions().front());
    return menu;
}

// Returns false for commands it does not own, so other targets can answer them. Delete is enabled
// only with two or more toolbars, the same guard DeleteToolbar keeps.
bool CToolbarHost::UpdateCommand(CommandUi& ui)
{
    ToolbarSet& set = ProgramToolbars();
    const CUserToolbar* current = set.Current();
    switch (ui.command) {
    case kLargeButtons:
    case kWideButtons:
    case kSmallButtons: {
        uint8_t size = ui.command == kLargeButtons ? kButtonsLarge : ui.command == kWideButtons ? kButtonsWide : kButtonsSmall;
        ui.enabled = current != nullptr;
        ui.checked = current && current->size == size;
        return true;
    }
    case kShowToolbars:
        ui.enabled = true;
        ui.checked = set.shown;
        return true;
    case kDeleteToolbar: ui.enabled = set.Count() > 1; return true;
    case kTargetPortfolioCommand: ui.enabled = true; return true;
    case kCustomise:
    case kDefaultToolbars:
    case kBackground:
    case kKeys:
    case kNewToolbar: ui.enabled = true; return true;
    default: return false;
    }
}

// Returns true for each command it owns, even when that command's dialog is cancelled.
bool CToolbarHost::RunCommand(uint32_t command)
{
    switch (command) {
    case kCustomise: RunDesigner(); return true;
    case kLargeButtons: SetButtonSize(kButtonsLarge); return true;
    case kWideButtons: SetButtonSize(kButtonsWide); return true;
    case kSmallButtons: SetButtonSize(kButtonsSmall); return true;
    case kDefaultToolbars: DefaultToolbars(); return true;
    case kBackground: ChooseColour(); return true;
    case kKeys: EditKeys(); return true;
    case kShowToolbars:
        // Toggling the shown flag and laying out either removes the docked bars (floating ones
        // stay) or rebuilds every bar.
        ProgramToolbars().ToggleToolbars();
        Layout(true);
        return true;
    case kNewToolbar: NewToolbar(); return true;
    case kDeleteToolbar: DeleteToolbar(); return true;
    case kTargetPortfolioCommand: SetTargetPortfolio(); return true;
    default: return false;
    }
}

void CToolbarHost::SetButtonSize(uint8_t size)
{
    // Without a current toolbar the command does nothing.
    if (CUserToolbar* t = ProgramToolbars().Current()) {
        t->size = size;
        Layout(true);
    }
}

void CToolbarHost::RunDesigner()
{
    // The designer works on the shared set; only an accepted dialog is applied, followed by fresh
    // pictures and a full layout.
    CToolbarDesign dialog(ProgramToolbars(), viewKind_, &frame_);
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return;
    dialog.Apply(ProgramToolbars());
    MarkToolbarImagesStale();
    Layout(true);
}

void CToolbarHost::NewToolbar()
{
    ToolbarSet& set = ProgramToolbars();
    // The new toolbar is given the active kind when that kind is positive, otherwise -1.
    set.AddToolbar(viewKind_ > 0 ? viewKind_ : -1);
    CToolbarDesign dialog(set, viewKind_, &frame_);
    if (RunModalDialog(dialog) == QDialog::Accepted) {
        dialog.Apply(set);
    } else {
        // On cancel the toolbar just appended, the last one, is removed and the first toolbar
        // becomes current.
        set.toolbars.pop_back();
        set.current = 0;
    }
    Layout(true);
}

void CToolbarHost::DeleteToolbar()
{
    ToolbarSet& set = ProgramToolbars();
    const CUserToolbar* t = set.Current();
    // Matches UpdateCommand: the last remaining toolbar is never deleted.
    if (!t || set.Count() < 2)
        return;
    std::string question = "Are you sure you want to delete the toolbar " + t->name + "?";
    if (ShowMessage(question, {}, MsgButtons::YesNo, MsgIcon::Question, 1) != MsgAnswer::Yes)
        return;
    set.DeleteCurrentToolbar();
    Layout(true);
}

void CToolbarHost::DefaultToolbars()
{
    if (ShowMessage("Are you sure you want to set the default toolbars?", {}, MsgButtons::YesNo, MsgIcon::Question) !=
        MsgAnswer::Yes)
        return;
    ProgramToolbars().SetDefaultToolbars(-1);
    MarkToolbarImagesStale();
    Layout(true);
}

void CToolbarHost::ChooseColour()
{
    CToolbarColour dialog(ProgramToolbars().background, &frame_);
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return;
    // Only the pictures change, so no layout is run; RefreshButtons rebuilds the strips and
    // repaints the bars.
    StoreToolbarBackground(dialog.colour());
    MarkToolbarImagesStale();
    RefreshButtons();
}

void CToolbarHost::EditKeys()
{
    CAcceleratorsDlg dialog(&frame_);
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return;
    dialog.Apply();
    if (auto* frame = dynamic_cast<CMainFrame*>(&frame_))
        frame->ReloadMainMenu();
}

void CToolbarHost::SetTargetPortfolio()
{
    ToolbarSet& set = ProgramToolbars();
    CUserToolbar* t = set.Current();
    // Uses the button saved when the context menu opened, and runs only for a portfolio button.
    if (!t || menuButtonEntry_ < 0 || !IsPortfolioCode(uint16_t(menuButtonCode_)))
        return;
    ToolbarEntry& entry = t->entries[size_t(menuButtonEntry_)];
    CSetTargetPortfolio dialog(entry.portfolio, &frame_);
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return;
    entry.portfolio = uint16_t(dialog.portfolio());
    // The target is also stored set-wide by slot, e.g. the third portfolio code writes slot 2.
    // WideLabel reads this slot, so the layout redraws the wide labels.
    set.portfolioTargets[size_t(menuButtonCode_ - kFirstPortfolioCode)] = entry.portfolio;
    MarkToolbarImagesStale();
    Layout(true);
}

} // namespace qv
