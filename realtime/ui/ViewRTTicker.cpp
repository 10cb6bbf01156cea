// The ticker view.
#include "realtime/ui/ViewRTTicker.h"

#include "core/ConfigDefaults.h"
#include "core/ConfigState.h"
#include "core/Portfolio.h"
#include "core/PriceStatistics.h"
#include "core/RecordAccess.h"
#include "core/RecordLookup.h"
#include "core/ShareList.h"
#include "platform/ByteOrder.h"
#include "platform/qt/WindowDeletionHold.h"
#include "realtime/IntradayState.h"
#include "realtime/ui/TickerComposer.h"
#include "realtime/ui/TickerDesignDlg.h"
#include "resources/MessageIds.h"
#include "shell/ViewGroups.h"
#include "shell/ui/ChildWindow.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/SoftMenuQt.h"
#include "shell/ui/StatusBarEx.h"
#include "views/FrameState.h"
#include "views/ViewKinds.h"
#include "views/ui/ViewClassRegistry.h"

#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTime>

#include <algorithm>
#include <cfloat>

namespace qv {
namespace {

// The design and close commands; this view answers them only while it is the main frame's active
// view (see UpdateCommand and RunCommand).
constexpr uint32_t kCommandDesign = 25002, kCommandCloseTicker = 26853;
// Sent by OpenDesign to the tickers on the edited slot; each one answers by reloading its own
// slot's record through SelectColumnSetting(-1, ...).
constexpr uint32_t kMsgRelayout = WM_USER + 76;
// The worker's note that a new image waits to be shown.
constexpr uint32_t kMsgTapeComposed = WM_USER + 0x7A1;
// Menu resource that contextMenuEvent builds its popup from.
constexpr uint32_t kTickerMenu = 312;
// Height in pixels of the strip across the top that paintEvent fills as the focus border; the tape
// image starts just below it.
constexpr int kBorder = 2;
// Least time between two automatic speed changes in Tick, in tenths of a second: 0.7 s.
constexpr uint32_t kSpeedChangeTenths = 7;

// Tenths of a second since midnight. For example, 09:30:00.250 is 34200250 ms, which gives 342002;
// the modulo keeps the value below kTenthsPerDay.
uint32_t TenthsNow() { return uint32_t(QTime::currentTime().msecsSinceStartOfDay() / 100) % kTenthsPerDay; }

// Collects what the tape needs to know about a share: whether its record has a name, its ticker
// flags, and the last close from its first sub-record. A missing or empty record gives default
// facts, and a missing sub-record gives FLT_MAX as the close.
TickerTape::ShareFacts FactsOf(uint16_t share)
{
    TickerTape::ShareFacts facts;
    uint8_t* record = FindShareRecord(share);
    if (!record || RecordLength(record) == 0)
        return facts;
    facts.named = !GetRecordName(record).empty();
    facts.flags = TickerRecordFlags(share, record);
    const uint8_t* sub = GetSubRecord(RecordCursor{record, 0}, 0);
    facts.close = sub ? LoadF32(sub + kStatLastClose) : FLT_MAX;
    return facts;
}

} // namespace

// ReadRing's incremental reads start from the ring's write index at construction. RecalcLayout
// builds the composer here, so paintEvent and FrameSizeFor find one in place.
CViewRTTicker::CViewRTTicker(QWidget* parent) : CViewBase(kViewTicker), CViewBaseWnd(kViewTicker, parent)
{
    settings_ = Config().tickers.records[0];
    readIndex_ = RTRecentTradesWriteIndex();
    setMouseTracking(false);
    // A one-line tape is far lower than other views: the frame sets the height.
    setMinimumSize(1, 1);
    // Paired with RemoveCommandTarget in the destructor.
    AddCommandTarget(this);
    RecalcLayout();
}

CViewRTTicker::~CViewRTTicker()
{
    // The worker must stop calling onTimerTick before the object goes. The flag says whether
    // OnRefresh ever added the entry.
    if (timerRegistered_)
        TimerQueue().RemoveCallback(*this);
    RemoveCommandTarget(this);
}

QString CViewRTTicker::Title() const { return QStringLiteral("Ticker"); }

// The area below the border strip. Its height is kept at least 1 so an image of it is never empty:
// a 300x2 view gives QRect(0, 2, 300, 1).
QRect CViewRTTicker::TapeRect() const { return QRect(0, kBorder, width(), std::max(height() - kBorder, 1)); }

// The caller holds lock_. This replaces the composer for the current settings and font. The
// measure lambda reads composer_ on every call, so it always uses the current composer. The
// visible length is the tape's height in a vertical design and its width otherwise.
void CViewRTTicker::ApplySettingsLocked()
{
    composer_ = std::make_unique<TickerComposer>(settings_, TickerFont());
    tape_.SetMeasure([this](const TickerItem& item) { return composer_->Measure(item); });
    const TickerDesign design = ReadTickerDesign(settings_);
    const QRect tape = TapeRect();
    // Taken before SetSettings changes the orientation and the visible range, so the two can be
    // compared with the new values below.
    const bool wasVertical = tape_.design().vertical();
    const int before = tape_.visibleEnd() - tape_.visibleStart();
    tape_.SetSettings(design, composer_->Cell(), 0, design.vertical() ? tape.height() : tape.width());
    // Variable speed starts again from the design's speed.
    speed_ = design.speed;
    // A tape turned to the other axis, or longer, shows the latest trades in full at once.
    if (Connected() && (design.vertical() != wasVertical || tape_.visibleEnd() - tape_.visibleStart() > before))
        FillFromRing(TenthsNow());
}

// The caller holds lock_. This gathers the record id of every entry in the selected portfolios:
// the 1 bit of portfolioFilter selects portfolio1, and the 2 bit selects portfolio2. With a filter
// of 0 the loop never runs and the tape gets an empty list. Each entry array ends at the first
// entry with a null record.
void CViewRTTicker::RebuildPortfolioFilter()
{
    const TickerDesign design = ReadTickerDesign(settings_);
    std::vector<uint16_t> shares;
    for (Portfolio* p = PortfolioChain(); p && design.portfolioFilter; p = p->next) {
        const bool wanted = ((design.portfolioFilter & 1) && p->number == design.portfolio1) ||
                            ((design.portfolioFilter & 2) && p->number == design.portfolio2);
        if (!wanted || !p->entries)
            continue;
        for (const RecordCursor* e = p->entries; e->record; ++e)
            shares.push_back(EntryRecordId(*e));
    }
    tape_.SetPortfolioShares(std::move(shares));
}

void CViewRTTicker::RecalcLayout()
{
    {
        std::lock_guard guard(lock_);
        ApplySettingsLocked();
        RebuildPortfolioFilter();
        // The frame resize and tape relayout happen in paintEvent, because ResizeFrame must run
        // outside the lock.
        layoutPending_ = true;
        // Uses the speed that ApplySettingsLocked has just reset. The next Tick reinstalls the
        // timer entry with this interval.
        pendingInterval_ = TickerInterval(ReadTickerDesign(settings_).layout, speed_);
    }
    // Called outside the lock so the paint it schedules can take the lock.
    update();
}

void CViewRTTicker::SetSettings(const TickerSetting& settings)
{
    {
        // settings_ is also read by Tick on the worker thread, so it is replaced under the lock.
        std::lock_guard guard(lock_);
        settings_ = settings;
    }
    RecalcLayout();
}

void CViewRTTicker::SelectColumnSetting(int32_t number, bool, bool)
{
    // An out-of-range number, such as the -1 from kMsgRelayout, keeps the current slot and only
    // reloads its record.
    if (number >= 0 && size_t(number) < Config().tickers.records.size())
        secondKey = number;
    // The clamp keeps the index within the records: with 4 records, a secondKey of 9 reads record
    // 3.
    SetSettings(Config().tickers.records[size_t(std::clamp<int32_t>(secondKey, 0, int32_t(Config().tickers.records.size()) - 1))]);
}

void CViewRTTicker::OnRefresh()
{
    UpdateTitle();
    // Registered once, at kFirstIntervalMs (8 ms); after that, Tick sets the interval.
    if (!timerRegistered_) {
        TimerQueue().AddCallback(*this, kFirstIntervalMs);
        timerRegistered_ = true;
    }
    std::lock_guard guard(lock_);
    RebuildPortfolioFilter();
}

// Runs on the timer queue's worker. It ignores the queue's own time and uses the time of day, then
// posts to the GUI thread, whose handler calls update().
void CViewRTTicker::onTimerTick(uint32_t)
{
    Tick(TenthsNow());
    PostProgramMessage(*this, kMsgTapeComposed);
}

void CViewRTTicker::ReadRing(uint32_t tenths)
{
    // A tape that waits for its first trade starts with those the feed gave before it was connected
    // or opened (a stored day served at once brings no more); once, then it takes new trades.
    if (!tape_.awaiting())
        ringTried_ = false;
    else if (Connected() && !ringTried_) {
        ringTried_ = true;
        FillFromRing(tenths);
        return;
    }
    std::vector<RecentTrade> trades;
    // Returns the index where the next read starts, so each trade is added once.
    readIndex_ = ReadRTRecentTrades(readIndex_, trades);
    for (const RecentTrade& trade : trades)
        tape_.AddTrade(trade, FactsOf(trade.share), tenths);
}

// True for every tape state except disconnected and draining.
bool CViewRTTicker::Connected() const { return tape_.state() != kTapeDisconnected && tape_.state() != kTapeDraining; }

// Under the tape lock.
void CViewRTTicker::FillFromRing(uint32_t tenths)
{
    // RecentRTTrades hands back the ring's next write index. Taking it as readIndex_ keeps
    // ReadRing from adding the same trades again after this fill.
    uint16_t next = 0;
    const std::vector<RecentTrade> recent = RecentRTTrades(&next);
    tape_.FillFrom(recent, FactsOf, tenths);
    readIndex_ = next;
}

// Under the lock, the tape follows the engine state. Once the first paint has set initialised_, it
// also scrolls, may change speed and composes into image_. New trades are read last. Any timer
// change is applied after the lock is released.
void CViewRTTicker::Tick(uint32_t tenths)
{
    uint32_t reinstall = 0, newInterval = 0;
    {
        std::lock_guard guard(lock_);
        tape_.FollowEngine(RTEngineState);
        if (initialised_) {
            const TickerDesign design = ReadTickerDesign(settings_);
            // Scrolls by one negative step. A non-zero result asks for a speed change in that
            // direction.
            const int advice = tape_.Scroll(tenths, -TickerStep(design.layout, speed_), speed_);
            // A relayout's interval takes precedence over a speed change in the same tick.
            if (pendingInterval_) {
                reinstall = pendingInterval_;
                pendingInterval_ = 0;
            } else if (advice != 0 && design.variableSpeed() && TickerAge(tenths, lastSpeedChange_) > kSpeedChangeTenths) {
                speed_ = std::clamp(speed_ + advice, 1, 5);
                lastSpeedChange_ = tenths;
                newInterval = TickerInterval(design.layout, speed_);
            }
            if (!image_.isNull()) {
                composer_->Compose(image_, tape_);
                // Tells paintEvent it can blit without composing.
                composed_ = true;
            }
        }
        ReadRing(tenths);
    }
    // The queue's own locked operations, never under the tape lock (the worker holds the queue's).
    if (reinstall)
        interval_ = reinstall;
    if (newInterval)
        interval_ = newInterval;
    // Before OnRefresh registers the entry, only interval_ records the change.
    if (!timerRegistered_)
        return;
    // A relayout removes the entry and adds it again with the new interval; a speed change only
    // resets the interval of the existing entry.
    if (reinstall) {
        TimerQueue().RemoveCallback(*this);
        TimerQueue().AddCallback(*this, reinstall);
    } else if (newInterval) {
        TimerQueue().SetCallbackInterval(*this, newInterval);
    }
}

QImage CViewRTTicker::Compose()
{
    std::lock_guard guard(lock_);
    // A fresh image of the tape, separate from image_, so the image shown on screen is left alone.
    QImage image(TapeRect().size(), QImage::Format_RGB32);
    composer_->Compose(image, tape_);
    return image;
}

// Vertical: the remembered size, or else 20 cells wide (a cell width of 10 when there is no
// composer) by half the main client's height, plus the non-client size. The height is never less
// than the current height. Row height defaults to 20.
QSize CViewRTTicker::FrameSizeFor(const QSize& current, const QSize& nonClient, const QSize& mainClient) const
{
    const TickerDesign design = ReadTickerDesign(settings_);
    const int row = composer_ ? composer_->Cell().height : 20;
    if (design.vertical()) {
        const QSize size = rememberedVertical_.isValid()
                               ? rememberedVertical_
                               : QSize(20 * (composer_ ? composer_->Cell().width : 10), mainClient.height() / 2) + nonClient;
        return QSize(size.width(), std::max(size.height(), current.height()));
    }
    // Layout 0 takes one row, layout 1 two rows, and any other layout four rows plus 5 pixels. A
    // 16 px row in layout 1 with a 6 px non-client height gives 6 + 32 + 2 = 40. The width is
    // never less than the current width.
    const int rows = design.layout == 0 ? row : design.layout == 1 ? 2 * row : 4 * row + 5;
    const int width = rememberedWidth_ > 0 ? rememberedWidth_ : mainClient.width() / 2 + nonClient.width();
    return QSize(std::max(width, current.width()), nonClient.height() + rows + kBorder);
}

void CViewRTTicker::RememberFrameSize(const QSize& size)
{
    // Each orientation keeps its own remembered size, so switching layouts does not carry one
    // layout's size into the other.
    if (ReadTickerDesign(settings_).vertical())
        rememberedVertical_ = size;
    else
        rememberedWidth_ = size.width();
}

// Outside the tape lock: sizing the frame sizes the view, whose resize takes the lock.
void CViewRTTicker::ResizeFrame()
{
    auto* child = qobject_cast<CChildWindow*>(parentWidget());
    // Nothing to size unless the view sits in an MDI child window.
    if (!child || !child->mdiArea())
        return;
    QMdiArea* area = child->mdiArea();
    // Taken before the resize, so the check below compares against the state before it.
    const bool wasActive = area->currentSubWindow() == child;
    const QSize wanted = FrameSizeFor(child->size(), nonClient_, area->viewport()->size());
    const bool vertical = ReadTickerDesign(settings_).vertical();
    // A horizontal layout fixes the frame's height to the wanted height; a vertical one passes 0
    // as the height.
    child->SetFixedSize(0, vertical ? 0 : wanted.height());
    child->resize(wanted);
    // The frame that was the active one is activated again, and its tape takes the keyboard.
    if (!wasActive)
        return;
    if (area->currentSubWindow() != child)
        area->setActiveSubWindow(child);
    setFocus(Qt::OtherFocusReason);
}

void CViewRTTicker::RestoreFrame(const QRect& rect)
{
    QWidget* frame = parentWidget();
    if (!frame || !rect.isValid())
        return;
    // The limits are set before setGeometry so the new geometry is not held to the previewed
    // height.
    if (auto* child = qobject_cast<CChildWindow*>(frame))
        child->SetFixedSize(0, ReadTickerDesign(settings_).vertical() ? 0 : rect.height());
    frame->setGeometry(rect);
    // FrameSizeFor later uses this restored size, not the previewed one.
    RememberFrameSize(rect.size());
}

void CViewRTTicker::paintEvent(QPaintEvent*)
{
    // The first paint creates image_ and sets initialised_, which lets Tick scroll and compose.
    // RecalcLayout takes lock_ itself and std::mutex is not recursive, so it is called after the
    // guard's scope ends.
    if (!initialised_) {
        {
            std::lock_guard guard(lock_);
            initialised_ = true;
            image_ = QImage(TapeRect().size(), QImage::Format_RGB32);
        }
        RecalcLayout();
    }
    bool pending = false;
    {
        std::lock_guard guard(lock_);
        // Reads and clears the flag in one step under the lock, so each pending layout is handled
        // exactly once.
        std::swap(pending, layoutPending_);
    }
    if (pending) {
        // Outside the lock, because resizing the frame resizes this view and resizeEvent takes the
        // lock.
        ResizeFrame();
        std::lock_guard guard(lock_);
        tape_.Relayout();
    }
    QPainter painter(this);
    {
        // The worker's image as it stands: one blit. A paint without one composes it here.
        std::lock_guard guard(lock_);
        // Composes here when the worker has not composed since the last paint, or when a relayout
        // has made the worker's image out of date.
        if (!composed_ || pending)
            composer_->Compose(image_, tape_);
        // Cleared so the next paint composes again unless the worker composes first.
        composed_ = false;
        painter.drawImage(TapeRect().topLeft(), image_);
    }
    // Highlight colour while the view has focus (active_); otherwise the composer's no-data
    // background.
    const QColor border = active_ ? palette().color(QPalette::Active, QPalette::Highlight)
                                  : composer_->Colour(TickerLayout::NoDataBackground);
    painter.fillRect(QRect(0, 0, width(), kBorder), border);
}

void CViewRTTicker::resizeEvent(QResizeEvent* event)
{
    CViewBaseWnd::resizeEvent(event);
    // The frame has its new size once its view has: only then do the two give the frame's border.
    // A view not yet laid out into its frame would give a wrong border.
    auto* child = qobject_cast<CChildWindow*>(parentWidget());
    if (child && child->width() >= width() && child->height() >= height()) {
        RememberFrameSize(child->size());
        nonClient_ = child->size() - size();
    }
    std::lock_guard guard(lock_);
    const QRect tape = TapeRect();
    // The new image matches the new tape size. Its content is composed on the next tick or paint.
    image_ = QImage(tape.size(), QImage::Format_RGB32);
    const int before = tape_.visibleEnd() - tape_.visibleStart();
    // The length runs along the current design's axis: height when vertical, width otherwise.
    tape_.SetVisibleRange(0, tape_.design().vertical() ? tape.height() : tape.width());
    // A longer tape (a taller vertical one, or one turned from a line as its frame grows) shows the
    // latest trades in full at once rather than only those it held.
    if (tape_.visibleEnd() - tape_.visibleStart() > before && Connected())
        FillFromRing(TenthsNow());
}

intptr_t CViewRTTicker::onProgramMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // The worker has composed a new image; this is a repaint on the GUI thread.
    if (message == kMsgTapeComposed) {
        update();
        return 0;
    }
    if (message == kMsgRelayout) {
        // Reloads the current slot's record; -1 keeps secondKey.
        SelectColumnSetting(-1, false, false);
        return 1;
    }
    // A timer delivered as a window message runs the tick on the GUI thread, then repaints.
    if (message == kWindowTimerMessage) {
        Tick(TenthsNow());
        update();
        return 0;
    }
    // Commands go to RunCommand by their low word. ID_REFRESH goes to the base class instead.
    if (message == WM_COMMAND && (wParam & 0xFFFF) != ID_REFRESH && RunCommand(uint32_t(wParam & 0xFFFF)))
        return 1;
    return CViewBaseWnd::onProgramMessage(message, wParam, lParam);
}

bool CViewRTTicker::UpdateCommand(CommandUi& ui)
{
    // Not the active view: returns false, so this view does not handle the command.
    if (MainFrameState().activeView != static_cast<const CViewBase*>(this))
        return false;
    if (ui.command != kCommandDesign && ui.command != kCommandCloseTicker)
        return false;
    ui.enabled = true;
    return true;
}

bool CViewRTTicker::RunCommand(uint32_t command)
{
    if (MainFrameState().activeView != static_cast<const CViewBase*>(this))
        return false;
    switch (command) {
    case kCommandDesign: OpenDesign(); return true;
    case kCommandCloseTicker:
        if (QWidget* frame = parentWidget())
            QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
        return true;
    default: return false;
    }
}

void CViewRTTicker::OpenDesign()
{
    // The slot and its name; an unnamed slot is called by its 1-based number, so slot 2 is
    // "Setting 3".
    const int32_t slot = std::clamp<int32_t>(secondKey, 0, int32_t(Config().tickers.records.size()) - 1);
    const std::string name = Config().tickers.names[size_t(slot)].value_or("Setting " + std::to_string(slot + 1));
    CTickerDesignDlg dialog(settings_, slot, this, name, window());
    RunModalDialog(dialog);
    if (!dialog.changed())
        return;
    // Every ticker on the same setting takes it again.
    SendMessageToViews(ShareListChain(), kMsgRelayout, 0, 0, false, kViewTicker, slot);
    // This view then selects the edited slot directly, which sets secondKey to it.
    SelectColumnSetting(slot, false, false);
    update();
}

void CViewRTTicker::OnSetFocus()
{
    CViewBaseWnd::OnSetFocus();
    auto* frame = dynamic_cast<CMainFrame*>(MainFrameTarget());
    if (frame && frame->statusBarEx())
        frame->statusBarEx()->SetPaneText(3, QStringLiteral("Ticker"));
}

void CViewRTTicker::focusInEvent(QFocusEvent* event)
{
    // active_ picks the border colour; update() repaints the border.
    active_ = true;
    CViewBaseWnd::focusInEvent(event);
    update();
}

void CViewRTTicker::focusOutEvent(QFocusEvent* event)
{
    // The border goes back to the no-data colour on the next paint.
    active_ = false;
    CViewBaseWnd::focusOutEvent(event);
    update();
}

// The tape drags its frame.
void CViewRTTicker::mousePressEvent(QMouseEvent* event)
{
    // Only the left button drags; other buttons go to the base class.
    if (event->button() != Qt::LeftButton)
        return CViewBaseWnd::mousePressEvent(event);
    dragging_ = true;
    // Global coordinates, because the view moves with its frame and local ones would shift under
    // the pointer during the drag.
    dragStart_ = event->globalPosition().toPoint();
    setCursor(Qt::SizeAllCursor);
}

void CViewRTTicker::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    const QPoint now = event->globalPosition().toPoint();
    // Moves the frame by the pointer's movement since the last event: from (100,50) to (104,48)
    // moves it by (4,-2).
    if (QWidget* frame = parentWidget())
        frame->move(frame->pos() + (now - dragStart_));
    // Rebased on each move so movements are not counted twice.
    dragStart_ = now;
}

void CViewRTTicker::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging_)
        return CViewBaseWnd::mouseReleaseEvent(event);
    dragging_ = false;
    unsetCursor();
}

void CViewRTTicker::mouseDoubleClickEvent(QMouseEvent*) { OpenDesign(); }

void CViewRTTicker::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = CreateBarPopupMenu(kTickerMenu, this);
    if (!menu)
        return;
    UpdateMenuCommands(*menu);
    // A dismissed menu gives no action and therefore command 0, which is not routed.
    const QAction* chosen = ExecHeld(*menu, event->globalPos());
    const uint32_t command = chosen ? ActionCommand(chosen) : 0;
    // deleteLater frees the menu after this handler returns.
    menu->deleteLater();
    if (command)
        RouteCommand(command);
}

void InstallTickerViewClass()
{
    // The factory ignores its argument; every ticker starts on settings record 0.
    RegisterViewClass(kViewTicker, [](int32_t) -> CViewBaseWnd* { return new CViewRTTicker; });
}

} // namespace qv
