// What a row may ask beyond its results: the switchgear duty and each
// transformer of a pair alone, in-process and in the program.

#include "tests/batch_test_support.h"

#include "calc/fingerprint.h"
#include "calc/sha256.h"

namespace batch {
namespace {

// ---- the switchgear duty and one transformer out ----

Ran RunAsking(std::string_view input, bool one_out, std::string_view separator = ".", char delimiter = ',') {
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
    return header.substr(0, header.size() - 1) + "," + std::string(column) + "\n";
}

const std::string kBadRatingAdvice =
    ": write the switchgear's rated breaking current in kA, or leave it empty for no check";

struct DutyRowCase {
    const char* name;
    bool pair;
    std::string row;                      // the case's inputs, ignore_source last
    std::optional<std::string> breaking;  // absent: no breaking_ka column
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
    const DutyRowCase& c = GetParam();
    const std::string header = c.pair ? kPairHeader : kSingleHeader;
    const Ran plain = RunText(header + c.row + "\n");
    const Ran ran = RunText(c.breaking ? WithColumn(header, "breaking_ka") + c.row + "," + *c.breaking + "\n"
                                       : header + c.row + "\n");
    const Table table = ReadTable(ran.output);
    ASSERT_EQ(table.rows.size(), 1u);

    std::vector<std::string> tail = c.pair ? kPairResults : kSingleResults;
    if (c.breaking) tail.insert(tail.end(), {"duty_pct", "duty"});
    tail.insert(tail.end(), {"status", "message"});
    ASSERT_GE(table.header.size(), tail.size());
    EXPECT_EQ(
        std::vector<std::string>(table.header.end() - static_cast<std::ptrdiff_t>(tail.size()), table.header.end()),
        tail);
    EXPECT_EQ(table.At(0, "status"), c.status);
    EXPECT_EQ(table.At(0, "message"), c.message);
    EXPECT_EQ(ran.counts.stopped, std::string_view(c.status) == "ok" ? 0u : 1u);
    const Table before = ReadTable(plain.output);
    for (const std::string& column : c.pair ? kPairResults : kSingleResults) {
        EXPECT_EQ(table.At(0, column), before.At(0, column)) << column;
    }
    if (!c.breaking) return;

    EXPECT_EQ(table.At(0, "duty_pct"), c.duty_pct);
    EXPECT_EQ(table.At(0, "duty"), c.duty);
    if (std::string_view(c.duty).empty()) return;
    const std::optional<calc::DutyCheck> check = calc::CheckDuty(table.At(0, "secondary_ka"), *c.breaking, ".");
    ASSERT_TRUE(check);
    EXPECT_EQ(table.At(0, "duty_pct"), check->duty_pct);
    EXPECT_EQ(table.At(0, "duty") == "exceeds", check->exceeds);
}

INSTANTIATE_TEST_SUITE_P(
    Ratings, DutyRowTest,
    testing::Values(
        // secondary_ka is 0.874798796276856 for one transformer, 1.16639839503581
        // for the pair, and 3.49919518510743 for the pair with the source ignored.
        DutyRowCase{"Within", false, "132,100,33,10,10,0", "1", "87.4798796276856", "within", "ok", ""},
        DutyRowCase{"ExactlyAtTheRating", false, "132,100,33,10,10,0", "0.874798796276856", "100", "within", "ok", ""},
        // Above the rating by less than duty_pct's last digit: at it, so that a
        // filter on duty_pct <= 100 agrees with duty.
        DutyRowCase{"AboveTheRatingBelowTheDutysDigits", false, "132,100,33,10,10,0", "0.874798796276855", "100",
                    "within", "ok", ""},
        DutyRowCase{"AboveTheRating", false, "132,100,33,10,10,0", "0.5", "174.959759255371", "exceeds", "ok", ""},
        DutyRowCase{"BlanksAroundTheRating", false, "132,100,33,10,10,0", " 1 ", "87.4798796276856", "within", "ok",
                    ""},
        DutyRowCase{"PairTotalAboveTheRating", true, "132,100,33,10,10,10,10,0", "1", "116.639839503581", "exceeds",
                    "ok", ""},
        DutyRowCase{"PairIgnoringSourceWithin", true, "132,100,33,10,10,10,10,1", "25", "13.9967807404297", "within",
                    "ok", ""},
        DutyRowCase{"RatingEmpty", false, "132,100,33,10,10,0", "", "", "", "ok", ""},
        DutyRowCase{"ColumnAbsent", false, "132,100,33,10,10,0", std::nullopt, "", "", "ok", ""},
        // A bad rating stops the row after the calculation, whose results stand.
        // The advice a column of the calculation gets, where it helps.
        DutyRowCase{"RatingNotANumber", false, "132,100,33,10,10,0", "25 kA", "", "", "BadBreakingCurrent",
                    "the column breaking_ka holds no number: only the number goes in the column; the unit is fixed "
                    "(25 kA)"},
        DutyRowCase{"RatingWithTheOtherSeparator", false, "132,100,33,10,10,0", "\"12,5\"", "", "",
                    "BadBreakingCurrent",
                    "the column breaking_ka holds no number: numbers here use '.' as the decimal separator, not ','"},
        DutyRowCase{"RatingAWord", false, "132,100,33,10,10,0", "none", "", "", "BadBreakingCurrent",
                    "the column breaking_ka holds no number" + kBadRatingAdvice},
        DutyRowCase{"RatingTooLarge", false, "132,100,33,10,10,0", "1e999", "", "", "BadBreakingCurrent",
                    "the number in the column breaking_ka is too large" + kBadRatingAdvice},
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
        const std::size_t own = transformer == 1 ? 3 : 5;
        const std::string single = in[0] + "," + in[1] + "," + in[2] + "," + in[own] + "," + in[own + 1] + "," + in[7];
        const Table alone = ReadTable(RunText(kSingleHeader + single + "\n").output);
        ASSERT_EQ(alone.At(0, "status"), "ok") << single;
        EXPECT_EQ(table.At(0, prefix + "mva"), alone.At(0, "fault_mva")) << transformer;
        EXPECT_EQ(table.At(0, prefix + "ka"), alone.At(0, "secondary_ka")) << transformer;
    }
}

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
                   "transformer 2",
                   0},
        OneOutCase{"PairStoppedAfterItsFaultLevel", "132,100,0,10,10,10,10,0", "DivideByZero",
                   "the column secondary_kv is zero (or too close to zero) while working out the total fault "
                   "current at the secondary bus",
                   0},
        // A negative impedance the pair runs with, but which cancels the
        // source impedance exactly when its transformer stands alone.
        OneOutCase{"Transformer1AloneStops", "132,100,33,1,-1,1,2,0", "DivideByZero",
                   "transformer 1 alone: division by zero while working out the fault level", 0},
        OneOutCase{"Transformer2AloneStops", "132,100,33,1,2,1,-1,0", "DivideByZero",
                   "transformer 2 alone: division by zero while working out the fault level", 1}));

// Both questions at once: the one-out columns follow the pair's results, the
// duty columns come next, then status and message.
TEST(CasesAnswers, AppendsAnswerColumnsInOrder) {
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
    const std::string earlier =
        "duty,primary_kv,source_mva,secondary_kv,t2_alone_ka,rating1_mva,impedance1_pct,rating2_mva,"
        "impedance2_pct,fault_mva,secondary_ka,t1_secondary_ka,t1_primary_ka,t2_secondary_ka,t2_primary_ka,"
        "status,breaking_ka,duty_pct,t1_alone_mva,t1_alone_ka,t2_alone_mva\n"
        "old,132,100,33,old,10,10,10,10,1,2,3,4,5,6,old,2,old,old,old,old\n";
    EXPECT_EQ(RunAsking(earlier, true).output,
              "duty,primary_kv,source_mva,secondary_kv,t2_alone_ka,rating1_mva,impedance1_pct,rating2_mva,"
              "impedance2_pct,fault_mva,secondary_ka,t1_secondary_ka,t1_primary_ka,t2_secondary_ka,t2_primary_ka,"
              "status,breaking_ka,duty_pct,t1_alone_mva,t1_alone_ka,t2_alone_mva,message\n"
              "within,132,100,33,0.874798796276856,10,10,10,10,66.6666666666667,1.16639839503581,0.583199197517905,"
              "0.145799799379476,0.583199197517905,0.145799799379476,ok,2,58.3199197517905,50,0.874798796276856,"
              "50,\n");

    const std::string users_own =
        "duty,t1_alone_mva,primary_kv,source_mva,secondary_kv,rating1_mva,impedance1_pct,rating2_mva,"
        "impedance2_pct\n"
        "night shift,x,132,100,33,10,10,10,10\n";
    const Table table = ReadTable(RunAsking(users_own, false).output);
    EXPECT_EQ(table.At(0, "duty"), "night shift");
    EXPECT_EQ(table.At(0, "t1_alone_mva"), "x");
    EXPECT_EQ(table.header.size(), 17u);
}

// --one-out on a pair's header read as one field: the delimiter is the
// fault, not the kind of case.
TEST(CasesAnswers, OneOutGivesTheDelimiterAdviceFirst) {
    for (const char delimiter : {';', '\t'}) {
        std::string header = kPairHeader;
        for (char& c : header) c = c == ',' ? delimiter : c;
        try {
            RunAsking(header, true);
            FAIL() << "read without complaint";
        } catch (const CsvError& error) {
            EXPECT_THAT(error.what, testing::StartsWith("the header seems to use ")) << error.what;
        }
    }
}

// Some of a question's answers alone, beside an earlier output's results,
// are columns of the user's own, not answers a run wrote: refused, as in a
// fresh input, rather than written over.
TEST(CasesAnswers, RefusesAnswersStandingWithoutTheirOthers) {
    const std::string results = "fault_mva,secondary_ka,t1_secondary_ka,t1_primary_ka,t2_secondary_ka,t2_primary_ka";
    const std::pair<std::string, const char*> cases[] = {
        {WithColumn(kPairHeader, "t1_alone_ka," + results + ",status,message"),
         "the input is an earlier output, but its column t1_alone_ka stands without the rest of its answers "
         "(t1_alone_mva, t1_alone_ka, t2_alone_mva and t2_alone_ka), so it is a column of your own, which would be "
         "overwritten with each case's results: rename it"},
        {WithColumn(kPairHeader, "breaking_ka,duty," + results + ",status,message"),
         "the input is an earlier output, but its column duty stands without the rest of its answers (duty_pct and "
         "duty)"}};
    for (const auto& [header, what] : cases) {
        SCOPED_TRACE(header);
        try {
            RunAsking(header + "132,100,33,10,10,10,10,0,my note,1,2,3,4,5,6,ok,\n", true);
            FAIL() << "read without complaint";
        } catch (const CsvError& error) {
            EXPECT_EQ(error.line, 1u);
            EXPECT_THAT(error.what, HasSubstr(what));
        }
    }
}

// An earlier output that ends in its status and message, or either, asked
// for more gets the columns a fresh run writes, in a fresh run's order.
TEST(CasesAnswers, AddsMissingAnswersWhereAFreshRunHasThem) {
    const std::string input = kPairHeader + "132,100,33,10,10,10,10,0\n";
    const std::string fresh = RunAsking(input, true).output;
    EXPECT_EQ(RunAsking(RunAsking(input, false).output, true).output, fresh);

    const std::string results = "fault_mva,secondary_ka,t1_secondary_ka,t1_primary_ka,t2_secondary_ka,t2_primary_ka";
    const std::string header = fresh.substr(0, fresh.find('\n') + 1);
    for (const auto& [tail, row_tail] : {std::pair{",status", ",ok"}, std::pair{",message", ","}}) {
        SCOPED_TRACE(tail);
        const std::string earlier =
            WithColumn(kPairHeader, results + tail) + "132,100,33,10,10,10,10,0,1,2,3,4,5,6" + row_tail + "\n";
        EXPECT_THAT(RunAsking(earlier, true).output, testing::StartsWith(header));
    }
    // Asked for more than it had, an earlier output with the duty gets the
    // new answers before the duty's, as a fresh run has them.
    const std::string with_duty = WithColumn(kPairHeader, "breaking_ka") + "132,100,33,10,10,10,10,0,1\n";
    EXPECT_EQ(RunAsking(RunAsking(with_duty, false).output, true).output, RunAsking(with_duty, true).output);
}

// Numbers are written as results are: with the run's separator, quoted only
// where they hold the delimiter.
TEST(CasesAnswers, WrittenWithTheRunsSeparator) {
    const std::string input =
        "primary_kv;source_mva;secondary_kv;rating1_mva;impedance1_pct;rating2_mva;impedance2_pct;breaking_ka\n"
        "132;100;33;10;10;10;10;1,5\n";
    EXPECT_THAT(RunAsking(input, true, ",", ';').output,
                testing::EndsWith(";50;0,874798796276856;50;0,874798796276856;77,7598930023873;within;ok;\n"));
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
        AskingMalformedCase{"AloneColumnNamedTwice", WithColumn(WithColumn(kPairHeader, "t1_alone_ka"), "t1_alone_ka"),
                            true, "the column t1_alone_ka is named twice (columns 9 and 10)"}));

// Through the program: --one-out and breaking_ka as in-process, a bad
// rating counted as a stopped case, and --one-out refused for one transformer
// before anything is written.
TEST_F(ProgramTest, OneOutAndBreakingCurrent) {
    const std::string pairs =
        WithColumn(kPairHeader, "breaking_ka") + "132,100,33,10,10,10,10,0,1\n" + "132,100,33,20,10,10,8,1,25\n";
    const Process ok = Execute({"--one-out", "-"}, pairs);
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(ok.out, RunAsking(pairs, true).output);
    EXPECT_EQ(ok.err, "");

    const std::string bad =
        WithColumn(kSingleHeader, "breaking_ka") + "132,100,33,10,10,0,1\n" + "132,100,33,10,10,0,0\n";
    const Process stopped = Execute({"-"}, bad);
    EXPECT_EQ(stopped.status, 1);
    EXPECT_EQ(stopped.out, RunText(bad).output);
    EXPECT_EQ(stopped.err,
              "faultlevel-batch: 1 of 2 cases stopped; the first at standard input:3: the column breaking_ka is "
              "zero or negative" +
                  kBadRatingAdvice + "\n");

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

// ---- the fingerprint ----

Ran RunFingerprint(std::string_view input, bool fingerprint, std::string_view separator = ".", char delimiter = ',') {
    MemorySource source(input);
    CsvReader reader(source, delimiter);
    StringSink sink;
    CsvWriter writer(sink, delimiter);
    Ran ran;
    ran.counts = RunCases(reader, writer, {.separator = separator, .fingerprint = fingerprint});
    ran.output = sink.text;
    return ran;
}

// The first 10 hexadecimal digits of the SHA-256 of the lines, written out
// here as the manual (docs/calculation-sheet.md) gives them.
std::string FingerprintOf(const std::string& lines) { return calc::Sha256Hex(lines).substr(0, 10); }

const std::string kVersionLine = std::string(calc::ProgramVersion()) + "\n";

struct FingerprintRowCase {
    const char* name;
    std::string input;  // header and one row, "," between columns and "." in numbers
    const char* status;
    std::string lines;  // the lines hashed; empty: no fingerprint
};

void PrintTo(const FingerprintRowCase& c, std::ostream* os) { *os << c.name; }

class FingerprintRowTest : public testing::TestWithParam<FingerprintRowCase> {};

// The fingerprint stands after every other added column and before status;
// a row read with the decimal comma has the fingerprint of its numbers
// written with ".", as the case file writes them.
TEST_P(FingerprintRowTest, IsTheSheetsForTheRowsInputs) {
    const FingerprintRowCase& c = GetParam();
    const Ran ran = RunFingerprint(c.input, true);
    const Table table = ReadTable(ran.output);
    ASSERT_EQ(table.rows.size(), 1u);
    ASSERT_GE(table.header.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(table.header.end() - 3, table.header.end()),
              (std::vector<std::string>{"fingerprint", "status", "message"}));
    EXPECT_EQ(table.At(0, "status"), c.status);
    EXPECT_EQ(table.At(0, "fingerprint"), c.lines.empty() ? "" : FingerprintOf(c.lines));

    // The same row with ";" between the columns and "," in the numbers.
    std::string comma = c.input;
    for (char& ch : comma) ch = ch == ',' ? ';' : ch == '.' ? ',' : ch;
    const Table comma_table = ReadTable(RunFingerprint(comma, true, ",", ';').output, ';');
    EXPECT_EQ(comma_table.At(0, "fingerprint"), table.At(0, "fingerprint"));
}

const std::string kFingerprintSingle = "Text1=132\nText2=100\nText3=33\nText9=10\nText7=";

INSTANTIATE_TEST_SUITE_P(
    Rows, FingerprintRowTest,
    testing::Values(
        FingerprintRowCase{"OneTransformer", kSingleHeader + "132,100,33,10,10,0\n", "ok",
                           kFingerprintSingle + "10\nCheck1=0\n" + kVersionLine},
        FingerprintRowCase{"NoIgnoreSourceColumn", kFiveColumns + kRow, "ok",
                           kFingerprintSingle + "10\nCheck1=0\n" + kVersionLine},
        FingerprintRowCase{"BoxTickedWithBlanks", kSingleHeader + "132,100,33,10,12.5, 1 \n", "ok",
                           kFingerprintSingle + "12.5\nCheck1=1\n" + kVersionLine},
        FingerprintRowCase{
            "TwoTransformers", kPairHeader + "132,100,33,50,10,60,8.5,0\n", "ok",
            "Text1=132\nText2=100\nText3=33\nText9=50\nText7=10\nText8=60\nText12=8.5\nCheck1=0\n" + kVersionLine},
        FingerprintRowCase{"BreakingCurrentAfterTheVersion",
                           WithColumn(kSingleHeader, "breaking_ka") + "132,100,33,10,10,0,31.5\n", "ok",
                           kFingerprintSingle + "10\nCheck1=0\n" + kVersionLine + "breaking_ka=31.5\n"},
        FingerprintRowCase{"EmptyBreakingCurrentLeftOut",
                           WithColumn(kSingleHeader, "breaking_ka") + "132,100,33,10,10,0,\n", "ok",
                           kFingerprintSingle + "10\nCheck1=0\n" + kVersionLine},
        // The inputs of a stopped case are known: it has its fingerprint.
        FingerprintRowCase{"Stopped", kSingleHeader + "0,100,33,10,10,0\n", "DivideByZero",
                           "Text1=0\nText2=100\nText3=33\nText9=10\nText7=10\nCheck1=0\n" + kVersionLine},
        FingerprintRowCase{"NotANumberAsTyped", kSingleHeader + "132,100,33,10,10%,0\n", "ConversionFailed",
                           kFingerprintSingle + "10%\nCheck1=0\n" + kVersionLine},
        FingerprintRowCase{"BadBreakingCurrent", WithColumn(kSingleHeader, "breaking_ka") + "132,100,33,10,10,0,-4\n",
                           "BadBreakingCurrent",
                           kFingerprintSingle + "10\nCheck1=0\n" + kVersionLine + "breaking_ka=-4\n"},
        // No sheet shows a box that is neither ticked nor not.
        FingerprintRowCase{"IgnoreSourceNoBox", kSingleHeader + "132,100,33,10,10,yes\n", "ConversionFailed", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Under --decimal-comma a stopped case never shares its fingerprint with a
// computed one: "12.5" and "1.500" hold no number there, and are not the
// 12,5 and 1,500 of the rows beside them, nor 1.500 in a "." file.
TEST(CasesFingerprint, StoppedAndComputedDifferUnderTheDecimalComma) {
    const std::string input =
        "name;primary_kv;source_mva;secondary_kv;rating_mva;impedance_pct\n"
        "A;132;100;33;10;12,5\nB;132;100;33;10;12.5\nE;132;1.500;33;10;12,5\nF;132;1,500;33;10;12,5\n";
    const Table table = ReadTable(RunFingerprint(input, true, ",", ';').output, ';');
    ASSERT_EQ(table.rows.size(), 4u);
    EXPECT_EQ(table.At(0, "status"), "ok");
    EXPECT_EQ(table.At(1, "status"), "ConversionFailed");
    EXPECT_EQ(table.At(2, "status"), "ConversionFailed");
    EXPECT_EQ(table.At(3, "status"), "ok");
    EXPECT_NE(table.At(0, "fingerprint"), table.At(1, "fingerprint"));
    EXPECT_NE(table.At(2, "fingerprint"), table.At(3, "fingerprint"));
    const Table point = ReadTable(
        RunFingerprint("primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct\n132,1.500,33,10,12.5\n", true)
            .output);
    EXPECT_NE(point.At(0, "fingerprint"), table.At(2, "fingerprint"));
    EXPECT_EQ(point.At(0, "fingerprint"), table.At(3, "fingerprint"));
}

// With every question, the fingerprint is the last column added.
TEST(CasesFingerprint, FollowsTheOtherAnswers) {
    const std::string input = WithColumn(kPairHeader, "breaking_ka") + "132,100,33,10,10,10,10,0,1\n";
    MemorySource source(input);
    CsvReader reader(source, ',');
    StringSink sink;
    CsvWriter writer(sink, ',');
    RunCases(reader, writer, {.one_out = true, .iec = true, .fingerprint = true});
    const Table table = ReadTable(sink.text);
    ASSERT_GE(table.header.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(table.header.end() - 6, table.header.end()),
              (std::vector<std::string>{"iec_duty", "duty_pct", "duty", "fingerprint", "status", "message"}));
}

// An earlier output keeps its fingerprint column where it stands and fills
// it anew, asked or not (its inputs may have been changed since); a column
// of that name in any other input is the user's own, passed through, and
// refused where --fingerprint would write over it.
TEST(CasesFingerprint, FilledInPlaceInAnEarlierOutput) {
    const std::string earlier =
        "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,fingerprint,ignore_source,fault_mva,"
        "secondary_ka,primary_ka,status,message\n"
        "132,100,33,10,12.5,0123456789,0,1,2,3,ok,\n";
    const std::string expected =
        "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,fingerprint,ignore_source,fault_mva,"
        "secondary_ka,primary_ka,status,message\n"
        "132,100,33,10,12.5," +
        FingerprintOf(kFingerprintSingle + "12.5\nCheck1=0\n" + kVersionLine) +
        ",0,44.4444444444444,0.777598930023872,0.194399732505968,ok,\n";
    EXPECT_EQ(RunFingerprint(earlier, false).output, expected);
    EXPECT_EQ(RunFingerprint(earlier, true).output, expected);

    const std::string users_own = "fingerprint," + kSingleHeader + "smudged,132,100,33,10,10,0\n";
    EXPECT_EQ(ReadTable(RunFingerprint(users_own, false).output).At(0, "fingerprint"), "smudged");
    try {
        RunFingerprint(users_own, true);
        FAIL() << "the input's own fingerprint column written over";
    } catch (const CsvError& error) {
        EXPECT_EQ(error.line, 1u);
        EXPECT_THAT(error.what, HasSubstr("the input has a column fingerprint of its own"));
    }
}

// Through the program: --fingerprint as in-process, and in the help.
TEST_F(ProgramTest, Fingerprint) {
    const std::string input =
        WithColumn(kSingleHeader, "breaking_ka") + "132,100,33,10,10,0,25\n" + "0,100,33,10,10,0,25\n";
    const Process ran = Execute({"--fingerprint", "-"}, input);
    EXPECT_EQ(ran.status, 1) << ran.err;
    EXPECT_EQ(ran.out, RunFingerprint(input, true).output);
    // The manual's example (docs/calculation-sheet.md) with a breaking current of 25 kA.
    EXPECT_EQ(ReadTable(ran.out).At(0, "fingerprint"),
              FingerprintOf(kFingerprintSingle + "10\nCheck1=0\n" + kVersionLine + "breaking_ka=25\n"));

    const Process help = Execute({"--help"});
    for (const char* text : {"      --fingerprint", "with --fingerprint"}) EXPECT_THAT(help.out, HasSubstr(text));
}

}  // namespace
}  // namespace batch
