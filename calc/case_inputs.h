#pragma once

// The inputs of a case beyond the calculation's quantities: the title block of
// its sheet and the switchgear's rated breaking current. One row each, from
// which come the sheet window's fields, the case file's columns, the batch
// program's reading and its row message, and the sheet's line. A new input is
// a new row here, plus what uses its value.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "calc/catalogue.h"
#include "calc/questions.h"
#include "calc/report.h"

namespace calc {

enum class CaseInput { Project, Location, PreparedBy, CheckedBy, Reference, BreakingCurrent };
inline constexpr std::size_t kCaseInputCount = 6;

// How an input is checked: free text, or the switchgear's rating (a positive
// number in the row's unit, compared with the fault current; empty for no
// check).
enum class InputCheck { Text, Rating };

// The whole sentence for each way a rating can fail its check.
struct RatingSentences {
    Said no_number;
    Said not_positive;
    Said no_current;
    Said too_small;
};

struct CaseInputRow {
    CaseInput input;
    std::string_view label = {};        // the window's field: "Breaking current, kA"
    std::string_view mnemonic = {};     // the same with its mnemonic: "Breaking &current, kA"
    std::string_view column = {};       // in case files and the batch program: "breaking_ka"
    std::string_view unit = {};         // "kA"; empty for text
    std::string_view sheet_line = {};   // the sheet's name for it; empty where the title block shows it
    std::string_view description = {};  // the field's tool tip; empty for none
    InputCheck check = InputCheck::Text;
    // For a rating: the window's sentences (%1 the text as typed) and a row
    // message's (%1 the column).
    RatingSentences window{};
    RatingSentences row{};
    bool fingerprint = false;  // enters the case's fingerprint
};

inline constexpr RatingSentences kWindowRating{Said::WindowRatingNoNumber, Said::WindowRatingNotPositive,
                                               Said::WindowRatingNoCurrent, Said::WindowRatingTooSmall};
inline constexpr RatingSentences kRowRating{Said::RowRatingNoNumber, Said::RowRatingNotPositive,
                                            Said::RowRatingNoCurrent, Said::RowRatingTooSmall};

// In the order of CaseInput, which is the order of the window's fields and of
// the case file's columns.
inline constexpr std::array<CaseInputRow, kCaseInputCount> kCaseInputs = {{
    {.input = CaseInput::Project, .label = "Project", .mnemonic = "&Project", .column = "project"},
    {.input = CaseInput::Location, .label = "Location", .mnemonic = "L&ocation", .column = "location"},
    {.input = CaseInput::PreparedBy, .label = "Prepared by", .mnemonic = "Prepared &by", .column = "prepared_by"},
    {.input = CaseInput::CheckedBy, .label = "Checked by", .mnemonic = "C&hecked by", .column = "checked_by"},
    {.input = CaseInput::Reference, .label = "Reference", .mnemonic = "&Reference", .column = "reference"},
    {.input = CaseInput::BreakingCurrent,
     .label = "Breaking current, kA",
     .mnemonic = "Breaking &current, kA",
     .column = "breaking_ka",
     .unit = "kA",
     .sheet_line = "Rated short-circuit breaking current",
     .description = "The rated short-circuit breaking current of the switchgear at the secondary bus, in kA; empty "
                    "for no switchgear check.",
     .check = InputCheck::Rating,
     .window = kWindowRating,
     .row = kRowRating},
}};

constexpr const CaseInputRow& CaseInputRowOf(CaseInput input) { return kCaseInputs[static_cast<std::size_t>(input)]; }

// Why a rating fails its check, in the row's words: `named` is the text as
// typed (window) or the column (row).
std::string RatingProblem(const CaseInputRow& row, DutyProblem problem, std::string_view named, ReportStyle style);

}  // namespace calc
