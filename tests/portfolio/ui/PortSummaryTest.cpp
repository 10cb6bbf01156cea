// The sector analysis dialog on the demo portfolio: its pies, legend, list and printed page rendered,
// its settings byte and each level's own colours, and command 27282 installed.
#include "portfolio/ui/PortSummary.h"

#include "core/ShareList.h"
#include "portfolio/ui/SectorShares.h"
#include "shell/FrameDialogSeams.h"
#include "shell/ui/ChildWindow.h"
#include "shell/ui/ListCtrlEx.h"
#include "support/ui/PortfolioLayoutFrame.h"
#include "support/ui/Render.h"
#include "portfolio/ui/ViewPort.h"
#include "views/FrameState.h"

#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <string>

using namespace qv;
using namespace qv::test;

namespace {

// Fixture over the layout frame with the portfolio view; the sector settings byte is zeroed both
// on entry and on exit, because accept writes it and the next test must not start from what this
// one stored.
class SectorAnalysisDialog : public PortfolioLayoutFrame {
protected:
    SectorAnalysisDialog()
    {
        view = FindView<CViewPort>();
        EXPECT_NE(view, nullptr);
        SectorSettingsByte() = 0;
    }
    ~SectorAnalysisDialog() override { SectorSettingsByte() = 0; }
    // Sector shares built from the portfolio view's list, the input most dialogs here start from.
    std::vector<SectorShare> Shares() const { return SectorSharesOf(*view->list); }
    // Reads one column's display text for every model row, the total row included, so callers
    // check or drop the last entry themselves.
    static std::vector<std::string> Column(const CListCtrlEx& list, int column)
    {
        std::vector<std::string> out;
        const QAbstractItemModel& model = *list.model();
        for (int i = 0; i < model.rowCount(); ++i)
            out.push_back(model.index(i, column).data().toString().toStdString());
        return out;
    }

    CViewPort* view = nullptr;
};

} // namespace

TEST_F(SectorAnalysisDialog, RendersThePiesTheLegendAndTheList)
{
    ASSERT_NE(view, nullptr);
    EXPECT_NE(FindCommandDialog(27282), nullptr);
    CPortSummary dialog(Shares(), "Demo Portfolio", true);
    dialog.resize(900, 620);
    // Each case's settings are applied and the dialog rendered under the case's name; only the
    // legend flag is read back, to check that SetSettings kept it.
    struct Case {
        SectorSettings settings;
        const char* name;
    } cases[] = {
        {{kLevelCompanies, kMeasureHoldings, 0, false, false, false}, "sector-analysis-2d"},
        {{kLevelSectors, kMeasureHoldings, 0, true, false, false}, "sector-analysis-2d-legend"},
        {{kLevelCompanies, kMeasureHoldings, 1, false, true, false}, "sector-analysis-3d"},
        {{kLevelSectors, kMeasureHoldings, 0, true, true, false}, "sector-analysis-3d-legend"},
        {{kLevelMainSectors, kMeasureCapital, 0, true, false, false}, "sector-analysis-capital"},
    };
    for (const Case& c : cases) {
        dialog.SetSettings(c.settings);
        const QImage image = RenderWidget(dialog);
        SaveRender(image, QString::fromLatin1(c.name));
        EXPECT_EQ(dialog.settings().legend, c.settings.legend) << c.name;
    }
    // These are the settings accept must later store in the settings byte.
    dialog.SetSettings({kLevelSectors, kMeasureHoldings, 0, false, false, true});
    SaveRender(RenderWidget(dialog), QStringLiteral("sector-analysis-list"));
    CListCtrlEx& list = *dialog.list();
    EXPECT_EQ(list.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Sector / Name"));
    ASSERT_GT(list.model()->rowCount(), 2);
    EXPECT_EQ(Column(list, 0).back(), "Total");
    EXPECT_EQ(Column(list, 2).back(), "100.0%");
    EXPECT_TRUE(list.model()->index(list.model()->rowCount() - 1, 0).data(Qt::FontRole).value<QFont>().bold())
        << "the total is bold";
    // A click on a heading sorts by it, a second reverses it; the total stays last.
    auto values = [&] {
        std::vector<double> out;
        for (const std::string& text : Column(list, 2))
            out.push_back(std::stod(text));
        return out;
    };
    // Column 1 is clicked but column 2 is read, so the check relies on both columns following the
    // same row order.
    list.OnColumnClick(1);
    std::vector<double> shown = values();
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end() - 1)) << "ascending";
    EXPECT_EQ(Column(list, 0).back(), "Total");
    list.OnColumnClick(1);
    shown = values();
    // rbegin() + 1 skips the total, so the rows above it, read backwards, must be ascending.
    EXPECT_TRUE(std::is_sorted(shown.rbegin() + 1, shown.rend())) << "descending";
    EXPECT_EQ(Column(list, 0).back(), "Total");
    SaveRender(RenderWidget(dialog), QStringLiteral("sector-analysis-list-sorted"));

    // Accept packs the current settings into the settings byte.
    dialog.accept();
    EXPECT_EQ(SectorSettingsByte(), PackSectorSettings({kLevelSectors, kMeasureHoldings, 0, false, false, true}));
}

TEST_F(SectorAnalysisDialog, EachLevelKeepsItsColoursAndOneCompanyFillsThePie)
{
    ASSERT_NE(view, nullptr);
    CPortSummary dialog(Shares(), "Demo Portfolio", true);
    dialog.SetSettings({kLevelCompanies, kMeasureHoldings, 0, true, false, false});
    dialog.SetSliceColour(0, 0x123456);
    dialog.SetSettings({kLevelSectors, kMeasureHoldings, 0, true, false, false});
    EXPECT_NE(dialog.Colours()[0], 0x123456u);
    dialog.SetSettings({kLevelCompanies, kMeasureHoldings, 0, true, false, false});
    EXPECT_EQ(dialog.Colours()[0], 0x123456u);

    // A single held company: the list shows 100.0% for it and again for the total.
    std::vector<SectorShare> one = Shares();
    one.resize(1);
    one[0].inPortfolio = true, one[0].held = 10, one[0].holding = 500;
    CPortSummary single(one, "One", false);
    single.SetSettings({kLevelCompanies, kMeasureHoldings, 0, false, false, true});
    EXPECT_EQ(Column(*single.list(), 2), (std::vector<std::string>{"100.0%", "100.0%"}));
    single.resize(700, 520);
    single.SetSettings({kLevelCompanies, kMeasureHoldings, 0, false, true, false});
    SaveRender(RenderWidget(single), QStringLiteral("sector-analysis-one-company"));

    CPortSummary empty({}, "Nothing", false);
    empty.resize(700, 520);
    const QImage nothing = RenderWidget(empty);
    SaveRender(nothing, QStringLiteral("sector-analysis-no-data"));
    EXPECT_TRUE(empty.findChild<QWidget*>(QStringLiteral("4104"))->isEnabled() == false);
}

TEST_F(SectorAnalysisDialog, PrintsTheChartToAPdfPage)
{
    ASSERT_NE(view, nullptr);
    CPortSummary dialog(Shares(), "Demo Portfolio", true);
    dialog.SetSettings({kLevelSectors, kMeasureHoldings, 0, true, true, false});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sector.pdf"));
    // A high-resolution PDF printer writing into a temporary folder; PrintTo must name the
    // document and write exactly one page.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    dialog.PrintTo(printer);
    EXPECT_EQ(printer.docName(), QStringLiteral("Sector Analysis"));
    EXPECT_EQ(PdfPageCount(pdf), 1);

    // The chart is also drawn onto a blank page image, as a square starting 150 pixels down, for
    // the render.
    QImage page = PrintedPageImage();
    {
        QPainter painter(&page);
        dialog.DrawChart(painter, QRect(0, 150, page.width(), page.width()), true);
    }
    SaveRender(page, QStringLiteral("sector-analysis-printed"));
}

// Values less than a whole unit apart sort by their exact figures in both number columns, as the
// list shows them.
TEST_F(SectorAnalysisDialog, TheListSortsCloseValuesByTheirExactFigures)
{
    ASSERT_NE(view, nullptr);
    std::vector<SectorShare> shares = Shares();
    ASSERT_GE(shares.size(), 4u);
    // Four capitals close in pairs, 6.81 and 7.11, 17.93 and 18.22; rounded to whole units each
    // pair ties at 7 and 18, so only sorting by the exact figures gives 6.81, 7.11, 17.93, 18.22.
    shares.resize(4);
    const double capitals[] = {7.11, 6.81, 18.22, 17.93};
    for (size_t i = 0; i < shares.size(); ++i) {
        shares[i].capital = capitals[i];
        shares[i].name = "Company " + std::to_string(i);
    }
    CPortSummary dialog(shares, "Close values", false);
    dialog.SetSettings({kLevelCompanies, kMeasureCapital, 0, false, false, true});
    CListCtrlEx& list = *dialog.list();
    const auto figures = [&] {
        std::vector<double> out;
        // Keeps digits and points only, so currency signs, thousands commas or a % sign do not
        // stop stod.
        for (const std::string& text : Column(list, 1)) {
            std::string digits;
            std::copy_if(text.begin(), text.end(), std::back_inserter(digits),
                         [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; });
            out.push_back(std::stod(digits));
        }
        out.pop_back(); // the total
        return out;
    };
    // figures always reads column 1, so the capital order must follow a sort on either number
    // column.
    for (int column : {1, 2}) {
        list.OnColumnClick(column);
        EXPECT_EQ(figures(), (std::vector<double>{6.81, 7.11, 17.93, 18.22})) << "column " << column;
        list.OnColumnClick(column);
        EXPECT_EQ(figures(), (std::vector<double>{18.22, 17.93, 7.11, 6.81})) << "column " << column;
    }
}

// From the transactions view each 'Latest' row stands for its share, so "Company Cap" is on offer
// there with the capitalisations the portfolio view gives the same companies.
TEST_F(SectorAnalysisDialog, TheTransactionsViewOffersCompanyCap)
{
    ASSERT_NE(view, nullptr);
    // A list of the transactions family over the same portfolio; every share SectorSharesOf builds
    // from it must count as in the portfolio.
    ShareList transactions{};
    transactions.family = kFamilyTransactions;
    transactions.source = view->list->source;
    const std::vector<SectorShare> shares = SectorSharesOf(transactions);
    std::map<std::string, std::vector<double>> listed;
    // Capitals of the portfolio view's shares that are not in the portfolio, grouped by name; only
    // names seen once are compared, since several entries under one name cannot be matched.
    for (const SectorShare& s : Shares())
        if (!s.inPortfolio)
            listed[s.name].push_back(s.capital);
    int withCapital = 0;
    for (const SectorShare& s : shares) {
        EXPECT_TRUE(s.inPortfolio) << s.name;
        if (listed[s.name].size() == 1) {
            EXPECT_EQ(s.capital, listed[s.name][0]) << s.name;
        }
        withCapital += s.capital > 0;
    }
    EXPECT_GT(withCapital, 0);
    CPortSummary dialog(shares, "Demo Portfolio", true);
    QWidget* companyCap = dialog.findChild<QWidget*>(QStringLiteral("4110"));
    ASSERT_TRUE(companyCap);
    EXPECT_TRUE(companyCap->isEnabled());
}

// A slice's key is whole wherever the chart is drawn: on the screen the cap stays 80 pixels, and at
// a printer's resolution the widest key letters still fit under it.
TEST(SectorSliceLabels, EveryKeyFitsUnderTheCapOnScreenAndOnAPrintedPage)
{
    // Densities set in dots per metre: 96 / 0.0254 = 3779.5, and the added 0.5 rounds it to 3780.
    for (int dpi : {96, 300, 1200}) {
        QImage device(10, 10, QImage::Format_RGB32);
        device.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
        device.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
        // Only at 96 dpi is the cap fixed at 80; at 300 and 1200 dpi it must only be wide enough
        // for the keys below.
        const int cap = SliceLabelWidthCap(device);
        if (dpi == 96) {
            EXPECT_EQ(cap, 80);
        }
        const QFontMetrics metrics(SliceLabelFont(device), &device);
        // W, M, Q and Wm are measured in the slice label font at the device's own resolution, and
        // each must fit within the cap.
        for (const char* key : {"W", "M", "Q", "Wm"})
            EXPECT_LE(metrics.horizontalAdvance(QString::fromLatin1(key)), cap) << key << " at " << dpi << " dpi";
    }
}
