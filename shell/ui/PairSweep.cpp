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
#include "shell/ui/PairRecipes.h"
#include "shell/ui/ModalDialog.h"
#include "platform/MessageBox.h"
#include "platform/MessageDispatch.h"
#include "resources/MessageIds.h"
#include "views/FrameState.h"
#include "views/ViewKinds.h"
#include "views/ui/ViewBaseWindow.h"
#include "views/ui/ViewClassRegistry.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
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
#include <QThread>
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
// A window a restore makes is drawn with fonts made anew once every window had closed: the edges of
// a chart's large watermark letters come out up to two levels lighter or darker than before the
// restore, which no reader sees; rows, figures, captions and marks differ by far more.
constexpr int kRestoredLevels = 2;
// How long a restore's news windows are waited for to fill, and the step of the wait.
constexpr qint64 kNewsFillWaitMs = 10000;
constexpr unsigned long kNewsFillStepMs = 5;
constexpr int kRoomPerRow = 24;
constexpr int kRoomAboveRows = 200;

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

// Whether two pixel rows differ by more than `levels` in any colour channel of any pixel.
bool RowsDiffer(const uchar* a, const uchar* b, int width, int levels)
{
    if (levels == 0)
        return std::memcmp(a, b, size_t(width) * 4) != 0;
    const auto* left = reinterpret_cast<const QRgb*>(a);
    const auto* right = reinterpret_cast<const QRgb*>(b);
    for (int x = 0; x < width; ++x)
        if (std::abs(qRed(left[x]) - qRed(right[x])) > levels || std::abs(qGreen(left[x]) - qGreen(right[x])) > levels ||
            std::abs(qBlue(left[x]) - qBlue(right[x])) > levels)
            return true;
    return false;
}

// Each window has its own current row, drawn on the highlight colour: the pixel rows where either
// picture shows it are left out, so that only what the windows share is compared. `levels` lets each
// colour channel differ by that much (0: the pictures are the same to the pixel).
bool SameButCurrentRows(QImage shown, QImage expected, int levels = 0)
{
    if (shown.size() != expected.size())
        return false;
    shown = shown.convertToFormat(QImage::Format_RGB32);
    expected = expected.convertToFormat(QImage::Format_RGB32);
    // The highlight of a window with the focus and of one without (behind a dialog).
    const QRgb highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight).rgb();
    const QRgb inactive = QApplication::palette().color(QPalette::Inactive, QPalette::Highlight).rgb();
    const QRgb rowColour = qRgb(204, 233, 255);
    auto marked = [&](const QImage& image, int y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int count = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x] | 0xFF000000u;
            count += pixel == rowColour || pixel == highlight || pixel == inactive;
        }
        return count * 4 > image.width();
    };
    for (int y = 0; y < shown.height(); ++y) {
        if (marked(shown, y) || marked(expected, y))
            continue;
        if (RowsDiffer(shown.constScanLine(y), expected.constScanLine(y), shown.width(), levels))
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
    // Each window drawn at the size it is compared at, with its caption, by window.
    using Pictures = std::map<QMdiSubWindow*, std::pair<QString, QImage>>;
    using CaptionList = std::vector<std::pair<QPointer<QMdiSubWindow>, QString>>;

public:
    PairSweep(CMainFrame& frame, PairShard shard, PairSweepHooks hooks)
        : frame_(frame), shard_(shard), hooks_(std::move(hooks))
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
        CheckEveryKindHasARow();
        const std::vector<PairRecipe>& recipes = PairRecipes();
        for (size_t i = 0; i < recipes.size(); ++i) {
            if (PairRecipeShard(i, shard_.count) != shard_.index)
                continue;
            // Each recipe's time, printed as it ends, is what the dealing's costs are measured from.
            QElapsedTimer clock;
            clock.start();
            RunRecipe(recipes[i]);
            std::fprintf(stderr, "Pairs sweep: recipe %zu \"%s\" took %.1f s\n", i, recipes[i].name.c_str(),
                         double(clock.elapsed()) / 1000.0);
        }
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
    QString RecipeName() const { return recipe_ ? QString::fromStdString(recipe_->name) : QString(); }

    // Every kind the window factory makes, by its registry and its New Window commands, has a row in
    // the table the recipes are built from: a kind without one would go unwatched.
    void CheckEveryKindHasARow()
    {
        std::vector<int32_t> kinds = RegisteredViewKinds();
        for (const NewWindowCommand& command : NewWindowCommands())
            kinds.push_back(command.kind);
        for (int32_t kind = 0; kind < kViewKindCount; ++kind)
            kinds.push_back(kind);
        std::sort(kinds.begin(), kinds.end());
        kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
        for (int32_t kind : KindsWithoutHoldings(kinds))
            result_.differ << QStringLiteral("window kind %1 has no row in the table of what windows hold").arg(kind);
    }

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
    CaptionList Captions()
    {
        CaptionList captions;
        for (QMdiSubWindow* sub : Area().subWindowList())
            captions.emplace_back(sub, sub->windowTitle());
        return captions;
    }

    // A window that was open before a new one opened keeps its caption.
    void CheckCaptionsKept(const CaptionList& before, const QString& step)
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
            // What the recipe needs set is set on the first window (its portfolio, its list), before
            // the windows that must show it open.
            if (windows.size() == 1 && recipe.setup != PairSetup::None &&
                !(hooks_.setUp && hooks_.setUp(recipe.setup))) {
                result_.missing << name + QStringLiteral(" (not set up)");
                return {};
            }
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
        const QString name = QString::fromStdString(recipe.name);
        const qsizetype missing = result_.missing.size();
        const std::vector<QPointer<QMdiSubWindow>> windows = OpenWindows(recipe, name);
        if (windows.empty()) {
            if (result_.missing.size() == missing)
                result_.missing << name;
            return;
        }
        ++result_.pairs;
        recipe_ = &recipe;
        removalRun_ = false;
        savedLayout_ = false;
        Watch(recipe, windows);
        driven_ = windows[size_t(recipe.driven)];
        const QPointer<QMdiSubWindow>& driven = driven_;
        Activate(driven);
        const int32_t kind = MainFrameState().activeKind;
        kind_ = kind;
        const int actions = result_.actions;
        const int compared = result_.compared;
        ShowFloating(recipe.floating);
        CompareAll(driven, name + QStringLiteral(", as opened"));
        Work(recipe, driven);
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
        driven_ = nullptr;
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
            result_.differ << QStringLiteral("%1: no floating window came up").arg(RecipeName());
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
    void Work(const PairRecipe& recipe, const QPointer<QMdiSubWindow>& driven)
    {
        if (!recipe.edits) {
            RunCommands(driven);
            RunContextMenus(driven);
            RunKeys(driven);
            return;
        }
        YesToQuestions yes;
        answerer_->SetAnswer(CDialogAnswerer::Answer::Ok);
        answerer_->SetHook([this](QWidget& dialog) {
            TakeDuringDialog(dialog);
            if (hooks_.changeFigure)
                hooks_.changeFigure(dialog);
            return false;
        });
        RunCommands(driven);
        RunContextMenus(driven);
        answerer_->SetHook({});
        answerer_->SetAnswer(CDialogAnswerer::Answer::Cancel);
    }

    // The driven and watched windows as they are drawn now.
    std::vector<std::pair<QPointer<QMdiSubWindow>, QImage>> Shown()
    {
        std::vector<std::pair<QPointer<QMdiSubWindow>, QImage>> shown;
        std::vector<QMdiSubWindow*> subs{driven_.data()};
        for (const Watched& w : watched_)
            subs.push_back(w.sub.data());
        for (QMdiSubWindow* sub : subs)
            if (sub && sub->widget())
                shown.emplace_back(sub, PairWindowPicture(*sub));
        return shown;
    }

    // Before an action of a recipe that edits (whose dialogs run in their modal loops), the windows as
    // they are; then as the action's first dialog shows over them.
    void TakeBeforeDialog()
    {
        during_.clear();
        beforeDialog_ = recipe_ && recipe_->edits ? Shown() : decltype(beforeDialog_){};
    }

    void TakeDuringDialog(QWidget& dialog)
    {
        if (!recipe_ || !during_.empty() || beforeDialog_.empty())
            return;
        duringDialog_ = dialog.windowTitle();
        during_ = Shown();
    }

    // While a dialog is up, a window behind it shows what it showed before the dialog came or what it
    // shows once the dialog is answered (an edit, or a preview the dialog applies), never a third
    // state: one would read something the dialog's work holds or has changed meanwhile.
    void CheckDuringDialog(const QString& step)
    {
        for (const auto& [sub, picture] : during_) {
            if (!sub || !sub->widget())
                continue;
            const auto before = std::find_if(beforeDialog_.begin(), beforeDialog_.end(), [&](const auto& b) { return b.first == sub; });
            if (before != beforeDialog_.end() && SameButCurrentRows(picture, before->second))
                continue;
            const QImage after = PairWindowPicture(*sub);
            if (SameButCurrentRows(picture, after))
                continue;
            result_.differ << QStringLiteral("%1: while the dialog \"%2\" was up, \"%3\" showed other rows or figures than before it and after it")
                                  .arg(step, duringDialog_, sub->windowTitle());
            SaveDifference(picture, after);
        }
        during_.clear();
        beforeDialog_.clear();
    }

    // What an action leaves: the windows a layout restore made (each must show what it showed when
    // the layout was saved just before, and is then driven or watched), a new window opened from the
    // driven one (the others keep their captions; it is closed again), the windows behind its
    // dialog, and then every watched window against a fresh one.
    void AfterAction(uint32_t command, const QString& step, const Pictures& before, const CaptionList& captions)
    {
        const bool restores = command == kCommandRestoreLayout || command == kCommandRestoreAllLayouts;
        if (restores)
            WaitForNewsFills();
        if (restores && savedLayout_ && CheckingRestores())
            CheckRestored(before, step);
        savedLayout_ = command == kCommandSaveLayout || command == kCommandSaveAllLayouts || (savedLayout_ && restores);
        if (FindNewWindowCommand(command)) {
            CheckCaptionsKept(captions, step);
            for (QMdiSubWindow* sub : Area().subWindowList())
                if (!before.count(sub) && sub != driven_ && !IsWatched(sub))
                    sub->close();
            Settle();
        }
        if ((!driven_ || !AnyWatched()) && !Area().subWindowList().isEmpty())
            Adopt();
        CheckDuringDialog(step);
        CompareAll(driven_, step);
    }

    // The New Window command that opens a fresh window on what the view shows: the one it was opened
    // by while it keeps its kind; after it became another kind (turned or linked), the one of that
    // kind, a list's by its list (the whole list or the shares); 0 where none opens one on the same
    // list (a list on an index), which is then not compared.
    static uint32_t FreshCommand(const CViewBase& view, uint32_t openedBy)
    {
        const NewWindowCommand* opened = FindNewWindowCommand(openedBy);
        if (opened && opened->kind == view.kind)
            return openedBy;
        if (view.kind == kViewList) {
            const int32_t word = view.list ? view.list->word : -1;
            return word == 0 ? kCommandNewAllList : word == 1 ? kCommandNewSharesList : 0;
        }
        const KindHoldings* holds = FindKindHoldings(view.kind);
        return holds ? holds->open : 0;
    }

    bool IsWatched(const QMdiSubWindow* sub) const
    {
        return std::any_of(watched_.begin(), watched_.end(), [sub](const Watched& w) { return w.sub == sub; });
    }

    // The windows a command made in place of the recipe's (a layout restored): the active one is
    // driven on, every other one watched, each against fresh windows of its kind.
    void Adopt()
    {
        watched_.clear();
        sameKind_ = false;
        lastState_ = 0;
        driven_ = Active() ? Active() : Area().subWindowList().front();
        Activate(driven_);
        kind_ = MainFrameState().activeKind;
        for (QMdiSubWindow* sub : Area().subWindowList()) {
            const CViewBase* view = sub == driven_ ? nullptr : ViewIn(sub);
            if (const uint32_t open = view ? FreshCommand(*view, 0) : 0)
                watched_.push_back({sub, open});
        }
    }

    Pictures TakePictures()
    {
        Pictures pictures;
        for (QMdiSubWindow* sub : Area().subWindowList())
            if (sub->widget())
                pictures[sub] = {sub->windowTitle(), PictureAtCompareSize(*sub)};
        return pictures;
    }

    QImage PictureAtCompareSize(QMdiSubWindow& sub)
    {
        const QSize size = sub.size();
        sub.resize(CompareSize(ViewIn(&sub), ViewIn(&sub)));
        Settle();
        QImage picture = PairWindowPicture(sub);
        sub.resize(size);
        return picture;
    }

    // A news window a layout makes fills at the news timer's next turn, not at once: the windows a
    // restore made are drawn once every one has filled (bounded, should the timer never come).
    void WaitForNewsFills()
    {
        auto waiting = [this] {
            const QList<QMdiSubWindow*> subs = Area().subWindowList();
            return std::any_of(subs.begin(), subs.end(), [](QMdiSubWindow* sub) {
                const CViewBase* view = ViewIn(sub);
                return view && view->kind == kViewNews && view->newsRefreshPending;
            });
        };
        QElapsedTimer waited;
        waited.start();
        while (waiting() && waited.elapsed() < kNewsFillWaitMs) {
            QThread::msleep(kNewsFillStepMs);
            Settle();
        }
    }

    // Whether a restore is checked against what was saved (QV_PAIRS_RESTORES=check, which the CTest
    // shards set).
    static bool CheckingRestores()
    {
        const char* value = std::getenv("QV_PAIRS_RESTORES");
        return value && std::strcmp(value, "check") == 0;
    }

    // A layout restored just after it was saved gives each window as it was: the same caption, rows
    // and figures (matched by caption where one window had it).
    void CheckRestored(const Pictures& before, const QString& step)
    {
        std::map<QString, int> count;
        for (const auto& [sub, shown] : before)
            ++count[shown.first];
        // Every window saved comes back (a kind the session cannot show, such as a trade list without
        // the real-time option, comes back as another kind, under another caption).
        const QList<QMdiSubWindow*> restored = Area().subWindowList();
        if (restored.size() < qsizetype(before.size())) {
            QStringList missing;
            for (const auto& [caption, times] : count)
                if (std::none_of(restored.begin(), restored.end(), [&](QMdiSubWindow* sub) { return sub->windowTitle() == caption; }))
                    missing << caption;
            result_.differ << QStringLiteral("%1: %2 windows were saved with the layout and %3 restored (not: %4)")
                                  .arg(step).arg(before.size()).arg(restored.size()).arg(missing.join(QStringLiteral(", ")));
        }
        for (QMdiSubWindow* sub : Area().subWindowList()) {
            const QString caption = sub->windowTitle();
            if (count[caption] != 1)
                continue;
            const auto was = std::find_if(before.begin(), before.end(), [&](const auto& b) { return b.second.first == caption; });
            const QImage now = PictureAtCompareSize(*sub);
            ++result_.compared;
            if (SameButCurrentRows(was->second.second, now, kRestoredLevels))
                continue;
            result_.differ << QStringLiteral("%1: the window \"%2\" restored shows other rows or figures than when its layout was saved")
                                  .arg(step, caption);
            SaveDifference(was->second.second, now);
        }
    }

    void CountAction(const QString& path)
    {
        ++result_.actions;
        KeepAsAfterACommand();
        result_.differ << ExitWouldWriteNewAfter(QStringLiteral("%1, %2 in the first").arg(QString::fromLatin1(recipe_->name), path));
        if (!recipe_->edits)
            return;
        result_.edited << QStringLiteral("%1: %2").arg(RecipeName(), path);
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

    // The windows open now, without their pictures.
    Pictures OpenNow()
    {
        Pictures open;
        for (QMdiSubWindow* sub : Area().subWindowList())
            open[sub] = {};
        return open;
    }

    // Every enabled command of the driven window's menus once, the others compared after each.
    void RunCommands(const QPointer<QMdiSubWindow>& driven)
    {
        std::set<uint32_t> done;
        while (driven && AnyWatched()) {
            Activate(driven);
            RestoreKind(kind_);
            const MenuCommandItem* item = NextItem(done);
            if (!item)
                return;
            const QString path = item->path;
            const uint32_t command = item->command;
            const bool removes = RemovesWhole(*item);
            const bool restores = command == kCommandRestoreLayout || command == kCommandRestoreAllLayouts;
            const Pictures before = restores && savedLayout_ && CheckingRestores() ? TakePictures() : OpenNow();
            const CaptionList captions = Captions();
            TakeBeforeDialog();
            if (!ChooseWithMouse(*frame_.menuBar(), *item))
                continue;
            removalRun_ = removalRun_ || removes;
            Settle();
            CountAction(path);
            AfterAction(command, QStringLiteral("%1, after %2 in the first").arg(RecipeName(), path), before, captions);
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
    void RunContextMenus(const QPointer<QMdiSubWindow>& driven)
    {
        // A chart offers its menus only on a screen someone sees (DrawingObjectPainter).
        if (!driven || !driven->widget() || IsChartViewKind(kind_))
            return;
        Activate(driven);
        const std::vector<ContextPoint> points = ContextPoints(*driven);
        std::set<QString> done;
        for (const ContextPoint& point : points) {
            while (driven && AnyWatched()) {
                Activate(driven);
                RestoreKind(kind_);
                QWidget* target = Target(*driven, point);
                if (!target)
                    break;
                // An edit of the current row (a cash entry) is offered once a row is current, which a
                // command of the bar may have taken away (the entry it deleted).
                if (recipe_->edits && point.onRow)
                    ClickAt(*target, point.at);
                QString path;
                uint32_t command = 0;
                bool chosen = false;
                bool removes = false;
                const Pictures before = OpenNow();
                const CaptionList captions = Captions();
                TakeBeforeDialog();
                AtContextMenu(*target, point.at, [&](QMenu& menu) {
                    for (const MenuCommandItem& item : OpenPopupAsUser(menu, QStringLiteral("context menu"))) {
                        if (!item.action->isEnabled() || !done.insert(item.path).second)
                            continue;
                        if (ContextLeftOut(item)) {
                            NoteLeftOut(item);
                            continue;
                        }
                        path = item.path;
                        command = item.command;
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
                AfterAction(command, QStringLiteral("%1, after %2 in the first").arg(RecipeName(), path), before, captions);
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
                                   .arg(RecipeName(), KeyName(key, modifiers)));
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
        // The menus of files, tools, updates and help hold no command that changes, sorts, steps or
        // refills what a window shows of its data; their dialogs are cancelled unseen. The Window
        // menu's do (linking re-sorts a shared list, a layout restored makes the windows again): a
        // new window opened from the driven one is closed again, the windows a restore makes are
        // driven and watched in place of the recipe's.
        for (const char* menu : {"&File > ", "T&ools > ", "&Tools > ", "&Update > ", "&Help > "})
            if (item.path.startsWith(QLatin1String(menu)))
                return true;
        return SweepSkipsItem(item.command, item.action->text()) || SavesOrRestoresLayouts(item.command) ||
               (ReplacesWindows(item.command) && !FindNewWindowCommand(item.command));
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

    // A menu the recipe leaves out takes all its items; an item is left out by its own text.
    bool InLeftOutMenu(const MenuCommandItem& item) const
    {
        if (!recipe_->leaveOut)
            return false;
        QString plain = item.path;
        plain.remove(QLatin1Char('&'));
        for (const QString& name : QString::fromLatin1(recipe_->leaveOut).split(QLatin1Char('|')))
            if (plain.contains(QStringLiteral(" > %1 > ").arg(name)) || plain.endsWith(QStringLiteral(" > ") + name))
                return true;
        return false;
    }

    // The layouts saved and restored are the layout recipes' routes, which check what a restore gives.
    static bool SavesOrRestoresLayouts(uint32_t c)
    {
        return c == kCommandSaveLayout || c == kCommandSaveAllLayouts || c == kCommandRestoreLayout ||
               c == kCommandRestoreAllLayouts;
    }

    static bool ReplacesWindows(uint32_t c)
    {
        if (FindNewWindowCommand(c))
            return true;
        if (c >= kCommandFirstLayout && c <= kCommandLastLayout)
            return true;
        return c == kCommandCloseAllWindows || c == kCommandCloseWindow || c == kCommandResetLayouts ||
               (c >= 26974 && c <= 26977);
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
        const CViewBase* view = ViewIn(watched.sub);
        const uint32_t open = view ? FreshCommand(*view, watched.open) : watched.open;
        if (!open)
            return;
        QMdiSubWindow* back = Active();
        Activate(watched.sub);
        QPointer<QMdiSubWindow> fresh = Open(open, step + QStringLiteral(", opening a fresh window"));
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
    PairSweepHooks hooks_;
    std::set<QString> offeredEdits_; // the edits the driven windows offered and left out, by kind
    std::set<QString> ranEdits_;     // the edits the editing recipes ran, by kind
    int32_t kind_ = 0;               // the driven window's kind
    QPointer<QMdiSubWindow> driven_; // the window the recipe's commands run in
    // The windows before an action, as its first dialog showed over them, and that dialog's caption.
    std::vector<std::pair<QPointer<QMdiSubWindow>, QImage>> beforeDialog_;
    std::vector<std::pair<QPointer<QMdiSubWindow>, QImage>> during_;
    QString duringDialog_;
    bool savedLayout_ = false; // the layout was saved by the last action (or restored since)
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

PairSweepResult RunPairSweep(CMainFrame& frame, PairSweepHooks hooks)
{
    return PairSweep(frame, ParsePairShard(std::getenv("QV_PAIRS_SWEEP")), std::move(hooks)).Run();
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
