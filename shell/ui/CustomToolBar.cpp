// User toolbar bars painting their own buttons.
#include "shell/ui/CustomToolBar.h"

#include "core/ui/PenSelect.h"
#include "platform/EmailLibrary.h"
#include "platform/MessageDispatch.h"
#include "platform/qt/QtText.h"
#include "resources/MessageIds.h"
#include "shell/ToolbarTexts.h"
#include "shell/UserToolbars.h"
#include "shell/ui/DrawHelpers.h"
#include "shell/ui/ToolbarImages.h"
#include "views/CommandUpdate.h"
#include "views/FrameState.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <climits>

namespace qv {
namespace {

constexpr int kMargin = BarGeometry::kMargin;
// Extra gap between wrapped rows, used only by a docked bar. A floating bar's rows sit at the
// plain cross pitch (see ButtonRect).
constexpr int kRowGap = 12;
// Cross offset of the first row. heightForWidth adds it to the wrapped layout's height so that the
// painted rows fit.
constexpr int kFirstRow = 6;

// A function-local static shared by every bar. By default it sends the command as WM_COMMAND to
// the main frame, or drops it when there is none. SetCommandSink replaces it for all bars at once.
std::function<void(uint32_t)>& CommandSink()
{
    static std::function<void(uint32_t)> sink = [](uint32_t command) {
        if (MessageTarget* frame = MainFrameTarget())
            SendProgramMessage(*frame, WM_COMMAND, command);
    };
    return sink;
}

// Shared by every bar and empty until SetContextMenuHandler is called. Until then the context-menu
// events do nothing.
CToolbarButtons::ContextMenuHandler& MenuHandler()
{
    static CToolbarButtons::ContextMenuHandler handler;
    return handler;
}

// The picture drawn embossed: white offset by one pixel, then 0x808080, where it is not background.
void DrawEmbossed(QPainter& p, const QImage& picture, const QPoint& at, QRgb background)
{
    QImage mask(picture.size(), QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    QImage white = mask;
    QImage grey = mask;
    // Only the low 24 colour bits are compared. A pixel of the background colour stays transparent
    // in both layers, whatever its alpha.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) {
                white.setPixel(x, y, 0xFFFFFFFF);
                grey.setPixel(x, y, 0xFF808080);
            }
    // White is drawn first, shifted one pixel down and right. The grey on top then leaves a
    // one-pixel white edge below and right of each shape.
    p.drawImage(at + QPoint(1, 1), white);
    p.drawImage(at, grey);
}

} // namespace

CToolbarButtons::CToolbarButtons(QWidget* parent) : QWidget(parent)
{
    // Moves arrive even with no button held. mouseMoveEvent hands those to QWidget.
    setMouseTracking(true);
    // paintEvent fills the whole rectangle through PaintBarFace, so Qt need not erase the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CToolbarButtons::SetCommandSink(std::function<void(uint32_t)> sink) { CommandSink() = std::move(sink); }
void CToolbarButtons::SetContextMenuHandler(ContextMenuHandler handler) { MenuHandler() = std::move(handler); }

void CToolbarButtons::SetButtons(const CUserToolbar& toolbar, size_t toolbarIndex, int first, int count)
{
    toolbarIndex_ = toolbarIndex;
    first_ = first;
    // Any size code above kButtonsWide is treated as kButtonsLarge. The button's w_ and h_ then
    // come from that size.
    size_ = toolbar.size > kButtonsWide ? uint8_t(kButtonsLarge) : toolbar.size;
    ButtonPixels px = ButtonPixelSize(size_);
    w_ = px.w;
    h_ = px.h;
    buttons_.clear();
    std::vector<uint16_t> codes = toolbar.Codes();
    // last is clamped to the number of codes. With 10 codes, first 8 and count 5, last is 10 and
    // only entries 8 and 9 are shown. A first past the end shows no buttons.
    int last = std::min<int>(int(codes.size()), first + count);
    for (int i = first; i < last; ++i) {
        BarButton b;
        b.code = codes[size_t(i)];
        if (b.code == kSpacerCode) {
            // A spacer keeps command 0 and state 0. It is therefore disabled, skipped by HitTest
            // and never drawn.
            b.kind = kButtonSpacer;
        } else {
            b.command = ButtonCommand(b.code);
            b.state = kButtonEnabled;
            // The picture depends on whether new mail was waiting when the bar was built.
            b.image = ButtonImageIndex(b.code, LoadEmailLibrary().newMailWaiting);
        }
        buttons_.push_back(b);
    }
    // An old pressed index may not exist in the new list.
    pressed_ = -1;
    updateGeometry();
    update();
}

void CToolbarButtons::SetOrientation(bool horizontal, bool floating)
{
    horizontal_ = horizontal;
    floating_ = floating;
    updateGeometry();
    update();
}

QSize CToolbarButtons::CalcFixedLayout() const
{
    std::vector<uint16_t> codes;
    for (const BarButton& b : buttons_)
        codes.push_back(b.code);
    ButtonPixels fixed = qv::CalcFixedLayout(BarGeometry{{w_, h_}, horizontal_, floating_}, codes);
    // The helper's w runs along the bar, so a vertical bar swaps it into the height.
    return horizontal_ ? QSize(fixed.w, fixed.h) : QSize(fixed.h, fixed.w);
}

QSize CToolbarButtons::CalcDynamicLayout(int length) const
{
    std::vector<uint16_t> codes;
    for (const BarButton& b : buttons_)
        codes.push_back(b.code);
    // The wrap is always laid out as horizontal. length is the width a floating window offers, and
    // the result's height grows with the number of rows.
    ButtonPixels wrapped = qv::CalcDynamicLayout(BarGeometry{{w_, h_}, true, floating_}, codes, length);
    return QSize(wrapped.w, wrapped.h);
}

QSize CToolbarButtons::minimumSizeHint() const
{
    if (!floating_)
        return CalcFixedLayout();
    // Room for one button, at least 10 pixels wide, between the margins plus 7. This lets a
    // floating bar shrink to a single column whose height heightForWidth gives.
    int narrowest = 2 * kMargin + std::max(w_, 10) + 7;
    return QSize(narrowest, heightForWidth(narrowest));
}

int CToolbarButtons::heightForWidth(int width) const { return kFirstRow + CalcDynamicLayout(width).height(); }

int CToolbarButtons::FitCount(int length) const
{
    std::vector<uint16_t> codes;
    for (const BarButton& b : buttons_)
        codes.push_back(b.code);
    return qv::FitCount(BarGeometry{{w_, h_}, horizontal_, floating_}, codes, length);
}

int CToolbarButtons::AlongLength() const { return horizontal_ ? width() : height(); }

QRect CToolbarButtons::ButtonRect(int i) const
{
    BarGeometry g{{w_, h_}, horizontal_, floating_};
    int rowPitch = g.PitchAcross() + (floating_ ? 0 : kRowGap);
    int along = kMargin;
    int row = 0;
    // Before the bar has its size the buttons stay in one line.
    int limit = AlongLength() > 2 * kMargin ? AlongLength() : INT_MAX / 2;
    // Walks buttons 0..i, adding each step along the row. A button wraps when it and the far
    // margin would pass the limit. The along > kMargin test keeps a button longer than the bar on
    // its own row instead of wrapping forever. Taking a margin of 2, a pitch of 40 and a length of
    // 100: buttons start at 2 and 42, and the third (82 + 40 + 2 = 124 > 100) moves to row 1 at 2.
    for (int k = 0; k <= i && k < int(buttons_.size()); ++k) {
        int step = buttons_[size_t(k)].kind & kButtonSpacer ? g.SpacerLength() : g.PitchAlong();
        if (along + step + kMargin > limit && along > kMargin) {
            along = kMargin;
            ++row;
        }
        if (k == i) {
            int cross = kFirstRow + row * rowPitch;
            // One pixel short of the pitch, so neighbouring frames don't share a pixel.
            int lengthAlong = step - 1;
            int lengthAcross = g.PitchAcross() - 1;
            return horizontal_ ? QRect(along, cross, lengthAlong, lengthAcross) : QRect(cross, along, lengthAcross, lengthAlong);
        }
        along += step;
    }
    // An index past the last button yields an empty rectangle.
    return {};
}

int CToolbarButtons::HitTest(const QPoint& point, int slop) const
{
    // Returns the first non-spacer whose rectangle, grown by slop on every side, contains the
    // point, or -1.
    for (int i = 0; i < int(buttons_.size()); ++i) {
        if (buttons_[size_t(i)].kind & kButtonSpacer)
            continue;
        if (ButtonRect(i).adjusted(-slop, -slop, slop, slop).contains(point))
            return i;
    }
    return -1;
}

bool CToolbarButtons::Enable(int i, bool on)
{
    BarButton& b = buttons_[size_t(i)];
    // Returns true only on a real change, so UpdateButtons repaints only when something differs.
    uint8_t state = uint8_t(on ? b.state | kButtonEnabled : b.state & ~kButtonEnabled);
    if (state == b.state)
        return false;
    b.state = state;
    return true;
}

bool CToolbarButtons::SetCheck(int i, bool check)
{
    // A button held down stays drawn checked.
    if (!check && i == pressed_ && insidePressed_)
        return false;
    // Otherwise checking is the same bit operation as SetRadio, true only on a change.
    return SetRadio(i, check);
}

bool CToolbarButtons::SetRadio(int i, bool on)
{
    BarButton& b = buttons_[size_t(i)];
    bool checked = b.state & kButtonChecked;
    if (checked == on)
        return false;
    b.state = uint8_t(on ? b.state | kButtonChecked : b.state & ~kButtonChecked);
    return true;
}

void CToolbarButtons::SetText(int i, const QString& text)
{
    QString doubled = text;
    // Each & is doubled so it shows literally wherever & marks a mnemonic.
    doubled.replace(QStringLiteral("&"), QStringLiteral("&&"));
    BarButton& b = buttons_[size_t(i)];
    if (b.text == doubled)
        return;
    b.text = doubled;
    // On wide buttons, new text for a setting or layout code marks the toolbar images stale.
    // paintEvent calls RefreshToolbarImages before drawing.
    if (size_ == kButtonsWide && (IsSettingCode(b.code) || IsLayoutCode(b.code)))
        MarkToolbarImagesStale();
    update();
}

bool CToolbarButtons::UpdateButtons()
{
    bool changed = false;
    for (int i = 0; i < int(buttons_.size()); ++i) {
        BarButton& b = buttons_[size_t(i)];
        if (b.kind & kButtonSpacer)
            continue;
        CommandUi ui = QueryCommandUi(b.command);
        CToolbarCmdUI cmdUi(*this, i);
        changed |= cmdUi.Enable(ui.enabled);
        // A command with no check answer counts as unchecked. SetCheck still refuses to uncheck a
        // button that is held down.
        changed |= cmdUi.SetCheck(ui.checked.value_or(false));
    }
    if (changed)
        update();
    return changed;
}

void CToolbarButtons::DrawButton(QPainter& p, int i)
{
    const BarButton& b = buttons_[size_t(i)];
    QRect r = ButtonRect(i);
    // Drawn down when checked, or when pressed with the pointer still inside it.
    bool down = (b.state & kButtonChecked) || (i == pressed_ && insidePressed_);
    if (down)
        DrawSunkenFrame(p, r.left(), r.top(), r.right(), r.bottom());
    else
        Draw3DFrame(p, r.left(), r.top(), r.right(), r.bottom(), true);
    const QImage& strip = ProgramToolbarStrip(size_, b.image);
    QRect cell = ToolbarImages::Cell(size_, b.image);
    // Centred in the button: a 44-pixel-wide rectangle with a 32-pixel cell puts the picture 6
    // pixels in.
    QPoint at(r.left() + (r.width() - cell.width()) / 2, r.top() + (r.height() - cell.height()) / 2);
    if (down)
        at += QPoint(1, 1);
    if (b.state & kButtonEnabled)
        p.drawImage(at, strip, cell);
    else
        DrawEmbossed(p, strip.copy(cell), at, ColourFromWord(ProgramToolbars().background).rgb());
}

namespace {

// A docked bar's face: the button colour inside a grey and white etched frame.
void PaintBarFace(QPainter& p, const QWidget& bar, bool framed)
{
    p.fillRect(bar.rect(), bar.palette().color(QPalette::Button));
    if (!framed)
        return;
    // In a 100x30 bar, the grey outline covers x 0..98 and y 0..28, and the white one covers 1..99
    // and 1..29. The result is an etched edge.
    QRect r = bar.rect().adjusted(0, 0, -1, -1);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(Qt::white);
    p.drawRect(r.adjusted(1, 1, 0, 0));
}

} // namespace

void CToolbarPlace::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintBarFace(p, *this, true);
}

void CToolbarButtons::paintEvent(QPaintEvent*)
{
    RefreshToolbarImages();
    QPainter p(this);
    // Only a docked bar gets the etched frame.
    PaintBarFace(p, *this, !floating_);
    for (int i = 0; i < int(buttons_.size()); ++i)
        if (!(buttons_[size_t(i)].kind & kButtonSpacer))
            DrawButton(p, i);
}

void CToolbarButtons::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Only a left press on an enabled button starts a press.
    int i = HitTest(event->position().toPoint());
    if (i < 0 || !(buttons_[size_t(i)].state & kButtonEnabled)) {
        event->ignore(); // the bar itself is dragged
        return;
    }
    // pressed_ and insidePressed_ drive the sunken drawing. repaint draws at once rather than
    // queuing.
    pressed_ = i;
    insidePressed_ = true;
    repaint();
}

void CToolbarButtons::mouseMoveEvent(QMouseEvent* event)
{
    if (pressed_ < 0 || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // Leaving the button raises it and re-entering sinks it again. A repaint happens only when
    // this changes.
    bool inside = HitTest(event->position().toPoint()) == pressed_;
    if (inside != insidePressed_) {
        insidePressed_ = inside;
        repaint();
    }
}

void CToolbarButtons::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || pressed_ < 0) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    int i = pressed_;
    // pressed_ is cleared and the button redrawn up before the command goes out. The command is
    // sent only if the release lands on the same button and it is still enabled.
    pressed_ = -1;
    repaint();
    if (HitTest(event->position().toPoint()) != i || !(buttons_[size_t(i)].state & kButtonEnabled))
        return;
    uint32_t command = buttons_[size_t(i)].command;
    if (CommandSink())
        CommandSink()(command);
    // The command may change enabled or checked states, so they are queried again at once.
    UpdateButtons();
}

void CToolbarButtons::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Over a button, a double-click is consumed and does nothing further. Elsewhere it goes to
    // QWidget.
    if (HitTest(event->position().toPoint()) >= 0)
        return;
    QWidget::mouseDoubleClickEvent(event);
}

void CToolbarButtons::contextMenuEvent(QContextMenuEvent* event)
{
    if (MenuHandler())
        MenuHandler()(*this, HitTest(event->pos()), event->globalPos());
}

QString CToolbarButtons::TooltipAt(const QPoint& point) const
{
    int i = HitTest(point);
    if (i < 0)
        return {};
    const BarButton& b = buttons_[size_t(i)];
    // The target as it stands now: a delete or an undo may have changed it since the bar was built.
    uint32_t portfolio = IsPortfolioCode(b.code) ? ProgramToolbars().portfolioTargets[b.code - kFirstPortfolioCode] : 0;
    return FromCp1252(ButtonTooltipText(b.code, portfolio));
}

bool CToolbarButtons::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        QString text = TooltipAt(help->pos());
        // An empty text hides any tip already showing. true is returned either way, so QWidget
        // shows no tip of its own.
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

CCustomToolBar::CCustomToolBar(const QString& name, QWidget* parent) : QToolBar(name, parent), buttons_(new CToolbarButtons(this))
{
    setObjectName(name);
    setWindowTitle(name);
    setFloatable(false);
    setContentsMargins(0, 0, 0, 0);
    // The painted buttons are the bar's only widget.
    addWidget(buttons_);
}

void CCustomToolBar::contextMenuEvent(QContextMenuEvent* event)
{
    // Not the main window's list of bars to tick: a bar's showing is its view mask, set in the designer.
    event->accept();
    // Accepting stops the event here. The handler gets the bar's button widget and -1, as over no
    // button.
    if (MenuHandler())
        MenuHandler()(*buttons_, -1, event->globalPos());
}

} // namespace qv
