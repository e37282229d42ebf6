/*
 * Tests calc's conversion between text and doubles and its trimming of blanks. Parameterised cases
 * give NumberFromText a text and a decimal separator, then compare the variant it returns, a
 * double or a CalcFailure, by alternative, value and sign. TextFromNumber is checked against a
 * fifteen-significant-digit general form, and a round trip shows that a written result reads back
 * as the displayed value. Trimmed is checked for which blanks each Blanks mode removes. Every row
 * is named through test_rows::RowName from its index and one of its fields.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "calc/blanks.h"
#include "calc/calc.h"
#include "tests/row_names.h"

namespace calc {
namespace {

// One reading: the input text, the separator to accept and the expected outcome, either the double
// or the failure kind.
struct ReadCase {
    const char* text;
    const char* separator;
    NumberOrFailure expected;
};

class NumberFromTextTest : public testing::TestWithParam<ReadCase> {};

TEST_P(NumberFromTextTest, ReadsOrRefuses) {
    const ReadCase& c = GetParam();
    const NumberOrFailure got = NumberFromText(c.text, c.separator);
    // Comparing the alternative first and asserting stops the test before std::get could be called
    // on the wrong alternative.
    ASSERT_EQ(got.index(), c.expected.index()) << '"' << c.text << '"';
    if (const double* value = std::get_if<double>(&got)) {
        const double want = std::get<double>(c.expected);
        EXPECT_EQ(*value, want) << '"' << c.text << '"';
        // The sign check is needed because -0.0 == 0.0, so rows such as "-0" and "-1e-400" would
        // pass with a positive zero without it.
        EXPECT_EQ(std::signbit(*value), std::signbit(want)) << '"' << c.text << '"';
    } else {
        EXPECT_EQ(std::get<CalcFailure>(got), std::get<CalcFailure>(c.expected));
    }
}

std::string ReadName(const testing::TestParamInfo<ReadCase>& info) {
    return test_rows::RowName(info.index, info.param.text);
}

// Short aliases keep the case tables on few lines.
constexpr auto kFailed = CalcFailure::ConversionFailed;
constexpr auto kOverflow = CalcFailure::Overflow;

// The accepted forms include outer spaces and tabs, a leading sign, digits missing on one side of
// the separator and exponents in either case. "0e999999999999999999999" reads as 0 rather than
// overflowing because its mantissa is zero. Values below the double range come back as a subnormal
// or a signed zero.
INSTANTIATE_TEST_SUITE_P(
    Accepted, NumberFromTextTest,
    testing::Values(ReadCase{"132", ".", 132.0}, ReadCase{"  33\t", ".", 33.0}, ReadCase{"+10", ".", 10.0},
                    ReadCase{"-2.5", ".", -2.5}, ReadCase{".5", ".", 0.5}, ReadCase{"5.", ".", 5.0},
                    ReadCase{"1e3", ".", 1000.0}, ReadCase{"1E+3", ".", 1000.0}, ReadCase{"2.5e-7", ".", 2.5e-7},
                    ReadCase{" -.5E1 ", ".", -5.0}, ReadCase{"0007", ".", 7.0}, ReadCase{"-0", ".", -0.0},
                    ReadCase{"0e999999999999999999999", ".", 0.0},
                    ReadCase{"0.874798796276856", ".", 0.874798796276856},
                    ReadCase{"1.7976931348623157e308", ".", DBL_MAX},
                    // Below the double range: subnormal or zero, never a failure.
                    ReadCase{"1e-320", ".", 1e-320}, ReadCase{"1e-400", ".", 0.0}, ReadCase{"-1e-400", ".", -0.0},
                    ReadCase{"0.000000000000000000001e-9999999999999999999", ".", 0.0}),
    ReadName);

// The refused forms include empty or blank text, a sign or separator alone, an exponent without
// digits, nan and inf, hex, digit grouping, trailing units, non-ASCII bytes, a "d" exponent letter
// and a trailing newline; the newline is refused although a trailing tab in "  33\t" is accepted.
INSTANTIATE_TEST_SUITE_P(
    Refused, NumberFromTextTest,
    testing::Values(ReadCase{"", ".", kFailed}, ReadCase{"   ", ".", kFailed}, ReadCase{".", ".", kFailed},
                    ReadCase{"-", ".", kFailed}, ReadCase{"+.", ".", kFailed}, ReadCase{"e5", ".", kFailed},
                    ReadCase{"1e", ".", kFailed}, ReadCase{"1e+", ".", kFailed}, ReadCase{"nan", ".", kFailed},
                    ReadCase{"inf", ".", kFailed}, ReadCase{"-infinity", ".", kFailed}, ReadCase{"0x10", ".", kFailed},
                    ReadCase{"1,000", ".", kFailed}, ReadCase{"1 000", ".", kFailed}, ReadCase{"1.2.3", ".", kFailed},
                    ReadCase{"--1", ".", kFailed}, ReadCase{"12kV", ".", kFailed}, ReadCase{"\xd9\xa3", ".", kFailed},
                    ReadCase{"1\n", ".", kFailed}, ReadCase{"1d5", ".", kFailed}),
    ReadName);

// Overflow is reported only when the scaled value exceeds DBL_MAX. "1.7976931348623159e308" lies
// just above it, and "0.0001e400" is 1e396.
INSTANTIATE_TEST_SUITE_P(BeyondRange, NumberFromTextTest,
                         testing::Values(ReadCase{"1e309", ".", kOverflow}, ReadCase{"-1e309", ".", kOverflow},
                                         ReadCase{"1.7976931348623159e308", ".", kOverflow},
                                         ReadCase{"123456789e99999999999999999999", ".", kOverflow},
                                         ReadCase{"0.0001e400", ".", kOverflow}),
                         ReadName);

// With "," as the separator a point is refused, while signs and exponents still work, so "-1,5E2"
// gives -150.
INSTANTIATE_TEST_SUITE_P(CommaSeparator, NumberFromTextTest,
                         testing::Values(ReadCase{"10,5", ",", 10.5}, ReadCase{",5", ",", 0.5},
                                         ReadCase{"5,", ",", 5.0}, ReadCase{"-1,5E2", ",", -150.0},
                                         ReadCase{"10.5", ",", kFailed}, ReadCase{",", ",", kFailed},
                                         ReadCase{"1,2,3", ",", kFailed}),
                         ReadName);

struct WriteCase {
    double value;
    const char* separator;
    const char* expected;
};

// Rows are named from the expected text, because the value itself has no printable name.
std::string WriteName(const testing::TestParamInfo<WriteCase>& info) {
    return test_rows::RowName(info.index, info.param.expected);
}

class TextFromNumberTest : public testing::TestWithParam<WriteCase> {};

TEST_P(TextFromNumberTest, WritesGeneralForm) {
    const WriteCase& c = GetParam();
    EXPECT_EQ(TextFromNumber(c.value, c.separator), c.expected);
}

// Worked examples: 200/3 rounds to 15 significant digits as 66.6666666666667. 9999999999999999
// rounds up to 1E+16. -0.0 is written without a sign. Exponents have at least two digits, as in
// 1E-05. The separator replaces the point in both forms.
INSTANTIATE_TEST_SUITE_P(Forms, TextFromNumberTest,
                         testing::Values(WriteCase{50, ".", "50"}, WriteCase{100, ".", "100"}, WriteCase{0, ".", "0"},
                                         WriteCase{-0.0, ".", "0"}, WriteCase{1.0 / 3, ".", "0.333333333333333"},
                                         WriteCase{2.0 / 3, ".", "0.666666666666667"},
                                         WriteCase{-1.0 / 3, ".", "-0.333333333333333"}, WriteCase{-42, ".", "-42"},
                                         WriteCase{0.5, ".", "0.5"}, WriteCase{200.0 / 3, ".", "66.6666666666667"},
                                         // Exponent form from 1E+15 up and below 1E-04.
                                         WriteCase{999999999999999, ".", "999999999999999"},
                                         WriteCase{1e15, ".", "1E+15"}, WriteCase{1.5e20, ".", "1.5E+20"},
                                         WriteCase{9999999999999999.0, ".", "1E+16"}, WriteCase{0.0001, ".", "0.0001"},
                                         WriteCase{0.00001, ".", "1E-05"}, WriteCase{2.5e-7, ".", "2.5E-07"},
                                         WriteCase{-2.5e-7, ".", "-2.5E-07"}, WriteCase{1e-300, ".", "1E-300"},
                                         WriteCase{DBL_MAX, ".", "1.79769313486232E+308"},
                                         WriteCase{4.9406564584124654e-324, ".", "4.94065645841247E-324"},
                                         WriteCase{0.874798796276856, ",", "0,874798796276856"},
                                         WriteCase{1.5e20, ",", "1,5E+20"}, WriteCase{50, ",", "50"}),
                         WriteName);

// A written result that a later step reads back is the value as displayed.
TEST(ReadBack, IsTheFifteenDigitValue) {
    // 1/3 is written as 0.333333333333333, and reading that text gives a different double from the
    // exact quotient.
    const double exact = 1.0 / 3;
    const NumberOrFailure back = NumberFromText(TextFromNumber(exact, "."), ".");
    ASSERT_TRUE(std::holds_alternative<double>(back));
    EXPECT_EQ(std::get<double>(back), 0.333333333333333);
    EXPECT_NE(std::get<double>(back), exact);
}

struct BlanksCase {
    const char* text;
    Blanks blanks;
    const char* trimmed;
};

std::string BlanksName(const testing::TestParamInfo<BlanksCase>& info) {
    // Names come from the mode because the texts hold control characters.
    return test_rows::RowName(info.index, info.param.blanks == Blanks::WhiteSpace ? "white space" : "spaces and tabs");
}

class TrimmedTest : public testing::TestWithParam<BlanksCase> {};

// A field, a case input and a CSV cell lose spaces and tabs alone; the
// advice on a page's text, any white space a paste brings.
TEST_P(TrimmedTest, TakesOffItsBlanksOnly) {
    const BlanksCase& c = GetParam();
    EXPECT_EQ(Trimmed(c.text, c.blanks), c.trimmed);
}

// "\r\n 12 \n" stays unchanged under SpacesAndTabs because its first and last characters are not a
// space or a tab. Under WhiteSpace it becomes "12". Inner blanks are always kept, as in "1 2".
INSTANTIATE_TEST_SUITE_P(Blanks, TrimmedTest,
                         testing::Values(BlanksCase{" \t12,5\t ", Blanks::SpacesAndTabs, "12,5"},
                                         BlanksCase{" \t12,5\t ", Blanks::WhiteSpace, "12,5"},
                                         BlanksCase{"\r\n 12 \n", Blanks::SpacesAndTabs, "\r\n 12 \n"},
                                         BlanksCase{"\r\n 12 \n", Blanks::WhiteSpace, "12"},
                                         BlanksCase{"\v\f", Blanks::SpacesAndTabs, "\v\f"},
                                         BlanksCase{"\v\f", Blanks::WhiteSpace, ""},
                                         BlanksCase{"1 2", Blanks::WhiteSpace, "1 2"},
                                         BlanksCase{"", Blanks::SpacesAndTabs, ""}),
                         BlanksName);

}  // namespace
}  // namespace calc
