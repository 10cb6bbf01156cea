// Grid lists: the row drawing and the display commands.
#include "shell/ui/GridListBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace qv {
namespace {

// Half of this (integer 3 / 2 = 1) is taken off each cell's top, so text sits one pixel below the
// row's top edge.
constexpr int kExtraRowHeight = 3;
constexpr uint32_t kCommandGridLines = 26208;
constexpr uint32_t kCommandPriceFlag1 = 26207;
constexpr uint32_t kCommandPriceFlag2 = 26220;
constexpr uint32_t kCommandPriceFlag3 = 26709;
constexpr uint32_t kCommandPriceFlag4 = 26664;
constexpr uint32_t kCommandPriceFlag5 = 26665;
constexpr uint32_t kCommandPriceFlagsOff = 26774;
// Window widths that toggling flag 4 or flag 5 resizes to, keeping the height.
constexpr int kWideWindow = 550;
constexpr int kNarrowWindow = 300;

// Paints each row as tab-separated pieces placed at the box's column stops, with a fixed row
// height.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(CGridListBox* box) : QStyledItemDelegate(box), box_(box) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Every row is kGridRowHeight tall, whatever the text; only the width comes from the base
        // delegate.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kGridRowHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QRect row = option.rect;
        // A box built without shown selection paints selected rows like any other row.
        bool selected = box_->selectionShown() && (option.state & QStyle::State_Selected);
        const QPalette& palette = option.palette;
        painter->fillRect(row, selected ? palette.highlight() : palette.base());
        painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
        int width = row.width();
        GridColumns columns = box_->Columns(width);
        QStringList pieces = GridPieces(index.data().toString());
        for (int i = 0; i < pieces.size(); ++i) {
            // The slot after the sixteenth has no stop, so it reads as 0; a zero stop means no
            // further column, and the cell runs to the row's right edge.
            int next = i + 1 < kGridPieces ? columns.stops[size_t(i + 1)] : 0;
            int left = row.left() + columns.stops[size_t(i)] + 2;
            // With stops 10, 110 and 210 in a 300-wide row at x 0, piece 0 spans 12 to 108 and the
            // last piece spans 212 to 297.
            int right = i + 1 == pieces.size() || next == 0 ? row.left() + width - 3 : row.left() + next - 2;
            right = std::min(right, row.left() + width - 3);
            // Cells with no room, such as stops past a narrow row's width, are skipped rather than
            // drawn inverted.
            if (right <= left)
                continue;
            QRect cell(left, row.top() + kExtraRowHeight / 2, right - left, row.height() - kExtraRowHeight / 2);
            QString text = option.fontMetrics.elidedText(pieces[i], Qt::ElideRight, cell.width());
            // A format of zero, the default in GridColumns, means left-aligned.
            int format = columns.formats[size_t(i)] ? columns.formats[size_t(i)] : int(Qt::AlignLeft);
            painter->drawText(cell, format | Qt::AlignVCenter | Qt::TextSingleLine, text);
        }
        if (selected && (option.state & QStyle::State_HasFocus)) {
            painter->setPen(QPen(palette.highlightedText().color(), 1, Qt::DotLine));
            painter->drawRect(row.adjusted(0, 0, -1, -1));
        }
        // Lines need both the box's own setting and the program-wide grid-lines flag, so either
        // can turn them off.
        if (box_->linesDrawn()) {
            painter->setPen(palette.mid().color());
            painter->drawLine(row.bottomLeft(), row.bottomRight());
        }
    }

private:
    CGridListBox* box_;
};

} // namespace

// For width 600 and count 4: w is 150, stops[0] is min(25, 10) = 10, giving stops 10, 160, 310 and
// 460; formats stay zero, meaning left-aligned.
GridColumns EvenGridColumns(int rowWidth, int count)
{
    GridColumns columns;
    if (count <= 0)
        return columns;
    // Counts above sixteen are cut down, so the loop never writes past the array.
    count = std::min(count, kGridPieces);
    int w = rowWidth / count;
    columns.stops[0] = std::min(w / 6, 10);
    for (int i = 1; i < count; ++i)
        columns.stops[size_t(i)] = columns.stops[size_t(i - 1)] + w;
    return columns;
}

QStringList GridPieces(const QString& text)
{
    // Empty text yields one empty piece; pieces past the sixteenth are dropped.
    QStringList pieces = text.split(QLatin1Char('\t'));
    while (pieces.size() > kGridPieces)
        pieces.removeLast();
    return pieces;
}

CGridListBox::CGridListBox(bool selectionShown, QWidget* parent) : QListWidget(parent), selectionShown_(selectionShown)
{
    setItemDelegate(new GridDelegate(this));
    setUniformItemSizes(true);
}

GridColumns CGridListBox::Columns(int rowWidth) const
{
    // A fixed column count takes precedence over the callback; with neither set, every stop is
    // zero.
    if (count_ > 0)
        return EvenGridColumns(rowWidth, count_);
    return callback_ ? callback_(rowWidth) : GridColumns{};
}

// The flags-off command reports nothing, so its menu item carries no check.
std::optional<bool> GridListCommandChecked(uint32_t command)
{
    switch (command) {
    case kCommandGridLines: return GridListLines();
    case kCommandPriceFlag1: return PriceListFlag(1);
    case kCommandPriceFlag2: return PriceListFlag(2);
    case kCommandPriceFlag3: return PriceListFlag(3);
    case kCommandPriceFlag4: return PriceListFlag(4);
    case kCommandPriceFlag5: return PriceListFlag(5);
    default: return std::nullopt;
    }
}

bool CGridListBox::OnCommand(uint32_t command)
{
    auto toggle = [this](int n) {
        SetPriceListFlag(n, !PriceListFlag(n));
        emit priceListFlagsChanged();
    };
    // Resizes the top-level window, not the list itself.
    auto widen = [this](int width) {
        if (QWidget* frame = window())
            frame->resize(width, frame->height()); // the same left, top and height
    };
    switch (command) {
    case kCommandGridLines: SetGridListLines(!GridListLines()); break;
    case kCommandPriceFlag1: toggle(1); break;
    case kCommandPriceFlag2: toggle(2); break;
    case kCommandPriceFlag3: toggle(3); break;
    // Flags 4 and 5 resize the window on every toggle, whether the flag goes on or off.
    case kCommandPriceFlag4:
        SetPriceListFlag(4, !PriceListFlag(4));
        widen(kWideWindow);
        emit priceListFlagsChanged();
        break;
    case kCommandPriceFlag5:
        SetPriceListFlag(5, !PriceListFlag(5));
        widen(kNarrowWindow);
        emit priceListFlagsChanged();
        break;
    // Clears flags 2 to 5 but leaves flag 1 as it is, and returns before the repaint below.
    case kCommandPriceFlagsOff:
        for (int n = 2; n <= 5; ++n)
            SetPriceListFlag(n, false);
        emit priceListFlagsChanged();
        return true;
    default: return false;
    }
    // Drawing reads the flags at paint time, so the rows must be redrawn to show the change.
    viewport()->update();
    return true;
}

void CGridListBox::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex clicked = indexAt(event->position().toPoint());
    const QModelIndex anchor = currentIndex();
    // Shift+left click in a MultiSelection list, with a valid current row and a click on a row,
    // extends the selection; any other press goes to the base class.
    const bool range = selectionMode() == MultiSelection && event->button() == Qt::LeftButton &&
                       (event->modifiers() & Qt::ShiftModifier) && clicked.isValid() && anchor.isValid();
    if (!range) {
        QListWidget::mousePressEvent(event);
        return;
    }
    const QModelIndex first = anchor.row() < clicked.row() ? anchor : clicked;
    const QModelIndex last = anchor.row() < clicked.row() ? clicked : anchor;
    // Adds the rows to the selection without clearing earlier ones: with the current row at 2 and
    // a click on row 5, rows 2 to 5 are selected.
    selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::Select);
    // The clicked row becomes current without changing the selection, so the next Shift+click
    // extends from here.
    selectionModel()->setCurrentIndex(clicked, QItemSelectionModel::NoUpdate);
    event->accept();
}

void CGridListBox::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    // Column stops depend on the row width, so the whole viewport is repainted after a resize.
    viewport()->update();
}

} // namespace qv
