// The pairs sweep: two windows on one set of data, one driven, the other checked against a fresh one.
#include "shell/ui/PairSweep.h"

#include "core/ConfigRecords.h"
#include "core/ConfigState.h"
#include "core/ShareList.h"
#include "shell/FrameMessages.h"
#include "shell/LayoutWindow.h"
#include "shell/ui/CommandSweep.h"
#include "shell/ui/DialogAnswerer.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/MenuWalk.h"
#include "shell/ui/ModalDialog.h"
#include "platform/MessageBox.h"
#include "platform/MessageDispatch.h"
#include "resources/MessageIds.h"
#include "views/FrameState.h"
#include "views/ViewKinds.h"
#include "views/ui/ViewBaseWindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>

namespace qv {
namespace {

// Both windows of a comparison are drawn at one size, whatever room the area gave them: a table's
// tall enough for its rows to fit, so that neither is scrolled.
constexpr QSize kCompareSize(720, 420);
constexpr QSize kCompareTableSize(720, 6000);
constexpr QSize kIdleSize(360, 240);
constexpr int kRoomPerRow = 24;
constexpr int kRoomAboveRows = 200;

// A window that opens from the layout's active window rather than from one of the recipe's.
constexpr int kFromLayout = -1;
constexpr int kMostWindows = 4;

// One window of a recipe: the New Window command that opens it, the recipe's window it is opened
// from, and whether it is checked against fresh windows while the driven window is worked.
struct WindowStep {
    uint32_t open = 0;
    int from = kFromLayout;
    bool watched = false;
};

struct PairRecipe {
    const char* name;
    WindowStep windows[kMostWindows];
    int driven = 0; // the window the commands, context menus and keys are run in
    // A menu, of the bar or a context menu, whose commands the driven window does not run ("Change
    // Window"), or null.
    const char* leaveOut = nullptr;
    // For a recipe that changes or deletes what its windows show: the words, "|" between them, of
    // the only commands it runs (found in the command's path, so that a sub-menu's name takes all
    // its items), their dialogs answered OK and their questions Yes. Null for the others, which run
    // every command that keeps the user's data.
    const char* edits = nullptr;
    // The command that shows and hides a floating window bound to the driven one (the chart legend),
    // or 0. It is kept up while the recipe runs, and after each action it must show what it shows
    // when shown anew.
    uint32_t floating = 0;
};

// Graph > Legend: the floating legend of the active chart.
constexpr uint32_t kCommandChartLegend = 26061;

constexpr WindowStep Pair(uint32_t open, int from = 0) { return {open, from, true}; }

// Two or three windows on one set of data, each opened as a user opens it; the recipes that delete
// or rename come last, so that what they remove is gone only for the recipes after them in a run.
// The shards take the recipes in turn (recipe i goes to shard i mod n): the long ones (news, the
// three data-mining recipes, three lists, transactions with their portfolio) stand apart.
constexpr PairRecipe kRecipes[] = {
    {"lists on one table", {{kCommandNewSharesList}, Pair(kCommandNewSharesList)}},
    {"portfolios", {{kCommandNewPortfolio}, Pair(kCommandNewPortfolio)}},
    {"cash accounts", {{kCommandNewCash}, Pair(kCommandNewCash)}},
    {"news tables", {{kCommandNewNews}, Pair(kCommandNewNews)}},
    // A trade list follows its group's share: turned into another kind of window, the first takes
    // the group's list along, and the second then follows another window's choice.
    {"trade lists", {{kCommandNewTradeList}, Pair(kCommandNewTradeList)}, 0, "Change Window"},
    {"data-mining windows", {{kCommandNewDataMining}, Pair(kCommandNewDataMining)}},
    {"intraday charts", {{kCommandNewIntradayChart}, Pair(kCommandNewIntradayChart)}},
    {"daily charts", {{kCommandNewDailyChart}, Pair(kCommandNewDailyChart)}},
    {"details", {{kCommandNewDetails}, Pair(kCommandNewDetails)}},
    {"transactions", {{kCommandNewPortfolio}, {kCommandNewTransactions, 0}, Pair(kCommandNewTransactions, 1)}, 1},
    {"dealings", {{kCommandNewDealings}, Pair(kCommandNewDealings)}},
    {"three daily charts", {{kCommandNewDailyChart}, Pair(kCommandNewDailyChart), Pair(kCommandNewDailyChart)}},
    {"three lists on one table",
     {{kCommandNewSharesList}, Pair(kCommandNewSharesList), Pair(kCommandNewSharesList)}},
    {"a list with its linked chart and details",
     {{kCommandNewSharesList}, Pair(kCommandNewDailyChart), Pair(kCommandNewDetails)}},
    {"a portfolio with its transactions", {{kCommandNewPortfolio}, Pair(kCommandNewTransactions)}},
    {"a data-mining table with its chart", {{kCommandNewDataMining}, Pair(kCommandNewDailyChart)}},
    {"transactions with their portfolio and its chart",
     {{kCommandNewPortfolio, kFromLayout, true}, {kCommandNewTransactions, 0}, Pair(kCommandNewDailyChart, 0)}, 1},
    // A list window opened anew shows a list of its own, so the chart's group is watched through the
    // details window that follows it.
    {"a chart with the details beside it",
     {{kCommandNewSharesList}, {kCommandNewDailyChart, 0}, Pair(kCommandNewDetails, 0)}, 1},
    {"data-mining windows, their filter edited, renamed and deleted",
     {{kCommandNewDataMining}, Pair(kCommandNewDataMining), Pair(kCommandNewDailyChart)}, 0, nullptr,
     "filter note|this criteria|rename filter|delete filter"},
    {"cash accounts, an entry edited and deleted, the account renamed and deleted",
     {{kCommandNewCash}, Pair(kCommandNewCash)}, 0, nullptr,
     "edit entry|delete entry|rename cash account|delete cash account|delete a cash account"},
    // The Delete sub-menu takes shares out of the portfolio: the selected one, those above or below it
    // and then all.
    {"portfolios with their transactions, shares deleted, one renamed and deleted through the chooser",
     {{kCommandNewPortfolio}, Pair(kCommandNewPortfolio), Pair(kCommandNewTransactions)}, 0, nullptr,
     "delete > |rename portfolio|delete a portfolio"},
    // The criteria panel docked beside each data-mining window: the first window's panel changes the
    // criteria of the filter both show, and the second's panel must show them as a new one does.
    {"data-mining windows, the criteria of their filter changed from the panel",
     {{kCommandNewDataMining}, Pair(kCommandNewDataMining)}, 0, nullptr,
     "this criteria|add criteria|filtering|invert selected range|filter note|axis criteria|swap criteria"},
    // A chart's indicators are panes inside its window, kept with the chart's setting: added, zoomed
    // and deleted in one of two charts on one setting, they show in the other; and the floating
    // legend kept up over the first lists them. (Edit Indicator is offered with the real-time option
    // only.)
    {"daily charts, indicators added, zoomed and deleted",
     {{kCommandNewDailyChart}, Pair(kCommandNewDailyChart)}, 0, nullptr,
     "add indicator|edit indicator|zoom indicator|delete indicator", kCommandChartLegend},
    // The transactions window driven: a transaction edited (its price changed by the caller's
    // figure change before OK) and one deleted, from the bar and from the row's menu; the portfolio,
    // a second transactions window and the chart of the edited share must show it as fresh ones do.
    // Last of its shard: no recipe after it finds the transactions it changed and deleted gone.
    {"transactions, one edited and one deleted, with their portfolio and the share's chart",
     {{kCommandNewPortfolio, kFromLayout, true},
      {kCommandNewTransactions, 0},
      Pair(kCommandNewTransactions, 1),
      Pair(kCommandNewDailyChart, 1)},
     1, nullptr, "edit transaction|delete transaction"},
    // A story marked to delete on purge shows its mark in every news window on the table (the purge
    // itself is left to the user).
    {"news tables, stories marked to delete on purge", {{kCommandNewNews}, Pair(kCommandNewNews)}, 0, nullptr,
     "to delete on purge"},
};

// How many items of a menu of the fixed lists the first window runs.
constexpr int kListsTaken = 3;

// The keys a user steps a window with: rows, days and pages.
const std::pair<int, Qt::KeyboardModifiers> kSteppingKeys[] = {
    {Qt::Key_Down, Qt::NoModifier},    {Qt::Key_End, Qt::NoModifier},      {Qt::Key_Left, Qt::NoModifier},
    {Qt::Key_Left, Qt::ControlModifier}, {Qt::Key_PageUp, Qt::NoModifier}, {Qt::Key_Right, Qt::NoModifier},
    {Qt::Key_Home, Qt::NoModifier},    {Qt::Key_Up, Qt::NoModifier},
};

void Settle()
{
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

QString KeyName(int key, Qt::KeyboardModifiers modifiers)
{
    return QKeySequence(int(modifiers) | key).toString();
}

// Each window has its own current row, drawn on the highlight colour: the pixel rows where either
// picture shows it are left out, so that only what the windows share is compared.
bool SameButCurrentRows(QImage shown, QImage expected)
{
    if (shown.size() != expected.size())
        return false;
    shown = shown.convertToFormat(QImage::Format_RGB32);
    expected = expected.convertToFormat(QImage::Format_RGB32);
    const QRgb highlight = QApplication::palette().color(QPalette::Highlight).rgb();
    const QRgb rowColour = qRgb(204, 233, 255);
    auto marked = [&](const QImage& image, int y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int count = 0;
        for (int x = 0; x < image.width(); ++x)
            count += (line[x] | 0xFF000000u) == rowColour || (line[x] | 0xFF000000u) == highlight;
        return count * 4 > image.width();
    };
    const qsizetype bytes = qsizetype(shown.width()) * 4;
    for (int y = 0; y < shown.height(); ++y) {
        if (marked(shown, y) || marked(expected, y))
            continue;
        if (std::memcmp(shown.constScanLine(y), expected.constScanLine(y), size_t(bytes)) != 0)
            return false;
    }
    return true;
}

// While a recipe edits or deletes, each question is answered Yes (or OK), as the user who chose the
// command answers it; the boxes are written to standard error as the unattended ones are.
class YesToQuestions : public MessageBoxHost {
public:
    YesToQuestions()
    {
        const char* value = std::getenv("QV_AUTO_ANSWER");
        autoAnswer_ = value ? value : "";
        ::unsetenv("QV_AUTO_ANSWER");
        previous_ = SetMessageBoxHost(this);
        SetUnattendedDialogsRun(true);
    }
    ~YesToQuestions() override
    {
        SetUnattendedDialogsRun(false);
        SetMessageBoxHost(previous_);
        if (!autoAnswer_.empty())
            ::setenv("QV_AUTO_ANSWER", autoAnswer_.c_str(), 1);
    }
    YesToQuestions(const YesToQuestions&) = delete;
    YesToQuestions& operator=(const YesToQuestions&) = delete;

    MsgAnswer show(const MessageRequest& request) override
    {
        const MsgAnswer answer = Agreeing(request.buttons);
        std::fprintf(stderr, "[message] %s: %s -> %d\n", request.caption.c_str(), request.text.c_str(), int(answer));
        return answer;
    }

private:
    // Retry would ask again for ever; a box of Abort, Retry and Ignore goes on past its fault.
    static MsgAnswer Agreeing(MsgButtons buttons)
    {
        switch (buttons) {
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
        case MsgButtons::RetryCancel: return MsgAnswer::Cancel;
        case MsgButtons::AbortRetryIgnore: return MsgAnswer::Ignore;
        default: return MsgAnswer::Ok;
        }
    }

    std::string autoAnswer_;
    MessageBoxHost* previous_ = nullptr;
};

// Whether a command's text holds one of the words ("|" between them), case and "&" aside; with
// `atStart`, only where the text begins with it.
bool MatchesWords(const QString& text, const char* words, bool atStart = false)
{
    QString plain = text;
    plain.remove(QLatin1Char('&'));
    for (const QString& word : QString::fromLatin1(words).split(QLatin1Char('|')))
        if (atStart ? plain.startsWith(word, Qt::CaseInsensitive) : plain.contains(word, Qt::CaseInsensitive))
            return true;
    return false;
}

bool RemovesWhole(const MenuCommandItem& item) { return PairRemovesWhole(item.path); }

// Right-clicks the widget at the point (the deepest child there takes it, as under the mouse); while
// the menu it opens is up, `inMenu` is given it. False when no menu opened.
bool AtContextMenu(QWidget& widget, QPoint at, const std::function<void(QMenu&)>& inMenu)
{
    QWidget* target = widget.childAt(at);
    const QPoint local = target ? target->mapFrom(&widget, at) : at;
    if (!target)
        target = &widget;
    bool opened = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        opened = true;
        inMenu(*menu);
        if (menu->isVisible())
            menu->hide();
    });
    timer.start(0);
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, target->mapToGlobal(local));
    QApplication::sendEvent(target, &event);
    timer.stop();
    return opened;
}

// Left-clicks the widget at the point, as a user picks the row a menu is then opened for.
void ClickAt(QWidget& widget, QPoint at)
{
    QWidget* target = widget.childAt(at);
    const QPoint local = target ? target->mapFrom(&widget, at) : at;
    if (!target)
        target = &widget;
    const QPointF global = target->mapToGlobal(QPointF(local));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(local), global, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    Settle();
}

// A picture's fingerprint: equal pictures give equal sums.
size_t PictureSum(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    size_t sum = qHash(image.size());
    for (int y = 0; y < image.height(); ++y)
        sum = qHashBits(image.constScanLine(y), size_t(image.width()) * 4, sum);
    return sum;
}

class PairSweep {
public:
    PairSweep(CMainFrame& frame, PairShard shard, PairFigureChange changeFigure)
        : frame_(frame), shard_(shard), changeFigure_(std::move(changeFigure))
    {
    }

    PairSweepResult Run()
    {
        CDialogAnswerer answerer(CDialogAnswerer::Answer::Cancel);
        answerer_ = &answerer;
        result_.shard = shard_;
        uint8_t& multiple = Config().optionsA.data()[OptionBlockA::kMultipleWindows];
        const uint8_t saved = multiple;
        multiple = 1;
        frame_.ReloadMainMenu();
        Settle();
        ChooseFirstPortfolio();
        const int count = int(std::size(kRecipes));
        for (int i = 0; i < count; ++i)
            if (InPairShard(i, shard_))
                RunRecipe(kRecipes[i]);
        multiple = saved;
        frame_.ReloadMainMenu();
        Settle();
        answerer_ = nullptr;
        KeepAsAfterACommand();
        result_.differ << ExitWouldWriteNewAfter(QStringLiteral("the end of the sweep"));
        for (const QString& edit : offeredEdits_)
            if (!ranEdits_.count(edit))
                result_.editsLeft << edit;
        return result_;
    }

private:
    // Every shard starts as a user who has opened a portfolio once: the first portfolio chosen is
    // named in every chart's caption, which is no fault of the window that chose it.
    void ChooseFirstPortfolio()
    {
        frame_.OnCommand(kCommandFirstLayout);
        Settle();
        frame_.OnCommand(kCommandNewPortfolio);
        Settle();
        frame_.OnCommand(kCommandCloseAllWindows);
        Settle();
    }

    // A window checked against fresh ones, and the command that opens a fresh one from it.
    struct Watched {
        QPointer<QMdiSubWindow> sub;
        uint32_t open = 0;
    };

    QMdiArea& Area() { return *frame_.mdiArea(); }

    QMdiSubWindow* Active() { return Area().activeSubWindow(); }

    void Activate(QMdiSubWindow* sub)
    {
        if (sub && Active() != sub) {
            Area().setActiveSubWindow(sub);
            Settle();
        }
    }

    // The captions of the windows open now, by window.
    std::vector<std::pair<QPointer<QMdiSubWindow>, QString>> Captions()
    {
        std::vector<std::pair<QPointer<QMdiSubWindow>, QString>> captions;
        for (QMdiSubWindow* sub : Area().subWindowList())
            captions.emplace_back(sub, sub->windowTitle());
        return captions;
    }

    // A window that was open before a new one opened keeps its caption.
    void CheckCaptionsKept(const std::vector<std::pair<QPointer<QMdiSubWindow>, QString>>& before, const QString& step)
    {
        for (const auto& [sub, caption] : before)
            if (sub && sub->windowTitle() != caption)
                result_.differ << QStringLiteral("%1: \"%2\" became \"%3\"").arg(step, caption, sub->windowTitle());
    }

    // Opens a window by the command from the active one; null when no new window came.
    QMdiSubWindow* Open(uint32_t command, const QString& step)
    {
        const auto before = Captions();
        const qsizetype count = Area().subWindowList().size();
        frame_.OnCommand(command);
        Settle();
        if (Area().subWindowList().size() <= count)
            return nullptr;
        CheckCaptionsKept(before, step);
        return Active();
    }

    // Opens the recipe's windows in order; empty when one did not open.
    std::vector<QPointer<QMdiSubWindow>> OpenWindows(const PairRecipe& recipe, const QString& name)
    {
        std::vector<QPointer<QMdiSubWindow>> windows;
        for (const WindowStep& step : recipe.windows) {
            if (!step.open)
                break;
            if (step.from != kFromLayout)
                Activate(windows[size_t(step.from)]);
            QPointer<QMdiSubWindow> sub =
                Open(step.open, QStringLiteral("%1, opening window %2").arg(name).arg(windows.size() + 1));
            if (!sub)
                return {};
            windows.push_back(sub);
        }
        return windows;
    }

    // The recipe's watched windows; a state seen before is skipped only where they are all of the
    // driven window's kind.
    void Watch(const PairRecipe& recipe, const std::vector<QPointer<QMdiSubWindow>>& windows)
    {
        watched_.clear();
        lastState_ = 0;
        sameKind_ = true;
        const uint32_t drivenOpen = recipe.windows[recipe.driven].open;
        for (size_t i = 0; i < windows.size(); ++i) {
            if (!recipe.windows[i].watched || int(i) == recipe.driven)
                continue;
            watched_.push_back({windows[i], recipe.windows[i].open});
            sameKind_ = sameKind_ && recipe.windows[i].open == drivenOpen;
        }
    }

    void RunRecipe(const PairRecipe& recipe)
    {
        // From the first layout, with its first window active, as the program starts.
        frame_.OnCommand(kCommandFirstLayout);
        Settle();
        if (!Area().subWindowList().isEmpty())
            Activate(Area().subWindowList().front());
        const QString name = QString::fromLatin1(recipe.name);
        const std::vector<QPointer<QMdiSubWindow>> windows = OpenWindows(recipe, name);
        if (windows.empty()) {
            result_.missing << name;
            return;
        }
        ++result_.pairs;
        recipe_ = &recipe;
        removalRun_ = false;
        Watch(recipe, windows);
        const QPointer<QMdiSubWindow> driven = windows[size_t(recipe.driven)];
        Activate(driven);
        const int32_t kind = MainFrameState().activeKind;
        kind_ = kind;
        const int actions = result_.actions;
        const int compared = result_.compared;
        ShowFloating(recipe.floating);
        CompareAll(driven, name + QStringLiteral(", as opened"));
        Work(recipe, driven, kind);
        if (driven) {
            Activate(driven);
            if (floating_ && floating_->isVisible())
                frame_.OnCommand(recipe.floating);
            floating_ = nullptr;
            driven->close();
            Settle();
            CompareAll(nullptr, name + QStringLiteral(", after closing the first"));
        }
        frame_.OnCommand(kCommandCloseAllWindows);
        Settle();
        recipe_ = nullptr;
        result_.opened << QStringLiteral("%1 (kind %2): %3 actions, %4 compared")
                              .arg(name)
                              .arg(kind)
                              .arg(result_.actions - actions)
                              .arg(result_.compared - compared);
    }

    // The visible windows of the program that float over the main one, such as the chart legend.
    static std::set<QWidget*> FloatingWindows()
    {
        std::set<QWidget*> shown;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->windowType() == Qt::Tool && widget->isVisible())
                shown.insert(widget);
        return shown;
    }

    // Runs the command in the active window and notes the floating window that came up with it. A
    // recipe before may have left it up, and then the first run hides it.
    void ShowFloating(uint32_t command)
    {
        floating_ = nullptr;
        for (int run = 0; command && run < 2 && !floating_; ++run) {
            const std::set<QWidget*> before = FloatingWindows();
            frame_.OnCommand(command);
            Settle();
            for (QWidget* widget : FloatingWindows())
                if (!before.count(widget))
                    floating_ = widget;
        }
        if (command && !floating_)
            result_.differ << QStringLiteral("%1: no floating window came up").arg(QString::fromLatin1(recipe_->name));
    }

    // The floating window against itself shown anew over the driven window (hidden and shown again).
    void CompareFloating(QMdiSubWindow* driven, const QString& step)
    {
        if (!floating_ || !driven || Active() != driven)
            return;
        const QImage shown = floating_->grab().toImage();
        for (int i = 0; i < 2; ++i) {
            frame_.OnCommand(recipe_->floating);
            Settle();
        }
        ++result_.compared;
        if (!floating_ || !floating_->isVisible()) {
            result_.differ << step + QStringLiteral(": the floating window did not come up again");
            floating_ = nullptr;
            return;
        }
        const QImage expected = floating_->grab().toImage();
        if (shown == expected)
            return;
        result_.differ << QStringLiteral("%1: the floating window (\"%2\") shows other lines than when shown anew")
                              .arg(step, floating_->windowTitle());
        SaveDifference(shown, expected);
    }

    // Runs the recipe's commands in its driven window: every one that keeps the user's data, or, for
    // a recipe that edits, only its edits with their dialogs answered OK and their questions Yes.
    void Work(const PairRecipe& recipe, const QPointer<QMdiSubWindow>& driven, int32_t kind)
    {
        if (!recipe.edits) {
            RunCommands(driven, kind);
            RunContextMenus(driven, kind);
            RunKeys(driven);
            return;
        }
        YesToQuestions yes;
        answerer_->SetAnswer(CDialogAnswerer::Answer::Ok);
        answerer_->SetHook([this](QWidget& dialog) {
            if (changeFigure_)
                changeFigure_(dialog);
            return false;
        });
        RunCommands(driven, kind);
        RunContextMenus(driven, kind);
        answerer_->SetHook({});
        answerer_->SetAnswer(CDialogAnswerer::Answer::Cancel);
    }

    void CountAction(const QString& path)
    {
        ++result_.actions;
        KeepAsAfterACommand();
        result_.differ << ExitWouldWriteNewAfter(QStringLiteral("%1, %2 in the first").arg(QString::fromLatin1(recipe_->name), path));
        if (!recipe_->edits)
            return;
        result_.edited << QStringLiteral("%1: %2").arg(QString::fromLatin1(recipe_->name), path);
        ranEdits_.insert(EditKey(path));
    }

    // An edit or deletion offered enabled in the driven window and left out by this recipe: noted,
    // so that the run tells those no editing recipe chose.
    void NoteLeftOut(const MenuCommandItem& item)
    {
        // Whole words: "Add Credit" and "Special edition" edit nothing.
        static const QRegularExpression kEditWord(QStringLiteral("\\b(edit|delete|remove)\\b"),
                                                  QRegularExpression::CaseInsensitiveOption);
        // Below the top menu, whose name ("Edit") says nothing of its items; a sub-menu's name ("Delete")
        // says it of all of them.
        QString text = item.path.section(QStringLiteral(" > "), 1);
        text.remove(QLatin1Char('&'));
        if (text.contains(kEditWord) && !MatchesWords(text, "undo|redo", true))
            offeredEdits_.insert(EditKey(item.path));
    }

    QString EditKey(const QString& path) const { return QStringLiteral("kind %1: %2").arg(kind_).arg(path); }

    bool AnyWatched() const
    {
        return std::any_of(watched_.begin(), watched_.end(), [](const Watched& w) { return !w.sub.isNull(); });
    }

    // Every enabled command of the driven window's menus once, the others compared after each.
    void RunCommands(const QPointer<QMdiSubWindow>& driven, int32_t kind)
    {
        std::set<uint32_t> done;
        while (driven && AnyWatched()) {
            Activate(driven);
            RestoreKind(kind);
            const MenuCommandItem* item = NextItem(done);
            if (!item)
                return;
            const QString path = item->path;
            const bool removes = RemovesWhole(*item);
            if (!ChooseWithMouse(*frame_.menuBar(), *item))
                continue;
            removalRun_ = removalRun_ || removes;
            Settle();
            CountAction(path);
            CompareAll(driven, QStringLiteral("%1, after %2 in the first").arg(QString::fromLatin1(recipe_->name), path));
        }
    }

    // A point a user right-clicks, in the view or in the panel docked beside it (by its place among
    // them): a command that turns the window into another kind puts a new view in the old one's place.
    struct ContextPoint {
        int docked = -1; // the view
        QPoint at;
        bool onRow = false; // on the view's rows: a recipe that edits picks the row first
    };

    static QWidget* Target(QMdiSubWindow& sub, const ContextPoint& point)
    {
        if (point.docked < 0)
            return sub.widget();
        const std::vector<QWidget*> docked = DockedBeside(sub);
        return size_t(point.docked) < docked.size() ? docked[size_t(point.docked)] : nullptr;
    }

    // The points of the driven window a user right-clicks: the column headings (the first point from
    // the top where a menu opens), the rows, and the lower part (a data-mining window's graph); then
    // those of each panel docked beside the view.
    std::vector<ContextPoint> ContextPoints(QMdiSubWindow& sub)
    {
        QWidget& view = *sub.widget();
        std::vector<ContextPoint> points;
        const int x = std::min(40, view.width() / 4);
        for (int y = 1; y < std::min(view.height() / 2, 160); y += 3) {
            if (AtContextMenu(view, {x, y}, [](QMenu&) {})) {
                points.push_back({-1, {x, y}});
                break;
            }
        }
        points.push_back({-1, {x, view.height() / 2}, true});
        points.push_back({-1, {view.width() / 2, view.height() * 7 / 8}});
        const std::vector<QWidget*> docked = DockedBeside(sub);
        for (size_t i = 0; i < docked.size(); ++i)
            for (const QPoint& at : PanelPoints(*docked[i]))
                points.push_back({int(i), at});
        return points;
    }

    // The widgets the window holds beside its view (a data-mining window's criteria panel).
    static std::vector<QWidget*> DockedBeside(QMdiSubWindow& sub)
    {
        std::vector<QWidget*> docked;
        QLayout* layout = sub.layout();
        for (int i = 0; layout && i < layout->count(); ++i) {
            QWidget* widget = layout->itemAt(i)->widget();
            if (widget && widget != sub.widget() && widget->isVisible())
                docked.push_back(widget);
        }
        return docked;
    }

    // Down a panel's left edge, the first point where each menu opens: a panel's own menu and its
    // rows' menu, each offered once whatever row it is opened on.
    static std::vector<QPoint> PanelPoints(QWidget& panel)
    {
        constexpr int kStep = 6;
        std::vector<QPoint> points;
        std::set<QString> menus;
        const int x = std::min(6, panel.width() / 4);
        for (int y = 2; y < panel.height(); y += kStep) {
            QString texts;
            AtContextMenu(panel, {x, y}, [&](QMenu& menu) {
                for (const QAction* action : menu.actions())
                    texts += action->text() + QLatin1Char('\n');
            });
            if (!texts.isEmpty() && menus.insert(texts).second)
                points.push_back({x, y});
        }
        return points;
    }

    // Every enabled command of the driven window's context menus once, each chosen from the menu a
    // right click opens, the others compared after each.
    void RunContextMenus(const QPointer<QMdiSubWindow>& driven, int32_t kind)
    {
        // A chart offers its menus only on a screen someone sees (DrawingObjectPainter).
        if (!driven || !driven->widget() || IsChartViewKind(kind))
            return;
        Activate(driven);
        const std::vector<ContextPoint> points = ContextPoints(*driven);
        std::set<QString> done;
        for (const ContextPoint& point : points) {
            while (driven && AnyWatched()) {
                Activate(driven);
                RestoreKind(kind);
                QWidget* target = Target(*driven, point);
                if (!target)
                    break;
                // An edit of the current row (a cash entry) is offered once a row is current, which a
                // command of the bar may have taken away (the entry it deleted).
                if (recipe_->edits && point.onRow)
                    ClickAt(*target, point.at);
                QString path;
                bool chosen = false;
                bool removes = false;
                AtContextMenu(*target, point.at, [&](QMenu& menu) {
                    for (const MenuCommandItem& item : OpenPopupAsUser(menu, QStringLiteral("context menu"))) {
                        if (!item.action->isEnabled() || !done.insert(item.path).second)
                            continue;
                        if (ContextLeftOut(item)) {
                            NoteLeftOut(item);
                            continue;
                        }
                        path = item.path;
                        removes = RemovesWhole(item);
                        chosen = ChooseInPopup(menu, item);
                        return;
                    }
                });
                if (path.isEmpty())
                    break;
                if (!chosen)
                    continue;
                removalRun_ = removalRun_ || removes;
                Settle();
                CountAction(path);
                CompareAll(driven, QStringLiteral("%1, after %2 in the first").arg(QString::fromLatin1(recipe_->name), path));
            }
        }
    }

    void RunKeys(const QPointer<QMdiSubWindow>& driven)
    {
        for (const auto& [key, modifiers] : kSteppingKeys) {
            if (!driven || !AnyWatched())
                return;
            Activate(driven);
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : driven->widget();
            QKeyEvent press(QEvent::KeyPress, key, modifiers);
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, key, modifiers);
            QApplication::sendEvent(target, &release);
            Settle();
            ++result_.actions;
            CompareAll(driven, QStringLiteral("%1, after %2 in the first")
                                   .arg(QString::fromLatin1(recipe_->name), KeyName(key, modifiers)));
        }
    }

    void RestoreKind(int32_t kind)
    {
        if (MainFrameState().activeKind == kind)
            return;
        SendProgramMessage(frame_, MSG_VIEW_REQUEST_DEFERRED, uintptr_t(uint32_t(kind)), -1);
        Settle();
    }

    // The commands the driven window runs from the bar: not the ones that open other windows, replace
    // the windows or end the program, which would leave nothing to compare.
    const MenuCommandItem* NextItem(std::set<uint32_t>& done)
    {
        items_ = OpenMenusAsUser(*frame_.menuBar());
        std::map<QString, int> listsTaken;
        for (const MenuCommandItem& item : items_) {
            // Of a menu of the fixed lists, whose items differ only in the list they choose, the
            // first few stand for the rest.
            const QString menu = item.path.section(QStringLiteral(" > "), 0, -2);
            const bool listMenu = menu.endsWith(QLatin1String("Change List")) ||
                                  menu.endsWith(QLatin1String("Other fixed lists"));
            if (listMenu && ++listsTaken[menu] > kListsTaken)
                continue;
            if (done.count(item.command) || !item.action->isEnabled())
                continue;
            done.insert(item.command);
            if (BarLeftOut(item)) {
                NoteLeftOut(item);
                continue;
            }
            return &item;
        }
        return nullptr;
    }

    bool BarLeftOut(const MenuCommandItem& item) const
    {
        if (InLeftOutMenu(item))
            return true;
        if (recipe_->edits)
            return EditLeftOut(item);
        // The menus of files, tools, updates, windows and help hold no command that changes, sorts,
        // steps or refills what a window shows of its data; their dialogs are cancelled unseen.
        for (const char* menu : {"&File > ", "T&ools > ", "&Tools > ", "&Update > ", "&Window > ", "&Help > "})
            if (item.path.startsWith(QLatin1String(menu)))
                return true;
        return SweepSkipsItem(item.command, item.action->text()) || ReplacesWindows(item.command);
    }

    // A column taken off a table changes only how its windows show it: the heading menu's removal runs
    // with the rest. A recipe that edits runs only its edits.
    bool ContextLeftOut(const MenuCommandItem& item) const
    {
        if (InLeftOutMenu(item))
            return true;
        if (recipe_->edits)
            return EditLeftOut(item);
        if (ReplacesWindows(item.command))
            return true;
        if (MatchesWords(item.action->text(), "remove column|delete column"))
            return false;
        return SweepSkipsItem(item.command, item.action->text());
    }

    // A recipe that edits runs only its edits, and none that replaces the windows.
    bool EditLeftOut(const MenuCommandItem& item) const
    {
        return !PairEditRuns(item.path, recipe_->edits, removalRun_) || ReplacesWindows(item.command);
    }

    bool InLeftOutMenu(const MenuCommandItem& item) const
    {
        return recipe_->leaveOut &&
               item.path.contains(QStringLiteral(" > %1 > ").arg(QString::fromLatin1(recipe_->leaveOut)));
    }

    static bool ReplacesWindows(uint32_t c)
    {
        if (FindNewWindowCommand(c))
            return true;
        if (c >= kCommandFirstLayout && c <= kCommandLastLayout)
            return true;
        return c == kCommandCloseAllWindows || c == kCommandCloseWindow || (c >= 26974 && c <= 26977);
    }

    // The driven and watched windows as they are drawn now, with every caption: a state the sweep has
    // compared already needs no fresh windows again. Only where the watched windows are of the driven
    // one's kind, which then shows every change they should follow.
    size_t StateSum(QMdiSubWindow* driven)
    {
        size_t sum = 0;
        if (driven && driven->widget())
            sum = qHash(driven->windowTitle(), PictureSum(PairWindowPicture(*driven)));
        for (const Watched& w : watched_)
            if (w.sub && w.sub->widget())
                sum = qHash(w.sub->windowTitle(), qHashBits(&sum, sizeof sum, PictureSum(PairWindowPicture(*w.sub))));
        return sum;
    }

    // The floating window against itself shown anew; then each watched window against a fresh one
    // opened from it, unless the driven and watched windows are drawn as they were at the last
    // comparison.
    void CompareAll(QMdiSubWindow* driven, const QString& step)
    {
        // The floating window first, as the action left it: a chart that becomes active for a
        // comparison redraws the legend.
        CompareFloating(driven, step);
        const size_t state = sameKind_ ? StateSum(driven) : 0;
        if (state && state == lastState_) {
            ++result_.unchanged;
            return;
        }
        const int differences = int(result_.differ.size());
        for (Watched& w : watched_)
            if (w.sub)
                Compare(w, step);
        // After a difference the fresh windows stand in for the watched ones, drawn anew.
        lastState_ = int(result_.differ.size()) == differences ? state : 0;
    }

    // The watched window against a fresh one opened from it, both drawn at one size while neither is
    // the active window. After a difference the fresh window takes the watched one's place, so that
    // each fault is reported once, where it shows first.
    void Compare(Watched& watched, const QString& step)
    {
        QMdiSubWindow* back = Active();
        Activate(watched.sub);
        QPointer<QMdiSubWindow> fresh = Open(watched.open, step + QStringLiteral(", opening a fresh window"));
        if (!fresh || !watched.sub) {
            result_.differ << step + QStringLiteral(": no fresh window opened");
            return;
        }
        const QSize size = CompareSize(ViewIn(watched.sub), ViewIn(fresh));
        for (QMdiSubWindow* sub : {watched.sub.data(), fresh.data()})
            sub->resize(size);
        TakeSameSetting(watched.sub, fresh);
        TakeSamePlace(watched.sub, fresh);
        Activate(back && back != fresh ? back : nullptr);
        if (Active() == fresh || Active() == watched.sub)
            Area().setActiveSubWindow(nullptr);
        Settle();
        ++result_.compared;
        const bool differs = Differs(watched.sub, fresh, step);
        // The window kept goes back to a size that costs little to draw while the sweep goes on.
        QMdiSubWindow* kept = differs ? fresh.data() : watched.sub.data();
        (differs ? watched.sub.data() : fresh.data())->close();
        kept->resize(kIdleSize);
        Settle();
        if (differs)
            watched.sub = fresh;
    }

    bool Differs(QMdiSubWindow* second, QMdiSubWindow* fresh, const QString& step)
    {
        if (second->windowTitle() != fresh->windowTitle()) {
            result_.differ << QStringLiteral("%1: the second window reads \"%2\", a fresh one \"%3\"")
                                  .arg(step, second->windowTitle(), fresh->windowTitle());
            return true;
        }
        const QImage shown = PairWindowPicture(*second);
        const QImage expected = PairWindowPicture(*fresh);
        if (SameButCurrentRows(shown, expected))
            return false;
        result_.differ << QStringLiteral("%1: the second window (\"%2\") shows other rows or figures than a fresh one")
                              .arg(step, second->windowTitle());
        SaveDifference(shown, expected);
        return true;
    }

    // A table is drawn tall enough for the rows of either window (at a generous row height), a chart
    // at one size.
    static QSize CompareSize(const CViewBase* shown, const CViewBase* made)
    {
        const bool rows = shown && (IsTableViewKind(shown->kind) || shown->kind == kViewTradeList ||
                                    shown->kind == kViewDealings);
        if (!rows)
            return kCompareSize;
        int32_t count = 0;
        for (const CViewBase* view : {shown, made})
            if (view && view->list)
                count = std::max(count, ShareListCount(view->list));
        const int height = std::clamp(count * kRoomPerRow + kRoomAboveRows, kCompareSize.height(),
                                      kCompareTableSize.height());
        return {kCompareTableSize.width(), height};
    }

    static CViewBase* ViewIn(QMdiSubWindow* sub)
    {
        if (auto* view = dynamic_cast<CViewBaseWnd*>(sub->widget()))
            return view;
        return sub->widget() ? sub->widget()->findChild<CViewBaseWnd*>() : nullptr;
    }

    // A new chart opens on the setting last chosen: the fresh one is put on the second's setting,
    // as the user would choose it, so that two charts on one setting are compared.
    static void TakeSameSetting(QMdiSubWindow* second, QMdiSubWindow* fresh)
    {
        CViewBase* shown = ViewIn(second);
        CViewBase* made = ViewIn(fresh);
        if (!shown || !made || !shown->KeepsOwnSetting() || shown->secondKey == made->secondKey)
            return;
        made->SelectColumnSetting(shown->secondKey, false, true);
        made->InvalidateWindow();
    }

    // Each table window has a list of its own, with its own current row, which a refill keeps on its
    // share: on the same rows, the fresh one is put on the second's current row and scroll, as the
    // user would step it there, so that the rows both show are compared.
    static void TakeSamePlace(QMdiSubWindow* second, QMdiSubWindow* fresh)
    {
        CViewBase* shown = ViewIn(second);
        CViewBase* made = ViewIn(fresh);
        if (!shown || !made || shown->kind != made->kind || !shown->list || !made->list || shown->list == made->list)
            return;
        const ShareList& from = *shown->list;
        ShareList& to = *made->list;
        if (ShareListCount(&from) != ShareListCount(&to) || (from.current == to.current && from.firstVisible == to.firstVisible))
            return;
        to.current = from.current;
        to.firstVisible = from.firstVisible;
        to.currentId = from.currentId;
        to.currentSub = from.currentSub;
        made->InvalidateWindow();
    }

    // With QV_RENDER_DIR set, both pictures of each difference are kept there to be looked at.
    void SaveDifference(const QImage& shown, const QImage& expected)
    {
        const char* folder = std::getenv("QV_RENDER_DIR");
        if (!folder || !*folder)
            return;
        QDir dir(QString::fromLocal8Bit(folder));
        dir.mkpath(QStringLiteral("."));
        const QString stem = QStringLiteral("pair-%1").arg(result_.differ.size(), 3, 10, QLatin1Char('0'));
        shown.save(dir.filePath(stem + QStringLiteral("-second.png")));
        expected.save(dir.filePath(stem + QStringLiteral("-fresh.png")));
    }

    CMainFrame& frame_;
    PairShard shard_;
    PairSweepResult result_;
    CDialogAnswerer* answerer_ = nullptr;
    std::vector<MenuCommandItem> items_;
    const PairRecipe* recipe_ = nullptr;
    std::vector<Watched> watched_;
    QPointer<QWidget> floating_; // the floating window the recipe keeps up, or null
    PairFigureChange changeFigure_;
    std::set<QString> offeredEdits_; // the edits the driven windows offered and left out, by kind
    std::set<QString> ranEdits_;     // the edits the editing recipes ran, by kind
    int32_t kind_ = 0;               // the driven window's kind
    bool removalRun_ = false; // whether the recipe has taken away a whole account, portfolio or filter
    bool sameKind_ = false;
    size_t lastState_ = 0; // the state last compared without a difference; 0 none
};

} // namespace

// The commands that take away a whole account, portfolio or filter.
constexpr const char* kRemovals = "delete cash account|delete a cash account|delete a portfolio|delete filter";

bool PairRemovesWhole(const QString& path)
{
    return MatchesWords(path.section(QStringLiteral(" > "), -1), kRemovals, true);
}

bool PairEditRuns(const QString& path, const char* words, bool removalRun)
{
    return MatchesWords(path, words) && !(removalRun && PairRemovesWhole(path));
}

QImage PairWindowPicture(QMdiSubWindow& sub)
{
    QLayout* layout = sub.layout();
    if (!layout || layout->count() < 2)
        return sub.widget()->grab().toImage();
    QRect shown;
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget* widget = layout->itemAt(i)->widget(); widget && widget->isVisible())
            shown |= widget->geometry();
    return sub.grab(shown).toImage();
}

PairShard ParsePairShard(const char* text)
{
    if (!text || !*text)
        return {};
    const QStringList parts = QString::fromLatin1(text).split(QLatin1Char('/'));
    if (parts.size() != 2)
        return {};
    bool indexRead = false;
    bool countRead = false;
    const int index = parts[0].toInt(&indexRead);
    const int count = parts[1].toInt(&countRead);
    if (!indexRead || !countRead || count < 1 || index < 1 || index > count)
        return {};
    return {index, count};
}

bool InPairShard(int recipe, PairShard shard)
{
    return recipe % shard.count == shard.index - 1;
}

PairSweepResult RunPairSweep(CMainFrame& frame, PairFigureChange changeFigure)
{
    return PairSweep(frame, ParsePairShard(std::getenv("QV_PAIRS_SWEEP")), std::move(changeFigure)).Run();
}

void ReportPairSweep(const PairSweepResult& result)
{
    for (const QString& pair : result.opened)
        std::fprintf(stderr, "Pairs sweep: pair of %s\n", pair.toLocal8Bit().constData());
    for (const QString& name : result.missing)
        std::fprintf(stderr, "Pairs sweep: could not open two %s\n", name.toLocal8Bit().constData());
    for (const QString& edit : result.edited)
        std::fprintf(stderr, "Pairs sweep: edited by %s\n", edit.toLocal8Bit().constData());
    for (const QString& edit : result.editsLeft)
        std::fprintf(stderr, "Pairs sweep: no editing recipe ran %s\n", edit.toLocal8Bit().constData());
    for (const QString& what : result.differ)
        std::fprintf(stderr, "Pairs sweep: differs: %s\n", what.toLocal8Bit().constData());
    std::fprintf(stderr, "Pairs sweep: shard %d of %d: %d pairs, %d actions, %d compared, %d unchanged, %lld not opened, %lld differ\n",
                 result.shard.index, result.shard.count, result.pairs, result.actions, result.compared, result.unchanged,
                 qlonglong(result.missing.size()), qlonglong(result.differ.size()));
}

} // namespace qv
