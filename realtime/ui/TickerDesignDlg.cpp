// The ticker design dialog.
#include "realtime/ui/TickerDesignDlg.h"

#include "core/ConfigDefaults.h"
#include "core/ConfigState.h"
#include "core/Portfolio.h"
#include "platform/ByteOrder.h"
#include "platform/qt/QtText.h"
#include "realtime/TickerTape.h"
#include "realtime/ui/TickerComposer.h"
#include "realtime/ui/ViewRTTicker.h"
#include "shell/ui/DialogHelp.h"
#include "shell/ui/StyleButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace qv {
namespace {

using namespace TickerLayout;

// Edits one ticker's settings record and the program-wide ticker font. The constructor builds the
// controls and calls FillControls, which loads them from working_. ReadControls writes them back
// into working_, and into the ticker font when the category buttons' font changed. Preview, the
// light and dark defaults, OK and Cancel each call ReadControls first, so every action works on
// the controls' current state. OK stores the record in its configuration slot only when something
// changed, and Cancel after a preview puts the opening record and font back on the view.
constexpr int kScreenDpi = 96;
// The size a ticker font of height 0 draws at (20 pixels).
constexpr int kDefaultPoints = 15;
// The field boxes in the dialog's order, with their field-mask bits.
constexpr std::array<std::pair<const char*, int>, 9> kFieldBoxes = {{{"Time", 8},
                                                                     {"EPIC", 1},
                                                                     {"Name", 0},
                                                                     {"Price", 2},
                                                                     {"Volume", 7},
                                                                     {"Price change since open", 3},
                                                                     {"Price % change since open", 5},
                                                                     {"Price change since close ( )", 4},
                                                                     {"Price % change since close ( )", 6}}};
// Row i of the category list is bit i of the categories byte and colour pair i of the settings
// record.
constexpr std::array<const char*, 6> kCategoryNames = {"Indices", "FTSE 100", "FTSE 250", "Small Cap", "Fledgling", "Other"};
// These are read and written at UpColour plus 4 times the row, so their order has to match the
// record's.
constexpr std::array<const char*, 5> kColourNames = {"Up", "Same", "Down", "No data background", "Excess data background"};
// The fourth radio stands for the vertical layouts; ReadControls turns it into a stored value
// through TickerVerticalLayout.
constexpr std::array<const char*, 4> kLayoutNames = {"1 line", "2 line", "4 line", "Vertical"};

// Compares only the font attributes the dialog can change.
bool SameFont(const LogFont& a, const LogFont& b)
{
    return a.height == b.height && a.weight == b.weight && a.italic == b.italic && a.underline == b.underline &&
           a.faceName() == b.faceName();
}

// Both sliders take 1 to 5 in steps of one.
QSlider* OneToFive(QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(1, 5);
    slider->setPageStep(1);
    return slider;
}

} // namespace

CTickerDesignDlg::CTickerDesignDlg(const TickerSetting& record, int32_t slot, CViewRTTicker* view,
                                   const std::string& name, QWidget* parent)
    : QDialog(parent), working_(record), opening_(record), openingFont_(TickerFont()), view_(view), slot_(slot),
      variable_(new QRadioButton(QStringLiteral("Variable speed"), this)),
      constant_(new QRadioButton(QStringLiteral("Constant speed"), this)),
      discard_(new QCheckBox(QStringLiteral("Discard data older than 15 seconds"), this)), speed_(OneToFive(this)),
      whiteSpace_(OneToFive(this)), slower_(new QLabel(QStringLiteral("Slower"), this)),
      faster_(new QLabel(QStringLiteral("Faster"), this))
{
    setObjectName(QString::number(kTemplateId));
    setWindowTitle(QStringLiteral("Ticker design - %1").arg(FromCp1252(name)));
    // Records the frame's geometry so that Cancel can put it back through RestoreFrame.
    if (view_ && view_->parentWidget())
        frameRect_ = view_->parentWidget()->geometry();

    auto* fieldsBox = new QGroupBox(QStringLiteral("Show"), this);
    auto* fieldsLayout = new QVBoxLayout(fieldsBox);
    for (size_t i = 0; i < kFieldBoxes.size(); ++i) {
        auto* box = new QCheckBox(QString::fromLatin1(kFieldBoxes[i].first), fieldsBox);
        // Indexing by bit lets FillControls and ReadControls walk fields_ in bit order.
        fields_[size_t(kFieldBoxes[i].second)] = box;
        fieldsLayout->addWidget(box);
    }
    auto* categoriesBox = new QGroupBox(QStringLiteral("Categories"), this);
    auto* categoriesLayout = new QGridLayout(categoriesBox);
    for (size_t i = 0; i < categories_.size(); ++i) {
        categories_[i] = new QCheckBox(QString::fromLatin1(kCategoryNames[i]), categoriesBox);
        categoryButtons_[i] = new CStyleButton(categoriesBox);
        categoryButtons_[i]->setMinimumSize(110, 22);
        categoriesLayout->addWidget(categories_[i], int(i), 0);
        categoriesLayout->addWidget(categoryButtons_[i], int(i), 1);
        // One font for all six: a change on one button goes to the others.
        connect(categoryButtons_[i], &CStyleSampleButton::styleChosen, this, [this, i] {
            QString face;
            uint32_t flags = 0;
            int size = 0;
            categoryButtons_[i]->GetFont(face, flags, size);
            // Copying the font to the other five keeps categoryButtons_[0] speaking for all six.
            // It is the only button ReadControls reads the font from.
            for (CStyleButton* other : categoryButtons_)
                if (other != categoryButtons_[i])
                    other->SetFont(face, flags, size);
        });
    }
    auto* coloursBox = new QGroupBox(QStringLiteral("Colours"), this);
    auto* coloursLayout = new QGridLayout(coloursBox);
    for (size_t i = 0; i < colours_.size(); ++i) {
        colours_[i] = new CStyleButton(coloursBox);
        colours_[i]->setMinimumSize(40, 22);
        coloursLayout->addWidget(new QLabel(QString::fromLatin1(kColourNames[i]), coloursBox), int(i), 0);
        coloursLayout->addWidget(colours_[i], int(i), 1);
    }
    auto* layoutBox = new QGroupBox(QStringLiteral("Layout"), this);
    auto* layoutLayout = new QVBoxLayout(layoutBox);
    for (size_t i = 0; i < layouts_.size(); ++i) {
        layouts_[i] = new QRadioButton(QString::fromLatin1(kLayoutNames[i]), layoutBox);
        layoutLayout->addWidget(layouts_[i]);
    }
    auto* speedBox = new QGroupBox(QStringLiteral("Speed"), this);
    auto* speedLayout = new QGridLayout(speedBox);
    speedLayout->addWidget(variable_, 0, 0, 1, 3);
    speedLayout->addWidget(constant_, 1, 0, 1, 3);
    speedLayout->addWidget(slower_, 2, 0);
    speedLayout->addWidget(speed_, 2, 1);
    speedLayout->addWidget(faster_, 2, 2);
    speedLayout->addWidget(discard_, 3, 0, 1, 3);
    speedLayout->addWidget(new QLabel(QStringLiteral("Less"), speedBox), 4, 0);
    speedLayout->addWidget(whiteSpace_, 4, 1);
    speedLayout->addWidget(new QLabel(QStringLiteral("More"), speedBox), 4, 2);
    // Toggling the speed only changes which controls are enabled; nothing is written until
    // ReadControls runs.
    connect(variable_, &QRadioButton::toggled, this, [this] { EnableControls(); });

    auto* portfolioBox = new QGroupBox(QStringLiteral("Portfolios"), this);
    auto* portfolioLayout = new QGridLayout(portfolioBox);
    for (size_t i = 0; i < 2; ++i) {
        portfolioBoxes_[i] = new QCheckBox(QStringLiteral("Portfolio %1").arg(i + 1), portfolioBox);
        portfolioLists_[i] = new QComboBox(portfolioBox);
        // The user's own portfolios and groups; the pre-set and filter-driven lists stay hidden.
        for (const Portfolio* p = PortfolioChain(); p; p = p->next)
            if (!p->name.empty() && (p->type == kUserPortfolio || p->type == kGroupPortfolio))
                portfolioLists_[i]->addItem(FromCp1252(p->name.str()), int(p->number));
        // With no eligible portfolio, both the box and its list stay disabled. EnableControls
        // keeps the list disabled because it checks the box's enabled state.
        const bool any = portfolioLists_[i]->count() > 0;
        portfolioBoxes_[i]->setEnabled(any);
        portfolioLists_[i]->setEnabled(any);
        portfolioLayout->addWidget(portfolioBoxes_[i], int(i), 0);
        portfolioLayout->addWidget(portfolioLists_[i], int(i), 1);
        connect(portfolioBoxes_[i], &QCheckBox::toggled, this, [this] { EnableControls(); });
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    QPushButton* preview = buttons->addButton(QStringLiteral("Preview"), QDialogButtonBox::ActionRole);
    preview->setObjectName(QString::number(kPreview));
    QPushButton* light = buttons->addButton(QStringLiteral("Light default"), QDialogButtonBox::ResetRole);
    light->setObjectName(QString::number(kLightDefault));
    QPushButton* dark = buttons->addButton(QStringLiteral("Dark default"), QDialogButtonBox::ResetRole);
    dark->setObjectName(QString::number(kDarkDefault));
    QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
    help->setObjectName(QStringLiteral("9"));
    // OK and Cancel go to the overridden accept and reject, so Escape also takes the restoring
    // path.
    connect(buttons, &QDialogButtonBox::accepted, this, &CTickerDesignDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CTickerDesignDlg::reject);
    connect(preview, &QPushButton::clicked, this, [this] { Preview(); });
    // The default buttons read the controls first, so the look is applied on top of the current
    // edits, and then refill them.
    connect(light, &QPushButton::clicked, this, [this] { SetLook(false); });
    connect(dark, &QPushButton::clicked, this, [this] { SetLook(true); });
    InstallDialogHelp(*this, 0x20000 + kTemplateId, help);

    auto* grid = new QGridLayout(this);
    grid->addWidget(fieldsBox, 0, 0, 2, 1);
    grid->addWidget(categoriesBox, 0, 1);
    grid->addWidget(coloursBox, 1, 1);
    grid->addWidget(layoutBox, 0, 2);
    grid->addWidget(speedBox, 1, 2);
    grid->addWidget(portfolioBox, 2, 0, 1, 3);
    grid->addWidget(buttons, 3, 0, 1, 3);
    // Filled last, after every control exists, because FillControls touches all of them.
    FillControls();
}

void CTickerDesignDlg::FillControls()
{
    // Loads every control from working_ and the current ticker font. It remembers that font so
    // ReadControls can tell whether it changed.
    const TickerDesign d = ReadTickerDesign(working_);
    const uint8_t* p = working_.data();
    speed_->setValue(d.speed);
    // Only white space is clamped here; the speed slider clamps its own value to its 1-to-5 range.
    whiteSpace_->setValue(std::clamp<int>(d.whiteSpace, 1, 5));
    for (size_t bit = 0; bit < fields_.size(); ++bit)
        fields_[bit]->setChecked(d.fields & (1u << bit));
    const LogFont font = TickerFont();
    // Converts height to points at 96 dpi with rounding: -20 gives int(0.5 + 15) = 15. A height of
    // 0 or above gives 0 or less and falls back to 15.
    const int points = int(0.5 - double(font.height) * 72 / kScreenDpi);
    filledFace_ = FromCp1252(font.faceName());
    // Style bits are 1 for bold (weight 700 or more), 2 for italic and 4 for underline;
    // ReadControls decodes the same bits.
    filledStyle_ = (font.weight >= 700 ? 1u : 0u) | (font.italic ? 2u : 0u) | (font.underline ? 4u : 0u);
    filledPoints_ = points > 0 ? points : kDefaultPoints;
    for (size_t i = 0; i < categories_.size(); ++i) {
        categories_[i]->setChecked(d.categories & (1u << i));
        // Each button gets the same font, with its own category's text and background colours.
        categoryButtons_[i]->CreateFontSample(filledFace_, filledStyle_, filledPoints_, LoadU32(p + CategoryText + 4 * i),
                                              LoadU32(p + CategoryBackground + 4 * i), false);
    }
    for (size_t i = 0; i < colours_.size(); ++i)
        colours_[i]->CreateColourBox(LoadU32(p + UpColour + 4 * i), false);
    // Stored layouts above 3 check the Vertical radio.
    layouts_[size_t(std::min<int>(d.layout, 3))]->setChecked(true);
    (d.variableSpeed() ? variable_ : constant_)->setChecked(true);
    discard_->setChecked(d.discardStale());
    const std::array<uint16_t, 2> numbers = {d.portfolio1, d.portfolio2};
    for (size_t i = 0; i < 2; ++i) {
        portfolioBoxes_[i]->setChecked(d.portfolioFilter & (1u << i));
        // A stored number that is not in the list leaves the list's current choice as it is.
        const int at = portfolioLists_[i]->findData(int(numbers[i]));
        if (at >= 0)
            portfolioLists_[i]->setCurrentIndex(at);
    }
    // Runs last so the enabled states match the checks just set.
    EnableControls();
}

void CTickerDesignDlg::EnableControls()
{
    // The speed slider and its labels apply only to constant speed.
    const bool constant = !variable_->isChecked();
    speed_->setEnabled(constant);
    slower_->setEnabled(constant);
    faster_->setEnabled(constant);
    for (size_t i = 0; i < 2; ++i)
        portfolioLists_[i]->setEnabled(portfolioBoxes_[i]->isEnabled() && portfolioBoxes_[i]->isChecked());
}

void CTickerDesignDlg::ReadControls()
{
    // Writes every control into working_; bit i of the field mask comes from fields_[i].
    uint8_t* p = working_.data();
    uint16_t fields = 0;
    for (size_t bit = 0; bit < fields_.size(); ++bit)
        if (fields_[bit]->isChecked())
            fields |= uint16_t(1u << bit);
    StoreU16(p + FieldMask, fields);
    uint8_t categories = 0;
    for (size_t i = 0; i < categories_.size(); ++i) {
        if (categories_[i]->isChecked())
            categories |= uint8_t(1u << i);
        StoreU32(p + CategoryText + 4 * i, categoryButtons_[i]->GetColour(0));
        StoreU32(p + CategoryBackground + 4 * i, categoryButtons_[i]->GetColour(1));
    }
    p[Categories] = categories;
    for (size_t i = 0; i < colours_.size(); ++i)
        StoreU32(p + UpColour + 4 * i, colours_[i]->GetColour(0));
    int layout = 0;
    // The first checked radio among the first three wins; if none is checked, 3 is taken as
    // Vertical.
    while (layout < 3 && !layouts_[size_t(layout)]->isChecked())
        ++layout;
    // Vertical is stored as whatever TickerVerticalLayout returns for the chosen fields.
    p[Layout] = uint8_t(layout == 3 ? TickerVerticalLayout(fields) : layout);
    // Flags bit 1 is variable speed and bit 2 discards stale data, matching what FillControls
    // reads back.
    p[Flags] = uint8_t((variable_->isChecked() ? 1 : 0) | (discard_->isChecked() ? 2 : 0));
    p[Speed] = uint8_t(speed_->value());
    p[WhiteSpace] = uint8_t(whiteSpace_->value());
    uint8_t filter = 0;
    for (size_t i = 0; i < 2; ++i) {
        if (portfolioBoxes_[i]->isChecked())
            filter |= uint8_t(1u << i);
        // An empty list keeps the portfolio number already in the record.
        if (portfolioLists_[i]->currentIndex() >= 0)
            StoreU16(p + (i == 0 ? Portfolio1 : Portfolio2), uint16_t(portfolioLists_[i]->currentData().toInt()));
    }
    p[PortfolioFilter] = filter;
    // The category buttons' font is the program's ticker font.
    QString face;
    uint32_t style = 0;
    int size = 0;
    categoryButtons_[0]->GetFont(face, style, size);
    // An unchanged font is not written back. A stored height that would not survive the points
    // conversion exactly is therefore kept as it is.
    if (face == filledFace_ && style == filledStyle_ && size == filledPoints_)
        return;
    // Starts from the current ticker font, so attributes the dialog does not show are kept.
    LogFont font = TickerFont();
    font.setFaceName(ToCp1252(face));
    font.height = HeightForPoints(size, kScreenDpi);
    font.weight = (style & 1) ? 700 : 400;
    font.italic = (style & 2) ? 1 : 0;
    font.underline = (style & 4) ? 1 : 0;
    SetTickerFont(font);
}

void CTickerDesignDlg::Preview()
{
    // Shows the edits on the view without storing them. previewed_ tells Cancel there is something
    // to undo.
    ReadControls();
    if (view_)
        view_->SetSettings(working_);
    previewed_ = true;
}

void CTickerDesignDlg::SetLook(bool dark)
{
    ReadControls();
    // SetTickerLook rewrites the record, and FillControls then shows the result.
    SetTickerLook(working_, dark);
    FillControls();
}

void CTickerDesignDlg::accept()
{
    ReadControls();
    // With the record and font unchanged, the dialog closes without touching the view or the
    // configuration, and changed() stays false.
    if (working_ == opening_ && SameFont(TickerFont(), openingFont_)) {
        QDialog::accept();
        return;
    }
    if (view_) {
        view_->SetSettings(working_);
        view_->update();
    }
    // A slot outside the configuration's ticker records is not written, though the view still gets
    // the new settings.
    if (slot_ >= 0 && size_t(slot_) < Config().tickers.records.size())
        Config().tickers.records[size_t(slot_)] = working_;
    changed_ = true;
    QDialog::accept();
}

void CTickerDesignDlg::reject()
{
    if (previewed_) {
        // ReadControls may itself set the ticker font, which is why the font is compared after it.
        // Any difference restores the opening record and font on the view.
        ReadControls();
        if (!(working_ == opening_) || !SameFont(TickerFont(), openingFont_)) {
            SetTickerFont(openingFont_);
            if (view_) {
                view_->SetSettings(opening_);
                view_->update();
            }
        }
    }
    // A font chosen and then cancelled without a preview goes too.
    if (!SameFont(TickerFont(), openingFont_))
        SetTickerFont(openingFont_);
    // The view's parent frame goes back to the geometry captured at construction.
    if (view_)
        view_->RestoreFrame(frameRect_);
    QDialog::reject();
}

} // namespace qv
