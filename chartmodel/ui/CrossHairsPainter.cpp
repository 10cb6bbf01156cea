// The cross hairs inverted over the chart's picture.
#include "chartmodel/ui/CrossHairsPainter.h"

#include <QColor>
#include <QPainter>
#include <QRegion>

namespace qv {

void InvertCrossHairs(QPainter& painter, const std::vector<CrossHairLine>& lines, uint32_t xorColour)
{
    // Each pixel is inverted once, where the lines cross and where two panes share an edge.
    QRegion region;
    for (const CrossHairLine& line : lines)
        region += QRect(QPoint(line.left, line.top), QPoint(line.right, line.bottom));
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    for (const QRect& rect : region)
        painter.fillRect(rect, QColor(int(xorColour & 0xFF), int((xorColour >> 8) & 0xFF), int((xorColour >> 16) & 0xFF)));
    painter.restore();
}

} // namespace qv
