#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/arithmetic.h"
#include "calc/calc.h"
#include "calc/number_text_detail.h"
#include "calc/working.h"

namespace calc {

namespace {

// Carries the first failure out of a run; never leaves this file.
struct Stopped {
    CalcStop stop;
};

// One numbered step (or one check of a step that has two): what it works out,
// the input whose zero would make its division fail ("" when none alone
// would), and how its working is written.
struct StepInfo {
    std::string_view label;
    std::string_view working_out;
    std::string_view divisor_field = {};
    std::string_view symbol = {};
    std::string_view formula = {};
    // The formula with the run's operands: "%1b" is the second operand of the
    // step's second operation, in the order the operations ran.
    std::string_view numbers = {};
    std::string_view unit = {};
};

// A plain run keeps no working: each hook is empty and inlined away, so the
// run is the same machine code as one that never heard of a working.
struct NoWorking {
    using Ops = StepArithmetic;
    Ops Arithmetic() { return {}; }
    void Started(std::string_view) {}
    void Read(std::string_view, const std::string&, const double*) {}
    void Check(int) {}
    void StepStarted(const StepInfo&) {}
    void StepDone(double) {}
    void Written(std::string_view, std::string_view, const StepInfo*) {}
    void Stop(const CalcStop&) {}
};

struct Operation {
    double a;
    double b;
};

// The step arithmetic, keeping each operation's operands for the working.
class RecordingArithmetic : public StepArithmetic {
public:
    explicit RecordingArithmetic(std::vector<Operation>& log) : log_(log) {}
    double Add(double a, double b) { return Kept(a, b), StepArithmetic::Add(a, b); }
    double Mul(double a, double b) { return Kept(a, b), StepArithmetic::Mul(a, b); }
    double Div(double a, double b) { return Kept(a, b), StepArithmetic::Div(a, b); }

private:
    void Kept(double a, double b) { log_.push_back({a, b}); }
    std::vector<Operation>& log_;
};

// Fills a Working as the run goes.
class WorkingRecord {
public:
    using Ops = RecordingArithmetic;

    WorkingRecord(Working& working, std::span<const WorkingSymbol> symbols) : working_(working) {
        working_ = Working{};
        working_.symbols.assign(symbols.begin(), symbols.end());
    }
    void Started(std::string_view separator) { working_.separator = separator; }

    Ops Arithmetic() { return Ops(operations_); }

    void Read(std::string_view field, const std::string& text, const double* value) {
        working_.reads.push_back({field, text, value ? Text(*value) : std::string()});
    }
    void Check(int value) {
        if (!working_.check_value) working_.check_value = value;
    }
    void StepStarted(const StepInfo& info) {
        step_ = &info;
        operations_.clear();
    }
    void StepDone(double result) { working_.steps.push_back(Entry(*step_, Text(result))); }
    // A step that only writes (the fault level's) has an entry of its own;
    // otherwise the write belongs to the step just done.
    void Written(std::string_view field, std::string_view text, const StepInfo* write_step) {
        working_.results.emplace_back(field, std::string(text));
        if (write_step != nullptr) {
            working_.steps.push_back({write_step->label, write_step->working_out,
                                      write_step->symbol, {}, {}, std::string(text),
                                      write_step->unit, field});
        } else if (!working_.steps.empty()) {
            working_.steps.back().written = field;
        }
    }
    // The stopped step shows the operands it had reached: all of them after an
    // arithmetic condition, none after a conversion that failed part-way.
    void Stop(const CalcStop& stop) {
        working_.stop = stop;
        if (step_ != nullptr) working_.steps.push_back(Entry(*step_, {}));
    }

private:
    std::string Text(double x) const { return TextFromNumber(x, working_.separator); }

    WorkingStep Entry(const StepInfo& info, std::string value) const {
        return {info.label, info.working_out, info.symbol, Formula(info.formula),
                Numbers(info.numbers), std::move(value), info.unit, {}};
    }

    // The formula's one constant with a fraction, 1.732, takes the run's separator.
    std::string Formula(std::string_view formula) const {
        std::string text(formula);
        if (const std::size_t point = text.find('.'); point != std::string::npos) {
            text.replace(point, 1, working_.separator);
        }
        return text;
    }

    // The numbers template filled in; empty when an operand was not reached.
    std::string Numbers(std::string_view pattern) const {
        std::string numbers;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            if (pattern[i] != '%' || i + 2 >= pattern.size()) {
                numbers += pattern[i];
                continue;
            }
            const std::size_t index = static_cast<std::size_t>(pattern[i + 1] - '0');
            if (index >= operations_.size()) return {};
            const Operation& op = operations_[index];
            numbers += Text(pattern[i + 2] == 'a' ? op.a : op.b);
            i += 2;
        }
        return numbers;
    }

    Working& working_;
    std::vector<Operation> operations_;
    const StepInfo* step_ = nullptr;
};

// One run of a calculation on a page's fields. Every number is read from its
// field at the moment it is used; every result goes straight back as text.
template <typename Record>
class Run {
public:
    Run(FieldAccess& page, const RunOptions& options, Record& record)
        : page_(page),
          separator_(options.separator.empty() ? LocaleDecimalSeparator()
                                               : std::string(options.separator)),
          record_(record) {
        record_.Started(separator_);
    }

    // N(field): read the field's text now and convert it.
    double N(std::string_view field) {
        const std::string text = page_.ReadText(field);
        // The usual plain decimal, without building NumberFromText's variant.
        if (double value = 0; detail::ReadShortDecimal(text, separator_, value)) {
            record_.Read(field, text, &value);
            return value;
        }
        const NumberOrFailure number = NumberFromText(text, separator_);
        if (const CalcFailure* failure = std::get_if<CalcFailure>(&number)) {
            record_.Read(field, text, nullptr);
            // Beyond the double range the text is still this field's fault.
            throw Stopped{{*failure, field, step_->working_out}};
        }
        record_.Read(field, text, std::get_if<double>(&number));
        return std::get<double>(number);
    }

    // One numbered step: its conversions and operations, then the check. A
    // condition stops the run before anything of the step is kept.
    template <typename Operations>
    double Step(const StepInfo& info, Operations&& operations) {
        step_ = &info;
        record_.StepStarted(info);
        typename Record::Ops arithmetic = record_.Arithmetic();
        const double result = std::forward<Operations>(operations)(arithmetic);
        if (const auto condition = arithmetic.Condition()) {
            const bool by_zero = *condition == CalcFailure::DivideByZero;
            throw Stopped{{*condition, by_zero ? info.divisor_field : "", info.working_out}};
        }
        record_.StepDone(result);
        return result;
    }

    bool Checked() {
        const int value = page_.CheckValue();
        record_.Check(value);
        return value == 1;
    }

    // write_step: the numbered step that does nothing but this write.
    void Write(std::string_view field, double x, const StepInfo* write_step = nullptr) {
        if (separator_.size() <= detail::kSeparatorRoom) {
            char text[detail::kNumberTextRoom + detail::kSeparatorRoom];
            const std::string_view written{text, detail::FormatNumberText(x, separator_, text)};
            page_.WriteText(field, written);
            record_.Written(field, written, write_step);
        } else {
            const std::string written = TextFromNumber(x, separator_);
            page_.WriteText(field, written);
            record_.Written(field, written, write_step);
        }
    }

private:
    FieldAccess& page_;
    const std::string separator_;  // one character in every usual locale: no heap
    Record& record_;
    const StepInfo* step_ = nullptr;
};

// Per-unit method on a 1 MVA base. 1.732 is the three-phase factor exactly as
// the results have always been given, not the square root of 3.
constexpr double kPercent = 100;
constexpr double kBaseMva = 1;
constexpr double kThreePhase = 1.732;

constexpr std::string_view kPerUnit = "p.u.";
constexpr std::string_view kMva = "MVA";
constexpr std::string_view kKa = "kA";

// The symbols of the formulas below. "(shown)": a result read back from its
// field, so rounded to 15 digits as the page shows it.
constexpr WorkingSymbol kSingleSymbols[] = {
    {"Text1", "Vp", "kV"},  {"Text2", "Ssc", "MVA"}, {"Text3", "Vs", "kV"},
    {"Text9", "Sr", "MVA"}, {"Text7", "Z%", "%"},    {"Text5", "I (shown)", "kA"},
};
constexpr WorkingSymbol kPairSymbols[] = {
    {"Text1", "Vp", "kV"},           {"Text2", "Ssc", "MVA"},         {"Text3", "Vs", "kV"},
    {"Text9", "Sr1", "MVA"},         {"Text7", "Z1%", "%"},           {"Text8", "Sr2", "MVA"},
    {"Text12", "Z2%", "%"},          {"Text5", "I (shown)", "kA"},    {"Text13", "I1 (shown)", "kA"},
    {"Text11", "I2 (shown)", "kA"},
};

namespace single {
constexpr StepInfo k1{"1", "the transformer impedance", "Text9", "zf", "Z% / 100", "%0a / %0b", kPerUnit};
constexpr StepInfo k2{"2", "the transformer impedance", "Text9", "zt", "(1 / Sr) × zf", "(%0a / %0b) × %1b", kPerUnit};
constexpr StepInfo k3{"3", "the source impedance", "Text2", "zs", "1 / Ssc", "%0a / %0b", kPerUnit};
constexpr StepInfo k4{"4", "the total impedance", "", "zsum", "zt + zs", "%0a + %0b", kPerUnit};
constexpr StepInfo k5{"5", "the fault level", "", "S", "1 / zsum", "%0a / %0b", kMva};
constexpr StepInfo k6{"6", "the fault level", "Text7", "S", "Sr / zf", "%0a / %0b", kMva};
constexpr StepInfo k7{"7", "the fault level", "", "S", "", "", kMva};
constexpr StepInfo k8{"8", "the fault current at the secondary bus", "Text3", "I", "S / (Vs × 1.732)", "%1a / (%0a × %0b)", kKa};
constexpr StepInfo k9{"9", "the voltage ratio", "Text1", "r", "Vs / Vp", "%0a / %0b", ""};
constexpr StepInfo k10{"10", "the fault current referred to the primary side", "", "H", "I (shown) × r", "%0a × %0b", kKa};
}  // namespace single

namespace pair {
constexpr StepInfo k1{"1", "the impedance of transformer 1", "Text9", "a1", "1 / Sr1", "%0a / %0b", "1/MVA"};
constexpr StepInfo k2{"2", "the impedance of transformer 1", "Text9", "z1", "(Z1% / 100) × a1", "(%0a / %0b) × %1b", kPerUnit};
constexpr StepInfo k3{"3", "the impedance of transformer 2", "Text8", "a2", "1 / Sr2", "%0a / %0b", "1/MVA"};
constexpr StepInfo k4{"4", "the impedance of transformer 2", "Text8", "z2", "(Z2% / 100) × a2", "(%0a / %0b) × %1b", kPerUnit};
constexpr StepInfo k5{"5", "the combined impedance of the two transformers", "", "zp", "(z2 × z1) / (z2 + z1)", "(%0a × %0b) / (%1a + %1b)", kPerUnit};
constexpr StepInfo k6{"6", "the source impedance", "Text2", "zs", "1 / Ssc", "%0a / %0b", kPerUnit};
constexpr StepInfo k7{"7", "the total impedance", "", "zsum", "zp + zs", "%0a + %0b", kPerUnit};
constexpr StepInfo k8{"8", "the fault level", "", "S", "1 / zsum", "%0a / %0b", kMva};
constexpr StepInfo k9a{"9a", "the fault level of transformer 1 alone", "Text7", "S1", "Sr1 × 100", "%0a × %0b", "MVA × %"};
constexpr StepInfo k9b{"9b", "the fault level of transformer 1 alone", "Text7", "S1", "S1 / Z1%", "%0a / %0b", kMva};
constexpr StepInfo k10a{"10a", "the fault level of transformer 2 alone", "Text12", "S2", "Sr2 × 100", "%0a × %0b", "MVA × %"};
constexpr StepInfo k10b{"10b", "the fault level of transformer 2 alone", "Text12", "S2", "S2 / Z2%", "%0a / %0b", kMva};
constexpr StepInfo k11{"11", "the fault level", "", "S", "S2 + S1", "%0a + %0b", kMva};
constexpr StepInfo k12{"12", "the fault level", "", "S", "", "", kMva};
constexpr StepInfo k13{"13", "the total fault current at the secondary bus", "Text3", "I", "S / (Vs × 1.732)", "%1a / (%0a × %0b)", kKa};
constexpr StepInfo k14{"14", "the share of transformer 1 at the secondary side", "", "I1", "(I (shown) × z2) / (z2 + z1)", "(%0a × %0b) / (%1a + %1b)", kKa};
constexpr StepInfo k15a{"15a", "the share of transformer 1 referred to the primary side", "", "H1", "I1 (shown) × Vs", "%0a × %0b", "kA × kV"};
constexpr StepInfo k15b{"15b", "the share of transformer 1 referred to the primary side", "Text1", "H1", "H1 / Vp", "%0a / %0b", kKa};
constexpr StepInfo k16{"16", "the share of transformer 2 at the secondary side", "", "I2", "(I (shown) × z1) / (z2 + z1)", "(%0a × %0b) / (%1a + %1b)", kKa};
constexpr StepInfo k17a{"17a", "the share of transformer 2 referred to the primary side", "", "H2", "I2 (shown) × Vs", "%0a × %0b", "kA × kV"};
constexpr StepInfo k17b{"17b", "the share of transformer 2 referred to the primary side", "Text1", "H2", "H2 / Vp", "%0a / %0b", kKa};
}  // namespace pair

// The C++ order of evaluation of function arguments is unspecified, so a step
// that reads two fields names each read in its own statement.
template <typename Record>
struct SingleTransformer {
    static void Steps(Run<Record>& run);
};

template <typename Record>
void SingleTransformer<Record>::Steps(Run<Record>& run) {
    using namespace single;
    const double zf = run.Step(k1, [&](auto& o) { return o.Div(run.N("Text7"), kPercent); });
    const double zt = run.Step(k2, [&](auto& o) { return o.Mul(o.Div(kBaseMva, run.N("Text9")), zf); });
    const double zs = run.Step(k3, [&](auto& o) { return o.Div(kBaseMva, run.N("Text2")); });
    const double zsum = run.Step(k4, [&](auto& o) { return o.Add(zt, zs); });
    double s = run.Step(k5, [&](auto& o) { return o.Div(kBaseMva, zsum); });
    // Ignoring the source: rating over per-unit impedance. Steps 3 to 5 ran
    // anyway, so the source field must still hold a non-zero number.
    if (run.Checked()) s = run.Step(k6, [&](auto& o) { return o.Div(run.N("Text9"), zf); });
    run.Write("Text6", s, &k7);

    const double i =
        run.Step(k8, [&](auto& o) { return o.Div(s, o.Mul(run.N("Text3"), kThreePhase)); });
    run.Write("Text5", i);

    const double r = run.Step(k9, [&](auto& o) {
        const double secondary_kv = run.N("Text3");
        const double primary_kv = run.N("Text1");
        return o.Div(secondary_kv, primary_kv);
    });
    // Text5 is read back as displayed, rounded to 15 digits.
    const double h = run.Step(k10, [&](auto& o) { return o.Mul(run.N("Text5"), r); });
    run.Write("Text4", h);
}

// One transformer's share of the secondary current and the same share
// referred to the primary side: (share * secondary kV) / primary kV.
struct Share {
    double numerator_z;
    std::string_view secondary_field;
    std::string_view primary_field;
    const StepInfo& secondary;
    const StepInfo& referred;
    const StepInfo& divided;
};

template <typename Record>
void WriteShare(Run<Record>& run, const Share& share, double z1, double z2) {
    const double secondary = run.Step(share.secondary, [&](auto& o) {
        const double product = o.Mul(run.N("Text5"), share.numerator_z);
        return o.Div(product, o.Add(z2, z1));
    });
    run.Write(share.secondary_field, secondary);

    double referred = run.Step(share.referred, [&](auto& o) {
        const double secondary_kv = run.N("Text3");
        return o.Mul(run.N(share.secondary_field), secondary_kv);
    });
    referred = run.Step(share.divided, [&](auto& o) { return o.Div(referred, run.N("Text1")); });
    run.Write(share.primary_field, referred);
}

template <typename Record>
struct ParallelPair {
    static void Steps(Run<Record>& run);
};

template <typename Record>
void ParallelPair<Record>::Steps(Run<Record>& run) {
    using namespace pair;
    const double a1 = run.Step(k1, [&](auto& o) { return o.Div(kBaseMva, run.N("Text9")); });
    const double z1 = run.Step(k2, [&](auto& o) { return o.Mul(o.Div(run.N("Text7"), kPercent), a1); });
    const double a2 = run.Step(k3, [&](auto& o) { return o.Div(kBaseMva, run.N("Text8")); });
    const double z2 = run.Step(k4, [&](auto& o) { return o.Mul(o.Div(run.N("Text12"), kPercent), a2); });
    const double zp = run.Step(k5, [&](auto& o) {
        const double product = o.Mul(z2, z1);
        return o.Div(product, o.Add(z2, z1));
    });
    const double zs = run.Step(k6, [&](auto& o) { return o.Div(kBaseMva, run.N("Text2")); });
    const double zsum = run.Step(k7, [&](auto& o) { return o.Add(zp, zs); });
    double s = run.Step(k8, [&](auto& o) { return o.Div(kBaseMva, zsum); });

    // Ignoring the source: the sum of each transformer's own fault level,
    // rating * 100 / percent impedance. The box is read afresh each time.
    double s1 = 0;
    double s2 = 0;
    if (run.Checked()) {
        s1 = run.Step(k9a, [&](auto& o) { return o.Mul(run.N("Text9"), kPercent); });
        s1 = run.Step(k9b, [&](auto& o) { return o.Div(s1, run.N("Text7")); });
    }
    if (run.Checked()) {
        s2 = run.Step(k10a, [&](auto& o) { return o.Mul(run.N("Text8"), kPercent); });
        s2 = run.Step(k10b, [&](auto& o) { return o.Div(s2, run.N("Text12")); });
    }
    if (run.Checked()) s = run.Step(k11, [&](auto& o) { return o.Add(s2, s1); });
    run.Write("Text6", s, &k12);

    const double i =
        run.Step(k13, [&](auto& o) { return o.Div(s, o.Mul(run.N("Text3"), kThreePhase)); });
    run.Write("Text5", i);

    // The current divides in inverse proportion to the impedances.
    WriteShare(run, {z2, "Text13", "Text4", k14, k15a, k15b}, z1, z2);
    WriteShare(run, {z1, "Text11", "Text10", k16, k17a, k17b}, z1, z2);
}

template <typename Record, void (*Calculation)(Run<Record>&)>
std::optional<CalcStop> RunOn(FieldAccess& page, const RunOptions& options, Record& record) {
    try {
        Run<Record> run(page, options, record);
        Calculation(run);
    } catch (const Stopped& stopped) {
        record.Stop(stopped.stop);
        return stopped.stop;
    }
    return std::nullopt;
}

template <template <typename> class Calculation>
std::optional<CalcStop> RunWith(FieldAccess& page, const RunOptions& options,
                                std::span<const WorkingSymbol> symbols) {
    if (options.working == nullptr) {
        NoWorking none;
        return RunOn<NoWorking, Calculation<NoWorking>::Steps>(page, options, none);
    }
    WorkingRecord record(*options.working, symbols);
    return RunOn<WorkingRecord, Calculation<WorkingRecord>::Steps>(page, options, record);
}

std::optional<CalcFailure> FailureOf(const std::optional<CalcStop>& stop) {
    if (stop) return stop->failure;
    return std::nullopt;
}

}  // namespace

std::optional<CalcStop> RunSingleTransformerWith(FieldAccess& page, const RunOptions& options) {
    return RunWith<SingleTransformer>(page, options, kSingleSymbols);
}

std::optional<CalcStop> RunParallelPairWith(FieldAccess& page, const RunOptions& options) {
    return RunWith<ParallelPair>(page, options, kPairSymbols);
}

std::optional<CalcStop> RunSingleTransformer(FieldAccess& page) {
    return RunSingleTransformerWith(page, {});
}

std::optional<CalcStop> RunParallelPair(FieldAccess& page) { return RunParallelPairWith(page, {}); }

std::optional<CalcFailure> SingleTransformerCalculation(FieldAccess& page) {
    return FailureOf(RunSingleTransformer(page));
}

std::optional<CalcFailure> ParallelPairCalculation(FieldAccess& page) {
    return FailureOf(RunParallelPair(page));
}

}  // namespace calc
