#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "calc/arithmetic.h"
#include "calc/calc.h"
#include "calc/number_text_detail.h"
#include "calc/quantities.h"
#include "calc/working.h"

namespace calc {

namespace {

// Carries the first failure out of a run; never leaves this file.
struct Stopped {
    CalcStop stop;
};

// One numbered step (or one check of a step that has two): what it works out,
// the input whose zero would make its division fail (none when no input alone
// would), the symbol of what it gives and its unit.
struct StepInfo {
    std::string_view label;
    std::string_view working_out;
    std::optional<Quantity> divisor;
    std::string_view symbol;
    std::string_view unit;
};

// A number of a run that keeps its working: the value, and the same written in
// symbols and with the run's numbers, as the step's formula shows it.
struct Term {
    double value = 0;
    std::string symbol;
    std::string number;
    bool compound = false;  // an operation: put in parentheses as an operand
};

// The step arithmetic on terms: each operation is the same double operation,
// checked the same way, and writes itself down beside its value.
class TermArithmetic {
public:
    explicit TermArithmetic(std::string_view separator) : separator_(separator) {}

    template <typename A, typename B>
    Term Add(const A& a, const B& b) {
        return Joined(checked_.Add(ValueOf(a), ValueOf(b)), AsTerm(a), " + ", AsTerm(b));
    }
    template <typename A, typename B>
    Term Mul(const A& a, const B& b) {
        return Joined(checked_.Mul(ValueOf(a), ValueOf(b)), AsTerm(a), " \u00d7 ", AsTerm(b));
    }
    template <typename A, typename B>
    Term Div(const A& a, const B& b) {
        return Joined(checked_.Div(ValueOf(a), ValueOf(b)), AsTerm(a), " / ", AsTerm(b));
    }
    std::optional<CalcFailure> Condition() const { return checked_.Condition(); }

private:
    static double ValueOf(double constant) { return constant; }
    static double ValueOf(const Term& term) { return term.value; }
    // A constant of the method (100, 1, 1.732) is its own symbol.
    Term AsTerm(double constant) const {
        std::string text = TextFromNumber(constant, separator_);
        return {constant, text, text};
    }
    static const Term& AsTerm(const Term& term) { return term; }

    static std::string Operand(const std::string& text, bool compound) { return compound ? "(" + text + ")" : text; }
    static Term Joined(double value, const Term& a, std::string_view operation, const Term& b) {
        std::string symbol = Operand(a.symbol, a.compound);
        symbol += operation;
        symbol += Operand(b.symbol, b.compound);
        std::string number = Operand(a.number, a.compound);
        number += operation;
        number += Operand(b.number, b.compound);
        return {value, std::move(symbol), std::move(number), true};
    }

    std::string_view separator_;
    StepArithmetic checked_;
};

// A plain run keeps no working: its numbers are bare doubles and each hook is
// empty and inlined away, so the run is the same machine code as one that
// never heard of a working.
struct NoWorking {
    using Value = double;
    static constexpr bool kRecords = false;
    void Started(std::string_view) {}
    void Read(Quantity, std::string_view, const double*) {}
    void Check(int) {}
    void StepDone(const StepInfo&, const Term&) {}
    void StepStopped(const StepInfo&, std::string, std::string) {}
    void Written(Quantity, std::string_view, const StepInfo*) {}
    void Stop(const CalcStop&) {}
};

// Fills a Working as the run goes.
class WorkingRecord {
public:
    using Value = Term;
    static constexpr bool kRecords = true;

    WorkingRecord(Working& working, const CalculationTable& table) : working_(working) {
        working_ = Working{};
        for (const QuantityRow& row : table.Rows()) {
            if (row.result && row.shown.empty()) continue;
            working_.symbols.push_back({row.quantity, row.shown.empty() ? row.symbol : row.shown, row.unit});
        }
    }
    void Started(std::string_view separator) { working_.separator = separator; }

    void Read(Quantity quantity, std::string_view text, const double* value) {
        working_.reads.push_back({quantity, std::string(text), value ? Text(*value) : std::string()});
    }
    void Check(int value) {
        if (!working_.check_value) working_.check_value = value;
    }
    void StepDone(const StepInfo& info, const Term& result) {
        working_.steps.push_back({info.label,
                                  info.working_out,
                                  info.symbol,
                                  result.symbol,
                                  result.number,
                                  Text(result.value),
                                  info.unit,
                                  {}});
    }
    // The stopped step shows the operands it had reached: all of them after an
    // arithmetic condition, none after a conversion that failed part-way.
    void StepStopped(const StepInfo& info, std::string formula, std::string numbers) {
        working_.steps.push_back(
            {info.label, info.working_out, info.symbol, std::move(formula), std::move(numbers), {}, info.unit, {}});
    }
    // A step that only writes (the fault level's) has an entry of its own;
    // otherwise the write belongs to the step just done.
    void Written(Quantity quantity, std::string_view text, const StepInfo* write_step) {
        working_.results.emplace_back(quantity, std::string(text));
        if (write_step != nullptr) {
            working_.steps.push_back({write_step->label,
                                      write_step->working_out,
                                      write_step->symbol,
                                      {},
                                      {},
                                      std::string(text),
                                      write_step->unit,
                                      quantity});
        } else if (!working_.steps.empty()) {
            working_.steps.back().written = quantity;
        }
    }
    void Stop(const CalcStop& stop) { working_.stop = stop; }

    std::string Text(double x) const { return TextFromNumber(x, working_.separator); }

private:
    Working& working_;
};

// A page's fields, by the control that holds each quantity. The table is a
// constant of the program, so each control name is known where it is used.
template <const CalculationTable& kTable>
class ControlAccess {
public:
    explicit ControlAccess(FieldAccess& page) : page_(page) {}
    std::string Read(Quantity quantity) { return page_.ReadText(kTable.Control(quantity)); }
    void Write(Quantity quantity, std::string_view text) { page_.WriteText(kTable.Control(quantity), text); }
    int CheckValue() { return page_.CheckValue(); }

private:
    FieldAccess& page_;
};

// Fields held by quantity.
class HeldAccess {
public:
    explicit HeldAccess(QuantityAccess& fields) : fields_(fields) {}
    std::string_view Read(Quantity quantity) { return fields_.Read(quantity); }
    void Write(Quantity quantity, std::string_view text) { fields_.Write(quantity, text); }
    int CheckValue() { return fields_.CheckValue(); }

private:
    QuantityAccess& fields_;
};

// One run of a calculation on a page's fields. Every number is read from its
// field at the moment it is used; every result goes straight back as text.
template <typename Record, typename Access>
class Run {
public:
    using Value = typename Record::Value;

    Run(Access fields, const CalculationTable& table, const RunOptions& options, Record& record)
        : fields_(fields),
          table_(table),
          separator_(options.separator.empty() ? LocaleDecimalSeparator() : std::string(options.separator)),
          record_(record) {
        record_.Started(separator_);
    }

    // The quantity's field read now and converted.
    FAULTLEVEL_INLINE Value Read(Quantity quantity) {
        if constexpr (Record::kRecords) {
            if (symbolic_) return Term{0, std::string(SymbolOf(quantity)), {}, false};
        }
        const auto text = fields_.Read(quantity);
        double value = 0;
        // The usual plain decimal, without building NumberFromText's variant.
        if (!detail::ReadShortDecimal(text, separator_, value)) {
            const NumberOrFailure number = NumberFromText(text, separator_);
            if (const CalcFailure* failure = std::get_if<CalcFailure>(&number)) {
                record_.Read(quantity, text, nullptr);
                // Beyond the double range the text is still this field's fault.
                throw Stopped{{*failure, step_->working_out, quantity}};
            }
            value = std::get<double>(number);
        }
        if constexpr (Record::kRecords) record_.Read(quantity, text, &value);
        if constexpr (Record::kRecords) {
            return Term{value, std::string(SymbolOf(quantity)), record_.Text(value), false};
        } else {
            return value;
        }
    }

    // One numbered step: its conversions and operations, then the check. A
    // condition stops the run before anything of the step is kept.
    template <typename Operations>
    FAULTLEVEL_INLINE Value Step(const StepInfo& info, Operations&& operations) {
        step_ = &info;
        if constexpr (Record::kRecords) {
            TermArithmetic arithmetic(separator_);
            Term result;
            try {
                result = operations(arithmetic);
            } catch (const Stopped&) {
                // A conversion failed part-way: the formula is written from
                // the step's symbols alone, reading nothing.
                symbolic_ = true;
                TermArithmetic symbols(separator_);
                const Term formula = operations(symbols);
                symbolic_ = false;
                record_.StepStopped(info, formula.symbol, {});
                throw;
            }
            if (const auto condition = arithmetic.Condition()) {
                record_.StepStopped(info, result.symbol, result.number);
                throw Stopped{StopOf(*condition, info)};
            }
            record_.StepDone(info, result);
            return Term{result.value, std::string(info.symbol), record_.Text(result.value), false};
        } else {
            StepArithmetic arithmetic;
            const double result = operations(arithmetic);
            if (const auto condition = arithmetic.Condition()) throw Stopped{StopOf(*condition, info)};
            return result;
        }
    }

    bool Checked() {
        const int value = fields_.CheckValue();
        record_.Check(value);
        return value == 1;
    }

    // write_step: the numbered step that does nothing but this write.
    FAULTLEVEL_INLINE void Write(Quantity quantity, const Value& value, const StepInfo* write_step = nullptr) {
        double x = 0;
        if constexpr (Record::kRecords) {
            x = value.value;
        } else {
            x = value;
        }
        if (separator_.size() <= detail::kSeparatorRoom) {
            char text[detail::kNumberTextRoom + detail::kSeparatorRoom];
            const std::string_view written{text, detail::FormatNumberText(x, separator_, text)};
            fields_.Write(quantity, written);
            if constexpr (Record::kRecords) record_.Written(quantity, written, write_step);
        } else {
            const std::string written = TextFromNumber(x, separator_);
            fields_.Write(quantity, written);
            if constexpr (Record::kRecords) record_.Written(quantity, written, write_step);
        }
    }

private:
    std::string_view SymbolOf(Quantity quantity) const {
        const QuantityRow& row = *table_.Row(quantity);
        return row.shown.empty() ? row.symbol : row.shown;
    }

    CalcStop StopOf(CalcFailure condition, const StepInfo& info) const {
        CalcStop stop{condition, info.working_out};
        if (condition == CalcFailure::DivideByZero && info.divisor) stop.input = info.divisor;
        return stop;
    }

    Access fields_;  // two references: held by value, one load less per field
    const CalculationTable& table_;
    const std::string separator_;  // one character in every usual locale: no heap
    Record& record_;
    const StepInfo* step_ = nullptr;
    bool symbolic_ = false;
};

// Per-unit method on a 1 MVA base. 1.732 is the three-phase factor exactly as
// the results have always been given, not the square root of 3.
constexpr double kPercent = 100;
constexpr double kBaseMva = 1;
constexpr double kThreePhase = 1.732;

constexpr std::string_view kPerUnit = "p.u.";
constexpr std::string_view kMva = "MVA";
constexpr std::string_view kKa = "kA";

using Q = Quantity;

namespace single {
constexpr StepInfo k1{"1", "the transformer impedance", Q::Rating, "zf", kPerUnit};
constexpr StepInfo k2{"2", "the transformer impedance", Q::Rating, "zt", kPerUnit};
constexpr StepInfo k3{"3", "the source impedance", Q::SourceLevel, "zs", kPerUnit};
constexpr StepInfo k4{"4", "the total impedance", {}, "zsum", kPerUnit};
constexpr StepInfo k5{"5", "the fault level", {}, "S", kMva};
constexpr StepInfo k6{"6", "the fault level", Q::Impedance, "S", kMva};
constexpr StepInfo k7{"7", "the fault level", {}, "S", kMva};
constexpr StepInfo k8{"8", "the fault current at the secondary bus", Q::SecondaryVoltage, "I", kKa};
constexpr StepInfo k9{"9", "the voltage ratio", Q::PrimaryVoltage, "r", ""};
constexpr StepInfo k10{"10", "the fault current referred to the primary side", {}, "H", kKa};
}  // namespace single

namespace pair {
constexpr StepInfo k1{"1", "the impedance of transformer 1", Q::Rating1, "a1", "1/MVA"};
constexpr StepInfo k2{"2", "the impedance of transformer 1", Q::Rating1, "z1", kPerUnit};
constexpr StepInfo k3{"3", "the impedance of transformer 2", Q::Rating2, "a2", "1/MVA"};
constexpr StepInfo k4{"4", "the impedance of transformer 2", Q::Rating2, "z2", kPerUnit};
constexpr StepInfo k5{"5", "the combined impedance of the two transformers", {}, "zp", kPerUnit};
constexpr StepInfo k6{"6", "the source impedance", Q::SourceLevel, "zs", kPerUnit};
constexpr StepInfo k7{"7", "the total impedance", {}, "zsum", kPerUnit};
constexpr StepInfo k8{"8", "the fault level", {}, "S", kMva};
constexpr StepInfo k9a{"9a", "the fault level of transformer 1 alone", Q::Impedance1, "M1", "MVA \u00d7 %"};
constexpr StepInfo k9b{"9b", "the fault level of transformer 1 alone", Q::Impedance1, "S1", kMva};
constexpr StepInfo k10a{"10a", "the fault level of transformer 2 alone", Q::Impedance2, "M2", "MVA \u00d7 %"};
constexpr StepInfo k10b{"10b", "the fault level of transformer 2 alone", Q::Impedance2, "S2", kMva};
constexpr StepInfo k11{"11", "the fault level", {}, "S", kMva};
constexpr StepInfo k12{"12", "the fault level", {}, "S", kMva};
constexpr StepInfo k13{"13", "the total fault current at the secondary bus", Q::SecondaryVoltage, "I", kKa};
constexpr StepInfo k14{"14", "the share of transformer 1 at the secondary side", {}, "I1", kKa};
constexpr StepInfo k15a{"15a", "the share of transformer 1 referred to the primary side", {}, "P1", "kA \u00d7 kV"};
constexpr StepInfo k15b{"15b", "the share of transformer 1 referred to the primary side", Q::PrimaryVoltage, "H1", kKa};
constexpr StepInfo k16{"16", "the share of transformer 2 at the secondary side", {}, "I2", kKa};
constexpr StepInfo k17a{"17a", "the share of transformer 2 referred to the primary side", {}, "P2", "kA \u00d7 kV"};
constexpr StepInfo k17b{"17b", "the share of transformer 2 referred to the primary side", Q::PrimaryVoltage, "H2", kKa};
}  // namespace pair

// The C++ order of evaluation of function arguments is unspecified, so a step
// that reads two fields names each read in its own statement.

// The steps both calculations take from the transformers' impedance per unit
// to the fault level: the source impedance, the total, and its reciprocal.
template <typename Run>
typename Run::Value FaultLevelWithSource(Run& run, const typename Run::Value& transformers, const StepInfo& source,
                                         const StepInfo& total, const StepInfo& level) {
    const auto zs = run.Step(source, [&](auto& o) { return o.Div(kBaseMva, run.Read(Q::SourceLevel)); });
    const auto zsum = run.Step(total, [&](auto& o) { return o.Add(transformers, zs); });
    return run.Step(level, [&](auto& o) { return o.Div(kBaseMva, zsum); });
}

// The fault level written (its own numbered step), then the fault current at
// the secondary bus worked out from it and written.
template <typename Run>
void WriteLevelAndCurrent(Run& run, const typename Run::Value& s, const StepInfo& write_level,
                          const StepInfo& current) {
    run.Write(Q::FaultLevel, s, &write_level);
    const auto i =
        run.Step(current, [&](auto& o) { return o.Div(s, o.Mul(run.Read(Q::SecondaryVoltage), kThreePhase)); });
    run.Write(Q::SecondaryCurrent, i);
}
template <typename Run>
void SingleTransformerSteps(Run& run) {
    using namespace single;
    const auto zf = run.Step(k1, [&](auto& o) { return o.Div(run.Read(Q::Impedance), kPercent); });
    const auto zt = run.Step(k2, [&](auto& o) { return o.Mul(o.Div(kBaseMva, run.Read(Q::Rating)), zf); });
    auto s = FaultLevelWithSource(run, zt, k3, k4, k5);
    // Ignoring the source: rating over per-unit impedance. Steps 3 to 5 ran
    // anyway, so the source field must still hold a non-zero number.
    if (run.Checked()) s = run.Step(k6, [&](auto& o) { return o.Div(run.Read(Q::Rating), zf); });
    WriteLevelAndCurrent(run, s, k7, k8);

    const auto r = run.Step(k9, [&](auto& o) {
        const auto secondary_kv = run.Read(Q::SecondaryVoltage);
        const auto primary_kv = run.Read(Q::PrimaryVoltage);
        return o.Div(secondary_kv, primary_kv);
    });
    // The secondary current is read back as displayed, rounded to 15 digits.
    const auto h = run.Step(k10, [&](auto& o) { return o.Mul(run.Read(Q::SecondaryCurrent), r); });
    run.Write(Q::PrimaryCurrent, h);
}

// One transformer's share of the secondary current and the same share
// referred to the primary side: (share * secondary kV) / primary kV.
template <typename Run, typename Value>
void WriteShare(Run& run, const Value& numerator_z, Quantity secondary_share, Quantity primary_share,
                const StepInfo& share, const StepInfo& referred, const StepInfo& divided, const Value& z1,
                const Value& z2) {
    const auto secondary = run.Step(share, [&](auto& o) {
        const auto product = o.Mul(run.Read(Q::SecondaryCurrent), numerator_z);
        return o.Div(product, o.Add(z2, z1));
    });
    run.Write(secondary_share, secondary);

    auto primary = run.Step(referred, [&](auto& o) {
        const auto secondary_kv = run.Read(Q::SecondaryVoltage);
        return o.Mul(run.Read(secondary_share), secondary_kv);
    });
    primary = run.Step(divided, [&](auto& o) { return o.Div(primary, run.Read(Q::PrimaryVoltage)); });
    run.Write(primary_share, primary);
}

template <typename Run>
void ParallelPairSteps(Run& run) {
    using namespace pair;
    const auto a1 = run.Step(k1, [&](auto& o) { return o.Div(kBaseMva, run.Read(Q::Rating1)); });
    const auto z1 = run.Step(k2, [&](auto& o) { return o.Mul(o.Div(run.Read(Q::Impedance1), kPercent), a1); });
    const auto a2 = run.Step(k3, [&](auto& o) { return o.Div(kBaseMva, run.Read(Q::Rating2)); });
    const auto z2 = run.Step(k4, [&](auto& o) { return o.Mul(o.Div(run.Read(Q::Impedance2), kPercent), a2); });
    const auto zp = run.Step(k5, [&](auto& o) {
        const auto product = o.Mul(z2, z1);
        return o.Div(product, o.Add(z2, z1));
    });
    auto s = FaultLevelWithSource(run, zp, k6, k7, k8);

    // Ignoring the source: the sum of each transformer's own fault level,
    // rating * 100 / percent impedance. The box is read afresh each time.
    typename Run::Value s1{};
    typename Run::Value s2{};
    if (run.Checked()) {
        s1 = run.Step(k9a, [&](auto& o) { return o.Mul(run.Read(Q::Rating1), kPercent); });
        s1 = run.Step(k9b, [&](auto& o) { return o.Div(s1, run.Read(Q::Impedance1)); });
    }
    if (run.Checked()) {
        s2 = run.Step(k10a, [&](auto& o) { return o.Mul(run.Read(Q::Rating2), kPercent); });
        s2 = run.Step(k10b, [&](auto& o) { return o.Div(s2, run.Read(Q::Impedance2)); });
    }
    if (run.Checked()) s = run.Step(k11, [&](auto& o) { return o.Add(s2, s1); });
    WriteLevelAndCurrent(run, s, k12, k13);

    // The current divides in inverse proportion to the impedances.
    WriteShare(run, z2, Q::Share1Secondary, Q::Share1Primary, k14, k15a, k15b, z1, z2);
    WriteShare(run, z1, Q::Share2Secondary, Q::Share2Primary, k16, k17a, k17b, z1, z2);
}

template <typename Record, typename Access, typename Steps>
std::optional<CalcStop> RunRecorded(Access& fields, const CalculationTable& table, const RunOptions& options,
                                    Record& record, Steps steps) {
    try {
        Run<Record, Access> run(fields, table, options, record);
        steps(run);
    } catch (const Stopped& stopped) {
        record.Stop(stopped.stop);
        return stopped.stop;
    }
    return std::nullopt;
}

template <typename Access, typename Steps>
std::optional<CalcStop> RunCalculation(Access fields, const CalculationTable& table, const RunOptions& options,
                                       Steps steps) {
    if (options.working == nullptr) {
        NoWorking none;
        return RunRecorded(fields, table, options, none, steps);
    }
    WorkingRecord record(*options.working, table);
    return RunRecorded(fields, table, options, record, steps);
}

constexpr auto kSingleSteps = [](auto& run) { SingleTransformerSteps(run); };
constexpr auto kPairSteps = [](auto& run) { ParallelPairSteps(run); };

std::optional<CalcFailure> FailureOf(const std::optional<CalcStop>& stop) {
    if (stop) return stop->failure;
    return std::nullopt;
}

}  // namespace

std::optional<CalcStop> RunSingleTransformerWith(FieldAccess& page, const RunOptions& options) {
    return RunCalculation(ControlAccess<kSingleTransformerTable>(page), kSingleTransformerTable, options, kSingleSteps);
}

std::optional<CalcStop> RunParallelPairWith(FieldAccess& page, const RunOptions& options) {
    return RunCalculation(ControlAccess<kParallelPairTable>(page), kParallelPairTable, options, kPairSteps);
}

std::optional<CalcStop> RunSingleTransformerWith(QuantityAccess& fields, const RunOptions& options) {
    return RunCalculation(HeldAccess(fields), kSingleTransformerTable, options, kSingleSteps);
}

std::optional<CalcStop> RunParallelPairWith(QuantityAccess& fields, const RunOptions& options) {
    return RunCalculation(HeldAccess(fields), kParallelPairTable, options, kPairSteps);
}

std::optional<CalcFailure> SingleTransformerCalculation(FieldAccess& page) {
    return FailureOf(RunSingleTransformerWith(page, {}));
}

std::optional<CalcFailure> ParallelPairCalculation(FieldAccess& page) {
    return FailureOf(RunParallelPairWith(page, {}));
}

}  // namespace calc
