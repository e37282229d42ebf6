// What the calculation sheet says: the page's fields copied into memory, the
// calculation run there with its working kept, and the working put in words.

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QUtf8StringView>
#include <algorithm>
#include <array>
#include <complex>
#include <initializer_list>
#include <optional>
#include <string>
#include <variant>

#include "calc/case_inputs.h"
#include "calc/catalogue.h"
#include "calc/iec60909.h"
#include "calc/quantities.h"
#include "calc/questions.h"
#include "calc/rounded.h"
#include "calc/working.h"
#include "pages/failure_message.h"
#include "pages/page.h"
#include "sheet/document.h"
#include "sheet/sheet.h"
#include "sheet/translation.h"

namespace sheet {

using pages::ControlRow;
using pages::Kind;
using pages::Page;
using pages::PageLayout;

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QString Words(calc::Said said, std::initializer_list<std::string_view> arguments = {}) {
    return Q(calc::Say(said, arguments));
}

// The box's label, as the pages give it (each page's box has the same).
std::string_view IgnoreSourceLabel() {
    for (const ControlRow& control : pages::LayoutOf(pages::PageId::Form1).controls) {
        if (std::string_view(control.name) == "Check1") return control.text;
    }
    return {};
}

// "Primary bus voltage", as the page names the field.
QString QuantityOf(const calc::CalculationTable& table, calc::Quantity quantity) {
    return QUtf8StringView(table.Row(quantity)->label).toString();
}

QString UnitOf(const calc::CalculationTable& table, calc::Quantity quantity) {
    return QUtf8StringView(table.Row(quantity)->unit).toString();
}

QString Capitalised(QString text) {
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

QString WithUnit(const QString& value, const QString& unit) {
    return unit.isEmpty() ? value : value + QLatin1Char(' ') + unit;
}

// The results a stopped run left unwritten, in the order the calculation
// writes its results, by quantity and unit as the page names them.
QString NotReached(const Page& page, const calc::CalculationTable& table, const std::vector<std::string>& written) {
    QStringList missing;
    for (const calc::QuantityRow& result : table.Rows()) {
        if (!result.result) continue;
        if (std::find(written.begin(), written.end(), result.control) == written.end()) {
            missing << QString::fromUtf8(page.Row(result.control)->accessible_name);
        }
    }
    return QString::fromStdString(
        calc::Say(calc::Said::SheetNotReached, {missing.join(QStringLiteral("; ")).toStdString()}));
}

QStringList MethodAndAssumptions(const calc::Working& working, bool pair, bool ticked) {
    using calc::Said;
    const std::string factor = "1" + working.separator + "732";
    QStringList method = {Words(Said::SheetMethodPerUnit), Words(Said::SheetMethodFactor, {factor}),
                          Words(Said::SheetMethodNoVoltageFactor), Words(Said::SheetMethodMagnitudes)};
    if (pair) method << Words(Said::SheetMethodParallel);
    if (ticked) {
        method << Words(pair ? Said::SheetMethodIgnoredTwo : Said::SheetMethodIgnoredOne, {IgnoreSourceLabel()});
    } else {
        method << Words(Said::SheetMethodSourceIncluded);
    }
    method << Words(Said::SheetMethodReadBack);
    return method;
}

// What a step works out, in the sheet's words: as the symbol list says it
// for the symbol the step gives, or else as a report of a stop there would.
QString WorksOut(const calc::CalculationTable& table, const calc::WorkingStep& step) {
    for (const calc::SymbolRow& row : table.Symbols()) {
        if (row.symbol == step.symbol && !row.step.empty()) return QUtf8StringView(row.step).toString();
    }
    return QUtf8StringView(step.working_out).toString();
}

// Every symbol the working uses, in the order a reader meets them: the
// inputs and read-backs, then what the steps work out.
SheetTable SymbolsUsed(const calc::CalculationTable& table, const calc::Working& working) {
    SheetTable symbols;
    symbols.header = {QCoreApplication::translate("sheet", "Symbol"), QCoreApplication::translate("sheet", "Meaning"),
                      QCoreApplication::translate("sheet", "Unit")};
    QStringList seen;
    const auto add = [&](std::string_view symbol, const QString& meaning, std::string_view unit) {
        const QString name = QUtf8StringView(symbol).toString();
        if (name.isEmpty() || seen.contains(name)) return;
        seen << name;
        const QString shown_unit = QUtf8StringView(unit).toString();
        symbols.rows.append({name, Capitalised(meaning),
                             shown_unit.isEmpty() ? QCoreApplication::translate("sheet", "(a ratio)") : shown_unit});
    };
    const auto read = [&](calc::Quantity quantity) {
        return std::any_of(working.reads.begin(), working.reads.end(),
                           [&](const calc::WorkingRead& r) { return r.quantity == quantity; });
    };
    for (const calc::WorkingSymbol& symbol : working.symbols) {
        const calc::QuantityRow& row = *table.Row(symbol.quantity);
        // A result read back by a step the run never reached.
        if (row.result && !read(symbol.quantity)) continue;
        QString meaning = QUtf8StringView(row.meaning).toString();
        if (symbol.symbol == row.shown) meaning = Words(calc::Said::SheetMeaningReadBack, {meaning.toStdString()});
        add(symbol.symbol, meaning, symbol.unit);
    }
    for (const calc::WorkingStep& step : working.steps) {
        for (const calc::SymbolRow& row : table.Symbols()) {
            if (row.symbol != step.symbol) continue;
            QString meaning = QUtf8StringView(row.meaning).toString();
            // "H" is the page's own letter for the current on the primary side.
            if (row.symbol.starts_with('H')) {
                meaning = Words(calc::Said::SheetMeaningPrimarySide, {meaning.toStdString()});
            }
            add(row.symbol, meaning, row.unit);
        }
    }
    return symbols;
}

// The page's inputs held by quantity, for the core's questions.
calc::HeldCase HeldCaseOf(const Page& page, const calc::CalculationTable& table, const std::string& separator,
                          int check) {
    calc::HeldCase held(calc::CaseKindOf(table), separator);
    for (const calc::QuantityRow& row : table.Rows()) {
        if (!row.result) held.Write(row.quantity, page.Text(row.control).toStdString());
    }
    held.SetCheckValue(check);
    return held;
}

std::optional<double> NumberIn(const std::string& text, const std::string& separator) {
    const calc::NumberOrFailure number = calc::NumberFromText(text, separator);
    if (const double* value = std::get_if<double>(&number)) return *value;
    return std::nullopt;
}

// A result as shown, rounded for the summary; as shown when it is no number.
QString Rounded(const QString& shown, const QString& separator) {
    const std::string text = shown.toStdString();
    return Q(calc::RoundedText(text, separator.toStdString()).value_or(text));
}

QString Utf8(std::string_view text) { return QUtf8StringView(text).toString(); }

// Written as results are: 15 significant digits, the run's separator.
QString Written(double value, const QString& separator) {
    return Q(calc::TextFromNumber(value, separator.toStdString()));
}

// "0.0436 + j0.436": an impedance in ohms.
QString Written(std::complex<double> z, const QString& separator) {
    return Written(z.real(), separator) + (z.imag() < 0 ? QStringLiteral(" - j") : QStringLiteral(" + j")) +
           Written(std::abs(z.imag()), separator);
}

// A catalogue entry the core hands over as written (an IEC figure's reason,
// a step's change), in the user's language.
QString CatalogueWords(const char* context, std::string_view text) {
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    return QCoreApplication::translate(context, bytes.constData());
}

// A figure, or what it needs ("needs the transformer's X/R").
QString Written(const calc::IecFigure& figure, const QString& separator) {
    return figure.value ? Written(*figure.value, separator) : CatalogueWords("iec absent", figure.absent_because);
}

QString VerdictWords(calc::IecVerdict verdict, int decides, const QString& margin) {
    using calc::IecVerdict;
    static constexpr calc::Said kVerdicts[3][3] = {
        {calc::Said::IecVerdictWithinBreaking, calc::Said::IecVerdictWithinMaking, calc::Said::IecVerdictWithinAsym},
        {calc::Said::IecVerdictCloseBreaking, calc::Said::IecVerdictCloseMaking, calc::Said::IecVerdictCloseAsym},
        {calc::Said::IecVerdictExceedsBreaking, calc::Said::IecVerdictExceedsMaking,
         calc::Said::IecVerdictExceedsAsym}};
    const int row = verdict == IecVerdict::Within ? 0 : verdict == IecVerdict::Close ? 1 : 2;
    return Words(kVerdicts[row][decides], {margin.toStdString()});
}

// The standard's figures beside this method's duty: I_b against the rating,
// i_p against the making rating, and at t_min the asymmetrical breaking
// current against the breaker's; the verdict on the largest duty.
void AddIecDuties(SheetContent& sheet, const calc::IecResult& iec, double rating, const QString& rating_text) {
    const QString& separator = sheet.separator;
    const calc::IecDuties duties = calc::IecDutiesOf(iec, rating);
    const QString ka = QStringLiteral("kA");
    const QString pct = QStringLiteral("%");
    QList<QStringList>& rows = sheet.switchgear.rows;
    rows.append({QCoreApplication::translate("sheet", "Symmetrical breaking current I_b, IEC 60909"),
                 Written(iec.ib_ka, separator), ka});
    rows.append({QCoreApplication::translate("sheet", "Breaking duty, 100 \u00d7 I_b / rating"),
                 Written(duties.breaking_pct, separator), pct});
    rows.append(
        {QCoreApplication::translate("sheet", "Peak current i_p, IEC 60909"), Written(iec.ip_ka, separator), ka});
    rows.append({sheet.iec.making_ka ? QCoreApplication::translate("sheet", "Rated making current")
                                     : QCoreApplication::translate(
                                           "sheet", "Rated making current, by IEC 62271-100 from the breaking current"),
                 Written(iec.making_ka, separator), ka});
    rows.append({QCoreApplication::translate("sheet", "Making duty, 100 \u00d7 i_p / making current"),
                 duties.making_pct ? Written(*duties.making_pct, separator) : Written(iec.ip_ka, separator), pct});
    if (sheet.iec.t_min_s) {
        // "\u221a" and "2" apart: lupdate would read the 2 as a fifth hex digit.
        rows.append({QCoreApplication::translate("sheet",
                                                 "DC component at t_min, % of \u221a"
                                                 "2 I_b"),
                     Written(iec.idc_pct, separator), pct});
        rows.append({QCoreApplication::translate("sheet", "The breaker's rated DC component at t_min"),
                     Written(iec.breaker_dc_pct, separator), pct});
        rows.append({QCoreApplication::translate("sheet", "Asymmetrical breaking current at t_min, IEC 60909"),
                     Written(iec.ib_asym_ka, separator), ka});
        rows.append(
            {QCoreApplication::translate(
                 "sheet", "Rated asymmetrical breaking current, rating \u00d7 \u221a(1 + 2 (DC rated / 100)\u00b2)"),
             duties.rated_asym_ka ? Written(*duties.rated_asym_ka, separator) : Written(iec.ib_asym_ka, separator),
             ka});
        rows.append({QCoreApplication::translate("sheet", "Asymmetrical breaking duty, 100 \u00d7 I_b asym / rated"),
                     duties.asym_pct ? Written(*duties.asym_pct, separator) : Written(iec.ib_asym_ka, separator), pct});
    }
    // The largest duty decides; on a tie the first, breaking before making.
    int decides = 0;
    double duty = duties.breaking_pct;
    QString figure = Written(iec.ib_ka, separator);
    QString against = rating_text;
    if (duties.making_pct && *duties.making_pct > duty) {
        decides = 1;
        duty = *duties.making_pct;
        figure = Written(*iec.ip_ka.value, separator);
        against = Written(*iec.making_ka.value, separator);
    }
    if (duties.asym_pct && *duties.asym_pct > duty) {
        decides = 2;
        duty = *duties.asym_pct;
        figure = Written(*iec.ib_asym_ka.value, separator);
        against = Written(*duties.rated_asym_ka, separator);
    }
    const calc::IecVerdict verdict = calc::IecVerdictOf(duty);
    // The margin has the digits the figure and the rating, as written, support.
    QString margin;
    if (const auto check = calc::CheckDuty(figure.toStdString(), against.toStdString(), separator.toStdString())) {
        margin = Q(check->margin_ka);
    }
    if (margin.startsWith(QLatin1Char('-'))) margin.remove(0, 1);
    if (verdict != calc::IecVerdict::Exceeds && margin.isEmpty()) margin = QStringLiteral("0");
    rows.append({QCoreApplication::translate("sheet", "Verdict"), VerdictWords(verdict, decides, margin), ka});
    sheet.switchgear_duty = Written(duty, separator);
    sheet.switchgear_verdict = Words(verdict == calc::IecVerdict::Within  ? calc::Said::SheetSummaryIecWithin
                                     : verdict == calc::IecVerdict::Close ? calc::Said::SheetSummaryIecClose
                                                                          : calc::Said::SheetSummaryIecExceeds);
    sheet.switchgear_words << Words(calc::Said::IecCheckMethod) << Words(calc::Said::IecCheckVerdict);
}

// The switchgear check's section, on the standard's figures when `iec` is
// given; its duty and verdict, where the rating could be compared with the
// current, also for the summary.
void AddSwitchgear(SheetContent& sheet, const calc::IecResult* iec) {
    sheet.switchgear_duty.clear();
    sheet.switchgear_verdict.clear();
    sheet.switchgear = {};
    sheet.switchgear_words.clear();
    const QString rating = sheet.notes[calc::CaseInput::BreakingCurrent].trimmed();
    sheet.switchgear_asked = !rating.isEmpty();
    if (!sheet.switchgear_asked) return;
    if (!sheet.stop.isEmpty()) {
        sheet.switchgear_words << Words(calc::Said::SheetSwitchgearStopped);
        return;
    }
    const std::string separator = sheet.separator.toStdString();
    const QString& current = sheet.current;
    const calc::CaseInputRow& rating_row = calc::CaseInputRowOf(calc::CaseInput::BreakingCurrent);
    calc::DutyProblem problem{};
    const auto duty = calc::CheckDuty(current.toStdString(), rating.toStdString(), separator, nullptr, &problem);
    if (!duty) {
        sheet.switchgear_words << Q(calc::RatingProblem(rating_row, problem, rating.toStdString(), separator,
                                                        rating.toStdString(), calc::ReportStyle::Window));
        return;
    }
    sheet.switchgear.header = {QCoreApplication::translate("sheet", "Quantity"),
                               QCoreApplication::translate("sheet", "Value"),
                               QCoreApplication::translate("sheet", "Unit")};
    sheet.switchgear.rows = {
        {sheet.pair ? QCoreApplication::translate("sheet", "Total fault current at the secondary bus")
                    : QCoreApplication::translate("sheet", "Fault current at the secondary bus"),
         current, QStringLiteral("kA")},
        {QUtf8StringView(rating_row.sheet_line).toString(), rating, QUtf8StringView(rating_row.unit).toString()},
        {QCoreApplication::translate("sheet", "Duty, 100 \u00d7 current / rating"), Q(duty->duty_pct),
         QStringLiteral("%")},
    };
    const std::optional<double> rating_ka = NumberIn(rating.toStdString(), separator);
    if (iec != nullptr && rating_ka) {
        AddIecDuties(sheet, *iec, *rating_ka, rating);
        return;
    }
    QString margin = Q(duty->margin_ka);
    if (margin.startsWith(QLatin1Char('-'))) margin.remove(0, 1);
    sheet.switchgear.rows.append(
        {QCoreApplication::translate("sheet", "Verdict"),
         Words(duty->exceeds ? calc::Said::SheetVerdictExceeds : calc::Said::SheetVerdictWithin,
               {margin.toStdString()}),
         QStringLiteral("kA")});
    sheet.switchgear_duty = Q(duty->duty_pct);
    sheet.switchgear_verdict = Words(duty->exceeds ? calc::Said::SheetSummaryExceeds : calc::Said::SheetSummaryWithin);
    sheet.switchgear_words << Words(calc::Said::SheetSwitchgearMethod);
    // A case the standard's figures could be had for, but an input stopped them.
    if (sheet.iec_case) sheet.switchgear_words << Words(calc::Said::IecCheckWithout);
}

// What an engineer reads first: every result the run wrote, rounded to 4
// significant digits on the digits the working shows. A stopped run sums up
// nothing: its results are not the case's. IEC 60909's maximum and the
// switchgear's verdict join them in FinishSummary, once they are worked out.
void AddSummary(SheetContent& sheet, const calc::CalculationTable& table, const calc::Working& working) {
    sheet.summary_results.clear();
    if (!sheet.stop.isEmpty()) return;
    for (const auto& [field, text] : working.results) {
        sheet.summary_results.append(
            {QuantityOf(table, field), Rounded(Q(text), sheet.separator), UnitOf(table, field)});
    }
}

void FinishSummary(SheetContent& sheet) {
    sheet.summary = {};
    if (!sheet.stop.isEmpty()) {
        sheet.summary_words = Q(calc::Say(calc::Said::SheetSummaryStopped));
        return;
    }
    sheet.summary.header = {QCoreApplication::translate("sheet", "Read first"),
                            QCoreApplication::translate("sheet", "Value"),
                            QCoreApplication::translate("sheet", "Unit")};
    sheet.summary.rows = sheet.summary_results;
    if (!sheet.iec_max_ka.isEmpty()) {
        sheet.summary.rows.append({QCoreApplication::translate("sheet", "Initial current I\u2033k max, IEC 60909"),
                                   Rounded(sheet.iec_max_ka, sheet.separator), QStringLiteral("kA")});
    }
    if (sheet.switchgear_asked) {
        if (!sheet.switchgear_verdict.isEmpty()) {
            sheet.summary.rows.append({QCoreApplication::translate("sheet", "Switchgear duty"),
                                       Rounded(sheet.switchgear_duty, sheet.separator), QStringLiteral("%")});
            sheet.summary.rows.append(
                {QCoreApplication::translate("sheet", "Switchgear verdict"), sheet.switchgear_verdict, QString()});
        } else {
            sheet.summary.rows.append({QCoreApplication::translate("sheet", "Switchgear verdict"),
                                       Words(calc::Said::SheetSummaryNotChecked), QString()});
        }
    }
    sheet.summary_words = Q(calc::Say(calc::Said::SheetSummaryRounded));
}

// The optional inputs of IEC 60909 from the notes, read as the page reads
// its numbers; or the sentence, naming its field, on the first that cannot be
// used.
void ReadIecInputs(SheetContent& sheet, bool pair, const std::string& separator) {
    std::array<std::string, calc::kCaseInputCount> typed;
    calc::CaseInputTexts texts{};
    for (const calc::CaseInputRow& row : calc::kCaseInputs) {
        const auto at = static_cast<std::size_t>(row.input);
        typed[at] = sheet.notes[row.input].toStdString();
        texts[at] = typed[at];
    }
    const std::variant<calc::IecOptions, calc::IecInputStop> read =
        calc::ReadIecOptions(texts, pair, separator, calc::ReportStyle::Window);
    if (const calc::IecInputStop* stop = std::get_if<calc::IecInputStop>(&read)) {
        sheet.iec_problem = Q(stop->sentence);
    } else {
        sheet.iec = std::get<calc::IecOptions>(read);
    }
}

void AddSourceLevel(SheetContent& sheet, const calc::HeldCase& page_case, bool pair) {
    if (!sheet.stop.isEmpty()) {
        sheet.source_words = Words(calc::Said::SheetSourceStopped);
        return;
    }
    // With the box ticked the page ignores the source and every finite level
    // would give the same row: the rows and the curve show instead what the
    // fault level would be with the source, each a run with the box unticked.
    const bool ticked = page_case.Check() == 1;
    calc::HeldCase held = page_case;
    held.SetCheckValue(0);
    const std::string& separator = held.Separator();
    const std::vector<calc::SourceLevelRun> runs = calc::SourceLevelTable(held);
    sheet.source_levels.header = {QCoreApplication::translate("sheet", "Source level"),
                                  QCoreApplication::translate("sheet", "Ssc, MVA"),
                                  QCoreApplication::translate("sheet", "Fault level S, MVA"),
                                  pair ? QCoreApplication::translate("sheet", "Total fault current I, kA")
                                       : QCoreApplication::translate("sheet", "Fault current I, kA")};
    const QStringList names = runs.size() == 4 ? QStringList{QCoreApplication::translate("sheet", "Half the stated"),
                                                             QCoreApplication::translate("sheet", "Stated"),
                                                             QCoreApplication::translate("sheet", "Twice the stated"),
                                                             QCoreApplication::translate("sheet", "Infinite")}
                                               : QStringList{QCoreApplication::translate("sheet", "Stated"),
                                                             QCoreApplication::translate("sheet", "Infinite")};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const calc::SourceLevelRun& run = runs[i];
        const QString source = run.source.empty() ? Words(calc::Said::SheetSourceIgnoredRun) : Q(run.source);
        if (run.stop) {
            sheet.source_levels.rows.append({names.value(qsizetype(i)), source,
                                             Q(calc::Say(calc::Said::SheetStoppedWhile, {run.stop->working_out})),
                                             QString()});
        } else {
            sheet.source_levels.rows.append(
                {names.value(qsizetype(i)), source, Q(run.fault_level), Q(run.secondary_current)});
        }
    }
    sheet.source_words =
        Words(ticked ? calc::Said::SheetSourceRowsTicked : calc::Said::SheetSourceRows, {IgnoreSourceLabel()});

    const std::vector<calc::CurvePoint> curve = calc::SourceLevelCurve(held, 61);
    const auto stated_source = NumberIn(held.Text(calc::Quantity::SourceLevel), separator);
    const calc::SourceLevelRun& stated = runs.size() == 4 ? runs[1] : runs[0];
    const auto stated_level = NumberIn(stated.fault_level, separator);
    const auto ignored = NumberIn(runs.back().fault_level, separator);
    const QString left_out = QLatin1Char(' ') + Words(calc::Said::SheetSourcePlotLeftOut);
    if (curve.size() < 2 || !stated_source || !stated_level || !ignored) {
        sheet.source_words += left_out;
        return;
    }
    SourcePlot plot;
    for (const calc::CurvePoint& point : curve) plot.curve.append(QPointF(point.source, point.fault_level));
    plot.stated = QPointF(*stated_source, *stated_level);
    plot.ignored = *ignored;
    plot.separator = Q(separator);
    if (!PlotCanBePlaced(plot)) {
        sheet.source_words += left_out;
        return;
    }
    sheet.source_plot = plot;
}

void AddOneOut(SheetContent& sheet, const calc::HeldCase& held) {
    if (!sheet.stop.isEmpty()) {
        sheet.one_out_words = Words(calc::Said::SheetOneOutStopped);
        return;
    }
    sheet.one_out.header = {
        QCoreApplication::translate("sheet", "In service"), QCoreApplication::translate("sheet", "Fault level S, MVA"),
        QCoreApplication::translate("sheet", "Fault current I, kA"),
        QCoreApplication::translate("sheet", "Primary side H, kA"), QCoreApplication::translate("sheet", "Note")};
    std::optional<double> levels[2];
    for (int transformer = 1; transformer <= 2; ++transformer) {
        const calc::AloneRun run = calc::TransformerAlone(held, transformer);
        const QString name = QCoreApplication::translate("sheet", "Transformer %1 alone").arg(transformer);
        if (run.stop) {
            sheet.one_out.rows.append({name, Q(calc::Say(calc::Said::SheetStoppedWhile, {run.stop->working_out})),
                                       QString(), QString(), QString()});
            continue;
        }
        levels[transformer - 1] = NumberIn(run.fault_level, held.Separator());
        sheet.one_out.rows.append(
            {name, Q(run.fault_level), Q(run.secondary_current), Q(run.primary_current), QString()});
    }
    if (levels[0] && levels[1] && sheet.one_out.rows.size() == 2) {
        const int lower = *levels[1] < *levels[0] ? 1 : 0;
        sheet.one_out.rows[lower][4] = Words(calc::Said::SheetOneOutMinimum);
        sheet.one_out_words = Words(calc::Said::SheetOneOutWords,
                                    {sheet.one_out.rows[lower][1].toStdString(), std::to_string(lower + 1)});
    }
}

// The page's inputs as numbers, for the standard; none where one reads as
// no number (the run then stopped).
std::optional<calc::IecCase> IecCaseOf(const calc::HeldCase& held, bool pair) {
    using calc::Quantity;
    const auto number = [&](Quantity quantity) { return NumberIn(held.Text(quantity), held.Separator()); };
    const auto primary = number(Quantity::PrimaryVoltage);
    const auto source = number(Quantity::SourceLevel);
    const auto secondary = number(Quantity::SecondaryVoltage);
    const auto rating = number(pair ? Quantity::Rating1 : Quantity::Rating);
    const auto impedance = number(pair ? Quantity::Impedance1 : Quantity::Impedance);
    if (!primary || !source || !secondary || !rating || !impedance) return std::nullopt;
    calc::IecCase inputs{.primary_kv = *primary,
                         .source_mva = *source,
                         .secondary_kv = *secondary,
                         .transformer1 = {*rating, *impedance}};
    if (pair) {
        const auto rating2 = number(Quantity::Rating2);
        const auto impedance2 = number(Quantity::Impedance2);
        if (!rating2 || !impedance2) return std::nullopt;
        inputs.transformer2 = calc::IecTransformer{*rating2, *impedance2};
    }
    return inputs;
}

// The input the standard could not use, by its field's name: the page's
// label, or an optional input's.
QString IecInputLabel(calc::IecInput input, bool pair) {
    using calc::Quantity;
    if (const calc::CaseInputRow* row = calc::CaseInputRowOf(input)) {
        return calc::OnCase(*row, pair) ? Utf8(row->label) : QString();
    }
    const calc::CalculationTable& table = pair ? calc::kParallelPairTable : calc::kSingleTransformerTable;
    if (const std::optional<Quantity> quantity = calc::PageQuantityOf(input, pair)) {
        return Utf8(table.Row(*quantity)->label);
    }
    return Utf8(calc::IecInputName(input));
}

// The section's rows: each figure of this method beside the standard's
// maximum and minimum, why they differ and the clause of IEC 60909-0:2016;
// then the difference of the currents taken apart, one change at a time.
void AddIecRows(SheetContent& sheet, const calc::IecResult& r) {
    const QString& sep = sheet.separator;
    const QString none = QStringLiteral("\u2014");
    sheet.iec_table.header = {
        QCoreApplication::translate("sheet", "Quantity"),        QCoreApplication::translate("sheet", "This method"),
        QCoreApplication::translate("sheet", "IEC 60909 max"),   QCoreApplication::translate("sheet", "IEC 60909 min"),
        QCoreApplication::translate("sheet", "Why they differ"), QCoreApplication::translate("sheet", "Clause")};
    // Room for a 15-digit number in each figure's column.
    sheet.iec_table.widths = {14, 18, 18, 18, 24, 8};
    QList<QStringList>& rows = sheet.iec_table.rows;
    const auto add = [&](const QString& quantity, const QString& method, const QString& max, const QString& min,
                         const QString& why, const QString& clause) {
        rows.append({quantity, method, max, min, why, clause});
    };
    add(QCoreApplication::translate("sheet", "Voltage factor c"), none, Written(r.c_max, sep), Written(r.c_min, sep),
        Words(calc::Said::IecWhyC), QCoreApplication::translate("sheet", "5.3.1, Table 1"));
    add(QCoreApplication::translate("sheet", "Source impedance at the secondary, \u03a9"),
        Written(r.method_ohms.source, sep), Written(r.z_qt, sep), Written(r.z_qt_min, sep),
        Words(calc::Said::IecWhySource), QCoreApplication::translate("sheet", "6.2"));
    for (std::size_t i = 0; i < r.transformers.size(); ++i) {
        const calc::IecTransformerResult& t = r.transformers[i];
        const QString which = sheet.pair ? QStringLiteral(" %1").arg(i + 1) : QString();
        add(sheet.pair ? QCoreApplication::translate("sheet", "Impedance of transformer %1, \u03a9").arg(i + 1)
                       : QCoreApplication::translate("sheet", "Impedance of the transformer, \u03a9"),
            Written(r.method_ohms.transformers[i], sep), Written(t.z_tk, sep), Written(t.z_t, sep),
            Words(calc::Said::IecWhyTransformer), QStringLiteral("6.3.1"));
        add(QCoreApplication::translate("sheet", "Correction factor K_T") + which, none, Written(t.k_t, sep), none,
            Words(calc::Said::IecWhyKt), QCoreApplication::translate("sheet", "6.3.3"));
    }
    add(QCoreApplication::translate("sheet", "Short-circuit impedance Z_k, \u03a9"), Written(r.method_ohms.total, sep),
        Written(r.max.z_k, sep), Written(r.min.z_k, sep), Words(calc::Said::IecWhyZk),
        QCoreApplication::translate("sheet", "Clause 7"));
    add(QCoreApplication::translate("sheet", "Initial current I\u2033k, kA"), sheet.current, Written(r.max.ik_ka, sep),
        Written(r.min.ik_ka, sep), Words(calc::Said::IecWhyIk), QCoreApplication::translate("sheet", "Clause 7"));
    add(QCoreApplication::translate("sheet", "Short-circuit power S\u2033k, MVA"), sheet.fault_level,
        Written(r.max.sk_mva, sep), Written(r.min.sk_mva, sep), Words(calc::Said::IecWhySk),
        QCoreApplication::translate("sheet", "Clause 7"));
    add(QCoreApplication::translate("sheet", "Peak factor \u03ba"), none, Written(r.kappa, sep), none,
        Words(calc::Said::IecWhyKappa), QCoreApplication::translate("sheet", "Clause 8, method C"));
    add(QCoreApplication::translate("sheet", "Peak current i_p, kA"), none, Written(r.ip_ka, sep), none,
        Words(calc::Said::IecWhyIp), QCoreApplication::translate("sheet", "Clause 8"));
    add(QCoreApplication::translate("sheet", "Symmetrical breaking current I_b, kA"), sheet.current,
        Written(r.ib_ka, sep), none, Words(calc::Said::IecWhyIb), QCoreApplication::translate("sheet", "Clause 10"));
    add(QCoreApplication::translate("sheet", "DC time constant \u03c4, ms"), none, Written(r.tau_ms, sep), none,
        Words(calc::Said::IecWhyTau), QCoreApplication::translate("sheet", "Clause 9"));
    add(QCoreApplication::translate("sheet", "DC component at t_min, kA"), none, Written(r.idc_ka, sep), none,
        Words(calc::Said::IecWhyDc), QCoreApplication::translate("sheet", "Clause 9"));
    add(QCoreApplication::translate("sheet",
                                    "DC component at t_min, % of \u221a"
                                    "2 I_b"),
        none, Written(r.idc_pct, sep), none, Words(calc::Said::IecWhyDcPct),
        QCoreApplication::translate("sheet", "Clause 9"));
    add(QCoreApplication::translate("sheet", "Asymmetrical breaking current at t_min, kA"), none,
        Written(r.ib_asym_ka, sep), none, Words(calc::Said::IecWhyAsym),
        QCoreApplication::translate("sheet", "Clauses 9 and 10"));
    const double tk = sheet.iec.tk_s.value_or(calc::DefaultOf(calc::CaseInput::TkS));
    add(QCoreApplication::translate("sheet", "Thermal equivalent current I_th, kA"), none, Written(r.ith_ka, sep), none,
        Words(calc::Said::IecWhyIth, {Written(tk, sep).toStdString()}),
        QCoreApplication::translate("sheet", "Clause 14"));
    if (sheet.pair && r.min_one_out) {
        // This method's lower one-out current, from the one-out section.
        QString method = none;
        int method_unit = 0;
        for (qsizetype i = 0; i < sheet.one_out.rows.size(); ++i) {
            if (!sheet.one_out.rows[i].value(4).isEmpty()) {
                method = sheet.one_out.rows[i].value(2);
                method_unit = int(i) + 1;
            }
        }
        const int unit = int(*r.min_one_out) + 1;
        add(QCoreApplication::translate("sheet", "Initial current with one unit out, the lower, kA"), method, none,
            Written(r.min_alone[*r.min_one_out].ik_ka, sep),
            Words(calc::Said::IecWhyOneOut,
                  {std::to_string(unit), method_unit > 0 ? std::to_string(method_unit) : std::string("\u2014")}),
            QCoreApplication::translate("sheet", "Clause 7"));
    }
    // The difference of the currents, one change at a time; the last row is
    // I"k max itself.
    // Looked up each time: the words follow the translation installed.
    const QString clauses[] = {none,
                               QCoreApplication::translate("sheet", "Clause 7"),
                               QCoreApplication::translate("sheet", "6.2, 6.3.1"),
                               QCoreApplication::translate("sheet", "6.2, 6.3.1"),
                               QCoreApplication::translate("sheet", "6.2"),
                               QCoreApplication::translate("sheet", "6.3.3"),
                               QCoreApplication::translate("sheet", "5.3.1, Table 1")};
    for (std::size_t i = 0; i < r.explanation.size(); ++i) {
        const calc::IecExplanationRow& step = r.explanation[i];
        const QString current = Written(step.current_ka, sep);
        QString change = none;
        if (step.change_pct) {
            const QString pct = Written(*step.change_pct, sep);
            change = Words(calc::Said::IecChangeOnRowBefore,
                           {(pct.startsWith(QLatin1Char('-')) ? pct : QLatin1Char('+') + pct).toStdString()});
        }
        add(QStringLiteral("%1. %2").arg(i + 1).arg(CatalogueWords("iec explanation", step.change)),
            i == 0 ? current : none, i == 0 ? none : current, none, change, clauses[i]);
    }
}

// The assumptions in plain words, and the standard's default for each
// optional input left empty.
QStringList IecAssumptions(const SheetContent& sheet) {
    const calc::IecOptions& o = sheet.iec;
    const calc::IecCase& c = *sheet.iec_case;
    const QString& sep = sheet.separator;
    const auto kv = [&](double value) { return Written(value, sep).toStdString(); };
    QStringList words = {Words(calc::Said::IecAssumeFar), Words(calc::Said::IecAssumeNoMotors),
                         Words(calc::Said::IecAssumeRatedRatio,
                               {kv(o.hv_rated_kv.value_or(c.primary_kv)), kv(o.lv_rated_kv.value_or(c.secondary_kv))})};
    const bool pair = c.transformer2.has_value();
    if (!o.xr_t1 || (pair && !o.xr_t2)) words << Words(calc::Said::IecDefaultXr);
    if (!o.rx_source) words << Words(calc::Said::IecDefaultRx);
    if (!o.source_min_mva) words << Words(calc::Said::IecDefaultSourceMin);
    if (!o.hv_rated_kv) words << Words(calc::Said::IecDefaultHvRated, {kv(c.primary_kv)});
    if (!o.lv_rated_kv) words << Words(calc::Said::IecDefaultLvRated, {kv(c.secondary_kv)});
    if (!o.lv_tolerance_pct && c.secondary_kv <= 1) words << Words(calc::Said::IecDefaultTolerance);
    if (!o.frequency_hz) words << Words(calc::Said::IecDefaultFrequency);
    if (!o.tk_s) words << Words(calc::Said::IecDefaultTk);
    if (!o.t_min_s) words << Words(calc::Said::IecDefaultTMin);
    if (o.t_min_s && !o.breaker_tau_ms) words << Words(calc::Said::IecDefaultBreakerTau);
    if (!sheet.notes[calc::CaseInput::BreakingCurrent].trimmed().isEmpty() && !o.making_ka) {
        words << Words(calc::Said::IecDefaultMaking);
    }
    return words;
}

}  // namespace

SheetContent WorkOutSheet(Page& page) {
    const PageLayout& layout = page.Layout();
    const calc::CalculationTable& table = *layout.table;
    const bool pair = &table == &calc::kParallelPairTable;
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
    // Titled by what the working is; a page whose name says otherwise (the
    // three-transformer page calculates for one transformer) is named in the
    // title too, so that its sheet is told from the one-transformer page's.
    // The page's name is its own, in English: compared with the English words.
    const char* const works_out = pair ? QT_TRANSLATE_NOOP("sheet", "two transformers in parallel")
                                       : QT_TRANSLATE_NOOP("sheet", "one transformer");
    sheet.works_out = QCoreApplication::translate("sheet", works_out);
    sheet.title = QCoreApplication::translate("sheet", "Calculation sheet \u2013 %1").arg(sheet.works_out);
    if (const QString name = QString::fromUtf8(layout.name); name != QLatin1String(works_out)) {
        sheet.page_name = name;
        sheet.title = QString::fromStdString(
            calc::Say(calc::Said::SheetTitleOfPage, {name.toStdString(), sheet.works_out.toStdString()}));
    }
    sheet.when = WordsLocale().toString(QDateTime::currentDateTime(), QLocale::LongFormat);
    sheet.notes = NotesOf(page).Notes();
    sheet.program = ProgramAndVersion();
    sheet.fingerprint = CaseFingerprint(page);
    sheet.not_calculated = !page.ResultsVisible();

    QStringList beside_diagram;  // in words
    sheet.inputs.header = {
        QCoreApplication::translate("sheet", "Quantity"), QCoreApplication::translate("sheet", "Symbol"),
        QCoreApplication::translate("sheet", "As typed"), QCoreApplication::translate("sheet", "Unit")};
    for (const calc::WorkingSymbol& symbol : working.symbols) {
        if (table.Row(symbol.quantity)->result) continue;  // a result read back
        const std::string_view field = table.Control(symbol.quantity);
        const QString typed = page.Text(field);
        const QString name = QUtf8StringView(symbol.symbol).toString();
        const QString unit = QUtf8StringView(symbol.unit).toString();
        sheet.inputs.rows.append({QuantityOf(table, symbol.quantity), name,
                                  typed.isEmpty() ? QCoreApplication::translate("sheet", "(empty)") : typed, unit});
        const QString shown =
            typed.trimmed().isEmpty() ? QCoreApplication::translate("sheet", "(empty)") : typed.trimmed();
        sheet.labels.append(
            {QUtf8StringView(field).toString(), name + QStringLiteral(" = ") + WithUnit(shown, unit), false});
        beside_diagram << QuantityOf(table, symbol.quantity).toLower() + QLatin1Char(' ') + WithUnit(shown, unit);
    }
    const bool ticked = copy.CheckValue() == 1;
    sheet.ignore_source =
        Words(ticked ? calc::Said::SheetIgnoreTicked : calc::Said::SheetIgnoreNotTicked, {IgnoreSourceLabel()});

    sheet.working.header = {
        QCoreApplication::translate("sheet", "Step"),    QCoreApplication::translate("sheet", "Works out"),
        QCoreApplication::translate("sheet", "Formula"), QCoreApplication::translate("sheet", "With the numbers"),
        QCoreApplication::translate("sheet", "Value"),   QCoreApplication::translate("sheet", "Unit")};
    // A step worked out and then replaced when the box is read (the fault
    // level with the source, when the source is ignored): the later step
    // with the same symbol and a formula of its own.
    const auto replaced_by = [&](std::size_t i) -> std::optional<std::size_t> {
        const calc::WorkingStep& step = working.steps[i];
        if (!ticked || step.formula.empty()) return std::nullopt;
        for (std::size_t j = i + 1; j < working.steps.size(); ++j) {
            const calc::WorkingStep& later = working.steps[j];
            if (later.symbol == step.symbol && !later.formula.empty() && later.unit == step.unit) return j;
        }
        return std::nullopt;
    };
    for (std::size_t i = 0; i < working.steps.size(); ++i) {
        const calc::WorkingStep& step = working.steps[i];
        const bool stopped_here = stop && i + 1 == working.steps.size();
        const QString symbol = QUtf8StringView(step.symbol).toString();
        QString formula = symbol + QStringLiteral(" = ") + QString::fromStdString(step.formula);
        QString numbers = QString::fromStdString(step.numbers);
        if (step.formula.empty()) {
            formula = Words(calc::Said::SheetStepFromField, {step.symbol});
        }
        if (!numbers.isEmpty()) numbers = symbol + QStringLiteral(" = ") + numbers;
        const QString value =
            stopped_here ? Words(calc::Said::SheetStepStoppedHere) : QString::fromStdString(step.value);
        QString works_out = Capitalised(WorksOut(table, step));
        if (const auto later = replaced_by(i)) {
            works_out = Words(calc::Said::SheetStepReplaced, {works_out.toStdString(), std::to_string(*later + 1)});
        }
        // Numbered as shown; the core's own labels ("9a") stay in its working.
        sheet.working.rows.append(
            {QString::number(i + 1), works_out, formula, numbers, value, QUtf8StringView(step.unit).toString()});
    }
    sheet.working_note = Words(calc::Said::SheetWorkingNote);
    sheet.symbols = SymbolsUsed(table, working);

    std::vector<std::string> written;
    sheet.results.header = {QCoreApplication::translate("sheet", "Result"),
                            QCoreApplication::translate("sheet", "Value"),
                            QCoreApplication::translate("sheet", "Unit")};
    for (const auto& [quantity, text] : working.results) {
        const std::string_view field = table.Control(quantity);
        written.emplace_back(field);
        const QString value = QString::fromStdString(text);
        sheet.results.rows.append({QuantityOf(table, quantity), value, UnitOf(table, quantity)});
        QString symbol;
        for (const calc::WorkingStep& step : working.steps) {
            if (step.written == quantity) symbol = QUtf8StringView(step.symbol).toString() + QStringLiteral(" = ");
        }
        sheet.labels.append(
            {QUtf8StringView(field).toString(), symbol + WithUnit(value, UnitOf(table, quantity)), true});
        beside_diagram << QuantityOf(table, quantity).toLower() + QLatin1Char(' ') +
                              WithUnit(value, UnitOf(table, quantity));
    }
    if (stop) {
        // The report's words, and its advice on mending the input (read from
        // the page's own fields, which the copy equals).
        const pages::FailureReport report{*stop, written};
        sheet.stop = FailureText(page, report);
        sheet.stop_on_paper = FailureSentence(page, report) + QStringLiteral("\n\n") + NotReached(page, table, written);
        if (const QString advice = FailureAdvice(page, report); !advice.isEmpty()) {
            sheet.stop += QStringLiteral("\n\n") + advice;
            sheet.stop_on_paper += QStringLiteral("\n\n") + advice;
        }
    }

    const std::string labels = beside_diagram.join(QStringLiteral("; ")).toStdString();
    sheet.diagram_words = Words(calc::Said::SheetDiagramWords, {std::string_view(layout.description), labels});
    sheet.method = MethodAndAssumptions(working, pair, ticked);

    // The questions: each a run of the page's own calculation on a copy.
    sheet.pair = pair;
    const calc::HeldCase held = HeldCaseOf(page, table, working.separator, copy.CheckValue());
    const std::string current = copy.ReadText(table.Control(calc::Quantity::SecondaryCurrent));
    sheet.current = QString::fromStdString(current);
    sheet.fault_level = QString::fromStdString(copy.ReadText(table.Control(calc::Quantity::FaultLevel)));
    sheet.separator = QString::fromStdString(working.separator);
    sheet.ticked = ticked;
    if (!stop && !ticked) sheet.iec_case = IecCaseOf(held, pair);
    ReadIecInputs(sheet, sheet.pair, working.separator);
    AddSummary(sheet, table, working);
    AddSourceLevel(sheet, held, sheet.pair);
    if (sheet.pair) AddOneOut(sheet, held);
    WorkOutIec(sheet);
    return sheet;
}

void WorkOutIec(SheetContent& sheet) {
    sheet.iec_table = {};
    sheet.iec_words.clear();
    if (!sheet.stop.isEmpty()) {
        sheet.iec_words << Words(calc::Said::IecLeftOutStopped);
    } else if (sheet.ticked) {
        sheet.iec_words << Words(calc::Said::IecLeftOutIgnored, {IgnoreSourceLabel()});
    } else if (sheet.iec_problem) {
        sheet.iec_words << Words(calc::Said::IecLeftOutInput, {sheet.iec_problem->toStdString()});
    }
    std::optional<calc::IecResult> result;
    if (sheet.iec_words.isEmpty() && sheet.iec_case) {
        calc::IecOptions options = sheet.iec;
        // The switchgear's rating, for the default making current.
        options.breaking_ka =
            calc::ReadIecInput(calc::IecInput::BreakingKa, sheet.notes[calc::CaseInput::BreakingCurrent].toStdString(),
                               sheet.separator.toStdString())
                .value;
        const calc::IecOutcome outcome = calc::RunIec60909(*sheet.iec_case, options, sheet.separator.toStdString());
        if (const calc::IecStop* stop = std::get_if<calc::IecStop>(&outcome)) {
            sheet.iec_words << Words(calc::Said::IecLeftOutPageInput,
                                     {IecInputLabel(stop->input, sheet.pair).toStdString(), stop->advice});
        } else {
            result = std::get<calc::IecResult>(outcome);
            AddIecRows(sheet, *result);
            sheet.iec_words = IecAssumptions(sheet);
        }
    }
    sheet.iec_max_ka = result ? Written(result->max.ik_ka, sheet.separator) : QString();
    AddSwitchgear(sheet, result ? &*result : nullptr);
    FinishSummary(sheet);
}

}  // namespace sheet
