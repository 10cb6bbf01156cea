// The header strip and the portfolio graph commands of portfolio-type list views.
#include "lists/ui/ViewListTop.h"

#include "core/RecordAccess.h"
#include "core/ShareList.h"
#include "lists/GraphSource.h"
#include "platform/DebugOutput.h"
#include "platform/MessageDispatch.h"
#include "platform/qt/QtText.h"
#include "resources/MessageIds.h"
#include "shell/LayoutSwitch.h"
#include "views/FrameState.h"
#include "core/Portfolio.h"
#include "views/CommandUpdate.h"

#include <QApplication>
#include <QPainter>

namespace qv {
namespace {

constexpr uint32_t kGraphValue = 25095;
constexpr uint32_t kGraphProfit = 25096;

// Unpacks a colour word with red in the low byte, then green, then blue: 0x808080 gives grey
// (128,128,128), and 0x0000FF gives pure red.
QColor Colour(unsigned word) { return QColor(int(word & 0xFF), int((word >> 8) & 0xFF), int((word >> 16) & 0xFF)); }

} // namespace

// CViewBase is given the kind directly as well as through CViewListBase, as a virtual base's
// constructor is run by the most-derived class.
CViewListTop::CViewListTop(int32_t kind, QWidget* parent) : CViewBase(kind), CViewListBase(kind, parent) {}

Portfolio* CViewListTop::portfolio() const { return list ? list->source : nullptr; }

// The strip ends 2 pixels above headingTop_ and is at least 1 high: headingTop_ 20 gives a strip
// 18 high. Off screen nothing is filled, but the painter still gets the bold font, white pen and
// transparent background.
QRect CViewListTop::BeginHeaderPaint(QPainter& painter, const QSize& size, bool onScreen)
{
    const QRect strip(0, 0, size.width(), std::max(headingTop_ - 2, 1));
    if (onScreen) {
        painter.fillRect(strip, Colour(kHeaderStripColour));
        painter.setPen(Colour(0x808080));
        painter.drawLine(strip.bottomLeft(), strip.bottomRight());
        painter.setPen(Qt::white);
        painter.drawLine(strip.topLeft(), strip.topRight());
    }
    QFont bold = fonts_[0];
    bold.setBold(true);
    // Painting carries on with whatever font results; the failure is only logged.
    if (!bold.bold())
        OutputDebugText("Failed to select List Bold Font (Draw 5)");
    painter.setFont(bold);
    painter.setPen(Qt::white);
    painter.setBackgroundMode(Qt::TransparentMode);
    return strip;
}

// The gap between items is the list font's line height. The items and their places are kept for
// headerItems() and headerPlaces().
void CViewListTop::DrawHeaderItems(QPainter& painter, const QRect& strip, const std::vector<HeaderItem>& items)
{
    const int gap = QFontMetrics(fonts_[0]).height();
    headerItems_ = items;
    headerPlaces_ = DrawStripItems(painter, strip, items, gap, true);
}

std::vector<HeaderPlacement> CViewListTop::DrawStripItems(QPainter& painter, const QRect& strip,
                                                          const std::vector<HeaderItem>& items, int gap, bool onScreen)
{
    // On paper the metrics come from the painter's device, so widths match the printer's
    // resolution rather than the screen's.
    const QFontMetrics metrics = onScreen ? QFontMetrics(painter.font()) : QFontMetrics(painter.font(), painter.device());
    const auto width = [&](const std::string& text) { return metrics.horizontalAdvance(FromCp1252(text)); };
    std::vector<HeaderPlacement> places = onScreen ? PlaceHeaderItems(items, gap, strip.right(), width)
                                                   : WrapHeaderItems(items, gap, strip.right(), width);
    painter.save();
    painter.setClipRect(strip);
    // The strip's height is shared equally among the lines: 60 high over 3 lines gives 20 per
    // line.
    const int lineHeight = strip.height() / HeaderLineCount(places);
    for (size_t i = 0; i < places.size(); ++i) {
        const HeaderPlacement& place = places[i];
        // Centres the text in its line: with lineHeight 20, ascent 12 and descent 4, the baseline
        // is (20+12-4)/2 = 14 below the line's top.
        const int baseline =
            strip.top() + place.line * lineHeight + (lineHeight + metrics.ascent() - metrics.descent()) / 2;
        // On paper there is no grey strip or box behind the figures, so the labels print black too.
        if (place.labelDrawn) {
            painter.setPen(onScreen ? Qt::white : Qt::black);
            painter.drawText(strip.left() + place.labelX, baseline, FromCp1252(items[i].label));
        }
        // Each value's box spans boxLeft to boxRight and keeps 2 pixels inside the strip's top and
        // bottom.
        if (onScreen)
            painter.fillRect(QRect(QPoint(strip.left() + place.boxLeft, strip.top() + 2),
                                   QPoint(strip.left() + place.boxRight, strip.bottom() - 2)),
                             Colour(kHeaderValueColour));
        painter.setPen(Qt::black);
        painter.drawText(strip.left() + place.valueX, baseline, FromCp1252(items[i].value));
    }
    painter.restore();
    return places;
}

void CViewListTop::PaintHeaderStrip(QPainter& painter, const QSize& size, bool onScreen)
{
    const QRect strip = BeginHeaderPaint(painter, size, onScreen);
    DrawHeaderItems(painter, strip, HeaderItems());
}

// Items are measured in the bold font on the device, a list-font line apart, and wrapped within
// width - 1, matching strip.right() of a strip that wide. LayoutForPrinter multiplies the count by
// the list font's height to size the printed strip.
int CViewListTop::PrintHeaderLines(const QPaintDevice& device, int width, const QFont& listFont)
{
    QFont bold = listFont;
    bold.setBold(true);
    const QFontMetrics metrics(bold, &device);
    const auto textWidth = [&](const std::string& text) { return metrics.horizontalAdvance(FromCp1252(text)); };
    const int gap = QFontMetrics(listFont, &device).height();
    return HeaderLineCount(WrapHeaderItems(HeaderItems(), gap, width - 1, textWidth));
}

void CViewListTop::PrintHeaderStrip(QPainter& painter, const QRect& strip, const QFont& listFont)
{
    // The gap is the printed list font's height, which is the screen's scaled to the printer.
    QFont bold = listFont;
    bold.setBold(true);
    // Saving and restoring keeps the bold font and transparent mode from reaching the caller's
    // painter.
    painter.save();
    painter.setFont(bold);
    painter.setBackgroundMode(Qt::TransparentMode);
    DrawStripItems(painter, strip, HeaderItems(), QFontMetrics(listFont, painter.device()).height(), false);
    painter.restore();
}

int CViewListTop::CurrentShareId() const
{
    // 0 when there is no list, no current entry, or the entry has no record.
    const RecordCursor* entry = list ? CurrentEntry(list) : nullptr;
    return entry && entry->record ? RecordId(entry->record) : 0;
}

QString CViewListTop::listFontFace() const { return fonts_[0].family(); }

namespace {

// Both are null until SetTopCommandHandlers runs; until then only the two graph commands are
// answered.
TopCommandUpdate topCommandUpdate = nullptr;
TopCommandRun topCommandRun = nullptr;

} // namespace

void SetTopCommandHandlers(TopCommandUpdate update, TopCommandRun run)
{
    topCommandUpdate = update;
    topCommandRun = run;
}

bool CViewListTop::UpdateTopCommand(CommandUi& ui)
{
    // The installed handler is asked first, so it can take any command, the graph ones included.
    if (topCommandUpdate && topCommandUpdate(*this, ui))
        return true;
    if (ui.command != kGraphValue && ui.command != kGraphProfit)
        return false;
    const Portfolio* p = portfolio();
    ui.enabled = p && p->transactions;
    return true;
}

bool CViewListTop::RunTopCommand(uint32_t command)
{
    if (topCommandRun && topCommandRun(*this, command))
        return true;
    if (command != kGraphValue && command != kGraphProfit)
        return false;
    GraphPortfolio(command == kGraphProfit);
    return true;
}

void CViewListTop::GraphPortfolio(bool profit)
{
    // The wait cursor is set only once a portfolio is known, and is put back after GraphWholeList
    // returns, whether or not a graph was made.
    if (!portfolio())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    GraphWholeList(profit ? kSourcePortfolioProfit : kSourcePortfolioValue);
    QApplication::restoreOverrideCursor();
}

bool CViewListTop::PutOffRefresh()
{
    // While a data mining run is busy, the refresh command is posted back to this view to try
    // again later, and true tells the caller to skip its refresh now.
    refreshPending_ = DataMiningRunBusy != 0;
    if (refreshPending_)
        PostProgramMessage(*this, WM_COMMAND, ID_REFRESH);
    return refreshPending_;
}

bool CViewListTop::IsActiveView() const
{
    return MainFrameState().activeView == static_cast<const CViewBase*>(this);
}

} // namespace qv
