// The global alarm rows' dialog.
#include "tools/ui/GlobalAlarmsDlg.h"

#include "shell/ui/DialogHelp.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/RefusedKey.h"
#include "tools/alarms/ShareAlarmRecord.h"
#include "tools/options/ui/OptionPages.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {
namespace {

constexpr uint32_t kHelpTopic = 0x20000 + 562;
constexpr int kFieldMost = 255;

// A row's percentage or days: each side's own highest is checked on OK.
QLineEdit* Field(QWidget* parent, int id)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->setMaximumWidth(50);
    TakeWholeNumber(*edit, 1, kFieldMost);
    return edit;
}

} // namespace

CGlobalAlarmsDlg::CGlobalAlarmsDlg(const std::vector<MoveCriterion>& rows, QWidget* parent)
    : QDialog(parent), rows_(rows)
{
    setObjectName(QStringLiteral("562"));
    setWindowTitle(QStringLiteral("Set or edit global alarm settings"));
    // Padding or truncating to exactly six rows lets accept write rows[0] to rows[5] without a
    // bounds check. A shorter vector gains default-constructed rows, and rows past the sixth are
    // dropped.
    rows_.resize(6);
    auto* moves = new QHBoxLayout;
    for (int side = 0; side < 2; ++side) {
        auto* box = new QGroupBox(side == 0 ? QStringLiteral(" Percentage increase in price ")
                                            : QStringLiteral(" Percentage decrease in price "),
                                  this);
        auto* grid = new QGridLayout(box);
        for (int i = 0; i < 3; ++i) {
            // Each checkbox is named by its id, and its percent and days fields take the next two
            // ids (id + 1, id + 2).
            const int id = side == 0 ? kRiseOn[i] : kFallOn[i];
            auto* on = new QCheckBox(box);
            on->setObjectName(QString::number(id));
            // Rise rows fill slots 0 to 2 and fall rows fill 3 to 5. For example, side 1 with i 2
            // gives slot 5. Both accept's `i < 3` test and Show's index-for-index copy depend on
            // this order.
            rows6_[3 * side + i] = {on, Field(box, id + 1), Field(box, id + 2)};
            grid->addWidget(on, i, 0);
            grid->addWidget(rows6_[3 * side + i].percent, i, 1);
            grid->addWidget(new QLabel(QStringLiteral("%  in"), box), i, 2);
            grid->addWidget(rows6_[3 * side + i].days, i, 3);
            grid->addWidget(new QLabel(QStringLiteral("days"), box), i, 4);
            // Toggling any checkbox re-runs Enable over all six rows.
            connect(on, &QCheckBox::toggled, this, &CGlobalAlarmsDlg::Enable);
        }
        moves->addWidget(box);
    }
    QDialogButtonBox* buttons = OkCancelHelpButtons(*this, kHelpTopic);
    QPushButton* defaults = buttons->addButton(QStringLiteral("Default"), QDialogButtonBox::ResetRole);
    defaults->setObjectName(QString::number(kDefault));
    connect(defaults, &QPushButton::clicked, this, &CGlobalAlarmsDlg::SetDefaults);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(moves);
    layout->addWidget(buttons);
    // Filled from the padded rows_, so every widget starts with a value.
    Show(rows_);
}

// Copies at most six rows. A shorter vector leaves the remaining widgets as they were. The
// threshold is shown through ShortFigureText with 4 and `kind` as the days figure. Enable then
// matches the fields to their checkboxes.
void CGlobalAlarmsDlg::Show(const std::vector<MoveCriterion>& rows)
{
    for (size_t i = 0; i < 6 && i < rows.size(); ++i) {
        rows6_[i].on->setChecked(rows[i].enabled);
        rows6_[i].percent->setText(ShortFigureText(double(rows[i].threshold), 4));
        rows6_[i].days->setText(WholeFigureText(rows[i].kind));
    }
    Enable();
}

// Fills only the widgets. rows_ changes only if OK is then accepted.
void CGlobalAlarmsDlg::SetDefaults() { Show(DefaultGlobalAlarmRows()); }

void CGlobalAlarmsDlg::Enable()
{
    for (Row& row : rows6_) {
        row.percent->setEnabled(row.on->isChecked());
        row.days->setEnabled(row.on->isChecked());
    }
}

void CGlobalAlarmsDlg::accept()
{
    // Works on a copy, so a refused field leaves rows_ untouched while the dialog stays open.
    std::vector<MoveCriterion> rows = rows_;
    for (int i = 0; i < 6; ++i) {
        const Row& row = rows6_[i];
        const bool rise = i < 3;
        MoveCriterion& c = rows[size_t(i)];
        c.enabled = row.on->isChecked();
        const int percentMost = rise ? kRisePercentMost : kFallPercentMost;
        // The conditional evaluates only the chosen branch, so kFallDaysMost is indexed only for
        // fall rows. For example, i 4 reads kFallDaysMost[1].
        const int daysMost = rise ? kRiseDaysMost : kFallDaysMost[i - 3];
        // Only a checked row has its fields checked against the side's limits. If either fails,
        // accept returns without closing, and no row is committed.
        if (c.enabled && (!CheckWholeField(row.percent, 1, percentMost) || !CheckWholeField(row.days, 1, daysMost)))
            return;
        // A row that is off keeps what its fields show when they hold values it can take ("Default").
        const std::optional<int> percent = WholeNumberInField(*row.percent);
        // A blank or out-of-range field keeps the row's previous threshold. For example, an
        // unchecked row with an empty percent field keeps its stored value.
        if (percent && *percent >= 1 && *percent <= percentMost)
            c.threshold = float(*percent);
        const std::optional<int> days = WholeNumberInField(*row.days);
        if (days && *days >= 1 && *days <= daysMost)
            c.kind = uint8_t(*days);
    }
    // Reached only when all six rows passed, so the whole set is committed together.
    rows_ = std::move(rows);
    QDialog::accept();
}

// Returns false on Cancel with nothing changed. On OK, it writes the rows back to the alarm hooks,
// marks the global alarms as changed, and refills the global alarm portfolio.
bool EditGlobalAlarms()
{
    CGlobalAlarmsDlg dialog(GetAlarmPortfolioHooks().globalCriteria, QApplication::activeWindow());
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return false;
    GetAlarmPortfolioHooks().globalCriteria = dialog.rows();
    AlarmChanges().globalAlarms = true;
    RefillGlobalAlarmPortfolio();
    return true;
}

} // namespace qv
