#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "calc/arithmetic.h"
#include "calc/calc.h"
#include "calc/number_text_detail.h"

namespace calc {

namespace {

// Carries the first failure out of a run; never leaves this file.
struct Stopped {
    CalcStop stop;
};

// What a numbered step works out, and the input whose zero would make its
// division fail ("" when none alone would).
struct StepInfo {
    std::string_view working_out;
    std::string_view divisor_field = {};
};

// One run of a calculation on a page's fields. Every number is read from its
// field at the moment it is used; every result goes straight back as text.
class Run {
public:
    explicit Run(FieldAccess& page) : page_(page), separator_(LocaleDecimalSeparator()) {}

    // N(field): read the field's text now and convert it.
    double N(std::string_view field) {
        const std::string text = page_.ReadText(field);
        // The usual plain decimal, without building NumberFromText's variant.
        if (double value = 0; detail::ReadShortDecimal(text, separator_, value)) return value;
        const NumberOrFailure number = NumberFromText(text, separator_);
        if (const CalcFailure* failure = std::get_if<CalcFailure>(&number)) {
            // Beyond the double range the text is still this field's fault.
            throw Stopped{{*failure, field, step_.working_out}};
        }
        return std::get<double>(number);
    }

    // One numbered step: its conversions and operations, then the check. A
    // condition stops the run before anything of the step is kept.
    template <typename Operations>
    double Step(StepInfo info, Operations&& operations) {
        step_ = info;
        StepArithmetic arithmetic;
        const double result = std::forward<Operations>(operations)(arithmetic);
        if (const auto condition = arithmetic.Condition()) {
            const bool by_zero = *condition == CalcFailure::DivideByZero;
            throw Stopped{{*condition, by_zero ? info.divisor_field : "", info.working_out}};
        }
        return result;
    }

    bool Checked() { return page_.CheckValue() == 1; }

    void Write(std::string_view field, double x) {
        if (separator_.size() <= detail::kSeparatorRoom) {
            char text[detail::kNumberTextRoom + detail::kSeparatorRoom];
            page_.WriteText(field, {text, detail::FormatNumberText(x, separator_, text)});
        } else {
            page_.WriteText(field, TextFromNumber(x, separator_));
        }
    }

private:
    FieldAccess& page_;
    const std::string separator_;  // one character in every usual locale: no heap
    StepInfo step_;
};

using Ops = StepArithmetic;

// Per-unit method on a 1 MVA base. 1.732 is the three-phase factor exactly as
// the results have always been given, not the square root of 3.
constexpr double kPercent = 100;
constexpr double kBaseMva = 1;
constexpr double kThreePhase = 1.732;

// The C++ order of evaluation of function arguments is unspecified, so a step
// that reads two fields names each read in its own statement.
void SingleTransformer(Run& run) {
    const StepInfo impedance{"the transformer impedance", "Text9"};
    const StepInfo level{"the fault level"};
    const double zf = run.Step(impedance, [&](Ops& o) { return o.Div(run.N("Text7"), kPercent); });
    const double zt =
        run.Step(impedance, [&](Ops& o) { return o.Mul(o.Div(kBaseMva, run.N("Text9")), zf); });
    const double zs = run.Step({"the source impedance", "Text2"},
                               [&](Ops& o) { return o.Div(kBaseMva, run.N("Text2")); });
    const double zsum = run.Step({"the total impedance"}, [&](Ops& o) { return o.Add(zt, zs); });
    double s = run.Step(level, [&](Ops& o) { return o.Div(kBaseMva, zsum); });
    // Ignoring the source: rating over per-unit impedance. Steps 3 to 5 ran
    // anyway, so the source field must still hold a non-zero number.
    if (run.Checked()) {
        s = run.Step({"the fault level", "Text7"}, [&](Ops& o) { return o.Div(run.N("Text9"), zf); });
    }
    run.Write("Text6", s);

    const double i = run.Step({"the fault current at the secondary bus", "Text3"}, [&](Ops& o) {
        return o.Div(s, o.Mul(run.N("Text3"), kThreePhase));
    });
    run.Write("Text5", i);

    const double r = run.Step({"the voltage ratio", "Text1"}, [&](Ops& o) {
        const double secondary_kv = run.N("Text3");
        const double primary_kv = run.N("Text1");
        return o.Div(secondary_kv, primary_kv);
    });
    // Text5 is read back as displayed, rounded to 15 digits.
    const double h = run.Step({"the fault current referred to the primary side"},
                              [&](Ops& o) { return o.Mul(run.N("Text5"), r); });
    run.Write("Text4", h);
}

// One transformer's share of the secondary current and the same share
// referred to the primary side: (share * secondary kV) / primary kV.
struct Share {
    double numerator_z;
    std::string_view secondary_field;
    std::string_view primary_field;
    std::string_view secondary_quantity;
    std::string_view primary_quantity;
};

void WriteShare(Run& run, const Share& share, double z1, double z2) {
    const double secondary = run.Step({share.secondary_quantity}, [&](Ops& o) {
        const double product = o.Mul(run.N("Text5"), share.numerator_z);
        return o.Div(product, o.Add(z2, z1));
    });
    run.Write(share.secondary_field, secondary);

    double referred = run.Step({share.primary_quantity}, [&](Ops& o) {
        const double secondary_kv = run.N("Text3");
        return o.Mul(run.N(share.secondary_field), secondary_kv);
    });
    referred = run.Step({share.primary_quantity, "Text1"},
                        [&](Ops& o) { return o.Div(referred, run.N("Text1")); });
    run.Write(share.primary_field, referred);
}

void ParallelPair(Run& run) {
    const StepInfo impedance1{"the impedance of transformer 1", "Text9"};
    const StepInfo impedance2{"the impedance of transformer 2", "Text8"};
    const StepInfo level{"the fault level"};
    const double a1 = run.Step(impedance1, [&](Ops& o) { return o.Div(kBaseMva, run.N("Text9")); });
    const double z1 =
        run.Step(impedance1, [&](Ops& o) { return o.Mul(o.Div(run.N("Text7"), kPercent), a1); });
    const double a2 = run.Step(impedance2, [&](Ops& o) { return o.Div(kBaseMva, run.N("Text8")); });
    const double z2 =
        run.Step(impedance2, [&](Ops& o) { return o.Mul(o.Div(run.N("Text12"), kPercent), a2); });
    const double zp = run.Step({"the combined impedance of the two transformers"}, [&](Ops& o) {
        const double product = o.Mul(z2, z1);
        return o.Div(product, o.Add(z2, z1));
    });
    const double zs = run.Step({"the source impedance", "Text2"},
                               [&](Ops& o) { return o.Div(kBaseMva, run.N("Text2")); });
    const double zsum = run.Step({"the total impedance"}, [&](Ops& o) { return o.Add(zp, zs); });
    double s = run.Step(level, [&](Ops& o) { return o.Div(kBaseMva, zsum); });

    // Ignoring the source: the sum of each transformer's own fault level,
    // rating * 100 / percent impedance. The box is read afresh each time.
    double s1 = 0;
    double s2 = 0;
    if (run.Checked()) {
        const StepInfo alone{"the fault level of transformer 1 alone", "Text7"};
        s1 = run.Step(alone, [&](Ops& o) { return o.Mul(run.N("Text9"), kPercent); });
        s1 = run.Step(alone, [&](Ops& o) { return o.Div(s1, run.N("Text7")); });
    }
    if (run.Checked()) {
        const StepInfo alone{"the fault level of transformer 2 alone", "Text12"};
        s2 = run.Step(alone, [&](Ops& o) { return o.Mul(run.N("Text8"), kPercent); });
        s2 = run.Step(alone, [&](Ops& o) { return o.Div(s2, run.N("Text12")); });
    }
    if (run.Checked()) s = run.Step(level, [&](Ops& o) { return o.Add(s2, s1); });
    run.Write("Text6", s);

    const double i = run.Step({"the total fault current at the secondary bus", "Text3"}, [&](Ops& o) {
        return o.Div(s, o.Mul(run.N("Text3"), kThreePhase));
    });
    run.Write("Text5", i);

    // The current divides in inverse proportion to the impedances.
    WriteShare(run,
               {z2, "Text13", "Text4", "the share of transformer 1 at the secondary side",
                "the share of transformer 1 referred to the primary side"},
               z1, z2);
    WriteShare(run,
               {z1, "Text11", "Text10", "the share of transformer 2 at the secondary side",
                "the share of transformer 2 referred to the primary side"},
               z1, z2);
}

template <typename Calculation>
std::optional<CalcStop> RunOn(FieldAccess& page, Calculation calculation) {
    try {
        Run run(page);
        calculation(run);
    } catch (const Stopped& stopped) {
        return stopped.stop;
    }
    return std::nullopt;
}

std::optional<CalcFailure> FailureOf(const std::optional<CalcStop>& stop) {
    if (stop) return stop->failure;
    return std::nullopt;
}

}  // namespace

std::optional<CalcStop> RunSingleTransformer(FieldAccess& page) {
    return RunOn(page, SingleTransformer);
}

std::optional<CalcStop> RunParallelPair(FieldAccess& page) { return RunOn(page, ParallelPair); }

std::optional<CalcFailure> SingleTransformerCalculation(FieldAccess& page) {
    return FailureOf(RunSingleTransformer(page));
}

std::optional<CalcFailure> ParallelPairCalculation(FieldAccess& page) {
    return FailureOf(RunParallelPair(page));
}

}  // namespace calc
