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
#include "platform/MessageDispatch.h"
#include "resources/MessageIds.h"
#include "views/FrameState.h"
#include "views/ViewKinds.h"
#include "views/ui/ViewBaseWindow.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPalette>
#include <QPointer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

struct PairRecipe {
    const char* name;
    uint32_t open;        // the New Window command that opens each window of the pair
    uint32_t from = 0;    // a New Window command that opens the window the first is opened from
    // A menu whose commands the first window does not run ("&View > Change Window"), or null.
    const char* leaveOut = nullptr;
};

// The view kinds that show one set of data in two windows, each opened as a user opens a second.
constexpr PairRecipe kRecipes[] = {
    {"lists on one table", kCommandNewSharesList},
    {"portfolios", kCommandNewPortfolio},
    {"cash accounts", kCommandNewCash},
    {"news tables", kCommandNewNews},
    // A trade list follows its group's share: turned into another kind of window, the first takes
    // the group's list along, and the second then follows another window's choice.
    {"trade lists", kCommandNewTradeList, 0, "&View > Change Window"},
    {"daily charts", kCommandNewDailyChart},
    {"intraday charts", kCommandNewIntradayChart},
    {"data-mining windows", kCommandNewDataMining},
    {"details", kCommandNewDetails},
    {"transactions", kCommandNewTransactions, kCommandNewPortfolio},
    {"dealings", kCommandNewDealings},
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

class PairSweep {
public:
    explicit PairSweep(CMainFrame& frame) : frame_(frame) {}

    PairSweepResult Run()
    {
        CDialogAnswerer answerer(CDialogAnswerer::Answer::Cancel);
        uint8_t& multiple = Config().optionsA.data()[OptionBlockA::kMultipleWindows];
        const uint8_t saved = multiple;
        multiple = 1;
        frame_.ReloadMainMenu();
        Settle();
        for (const PairRecipe& recipe : kRecipes)
            RunPair(recipe);
        multiple = saved;
        frame_.ReloadMainMenu();
        Settle();
        return result_;
    }

private:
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

    void RunPair(const PairRecipe& recipe)
    {
        // From the first layout, with its first window active, as the program starts.
        frame_.OnCommand(kCommandFirstLayout);
        Settle();
        if (!Area().subWindowList().isEmpty())
            Activate(Area().subWindowList().front());
        const QString name = QString::fromLatin1(recipe.name);
        if (recipe.from)
            Open(recipe.from, name + QStringLiteral(", opening the window they come from"));
        QPointer<QMdiSubWindow> first = Open(recipe.open, name + QStringLiteral(", opening the first"));
        QPointer<QMdiSubWindow> second = first ? Open(recipe.open, name + QStringLiteral(", opening the second")) : nullptr;
        if (!first || !second) {
            result_.missing << name;
            return;
        }
        ++result_.pairs;
        const int32_t kind = MainFrameState().activeKind;
        result_.opened << QStringLiteral("%1 (kind %2)").arg(name).arg(kind);
        Compare(recipe, second, name + QStringLiteral(", as opened"));
        RunCommands(recipe, first, second, kind);
        RunKeys(recipe, first, second);
        if (first) {
            Activate(first);
            first->close();
            Settle();
            Compare(recipe, second, name + QStringLiteral(", after closing the first"));
        }
        frame_.OnCommand(kCommandCloseAllWindows);
        Settle();
    }

    // Every enabled command of the first window's menus once, the second compared after each.
    void RunCommands(const PairRecipe& recipe, const QPointer<QMdiSubWindow>& first, QPointer<QMdiSubWindow>& second,
                     int32_t kind)
    {
        std::set<uint32_t> done;
        while (first && second) {
            Activate(first);
            RestoreKind(kind);
            const MenuCommandItem* item = NextItem(done);
            if (!item)
                return;
            if (recipe.leaveOut && item->path.startsWith(QLatin1String(recipe.leaveOut)))
                continue;
            const QString path = item->path;
            if (!ChooseWithMouse(*frame_.menuBar(), *item))
                continue;
            Settle();
            ++result_.actions;
            if (second)
                Compare(recipe, second, QStringLiteral("%1, after %2 in the first").arg(QString::fromLatin1(recipe.name), path));
        }
    }

    void RunKeys(const PairRecipe& recipe, const QPointer<QMdiSubWindow>& first, QPointer<QMdiSubWindow>& second)
    {
        for (const auto& [key, modifiers] : kSteppingKeys) {
            if (!first || !second)
                return;
            Activate(first);
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : first->widget();
            QKeyEvent press(QEvent::KeyPress, key, modifiers);
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, key, modifiers);
            QApplication::sendEvent(target, &release);
            Settle();
            ++result_.actions;
            if (second)
                Compare(recipe, second,
                        QStringLiteral("%1, after %2 in the first").arg(QString::fromLatin1(recipe.name), KeyName(key, modifiers)));
        }
    }

    void RestoreKind(int32_t kind)
    {
        if (MainFrameState().activeKind == kind)
            return;
        SendProgramMessage(frame_, MSG_VIEW_REQUEST_DEFERRED, uintptr_t(uint32_t(kind)), -1);
        Settle();
    }

    // The commands a pair's first window runs: not the ones that open other windows, replace the
    // windows or end the program, which would leave nothing to compare.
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
            if (LeftOut(item))
                continue;
            return &item;
        }
        return nullptr;
    }

    static bool LeftOut(const MenuCommandItem& item)
    {
        // The menus of files, tools, updates, windows and help hold no command that changes, sorts,
        // steps or refills what a window shows of its data; their dialogs are cancelled unseen.
        for (const char* menu : {"&File > ", "T&ools > ", "&Tools > ", "&Update > ", "&Window > ", "&Help > "})
            if (item.path.startsWith(QLatin1String(menu)))
                return true;
        const uint32_t c = item.command;
        if (SweepSkipsItem(c, item.action->text()) || FindNewWindowCommand(c))
            return true;
        if (c >= kCommandFirstLayout && c <= kCommandLastLayout)
            return true;
        return c == kCommandCloseAllWindows || c == kCommandCloseWindow || (c >= 26974 && c <= 26977);
    }

    // The second window against a fresh one opened from it, both drawn at one size while neither is
    // the active window. After a difference the fresh window takes the second's place, so that each
    // fault is reported once, where it shows first.
    void Compare(const PairRecipe& recipe, QPointer<QMdiSubWindow>& second, const QString& step)
    {
        QMdiSubWindow* back = Active();
        Activate(second);
        QPointer<QMdiSubWindow> fresh = Open(recipe.open, step + QStringLiteral(", opening a fresh window"));
        if (!fresh || !second) {
            result_.differ << step + QStringLiteral(": no fresh window opened");
            return;
        }
        const QSize size = CompareSize(ViewIn(second), ViewIn(fresh));
        for (QMdiSubWindow* sub : {second.data(), fresh.data()})
            sub->resize(size);
        TakeSameSetting(second, fresh);
        Activate(back && back != fresh ? back : nullptr);
        if (Active() == fresh || Active() == second)
            Area().setActiveSubWindow(nullptr);
        Settle();
        ++result_.compared;
        const bool differs = Differs(second, fresh, step);
        // The window kept goes back to a size that costs little to draw while the sweep goes on.
        QMdiSubWindow* kept = differs ? fresh.data() : second.data();
        (differs ? second : fresh)->close();
        kept->resize(kIdleSize);
        Settle();
        if (differs)
            second = fresh;
    }

    bool Differs(QMdiSubWindow* second, QMdiSubWindow* fresh, const QString& step)
    {
        if (second->windowTitle() != fresh->windowTitle()) {
            result_.differ << QStringLiteral("%1: the second window reads \"%2\", a fresh one \"%3\"")
                                  .arg(step, second->windowTitle(), fresh->windowTitle());
            return true;
        }
        const QImage shown = second->widget()->grab().toImage();
        const QImage expected = fresh->widget()->grab().toImage();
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
    PairSweepResult result_;
    std::vector<MenuCommandItem> items_;
};

} // namespace

PairSweepResult RunPairSweep(CMainFrame& frame)
{
    return PairSweep(frame).Run();
}

void ReportPairSweep(const PairSweepResult& result)
{
    for (const QString& pair : result.opened)
        std::fprintf(stderr, "Pairs sweep: pair of %s\n", pair.toLocal8Bit().constData());
    for (const QString& name : result.missing)
        std::fprintf(stderr, "Pairs sweep: could not open two %s\n", name.toLocal8Bit().constData());
    for (const QString& what : result.differ)
        std::fprintf(stderr, "Pairs sweep: differs: %s\n", what.toLocal8Bit().constData());
    std::fprintf(stderr, "Pairs sweep: %d pairs, %d actions, %d compared, %lld not opened, %lld differ\n", result.pairs,
                 result.actions, result.compared, qlonglong(result.missing.size()), qlonglong(result.differ.size()));
}

} // namespace qv
