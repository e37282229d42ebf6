/*
 * Turns a CSV of transformer cases into a CSV with each case's results. The header row is read
 * first, and LayoutOf maps every column name the program knows to its place. The layout also
 * decides whether the cases are single transformers or parallel pairs, and where the result,
 * answer, status and message columns go. For each later row, RowFields holds the inputs as views
 * into the record and the results in its own storage. The single or pair calculation runs on it
 * through QuantityAccess, and then any extra questions are answered through AnswerCase. The row is
 * then written in the layout's order, and the counts keep the number of cases and the first
 * stopped row.
 */
#include "batch/cases.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/answers.h"
#include "calc/calc.h"
#include "calc/quantities.h"
#include "calc/report.h"

namespace batch {

namespace {

using calc::Quantity;

// A column the program reads or writes, and the quantity it holds.
struct Column {
    std::string_view name;
    Quantity quantity;
};

constexpr std::string_view kIgnoreSource = "ignore_source";
constexpr std::string_view kStatus = "status";
constexpr std::string_view kMessage = "message";

constexpr Column kCommonInputs[] = {{"primary_kv", Quantity::PrimaryVoltage},
                                    {"source_mva", Quantity::SourceLevel},
                                    {"secondary_kv", Quantity::SecondaryVoltage}};
constexpr Column kSingleInputs[] = {{"rating_mva", Quantity::Rating}, {"impedance_pct", Quantity::Impedance}};
constexpr Column kPairInputs[] = {{"rating1_mva", Quantity::Rating1},
                                  {"impedance1_pct", Quantity::Impedance1},
                                  {"rating2_mva", Quantity::Rating2},
                                  {"impedance2_pct", Quantity::Impedance2}};
// In the order they are appended when the input lacks them.
constexpr Column kSingleResults[] = {{"fault_mva", Quantity::FaultLevel},
                                     {"secondary_ka", Quantity::SecondaryCurrent},
                                     {"primary_ka", Quantity::PrimaryCurrent}};
constexpr Column kPairResults[] = {{"fault_mva", Quantity::FaultLevel},
                                   {"secondary_ka", Quantity::SecondaryCurrent},
                                   {"t1_secondary_ka", Quantity::Share1Secondary},
                                   {"t1_primary_ka", Quantity::Share1Primary},
                                   {"t2_secondary_ka", Quantity::Share2Secondary},
                                   {"t2_primary_ka", Quantity::Share2Primary}};

std::size_t IndexOf(Quantity quantity) { return static_cast<std::size_t>(quantity); }

// The fields of one row, by quantity: inputs are views into the row's record,
// results are held here. A result the run did not reach stays empty.
class RowFields final : public calc::QuantityAccess {
public:
    // Read returns a view into this object's storage or into the record, valid until the next
    // Write or Set of that quantity.
    std::string_view Read(Quantity quantity) override { return texts_[IndexOf(quantity)]; }
    // A text of at most 40 characters is copied into the quantity's fixed room. A longer one goes
    // into a string, and the view points at whichever holds it.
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

    const QuantityTexts& Texts() const { return texts_; }
    // Set keeps the caller's view without copying it. An input therefore points into the current
    // record and must be set again for each row.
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

// What goes into one output column.
struct OutputColumn {
    // index is the input column for Input and the Answer's value for Answer. result is used only
    // by Result.
    enum class Kind { Input, Result, Status, Message, Answer } kind;
    std::size_t index;  // the input column; for an answer, its Answer
    Quantity result = {};
};

// Built once from the header; every row is read and written by it.
struct Layout {
    bool pair = false;
    std::size_t input_columns = 0;
    struct Input {
        std::size_t column;
        Quantity quantity;
    };
    // The position in the header of each input quantity the calculation needs.
    std::vector<Input> inputs;
    // The positions of the optional input columns, empty when the header lacks them.
    std::optional<std::size_t> ignore_source;
    Questions questions;
    std::optional<std::size_t> breaking_ka;
    std::span<const Column> results;
    std::vector<OutputColumn> output;
    std::vector<std::string> output_names;  // the output's header
    // The column of each quantity, for messages.
    std::array<std::string_view, calc::kQuantityCount> column_of{};
};

// Joins names with commas and a final "and". {"a", "b", "c"} gives "a, b and c", one name gives
// itself, and none gives an empty string.
std::string Listed(const std::vector<std::string_view>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i != 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

Layout LayoutOf(const CsvRecord& header, const CaseOptions& options) {
    Layout layout;
    layout.input_columns = header.Size();
    for (std::size_t i = 0; i < header.Size(); ++i) {
        // Naming either second-transformer column makes the whole file a file of pairs.
        if (header.Field(i) == "rating2_mva" || header.Field(i) == "impedance2_pct") layout.pair = true;
        if (header.Field(i) == kBreakingKa) layout.questions.duty = true;
    }
    if (options.one_out && !layout.pair) {
        throw CsvError{header.Line(),
                       "--one-out is for two transformers in parallel, and the header names one (rating_mva, "
                       "impedance_pct): leave out --one-out, or name the columns rating1_mva, impedance1_pct, "
                       "rating2_mva and impedance2_pct"};
    }
    layout.questions.one_out = options.one_out;
    const std::vector<AnswerColumn> answers = AnswerColumns(layout.questions);
    const std::span<const Column> own_inputs =
        layout.pair ? std::span<const Column>(kPairInputs) : std::span<const Column>(kSingleInputs);
    layout.results =
        layout.pair ? std::span<const Column>(kPairResults) : std::span<const Column>(kSingleResults);

    // Lists the known names in a fixed order: the required inputs first (input_count of them),
    // then ignore_source, breaking_ka, results, answers, status and message. The index k below
    // walks this same order, so the two must change together.
    std::vector<std::string_view> known;
    for (const Column& c : kCommonInputs) known.push_back(c.name);
    for (const Column& c : own_inputs) known.push_back(c.name);
    const std::size_t input_count = known.size();
    known.push_back(kIgnoreSource);
    known.push_back(kBreakingKa);
    for (const Column& c : layout.results) known.push_back(c.name);
    for (const AnswerColumn& c : answers) known.push_back(c.name);
    known.push_back(kStatus);
    known.push_back(kMessage);
    for (const Column& c : kCommonInputs) layout.column_of[IndexOf(c.quantity)] = c.name;
    for (const Column& c : own_inputs) layout.column_of[IndexOf(c.quantity)] = c.name;
    for (const Column& c : layout.results) layout.column_of[IndexOf(c.quantity)] = c.name;

    // Where each name the program knows stands in the header.
    std::vector<std::optional<std::size_t>> at(known.size());
    // A header name the program does not know matches nothing and is simply carried through as an
    // input column.
    for (std::size_t i = 0; i < header.Size(); ++i) {
        for (std::size_t k = 0; k < known.size(); ++k) {
            if (header.Field(i) != known[k]) continue;
            if (at[k]) {
                // Columns are counted from 1 in the message. A name at columns 3 and 7 is reported
                // as "columns 3 and 7".
                throw CsvError{header.Line(), "the column " + std::string(known[k]) +
                                                  " is named twice (columns " +
                                                  std::to_string(*at[k] + 1) + " and " +
                                                  std::to_string(i + 1) + ")"};
            }
            at[k] = i;
        }
    }
    std::vector<std::string_view> missing;
    // Only the required inputs can be missing. ignore_source, breaking_ka and every output column
    // are optional.
    for (std::size_t k = 0; k < input_count; ++k) {
        if (!at[k]) missing.push_back(known[k]);
    }
    if (!missing.empty()) {
        const std::vector<std::string_view> needed(known.begin(), known.begin() + input_count);
        throw CsvError{header.Line(),
                       "the header lacks the column" + std::string(missing.size() > 1 ? "s " : " ") +
                           Listed(missing) + " (the first line names the columns; " +
                           (layout.pair ? "two transformers need " : "one transformer needs ") +
                           Listed(needed) + ")"};
    }

    std::size_t k = 0;
    for (const Column& c : kCommonInputs) layout.inputs.push_back({*at[k++], c.quantity});
    for (const Column& c : own_inputs) layout.inputs.push_back({*at[k++], c.quantity});
    layout.ignore_source = at[k++];
    layout.breaking_ka = at[k++];

    // Result, answer, status and message columns the input already has keep
    // their places; the others follow the input's columns.
    using Kind = OutputColumn::Kind;
    // Starts as a copy of the header, so every column passes through. An output column found in
    // the header then takes over its place and is overwritten with the program's own value.
    std::vector<OutputColumn> placed(header.Size());
    for (std::size_t i = 0; i < header.Size(); ++i) placed[i] = {Kind::Input, i};
    std::vector<std::string> appended_names;
    std::vector<OutputColumn> appended;
    for (const Column& c : layout.results) {
        const std::optional<std::size_t> column = at[k++];
        const OutputColumn result{Kind::Result, 0, c.quantity};
        if (column) {
            placed[*column] = result;
        } else {
            appended.push_back(result);
            appended_names.emplace_back(c.name);
        }
    }
    for (const AnswerColumn& c : answers) {
        const std::optional<std::size_t> column = at[k++];
        const OutputColumn answer{Kind::Answer, static_cast<std::size_t>(c.answer)};
        if (column) {
            placed[*column] = answer;
        } else {
            appended.push_back(answer);
            appended_names.emplace_back(c.name);
        }
    }
    // Status then message, the same order as in known, so k stays in step with at.
    for (const auto& [kind, name] : {std::pair{Kind::Status, kStatus}, std::pair{Kind::Message, kMessage}}) {
        const std::optional<std::size_t> column = at[k++];
        if (column) {
            placed[*column] = {kind, 0};
        } else {
            appended.push_back({kind, 0});
            appended_names.emplace_back(name);
        }
    }
    layout.output = placed;
    layout.output.insert(layout.output.end(), appended.begin(), appended.end());
    for (std::size_t i = 0; i < header.Size(); ++i) layout.output_names.emplace_back(header.Field(i));
    layout.output_names.insert(layout.output_names.end(), appended_names.begin(), appended_names.end());
    return layout;
}

constexpr std::string_view StatusText(calc::CalcFailure failure) {
    switch (failure) {
        case calc::CalcFailure::ConversionFailed: return "ConversionFailed";
        case calc::CalcFailure::DivideByZero: return "DivideByZero";
        case calc::CalcFailure::Overflow: return "Overflow";
        case calc::CalcFailure::InvalidOperation: return "InvalidOperation";
    }
    // Reached only for a value outside the four enumerators.
    return "";
}

// The failure in plain words, naming the column at fault when one alone is.
std::string MessageText(const calc::CalcStop& stop, const Layout& layout) {
    const std::string_view column = stop.input ? layout.column_of[IndexOf(*stop.input)] : std::string_view();
    return calc::StopSentence(stop, column, calc::ReportStyle::Row);
}

}  // namespace

CaseCounts RunCases(CsvReader& reader, CsvWriter& writer, const CaseOptions& options,
                    const Progress& progress) {
    CsvRecord record;
    do {
        if (!reader.Next(record)) {
            throw CsvError{1, "no header: the input is empty (the first line must name the columns)"};
        }
    } while (record.BlankLine());
    const Layout layout = LayoutOf(record, options);

    for (const std::string& name : layout.output_names) writer.Field(name);
    writer.EndRecord();

    // A result is made of digits, signs, "E" and the separator: it needs
    // quotes only when the delimiter is one of those.
    const bool results_plain = !writer.NeedsQuotes("0123456789+-E" + std::string(options.separator));
    const calc::RunOptions run_options{.separator = options.separator};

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
    // Held outside the loop and reset for each row below, so nothing from one row reaches the
    // next.
    CaseCounts counts;
    RowFields fields;
    std::string message;
    Answers answers;
    while (reader.Next(record)) {
        if (record.BlankLine()) continue;
        // Every row must have the header's field count, or the whole run stops with the line
        // number.
        if (record.Size() != layout.input_columns) {
            throw CsvError{record.Line(), "a row of " + std::to_string(record.Size()) +
                                              " fields where the header has " +
                                              std::to_string(layout.input_columns)};
        }
        // Results are emptied first, so a result this row's run does not reach is written empty,
        // not with the last row's text.
        for (const Column& c : layout.results) fields.Set(c.quantity, {});
        for (const Layout::Input& input : layout.inputs) fields.Set(input.quantity, record.Field(input.column));

        std::optional<calc::CalcStop> stop;
        std::string_view status = "ok";
        message.clear();
        int check_value = 0;
        bool check_readable = true;
        // Only "1" ticks the box, and "" or "0" leaves it clear. Any other text, " 1" included, is
        // unreadable.
        if (layout.ignore_source) {
            const std::string_view text = record.Field(*layout.ignore_source);
            if (text == "1") {
                check_value = 1;
            } else if (!text.empty() && text != "0") {
                check_readable = false;
            }
        }
        if (!check_readable) {
            // The box can hold only ticked or not: anything else stops the case
            // before it starts.
            status = StatusText(calc::CalcFailure::ConversionFailed);
            message = "the column ignore_source is neither 1, 0 nor empty";
        } else {
            fields.SetCheckValue(check_value);
            // Returns the stop when the calculation fails part way. The results written before the
            // stop are kept in fields.
            stop = layout.pair ? calc::RunParallelPairWith(fields, run_options)
                               : calc::RunSingleTransformerWith(fields, run_options);
            if (stop) {
                status = StatusText(stop->failure);
                message = MessageText(*stop, layout);
            }
        }
        if (layout.questions.Any()) {
            answers.Clear();
            // Questions are only answered for a row whose box was readable and whose calculation
            // finished. Otherwise the answer columns stay empty.
            if (check_readable && !stop) {
                const std::string_view breaking = layout.breaking_ka ? record.Field(*layout.breaking_ka) : "";
                AnswerCase(layout.questions, {fields.Texts(), check_value, breaking, options.separator},
                           layout.column_of, answers);
                if (answers.Stopped()) {
                    status = answers.failure ? StatusText(*answers.failure) : kBadBreakingCurrent;
                    message = answers.message;
                }
            }
        }
        ++counts.cases;
        // stopped only counts rows whose status is not "ok". The first such row's line and message
        // are kept for the summary.
        if (status != "ok" && ++counts.stopped == 1) {
            counts.first_stopped_line = record.Line();
            counts.first_stopped_message = message;
        }

        std::size_t from = 0;
        if (leading != 0) {
            // When the record can give the raw text of its leading fields, they are copied as one
            // stretch. Otherwise the loop below writes every column from 0.
            if (const std::optional<std::string_view> span = record.Span(0, leading - 1)) {
                writer.PlainFields(*span, leading);
                from = leading;
            }
        }
        for (std::size_t i = from; i < output.size(); ++i) {
            const OutputColumn& column = output[i];
            switch (column.kind) {
                case OutputColumn::Kind::Input:
                    // A record read with quotes goes through Field field by field. One without
                    // passes its fields through PlainField as they were read.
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
                case OutputColumn::Kind::Status:
                    writer.Field(status);
                    break;
                case OutputColumn::Kind::Answer:
                    writer.Field(answers.texts[column.index]);
                    break;
                case OutputColumn::Kind::Message:
                    // An empty message is written as a plain empty field.
                    if (message.empty()) {
                        writer.PlainField({});
                    } else {
                        writer.Field(message);
                    }
                    break;
            }
        }
        writer.EndRecord();
        // Progress is reported after every 4096 cases, for example after 4096 and 8192, and not
        // after the last partial batch.
        if (progress && counts.cases % 4096 == 0) progress(counts.cases);
    }
    // Flushes after the last row, so everything written reaches the output before the counts
    // return.
    writer.Flush();
    return counts;
}

}  // namespace batch
