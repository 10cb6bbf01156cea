// A criterion row of the control panel.
#include "datamining/ui/DMCriteriaDialog.h"

#include "datamining/CriteriaRange.h"
#include "datamining/CriterionValue.h"
#include "datamining/CriterionText.h"
#include "datamining/FilterEditing.h"
#include "datamining/ui/CriteriaRangeCtrl.h"
#include "datamining/ui/DMControl.h"
#include "shell/ui/RefusedKey.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace qv {
namespace {

// Pixel sizes for resizeEvent. kMargin is the outer margin. kButton is the side of each button and
// the strip's height. kFieldWidth is the least width of a bound field. kLine is the height of the
// wording, the axis buttons and the fields.
constexpr int kMargin = 4, kButton = 22, kFieldWidth = 76, kLine = 20;
// Room for a bound of the widest usual size, "-888888888.88", with the field's frame.
constexpr const char* kWidestBound = "-888888888.88";
constexpr int kFieldFrame = 10;
// Far beyond any bound a criterion shows, so that a shown bound always stays editable.
constexpr double kBoundFieldMost = 1e15;
// Repaint indexes this with the criterion's mode taken modulo 3, as it does ModeIcon's argument,
// so the index stays within the three tips.
constexpr const char* kModeTips[3] = {"Criteria disabled", "Partial filtering", "Full filtering"};

// The mode button's picture: a funnel, empty and struck through when disabled, half filled for partial
// filtering, filled for full filtering.
QIcon ModeIcon(int mode)
{
    // A transparent 16×16 pixmap, so only the drawn funnel shows on the button.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A wide top edge from x 1 to 14 narrows at y 8 into a stem from x 6 to 9 that runs down to y
    // 14.
    const QPolygon funnel({QPoint(1, 2), QPoint(14, 2), QPoint(9, 8), QPoint(9, 14), QPoint(6, 14), QPoint(6, 8)});
    p.setPen(QPen(Qt::black, 1));
    // Only full filtering sets a brush; the painter's default brush is none, so the other modes
    // draw an outline only.
    if (mode == 2)
        p.setBrush(QColor(0, 0, 160));
    p.drawPolygon(funnel);
    // Partial filtering fills just the stem, x 6 to 9 and y 8 to 13, leaving the wide top empty.
    if (mode == 1)
        p.fillRect(QRect(6, 8, 4, 6), QColor(0, 0, 160));
    // Disabled: a red two-pixel stroke from bottom left to top right across the empty funnel.
    if (mode == 0) {
        p.setPen(QPen(QColor(192, 0, 0), 2));
        p.drawLine(2, 14, 14, 2);
    }
    return QIcon(pixmap);
}

// The numeric id becomes the object name. With no focus policy, clicking a button does not take
// the focus from a bound field.
QToolButton* Button(QWidget* parent, int id, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::number(id));
    b->setText(text);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// The short form (false) goes on the row; Repaint puts the long form (true) in the tooltip.
QString RowWording(const DMCriterion& criterion)
{
    return QString::fromLatin1(DescribeCriterion(criterion, false).c_str()).replace(QStringLiteral("&"), QStringLiteral("&&"));
}

CDM_CriteriaDialog::CDM_CriteriaDialog(CDM_Control& panel, QWidget* parent)
    : QWidget(parent), panel_(panel), lower_(new QLineEdit(this)), upper_(new QLineEdit(this)),
      wording_(new QLabel(this)), range_(new CCriteriaRangeCtrl(this)), mode_(Button(this, 1943, {})),
      delete_(Button(this, 1936, QStringLiteral("X")))
{
    setObjectName(QStringLiteral("578"));
    lower_->setObjectName(QStringLiteral("1890"));
    upper_->setObjectName(QStringLiteral("1891"));
    // Both fields accept any number within ±kBoundFieldMost. Whether it fits the criterion is
    // checked only once editing finishes, in BoundEdited.
    for (QLineEdit* bound : {lower_, upper_})
        TakeNumber(*bound, -kBoundFieldMost, kBoundFieldMost, 6);
    wording_->setObjectName(QStringLiteral("1904"));
    wording_->setTextFormat(Qt::PlainText);
    // Each axis button's id is also the command it runs. The order X, Y, Z must match the
    // FilterAxis order that Repaint uses with the same index a.
    const std::pair<int, const char*> axes[3] = {{1909, "X"}, {1919, "Y"}, {1910, "Z"}};
    for (int a = 0; a < 3; ++a) {
        axes_[a] = Button(this, axes[a].first, QString::fromLatin1(axes[a].second));
        axes_[a]->setCheckable(true);
        // index_ is read at click time, so reattaching the row to another criterion needs no new
        // connections.
        connect(axes_[a], &QToolButton::clicked, this, [this, a] {
            panel_.RunCommand(a == 0 ? 1909 : a == 1 ? 1919 : 1910, index_);
        });
    }
    delete_->setToolTip(QStringLiteral("Delete this criteria"));
    connect(mode_, &QToolButton::clicked, this, [this] { panel_.RunCommand(1943, index_); });
    connect(delete_, &QToolButton::clicked, this, [this] { panel_.RunCommand(1936, index_); });
    connect(lower_, &QLineEdit::editingFinished, this, [this] { BoundEdited(true); });
    connect(upper_, &QLineEdit::editingFinished, this, [this] { BoundEdited(false); });
    // A drag writes both bounds (the other one brought within the data), so both fields follow.
    connect(range_, &CCriteriaRangeCtrl::boundMoved, this, [this] {
        ShowBound(true);
        ShowBound(false);
    });
    connect(range_, &CCriteriaRangeCtrl::rangeChanged, this, [this] { panel_.RangeChanged(true); });
}

// Null when not attached, for a negative index, or for an index past the end, as when criteria
// were removed while the row was still attached. The pointer goes into the filter's vector, so
// callers fetch it again rather than keep it.
DMCriterion* CDM_CriteriaDialog::criterion() const
{
    if (!filter_ || index_ < 0 || size_t(index_) >= filter_->criteria.size())
        return nullptr;
    return &filter_->criteria[size_t(index_)];
}

void CDM_CriteriaDialog::Attach(DMFilter* filter, int index)
{
    filter_ = filter;
    index_ = index;
    Repaint();
}

void CDM_CriteriaDialog::ShowBound(bool lower)
{
    const DMCriterion* c = criterion();
    QLineEdit* field = lower ? lower_ : upper_;
    // With no criterion the field is cleared. The cursor goes to 0 so the start of a long number
    // stays in view.
    field->setText(c ? BoundText(*c, lower) : QString());
    field->setCursorPosition(0);
}

QString CDM_CriteriaDialog::BoundText(const DMCriterion& c, bool lower)
{
    const double bound = lower ? FieldLowerBound(c) : FieldUpperBound(c);
    // The stored bound is scaled for showing, passed through float and written with two decimals.
    // BoundEdited compares the field's text with this to tell an untouched field.
    return FigureText(double(float(bound * CriterionShownScale(c))), 2);
}

int CDM_CriteriaDialog::FieldWidth() const
{
    // Example: if the widest bound measures 80 pixels, the field is 90 wide. Anything narrower
    // than 66 falls back to 76.
    return std::max(kFieldWidth, lower_->fontMetrics().horizontalAdvance(QString::fromLatin1(kWidestBound)) + kFieldFrame);
}

void CDM_CriteriaDialog::Repaint()
{
    DMCriterion* c = criterion();
    // The strip gets the criterion, or null, before the early return, so it is cleared along with
    // the fields.
    range_->SetData(c);
    ShowBound(true);
    ShowBound(false);
    if (!c) {
        wording_->clear();
        return;
    }
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    font.setBold(true);
    font.setUnderline(c->inverted != 0);
    wording_->setFont(font);
    wording_->setText(RowWording(*c));
    wording_->setToolTip(QString::fromLatin1(DescribeCriterion(*c, true).c_str()));
    for (int a = 0; a < 3; ++a)
        axes_[a]->setChecked(AxisCriterionIndex(*filter_, FilterAxis(a)) == index_);
    mode_->setIcon(ModeIcon(c->mode % 3));
    mode_->setToolTip(QString::fromLatin1(kModeTips[c->mode % 3]));
    range_->SetLocked(c->mode != 0 ? 1 : 0);
    update();
}

void CDM_CriteriaDialog::BoundEdited(bool lower)
{
    DMCriterion* c = criterion();
    if (!c)
        return;
    QLineEdit* field = lower ? lower_ : upper_;
    // Leaving a field unchanged keeps the stored bound, an open one included.
    if (field->text() == BoundText(*c, lower))
        return;
    const std::optional<double> typed = NumberInField(*field);
    // Typed text is divided by the shown scale to get back to stored units. With a scale of 100,
    // typing 5 gives 0.05. Unreadable text gives no value, and the condition below refuses it.
    const double value = typed.value_or(0) / CriterionShownScale(*c);
    if (typed && (lower ? AcceptLowerBound(*c, value) : AcceptUpperBound(*c, value))) {
        Repaint();
        panel_.RangeChanged(true);
        return;
    }
    // The field shows the stored bound again, and says why the typed one was not taken.
    const QString tip = typed ? BoundRefusal(*c, lower) : QString::fromLatin1(kNumberFieldTip);
    ShowBound(lower);
    // Told once the focus has moved on: a tip shown as the focus leaves the field would be hidden at
    // once by the control that takes it.
    QTimer::singleShot(0, field, [field, tip] { TellRefusedKey(*field, tip); });
}

QString CDM_CriteriaDialog::BoundRefusal(const DMCriterion& c, bool lower)
{
    const double scale = CriterionShownScale(c);
    // The limits are written in the same scaled, two-decimal form as the fields, so they match
    // what the user sees.
    auto shown = [scale](double v) { return FigureText(double(float(v * scale)), 2); };
    if (lower) {
        return QStringLiteral("Not taken: the lower value must be at least %1, the data's lowest, and below the upper value %2.")
            .arg(shown(c.dataMin), shown(ShownUpperBound(c)));
    }
    return QStringLiteral("Not taken: the upper value must be above the lower value %1 and at most %2, the data's highest.")
        .arg(shown(ShownLowerBound(c)), shown(c.dataMax));
}

void CDM_CriteriaDialog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    // Example, width 330: x starts at 260. The wording spans 4 to 258, and X, Y and Z sit at 260,
    // 282 and 304. stripRight is 280, so the strip runs from 4 to 280, with mode at 282 and delete
    // at 304. The upper field ends at the strip's right edge.
    int x = w - kMargin - 3 * kButton;
    wording_->setGeometry(kMargin, 2, x - kMargin - 2, kLine);
    for (QToolButton* b : axes_) {
        b->setGeometry(x, 2, kButton, kLine);
        x += kButton;
    }
    const int stripRight = w - kMargin - 2 * kButton - 2;
    range_->setGeometry(kMargin, 25, stripRight - kMargin, kButton);
    mode_->setGeometry(stripRight + 2, 25, kButton, kButton);
    delete_->setGeometry(stripRight + 2 + kButton, 25, kButton, kButton);
    const int fieldWidth = FieldWidth();
    lower_->setGeometry(kMargin, 50, fieldWidth, kLine);
    upper_->setGeometry(stripRight - fieldWidth, 50, fieldWidth, kLine);
    // The strip is given the criterion again after its geometry has changed.
    if (DMCriterion* c = criterion())
        range_->SetData(c);
}

void CDM_CriteriaDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    // A divider along the bottom edge separates stacked rows.
    p.drawLine(0, height() - 1, width(), height() - 1);
}

void CDM_CriteriaDialog::contextMenuEvent(QContextMenuEvent* event)
{
    // An empty row passes -1, which brings up the panel's own menu instead of a criterion's.
    panel_.ShowContextMenu(criterion() ? index_ : -1, event->globalPos());
}

void CDM_CriteriaDialog::mouseDoubleClickEvent(QMouseEvent*)
{
    // Double-clicking an empty row does nothing.
    if (criterion())
        panel_.RunCommand(26457, index_);
}

} // namespace qv
