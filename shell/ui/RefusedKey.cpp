// The refusal tip of number, date and time fields.
#include "shell/ui/RefusedKey.h"

#include <QApplication>
#include <QIntValidator>
#include <QLineEdit>
#include <QLocale>
#include <QToolTip>

namespace qv {
namespace {

RefusalsTold& Told()
{
    static RefusalsTold told;
    return told;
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

double ReadNumberField(const QLineEdit& edit)
{
    const QString text = edit.text().trimmed();
    const QLocale locale = edit.validator() ? edit.validator()->locale() : QLocale::c();
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    return ok ? value : text.toDouble();
}

} // namespace qv
