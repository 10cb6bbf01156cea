// The returns distribution simulation's dialog: its controls, the run with its pumping and
// repainting, Remember/Reset, and the plot.
#include "datamining/ui/RandomReturnsDlg.h"

#include "lists/ListRows.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "shell/IdleWork.h"
#include "shell/ui/RefusedKey.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

// Upper bound for the "Number of shares" field, used both by the input validator in the
// constructor and by the check in Start; a run also needs more usable shares than the number
// entered.
constexpr int kMaxShares = 500;
// The plot inside its frame: bars from 5 pixels in, 20 pixels free above and below.
constexpr int kPlotLeft = 5, kPlotTopGap = 20, kPlotBottomGap = 20;
// Distance in pixels between grid marks along the x axis; the loop in paintEvent starts at bin 0,
// so marks fall at bins 0, 150, 300 and so on while below kSimulationBins.
constexpr int kGridStep = 150;
// Results text layout: rows 20 pixels apart, the current run's values 150 pixels right of the
// titles and the remembered run's 220 pixels right, since drawText adds column * (220 - 150) = 70
// for column 1.
constexpr int kTextRowGap = 20, kTextValueGap = 150, kRememberedColumnGap = 220;
constexpr int kTextLeft = 600;
// Shown in the period combo box in this order; the combo's index, not its text, is what prepare
// and noPricesText hand to SimulationPeriodOf.
const char* const kPeriodTexts[3] = {"Dec 2000 - Dec 2001", "Dec 1999 - Dec 2000", "Dec 1998 - Dec 1999"};
// Number of share selections offered; each index 0 to 3 goes through SimulationListKind both for
// the combo's names and for the row filter.
constexpr int kSelections = 4;

// Rounds by adding 0.5 and truncating, e.g. 12.5 gives "13%"; truncation goes toward zero, so
// -12.7 becomes int(-12.2), shown as "-12%".
QString Percent(double v) { return QStringLiteral("%1%").arg(int(v + 0.5)); }

// The plot frame: the white plot, bars, curves, grid, labels and the results text.
class CSimulationPlot : public QWidget {
public:
    // Keeps a reference to the dialog, which is also its parent. The width gives one pixel column
    // per bin plus the 5-pixel left margin and 10 more; the height is fixed at 440.
    explicit CSimulationPlot(const CRandomReturnsDlg& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog)
    {
        setObjectName(QStringLiteral("plot"));
        setFixedSize(kPlotLeft + kSimulationBins + 10, 440);
    }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // Baseline of the bars, 20 pixels above the bottom to leave room for the percent labels;
    // plotHeight runs from there up to the 20-pixel top gap, 400 at the fixed height of 440.
    int base() const { return height() - kPlotBottomGap; }
    int plotHeight() const { return base() - kPlotTopGap; }
    void drawCurve(QPainter& p, const SimulationResult& r, const QColor& colour) const;
    void drawText(QPainter& p, const SimulationResult& r, int column, const QColor& colour) const;

    // Read on every paint for the prepared values, the current and remembered runs and the Text
    // check box.
    const CRandomReturnsDlg& dialog_;
};

// Draws one run as a 4-pixel polyline with one point per bin; SimulationCurve scales the bin
// counts to plotHeight, and y is measured up from the baseline.
void CSimulationPlot::drawCurve(QPainter& p, const SimulationResult& r, const QColor& colour) const
{
    const std::vector<double> curve = SimulationCurve(r.bins, plotHeight());
    QPolygonF line;
    for (int i = 0; i < kSimulationBins; ++i)
        line << QPointF(kPlotLeft + i, base() - curve[size_t(i)]);
    p.setPen(QPen(colour, 4));
    p.drawPolyline(line);
}

// Column 0 draws the seven titles and the current run's figures; column 1 draws only figures, 70
// pixels further right, so the remembered run sits beside the current one under the same titles.
// Rows start 40 pixels down.
void CSimulationPlot::drawText(QPainter& p, const SimulationResult& r, int column, const QColor& colour) const
{
    const std::array<double, 7> figures = SimulationRowFigures(r);
    p.setPen(colour);
    for (size_t row = 0; row < figures.size(); ++row) {
        const int y = kPlotTopGap + 20 + kTextRowGap * int(row);
        if (column == 0)
            p.drawText(kTextLeft, y, QString::fromLatin1(kSimulationRowTitles[row]));
        p.drawText(kTextLeft + kTextValueGap + column * (kRememberedColumnGap - kTextValueGap), y, Percent(figures[row]));
    }
}

// Paint order matters: background, white plot with border, then either the no-prices message alone
// or bars, red remembered curve, green current curve over it, grid labels, and last the average
// marker and text.
void CSimulationPlot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QRect plot(kPlotLeft, kPlotTopGap, kSimulationBins, plotHeight());
    p.fillRect(plot, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(plot.adjusted(0, 0, -1, -1));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(13);
    p.setFont(font);
    // A non-empty text means no share has prices for the period; nothing else is drawn then, not
    // even the grid.
    const QString noPrices = dialog_.noPricesText();
    if (!noPrices.isEmpty()) {
        p.drawText(plot.adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap, noPrices);
        return;
    }
    const auto& current = dialog_.current();
    const auto& remembered = dialog_.remembered();
    // Each non-empty bin becomes a one-pixel dark-blue line up from the baseline; the run's
    // caption is centred in the top gap.
    if (current) {
        p.setPen(QColor(0, 0, 160));
        for (int i = 0; i < kSimulationBins; ++i)
            if (const uint32_t c = current->result.bins[size_t(i)])
                p.drawLine(kPlotLeft + i, base(), kPlotLeft + i, base() - SimulationBarHeight(c, plotHeight()));
        p.setPen(Qt::black);
        p.drawText(QRect(0, 0, width(), kPlotTopGap), Qt::AlignCenter, current->caption);
    }
    if (remembered)
        drawCurve(p, remembered->result, Qt::red);
    if (current)
        drawCurve(p, current->result, QColor(0, 160, 0));
    // Grid marks and labels every 150 pixels: every 50% on the histogram's scale.
    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(11);
    p.setFont(small);
    p.setPen(Qt::black);
    for (int x = 0; x < kSimulationBins; x += kGridStep) {
        p.drawLine(kPlotLeft + x, base(), kPlotLeft + x, base() - 6);
        // Labels are 80 pixels wide and centred on their mark; the first is left-aligned from x =
        // 0 so it does not run past the frame's left edge.
        const int left = std::max(0, kPlotLeft + x - 40);
        p.drawText(QRect(left, base() + 2, 80, kPlotBottomGap - 2), x == 0 ? Qt::AlignLeft : Qt::AlignHCenter,
                   QStringLiteral("%1%").arg(int(std::lround(BinReturnPercent(x)))));
    }
    // The average marker and the text need both a current run and the Text box ticked.
    if (!current || !dialog_.showText())
        return;
    // The average return mapped back to a bin and clamped, so an average outside the histogram's
    // range still puts the dashed line on the plot's edge.
    const int mark = std::clamp(PercentBin(current->result.averagePercent), 0, kSimulationBins - 1);
    p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
    p.drawLine(kPlotLeft + mark, kPlotTopGap, kPlotLeft + mark, base());
    p.setFont(font);
    drawText(p, current->result, 0, Qt::black);
    if (remembered)
        drawText(p, remembered->result, 1, Qt::red);
}

} // namespace

// Builds the controls in one grid row above the plot, wires them, loads the rows for the first
// selection and prepares the values, so the plot can show the no-prices message before any run.
// The size field starts at 5 and accepts 1 to 500.
CRandomReturnsDlg::CRandomReturnsDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MonteCarlo"));
    setWindowTitle(QStringLiteral("Monte Carlo Simulation"));
    auto* exit = new QPushButton(QStringLiteral("Exit"), this);
    exit->setObjectName(QStringLiteral("exit"));
    size_ = new QLineEdit(QStringLiteral("5"), this);
    size_->setObjectName(QStringLiteral("size"));
    size_->setFixedWidth(50);
    TakeWholeNumber(*size_, 1, kMaxShares);
    start_ = new QPushButton(QStringLiteral("Start"), this);
    start_->setObjectName(QStringLiteral("start"));
    selection_ = new QComboBox(this);
    selection_->setObjectName(QStringLiteral("selection"));
    for (int i = 0; i < kSelections; ++i)
        selection_->addItem(QString::fromLatin1(FixedListName(SimulationListKind(i))));
    wide_ = new QCheckBox(QStringLiteral("Wide"), this);
    wide_->setObjectName(QStringLiteral("wide"));
    remember_ = new QPushButton(QStringLiteral("Remember"), this);
    remember_->setObjectName(QStringLiteral("remember"));
    period_ = new QComboBox(this);
    period_->setObjectName(QStringLiteral("period"));
    for (const char* text : kPeriodTexts)
        period_->addItem(QString::fromLatin1(text));
    text_ = new QCheckBox(QStringLiteral("Text"), this);
    text_->setObjectName(QStringLiteral("text"));
    plot_ = new CSimulationPlot(*this, this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Number of shares"), this), 0, 0);
    layout->addWidget(size_, 0, 1);
    layout->addWidget(start_, 0, 2);
    layout->addWidget(selection_, 0, 3);
    layout->addWidget(period_, 0, 4);
    layout->addWidget(wide_, 0, 5);
    layout->addWidget(text_, 0, 6);
    layout->addWidget(remember_, 0, 7);
    layout->addWidget(exit, 0, 8);
    layout->addWidget(plot_, 1, 0, 1, 9);

    // Exit goes through the overridden reject, so a click during a run only asks the run to stop.
    connect(exit, &QPushButton::clicked, this, &CRandomReturnsDlg::reject);
    connect(start_, &QPushButton::clicked, this, [this] { Start(); });
    connect(remember_, &QPushButton::clicked, this, [this] { RememberOrReset(); });
    connect(selection_, &QComboBox::currentIndexChanged, this, [this] { followChoices(); });
    connect(period_, &QComboBox::currentIndexChanged, this, [this] { followChoices(); });
    // Text changes only what the plot draws, so toggling it just repaints.
    connect(text_, &QCheckBox::toggled, plot_, qOverload<>(&QWidget::update));

    // The last choices let followChoices tell a real change from a signal that leaves the value as
    // it was, and decide whether rows must be reloaded.
    lastSelection_ = selection_->currentText();
    lastPeriod_ = period_->currentIndex();
    rows_ = CollectListRows(RowFilter{SimulationListKind(0)});
    prepare();
}

// Runs once, on the first show, through a zero-delay timer so the dialog is on screen before the
// draws begin; the automatic run is skipped silently unless there are more usable shares than the
// size field asks for.
void CRandomReturnsDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (firstRunDone_)
        return;
    firstRunDone_ = true;
    QTimer::singleShot(0, this, [this] {
        if (prepared_.usable.size() > size_t(ReadWholeNumberField(*size_)))
            Start();
    });
}

// A new share selection refills the rows; it or a new period prepares the values again.
void CRandomReturnsDlg::followChoices()
{
    // Rows are reloaded only when the selection text changed; a period change alone keeps rows_
    // and only prepares again, e.g. moving the period from index 0 to 1 rereads returns for the
    // same shares.
    bool changed = false;
    if (selection_->currentText() != lastSelection_) {
        rows_ = CollectListRows(RowFilter{SimulationListKind(selection_->currentIndex())});
        lastSelection_ = selection_->currentText();
        changed = true;
    }
    if (period_->currentIndex() != lastPeriod_) {
        lastPeriod_ = period_->currentIndex();
        changed = true;
    }
    if (changed)
        prepare();
}

// Rebuilds prepared_ from rows_ for the chosen period and logs to MC.log in the data folder; a
// failed log write is reported, but the prepared values are kept and used.
void CRandomReturnsDlg::prepare()
{
    const SimulationPeriod period = SimulationPeriodOf(period_->currentIndex());
    prepared_ = PrepareReturns(rows_, period, AppPath("data") / "MC.log");
    if (!prepared_.logWritten)
        ShowMessage("Open MC.log fail", {}, MsgButtons::Ok, MsgIcon::Exclamation);
    plot_->update();
}

// Empty whenever there are usable shares; the plot and Start both test it this way for the
// no-prices case.
QString CRandomReturnsDlg::noPricesText() const
{
    if (!prepared_.usable.empty())
        return {};
    return QString::fromStdString(NoPricesText(SimulationPeriodOf(period_->currentIndex())));
}

bool CRandomReturnsDlg::showText() const { return text_->isChecked(); }

// Fixed into each Run when it starts, so a remembered run keeps the caption of its own settings
// after the controls change.
QString CRandomReturnsDlg::caption() const
{
    return QStringLiteral("%1     %2 shares     %3")
        .arg(selection_->currentText())
        .arg(ReadWholeNumberField(*size_))
        .arg(period_->currentText());
}

// Refuses while a run is going, when the size field fails its 1 to 500 check, when no share has
// prices, or when the usable shares number no more than the size: with 5 entered, 5 usable shares
// are refused and 6 allowed. followChoices runs first so a pending change is prepared before the
// counts are checked.
bool CRandomReturnsDlg::Start()
{
    if (running_ || !CheckWholeField(size_, 1, kMaxShares))
        return false;
    const int n = ReadWholeNumberField(*size_);
    followChoices();
    if (prepared_.usable.empty()) {
        ShowMessage(noPricesText().toStdString(), {}, MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    if (prepared_.usable.size() <= size_t(n)) {
        ShowMessage("Not enough shares selected", {}, MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    // Blocks a second Start, since the callback pumps events and a click could arrive mid-run.
    running_ = true;
    // The new run replaces current_ before the draws, so repaints during the run show its bins as
    // they fill.
    current_ = Run{{}, caption()};
    // For each draw the callback pumps waiting events to keep the dialog responsive, repaints at
    // once every 1000 draws to show progress, and returns false to stop the draws once a close has
    // been asked for.
    const bool done = RunReturnsSimulation(prepared_.usable, n, random_, current_->result, [this](int draw) {
        PumpWaitingMessages();
        if (draw % 1000 == 0)
            plot_->repaint();
        return !closeAfterRun_;
    });
    running_ = false;
    // A close asked for during the run is carried out only here, after the draws have stopped.
    if (closeAfterRun_) {
        QDialog::reject();
        return false;
    }
    plot_->update();
    return done;
}

// Toggles: with a remembered run it clears it and the button reads Remember again; otherwise it
// copies the current run, if there is one, and the button reads Reset. With neither, only the
// repaint happens.
void CRandomReturnsDlg::RememberOrReset()
{
    if (remembered_) {
        remembered_.reset();
        remember_->setText(QStringLiteral("Remember"));
    } else if (current_) {
        remembered_ = current_;
        remember_->setText(QStringLiteral("Reset"));
    }
    plot_->update();
}

// Closing while the draws run stops them first; the dialog closes when the run has returned.
void CRandomReturnsDlg::reject()
{
    if (running_) {
        closeAfterRun_ = true;
        return;
    }
    QDialog::reject();
}

} // namespace qv
