// The share editor on an imported item: both pages render, the fundamentals go into the rebuilt
// record, the price page's buttons work on the selected row, and the small dialogs check their input.
#include "tools/ui/EditShareDlg.h"

#include "chartmodel/TrainingMode.h"
#include "tools/ui/EditDayPriceDlg.h"
#include "core/ImportsFile.h"
#include "core/PriceImport.h"
#include "core/RecordAccess.h"
#include "core/RecordLookup.h"
#include "platform/ByteOrder.h"
#include "shell/ui/PriceListBox.h"
#include "support/FakeMessageBox.h"
#include "support/PriceFixtures.h"
#include "shell/ui/DateEdit.h"
#include "support/ui/Render.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace qv {
namespace {

// The day-price editor's warnings, heard in place of the box that may be told not to come again.
struct WarningsHeard {
    // previous is a member initialiser, so it already holds the prior hook when this body replaces
    // it. The destructor puts it back. Returning false reports the box as not suppressed.
    WarningsHeard()
    {
        SuppressibleInfo() = [this](const std::string& text) {
            warnings.push_back(text);
            return false;
        };
    }
    ~WarningsHeard() { SuppressibleInfo() = previous; }
    SuppressibleInfoBox previous = SuppressibleInfo();
    std::vector<std::string> warnings;
};

// The original and edited days start equal, so the dialog opens with nothing changed.
DayPriceEdit DayToEdit(const DayRecord& day)
{
    DayPriceEdit edit;
    edit.shareName = "Abbotsford Energy";
    edit.original = day;
    edit.edited = day;
    return edit;
}

// Builds an imported record of two days, Monday at 78.5 and Friday at 80.25. It is then finished
// using the first sub-record offset read from the header. The days in between are empty until
// interpolated.
std::vector<uint8_t> Item()
{
    ImportSeries series;
    series.name = "Brent Crude";
    series.days = {{test::Date(2024, 3, 4), 78.5}, {test::Date(2024, 3, 8), 80.25}};
    std::vector<uint8_t> record = BuildImportedRecord(series.name, series.keywords, 4, series.days.front().date,
                                                      series.days.back().value, *EncodeImportStream(series.days, 4));
    FinishImportedRecord(record.data(), LoadU16(&record[RecordLayout::FirstSubRecord]), record.size());
    return record;
}

TEST(EditShareDlg, FundamentalsAndPricesMakeTheRecord)
{
    test::FakeMessageBox box;
    const std::vector<uint8_t> record = Item();
    // The sheet works on a copy of the record's bytes. The result of OK is read back through
    // record().
    CEditShare sheet(record.data());
    EXPECT_EQ(sheet.tabs()->count(), 2);
    CEditShareFun* fun = sheet.fundamentals();
    EXPECT_EQ(fun->field(CEditShareFun::kName)->text(), QStringLiteral("Brent Crude"));
    fun->field(CEditShareFun::kName)->setText(QStringLiteral("North Sea Brent"));
    fun->list(CEditShareFun::kType)->setCurrentText(QStringLiteral("Bond"));
    fun->list(CEditShareFun::kListing)->setCurrentText(QStringLiteral("Full"));
    test::SaveRender(test::RenderWidget(sheet), QStringLiteral("EditShareFundamentals"));

    CEditSharePrice* page = sheet.prices();
    sheet.tabs()->setCurrentWidget(page);
    // Interpolation fills the empty days on a straight line. Wednesday gets 78.5 + (80.25 - 78.5)
    // x 2/4 = 79.375, and Tuesday gets 78.9375.
    page->Interpolate();
    EXPECT_FLOAT_EQ(sheet.item().prices[2], 79.375f) << "Wednesday lies halfway along Monday to Friday";
    // The chooser stands in for the adjust dialog. Here it keeps the selected row's date and gives
    // a factor of 2. Adjust multiplies each day from the oldest up to that date, so only Monday
    // changes: 78.5 x 2 = 157.
    CEditSharePrice::SetAdjustChooser([](PackedDate date) { return std::optional(CEditSharePrice::Adjustment{date, 2.0}); });
    // The list runs newest first, so its last row is Monday.
    page->list()->setCurrentRow(page->list()->count() - 1); // the oldest day: Monday
    page->Adjust();
    EXPECT_FLOAT_EQ(sheet.item().prices[0], 157);
    EXPECT_FLOAT_EQ(sheet.item().prices[1], 78.9375f) << "Tuesday is not adjusted";
    // The dialog's date, moved on to Tuesday, is the last day adjusted.
    CEditSharePrice::SetAdjustChooser([](PackedDate) {
        return std::optional(CEditSharePrice::Adjustment{test::Date(2024, 3, 5), 0.5});
    });
    page->Adjust();
    // The chooser is static, so it is cleared after each use to keep it from reaching later tests.
    CEditSharePrice::SetAdjustChooser(nullptr);
    EXPECT_FLOAT_EQ(sheet.item().prices[0], 78.5f);
    EXPECT_FLOAT_EQ(sheet.item().prices[1], 39.46875f);
    EXPECT_FLOAT_EQ(sheet.item().prices[2], 79.375f) << "Wednesday is not adjusted";
    // By the same rule, a factor of 2 through Tuesday doubles Monday and Tuesday again before the
    // page is rendered.
    CEditSharePrice::SetAdjustChooser([](PackedDate) {
        return std::optional(CEditSharePrice::Adjustment{test::Date(2024, 3, 5), 2.0});
    });
    page->Adjust();
    CEditSharePrice::SetAdjustChooser(nullptr);
    test::SaveRender(test::RenderWidget(sheet), QStringLiteral("EditSharePrice"));

    // OK rebuilds the record from both pages. The new name, and the sub-record kind and header
    // bits set from the type and listing chosen, are read back from the result.
    sheet.accept();
    ASSERT_EQ(sheet.result(), QDialog::Accepted);
    const std::vector<uint8_t>& made = sheet.record();
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(GetRecordName(made.data()), "North Sea Brent");
    EXPECT_EQ(FirstSubRecord(made.data())[SubRecordLayout::Kind], 14);
    EXPECT_EQ((LoadU16(made.data() + 4) >> 3) & 7, 0);

    // An empty name is refused at OK with a message, and the dialog is not accepted.
    CEditShare blank(record.data());
    blank.fundamentals()->field(CEditShareFun::kName)->clear();
    blank.accept();
    EXPECT_NE(blank.result(), QDialog::Accepted);
    EXPECT_EQ(box.texts().back(), "Please give this share a name");
}

TEST(EditShareDlg, AdjustmentAndAnomalyLevelCheckTheirInput)
{
    test::FakeMessageBox box;
    // The dialog opens on the selected row's date. A factor of 4 with divide chosen gives a
    // multiplier of 1/4 = 0.25.
    CPriceAdjustDlg adjust(test::Date(2024, 3, 8));
    adjust.factorField()->setText(QStringLiteral("4"));
    adjust.divideButton()->setChecked(true);
    EXPECT_EQ(adjust.dateField()->ReadDate(), test::Date(2024, 3, 8)) << "the selected row's date to start with";
    // A day that does not exist is refused at OK. The same dialog then accepts once the date is
    // corrected.
    adjust.dateField()->edit()->setText(QStringLiteral("32/02/24"));
    adjust.accept();
    EXPECT_NE(adjust.result(), QDialog::Accepted) << "no such date";
    adjust.dateField()->edit()->setText(QStringLiteral("05/03/24"));
    adjust.accept();
    EXPECT_EQ(adjust.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(adjust.multiplier(), 0.25);
    EXPECT_EQ(adjust.date(), test::Date(2024, 3, 5));
    // A factor of 200000 is refused.
    CPriceAdjustDlg refused(test::Date(2024, 3, 8));
    refused.factorField()->setText(QStringLiteral("200000"));
    refused.accept();
    EXPECT_NE(refused.result(), QDialog::Accepted);
    test::SaveRender(test::RenderWidget(adjust), QStringLiteral("PriceAdjustDlg"));

    // Each of 0, 91 and a letter is refused at OK, while 25 is taken.
    for (const char* typed : {"0", "91", "x"}) {
        CAnomalyLevelDlg level(10);
        level.levelField()->setText(QString::fromLatin1(typed));
        level.accept();
        EXPECT_NE(level.result(), QDialog::Accepted) << typed;
    }
    CAnomalyLevelDlg level(10);
    level.levelField()->setText(QStringLiteral("25"));
    level.accept();
    EXPECT_EQ(level.level(), 25);
    test::SaveRender(test::RenderWidget(level), QStringLiteral("AnomalyLevelDlg"));
}

TEST(EditDayPriceDlg, AnOpenAboveTheHighMovesTheHighAndSaysSo)
{
    test::FakeMessageBox box;
    WarningsHeard heard;
    const std::vector<std::string>& warnings = heard.warnings;
    // The day opens at 100, high 110, low 95, close 105. An open of 120 lifts the high to 120, and
    // a close of 90 lowers the low to 90. Each move gives its own warning, open first.
    DayPriceEdit edit = DayToEdit(DayRecord{100, 110, 95, 105, 5000, 1, {}, test::Date(2024, 3, 4), 1, 0, 0, {}});
    CEditDayPriceDlg dialog(edit);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Prices for Abbotsford Energy"));
    dialog.field(CEditDayPriceDlg::kOpen)->setText(QStringLiteral("120"));
    dialog.field(CEditDayPriceDlg::kClose)->setText(QStringLiteral("90"));
    // Choosing temporary leaves the day unsaved, though OK still answers Ok.
    dialog.temporaryButton()->setChecked(true);
    test::SaveRender(test::RenderWidget(dialog), QStringLiteral("EditDayPriceDlg"));
    dialog.accept();
    EXPECT_EQ(dialog.answer(), DayPriceAnswer::Ok);
    EXPECT_FLOAT_EQ(dialog.edit().edited.high, 120);
    EXPECT_FLOAT_EQ(dialog.edit().edited.low, 90);
    EXPECT_FALSE(dialog.edit().saved);
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "Editing the Opening price above the High will update the High price also.",
                            "Editing the Closing price below the Low will update the Low price also."}));
    CEditDayPriceDlg refused(edit);
    // A negative volume is refused at OK.
    refused.field(CEditDayPriceDlg::kVolume)->setText(QStringLiteral("-3"));
    refused.accept();
    EXPECT_NE(refused.result(), QDialog::Accepted);
    // Opened from the price list the edit cannot be temporary, so its button is disabled.
    edit.temporaryAllowed = false; // opened from the price list
    CEditDayPriceDlg saved(edit);
    EXPECT_FALSE(saved.temporaryButton()->isEnabled());
}

// The warning comes as the open or close field is left, not at OK: the high or low field then shows
// the price typed, and OK stores the day without a second warning.
TEST(EditDayPriceDlg, LeavingACloseAboveTheHighWarnsAndMovesTheHighField)
{
    test::FakeMessageBox box;
    WarningsHeard heard;
    const std::vector<std::string>& warnings = heard.warnings;
    DayPriceEdit edit = DayToEdit(DayRecord{1805, 1809, 1750, 1758, 5000, 1, {}, test::Date(2026, 12, 11), 1, 0, 0, {}});
    CEditDayPriceDlg dialog(edit);
    // The dialog is shown so that focus and typed keys reach the field.
    dialog.show();
    QLineEdit* close = dialog.field(CEditDayPriceDlg::kClose);
    close->setFocus();
    close->selectAll();
    // The field's text is selected, so typing replaces it. The close of 1812.5 lies above the 1809
    // high.
    QTest::keyClicks(close, QStringLiteral("1812.5"));
    EXPECT_TRUE(warnings.empty()) << "no warning while the figure is still being typed";
    // Emitting editingFinished stands for leaving the field. The check runs on this signal, not on
    // each key.
    emit close->editingFinished(); // the field left
    EXPECT_EQ(warnings, std::vector<std::string>{"Editing the Closing price above the High will update the High price also."});
    EXPECT_EQ(dialog.field(CEditDayPriceDlg::kHigh)->text(), QStringLiteral("1812.5"));
    dialog.accept();
    // The high already shows the close, so OK finds nothing to move and adds no second warning.
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_FLOAT_EQ(dialog.edit().edited.high, 1812.5f);
    EXPECT_FLOAT_EQ(dialog.edit().edited.close, 1812.5f);
}

} // namespace
} // namespace qv
