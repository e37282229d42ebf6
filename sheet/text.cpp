// The sheet in words: plain text with aligned columns, and HTML tables.

#include <QBuffer>
#include <QCoreApplication>
#include <QUtf8StringView>
#include <algorithm>

#include "calc/case_inputs.h"
#include "calc/catalogue.h"

#include "sheet/html.h"
#include "sheet/section.h"
#include "sheet/sheet.h"

namespace sheet {

namespace {

// Pads `text` with spaces on the right to `width` characters. PlainTable always asks for at least
// two more than the text's own size, so the pad is never negative there.
QString Padded(const QString& text, qsizetype width) { return text + QString(width - text.size(), QLatin1Char(' ')); }

// Each column is as wide as its longest cell, header included, plus two spaces between columns.
// For example, a header "Name" (4) over the cells "Ab" and "Abcdef" (6) gives width 6, so "Ab" is
// padded to 8 characters. Column widths come from the header's cells, so a row is expected to have
// no more cells than the header.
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
            // The last cell is left unpadded, and trailing spaces are then chopped, so a row whose
            // last cells are empty ends at its last written character.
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
    // Percent widths are used only when there is one for every header cell. The table then spans
    // the page and each header cell gets its share. Otherwise no width is written and the HTML
    // viewer sizes the columns.
    const bool shared = table.widths.size() == table.header.size();
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"%1><thead><tr>")
                       .arg(shared ? QStringLiteral(" width=\"100%\"") : QString());
    for (qsizetype i = 0; i < table.header.size(); ++i) {
        const QString width = shared ? QStringLiteral(" width=\"%1%\"").arg(table.widths[i]) : QString();
        html += QStringLiteral("<th align=\"left\"%1>").arg(width) + table.header[i].toHtmlEscaped() +
                QStringLiteral("</th>");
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
    // Escaped first and the newlines replaced after, so the inserted <br> tags are not themselves
    // escaped.
    return QStringLiteral("<p>") + words.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
           QStringLiteral("</p>");
}

QString ImageHtml(const QImage& image, const QString& alt) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The PNG bytes go into a base64 data URI, so the HTML carries the picture with no file beside
    // it.
    image.save(&buffer, "PNG");
    // Shown at its size at 96 dpi, whatever resolution it was drawn at.
    const qreal dpi = image.dotsPerMeterX() * 0.0254;
    // dotsPerMeterX times 0.0254 is dots per inch. An 800-pixel image drawn at 192 dpi is shown
    // 400 pixels wide. An image with no resolution set (0 dpi) keeps its pixel width.
    const int width = dpi > 0 ? qRound(image.width() * 96.0 / dpi) : image.width();
    return QStringLiteral("<p><img width=\"%1\" alt=\"%2\" src=\"data:image/png;base64,%3\"></p>")
        .arg(width)
        .arg(alt.toHtmlEscaped(), QString::fromLatin1(png.toBase64()));
}

// The page, where its name says other than the title.
QString PageWords(const SheetContent& sheet) {
    return QString::fromStdString(
        calc::Say(calc::Said::SheetPageWords, {sheet.page_name.toStdString(), sheet.works_out.toStdString()}));
}

// The heading's words beyond the title and the date.
QString NotCalculatedWords() { return QString::fromStdString(calc::Say(calc::Said::SheetNotCalculated)); }

// The program's name and the fingerprint, worded by the catalogue.
QString FingerprintWords(const SheetContent& sheet) {
    return QString::fromStdString(
        calc::Say(calc::Said::SheetFingerprint, {sheet.program.toStdString(), sheet.fingerprint.toStdString()}));
}

// The title block: what the sheet is about and which issue of it this is.
// The names and dates of its sign-off are a section of their own. An empty
// field is a line to write on, so that a printed sheet can be filled in.
// A title block field's label in the user's language: the running header's
// words, which are the same labels ("Project", "Prepared by"), translated once.
QString LabelWords(calc::CaseInput input) {
    // The catalogue's label is given as data and size. Copying it into a QByteArray hands
    // translate a terminated string of exactly those bytes.
    const QByteArray label(calc::CaseInputRowOf(input).label.data(),
                           static_cast<qsizetype>(calc::CaseInputRowOf(input).label.size()));
    return QCoreApplication::translate("sheet", label.constData());
}

// One name and value pair per input of kTitleBlock, in its order. Notes are trimmed, and one that
// is empty or all spaces becomes BlankLine().
QList<QPair<QString, QString>> TitleBlock(const CaseNotes& notes) {
    QList<QPair<QString, QString>> block;
    for (const calc::CaseInput input : calc::kTitleBlock) {
        const QString text = notes[input].trimmed();
        block.append({LabelWords(input), text.isEmpty() ? BlankLine() : text});
    }
    return block;
}

}  // namespace

// The first header cell is empty because the first column holds each row's label, taken from the
// name input. An empty date gets the date-shaped blank kDateBlank, so a printed sheet shows where
// the date goes.
SheetTable SignOffTable(const CaseNotes& notes) {
    SheetTable table;
    table.header = {QString(), QCoreApplication::translate("sheet", "Name"),
                    QCoreApplication::translate("sheet", "Date (year-month-day)")};
    for (const calc::SignOffRow& sign : calc::kSignOff) {
        const QString name = notes[sign.name].trimmed();
        const QString date = notes[sign.date].trimmed();
        table.rows.append({LabelWords(sign.name), name.isEmpty() ? BlankLine() : name,
                           date.isEmpty() ? BlankLine(kDateBlank) : date});
    }
    return table;
}

// Only the sign-off dates are checked, each against its own input row. Every non-empty problem
// becomes one line, in kSignOff order.
QStringList SignOffProblems(const CaseNotes& notes) {
    QStringList problems;
    for (const calc::SignOffRow& sign : calc::kSignOff) {
        const std::string problem = calc::InputProblem(calc::CaseInputRowOf(sign.date), notes[sign.date].toStdString());
        if (!problem.empty()) problems << QString::fromStdString(problem);
    }
    return problems;
}

namespace {

// As the HTML heading: the date last, just above the diagram.
QString PlainHeading(const SheetContent& sheet) {
    // Blocks are separated by a blank line. The title block becomes a two-column PlainTable whose
    // second header is empty; the chop in PlainTable keeps that header line free of trailing
    // spaces.
    QString text = sheet.title + QStringLiteral("\n\n");
    if (!sheet.page_name.isEmpty()) text += PageWords(sheet) + QStringLiteral("\n\n");
    if (sheet.not_calculated) text += NotCalculatedWords() + QStringLiteral("\n\n");
    SheetTable block;
    block.header = {QCoreApplication::translate("sheet", "Title block"), QString()};
    for (const auto& [name, value] : TitleBlock(sheet.notes)) block.rows.append({name, value});
    text += PlainTable(block) + QLatin1Char('\n') + PlainTable(SignOffTable(sheet.notes));
    for (const QString& problem : SignOffProblems(sheet.notes)) text += problem + QLatin1Char('\n');
    // The fingerprint, then the date last, ending with a blank line before the sheet's sections.
    return text + QLatin1Char('\n') + FingerprintWords(sheet) + QLatin1Char('\n') + sheet.when + QStringLiteral("\n\n");
}

// Each section as text, a blank line between two; `last` says whether
// nothing follows the list.
QString PlainSections(const QList<SheetSection>& sections, bool last) {
    QString text;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const SheetSection& section = sections[i];
        // A figure is left out; its words are in the section's own.
        if (!section.title.isEmpty()) text += section.title + QLatin1Char('\n');
        for (const QString& words : section.lead) text += words + QLatin1Char('\n');
        if (!section.table.rows.isEmpty()) text += PlainTable(section.table);
        for (const QString& words : section.words) {
            text += (section.listed ? QStringLiteral("- ") : QString()) + words + QLatin1Char('\n');
        }
        // Every section but the last gets a blank line after it. When `last` is false, the final
        // section also gets one, to part it from the heading that follows. For example, two
        // sections with `last` true give one blank line, after the first only.
        if (!last || i + 1 < sections.size()) text += QLatin1Char('\n');
    }
    return text;
}

}  // namespace

QString SheetPlainText(const SheetContent& sheet) {
    // The same order as SheetHtml: the lead sections, the heading, then the sheet's sections.
    return PlainSections(LeadSections(sheet), false) + PlainHeading(sheet) + PlainSections(SheetSections(sheet), true);
}

QString SheetHeadingHtml(const SheetContent& sheet) {
    QString html = QStringLiteral("<h2>") + sheet.title.toHtmlEscaped() + QStringLiteral("</h2>");
    if (!sheet.page_name.isEmpty()) html += Paragraph(PageWords(sheet));
    if (sheet.not_calculated) {
        html += QStringLiteral("<p><b>") + NotCalculatedWords().toHtmlEscaped() + QStringLiteral("</b></p>");
    }
    html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">");
    for (const auto& [name, value] : TitleBlock(sheet.notes)) {
        html += QStringLiteral("<tr><td>") + name.toHtmlEscaped() + QStringLiteral("</td><td>") +
                value.toHtmlEscaped() + QStringLiteral("</td></tr>");
    }
    // The title block is a borderless table; the sign-off goes through HtmlTable and so has
    // borders.
    html += QStringLiteral("</table>") + HtmlTable(SignOffTable(sheet.notes));
    // Each sign-off problem becomes its own paragraph, just under the sign-off table.
    for (const QString& problem : SignOffProblems(sheet.notes)) html += Paragraph(problem);
    // The date last: the document places the diagram right after it.
    return html + QStringLiteral("<p>") + FingerprintWords(sheet).toHtmlEscaped() + QStringLiteral("</p><p>") +
           sheet.when.toHtmlEscaped() + QStringLiteral("</p>");
}

QString SectionHtmlBeforeFigure(const SheetSection& section) {
    QString html;
    if (!section.title.isEmpty())
        html += QStringLiteral("<h3>") + section.title.toHtmlEscaped() + QStringLiteral("</h3>");
    for (const QString& words : section.lead) html += Paragraph(words);
    return html;
}

// A section's table is always written. Its words are skipped only when they are the figure's words
// and `figure_words` is false, that is, when the picture was shown with them as alt text.
QString SectionHtmlAfterFigure(const SheetSection& section, bool figure_words) {
    QString html;
    if (!section.table.rows.isEmpty()) html += HtmlTable(section.table);
    if (section.words_are_figure && !figure_words) return html;
    if (section.listed) {
        html += QStringLiteral("<ul>");
        for (const QString& line : section.words) {
            html += QStringLiteral("<li>") + line.toHtmlEscaped() + QStringLiteral("</li>");
        }
        return html + QStringLiteral("</ul>");
    }
    for (const QString& words : section.words) {
        // Empty words are skipped here, where the plain text would write an empty line.
        if (!words.isEmpty()) html += Paragraph(words);
    }
    return html;
}

QString SheetHtml(const SheetContent& sheet, const QImage& diagram, const QImage& plot) {
    const auto sections_html = [&](const QList<SheetSection>& sections) {
        QString html;
        for (const SheetSection& section : sections) {
            html += SectionHtmlBeforeFigure(section);
            bool pictured = false;
            if (section.figure) {
                // A DiagramFigure takes the diagram image and any other drawing takes the plot. A
                // null image counts as not pictured, so the figure's words are written as text
                // instead.
                const QImage& picture = std::holds_alternative<DiagramFigure>(section.figure->drawing) ? diagram : plot;
                pictured = !picture.isNull();
                if (pictured) html += ImageHtml(picture, section.figure->words);
            }
            // The figure's own words once: as the picture's alt text where it is given.
            html += SectionHtmlAfterFigure(section, !pictured);
        }
        return html;
    };
    // The page title is escaped for both the <title> and the heading, and the charset is declared
    // because the clipboard HTML carries non-ASCII words.
    return QStringLiteral("<html><head><meta charset=\"utf-8\"><title>") + sheet.title.toHtmlEscaped() +
           QStringLiteral("</title></head><body>") + sections_html(LeadSections(sheet)) + SheetHeadingHtml(sheet) +
           sections_html(SheetSections(sheet)) + QStringLiteral("</body></html>");
}

}  // namespace sheet
