// The price list window, its settings and the print settings.
#include "tools/ui/PriceListDlg.h"

#include "views/ActiveShare.h"
#include "chartmodel/EodPriceEdit.h"
#include "core/PackedPen.h"
#include "core/RecordLookup.h"
#include "core/ShareList.h"
#include "lists/ListViewOptions.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/qt/QtText.h"
#include "shell/FrameDialogSeams.h"
#include "shell/PortfolioAdd.h"
#include "shell/ui/DialogHelp.h"
#include "shell/ui/GridListBox.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/RefusedKey.h"
#include "shell/ui/SoftMenuQt.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {
namespace {

// The command ids under which InstallPriceListDialogs registers the two dialogs and
// RemovePriceListDialogs clears them, so both functions must use this same pair.
constexpr uint32_t kPriceListCommand = 21117, kPrintSettingsCommand = 26213;
constexpr const char* kSection = "Settings";
// These are the inclusive bounds for a typed print font size. The field's validator and
// CPrintSettingsDlg::accept both use them, and accept stores 0 instead of the size when the size
// is 10.
constexpr int kLeastPrintSize = 4, kMostPrintSize = 30;
// OpeningRect reuses the kept window only when at least this many pixels of its height fall inside
// one screen's available area. A window kept on a screen that is no longer there therefore reopens
// at the default.
constexpr int kVisibleHeight = 30;
constexpr uint32_t kHeadsMenu = 377;
// The inset of each head label from its column stops. It also sets the heads row's fixed height,
// which is the font height plus twice this padding.
constexpr int kCellPadding = 2;
// Fill adds this to every measured text width so that neighbouring columns never touch. For
// example, a widest value of 40 pixels gives a column weight of 52.
constexpr int kColumnGap = 12;
// The room the grid list leaves after a row's last cell.
constexpr int kRowEnd = 3;

// Describes one settings check box: the id used as its object name, its label, and a pointer to
// the PriceListOptions member it shows. The settings dialog reads the option through the pointer
// and options() writes it back, so this table alone decides which box maps to which option.
struct SettingBox {
    int id;
    const char* text;
    bool PriceListOptions::*field;
};
// This order is the order of boxes_ and of their layout in CPriceListSettingsDlg, and box(id)
// searches these ids. The count of 8 matches the literal loop bounds in that dialog.
constexpr SettingBox kSettingBoxes[8] = {
    {3376, "Open, High, Low as well as Close", &PriceListOptions::ohlc},
    {3380, "Volume", &PriceListOptions::volume},
    {3381, "Percent change", &PriceListOptions::percentChange},
    {3377, "Show adjustment for splits and consolidations", &PriceListOptions::adjustment},
    {3378, "Separator lines", &PriceListOptions::separatorLines},
    {3379, "Oldest data first", &PriceListOptions::oldestFirst},
    {3383, "Show days where there is no data", &PriceListOptions::daysWithoutData},
    {4091, "Show only edited prices", &PriceListOptions::editedOnly},
};

// The options themselves are the option block's; the registry keeps the window and the print flag,
// which the pens read when they draw on a printer.
void StoreSettings()
{
    // The rectangle is written as "left,top,width,height", which LoadSettings parses with a
    // matching four-%d format. Changing either side means changing both.
    Registry& registry = Registry::Instance();
    const PriceListRect& r = PriceListWindowRect();
    registry.putString(kSection, "PriceListRect",
                       std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.width) + "," +
                           std::to_string(r.height));
    // The flag is stored as 1 or 0, and LoadSettings treats any nonzero value as on.
    registry.putU32(kSection, "PrintDoubleLines", DoublePrintWidths() ? 1 : 0);
}

void LoadSettings()
{
    Registry& registry = Registry::Instance();
    // The kept rectangle is replaced only when the registry string parses as exactly four
    // integers. A missing or malformed value leaves PriceListWindowRect as it was.
    PriceListRect r;
    if (std::optional<std::string> text = registry.getString(kSection, "PriceListRect"))
        if (std::sscanf(text->c_str(), "%d,%d,%d,%d", &r.left, &r.top, &r.width, &r.height) == 4)
            PriceListWindowRect() = r;
    // A missing value reads as 0, which means single-thickness lines.
    SetDoublePrintWidths(registry.getU32(kSection, "PrintDoubleLines").value_or(0) != 0);
}

// The kept rectangle when at least 30 pixels of its height lie on a screen, else the default.
QRect OpeningRect()
{
    const PriceListRect& r = PriceListWindowRect();
    const QRect kept(r.left, r.top, r.width, r.height);
    // Each screen is tested on its own. A window split vertically across two screens, with 20
    // pixels of its height on each, is rejected because neither intersection reaches 30 pixels.
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect shown = screen->availableGeometry().intersected(kept);
        if (shown.height() >= kVisibleHeight && shown.width() > 0)
            return kept;
    }
    // A default-constructed PriceListRect supplies the fallback geometry.
    const PriceListRect defaults;
    return QRect(defaults.left, defaults.top, defaults.width, defaults.height);
}


bool RunPriceList()
{
    RecordCursor share;
    // When no share is active, no dialog opens and the command reports false.
    if (!ActiveViewShare(share))
        return false;
    CPriceListDlg dialog(share, false, QApplication::activeWindow());
    // Only OK counts as success. The registered command stores the settings whatever this returns.
    return RunModalDialog(dialog) == QDialog::Accepted;
}

bool RunPrintSettings()
{
    // This is a reference, so the dialog's results are written straight into the current list view
    // options.
    ListViewOptions& options = CurrentListViewOptions();
    CPrintSettingsDlg dialog(options.printFontSize, DoublePrintWidths(), QApplication::activeWindow());
    // The data-mining choices are loaded after construction because the constructor itself sets
    // the graphs box off and the rows box on.
    dialog.SetDataMiningPrint(options.dataMiningOwnPrintPage, options.dataMiningPrintRows);
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return false;
    // This is the packed byte built by accept: the size in bits 0-6, with 0 meaning 10, and bit 7
    // for the screen font size.
    options.printFontSize = dialog.stored();
    options.dataMiningOwnPrintPage = dialog.graphsBox()->isChecked();
    options.dataMiningPrintRows = dialog.rowsBox()->isChecked();
    SetDoublePrintWidths(dialog.doubleLines());
    // StoreSettings writes only the registry values, which are the window rectangle and the
    // double-line flag. The font size and the data-mining flags stay in the options object.
    StoreSettings();
    return true;
}

} // namespace

CPriceListDlg::CPriceListDlg(const RecordCursor& share, bool editedPrices, QWidget* parent)
    : QDialog(parent), share_(share), editedPrices_(editedPrices), list_(new CGridListBox(true, this)),
      heads_(new QWidget(this)), dateHead_(new QLabel(QStringLiteral("Date"), heads_)),
      adjust_(new QCheckBox(QStringLiteral("Adjust for any splits and consolidations"), this))
{
    setObjectName(QStringLiteral("362"));
    setSizeGripEnabled(true);
    list_->setObjectName(QString::number(kList));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The grid list asks Columns for the stops at whatever row width it draws with. The column
    // split therefore follows resizes without a refill.
    list_->SetColumnCallback([this](int rowWidth) { return Columns(rowWidth); });
    heads_->setObjectName(QStringLiteral("heads"));
    // The heads row is one line of text high, plus padding above and below.
    heads_->setFixedHeight(fontMetrics().height() + 2 * kCellPadding);
    // The filter on heads_ catches its context menu, and the filter on the list viewport catches
    // the resizes that re-place the heads.
    heads_->installEventFilter(this);
    // The labels let mouse events through, so a right click anywhere on the heads reaches the
    // filter on heads_ itself.
    dateHead_->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (int i = 0; i < kHeadCount; ++i) {
        headLabels_[i] = new QLabel(heads_);
        headLabels_[i]->setObjectName(QString::number(kFirstHead + i));
        headLabels_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        headLabels_[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    list_->viewport()->installEventFilter(this);
    adjust_->setObjectName(QString::number(kAdjust));
    // Toggling the box writes the adjustment option into the shared settings and refills the list.
    // Fill sets this box with its signals blocked, so Fill does not trigger this handler again.
    connect(adjust_, &QCheckBox::toggled, this, [this](bool on) {
        PriceListOptions options = PriceListSettings();
        options.adjustment = on;
        SetPriceListSettings(options);
        Fill();
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { EditDay(item); });
    // When the list reports a change in its flags, the whole list is rebuilt.
    connect(list_, &CGridListBox::priceListFlagsChanged, this, &CPriceListDlg::Fill);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    InstallDialogHelp(*this, 0x20000 + 362, help);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    // The volume and open-high-low commands set the window's width, narrower than the bottom row.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setSpacing(0);
    layout->addWidget(heads_);
    layout->addWidget(list_, 1);
    layout->addSpacing(6);
    layout->addWidget(adjust_);
    layout->addLayout(bottom);
    // The geometry is set before Fill so that WidenToColumns compares the columns against the
    // restored width.
    setGeometry(OpeningRect());
    Fill();
}

void CPriceListDlg::Fill()
{
    const PriceListOptions options = PriceListSettings();
    // The mode joins the options with the edited-prices flag. The title, the heads and the rows
    // are all built from it.
    PriceListMode mode{options, editedPrices_};
    setWindowTitle(FromCp1252(PriceListTitle(std::string(GetRecordName(share_.record)), mode)));
    // Blocking signals keeps setChecked from running the toggled handler, which would store the
    // setting and call Fill again.
    adjust_->blockSignals(true);
    adjust_->setChecked(options.adjustment);
    adjust_->blockSignals(false);
    const std::vector<std::string> heads = PriceListHeads(mode);
    // Labels at and beyond valueColumns_ are emptied here and hidden in LayOutHeads.
    valueColumns_ = int(heads.size());
    for (int i = 0; i < kHeadCount; ++i)
        headLabels_[i]->setText(i < valueColumns_ ? QString::fromStdString(heads[size_t(i)]) : QString());
    const QFontMetrics metrics(list_->font());
    // The widths start from the head texts, so no column is narrower than its head. The rows below
    // can only widen them.
    dateWidth_ = metrics.horizontalAdvance(dateHead_->text()) + kColumnGap;
    for (int i = 0; i < kHeadCount; ++i)
        valueWidths_[i] = metrics.horizontalAdvance(headLabels_[i]->text()) + kColumnGap;
    list_->clear();
    for (const PriceListRow& row : BuildPriceListRows(share_, mode)) {
        // Each row's cells are separated by tabs. After the merge below, cell 0 is the Date column
        // and cell i+1 is the value under head i.
        QStringList cells = FromCp1252(row.text).split(QLatin1Char('\t'));
        // The weekday and the date share the "Date" column.
        if (cells.size() > 1)
            cells.replace(0, cells.at(0) + QLatin1Char(' ') + cells.takeAt(1));
        // Rows with date 0 are added as they are and are not measured.
        if (row.date != 0) {
            // A day without a change or an adjustment still fills every column, so each value stays
            // under its head.
            while (cells.size() < 1 + valueColumns_)
                cells.append(QString());
            for (QString& cell : cells)
                cell = cell.trimmed();
            dateWidth_ = std::max(dateWidth_, metrics.horizontalAdvance(cells.at(0)) + kColumnGap);
            // Each value can only widen its own column. For example, a head measuring 30 pixels
            // gives 42; a 50-pixel value under it raises that to 62.
            for (int i = 0; i < valueColumns_ && i + 1 < cells.size(); ++i)
                valueWidths_[i] = std::max(valueWidths_[i], metrics.horizontalAdvance(cells.at(i + 1)) + kColumnGap);
        }
        auto* item = new QListWidgetItem(cells.join(QLatin1Char('\t')), list_);
        // The row's date is kept in UserRole so that EditDay, and the reselection after an edit,
        // can find the day without reading the text.
        item->setData(Qt::UserRole, int(row.date));
    }
    if (list_->count() > 0)
        list_->setCurrentRow(0);
    // The window is widened before the heads are placed, so the heads follow the resulting
    // viewport width. The viewport's resize event also places them again.
    WidenToColumns();
    LayOutHeads();
    list_->viewport()->update();
}

// Columns that would not fit at the window's width widen it (as far as its screen allows): the
// values are never cut. A window the user made wider keeps its width.
void CPriceListDlg::WidenToColumns()
{
    // For example, a date width of 90 and two value widths of 62 give a row of 90 + 3 + 62 + 62 =
    // 217.
    int row = dateWidth_ + kRowEnd;
    for (int i = 0; i < valueColumns_; ++i)
        row += valueWidths_[i];
    const QMargins margins = layout()->contentsMargins();
    // The margins, the list's frame on both sides and the vertical scroll bar are added so the row
    // fits beside the scroll bar.
    int wanted = row + margins.left() + margins.right() + 2 * list_->frameWidth() +
                 list_->verticalScrollBar()->sizeHint().width();
    // The width is capped at the screen's available width. Columns then share the narrower row
    // instead of the window growing past the screen.
    if (const QScreen* shown = screen())
        wanted = std::min(wanted, shown->availableGeometry().width());
    // The window only grows here, never shrinks, so a window the user widened keeps its width.
    if (wanted > width())
        resize(wanted, height());
}

// "Date" as wide as its widest text; the value columns, right-aligned, share the rest of the row in
// the measure of their widest texts.
GridColumns CPriceListDlg::Columns(int rowWidth) const
{
    GridColumns columns;
    // The Date column ends at its measured width, but never past the row's end.
    columns.stops[1] = std::min(dateWidth_, rowWidth);
    const int room = std::max(0, rowWidth - columns.stops[1]);
    int total = 0;
    for (int i = 0; i < valueColumns_; ++i)
        total += valueWidths_[i];
    int used = 0;
    for (int i = 0; i < valueColumns_; ++i) {
        // Each value column starts after the Date column, plus the share of the remaining room
        // given by the widths before it. For example, with room 300 and widths 60, 90 and 150, the
        // columns start at 0, 60 and 150 past the Date column. Integer division rounds these down.
        columns.stops[size_t(i + 1)] = columns.stops[1] + (total > 0 ? used * room / total : 0);
        // Only the value columns are set to right alignment; the Date column keeps the default
        // format of GridColumns.
        columns.formats[size_t(i + 1)] = Qt::AlignRight;
        used += valueWidths_[i];
    }
    return columns;
}

void CPriceListDlg::LayOutHeads()
{
    const int width = list_->viewport()->width();
    // This asks the list for its columns, which go through the same callback the list draws with,
    // so each head sits over its cells.
    const GridColumns columns = list_->Columns(width);
    // This is the viewport's horizontal offset within heads_, found by mapping both into dialog
    // coordinates. It shifts the labels by the list's frame.
    const int left = list_->viewport()->mapTo(this, QPoint()).x() - heads_->mapTo(this, QPoint()).x();
    const int height = heads_->height();
    dateHead_->setGeometry(left + columns.stops[0] + kCellPadding, 0, columns.stops[1], height);
    for (int i = 0; i < kHeadCount; ++i) {
        if (i >= valueColumns_) {
            headLabels_[i]->hide();
            continue;
        }
        const int from = columns.stops[size_t(i + 1)] + kCellPadding;
        // The last head runs to 3 pixels short of the viewport's right edge. Every other head
        // stops one padding before the next column's stop.
        const int to = i + 1 == valueColumns_ ? width - 3 : columns.stops[size_t(i + 2)] - kCellPadding;
        // Clamping at zero keeps a squeezed column from giving a label a negative width.
        headLabels_[i]->setGeometry(left + from, 0, std::max(0, to - from), height);
        headLabels_[i]->show();
    }
}

bool CPriceListDlg::EditSettings()
{
    // The dialog receives the full current options. In edited-prices mode it disables the four
    // boxes that are fixed in that mode.
    CPriceListSettingsDlg dialog(PriceListSettings(), editedPrices_, this);
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return false;
    PriceListOptions chosen = dialog.options();
    PriceListOptions kept = PriceListSettings();
    // In edited-prices mode only these four options are taken from the dialog. The disabled ones
    // (OHLC, volume, days without data, edited only) keep their stored values.
    if (editedPrices_) {
        kept.percentChange = chosen.percentChange;
        kept.adjustment = chosen.adjustment;
        kept.separatorLines = chosen.separatorLines;
        kept.oldestFirst = chosen.oldestFirst;
    } else {
        kept = chosen;
    }
    SetPriceListSettings(kept);
    Fill();
    return true;
}

QMenu* CPriceListDlg::CreateHeadsMenu()
{
    // Every command chosen in the menu is passed on to the list's OnCommand.
    QMenu* menu = CreateOwnSoftQMenu(kHeadsMenu, this, [this](uint32_t command) { list_->OnCommand(command); });
    for (QAction* action : menu->actions())
        if (const std::optional<bool> on = GridListCommandChecked(ActionCommand(action))) {
            action->setCheckable(true);
            action->setChecked(*on);
        }
    return menu;
}

bool CPriceListDlg::EditDay(QListWidgetItem* item)
{
    // A null item passes date 0 to EditShareDay.
    const PackedDate date = item ? PackedDate(item->data(Qt::UserRole).toInt()) : 0;
    if (!EditShareDay(share_, date))
        return false;
    // The list is refilled before the reselection because Fill rebuilds every item and makes row 0
    // current.
    Fill();
    // Keep the edited day in view.
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->data(Qt::UserRole).toInt() == int(date))
            list_->setCurrentRow(i);
    // This runs only when EditShareDay reported a change, and it asks the matching views to redraw
    // with the corrected day.
    InvalidateMatchingViews(ShareListChain(), false, -1, -1, 0xFFFFFFFF, nullptr);
    return true;
}

// A right click or the menu key anywhere but on the heads opens the settings.
void CPriceListDlg::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepting the event keeps it from reaching the parent. The heads' context menu never gets
    // here, because eventFilter consumes it.
    event->accept();
    EditSettings();
}

bool CPriceListDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The resize is not consumed, so the viewport still handles it as usual.
    if (watched == list_->viewport() && event->type() == QEvent::Resize)
        LayOutHeads();
    if (watched == heads_ && event->type() == QEvent::ContextMenu) {
        QMenu* menu = CreateHeadsMenu();
        // A fresh menu is built for each click and deleted when it closes, so its check states are
        // read anew every time.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CPriceListDlg::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // Move and resize both keep the latest geometry, so StoreSettings after the dialog closes
    // writes where the window was.
    RememberRect();
}

void CPriceListDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    RememberRect();
}

void CPriceListDlg::RememberRect()
{
    // Geometry is kept only while the window is visible, so changes made while it is hidden are
    // not remembered.
    if (!isVisible())
        return;
    const QRect r = geometry();
    PriceListWindowRect() = {r.left(), r.top(), r.width(), r.height()};
}

CPriceListSettingsDlg::CPriceListSettingsDlg(const PriceListOptions& options, bool editedPrices, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("792"));
    setWindowTitle(QStringLiteral("Settings for the price list"));
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 8; ++i) {
        const SettingBox& s = kSettingBoxes[i];
        boxes_[i] = new QCheckBox(QString::fromLatin1(s.text), this);
        boxes_[i]->setObjectName(QString::number(s.id));
        // The member pointer reads the option that this box shows.
        boxes_[i]->setChecked(options.*s.field);
        const bool fixedInEditedMode = s.id == 4091 || s.id == 3376 || s.id == 3380 || s.id == 3383;
        // In edited-prices mode, the boxes for edited only, OHLC, volume and days without data are
        // disabled, and EditSettings ignores them.
        boxes_[i]->setEnabled(!(editedPrices && fixedInEditedMode));
        layout->addWidget(boxes_[i]);
    }
    layout->addWidget(OkCancelHelpButtons(*this, 0x20000 + 792));
}

PriceListOptions CPriceListSettingsDlg::options() const
{
    // All eight table fields are overwritten from the boxes. Any field the table does not cover
    // keeps its default value.
    PriceListOptions options;
    for (int i = 0; i < 8; ++i)
        options.*kSettingBoxes[i].field = boxes_[i]->isChecked();
    return options;
}

QCheckBox* CPriceListSettingsDlg::box(int id) const
{
    // An id that is not in the table gives nullptr.
    for (int i = 0; i < 8; ++i)
        if (kSettingBoxes[i].id == id)
            return boxes_[i];
    return nullptr;
}

CPrintSettingsDlg::CPrintSettingsDlg(uint8_t stored, bool doubleLines, QWidget* parent)
    : QDialog(parent), size_(new QLineEdit(this)), screen_(new QCheckBox(QStringLiteral("Use screen font size"), this)),
      double_(new QCheckBox(QStringLiteral("Print double thick lines"), this)),
      graphs_(new QCheckBox(QStringLiteral("Print the data mining graphs as the first page"), this)),
      rows_(new QCheckBox(QStringLiteral("Print the data mining table after the graphs"), this)), stored_(stored),
      doubleLines_(doubleLines)
{
    setObjectName(QStringLiteral("353"));
    setWindowTitle(QStringLiteral("Print settings"));
    size_->setObjectName(QString::number(kSize));
    screen_->setObjectName(QString::number(kScreenSize));
    double_->setObjectName(QString::number(kDoubleLines));
    // The low seven bits hold the size, and 0 is shown as 10, just as accept stores 10 as 0.
    const int size = stored & 0x7F;
    size_->setText(WholeFigureText(size == 0 ? 10 : size));
    size_->setMaximumWidth(60);
    // The field takes only whole numbers from 4 to 30 while typing. accept checks again because
    // the text may be empty or incomplete.
    TakeWholeNumber(*size_, kLeastPrintSize, kMostPrintSize);
    // Bit 7 chooses the screen font size, and the size field is disabled while that box is on.
    screen_->setChecked(stored & 0x80);
    size_->setEnabled(!screen_->isChecked());
    double_->setChecked(doubleLines);
    connect(screen_, &QCheckBox::toggled, size_, [this](bool on) { size_->setEnabled(!on); });
    // The rows box can be used only while the graphs box is on.
    connect(graphs_, &QCheckBox::toggled, rows_, [this](bool on) { rows_->setEnabled(on); });
    // The defaults are graphs off and rows on, with the rows box disabled. RunPrintSettings
    // replaces them after construction.
    SetDataMiningPrint(false, true);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Type the new font size (4 - 30)"), this));
    row->addWidget(size_);
    row->addStretch();
    QDialogButtonBox* buttons = OkCancelHelpButtons(*this, 0x20000 + 353);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(screen_);
    layout->addWidget(double_);
    layout->addWidget(graphs_);
    layout->addWidget(rows_);
    layout->addWidget(buttons);
}

void CPrintSettingsDlg::SetDataMiningPrint(bool graphs, bool rows)
{
    graphs_->setChecked(graphs);
    rows_->setChecked(rows);
    // The enabled state is set here as well because setChecked emits toggled only on a change. An
    // unchanged graphs box would otherwise leave the rows box's state stale.
    rows_->setEnabled(graphs);
}

void CPrintSettingsDlg::accept()
{
    // An empty or unreadable field gives no value.
    const std::optional<int> typed = WholeNumberInField(*size_);
    const int size = typed.value_or(0);
    // With the screen font size on, the typed size is not checked, so a bad value does not block
    // OK.
    if (!screen_->isChecked() && (!typed || size < kLeastPrintSize || size > kMostPrintSize)) {
        ShowMessage("Please enter a font size between 4 and 30.", {}, MsgButtons::Ok, MsgIcon::Exclamation);
        size_->setFocus();
        size_->selectAll();
        return;
    }
    // A typed size within 4 to 30, other than 10, is stored as it is; anything else is stored as
    // 0. For example, 12 with the screen box on gives 0x8C, and 10 gives 0x00.
    uint8_t kept = uint8_t(typed && size >= kLeastPrintSize && size <= kMostPrintSize && size != 10 ? size : 0);
    if (screen_->isChecked())
        kept |= 0x80;
    // stored_ and doubleLines_ change only here, so a cancelled dialog still reports the values it
    // was built with.
    stored_ = kept;
    doubleLines_ = double_->isChecked();
    QDialog::accept();
}

void InstallPriceListDialogs()
{
    // The window rectangle and the double-line flag are loaded before any dialog is registered.
    LoadSettings();
    // The settings are stored whatever the result, so the window's last rectangle is kept even
    // when the dialog closes without OK.
    SetCommandDialog(kPriceListCommand, [] {
        const bool ok = RunPriceList();
        StoreSettings();
        return ok;
    });
    SetCommandDialog(kPrintSettingsCommand, RunPrintSettings);
    // The review form opens in edited-prices mode, and its result is ignored.
    SetReviewPriceEditsDialog([](const RecordCursor& share) {
        CPriceListDlg dialog(share, true, QApplication::activeWindow());
        RunModalDialog(dialog);
        StoreSettings();
    });
}

void RemovePriceListDialogs()
{
    // Clears all three registrations made by InstallPriceListDialogs.
    SetCommandDialog(kPriceListCommand, nullptr);
    SetCommandDialog(kPrintSettingsCommand, nullptr);
    SetReviewPriceEditsDialog(nullptr);
}

} // namespace qv
