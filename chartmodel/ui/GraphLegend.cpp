// The graph legend window and the legend box.
#include "chartmodel/ui/GraphLegend.h"

#include "chartmodel/LegendSettings.h"
#include "chartmodel/LegendStyleStore.h"
#include "chartmodel/ViewGraph.h"
#include "chartmodel/ViewGraphBase.h"
#include "core/PackedPen.h"
#include "core/ui/PenSelect.h"
#include "platform/qt/QtText.h"
#include "resources/MessageIds.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QShowEvent>

#include <algorithm>
#include <utility>

namespace qv {
namespace {

// Command sent to the bound view when the user closes the legend window, so that the view turns
// its own legend option off; closeEvent sends it as a WM_COMMAND.
constexpr uint32_t kCommandToggleLegend = 26061;
// Room kept at the right edge for the scroll bar; while the bar shows, paintEvent stops the row
// backgrounds short of it.
constexpr int kScrollBarWidth = 16;
// Only forms the scroll bar's object name, "scroll" followed by this id.
constexpr int kScrollBarId = 1975;

// Empty until SetLegendMarkerDrawer installs a drawer; while it is empty, DrawMarkerSample draws
// its own square instead.
LegendMarkerDrawer markerDrawer;

// The width in device pixels of the pen a packed word makes on this painter's device; DrawSamples
// stacks horizontal samples by it.
int PenWidth(const QPainter& painter, uint32_t word) { return MakePackedPen(DeviceOf(painter), word).width(); }

bool Printing(const QPainter& painter) { return DeviceOf(painter).printing; }

// The fallback square has a side of half the cell's height, at least 3, and is centred in the
// cell: a cell 14 high gets a 7 by 7 square.
void DrawMarkerSample(QPainter& painter, const QRect& cell, uint32_t pen, int32_t value)
{
    if (markerDrawer) {
        markerDrawer(painter, cell, pen, value);
        return;
    }
    int side = std::max(3, cell.height() / 2);
    QRect box(cell.center().x() - side / 2, cell.center().y() - side / 2, side, side);
    painter.fillRect(box, ColourFromWord(PenColourOf(pen)));
}

// The samples of a line in a cell of width w and height 2h whose left is x and whose middle row is y.
void DrawSamples(QPainter& painter, const LegendLine& line, int x, int y, int w, int h)
{
    int n = line.sampleCount;
    if (n <= 0)
        return;
    PenObject pen;
    // Lines with values show one marker per pen, in n equal columns: w = 42 and n = 3 give
    // 14-pixel columns, and any remainder of the division is left blank at the right.
    if (line.hasValues()) {
        int each = w / n;
        for (int i = 0; i < n; ++i)
            DrawMarkerSample(painter, QRect(x + i * each, y - h, each, 2 * h), line.pens[size_t(i)],
                             line.values[size_t(i)]);
        return;
    }
    // A single pen is one horizontal stroke across the whole width through the middle row.
    if (n == 1) {
        SelectPackedPen(painter, pen, line.pens[0]);
        painter.drawLine(x, y, x + w, y);
        ReleasePen(painter, pen);
        return;
    }
    // The height the stacked strokes need: each pen's width plus one pixel between strokes.
    int total = 0;
    for (int i = 0; i < n; ++i)
        total += PenWidth(painter, line.pens[size_t(i)]) + 1;
    // The gap is the height left over in the cell (2h less 4 pixels), shared among the n - 1
    // spaces, capped at 5 on screen and 10 on a printer. Example: h = 8, n = 3, widths 1, 1, 2
    // give total 7 and a gap of (16 - 4 - 7) / 2 = 2.
    int gap = std::min((2 * h - 4 - total) / (n - 1), Printing(painter) ? 10 : 5);
    // When the strokes do not fit (gap below 1), or the line asks for sloped samples, each pen
    // becomes a short rising diagonal, 3/4 of w/n wide, spanning 3/4 of h above and below the
    // middle row. The diagonals are centred unless kLegendSamplesLeft puts them at x.
    if (gap < 1 || (line.flags & kLegendSamplesSloped)) {
        int each = 3 * w / (4 * n);
        int left = (line.flags & kLegendSamplesLeft) ? x : x + (w - each * n) / 2;
        for (int i = 0; i < n; ++i) {
            SelectPackedPen(painter, pen, line.pens[size_t(i)]);
            painter.drawLine(left + i * each, y + 3 * h / 4, left + (i + 1) * each, y - 3 * h / 4);
            ReleasePen(painter, pen);
        }
        return;
    }
    // The stack's full height, used to centre it on y.
    int height = total + gap * (n - 1);
    int row = y - height / 2;
    for (int i = 0; i < n; ++i) {
        int width = PenWidth(painter, line.pens[size_t(i)]);
        SelectPackedPen(painter, pen, line.pens[size_t(i)]);
        // Each stroke is drawn through the middle of its own width, so a thick pen stays inside
        // the band set aside for it.
        painter.drawLine(x, row + width / 2, x + w, row + width / 2);
        ReleasePen(painter, pen);
        row += width + 1 + gap;
    }
}

// Draws the lines from `from` on, one per lineHeight from top, texts at textX; samples in cells of
// 6 character widths, the text moved on by 7. With colour pairs each section's rows take its pair's
// background over rowWidth and its text colour; without, black text.
void DrawLines(QPainter& painter, const LegendModel& legend, int from, int textX, int top, int lineHeight,
               int charWidth, int bottom, const legenddesign::ColourPair* pairs = nullptr, int rowWidth = 0)
{
    // Metrics of the font the caller has set; its ascent puts each baseline inside its row.
    const QFontMetrics metrics = painter.fontMetrics();
    int row = top;
    // Sections are drawn in order from kLegendLatest to kLegendItems, and a section whose first
    // index is negative is empty. `from` indexes the whole lines() list, so the lines it skips
    // fall in whichever sections hold them.
    for (int section = kLegendLatest; section <= kLegendItems; ++section) {
        if (legend.first(section) < 0)
            continue;
        for (int i = std::max(legend.first(section), from); i <= legend.last(section); ++i) {
            // Drawing stops once a row begins below `bottom`; a row that begins at or above it is
            // still drawn, even if it runs past it.
            if (row > bottom)
                return;
            const LegendLine& line = legend.lines()[size_t(i)];
            int x = textX;
            // The section's background is painted over the full row before its sample and text.
            if (pairs)
                painter.fillRect(QRect(0, row, rowWidth, lineHeight), ColourFromWord(pairs[section].background));
            // Only item lines that have samples get the sample cell, and their text moves right by
            // 7 character widths. Every other line starts its text at textX.
            if (section == kLegendItems && line.sampleCount > 0) {
                // The sample cell is 80% of the line height, centred on the row's middle: a
                // 20-pixel line gives a 16-pixel cell, and h = 8.
                int cellHeight = int(0.8 * lineHeight);
                DrawSamples(painter, line, x, row + lineHeight / 2, 6 * charWidth, cellHeight / 2);
                x += 7 * charWidth;
            }
            painter.setPen(pairs ? ColourFromWord(pairs[section].text) : QColor(Qt::black));
            painter.drawText(x, row + metrics.ascent(), FromCp1252(line.text));
            row += lineHeight;
        }
    }
}

} // namespace

void SetLegendMarkerDrawer(LegendMarkerDrawer drawer) { markerDrawer = std::move(drawer); }

// With no lines, nothing is drawn and the painter is left as it was.
void DrawLegendBox(QPainter& painter, const LegendModel& legend, int fontHeight, int x, int y)
{
    if (legend.lines().empty())
        return;
    // save and restore keep the caller's font, pen and brush.
    painter.save();
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, fontHeight));
    painter.setFont(font);
    QFontMetrics metrics(font);
    // The width of '0' serves as the character unit for margins and the sample cell.
    int cw = metrics.horizontalAdvance(QLatin1Char('0'));
    int ch = metrics.height();
    // The box is at least as wide as the padded title. Each line adds two character widths of
    // margin, and seven more when it has samples.
    int width = metrics.horizontalAdvance(QStringLiteral("_Graph Legend_"));
    for (const LegendLine& line : legend.lines())
        width = std::max(width, metrics.horizontalAdvance(FromCp1252(line.text)) + 2 * cw +
                                    (line.sampleCount > 0 ? 7 * cw : 0));
    // Height: one row per line plus the title row, plus 8 pixels for the two frames and the rule.
    // Five lines with ch = 14 give 6 * 14 + 8 = 92.
    QRect box(QPoint(x, y), QPoint(x + width + cw, y + int(legend.lines().size() + 1) * ch + 8));
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // Adjusted by -1 so that the outline lies on the box's own pixels.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    // A second frame, 2 pixels inside the first.
    QRect inner = box.adjusted(2, 2, -2, -2);
    painter.drawRect(inner.adjusted(0, 0, -1, -1));
    painter.drawText(x + 2 + cw, y + 2 + metrics.ascent(), QStringLiteral("Graph Legend"));
    // The rule under the title; the lines start 2 pixels below it, and box.bottom() is where they
    // stop.
    int rule = y + 2 + ch + 2;
    painter.drawLine(inner.left(), rule, inner.right(), rule);
    DrawLines(painter, legend, 0, x + 2 + cw, rule + 2, ch, cw, box.bottom());
    painter.restore();
}

// A tool window that is not activated when shown and never takes focus, so the keyboard stays with
// the chart; keys that do reach it are passed on by ForwardKey.
CGraphLegend::CGraphLegend(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Qt can skip erasing the background because paintEvent fills the whole rectangle white
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QStringLiteral("Graph Legend"));
    // Runs before the scroll bar exists. Its unfixed branch calls KeepTitleWhole, which measures
    // the title set just above.
    ApplyHeightLimits();
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setObjectName(QStringLiteral("scroll%1").arg(kScrollBarId));
    scrollBar_->setFocusPolicy(Qt::NoFocus);
    scrollBar_->hide();
    // The scroll bar's value is the index of the first line shown; Layout sets its range.
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
        firstVisible_ = value;
        update();
    });
}

CGraphLegend::~CGraphLegend() = default;

// Only stores the pointers; the model is not rebuilt until UpdateLegend is called.
void CGraphLegend::Bind(CViewGraphBase* view, const LegendSource* source)
{
    view_ = view;
    source_ = source;
}

void CGraphLegend::UpdateLegend(bool omitTopLines)
{
    // Without a bound source, the model is updated from an empty source, so the legend empties
    // rather than keeping old lines.
    static const LegendSource kNothing;
    model_.Update(source_ ? *source_ : kNothing, omitTopLines);
    // The caption changes only on a full update with a non-empty title; otherwise the previous
    // caption stays.
    if (!omitTopLines && !model_.title().empty()) {
        setWindowTitle(FromCp1252(model_.title()));
        KeepTitleWhole();
    }
    // Layout runs after the model update, so the scroll range matches the new line count.
    Layout();
    update();
}

void CGraphLegend::Hide()
{
    // The place is saved before the window hides and unbinds. After this, closing the window or
    // opening its menu does nothing to any view.
    SaveLegendPlace(ProgramLegendSettings());
    view_ = nullptr;
    source_ = nullptr;
    hide();
}

void CGraphLegend::ApplySettings()
{
    ApplyHeightLimits();
    Layout();
    update();
}

void CGraphLegend::ApplyHeightLimits()
{
    const LegendSettings& settings = ProgramLegendSettings();
    // A fixed height is used only when the setting is on and the stored height is at least 1;
    // otherwise the height is free down to 50, and the width down to the caption's room.
    if (settings.fixedHeight && settings.storedHeight >= 1) {
        setMinimumHeight(settings.storedHeight);
        setMaximumHeight(settings.storedHeight);
        return;
    }
    setMinimumSize(20, 50);
    setMaximumHeight(QWIDGETSIZE_MAX);
    KeepTitleWhole();
}

void CGraphLegend::KeepTitleWhole()
{
    // The window is never narrower than its caption, in a title bar's bold type, with the title
    // bar's icon and buttons beside it, so "Intraday graph legend" reads whole.
    constexpr int kTitleBarRoom = 150;
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    // Caption width in bold, plus a quarter, plus the title bar room: a 160-pixel caption gives
    // 200 + 150 = 350.
    const int title = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) * 5 / 4 + kTitleBarRoom;
    setMinimumWidth(std::max(20, title));
}

QFont CGraphLegend::LegendFont() const
{
    const LegendSettings& settings = ProgramLegendSettings();
    return QFont(FromCp1252(settings.fontFace), std::max(1, settings.fontPoints));
}

int CGraphLegend::LineHeight() const
{
    // The font's height plus the spacing setting, less 2, and at least 1: height 15 with spacing 2
    // gives 15.
    return std::max(1, QFontMetrics(LegendFont()).height() + ProgramLegendSettings().lineSpacing - 2);
}

void CGraphLegend::StorePlace()
{
    // A hidden window's geometry is not stored, so hiding keeps the last shown place.
    if (!isVisible())
        return;
    LegendSettings& settings = ProgramLegendSettings();
    // The window's own rectangle, as the next opening sets it: its frame, which the window manager
    // adds above it, would move it down by a title bar at every start.
    const QRect place = geometry();
    settings.placed = true;
    settings.left = place.left();
    settings.top = place.top();
    // Right and bottom are stored one past the last pixel.
    settings.right = place.right() + 1;
    settings.bottom = place.bottom() + 1;
}

void CGraphLegend::Layout()
{
    int lines = int(model_.lines().size());
    // Lines that fit below the top spacing: height 200, spacing 2 and line height 15 give 13.
    visibleLines_ = std::max(0, (height() - ProgramLegendSettings().lineSpacing) / LineHeight());
    // When every line fits, the bar hides and the list starts from its first line.
    if (lines <= visibleLines_) {
        scrollBar_->hide();
        firstVisible_ = 0;
        return;
    }
    scrollBar_->setGeometry(width() - kScrollBarWidth, 0, kScrollBarWidth, height());
    // The maximum is lines - visible, so the last page ends on the last line.
    scrollBar_->setRange(0, lines - visibleLines_);
    scrollBar_->setPageStep(std::max(1, visibleLines_));
    scrollBar_->setSingleStep(1);
    // Clamped because the line count can shrink, or the window grow, after scrolling. setValue may
    // emit valueChanged, which stores the same value again.
    firstVisible_ = std::clamp(firstVisible_, 0, lines - visibleLines_);
    scrollBar_->setValue(firstVisible_);
    scrollBar_->show();
}

void CGraphLegend::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    QFont font = LegendFont();
    painter.setFont(font);
    int cw = QFontMetrics(font).horizontalAdvance(QLatin1Char('0'));
    // Row backgrounds stop at the scroll bar when it shows.
    int rowWidth = scrollBar_->isVisible() ? width() - kScrollBarWidth : width();
    // Text is indented one character width, rows start at the spacing setting, and drawing stops
    // at the window's height.
    DrawLines(painter, model_, firstVisible_, cw, ProgramLegendSettings().lineSpacing, LineHeight(), cw, height(),
              ProgramLegendStyle().pairs, rowWidth);
}

void CGraphLegend::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
    // The place is stored after every resize, so a resized legend opens at that size on the next
    // start.
    StorePlace();
}

void CGraphLegend::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    StorePlace();
}

void CGraphLegend::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    StorePlace();
}

void CGraphLegend::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    dragging_ = true;
    // The offset is taken from the frame's top-left, the same point move() places, so the grabbed
    // point stays under the cursor while dragging.
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    setCursor(Qt::SizeAllCursor);
}

void CGraphLegend::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_)
        move(event->globalPosition().toPoint() - dragOffset_);
}

void CGraphLegend::mouseReleaseEvent(QMouseEvent* event)
{
    // Any button release ends a drag.
    dragging_ = false;
    unsetCursor();
    QWidget::mouseReleaseEvent(event);
}

void CGraphLegend::ForwardKey(QKeyEvent* event)
{
    // Keys reach the view only when it is also a QWidget; with no bound view, they are dropped.
    if (auto* target = dynamic_cast<QWidget*>(view_))
        QApplication::sendEvent(target, event);
}

void CGraphLegend::keyPressEvent(QKeyEvent* event) { ForwardKey(event); }
void CGraphLegend::keyReleaseEvent(QKeyEvent* event) { ForwardKey(event); }

void CGraphLegend::wheelEvent(QWheelEvent* event)
{
    // The wheel scrolls only when the scroll bar shows; otherwise it is dropped.
    if (scrollBar_->isVisible())
        QApplication::sendEvent(scrollBar_, event);
}

void CGraphLegend::closeEvent(QCloseEvent* event)
{
    // The close is refused: the window is only ever hidden below, so it keeps its model and
    // binding state.
    event->ignore();
    // Closed along with the main window it stands over (the program exiting): the legend option is
    // left as it is, so that the next start shows the legend again.
    SaveLegendPlace(ProgramLegendSettings());
    // A hidden parent means its main window is closing.
    if (const QWidget* over = parentWidget(); over && !over->isVisible()) {
        hide();
        return;
    }
    // With no chart bound (its chart closed) the option goes off here, or the next chart to take the
    // focus would show the legend again.
    if (view_)
        SendProgramMessage(*view_, WM_COMMAND, kCommandToggleLegend);
    else
        ChartOptions().legendShown = 0;
    hide();
}

CGraphLegend& GraphLegendWindow()
{
    // The window is given to the main window it stands over, and goes with it: a later chart makes
    // another.
    static QPointer<CGraphLegend> legend;
    // The stored style and place are loaded once per run, on the first call, even if the window is
    // made again later.
    static bool styled = false;
    if (!std::exchange(styled, true)) {
        ApplyStoredLegendStyle(ProgramLegendSettings());
        LoadStoredLegendPlace(ProgramLegendSettings());
    }
    // The QPointer is null before the first call and after the window has been destroyed; either
    // way a new, parentless window is made.
    if (!legend)
        legend = new CGraphLegend;
    return *legend;
}

} // namespace qv
