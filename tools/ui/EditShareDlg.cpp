// The share editor's sheet, pages and small dialogs.
#include "tools/ui/EditShareDlg.h"

#include "core/DateText.h"
#include "core/SystemDate.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtText.h"
#include "shell/ui/DateEdit.h"
#include "shell/ui/DialogHelp.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/RefusedKey.h"
#include "shell/ui/PriceListBox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <climits>
#include <cmath>
#include <cstdio>

namespace qv {
namespace {

// Passed to setMaxLength on the name field.
constexpr int kNameLimit = 40;
// NMS upper bound, used both by the field's TakeNumber and by Read's own range test.
constexpr double kMostNms = 999;
constexpr double kMostShares = 1e15;
// The text in CPriceAdjustDlg::accept spells out these bounds, so the message must change along
// with them.
constexpr double kLeastFactor = 0.0001, kMostFactor = 100000;
// CAnomalyLevelDlg's label and its error text both state this 1 to 90 range.
constexpr int kLeastAnomaly = 1, kMostAnomaly = 90;
// Shared by SetStart and CPriceAdjustDlg::accept.
constexpr const char* kInvalidDate = "The date entered was out of range or invalid. Please re-enter the date";

CEditSharePrice::AdjustChooser& AdjustChooser()
{
    // A function-local static set by SetAdjustChooser. When it is set, Adjust calls it in place of
    // CPriceAdjustDlg, and an empty optional stands for Cancel.
    static CEditSharePrice::AdjustChooser chooser;
    return chooser;
}

QComboBox* CodeCombo(const CodeList& list, uint8_t code, int id, QWidget* parent)
{
    // Items are added in list.texts order, so a combo index is also an index into list.codes,
    // which CodeOf relies on.
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::number(id));
    for (const char* text : list.texts)
        combo->addItem(QString::fromLatin1(text));
    combo->setCurrentIndex(list.IndexOf(code));
    return combo;
}

uint8_t CodeOf(const CodeList& list, const QComboBox* combo)
{
    const int index = combo->currentIndex();
    // No selection (-1) or an index past the codes falls back to codes[0].
    return index >= 0 && size_t(index) < list.codes.size() ? list.codes[size_t(index)] : list.codes[0];
}

QLineEdit* Field(int id, const QString& text, QWidget* parent)
{
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(QString::number(id));
    return field;
}

// The same decimals are used for every number field's TakeNumber and for the text Number writes
// back into them.
constexpr int kFieldDecimals = 4;

// Never with an exponent, which the fields do not take: as short as reads back the same float.
QString Number(float value) { return ShortFigureText(value, kFieldDecimals); }

// The weekday and date of an element counted from the first date.
PackedDate DateOfElement(PackedDate first, int element)
{
    // Each element is one NextWeekday step from first, so element 0 is first itself. A zero date
    // stops the walk and is returned, and the cost grows with the element.
    PackedDate date = first;
    for (int i = 0; i < element && date; ++i)
        date = NextWeekday(date);
    return date;
}

} // namespace

// A zero Sedol, share count or NMS shows as an empty field, and Read turns an empty field back
// into 0.
CEditShareFun::CEditShareFun(const ShareFundamentals& f, QWidget* parent)
    : QWidget(parent), name_(Field(kName, FromCp1252(f.name), this)),
      sedol_(Field(kSedol, f.sedol ? WholeFigureText(f.sedol) : QString(), this)),
      shares_(Field(kShares, f.numShares != 0 ? Number(f.numShares) : QString(), this)),
      nms_(Field(kNms, f.nms != 0 ? Number(f.nms) : QString(), this)),
      type_(CodeCombo(ShareTypeList(), f.codes.type, kType, this)),
      listing_(CodeCombo(ListingList(), f.codes.listing, kListing, this)),
      currency_(CodeCombo(CurrencyList(), f.codes.currency, kCurrency, this)),
      event_(CodeCombo(EventList(), f.codes.event, kEvent, this))
{
    setObjectName(QStringLiteral("534"));
    name_->setMaxLength(kNameLimit);
    // Whole numbers up to INT_MAX, to match the int that WholeNumberInField gives back.
    TakeWholeNumber(*sedol_, 0, INT_MAX);
    TakeNumber(*shares_, 0, kMostShares, kFieldDecimals);
    TakeNumber(*nms_, 0, kMostNms, kFieldDecimals);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Name"), name_);
    form->addRow(QStringLiteral("Sedol"), sedol_);
    form->addRow(QString(), new QLabel(QStringLiteral("Enter without hyphens"), this));
    form->addRow(QStringLiteral("Number of shares"), shares_);
    form->addRow(QStringLiteral("NMS"), nms_);
    form->addRow(QString(), new QLabel(QStringLiteral("Normally 150, 100, 75, 50, 15, 10, 5, 3, 2, 1 or 0.5"), this));
    form->addRow(QStringLiteral("Share type"), type_);
    form->addRow(QStringLiteral("Listing"), listing_);
    form->addRow(QStringLiteral("Currency"), currency_);
    form->addRow(QStringLiteral("Event type"), event_);
}

QLineEdit* CEditShareFun::field(int id) const
{
    for (QLineEdit* f : {name_, sedol_, shares_, nms_})
        if (f->objectName() == QString::number(id))
            return f;
    return nullptr;
}

QComboBox* CEditShareFun::list(int id) const
{
    for (QComboBox* c : {type_, listing_, currency_, event_})
        if (c->objectName() == QString::number(id))
            return c;
    return nullptr;
}

// Returns nullopt after showing its own message; CEditShare::accept then keeps the dialog open on
// this page.
std::optional<ShareFundamentals> CEditShareFun::Read() const
{
    ShareFundamentals f;
    f.name = ToCp1252(name_->text().trimmed());
    // The name is checked first, so a blank name is reported even when the number fields are also
    // wrong.
    if (f.name.empty()) {
        ShowMessage("Please give this share a name", {}, MsgButtons::Ok, MsgIcon::Exclamation);
        return std::nullopt;
    }
    const std::optional<int> sedol = WholeNumberInField(*sedol_);
    // An empty field counts as 0; text that does not parse fails, so "12-34" fails while "" gives
    // Sedol 0.
    const bool ok = sedol || sedol_->text().trimmed().isEmpty();
    f.sedol = uint32_t(sedol.value_or(0));
    const std::optional<double> shares = NumberInField(*shares_);
    const bool sharesOk = shares || shares_->text().trimmed().isEmpty();
    f.numShares = float(shares.value_or(0));
    const std::optional<double> nms = NumberInField(*nms_);
    const bool nmsOk = nms || nms_->text().trimmed().isEmpty();
    f.nms = float(nms.value_or(0));
    // One message covers all three number fields. NMS is range-checked here as well as by the
    // field.
    if (!ok || !sharesOk || !nmsOk || f.nms < 0 || f.nms > kMostNms || f.numShares < 0) {
        ShowMessage("Please enter the Sedol, the number of shares and the NMS (0 to 999) as numbers", {},
                    MsgButtons::Ok, MsgIcon::Exclamation);
        return std::nullopt;
    }
    // Reading the codes cannot fail, so it comes after every check.
    f.codes.type = CodeOf(ShareTypeList(), type_);
    f.codes.listing = CodeOf(ListingList(), listing_);
    f.codes.currency = CodeOf(CurrencyList(), currency_);
    f.codes.event = CodeOf(EventList(), event_);
    return f;
}

CEditSharePrice::CEditSharePrice(EditedItem& item, QWidget* parent)
    : QWidget(parent), item_(item), list_(new CPriceListBox(this)), start_(new CDateEdit(this))
{
    setObjectName(QStringLiteral("535"));
    list_->setObjectName(QStringLiteral("1542"));
    // Each row shows the weekday abbreviation, a tab and a space-padded day and month with a
    // two-digit year; day 3 of month 7 in year 05 reads " 3/ 7/05". snprintf cuts the text at 31
    // characters.
    list_->setDayText([this](int element) {
        const PackedDate date = DateOfElement(item_.firstDate, element);
        char text[32];
        std::snprintf(text, sizeof text, "%.*s\t%2i/%2i/%02i", int(DayAbbreviation(WeekdayOf(date)).size()),
                      DayAbbreviation(WeekdayOf(date)).data(), DayOfMonth(date), MonthOfYear(date), TwoDigitYear(date));
        return QString::fromLatin1(text);
    });
    list_->setAnomalyLevelDialog(RunAnomalyLevelDialog);
    start_->Create(1829, this, QRect(0, 0, 220, 24), nullptr, item_.firstDate);
    start_->setMinimumWidth(220);
    // Makes a side button whose object name is its id, with a tooltip and a click that runs the
    // given member.
    auto button = [this](int id, const char* text, const char* tip, void (CEditSharePrice::*run)()) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::number(id));
        b->setToolTip(QString::fromLatin1(tip));
        connect(b, &QPushButton::clicked, this, run);
        return b;
    };
    auto* side = new QVBoxLayout;
    side->addWidget(button(1555, "Adjust", "Adjust all share prices before the selected date", &CEditSharePrice::Adjust));
    side->addWidget(button(1506, "Interpolate", "Interpolate missing figures", &CEditSharePrice::Interpolate));
    side->addWidget(button(1510, "Next anomaly", "Find the next price anomaly", &CEditSharePrice::NextAnomaly));
    auto* startBox = new QGroupBox(QStringLiteral(" New start date "), this);
    auto* startLayout = new QVBoxLayout(startBox);
    startLayout->addWidget(start_);
    startLayout->addWidget(button(1535, "Set", "", &CEditSharePrice::SetStart));
    side->addWidget(startBox);
    side->addWidget(new QLabel(QStringLiteral("Price (pence) or value: type over a price to change it;\ntype M to "
                                              "mark a day missing, H or C to mark it closed"),
                               this));
    side->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(side);
    // Fills the list once so it shows the prices as soon as the page opens.
    Refill();
}

void CEditSharePrice::SetAdjustChooser(AdjustChooser chooser) { qv::AdjustChooser() = std::move(chooser); }

// Adjust, Interpolate and SetStart each change item_ and then call this, so the list always draws
// from the current prices.
void CEditSharePrice::Refill()
{
    list_->setPrices(item_.prices.data(), int(item_.prices.size()));
    list_->refillRows();
}

int CEditSharePrice::SelectedElement() const
{
    const int row = list_->currentRow();
    // The row goes through the list's elementOfRow instead of being used as the element; with no
    // current row the result is -1.
    return row < 0 ? -1 : list_->elementOfRow(row);
}

void CEditSharePrice::Adjust()
{
    const int element = SelectedElement();
    if (element < 0) {
        ShowMessage("Select the first date to adjust from", {}, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    std::optional<Adjustment> chosen;
    // The date of the selected row is offered as the starting date, and the user may change it in
    // the dialog.
    const PackedDate date = DateOfElement(item_.firstDate, element);
    if (qv::AdjustChooser()) {
        chosen = qv::AdjustChooser()(date);
    } else {
        CPriceAdjustDlg dialog(date, this);
        if (RunModalDialog(dialog) == QDialog::Accepted)
            chosen = Adjustment{dialog.date(), dialog.multiplier()};
    }
    if (!chosen)
        return;
    // A date before the first day has no price to adjust.
    const std::optional<size_t> through = EntryOnOrBefore(item_.firstDate, chosen->date, item_.prices.size());
    if (!through)
        return;
    AdjustPrices(item_.prices, *through, chosen->multiplier);
    Refill();
}

void CEditSharePrice::Interpolate()
{
    // On false nothing changed, so the list is not refilled.
    if (!InterpolatePrices(item_.prices)) {
        ShowMessage("No interpolation done", {}, MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    Refill();
}

void CEditSharePrice::NextAnomaly()
{
    const int element = SelectedElement();
    // The search starts just after the selection, so pressing again steps to the next anomaly;
    // with no selection it starts at element 0. A cutoff of 20 becomes 0.2.
    const size_t from = element < 0 ? 0 : size_t(element) + 1;
    std::optional<size_t> found = FindNextAnomaly(item_.prices, from, AnomalyCutoff() / 100.0);
    if (!found) {
        char text[80];
        std::snprintf(text, sizeof text, "No anomalies found at %.1f%% cutoff", double(AnomalyCutoff()));
        ShowMessage(text, {}, MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    // If no row shows the found element, the selection stays where it was.
    for (int row = 0; row < list_->count(); ++row)
        if (list_->elementOfRow(row) == int(*found))
            list_->setCurrentRow(row);
}

void CEditSharePrice::SetStart()
{
    // ReadDate gives 0 for a date it cannot read.
    const PackedDate date = start_->ReadDate();
    if (date == 0) {
        ShowMessage(kInvalidDate, {}, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    // The first call passes false. AskToDelete asks the user, and only after a Yes is the call
    // repeated with true; No leaves item_ unchanged.
    StartDateResult result = SetStartDate(item_, date, false);
    if (result == StartDateResult::AskToDelete) {
        // item_.firstDate still holds the old start here, because no change has been made yet.
        const std::string question = "Do you want to delete the data between " + FormatDate(item_.firstDate) +
                                     " and " + FormatDate(date);
        if (ShowMessage(question, {}, MsgButtons::YesNo, MsgIcon::Question, 1) != MsgAnswer::Yes)
            return;
        result = SetStartDate(item_, date, true);
    }
    // TooMany, from either call, stops without a refill.
    if (result == StartDateResult::TooMany) {
        ShowMessage("Would be too many data points", {}, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    Refill();
}

// The members are initialized in declaration order, so item_ must be declared before fun_ and
// price_, which are built from it.
CEditShare::CEditShare(const uint8_t* record, QWidget* parent)
    : QDialog(parent), item_(ReadEditedItem(record, GetTodayDate(0))), tabs_(new QTabWidget(this)),
      fun_(new CEditShareFun(item_.fundamentals, this)), price_(new CEditSharePrice(item_, this))
{
    setObjectName(QStringLiteral("533"));
    setWindowTitle(item_.fundamentals.name.empty() ? QStringLiteral("Edit share data")
                                                   : QStringLiteral("Edit ") + FromCp1252(item_.fundamentals.name));
    tabs_->addTab(fun_, QStringLiteral("Share fundamentals"));
    tabs_->addTab(price_, QStringLiteral("Share price"));
    QDialogButtonBox* buttons = OkCancelHelpButtons(*this, 0x20000 + 533);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
    resize(620, 520);
}

void CEditShare::accept()
{
    // Bad fundamentals switch to that tab and keep the dialog open, without rebuilding.
    std::optional<ShareFundamentals> fundamentals = fun_->Read();
    if (!fundamentals) {
        tabs_->setCurrentWidget(fun_);
        return;
    }
    item_.fundamentals = *fundamentals;
    // Only Built closes the dialog. Every other result shows its message, clears result_ so
    // record() holds no partial data, and shows the price tab.
    switch (RebuildEditedRecord(item_, result_)) {
    case RebuildResult::Built: QDialog::accept(); return;
    case RebuildResult::NoPrices:
        ShowMessage("There are no prices: type at least one", {}, MsgButtons::Ok, MsgIcon::Exclamation);
        break;
    case RebuildResult::TooLarge: ShowMessage("Prices too large", {}, MsgButtons::Ok, MsgIcon::Exclamation); break;
    case RebuildResult::TooMuchData:
        ShowMessage("Too much data\n\nNothing was changed", {}, MsgButtons::Ok, MsgIcon::Exclamation);
        break;
    }
    result_.clear();
    tabs_->setCurrentWidget(price_);
}

CPriceAdjustDlg::CPriceAdjustDlg(PackedDate date, QWidget* parent)
    : QDialog(parent), factor_(Field(kFactor, FigureText(1.0, 1), this)),
      multiply_(new QRadioButton(QStringLiteral("Multiply"), this)),
      divide_(new QRadioButton(QStringLiteral("Divide"), this)), dateField_(new CDateEdit(this)), date_(date)
{
    setObjectName(QStringLiteral("379"));
    setWindowTitle(QStringLiteral("Set price adjustment"));
    // The factor starts at 1.0 with Multiply checked.
    TakeNumber(*factor_, kLeastFactor, kMostFactor, kFieldDecimals);
    multiply_->setObjectName(QString::number(kMultiply));
    divide_->setObjectName(QString::number(kDivide));
    multiply_->setChecked(true);
    auto* group = new QButtonGroup(this);
    group->addButton(multiply_);
    group->addButton(divide_);
    auto* dateBox = new QGroupBox(QStringLiteral(" Adjust prices before and on "), this);
    auto* dateLayout = new QVBoxLayout(dateBox);
    dateField_->Create(kDate, dateBox, QRect(0, 0, 200, 44), nullptr, date);
    dateField_->setMinimumSize(200, 44);
    dateLayout->addWidget(dateField_);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Factor"), this), 0, 0);
    grid->addWidget(factor_, 0, 1);
    grid->addWidget(multiply_, 1, 0);
    grid->addWidget(divide_, 1, 1);
    QDialogButtonBox* buttons = OkCancelHelpButtons(*this, 0x20000 + 379);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(dateBox);
    layout->addWidget(buttons);
}

void CPriceAdjustDlg::accept()
{
    const std::optional<double> typed = NumberInField(*factor_);
    const double factor = typed.value_or(0);
    // TakeNumber on the field is not relied on alone; the typed value is range-checked again here.
    if (!typed || factor < kLeastFactor || factor > kMostFactor) {
        ShowMessage("Please enter a factor between 0.0001 and 100000", {}, MsgButtons::Ok, MsgIcon::Exclamation);
        factor_->setFocus();
        return;
    }
    const PackedDate date = dateField_->ReadDate();
    if (date == 0) {
        ShowMessage(kInvalidDate, {}, MsgButtons::Ok, MsgIcon::Exclamation);
        dateField_->edit()->setFocus();
        return;
    }
    // Divide stores the reciprocal, so a factor of 4 with Divide gives a multiplier of 0.25.
    multiplier_ = divide_->isChecked() ? 1 / factor : factor;
    // date_ keeps the date passed in unless OK succeeds.
    date_ = date;
    QDialog::accept();
}

CAnomalyLevelDlg::CAnomalyLevelDlg(int level, QWidget* parent)
    : QDialog(parent), field_(Field(kLevel, WholeFigureText(level), this)), level_(level)
{
    // The field takes whole numbers from 1 to 90, the same range accept checks.
    TakeWholeNumber(*field_, kLeastAnomaly, kMostAnomaly);
    setObjectName(QStringLiteral("380"));
    setWindowTitle(QStringLiteral("Set anomaly level detection"));
    auto* text = new QLabel(QStringLiteral("This should be between 1 and 90.    It sets the percentage size of change "
                                           "that is detected as an anomaly."),
                            this);
    text->setWordWrap(true);
    QDialogButtonBox* buttons = OkCancelHelpButtons(*this, 0x20000 + 380);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(field_);
    layout->addWidget(text);
    layout->addWidget(buttons);
    setMinimumWidth(320);
}

void CAnomalyLevelDlg::accept()
{
    const std::optional<int> typed = WholeNumberInField(*field_);
    const int level = typed.value_or(0);
    // An empty field, text that does not parse or a level outside 1 to 90 keeps the dialog open
    // with focus in the field.
    if (!typed || level < kLeastAnomaly || level > kMostAnomaly) {
        ShowMessage("This should be between 1 and 90.", {}, MsgButtons::Ok, MsgIcon::Exclamation);
        field_->setFocus();
        return;
    }
    level_ = level;
    QDialog::accept();
}

std::optional<std::vector<uint8_t>> RunEditShare(const uint8_t* record)
{
    CEditShare sheet(record, QApplication::activeWindow());
    // On Cancel there is no record, so the caller keeps its own.
    if (RunModalDialog(sheet) != QDialog::Accepted)
        return std::nullopt;
    return sheet.record();
}

void RunAnomalyLevelDialog()
{
    CAnomalyLevelDlg dialog(AnomalyCutoff(), QApplication::activeWindow());
    // The cutoff changes only on OK, and NextAnomaly reads the new value on its next search.
    if (RunModalDialog(dialog) == QDialog::Accepted)
        AnomalyCutoff() = dialog.level();
}

} // namespace qv
