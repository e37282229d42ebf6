#include "batch/answers.h"

#include <iterator>
#include <optional>
#include <string>

#include "calc/calc.h"
#include "calc/case_inputs.h"
#include "calc/catalogue.h"
#include "calc/questions.h"
#include "calc/report.h"

namespace batch {

namespace {

using calc::Quantity;

constexpr AnswerColumn kOneOutColumns[] = {{"t1_alone_mva", Answer::T1AloneMva},
                                           {"t1_alone_ka", Answer::T1AloneKa},
                                           {"t2_alone_mva", Answer::T2AloneMva},
                                           {"t2_alone_ka", Answer::T2AloneKa}};
constexpr AnswerColumn kDutyColumns[] = {{"duty_pct", Answer::DutyPct}, {"duty", Answer::Duty}};

std::string& TextOf(Answers& answers, Answer answer) { return answers.texts[static_cast<std::size_t>(answer)]; }

// The pair's inputs, held for the one-transformer runs.
calc::HeldCase HeldPair(const FinishedCase& finished) {
    calc::HeldCase pair(calc::CaseKind::ParallelPair, finished.separator);
    for (const Quantity input : {Quantity::PrimaryVoltage, Quantity::SourceLevel, Quantity::SecondaryVoltage,
                                 Quantity::Rating1, Quantity::Impedance1, Quantity::Rating2, Quantity::Impedance2}) {
        pair.Write(input, finished.texts[static_cast<std::size_t>(input)]);
    }
    pair.SetCheckValue(finished.check_value);
    return pair;
}

// A one-transformer run names its own rating and impedance; the row has that
// transformer's columns.
std::string_view AloneColumn(Quantity input, int transformer, const QuantityTexts& column_of) {
    if (input == Quantity::Rating) input = transformer == 1 ? Quantity::Rating1 : Quantity::Rating2;
    if (input == Quantity::Impedance) input = transformer == 1 ? Quantity::Impedance1 : Quantity::Impedance2;
    return column_of[static_cast<std::size_t>(input)];
}

// True when both transformers ran alone; otherwise the first that stopped
// has set the message.
bool AnswerOneOut(const FinishedCase& finished, const QuantityTexts& column_of, Answers& answers) {
    const calc::HeldCase pair = HeldPair(finished);
    for (const int transformer : {1, 2}) {
        const calc::AloneRun alone = calc::TransformerAlone(pair, transformer);
        if (alone.stop) {
            const std::string_view column =
                alone.stop->input ? AloneColumn(*alone.stop->input, transformer, column_of) : std::string_view();
            answers.failure = alone.stop->failure;
            answers.message =
                calc::Say(calc::Said::RowTransformerAlone,
                          {std::to_string(transformer), calc::StopSentence(*alone.stop, column, calc::ReportStyle::Row)});
            return false;
        }
        TextOf(answers, transformer == 1 ? Answer::T1AloneMva : Answer::T2AloneMva) = alone.fault_level;
        TextOf(answers, transformer == 1 ? Answer::T1AloneKa : Answer::T2AloneKa) = alone.secondary_current;
    }
    return true;
}

void AnswerDuty(const FinishedCase& finished, Answers& answers) {
    // The current the page shows at the secondary bus: for a pair, the total.
    const std::string_view current = finished.texts[static_cast<std::size_t>(Quantity::SecondaryCurrent)];
    calc::DutyProblem problem{};
    const std::optional<calc::DutyCheck> check =
        calc::CheckDuty(current, finished.breaking_ka, finished.separator, nullptr, &problem);
    if (!check) {
        const calc::CaseInputRow& rating = calc::CaseInputRowOf(calc::CaseInput::BreakingCurrent);
        answers.message = calc::RatingProblem(rating, problem, rating.column, calc::ReportStyle::Row);
        return;
    }
    TextOf(answers, Answer::DutyPct) = check->duty_pct;
    TextOf(answers, Answer::Duty) = check->exceeds ? "exceeds" : "within";
}

}  // namespace

std::vector<AnswerColumn> AnswerColumns(const Questions& questions) {
    std::vector<AnswerColumn> columns;
    if (questions.one_out) columns.insert(columns.end(), std::begin(kOneOutColumns), std::end(kOneOutColumns));
    if (questions.duty) columns.insert(columns.end(), std::begin(kDutyColumns), std::end(kDutyColumns));
    return columns;
}

void Answers::Clear() {
    for (std::string& text : texts) text.clear();
    message.clear();
    failure.reset();
}

void AnswerCase(const Questions& questions, const FinishedCase& finished, const QuantityTexts& column_of,
                Answers& answers) {
    if (questions.one_out && !AnswerOneOut(finished, column_of, answers)) return;
    // A spreadsheet may write a cell left empty as blanks.
    const bool no_rating = finished.breaking_ka.find_first_not_of(" \t") == std::string_view::npos;
    if (questions.duty && !no_rating) AnswerDuty(finished, answers);
}

}  // namespace batch
