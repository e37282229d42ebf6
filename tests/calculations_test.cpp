#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "calc/calc.h"

namespace calc {
namespace {

using Texts = std::map<std::string, std::string>;
using Calculation = std::optional<CalcFailure> (*)(FieldAccess&);

// Result fields start with a marker, so a test sees which ones a run left alone.
constexpr const char* kEarlier = "earlier";

MemoryFields Page(const Texts& inputs, int check, std::initializer_list<const char*> results) {
    MemoryFields page;
    for (const char* field : results) page.WriteText(field, kEarlier);
    for (const auto& [field, text] : inputs) page.WriteText(field, text);
    page.SetCheckValue(check);
    return page;
}

const std::initializer_list<const char*> kSingleResults = {"Text6", "Text5", "Text4"};
const std::initializer_list<const char*> kPairResults = {"Text6", "Text5", "Text13", "Text4", "Text11", "Text10"};

Texts Single(const char* rating, const char* impedance) {
    return {{"Text1", "132"}, {"Text2", "100"}, {"Text3", "33"}, {"Text9", rating}, {"Text7", impedance}};
}

Texts Pair(const char* rating1, const char* impedance1, const char* rating2, const char* impedance2) {
    return {{"Text1", "132"},      {"Text2", "100"},   {"Text3", "33"},       {"Text9", rating1},
            {"Text7", impedance1}, {"Text8", rating2}, {"Text12", impedance2}};
}

Texts With(Texts texts, const std::string& field, const std::string& text) {
    texts[field] = text;
    return texts;
}

struct CalcCase {
    const char* name;
    Calculation calculation;
    Texts inputs;
    int check;
    std::optional<CalcFailure> failure;
    Texts results;  // every result field's text after the run
};

void PrintTo(const CalcCase& c, std::ostream* os) { *os << c.name; }

class CalculationTest : public testing::TestWithParam<CalcCase> {};

TEST_P(CalculationTest, WritesExactTextsAndStopsWhereItShould) {
    const CalcCase& c = GetParam();
    const bool pair = c.calculation == &ParallelPairCalculation;
    MemoryFields page = Page(c.inputs, c.check, pair ? kPairResults : kSingleResults);
    EXPECT_EQ(c.calculation(page), c.failure);
    for (const auto& [field, text] : c.results) EXPECT_EQ(page.ReadText(field), text) << field;
    for (const auto& [field, text] : c.inputs) EXPECT_EQ(page.ReadText(field), text) << field;
}

constexpr auto kConv = CalcFailure::ConversionFailed;
constexpr auto kDiv = CalcFailure::DivideByZero;
constexpr auto kInvalid = CalcFailure::InvalidOperation;
constexpr auto kOverflow = CalcFailure::Overflow;
const std::string E = kEarlier;

INSTANTIATE_TEST_SUITE_P(
    Single, CalculationTest,
    testing::Values(
        CalcCase{"Example",
                 &SingleTransformerCalculation,
                 Single("10", "10"),
                 0,
                 std::nullopt,
                 {{"Text6", "50"}, {"Text5", "0.874798796276856"}, {"Text4", "0.218699699069214"}}},
        CalcCase{"ExampleChecked",
                 &SingleTransformerCalculation,
                 Single("10", "10"),
                 1,
                 std::nullopt,
                 {{"Text6", "100"}, {"Text5", "1.74959759255371"}, {"Text4", "0.437399398138427"}}},
        CalcCase{"ZeroImpedanceGivesSourceLevel",
                 &SingleTransformerCalculation,
                 Single("10", "0"),
                 0,
                 std::nullopt,
                 {{"Text6", "100"}}},
        CalcCase{"OnlyCheckValueOneCounts",
                 &SingleTransformerCalculation,
                 Single("10", "10"),
                 2,
                 std::nullopt,
                 {{"Text6", "50"}}},
        CalcCase{"NegativeInputsAreComputed",
                 &SingleTransformerCalculation,
                 With(Single("10", "10"), "Text1", "-132"),
                 0,
                 std::nullopt,
                 {{"Text6", "50"}, {"Text4", "-0.218699699069214"}}},
        CalcCase{"ImpedanceEmpty",
                 &SingleTransformerCalculation,
                 Single("10", ""),
                 0,
                 kConv,
                 {{"Text6", E}, {"Text5", E}, {"Text4", E}}},
        CalcCase{"RatingNotANumber",
                 &SingleTransformerCalculation,
                 Single("ten", "10"),
                 0,
                 kConv,
                 {{"Text6", E}, {"Text5", E}, {"Text4", E}}},
        CalcCase{"RatingZero",
                 &SingleTransformerCalculation,
                 Single("0", "10"),
                 0,
                 kDiv,
                 {{"Text6", E}, {"Text5", E}, {"Text4", E}}},
        CalcCase{"RatingAndImpedanceZero", &SingleTransformerCalculation, Single("0", "0"), 0, kDiv, {{"Text6", E}}},
        CalcCase{"SourceEmptyEvenWhenIgnored",
                 &SingleTransformerCalculation,
                 With(Single("10", "10"), "Text2", ""),
                 1,
                 kConv,
                 {{"Text6", E}}},
        CalcCase{"SourceZero",
                 &SingleTransformerCalculation,
                 With(Single("10", "10"), "Text2", "0"),
                 0,
                 kDiv,
                 {{"Text6", E}}},
        CalcCase{"ZeroImpedanceIgnoringSource",
                 &SingleTransformerCalculation,
                 Single("10", "0"),
                 1,
                 kDiv,
                 {{"Text6", E}, {"Text5", E}, {"Text4", E}}},
        CalcCase{"SecondaryVoltageEmpty",
                 &SingleTransformerCalculation,
                 With(Single("10", "10"), "Text3", " "),
                 0,
                 kConv,
                 {{"Text6", "50"}, {"Text5", E}, {"Text4", E}}},
        CalcCase{"SecondaryVoltageZero",
                 &SingleTransformerCalculation,
                 With(Single("10", "10"), "Text3", "0"),
                 0,
                 kDiv,
                 {{"Text6", "50"}, {"Text5", E}, {"Text4", E}}},
        CalcCase{"PrimaryVoltageZero",
                 &SingleTransformerCalculation,
                 With(Single("10", "10"), "Text1", "0"),
                 0,
                 kDiv,
                 {{"Text6", "50"}, {"Text5", "0.874798796276856"}, {"Text4", E}}},
        CalcCase{"PrimaryVoltageEmpty",
                 &SingleTransformerCalculation,
                 With(Single("10", "10"), "Text1", ""),
                 0,
                 kConv,
                 {{"Text6", "50"}, {"Text5", "0.874798796276856"}, {"Text4", E}}},
        CalcCase{
            "RatingBeyondRange", &SingleTransformerCalculation, Single("1e400", "10"), 0, kOverflow, {{"Text6", E}}},
        CalcCase{"SubnormalRatingOverflowsItsReciprocal",
                 &SingleTransformerCalculation,
                 Single("1e-320", "10"),
                 0,
                 kOverflow,
                 {{"Text6", E}}},
        CalcCase{"HugeSecondaryVoltageOverflows",
                 &SingleTransformerCalculation,
                 With(Single("10", "10"), "Text3", "1.7e308"),
                 0,
                 kOverflow,
                 {{"Text6", "50"}, {"Text5", E}}},
        // A source of 1E-307 MVA makes the currents subnormal: no failure.
        CalcCase{"SubnormalResultsDoNotFail",
                 &SingleTransformerCalculation,
                 With(Single("10", "10"), "Text2", "1e-307"),
                 0,
                 std::nullopt,
                 {{"Text6", "1E-307"}, {"Text5", "1.74959759255371E-309"}, {"Text4", "4.37399398138426E-310"}}}));

INSTANTIATE_TEST_SUITE_P(
    Pair, CalculationTest,
    testing::Values(
        CalcCase{"Example",
                 &ParallelPairCalculation,
                 Pair("10", "10", "10", "10"),
                 0,
                 std::nullopt,
                 {{"Text6", "66.6666666666667"},
                  {"Text5", "1.16639839503581"},
                  {"Text13", "0.583199197517905"},
                  {"Text11", "0.583199197517905"},
                  {"Text4", "0.145799799379476"},
                  {"Text10", "0.145799799379476"}}},
        CalcCase{"ExampleChecked",
                 &ParallelPairCalculation,
                 Pair("10", "10", "10", "10"),
                 1,
                 std::nullopt,
                 {{"Text6", "200"}, {"Text5", "3.49919518510743"}}},
        CalcCase{"UnequalRatings",
                 &ParallelPairCalculation,
                 Pair("20", "10", "10", "10"),
                 0,
                 std::nullopt,
                 {{"Text6", "75"},
                  {"Text5", "1.31219819441528"},
                  {"Text13", "0.874798796276853"},
                  {"Text11", "0.437399398138427"}}},
        CalcCase{"OneImpedanceZero",
                 &ParallelPairCalculation,
                 Pair("10", "0", "10", "10"),
                 0,
                 std::nullopt,
                 {{"Text6", "100"}, {"Text11", "0"}, {"Text10", "0"}}},
        CalcCase{
            "BothImpedancesZero", &ParallelPairCalculation, Pair("10", "0", "10", "0"), 0, kInvalid, {{"Text6", E}}},
        CalcCase{"Rating1Empty", &ParallelPairCalculation, Pair("", "10", "10", "10"), 0, kConv, {{"Text6", E}}},
        CalcCase{"Rating2Zero", &ParallelPairCalculation, Pair("10", "10", "0", "10"), 0, kDiv, {{"Text6", E}}},
        CalcCase{"Impedance2Empty", &ParallelPairCalculation, Pair("10", "10", "10", ""), 0, kConv, {{"Text6", E}}},
        CalcCase{"Impedance1ZeroIgnoringSource",
                 &ParallelPairCalculation,
                 Pair("10", "0", "10", "10"),
                 1,
                 kDiv,
                 {{"Text6", E}}},
        CalcCase{"Impedance2ZeroIgnoringSource",
                 &ParallelPairCalculation,
                 Pair("10", "10", "10", "0"),
                 1,
                 kDiv,
                 {{"Text6", E}}},
        CalcCase{"SourceEmptyEvenWhenIgnored",
                 &ParallelPairCalculation,
                 With(Pair("10", "10", "10", "10"), "Text2", "x"),
                 1,
                 kConv,
                 {{"Text6", E}}},
        CalcCase{"SecondaryVoltageZero",
                 &ParallelPairCalculation,
                 With(Pair("10", "10", "10", "10"), "Text3", "0"),
                 0,
                 kDiv,
                 {{"Text6", "66.6666666666667"}, {"Text5", E}, {"Text13", E}}},
        CalcCase{"PrimaryVoltageZero",
                 &ParallelPairCalculation,
                 With(Pair("10", "10", "10", "10"), "Text1", "0"),
                 0,
                 kDiv,
                 {{"Text6", "66.6666666666667"},
                  {"Text5", "1.16639839503581"},
                  {"Text13", "0.583199197517905"},
                  {"Text4", E},
                  {"Text11", E},
                  {"Text10", E}}}));

using Runner = std::optional<CalcStop> (*)(FieldAccess&, const RunOptions&);

struct StopCase {
    const char* name;
    Runner run;
    Texts inputs;
    int check;
    CalcFailure failure;
    std::string_view field;
    std::string_view working_out;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopPointTest : public testing::TestWithParam<StopCase> {};

// Each place a run can stop names the input at fault, if one alone is, and
// what the step was working out.
TEST_P(StopPointTest, NamesTheInputAtFault) {
    const StopCase& c = GetParam();
    MemoryFields page = Page(c.inputs, c.check, {});
    const std::optional<CalcStop> stop = c.run(page, {});
    ASSERT_TRUE(stop.has_value());
    EXPECT_EQ(stop->failure, c.failure);
    const CalculationTable& table =
        c.run == Runner{&RunParallelPairWith} ? kParallelPairTable : kSingleTransformerTable;
    EXPECT_EQ(table.Control(stop->input), c.field);
    EXPECT_EQ(stop->working_out, c.working_out);
}

INSTANTIATE_TEST_SUITE_P(
    Single, StopPointTest,
    testing::Values(StopCase{"ImpedanceText", &RunSingleTransformerWith, Single("10", "x"), 0, kConv, "Text7",
                             "the transformer impedance"},
                    StopCase{"RatingZero", &RunSingleTransformerWith, Single("0", "10"), 0, kDiv, "Text9",
                             "the transformer impedance"},
                    StopCase{"RatingTiny", &RunSingleTransformerWith, Single("1e-320", "10"), 0, kOverflow, "",
                             "the transformer impedance"},
                    StopCase{"RatingHuge", &RunSingleTransformerWith, Single("1e999", "10"), 0, kOverflow, "Text9",
                             "the transformer impedance"},
                    StopCase{"SourceZero", &RunSingleTransformerWith, With(Single("10", "10"), "Text2", "0"), 0, kDiv,
                             "Text2", "the source impedance"},
                    StopCase{"ImpedancesCancel", &RunSingleTransformerWith, Single("1", "-1"), 0, kDiv, "",
                             "the fault level"},
                    StopCase{"ZeroImpedanceIgnoringSource", &RunSingleTransformerWith, Single("10", "0"), 1, kDiv,
                             "Text7", "the fault level"},
                    StopCase{"SecondaryVoltageZero", &RunSingleTransformerWith, With(Single("10", "10"), "Text3", "0"),
                             0, kDiv, "Text3", "the fault current at the secondary bus"},
                    StopCase{"PrimaryVoltageZero", &RunSingleTransformerWith, With(Single("10", "10"), "Text1", "0"), 0,
                             kDiv, "Text1", "the voltage ratio"},
                    StopCase{"PrimaryVoltageText", &RunSingleTransformerWith, With(Single("10", "10"), "Text1", "kV"),
                             0, kConv, "Text1", "the voltage ratio"}));

INSTANTIATE_TEST_SUITE_P(
    Pair, StopPointTest,
    testing::Values(StopCase{"Rating1Zero", &RunParallelPairWith, Pair("0", "10", "10", "10"), 0, kDiv, "Text9",
                             "the impedance of transformer 1"},
                    StopCase{"Impedance1Text", &RunParallelPairWith, Pair("10", "?", "10", "10"), 0, kConv, "Text7",
                             "the impedance of transformer 1"},
                    StopCase{"Rating2Zero", &RunParallelPairWith, Pair("10", "10", "0", "10"), 0, kDiv, "Text8",
                             "the impedance of transformer 2"},
                    StopCase{"Impedance2Text", &RunParallelPairWith, Pair("10", "10", "10", ""), 0, kConv, "Text12",
                             "the impedance of transformer 2"},
                    StopCase{"BothImpedancesZero", &RunParallelPairWith, Pair("10", "0", "10", "0"), 0, kInvalid, "",
                             "the combined impedance of the two transformers"},
                    StopCase{"SourceZero", &RunParallelPairWith, With(Pair("10", "10", "10", "10"), "Text2", "0"), 0,
                             kDiv, "Text2", "the source impedance"},
                    StopCase{"Impedance1ZeroIgnoringSource", &RunParallelPairWith, Pair("10", "0", "10", "10"), 1, kDiv,
                             "Text7", "the fault level of transformer 1 alone"},
                    StopCase{"Impedance2ZeroIgnoringSource", &RunParallelPairWith, Pair("10", "10", "10", "0"), 1, kDiv,
                             "Text12", "the fault level of transformer 2 alone"},
                    StopCase{"SecondaryVoltageZero", &RunParallelPairWith,
                             With(Pair("10", "10", "10", "10"), "Text3", "0"), 0, kDiv, "Text3",
                             "the total fault current at the secondary bus"},
                    StopCase{"PrimaryVoltageZero", &RunParallelPairWith,
                             With(Pair("10", "10", "10", "10"), "Text1", "0"), 0, kDiv, "Text1",
                             "the share of transformer 1 referred to the primary side"}));

// Records every access in order, answering from a MemoryFields.
class RecordingFields : public FieldAccess {
public:
    RecordingFields(const Texts& inputs, int check) : fields_(Page(inputs, check, {})) {}
    std::string ReadText(std::string_view name) override {
        log.push_back("read " + std::string(name));
        return fields_.ReadText(name);
    }
    void WriteText(std::string_view name, std::string_view text) override {
        log.push_back("write " + std::string(name) + " " + std::string(text));
        fields_.WriteText(name, text);
    }
    int CheckValue() override {
        log.push_back("check");
        return fields_.CheckValue();
    }
    std::vector<std::string> log;

private:
    MemoryFields fields_;
};

TEST(AccessOrder, SingleUnchecked) {
    RecordingFields page(Single("10", "10"), 0);
    SingleTransformerCalculation(page);
    EXPECT_THAT(page.log, testing::ElementsAre("read Text7", "read Text9", "read Text2", "check", "write Text6 50",
                                               "read Text3", "write Text5 0.874798796276856", "read Text3",
                                               "read Text1", "read Text5", "write Text4 0.218699699069214"));
}

TEST(AccessOrder, SingleCheckedReadsTheRatingAgain) {
    RecordingFields page(Single("10", "10"), 1);
    SingleTransformerCalculation(page);
    EXPECT_THAT(page.log,
                testing::ElementsAre("read Text7", "read Text9", "read Text2", "check", "read Text9", "write Text6 100",
                                     "read Text3", "write Text5 1.74959759255371", "read Text3", "read Text1",
                                     "read Text5", "write Text4 0.437399398138427"));
}

TEST(AccessOrder, PairChecked) {
    RecordingFields page(Pair("10", "10", "10", "10"), 1);
    ParallelPairCalculation(page);
    EXPECT_THAT(page.log,
                testing::ElementsAre("read Text9", "read Text7", "read Text8", "read Text12", "read Text2", "check",
                                     "read Text9", "read Text7", "check", "read Text8", "read Text12", "check",
                                     "write Text6 200", "read Text3", "write Text5 3.49919518510743", "read Text5",
                                     "write Text13 1.74959759255372", "read Text3", "read Text13", "read Text1",
                                     "write Text4 0.43739939813843", "read Text5", "write Text11 1.74959759255372",
                                     "read Text3", "read Text11", "read Text1", "write Text10 0.43739939813843"));
}

TEST(AccessOrder, PairUncheckedStillReadsTheBoxThreeTimes) {
    RecordingFields page(Pair("10", "10", "10", "10"), 0);
    ParallelPairCalculation(page);
    EXPECT_EQ(std::count(page.log.begin(), page.log.end(), "check"), 3);
}

TEST(AccessOrder, ConversionFailureStopsBeforeLaterReads) {
    RecordingFields page(Single("10", "10"), 0);
    page.WriteText("Text1", "");
    page.log.clear();
    SingleTransformerCalculation(page);
    ASSERT_GE(page.log.size(), 2u);
    EXPECT_EQ(page.log.back(), "read Text1");  // Text5 is never read back
}

// Text5 is always written before it is read back, so an edit of it by hand
// changes nothing.
TEST(ReadBack, HandEditedSecondaryCurrentHasNoEffect) {
    MemoryFields page = Page(Single("10", "10"), 0, kSingleResults);
    page.WriteText("Text5", "999");
    ASSERT_EQ(SingleTransformerCalculation(page), std::nullopt);
    EXPECT_EQ(page.ReadText("Text4"), "0.218699699069214");
}

// Under a comma locale the separator comes from the C library's LC_NUMERIC.
TEST(Locale, CommaLocaleReadsAndWritesCommas) {
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // German by its POSIX name, or by the Windows C library's.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_NUMERIC, "German_Germany.1252") == nullptr) {
        GTEST_SKIP() << "no German locale (de_DE.UTF-8 is not generated on this machine)";
    }
    MemoryFields page = Page(With(Single("10", "10,0"), "Text3", "33,0"), 0, kSingleResults);
    const auto failure = SingleTransformerCalculation(page);
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(failure, std::nullopt);
    EXPECT_EQ(page.ReadText("Text5"), "0,874798796276856");
    EXPECT_EQ(page.ReadText("Text4"), "0,218699699069214");
}

TEST(Locale, DefaultCLocaleUsesThePoint) { EXPECT_EQ(LocaleDecimalSeparator(), "."); }

}  // namespace
}  // namespace calc
