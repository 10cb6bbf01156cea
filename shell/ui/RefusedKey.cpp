// The refusal tip of number, date and time fields.
#include "shell/ui/RefusedKey.h"

#include "platform/MessageBox.h"

#include <QApplication>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QLineEdit>
#include <QLocale>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace qv {
namespace {

RefusalsTold& Told()
{
    static RefusalsTold told;
    return told;
}

// A text on its way to a number (empty, "-", "12.") or a number of the range's length but out of
// the range counts as taken: the owner's own check and its message decide on it, and the field
// still tells that it was left or that Enter was pressed. Only what can never become a number
// within the range's length is refused.
template <typename Base>
class TypingValidator : public Base {
public:
    using Base::Base;
    QValidator::State validate(QString& input, int& pos) const override
    {
        const QValidator::State state = Base::validate(input, pos);
        return state == QValidator::Intermediate ? QValidator::Acceptable : state;
    }
};

QLocale LocaleOf(const QLineEdit& edit) { return edit.validator() ? edit.validator()->locale() : QLocale::c(); }

// The field's text as its validator reads it, else with the group separators it let through, in
// whatever places, taken out.
template <typename T>
std::optional<T> ParseField(const QLineEdit& edit, T (QLocale::*parse)(QStringView, bool*) const)
{
    const QString text = edit.text().trimmed();
    const QLocale locale = LocaleOf(edit);
    bool ok = false;
    T value = (locale.*parse)(text, &ok);
    if (!ok)
        value = (QLocale::c().*parse)(QString(text).remove(locale.groupSeparator()), &ok);
    return ok ? std::optional<T>(value) : std::nullopt;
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
    QObject::connect(&edit, &QLineEdit::inputRejected, &edit, [&edit] {
        const bool whole = qobject_cast<const QIntValidator*>(edit.validator()) != nullptr;
        TellRefusedKey(edit, QString::fromLatin1(whole ? kWholeNumberFieldTip : kNumberFieldTip));
    });
}

void TakeWholeNumber(QLineEdit& edit, int lowest, int highest)
{
    edit.setValidator(new TypingValidator<QIntValidator>(lowest, highest, &edit));
    TellRefusedInput(edit);
}

void TakeNumber(QLineEdit& edit, double lowest, double highest, int decimals)
{
    auto* validator = new TypingValidator<QDoubleValidator>(lowest, highest, decimals, &edit);
    validator->setNotation(QDoubleValidator::StandardNotation);
    edit.setValidator(validator);
    TellRefusedInput(edit);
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
    RefuseField(*edit, v ? NumberRangeMessage(low, high) : QStringLiteral("Please enter an integer."));
    return false;
}

int ReadWholeNumberField(const QLineEdit& edit)
{
    const std::optional<int> value = WholeNumberInField(edit);
    if (!value)
        return 0;
    const auto* range = qobject_cast<const QIntValidator*>(edit.validator());
    return range ? std::clamp(*value, range->bottom(), std::max(range->bottom(), range->top())) : *value;
}

} // namespace qv
