// A character a number, date or time field does not take is told with the field's tip, never
// dropped unseen; what the field takes is told nothing.
#include "shell/ui/RefusedKey.h"

#include "shell/ui/DateEdit.h"
#include "shell/ui/TimeEdit.h"
#include "support/RecordingTarget.h"

#include <QDoubleValidator>
#include <QIntValidator>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace qv;

namespace {

QLineEdit* WithValidator(QWidget* host, QValidator* validator)
{
    auto* edit = new QLineEdit(host);
    validator->setParent(edit);
    edit->setValidator(validator);
    TellRefusedInput(*edit);
    return edit;
}

} // namespace

TEST(RefusedKey, EachFieldKindTellsWhatItTakes)
{
    test::RecordingTarget owner;
    struct Case {
        const char* name;
        std::function<QLineEdit*(QWidget*)> make;
        const char* typed;
        const char* kept;
        const char* tip; // null: nothing refused
    };
    const Case cases[] = {
        {"date", [&](QWidget* h) { return new CDateEditField(0, &owner, h); }, "1a4/3/27", "14/3/27", kDateFieldTip},
        {"calculator", [&](QWidget* h) { return new CDateEditField(1, &owner, h); }, "9x000", "9000", kNumberFieldTip},
        {"calculator clean", [&](QWidget* h) { return new CDateEditField(1, &owner, h); }, "12.5", "12.5", nullptr},
        {"decimal", [](QWidget* h) { return WithValidator(h, new QDoubleValidator(-1e12, 1e12, 6, nullptr)); }, "4o0",
         "40", kNumberFieldTip},
        {"whole", [](QWidget* h) { return WithValidator(h, new QIntValidator(0, 65535, nullptr)); }, "1.5", "15",
         kWholeNumberFieldTip},
        {"whole clean", [](QWidget* h) { return WithValidator(h, new QIntValidator(0, 65535, nullptr)); }, "365", "365",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget host;
        QLineEdit* edit = c.make(&host);
        host.show();
        edit->setFocus();
        const int before = RefusedKeysTold().count;
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.kept));
        EXPECT_EQ(RefusedKeysTold().count - before, c.tip ? 1 : 0);
        if (c.tip)
            EXPECT_EQ(RefusedKeysTold().lastTip, QString::fromLatin1(c.tip));
    }
}

// A number the validator lets through with a thousands comma reads as that number.
TEST(RefusedKey, AGroupedNumberReadsWhole)
{
    QWidget host;
    QLineEdit* edit = WithValidator(&host, new QDoubleValidator(-1e12, 1e12, 6, nullptr));
    struct Case {
        const char* text;
        double value;
    };
    for (const Case& c : {Case{"9,000", 9000}, Case{"1,234.5", 1234.5}, Case{"12.25", 12.25}, Case{"", 0}, Case{"-", 0}}) {
        SCOPED_TRACE(c.text);
        edit->setText(QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(ReadNumberField(*edit), c.value);
    }
}

// The time field tells its own tip.
TEST(RefusedKey, TheTimeFieldTellsATime)
{
    QWidget host;
    CTimeEdit time(&host);
    host.show();
    auto* edit = time.findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    const int before = RefusedKeysTold().count;
    QTest::keyClicks(edit, QStringLiteral("9h"));
    EXPECT_EQ(RefusedKeysTold().count - before, 1);
    EXPECT_EQ(RefusedKeysTold().lastTip, QString::fromLatin1(kTimeFieldTip));
}

// A shared number field refuses only a key that can never belong to a figure: a figure out of the
// range, longer than it, signed, or with a decimal point in a whole-number field stays as typed and
// counts as taken, so that the owner's own check and message decide on the whole entry, and leaving
// the field is still told. A decimal place past the field's places is refused and told as such.
TEST(RefusedKey, ASharedNumberFieldLeavesTheRangeToItsOwner)
{
    struct Case {
        const char* name;
        bool whole;
        const char* typed;
        const char* kept;
        int refused;
        const char* tip = nullptr;
    };
    const Case cases[] = {
        {"out of range", true, "40", "40", 0},
        {"longer than the range", true, "400", "400", 0},
        {"sign below zero", true, "-5000", "-5000", 0},
        {"decimal in a whole number", true, "12.5", "12.5", 0},
        {"letter", true, "2x", "2", 1, kWholeNumberFieldTip},
        {"decimal out of range", false, "75.5", "75.5", 0},
        {"too many places", false, "1.234", "1.23", 1, "Not taken: this field takes at most 2 decimal places."},
        {"second point", false, "1.2.", "1.2", 1, kNumberFieldTip},
        {"grouped", false, "1,000.5", "1,000.5", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget host;
        auto* edit = new QLineEdit(&host);
        if (c.whole)
            TakeWholeNumber(*edit, 1, 25);
        else
            TakeNumber(*edit, 0.25, 60, 2);
        int left = 0;
        QObject::connect(edit, &QLineEdit::editingFinished, edit, [&left] { ++left; });
        host.show();
        edit->setFocus();
        const int before = RefusedKeysTold().count;
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.kept));
        EXPECT_EQ(RefusedKeysTold().count - before, c.refused);
        if (c.tip)
            EXPECT_EQ(RefusedKeysTold().lastTip, QString::fromLatin1(c.tip));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(left, 1);
    }
}

// The readers: a grouped whole number reads whole, a comma that does not stand between thousands or a
// decimal in a whole-number field reads as no number (not "1,2" as 12 nor "12.5" as 125), an empty
// field as none (or 0), and a whole number past its field's range as the range's end, so that a
// narrow stored type never wraps.
TEST(RefusedKey, TheReadersTakeGroupsAndKeepToTheRange)
{
    QWidget host;
    auto* edit = new QLineEdit(&host);
    TakeWholeNumber(*edit, 0, 255);
    struct Case {
        const char* text;
        std::optional<int> typed;
        int read;
    };
    for (const Case& c : {Case{"1,2", std::nullopt, 0}, Case{"12.5", std::nullopt, 0}, Case{"200", 200, 200}, Case{"1,000", 1000, 255}, Case{"300", 300, 255}, Case{"", std::nullopt, 0},
                          Case{" 7 ", 7, 7}}) {
        SCOPED_TRACE(c.text);
        edit->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(WholeNumberInField(*edit), c.typed);
        EXPECT_EQ(ReadWholeNumberField(*edit), c.read);
    }
    auto* decimal = new QLineEdit(&host);
    TakeNumber(*decimal, 0, 1000, 2);
    decimal->setText(QStringLiteral("1,000.5"));
    EXPECT_EQ(NumberInField(*decimal), std::optional<double>(1000.5));
    decimal->clear();
    EXPECT_EQ(NumberInField(*decimal), std::nullopt);
}

// The fields' one form whatever Qt's default locale: "." before the decimals, no group separator, no
// exponent, and a stored float shown as short as reads back the same.
TEST(RefusedKey, TheFormattersWriteOneFormUnderAnyLocale)
{
    struct KeepDefault {
        QLocale kept;
        ~KeepDefault() { QLocale::setDefault(kept); }
    } keep;
    for (const char* name : {"C", "de_DE", "fr_FR"}) {
        SCOPED_TRACE(name);
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        EXPECT_EQ(FigureText(1805, 2), QStringLiteral("1805.00"));
        EXPECT_EQ(FigureText(double(2.345f), 2), QStringLiteral("2.35"));
        EXPECT_EQ(FigureText(12345.6, 0), QStringLiteral("12346"));
        EXPECT_EQ(WholeFigureText(1234567), QStringLiteral("1234567"));
        EXPECT_EQ(ShortFigureText(0.5, 4), QStringLiteral("0.5"));
        EXPECT_EQ(ShortFigureText(-0.00001, 4), QStringLiteral("0"));
        EXPECT_EQ(ShortFigureText(123.45f, 6), QStringLiteral("123.45"));
        EXPECT_EQ(ShortFigureText(1234567.0f, 4), QStringLiteral("1234567"));
        EXPECT_EQ(ShortFigureText(1e9f, 4), QStringLiteral("1000000000"));
        EXPECT_EQ(ShortFigureText(1.23456789f, 4), QStringLiteral("1.2346"));
    }
}
