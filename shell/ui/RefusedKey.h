// Telling the user that a field did not take what was typed: a beep and a tip under the field, so
// that a letter typed among the digits of a number is never dropped unseen.
#pragma once

#include <QString>
#include <optional>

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
// Lets a plain edit take only a whole number from lowest to highest, or a number with at most
// `decimals` places: a letter typed or pasted is refused and told. A partial text, or a value of
// the range's length but out of it, stays typed and counts as taken, so that the owner's own range
// check and message decide, and leaving the field or Enter is told as it was without a validator.
void TakeWholeNumber(QLineEdit& edit, int lowest, int highest);
void TakeNumber(QLineEdit& edit, double lowest, double highest, int decimals);

// The number a validated field holds, read as its validator takes it: "9,000" (which the validator
// lets through) is 9000, never 0; an empty or partial text is 0.
double ReadNumberField(const QLineEdit& edit);
// The whole number a field holds, read the same way, kept to the validator's range so that a
// value stored in a narrower type never wraps; an empty or partial text is 0.
int ReadWholeNumberField(const QLineEdit& edit);

// The class library's refusal of a whole number outside its field's range.
QString NumberRangeMessage(int low, int high);
// Refuses what a field holds: the text in a box, then the field focused with its text selected.
void RefuseField(QLineEdit& edit, const QString& text);
// Checks a whole-number field against its range; when the field holds none within it, refuses with
// the range message (or "Please enter an integer.") and returns false.
bool CheckWholeField(QLineEdit* edit, int low, int high);
// What the field holds, or nothing when it is empty or not a number (for fields that may be left
// empty, and for range checks that must see the value as typed).
std::optional<double> NumberInField(const QLineEdit& edit);
std::optional<int> WholeNumberInField(const QLineEdit& edit);

} // namespace qv
