#include "sheet/plot.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "calc/calc.h"
#include "sheet/document.h"
#include "sheet/paper_units.h"

namespace sheet {

namespace {

// A step of 1, 2 or 5 times a power of ten giving about `count` intervals.
double NiceStep(double span, int count) {
    const double raw = span / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= raw) return factor * power;
    }
    return 10 * power;
}

// The plot's axes: the source level from a tenth to a hundred times the
// stated level, on a logarithmic scale; the fault level from 0 to a round
// number above the highest level, in steps of 1, 2 or 5 times a power of ten.
struct PlotAxes {
    double low = 0;
    double high = 0;
    double step = 0;
    double y_max = 0;
};

// Each axis has this many decades or steps at most, whatever the values.
constexpr int kDecades = 3;
constexpr int kMaxSteps = 8;

std::optional<PlotAxes> AxesOf(const SourcePlot& plot) {
    const auto level_fits = [](double level) { return std::isfinite(level) && level >= 0; };
    PlotAxes axes;
    axes.low = plot.stated.x() / 10;
    axes.high = plot.stated.x() * 100;
    // The smallest normal number: below it the logarithm loses its digits.
    if (!(axes.low >= std::numeric_limits<double>::min()) || !std::isfinite(axes.high)) return std::nullopt;
    if (plot.curve.size() < 2 || !level_fits(plot.ignored) || !level_fits(plot.stated.y())) return std::nullopt;
    double top_level = plot.ignored;
    for (const QPointF& point : plot.curve) {
        if (!level_fits(point.y()) || !(point.x() >= axes.low / 2) || !(point.x() <= axes.high * 2))
            return std::nullopt;
        top_level = std::max(top_level, point.y());
    }
    if (!(top_level >= std::numeric_limits<double>::min())) return std::nullopt;
    axes.step = NiceStep(top_level, 5);
    axes.y_max = std::ceil(top_level * 1.08 / axes.step) * axes.step;
    if (!std::isfinite(axes.y_max) || !(axes.step > 0) || axes.y_max / axes.step > kMaxSteps) return std::nullopt;
    return axes;
}

}  // namespace

bool PlotCanBePlaced(const SourcePlot& plot) { return AxesOf(plot).has_value(); }

// The fault level against the source level, drawn in strokes and text (so it
// stays vector in a PDF): the source level on a logarithmic axis from a tenth
// to a hundred times the stated level, the level with the source ignored as a
// dashed line, the stated case marked. Nothing for a plot it cannot place.
// Drawn in `dpi` units of the painter to the inch.
void PaintPlot(QPainter& painter, const QRectF& rect, const SourcePlot& plot, qreal dpi) {
    const std::optional<PlotAxes> axes = AxesOf(plot);
    if (!axes) return;
    const qreal pixel = dpi / 96.0;
    const QFont font = FontFor(painter, dpi, kLabelPoints);
    const QFontMetricsF metrics(font, painter.device());
    const auto number = [&](double value) {
        return QString::fromStdString(calc::TextFromNumber(value, plot.separator.toStdString()));
    };
    const double low = axes->low;
    const double high = axes->high;
    const double step = axes->step;
    const double y_max = axes->y_max;
    // The values of the fault level axis: bounded by count, not by the values.
    QList<double> levels;
    for (int i = 0; i <= kMaxSteps && i * step <= y_max + step / 2; ++i) levels << i * step;

    QString widest;
    for (const double y : levels) {
        if (number(y).size() > widest.size()) widest = number(y);
    }
    const QRectF area(rect.left() + 1.6 * metrics.height() + metrics.horizontalAdvance(widest) + 4 * pixel,
                      rect.top() + metrics.height(), 0, 0);
    QRectF box = area;
    box.setRight(rect.right() - metrics.horizontalAdvance(number(high)) / 2 - 2 * pixel);
    box.setBottom(rect.bottom() - 2.8 * metrics.height());
    const auto x_of = [&](double source) {
        return box.left() + box.width() * std::log10(source / low) / std::log10(high / low);
    };
    const auto y_of = [&](double level) { return box.bottom() - box.height() * level / y_max; };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    painter.setPen(QPen(Qt::black, pixel));
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    painter.drawLine(box.bottomLeft(), box.topLeft());
    // Decades labelled, the steps between them ticked.
    double decade = low;
    for (int d = 0; d <= kDecades; ++d, decade *= 10) {
        const qreal x = x_of(decade);
        painter.drawLine(QPointF(x, box.bottom()), QPointF(x, box.bottom() + 4 * pixel));
        const QString text = number(decade);
        const qreal width = metrics.horizontalAdvance(text);
        painter.drawText(QRectF(x - width / 2 - pixel, box.bottom() + 5 * pixel, width + 2 * pixel, metrics.height()),
                         Qt::AlignCenter, text);
        for (int k = 2; k < 10 && decade * k < high; ++k) {
            const qreal minor = x_of(decade * k);
            painter.drawLine(QPointF(minor, box.bottom()), QPointF(minor, box.bottom() + 2 * pixel));
        }
    }
    for (const double y : levels) {
        const qreal at = y_of(y);
        painter.drawLine(QPointF(box.left() - 4 * pixel, at), QPointF(box.left(), at));
        painter.drawText(
            QRectF(rect.left(), at - metrics.height() / 2, box.left() - 6 * pixel - rect.left(), metrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, number(y));
    }
    painter.drawText(QRectF(box.left(), box.bottom() + 1.5 * metrics.height(), box.width(), metrics.height() * 1.2),
                     Qt::AlignCenter,
                     QCoreApplication::translate("sheet", "Source level Ssc, MVA (logarithmic scale)"));
    painter.save();
    painter.translate(rect.left(), box.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-box.height() / 2, 0, box.height(), metrics.height() * 1.2), Qt::AlignCenter,
                     QCoreApplication::translate("sheet", "Fault level S, MVA"));
    painter.restore();

    QPen dashed(QColor(96, 96, 96), pixel, Qt::DashLine);
    painter.setPen(dashed);
    const qreal ignored_y = y_of(plot.ignored);
    painter.drawLine(QPointF(box.left(), ignored_y), QPointF(box.right(), ignored_y));
    painter.drawText(
        QRectF(box.left() + 4 * pixel, ignored_y - metrics.height() - pixel, box.width() / 2, metrics.height()),
        Qt::AlignLeft | Qt::AlignBottom,
        QCoreApplication::translate("sheet", "Source ignored: %1 MVA").arg(number(plot.ignored)));

    QPainterPath curve;
    curve.moveTo(x_of(plot.curve.front().x()), y_of(plot.curve.front().y()));
    for (const QPointF& point : plot.curve) curve.lineTo(x_of(point.x()), y_of(point.y()));
    painter.setPen(QPen(QColor(0, 0, 160), 1.5 * pixel));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(curve);

    const QPointF stated(x_of(plot.stated.x()), y_of(plot.stated.y()));
    painter.setPen(QPen(QColor(255, 0, 0), 1.5 * pixel));
    painter.drawEllipse(stated, 3.5 * pixel, 3.5 * pixel);
    painter.drawText(QRectF(stated.x() + 6 * pixel, stated.y() + 2 * pixel, box.right() - stated.x(), metrics.height()),
                     Qt::AlignLeft | Qt::AlignTop,
                     QCoreApplication::translate("sheet", "Stated: Ssc = %1 MVA, S = %2 MVA")
                         .arg(number(plot.stated.x()), number(plot.stated.y())));
    painter.restore();
}

// The plot as wide as 6.5 inches, or the text column on paper where that is
// narrower.
QSizeF PlotSize(QTextDocument* document) {
    qreal width = 6.5 * 96;
    if (document->pageSize().height() > 0) {
        const qreal column = document->pageSize().width() - 2 * document->documentMargin() - 2;
        width = std::min(6.5 * DocumentDpi(document), column);
    }
    return {width, width * 0.45};
}

}  // namespace sheet
