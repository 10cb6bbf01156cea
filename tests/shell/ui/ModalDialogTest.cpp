// Modal dialogs: one made without an owner is shown over the main window.
#include "shell/ui/ModalDialog.h"

#include <QDialog>
#include <QMainWindow>

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(ModalDialog, ADialogMadeWithoutAnOwnerIsShownOverTheMainWindow)
{
    QMainWindow frame;
    frame.setWindowFlag(Qt::WindowStaysOnTopHint);
    frame.show();
    QWidget* owner = nullptr;
    SetModalDialogRunner([&](QDialog& d) {
        owner = d.parentWidget();
        return int(QDialog::Rejected);
    });
    QDialog unowned;
    RunModalDialog(unowned);
    EXPECT_EQ(owner, &frame);
    EXPECT_TRUE(unowned.isWindow()) << "still a window of its own";
    QDialog parent(&frame);
    QDialog owned(&parent);
    RunModalDialog(owned);
    EXPECT_EQ(owner, &parent) << "a dialog keeps the owner it was made with";
    SetModalDialogRunner(nullptr);
}

} // namespace
} // namespace qv
