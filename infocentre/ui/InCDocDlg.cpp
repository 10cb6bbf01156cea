// The InfoCentre document window and its placing on the screen.
#include "infocentre/ui/InCDocDlg.h"

#include "infocentre/InCDocLayout.h"
#include "infocentre/ui/InCDeferDlg.h"
#include "infocentre/ui/InCFindDlg.h"
#include "infocentre/ui/InCMainDlg.h"
#include "infocentre/ui/InCSettingsDlg.h"
#include "platform/FileRead.h"
#include "platform/MessageBox.h"
#include "platform/qt/WindowDeletionHold.h"
#include "shell/ui/DialogHelp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace qv {

namespace {

// The help topic that InstallDialogHelp attaches to the Help button.
constexpr uint32_t kDocHelpTopic = 92665;
// The entry state written when a document is left behind, whether by Finished, Next or following a
// link.
constexpr uint8_t kStateClosed = 0x10;
// Margin and gap sizes in pixels, shared by ApplySize and LayOutButtons so that the minimum size
// and the button layout agree.
constexpr int kMargin = 6;
constexpr int kButtonGap = 6;

// The pointer lives in a function-local static QPointer, so it turns null by itself when the
// window it names is destroyed. Open and activation set it, and Finish clears it.
QPointer<CInCDocDlg>& LastActiveWindow()
{
    static QPointer<CInCDocDlg> window;
    return window;
}

// A null screen gives default metrics. When no physical size is reported, a 1920-pixel-wide screen
// counts as 1920 × 25.4 / 96 = 508 mm.
ScreenMetrics MetricsOf(const QScreen* screen)
{
    ScreenMetrics s;
    if (!screen)
        return s;
    const QRect area = screen->geometry();
    s.widthPixels = area.width();
    s.heightPixels = area.height();
    const QSizeF mm = screen->physicalSize();
    // A display that states no size is taken at 96 pixels an inch.
    s.widthMm = int(mm.width() > 0 ? mm.width() : area.width() * 25.4 / 96);
    s.heightMm = int(mm.height() > 0 ? mm.height() : area.height() * 25.4 / 96);
    return s;
}

} // namespace

CInCDocDlg::CInCDocDlg(CInCStore& store, uint16_t number, const InCDocSummary& summary, bool autoView,
                       QWidget* owner)
    : QDialog(owner), store_(store), number_(number), autoView_(autoView), summary_(summary)
{
    setObjectName("InfoCentre Document");
    setModal(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // A document left open must not keep the program running once its main window has closed:
    // the end of the run, with every save, waits on the last window that counts.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The window has no layout manager: LayOutButtons positions the HTML control and the buttons
    // by hand.
    ctrl_ = new CHtmlCtrl(*this, store.Folder(), this);
    ctrl_->setObjectName(QString::number(kHtmlCtrlId));
    help_ = new QPushButton("Help", this);
    settings_ = new QPushButton("Settings...", this);
    next_ = new QPushButton("Next", this);
    later_ = new QPushButton("Later...", this);
    finished_ = new QPushButton("Finished", this);
    // The ids follow the order of the loop below: Help, Settings, Next, Later, Finished.
    const int ids[] = {3975, 3976, 3979, 3978, 3977};
    int i = 0;
    for (QPushButton* button : {help_, settings_, next_, later_, finished_}) {
        // With autoDefault off, no bottom button becomes the default when it takes focus, so Enter
        // is not caught by one of them.
        button->setAutoDefault(false);
        button->setObjectName(QString::number(ids[i++]));
    }
    // Later... is offered only in AutoView.
    later_->setVisible(autoView_);
    InstallDialogHelp(*this, kDocHelpTopic, help_);
    connect(settings_, &QPushButton::clicked, this, &CInCDocDlg::OnSettings);
    connect(next_, &QPushButton::clicked, this, &CInCDocDlg::OnNext);
    connect(later_, &QPushButton::clicked, this, &CInCDocDlg::OpenLater);
    // Finished goes through close(), so it takes the same path as the title-bar close: closeEvent
    // and then Finish(true).
    connect(finished_, &QPushButton::clicked, this, &QDialog::close);
}

CInCDocDlg::~CInCDocDlg() = default;

// winId() creates the native window so that windowHandle() is not null. A null `owner` falls back
// to the parent widget; with neither, the transient parent is cleared.
void CInCDocDlg::KeepAbove(QWidget* owner)
{
    QWidget* above = owner ? owner : parentWidget();
    winId();
    windowHandle()->setTransientParent(above ? above->window()->windowHandle() : nullptr);
}

// Scans every top-level widget and moves the document windows whose transient parent is `from`
// over to `to`. A `from` with no native window has nothing kept above it, so the scan is skipped.
void CInCDocDlg::HandOver(const QWidget* from, QWidget* to)
{
    const QWindow* handle = from->windowHandle();
    if (!handle)
        return;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<CInCDocDlg*>(widget);
        if (window && window->windowHandle() && window->windowHandle()->transientParent() == handle)
            window->KeepAbove(to);
    }
}

CInCDocDlg* CInCDocDlg::LastActive()
{
    return LastActiveWindow().data();
}

QUrl CInCDocDlg::BuildDocUrl(const std::string& fileName) const
{
    return QUrl::fromLocalFile(QString::fromStdString((store_.Folder() / fileName).string()));
}

// Fails when the summary names no first file, or when that file does not open as a regular file in
// the content folder. The user-facing text goes back in `error`.
bool CInCDocDlg::CheckPage(std::string& error) const
{
    if (summary_.firstFile.empty()) {
        error = "InfoCentre cannot display this document";
        return false;
    }
    if (RegularFileOpens(store_.Folder() / summary_.firstFile))
        return true;
    error = "There is a problem with your InfoCentre configuration.  Please perform\nan Update to fix this problem.  "
            "If you have completed an Update and\nthe problem recurs, please contact Quorvantis support, quoting "
            "the\ncode \"File '" +
            summary_.firstFile + "' listed in index.dat does not exist\".";
    return false;
}

// ApplySize runs before show(), so it uses the guessed frame size. The window becomes the last
// active one only after it is shown.
bool CInCDocDlg::Open()
{
    std::string error;
    if (!CheckPage(error)) {
        ShowMessage(error);
        return false;
    }
    setWindowTitle(QString::fromStdString(summary_.title));
    UpdateNext();
    ApplySize();
    ctrl_->SetDocument(number_, summary_.classFlags, true);
    ctrl_->Navigate(BuildDocUrl(summary_.firstFile));
    // Opened from a contents dialog, the window stays above it, so that the dialog's modality leaves
    // it usable; the dialog hands it on when it closes.
    if (auto* contents = qobject_cast<CInCMainDlg*>(QApplication::activeModalWidget()))
        KeepAbove(contents);
    show();
    LastActiveWindow() = this;
    return true;
}

// Called by the contents dialog after the store has opened the window. Next's label and visibility
// may change here, so the buttons are laid out again.
void CInCDocDlg::SetContentsItem(std::vector<InCDocumentItem> typeList, std::string subCategory, std::string category,
                                 std::function<void()> markDone)
{
    typeList_ = std::move(typeList);
    subCategory_ = std::move(subCategory);
    category_ = std::move(category);
    markDone_ = std::move(markDone);
    UpdateNext();
    LayOutButtons();
}

void CInCDocDlg::UpdateNext()
{
    next_->setText(QString::fromStdString(NextButtonLabel(autoView_, subCategory_, category_)));
    // In AutoView, Next depends on whether the store has a further document; otherwise it depends
    // on the type list.
    next_->setVisible(autoView_ ? store_.HasNext() : TypeHasNext(typeList_));
}

void CInCDocDlg::ApplySize()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const ScreenMetrics metrics = MetricsOf(screen);
    const PixelSize page = DocumentPageSize(summary_.sizeMode, summary_.sizeValue, summary_.orientation, metrics);
    const int buttonHeight = finished_->sizeHint().height();
    const int buttonWidth = finished_->sizeHint().width();
    // The row fits all five buttons at Finished's width, plus six gaps, plus any extra width Next
    // needs. With buttons 75 wide, Next 90 wide and 6-pixel gaps, that is 375 + 36 + 15 = 426.
    const int rowWidth = 5 * buttonWidth + 6 * kButtonGap + std::max(0, next_->sizeHint().width() - buttonWidth);
    setMinimumSize(rowWidth, buttonHeight + 3 * kMargin);
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The frame the window manager adds, once the window has one; a plain guess before.
    const QSize frame = isVisible() ? frameGeometry().size() - size() : QSize(8, 30);
    int width = std::max(page.width, rowWidth);
    // The page sits above one button row and two margins. An 800×600 page with 23-pixel buttons
    // asks for 800×635, which is then clamped to the available area less the frame.
    int height = page.height + buttonHeight + 2 * kMargin;
    width = std::min(width, area.width() - frame.width());
    height = std::min(height, area.height() - frame.height());
    resize(width, height);
    // PlaceAlong returns no value for an axis that is left alone. value_or then keeps the window's
    // current offset within the area along that axis.
    const std::optional<int> x = PlaceAlong(summary_.horizontal, width + frame.width(), area.width(), true);
    const std::optional<int> y = PlaceAlong(summary_.vertical, height + frame.height(), area.height(), false);
    if (x || y)
        move(area.x() + x.value_or(pos().x() - area.x()), area.y() + y.value_or(pos().y() - area.y()));
}

void CInCDocDlg::LayOutButtons()
{
    // isVisibleTo(this) lets the layout work before the window itself is shown.
    QList<QPushButton*> shown;
    for (QPushButton* button : {help_, settings_, next_, later_, finished_})
        if (button->isVisibleTo(this))
            shown.append(button);
    const int buttonHeight = finished_->sizeHint().height();
    const int buttonWidth = finished_->sizeHint().width();
    const int y = height() - kMargin - buttonHeight;
    ctrl_->setGeometry(0, 0, width(), y - kMargin);
    auto widthOf = [&](QPushButton* button) {
        return button == next_ ? std::max(buttonWidth, next_->sizeHint().width()) : buttonWidth;
    };
    int total = 0;
    for (QPushButton* button : shown)
        total += widthOf(button);
    // Hidden buttons take no place; the shown ones are spread with equal gaps at both ends and
    // between them. At width 800, four 75-pixel buttons give max(6, 500 / 5) = 100, so the buttons
    // start at 100, 275, 450 and 625. The gap never drops below 6.
    const int gap = shown.isEmpty() ? 0 : std::max(kButtonGap, (width() - total) / int(shown.size() + 1));
    int x = gap;
    for (QPushButton* button : shown) {
        button->setGeometry(x, y, widthOf(button), buttonHeight);
        x += widthOf(button) + gap;
    }
}

void CInCDocDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The control and the buttons are placed by hand, so each resize must place them again.
    LayOutButtons();
}

void CInCDocDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        LastActiveWindow() = this;
    QDialog::changeEvent(event);
}

void CInCDocDlg::ReloadPage()
{
    ctrl_->Reload();
}

void CInCDocDlg::Finish(bool markClosed)
{
    // The guard makes repeated closes, such as Escape after Finished, mark the entry at most once
    // and schedule only one close.
    if (finishing_)
        return;
    finishing_ = true;
    if (markClosed)
        store_.SetEntryState(number_, kStateClosed, CInCStore::Now());
    hide();
    if (LastActiveWindow() == this)
        LastActiveWindow() = nullptr;
    CInCStore* store = &store_;
    InCDocumentWindow* self = this;
    // The window is hidden now, but the store drops it on a later pass of the event loop. Because
    // `this` is the context object, the call is skipped if the window is already destroyed by
    // then.
    QTimer::singleShot(0, this, [store, self] { store->CloseWindow(self); });
}

void CInCDocDlg::closeEvent(QCloseEvent* event)
{
    // Qt does not close the window itself; Finish hides it and leaves the close to the store.
    event->ignore();
    Finish(true);
}

void CInCDocDlg::keyPressEvent(QKeyEvent* event)
{
    // PageDown acts as Next only while the Next button is shown.
    if (event->key() == Qt::Key_PageDown && next_->isVisible()) {
        OnNext();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // In AutoView, a first press of Escape asks when to show the document again. Any other
        // Escape closes the window and marks the document closed.
        if (autoView_ && !event->isAutoRepeat())
            OpenLater();
        else
            CloseWindow();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CInCDocDlg::CloseQuietly()
{
    // Closes the window without changing the document's entry state.
    Finish(false);
}

void CInCDocDlg::CloseWindow()
{
    Finish(true);
}

void CInCDocDlg::ShowDocument(uint16_t number, const InCDocSummary& summary)
{
    number_ = number;
    summary_ = summary;
    std::string error;
    if (!CheckPage(error)) {
        ShowMessage(error);
        // A document that cannot be shown closes the window without marking it closed.
        Finish(false);
        return;
    }
    setWindowTitle(QString::fromStdString(summary_.title));
    // The new document starts at its first page: backpage never leads back into the one before.
    ctrl_->SetDocument(number_, summary_.classFlags, true);
    UpdateNext();
    ApplySize();
    LayOutButtons();
    ctrl_->Navigate(BuildDocUrl(summary_.firstFile));
}

void CInCDocDlg::ShowLinkedDocument(uint16_t number)
{
    // The page left behind was read, as when Next leaves it: AutoView does not bring it back.
    store_.SetEntryState(number_, kStateClosed, CInCStore::Now());
    InCDocSummary summary;
    // `shown` goes into OpenNext as the wanted number and comes back as the number actually
    // opened.
    uint16_t shown = number;
    if (store_.OpenNext(false, number_, shown, summary))
        ShowDocument(shown, summary);
}

void CInCDocDlg::OnNext()
{
    // The current document is marked closed before the search, so it stays marked even when there
    // is nothing further to show and the window stays open.
    store_.SetEntryState(number_, kStateClosed, CInCStore::Now());
    uint16_t number = 0;
    if (!autoView_)
        number = NextOfType(typeList_, number_, [this](uint16_t n) { return store_.IsOpen(n); });
    if (autoView_ ? !store_.HasNext() : number == 0) {
        ShowMessage(autoView_ ? "There are no more InfoCentre documents to Autoview"
                              : "There are no more InfoCentre documents of this type to view");
        return;
    }
    InCDocSummary summary;
    if (store_.OpenNext(autoView_, number_, number, summary))
        ShowDocument(number, summary);
}

void CInCDocDlg::OpenLater()
{
    // ExecHeld runs the defer dialog modally over this window.
    CInCDeferDlg defer(CInCStore::Now(), this);
    if (ExecHeld(defer) != QDialog::Accepted)
        return;
    const std::optional<int64_t> due = defer.DueTime();
    if (!due) {
        // "Finished" in the defer dialog closes the document as read; a due time defers it and
        // closes it without marking it.
        Finish(true);
        return;
    }
    store_.Defer(number_, *due);
    Finish(false);
}

void CInCDocDlg::OnSettings()
{
    CInCSettingsDlg settings(store_, this);
    if (ExecHeld(settings) != QDialog::Accepted)
        return;
    AfterInCSettings(store_, settings.StyleChanged());
}

void CInCDocDlg::SetDocumentState(uint8_t state)
{
    store_.SetEntryState(number_, state, CInCStore::Now());
}

void CInCDocDlg::MarkFormDone()
{
    // The window's own copy of the type list is updated so that its Next sees the form as done.
    for (InCDocumentItem& item : typeList_)
        if (item.number == number_)
            item.done = 1;
    if (markDone_)
        markDone_();
    // The callback is cleared after one call, so a second submission in the same window does not
    // call it again.
    markDone_ = nullptr;
}

void CInCDocDlg::OpenFind(const QString& seed)
{
    // Each search in the find dialog goes to the HTML control with the dialog's text and flags.
    CInCFindDlg find([this](const QString& text, uint32_t flags) { ctrl_->FindText(text, flags); }, seed, this);
    ExecHeld(find);
}

} // namespace qv
