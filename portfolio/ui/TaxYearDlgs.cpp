// The tax-year choosers of the capital gains summary and the dividend report.
#include "portfolio/ui/TaxYearDlgs.h"

#include "core/SystemDate.h"
#include "platform/MessageBox.h"
#include "portfolio/DividendReport.h"
#include "shell/ui/CaptionWidth.h"
#include "shell/ui/DialogHelp.h"
#include "shell/ui/RefusedKey.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

// The up and down arrows beside a year field.
class CYearStepper : public QWidget {
public:
    // The id becomes the stepper's object name, as the edit and label ids do, so each control can
    // be found by its number.
    CYearStepper(int id, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QString::number(id));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        up = new QToolButton(this);
        up->setArrowType(Qt::UpArrow);
        down = new QToolButton(this);
        down->setArrowType(Qt::DownArrow);
        for (QToolButton* b : {up, down}) {
            b->setFixedSize(18, 11);
            // With auto-repeat, holding an arrow keeps firing clicked, so the year steps on until
            // the range end stops it.
            b->setAutoRepeat(true);
            layout->addWidget(b);
        }
    }
    QToolButton* up;
    QToolButton* down;
};

// year_ is clamped into [low, high] before any Show. Subclasses place edit_, stepper_ and text_ in
// their own layouts and then call Show to fill the field and label.
CTaxYearChooser::CTaxYearChooser(int year, int low, int high, int editId, int spinId, int staticId, QWidget* parent)
    : QDialog(parent), edit_(new QLineEdit(this)), text_(new QLabel(this)), stepper_(new CYearStepper(spinId, this)),
      year_(std::clamp(year, low, high)), low_(low), high_(high)
{
    edit_->setObjectName(QString::number(editId));
    text_->setObjectName(QString::number(staticId));
    edit_->setMaxLength(4);
    TakeWholeNumber(*edit_, low, high);
    edit_->setFixedWidth(60);
    connect(stepper_->up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(stepper_->down, &QToolButton::clicked, this, [this] { Step(-1); });
    // Typing changes only the label, and only for a year within range; year_ stays as it was until
    // Step, Show or accept. An out-of-range entry leaves the last label standing.
    connect(edit_, &QLineEdit::textEdited, this, [this] {
        const std::optional<int> typed = WholeNumberInField(*edit_);
        if (typed && *typed >= low_ && *typed <= high_)
            text_->setText(YearText(*typed));
    });
}

void CTaxYearChooser::Show(int year)
{
    year_ = std::clamp(year, low_, high_);
    edit_->setText(WholeFigureText(year_));
    text_->setText(YearText(year_));
}

// Steps from the typed number when it reads, else from year_. A step past either end does nothing:
// with high 2027 and 2027 shown, the up arrow leaves 2027.
void CTaxYearChooser::Step(int by)
{
    const int next = WholeNumberInField(*edit_).value_or(year_) + by;
    if (next < low_ || next > high_)
        return;
    Show(next);
}

// When CheckWholeField refuses the field, the dialog stays open; year_ is taken from the field
// only after that check passes.
void CTaxYearChooser::accept()
{
    if (!CheckWholeField(edit_, low_, high_))
        return;
    year_ = *WholeNumberInField(*edit_);
    QDialog::accept();
}

// Whatever the date arithmetic gives, the year is held within 1990..2027, which is also the
// chooser's upper bound.
int CSelectTaxYear::LastYear()
{
    const PackedDate today = GetTodayDate(0);
    const int start = FullYear(PackedDate(today - 101)); // the tax year today falls in starts 6 April
    return std::clamp(start, 1990, 2027);
}

CSelectTaxYear::CSelectTaxYear(int year, QWidget* parent)
    : CTaxYearChooser(year, 1990, LastYear(), 1680, 1687, 1688, parent)
{
    setObjectName(QStringLiteral("413"));
    setWindowTitle(QStringLiteral("Select tax year"));
    const int last = LastYear();
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("CGT for tax year starting 6th April"), this), 0, 0);
    grid->addWidget(edit_, 0, 1);
    grid->addWidget(stepper_, 0, 2);
    grid->addWidget(text_, 0, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    // The caption's second year is one digit: with last at 2024 it reads "1990/1 and 2024/5",
    // since (2024 + 1) % 10 is 5.
    layout->addWidget(
        new QLabel(QStringLiteral("You can see the tax for all years between 1990/1 and %1/%2").arg(last).arg((last + 1) % 10),
                   this));
    layout->addWidget(OkCancelHelpButtons(*this, 0x20000 + 413));
    Show(year);
}

// The field holds the tax year's starting year, and the label names the year it ends: 2020 shows
// "ending 5th April 2021".
QString CSelectTaxYear::YearText(int year) const { return QStringLiteral("ending 5th April %1").arg(year + 1); }

CDividendTaxYear::CDividendTaxYear(int year, QWidget* parent)
    : CTaxYearChooser(year, kDividendFirstYear, kDividendLastYear, 1883, 2844, 2845, parent)
{
    setObjectName(QStringLiteral("692"));
    setWindowTitle(QStringLiteral("Select the tax for dividend display"));
    // A narrow dialog under a long caption: the caption is kept whole.
    KeepCaptionWhole(*this);
    auto* row = new QHBoxLayout;
    row->addWidget(edit_);
    row->addWidget(stepper_);
    row->addWidget(text_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The buttons are named by number, like the other controls, so they can be found by id.
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    InstallControlHelp(*this);
    Show(year);
}

// The label shows both years, so 2020 gives "Tax year 2020/2021".
QString CDividendTaxYear::YearText(int year) const { return QStringLiteral("Tax year %1/%2").arg(year).arg(year + 1); }

} // namespace qv
