#pragma once

// The units the sheet is laid out and painted in, on screen and on paper,
// and the fonts measured in them.

#include <QFont>
#include <QtGlobal>

class QImage;
class QPainter;
class QTextDocument;

namespace sheet {

// Every side of a printed page, within what printers reach.
constexpr qreal kMarginMm = 15;
// The size of a figure's words: the diagram's labels, the plot's axes.
constexpr double kLabelPoints = 7.5;

// The dots per inch a document is laid out at: its paint device's, or the
// screen's.
qreal DocumentDpi(QTextDocument* document);
// The pixels to the inch of a length the text layout takes in pixels: the
// screen's, as Qt's layout counts them.
qreal LayoutPixelDpi();
// A font of `points` for a painter whose units are `units_per_inch`.
QFont FontFor(const QPainter& painter, qreal units_per_inch, qreal points, bool bold = false);
void SetDpi(QImage& image, qreal dpi);
// A device of the paper's own units for laying the sheet out: 1200 to the
// inch, whatever the printer's or the PDF's resolution.
QImage PaperUnits();

}  // namespace sheet
