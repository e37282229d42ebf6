#include "sheet/paper_units.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTextDocument>

namespace sheet {

// The dots per inch a document is laid out at: its paint device's, or the
// screen's.
qreal DocumentDpi(QTextDocument* document) {
    const QPaintDevice* device = document->documentLayout()->paintDevice();
    if (device != nullptr) return device->logicalDpiX();
    return QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchX() : 96.0;
}

// The pixels to the inch of a length the text layout takes in pixels: the
// screen's, as Qt's layout counts them.
qreal LayoutPixelDpi() {
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi) || QGuiApplication::primaryScreen() == nullptr) return 96;
    return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
}

// A font of `points` for a painter whose units are `units_per_inch`: a painter
// sizes a font by its device's resolution, and paper is painted in the units
// of the resolution it was laid out at, scaled to the device's.
QFont FontFor(const QPainter& painter, qreal units_per_inch, qreal points, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(points * units_per_inch / painter.device()->logicalDpiY());
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void SetDpi(QImage& image, qreal dpi) {
    const int dots_per_metre = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dots_per_metre);
    image.setDotsPerMeterY(dots_per_metre);
}

// A device of the paper's own units for laying the sheet out: 1200 to the
// inch, whatever the printer's or the PDF's resolution. The text layout takes
// a length in pixels (a table's padding, a paragraph's margin) as the screen's
// pixel, 1/96 inch on most screens: at another screen resolution the unit
// grows with it, so that such a length stays the same on paper.
QImage PaperUnits() {
    QImage units(1, 1, QImage::Format_RGB32);
    SetDpi(units, 1200 * LayoutPixelDpi() / 96);
    return units;
}

}  // namespace sheet
