// Narrow dialogs under long captions are made wide enough to show their whole caption.
#include "chartmodel/ui/AddIndicatorDlg.h"
#include "chartmodel/ui/ArrowDlg.h"
#include "chartmodel/IndicatorTable.h"
#include "lists/ui/DealingsOptionsDlg.h"
#include "portfolio/ui/CashDialogs.h"
#include "portfolio/ui/TaxYearDlgs.h"
#include "shell/ui/CaptionWidth.h"
#include "shell/ui/LineStyleDlg.h"
#include "shell/ui/RenameItem.h"
#include "shell/ui/SelectShareType.h"
#include "shell/ui/ToolbarColour.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(DialogCaptions, NarrowDialogsKeepTheirWholeCaption)
{
    const std::function<std::unique_ptr<QDialog>()> makers[] = {
        [] { return std::make_unique<CRenameItem>(4, QStringLiteral("Mine"), true, false); },
        [] { return std::make_unique<CTableKey>(QStringLiteral("Mine"), 1); },
        [] { return std::make_unique<CToolbarColour>(0xC0C0C0); },
        [] { return std::make_unique<CDealingsOptionsDlg>(0xFF, false); },
        [] { return std::make_unique<CCashAccountSelect>(1); },
        [] { return std::make_unique<CDividendTaxYear>(2004); },
        [] { return std::make_unique<CArrowDlg>(0, 10); },
    };
    for (const auto& make : makers) {
        std::unique_ptr<QDialog> dialog = make();
        dialog->adjustSize();
        EXPECT_GE(dialog->width(), CaptionMinimumWidth(*dialog)) << dialog->windowTitle().toStdString();
    }
}

// Every dialog and box shown under the watch keeps its caption whole, whatever sizes it: a box sizing
// itself as it shows, a fixed-size layout, a caption set late, contents that change after showing.
TEST(DialogCaptions, EveryDialogAndBoxShownKeepsItsWholeCaption)
{
    CCaptionKeeper keeper;
    QApplication::instance()->installEventFilter(&keeper);
    IndicatorRecord macd = IndicatorRecord::Of(IndicatorType::MACD, 0);
    auto fixedSize = [] {
        auto dialog = std::make_unique<QDialog>();
        dialog->setWindowTitle(QStringLiteral("A caption far longer than the one short line beneath it"));
        auto* layout = new QVBoxLayout(dialog.get());
        layout->addWidget(new QLabel(QStringLiteral("Short")));
        layout->setSizeConstraint(QLayout::SetFixedSize);
        return dialog;
    };
    const std::function<std::unique_ptr<QDialog>()> makers[] = {
        [] {
            auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, QStringLiteral("Quorvantis"),
                                                     QStringLiteral("Unable to do restore"));
            return std::unique_ptr<QDialog>(std::move(box));
        },
        fixedSize,
        [] { return std::make_unique<CLineStyleDlg>(0, 0xFFFFFF); },
        [] {
            auto chooser = std::make_unique<CSelectShareType>(std::vector<RecordCursor>{});
            chooser->setWindowTitle(QStringLiteral("Choose share type for Standard Insurance"));
            return std::unique_ptr<QDialog>(std::move(chooser));
        },
        [&] { return std::unique_ptr<QDialog>(CAddIndicatorDlg::Create(macd, AddIndicatorContext{})); },
    };
    for (const auto& make : makers) {
        std::unique_ptr<QDialog> dialog = make();
        dialog->show();
        QApplication::processEvents();
        EXPECT_GE(dialog->width(), CaptionMinimumWidth(*dialog)) << dialog->windowTitle().toStdString();
    }
    std::unique_ptr<QDialog> dialog = fixedSize();
    dialog->show();
    dialog->findChild<QLabel*>()->setText(QStringLiteral("Shorter"));
    QApplication::processEvents();
    EXPECT_GE(dialog->width(), CaptionMinimumWidth(*dialog)) << "after its layout sized it again";

    // A dialog over a window starts out small; its caption set then, it still gets the width its
    // contents need when it shows: the caption's minimum never replaces the layout's.
    QWidget frame;
    auto wide = std::make_unique<QDialog>(&frame);
    wide->setWindowTitle(QStringLiteral("Quorvantis options"));
    auto* contents = new QLabel(QStringLiteral("Wide"));
    contents->setMinimumWidth(700);
    (new QVBoxLayout(wide.get()))->addWidget(contents);
    wide->show();
    QApplication::processEvents();
    EXPECT_GE(contents->width(), 700) << "the contents are not cut";
    EXPECT_GE(wide->minimumWidth(), 700);
    QApplication::instance()->removeEventFilter(&keeper);
}

} // namespace
} // namespace qv
