// The sheet in words: plain text with aligned columns, and HTML tables.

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
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>");
    for (const QString& cell : table.header) {
        html += QStringLiteral("<th align=\"left\">") + cell.toHtmlEscaped() + QStringLiteral("</th>");
    }
    html += QStringLiteral("</tr>");
    for (const QStringList& row : table.rows) {
        html += QStringLiteral("<tr>");
        for (const QString& cell : row) {
            html += QStringLiteral("<td>") + cell.toHtmlEscaped() + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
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

QString SheetPlainText(const SheetContent& sheet) {
    QString text = PlainHeading(sheet);
    text += QStringLiteral("Diagram: ") + sheet.diagram_words + QStringLiteral("\n\n");
    text += QStringLiteral("Inputs\n") + PlainTable(sheet.inputs) + sheet.ignore_source + QStringLiteral("\n\n");
    text += QStringLiteral("Working\n") + PlainTable(sheet.working) + QLatin1Char('\n');
    if (!sheet.stop.isEmpty()) text += sheet.stop + QStringLiteral("\n\n");
    if (!sheet.results.rows.isEmpty()) {
        text += QStringLiteral("Results\n") + PlainTable(sheet.results) + QLatin1Char('\n');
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
    QString html = QStringLiteral("<p>Diagram: ") + sheet.diagram_words.toHtmlEscaped() + QStringLiteral("</p>");
    html += QStringLiteral("<h3>Inputs</h3>") + HtmlTable(sheet.inputs) + QStringLiteral("<p>") +
            sheet.ignore_source.toHtmlEscaped() + QStringLiteral("</p>");
    html += QStringLiteral("<h3>Working</h3>") + HtmlTable(sheet.working);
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
    html += QStringLiteral("<h3>Method and assumptions</h3><ul>");
    for (const QString& line : sheet.method) {
        html += QStringLiteral("<li>") + line.toHtmlEscaped() + QStringLiteral("</li>");
    }
    return html + QStringLiteral("</ul>");
}

QString SheetHtml(const SheetContent& sheet) {
    return QStringLiteral("<html><head><meta charset=\"utf-8\"><title>") + sheet.title.toHtmlEscaped() +
           QStringLiteral("</title></head><body>") + SheetHeadingHtml(sheet) + SheetSectionsHtml(sheet) +
           QStringLiteral("</body></html>");
}

}  // namespace sheet
