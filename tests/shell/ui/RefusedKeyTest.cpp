// A character a number, date or time field does not take is told with the field's tip, never
// dropped unseen; what the field takes is told nothing.
#include "shell/ui/RefusedKey.h"

#include "shell/ui/DateEdit.h"
#include "shell/ui/TimeEdit.h"
#include "support/RecordingTarget.h"

#include <QDoubleValidator>
#include <QIntValidator>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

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
