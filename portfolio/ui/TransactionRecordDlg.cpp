// The transaction record dialog.
#include "portfolio/ui/TransactionRecordDlg.h"

#include "core/DateText.h"
#include "core/FormatNumber.h"
#include "core/StringPrintf.h"
#include "core/TransactionTypes.h"
#include "lists/CellContext.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtText.h"
#include "shell/FrameDialogSeams.h"
#include "shell/ui/DateEdit.h"
#include "shell/ui/DialogHelp.h"
#include "shell/ui/RefusedKey.h"
#include "shell/ui/ScreenFit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qv {
namespace {

namespace C = TransactionControl;

// Help ids passed to OkCancelHelpButtons and ShowDialogHelp.
constexpr uint32_t kRecordHelp = 0x20000 + 221;
constexpr uint32_t kGainsHelp = 0x20000 + 26417;
// Bounds each figure field to ±1e12; the CGT amount fields take 0..1e12.
constexpr double kMostAmount = 1e12;
constexpr uint16_t kPortfolioOptionsPage = 0x0004; // "Portfolios && Transactions"
constexpr const char* kRebasingNote =
    "If you held shares before 1965 you could elect for them all to be rebase for CGT.\n\nThe same applies to "
    "1982.\n\nIf no election was made the smallest CGT gain or loss should be selected.\n\nFor details please refer "
    "to an accountant.";

// Sets the object name to the decimal id; RaiseTransactionFigure finds fields by these names.
template <typename W>
W* Named(W* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

QString Number(double value) { return ShortFigureText(value, 4); }

// A null edit reads as 0, so NumberEdited still has a value when no field matched its id.
double Value(const QLineEdit* edit) { return edit ? ReadNumberField(*edit) : 0; }

// ApplyLayout shows no charge fields at all for these types.
bool HidesAllCharges(int type) { return type == 8 || type == 10 || TranIsOrder(type) || TranIsSplit(type); }
// Types 9 and 3 keep the broker charge field but hide stamp and levy.
bool HidesStampAndLevy(int type) { return type == 9 || type == 3; }

} // namespace

// Types 6 and 7 default to pounds and the rest to pence. The stored OtherUnit flag marks a
// departure from that default, so the shown unit is the default XORed with the flag: type 6 with
// the flag set shows pence.
bool TypeDefaultsToPounds(int type) { return type == 6 || type == 7; }

CTransactionRecord::CTransactionRecord(const TransactionDialogSetup& setup, QWidget* parent)
    : QDialog(parent), setup_(setup)
{
    setObjectName(QStringLiteral("221"));
    setWindowTitle(setup.editing ? QStringLiteral("Edit a transaction") : QStringLiteral("Record a transaction"));
    figures_.type = setup.type;
    figures_.previousHolding = setup.previousHolding;
    // A new number equal to the previous holding is a split ratio of 1 until a split figure is
    // typed.
    figures_.newNumber = setup.previousHolding;

    auto* grid = new QGridLayout;
    int row = 0;
    // A label given an id is registered, so ApplyLayout can hide or relabel it with its field;
    // rows with id 0 keep their text and stay shown.
    auto addRow = [&](const QString& label, QWidget* field, int labelId = 0) {
        auto* l = new QLabel(label, this);
        if (labelId)
            labels_.push_back({labelId, l});
        grid->addWidget(l, row, 0);
        grid->addWidget(field, row++, 1);
    };
    addRow(QStringLiteral("Portfolio"), new QLabel(FromCp1252(setup.portfolioName), this));
    addRow(QStringLiteral("Share"), new QLabel(FromCp1252(setup.shareName), this));
    line_ = Named(new QComboBox(this), C::Line);
    for (const auto& l : setup.lines)
        line_->addItem(FromCp1252(l.text), int(l.shareType));
    // The clamp keeps the index within the lines offered. With no lines the box stays empty and
    // its index is -1, which accept handles when building the answer.
    line_->setCurrentIndex(std::clamp(setup.line, 0, std::max(line_->count() - 1, 0)));
    addRow(QStringLiteral("Share type"), line_);
    type_ = Named(new QComboBox(this), C::Type);
    for (int item = 0; item < kTransactionTypeItems; ++item)
        type_->addItem(QString::fromLatin1(TransactionTypeName(TransactionTypeOfItem(item))));
    type_->setCurrentIndex(TransactionItemOfType(setup.type));
    addRow(QStringLiteral("Transaction"), type_);
    date_ = new CDateEdit(this);
    date_->Create(C::Date, this, QRect(0, 0, 220, 24), nullptr, setup.date);
    date_->setMinimumWidth(220);
    addRow(QStringLiteral("Date"), date_);

    // The order here fixes the order of numbers_: Previous is first, and the read-only step below
    // relies on that.
    const struct {
        int id;
        const char* label;
    } kNumbers[] = {{C::Previous, "Previous holding"}, {C::Shares, "Num. of shares"}, {C::Price, "Price per share"},
                    {C::Broker, "Broker charges"},    {C::Stamp, "Stamp"},           {C::Levy, "Contract Levy"},
                    {C::Total, "Total value"},         {C::RateOrNew, "Tax rate %"},   {C::CreditOrRatio, "Tax credit"}};
    for (const auto& n : kNumbers) {
        QLineEdit* edit = AddNumber(n.id);
        // The price row pairs its edit with the two unit radios in one box, and the button group
        // makes them exclusive. Only pence's toggled signal is connected, which is enough because
        // either switch toggles pence.
        if (n.id == C::Price) {
            auto* box = new QWidget(this);
            auto* h = new QHBoxLayout(box);
            h->setContentsMargins(0, 0, 0, 0);
            pence_ = Named(new QRadioButton(QStringLiteral("Pence"), box), C::Pence);
            pounds_ = Named(new QRadioButton(QStringLiteral("Pounds"), box), C::Pounds);
            auto* units = new QButtonGroup(box);
            units->addButton(pence_);
            units->addButton(pounds_);
            h->addWidget(edit);
            h->addWidget(pence_);
            h->addWidget(pounds_);
            addRow(QString::fromLatin1(n.label), box, n.id);
            connect(pence_, &QRadioButton::toggled, this, [this] { ShowFigures(); });
            continue;
        }
        addRow(QString::fromLatin1(n.label), edit, n.id);
    }
    // Previous holding is shown for reference only and can't be typed in.
    numbers_.front().second->setReadOnly(true);
    hiddenCharges_ = new QLabel(this);
    grid->addWidget(hiddenCharges_, row++, 1);
    splitText_ = new QLabel(this);
    splitText_->setWordWrap(true);
    grid->addWidget(splitText_, row++, 0, 1, 2);

    cash_ = Named(new QComboBox(this), C::Cash);
    cash_->addItem(QStringLiteral("<< none >>"), 0);
    for (const auto& a : setup.accounts)
        cash_->addItem(FromCp1252(a.name), int(a.number));
    // findData gives -1 for an account not offered, and max turns that into "<< none >>".
    cash_->setCurrentIndex(std::max(cash_->findData(int(setup.cashAccount)), 0));
    addRow(QStringLiteral("Cash Account"), cash_, C::Cash);
    reference_ = Named(new QLineEdit(this), C::Reference);
    reference_->setMaxLength(19);
    addRow(QStringLiteral("Reference"), reference_);
    note_ = Named(new QLineEdit(this), C::Note);
    note_->setMaxLength(200);
    addRow(QStringLiteral("Note 1"), note_);

    gains_ = new QGroupBox(this);
    auto* g = new QGridLayout(gains_);
    ignore_ = Named(new QCheckBox(QStringLiteral("Ignore in CGT calculations"), gains_), C::Ignore);
    ignorePounds_ = Named(new QCheckBox(QStringLiteral("Ignore \xA3"), gains_), C::IgnorePounds);
    ignoredAmount_ = Named(new QLineEdit(gains_), C::IgnoredAmount);
    smallReceipt_ =
        Named(new QCheckBox(QStringLiteral("Treat as a 'small receipt' in CGT calculation"), gains_), C::SmallReceipt);
    historic_ = Named(new QRadioButton(QStringLiteral("Historic cost"), gains_), C::Historic);
    base1965_ = Named(new QRadioButton(QStringLiteral("Value per share on 6th April 1965"), gains_), C::Base1965);
    base1982_ = Named(new QRadioButton(QStringLiteral("Value per share on 31st March 1982"), gains_), C::Base1982);
    value1965_ = Named(new QLineEdit(gains_), C::Value1965);
    value1982_ = Named(new QLineEdit(gains_), C::Value1982);
    historic_->setChecked(true);
    for (QLineEdit* amount : {ignoredAmount_, value1965_, value1982_})
        TakeNumber(*amount, 0, kMostAmount, 4);
    for (QLineEdit* amount : {ignoredAmount_, value1965_, value1982_})
        amount->setMinimumWidth(amount->fontMetrics().horizontalAdvance(QStringLiteral("000000000.00")));
    g->addWidget(ignore_, 0, 0, 1, 2);
    g->addWidget(ignorePounds_, 1, 0);
    g->addWidget(ignoredAmount_, 1, 1);
    g->addWidget(smallReceipt_, 2, 0, 1, 2);
    g->addWidget(historic_, 3, 0);
    g->addWidget(base1965_, 4, 0);
    g->addWidget(value1965_, 4, 1);
    g->addWidget(base1982_, 5, 0);
    g->addWidget(value1982_, 5, 1);
    auto* note = new QLabel(QString::fromLatin1(kRebasingNote), gains_);
    note->setWordWrap(true);
    g->addWidget(note, 6, 0, 1, 2);
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(ignore_), static_cast<QAbstractButton*>(ignorePounds_),
                               static_cast<QAbstractButton*>(historic_), static_cast<QAbstractButton*>(base1965_),
                               static_cast<QAbstractButton*>(base1982_)})
        connect(b, &QAbstractButton::toggled, this, [this] { UpdateGainsChoices(); });

    auto* side = new QHBoxLayout;
    auto* options = Named(new QPushButton(QStringLiteral("Options"), this), C::Options);
    // The button is enabled only when the options sheet is set; OpenOptions prefers the portfolio
    // view sheet when that one exists.
    options->setEnabled(bool(FrameDialogs().optionsSheet));
    connect(options, &QPushButton::clicked, this, [this] { OpenOptions(); });
    gainsButton_ = Named(new QPushButton(this), C::ShowGains);
    connect(gainsButton_, &QPushButton::clicked, this, [this] { ToggleGains(); });
    auto* gainsHelp = Named(new QPushButton(QStringLiteral("Help on CGT"), this), C::GainsHelp);
    connect(gainsHelp, &QPushButton::clicked, this, [] { ShowDialogHelp(kGainsHelp); });
    for (QPushButton* b : {options, gainsButton_, gainsHelp}) {
        // With autoDefault off, Enter still goes to OK rather than to these buttons.
        b->setAutoDefault(false);
        side->addWidget(b);
    }

    // The capital gains part stands beside the fields: below them it made the dialog taller than a
    // 1000-pixel screen, which then squeezed the fields over one another.
    auto* body = new QHBoxLayout;
    body->addLayout(grid);
    body->addWidget(gains_, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(side);
    layout->addWidget(OkCancelHelpButtons(*this, kRecordHelp));
    InstallControlHelp(*this);

    // These signals are connected after the type and date are first set. A TypeChanged during
    // construction would reset figures_ and lose the record's figures.
    connect(type_, &QComboBox::currentIndexChanged, this, [this] { TypeChanged(); });
    connect(date_->edit(), &QLineEdit::textChanged, this, [this] { DateChanged(); });

    const TransactionDialogOptions& defaults = TransactionDialogDefaults();
    // An existing record brings its own figures and flags. A new one takes its unit from the saved
    // defaults; a dividend (type 3) starts with shares equal to the holding and a 10% tax rate,
    // and debit types start at the latest price.
    if (setup.record) {
        FillFromRecord(*setup.record);
    } else {
        const bool switched = setup.type == 3 ? defaults.dividendOtherUnit : defaults.otherUnit;
        // The type default is flipped by the saved switch: type 6 with no switch gives pounds, and
        // type 1 with the switch set also gives pounds.
        const bool inPounds = TypeDefaultsToPounds(setup.type) != switched;
        (inPounds ? pounds_ : pence_)->setChecked(true);
        if (setup.type == 3) {
            figures_.shares = setup.previousHolding;
            figures_.taxRate = 10;
        } else if (TranIsDebit(setup.type)) {
            figures_.price = setup.latestPrice;
        }
        figures_.Recompute();
    }
    // typeShown_ lets TypeChanged ignore reselecting the type already shown.
    typeShown_ = figures_.type;
    ApplyLayout();
    // Runs UpdateGainsChoices for the opening date, enabling the rebasing choices that date
    // allows.
    DateChanged();
}

// textEdited fires only on user typing, not on setText, so ShowFigures can rewrite fields without
// re-entering NumberEdited.
QLineEdit* CTransactionRecord::AddNumber(int id)
{
    auto* edit = Named(new QLineEdit(this), id);
    TakeNumber(*edit, -kMostAmount, kMostAmount, 6);
    connect(edit, &QLineEdit::textEdited, this, [this, id] { NumberEdited(id); });
    numbers_.push_back({id, edit});
    return edit;
}

void CTransactionRecord::FillFromRecord(const TransactionFields& r)
{
    figures_.type = r.type;
    figures_.shares = r.shares;
    // A split has no price; its ratio sets the new number, so 100 held at ratio 2 gives 200.
    figures_.price = TranIsSplit(r.type) ? 0 : r.price;
    figures_.broker = r.brokerCharge;
    figures_.stamp = r.stampDuty;
    figures_.levy = r.contractLevy;
    figures_.taxRate = r.taxCreditRate;
    figures_.ratio = TranIsSplit(r.type) ? r.splitRatio : 1;
    figures_.newNumber = figures_.previousHolding * figures_.ratio;
    figures_.sharesTyped = true;
    figures_.Recompute();
    // After Recompute, the stored amount replaces the computed total, except for dividends and
    // splits, so the total shown is the one recorded.
    if (r.type != 3 && !TranIsSplit(r.type))
        figures_.total = r.amount;
    const bool inPounds = TypeDefaultsToPounds(r.type) != bool(r.flags & TransactionFlag::OtherUnit);
    (inPounds ? pounds_ : pence_)->setChecked(true);
    note_->setText(FromCp1252(r.texts[1]));
    // The reference array need not end in a terminator, so strnlen stops at the array's size.
    const auto* ref = reinterpret_cast<const char*>(r.reference.data());
    reference_->setText(FromCp1252(std::string(ref, strnlen(ref, r.reference.size()))));
    ignore_->setChecked(r.flags & TransactionFlag::IgnoreInGains);
    ignorePounds_->setChecked(r.flags & TransactionFlag::IgnorePounds);
    smallReceipt_->setChecked(r.flags & TransactionFlag::SmallReceipt);
    ignoredAmount_->setText(Number(r.ignoredAmount));
    value1965_->setText(Number(r.value1965));
    value1982_->setText(Number(r.value1982));
    (r.gainsBase == 1 ? base1965_ : r.gainsBase == 2 ? base1982_ : historic_)->setChecked(true);
    cash_->setCurrentIndex(std::max(cash_->findData(int(r.cashAccount)), 0));
}

// Gives false before the radios exist, which is while the fields are still being built.
bool CTransactionRecord::PriceInPence() const { return pence_ && pence_->isChecked(); }

void CTransactionRecord::TypeChanged()
{
    const int type = TransactionTypeOfItem(type_->currentIndex());
    // An unreadable type or the type already shown changes nothing. Otherwise every figure but the
    // previous holding is cleared and the unit is reset from the defaults.
    if (type < 0 || type == typeShown_)
        return;
    typeShown_ = type;
    const double previous = figures_.previousHolding;
    figures_ = {};
    figures_.type = type;
    figures_.previousHolding = previous;
    figures_.newNumber = previous;
    const TransactionDialogOptions& defaults = TransactionDialogDefaults();
    const bool switched = type == 3 ? defaults.dividendOtherUnit : defaults.otherUnit;
    (TypeDefaultsToPounds(type) != switched ? pounds_ : pence_)->setChecked(true);
    ApplyLayout();
    UpdateGainsChoices();
}

void CTransactionRecord::ApplyLayout()
{
    const int type = figures_.type;
    const ExpensesOption expenses = TransactionDialogDefaults().expenses;
    const bool order = TranIsOrder(type), split = TranIsSplit(type), dividend = type == 3;
    // Sets the visibility of each number field and label with this id, relabelling when a label is
    // given; the price field also carries its unit radios.
    auto show = [this](int id, bool on, const char* label = nullptr) {
        for (auto& [n, edit] : numbers_)
            if (n == id)
                edit->setVisible(on);
        for (auto& [n, l] : labels_)
            if (n == id) {
                l->setVisible(on);
                if (label)
                    l->setText(QString::fromLatin1(label));
            }
        if (id == C::Price) {
            pence_->setVisible(on);
            pounds_->setVisible(on);
        }
    };
    const bool cost = TranIsCostType(type);
    const char* priceLabel = cost ? "Cost per share" : "Price per share";
    std::string totalLabel = StringPrintf("Total %s", cost ? "cost" : "value");
    if (order) {
        // Order types 16 and 19 are quotes; the other orders are limits.
        const bool quote = type == 16 || type == 19;
        priceLabel = quote ? "Quote per share" : "Limit per share";
        totalLabel = quote ? "Estimated value" : "Target value";
    } else if (dividend) {
        priceLabel = "Net per share";
        totalLabel = "Total received";
    }
    // kHideExpenses hides every charge field. kShowExpenses folds all charges into the one broker
    // field labelled "Charges" and hides stamp and levy.
    const bool noCharges = HidesAllCharges(type) || expenses == kHideExpenses;
    const bool oneCharge = expenses == kShowExpenses;
    show(C::Previous, true, split ? "Prev. Number" : "Previous holding");
    show(C::Shares, !split, "Num. of shares");
    show(C::Price, !split && expenses != kHideExpenses, priceLabel);
    show(C::Total, !split, totalLabel.c_str());
    show(C::Broker, !noCharges, oneCharge ? "Charges" : "Broker charges");
    show(C::Stamp, !noCharges && !oneCharge && !HidesStampAndLevy(type));
    show(C::Levy, !noCharges && !oneCharge && !HidesStampAndLevy(type));
    show(C::RateOrNew, dividend || split, split ? "New Number" : "Tax rate %");
    show(C::CreditOrRatio, dividend || split, split ? "Ratio" : "Tax credit");
    // The cash label was registered under C::Cash when its row was added.
    for (auto& [n, l] : labels_)
        if (n == C::Cash)
            l->setVisible(!order && !split);
    cash_->setVisible(!order && !split);
    splitText_->setVisible(split);
    hiddenCharges_->setVisible(expenses == kHideExpenses && !HidesAllCharges(type));
    gains_->setVisible(TransactionDialogDefaults().showGains && !split);
    gainsButton_->setText(TransactionDialogDefaults().showGains ? QStringLiteral("Hide CGT") : QStringLiteral("Show CGT"));
    ShowFigures();
    UpdateGainsChoices();
    // The layout takes the shown and hidden parts in now, so that the dialog also shrinks to them.
    layout()->activate();
    adjustSize();
    // A layout that grows the shown dialog (the capital gains part) keeps its bottom on the screen;
    // wrapped texts settle their height a moment later, so the check runs again then.
    KeepOnScreen(*this);
    if (isVisible())
        QTimer::singleShot(0, this, [this] { KeepOnScreen(*this); });
}

// Rewrites each figure field from figures_, except the field the user is typing in (the typing id
// or the focused field) once modified, which keeps its text and cursor. Price is scaled by 100 for
// pence. Total is scaled by 100 under hidden expenses, so 12.5 shows as 1250. The broker field
// shows the sum of all charges under kShowExpenses.
void CTransactionRecord::ShowFigures(int typing)
{
    const bool split = TranIsSplit(figures_.type);
    const double unit = PriceInPence() ? 100 : 1;
    for (auto& [id, edit] : numbers_) {
        if (edit->isModified() && (id == typing || edit->hasFocus()))
            continue;
        double v = 0;
        switch (id) {
        case C::Previous: v = figures_.previousHolding; break;
        case C::Shares: v = figures_.shares; break;
        case C::Price: v = figures_.price * unit; break;
        case C::Total: v = TransactionDialogDefaults().expenses == kHideExpenses ? figures_.total * 100 : figures_.total; break;
        case C::Broker: v = TransactionDialogDefaults().expenses == kShowExpenses ? figures_.charges() : figures_.broker; break;
        case C::Stamp: v = figures_.stamp; break;
        case C::Levy: v = figures_.levy; break;
        case C::RateOrNew: v = split ? figures_.newNumber : figures_.taxRate; break;
        case C::CreditOrRatio: v = split ? figures_.ratio : figures_.taxCredit; break;
        }
        // A tax credit is money: pounds and pence, where a ratio keeps its decimals.
        const bool money = id == C::CreditOrRatio && !split;
        // Money rounds to pence: 1.236 shows as 1.24.
        edit->setText(Number(money ? std::round(v * 100) / 100 : v));
    }
    if (split) {
        const double r = figures_.ratio;
        // A ratio of 3 reads "2 share 'bonus' for each existing share", and 0.5 reads "1 share for
        // each 2 existing shares". A ratio too close to zero shows 0 rather than dividing by it.
        const std::string head = r >= 1 ? StringPrintf("%s share 'bonus' for each existing share", ToCp1252(Number(r - 1)).c_str())
                                        : StringPrintf("1 share for each %s existing shares",
                                                       ToCp1252(Number(std::fabs(r) < kSmallestDivisor ? 0 : 1 / r)).c_str());
        splitText_->setText(FromCp1252(head + "\n\nNote:  Only one split a day allowed"));
    }
    // The hidden-charges text is always refreshed; ApplyLayout decides whether it is seen.
    hiddenCharges_->setText(FromCp1252(StringPrintf("+ hidden charges %s", ToCp1252(Number(figures_.charges())).c_str())));
}

// Finds the edited field, reads its number and passes it to the matching figures_ setter,
// converting pence to pounds for the price, and for the total under hidden expenses. Under
// kShowExpenses the broker field holds all charges, so stamp and levy are set to zero.
void CTransactionRecord::NumberEdited(int id)
{
    QLineEdit* edit = nullptr;
    for (auto& [n, e] : numbers_)
        if (n == id)
            edit = e;
    const double v = Value(edit);
    const bool split = TranIsSplit(figures_.type);
    const ExpensesOption expenses = TransactionDialogDefaults().expenses;
    switch (id) {
    case C::Shares: figures_.SetShares(v); break;
    case C::Price: figures_.SetPrice(PriceInPence() ? PoundsOfPence(v) : v); break;
    case C::Total: figures_.SetTotal(expenses == kHideExpenses ? PoundsOfPence(v) : v); break;
    case C::Broker:
        if (expenses == kShowExpenses)
            figures_.SetCharges(v, 0, 0);
        else
            figures_.SetCharges(v, figures_.stamp, figures_.levy);
        break;
    case C::Stamp: figures_.SetCharges(figures_.broker, v, figures_.levy); break;
    case C::Levy: figures_.SetCharges(figures_.broker, figures_.stamp, v); break;
    case C::RateOrNew:
        if (split)
            figures_.SetNewNumber(v);
        else
            figures_.SetTaxRate(v);
        break;
    case C::CreditOrRatio:
        if (split)
            figures_.SetRatio(v);
        else
            figures_.SetTaxCredit(v);
        break;
    // Previous holding is read-only, so any other id returns without a redraw.
    default: return;
    }
    // The field typed in keeps its text; the rate capped at 90 shows at once.
    if (edit)
        edit->setModified(!(id == C::RateOrNew && !split && v > kHighestTaxRate));
    // Passing the id spares the typed field while the other fields show the recomputed figures.
    ShowFigures(id);
}

void CTransactionRecord::DateChanged() { UpdateGainsChoices(); }

void CTransactionRecord::UpdateGainsChoices()
{
    // An empty or unreadable date (0) falls back to the date the dialog opened with.
    const PackedDate date = date_->ReadDate() ? date_->ReadDate() : setup_.date;
    const RebasingChoices choices = RebasingChoicesFor(figures_.type, date);
    const int base = base1965_->isChecked() ? 1 : base1982_->isChecked() ? 2 : 0;
    // When the checked base isn't allowed for this type and date, FallBackGainsBase gives another:
    // the check moves to 1982 when that is 2, and to historic cost otherwise.
    const int kept = FallBackGainsBase(base, choices);
    if (kept != base)
        (kept == 2 ? base1982_ : historic_)->setChecked(true);
    base1965_->setEnabled(choices.base1965);
    value1965_->setEnabled(choices.base1965);
    base1982_->setEnabled(choices.base1982);
    value1982_->setEnabled(choices.base1982);
    const bool counted = !ignore_->isChecked();
    ignorePounds_->setEnabled(counted);
    ignoredAmount_->setEnabled(counted);
    // Small receipt applies only to types 2 and 5, and only while the transaction counts in CGT.
    smallReceipt_->setEnabled(counted && (figures_.type == 2 || figures_.type == 5));
}

void CTransactionRecord::ToggleGains()
{
    // showGains lives in the shared defaults, so the choice carries over to later dialogs.
    TransactionDialogDefaults().showGains = !TransactionDialogDefaults().showGains;
    ApplyLayout();
}

void CTransactionRecord::OpenOptions()
{
    const auto& sheet =
        FrameDialogs().portfolioViewOptionsSheet ? FrameDialogs().portfolioViewOptionsSheet : FrameDialogs().optionsSheet;
    // Re-lays the dialog only when the sheet reports a change, since the expenses option shapes
    // the fields.
    if (sheet && sheet(kPortfolioOptionsPage))
        ApplyLayout();
}

// Share counts are kept in single precision: a sale within this of the holding sells the holding.
constexpr double kShareTolerance = 0.0001;

// Asks only for share-removing types when a holding lookup is given. The holding at the date and
// line is floored at 0, so with 100 held a sale of 100.00005 passes while 101 asks.
bool CTransactionRecord::ConfirmSaleBeyondHolding(int type, PackedDate date)
{
    // A sale of more than is held would record a negative holding and a profit never made.
    if (!TranRemovesShares(type) || !setup_.holdingOn)
        return true;
    const double held = std::max(setup_.holdingOn(date, std::max(line_->currentIndex(), 0)), 0.0);
    if (figures_.shares <= held + kShareTolerance)
        return true;
    // The count to four places, without trailing zeros ("250", "12.5").
    std::string count = StringPrintf("%.4f", held);
    // "12.5000" becomes "12.5", and "250.0000" becomes "250." and then "250"; a holding of 0 ends
    // as "0".
    count.erase(count.find_last_not_of('0') + 1);
    if (count.back() == '.')
        count.pop_back();
    const std::string text = StringPrintf("You hold only %s shares of %s on %s.\n\nRecord the sale anyway?",
                                          count.c_str(), setup_.shareName.c_str(), FormatLongDate(date).c_str());
    // Any answer but Yes keeps the dialog open.
    return ShowMessage(text, {}, MsgButtons::YesNo, MsgIcon::Question, 1) == MsgAnswer::Yes;
}

bool CTransactionRecord::ConfirmNoShares(int type) const
{
    // With no shares the price is taken as the whole amount: a dialog left as it opened would record a
    // purchase or sale of its default price.
    if (!(TranAddsShares(type) || TranRemovesShares(type)) || figures_.shares >= kSmallestDivisor)
        return true;
    const std::string text = StringPrintf("No number of shares is given: %s will be recorded as the whole amount.\n\n"
                                          "Record the transaction anyway?",
                                          FormatMoney(figures_.consideration(), true, false).c_str());
    return ShowMessage(text, {}, MsgButtons::YesNo, MsgIcon::Question, 1) == MsgAnswer::Yes;
}

// Checks run in order: type, date text, future date, CGT amounts, holding, then missing shares.
// Any refusal returns with the dialog open and answer_ unchanged; only after all of them pass is
// answer_ built from figures_ with the type taken from the box.
void CTransactionRecord::accept()
{
    const int type = TransactionTypeOfItem(type_->currentIndex());
    if (type < 0) {
        ShowMessage("you need to select a transaction type");
        return;
    }
    if (date_->RefuseBadText())
        return;
    const PackedDate date = date_->ReadDate() ? date_->ReadDate() : setup_.date;
    // The future-date warning is given only when today's date is known (non-zero).
    if (setup_.today && date > setup_.today &&
        ShowMessage("Warning - the transaction's date is set in the future. Is this ok?", {}, MsgButtons::YesNo,
                    MsgIcon::Question) != MsgAnswer::Yes)
        return;
    for (QLineEdit* amount : {ignoredAmount_, value1965_, value1982_}) {
        if (!CheckFigureField(*amount, true))
            return;
    }
    if (!ConfirmSaleBeyondHolding(type, date) || !ConfirmNoShares(type))
        return;
    answer_ = {};
    answer_.figures = figures_;
    answer_.figures.type = type;
    answer_.date = date;
    answer_.time = setup_.time;
    answer_.line = uint8_t(std::max(line_->currentIndex(), 0));
    // With no line selected, the line is 0 and the share type is 31.
    answer_.shareType = line_->currentIndex() >= 0 ? uint8_t(line_->currentData().toInt()) : 31;
    // "<< none >>" carries data 0, so no cash account is stored as 0.
    answer_.cashAccount = uint16_t(cash_->currentData().toInt());
    answer_.gainsBase = uint8_t(base1965_->isChecked() ? 1 : base1982_->isChecked() ? 2 : 0);
    answer_.value1965 = Value(value1965_);
    answer_.value1982 = Value(value1982_);
    answer_.ignoredAmount = Value(ignoredAmount_);
    answer_.ignoreInGains = ignore_->isChecked();
    // A disabled box, while the transaction is ignored in CGT, stores false even when it is
    // checked.
    answer_.ignorePounds = ignorePounds_->isChecked() && ignorePounds_->isEnabled();
    answer_.smallReceipt = smallReceipt_->isChecked() && smallReceipt_->isEnabled();
    // The unit is stored relative to the type's default and saved to separate defaults for
    // dividends and other types, which set the unit of the next dialog.
    answer_.otherUnit = pounds_->isChecked() != TypeDefaultsToPounds(type);
    answer_.note = ToCp1252(note_->text());
    answer_.reference = ToCp1252(reference_->text());
    if (type == 3)
        TransactionDialogDefaults().dividendOtherUnit = answer_.otherUnit;
    else
        TransactionDialogDefaults().otherUnit = answer_.otherUnit;
    QDialog::accept();
}

// For a record dialog, adds 1 to the first visible, editable field of Price then Total, and
// returns true. It returns false for any other dialog or when neither field can take the change.
bool RaiseTransactionFigure(QWidget& dialog)
{
    if (!qobject_cast<CTransactionRecord*>(&dialog))
        return false;
    for (const int id : {C::Price, C::Total}) {
        auto* edit = dialog.findChild<QLineEdit*>(QString::number(id));
        if (!edit || !edit->isVisibleTo(&dialog) || edit->isReadOnly())
            continue;
        edit->setText(Number(Value(edit) + 1));
        // setText doesn't emit textEdited, so the signal is sent by hand to run NumberEdited as if
        // the figure had been typed.
        emit edit->textEdited(edit->text());
        return true;
    }
    return false;
}

} // namespace qv
