// The portfolio valuation report and its dates dialog.
#include "portfolio/ui/ValuationDlgs.h"

#include "core/CashAccounts.h"
#include "core/Database.h"
#include "core/Portfolio.h"
#include "core/PriceLookups.h"
#include "core/RecordLookup.h"
#include "core/SystemDate.h"
#include "lists/ui/ColumnDialogs.h"
#include "platform/qt/QtText.h"
#include "portfolio/HoldingsPass.h"
#include "portfolio/ReportHtml.h"
#include "portfolio/ui/CgtDisplays.h"
#include "shell/ui/DateEdit.h"
#include "shell/ui/DialogHelp.h"
#include "shell/ui/GridListBox.h"
#include "shell/ui/ModalDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {
namespace {

// Help topic ids: the dates dialog hands its id to OkCancelHelpButtons, and the report hands its
// id to InstallDialogHelp.
constexpr uint32_t kDatesHelp = 66095;
constexpr uint32_t kValuationHelp = 86534;

// Names the widget with its control id written as decimal text, so it can be found by that id. It
// returns the same pointer, so it can be used inside the constructors' member initializers.
template <typename W>
W* Named(W* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

// Column 0 keeps its default stop. Each percent sets the stop of the next column, counting from 1,
// at that share of the width, and right-aligns it. For example, width 800 with {45, 65, 85} gives
// stops 360, 520 and 680 at columns 1 to 3.
GridColumns Stops(int width, std::initializer_list<int> percents)
{
    GridColumns columns;
    size_t i = 1;
    for (int percent : percents) {
        columns.stops[i] = width * percent / 100;
        columns.formats[i++] = int(Qt::AlignRight);
    }
    return columns;
}

// The single-date grid has three numeric columns after the name (four in all) and the comparison
// grid has five (six in all). These match the 4 and 6 that Build passes to PadToColumns.
GridColumns SingleColumns(int width) { return Stops(width, {45, 65, 85}); }
GridColumns ComparisonColumns(int width) { return Stops(width, {40, 50, 64, 74, 88}); }

// With no portfolio, the inputs carry no transactions and no cash accounts, but the price lookup
// is still set. A share with no record prices at 0. Cash comes from each account whose kind equals
// the portfolio's number. Each closure holds the account and portfolio pointers and reads the
// balance only when it is called.
ValuationInputs InputsOf(const Portfolio* p, bool includeCash)
{
    ValuationInputs in;
    in.transactions = p ? p->transactions.get() : nullptr;
    in.includeCash = includeCash;
    in.pricePence = [](uint16_t shareId, uint8_t line, PackedDate date) -> double {
        uint8_t* record = FindShareRecord(shareId);
        return record ? GetRawPriceOnDate(record, line, date, true) : 0.0;
    };
    if (!p)
        return in;
    for (const CashAccount* a = CashAccounts().head; a; a = a->next)
        if (a->kind == int32_t(p->number))
            in.cash.push_back({a->name, [a, p](PackedDate date) { return CashBalanceAt(*a, p, date); }});
    return in;
}

} // namespace

// Every control is named by its id through Named. The two date fields start from the settings'
// valuation and comparison dates.
CValuationDates::CValuationDates(const ValuationSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings),
      latest_(Named(new QRadioButton(QStringLiteral("Latest valuation"), this), 2075)),
      onDate_(Named(new QRadioButton(QStringLiteral("Date"), this), 1546)),
      date_(MakeDialogDateField(this, 1856, settings.valuationDate, "1856")),
      comparison_(MakeDialogDateField(this, 1857, settings.comparisonDate, "1857")),
      compare_(Named(new QCheckBox(QStringLiteral("Compare value with value on"), this), 1825)),
      percent_(Named(new QRadioButton(QStringLiteral("Percent"), this), 1876)),
      absolute_(Named(new QRadioButton(QStringLiteral("Absolute change"), this), 1877)),
      cash_(Named(new QCheckBox(QStringLiteral("Include attached Cash balance(s) in valuation"), this), 2428))
{
    setObjectName(QStringLiteral("559"));
    setWindowTitle(QStringLiteral("Select valuation date or date range"));
    // Two pairs of choices in one dialog: each pair is its own group.
    for (auto pair : {std::pair{latest_, onDate_}, std::pair{percent_, absolute_}}) {
        // Qt makes radio buttons with the same parent exclusive all together; without these
        // groups, the date choice and the change-kind choice would clear each other.
        auto* group = new QButtonGroup(this);
        group->addButton(pair.first);
        group->addButton(pair.second);
    }
    (settings.useDate ? onDate_ : latest_)->setChecked(true);
    compare_->setChecked(settings.compare);
    (settings.changeAs == 1 ? absolute_ : percent_)->setChecked(true);
    // The box shows the effective choice, which combines the settings with the portfolio-wide
    // option, not the raw stored flag.
    cash_->setChecked(ValuationIncludesCash(settings, IncludeAttachedCashOption()));
    auto* grid = new QGridLayout;
    grid->addWidget(latest_, 0, 0);
    grid->addWidget(onDate_, 1, 0);
    grid->addWidget(date_, 1, 1);
    grid->addWidget(compare_, 2, 0);
    grid->addWidget(comparison_, 2, 1);
    auto* change = new QHBoxLayout;
    change->addWidget(percent_);
    change->addWidget(absolute_);
    grid->addLayout(change, 3, 1);
    grid->addWidget(cash_, 4, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(OkCancelHelpButtons(*this, kDatesHelp));
    // Only these three buttons change which fields are enabled. The percent and absolute buttons
    // are not connected.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{latest_, onDate_, compare_})
        connect(b, &QAbstractButton::toggled, this, [this] { UpdateEnabling(); });
    // Runs once now so the enabling matches the starting choices before any toggle happens.
    UpdateEnabling();
}

void CValuationDates::UpdateEnabling()
{
    // The valuation date can be edited only when a dated valuation is chosen. The comparison date
    // and the change kind can be edited only while comparing.
    date_->EnableWindow(onDate_->isChecked());
    comparison_->EnableWindow(compare_->isChecked());
    percent_->setEnabled(compare_->isChecked());
    absolute_->setEnabled(compare_->isChecked());
}

void CValuationDates::accept()
{
    settings_.useDate = onDate_->isChecked();
    // A field that reads as zero keeps the date held before, so an unreadable entry never stores a
    // zero date.
    if (const PackedDate d = date_->ReadDate())
        settings_.valuationDate = d;
    if (const PackedDate d = comparison_->ReadDate())
        settings_.comparisonDate = d;
    settings_.compare = compare_->isChecked();
    // 1 means absolute change and 0 means percent; Build passes changeAs == 0 as the percent flag.
    settings_.changeAs = absolute_->isChecked() ? 1 : 0;
    // A box left as it opened keeps following the portfolio option.
    if (cash_->isChecked() != ValuationIncludesCash(settings_, IncludeAttachedCashOption()))
        settings_.includeCash = cash_->isChecked();
    QDialog::accept();
}

// The report holds the settings it last ran with, not the report itself. On the first open with no
// valuation date, both dates are seeded from GetLatestTradingDate, with 0 for the valuation date
// and 1 for the comparison date.
CPortfolioValuation::CPortfolioValuation(const Portfolio* portfolio, const std::string& face, QWidget* parent)
    : QDialog(parent), portfolio_(portfolio), face_(face), name_(portfolio ? portfolio->name.str() : std::string()),
      list_(Named(new CGridListBox(true, this), 1888))
{
    setObjectName(QStringLiteral("572"));
    setWindowTitle(QStringLiteral("Portfolio %1 valuation").arg(FromCp1252(name_)));
    resize(760, 480);
    QPushButton* dates = ReportButton("Dates", 26413, this);
    QPushButton* print = ReportButton("Print", 26414, this);
    QPushButton* save = ReportButton("Save", 26415, this);
    QPushButton* chart = ReportButton("Chart", 26416, this);
    QPushButton* close = ReportButton("Close", 2, this);
    QPushButton* help = ReportButton("Help", 9, this);
    save->setEnabled(false);
    chart->setEnabled(false);
    LayOutReport(*this, list_, {dates, print, save, chart}, {close, help});
    connect(dates, &QPushButton::clicked, this, [this] { ChooseDates(); });
    connect(print, &QPushButton::clicked, this, [this] { Print(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    InstallDialogHelp(*this, kValuationHelp, help);
    ValuationSettings& settings = CurrentValuationSettings();
    if (settings.valuationDate == 0) {
        settings.valuationDate = GetLatestTradingDate(0);
        settings.comparisonDate = GetLatestTradingDate(1);
    }
    Build();
}

// Reads the shared settings each time, so a change accepted in ChooseDates shows on the next call.
// An undated valuation uses LatestDatabaseDate. The column callback and the padded width (6 or 4)
// are chosen together, so each row fills every stop.
void CPortfolioValuation::Build()
{
    const ValuationSettings& settings = CurrentValuationSettings();
    const ValuationInputs in = InputsOf(portfolio_, ValuationIncludesCash(settings, IncludeAttachedCashOption()));
    const PackedDate date = settings.useDate ? settings.valuationDate : LatestDatabaseDate;
    if (settings.compare) {
        lines_ = ComparisonValuation(in, date, settings.comparisonDate, settings.changeAs == 0);
        list_->SetColumnCallback(ComparisonColumns);
    } else {
        // The latest valuation counts the cash as it stands today, a dated one as it stood that day.
        const PackedDate cashDate = settings.useDate ? date : std::max(date, PackedDate(GetTodayDate(0)));
        lines_ = SingleDateValuation(in, ValuationDay(date), cashDate);
        list_->SetColumnCallback(SingleColumns);
    }
    FillGridList(*list_, PadToColumns(lines_, settings.compare ? 6 : 4, 3));
}

// The dialog edits its own copy of the settings, which is written back only on Accept. The grid is
// rebuilt either way.
void CPortfolioValuation::ChooseDates()
{
    CValuationDates dialog(CurrentValuationSettings(), this);
    if (RunModalDialog(dialog) == QDialog::Accepted)
        CurrentValuationSettings() = dialog.settings();
    Build();
}

void CPortfolioValuation::Print()
{
    // Prints lines_ from the last Build, before padding, so the printout follows the dates the
    // grid was built with.
    file_.Print(ValuationHtmlReport(lines_, name_), face_);
}

} // namespace qv
