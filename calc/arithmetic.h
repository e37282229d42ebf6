#pragma once

#include <cmath>
#include <optional>

#include "calc/calc.h"

namespace calc {

// The arithmetic of one numbered step. Each operation is one IEEE double
// operation; its operands and result tell which of the three observed
// conditions it would raise (invalid operation, division by zero, overflow),
// so no floating-point environment is read and the optimiser cannot move an
// operation past a check. Underflow and inexact are not observed.
//
// When one step raises more than one condition, the one that arose first in the
// step's order of operations is reported: 1 / 0 followed by that infinity times
// zero is DivideByZero, the kind the input at fault points to.
//
// Every operation is forced inline: a step is a handful of them, and a call
// per operation costs more than the operation and its check.
#define FAULTLEVEL_INLINE [[gnu::always_inline]] inline

class StepArithmetic {
public:
    FAULTLEVEL_INLINE double Add(double a, double b) { return Classified(a + b, a, b); }
    FAULTLEVEL_INLINE double Mul(double a, double b) { return Classified(a * b, a, b); }
    FAULTLEVEL_INLINE double Div(double a, double b) {
        if (b == 0 && std::isfinite(a) && a != 0) Raise(CalcFailure::DivideByZero);
        return Classified(a / b, a, b);
    }

    // The first condition raised since construction; empty when none.
    std::optional<CalcFailure> Condition() const {
        if (!raised_) return std::nullopt;
        return first_;
    }

private:
    // A NaN made from non-NaN operands is an invalid operation (0/0, 0*inf,
    // inf-inf, inf/inf); an infinity made from finite operands is an overflow,
    // except x / 0, which is a division by zero (Add and Mul with a zero operand
    // never give an infinity).
    FAULTLEVEL_INLINE double Classified(double result, double a, double b) {
        if (std::isnan(result) && !std::isnan(a) && !std::isnan(b)) {
            Raise(CalcFailure::InvalidOperation);
        } else if (std::isinf(result) && std::isfinite(a) && std::isfinite(b) && b != 0) {
            Raise(CalcFailure::Overflow);
        }
        return result;
    }
    FAULTLEVEL_INLINE void Raise(CalcFailure failure) {
        if (!raised_) first_ = failure;
        raised_ = true;
    }

    // Two plain members rather than one std::optional: a step reads them back
    // at once, and the optional's two narrow stores followed by one wide load
    // stalled the processor on every step.
    bool raised_ = false;
    CalcFailure first_ = {};
};

}  // namespace calc
