// The moving-average dialogs.
#include "chartmodel/ui/MovAvgSettingsDlg.h"

#include "core/ConfigRecords.h"
#include "shell/ui/DialogHelp.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/RefusedKey.h"
#include "shell/ui/StyleButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Help topic number that InstallDialogHelp ties to the Help button.
constexpr uint32_t kMovAvgHelp = 86446;
// Averaging types in combo-box order; a line stores the chosen index, so ShowLines clamps a stored
// type to 0..4 to stay within these five names.
const QStringList kTypes = {QStringLiteral("Simple"), QStringLiteral("Exponential"), QStringLiteral("Weighted"),
                            QStringLiteral("Triangular"), QStringLiteral("Variable")};
// Deviation choices for Bollinger bands; the line keeps the index, not the figure, so index 2
// means 1.5, and ShowLines clamps to 0..5.
const QStringList kDeviations = {QStringLiteral("0.5"), QStringLiteral("1.0"), QStringLiteral("1.5"),
                                 QStringLiteral("2.0"), QStringLiteral("2.5"), QStringLiteral("3.0")};

// Sets the widget's object name to its decimal id and hands the widget back, so a control can be
// created, named and stored in one expression.
template <class W>
W* Named(W* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

// An ActionRole button is not tied to accepted or rejected, so each caller connects its clicked
// signal itself.
QPushButton* AddButton(QDialogButtonBox* box, const QString& text, int id)
{
    auto* b = box->addButton(text, QDialogButtonBox::ActionRole);
    b->setObjectName(QString::number(id));
    return b;
}

} // namespace

// Builds one row of controls per line. The Standard layout leaves the type, lag and band-detail
// pointers null, so ShowLines and ReadAndPack test advanced_ and FieldsTaken tests the width for
// null before touching them.
CMovAvgSettingsDlg::CMovAvgSettingsDlg(MovAvgSession& session, bool advanced, QWidget* parent)
    : QDialog(parent), session_(session), advanced_(advanced)
{
    setObjectName(QString::number(advanced ? 551 : 202));
    setWindowTitle(advanced ? QStringLiteral("Moving averages - Advanced") : QStringLiteral("Moving averages - Standard"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Periods"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Colour"), this), 0, 2);
    for (int i = 0; i < kMovAvgLines; ++i) {
        LineControls& c = controls_[size_t(i)];
        // Row 0 holds the column headings, so line i sits on row i + 1.
        int row = i + 1;
        QString name = advanced ? QStringLiteral("Mov. Av. %1").arg(i + 1) : QStringLiteral("Simple MA. %1").arg(i + 1);
        c.shown = Named(new QCheckBox(name, this), 1190 + i);
        c.period = Named(new QLineEdit(this), 1194 + i);
        TakeWholeNumber(*c.period, kMinAveragePeriod, kMaxAveragePeriod);
        c.period->setMaximumWidth(60);
        c.lineColour = Named(new CStyleButton(this), 1451 + i);
        c.lineColour->setFixedSize(90, 22);
        c.band = Named(new QCheckBox(QStringLiteral("Bollinger Bands"), this), 1629 + i);
        // Columns are counted as they fill, so the band box lands in column 3 on Standard and in
        // column 5 on Advanced.
        int col = 0;
        grid->addWidget(c.shown, row, col++);
        grid->addWidget(c.period, row, col++);
        grid->addWidget(c.lineColour, row, col++);
        if (advanced) {
            c.type = Named(new QComboBox(this), 1625 + i);
            c.type->addItems(kTypes);
            c.lagged1 = Named(new QCheckBox(QStringLiteral("Lagged"), this), 1645 + i);
            grid->addWidget(c.type, row, col++);
            grid->addWidget(c.lagged1, row, col++);
        }
        grid->addWidget(c.band, row, col++);
        if (advanced) {
            c.bandKind = Named(new QComboBox(this), 1633 + i);
            c.bandKind->addItems({QStringLiteral("Bollinger"), QStringLiteral("Envelope")});
            c.deviation = Named(new QComboBox(this), 1641 + i);
            c.deviation->addItems(kDeviations);
            c.width = Named(new QLineEdit(this), 1689 + i);
            TakeWholeNumber(*c.width, kMinEnvelopeWidth, kMaxEnvelopeWidth);
            c.width->setMaxLength(2);
            c.width->setMaximumWidth(40);
            c.widthLabel = Named(new QLabel(QStringLiteral("dev's"), this), 1122 + i);
            c.bandColour = Named(new CStyleButton(this), 1694 + i);
            c.bandColour->setFixedSize(90, 22);
            c.lagged2 = Named(new QCheckBox(QStringLiteral("Lagged"), this), 1702 + i);
            grid->addWidget(c.bandKind, row, col++);
            // Deviation and width share one cell because col is not advanced here; Relabel keeps
            // only one of them visible, chosen by band kind.
            grid->addWidget(c.deviation, row, col);
            grid->addWidget(c.width, row, col++);
            grid->addWidget(c.widthLabel, row, col++);
            grid->addWidget(c.bandColour, row, col++);
            grid->addWidget(c.lagged2, row, col++);
            // These links exist only in Advanced, the only layout that has the combos Relabel
            // reads.
            connect(c.type, &QComboBox::currentIndexChanged, this, [this, i] { Relabel(i); });
            connect(c.bandKind, &QComboBox::currentIndexChanged, this, [this, i] { Relabel(i); });
        }
    }
    auto* buttons = new QDialogButtonBox(this);
    // Ok and Cancel reach the overridden accept and reject, which check and write, or restore, the
    // setting.
    auto* ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("1"));
    auto* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(AddButton(buttons, QStringLiteral("Default"), 3), &QPushButton::clicked, this, [this] { Default(); });
    connect(AddButton(buttons, QStringLiteral("Preview"), 18127), &QPushButton::clicked, this, [this] { Preview(); });
    auto* help = AddButton(buttons, QStringLiteral("Help"), 57670);
    InstallDialogHelp(*this, kMovAvgHelp, help);
    // Only one switch button is made, and it points at the other dialog; Switch closes this one so
    // that RunMovingAverageDialogs opens that one.
    QPushButton* other = advanced ? AddButton(buttons, QStringLiteral("<< Basic"), 1639)
                                  : AddButton(buttons, QStringLiteral("Advanced >>"), 26384);
    connect(other, &QPushButton::clicked, this, [this] { Switch(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // Lines are unpacked from the session's working words, not from the setting, so edits packed
    // by the other dialog before a switch appear here.
    for (int i = 0; i < kMovAvgLines; ++i)
        lines_[size_t(i)] = UnpackMovAvgLine(session_.working, i);
    ShowLines();
}

// Copies lines_ into the controls, drawing colours against the session background. Standard sets
// only the four shared controls, and lines_ keeps its Advanced fields as they were unpacked.
void CMovAvgSettingsDlg::ShowLines()
{
    for (int i = 0; i < kMovAvgLines; ++i) {
        const MovAvgLine& l = lines_[size_t(i)];
        LineControls& c = controls_[size_t(i)];
        c.shown->setChecked(l.shown);
        c.period->setText(WholeFigureText(l.period));
        c.lineColour->CreateFromPackedStyle(l.linePen, session_.background, false);
        c.band->setChecked(l.bandShown);
        if (!advanced_)
            continue;
        // Clamping keeps every stored value selectable: a stored type of 7 shows as index 4,
        // Variable.
        c.type->setCurrentIndex(std::clamp(l.type, 0, 4));
        c.lagged1->setChecked(l.lagged1);
        c.bandKind->setCurrentIndex(l.envelope ? 1 : 0);
        c.deviation->setCurrentIndex(std::clamp(l.deviation, 0, 5));
        c.width->setText(WholeFigureText(l.envelopeWidth));
        c.bandColour->CreateFromPackedStyle(l.bandPen, session_.background, false);
        c.lagged2->setChecked(l.lagged2);
        // Relabel comes last, once the type and band kind it reads have been set.
        Relabel(i);
    }
}

// Matches a row's texts to its combos: the show box takes the type's name, and a band kind of
// Envelope (index 1) renames the band box, shows the width field in place of the deviation choice
// and labels it %.
void CMovAvgSettingsDlg::Relabel(int i)
{
    LineControls& c = controls_[size_t(i)];
    // QStringList::value returns an empty string for index -1, so a combo with no choice leaves
    // the box unlabelled.
    c.shown->setText(kTypes.value(c.type->currentIndex()));
    bool envelope = c.bandKind->currentIndex() == 1;
    c.band->setText(envelope ? QStringLiteral("Envelopes") : QStringLiteral("Bollinger Bands"));
    c.widthLabel->setText(envelope ? QStringLiteral("%") : QStringLiteral("Dev's"));
    c.deviation->setVisible(!envelope);
    c.width->setVisible(envelope);
}

// Reads every row into lines_ and packs each into the working words. Standard reads only the show
// box, period, colour and band box, so the Advanced fields it packs are the ones unpacked earlier.
void CMovAvgSettingsDlg::ReadAndPack()
{
    for (int i = 0; i < kMovAvgLines; ++i) {
        MovAvgLine& l = lines_[size_t(i)];
        const LineControls& c = controls_[size_t(i)];
        l.shown = c.shown->isChecked();
        // Preview, Switch and accept all call FieldsTaken first, so the field holds a whole number
        // here.
        l.period = ReadWholeNumberField(*c.period);
        // Colour and style bits are OR-ed into one pen word, the form that CreateFromPackedStyle
        // reads back.
        l.linePen = c.lineColour->GetColour(0) | c.lineColour->GetPackedStyle();
        l.bandShown = c.band->isChecked();
        if (advanced_) {
            l.type = c.type->currentIndex();
            l.lagged1 = c.lagged1->isChecked();
            l.envelope = c.bandKind->currentIndex() == 1;
            l.deviation = c.deviation->currentIndex();
            l.envelopeWidth = ReadWholeNumberField(*c.width);
            l.bandPen = c.bandColour->GetColour(0) | c.bandColour->GetPackedStyle();
            l.lagged2 = c.lagged2->isChecked();
        } else {
            // The Standard dialog has no band colours: each band takes its line's.
            l.bandPen = l.linePen;
        }
        PackMovAvgLine(session_.working, i, l);
        // Unpacking again puts into lines_ what the working words actually kept, so a period
        // packed beyond its range returns adjusted, and ShowLines after Preview displays the
        // stored figure.
        l = UnpackMovAvgLine(session_.working, i);
    }
}

// Copies the working words into the setting, when there is one, and tells the views. It leaves
// cancelCopy alone, so Cancel can still undo the write.
void CMovAvgSettingsDlg::Write()
{
    if (session_.setting != nullptr)
        WriteMovAvgWords(*session_.setting, session_.working);
    if (session_.notify)
        session_.notify();
}

bool CMovAvgSettingsDlg::FieldsTaken()
{
    // A period or width past its range is brought within it when the line is packed; only what is no
    // whole number ("12.5", "-") is refused, never read as another figure.
    for (const LineControls& c : controls_) {
        // On Standard the width is null, hence the null test. A width hidden because the band is
        // Bollinger is skipped by isVisibleTo.
        for (QLineEdit* field : {c.period, c.width}) {
            if (field && field->isVisibleTo(this) && !WholeNumberInField(*field)) {
                RefuseField(*field, QStringLiteral("Please enter an integer."));
                return false;
            }
        }
    }
    return true;
}

// Writes the rows to the setting without closing, then redraws them from what was packed.
void CMovAvgSettingsDlg::Preview()
{
    if (!FieldsTaken())
        return;
    ReadAndPack();
    ShowLines();
    Write();
}

// Replaces only lines_ and the controls. Nothing is packed until Preview, OK or a switch, so
// Cancel after Default leaves the setting as it was opened.
void CMovAvgSettingsDlg::Default()
{
    for (int i = 0; i < kMovAvgLines; ++i)
        lines_[size_t(i)] = DefaultMovAvgLine(i, session_.intraday);
    ShowLines();
}

// Packs the rows into the working words, flips the remembered dialog choice and closes through
// QDialog::accept, bypassing this class's accept so nothing is written to the setting yet.
void CMovAvgSettingsDlg::Switch()
{
    if (!FieldsTaken())
        return;
    ReadAndPack();
    MovAvgAdvancedChosen() = !advanced_;
    switched_ = true;
    QDialog::accept();
}

void CMovAvgSettingsDlg::accept()
{
    if (!FieldsTaken())
        return;
    ReadAndPack();
    Write();
    QDialog::accept();
}

// Puts back the words read when the command began, which undoes every Preview made in either
// dialog, and then tells the views.
void CMovAvgSettingsDlg::reject()
{
    session_.working = session_.cancelCopy;
    if (session_.setting != nullptr)
        WriteMovAvgWords(*session_.setting, session_.cancelCopy);
    if (session_.notify)
        session_.notify();
    QDialog::reject();
}

// cancelCopy is taken once, before the first dialog, so it outlasts every switch. Without a
// setting, the session's words are used as the caller left them.
int RunMovingAverageDialogs(MovAvgSession& session, QWidget* parent)
{
    if (session.setting != nullptr) {
        session.working = ReadMovAvgWords(*session.setting);
        session.cancelCopy = session.working;
    }
    for (;;) {
        // A fresh dialog is built on each pass, Advanced or Standard according to the choice that
        // Switch just flipped.
        CMovAvgSettingsDlg dialog(session, MovAvgAdvancedChosen(), parent);
        int result = RunModalDialog(dialog);
        // Switch closes its dialog as Accepted, but that result is dropped here and the loop goes
        // on.
        if (!dialog.switched())
            return result;
    }
}

} // namespace qv
