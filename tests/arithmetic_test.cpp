/*
 * Checks that StepArithmetic sorts each addition, multiplication and division into the same
 * CalcFailure that the processor's exception flags give for that operation. Each table row names
 * its expected failure, and the same operands are then run directly between a flag clear and a
 * flag read, so both must agree. A further test shows that a step keeps its first failure when a
 * later operation would raise another.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <limits>
#include <optional>
#include <string>

#include "calc/arithmetic.h"
#include "tests/row_names.h"

namespace calc {
namespace {

enum class Op { Add, Mul, Div };

struct OpCase {
    Op op;
    double a;
    double b;
    // std::nullopt means the operation completes with no failure, even when its result is
    // infinite.
    std::optional<CalcFailure> expected;
};

constexpr double kInf = std::numeric_limits<double>::infinity();
// Dividing 1 by this value overflows, as the Div row with kTiny expects.
constexpr double kTiny = 4.9406564584124654e-324;

// What the processor's sticky flags say for the same operation. The operands
// pass through volatile and the function is never inlined, so the compiler can
// neither fold the operation nor move it past the flag reads.
[[gnu::noinline]] int HardwareFlags(Op op, double a, double b) {
    volatile double va = a;
    volatile double vb = b;
    // The flags are sticky, so they are cleared first; otherwise an earlier operation's flags
    // would be read as this one's.
    std::feclearexcept(FE_ALL_EXCEPT);
    volatile double r = 0;
    switch (op) {
        case Op::Add: r = va + vb; break;
        case Op::Mul: r = va * vb; break;
        case Op::Div: r = va / vb; break;
    }
    (void)r;
    // Underflow and inexact are not asked for, so 1e-200 * 1e-200 and 50 / 57.156 map to no
    // failure.
    return std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
}

std::optional<CalcFailure> FromFlags(int flags) {
    // Invalid is tested before divide-by-zero and overflow, so it takes priority when several
    // flags are set.
    if (flags & FE_INVALID) return CalcFailure::InvalidOperation;
    if (flags & FE_DIVBYZERO) return CalcFailure::DivideByZero;
    if (flags & FE_OVERFLOW) return CalcFailure::Overflow;
    return std::nullopt;
}

// "3_Mul_1e+200_1e+200" as the name's letters give it.
std::string OpName(const testing::TestParamInfo<OpCase>& info) {
    const OpCase& c = info.param;
    const char* op = c.op == Op::Add ? "Add" : c.op == Op::Mul ? "Mul" : "Div";
    return test_rows::RowName(info.index,
                              std::string(op) + " " + test_rows::NumberName(c.a) + " " + test_rows::NumberName(c.b));
}

class StepArithmeticTest : public testing::TestWithParam<OpCase> {};

TEST_P(StepArithmeticTest, ClassifiesAsTheProcessorFlagsDo) {
    const OpCase& c = GetParam();
    StepArithmetic step;
    switch (c.op) {
        case Op::Add: step.Add(c.a, c.b); break;
        case Op::Mul: step.Mul(c.a, c.b); break;
        case Op::Div: step.Div(c.a, c.b); break;
    }
    // Comparing with both the table and the hardware means a wrong table row and a wrong
    // classifier each make the test fail.
    EXPECT_EQ(step.Condition(), c.expected);
    EXPECT_EQ(step.Condition(), FromFlags(HardwareFlags(c.op, c.a, c.b)));
}

constexpr auto kInvalid = CalcFailure::InvalidOperation;
constexpr auto kDivZero = CalcFailure::DivideByZero;
constexpr auto kOverflow = CalcFailure::Overflow;

INSTANTIATE_TEST_SUITE_P(
    Operations, StepArithmeticTest,
    testing::Values(OpCase{Op::Add, 1, 2, std::nullopt}, OpCase{Op::Add, DBL_MAX, DBL_MAX, kOverflow},
                    OpCase{Op::Add, -DBL_MAX, -DBL_MAX, kOverflow}, OpCase{Op::Add, kInf, -kInf, kInvalid},
                    OpCase{Op::Add, kInf, 1, std::nullopt}, OpCase{Op::Mul, 3, 4, std::nullopt},
                    OpCase{Op::Mul, 1e200, 1e200, kOverflow}, OpCase{Op::Mul, 0, kInf, kInvalid},
                    OpCase{Op::Mul, kInf, 2, std::nullopt},
                    // Underflow is not observed.
                    OpCase{Op::Mul, 1e-200, 1e-200, std::nullopt}, OpCase{Op::Div, 1e-300, 1e300, std::nullopt},
                    OpCase{Op::Div, 1, 0, kDivZero}, OpCase{Op::Div, -1, 0, kDivZero},
                    OpCase{Op::Div, 1, -0.0, kDivZero}, OpCase{Op::Div, 0, 0, kInvalid},
                    OpCase{Op::Div, kInf, 0, std::nullopt}, OpCase{Op::Div, kInf, kInf, kInvalid},
                    OpCase{Op::Div, 1, kTiny, kOverflow}, OpCase{Op::Div, DBL_MAX, 0.5, kOverflow},
                    OpCase{Op::Div, 1, kInf, std::nullopt}, OpCase{Op::Div, 50, 57.156, std::nullopt}),
    OpName);

TEST(StepArithmetic, KeepsTheFirstConditionOfAStep) {
    StepArithmetic step;
    // 1/0 gives infinity and DivideByZero; infinity * 0 would be InvalidOperation, yet the first
    // condition is the one that stays.
    const double inf = step.Div(1, 0);
    step.Mul(inf, 0);
    EXPECT_EQ(step.Condition(), CalcFailure::DivideByZero);
}

}  // namespace
}  // namespace calc
