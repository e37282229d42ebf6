// The currents of IEC 60909 beside a row's results (--iec): their columns,
// the optional inputs read from a row, and a row whose input cannot be used.

#include <variant>

#include "batch/answers.h"
#include "calc/case_inputs.h"
#include "calc/iec60909.h"
#include "tests/batch_test_support.h"

namespace batch {
namespace {

// Runs one in-memory CSV text through RunCases and keeps both the counts and the written text. The
// reader and the writer share one delimiter, so a ';' input comes back with ';' and must be read
// back with it. The separator is the decimal separator handed to RunCases: '.' unless a test asks
// for ','.
Ran RunIec(std::string_view input, bool iec, bool one_out = false, std::string_view separator = ".",
           char delimiter = ',') {
    MemorySource source(input);
    CsvReader reader(source, delimiter);
    StringSink sink;
    CsvWriter writer(sink, delimiter);
    Ran ran;
    // Designated initializers must follow the declaration order of the options struct. iec
    // switches on the IEC columns; one_out is passed as given.
    ran.counts = RunCases(reader, writer, {.separator = separator, .one_out = one_out, .iec = iec});
    ran.output = sink.text;
    return ran;
}

// The ten figure columns that single and pair rows both carry; the pair's iec_min_one_out_ka is
// checked apart from them. Their order here is the order the columns test expects in the output.
const std::vector<std::string> kIecFigures = {"iec_max_ka", "iec_max_mva", "iec_min_ka", "iec_min_mva", "kappa",
                                              "ip_ka",      "ith_ka",      "tau_ms",     "idc_pct",     "ib_asym_ka"};
// These columns appear only when the row has a breaking_ka column. Without it the test requires
// them to be absent from the header, not merely blank.
const std::vector<std::string> kIecDuty = {"iec_duty_pct", "making_duty_pct", "iec_duty"};

// A row of a case: the page's inputs, then optional columns by name.
struct IecRowCase {
    const char* name;
    // Selects the pair header and results, and makes CaseOf read a second transformer from the
    // sixth and seventh input fields.
    bool pair;
    std::string inputs;                                         // primary_kv ... impedance(2)_pct, ignore_source
    // Appended in this order to both the header and the row, so each column and its field stay
    // aligned.
    std::vector<std::pair<std::string, std::string>> optional;  // column, field
    // The expected status; "BadIecInput" sends the test down the branch where every IEC figure
    // must be blank.
    const char* status;
    std::string message;                  // the whole message; empty for none
    // A listed column must be blank whatever the core works out, and every other figure must be
    // non-blank. The list therefore names exactly the figures the row cannot give.
    std::vector<std::string> empty = {};  // IEC columns left empty
    // The expected iec_duty verdict; in a BadIecInput row it is instead the expected verdict of
    // the method's own duty column.
    const char* iec_duty = "";            // with breaking_ka
};

// gtest calls this to print a parameter, so a failure shows the case's name rather than the
// struct's bytes.
void PrintTo(const IecRowCase& c, std::ostream* os) { *os << c.name; }

// The IEC case of the row's inputs, as the test writes them.
calc::IecCase CaseOf(const IecRowCase& c) {
    // Every comma-separated field is parsed with std::stod, so the inputs must hold numbers only.
    // For kSubstationPair this gives primary 132 kV, source 2500 MVA, secondary 33 kV and both
    // transformers {30, 10}.
    std::vector<double> v;
    std::stringstream in(c.inputs);
    for (std::string field; std::getline(in, field, ',');) v.push_back(std::stod(field));
    calc::IecCase iec{.primary_kv = v[0], .source_mva = v[1], .secondary_kv = v[2], .transformer1 = {v[3], v[4]}};
    if (c.pair) iec.transformer2 = calc::IecTransformer{v[5], v[6]};
    return iec;
}

std::string Header(const IecRowCase& c) {
    std::string header = c.pair ? kPairHeader : kSingleHeader;
    // Drops the header's last character, the line end, so the optional names join the header line;
    // the return puts the line end back.
    header.pop_back();
    for (const auto& [column, field] : c.optional) header += "," + column;
    return header + "\n";
}

// For kSubstationOne with the field 20 under xr_t, this gives "132,2500,33,30,10,0,20".
std::string Row(const IecRowCase& c) {
    std::string row = c.inputs;
    for (const auto& [column, field] : c.optional) row += "," + field;
    return row + "\n";
}

class IecRowTest : public testing::TestWithParam<IecRowCase> {};

// Each figure is the core's own, written with the digits of a result; the
// method's results stand beside them whatever the IEC inputs hold.
TEST_P(IecRowTest, GivesTheCoresFiguresToTheDigit) {
    const IecRowCase& c = GetParam();
    // The whole input is one header line and one data row, so exactly one output row is expected.
    const Ran ran = RunIec(Header(c) + Row(c), true);
    const Table table = ReadTable(ran.output);
    ASSERT_EQ(table.rows.size(), 1u) << ran.output;
    EXPECT_EQ(table.At(0, "status"), c.status);
    EXPECT_EQ(table.At(0, "message"), c.message);

    // The same inputs, without the optional columns, are run through RunText. Each method result
    // must match that run, so neither the IEC columns nor bad IEC input may change the method's
    // own figures.
    std::string plain_header = c.pair ? kPairHeader : kSingleHeader;
    const Table plain = ReadTable(RunText(plain_header + c.inputs + "\n").output);
    for (const std::string& column : c.pair ? kPairResults : kSingleResults) {
        EXPECT_EQ(table.At(0, column), plain.At(0, column)) << column;
    }

    // A row whose IEC input cannot be used keeps the method's results but leaves every IEC figure
    // blank; the core is not run for it here.
    if (std::string_view(c.status) == "BadIecInput") {
        for (const std::string& column : kIecFigures) EXPECT_EQ(table.At(0, column), "") << column;
        // This method's duty is one of its results: it stands.
        const bool breaking = std::any_of(c.optional.begin(), c.optional.end(),
                                          [](const auto& column) { return column.first == "breaking_ka"; });
        // With a rating, the IEC duty columns are still written, but blank, while the method's own
        // duty and verdict are filled. Here iec_duty holds the expected verdict of that own duty.
        if (breaking) {
            for (const std::string& column : kIecDuty) EXPECT_EQ(table.At(0, column), "") << column;
            EXPECT_EQ(table.At(0, "duty"), c.iec_duty);
            EXPECT_NE(table.At(0, "duty_pct"), "");
        }
        return;
    }
    // Builds the options the output should reflect by reading each optional field the way the
    // program does. The core is then run on those options.
    calc::IecOptions options;
    bool breaking = false;
    for (const auto& [column, field] : c.optional) {
        // breaking_ka is set directly from the field and skips the lookup below; it drives the
        // duty checks at the end.
        if (column == "breaking_ka") {
            breaking = true;
            options.breaking_ka = std::stod(field);
            continue;
        }
        // The column an input reads under depends on the row's shape: a pair names its X/R columns
        // xr_t1 and xr_t2. So xr_t matches no input in a pair and sets nothing, as
        // PairIgnoresTheOnesColumn expects.
        for (const calc::IecInput input : calc::kIecOptionalInputs) {
            if (calc::IecColumnName(input, c.pair) == column) {
                // A nullopt means the field was read into options. Every field here must be
                // readable, because BadIecInput rows have already returned.
                ASSERT_EQ(calc::ReadIecOption(options, input, field, "."), std::nullopt) << column;
            }
        }
    }
    // CaseOf and the parsed options describe the same row, and the core must give a result, not an
    // error, for every ok row.
    const calc::IecOutcome outcome = calc::RunIec60909(CaseOf(c), options, ".");
    ASSERT_TRUE(std::holds_alternative<calc::IecResult>(outcome));
    const calc::IecResult& r = std::get<calc::IecResult>(outcome);
    // A missing figure becomes the blank the writer leaves, and a present one goes through the
    // same number-to-text routine. The comparisons are therefore exact strings.
    const auto text = [](std::optional<double> x) { return x ? calc::TextFromNumber(*x, ".") : std::string(); };
    const std::map<std::string, std::string> expected = {
        {"iec_max_ka", text(r.max.ik_ka)},  {"iec_max_mva", text(r.max.sk_mva)},
        {"iec_min_ka", text(r.min.ik_ka)},  {"iec_min_mva", text(r.min.sk_mva)},
        {"kappa", text(r.kappa.value)},     {"ip_ka", text(r.ip_ka.value)},
        {"ith_ka", text(r.ith_ka.value)},   {"tau_ms", text(r.tau_ms.value)},
        {"idc_pct", text(r.idc_pct.value)}, {"ib_asym_ka", text(r.ib_asym_ka.value)}};
    for (const auto& [column, figure] : expected) {
        // A column listed in c.empty must be blank even if the core gave a figure, as
        // SourceIgnored needs.
        const bool left_empty = std::find(c.empty.begin(), c.empty.end(), column) != c.empty.end();
        EXPECT_EQ(table.At(0, column), left_empty ? "" : figure) << column;
        if (!left_empty) {
            EXPECT_NE(figure, "") << column;
        }
    }
    // A pair must report which transformer, when out, gives the minimum; iec_min_one_out_ka is
    // that case's minimum alone.
    if (c.pair) {
        ASSERT_TRUE(r.min_one_out);
        EXPECT_EQ(table.At(0, "iec_min_one_out_ka"), text(r.min_alone[*r.min_one_out].ik_ka));
    }
    // Without breaking_ka the duty columns must be absent from the header altogether, and the test
    // ends there.
    if (!breaking) {
        for (const std::string& column : kIecDuty) {
            EXPECT_EQ(std::count(table.header.begin(), table.header.end(), column), 0) << column;
        }
        return;
    }
    // An ib_ka of 10 kA against a breaking_ka of 12.5 would be written as 80.
    EXPECT_EQ(table.At(0, "iec_duty_pct"), text(100 * r.ib_ka / *options.breaking_ka));
    // The making duty is blank when ip_ka has no figure. When ip_ka has one, making_ka's value is
    // dereferenced, so the core is relied on to give that value too.
    const std::string making = r.ip_ka.value ? text(100 * *r.ip_ka.value / *r.making_ka.value) : "";
    EXPECT_EQ(table.At(0, "making_duty_pct"), making);
    EXPECT_EQ(table.At(0, "iec_duty"), c.iec_duty);
}

// The substation of the manual (docs/iec60909.md): 132/33 kV, 2 x 30 MVA at 10 %, 2,500 MVA.
const std::string kSubstationPair = "132,2500,33,30,10,30,10,0";
// The same substation with one transformer. The last field is ignore_source: 0 here, against 1 in
// SourceIgnored.
const std::string kSubstationOne = "132,2500,33,30,10,0";
// The figures the cases expect blank when a row gives its transformers no X/R: kappa and
// everything after it.
const std::vector<std::string> kNeedXr = {"kappa", "ip_ka", "ith_ka", "tau_ms", "idc_pct", "ib_asym_ka"};
// The figures expected blank even with X/R given, unless t_min_s is given as well, as in
// OneEveryOption.
const std::vector<std::string> kNeedTMin = {"idc_pct", "ib_asym_ka"};

// Without a name generator gtest numbers these cases; PrintTo supplies the name in failure output.
INSTANTIATE_TEST_SUITE_P(
    Rows, IecRowTest,
    testing::Values(
        IecRowCase{"OneWithoutOptions", false, kSubstationOne, {}, "ok", "", kNeedXr},
        IecRowCase{"OneWithXr", false, kSubstationOne, {{"xr_t", "20"}}, "ok", "", kNeedTMin},
        IecRowCase{"OneEveryOption",
                   false,
                   kSubstationOne,
                   {{"xr_t", "20"},
                    {"rx_source", "0.15"},
                    {"source_min_mva", "1500"},
                    {"hv_rated_kv", "132"},
                    {"lv_rated_kv", "34.5"},
                    {"frequency_hz", "60"},
                    {"tk_s", "0.5"},
                    {"t_min_s", "0.04"},
                    {"breaker_tau_ms", "60"}},
                   "ok",
                   ""},
        // Blanks are an empty field: the standard's default.
        IecRowCase{
            "BlankOptionsAreDefaults", false, kSubstationOne, {{"xr_t", " "}, {"frequency_hz", ""}}, "ok", "", kNeedXr},
        IecRowCase{"LowVoltageTolerance",
                   false,
                   "11,500,0.4,1,6,0",
                   {{"xr_t", "12"}, {"lv_tolerance_pct", "6"}},
                   "ok",
                   "",
                   kNeedTMin},
        IecRowCase{"PairWithBothXr", true, kSubstationPair, {{"xr_t1", "20"}, {"xr_t2", "20"}}, "ok", "", kNeedTMin},
        IecRowCase{"PairWithOneXr", true, kSubstationPair, {{"xr_t1", "20"}}, "ok", "", kNeedXr},
        // The pair's X/R columns are xr_t1 and xr_t2: xr_t is a column of its own.
        IecRowCase{"PairIgnoresTheOnesColumn", true, kSubstationPair, {{"xr_t", "20"}}, "ok", "", kNeedXr},
        // The verdict on the larger of the breaking and the making duty.
        IecRowCase{"DutyWithin",
                   true,
                   kSubstationPair,
                   {{"xr_t1", "20"}, {"xr_t2", "20"}, {"breaking_ka", "12.5"}},
                   "ok",
                   "",
                   kNeedTMin,
                   "within"},
        IecRowCase{"DutyCloseAboveNinety",
                   true,
                   kSubstationPair,
                   {{"xr_t1", "20"}, {"xr_t2", "20"}, {"breaking_ka", "10"}},
                   "ok",
                   "",
                   kNeedTMin,
                   "close"},
        IecRowCase{"DutyExceeds", true, kSubstationPair, {{"breaking_ka", "9"}}, "ok", "", kNeedXr, "exceeds"},
        IecRowCase{"MakingDecides",
                   true,
                   kSubstationPair,
                   {{"xr_t1", "20"}, {"xr_t2", "20"}, {"breaking_ka", "12.5"}, {"making_ka", "25"}},
                   "ok",
                   "",
                   kNeedTMin,
                   "close"},
        // A source ignored has no network for the standard.
        IecRowCase{"SourceIgnored",
                   false,
                   "132,2500,33,30,10,1",
                   {{"xr_t", "20"}},
                   "ok",
                   "",
                   {"iec_max_ka", "iec_max_mva", "iec_min_ka", "iec_min_mva", "kappa", "ip_ka", "ith_ka", "tau_ms",
                    "idc_pct", "ib_asym_ka"}},
        // An input that cannot be used names its column with its advice.
        IecRowCase{"NotANumber",
                   false,
                   kSubstationOne,
                   {{"xr_t", "high"}},
                   "BadIecInput",
                   "the column xr_t cannot be used for IEC 60909: Type a number, such as 12.5."},
        IecRowCase{"UnitTyped",
                   false,
                   kSubstationOne,
                   {{"hv_rated_kv", "132 kV"}},
                   "BadIecInput",
                   "the column hv_rated_kv cannot be used for IEC 60909: Type the number alone, without its unit."},
        IecRowCase{"OtherSeparator",
                   false,
                   kSubstationOne,
                   {{"tk_s", "\"0,5\""}},
                   "BadIecInput",
                   "the column tk_s cannot be used for IEC 60909: Use the point as the decimal separator, as in 12.5."},
        IecRowCase{"Frequency",
                   true,
                   kSubstationPair,
                   {{"frequency_hz", "55"}},
                   "BadIecInput",
                   "the column frequency_hz cannot be used for IEC 60909: Type 50 or 60: the system frequency in Hz."},
        IecRowCase{"Tolerance",
                   false,
                   "11,500,0.4,1,6,0",
                   {{"lv_tolerance_pct", "8"}},
                   "BadIecInput",
                   "the column lv_tolerance_pct cannot be used for IEC 60909: Type 6 or 10: the low-voltage "
                   "tolerance class, +6 % or +10 %."},
        IecRowCase{"DutyOfThisMethodStands",
                   false,
                   kSubstationOne,
                   {{"xr_t", "\"20,5\""}, {"breaking_ka", "9"}},
                   "BadIecInput",
                   "the column xr_t cannot be used for IEC 60909: Use the point as the decimal separator, as in 12.5.",
                   {},
                   "within"},
        IecRowCase{"SecondTransformersXr",
                   true,
                   kSubstationPair,
                   {{"xr_t1", "20"}, {"xr_t2", "-3"}},
                   "BadIecInput",
                   "the column xr_t2 cannot be used for IEC 60909: Type a number greater than zero."},
        IecRowCase{"MinimumAboveTheSource",
                   false,
                   kSubstationOne,
                   {{"source_min_mva", "3000"}},
                   "BadIecInput",
                   "the column source_min_mva cannot be used for IEC 60909: The minimum source level cannot exceed "
                   "the source level: type one no greater, or leave it empty."}));

// The columns' order: the results, each transformer alone, the standard's
// figures with its duty last, then this method's duty, status and message.
TEST(IecColumnsTest, StandAfterTheResultsAndBeforeTheDuty) {
    // The pair header with breaking_ka appended; the row gives that column 25, and both one_out
    // and iec are switched on.
    const std::string header = kPairHeader.substr(0, kPairHeader.size() - 1) + ",breaking_ka\n";
    const Table table = ReadTable(RunIec(header + kSubstationPair + ",25\n", true, true).output);
    // Only the header's last columns are compared, so input columns before kPairResults can change
    // without affecting this test.
    std::vector<std::string> tail = kPairResults;
    tail.insert(tail.end(), {"t1_alone_mva",
                             "t1_alone_ka",
                             "t2_alone_mva",
                             "t2_alone_ka",
                             "iec_max_ka",
                             "iec_max_mva",
                             "iec_min_ka",
                             "iec_min_mva",
                             "iec_min_one_out_ka",
                             "kappa",
                             "ip_ka",
                             "ith_ka",
                             "tau_ms",
                             "idc_pct",
                             "ib_asym_ka",
                             "iec_duty_pct",
                             "making_duty_pct",
                             "iec_duty",
                             "duty_pct",
                             "duty",
                             "status",
                             "message"});
    // Keeps the subtraction below from running before the header's start when the header is
    // shorter than the tail.
    ASSERT_GE(table.header.size(), tail.size());
    EXPECT_EQ(
        std::vector<std::string>(table.header.end() - static_cast<std::ptrdiff_t>(tail.size()), table.header.end()),
        tail);
}

// The 132/33 kV substation, transformer X/R 20: the standard's maximum is
// 9.1 % above this method's 8.47 kA.
TEST(IecColumnsTest, SubstationExample) {
    // Both transformers get X/R 20. With 9.24 and 8.47, 100 * (9.24 / 8.47 - 1) is about 9.09,
    // which is within 0.05 of 9.1.
    const std::string header = kPairHeader.substr(0, kPairHeader.size() - 1) + ",xr_t1,xr_t2\n";
    const Table table = ReadTable(RunIec(header + kSubstationPair + ",20,20\n", true).output);
    const double method = std::stod(table.At(0, "secondary_ka"));
    const double standard = std::stod(table.At(0, "iec_max_ka"));
    EXPECT_NEAR(method, 8.47, 0.005);
    EXPECT_NEAR(standard, 9.24, 0.005);
    EXPECT_NEAR(100 * (standard / method - 1), 9.1, 0.05);
}

// Numbers read and written with the decimal comma.
TEST(IecColumnsTest, DecimalComma) {
    // Semicolon-delimited input with the decimal comma in tk_s's 0,5. RunIec gets ',' as the
    // separator and ';' as the delimiter, and ReadTable must be given ';' to read the output back.
    const std::string input =
        "primary_kv;source_mva;secondary_kv;rating_mva;impedance_pct;xr_t;tk_s\n132;2500;33;30;10;20;0,5\n";
    const Table table = ReadTable(RunIec(input, true, false, ",", ';').output, ';');
    EXPECT_EQ(table.At(0, "status"), "ok");
    // ith_ka has a figure here because xr_t is given, and its text must carry a comma and no
    // point.
    EXPECT_NE(table.At(0, "ith_ka").find(','), std::string::npos);
    EXPECT_EQ(table.At(0, "ith_ka").find('.'), std::string::npos);
}

// An earlier output of --iec fed back with --iec: its columns keep their
// places and get new figures.
TEST(IecColumnsTest, EarlierOutputIsFilledInAgain) {
    // The first run adds the IEC columns after the input's own. The second run sees them as an
    // earlier output and must write the same text byte for byte.
    const Ran first =
        RunIec(kSingleHeader.substr(0, kSingleHeader.size() - 1) + ",xr_t\n" + kSubstationOne + ",20\n", true);
    const Ran again = RunIec(first.output, true);
    EXPECT_EQ(again.output, first.output);
}

// An earlier output asked for the IEC figures gets them where a fresh run
// writes them: before the duty's columns, not after.
TEST(IecColumnsTest, AddedToAnEarlierOutputWhereAFreshRunHasThem) {
    const std::string input =
        kSingleHeader.substr(0, kSingleHeader.size() - 1) + ",breaking_ka\n" + kSubstationOne + ",31.5\n";
    // A run without --iec, fed back with --iec, must match a direct --iec run. The IEC columns
    // must therefore land before the duty columns that breaking_ka brings.
    EXPECT_EQ(RunIec(RunIec(input, false).output, true).output, RunIec(input, true).output);
}

// input is a header line alone; what is a part of the error's text, matched with HasSubstr.
struct IecHeaderCase {
    const char* name;
    std::string input;
    bool iec;
    const char* what;
};

void PrintTo(const IecHeaderCase& c, std::ostream* os) { *os << c.name; }

class IecHeaderTest : public testing::TestWithParam<IecHeaderCase> {};

TEST_P(IecHeaderTest, StopsTheRun) {
    const IecHeaderCase& c = GetParam();
    try {
        RunIec(c.input, c.iec);
        FAIL() << "no error";
    } catch (const CsvError& error) {
        EXPECT_EQ(error.line, 1u);
        EXPECT_THAT(error.what, HasSubstr(c.what));
    }
}

// Columns are counted from 1, so in OptionNamedTwice the repeated xr_t stands at 6 and 7.
INSTANTIATE_TEST_SUITE_P(
    Headers, IecHeaderTest,
    testing::Values(
        IecHeaderCase{"EarlierIecOutputWithoutTheOption",
                      "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,fault_mva,secondary_ka,primary_ka,"
                      "iec_max_ka,iec_max_mva,iec_min_ka,iec_min_mva,kappa,ip_ka,ith_ka,tau_ms,idc_pct,ib_asym_ka,"
                      "status,message\n",
                      false,
                      "the input is an earlier output with the columns iec_max_ka, iec_max_mva, iec_min_ka, "
                      "iec_min_mva, kappa, ip_ka, ith_ka, tau_ms, idc_pct and ib_asym_ka, which this run would leave "
                      "with their old numbers beside new results: give --iec to work them out afresh, or remove them"},
        IecHeaderCase{"EarlierIecDutyWithoutTheRating",
                      "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,fault_mva,secondary_ka,primary_ka,"
                      "iec_max_ka,iec_max_mva,iec_min_ka,iec_min_mva,kappa,ip_ka,ith_ka,tau_ms,idc_pct,ib_asym_ka,"
                      "iec_duty_pct,making_duty_pct,iec_duty,status,message\n",
                      true,
                      "the columns iec_duty_pct, making_duty_pct and iec_duty, which this run would leave with "
                      "their old numbers beside new results: add breaking_ka, or remove them"},
        // kappa beside an earlier output's results, without the other IEC
        // answers, is the user's own.
        IecHeaderCase{"FigureOfItsOwnInAnEarlierOutput",
                      "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,kappa,fault_mva,secondary_ka,"
                      "primary_ka,status,message\n",
                      true,
                      "the input is an earlier output, but its column kappa stands without the rest of its answers "
                      "(iec_max_ka, iec_max_mva, iec_min_ka, iec_min_mva, kappa, ip_ka, ith_ka, tau_ms, idc_pct and "
                      "ib_asym_ka), so it is a column of your own"},
        IecHeaderCase{"OptionNamedTwice", "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,xr_t,xr_t\n",
                      true, "the column xr_t is named twice (columns 6 and 7)"},
        IecHeaderCase{"FiguresOfItsOwn", "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,kappa\n", true,
                      "the input has a column kappa of its own"}));

// Without --iec the optional columns are the input's own, passed through.
TEST(IecColumnsTest, WithoutTheOptionNothingIsAdded) {
    // xr_t holds "x", which --iec would refuse. Without --iec the row is ok and the field is
    // copied unchanged.
    const std::string input = kSingleHeader.substr(0, kSingleHeader.size() - 1) + ",xr_t\n" + kSubstationOne + ",x\n";
    const Ran ran = RunIec(input, false);
    const Table table = ReadTable(ran.output);
    EXPECT_EQ(table.At(0, "xr_t"), "x");
    EXPECT_EQ(table.At(0, "status"), "ok");
    // No IEC column is added to the header.
    EXPECT_EQ(std::count(table.header.begin(), table.header.end(), "iec_max_ka"), 0);
}

}  // namespace
}  // namespace batch
