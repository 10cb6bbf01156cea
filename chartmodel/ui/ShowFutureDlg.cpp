// The "Show Future" dialog of the daily chart.
#include "chartmodel/ui/ShowFutureDlg.h"

#include "platform/MessageBox.h"
#include "shell/ui/DialogHelp.h"
#include "shell/ui/RefusedKey.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace qv {
namespace {
constexpr uint32_t kShowFutureHelp = 0x20000 + 580;
// Index of the percentage unit in units_ and kMaxima. A stored unit above it is shown as
// percentage, and only this unit's limit label gets a %.
constexpr int kPercentUnit = 4;
// The largest amount of each unit: ten years ahead, or three quarters of the graph.
constexpr std::array<int, 5> kMaxima = {3650, 520, 120, 10, 75};
constexpr const char* kFutureTooFarMessage =
    "The chart's dates end on 31 December 2027, so a future this long cannot be shown. Please choose a shorter one.";
} // namespace

// original_ is a copy kept for Cancel, while future_ refers to the caller's setting, so store
// writes into that setting directly.
CShowFuture::CShowFuture(FutureSetting& future, std::function<void()> apply, QWidget* parent)
    : QDialog(parent), future_(future), original_(future), apply_(std::move(apply)),
      on_(new QCheckBox(QStringLiteral("Extend into the future"), this)), amount_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("580"));
    setWindowTitle(QStringLiteral("Show Future"));
    on_->setObjectName(QStringLiteral("on"));
    amount_->setObjectName(QStringLiteral("amount"));
    // Each unit's own maximum is checked when the amount is used.
    TakeWholeNumber(*amount_, 1, *std::max_element(kMaxima.begin(), kMaxima.end()));
    auto* grid = new QGridLayout(this);
    grid->addWidget(on_, 0, 0, 1, 3);
    grid->addWidget(amount_, 1, 0);
    const char* texts[5] = {"Days", "Weeks", "Months", "Years", "Percentage of graph width"};
    const char* names[5] = {"days", "weeks", "months", "years", "percent"};
    for (int u = 0; u < 5; ++u) {
        units_[size_t(u)] = new QRadioButton(QString::fromLatin1(texts[u]), this);
        units_[size_t(u)]->setObjectName(QString::fromLatin1(names[u]));
        grid->addWidget(units_[size_t(u)], 1 + u, 1, 1, 2);
    }
    limit_ = new QLabel(this);
    limit_->setObjectName(QStringLiteral("1967"));
    grid->addWidget(limit_, 2, 0);
    preview_ = new QPushButton(QStringLiteral("Preview"), this);
    preview_->setObjectName(QStringLiteral("preview"));
    grid->addWidget(preview_, 6, 0);
    QDialogButtonBox* buttons = OkCancelHelpButtons(*this, kShowFutureHelp);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    grid->addWidget(buttons, 6, 1, 1, 2);
    connect(preview_, &QPushButton::clicked, this, &CShowFuture::preview);
    // Opening the dialog is asking for a future: the box starts ticked whatever the chart holds.
    on_->setChecked(true);
    amount_->setText(WholeFigureText(future.amount));
    units_[size_t(std::min<int>(future.unit, kPercentUnit))]->setChecked(true);
    connect(amount_, &QLineEdit::textChanged, this, &CShowFuture::updateLimit);
    for (QRadioButton* unit : units_)
        connect(unit, &QRadioButton::toggled, this, &CShowFuture::updateLimit);
    updateLimit();
}

// Returns 0 (days) when no unit button is ticked.
int CShowFuture::chosenUnit() const
{
    for (int u = 0; u < 5; ++u)
        if (units_[size_t(u)]->isChecked())
            return u;
    return 0;
}

// The label names the unit's maximum; OK and Preview wait for an amount within it.
void CShowFuture::updateLimit()
{
    const int unit = chosenUnit();
    const int high = kMaxima[size_t(unit)];
    // For weeks this reads " (520 max.)"; for percentage it reads " (75% max.)".
    limit_->setText(QStringLiteral(" (%1%2 max.)").arg(high).arg(unit == kPercentUnit ? QStringLiteral("%") : QString()));
    const std::optional<int> typed = WholeNumberInField(*amount_);
    const bool ok = typed.has_value();
    const int amount = typed.value_or(0);
    // An empty or non-numeric amount, 0, or one past the unit's maximum disables OK and Preview:
    // 600 is refused with weeks ticked but taken with days.
    const bool within = ok && amount >= 1 && amount <= high;
    ok_->setEnabled(within);
    preview_->setEnabled(within);
}

// Builds the asked future and lets the chart's reach check refuse it; only after both checks pass
// is it written into the setting and applied. On a refusal the setting is unchanged and the amount
// is selected for retyping.
bool CShowFuture::store()
{
    const int unit = chosenUnit();
    const int high = kMaxima[size_t(unit)];
    if (!CheckWholeField(amount_, 1, high))
        return false;
    const int amount = ReadWholeNumberField(*amount_);
    // The tick box's state is stored too, so unticking it writes a future that is off.
    const FutureSetting asked{uint16_t(on_->isChecked() ? 1 : 0), uint16_t(unit), uint16_t(amount)};
    if (fits_ && !fits_(asked)) {
        ShowMessage(kFutureTooFarMessage, {}, MsgButtons::Ok, MsgIcon::Exclamation);
        amount_->setFocus();
        amount_->selectAll();
        return false;
    }
    future_ = asked;
    if (apply_)
        apply_();
    return true;
}

bool CShowFuture::preview()
{
    const bool stored = store();
    // Records that some Preview changed the chart, so Cancel knows it must apply the original
    // again.
    previewed_ = previewed_ || stored;
    return stored;
}

void CShowFuture::accept()
{
    // A refused amount keeps the dialog open.
    if (store())
        QDialog::accept();
}

void CShowFuture::reject()
{
    // The original is always written back but applied only when a Preview changed the chart.
    future_ = original_;
    if (previewed_ && apply_)
        apply_();
    QDialog::reject();
}

} // namespace qv
