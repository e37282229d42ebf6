#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/answers.h"
#include "batch/csv_cases.h"
#include "batch/csv_cases_parts.h"
#include "calc/case_inputs.h"
#include "calc/catalogue.h"
#include "csv/csv.h"

// The header's diagnosis: which columns are the program's, what to say of a
// header that cannot be read as cases, and the sep= line.

namespace batch {

namespace detail {

std::string Quoted(std::string_view text) { return calc::Say(calc::Said::QuotedText, {text}); }

// A delimiter as the user would type it after --delimiter.
std::string AsOption(char delimiter) {
    if (delimiter == '\t') return "tab";
    if (delimiter == '\'') return "\"'\"";
    return "'" + std::string(1, delimiter) + "'";
}

// A delimiter as advice to type it: in double quotes, which a POSIX shell,
// PowerShell and cmd.exe (whose programs take the quotes off) all read as
// the character alone; cmd.exe keeps single quotes.
static std::string TypedOption(char delimiter) {
    if (delimiter == '\t') return "tab";
    return "\"" + std::string(1, delimiter) + "\"";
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

// A header read as one field may be a header with another delimiter: the
// common one that splits off the most names the program knows (in any case
// or spelling), in words that say which option reads it.
static std::optional<std::string> OtherDelimiterAdvice(std::string_view field, const Reading& reading) {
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
                     {seen, TypedOption(delimiter)});
}

// What to say when needed columns are missing: another delimiter, names that
// differ only in case, blanks or "-", or the list of what is needed.
static std::string MissingColumnsMessage(const CsvRecord& header, const std::vector<std::string_view>& missing,
                                         const std::vector<std::string_view>& needed, bool pair,
                                         const Reading& reading) {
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
        near_message =
            calc::SayCount(calc::Said::HeaderNearMisses, near_misses.size(), {Listed(near_misses), Listed(quoted)});
    }
    if (lacking.empty()) return near_message;
    const std::string lacks = calc::SayCount(pair ? calc::Said::HeaderLacksPair : calc::Said::HeaderLacks,
                                             lacking.size(), {Listed(lacking), Listed(needed)});
    if (near_message.empty()) return lacks;
    return calc::Say(calc::Said::HeaderTwoProblems, {near_message, lacks});
}

// The IEC answers that only a run with breaking_ka writes.
static std::vector<AnswerColumn> IecDutyColumns(bool pair) {
    const std::vector<AnswerColumn> with = AnswerColumns({.duty = true, .iec = true, .pair = pair});
    const std::vector<AnswerColumn> iec = AnswerColumns({.iec = true, .pair = pair});
    const std::vector<AnswerColumn> duty = AnswerColumns({.duty = true});
    std::vector<AnswerColumn> own;
    for (const AnswerColumn& c : with) {
        const auto named = [&](const AnswerColumn& other) { return other.name == c.name; };
        if (std::none_of(iec.begin(), iec.end(), named) && std::none_of(duty.begin(), duty.end(), named)) {
            own.push_back(c);
        }
    }
    return own;
}

// Which columns of the header are the program's own, and where: the kind of
// case it names, the questions it asks and the place of each name the program
// knows. Throws the header's messages: one_out for one transformer, answers an
// earlier output would leave stale, a name twice, needed columns missing,
// result-named columns of the input's own.
HeaderColumns MatchHeader(const CsvRecord& header, const Reading& reading, bool one_out, bool iec, bool fingerprint) {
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
        // A header of one field may be two transformers' with another delimiter.
        if (header.Size() == 1) {
            if (std::optional<std::string> advice = OtherDelimiterAdvice(header.Field(0), reading)) {
                throw CsvError{header.Line(), *advice};
            }
        }
        throw CsvError{header.Line(), calc::Say(calc::Said::HeaderOneOutForOne)};
    }
    columns.questions.one_out = one_out;
    columns.questions.iec = iec;
    columns.questions.pair = columns.pair;
    const std::span<const Column> own_inputs = columns.own_inputs =
        columns.pair ? std::span<const Column>(kPairInputs) : std::span<const Column>(kSingleInputs);
    columns.results = columns.pair ? std::span<const Column>(kPairResults) : std::span<const Column>(kSingleResults);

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
            const bool asked =
                std::any_of(answers.begin(), answers.end(), [&](const AnswerColumn& a) { return a.name == c.name; });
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
    if (every_result) {
        // An earlier output has each question's answer columns all together,
        // as the run that asked it wrote them: some of them alone ("kappa"
        // beside results of no --iec run) are the user's own.
        const std::vector<AnswerColumn> groups[] = {AnswerColumns({.one_out = true}),
                                                    AnswerColumns({.iec = true, .pair = columns.pair}),
                                                    IecDutyColumns(columns.pair), AnswerColumns({.duty = true})};
        for (const std::vector<AnswerColumn>& group : groups) {
            std::vector<std::string_view> held;
            std::vector<std::string_view> all;
            for (const AnswerColumn& c : group) {
                all.push_back(c.name);
                if (HeaderHas(header, c.name, false)) held.push_back(c.name);
            }
            if (!held.empty() && held.size() != all.size()) {
                throw CsvError{header.Line(), calc::SayCount(calc::Said::HeaderOwnColumnsOutOfPlace, held.size(),
                                                             {Listed(held), Listed(all)})};
            }
        }
    }
    return columns;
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
                                       {InWords(reader.Delimiter()), line, TypedOption(declared), InWords(declared)})};
    }
    reader.SetDelimiter(declared);
    writer.SetDelimiter(declared);
}

// A first line that starts as "sep=" does (in any case) but does not name a
// delimiter as that line must, and holds no letter or digit after it, so
// that it cannot be a header: the line as written. "sep=;x" is a header.
static std::optional<std::string> MalformedSepLine(const CsvRecord& record, char delimiter) {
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
static bool IsOneUtf8Character(std::string_view text) {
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
            throw CsvError{
                1, calc::Say(blank_rows ? (after_sep ? Said::HeaderOnlyBlankRowsAfterSep : Said::HeaderOnlyBlankRows)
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
}  // namespace detail

using namespace detail;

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

}  // namespace batch
