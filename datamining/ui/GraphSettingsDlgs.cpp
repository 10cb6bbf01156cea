// The histogram, statistic-line and scatter settings dialogs: their controls, enabling rules,
// Default, and the checks and writing of OK.
#include "datamining/ui/GraphSettingsDlgs.h"

#include "shell/ui/DialogHelp.h"
#include "shell/ui/RefusedKey.h"
#include "shell/ui/StyleButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qv {
namespace {

// Help ids are this base plus the dialog's own number, as in kHelpBase + 582 for the histogram
// dialog.
constexpr uint32_t kHelpBase = 0x20000;
// The background passed when drawing a pen sample on a style button.
constexpr uint32_t kWhite = 0xFFFFFF;

// Sets the object name to the id and returns the same widget, so creating and naming fit in one
// expression.
template <typename W>
W* Named(W* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

CStyleButton* PenButton(QWidget* parent, int id)
{
    auto* b = Named(new CStyleButton(parent), id);
    b->setFixedSize(90, 22);
    return b;
}

CStyleButton* ColourButton(QWidget* parent, int id)
{
    auto* b = Named(new CStyleButton(parent), id);
    b->setFixedSize(40, 22);
    return b;
}

// A 44-pixel field that takes whole numbers from low to high. OK checks the range again through
// CheckWholeField.
QLineEdit* NumberField(QWidget* parent, int id, int low, int high)
{
    auto* e = Named(new QLineEdit(parent), id);
    e->setFixedWidth(44);
    TakeWholeNumber(*e, low, high);
    return e;
}

// A pen word holds the colour in its low 24 bits, ORed with the button's packed style bits.
// PenWord rebuilds it the same way for writing.
void ShowPen(CStyleButton* button, uint32_t word) { button->CreateFromPackedStyle(word, kWhite, false); }
uint32_t PenWord(const CStyleButton* button) { return (button->GetColour(0) & 0xFFFFFF) | button->GetPackedStyle(); }
// Colour words keep only the low 24 bits both ways; any high byte is dropped.
void ShowColour(CStyleButton* button, uint32_t colour) { button->CreateColourBox(colour & 0xFFFFFF, false); }
uint32_t ColourWord(const CStyleButton* button) { return button->GetColour(0) & 0xFFFFFF; }

// Example: WithBit(0b0101, 0b0010, true) gives 0b0111; WithBit(0b0101, 0b0100, false) gives
// 0b0001. Other bits are untouched.
uint32_t WithBit(uint32_t word, uint32_t bit, bool on) { return on ? word | bit : word & ~bit; }

// "Default" (3) beside OK, Cancel and Help.
void AddButtons(QDialog& dialog, QGridLayout* layout, int row, int columns, uint32_t help,
                const std::function<void()>& restore)
{
    // Default is added with ResetRole, so it does not close the dialog. restore only refills the
    // controls, and nothing reaches the record until OK. The button row spans every column of the
    // grid.
    QDialogButtonBox* buttons = OkCancelHelpButtons(dialog, help);
    auto* byDefault = Named(new QPushButton(QStringLiteral("Default"), &dialog), 3);
    buttons->addButton(byDefault, QDialogButtonBox::ResetRole);
    QObject::connect(byDefault, &QPushButton::clicked, &dialog, restore);
    layout->addWidget(buttons, row, 0, 1, columns);
}

} // namespace

// ---- Histogram Settings

CHistogramDlg::CHistogramDlg(DataMiningGraph& record, QWidget* parent) : QDialog(parent), record_(record)
{
    setObjectName(QStringLiteral("582"));
    setWindowTitle(QStringLiteral("Histogram Settings"));
    auto* layout = new QGridLayout(this);
    // The six ids go in makePart's order: shown tick, bar width, fill colour, line tick,
    // smoothing, pen.
    layout->addWidget(makePart(x_, " Horizontal histogram ", {2100, 1948, 2104, 2102, 2095, 1916}), 0, 0);
    layout->addWidget(makePart(y_, " Vertical histogram ", {1914, 1950, 2081, 2093, 2099, 2086}), 0, 1);
    AddButtons(*this, layout, 1, 2, kHelpBase + 582, [this] { RestoreDefaults(); });
    // The controls start from the record's current settings.
    show(DataMiningGraphSettings::Read(record));
}

QWidget* CHistogramDlg::makePart(Part& part, const char* title, const std::array<int, 6>& ids)
{
    auto* group = new QGroupBox(QString::fromLatin1(title), this);
    auto* grid = new QGridLayout(group);
    part.shown = Named(new QCheckBox(QStringLiteral("Histogram"), group), ids[0]);
    part.width = NumberField(group, ids[1], kBarWidthLow, kBarWidthHigh);
    part.fill = ColourButton(group, ids[2]);
    part.line = Named(new QCheckBox(QStringLiteral("Display line"), group), ids[3]);
    part.smoothing = NumberField(group, ids[4], kSmoothingLow, kSmoothingHigh);
    part.pen = PenButton(group, ids[5]);
    grid->addWidget(part.shown, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Bar Width"), group), 1, 0);
    grid->addWidget(part.width, 1, 1);
    grid->addWidget(part.fill, 1, 2);
    grid->addWidget(part.line, 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Smoothing"), group), 3, 0);
    grid->addWidget(part.smoothing, 3, 1);
    grid->addWidget(part.pen, 3, 2);
    // Either tick changes which controls below it are usable, so enable runs again.
    connect(part.shown, &QCheckBox::toggled, this, [this] { enable(); });
    connect(part.line, &QCheckBox::toggled, this, [this] { enable(); });
    return group;
}

void CHistogramDlg::show(const DataMiningGraphSettings& s)
{
    x_.shown->setChecked(s.has(kHistXShown));
    y_.shown->setChecked(s.has(kHistYShown));
    x_.line->setChecked(s.has(kHistXLine));
    y_.line->setChecked(s.has(kHistYLine));
    x_.width->setText(WholeFigureText(s.xBinWidth));
    y_.width->setText(WholeFigureText(s.yBinWidth));
    x_.smoothing->setText(WholeFigureText(s.xSmoothing));
    y_.smoothing->setText(WholeFigureText(s.ySmoothing));
    ShowColour(x_.fill, s.xHistogramColour);
    ShowColour(y_.fill, s.yHistogramColour);
    ShowPen(x_.pen, s.xHistogramPen);
    ShowPen(y_.pen, s.yHistogramPen);
    // Enabling runs last, so it follows the ticks just set.
    enable();
}

void CHistogramDlg::enable()
{
    for (Part* part : {&x_, &y_}) {
        const bool on = part->shown->isChecked();
        part->width->setEnabled(on);
        part->fill->setEnabled(on);
        part->line->setEnabled(on);
        // Smoothing and pen need both the histogram and its line ticked; everything else needs
        // only the histogram.
        part->smoothing->setEnabled(on && part->line->isChecked());
        part->pen->setEnabled(on && part->line->isChecked());
    }
}

// Resets every histogram control from the defaults. Nothing is written until OK.
void CHistogramDlg::RestoreDefaults() { show(DefaultDataMiningGraphSettings()); }

void CHistogramDlg::accept()
{
    // Every width and smoothing field is checked, greyed or not. The first one out of range stops
    // OK and leaves the dialog open.
    for (Part* part : {&x_, &y_})
        if (!CheckWholeField(part->width, kBarWidthLow, kBarWidthHigh) ||
            !CheckWholeField(part->smoothing, kSmoothingLow, kSmoothingHigh))
            return;
    // Starts from the stored settings, so the values this dialog does not show are written back
    // unchanged.
    DataMiningGraphSettings s = DataMiningGraphSettings::Read(record_);
    s.xBinWidth = ReadWholeNumberField(*x_.width);
    s.yBinWidth = ReadWholeNumberField(*y_.width);
    s.xSmoothing = ReadWholeNumberField(*x_.smoothing);
    s.ySmoothing = ReadWholeNumberField(*y_.smoothing);
    s.xHistogramColour = ColourWord(x_.fill);
    s.yHistogramColour = ColourWord(y_.fill);
    s.xHistogramPen = PenWord(x_.pen);
    s.yHistogramPen = PenWord(y_.pen);
    // Each flag is set bit by bit, so the other bits of histogramFlags survive.
    s.histogramFlags = WithBit(s.histogramFlags, kHistXShown, x_.shown->isChecked());
    s.histogramFlags = WithBit(s.histogramFlags, kHistYShown, y_.shown->isChecked());
    s.histogramFlags = WithBit(s.histogramFlags, kHistXLine, x_.line->isChecked());
    s.histogramFlags = WithBit(s.histogramFlags, kHistYLine, y_.line->isChecked());
    s.Write(record_);
    QDialog::accept();
}

// ---- Statistic Lines Settings

CStatLinesDlg::CStatLinesDlg(DataMiningGraph& record, QWidget* parent) : QDialog(parent), record_(record)
{
    setObjectName(QStringLiteral("610"));
    setWindowTitle(QStringLiteral("Statistic Lines Settings"));
    auto* layout = new QGridLayout(this);
    regression_ = Named(new QCheckBox(QStringLiteral("Lines of best fit"), this), 2007);
    regressionPen_ = PenButton(this, 2103);
    means_ = Named(new QCheckBox(QStringLiteral("Mean lines"), this), 2009);
    meanPen_ = PenButton(this, 2105);
    layout->addWidget(regression_, 0, 0);
    layout->addWidget(regressionPen_, 0, 1);
    layout->addWidget(means_, 1, 0);
    layout->addWidget(meanPen_, 1, 1);
    connect(regression_, &QCheckBox::toggled, this, [this] { enable(); });
    connect(means_, &QCheckBox::toggled, this, [this] { enable(); });
    AddButtons(*this, layout, 2, 2, kHelpBase + 610, [this] { RestoreDefaults(); });
    show(DataMiningGraphSettings::Read(record));
}

void CStatLinesDlg::show(const DataMiningGraphSettings& s)
{
    // Both ticks are bits of scatterFlags, which the scatter dialog also writes; each dialog
    // changes only its own bits.
    regression_->setChecked(s.scatter(kStatRegression));
    means_->setChecked(s.scatter(kStatMeans));
    ShowPen(regressionPen_, s.regressionPen);
    ShowPen(meanPen_, s.meanPen);
    enable();
}

void CStatLinesDlg::enable()
{
    // A pen is usable only while its line is ticked.
    regressionPen_->setEnabled(regression_->isChecked());
    meanPen_->setEnabled(means_->isChecked());
}

void CStatLinesDlg::RestoreDefaults()
{
    DataMiningGraphSettings s = DataMiningGraphSettings::Read(record_);
    const DataMiningGraphSettings d = DefaultDataMiningGraphSettings();
    // Only the regression and mean bits come from the defaults; every other scatter bit keeps its
    // stored state. The two pens are reset too.
    s.scatterFlags = (s.scatterFlags & ~(kStatRegression | kStatMeans)) | (d.scatterFlags & (kStatRegression | kStatMeans));
    s.regressionPen = d.regressionPen;
    s.meanPen = d.meanPen;
    show(s);
}

void CStatLinesDlg::accept()
{
    // There are no fields to check here, only ticks and pens. The record is read first so all
    // other settings are kept.
    DataMiningGraphSettings s = DataMiningGraphSettings::Read(record_);
    s.scatterFlags = WithBit(s.scatterFlags, kStatRegression, regression_->isChecked());
    s.scatterFlags = WithBit(s.scatterFlags, kStatMeans, means_->isChecked());
    s.regressionPen = PenWord(regressionPen_);
    s.meanPen = PenWord(meanPen_);
    s.Write(record_);
    QDialog::accept();
}

// ---- Scatter Graph Settings

CScatterDlg::CScatterDlg(DataMiningGraph& record, bool hasZ, QWidget* parent)
    : QDialog(parent), record_(record), hasZ_(hasZ)
{
    setObjectName(QStringLiteral("587"));
    setWindowTitle(QStringLiteral("Scatter Graph Settings"));
    auto* layout = new QGridLayout(this);

    auto* marks = new QGroupBox(QStringLiteral(" Marks "), this);
    auto* mg = new QGridLayout(marks);
    size_ = sizeField(1923);
    filled_ = Named(new QCheckBox(QStringLiteral("Filled"), marks), 2090);
    fill_ = colourButton(1938);
    outlined_ = Named(new QCheckBox(QStringLiteral("Border"), marks), 1933);
    outline_ = colourButton(1939);
    highlight_ = colourButton(1941);
    mg->addWidget(new QLabel(QStringLiteral("Size:"), marks), 0, 0);
    mg->addWidget(size_, 0, 1);
    mg->addWidget(filled_, 1, 0);
    mg->addWidget(fill_, 1, 1);
    mg->addWidget(outlined_, 2, 0);
    mg->addWidget(outline_, 2, 1);
    mg->addWidget(new QLabel(QStringLiteral("Selected share"), marks), 3, 0);
    mg->addWidget(highlight_, 3, 1);
    layout->addWidget(marks, 0, 0);

    auto* style = new QGroupBox(QStringLiteral(" Style "), this);
    auto* sg = new QGridLayout(style);
    // Button ids 0 to 6 are the stored markShape values. enable compares them with
    // MarkShape::Cross, Plus and Point, so those enum values must match the order of this list.
    shape_ = new QButtonGroup(this);
    const char* shapes[7] = {"Square", "Circle", "Diamond", "Triangle (signed)", "Cross", "Plus", "Point"};
    for (int i = 0; i < 7; ++i) {
        auto* r = Named(new QRadioButton(QString::fromLatin1(shapes[i]), style), 1926 + i);
        shape_->addButton(r, i);
        sg->addWidget(r, i, 0);
    }
    layout->addWidget(style, 0, 1);

    auto* z = new QGroupBox(QStringLiteral(" Z axis "), this);
    auto* zg = new QGridLayout(z);
    colourByZ_ = Named(new QCheckBox(QStringLiteral("Colour of mark"), z), 1934);
    negative_ = colourButton(2082);
    positive_ = colourButton(2087);
    lowest_ = colourButton(1922);
    highest_ = colourButton(2094);
    sizeByZ_ = Named(new QCheckBox(QStringLiteral("Size of mark"), z), 1935);
    smallest_ = sizeField(1951);
    largest_ = sizeField(1952);
    zg->addWidget(colourByZ_, 0, 0, 1, 4);
    zg->addWidget(new QLabel(QStringLiteral("Negative"), z), 1, 0);
    zg->addWidget(negative_, 1, 1);
    zg->addWidget(new QLabel(QStringLiteral("Positive"), z), 1, 2);
    zg->addWidget(positive_, 1, 3);
    zg->addWidget(new QLabel(QStringLiteral("Lowest"), z), 2, 0);
    zg->addWidget(lowest_, 2, 1);
    zg->addWidget(new QLabel(QStringLiteral("Highest"), z), 2, 2);
    zg->addWidget(highest_, 2, 3);
    zg->addWidget(sizeByZ_, 3, 0, 1, 4);
    zg->addWidget(new QLabel(QStringLiteral("Lowest"), z), 4, 0);
    zg->addWidget(smallest_, 4, 1);
    zg->addWidget(new QLabel(QStringLiteral("Highest"), z), 4, 2);
    zg->addWidget(largest_, 4, 3);
    layout->addWidget(z, 1, 0, 1, 2);

    // idToggled fires for the button turned off as well; only the one turned on runs enable, so it
    // runs once per change.
    connect(shape_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            enable();
    });
    // Ticking Filled clears Colour of mark with its signal blocked. Otherwise
    // colourByZToggled(false) would set Filled back to its saved state, possibly unticking it
    // again.
    connect(filled_, &QCheckBox::toggled, this, [this](bool on) {
        if (on && colourByZ_->isChecked()) {
            const QSignalBlocker block(colourByZ_);
            colourByZ_->setChecked(false);
        }
        enable();
    });
    connect(colourByZ_, &QCheckBox::toggled, this, [this](bool on) { colourByZToggled(on); });
    connect(outlined_, &QCheckBox::toggled, this, [this] { enable(); });
    connect(sizeByZ_, &QCheckBox::toggled, this, [this] { enable(); });
    AddButtons(*this, layout, 2, 2, kHelpBase + 587, [this] { RestoreDefaults(); });
    show(DataMiningGraphSettings::Read(record));
}

CStyleButton* CScatterDlg::colourButton(int id) { return ColourButton(this, id); }
QLineEdit* CScatterDlg::sizeField(int id) { return NumberField(this, id, kMarkSizeLow, kMarkSizeHigh); }

// "Colour of mark" and "Filled" exclude each other: ticking the colour clears "Filled", unticking it
// gives "Filled" back the state it had.
void CScatterDlg::colourByZToggled(bool on)
{
    // Filled's signal is blocked so its handler cannot clear Colour of mark while the tick is
    // being set here.
    const QSignalBlocker block(filled_);
    if (on) {
        filledBeforeColour_ = filled_->isChecked();
        filled_->setChecked(false);
    } else {
        filled_->setChecked(filledBeforeColour_);
    }
    enable();
}

void CScatterDlg::show(const DataMiningGraphSettings& s)
{
    // Both signals are blocked while loading, so the pairing handlers do not overwrite
    // filledBeforeColour_. The exclusion is applied by hand below: if both bits are stored, Colour
    // of mark wins.
    const QSignalBlocker blockFilled(filled_), blockColour(colourByZ_);
    size_->setText(WholeFigureText(s.markSize));
    smallest_->setText(WholeFigureText(s.smallestSize));
    largest_->setText(WholeFigureText(s.largestSize));
    filled_->setChecked(s.scatter(kScatterFilled));
    // Unticking Colour of mark later restores Filled to the stored bit.
    filledBeforeColour_ = s.scatter(kScatterFilled);
    outlined_->setChecked(s.scatter(kScatterOutlined));
    colourByZ_->setChecked(s.scatter(kScatterColourByZ));
    sizeByZ_->setChecked(s.scatter(kScatterSizeByZ));
    if (colourByZ_->isChecked())
        filled_->setChecked(false);
    // A stored shape outside 0 to 6 shows as the first shape.
    if (QAbstractButton* b = shape_->button(s.markShape >= 0 && s.markShape <= 6 ? s.markShape : 0))
        b->setChecked(true);
    ShowColour(fill_, s.markFill);
    ShowColour(outline_, s.markPen);
    ShowColour(highlight_, s.highlight);
    ShowColour(negative_, s.negativeLow);
    ShowColour(positive_, s.positiveLow);
    // The Lowest and Highest buttons carry negativeHigh and positiveHigh; accept writes them back
    // in the same pairing.
    ShowColour(lowest_, s.negativeHigh);
    ShowColour(highest_, s.positiveHigh);
    enable();
}

void CScatterDlg::enable()
{
    const int shape = shape_->checkedId();
    // Square, Circle, Diamond and Triangle count as solid. Cross and Plus are line marks, and
    // Point has no size.
    const bool lines = shape == int(MarkShape::Cross) || shape == int(MarkShape::Plus);
    const bool point = shape == int(MarkShape::Point);
    const bool solid = !lines && !point;
    size_->setEnabled(!point);
    filled_->setEnabled(solid);
    fill_->setEnabled(solid && filled_->isChecked());
    outlined_->setEnabled(solid);
    // For Cross, Plus and Point the outline colour stays usable without the Border tick.
    outline_->setEnabled(!solid || outlined_->isChecked());
    // The Z controls need a Z axis. Colouring by Z also needs a solid shape, and sizing by Z any
    // shape but Point.
    const bool zColour = hasZ_ && solid;
    colourByZ_->setEnabled(zColour);
    for (CStyleButton* b : {negative_, positive_, lowest_, highest_})
        b->setEnabled(zColour && colourByZ_->isChecked());
    const bool zSize = hasZ_ && !point;
    sizeByZ_->setEnabled(zSize);
    smallest_->setEnabled(zSize && sizeByZ_->isChecked());
    largest_->setEnabled(zSize && sizeByZ_->isChecked());
}

void CScatterDlg::RestoreDefaults()
{
    DataMiningGraphSettings s = DefaultDataMiningGraphSettings();
    const DataMiningGraphSettings now = DataMiningGraphSettings::Read(record_);
    // The shown and statistic-line bits belong to the view's commands and the other dialog.
    constexpr uint32_t kOwn = kScatterOutlined | kScatterColourByZ | kScatterSizeByZ | kScatterFilled;
    // Everything else comes from the defaults. Example: if the record has a statistic-line bit
    // set, it stays set, while Filled, Border and both Z ticks return to their default state.
    s.scatterFlags = (now.scatterFlags & ~kOwn) | (s.scatterFlags & kOwn);
    show(s);
}

void CScatterDlg::accept()
{
    // Only usable size fields are checked and written; a greyed field keeps its stored value.
    // Smallest and largest share one enabled state, so they are checked together.
    if (size_->isEnabled() && !CheckWholeField(size_, kMarkSizeLow, kMarkSizeHigh))
        return;
    if (smallest_->isEnabled() && (!CheckWholeField(smallest_, kMarkSizeLow, kMarkSizeHigh) ||
                                   !CheckWholeField(largest_, kMarkSizeLow, kMarkSizeHigh)))
        return;
    DataMiningGraphSettings s = DataMiningGraphSettings::Read(record_);
    if (size_->isEnabled())
        s.markSize = ReadWholeNumberField(*size_);
    if (smallest_->isEnabled()) {
        s.smallestSize = ReadWholeNumberField(*smallest_);
        s.largestSize = ReadWholeNumberField(*largest_);
    }
    // With no shape checked, checkedId is -1, which is stored as 0.
    s.markShape = std::max(shape_->checkedId(), 0);
    s.scatterFlags = WithBit(s.scatterFlags, kScatterFilled, filled_->isChecked());
    s.scatterFlags = WithBit(s.scatterFlags, kScatterOutlined, outlined_->isChecked());
    s.scatterFlags = WithBit(s.scatterFlags, kScatterColourByZ, colourByZ_->isChecked());
    s.scatterFlags = WithBit(s.scatterFlags, kScatterSizeByZ, sizeByZ_->isChecked());
    s.markFill = ColourWord(fill_);
    // The outline colour replaces only the low 24 bits of markPen; its top byte is kept.
    s.markPen = (s.markPen & 0xFF000000) | ColourWord(outline_);
    s.highlight = ColourWord(highlight_);
    s.negativeLow = ColourWord(negative_);
    s.positiveLow = ColourWord(positive_);
    s.negativeHigh = ColourWord(lowest_);
    s.positiveHigh = ColourWord(highest_);
    s.Write(record_);
    QDialog::accept();
}

} // namespace qv
