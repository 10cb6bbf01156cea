// The sector analysis dialog: its controls, the table, the pie and its legend, and printing.
#include "portfolio/ui/PortSummary.h"

#include "core/Portfolio.h"
#include "core/ShareList.h"
#include "lists/ListRows.h"
#include "platform/qt/PrintTarget.h"
#include "platform/qt/QtText.h"
#include "portfolio/ui/SectorShares.h"
#include "portfolio/ui/CgtDisplays.h"
#include "shell/FrameDialogSeams.h"
#include "shell/ui/ColourSelectorDlg.h"
#include "shell/ui/DialogHelp.h"
#include "shell/ui/ListCtrlEx.h"
#include "shell/ui/ModalDialog.h"
#include "views/FrameState.h"
#include "views/ViewBase.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

constexpr uint32_t kHelpTopic = 0x20000 + 664;
constexpr const char* kChartFace = "Arial";

// Red sits in the low byte, green in the next and blue in the third, and the top byte is ignored:
// 0x0000FF gives (255, 0, 0) and 0xC0C0C0 gives grey (192, 192, 192).
QColor ColourOf(uint32_t c) { return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)); }

// The chart area (the list control 4114's place in chart mode).
class SectorChartArea : public QWidget {
public:
    // Parented to the dialog and named like the list, so either widget answers to the same name in
    // whichever mode the stack shows.
    explicit SectorChartArea(CPortSummary& dialog) : QWidget(&dialog), dialog_(dialog)
    {
        setObjectName(QStringLiteral("4114"));
        // Leaves the pie, its labels and the legend some room even in a small dialog.
        setMinimumSize(560, 360);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Drawn off-screen and copied, so that the window never shows a half-drawn chart.
        QPixmap bitmap(size());
        bitmap.fill(Qt::white);
        {
            // The inner block ends this painter before the pixmap is copied, so the copy sees
            // every stroke.
            QPainter painter(&bitmap);
            // Passing false makes DrawChart record the legend's colour boxes and run AfterPaint,
            // both of which only screen paints do.
            dialog_.DrawChart(painter, QRect(QPoint(0, 0), size()), false);
        }
        QPainter(this).drawPixmap(0, 0, bitmap);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Only left presses are forwarded; the position is in this widget's coordinates, the same
        // ones the colour boxes are stored in.
        if (event->button() == Qt::LeftButton)
            dialog_.ClickChart(event->position().toPoint());
    }

private:
    CPortSummary& dialog_;
};

// The object name and the group id are the same number, so checkedId() and button(id) elsewhere
// use these ids directly.
QRadioButton* Radio(const char* text, int id, QButtonGroup* group, QLayout* layout)
{
    auto* b = new QRadioButton(QString::fromLatin1(text));
    b->setObjectName(QString::number(id));
    group->addButton(b, id);
    layout->addWidget(b);
    return b;
}

// Radio adds its buttons to this vertical layout.
QGroupBox* Group(const char* title, QWidget* parent)
{
    auto* box = new QGroupBox(QString::fromLatin1(title), parent);
    box->setLayout(new QVBoxLayout);
    return box;
}

// An arc of the 3-D side wall from a0 to a1 (within the front half): the ellipse's edge and the same
// edge moved `depth` down.
QPainterPath WallBand(const QRectF& ellipse, double a0, double a1, double depth)
{
    const QPointF c = ellipse.center();
    const double rx = ellipse.width() / 2, ry = ellipse.height() / 2;
    // About 40 points per radian of arc, never fewer than 2: a half turn of about 3.14 radians
    // gives 125 steps.
    const int steps = std::max(2, int((a1 - a0) * 40));
    QPainterPath path;
    // With screen y growing downwards, angles from 0 to a half turn trace the lower, front edge;
    // the first loop walks that edge forwards.
    for (int i = 0; i <= steps; ++i) {
        const double a = a0 + (a1 - a0) * i / steps;
        const QPointF p(c.x() + rx * std::cos(a), c.y() + ry * std::sin(a));
        i == 0 ? path.moveTo(p) : path.lineTo(p);
    }
    // The second loop walks the same edge backwards, shifted down by depth, so the closed path is
    // a band the height of the wall.
    for (int i = steps; i >= 0; --i) {
        const double a = a0 + (a1 - a0) * i / steps;
        path.lineTo(c.x() + rx * std::cos(a), c.y() + ry * std::sin(a) + depth);
    }
    path.closeSubpath();
    return path;
}

void DrawWall(QPainter& painter, const QRectF& ellipse, const SliceAngles& slice, double depth, uint32_t colour)
{
    // The wall takes WallColour of the slice's colour rather than the slice's own fill, so it
    // stands apart from the top.
    const QColor wall = ColourOf(WallColour(colour));
    painter.setPen(Qt::NoPen);
    painter.setBrush(wall);
    // The slice may run past a whole turn; each turn's front half is painted.
    for (double base = std::floor(slice.start / kTurn) * kTurn; base < slice.end; base += kTurn) {
        // Each turn's part of the slice is clipped to that turn's front half and passed relative
        // to the turn's start. A slice from 0.9 to 1.1 turns paints nothing in the first turn,
        // since 0.9 turns is past its half turn, and paints 0 to 0.1 turn in the second.
        const double a0 = std::max(slice.start, base), a1 = std::min(slice.end, base + kHalfTurn);
        if (a1 > a0)
            painter.drawPath(WallBand(ellipse, a0 - base, a1 - base, depth));
    }
}

} // namespace

QFont SliceLabelFont(const QPaintDevice& device)
{
    QFont font = QApplication::font();
    // Ten points at the device's vertical resolution, never below 1 pixel: a 96 dpi screen gives
    // 960 / 72 = 13 px, and a 600 dpi printer gives 83 px.
    font.setPixelSize(std::max(1, 10 * device.logicalDpiY() / 72));
    return font;
}

// 80 pixels on the screen, the same length on a page, whose pixels are many times smaller (a whole
// key letter is wider than 80 of them at printer resolution).
int SliceLabelWidthCap(const QPaintDevice& device)
{
    constexpr int kScreenCap = 80, kScreenDpi = 96;
    // A 600 dpi page gives 80 * 600 / 96 = 500 px; no device gets less than 80.
    return std::max(kScreenCap, kScreenCap * device.logicalDpiX() / kScreenDpi);
}

CPortSummary::CPortSummary(std::vector<SectorShare> shares, const std::string& name, bool fromPortfolio,
                           QWidget* parent)
    : QDialog(parent), trees_(BuildSectorTrees(shares)), name_(name), fromPortfolio_(fromPortfolio)
{
    setObjectName(QStringLiteral("664"));
    setWindowTitle(QStringLiteral("Sector Analysis"));
    // Passed to LevelItems so that items show sector names.
    const auto namer = [](int level, int32_t code) { return SectorName(level, code); };
    for (int level = 0; level < 4; ++level)
        for (int measure = 0; measure < 2; ++measure) {
            const SectorTree& tree = measure ? trees_.capital : trees_.holdings;
            // Each of the four levels and two measures gets its own default colour list, sized by
            // the count of that level's own slices. The lists are stored at level * 2 + measure,
            // so the 8 arrays are all filled.
            ColoursOf(level, measure) = DefaultSliceColours(CountOwnSlices(LevelItems(tree, level, false, namer),
                                                                           tree.total));
        }

    auto* options = new QHBoxLayout;
    QGroupBox* listBy = Group(" List by ", this);
    levels_ = new QButtonGroup(this);
    // These four ids are the ones ReadControls maps to levels and SetSettings' kLevelIds checks;
    // change all three together.
    Radio("Companies", 4103, levels_, listBy->layout());
    Radio("Subsectors", 4107, levels_, listBy->layout());
    Radio("Sectors", 4108, levels_, listBy->layout());
    Radio("Main Sectors", 4115, levels_, listBy->layout());
    QGroupBox* viewBy = Group(" View by ", this);
    measures_ = new QButtonGroup(this);
    Radio("Holdings", 4109, measures_, viewBy->layout());
    Radio("Company Cap", 4110, measures_, viewBy->layout());
    QGroupBox* labelBox = Group(" Label ", this);
    labels_ = new QButtonGroup(this);
    Radio("Name", 4111, labels_, labelBox->layout());
    Radio("EPIC", 4112, labels_, labelBox->layout());
    legend_ = new QCheckBox(QStringLiteral("Legend"), this);
    legend_->setObjectName(QStringLiteral("4113"));
    threeD_ = new QCheckBox(QStringLiteral("3D Chart"), this);
    threeD_->setObjectName(QStringLiteral("4117"));
    auto* checks = new QVBoxLayout;
    checks->addWidget(legend_);
    checks->addWidget(threeD_);
    checks->addStretch();
    for (QWidget* w : {static_cast<QWidget*>(listBy), static_cast<QWidget*>(viewBy), static_cast<QWidget*>(labelBox)})
        options->addWidget(w);
    options->addLayout(checks);

    // The toggle's caption is rewritten by Refresh to suit the current mode.
    toggle_ = ReportButton("List >>", 4105, this);
    more_ = ReportButton("More >>", 4116, this);
    print_ = ReportButton("Print", 4104, this);
    QPushButton* help = ReportButton("Help", 4106, this);
    QPushButton* close = ReportButton("Close", 1, this);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {toggle_, more_, print_, help, close})
        buttons->addWidget(b);
    buttons->addStretch();
    options->addLayout(buttons);

    // Index 0 is the chart and index 1 the list; Refresh picks between them by listMode.
    stack_ = new QStackedWidget(this);
    chart_ = new SectorChartArea(*this);
    list_ = new CListCtrlEx(this);
    list_->setObjectName(QStringLiteral("4114"));
    stack_->addWidget(chart_);
    stack_->addWidget(list_);
    auto* top = new QVBoxLayout(this);
    top->addWidget(stack_, 1);
    top->addLayout(options);

    // This must run after every control exists, because Refresh enables and checks all of them.
    // The settings come from the stored byte that accept writes back.
    SetSettings(UnpackSectorSettings(SectorSettingsByte()));
    // ReadControls also resets the compaction step, so any change lays the chart out afresh.
    const auto changed = [this] {
        ReadControls();
        Refresh();
    };
    connect(levels_, &QButtonGroup::idClicked, this, [this, changed] {
        // Another level has another number of slices, so the legend starts again at its first
        // page.
        legendPage_ = 0;
        changed();
    });
    for (QButtonGroup* g : {measures_, labels_})
        connect(g, &QButtonGroup::idClicked, this, changed);
    connect(legend_, &QCheckBox::clicked, this, changed);
    connect(threeD_, &QCheckBox::clicked, this, changed);
    connect(toggle_, &QPushButton::clicked, this, [this] {
        // Flipping the mode does not read the controls; it only swaps the stacked page and resets
        // compaction.
        settings_.listMode = !settings_.listMode;
        compaction_ = 0;
        Refresh();
    });
    connect(more_, &QPushButton::clicked, this, &CPortSummary::NextLegendPage);
    connect(print_, &QPushButton::clicked, this, &CPortSummary::Print);
    connect(help, &QPushButton::clicked, this, [] { ShowDialogHelp(kHelpTopic); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

std::vector<uint32_t>& CPortSummary::ColoursOf(int level, int measure)
{
    // Level and measure pick one of the 8 lists: level 2 with measure 1 gives index 5.
    return colours_[size_t(level * 2 + measure)];
}

const std::vector<uint32_t>& CPortSummary::Colours() const
{
    return colours_[size_t(settings_.level * 2 + settings_.measure)];
}

void CPortSummary::SetSliceColour(int slice, uint32_t colour)
{
    std::vector<uint32_t>& colours = ColoursOf(settings_.level, settings_.measure);
    // An index outside the current list is ignored, but the chart is repainted either way.
    if (slice >= 0 && size_t(slice) < colours.size())
        colours[size_t(slice)] = colour;
    chart_->update();
}

void CPortSummary::SetSettings(const SectorSettings& s)
{
    settings_ = s;
    // Indexed by settings_.level, so these ids must follow the order of the level constants.
    static constexpr int kLevelIds[4] = {4103, 4107, 4108, 4115};
    // Only the level button is checked here; Refresh sets the measure, label and check boxes from
    // settings_.
    levels_->button(kLevelIds[settings_.level])->setChecked(true);
    compaction_ = 0;
    Refresh();
}

void CPortSummary::ReadControls()
{
    const int level = levels_->checkedId();
    // Any other id, including -1 when nothing is checked, falls back to the company level.
    settings_.level = level == 4107 ? kLevelSubsectors : level == 4108 ? kLevelSectors
                    : level == 4115 ? kLevelMainSectors : kLevelCompanies;
    settings_.measure = measures_->checkedId() == 4110 ? kMeasureCapital : kMeasureHoldings;
    // Label 1 means EPIC and 0 means name.
    settings_.label = labels_->checkedId() == 4112 ? 1 : 0;
    settings_.legend = legend_->isChecked();
    settings_.threeD = threeD_->isChecked();
    compaction_ = 0;
}

double CPortSummary::Total() const { return Tree().total; }

const SectorTree& CPortSummary::Tree() const
{
    return settings_.measure == kMeasureCapital ? trees_.capital : trees_.holdings;
}

std::vector<SectorItem> CPortSummary::Items() const
{
    // EPIC labels only apply at the company level; the other levels always show names.
    return LevelItems(Tree(), settings_.level, settings_.label == 1 && settings_.level == kLevelCompanies,
                      [](int level, int32_t code) { return SectorName(level, code); });
}

void CPortSummary::Refresh()
{
    // EnableSectorControls decides what may be used from the settings, both totals, the
    // legendOptional_ mask and whether the legend has more pages.
    const SectorEnabling e =
        EnableSectorControls(settings_, trees_.holdings.total, trees_.capital.total, legendOptional_, legendPages_);
    // The buttons are re-checked from settings_, so a value changed in code, such as the legend
    // AfterPaint turns on, shows in the controls.
    measures_->button(settings_.measure == kMeasureCapital ? 4110 : 4109)->setChecked(true);
    labels_->button(settings_.label ? 4112 : 4111)->setChecked(true);
    for (QAbstractButton* b : levels_->buttons())
        b->setEnabled(e.levels);
    labels_->button(4111)->setEnabled(e.name);
    labels_->button(4112)->setEnabled(e.epic);
    measures_->button(4109)->setEnabled(e.holdings);
    measures_->button(4110)->setEnabled(e.capital);
    legend_->setChecked(settings_.legend);
    legend_->setEnabled(e.legend);
    threeD_->setChecked(settings_.threeD);
    threeD_->setEnabled(e.threeD);
    toggle_->setEnabled(e.toggle);
    toggle_->setText(QString::fromLatin1(e.toggleText));
    more_->setEnabled(e.more);
    print_->setEnabled(e.print);
    // The title depends on the level, so it is redone on every refresh.
    setWindowTitle(FromCp1252(SectorTitle(name_, fromPortfolio_, settings_.level)));
    stack_->setCurrentIndex(settings_.listMode ? 1 : 0);
    // The list is filled only while it is shown; the chart is repainted in both modes.
    if (settings_.listMode)
        FillList();
    chart_->update();
}

void CPortSummary::FillList()
{
    const auto headings = SectorListHeadings(settings_.level, settings_.measure, settings_.label == 1);
    list_->SetHeaders({FromCp1252(headings[0]), FromCp1252(headings[1]), FromCp1252(headings[2])});
    // 40%, 25% and 25% of the viewport, counting at least 400 px: a 400 px list gets 160, 100 and
    // 100.
    const int width = std::max(list_->viewport()->width(), 400);
    list_->setColumnWidth(0, width * 4 / 10);
    list_->setColumnWidth(1, width / 4);
    list_->setColumnWidth(2, width / 4);
    // The items form one group, sorted by the column the user picked; "Total" (level 8) stays last
    // and bold.
    const std::vector<SectorItem> items = Items();
    const std::vector<SectorListRow> rows = SectorListRows(items, Total());
    // Every string is stored before any pointer is taken, because the rows keep c_str() pointers
    // into listTexts_ and a later push_back could move the strings.
    listTexts_.clear();
    listTexts_.reserve(rows.size() * 3);
    for (const SectorListRow& row : rows)
        for (const std::string* text : {&row.text, &row.value, &row.percent})
            listTexts_.push_back(*text);
    // The rows past the items are the total rows that SectorListRows adds; they take the grand
    // total as their value and level 8.
    listRows_.assign(rows.size(), SectorRow{});
    for (size_t i = 0; i < rows.size(); ++i) {
        SectorRow& r = listRows_[i];
        for (size_t c = 0; c < 3; ++c)
            r.texts[c] = listTexts_[i * 3 + c].c_str();
        // Both number columns sort by the exact value: the percentage is the value's share of one total.
        r.values[0] = r.values[1] = i < items.size() ? items[i].value : Total();
        r.level = i < items.size() ? 0 : 8;
    }
    // A sort column of -1 means the user has not sorted, and then the rows keep SectorListRows'
    // order.
    if (list_->sortColumn() >= 0)
        SortSectorRows(listRows_.data(), listRows_.size(), list_->sortColumn(), list_->descending());
    list_->SetFirstData(listRows_.data(), int(listRows_.size()));
}

void CPortSummary::DrawChart(QPainter& painter, const QRect& area, bool printing)
{
    // Saved and restored so that the translation and antialiasing do not leak to the caller's
    // painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // After this the chart is drawn in area-local coordinates with (0, 0) at the area's corner.
    painter.translate(area.topLeft());
    // Only when both measures total zero or less; the early return restores the painter too.
    if (trees_.holdings.total <= 0 && trees_.capital.total <= 0) {
        painter.fillRect(QRect(0, 0, area.width(), area.height()), Qt::black);
        painter.fillRect(QRect(1, 1, area.width() - 2, area.height() - 2), Qt::white);
        QFont font(QString::fromLatin1(kChartFace));
        font.setPointSize(24);
        painter.setFont(font);
        painter.drawText(QRect(0, 0, area.width(), area.height()), Qt::AlignCenter, QStringLiteral("No data to display"));
        painter.restore();
        return;
    }
    const std::vector<SectorItem> slices = SliceItems(Items(), Total());
    // The last argument is true only on screen; when printing, the first slice starts at 0.
    const std::vector<SliceAngles> angles = SliceAnglesOf(slices, Total(), !printing);
    const PieLayout pie = PieLayoutOf(area.width(), area.height(), settings_.legend);
    // In 3-D the vertical radius is squashed to 0.6: a radius of 100 gives an ellipse 200 wide and
    // 120 high.
    const double f = settings_.threeD ? 0.6 : 1.0;
    const QRectF ellipse(pie.cx - pie.radius, pie.cy - pie.radius * f, 2.0 * pie.radius, 2.0 * pie.radius * f);
    const std::vector<uint32_t>& colours = Colours();
    // Colours repeat when slices outnumber them: with 5 colours, slice 7 takes colour 2; an empty
    // list gives grey.
    const auto colourAt = [&colours](size_t i) { return colours.empty() ? 0xC0C0C0u : colours[i % colours.size()]; };
    // On a one-bit device each colour is replaced by a grey of the same brightness.
    const bool grey = painter.device()->depth() == 1;
    const auto brushOf = [grey](uint32_t c) {
        const QColor q = ColourOf(c);
        return grey ? QColor::fromHsv(0, 0, qGray(q.rgb())) : q;
    };

    // The walls are drawn before the tops, so the tops cover the walls' upper edges.
    if (settings_.threeD)
        for (size_t i = 0; i < angles.size(); ++i)
            DrawWall(painter, ellipse, angles[i], 0.3 * pie.radius, colourAt(i));
    for (size_t i = 0; i < angles.size(); ++i) {
        const QColor fill = brushOf(colourAt(i));
        painter.setBrush(fill);
        // The 3-D top is outlined in its own colour, so no black lines cross it.
        painter.setPen(settings_.threeD ? QPen(fill) : QPen(Qt::black));
        // When IsFullEllipse holds, one ellipse is drawn and the loop stops, rather than a pie
        // slice that starts and ends at the same angle.
        if (i == 0 && IsFullEllipse(angles)) {
            painter.drawEllipse(ellipse);
            break;
        }
        const int from = PainterAngle(angles[i].start);
        // drawPie takes a start and a span in sixteenths of a degree; the span is the converted
        // end minus the converted start.
        painter.drawPie(ellipse, from, PainterAngle(angles[i].end) - from);
    }

    const QFont font = SliceLabelFont(*painter.device());
    painter.setFont(font);
    const QFontMetrics metrics(font, painter.device());
    const int line = metrics.height();
    const int cap = SliceLabelWidthCap(*painter.device());
    std::vector<QString> texts;
    std::vector<int> widths;
    for (size_t i = 0; i < slices.size(); ++i) {
        // With a legend, the slices carry only key letters, and the names go in the legend.
        texts.push_back(settings_.legend ? QString::fromLatin1(SliceKey(int(i))) : FromCp1252(slices[i].text));
        // Widths are capped before placement, and the text is elided to the same cap below, so a
        // drawn label never outgrows its box.
        widths.push_back(std::min(cap, metrics.horizontalAdvance(texts.back())));
    }
    const LabelPlacement labels = PlaceLabels(pie, settings_.threeD, angles, widths, line, area.height());
    painter.setPen(Qt::black);
    for (size_t i = 0; i < labels.boxes.size(); ++i) {
        const PieRect& b = labels.boxes[i];
        const QRect box(b.left, b.top, b.width(), b.height());
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(texts[i], Qt::ElideRight, cap));
    }
    if (settings_.legend)
        DrawLegend(painter, area, pie, slices, line, printing);
    painter.restore();
    // Only screen paints adapt the layout, so printing never changes the settings or queues
    // repaints.
    if (!printing)
        AfterPaint(labels.overlapping, line);
}

void CPortSummary::DrawLegend(QPainter& painter, const QRect& area, const PieLayout& pie,
                              const std::vector<SectorItem>& slices, int line, bool printing)
{
    // This records how many rows fit below the pie, for paging.
    legendRows_ = LegendRowCount(area.height(), pie.legendY, line);
    legendPages_ = int(slices.size()) > legendRows_;
    // A page past the end wraps to the first: with 25 slices and 10 rows, pages 0 to 2 show, and
    // page 3 would start at slice 30, so it becomes page 0.
    if (size_t(legendPage_ * legendRows_) >= slices.size())
        legendPage_ = 0;
    // The boxes are rebuilt on each screen paint; printed boxes are in page coordinates and must
    // not replace them.
    if (!printing)
        colourBoxes_.clear();
    // Compaction shrinks the pitch from 1.2 lines but never below one line, and drops the keys
    // once it passes half a line. With a 15 px line the pitch is 18 at step 0 and 15 at step 3,
    // and the keys go at step 8.
    const bool keys = compaction_ <= line / 2;
    const int pitch = std::max(line, line * 6 / 5 - compaction_);
    const QFontMetrics metrics(painter.font(), painter.device());
    const int keyWidth = keys ? metrics.horizontalAdvance(QStringLiteral("WW ")) : 0;
    int y = pie.legendY;
    for (int row = 0; row < legendRows_; ++row, y += pitch) {
        const size_t i = size_t(legendPage_ * legendRows_ + row);
        if (i >= slices.size())
            break;
        const QRect box(pie.legendX, y, line, line);
        const std::vector<uint32_t>& colours = Colours();
        // This uses the same cycling as DrawChart's colourAt, so each box matches its slice.
        painter.setBrush(ColourOf(colours.empty() ? 0xC0C0C0u : colours[i % colours.size()]));
        painter.setPen(Qt::black);
        painter.drawRect(box);
        if (!printing)
            colourBoxes_.emplace_back(box.translated(area.topLeft()), int(i));
        int x = pie.legendX + line + line / 2;
        if (keys) {
            painter.drawText(QRect(x, y, keyWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
                             QString::fromLatin1(SliceKey(int(i))));
            x += keyWidth;
        }
        // A text longer than the room left ends in "..." rather than in half a letter.
        const int room = area.width() - x;
        painter.drawText(QRect(x, y, room, line), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(FromCp1252(slices[i].text), Qt::ElideRight, room));
    }
    // Runs after Refresh on every paint and overrides its More state: More is enabled only in
    // chart mode with a second page.
    more_->setEnabled(legendPages_ && !settings_.listMode);
}

void CPortSummary::AfterPaint(bool overlapping, int lineHeight)
{
    if (!overlapping)
        return;
    // First, the legend is turned on for this level and measure, and that choice becomes fixed by
    // clearing its bit in legendOptional_.
    if (!settings_.legend) {
        legendOptional_ &= ~LegendMaskBit(settings_);
        settings_.legend = true;
        // The zero-delay timer runs Refresh after this paint has finished, not inside it.
        QTimer::singleShot(0, this, [this] { Refresh(); });
        return;
    }
    // Once the step has reached the full line height nothing more can change: no further repaint.
    const int next = NextCompactionStep(compaction_, lineHeight);
    if (next == compaction_)
        return;
    compaction_ = next;
    QTimer::singleShot(0, chart_, [c = chart_] { c->update(); });
}

void CPortSummary::NextLegendPage()
{
    // No upper bound is needed here; DrawLegend wraps an out-of-range page to 0.
    ++legendPage_;
    chart_->update();
}

void CPortSummary::ClickChart(const QPoint& pos)
{
    // The colour boxes exist only for a legend drawn in chart mode.
    if (!settings_.legend || settings_.listMode)
        return;
    // The boxes come from the last screen paint, in the chart widget's coordinates.
    for (const auto& [box, slice] : colourBoxes_) {
        if (!box.contains(pos))
            continue;
        const int index = slice;
        CColourSelectorDlg selector(this, int(SelectorMode::Colour), kSelectorOneColour, 0,
                                    QStringLiteral("Select colour for slice"));
        const std::vector<uint32_t>& colours = Colours();
        // An index beyond the colour list opens the selector at 0.
        selector.SetColour(size_t(index) < colours.size() ? colours[size_t(index)] : 0, 0xFFFFFF);
        if (RunModalDialog(selector) == QDialog::Accepted)
            SetSliceColour(index, selector.GetColour(0));
        return;
    }
}

void CPortSummary::PrintTo(QPrinter& printer)
{
    printer.setDocName(QStringLiteral("Sector Analysis"));
    QPainter painter(&printer);
    // If the painter could not start on the printer, nothing is printed.
    if (!painter.isActive())
        return;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect printable(0, 0, page.width(), page.height());
    // Pixels per point, using integer division: a 600 dpi printer gives 8.
    const int unit = printer.resolution() / 72;
    QFont title = SliceLabelFont(printer);
    painter.setFont(title);
    const int line = QFontMetrics(title, &printer).height();
    // The title's baseline sits one line below a 5-point margin.
    painter.drawText(QPoint(5 * unit, 5 * unit + line), FromCp1252(SectorTitle(name_, fromPortfolio_, settings_.level)));
    // The chart begins two lines and 10 points down, spans the full width and is no taller than it
    // is wide.
    const QRect chart(0, 2 * line + 10 * unit, printable.width(), std::min(printable.height() - 2 * line, printable.width()));
    DrawChart(painter, chart, true);
    painter.end();
}

void CPortSummary::Print()
{
    // High resolution, so SliceLabelFont and SliceLabelWidthCap scale the text to the printer's
    // dpi.
    QPrinter printer(QPrinter::HighResolution);
    CPrintDialog dialog(&printer, this);
    if (RunModalDialog(dialog) != QDialog::Accepted || !PrintTargetUsable(printer))
        return;
    PrintTo(printer);
}

void CPortSummary::accept()
{
    // Only Close goes through here and stores the settings for the next run; a dialog dismissed
    // through reject keeps the stored byte.
    SectorSettingsByte() = PackSectorSettings(settings_);
    QDialog::accept();
}

void RunSectorAnalysis(ShareList& list, QWidget* parent)
{
    // A list with a source is titled by its portfolio's name; any other list is titled by
    // FixedListName of its word.
    const bool fromPortfolio = list.source != nullptr;
    const std::string name = fromPortfolio ? list.source->name.str() : std::string(FixedListName(list.word));
    CPortSummary dialog(SectorSharesOf(list), name, fromPortfolio, parent);
    RunModalDialog(dialog);
}

void InstallSectorAnalysisCommand()
{
    SetCommandDialog(27282, [] {
        CViewBase* view = MainFrameState().activeView;
        // With no active view or no list, the handler returns false and no dialog opens.
        if (!view || !view->list)
            return false;
        RunSectorAnalysis(*view->list, QApplication::activeWindow());
        return true;
    });
}

} // namespace qv
