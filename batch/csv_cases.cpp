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
#include "calc/blanks.h"
#include "calc/calc.h"
#include "calc/case_inputs.h"
#include "calc/catalogue.h"
#include "calc/fingerprint.h"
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

constexpr std::string_view kIgnoreSource = kIgnoreSourceColumn;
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

// Every input the program reads: the common ones, one transformer's, a pair's.
constexpr std::span<const Column> kInputGroups[] = {kCommonInputs, kSingleInputs, kPairInputs};

std::size_t IndexOf(Quantity quantity) { return static_cast<std::size_t>(quantity); }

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

// What goes into one output column.
struct OutputColumn {
    enum class Kind { Input, Result, Status, Message, Answer } kind;
    std::size_t index;  // the input column; for an answer, its Answer
    Quantity result = {};
};

struct Layout {
    bool pair = false;
    std::size_t input_columns = 0;
    struct Input {
        std::size_t column;
        Quantity quantity;
    };
    std::vector<Input> inputs;
    std::optional<std::size_t> ignore_source;
    Questions questions;
    std::optional<std::size_t> breaking_ka;
    // With --iec, the optional IEC inputs' columns, by calc::CaseInput.
    std::array<std::optional<std::size_t>, calc::kCaseInputCount> iec_inputs{};
    // With the fingerprint, the columns of the case inputs that enter it, by
    // calc::CaseInput.
    std::array<std::optional<std::size_t>, calc::kCaseInputCount> fingerprint_inputs{};
    std::span<const Column> results;
    std::vector<OutputColumn> placed;  // what each of the input's columns is, in its order
    std::vector<OutputColumn> output;
    std::vector<std::string> output_names;  // the output's header
    // The column of each quantity, for messages.
    std::array<std::string_view, calc::kQuantityCount> column_of{};
};

// The header's columns that the program knows, as MatchHeader finds them.
struct HeaderColumns {
    bool pair = false;
    Questions questions;
    std::span<const Column> own_inputs;
    std::span<const Column> results;
    std::vector<AnswerColumn> answers;
    // Each known name's column, in their order: the inputs (the common ones,
    // then the case's own), ignore_source, breaking_ka, the results, the
    // answers, status and message.
    std::vector<std::optional<std::size_t>> at;
};

// "a, b and c".
template <typename Names>
std::string Listed(const Names& names) {
    if (names.empty()) return {};
    std::string text(names[0]);
    for (std::size_t i = 1; i < names.size(); ++i) {
        text = calc::Say(i + 1 == names.size() ? calc::Said::ListLast : calc::Said::ListNext, {text, names[i]});
    }
    return text;
}

std::string Quoted(std::string_view text) { return calc::Say(calc::Said::QuotedText, {text}); }

using calc::IsBlank;
using calc::Trimmed;

// A delimiter as the user would type it after --delimiter.
std::string AsOption(char delimiter) {
    if (delimiter == '\t') return "tab";
    if (delimiter == '\'') return "\"'\"";
    return "'" + std::string(1, delimiter) + "'";
}

// A delimiter in a sentence.
std::string InWords(char delimiter) {
    return delimiter == '\t' ? calc::Say(calc::Said::DelimiterATab) : Quoted(std::string_view(&delimiter, 1));
}

// Why the character cannot separate columns, whoever chose it; nothing when
// it can.
std::optional<std::string> DelimiterClause(char delimiter, std::string_view separator) {
    const auto c = static_cast<unsigned char>(delimiter);
    using calc::Said;
    if (c == '"') return calc::Say(Said::ClauseQuote);
    if (c == '\r' || c == '\n') return calc::Say(Said::ClauseRowEnd);
    if (c >= 0x80 || (c < 0x20 && c != '\t') || c == 0x7f) return calc::Say(Said::ClauseNotPrintable);
    if ((c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')) return calc::Say(Said::ClauseLetterOrDigit);
    if (c == '.' || c == '-' || c == '+') return calc::Say(Said::ClauseInNumber);
    if (delimiter == ',' && separator == ",") return calc::Say(Said::ClauseDecimalComma);
    return std::nullopt;
}

// A name as someone may have meant it: blanks around it dropped, letters in
// lower case, and "-" or a run of blanks inside it read as "_".
std::string Loosened(std::string_view name) {
    name = Trimmed(name);
    std::string loose;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (IsBlank(c)) {
            if (!IsBlank(name[i - 1])) loose += '_';
        } else if (c == '-') {
            loose += '_';
        } else if (c >= 'A' && c <= 'Z') {
            loose += static_cast<char>(c - 'A' + 'a');
        } else {
            loose += c;
        }
    }
    return loose;
}

bool HeaderHas(const CsvRecord& header, std::string_view name, bool loosely) {
    for (std::size_t i = 0; i < header.Size(); ++i) {
        if (header.Field(i) == name || (loosely && Loosened(header.Field(i)) == name)) return true;
    }
    return false;
}

// Whether the header names transformer 2 (its rating or impedance): a case of two.
bool HeaderHasSecondTransformer(const CsvRecord& header, bool loosely) {
    return HeaderHas(header, kPairInputs[2].name, loosely) || HeaderHas(header, kPairInputs[3].name, loosely);
}

// How the input is being read, for messages that say which option to change.
struct Reading {
    char delimiter;
    std::string_view separator;
    bool delimiter_given;
};

// A header read as one field may be a header with another delimiter: the
// common one that splits off the most names the program knows (in any case
// or spelling), in words that say which option reads it.
std::optional<std::string> OtherDelimiterAdvice(std::string_view field, const Reading& reading) {
    static constexpr char kCommon[] = {';', '\t', ',', '|'};
    char delimiter = 0;
    std::size_t most_known = 0;
    for (const char candidate : kCommon) {
        if (candidate == reading.delimiter || field.find(candidate) == std::string_view::npos) continue;
        std::size_t known = 0;
        for (std::size_t from = 0; from <= field.size();) {
            const std::size_t to = std::min(field.find(candidate, from), field.size());
            const std::string name = Loosened(field.substr(from, to - from));
            for (const std::span<const Column> group : kInputGroups) {
                for (const Column& c : group) known += name == c.name;
            }
            from = to + 1;
        }
        if (known > most_known) {
            delimiter = candidate;
            most_known = known;
        }
    }
    if (most_known == 0) return std::nullopt;
    using calc::Said;
    const std::string seen = delimiter == '\t' ? calc::Say(Said::DelimiterTabs) : InWords(delimiter);
    const bool comma_numbers = reading.separator == ",";
    if (delimiter == ',') {
        if (!comma_numbers) return calc::Say(Said::HeaderOtherDelimiterDefault, {seen});
        return calc::Say(reading.delimiter_given ? Said::HeaderOtherDelimiterNoDecimalCommaNorDelimiter
                                                 : Said::HeaderOtherDelimiterNoDecimalComma,
                         {seen});
    }
    if (delimiter == ';' && comma_numbers) return calc::Say(Said::HeaderOtherDelimiterSemicolon, {seen});
    return calc::Say(delimiter == ';' ? Said::HeaderOtherDelimiterTrySemicolon : Said::HeaderOtherDelimiterTry,
                     {seen, AsOption(delimiter)});
}

// What to say when needed columns are missing: another delimiter, names that
// differ only in case, blanks or "-", or the list of what is needed.
std::string MissingColumnsMessage(const CsvRecord& header, const std::vector<std::string_view>& missing,
                                  const std::vector<std::string_view>& needed, bool pair, const Reading& reading) {
    if (header.Size() == 1) {
        if (std::optional<std::string> advice = OtherDelimiterAdvice(header.Field(0), reading)) return *advice;
    }
    std::vector<std::string_view> near_misses;
    std::vector<std::string_view> meant;
    std::vector<std::string_view> lacking;
    for (const std::string_view name : missing) {
        std::optional<std::string_view> near;
        for (std::size_t i = 0; i < header.Size() && !near; ++i) {
            if (Loosened(header.Field(i)) == name) near = header.Field(i);
        }
        if (near) {
            near_misses.push_back(name);
            meant.push_back(*near);
        } else {
            lacking.push_back(name);
        }
    }
    std::string near_message;
    if (!near_misses.empty()) {
        std::vector<std::string> quoted;
        for (const std::string_view name : meant) quoted.push_back(Quoted(name));
        near_message = calc::SayCount(calc::Said::HeaderNearMisses, near_misses.size(), {Listed(near_misses), Listed(quoted)});
    }
    if (lacking.empty()) return near_message;
    const std::string lacks = calc::SayCount(pair ? calc::Said::HeaderLacksPair : calc::Said::HeaderLacks,
                                             lacking.size(), {Listed(lacking), Listed(needed)});
    if (near_message.empty()) return lacks;
    return calc::Say(calc::Said::HeaderTwoProblems, {near_message, lacks});
}

// Which columns of the header are the program's own, and where: the kind of
// case it names, the questions it asks and the place of each name the program
// knows. Throws the header's messages: one_out for one transformer, answers an
// earlier output would leave stale, a name twice, needed columns missing,
// result-named columns of the input's own.
HeaderColumns MatchHeader(const CsvRecord& header, const Reading& reading, bool one_out, bool iec,
                          bool fingerprint) {
    HeaderColumns columns;
    columns.pair = HeaderHasSecondTransformer(header, false);
    columns.questions.duty = HeaderHas(header, kBreakingKa, false);
    if (!columns.pair) {
        // A pair's names in another case or spelling: the pair was meant, and
        // its message will name them, unless every name of one transformer
        // is there as it must be.
        bool single_complete = true;
        for (const std::span<const Column> group : {kInputGroups[0], kInputGroups[1]}) {
            for (const Column& c : group) single_complete = single_complete && HeaderHas(header, c.name, false);
        }
        columns.pair = !single_complete && HeaderHasSecondTransformer(header, true);
    }
    if (one_out && !columns.pair) {
        throw CsvError{header.Line(), calc::Say(calc::Said::HeaderOneOutForOne)};
    }
    columns.questions.one_out = one_out;
    columns.questions.iec = iec;
    columns.questions.pair = columns.pair;
    const std::span<const Column> own_inputs = columns.own_inputs =
        columns.pair ? std::span<const Column>(kPairInputs) : std::span<const Column>(kSingleInputs);
    columns.results =
        columns.pair ? std::span<const Column>(kPairResults) : std::span<const Column>(kSingleResults);

    // An earlier output fed back in gets new results; answers it holds that
    // this run would not work out afresh would sit beside them with their old
    // numbers. (In any other input such names are the user's own columns.)
    const bool earlier_output = std::all_of(columns.results.begin(), columns.results.end(),
                                            [&](const Column& c) { return HeaderHas(header, c.name, false); });
    // The fingerprint needs no input beyond the case's own: an earlier output
    // that has it gets it anew, as it gets its results (so a case file saved
    // by the window is written again byte for byte).
    const std::string_view fingerprint_name = AnswerColumns({.fingerprint = true}).front().name;
    columns.questions.fingerprint = fingerprint || (earlier_output && HeaderHas(header, fingerprint_name, false));
    const std::vector<AnswerColumn>& answers = columns.answers = AnswerColumns(columns.questions);
    if (earlier_output) {
        std::vector<std::string_view> stale;
        for (const AnswerColumn& c :
             AnswerColumns({.one_out = true, .duty = true, .iec = true, .pair = true, .fingerprint = true})) {
            const bool asked = std::any_of(answers.begin(), answers.end(),
                                           [&](const AnswerColumn& a) { return a.name == c.name; });
            if (!asked && HeaderHas(header, c.name, false)) stale.push_back(c.name);
        }
        if (!stale.empty()) {
            const bool one_out_stale = std::any_of(stale.begin(), stale.end(), [](std::string_view name) {
                return name.starts_with("t1_") || name.starts_with("t2_");
            });
            // The duty's IEC columns come back with breaking_ka; the others with --iec.
            const bool iec_stale = !iec && std::any_of(stale.begin(), stale.end(), [](std::string_view name) {
                return name != "duty_pct" && name != "duty";
            });
            const calc::Said said = one_out_stale ? calc::Said::HeaderStaleAnswersOneOut
                                    : iec_stale   ? calc::Said::HeaderStaleAnswersIec
                                                  : calc::Said::HeaderStaleAnswers;
            throw CsvError{header.Line(), calc::SayCount(said, stale.size(), {Listed(stale)})};
        }
    }

    std::vector<std::string_view> known;
    for (const Column& c : kCommonInputs) known.push_back(c.name);
    for (const Column& c : own_inputs) known.push_back(c.name);
    const std::size_t input_count = known.size();
    known.push_back(kIgnoreSource);
    known.push_back(kBreakingKa);
    for (const Column& c : columns.results) known.push_back(c.name);
    for (const AnswerColumn& c : answers) known.push_back(c.name);
    known.push_back(kStatus);
    known.push_back(kMessage);

    // Where each name the program knows stands in the header.
    std::vector<std::optional<std::size_t>>& at = columns.at;
    at.resize(known.size());
    for (std::size_t i = 0; i < header.Size(); ++i) {
        for (std::size_t k = 0; k < known.size(); ++k) {
            if (header.Field(i) != known[k]) continue;
            if (at[k]) {
                throw CsvError{header.Line(), calc::Say(calc::Said::HeaderNamedTwice,
                                                        {known[k], std::to_string(*at[k] + 1), std::to_string(i + 1)})};
            }
            at[k] = i;
        }
    }
    std::vector<std::string_view> missing;
    for (std::size_t k = 0; k < input_count; ++k) {
        if (!at[k]) missing.push_back(known[k]);
    }
    if (!missing.empty()) {
        const std::vector<std::string_view> needed(known.begin(), known.begin() + input_count);
        throw CsvError{header.Line(), MissingColumnsMessage(header, missing, needed, columns.pair, reading)};
    }

    // Result, answer, status and message columns of the input's own would
    // lose their texts: only an earlier output, which has every result column,
    // is filled in again.
    const std::size_t results_from = input_count + 2;  // after ignore_source and breaking_ka
    std::vector<std::string_view> written_over;
    std::vector<std::string_view> result_names;
    bool every_result = true;
    for (std::size_t k = results_from; k < known.size(); ++k) {
        if (at[k]) written_over.push_back(known[k]);
        if (k < results_from + columns.results.size()) {
            result_names.push_back(known[k]);
            every_result = every_result && at[k].has_value();
        }
    }
    if (!written_over.empty() && !every_result) {
        throw CsvError{header.Line(), calc::SayCount(calc::Said::HeaderOwnColumns, written_over.size(),
                                                    {Listed(written_over), Listed(result_names)})};
    }

    return columns;
}

// The columns as the cases read and write them: where each input stands, and
// the output's columns, the results, answers, status and message the input
// has kept in their places and the others after the input's own.
Layout ColumnLayout(const CsvRecord& header, const HeaderColumns& columns) {
    Layout layout;
    layout.input_columns = header.Size();
    layout.pair = columns.pair;
    layout.questions = columns.questions;
    layout.results = columns.results;
    const std::span<const Column> own_inputs = columns.own_inputs;
    const std::vector<AnswerColumn>& answers = columns.answers;
    const std::vector<std::optional<std::size_t>>& at = columns.at;
    for (const Column& c : kCommonInputs) layout.column_of[IndexOf(c.quantity)] = c.name;
    for (const Column& c : own_inputs) layout.column_of[IndexOf(c.quantity)] = c.name;
    for (const Column& c : layout.results) layout.column_of[IndexOf(c.quantity)] = c.name;

    std::size_t k = 0;
    for (const Column& c : kCommonInputs) layout.inputs.push_back({*at[k++], c.quantity});
    for (const Column& c : own_inputs) layout.inputs.push_back({*at[k++], c.quantity});
    layout.ignore_source = at[k++];
    layout.breaking_ka = at[k++];
    if (layout.questions.fingerprint) {
        for (const calc::CaseInputRow& row : calc::kCaseInputs) {
            if (!row.fingerprint || !calc::OnCase(row, layout.pair)) continue;
            // Named for the file's kind of case: "xr_t" for one transformer, "xr_t1" for two.
            const std::string_view name = calc::ColumnOf(row, layout.pair);
            std::optional<std::size_t>& column = layout.fingerprint_inputs[static_cast<std::size_t>(row.input)];
            for (std::size_t i = 0; i < header.Size() && !column; ++i) {
                if (header.Field(i) == name) column = i;
            }
        }
    }
    if (layout.questions.iec) {
        for (const calc::CaseInputRow& row : calc::kCaseInputs) {
            if (row.check != calc::InputCheck::Iec || !calc::OnCase(row, layout.pair)) continue;
            const std::string_view name = calc::ColumnOf(row, layout.pair);
            std::optional<std::size_t>& at = layout.iec_inputs[static_cast<std::size_t>(row.input)];
            for (std::size_t i = 0; i < header.Size(); ++i) {
                if (header.Field(i) != name) continue;
                if (at) {
                    throw CsvError{header.Line(), calc::Say(calc::Said::HeaderNamedTwice,
                                                            {name, std::to_string(*at + 1), std::to_string(i + 1)})};
                }
                at = i;
            }
        }
    }

    // Result, answer, status and message columns the input already has keep
    // their places. The others follow the input's columns, in the order of a
    // fresh run; an input that ends in status and message, as an earlier
    // output does, keeps them last, with the columns it lacks before them.
    using Kind = OutputColumn::Kind;
    std::vector<OutputColumn> placed(header.Size());
    for (std::size_t i = 0; i < header.Size(); ++i) placed[i] = {Kind::Input, i};
    struct Missing {
        OutputColumn column;
        std::string_view name;
    };
    std::vector<Missing> missing;
    for (const Column& c : layout.results) {
        const std::optional<std::size_t> column = at[k++];
        const OutputColumn result{Kind::Result, 0, c.quantity};
        if (column) {
            placed[*column] = result;
        } else {
            missing.push_back({result, c.name});
        }
    }
    for (const AnswerColumn& c : answers) {
        const std::optional<std::size_t> column = at[k++];
        const OutputColumn answer{Kind::Answer, static_cast<std::size_t>(c.answer)};
        if (column) {
            placed[*column] = answer;
        } else {
            missing.push_back({answer, c.name});
        }
    }
    for (const auto& [kind, name] : {std::pair{Kind::Status, kStatus}, std::pair{Kind::Message, kMessage}}) {
        const std::optional<std::size_t> column = at[k++];
        if (column) {
            placed[*column] = {kind, 0};
        } else {
            missing.push_back({{kind, 0}, name});
        }
    }
    // The input's last columns when they are status and message (either or
    // both, in that order); the missing ones but message go before them.
    std::size_t tail = header.Size();
    for (const Kind kind : {Kind::Message, Kind::Status}) {
        if (tail != 0 && placed[tail - 1].kind == kind) --tail;
    }
    std::size_t before_tail = 0;
    if (tail != header.Size()) {
        while (before_tail < missing.size() && missing[before_tail].column.kind != Kind::Message) ++before_tail;
    }
    const auto add = [&layout](const OutputColumn& column, std::string_view name) {
        layout.output.push_back(column);
        layout.output_names.emplace_back(name);
    };
    for (std::size_t i = 0; i < tail; ++i) add(placed[i], header.Field(i));
    for (std::size_t m = 0; m < before_tail; ++m) add(missing[m].column, missing[m].name);
    for (std::size_t i = tail; i < header.Size(); ++i) add(placed[i], header.Field(i));
    for (std::size_t m = before_tail; m < missing.size(); ++m) add(missing[m].column, missing[m].name);
    layout.placed = std::move(placed);
    return layout;
}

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
                        const calc::RunOptions& run_options) {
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
        if (!advice.empty()) message = calc::Say(calc::Said::RowWithAdvice, {message, advice});
    }
    return message;
}

// A first line "sep=C" sets the delimiter, unless the options chose another.
void FollowSepLine(char declared, CsvReader& reader, CsvWriter& writer, const CaseOptions& options) {
    const std::string line = Quoted("sep=" + (declared == '\t' ? std::string("<tab>") : std::string(1, declared)));
    if (const std::optional<std::string> clause = DelimiterClause(declared, ".")) {
        throw CsvError{1, calc::Say(calc::Said::SepLineUnusable, {line, *clause})};
    }
    const bool comma_numbers = options.separator == ",";
    if (options.delimiter_given && declared != reader.Delimiter()) {
        throw OptionConflict{calc::Say(calc::Said::SepLineAgainstDelimiter, {AsOption(reader.Delimiter()), line})};
    }
    if (comma_numbers && declared == ',') {
        throw OptionConflict{calc::Say(calc::Said::SepLineAgainstDecimalComma, {line})};
    }
    if (comma_numbers && !options.delimiter_given && declared != reader.Delimiter()) {
        throw OptionConflict{calc::Say(calc::Said::SepLineNeedsDelimiter,
                                       {InWords(reader.Delimiter()), line, AsOption(declared), InWords(declared)})};
    }
    reader.SetDelimiter(declared);
    writer.SetDelimiter(declared);
}

// A first line that starts as "sep=" does (in any case) but does not name a
// delimiter as that line must, and holds no letter or digit after it, so
// that it cannot be a header: the line as written. "sep=;x" is a header.
std::optional<std::string> MalformedSepLine(const CsvRecord& record, char delimiter) {
    if (record.Line() != 1 || record.Quoted()) return std::nullopt;
    std::string line(record.Field(0));
    for (std::size_t i = 1; i < record.Size(); ++i) line += delimiter + std::string(record.Field(i));
    if (line.size() < 4) return std::nullopt;
    for (std::size_t i = 0; i < 3; ++i) {
        if ((line[i] | 0x20) != "sep"[i]) return std::nullopt;
    }
    if (line[3] != '=') return std::nullopt;
    for (const char c : std::string_view(line).substr(4)) {
        if ((c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')) return std::nullopt;
    }
    return line;
}

// One character beyond ASCII in UTF-8, such as "\u20ac": its bytes alone.
bool IsOneUtf8Character(std::string_view text) {
    if (text.empty()) return false;
    const auto lead = static_cast<unsigned char>(text.front());
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || text.size() != length) return false;
    return std::all_of(text.begin() + 1, text.end(),
                       [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; });
}

// The first row that is not blank, into record. Refuses a first line meant
// as "sep=C" that is not one, and text in UTF-16, whose header would
// otherwise be blamed for lacking its columns.
void ReadHeader(CsvReader& reader, CsvRecord& record, const CsvPreamble& preamble) {
    using calc::Said;
    bool blank_rows = false;  // not only empty lines
    for (;;) {
        if (!reader.Next(record)) {
            const bool after_sep = preamble.delimiter.has_value();
            throw CsvError{1, calc::Say(blank_rows ? (after_sep ? Said::HeaderOnlyBlankRowsAfterSep : Said::HeaderOnlyBlankRows)
                                                   : (after_sep ? Said::HeaderNoneAfterSep : Said::HeaderNone))};
        }
        if (!record.Blank()) break;
        blank_rows = blank_rows || !record.BlankLine();
    }
    const std::string_view first = record.Field(0);
    if (first.starts_with("\xFF\xFE") || first.starts_with("\xFE\xFF")) {
        throw CsvError{record.Line(), calc::Say(Said::HeaderUtf16Mark)};
    }
    for (std::size_t i = 0; i < record.Size(); ++i) {
        if (record.Field(i).find('\0') != std::string_view::npos) {
            throw CsvError{record.Line(), calc::Say(Said::HeaderNulBytes)};
        }
    }
    if (preamble.delimiter) return;
    if (const std::optional<std::string> line = MalformedSepLine(record, reader.Delimiter())) {
        const std::string_view declared = std::string_view(*line).substr(4);
        if (line->starts_with("sep=") && IsOneUtf8Character(declared)) {
            throw CsvError{1, calc::Say(Said::SepLineUnusable, {Quoted(*line), calc::Say(Said::ClauseNotPrintable)})};
        }
        throw CsvError{1, calc::Say(Said::SepLineMalformed, {Quoted(*line)})};
    }
}

bool IsWholeNumber(std::string_view text, bool sign_allowed) {
    text = Trimmed(text);
    if (sign_allowed && !text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// split_advice: where "," separates the columns, a row with more fields than
// the header whose fields hold a number and digits side by side may hold a
// number written with a comma ("3,500", "12,5"): say how to keep it whole.
void CheckRowSize(const CsvRecord& record, const Layout& layout, bool split_advice = false) {
    if (record.Size() == layout.input_columns) return;
    using calc::Said;
    bool split = false;
    if (split_advice && record.Size() > layout.input_columns) {
        for (std::size_t i = 0; i + 1 < record.Size() && !split; ++i) {
            split = IsWholeNumber(record.Field(i), true) && IsWholeNumber(record.Field(i + 1), false);
        }
    }
    throw CsvError{record.Line(), calc::SayCount(split ? Said::RowFieldCountSplitNumber : Said::RowFieldCount,
                                                 record.Size(), {std::to_string(layout.input_columns)})};
}

}  // namespace

std::optional<std::string> DelimiterOptionProblem(char delimiter, std::string_view separator) {
    const std::optional<std::string> clause = DelimiterClause(delimiter, separator);
    if (!clause) return std::nullopt;
    const bool decimal_comma = delimiter == ',' && separator == ",";
    return calc::Say(decimal_comma ? calc::Said::DelimiterUnusableDecimalComma : calc::Said::DelimiterUnusable,
                     {AsOption(delimiter), *clause});
}

std::vector<InputColumn> InputColumns(bool pair) {
    std::vector<InputColumn> columns;
    for (const std::span<const Column> group : {kInputGroups[0], kInputGroups[pair ? 2 : 1]}) {
        for (const Column& c : group) columns.push_back({c.name, c.quantity});
    }
    return columns;
}

std::optional<int> CheckValueOf(std::string_view ignore_source) {
    // Blanks around, as around a number.
    std::string_view text = ignore_source;
    if (text != "1" && text != "0" && !text.empty()) text = Trimmed(text);
    if (text == "1") return 1;
    if (text.empty() || text == "0") return 0;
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
        const bool number = std::any_of(calc::kCaseInputs.begin(), calc::kCaseInputs.end(),
                                        [&](const calc::CaseInputRow& row) {
                                            return row.check != calc::InputCheck::Text &&
                                                   case_input_at[static_cast<std::size_t>(row.input)] == i;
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

CaseCounts RunCases(CsvReader& reader, CsvWriter& writer, const CaseOptions& options,
                    const Progress& progress) {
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
        CheckRowSize(record, layout, reader.Delimiter() == ',');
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
                message = MessageText(*stop, layout, fields, run_options);
            }
        }
        if (layout.questions.Any()) {
            answers.Clear(layout.questions);
            if (check_readable && !stop) {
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
                case OutputColumn::Kind::Status:
                    writer.Field(status);
                    break;
                case OutputColumn::Kind::Answer:
                    writer.Field(answers.texts[column.index]);
                    break;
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
