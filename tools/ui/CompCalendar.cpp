// The company calendar dialog and its event list.
#include "tools/ui/CompCalendar.h"

#include "core/DateText.h"
#include "core/Portfolio.h"
#include "core/RecordLookup.h"
#include "core/ShareList.h"
#include "core/SystemDate.h"
#include "platform/MessageBox.h"
#include "platform/qt/PrintTarget.h"
#include "platform/qt/QtText.h"
#include "resources/MessageIds.h"
#include "shell/FrameDialogSeams.h"
#include "shell/PortfolioAdd.h"
#include "shell/ui/DateEdit.h"
#include "shell/ui/DialogHelp.h"
#include "shell/ui/ModalDialog.h"
#include "views/FrameState.h"
#include "views/ViewBase.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSizeGrip>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace qv {

namespace {

// Sent to each view of the share list after OpenRow has moved the list's position.
constexpr uint32_t kShowShareCommand = 26170;
// The dialog's help topic: its template's.
constexpr uint32_t kHelpTopic = 0x20000 + 854;
// The starting range runs from a week before today to ninety days after it.
constexpr int kDaysBefore = 7, kDaysAfter = 90;
// Odd rows get this light grey background and even rows white. kRunLine and kDateLine are the
// separator colours RowLines draws.
const QColor kOddRow(0xF8, 0xF8, 0xF8);
const QColor kRunLine(0xBE, 0xBE, 0xBE);
const QColor kDateLine(0x80, 0x80, 0x80);

// A row's own date is kept with the item, whether the date column shows it or not.
constexpr int kDateRole = Qt::UserRole;

// The line under each row: grey inside a run of one date, darker where the next row's date differs.
class RowLines : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws the normal item, then its bottom line. Both rows' dates are read from column 0, the
    // only column that stores them. The last row has no valid next row, so it always gets the
    // darker line.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const QModelIndex next = index.sibling(index.row() + 1, 0);
        const bool sameDate = next.isValid() && next.data(kDateRole) == index.siblingAtColumn(0).data(kDateRole);
        painter->save();
        painter->setPen(sameDate ? kRunLine : kDateLine);
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
};

QString ShareName(const CalendarEvent& e) { return FromCp1252(GetRecordName(e.share.record)); }

} // namespace

CCompCalendarList::CCompCalendarList(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(3);
    setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Event"), QStringLiteral("Share")});
    setRootIsDecorated(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setUniformRowHeights(true);
    setItemDelegate(new RowLines(this));
    const int character = fontMetrics().averageCharWidth();
    // The date column is 15 average characters wide.
    header()->resizeSection(0, 15 * character);
    // The event column is 20 characters wide, or as wide as its longest name where the font needs more.
    int widest = 0;
    for (int kind = 0; kind < kCalendarKinds; ++kind)
        widest = std::max(widest, fontMetrics().horizontalAdvance(QString::fromLatin1(CalendarEventName(kind).data())));
    // Worked: with an average character width of 7 and a focus margin of 2, margins come to
    // 2*(2+1)+7 = 13. A longest event name of 150 pixels then gives max(140, 163) = 163.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + character;
    header()->resizeSection(1, std::max(20 * character, widest + margins));
    // The share column takes whatever width is left.
    header()->setStretchLastSection(true);
    header()->setSectionsClickable(true);
}

// Rebuilds the rows in the order given. With byDate, a row whose date equals the previous row's
// leaves its date cell blank, so each run of one date shows the date once. Every row still stores
// its date for RowLines.
void CCompCalendarList::Show(const std::vector<CalendarEvent>& events, bool byDate)
{
    byDate_ = byDate;
    clear();
    QList<QTreeWidgetItem*> rows;
    for (size_t i = 0; i < events.size(); ++i) {
        const CalendarEvent& e = events[i];
        const bool runGoesOn = byDate && i > 0 && events[i - 1].date == e.date;
        auto* item = new QTreeWidgetItem({runGoesOn ? QString() : QString::fromStdString(FormatDate(e.date)),
                                          QString::fromLatin1(CalendarEventName(e.kind).data()), ShareName(e)});
        item->setData(0, kDateRole, int(e.date));
        for (int c = 0; c < 3; ++c)
            item->setBackground(c, i % 2 ? kOddRow : QColor(Qt::white));
        rows.append(item);
    }
    addTopLevelItems(rows);
}

// Collects the share list's events once into events_. Refill only filters and sorts that copy and
// never collects again.
CCompCalendar::CCompCalendar(ShareList* list, QWidget* parent)
    : QDialog(parent), shareList_(list), events_(CollectCalendarEvents(list)), from_(new CDateEdit(this)),
      to_(new CDateEdit(this)), list_(new CCompCalendarList(this))
{
    setObjectName(QStringLiteral("854"));
    QString title = QStringLiteral("Calendar");
    // The title names the list's source when it has one.
    if (list && list->source)
        title += QStringLiteral(" - ") + FromCp1252(list->source->name.str());
    setWindowTitle(title);
    list_->setObjectName(QString::number(kList));
    // Worked: if today is day number N, From starts at N-7 and To at N+90.
    const int32_t today = DateToDayNumber(GetTodayDate(0));
    from_->Create(kFrom, this, QRect(0, 0, 200, 24), this, DayNumberToDate(today - kDaysBefore));
    to_->Create(kTo, this, QRect(0, 0, 200, 24), this, DayNumberToDate(today + kDaysAfter));
    from_->setMinimumSize(200, 24);
    to_->setMinimumSize(200, 24);

    auto* grid = new QGridLayout(this);
    auto* fromLabel = new QLabel(QStringLiteral("&From"), this);
    auto* toLabel = new QLabel(QStringLiteral("&To"), this);
    fromLabel->setBuddy(from_->edit());
    toLabel->setBuddy(to_->edit());
    // The labels keep the width of their text, with a character to spare (the measured width of a
    // kerned pair such as "To" is less than the drawn one): the date fields take what is left.
    auto* dates = new QHBoxLayout;
    for (QLabel* label : {fromLabel, toLabel}) {
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        label->setMinimumWidth(label->sizeHint().width() + label->fontMetrics().averageCharWidth());
    }
    dates->addWidget(fromLabel);
    dates->addWidget(from_, 1);
    dates->addSpacing(8);
    dates->addWidget(toLabel);
    dates->addWidget(to_, 1);
    grid->addLayout(dates, 0, 0, 1, 4);
    grid->addWidget(list_, 1, 0, 1, 4);
    auto* side = new QVBoxLayout;
    // Each box takes its tick from bit i of the stored mask. done writes the mask back.
    const uint16_t ticked = CalendarBoxesTicked();
    for (size_t i = 0; i < kCalendarBoxes.size(); ++i) {
        boxes_[i] = new QCheckBox(QString::fromLatin1(kCalendarBoxes[i].text), this);
        boxes_[i]->setObjectName(QString::number(kCalendarBoxes[i].id));
        boxes_[i]->setChecked(ticked & (1u << i));
        // Toggling any box refills the list at once.
        connect(boxes_[i], &QCheckBox::toggled, this, [this] { Refill(); });
        side->addWidget(boxes_[i]);
    }
    side->addStretch();
    auto* print = new QPushButton(QStringLiteral("&Print"), this);
    print->setObjectName(QString::number(kPrint));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("2"));
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("9"));
    for (QPushButton* b : {print, close, help})
        side->addWidget(b);
    side->addWidget(new QSizeGrip(this), 0, Qt::AlignRight | Qt::AlignBottom);
    grid->addLayout(side, 0, 4, 2, 1);
    grid->setRowStretch(1, 1);
    InstallDialogHelp(*this, kHelpTopic, help);
    connect(print, &QPushButton::clicked, this, [this] { Print(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Clicking a header sorts by that column.
    connect(list_->header(), &QHeaderView::sectionClicked, this, [this](int column) { SortBy(column); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { OpenRow(list_->indexOfTopLevelItem(item)); });
    resize(640, 420);
    // Fills the list only after the date fields and boxes exist, because Refill reads them.
    Refill();
}

// Builds the kind mask from the ticked boxes, reads both dates, then filters events_, sorts the
// result and shows it. Only a sort on column 0 blanks repeated dates.
void CCompCalendar::Refill()
{
    uint16_t ticked = 0;
    for (size_t i = 0; i < boxes_.size(); ++i)
        if (boxes_[i] && boxes_[i]->isChecked())
            ticked |= uint16_t(1u << i);
    // When ReadDate gives 0, the field's stored date is used instead.
    PackedDate from = from_->ReadDate() ? from_->ReadDate() : from_->date;
    PackedDate to = to_->ReadDate() ? to_->ReadDate() : to_->date;
    shown_ = FilterCalendarEvents(events_, from, to, CalendarKindMask(ticked));
    SortCalendarEvents(shown_, sortColumn_, descending_);
    list_->Show(shown_, sortColumn_ == 0);
}

void CCompCalendar::SortBy(int column)
{
    // Clicking the same column again flips the direction. A new column always starts ascending.
    descending_ = column == sortColumn_ ? !descending_ : false;
    sortColumn_ = column;
    Refill();
}

void CCompCalendar::OpenRow(int row)
{
    // Row indices match shown_ because Show adds its rows in shown_'s order.
    if (row < 0 || size_t(row) >= shown_.size() || !shareList_)
        return;
    const RecordCursor& share = shown_[size_t(row)].share;
    // Moves the share list to the row's share, asks each of its views to show it, then invalidates
    // the matching views.
    SetShareListPosition(shareList_, EntryRecordId(share), share.count, true);
    for (CViewBase* view = shareList_->views; view; view = view->nextInList)
        SendProgramMessage(*view, WM_COMMAND, kShowShareCommand, 0);
    InvalidateMatchingViews(shareList_, true, -1, -1, 0xFFFFFFFF, nullptr);
}

// Prints the text held in the tree items, so repeated dates left blank on screen stay blank on
// paper.
bool CCompCalendar::PrintTo(QPrinter& printer) const
{
    QPainter p;
    if (!p.begin(&printer))
        return false;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const int line = p.fontMetrics().height() * 5 / 4;
    // Worked: a page 3000 pixels high with 50-pixel lines holds 60 lines, less five, so 55 rows.
    // 120 events then need (120+54)/55 = 3 pages.
    const int rowsPerPage = std::max(1, page.height() / line - 5);
    const int pages = std::max(1, int((shown_.size() + size_t(rowsPerPage) - 1) / size_t(rowsPerPage)));
    const QString heading = QStringLiteral("Quorvantis ") + windowTitle() + QStringLiteral("  ") +
                            QString::fromStdString(FormatDate(from_->date)) + QStringLiteral(" to ") +
                            QString::fromStdString(FormatDate(to_->date));
    // Columns start at 0, at a fifth of the page width and at nine twentieths of it.
    const int columns[3] = {0, page.width() / 5, page.width() * 9 / 20};
    for (int n = 0; n < pages; ++n) {
        if (n > 0)
            printer.newPage();
        int y = line;
        p.drawText(0, y, heading);
        y += 2 * line;
        for (int r = n * rowsPerPage; r < (n + 1) * rowsPerPage && size_t(r) < shown_.size(); ++r, y += line) {
            const QTreeWidgetItem* item = list_->topLevelItem(r);
            for (int c = 0; c < 3; ++c)
                p.drawText(columns[c], y, item->text(c));
        }
        p.drawText(QRect(0, page.height() - line, page.width(), line), Qt::AlignCenter,
                   QString::asprintf("Page %i of %i", n + 1, pages));
    }
    // The result of end tells the caller whether painting succeeded.
    return p.end();
}

void CCompCalendar::Print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Quorvantis - Calendar"));
    CPrintDialog dialog(&printer, this);
    // Nothing prints if the dialog is cancelled or PrintTargetUsable rejects the printer.
    if (RunModalDialog(dialog) != QDialog::Accepted || !PrintTargetUsable(printer))
        return;
    if (!PrintTo(printer))
        ShowMessage("Printing failed", {}, MsgButtons::Ok, MsgIcon::Exclamation);
}

// A changed date refills the list.
intptr_t CCompCalendar::onProgramMessage(uint32_t message, uintptr_t, intptr_t)
{
    // Only the two date-field messages are handled, returning 1. Every other message returns 0.
    if (message != MSG_DATE_FIELD_A && message != MSG_DATE_FIELD_B)
        return 0;
    Refill();
    return 1;
}

// Saves the box ticks on every close path, OK or cancel, so the next calendar opens with the same
// kinds ticked.
void CCompCalendar::done(int result)
{
    uint16_t ticked = 0;
    for (size_t i = 0; i < boxes_.size(); ++i)
        if (boxes_[i]->isChecked())
            ticked |= uint16_t(1u << i);
    CalendarBoxesTicked() = ticked;
    QDialog::done(result);
}

void InstallCompanyCalendar()
{
    // Registers the calendar's command handler. With no active view or share list it returns false
    // and nothing opens.
    SetCommandDialog(27287, [] {
        CViewBase* view = MainFrameState().activeView;
        if (!view || !view->list)
            return false;
        CCompCalendar dialog(view->list, QApplication::activeWindow());
        RunModalDialog(dialog);
        return true;
    });
}

} // namespace qv
