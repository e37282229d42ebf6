#include <string_view>
#include <utility>

#include "calc/arithmetic.h"
#include "calc/calc.h"

namespace calc {

namespace {

// Carries the first failure out of a run; never leaves this file.
struct Stopped {
    CalcFailure failure;
};

// One run of a calculation on a page's fields. Every number is read from its
// field at the moment it is used; every result goes straight back as text.
class Run {
public:
    explicit Run(FieldAccess& page) : page_(page), separator_(LocaleDecimalSeparator()) {}

    // N(field): read the field's text now and convert it.
    double N(std::string_view field) {
        const NumberOrFailure number = NumberFromText(page_.ReadText(field), separator_);
        if (const CalcFailure* failure = std::get_if<CalcFailure>(&number)) throw Stopped{*failure};
        return std::get<double>(number);
    }

    // One numbered step: its operations, then the check. A condition stops the
    // run before anything of the step is kept.
    template <typename Operations>
    double Step(Operations&& operations) {
        StepArithmetic arithmetic;
        const double result = std::forward<Operations>(operations)(arithmetic);
        if (const auto condition = arithmetic.Condition()) throw Stopped{*condition};
        return result;
    }

    bool Checked() { return page_.CheckValue() == 1; }

    void Write(std::string_view field, double x) {
        page_.WriteText(field, TextFromNumber(x, separator_));
    }

private:
    FieldAccess& page_;
    const std::string separator_;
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
    const double zf = run.Step([&](Ops& o) { return o.Div(run.N("Text7"), kPercent); });
    const double zt = run.Step([&](Ops& o) { return o.Mul(o.Div(kBaseMva, run.N("Text9")), zf); });
    const double zs = run.Step([&](Ops& o) { return o.Div(kBaseMva, run.N("Text2")); });
    const double zsum = run.Step([&](Ops& o) { return o.Add(zt, zs); });
    double s = run.Step([&](Ops& o) { return o.Div(kBaseMva, zsum); });
    // Ignoring the source: rating over per-unit impedance. Steps 3 to 5 ran
    // anyway, so the source field must still hold a non-zero number.
    if (run.Checked()) s = run.Step([&](Ops& o) { return o.Div(run.N("Text9"), zf); });
    run.Write("Text6", s);

    const double i = run.Step([&](Ops& o) { return o.Div(s, o.Mul(run.N("Text3"), kThreePhase)); });
    run.Write("Text5", i);

    const double r = run.Step([&](Ops& o) {
        const double secondary_kv = run.N("Text3");
        const double primary_kv = run.N("Text1");
        return o.Div(secondary_kv, primary_kv);
    });
    // Text5 is read back as displayed, rounded to 15 digits.
    const double h = run.Step([&](Ops& o) { return o.Mul(run.N("Text5"), r); });
    run.Write("Text4", h);
}

// One transformer's share of the secondary current and the same share
// referred to the primary side: (share * secondary kV) / primary kV.
void WriteShare(Run& run, double numerator_z, double z1, double z2,
                std::string_view secondary_field, std::string_view primary_field) {
    const double share = run.Step([&](Ops& o) {
        const double product = o.Mul(run.N("Text5"), numerator_z);
        return o.Div(product, o.Add(z2, z1));
    });
    run.Write(secondary_field, share);

    double referred = run.Step([&](Ops& o) {
        const double secondary_kv = run.N("Text3");
        return o.Mul(run.N(secondary_field), secondary_kv);
    });
    referred = run.Step([&](Ops& o) { return o.Div(referred, run.N("Text1")); });
    run.Write(primary_field, referred);
}

void ParallelPair(Run& run) {
    const double a1 = run.Step([&](Ops& o) { return o.Div(kBaseMva, run.N("Text9")); });
    const double z1 = run.Step([&](Ops& o) { return o.Mul(o.Div(run.N("Text7"), kPercent), a1); });
    const double a2 = run.Step([&](Ops& o) { return o.Div(kBaseMva, run.N("Text8")); });
    const double z2 = run.Step([&](Ops& o) { return o.Mul(o.Div(run.N("Text12"), kPercent), a2); });
    const double zp = run.Step([&](Ops& o) {
        const double product = o.Mul(z2, z1);
        return o.Div(product, o.Add(z2, z1));
    });
    const double zs = run.Step([&](Ops& o) { return o.Div(kBaseMva, run.N("Text2")); });
    const double zsum = run.Step([&](Ops& o) { return o.Add(zp, zs); });
    double s = run.Step([&](Ops& o) { return o.Div(kBaseMva, zsum); });

    // Ignoring the source: the sum of each transformer's own fault level,
    // rating * 100 / percent impedance. The box is read afresh each time.
    double s1 = 0;
    double s2 = 0;
    if (run.Checked()) {
        s1 = run.Step([&](Ops& o) { return o.Mul(run.N("Text9"), kPercent); });
        s1 = run.Step([&](Ops& o) { return o.Div(s1, run.N("Text7")); });
    }
    if (run.Checked()) {
        s2 = run.Step([&](Ops& o) { return o.Mul(run.N("Text8"), kPercent); });
        s2 = run.Step([&](Ops& o) { return o.Div(s2, run.N("Text12")); });
    }
    if (run.Checked()) s = run.Step([&](Ops& o) { return o.Add(s2, s1); });
    run.Write("Text6", s);

    const double i = run.Step([&](Ops& o) { return o.Div(s, o.Mul(run.N("Text3"), kThreePhase)); });
    run.Write("Text5", i);

    // The current divides in inverse proportion to the impedances.
    WriteShare(run, z2, z1, z2, "Text13", "Text4");
    WriteShare(run, z1, z1, z2, "Text11", "Text10");
}

template <typename Calculation>
std::optional<CalcFailure> RunOn(FieldAccess& page, Calculation calculation) {
    try {
        Run run(page);
        calculation(run);
    } catch (const Stopped& stopped) {
        return stopped.failure;
    }
    return std::nullopt;
}

}  // namespace

std::optional<CalcFailure> SingleTransformerCalculation(FieldAccess& page) {
    return RunOn(page, SingleTransformer);
}

std::optional<CalcFailure> ParallelPairCalculation(FieldAccess& page) {
    return RunOn(page, ParallelPair);
}

}  // namespace calc
