// Drawing steps of a list table on a QPainter.
#include "lists/ui/ListPainter.h"

#include "core/PackedPen.h"
#include "core/ViewSettings.h"
#include "core/ui/PenSelect.h"
#include "lists/ListStyle.h"
#include "lists/ui/ListArrows.h"
#include "platform/qt/QtText.h"

#include <QPainter>
#include <QPolygon>

namespace qv {

int QtTextMetrics::TextWidth(std::string_view text) const
{
    // The view is copied into a std::string before the CP1252 decoding, then measured with the
    // held metrics.
    return metrics_.horizontalAdvance(FromCp1252(std::string(text)));
}

// Builds eight fonts indexed by three bits: 1 adds weight, 2 italic, 4 underline, each layered
// over the style's own flags. A positive pixel size overrides the scaled point size.
ListFonts MakeListFonts(const ListStyle& style, int pixelSizeOverride)
{
    QFont base(FromCp1252(style.face));
    // The designs' point sizes are what the default list scale ("90%") shows; "80%" and "100%" draw
    // them smaller and larger in the same proportion.
    if (pixelSizeOverride > 0)
        base.setPixelSize(pixelSizeOverride);
    else
        base.setPointSizeF(double(style.pointSize) * kDefaultListScaleDivisor / ListScaleDivisor());
    // fontFlags uses the same three bits (1 bold, 2 italic, 4 underline) for the base font.
    bool boldBase = style.fontFlags & 1;
    base.setWeight(boldBase ? QFont::Bold : QFont::Normal);
    base.setItalic(style.fontFlags & 2);
    base.setUnderline(style.fontFlags & 4);
    ListFonts fonts;
    for (int k = 0; k < 8; ++k) {
        QFont f = base;
        // The bold bit raises the weight one step: Normal becomes Bold, and an already bold base
        // becomes Black, so the variant still differs. Bits 2 and 4 only add italic and underline
        // and never remove the base's. Index 5, for example, is the heavier weight with underline.
        if (k & 1)
            f.setWeight(boldBase ? QFont::Black : QFont::Bold);
        if (k & 2)
            f.setItalic(true);
        if (k & 4)
            f.setUnderline(true);
        fonts[size_t(k)] = f;
    }
    return fonts;
}

void DrawPartnerEmblem(QPainter& painter, int x, int y)
{
    // A round badge with a tick: the partner's mark over its column.
    painter.save();
    // The badge fills a 32 by 32 area from (x, y), with the circle inset by 2. Save and restore
    // keep antialiasing, pen and brush from leaking into later ops.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20, 60, 130), 2));
    painter.setBrush(QColor(230, 238, 250));
    painter.drawEllipse(QRect(x + 2, y + 2, 28, 28));
    painter.setPen(QPen(QColor(20, 120, 40), 3));
    painter.drawPolyline(QPolygon({QPoint(x + 9, y + 16), QPoint(x + 14, y + 22), QPoint(x + 24, y + 10)}));
    painter.restore();
}

namespace {

void DrawLine(QPainter& painter, const PaintOp& op)
{
    uint32_t word = op.pen;
    // A non-negative lineStyle replaces bits 24 to 26 of the packed pen word, so style 2 sets
    // 0x02000000 and keeps the colour bits. A negative value keeps the pen's own style.
    if (op.lineStyle >= 0)
        word = (word & ~0x07000000u) | (uint32_t(op.lineStyle) << 24);
    PenObject pen;
    // The pen is selected and released around this single line.
    SelectPackedPen(painter, pen, word);
    painter.drawLine(op.x0, op.y0, op.x1, op.y1);
    ReleasePen(painter, pen);
}

} // namespace

void ReplayPaintOps(QPainter& painter, const std::vector<PaintOp>& ops, const ListFonts& fonts)
{
    for (const PaintOp& op : ops) {
        // x1 and y1 are exclusive ends, so x0 10 and x1 20 give a rectangle 10 wide. Ops replay in
        // order, and each op paints over earlier ones.
        QRect rect(QPoint(op.x0, op.y0), QPoint(op.x1 - 1, op.y1 - 1));
        switch (op.step) {
        case PaintStep::Fill: painter.fillRect(rect, ColourFromWord(op.colour)); break;
        case PaintStep::Frame:
            painter.setPen(ColourFromWord(op.colour));
            painter.setBrush(Qt::NoBrush);
            // A one-pixel outline drawn with drawRect covers one pixel beyond the rectangle's
            // width and height. The extra shrink keeps the frame inside the filled cell.
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
            break;
        case PaintStep::Line: DrawLine(painter, op); break;
        case PaintStep::Text: {
            // The font number is masked to 0 to 7, matching the eight ListFonts entries.
            painter.setFont(fonts[size_t(op.font & 7)]);
            painter.setPen(ColourFromWord(op.colour));
            // align 0 is left, 1 is right, and any other value is centred.
            int h = op.align == 0 ? Qt::AlignLeft : op.align == 1 ? Qt::AlignRight : Qt::AlignHCenter;
            painter.drawText(rect, h | Qt::AlignVCenter | Qt::TextSingleLine, FromCp1252(op.text));
            break;
        }
        case PaintStep::Arrow: DrawListArrow(painter, rect, op.arrow, op.colour, op.back); break;
        case PaintStep::Triangle: {
            painter.setPen(Qt::NoPen);
            painter.setBrush(ColourFromWord(op.colour));
            // The triangle's corners are the x,y pairs in points[0..5]. The brush is cleared
            // afterwards so later outlines stay unfilled.
            painter.drawPolygon(QPolygon({QPoint(op.points[0], op.points[1]), QPoint(op.points[2], op.points[3]),
                                          QPoint(op.points[4], op.points[5])}));
            painter.setBrush(Qt::NoBrush);
            break;
        }
        case PaintStep::Emblem: DrawPartnerEmblem(painter, op.x0, op.y0); break;
        }
    }
}

} // namespace qv
