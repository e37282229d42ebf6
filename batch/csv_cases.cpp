#include "batch/csv_cases.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "batch/answers.h"
#include "batch/csv_cases_parts.h"
#include "calc/calc.h"
#include "calc/case_inputs.h"
#include "calc/catalogue.h"
#include "calc/fingerprint.h"
#include "calc/quantities.h"
#include "calc/report.h"

namespace batch {

using namespace detail;

namespace {

// The fields of one row, by quantity: inputs are views into the row's record,
// results are held here. A result the run did not reach stays empty.
class RowFields final : public calc::QuantityAccess {
public:
    std::string_view Read(Quantity quantity) override { return texts_[IndexOf(quantity)]; }
    void Write(Quantity quantity, std::string_view text) override {
        const std::size_t at = IndexOf(quantity);
        if (text.size() <= kRoom) {
            // An empty view may have no data at all, which memmove must not see.
            if (!text.empty()) std::memmove(room_[at].data(), text.data(), text.size());
            texts_[at] = std::string_view(room_[at].data(), text.size());
        } else {
            longer_[at].assign(text);
            texts_[at] = longer_[at];
        }
    }
    int CheckValue() override { return check_value_; }
    int CheckValue() const { return check_value_; }

    const QuantityTexts& Texts() const { return texts_; }
    void Set(Quantity quantity, std::string_view text) { texts_[IndexOf(quantity)] = text; }
    std::string_view Text(Quantity quantity) const { return texts_[IndexOf(quantity)]; }
    void SetCheckValue(int value) { check_value_ = value; }

private:
    // A result is at most 32 characters and the separator.
    static constexpr std::size_t kRoom = 40;

    std::array<std::string_view, calc::kQuantityCount> texts_{};
    std::array<std::array<char, kRoom>, calc::kQuantityCount> room_{};
    std::array<std::string, calc::kQuantityCount> longer_{};
    int check_value_ = 0;
};

constexpr std::string_view StatusText(calc::CalcFailure failure) {
    switch (failure) {
        case calc::CalcFailure::ConversionFailed: return "ConversionFailed";
        case calc::CalcFailure::DivideByZero: return "DivideByZero";
        case calc::CalcFailure::Overflow: return "Overflow";
        case calc::CalcFailure::InvalidOperation: return "InvalidOperation";
    }
    return "";
}

// The failure in plain words, naming the column at fault when one alone is,
// and how to mend it, in the separator the cases are read with.
std::string MessageText(const calc::CalcStop& stop, const Layout& layout, const RowFields& fields,
                        const calc::RunOptions& run_options, bool comma_hint) {
    if (stop.failure == calc::CalcFailure::Overflow && !stop.input) {
        calc::HeldCase held(layout.pair ? calc::CaseKind::ParallelPair : calc::CaseKind::SingleTransformer,
                            run_options.separator);
        for (const Layout::Input& input : layout.inputs) held.Write(input.quantity, fields.Text(input.quantity));
        held.SetCheckValue(fields.CheckValue());
        if (const std::optional<calc::OverflowCulprit> cause = calc::OverflowCause(stop, held)) {
            return calc::OverflowSentence(stop, layout.column_of[IndexOf(cause->input)], cause->near_zero,
                                          calc::ReportStyle::Row);
        }
    }
    const std::string_view column = stop.input ? layout.column_of[IndexOf(*stop.input)] : std::string_view();
    std::string message = calc::StopSentence(stop, column, calc::ReportStyle::Row);
    if (stop.input) {
        const std::string advice = calc::MendingAdvice(stop,
                                                       {.text = fields.Text(*stop.input),
                                                        .separator = run_options.separator,
                                                        .source_ignored = fields.CheckValue() == 1,
                                                        .box_caption = "ignore_source 1"},
                                                       calc::ReportStyle::Row);
        if (comma_hint && advice == calc::Say(calc::Said::RowOtherSeparator, {".", ","})) {
            message = calc::Say(calc::Said::RowWithAdvice, {message, calc::Say(calc::Said::RowDecimalCommaOption)});
        } else if (!advice.empty()) {
            message = calc::Say(calc::Said::RowWithAdvice, {message, advice});
        }
    }
    return message;
}

// A run that went through with a result below the normal range of a double
// has no result: the message naming the input to blame, into message, and
// the results out of the range emptied.
bool UnderflowMessage(const Layout& layout, RowFields& fields, const calc::RunOptions& run_options,
                      std::string& message) {
    if (std::none_of(layout.results.begin(), layout.results.end(),
                     [&](const Column& c) { return calc::MayUnderflow(fields.Text(c.quantity)); })) {
        return false;
    }
    calc::HeldCase held(layout.pair ? calc::CaseKind::ParallelPair : calc::CaseKind::SingleTransformer,
                        run_options.separator);
    for (const Layout::Input& input : layout.inputs) held.Write(input.quantity, fields.Text(input.quantity));
    held.SetCheckValue(fields.CheckValue());
    static_cast<void>(held.Run());
    const std::optional<calc::UnderflowCulprit> culprit = calc::UnderflowCause(held);
    if (!culprit) return false;
    const std::string_view input = culprit->input ? layout.column_of[IndexOf(*culprit->input)] : std::string_view();
    message =
        calc::UnderflowSentence(*culprit, layout.column_of[IndexOf(culprit->result)], input, calc::ReportStyle::Row);
    // A result below the range is none: its column stays empty.
    for (const Quantity quantity : culprit->below) fields.Set(quantity, {});
    return true;
}
}  // namespace

std::optional<int> CheckValueOf(std::string_view ignore_source) {
    // Blanks around, as around a number.
    std::string_view text = ignore_source;
    if (text != "1" && text != "0" && !text.empty()) text = Trimmed(text);
    if (text == "1") return 1;
    if (text.empty() || text == "0") return 0;
    // A ticked box as a spreadsheet writes it, in English, German or French,
    // in any case.
    static constexpr std::string_view kTicked[] = {"true", "wahr", "vrai"};
    static constexpr std::string_view kUnticked[] = {"false", "falsch", "faux"};
    const std::string lower = Loosened(text);
    if (std::find(std::begin(kTicked), std::end(kTicked), lower) != std::end(kTicked)) return 1;
    if (std::find(std::begin(kUnticked), std::end(kUnticked), lower) != std::end(kUnticked)) return 0;
    return std::nullopt;
}

CaseFile ReadCaseFile(CsvReader& reader, const CaseTaker& take) {
    const CsvPreamble& preamble = reader.Preamble();
    StringSink unused;
    CsvWriter no_output(unused, reader.Delimiter(), 64);
    if (preamble.delimiter) FollowSepLine(*preamble.delimiter, reader, no_output, CaseOptions{});

    CsvRecord record;
    ReadHeader(reader, record, preamble);
    const Reading reading{reader.Delimiter(), ".", false};
    // An output of --one-out: those columns are its answers, not the input's own.
    const bool one_out = HeaderHas(record, AnswerColumns({.one_out = true}).front().name, false) &&
                         HeaderHasSecondTransformer(record, false);
    // An output of --iec likewise.
    const bool iec = HeaderHas(record, AnswerColumns({.iec = true}).front().name, false);
    Layout layout = ColumnLayout(record, MatchHeader(record, reading, one_out, iec, false));

    CaseFile file;
    file.pair = layout.pair;
    // The case inputs' columns: the rating read as the cases read it, the
    // others by their names for the file's kind of case.
    std::array<std::optional<std::size_t>, calc::kCaseInputCount> case_input_at{};
    for (const calc::CaseInputRow& row : calc::kCaseInputs) {
        std::optional<std::size_t>& at = case_input_at[static_cast<std::size_t>(row.input)];
        if (row.column == kBreakingKa) {
            at = layout.breaking_ka;
        } else if (calc::OnCase(row, layout.pair)) {
            const std::string_view name = calc::ColumnOf(row, layout.pair);
            for (std::size_t i = 0; i < layout.input_columns && !at; ++i) {
                if (record.Field(i) == name) at = i;
            }
        }
        file.has_case_input[static_cast<std::size_t>(row.input)] = at.has_value();
    }
    // The columns the cases pass through: the input's own that are neither
    // an input, ignore_source, nor a case input that is a number (the free
    // texts are among them).
    std::vector<std::size_t> others;
    for (std::size_t i = 0; i < layout.input_columns; ++i) {
        if (layout.placed[i].kind != OutputColumn::Kind::Input) continue;
        const bool number =
            std::any_of(calc::kCaseInputs.begin(), calc::kCaseInputs.end(), [&](const calc::CaseInputRow& row) {
                return row.check != calc::InputCheck::Text && case_input_at[static_cast<std::size_t>(row.input)] == i;
            });
        const bool read = i == layout.ignore_source || number ||
                          std::any_of(layout.inputs.begin(), layout.inputs.end(),
                                      [i](const Layout::Input& input) { return input.column == i; });
        if (read) continue;
        others.push_back(i);
        file.other_columns.emplace_back(record.Field(i));
    }
    // One row's inputs, refilled for each: their texts keep their room.
    CaseInputs inputs;
    inputs.other.resize(others.size());
    while (reader.Next(record)) {
        if (record.Blank()) continue;
        CheckRowSize(record, layout);
        inputs.line = record.Line();
        for (const Layout::Input& input : layout.inputs) {
            inputs.texts[IndexOf(input.quantity)] = record.Field(input.column);
        }
        if (layout.ignore_source) inputs.ignore_source = record.Field(*layout.ignore_source);
        for (std::size_t k = 0; k < calc::kCaseInputCount; ++k) {
            if (case_input_at[k]) inputs.case_inputs[k] = record.Field(*case_input_at[k]);
        }
        for (std::size_t i = 0; i < others.size(); ++i) inputs.other[i] = record.Field(others[i]);
        if (!take(file, inputs)) break;
    }
    return file;
}

CaseFile ReadCaseFile(CsvReader& reader) {
    std::vector<CaseInputs> cases;
    CaseFile file = ReadCaseFile(reader, [&cases](const CaseFile&, const CaseInputs& inputs) {
        cases.push_back(inputs);
        return true;
    });
    file.cases = std::move(cases);
    return file;
}

CaseCounts RunCases(CsvReader& reader, CsvWriter& writer, const CaseOptions& options, const Progress& progress) {
    const CsvPreamble& preamble = reader.Preamble();
    if (preamble.delimiter) FollowSepLine(*preamble.delimiter, reader, writer, options);
    writer.Preamble(preamble);

    CsvRecord record;
    ReadHeader(reader, record, preamble);
    const Layout layout =
        ColumnLayout(record, MatchHeader(record, {reader.Delimiter(), options.separator, options.delimiter_given},
                                         options.one_out, options.iec, options.fingerprint));

    for (const std::string& name : layout.output_names) writer.Field(name);
    writer.EndRecord();

    // A result is made of digits, signs, "E" and the separator: it needs
    // quotes only when the delimiter is one of those.
    const bool results_plain = !writer.NeedsQuotes("0123456789+-E" + std::string(options.separator));
    const calc::RunOptions run_options{.separator = options.separator};
    // Numbers written with "," where "," does not separate the columns can
    // be read with --decimal-comma: the advice names it.
    const bool comma_hint = options.separator == "." && reader.Delimiter() != ',';

    // The output's leading columns that are the input's own, in its order: a
    // plain row copies them as one stretch.
    std::size_t leading = 0;
    while (leading < layout.output.size() && layout.output[leading].kind == OutputColumn::Kind::Input &&
           layout.output[leading].index == leading) {
        ++leading;
    }

    // The calls that write a row cannot move the columns: kept apart from
    // the layout, their place and number need not be read again.
    const std::span<const OutputColumn> output(layout.output);
    CaseCounts counts;
    RowFields fields;
    std::string message;
    Answers answers;
    IecTexts iec_texts{};
    calc::FingerprintCase typed{.table = layout.pair ? &calc::kParallelPairTable : &calc::kSingleTransformerTable,
                                .separator = options.separator};
    while (reader.Next(record)) {
        if (record.Blank()) continue;
        if (CheckRowSize(record, layout, reader.Delimiter() == ',') && ++counts.padded == 1) {
            counts.first_padded_line = record.Line();
        }
        for (const Column& c : layout.results) fields.Set(c.quantity, {});
        for (const Layout::Input& input : layout.inputs) fields.Set(input.quantity, record.Field(input.column));

        std::optional<calc::CalcStop> stop;
        std::string_view status = "ok";
        message.clear();
        int check_value = 0;
        bool check_readable = true;
        if (layout.ignore_source) {
            const std::optional<int> value = CheckValueOf(record.Field(*layout.ignore_source));
            check_readable = value.has_value();
            check_value = value.value_or(0);
        }
        if (!check_readable) {
            // The box can hold only ticked or not: anything else stops the case
            // before it starts.
            status = StatusText(calc::CalcFailure::ConversionFailed);
            message = kBadIgnoreSource;
        } else {
            fields.SetCheckValue(check_value);
            stop = layout.pair ? calc::RunParallelPairWith(fields, run_options)
                               : calc::RunSingleTransformerWith(fields, run_options);
            if (stop) {
                status = StatusText(stop->failure);
                message = MessageText(*stop, layout, fields, run_options, comma_hint);
            } else if (UnderflowMessage(layout, fields, run_options, message)) {
                status = kUnderflow;
            }
        }
        if (layout.questions.Any()) {
            answers.Clear(layout.questions);
            if (check_readable && !stop && status == "ok") {
                const std::string_view breaking = layout.breaking_ka ? record.Field(*layout.breaking_ka) : "";
                FinishedCase finished{fields.Texts(), check_value, breaking, options.separator};
                if (layout.questions.iec) {
                    for (std::size_t k = 0; k < calc::kCaseInputCount; ++k) {
                        if (layout.iec_inputs[k]) iec_texts[k] = record.Field(*layout.iec_inputs[k]);
                    }
                    finished.iec = &iec_texts;
                }
                AnswerCase(layout.questions, finished, layout.column_of, answers);
                if (answers.Stopped()) {
                    status = answers.failure ? StatusText(*answers.failure) : answers.status;
                    message = answers.message;
                }
            }
            // A stopped case has its fingerprint too: its inputs are known.
            // Only an ignore_source that is no box leaves it out, as no sheet
            // can show that case.
            if (layout.questions.fingerprint && check_readable) {
                for (const Layout::Input& input : layout.inputs) {
                    typed.inputs[IndexOf(input.quantity)] = record.Field(input.column);
                }
                typed.check_value = check_value;
                for (std::size_t k = 0; k < calc::kCaseInputCount; ++k) {
                    const std::optional<std::size_t> column = layout.fingerprint_inputs[k];
                    typed.case_inputs[k] = column ? record.Field(*column) : std::string_view();
                }
                answers.texts[static_cast<std::size_t>(Answer::Fingerprint)] = calc::CaseFingerprint(typed);
            }
        }
        ++counts.cases;
        if (status != "ok" && ++counts.stopped == 1) {
            counts.first_stopped_line = record.Line();
            counts.first_stopped_message = message;
        }

        std::size_t from = 0;
        if (leading != 0) {
            if (const std::optional<std::string_view> span = record.Span(0, leading - 1)) {
                writer.PlainFields(*span, leading);
                from = leading;
            }
        }
        for (std::size_t i = from; i < output.size(); ++i) {
            const OutputColumn& column = output[i];
            switch (column.kind) {
                case OutputColumn::Kind::Input:
                    if (record.Quoted()) {
                        writer.Field(record.Field(column.index));
                    } else {
                        writer.PlainField(record.Field(column.index));
                    }
                    break;
                case OutputColumn::Kind::Result:
                    if (results_plain) {
                        writer.PlainField(fields.Text(column.result));
                    } else {
                        writer.Field(fields.Text(column.result));
                    }
                    break;
                case OutputColumn::Kind::Status: writer.Field(status); break;
                case OutputColumn::Kind::Answer: writer.Field(answers.texts[column.index]); break;
                case OutputColumn::Kind::Message:
                    if (message.empty()) {
                        writer.PlainField({});
                    } else {
                        writer.Field(message);
                    }
                    break;
            }
        }
        writer.EndRecord();
        if (progress && counts.cases % 4096 == 0) progress(counts.cases);
    }
    writer.Flush();
    return counts;
}

}  // namespace batch
