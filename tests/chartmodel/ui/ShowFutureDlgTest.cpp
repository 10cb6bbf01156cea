// The "Show Future" dialog: its fields, the amount's range check, Preview and Cancel.
#include "chartmodel/ui/ShowFutureDlg.h"

#include "support/FakeMessageBox.h"
#include "support/ui/Render.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace qv {
namespace {

// Returns the child of type T with the given object name, or the first child of type T when name
// is null; findChild gives null when nothing matches, and the tests dereference the result
// directly.
template <typename T>
T* Child(QWidget& dialog, const char* name)
{
    return name ? dialog.findChild<T*>(QString::fromLatin1(name)) : dialog.findChild<T*>();
}

TEST(ShowFutureDlg, EditsTheFieldsAndChecksTheAmount)
{
    // The fake box keeps the text of each message the dialog would show, so the tests can count
    // them with box.texts() and read them back.
    test::FakeMessageBox box;
    // Fields are read back below as on, unit and amount: off, unit 2, which opens the "months"
    // radio as checked, and amount 3.
    FutureSetting future{0, 2, 3};
    int applied = 0;
    // The callback only counts applies, so the test can tell that Preview and Cancel each applied
    // the setting once.
    CShowFuture dialog(future, [&] { ++applied; });
    EXPECT_TRUE(Child<QCheckBox>(dialog, "on")->isChecked()) << "ticked on opening, though the chart has none";
    EXPECT_TRUE(Child<QRadioButton>(dialog, "months")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(dialog, "amount")->text(), "3");
    test::SaveRender(test::RenderWidget(dialog), "show_future_dialog");

    // Each unit's maximum is named, and OK and Preview wait for an amount within it.
    auto* ok = Child<QDialogButtonBox>(dialog, nullptr)->button(QDialogButtonBox::Ok);
    auto* preview = Child<QPushButton>(dialog, "preview");
    auto* limit = Child<QLabel>(dialog, "1967");
    struct Case {
        const char* unit;
        const char* amount;
        bool enabled;
        const char* label;
    };
    // OK and Preview are enabled only for an integer within the unit's limit: 3650 days passes and
    // 3651 fails, 0 percent fails because the lower bound is 1, and "x" fails as no number at all.
    for (const Case& c : {Case{"days", "3650", true, " (3650 max.)"}, Case{"days", "3651", false, " (3650 max.)"},
                          Case{"weeks", "3651", false, " (520 max.)"}, Case{"weeks", "520", true, " (520 max.)"},
                          Case{"months", "121", false, " (120 max.)"}, Case{"years", "10", true, " (10 max.)"},
                          Case{"years", "11", false, " (10 max.)"}, Case{"percent", "75", true, " (75% max.)"},
                          Case{"percent", "0", false, " (75% max.)"}, Case{"days", "x", false, " (3650 max.)"}}) {
        Child<QRadioButton>(dialog, c.unit)->setChecked(true);
        Child<QLineEdit>(dialog, "amount")->setText(QString::fromLatin1(c.amount));
        EXPECT_EQ(ok->isEnabled(), c.enabled) << c.unit << " " << c.amount;
        EXPECT_EQ(preview->isEnabled(), c.enabled) << c.unit << " " << c.amount;
        EXPECT_EQ(limit->text(), QString::fromLatin1(c.label)) << c.unit;
    }
    // A percentage above 75 is refused and nothing is stored.
    Child<QCheckBox>(dialog, "on")->setChecked(true);
    Child<QRadioButton>(dialog, "percent")->setChecked(true);
    Child<QLineEdit>(dialog, "amount")->setText("150");
    // Calling preview() directly goes past the disabled Preview button, so this reaches the
    // dialog's own check: it returns false, shows one message and leaves the shared setting
    // untouched.
    EXPECT_FALSE(dialog.preview());
    ASSERT_EQ(box.texts().size(), 1u);
    EXPECT_EQ(box.texts()[0], "Please enter an integer between 1 and 75.");
    EXPECT_EQ(future.on, 0);
    // Preview stores and applies; Cancel puts the old fields back and applies them again.
    Child<QLineEdit>(dialog, "amount")->setText("40");
    // With 40 percent, preview writes on 1, unit 4 and amount 40 into the shared setting and calls
    // the callback once.
    EXPECT_TRUE(dialog.preview());
    EXPECT_EQ(future.on, 1);
    EXPECT_EQ(future.unit, 4);
    EXPECT_EQ(future.amount, 40);
    EXPECT_EQ(applied, 1);
    // reject writes back the fields held when the dialog opened (0, 2, 3) and calls the callback
    // again, so the old setting is applied after the preview.
    dialog.reject();
    EXPECT_EQ(future.on, 0);
    EXPECT_EQ(future.unit, 2);
    EXPECT_EQ(future.amount, 3);
    EXPECT_EQ(applied, 2);
}

TEST(ShowFutureDlg, AFutureTheChartCannotHoldIsRefusedWithAMessage)
{
    test::FakeMessageBox box;
    FutureSetting future{0, 2, 3};
    int applied = 0;
    CShowFuture dialog(future, [&] { ++applied; });
    const int32_t end = PackDate(30, 6, 2025);
    // The reach check passes FutureFitsCalendar the asked setting, a span from 1 January 2025 to
    // 30 June 2025, and that end again; ten years is refused, and the message names 31 December
    // 2027.
    dialog.SetReachCheck([end](const FutureSetting& asked) { return FutureFitsCalendar(asked, {PackDate(1, 1, 2025), end}, end); });
    Child<QRadioButton>(dialog, "years")->setChecked(true);
    Child<QLineEdit>(dialog, "amount")->setText("10");
    // A failed reach check keeps the dialog open: the result stays Rejected, one message is shown
    // and nothing is stored or applied.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << "still open";
    ASSERT_EQ(box.texts().size(), 1u);
    EXPECT_NE(box.texts()[0].find("31 December 2027"), std::string::npos);
    EXPECT_EQ(future.on, 0);
    EXPECT_EQ(applied, 0);
    // Six months passes the same check, so accept closes with Accepted and stores on 1, unit 2,
    // amount 6.
    Child<QRadioButton>(dialog, "months")->setChecked(true);
    Child<QLineEdit>(dialog, "amount")->setText("6");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(future.on, 1);
    EXPECT_EQ(future.unit, 2);
    EXPECT_EQ(future.amount, 6);
}

} // namespace
} // namespace qv
