// The cases of faultlevel-batch in-process: the window's texts, where a case
// stops, columns passed through, input refused, the decimal separator.

#include "tests/batch_test_support.h"

namespace batch {
namespace {

// ---- the window's texts ----

struct ExampleCase {
    // Label only: the PrintTo overload below prints it, so a failing case shows this name rather
    // than its input text.
    const char* name;
    // The whole CSV text handed to RunText, header included; each case here holds exactly one data
    // row, which the test asserts.
    std::string input;
    // Maps a result column to its expected output text. Only the columns listed are compared, so a
    // case may check just fault_mva and leave the currents unchecked.
    std::map<std::string, std::string> results;
};

// Googletest finds this overload by argument lookup and uses it whenever it prints a parameter in
// a failure message, so the long input strings stay out of the log.
void PrintTo(const ExampleCase& c, std::ostream* os) { *os << c.name; }

// Empty fixture: each instance only needs GetParam() to reach its ExampleCase.
class ExampleTest : public testing::TestWithParam<ExampleCase> {};

TEST_P(ExampleTest, GivesTheWindowsTexts) {
    // Runs the batch in-process and parses its output back into a table, so the checks compare
    // field values rather than CSV quoting.
    const Ran ran = RunText(GetParam().input);
    const Table table = ReadTable(ran.output);
    ASSERT_EQ(table.rows.size(), 1u);
    // Each expected column is looked up by name, so the check does not depend on where the result
    // columns land; streaming the column name shows which one failed.
    for (const auto& [column, text] : GetParam().results) EXPECT_EQ(table.At(0, column), text) << column;
    // A worked case must end ok with an empty message and add nothing to the stopped count, so a
    // stop anywhere in the row fails here even when the listed results match.
    EXPECT_EQ(table.At(0, "status"), "ok");
    EXPECT_EQ(table.At(0, "message"), "");
    EXPECT_EQ(ran.counts.stopped, 0u);
}

// The expected texts fit plain arithmetic. For Single, a 10 MVA transformer at 10% gives 100 MVA,
// and with the 100 MVA source 1/(1/100+1/100) = 50 MVA; 50/(√3 × 33) ≈ 0.8748 kA on the secondary,
// times 33/132 ≈ 0.2187 kA on the primary. With ignore_source ticked the fault level is the
// transformer's 100 MVA alone, doubling each current. In PairUnequalRatings the 200 MVA and 100
// MVA transformers give 300 MVA, then 75 MVA with the source, and share 1.3122 kA as 2:1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExampleTest,
    testing::Values(
        ExampleCase{"Single",
                    kSingleHeader + "132,100,33,10,10,0\n",
                    {{"fault_mva", "50"}, {"secondary_ka", "0.874798796276856"}, {"primary_ka", "0.218699699069214"}}},
        ExampleCase{"SingleIgnoringSource",
                    kSingleHeader + "132,100,33,10,10,1\n",
                    {{"fault_mva", "100"}, {"secondary_ka", "1.74959759255371"}, {"primary_ka", "0.437399398138427"}}},
        // Blanks around ignore_source too.
        ExampleCase{"IgnoreSourceBlanks",
                    kSingleHeader + "132,100,33,10,10,\t1 \n",
                    {{"fault_mva", "100"}, {"secondary_ka", "1.74959759255371"}, {"primary_ka", "0.437399398138427"}}},
        ExampleCase{"NotIgnoringSourceBlanks",
                    kSingleHeader + "132,100,33,10,10, 0\n",
                    {{"fault_mva", "50"}, {"secondary_ka", "0.874798796276856"}, {"primary_ka", "0.218699699069214"}}},
        // Blanks around a number are ignored, as in the window; an exponent reads.
        ExampleCase{"BlanksAndExponent",
                    kSingleHeader + " 132 ,1E2, 33,1.0e1,10 ,\n",
                    {{"fault_mva", "50"}, {"secondary_ka", "0.874798796276856"}, {"primary_ka", "0.218699699069214"}}},
        // Ticked boxes as spreadsheets write them, in any case.
        ExampleCase{"IgnoreSourceTrue", kSingleHeader + "132,100,33,10,10,TRUE\n", {{"fault_mva", "100"}}},
        ExampleCase{"IgnoreSourceWahr", kSingleHeader + "132,100,33,10,10,Wahr\n", {{"fault_mva", "100"}}},
        ExampleCase{"IgnoreSourceVrai", kSingleHeader + "132,100,33,10,10, vrai \n", {{"fault_mva", "100"}}},
        ExampleCase{"IgnoreSourceFalse", kSingleHeader + "132,100,33,10,10,FALSE\n", {{"fault_mva", "50"}}},
        ExampleCase{"IgnoreSourceFalsch", kSingleHeader + "132,100,33,10,10,falsch\n", {{"fault_mva", "50"}}},
        ExampleCase{"IgnoreSourceFaux", kSingleHeader + "132,100,33,10,10,FAUX\n", {{"fault_mva", "50"}}},
        ExampleCase{"NoIgnoreSourceColumn",
                    "rating_mva,impedance_pct,secondary_kv,source_mva,primary_kv\n10,10,33,100,132\n",
                    {{"fault_mva", "50"}, {"secondary_ka", "0.874798796276856"}, {"primary_ka", "0.218699699069214"}}},
        ExampleCase{"Pair",
                    kPairHeader + "132,100,33,10,10,10,10,0\n",
                    {{"fault_mva", "66.6666666666667"},
                     {"secondary_ka", "1.16639839503581"},
                     {"t1_secondary_ka", "0.583199197517905"},
                     {"t2_secondary_ka", "0.583199197517905"},
                     {"t1_primary_ka", "0.145799799379476"},
                     {"t2_primary_ka", "0.145799799379476"}}},
        ExampleCase{"PairIgnoringSource",
                    kPairHeader + "132,100,33,10,10,10,10,1\n",
                    {{"fault_mva", "200"}, {"secondary_ka", "3.49919518510743"}}},
        ExampleCase{"PairUnequalRatings",
                    kPairHeader + "132,100,33,20,10,10,10,\n",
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
    // Single layout: the input columns as read, then fault_mva, secondary_ka, primary_ka, status
    // and an empty message, which leaves the row ending in a comma.
    EXPECT_EQ(RunText(kSingleHeader + "132,100,33,10,10,0\n").output,
              "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,ignore_source,"
              "fault_mva,secondary_ka,primary_ka,status,message\n"
              "132,100,33,10,10,0,50,0.874798796276856,0.218699699069214,ok,\n");
    // Pair layout: after the combined fault_mva and secondary_ka, each transformer's secondary
    // current precedes its primary current, t1 before t2.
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
    // Every result column is already in this header, scattered among input and pass-through
    // columns, so nothing is appended and the header comes back unchanged; note is a column the
    // program does not read.
    const Ran ran = RunText(
        "message,primary_kv,fault_mva,source_mva,secondary_kv,rating_mva,impedance_pct,status,note,"
        "primary_ka,secondary_ka\n"
        "old words,132,999,100,33,10,10,ConversionFailed,keep,9,9\n"
        "old words,132,999,100,33,10,,ok,keep,9,9\n");
    // Row one held stale 999, 9 and ConversionFailed, and it gets fresh results with ok and an
    // empty message. Row two has an empty impedance_pct. Its stop clears fault_mva and both
    // currents rather than keeping 999 and 9, and only the status and message are written.
    EXPECT_EQ(ran.output,
              "message,primary_kv,fault_mva,source_mva,secondary_kv,rating_mva,impedance_pct,status,note,"
              "primary_ka,secondary_ka\n"
              ",132,50,100,33,10,10,ok,keep,0.218699699069214,0.874798796276856\n"
              "the column impedance_pct holds no number: write a number in it,132,,100,33,10,,ConversionFailed,"
              "keep,,\n");
    // Both rows count as cases, but only the second counts as stopped.
    EXPECT_EQ(ran.counts.cases, 2u);
    EXPECT_EQ(ran.counts.stopped, 1u);
}

// ---- where a case stops ----

struct StopCase {
    // Names the instance; PrintTo prints it.
    const char* name;
    // true picks kPairHeader and the pair's result columns; false picks the single ones.
    bool pair;
    // One data row without its line end. The test adds the header and the newline, and WindowTexts
    // splits the same text into fields.
    std::string row;
    // Compared whole against the output's status column.
    const char* status;
    // Compared whole, so any change of wording in the program's messages fails the case.
    const char* message;
    // Each column named here must be non-empty and equal the window's text; every other result
    // column must be empty.
    std::vector<std::string> reached;  // result columns written before the stop
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopTest : public testing::TestWithParam<StopCase> {};

// The window's own run on the same texts, for the results written before the stop.
std::map<std::string, std::string> WindowTexts(bool pair, const std::vector<std::string>& row) {
    // Window fields in kSingleHeader's input order (primary, source, secondary, rating,
    // impedance), so row[i] lands in the field that column feeds.
    static const char* const kSingleFields[] = {"Text1", "Text2", "Text3", "Text9", "Text7"};
    // Same order for the pair: the three shared inputs, then rating and impedance of transformer
    // 1, then of transformer 2, as in kPairHeader.
    static const char* const kPairFields[] = {"Text1", "Text2", "Text3", "Text9", "Text7", "Text8", "Text12"};
    // An in-memory page of named text fields, which the calculation reads its inputs from and
    // writes its results to.
    calc::MemoryFields page;
    // 5 inputs for a single transformer, 7 for a pair; the field right after them in the row is
    // ignore_source.
    const std::size_t inputs = pair ? 7 : 5;
    // Texts go in unchanged, blanks included, so the window sees exactly what the batch row holds.
    for (std::size_t i = 0; i < inputs; ++i) page.WriteText(pair ? kPairFields[i] : kSingleFields[i], row[i]);
    // Only the exact text "1" ticks the box. Each stop row ends in 0, 1 or a text the batch
    // refuses before any result is written, and for those rows no column is compared.
    page.SetCheckValue(row[inputs] == "1" ? 1 : 0);
    if (pair) {
        // A point separator, as every stop row's numbers and the expected batch texts use.
        calc::RunParallelPairWith(page, {.separator = "."});
    } else {
        calc::RunSingleTransformerWith(page, {.separator = "."});
    }
    // Result column → window field that shows it. primary_ka and t1_primary_ka share a field; each
    // run reads only its own list, so the two never meet.
    static const std::map<std::string, std::string> kFieldOf = {
        {"fault_mva", "Text6"},        {"secondary_ka", "Text5"},  {"primary_ka", "Text4"},
        {"t1_secondary_ka", "Text13"}, {"t1_primary_ka", "Text4"}, {"t2_secondary_ka", "Text11"},
        {"t2_primary_ka", "Text10"}};
    std::map<std::string, std::string> texts;
    // Every result field is read after the run, reached or not; the test ignores the window's text
    // for unreached columns.
    for (const std::string& column : pair ? kPairResults : kSingleResults) {
        // at() throws for a column missing from kFieldOf, so a new result column in either list
        // must be mapped here first.
        texts[column] = page.ReadText(kFieldOf.at(column));
    }
    return texts;
}

// Checks a stop three ways: the status and message texts, the stopped count, and for each result
// column whether the stop left it written.
TEST_P(StopTest, GivesStatusMessageAndTheResultsWrittenBeforeTheStop) {
    const StopCase& c = GetParam();
    // A single-row input: the chosen header, the row and a line end.
    const Ran ran = RunText((c.pair ? kPairHeader : kSingleHeader) + c.row + "\n");
    const Table table = ReadTable(ran.output);
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.At(0, "status"), c.status);
    EXPECT_EQ(table.At(0, "message"), c.message);
    EXPECT_EQ(ran.counts.stopped, 1u);

    // The row is split again by ReadAll, and its first record's fields feed the window.
    const std::map<std::string, std::string> window = WindowTexts(c.pair, ReadAll(c.row).at(0));
    for (const std::string& column : c.pair ? kPairResults : kSingleResults) {
        // Decides per column whether the stop came after it was written.
        const bool reached = std::find(c.reached.begin(), c.reached.end(), column) != c.reached.end();
        if (reached) {
            // A reached column must hold a text and match the window byte for byte; the emptiness
            // check catches both sides being empty.
            EXPECT_THAT(table.At(0, column), testing::Not(testing::IsEmpty())) << column;
            EXPECT_EQ(table.At(0, column), window.at(column)) << column;
        } else {
            // An unreached result column stays empty.
            EXPECT_EQ(table.At(0, column), "") << column;
        }
    }
}

// The reached lists show the order of work. fault_mva is written before secondary_kv is read, and
// secondary_ka before primary_kv, so a stop in those later steps keeps the earlier results. A stop
// before fault_mva is written, including an unreadable ignore_source, leaves every result empty.
// The status names the kind of stop. The message names the column and adds advice when the text
// shows a likely cause: a unit, a grouping comma, a decimal comma, a no-break space. 2.2E-308 is
// the smallest normal double, so a zero result and a subnormal one both stop as Underflow.
INSTANTIATE_TEST_SUITE_P(
    Single, StopTest,
    testing::Values(
        StopCase{"ImpedanceEmpty",
                 false,
                 "132,100,33,10,,0",
                 "ConversionFailed",
                 "the column impedance_pct holds no number: write a number in it",
                 {}},
        StopCase{"RatingText",
                 false,
                 "132,100,33,ten,10,0",
                 "ConversionFailed",
                 "the column rating_mva holds no number",
                 {}},
        StopCase{"RatingZero",
                 false,
                 "132,100,33,0,10,0",
                 "DivideByZero",
                 "the column rating_mva is zero (or too close to zero) while working out the transformer impedance",
                 {}},
        StopCase{"SourceEmptyWhileIgnored",
                 false,
                 "132,,33,10,10,1",
                 "ConversionFailed",
                 "the column source_mva holds no number: with ignore_source 1 the source level is still read, so "
                 "the column must hold a non-zero number",
                 {}},
        StopCase{"SourceZero",
                 false,
                 "132,0,33,10,10,0",
                 "DivideByZero",
                 "the column source_mva is zero (or too close to zero) while working out the source impedance",
                 {}},
        StopCase{"ImpedanceZeroIgnoringSource",
                 false,
                 "132,100,33,10,0,1",
                 "DivideByZero",
                 "the column impedance_pct is zero (or too close to zero) while working out the fault level",
                 {}},
        StopCase{"RatingBeyondRange",
                 false,
                 "132,100,33,1e400,10,0",
                 "Overflow",
                 "the number in the column rating_mva is too large",
                 {}},
        StopCase{"SecondaryEmpty",
                 false,
                 "132,100, ,10,10,0",
                 "ConversionFailed",
                 "the column secondary_kv holds no number: it holds only blanks; write a number in it",
                 {"fault_mva"}},
        StopCase{"SecondaryZero",
                 false,
                 "132,100,0,10,10,0",
                 "DivideByZero",
                 "the column secondary_kv is zero (or too close to zero) while working out the fault current "
                 "at the secondary bus",
                 {"fault_mva"}},
        StopCase{"SecondaryHuge",
                 false,
                 "132,100,1.7e308,10,10,0",
                 "Overflow",
                 "the number in the column secondary_kv is too large while working out the fault current at the "
                 "secondary bus",
                 {"fault_mva"}},
        StopCase{"PrimaryZero",
                 false,
                 "0,100,33,10,10,0",
                 "DivideByZero",
                 "the column primary_kv is zero (or too close to zero) while working out the voltage ratio",
                 {"fault_mva", "secondary_ka"}},
        StopCase{"PrimaryText",
                 false,
                 "132kV,100,33,10,10,0",
                 "ConversionFailed",
                 "the column primary_kv holds no number: only the number goes in the column; the unit is fixed "
                 "(132kV)",
                 {"fault_mva", "secondary_ka"}},
        // The box holds ticked or not; anything else stops the case at once.
        StopCase{"IgnoreSourceWord",
                 false,
                 "132,100,33,10,10,yes",
                 "ConversionFailed",
                 "the column ignore_source is neither 1, 0 nor empty",
                 {}},
        StopCase{"IgnoreSourceTwoDigits",
                 false,
                 "132,100,33,10,10,1 0",
                 "ConversionFailed",
                 "the column ignore_source is neither 1, 0 nor empty",
                 {}},
        // The advice, in the separator the cases are read with.
        StopCase{"SourceGrouped",
                 false,
                 "132,\"3,500\",33,10,10,0",
                 "ConversionFailed",
                 "the column source_mva holds no number: write 3500 if it groups thousands; write 3.5 if it is a "
                 "decimal number",
                 {}},
        StopCase{"ImpedanceDecimalComma",
                 false,
                 "132,100,33,10,\"12,5\",0",
                 "ConversionFailed",
                 "the column impedance_pct holds no number: numbers here use '.' as the decimal separator, not ','",
                 {}},
        StopCase{"ImpedanceWithUnit",
                 false,
                 "132,100,33,10,10%,0",
                 "ConversionFailed",
                 "the column impedance_pct holds no number: only the number goes in the column; the unit is fixed "
                 "(10%)",
                 {}},
        StopCase{"SourceZeroWhileIgnored",
                 false,
                 "132,0,33,10,10,1",
                 "DivideByZero",
                 "the column source_mva is zero (or too close to zero) while working out the source impedance: "
                 "with ignore_source 1 the source level is still read, so the column must hold a non-zero number",
                 {}},
        // An overflow that one input alone brings about names it.
        StopCase{"RatingNearZero",
                 false,
                 "132,100,33,1e-310,10,0",
                 "Overflow",
                 "the number in the column rating_mva is too close to zero while working out the transformer "
                 "impedance",
                 {}},
        StopCase{"SourceNearZero",
                 false,
                 "132,-1e-310,33,10,10,0",
                 "Overflow",
                 "the number in the column source_mva is too close to zero while working out the source "
                 "impedance",
                 {}},
        StopCase{"PrimaryNearZero",
                 false,
                 "1e-310,100,33,10,10,0",
                 "Overflow",
                 "the number in the column primary_kv is too close to zero while working out the voltage ratio",
                 {"fault_mva", "secondary_ka"}},
        StopCase{"RatingHugeIgnoringSource",
                 false,
                 "132,100,33,1e308,10,1",
                 "Overflow",
                 "the number in the column rating_mva is too large while working out the fault level",
                 {}},
        // Both inputs far out: neither alone is at fault.
        StopCase{"RatingAndImpedanceTogether",
                 false,
                 "132,100,33,1e300,1e-300,1",
                 "Overflow",
                 "a number became too large while working out the fault level",
                 {}},
        // A result below the range of a double is none: it stays empty and
        // the input farthest out is named.
        StopCase{"PrimaryCurrentUnderflowsToZero",
                 false,
                 "1e300,1e-300,1,1e-300,10,0",
                 "Underflow",
                 "the number in the column primary_kv is too large: primary_ka came out below 2.2E-308",
                 {"fault_mva", "secondary_ka"}},
        StopCase{"PrimaryCurrentSubnormal",
                 false,
                 "1e20,1e-300,1,1e-300,10,0",
                 "Underflow",
                 "the number in the column primary_kv is too large: primary_ka came out below 2.2E-308",
                 {"fault_mva", "secondary_ka"}},
        StopCase{"SourceTooSmall",
                 false,
                 "132,1e-307,33,10,10,0",
                 "Underflow",
                 "the number in the column source_mva is too small: secondary_ka came out below 2.2E-308",
                 {"fault_mva"}},
        // Windows-1252's no-break space, as UTF-8's is.
        StopCase{"Cp1252NoBreakSpaceBefore",
                 false,
                 "132,\xA0"
                 "100,33,10,10,0",
                 "ConversionFailed",
                 "the column source_mva holds no number: it holds a no-break space, which is not read as a blank; "
                 "write the number without it",
                 {}},
        StopCase{"Cp1252NoBreakSpaceAfter",
                 false,
                 "132,100\xA0,33,10,10,0",
                 "ConversionFailed",
                 "the column source_mva holds no number: it holds a no-break space, which is not read as a blank; "
                 "write the number without it",
                 {}}));

// Each transformer's inputs are named by their own columns. BothImpedancesZero stops as
// InvalidOperation rather than DivideByZero, as zero is divided by zero in the combined impedance.
// In PrimaryZero the combined results and t1_secondary_ka are written before the stop at
// transformer 1's primary share, so three columns are reached.
INSTANTIATE_TEST_SUITE_P(
    Pair, StopTest,
    testing::Values(
        StopCase{"Rating1Empty",
                 true,
                 "132,100,33,,10,10,10,0",
                 "ConversionFailed",
                 "the column rating1_mva holds no number: write a number in it",
                 {}},
        StopCase{"Impedance1Text",
                 true,
                 "132,100,33,10,x,10,10,0",
                 "ConversionFailed",
                 "the column impedance1_pct holds no number",
                 {}},
        StopCase{"Rating2Zero",
                 true,
                 "132,100,33,10,10,0,10,0",
                 "DivideByZero",
                 "the column rating2_mva is zero (or too close to zero) while working out the impedance of "
                 "transformer 2",
                 {}},
        StopCase{"Impedance2Empty",
                 true,
                 "132,100,33,10,10,10,,0",
                 "ConversionFailed",
                 "the column impedance2_pct holds no number: write a number in it",
                 {}},
        StopCase{"BothImpedancesZero",
                 true,
                 "132,100,33,10,0,10,0,0",
                 "InvalidOperation",
                 "invalid operation (such as zero divided by zero) while working out the combined impedance "
                 "of the two transformers",
                 {}},
        StopCase{"Impedance2ZeroIgnoringSource",
                 true,
                 "132,100,33,10,10,10,0,1",
                 "DivideByZero",
                 "the column impedance2_pct is zero (or too close to zero) while working out the fault level "
                 "of transformer 2 alone",
                 {}},
        StopCase{"SourceText",
                 true,
                 "132,x,33,10,10,10,10,1",
                 "ConversionFailed",
                 "the column source_mva holds no number: with ignore_source 1 the source level is still read, so "
                 "the column must hold a non-zero number",
                 {}},
        StopCase{"Rating1HugeIgnoringSource",
                 true,
                 "132,100,33,1e308,10,10,10,1",
                 "Overflow",
                 "the number in the column rating1_mva is too large while working out the fault level of "
                 "transformer 1 alone",
                 {}},
        StopCase{"Impedance2NearZeroIgnoringSource",
                 true,
                 "132,100,33,10,10,10,1e-320,1",
                 "Overflow",
                 "the number in the column impedance2_pct is too close to zero while working out the fault level "
                 "of transformer 2 alone",
                 {}},
        StopCase{"SecondaryZero",
                 true,
                 "132,100,0,10,10,10,10,0",
                 "DivideByZero",
                 "the column secondary_kv is zero (or too close to zero) while working out the total fault "
                 "current at the secondary bus",
                 {"fault_mva"}},
        StopCase{"PrimaryZero",
                 true,
                 "0,100,33,10,10,10,10,0",
                 "DivideByZero",
                 "the column primary_kv is zero (or too close to zero) while working out the share of "
                 "transformer 1 referred to the primary side",
                 {"fault_mva", "secondary_ka", "t1_secondary_ka"}}));

// ---- pass-through columns and the CSV forms ----

// Texts that need quotes come out quoted, with their quotes doubled; others
// come out bare, even when the input quoted them.
TEST(CasesPassThrough, KeepsTextsAndQuotesOnlyWhereNeeded) {
    // Row 1 has a comma in its name and, in notes, a line feed, doubled quotes and a semicolon.
    // Row 2 quotes texts that need no quotes, one with trailing blanks and non-ASCII letters. Row
    // 3 has an empty quoted name and a CR LF inside quotes.
    const std::string input =
        "name,primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,notes\n"
        "\"Bus A, north\",132,100,33,10,10,\"two\nlines, a \"\"quote\"\" and ; too\"\n"
        "\"plain\",132,100,33,10,10,\"Zürich  \"\n"
        "\"\",132,100,33,10,10,\"windows\r\nline\"\n";
    const Ran ran = RunText(input);
    // Fields with a comma, a quote or a line break keep their quotes, with quotes doubled; plain,
    // the trailing blanks and the empty name come out bare. The quoted CR LF stays inside the
    // field and does not end the row.
    EXPECT_EQ(ran.output,
              "name,primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,notes,fault_mva,secondary_ka,"
              "primary_ka,status,message\n"
              "\"Bus A, north\",132,100,33,10,10,\"two\nlines, a \"\"quote\"\" and ; too\",50,"
              "0.874798796276856,0.218699699069214,ok,\n"
              "plain,132,100,33,10,10,Zürich  ,50,0.874798796276856,0.218699699069214,ok,\n"
              ",132,100,33,10,10,\"windows\r\nline\",50,0.874798796276856,0.218699699069214,ok,\n");
    // Reads both texts back and compares the pass-through fields by value, so rewriting the quotes
    // loses nothing the input held.
    const Table in = ReadTable(input);
    const Table out = ReadTable(ran.output);
    for (std::size_t row = 0; row < in.rows.size(); ++row) {
        EXPECT_EQ(out.At(row, "name"), in.At(row, "name"));
        EXPECT_EQ(out.At(row, "notes"), in.At(row, "notes"));
    }
}

// The sign-off's columns go through as written, a date the sheet could not
// read included (a batch row states no date of its own, so none stops a
// case), and the case reader gives each to its case input.
TEST(CasesPassThrough, KeepsTheSignOffAsWritten) {
    // One row's sign-off texts, in the order their columns take in the header.
    struct Row {
        std::string approved_by, prepared_on, checked_on, approved_on, revision;
    };
    // The first row holds ordinary values, the second texts of other forms with blanks and a
    // semicolon, and the third leaves every sign-off column empty.
    const Row rows[] = {{"C. Approver", "2026-12-13", "2026-12-14", "2026-12-15", "B"},
                        {"", "13/12/2026", "2026-02-30", " 2026-12-13 ", "rev. 2; draft"},
                        {"", "", "", "", ""}};
    std::string input =
        "substation,primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,approved_by,"
        "prepared_on,checked_on,approved_on,revision\n";
    // revision is always quoted, so its semicolon and blanks stay in one field; the other sign-off
    // texts hold no commas and go bare.
    for (const Row& row : rows) {
        input += "North,132,100,33,10,10," + row.approved_by + "," + row.prepared_on + "," + row.checked_on + "," +
                 row.approved_on + ",\"" + row.revision + "\"\n";
    }
    // Every row must run; neither odd nor empty texts in these columns stop a case.
    const Ran ran = RunText(input);
    EXPECT_EQ(ran.counts.stopped, 0u);
    const Table out = ReadTable(ran.output);
    ASSERT_EQ(out.rows.size(), std::size(rows));
    // Reads the same input again with the case reader, apart from the batch run, to see what each
    // case holds.
    MemorySource source(input);
    CsvReader reader(source, ',');
    const CaseFile file = ReadCaseFile(reader);
    ASSERT_EQ(file.cases.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        // Each case input paired with the text its column held in this row.
        const std::pair<calc::CaseInput, std::string> expected[] = {{calc::CaseInput::ApprovedBy, row.approved_by},
                                                                    {calc::CaseInput::PreparedOn, row.prepared_on},
                                                                    {calc::CaseInput::CheckedOn, row.checked_on},
                                                                    {calc::CaseInput::ApprovedOn, row.approved_on},
                                                                    {calc::CaseInput::Revision, row.revision}};
        EXPECT_EQ(out.At(i, "status"), "ok");
        for (const auto& [input_row, text] : expected) {
            // CaseInputRowOf gives the column name the program itself uses for the input, so the
            // test follows any renaming of the header.
            const std::string column(calc::CaseInputRowOf(input_row).column);
            EXPECT_EQ(out.At(i, column), text) << column;
            // case_inputs is indexed by the enum's value; the text must arrive exactly as written,
            // blanks included.
            EXPECT_EQ(file.cases[i].case_inputs[static_cast<std::size_t>(input_row)], text) << column;
            // A flag per file rather than per case; each of the three rows, the all-empty one too,
            // leaves it set.
            EXPECT_TRUE(file.has_case_input[static_cast<std::size_t>(input_row)]) << column;
        }
    }
    // The substation's name still names the case in the window's chooser.
    ASSERT_FALSE(file.other_columns.empty());
    // substation is the first header column the reader takes neither as a number nor as a sign-off
    // input, so it comes first in other_columns.
    EXPECT_EQ(file.other_columns.front(), "substation");
}

// CR LF line ends, a byte-order mark, empty lines and a last line without its
// line end all read as the plain form; the mark is written back, so that a
// spreadsheet opens the output in the input's encoding.
TEST(CasesPassThrough, ReadsWindowsFilesAndIgnoresBlankLines) {
    // Two cases, the first with an empty ignore_source.
    const std::string plain = kSingleHeader + "132,100,33,10,10,\n132,100,33,10,10,1\n";
    // The same two cases with a UTF-8 byte-order mark, CR LF ends, an empty line of each kind and
    // no line end after the last row.
    const std::string windows =
        "\xEF\xBB\xBF"
        "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,ignore_source\r\n"
        "\r\n132,100,33,10,10,\r\n\n132,100,33,10,10,1";
    // Equal apart from the mark, so the output does not copy the CR LF ends: it uses plain line
    // feeds.
    EXPECT_EQ(RunText(windows).output, "\xEF\xBB\xBF" + RunText(plain).output);
    // Only the two data rows count as cases.
    EXPECT_EQ(RunText(plain).counts.cases, 2u);
}

// A spreadsheet writes a row left blank as delimiters, perhaps with blanks:
// skipped as an empty line is, before the header as after it, and whatever
// its number of fields.
TEST(CasesPassThrough, SkipsBlankRows) {
    const std::string plain = kSingleHeader + "132,100,33,10,10,\n132,100,33,10,10,1\n";
    // Blank rows of several kinds: before the header, three commas and then two spaces; after it,
    // rows of only delimiters, one of blanks and a tab with an empty quoted field, one of ten
    // fields against the header's six, and a last line of spaces with no line end.
    const Ran ran = RunText(",,,\n  \n" + kSingleHeader + ",,,,,\n132,100,33,10,10,\n \t, ,\"\",,,\n" +
                            "132,100,33,10,10,1\n,,,,,,,,,\n   ");
    // The output must match the clean file byte for byte, so a skipped row leaves no trace in it.
    EXPECT_EQ(ran.output, RunText(plain).output);
    // The blank rows are not counted; only the two real rows are.
    EXPECT_EQ(ran.counts.cases, 2u);
}

// Columns the program does not read go through byte for byte, in whatever
// encoding the spreadsheet saved them; its own columns hold numbers, and a
// byte beyond ASCII there is a text that is not one.
TEST(CasesPassThrough, KeepsAnyEncodingOutsideTheNumbers) {
    // Bytes beyond ASCII in a single-byte encoding; the test compares them only as raw bytes.
    const std::string windows_1252 =
        "\xDC"
        "berlandwerk S\xFC"
        "d \x80";  // "Überlandwerk Süd €"
    // The header's name column carries an extra high byte and still passes through. Row 2 quotes
    // its name and puts a unit after impedance_pct. Row 3 has a name of arbitrary high bytes and
    // two high bytes as impedance_pct, with no final line end.
    const std::string input = "name\xA0,primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct\n" + windows_1252 +
                              ",132,100,33,10,10\n" + "\"" + windows_1252 +
                              "\",132,100,33,10,10 \xB5\n"  // "10 µ"
                              "\xC3(\xED\xA0\x80\xF4\x90\x80\x80\xFF\xC0\xAF,132,100,33,10,\xE2\x82";
    const Table table = ReadTable(RunText(input).output);
    ASSERT_EQ(table.rows.size(), 3u);
    // The header name and the pass-through fields come back byte for byte, quoted in the input or
    // not.
    EXPECT_EQ(table.header.at(0), "name\xA0");
    EXPECT_EQ(table.rows[0].at(0), windows_1252);
    EXPECT_EQ(table.rows[1].at(0), windows_1252);
    EXPECT_EQ(table.rows[2].at(0), "\xC3(\xED\xA0\x80\xF4\x90\x80\x80\xFF\xC0\xAF");
    // Row 1's numbers are plain ASCII, so its high-byte name does not stop the case.
    EXPECT_EQ(table.At(0, "status"), "ok");
    EXPECT_EQ(table.At(1, "status"), "ConversionFailed");
    // The unit advice copies the raw bytes after the number into the message unchanged.
    EXPECT_EQ(table.At(1, "message"),
              "the column impedance_pct holds no number: only the number goes in the column; the unit is fixed "
              "(10 \xB5)");
    EXPECT_EQ(table.At(2, "status"), "ConversionFailed");
    // Bytes that follow no number get no advice after "holds no number".
    EXPECT_EQ(table.At(2, "message"), "the column impedance_pct holds no number");
}

// Fixture for kMalformed, whose cases each carry an input, the line it should be refused at and a
// part of the message.
class MalformedTest : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedTest, IsRefusedAtItsLine) {
    const MalformedCase& c = GetParam();
    // A malformed file is refused as a whole: RunText must throw CsvError rather than write a row
    // status, and reaching FAIL means it returned.
    try {
        RunText(c.input);
        FAIL() << "read without complaint";
    } catch (const CsvError& error) {
        // The line must match exactly, while the message need only contain c.what.
        EXPECT_EQ(error.line, c.line);
        EXPECT_THAT(error.what, HasSubstr(c.what));
    }
}

// ValuesIn makes one instance per element of kMalformed.
INSTANTIATE_TEST_SUITE_P(Inputs, MalformedTest, testing::ValuesIn(kMalformed));

// Empty fields after a row's last column, as a spreadsheet writes them when
// another row is longer, are blanks: the row is read, and counted.
TEST(CasesPassThrough, ReadsEmptyFieldsBeyondTheHeaderAsBlanks) {
    // N has two empty fields beyond the header's six, M none and L one.
    const std::string input =
        "name," + kFiveColumns + "N,132,100,33,10,10,,\nM,132,100,33,10,10\nL,132,100,33,10,10,\n";
    const Ran ran = RunText(input);
    // The extra empty fields are dropped: every row comes out with just the header's columns and
    // the results.
    EXPECT_EQ(ran.output,
              "name,primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,fault_mva,secondary_ka,primary_ka,"
              "status,message\n"
              "N,132,100,33,10,10,50,0.874798796276856,0.218699699069214,ok,\n"
              "M,132,100,33,10,10,50,0.874798796276856,0.218699699069214,ok,\n"
              "L,132,100,33,10,10,50,0.874798796276856,0.218699699069214,ok,\n");
    // padded counts the rows that had extra fields, N and L, so 2.
    EXPECT_EQ(ran.counts.padded, 2u);
    EXPECT_EQ(ran.counts.first_padded_line, 2u);
}

// ---- decimal separator ----

// Numbers with a decimal comma in a file whose columns "," does not
// separate: the advice names the option that reads them.
TEST(CasesSeparator, AdviceNamesDecimalCommaWhereItCanRead) {
    // The text opens with a sep=; line, so its columns split on ';' although RunText is given ','.
    // The output is read from its seventh byte, past the six bytes of "sep=;\n", and the rest is
    // parsed as a ';' table.
    const Table semicolons = ReadTable(
        RunText("sep=;\nprimary_kv;source_mva;secondary_kv;rating_mva;impedance_pct\n132;100;33;10;12,5\n", ',')
            .output.substr(6),
        ';');
    // With ';' between columns, "12,5" could be read under --decimal-comma, so the message adds
    // that option to the usual advice.
    EXPECT_EQ(semicolons.At(0, "message"),
              "the column impedance_pct holds no number: numbers here use '.' as the decimal separator, not ',': "
              "give --decimal-comma to read them with ','");
    // Where "," separates the columns, --decimal-comma cannot read them.
    const Table commas = ReadTable(RunText(kSingleHeader + "132,100,33,10,\"12,5\",0\n").output);
    // Here "12,5" had to be quoted to stay one field, and the message ends after the advice
    // without naming the option.
    EXPECT_EQ(commas.At(0, "message"),
              "the column impedance_pct holds no number: numbers here use '.' as the decimal separator, not ','");
}

// A run names its separator, so a comma locale changes nothing.
TEST(CasesSeparator, PointUnderACommaLocaleAndCommaWhenAsked) {
    // setlocale returns a pointer to storage a later call may overwrite, so the current name is
    // copied before any change, and a null return falls back to "C".
    const char* const previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous != nullptr ? previous : "C";
    // German by its POSIX name, or by the Windows C library's.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_NUMERIC, "German_Germany.1252") == nullptr) {
        // Both names failed, so the locale is still the saved one and nothing needs restoring.
        GTEST_SKIP() << "no German locale";
    }
    // Confirms the locale really uses a comma; otherwise the test would prove nothing.
    ASSERT_EQ(calc::LocaleDecimalSeparator(), ",");

    // A run without a decimal argument reads and writes with a point even though the process
    // locale says comma.
    const Table point = ReadTable(RunText(kSingleHeader + "132,100,33,10,10.0,0\n").output);
    // The third argument asks for a comma decimal separator, with ';' between columns, so "10,0"
    // reads and results are written with a comma.
    const Table comma = ReadTable(
        RunText("primary_kv;source_mva;secondary_kv;rating_mva;impedance_pct\n132;100;33;10;10,0\n", ';', ",").output,
        ';');
    // Restored before the checks, which use only the tables already built.
    std::setlocale(LC_NUMERIC, saved.c_str());

    // The same results come out with a point or a comma according to the run's choice alone.
    EXPECT_EQ(point.At(0, "secondary_ka"), "0.874798796276856");
    EXPECT_EQ(point.At(0, "status"), "ok");
    EXPECT_EQ(comma.At(0, "secondary_ka"), "0,874798796276856");
    EXPECT_EQ(comma.At(0, "primary_ka"), "0,218699699069214");
}

// The advice in a row's message names the separator the run reads with,
// whatever the locale says.
TEST(CasesSeparator, AdviceUsesTheRunsSeparatorUnderACommaLocale) {
    // Saved and switched as in the test above, and restored once the runs are done.
    const char* const previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous != nullptr ? previous : "C";
    // German by its POSIX name, or by the Windows C library's.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_NUMERIC, "German_Germany.1252") == nullptr) {
        GTEST_SKIP() << "no German locale";
    }

    // A run without a decimal argument under the comma locale: the advice must still speak of '.'
    // as the separator.
    const Table point = ReadTable(RunText(kSingleHeader + "132,100,33,10,\"12,5\",0\n").output);
    // A comma run over two rows: "3.500" in source_mva and "12.5" in impedance_pct are each
    // refused.
    const Table comma = ReadTable(RunText("primary_kv;source_mva;secondary_kv;rating_mva;impedance_pct\n"
                                          "132;3.500;33;10;12,5\n132;100;33;10;12.5\n",
                                          ';', ",")
                                      .output,
                                  ';');
    std::setlocale(LC_NUMERIC, saved.c_str());

    // ',' separates columns here, so the advice carries no --decimal-comma hint.
    EXPECT_EQ(point.At(0, "message"),
              "the column impedance_pct holds no number: numbers here use '.' as the decimal separator, not ','");
    // The thousands advice writes its decimal example with the run's comma, 3,5, where the point
    // run in the single-transformer stop cases wrote 3.5.
    EXPECT_EQ(comma.At(0, "message"),
              "the column source_mva holds no number: write 3500 if it groups thousands; write 3,5 if it is a "
              "decimal number");
    // The advice turns round: ',' is the separator expected and '.' the one found.
    EXPECT_EQ(comma.At(1, "message"),
              "the column impedance_pct holds no number: numbers here use ',' as the decimal separator, not '.'");
}

}  // namespace
}  // namespace batch
