#pragma once

// The page's diagram on the sheet, with each input and result written in full
// beside its field's place.

#include <QList>
#include <QRectF>
#include <QSizeF>

#include "pages/layout.h"
#include "sheet/sheet.h"

class QPainter;
class QTextDocument;

namespace sheet {

// The page's diagram scaled into its place, with each input and result
// written in full beside its field's place.
class DiagramDrawing {
public:
    DiagramDrawing(const pages::PageLayout& layout, const QList<DiagramLabel>& labels);

    // The page's proportions, as wide as the text column, at most the page's
    // own size on that device.
    QSizeF Size(QTextDocument* document) const;

    // Drawn in `dpi` units of the painter to the inch.
    void Draw(QPainter* painter, const QRectF& rect, qreal dpi) const;

private:
    qreal ClearLeft(const pages::ControlRow& field, qreal width, int top, int bottom) const;

    static constexpr int kBandMargin = 240;    // twips above and below the drawing
    static constexpr int kLeadClearance = 90;  // twips between a lead and a label

    const pages::PageLayout& layout_;
    const QList<DiagramLabel>& labels_;
    int band_top_;     // twips
    int band_bottom_;  // twips
};

}  // namespace sheet
