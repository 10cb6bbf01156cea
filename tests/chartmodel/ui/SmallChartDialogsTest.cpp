// The arrow and default-range dialogs by control id, with renders.
#include "chartmodel/ui/ArrowDlg.h"
#include "chartmodel/ui/IntradayRangeDlg.h"

#include "shell/ui/CaptionWidth.h"
#include "shell/ui/ModalDialog.h"
#include "support/ui/Render.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <gtest/gtest.h>

using namespace qv;

// Radio buttons and the slider are found by their control ids as object names; ArrowId reads back
// the checked radio and ArrowSize the slider value.
TEST(ArrowDlg, GivesAndReadsTheCheckedControlId)
{
    CArrowDlg dialog(1401, 2);
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("1401")->isChecked());
    test::SaveRender(test::RenderWidget(dialog), "arrow_dialog");
    dialog.findChild<QRadioButton*>("1399")->click();
    dialog.findChild<QSlider*>("1403")->setValue(3);
    EXPECT_EQ(dialog.ArrowId(), 1399);
    EXPECT_EQ(dialog.ArrowSize(), 3);
    // An id the dialog has no radio for, such as 7, opens with 1398 checked.
    EXPECT_EQ(CArrowDlg(7, 0).ArrowId(), 1398);
    // The width the dialog can shrink to, the larger of its size hint and its set minimum, must
    // still hold its caption.
    EXPECT_GE(dialog.minimumSizeHint().expandedTo(dialog.minimumSize()).width(), CaptionMinimumWidth(dialog))
        << "the whole caption";
}

TEST(IntradayRangeDlg, MinutesOutsideTheBoundsAreRefused)
{
    int warnings = 0;
    // Each modal dialog the runner is asked to show is counted and rejected, so the refusal's
    // warning does not block the test.
    SetModalDialogRunner([&](QDialog&) {
        ++warnings;
        return int(QDialog::Rejected);
    });
    CIntradayRangeDlg dialog;
    test::SaveRender(test::RenderWidget(dialog), "default_range_dialog");
    // The field opens at 60 minutes; 4 is refused and 5 accepted, so 5 is the lowest value let
    // through.
    EXPECT_EQ(dialog.Minutes(), 60);
    dialog.findChild<QLineEdit*>("3341")->setText("4");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(warnings, 1);
    dialog.findChild<QLineEdit*>("3341")->setText("5");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Unticking the checkbox disables the minutes field.
    dialog.findChild<QCheckBox*>("3340")->setChecked(false);
    EXPECT_FALSE(dialog.findChild<QLineEdit*>("3341")->isEnabled());
    // Removes the runner so it does not outlive this test.
    SetModalDialogRunner(nullptr);
}
