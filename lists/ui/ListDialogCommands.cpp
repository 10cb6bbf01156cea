// The list dialogs' frame-wide commands.
#include "lists/ui/ListDialogCommands.h"

#include "core/Database.h"
#include "core/DateText.h"
#include "core/ColumnDef.h"
#include "core/ConfigState.h"
#include "core/Memory.h"
#include "core/ShareList.h"
#include "core/StatisticsPeriod.h"
#include "core/SystemDate.h"
#include "lists/ColumnDialogRules.h"
#include "lists/ListSettings.h"
#include "lists/ListSort.h"
#include "lists/TableFile.h"
#include "lists/ui/ColumnDialogs.h"
#include "lists/ui/ListDesignDlg.h"
#include "lists/ui/ListPagePrinter.h"
#include "lists/ui/ViewDetailWindow.h"
#include "lists/ui/ViewListBase.h"
#include "platform/Paths.h"
#include "platform/qt/PrintJobName.h"
#include "platform/qt/PrintTarget.h"
#include "shell/FrameDialogSeams.h"
#include "shell/LayoutSwitch.h"
#include "shell/PortfolioAdd.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/ModalDialog.h"
#include "views/CommandUpdate.h"
#include "views/FrameState.h"
#include "views/ViewBase.h"

#include <QPainter>
#include <QPrinter>

#include <cstring>

namespace qv {

// Returns true only when the statistics period in force differs afterwards, so accepting the same
// period returns false.
bool RunGlobalHighLowSettings(CMainFrame* frame)
{
    OptionBlockB& block = Config().optionsB;
    HighLowPeriod before = ReadHighLowPeriod(block, OptionBlockB::kGlobalHighLowPeriod);
    // Never set: the dialog opens on the period the statistics use.
    if (before == HighLowPeriod{}) {
        const StoredHighLowPeriod inForce = StoredStatisticsPeriod();
        before = {inForce.kind, inForce.value};
    }
    CHighLowSettingsDlg dialog(true, before, GetLatestTradingDate(0), frame);
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return false;
    HighLowPeriod after = dialog.period();
    // A period of kind 0 always stores 1 as its value.
    if (after.kind == 0)
        after.value = 1;
    WriteHighLowPeriod(block, OptionBlockB::kGlobalHighLowPeriod, after);
    // The old period is read after the option block is written but before SetStatisticsPeriod, so
    // the comparison sees only the statistics change.
    const StoredHighLowPeriod old = StoredStatisticsPeriod();
    SetStatisticsPeriod({after.kind, after.value});
    const StoredHighLowPeriod now = StoredStatisticsPeriod();
    return old.kind != now.kind || old.value != now.value;
}

namespace {

// The layout's bytes with its terminating zero.
std::vector<uint8_t> LayoutBytes(const uint8_t* layout)
{
    // A missing layout counts as empty: just the terminator.
    if (!layout)
        return {0};
    const uint8_t* p = layout;
    // Each entry's first byte is its length, so p hops from entry to entry. For the bytes
    // 3,x,x,2,y,0, p goes 0 → 3 → 5, stops on the zero and copies 6 bytes.
    while (*p)
        p += *p;
    return std::vector<uint8_t>(layout, p + 1);
}

// Only trade lists have a market; every other kind uses 0.
int MarketOf(ShareList* list, int kind) { return kind == kListKindTrades ? NormalisedTradeMarket(*list) : 0; }

// Uses the design's stored name when the kind has a table family and the setting is in range.
// Otherwise it gives a 1-based default, so setting 2 becomes 'Table 3'.
std::string SettingName(int kind, int setting)
{
    ConfigState& c = Config();
    TableFamily* family = nullptr;
    switch (kind) {
    case kListKindShares:
    case kListKindPortfolio: family = &c.listTables; break;
    case kListKindTransactions: family = &c.tranTables; break;
    case kListKindDealings: family = &c.dealTables; break;
    case kListKindDataMining: family = &c.dataMiningTables; break;
    case kListKindCash: family = &c.cashTables; break;
    case kListKindNews: family = &c.newsTables; break;
    default: break;
    }
    if (family && setting >= 0 && setting < kListSettings && family->designs[size_t(setting)].name)
        return *family->designs[size_t(setting)].name;
    return "Table " + std::to_string(setting + 1);
}

CViewBase* ActiveListView()
{
    CViewBase* view = MainFrameState().activeView;
    // Null unless the active view has a list whose kind supports a list design.
    return view && view->list && ListDesignAvailable(view->kind) ? view : nullptr;
}

} // namespace

bool ListDesignAvailable(int kind)
{
    switch (kind) {
    case kListKindShares:
    case kListKindPortfolio:
    case kListKindTransactions:
    case kListKindDealings:
    case kListKindDataMining:
    case kListKindCash:
    case kListKindNews:
    case kListKindTrades: return true;
    default: return false;
    }
}

void ApplyListDesign(ShareList* list, int kind, const TableDesign& design)
{
    const int setting = list->tableSetting;
    const int market = MarketOf(list, kind);
    // The style is copied in place, while a layout is replaced only when its bytes differ.
    if (TableStyle* style = SettingStyle(kind, setting, market))
        std::memcpy(style->data(), design.style.data(), design.style.size());
    if (LayoutBytes(SettingLayout(kind, setting, market)) != design.layout) {
        // A failed allocation keeps the old layout.
        auto* buffer = static_cast<uint8_t*>(ProCalloc(uint32_t(design.layout.size()), 1, "list design"));
        if (buffer) {
            std::memcpy(buffer, design.layout.data(), design.layout.size());
            SetLayoutPointer(list, kind, buffer);
        }
    }
    SetSettingSort(kind, setting, market, design.sort);
    // The current share stays current and in view, where it was when the sort did not move it.
    const RecordCursor* entry = CurrentEntry(list);
    const bool hasCurrent = entry && entry->record;
    // The record id and count are kept because SelectColumnSetting and the sort can reorder
    // entries.
    const uint32_t id = hasCurrent ? EntryRecordId(*entry) : 0;
    const uint32_t sub = hasCurrent ? entry->count : 0;
    const int32_t firstVisible = list->firstVisible;
    SelectColumnSetting(list, kind, setting, false, false);
    // A sort of 0 leaves the order from SelectColumnSetting.
    if (design.sort != 0)
        SortListByColumn(false, list, design.sort, false);
    if (hasCurrent) {
        // The current entry is found again by id and count. The old top row is restored, and
        // pendingScroll is set so the list scrolls on its next update.
        list->current = FindListEntryIndex(list->entries, list->capacity, id, sub);
        list->firstVisible = firstVisible;
        list->pendingScroll = 1;
    }
    // Marks every list view of this kind and setting for redraw.
    InvalidateMatchingViews(ShareListChain(), false, kind, setting, 0xFFFFFFFF, nullptr);
}

void RunListDesign(CMainFrame* frame, ShareList* list, int kind)
{
    const int setting = list->tableSetting;
    const int market = MarketOf(list, kind);
    TableDesign design;
    // The dialog is filled with the setting's style, layout bytes and sort. The callback sends
    // each applied design to ApplyListDesign for this list.
    if (const TableStyle* style = SettingStyle(kind, setting, market))
        std::memcpy(design.style.data(), style->data(), design.style.size());
    design.layout = LayoutBytes(SettingLayout(kind, setting, market));
    design.sort = int8_t(GetSettingSort(kind, setting, market));
    CListDesignDlg dialog(frame);
    dialog.SetData(design, kind, QString::fromStdString(SettingName(kind, setting)), setting, ProgramFolder(),
                   [list, kind](const TableDesign& d) { ApplyListDesign(list, kind, d); }, market);
    RunModalDialog(dialog);
}

namespace {

// The active view when it prints: a list table or the details page.
CViewBaseWnd* ActivePrintableView()
{
    CViewBase* view = MainFrameState().activeView;
    if (!view || !view->list)
        return nullptr;
    // A list table is tried first, then the details window; any other view gives null.
    if (auto* table = dynamic_cast<CViewListBase*>(view))
        return table;
    return dynamic_cast<CViewDetailWnd*>(view);
}

} // namespace

ListPrintSource PrintSourceOf(CViewBaseWnd& view)
{
    ListPrintSource source;
    // The details page has no page layout function; its painter ignores the page number.
    if (auto* details = dynamic_cast<CViewDetailWnd*>(&view)) {
        source.detailsView = true;
        source.drawPage = [details](QPainter& painter, const QRect& table, int) { details->PrintPage(painter, table); };
        return source;
    }
    auto* table = dynamic_cast<CViewListBase*>(&view);
    // The heading adds the latest database date only when one is set.
    source.heading = table->GetListTitle() + (LatestDatabaseDate ? "  " + FormatDate(LatestDatabaseDate) : std::string());
    source.layout = [table](QPainter& painter, const QRect& place) { return table->CountPrintPages(painter, place); };
    source.drawPage = [table](QPainter& painter, const QRect& place, int page) { table->DrawPrintPage(painter, place, page); };
    return source;
}

void PrintListView(CViewBaseWnd& view, bool preview, QWidget* parent)
{
    ShareList* list = view.list;
    if (!list)
        return;
    // Printing may move the top row and current entry, so both are saved and put back afterwards.
    const int32_t firstVisible = list->firstVisible;
    const int32_t current = list->current;
    const ListPrintSource source = PrintSourceOf(view);
    CListPagePrinter pages(source);
    if (preview) {
        pages.preview(parent);
    } else {
        QPrinter printer(QPrinter::HighResolution);
        NamePrintJob(printer);
        CPrintDialog dialog(&printer, parent);
        // The details page is one page, whatever range is typed.
        if (source.detailsView)
            dialog.setMinMax(1, 1);
        // Prints only when the dialog is accepted and the printer is usable.
        if (RunModalDialog(dialog) == QDialog::Accepted && PrintTargetUsable(printer))
            pages.print(printer);
    }
    list->firstVisible = firstVisible;
    list->current = current;
    view.InvalidateWindow();
}

void InstallListDialogCommands(CMainFrame& frame)
{
    // Hooks the high-low settings dialog into the frame's dialogs; the hook returns whether the
    // period changed.
    FrameDialogs().highLowSettings = [&frame] { return RunGlobalHighLowSettings(&frame); };
    frame.AddCommandHandler(
        [&frame](uint32_t command) {
            // Returns true when the command is handled here; false leaves it to other handlers.
            if (command == kCommandPrint || command == kCommandPrintPreview) {
                CViewBaseWnd* view = ActivePrintableView();
                if (!view)
                    return false;
                PrintListView(*view, command == kCommandPrintPreview, &frame);
                return true;
            }
            if (command == kCommandListDesign) {
                CViewBase* view = ActiveListView();
                if (!view)
                    return false;
                // A data-mining run works on the lists' layouts: the design waits until it ends.
                if (!DataMiningRunBusy)
                    RunListDesign(&frame, view->list, view->kind);
                // A list design asked for during a data-mining run is still reported as handled,
                // though nothing opens.
                return true;
            }
            return false;
        },
        [](CommandUi& ui) {
            // Enables a command only when it has a target; otherwise returns false and sets
            // nothing.
            if ((ui.command == kCommandPrint || ui.command == kCommandPrintPreview) && ActivePrintableView()) {
                ui.enabled = true;
                return true;
            }
            if (ui.command == kCommandListDesign && ActiveListView()) {
                ui.enabled = true;
                return true;
            }
            return false;
        });
}

} // namespace qv
