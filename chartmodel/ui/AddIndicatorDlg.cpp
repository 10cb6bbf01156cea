// The add-indicator dialogs.
#include "chartmodel/ui/AddIndicatorDlg.h"

#include "chartmodel/PortfolioSeriesCache.h"

#include "chartmodel/GraphSettingDefaults.h"
#include "chartmodel/IndicatorTable.h"
#include "core/RecordAccess.h"
#include "platform/ByteOrder.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtText.h"
#include "shell/ui/DialogHelp.h"
#include "shell/ui/FindShareDlg.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/RefusedKey.h"
#include "shell/ui/StyleButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace qv {

namespace {

// Help topic for most dialogs is this base plus the record type. For example, type 12 gives 84548.
// The relative dialog replaces it with its own topics.
constexpr uint32_t kIndicatorHelpBase = 84536;
// Object name given to the Preview button in BuildCommon.
constexpr int kPreviewId = 18127;
// Object name given to the "Set colour as default" check box in BuildCommon.
constexpr int kSetDefaultId = 4097;
// Upper bound of the whole-number validator put on every AddNumber field. ReadNumber applies each
// field's own, often tighter, range when the dialog is applied.
constexpr int kMostIndicatorNumber = 999;
// Point-and-figure box size limits. They are used both by the field's validator and by the
// explicit check in CPointFigureDlg::ReadFields.
constexpr double kLeastBoxSize = 1.0, kMostBoxSize = 1000.0;
// Replaces the first colour label when a dialog hides its periods field, so the one colour row
// stands for the whole indicator.
const QString kColourAndStyle = QStringLiteral("Indicator's colour and style");
// The combo index, 0 to 4, is what gets stored in the record. LoadFields clamps stored values to
// 0..4 so they always land on one of these five entries.
const QStringList kMethods = {QStringLiteral("Simple"), QStringLiteral("Exponential"), QStringLiteral("Weighted"),
                              QStringLiteral("Triangualar"), QStringLiteral("Variable")};

// Widget object names are the decimal control ids, for example Id(1072) gives "1072".
QString Id(int id) { return QString::number(id); }

// Reads bit n of the record's flag byte as a bool.
bool Bit(const IndicatorRecord& r, int n) { return (r.flags >> n) & 1; }
// Sets or clears bit n of the flag byte and leaves every other bit as it was.
void SetBit(IndicatorRecord& r, int n, bool on)
{
    // The result is narrowed back to the 8-bit flags field.
    r.flags = uint8_t(on ? (r.flags | (1u << n)) : (r.flags & ~(1u << n)));
}

// Indicator types whose plain dialog shows no periods field and relabels its single colour row.
bool HasBareColour(int type)
{
    static constexpr std::array<int, 6> kTypes = {3, 13, 14, 42, 43, 48};
    for (int t : kTypes)
        if (t == type)
            return true;
    return false;
}

// ---- The plain dialog (544).
class CPlainIndicatorDlg : public CAddIndicatorDlg {
public:
    CPlainIndicatorDlg(IndicatorRecord& r, const AddIndicatorContext& c, QWidget* p)
        : CAddIndicatorDlg(544, QStringLiteral("Add Indicator"), r, c, p)
    {
        AddPeriods(20);
        // For types 49 and 50 the periods field is relabelled; it is still saved in period1.
        if (r.type == 49 || r.type == 50)
            periodsLabel_->setText(QStringLiteral("limit move"));
        AddColour(1459, QStringLiteral("Colour"), 1);
        // Once periods are hidden, Apply skips reading them, so period1 keeps whatever the record
        // already held.
        if (HasBareColour(r.type)) {
            HidePeriods();
            colourLabel_->setText(kColourAndStyle);
        }
    }
};

// ---- Volume in a box (58).
class CVolumeBoxDlg : public CAddIndicatorDlg {
public:
    CVolumeBoxDlg(IndicatorRecord& r, const AddIndicatorContext& c, QWidget* p)
        : CAddIndicatorDlg(27247, QStringLiteral("Add Volume in a Box"), r, c, p)
    {
        signal_ = AddNumber(1074, QStringLiteral("signal periods"));
        barWidth_ = AddCheck(3966, QStringLiteral("Use OHLC bar width"));
        schemes_ = new QButtonGroup(this);
        const char* texts[] = {"Use main price colour scheme", "Single colour", "Colour by volume change",
                               "Colour by price up/down movement"};
        // Radio ids 3967..3970 map to group ids 0..3 in the same order as the texts. The group id
        // is the value stored in period3.
        for (int i = 0; i < 4; ++i)
            schemes_->setId(AddRadio(3967 + i, QString::fromLatin1(texts[i]), schemes_), i);
        showSignal_ = AddCheck(3971, QStringLiteral("Show volume signal"));
        AddColour(3963, QStringLiteral("Up"), 1);
        AddColour(3964, QStringLiteral("Down"), 3);
        AddColour(3965, QStringLiteral("Signal"), 2);
    }
    void LoadFields(const IndicatorRecord& r) override
    {
        // A new record starts with both boxes clear and scheme 0; only the signal field has a
        // fallback value (9).
        signal_->setText(WholeFigureText(Initial(r.period2, 9)));
        barWidth_->setChecked(!isNew() && Bit(r, 1));
        showSignal_->setChecked(!isNew() && Bit(r, 0));
        // The clamp keeps button() from being asked for an id outside 0..3 when the stored period3
        // is out of range.
        int scheme = isNew() ? 0 : std::clamp<int>(r.period3, 0, 3);
        schemes_->button(scheme)->setChecked(true);
    }
    bool ReadFields(IndicatorRecord& r) override
    {
        int signal = 0;
        // Signal periods must be 2..999. On failure nothing is written and the dialog stays open.
        if (!ReadNumber(signal_, 2, 999, signal))
            return false;
        r.period2 = int16_t(signal);
        SetBit(r, 1, barWidth_->isChecked());
        SetBit(r, 0, showSignal_->isChecked());
        // checkedId() is -1 when no radio is checked, which is stored as scheme 0.
        r.period3 = int16_t(std::max(0, schemes_->checkedId()));
        return true;
    }
    // Number of pen words saved as the indicator default when "Set colour as default" is ticked on
    // OK.
    int ColourCount() const override { return 3; }

private:
    QLineEdit* signal_;
    QCheckBox* barWidth_;
    QCheckBox* showSignal_;
    QButtonGroup* schemes_;
};

// ---- Price oscillator (11).
class CPriceOscDlg : public CAddIndicatorDlg {
public:
    CPriceOscDlg(IndicatorRecord& r, const AddIndicatorContext& c, QWidget* p)
        : CAddIndicatorDlg(549, QStringLiteral("Add Indicator"), r, c, p)
    {
        AddPeriods(20);
        second_ = AddNumber(1652, QStringLiteral("and"), &secondLabel_);
        method_ = AddList(1709, QStringLiteral("Method"), kMethods);
        AddColour(1459, QStringLiteral("Colour"), 1);
    }
    void LoadFields(const IndicatorRecord& r) override
    {
        second_->setText(WholeFigureText(Initial(r.period2, 10)));
        method_->setCurrentIndex(std::clamp<int>(Initial(r.period3, 0), 0, 4));
    }
    bool ReadFields(IndicatorRecord& r) override
    {
        int second = 0;
        // The second period must be 5..999.
        if (!ReadNumber(second_, 5, 999, second))
            return false;
        r.period2 = int16_t(second);
        r.period3 = int16_t(method_->currentIndex());
        return true;
    }
    // For a locked record the second period and the method list are hidden; Init also hides
    // periods. Colours remain editable.
    void LockFields() override
    {
        for (QWidget* w : std::initializer_list<QWidget*>{second_, secondLabel_, method_})
            w->hide();
    }

private:
    QLineEdit* second_;
    QLabel* secondLabel_ = nullptr;
    QComboBox* method_;
};

// ---- TRIX and the volume indices (9, 46, 47).
class CSignalLineDlg : public CAddIndicatorDlg {
public:
    CSignalLineDlg(IndicatorRecord& r, const AddIndicatorContext& c, QWidget* p)
        : CAddIndicatorDlg(548, QStringLiteral("Add Indicator"), r, c, p)
    {
        AddPeriods(26);
        signal_ = AddNumber(1074, QStringLiteral("signal periods"), &signalLabel_);
        AddColour(1459, QStringLiteral("Indicator"), 1);
        AddColour(1460, QStringLiteral("Signal"), 2);
        // Types 46 and 47 have no periods field, so their first colour label becomes the generic
        // colour-and-style text.
        if (r.type == 46 || r.type == 47) {
            HidePeriods();
            colourLabel_->setText(kColourAndStyle);
        }
    }
    void LoadFields(const IndicatorRecord& r) override { signal_->setText(WholeFigureText(Initial(r.period2, 9))); }
    bool ReadFields(IndicatorRecord& r) override
    {
        int signal = 0;
        // Signal periods must be 2..999.
        if (!ReadNumber(signal_, 2, 999, signal))
            return false;
        r.period2 = int16_t(signal);
        return true;
    }
    void LockFields() override
    {
        signal_->hide();
        signalLabel_->hide();
    }
    int ColourCount() const override { return 2; }

private:
    QLineEdit* signal_;
    QLabel* signalLabel_ = nullptr;
};

// ---- MACD (8).
class CMacdDlg : public CAddIndicatorDlg {
public:
    CMacdDlg(IndicatorRecord& r, const AddIndicatorContext& c, QWidget* p)
        : CAddIndicatorDlg(650, QStringLiteral("Add Indicator"), r, c, p)
    {
        AddPeriods(13, 5);
        second_ = AddNumber(1652, QStringLiteral("and"), &secondLabel_);
        signal_ = AddNumber(1074, QStringLiteral("signal periods"), &signalLabel_);
        lines_ = AddCheck(2359, QStringLiteral("Draw indicator and signal lines"));
        histogram_ = AddCheck(2356, QStringLiteral("Draw histogram"));
        AddColour(1459, QStringLiteral("Indicator"), 1);
        AddColour(1460, QStringLiteral("Signal"), 2);
        // Histogram colours are colour-only buttons (last argument true), so Apply stores only
        // their colour in pen words 3 and 4, without a line style.
        negative_ = AddColour(2326, QStringLiteral("Histogram -ve"), 3, true);
        positive_ = AddColour(2327, QStringLiteral("Histogram +ve"), 4, true);
        // The histogram colour buttons only make sense while the histogram is drawn.
        connect(histogram_, &QCheckBox::toggled, this, [this](bool on) {
            negative_->setEnabled(on);
            positive_->setEnabled(on);
        });
    }
    void LoadFields(const IndicatorRecord& r) override
    {
        second_->setText(WholeFigureText(Initial(r.period2, 26)));
        signal_->setText(WholeFigureText(Initial(r.period3, 9)));
        // A new record starts with lines drawn and no histogram.
        lines_->setChecked(isNew() || Bit(r, 0));
        histogram_->setChecked(!isNew() && Bit(r, 1));
        // toggled fires only when the checked state actually changes, so the enabled state is set
        // directly here as well. Otherwise an unchanged, unticked histogram would leave its colour
        // buttons enabled.
        negative_->setEnabled(histogram_->isChecked());
        positive_->setEnabled(histogram_->isChecked());
    }
    bool ReadFields(IndicatorRecord& r) override
    {
        int second = 0, signal = 0;
        // Short-circuit order means the long period is validated, and focused on error, before the
        // signal period. Ranges are 6..999 and 2..999.
        if (!ReadNumber(second_, 6, 999, second) || !ReadNumber(signal_, 2, 999, signal))
            return false;
        r.period2 = int16_t(second);
        r.period3 = int16_t(signal);
        SetBit(r, 0, lines_->isChecked());
        SetBit(r, 1, histogram_->isChecked());
        return true;
    }
    void LockFields() override
    {
        for (QWidget* w : std::initializer_list<QWidget*>{second_, secondLabel_, signal_, signalLabel_})
            w->hide();
        lines_->setEnabled(false);
        histogram_->setEnabled(false);
    }
    int ColourCount() const override { return 4; }

private:
    QLineEdit* second_;
    QLabel* secondLabel_ = nullptr;
    QLineEdit* signal_;
    QLabel* signalLabel_ = nullptr;
    QCheckBox* lines_;
    QCheckBox* histogram_;
    CStyleButton* negative_;
    CStyleButton* positive_;
};

// ---- Stochastic oscillator (12).
class CStochasticDlg : public CAddIndicatorDlg {
public:
    CStochasticDlg(IndicatorRecord& r, const AddIndicatorContext& c, QWidget* p)
        : CAddIndicatorDlg(552, QStringLiteral("Add Indicator"), r, c, p)
    {
        AddPeriods(20);
        slowing_ = AddNumber(1651, QStringLiteral("Slowing Periods"), &slowingLabel_);
        closing_ = AddCheck(3084, QStringLiteral("Use closing price in place of OHLC"));
        signal_ = AddNumber(1074, QStringLiteral("signal periods"), &signalLabel_);
        method_ = AddList(1710, QStringLiteral("Method"), kMethods);
        AddColour(1459, QStringLiteral("Indicator"), 1);
        AddColour(1460, QStringLiteral("Signal"), 2);
    }
    void LoadFields(const IndicatorRecord& r) override
    {
        // Only the low byte of period3 is read here. ReadFields writes it back through SetU8Low.
        slowing_->setText(WholeFigureText(Initial(r.period3 & 0xFF, 2)));
        closing_->setChecked(!isNew() && Bit(r, 0));
        signal_->setText(WholeFigureText(Initial(r.period2, 9)));
        method_->setCurrentIndex(std::clamp<int>(Initial(r.period4, 0), 0, 4));
    }
    bool ReadFields(IndicatorRecord& r) override
    {
        int slowing = 0, signal = 0;
        // Slowing must be 1..200, which fits the byte it is stored in. Signal must be 2..999.
        if (!ReadNumber(slowing_, 1, 200, slowing) || !ReadNumber(signal_, 2, 999, signal))
            return false;
        SetU8Low(r.period3, slowing);
        SetBit(r, 0, closing_->isChecked());
        r.period2 = int16_t(signal);
        r.period4 = int16_t(method_->currentIndex());
        return true;
    }
    void LockFields() override
    {
        for (QWidget* w : std::initializer_list<QWidget*>{slowing_, slowingLabel_, signal_, signalLabel_, method_})
            w->hide();
    }
    int ColourCount() const override { return 2; }

private:
    QLineEdit* slowing_;
    QLabel* slowingLabel_ = nullptr;
    QCheckBox* closing_;
    QLineEdit* signal_;
    QLabel* signalLabel_ = nullptr;
    QComboBox* method_;
};

// ---- Kagi chart (55).
class CKagiDlg : public CAddIndicatorDlg {
public:
    CKagiDlg(IndicatorRecord& r, const AddIndicatorContext& c, QWidget* p)
        : CAddIndicatorDlg(27067, QStringLiteral("Add Indicator"), r, c, p)
    {
        reversal_ = AddNumber(3413, QStringLiteral("Reversal"));
        percent_ = AddCheck(3199, QStringLiteral("Reversal is % of share range"));
        mainScale_ = AddCheck(3198, QStringLiteral("Use main timescale"));
        AddColour(1459, QStringLiteral("Up"), 1);
        AddColour(1460, QStringLiteral("Down"), 2);
    }
    void LoadFields(const IndicatorRecord& r) override
    {
        reversal_->setText(WholeFigureText(Initial(r.period3 & 0xFF, 3)));
        percent_->setChecked(!isNew() && Bit(r, 0));
        mainScale_->setChecked(!isNew() && Bit(r, 1));
    }
    bool ReadFields(IndicatorRecord& r) override
    {
        int reversal = 0;
        // Reversal accepts 0..100, including zero.
        if (!ReadNumber(reversal_, 0, 100, reversal))
            return false;
        SetU8Low(r.period3, reversal);
        SetBit(r, 0, percent_->isChecked());
        SetBit(r, 1, mainScale_->isChecked());
        return true;
    }
    // When locked, only the reversal field is disabled; both check boxes stay editable.
    void LockFields() override { reversal_->setEnabled(false); }
    int ColourCount() const override { return 2; }

private:
    QLineEdit* reversal_;
    QCheckBox* percent_;
    QCheckBox* mainScale_;
};

// ---- Point and figure (15).
class CPointFigureDlg : public CAddIndicatorDlg {
public:
    CPointFigureDlg(IndicatorRecord& r, const AddIndicatorContext& c, QWidget* p)
        : CAddIndicatorDlg(547, QStringLiteral("Add Indicator"), r, c, p)
    {
        box_ = AddDecimal(1073, QStringLiteral("Box Size"), kLeastBoxSize, kMostBoxSize);
        unit_ = AddLabel(2469, QStringLiteral("%"));
        percent_ = AddCheck(2171, QStringLiteral("Box size a % of share range"));
        reversal_ = AddNumber(1654, QStringLiteral("Reversal Amount"));
        AddColour(1459, QStringLiteral("Up"), 1);
        AddColour(1460, QStringLiteral("Down"), 2);
        // The unit label after the box size follows the check box, showing "%" when ticked and "p"
        // otherwise.
        connect(percent_, &QCheckBox::toggled, this,
                [this](bool on) { unit_->setText(on ? QStringLiteral("%") : QStringLiteral("p")); });
    }
    void LoadFields(const IndicatorRecord& r) override
    {
        // Read as unsigned tenths. A fallback of 40 shows as 4.0, and a stored 25 shows as 2.5.
        int tenths = Initial(uint16_t(r.period2), 40);
        box_->setText(ShortFigureText(tenths / 10.0, 1));
        // A new record defaults to a percentage box size.
        percent_->setChecked(isNew() || Bit(r, 0));
        unit_->setText(percent_->isChecked() ? QStringLiteral("%") : QStringLiteral("p"));
        reversal_->setText(WholeFigureText(Initial(r.period3 & 0xFF, 3)));
    }
    bool ReadFields(IndicatorRecord& r) override
    {
        const std::optional<double> typed = NumberInField(*box_);
        const double box = typed.value_or(0);
        // An empty or unparsable entry is rejected the same way as an out-of-range one.
        if (!typed || box < kLeastBoxSize || box > kMostBoxSize) {
            ShowMessage("Enter a number between 1 and 1000");
            box_->setFocus();
            return false;
        }
        int reversal = 0;
        if (!ReadNumber(reversal_, 1, 200, reversal))
            return false;
        // Rounded to tenths. For example, 1.26 gives 12.6 + 0.5 = 13.1, stored as 13 and shown
        // later as 1.3. The maximum of 1000 gives 10000, which still fits the signed field.
        r.period2 = int16_t(uint16_t(box * 10 + 0.5));
        SetU8Low(r.period3, reversal);
        SetBit(r, 0, percent_->isChecked());
        return true;
    }
    void LockFields() override
    {
        box_->setEnabled(false);
        reversal_->setEnabled(false);
        percent_->setEnabled(false);
    }
    int ColourCount() const override { return 2; }

private:
    QLineEdit* box_;
    QLabel* unit_;
    QCheckBox* percent_;
    QLineEdit* reversal_;
};

// ---- Equivolume (41).
class CEquiVolumeDlg : public CAddIndicatorDlg {
public:
    CEquiVolumeDlg(IndicatorRecord& r, const AddIndicatorContext& c, QWidget* p)
        : CAddIndicatorDlg(632, QStringLiteral("Add Indicator"), r, c, p)
    {
        candle_ = AddCheck(1838, QStringLiteral("Draw as a candle volume chart"));
        AddColour(1459, QStringLiteral("Colour"), 1);
    }
    // Any set bit among the low seven flag bits counts as candle mode.
    void LoadFields(const IndicatorRecord& r) override { candle_->setChecked(!isNew() && (r.flags & 0x7F) != 0); }
    bool ReadFields(IndicatorRecord& r) override
    {
        // Rewrites the whole flag byte to the locked flag plus bit 0, so any other bit that was
        // set is cleared.
        r.flags = uint8_t((r.flags & IndicatorRecord::kLockedFlag) | (candle_->isChecked() ? 1 : 0));
        return true;
    }

private:
    QCheckBox* candle_;
};

// ---- Average directional movement (54).
class CDirectionalDlg : public CAddIndicatorDlg {
public:
    CDirectionalDlg(IndicatorRecord& r, const AddIndicatorContext& c, QWidget* p)
        : CAddIndicatorDlg(633, QStringLiteral("Add Indicator"), r, c, p)
    {
        AddPeriods(14);
        boxes_[0] = AddCheck(2208, QStringLiteral("Directional indicators"));
        buttons_[0] = {AddColour(1462, QStringLiteral("+DI"), 2), AddColour(1460, QStringLiteral("-DI"), 3)};
        boxes_[1] = AddCheck(2205, QStringLiteral("Average directional index"));
        buttons_[1] = {AddColour(1459, QStringLiteral("ADX"), 1), nullptr};
        boxes_[2] = AddCheck(2206, QStringLiteral("Avg. direct. index rating"));
        buttons_[2] = {AddColour(1461, QStringLiteral("ADXR"), 4), nullptr};
        for (int i = 0; i < 3; ++i)
            connect(boxes_[size_t(i)], &QCheckBox::clicked, this, [this, i](bool on) { Clicked(i, on); });
    }
    void LoadFields(const IndicatorRecord& r) override
    {
        for (int i = 0; i < 3; ++i)
            boxes_[size_t(i)]->setChecked(isNew() ? i < 2 : Bit(r, i));
        // A stored record with none of the three bits set shows ADX, so at least one line is
        // always chosen.
        if (!boxes_[0]->isChecked() && !boxes_[1]->isChecked() && !boxes_[2]->isChecked())
            boxes_[1]->setChecked(true);
        Enable();
    }
    bool ReadFields(IndicatorRecord& r) override
    {
        for (int i = 0; i < 3; ++i)
            SetBit(r, i, boxes_[size_t(i)]->isChecked());
        return true;
    }
    int ColourCount() const override { return 4; }

private:
    // Called after the click has already changed the box. If that untick left no box ticked, the
    // same box is ticked again, so the last remaining line cannot be turned off.
    void Clicked(int i, bool on)
    {
        int ticked = 0;
        for (QCheckBox* b : boxes_)
            ticked += b->isChecked() ? 1 : 0;
        if (!on && ticked == 0)
            boxes_[size_t(i)]->setChecked(true);
        Enable();
    }
    // Entries left null in buttons_ (the second slot of ADX and ADXR) are skipped.
    void Enable()
    {
        for (size_t i = 0; i < 3; ++i)
            for (CStyleButton* b : buttons_[i])
                if (b != nullptr)
                    b->setEnabled(boxes_[i]->isChecked());
    }
    std::array<QCheckBox*, 3> boxes_{};
    std::array<std::array<CStyleButton*, 2>, 3> buttons_{};
};

// ---- Correlation, beta and relative-to (6, 16, 59).
class CRelativeDlg : public CAddIndicatorDlg {
public:
    CRelativeDlg(IndicatorRecord& r, const AddIndicatorContext& c, QWidget* p)
        : CAddIndicatorDlg(553, QStringLiteral("Add Relative Graph"), r, c, p)
    {
        AddPeriods(20);
        relativeLabel_ = AddLabel(2357, QStringLiteral("Relative to the other share"));
        // Id 0 leaves this label without an object name.
        QLabel* correlationLabel = AddLabel(0, QStringLiteral("Other share for correlation"));
        name_ = AddLabel(554, {});
        kind_ = AddLabel(555, {});
        select_ = AddButton(1879, QStringLiteral("Select another share..."));
        connect(select_, &QPushButton::clicked, this, [this] { SelectOther(); });
        AddColour(1459, QStringLiteral("Colour"), 1);
        // Overrides the base help topic; this must happen before Init, because BuildCommon hands
        // helpTopic_ to the Help button.
        helpTopic_ = r.type == 6 ? 84542 : r.type == 16 ? 84552 : 92819;
        if (r.type == 59) {
            HidePeriods();
            correlationLabel->hide();
        } else {
            relativeLabel_->hide();
        }
    }
    void LoadFields(const IndicatorRecord& r) override
    {
        // A new record starts from the last item chosen in any relative dialog, held by
        // LastOtherItem.
        item_ = isNew() ? LastOtherItem() : OtherItem{uint16_t(r.period2), uint16_t(r.period3)};
        ShowItem();
    }
    bool ReadFields(IndicatorRecord& r) override
    {
        r.period2 = int16_t(item_.id);
        r.period3 = int16_t(item_.type);
        return true;
    }
    void LockFields() override
    {
        HidePeriods();
        select_->setEnabled(false);
    }
    OtherItem item() const { return item_; }
    // Also records the choice as the process-wide last item, so the next new relative graph starts
    // with it.
    void SetItem(OtherItem item)
    {
        item_ = item;
        LastOtherItem() = item;
        ShowItem();
    }

private:
    void SelectOther()
    {
        CFindShareDlg find(this);
        // Cancelling the search, or accepting with no record, leaves the current item unchanged.
        if (RunModalDialog(find) != QDialog::Accepted || find.chosen().record == nullptr)
            return;
        // The item id is the 16-bit value at offset 2 of the chosen record, and the item type is
        // the chosen count.
        SetItem({LoadU16(find.chosen().record + 2), uint16_t(find.chosen().count)});
    }
    void ShowItem()
    {
        std::string name, description;
        GetOtherShareName(FindRecordById(item_.id, item_.type), name, description);
        // An item the database cannot resolve shows a placeholder name. The text is converted from
        // code page 1252.
        name_->setText(name.empty() ? QStringLiteral("(not in the database)") : FromCp1252(name));
        kind_->setText(FromCp1252(description));
    }
    QLabel* relativeLabel_;
    QLabel* name_;
    QLabel* kind_;
    QPushButton* select_;
    OtherItem item_;
};

// ---- RSI (2).
class CRsiDlg : public CAddIndicatorDlg {
public:
    CRsiDlg(IndicatorRecord& r, const AddIndicatorContext& c, QWidget* p)
        : CAddIndicatorDlg(672, QStringLiteral("Add Indicator"), r, c, p)
    {
        AddPeriods(20);
        smoothing_ = new QButtonGroup(this);
        smoothing_->setId(AddRadio(2984, QStringLiteral("Wilder"), smoothing_), 0);
        smoothing_->setId(AddRadio(2985, QStringLiteral("Exponential"), smoothing_), 1);
        smoothing_->setId(AddRadio(2986, QStringLiteral("Simple"), smoothing_), 2);
        halfLine_ = AddCheck(2365, QStringLiteral("50% line only"));
        AddColour(1459, QStringLiteral("Colour"), 1);
    }
    void LoadFields(const IndicatorRecord& r) override
    {
        // A stored value of 3 in the two smoothing bits is shown as simple.
        int smoothing = isNew() ? 0 : std::min(r.flags & 3, 2);
        smoothing_->button(smoothing)->setChecked(true);
        halfLine_->setChecked(!isNew() && Bit(r, 2));
    }
    bool ReadFields(IndicatorRecord& r) override
    {
        // Clears bits 0-1 and puts the checked group id there. No selection (-1) is stored as
        // Wilder.
        r.flags = uint8_t((r.flags & ~3u) | uint32_t(std::max(0, smoothing_->checkedId())));
        SetBit(r, 2, halfLine_->isChecked());
        return true;
    }
    // When locked, the smoothing radios are hidden but the 50% box stays editable.
    void LockFields() override
    {
        for (QAbstractButton* b : smoothing_->buttons())
            b->hide();
    }

private:
    QButtonGroup* smoothing_;
    QCheckBox* halfLine_;
};

// ---- Average true range (57).
class CTrueRangeDlg : public CAddIndicatorDlg {
public:
    CTrueRangeDlg(IndicatorRecord& r, const AddIndicatorContext& c, QWidget* p)
        : CAddIndicatorDlg(27076, QStringLiteral("Add Indicator"), r, c, p)
    {
        AddPeriods(14);
        AddColour(1459, QStringLiteral("Colour"), 1);
    }
};

// ---- Market graphs (18-30). "Shares" gives code 1, "FTSE 100" code 4, "Other" the choice in the list
// beside it: "All shares" (code 0) or a portfolio (its number, with the portfolio flag).
class CMarketGraphDlg : public CAddIndicatorDlg {
public:
    CMarketGraphDlg(IndicatorRecord& r, const AddIndicatorContext& c, QWidget* p)
        : CAddIndicatorDlg(546, QStringLiteral("Add Market Graph"), r, c, p)
    {
        source_ = new QButtonGroup(this);
        source_->setId(AddRadio(1663, QStringLiteral("Shares"), source_), 1);
        source_->setId(AddRadio(1665, QStringLiteral("FTSE 100"), source_), 4);
        source_->setId(AddRadio(1664, QStringLiteral("Other"), source_), 0);
        lists_ = AddList(3710, {}, {QStringLiteral("All shares")});
        lists_->setItemData(0, -1);
        // Each portfolio is listed with its number as item data. "All shares" carries -1, so
        // ReadFields can tell it apart from any portfolio.
        for (const MarketGraphPortfolio& p : MarketGraphPortfolios())
            lists_->addItem(FromCp1252(p.name), int(p.number));
        smooth_ = AddCheck(1662, QStringLiteral("Smooth Graph"));
        percent_ = AddNumber(1661, QStringLiteral("%"));
        AddColour(1459, QStringLiteral("Colour"), 1);
        connect(smooth_, &QCheckBox::toggled, percent_, &QWidget::setEnabled);
        // The list is usable only while "Other" is the chosen source.
        connect(source_, &QButtonGroup::idClicked, this, [this](int id) { lists_->setEnabled(id == 0); });
    }
    void LoadFields(const IndicatorRecord& r) override
    {
        int code = isNew() ? 1 : r.period3;
        const bool portfolio = !isNew() && (r.flags & kMarketGraphPortfolioFlag);
        // Codes 1 and 4 select their own radio unless the record is flagged as a portfolio. A
        // portfolio or any other code selects "Other". A new record selects "Shares".
        QAbstractButton* b = source_->button(!portfolio && (code == 1 || code == 4) ? code : 0);
        b->setChecked(true);
        // findData gives -1 when the stored portfolio is no longer listed, which falls back to
        // "All shares".
        const int at = portfolio ? lists_->findData(int(uint16_t(r.period4))) : 0;
        lists_->setCurrentIndex(std::max(at, 0));
        lists_->setEnabled(source_->checkedId() == 0);
        // period2 holds the smoothing percent, with 0 meaning not smoothed. An unsmoothed record
        // still offers 10 in the disabled field.
        int percent = isNew() ? 0 : r.period2;
        smooth_->setChecked(percent > 0);
        percent_->setText(WholeFigureText(percent > 0 ? percent : 10));
        percent_->setEnabled(percent > 0);
    }
    bool ReadFields(IndicatorRecord& r) override
    {
        int percent = 0;
        // The percent is read only when smoothing is ticked; unticked stores 0. A ticked 0 is
        // accepted, but it reloads as unticked.
        if (smooth_->isChecked() && !ReadNumber(percent_, 0, 100, percent))
            return false;
        r.period2 = int16_t(percent);
        // Clears every flag except the locked one, so the portfolio flag is set again only when a
        // portfolio is chosen.
        r.flags = uint8_t(r.flags & IndicatorRecord::kLockedFlag);
        r.period3 = int16_t(source_->checkedId());
        // -1 for "All shares", otherwise the portfolio number.
        const int number = lists_->currentData().toInt();
        r.period4 = 0;
        // A portfolio goes in the u16 field after period 3 (BreadthKeyOf).
        if (source_->checkedId() == 0 && number >= 0) {
            r.flags |= kMarketGraphPortfolioFlag;
            r.period3 = 0;
            r.period4 = int16_t(uint16_t(number));
        }
        return true;
    }
    // When locked, the source cannot be changed and the smoothing controls are disabled.
    void LockFields() override
    {
        for (QAbstractButton* b : source_->buttons())
            b->hide();
        lists_->hide();
        smooth_->setEnabled(false);
        percent_->setEnabled(false);
    }

private:
    QButtonGroup* source_;
    QComboBox* lists_;
    QCheckBox* smooth_;
    QLineEdit* percent_;
};

} // namespace

// One instance for the whole process, shared by every relative dialog to remember the last other
// share chosen.
OtherItem& LastOtherItem()
{
    static OtherItem item;
    return item;
}

// Picks the dialog class from the record type: listed types get their own class, 18..30 the
// market-graph dialog, and all others the plain dialog. Init runs after construction because it
// calls virtual methods (LoadFields, LockFields) that would not reach the subclass from the base
// constructor.
std::unique_ptr<CAddIndicatorDlg> CAddIndicatorDlg::Create(IndicatorRecord& record, const AddIndicatorContext& context,
                                                           QWidget* parent)
{
    std::unique_ptr<CAddIndicatorDlg> d;
    switch (record.type) {
    case 58: d.reset(new CVolumeBoxDlg(record, context, parent)); break;
    case 11: d.reset(new CPriceOscDlg(record, context, parent)); break;
    case 9: case 46: case 47: d.reset(new CSignalLineDlg(record, context, parent)); break;
    case 8: d.reset(new CMacdDlg(record, context, parent)); break;
    case 12: d.reset(new CStochasticDlg(record, context, parent)); break;
    case 55: d.reset(new CKagiDlg(record, context, parent)); break;
    case 15: d.reset(new CPointFigureDlg(record, context, parent)); break;
    case 41: d.reset(new CEquiVolumeDlg(record, context, parent)); break;
    case 54: d.reset(new CDirectionalDlg(record, context, parent)); break;
    case 6: case 16: case 59: d.reset(new CRelativeDlg(record, context, parent)); break;
    case 2: d.reset(new CRsiDlg(record, context, parent)); break;
    case 57: d.reset(new CTrueRangeDlg(record, context, parent)); break;
    default:
        if (record.type >= 18 && record.type <= 30)
            d.reset(new CMarketGraphDlg(record, context, parent));
        else
            d.reset(new CPlainIndicatorDlg(record, context, parent));
    }
    d->Init();
    return d;
}

// Keeps the record state in copy_ for reject and the comparison in Apply. It also notes whether
// the record is locked and sets the default help topic. Widgets are added to fields_ by the
// subclass constructors, and BuildCommon places fields_ in the dialog later.
CAddIndicatorDlg::CAddIndicatorDlg(int templateId, const QString& caption, IndicatorRecord& record,
                                   const AddIndicatorContext& context, QWidget* parent)
    : QDialog(parent), record_(record), copy_(record), context_(context), type_(record.type),
      locked_(record.flags & IndicatorRecord::kLockedFlag), helpTopic_(kIndicatorHelpBase + record.type),
      fields_(new QGridLayout)
{
    setObjectName(Id(templateId));
    setWindowTitle(caption);
    uint32_t bg = context.background;
    // Treats the chart background as light when its three byte channels sum above half of 765. For
    // example, 0x808080 sums to 384 and counts as light, while 0x7F7F7F sums to 381 and counts as
    // dark. light_ chooses which set of saved line styles is loaded and saved (0 light, 1 dark).
    light_ = double((bg & 0xFF) + ((bg >> 8) & 0xFF) + ((bg >> 16) & 0xFF)) > 382.5;
}

CAddIndicatorDlg::~CAddIndicatorDlg() = default;

// A label-only row spanning both grid columns. Id 0 gives no object name.
QLabel* CAddIndicatorDlg::AddLabel(int id, const QString& text)
{
    auto* label = new QLabel(text, this);
    if (id != 0)
        label->setObjectName(Id(id));
    // Every Add helper takes the next grid row, so fields appear in the order the constructor adds
    // them.
    fields_->addWidget(label, row_++, 0, 1, 2);
    return label;
}

// A label in column 0 with a narrow line edit in column 1. labelOut hands back the label so the
// caller can hide it together with the edit.
QLineEdit* CAddIndicatorDlg::AddField(int id, const QString& label, QLabel** labelOut)
{
    auto* l = new QLabel(label, this);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(Id(id));
    edit->setMaximumWidth(90);
    fields_->addWidget(l, row_, 0);
    fields_->addWidget(edit, row_++, 1);
    if (labelOut != nullptr)
        *labelOut = l;
    return edit;
}

QLineEdit* CAddIndicatorDlg::AddNumber(int id, const QString& label, QLabel** labelOut)
{
    QLineEdit* edit = AddField(id, label, labelOut);
    // The validator only bounds typing at 0..999; each field's real range is enforced by
    // ReadNumber on apply.
    TakeWholeNumber(*edit, 0, kMostIndicatorNumber);
    return edit;
}

QLineEdit* CAddIndicatorDlg::AddDecimal(int id, const QString& label, double low, double high)
{
    QLineEdit* edit = AddField(id, label, nullptr);
    TakeNumber(*edit, low, high, 6);
    return edit;
}

QCheckBox* CAddIndicatorDlg::AddCheck(int id, const QString& text)
{
    auto* box = new QCheckBox(text, this);
    box->setObjectName(Id(id));
    fields_->addWidget(box, row_++, 0, 1, 2);
    return box;
}

QComboBox* CAddIndicatorDlg::AddList(int id, const QString& label, const QStringList& items)
{
    auto* list = new QComboBox(this);
    list->setObjectName(Id(id));
    list->addItems(items);
    fields_->addWidget(new QLabel(label, this), row_, 0);
    fields_->addWidget(list, row_++, 1);
    return list;
}

QRadioButton* CAddIndicatorDlg::AddRadio(int id, const QString& text, QButtonGroup* group)
{
    auto* radio = new QRadioButton(text, this);
    radio->setObjectName(Id(id));
    group->addButton(radio);
    fields_->addWidget(radio, row_++, 0, 1, 2);
    return radio;
}

QPushButton* CAddIndicatorDlg::AddButton(int id, const QString& text)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(Id(id));
    // Without auto-default, a focused button does not become the dialog default, so Enter still
    // reaches OK rather than opening the share search.
    button->setAutoDefault(false);
    fields_->addWidget(button, row_++, 0, 1, 2);
    return button;
}

// word is a 1-based index into the record's pens (word 1 is pens[0]). The first colour label is
// kept in colourLabel_ so dialogs can relabel it. Buttons are remembered in colours_ so Init can
// load them and Apply can write them back.
CStyleButton* CAddIndicatorDlg::AddColour(int id, const QString& label, int word, bool colourOnly)
{
    auto* button = new CStyleButton(this);
    button->setObjectName(Id(id));
    button->setFixedSize(110, 24);
    auto* l = new QLabel(label, this);
    if (colourLabel_ == nullptr)
        colourLabel_ = l;
    fields_->addWidget(l, row_, 0);
    fields_->addWidget(button, row_++, 1);
    colours_.push_back({button, word, colourOnly});
    return button;
}

// fallback is the value passed to Initial for period1 in Init, and low is the smallest period
// Apply accepts.
void CAddIndicatorDlg::AddPeriods(int fallback, int low)
{
    periodsFallback_ = fallback;
    periodsLow_ = low;
    periods_ = AddNumber(1072, QStringLiteral("periods"), &periodsLabel_);
}

// Safe to call for dialogs that never added periods. A hidden periods field is skipped by Apply,
// so period1 keeps its value.
void CAddIndicatorDlg::HidePeriods()
{
    if (periods_ == nullptr)
        return;
    periods_->hide();
    periodsLabel_->hide();
}

// value is set to 0 when nothing parsable was typed. On a failure the user gets the range in a
// message box, and the field is focused with its text selected, ready to retype.
bool CAddIndicatorDlg::ReadNumber(QLineEdit* edit, int low, int high, int& value)
{
    const std::optional<int> typed = WholeNumberInField(*edit);
    value = typed.value_or(0);
    if (typed && value >= low && value <= high)
        return true;
    ShowMessage("Enter a number between " + std::to_string(low) + " and " + std::to_string(high));
    edit->setFocus();
    edit->selectAll();
    return false;
}

void CAddIndicatorDlg::BuildCommon()
{
    auto* box = new QGroupBox(this);
    auto* targets = new QGridLayout(box);
    const char* texts[] = {"Create new window", "Replace window", "Add to 1st window", "Add to 2nd window",
                           "Add to 3rd window", "Add to 4th window"};
    for (int i = 0; i < 6; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(texts[i]), box);
        radio->setObjectName(Id(1077 + i));
        // Create-new and Replace fill rows 0-1 of column 0; the four numbered windows fill rows
        // 0-3 of column 1. Radio ids run 1077..1082.
        targets->addWidget(radio, i < 2 ? i : i - 2, i < 2 ? 0 : 1);
        targets_.push_back(radio);
        // A preview writes into the record where it stands: a change of place turns it off.
        connect(radio, &QRadioButton::clicked, this, [this] { previewButton_->setEnabled(false); });
    }
    setDefault_ = new QCheckBox(QStringLiteral("Set colour as default for this indicator"), this);
    setDefault_->setObjectName(Id(kSetDefaultId));
    // Uses helpTopic_, so any subclass override has to be made in its constructor, before Init
    // calls BuildCommon.
    auto* buttons = OkCancelHelpButtons(*this, helpTopic_);
    previewButton_ = buttons->addButton(QStringLiteral("Preview"), QDialogButtonBox::ApplyRole);
    previewButton_->setObjectName(Id(kPreviewId));
    // Preview runs the full Apply, with validation, then passes the updated record to the caller's
    // preview callback if one was given.
    connect(previewButton_, &QPushButton::clicked, this, [this] {
        if (Apply() && context_.preview)
            context_.preview(record_);
    });

    // Subclass fields on top, then the target group, the set-default box and the buttons.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields_);
    layout->addWidget(box);
    layout->addWidget(setDefault_);
    layout->addWidget(buttons);
}

// Order matters. Widgets are built first, then new records get their saved default pens, buttons
// and fields are filled from the record, targets are chosen, and finally locked records have their
// fields hidden or disabled.
void CAddIndicatorDlg::Init()
{
    BuildCommon();
    copy_ = record_;
    // The indicator table's long name replaces the caption whenever the type indexes the table.
    if (type_ >= 0 && type_ < kIndicatorTypes)
        setWindowTitle(QString::fromLatin1(IndicatorTable[size_t(type_)].longName));
    if (isNew()) {
        std::array<uint32_t, kMaxLineStyles> pens{};
        // Default pens are used only if any were found for this type and the light/dark set.
        if (LoadIndicatorLineStyles(pens, light_ ? 0 : 1, uint32_t(type_)) > 0)
            record_.pens = pens;
    }
    for (const ColourButton& c : colours_) {
        // Colour-only buttons take the low 24 bits as the colour; the others decode the packed
        // colour-and-style word against the chart background.
        uint32_t word = record_.pens[size_t(c.word - 1)];
        if (c.colourOnly)
            c.button->CreateColourBox(word & 0xFFFFFF, false);
        else
            c.button->CreateFromPackedStyle(word, context_.background, false);
    }
    if (periods_ != nullptr)
        periods_->setText(WholeFigureText(Initial(record_.period1, periodsFallback_)));
    LoadFields(record_);
    SetTargets();
    if (locked_) {
        HidePeriods();
        LockFields();
    }
    // Preview is offered only for a record that is not new.
    previewButton_->setVisible(!isNew());
}

// Maps the chosen target to a radio index: new window 0, replace 1, window n at 2 + n. For
// example, the first window (0) is index 2, "Add to 1st window". The choice is also kept in
// target_.
void CAddIndicatorDlg::SetTargets()
{
    TargetChoice choice = ChooseTargets(context_.usage, context_.openedFromWindow, locked_);
    for (size_t i = 0; i < targets_.size(); ++i)
        targets_[i]->setEnabled(choice.enabled[i]);
    int selected = choice.selected == kTargetNewWindow ? 0 : choice.selected == kTargetReplace ? 1 : 2 + choice.selected;
    targets_[size_t(selected)]->setChecked(true);
    target_ = choice.selected;
}

// Inverse of the SetTargets mapping. Radio index 3 gives window 1. With no radio checked, the
// target chosen at setup is kept.
int CAddIndicatorDlg::ReadTarget() const
{
    for (size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i]->isChecked())
            return i == 0 ? kTargetNewWindow : i == 1 ? kTargetReplace : int(i) - 2;
    return target_;
}

// Works on a copy, so a failed validation leaves record_ untouched. The locked flag is always
// restored from the starting record, whatever ReadFields did to the flags. record_ and target_
// change only after every field has passed.
bool CAddIndicatorDlg::Apply()
{
    IndicatorRecord r = record_;
    if (periods_ != nullptr && !periods_->isHidden()) {
        int period = 0;
        if (!ReadNumber(periods_, periodsLow_, 999, period))
            return false;
        r.period1 = int16_t(period);
    }
    if (!ReadFields(r))
        return false;
    r.flags = uint8_t((r.flags & ~IndicatorRecord::kLockedFlag) | (copy_.flags & IndicatorRecord::kLockedFlag));
    for (const ColourButton& c : colours_) {
        // Colour-only buttons store just the colour. The others combine colour and packed style
        // into one pen word.
        uint32_t word = c.colourOnly ? c.button->GetColour(0) : (c.button->GetColour(0) | c.button->GetPackedStyle());
        r.pens[size_t(c.word - 1)] = word;
    }
    target_ = ReadTarget();
    record_ = r;
    return true;
}

// Nothing is closed unless Apply succeeds. The default pens saved are the first ColourCount words,
// under this type and the light or dark set.
void CAddIndicatorDlg::accept()
{
    if (!Apply())
        return;
    if (setDefault_->isChecked())
        SaveIndicatorLineStyles(std::span<const uint32_t>(record_.pens.data(), size_t(ColourCount())), light_ ? 0 : 1,
                                uint32_t(type_));
    QDialog::accept();
}

// Restores the starting record. The record is compared in its written byte form, and the preview
// callback is called again only if something differed and an existing setting is being edited, so
// the chart goes back to its original state.
void CAddIndicatorDlg::reject()
{
    std::array<uint8_t, IndicatorRecord::kSize> now{}, before{};
    record_.Write(now);
    copy_.Write(before);
    record_ = copy_;
    // Only a record in the setting can have been previewed.
    if (now != before && context_.editing && context_.preview)
        context_.preview(record_);
    QDialog::reject();
}

} // namespace qv
