// The frame's table, setting, option, alarm, help, tool, web, slide-show, save and real-time commands.
#include "shell/ui/FrameCommandHost.h"
#include "platform/qt/WindowDeletionHold.h"
#include "shell/ui/WindowCommands.h"

#include "core/ConfigFamilies.h"
#include "core/ConfigFile.h"
#include "core/ConfigState.h"
#include "core/Portfolio.h"
#include "core/RecordLookup.h"
#include "core/RecordLists.h"
#include "core/ShareList.h"
#include "core/StringPrintf.h"
#include "core/WindowLayoutFile.h"
#include "core/WindowLayouts.h"
#include "platform/MessageBox.h"
#include "platform/MessageDispatch.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"
#include "platform/qt/QtText.h"
#include "portfolio/TransactionRows.h"
#include "portfolio/UndoRing.h"
#include "realtime/AgreementBlock.h"
#include "realtime/FeedStates.h"
#include "realtime/IntradayState.h"
#include "realtime/feed/RTEngine.h"
#include "realtime/store/RTStoreFiles.h"
#include "resources/MessageIds.h"
#include "resources/WebAddresses.h"
#include "shell/LayoutStateHooks.h"
#include "shell/FrameCommands.h"
#include "core/ViewSettings.h"
#include "shell/CompanyLinks.h"
#include "shell/FrameDialogSeams.h"
#include "shell/FrameMessages.h"
#include "shell/KeyTable.h"
#include "shell/LayoutSwitch.h"
#include "shell/LayoutWindow.h"
#include "shell/MainMenu.h"
#include "shell/PortfolioAdd.h"
#include "shell/PortfolioCommands.h"
#include "shell/SlideShow.h"
#include "shell/SoftMenu.h"
#include "shell/StartUp.h"
#include "shell/ToolbarCatalogue.h"
#include "shell/ViewGroups.h"
#include "shell/ui/FeedConnectDlg.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/ToolbarImages.h"
#include "shell/ui/PortfolioCommandHost.h"
#include "shell/ui/RenameItem.h"
#include "shell/ui/MenuGuard.h"
#include "shell/ui/SoftMenuQt.h"
#include "shell/ui/ToolbarHost.h"
#include "shell/ui/ViewRequests.h"
#include "views/FrameState.h"
#include "views/ViewBase.h"
#include "views/ViewKinds.h"
#include "views/ui/ViewBaseWindow.h"

#include <QApplication>
#include <QDialog>
#include <QScopedValueRollback>
#include <QCursor>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QMenu>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace qv {
namespace {

// Milliseconds DisconnectFeed waits before moving the engine from disconnecting to stopped; until
// then the feed command's rule sees the disconnecting state.
constexpr int kFeedDisconnectSettleMs = 1000;

// The licence the program folder holds; a folder without it gets a message, not silence.
void ShowLicense()
{
    const std::filesystem::path file = AppPath("License.txt");
    std::error_code error;
    // The error_code overload does not throw. A path that cannot be checked, or a folder of that
    // name, counts as missing here and gets the message.
    if (!std::filesystem::is_regular_file(file, error)) {
        // The path goes through Utf8ToCp1252 before it joins the message, so the whole text stays
        // in the program's single-byte encoding.
        ShowMessage("The Quorvantis license cannot be shown: the file \"" + Utf8ToCp1252(file.string()) +
                        "\" is missing.\n\nPlease reinstall Quorvantis to restore it.",
                    {}, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    OpenExternal(file.string());
}

// Null when no view is active; every caller in this file checks for that.
CViewBase* ActiveView()
{
    return MainFrameState().activeView;
}

// Null both when no view is active and when the active view has no list.
ShareList* ActiveList()
{
    CViewBase* view = ActiveView();
    return view ? view->list : nullptr;
}

// Returns whether anything opened. The calculator marker tries each listed program in turn. A
// target beginning with "/" opens as a local file, so a log path under the program folder becomes
// a file URL. Anything else is parsed as a URL.
bool DefaultOpener(const std::string& target)
{
    // Unattended runs open nothing on the desktop; they say what they would have opened.
    if (AutoAnswerMessages()) {
        std::fprintf(stderr, "Open: %s\n", target.c_str());
        return true;
    }
    // kDesktopCalculator is compared as a marker string, not opened as a path.
    if (target == kDesktopCalculator) {
        // startDetached returns false when a program cannot be started, so the loop moves to the
        // next. Returning false when none starts lets the calculator command fall back to the
        // program's own calculator.
        for (const char* program : {"gnome-calculator", "kcalc", "galculator", "xcalc"})
            if (QProcess::startDetached(QString::fromLatin1(program), {}))
                return true;
        return false;
    }
    // Targets arrive in the single-byte encoding and become a QString before any URL is built.
    QString text = FromCp1252(target);
    if (text.startsWith(QLatin1String("/")))
        return QDesktopServices::openUrl(QUrl::fromLocalFile(text));
    return QDesktopServices::openUrl(QUrl(text));
}

// The fixed save, restore, rename, copy and mining-toggle commands, plus every setting command
// from kCommandFirstSetting to kCommandLastSetting inclusive. UpdateTableCommand and
// RunTableCommand both test this, so a command's menu state and its action take the same route.
bool IsTableCommand(uint32_t c)
{
    switch (c) {
    case kCommandSaveTable: case kCommandSaveTransactionTable: case kCommandSaveSetting: case kCommandSaveAll:
    case kCommandSaveAllSettings: case kCommandRestoreTable: case kCommandRestoreAll:
    case kCommandRestoreTransactionTable: case kCommandRestoreAllTransaction: case kCommandRestoreSetting:
    case kCommandRestoreAllSettings: case kCommandRenameSetting: case kCommandRenameTable:
    case kCommandRenameTransactionTable: case kCommandCopyTable: case kCommandCopySetting:
    case kCommandCopyTransactionTable: case kCommandToggleDataMiningMode: return true;
    default: return c >= kCommandFirstSetting && c <= kCommandLastSetting;
    }
}

// The share, news, web and tool commands, which wait while the program is busy or mining.
bool WaitsForBusy(uint32_t c)
{
    // RunCommand swallows these numbers while BusyFlag or DataMiningRunBusy is set; a number not
    // listed here still runs while busy.
    switch (c) {
    case 26650: case 26655: case 26640: case 27018: case 26705: case 26706: case 26701: case 26707:
    case 26730: case 26741: case 26742: case 27213: case 27287: case 27282: case 27130: case 27275:
    case 27257: case 26756: case 26757: case 26759: case 26758: case 26776: case 27256: case 27255: case 27064:
    case 27063: case 27276: case 26265: return true;
    default: return false;
    }
}

} // namespace

CFrameCommandHost::CFrameCommandHost(CMainFrame& frame, CViewRequests& requests)
    : frame_(frame), requests_(requests)
{
    // The portfolio commands are asked after these.
    // An opener installed before the frame (by a test) stays.
    ExternalOpener previous = SetExternalOpener({});
    SetExternalOpener(previous ? std::move(previous) : ExternalOpener(DefaultOpener));
    AddCommandTarget(this);
    portfolios_ = std::make_unique<CPortfolioCommandHost>(frame, requests);
    // The handler claims only MSG_NICKNAME_CHECK and returns false for every other message, so
    // those go on to other handlers.
    frame_.AddMessageHandler([this](uint32_t message, uintptr_t, intptr_t) {
        if (message != MSG_NICKNAME_CHECK)
            return false;
        OnNicknameInUse();
        return true;
    });
}

CFrameCommandHost::~CFrameCommandHost()
{
    // The portfolio host goes first and this target is unregistered after it: the reverse of the
    // constructor's order.
    portfolios_.reset();
    RemoveCommandTarget(this);
}

FrameCommandFacts CFrameCommandHost::Facts() const
{
    // Process-wide flags are filled first. The function then returns at the first missing layer
    // (view, list, current entry, share), leaving later fields at their defaults. So
    // hasCurrentShare true implies hasList and hasCurrentEntry true.
    FrameCommandFacts f;
    CViewBase* view = ActiveView();
    f.busy = BusyFlag != 0;
    f.modal = ModalCount != 0;
    f.dataMiningRun = DataMiningRunBusy != 0;
    f.feedState = FeedConnectionState();
    f.engineState = RTEngineState;
    f.backfillRunning = TheRTEngine().backfillRunning;
    f.recording = RTRecording();
    f.slideShowRunning = SlideShowRunning != 0;
    f.notesVisible = ProgramSwitches().notesVisible != 0;
    f.emailSwitch = ProgramSwitches().emailOn != 0;
    f.userPortfolioExists = UserPortfolioExists();
    f.canShowCurrentShare = requests_.CanShowCurrentShare();
    // An unset news seam counts as not loaded and not modified.
    f.newsLoaded = FrameDialogs().newsLoaded && FrameDialogs().newsLoaded();
    f.newsModified = FrameDialogs().newsModified && FrameDialogs().newsModified();
    f.infoCentreReady = frame_.InfoCentreReady();
    f.importedItems = ImportedItemList != nullptr;
    if (!view)
        return f;
    f.activeKind = view->kind;
    // Chart options are read only for daily-chart views and are 0 for every other kind.
    f.chartOptions = view->kind == kViewDailyChart ? ChartOptionOf(*view) : 0;
    f.hasShareIndex = view->OwnShareId() != 0;
    f.training = GetGraphViewOption(view) != 0;
    ShareList* list = view->list;
    if (!list)
        return f;
    f.hasList = true;
    f.listFamily = list->family;
    f.listHasPortfolio = list->source && list->source->transactions.get() != nullptr;
    RecordCursor* entry = CurrentEntry(list);
    f.hasCurrentEntry = entry && entry->record;
    // Valid only with entries present and current between 0 and last inclusive: with last 9,
    // current 10 fails, and so does -1.
    f.entryRangeValid = list->entries && list->current >= 0 && list->current <= list->last;
    if (!entry || !entry->record)
        return f;
    // shareSubId is set from the row before the share lookup, so it holds even when the row
    // resolves to no share.
    f.shareSubId = entry->count;
    const RecordCursor share = ShareOfRow(*list, *entry);
    if (!share.record)
        return f;
    f.hasCurrentShare = true;
    f.shareId = EntryRecordId(share);
    f.shareName = std::string(GetRecordName(share.record));
    GetShareFileCode(share, f.shareCode, false);
    // Without the column-text seam both address facts stay false.
    if (const auto& text = FrameDialogs().shareColumnText) {
        f.hasWebAddress = !text(share, 113).empty();
        f.hasEmailAddress = !text(share, 114).empty();
    }
    return f;
}

// The second gate after the command's rule: whether what the command needs is installed. Commands
// this file handles with no seam answer true. The default sends anything else to the
// command-dialog table, so a number with no dialog stays greyed.
bool CFrameCommandHost::SeamInstalled(uint32_t command) const
{
    const FrameDialogSeams& seams = FrameDialogs();
    switch (command) {
    case 21140: case 21141: case 21142: case 21143: case 21144: case 21145: case 25001: case 21146:
    case 27128: case 26056: case 26211: return bool(seams.optionsSheet);
    // The Market hours page is an intraday page, which the sheet shows only with the real-time option.
    case 27199: return bool(seams.optionsSheet) && RealTimeOptionOn();
    case 27200: return FindCommandDialog(27200) && RealTimeOptionOn();
    case 26730: return bool(seams.slideShowDialog);
    case 27213: return bool(seams.highLowSettings);
    case 26806: return bool(seams.startFeed);
    case 26811: return bool(seams.scheduleReconnect);
    // A calculator mode of 128 or more offers the command even without the program's own
    // calculator, since the desktop's is tried first.
    case 26655: return ProgramSwitches().calculatorMode >= 128 || bool(seams.calculator);
    case 26122: case 26275: case 26504: case 57668: case 20929: case 20930: case 26121: case 26895: case 21159:
    case 21106: case 26650: case 26593: case 26640: case 27018: case 26705: case 26706: case 26741: case 26742:
    case 26265: case 26756: case 26757: case 26759: case 26758: case 26776: case 27256: case 27255: case 27064:
    case 26740: case 27036: case 27039: case kCommandIncomingMessage: return true;
    case 26537: return bool(seams.portfolioChooser);
    default: return FindCommandDialog(command) != nullptr;
    }
}

bool CFrameCommandHost::UpdateCommand(CommandUi& ui)
{
    // Order matters: table and setting commands, then layout rename (always enabled), then the
    // rename button, then the general rule table. A false return means no rule here knows the
    // command, leaving it to other targets.
    if (UpdateTableCommand(ui))
        return true;
    if (ui.command == kCommandRenameLayout) {
        ui.enabled = true;
        return true;
    }
    if (ui.command == kRenameButtonCommand)
        return UpdateRenameButton(ui);
    std::optional<FrameCommandState> state = FrameCommandUpdate(ui.command, Facts());
    if (!state)
        return false;
    // Enabled needs both the rule and an installed seam; checked and text come from the rule even
    // when the seam is missing.
    ui.enabled = state->enabled && SeamInstalled(ui.command);
    ui.checked = state->checked;
    ui.text = state->text;
    return true;
}

bool CFrameCommandHost::UpdateTableCommand(CommandUi& ui) const
{
    if (!IsTableCommand(ui.command))
        return false;
    CViewBase* view = ActiveView();
    ConfigKind kind = ConfigKindOfView(view);
    if (ui.command >= kCommandFirstSetting && ui.command <= kCommandLastSetting) {
        // The setting number is the offset into the setting range: kCommandFirstSetting + 3
        // selects setting 3.
        int32_t number = int32_t(ui.command - kCommandFirstSetting);
        SettingFacts facts{view != nullptr, view ? view->kind : -1, view && view->list,
                           view && GetGraphViewOption(view) != 0, ConfigNumberOfView(view)};
        SettingUi state = SettingCommandState(facts, number);
        ui.enabled = state.enabled;
        ui.checked = state.checked;
        // Only a checked setting gets its name from the configuration; other entries keep the text
        // they came with.
        if (state.checked)
            ui.text = FormatSettingMenuText(Config(), kind, number, KeyTable());
        return true;
    }
    switch (ui.command) {
    case kCommandSaveAll: case kCommandSaveAllSettings: case kCommandRestoreAll: case kCommandRestoreAllTransaction:
    case kCommandRestoreAllSettings: ui.enabled = true; return true;
    case kCommandSaveSetting: case kCommandRestoreSetting:
        // Saving or restoring one setting needs a view whose kind has a setting family bit and is
        // a setting kind.
        ui.enabled = view && SettingFamilyBit(kind) && IsSettingKind(kind);
        return true;
    case kCommandToggleDataMiningMode: ui.enabled = view && view->kind == kViewDataMining; return true;
    // The remaining single-table commands need a list view that is not the details view.
    default: ui.enabled = view && view->list && view->kind != kViewDetails; return true;
    }
}

bool CFrameCommandHost::RunCommand(uint32_t command)
{
    // The command starts disabled; UpdateCommand must enable it, so running and the menu's state
    // always agree.
    CommandUi ui{command, false, std::nullopt, std::nullopt};
    if (!UpdateCommand(ui))
        return false;
    // A command greyed by its rule, or whose dialog is not installed, is taken and does nothing;
    // so are the share and tool commands while the program is busy or a data-mining run is on.
    if (!ui.enabled || (WaitsForBusy(command) && (BusyFlag || DataMiningRunBusy)))
        return true;
    if (command == kCommandRenameLayout) {
        RenameLayout(WindowLayouts().current);
        return true;
    }
    if (command == kRenameButtonCommand) {
        RenameButtonTarget();
        return true;
    }
    // RunTableCommand declines anything outside IsTableCommand. RunToolCommand then declines only
    // a command with no case and no registered dialog.
    return RunTableCommand(command) || RunToolCommand(command);
}

// Tables and settings.

bool CFrameCommandHost::RunTableCommand(uint32_t command)
{
    if (!IsTableCommand(command))
        return false;
    CViewBase* view = ActiveView();
    ConfigKind kind = ConfigKindOfView(view);
    int32_t number = ConfigNumberOfView(view);
    if (command >= kCommandFirstSetting && command <= kCommandLastSetting) {
        // Setting commands select directly and skip the slot check below; SelectSetting itself
        // ignores a null view.
        SelectSetting(view, int32_t(command - kCommandFirstSetting), true, true);
        return true;
    }
    // These act on the whole configuration, not on the view's slot, so they pass even with no
    // usable slot number.
    bool wholeConfig = command == kCommandSaveAll || command == kCommandSaveAllSettings || command == kCommandRestoreAll ||
                       command == kCommandRestoreAllTransaction || command == kCommandRestoreAllSettings ||
                       command == kCommandToggleDataMiningMode;
    // A view whose number names no slot has nothing of its own to save, restore, rename or copy.
    if (!wholeConfig && (number < 0 || number >= int32_t(kSettingSlots)))
        return true;
    switch (command) {
    case kCommandSaveTable:
        // The selector is the slot number ORed with the kind's family bit. A kind whose
        // TableFamilyBit is 0 saves nothing.
        if (uint32_t bit = TableFamilyBit(kind, false))
            SaveConfig(int32_t(uint32_t(number) | bit));
        return true;
    case kCommandSaveTransactionTable: SaveConfig(int32_t(uint32_t(number) | config_mask::kTranTables)); return true;
    case kCommandSaveSetting: SaveConfig(int32_t(uint32_t(number) | SettingFamilyBit(kind))); return true;
    case kCommandSaveAll: case kCommandSaveAllSettings: SaveConfig(kWholeConfig); return true;
    case kCommandRestoreTable: RestoreTable(number); return true;
    case kCommandRestoreAll: RestoreTable(-1); return true;
    case kCommandRestoreTransactionTable:
        // Only the low eight bits of the slot number join the transaction-table bit.
        RestoreTransactionTable(int32_t((uint32_t(number) & 0xFF) | config_mask::kTranTables));
        return true;
    case kCommandRestoreAllTransaction: RestoreTransactionTable(-1); return true;
    case kCommandRestoreSetting:
    case kCommandRestoreAllSettings:
        // After a restore every view is regrouped and repainted and the menu rebuilt, because the
        // restored configuration changes what all of them show.
        RestoreConfig(command == kCommandRestoreSetting ? int32_t(uint32_t(number) | SettingFamilyBit(kind)) : kWholeConfig);
        RefreshAllViews();
        return true;
    case kCommandRenameSetting: case kCommandRenameTable: case kCommandRenameTransactionTable:
        RenameConfiguration(number);
        return true;
    case kCommandCopyTable: case kCommandCopySetting: case kCommandCopyTransactionTable: CopyConfiguration(); return true;
    case kCommandToggleDataMiningMode:
        // Any nonzero first byte becomes 0 and 0 becomes 1. The menu bar is rebuilt so the
        // toggle's state shows.
        Config().dataMining.bytes[0] = Config().dataMining.bytes[0] ? 0 : 1;
        frame_.RebuildMenuBar();
        return true;
    default: return false;
    }
}

// The frame state takes the view's kind and list number before the view switches setting. a and b
// pass straight to SelectColumnSetting: setting commands pass true, true and rename or copy pass
// false, true.
void CFrameCommandHost::SelectSetting(CViewBase* view, int32_t number, bool a, bool b)
{
    if (!view)
        return;
    MainFrameState().activeKind = view->kind;
    if (view->list)
        MainFrameState().listNumber = view->list->word;
    view->SelectColumnSetting(number, a, b);
    // Kept for the kind, so that a view of the kind made again later (a chart after a list in the
    // same window) comes back on it.
    if (number >= 0)
        SetViewSettingIndex(view->kind, view->list ? view->list->word : 0, number);
    view->InvalidateWindow();
    view->InvalidateLinkedViews(true, false);
}

void CFrameCommandHost::RefreshAllViews()
{
    // Regroups every view, repaints all views on the share-list chain (the same arguments each
    // full repaint in this file uses), then rebuilds the menu bar so names and checks follow.
    UpdateAllViewGroups(-1, false, nullptr, true, false);
    InvalidateMatchingViews(ShareListChain(), false, -1, -1, 0xFFFFFFFF, nullptr);
    frame_.RebuildMenuBar();
}

void CFrameCommandHost::RestoreTable(int32_t number)
{
    CViewBase* view = ActiveView();
    if (!view || !view->list)
        return;
    ShareList* list = view->list;
    ConfigKind kind = ConfigKindOfView(view);
    // Number -1 restores the whole configuration; any other number is a slot ORed with the kind's
    // restore family bit.
    int32_t selector = number == -1 ? kWholeConfig : int32_t(uint32_t(number) | TableFamilyBit(kind, true));
    // A restore keeps the window on its share, its list and its table.
    int32_t current = list->current, table = list->tableSetting, frameKind = MainFrameState().activeKind;
    RestoreConfig(selector);
    list->current = current;
    list->tableSetting = table;
    MainFrameState().activeKind = frameKind;
    MainFrameState().listNumber = list->word;
    RefreshAllViews();
}

void CFrameCommandHost::RestoreTransactionTable(int32_t selector)
{
    CViewBase* view = ActiveView();
    if (!view || !view->list)
        return;
    ShareList* list = view->list;
    // Only the low byte of the table setting survives, so a transaction-table restore clears any
    // higher bits the list held.
    int32_t current = list->current, table = list->tableSetting & 0xFF, frameKind = MainFrameState().activeKind;
    RestoreConfig(selector);
    list->current = current;
    list->tableSetting = table;
    MainFrameState().activeKind = frameKind;
    MainFrameState().listNumber = list->word;
    RefreshAllViews();
}

void CFrameCommandHost::RenameConfiguration(int32_t number)
{
    CViewBase* view = ActiveView();
    ConfigKind kind = ConfigKindOfView(view);
    // Null when the kind and number name no configuration slot; a slot with no name yet opens the
    // dialog with an empty field.
    std::optional<std::string>* name = ConfigurationName(Config(), kind, number);
    if (!view || !name)
        return;
    CRenameItem dialog(kind.kind, FromCp1252(name->value_or(std::string())), true,
                       kind.kind == kViewDataMining && !kind.dataMiningGraph, &frame_);
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return;
    *name = ToCp1252(dialog.name());
    SelectSetting(view, number, false, true);
    RetitleAllViews();
    // Toolbar images are marked stale and the toolbars and menus rebuilt, so each place showing
    // the old name picks up the new one.
    MarkToolbarImagesStale();
    frame_.RefreshToolbars();
    frame_.RebuildMenuBar();
}

void CFrameCommandHost::CopyConfiguration()
{
    CViewBase* view = ActiveView();
    ConfigKind kind = ConfigKindOfView(view);
    int32_t number = ConfigNumberOfView(view);
    std::optional<std::string>* name = ConfigurationName(Config(), kind, number);
    if (!view || !name)
        return;
    CTableKey dialog(FromCp1252(name->value_or(std::string())), number, &frame_);
    // The protected check comes after the dialog is built but before it is shown; a protected
    // configuration gets the message and is never copied.
    if (IsProtectedConfiguration(Config(), kind, number)) {
        ShowMessage(kProtectedCopyMessage);
        return;
    }
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return;
    int32_t target = dialog.keyIndex();
    // A failed copy leaves the view on its own setting; only a successful one moves the view to
    // the target slot.
    if (!qv::CopyConfiguration(Config(), kind, number, target, ToCp1252(dialog.name())))
        return;
    SelectSetting(view, target, false, true);
    MarkToolbarImagesStale();
    frame_.RefreshToolbars();
    frame_.RebuildMenuBar();
}

void CFrameCommandHost::RenameLayout(int32_t slot)
{
    WindowLayoutSet& set = WindowLayouts();
    // An out-of-range slot, including -1, is ignored.
    if (slot < 0 || slot >= int32_t(set.layouts.size()))
        return;
    std::string& name = set.layouts[size_t(slot)].name;
    CRenameItem dialog(kViewLayout, FromCp1252(name), true, false, &frame_);
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return;
    name = ToCp1252(dialog.name());
    // The new name is kept at once, in that layout's own record; the other layouts stay as saved.
    SaveViews(slot);
    MarkToolbarImagesStale();
    frame_.RefreshToolbars();
    frame_.RebuildMenuBar();
    frame_.update();
}

namespace {

// The command of the toolbar button the context menu was opened over, 0 for none.
uint32_t ContextButtonCommand()
{
    CToolbarHost* toolbars = CToolbarHost::Instance();
    // Code -1 (no toolbar host, or no button under the menu) gives command 0, which matches none
    // of the rename ranges.
    int code = toolbars ? toolbars->contextButtonCode() : -1;
    return code >= 0 ? ButtonCommand(uint16_t(code)) : 0;
}

bool IsTableKind(int32_t kind)
{
    // These kinds are labelled as tables in the rename text; every other kind, and -1 for no view,
    // is labelled as a setting.
    return kind == kViewList || kind == kViewPortfolio || kind == kViewTransactions || kind == kViewDealings ||
           kind == kViewCash || kind == kViewNews;
}

} // namespace

bool CFrameCommandHost::UpdateRenameButton(CommandUi& ui) const
{
    // Always returns true, so the command is claimed even when the button matches none of the
    // three ranges; ui is then left as it came.
    uint32_t command = ContextButtonCommand();
    CViewBase* view = ActiveView();
    if (command >= kCommandFirstLayout && command <= kCommandLastLayout) {
        ui.text = "Rename this Window Layout";
        ui.enabled = true;
    } else if (command >= kCommandFirstSetting && command <= kCommandLastSetting) {
        int32_t kind = view ? view->kind : -1;
        ui.text = IsTableKind(kind) ? "Rename this Table" : "Rename this Setting";
        ui.enabled = view && kind != kViewDetails;
    } else if (command >= kCommandFirstQuickPortfolio && command <= kCommandLastQuickPortfolio) {
        Portfolio* p = QuickPortfolio(command);
        ui.text = "Rename this Portfolio";
        // Only user and group portfolios can be renamed, and only when the naming seam is
        // installed.
        ui.enabled = p && (p->type == kUserPortfolio || p->type == kGroupPortfolio) && FrameDialogs().askPortfolioName;
    }
    return true;
}

void CFrameCommandHost::RenameButtonTarget()
{
    uint32_t command = ContextButtonCommand();
    if (command >= kCommandFirstLayout && command <= kCommandLastLayout) {
        RenameLayout(int32_t(command - kCommandFirstLayout));
    } else if (command >= kCommandFirstSetting && command <= kCommandLastSetting) {
        RenameConfiguration(int32_t(command - kCommandFirstSetting));
    } else if (Portfolio* p = QuickPortfolio(command)) {
        // The undo step is prepared before the dialog and pushed only on accept; a cancelled
        // rename pushes nothing.
        PrepareUndoStep(1, p, nullptr);
        if (!FrameDialogs().askPortfolioName(p))
            return;
        PushUndoStep(kUndoKindNamedPortfolio, p);
        p->changed = 1;
        RefreshAllViews();
    }
}

// Options, alarms, help, tools, the web and the feed.

bool CFrameCommandHost::RunOptionsSheet(uint16_t pageMask)
{
    if (!FrameDialogs().optionsSheet)
        return false;
    // False both when the sheet is not installed and when it is cancelled; views are regrouped and
    // repainted only on accept.
    const bool accepted = FrameDialogs().optionsSheet(pageMask);
    if (!accepted)
        return false;
    UpdateAllViewGroups(-1, false, nullptr, true, false);
    InvalidateMatchingViews(ShareListChain(), false, -1, -1, 0xFFFFFFFF, nullptr);
    return true;
}

void CFrameCommandHost::ShowPopupMenu(uint32_t menuId, int subIndex)
{
    SoftMenuEntry popup = BuildBarPopup(menuId, CurrentSoftMenuContext());
    // Index -1, an index past the end, or an entry that is not itself a popup shows the whole
    // popup; a valid submenu index shows only that submenu.
    if (subIndex >= 0 && size_t(subIndex) < popup.items.size() && popup.items[size_t(subIndex)].isPopup())
        popup = popup.items[size_t(subIndex)];
    QMenu* menu = CreateSoftQMenu(popup, &frame_);
    // WA_DeleteOnClose frees the menu when it closes, so nothing here keeps or deletes it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    RunChosenCommandsLater(*menu, &frame_, [this](uint32_t command) { frame_.OnCommand(command); });
    menu->popup(QCursor::pos());
}

void CFrameCommandHost::OnSlideShow()
{
    ShareList* list = ActiveList();
    // Needs a list with entries, a current entry between 0 and last, and no show already running.
    if (!list || !list->entries || SlideShowRunning || list->current < 0 || list->current > list->last)
        return;
    FrameSwitches& switches = ProgramSwitches();
    switches.slideDelayTenths = SlideDelayTenths(switches.slideDelayTenths);
    // The delay is normalised, then shown in seconds: 25 tenths shows as 2.5. The way back
    // truncates, so 2.57 becomes 25 tenths.
    double seconds = switches.slideDelayTenths / 10.0;
    bool loop = switches.slideLoop != 0;
    if (!FrameDialogs().slideShowDialog(seconds, loop))
        return;
    switches.slideDelayTenths = SlideDelayTenths(int32_t(seconds * 10));
    switches.slideLoop = loop;
    if (!MultipleWindowsOn())
        requests_.ShowKindForCurrent(kViewDailyChart);
    CViewBase* view = ActiveView();
    if (!view || !view->list)
        return;
    list = view->list;
    RecordCursor* entries = list->entries;
    int32_t start = list->current;
    SlideShowRunning = 1;
    frame_.ShowProgress(QStringLiteral("Slide show"), 0, true);
    while (SlideShowRunning) {
        QElapsedTimer waited;
        waited.start();
        // The wait is tenths × 100 ms, so 25 tenths waits 2500 ms. Events are pumped every pass,
        // so clearing SlideShowRunning elsewhere ends the show within one pass.
        while (SlideShowRunning && waited.elapsed() < switches.slideDelayTenths * 100) {
            PumpEventsFor(20);
            QThread::msleep(5);
        }
        // The show ends when its window, its list or the list's entries went meanwhile.
        if (!SlideShowRunning || ActiveView() != view || view->list != list || list->entries != entries)
            break;
        // NextSlide picks the next entry between 0 and last, from the starting entry and the loop
        // choice; step.stop ends the show after that entry is shown.
        SlideStep step = NextSlide(list->current, 0, list->last, start, loop);
        list->current = step.entry;
        view->InvalidateWindow();
        view->InvalidateLinkedViews(true, false);
        if (step.stop)
            break;
    }
    SlideShowRunning = 0;
    // Progress -1 with an empty title clears the indicator the show opened.
    frame_.ShowProgress(QString(), -1, true);
}

void CFrameCommandHost::OpenCompanyPage()
{
    // Code 0 is used when there is no list or current entry.
    int code = 0;
    ShareList* list = ActiveList();
    if (RecordCursor* entry = list ? CurrentEntry(list) : nullptr)
        code = EntryRecordId(ShareOfRow(*list, *entry));
    char address[160];
    // snprintf truncates rather than overruns the 160-byte buffer.
    std::snprintf(address, sizeof address, kCompanyPagePattern, code);
    OpenExternal(address);
}

void CFrameCommandHost::SaveCurrentData()
{
    // The wait cursor is pushed and popped around the save, so the override stack stays balanced.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SaveProgramData(false);
    QApplication::restoreOverrideCursor();
}

void CFrameCommandHost::ConnectFeed()
{
    CFeedConnectDlg::Open(&frame_);
    // The connect dialog opens first, then the feed starts if the start seam is installed.
    if (FrameDialogs().startFeed)
        FrameDialogs().startFeed();
}

void CFrameCommandHost::DisconnectFeed()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CFeedConnectDlg::CloseCurrent();
    if (FrameDialogs().closeFeedInfo)
        FrameDialogs().closeFeedInfo();
    if (FrameDialogs().stopFeed)
        FrameDialogs().stopFeed();
    QApplication::restoreOverrideCursor();
    // The feed's last notices settle before the command is offered again; a timer, so the
    // user-interface thread never sleeps.
    RTEngineState = kEngineDisconnecting;
    // The timer is tied to frame_, so it never fires after the frame is gone. It moves to stopped
    // only if no other state was set in the meantime, so a reconnect within the second is not
    // overwritten.
    QTimer::singleShot(kFeedDisconnectSettleMs, &frame_, [] {
        if (RTEngineState == kEngineDisconnecting)
            RTEngineState = kEngineStopped;
        InvalidateMatchingViews(ShareListChain(), false, -1, -1, 0xFFFFFFFF, nullptr);
    });
}

bool CFrameCommandHost::WaitUntilActive(int milliseconds)
{
    // One pump always runs. The loop then pumps in 20 ms steps until the frame is active or the
    // time is up; with 0 ms it just reports the state after that single pump.
    frame_.activateWindow();
    QElapsedTimer waited;
    waited.start();
    PumpEvents();
    while (!frame_.isActiveWindow() && waited.elapsed() < milliseconds)
        PumpEventsFor(20);
    return frame_.isActiveWindow();
}

void CFrameCommandHost::OnIncomingMessage()
{
    FrameDialogSeams& seams = FrameDialogs();
    if (!seams.messageWaiting || !seams.messageWaiting())
        return;
    // Every waiting message beeps, even while another is being shown; only the display waits for
    // messagingIdle.
    QApplication::beep();
    FrameSwitches& switches = ProgramSwitches();
    if (!switches.messagingIdle)
        return;
    // A drag or a held button keeps the mouse: the message waits until it is let go, looked at again
    // every tick of the timer queue.
    if (MouseCaptureHeld() || QWidget::mouseGrabber() || !WaitUntilActive(0)) {
        WatchForCaptureEnd();
        return;
    }
    // Idle is cleared while the messages dialog runs, so a notice arriving meanwhile only beeps.
    switches.messagingIdle = 0;
    const CommandDialog* messages = FindCommandDialog(26938);
    if (seams.messageAlert && seams.messageAlert() && messages)
        (*messages)();
    switches.messagingIdle = 1;
}

void CFrameCommandHost::OnNicknameInUse()
{
    FrameDialogSeams& seams = FrameDialogs();
    // The box's own event loop may deliver another report: it waits for this one to close.
    static bool showing = false;
    // Waits up to two seconds for the frame to become active; if it does not, this report is
    // dropped.
    if (showing || !seams.nicknameInUse || !WaitUntilActive(2000))
        return;
    // The rollback resets showing to false however the function leaves.
    QScopedValueRollback guard(showing, true);
    QApplication::beep();
    ShowMessage(StringPrintf("Unfortunately the messaging nickname %s is in use. Please edit your messaging profile",
                             seams.nicknameInUse().c_str()),
                {}, MsgButtons::Ok, MsgIcon::Exclamation);
    // After the box, the messaging profile opens if that dialog is registered.
    if (const CommandDialog* profile = FindCommandDialog(26946))
        (*profile)();
}

bool CFrameCommandHost::RunToolCommand(uint32_t command)
{
    FrameSwitches& switches = ProgramSwitches();
    switch (command) {
    // Each options command opens the sheet with its own page mask; several command numbers share
    // one mask.
    case 21140: RunOptionsSheet(0xFFFF); return true;
    case 21141: RunOptionsSheet(4); return true;
    case 21142: RunOptionsSheet(8); return true;
    case 21143: case 26056: RunOptionsSheet(32); return true;
    case 21144: case 26211: RunOptionsSheet(64); return true;
    case 21145: case 25001: RunOptionsSheet(0x880); return true;
    case 21146: RunOptionsSheet(2); return true;
    case 27128: RunOptionsSheet(512); return true;
    case 27199: RunOptionsSheet(0x8000); return true;
    case 26895: ShowPopupMenu(763, -1); return true;
    case 21159: ShowPopupMenu(765, -1); return true;
    case 21106:
        ShowPopupMenu(565, -1);
        InvalidateMatchingViews(ShareListChain(), false, -1, -1, 0xFFFFFFFF, nullptr);
        return true;
    case 26122:
        // The message reports the new state of the flag just toggled.
        switches.debugMode = !switches.debugMode;
        ShowMessage(switches.debugMode ? "Debug mode turning ON" : "Debug mode turning OFF");
        return true;
    case 26275: OpenExternal(AppPath("comms.log").string()); return true;
    case 26504: OpenCompanyPage(); return true;
    case 57668: frame_.WinHelp(0x168E7); return true;
    case 20929: frame_.WinHelp(0x151C1); return true;
    case 20930: frame_.WinHelp(0x151C2); return true;
    case 26121: frame_.WinHelp(0x16609); return true;
    case 26650:
        switches.notesVisible = !switches.notesVisible;
        InvalidateMatchingViews(ShareListChain(), false, -1, -1, 0xFFFFFFFF, nullptr);
        return true;
    case 26593: switches.emailOn = !switches.emailOn; return true;
    case 26655:
        // The desktop's calculator when the mode asks for it, the program's own when none starts.
        if (switches.calculatorMode >= 128 && OpenExternal(kDesktopCalculator))
            return true;
        if (FrameDialogs().calculator)
            FrameDialogs().calculator(switches.calculatorMode);
        return true;
    case 26640: case 27018: case 26705: requests_.ShowShareNews(); return true;
    case 26706: requests_.ShowPortfolioNews(); return true;
    case 26730: OnSlideShow(); return true;
    case 26741: case 26742: {
        ShareList* list = ActiveList();
        RecordCursor* entry = list ? CurrentEntry(list) : nullptr;
        // No current entry means nothing opens.
        if (!entry)
            return true;
        std::string text = FrameDialogs().shareColumnText(*entry, command == 26741 ? 113 : 114);
        OpenExternal(command == 26741 ? WebsiteLink(text) : MailLink(text));
        return true;
    }
    case 27213:
        // A new period changes every share's period high and low: the preset portfolios and the
        // lists restricted to new highs or lows are filled afresh, whatever list is current.
        if (FrameDialogs().highLowSettings()) {
            // The highs and lows are refilled first. Clearing filledMark then marks each list
            // restricted to new highs or lows to be filled again.
            RefillHighsAndLows();
            for (ShareList* l = ShareListChain(); l; l = l->next)
                if (l->newHighsOnly || l->newLowsOnly)
                    l->filledMark = 0;
            frame_.RefreshToolbars();
            UpdateAllViewGroups(-1, true, nullptr, false, false);
            InvalidateMatchingViews(ShareListChain(), false, -1, -1, 0xFFFFFFFF, nullptr);
        }
        return true;
    case 26265: SaveCurrentData(); return true;
    case 26756: OpenExternal(kProductSite); return true;
    case 26757: case 26759: case 26758: case 26776: {
        // Each forum command picks its group name, which is formatted into the forum address
        // below.
        const char* group = command == 26757 ? "general" : command == 26759 ? "datamining" : command == 26758 ? "support" : "realtime";
        char address[200];
        std::snprintf(address, sizeof address, kForumPage, group, "");
        OpenExternal(address);
        return true;
    }
    case 27256: ShowLicense(); return true;
    case 27255: OpenExternal(kFeedStatusPage); return true;
    case 27064: {
        char address[200];
        std::snprintf(address, sizeof address, kAgreementForm, "");
        OpenExternal(address);
        return true;
    }
    case 26806:
        // Only a stopped engine connects; any other state, disconnecting included, disconnects.
        if (RTEngineState == kEngineStopped)
            ConnectFeed();
        else
            DisconnectFeed();
        return true;
    case 26811:
        if (FrameDialogs().scheduleReconnect)
            FrameDialogs().scheduleReconnect();
        return true;
    // portfolios_ exists from the constructor onward, so no null check is needed.
    case 26537: portfolios_->RevertPortfolio(); return true;
    // Taken with no action here, so no dialog lookup happens for them.
    case 26740: case 27036: case 27039: return true;
    case kCommandIncomingMessage: OnIncomingMessage(); return true;
    case 27063:
        // Asked for by the feed as it connects, the agreement waits for a dialog already open (the
        // first-run feed levels, whose text says the agreements come next) and opens after it.
        if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            // The single-shot connection on qApp re-posts this command to the frame once the open
            // dialog finishes. If another modal dialog is open by then, it waits again.
            QObject::connect(open, &QDialog::finished, qApp, [] {
                if (MessageTarget* frame = MainFrameTarget())
                    PostProgramMessage(*frame, WM_COMMAND, 27063);
            }, Qt::SingleShotConnection);
            return true;
        }
        // The sheet packs its answers on Finish (PackAgreementAnswers) and stays open when they do
        // not fit; Cancel declines.
        if (!(*FindCommandDialog(27063))())
            ShowMessage(AgreementDeclinedText(), {}, MsgButtons::Ok, MsgIcon::Information);
        return true;
    case 26938:
        // Idle is cleared while the messages dialog is open, so OnIncomingMessage only beeps until
        // it closes.
        switches.messagingIdle = 0;
        (*FindCommandDialog(26938))();
        switches.messagingIdle = 1;
        return true;
    default:
        break;
    }
    const CommandDialog* dialog = FindCommandDialog(command);
    // False only when no dialog is registered, leaving the command to other targets.
    if (!dialog)
        return false;
    const bool accepted = (*dialog)();
    // Dialogs whose OK changes what every view shows repaint them all.
    if (accepted && (command == 21111 || command == 26400 || command == 26401 || command == 26402 || command == 26701 ||
                     command == 26707 || command == 26849 || command == 26850))
        InvalidateMatchingViews(ShareListChain(), false, -1, -1, 0xFFFFFFFF, nullptr);
    return true;
}

} // namespace qv
