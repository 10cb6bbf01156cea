// The save, exit and restart check: a session changes what the program keeps, saves it with
// File > Save and exits; the next start prints the same state for the caller to compare. And the
// kill and restart check: a session changes chart work and dies; the next start prints it back.
#include "app/ui/RoundTripCheck.h"

#include "app/ui/ScriptedUse.h"
#include "chartmodel/GraphSettingLayout.h"
#include "chartmodel/IndicatorTable.h"
#include "chartmodel/PaneLayout.h"
#include "chartmodel/ui/ViewGraphEODWindow.h"
#include "chartmodel/AddedGraphEntries.h"
#include "chartmodel/AddedGraphSet.h"
#include "core/DayRecord.h"
#include "core/Memory.h"
#include "core/PriceSubRecords.h"
#include "lists/GraphSource.h"
#include "shell/ui/MenuWalk.h"
#include "core/CashAccounts.h"
#include "core/ConfigState.h"
#include "core/LinesAndTextFiles.h"
#include "core/DMFilter.h"
#include "core/FilterFile.h"
#include "core/Portfolio.h"
#include "core/ShareList.h"
#include "core/TransactionTypes.h"
#include "datamining/ui/DMControl.h"
#include "datamining/ui/ViewDataMining.h"
#include "lists/ListSettings.h"
#include "portfolio/Transaction.h"
#include "portfolio/ui/RecordTransaction.h"
#include "portfolio/ui/TransactionRecordDlg.h"
#include "shell/FrameMessages.h"
#include "shell/LayoutStateHooks.h"
#include "shell/LayoutWindow.h"
#include "shell/SettingCommands.h"
#include "shell/UserToolbars.h"
#include "shell/ui/AccelListBox.h"
#include "shell/ui/ChildWindow.h"
#include "shell/ui/DialogAnswerer.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/ToolbarDesign.h"
#include "tools/options/OptionSettings.h"
#include "views/FrameState.h"
#include "views/ViewBase.h"
#include "views/ViewKinds.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTabWidget>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {
namespace {

constexpr uint32_t kCommandSave = 26265;
constexpr uint32_t kCommandExit = 57665;
constexpr uint32_t kCommandNewToolbar = 26754;
constexpr uint32_t kCommandSelectCash = 26561;
constexpr int kShareListKind = 1;
constexpr int kTableSettings = 12;
constexpr int kMainLayout = 0; // a share list, a daily chart and three intraday charts
// Windows of the other kinds, each opened as the user opens a new window: those the records part
// works in (a trade list following the portfolio window's share, the portfolio, its transactions and
// the cash window) and the others, which the windows part opens.
constexpr uint32_t kRecordWindows[] = {kCommandNewTradeList, kCommandNewPortfolio, kCommandNewTransactions,
                                       kCommandNewCash};
constexpr uint32_t kOtherWindows[] = {kCommandNewDetails, kCommandNewTicker, kCommandNewSharesList};

void Say(const std::string& line) { std::fprintf(stderr, "Round trip: %s\n", line.c_str()); }

int RecordsOf(const Portfolio& p)
{
    int n = 0;
    for (const Transaction* t = p.transactions; t; t = t->next)
        n += t->type() != kLatestRowType;
    return n;
}

Portfolio* FirstHeldPortfolio()
{
    for (Portfolio* p = PortfolioChain(); p; p = p->next)
        if (p->type == kUserPortfolio && p->transactions)
            return p;
    return nullptr;
}

size_t ToolbarCount() { return ProgramToolbars().Count(); }

CChildWindow* WindowOfKind(CMainFrame& frame, int32_t kind)
{
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList())
        if (auto* child = qobject_cast<CChildWindow*>(sub); child && !child->isHidden() && child->kind() == kind)
            return child;
    return nullptr;
}

CViewGraphEODWnd* DailyChart(CMainFrame& frame)
{
    CChildWindow* child = WindowOfKind(frame, kViewDailyChart);
    return child ? dynamic_cast<CViewGraphEODWnd*>(child->widget()) : nullptr;
}

// The lines the daily chart draws on its price pane, where it draws them: a line the user drew must
// come back in the same place.
std::string ChartLines(CMainFrame& frame)
{
    CViewGraphEODWnd* chart = DailyChart(frame);
    if (!chart)
        return "no daily chart";
    chart->repaint();
    std::string text = chart->eod.BoxMode() ? "box chart lines" : "chart lines";
    for (const LineObject* o = chart->drawing.PaneObjects(kPanePrice).head; o; o = o->next)
        if (o->visible)
            text += " (" + std::to_string(o->screen[0].x) + "," + std::to_string(o->screen[0].y) + ")-(" +
                    std::to_string(o->screen[1].x) + "," + std::to_string(o->screen[1].y) + ")";
    return text;
}

// What the program keeps, one line each, in an order that does not depend on the run.
std::vector<std::string> State(CMainFrame& frame)
{
    std::vector<std::string> lines;
    for (const Portfolio* p = PortfolioChain(); p; p = p->next)
        if (p->type == kUserPortfolio || p->type == kGroupPortfolio)
            lines.push_back("portfolio " + std::to_string(p->number) + " \"" + p->name.str() + "\" " +
                            std::to_string(RecordsOf(*p)) + " records");
    for (const CashAccount* a = CashAccounts().head; a; a = a->next)
        lines.push_back("cash account " + std::to_string(a->number) + " \"" + a->name + "\" " +
                        std::to_string(a->dataSize) + " bytes");
    std::string bars = "toolbars";
    for (const auto& bar : ProgramToolbars().toolbars)
        bars += " \"" + bar->name + "\" side " + std::to_string(bar->dock) + " buttons " + std::to_string(bar->count);
    lines.push_back(bars);
    const ShareList* current = CurrentShareList();
    lines.push_back("current portfolio " + std::to_string(current && current->source ? current->source->number : -1));
    lines.push_back(std::string("current filter \"") + (CurrentFilter() ? CurrentFilter()->name : "") + "\"");
    std::string sorts = "list table sorts";
    for (int setting = 0; setting < kTableSettings; ++setting)
        sorts += " " + std::to_string(GetSettingSort(kShareListKind, setting));
    lines.push_back(sorts);
    std::vector<std::string> windows;
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList()) {
        auto* child = qobject_cast<CChildWindow*>(sub);
        if (!child || child->isHidden())
            continue;
        const QRect g = child->geometry();
        std::string shown;
        if (auto* view = dynamic_cast<CViewBase*>(child->widget()); view && view->list) {
            const RecordCursor* entry = CurrentEntry(view->list);
            shown = " share " + std::to_string(entry ? EntryRecordId(*entry) : view->list->currentId) + " setting " +
                    std::to_string(view->secondKey) + " sort " +
                    std::to_string((view->list->sortColumn + 1) * view->list->sortDirection) + " portfolio " +
                    std::to_string(view->list->source ? int(view->list->source->number) : -1);
            if (view->kind == kViewCash && GetLayoutStateHooks().saveCashAccount)
                shown += " account " + std::to_string(GetLayoutStateHooks().saveCashAccount(*view));
        }
        windows.push_back("window kind " + std::to_string(child->kind()) + " at " + std::to_string(g.left()) + "," +
                          std::to_string(g.top()) + " " + std::to_string(g.width()) + "x" +
                          std::to_string(g.height()) + shown +
                          (child == frame.mdiArea()->activeSubWindow() ? " active" : "") + " \"" +
                          child->windowTitle().toStdString() + "\"");
    }
    std::sort(windows.begin(), windows.end());
    lines.insert(lines.end(), windows.begin(), windows.end());
    lines.push_back(ChartLines(frame));
    return lines;
}

void SayState(CMainFrame& frame)
{
    for (const std::string& line : State(frame))
        Say("state: " + line);
}

void Check(const char* step, bool done) { Say(std::string(step) + (done ? ": done" : ": FAILED")); }

// A buy of 100 shares at 123p of the portfolio's first share, through the transaction dialog.
bool RecordABuy(CMainFrame& frame, Portfolio& portfolio)
{
    CDialogAnswerer answerer(CDialogAnswerer::Answer::Ok);
    answerer.SetHook([](QWidget& dialog) {
        if (!qobject_cast<CTransactionRecord*>(&dialog))
            return false;
        for (auto [id, text] : {std::pair{TransactionControl::Shares, "100"}, std::pair{TransactionControl::Price, "123"}})
            if (auto* edit = dialog.findChild<QLineEdit*>(QString::number(id))) {
                edit->setText(QString::fromLatin1(text));
                edit->textEdited(edit->text());
            }
        return false;
    });
    const int before = RecordsOf(portfolio);
    const bool stored =
        RecordTransaction(&portfolio, 1, portfolio.transactions->shareId(), portfolio.transactions->line(), 0, nullptr, &frame);
    SettleEvents(300);
    return stored && RecordsOf(portfolio) == before + 1;
}

// A new toolbar with one button, made in the toolbar designer and kept with its OK.
bool AddToolbarWithAButton(CMainFrame& frame)
{
    CDialogAnswerer answerer(CDialogAnswerer::Answer::Ok);
    answerer.SetHook([](QWidget& dialog) {
        if (auto* design = dynamic_cast<CToolbarDesign*>(&dialog); design && design->available()->count() > 0) {
            design->available()->setCurrentRow(0);
            design->AddSelected();
        }
        return false;
    });
    const size_t before = ToolbarCount();
    if (!ChooseMenuCommand(frame, kCommandNewToolbar))
        frame.OnCommand(kCommandNewToolbar);
    SettleEvents(300);
    return ToolbarCount() == before + 1 && ProgramToolbars().toolbars.size() > 0;
}

// The account the cash window shows, 0 for none.
uint32_t CashWindowAccount(CMainFrame& frame)
{
    CChildWindow* window = WindowOfKind(frame, kViewCash);
    auto* view = window ? dynamic_cast<CViewBase*>(window->widget()) : nullptr;
    return view && GetLayoutStateHooks().saveCashAccount ? GetLayoutStateHooks().saveCashAccount(*view) : 0;
}

// In the cash window, the second account (not the first, which the program shows by default) is
// chosen through "Select a Cash Account", as the user chooses one.
bool ChooseSecondCashAccount(CMainFrame& frame)
{
    CChildWindow* window = WindowOfKind(frame, kViewCash);
    const CashAccount* first = CashAccounts().head;
    if (!window || !first || !first->next)
        return false;
    frame.mdiArea()->setActiveSubWindow(window);
    SettleEvents(200);
    CDialogAnswerer answerer(CDialogAnswerer::Answer::Ok);
    answerer.SetHook([](QWidget& dialog) {
        if (auto* list = dialog.findChild<QListWidget*>(QStringLiteral("1061")); list && list->count() > 1) {
            list->setCurrentRow(1);
            list->item(1)->setSelected(true);
        }
        return false;
    });
    if (!ChooseMenuCommand(frame, kCommandSelectCash))
        return false;
    SettleEvents(300);
    return CashWindowAccount(frame) == first->next->number;
}

// The share the portfolio window shows, or 0.
uint32_t PortfolioWindowShare(CMainFrame& frame)
{
    CChildWindow* window = WindowOfKind(frame, kViewPortfolio);
    auto* view = window ? dynamic_cast<CViewBase*>(window->widget()) : nullptr;
    const RecordCursor* entry = view && view->list ? CurrentEntry(view->list) : nullptr;
    return entry ? EntryRecordId(*entry) : 0;
}

// A line drawn on the chart's price pane with Shift and a drag, as the user draws one.
bool DrawALine(CViewGraphEODWnd& chart)
{
    chart.repaint();
    const GraphPane* price = chart.FindPane(kPanePrice);
    if (!price)
        return false;
    const LineObject* before = chart.drawing.PaneObjects(kPanePrice).head;
    const int w = price->right - price->left, h = price->bottom - price->top;
    const QPoint from(price->left + w * 3 / 10, price->top + h * 7 / 10), to(price->left + w * 7 / 10, price->top + h * 3 / 10);
    auto send = [&chart](QEvent::Type type, QPoint at) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, QPointF(at), QPointF(chart.mapToGlobal(at)), button, held, Qt::ShiftModifier);
        QApplication::sendEvent(&chart, &event);
    };
    send(QEvent::MouseMove, from);
    send(QEvent::MouseButtonPress, from);
    send(QEvent::MouseMove, (from + to) / 2);
    send(QEvent::MouseMove, to);
    send(QEvent::MouseButtonRelease, to);
    SettleEvents(300);
    chart.repaint();
    const LineObject* line = chart.drawing.PaneObjects(kPanePrice).head;
    return line && line != before && line->visible && !chart.drawing.placing();
}

// The daily chart turned to point and figure (Graph Design's style 5) and a line drawn on it.
bool DrawALineOnPointAndFigure(CMainFrame& frame)
{
    CViewGraphEODWnd* chart = DailyChart(frame);
    if (!chart || !chart->ActiveSetting())
        return false;
    graphsetting::SetU8(*chart->ActiveSetting(), graphsetting::kPriceDisplay, 5);
    chart->NotifyGraphSettings(0);
    SettleEvents(300);
    chart->repaint();
    return chart->eod.BoxMode() && DrawALine(*chart);
}

// Handles events until the condition holds, however long a loaded machine takes (a minute at most).
bool SettleUntil(const std::function<bool()>& condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 60000)
            return false;
        SettleEvents(50);
    }
    return true;
}

// Opens a window by each command as the user does; how many opened.
size_t OpenWindows(CMainFrame& frame, std::span<const uint32_t> commands)
{
    size_t opened = 0;
    for (uint32_t command : commands) {
        const qsizetype before = frame.mdiArea()->subWindowList().size();
        if (ChooseMenuCommand(frame, command)) {
            SettleEvents(300);
            opened += frame.mdiArea()->subWindowList().size() > before;
        }
    }
    return opened;
}

// Down to another share in the portfolio window, as the user moves in it (up when the window opened
// on its last rows, which depends on the day's prices): the Buy and the restart must keep that share,
// not go back to the portfolio's first row. The share chosen, or 0.
uint32_t ChooseAnotherPortfolioShare(CMainFrame& frame)
{
    SettleUntil([&frame] { return PortfolioWindowShare(frame) != 0; });
    const uint32_t first = PortfolioWindowShare(frame);
    if (CChildWindow* portfolio = WindowOfKind(frame, kViewPortfolio); portfolio && portfolio->widget()) {
        frame.mdiArea()->setActiveSubWindow(portfolio);
        auto* view = dynamic_cast<CViewBase*>(portfolio->widget());
        SettleUntil([view] { return MainFrameState().activeView == view; });
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
            for (int i = 0; i < 2 && PortfolioWindowShare(frame) == first; ++i) {
                QKeyEvent press(QEvent::KeyPress, key, Qt::ShiftModifier);
                QApplication::sendEvent(portfolio->widget(), &press);
            }
        }
        SettleEvents(200);
    }
    const uint32_t chosen = PortfolioWindowShare(frame);
    if (chosen == 0 || chosen == first)
        Say("the portfolio window stayed on share " + std::to_string(first) + " (now " + std::to_string(chosen) +
            ", active view " + (MainFrameState().activeView ? "set" : "none") + ")");
    Check("another share chosen in the portfolio window", chosen != 0 && chosen != first);
    return chosen;
}

void ChangeAndSave(CMainFrame& frame, RoundTripParts parts)
{
    SetUnattendedDialogsRun(true);
    SettleEvents(300);
    Check("main layout", ChooseMenuCommand(frame, kCommandFirstLayout + kMainLayout) &&
                             frame.mdiArea()->subWindowList().size() > 1);
    SettleEvents(500);
    uint32_t chosen = 0;
    if (parts & kRoundTripWindows)
        Check("the windows of the other kinds opened", OpenWindows(frame, kOtherWindows) == std::size(kOtherWindows));
    if (parts & kRoundTripRecords) {
        Check("the windows of the records opened", OpenWindows(frame, kRecordWindows) == std::size(kRecordWindows));
        chosen = ChooseAnotherPortfolioShare(frame);
    }
    if (parts & kRoundTripWindows) {
        if (QMdiSubWindow* moved = frame.mdiArea()->subWindowList().value(0))
            moved->setGeometry(moved->geometry().translated(7, 5));
    }
    if (parts & kRoundTripChart) {
        if (CChildWindow* chart = WindowOfKind(frame, kViewDailyChart)) {
            frame.mdiArea()->setActiveSubWindow(chart);
            SettleEvents(200);
            Check("graph setting chosen", ChooseMenuCommand(frame, kCommandFirstSetting + 2));
            SettleEvents(300);
            Check("a line drawn on the point and figure chart", DrawALineOnPointAndFigure(frame));
        } else {
            Check("graph setting chosen", false);
        }
    }

    Portfolio* held = FirstHeldPortfolio();
    if (parts & kRoundTripRecords) {
        Check("transaction recorded", held && RecordABuy(frame, *held));
        Check("the portfolio window stays on its share after the Buy", PortfolioWindowShare(frame) == chosen);
        Check("another cash account chosen in the cash window", ChooseSecondCashAccount(frame));
    }
    if (parts & kRoundTripChart) {
        Check("toolbar added", AddToolbarWithAButton(frame));
        if (FilterList().size() > 1)
            SetCurrentFilter(FilterList()[FilterList().front().get() == CurrentFilter() ? 1 : 0].get());
    }
    const size_t toolbars = ToolbarCount();
    SettleEvents(300);

    const std::vector<std::string> before = State(frame);
    const int records = held ? RecordsOf(*held) : 0;
    Check("File > Save", ChooseMenuCommand(frame, kCommandSave));
    SettleEvents(500);
    Check("the transactions stay after Save", held && RecordsOf(*held) == records);
    Check("the toolbars stay after Save", ToolbarCount() == toolbars && toolbars > 0);
    Check("nothing else changed by Save", State(frame) == before);
    // Window > Window layouts: the layout saved and restored from the file brings back the same
    // windows, accounts, portfolios, shares and sorts.
    Check("Window layouts > Save just this window layout", ChooseMenuCommand(frame, kCommandSaveLayout));
    SettleEvents(300);
    Check("Window layouts > Restore the current window layout", ChooseMenuCommand(frame, kCommandRestoreLayout));
    // A restore opens its windows and then fills them as their data comes, so the check waits for
    // the saved state and, where it never comes, names both sides of every difference.
    SettleUntil([&frame, &before] {
        return (!WindowOfKind(frame, kViewPortfolio) || PortfolioWindowShare(frame) != 0) && State(frame) == before;
    });
    const std::vector<std::string> restored = State(frame);
    for (const std::string& line : restored)
        if (std::find(before.begin(), before.end(), line) == before.end())
            Say("restored differently: " + line);
    for (const std::string& line : before)
        if (std::find(restored.begin(), restored.end(), line) == restored.end())
            Say("saved as: " + line);
    Check("the layout restored as it was saved", restored == before);
    SayState(frame);
}


// ---- The kill and restart check -------------------------------------------------------------------

constexpr uint32_t kCommandCandlesticks = 27122;
constexpr uint32_t kCommandOneDayBars = 26731;
constexpr uint32_t kCommandLimitToAYear = 26746;
constexpr uint32_t kCommandFirstMovingAverage = 26760;
constexpr uint32_t kCommandShareStopLoss = 26514;
constexpr uint32_t kCommandOptions = 21140;
constexpr uint32_t kCommandCopyCriterion = 26692;
constexpr int kDataMiningLayout = 4;

uint32_t Fnv(const uint8_t* bytes, size_t size, uint32_t hash = 2166136261u)
{
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

// The chart work as the program holds it: every daily graph setting (all but the added graphs'
// run-time data words), every daily drawing item and the setting records (stop-losses among them)
// as a save writes them.
std::vector<std::string> ChartWork()
{
    namespace gs = graphsetting;
    std::vector<std::string> lines;
    const auto& graphs = Config().dailyGraphs.records;
    for (size_t i = 0; i < graphs.size(); ++i) {
        const GraphSetting& g = graphs[i];
        uint32_t hash = Fnv(g.data(), gs::kAddedGraphs);
        hash = Fnv(g.data() + gs::kShowFutureBars, GraphSetting::kSize - gs::kShowFutureBars, hash);
        lines.push_back("setting " + std::to_string(i + 1) + " display " + std::to_string(gs::U8(g, gs::kPriceDisplay)) +
                        " bars " + std::to_string(gs::U8(g, gs::kBarPeriod)) + " range " +
                        Hex(LoadU32(g.data() + gs::kDateRange)) + Hex(LoadU32(g.data() + gs::kDateRange + 4)) +
                        " first average " + Hex(gs::LineWord(g, 0)) + " record " + Hex(hash));
    }
    std::vector<std::string> drawings;
    LinesAndTextStore().ForEachItem([&drawings](const KeyedItemKey& key, const uint8_t* blob) {
        if ((key.kind == 0 || key.kind == 5) && BlobLength(blob) > kBlobLengthBytes)
            drawings.push_back("drawings " + Hex(key.share) + " kind " + std::to_string(key.kind) + " " + Hex(key.subKey) +
                               " bytes " + std::to_string(BlobLength(blob)) + " " + Hex(Fnv(blob, BlobLength(blob))));
    });
    std::sort(drawings.begin(), drawings.end());
    lines.insert(lines.end(), drawings.begin(), drawings.end());
    Blob records = KeyedItemStore::SettingRecordsBlob();
    lines.push_back("setting records bytes " + std::to_string(BlobLength(records.get())) + " " +
                    Hex(Fnv(records.get(), BlobLength(records.get()))));
    return lines;
}

// Beside the chart work, what other changes keep at once: the options with the page the sheet was
// left on, and the data-mining filters as their file holds them (but for the mark that a filter's
// results are out of date, which only makes the next start apply it again).
std::vector<std::string> OtherWorkKeptAtOnce()
{
    std::vector<std::unique_ptr<DMFilter>> copies;
    const DMFilter* current = nullptr;
    for (const auto& filter : FilterList()) {
        copies.push_back(std::make_unique<DMFilter>(*filter));
        copies.back()->flags &= uint8_t(~kFilterOutOfDate);
        if (filter.get() == CurrentFilter())
            current = copies.back().get();
    }
    const std::vector<uint8_t> filters = BuildFilterFile(copies, current);
    return {"options export " + std::to_string(PriceFileSettings().exportFormat2) + " sheet page " +
                std::to_string(RememberedOptionsPage()),
            "filters " + std::to_string(FilterList().size()) + " bytes " + std::to_string(filters.size()) + " " +
                Hex(Fnv(filters.data(), filters.size()))};
}

void SayChartWork()
{
    for (const std::string& line : ChartWork())
        Say("chart work: " + line);
    for (const std::string& line : OtherWorkKeptAtOnce())
        Say("chart work: " + line);
}

// The windows open, each with its kind and its place in the window area, in the area's order.
void SayWindows(CMainFrame& frame)
{
    std::vector<std::string> lines;
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList(QMdiArea::CreationOrder))
        if (auto* child = qobject_cast<CChildWindow*>(sub); child && !child->isHidden()) {
            const QRect r = child->geometry();
            lines.push_back("window kind " + std::to_string(child->kind()) + " at " + std::to_string(r.x()) + "," +
                            std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" + std::to_string(r.height()));
        }
    std::sort(lines.begin(), lines.end());
    for (const std::string& line : lines)
        Say("chart work: " + line);
}

// The active window moved and made smaller, as a drag of its caption and its corner does; the drag
// ends as the user's does, with the button's release over the window.
bool MoveTheActiveWindow(CMainFrame& frame)
{
    QMdiSubWindow* sub = frame.mdiArea()->activeSubWindow();
    if (!sub || sub->isMaximized())
        return false;
    const QRect before = sub->geometry();
    sub->setGeometry(before.x() + 23, before.y() + 17, std::max(before.width() - 31, 120), std::max(before.height() - 19, 90));
    const QPointF corner(sub->width() - 2, sub->height() - 2);
    QMouseEvent release(QEvent::MouseButtonRelease, corner, sub->mapToGlobal(corner), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(sub, &release);
    SettleEvents(300);
    return sub->geometry() != before;
}

// A chart command as the user chooses it, its dialog (if any) answered with OK.
void RunChartCommand(CMainFrame& frame, uint32_t command)
{
    CDialogAnswerer answerer(CDialogAnswerer::Answer::Ok);
    if (!ChooseMenuCommand(frame, command))
        frame.OnCommand(command);
    SettleEvents(300);
}

bool AddIndicator(CMainFrame& frame, CViewGraphEODWnd& chart, uint8_t type)
{
    for (const IndicatorAddCommand& add : IndicatorAddCommands())
        if (add.type == type) {
            const std::string before = ChartWork()[size_t(chart.SettingIndex())];
            RunChartCommand(frame, add.command);
            return ChartWork()[size_t(chart.SettingIndex())] != before;
        }
    return false;
}

// Tools > Options > Export: "Do not include a header line" ticked, then OK, the sheet left on that page.
bool TickAnExportOption(CMainFrame& frame)
{
    const uint8_t before = PriceFileSettings().exportFormat2;
    CDialogAnswerer answerer(CDialogAnswerer::Answer::Ok);
    answerer.SetHook([](QWidget& dialog) {
        auto* tabs = dialog.findChild<QTabWidget*>();
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
            if (!tabs || !box->text().startsWith("Do not include a header line"))
                continue;
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(box))
                    tabs->setCurrentIndex(i);
            box->click();
            return PressOk(dialog);
        }
        return false;
    });
    frame.OnCommand(kCommandOptions);
    SettleEvents(300);
    return PriceFileSettings().exportFormat2 != before;
}

// In the Data Mining layout, the current filter's first criterion copied, as its row's menu does.
bool CopyACriterion(CMainFrame& frame)
{
    Check("data mining layout", ChooseMenuCommand(frame, kCommandFirstLayout + kDataMiningLayout));
    SettleEvents(500);
    CChildWindow* window = WindowOfKind(frame, kViewDataMining);
    auto* view = window ? dynamic_cast<CViewDataMining*>(window->widget()) : nullptr;
    const DMFilter* filter = CurrentFilter();
    if (!view || !view->panel() || !filter || filter->criteria.empty())
        return false;
    const size_t before = filter->criteria.size();
    CDialogAnswerer answerer(CDialogAnswerer::Answer::Ok);
    view->panel()->RunCommand(kCommandCopyCriterion, 0);
    SettleEvents(300);
    return CurrentFilter() == filter && filter->criteria.size() == before + 1;
}

// The daily chart of the main layout, active, on Setting 1; null when there is none.
CViewGraphEODWnd* ActiveDailyChartOnSettingOne(CMainFrame& frame)
{
    SetUnattendedDialogsRun(true);
    SettleEvents(300);
    Check("main layout", ChooseMenuCommand(frame, kCommandFirstLayout + kMainLayout));
    SettleEvents(500);
    CChildWindow* window = WindowOfKind(frame, kViewDailyChart);
    CViewGraphEODWnd* chart = DailyChart(frame);
    if (!window || !chart) {
        Check("a daily chart", false);
        return nullptr;
    }
    frame.mdiArea()->setActiveSubWindow(window);
    SettleEvents(200);
    Check("Setting 1 chosen", ChooseMenuCommand(frame, kCommandFirstSetting) && chart->SettingIndex() == 0);
    SettleEvents(300);
    return chart;
}

// Setting 1 of the daily chart made candlesticks of one day a bar over the last year, with the
// first moving average, RSI and MACD, a stop-loss for the share and a line drawn; Setting 3 turned to point and figure with a
// line drawn. Each change as the user makes it; then the program dies with no exit at all.
void ChangeAndDie(CMainFrame& frame)
{
    namespace gs = graphsetting;
    CViewGraphEODWnd* chart = ActiveDailyChartOnSettingOne(frame);
    if (!chart)
        return;
    for (uint32_t command : {kCommandCandlesticks, kCommandOneDayBars, kCommandLimitToAYear, kCommandFirstMovingAverage})
        RunChartCommand(frame, command);
    const GraphSetting& first = *chart->ActiveSetting();
    Check("candlesticks of one day a bar", gs::U8(first, gs::kPriceDisplay) == 4 && gs::U8(first, gs::kBarPeriod) == 1);
    Check("the range limited", gs::U16(first, gs::kDateRangeFlags) != 0);
    Check("the first moving average shown", (gs::LineWord(first, 0) >> 30) != 0);
    Check("RSI added", AddIndicator(frame, *chart, IndicatorType::RSI));
    Check("MACD added", AddIndicator(frame, *chart, IndicatorType::MACD));
    const std::string recordsBefore = ChartWork().back();
    RunChartCommand(frame, kCommandShareStopLoss);
    Check("a stop-loss set for the share", ChartWork().back() != recordsBefore);
    Check("a trend line drawn", DrawALine(*chart));
    Check("Setting 3 chosen", ChooseMenuCommand(frame, kCommandFirstSetting + 2));
    SettleEvents(300);
    Check("a line drawn on the point and figure chart", DrawALineOnPointAndFigure(frame));
    Check("an export option ticked in the Options sheet", TickAnExportOption(frame));
    Check("a filter criterion copied", CopyACriterion(frame));
    Check("a window moved", MoveTheActiveWindow(frame));
    SayChartWork();
    SayWindows(frame);
    std::fflush(stderr);
    std::raise(SIGKILL);
}

// ---- Add a Portfolio with the saves on, and a restore before a kill --------------------------------

constexpr uint32_t kCommandAddPortfolioGraph = 26060;
constexpr uint32_t kCommandOhlcBars = 27121;
constexpr uint32_t kCommandRemoveFirstGraph = 25081;

std::vector<std::pair<uint16_t, float>> DaysOf(uint8_t* record)
{
    std::vector<std::pair<uint16_t, float>> out;
    RecordCursor cursor{record, 0};
    DayRecord* days = nullptr;
    const int32_t count = DecodePriceHistory(&cursor, &days, 0, false, true);
    for (int32_t i = 0; days && i < count && days[i].date != 0; ++i)
        out.emplace_back(days[i].date, days[i].close);
    ProFree(days);
    return out;
}

// What Graph Value in the portfolio window charts for its portfolio.
std::vector<std::pair<uint16_t, float>> GraphValueDays(CViewBase& portfolioView)
{
    uint8_t* record = nullptr;
    if (!BuildGraphSourceRecord(record, portfolioView, kSourcePortfolioValue))
        return {};
    auto days = DaysOf(record);
    ProFree(record);
    return days;
}

// Graph > Add a Portfolio on the daily chart, with every change saved at once as in any run: the
// chart then holds the portfolio's line under its name, the same days and values as Graph Value
// charts, and Remove Graph offers it by name.
void AddAPortfolio(CMainFrame& frame)
{
    Check("a portfolio window", ChooseMenuCommand(frame, kCommandNewPortfolio));
    SettleEvents(500);
    CChildWindow* portfolioWindow = WindowOfKind(frame, kViewPortfolio);
    auto* portfolioView = portfolioWindow ? dynamic_cast<CViewBase*>(portfolioWindow->widget()) : nullptr;
    const Portfolio* portfolio = portfolioView && portfolioView->list ? portfolioView->list->source : nullptr;
    CViewGraphEODWnd* chart = ActiveDailyChartOnSettingOne(frame);
    if (!chart || !portfolio) {
        Check("a portfolio and a chart", false);
        return;
    }
    const std::string name = "Portfolio: " + std::string(portfolio->name.str());
    RunChartCommand(frame, kCommandAddPortfolioGraph);
    chart->repaint();
    SettleEvents(300);
    const AddedGraphSlot& slot = chart->eod.addedGraphs().slot(0);
    Say("added graph 1: id " + Hex(ReadAddedGraph(*chart->ActiveSetting(), 0).id) + " name \"" + slot.name + "\" days " +
        std::to_string(slot.days.size()) + " values " + std::to_string(slot.values.size()));
    Check("the portfolio's graph added under its name", slot.name == name && !slot.values.empty());
    std::vector<std::pair<uint16_t, float>> added;
    for (const DayRecord& day : slot.days)
        added.emplace_back(day.date, day.close);
    const auto graphValue = GraphValueDays(*portfolioView);
    Check("the same days and values as Graph Value", !added.empty() && added == graphValue);
    bool offered = false;
    for (const MenuCommandItem& item : OpenMenusAsUser(*frame.menuBar()))
        if (item.command == kCommandRemoveFirstGraph)
            offered = item.action->isEnabled() && item.action->text().contains(QString::fromStdString(name));
    Check("Remove Graph offers it", offered);
}

// Setting 1 changed (each change saved at once to the interim copy), then "Restore this setting":
// the chart work printed is what the restore left, and the program dies.
void ChangeRestoreAndDie(CMainFrame& frame)
{
    CViewGraphEODWnd* chart = ActiveDailyChartOnSettingOne(frame);
    if (!chart)
        return;
    const std::string saved = ChartWork()[0];
    // Another price display than the one saved, whichever that is.
    RunChartCommand(frame, kCommandOhlcBars);
    if (ChartWork()[0] == saved)
        RunChartCommand(frame, kCommandCandlesticks);
    Check("Setting 1 changed", ChartWork()[0] != saved);
    RunChartCommand(frame, kCommandRestoreSetting);
    Check("Setting 1 restored", ChartWork()[0] == saved);
    SayChartWork();
    std::fflush(stderr);
    std::raise(SIGKILL);
}

} // namespace

RoundTripParts ParseRoundTripParts(const char* text)
{
    const std::string_view name = text ? text : "";
    return name == "windows" ? kRoundTripWindows
           : name == "chart" ? kRoundTripChart
           : name == "records" ? kRoundTripRecords
                               : kRoundTripAll;
}

void RunRoundTrip(CMainFrame& frame, int phase, RoundTripParts parts)
{
    SettleEvents(500);
    if (phase == 1)
        ChangeAndSave(frame, parts);
    else
        SayState(frame);
    Check("exit", ChooseMenuCommand(frame, kCommandExit));
}

namespace {

// Phase 1 makes its changes and dies by `die`; phase 2 says what came back (with the windows when
// asked) and exits.
void RunKillPhases(CMainFrame& frame, int phase, void (*die)(CMainFrame&), bool windows)
{
    SettleEvents(500);
    if (phase == 1) {
        die(frame);
        return;
    }
    SayChartWork();
    if (windows)
        SayWindows(frame);
    Check("exit", ChooseMenuCommand(frame, kCommandExit));
}

} // namespace

void RunKillCheck(CMainFrame& frame, int phase) { RunKillPhases(frame, phase, ChangeAndDie, true); }

void RunAddedPortfolioCheck(CMainFrame& frame)
{
    SettleEvents(500);
    AddAPortfolio(frame);
    Check("exit", ChooseMenuCommand(frame, kCommandExit));
}

void RunRestoreKillCheck(CMainFrame& frame, int phase) { RunKillPhases(frame, phase, ChangeRestoreAndDie, false); }

// The column records of the list and data-mining tables: what a first start fits to the screen.
void RunTablesAtStart(CMainFrame& frame, bool kill)
{
    SettleEvents(200);
    for (const TableFamily* family : {&Config().listTables, &Config().dataMiningTables}) {
        const char* name = family == &Config().listTables ? "list" : "data mining";
        for (size_t i = 0; i < family->designs.size(); ++i) {
            const std::vector<uint8_t>& chain = family->designs[i].chain;
            Say(std::string("tables: ") + name + " " + std::to_string(i + 1) + " bytes " + std::to_string(chain.size()) +
                " " + Hex(Fnv(chain.data(), chain.size())));
        }
    }
    std::fflush(stderr);
    if (kill)
        std::raise(SIGKILL);
    Check("exit", ChooseMenuCommand(frame, kCommandExit));
}

} // namespace qv
