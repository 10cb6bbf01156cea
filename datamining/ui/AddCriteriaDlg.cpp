// The Add Criteria dialog.
#include "datamining/ui/AddCriteriaDlg.h"

#include "core/ConfigState.h"
#include "datamining/AddCriteriaRules.h"
#include "datamining/CriterionKinds.h"
#include "datamining/FilterValues.h"
#include "lists/ui/ColumnDialogs.h"
#include "platform/MessageBox.h"
#include "shell/ui/DialogHelp.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/RefusedKey.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>
#include <span>
#include <vector>

namespace qv {
namespace {

// Help topic passed to the OK/Cancel/Help button box in build().
constexpr uint32_t kHelpTopic = 0x20000 + 579;
constexpr double kBoundFieldMost = 9.99e12;

// Sets the widget's object name to the decimal form of id and returns the same widget, so a
// control can be made and named in one expression.
template <typename W>
W* Named(W* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

// A typed bound, or the dialog's "no bound" when the field is empty or not a number.
float BoundOf(const QLineEdit* edit)
{
    const std::optional<double> v = NumberInField(*edit);
    return v ? float(*v) : kUnsetDialogBound;
}

// Packs a date choice into one word: the first member goes in the high 16 bits and the second in
// the low 16 bits. For example, {3, 5} gives 0x00030005. A negative second member wraps, so -1
// becomes 0xFFFF. showFields unpacks the word with >> 16 and & 0xFFFF.
uint32_t PeriodWordOf(std::pair<int, int> choice)
{
    return uint32_t(choice.first) << 16 | uint32_t(uint16_t(choice.second));
}

// The list keeps room for the longest entry it may ever hold. The dialog takes its width when it
// opens; a kind chosen later must not find its names cut ("Moving average value").
void KeepRoomFor(QComboBox& list, const std::vector<const char*>& entries)
{
    // Fills the list with every entry, takes the width Qt wants for them, then empties the list
    // again. The minimum width stays set after clear(), and the fill methods add the real entries
    // later.
    for (const char* entry : entries)
        list.addItem(QString::fromLatin1(entry));
    list.setMinimumWidth(list.sizeHint().width());
    list.clear();
}

// Walks the kind table up to its kValueEnd entry and gathers the parameter names of every kind, so
// the parameter list can be sized for all of them.
std::vector<const char*> EveryParameterName()
{
    std::vector<const char*> names;
    for (const CriterionKind& k : CriterionKindTable()) {
        if (k.valueClass == kValueEnd)
            break;
        names.insert(names.end(), k.parameterNames, k.parameterNames + k.parameterCount);
    }
    return names;
}

// Gathers every variant name of every advanced result item, taking AdvancedVariantCount(item)
// names from each one.
std::vector<const char*> EveryVariantName()
{
    std::vector<const char*> names;
    const auto items = AdvancedResultItems();
    for (size_t item = 0; item < items.size(); ++item)
        for (int i = 0; i < AdvancedVariantCount(int(item)); ++i)
            names.push_back(items[item].variants[size_t(i)]);
    return names;
}

// Every word the year or the result-type list shows for some kind.
std::vector<const char*> EveryResultWord(std::span<const char* const> (*words)(int valueClass))
{
    std::vector<const char*> all;
    for (const CriterionKind& k : CriterionKindTable()) {
        if (k.valueClass == kValueEnd)
            break;
        const auto some = words(k.valueClass);
        all.insert(all.end(), some.begin(), some.end());
    }
    return all;
}

// The global high/low period from option block B. Its text is shown beside the "Global settings"
// radio.
HighLowPeriod GlobalPeriod() { return ReadHighLowPeriod(Config().optionsB, OptionBlockB::kGlobalHighLowPeriod); }

} // namespace

CAddCriteriaDlg::CAddCriteriaDlg(const CriterionDialogFields& fields, bool editMode, PackedDate reference,
                                 QWidget* parent)
    : QDialog(parent), fields_(fields), editMode_(editMode), reference_(reference)
{
    setObjectName(QStringLiteral("579"));
    setWindowTitle(editMode ? QStringLiteral("Edit Criteria") : QStringLiteral("Add Criteria"));
    // The custom look-back period starts from the one last saved by editLookBack. When both its
    // fields are zero, custom_ keeps its initial value.
    const HighLowPeriod last = ReadHighLowPeriod(Config().optionsB, OptionBlockB::kColumnHighLowPeriod);
    if (last.kind != 0 || last.value != 0)
        custom_ = last;
    // build() must run before the lists are filled. The kind index is clamped to the last kind,
    // then the lists for that kind are filled before showFields selects entries in them, so the
    // saved indices land in full lists.
    build();
    kind_ = std::min<int>(fields.kind, kCriterionKindCount - 1);
    kinds_->setCurrentIndex(kind_);
    fillParameters();
    showFields(fields);
    showControls();
}

void CAddCriteriaDlg::build()
{
    auto* grid = new QGridLayout(this);
    kinds_ = Named(new QComboBox(this), 1949);
    for (const CriterionKind& k : CriterionKindTable()) {
        if (k.valueClass == kValueEnd)
            break;
        kinds_->addItem(QString::fromLatin1(k.name));
    }
    parameters_ = Named(new QComboBox(this), 1911);
    variants_ = Named(new QComboBox(this), 3513);
    years_ = Named(new QComboBox(this), 1912);
    settings_ = Named(new QComboBox(this), 2101);
    // AdjustToContents lets a list grow, and KeepRoomFor below sets the width each list never goes
    // under.
    for (QComboBox* list : {kinds_, parameters_, variants_, years_, settings_})
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    KeepRoomFor(*parameters_, EveryParameterName());
    KeepRoomFor(*variants_, EveryVariantName());
    KeepRoomFor(*years_, EveryResultWord(ResultYearWords));
    KeepRoomFor(*settings_, EveryResultWord(ResultTypeWords));
    grid->addWidget(new QLabel(QStringLiteral("Criteria:"), this), 0, 0);
    grid->addWidget(kinds_, 0, 1);
    grid->addWidget(parameters_, 1, 1);
    grid->addWidget(variants_, 2, 1);
    grid->addWidget(years_, 3, 0);
    grid->addWidget(settings_, 3, 1);

    average_ = new QGroupBox(this);
    auto* ag = new QGridLayout(average_);
    averageType_ = Named(new QComboBox(average_), 2092);
    for (const char* name : kMovingAverageTypeNames)
        averageType_->addItem(QString::fromLatin1(name));
    periodOne_ = Named(new QLineEdit(WholeFigureText(kDefaultPeriodOne), average_), 1186);
    periodTwo_ = Named(new QLineEdit(WholeFigureText(kDefaultPeriodTwo), average_), 1187);
    TakeWholeNumber(*periodOne_, kPeriodOneLow, kPeriodOneHigh);
    TakeWholeNumber(*periodTwo_, kPeriodTwoLow, kPeriodTwoHigh);
    ag->addWidget(new QLabel(QStringLiteral("M.A. type"), average_), 0, 0);
    ag->addWidget(averageType_, 0, 1);
    ag->addWidget(new QLabel(QStringLiteral("Period 1"), average_), 1, 0);
    ag->addWidget(periodOne_, 1, 1);
    ag->addWidget(new QLabel(QStringLiteral("Period 2"), average_), 2, 0);
    ag->addWidget(periodTwo_, 2, 1);
    grid->addWidget(average_, 4, 0, 1, 2);

    firstDate_ = new CDateChoiceGroup(QStringLiteral(" First date "), true, reference_, 1, this);
    firstDate_->nameControls({1162, 1163, 1164, 1165, 1166, 1167}, {1829, 1175, 1176, 1177, 1178, 1179});
    secondDate_ = new CDateChoiceGroup(QStringLiteral("Second date "), false, reference_, 2, this);
    secondDate_->nameControls({1168, 1169, 1170, 1171, 1172, 1173}, {1830, 1180, 1181, 1182, 1183, 1184});
    // Both date groups accept zero and start on their first choice until showFields or
    // restoreDefaults sets them.
    for (CDateChoiceGroup* g : {firstDate_, secondDate_}) {
        g->allowZero();
        g->select(1);
    }
    grid->addWidget(firstDate_, 5, 0);
    grid->addWidget(secondDate_, 5, 1);

    lookBack_ = new QGroupBox(QStringLiteral(" Look Back Period "), this);
    auto* lg = new QGridLayout(lookBack_);
    globalLookBack_ = Named(new QRadioButton(QStringLiteral("Global settings"), lookBack_), 3957);
    customLookBack_ = Named(new QRadioButton(QStringLiteral("Custom setting for this criteria"), lookBack_), 3958);
    editLookBack_ = Named(new QPushButton(QStringLiteral("Edit..."), lookBack_), 3959);
    globalWords_ = Named(new QLabel(lookBack_), 3961);
    lg->addWidget(globalLookBack_, 0, 0);
    lg->addWidget(globalWords_, 0, 1);
    lg->addWidget(customLookBack_, 1, 0);
    lg->addWidget(editLookBack_, 1, 1);
    grid->addWidget(lookBack_, 6, 0, 1, 2);
    globalLookBack_->setChecked(true);

    auto* bounds = new QWidget(this);
    auto* bl = new QGridLayout(bounds);
    bl->setContentsMargins(0, 0, 0, 0);
    low_ = Named(new QLineEdit(bounds), 2085);
    high_ = Named(new QLineEdit(bounds), 2097);
    // Wide enough for the "no bound" figure the fields show when a criterion has none.
    for (QLineEdit* bound : {low_, high_})
        TakeNumber(*bound, -kBoundFieldMost, kBoundFieldMost, 6);
    bl->addWidget(new QLabel(QStringLiteral("Low"), bounds), 0, 0);
    bl->addWidget(low_, 0, 1);
    bl->addWidget(new QLabel(QStringLiteral("High"), bounds), 0, 2);
    bl->addWidget(high_, 0, 3);
    // The Low/High bound fields exist only for editing an existing criterion; in add mode they
    // stay hidden and accept() writes the unset bound.
    bounds->setVisible(editMode_);
    grid->addWidget(bounds, 7, 0, 1, 2);

    QDialogButtonBox* buttons = OkCancelHelpButtons(*this, kHelpTopic);
    QPushButton* defaults = Named(buttons->addButton(QStringLiteral("Default"), QDialogButtonBox::ResetRole), 3);
    grid->addWidget(buttons, 8, 0, 1, 2);

    // activated fires only on user choice, so the programmatic setCurrentIndex calls in the fill
    // methods do not run these handlers again.
    connect(kinds_, &QComboBox::activated, this, [this](int k) { chooseKind(k); });
    connect(parameters_, &QComboBox::activated, this, [this] {
        fillVariants();
        showControls();
    });
    connect(editLookBack_, &QPushButton::clicked, this, [this] { editLookBack(); });
    connect(defaults, &QPushButton::clicked, this, [this] { restoreDefaults(); });
    refreshLookBackWords();
}

void CAddCriteriaDlg::fillParameters()
{
    parameters_->clear();
    // An unknown kind leaves the parameter list empty. Filling parameters also refills the year,
    // result-type and variant lists, because they depend on the kind.
    const CriterionKind* k = CriterionKindOf(uint8_t(kind_));
    for (int i = 0; k && i < k->parameterCount; ++i)
        parameters_->addItem(QString::fromLatin1(k->parameterNames[i]));
    parameters_->setCurrentIndex(0);
    fillResultLists();
}

void CAddCriteriaDlg::fillResultLists()
{
    const CriterionKind* k = CriterionKindOf(uint8_t(kind_));
    const int valueClass = k ? k->valueClass : kValueEnd;
    years_->clear();
    settings_->clear();
    for (const char* word : ResultYearWords(valueClass))
        years_->addItem(QString::fromLatin1(word));
    for (const char* word : ResultTypeWords(valueClass))
        settings_->addItem(QString::fromLatin1(word));
    // Results start at the latest year.
    years_->setCurrentIndex(valueClass == kValueHeadline ? 7 : years_->count() - 1);
    settings_->setCurrentIndex(0);
    fillVariants();
}

void CAddCriteriaDlg::fillVariants()
{
    variants_->clear();
    // Only the advanced result kind has variants. For every other kind the list stays empty, which
    // showFields and accept() handle through count() and max(..., 0).
    if (kind_ != kAdvancedResultKind)
        return;
    const int item = parameters_->currentIndex();
    const int n = AdvancedVariantCount(item);
    for (int i = 0; i < n; ++i)
        variants_->addItem(QString::fromLatin1(AdvancedResultItems()[size_t(item)].variants[size_t(i)]));
    variants_->setCurrentIndex(0);
}

void CAddCriteriaDlg::showControls()
{
    // Which controls show depends on the kind and, for some kinds, on the chosen parameter. The
    // year and result-type lists always show or hide together.
    const AddCriteriaControls c = AddCriteriaControlsFor(uint8_t(kind_), parameters_->currentIndex());
    parameters_->setEnabled(c.parameterList);
    average_->setVisible(c.averageGroup);
    years_->setVisible(c.resultLists);
    settings_->setVisible(c.resultLists);
    variants_->setVisible(c.variantList);
    firstDate_->setVisible(c.firstDate);
    secondDate_->setVisible(c.secondDate);
    lookBack_->setVisible(c.lookBack);
}

void CAddCriteriaDlg::showFields(const CriterionDialogFields& f)
{
    // Saved indices are clamped to the current list sizes, so a saved index past the end picks the
    // last entry.
    parameters_->setCurrentIndex(std::min<int>(f.parameter, parameters_->count() - 1));
    fillVariants();
    if (variants_->count() > 0)
        variants_->setCurrentIndex(std::min<int>(f.variant, variants_->count() - 1));
    // The year is restored only when editing or when a nonzero year index was passed; otherwise
    // the default chosen by fillResultLists stays.
    if (years_->count() > 0 && (editMode_ || f.secondSetting))
        years_->setCurrentIndex(std::min<int>(f.secondSetting, years_->count() - 1));
    restoreSetting(f.setting);
    // A zero date word means no saved choice, and the group keeps its current choice.
    if (f.firstDate)
        firstDate_->setChoice(int(f.firstDate >> 16), int(f.firstDate & 0xFFFF));
    if (f.secondDate)
        secondDate_->setChoice(int(f.secondDate >> 16), int(f.secondDate & 0xFFFF));
    if (f.lookBackUnit || f.lookBackCount)
        custom_ = {f.lookBackUnit, f.lookBackCount};
    refreshLookBackWords();
    if (editMode_) {
        // Bounds are shown with two decimals, including the dialog's "no bound" value when a
        // criterion has none.
        low_->setText(FigureText(double(f.lower), 2));
        high_->setText(FigureText(double(f.upper), 2));
    }
}

uint32_t CAddCriteriaDlg::currentSetting() const
{
    // A moving average packs its type and both periods into one word. An empty first period counts
    // as 0 and an empty second period as kPeriodTwoLow.
    if (kind_ == kMovingAverageKind) {
        return MovingAverageSetting({averageType_->currentIndex(), WholeNumberInField(*periodOne_).value_or(0),
                                     WholeNumberInField(*periodTwo_).value_or(kPeriodTwoLow)});
    }
    const AddCriteriaControls c = AddCriteriaControlsFor(uint8_t(kind_), parameters_->currentIndex());
    // Kinds with a look-back period store 1 for the custom period and 0 for the global one. Other
    // kinds store the result-type index, with no selection read as 0.
    if (c.lookBack)
        return customLookBack_->isChecked() ? 1 : 0;
    return uint32_t(std::max(settings_->currentIndex(), 0));
}

void CAddCriteriaDlg::restoreSetting(uint32_t setting)
{
    if (kind_ == kMovingAverageKind) {
        // A zero setting restores the default moving-average choice instead of unpacking zero.
        const MovingAverageChoice c = setting ? UnpackMovingAverageSetting(setting) : MovingAverageChoice{};
        averageType_->setCurrentIndex(c.typeIndex);
        periodOne_->setText(WholeFigureText(c.periodOne));
        periodTwo_->setText(WholeFigureText(c.periodTwo));
        return;
    }
    if (kind_ == kPriceKind) {
        (setting == 1 ? customLookBack_ : globalLookBack_)->setChecked(true);
        return;
    }
    if (settings_->count() > 0)
        settings_->setCurrentIndex(std::min<int>(int(setting), settings_->count() - 1));
}

void CAddCriteriaDlg::chooseKind(int kind)
{
    if (kind < 0 || kind >= kCriterionKindCount)
        return;
    // The outgoing kind's parameter and setting are remembered first, so coming back to that kind
    // later restores what the user had chosen for it.
    memory_.Remember(uint8_t(kind_), parameters_->currentIndex(), currentSetting());
    kind_ = kind;
    // Keeps the kind list in step when chooseKind is called from code rather than from the list
    // itself.
    if (kinds_->currentIndex() != kind)
        kinds_->setCurrentIndex(kind);
    fillParameters();
    const KindChoiceMemory::Choice back = memory_.Recall(uint8_t(kind));
    // A remembered parameter replaces the first one chosen by fillParameters, and the variants are
    // refilled for it. A kind seen for the first time gets setting 0.
    if (back.set) {
        parameters_->setCurrentIndex(back.parameter);
        fillVariants();
    }
    restoreSetting(back.set ? back.setting : 0);
    showControls();
}

void CAddCriteriaDlg::refreshLookBackWords()
{
    const HighLowPeriod global = GlobalPeriod();
    globalWords_->setText(QString::fromStdString(FormatHighLowPeriod(global.kind, global.value)));
    editLookBack_->setText(QString::fromStdString(FormatHighLowPeriod(custom_.kind, custom_.value)));
}

void CAddCriteriaDlg::editLookBack()
{
    // The settings dialog opens on the current custom period. Cancelling leaves the period, the
    // saved option and the radio buttons unchanged.
    CHighLowSettingsDlg dialog(false, custom_, reference_, this);
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return;
    custom_ = dialog.period();
    // The next custom period starts from this one.
    WriteHighLowPeriod(Config().optionsB, OptionBlockB::kColumnHighLowPeriod, custom_);
    // Editing the custom period also selects it, and both labels are refreshed.
    customLookBack_->setChecked(true);
    refreshLookBackWords();
}

void CAddCriteriaDlg::restoreDefaults()
{
    // restoreSetting(0) resets the moving-average fields, the look-back radio or the result type,
    // depending on the kind. The date groups then take the per-choice defaults for choices 1 to 5,
    // which differ between the first and second group.
    restoreSetting(0);
    globalLookBack_->setChecked(true);
    for (CDateChoiceGroup* g : {firstDate_, secondDate_}) {
        const bool first = g == firstDate_;
        for (int c = 1; c < 6; ++c)
            g->setChoice(UnitOfDateChoice(c), DateChoiceDefault(c, first));
        g->select(1);
    }
}

void CAddCriteriaDlg::accept()
{
    const AddCriteriaControls shown = AddCriteriaControlsFor(uint8_t(kind_), parameters_->currentIndex());
    // isVisibleTo checks visibility relative to the dialog, so only date groups shown for this
    // kind are validated. The first refusal is shown and keeps the dialog open.
    for (CDateChoiceGroup* g : {firstDate_, secondDate_}) {
        if (!g->isVisibleTo(this))
            continue;
        if (const QString refusal = g->check(); !refusal.isEmpty()) {
            ShowMessage(refusal.toStdString(), {}, MsgButtons::Ok, MsgIcon::Exclamation);
            return;
        }
    }
    // The first period must be a whole number in its range; the second period only has to be a
    // whole number.
    if (shown.averageGroup) {
        if (!CheckWholeField(periodOne_, kPeriodOneLow, kPeriodOneHigh))
            return;
        if (!WholeNumberInField(*periodTwo_)) {
            RefuseField(*periodTwo_, QStringLiteral("Please enter an integer."));
            return;
        }
    }
    // Starting from a copy of the incoming fields keeps any member this dialog does not edit.
    CriterionDialogFields f = fields_;
    f.kind = uint8_t(kind_);
    f.parameter = uint8_t(std::max(parameters_->currentIndex(), 0));
    f.variant = uint8_t(std::max(variants_->currentIndex(), 0));
    f.secondSetting = uint16_t(std::max(years_->currentIndex(), 0));
    f.setting = currentSetting();
    // A hidden date group stores 0, which showFields reads back as no saved choice.
    f.firstDate = shown.firstDate ? PeriodWordOf(firstDate_->choice()) : 0;
    f.secondDate = shown.secondDate ? PeriodWordOf(secondDate_->choice()) : 0;
    f.lookBackUnit = custom_.kind;
    f.lookBackCount = custom_.value;
    f.lower = f.upper = kUnsetDialogBound;
    if (editMode_) {
        f.lower = BoundOf(low_);
        f.upper = BoundOf(high_);
    }
    // fields_ is set before closing so the caller can read the result through fields().
    fields_ = f;
    QDialog::accept();
}

void InstallCriterionDialog()
{
    // Registers the callback used to edit an existing criterion. It opens the dialog in edit mode,
    // dated from the filter candidates, replaces fields only on OK, and returns whether OK was
    // pressed.
    SetCriterionDialog([](CriterionDialogFields& fields) {
        CAddCriteriaDlg dialog(fields, true, PackedDate(FilterCandidates().referenceDate), QApplication::activeWindow());
        if (RunModalDialog(dialog) != QDialog::Accepted)
            return false;
        fields = dialog.fields();
        return true;
    });
}

} // namespace qv
