#pragma once

// The fault level against the source level, drawn in strokes and text.

#include <QRectF>
#include <QSizeF>

#include "sheet/sheet.h"

class QPainter;
class QTextDocument;

namespace sheet {

// Drawn in `dpi` units of the painter to the inch; nothing for a plot that
// cannot be placed (PlotCanBePlaced).
void PaintPlot(QPainter& painter, const QRectF& rect, const SourcePlot& plot, qreal dpi);
// The plot as wide as 6.5 inches, or the text column on paper where that is
// narrower.
QSizeF PlotSize(QTextDocument* document);

}  // namespace sheet
