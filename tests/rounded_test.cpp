/*
 * Checks RoundedText, which takes a number as the working writes it and the run's decimal
 * separator, and gives it rounded to significant digits or no value when the text holds no number
 * of that run. Each RoundCase row runs once through the parameterised test, and an empty expected
 * string stands for no value. The three tables cover rounding and the choice of plain or E form,
 * the decimal comma, and texts that hold no number. A plain test checks the digit count passed as
 * a third argument.
 */
#include <gtest/gtest.h>

#include <string>

#include "calc/rounded.h"
#include "tests/row_names.h"

namespace calc {
namespace {

struct RoundCase {
    const char* shown;      // as the working writes it
    const char* separator;  // the run's
    const char* expected;   // empty: no number to round
};

// Names each row by its index and shown text, as in "0_9Point9995", so two rows whose texts read
// alike keep distinct names.
std::string RoundName(const testing::TestParamInfo<RoundCase>& info) {
    return test_rows::RowName(info.index, info.param.shown);
}

class RoundedTextTest : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundedTextTest, RoundsToFourSignificantDigits) {
    const RoundCase& c = GetParam();
    const std::optional<std::string> got = RoundedText(c.shown, c.separator);
    // The first character is enough to tell an empty expected string; value_or puts whatever came
    // back into the failure message.
    if (*c.expected == '\0') {
        EXPECT_FALSE(got.has_value()) << '"' << c.shown << "\" gave " << got.value_or("");
    } else {
        // ASSERT ends the row before the optional is dereferenced, so an empty result never
        // reaches the comparison.
        ASSERT_TRUE(got.has_value()) << '"' << c.shown << '"';
        EXPECT_EQ(*got, c.expected) << '"' << c.shown << '"';
    }
}

// Worked case: "12345" keeps 1234, and the fifth digit, 5, rounds the last kept digit up, giving
// "12350".
INSTANTIATE_TEST_SUITE_P(Edges, RoundedTextTest,
                         testing::Values(
                             // Half rounds away from zero on the decimal digits, whatever the
                             // nearest double (9.9995 is stored a little below).
                             RoundCase{"9.9995", ".", "10.00"}, RoundCase{"9.99949999999999", ".", "9.999"},
                             RoundCase{"-9.9995", ".", "-10.00"}, RoundCase{"0.00012345", ".", "0.0001235"},
                             RoundCase{"0.00012344", ".", "0.0001234"},
                             // The form is chosen after rounding: up into 0.0001, up into 1E+15.
                             RoundCase{"9.9996E-05", ".", "0.0001000"}, RoundCase{"9.9994E-05", ".", "9.999E-05"},
                             RoundCase{"999999999999999", ".", "1.000E+15"},
                             RoundCase{"999949999999999", ".", "999900000000000"}, RoundCase{"1E+20", ".", "1.000E+20"},
                             RoundCase{"1.5E+20", ".", "1.500E+20"}, RoundCase{"2.5E-07", ".", "2.500E-07"},
                             RoundCase{"1.79769313486232E+308", ".", "1.798E+308"},
                             RoundCase{"4.94065645841247E-324", ".", "4.941E-324"},
                             // Trailing zeros are significant; fewer digits are padded.
                             RoundCase{"50", ".", "50.00"}, RoundCase{"100", ".", "100.0"},
                             RoundCase{"12345", ".", "12350"}, RoundCase{"0.874798796276856", ".", "0.8748"},
                             RoundCase{"0.0001", ".", "0.0001000"}, RoundCase{"0", ".", "0.000"},
                             RoundCase{"-0", ".", "0.000"}, RoundCase{"-42", ".", "-42.00"},
                             RoundCase{"9999.5", ".", "10000"}),
                         RoundName);

// The separator is used both to read the text and to write the result.
INSTANTIATE_TEST_SUITE_P(DecimalComma, RoundedTextTest,
                         testing::Values(RoundCase{"9,9995", ",", "10,00"}, RoundCase{"0,00012345", ",", "0,0001235"},
                                         RoundCase{"1E+20", ",", "1,000E+20"},
                                         RoundCase{"0,874798796276856", ",", "0,8748"},
                                         RoundCase{"1,5E-07", ",", "1,500E-07"}, RoundCase{"50", ",", "50,00"},
                                         // The other separator is no number of this run.
                                         RoundCase{"0.874798796276856", ",", ""}, RoundCase{"1,5", ".", ""}),
                         RoundName);

// "1E" has no exponent digits, and "12 kA" has a unit after its number.
INSTANTIATE_TEST_SUITE_P(NoNumber, RoundedTextTest,
                         testing::Values(RoundCase{"", ".", ""}, RoundCase{"stopped", ".", ""},
                                         RoundCase{"1E", ".", ""}, RoundCase{".", ".", ""},
                                         RoundCase{"12 kA", ".", ""}),
                         RoundName);

// At one digit, 0.8747… gives 0.9; at six, the seventh digit, 7, rounds 0.874798 up to 0.874799.
TEST(RoundedText, TakesTheDigitsAskedFor) {
    EXPECT_EQ(RoundedText("0.874798796276856", ".", 1), "0.9");
    EXPECT_EQ(RoundedText("0.874798796276856", ".", 6), "0.874799");
    EXPECT_FALSE(RoundedText("1", ".", 0).has_value());
}

}  // namespace
}  // namespace calc
