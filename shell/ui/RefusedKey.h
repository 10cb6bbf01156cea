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
// The program's fields show and read figures in one form of their own, whatever the system's
// locale: "." before the decimals, "," only between groups of three digits, no exponent. A figure
// is put into a field with the formatters below and read with the readers below; a field filled
// or read any other way may write in one form and read in another ("1805.00" read as 180500).

// Lets a plain edit take a whole number from lowest to highest, or a number with at most `decimals`
// places. A letter, or a decimal place past `decimals`, is refused and told at the key. Anything
// shaped as a figure stays as typed, even past the range, with a sign or, in a whole-number field,
// with a decimal point: the owner's check tells the field's own message when the field is left or
// OK is pressed, and the figure is never shortened or joined to the keys around a refused one.
void TakeWholeNumber(QLineEdit& edit, int lowest, int highest);
void TakeNumber(QLineEdit& edit, double lowest, double highest, int decimals);

// A figure as a field shows it: a whole number, a number with exactly `decimals` places
// ("1805.00"), or with at most `mostDecimals` places and no trailing zeros ("0.5", "1234567").
QString WholeFigureText(long long value);
QString FigureText(double value, int decimals);
QString ShortFigureText(double value, int mostDecimals);
// A stored float as short as reads back the same, within `mostDecimals` places: 123.45f is "123.45".
QString ShortFigureText(float value, int mostDecimals);

// The number a field holds, read in the fields' form: "9,000" is 9000, never 0; "1,5" is no
// number (not 15); an empty or partial text is 0.
double ReadNumberField(const QLineEdit& edit);
// The whole number a field holds, read the same way, kept to the field's range so that a value
// stored in a narrower type never wraps; an empty, partial or decimal text is 0.
int ReadWholeNumberField(const QLineEdit& edit);

// The class library's refusal of a whole number outside its field's range.
QString NumberRangeMessage(int low, int high);
// Refuses what a field holds: the text in a box, then the field focused with its text selected.
void RefuseField(QLineEdit& edit, const QString& text);
// Checks a whole-number field against its range; when the field holds none within it, refuses with
// the range message (or "Please enter an integer.") and returns false.
bool CheckWholeField(QLineEdit* edit, int low, int high);
// Checks a field given TakeWholeNumber or TakeNumber against its own range, when it is enabled: a
// figure outside it, a decimal in a whole-number field or a text that is no figure is refused with
// the class library's message for the range ("Please enter an integer between 1 and 999.", "Please
// enter a number between 0 and 100.") and false returned. An empty field passes when `emptyTaken`.
bool CheckFigureField(QLineEdit& edit, bool emptyTaken = false);
// The same check, told nothing: whether the field holds a figure within its range.
bool FigureFieldTaken(const QLineEdit& edit);
// What the field holds, or nothing when it is empty or not a number (for fields that may be left
// empty, and for range checks that must see the value as typed); a whole-number field holding
// "12.5" holds no whole number.
std::optional<double> NumberInField(const QLineEdit& edit);
std::optional<int> WholeNumberInField(const QLineEdit& edit);

} // namespace qv
