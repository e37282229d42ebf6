#pragma once

// Fault-level cases from CSV rows: each row is one run of the window's own
// calculation on in-memory fields, and its results are the texts the window
// would show.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/case_inputs.h"
#include "calc/catalogue.h"
#include "calc/quantities.h"
#include "csv/csv.h"

namespace batch {

struct CaseOptions {
    // Of every number read and every result written: "." or ",".
    std::string_view separator = ".";
    // The delimiter the reader was made with is the user's own choice
    // (--delimiter), not the default: a "sep=" line must then agree with it.
    bool delimiter_given = false;
    // Two-transformer cases: also each transformer alone (t1_alone_mva,
    // t1_alone_ka, t2_alone_mva, t2_alone_ka). Refused for one transformer.
    bool one_out = false;
    // The currents of IEC 60909 beside each case's results, from the
    // optional IEC columns the header has (see batch/answers.h).
    bool iec = false;
    // The fingerprint the sheet would print for each row (calc/fingerprint.h),
    // in a column after the other answers. An earlier output that has the
    // column gets it filled anew without being asked.
    bool fingerprint = false;
};

struct CaseCounts {
    std::uint64_t cases = 0;
    std::uint64_t stopped = 0;  // cases whose status is not ok
    // The first case that stopped: the line its row starts on, and its message.
    std::uint64_t first_stopped_line = 0;
    std::string first_stopped_message;
    // Rows with empty fields beyond the header's columns (read as blanks),
    // and the line the first starts on.
    std::uint64_t padded = 0;
    std::uint64_t first_padded_line = 0;
};

// Options that disagree with the input: a usage error, in words that name
// both and say what to do.
struct OptionConflict {
    std::string what;
};

// Why --delimiter cannot name this character for numbers read with the
// separator (".", "-" and "+" stand inside numbers, as does "," with the
// decimal comma), as a usage error's words; nothing when it can.
std::optional<std::string> DelimiterOptionProblem(char delimiter, std::string_view separator);

// Called every few thousand cases with the number done so far.
using Progress = std::function<void(std::uint64_t cases)>;

// Reads the header and then every case from reader, and writes the output
// rows to writer, flushing it at the end. The writer must have the reader's
// delimiter. A first line "sep=C" sets the delimiter of both and is written
// at the top of the output, as is the input's byte-order mark. Throws
// OptionConflict when that line disagrees with a delimiter the options chose,
// and CsvError, with its line, for input that cannot be read as cases: CSV
// errors, no header, a required column missing, a column named twice, status
// or message columns of the input's own, one_out for one-transformer cases, a
// row with more or fewer fields than the header (empty fields beyond the
// header's columns, as spreadsheets write them, are blanks, counted in
// CaseCounts::padded). Rows whose fields are all empty or blanks are skipped.
CaseCounts RunCases(CsvReader& reader, CsvWriter& writer, const CaseOptions& options, const Progress& progress = {});

// An input column the cases read, and the quantity it holds.
struct InputColumn {
    std::string_view name;
    calc::Quantity quantity;
};
// In their order: the common inputs, then one transformer's or a pair's.
std::vector<InputColumn> InputColumns(bool pair);
inline constexpr std::string_view kIgnoreSourceColumn = "ignore_source";

// One case as its row holds it, for a program that opens a single case: the
// inputs as typed, by quantity (results stay empty), and the fields of the
// columns the cases do not read, by CaseFile::other_columns.
struct CaseInputs {
    std::uint64_t line = 0;  // where the row starts, from 1
    std::array<std::string, calc::kQuantityCount> texts;
    std::string ignore_source;  // as typed; empty when the column is absent
    // By calc::CaseInput, each as typed; empty where the column is absent.
    std::array<std::string, calc::kCaseInputCount> case_inputs;
    std::vector<std::string> other;
};

struct CaseFile {
    bool pair = false;  // two transformers in parallel
    // The columns the cases pass through untouched, in the header's order
    // (the case inputs that are free text among them).
    std::vector<std::string> other_columns;
    // Which case inputs' columns the header has, by calc::CaseInput.
    std::array<bool, calc::kCaseInputCount> has_case_input{};
    std::vector<CaseInputs> cases;
};

// Reads the header and every case as RunCases does, with the same rules and
// the same CsvError words: the preamble, blank rows, the columns needed for
// the kind the header names, rows as long as the header. Result, answer,
// status and message columns are never read. The reader's delimiter is the
// program's default unless a "sep=" line names another.
CaseFile ReadCaseFile(CsvReader& reader);
// The same, handing each case to take as it is read instead of keeping it
// (the file it gets has no cases), so that a long file needs little memory;
// reading stops where take returns false.
using CaseTaker = std::function<bool(const CaseFile& file, const CaseInputs& inputs)>;
CaseFile ReadCaseFile(CsvReader& reader, const CaseTaker& take);

// The box of a case from its ignore_source field, as the cases read it: 1
// ticked, 0 or empty not, blanks around allowed; nothing for any other text.
std::optional<int> CheckValueOf(std::string_view ignore_source);
inline const std::string_view kBadIgnoreSource = calc::SentenceOf(calc::Said::RowBadIgnoreSource).text;

}  // namespace batch
