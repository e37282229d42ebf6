#include "sheet/diagram_drawing.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>
#include <algorithm>

#include "pages/diagram_painter.h"
#include "sheet/paper_units.h"

namespace sheet {

using pages::ControlRow;
using pages::Kind;
using pages::PageLayout;
using pages::Twips;

DiagramDrawing::DiagramDrawing(const PageLayout& layout, const QList<DiagramLabel>& labels)
    : layout_(layout), labels_(labels) {
    // Only the band of the page that holds the drawing and the labels:
    // the selector above it and the credit lines below stay off the sheet.
    band_top_ = layout.client_height;
    band_bottom_ = 0;
    for (const ControlRow& row : layout.controls) {
        const bool drawn = row.kind == Kind::Line || row.kind == Kind::Circle;
        const bool labelled = std::any_of(labels_.begin(), labels_.end(), [&](const DiagramLabel& label) {
            return label.field == QLatin1String(row.name);
        });
        if (!drawn && !labelled) continue;
        const int low = row.kind == Kind::Line ? std::min(row.rect.top, row.rect.height) : row.rect.top;
        const int high =
            row.kind == Kind::Line ? std::max(row.rect.top, row.rect.height) : row.rect.top + row.rect.height;
        band_top_ = std::min(band_top_, low - kBandMargin);
        band_bottom_ = std::max(band_bottom_, high + kBandMargin);
    }
    band_top_ = std::max(band_top_, 0);
    band_bottom_ = std::max(band_bottom_, band_top_ + 1);
}

// The page's proportions, as wide as the text column, at most the page's
// own size on that device.
QSizeF DiagramDrawing::Size(QTextDocument* document) const {
    const qreal natural = layout_.client_width / 1440.0 * DocumentDpi(document);
    qreal column = document->pageSize().width() > 0 ? document->pageSize().width() : document->textWidth();
    column -= 2 * document->documentMargin() + 2;
    const qreal width = column > 0 ? std::min(natural, column) : natural;
    return {width, width * (band_bottom_ - band_top_) / layout_.client_width};
}

// Drawn in `dpi` units of the painter to the inch.
void DiagramDrawing::Draw(QPainter* painter, const QRectF& rect, qreal dpi) const {
    const qreal scale = rect.width() / layout_.client_width;  // painter units per twip
    // The band's top edge at the top of the object's place.
    const pages::DiagramPainter diagram(layout_.controls, rect.topLeft(), QPoint(0, band_top_), scale);
    // One screen pixel, as on the page, whatever the device.
    diagram.Paint(*painter, Qt::black, dpi / 96.0);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QFont font = FontFor(*painter, dpi, kLabelPoints);
    painter->setFont(font);
    const QFontMetricsF metrics(font, painter->device());
    for (const DiagramLabel& label : labels_) {
        const ControlRow* row = nullptr;
        for (const ControlRow& candidate : layout_.controls) {
            if (label.field == QLatin1String(candidate.name)) row = &candidate;
        }
        if (row == nullptr) continue;
        // Written in full, a label is wider than its field: it starts
        // right of any lead that would run through it, and a white ground
        // keeps other strokes out of its digits.
        const qreal width = metrics.horizontalAdvance(label.text) / scale;  // twips
        const int top = row->rect.top;
        const int bottom = row->rect.top + row->rect.height;
        const qreal left = ClearLeft(*row, width, top, bottom);
        const QPointF top_left = diagram.At(static_cast<int>(left), top);
        const QRectF box(top_left, QSizeF(width * scale, row->rect.height * scale));
        const QRectF ink = metrics.boundingRect(box, Qt::AlignLeft | Qt::AlignVCenter, label.text);
        painter->fillRect(ink, Qt::white);
        painter->setPen(label.result ? QColor(255, 0, 0) : QColor(0, 0, 0));
        painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, label.text);
    }
    painter->restore();
}

// The leftmost place at or right of the field's own where a label of
// `width` twips crosses no vertical lead, no circle and no red stroke (the
// fault mark): each obstacle in its way pushes it past its right edge.
qreal DiagramDrawing::ClearLeft(const ControlRow& field, qreal width, int top, int bottom) const {
    qreal left = field.rect.left;
    for (bool moved = true; moved;) {
        moved = false;
        for (const ControlRow& other : layout_.controls) {
            const Twips& t = other.rect;
            int low_x = 0, high_x = 0, low_y = 0, high_y = 0;
            if (other.kind == Kind::Line) {
                const bool lead = t.left == t.width;
                const bool red = other.text_colour.has_value();
                if (!lead && !red) continue;
                low_x = std::min(t.left, t.width);
                high_x = std::max(t.left, t.width);
                low_y = std::min(t.top, t.height);
                high_y = std::max(t.top, t.height);
            } else if (other.kind == Kind::Circle) {
                low_x = t.left;
                high_x = t.left + t.width;
                low_y = t.top;
                high_y = t.top + t.height;
            } else {
                continue;
            }
            const bool beside = high_y > top && low_y < bottom;
            if (beside && high_x + kLeadClearance > left && low_x < left + width + kLeadClearance / 2) {
                left = high_x + kLeadClearance;
                moved = true;
            }
        }
    }
    return left;
}

}  // namespace sheet
