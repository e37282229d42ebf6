// What the calculation sheet says: the page's fields copied into memory, the
// calculation run there with its working kept, and the working put in words.

#include <QDateTime>
#include <QLocale>
#include <algorithm>

#include "calc/working.h"
#include "pages/failure_message.h"
#include "pages/page.h"
#include "sheet/sheet.h"

namespace sheet {

using pages::ControlRow;
using pages::Kind;
using pages::Page;
using pages::PageId;
using pages::PageLayout;

namespace {

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "Primary bus voltage, kV": the quantity before the last comma.
QString QuantityOf(const Page& page, std::string_view field) {
    const ControlRow* row = page.Row(field);
    const QString name = row ? QString::fromUtf8(row->accessible_name) : FromView(field);
    const qsizetype comma = name.lastIndexOf(QLatin1String(", "));
    return comma < 0 ? name : name.left(comma);
}

QString UnitOf(const Page& page, std::string_view field) {
    const ControlRow* row = page.Row(field);
    const QString name = row ? QString::fromUtf8(row->accessible_name) : QString();
    const qsizetype comma = name.lastIndexOf(QLatin1String(", "));
    return comma < 0 ? QString() : name.mid(comma + 2);
}

QString Capitalised(QString text) {
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

bool IsResult(const Page& page, std::string_view field) {
    const auto& group = page.Layout().result_group;
    return std::any_of(group.begin(), group.end(), [&](const char* name) { return field == name; });
}

QString WithUnit(const QString& value, const QString& unit) {
    return unit.isEmpty() ? value : value + QLatin1Char(' ') + unit;
}

QStringList Method(const calc::Working& working, bool pair, bool ticked) {
    const QString separator = QString::fromStdString(working.separator);
    QStringList method = {
        QStringLiteral("Per-unit method on a base of 1 MVA: every impedance is taken per unit "
                       "on 1 MVA, and the fault level in MVA is 1 divided by the total per-unit "
                       "impedance."),
        QStringLiteral("Three-phase factor %1, exactly (not the square root of 3): the fault "
                       "current in kA is the fault level in MVA divided by (bus voltage in kV "
                       "\u00d7 %1).")
            .arg(QStringLiteral("1") + separator + QStringLiteral("732")),
        QStringLiteral("No voltage factor: the fault level is worked out at the voltages as "
                       "typed."),
        QStringLiteral("Impedances are added as magnitudes: no split into resistance and "
                       "reactance, no angles."),
    };
    if (pair) {
        method << QStringLiteral("The two transformer impedances are combined in parallel; the "
                                 "fault current divides between the transformers in inverse "
                                 "proportion to their impedances.");
    }
    if (ticked) {
        method << QStringLiteral("\u201cIgnore Source Impedance\u201d is ticked: the source is "
                                 "taken as infinitely strong, so the fault level comes from the "
                                 "transformer%1 alone. The source field is still read, so it "
                                 "must hold a non-zero number.")
                      .arg(pair ? QStringLiteral("s") : QString());
    } else {
        method << QStringLiteral("The source impedance is included: zs = 1 / Ssc.");
    }
    method << QStringLiteral("A result that a later step uses is read back from its field as "
                             "shown, to 15 significant digits (\u201c(shown)\u201d in the "
                             "formulas). Every number is written with at most 15 significant "
                             "digits.");
    return method;
}

}  // namespace

SheetContent WorkOutSheet(Page& page) {
    const PageLayout& layout = page.Layout();
    // A copy of the page's fields: the run writes its results there, never
    // into the page.
    calc::MemoryFields copy;
    for (const ControlRow& row : layout.controls) {
        if (row.kind == Kind::TextBox) copy.WriteText(row.name, page.Text(row.name).toStdString());
    }
    copy.SetCheckValue(page.Fields().CheckValue());
    calc::Working working;
    const std::optional<calc::CalcStop> stop = layout.calculation(copy, {.working = &working});

    SheetContent sheet;
    sheet.title = QStringLiteral("Calculation sheet \u2013 %1").arg(QString::fromUtf8(layout.name));
    sheet.when = QLocale().toString(QDateTime::currentDateTime(), QLocale::LongFormat);

    QStringList said;
    sheet.inputs.header = {QStringLiteral("Quantity"), QStringLiteral("Symbol"),
                           QStringLiteral("As typed"), QStringLiteral("Unit")};
    for (const calc::WorkingSymbol& symbol : working.symbols) {
        if (IsResult(page, symbol.field)) continue;  // a result read back
        const QString typed = page.Text(symbol.field);
        const QString unit = FromView(symbol.unit);
        sheet.inputs.rows.append({QuantityOf(page, symbol.field), FromView(symbol.symbol),
                                  typed.isEmpty() ? QStringLiteral("(empty)") : typed, unit});
        const QString shown = typed.trimmed().isEmpty() ? QStringLiteral("(empty)") : typed.trimmed();
        sheet.labels.append({FromView(symbol.field),
                             FromView(symbol.symbol) + QStringLiteral(" = ") + WithUnit(shown, unit), false});
        said << QuantityOf(page, symbol.field).toLower() + QLatin1Char(' ') + WithUnit(shown, unit);
    }
    const bool ticked = copy.CheckValue() == 1;
    sheet.box = ticked ? QStringLiteral("Ignore Source Impedance: ticked (the source is taken as "
                                        "infinitely strong).")
                       : QStringLiteral("Ignore Source Impedance: not ticked.");

    sheet.working.header = {QStringLiteral("Step"),  QStringLiteral("Works out"),
                            QStringLiteral("Formula"), QStringLiteral("With the numbers"),
                            QStringLiteral("Value"), QStringLiteral("Unit")};
    for (std::size_t i = 0; i < working.steps.size(); ++i) {
        const calc::WorkingStep& step = working.steps[i];
        const bool stopped_here = stop && i + 1 == working.steps.size();
        const QString symbol = FromView(step.symbol);
        QString formula = symbol + QStringLiteral(" = ") + QString::fromStdString(step.formula);
        QString numbers = QString::fromStdString(step.numbers);
        if (step.formula.empty()) {
            formula = symbol + QStringLiteral(", shown in its field");
        }
        if (!numbers.isEmpty()) numbers = symbol + QStringLiteral(" = ") + numbers;
        const QString value = stopped_here ? QStringLiteral("stopped here")
                                           : QString::fromStdString(step.value);
        sheet.working.rows.append({FromView(step.label), Capitalised(FromView(step.working_out)),
                                   formula, numbers, value, FromView(step.unit)});
    }

    std::vector<std::string> written;
    sheet.results.header = {QStringLiteral("Result"), QStringLiteral("Value"),
                            QStringLiteral("Unit")};
    for (const auto& [field, text] : working.results) {
        written.emplace_back(field);
        const QString value = QString::fromStdString(text);
        sheet.results.rows.append({QuantityOf(page, field), value, UnitOf(page, field)});
        QString symbol;
        for (const calc::WorkingStep& step : working.steps) {
            if (step.written == field) symbol = FromView(step.symbol) + QStringLiteral(" = ");
        }
        sheet.labels.append({FromView(field), symbol + WithUnit(value, UnitOf(page, field)), true});
        said << QuantityOf(page, field).toLower() + QLatin1Char(' ') +
                    WithUnit(value, UnitOf(page, field));
    }
    if (stop) {
        // The report's words, and its advice on mending the input (read from
        // the page's own fields, which the copy equals).
        const pages::FailureReport report{*stop, written};
        sheet.stop = FailureText(page, report);
        if (const QString advice = FailureAdvice(page, report); !advice.isEmpty()) {
            sheet.stop += QStringLiteral("\n\n") + advice;
        }
    }

    sheet.diagram_words = QString::fromUtf8(layout.description) +
                          QStringLiteral(" Written beside the diagram: ") + said.join(QStringLiteral("; ")) +
                          QLatin1Char('.');
    sheet.method = Method(working, page.Id() == PageId::Form2, ticked);
    return sheet;
}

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

}  // namespace

QString SheetPlainText(const SheetContent& sheet) {
    QString text = sheet.title + QLatin1Char('\n') + sheet.when + QStringLiteral("\n\n");
    text += QStringLiteral("Diagram: ") + sheet.diagram_words + QStringLiteral("\n\n");
    text += QStringLiteral("Inputs\n") + PlainTable(sheet.inputs) + sheet.box + QStringLiteral("\n\n");
    text += QStringLiteral("Working\n") + PlainTable(sheet.working) + QLatin1Char('\n');
    if (!sheet.stop.isEmpty()) text += sheet.stop + QStringLiteral("\n\n");
    if (!sheet.results.rows.isEmpty()) {
        text += QStringLiteral("Results\n") + PlainTable(sheet.results) + QLatin1Char('\n');
    }
    text += QStringLiteral("Method and assumptions\n");
    for (const QString& line : sheet.method) text += QStringLiteral("- ") + line + QLatin1Char('\n');
    return text;
}

QString SheetHtml(const SheetContent& sheet) {
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>") +
                   sheet.title.toHtmlEscaped() + QStringLiteral("</title></head><body>");
    html += QStringLiteral("<h2>") + sheet.title.toHtmlEscaped() + QStringLiteral("</h2><p>") +
            sheet.when.toHtmlEscaped() + QStringLiteral("</p>");
    html += QStringLiteral("<p>Diagram: ") + sheet.diagram_words.toHtmlEscaped() + QStringLiteral("</p>");
    html += QStringLiteral("<h3>Inputs</h3>") + HtmlTable(sheet.inputs) + QStringLiteral("<p>") +
            sheet.box.toHtmlEscaped() + QStringLiteral("</p>");
    html += QStringLiteral("<h3>Working</h3>") + HtmlTable(sheet.working);
    if (!sheet.stop.isEmpty()) {
        html += QStringLiteral("<p>") + sheet.stop.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
                QStringLiteral("</p>");
    }
    if (!sheet.results.rows.isEmpty()) {
        html += QStringLiteral("<h3>Results</h3>") + HtmlTable(sheet.results);
    }
    html += QStringLiteral("<h3>Method and assumptions</h3><ul>");
    for (const QString& line : sheet.method) {
        html += QStringLiteral("<li>") + line.toHtmlEscaped() + QStringLiteral("</li>");
    }
    return html + QStringLiteral("</ul></body></html>");
}

}  // namespace sheet
