// Trading-times list: rows painted by a delegate, selection, divider drag and the in-place editor.
#include "shell/ui/TimesListBox.h"

#include "core/ui/PenSelect.h"
#include "shell/TimesListRules.h"
#include "shell/ui/ControlLook.h"
#include "shell/ui/FilteredEdit.h"
#include "shell/ui/TimeEdit.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>

namespace qv {

// Paints every row itself, reading the list's private rowHeight_, divider_ and font through friend
// access. It is parented to the list, so Qt deletes it along with the list.
class TimesRowDelegate : public QStyledItemDelegate {
public:
    explicit TimesRowDelegate(CTimesListBox& list) : QStyledItemDelegate(&list), list_(list) {}

    // Only the height counts here: every row is rowHeight_ tall whatever its text, which
    // setUniformItemSizes lets the view take for granted.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(1, list_.rowHeight_);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect row = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        const uint32_t window = SystemColourWord(SystemColour::Window);
        // The selected row takes Highlight. A row for which IsBandRow holds gets BandColour's mix
        // of Window and Highlight. Any other row gets plain Window.
        const uint32_t fill = selected                 ? SystemColourWord(SystemColour::Highlight)
                              : IsBandRow(index.row()) ? BandColour(window, SystemColourWord(SystemColour::Highlight))
                                                       : window;
        painter->fillRect(row, ColourFromWord(fill));
        const int divider = list_.divider_;
        const int bottom = row.bottom();
        // Both etched lines sit in gaps the text leaves: one pixel above the row's bottom, and two
        // pixels left of the divider, inside the 3-pixel margins of the two text rectangles.
        DrawEtchedLine(*painter, QPoint(row.left(), bottom - 1), QPoint(row.right(), bottom - 1));
        DrawEtchedLine(*painter, QPoint(divider - 2, row.top()), QPoint(divider - 2, bottom));
        const std::string text = index.data(Qt::DisplayRole).toString().toStdString();
        // The display text is "label\tsuffix". The label goes left of the divider; the suffix is
        // passed with the seconds to TimesColumnText for the right column.
        const TimesRowText parts = SplitTimesRow(text);
        // The seconds come from the item data that EndEdit writes, so a committed edit shows on
        // the next repaint.
        const int seconds = index.data(Qt::UserRole).toInt();
        painter->setPen(ColourFromWord(SystemColourWord(selected ? SystemColour::HighlightText : SystemColour::WindowText)));
        painter->setFont(list_.font());
        // The label runs from 3 pixels past the row's left edge to 3 pixels short of the divider.
        // With left 0 and divider 100 it starts at 3, is 94 wide and ends at 97, just before the
        // line at 98. The height loses one pixel for the bottom etched line.
        const QRect label(row.left() + 3, row.top(), divider - 3 - row.left() - 3, row.height() - 1);
        painter->drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          QString::fromStdString(std::string(parts.label)));
        // The time column starts 3 pixels past the divider, where PlaceEditor also puts the
        // editor. With divider 100 and right 199 it starts at 103 and is 96 wide.
        const QRect time(divider + 3, row.top(), row.right() - divider - 3, row.height() - 1);
        painter->drawText(time, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          QString::fromStdString(TimesColumnText(seconds, parts.suffix)));
    }

private:
    CTimesListBox& list_;
};

CTimesListBox::CTimesListBox(QWidget* parent) : QListWidget(parent)
{
    setFont(DefaultGuiFont());
    // Row height is the bounding height of a digit plus 4; a 13-pixel "8" gives 17-pixel rows.
    rowHeight_ = QFontMetrics(font()).boundingRect(QStringLiteral("8")).height() + 4;
    setItemDelegate(new TimesRowDelegate(*this));
    setSortingEnabled(false);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    // Tracking on the viewport delivers moves with no button held, which mouseMoveEvent needs to
    // switch the cursor near the divider.
    viewport()->setMouseTracking(true);
    // This keeps hotRow_ and previousRow_ in step with every current-row change, whether it comes
    // from the mouse, the keyboard or setCurrentRow.
    connect(this, &QListWidget::currentRowChanged, this, &CTimesListBox::CurrentRowChanged);
}

void CTimesListBox::AddRow(const QString& text, int seconds)
{
    // Constructing the item with the list as parent appends it, and the list owns it from then on.
    auto* item = new QListWidgetItem(text, this);
    item->setData(Qt::UserRole, seconds);
}

int CTimesListBox::RowTime(int row) const
{
    const QListWidgetItem* it = item(row);
    // An out-of-range row gives no item and reads as 0 seconds.
    return it ? it->data(Qt::UserRole).toInt() : 0;
}

void CTimesListBox::SelectExchange(int n)
{
    // Each exchange has two rows, so exchange n starts at row 2n; exchange 3 starts at row 6.
    SelectRow(2 * n);
    viewport()->update();
}

void CTimesListBox::CommitEdit() { EndEdit(true); }

void CTimesListBox::CancelEdit()
{
    EndEdit(false);
    // If no row was hot, SelectRow returns false and nothing changes.
    SelectRow(-1);
    viewport()->update();
}

void CTimesListBox::EndEdit(bool commit)
{
    // Clearing editor_ before anything else means a CommitEdit reached while this call is still
    // running finds no editor and returns.
    if (!editor_)
        return;
    CTimeEdit* editor = editor_;
    editor_ = nullptr;
    // The time is stored only if the edited row still exists.
    if (commit && item(editRow_))
        item(editRow_)->setData(Qt::UserRole, editor->ReadTime());
    editRow_ = -1;
    editor->hide();
    // deleteLater rather than delete, because eventFilter calls this while the editor's own key
    // press is still being handled.
    editor->deleteLater();
}

int CTimesListBox::RowAt(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() : -1;
}

// The comparison is with hotRow_, not with Qt's current row.
bool CTimesListBox::SelectRow(int row)
{
    if (row == hotRow_)
        return false;
    if (row < 0) {
        // CurrentRowChanged is called directly, so the open edit is committed and hotRow_ becomes
        // -1 even if setCurrentRow(-1) emits nothing. If the signal does come, the handler sees -1
        // is already hot and returns. clearSelection removes any highlight left behind.
        CurrentRowChanged(-1);
        setCurrentRow(-1);
        clearSelection();
    } else {
        // The currentRowChanged signal then updates hotRow_ through CurrentRowChanged.
        setCurrentRow(row);
    }
    return true;
}

void CTimesListBox::CurrentRowChanged(int row)
{
    if (row == hotRow_)
        return;
    // Any open edit belongs to the row being left, so it is stored before hotRow_ moves.
    CommitEdit();
    previousRow_ = hotRow_;
    hotRow_ = row;
}

void CTimesListBox::OpenEditor()
{
    // Any earlier editor is committed first, so at most one editor exists at a time.
    CommitEdit();
    if (hotRow_ < 0)
        return;
    editRow_ = hotRow_;
    editor_ = new CTimeEdit(viewport());
    // It is created with an empty rectangle; PlaceEditor gives it its real place straight after.
    editor_->Create(kEditorId, viewport(), QRect(), editorDialog_, nullptr, false);
    PlaceEditor();
    editor_->SetLimit(-1);
    editor_->SetTime(RowTime(editRow_), true);
    editor_->show();
    // The filter on the inner edit lets eventFilter take Return and Escape before the dialog sees
    // them. selectAll makes typing replace the old time.
    editor_->edit()->installEventFilter(this);
    editor_->edit()->selectAll();
    editor_->setFocus();
}

// Return ends the field's edit keeping the time; Escape drops it and leaves no row selected. Neither
// goes further: the dialog the list sits in would close on them.
bool CTimesListBox::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the open editor's inner edit are handled here; all other events go to
    // the base class.
    if (event->type() != QEvent::KeyPress || !editor_ || watched != editor_->edit())
        return QListWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape)
        return QListWidget::eventFilter(watched, event);
    if (key == Qt::Key_Escape)
        CancelEdit();
    else
        EndEdit(true);
    // Focus goes back to the list so the keyboard keeps working once the editor is hidden and
    // deleted.
    setFocus(Qt::OtherFocusReason);
    viewport()->update();
    return true;
}

void CTimesListBox::PlaceEditor()
{
    if (!editor_)
        return;
    // The geometry is worked out again from the edited row's current rectangle, so the editor
    // follows the row as it scrolls.
    const QRect row = visualItemRect(item(editRow_));
    editor_->setGeometry(divider_ + 3, row.top(), viewport()->width() - divider_ - 3, row.height());
}

void CTimesListBox::focusInEvent(QFocusEvent* event)
{
    // Taking the focus selects nothing: a row is selected by the user or the page.
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void CTimesListBox::paintEvent(QPaintEvent* event)
{
    // The width is not known in the constructor, so the divider is set at half the viewport on the
    // first paint that has rows: 300 wide gives 150. Once set, only a drag changes it.
    if (divider_ == 0 && count() > 0)
        divider_ = viewport()->width() / 2;
    QListWidget::paintEvent(event);
    if (!dragging_)
        return;
    QPainter painter(viewport());
    // XOR with white inverts the pixels under the drag line, so it shows over any row colour.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(Qt::white);
    painter.drawLine(dragX_, 0, dragX_, viewport()->height());
}

void CTimesListBox::mousePressEvent(QMouseEvent* event)
{
    // Other buttons are dropped without calling the base class, so they neither select nor drag.
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    if (divider_ > 0 && NearDivider(p.x(), divider_)) {
        // Any edit is stored before a drag starts, so no editor needs moving when the divider
        // moves.
        CommitEdit();
        dragging_ = true;
        dragX_ = ClampDivider(p.x(), viewport()->width());
        viewport()->update();
        return;
    }
    const int row = RowAt(p);
    // This records whether the press fell on the row that was already selected. A release on that
    // same row then opens the editor, so a second click edits.
    selectedBeforePress_ = row >= 0 && row == hotRow_;
    // Selection goes through SelectRow, not the base handler, which keeps hotRow_ and the editor
    // rules in one place.
    if (SelectRow(row))
        viewport()->update();
}

void CTimesListBox::mouseMoveEvent(QMouseEvent* event)
{
    const int x = int(event->position().x());
    if (dragging_) {
        dragX_ = ClampDivider(x, viewport()->width());
        // The pointer is held to the drag's range too, so the line stays under it.
        if (dragX_ != x)
            QCursor::setPos(viewport()->mapToGlobal(QPoint(dragX_, int(event->position().y()))));
        viewport()->update();
        return;
    }
    // Away from a drag, the cursor only shows whether a press here would grab the divider.
    viewport()->setCursor(divider_ > 0 && NearDivider(x, divider_) ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void CTimesListBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    if (dragging_) {
        dragging_ = false;
        // The divider takes the clamped release position, the same clamp that was applied to the
        // drag line.
        divider_ = ClampDivider(p.x(), viewport()->width());
        viewport()->update();
        return;
    }
    // The release must be on the row that was hot when the press began; dragging off it opens
    // nothing.
    if (selectedBeforePress_ && RowAt(p) == hotRow_)
        OpenEditor();
    selectedBeforePress_ = false;
}

void CTimesListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int row = RowAt(event->position().toPoint());
    // Qt sends press, release, double-click, release. After the first press the row is already
    // hot, so SelectRow returns false here. selectedBeforePress_ becomes true, and the following
    // release opens the editor.
    selectedBeforePress_ = row >= 0 && row == hotRow_;
    if (SelectRow(row) && row >= 0)
        OpenEditor();
    viewport()->update();
}

void CTimesListBox::wheelEvent(QWheelEvent* event)
{
    QScrollBar* bar = verticalScrollBar();
    // Each wheel event moves exactly one row, whatever the size of the delta: with ScrollPerItem
    // the bar's value counts rows. A positive delta such as 120 scrolls up by one.
    bar->setValue(bar->value() + (event->angleDelta().y() > 0 ? -1 : 1));
    event->accept();
}

void CTimesListBox::scrollContentsBy(int dx, int dy)
{
    QListWidget::scrollContentsBy(dx, dy);
    // The editor is placed again after each scroll so it stays over its row's time column.
    PlaceEditor();
}

} // namespace qv
