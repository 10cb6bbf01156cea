// The defer dialog of the InfoCentre document window.
#include "infocentre/ui/InCDeferDlg.h"

#include "platform/Registry.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <ctime>

namespace qv {

namespace {

// Converts the edit's time to whole minutes since midnight, dropping any seconds: 14:30 is
// 52,200,000 ms, and 52,200,000 / 60,000 gives 870.
int MinutesOf(const QTimeEdit* edit)
{
    return edit->time().msecsSinceStartOfDay() / 60000;
}

// Lays out a radio choice and the widgets that go with it in a row, with a trailing stretch that
// keeps them at the left. Zero margins let the row line up with radio buttons added straight to
// the dialog's layout. SetAdvanced shows or hides the returned row as a whole.
QWidget* Row(QWidget* parent, QRadioButton* choice, std::initializer_list<QWidget*> more)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(choice);
    for (QWidget* widget : more)
        layout->addWidget(widget);
    layout->addStretch();
    return row;
}

// Starts the edit at `minutes` past midnight, so 1050 shows 17:30. Values must lie in 0..1439,
// since QTime rejects an hour of 24.
QTimeEdit* TimeEdit(QWidget* parent, const char* id, int minutes)
{
    auto* edit = new QTimeEdit(QTime(minutes / 60, minutes % 60), parent);
    edit->setObjectName(id);
    edit->setDisplayFormat("HH:mm");
    return edit;
}

} // namespace

// Reads the settings word saved by the last accepted defer dialog. With nothing stored, it falls
// back to the Tomorrow choice's value. The stored 32-bit value is cut to 16 bits.
uint16_t RememberedDeferWord()
{
    return uint16_t(Registry::Instance().getU32("Settings", "InCDefer").value_or(uint32_t(DeferChoice::Tomorrow)));
}

// Stores the word that RememberedDeferWord reads back; only accept calls it, so a cancelled dialog
// changes nothing.
void RememberDeferWord(uint16_t word)
{
    Registry::Instance().putU32("Settings", "InCDefer", word);
}

CInCDeferDlg::CInCDeferDlg(int64_t now, QWidget* parent) : QDialog(parent), now_(now)
{
    setWindowTitle("Defer document viewing");
    setObjectName("Defer document viewing");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Local midnight is found by subtracting the time of day already passed: at 14:30:15,
    // nowMinutes is 870 and todayMidnight_ is now minus 52,215 seconds.
    std::time_t t = std::time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const int nowMinutes = local.tm_hour * 60 + local.tm_min;
    todayMidnight_ = now - nowMinutes * 60 - local.tm_sec;
    // The starting values come from the current time and the remembered word together.
    const DeferForm form = DeferDefaults(nowMinutes, RememberedDeferWord());

    const char* labels[] = {"in", "today", "tomorrow", "on", "no, I've finished with this document for now"};
    auto* group = new QButtonGroup(this);
    // The button ids 0..4 match the DeferChoice values, because Form casts the checked index back
    // to DeferChoice and the constructor checks choices_[int(choice)].
    for (int i = 0; i < 5; ++i) {
        choices_[i] = new QRadioButton(labels[i], this);
        choices_[i]->setObjectName(QString::number(3987 + i));
        group->addButton(choices_[i], i);
    }
    hours_ = new QSpinBox(this);
    hours_->setObjectName("3992");
    hours_->setRange(1, 24);
    hours_->setValue(form.hours);
    today_ = TimeEdit(this, "3997", form.todayMinutes);
    tomorrow_ = TimeEdit(this, "3998", form.tomorrowMinutes);
    onDay_ = TimeEdit(this, "3999", form.dayMinutes);
    days_ = new QComboBox(this);
    days_->setObjectName("3993");
    // Index d names the day d days from today. tm_wday counts from Sunday = 0, while dayName
    // counts from Monday = 1, so for Wednesday (3) with d = 0, (3 + 6) % 7 + 1 gives 3, which is
    // Wednesday. dayOffset is that index.
    for (int d = 0; d < 7; ++d)
        days_->addItem(QLocale::c().dayName((local.tm_wday + 6 + d) % 7 + 1));
    days_->setCurrentIndex(form.dayOffset);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Show this document again:", this));
    // Only the "in", "today" and "on" rows can be hidden; the "tomorrow" row and "finished" always
    // show. The "on" row uses choices_[3] even though it is the third row built.
    advancedRows_[0] = Row(this, choices_[0], {hours_, new QLabel("hours", this)});
    advancedRows_[1] = Row(this, choices_[1], {new QLabel("at", this), today_});
    advancedRows_[2] = Row(this, choices_[3], {days_, new QLabel("at", this), onDay_});
    layout->addWidget(advancedRows_[0]);
    layout->addWidget(advancedRows_[1]);
    layout->addWidget(Row(this, choices_[2], {new QLabel("at", this), tomorrow_}));
    layout->addWidget(advancedRows_[2]);
    layout->addWidget(choices_[4]);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    toggle_ = buttons->addButton("Advanced >>", QDialogButtonBox::ActionRole);
    toggle_->setObjectName("3995");
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CInCDeferDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CInCDeferDlg::reject);
    connect(toggle_, &QPushButton::clicked, this, [this] { SetAdvanced(!advanced_); });

    // The choice is checked before SetAdvanced runs. SetAdvanced reads Form().choice, and in the
    // basic form it moves a choice the basic form does not offer over to Tomorrow.
    choices_[int(form.choice)]->setChecked(true);
    SetAdvanced(form.advanced);
}

void CInCDeferDlg::SetAdvanced(bool advanced)
{
    advanced_ = advanced;
    // Tomorrow's time follows the form's own default until the user sets another.
    if (MinutesOf(tomorrow_) == DeferTomorrowMinutes(!advanced)) {
        const int minutes = DeferTomorrowMinutes(advanced);
        tomorrow_->setTime(QTime(minutes / 60, minutes % 60));
    }
    // Hides or shows the rows of the advanced-only choices.
    for (QWidget* row : advancedRows_)
        row->setVisible(advanced);
    toggle_->setText(advanced ? "<< Basic" : "Advanced >>");
    // The basic form offers only tomorrow and finished.
    const DeferChoice choice = Form().choice;
    if (!advanced && choice != DeferChoice::Tomorrow && choice != DeferChoice::Finished)
        choices_[int(DeferChoice::Tomorrow)]->setChecked(true);
    // Resizes the dialog to fit the rows that are now shown.
    adjustSize();
}

// Builds the form from the widgets. The button group is exclusive, so at most one choice is
// checked; if none is, form.choice keeps DeferForm's default.
DeferForm CInCDeferDlg::Form() const
{
    DeferForm form;
    for (int i = 0; i < 5; ++i)
        if (choices_[i]->isChecked())
            form.choice = DeferChoice(i);
    form.advanced = advanced_;
    form.hours = hours_->value();
    form.todayMinutes = MinutesOf(today_);
    form.tomorrowMinutes = MinutesOf(tomorrow_);
    form.dayOffset = days_->currentIndex();
    form.dayMinutes = MinutesOf(onDay_);
    return form;
}

// The document window treats an empty result as "finished" and closes the document as read; a
// value is the time at which the store shows it again.
std::optional<int64_t> CInCDeferDlg::DueTime() const
{
    return DeferDueTime(Form(), now_, todayMidnight_);
}

void CInCDeferDlg::accept()
{
    // Saves the settings word before closing, so the next defer dialog opens with the same
    // choices.
    RememberDeferWord(DeferSettingsWord(Form()));
    QDialog::accept();
}

} // namespace qv
