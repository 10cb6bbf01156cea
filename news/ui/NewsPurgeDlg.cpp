// The purge dialog.
#include "news/ui/NewsPurgeDlg.h"

#include "core/StringPrintf.h"
#include "core/SystemDate.h"
#include "news/NewsRecords.h"
#include "shell/FrameDialogSeams.h"
#include "shell/ui/DateEdit.h"
#include "shell/ui/DialogHelp.h"
#include "shell/ui/RefusedKey.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace qv {
namespace {

// Builds the purge dialog and the estimate it shows. The dialog offers three methods, weeks, story
// count or date, each with its own field. Choosing a method or editing a field runs Reestimate,
// which asks the database which stories the current method and limit would purge. It then combines
// that answer with the on-disk sizes of the catalogue and story files to show counts and Mbytes
// before and after. The starting method comes from the catalogue header's options word and is read
// again after the options page is accepted. accept checks the weeks or stories field before
// closing.
constexpr double kBaseMbytes = 0.391;
constexpr int kDateField = 1;
constexpr int kMostWeeks = 999, kMostStories = 999999;
constexpr uint32_t kPurgeHelpTopic = 0x20000 + 636; // the purge dialog's template

// A zero whole yields 0 instead of dividing by zero.
double Percent(double part, double whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

} // namespace

// Example: 1000 stories with 250 gone, a 2 Mbyte catalogue and 8 Mbytes of story files give 10
// Mbytes before. The fixed part is 0.391 and the share is 0.75, so after = 0.391 + 9.609 × 0.75 ≈
// 7.598 Mbytes.
NewsPurgeEstimate EstimateNewsPurge(const std::vector<bool>& gone, const NewsFileSizes& files)
{
    constexpr double kMbyte = 1024.0 * 1024.0;
    NewsPurgeEstimate e;
    e.storiesBefore = int(gone.size());
    for (bool g : gone)
        e.storiesAfter += g ? 0 : 1;
    e.mbytesBefore = double(files.catalogue + files.stories) / kMbyte;
    // The base stays whatever goes, but a catalogue smaller than the base is all that can stay: the
    // texts, titles and index go with their stories.
    const double fixed = std::min(kBaseMbytes, double(files.catalogue) / kMbyte);
    // With no stories the share is 0, and only the fixed part is left.
    const double share = e.storiesBefore ? double(e.storiesAfter) / e.storiesBefore : 0.0;
    e.mbytesAfter = fixed + (e.mbytesBefore - fixed) * share;
    return e;
}

NewsFileSizes NewsFileBytes()
{
    namespace fs = std::filesystem;
    std::error_code error;
    NewsFileSizes sizes;
    // The error_code overloads keep a missing file or folder from throwing: a missing catalogue
    // counts as 0, and a missing folder iterates nothing.
    if (uintmax_t size = fs::file_size(NewsDatabase::DataFolder() / "News.dat", error); !error)
        sizes.catalogue = size;
    for (const auto& entry : fs::directory_iterator(NewsDatabase::NewsFolder(), error)) {
        if (entry.path().extension() != ".dat")
            continue;
        // A story file whose size cannot be read is left out of the total.
        if (uintmax_t size = fs::file_size(entry.path(), error); !error)
            sizes.stories += size;
    }
    return sizes;
}

CNewsPurgeDlg::CNewsPurgeDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Purge news database"));
    auto* warning = new QLabel(QStringLiteral("WARNING - Once a news story has been purged, it will no longer be available.  "
                                              "Tag any news stories you wish to keep before purging the news database."),
                               this);
    warning->setWordWrap(true);
    byWeeks_ = new QRadioButton(QStringLiteral("Set a time limit of"), this);
    byStories_ = new QRadioButton(QStringLiteral("Set a story limit of"), this);
    byDate_ = new QRadioButton(QStringLiteral("Set a date limit of"), this);
    // Each field starts from the last value it took, 52 weeks and 5000 stories at first.
    weeks_ = new QLineEdit(lastWeeks_, this);
    stories_ = new QLineEdit(lastStories_, this);
    TakeWholeNumber(*weeks_, 0, kMostWeeks);
    TakeWholeNumber(*stories_, 0, kMostStories);
    date_ = new CDateEdit(this);
    // The starting date is one year back, counted in day numbers.
    date_->Create(kDateField, this, QRect(0, 0, 200, 24), nullptr, DayNumberToDate(DateToDayNumber(GetTodayDate(0)) - 365));
    // The field shows the typed date over the long one: room for both whole lines.
    date_->setMinimumSize(200, 2 * date_->edit()->sizeHint().height() + 2);
    auto* grid = new QGridLayout;
    grid->addWidget(byWeeks_, 0, 0);
    grid->addWidget(weeks_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("weeks"), this), 0, 2);
    grid->addWidget(byStories_, 1, 0);
    grid->addWidget(stories_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("stories"), this), 1, 2);
    grid->addWidget(byDate_, 2, 0);
    grid->addWidget(date_, 2, 1, 1, 2);
    before_ = new QLabel(this);
    after_ = new QLabel(this);
    auto* purge = new QPushButton(QStringLiteral("Purge news database"), this);
    auto* options = new QPushButton(QStringLiteral("Options"), this);
    auto* keep = new QPushButton(QStringLiteral("Don't purge"), this);
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    // Options stays disabled unless an options sheet hook is installed.
    options->setEnabled(static_cast<bool>(FrameDialogs().optionsSheet));
    // Making Don't purge the default keeps Enter from purging.
    keep->setDefault(true);
    InstallDialogHelp(*this, kPurgeHelpTopic, help);
    connect(options, &QPushButton::clicked, this, &CNewsPurgeDlg::EditPurgeOptions);
    connect(purge, &QPushButton::clicked, this, &QDialog::accept);
    connect(keep, &QPushButton::clicked, this, &QDialog::reject);
    connect(byWeeks_, &QRadioButton::clicked, this, [this] { SetMethod(NewsPurgeMethod::Weeks); });
    connect(byStories_, &QRadioButton::clicked, this, [this] { SetMethod(NewsPurgeMethod::Stories); });
    connect(byDate_, &QRadioButton::clicked, this, [this] { SetMethod(NewsPurgeMethod::Date); });
    connect(weeks_, &QLineEdit::textEdited, this, &CNewsPurgeDlg::SetWeeks);
    connect(stories_, &QLineEdit::textEdited, this, &CNewsPurgeDlg::SetStories);
    // Dates are reestimated only when editing finishes, not on every keystroke.
    connect(date_->edit(), &QLineEdit::editingFinished, this, [this] { Reestimate(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(purge);
    buttons->addWidget(options);
    buttons->addStretch(1);
    buttons->addWidget(keep);
    buttons->addWidget(help);
    auto* whole = new QVBoxLayout(this);
    whole->addWidget(warning);
    whole->addLayout(grid);
    whole->addWidget(new QLabel(QStringLiteral("Note : Items outside of this limit will be purged"), this));
    whole->addWidget(before_);
    whole->addWidget(after_);
    whole->addWidget(new QLabel(QStringLiteral("Note : Estimation includes 0.391 Mbytes base"), this));
    whole->addLayout(buttons);
    // This runs last because SetMethod and Reestimate touch every widget created above.
    ShowStoredMethod();
}

void CNewsPurgeDlg::ShowStoredMethod()
{
    // The method sits in bits 4 to 7 of the options word. With 0x25 the mode is 2, giving
    // NewsPurgeMethod(2), while 0x35 gives 3 and falls back to Weeks.
    const uint32_t mode = (TheNewsDatabase().catalogue().header.u32(news_header::kOptions) >> 4) & 0x0F;
    SetMethod(mode <= 2 ? NewsPurgeMethod(mode) : NewsPurgeMethod::Weeks);
}

// The news options page holds the purge settings; the method it leaves is shown on OK.
void CNewsPurgeDlg::EditPurgeOptions()
{
    // The stored method is reread only when the sheet returns true.
    if (FrameDialogs().optionsSheet && FrameDialogs().optionsSheet(kNewsOptionsPage))
        ShowStoredMethod();
}

NewsPurgeMethod CNewsPurgeDlg::method() const
{
    // Weeks is the answer whenever neither of the other two buttons is checked.
    return byStories_->isChecked() ? NewsPurgeMethod::Stories
                                   : byDate_->isChecked() ? NewsPurgeMethod::Date : NewsPurgeMethod::Weeks;
}

uint32_t CNewsPurgeDlg::limit() const
{
    switch (method()) {
    case NewsPurgeMethod::Stories: return uint32_t(ReadWholeNumberField(*stories_));
    // When ReadDate gives 0, the control's own date member is used instead.
    case NewsPurgeMethod::Date: return date_->ReadDate() ? date_->ReadDate() : date_->date;
    default: return uint32_t(ReadWholeNumberField(*weeks_));
    }
}

// Each button is set explicitly, and only the chosen method's field is enabled.
void CNewsPurgeDlg::SetMethod(NewsPurgeMethod m)
{
    byWeeks_->setChecked(m == NewsPurgeMethod::Weeks);
    byStories_->setChecked(m == NewsPurgeMethod::Stories);
    byDate_->setChecked(m == NewsPurgeMethod::Date);
    weeks_->setEnabled(m == NewsPurgeMethod::Weeks);
    stories_->setEnabled(m == NewsPurgeMethod::Stories);
    date_->EnableWindow(m == NewsPurgeMethod::Date);
    Reestimate();
}

void CNewsPurgeDlg::SetWeeks(const QString& text)
{
    SetLimit(*weeks_, text, kMostWeeks, lastWeeks_);
}

void CNewsPurgeDlg::SetStories(const QString& text)
{
    SetLimit(*stories_, text, kMostStories, lastStories_);
}

// Example: with most 999 and last "52", typing "1000" puts "52" back and tells the refusal. An
// empty or partial entry stays, because no number is read from it. Either way, last then takes the
// field's text.
void CNewsPurgeDlg::SetLimit(QLineEdit& field, const QString& text, int most, QString& last)
{
    field.setText(text);
    const std::optional<int> typed = WholeNumberInField(field);
    if (typed && *typed > most) {
        field.setText(last);
        TellRefusedKey(field, QStringLiteral("Not taken: this limit is at most %1.").arg(most));
    }
    last = field.text();
    Reestimate();
}

void CNewsPurgeDlg::accept()
{
    // The date method has no whole-number field to check.
    QLineEdit* field = method() == NewsPurgeMethod::Stories ? stories_ : method() == NewsPurgeMethod::Weeks ? weeks_ : nullptr;
    // A field that fails the check keeps the dialog open.
    if (field && !CheckFigureField(*field))
        return;
    QDialog::accept();
}

QString CNewsPurgeDlg::estimateText() const { return before_->text() + QLatin1Char('\n') + after_->text(); }

void CNewsPurgeDlg::Reestimate()
{
    const std::vector<bool> gone = TheNewsDatabase().purgeChoice(method(), limit(), GetTodayDate(0));
    const NewsPurgeEstimate e = EstimateNewsPurge(gone, NewsFileBytes());
    before_->setText(QString::fromLatin1(StringPrintf("Before purge: %d stories, %.3f Mbytes", e.storiesBefore, e.mbytesBefore)));
    // The percent signs go in through %c, so the format string holds no literal percent.
    after_->setText(QString::fromLatin1(StringPrintf("After purge: %d stories (%.1f%c), %.3f Mbytes (%.1f%c)", e.storiesAfter,
                                                     Percent(e.storiesAfter, e.storiesBefore), '%', e.mbytesAfter,
                                                     Percent(e.mbytesAfter, e.mbytesBefore), '%')));
}

} // namespace qv
