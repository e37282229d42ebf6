#pragma once

// What every printed page of the sheet carries outside the document's body.

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

#include "sheet/sheet.h"

class QFont;
class QPaintDevice;
class QPainter;

namespace sheet {

// The running header (title, date, the title block with a line to write on
// under every field) and footer (program, fingerprint, revision, "Page N of
// M") drawn on every printed page, outside the document's body.
class RunningParts {
public:
    // Measured and painted in the units of `device`, the document's, on a
    // page `width` wide.
    RunningParts(const SheetContent& sheet, QPaintDevice& device, qreal width);

    qreal HeaderHeight() const;
    qreal FooterHeight() const;
    void Paint(QPainter& painter, qreal width, qreal height, int page, int pages) const;

private:
    // The smallest size a field's text shrinks to before it wraps.
    static constexpr qreal kSmallestPoints = 6;
    static constexpr qreal kRunningPoints = 7.5;
    // The most lines a field takes in the header, whatever its length.
    static constexpr qsizetype kMostLines = 3;

    // "Label:" then the text at a size that keeps it whole: on one line
    // where shrinking it down to kSmallestPoints does, else in lines of that
    // size, at most kMostLines of them.
    struct Field {
        QString label;
        qreal left = 0;       // of the label
        qreal text_left = 0;  // of the text and its line to write on
        qreal end = 0;
        qreal points = kRunningPoints;
        QStringList lines;
    };
    using FieldRow = QList<Field>;

    static QFont Font(qreal points);
    QStringList Wrapped(const QString& text, qreal points, qreal width) const;
    FieldRow Row(const QList<std::pair<QString, QString>>& fields, qreal width) const;
    qreal RowHeight(const FieldRow& row) const;
    void PaintRow(QPainter& painter, qreal y, const FieldRow& row) const;

    const SheetContent& sheet_;
    QPaintDevice& device_;
    qreal dpi_;
    qreal line_ = 0;
    qreal gap_ = 0;
    QList<FieldRow> rows_;
};

}  // namespace sheet
