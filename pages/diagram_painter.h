#pragma once

// The one-line diagram of a page, drawn from its layout table: the page shows
// it beneath its controls, the calculation sheet scaled into its document.

#include <QColor>
#include <QPointF>
#include <span>

#include "pages/layout.h"

class QPainter;

namespace pages {

class DiagramPainter {
public:
    // As on the page: in device-independent pixels, every point on the whole
    // pixel its control would have (PixelsFromTwips), straight lines crisp.
    explicit DiagramPainter(std::span<const ControlRow> controls);
    // Scaled: `scale` painter units a twip, with the twips point `from` at
    // `origin`; every stroke smoothed.
    DiagramPainter(std::span<const ControlRow> controls, QPointF origin, QPoint from, qreal scale);

    QPointF At(int x, int y) const;  // the point (twips) in painter units
    qreal Length(int twips) const;

    // Every Line and Circle row, in its own colour or else in `ink`, with
    // strokes `pen_width` painter units wide.
    void Paint(QPainter& painter, const QColor& ink, qreal pen_width) const;

private:
    std::span<const ControlRow> controls_;
    QPointF origin_;
    QPoint from_;
    qreal scale_ = 0;
    bool whole_pixels_ = true;
};

}  // namespace pages
