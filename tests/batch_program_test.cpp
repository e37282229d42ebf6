// faultlevel-batch run as a child: exit status, files, locales, the delimiter,
// the command line and the summary.

#include <chrono>
#include <thread>

#include "tests/batch_test_support.h"

namespace batch {
namespace {

// Status 0 means every case came out ok, 1 means at least one case stopped but the run finished,
// and a header with no rows still counts as all ok.
TEST_F(ProgramTest, ExitStatusTellsWhetherEveryCaseIsOk) {
    // The input "-" is standard input, here the text kOk. The output must match RunText on the
    // same text byte for byte, and a run with nothing stopped writes nothing to standard error.
    const Process ok = Execute({"-"}, kOk);
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out, RunText(kOk).output);
    EXPECT_EQ(ok.err, "");

    const Process stopped = Execute({}, kOneStops);
    EXPECT_EQ(stopped.status, 1);
    // A stopped case is still written as a row, and its cause appears as a field of its own.
    EXPECT_THAT(stopped.out, HasSubstr(",DivideByZero,"));
    EXPECT_EQ(stopped.err,
              "faultlevel-batch: 1 of 2 cases stopped; the first at standard input:3: the column rating_mva is "
              "zero (or too close to zero) while working out the transformer impedance\n");

    // "--" ends the options, so cases.csv after it is the input. The status is the same whether
    // the cases come from a file or from standard input.
    File("cases.csv", kOneStops);
    EXPECT_EQ(Execute({"--", "cases.csv"}).status, 1);
    // A single header line gives zero cases. Zero stopped cases is status 0, and the output is
    // still what RunText makes of the header.
    const Process header_only = Execute({"-"}, kSingleHeader);
    EXPECT_EQ(header_only.status, 0);
    EXPECT_EQ(header_only.out, RunText(kSingleHeader).output);
}

TEST_F(ProgramTest, UsageErrorsAreStatusTwo) {
    File("a.csv", kOk);
    File("b.csv", kOk);
    // Each of these is refused as a usage error: an unknown option, two inputs, -o or --delimiter
    // without a value, a delimiter of two characters, the quote character, and the letter x.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{{"--frobnicate"},
                                                                                           {"a.csv", "b.csv"},
                                                                                           {"-o"},
                                                                                           {"--delimiter"},
                                                                                           {"--delimiter", "ab"},
                                                                                           {"--delimiter", "\""},
                                                                                           {"--delimiter", "x"}}) {
        const Process p = Execute(arguments, kOk);
        EXPECT_EQ(p.status, 2) << testing::PrintToString(arguments);
        EXPECT_THAT(p.err, HasSubstr("faultlevel-batch: ")) << testing::PrintToString(arguments);
        // A usage error writes nothing at all to standard output, only the message to standard
        // error.
        EXPECT_EQ(p.out, "") << testing::PrintToString(arguments);
    }
    // --help and --version are not errors: they print to standard output and exit with status 0.
    const Process help = Execute({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("Usage: faultlevel-batch [OPTIONS] [INPUT]"));
    const Process version = Execute({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_THAT(version.out, testing::StartsWith("faultlevel-batch "));
}

TEST_F(ProgramTest, NoSuchFileIsNamed) {
    // -o is given, yet the missing input must still be reported as the failure, with status 2.
    const Process p = Execute({"missing.csv", "-o", "out.csv"});
    EXPECT_EQ(p.status, 2);
#ifdef _WIN32
    // The system's own words, which differ between versions of Windows.
    EXPECT_THAT(p.err, testing::StartsWith("faultlevel-batch: missing.csv: cannot open: "));
#else
    // This is the C library's text for a missing file on POSIX systems, so it can be matched
    // whole.
    EXPECT_THAT(p.err, HasSubstr("missing.csv: cannot open: No such file or directory"));
#endif
    // With no names allowed, the folder must hold nothing new: out.csv is never made when the
    // input cannot be opened.
    EXPECT_THAT(OtherFiles({}), testing::IsEmpty());
}

// A stopped case still gives status 1 when the output goes to a file. The whole output lands in
// out.csv, nothing goes to standard output, and no temporary file is left beside it.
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
    // These are four names for one file: its own name, a "./" prefix, a hard link, and a path
    // through sub/... Each one must be recognised as the input by the file itself, not by
    // comparing names.
    for (const char* target : {"cases.csv", "./cases.csv", "linked.csv", "sub/../cases.csv"}) {
        const Process p = Execute({"cases.csv", "-o", target});
        EXPECT_EQ(p.status, 2) << target;
        EXPECT_THAT(p.err, HasSubstr("is the input file")) << target;
        // The input keeps its contents after every refusal, so the check comes before anything is
        // opened for writing.
        EXPECT_EQ(ReadFile(input), kOk) << target;
    }
    // No input is named, so standard input is read. The test expects .stdin in the folder to be
    // that same file, so naming it with -o is refused like any other name for the input.
    const Process from_stdin = Execute({"-o", ".stdin"}, kOk);
    EXPECT_EQ(from_stdin.status, 2);
    EXPECT_THAT(from_stdin.err, HasSubstr("is the input file"));
}

// Each MalformedCase gives the bad input, the line the error is reported on, and the words that
// follow "FILE:LINE: ".
class ProgramMalformedTest : public ProgramTest, public testing::WithParamInterface<MalformedCase> {};

// The message names the file and the line; no output file is left, and one
// that was there before is untouched.
TEST_P(ProgramMalformedTest, LeavesNoOutputAndNamesFileAndLine) {
    const MalformedCase& c = GetParam();
    File("bad.csv", c.input);
    const std::string where = "faultlevel-batch: bad.csv:" + std::to_string(c.line) + ": ";

    // First run: there is no out.csv yet, and afterwards only bad.csv may remain.
    const Process fresh = Execute({"bad.csv", "-o", "out.csv"});
    EXPECT_EQ(fresh.status, 2);
    EXPECT_THAT(fresh.err, HasSubstr(where + c.what));
    EXPECT_THAT(OtherFiles({"bad.csv"}), testing::IsEmpty());

    File("out.csv", "earlier output\n");
    // Second run: out.csv already exists and the options come before the input. The earlier file
    // must stay byte for byte, and no half-written copy may be left beside it.
    const Process existing = Execute({"-o", "out.csv", "bad.csv"});
    EXPECT_EQ(existing.status, 2);
    EXPECT_EQ(ReadFile(folder_ / "out.csv"), "earlier output\n");
    EXPECT_THAT(OtherFiles({"bad.csv", "out.csv"}), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Inputs, ProgramMalformedTest, testing::ValuesIn(kMalformed));

// Sets the child's LC_ALL to lc_all, and decimal_comma switches the input and the expected output
// to ";" between columns and "," inside numbers.
struct LocaleCase {
    const char* name;
    const char* lc_all;
    bool decimal_comma;
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

class ProgramLocaleTest : public ProgramTest, public testing::WithParamInterface<LocaleCase> {};

// Numbers read and write "." whatever the locale, and "," with --decimal-comma.
TEST_P(ProgramLocaleTest, SeparatorFollowsTheOptionNotTheLocale) {
    const LocaleCase& c = GetParam();
    const std::string input = c.decimal_comma
                                  ? "primary_kv;source_mva;secondary_kv;rating_mva;impedance_pct\n132;100,0;33;10;10\n"
                                  : "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct\n132,100.0,33,10,10\n";
    std::vector<std::string> arguments = {"-"};
    if (c.decimal_comma) arguments.push_back("--decimal-comma");
    // The third argument is the locale the child runs under, c.lc_all.
    const Process p = Execute(arguments, input, c.lc_all);
    EXPECT_EQ(p.status, 0) << p.err;
    // 50 comes from the 100 MVA source in series with the 10 MVA at 10% (100 MVA):
    // 1/(1/100+1/100). Then 50/(√3×33) gives 0.8748 kA and 50/(√3×132) gives 0.2187 kA. The empty
    // last field is the message, which is empty for an ok case.
    EXPECT_THAT(p.out, testing::EndsWith(c.decimal_comma ? ";50;0,874798796276856;0,218699699069214;ok;\n"
                                                         : ",50,0.874798796276856,0.218699699069214,ok,\n"));
}

// German uses a decimal comma in the C library, so these cases catch number reading or writing
// that follows the locale rather than the option.
INSTANTIATE_TEST_SUITE_P(Locales, ProgramLocaleTest,
                         testing::Values(LocaleCase{"PointUnderC", "C", false},
                                         LocaleCase{"PointUnderGerman", "de_DE.UTF-8", false},
                                         LocaleCase{"CommaUnderC", "C", true},
                                         LocaleCase{"CommaUnderGerman", "de_DE.UTF-8", true},
                                         LocaleCase{"CommaUnderEnglish", "en_US.UTF-8", true}));

// --delimiter wins over the one --decimal-comma brings; one that can stand
// inside a number is refused, "," with --decimal-comma too.
TEST_F(ProgramTest, DelimiterOption) {
    // "tab" names the tab character. Output columns are then separated by tabs too.
    const Process tab =
        Execute({"--delimiter", "tab"},
                "primary_kv\tsource_mva\tsecondary_kv\trating_mva\timpedance_pct\n132\t100\t33\t10\t10\n");
    EXPECT_EQ(tab.status, 0);
    EXPECT_THAT(tab.out, testing::EndsWith("\t50\t0.874798796276856\t0.218699699069214\tok\t\n"));

    // An explicit "|" replaces the ";" that --decimal-comma would bring. The "10,0" in the input
    // and the numbers in the output still use ",".
    const Process bar = Execute({"--delimiter=|", "--decimal-comma"},
                                "primary_kv|source_mva|secondary_kv|rating_mva|impedance_pct\n132|100|33|10|10,0\n");
    EXPECT_EQ(bar.status, 0);
    EXPECT_THAT(bar.out, testing::EndsWith("|50|0,874798796276856|0,218699699069214|ok|\n"));

    // "," cannot be both the delimiter and the decimal mark. The refusal names the cause and how
    // to get around it.
    const Process comma = Execute({"--delimiter=,", "--decimal-comma"},
                                  "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct\n132,100,33,10,10\n");
    EXPECT_EQ(comma.status, 2);
    EXPECT_EQ(comma.out, "");
    EXPECT_THAT(comma.err, HasSubstr("faultlevel-batch: the delimiter ',' cannot be used: --decimal-comma reads it "
                                     "inside numbers (leave out --delimiter: --decimal-comma reads \u201c;\u201d "
                                     "between columns)\nTry 'faultlevel-batch --help'"));
    // The same refusal holds when --decimal-comma comes first, so the check is made after all
    // options are read, not as each is seen.
    const Process after = Execute({"--decimal-comma", "--delimiter=,"}, kOk);
    EXPECT_EQ(after.status, 2);
    EXPECT_THAT(after.err, HasSubstr("the delimiter ',' cannot be used"));
    // Each of these characters can appear inside a number, so none of them can separate columns.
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
    const SepLineCase& c = GetParam();
    std::vector<std::string> arguments = c.arguments;
    // The input goes last, after the case's options.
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

const std::string kSemicolonCases = "primary_kv;source_mva;secondary_kv;rating_mva;impedance_pct\n132;100;33;10;10\n";

// The cases cover these behaviours. The byte-order mark and "sep=" line are written back, with
// CRLF becoming LF. An option that matches the line is accepted. --decimal-comma with an explicit
// "|" agrees with "sep=|". A disagreeing option is refused with advice. "sep=;x" is not a sep
// line, so it is read as a header that lacks columns.
INSTANTIATE_TEST_SUITE_P(
    Lines, ProgramSepLineTest,
    testing::Values(
        SepLineCase{"Alone",
                    "sep=;\n" + kSemicolonCases,
                    {},
                    0,
                    "sep=;\nprimary_kv;source_mva;secondary_kv;rating_mva;impedance_pct;fault_mva;"},
        SepLineCase{
            "AfterTheMarkWithCrLf", "\xEF\xBB\xBFsep=;\r\n" + kSemicolonCases, {}, 0, "\xEF\xBB\xBFsep=;\nprimary_kv;"},
        SepLineCase{"Tab",
                    "sep=\t\nprimary_kv\tsource_mva\tsecondary_kv\trating_mva\timpedance_pct\n",
                    {},
                    0,
                    "sep=\t\nprimary_kv\tsource_mva\t"},
        SepLineCase{"MatchingDelimiter", "sep=;\n" + kSemicolonCases, {"--delimiter", ";"}, 0, "sep=;\nprimary_kv;"},
        SepLineCase{"MatchingDecimalComma", "sep=;\n" + kSemicolonCases, {"--decimal-comma"}, 0, "sep=;\nprimary_kv;"},
        SepLineCase{"DecimalCommaAndItsDelimiter",
                    "sep=|\nprimary_kv|source_mva|secondary_kv|rating_mva|impedance_pct\n",
                    {"--decimal-comma", "--delimiter", "|"},
                    0,
                    "sep=|\nprimary_kv|"},
        SepLineCase{"OtherDelimiter",
                    "sep=;\n" + kSemicolonCases,
                    {"--delimiter", "tab"},
                    2,
                    "--delimiter tab disagrees with the input's first line \u201csep=;\u201d: leave out --delimiter, "
                    "as the line sets the delimiter\nTry 'faultlevel-batch --help'"},
        SepLineCase{"DecimalCommaWithBar",
                    "sep=|\n" + kSemicolonCases,
                    {"--decimal-comma"},
                    2,
                    "--decimal-comma, which reads \u201c;\u201d between columns, disagrees with the input's first line "
                    "\u201csep=|\u201d: add --delimiter \"|\" to read \u201c|\u201d between columns"},
        SepLineCase{"DecimalCommaWithComma",
                    "sep=,\n" + kFiveColumns,
                    {"--decimal-comma"},
                    2,
                    "--decimal-comma reads \u201c,\u201d inside numbers, but the input's first line \u201csep=,\u201d "
                    "puts it between columns: leave out --decimal-comma"},
        // Not a "sep=" line: a header that starts so.
        SepLineCase{"LongerLine", "sep=;x\n", {}, 2, "cases.csv:1: the header lacks"}));

// Windows-1252 bytes, the byte-order mark and blank rows through the program,
// into a file.
TEST_F(ProgramTest, SpreadsheetFilesAsTheyAreWritten) {
    // A byte-order mark, an extra leading column, CRLF endings, non-ASCII single bytes and a row
    // of only spaces and delimiters. Each string literal is split after a \x escape so the letters
    // that follow are not read as more hex digits.
    const std::string input = "\xEF\xBB\xBFsubstation;" + kSemicolonCases.substr(0, kSemicolonCases.find('\n')) +
                              "\r\n\xDC"
                              "berlandwerk S\xFC"
                              "d;132;100;33;10;10,5\r\n ; ;;;;\r\n";
    File("cases.csv", input);
    const Process p = Execute({"--decimal-comma", "-o", "out.csv", "cases.csv"});
    EXPECT_EQ(p.status, 0) << p.err;
    // The non-ASCII bytes come through unchanged, CRLF becomes LF and the blank row is dropped.
    // 10,5% gives 95.238 MVA for the transformer, in series with 100 MVA: 48.78 MVA.
    EXPECT_EQ(ReadFile(folder_ / "out.csv"),
              "\xEF\xBB\xBFsubstation;primary_kv;source_mva;secondary_kv;rating_mva;impedance_pct;fault_mva;"
              "secondary_ka;primary_ka;status;message\n"
              "\xDC"
              "berlandwerk S\xFC"
              "d;132;100;33;10;10,5;48,780487804878;0,853462240270104;"
              "0,213365560067526;ok;\n");
}

// ---- the command line ----

// The short forms do what the long ones do.
TEST_F(ProgramTest, ShortOptionsAreTheLongOnes) {
    File("cases.csv", kOneStops);
    for (const auto& [short_form, long_form] :
         std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>>{
             {{"-h"}, {"--help"}},
             {{"-V"}, {"--version"}},
             {{"-q", "cases.csv"}, {"--quiet", "cases.csv"}},
             {{"-qocopy.csv", "cases.csv"}, {"cases.csv", "--quiet", "--output=copy.csv"}}}) {
        const Process a = Execute(short_form);
        // copy.csv is read after the short form and again after the long form, so each pair is
        // compared on what it wrote. Pairs without -o compare the same absent file.
        const std::string written = ReadFile(folder_ / "copy.csv");
        const Process b = Execute(long_form);
        EXPECT_EQ(a.status, b.status) << short_form[0];
        EXPECT_EQ(a.out, b.out) << short_form[0];
        EXPECT_EQ(a.err, b.err) << short_form[0];
        EXPECT_EQ(written, ReadFile(folder_ / "copy.csv")) << short_form[0];
    }
    const Process help = Execute({"-h"});
    EXPECT_EQ(help.status, 0);
    // The help text shows each short form on the same line as its long one.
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
    File("cases.csv", kOk);
    const Process p = Execute(GetParam().arguments, kOk);
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(p.out, "");
    // The exact message, then the pointer to --help on a line of its own.
    EXPECT_EQ(p.err, "faultlevel-batch: " + std::string(GetParam().message) +
                         "\nTry 'faultlevel-batch --help' for more information.\n");
    EXPECT_THAT(OtherFiles({"cases.csv"}), testing::IsEmpty());
}

// Each entry pairs arguments with their message. "-o-" takes "-" as its value. "--output=" with an
// empty value is refused. In "-qx" and "-xq" only the x is reported. "--de" matches two options.
// After "--", "-o" is just another input.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ProgramUsageTest,
    testing::Values(
        UsageCase{"OutputTwice",
                  {"-o", "a.csv", "cases.csv", "--output=b.csv"},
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
    // "--out=-" shows that a unique prefix of --output is taken as the option.
    std::vector<std::vector<std::string>> runs = {{"cases.csv", "-o", "-"}, {"-o-", "-"}, {"--out=-", "cases.csv"}};
#ifndef _WIN32  // links into /proc
    // The links are resolved in the child, where /proc/self is the child itself, so "stdout" and
    // "fd/1" name its own standard output.
    std::filesystem::create_symlink("/proc/self/fd/1", folder_ / "stdout");
    std::filesystem::create_symlink("/proc/self/fd", folder_ / "fd");
    runs.push_back({"cases.csv", "-o", "stdout"});
    runs.push_back({"cases.csv", "-o", "fd/1"});
#endif
    for (const std::vector<std::string>& arguments : runs) {
        const Process p = Execute(arguments, kOk);
        EXPECT_EQ(p.status, 0) << testing::PrintToString(arguments) << p.err;
        EXPECT_EQ(p.out, RunText(kOk).output) << testing::PrintToString(arguments);
        // The run must write through the link to the open descriptor, not replace the link with a
        // new file. The check below the loop holds it to that.
        EXPECT_THAT(OtherFiles({"cases.csv", "stdout", "fd"}), testing::IsEmpty()) << testing::PrintToString(arguments);
#ifndef _WIN32
        EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "stdout"));
#endif
    }
}

// ---- the summary ----

struct SummaryCase {
    const char* name;
    // Given both as standard input and in cases.csv, so the arguments alone choose which one is
    // read.
    std::string input;  // on standard input and in cases.csv
    std::vector<std::string> arguments;
    int status;
    std::string err;
};

void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.name; }

class ProgramSummaryTest : public ProgramTest, public testing::WithParamInterface<SummaryCase> {};

TEST_P(ProgramSummaryTest, CountsTheStoppedCasesAndNamesTheFirst) {
    const SummaryCase& c = GetParam();
    File("cases.csv", c.input);
    const Process p = Execute(c.arguments, c.input);
    EXPECT_EQ(p.status, c.status);
    EXPECT_EQ(p.err, c.err);
}

// A row with rating_mva 0, the row each stopping case below uses.
const std::string kRatingZero = "132,100,33,0,10,0\n";
const std::string kRatingZeroMessage =
    "the column rating_mva is zero (or too close to zero) while working out the transformer impedance";

INSTANTIATE_TEST_SUITE_P(
    Runs, ProgramSummaryTest,
    testing::Values(
        SummaryCase{"FromAFile",
                    kOk + kRatingZero + "132,0,33,10,10,0\n" + "132,100,33,10,10,1\n",
                    {"cases.csv"},
                    1,
                    "faultlevel-batch: 2 of 4 cases stopped; the first at cases.csv:3: " + kRatingZeroMessage + "\n"},
        SummaryCase{
            "FromStandardInput",
            kSingleHeader + kRatingZero,
            {"-"},
            1,
            "faultlevel-batch: 1 of 1 case stopped; the first at standard input:2: " + kRatingZeroMessage + "\n"},
        // The line the row starts on, counted through quoted line breaks and
        // skipped empty lines.
        SummaryCase{
            "LineOfTheRow",
            "note," + kSingleHeader + "\"two\nlines\"," + kOk.substr(kSingleHeader.size()) + "\n\nx," + kRatingZero,
            {"cases.csv", "-o", "out.csv"},
            1,
            "faultlevel-batch: 1 of 2 cases stopped; the first at cases.csv:6: " + kRatingZeroMessage + "\n"},
        SummaryCase{"NoneStopped", kOk, {"cases.csv"}, 0, ""},
        SummaryCase{"Quiet", kOneStops, {"-q", "cases.csv"}, 1, ""},
        SummaryCase{"QuietToAFile", kOneStops, {"--quiet", "-o", "out.csv"}, 1, ""},
        // --quiet leaves out the summary, never an error.
        SummaryCase{"QuietStillSaysWhatIsWrong",
                    kSingleHeader + "132,100\n",
                    {"-q", "cases.csv"},
                    2,
                    "faultlevel-batch: cases.csv:2: a row of 2 fields where the header has 6\n"}));

// Names outside ASCII and outside any one Windows code page: a Greek input and
// a Chinese output, named on the command line and in the summary as given.
TEST_F(ProgramTest, NamesInAnyScript) {
    // The u8 literal makes std::filesystem::path take the name as UTF-8, so the Greek file is made
    // under that name on each platform.
    WriteFile(folder_ / std::filesystem::path(u8"\u03a3\u03c4\u03b1\u03b8\u03bc\u03cc\u03c2.csv"), kOneStops);
    const std::string input = "\u03a3\u03c4\u03b1\u03b8\u03bc\u03cc\u03c2.csv";
    const Process p = Execute({input, "-o", "\u7ed3\u679c.csv"});
    EXPECT_EQ(p.status, 1) << p.err;
    EXPECT_EQ(p.err,
              "faultlevel-batch: 1 of 2 cases stopped; the first at " + input + ":3: " + kRatingZeroMessage + "\n");
    // The output's name holds characters outside one Windows code page, yet the file is found
    // under the same name.
    EXPECT_EQ(ReadFile(folder_ / std::filesystem::path(u8"\u7ed3\u679c.csv")), RunText(kOneStops).output);
}

#ifndef _WIN32
// Started with standard output closed ("prog in.csv >&-"), the program says
// so, rather than taking the input it opened in its place for the output.
TEST_F(ProgramTest, StandardOutputClosed) {
    File("in.csv", kOk);
    // The fourth argument runs in the child before the program starts and closes descriptor 1. An
    // open returns the lowest free descriptor, so the input would take descriptor 1 if the program
    // did not check for this.
    const Process p = Execute({"in.csv"}, {}, nullptr, [] { ::close(1); });
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(p.err,
              "faultlevel-batch: standard output is closed, so the cases would be written nowhere: name a file "
              "with -o, or send standard output to one\n");
    // The input keeps its contents, so nothing was written to the descriptor the input took.
    EXPECT_EQ(ReadFile(folder_ / "in.csv"), kOk);
    // With -o naming a file, a closed standard output does not matter and the run succeeds.
    const Process named = Execute({"in.csv", "-o", "out.csv"}, {}, nullptr, [] { ::close(1); });
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(ReadFile(folder_ / "out.csv"), RunText(kOk).output);
}

// A line feed in a file's name would split "FILE:LINE: ..." in two.
TEST_F(ProgramTest, NameWithALineFeedIsEscaped) {
    File("two\nlines.csv", kOneStops);
    const Process p = Execute({"two\nlines.csv"});
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.err,
              "faultlevel-batch: 1 of 2 cases stopped; the first at two\\nlines.csv:3: " + kRatingZeroMessage + "\n");
}
#endif

#ifdef _WIN32
// A device's name (with any extension, in any folder, in any case) is
// refused as input or output, before anything is read or written; -o NUL
// alone discards.
TEST_F(ProgramTest, WindowsDeviceNamesRefused) {
    File("cases.csv", kOneStops);
    std::filesystem::create_directory(folder_ / "sub");
    // Device names with an extension, in a subfolder, in mixed case, and as inputs: each is
    // refused before anything is read or written.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"cases.csv", "-o", "nul.csv"},
                                                      {"cases.csv", "-o", "sub\\Aux.csv"},
                                                      {"cases.csv", "-o", "CON"},
                                                      {"aux.csv"},
                                                      {"com1.csv"},
                                                      {"sub\\LPT1.txt", "-o", "out.csv"}}) {
        const Process p = Execute(arguments);
        EXPECT_EQ(p.status, 2) << testing::PrintToString(arguments) << p.err;
        EXPECT_EQ(p.out, "") << testing::PrintToString(arguments);
        EXPECT_THAT(p.err, HasSubstr("which Windows keeps for itself whatever the extension or folder: choose another "
                                     "name (-o NUL alone discards the output)"))
            << testing::PrintToString(arguments);
        EXPECT_THAT(OtherFiles({"cases.csv", "sub"}), testing::IsEmpty()) << testing::PrintToString(arguments);
    }
    // Only NUL alone is taken as the device that discards the output. The stopped case still gives
    // status 1.
    const Process discarded = Execute({"-q", "cases.csv", "-o", "NUL"});
    EXPECT_EQ(discarded.status, 1) << discarded.err;
}

// The null device is written as the run goes; a read-only file is refused
// before the run and stays as it was; an existing file is replaced whole.
// Nothing else is left in the folder.
TEST_F(ProgramTest, WindowsTargets) {
    File("cases.csv", kOneStops);
    // NUL is matched in any case, and writing to it leaves no file in the folder.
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
    // Leaves only read permission, the condition that must be refused before the run.
    std::filesystem::permissions(read_only, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                std::filesystem::perms::others_read);
    const Process refused = Execute({"cases.csv", "-o", "read-only.csv"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_THAT(refused.err, testing::StartsWith("faultlevel-batch: read-only.csv: you may not write to this file ("));
    EXPECT_EQ(ReadFile(read_only), "earlier\n");
    EXPECT_THAT(OtherFiles({"cases.csv", "existing.csv", "read-only.csv"}), testing::IsEmpty());
    // Restores write permission so the folder can be removed afterwards.
    std::filesystem::permissions(read_only, std::filesystem::perms::all);
}

// Killed mid-run with TerminateProcess, which no program can catch: the new
// file beside the target is the system's to delete, so nothing is left.
TEST_F(ProgramTest, KilledRunLeavesNothingBehind) {
    std::string rows = kSingleHeader;
    // 100,000 rows keep the run busy long enough to be caught mid-way.
    for (int i = 0; i < 100'000; ++i) rows += "132,100,33,10,10,0\n";
    for (const bool existing : {false, true}) {
        if (existing) File("out.csv", "earlier\n");
        testing_support::RunningChild child(
            {.program = BatchProgram(), .arguments = {"-o", "out.csv"}, .folder = folder_, .out = "NUL", .err = "NUL"});
        // A large input, still open: the run is under way when it is killed.
        child.Write(rows);
        // Its new file is there beside the target.
        bool writing = false;
        // Polls at most 500 times, 10 ms apart (about five seconds), for any file beside out.csv.
        for (int i = 0; i < 500 && !writing; ++i) {
            writing = !OtherFiles({"out.csv"}).empty();
            if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(writing) << existing;
        child.Kill();
        EXPECT_EQ(child.Wait(), 137);
        // An earlier out.csv must keep its old contents after the kill, and the new file beside it
        // must be gone as well.
        if (existing) {
            EXPECT_EQ(ReadFile(folder_ / "out.csv"), "earlier\n");
            EXPECT_THAT(OtherFiles({"out.csv"}), testing::IsEmpty());
        } else {
            EXPECT_THAT(OtherFiles({}), testing::IsEmpty());
        }
    }
}
#endif

}  // namespace
}  // namespace batch
