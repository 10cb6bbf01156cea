// The refusal tip of number, date and time fields.
#include "shell/ui/RefusedKey.h"

#include "platform/MessageBox.h"

#include <QApplication>
#include <QIntValidator>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QToolTip>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace qv {
namespace {

RefusalsTold& Told()
{
    static RefusalsTold told;
    return told;
}

// The fields' own form, whatever the system's locale: "." before the decimals, "," between groups
// of three, no group separator written.
const QLocale& FieldLocale()
{
    static const QLocale c = QLocale::c();
    return c;
}

// Takes what is shaped as a figure in the fields' form, whatever its value: a sign, digits with
// commas, a decimal point and, in a decimal field, at most its places. So a figure past the range,
// negative or (in a whole-number field) with decimals stays as typed for the owner's check to
// refuse whole, and only a key that can never belong to a figure is refused.
class FigureValidator : public QValidator {
public:
    FigureValidator(bool whole, double lowest, double highest, int decimals, QObject* parent)
        : QValidator(parent), whole_(whole), lowest_(lowest), highest_(highest), decimals_(decimals)
    {
        setLocale(FieldLocale());
    }
    State validate(QString& input, int&) const override
    {
        static const QRegularExpression shape(QStringLiteral("^[-+]?([0-9][0-9,]*)?(\\.([0-9]*))?$"));
        const QRegularExpressionMatch m = shape.match(input);
        placesRefused_ = m.hasMatch() && !whole_ && m.capturedLength(3) > decimals_;
        return m.hasMatch() && !placesRefused_ ? Acceptable : Invalid;
    }
    bool whole() const { return whole_; }
    int lowest() const { return int(lowest_); }
    int highest() const { return int(highest_); }
    double lowestFigure() const { return lowest_; }
    double highestFigure() const { return highest_; }
    // Whether the last refusal was of a decimal place past the field's places.
    bool placesRefused() const { return placesRefused_; }
    int decimals() const { return decimals_; }

private:
    bool whole_;
    double lowest_;
    double highest_;
    int decimals_;
    mutable bool placesRefused_ = false;
};

QString WithoutTrailingZeros(QString text)
{
    if (!text.contains(QLatin1Char('.')))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

const FigureValidator* FigureValidatorOf(const QLineEdit& edit)
{
    return dynamic_cast<const FigureValidator*>(edit.validator());
}

// The field's text read in the fields' form; "1,5" is no figure there.
template <typename T>
std::optional<T> ParseField(const QLineEdit& edit, T (QLocale::*parse)(QStringView, bool*) const)
{
    bool ok = false;
    const T value = (FieldLocale().*parse)(edit.text().trimmed(), &ok);
    return ok ? std::optional<T>(value) : std::nullopt;
}

QString RefusalTip(const QLineEdit& edit)
{
    if (const FigureValidator* figure = FigureValidatorOf(edit)) {
        if (figure->whole())
            return QString::fromLatin1(kWholeNumberFieldTip);
        if (figure->placesRefused())
            return QStringLiteral("Not taken: this field takes at most %1 decimal places.").arg(figure->decimals());
        return QString::fromLatin1(kNumberFieldTip);
    }
    const bool whole = qobject_cast<const QIntValidator*>(edit.validator()) != nullptr;
    return QString::fromLatin1(whole ? kWholeNumberFieldTip : kNumberFieldTip);
}

} // namespace

void TellRefusedKey(QWidget& field, const QString& tip)
{
    ++Told().count;
    Told().lastTip = tip;
    QApplication::beep();
    QToolTip::showText(field.mapToGlobal(QPoint(0, field.height())), tip, &field);
}

const RefusalsTold& RefusedKeysTold() { return Told(); }

void TellRefusedInput(QLineEdit& edit)
{
    QObject::connect(&edit, &QLineEdit::inputRejected, &edit, [&edit] { TellRefusedKey(edit, RefusalTip(edit)); });
}

void TakeWholeNumber(QLineEdit& edit, int lowest, int highest)
{
    edit.setValidator(new FigureValidator(true, lowest, highest, 0, &edit));
    TellRefusedInput(edit);
}

void TakeNumber(QLineEdit& edit, double lowest, double highest, int decimals)
{
    edit.setValidator(new FigureValidator(false, lowest, highest, decimals, &edit));
    TellRefusedInput(edit);
}

QString WholeFigureText(long long value) { return FieldLocale().toString(value); }

QString FigureText(double value, int decimals) { return FieldLocale().toString(value, 'f', decimals); }

QString ShortFigureText(double value, int mostDecimals) { return WithoutTrailingZeros(FigureText(value, mostDecimals)); }

QString ShortFigureText(float value, int mostDecimals)
{
    // The shortest text that reads back as the same float: 123.45f is "123.45", not the
    // "123.449997" of its double.
    char text[64];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (end.ec != std::errc())
        return ShortFigureText(double(value), mostDecimals);
    const QString shortest = QString::fromLatin1(text, int(end.ptr - text));
    const qsizetype point = shortest.indexOf(QLatin1Char('.'));
    if (point >= 0 && shortest.size() - point - 1 > mostDecimals)
        return ShortFigureText(double(value), mostDecimals);
    return shortest == QLatin1String("-0") ? QStringLiteral("0") : shortest;
}

std::optional<double> NumberInField(const QLineEdit& edit)
{
    const std::optional<double> value = ParseField<double>(edit, &QLocale::toDouble);
    return value && std::isfinite(*value) ? value : std::nullopt;
}

std::optional<int> WholeNumberInField(const QLineEdit& edit) { return ParseField<int>(edit, &QLocale::toInt); }

double ReadNumberField(const QLineEdit& edit) { return NumberInField(edit).value_or(0); }

QString NumberRangeMessage(int low, int high)
{
    return QStringLiteral("Please enter an integer between %1 and %2.").arg(low).arg(high);
}

void RefuseField(QLineEdit& edit, const QString& text)
{
    ShowMessage(text.toStdString(), {}, MsgButtons::Ok, MsgIcon::Exclamation);
    edit.setFocus();
    edit.selectAll();
}

bool CheckWholeField(QLineEdit* edit, int low, int high)
{
    const std::optional<int> v = WholeNumberInField(*edit);
    if (v && *v >= low && *v <= high)
        return true;
    // A whole figure too large for an int is out of the range too, not "no integer".
    const std::optional<double> figure = NumberInField(*edit);
    const bool whole = v || (figure && std::trunc(*figure) == *figure);
    RefuseField(*edit, whole ? NumberRangeMessage(low, high) : QStringLiteral("Please enter an integer."));
    return false;
}

bool FigureFieldTaken(const QLineEdit& edit)
{
    const FigureValidator* figure = FigureValidatorOf(edit);
    if (!figure)
        return NumberInField(edit).has_value();
    if (figure->whole()) {
        const std::optional<int> v = WholeNumberInField(edit);
        return v && *v >= figure->lowest() && *v <= figure->highest();
    }
    const std::optional<double> v = NumberInField(edit);
    return v && *v >= figure->lowestFigure() && *v <= figure->highestFigure();
}

bool CheckFigureField(QLineEdit& edit, bool emptyTaken)
{
    const FigureValidator* figure = FigureValidatorOf(edit);
    if (!figure || !edit.isEnabled() || (emptyTaken && edit.text().trimmed().isEmpty()))
        return true;
    if (figure->whole())
        return CheckWholeField(&edit, figure->lowest(), figure->highest());
    if (FigureFieldTaken(edit))
        return true;
    RefuseField(edit, QStringLiteral("Please enter a number between %1 and %2.")
                          .arg(FieldLocale().toString(figure->lowestFigure(), 'g', 12),
                               FieldLocale().toString(figure->highestFigure(), 'g', 12)));
    return false;
}

int ReadWholeNumberField(const QLineEdit& edit)
{
    const std::optional<int> value = WholeNumberInField(edit);
    if (!value)
        return 0;
    if (const FigureValidator* figure = FigureValidatorOf(edit); figure && figure->whole())
        return std::clamp(*value, figure->lowest(), std::max(figure->lowest(), figure->highest()));
    return *value;
}

} // namespace qv
