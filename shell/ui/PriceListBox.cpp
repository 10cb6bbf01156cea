// The price list box and its in-place editor.
#include "shell/ui/PriceListBox.h"

#include "platform/Beep.h"
#include "platform/DebugOutput.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WindowDeletionHold.h"
#include "shell/PriceListRules.h"
#include "shell/ui/RefusedKey.h"
#include "shell/ui/SoftMenuQt.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace qv {
namespace {

// Context-menu ids: onCommand toggles a display flag for each of the first three and calls the
// anomaly-level callback for the fourth; kPriceMenu is the menu given to CreateOwnSoftQMenu.
constexpr uint32_t kCommandOldestFirst = 26206;
constexpr uint32_t kCommandLines = 26208;
constexpr uint32_t kCommandPercent = 26220;
constexpr uint32_t kCommandAnomalyLevel = 26221;
constexpr uint32_t kPriceMenu = 378;
// Offsets used for the third and fourth column stops when the dialog has no control named "2837"
// or "1089".
constexpr int kFallbackThird = 110;
constexpr int kFallbackFourth = 190;
// Columns: day, date, price, change and, when asked for, the percentage.
constexpr int kPriceColumn = 2;

// Paints each row's tab-separated text at the box's column stops. Each piece is clipped to its own
// cell so that a long piece cannot spill into the next column; the last piece runs to the row's
// right edge.
class PriceRowDelegate : public QStyledItemDelegate {
public:
    explicit PriceRowDelegate(CPriceListBox* box) : QStyledItemDelegate(box), box_(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
        painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
        QStringList pieces = index.data().toString().split('\t');
        QList<int> stops = box_->columnStops();
        for (int i = 0; i < pieces.size() && i < stops.size(); ++i) {
            // With stops {4, 60, 110, 190}, piece 2 covers 110 to 190 from the row's left edge,
            // and piece 3 runs from 190 to the right edge.
            int right = i + 1 < stops.size() ? option.rect.left() + stops[i + 1] : option.rect.right();
            QRect cell(option.rect.left() + stops[i], option.rect.top(), right - option.rect.left() - stops[i],
                       option.rect.height());
            painter->save();
            painter->setClipRect(cell);
            painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, pieces[i]);
            painter->restore();
        }
        if (PriceListDisplay().lines) {
            painter->setPen(palette.mid().color());
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        }
    }

private:
    CPriceListBox* box_;
};

constexpr const char* kPriceFieldTip = "Not taken: a price is digits and a decimal point, or M (missing) or H (holiday).";

// Besides digits and the point, m, h and c are let through in either case; ReadPriceInput decides
// what the text means.
bool TypedIntoEditor(QChar c)
{
    return c.isDigit() || c == '.' || QString("mMhHcC").contains(c);
}

// A price, or the mark of a day without one.
QString PriceText(float price)
{
    if (price == kMissingPrice)
        return QStringLiteral("Missing");
    if (price == kHolidayPrice)
        return QStringLiteral("Closed");
    if (price == kSuspendedPrice)
        return QStringLiteral("Suspended");
    return QString::number(double(price), 'f', 2);
}

} // namespace

// Parented to the viewport because openEditor places it with visualItemRect, which gives viewport
// coordinates.
CPriceEdit::CPriceEdit(CPriceListBox* box, int element, int row)
    : QLineEdit(box->viewport()), box_(box), element_(element), row_(row)
{
    setObjectName("26209");
    setFrame(false);
}

// Tab has to be taken here, before QLineEdit::event, which would otherwise move the focus away.
bool CPriceEdit::event(QEvent* event)
{
    // Tab moves the editor, not the dialog's focus.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CPriceEdit::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    if (key == Qt::Key_Escape) {
        finished_ = true;
        box_->finishEdit(true, true);
        return;
    }
    // finished_ is set before the box acts, so the focus loss that follows when the editor is
    // hidden does not finish the edit a second time. Shift or Backtab moves the editor backwards.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        finished_ = true;
        bool back = key == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        box_->moveEdit(!back, box_->currentRow());
        return;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Delete) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Keys without exactly one character of text are dropped; a printable character that is
    // refused shows the tip, and anything else is ignored silently.
    QString text = event->text();
    if (text.size() != 1)
        return;
    if (TypedIntoEditor(text[0])) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (text[0].isPrint())
        TellRefusedKey(*this, QString::fromLatin1(kPriceFieldTip));
}

// Losing focus commits the typed price, unless a key has already finished the edit.
void CPriceEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (finished_)
        return;
    finished_ = true;
    box_->finishEdit(false, true);
}

CPriceListBox::CPriceListBox(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new PriceRowDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    // The rows are painted at the column stops and the box is never narrower than they reach; the
    // width measured over a row's whole tabbed text would only bring a scroll bar with nothing to show.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// A null price array gives no rows, and a negative count is taken as 0.
void CPriceListBox::setPrices(float* prices, int count)
{
    prices_ = prices;
    count_ = prices ? std::max(count, 0) : 0;
    refillRows();
}

// The display order depends on oldestFirst; a negative element means the row has no price, as for
// row -1 when nothing is selected.
int CPriceListBox::elementOfRow(int row) const { return PriceRowElement(row, count_, PriceListDisplay().oldestFirst); }

QString CPriceListBox::rowText(int row) const
{
    int element = elementOfRow(row);
    if (element < 0)
        return {};
    float price = prices_[element];
    // Element 0 has no earlier day, so before is 0 and no change is shown. For example, before
    // 10.00 and price 10.50 give "+0.50" and, with percent on, "+5.0%".
    float before = element > 0 ? prices_[element - 1] : 0;
    QString date = dayText_ ? dayText_(element) : QString();
    // The change from the day before; a day without a price on either side has none, but keeps its
    // field so that the percentage stays in its own column.
    const bool changed = price > 0 && before > 0;
    QString text = date + '\t' + PriceText(price) + '\t';
    if (changed)
        text += QString::asprintf("%+.2f", double(price) - double(before));
    if (PriceListDisplay().percent && changed)
        text += '\t' + QString::asprintf("%+.1f%%", double(price) * 100 / double(before) - 100);
    return text;
}

void CPriceListBox::refillRows()
{
    // The selected row and the top visible row (taken from the item at viewport point 1,1) are
    // kept across clear() and restored; textsReach_ is reset so that the refill measures it again.
    int row = currentRow();
    int top = indexAt(QPoint(1, 1)).row();
    clear();
    textsReach_ = 0;
    for (int r = 0; r < count_; ++r) {
        addItem(QString());
        setRowText(r);
    }
    if (row >= 0 && row < count_)
        setCurrentRow(row);
    if (top > 0)
        scrollToItem(item(top), QAbstractItemView::PositionAtTop);
    // Showing or hiding the percentage moves the last stop.
    updateGeometry();
}

void CPriceListBox::setRowText(int row)
{
    // textsReach_ grows to the right edge of the widest piece at its stop and only shrinks at the
    // next refill; minimumSizeHint reads it.
    const QString text = rowText(row);
    item(row)->setText(text);
    const QList<int> stops = columnStops();
    const QStringList pieces = text.split('\t');
    for (int i = 0; i < pieces.size() && i < stops.size(); ++i)
        textsReach_ = std::max(textsReach_, stops[i] + fontMetrics().horizontalAdvance(pieces[i]));
}

QSize CPriceListBox::minimumSizeHint() const
{
    const QSize base = QListWidget::minimumSizeHint();
    // The width covers the last stop or the farthest text, whichever is greater, plus both frames
    // and the vertical scroll bar.
    const int reach = std::max(columnStops().last(), textsReach_);
    const int width = reach + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    return {std::max(base.width(), width), base.height()};
}

QList<int> CPriceListBox::columnStops() const
{
    QWidget* dialog = window();
    auto offset = [&](const char* name, int fallback) {
        QWidget* control = dialog ? dialog->findChild<QWidget*>(name) : nullptr;
        if (!control)
            return fallback;
        // The third and fourth stops are the x positions of the named dialog controls relative to
        // the viewport, so the columns line up under those controls.
        return control->mapTo(dialog, QPoint(0, 0)).x() - viewport()->mapTo(dialog, QPoint(0, 0)).x();
    };
    int third = offset("2837", kFallbackThird);
    int fourth = offset("1089", kFallbackFourth);
    // The first two stops are in dialog units (a quarter of the average character width).
    int unit = fontMetrics().averageCharWidth();
    QList<int> stops{2 * unit / 4, 30 * unit / 4, third, fourth};
    // The percentage column is placed one column width past the fourth stop: with the fallbacks
    // 110 and 190 it starts at 270.
    if (PriceListDisplay().percent)
        stops << 2 * fourth - third;
    return stops;
}

void CPriceListBox::openEditor(const QString& firstCharacter)
{
    // An editor already open is committed first. A given first character replaces the current
    // price, so typing a digit starts a new price.
    if (editor_)
        finishEdit(false, true);
    int row = currentRow();
    int element = elementOfRow(row);
    if (element < 0)
        return;
    // The editor covers the price and what follows it; the day and date stay in view.
    QRect rect = visualItemRect(item(row));
    rect.setLeft(rect.left() + columnStops().value(kPriceColumn));
    editor_ = new CPriceEdit(this, element, row);
    editor_->setGeometry(rect);
    editor_->setText(FromCp1252(PriceEditText(prices_[element])));
    editor_->show();
    editor_->setFocus();
    if (!firstCharacter.isEmpty())
        editor_->setText(firstCharacter);
}

// Bad input shows a message and keeps the old price; a commit that does not store changes nothing.
void CPriceListBox::finishEdit(bool cancel, bool keepLayout)
{
    CPriceEdit* edit = editor_;
    if (!edit)
        return;
    if (!cancel) {
        PriceCommit commit = ReadPriceInput(ToCp1252(edit->text()));
        if (commit.badInput) {
            ShowMessage(kBadPriceMessage, {}, MsgButtons::Ok, MsgIcon::Exclamation);
        } else if (commit.store) {
            // Both neighbouring rows are rewritten because their change columns depend on this
            // price.
            prices_[edit->element()] = commit.value;
            setRowText(edit->row());
            if (edit->row() + 1 < count())
                setRowText(edit->row() + 1);
            if (edit->row() > 0)
                setRowText(edit->row() - 1);
            emit priceChanged(edit->element());
            if (!keepLayout)
                setCurrentRow(edit->row());
        }
    }
    // editor_ is cleared before the hide, because hiding can take the focus and call finishEdit
    // again through focusOutEvent, which then returns at once; deleteLater is used because this
    // call may come from inside the editor's own handlers.
    editor_ = nullptr;
    edit->hide();
    edit->deleteLater();
    setFocus();
}

void CPriceListBox::moveEdit(bool forward, int row)
{
    // Painting is held off while the commit, scroll and reselect happen; a move past either end
    // beeps and reopens no editor.
    setUpdatesEnabled(false);
    finishEdit(false, true);
    PriceMove move = PlanPriceMove(row, forward, count_);
    if (!move.inside) {
        beep();
        setUpdatesEnabled(true);
        return;
    }
    scrollToItem(item(move.top), QAbstractItemView::PositionAtTop);
    setCurrentRow(move.target);
    setUpdatesEnabled(true);
    openEditor();
}

void CPriceListBox::beep()
{
    emit beeped();
    SystemBeep();
}

bool CPriceListBox::onCommand(uint32_t command)
{
    PriceListFlags& flags = PriceListDisplay();
    switch (command) {
    // Changing the order or the percentage rewrites every row and emits priceChanged(-1), naming
    // no single element; the lines flag only needs a repaint.
    case kCommandOldestFirst:
        flags.oldestFirst = !flags.oldestFirst;
        refillRows();
        emit priceChanged(-1);
        return true;
    case kCommandLines:
        flags.lines = !flags.lines;
        viewport()->update();
        return true;
    case kCommandPercent:
        flags.percent = !flags.percent;
        refillRows();
        emit priceChanged(-1);
        return true;
    case kCommandAnomalyLevel:
        if (anomalyDialog_)
            anomalyDialog_();
        return true;
    default: return false;
    }
}

QMenu* CPriceListBox::createContextMenu()
{
    // An item is made checkable only when its flag is on, so items that are off show no box.
    QMenu* menu = CreateOwnSoftQMenu(kPriceMenu, this, [this](uint32_t command) { onCommand(command); });
    const PriceListFlags& flags = PriceListDisplay();
    for (QAction* action : menu->actions()) {
        const uint32_t command = ActionCommand(action);
        bool checked = (command == kCommandOldestFirst && flags.oldestFirst) || (command == kCommandLines && flags.lines) ||
                       (command == kCommandPercent && flags.percent);
        action->setCheckable(checked);
        action->setChecked(checked);
    }
    return menu;
}

void CPriceListBox::showContextMenu(const QPoint& global)
{
    QMenu* menu = createContextMenu();
    ExecHeld(*menu, global);
    menu->deleteLater();
}

void CPriceListBox::contextMenuEvent(QContextMenuEvent* event) { showContextMenu(event->globalPos()); }

bool CPriceListBox::event(QEvent* event)
{
    // Tab and Return belong to the list, not to the dialog's focus chain.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    // Close events are swallowed, with a debug note, so the box cannot be closed on its own.
    if (event->type() == QEvent::Close) {
        OutputDebugText("WM_CLOSE\n");
        event->ignore();
        return true;
    }
    return QListWidget::event(event);
}

void CPriceListBox::markSelected(float mark)
{
    int row = currentRow();
    int element = elementOfRow(row);
    // With no row selected there is no day to mark.
    if (element < 0)
        return;
    // Both neighbours are rewritten, because which of them holds the next day depends on
    // oldestFirst.
    prices_[element] = mark;
    // The day after it shows its change from this one.
    for (int r : {row - 1, row, row + 1})
        if (r >= 0 && r < count())
            setRowText(r);
    emit priceChanged(element);
    setCurrentRow(row);
}

void CPriceListBox::typeCharacter(QChar character)
{
    // Return opens the editor on the current price, a digit opens it with that digit, and any
    // other character is turned into a mark by PriceMarkForKey, where 0 means none.
    char c = character.toLatin1();
    if (c == '\r') {
        if (elementOfRow(currentRow()) >= 0)
            openEditor();
        return;
    }
    if (character.isDigit()) {
        if (elementOfRow(currentRow()) >= 0)
            openEditor(QString(character));
        return;
    }
    if (float mark = PriceMarkForKey(c); mark != 0)
        markSelected(mark);
}

void CPriceListBox::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    // Shift+F10 opens the context menu a third of the way into the viewport.
    if (key == Qt::Key_F10 && (event->modifiers() & Qt::ShiftModifier)) {
        QRect client = viewport()->rect();
        showContextMenu(viewport()->mapToGlobal(QPoint(client.width() / 3, client.height() / 3)));
        return;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Space) {
        bool up = key == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        // Tab and Space move one row, clamped to the list: from row 0, Backtab stays at 0, and
        // with nothing selected (-1), a forward move selects row 0.
        int row = std::clamp(currentRow() + (up ? -1 : 1), 0, std::max(count() - 1, 0));
        if (count() > 0)
            setCurrentRow(row);
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        typeCharacter('\r');
        return;
    }
    if (key == Qt::Key_Backspace) {
        // Backspace reaches typeCharacter as kBackspaceKey, where only PriceMarkForKey can act on
        // it.
        typeCharacter(QChar(kBackspaceKey));
        return;
    }
    QString text = event->text();
    // Only digits and mark keys are taken here; other keys, such as the arrows, go on to
    // QListWidget.
    if (text.size() == 1 && (text[0].isDigit() || PriceMarkForKey(text[0].toLatin1()) != 0)) {
        typeCharacter(text[0]);
        return;
    }
    QListWidget::keyPressEvent(event);
}

} // namespace qv
