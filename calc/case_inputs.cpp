#include "calc/case_inputs.h"

namespace calc {

namespace {

constexpr bool InOrder() {
    for (std::size_t i = 0; i < kCaseInputs.size(); ++i) {
        if (static_cast<std::size_t>(kCaseInputs[i].input) != i) return false;
    }
    return true;
}
static_assert(InOrder(), "the rows follow the order of CaseInput");

}  // namespace

std::string RatingProblem(const CaseInputRow& row, DutyProblem problem, std::string_view named, ReportStyle style) {
    const RatingSentences& sentences = style == ReportStyle::Window ? row.window : row.row;
    switch (problem) {
        case DutyProblem::NoNumber: return Say(sentences.no_number, {named});
        case DutyProblem::NotPositive: return Say(sentences.not_positive, {named});
        case DutyProblem::NoCurrent: return Say(sentences.no_current, {named});
        case DutyProblem::TooSmall: return Say(sentences.too_small, {named});
    }
    return {};
}

}  // namespace calc
