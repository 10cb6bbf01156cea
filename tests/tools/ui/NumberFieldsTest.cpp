// Number fields across the dialogs: a letter typed among the digits is refused and told, the field
// holds the number it shows, and OK stores that number, never 0 nor the digits before the letter; a
// figure past the range is refused whole; under any system locale a field shows and reads one form.
#include "chartmodel/GraphSettingDefaults.h"
#include "chartmodel/GraphSettingLayout.h"
#include "chartmodel/ui/DisplayTrendsDlg.h"
#include "chartmodel/ui/IntradayRangeDlg.h"
#include "chartmodel/ui/ShowFutureDlg.h"
#include "core/PackedDate.h"
#include "datamining/ui/GraphSettingsDlgs.h"
#include "lists/ui/ColumnDialogs.h"
#include "lists/ListViewOptions.h"
#include "portfolio/ui/TaxYearDlgs.h"
#include "shell/PortfolioAdd.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/RefusedKey.h"
#include "support/FakeMessageBox.h"
#include "support/PrivateRegistry.h"
#include "tools/options/OptionRules.h"
#include "tools/options/OptionSettings.h"
#include "tools/options/ui/OptionPages.h"
#include "tools/options/ui/OptionsSheet.h"
#include "tools/ui/EditDayPriceDlg.h"
#include "tools/ui/EditShareDlg.h"
#include "tools/ui/GlobalAlarmsDlg.h"
#include "tools/ui/PriceListDlg.h"
#include "tools/ui/ShareAlarmDlg.h"
#include "tools/ui/SlideShowDlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace qv;

namespace {

struct NumberFields : ::testing::Test {
    void SetUp() override { ResetOptionHolders(); }
    void TearDown() override
    {
        ResetOptionHolders();
        SetModalDialogRunner({});
    }
    test::FakeMessageBox boxes;
    test::PrivateRegistry registry;
};

// What the dialog stored once OK was pressed.
using Stored = std::function<double(QDialog&)>;

struct Case {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> open;
    const char* field; // the field's object name
    const char* typed;
    const char* kept;
    bool refused; // whether a character of `typed` is refused and told
    Stored stored;
    double value;
    std::function<void(QDialog&)> prepare = {};
};

template <typename D>
D& As(QDialog& dialog)
{
    return static_cast<D&>(dialog);
}

DataMiningGraph& HistogramRecord()
{
    static DataMiningGraph record{};
    return record;
}

CommsSettings& ModemSettings()
{
    static CommsSettings settings;
    return settings;
}

FutureSetting& Future()
{
    static FutureSetting future;
    return future;
}

GraphSetting& Trends()
{
    static GraphSetting setting;
    return setting;
}

DayPriceEdit& DayPrice()
{
    static DayPriceEdit edit;
    return edit;
}

std::vector<Case> Cases()
{
    HistogramRecord() = DataMiningGraph{};
    DefaultDataMiningGraphSettings().Write(HistogramRecord());
    ModemSettings() = CommsSettings{};
    Future() = FutureSetting{0, 2, 3};
    Trends() = GraphSetting{};
    InitGraphSetting(Trends(), false);
    DayPrice() = DayPriceEdit{};
    DayPrice().shareName = "Abbotsford Energy";
    DayPrice().original = DayRecord{1805, 1809, 1750, 1758, 12345, 1, {}, PackDate(11, 12, 2026), 1, 0, 0, {}};
    DayPrice().edited = DayPrice().original;
    return {
        {"list page frozen columns", [] { return std::make_unique<COptions>(0xFFFF); }, "1537", "4o0", "40", true,
         [](QDialog&) { return CurrentListViewOptions().frozenColumns; }, 40},
        {"adding warning value", [] { return std::make_unique<COptions>(0xFFFF); }, "warningValue", "4o00", "400", true,
         [](QDialog&) { return WarningValue(AddToPortfolioConfirmOption); }, 400,
         [](QDialog& d) { d.findChild<QRadioButton*>(QStringLiteral("warning2"))->click(); }},
        {"modem time-out", [] { return std::make_unique<CModemAdvancedDlg>(ModemSettings(), nullptr); }, "timeout", "4o0",
         "40", true, [](QDialog&) { return ModemSettings().dialTimeout; }, 40},
        {"histogram bar width", [] { return std::make_unique<CHistogramDlg>(HistogramRecord()); }, "1948", "4o0", "40", true,
         [](QDialog&) { return DataMiningGraphSettings::Read(HistogramRecord()).xBinWidth; }, 40},
        {"histogram smoothing", [] { return std::make_unique<CHistogramDlg>(HistogramRecord()); }, "2095", "2o0", "20", true,
         [](QDialog&) { return DataMiningGraphSettings::Read(HistogramRecord()).xSmoothing; }, 20},
        {"scatter mark size", [] { return std::make_unique<CScatterDlg>(HistogramRecord(), true); }, "1923", "1o2", "12",
         true, [](QDialog&) { return DataMiningGraphSettings::Read(HistogramRecord()).markSize; }, 12},
        {"future months", [] { return std::make_unique<CShowFuture>(Future(), [] {}); }, "amount", "4o0", "40", true,
         [](QDialog&) { return Future().amount; }, 40},
        {"trend periods", [] { return std::make_unique<CDisplayTrendsDlg>(Trends(), false); }, "1038", "4o0", "40", true,
         [](QDialog&) { return graphsetting::U32(Trends(), graphsetting::kTrendPeriods); }, 40},
        {"intraday range minutes", [] { return std::make_unique<CIntradayRangeDlg>(60); }, "3341", "4o0", "40", true,
         [](QDialog& d) { return As<CIntradayRangeDlg>(d).Minutes(); }, 40},
        {"number entry",
         [] {
             return std::make_unique<CTextEntryDlg>(QStringLiteral("Caption"), QStringLiteral("Prompt"), QString(), 0, 100,
                                                    true);
         },
         "value", "4o0", "40", true, [](QDialog& d) { return As<CTextEntryDlg>(d).value(); }, 40},
        {"number entry grouped",
         [] {
             return std::make_unique<CTextEntryDlg>(QStringLiteral("Caption"), QStringLiteral("Prompt"), QString(), 0, 100,
                                                    true);
         },
         "value", "1,000", "1,000", false, [](QDialog& d) { return As<CTextEntryDlg>(d).value(); }, 1000},
        {"volume average days", [] { return std::make_unique<CVolumeAverageDlg>(10); }, "3132", "4o0", "40", true,
         [](QDialog& d) { return As<CVolumeAverageDlg>(d).days(); }, 40},
        {"highs and lows trading days",
         [] { return std::make_unique<CHighLowSettingsDlg>(true, HighLowPeriod{1, 250}, PackDate(1, 4, 2020)); },
         "tradingDaysValue", "4o0", "40", true, [](QDialog& d) { return As<CHighLowSettingsDlg>(d).period().value; }, 40},
        {"tax year", [] { return std::make_unique<CSelectTaxYear>(2020); }, "1680", "2o019", "2019", true,
         [](QDialog& d) { return As<CSelectTaxYear>(d).year(); }, 2019},
        {"print font size", [] { return std::make_unique<CPrintSettingsDlg>(uint8_t(10), false); }, "1348", "1o2", "12",
         true, [](QDialog& d) { return As<CPrintSettingsDlg>(d).stored() & 0x7F; }, 12},
        {"slide show delay", [] { return std::make_unique<CSlideShow>(2.5, false); }, "2388", "1o.5", "1.5", true,
         [](QDialog& d) { return As<CSlideShow>(d).seconds(); }, 1.5},
        {"day price close", [] { return std::make_unique<CEditDayPriceDlg>(DayPrice()); }, "4040", "17o60.5", "1760.5",
         true, [](QDialog& d) { return As<CEditDayPriceDlg>(d).edit().edited.close; }, 1760.5},
        {"day price high grouped", [] { return std::make_unique<CEditDayPriceDlg>(DayPrice()); }, "4038", "1,809.75",
         "1,809.75", false, [](QDialog& d) { return As<CEditDayPriceDlg>(d).edit().edited.high; }, 1809.75},
        {"share alarm price",
         [] {
             ShareAlarmRecord record = ShareAlarmRecord::Defaults(PackDate(1, 4, 2026));
             record.increaseLevel = 1234.5f;
             return std::make_unique<CShareAlarmDlg>(QStringLiteral("Alpha"), QStringLiteral("ALM"), QString(), record,
                                                     PackDate(1, 4, 2026));
         },
         "18082", "12o5.5", "125.5", true, [](QDialog& d) { return As<CShareAlarmDlg>(d).record().increaseLevel; }, 125.5,
         [](QDialog& d) { d.findChild<QCheckBox*>(QStringLiteral("18080"))->setChecked(true); }},
        {"global alarm percentage", [] { return std::make_unique<CGlobalAlarmsDlg>(std::vector<MoveCriterion>(6)); },
         "18001", "1o5", "15", true, [](QDialog& d) { return As<CGlobalAlarmsDlg>(d).rows()[0].threshold; }, 15,
         [](QDialog& d) {
             d.findChild<QCheckBox*>(QStringLiteral("18000"))->setChecked(true);
             d.findChild<QLineEdit*>(QStringLiteral("18002"))->setText(QStringLiteral("5"));
         }},
        {"anomaly level", [] { return std::make_unique<CAnomalyLevelDlg>(10); }, "1520", "4o0", "40", true,
         [](QDialog& d) { return As<CAnomalyLevelDlg>(d).level(); }, 40},
    };
}

} // namespace

TEST_F(NumberFields, ALetterIsRefusedAndToldAndOkStoresTheNumberShown)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> dialog = c.open();
        if (c.prepare)
            c.prepare(*dialog);
        dialog->show();
        auto* edit = dialog->findChild<QLineEdit*>(QString::fromLatin1(c.field));
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(edit->isEnabled());
        edit->setFocus();
        edit->clear();
        const int before = RefusedKeysTold().count;
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.kept));
        EXPECT_EQ(RefusedKeysTold().count - before, c.refused ? 1 : 0);
        if (c.refused)
            EXPECT_TRUE(RefusedKeysTold().lastTip == QString::fromLatin1(kWholeNumberFieldTip) ||
                        RefusedKeysTold().lastTip == QString::fromLatin1(kNumberFieldTip));
        dialog->accept();
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << (boxes.texts().empty() ? "" : boxes.texts().back());
        EXPECT_DOUBLE_EQ(c.stored(*dialog), c.value);
    }
}

// A large figure shows whole, without the exponent the fields do not take, and OK gives it back
// unchanged (shown as "1.23457e+06", a price of 1234567 came back as 1234570).
TEST_F(NumberFields, ALargeFigureShowsWholeAndComesBackUnchanged)
{
    ShareAlarmRecord record = ShareAlarmRecord::Defaults(PackDate(1, 4, 2026));
    record.increaseOn = 1;
    record.increaseLevel = 1234567;
    CShareAlarmDlg alarm(QStringLiteral("Alpha"), QStringLiteral("ALM"), QString(), record, PackDate(1, 4, 2026));
    EXPECT_EQ(alarm.findChild<QLineEdit*>(QStringLiteral("18082"))->text(), QStringLiteral("1234567"));
    alarm.accept();
    EXPECT_EQ(alarm.record().increaseLevel, 1234567.0f);

    ShareFundamentals fundamentals;
    fundamentals.name = "Alpha Mining";
    fundamentals.numShares = 12345678901.0f;
    CEditShareFun page(fundamentals);
    EXPECT_FALSE(page.field(CEditShareFun::kShares)->text().contains(QLatin1Char('e')));
    const std::optional<ShareFundamentals> read = page.Read();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->numShares, fundamentals.numShares);
}

// A figure past a field's range, a sign, or a decimal point in a whole-number field stays as typed,
// told nothing, and OK gives the field's own message with the dialog left open: the figure is never
// shortened to one within the range ("1000" stored as 100, "-5000" as 500, "12.5" as 125).
TEST_F(NumberFields, AFigureOutsideItsFieldStaysAsTypedAndOkRefusesItWhole)
{
    struct Past {
        const char* field; // a case's name
        const char* typed;
        const char* message;
    };
    const Past past[] = {
        {"histogram smoothing", "100", "Please enter an integer between 5 and 63."},
        {"histogram smoothing", "-5000", "Please enter an integer between 5 and 63."},
        {"list page frozen columns", "12.5", "Please enter an integer."},
        {"modem time-out", "99999999999", "Please enter an integer between 0 and "},
        {"print font size", "300", "Please enter a font size between 4 and 30."},
        {"volume average days", "1.5", "Please enter an integer."},
        {"day price close", "-5", "Please type a number of 0 or more"},
    };
    const std::vector<Case> cases = Cases();
    for (const Past& p : past) {
        SCOPED_TRACE(std::string(p.field) + " " + p.typed);
        const auto c = std::find_if(cases.begin(), cases.end(), [&](const Case& k) { return std::string(k.name) == p.field; });
        ASSERT_NE(c, cases.end());
        std::unique_ptr<QDialog> dialog = c->open();
        if (c->prepare)
            c->prepare(*dialog);
        dialog->show();
        auto* edit = dialog->findChild<QLineEdit*>(QString::fromLatin1(c->field));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->clear();
        const int before = RefusedKeysTold().count;
        QTest::keyClicks(edit, QString::fromLatin1(p.typed));
        EXPECT_EQ(edit->text(), QString::fromLatin1(p.typed));
        EXPECT_EQ(RefusedKeysTold().count, before);
        const size_t told = boxes.texts().size();
        dialog->accept();
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        ASSERT_EQ(boxes.texts().size(), told + 1);
        EXPECT_EQ(boxes.texts().back().rfind(p.message, 0), 0u) << boxes.texts().back();
        EXPECT_EQ(edit->text(), QString::fromLatin1(p.typed));
    }
}

// Under any system locale a field shows its figure in the program's one form, OK with nothing
// changed stores what it showed, and a figure typed in that form is read as typed (under de_DE the
// day-price editor's "1805.00" came back as 180500, and under fr_FR a typed "." was refused). The
// locale is set as Qt's default, which is what Qt's validators and readers take.
TEST_F(NumberFields, UnderAnyLocaleAFieldShowsAndReadsTheProgramsOneForm)
{
    struct KeepDefault {
        QLocale kept;
        ~KeepDefault() { QLocale::setDefault(kept); }
    } keep;
    struct Seen {
        QString shown;
        bool accepted;
        double stored;
    };
    std::vector<Seen> underC;
    for (const char* name : {"C", "en_GB", "de_DE", "fr_FR"}) {
        SCOPED_TRACE(name);
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        ResetOptionHolders();
        const std::vector<Case> cases = Cases();
        for (size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.name);
            std::unique_ptr<QDialog> unchanged = c.open();
            if (c.prepare)
                c.prepare(*unchanged);
            auto* shown = unchanged->findChild<QLineEdit*>(QString::fromLatin1(c.field));
            ASSERT_NE(shown, nullptr);
            const QString text = shown->text();
            unchanged->accept();
            // A dialog opened on a record it cannot take as it stands refuses it under every locale alike.
            const bool accepted = unchanged->result() == QDialog::Accepted;
            const double stored = accepted ? c.stored(*unchanged) : 0;
            if (underC.size() == i)
                underC.push_back({text, accepted, stored});
            EXPECT_EQ(text, underC[i].shown);
            EXPECT_EQ(accepted, underC[i].accepted);
            EXPECT_DOUBLE_EQ(stored, underC[i].stored);

            std::unique_ptr<QDialog> typed = c.open();
            if (c.prepare)
                c.prepare(*typed);
            typed->show();
            auto* edit = typed->findChild<QLineEdit*>(QString::fromLatin1(c.field));
            edit->setFocus();
            edit->clear();
            QTest::keyClicks(edit, QString::fromLatin1(c.kept));
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.kept));
            typed->accept();
            EXPECT_EQ(typed->result(), QDialog::Accepted) << (boxes.texts().empty() ? "" : boxes.texts().back());
            EXPECT_DOUBLE_EQ(c.stored(*typed), c.value);
        }
    }
    const std::vector<Case> cases = Cases();
    const auto dayClose = std::find_if(cases.begin(), cases.end(), [](const Case& k) { return std::string(k.name) == "day price close"; });
    ASSERT_NE(dayClose, cases.end());
    EXPECT_EQ(underC[size_t(dayClose - cases.begin())].shown, QStringLiteral("1758.00"));
    EXPECT_TRUE(underC[size_t(dayClose - cases.begin())].accepted);
    EXPECT_DOUBLE_EQ(underC[size_t(dayClose - cases.begin())].stored, 1758);
}
