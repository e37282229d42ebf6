#include "pages/diagram_painter.h"

#include <QPainter>
#include <algorithm>

namespace pages {

DiagramPainter::DiagramPainter(std::span<const ControlRow> controls) : controls_(controls) {}

DiagramPainter::DiagramPainter(std::span<const ControlRow> controls, QPointF origin, QPoint from, qreal scale)
    : controls_(controls), origin_(origin), from_(from), scale_(scale), whole_pixels_(false) {}

QPointF DiagramPainter::At(int x, int y) const {
    if (whole_pixels_) return QPointF(PixelsFromTwips(x), PixelsFromTwips(y));
    return QPointF(origin_.x() + (x - from_.x()) * scale_, origin_.y() + (y - from_.y()) * scale_);
}

qreal DiagramPainter::Length(int twips) const { return whole_pixels_ ? PixelsFromTwips(twips) : twips * scale_; }

void DiagramPainter::Paint(QPainter& painter, const QColor& ink, qreal pen_width) const {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    for (const ControlRow& row : controls_) {
        if (row.kind != Kind::Line && row.kind != Kind::Circle) continue;
        const QColor colour =
            row.text_colour ? QColor(row.text_colour->red, row.text_colour->green, row.text_colour->blue) : ink;
        painter.setPen(QPen(colour, pen_width, Qt::SolidLine, Qt::SquareCap));
        const Twips& t = row.rect;
        if (row.kind == Kind::Line) {
            // A line's "rectangle" is its two end points.
            painter.setRenderHint(QPainter::Antialiasing, !whole_pixels_);
            painter.drawLine(At(t.left, t.top), At(t.width, t.height));
        } else {
            // The largest circle centred in the rectangle.
            painter.setRenderHint(QPainter::Antialiasing, true);
            const int diameter = std::min(t.width, t.height);
            const QPointF top_left = At(t.left + (t.width - diameter) / 2, t.top + (t.height - diameter) / 2);
            painter.drawEllipse(QRectF(top_left, QSizeF(Length(diameter), Length(diameter))));
        }
    }
    painter.restore();
}

}  // namespace pages
