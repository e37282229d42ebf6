// The sheet in words: plain text with aligned columns, and HTML tables.

#include <QBuffer>
#include <algorithm>

#include "sheet/html.h"
#include "sheet/sheet.h"

namespace sheet {

namespace {

QString Padded(const QString& text, qsizetype width) {
    return text + QString(width - text.size(), QLatin1Char(' '));
}

QString PlainTable(const SheetTable& table) {
    QList<qsizetype> widths;
    for (const QString& cell : table.header) widths << cell.size();
    for (const QStringList& row : table.rows) {
        for (qsizetype i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
    }
    QString text;
    const auto line = [&](const QStringList& cells) {
        QString out;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            out += i + 1 == cells.size() ? cells[i] : Padded(cells[i], widths[i] + 2);
        }
        while (out.endsWith(QLatin1Char(' '))) out.chop(1);
        text += out + QLatin1Char('\n');
    };
    line(table.header);
    for (const QStringList& row : table.rows) line(row);
    return text;
}

QString HtmlTable(const SheetTable& table) {
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><thead><tr>");
    for (const QString& cell : table.header) {
        html += QStringLiteral("<th align=\"left\">") + cell.toHtmlEscaped() + QStringLiteral("</th>");
    }
    html += QStringLiteral("</tr></thead>");
    for (const QStringList& row : table.rows) {
        html += QStringLiteral("<tr>");
        for (const QString& cell : row) {
            html += QStringLiteral("<td>") + cell.toHtmlEscaped() + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

QString Paragraph(const QString& words) {
    return QStringLiteral("<p>") + words.toHtmlEscaped() + QStringLiteral("</p>");
}

QString ImageHtml(const QImage& image, const QString& alt) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Shown at its size at 96 dpi, whatever resolution it was drawn at.
    const qreal dpi = image.dotsPerMeterX() * 0.0254;
    const int width = dpi > 0 ? qRound(image.width() * 96.0 / dpi) : image.width();
    return QStringLiteral("<p><img width=\"%1\" alt=\"%2\" src=\"data:image/png;base64,%3\"></p>")
        .arg(width)
        .arg(alt.toHtmlEscaped(), QString::fromLatin1(png.toBase64()));
}

// The heading's words beyond the title and the date.
QString NotCalculatedWords() {
    return QStringLiteral("The page has not been calculated with these inputs yet: its results are "
                          "hidden. The working below is what \u201ccalculate\u201d gives for them.");
}

QString FingerprintWords(const SheetContent& sheet) {
    return QStringLiteral("%1 \u00b7 case fingerprint %2: the same inputs and box on the same version "
                          "give the same fingerprint.")
        .arg(sheet.program, sheet.fingerprint);
}

// The title block in the order of the window's fields. An empty field is a
// line to write on, so that a printed sheet can be filled in and signed.
QList<QPair<QString, QString>> TitleBlock(const CaseNotes& notes) {
    const QString blank(30, QLatin1Char('_'));
    const auto or_blank = [&](const QString& text) { return text.trimmed().isEmpty() ? blank : text.trimmed(); };
    return {{QStringLiteral("Project"), or_blank(notes.project)},
            {QStringLiteral("Location"), or_blank(notes.location)},
            {QStringLiteral("Prepared by"), or_blank(notes.prepared_by)},
            {QStringLiteral("Checked by"), or_blank(notes.checked_by)},
            {QStringLiteral("Reference"), or_blank(notes.reference)}};
}

// As the HTML heading: the date last, just above the diagram.
QString PlainHeading(const SheetContent& sheet) {
    QString text = sheet.title + QStringLiteral("\n\n");
    if (sheet.not_calculated) text += NotCalculatedWords() + QStringLiteral("\n\n");
    SheetTable block;
    block.header = {QStringLiteral("Title block"), QString()};
    for (const auto& [name, value] : TitleBlock(sheet.notes)) block.rows.append({name, value});
    return text + PlainTable(block) + FingerprintWords(sheet) + QLatin1Char('\n') + sheet.when +
           QStringLiteral("\n\n");
}

}  // namespace

QString SourcePlotWords() {
    return QStringLiteral("The plot shows the fault level at the secondary bus (MVA) against the source level "
                          "(MVA, on a logarithmic axis from a tenth to a hundred times the stated level); the "
                          "dashed line is the fault level with the source ignored, which the curve approaches. "
                          "Its values are in the table below.");
}

QString SheetPlainText(const SheetContent& sheet) {
    QString text = PlainHeading(sheet);
    text += QStringLiteral("Diagram: ") + sheet.diagram_words + QStringLiteral("\n\n");
    text += QStringLiteral("Inputs\n") + PlainTable(sheet.inputs) + sheet.ignore_source + QStringLiteral("\n\n");
    text += QStringLiteral("Working\n") + PlainTable(sheet.working) + sheet.working_note + QStringLiteral("\n\n");
    text += QStringLiteral("Symbols\n") + PlainTable(sheet.symbols) + QLatin1Char('\n');
    if (!sheet.stop.isEmpty()) text += sheet.stop + QStringLiteral("\n\n");
    if (!sheet.results.rows.isEmpty()) {
        text += QStringLiteral("Results\n") + PlainTable(sheet.results) + QLatin1Char('\n');
    }
    if (sheet.switchgear_asked) {
        text += QStringLiteral("Switchgear check\n");
        if (!sheet.switchgear.rows.isEmpty()) text += PlainTable(sheet.switchgear);
        text += sheet.switchgear_words.join(QLatin1Char('\n')) + QStringLiteral("\n\n");
    }
    text += QStringLiteral("Source level\n");
    if (sheet.source_plot) text += SourcePlotWords() + QLatin1Char('\n');
    if (!sheet.source_levels.rows.isEmpty()) text += PlainTable(sheet.source_levels);
    text += sheet.source_words + QStringLiteral("\n\n");
    if (sheet.pair) {
        text += QStringLiteral("With one transformer out of service\n");
        if (!sheet.one_out.rows.isEmpty()) text += PlainTable(sheet.one_out);
        text += sheet.one_out_words + QStringLiteral("\n\n");
    }
    text += QStringLiteral("Method and assumptions\n");
    for (const QString& line : sheet.method) text += QStringLiteral("- ") + line + QLatin1Char('\n');
    return text;
}

QString SheetHeadingHtml(const SheetContent& sheet) {
    QString html = QStringLiteral("<h2>") + sheet.title.toHtmlEscaped() + QStringLiteral("</h2>");
    if (sheet.not_calculated) {
        html += QStringLiteral("<p><b>") + NotCalculatedWords().toHtmlEscaped() + QStringLiteral("</b></p>");
    }
    html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">");
    for (const auto& [name, value] : TitleBlock(sheet.notes)) {
        html += QStringLiteral("<tr><td>") + name.toHtmlEscaped() + QStringLiteral("</td><td>") +
                value.toHtmlEscaped() + QStringLiteral("</td></tr>");
    }
    // The date last: the document places the diagram right after it.
    return html + QStringLiteral("</table><p>") + FingerprintWords(sheet).toHtmlEscaped() + QStringLiteral("</p><p>") +
           sheet.when.toHtmlEscaped() + QStringLiteral("</p>");
}

QString SheetSectionsHtml(const SheetContent& sheet) {
    const QStringList parts = SheetSectionParts(sheet);
    return parts.join(QString());
}

QStringList SheetSectionParts(const SheetContent& sheet) {
    QString html = QStringLiteral("<p>Diagram: ") + sheet.diagram_words.toHtmlEscaped() + QStringLiteral("</p>");
    html += QStringLiteral("<h3>Inputs</h3>") + HtmlTable(sheet.inputs) + QStringLiteral("<p>") +
            sheet.ignore_source.toHtmlEscaped() + QStringLiteral("</p>");
    html += QStringLiteral("<h3>Working</h3>") + HtmlTable(sheet.working) + QStringLiteral("<p>") +
            sheet.working_note.toHtmlEscaped() + QStringLiteral("</p>");
    html += QStringLiteral("<h3>Symbols</h3>") + HtmlTable(sheet.symbols);
    if (!sheet.stop.isEmpty()) {
        // The page's own words say what the page still shows: on paper, what
        // this run did not reach instead.
        const QString& stop = sheet.stop_on_paper.isEmpty() ? sheet.stop : sheet.stop_on_paper;
        html += QStringLiteral("<p>") + stop.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
                QStringLiteral("</p>");
    }
    if (!sheet.results.rows.isEmpty()) {
        html += QStringLiteral("<h3>Results</h3>") + HtmlTable(sheet.results);
    }
    if (sheet.switchgear_asked) {
        html += QStringLiteral("<h3>Switchgear check</h3>");
        if (!sheet.switchgear.rows.isEmpty()) html += HtmlTable(sheet.switchgear);
        for (const QString& words : sheet.switchgear_words) html += Paragraph(words);
    }
    html += QStringLiteral("<h3>Source level</h3>");
    if (sheet.source_plot) html += Paragraph(SourcePlotWords());
    // The plot stands here, between the two parts.
    QString after;
    if (!sheet.source_levels.rows.isEmpty()) after += HtmlTable(sheet.source_levels);
    after += Paragraph(sheet.source_words);
    if (sheet.pair) {
        after += QStringLiteral("<h3>With one transformer out of service</h3>");
        if (!sheet.one_out.rows.isEmpty()) after += HtmlTable(sheet.one_out);
        if (!sheet.one_out_words.isEmpty()) after += Paragraph(sheet.one_out_words);
    }
    after += QStringLiteral("<h3>Method and assumptions</h3><ul>");
    for (const QString& line : sheet.method) {
        after += QStringLiteral("<li>") + line.toHtmlEscaped() + QStringLiteral("</li>");
    }
    return {html, after + QStringLiteral("</ul>")};
}

QString SheetHtml(const SheetContent& sheet, const QImage& diagram, const QImage& plot) {
    const QString picture = diagram.isNull() ? QString() : ImageHtml(diagram, sheet.diagram_words);
    const QStringList parts = SheetSectionParts(sheet);
    const QString plotted = plot.isNull() ? QString() : ImageHtml(plot, SourcePlotWords());
    return QStringLiteral("<html><head><meta charset=\"utf-8\"><title>") + sheet.title.toHtmlEscaped() +
           QStringLiteral("</title></head><body>") + SheetHeadingHtml(sheet) + picture + parts.value(0) + plotted +
           parts.value(1) + QStringLiteral("</body></html>");
}

}  // namespace sheet
