// Telling the user that a field did not take what was typed: a beep and a tip under the field, so
// that a letter typed among the digits of a number is never dropped unseen.
#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace qv {

inline constexpr const char* kNumberFieldTip = "Not taken: this field takes a number (digits and one decimal point).";
inline constexpr const char* kWholeNumberFieldTip = "Not taken: this field takes a whole number.";
inline constexpr const char* kDateFieldTip = "Not taken: this field takes a date as day/month/year.";
inline constexpr const char* kTimeFieldTip = "Not taken: this field takes a time as hours:minutes.";

// Beeps and shows the tip under the field.
void TellRefusedKey(QWidget& field, const QString& tip);
// How many refusals were told, and the last tip: a check that a refusal was not silent.
struct RefusalsTold {
    int count = 0;
    QString lastTip;
};
const RefusalsTold& RefusedKeysTold();
// Tells every key or paste the edit's validator refuses: an integer validator's tip says so.
void TellRefusedInput(QLineEdit& edit);
// The number a validated field holds, read as its validator takes it: "9,000" (which the validator
// lets through) is 9000, never 0; an empty or partial text is 0.
double ReadNumberField(const QLineEdit& edit);

} // namespace qv
