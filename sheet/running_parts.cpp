#include "sheet/running_parts.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "sheet/paper_units.h"
#include "sheet/section.h"

namespace sheet {

RunningParts::RunningParts(const SheetContent& sheet, QPaintDevice& device, qreal width)
    : sheet_(sheet), device_(device), dpi_(device.logicalDpiX()) {
    const QFontMetricsF metrics(Font(kRunningPoints), &device);
    line_ = metrics.lineSpacing() * 1.6;  // room to write by hand
    gap_ = metrics.lineSpacing();
    const CaseNotes& notes = sheet.notes;
    rows_ = {Row({{QCoreApplication::translate("sheet", "Project"), notes[calc::CaseInput::Project]},
                  {QCoreApplication::translate("sheet", "Location"), notes[calc::CaseInput::Location]},
                  {QCoreApplication::translate("sheet", "Reference"), notes[calc::CaseInput::Reference]}},
                 width),
             Row({{QCoreApplication::translate("sheet", "Prepared by"), notes[calc::CaseInput::PreparedBy]},
                  {QCoreApplication::translate("sheet", "Checked by"), notes[calc::CaseInput::CheckedBy]},
                  {QCoreApplication::translate("sheet", "Approved by"), notes[calc::CaseInput::ApprovedBy]}},
                 width)};
}

qreal RunningParts::HeaderHeight() const {
    qreal height = line_ + gap_;
    for (const FieldRow& row : rows_) height += RowHeight(row);
    return height;
}
qreal RunningParts::FooterHeight() const { return line_ + gap_; }

void RunningParts::Paint(QPainter& painter, qreal width, qreal height, int page, int pages) const {
    painter.save();
    // Flat ends: a rule stops at the margin.
    painter.setPen(QPen(Qt::black, dpi_ / 144.0, Qt::SolidLine, Qt::FlatCap));
    painter.setFont(FontFor(painter, dpi_, kRunningPoints, true));
    painter.drawText(QRectF(0, 0, width, line_), Qt::AlignLeft | Qt::AlignBottom, sheet_.title);
    painter.setFont(FontFor(painter, dpi_, kRunningPoints));
    painter.drawText(QRectF(0, 0, width, line_), Qt::AlignRight | Qt::AlignBottom, sheet_.when);
    qreal y = line_;
    for (const FieldRow& row : rows_) {
        PaintRow(painter, y, row);
        y += RowHeight(row);
    }
    painter.drawLine(QPointF(0, HeaderHeight() - gap_ / 2), QPointF(width, HeaderHeight() - gap_ / 2));

    const qreal foot = height - line_;
    painter.drawLine(QPointF(0, foot - gap_ / 2), QPointF(width, foot - gap_ / 2));
    QStringList left;
    if (!sheet_.program.isEmpty()) left << sheet_.program;
    if (!sheet_.fingerprint.isEmpty())
        left << QCoreApplication::translate("sheet", "Fingerprint") + QLatin1Char(' ') + sheet_.fingerprint;
    // Beside the fingerprint, the issue of the sheet: a line to write on
    // when none is given.
    const QString revision = sheet_.notes[calc::CaseInput::Revision].trimmed();
    left << QCoreApplication::translate("sheet", "Revision") + QLatin1Char(' ') +
                (revision.isEmpty() ? BlankLine(kDateBlank) : revision);
    const QRectF footer(0, foot, width, line_);
    const QString page_of = QCoreApplication::translate("sheet", "Page %1 of %2").arg(page).arg(pages);
    // A long revision is cut short before it reaches "Page N of M".
    const QFontMetricsF metrics(painter.font(), painter.device());
    const qreal room = width - metrics.horizontalAdvance(page_of) - 2 * metrics.horizontalAdvance(QLatin1Char(' '));
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(left.join(QStringLiteral("   ")), Qt::ElideRight, room));
    painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, page_of);
    painter.restore();
}

QFont RunningParts::Font(qreal points) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(points);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The text in lines no wider than `width`: broken between words where it
// can, within a word where it must. A text that needs more than kMostLines
// ends its last line with an ellipsis: the header stays a header, and the
// title block in the sheet's body gives the whole text.
QStringList RunningParts::Wrapped(const QString& text, qreal points, qreal width) const {
    QTextLayout layout(text, Font(points), &device_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == kMostLines - 1 && line.textStart() + line.textLength() < text.size()) {
            const QFontMetricsF metrics(Font(points), &device_);
            lines << metrics.elidedText(text.mid(line.textStart()).trimmed(), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// Fields side by side in equal cells, each text on a line that runs to
// the cell's end, so an empty one can be filled in by hand.
RunningParts::FieldRow RunningParts::Row(const QList<std::pair<QString, QString>>& fields, qreal width) const {
    const QFontMetricsF metrics(Font(kRunningPoints), &device_);
    const qreal cell = width / fields.size();
    const qreal space = metrics.horizontalAdvance(QLatin1Char(' '));
    FieldRow row;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        Field field;
        field.label = fields[i].first + QLatin1Char(':');
        field.left = i * cell;
        field.text_left = field.left + metrics.horizontalAdvance(field.label) + space;
        field.end = field.left + cell - 2 * space;
        const QString text = fields[i].second.trimmed();
        const qreal room = field.end - field.text_left;
        const qreal natural = metrics.horizontalAdvance(text);
        if (natural > room) {
            field.points = std::max(kSmallestPoints, kRunningPoints * room / natural);
            // Down to a tenth of a point, to be sure of the fit.
            field.points = std::floor(field.points * 10) / 10;
        }
        field.lines = text.isEmpty() ? QStringList{QString()} : Wrapped(text, field.points, room);
        row << field;
    }
    return row;
}

qreal RunningParts::RowHeight(const FieldRow& row) const {
    qsizetype lines = 1;
    for (const Field& field : row) lines = std::max(lines, field.lines.size());
    return line_ + (lines - 1) * gap_;
}

void RunningParts::PaintRow(QPainter& painter, qreal y, const FieldRow& row) const {
    for (const Field& field : row) {
        painter.setFont(FontFor(painter, dpi_, kRunningPoints));
        painter.drawText(QRectF(field.left, y, field.text_left - field.left, line_), Qt::AlignLeft | Qt::AlignBottom,
                         field.label);
        painter.setFont(FontFor(painter, dpi_, field.points));
        const qreal room = field.end - field.text_left;
        for (qsizetype i = 0; i < field.lines.size(); ++i) {
            painter.drawText(QRectF(field.text_left, y + i * gap_, room, line_), Qt::AlignLeft | Qt::AlignBottom,
                             field.lines[i]);
        }
        const qreal under = y + line_ + (field.lines.size() - 1) * gap_ + dpi_ / 96;
        painter.drawLine(QPointF(field.text_left, under), QPointF(field.end, under));
    }
}

}  // namespace sheet
