/*
 * Gives the faultlevel-batch tests two ways to drive the code: in-process and as a child program.
 * In-process, RunText feeds text through a MemorySource and CsvReader into RunCases, and RunCases
 * writes to a CsvWriter over a StringSink; ReadAll and ReadTable then parse that output back into
 * rows. kMalformed pairs unreadable inputs with the line number and message text each should
 * produce, for use as test parameters. ProgramTest gives each test a fresh temporary folder in
 * SetUp and removes it in TearDown. Between those two calls, File writes inputs into the folder
 * and Execute runs the program there, passing stdin, stdout and stderr through files.
 */
#pragma once

// What the tests of faultlevel-batch share: cases run in-process, CSV read
// back as a table, and the program run as a child in a folder of its own.

#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "batch/csv_cases.h"
#include "batch/output_file.h"
#include "calc/calc.h"
#include "calc/questions.h"
#include "csv/csv.h"
#include "tests/child_process.h"

namespace batch {

using testing::HasSubstr;

// ---- in-process helpers ----

struct Table {
    // The first record's fields, in input order; At searches them by name.
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    // Scans the header for the first field equal to column, so with a duplicated name the leftmost
    // one wins. rows.at and .at(i) throw std::out_of_range for a row past the end or for a row
    // shorter than the header. An unknown column records a non-fatal gtest failure and returns an
    // empty string, so the test runs on and reports its other checks as well.
    std::string At(std::size_t row, std::string_view column) const {
        for (std::size_t i = 0; i < header.size(); ++i) {
            if (header[i] == column) return rows.at(row).at(i);
        }
        ADD_FAILURE() << "no column " << column;
        return {};
    }
};

// Parses every record of csv into rows of std::string. The delimiter and chunk are handed on to
// the reader and the source, and chunk is SIZE_MAX unless a test asks for less.
inline std::vector<std::vector<std::string>> ReadAll(std::string_view csv, char delimiter = ',',
                                                     std::size_t chunk = SIZE_MAX) {
    MemorySource source(csv, chunk);
    CsvReader reader(source, delimiter, 64);
    std::vector<std::vector<std::string>> records;
    CsvRecord record;
    // The same CsvRecord object is passed to every Next call, so each record's fields are stored
    // as strings in a new row before the loop asks for the next one.
    while (reader.Next(record)) {
        std::vector<std::string>& fields = records.emplace_back();
        for (std::size_t i = 0; i < record.Size(); ++i) fields.emplace_back(record.Field(i));
    }
    return records;
}

// Makes the first record the header and every later record a row; for example "a,b\n1,2\n3,4\n"
// gives the header {a,b} and two rows. Empty input leaves both members empty, and a header alone
// gives no rows.
inline Table ReadTable(std::string_view csv, char delimiter = ',') {
    std::vector<std::vector<std::string>> records = ReadAll(csv, delimiter);
    Table table;
    if (records.empty()) return table;
    table.header = records.front();
    table.rows.assign(records.begin() + 1, records.end());
    return table;
}

// What one in-process run gives back: the written CSV text and the counts RunCases returned.
struct Ran {
    std::string output;
    CaseCounts counts;
};

// The reader and the writer use the same delimiter, so the output keeps the input's delimiter.
// separator is passed to RunCases as its separator option and is "." by default.
inline Ran RunText(std::string_view input, char delimiter = ',', std::string_view separator = ".") {
    MemorySource source(input);
    CsvReader reader(source, delimiter);
    StringSink sink;
    CsvWriter writer(sink, delimiter);
    Ran ran;
    ran.counts = RunCases(reader, writer, {.separator = separator});
    // Taken from the sink only after RunCases has returned.
    ran.output = sink.text;
    return ran;
}

// Each header ends in a newline so that data rows can be appended to it directly, as kOk does with
// kSingleHeader + "132,100,33,10,10,0\n".
inline const std::string kSingleHeader = "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,ignore_source\n";
inline const std::string kPairHeader =
    "primary_kv,source_mva,secondary_kv,rating1_mva,impedance1_pct,rating2_mva,impedance2_pct,"
    "ignore_source\n";
// Result column names for one transformer (three) and for a pair (six), in this order.
inline const std::vector<std::string> kSingleResults = {"fault_mva", "secondary_ka", "primary_ka"};
inline const std::vector<std::string> kPairResults = {"fault_mva",     "secondary_ka",    "t1_secondary_ka",
                                                      "t1_primary_ka", "t2_secondary_ka", "t2_primary_ka"};

// ---- input that cannot be read ----

struct MalformedCase {
    // The label PrintTo shows for the case.
    const char* name;
    std::string input;
    // A physical line number, counting from 1.
    std::uint64_t line;
    // A piece of message text, often only its start, such as "the header lacks".
    const char* what;
};

// gtest finds this overload by argument-dependent lookup when it prints a parameter. A failing
// case therefore shows its name rather than its input bytes, some of which are NUL.
inline void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

// ASCII text as UTF-16, with its byte-order mark or without.
inline std::string Utf16(std::string_view text, bool big_endian, bool mark) {
    // The two-byte mark, ordered by big_endian, or nothing when mark is false.
    std::string bytes = mark ? (big_endian ? "\xFE\xFF" : "\xFF\xFE") : "";
    // Pairs each character with a NUL byte: "ab" becomes a, NUL, b, NUL in little-endian order and
    // NUL, a, NUL, b in big-endian order. Only ASCII comes out as true UTF-16 this way.
    for (const char c : text) {
        bytes += big_endian ? '\0' : c;
        bytes += big_endian ? c : '\0';
    }
    return bytes;
}

// The five columns one transformer needs, without ignore_source, plus a row of five fields to
// match. Cases use substr(0, size() - 1) to drop the newline so that more columns land on the
// header line.
inline const std::string kFiveColumns = "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct\n";
inline const std::string kRow = "132,100,33,10,10\n";

inline const MalformedCase kMalformed[] = {
    {"Empty", "", 1, "no header"},
    // A column of the user's own named like a result is never written over:
    // only a complete set of result columns is an earlier output.
    {"ResultColumnOfItsOwn",
     kFiveColumns.substr(0, kFiveColumns.size() - 1) + ",fault_mva\n" + "132,100,33,10,10,utility letter 49\n", 1,
     "the input has a column fault_mva of its own, which would be overwritten"},
    {"SomeResultColumns", kFiveColumns.substr(0, kFiveColumns.size() - 1) + ",secondary_ka,primary_ka\n" + kRow, 1,
     "the input has columns secondary_ka and primary_ka of its own"},
    {"OnlyByteOrderMark", "\xEF\xBB\xBF", 1, "no header"},
    {"OnlyEmptyLines", "\n\r\n\n", 1, "no header"},
    {"MissingColumn", "primary_kv,source_mva,secondary_kv,rating_mva\n" + kRow, 1,
     "the header lacks the column impedance_pct"},
    {"MissingPairColumns", "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,rating2_mva\n", 1,
     "the header lacks the columns rating1_mva, impedance1_pct and impedance2_pct"},
    {"HeaderAfterEmptyLines", "\n\nprimary_kv,source_mva\n", 3, "the header lacks"},
    {"ColumnNamedTwice", "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,source_mva\n", 1,
     "the column source_mva is named twice (columns 2 and 6)"},
    {"ResultNamedTwice", "status,primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,status\n", 1,
     "the column status is named twice"},
    {"TooManyFields", kFiveColumns + kRow + "132,100,33,10,10,1\n", 3, "a row of 6 fields where the header has 5"},
    // Only empty fields beyond the header are blanks; a blank is text.
    {"BlankFieldBeyondTheHeader", kFiveColumns + "132,100,33,10,10, \n", 2, "a row of 6 fields where the header has 5"},
    {"TooFewFields", kFiveColumns + "132,100,33,10\n", 2, "a row of 4 fields where the header has 5"},
    {"LinesCountedThroughQuotedBreaks", "note," + kFiveColumns + "\"a\nb\nc\"," + kRow + "x,1,2\n", 5,
     "a row of 3 fields"},
    {"UnterminatedQuote", kFiveColumns + kRow + "\"132,100,33,10,10\n" + kRow, 3,
     "a quote opened here is never closed"},
    {"QuoteInsideUnquotedField", kFiveColumns + "13\"2,100,33,10,10\n", 2, "a quote inside a field"},
    {"TextAfterClosingQuote", kFiveColumns + "\"132\"x,100,33,10,10\n", 2, "text after the closing quote"},
    {"LoneCarriageReturn", kFiveColumns + "132,100\r33,10,10\n", 2, "a carriage return"},
    // UTF-16 with CR LF, as Windows saves "Unicode text", gets the advice LF
    // alone gets.
    {"Utf16CrLf", Utf16(kFiveColumns.substr(0, kFiveColumns.size() - 1) + "\r\n" + kRow, false, true), 1,
     "the input is UTF-16 text (NUL bytes stand beside its line ends), which cannot be read: save it as UTF-8"},
    {"Utf16BigEndianCrLf", Utf16(kFiveColumns.substr(0, kFiveColumns.size() - 1) + "\r\n", true, false), 1,
     "the input is UTF-16 text"},
    {"OneField", kFiveColumns + kRow + "132\n", 3, "a row of 1 field where the header has 5"},
    {"OnlyBlankRows", "\n , \n,,,\n", 1, "no header: the input holds only blank rows"},
    // Another delimiter: the header reads as one field.
    {"SemicolonHeader", "primary_kv;source_mva;secondary_kv;rating_mva;impedance_pct\n", 1,
     "the header seems to use \u201c;\u201d between columns: try --delimiter \";\" (or --decimal-comma for numbers "
     "written with a comma)"},
    {"TabHeader", "name\tPrimary_kV\tsource_mva\n", 1,
     "the header seems to use tabs between columns: try --delimiter tab"},
    {"SemicolonAndSpaceHeader", "primary kv;source mva|x\n", 1, "the header seems to use \u201c;\u201d"},
    {"OneNameOfItsOwn", "notes; see below\n", 1, "the header lacks the columns primary_kv, source_mva"},
    // Names that differ only in case, blanks or "-".
    {"NearName", "Primary_kV,source_mva,secondary_kv,rating_mva,impedance_pct\n", 1,
     "no column primary_kv (is \u201cPrimary_kV\u201d meant? names must match exactly)"},
    {"NearNames", "primary_kv, source_mva ,Secondary kV,rating_mva,impedance-pct\n", 1,
     "no columns source_mva, secondary_kv and impedance_pct (are \u201c source_mva \u201d, \u201cSecondary kV\u201d "
     "and \u201cimpedance-pct\u201d meant? names must match exactly)"},
    {"NearNameAndMissing", "PRIMARY_KV,source_mva,secondary_kv,rating_mva\n", 1,
     "no column primary_kv (is \u201cPRIMARY_KV\u201d meant? names must match exactly); the header lacks the "
     "column impedance_pct (the first line names the columns; one transformer needs"},
    {"NearPairNames", "primary_kv,source_mva,secondary_kv,Rating1_MVA,impedance1_pct,Rating2_MVA,impedance2_pct\n", 1,
     "no columns rating1_mva and rating2_mva (are \u201cRating1_MVA\u201d and \u201cRating2_MVA\u201d meant?"},
    // Status and message columns of the input's own are never overwritten.
    {"StatusOfItsOwn", "asset,status,primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct\n", 1,
     "the input has a column status of its own, which would be overwritten with each case's results: rename it "
     "(only an earlier output, which has fault_mva, secondary_ka and primary_ka as well, is filled in again)"},
    {"StatusAndMessageOfItsOwn", "status,message," + kFiveColumns + "in service,check breaker," + kRow, 1,
     "the input has columns status and message of its own"},
    {"PartOfAnEarlierOutput", "message,fault_mva,secondary_ka," + kFiveColumns, 1,
     "the input has columns fault_mva, secondary_ka and message of its own"},
    {"PairStatusOfItsOwn",
     "primary_kv,source_mva,secondary_kv,rating1_mva,impedance1_pct,rating2_mva,impedance2_pct,status,fault_mva,"
     "secondary_ka,primary_ka\n",
     1,
     "the input has columns fault_mva, secondary_ka and status of its own, which would be overwritten with each "
     "case's results: rename them (only an earlier output, which has fault_mva, secondary_ka, t1_secondary_ka, "
     "t1_primary_ka, t2_secondary_ka and t2_primary_ka as well, is filled in again)"},
    // An earlier output's answers that this run would not work out afresh
    // would keep their old numbers beside the new results.
    {"EarlierOneOutWithoutTheOption",
     "primary_kv,source_mva,secondary_kv,rating1_mva,impedance1_pct,rating2_mva,impedance2_pct,fault_mva,"
     "secondary_ka,t1_secondary_ka,t1_primary_ka,t2_secondary_ka,t2_primary_ka,t1_alone_mva,t1_alone_ka,"
     "t2_alone_mva,t2_alone_ka,status,message\n",
     1,
     "the input is an earlier output with the columns t1_alone_mva, t1_alone_ka, t2_alone_mva and t2_alone_ka, "
     "which this run would leave with their old numbers beside new results: give --one-out to work them out "
     "afresh, or remove them"},
    {"EarlierDutyWithoutTheRating",
     "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,fault_mva,secondary_ka,primary_ka,duty_pct,duty,"
     "status,message\n",
     1,
     "the input is an earlier output with the columns duty_pct and duty, which this run would leave with their "
     "old numbers beside new results: add breaking_ka, or remove them"},
    // A first line "sep=" whose delimiter cannot be one.
    {"SepLineWithPoint", "sep=.\n" + kFiveColumns, 1,
     "the first line \u201csep=.\u201d names a delimiter that cannot be used: it can stand inside a number"},
    {"SepLineAlone", "\xEF\xBB\xBFsep=;\r\n", 1, "no header: the input is empty (the first line after sep= must"},
    // A first line meant as "sep=" that is not one is named as that line,
    // never blamed on the header; "sep=;x" is a header.
    {"SepLineEuroSign", "sep=\u20ac\n" + kFiveColumns + kRow, 1,
     "the first line \u201csep=\u20ac\u201d names a delimiter that cannot be used: it is not a printable ASCII "
     "character or a tab"},
    {"SepLineEmpty", "sep=\n" + kFiveColumns + kRow, 1,
     "the first line \u201csep=\u201d is not a line that names the delimiter: write sep= in lower case and the one "
     "character between the columns after it, as in \u201csep=;\u201d, or remove the line"},
    {"SepLineEmptyCrLf", "\xEF\xBB\xBFsep=\r\n" + kFiveColumns, 1, "the first line \u201csep=\u201d is not a line"},
    {"SepLineTwoCharacters", "sep=;;\n" + kFiveColumns, 1, "the first line \u201csep=;;\u201d is not a line"},
    {"SepLineBlankBefore", "sep= ;\n" + kFiveColumns, 1, "the first line \u201csep= ;\u201d is not a line"},
    {"SepLineUpperCase", "SEP=;\n" + kFiveColumns, 1, "the first line \u201cSEP=;\u201d is not a line"},
    {"SepLineCommas", "sep=,,\n" + kFiveColumns, 1, "the first line \u201csep=,,\u201d is not a line"},
    // UTF-16, with its byte-order mark or without: its NUL bytes.
    {"Utf16LittleEndian", Utf16(kFiveColumns + kRow, false, true), 1,
     "the input is UTF-16 text (it starts with a UTF-16 byte-order mark), which cannot be read: save it as UTF-8, or "
     "in the system's code page, and try again"},
    {"Utf16BigEndian", Utf16(kFiveColumns + kRow, true, true), 1, "the input is UTF-16 text"},
    {"Utf16WithoutMark", Utf16(kFiveColumns + kRow, false, false), 1,
     "the header holds NUL bytes, as UTF-16 text does, which cannot be read: save the input as UTF-8, or in the "
     "system's code page, and try again"},
    // A number written with a comma where the comma separates the columns.
    {"NumberSplitAtItsComma", kFiveColumns + "132,3,500,33,10,10\n", 2,
     "a row of 6 fields where the header has 5: a number written with a comma, such as 3,500 or 12,5, is two "
     "fields unless it is quoted; quote it (\"12,5\"), or put \u201c;\u201d between the columns (a first line "
     "sep=; says so) and give --decimal-comma for numbers written with a comma"},
};

// ---- the program itself ----

// The build names the program; FAULTLEVEL_BATCH in the environment names it
// where the tests see it under another path (a Windows build run under wine).
inline std::string BatchProgram() {
    // A set, non-empty FAULTLEVEL_BATCH wins; if it is unset or empty, the path the build defines
    // is used.
    const char* const named = std::getenv("FAULTLEVEL_BATCH");
    return named != nullptr && *named != '\0' ? named : FAULTLEVEL_BATCH;
}

struct Process {
    // Stays -1 until Execute stores the value RunChild returned.
    int status = -1;
    std::string out;
    std::string err;
};

// Binary mode returns CR LF and NUL bytes unchanged. A file that cannot be opened yields an empty
// string, because no characters reach the stringstream.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& path, std::string_view text) {
    // The temporary stream is closed at the end of the statement, so the file is complete on
    // return. This matters before Execute starts a child that reads the file.
    std::ofstream(path, std::ios::binary) << text;
}

class ProgramTest : public testing::Test {
protected:
    // Each test gets a new folder. TearDown removes it together with everything the program wrote
    // in it.
    void SetUp() override { folder_ = testing_support::MakeTemporaryFolder("batch_test"); }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Returns a path inside the test's folder and writes text there only when text is given. An
    // empty but given text still creates an empty file.
    std::filesystem::path File(std::string_view name, std::optional<std::string_view> text = std::nullopt) {
        const std::filesystem::path path = folder_ / name;
        if (text) WriteFile(path, *text);
        return path;
    }

    // Runs faultlevel-batch in the test's folder with the arguments, stdin
    // from the text given, and LC_ALL set when asked; in_child runs in the
    // child just before the program starts (to set limits or drop rights).
    Process Execute(const std::vector<std::string>& arguments, std::string_view stdin_text = {},
                    const char* lc_all = nullptr, const std::function<void()>& in_child = {}) {
        // stdin_text defaults to an empty view, which still counts as given, so the child always
        // reads from a .stdin file, empty when the test passes no text.
        const std::filesystem::path in = File(".stdin", stdin_text);
        const std::filesystem::path out = folder_ / ".stdout";
        const std::filesystem::path err = folder_ / ".stderr";
        // The child runs in folder_ with its three streams bound to these files; lc_all and
        // in_child are passed on unchanged.
        const int status = testing_support::RunChild({.program = BatchProgram(),
                                                      .arguments = arguments,
                                                      .folder = folder_,
                                                      .in = in,
                                                      .out = out,
                                                      .err = err,
                                                      .lc_all = lc_all,
                                                      .in_child = in_child});
        Process p;
        p.status = status;
        // Both outputs are read only after RunChild has returned its status.
        p.out = ReadFile(out);
        p.err = ReadFile(err);
        // The stream files are deleted before returning, so OtherFiles and any later listing of
        // the folder show only what the test and the program made.
        std::filesystem::remove(in);
        std::filesystem::remove(out);
        std::filesystem::remove(err);
        return p;
    }

    // Files in the folder apart from the ones named.
    std::vector<std::string> OtherFiles(std::initializer_list<std::string_view> named) {
        std::vector<std::string> others;
        // Lists only the folder's top level, subfolders included by name. Each filename is
        // compared whole against named, and the order follows directory_iterator, which the
        // standard leaves unspecified.
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            const std::string name = entry.path().filename().string();
            if (std::find(named.begin(), named.end(), name) == named.end()) others.push_back(name);
        }
        return others;
    }

    // Set in SetUp; File, Execute and OtherFiles all work under it.
    std::filesystem::path folder_;
};

// kOk is one valid row with ignore_source 0. kOneStops adds a second row whose rating_mva is 0.
inline const std::string kOk = kSingleHeader + "132,100,33,10,10,0\n";
inline const std::string kOneStops = kOk + "132,100,33,0,10,0\n";

}  // namespace batch
