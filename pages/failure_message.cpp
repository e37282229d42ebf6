/*
 * Turns a stopped calculation into the window's title, message text, first sentence and mending
 * advice, naming each field by the quantity and unit the page shows for it. FailureText builds on
 * FailureSentence. Both, and FailureAdvice, read the page as it stands, so they describe the run
 * only if called before the user edits the fields. An overflow with no input named is traced to
 * its cause through a rebuilt copy of the inputs.
 */
#include "pages/failure_message.h"

#include <QCheckBox>
#include <QStringList>
#include <QUtf8StringView>
#include <algorithm>
#include <string>

#include "calc/catalogue.h"
#include "calc/questions.h"
#include "calc/report.h"
#include "pages/page.h"

namespace pages {

namespace {

// A field as the page shows it: its accessible name gives quantity and unit.
QString FieldLabel(const Page& page, std::string_view name) {
    // Falls back to the bare control name, such as Text4, when the row is unknown or its
    // accessible name is empty.
    const ControlRow* row = page.Row(name);
    if (row && *row->accessible_name != '\0') return QString::fromUtf8(row->accessible_name);
    return QUtf8StringView(name).toString();
}

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

// The page's inputs as they stand, held by quantity: the case the run stopped on.
calc::HeldCase HeldInputs(const Page& page) {
    calc::HeldCase held(calc::CaseKindOf(*page.Layout().table), calc::LocaleDecimalSeparator());
    for (const calc::QuantityRow& row : held.Table().Rows()) {
        // Result rows are skipped, so only what the run read is held, keyed by quantity.
        if (!row.result) held.Write(row.quantity, page.Text(row.control).toStdString());
    }
    const auto* box = page.ControlAs<QCheckBox>("Check1");
    // Checked gives 1, and unchecked or absent gives 0, the same as PageFields::CheckValue.
    held.SetCheckValue(box && box->isChecked() ? 1 : 0);
    return held;
}

}  // namespace

QString FailureTitle(const Page& page) {
    return FromUtf8(calc::Say(calc::Said::WindowFailureTitle, {page.Layout().name}));
}

QString FailureSentence(const Page& page, const FailureReport& report) {
    const calc::CalcStop& stop = report.stop;
    const calc::CalculationTable& table = *page.Layout().table;
    // Only an overflow with no input named is traced. If OverflowCause finds nothing, the general
    // sentence below is used with an empty field.
    if (stop.failure == calc::CalcFailure::Overflow && !stop.input) {
        const calc::HeldCase held = HeldInputs(page);
        if (const auto cause = calc::OverflowCause(stop, held)) {
            const QString culprit = FieldLabel(page, table.Control(cause->input));
            return FromUtf8(
                calc::OverflowSentence(stop, culprit.toStdString(), cause->near_zero, calc::ReportStyle::Window));
        }
    }
    const QString field = stop.input ? FieldLabel(page, table.Control(*stop.input)) : QString();
    return FromUtf8(calc::StopSentence(stop, field.toStdString(), calc::ReportStyle::Window));
}

QString FailureText(const Page& page, const FailureReport& report) {
    QStringList updated;
    // Kept in the order the run wrote them. On the one-transformer page, written {Text4} gives the
    // updated list "Fault current referred to the primary side, kA", and the earlier list holds
    // the labels of Text5 and Text6.
    for (const std::string& name : report.written) updated << FieldLabel(page, name);
    QStringList earlier;
    for (const char* name : page.Layout().result_group) {
        if (page.Row(name)->kind != Kind::TextBox) continue;  // a unit caption
        if (std::find(report.written.begin(), report.written.end(), name) == report.written.end()) {
            earlier << FieldLabel(page, name);
        }
    }
    const std::string sentence = FailureSentence(page, report).toStdString();
    // With nothing written, only the sentence is passed, without the lists.
    if (updated.isEmpty()) return FromUtf8(calc::Say(calc::Said::WindowNoResultUpdated, {sentence}));
    return FromUtf8(
        calc::Say(calc::Said::WindowResultsUpdated, {sentence, updated.join(QStringLiteral("; ")).toStdString(),
                                                     earlier.join(QStringLiteral("; ")).toStdString()}));
}

QString FailureAdvice(const Page& page, const FailureReport& report) {
    const calc::CalcStop& stop = report.stop;
    // Without an input at fault there is no field to read, so there is no advice.
    if (!stop.input) return {};
    const auto* box = page.ControlAs<QCheckBox>("Check1");
    const std::string text = page.Text(page.Layout().table->Control(*stop.input)).toStdString();
    const std::string separator = calc::LocaleDecimalSeparator();
    const std::string caption = box ? box->text().toStdString() : std::string();
    const calc::InputState state{
        .text = text, .separator = separator, .source_ignored = box && box->isChecked(), .box_caption = caption};
    return QString::fromStdString(calc::MendingAdvice(stop, state, calc::ReportStyle::Window));
}

}  // namespace pages
