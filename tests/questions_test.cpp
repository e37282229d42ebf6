/*
 * Tests the question helpers built on the calculations. CheckDuty compares a current with a
 * rating; it gives a duty percentage, an exceeds flag and a margin, or it fails with a problem
 * text. SourceLevelTable and SourceLevelCurve rerun a held case at other source levels, and
 * TransformerAlone reruns a pair with one transformer. Each expectation comes from the page
 * calculation itself, run on MemoryFields, so the helpers must match what the pages show to the
 * digit. Single and Pair build HeldCase values with fixed inputs and a chosen source level.
 */
#include <gtest/gtest.h>

#include <string>

#include "calc/calc.h"
#include "calc/questions.h"

namespace calc {
namespace {

// An empty expected means CheckDuty must fail, with problem as its text.
struct DutyCase {
    const char* name;
    const char* current;
    const char* rating;
    std::optional<DutyCheck> expected;
    std::string problem;
};

void PrintTo(const DutyCase& c, std::ostream* os) { *os << c.name; }

class DutyTest : public testing::TestWithParam<DutyCase> {};

TEST_P(DutyTest, ComparesCurrentAndRating) {
    const DutyCase& c = GetParam();
    std::string problem;
    // The "." separator matches the cases' spellings; problem is only compared when no check comes
    // back.
    const std::optional<DutyCheck> duty = CheckDuty(c.current, c.rating, ".", &problem);
    // Both must succeed or both fail before the optional is read.
    ASSERT_EQ(duty.has_value(), c.expected.has_value());
    if (duty) {
        // All three parts are strings and are compared exactly, digit for digit.
        EXPECT_EQ(duty->duty_pct, c.expected->duty_pct);
        EXPECT_EQ(duty->exceeds, c.expected->exceeds);
        EXPECT_EQ(duty->margin_ka, c.expected->margin_ka);
    } else {
        EXPECT_EQ(problem, c.problem);
    }
}

// The duty is current over rating, and the margin is rating less current. For example, 31.5 / 25
// gives 126% and a margin of 25 - 31.5 = -6.5. For MarginOfLargeNumbers, 123456789012346 -
// 123456789012345 gives exactly 1. For MarginToTheOperandsDigits, 8.465 - 8.46579480267925 keeps
// the digits of the longer operand.
INSTANTIATE_TEST_SUITE_P(
    Ratings, DutyTest,
    testing::Values(DutyCase{"Within", "8.74798796276856", "25",
                             DutyCheck{"34.9919518510742", false, "16.2520120372314"}, ""},
                    DutyCase{"ExactlyAtTheRating", "25", "25", DutyCheck{"100", false, "0"}, ""},
                    DutyCase{"Exceeds", "31.5", "25", DutyCheck{"126", true, "-6.5"}, ""},
                    // The verdict is the duty's as written: above the rating by less than
                    // the duty's last digit is at the rating.
                    DutyCase{"AboveTheRatingBelowTheDutysDigits", "8.46579480267925", "8.46579480267924",
                             DutyCheck{"100", false, "0"}, ""},
                    DutyCase{"BelowTheRatingInTheLastDigit", "8.46579480267924", "8.46579480267925",
                             DutyCheck{"99.9999999999999", false, "1E-14"}, ""},
                    // A margin has only the digits its operands support.
                    DutyCase{"MarginToTheOperandsDigits", "8.46579480267925", "8.465",
                             DutyCheck{"100.009389281503", true, "-0.00079480267925"}, ""},
                    DutyCase{"MarginOfLargeNumbers", "123456789012345", "123456789012346",
                             DutyCheck{"99.9999999999992", false, "1"}, ""},
                    DutyCase{"RatingBlanksAround", "12.5", " 25 ", DutyCheck{"50", false, "12.5"}, ""},
                    DutyCase{"RatingEmpty", "10", "", std::nullopt, "holds no number"},
                    DutyCase{"RatingWithUnit", "10", "25 kA", std::nullopt, "holds no number"},
                    DutyCase{"RatingTooLarge", "10", "1e999", std::nullopt, "is too large to calculate with"},
                    DutyCase{"RatingZero", "10", "0", std::nullopt, "is zero or negative"},
                    DutyCase{"RatingNegative", "10", "-25", std::nullopt, "is zero or negative"}));

// A held single-transformer case with a given source level and check value; the check value
// defaults to 0.
HeldCase Single(const char* source, int check = 0) {
    HeldCase held(CaseKind::SingleTransformer, ".");
    held.Write(Quantity::PrimaryVoltage, "132");
    held.Write(Quantity::SourceLevel, source);
    held.Write(Quantity::SecondaryVoltage, "33");
    held.Write(Quantity::Rating, "40");
    held.Write(Quantity::Impedance, "12.5");
    held.SetCheckValue(check);
    return held;
}

// A held parallel pair with fixed ratings of 40 and 30 and impedances of 12.5 and 10.
HeldCase Pair(const char* source) {
    HeldCase held(CaseKind::ParallelPair, ".");
    held.Write(Quantity::PrimaryVoltage, "132");
    held.Write(Quantity::SourceLevel, source);
    held.Write(Quantity::SecondaryVoltage, "11");
    held.Write(Quantity::Rating1, "40");
    held.Write(Quantity::Impedance1, "12.5");
    held.Write(Quantity::Rating2, "30");
    held.Write(Quantity::Impedance2, "10");
    return held;
}

// What the page shows for these texts: the page's own calculation by control name.
MemoryFields PageRun(const HeldCase& held, const std::string& source, int check) {
    MemoryFields page;
    for (const QuantityRow& row : held.Table().Rows()) {
        // Only rows that are not results are copied, so every result the page then shows comes
        // from the run alone.
        if (!row.result) page.WriteText(row.control, held.Text(row.quantity));
    }
    // Text2 is the source level control in both tables, so the given source replaces the held one.
    page.WriteText("Text2", source);
    page.SetCheckValue(check);
    if (held.Kind() == CaseKind::ParallelPair) {
        // The run's result is ignored; the page keeps whatever the run wrote.
        RunParallelPairWith(page, {.separator = "."});
    } else {
        RunSingleTransformerWith(page, {.separator = "."});
    }
    return page;
}

// Each row of the source table is the page's own result for that source
// level, to the digit; the last is the stated level with the box ticked.
TEST(SourceLevelTable, RowsAreThePagesResults) {
    for (const HeldCase& stated : {Single("3500"), Pair("750")}) {
        const std::vector<SourceLevelRun> rows = SourceLevelTable(stated);
        ASSERT_EQ(rows.size(), 4u);
        const std::string level = stated.Text(Quantity::SourceLevel);
        // The rows run at half, the stated value and double: 1750, 3500 and 7000 for the single
        // case, and 375, 750 and 1500 for the pair.
        const std::string sources[] = {level == "3500" ? "1750" : "375", level, level == "3500" ? "7000" : "1500"};
        for (std::size_t i = 0; i < 4; ++i) {
            // The fourth row has an empty source; it is the stated level run with the check value
            // set to 1.
            const bool infinite = i == 3;
            EXPECT_EQ(rows[i].source, infinite ? "" : sources[i]);
            EXPECT_FALSE(rows[i].stop);
            MemoryFields page = PageRun(stated, infinite ? level : sources[i], infinite ? 1 : 0);
            EXPECT_EQ(rows[i].fault_level, page.ReadText("Text6")) << i;
            EXPECT_EQ(rows[i].secondary_current, page.ReadText("Text5")) << i;
        }
    }
}

TEST(SourceLevelCurve, SpansThreeDecadesAndRises) {
    // 31 points run from 100 to 100000, and the fault level must rise strictly from each point to
    // the next.
    const std::vector<CurvePoint> curve = SourceLevelCurve(Single("1000"), 31);
    ASSERT_EQ(curve.size(), 31u);
    EXPECT_DOUBLE_EQ(curve.front().source, 100);
    EXPECT_DOUBLE_EQ(curve.back().source, 100000);
    for (std::size_t i = 1; i < curve.size(); ++i) EXPECT_GT(curve[i].fault_level, curve[i - 1].fault_level);
    // A source that is not a number gives an empty curve rather than points.
    EXPECT_TRUE(SourceLevelCurve(Single("x"), 31).empty());
}

// One transformer out: each alone is what the one-transformer page shows.
TEST(TransformerAlone, IsTheSinglePage) {
    const HeldCase pair = Pair("750");
    for (const int transformer : {1, 2}) {
        // Transformer 1 stands alone with a rating of 40 and an impedance of 12.5, and transformer
        // 2 with 30 and 10. They go into Text9 and Text7, the single table's rating and impedance
        // controls.
        const AloneRun alone = TransformerAlone(pair, transformer);
        ASSERT_FALSE(alone.stop);
        MemoryFields page({{"Text1", "132"},
                           {"Text2", "750"},
                           {"Text3", "11"},
                           {"Text9", transformer == 1 ? "40" : "30"},
                           {"Text7", transformer == 1 ? "12.5" : "10"}});
        RunSingleTransformerWith(page, {.separator = "."});
        EXPECT_EQ(alone.fault_level, page.ReadText("Text6"));
        EXPECT_EQ(alone.secondary_current, page.ReadText("Text5"));
        EXPECT_EQ(alone.primary_current, page.ReadText("Text4"));
    }
}

}  // namespace
}  // namespace calc
