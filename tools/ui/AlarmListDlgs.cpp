// The triggered-alarms and alarm-review dialogs.
#include "tools/ui/AlarmListDlgs.h"

#include "core/Portfolio.h"
#include "core/ShareList.h"
#include "core/SystemDate.h"
#include "platform/MessageBox.h"
#include "platform/MessageDispatch.h"
#include "platform/qt/QtText.h"
#include "portfolio/PortfolioRoutines.h"
#include "resources/MessageIds.h"
#include "shell/ui/DialogHelp.h"
#include "shell/ui/SoftMenuQt.h"
#include "tools/alarms/ShareAlarmRecord.h"
#include "tools/options/ui/OptionsSheet.h"
#include "tools/ui/ShareAlarmDlg.h"
#include "views/FrameState.h"
#include "views/ViewBase.h"

#include <algorithm>

#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {
namespace {

// The command posted to the main frame as WM_COMMAND once ViewPortfolio has pointed the active
// view at the Alarms portfolio.
constexpr uint32_t kCommandShowPortfolio = 20312;
// The options sheet page that the Triggered alarms Options button opens.
constexpr uint16_t kPresetPortfolioPage = 0x0002;

// Creates an action button whose object name carries its control id, as the dialogs' other
// controls do. The caller connects its click.
QPushButton* Button(QWidget* parent, const QString& text, int id)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::number(id));
    return b;
}

// The space left after a column's longest text before the next column begins.
constexpr int kColumnGap = 8;

// Asks a yes/no question and returns true only when the answer is Yes.
bool Confirm(const char* text)
{
    return ShowMessage(text, {}, MsgButtons::YesNo, MsgIcon::Question, 1) == MsgAnswer::Yes;
}

} // namespace

// Builds the shared list: single selection, no tree decoration, and a double-click that takes the
// same path as the Edit command. Each subclass then adds its buttons with AddButtons and calls
// Fill. editShare starts as EditShareAlarms and can be replaced.
CAlarmListDlg::CAlarmListDlg(const char* id, const QString& title, const QStringList& heads, uint32_t helpTopic,
                             QWidget* parent)
    : QDialog(parent), editShare(EditShareAlarms), list_(new QTreeWidget(this)), helpTopic_(helpTopic)
{
    setObjectName(QString::fromLatin1(id));
    setWindowTitle(title);
    list_->setHeaderLabels(heads);
    list_->setRootIsDecorated(false);
    list_->setMinimumSize(560, 240);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { OnCommand(kCommandEdit); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
}

// Puts the subclass's buttons first, then Close (object name 2) and Help. It appends to layout(),
// so it needs the vertical layout made in the constructor.
void CAlarmListDlg::AddButtons(const std::vector<QPushButton*>& buttons)
{
    auto* box = new QDialogButtonBox(this);
    for (QPushButton* b : buttons)
        box->addButton(b, QDialogButtonBox::ActionRole);
    QPushButton* close = box->addButton(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("2"));
    QPushButton* help = box->addButton(QDialogButtonBox::Help);
    // Only Close rejects. The action buttons have no standard role and act only through their own
    // connections.
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    InstallDialogHelp(*this, helpTopic_, help);
    layout()->addWidget(box);
}

// Rebuilds every row from Collect, which each subclass supplies. It runs after each edit or delete
// so the list matches the stored alarms.
void CAlarmListDlg::Fill()
{
    list_->clear();
    const std::vector<AlarmListLine> lines = Collect();
    // An empty result shows one placeholder row with no key. SelectedKey then returns 0, so Edit
    // and Delete do nothing.
    if (lines.empty()) {
        list_->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral(" No alarms")}));
        return;
    }
    for (const AlarmListLine& line : lines) {
        // The alarm column joins the line's three text parts. The row's key is stored as user data
        // on the first column.
        auto* item = new QTreeWidgetItem(QStringList{FromCp1252(" " + line.name),
                                                     FromCp1252(line.text[0] + line.text[1] + line.text[2]),
                                                     FromCp1252(line.note)});
        item->setData(0, Qt::UserRole, line.key);
        list_->addTopLevelItem(item);
    }
    // The columns start at their stops but widen to the longest name and alarm text: an alarm is
    // read whole, its level and price at the end included.
    const int stop = list_->minimumWidth() * 35 / 100;
    for (int column = 0; column < 2; ++column) {
        list_->resizeColumnToContents(column);
        list_->setColumnWidth(column, std::max(stop, list_->columnWidth(column) + kColumnGap));
    }
    // Selects the first row so the buttons have a target without a click.
    list_->setCurrentItem(list_->topLevelItem(0));
}

// Returns each row as tab-separated text. The placeholder row has an empty second column, so it
// comes out as its first column alone.
QStringList CAlarmListDlg::Lines() const
{
    QStringList out;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list_->topLevelItem(i);
        out << (item->text(1).isEmpty() ? item->text(0) : item->text(0) + '\t' + item->text(1) + '\t' + item->text(2));
    }
    return out;
}

// Returns zero when no row is current or the current row carries no key, as with the placeholder.
uint32_t CAlarmListDlg::SelectedKey() const
{
    const QTreeWidgetItem* item = list_->currentItem();
    return item ? item->data(0, Qt::UserRole).toUInt() : 0;
}

void CAlarmListDlg::OnCommand(uint32_t command)
{
    // The key holds a 16-bit value in its low half and an 8-bit value above it. They are unpacked
    // here for the edit call and in Delete.
    const uint32_t key = SelectedKey();
    switch (command) {
    case kMenuEdit:
    case kCommandEdit:
        // The list is refilled only when the edit callback returns true.
        if (key && editShare && editShare(uint16_t(key & 0xFFFF), uint8_t(key >> 16)))
            Fill();
        return;
    case kCommandDelete:
        if (key)
            Delete(false);
        return;
    // Delete All asks first and needs no selection.
    case kCommandDeleteAll:
        if (Confirm("Are you sure you want to delete all alarms?"))
            Delete(true);
        return;
    default:
        return;
    }
}

QMenu* CAlarmListDlg::CreateContextMenu()
{
    QMenu* menu = CreateOwnSoftQMenu(kContextMenu, this, [this](uint32_t command) { OnCommand(command); });
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            action->setEnabled(ActionCommand(action) == kCommandDeleteAll || SelectedKey() != 0);
    return menu;
}

void CAlarmListDlg::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = CreateContextMenu();
    // The menu deletes itself when closed, so it can pop up without anyone keeping the pointer.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Lists the alarms ListTriggeredAlarms gives for today. Options opens the options sheet on the
// preset portfolio page and refills the list only when the sheet returns true.
CTriggeredAlarmsDlg::CTriggeredAlarmsDlg(QWidget* parent)
    : CAlarmListDlg("564", QStringLiteral("Triggered alarms"),
                    {QStringLiteral("Company name"), QStringLiteral("Alarm"), QStringLiteral("Note")}, 0x20000 + 564, parent),
      runOptions([] { return RunOptionsSheet(kPresetPortfolioPage); })
{
    list()->setObjectName(QString::number(kList));
    QPushButton* edit = Button(this, QStringLiteral("Edit"), kEdit);
    QPushButton* options = Button(this, QStringLiteral("Options"), kOptions);
    QPushButton* view = Button(this, QStringLiteral("View portfolio"), kViewPortfolio);
    connect(edit, &QPushButton::clicked, this, [this] { OnCommand(kCommandEdit); });
    connect(options, &QPushButton::clicked, this, [this] {
        if (runOptions && runOptions())
            Fill();
    });
    connect(view, &QPushButton::clicked, this, &CTriggeredAlarmsDlg::ViewPortfolio);
    AddButtons({edit, options, view});
    Fill();
}

std::vector<AlarmListLine> CTriggeredAlarmsDlg::Collect() const { return ListTriggeredAlarms(GetTodayDate(0)); }

// Deletes a single alarm without asking. Delete All was already confirmed in OnCommand.
void CTriggeredAlarmsDlg::Delete(bool all)
{
    if (all)
        DeleteAllShareAlarmRecords();
    else
        DeleteShareAlarmRecord(uint16_t(SelectedKey() & 0xFFFF), uint8_t(SelectedKey() >> 16));
    Fill();
}

// Points the active view's share list at the Alarms portfolio, but only when the view, its list
// and that portfolio all exist. It then closes the dialog with accept.
void CTriggeredAlarmsDlg::ViewPortfolio()
{
    CViewBase* view = MainFrameState().activeView;
    Portfolio* alarms = FindPortfolioByNumber(kAlarmsNumber);
    if (view && view->list && alarms)
        SetShareListSource(view->list, alarms, 0, 0, true, true);
    // Without an "Alarms" portfolio the frame is still asked to show the list.
    if (MessageTarget* frame = MainFrameTarget())
        PostProgramMessage(*frame, WM_COMMAND, kCommandShowPortfolio);
    accept();
}

// Offers only Edit and Delete, with no Options or View portfolio buttons.
CReviewAlarmsDlg::CReviewAlarmsDlg(QWidget* parent)
    : CAlarmListDlg("561", QStringLiteral("Review individual share alarms"),
                    {QStringLiteral("Company name"), QStringLiteral("Alarm type"), QStringLiteral("Other")}, 0x20000 + 561,
                    parent)
{
    list()->setObjectName(QString::number(kList));
    QPushButton* edit = Button(this, QStringLiteral("Edit"), kEdit);
    QPushButton* remove = Button(this, QStringLiteral("Delete"), kDelete);
    connect(edit, &QPushButton::clicked, this, [this] { OnCommand(kCommandEdit); });
    connect(remove, &QPushButton::clicked, this, [this] { OnCommand(kCommandDelete); });
    AddButtons({edit, remove});
    Fill();
}

// Unlike the triggered dialog, a single delete asks first. A No answer returns before the list is
// refilled.
void CReviewAlarmsDlg::Delete(bool all)
{
    if (all)
        DeleteAllShareAlarmRecords();
    else if (Confirm("Are you sure you want to delete this alarm?"))
        DeleteShareAlarmRecord(uint16_t(SelectedKey() & 0xFFFF), uint8_t(SelectedKey() >> 16));
    else
        return;
    Fill();
}

} // namespace qv
