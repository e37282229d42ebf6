#pragma once

// Why a run stopped, and how to mend the input at fault, in the words of every
// report: the window's message, the calculation sheet and the batch program's
// row messages. Standard library only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calc.h"
#include "calc/questions.h"

namespace calc {

// Who reads the report: the window names an input by its field's label and
// writes sentences; a row message names the column and is one lower-case line.
enum class ReportStyle { Window, Row };

// What went wrong and where. `input` names the input at fault, if one alone is
// (stop.input given): the field's label, as "Transformer rating, MVA", or the
// column's name, as "rating_mva".
std::string StopSentence(const CalcStop& stop, std::string_view input, ReportStyle style);

// An overflow that no single input is named for may still be one input's
// doing: the one input whose number, put to 1, lets the run past that
// overflow where none of the others does. That number is too large, or
// (near_zero) so close to zero that dividing by it overflows.
struct OverflowCulprit {
    Quantity input;
    bool near_zero = false;
};
// Runs the case again once per input: for a stopped run only.
std::optional<OverflowCulprit> OverflowCause(const CalcStop& stop, const HeldCase& stopped);

// A run that went through may still have no result: one that came out below
// the smallest normal double is zero or a subnormal with few right digits.
// `result` is the first such result in the table's order; `input`, of the
// inputs whose number, put to 1, lets that result into the range, the one
// farthest from 1 in orders of magnitude (none on a tie); that number is too
// large (too_large) or too small. Nothing when every result is in the range; a zero counts only
// when no input is zero. Runs the case again once per input when one is out.
struct UnderflowCulprit {
    Quantity result;
    std::optional<Quantity> input;
    bool too_large = false;
    std::vector<Quantity> below;  // every result out of the range, `result` first
};
std::optional<UnderflowCulprit> UnderflowCause(const HeldCase& computed);

// Whether a result's text, as a run writes it, could be below the normal
// range: "0", or an exponent of -308 or less. Cheap, for every row.
bool MayUnderflow(std::string_view result);

// The underflow in words: `result` and `input` named as StopSentence names an
// input; `input` empty when no single input is to blame.
std::string UnderflowSentence(const UnderflowCulprit& culprit, std::string_view result, std::string_view input,
                              ReportStyle style);

// The overflow put on its culprit: `input` names it as StopSentence does.
std::string OverflowSentence(const CalcStop& stop, std::string_view input, bool near_zero, ReportStyle style);

// "11 kV", "10%", "100MVA", "0,05 s": a number with either decimal separator,
// then a unit or other letters, and no digits after it. Any byte beyond ASCII
// counts as a letter ("µF", "Ω"). The one rule for a unit typed with a
// number, in a page's field and in a case input alike.
bool HasUnitAfterNumber(std::string_view text);

// What the advice looks at: the input at fault as it stands.
struct InputState {
    std::string_view text;         // as typed
    std::string_view separator;    // the decimal separator the run read with
    bool source_ignored = false;   // the box "Ignore Source Impedance" ticked
    std::string_view box_caption;  // the box as the reader knows it
};

// One sentence on mending the input at fault: an empty field, the other
// decimal separator or a thousands separator, a unit typed with the number,
// the source level read while the source is ignored. Empty where none helps.
// A text that holds no number gets its advice with or without a quantity
// named: an input of the case beyond the calculation has none.
std::string MendingAdvice(const CalcStop& stop, const InputState& input, ReportStyle style);

}  // namespace calc
