/*
 * Answers a finished row's extra questions in the order AnswerColumns lists them. Each
 * one-transformer run comes first and can stop the row. The IEC 60909 figures come next: a bad IEC
 * input stops only those figures. The breaking duty comes last. Each answer's text goes into
 * Answers::texts at the slot of its Answer. The message names a column through the column_of table
 * the caller passes. So Answers must be cleared for each row before AnswerCase fills it.
 */
#include "batch/answers.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "calc/calc.h"
#include "calc/case_inputs.h"
#include "calc/catalogue.h"
#include "calc/iec60909.h"
#include "calc/questions.h"
#include "calc/report.h"

namespace batch {

namespace {

using calc::Quantity;

// Each table pairs an output column's name with the Answer slot that fills it. The order within a
// table is the order of the columns in the output.
constexpr AnswerColumn kOneOutColumns[] = {{"t1_alone_mva", Answer::T1AloneMva},
                                           {"t1_alone_ka", Answer::T1AloneKa},
                                           {"t2_alone_mva", Answer::T2AloneMva},
                                           {"t2_alone_ka", Answer::T2AloneKa}};
constexpr AnswerColumn kDutyColumns[] = {{"duty_pct", Answer::DutyPct}, {"duty", Answer::Duty}};
constexpr AnswerColumn kFingerprintColumn = {"fingerprint", Answer::Fingerprint};
constexpr AnswerColumn kIecMaxMin[] = {{"iec_max_ka", Answer::IecMaxKa},
                                       {"iec_max_mva", Answer::IecMaxMva},
                                       {"iec_min_ka", Answer::IecMinKa},
                                       {"iec_min_mva", Answer::IecMinMva}};
constexpr AnswerColumn kIecOneOut = {"iec_min_one_out_ka", Answer::IecMinOneOutKa};
constexpr AnswerColumn kIecFigures[] = {{"kappa", Answer::Kappa},    {"ip_ka", Answer::IpKa},
                                        {"ith_ka", Answer::IthKa},   {"tau_ms", Answer::TauMs},
                                        {"idc_pct", Answer::IdcPct}, {"ib_asym_ka", Answer::IbAsymKa}};
constexpr AnswerColumn kIecDutyColumns[] = {
    {"iec_duty_pct", Answer::IecDutyPct}, {"making_duty_pct", Answer::MakingDutyPct}, {"iec_duty", Answer::IecDuty}};

// Indexes the texts by the Answer's enum value, so the enum's order and kAnswerCount must stay in
// step with Answers::texts.
std::string& TextOf(Answers& answers, Answer answer) { return answers.texts[static_cast<std::size_t>(answer)]; }

// The pair's inputs, held for the one-transformer runs.
calc::HeldCase HeldPair(const FinishedCase& finished) {
    // The held case copies the pair's seven inputs as typed and keeps the row's separator, so
    // TransformerAlone reads them just as the page would.
    calc::HeldCase pair(calc::CaseKind::ParallelPair, finished.separator);
    for (const Quantity input : {Quantity::PrimaryVoltage, Quantity::SourceLevel, Quantity::SecondaryVoltage,
                                 Quantity::Rating1, Quantity::Impedance1, Quantity::Rating2, Quantity::Impedance2}) {
        pair.Write(input, finished.texts[static_cast<std::size_t>(input)]);
    }
    // Copies the ignore_source box too, so each run alone also ignores the source when the row
    // does.
    pair.SetCheckValue(finished.check_value);
    return pair;
}

// A one-transformer run names its own rating and impedance; the row has that
// transformer's columns.
std::string_view AloneColumn(Quantity input, int transformer, const QuantityTexts& column_of) {
    // For example, a stop on Quantity::Rating during transformer 2's run is reported under
    // rating2_mva.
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
            // Keeps the run's failure so the caller can report it as the row's status. A stop with
            // no input passes an empty column name.
            answers.failure = alone.stop->failure;
            answers.message = calc::Say(
                calc::Said::RowTransformerAlone,
                {std::to_string(transformer), calc::StopSentence(*alone.stop, column, calc::ReportStyle::Row)});
            return false;
        }
        // Only reached when this transformer's run did not stop. So if transformer 2 stops,
        // transformer 1's two texts are kept.
        TextOf(answers, transformer == 1 ? Answer::T1AloneMva : Answer::T2AloneMva) = alone.fault_level;
        TextOf(answers, transformer == 1 ? Answer::T1AloneKa : Answer::T2AloneKa) = alone.secondary_current;
    }
    return true;
}

// The row's number as the method read it: the run finished, so it reads.
double NumberOf(const FinishedCase& finished, Quantity input) {
    const calc::NumberOrFailure number =
        calc::NumberFromText(finished.texts[static_cast<std::size_t>(input)], finished.separator);
    const double* value = std::get_if<double>(&number);
    // A text that does not read yields 0. The caller only asks for rows whose calculation
    // finished, where every input has already been read.
    return value ? *value : 0;
}

// The column that holds an input of the IEC calculation.
std::string_view IecColumn(calc::IecInput input, const Questions& questions, const QuantityTexts& column_of) {
    if (const std::optional<Quantity> quantity = calc::PageQuantityOf(input, questions.pair)) {
        return column_of[static_cast<std::size_t>(*quantity)];
    }
    // An optional input, or the breaking current: a row of the case inputs.
    const calc::CaseInputRow* row = calc::CaseInputRowOf(input);
    // Returns an empty name when the input is neither a page quantity nor a case-input row.
    return row ? calc::ColumnOf(*row, questions.pair) : std::string_view();
}

void StopIec(calc::IecStop stop, const Questions& questions, const QuantityTexts& column_of, Answers& answers) {
    // A stop inside the IEC run marks the row kBadIecInput, not a calculation failure, because
    // this method's results stand.
    answers.status = kBadIecInput;
    answers.message = calc::Say(calc::Said::RowIecInput, {IecColumn(stop.input, questions, column_of), stop.advice});
}

// True when the IEC figures are written (or not asked of a case without a
// source); otherwise the input at fault has set the message.
bool AnswerIec(const Questions& questions, const FinishedCase& finished, const QuantityTexts& column_of,
               Answers& answers) {
    // A case that ignores its source (ignore_source 1) gets no IEC figures, and this still counts
    // as answered.
    if (finished.check_value == 1) return true;
    IecTexts texts = finished.iec != nullptr ? *finished.iec : IecTexts{};
    // A breaking_ka that is no rating is the duty's to report, after these.
    texts[static_cast<std::size_t>(calc::CaseInput::BreakingCurrent)] = finished.breaking_ka;
    const std::variant<calc::IecOptions, calc::IecInputStop> read =
        calc::ReadIecOptions(texts, questions.pair, finished.separator, calc::ReportStyle::Row);
    if (const calc::IecInputStop* stop = std::get_if<calc::IecInputStop>(&read)) {
        answers.status = kBadIecInput;
        answers.message = stop->sentence;
        return false;
    }
    const calc::IecOptions& options = std::get<calc::IecOptions>(read);

    // transformer1 is filled below and transformer2 only for a pair, so a single transformer
    // leaves transformer2 unset.
    calc::IecCase inputs{.primary_kv = NumberOf(finished, Quantity::PrimaryVoltage),
                         .source_mva = NumberOf(finished, Quantity::SourceLevel),
                         .secondary_kv = NumberOf(finished, Quantity::SecondaryVoltage),
                         .transformer1 = {}};
    if (questions.pair) {
        inputs.transformer1 = {NumberOf(finished, Quantity::Rating1), NumberOf(finished, Quantity::Impedance1)};
        inputs.transformer2 =
            calc::IecTransformer{NumberOf(finished, Quantity::Rating2), NumberOf(finished, Quantity::Impedance2)};
    } else {
        inputs.transformer1 = {NumberOf(finished, Quantity::Rating), NumberOf(finished, Quantity::Impedance)};
    }
    const calc::IecOutcome outcome = calc::RunIec60909(inputs, options, finished.separator);
    if (const calc::IecStop* stop = std::get_if<calc::IecStop>(&outcome)) {
        StopIec(*stop, questions, column_of, answers);
        return false;
    }
    const calc::IecResult& result = std::get<calc::IecResult>(outcome);
    // An optional that is empty leaves its column's text empty rather than writing a zero.
    const auto put = [&](Answer answer, std::optional<double> value) {
        if (value) TextOf(answers, answer) = calc::TextFromNumber(*value, finished.separator);
    };
    put(Answer::IecMaxKa, result.max.ik_ka);
    put(Answer::IecMaxMva, result.max.sk_mva);
    put(Answer::IecMinKa, result.min.ik_ka);
    put(Answer::IecMinMva, result.min.sk_mva);
    // The minimum with one transformer out is taken from min_alone at the index that min_one_out
    // gives, and only for a pair.
    if (questions.pair && result.min_one_out) put(Answer::IecMinOneOutKa, result.min_alone[*result.min_one_out].ik_ka);
    put(Answer::Kappa, result.kappa.value);
    put(Answer::IpKa, result.ip_ka.value);
    put(Answer::IthKa, result.ith_ka.value);
    put(Answer::TauMs, result.tau_ms.value);
    put(Answer::IdcPct, result.idc_pct.value);
    put(Answer::IbAsymKa, result.ib_asym_ka.value);
    // The IEC duty is only worked out when the header has breaking_ka and ReadIecOptions produced
    // a rating from it.
    if (questions.duty && options.breaking_ka) {
        // The breaking duty on I_b, the making duty on i_p (given with the
        // transformers' X/R); the verdict on the larger.
        const calc::IecDuties duties = calc::IecDutiesOf(result, *options.breaking_ka);
        put(Answer::IecDutyPct, duties.breaking_pct);
        put(Answer::MakingDutyPct, duties.making_pct);
        const calc::IecVerdict verdict =
            calc::IecVerdictOf(std::max(duties.breaking_pct, duties.making_pct.value_or(0)));
        TextOf(answers, Answer::IecDuty) = verdict == calc::IecVerdict::Exceeds ? "exceeds"
                                           : verdict == calc::IecVerdict::Close ? "close"
                                                                                : "within";
    }
    return true;
}

void AnswerDuty(const FinishedCase& finished, Answers& answers) {
    // The current the page shows at the secondary bus: for a pair, the total.
    const std::string_view current = finished.texts[static_cast<std::size_t>(Quantity::SecondaryCurrent)];
    // CheckDuty fills problem when it returns no check. RatingProblem then turns that into a
    // sentence naming the breaking_ka column.
    calc::DutyProblem problem{};
    const std::optional<calc::DutyCheck> check =
        calc::CheckDuty(current, finished.breaking_ka, finished.separator, nullptr, &problem);
    if (!check) {
        const calc::CaseInputRow& rating = calc::CaseInputRowOf(calc::CaseInput::BreakingCurrent);
        answers.message = calc::RatingProblem(rating, problem, finished.breaking_ka, finished.separator, rating.column,
                                              calc::ReportStyle::Row);
        answers.status = kBadBreakingCurrent;
        return;
    }
    // The duty percentage is the text CheckDuty wrote. The verdict here has only two values,
    // unlike the IEC duty's three.
    TextOf(answers, Answer::DutyPct) = check->duty_pct;
    TextOf(answers, Answer::Duty) = check->exceeds ? "exceeds" : "within";
}

}  // namespace

std::vector<AnswerColumn> AnswerColumns(const Questions& questions) {
    std::vector<AnswerColumn> columns;
    // The order of appending fixes the output order. For example, a pair asking one_out, iec and
    // duty gets 4 + 4 + 1 + 6 + 3 + 2 = 20 columns.
    if (questions.one_out) columns.insert(columns.end(), std::begin(kOneOutColumns), std::end(kOneOutColumns));
    if (questions.iec) {
        columns.insert(columns.end(), std::begin(kIecMaxMin), std::end(kIecMaxMin));
        if (questions.pair) columns.push_back(kIecOneOut);
        columns.insert(columns.end(), std::begin(kIecFigures), std::end(kIecFigures));
        if (questions.duty) columns.insert(columns.end(), std::begin(kIecDutyColumns), std::end(kIecDutyColumns));
    }
    if (questions.duty) columns.insert(columns.end(), std::begin(kDutyColumns), std::end(kDutyColumns));
    if (questions.fingerprint) columns.push_back(kFingerprintColumn);
    return columns;
}

void Answers::Clear(const Questions& questions) {
    // A row asks the same questions as the header: only their texts were written.
    const auto clear = [&](Answer from, Answer to) {
        // The range is inclusive and runs by the enum's order. IecMaxKa to IecDuty covers 14
        // slots, including IecMinOneOutKa and the IEC duty columns.
        for (auto i = static_cast<std::size_t>(from); i <= static_cast<std::size_t>(to); ++i) texts[i].clear();
    };
    if (questions.one_out) clear(Answer::T1AloneMva, Answer::T2AloneKa);
    if (questions.iec) clear(Answer::IecMaxKa, Answer::IecDuty);
    if (questions.duty) clear(Answer::DutyPct, Answer::Duty);
    if (questions.fingerprint) clear(Answer::Fingerprint, Answer::Fingerprint);
    message.clear();
    failure.reset();
    status = {};
}

void AnswerCase(const Questions& questions, const FinishedCase& finished, const QuantityTexts& column_of,
                Answers& answers) {
    // A one-transformer run that stops ends the row. The IEC and duty texts stay empty.
    if (questions.one_out && !AnswerOneOut(finished, column_of, answers)) return;
    // An IEC input that cannot be used stops the standard's figures only:
    // this method's duty is one of its results, and is still given.
    const bool iec_stopped = questions.iec && !AnswerIec(questions, finished, column_of, answers);
    // A spreadsheet may write a cell left empty as blanks.
    const bool no_rating = finished.breaking_ka.find_first_not_of(" \t") == std::string_view::npos;
    // Without a duty question or a rating, the row ends here, after any IEC figures.
    if (!questions.duty || no_rating) return;
    if (!iec_stopped) {
        AnswerDuty(finished, answers);
        return;
    }
    // The duty is worked into a separate Answers so that its status and message cannot overwrite
    // the IEC stop already recorded.
    Answers duty;
    AnswerDuty(finished, duty);
    // Its texts only: the row's status and message are the IEC input's.
    for (const Answer answer : {Answer::DutyPct, Answer::Duty})
        TextOf(answers, answer) = std::move(TextOf(duty, answer));
}

}  // namespace batch
