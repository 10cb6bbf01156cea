// The closing sweep: windows closed under the operations that pump events from their code.
#include "app/ui/ClosingSweep.h"

#include "app/ui/ScriptedUse.h"
#include "chartmodel/PortfolioSeriesCache.h"
#include "core/ConfigRecords.h"
#include "core/ConfigState.h"
#include "core/DMFilter.h"
#include "core/RecordLists.h"
#include "datamining/FilterEvaluation.h"
#include "datamining/FilterValues.h"
#include "datamining/ui/RandomReturnsDlg.h"
#include "lists/ListRows.h"
#include "news/NewsDatabase.h"
#include "news/NewsLock.h"
#include "news/NewsRecords.h"
#include "platform/MessageDispatch.h"
#include "platform/qt/WindowDeletionHold.h"
#include "resources/MessageIds.h"
#include "shell/FrameDialogSeams.h"
#include "shell/FrameMessages.h"
#include "shell/ViewRequest.h"
#include "shell/ui/ChildWindow.h"
#include "shell/ui/DialogAnswerer.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/StatusBarEx.h"
#include "shell/ui/WindowFactory.h"
#include "tools/options/OptionSettings.h"
#include "tools/ui/PriceImportCommands.h"
#include "views/FrameState.h"
#include "views/ViewBase.h"
#include "views/ViewKinds.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace qv {
namespace {

constexpr uint32_t kCommandShareNews = 26640;
constexpr uint32_t kCommandSlideShow = 26730;
constexpr uint32_t kCommandImportShare = 26198;
constexpr uint32_t kCommandImportFolder = 26210;
constexpr uint32_t kCommandMonteCarlo = 26900;
constexpr uint32_t kCommandAddAdvanceDecline = 26368; // Graph > Add indicator: the first market breadth study
// A market breadth build shows its progress, and pumps, above this many shares.
constexpr size_t kBreadthProgressAbove = 1000;
constexpr uint32_t kNewsShareSearchOption = 1u << 13;
// A price file this long is read with its progress window up, which pumps at every 4 MiB read: a
// window closed at the first pump would be deleted at the next one, were deletions not held.
constexpr size_t kLongImportBytes = 3 * (size_t(1) << 22) + 4096;

void Settle()
{
    SettleEvents(50);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// The news index taken away, so that the next share search indexes every day again, with the
// share-search option on: a share's news is then found by a search, which indexes first.
void UnindexNews()
{
    NewsDatabase& news = TheNewsDatabase();
    AcquireNewsWrite();
    news.clearIndex();
    NewsHeader& header = news.catalogue().header;
    header.setU32(news_header::kOptions, header.u32(news_header::kOptions) | kNewsShareSearchOption);
    ReleaseNewsWrite();
}

// A fresh All list, alone and active, as a user opens it from the Window menu.
bool StartFromList(CMainFrame& frame)
{
    frame.OnCommand(kCommandCloseAllWindows);
    Settle();
    frame.OnCommand(kCommandNewAllList);
    Settle();
    return MainFrameState().activeKind == kViewList;
}

struct Operation {
    const char* name = "";
    std::function<void(CMainFrame&)> open = nullptr; // before each run: the window it runs in, say
    std::function<void(CMainFrame&)> start = nullptr;
    bool dialogsRun = false;               // its dialogs run their modal loops, answered so
    CDialogAnswerer::Answer answer = CDialogAnswerer::Answer::Cancel;
    // The close is armed by the operation itself where its own pumping starts (past the modal loop
    // of the dialog it runs in), not before its command.
    bool armsItself = false;
    // After the run the window was closed under: whether the operation went on to its end.
    std::function<bool()> ended = nullptr;
    // False for an operation that must not pump at all (one run inside a window's painting): it is
    // run once, checked not to have pumped and to have ended.
    bool pumps = true;
};

void OpenNews(CMainFrame& frame)
{
    frame.OnCommand(kCommandNewNews);
    Settle();
}

void OpenDataMining(CMainFrame& frame)
{
    frame.OnCommand(kCommandNewDataMining);
    Settle();
}

// Every computed filter value dropped, so that the next filter run computes its values again with
// its progress window up.
void EmptyFilterValues()
{
    ResetValueCacheMarks();
    TrimValueCache();
}

// The data-mining window on a filter whose run computes values (a moving average, a past price):
// opened, the first such filter made current and run once, as the user chooses it.
void OpenDataMiningOnComputedFilter(CMainFrame& frame)
{
    OpenDataMining(frame);
    EmptyFilterValues();
    for (const auto& filter : FilterList())
        if (EstimateFilterWork(filter->criteria) > 0) {
            SetCurrentFilter(filter.get());
            break;
        }
    if (CViewBase* view = MainFrameState().activeView)
        SendProgramMessage(*view, WM_COMMAND, ID_REFRESH);
    Settle();
}

void RunFilter(CMainFrame&)
{
    EmptyFilterValues();
    if (DMFilter* filter = CurrentFilter())
        filter->flags |= kFilterOutOfDate;
    if (CViewBase* view = MainFrameState().activeView)
        SendProgramMessage(*view, WM_COMMAND, ID_REFRESH);
}

bool FilterRunEnded()
{
    const DMFilter* filter = CurrentFilter();
    return filter && EstimateFilterWork(filter->criteria) == 0 && !(filter->flags & kFilterOutOfDate);
}

// The market groups' shares served as many times over as a database of more than a thousand lines
// holds (the demo holds about 300), so that a breadth build shows its progress; the group last
// asked for is kept.
int32_t& BreadthGroupAskedFor()
{
    static int32_t group = -1;
    return group;
}

void ServeManyShares(bool many)
{
    if (!many) {
        SetMarketGroupRows(MarketGroupRowsOf);
        return;
    }
    SetMarketGroupRows([](int32_t group) {
        BreadthGroupAskedFor() = group;
        const std::vector<RecordCursor> once = MarketGroupRowsOf(group);
        std::vector<RecordCursor> rows;
        while (!once.empty() && rows.size() <= kBreadthProgressAbove)
            rows.insert(rows.end(), once.begin(), once.end());
        return rows;
    });
}

// A daily chart with the first market breadth study added, as Graph > Add indicator adds it.
void OpenChartWithBreadth(CMainFrame& frame)
{
    frame.OnCommand(kCommandNewDailyChart);
    Settle();
    CDialogAnswerer answerer(CDialogAnswerer::Answer::Ok);
    SetUnattendedDialogsRun(true);
    frame.OnCommand(kCommandAddAdvanceDecline);
    SetUnattendedDialogsRun(false);
    Settle();
}

// The breadth series dropped and the active chart drawn at once: its drawing builds the series again.
void DrawBreadthAnew(CMainFrame&)
{
    SeriesCache().Clear();
    BreadthGroupAskedFor() = -1;
    if (CChildWindow* child = CWindowFactory::ChildOf(MainFrameState().activeView); child && child->widget())
        child->widget()->repaint();
}

bool BreadthBuilt()
{
    const BreadthSeriesEntry* entry = SeriesCache().Find(BreadthSeriesKey{false, 0, BreadthGroupAskedFor()});
    return BreadthGroupAskedFor() >= 0 && entry && !entry->records.empty() && !SeriesCache().Building();
}

QString StatusText(CMainFrame& frame)
{
    return frame.statusBarEx() ? frame.statusBarEx()->PaneText(0) : QString();
}

void ClearStatus(CMainFrame& frame)
{
    if (frame.statusBarEx())
        frame.statusBarEx()->SetPaneText(0, QString());
}

// A copy of the first price file of the import folder made long with blank lines at its end, so that
// its reading pumps; the path, or empty when there is none.
std::filesystem::path WriteLongPriceFile()
{
    std::error_code error;
    const std::filesystem::path folder = StoredImportFolder();
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".csv" || entry.path().stem().string().starts_with("Closing sweep"))
            continue;
        const std::filesystem::path path = folder / "Closing sweep long file.csv";
        std::ifstream in(entry.path(), std::ios::binary);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << in.rdbuf() << '\n' << std::string(kLongImportBytes, '\n');
        return out ? path : std::filesystem::path();
    }
    return {};
}

// Closes the window active at the first pump after it is armed, as its close box does: the close
// reaches the window from the queue the pump dispatches, as a click on the box would.
class CloseAtPump {
public:
    CloseAtPump()
    {
        SetPumpHook([this] {
            if (!armed_)
                return;
            armed_ = false;
            pumped_ = true;
            CChildWindow* child = CWindowFactory::ChildOf(MainFrameState().activeView);
            if (!child)
                return;
            closed_ = child;
            kind_ = MainFrameState().activeView->kind;
            QMetaObject::invokeMethod(child, [child] { child->close(); }, Qt::QueuedConnection);
        });
    }
    ~CloseAtPump() { SetPumpHook({}); }

    void Arm()
    {
        armed_ = true;
        pumped_ = false;
        closed_ = nullptr;
        kind_ = -1;
    }
    void Disarm() { armed_ = false; }
    bool pumped() const { return pumped_; }
    bool hadWindow() const { return kind_ >= 0; }
    int32_t kind() const { return kind_; }
    const QPointer<CChildWindow>& closed() const { return closed_; }

private:
    bool armed_ = false;
    bool pumped_ = false;
    QPointer<CChildWindow> closed_;
    int32_t kind_ = -1;
};

class Sweep {
public:
    explicit Sweep(CMainFrame& frame) : frame_(frame) {}

    ClosingSweepResult Run()
    {
        const std::filesystem::path longFile = WriteLongPriceFile();
        PriceFileOptions& importOptions = PriceFileSettings();
        const PriceFileOptions savedImportOptions = importOptions;
        importOptions.importFileNameForShare = true;
        int32_t itemsBefore = 0;
        const Operation operations[] = {
            {.name = "a share's news, the index rebuilt",
             .open = [](CMainFrame&) { UnindexNews(); },
             .start = [](CMainFrame& f) { f.OnCommand(kCommandShareNews); }},
            {.name = "the search dialog of a news window",
             .open = OpenNews,
             .start = [](CMainFrame& f) { f.OnCommand(kCommandSearchNews); },
             .dialogsRun = true},
            {.name = "the slide show of a list", .start = [](CMainFrame& f) { f.OnCommand(kCommandSlideShow); }},
            {.name = "a data-mining window's filter run, its values computed",
             .open = OpenDataMiningOnComputedFilter,
             .start = RunFilter,
             .ended = FilterRunEnded},
            // The folder chooser's modal loop, answered OK: the folder's files are imported after it.
            {.name = "the import of every share in a folder",
             .open = ClearStatus,
             .start = [](CMainFrame& f) { f.OnCommand(kCommandImportFolder); },
             .dialogsRun = true,
             .answer = CDialogAnswerer::Answer::Ok,
             .ended = [this] { return StatusText(frame_).endsWith(QStringLiteral("files imported")); }},
            {.name = "the import of a long price file",
             .open =
                 [&itemsBefore](CMainFrame& f) {
                     ClearStatus(f);
                     itemsBefore = ImportedItemCount;
                 },
             .start =
                 [&longFile](CMainFrame& f) {
                     SetImportFileChooser([&longFile](const std::string&) { return longFile.string(); });
                     f.OnCommand(kCommandImportShare);
                     SetImportFileChooser(nullptr);
                 },
             .ended =
                 [this, &itemsBefore] {
                     return ImportedItemCount == itemsBefore + 1 &&
                            StatusText(frame_).startsWith(QStringLiteral("Imported"));
                 }},
            // The chart's own painting builds the breadth series with its progress up: events pumped
            // there would paint the frame's windows again inside that painting, so none are.
            {.name = "a daily chart's market breadth study, its series built as it is drawn",
             .open = OpenChartWithBreadth,
             .start = DrawBreadthAnew,
             .ended = BreadthBuilt,
             .pumps = false},
            // The dialog is run by the sweep in place of its modal loop: the draws start at once, and
            // the close is armed as they start, so that it comes at their first pump.
            {.name = "the Monte Carlo draws of a data-mining window",
             .open = OpenDataMining,
             .start =
                 [this](CMainFrame& f) {
                     monteCarloEnded_ = false;
                     SetModalDialogRunner([this](QDialog& dialog) {
                         if (auto* draws = dynamic_cast<CRandomReturnsDlg*>(&dialog)) {
                             ArmOwnPump();
                             monteCarloEnded_ = draws->Start() && draws->current().has_value();
                         }
                         return int(QDialog::Rejected);
                     });
                     f.OnCommand(kCommandMonteCarlo);
                     SetModalDialogRunner({});
                 },
             .armsItself = true,
             .ended = [this] { return monteCarloEnded_; }},
        };
        // The layouts lay out several windows, as with the option a user sets (start-up turns it off).
        uint8_t& multiple = Config().optionsA.data()[OptionBlockA::kMultipleWindows];
        const uint8_t saved = multiple;
        multiple = 1;
        frame_.ReloadMainMenu();
        // The slide show runs once through the list, a tenth of a second a share.
        FrameDialogSeams& seams = FrameDialogs();
        auto slideShowDialog = seams.slideShowDialog;
        seams.slideShowDialog = [](double& seconds, bool& loop) {
            seconds = 0.1;
            loop = false;
            return true;
        };
        ServeManyShares(true);
        for (const Operation& operation : operations)
            RunOperation(operation);
        ServeManyShares(false);
        seams.slideShowDialog = slideShowDialog;
        importOptions = savedImportOptions;
        if (!longFile.empty())
            std::filesystem::remove(longFile);
        multiple = saved;
        frame_.ReloadMainMenu();
        Settle();
        return result_;
    }

private:
    void RunOperation(const Operation& operation)
    {
        ++result_.operations;
        const QString name = QString::fromLatin1(operation.name);
        if (!StartFromList(frame_)) {
            result_.failed << QStringLiteral("%1: no list window to start from").arg(name);
            return;
        }
        if (operation.open)
            operation.open(frame_);
        if (!operation.pumps) {
            RunWithoutPumping(operation, name);
            return;
        }
        const int before = int(frame_.mdiArea()->subWindowList().size());
        armOwn_ = operation.armsItself;
        if (!operation.armsItself)
            close_.Arm();
        RunStart(operation);
        armOwn_ = false;
        // Closed while the operation pumped from its command: the window must outlive the command.
        const bool deletedUnder = close_.pumped() && close_.hadWindow() && !close_.closed();
        // An operation the command only asked for (a window's first refresh) runs from the queue.
        if (!close_.pumped())
            SettleEvents(50);
        close_.Disarm();
        if (!close_.pumped() || !close_.hadWindow()) {
            result_.failed << QStringLiteral("%1: it did not pump with a window active").arg(name);
            return;
        }
        if (deletedUnder) {
            result_.failed << QStringLiteral("%1: the window (kind %2) was deleted before the operation returned")
                                  .arg(name).arg(close_.kind());
            return;
        }
        // Closed under the operation: hidden at once, still there until the operation returned.
        const QPointer<CChildWindow> closed = close_.closed();
        const bool hidden = !closed || !closed->isVisible();
        Settle();
        if (closed || !hidden) {
            result_.failed << QStringLiteral("%1: the closed window (kind %2) %3").arg(name).arg(close_.kind())
                                  .arg(closed ? QStringLiteral("is still there") : QStringLiteral("was shown after its close"));
            return;
        }
        ++result_.closed;
        const int after = int(frame_.mdiArea()->subWindowList().size());
        if (operation.ended && !operation.ended()) {
            result_.failed << QStringLiteral("%1: it did not go on to its end once its window was closed").arg(name);
            return;
        }
        // The program goes on: the same operation, from the same window, runs to its end.
        if (!StartFromList(frame_)) {
            result_.failed << QStringLiteral("%1: no list window to run it again from").arg(name);
            return;
        }
        if (operation.open)
            operation.open(frame_);
        RunStart(operation);
        Settle();
        const bool ended = !SlideShowRunning && !WindowDeletionHeld() && WindowDeletionsWaiting() == 0;
        result_.ran << QStringLiteral("%1: window of kind %2 closed while it pumped, hidden at once, gone after "
                                      "(%3 windows, then %4); run again: %5")
                           .arg(name).arg(close_.kind()).arg(before).arg(after)
                           .arg(ended ? QStringLiteral("ended") : QStringLiteral("did not end"));
        if (!ended)
            result_.failed << QStringLiteral("%1: the second run did not end").arg(name);
    }

    void RunWithoutPumping(const Operation& operation, const QString& name)
    {
        close_.Arm();
        RunStart(operation);
        const bool pumped = close_.pumped();
        close_.Disarm();
        Settle();
        const bool ended = !operation.ended || operation.ended();
        result_.ran << QStringLiteral("%1: %2 pumping, %3")
                           .arg(name, pumped ? QStringLiteral("with") : QStringLiteral("without"),
                                ended ? QStringLiteral("ended") : QStringLiteral("did not end"));
        if (pumped)
            result_.failed << QStringLiteral("%1: it pumped events").arg(name);
        if (!ended)
            result_.failed << QStringLiteral("%1: it did not end").arg(name);
    }

    void RunStart(const Operation& operation)
    {
        if (!operation.dialogsRun) {
            operation.start(frame_);
            return;
        }
        CDialogAnswerer answerer(operation.answer);
        SetUnattendedDialogsRun(true);
        operation.start(frame_);
        SetUnattendedDialogsRun(false);
    }

    // For an operation that arms the close itself: armed once, in the run the close is meant for.
    void ArmOwnPump()
    {
        if (!armOwn_)
            return;
        armOwn_ = false;
        close_.Arm();
    }

    CMainFrame& frame_;
    CloseAtPump close_;
    ClosingSweepResult result_;
    bool armOwn_ = false;
    bool monteCarloEnded_ = false;
};

} // namespace

ClosingSweepResult RunClosingSweep(CMainFrame& frame)
{
    Sweep sweep(frame);
    return sweep.Run();
}

void ReportClosingSweep(const ClosingSweepResult& result)
{
    for (const QString& line : result.ran)
        std::fprintf(stderr, "Closing sweep: %s\n", line.toLocal8Bit().constData());
    for (const QString& line : result.failed)
        std::fprintf(stderr, "Closing sweep: FAILED %s\n", line.toLocal8Bit().constData());
    std::fprintf(stderr, "Closing sweep: %d operations, %d windows closed while they pumped, %d failed\n",
                 result.operations, result.closed, int(result.failed.size()));
}

} // namespace qv
