// The sheet's sections, each a value made from the worked-out content.

#include "sheet/section.h"

#include <QCoreApplication>

#include "calc/catalogue.h"

namespace sheet {

namespace {

SheetSection DiagramSection(const SheetContent& sheet) {
    SheetSection section;
    const QString words = QCoreApplication::translate("sheet", "Diagram: ") + sheet.diagram_words;
    section.figure = SheetFigure{DiagramFigure{sheet.labels}, words};
    section.words = {words};
    section.words_are_figure = true;
    return section;
}

// A section with a title, a table and words after it.
SheetSection Titled(const QString& title, const SheetTable& table, const QStringList& words = {}) {
    SheetSection section;
    section.title = title;
    section.table = table;
    section.words = words;
    return section;
}

// The results read first, in a box of their own at the top of the sheet.
SheetSection SummarySection(const SheetContent& sheet) {
    return Titled(QCoreApplication::translate("sheet", "Summary"), sheet.summary, {sheet.summary_words});
}

SheetSection InputsSection(const SheetContent& sheet) {
    return Titled(QCoreApplication::translate("sheet", "Inputs"), sheet.inputs, {sheet.ignore_source});
}

SheetSection WorkingSection(const SheetContent& sheet) {
    return Titled(QCoreApplication::translate("sheet", "Working"), sheet.working, {sheet.working_note});
}

SheetSection SymbolsSection(const SheetContent& sheet) {
    return Titled(QCoreApplication::translate("sheet", "Symbols"), sheet.symbols);
}

// The page's own words say what the page still shows: the sheet says what
// this run did not reach instead, on screen, on paper and in Copy alike.
SheetSection StopSection(const SheetContent& sheet) {
    SheetSection section;
    section.words = {sheet.stop_on_paper.isEmpty() ? sheet.stop : sheet.stop_on_paper};
    return section;
}

SheetSection ResultsSection(const SheetContent& sheet) {
    return Titled(QCoreApplication::translate("sheet", "Results"), sheet.results);
}

// Each figure beside the standard's, the difference taken apart, and the
// standard's assumptions; or why the section is left out.
SheetSection IecSection(const SheetContent& sheet) {
    SheetSection section =
        Titled(QCoreApplication::translate("sheet", "IEC 60909 beside this method"), sheet.iec_table, sheet.iec_words);
    if (!sheet.iec_table.rows.isEmpty()) {
        section.lead = {QString::fromStdString(calc::Say(calc::Said::IecSheetLead))};
        section.listed = true;
    }
    return section;
}

SheetSection SwitchgearSection(const SheetContent& sheet) {
    return Titled(QCoreApplication::translate("sheet", "Switchgear check"), sheet.switchgear, sheet.switchgear_words);
}

SheetSection SourceLevelSection(const SheetContent& sheet) {
    SheetSection section =
        Titled(QCoreApplication::translate("sheet", "Source level"), sheet.source_levels, {sheet.source_words});
    if (sheet.source_plot) {
        section.lead = {SourcePlotWords()};
        section.figure = SheetFigure{*sheet.source_plot, SourcePlotWords()};
    }
    return section;
}

SheetSection OneOutSection(const SheetContent& sheet) {
    return Titled(QCoreApplication::translate("sheet", "With one transformer out of service"), sheet.one_out,
                  {sheet.one_out_words});
}

SheetSection MethodSection(const SheetContent& sheet) {
    SheetSection section = Titled(QCoreApplication::translate("sheet", "Method and assumptions"), {}, sheet.method);
    section.listed = true;
    return section;
}

}  // namespace

QString BlankLine(int length) { return QString(length, QLatin1Char('_')); }

QString SourcePlotWords() { return QString::fromStdString(calc::Say(calc::Said::SheetPlotWords)); }

QList<SheetSection> LeadSections(const SheetContent& sheet) { return {SummarySection(sheet)}; }

QList<SheetSection> SheetSections(const SheetContent& sheet) {
    QList<SheetSection> sections = {DiagramSection(sheet), InputsSection(sheet), WorkingSection(sheet),
                                    SymbolsSection(sheet)};
    if (!sheet.stop.isEmpty()) sections << StopSection(sheet);
    if (!sheet.results.rows.isEmpty()) sections << ResultsSection(sheet);
    sections << IecSection(sheet);
    if (sheet.switchgear_asked) sections << SwitchgearSection(sheet);
    sections << SourceLevelSection(sheet);
    if (sheet.pair) sections << OneOutSection(sheet);
    sections << MethodSection(sheet);
    return sections;
}

}  // namespace sheet
