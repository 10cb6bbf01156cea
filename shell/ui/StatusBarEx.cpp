// Status bar panes and the feed-level pane.
#include "shell/ui/StatusBarEx.h"

#include "platform/qt/QtText.h"
#include "shell/FeedLevelPane.h"
#include "shell/StatusPaneTexts.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace qv {
namespace {

// The word is laid out with red in the low byte, then green, then blue: 0x0000FF is red and
// 0xFF0000 is blue.
QColor FromColourWord(uint32_t bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

// A text wider than its pane of fixed width is read whole in the pane's tooltip.
void ShowWholeTextAsTip(QLabel& label)
{
    const QMargins m = label.contentsMargins();
    // The room is the fixed maximum width less the margins and frames. A stretching pane has
    // QWIDGETSIZE_MAX here, so its text never counts as cut.
    const int room = label.maximumWidth() - m.left() - m.right() - 2 * label.frameWidth();
    const bool cut = label.fontMetrics().horizontalAdvance(label.text()) > room;
    // The tip is cleared when the text fits, so an old tip never outlives a longer text.
    label.setToolTip(cut ? label.text() : QString());
}

} // namespace

CStatusBarEx::CStatusBarEx(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar"));
    setSizeGripEnabled(true);
}

bool CStatusBarEx::SetPanes(const QVector<int>& ids, const QVector<int>& widths)
{
    // Mismatched or empty lists leave the existing panes untouched.
    if (ids.size() != widths.size() || ids.isEmpty())
        return false;
    for (QWidget* pane : panes_) {
        removeWidget(pane);
        delete pane;
    }
    panes_.clear();
    for (qsizetype i = 0; i < ids.size(); ++i) {
        QWidget* pane = nullptr;
        // kLevelPaneId makes a painted feed-level pane, not a label. The text functions skip it
        // because their qobject_cast to QLabel fails.
        if (ids[i] == kLevelPaneId) {
            pane = new CFeedLevelPane(this);
        } else {
            auto* label = new QLabel(this);
            label->setContentsMargins(4, 0, 4, 0);
            if (ids[i] != 0)
                label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            pane = label;
        }
        pane->setMinimumWidth(widths[i]);
        // Id 0 is the unframed pane that stretches in the normal area. Every other id gets a
        // fixed-width permanent pane on the right. Pane indexes follow the order of ids.
        if (ids[i] == 0) {
            addWidget(pane, 1);
        } else {
            pane->setFixedWidth(widths[i]);
            addPermanentWidget(pane);
        }
        panes_.push_back(pane);
    }
    return true;
}

void CStatusBarEx::SetPaneText(int index, const QString& text)
{
    auto* label = qobject_cast<QLabel*>(Pane(index));
    if (!label)
        return;
    label->setText(text);
    // Back to the pane's own width after a wider text.
    if (label->minimumWidth() != label->maximumWidth() && label->maximumWidth() != QWIDGETSIZE_MAX)
        label->setFixedWidth(label->minimumWidth());
    ShowWholeTextAsTip(*label);
}

void CStatusBarEx::FitPaneText(int index, const QString& text)
{
    auto* label = qobject_cast<QLabel*>(Pane(index));
    // Stretching and non-label panes fall back to the plain setter.
    if (!label || label->maximumWidth() == QWIDGETSIZE_MAX) {
        SetPaneText(index, text);
        return;
    }
    label->setText(text);
    const QMargins m = label->contentsMargins();
    // For example, text 120 px wide, with margins of 4 + 4 and a frame of 1 on each side, gives
    // 120 + 8 + 2 + 2 = 132. The minimum width still applies if it is larger.
    const int wanted = label->fontMetrics().horizontalAdvance(text) + m.left() + m.right() + 2 * label->frameWidth() + 2;
    label->setMaximumWidth(std::max(label->minimumWidth(), wanted));
    // A frame too narrow for the widened pane still lets the text be read whole.
    label->setToolTip(text);
}

QString CStatusBarEx::PaneText(int index) const
{
    auto* label = qobject_cast<QLabel*>(Pane(index));
    return label ? label->text() : QString();
}

QWidget* CStatusBarEx::Pane(int index) const
{
    // An out-of-range index gives null, which every caller treats as "nothing to do".
    return index >= 0 && index < panes_.size() ? panes_[index] : nullptr;
}

void ShowDetailStatusPanes(ShareList* list, CStatusBarEx& bar, int32_t columnCode, bool indexFlag)
{
    // This relies on SetPanes having made panes 1 and 2 labels; otherwise these calls do nothing.
    bar.SetPaneText(1, FromCp1252(FormatSharePaneText(list, columnCode, indexFlag)));
    bar.SetPaneText(2, FromCp1252(FormatMarketPaneText(list)));
}

CFeedLevelPane::CFeedLevelPane(QWidget* parent) : QWidget(parent) { setFixedHeight(16); }

void CFeedLevelPane::paintEvent(QPaintEvent*)
{
    const FeedLevels& levels = CurrentFeedLevels();
    QPainter p(this);
    // The blocks are drawn in a 12 px band centred in the 16 px pane, starting at y = (16 − 12) /
    // 2 = 2.
    int top = (height() - 12) / 2;
    for (const LevelBlock& b : FeedLevelBlocks(levels.wanted, levels.inUse, levels.connectionState))
        p.fillRect(b.x, top + b.top, b.width, b.bottom - b.top, FromColourWord(b.colour));
}

} // namespace qv
