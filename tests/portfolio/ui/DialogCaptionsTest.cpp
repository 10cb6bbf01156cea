// Narrow dialogs under long captions are made wide enough to show their whole caption.
#include "chartmodel/ui/ArrowDlg.h"
#include "lists/ui/DealingsOptionsDlg.h"
#include "portfolio/ui/CashDialogs.h"
#include "portfolio/ui/TaxYearDlgs.h"
#include "shell/ui/CaptionWidth.h"
#include "shell/ui/RenameItem.h"
#include "shell/ui/ToolbarColour.h"

#include <QDialog>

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

} // namespace
} // namespace qv
