/*
 * Tests for how a calculation's stop is reported, as a sentence for the window and as a row
 * message. StopSentence must give both styles the same content for one CalcStop. MendingAdvice
 * reads the text typed into the failing input, together with the decimal separator, to suggest a
 * correction. Where no advice fits, the expected string is empty. The underflow suite fills a
 * HeldCase, runs it through, then asks UnderflowCause which result left the normal double range
 * and which input to blame, and checks UnderflowSentence's row wording.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/calc.h"
#include "calc/report.h"

namespace calc {
namespace {

// One stop and the two wordings expected of it. The name only labels the case when a test fails.
struct SentenceCase {
    const char* name;
    CalcStop stop;
    std::string window;
    std::string row;
};

// gtest finds this PrintTo by argument-dependent lookup. Without it, a failing parameter would be
// printed as a dump of the struct's bytes.
void PrintTo(const SentenceCase& c, std::ostream* os) { *os << c.name; }

class StopSentenceTest : public testing::TestWithParam<SentenceCase> {};

// One wording: the window names the field by its label, a row message names
// the column, and both say the same of the same stop.
TEST_P(StopSentenceTest, SaysTheSameToWindowAndRow) {
    const SentenceCase& c = GetParam();
    // The window is given the field's label and the row the column name. Between the two styles,
    // the expected strings differ only in how the input is named, in capitals and in the leading
    // heading.
    EXPECT_EQ(StopSentence(c.stop, "Transformer rating, MVA", ReportStyle::Window), c.window);
    EXPECT_EQ(StopSentence(c.stop, "rating_mva", ReportStyle::Row), c.row);
}

// The task each stop names, which appears after "while working out" in the expected sentences.
constexpr std::string_view kLevel = "the fault level";

// Paired cases show what the input adds. With a Quantity, the sentence names the field or column:
// ZeroInput says the rating is zero and NotANumber says the field holds no number. Without one,
// ZeroOfNoInput drops the name. InputTooLarge blames the typed number, while ResultTooLarge says a
// number became too large during the work.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StopSentenceTest,
    testing::Values(
        SentenceCase{"NotANumber",
                     {CalcFailure::ConversionFailed, kLevel, Quantity::Rating},
                     "Not a number: the field \u201cTransformer rating, MVA\u201d does not hold a number.",
                     "the column rating_mva holds no number"},
        SentenceCase{"ZeroInput",
                     {CalcFailure::DivideByZero, kLevel, Quantity::Rating},
                     "Division by zero: \u201cTransformer rating, MVA\u201d is zero (or too close to zero) while "
                     "working out the fault level.",
                     "the column rating_mva is zero (or too close to zero) while working out the fault level"},
        SentenceCase{"ZeroOfNoInput",
                     {CalcFailure::DivideByZero, kLevel},
                     "Division by zero while working out the fault level.",
                     "division by zero while working out the fault level"},
        SentenceCase{"InputTooLarge",
                     {CalcFailure::Overflow, kLevel, Quantity::Rating},
                     "Overflow: the number in \u201cTransformer rating, MVA\u201d is too large to calculate with.",
                     "the number in the column rating_mva is too large"},
        SentenceCase{"ResultTooLarge",
                     {CalcFailure::Overflow, kLevel},
                     "Overflow: a number became too large while working out the fault level.",
                     "a number became too large while working out the fault level"},
        SentenceCase{"Invalid",
                     {CalcFailure::InvalidOperation, kLevel},
                     "Invalid operation (such as zero divided by zero) while working out the fault level.",
                     "invalid operation (such as zero divided by zero) while working out the fault level"}));

// text is what was typed and separator the decimal separator in use. ticked says whether the
// ignore-source option is set. Empty window and row strings mean no advice is expected.
struct AdviceCase {
    const char* name;
    CalcFailure failure;
    Quantity input;
    const char* text;
    const char* separator;
    bool ticked;
    std::string window;
    std::string row;
};

void PrintTo(const AdviceCase& c, std::ostream* os) { *os << c.name; }

class AdviceTest : public testing::TestWithParam<AdviceCase> {};

TEST_P(AdviceTest, MendsTheInput) {
    const AdviceCase& c = GetParam();
    // Every case stops while working out the source impedance. Only the failure and the input
    // vary.
    const CalcStop stop{c.failure, "the source impedance", c.input};
    // The last member names the option as each style shows it: the checkbox label in the window
    // and the setting "ignore_source 1" in rows.
    EXPECT_EQ(MendingAdvice(stop, {c.text, c.separator, c.ticked, "Ignore Source Impedance"}, ReportStyle::Window),
              c.window);
    EXPECT_EQ(MendingAdvice(stop, {c.text, c.separator, c.ticked, "ignore_source 1"}, ReportStyle::Row), c.row);
}

// Short aliases, so each table row reads on a few lines.
constexpr auto kConv = CalcFailure::ConversionFailed;
constexpr auto kSource = Quantity::SourceLevel;
// Traced from the cases that follow. "3,500" with "." gives both 3500 and 3.5. "1,500,000" has two
// commas, so the comma cannot be a decimal separator and only 3-digit grouping is offered.
// "12,500.5" already holds ".", so again only grouping is offered. "0,415" has a leading zero,
// which rules out grouping, so the advice is about the separator instead. "1e" and mixed blank
// kinds get no advice.
constexpr auto kRating = Quantity::Rating;

// A thousands separator read as a decimal one would make 3,500 MVA into 3.5:
// where the other separator stands between groups of three digits, both
// readings are given as numbers to type, written as results are.
INSTANTIATE_TEST_SUITE_P(
    Inputs, AdviceTest,
    testing::Values(
        AdviceCase{"GroupedThousands", kConv, kSource, "3,500", ".", false,
                   "\u201c3,500\u201d is not a number here: type 3500 if it groups thousands; type 3.5 if it is a "
                   "decimal number.",
                   "write 3500 if it groups thousands; write 3.5 if it is a decimal number"},
        AdviceCase{"GroupedMillions", kConv, kSource, "1,500,000", ".", false,
                   "\u201c1,500,000\u201d is not a number here: type 1500000 if it groups thousands.",
                   "write 1500000 if it groups thousands"},
        AdviceCase{"GroupedWithDecimals", kConv, kSource, "12,500.5", ".", false,
                   "\u201c12,500.5\u201d is not a number here: type 12500.5 if it groups thousands.",
                   "write 12500.5 if it groups thousands"},
        AdviceCase{"GroupedInACommaLocale", kConv, kSource, "3.500", ",", false,
                   "\u201c3.500\u201d is not a number here: type 3500 if it groups thousands; type 3,5 if it is a "
                   "decimal number.",
                   "write 3500 if it groups thousands; write 3,5 if it is a decimal number"},
        // A blank or a no-break space between groups is a grouping too, and
        // never a decimal separator.
        AdviceCase{"GroupedWithABlank", kConv, kSource, "3 500", ".", false,
                   "\u201c3 500\u201d is not a number here: type 3500 if it groups thousands.",
                   "write 3500 if it groups thousands"},
        AdviceCase{"GroupedWithANoBreakSpace", kConv, kSource, "1\u00a0234,5", ",", false,
                   "\u201c1\u00a0234,5\u201d is not a number here: type 1234,5 if it groups thousands.",
                   "write 1234,5 if it groups thousands"},
        AdviceCase{"GroupedWithANarrowNoBreakSpace", kConv, kSource, "1\u202f500\u202f000", ".", false,
                   "\u201c1\u202f500\u202f000\u201d is not a number here: type 1500000 if it groups thousands.",
                   "write 1500000 if it groups thousands"},
        AdviceCase{"BlanksMixedAreNoGrouping", kConv, kSource, "1 500\u00a0000", ".", false, "", ""},
        // A no-break space is a blank, not a unit.
        AdviceCase{"TrailingNoBreakSpace", kConv, kSource, "100\u00a0", ".", false,
                   "The field holds a no-break space, which is not read as a blank: type the number without it.",
                   "it holds a no-break space, which is not read as a blank; write the number without it"},
        // Windows-1252's no-break space is the byte 0xA0 alone.
        AdviceCase{"Cp1252NoBreakSpaceBefore", kConv, kSource,
                   "\xA0"
                   "100",
                   ".", false,
                   "The field holds a no-break space, which is not read as a blank: type the number without it.",
                   "it holds a no-break space, which is not read as a blank; write the number without it"},
        AdviceCase{"Cp1252NoBreakSpaceAfter", kConv, kSource, "100\xA0", ".", false,
                   "The field holds a no-break space, which is not read as a blank: type the number without it.",
                   "it holds a no-break space, which is not read as a blank; write the number without it"},
        AdviceCase{"UnitAfterANoBreakSpace", kConv, kRating, "10\u00a0MVA", ".", false,
                   "Only the number goes in the field: the unit is fixed beside it.",
                   "only the number goes in the column; the unit is fixed (10\u00a0MVA)"},
        AdviceCase{"OtherSeparator", kConv, kSource, "12,5", ".", false,
                   "This computer's settings use \u201c.\u201d as the decimal separator, not \u201c,\u201d.",
                   "numbers here use '.' as the decimal separator, not ','"},
        AdviceCase{"OtherSeparatorInACommaRun", kConv, kSource, "12.5", ",", false,
                   "This computer's settings use \u201c,\u201d as the decimal separator, not \u201c.\u201d.",
                   "numbers here use ',' as the decimal separator, not '.'"},
        AdviceCase{"LeadingZeroIsNoGrouping", kConv, kSource, "0,415", ".", false,
                   "This computer's settings use \u201c.\u201d as the decimal separator, not \u201c,\u201d.",
                   "numbers here use '.' as the decimal separator, not ','"},
        AdviceCase{"Unit", kConv, kRating, "10%", ".", false,
                   "Only the number goes in the field: the unit is fixed beside it.",
                   "only the number goes in the column; the unit is fixed (10%)"},
        AdviceCase{"ExponentBegun", kConv, kRating, "1e", ".", false, "", ""},
        AdviceCase{"Empty", kConv, kRating, "", ".", false, "The field is empty: type a number into it.",
                   "write a number in it"},
        AdviceCase{"Blanks", kConv, kRating, "  ", ".", false, "The field holds only blanks: type a number into it.",
                   "it holds only blanks; write a number in it"},
        // A pasted text's line end is a blank to the advice, though not to the number.
        AdviceCase{"LineEndsAreBlanks", kConv, kRating, " \r\n", ".", false,
                   "The field holds only blanks: type a number into it.", "it holds only blanks; write a number in it"},
        AdviceCase{"SourceReadWhileIgnored", CalcFailure::DivideByZero, kSource, "0", ".", true,
                   "With \u201cIgnore Source Impedance\u201d ticked the source level is still read, so the field "
                   "must hold a non-zero number.",
                   "with ignore_source 1 the source level is still read, so the column must hold a non-zero "
                   "number"},
        AdviceCase{"ZeroSourceCounted", CalcFailure::DivideByZero, kSource, "0", ".", false, "", ""}));

// inputs are written in order into the case. result is the quantity expected below the range.
// input is the input blamed, and too_large says whether it is blamed for being large or small. row
// is the expected message.
struct UnderflowCase {
    const char* name;
    CaseKind kind;
    std::vector<std::pair<Quantity, const char*>> inputs;
    std::optional<Quantity> result;  // none: every result in the range
    std::optional<Quantity> input;
    bool too_large;
    std::string row;
};

void PrintTo(const UnderflowCase& c, std::ostream* os) { *os << c.name; }

class UnderflowTest : public testing::TestWithParam<UnderflowCase> {};

// A run that goes through to a result below the normal range of a double
// names that result and the input most out of the ordinary; a result that
// an input's own zero makes zero is a result.
TEST_P(UnderflowTest, NamesTheResultAndTheInput) {
    const UnderflowCase& c = GetParam();
    // The separator is ".", so every input text below uses a point and "e" exponents.
    HeldCase held(c.kind, ".");
    for (const auto& [quantity, text] : c.inputs) held.Write(quantity, text);
    // Underflow does not stop the run; the cause is looked for afterwards. The assertion ends the
    // test early if a run stops, because the underflow lookup below is only meant for a run that
    // went through.
    ASSERT_EQ(held.Run(), std::nullopt);
    const std::optional<UnderflowCulprit> culprit = UnderflowCause(held);
    // A case expecting no result requires that no culprit is found at all.
    ASSERT_EQ(culprit.has_value(), c.result.has_value());
    if (!culprit) return;
    EXPECT_EQ(culprit->result, *c.result);
    EXPECT_EQ(culprit->input, c.input);
    EXPECT_EQ(culprit->too_large, c.too_large);
    // When no input is blamed, an empty view is passed. Row(...)->control supplies the names seen
    // in the row messages, such as Text1 for the primary voltage and Text4 for the primary
    // current.
    const std::string_view input = c.input ? held.Table().Row(*c.input)->control : std::string_view();
    // Only the Row style is checked here.
    EXPECT_EQ(UnderflowSentence(*culprit, held.Table().Row(*c.result)->control, input, ReportStyle::Row), c.row);
}

using Q = Quantity;
// Baseline inputs for one transformer, whose results all stay in the normal range. Cases change
// single entries through With.
const std::vector<std::pair<Q, const char*>> kOrdinary = {{Q::PrimaryVoltage, "132"},
                                                          {Q::SourceLevel, "100"},
                                                          {Q::SecondaryVoltage, "33"},
                                                          {Q::Rating, "10"},
                                                          {Q::Impedance, "10"}};

// Takes the list by value, so kOrdinary is left as it is. Each pair for the quantity gets the new
// text. A quantity not in the list is not added, and the copy comes back unchanged.
std::vector<std::pair<Q, const char*>> With(std::vector<std::pair<Q, const char*>> inputs, Q quantity,
                                            const char* text) {
    for (auto& [q, t] : inputs) {
        if (q == quantity) t = text;
    }
    return inputs;
}

// PrimaryCurrentToZero and PrimaryCurrentSubnormal both blame the 1e300 or 1e20 primary voltage as
// too large, and use the same sentence. Either way the current comes out below 2.2E-308, the
// smallest normal double. SourceNearZero blames 1e-307 as too small, because it is further from 1
// than the secondary voltage 33. The last argument names each instance after its case. gtest
// accepts only letters, digits and underscores there, which the names keep to.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnderflowTest,
    testing::Values(UnderflowCase{"Ordinary", CaseKind::SingleTransformer, kOrdinary, std::nullopt, std::nullopt, false,
                                  ""},
                    // Small but normal: 1E-300 MVA gives currents near 1E-302.
                    UnderflowCase{"SmallInTheRange", CaseKind::SingleTransformer,
                                  With(kOrdinary, Q::SourceLevel, "1e-300"), std::nullopt, std::nullopt, false, ""},
                    UnderflowCase{"PrimaryCurrentToZero",
                                  CaseKind::SingleTransformer,
                                  {{Q::PrimaryVoltage, "1e300"},
                                   {Q::SourceLevel, "1e-300"},
                                   {Q::SecondaryVoltage, "1"},
                                   {Q::Rating, "1e-300"},
                                   {Q::Impedance, "10"}},
                                  Q::PrimaryCurrent,
                                  Q::PrimaryVoltage,
                                  true,
                                  "the number in the column Text1 is too large: Text4 came out below 2.2E-308"},
                    UnderflowCase{"PrimaryCurrentSubnormal",
                                  CaseKind::SingleTransformer,
                                  {{Q::PrimaryVoltage, "1e20"},
                                   {Q::SourceLevel, "1e-300"},
                                   {Q::SecondaryVoltage, "1"},
                                   {Q::Rating, "1e-300"},
                                   {Q::Impedance, "10"}},
                                  Q::PrimaryCurrent,
                                  Q::PrimaryVoltage,
                                  true,
                                  "the number in the column Text1 is too large: Text4 came out below 2.2E-308"},
                    // Both the source level and the secondary voltage let the current
                    // back into the range; the source level is the one far from 1.
                    UnderflowCase{"SourceNearZero", CaseKind::SingleTransformer,
                                  With(kOrdinary, Q::SourceLevel, "1e-307"), Q::SecondaryCurrent, Q::SourceLevel, false,
                                  "the number in the column Text2 is too small: Text5 came out below 2.2E-308"},
                    // Impedance 2 of zero carries no share through transformer 1: a zero
                    // that is a result.
                    UnderflowCase{"ZeroShareOfAZeroImpedance",
                                  CaseKind::ParallelPair,
                                  {{Q::PrimaryVoltage, "132"},
                                   {Q::SourceLevel, "100"},
                                   {Q::SecondaryVoltage, "33"},
                                   {Q::Rating1, "10"},
                                   {Q::Impedance1, "10"},
                                   {Q::Rating2, "10"},
                                   {Q::Impedance2, "0"}},
                                  std::nullopt,
                                  std::nullopt,
                                  false,
                                  ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace calc
