// The program's name and version, and the case's fingerprint, which a
// reviewer compares with a re-run: the same inputs, box and version give the
// same fingerprint. The lines and the hash are the core's, shared with the
// case file and faultlevel-batch.

#include <array>
#include <string>

#include "calc/calc.h"
#include "calc/case_inputs.h"
#include "calc/fingerprint.h"
#include "calc/quantities.h"
#include "pages/page.h"
#include "sheet/case_notes.h"
#include "sheet/sheet.h"

namespace sheet {

QString ProgramAndVersion() {
    return QStringLiteral("Fault Level ") + QString::fromStdString(std::string(calc::ProgramVersion()));
}

QString CaseFingerprint(pages::Page& page) {
    const calc::CalculationTable& table = *page.Layout().table;
    const std::string separator = calc::LocaleDecimalSeparator();
    calc::FingerprintCase typed{.table = &table, .check_value = page.Fields().CheckValue(), .separator = separator};
    // The texts the views point at, as UTF-8.
    std::array<std::string, calc::kQuantityCount> inputs;
    for (const calc::QuantityRow& row : table.Rows()) {
        if (row.result) continue;
        const auto at = static_cast<std::size_t>(row.quantity);
        inputs[at] = page.Text(row.control).toStdString();
        typed.inputs[at] = inputs[at];
    }
    const CaseNotes& notes = NotesOf(page).Notes();
    std::array<std::string, calc::kCaseInputCount> case_inputs;
    for (const calc::CaseInputRow& row : calc::kCaseInputs) {
        const auto at = static_cast<std::size_t>(row.input);
        case_inputs[at] = notes[row.input].toStdString();
        typed.case_inputs[at] = case_inputs[at];
    }
    return QString::fromStdString(calc::CaseFingerprint(typed));
}

}  // namespace sheet
