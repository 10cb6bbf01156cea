// The details view's dialogs, the share-dates dialog and the default range of a chart.
#include "lists/ui/DetailDialogs.h"

#include "core/DateText.h"
#include "lists/ui/ColumnDialogs.h"
#include "platform/MessageBox.h"
#include "shell/ui/DateEdit.h"
#include "shell/ui/DialogHelp.h"
#include "shell/ui/RefusedKey.h"
#include "shell/ui/StyleButton.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>

namespace qv {

namespace {

constexpr uint32_t kHelpBase = 0x20000;

template <typename W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

uint32_t FontFlags(const DetailDisplaySettings& s)
{
    return (s.bold ? 1u : 0u) | (s.italic ? 2u : 0u) | (s.underline ? 4u : 0u);
}

void Tell(const std::string& text) { ShowMessage(text, {}, MsgButtons::Ok, MsgIcon::Exclamation); }

} // namespace

// ---- Select the details to display

CSelectDetailsDlg::CSelectDetailsDlg(std::vector<uint8_t> selection, std::vector<QString> names, QWidget* parent)
    : QDialog(parent), names_(std::move(names)), included_(ReadDetailSelection(WriteDetailSelection(selection))),
      left_(Named(new QListWidget(this), "notIncluded")), right_(Named(new QListWidget(this), "included"))
{
    // The object name matches the id added to kHelpBase for this dialog's help topic; the display
    // design and default range dialogs follow the same pattern.
    setObjectName(QStringLiteral("384"));
    setWindowTitle(QStringLiteral("Select the details to display"));
    // Gives names_ exactly one entry per detail item, so fill can index it by item number: a
    // shorter list gains empty names and a longer one is cut.
    names_.resize(size_t(kDetailItemCount));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Details not included"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Details included"), this), 0, 2);
    grid->addWidget(left_, 1, 0, 8, 1);
    grid->addWidget(right_, 1, 2, 8, 1);
    // Each row of this table gives a button's label, the object name that button() later finds it
    // by, and the member called when it is clicked.
    struct Button {
        const char* text;
        const char* name;
        void (CSelectDetailsDlg::*action)();
    } buttons[] = {{">>", "allRight", &CSelectDetailsDlg::moveAllRight}, {">", "right", &CSelectDetailsDlg::moveRight},
                   {"<", "left", &CSelectDetailsDlg::moveLeft},         {"<<", "allLeft", &CSelectDetailsDlg::moveAllLeft},
                   {"up", "up", &CSelectDetailsDlg::moveUp},            {"down", "down", &CSelectDetailsDlg::moveDown},
                   {"Default", "default", &CSelectDetailsDlg::useDefault}};
    // The seven buttons go down the middle column in rows 1 to 7, beside the two lists that span
    // rows 1 to 8.
    int row = 1;
    for (const Button& b : buttons) {
        auto* push = Named(new QPushButton(QString::fromLatin1(b.text), this), b.name);
        connect(push, &QPushButton::clicked, this, b.action);
        grid->addWidget(push, row++, 1);
    }
    grid->addWidget(OkCancelHelpButtons(*this, kHelpBase + 384), 9, 0, 1, 3);
    connect(left_, &QListWidget::currentRowChanged, this, [this] { updateEnabling(); });
    connect(right_, &QListWidget::currentRowChanged, this, [this] { updateEnabling(); });
    // Starts with no current row in either list, so only Default is enabled.
    fill(-1, -1);
}

QPushButton* CSelectDetailsDlg::button(const char* name) const
{
    // updateEnabling dereferences the result, so each name asked for must be one of those in the
    // constructor's button table.
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

// Rebuilds both lists from included_: the left holds DetailItemsNotIncluded in its order, and the
// right holds included_ in display order.
void CSelectDetailsDlg::fill(int leftRow, int rightRow)
{
    left_->clear();
    right_->clear();
    for (uint8_t i : DetailItemsNotIncluded(included_))
        left_->addItem(names_[i]);
    for (uint8_t i : included_)
        right_->addItem(names_[i]);
    // Clamps each wanted row to the new list: asking for row 5 in a list of 3 items selects row 2,
    // and an empty list or -1 gives no current row.
    left_->setCurrentRow(std::min(leftRow, left_->count() - 1));
    right_->setCurrentRow(std::min(rightRow, right_->count() - 1));
    // Called directly so the buttons match the new rows even when setCurrentRow causes no row
    // change.
    updateEnabling();
}

// '>' and '>>' need a chosen left row, '<' and '<<' a chosen right row, 'up' any right row but the
// first and 'down' any right row but the last.
void CSelectDetailsDlg::updateEnabling()
{
    const bool leftChosen = left_->currentRow() >= 0;
    const int r = right_->currentRow();
    button("right")->setEnabled(leftChosen);
    button("allRight")->setEnabled(leftChosen);
    button("left")->setEnabled(r >= 0);
    button("allLeft")->setEnabled(r >= 0);
    button("up")->setEnabled(r > 0);
    button("down")->setEnabled(r >= 0 && r + 1 < right_->count());
}

void CSelectDetailsDlg::selectLeft(int row) { left_->setCurrentRow(row); }
void CSelectDetailsDlg::selectRight(int row) { right_->setCurrentRow(row); }

// Appends the chosen left item to the end of included_. Left [A,B,C] with row 1 moves B, and row 1
// then shows C, so repeated clicks keep moving the next item.
void CSelectDetailsDlg::moveRight()
{
    const int row = left_->currentRow();
    const auto left = DetailItemsNotIncluded(included_);
    if (row < 0 || size_t(row) >= left.size())
        return;
    included_.push_back(left[size_t(row)]);
    fill(row, int(included_.size()) - 1);
}

void CSelectDetailsDlg::moveLeft()
{
    const int row = right_->currentRow();
    if (row < 0 || size_t(row) >= included_.size())
        return;
    included_.erase(included_.begin() + row);
    // The right row stays where it was but is clamped: removing row 2 of 3 leaves row 1 chosen.
    fill(0, row);
}

void CSelectDetailsDlg::moveAllRight()
{
    // Appends the not-included items in the left list's order after those already included.
    for (uint8_t i : DetailItemsNotIncluded(included_))
        included_.push_back(i);
    fill(-1, 0);
}

void CSelectDetailsDlg::moveAllLeft()
{
    included_.clear();
    fill(0, -1);
}

void CSelectDetailsDlg::moveUp()
{
    const int row = right_->currentRow();
    // Row 0 cannot move up. After the swap, the selection follows the item to row - 1.
    if (row <= 0 || size_t(row) >= included_.size())
        return;
    std::swap(included_[size_t(row)], included_[size_t(row - 1)]);
    fill(left_->currentRow(), row - 1);
}

void CSelectDetailsDlg::moveDown()
{
    const int row = right_->currentRow();
    // The last row has no row below it, so size_t(row + 1) >= size stops it.
    if (row < 0 || size_t(row + 1) >= included_.size())
        return;
    std::swap(included_[size_t(row)], included_[size_t(row + 1)]);
    fill(left_->currentRow(), row + 1);
}

void CSelectDetailsDlg::useDefault()
{
    // Replaces the whole selection with DefaultDetailItems and clears both current rows.
    included_ = DefaultDetailItems();
    fill(-1, -1);
}

// ---- Display design

CDisplayDesignDlg::CDisplayDesignDlg(const DetailDisplaySettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings), whiteSpace_(Named(new QSlider(Qt::Horizontal, this), "whiteSpace")),
      labelSample_(Named(new CStyleButton(this), "labelText")), boxSample_(Named(new CStyleButton(this), "boxText"))
{
    setObjectName(QStringLiteral("225"));
    setWindowTitle(QStringLiteral("Display design"));
    // Five slider positions; WhiteSpaceOfSlider and SliderOfWhiteSpace convert between a position
    // and settings_.whiteSpace.
    whiteSpace_->setRange(0, 4);
    whiteSpace_->setPageStep(1);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("White space"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Less"), this), 0, 1);
    grid->addWidget(whiteSpace_, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("More"), this), 0, 3);
    // Both font samples start from the same face, flags and size, and setSettings at the end of
    // the constructor refreshes them again.
    labelSample_->CreateFontSample(QString::fromStdString(settings.face), FontFlags(settings), settings.points,
                                   settings.labelText, settings.labelBackground, false);
    boxSample_->CreateFontSample(QString::fromStdString(settings.face), FontFlags(settings), settings.points,
                                 settings.boxText, settings.boxBackground, false);
    for (CStyleButton* s : {labelSample_, boxSample_})
        s->setMinimumSize(100, 28);
    grid->addWidget(new QLabel(QStringLiteral("Label text"), this), 1, 0);
    grid->addWidget(labelSample_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Box text"), this), 1, 2);
    grid->addWidget(boxSample_, 1, 3);
    // bars_ alternates actual and forecast: an even i uses bars[i/2], an odd i uses
    // forecastBars[i/2]. For example, i = 5 is forecastBars[2], 'Dividend forecast', placed in
    // grid row 4 at column 3.
    const char* names[8] = {"profits", "profitsForecast", "eps", "epsForecast",
                            "dividend", "dividendForecast", "turnover", "turnoverForecast"};
    const char* texts[8] = {"Profits", "Profits forecast", "EPS", "EPS forecast",
                            "Dividend", "Dividend forecast", "Turnover", "Turnover forecast"};
    for (size_t i = 0; i < bars_.size(); ++i) {
        const uint32_t word = (i % 2) ? settings.forecastBars[i / 2] : settings.bars[i / 2];
        bars_[i] = Named(new CStyleButton(this), names[i]);
        // Each bar shows its packed word on the box background, which all bars share.
        bars_[i]->CreateFromPackedStyle(word, settings.boxBackground, false);
        bars_[i]->setMinimumSize(80, 20);
        grid->addWidget(new QLabel(QString::fromLatin1(texts[i]), this), 2 + int(i / 2), (i % 2) * 2);
        grid->addWidget(bars_[i], 2 + int(i / 2), (i % 2) * 2 + 1);
        // i is captured by value, so each bar's handler reads its own button.
        connect(bars_[i], &CStyleButton::styleChosen, this, [this, i] { readSamples(bars_[i]); });
    }
    for (CStyleButton* s : {labelSample_, boxSample_})
        connect(s, &CStyleButton::styleChosen, this, [this, s] { readSamples(s); });
    auto* defaults = Named(new QPushButton(QStringLiteral("Default"), this), "default");
    grid->addWidget(defaults, 6, 0);
    grid->addWidget(OkCancelHelpButtons(*this, kHelpBase + 225), 6, 1, 1, 3);
    connect(defaults, &QPushButton::clicked, this, &CDisplayDesignDlg::resetToDefault);
    // Only settings_ changes here; moving the slider redraws no sample.
    connect(whiteSpace_, &QSlider::valueChanged, this, [this](int p) { settings_.whiteSpace = WhiteSpaceOfSlider(p); });
    setSettings(settings);
}

DetailDisplaySettings CDisplayDesignDlg::settings() const { return settings_; }

void CDisplayDesignDlg::setSettings(const DetailDisplaySettings& settings)
{
    settings_ = settings;
    // When the position changes, the slider's signal stores WhiteSpaceOfSlider of that position
    // back into settings_.whiteSpace.
    whiteSpace_->setValue(SliderOfWhiteSpace(settings.whiteSpace));
    refreshSamples();
}

// Goes through the slider so its valueChanged connection updates settings_.
void CDisplayDesignDlg::setWhiteSpacePosition(int position) { whiteSpace_->setValue(position); }

void CDisplayDesignDlg::setLabelBackground(uint32_t colour)
{
    settings_.labelBackground = colour;
    refreshSamples();
}

void CDisplayDesignDlg::setBoxBackground(uint32_t colour)
{
    settings_.boxBackground = colour;
    refreshSamples();
}

void CDisplayDesignDlg::setFont(const QString& face, int points, bool bold, bool italic, bool underline)
{
    settings_.face = face.toStdString();
    settings_.points = points;
    settings_.bold = bold;
    settings_.italic = italic;
    settings_.underline = underline;
    refreshSamples();
}

void CDisplayDesignDlg::resetToDefault() { setSettings(DetailDisplaySettings{}); }

// bar counts in bars_ order (actual and forecast alternating) and is not range-checked; colour
// index 1 is the background.
uint32_t CDisplayDesignDlg::sampleBackground(int bar) const { return bars_[size_t(bar)]->GetColour(1); }

// The choice made through one sample: text and background colours, the font of either font sample
// (which all samples share), a bar's packed pen; a bar's background is the box background.
void CDisplayDesignDlg::readSamples(const CStyleButton* changed)
{
    // Every sample is read, not only the one that changed, so settings_ always mirrors all the
    // buttons.
    settings_.labelText = labelSample_->GetColour(0);
    settings_.labelBackground = labelSample_->GetColour(1);
    settings_.boxText = boxSample_->GetColour(0);
    // A font sample's change leaves the box background to the box sample. A bar's change makes
    // that bar's background the box background for every bar.
    const uint32_t boxBackground = changed->mode() == SampleMode::Font ? boxSample_->GetColour(1) : changed->GetColour(1);
    // Each bar's word is repacked as the low 24 bits of its pen colour ORed with its packed style.
    for (size_t i = 0; i < bars_.size(); ++i)
        ((i % 2) ? settings_.forecastBars[i / 2] : settings_.bars[i / 2]) =
            (bars_[i]->GetColour(0) & 0xFFFFFF) | bars_[i]->GetPackedStyle();
    // face stays empty unless a font sample changed, and setFont is skipped then, so a bar change
    // keeps the font. size starts at the current points in case GetFont leaves it alone.
    QString face;
    uint32_t flags = 0;
    int size = settings_.points;
    if (changed->mode() == SampleMode::Font)
        changed->GetFont(face, flags, size);
    // flags uses the bit layout of FontFlags: 1 is bold, 2 is italic and 4 is underline.
    if (!face.isEmpty())
        setFont(face, size, flags & 1, flags & 2, flags & 4);
    // Runs refreshSamples, which pushes the box background to every bar button.
    setBoxBackground(boxBackground);
}

// Pushes the whole of settings_ back to every sample; the bars take the box background.
void CDisplayDesignDlg::refreshSamples()
{
    const QString face = QString::fromStdString(settings_.face);
    for (CStyleButton* s : {labelSample_, boxSample_})
        s->SetFont(face, FontFlags(settings_), settings_.points);
    labelSample_->SetColour(settings_.labelText, settings_.labelBackground);
    boxSample_->SetColour(settings_.boxText, settings_.boxBackground);
    for (size_t i = 0; i < bars_.size(); ++i)
        bars_[i]->SetColourAndStyle((i % 2) ? settings_.forecastBars[i / 2] : settings_.bars[i / 2], settings_.boxBackground);
}

// ---- Share dates

CShareDatesDlg::CShareDatesDlg(const QString& shareName, std::vector<ShareDateRow> rows, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("689"));
    // A share with no name gets a fixed title instead.
    setWindowTitle(shareName.isEmpty() ? QStringLiteral("Unknown company") : shareName);
    auto* grid = new QGridLayout(this);
    const auto sorted = SortShareDates(std::move(rows));
    for (const ShareDateRow& r : sorted) {
        const QString date = QString::fromStdString(FormatDate(r.date));
        // The grid row is rows_.size() before the push, so grid rows and rowText indexes line up.
        grid->addWidget(new QLabel(QString::fromStdString(r.name), this), int(rows_.size()), 0);
        grid->addWidget(new QLabel(date, this), int(rows_.size()), 1);
        // rows_ keeps each row as 'name<TAB>date' for rowText.
        rows_.push_back(QString::fromStdString(r.name) + QLatin1Char('\t') + date);
    }
    // With no dates, one full-width row says so, and rowCount is 1, not 0.
    if (rows_.empty()) {
        grid->addWidget(new QLabel(QStringLiteral("No dates available"), this), 0, 0, 1, 2);
        rows_.push_back(QStringLiteral("No dates available"));
    }
    // The button sits in the row below the last text row. Being the default button, Enter closes
    // the dialog.
    auto* close = Named(new QPushButton(QStringLiteral("Close"), this), "2");
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    grid->addWidget(close, int(rows_.size()), 1);
    InstallControlHelp(*this);
    adjustSize();
}

// A row out of range gives an empty string.
QString CShareDatesDlg::rowText(int row) const { return row >= 0 && row < rowCount() ? rows_[size_t(row)] : QString(); }

void CShareDatesDlg::keyPressEvent(QKeyEvent* event)
{
    // Typing '>' closes the dialog as Close does; all other keys get QDialog's handling, so Esc
    // also closes it.
    if (event->text() == QStringLiteral(">")) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- Define the default range

CDefaultRangeDlg::CDefaultRangeDlg(std::array<uint8_t, kChartRangeBytes>& record, PackedDate latestStart,
                                   PackedDate latestEnd, PackedDate lastPrice, std::function<void()> apply,
                                   QWidget* parent)
    : QDialog(parent), record_(record), original_(record), lastPrice_(lastPrice), apply_(std::move(apply)),
      limited_(Named(new QCheckBox(QStringLiteral("Set limited range"), this), "limited")),
      countUsed_(Named(new QCheckBox(QStringLiteral("Previous"), this), "countUsed")),
      count_(Named(new QLineEdit(this), "count")),
      startUsed_(Named(new QCheckBox(QStringLiteral("Starting at date"), this), "startUsed")),
      endUsed_(Named(new QCheckBox(QStringLiteral("Ending at date"), this), "endUsed"))
{
    setObjectName(QStringLiteral("223"));
    setWindowTitle(QStringLiteral("Define the default range"));
    // Limits the count to 0 to 0xFFFF, which range() then casts to uint16_t.
    TakeWholeNumber(*count_, 0, 0xFFFF);
    // setRange at the end of the constructor loads this range into the controls.
    const ChartRange range = FillRangeDates(ReadChartRange(record), latestStart, latestEnd);
    auto* grid = new QGridLayout(this);
    grid->addWidget(limited_, 0, 0, 1, 4);
    grid->addWidget(countUsed_, 1, 0);
    grid->addWidget(count_, 1, 1);
    // A unit button's index 0 to 3 is the unit value that range() ORs into the flags.
    const char* unitNames[4] = {"days", "weeks", "months", "years"};
    const char* unitTexts[4] = {"Days", "Weeks", "Months", "Years"};
    for (int u = 0; u < 4; ++u) {
        units_[size_t(u)] = Named(new QRadioButton(QString::fromLatin1(unitTexts[u]), this), unitNames[u]);
        grid->addWidget(units_[size_t(u)], 2, u);
    }
    start_ = MakeDialogDateField(this, 1, range.start, "startDate");
    end_ = MakeDialogDateField(this, 2, range.end, "endDate");
    grid->addWidget(startUsed_, 3, 0);
    grid->addWidget(start_, 3, 1, 1, 3);
    grid->addWidget(endUsed_, 4, 0);
    grid->addWidget(end_, 4, 1, 1, 3);
    auto* preview = Named(new QPushButton(QStringLiteral("Preview"), this), "preview");
    grid->addWidget(preview, 5, 0);
    grid->addWidget(OkCancelHelpButtons(*this, kHelpBase + 223), 5, 1, 1, 3);
    connect(preview, &QPushButton::clicked, this, &CDefaultRangeDlg::preview);
    // Each of the four check boxes goes through switched, which may change the start and end
    // checks before the enabling is updated.
    for (QCheckBox* c : {limited_, countUsed_, startUsed_, endUsed_})
        connect(c, &QCheckBox::clicked, this, &CDefaultRangeDlg::switched);
    setRange(range);
}

void CDefaultRangeDlg::setRange(const ChartRange& range)
{
    limited_->setChecked(range.has(ChartRange::kLimited));
    countUsed_->setChecked(range.has(ChartRange::kCountUsed));
    startUsed_->setChecked(range.has(ChartRange::kStartUsed));
    endUsed_->setChecked(range.has(ChartRange::kEndUsed));
    count_->setText(WholeFigureText(range.count));
    // A unit above 3 selects Years.
    units_[size_t(std::min(range.unit(), 3))]->setChecked(true);
    // Keeps every flag bit that no control shows, so range() writes those bits back unchanged.
    unitFlags_ = uint16_t(range.flags & ~(ChartRange::kUnitMask | ChartRange::kLimited | ChartRange::kCountUsed |
                                          ChartRange::kStartUsed | ChartRange::kEndUsed));
    start_->date = range.start;
    start_->FormatDate(true);
    end_->date = range.end;
    end_->FormatDate(true);
    updateEnabling();
}

// Rebuilds a ChartRange from the controls and the kept bits. If no unit button is checked, the
// unit is 0 (days).
ChartRange CDefaultRangeDlg::range() const
{
    ChartRange r;
    r.flags = unitFlags_;
    for (int u = 0; u < 4; ++u) {
        if (units_[size_t(u)]->isChecked())
            r.flags = uint16_t(r.flags | u);
    }
    r.set(ChartRange::kLimited, limited_->isChecked());
    r.set(ChartRange::kCountUsed, countUsed_->isChecked());
    r.set(ChartRange::kStartUsed, startUsed_->isChecked());
    r.set(ChartRange::kEndUsed, endUsed_->isChecked());
    r.count = uint16_t(ReadWholeNumberField(*count_));
    // When the text cannot be read, ReadDate gives a false value and the date last stored in the
    // field is used.
    r.start = start_->ReadDate() ? start_->ReadDate() : start_->date;
    r.end = end_->ReadDate() ? end_->ReadDate() : end_->date;
    return r;
}

// ApplyRangeSwitches decides the result; only its start and end checks are copied back to the
// controls.
void CDefaultRangeDlg::switched()
{
    const ChartRange r = ApplyRangeSwitches(range());
    startUsed_->setChecked(r.has(ChartRange::kStartUsed));
    endUsed_->setChecked(r.has(ChartRange::kEndUsed));
    updateEnabling();
}

QString CDefaultRangeDlg::countLabel() const { return countUsed_->text(); }
bool CDefaultRangeDlg::countEnabled() const { return count_->isEnabled(); }
bool CDefaultRangeDlg::startEnabled() const { return start_->edit()->isEnabled(); }

// With 'Set limited range' off, every other control is disabled. The count and unit buttons need
// 'Previous' checked, and each date needs its own check box.
void CDefaultRangeDlg::updateEnabling()
{
    const bool on = limited_->isChecked();
    for (QCheckBox* c : {countUsed_, startUsed_, endUsed_})
        c->setEnabled(on);
    const bool count = on && countUsed_->isChecked();
    count_->setEnabled(count);
    for (QRadioButton* u : units_)
        u->setEnabled(count);
    start_->EnableWindow(on && startUsed_->isChecked());
    end_->EnableWindow(on && endUsed_->isChecked());
    // The count's label reads 'Following' while a start date is used and 'Previous' otherwise.
    countUsed_->setText(startUsed_->isChecked() ? QStringLiteral("Following") : QStringLiteral("Previous"));
}

bool CDefaultRangeDlg::checkAndStore()
{
    // Checks the range against lastPrice_. A swapped result is loaded back into the controls, and
    // any message is shown even when the range is accepted.
    const RangeCheck check = CheckChartRange(range(), lastPrice_);
    if (check.swapped)
        setRange(check.range);
    if (!check.message.empty())
        Tell(check.message);
    if (!check.accepted)
        return false;
    // Only an accepted range reaches the record, and apply_ then lets the caller act on it.
    WriteChartRange(check.range, record_);
    if (apply_)
        apply_();
    return true;
}

bool CDefaultRangeDlg::preview()
{
    const bool stored = checkAndStore();
    // Stays true once any preview has stored a range, even if a later preview is refused.
    previewed_ = previewed_ || stored;
    return stored;
}

void CDefaultRangeDlg::accept()
{
    // A refused range keeps the dialog open with its message shown.
    if (checkAndStore())
        QDialog::accept();
}

void CDefaultRangeDlg::reject()
{
    // Restores the bytes held when the dialog opened. apply_ runs again only when a preview
    // changed the record.
    record_ = original_;
    if (previewed_ && apply_)
        apply_();
    QDialog::reject();
}

} // namespace qv
