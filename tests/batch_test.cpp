/*
 * Tests the faultlevel-batch CSV tool at two levels. In-process runs pass text through
 * MemorySource, CsvReader, RunCases and CsvWriter into a StringSink. Process runs start the built
 * program in a fresh folder per test through ProgramTest::Execute. RunText and RunAsking give the
 * reference output that most process-level tests compare against, so a change to how cases run
 * shows in both layers at once. ProgramTest owns the folder: SetUp makes it, Execute writes stdin
 * and collects stdout and stderr as hidden files it removes before returning, and OtherFiles then
 * checks that a run left nothing else behind. Parameterised suites cover result texts, where cases
 * stop, malformed input, separators, delimiters, the command line, and what -o may name on POSIX
 * and on Windows.
 */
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
#include <chrono>
#include <clocale>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "batch/cases.h"
#include "batch/csv.h"
#include "batch/output_file.h"
#include "calc/calc.h"
#include "calc/questions.h"
#include "tests/child_process.h"

namespace batch {
namespace {

using testing::HasSubstr;

// ---- in-process helpers ----

struct Table {
    // Column names from the first record, in input order; At scans them, so a header naming a
    // column twice resolves to its first occurrence.
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    // Finds the column by a linear scan and returns that row's field. A missing column is recorded
    // as a test failure and gives an empty string, so a test goes on and reports every mismatch; a
    // row past the end throws from rows.at instead.
    std::string At(std::size_t row, std::string_view column) const {
        for (std::size_t i = 0; i < header.size(); ++i) {
            if (header[i] == column) return rows.at(row).at(i);
        }
        ADD_FAILURE() << "no column " << column;
        return {};
    }
};

// Reads every record of csv into plain strings, for comparing parsed output with expected fields.
// The default chunk is SIZE_MAX; CsvReaderTest passes every size from 1 upward to show that block
// boundaries change nothing.
std::vector<std::vector<std::string>> ReadAll(std::string_view csv, char delimiter = ',',
                                              std::size_t chunk = SIZE_MAX) {
    MemorySource source(csv, chunk);
    CsvReader reader(source, delimiter, 64);
    std::vector<std::vector<std::string>> records;
    CsvRecord record;
    // record is one object used for every call, so its fields are copied into records before the
    // loop asks for the next one.
    while (reader.Next(record)) {
        std::vector<std::string>& fields = records.emplace_back();
        for (std::size_t i = 0; i < record.Size(); ++i) fields.emplace_back(record.Field(i));
    }
    return records;
}

// Splits parsed CSV into header and rows; an empty text gives an empty table, whose At then fails
// for every column.
Table ReadTable(std::string_view csv, char delimiter = ',') {
    std::vector<std::vector<std::string>> records = ReadAll(csv, delimiter);
    Table table;
    if (records.empty()) return table;
    table.header = records.front();
    table.rows.assign(records.begin() + 1, records.end());
    return table;
}

// One in-process run: the whole CSV output, and the counts RunCases returned (the tests read cases
// and stopped).
struct Ran {
    std::string output;
    CaseCounts counts;
};

// Runs the cases in-process with one delimiter for both reading and writing, and the given decimal
// separator, '.' by default. Its output is the reference the process-level tests compare byte for
// byte, so both layers share one definition of the expected CSV.
Ran RunText(std::string_view input, char delimiter = ',', std::string_view separator = ".") {
    MemorySource source(input);
    CsvReader reader(source, delimiter);
    StringSink sink;
    CsvWriter writer(sink, delimiter);
    Ran ran;
    ran.counts = RunCases(reader, writer, {.separator = separator});
    ran.output = sink.text;
    return ran;
}

// Column order of a one-transformer case, ignore_source last; WindowTexts relies on this order to
// find the box after the five numbers.
const std::string kSingleHeader = "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,ignore_source\n";
const std::string kPairHeader =
    "primary_kv,source_mva,secondary_kv,rating1_mva,impedance1_pct,rating2_mva,impedance2_pct,"
    "ignore_source\n";
// Result columns in the order RunCases appends them (see AppendsResultColumnsInOrder); StopTest,
// DutyRowTest and OneOutTest iterate these lists to check each result.
const std::vector<std::string> kSingleResults = {"fault_mva", "secondary_ka", "primary_ka"};
const std::vector<std::string> kPairResults = {"fault_mva",       "secondary_ka",    "t1_secondary_ka",
                                               "t1_primary_ka",   "t2_secondary_ka", "t2_primary_ka"};

// ---- the window's texts ----

struct ExampleCase {
    const char* name;
    std::string input;
    // Only the listed result columns are checked, so a case may name just the ones it is about.
    std::map<std::string, std::string> results;
};

// Lets gtest print a case by its name in failure messages instead of dumping its bytes; each
// parameter struct below gets the same.
void PrintTo(const ExampleCase& c, std::ostream* os) { *os << c.name; }

class ExampleTest : public testing::TestWithParam<ExampleCase> {};

// Each example must give exactly one row, status ok, an empty message and every listed column
// exactly as text, so the digits and formatting count as much as the value.
TEST_P(ExampleTest, GivesTheWindowsTexts) {
    const Ran ran = RunText(GetParam().input);
    const Table table = ReadTable(ran.output);
    ASSERT_EQ(table.rows.size(), 1u);
    for (const auto& [column, text] : GetParam().results) EXPECT_EQ(table.At(0, column), text) << column;
    EXPECT_EQ(table.At(0, "status"), "ok");
    EXPECT_EQ(table.At(0, "message"), "");
    EXPECT_EQ(ran.counts.stopped, 0u);
}

// The expected texts follow from the inputs: 10 MVA at 10% passes 100 MVA, and with the 100 MVA
// source 1/(1/100 + 1/100) = 50 MVA; 50/(√3·33) ≈ 0.8748 kA at the secondary and 0.8748·33/132 ≈
// 0.2187 kA at the primary. Ignoring the source leaves 100 MVA. Two equal transformers pass 200
// MVA, so 1/(1/100 + 1/200) ≈ 66.67 MVA; 20 and 10 MVA pass 300 MVA, giving 75 MVA shared 2:1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExampleTest,
    testing::Values(
        ExampleCase{"Single", kSingleHeader + "132,100,33,10,10,0\n",
                    {{"fault_mva", "50"}, {"secondary_ka", "0.874798796276856"}, {"primary_ka", "0.218699699069214"}}},
        ExampleCase{"SingleIgnoringSource", kSingleHeader + "132,100,33,10,10,1\n",
                    {{"fault_mva", "100"}, {"secondary_ka", "1.74959759255371"}, {"primary_ka", "0.437399398138427"}}},
        // Blanks around ignore_source too.
        ExampleCase{"IgnoreSourceBlanks", kSingleHeader + "132,100,33,10,10,\t1 \n",
                    {{"fault_mva", "100"}, {"secondary_ka", "1.74959759255371"}, {"primary_ka", "0.437399398138427"}}},
        ExampleCase{"NotIgnoringSourceBlanks", kSingleHeader + "132,100,33,10,10, 0\n",
                    {{"fault_mva", "50"}, {"secondary_ka", "0.874798796276856"}, {"primary_ka", "0.218699699069214"}}},
        // Blanks around a number are ignored, as in the window; an exponent reads.
        ExampleCase{"BlanksAndExponent", kSingleHeader + " 132 ,1E2, 33,1.0e1,10 ,\n",
                    {{"fault_mva", "50"}, {"secondary_ka", "0.874798796276856"}, {"primary_ka", "0.218699699069214"}}},
        ExampleCase{"NoIgnoreSourceColumn",
                    "rating_mva,impedance_pct,secondary_kv,source_mva,primary_kv\n10,10,33,100,132\n",
                    {{"fault_mva", "50"}, {"secondary_ka", "0.874798796276856"}, {"primary_ka", "0.218699699069214"}}},
        ExampleCase{"Pair", kPairHeader + "132,100,33,10,10,10,10,0\n",
                    {{"fault_mva", "66.6666666666667"},
                     {"secondary_ka", "1.16639839503581"},
                     {"t1_secondary_ka", "0.583199197517905"},
                     {"t2_secondary_ka", "0.583199197517905"},
                     {"t1_primary_ka", "0.145799799379476"},
                     {"t2_primary_ka", "0.145799799379476"}}},
        ExampleCase{"PairIgnoringSource", kPairHeader + "132,100,33,10,10,10,10,1\n",
                    {{"fault_mva", "200"}, {"secondary_ka", "3.49919518510743"}}},
        ExampleCase{"PairUnequalRatings", kPairHeader + "132,100,33,20,10,10,10,\n",
                    {{"fault_mva", "75"},
                     {"secondary_ka", "1.31219819441528"},
                     {"t1_secondary_ka", "0.874798796276853"},
                     {"t2_secondary_ka", "0.437399398138427"}}},
        ExampleCase{"PairColumnsInAnyOrder",
                    "primary_kv,source_mva,secondary_kv,rating1_mva,impedance1_pct,impedance2_pct,rating2_mva\n"
                    "132,100,33,20,10,10,10\n",
                    {{"fault_mva", "75"}, {"t2_secondary_ka", "0.437399398138427"}}}));

// The columns come out in a fixed order: the input's, then the results.
TEST(CasesOutput, AppendsResultColumnsInOrder) {
    // The whole output is compared, so any change in column order, number formatting, or the empty
    // message field at the row's end shows here.
    EXPECT_EQ(RunText(kSingleHeader + "132,100,33,10,10,0\n").output,
              "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,ignore_source,"
              "fault_mva,secondary_ka,primary_ka,status,message\n"
              "132,100,33,10,10,0,50,0.874798796276856,0.218699699069214,ok,\n");
    EXPECT_EQ(RunText(kPairHeader + "132,100,33,10,10,10,10,0\n").output,
              "primary_kv,source_mva,secondary_kv,rating1_mva,impedance1_pct,rating2_mva,impedance2_pct,"
              "ignore_source,fault_mva,secondary_ka,t1_secondary_ka,t1_primary_ka,t2_secondary_ka,"
              "t2_primary_ka,status,message\n"
              "132,100,33,10,10,10,10,0,66.6666666666667,1.16639839503581,0.583199197517905,"
              "0.145799799379476,0.583199197517905,0.145799799379476,ok,\n");
}

// An earlier output fed back in: its result, status and message columns keep
// their places and get the new texts; what they held is never read.
TEST(CasesOutput, ReusesExistingResultColumnsInPlace) {
    // Inputs in a shuffled order, with result, status and message columns already present and
    // holding old texts; note is a column of the user's own that must come through as keep.
    const Ran ran = RunText(
        "message,primary_kv,fault_mva,source_mva,secondary_kv,rating_mva,impedance_pct,status,note,"
        "primary_ka,secondary_ka\n"
        "old words,132,999,100,33,10,10,ConversionFailed,keep,9,9\n"
        "old words,132,999,100,33,10,,ok,keep,9,9\n");
    // Row one gets fresh results in the existing places and an empty message. Row two stops on the
    // empty impedance_pct, so every result field is cleared, the old 999 and 9s included, rather
    // than kept.
    EXPECT_EQ(ran.output,
              "message,primary_kv,fault_mva,source_mva,secondary_kv,rating_mva,impedance_pct,status,note,"
              "primary_ka,secondary_ka\n"
              ",132,50,100,33,10,10,ok,keep,0.218699699069214,0.874798796276856\n"
              "the column impedance_pct holds no number: write a number in it,132,,100,33,10,,ConversionFailed,"
              "keep,,\n");
    // Both rows count as cases; only the second stopped.
    EXPECT_EQ(ran.counts.cases, 2u);
    EXPECT_EQ(ran.counts.stopped, 1u);
}

// ---- where a case stops ----

struct StopCase {
    const char* name;
    bool pair;
    std::string row;
    const char* status;
    const char* message;
    // Result columns expected to be filled before the case stopped; every other result column of
    // the case must be empty.
    std::vector<std::string> reached;  // result columns written before the stop
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopTest : public testing::TestWithParam<StopCase> {};

// The window's own run on the same texts, for the results written before the stop.
std::map<std::string, std::string> WindowTexts(bool pair, const std::vector<std::string>& row) {
    // Window field names paired by index with the row's input columns: primary, source, secondary,
    // rating, impedance, and for the pair the second rating and impedance after the first.
    static const char* const kSingleFields[] = {"Text1", "Text2", "Text3", "Text9", "Text7"};
    static const char* const kPairFields[] = {"Text1", "Text2", "Text3", "Text9", "Text7", "Text8", "Text12"};
    calc::MemoryFields page;
    // inputs counts the numeric columns; row[inputs] is ignore_source, so each row must hold one
    // field more than that. Only an exact "1" ticks the box; any other text, " 1" included, leaves
    // it unticked.
    const std::size_t inputs = pair ? 7 : 5;
    for (std::size_t i = 0; i < inputs; ++i) page.WriteText(pair ? kPairFields[i] : kSingleFields[i], row[i]);
    page.SetCheckValue(row[inputs] == "1" ? 1 : 0);
    if (pair) {
        // Runs the window's own calculation on the filled page with '.' as separator, matching
        // RunText's default.
        calc::RunParallelPairWith(page, {.separator = "."});
    } else {
        calc::RunSingleTransformerWith(page, {.separator = "."});
    }
    // Result column to window field; primary_ka and t1_primary_ka both read Text4.
    static const std::map<std::string, std::string> kFieldOf = {
        {"fault_mva", "Text6"},       {"secondary_ka", "Text5"},     {"primary_ka", "Text4"},
        {"t1_secondary_ka", "Text13"}, {"t1_primary_ka", "Text4"},   {"t2_secondary_ka", "Text11"},
        {"t2_primary_ka", "Text10"}};
    std::map<std::string, std::string> texts;
    // Reads every result field of the case's kind, including fields the window left unwritten; the
    // test compares only the columns the case lists as reached.
    for (const std::string& column : pair ? kPairResults : kSingleResults) {
        texts[column] = page.ReadText(kFieldOf.at(column));
    }
    return texts;
}

// Each stop must give one row with the expected status and message and count as one stopped case.
// Result columns listed as reached must be non-empty and equal the window's texts; all others must
// be empty.
TEST_P(StopTest, GivesStatusMessageAndTheResultsWrittenBeforeTheStop) {
    const StopCase& c = GetParam();
    const Ran ran = RunText((c.pair ? kPairHeader : kSingleHeader) + c.row + "\n");
    const Table table = ReadTable(ran.output);
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.At(0, "status"), c.status);
    EXPECT_EQ(table.At(0, "message"), c.message);
    EXPECT_EQ(ran.counts.stopped, 1u);

    const std::map<std::string, std::string> window =
        WindowTexts(c.pair, ReadAll(c.row).at(0));
    for (const std::string& column : c.pair ? kPairResults : kSingleResults) {
        const bool reached = std::find(c.reached.begin(), c.reached.end(), column) != c.reached.end();
        if (reached) {
            EXPECT_THAT(table.At(0, column), testing::Not(testing::IsEmpty())) << column;
            EXPECT_EQ(table.At(0, column), window.at(column)) << column;
        } else {
            EXPECT_EQ(table.At(0, column), "") << column;
        }
    }
}

// The reached lists trace the calculation's order: inputs the fault level needs stop with nothing
// written, secondary_kv stops after fault_mva, and primary_kv after secondary_ka as well.
INSTANTIATE_TEST_SUITE_P(
    Single, StopTest,
    testing::Values(
        StopCase{"ImpedanceEmpty", false, "132,100,33,10,,0", "ConversionFailed",
                 "the column impedance_pct holds no number: write a number in it", {}},
        StopCase{"RatingText", false, "132,100,33,ten,10,0", "ConversionFailed",
                 "the column rating_mva holds no number", {}},
        StopCase{"RatingZero", false, "132,100,33,0,10,0", "DivideByZero",
                 "the column rating_mva is zero (or too close to zero) while working out the transformer impedance", {}},
        StopCase{"SourceEmptyWhileIgnored", false, "132,,33,10,10,1", "ConversionFailed",
                 "the column source_mva holds no number: with ignore_source 1 the source level is still read, so "
                 "the column must hold a non-zero number", {}},
        StopCase{"SourceZero", false, "132,0,33,10,10,0", "DivideByZero",
                 "the column source_mva is zero (or too close to zero) while working out the source impedance", {}},
        StopCase{"ImpedanceZeroIgnoringSource", false, "132,100,33,10,0,1", "DivideByZero",
                 "the column impedance_pct is zero (or too close to zero) while working out the fault level", {}},
        StopCase{"RatingBeyondRange", false, "132,100,33,1e400,10,0", "Overflow",
                 "the number in the column rating_mva is too large", {}},
        StopCase{"SecondaryEmpty", false, "132,100, ,10,10,0", "ConversionFailed",
                 "the column secondary_kv holds no number: it holds only blanks; write a number in it",
                 {"fault_mva"}},
        StopCase{"SecondaryZero", false, "132,100,0,10,10,0", "DivideByZero",
                 "the column secondary_kv is zero (or too close to zero) while working out the fault current "
                 "at the secondary bus", {"fault_mva"}},
        StopCase{"SecondaryHuge", false, "132,100,1.7e308,10,10,0", "Overflow",
                 "the number in the column secondary_kv is too large while working out the fault current at the "
                 "secondary bus",
                 {"fault_mva"}},
        StopCase{"PrimaryZero", false, "0,100,33,10,10,0", "DivideByZero",
                 "the column primary_kv is zero (or too close to zero) while working out the voltage ratio",
                 {"fault_mva", "secondary_ka"}},
        StopCase{"PrimaryText", false, "132kV,100,33,10,10,0", "ConversionFailed",
                 "the column primary_kv holds no number: only the number goes in the column; the unit is fixed "
                 "(132kV)",
                 {"fault_mva", "secondary_ka"}},
        // The box holds ticked or not; anything else stops the case at once.
        StopCase{"IgnoreSourceWord", false, "132,100,33,10,10,yes", "ConversionFailed",
                 "the column ignore_source is neither 1, 0 nor empty", {}},
        StopCase{"IgnoreSourceTwoDigits", false, "132,100,33,10,10,1 0", "ConversionFailed",
                 "the column ignore_source is neither 1, 0 nor empty", {}},
        // The advice, in the separator the cases are read with.
        StopCase{"SourceGrouped", false, "132,\"3,500\",33,10,10,0", "ConversionFailed",
                 "the column source_mva holds no number: for three thousand five hundred write 3500; for three "
                 "point five write 3.5", {}},
        StopCase{"ImpedanceDecimalComma", false, "132,100,33,10,\"12,5\",0", "ConversionFailed",
                 "the column impedance_pct holds no number: numbers here use '.' as the decimal separator, not ','",
                 {}},
        StopCase{"ImpedanceWithUnit", false, "132,100,33,10,10%,0", "ConversionFailed",
                 "the column impedance_pct holds no number: only the number goes in the column; the unit is fixed "
                 "(10%)", {}},
        StopCase{"SourceZeroWhileIgnored", false, "132,0,33,10,10,1", "DivideByZero",
                 "the column source_mva is zero (or too close to zero) while working out the source impedance: "
                 "with ignore_source 1 the source level is still read, so the column must hold a non-zero number",
                 {}},
        // An overflow that one input alone brings about names it.
        StopCase{"RatingNearZero", false, "132,100,33,1e-310,10,0", "Overflow",
                 "the number in the column rating_mva is too close to zero while working out the transformer "
                 "impedance", {}},
        StopCase{"SourceNearZero", false, "132,-1e-310,33,10,10,0", "Overflow",
                 "the number in the column source_mva is too close to zero while working out the source "
                 "impedance", {}},
        StopCase{"PrimaryNearZero", false, "1e-310,100,33,10,10,0", "Overflow",
                 "the number in the column primary_kv is too close to zero while working out the voltage ratio",
                 {"fault_mva", "secondary_ka"}},
        StopCase{"RatingHugeIgnoringSource", false, "132,100,33,1e308,10,1", "Overflow",
                 "the number in the column rating_mva is too large while working out the fault level", {}},
        // Both inputs far out: neither alone is at fault.
        StopCase{"RatingAndImpedanceTogether", false, "132,100,33,1e300,1e-300,1", "Overflow",
                 "a number became too large while working out the fault level", {}}));

// In the pair, PrimaryZero shows t1_secondary_ka is written before the first share referred to the
// primary. With both impedances zero the combined impedance is reported as InvalidOperation, not
// DivideByZero.
INSTANTIATE_TEST_SUITE_P(
    Pair, StopTest,
    testing::Values(
        StopCase{"Rating1Empty", true, "132,100,33,,10,10,10,0", "ConversionFailed",
                 "the column rating1_mva holds no number: write a number in it", {}},
        StopCase{"Impedance1Text", true, "132,100,33,10,x,10,10,0", "ConversionFailed",
                 "the column impedance1_pct holds no number", {}},
        StopCase{"Rating2Zero", true, "132,100,33,10,10,0,10,0", "DivideByZero",
                 "the column rating2_mva is zero (or too close to zero) while working out the impedance of "
                 "transformer 2", {}},
        StopCase{"Impedance2Empty", true, "132,100,33,10,10,10,,0", "ConversionFailed",
                 "the column impedance2_pct holds no number: write a number in it", {}},
        StopCase{"BothImpedancesZero", true, "132,100,33,10,0,10,0,0", "InvalidOperation",
                 "invalid operation (such as zero divided by zero) while working out the combined impedance "
                 "of the two transformers", {}},
        StopCase{"Impedance2ZeroIgnoringSource", true, "132,100,33,10,10,10,0,1", "DivideByZero",
                 "the column impedance2_pct is zero (or too close to zero) while working out the fault level "
                 "of transformer 2 alone", {}},
        StopCase{"SourceText", true, "132,x,33,10,10,10,10,1", "ConversionFailed",
                 "the column source_mva holds no number: with ignore_source 1 the source level is still read, so "
                 "the column must hold a non-zero number", {}},
        StopCase{"Rating1HugeIgnoringSource", true, "132,100,33,1e308,10,10,10,1", "Overflow",
                 "the number in the column rating1_mva is too large while working out the fault level of "
                 "transformer 1 alone", {}},
        StopCase{"Impedance2NearZeroIgnoringSource", true, "132,100,33,10,10,10,1e-320,1", "Overflow",
                 "the number in the column impedance2_pct is too close to zero while working out the fault level "
                 "of transformer 2 alone", {}},
        StopCase{"SecondaryZero", true, "132,100,0,10,10,10,10,0", "DivideByZero",
                 "the column secondary_kv is zero (or too close to zero) while working out the total fault "
                 "current at the secondary bus", {"fault_mva"}},
        StopCase{"PrimaryZero", true, "0,100,33,10,10,10,10,0", "DivideByZero",
                 "the column primary_kv is zero (or too close to zero) while working out the share of "
                 "transformer 1 referred to the primary side",
                 {"fault_mva", "secondary_ka", "t1_secondary_ka"}}));

// ---- pass-through columns and the CSV forms ----

// Texts that need quotes come out quoted, with their quotes doubled; others
// come out bare, even when the input quoted them.
TEST(CasesPassThrough, KeepsTextsAndQuotesOnlyWhereNeeded) {
    // Three rows: a name holding the delimiter, a note with a line break, doubled quotes and a
    // semicolon; a quoted field that needs no quotes; and an empty quoted name beside a note with
    // CR LF inside its quotes.
    const std::string input =
        "name,primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,notes\n"
        "\"Bus A, north\",132,100,33,10,10,\"two\nlines, a \"\"quote\"\" and ; too\"\n"
        "\"plain\",132,100,33,10,10,\"Zürich  \"\n"
        "\"\",132,100,33,10,10,\"windows\r\nline\"\n";
    const Ran ran = RunText(input);
    // Only fields holding the delimiter, a quote or a line break come out quoted; plain and the
    // empty name come out bare, and the note's trailing blanks are kept.
    EXPECT_EQ(ran.output,
              "name,primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,notes,fault_mva,secondary_ka,"
              "primary_ka,status,message\n"
              "\"Bus A, north\",132,100,33,10,10,\"two\nlines, a \"\"quote\"\" and ; too\",50,"
              "0.874798796276856,0.218699699069214,ok,\n"
              "plain,132,100,33,10,10,Zürich  ,50,0.874798796276856,0.218699699069214,ok,\n"
              ",132,100,33,10,10,\"windows\r\nline\",50,0.874798796276856,0.218699699069214,ok,\n");
    // Reading input and output back checks that the pass-through columns hold the same texts,
    // however each side quoted them.
    const Table in = ReadTable(input);
    const Table out = ReadTable(ran.output);
    for (std::size_t row = 0; row < in.rows.size(); ++row) {
        EXPECT_EQ(out.At(row, "name"), in.At(row, "name"));
        EXPECT_EQ(out.At(row, "notes"), in.At(row, "notes"));
    }
}

// CR LF line ends, a byte-order mark, empty lines and a last line without its
// line end all read as the plain form; the mark is written back, so that a
// spreadsheet opens the output in the input's encoding.
TEST(CasesPassThrough, ReadsWindowsFilesAndIgnoresBlankLines) {
    // The two cases in plain form, one not ignoring the source and one ignoring it.
    const std::string plain = kSingleHeader + "132,100,33,10,10,\n132,100,33,10,10,1\n";
    const std::string windows =
        "\xEF\xBB\xBF" "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,ignore_source\r\n"
        "\r\n132,100,33,10,10,\r\n\n132,100,33,10,10,1";
    // The mark, CR LF ends, empty lines and a last line without its end must give the plain output
    // with the mark added in front.
    EXPECT_EQ(RunText(windows).output, "\xEF\xBB\xBF" + RunText(plain).output);
    EXPECT_EQ(RunText(plain).counts.cases, 2u);
}

// A spreadsheet writes a row left blank as delimiters, perhaps with blanks:
// skipped as an empty line is, before the header as after it, and whatever
// its number of fields.
TEST(CasesPassThrough, SkipsBlankRows) {
    const std::string plain = kSingleHeader + "132,100,33,10,10,\n132,100,33,10,10,1\n";
    // Blank rows of differing field counts, before and after the header, some holding only blanks
    // or an empty quoted field, plus a last line of spaces with no line end; the output must equal
    // the run on the two real rows alone.
    const Ran ran = RunText(",,,\n  \n" + kSingleHeader + ",,,,,\n132,100,33,10,10,\n \t, ,\"\",,,\n" +
                            "132,100,33,10,10,1\n,,,,,,,,,\n   ");
    EXPECT_EQ(ran.output, RunText(plain).output);
    EXPECT_EQ(ran.counts.cases, 2u);
}

// Columns the program does not read go through byte for byte, in whatever
// encoding the spreadsheet saved them; its own columns hold numbers, and a
// byte beyond ASCII there is a text that is not one.
TEST(CasesPassThrough, KeepsAnyEncodingOutsideTheNumbers) {
    const std::string windows_1252 = "\xDC" "berlandwerk S\xFC" "d \x80";  // "Überlandwerk Süd €"
    // The header's first name ends in a byte beyond ASCII; row two has that name quoted and a unit
    // byte after impedance_pct's number; row three has further non-ASCII bytes in the name and
    // ends impedance_pct with them, with no line end.
    const std::string input = "name\xA0,primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct\n" +
                              windows_1252 + ",132,100,33,10,10\n" +
                              "\"" + windows_1252 + "\",132,100,33,10,10 \xB5\n"  // "10 µ"
                              "\xC3(\xED\xA0\x80\xF4\x90\x80\x80\xFF\xC0\xAF,132,100,33,10,\xE2\x82";
    // All three rows must come through; the name bytes must be unchanged, only row one is ok, and
    // row two's message quotes its field back as given.
    const Table table = ReadTable(RunText(input).output);
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.header.at(0), "name\xA0");
    EXPECT_EQ(table.rows[0].at(0), windows_1252);
    EXPECT_EQ(table.rows[1].at(0), windows_1252);
    EXPECT_EQ(table.rows[2].at(0), "\xC3(\xED\xA0\x80\xF4\x90\x80\x80\xFF\xC0\xAF");
    EXPECT_EQ(table.At(0, "status"), "ok");
    EXPECT_EQ(table.At(1, "status"), "ConversionFailed");
    EXPECT_EQ(table.At(1, "message"),
              "the column impedance_pct holds no number: only the number goes in the column; the unit is fixed "
              "(10 \xB5)");
    EXPECT_EQ(table.At(2, "status"), "ConversionFailed");
    EXPECT_EQ(table.At(2, "message"), "the column impedance_pct holds no number");
}

// A block boundary may fall anywhere: in the byte-order mark, a CR LF, a
// doubled quote or a UTF-8 character.
TEST(CsvReaderTest, ReadsTheSameWhateverTheChunks) {
    // Covers the byte-order mark, a quoted field with doubled quotes and a CR LF inside, a
    // non-ASCII name, and a last row of two empty fields.
    const std::string input = "\xEF\xBB\xBFname,\"a \"\"b\"\"\r\nc\"\r\n\"Zürich €\",x\r\n,\n";
    const std::vector<std::vector<std::string>> expected = {
        {"name", "a \"b\"\r\nc"}, {"Zürich €", "x"}, {"", ""}};
    // Every chunk size from 1 to the whole input, so each possible boundary position is hit.
    for (std::size_t chunk = 1; chunk <= input.size(); ++chunk) {
        EXPECT_EQ(ReadAll(input, ',', chunk), expected) << "chunk " << chunk;
    }
}

struct PreambleCase {
    const char* name;
    std::string input;
    bool byte_order_mark;
    std::optional<char> delimiter;
    std::vector<std::vector<std::string>> records;  // read with the delimiter the preamble names
    // Line number the first record must report; a sep line moves it to 2. Checked only when a
    // record is read, so SepLineAtTheEnd and MarkAlone leave it unchecked.
    std::uint64_t first_line;
};

void PrintTo(const PreambleCase& c, std::ostream* os) { *os << c.name; }

class PreambleTest : public testing::TestWithParam<PreambleCase> {};

// What a spreadsheet puts before the header is read apart, however the bytes
// arrive; a line only like it is a record.
TEST_P(PreambleTest, ReadsMarkAndSepLineApart) {
    // Each case is read at every chunk size, as in ReadsTheSameWhateverTheChunks.
    const PreambleCase& c = GetParam();
    for (std::size_t chunk = 1; chunk <= c.input.size(); ++chunk) {
        MemorySource source(c.input, chunk);
        CsvReader reader(source, ',', 16);
        // The preamble is taken before any record; when it names a delimiter the reader is
        // switched to it, so the records must then split on that delimiter.
        const CsvPreamble preamble = reader.Preamble();
        EXPECT_EQ(preamble.byte_order_mark, c.byte_order_mark) << "chunk " << chunk;
        EXPECT_EQ(preamble.delimiter, c.delimiter) << "chunk " << chunk;
        if (preamble.delimiter) reader.SetDelimiter(*preamble.delimiter);
        std::vector<std::vector<std::string>> records;
        CsvRecord record;
        while (reader.Next(record)) {
            if (records.empty()) {
                EXPECT_EQ(record.Line(), c.first_line) << "chunk " << chunk;
            }
            std::vector<std::string>& fields = records.emplace_back();
            for (std::size_t i = 0; i < record.Size(); ++i) fields.emplace_back(record.Field(i));
        }
        EXPECT_EQ(records, c.records) << "chunk " << chunk;
    }
}

// Only a first line that is exactly sep= and one character, after nothing or a full mark, counts:
// a longer line, an empty delimiter, a quoted line, one after an empty line, or half a mark all
// read as ordinary records.
INSTANTIATE_TEST_SUITE_P(
    Starts, PreambleTest,
    testing::Values(PreambleCase{"SepLine", "sep=;\na;b\n", false, ';', {{"a", "b"}}, 2},
                    PreambleCase{"MarkSepLineCrLf", "\xEF\xBB\xBFsep=\t\r\na\tb\r\n", true, '\t', {{"a", "b"}}, 2},
                    PreambleCase{"SepLineAtTheEnd", "\xEF\xBB\xBFsep=|", true, '|', {}, 2},
                    PreambleCase{"MarkAlone", "\xEF\xBB\xBF", true, std::nullopt, {}, 1},
                    PreambleCase{"LongerLine", "sep=;x\n", false, std::nullopt, {{"sep=;x"}}, 1},
                    PreambleCase{"NoDelimiter", "sep=\nx\n", false, std::nullopt, {{"sep="}, {"x"}}, 1},
                    PreambleCase{"Quoted", "\"sep=;\"\n", false, std::nullopt, {{"sep=;"}}, 1},
                    PreambleCase{"SepLineAfterAnEmptyLine", "\nsep=;\n", false, std::nullopt, {{""}, {"sep=;"}}, 1},
                    PreambleCase{"PartOfAMark", "\xEF\xBB,x\n", false, std::nullopt, {{"\xEF\xBB", "x"}}, 1}));

// The writer gives back the mark and the line, and quotes a first field that
// would read as either.
TEST(CsvWriterTest, WritesThePreambleAndQuotesWhatWouldReadAsOne) {
    // Constructed with ',' and switched to ';', so the preamble and the quoted b;c show that the
    // later delimiter is the one used.
    StringSink sink;
    CsvWriter writer(sink, ',');
    writer.SetDelimiter(';');
    writer.Preamble({.byte_order_mark = true, .delimiter = ';'});
    writer.Field("a");
    writer.Field("b;c");
    writer.EndRecord();
    writer.Flush();
    EXPECT_EQ(sink.text, "\xEF\xBB\xBFsep=;\na;\"b;c\"\n");

    // A first field that would read back as a sep line or as a mark is quoted in the first record
    // only; the same text in the second record stays bare, and both read back as the original.
    for (const std::string first : {"sep=;", "\xEF\xBB\xBFx"}) {
        StringSink again;
        CsvWriter plain(again, ',');
        plain.Field(first);
        plain.EndRecord();
        plain.Field(first);
        plain.EndRecord();
        plain.Flush();
        EXPECT_EQ(again.text, "\"" + first + "\"\n" + first + "\n");
        EXPECT_EQ(ReadAll(again.text), (std::vector<std::vector<std::string>>{{first}, {first}}));
    }
}

// ---- input that cannot be read ----

struct MalformedCase {
    const char* name;
    std::string input;
    std::uint64_t line;
    // A substring of the CsvError message; the process-level test prefixes it with file and line.
    const char* what;
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

const std::string kFiveColumns = "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct\n";
const std::string kRow = "132,100,33,10,10\n";

const MalformedCase kMalformed[] = {
    {"Empty", "", 1, "no header"},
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
    {"TooManyFields", kFiveColumns + kRow + "132,100,33,10,10,1\n", 3,
     "a row of 6 fields where the header has 5"},
    {"TooFewFields", kFiveColumns + "132,100,33,10\n", 2, "a row of 4 fields where the header has 5"},
    {"LinesCountedThroughQuotedBreaks", "note," + kFiveColumns + "\"a\nb\nc\"," + kRow + "x,1,2\n", 5,
     "a row of 3 fields"},
    {"UnterminatedQuote", kFiveColumns + kRow + "\"132,100,33,10,10\n" + kRow, 3,
     "a quote opened here is never closed"},
    {"QuoteInsideUnquotedField", kFiveColumns + "13\"2,100,33,10,10\n", 2, "a quote inside a field"},
    {"TextAfterClosingQuote", kFiveColumns + "\"132\"x,100,33,10,10\n", 2, "text after the closing quote"},
    {"LoneCarriageReturn", kFiveColumns + "132,100\r33,10,10\n", 2, "a carriage return"},
    {"OneField", kFiveColumns + kRow + "132\n", 3, "a row of 1 field where the header has 5"},
    {"OnlyBlankRows", "\n , \n,,,\n", 1, "no header: the input holds only blank rows"},
    // Another delimiter: the header reads as one field.
    {"SemicolonHeader", "primary_kv;source_mva;secondary_kv;rating_mva;impedance_pct\n", 1,
     "the header seems to use \u201c;\u201d between columns: try --delimiter ';' (or --decimal-comma for numbers "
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
    {"NearPairNames", "primary_kv,source_mva,secondary_kv,Rating1_MVA,impedance1_pct,Rating2_MVA,impedance2_pct\n",
     1, "no columns rating1_mva and rating2_mva (are \u201cRating1_MVA\u201d and \u201cRating2_MVA\u201d meant?"},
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
     1, "the input has columns fault_mva, secondary_ka and status of its own, which would be overwritten with each "
        "case's results: rename them (only an earlier output, which has fault_mva, secondary_ka, t1_secondary_ka, "
        "t1_primary_ka, t2_secondary_ka and t2_primary_ka as well, is filled in again)"},
    // An earlier output's answers that this run would not work out afresh
    // would keep their old numbers beside the new results.
    {"EarlierOneOutWithoutTheOption",
     "primary_kv,source_mva,secondary_kv,rating1_mva,impedance1_pct,rating2_mva,impedance2_pct,fault_mva,"
     "secondary_ka,t1_secondary_ka,t1_primary_ka,t2_secondary_ka,t2_primary_ka,t1_alone_mva,t1_alone_ka,"
     "t2_alone_mva,t2_alone_ka,status,message\n",
     1, "the input is an earlier output with the columns t1_alone_mva, t1_alone_ka, t2_alone_mva and t2_alone_ka, "
        "which this run would leave with their old numbers beside new results: give --one-out to work them out "
        "afresh, or remove them"},
    {"EarlierDutyWithoutTheRating",
     "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,fault_mva,secondary_ka,primary_ka,duty_pct,duty,"
     "status,message\n",
     1, "the input is an earlier output with the columns duty_pct and duty, which this run would leave with their "
        "old numbers beside new results: add breaking_ka, or remove them"},
    // A first line "sep=" whose delimiter cannot be one.
    {"SepLineWithPoint", "sep=.\n" + kFiveColumns, 1,
     "the first line \u201csep=.\u201d names a delimiter that cannot be used: it can stand inside a number"},
    {"SepLineAlone", "\xEF\xBB\xBFsep=;\r\n", 1, "no header: the input is empty (the first line after sep= must"},
};

class MalformedTest : public testing::TestWithParam<MalformedCase> {};

// RunText must throw a CsvError with the case's line and message; returning normally fails the
// case, and any other exception reaches gtest as an error.
TEST_P(MalformedTest, IsRefusedAtItsLine) {
    const MalformedCase& c = GetParam();
    try {
        RunText(c.input);
        FAIL() << "read without complaint";
    } catch (const CsvError& error) {
        EXPECT_EQ(error.line, c.line);
        EXPECT_THAT(error.what, HasSubstr(c.what));
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, MalformedTest, testing::ValuesIn(kMalformed));

// ---- decimal separator ----

// A run names its separator, so a comma locale changes nothing.
TEST(CasesSeparator, PointUnderACommaLocaleAndCommaWhenAsked) {
    // setlocale may overwrite the string it returns on a later call, so the name is copied first;
    // a null result falls back to "C".
    const char* const previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous != nullptr ? previous : "C";
    // German by its POSIX name, or by the Windows C library's.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_NUMERIC, "German_Germany.1252") == nullptr) {
        GTEST_SKIP() << "no German locale";
    }
    // Confirms the switch took effect, so the runs below really happen under a comma locale.
    ASSERT_EQ(calc::LocaleDecimalSeparator(), ",");

    // The same case read with '.', and separately with ';' between columns and ',' as separator;
    // the locale is restored right after both runs, before the checks, so later tests start from
    // the saved locale.
    const Table point = ReadTable(RunText(kSingleHeader + "132,100,33,10,10.0,0\n").output);
    const Table comma = ReadTable(
        RunText("primary_kv;source_mva;secondary_kv;rating_mva;impedance_pct\n132;100;33;10;10,0\n", ';', ",").output,
        ';');
    std::setlocale(LC_NUMERIC, saved.c_str());

    EXPECT_EQ(point.At(0, "secondary_ka"), "0.874798796276856");
    EXPECT_EQ(point.At(0, "status"), "ok");
    EXPECT_EQ(comma.At(0, "secondary_ka"), "0,874798796276856");
    EXPECT_EQ(comma.At(0, "primary_ka"), "0,218699699069214");
}

// The advice in a row's message names the separator the run reads with,
// whatever the locale says.
TEST(CasesSeparator, AdviceUsesTheRunsSeparatorUnderACommaLocale) {
    const char* const previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous != nullptr ? previous : "C";
    // German by its POSIX name, or by the Windows C library's.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_NUMERIC, "German_Germany.1252") == nullptr) {
        GTEST_SKIP() << "no German locale";
    }

    // Row one of the ';' run writes 3.500 in source_mva, which with ',' as separator looks like a
    // grouped number; row two writes 12.5, a point where a comma belongs.
    const Table point = ReadTable(RunText(kSingleHeader + "132,100,33,10,\"12,5\",0\n").output);
    const Table comma = ReadTable(RunText("primary_kv;source_mva;secondary_kv;rating_mva;impedance_pct\n"
                                          "132;3.500;33;10;12,5\n132;100;33;10;12.5\n",
                                          ';', ",")
                                      .output,
                                  ';');
    std::setlocale(LC_NUMERIC, saved.c_str());

    EXPECT_EQ(point.At(0, "message"),
              "the column impedance_pct holds no number: numbers here use '.' as the decimal separator, not ','");
    EXPECT_EQ(comma.At(0, "message"),
              "the column source_mva holds no number: for three thousand five hundred write 3500; for three point "
              "five write 3,5");
    EXPECT_EQ(comma.At(1, "message"),
              "the column impedance_pct holds no number: numbers here use ',' as the decimal separator, not '.'");
}

// ---- the program itself ----

// The build names the program; FAULTLEVEL_BATCH in the environment names it
// where the tests see it under another path (a Windows build run under wine).
std::string BatchProgram() {
    // An empty variable counts as unset; the bare FAULTLEVEL_BATCH is the name the build defines.
    const char* const named = std::getenv("FAULTLEVEL_BATCH");
    return named != nullptr && *named != '\0' ? named : FAULTLEVEL_BATCH;
}

struct Process {
    // -1 until RunChild's result is stored.
    int status = -1;
    std::string out;
    std::string err;
};

// Reads in binary so CR LF and the mark come back as written; a file that cannot be opened reads
// as an empty string, which ShortOptionsAreTheLongOnes relies on before copy.csv exists.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Binary, so '\n' is written unchanged on Windows; an existing file is replaced whole.
void WriteFile(const std::filesystem::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

class ProgramTest : public testing::Test {
protected:
    // Each test gets its own folder, so names such as out.csv never clash between tests and
    // OtherFiles sees only this test's files.
    void SetUp() override {
        folder_ = testing_support::MakeTemporaryFolder("batch_test");
    }
    // remove_all also takes whatever a failing test left, subfolders included.
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Without text only the path is built; with any text, an empty one included, the file is
    // written.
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
        // stdin_text converts to an engaged optional even when empty, so .stdin is always written,
        // empty when no text is given; a test may name it with -o as the input (see
        // RefusesToWriteOverTheInput).
        const std::filesystem::path in = File(".stdin", stdin_text);
        // Output and errors go to hidden files in the folder, which are read back and removed
        // below, so an OtherFiles check after Execute sees neither.
        const std::filesystem::path out = folder_ / ".stdout";
        const std::filesystem::path err = folder_ / ".stderr";
        // The child runs in the test's folder, so relative names in arguments resolve there.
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
        p.out = ReadFile(out);
        p.err = ReadFile(err);
        // Removed only after being read, so later OtherFiles checks see nothing of the run's own
        // plumbing.
        std::filesystem::remove(in);
        std::filesystem::remove(out);
        std::filesystem::remove(err);
        return p;
    }

    // Files in the folder apart from the ones named.
    std::vector<std::string> OtherFiles(std::initializer_list<std::string_view> named) {
        std::vector<std::string> others;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            const std::string name = entry.path().filename().string();
            if (std::find(named.begin(), named.end(), name) == named.end()) others.push_back(name);
        }
        return others;
    }

    std::filesystem::path folder_;
};

const std::string kOk = kSingleHeader + "132,100,33,10,10,0\n";
const std::string kOneStops = kOk + "132,100,33,0,10,0\n";

TEST_F(ProgramTest, ExitStatusTellsWhetherEveryCaseIsOk) {
    // "-" reads standard input; stdout must match RunText exactly and stderr stay empty.
    const Process ok = Execute({"-"}, kOk);
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out, RunText(kOk).output);
    EXPECT_EQ(ok.err, "");

    const Process stopped = Execute({}, kOneStops);
    EXPECT_EQ(stopped.status, 1);
    EXPECT_THAT(stopped.out, HasSubstr(",DivideByZero,"));
    EXPECT_EQ(stopped.err,
              "faultlevel-batch: 1 of 2 cases stopped; the first at standard input:3: the column rating_mva is "
              "zero (or too close to zero) while working out the transformer impedance\n");

    File("cases.csv", kOneStops);
    // -- ends options, so cases.csv after it is the input.
    EXPECT_EQ(Execute({"--", "cases.csv"}).status, 1);
    // A header with no rows is zero cases, none stopped, so exit 0.
    const Process header_only = Execute({"-"}, kSingleHeader);
    EXPECT_EQ(header_only.status, 0);
    EXPECT_EQ(header_only.out, RunText(kSingleHeader).output);
}

// Two inputs, options lacking their value, and delimiters of two characters, a quote or a letter
// all exit 2 with the program's prefix on stderr and nothing on stdout; --help and --version exit
// 0.
TEST_F(ProgramTest, UsageErrorsAreStatusTwo) {
    File("a.csv", kOk);
    File("b.csv", kOk);
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--frobnicate"},
                                               {"a.csv", "b.csv"},
                                               {"-o"},
                                               {"--delimiter"},
                                               {"--delimiter", "ab"},
                                               {"--delimiter", "\""},
                                               {"--delimiter", "x"}}) {
        const Process p = Execute(arguments, kOk);
        EXPECT_EQ(p.status, 2) << testing::PrintToString(arguments);
        EXPECT_THAT(p.err, HasSubstr("faultlevel-batch: ")) << testing::PrintToString(arguments);
        EXPECT_EQ(p.out, "") << testing::PrintToString(arguments);
    }
    const Process help = Execute({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("Usage: faultlevel-batch [OPTIONS] [INPUT]"));
    const Process version = Execute({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_THAT(version.out, testing::StartsWith("faultlevel-batch "));
}

TEST_F(ProgramTest, NoSuchFileIsNamed) {
    // The missing input is named with the system's message, and no output file appears in the
    // folder.
    const Process p = Execute({"missing.csv", "-o", "out.csv"});
    EXPECT_EQ(p.status, 2);
#ifdef _WIN32
    // The system's own words, which differ between versions of Windows.
    EXPECT_THAT(p.err, testing::StartsWith("faultlevel-batch: missing.csv: cannot open: "));
#else
    EXPECT_THAT(p.err, HasSubstr("missing.csv: cannot open: No such file or directory"));
#endif
    EXPECT_THAT(OtherFiles({}), testing::IsEmpty());
}

// With --output the results go only to the file, stdout stays empty, and the file holds exactly
// RunText's output even though a case stopped.
TEST_F(ProgramTest, OutputFileIsWrittenWhole) {
    File("cases.csv", kOneStops);
    const Process p = Execute({"cases.csv", "--output", "out.csv"});
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.out, "");
    EXPECT_EQ(ReadFile(folder_ / "out.csv"), RunText(kOneStops).output);
    EXPECT_THAT(OtherFiles({"cases.csv", "out.csv"}), testing::IsEmpty());
}

// The same file under another name is still the input.
TEST_F(ProgramTest, RefusesToWriteOverTheInput) {
    const std::filesystem::path input = File("cases.csv", kOk);
    std::filesystem::create_hard_link(input, folder_ / "linked.csv");
    std::filesystem::create_directory(folder_ / "sub");
    // Each target is the input: by its name, through ./, through a hard link under another name,
    // and by a path through a subfolder and back; every run must exit 2 with the input unchanged.
    for (const char* target : {"cases.csv", "./cases.csv", "linked.csv", "sub/../cases.csv"}) {
        const Process p = Execute({"cases.csv", "-o", target});
        EXPECT_EQ(p.status, 2) << target;
        EXPECT_THAT(p.err, HasSubstr("is the input file")) << target;
        EXPECT_EQ(ReadFile(input), kOk) << target;
    }
    // Standard input is redirected from .stdin, so naming that file as output is writing over the
    // input too.
    const Process from_stdin = Execute({"-o", ".stdin"}, kOk);
    EXPECT_EQ(from_stdin.status, 2);
    EXPECT_THAT(from_stdin.err, HasSubstr("is the input file"));
}

// Runs every kMalformed entry through the program as well.
class ProgramMalformedTest : public ProgramTest, public testing::WithParamInterface<MalformedCase> {};

// The message names the file and the line; no output file is left, and one
// that was there before is untouched.
TEST_P(ProgramMalformedTest, LeavesNoOutputAndNamesFileAndLine) {
    const MalformedCase& c = GetParam();
    File("bad.csv", c.input);
    const std::string where = "faultlevel-batch: bad.csv:" + std::to_string(c.line) + ": ";

    // Once with no out.csv, then again with one present and the options before the input; the
    // second run must leave the earlier text as it was.
    const Process fresh = Execute({"bad.csv", "-o", "out.csv"});
    EXPECT_EQ(fresh.status, 2);
    EXPECT_THAT(fresh.err, HasSubstr(where + c.what));
    EXPECT_THAT(OtherFiles({"bad.csv"}), testing::IsEmpty());

    File("out.csv", "earlier output\n");
    const Process existing = Execute({"-o", "out.csv", "bad.csv"});
    EXPECT_EQ(existing.status, 2);
    EXPECT_EQ(ReadFile(folder_ / "out.csv"), "earlier output\n");
    EXPECT_THAT(OtherFiles({"bad.csv", "out.csv"}), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Inputs, ProgramMalformedTest, testing::ValuesIn(kMalformed));

struct LocaleCase {
    const char* name;
    const char* lc_all;
    bool decimal_comma;
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

// Each case sets LC_ALL for the child only, through Execute; the test process keeps its locale.
class ProgramLocaleTest : public ProgramTest, public testing::WithParamInterface<LocaleCase> {};

// Numbers read and write "." whatever the locale, and "," with --decimal-comma.
TEST_P(ProgramLocaleTest, SeparatorFollowsTheOptionNotTheLocale) {
    const LocaleCase& c = GetParam();
    // With --decimal-comma ';' separates columns and ',' is the decimal mark, so 100,0 reads as a
    // hundred; the output ends with the same results in that form.
    const std::string input = c.decimal_comma
                                  ? "primary_kv;source_mva;secondary_kv;rating_mva;impedance_pct\n132;100,0;33;10;10\n"
                                  : "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct\n132,100.0,33,10,10\n";
    std::vector<std::string> arguments = {"-"};
    if (c.decimal_comma) arguments.push_back("--decimal-comma");
    const Process p = Execute(arguments, input, c.lc_all);
    EXPECT_EQ(p.status, 0) << p.err;
    EXPECT_THAT(p.out, testing::EndsWith(c.decimal_comma ? ";50;0,874798796276856;0,218699699069214;ok;\n"
                                                         : ",50,0.874798796276856,0.218699699069214,ok,\n"));
}

// PointUnderGerman must still print '.', and CommaUnderC and CommaUnderEnglish must still print
// ','.
INSTANTIATE_TEST_SUITE_P(Locales, ProgramLocaleTest,
                         testing::Values(LocaleCase{"PointUnderC", "C", false},
                                         LocaleCase{"PointUnderGerman", "de_DE.UTF-8", false},
                                         LocaleCase{"CommaUnderC", "C", true},
                                         LocaleCase{"CommaUnderGerman", "de_DE.UTF-8", true},
                                         LocaleCase{"CommaUnderEnglish", "en_US.UTF-8", true}));

// --delimiter wins over the one --decimal-comma brings; one that can stand
// inside a number is refused, "," with --decimal-comma too.
TEST_F(ProgramTest, DelimiterOption) {
    // "tab" names the tab character as delimiter.
    const Process tab = Execute({"--delimiter", "tab"},
                                "primary_kv\tsource_mva\tsecondary_kv\trating_mva\timpedance_pct\n132\t100\t33\t10\t10\n");
    EXPECT_EQ(tab.status, 0);
    EXPECT_THAT(tab.out, testing::EndsWith("\t50\t0.874798796276856\t0.218699699069214\tok\t\n"));

    // --decimal-comma would bring ';' but --delimiter=| overrides it, and 10,0 reads as ten.
    const Process bar = Execute({"--delimiter=|", "--decimal-comma"},
                                "primary_kv|source_mva|secondary_kv|rating_mva|impedance_pct\n132|100|33|10|10,0\n");
    EXPECT_EQ(bar.status, 0);
    EXPECT_THAT(bar.out, testing::EndsWith("|50|0,874798796276856|0,218699699069214|ok|\n"));

    // ',' cannot be both delimiter and decimal mark; it is refused whether --delimiter comes
    // before --decimal-comma or after it.
    const Process comma = Execute({"--delimiter=,", "--decimal-comma"},
                                  "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct\n132,100,33,10,10\n");
    EXPECT_EQ(comma.status, 2);
    EXPECT_EQ(comma.out, "");
    EXPECT_THAT(comma.err, HasSubstr("faultlevel-batch: the delimiter ',' cannot be used: --decimal-comma reads it "
                                     "inside numbers (leave out --delimiter: --decimal-comma reads \u201c;\u201d "
                                     "between columns)\nTry 'faultlevel-batch --help'"));
    const Process after = Execute({"--decimal-comma", "--delimiter=,"}, kOk);
    EXPECT_EQ(after.status, 2);
    EXPECT_THAT(after.err, HasSubstr("the delimiter ',' cannot be used"));
    // Each of these can stand inside a number such as -1.5e+3, so each is refused as a delimiter.
    for (const char* inside : {".", "-", "+"}) {
        const Process p = Execute({"--delimiter", inside}, kOk);
        EXPECT_EQ(p.status, 2) << inside;
        EXPECT_THAT(p.err, HasSubstr("the delimiter '" + std::string(inside) +
                                     "' cannot be used: it can stand inside a number"))
            << inside;
    }
}

struct SepLineCase {
    const char* name;
    std::string input;
    std::vector<std::string> arguments;
    int status;
    std::string out_start;  // of standard output, or of the message on standard error for status 2
};

void PrintTo(const SepLineCase& c, std::ostream* os) { *os << c.name; }

class ProgramSepLineTest : public ProgramTest, public testing::WithParamInterface<SepLineCase> {};

// A first line "sep=C" sets the delimiter and is written back; an option that
// chose another delimiter is a usage error that names both.
TEST_P(ProgramSepLineTest, SetsTheDelimiterUnlessAnOptionDisagrees) {
    // The input file is always the last argument, after the case's options.
    const SepLineCase& c = GetParam();
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("cases.csv");
    File("cases.csv", c.input);
    const Process p = Execute(arguments);
    EXPECT_EQ(p.status, c.status) << p.err;
    if (c.status == 2) {
        EXPECT_EQ(p.out, "");
        EXPECT_THAT(p.err, testing::StartsWith("faultlevel-batch: " + c.out_start));
    } else {
        EXPECT_THAT(p.out, testing::StartsWith(c.out_start));
        EXPECT_EQ(p.err, "");
    }
}

const std::string kSemicolonCases =
    "primary_kv;source_mva;secondary_kv;rating_mva;impedance_pct\n132;100;33;10;10\n";

// A sep line with no options sets the delimiter and is echoed first in the output, after the mark
// when there is one, with CR LF written as LF. Options that agree with it are accepted; ones that
// disagree exit 2 with advice that names both.
INSTANTIATE_TEST_SUITE_P(
    Lines, ProgramSepLineTest,
    testing::Values(
        SepLineCase{"Alone", "sep=;\n" + kSemicolonCases, {}, 0,
                    "sep=;\nprimary_kv;source_mva;secondary_kv;rating_mva;impedance_pct;fault_mva;"},
        SepLineCase{"AfterTheMarkWithCrLf", "\xEF\xBB\xBFsep=;\r\n" + kSemicolonCases, {}, 0,
                    "\xEF\xBB\xBFsep=;\nprimary_kv;"},
        SepLineCase{"Tab", "sep=\t\nprimary_kv\tsource_mva\tsecondary_kv\trating_mva\timpedance_pct\n", {}, 0,
                    "sep=\t\nprimary_kv\tsource_mva\t"},
        SepLineCase{"MatchingDelimiter", "sep=;\n" + kSemicolonCases, {"--delimiter", ";"}, 0, "sep=;\nprimary_kv;"},
        SepLineCase{"MatchingDecimalComma", "sep=;\n" + kSemicolonCases, {"--decimal-comma"}, 0,
                    "sep=;\nprimary_kv;"},
        SepLineCase{"DecimalCommaAndItsDelimiter",
                    "sep=|\nprimary_kv|source_mva|secondary_kv|rating_mva|impedance_pct\n",
                    {"--decimal-comma", "--delimiter", "|"}, 0, "sep=|\nprimary_kv|"},
        SepLineCase{"OtherDelimiter", "sep=;\n" + kSemicolonCases, {"--delimiter", "tab"}, 2,
                    "--delimiter tab disagrees with the input's first line \u201csep=;\u201d: leave out --delimiter, "
                    "as the line sets the delimiter\nTry 'faultlevel-batch --help'"},
        SepLineCase{"DecimalCommaWithBar", "sep=|\n" + kSemicolonCases, {"--decimal-comma"}, 2,
                    "--decimal-comma, which reads \u201c;\u201d between columns, disagrees with the input's first line "
                    "\u201csep=|\u201d: add --delimiter '|' to read \u201c|\u201d between columns"},
        SepLineCase{"DecimalCommaWithComma", "sep=,\n" + kFiveColumns, {"--decimal-comma"}, 2,
                    "--decimal-comma reads \u201c,\u201d inside numbers, but the input's first line \u201csep=,\u201d "
                    "puts it between columns: leave out --decimal-comma"},
        // Not a "sep=" line: a header that starts so.
        SepLineCase{"LongerLine", "sep=;x\n", {}, 2, "cases.csv:1: the header lacks"}));

// Windows-1252 bytes, the byte-order mark and blank rows through the program,
// into a file.
TEST_F(ProgramTest, SpreadsheetFilesAsTheyAreWritten) {
    // The semicolon header with a substation column in front, then a row with the same non-ASCII
    // name bytes as KeepsAnyEncodingOutsideTheNumbers and impedance 10,5, then a blank row of ';'
    // and spaces, all with CR LF ends.
    const std::string input = "\xEF\xBB\xBFsubstation;" + kSemicolonCases.substr(0, kSemicolonCases.find('\n')) +
                              "\r\n\xDC" "berlandwerk S\xFC" "d;132;100;33;10;10,5\r\n ; ;;;;\r\n";
    File("cases.csv", input);
    const Process p = Execute({"--decimal-comma", "-o", "out.csv", "cases.csv"});
    EXPECT_EQ(p.status, 0) << p.err;
    // 10 MVA at 10.5% passes 10/0.105 ≈ 95.24 MVA, and with the 100 MVA source 1/(1/100 + 1/95.24)
    // ≈ 48.78 MVA, as expected. The blank row is dropped, lines end in LF, and the mark is kept.
    EXPECT_EQ(ReadFile(folder_ / "out.csv"),
              "\xEF\xBB\xBFsubstation;primary_kv;source_mva;secondary_kv;rating_mva;impedance_pct;fault_mva;"
              "secondary_ka;primary_ka;status;message\n"
              "\xDC" "berlandwerk S\xFC" "d;132;100;33;10;10,5;48,780487804878;0,853462240270104;"
              "0,213365560067526;ok;\n");
}


// ---- the command line ----

// The short forms do what the long ones do.
TEST_F(ProgramTest, ShortOptionsAreTheLongOnes) {
    File("cases.csv", kOneStops);
    // Each pair runs the short form, then the long one; copy.csv is read between them, so the last
    // pair compares the file each run wrote. For the other pairs copy.csv does not exist and reads
    // as empty both times. -qocopy.csv bundles -q with -o and its value.
    for (const auto& [short_form, long_form] : std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>>{
             {{"-h"}, {"--help"}},
             {{"-V"}, {"--version"}},
             {{"-q", "cases.csv"}, {"--quiet", "cases.csv"}},
             {{"-qocopy.csv", "cases.csv"}, {"cases.csv", "--quiet", "--output=copy.csv"}}}) {
        const Process a = Execute(short_form);
        const std::string written = ReadFile(folder_ / "copy.csv");
        const Process b = Execute(long_form);
        EXPECT_EQ(a.status, b.status) << short_form[0];
        EXPECT_EQ(a.out, b.out) << short_form[0];
        EXPECT_EQ(a.err, b.err) << short_form[0];
        EXPECT_EQ(written, ReadFile(folder_ / "copy.csv")) << short_form[0];
    }
    const Process help = Execute({"-h"});
    EXPECT_EQ(help.status, 0);
    // --help must list each short form beside its long one.
    for (const char* line : {"  -o, --output FILE", "  -q, --quiet", "  -h, --help", "  -V, --version"}) {
        EXPECT_THAT(help.out, HasSubstr(line));
    }
    EXPECT_THAT(Execute({"-V"}).out, testing::StartsWith("faultlevel-batch "));
}

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* message;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class ProgramUsageTest : public ProgramTest, public testing::WithParamInterface<UsageCase> {};

// Status 2, what is wrong, the pointer to --help, and no file written.
TEST_P(ProgramUsageTest, NamesWhatIsWrong) {
    // cases.csv exists and stdin carries kOk, so in each run only the argument list is wrong.
    File("cases.csv", kOk);
    const Process p = Execute(GetParam().arguments, kOk);
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(p.out, "");
    EXPECT_EQ(p.err, "faultlevel-batch: " + std::string(GetParam().message) +
                         "\nTry 'faultlevel-batch --help' for more information.\n");
    EXPECT_THAT(OtherFiles({"cases.csv"}), testing::IsEmpty());
}

// An option inside a bundle is checked after a long option as well, and -- ends options, so a
// later -o is read as a second input. A prefix that starts two long options is refused as
// ambiguous.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ProgramUsageTest,
    testing::Values(
        UsageCase{"OutputTwice", {"-o", "a.csv", "cases.csv", "--output=b.csv"},
                  "the output is named twice ('a.csv' and 'b.csv'): give -o once"},
        UsageCase{"StandardOutputTwice", {"-o", "-", "-o-"}, "the output is named twice ('-' and '-'): give -o once"},
        UsageCase{"OutputWithoutName", {"cases.csv", "-o"}, "option '-o' needs a file name"},
        UsageCase{"OutputEmptyName", {"--output="}, "option '--output' needs a file name"},
        UsageCase{"DelimiterWithoutCharacter", {"--delimiter"}, "option '--delimiter' needs a character"},
        UsageCase{"UnknownShort", {"-qx"}, "unknown option '-x'"},
        UsageCase{"UnknownShortAfterALongOne", {"--quiet", "-xq"}, "unknown option '-x'"},
        UsageCase{"UnknownLong", {"--frobnicate=1"}, "unknown option '--frobnicate=1'"},
        UsageCase{"AmbiguousStart", {"--de"}, "option '--de' is ambiguous: --decimal-comma or --delimiter?"},
        UsageCase{"ValueForAFlag", {"--quiet=yes"}, "option '--quiet' takes no value"},
        UsageCase{"SecondInputAfterTheEnd", {"cases.csv", "--", "-o"}, "more than one input: '-o'"}));

// "-o -" is standard output, as the input "-" is standard input; so is a
// link to this program's own descriptor (as /dev/stdout is), which keeps its
// open file (appending stays appending). The links are the test's own, so that
// a fault replaces nothing of the system's.
TEST_F(ProgramTest, OutputToStandardOutput) {
    File("cases.csv", kOk);
    // --out=- shows that a unique prefix of --output is accepted.
    std::vector<std::vector<std::string>> runs = {{"cases.csv", "-o", "-"}, {"-o-", "-"}, {"--out=-", "cases.csv"}};
#ifndef _WIN32  // links into /proc
    // /proc/self resolves in whichever process opens it, so these links lead to the program's own
    // stdout, which Execute points at .stdout.
    std::filesystem::create_symlink("/proc/self/fd/1", folder_ / "stdout");
    std::filesystem::create_symlink("/proc/self/fd", folder_ / "fd");
    runs.push_back({"cases.csv", "-o", "stdout"});
    runs.push_back({"cases.csv", "-o", "fd/1"});
#endif
    for (const std::vector<std::string>& arguments : runs) {
        const Process p = Execute(arguments, kOk);
        EXPECT_EQ(p.status, 0) << testing::PrintToString(arguments) << p.err;
        EXPECT_EQ(p.out, RunText(kOk).output) << testing::PrintToString(arguments);
        // stdout and fd are the test's links and must still be there; nothing else may be left.
        EXPECT_THAT(OtherFiles({"cases.csv", "stdout", "fd"}), testing::IsEmpty()) << testing::PrintToString(arguments);
#ifndef _WIN32
        EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "stdout"));
#endif
    }
}

// ---- the summary ----

struct SummaryCase {
    const char* name;
    std::string input;  // on standard input and in cases.csv
    std::vector<std::string> arguments;
    int status;
    std::string err;
};

void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.name; }

class ProgramSummaryTest : public ProgramTest, public testing::WithParamInterface<SummaryCase> {};

// Both stdin and cases.csv hold the input, so a case may read either; only the exit status and the
// whole stderr text are checked.
TEST_P(ProgramSummaryTest, CountsTheStoppedCasesAndNamesTheFirst) {
    const SummaryCase& c = GetParam();
    File("cases.csv", c.input);
    const Process p = Execute(c.arguments, c.input);
    EXPECT_EQ(p.status, c.status);
    EXPECT_EQ(p.err, c.err);
}

const std::string kRatingZero = "132,100,33,0,10,0\n";
const std::string kRatingZeroMessage =
    "the column rating_mva is zero (or too close to zero) while working out the transformer impedance";

INSTANTIATE_TEST_SUITE_P(
    Runs, ProgramSummaryTest,
    testing::Values(
        SummaryCase{"FromAFile", kOk + kRatingZero + "132,0,33,10,10,0\n" + "132,100,33,10,10,1\n",
                    {"cases.csv"}, 1,
                    "faultlevel-batch: 2 of 4 cases stopped; the first at cases.csv:3: " + kRatingZeroMessage + "\n"},
        SummaryCase{"FromStandardInput", kSingleHeader + kRatingZero, {"-"}, 1,
                    "faultlevel-batch: 1 of 1 case stopped; the first at standard input:2: " + kRatingZeroMessage +
                        "\n"},
        // The line the row starts on, counted through quoted line breaks and
        // skipped empty lines.
        SummaryCase{"LineOfTheRow",
                    "note," + kSingleHeader + "\"two\nlines\"," + kOk.substr(kSingleHeader.size()) + "\n\nx," +
                        kRatingZero,
                    {"cases.csv", "-o", "out.csv"}, 1,
                    "faultlevel-batch: 1 of 2 cases stopped; the first at cases.csv:6: " + kRatingZeroMessage + "\n"},
        SummaryCase{"NoneStopped", kOk, {"cases.csv"}, 0, ""},
        SummaryCase{"Quiet", kOneStops, {"-q", "cases.csv"}, 1, ""},
        SummaryCase{"QuietToAFile", kOneStops, {"--quiet", "-o", "out.csv"}, 1, ""},
        // --quiet leaves out the summary, never an error.
        SummaryCase{"QuietStillSaysWhatIsWrong", kSingleHeader + "132,100\n", {"-q", "cases.csv"}, 2,
                    "faultlevel-batch: cases.csv:2: a row of 2 fields where the header has 6\n"}));

// ---- what -o names ----

// POSIX only: what these name has no Windows counterpart that the same test
// could make (modes and owners, symbolic links made without privilege, device
// nodes, FIFOs, /proc, file size limits, SIGKILL), and a run as another user
// or under limits needs fork().
#ifndef _WIN32

// A character device like /dev/null (minor 3) or /dev/full (minor 7), made in
// the test's folder, so that a fault replaces only that. Without the right to
// make one, a link to the system's own: safe for a user who may not replace
// it, so root skips.
void MakeDevice(const std::filesystem::path& path, unsigned minor) {
    if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0) return;
    // GTEST_SKIP in a helper returns only from the helper, so each caller checks IsSkipped()
    // before going on.
    if (::geteuid() == 0) GTEST_SKIP() << "root here may not make device nodes; the system's own are not risked";
    std::filesystem::create_symlink(minor == 3 ? "/dev/null" : "/dev/full", path);
}

struct TargetCase {
    const char* name;
    std::function<void(const std::filesystem::path& folder)> make;  // makes what "out.csv" names
    const char* written;  // the file that holds the output afterwards; none for a device
    std::function<void(const std::filesystem::path& folder)> check;  // what stays as it was
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class ProgramTargetTest : public ProgramTest, public testing::WithParamInterface<TargetCase> {};

// A failed stat is recorded as a test failure and gives 0, which matches no file type in the
// checks.
mode_t ModeOf(const std::filesystem::path& path) {
    struct stat s {};
    EXPECT_EQ(::stat(path.c_str(), &s), 0) << path;
    return s.st_mode;
}

// Each target is written with -q, so stderr must stay empty; status 1 because kOneStops has a
// stopped case.
TEST_P(ProgramTargetTest, WritesWhatTheUserNamed) {
    const TargetCase& c = GetParam();
    File("cases.csv", kOneStops);
    c.make(folder_);
    if (IsSkipped()) return;
    // Taken after make, so the entries the case created count as expected.
    std::vector<std::string> before = OtherFiles({});
    const Process p = Execute({"-q", "cases.csv", "-o", "out.csv"});
    EXPECT_EQ(p.status, 1) << p.err;
    EXPECT_EQ(p.err, "");
    if (c.written != nullptr) {
        EXPECT_EQ(ReadFile(folder_ / c.written), RunText(kOneStops).output);
        // Only the first path component is compared, as OtherFiles lists top-level names:
        // sub/real.csv adds sub if it was not there, and for SymlinkToNothing new.csv is added
        // since the run creates it.
        if (std::find(before.begin(), before.end(), std::filesystem::path(c.written).begin()->string()) ==
            before.end()) {
            before.push_back(std::filesystem::path(c.written).begin()->string());
        }
    }
    // Nothing else beside it, hidden or not.
    std::vector<std::string> after = OtherFiles({});
    // Sorting both makes the comparison independent of directory order.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    c.check(folder_);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ProgramTargetTest,
    testing::Values(
        TargetCase{"NewFile", [](const auto&) {}, "out.csv",
                   [](const auto& folder) {
                       // umask can only be read by setting it, so it is set to 0 and put back at
                       // once; with a mask of 022 the new file must be 0644.
                       const mode_t mask = ::umask(0);
                       ::umask(mask);
                       EXPECT_EQ(ModeOf(folder / "out.csv") & 07777, 0666 & ~mask);
                   }},
        TargetCase{"FileKeepsItsMode",
                   [](const auto& folder) {
                       WriteFile(folder / "out.csv", "earlier\n");
                       // Under a umask of 022 a new file would be 0644, so 0604 afterwards shows
                       // the old mode was kept.
                       std::filesystem::permissions(folder / "out.csv", std::filesystem::perms(0604));
                   },
                   "out.csv", [](const auto& folder) { EXPECT_EQ(ModeOf(folder / "out.csv") & 07777, 0604u); }},
        TargetCase{"Symlink",
                   [](const auto& folder) {
                       WriteFile(folder / "real.csv", "earlier\n");
                       std::filesystem::create_symlink("real.csv", folder / "out.csv");
                   },
                   "real.csv",
                   [](const auto& folder) { EXPECT_EQ(std::filesystem::read_symlink(folder / "out.csv"), "real.csv"); }},
        // Each link relative to its own folder.
        TargetCase{"SymlinksIntoAnotherFolder",
                   [](const auto& folder) {
                       std::filesystem::create_directory(folder / "sub");
                       WriteFile(folder / "sub/real.csv", "earlier\n");
                       std::filesystem::create_symlink("real.csv", folder / "sub/hop.csv");
                       std::filesystem::create_symlink("sub/hop.csv", folder / "out.csv");
                   },
                   "sub/real.csv",
                   [](const auto& folder) {
                       EXPECT_EQ(std::filesystem::read_symlink(folder / "out.csv"), "sub/hop.csv");
                       EXPECT_EQ(std::filesystem::read_symlink(folder / "sub/hop.csv"), "real.csv");
                       // Exactly two entries in sub, hop.csv and real.csv, so no temporary file
                       // may remain beside the file that was written.
                       EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "sub"),
                                               std::filesystem::directory_iterator()),
                                 2);
                   }},
        // As a shell does: the file the link points to is made.
        TargetCase{"SymlinkToNothing",
                   [](const auto& folder) { std::filesystem::create_symlink("new.csv", folder / "out.csv"); },
                   "new.csv",
                   [](const auto& folder) { EXPECT_EQ(std::filesystem::read_symlink(folder / "out.csv"), "new.csv"); }},
        TargetCase{"NullDevice", [](const auto& folder) { MakeDevice(folder / "out.csv", 3); }, nullptr,
                   [](const auto& folder) { EXPECT_TRUE(S_ISCHR(ModeOf(folder / "out.csv"))); }}));

// A device that fails to take the bytes fails the run, and stays a device.
TEST_F(ProgramTest, FullDeviceIsStatusTwo) {
    File("cases.csv", kOk);
    // Every write to this device fails with ENOSPC, so the run exits 2 with the system's message
    // for it.
    MakeDevice(folder_ / "full", 7);
    if (IsSkipped()) return;
    const Process p = Execute({"cases.csv", "-o", "full"});
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(p.err, "faultlevel-batch: full: cannot write: No space left on device\n");
    EXPECT_TRUE(S_ISCHR(ModeOf(folder_ / "full")));
    EXPECT_THAT(OtherFiles({"cases.csv", "full"}), testing::IsEmpty());
}

// The reader at the other end gets the output; the FIFO stays a FIFO.
TEST_F(ProgramTest, FifoIsWrittenForItsReader) {
    File("cases.csv", kOneStops);
    const std::filesystem::path fifo = folder_ / "out.fifo";
    // Owner-only access is enough: the reader child and the program run as the test's user.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path received = folder_ / "received.csv";
    const pid_t reader = ::fork();
    if (reader == 0) {
        // Opening for reading blocks until a writer opens the FIFO, and read returns 0 only after
        // the last writer closes it.
        const int in = ::open(fifo.c_str(), O_RDONLY);
        const int out = ::open(received.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(in, buffer, sizeof buffer)) > 0) {
            if (::write(out, buffer, static_cast<std::size_t>(n)) != n) _exit(1);
        }
        // Exit 0 only on a clean end of file; a read or write error exits 1.
        _exit(n == 0 ? 0 : 1);
    }
    // Execute waits for the program to finish; the program's open for writing and the reader's
    // open for reading meet in either order.
    const Process p = Execute({"cases.csv", "-o", "out.fifo"});
    // A program that put a file in the FIFO's place leaves the reader waiting.
    int status = 0;
    pid_t done = 0;
    // Polls without blocking up to 500 times at 10 ms, about five seconds, so a reader left
    // waiting cannot hang the test.
    for (int i = 0; i < 500 && done == 0; ++i) {
        done = ::waitpid(reader, &status, WNOHANG);
        if (done == 0) ::usleep(10'000);
    }
    if (done == 0) {
        ::kill(reader, SIGKILL);
        ::waitpid(reader, &status, 0);
        ADD_FAILURE() << "the reader got no end of the output";
    }
    EXPECT_EQ(p.status, 1) << p.err;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFile(received), RunText(kOneStops).output);
    EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
    EXPECT_THAT(OtherFiles({"cases.csv", "out.fifo", "received.csv"}), testing::IsEmpty());
}

// access(W_OK) decides, as for a shell's redirection: a user may not write a
// file without write permission even in a folder of their own; root may.
TEST_F(ProgramTest, FileTheUserMayNotWrite) {
    File("cases.csv", kOk);
    // Set only when the test runs as root; the runs then drop to user nobody, because root may
    // write any file regardless of its mode.
    std::optional<std::pair<uid_t, gid_t>> unprivileged;
    if (::geteuid() == 0) {
        const struct passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr) GTEST_SKIP() << "running as root, and there is no user nobody to run as";
        unprivileged = {nobody->pw_uid, nobody->pw_gid};
        // The folder is handed to nobody so that user can create the program's new and temporary
        // files in it.
        ASSERT_EQ(::chown(folder_.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    // Runs in the child: supplementary groups, then the group, then the user are dropped in that
    // order, since after setuid the process may no longer change its groups. Status 125 marks a
    // failed drop for the assert below.
    const auto as_user = [&] {
        if (unprivileged &&
            (::setgroups(0, nullptr) != 0 || ::setgid(unprivileged->second) != 0 || ::setuid(unprivileged->first) != 0)) {
            _exit(125);
        }
    };
    // Under root the files belong to nobody, so the refusal below comes from the mode alone, not
    // from ownership.
    const auto make = [&](const char* name, unsigned mode) {
        WriteFile(folder_ / name, "earlier\n");
        if (unprivileged) {
            ASSERT_EQ(::chown((folder_ / name).c_str(), unprivileged->first, unprivileged->second), 0);
        }
        std::filesystem::permissions(folder_ / name, std::filesystem::perms(mode));
    };
    make("read-only.csv", 0444);
    make("writable.csv", 0644);
    // A link to the read-only file; the refusal must name both the link and the file it leads to.
    std::filesystem::create_symlink("read-only.csv", folder_ / "link.csv");

    const Process writable = Execute({"cases.csv", "-o", "writable.csv"}, {}, nullptr, as_user);
    ASSERT_NE(writable.status, 125) << "cannot run as an unprivileged user";
    EXPECT_EQ(writable.status, 0) << writable.err;
    EXPECT_EQ(ReadFile(folder_ / "writable.csv"), RunText(kOk).output);

    const Process refused = Execute({"cases.csv", "-o", "read-only.csv"}, {}, nullptr, as_user);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err,
              "faultlevel-batch: read-only.csv: you may not write to this file (Permission denied), so it stays as "
              "it was; make it writable or name another output file\n");
    const Process through_link = Execute({"cases.csv", "-o", "link.csv"}, {}, nullptr, as_user);
    EXPECT_EQ(through_link.status, 2);
    EXPECT_THAT(through_link.err, HasSubstr("link.csv (a link to read-only.csv): you may not write to this file"));
    EXPECT_EQ(ReadFile(folder_ / "read-only.csv"), "earlier\n");
    EXPECT_THAT(OtherFiles({"cases.csv", "read-only.csv", "writable.csv", "link.csv"}), testing::IsEmpty());

    if (unprivileged) {
        // Root writes it, as a shell would, and it keeps its mode.
        const Process root = Execute({"cases.csv", "-o", "read-only.csv"});
        EXPECT_EQ(root.status, 0) << root.err;
        EXPECT_EQ(ReadFile(folder_ / "read-only.csv"), RunText(kOk).output);
        // Root writes past the mode, yet the replaced file must still be 0444.
        EXPECT_EQ(ModeOf(folder_ / "read-only.csv") & 07777, 0444u);
    }
}

// A write that fails (here: over the file size limit, as a full disk would)
// leaves the target as it was and nothing beside it.
TEST_F(ProgramTest, FailedWriteLeavesTheTargetAsItWas) {
    std::string input = kSingleHeader;
    // About 62 bytes of output per row, some 62000 in all, well past the 16384-byte limit below.
    for (int i = 0; i < 1000; ++i) input += "132,100,33,10,10,0\n";
    File("cases.csv", input);
    const auto small_files = [] {
        // With SIGXFSZ ignored a write past the limit fails with EFBIG instead of killing the
        // process; both the ignored signal and the limit carry over into the program through exec.
        std::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit = {16384, 16384};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    const Process fresh = Execute({"cases.csv", "-o", "out.csv"}, {}, nullptr, small_files);
    EXPECT_EQ(fresh.status, 2);
    EXPECT_EQ(fresh.err, "faultlevel-batch: out.csv: cannot write: File too large\n");
    EXPECT_THAT(OtherFiles({"cases.csv"}), testing::IsEmpty());

    // Second run over an existing out.csv: its old text must survive the failed write.
    File("out.csv", "earlier\n");
    const Process existing = Execute({"cases.csv", "-o", "out.csv"}, {}, nullptr, small_files);
    EXPECT_EQ(existing.status, 2);
    EXPECT_EQ(ReadFile(folder_ / "out.csv"), "earlier\n");
    EXPECT_THAT(OtherFiles({"cases.csv", "out.csv"}), testing::IsEmpty());
}

// Killed mid-run with SIGKILL, which no program can catch: no file is left
// beside the target, since the new one has no name until it is complete.
TEST_F(ProgramTest, KilledRunLeavesNothingBehind) {
    // Ignored so that writing to the pipe after the child has died returns an error instead of
    // killing the test process; the previous handler is put back at the end.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    for (const bool existing : {false, true}) {
        if (existing) File("out.csv", "earlier\n");
        int pipe_fds[2];
        ASSERT_EQ(::pipe(pipe_fds), 0);
        const std::string program = FAULTLEVEL_BATCH;
        // The child reads its cases from the pipe and is started directly with -o out.csv, without
        // RunChild.
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(pipe_fds[0], STDIN_FILENO);
            ::close(pipe_fds[0]);
            ::close(pipe_fds[1]);
            // stdout and stderr go to /dev/null so the child writes nothing into the test's own
            // output.
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            // 126 and 127 mark a failed chdir or exec; either would show as a status other than
            // SIGKILL below.
            if (::chdir(folder_.c_str()) != 0) _exit(126);
            ::execl(program.c_str(), program.c_str(), "-o", "out.csv", static_cast<char*>(nullptr));
            _exit(127);
        }
        ::close(pipe_fds[0]);
        // A large input, still open: the run is under way when it is killed.
        std::string rows = kSingleHeader;
        // About 1.9 MB of rows, far more than a pipe holds, so the blocking write returns only
        // once the program has read most of them; the write end stays open, so the program waits
        // for more instead of finishing.
        for (int i = 0; i < 100'000; ++i) rows += "132,100,33,10,10,0\n";
        EXPECT_EQ(::write(pipe_fds[1], rows.data(), rows.size()), static_cast<ssize_t>(rows.size()));
        // Its output file is open: a descriptor into the folder.
        bool writing = false;
        // Polls /proc/<pid>/fd for about five seconds until one of the child's descriptors links
        // to a path inside the folder; errors, such as the listing vanishing, are ignored.
        for (int i = 0; i < 500 && !writing; ++i) {
            std::error_code ignored;
            for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(child) + "/fd", ignored)) {
                writing |= std::filesystem::read_symlink(fd.path(), ignored).string().starts_with(folder_.string());
            }
            if (!writing) ::usleep(10'000);
        }
        EXPECT_TRUE(writing);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipe_fds[1]);
        // The program must have died by SIGKILL, not ended on its own.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // An old out.csv must keep its text; without one the folder must be empty.
        if (existing) {
            EXPECT_EQ(ReadFile(folder_ / "out.csv"), "earlier\n");
            EXPECT_THAT(OtherFiles({"out.csv"}), testing::IsEmpty());
        } else {
            EXPECT_THAT(OtherFiles({}), testing::IsEmpty());
        }
    }
    std::signal(SIGPIPE, previous);
}

// The output file in-process, with each kind of temporary file: the unnamed
// one leaves no name at all until the commit; the named one (for file systems
// without unnamed files) is hidden beside the target and cleaned up.
struct TemporaryCase {
    const char* name;
    OutputFile::Temporary kind;
};

void PrintTo(const TemporaryCase& c, std::ostream* os) { *os << c.name; }

class OutputFileTest : public ProgramTest, public testing::WithParamInterface<TemporaryCase> {};

TEST_P(OutputFileTest, CommitReplacesAndDiscardLeavesAsItWas) {
    const OutputFile::Temporary kind = GetParam().kind;
    // A named temporary shows as one extra entry while open; an unnamed one shows none.
    const bool unnamed = kind == OutputFile::Temporary::Unnamed;
    const std::filesystem::path target = File("out.csv", "earlier\n");
    {
        OutputFile file(target.string(), kind);
        const int fd = file.Open();
        ASSERT_EQ(::write(fd, "new\n", 4), 4);
        EXPECT_EQ(OtherFiles({"out.csv"}).size(), unnamed ? 0u : 1u);
        // Discard drops what was written: the target keeps its old text and the temporary is gone.
        file.Discard();
    }
    EXPECT_EQ(ReadFile(target), "earlier\n");
    EXPECT_THAT(OtherFiles({"out.csv"}), testing::IsEmpty());
    {
        // Dropped without a commit, as when a run fails.
        OutputFile file(target.string(), kind);
        ASSERT_EQ(::write(file.Open(), "new\n", 4), 4);
    }
    EXPECT_EQ(ReadFile(target), "earlier\n");
    EXPECT_THAT(OtherFiles({"out.csv"}), testing::IsEmpty());

    // Set before the replacing run; Commit must carry 0640 over to the new file.
    std::filesystem::permissions(target, std::filesystem::perms(0640));
    OutputFile file(target.string(), kind);
    const int fd = file.Open();
    // The target exists, so the output replaces it.
    EXPECT_TRUE(file.Replaces());
    ASSERT_EQ(::write(fd, "new\n", 4), 4);
    file.Commit();
    EXPECT_EQ(ReadFile(target), "new\n");
    EXPECT_EQ(ModeOf(target) & 07777, 0640u);
    EXPECT_THAT(OtherFiles({"out.csv"}), testing::IsEmpty());
}

// The fourth argument names each instance by its case, so the test names end in Unnamed and Named
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Temporaries, OutputFileTest,
                         testing::Values(TemporaryCase{"Unnamed", OutputFile::Temporary::Unnamed},
                                         TemporaryCase{"Named", OutputFile::Temporary::Named}),
                         [](const auto& info) { return std::string(info.param.name); });

#endif  // POSIX only

// Names outside ASCII and outside any one Windows code page: a Greek input and
// a Chinese output, named on the command line and in the summary as given.
TEST_F(ProgramTest, NamesInAnyScript) {
    // The file is created through a u8 path, so its name is taken as UTF-8 on every platform; the
    // arguments give the same name as a plain string.
    WriteFile(folder_ / std::filesystem::path(u8"\u03a3\u03c4\u03b1\u03b8\u03bc\u03cc\u03c2.csv"), kOneStops);
    const std::string input = "\u03a3\u03c4\u03b1\u03b8\u03bc\u03cc\u03c2.csv";
    const Process p = Execute({input, "-o", "\u7ed3\u679c.csv"});
    EXPECT_EQ(p.status, 1) << p.err;
    EXPECT_EQ(p.err, "faultlevel-batch: 1 of 2 cases stopped; the first at " + input + ":3: " + kRatingZeroMessage + "\n");
    EXPECT_EQ(ReadFile(folder_ / std::filesystem::path(u8"\u7ed3\u679c.csv")), RunText(kOneStops).output);
}

#ifdef _WIN32
// The null device is written as the run goes; a read-only file is refused
// before the run and stays as it was; an existing file is replaced whole.
// Nothing else is left in the folder.
TEST_F(ProgramTest, WindowsTargets) {
    File("cases.csv", kOneStops);
    // Both spellings of the null device; nothing may be created in the folder.
    for (const char* device : {"NUL", "nul"}) {
        const Process p = Execute({"-q", "cases.csv", "-o", device});
        EXPECT_EQ(p.status, 1) << device << p.err;
        EXPECT_EQ(p.out, "") << device;
        EXPECT_THAT(OtherFiles({"cases.csv"}), testing::IsEmpty()) << device;
    }

    File("existing.csv", "earlier\n");
    const Process replaced = Execute({"-q", "cases.csv", "-o", "existing.csv"});
    EXPECT_EQ(replaced.status, 1) << replaced.err;
    EXPECT_EQ(ReadFile(folder_ / "existing.csv"), RunText(kOneStops).output);

    // Without write permission the C library sets the read-only attribute.
    const std::filesystem::path read_only = File("read-only.csv", "earlier\n");
    std::filesystem::permissions(read_only, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                std::filesystem::perms::others_read);
    const Process refused = Execute({"cases.csv", "-o", "read-only.csv"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_THAT(refused.err, testing::StartsWith("faultlevel-batch: read-only.csv: you may not write to this file ("));
    EXPECT_EQ(ReadFile(read_only), "earlier\n");
    EXPECT_THAT(OtherFiles({"cases.csv", "existing.csv", "read-only.csv"}), testing::IsEmpty());
    // Write permission is given back so TearDown can remove the file.
    std::filesystem::permissions(read_only, std::filesystem::perms::all);
}

// Killed mid-run with TerminateProcess, which no program can catch: the new
// file beside the target is the system's to delete, so nothing is left.
TEST_F(ProgramTest, KilledRunLeavesNothingBehind) {
    std::string rows = kSingleHeader;
    for (int i = 0; i < 100'000; ++i) rows += "132,100,33,10,10,0\n";
    for (const bool existing : {false, true}) {
        if (existing) File("out.csv", "earlier\n");
        // The running child keeps working while the test writes its input and watches the folder.
        testing_support::RunningChild child(
            {.program = BatchProgram(), .arguments = {"-o", "out.csv"}, .folder = folder_, .out = "NUL", .err = "NUL"});
        // A large input, still open: the run is under way when it is killed.
        child.Write(rows);
        // Its new file is there beside the target.
        bool writing = false;
        for (int i = 0; i < 500 && !writing; ++i) {
            // Here the program's new file shows as an extra entry beside out.csv while the run is
            // under way.
            writing = !OtherFiles({"out.csv"}).empty();
            if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(writing) << existing;
        child.Kill();
        EXPECT_EQ(child.Wait(), 137);
        if (existing) {
            EXPECT_EQ(ReadFile(folder_ / "out.csv"), "earlier\n");
            EXPECT_THAT(OtherFiles({"out.csv"}), testing::IsEmpty());
        } else {
            EXPECT_THAT(OtherFiles({}), testing::IsEmpty());
        }
    }
}
#endif

// ---- the switchgear duty and one transformer out ----


Ran RunAsking(std::string_view input, bool one_out, std::string_view separator = ".", char delimiter = ',') {
    // As RunText, with one_out also passed to RunCases; here the separator comes before the
    // delimiter, the other way round from RunText.
    MemorySource source(input);
    CsvReader reader(source, delimiter);
    StringSink sink;
    CsvWriter writer(sink, delimiter);
    Ran ran;
    ran.counts = RunCases(reader, writer, {.separator = separator, .one_out = one_out});
    ran.output = sink.text;
    return ran;
}

// The header with one more column at its end.
std::string WithColumn(const std::string& header, std::string_view column) {
    // Drops the header's last character, which must be its single '\n', appends ",column" and puts
    // the newline back.
    return header.substr(0, header.size() - 1) + "," + std::string(column) + "\n";
}

const std::string kBadRatingAdvice =
    ": write the switchgear's rated breaking current in kA, or leave it empty for no check";

struct DutyRowCase {
    const char* name;
    bool pair;
    std::string row;                        // the case's inputs, ignore_source last
    std::optional<std::string> breaking;    // absent: no breaking_ka column
    const char* duty_pct;
    const char* duty;
    const char* status;
    std::string message;
};

void PrintTo(const DutyRowCase& c, std::ostream* os) { *os << c.name; }

class DutyRowTest : public testing::TestWithParam<DutyRowCase> {};

// duty_pct and duty stand after the results and before status; the check is
// the core's on the row's own secondary_ka, and it changes no result.
TEST_P(DutyRowTest, GivesTheCoresDutyAfterTheResults) {
    // Runs the row twice, without and with breaking_ka; the rating must change no result column,
    // only add duty_pct and duty before status.
    const DutyRowCase& c = GetParam();
    const std::string header = c.pair ? kPairHeader : kSingleHeader;
    const Ran plain = RunText(header + c.row + "\n");
    const Ran ran = RunText(c.breaking ? WithColumn(header, "breaking_ka") + c.row + "," + *c.breaking + "\n"
                                       : header + c.row + "\n");
    const Table table = ReadTable(ran.output);
    ASSERT_EQ(table.rows.size(), 1u);

    // Expected last columns of the header: the results, then duty_pct and duty when the column
    // exists, then status and message.
    std::vector<std::string> tail = c.pair ? kPairResults : kSingleResults;
    if (c.breaking) tail.insert(tail.end(), {"duty_pct", "duty"});
    tail.insert(tail.end(), {"status", "message"});
    ASSERT_GE(table.header.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(table.header.end() - static_cast<std::ptrdiff_t>(tail.size()), table.header.end()),
              tail);
    EXPECT_EQ(table.At(0, "status"), c.status);
    EXPECT_EQ(table.At(0, "message"), c.message);
    // An ok row must count as zero stopped cases, any other status as one.
    EXPECT_EQ(ran.counts.stopped, std::string_view(c.status) == "ok" ? 0u : 1u);
    const Table before = ReadTable(plain.output);
    for (const std::string& column : c.pair ? kPairResults : kSingleResults) {
        EXPECT_EQ(table.At(0, column), before.At(0, column)) << column;
    }
    if (!c.breaking) return;

    EXPECT_EQ(table.At(0, "duty_pct"), c.duty_pct);
    EXPECT_EQ(table.At(0, "duty"), c.duty);
    // An empty duty means no check was made, so there is nothing to compare with CheckDuty.
    if (std::string_view(c.duty).empty()) return;
    // The core's check on the row's own secondary_ka and rating must agree with the written
    // percentage and verdict.
    const std::optional<calc::DutyCheck> check = calc::CheckDuty(table.At(0, "secondary_ka"), *c.breaking, ".");
    ASSERT_TRUE(check);
    EXPECT_EQ(table.At(0, "duty_pct"), check->duty_pct);
    EXPECT_EQ(table.At(0, "duty") == "exceeds", check->exceeds);
}

// duty_pct is secondary_ka over the rating as a percentage: 0.8748/1 gives 87.48, 0.8748/0.5 gives
// 174.96 and exceeds, 1.1664/1 gives 116.64 and exceeds, 3.4992/25 gives 13.997. At exactly the
// rating the duty is 100 and still within.
INSTANTIATE_TEST_SUITE_P(
    Ratings, DutyRowTest,
    testing::Values(
        // secondary_ka is 0.874798796276856 for one transformer, 1.16639839503581
        // for the pair, and 3.49919518510743 for the pair with the source ignored.
        DutyRowCase{"Within", false, "132,100,33,10,10,0", "1", "87.4798796276856", "within", "ok", ""},
        DutyRowCase{"ExactlyAtTheRating", false, "132,100,33,10,10,0", "0.874798796276856", "100", "within", "ok", ""},
        DutyRowCase{"AboveTheRating", false, "132,100,33,10,10,0", "0.5", "174.959759255371", "exceeds", "ok", ""},
        DutyRowCase{"BlanksAroundTheRating", false, "132,100,33,10,10,0", " 1 ", "87.4798796276856", "within", "ok", ""},
        DutyRowCase{"PairTotalAboveTheRating", true, "132,100,33,10,10,10,10,0", "1", "116.639839503581", "exceeds",
                    "ok", ""},
        DutyRowCase{"PairIgnoringSourceWithin", true, "132,100,33,10,10,10,10,1", "25", "13.9967807404297", "within",
                    "ok", ""},
        DutyRowCase{"RatingEmpty", false, "132,100,33,10,10,0", "", "", "", "ok", ""},
        DutyRowCase{"ColumnAbsent", false, "132,100,33,10,10,0", std::nullopt, "", "", "ok", ""},
        // A bad rating stops the row after the calculation, whose results stand.
        DutyRowCase{"RatingNotANumber", false, "132,100,33,10,10,0", "25 kA", "", "", "BadBreakingCurrent",
                    "the column breaking_ka holds no number" + kBadRatingAdvice},
        DutyRowCase{"RatingZero", true, "132,100,33,10,10,10,10,0", "0", "", "", "BadBreakingCurrent",
                    "the column breaking_ka is zero or negative" + kBadRatingAdvice},
        DutyRowCase{"RatingNegative", false, "132,100,33,10,10,0", "-25", "", "", "BadBreakingCurrent",
                    "the column breaking_ka is zero or negative" + kBadRatingAdvice},
        // A spreadsheet may write an empty cell as blanks.
        DutyRowCase{"RatingOnlyBlanks", false, "132,100,33,10,10,0", " \t ", "", "", "ok", ""},
        DutyRowCase{"RatingTooSmallToDivideBy", false, "132,100,33,10,10,0", "1e-310", "", "", "BadBreakingCurrent",
                    "the column breaking_ka is too small to compare with" + kBadRatingAdvice},
        // A case that stopped is never checked: its own stop is the row's.
        DutyRowCase{"CaseStopped", false, "132,100,33,0,10,0", "1", "", "", "DivideByZero",
                    "the column rating_mva is zero (or too close to zero) while working out the transformer impedance"},
        DutyRowCase{"CaseStoppedAndRatingBad", false, "132,100,33,10,,0", "x", "", "", "ConversionFailed",
                    "the column impedance_pct holds no number: write a number in it"},
        DutyRowCase{"CaseStoppedAfterTheSecondaryCurrent", false, "0,100,33,10,10,0", "1", "", "", "DivideByZero",
                    "the column primary_kv is zero (or too close to zero) while working out the voltage ratio"},
        DutyRowCase{"IgnoreSourceUnreadable", false, "132,100,33,10,10,yes", "1", "", "", "ConversionFailed",
                    "the column ignore_source is neither 1, 0 nor empty"}));

struct OneOutCase {
    const char* name;
    std::string row;  // the pair's inputs, ignore_source last
    const char* status;
    std::string message;
    int alone_reached;  // how many transformers have their alone columns
};

void PrintTo(const OneOutCase& c, std::ostream* os) { *os << c.name; }

class OneOutTest : public testing::TestWithParam<OneOutCase> {};

// Each transformer alone is a one-transformer case on the same source with
// that transformer's rating and impedance, to the digit; the pair's own
// results are as without the option.
TEST_P(OneOutTest, EachAloneIsTheOneTransformerCase) {
    const OneOutCase& c = GetParam();
    // The pair with --one-out, later compared column by column with the pair run without it.
    const Ran ran = RunAsking(kPairHeader + c.row + "\n", true);
    const Table table = ReadTable(ran.output);
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.At(0, "status"), c.status);
    EXPECT_EQ(table.At(0, "message"), c.message);
    const Table pair = ReadTable(RunText(kPairHeader + c.row + "\n").output);
    for (const std::string& column : kPairResults) EXPECT_EQ(table.At(0, column), pair.At(0, column)) << column;

    const std::vector<std::string> in = ReadAll(c.row).at(0);  // Vp, Ssc, Vs, Sr1, Z1%, Sr2, Z2%, box
    for (const int transformer : {1, 2}) {
        const std::string prefix = "t" + std::to_string(transformer) + "_alone_";
        if (transformer > c.alone_reached) {
            EXPECT_EQ(table.At(0, prefix + "mva"), "") << transformer;
            EXPECT_EQ(table.At(0, prefix + "ka"), "") << transformer;
            continue;
        }
        // Index of that transformer's rating; its impedance follows at own + 1, so 3 and 4 for the
        // first, 5 and 6 for the second.
        const std::size_t own = transformer == 1 ? 3 : 5;
        // The one-transformer row with the same voltages, source and ignore_source; the alone
        // columns must equal its fault_mva and secondary_ka.
        const std::string single = in[0] + "," + in[1] + "," + in[2] + "," + in[own] + "," + in[own + 1] + "," + in[7];
        const Table alone = ReadTable(RunText(kSingleHeader + single + "\n").output);
        ASSERT_EQ(alone.At(0, "status"), "ok") << single;
        EXPECT_EQ(table.At(0, prefix + "mva"), alone.At(0, "fault_mva")) << transformer;
        EXPECT_EQ(table.At(0, prefix + "ka"), alone.At(0, "secondary_ka")) << transformer;
    }
}

// In Transformer1AloneStops, 1 MVA at -1% passes -100 MVA, and with the 100 MVA source 1/100 +
// 1/(-100) = 0, a division by zero; neither transformer then gets its alone columns. In
// Transformer2AloneStops transformer 1 alone is worked out first, so alone_reached is 1.
INSTANTIATE_TEST_SUITE_P(
    Pairs, OneOutTest,
    testing::Values(
        OneOutCase{"Equal", "132,100,33,10,10,10,10,0", "ok", "", 2},
        OneOutCase{"Unequal", "132,100,33,20,10,10,8,0", "ok", "", 2},
        OneOutCase{"IgnoringSource", "132,100,33,20,10,10,8,1", "ok", "", 2},
        OneOutCase{"LowVoltageBlanksAndExponents", "11, 3.5E3 ,0.415,1.5,5.5,2e0,6.25,", "ok", "", 2},
        // The pair stopped: nothing is asked of it.
        OneOutCase{"PairStopped", "132,100,33,10,10,0,10,0", "DivideByZero",
                   "the column rating2_mva is zero (or too close to zero) while working out the impedance of "
                   "transformer 2", 0},
        OneOutCase{"PairStoppedAfterItsFaultLevel", "132,100,0,10,10,10,10,0", "DivideByZero",
                   "the column secondary_kv is zero (or too close to zero) while working out the total fault "
                   "current at the secondary bus", 0},
        // A negative impedance the pair runs with, but which cancels the
        // source impedance exactly when its transformer stands alone.
        OneOutCase{"Transformer1AloneStops", "132,100,33,1,-1,1,2,0", "DivideByZero",
                   "transformer 1 alone: division by zero while working out the fault level", 0},
        OneOutCase{"Transformer2AloneStops", "132,100,33,1,2,1,-1,0", "DivideByZero",
                   "transformer 2 alone: division by zero while working out the fault level", 1}));

// Both questions at once: the one-out columns follow the pair's results, the
// duty columns come next, then status and message.
TEST(CasesAnswers, AppendsAnswerColumnsInOrder) {
    // Equal 10 MVA, 10% transformers each alone give 50 MVA and 0.8748 kA; the duty is 1.1664/1 =
    // 116.64%, so exceeds.
    EXPECT_EQ(RunAsking(WithColumn(kPairHeader, "breaking_ka") + "132,100,33,10,10,10,10,0,1\n", true).output,
              "primary_kv,source_mva,secondary_kv,rating1_mva,impedance1_pct,rating2_mva,impedance2_pct,"
              "ignore_source,breaking_ka,fault_mva,secondary_ka,t1_secondary_ka,t1_primary_ka,t2_secondary_ka,"
              "t2_primary_ka,t1_alone_mva,t1_alone_ka,t2_alone_mva,t2_alone_ka,duty_pct,duty,status,message\n"
              "132,100,33,10,10,10,10,0,1,66.6666666666667,1.16639839503581,0.583199197517905,"
              "0.145799799379476,0.583199197517905,0.145799799379476,50,0.874798796276856,50,"
              "0.874798796276856,116.639839503581,exceeds,ok,\n");
}

// An earlier output fed back in keeps its answer columns where they stand
// and fills them anew. Without breaking_ka, or without --one-out, columns of
// those names are the user's own and pass through.
TEST(CasesAnswers, ReusesExistingAnswerColumnsInPlace) {
    // An earlier output with duty, t2_alone_ka, status and duty_pct scattered among the inputs and
    // holding old texts; those keep their places and get new values, while the absent
    // t1_alone_mva, t1_alone_ka, t2_alone_mva and message are appended. duty_pct is 1.1664/2 =
    // 58.32%.
    const std::string earlier =
        "duty,primary_kv,source_mva,secondary_kv,t2_alone_ka,rating1_mva,impedance1_pct,rating2_mva,"
        "impedance2_pct,fault_mva,secondary_ka,t1_secondary_ka,t1_primary_ka,t2_secondary_ka,t2_primary_ka,"
        "status,breaking_ka,duty_pct\n"
        "old,132,100,33,old,10,10,10,10,1,2,3,4,5,6,old,2,old\n";
    EXPECT_EQ(RunAsking(earlier, true).output,
              "duty,primary_kv,source_mva,secondary_kv,t2_alone_ka,rating1_mva,impedance1_pct,rating2_mva,"
              "impedance2_pct,fault_mva,secondary_ka,t1_secondary_ka,t1_primary_ka,t2_secondary_ka,t2_primary_ka,"
              "status,breaking_ka,duty_pct,t1_alone_mva,t1_alone_ka,t2_alone_mva,message\n"
              "within,132,100,33,0.874798796276856,10,10,10,10,66.6666666666667,1.16639839503581,0.583199197517905,"
              "0.145799799379476,0.583199197517905,0.145799799379476,ok,2,58.3199197517905,50,0.874798796276856,"
              "50,\n");

    // Without --one-out and without breaking_ka, duty and t1_alone_mva are ordinary columns: 9
    // input columns, 6 results, status and message make 17.
    const std::string users_own =
        "duty,t1_alone_mva,primary_kv,source_mva,secondary_kv,rating1_mva,impedance1_pct,rating2_mva,"
        "impedance2_pct\n"
        "night shift,x,132,100,33,10,10,10,10\n";
    const Table table = ReadTable(RunAsking(users_own, false).output);
    EXPECT_EQ(table.At(0, "duty"), "night shift");
    EXPECT_EQ(table.At(0, "t1_alone_mva"), "x");
    EXPECT_EQ(table.header.size(), 17u);
}

// Numbers are written as results are: with the run's separator, quoted only
// where they hold the delimiter.
TEST(CasesAnswers, WrittenWithTheRunsSeparator) {
    // breaking_ka 1,5 with ',' as separator: 1.1664/1.5 ≈ 77.76%, within.
    const std::string input =
        "primary_kv;source_mva;secondary_kv;rating1_mva;impedance1_pct;rating2_mva;impedance2_pct;breaking_ka\n"
        "132;100;33;10;10;10;10;1,5\n";
    EXPECT_THAT(RunAsking(input, true, ",", ';').output,
                testing::EndsWith(";50;0,874798796276856;50;0,874798796276856;77,7598930023873;within;ok;\n"));
    // The same case with ',' between columns: 1,5 must then be quoted in the input, and each
    // number holding a comma is quoted in the output.
    std::string comma_delimited = input;
    std::replace(comma_delimited.begin(), comma_delimited.end(), ';', ',');
    comma_delimited.replace(comma_delimited.rfind("1,5"), 3, "\"1,5\"");
    EXPECT_THAT(RunAsking(comma_delimited, true, ",", ',').output,
                testing::EndsWith(",50,\"0,874798796276856\",50,\"0,874798796276856\",\"77,7598930023873\",within,"
                                  "ok,\n"));
}

struct AskingMalformedCase {
    const char* name;
    std::string input;
    bool one_out;
    const char* what;
};

void PrintTo(const AskingMalformedCase& c, std::ostream* os) { *os << c.name; }

class AskingMalformedTest : public testing::TestWithParam<AskingMalformedCase> {};

TEST_P(AskingMalformedTest, IsRefusedAtTheHeader) {
    const AskingMalformedCase& c = GetParam();
    try {
        RunAsking(c.input, c.one_out);
        FAIL() << "read without complaint";
    } catch (const CsvError& error) {
        EXPECT_EQ(error.line, 1u);
        EXPECT_THAT(error.what, HasSubstr(c.what));
    }
}

const std::string kOneOutForOne =
    "--one-out is for two transformers in parallel, and the header names one (rating_mva, impedance_pct): leave "
    "out --one-out, or name the columns rating1_mva, impedance1_pct, rating2_mva and impedance2_pct";

// Column numbers count from 1: kSingleHeader has 6 columns, so the first added one is 7;
// kPairHeader has 8, so 9 and 10.
INSTANTIATE_TEST_SUITE_P(
    Headers, AskingMalformedTest,
    testing::Values(
        AskingMalformedCase{"OneOutForOneTransformer", kSingleHeader + "132,100,33,10,10,0\n", true,
                            kOneOutForOne.c_str()},
        AskingMalformedCase{"OneOutForOneTransformerHeaderOnly", kSingleHeader, true, kOneOutForOne.c_str()},
        AskingMalformedCase{"BreakingNamedTwice", WithColumn(WithColumn(kSingleHeader, "breaking_ka"), "breaking_ka"),
                            false, "the column breaking_ka is named twice (columns 7 and 8)"},
        AskingMalformedCase{"DutyNamedTwice",
                            WithColumn(WithColumn(WithColumn(kSingleHeader, "duty"), "breaking_ka"), "duty"), false,
                            "the column duty is named twice (columns 7 and 9)"},
        // Answer columns of the input's own are kept as status and message are.
        AskingMalformedCase{"DutyOfItsOwn", "duty," + WithColumn(kSingleHeader, "breaking_ka"), false,
                            "the input has a column duty of its own, which would be overwritten with each case's "
                            "results: rename it"},
        AskingMalformedCase{"AloneColumnOfItsOwn", WithColumn(WithColumn(kPairHeader, "fault_mva"), "t2_alone_mva"),
                            true, "the input has columns fault_mva and t2_alone_mva of its own"},
        AskingMalformedCase{"AloneColumnNamedTwice",
                            WithColumn(WithColumn(kPairHeader, "t1_alone_ka"), "t1_alone_ka"), true,
                            "the column t1_alone_ka is named twice (columns 9 and 10)"}));

// Through the program: --one-out and breaking_ka as in-process, a bad
// rating counted as a stopped case, and --one-out refused for one transformer
// before anything is written.
TEST_F(ProgramTest, OneOutAndBreakingCurrent) {
    // Two pairs, the second ignoring the source with a rating of 25; the program's output must
    // equal RunAsking's.
    const std::string pairs = WithColumn(kPairHeader, "breaking_ka") + "132,100,33,10,10,10,10,0,1\n" +
                              "132,100,33,20,10,10,8,1,25\n";
    const Process ok = Execute({"--one-out", "-"}, pairs);
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(ok.out, RunAsking(pairs, true).output);
    EXPECT_EQ(ok.err, "");

    const std::string bad = WithColumn(kSingleHeader, "breaking_ka") + "132,100,33,10,10,0,1\n" +
                            "132,100,33,10,10,0,0\n";
    const Process stopped = Execute({"-"}, bad);
    EXPECT_EQ(stopped.status, 1);
    EXPECT_EQ(stopped.out, RunText(bad).output);
    EXPECT_EQ(stopped.err,
              "faultlevel-batch: 1 of 2 cases stopped; the first at standard input:3: the column breaking_ka is "
              "zero or negative" + kBadRatingAdvice + "\n");

    File("cases.csv", kOk);
    File("out.csv", "earlier output\n");
    const Process single = Execute({"cases.csv", "--one-out", "-o", "out.csv"});
    EXPECT_EQ(single.status, 2);
    EXPECT_EQ(single.err, "faultlevel-batch: cases.csv:1: " + kOneOutForOne + "\n");
    EXPECT_EQ(ReadFile(folder_ / "out.csv"), "earlier output\n");
    EXPECT_THAT(OtherFiles({"cases.csv", "out.csv"}), testing::IsEmpty());

    const Process help = Execute({"--help"});
    for (const char* text : {"      --one-out", "breaking_ka", "t1_alone_mva", "duty_pct", "BadBreakingCurrent"}) {
        EXPECT_THAT(help.out, HasSubstr(text));
    }
    // "--o" could now be either long option that starts so.
    const Process ambiguous = Execute({"--o", "x.csv"}, kOk);
    EXPECT_EQ(ambiguous.status, 2);
    EXPECT_THAT(ambiguous.err, HasSubstr("option '--o' is ambiguous: --output or --one-out?"));
}

}  // namespace
}  // namespace batch
