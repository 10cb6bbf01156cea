// The closing sweep: windows closed under the operations that pump events from their code.
#include "app/ui/ClosingSweep.h"

#include "app/ui/ScriptedUse.h"
#include "core/ConfigRecords.h"
#include "core/ConfigState.h"
#include "news/NewsDatabase.h"
#include "news/NewsLock.h"
#include "news/NewsRecords.h"
#include "platform/qt/WindowDeletionHold.h"
#include "shell/FrameDialogSeams.h"
#include "shell/FrameMessages.h"
#include "shell/ViewRequest.h"
#include "shell/ui/ChildWindow.h"
#include "shell/ui/DialogAnswerer.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/WindowFactory.h"
#include "views/FrameState.h"
#include "views/ViewBase.h"
#include "views/ViewKinds.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <cstdio>
#include <functional>

namespace qv {
namespace {

constexpr uint32_t kCommandShareNews = 26640;
constexpr uint32_t kCommandSlideShow = 26730;
constexpr uint32_t kNewsShareSearchOption = 1u << 13;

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
    const char* name;
    std::function<void(CMainFrame&)> open; // before each run: the window it runs in, say
    std::function<void(CMainFrame&)> start;
    bool dialogsRun = false;               // its dialogs run their modal loops, answered Cancel
};

void OpenNews(CMainFrame& frame)
{
    frame.OnCommand(kCommandNewNews);
    Settle();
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
        const Operation operations[] = {
            {"a share's news, the index rebuilt", [](CMainFrame&) { UnindexNews(); },
             [](CMainFrame& f) { f.OnCommand(kCommandShareNews); }},
            {"the search dialog of a news window", OpenNews,
             [](CMainFrame& f) { f.OnCommand(kCommandSearchNews); }, true},
            {"the slide show of a list", nullptr, [](CMainFrame& f) { f.OnCommand(kCommandSlideShow); }},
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
        for (const Operation& operation : operations)
            RunOperation(operation);
        seams.slideShowDialog = slideShowDialog;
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
        const int before = int(frame_.mdiArea()->subWindowList().size());
        close_.Arm();
        RunStart(operation);
        // An operation the command only asked for (a window's first refresh) runs from the queue.
        if (!close_.pumped())
            SettleEvents(50);
        close_.Disarm();
        if (!close_.pumped() || !close_.hadWindow()) {
            result_.failed << QStringLiteral("%1: it did not pump with a window active").arg(name);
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

    void RunStart(const Operation& operation)
    {
        if (!operation.dialogsRun) {
            operation.start(frame_);
            return;
        }
        CDialogAnswerer answerer(CDialogAnswerer::Answer::Cancel);
        SetUnattendedDialogsRun(true);
        operation.start(frame_);
        SetUnattendedDialogsRun(false);
    }

    CMainFrame& frame_;
    CloseAtPump close_;
    ClosingSweepResult result_;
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
