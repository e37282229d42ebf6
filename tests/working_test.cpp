#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "calc/calc.h"
#include "calc/working.h"

namespace calc {
namespace {

using Texts = std::map<std::string, std::string>;
using Runner = std::optional<CalcStop> (*)(FieldAccess&, const RunOptions&);

Texts Single(const char* rating, const char* impedance) {
    return {{"Text1", "132"}, {"Text2", "100"}, {"Text3", "33"}, {"Text9", rating}, {"Text7", impedance}};
}

Texts Pair(const char* rating1, const char* rating2) {
    return {{"Text1", "132"}, {"Text2", "100"},   {"Text3", "33"}, {"Text9", rating1},
            {"Text7", "10"},  {"Text8", rating2}, {"Text12", "10"}};
}

Texts With(Texts texts, const std::string& field, const std::string& text) {
    texts[field] = text;
    return texts;
}

MemoryFields PageOf(const Texts& inputs, int check) {
    MemoryFields page;
    for (const auto& [field, text] : inputs) page.WriteText(field, text);
    page.SetCheckValue(check);
    return page;
}

struct WorkingCase {
    const char* name;
    Runner run;
    Texts inputs;
    int check;
    const char* separator;
    // Step label and value, every step in order; "" for the one that stopped.
    std::vector<std::pair<std::string, std::string>> steps;
    std::optional<CalcFailure> failure = std::nullopt;
};

void PrintTo(const WorkingCase& c, std::ostream* os) { *os << c.name; }

class WorkingTest : public testing::TestWithParam<WorkingCase> {};

// The working is the run itself: the same page texts as a plain run, every
// step's value in order, and every result as the field received it.
TEST_P(WorkingTest, RecordsTheRun) {
    const WorkingCase& c = GetParam();
    MemoryFields plain = PageOf(c.inputs, c.check);
    const std::optional<CalcStop> plain_stop = c.run(plain, {.separator = c.separator});

    MemoryFields recorded = PageOf(c.inputs, c.check);
    Working working;
    const std::optional<CalcStop> stop = c.run(recorded, {.separator = c.separator, .working = &working});

    EXPECT_EQ(recorded.Texts(), plain.Texts());
    ASSERT_EQ(stop.has_value(), c.failure.has_value());
    ASSERT_EQ(working.stop.has_value(), c.failure.has_value());
    if (c.failure) {
        EXPECT_EQ(stop->failure, *c.failure);
        EXPECT_EQ(plain_stop->failure, stop->failure);
        EXPECT_EQ(plain_stop->input, stop->input);
        EXPECT_EQ(working.stop->working_out, stop->working_out);
        // The stopped step works out what the report says it was working out.
        ASSERT_FALSE(working.steps.empty());
        EXPECT_EQ(working.steps.back().working_out, stop->working_out);
    }
    EXPECT_EQ(working.separator, c.separator);
    // The box is read after the fault level's steps; a run stopped earlier
    // never read it.
    if (!c.failure) EXPECT_EQ(working.check_value, c.check);
    if (working.check_value) EXPECT_EQ(*working.check_value, c.check);

    std::vector<std::pair<std::string, std::string>> steps;
    for (const WorkingStep& step : working.steps) steps.emplace_back(step.label, step.value);
    EXPECT_THAT(steps, testing::ElementsAreArray(c.steps));

    // Every result as written, and the step that gave it shows the same text.
    const CalculationTable& table =
        c.run == Runner{&RunParallelPairWith} ? kParallelPairTable : kSingleTransformerTable;
    for (const auto& [quantity, text] : working.results) {
        const std::string_view field = table.Control(quantity);
        EXPECT_EQ(recorded.ReadText(field), text) << field;
        int giving = 0;
        for (const WorkingStep& step : working.steps) {
            if (step.written != quantity) continue;
            ++giving;
            EXPECT_EQ(step.value, text) << field;
        }
        EXPECT_EQ(giving, 1) << field;
    }
    // Every read as the field held it when read; a read that stopped the run
    // gave no number.
    for (const WorkingRead& read : working.reads) {
        if (read.value.empty()) EXPECT_EQ(stop->input, read.quantity);
    }
}

const Runner kSingle = &RunSingleTransformerWith;
const Runner kPair = &RunParallelPairWith;
constexpr auto kConv = CalcFailure::ConversionFailed;
constexpr auto kDiv = CalcFailure::DivideByZero;
constexpr auto kInvalid = CalcFailure::InvalidOperation;

INSTANTIATE_TEST_SUITE_P(Examples, WorkingTest,
                         testing::Values(WorkingCase{"SingleUnticked",
                                                     kSingle,
                                                     Single("10", "10"),
                                                     0,
                                                     ".",
                                                     {{"1", "0.1"},
                                                      {"2", "0.01"},
                                                      {"3", "0.01"},
                                                      {"4", "0.02"},
                                                      {"5", "50"},
                                                      {"7", "50"},
                                                      {"8", "0.874798796276856"},
                                                      {"9", "0.25"},
                                                      {"10", "0.218699699069214"}}},
                                         WorkingCase{"SingleTicked",
                                                     kSingle,
                                                     Single("10", "10"),
                                                     1,
                                                     ".",
                                                     {{"1", "0.1"},
                                                      {"2", "0.01"},
                                                      {"3", "0.01"},
                                                      {"4", "0.02"},
                                                      {"5", "50"},
                                                      {"6", "100"},
                                                      {"7", "100"},
                                                      {"8", "1.74959759255371"},
                                                      {"9", "0.25"},
                                                      {"10", "0.437399398138427"}}},
                                         WorkingCase{"SingleComma",
                                                     kSingle,
                                                     Single("10", "10"),
                                                     0,
                                                     ",",
                                                     {{"1", "0,1"},
                                                      {"2", "0,01"},
                                                      {"3", "0,01"},
                                                      {"4", "0,02"},
                                                      {"5", "50"},
                                                      {"7", "50"},
                                                      {"8", "0,874798796276856"},
                                                      {"9", "0,25"},
                                                      {"10", "0,218699699069214"}}},
                                         WorkingCase{"PairUnticked",
                                                     kPair,
                                                     Pair("10", "10"),
                                                     0,
                                                     ".",
                                                     {{"1", "0.1"},
                                                      {"2", "0.01"},
                                                      {"3", "0.1"},
                                                      {"4", "0.01"},
                                                      {"5", "0.005"},
                                                      {"6", "0.01"},
                                                      {"7", "0.015"},
                                                      {"8", "66.6666666666667"},
                                                      {"12", "66.6666666666667"},
                                                      {"13", "1.16639839503581"},
                                                      {"14", "0.583199197517905"},
                                                      {"15a", "19.2455735180909"},
                                                      {"15b", "0.145799799379476"},
                                                      {"16", "0.583199197517905"},
                                                      {"17a", "19.2455735180909"},
                                                      {"17b", "0.145799799379476"}}},
                                         WorkingCase{"PairTicked",
                                                     kPair,
                                                     Pair("10", "10"),
                                                     1,
                                                     ".",
                                                     {{"1", "0.1"},
                                                      {"2", "0.01"},
                                                      {"3", "0.1"},
                                                      {"4", "0.01"},
                                                      {"5", "0.005"},
                                                      {"6", "0.01"},
                                                      {"7", "0.015"},
                                                      {"8", "66.6666666666667"},
                                                      {"9a", "1000"},
                                                      {"9b", "100"},
                                                      {"10a", "1000"},
                                                      {"10b", "100"},
                                                      {"11", "200"},
                                                      {"12", "200"},
                                                      {"13", "3.49919518510743"},
                                                      {"14", "1.74959759255372"},
                                                      {"15a", "57.7367205542728"},
                                                      {"15b", "0.43739939813843"},
                                                      {"16", "1.74959759255372"},
                                                      {"17a", "57.7367205542728"},
                                                      {"17b", "0.43739939813843"}}},
                                         WorkingCase{"PairUnequal",
                                                     kPair,
                                                     Pair("20", "10"),
                                                     0,
                                                     ".",
                                                     {{"1", "0.05"},
                                                      {"2", "0.005"},
                                                      {"3", "0.1"},
                                                      {"4", "0.01"},
                                                      {"5", "0.00333333333333333"},
                                                      {"6", "0.01"},
                                                      {"7", "0.0133333333333333"},
                                                      {"8", "75"},
                                                      {"12", "75"},
                                                      {"13", "1.31219819441528"},
                                                      {"14", "0.874798796276853"},
                                                      {"15a", "28.8683602771361"},
                                                      {"15b", "0.218699699069213"},
                                                      {"16", "0.437399398138427"},
                                                      {"17a", "14.4341801385681"},
                                                      {"17b", "0.109349849534607"}}}));

// A stop at each kind: the steps done, then the stopped step with no value,
// and nothing after it.
INSTANTIATE_TEST_SUITE_P(
    Stops, WorkingTest,
    testing::Values(
        WorkingCase{"ImpedanceText", kSingle, Single("10", "x"), 0, ".", {{"1", ""}}, kConv},
        WorkingCase{"SourceZero",
                    kSingle,
                    With(Single("10", "10"), "Text2", "0"),
                    1,
                    ".",
                    {{"1", "0.1"}, {"2", "0.01"}, {"3", ""}},
                    kDiv},
        WorkingCase{"PrimaryZero",
                    kSingle,
                    With(Single("10", "10"), "Text1", "0"),
                    0,
                    ".",
                    {{"1", "0.1"},
                     {"2", "0.01"},
                     {"3", "0.01"},
                     {"4", "0.02"},
                     {"5", "50"},
                     {"7", "50"},
                     {"8", "0.874798796276856"},
                     {"9", ""}},
                    kDiv},
        WorkingCase{
            "RatingHuge", kSingle, Single("1e-320", "10"), 0, ".", {{"1", "0.1"}, {"2", ""}}, CalcFailure::Overflow},
        WorkingCase{"BothImpedancesZero",
                    kPair,
                    With(With(Pair("10", "10"), "Text7", "0"), "Text12", "0"),
                    0,
                    ".",
                    {{"1", "0.1"}, {"2", "0"}, {"3", "0.1"}, {"4", "0"}, {"5", ""}},
                    kInvalid},
        WorkingCase{"Impedance2ZeroTicked",
                    kPair,
                    With(Pair("10", "10"), "Text12", "0"),
                    1,
                    ".",
                    {{"1", "0.1"},
                     {"2", "0.01"},
                     {"3", "0.1"},
                     {"4", "0"},
                     {"5", "0"},
                     {"6", "0.01"},
                     {"7", "0.01"},
                     {"8", "100"},
                     {"9a", "1000"},
                     {"9b", "100"},
                     {"10a", "1000"},
                     {"10b", ""}},
                    kDiv}));

// The formula shows the operands of the run, with the run's separator.
TEST(WorkingNumbers, ShowTheOperandsOfTheRun) {
    MemoryFields page = PageOf(Single("10", "10"), 0);
    Working working;
    ASSERT_FALSE(RunSingleTransformerWith(page, {.separator = ",", .working = &working}));
    ASSERT_GE(working.steps.size(), 9u);
    const WorkingStep& current = working.steps[6];
    EXPECT_EQ(current.label, "8");
    EXPECT_EQ(current.formula, "S / (Vs × 1,732)");
    EXPECT_EQ(current.numbers, "50 / (33 × 1,732)");
    EXPECT_EQ(current.unit, "kA");
    EXPECT_EQ(kSingleTransformerTable.Control(current.written), "Text5");
    EXPECT_EQ(working.steps[1].numbers, "(1 / 10) × 0,1");
    // Step 7 only writes: no formula of its own.
    EXPECT_EQ(working.steps[5].label, "7");
    EXPECT_TRUE(working.steps[5].formula.empty());
    EXPECT_EQ(kSingleTransformerTable.Control(working.steps[5].written), "Text6");
}

// The stopped step shows the operands reached: all of them after a division
// by zero, none after a conversion that failed in the middle of the step.
TEST(WorkingNumbers, StoppedStepShowsWhatItReached) {
    MemoryFields zero = PageOf(With(Single("10", "10"), "Text2", "0"), 0);
    Working working;
    ASSERT_TRUE(RunSingleTransformerWith(zero, {.separator = ".", .working = &working}));
    EXPECT_EQ(working.steps.back().numbers, "1 / 0");

    MemoryFields text = PageOf(With(Single("10", "10"), "Text1", "kV"), 0);
    ASSERT_TRUE(RunSingleTransformerWith(text, {.separator = ".", .working = &working}));
    EXPECT_EQ(working.steps.back().label, "9");
    EXPECT_EQ(working.steps.back().numbers, "");
    EXPECT_EQ(working.reads.back().text, "kV");
    EXPECT_EQ(working.reads.back().value, "");
}

}  // namespace
}  // namespace calc
