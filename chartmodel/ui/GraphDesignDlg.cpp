// The graph design dialog's pages, their binding to the working record, and the preview.
#include "chartmodel/ui/GraphDesignDlg.h"

#include "chartmodel/DialogPages.h"
#include "chartmodel/GraphDesign.h"
#include "chartmodel/GraphSettingLayout.h"
#include "chartmodel/BarColourScheme.h"
#include "chartmodel/ui/BarColourDlg.h"
#include "chartmodel/ui/BoxSizeDlg.h"
#include "chartmodel/ui/DialogPlacement.h"
#include "chartmodel/ui/SupportResistDlg.h"
#include "chartmodel/ui/ViewGraphWindow.h"
#include "core/ui/PenSelect.h"
#include "platform/qt/QtText.h"
#include "shell/ui/DialogHelp.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/RefusedKey.h"
#include "shell/ui/SettingTitle.h"
#include "shell/ui/StyleButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QHBoxLayout>

#include <cstring>
#include <tuple>

namespace qv {

using namespace graphsetting;
namespace gd = graphdesign;

namespace {

constexpr uint32_t kGraphDesignHelp = 90737;

// Object names are decimal ids. Captions take the same name with "l" appended, and
// updateEnabling() relies on that pairing to find a control's caption.
QString Id(int id) { return QString::number(id); }

void Warn(QWidget* parent, const QString& text)
{
    // The warning uses the parent's title as its caption and blocks until dismissed.
    QMessageBox box(QMessageBox::Warning, parent->windowTitle(), text, QMessageBox::Ok, parent);
    RunModalDialog(box);
}

// Paints a chart into its rectangle; the background is never erased first.
class ChartArea : public QWidget {
public:
    // Must be set before the first paint, since calling an empty std::function throws.
    std::function<void(QPainter&, QRect)> paint;
    // With WA_OpaquePaintEvent, Qt does not clear the widget before painting, so paintChart()
    // fills the background itself.
    explicit ChartArea(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paint(painter, rect());
    }
};

// The preview frame: the chart inset by 2 pixels left and right and 1 at the top and bottom. While the
// left button is held in it, the enlarged chart covers the dialog; the frame keeps the mouse until the
// release.
class PreviewFrame : public QWidget {
public:
    // Receives the inset rectangle, not the whole widget.
    std::function<void(QPainter&, QRect)> paint;
    // Must be set before any press reaches the frame. The constructor parents it to the dialog so
    // that it can cover the whole window.
    ChartArea* enlarged = nullptr;
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paint(painter, rect().adjusted(2, 1, -2, -1));
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Only a left press inside the inset chart counts; the thin border around the chart does
        // not open the enlarged view.
        if (event->button() != Qt::LeftButton || !rect().adjusted(2, 1, -2, -1).contains(event->position().toPoint()))
            return;
        QWidget* dialog = window();
        // The overlay's parent is the dialog, so the dialog's rectangle, shrunk by one pixel on
        // each side, is in the overlay's own coordinate system.
        enlarged->setGeometry(dialog->rect().adjusted(1, 1, -1, -1));
        // Raising keeps the overlay above the tabs and the preview frame, which were created
        // earlier.
        enlarged->raise();
        enlarged->show();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The frame receives the release because it took the press. A release with no overlay
        // showing, such as after a press outside the chart, is ignored.
        if (event->button() != Qt::LeftButton || !enlarged->isVisible())
            return;
        enlarged->hide();
        // Repaints the small chart once the overlay is gone.
        update();
    }
};

QLabel* Caption(QWidget* page, int id, const QString& text)
{
    auto* caption = new QLabel(text, page);
    // The "l" suffix ties the caption to its control's id for enabling and showing.
    caption->setObjectName(Id(id) + QStringLiteral("l"));
    return caption;
}

// Assumes the page's layout is the QGridLayout made by page().
QGridLayout* Grid(QWidget* page) { return static_cast<QGridLayout*>(page->layout()); }
// Places widgets in a two-column flow: the nth item goes to row n/2, column n%2. For example, with
// 5 items already in the grid, the next one lands at row 2, column 1.
void Add(QWidget* page, QWidget* w, int span = 1)
{
    QGridLayout* g = Grid(page);
    int n = g->count();
    int row = n / 2, col = n % 2;
    g->addWidget(w, row, col, 1, span);
}

// A caption and its control in one cell.
void AddPair(QWidget* page, QLabel* caption, QWidget* control)
{
    auto* cell = new QWidget(page);
    auto* row = new QHBoxLayout(cell);
    // The caption's minimum width of 90 lines up the controls in every paired cell; the control
    // takes the remaining width (stretch 1).
    row->setContentsMargins(0, 0, 0, 0);
    caption->setParent(cell);
    control->setParent(cell);
    caption->setMinimumWidth(90);
    row->addWidget(caption);
    row->addWidget(control, 1);
    Add(page, cell);
}

} // namespace

// Reads the page index saved by done() the last time the dialog closed.
int CGraphGridDlg::LastPage() { return StoredDialogPage(kGraphDesignPage); }

// working_ starts as a copy of the record and takes every edit. viewCopy_ is the caller's record,
// and it changes only when Preview() runs: from the Preview button, the box size dialog, or
// accepting the dialog.
CGraphGridDlg::CGraphGridDlg(GraphSetting& viewCopy, const std::string& settingName, int settingIndex, QWidget* parent)
    : QDialog(parent), viewCopy_(viewCopy), working_(viewCopy)
{
    setObjectName(Id(201));
    // The setting name is converted from CP-1252, and the index is shown counting from 1.
    setWindowTitle(SettingDialogTitle(QStringLiteral("Graph design"), FromCp1252(settingName),
                                      QStringLiteral("Setting %1").arg(settingIndex + 1)));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(Id(2330));

    // Each builder below adds its control to the page's grid and, where it is bound to the record,
    // registers it in checks_, radios_ or colours_. showRecord() and readControls() then move
    // values by walking those lists.
    QWidget* price = page(QStringLiteral("Price"));
    // The button index is the value stored at kPriceDisplay: 0 is the close line, 1 is OHLC bars,
    // and so on down the list.
    display_ = radios(price, 3718,
                      {"Close line", "OHLC bars", "HLC bars", "HL bars", "Candlestick", "Point && figure", "Kagi",
                       "Renko", "3-Line break"},
                      kPriceDisplay);
    // These three bits (1, 2, 4) in the one-byte kPriceLines field are the ones updateEnabling()
    // tests with & 7 to enable the price lines pen.
    check(price, 2333, QStringLiteral("Close"), kPriceLines, 1, 1);
    check(price, 2331, QStringLiteral("High"), kPriceLines, 1, 2);
    check(price, 2332, QStringLiteral("Low"), kPriceLines, 1, 4);
    colour(price, 2197, QStringLiteral("Price lines"), kPriceLinesPen, true);
    priceType_ = radios(price, 2334, {"Median", "Weighted", "Typical", "None"}, kPriceTypeLine);
    colour(price, 2195, QStringLiteral("Price type"), kPriceTypeLinePen, true);
    colour(price, 2199, QStringLiteral("Dots"), kTickColour, false);
    schemeButton_ = new QPushButton(price);
    schemeButton_->setObjectName(Id(3455));
    Add(price, schemeButton_);
    connect(schemeButton_, &QPushButton::clicked, this, [this] {
        // The scheme dialog edits working_ directly and repaints the preview through the callback.
        // showRecord() afterwards brings every control, including the scheme name on this button,
        // into line with the record.
        CBarColourDlg dialog(working_, kPriceColourMode, kPriceColours, U32(working_, kBackground),
                             [this] { preview_->update(); }, this);
        PlaceBesideButton(dialog, *schemeButton_);
        RunModalDialog(dialog);
        showRecord();
    });
    colour(price, 3416, QStringLiteral("Label back"), kLatestPriceBack, false);
    colour(price, 3734, QStringLiteral("Up"), kBoxUpPen, true);
    colour(price, 3735, QStringLiteral("Down"), kBoxDownPen, true);
    boxOption_ = radios(price, 3832, {"Box value", "Log scale", "% of range", "Variable", "Volatility"}, kBoxValueOption);
    boxValue_ = new QLineEdit(price);
    boxValue_->setObjectName(Id(3743));
    AddPair(price, Caption(price, 3743, QStringLiteral("Box value")), boxValue_);
    reversal_ = new QLineEdit(price);
    reversal_->setObjectName(Id(3744));
    // The widest of the box value limits: the check on leaving tells the one that holds.
    TakeNumber(*boxValue_, 0, gd::kMostBoxValue, 2);
    TakeWholeNumber(*reversal_, gd::kLeastReversal, gd::kMostReversal);
    AddPair(price, Caption(price, 3744, QStringLiteral("Reversal")), reversal_);
    auto* boxSize = new QPushButton(QStringLiteral("Box Size"), price);
    boxSize->setObjectName(Id(3952));
    Add(price, boxSize);
    connect(boxSize, &QPushButton::clicked, this, [this, boxSize] {
        // Takes two callbacks: one repaints the preview, the other pushes working_ to the view
        // through Preview().
        CBoxSizeDlg dialog(working_, [this] { preview_->update(); }, [this] { Preview(); }, this);
        PlaceBesideButton(dialog, *boxSize);
        RunModalDialog(dialog);
    });
    auto* autoLines = new QPushButton(QStringLiteral("Auto lines"), price);
    autoLines->setObjectName(Id(4033));
    Add(price, autoLines);
    connect(autoLines, &QPushButton::clicked, this, [this] {
        CSupportResistDlg dialog(working_, this);
        dialog.SetNotify([this] { preview_->update(); });
        RunModalDialog(dialog);
    });
    QCheckBox* wyckoff = check(price, 3742, QStringLiteral("Wyckoff"), kBoxChartFlags, 2, 1);
    // Qt emits clicked after toggled, so the toggled handler has already stored the flag. This
    // handler then sets the reversal to 1 and calls readControls() again so the new reversal is
    // stored.
    connect(wyckoff, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            reversal_->setText(WholeFigureText(1));
        readControls();
    });
    check(price, 3831, QStringLiteral("High/low"), kBoxChartFlags, 2, 8);
    check(price, 3862, QStringLiteral("Months"), kBoxChartFlags, 2, 16);
    check(price, 3951, QStringLiteral("Grid"), kBoxChartFlags, 2, 32);
    // kScaleFlags bits are shared across pages: 32 and 64 here, and 1, 2, 4 and 16 on the
    // Analytics page. Bit 32 also enables the label back colour.
    check(price, 3387, QStringLiteral("Show latest price on right"), kScaleFlags, 2, 32);
    check(price, 3386, QStringLiteral("Include latest intraday price (if available)"), kScaleFlags, 2, 64);

    QWidget* volume = page(QStringLiteral("Volume"));
    // Bit 1 (histogram) and bit 2 (signal line) of kVolumePane decide which volume controls are
    // enabled.
    check(volume, 2181, QStringLiteral("Volume histogram"), kVolumePane, 1, 1);
    check(volume, 2176, QStringLiteral("Signal line"), kVolumePane, 1, 2);
    signalPeriods_ = new QSpinBox(volume);
    signalPeriods_->setObjectName(Id(2188));
    // Values outside 1 to 1000 are clamped by the spin box when shown.
    signalPeriods_->setRange(1, 1000);
    Add(volume, signalPeriods_);
    colour(volume, 2189, QStringLiteral("Signal"), kVolumeSignalPen, true);
    // The index stored at kVolumeColourMode also decides visibility: 1 shows the Down colour only,
    // and 2 or 3 show both Up and Down.
    volumeScheme_ = radios(volume, 3462,
                           {"Use main price colour scheme", "Single colour", "Colour by volume change",
                            "Colour by price up/down movement"},
                           kVolumeColourMode);
    colour(volume, 2201, QStringLiteral("Up"), kVolumeUpColour, false);
    colour(volume, 2202, QStringLiteral("Down"), kVolumeDownColour, false);

    QWidget* time = page(QStringLiteral("Time"));
    // These nine radios, ids 2378 to 2386, are disabled for box charts.
    timeScale_ = radios(time, 2378,
                        {"Dynamic selection of scale", "1 day per bar", "2 days per bar", "3 days per bar",
                         "4 days per bar", "1 week per bar", "2 weeks per bar", "3 weeks per bar", "4 weeks per bar"},
                        kBarPeriod);
    check(time, 3953, QStringLiteral("Use normal timescale"), kBoxChartFlags, 2, 2);

    QWidget* lines = page(QStringLiteral("Lines && Text"));
    // A range of 0 to 3 matches the & 3 mask applied when the density is shown.
    gridH_ = slider(lines, 1010, QStringLiteral("Horizontal lines"), 3);
    colour(lines, 1396, QStringLiteral("Horizontal lines"), kGridPenH, true);
    gridV_ = slider(lines, 1011, QStringLiteral("Vertical lines"), 3);
    colour(lines, 1393, QStringLiteral("Vertical lines"), kGridPenV, true);
    // Switching these two buttons to Font mode makes showColours() draw a font sample on them.
    // Both share the single chart font.
    for (auto [id, text, at] : {std::tuple{1391, "Title text", kTitleTextColour}, {1395, "Scale text", kScaleTextColour}})
        colour(lines, id, QString::fromLatin1(text), at, false)->SetMode(SampleMode::Font);

    QWidget* style = page(QStringLiteral("Style"));
    whiteSpace_ = slider(style, 1012, QStringLiteral("White space"), 5);
    colour(style, 1392, QStringLiteral("Frame"), kFramePen, true);
    shaded_ = new QCheckBox(QStringLiteral("Shaded frames"), style);
    shaded_->setObjectName(Id(3159));
    Add(style, shaded_);
    colour(style, 1372, QStringLiteral("Top"), kShadeTop, false);
    colour(style, 1374, QStringLiteral("Bottom"), kShadeBottom, false);
    watermark_ = new QCheckBox(QStringLiteral("Watermark"), style);
    watermark_->setObjectName(Id(2793));
    Add(style, watermark_);
    colour(style, 2891, QStringLiteral("Watermark"), kWatermarkColour, false);
    const char* marks[] = {"Epic code", "Last closing price", "Volume title", "Average daily volume", "Analytic title",
                           "Last analytic value"};
    // Bits 1 << 0 through 1 << 5 (values 1 to 32) of kWatermarks go with ids 3344 to 3349, in the
    // order of the texts.
    for (int i = 0; i < 6; ++i)
        check(style, 3344 + i, QString::fromLatin1(marks[i]), kWatermarks, 2, 1u << i);
    auto* light = new QPushButton(QStringLiteral("Light default"), style);
    light->setObjectName(Id(1016));
    auto* dark = new QPushButton(QStringLiteral("Dark default"), style);
    dark->setObjectName(Id(2426));
    Add(style, light);
    Add(style, dark);
    // Both buttons run the same reset and differ only in the dark flag.
    connect(light, &QPushButton::clicked, this, [this] { applyDefaults(false); });
    connect(dark, &QPushButton::clicked, this, [this] { applyDefaults(true); });

    QWidget* analytics = page(QStringLiteral("Analytics"));
    check(analytics, 3108, QStringLiteral("Left-hand Scale"), kScaleFlags, 2, 1);
    check(analytics, 3113, QStringLiteral("Right-hand Scale"), kScaleFlags, 2, 2);
    check(analytics, 3119, QStringLiteral("Draw timescale below analytic graphs"), kScaleFlags, 2, 4);
    check(analytics, 3342, QStringLiteral("Show title on analytic graphs"), kScaleFlags, 2, 16);

    auto* frame = new PreviewFrame(this);
    frame->setObjectName(Id(1394));
    frame->setMinimumSize(260, 180);
    // The frame paints with kind 2 and the enlarged overlay with kind 1; the kind is passed on
    // unchanged to the preview painter.
    frame->paint = [this](QPainter& p, QRect r) { paintChart(p, r, 2); };
    preview_ = frame;
    // The overlay is created after the tabs, is parented to the dialog and starts hidden; the
    // frame's mouse handlers show and hide it.
    frame->enlarged = new ChartArea(this);
    frame->enlarged->setObjectName(QStringLiteral("enlarged"));
    frame->enlarged->hide();
    frame->enlarged->paint = [this](QPainter& p, QRect r) { paintChart(p, r, 1); };

    auto* previewButton = new QPushButton(QStringLiteral("Preview"), this);
    previewButton->setObjectName(Id(18127));
    connect(previewButton, &QPushButton::clicked, this, [this] { Preview(); });
    QDialogButtonBox* buttons = OkCancelHelpButtons(*this, kGraphDesignHelp);
    // ActionRole places Preview beside OK/Cancel/Help without it closing the dialog.
    buttons->addButton(previewButton, QDialogButtonBox::ActionRole);

    auto* layout = new QGridLayout(this);
    layout->addWidget(tabs_, 0, 0);
    layout->addWidget(preview_, 0, 1);
    layout->addWidget(buttons, 1, 0, 1, 2);

    // The price page hides the controls its display does not use; the pages keep the size that holds
    // them all, so the dialog opens and stays at one size whatever the display, and the room a page
    // does not use lies below its controls.
    tabs_->setMinimumSize(tabs_->sizeHint());
    // The stretch goes on the row just past the last used one, so spare height collects below each
    // page's controls.
    for (int i = 0; i < tabs_->count(); ++i)
        Grid(tabs_->widget(i))->setRowStretch(Grid(tabs_->widget(i))->rowCount(), 1);
    // showRecord() runs before currentChanged is connected, so choosing the saved page does not
    // trigger a second enabling pass.
    showRecord();
    // The stored page index is corrected before use, so an out-of-range saved value does not
    // select a missing tab.
    tabs_->setCurrentIndex(gd::CorrectPage(LastPage()));
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int) { updateEnabling(); });
    // Validation of the two edits runs only when editing finishes. readControls() itself stores
    // only values that pass the checks.
    connect(boxValue_, &QLineEdit::editingFinished, this, [this] { boxValueLeft(); });
    connect(reversal_, &QLineEdit::editingFinished, this, [this] { reversalLeft(); });
    connect(signalPeriods_, &QSpinBox::valueChanged, this, [this] { readControls(); });
    // These two boxes are not in checks_: readControls() writes them as whole values, not single
    // bits.
    for (QCheckBox* c : {watermark_, shaded_})
        connect(c, &QCheckBox::toggled, this, [this] { readControls(); });
}

// QDialog's destructor hides the dialog, which moves the focus out of an edit: its "left" check must
// not reach this half-destroyed dialog.
CGraphGridDlg::~CGraphGridDlg()
{
    // Only the two edits whose editingFinished handlers can warn and move focus are disconnected.
    boxValue_->disconnect(this);
    reversal_->disconnect(this);
}

QWidget* CGraphGridDlg::page(const QString& title)
{
    auto* w = new QWidget(tabs_);
    // Add() and Grid() expect exactly this grid layout on every page.
    new QGridLayout(w);
    tabs_->addTab(w, title);
    return w;
}

// width 1 means the flag field is one byte; any other width is treated as a 16-bit field.
QCheckBox* CGraphGridDlg::check(QWidget* page, int id, const QString& text, size_t at, int width, uint32_t bit)
{
    auto* box = new QCheckBox(text, page);
    box->setObjectName(Id(id));
    Add(page, box);
    checks_.push_back({box, at, width, bit});
    // toggled also fires on programmatic changes; readControls() ignores those while loading_ is
    // set.
    connect(box, &QCheckBox::toggled, this, [this] { readControls(); });
    return box;
}

// Button ids run from 0 to n-1 and are the stored values; object names run on from firstId, so the
// price display radios are 3718 to 3726.
QButtonGroup* CGraphGridDlg::radios(QWidget* page, int firstId, const QStringList& texts, size_t at)
{
    auto* group = new QButtonGroup(page);
    for (int i = 0; i < texts.size(); ++i) {
        auto* r = new QRadioButton(QString(texts[i]).replace(QStringLiteral("&&"), QStringLiteral("&&")), page);
        r->setObjectName(Id(firstId + i));
        group->addButton(r, i);
        Add(page, r);
    }
    radios_.push_back({group, at});
    // idClicked fires only for user clicks, so selecting a button in showRecord() does not write
    // back.
    connect(group, &QButtonGroup::idClicked, this, [this] { readControls(); });
    return group;
}

CStyleButton* CGraphGridDlg::colour(QWidget* page, int id, const QString& label, size_t at, bool line)
{
    auto* b = new CStyleButton(page);
    b->setObjectName(Id(id));
    b->setFixedSize(90, 24);
    // Only the low 24 bits of the background word are passed as the back colour; the top byte is
    // kept in the record.
    uint32_t word = U32(working_, at), back = U32(working_, kBackground) & 0xFFFFFF;
    if (line)
        b->CreateFromPackedStyle(word, back, false);
    else
        b->CreateColourBox(word & 0xFFFFFF, false);
    AddPair(page, Caption(page, id, label), b);
    colours_.push_back({b, at});
    connect(b, &CStyleButton::styleChosen, this, [this, b] { buttonChosen(b); });
    return b;
}

// While the handle is dragged, value changes are not stored; the release stores once. Keyboard and
// track clicks change the value with the slider not down, so they store at once.
QSlider* CGraphGridDlg::slider(QWidget* page, int id, const QString& label, int max)
{
    auto* s = new QSlider(Qt::Horizontal, page);
    s->setObjectName(Id(id));
    s->setRange(0, max);
    AddPair(page, new QLabel(label, page), s);
    connect(s, &QSlider::sliderReleased, this, [this] { readControls(); });
    connect(s, &QSlider::valueChanged, this, [this, s] {
        if (!s->isSliderDown())
            readControls();
    });
    return s;
}

void CGraphGridDlg::showRecord()
{
    // loading_ keeps the signals fired by these programmatic changes from calling readControls()
    // and writing half-shown state back.
    loading_ = true;
    for (const Check& c : checks_) {
        uint32_t v = c.width == 1 ? U8(working_, c.at) : U16(working_, c.at);
        c.box->setChecked(v & c.bit);
    }
    for (const Radios& r : radios_) {
        int v = U8(working_, r.at);
        if (r.group == timeScale_)
            v = gd::CorrectTimeScale(v);
        // If the stored value has no button, such as a number past the list, no radio is selected.
        if (QAbstractButton* b = r.group->button(v))
            b->setChecked(true);
    }
    showColours();
    gridH_->setValue(int(U32(working_, kGridDensityH) & 3));
    gridV_->setValue(int(U32(working_, kGridDensityV) & 3));
    // White space is capped at the slider's maximum of 5.
    whiteSpace_->setValue(U8(working_, kWhiteSpace) > 5 ? 5 : U8(working_, kWhiteSpace));
    signalPeriods_->setValue(U16(working_, kVolumeSignalPeriods));
    watermark_->setChecked(U16(working_, kDisplayFlags) & 16);
    shaded_->setChecked(U8(working_, kShadedFrames) & 4);
    // Remembers the display that is shown, so readControls() can tell when the user switches it.
    shownDisplay_ = U8(working_, kPriceDisplay);
    // The box value is stored in hundredths: a stored 250 shows as 2.50.
    boxValue_->setText(FigureText(gd::CorrectBoxValue(U16(working_, kBoxValue) / 100.0), 2));
    // The reversal lives at a display-dependent offset, so it is read for the display just shown.
    reversal_->setText(WholeFigureText(gd::CorrectReversal(U8(working_, gd::ReversalOffset(shownDisplay_)))));
    loading_ = false;
    updateEnabling();
}

void CGraphGridDlg::showColours()
{
    // The buffer is one byte longer than the field and zero-filled, so the face name stays
    // terminated even when it fills all kFontFaceSize bytes.
    char face[kFontFaceSize + 1] = {};
    std::memcpy(face, working_.data() + kFontFace, kFontFaceSize);
    for (const Colour& c : colours_) {
        uint32_t word = U32(working_, c.at), back = U32(working_, kBackground) & 0xFFFFFF;
        // Each button's current mode decides how it is drawn: a font sample, a colour with pen
        // style, or a plain colour.
        if (c.button->mode() == SampleMode::Font)
            c.button->CreateFontSample(QString::fromLatin1(face), U8(working_, kFontFlags), int(U32(working_, kTextSize)),
                                       word & 0xFFFFFF, back, false);
        else if (c.button->mode() == SampleMode::Line)
            c.button->SetColourAndStyle(word, back);
        else
            c.button->SetColour(word & 0xFFFFFF, back);
    }
    if (schemeButton_)
        schemeButton_->setText(QString::fromLatin1(barcolour::SchemeName(U8(working_, kPriceColourMode))));
}

// Writes every control back into working_, handles a change of display, then re-enables controls
// and repaints the preview. It does nothing while loading_ is set.
void CGraphGridDlg::readControls()
{
    if (loading_)
        return;
    for (const Check& c : checks_) {
        uint32_t v = c.width == 1 ? U8(working_, c.at) : U16(working_, c.at);
        // Only that bit changes. For example, with v = 0x05 and bit 2 checked, v becomes 0x07;
        // unchecked, it stays 0x05.
        v = c.box->isChecked() ? (v | c.bit) : (v & ~c.bit);
        c.width == 1 ? SetU8(working_, c.at, uint8_t(v)) : SetU16(working_, c.at, uint16_t(v));
    }
    SetU16(working_, kScaleFlags, uint16_t(U16(working_, kScaleFlags) & ~8u));
    for (const Radios& r : radios_)
        if (r.group->checkedId() >= 0)
            SetU8(working_, r.at, uint8_t(r.group->checkedId()));
    SetU32(working_, kGridDensityH, uint32_t(gridH_->value()));
    SetU32(working_, kGridDensityV, uint32_t(gridV_->value()));
    SetU8(working_, kWhiteSpace, uint8_t(whiteSpace_->value()));
    SetU16(working_, kVolumeSignalPeriods, uint16_t(signalPeriods_->value()));
    SetU16(working_, kDisplayFlags, watermark_->isChecked() ? 16 : 0);
    SetU8(working_, kShadedFrames, shaded_->isChecked() ? 4 : 0);
    int display = U8(working_, kPriceDisplay);
    // This compares with the display shown before the change, so the filled colours are adjusted
    // only when leaving the close line.
    if (shownDisplay_ == gd::kPriceDisplayCloseLine && display != gd::kPriceDisplayCloseLine)
        gd::SolidifyFilledPriceColours(working_);
    if (display != shownDisplay_) {
        // ApplyDisplayChoice() returns the reversal for the new display. The check boxes are then
        // re-read from the record under loading_, so setting them does not re-enter this method.
        int reversal = gd::ApplyDisplayChoice(working_, display);
        loading_ = true;
        reversal_->setText(WholeFigureText(reversal));
        for (const Check& c : checks_)
            c.box->setChecked((c.width == 1 ? U8(working_, c.at) : U16(working_, c.at)) & c.bit);
        loading_ = false;
        showBoxPens(display);
    }
    shownDisplay_ = display;
    const std::optional<double> box = NumberInField(*boxValue_);
    // An unparsable or out-of-range box value leaves the stored one unchanged. The warning comes
    // from boxValueLeft(), not from here.
    if (box && gd::BoxValueValid(*box, U8(working_, kBoxValueOption)))
        SetU16(working_, kBoxValue, gd::StoredBoxValue(*box));
    const std::optional<int> rev = WholeNumberInField(*reversal_);
    // The reversal is stored only for box charts, at the offset for the current display.
    if (rev && gd::ReversalValid(*rev) && gd::IsBoxChart(display))
        SetU8(working_, gd::ReversalOffset(display), uint8_t(*rev));
    updateEnabling();
    preview_->update();
}

// Controls are reached by object name through findChild. A control's caption, named with the "l"
// suffix, follows it. Ids with no widget are skipped because findChild returns null.
void CGraphGridDlg::updateEnabling()
{
    int display = U8(working_, kPriceDisplay);
    bool box = gd::IsBoxChart(display);
    auto enable = [this](int id, bool on) {
        if (QWidget* w = findChild<QWidget*>(Id(id)))
            w->setEnabled(on);
        if (QWidget* caption = findChild<QWidget*>(Id(id) + QStringLiteral("l")))
            caption->setEnabled(on);
    };
    auto show = [this](int id, bool on) {
        if (QWidget* w = findChild<QWidget*>(Id(id)))
            w->setVisible(on);
        if (QWidget* caption = findChild<QWidget*>(Id(id) + QStringLiteral("l")))
            caption->setVisible(on);
    };
    // The dots colour applies only to display values 1 and 2, the OHLC and HLC bars.
    enable(2199, display == 1 || display == 2);
    // & 7 is true when any of the Close, High or Low line bits is set.
    enable(2197, U8(working_, kPriceLines) & 7);
    // Value 3 is "None", the last price type radio, which draws no line to colour.
    enable(2195, U8(working_, kPriceTypeLine) != 3);
    // The label back colour needs bit 32, "Show latest price on right".
    enable(3416, U16(working_, kScaleFlags) & 32);
    // Line-chart and box-chart controls swap visibility; the pages keep their full size, as set in
    // the constructor.
    for (int id : {2333, 2331, 2332, 2197, 2334, 2335, 2336, 2337, 2195, 2199})
        show(id, !box);
    for (int id : {3734, 3735, 3742, 3952, 3743, 3744, 3831, 3862, 3951, 3832, 3833, 3834, 3835, 3836})
        show(id, box);
    // The second box value option changes its label between box charts and other displays.
    if (QAbstractButton* b = boxOption_->button(1))
        b->setText(box ? QStringLiteral("% of value") : QStringLiteral("Log scale"));
    int option = U8(working_, kBoxValueOption);
    if (auto* caption = findChild<QLabel*>(Id(3743) + QStringLiteral("l")))
        caption->setText(QString::fromLatin1(gd::BoxValueCaption(option)));
    if (auto* caption = findChild<QLabel*>(Id(3744) + QStringLiteral("l")))
        caption->setText(QString::fromLatin1(gd::ReversalCaption(display, option)));
    if (auto* grid = findChild<QCheckBox*>(Id(3951)))
        grid->setText(QString::fromLatin1(gd::GridCaption(display)));
    show(3455, !box);
    show(4033, box);
    // The reversal can be edited only for point and figure and line break.
    enable(3744, display == gd::kPriceDisplayPointFigure || display == gd::kPriceDisplayLineBreak);
    for (int id : {3743, 3832, 3833, 3834})
        enable(id, display != gd::kPriceDisplayLineBreak);
    for (int id : {3835, 3836})
        enable(id, display == gd::kPriceDisplayPointFigure);
    bool histogram = U8(working_, kVolumePane) & 1, signal = U8(working_, kVolumePane) & 2;
    int scheme = U8(working_, kVolumeColourMode);
    for (int id : {3462, 3463, 3464, 3465})
        enable(id, histogram);
    // Scheme 0 hides both colours, scheme 1 shows Down only, and schemes 2 and 3 show both.
    show(2201, scheme >= 2);
    show(2202, scheme >= 1);
    enable(2201, histogram);
    enable(2202, histogram);
    enable(2188, signal);
    enable(2189, signal);
    // These are the nine time scale radios created on the Time page.
    for (int id = 2378; id <= 2386; ++id)
        enable(id, !box);
    show(3953, display >= gd::kPriceDisplayKagi);
    enable(1372, shaded_->isChecked());
    enable(1374, shaded_->isChecked());
    enable(2891, watermark_->isChecked());
}

// An empty or unparsable field counts as 0. If the value is not valid for the current option, the
// user is warned, the default is put back and focus returns to the field. The text is always
// rewritten with two decimals. The result lets done() keep the dialog open.
bool CGraphGridDlg::boxValueLeft()
{
    int option = U8(working_, kBoxValueOption);
    double value = NumberInField(*boxValue_).value_or(0);
    const bool valid = gd::BoxValueValid(value, option);
    if (!valid) {
        // The upper limit depends on the chosen box value option, which is why the constructor
        // accepts the widest range.
        Warn(this, QStringLiteral("Please enter a value between 0.01 and %1").arg(gd::BoxValueLimit(option)));
        value = gd::kDefaultBoxValue;
        boxValue_->setFocus();
    }
    boxValue_->setText(FigureText(value, 2));
    readControls();
    return valid;
}

bool CGraphGridDlg::reversalLeft()
{
    // An empty or unparsable field counts as 0 before validation.
    const bool valid = gd::ReversalValid(WholeNumberInField(*reversal_).value_or(0));
    if (!valid) {
        Warn(this, QStringLiteral("Please enter a Reversal between 1 and 10"));
        reversal_->setText(WholeFigureText(gd::kDefaultReversal));
        reversal_->setFocus();
    }
    // Valid text is left as typed; readControls() then stores it if the display uses a reversal.
    readControls();
    return valid;
}

void CGraphGridDlg::buttonChosen(CStyleButton* button)
{
    // Colour 1 of a style button is the back colour. A real change to it is written into the low
    // 24 bits of kBackground, keeping the top byte, and is pushed to every button.
    uint32_t background = button->GetColour(1) & 0xFFFFFF;
    if (background != (U32(working_, kBackground) & 0xFFFFFF) && button->GetColour(1) != kNoColour) {
        SetU32(working_, kBackground, (U32(working_, kBackground) & 0xFF000000u) | background);
        for (const Colour& c : colours_)
            c.button->SetBackColour(background);
    }
    for (const Colour& c : colours_) {
        if (c.button != button)
            continue;
        uint32_t word = U32(working_, c.at);
        uint32_t chosen = button->GetColour(0) & 0xFFFFFF;
        // For a font button, the font is stored first, then its colour below.
        if (button->mode() == SampleMode::Font)
            fontChosen(*button);
        // Line buttons store the colour ORed with the packed pen style. Other buttons keep the old
        // top byte: 0x03112233 with 0xAABBCC chosen becomes 0x03AABBCC.
        word = button->mode() == SampleMode::Line ? chosen | button->GetPackedStyle() : (word & 0xFF000000u) | chosen;
        SetU32(working_, c.at, word);
    }
    // Runs the full write-back, so the enabling pass and the preview pick up the new colour.
    readControls();
}

// The two text buttons carry one font: what is chosen on either goes to the record and to both.
void CGraphGridDlg::fontChosen(const CStyleButton& button)
{
    QString face;
    uint32_t flags = 0;
    int points = 0;
    button.GetFont(face, flags, points);
    gd::SetChartFontFace(working_, ToCp1252(face).c_str());
    // Only the low three bits of the font flags fit the stored byte.
    SetU8(working_, kFontFlags, uint8_t(flags & 7));
    SetU32(working_, kTextSize, uint32_t(points));
    // Redraws both text buttons, so the font chosen on one appears on the other.
    showColours();
}

// Renko and line break colour their boxes: the Up and Down buttons are colour only there.
void CGraphGridDlg::showBoxPens(int display)
{
    bool colourOnly = display == gd::kPriceDisplayRenko || display == gd::kPriceDisplayLineBreak;
    for (const Colour& c : colours_)
        if (c.at == kBoxUpPen || c.at == kBoxDownPen)
            c.button->SetMode(colourOnly ? SampleMode::ColourBox : SampleMode::Line);
    // Redraws every button, so the Up and Down buttons appear in their new mode at once.
    showColours();
}

void CGraphGridDlg::applyDefaults(bool dark)
{
    // Order matters here. showRecord() loads the new defaults into the controls under loading_,
    // and readControls() then writes them back and repaints. Reading first would overwrite the
    // defaults with the old control values.
    gd::ApplyColourDefaults(working_, dark);
    showRecord();
    readControls();
}

void CGraphGridDlg::paintChart(QPainter& painter, QRect area, int outputKind)
{
    // The background is filled first because the enlarged area never erases itself. With no
    // painter set, the preview shows only the background.
    painter.fillRect(area, ColourFromWord(U32(working_, kBackground)));
    if (painter_)
        painter_(painter, working_, area, outputKind, gd::PreviewMargin(working_));
}

void CGraphGridDlg::Preview()
{
    // Pushes the working record into the caller's record and asks the view to redraw from it.
    viewCopy_ = working_;
    if (redraw_)
        redraw_();
}

void CGraphGridDlg::done(int result)
{
    // OK takes the box value and reversal as typed, whether or not the field was left first (a key
    // or a call can press OK with the focus still in it); a value out of range keeps the dialog open.
    auto inUse = [](const QLineEdit* field) { return !field->isHidden() && field->isEnabled(); };
    // Hidden or disabled fields are not checked, so a box chart field that the display does not
    // use cannot block OK.
    if (result == QDialog::Accepted && ((inUse(boxValue_) && !boxValueLeft()) || (inUse(reversal_) && !reversalLeft())))
        return;
    // The page is remembered on Cancel as well as OK.
    StoreDialogPage(kGraphDesignPage, tabs_->currentIndex());
    if (result == QDialog::Accepted)
        Preview();
    QDialog::done(result);
}

// Returns Rejected without opening the dialog when the view has no active setting. While the
// dialog is open, the view draws from its private copy, which the dialog updates through
// Preview(). Only on OK is that copy written back to the setting and the change announced. In
// every case the view is switched back to the setting and redrawn.
int OpenGraphDesign(CViewGraphWnd& view, const std::string& settingName)
{
    GraphSetting* setting = view.ActiveSetting();
    if (!setting)
        return QDialog::Rejected;
    view.privateCopy = *setting;
    view.privateCopyOn = 1;
    // Pointing the style record at the private copy lets previews show on the view without
    // touching the setting.
    view.styleRecord = &view.privateCopy;
    CGraphGridDlg dialog(view.privateCopy, settingName, view.SettingIndex(), &view);
    // The callbacks hold the view by reference; this is sound only because the dialog lives inside
    // this function.
    dialog.SetRedraw([&view] { view.update(); });
    dialog.SetPreviewPainter([&view](QPainter& p, const GraphSetting& style, QRect area, int kind, int margin) {
        view.DrawDesignPreview(p, style, area, kind, margin);
    });
    int result = RunModalDialog(dialog);
    if (result == QDialog::Accepted)
        *setting = view.privateCopy;
    view.privateCopyOn = 0;
    // This runs on Cancel too, so abandoned previews stop showing once the view redraws.
    view.styleRecord = setting;
    if (result == QDialog::Accepted)
        view.NotifyGraphSettings(0);
    view.update();
    return result;
}

} // namespace qv
