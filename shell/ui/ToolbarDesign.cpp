// The toolbar designer.
#include "shell/ui/ToolbarDesign.h"

#include "core/Portfolio.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtText.h"
#include "shell/KeyTable.h"
#include "shell/ToolbarDesignRules.h"
#include "shell/ToolbarFile.h"
#include "shell/ui/AccelListBox.h"
#include "shell/ui/DefaultButtons.h"
#include "shell/ui/FilterNameDlg.h"
#include "shell/ui/ModalDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace qv {
namespace {

// One "Show in" checkbox: its caption, its object name, and the viewMask bit it stands for.
struct ViewBox {
    const char* text;
    int id;
    uint32_t bit;
};
// views_[i] is built from entry i and LoadToolbar treats index 9 as "All views", so the order here
// has to match those indexes.
constexpr ViewBox kViewBoxes[10] = {
    {"Graphs", 2402, 1u << 0},     {"Lists", 2400, 1u << 1},     {"Portfolios", 2403, 1u << 2},
    {"Details", 2401, 1u << 3},    {"Transactions", 2404, 1u << 4}, {"Dealings", 2406, 1u << 5},
    {"DataMining", 2407, 1u << 6}, {"Cash", 2408, 1u << 7},       {"News", 2405, 1u << 8},
    {"All views", 2409, kAllViews},
};
// The combo index is stored as the toolbar's dock, so this order must follow the dock numbering
// that LoadToolbar reads back.
constexpr const char* kSides[5] = {"Left", "Top", "Right", "Bottom", "Floating"};

} // namespace

CToolbarDesign::CToolbarDesign(const ToolbarSet& program, int32_t viewKind, QWidget* parent)
    : QDialog(parent), viewKind_(viewKind), toolbars_(new QComboBox(this)), side_(new QComboBox(this)),
      sizes_(new QButtonGroup(this)), hide_(new QCheckBox(QStringLiteral("Hide toolbar"), this)), tabs_(new QTabBar(this)),
      available_(new CAccelListBox(this)), included_(new CAccelListBox(this)), portfolios_(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("Toolbar design"));
    // All editing is done on copy_. The program's toolbars change only in Apply, so Cancel leaves
    // them as they were.
    copy_.CopyToolbarsFrom(program);
    toolbars_->setObjectName(QStringLiteral("2418"));
    side_->setObjectName(QStringLiteral("2412"));
    hide_->setObjectName(QStringLiteral("2419"));
    available_->setObjectName(QStringLiteral("1600"));
    included_->setObjectName(QStringLiteral("1601"));
    portfolios_->setObjectName(QStringLiteral("1620"));
    for (const char* s : kSides)
        side_->addItem(QString::fromLatin1(s));
    for (Portfolio* p = PortfolioChain(); p; p = p->next.get())
        if (!p->name.empty())
            portfolios_->addItem(FromCp1252(p->name.str()), uint32_t(p->number));
    for (int t = 0; t < kDesignerTabCount; ++t)
        tabs_->addTab(QString::fromLatin1(DesignerTabName(t)));

    auto* sizeBox = new QGroupBox(QStringLiteral("Buttons"), this);
    auto* sizeLayout = new QHBoxLayout(sizeBox);
    // The group ids 0, 1 and 2 are the values stored as the toolbar's size, read back through
    // checkedId.
    for (auto [text, id, size] : {std::tuple{"Big", 2415, 0}, std::tuple{"Small", 2417, 1}, std::tuple{"Wide", 2416, 2}}) {
        auto* radio = new QRadioButton(QString::fromLatin1(text), sizeBox);
        radio->setObjectName(QString::number(id));
        sizes_->addButton(radio, size);
        sizeLayout->addWidget(radio);
    }
    auto* viewBox = new QGroupBox(QStringLiteral("Show in"), this);
    auto* viewLayout = new QGridLayout(viewBox);
    for (size_t i = 0; i < views_.size(); ++i) {
        views_[i] = new QCheckBox(QString::fromLatin1(kViewBoxes[i].text), viewBox);
        views_[i]->setObjectName(QString::number(kViewBoxes[i].id));
        // Two columns, so the ten boxes take grid rows 0 to 4 and the hide box goes in row 5.
        viewLayout->addWidget(views_[i], int(i / 2), int(i % 2));
        connect(views_[i], &QCheckBox::toggled, this, [this] { SaveShown(); });
    }
    viewLayout->addWidget(hide_, 5, 0);
    // In alternative mode only the hide box is offered; otherwise only the per-view boxes are.
    if (copy_.alternative) {
        for (QCheckBox* box : views_)
            box->hide();
    } else {
        hide_->hide();
    }

    auto makeButton = [this](const char* text, int id, auto action) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        // The id becomes the object name, which is how button() finds the push button later.
        b->setObjectName(QString::number(id));
        connect(b, &QPushButton::clicked, this, action);
        return b;
    };
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(makeButton(">", 1603, [this] { AddSelected(); }));
    moves->addWidget(makeButton("<", 1604, [this] { RemoveSelected(); }));
    moves->addWidget(makeButton(">>", 1602, [this] { AddAll(); }));
    moves->addWidget(makeButton("<<", 1605, [this] { RemoveAll(); }));
    moves->addWidget(makeButton("up", 1547, [this] { MoveSelected(-1); }));
    moves->addWidget(makeButton("down", 1548, [this] { MoveSelected(1); }));
    moves->addStretch();
    auto* toolbarRow = new QHBoxLayout;
    toolbarRow->addWidget(new QLabel(QStringLiteral("Toolbar:"), this));
    toolbarRow->addWidget(toolbars_, 1);
    toolbarRow->addWidget(makeButton("New", 2398, [this] { NewToolbar(); }));
    toolbarRow->addWidget(makeButton("Rename", 2399, [this] { RenameToolbar(); }));
    toolbarRow->addWidget(makeButton("Delete", 2397, [this] { DeleteToolbar(); }));
    toolbarRow->addWidget(makeButton("Defaults", 2396, [this] { DefaultButtons(); }));
    auto* settingsRow = new QHBoxLayout;
    auto* sideColumn = new QVBoxLayout;
    sideColumn->addWidget(new QLabel(QStringLiteral("Position:"), this));
    sideColumn->addWidget(side_);
    sideColumn->addWidget(sizeBox);
    sideColumn->addWidget(new QLabel(QStringLiteral("Portfolio:"), this));
    sideColumn->addWidget(portfolios_);
    settingsRow->addLayout(sideColumn);
    settingsRow->addWidget(viewBox, 1);
    auto* lists = new QGridLayout;
    lists->addWidget(tabs_, 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Buttons included in this toolbar"), this), 0, 2);
    lists->addWidget(available_, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(included_, 1, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(toolbarRow);
    layout->addLayout(settingsRow);
    layout->addLayout(lists, 1);
    layout->addWidget(buttons);
    resize(840, 600);

    // activated fires only on user choice, so the setCurrentIndex calls in LoadToolbar do not
    // start SelectToolbar or SaveShown.
    connect(toolbars_, &QComboBox::activated, this, [this](int index) { SelectToolbar(index); });
    connect(side_, &QComboBox::activated, this, [this] { SaveShown(); });
    connect(sizes_, &QButtonGroup::idClicked, this, [this] { SaveShown(); });
    connect(hide_, &QCheckBox::toggled, this, [this] { SaveShown(); });
    connect(tabs_, &QTabBar::currentChanged, this, [this](int t) { SetTab(t); });
    connect(available_, &QListWidget::currentRowChanged, this, [this] { UpdateEnables(); });
    connect(included_, &QListWidget::currentRowChanged, this, [this] {
        uint16_t code = CAccelListBox::CodeOf(included_->currentItem());
        if (IsPortfolioCode(code))
            portfolios_->setCurrentIndex(int(included_->currentItem()->data(Qt::UserRole).toUInt() >> 16));
        UpdateEnables();
    });
    connect(portfolios_, &QComboBox::activated, this, [this](int index) {
        QListWidgetItem* item = included_->currentItem();
        uint16_t code = CAccelListBox::CodeOf(item);
        if (!IsPortfolioCode(code))
            return;
        // The combo index is packed above the code: code 300 with index 2 gives 300 | 2 << 16 =
        // 131372.
        item->setData(Qt::UserRole, uint32_t(code) | uint32_t(index) << 16);
        SaveShown();
    });
    connect(available_, &QListWidget::itemDoubleClicked, this, [this] { AddSelected(); });
    connect(included_, &QListWidget::itemDoubleClicked, this, [this] { RemoveSelected(); });
    // This runs last because it reaches UpdateEnables, which looks up the push buttons made above.
    LoadToolbar();
}

QPushButton* CToolbarDesign::button(int id) const { return findChild<QPushButton*>(QString::number(id)); }

QString CToolbarDesign::EntryText(uint16_t code) const { return FromCp1252(ButtonLabel(code)); }

void CToolbarDesign::LoadToolbar()
{
    // While loading_ is set, SaveShown ignores the signals that the setChecked and clear calls
    // below set off.
    loading_ = true;
    toolbars_->clear();
    for (const auto& t : copy_.toolbars)
        toolbars_->addItem(FromCp1252(t->name));
    toolbars_->setCurrentIndex(copy_.current);
    CUserToolbar fallback;
    fallback.dock = kSideTop;
    fallback.viewMask = 31;
    fallback.name = "Toolbar";
    // With no current toolbar, the widgets show a fixed fallback instead.
    const CUserToolbar& t = copy_.Current() ? *copy_.Current() : fallback;
    // A dock past kSideFloating shows as top, and a size past kButtonsWide selects the first
    // radio.
    side_->setCurrentIndex(t.dock <= kSideFloating ? int(t.dock) : int(kSideTop));
    if (QAbstractButton* radio = sizes_->button(t.size <= kButtonsWide ? t.size : 0))
        radio->setChecked(true);
    for (size_t i = 0; i < views_.size(); ++i)
        views_[i]->setChecked(copy_.alternative ? (i == 9 && t.viewMask != 0) : (t.viewMask & kViewBoxes[i].bit) != 0);
    hide_->setChecked(t.viewMask == 0);
    included_->clear();
    // Reading stops at kEndOfButtons or at kMaxToolbarButtons, whichever comes first.
    for (uint16_t i = 0; i < kMaxToolbarButtons && t.entries[i].code != kEndOfButtons; ++i) {
        uint16_t code = t.entries[i].code;
        uint32_t data = code;
        if (IsPortfolioCode(code)) {
            int index = portfolios_->findData(uint32_t(t.entries[i].portfolio));
            // A portfolio number not found in the combo is packed as index 0.
            data |= uint32_t(index < 0 ? 0 : index) << 16;
        }
        included_->AddCode(data, EntryText(code));
    }
    loading_ = false;
    FillAvailable();
}

std::vector<uint16_t> CToolbarDesign::IncludedCodes() const
{
    std::vector<uint16_t> codes;
    for (int i = 0; i < included_->count(); ++i)
        codes.push_back(CAccelListBox::CodeOf(included_->item(i)));
    return codes;
}

void CToolbarDesign::FillAvailable()
{
    available_->clear();
    // The spacer is always offered first, whatever is included, so it can be added more than once.
    // The rest come from DesignerAvailable for the tab and the included codes.
    available_->AddCode(kSpacerCode, EntryText(kSpacerCode));
    for (uint16_t code : DesignerAvailable(tab_, IncludedCodes()))
        available_->AddCode(code, EntryText(code));
    // Making row 0 current lets the add button be enabled straight away.
    available_->setCurrentRow(0);
    UpdateEnables();
}

void CToolbarDesign::UpdateEnables()
{
    int row = included_->currentRow();
    // The portfolio list is for a portfolio button chosen among the toolbar's buttons, and only then.
    portfolios_->setEnabled(IsPortfolioCode(CAccelListBox::CodeOf(included_->currentItem())));
    button(1603)->setEnabled(DesignerCanAdd(size_t(included_->count()), available_->currentItem() != nullptr));
    button(1604)->setEnabled(row >= 0);
    button(1547)->setEnabled(row > 0);
    button(1548)->setEnabled(row >= 0 && row + 1 < included_->count());
    button(1602)->setEnabled(included_->count() < kMaxToolbarButtons);
    button(1605)->setEnabled(included_->count() > 0);
    // Deleting needs at least two toolbars, the same guard that DeleteToolbar applies.
    button(2397)->setEnabled(copy_.Count() > 1);
}

// Writes the whole visible state into the current toolbar: view mask, dock, size and entries.
void CToolbarDesign::SaveShown()
{
    if (loading_)
        return;
    CUserToolbar* t = copy_.Current();
    if (!t)
        return;
    uint32_t mask = 0;
    if (copy_.alternative)
        mask = hide_->isChecked() ? 0 : kAllViews;
    else
        for (size_t i = 0; i < views_.size(); ++i)
            if (views_[i]->isChecked())
                mask |= kViewBoxes[i].bit;
    t->viewMask = mask;
    t->dock = uint8_t(side_->currentIndex());
    // checkedId is -1 when no radio is checked, which is stored as 0.
    t->size = uint8_t(std::max(0, sizes_->checkedId()));
    std::vector<ToolbarEntry> entries;
    for (int i = 0; i < included_->count(); ++i) {
        uint32_t data = included_->item(i)->data(Qt::UserRole).toUInt();
        ToolbarEntry e;
        e.code = uint16_t(data & 0xFFFF);
        if (IsPortfolioCode(e.code)) {
            // The packed combo index is turned back into the portfolio number. It is also recorded
            // in portfolioTargets, indexed by the code's offset from kFirstPortfolioCode.
            e.portfolio = uint16_t(portfolios_->itemData(int(data >> 16)).toUInt());
            copy_.portfolioTargets[e.code - kFirstPortfolioCode] = e.portfolio;
        }
        entries.push_back(e);
    }
    t->SetEntries(entries);
}

void CToolbarDesign::SetTab(int tab)
{
    tab_ = tab;
    // When called from the tab bar's signal the index already matches, so setting it again, and
    // the signal loop that would start, is skipped.
    if (tabs_->currentIndex() != tab)
        tabs_->setCurrentIndex(tab);
    FillAvailable();
}

void CToolbarDesign::SelectToolbar(int index)
{
    // The toolbar being left is saved before the switch. An index out of range keeps the current
    // toolbar and only reloads it.
    SaveShown();
    if (index >= 0 && size_t(index) < copy_.Count())
        copy_.current = uint16_t(index);
    LoadToolbar();
}

void CToolbarDesign::AddSelected()
{
    QListWidgetItem* item = available_->currentItem();
    if (!item || !DesignerCanAdd(size_t(included_->count()), true))
        return;
    uint16_t code = CAccelListBox::CodeOf(item);
    // The new entry goes after the selected included row, or at the top when none is selected (-1
    // + 1 = 0). It carries only the code, so a portfolio button starts at combo index 0.
    int at = included_->currentRow() + 1;
    auto* added = new QListWidgetItem(item->text());
    added->setData(Qt::UserRole, uint32_t(code));
    included_->insertItem(at, added);
    included_->setCurrentRow(at);
    SaveShown();
    // The available list is refilled because what it offers depends on the included codes.
    FillAvailable();
}

void CToolbarDesign::RemoveSelected()
{
    int row = included_->currentRow();
    if (row < 0)
        return;
    // takeItem hands the item back unowned, so it is deleted here.
    delete included_->takeItem(row);
    SaveShown();
    FillAvailable();
}

void CToolbarDesign::AddAll()
{
    std::vector<uint16_t> before = IncludedCodes();
    // DesignerAppendAll returns the old codes followed by the new ones, so only the tail is added
    // to the list.
    std::vector<uint16_t> after = DesignerAppendAll(tab_, before);
    for (size_t i = before.size(); i < after.size(); ++i)
        included_->AddCode(after[i], EntryText(after[i]));
    SaveShown();
    FillAvailable();
}

void CToolbarDesign::RemoveAll()
{
    included_->clear();
    SaveShown();
    FillAvailable();
}

void CToolbarDesign::MoveSelected(int by)
{
    int row = included_->currentRow();
    int to = row + by;
    // Row 3 moved down goes to 4. A move past either end, or with nothing selected, does nothing.
    if (row < 0 || to < 0 || to >= included_->count())
        return;
    QListWidgetItem* item = included_->takeItem(row);
    included_->insertItem(to, item);
    included_->setCurrentRow(to);
    SaveShown();
}

void CToolbarDesign::NewToolbar()
{
    // The shown toolbar is saved before the new one is added and loaded.
    SaveShown();
    copy_.AddToolbar(viewKind_);
    LoadToolbar();
}

void CToolbarDesign::RenameToolbar()
{
    CUserToolbar* t = copy_.Current();
    if (!t)
        return;
    CFilterNameDlg dialog(this);
    dialog.SetPrompt(QStringLiteral("Enter the new toolbar name"));
    dialog.SetName(FromCp1252(t->name));
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return;
    // After conversion, the name is cut to kToolbarNameSize - 1 bytes. Only the name changes, so
    // SaveShown is not needed.
    t->name = ToCp1252(dialog.Name()).substr(0, kToolbarNameSize - 1);
    toolbars_->setItemText(copy_.current, FromCp1252(t->name));
}

void CToolbarDesign::DeleteToolbar()
{
    // At least one toolbar always remains. After a delete, the first toolbar is shown.
    if (copy_.Count() < 2)
        return;
    if (ShowMessage("Are you sure you want to delete this toolbar?", {}, MsgButtons::OkCancel, MsgIcon::Question) !=
        MsgAnswer::Ok)
        return;
    copy_.DeleteCurrentToolbar();
    copy_.current = 0;
    LoadToolbar();
}

void CToolbarDesign::DefaultButtons()
{
    CDefaultButtons dialog(this);
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return;
    // The toolbars in copy_ are replaced with the defaults chosen in the dialog, then the widgets
    // reload from copy_.
    copy_.SetDefaultToolbars(dialog.selected());
    LoadToolbar();
}

void CToolbarDesign::Apply(ToolbarSet& program)
{
    // The widget state has to reach copy_ before empty toolbars are dropped and the set is copied
    // into the program and saved.
    SaveShown();
    copy_.DeleteEmptyToolbars();
    program.CopyToolbarsFrom(copy_);
    SaveToolbarConfig();
}

} // namespace qv
