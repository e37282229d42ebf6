#pragma once

// The parts of reading CSV cases that the header's diagnosis
// (csv_header.cpp), the column layout (csv_layout.cpp) and the run
// (csv_cases.cpp) share: the program's columns, the layout of a header's
// columns, and the helpers each of them calls. Internal to batch/.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/answers.h"
#include "batch/csv_cases.h"
#include "calc/blanks.h"
#include "calc/case_inputs.h"
#include "calc/catalogue.h"
#include "calc/quantities.h"
#include "csv/csv.h"

namespace batch::detail {

using calc::Quantity;

// A column the program reads or writes, and the quantity it holds.
struct Column {
    std::string_view name;
    Quantity quantity;
};

inline constexpr std::string_view kIgnoreSource = kIgnoreSourceColumn;
inline constexpr std::string_view kStatus = "status";
inline constexpr std::string_view kMessage = "message";
// The status of a case whose run went through to a result too small to hold.
inline constexpr std::string_view kUnderflow = "Underflow";

inline constexpr Column kCommonInputs[] = {{"primary_kv", Quantity::PrimaryVoltage},
                                           {"source_mva", Quantity::SourceLevel},
                                           {"secondary_kv", Quantity::SecondaryVoltage}};
inline constexpr Column kSingleInputs[] = {{"rating_mva", Quantity::Rating}, {"impedance_pct", Quantity::Impedance}};
inline constexpr Column kPairInputs[] = {{"rating1_mva", Quantity::Rating1},
                                         {"impedance1_pct", Quantity::Impedance1},
                                         {"rating2_mva", Quantity::Rating2},
                                         {"impedance2_pct", Quantity::Impedance2}};
// In the order they are appended when the input lacks them.
inline constexpr Column kSingleResults[] = {{"fault_mva", Quantity::FaultLevel},
                                            {"secondary_ka", Quantity::SecondaryCurrent},
                                            {"primary_ka", Quantity::PrimaryCurrent}};
inline constexpr Column kPairResults[] = {{"fault_mva", Quantity::FaultLevel},
                                          {"secondary_ka", Quantity::SecondaryCurrent},
                                          {"t1_secondary_ka", Quantity::Share1Secondary},
                                          {"t1_primary_ka", Quantity::Share1Primary},
                                          {"t2_secondary_ka", Quantity::Share2Secondary},
                                          {"t2_primary_ka", Quantity::Share2Primary}};

// Every input the program reads: the common ones, one transformer's, a pair's.
inline constexpr std::span<const Column> kInputGroups[] = {kCommonInputs, kSingleInputs, kPairInputs};

inline std::size_t IndexOf(Quantity quantity) { return static_cast<std::size_t>(quantity); }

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

// How the input is being read, for messages that say which option to change.
struct Reading {
    char delimiter;
    std::string_view separator;
    bool delimiter_given;
};

std::string Quoted(std::string_view text);
using calc::IsBlank;
using calc::Trimmed;
// A delimiter as the user would type it after --delimiter.
std::string AsOption(char delimiter);
// A delimiter in a sentence.
std::string InWords(char delimiter);
// Why the character cannot separate columns, whoever chose it; nothing when
// it can.
std::optional<std::string> DelimiterClause(char delimiter, std::string_view separator);
// A name as someone may have meant it: blanks around it dropped, letters in
// lower case, and "-" or a run of blanks inside it read as "_".
std::string Loosened(std::string_view name);
bool HeaderHas(const CsvRecord& header, std::string_view name, bool loosely);
// Whether the header names transformer 2 (its rating or impedance): a case of two.
bool HeaderHasSecondTransformer(const CsvRecord& header, bool loosely);

// Which columns of the header are the program's own, and where (csv_header.cpp).
HeaderColumns MatchHeader(const CsvRecord& header, const Reading& reading, bool one_out, bool iec, bool fingerprint);
// A first line "sep=C" sets the delimiter, unless the options chose another.
void FollowSepLine(char declared, CsvReader& reader, CsvWriter& writer, const CaseOptions& options);
// The first row that is not blank, into record.
void ReadHeader(CsvReader& reader, CsvRecord& record, const CsvPreamble& preamble);

// The columns as the cases read and write them (csv_layout.cpp).
Layout ColumnLayout(const CsvRecord& header, const HeaderColumns& columns);
// Returns whether the row has empty fields beyond the header's columns.
bool CheckRowSize(const CsvRecord& record, const Layout& layout, bool split_advice = false);

}  // namespace batch::detail
