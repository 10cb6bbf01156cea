// The InfoCentre settings dialog.
#include "infocentre/ui/InCSettingsDlg.h"

#include "core/StoreKeeper.h"
#include "infocentre/InCStore.h"
#include "platform/MessageBox.h"
#include "shell/ui/ColourSelectorDlg.h"
#include "shell/ui/StyleButton.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <system_error>

namespace qv {

namespace {

namespace fs = std::filesystem;

// Entry i of this table, of kColourLabels and of ColourField belong together: the id becomes the
// object name of the i-th colour button, so all three must keep the same order.
constexpr int kColourIds[5] = {4022, 4024, 4025, 4027, 4031};
constexpr const char* kColourLabels[5] = {"Background", "Alt. Back.", "Links", "Visited links", "Grid Lines"};

// Maps an index from 0 to 4 onto one colour field of the style, in label order. The loops in
// ShowStyle and ReadControls stay within that range.
uint32_t* ColourField(InCStyle& style, int i)
{
    uint32_t* fields[5] = {&style.background, &style.alternateBackground, &style.linkColour, &style.visitedColour,
                           &style.gridLines};
    return fields[i];
}

// The message is built from the file's bare name and whether the file exists now. The error_code
// overload of exists does not throw when the folder cannot be examined; it returns false instead.
void TellFileUnsaved(const fs::path& file)
{
    std::error_code ec;
    ShowMessage(UnableToSaveText(file.filename().string(), fs::exists(file, ec)), {}, MsgButtons::Ok,
                MsgIcon::Exclamation);
}

// The check box's object name is its id in decimal, as with the other controls this dialog names.
QCheckBox* Box(QWidget* parent, const char* text, int id)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::number(id));
    return box;
}

} // namespace

CInCSettingsDlg::CInCSettingsDlg(CInCStore& store, QWidget* parent) : QDialog(parent), store_(store)
{
    setWindowTitle("InfoCentre Settings");
    setObjectName("InfoCentre Settings");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);

    auto* autoView = new QGroupBox("AutoView", this);
    auto* autoRow = new QVBoxLayout(autoView);
    onStartUp_ = Box(autoView, "On start up", 4008);
    afterUpdate_ = Box(autoView, "After an update", 4009);
    // Bit 0 of the settings word is the start-up choice and bit 1 the after-update choice. accept
    // builds the word again from these same two boxes through InCSettingsWord.
    const uint16_t word = InfoCentreSettings();
    onStartUp_->setChecked(word & 1);
    afterUpdate_->setChecked(word & 2);
    autoRow->addWidget(onStartUp_);
    autoRow->addWidget(afterUpdate_);
    layout->addWidget(autoView);

    auto* categories = new QGroupBox("Auto-view categories", this);
    auto* grid = new QGridLayout(categories);
    std::vector<std::string> names;
    for (const auto& entry : store_.GetCategories())
        names.push_back(entry.first);
    // Pairs the store's category names with the disabled list read from the store's folder.
    // choices_.categories then holds each name with the state its box starts in.
    choices_ = AutoViewChoicesFor(names, ReadDisabledCategories(store_.Folder()));
    // All kAutoViewCategoryBoxes boxes are made and placed five to a column, so box 7 goes to row
    // 2, column 1. Boxes beyond the number of choices are hidden. accept reads back only the first
    // choices_.categories.size() of them.
    for (size_t i = 0; i < kAutoViewCategoryBoxes; ++i) {
        categories_[i] = Box(categories, "", int(4010 + i));
        grid->addWidget(categories_[i], int(i % 5), int(i / 5));
        if (i >= choices_.categories.size()) {
            categories_[i]->hide();
            continue;
        }
        categories_[i]->setText(QString::fromStdString(choices_.categories[i].first));
        categories_[i]->setChecked(choices_.categories[i].second);
    }
    surveys_ = Box(categories, "Auto-view sentiment surveys", 3865);
    surveys_->setChecked(choices_.surveys);
    // Spans two columns on row 5, below the five rows the category boxes fill.
    grid->addWidget(surveys_, 5, 0, 1, 2);
    layout->addWidget(categories);

    auto* display = new QGroupBox("Display", this);
    auto* styleGrid = new QGridLayout(display);
    text_ = new CStyleButton(display);
    text_->setObjectName("4021");
    text_->SetSelectorOptions(kSelectorOneColour, 1);
    text_->setMinimumSize(120, 28);
    styleGrid->addWidget(new QLabel("Text", display), 0, 0);
    styleGrid->addWidget(text_, 0, 1);
    for (int i = 0; i < 5; ++i) {
        colours_[i] = new CStyleButton(display);
        colours_[i]->setObjectName(QString::number(kColourIds[i]));
        colours_[i]->SetSelectorOptions(kSelectorOneColour, 1);
        colours_[i]->setMinimumSize(60, 22);
        styleGrid->addWidget(new QLabel(kColourLabels[i], display), 1 + i, 0);
        styleGrid->addWidget(colours_[i], 1 + i, 1);
    }
    padding_ = new QSlider(Qt::Horizontal, display);
    padding_->setObjectName("4020");
    padding_->setRange(0, 5);
    styleGrid->addWidget(new QLabel("White space", display), 6, 0);
    styleGrid->addWidget(padding_, 6, 1);
    auto* lightDefault = new QPushButton("Light Default", display);
    lightDefault->setObjectName("4030");
    styleGrid->addWidget(lightDefault, 7, 1);
    layout->addWidget(display);
    // Light Default only puts the default style into the controls. Nothing is written unless the
    // user then presses OK.
    connect(lightDefault, &QPushButton::clicked, this, [this] {
        InCStyle style;
        SetDefaultStyle(style);
        ShowStyle(style);
    });

    // A sheet that cannot be read leaves the defaults.
    SetDefaultStyle(style_);
    // loaded_ keeps the style as read from disk, or the defaults if the sheet cannot be read.
    // accept writes inc.css only when the controls differ from it.
    ReadIncCss(style_, store_.Folder() / "inc.css");
    loaded_ = style_;
    ShowStyle(style_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CInCSettingsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CInCSettingsDlg::reject);
}

void CInCSettingsDlg::ShowStyle(const InCStyle& style)
{
    // A copy is needed because ColourField takes a non-const style.
    InCStyle shown = style;
    text_->CreateFontSample(QString::fromStdString(shown.fontFamily), shown.styleBits, shown.fontSize, shown.textColour,
                            shown.background, false);
    for (int i = 0; i < 5; ++i)
        colours_[i]->CreateColourBox(*ColourField(shown, i), false);
    padding_->setValue(shown.padding);
}

InCStyle CInCSettingsDlg::ReadControls() const
{
    // Starts from style_, so fields that have no control keep the values read from the sheet.
    InCStyle style = style_;
    QString face;
    uint32_t flags = 0;
    int size = 0;
    text_->GetFont(face, flags, size);
    style.fontFamily = face.toStdString();
    style.styleBits = flags;
    style.fontSize = size;
    style.textColour = text_->GetColour(0);
    for (int i = 0; i < 5; ++i)
        *ColourField(style, i) = colours_[i]->GetColour(0);
    style.padding = padding_->value();
    return style;
}

// Each file the dialog writes goes whole through a temporary file, and only when it changes. One the
// disk refuses keeps its old copy and is told; the dialog stays open with the user's choices, to be
// confirmed again once there is room or given up with Cancel.
void CInCSettingsDlg::accept()
{
    // The choices go into the members before any file is written. After a failed write they are
    // still there when the user presses OK again.
    style_ = ReadControls();
    for (size_t i = 0; i < choices_.categories.size(); ++i)
        choices_.categories[i].second = categories_[i]->isChecked();
    choices_.surveys = surveys_->isChecked();
    const fs::path css = store_.Folder() / "inc.css";
    // loaded_ moves on only after a successful write. A retry after a failure compares against the
    // old copy and so writes again.
    if (!(style_ == loaded_)) {
        if (!WriteIncCss(style_, css)) {
            TellFileUnsaved(css);
            return;
        }
        loaded_ = style_;
        styleChanged_ = true;
    }
    // The disabled list is written only when it differs from what the folder holds now. Because of
    // the && short-circuit, no write is attempted when they match.
    const std::vector<std::string> disabled = DisabledCategoriesOf(choices_);
    if (disabled != ReadDisabledCategories(store_.Folder()) &&
        !WriteDisabledCategories(store_.Folder(), disabled)) {
        TellFileUnsaved(store_.Folder() / "disabled_categories.txt");
        return;
    }
    // The registry's own store tells of a failed save when the command ends.
    SetInfoCentreSettings(InCSettingsWord(onStartUp_->isChecked(), afterUpdate_->isChecked()));
    // Reached only when each file was written or needed no change.
    QDialog::accept();
}

// Other windows are refreshed only when accept wrote a new style. The auto-view refresh runs every
// time.
void AfterInCSettings(CInCStore& store, bool styleChanged)
{
    if (styleChanged)
        store.RefreshOtherWindows(0);
    store.RefreshAutoView(nullptr, true);
}

} // namespace qv
