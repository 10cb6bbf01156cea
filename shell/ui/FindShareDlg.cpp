// "Find a share": the dialog, its alphabet and the frame's seam.
#include "shell/ui/FindShareDlg.h"

#include "core/ConfigState.h"
#include "core/RecordAccess.h"
#include "core/ShareList.h"
#include "platform/qt/QtText.h"
#include "shell/KeyRouting.h"
#include "shell/ui/DialogHelp.h"
#include "shell/ui/KeyForwarding.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/SelectShareType.h"
#include "shell/ui/SuppressibleMessage.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace qv {
namespace {

// Del and OK are sent as characters 8 and 13, matching Backspace and Return. kKeyGap insets each
// key by 2 pixels on every side, so the keys do not touch.
constexpr int kGridColumns = 10;
constexpr int kKeyGap = 2;
constexpr int kDeleteCharacter = 8;
constexpr int kOkCharacter = 13;
constexpr const char* kFastEpicQuestion =
    "Do you want to set 'Fast EPIC'.\n\nThis means that as soon as an EPIC is matched it will be selected";
constexpr const char* kNoMatch = "No match found";

} // namespace

// Computed fresh from the cell size on each call, so painting and hit testing always agree. The 36
// characters fill rows 0 to 3: digits, then A–J, K–T, and U–Z. row = 36 / 10 = 3, so Del spans
// columns 7–8 of row 3 and OK spans columns 8–9 of row 4.
std::vector<AlphabetKey> AlphabetKeys(QSize cell)
{
    std::vector<AlphabetKey> keys;
    auto place = [&](QString text, int column, int row, int width, int character) {
        QRect rect(column * cell.width(), row * cell.height(), width * cell.width(), cell.height());
        keys.push_back({std::move(text), rect.adjusted(kKeyGap, kKeyGap, -kKeyGap, -kKeyGap), character});
    };
    const QString characters = "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int i = 0; i < characters.size(); ++i)
        place(characters.mid(i, 1), i % kGridColumns, i / kGridColumns, 1, characters[i].unicode());
    // "Z" ends in column 5 of the fourth row; one empty place, then the two wide keys.
    int row = int(characters.size()) / kGridColumns;
    place("Del", 7, row, 2, kDeleteCharacter);
    place("OK", 8, row + 1, 2, kOkCharacter);
    return keys;
}

CAlphabetGrid::CAlphabetGrid(QWidget* parent) : QWidget(parent)
{
    setObjectName("1105grid");
    setCursor(Qt::PointingHandCursor);
}

// A cell is two "W" widths plus 8 pixels wide and one line plus 8 pixels high.
QSize CAlphabetGrid::cellSize() const
{
    QFontMetrics metrics(font());
    return {metrics.horizontalAdvance("W") * 2 + 8, metrics.height() + 8};
}

QSize CAlphabetGrid::sizeHint() const
{
    QSize cell = cellSize();
    // Five rows: four rows of characters, then the row that holds OK alone.
    return {cell.width() * kGridColumns, cell.height() * 5};
}

void CAlphabetGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    // Light top and left edges with dark bottom and right edges draw each key raised, like a
    // button.
    for (const AlphabetKey& key : AlphabetKeys(cellSize())) {
        painter.setPen(palette().light().color());
        painter.drawLine(key.rect.topLeft(), key.rect.topRight());
        painter.drawLine(key.rect.topLeft(), key.rect.bottomLeft());
        painter.setPen(palette().dark().color());
        painter.drawLine(key.rect.bottomLeft(), key.rect.bottomRight());
        painter.drawLine(key.rect.topRight(), key.rect.bottomRight());
        painter.setPen(palette().buttonText().color());
        painter.drawText(key.rect, Qt::AlignCenter, key.text);
    }
}

void CAlphabetGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    QPoint at = event->position().toPoint();
    // The gaps between keys belong to no key, so a click there does nothing.
    for (const AlphabetKey& key : AlphabetKeys(cellSize()))
        if (key.rect.contains(at)) {
            emit keyClicked(key.character);
            return;
        }
}

// The name index is built and the saved choices loaded once, when the dialog is constructed. The
// preset becomes the first chosen share and is passed to each query as the previous choice.
CFindShareDlg::CFindShareDlg(QWidget* parent, RecordCursor preset, int mode)
    : QDialog(parent), index_(BuildNameIndex()), choices_(LoadFindShareChoices()), chosen_(preset), mode_(mode)
{
    setObjectName("216");
    setWindowTitle("Find a share");
    edit_ = new CKeyEdit(this);
    edit_->setObjectName("1104");
    // One click in the list chooses, and a letter typed while it has the focus goes on into the text.
    list_ = new CSmallListBox(this);
    list_->setObjectName("1103");
    list_->setUniformItemSizes(true);
    QFont listFont = list_->font();
    listFont.setStyleHint(QFont::TypeWriter);
    listFont.setFamily("Monospace");
    list_->setFont(listFont);
    list_->setMinimumSize(360, 220);
    epic_ = new QCheckBox("Use EPIC codes", this);
    epic_->setObjectName("1088");
    firstLetter_ = new QCheckBox("Start from first letter", this);
    firstLetter_->setObjectName("1085");
    // With the focus on the button, keys still reach the list and the text.
    alphabetButton_ = new CKeyForwardButton(QString(), this);
    alphabetButton_->setObjectName("1086");
    alphabetButton_->setAutoDefault(false);
    ok_ = new QPushButton("OK", this);
    ok_->setObjectName("1");
    ok_->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("2");
    cancel->setAutoDefault(false);
    alphabetGroup_ = new QGroupBox(" Use the mouse to choose keys ", this);
    alphabetGroup_->setObjectName("1105");
    grid_ = new CAlphabetGrid(alphabetGroup_);
    auto* groupLayout = new QVBoxLayout(alphabetGroup_);
    groupLayout->addWidget(grid_, 0, Qt::AlignHCenter);

    auto* side = new QVBoxLayout;
    side->addWidget(ok_);
    side->addWidget(cancel);
    side->addStretch();
    side->addWidget(alphabetButton_);
    auto* left = new QVBoxLayout;
    left->addWidget(edit_);
    left->addWidget(list_, 1);
    left->addWidget(epic_);
    left->addWidget(firstLetter_);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(alphabetGroup_);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // With no EPIC codes in the index, the option is turned off for this dialog only; the stored
    // choice is left as it was.
    if (!IndexHasEpics(index_)) {
        choices_.useEpic = false;
        epic_->setEnabled(false);
    }
    epic_->setChecked(choices_.useEpic);
    firstLetter_->setChecked(choices_.firstLetter);
    showAlphabet(choices_.showAlphabet);

    connect(edit_, &QLineEdit::textChanged, this, &CFindShareDlg::refill);
    connect(list_, &QListWidget::currentRowChanged, this, &CFindShareDlg::onSelection);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        onSelection(list_->row(item));
        accept();
    });
    connect(epic_, &QCheckBox::toggled, this, &CFindShareDlg::onEpicToggled);
    connect(firstLetter_, &QCheckBox::toggled, this, &CFindShareDlg::onFirstLetterToggled);
    connect(alphabetButton_, &QPushButton::clicked, this, &CFindShareDlg::toggleAlphabet);
    connect(alphabetButton_, &CKeyForwardButton::keyForwarded, this, &CFindShareDlg::onForwardedKey);
    connect(grid_, &CAlphabetGrid::keyClicked, this, &CFindShareDlg::onAlphabetKey);
    connect(ok_, &QPushButton::clicked, this, &CFindShareDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    InstallDialogHelp(*this, 0);
    // Filling the list in the constructor means the dialog shows its matches and selection before
    // it first appears.
    refill();
}

// Opened by a typed letter, the dialog takes the letters typed after it while it is still coming up.
int CFindShareDlg::run() { return firstKey_ != 0 ? RunModalDialogTypingInto(*this, *edit_) : RunModalDialog(*this); }

// The edit takes the focus at every show. opened_ makes sure the opening letter is typed only at
// the first show.
void CFindShareDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    edit_->setFocus();
    if (opened_)
        return;
    opened_ = true;
    // The opening letter is typed once the dialog's loop runs, so that Fast EPIC can close it.
    if (firstKey_ != 0)
        QTimer::singleShot(0, this, [this] { typeCharacter(int(firstKey_)); });
}

// Character 8 deletes backwards; any other character is inserted at the cursor. Both change the
// text, which triggers refill.
void CFindShareDlg::typeCharacter(int character)
{
    if (character == kDeleteCharacter) {
        edit_->backspace();
        return;
    }
    edit_->insert(QString(QChar(character)));
}

// List moves go to the list only while it holds matches; over "No match found" they are dropped.
void CFindShareDlg::keyPressEvent(QKeyEvent* event)
{
    if (IsListMoveKey(event->key())) {
        if (list_->isEnabled())
            QCoreApplication::sendEvent(list_, event);
        return;
    }
    // Return, Enter and Escape keep the dialog's default-button and close handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        QDialog::keyPressEvent(event);
        return;
    }
    // A key the edit leaves unused comes back to the dialog: it ends here.
    if (forwarding_) {
        event->ignore();
        return;
    }
    forwarding_ = true;
    QCoreApplication::sendEvent(edit_, event);
    forwarding_ = false;
}

// A key the button passes on is taken as if pressed in the dialog: a list move, Return or Escape, or
// a key for the text.
void CFindShareDlg::onForwardedKey(int key, int modifiers, const QString& text)
{
    // The forwarded values are rebuilt into a press event, so the button's keys follow the same
    // path as keys typed in the dialog.
    QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    keyPressEvent(&event);
}

void CFindShareDlg::refill()
{
    // Letters typed on after Fast EPIC took a share (queued while the dialog closed) change nothing.
    if (taken_)
        return;
    FindShareQuery query;
    query.text = ToCp1252(edit_->text());
    query.useEpic = choices_.useEpic;
    query.firstLetter = choices_.firstLetter;
    query.mode = mode_;
    query.marketsInUse = Config().optionsA.bytes[OptionBlockA::kRealTimeOption] != 0;
    query.previous = chosen_;
    FindShareFill fill = FillFindShareList(index_, query);

    // refilling_ makes onSelection ignore the row changes that clear() and setCurrentRow cause
    // while the list is rebuilt.
    refilling_ = true;
    list_->setUpdatesEnabled(false);
    list_->clear();
    // EPIC lines: the keys padded to one width so that the names stand in a column.
    size_t keyWidth = 0;
    for (const FindShareLine& line : fill.lines)
        keyWidth = std::max(keyWidth, line.key.size());
    for (const FindShareLine& line : fill.lines) {
        QString text = FromCp1252(line.text);
        if (!line.key.empty())
            text = FromCp1252(line.key).leftJustified(int(keyWidth)) + text.mid(int(line.key.size()));
        auto* item = new QListWidgetItem(text, list_);
        // onSelection rebuilds the chosen cursor from the record pointer in UserRole + 1 and the
        // count in UserRole + 2.
        item->setData(Qt::UserRole, FindShareItemData(line.item.cursor));
        item->setData(Qt::UserRole + 1, QVariant::fromValue(static_cast<void*>(line.item.cursor.record)));
        item->setData(Qt::UserRole + 2, line.item.cursor.count);
    }
    refilling_ = false;
    // The "No match found" line is a disabled placeholder. chosen_ is cleared so that OK does
    // nothing until a match appears.
    if (fill.lines.empty()) {
        list_->addItem(kNoMatch);
        list_->setEnabled(false);
        chosen_ = {};
    } else {
        list_->setEnabled(true);
        list_->setCurrentRow(fill.selection);
        list_->scrollToItem(list_->currentItem());
        // Called directly because the row change made during the rebuild was ignored while
        // refilling_ was set.
        onSelection(fill.selection);
        edit_->setFocus();
    }
    list_->setUpdatesEnabled(true);
    // Fast EPIC can close the dialog straight from a keystroke; taken_ then stops later refills.
    if (FastEpicTakes(fill, query, choices_.fastEpic))
        accept();
}

void CFindShareDlg::onSelection(int row)
{
    // Ignores row changes during a rebuild, while the list shows its placeholder, and for rows out
    // of range.
    if (refilling_ || !list_->isEnabled() || row < 0 || row >= list_->count())
        return;
    QListWidgetItem* item = list_->item(row);
    chosen_ = {static_cast<uint8_t*>(item->data(Qt::UserRole + 1).value<void*>()), item->data(Qt::UserRole + 2).toUInt()};
}

// Turning EPIC on asks about Fast EPIC unless that question was suppressed; Fast EPIC stays off
// unless the answer is Yes. The stored useEpic is left as loaded, because accept alone stores it,
// while the other choices are saved at once.
void CFindShareDlg::onEpicToggled(bool on)
{
    choices_.useEpic = on;
    if (on && !choices_.fastEpicQuestionSuppressed) {
        choices_.fastEpic = false;
        CSuppressibleMessage::Options options;
        options.yesNo = true;
        CSuppressibleMessage question(kFastEpicQuestion, options, this);
        choices_.fastEpic = question.run() == QDialog::Accepted;
        choices_.fastEpicQuestionSuppressed = question.suppressChecked();
        StoreFindShareChoices({LoadFindShareChoices().useEpic, choices_.firstLetter, choices_.fastEpic,
                               choices_.fastEpicQuestionSuppressed, choices_.showAlphabet});
    }
    refill();
    edit_->setFocus();
}

// Saved at once, unlike useEpic, so the choice holds even if the dialog is cancelled.
void CFindShareDlg::onFirstLetterToggled(bool on)
{
    choices_.firstLetter = on;
    FindShareChoices stored = LoadFindShareChoices();
    stored.firstLetter = on;
    StoreFindShareChoices(stored);
    refill();
    edit_->setFocus();
}

// The shown state is saved straight away and the focus goes back to the edit, so typing continues
// there.
void CFindShareDlg::toggleAlphabet()
{
    showAlphabet(!choices_.showAlphabet);
    FindShareChoices stored = LoadFindShareChoices();
    stored.showAlphabet = choices_.showAlphabet;
    StoreFindShareChoices(stored);
    edit_->setFocus();
}

void CFindShareDlg::showAlphabet(bool on)
{
    choices_.showAlphabet = on;
    alphabetButton_->setText(on ? "Hide Alphabet" : "Show Alphabet");
    alphabetGroup_->setVisible(on);
}

// OK on the grid acts like the OK button; every other key types into the edit.
void CFindShareDlg::onAlphabetKey(int character)
{
    if (character == kOkCharacter) {
        accept();
        return;
    }
    typeCharacter(character);
    edit_->setFocus();
}

// With nothing chosen the dialog stays open. When several lines belong to the same share, a
// chooser picks one; cancelling the chooser keeps this dialog open. taken_ is set before closing
// so that letters still queued change nothing.
void CFindShareDlg::accept()
{
    if (!chosen_.record)
        return;
    std::vector<RecordCursor> lines = SameShareLines(index_, chosen_);
    if (lines.size() > 1) {
        CSelectShareType chooser(lines, this);
        if (chooser.run() != QDialog::Accepted)
            return;
        chosen_ = chooser.chosen();
    }
    FindShareChoices stored = LoadFindShareChoices();
    stored.useEpic = choices_.useEpic;
    StoreFindShareChoices(stored);
    taken_ = true;
    QDialog::accept();
}

// Installs the dialog as the find-share handler, and the text argument is not used. The list's
// current entry is the preset. When seed is set, the character is typed first. Cancelling, or
// having nothing chosen, gives nullopt. With no list or no entries the result is 0; otherwise it
// is whatever FindEntryIndex returns for the chosen record and count.
void InstallFindShareDialog(QWidget* parent)
{
    SetFindShareDialog([parent](const std::string&, uint32_t character, bool seed,
                                ShareList* list) -> std::optional<int32_t> {
        RecordCursor preset;
        if (const RecordCursor* current = list ? CurrentEntry(list) : nullptr)
            preset = *current;
        CFindShareDlg dialog(parent, preset);
        if (seed)
            dialog.setFirstKey(character);
        if (dialog.run() != QDialog::Accepted)
            return std::nullopt;
        RecordCursor found = dialog.chosen();
        if (!found.record)
            return std::nullopt;
        if (!list || !list->entries)
            return 0;
        return FindEntryIndex(list->entries, list->capacity, RecordId(found.record), found.count);
    });
}

} // namespace qv
