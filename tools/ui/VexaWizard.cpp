// The special edition's set-up wizard.
#include "tools/ui/VexaWizard.h"

#include "chartmodel/GraphSettingDefaults.h"
#include "core/ConfigState.h"
#include "platform/qt/QtText.h"
#include "shell/ui/DialogHelp.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/ToolbarImages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWizardPage>

namespace qv {
namespace {

constexpr const char* kCaption = "Ludrin Ossery Special Edition";

// Reparents each widget onto a new page and stacks them top to bottom. The trailing stretch keeps
// them packed at the top. setPage then hands the page to the wizard.
QWizardPage* MakePage(const char* id, std::initializer_list<QWidget*> widgets)
{
    auto* page = new QWizardPage;
    page->setObjectName(QString::fromLatin1(id));
    auto* layout = new QVBoxLayout(page);
    for (QWidget* w : widgets) {
        w->setParent(page);
        layout->addWidget(w);
    }
    layout->addStretch();
    return page;
}

// Returns a parentless word-wrapped label. MakePage gives it a parent. tableText_ and graphText_
// start empty and get their text in initializePage.
QLabel* Text(const char* text)
{
    auto* label = new QLabel(QString::fromLatin1(text));
    label->setWordWrap(true);
    return label;
}

} // namespace

CVexaWizard::CVexaWizard(QWidget* parent)
    : QWizard(parent), tables_(new QListWidget), graphs_(new QListWidget), tableText_(Text("")), graphText_(Text(""))
{
    setObjectName(QStringLiteral("850"));
    setWindowTitle(QString::fromLatin1(kCaption));
    setWizardStyle(QWizard::ClassicStyle);
    tables_->setObjectName(QString::number(kTables));
    graphs_->setObjectName(QString::number(kGraphs));
    tableText_->setObjectName(QString::number(kTableText));
    // Multi-selection lets the user click a second graph row. tables_ keeps single selection, so
    // one table row is chosen.
    graphs_->setSelectionMode(QAbstractItemView::MultiSelection);
    const ConfigState& config = Config();
    // Both lists get one row per slot in slot order, so a row number is a slot index. An unnamed
    // slot shows as an empty row.
    for (size_t i = 0; i < kSettingSlots; ++i) {
        tables_->addItem(FromCp1252(config.listTables.designs[i].name.value_or("")));
        graphs_->addItem(FromCp1252(config.dailyGraphs.names[i].value_or("")));
    }
    setPage(Welcome, MakePage("850", {Text("Welcome to the Ludrin Ossery Special Edition of Quorvantis."),
                                  Text("This special edition of Quorvantis contains 1 list table, 2 graph settings and 3 "
                                       "Data Mining filters."),
                                  Text("This wizard will help you set up Ludrin Ossery's settings so you can start using them "
                                       "in your copy of Quorvantis."),
                                  Text("You can enable or disable these features later from the Ludrin Ossery tab of the "
                                       "Options dialog.")}));
    setPage(Table, MakePage("27268", {Text("First, please select which list table should be replaced by Ludrin Ossery's list table."),
                                  tableText_, tables_,
                                  Text("Your own table is kept, and you can choose another table later from the Options "
                                       "dialog.")}));
    setPage(Graphs, MakePage("27269", {Text("Now, please select two graph settings to be replaced by Ludrin Ossery's settings."),
                                   graphText_, graphs_}));
    setPage(Finish, MakePage("27270", {Text("Ludrin Data Mining filters are available from the Select Filter button in Data Mining."),
                                   Text("Setup is now complete. Click the Finish button below to save your settings.")}));
    // Every page gets the same title.
    for (int id : pageIds())
        page(id)->setTitle(QString::fromLatin1(kCaption));
    setOption(QWizard::HaveCustomButton1);
    setButtonText(QWizard::CustomButton1, QStringLiteral("Documentation"));
    button(QWizard::CustomButton1)->setObjectName(QString::number(kDocumentation));
    button(QWizard::CustomButton1)->setToolTip(QStringLiteral("Click this button to open the documentation"));
    // The Documentation button opens the same help topic whatever page is showing.
    connect(this, &QWizard::customButtonClicked, this, [] { ShowDialogHelp(0x10000 + kDocumentation); });
    // Each selection change goes through GraphSelectionChanged, so pair_, not the widget, decides
    // which graph rows end up selected.
    connect(graphs_, &QListWidget::itemSelectionChanged, this, &CVexaWizard::GraphSelectionChanged);
}

// Fills in the Table and Graphs pages as they are entered. Other pages only get the base QWizard
// behaviour.
void CVexaWizard::initializePage(int id)
{
    const ConfigState& config = Config();
    if (id == Table) {
        const std::optional<uint8_t> unused = FirstUnusedListTable(config.listTables);
        // The table number shown is 1-based: if FirstUnusedListTable gives 0, the text reads
        // "Table 1".
        tableText_->setText(unused ? QStringLiteral("Table %1 appears not to be in use. To replace this table just click Next. "
                                                    "If you want to use a different table, select it below.")
                                         .arg(*unused + 1)
                                   : QStringLiteral("Quorvantis couldn't find an unused list table. Please a table to "
                                                    "replace below."));
        // Selects the suggested row, falling back to row 3 when none is unused. choice reads this
        // row back if it is still selected.
        tables_->setCurrentRow(unused.value_or(3));
    } else if (id == Graphs) {
        // differs[i] is true when slot i's daily graph record is not at its defaults.
        // FirstUnusedGraphPair works from these flags and returns the first slot of a pair.
        std::array<bool, kSettingSlots> differs{};
        for (size_t i = 0; i < kSettingSlots; ++i)
            differs[i] = GraphSettingDiffersFromDefault(config.dailyGraphs.records[i], false);
        const std::optional<uint8_t> pair = FirstUnusedGraphPair(differs);
        graphText_->setText(pair ? QStringLiteral("Quorvantis found two sequential unused graph settings. To replace these "
                                                  "settings just click Next.")
                                 : QStringLiteral("Quorvantis couldn't find two unused graph settings that were sequential."));
        // The pair is first and first + 1. For example, a result of 5 gives rows 5 and 6, and no
        // result gives rows 3 and 4.
        const uint8_t first = pair.value_or(3);
        pair_ = {first, uint8_t(first + 1)};
        // Assigning pair_ does not touch the widget, so this call copies the pair onto the list's
        // selection.
        GraphSelectionChanged();
    }
    // The base initializePage runs after the page's own set-up.
    QWizard::initializePage(id);
}

void CVexaWizard::GraphSelectionChanged()
{
    // A newly selected entry joins the two; a deselected one of the two comes back.
    std::vector<uint8_t> added;
    // Collects first and then selects, so pair_.select never runs while the rows are still being
    // read. Rows pair_ already holds are skipped, so only newly clicked rows are passed on.
    for (int row = 0; row < graphs_->count(); ++row)
        if (graphs_->item(row)->isSelected() && !pair_.selected(uint8_t(row)))
            added.push_back(uint8_t(row));
    for (uint8_t row : added)
        pair_.select(row);
    // Rewriting the selection would otherwise emit itemSelectionChanged and re-enter this slot for
    // every row changed.
    const QSignalBlocker block(graphs_);
    for (int row = 0; row < graphs_->count(); ++row)
        graphs_->item(row)->setSelected(pair_.selected(uint8_t(row)));
}

// enabled is always true. A table row that is current but no longer selected, or no current row at
// all, gives kNoSlot. The graphs come from pair_ in the order pair_.ordered gives.
EditionChoice CVexaWizard::choice() const
{
    EditionChoice c;
    c.enabled = true;
    const int row = tables_->currentRow();
    c.table = row >= 0 && tables_->currentItem()->isSelected() ? uint8_t(row) : kNoSlot;
    c.graphs = pair_.ordered();
    return c;
}

// Nothing is saved unless the wizard is accepted. Only then does the choice go to
// FinishEditionSetUp.
bool RunVexaWizard()
{
    CVexaWizard wizard(QApplication::activeWindow());
    if (RunModalDialog(wizard) != QDialog::Accepted)
        return false;
    FinishEditionSetUp(wizard.choice());
    // The wide setting buttons name the edition's settings at once, not at the next change of view.
    MarkToolbarImagesStale();
    return true;
}

} // namespace qv
