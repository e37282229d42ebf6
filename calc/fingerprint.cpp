#include "calc/fingerprint.h"

#include <string>

#include "calc/questions.h"
#include "calc/sha256.h"

namespace calc {

namespace {

// A fingerprint is this many hexadecimal digits: short enough to read out,
// 40 bits against a chance match.
constexpr std::size_t kFingerprintDigits = 10;

void AddLine(std::string& lines, std::string_view name, std::string_view typed, std::string_view separator) {
    lines += name;
    lines += '=';
    lines += TextForFile(typed, separator);
    lines += '\n';
}

}  // namespace

// From CMake: the project's version.
std::string_view ProgramVersion() { return FAULTLEVEL_VERSION; }

std::string FingerprintLines(const FingerprintCase& typed) {
    std::string lines;
    lines.reserve(160);
    for (const QuantityRow& row : typed.table->Rows()) {
        if (!row.result)
            AddLine(lines, row.control, typed.inputs[static_cast<std::size_t>(row.quantity)], typed.separator);
    }
    lines += "Check1=" + std::to_string(typed.check_value) + '\n';
    lines += ProgramVersion();
    lines += '\n';
    // The case's own inputs follow, each only when given, so that a case
    // without them keeps the fingerprint it had before they entered.
    // Named by their columns for the kind of case ("xr_t" for one
    // transformer, "xr_t1" for two).
    const bool pair = CaseKindOf(*typed.table) == CaseKind::ParallelPair;
    for (const CaseInputRow& row : kCaseInputs) {
        const std::string_view text = typed.case_inputs[static_cast<std::size_t>(row.input)];
        if (row.fingerprint && OnCase(row, pair) && !text.empty())
            AddLine(lines, ColumnOf(row, pair), text, typed.separator);
    }
    return lines;
}

std::string CaseFingerprint(const FingerprintCase& typed) {
    return Sha256Hex(FingerprintLines(typed)).substr(0, kFingerprintDigits);
}

}  // namespace calc
