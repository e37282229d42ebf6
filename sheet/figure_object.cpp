#include "sheet/figure_object.h"

#include <QPainter>
#include <QTextDocument>

#include "sheet/diagram_drawing.h"
#include "sheet/paper_units.h"
#include "sheet/plot.h"
#include "sheet/section.h"

namespace sheet {

namespace {

// Words written in a transparent pen: a PDF keeps them as text (read aloud,
// found by a search, copied) where neither the screen nor the paper shows them.
void DrawUnseen(QPainter& painter, const QRectF& rect, const QString& words, qreal dpi) {
    if (words.isEmpty()) return;
    painter.save();
    painter.setPen(QColor(0, 0, 0, 0));
    painter.setFont(FontFor(painter, dpi, kLabelPoints));
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, words);
    painter.restore();
}

}  // namespace

FigureObject::FigureObject(const pages::PageLayout& layout, QObject* parent) : QObject(parent), layout_(layout) {}

QSizeF FigureObject::intrinsicSize(QTextDocument* document, int, const QTextFormat& format) {
    const SheetFigure figure = format.property(kFigureProperty).value<SheetFigure>();
    if (const auto* diagram = std::get_if<DiagramFigure>(&figure.drawing)) {
        return DiagramDrawing(layout_, diagram->labels).Size(document);
    }
    return PlotSize(document);
}

void FigureObject::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                              const QTextFormat& format) {
    const SheetFigure figure = format.property(kFigureProperty).value<SheetFigure>();
    // In the units the document was laid out in.
    const qreal dpi = DocumentDpi(document);
    if (const auto* diagram = std::get_if<DiagramFigure>(&figure.drawing)) {
        DiagramDrawing(layout_, diagram->labels).Draw(painter, rect, dpi);
    } else if (const auto* plot = std::get_if<SourcePlot>(&figure.drawing)) {
        PaintPlot(*painter, rect, *plot, dpi);
    }
    DrawUnseen(*painter, rect, format.property(kUnseenWordsProperty).toString(), dpi);
}

}  // namespace sheet
