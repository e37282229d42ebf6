/*
 * Tests the calculation tables and the working steps the two calculations record. A parameterised
 * suite checks each table row against one quantity: the single-transformer table and the
 * parallel-pair table each give the quantity one control, no other row claims that control, and
 * its result flag is as expected. Further tests check how many rows each table has, that no
 * control or symbol appears twice, and that every recorded step uses a symbol its table lists. A
 * second parameterised suite checks that chosen steps write their formula and numbers from their
 * operands, in the run's separator.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "calc/calc.h"
#include "calc/quantities.h"
#include "calc/working.h"

namespace calc {
namespace {

// The expected row for one quantity in one table; name only labels the case in test output.
struct ControlCase {
    const char* name;
    const CalculationTable* table;
    Quantity quantity;
    std::string_view control;
    bool result;
};

// googletest finds this overload by argument-dependent lookup and prints a failing case by its
// name alone.
void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }

class QuantityTableTest : public testing::TestWithParam<ControlCase> {};

// Each quantity lives in the control the pages have always given it; the
// same name can mean another quantity on the other page (Text4).
TEST_P(QuantityTableTest, HoldsTheQuantityInItsControl) {
    const ControlCase& c = GetParam();
    // Both lookups are checked, Row and Control, so that they cannot disagree on the control.
    const QuantityRow* row = c.table->Row(c.quantity);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->control, c.control);
    EXPECT_EQ(c.table->Control(c.quantity), c.control);
    // Any other row on the same control must be this quantity, so a second quantity sharing the
    // control fails here.
    for (const QuantityRow& other : c.table->Rows()) {
        if (other.control == c.control) {
            EXPECT_EQ(other.quantity, c.quantity);
        }
    }
    // In the cases below, result is true only for the fault level, the currents and the shares.
    EXPECT_EQ(row->result, c.result);
}

// Short names let each case line fit the table it checks.
const CalculationTable* const kSingle = &kSingleTransformerTable;
const CalculationTable* const kPair = &kParallelPairTable;
using Q = Quantity;

// There are 8 single cases and 13 pair cases, the same counts ListsEachQuantityOnce expects. With
// unique controls, that means every row is checked here.
INSTANTIATE_TEST_SUITE_P(
    Controls, QuantityTableTest,
    testing::Values(ControlCase{"SinglePrimaryVoltage", kSingle, Q::PrimaryVoltage, "Text1", false},
                    ControlCase{"SingleSourceLevel", kSingle, Q::SourceLevel, "Text2", false},
                    ControlCase{"SingleSecondaryVoltage", kSingle, Q::SecondaryVoltage, "Text3", false},
                    ControlCase{"SingleRating", kSingle, Q::Rating, "Text9", false},
                    ControlCase{"SingleImpedance", kSingle, Q::Impedance, "Text7", false},
                    ControlCase{"SingleFaultLevel", kSingle, Q::FaultLevel, "Text6", true},
                    ControlCase{"SingleSecondaryCurrent", kSingle, Q::SecondaryCurrent, "Text5", true},
                    ControlCase{"SinglePrimaryCurrent", kSingle, Q::PrimaryCurrent, "Text4", true},
                    ControlCase{"PairPrimaryVoltage", kPair, Q::PrimaryVoltage, "Text1", false},
                    ControlCase{"PairSourceLevel", kPair, Q::SourceLevel, "Text2", false},
                    ControlCase{"PairSecondaryVoltage", kPair, Q::SecondaryVoltage, "Text3", false},
                    ControlCase{"PairRating1", kPair, Q::Rating1, "Text9", false},
                    ControlCase{"PairImpedance1", kPair, Q::Impedance1, "Text7", false},
                    ControlCase{"PairRating2", kPair, Q::Rating2, "Text8", false},
                    ControlCase{"PairImpedance2", kPair, Q::Impedance2, "Text12", false},
                    ControlCase{"PairFaultLevel", kPair, Q::FaultLevel, "Text6", true},
                    ControlCase{"PairSecondaryCurrent", kPair, Q::SecondaryCurrent, "Text5", true},
                    ControlCase{"PairShare1Secondary", kPair, Q::Share1Secondary, "Text13", true},
                    ControlCase{"PairShare1Primary", kPair, Q::Share1Primary, "Text4", true},
                    ControlCase{"PairShare2Secondary", kPair, Q::Share2Secondary, "Text11", true},
                    ControlCase{"PairShare2Primary", kPair, Q::Share2Primary, "Text10", true}));

// No quantity beyond those above, and no control or symbol named twice.
TEST(QuantityTable, ListsEachQuantityOnce) {
    // The counts equal the numbers of cases per table above, so a row added without a case fails.
    for (const auto& [table, count] : {std::pair{kSingle, 8u}, std::pair{kPair, 13u}}) {
        EXPECT_EQ(table->Rows().size(), count);
        std::set<std::string_view> controls;
        std::set<std::string_view> symbols;
        for (const QuantityRow& row : table->Rows()) {
            // insert returns false in second on a name already present; the streamed name shows
            // which one it is.
            EXPECT_TRUE(controls.insert(row.control).second) << row.control;
            EXPECT_TRUE(symbols.insert(row.symbol).second) << row.symbol;
        }
        std::set<std::string_view> intermediates;
        // Symbols is a list of its own, apart from the rows' symbols, and is only checked for
        // repeats within itself.
        for (const SymbolRow& row : table->Symbols()) {
            EXPECT_TRUE(intermediates.insert(row.symbol).second) << row.symbol;
        }
    }
}

// Every step's symbol is one of its calculation's listed symbols.
TEST(QuantityTable, StepsUseTheListedSymbols) {
    using Runner = std::optional<CalcStop> (*)(FieldAccess&, const RunOptions&);
    // Each calculation is paired with the table whose symbols its steps must use.
    for (const auto& [run, table] : {std::pair<Runner, const CalculationTable*>{&RunSingleTransformerWith, kSingle},
                                     std::pair<Runner, const CalculationTable*>{&RunParallelPairWith, kPair}}) {
        // The second MemoryFields argument is the check box value; both values run, so the steps
        // of either branch are checked.
        for (const int check : {0, 1}) {
            // Text8 and Text12 are the second rating and impedance of the pair table; the single
            // run is given them as well.
            MemoryFields page({{"Text1", "132"},
                               {"Text2", "100"},
                               {"Text3", "33"},
                               {"Text9", "10"},
                               {"Text7", "10"},
                               {"Text8", "20"},
                               {"Text12", "5"}},
                              check);
            Working working;
            // A run returns an empty optional when it completes, so every step has been recorded
            // before the symbols are checked.
            ASSERT_FALSE(run(page, {.separator = ".", .working = &working}));
            for (const WorkingStep& step : working.steps) {
                bool listed = false;
                // A linear search; once true, the |= keeps listed true.
                for (const SymbolRow& row : table->Symbols()) listed |= row.symbol == step.symbol;
                EXPECT_TRUE(listed) << step.label << " " << step.symbol;
            }
        }
    }
}

// One recorded step to look up by its label, with the text it must show.
struct NumbersCase {
    const char* name;
    std::optional<CalcStop> (*run)(FieldAccess&, const RunOptions&);
    const char* separator;
    std::string_view label;
    std::string_view formula;
    std::string_view numbers;  // empty: the step stopped before it had them all
};

void PrintTo(const NumbersCase& c, std::ostream* os) { *os << c.name; }

class StepNumbersTest : public testing::TestWithParam<NumbersCase> {};

// A step writes its formula and its numbers from the operands it computes
// with, nested as the operations ran; the constants take the run's separator.
TEST_P(StepNumbersTest, ComeFromTheOperands) {
    const NumbersCase& c = GetParam();
    // Text12 holds "x", so the pair run stops partway and step 4 has no numbers. Text9 is 20 here,
    // so Sr in the single run is 20.
    MemoryFields page({{"Text1", "132"},
                       {"Text2", "100"},
                       {"Text3", "33"},
                       {"Text9", "20"},
                       {"Text7", "10"},
                       {"Text8", "10"},
                       {"Text12", "x"}});
    Working working;
    // The result is ignored: the steps recorded before a stop stay in working.
    c.run(page, {.separator = c.separator, .working = &working});
    const WorkingStep* found = nullptr;
    for (const WorkingStep& step : working.steps) {
        // If two steps share a label, the last one wins.
        if (step.label == c.label) found = &step;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->formula, c.formula);
    EXPECT_EQ(found->numbers, c.numbers);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StepNumbersTest,
    testing::Values(NumbersCase{"SingleNested", &RunSingleTransformerWith, ".", "2", "(1 / Sr) \u00d7 zf",
                                "(1 / 20) \u00d7 0.1"},
                    NumbersCase{"SingleConstantComma", &RunSingleTransformerWith, ",", "8", "S / (Vs \u00d7 1,732)",
                                "66,6666666666667 / (33 \u00d7 1,732)"},
                    NumbersCase{"SingleReadBack", &RunSingleTransformerWith, ".", "10", "I (shown) \u00d7 r",
                                "1.16639839503581 \u00d7 0.25"},
                    NumbersCase{"PairReadTwice", &RunParallelPairWith, ".", "3", "1 / Sr2", "1 / 10"},
                    NumbersCase{"PairStoppedPartWay", &RunParallelPairWith, ".", "4", "(Z2% / 100) \u00d7 a2", ""}));

}  // namespace
}  // namespace calc
