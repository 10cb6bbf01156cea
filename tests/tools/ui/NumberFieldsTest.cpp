// Number fields across the dialogs: a letter typed among the digits is refused and told, the field
// holds the number it shows, and OK stores that number, never 0 nor the digits before the letter; a
// figure past the range is refused whole; under any system locale a field shows and reads one form.
#include "chartmodel/GraphSettingDefaults.h"
#include "chartmodel/GraphSettingLayout.h"
#include "chartmodel/IndicatorPlacement.h"
#include "chartmodel/ui/AddIndicatorDlg.h"
#include "chartmodel/ui/DisplayTrendsDlg.h"
#include "chartmodel/ui/GraphDesignDlg.h"
#include "chartmodel/ui/IntradayRangeDlg.h"
#include "chartmodel/ui/MovAvgSettingsDlg.h"
#include "chartmodel/ui/ShowFutureDlg.h"
#include "chartmodel/ui/StopLossDlg.h"
#include "core/ConfigState.h"
#include "core/PackedDate.h"
#include "datamining/ui/GraphSettingsDlgs.h"
#include "lists/ui/ColumnDialogs.h"
#include "lists/ListViewOptions.h"
#include "portfolio/ui/TaxYearDlgs.h"
#include "portfolio/ui/TransactionRecordDlg.h"
#include "realtime/RTFeedSettings.h"
#include "realtime/alarms/RTShareAlarmRecord.h"
#include "realtime/alarms/ui/IntradayAlarmDlgs.h"
#include "realtime/ui/RTHistoryDialogs.h"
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
#include <QComboBox>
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
    // Option holders are reset and the config saved before each test. TearDown resets and restores
    // them, clears the modal runner and removes the test share's alarm record, so no case leaks
    // into another.
    void SetUp() override
    {
        ResetOptionHolders();
        savedConfig = Config();
    }
    void TearDown() override
    {
        ResetOptionHolders();
        SetModalDialogRunner({});
        RemoveShareAlarmRecord(kAlarmShare, 0);
        Config() = savedConfig;
    }
    // The one share id used by the intraday alarm dialog and by the readers that load its record.
    static constexpr uint16_t kAlarmShare = 0x4001;
    ConfigState savedConfig;
    test::FakeMessageBox boxes;
    test::PrivateRegistry registry;
};

// What the dialog stored once OK was pressed.
using Stored = std::function<double(QDialog&)>;

// One number field under test. The dialog is found by open, and the field by its object name.
// typed is the keystrokes, kept is the text the field must show after them, and refused says
// whether exactly one key was refused and told. stored reads back what OK saved, which must equal
// value. prepare runs before the dialog is shown, for example to enable the field.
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
    // How the dialog is left so that it stores its fields, answering whether they were taken; none: OK.
    std::function<bool(QDialog&)> ok = {};
};

// A case's own way of leaving overrides the default accept(). Either way the answer says whether
// the fields were taken.
bool Ok(const Case& c, QDialog& dialog)
{
    if (c.ok)
        return c.ok(dialog);
    dialog.accept();
    return dialog.result() == QDialog::Accepted;
}

// A plain static_cast, so the caller must pass the dialog its case's open built.
template <typename D>
D& As(QDialog& dialog)
{
    return static_cast<D&>(dialog);
}

// Each holder is a function-local static. A dialog gets a reference to one, and the case's stored
// reader reads it back after the dialog is gone. Cases() resets every holder on each call.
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

GraphSetting& MovingAverages()
{
    static GraphSetting setting;
    return setting;
}

MovAvgSession& MovingAverageSession()
{
    static MovAvgSession session;
    return session;
}

IndicatorRecord& Indicator()
{
    static IndicatorRecord record;
    return record;
}

GraphSetting& Design()
{
    static GraphSetting setting;
    return setting;
}

std::unique_ptr<QDialog> OpenMovingAverages(bool advanced)
{
    InitGraphSetting(MovingAverages(), false);
    MovAvgSession& session = MovingAverageSession();
    session = MovAvgSession{};
    session.setting = &MovingAverages();
    session.working = session.cancelCopy = ReadMovAvgWords(MovingAverages());
    return std::make_unique<CMovAvgSettingsDlg>(session, advanced);
}

MovAvgLine FirstAverage() { return UnpackMovAvgLine(ReadMovAvgWords(MovingAverages()), 0); }

std::unique_ptr<QDialog> OpenIndicator(int type)
{
    // The usage is computed from an empty graph setting for this indicator type.
    Indicator() = IndicatorRecord::Of(type, 0);
    AddIndicatorContext context;
    context.usage = ComputeWindowUsage(GraphSetting{}, type);
    return CAddIndicatorDlg::Create(Indicator(), context);
}

// The graph design of a point and figure chart, whose box value and reversal are shown.
std::unique_ptr<QDialog> OpenDesign()
{
    InitGraphSetting(Design(), false);
    graphsetting::SetU8(Design(), graphsetting::kPriceDisplay, 5);
    return std::make_unique<CGraphGridDlg>(Design(), "Default", 0);
}

// The global stop record is reset to its defaults on each open, so the reader sees only this
// dialog's write.
std::unique_ptr<QDialog> OpenStopLoss()
{
    SetGlobalStopRecord(false, DefaultStopRecord(false, PackDate(11, 12, 2026)));
    StopLossContext context;
    context.latestTradingDate = PackDate(11, 12, 2026);
    return std::make_unique<CStopLossDlg>(context);
}

std::unique_ptr<QDialog> OpenShareAlarms()
{
    // Any earlier record is removed first, so the dialog opens on defaults and the reader sees
    // only what OK stores.
    RemoveShareAlarmRecord(NumberFields::kAlarmShare, 0);
    return std::make_unique<CShareRTAlarmsDlg>(NumberFields::kAlarmShare, 0);
}

std::unique_ptr<QDialog> OpenTransaction()
{
    TransactionDialogSetup setup;
    setup.type = 1;
    setup.date = setup.today = PackDate(1, 6, 2020);
    setup.lines = {{"Ordinary shares", 31}};
    setup.accounts = {{"Cash", 0}};
    return std::make_unique<CTransactionRecord>(setup);
}

std::unique_ptr<QDialog> OpenPurge()
{
    // The purge limits are stored before the dialog opens, so it shows 30 days and 200 MB with the
    // time method chosen.
    RTFeedSettings settings = CurrentRTFeedSettings();
    settings.keepDays = 30;
    settings.keepMBytes = 200;
    settings.purgeMethod = PurgeMethod::Time;
    StoreRTFeedSettings(settings);
    return std::make_unique<CRTPurgeHistoryDlg>(false);
}

const TransactionFigures& Figures(QDialog& d) { return As<CTransactionRecord>(d).answer().figures; }

double AlarmLevel()
{
    const std::optional<RTShareAlarmRecord> record = LoadShareAlarmRecord(NumberFields::kAlarmShare, 0);
    // Gives -1 when no record was stored, so a missing store fails against the expected level.
    return record ? record->aboveLevel : -1;
}

// "Don't purge" is how the purge dialog keeps its limits without purging; a limit is stored only when
// its field holds one.
bool LeavePurge(QDialog& d)
{
    // Whether the days field holds a figure is read before DontPurge leaves the dialog. The answer
    // is what this case's OK check returns.
    auto& purge = As<CRTPurgeHistoryDlg>(d);
    const bool taken = FigureFieldTaken(*purge.daysField());
    purge.DontPurge();
    return taken;
}

std::vector<Case> Cases()
{
    // Every holder is put back to its starting values first, so each call, one per locale below,
    // opens dialogs on the same records. The day price's close is 1758.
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
    // Most cases type a letter among digits. The letter alone is refused, so "4o0" leaves "40",
    // and 40 is stored. In the grouped cases a comma is no refused key, so "1,000" stays and
    // stores 1000. Some readers scale the stored figure back: a box size as tenths, a box value as
    // hundredths, a price times 100, a font size in the low seven bits.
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
             // The same dialog as the case before. Here the grouping comma is typed and kept, with
             // nothing refused.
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
             // The level starts at 1234.5, so the field must be cleared for 125.5 to be read
             // alone. The prepare step ticks box 18080 so the level field 18082 is enabled.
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
             // Row 0 is ticked and given 5 days, so only its percentage decides whether OK is
             // taken.
             d.findChild<QCheckBox*>(QStringLiteral("18000"))->setChecked(true);
             d.findChild<QLineEdit*>(QStringLiteral("18002"))->setText(QStringLiteral("5"));
         }},
        {"anomaly level", [] { return std::make_unique<CAnomalyLevelDlg>(10); }, "1520", "4o0", "40", true,
         [](QDialog& d) { return As<CAnomalyLevelDlg>(d).level(); }, 40},
        {"stop-loss percent", OpenStopLoss, "1339", "1o2.5", "12.5", true,
         [](QDialog&) { return GlobalStopRecord(false).percent; }, 12.5},
        {"moving average period", [] { return OpenMovingAverages(false); }, "1194", "1o25", "125", true,
         [](QDialog&) { return FirstAverage().period; }, 125},
        {"moving average envelope width", [] { return OpenMovingAverages(true); }, "1689", "1o2", "12", true,
         [](QDialog&) { return FirstAverage().envelopeWidth; }, 12,
         [](QDialog& d) { d.findChild<QComboBox*>(QStringLiteral("1633"))->setCurrentIndex(1); }},
        {"indicator periods", [] { return OpenIndicator(5); }, "1072", "1o25", "125", true,
         [](QDialog&) { return Indicator().period1; }, 125},
        {"indicator box size", [] { return OpenIndicator(15); }, "1073", "2o.5", "2.5", true,
         [](QDialog&) { return Indicator().period2 / 10.0; }, 2.5},
        {"graph design box value", OpenDesign, "3743", "2o.5", "2.5", true,
         [](QDialog&) { return graphsetting::U16(Design(), graphsetting::kBoxValue) / 100.0; }, 2.5},
        {"graph design reversal", OpenDesign, "3744", "o7", "7", true,
         [](QDialog&) { return graphsetting::U8(Design(), graphsetting::kReversal); }, 7},
        {"intraday alarm level", OpenShareAlarms, "18082", "12o5.5", "125.5", true, [](QDialog&) { return AlarmLevel(); },
         125.5, [](QDialog& d) { d.findChild<QCheckBox*>(QStringLiteral("18080"))->setChecked(true); }},
        {"intraday alarm move", OpenShareAlarms, "18001", "1o2.5", "12.5", true,
         [](QDialog&) {
             // Reads the first move's percentage, or -1 when nothing was stored.
             const std::optional<RTShareAlarmRecord> record = LoadShareAlarmRecord(NumberFields::kAlarmShare, 0);
             return record ? record->moves[0].percentage : -1;
         },
         12.5, [](QDialog& d) { d.findChild<QCheckBox*>(QStringLiteral("18000"))->setChecked(true); }},
        {"transaction shares", OpenTransaction, "1129", "1o,000", "1,000", true, [](QDialog& d) { return Figures(d).shares; },
         1000},
        {"transaction price", OpenTransaction, "1130", "12o5.5", "125.5", true,
         [](QDialog& d) { return Figures(d).price * 100; }, 125.5,
         [](QDialog& d) { QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("1129")), QStringLiteral("10")); }},
        {"intraday purge days", OpenPurge, "days", "4o5", "45", true,
         [](QDialog&) { return CurrentRTFeedSettings().keepDays; }, 45, {}, LeavePurge},
    };
}

} // namespace

TEST_F(NumberFields, ALetterIsRefusedAndToldAndOkStoresTheNumberShown)
{
    // Each case gets a fresh dialog, shown so that focus and key clicks reach its field. The field
    // is cleared so only the typed keys are in it.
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
        // The refused-key count is process-wide and only grows, so the difference across this one
        // typing is compared.
        const int before = RefusedKeysTold().count;
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.kept));
        EXPECT_EQ(RefusedKeysTold().count - before, c.refused ? 1 : 0);
        if (c.refused) {
            // Either tip is accepted, since whole-number and decimal fields give different ones.
            EXPECT_TRUE(RefusedKeysTold().lastTip == QString::fromLatin1(kWholeNumberFieldTip) ||
                        RefusedKeysTold().lastTip == QString::fromLatin1(kNumberFieldTip));
        }
        // On failure, the last message box text is shown to say why OK was refused.
        EXPECT_TRUE(Ok(c, *dialog)) << (boxes.texts().empty() ? "" : boxes.texts().back());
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
    // 1234567 shows as "1234567" with no exponent. OK gives back the same float exactly.
    EXPECT_EQ(alarm.findChild<QLineEdit*>(QStringLiteral("18082"))->text(), QStringLiteral("1234567"));
    alarm.accept();
    EXPECT_EQ(alarm.record().increaseLevel, 1234567.0f);

    ShareFundamentals fundamentals;
    fundamentals.name = "Alpha Mining";
    // A share count of about twelve billion must show without an 'e' and read back equal as a
    // float.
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
        // Each entry reuses the Cases() row of that name, with its dialog, field and prepare step.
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
        // The text stays exactly as typed. It is neither shortened nor refused key by key, and
        // nothing is told.
        EXPECT_EQ(edit->text(), QString::fromLatin1(p.typed));
        EXPECT_EQ(RefusedKeysTold().count, before);
        const size_t told = boxes.texts().size();
        dialog->accept();
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        // OK shows exactly one box. Only the start of its text is compared (rfind at 0), so the
        // modem message's upper bound is left unchecked.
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
    // The default locale is restored when the test leaves, even when an ASSERT returns early.
    struct KeepDefault {
        QLocale kept;
        ~KeepDefault() { QLocale::setDefault(kept); }
    } keep;
    struct Seen {
        QString shown;
        bool accepted;
        double stored;
    };
    // Under "C", the first locale, each case's shown text, acceptance and stored value are
    // recorded by index. Every later locale must match them, which relies on Cases() keeping its
    // order.
    std::vector<Seen> underC;
    for (const char* name : {"C", "en_GB", "de_DE", "fr_FR"}) {
        SCOPED_TRACE(name);
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        // Option holders are reset per locale, so options are read afresh under each one.
        ResetOptionHolders();
        const std::vector<Case> cases = Cases();
        for (size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.name);
            // This dialog is left with nothing typed. What it shows and what OK stores are
            // compared across locales.
            std::unique_ptr<QDialog> unchanged = c.open();
            if (c.prepare)
                c.prepare(*unchanged);
            auto* shown = unchanged->findChild<QLineEdit*>(QString::fromLatin1(c.field));
            ASSERT_NE(shown, nullptr);
            const QString text = shown->text();
            // A dialog opened on a record it cannot take as it stands refuses it under every locale alike.
            const bool accepted = Ok(c, *unchanged);
            // A refused dialog counts as 0 stored, so a refusal compares equal only to a refusal.
            const double stored = accepted ? c.stored(*unchanged) : 0;
            if (underC.size() == i)
                underC.push_back({text, accepted, stored});
            EXPECT_EQ(text, underC[i].shown);
            EXPECT_EQ(accepted, underC[i].accepted);
            EXPECT_DOUBLE_EQ(stored, underC[i].stored);

            // A second dialog gets the case's kept text typed in. Under every locale it must show
            // as typed and store the case's value.
            std::unique_ptr<QDialog> typed = c.open();
            if (c.prepare)
                c.prepare(*typed);
            typed->show();
            auto* edit = typed->findChild<QLineEdit*>(QString::fromLatin1(c.field));
            edit->setFocus();
            edit->clear();
            QTest::keyClicks(edit, QString::fromLatin1(c.kept));
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.kept));
            EXPECT_TRUE(Ok(c, *typed)) << (boxes.texts().empty() ? "" : boxes.texts().back());
            EXPECT_DOUBLE_EQ(c.stored(*typed), c.value);
        }
    }
    // The day-price close case is found by name in a fresh list. Its "C" figures are checked:
    // shown with two decimals as "1758.00", accepted, and stored as 1758.
    const std::vector<Case> cases = Cases();
    const auto dayClose = std::find_if(cases.begin(), cases.end(), [](const Case& k) { return std::string(k.name) == "day price close"; });
    ASSERT_NE(dayClose, cases.end());
    EXPECT_EQ(underC[size_t(dayClose - cases.begin())].shown, QStringLiteral("1758.00"));
    EXPECT_TRUE(underC[size_t(dayClose - cases.begin())].accepted);
    EXPECT_DOUBLE_EQ(underC[size_t(dayClose - cases.begin())].stored, 1758);
}
