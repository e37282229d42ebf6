#pragma once

// The case's fingerprint, by which a reviewer tells whether a re-run matches
// the paper: the same inputs, box and version give the same fingerprint. The
// sheet prints it, Save case and faultlevel-batch --fingerprint write it.

#include <array>
#include <string>
#include <string_view>

#include "calc/case_inputs.h"
#include "calc/quantities.h"

namespace calc {

// The program's version ("1.0.0"), which the fingerprint covers.
std::string_view ProgramVersion();

// A case as typed, by which its fingerprint is made.
struct FingerprintCase {
    const CalculationTable* table = nullptr;                      // the calculation: its inputs and their order
    std::array<std::string_view, kQuantityCount> inputs{};        // by Quantity; results are not read
    int check_value = 0;                                          // the box: 1 ticked, 0 not
    std::array<std::string_view, kCaseInputCount> case_inputs{};  // by CaseInput; empty: not given
    std::string_view separator = ".";                             // the decimal separator the texts were typed with
};

// The lines the fingerprint hashes, each ended by a line feed: every input of
// the table as "<control>=<text>" in the table's order; "Check1=0" or
// "Check1=1"; the version; then every case input whose row enters the
// fingerprint and is not empty, as "<column>=<text>", in the case-input
// table's order. Each text is as the case file writes it (TextForFile), so
// the locale it was typed under does not enter.
std::string FingerprintLines(const FingerprintCase& typed);

// The first 10 hexadecimal digits (lower case) of the SHA-256 of those lines.
std::string CaseFingerprint(const FingerprintCase& typed);

}  // namespace calc
