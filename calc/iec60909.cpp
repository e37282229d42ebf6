/*
 * Computes short-circuit figures for a source feeding one transformer or a parallel pair. It
 * follows IEC 60909: voltage factors, the source referred through the rated ratio, transformer
 * impedances with K_T, maximum and minimum initial currents, peak and thermal currents when X/R is
 * known, the DC component at contact parting, the making current, and a chain of rows from the
 * page's method to the standard's. Recorder writes each figure into the result's working steps in
 * order. On a non-finite figure it throws StopHere naming the input at fault, which RunIec60909
 * catches and returns instead of the result. IecDutiesOf and IecVerdictOf then turn a result into
 * breaker duty percentages and a verdict.
 */
#include "calc/iec60909.h"

#include <cmath>
#include <complex>
#include <initializer_list>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>

#include "calc/calc.h"
#include "calc/case_inputs.h"
#include "calc/catalogue.h"
#include "calc/iec60909_steps.h"

namespace calc {

namespace {

// The sentences this calculation says to the user, from the catalogue.
namespace sentence {
// Read once, during static initialisation; Stop passes these views on inside IecStop, so the
// catalogue text they view must outlive any returned stop.
const std::string_view kPositive = SentenceOf(Said::IecPositive).text;
const std::string_view kMinAboveMax = SentenceOf(Said::IecMinAboveMax).text;
const std::string_view kBeyondRange = SentenceOf(Said::IecBeyondRange).text;
const std::string_view kNeedsXr = SentenceOf(Said::IecNeedsXr).text;
const std::string_view kNeedsBothXr = SentenceOf(Said::IecNeedsBothXr).text;
const std::string_view kNeedsTMin = SentenceOf(Said::IecNeedsTMin).text;
const std::string_view kNeedsBreaking = SentenceOf(Said::IecNeedsBreaking).text;
const std::string_view kRowPage = SentenceOf(Said::IecRowPage).text;
const std::string_view kRowSqrt3 = SentenceOf(Said::IecRowSqrt3).text;
const std::string_view kRowRatio = SentenceOf(Said::IecRowRatio).text;
const std::string_view kRowComplex = SentenceOf(Said::IecRowComplex).text;
const std::string_view kRowCSource = SentenceOf(Said::IecRowCSource).text;
const std::string_view kRowKt = SentenceOf(Said::IecRowKt).text;
const std::string_view kRowCVoltage = SentenceOf(Said::IecRowCVoltage).text;
}  // namespace sentence

// Used only for the first explanation row, so that row reproduces the page's own rounded
// arithmetic; every other current uses kSqrt3. The two differ by about 0.003 %.
constexpr double kPageThreePhase = 1.732;  // the pages' factor, as they give it
constexpr double kSqrt3 = std::numbers::sqrt3;
constexpr double kSqrt2 = std::numbers::sqrt2;
constexpr double kPi = std::numbers::pi;

using step::StepDef;

// Defaults of the optional inputs, from their rows.
constexpr int kDefaultTolerance = static_cast<int>(DefaultOf(CaseInput::LvTolerancePct));
// The tolerance and frequency defaults are cast to int because VoltageFactorFor and the 60 Hz
// tests compare them with whole numbers.
constexpr int kDefaultFrequency = static_cast<int>(DefaultOf(CaseInput::FrequencyHz));
constexpr double kDefaultTk = DefaultOf(CaseInput::TkS);
constexpr double kDefaultBreakerTauMs = DefaultOf(CaseInput::BreakerTauMs);  // IEC 62271-100's standard value
// Source without its R/X: X_Q = 0.995 Z_Q, R_Q = 0.1 X_Q (IEC 60909-0, 6.2).
constexpr double kSourceXShare = 0.995;
constexpr double kSourceRx = 0.1;

// A distinct type, so that only RunIec60909's catch takes it and any other exception passes
// through.
struct StopHere {
    IecStop stop;
};

// Never returns: it unwinds out of Validate or Calculation to RunIec60909, and the partly filled
// result is dropped.
[[noreturn]] void Stop(IecInput input, std::string_view advice) { throw StopHere{{input, advice}}; }

// The step labels in order of the run; far more than any run takes.
constexpr std::string_view kLabels[] = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13",
                                        "14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26",
                                        "27", "28", "29", "30", "31", "32", "33", "34", "35", "36", "37", "38", "39",
                                        "40", "41", "42", "43", "44", "45", "46", "47", "48", "49", "50", "51", "52",
                                        "53", "54", "55", "56", "57", "58", "59", "60", "61", "62", "63", "64"};

// Records the working, and stops at the input that a non-finite figure
// comes from.
class Recorder {
public:
    // Holds a reference to the step list, which must outlive the recorder; RunIec60909 passes its
    // own result's list.
    Recorder(std::vector<WorkingStep>& steps, std::string separator)
        : steps_(steps), separator_(std::move(separator)) {}

    // Every figure in the working goes through here, so all of them share the case's decimal
    // separator.
    std::string N(double x) const { return TextFromNumber(x, separator_); }
    // Writes the imaginary part by its magnitude after a sign, so (1, -2) becomes "(1 - j2)"
    // rather than "(1 + j-2)".
    std::string Z(std::complex<double> z) const {
        const std::string sign = z.imag() < 0 ? " - j" : " + j";
        return "(" + N(z.real()) + sign + N(std::abs(z.imag())) + ")";
    }

    // Returns the value it checked, so each formula is recorded and used in one call. Only NaN and
    // infinities stop here; a zero passes.
    double Real(const StepDef& def, double value, std::initializer_list<std::string> operands, IecInput culprit) {
        if (!std::isfinite(value)) Stop(culprit, sentence::kBeyondRange);
        Push(def, operands, N(value));
        return value;
    }
    // Both parts must be finite; either one failing stops at the culprit.
    std::complex<double> Complex(const StepDef& def, std::complex<double> value,
                                 std::initializer_list<std::string> operands, IecInput culprit) {
        if (!std::isfinite(value.real()) || !std::isfinite(value.imag())) Stop(culprit, sentence::kBeyondRange);
        std::string text = Z(value);
        // The recorded value drops Z's outer parentheses, which are kept only when the number
        // stands as an operand inside a formula.
        Push(def, operands, text.substr(1, text.size() - 2));
        return value;
    }

private:
    // Fills each '#' in the step's pattern with the next operand in order. A '#' left over when
    // the operands run out stays as written, and extra operands are ignored.
    void Push(const StepDef& def, std::initializer_list<std::string> operands, std::string value) {
        std::string numbers;
        auto next = operands.begin();
        for (const char c : def.numbers) {
            if (c == '#' && next != operands.end()) {
                numbers += *next++;
            } else {
                numbers += c;
            }
        }
        const std::size_t at = steps_.size();
        // The label is the step's position in the run; past the 64 labels a step is labelled "?".
        const std::string_view label = at < std::size(kLabels) ? kLabels[at] : std::string_view("?");
        steps_.push_back({label,
                          def.working_out,
                          def.symbol,
                          std::string(def.formula),
                          std::move(numbers),
                          std::move(value),
                          def.unit,
                          {}});
    }

    std::vector<WorkingStep>& steps_;
    std::string separator_;
};

// Z_a Z_b / (Z_a + Z_b); two equal 2 ohm impedances give 1 ohm. A zero sum gives non-finite parts,
// which Recorder then stops on.
std::complex<double> Parallel(std::complex<double> a, std::complex<double> b) { return a * b / (a + b); }

// c U_n / (sqrt(3) |Z_k|), divided in this order so that an impedance near
// the top of the double range gives its current, not an overflow to zero.
double InitialCurrent(double c, double u, double magnitude) { return c * u / kSqrt3 / magnitude; }

// The impedance Z_Q of a source with its given R/X, or the default split.
struct SourceSplit {
    // X and R of Z_Q; Source returns them as the complex (R, X).
    double x = 0;
    double r = 0;
};

// Stops at the given input with the catalogue's sentence for non-positive values.
void CheckPositive(double x, IecInput input) {
    if (!range::Positive(x)) Stop(input, sentence::kPositive);
}

// The transformer-2 inputs are checked only when a second transformer is present. The options come
// after the required inputs, so a missing required figure is reported first.
void Validate(const IecCase& in, const IecOptions& o) {
    CheckPositive(in.primary_kv, IecInput::PrimaryVoltage);
    CheckPositive(in.source_mva, IecInput::SourceLevel);
    CheckPositive(in.secondary_kv, IecInput::SecondaryVoltage);
    CheckPositive(in.transformer1.rating_mva, IecInput::Rating1);
    CheckPositive(in.transformer1.impedance_pct, IecInput::Impedance1);
    if (in.transformer2) {
        CheckPositive(in.transformer2->rating_mva, IecInput::Rating2);
        CheckPositive(in.transformer2->impedance_pct, IecInput::Impedance2);
    }
    // The options by their rows' ranges, the breaking current last.
    const auto check = [&](const CaseInputRow& row) {
        // An option that is not given is skipped; a row without a keeps test is not range-checked.
        const std::optional<double> value = OptionValue(o, row);
        if (value && row.range.keeps != nullptr && !row.range.keeps(*value)) {
            Stop(row.iec, SentenceOf(row.range.advice).text);
        }
    };
    for (const CaseInputRow& row : kCaseInputs) {
        // Only rows marked for this calculation and applying to this kind of case, single or pair,
        // are checked.
        if (row.check != InputCheck::Iec || !OnCase(row, in.transformer2.has_value())) continue;
        check(row);
        // The minimum source level is compared with the maximum only after its own range check has
        // passed. An equal level is allowed.
        if (row.input == CaseInput::SourceMinMva && o.source_min_mva && *o.source_min_mva > in.source_mva) {
            Stop(IecInput::SourceMinMva, sentence::kMinAboveMax);
        }
    }
    // The breaking current is checked after the loop, whatever its row's check mark or case kind.
    check(CaseInputRowOf(CaseInput::BreakingCurrent));
}

// f_c / f of the DC component's equivalent frequency by f t_min (IEC
// 60909-0:2016, the DC component's clause). The table ends at f t < 12.5;
// later times keep its last factor, the one of the longest times it gives.
double DcFrequencyRatio(double f_t) {
    // Example: 50 Hz with t_min = 0.02 s gives f t = 1, which is not below 1, so the ratio is
    // 0.15.
    if (f_t < 1) return 0.27;
    if (f_t < 2.5) return 0.15;
    if (f_t < 5) return 0.092;
    return 0.055;
}

// Owns no data: it reads the case and options and writes into the caller's result through
// references. Run fills f_, hv_ and lv_ before any helper reads them, and it must be called once.
class Calculation {
public:
    Calculation(const IecCase& in, const IecOptions& o, Recorder& rec, IecResult& out)
        : in_(in), o_(o), rec_(rec), out_(out) {}

    void Run() {
        // The tolerance matters only at 1 kV or below, where VoltageFactorFor tells 6 % from any
        // other value.
        const int tolerance = o_.lv_tolerance_pct.value_or(kDefaultTolerance);
        f_ = o_.frequency_hz.value_or(kDefaultFrequency);
        const bool pair = in_.transformer2.has_value();
        // The source's factor comes from the primary voltage and the fault's from the secondary.
        // At 11 kV and 0.4 kV with 10 % tolerance these give 1.10/1.00 and 1.10/0.90.
        const VoltageFactor source_c = VoltageFactorFor(in_.primary_kv, tolerance);
        const VoltageFactor fault_c = VoltageFactorFor(in_.secondary_kv, tolerance);
        out_.c_max_source =
            rec_.Real(step::kCSource, source_c.c_max, {rec_.N(source_c.c_max)}, IecInput::PrimaryVoltage);
        // The source's c_min is kept without a working step; only the minimum source impedance
        // uses it.
        out_.c_min_source = source_c.c_min;
        out_.c_max = rec_.Real(step::kC, fault_c.c_max, {rec_.N(fault_c.c_max)}, IecInput::SecondaryVoltage);
        out_.c_min = rec_.Real(step::kCMin, fault_c.c_min, {rec_.N(fault_c.c_min)}, IecInput::SecondaryVoltage);

        // The rated voltages default to the nominal ones. With 11 kV over 0.433 kV the ratio is
        // about 25.4.
        hv_ = o_.hv_rated_kv.value_or(in_.primary_kv);
        lv_ = o_.lv_rated_kv.value_or(in_.secondary_kv);
        out_.rated_ratio = rec_.Real(step::kRatio, hv_ / lv_, {rec_.N(hv_), rec_.N(lv_)},
                                     o_.hv_rated_kv ? IecInput::HvRatedKv : IecInput::PrimaryVoltage);

        // The source, maximum then minimum.
        out_.z_q = Source(out_.c_max_source, in_.source_mva, step::kZq, IecInput::SourceLevel, true);
        // Z_Q is referred to the low-voltage side by dividing by t²; a ratio of 25 divides by 625.
        const double t2 = out_.rated_ratio * out_.rated_ratio;
        // A ratio far below 1 refers the source up beyond the range.
        const IecInput low_voltage = o_.lv_rated_kv ? IecInput::LvRatedKv : IecInput::SecondaryVoltage;
        out_.z_qt = rec_.Complex(step::kZqt, out_.z_q / t2, {rec_.Z(out_.z_q), rec_.N(out_.rated_ratio)}, low_voltage);
        // The minimum level defaults to the source level; a stop names the min-level input only
        // when it was given.
        const double source_min = o_.source_min_mva.value_or(in_.source_mva);
        out_.z_q_min = Source(out_.c_min_source, source_min, step::kZqMin,
                              o_.source_min_mva ? IecInput::SourceMinMva : IecInput::SourceLevel, false);
        out_.z_qt_min = rec_.Complex(step::kZqtMin, out_.z_q_min / t2, {rec_.Z(out_.z_q_min), rec_.N(out_.rated_ratio)},
                                     low_voltage);

        // The transformers must be in out_.transformers before Level, since Network and
        // RequireCurrent read them from there. A single transformer uses the unnumbered step
        // labels.
        out_.transformers.push_back(Transformer(in_.transformer1, o_.xr_t1, IecInput::Rating1,
                                                pair ? step::kTransformer1 : step::kTransformer));
        if (pair) {
            out_.transformers.push_back(
                Transformer(*in_.transformer2, o_.xr_t2, IecInput::Rating2, step::kTransformer2));
        }

        // Maximum: every transformer in service, K_T applied.
        out_.max = Level(out_.z_qt, true, out_.c_max, step::kZkOne, step::kZkPair, step::kIk, step::kSk);
        // The breaking current is taken equal to the maximum initial current, with no decay
        // applied.
        out_.ib_ka = out_.max.ik_ka;
        // Minimum: c_min, S"kQmin, no K_T.
        out_.min =
            Level(out_.z_qt_min, false, out_.c_min, step::kZkMinOne, step::kZkMinPair, step::kIkMin, step::kSkMin);
        // In a pair, the minimum is also found with each transformer alone behind the minimum
        // source, uncorrected. min_one_out records which of the two lone cases gives the smaller
        // current, 0 on a tie.
        if (pair) {
            out_.min_alone.push_back(Alone(0, step::kZkAlone1, step::kIkAlone1));
            out_.min_alone.push_back(Alone(1, step::kZkAlone2, step::kIkAlone2));
            out_.min_one_out = out_.min_alone[1].ik_ka < out_.min_alone[0].ik_ka ? 1 : 0;
        }

        // Peak and thermal need the X/R of every transformer in service. The source's R/X has a
        // default, so it is not required.
        const bool xr_known = o_.xr_t1.has_value() && (!pair || o_.xr_t2.has_value());
        const std::string_view needs_xr = pair ? sentence::kNeedsBothXr : sentence::kNeedsXr;
        if (xr_known) {
            PeakAndThermal();
        } else {
            out_.kappa.absent_because = out_.ip_ka.absent_because = out_.ith_ka.absent_because = needs_xr;
            out_.tau_ms.absent_because = needs_xr;
        }
        // Called even without X/R, because the breaker's own DC percentage needs only t_min and
        // its time constant.
        DcAtParting(xr_known, needs_xr);
        Making();
        // Last, since it reads the referred source, the transformers and the ratio; it can still
        // stop the run.
        Explain();
    }

private:
    // Z_Q = c U² / S: c 1.1, 11 kV and 250 MVA give 0.5324 ohm. If U² itself overflows, the
    // primary voltage is named; otherwise the level.
    std::complex<double> Source(double c, double level, const StepDef& def, IecInput level_input, bool record_split) {
        const double u = in_.primary_kv;
        const IecInput culprit = std::isfinite(u * u) ? level_input : IecInput::PrimaryVoltage;
        const double z = rec_.Real(def, c * u * u / level, {rec_.N(c), rec_.N(u), rec_.N(level)}, culprit);
        SourceSplit split;
        if (o_.rx_source) {
            const double rx = *o_.rx_source;
            // sqrt(1 + rx^2) without the square's overflow beyond 1E154.
            const double denominator = std::hypot(1.0, rx);
            split.x = z / denominator;
            split.r = rx * split.x;
            if (record_split) {
                rec_.Real(step::kXq, split.x, {rec_.N(z), rec_.N(rx)}, IecInput::RxSource);
                rec_.Real(step::kRq, split.r, {rec_.N(rx), rec_.N(split.x)}, IecInput::RxSource);
            }
        } else {
            split.x = kSourceXShare * z;
            split.r = kSourceRx * split.x;
            if (record_split) {
                rec_.Real(step::kXqDefault, split.x, {rec_.N(z)}, level_input);
                rec_.Real(step::kRqDefault, split.r, {rec_.N(split.x)}, level_input);
            }
        }
        if (!std::isfinite(split.x) || !std::isfinite(split.r)) Stop(IecInput::RxSource, sentence::kBeyondRange);
        return {split.r, split.x};
    }

    // Z_T = u_k/100 · U_rTLV² / S_rT: 5 % on 1 MVA at 0.433 kV gives a base of 0.1875 ohm and Z_T
    // of 0.009375 ohm. Only Rating1 or Rating2 may be passed, since the impedance and X/R inputs
    // follow from it.
    IecTransformerResult Transformer(const IecTransformer& t, const std::optional<double>& xr, IecInput rating,
                                     const step::TransformerSteps& steps) {
        const IecInput impedance = rating == IecInput::Rating1 ? IecInput::Impedance1 : IecInput::Impedance2;
        const IecInput xr_input = rating == IecInput::Rating1 ? IecInput::XrT1 : IecInput::XrT2;
        IecTransformerResult out;
        const double base = lv_ * lv_ / t.rating_mva;  // ohm per unit of its own rating
        // An overflow of U² is blamed on the low-voltage input; anything else on the rating.
        const IecInput base_culprit =
            std::isfinite(lv_ * lv_) ? rating : (o_.lv_rated_kv ? IecInput::LvRatedKv : IecInput::SecondaryVoltage);
        const double z = rec_.Real(steps.zt, t.impedance_pct / 100 * base,
                                   {rec_.N(t.impedance_pct), rec_.N(lv_), rec_.N(t.rating_mva)}, base_culprit);
        double r = 0;
        double x = z;
        // With X/R given, R = Z / √(1 + (X/R)²) and X = (X/R) R. Without it, R = 0 and X = Z,
        // still recorded so the working shows the assumption.
        if (xr) {
            r = rec_.Real(steps.rt, z / std::hypot(1.0, *xr), {rec_.N(z), rec_.N(*xr)}, xr_input);
            x = rec_.Real(steps.xt, *xr * r, {rec_.N(*xr), rec_.N(r)}, xr_input);
        } else {
            rec_.Real(steps.rt_unknown, r, {}, xr_input);
            rec_.Real(steps.xt_unknown, x, {rec_.N(z)}, xr_input);
        }
        out.z_t = {r, x};
        out.x_t = rec_.Real(steps.xt_pu, x / base, {rec_.N(x), rec_.N(lv_), rec_.N(t.rating_mva)}, base_culprit);
        // Uses c_max of the fault side, set earlier in Run. c_max 1.05 and x_T 0.05 give 0.95 ·
        // 1.05 / 1.03 ≈ 0.9684.
        out.k_t = rec_.Real(steps.kt, 0.95 * out_.c_max / (1 + 0.6 * out.x_t), {rec_.N(out_.c_max), rec_.N(out.x_t)},
                            impedance);
        out.z_tk = rec_.Complex(steps.ztk, out.k_t * out.z_t, {rec_.N(out.k_t), rec_.Z(out.z_t)}, impedance);
        return out;
    }

    // Every transformer in service behind the source impedance zqt.
    std::complex<double> Network(std::complex<double> zqt, bool corrected, const StepDef& one, const StepDef& pair) {
        const auto& ts = out_.transformers;
        const auto zt = [&](std::size_t i) { return corrected ? ts[i].z_tk : ts[i].z_t; };
        if (ts.size() == 1) {
            return rec_.Complex(one, zqt + zt(0), {rec_.Z(zqt), rec_.Z(zt(0))}, IecInput::Rating1);
        }
        return rec_.Complex(pair, zqt + Parallel(zt(0), zt(1)),
                            {rec_.Z(zqt), rec_.Z(zt(0)), rec_.Z(zt(1)), rec_.Z(zt(0)), rec_.Z(zt(1))},
                            IecInput::Rating1);
    }

    // A current too small for a double (an impedance near the top of its
    // range) is no figure: the larger of the source and the transformer part
    // is at fault.
    void RequireCurrent(double current, IecInput transformer) const {
        // Reached only with finite currents, since Recorder has already stopped on non-finite
        // ones; zero or less means the current underflowed.
        if (current > 0) return;
        // Compares the minimum referred source with the first transformer's uncorrected impedance,
        // whichever level is being checked.
        const bool source = std::abs(out_.z_qt_min) >= std::abs(out_.transformers[0].z_t);
        Stop(source ? (o_.source_min_mva ? IecInput::SourceMinMva : IecInput::SourceLevel) : transformer,
             sentence::kBeyondRange);
    }

    // corrected chooses Z_TK over Z_T for every transformer.
    IecLevel Level(std::complex<double> zqt, bool corrected, double c, const StepDef& one, const StepDef& pair,
                   const StepDef& ik, const StepDef& sk) {
        const std::complex<double> zk = Network(zqt, corrected, one, pair);
        return CurrentWithPower(zk, c, ik, sk);
    }

    // Current in kA from kV over ohm: c 1.05, 0.4 kV and |Z_k| 0.01 ohm give about 24.25 kA. S_k =
    // √3 U I_k, in MVA.
    IecLevel CurrentWithPower(std::complex<double> zk, double c, const StepDef& ik, const StepDef& sk) {
        IecLevel level;
        level.z_k = zk;
        const double u = in_.secondary_kv;
        const double magnitude = std::abs(zk);
        level.ik_ka = rec_.Real(ik, InitialCurrent(c, u, magnitude), {rec_.N(c), rec_.N(u), rec_.N(magnitude)},
                                IecInput::SourceLevel);
        RequireCurrent(level.ik_ka, IecInput::Rating1);
        level.sk_mva =
            rec_.Real(sk, kSqrt3 * u * level.ik_ka, {rec_.N(u), rec_.N(level.ik_ka)}, IecInput::SecondaryVoltage);
        return level;
    }

    // The lone case's power is stored without a working step.
    IecLevel Alone(std::size_t i, const StepDef& zdef, const StepDef& idef) {
        const auto& t = out_.transformers[i];
        IecLevel level;
        level.z_k = rec_.Complex(zdef, out_.z_qt_min + t.z_t, {rec_.Z(out_.z_qt_min), rec_.Z(t.z_t)},
                                 i == 0 ? IecInput::Rating1 : IecInput::Rating2);
        const double u = in_.secondary_kv;
        const double magnitude = std::abs(level.z_k);
        level.ik_ka = rec_.Real(idef, InitialCurrent(out_.c_min, u, magnitude),
                                {rec_.N(out_.c_min), rec_.N(u), rec_.N(magnitude)}, IecInput::SourceLevel);
        RequireCurrent(level.ik_ka, i == 0 ? IecInput::Rating1 : IecInput::Rating2);
        level.sk_mva = kSqrt3 * u * level.ik_ka;
        return level;
    }

    // Z_k with every reactance scaled by q = f_c / f, K_T applied.
    double RxByEquivalentFrequency(double q, const StepDef& one, const StepDef& pair, const StepDef& rx_def) {
        const auto scaled = [q](std::complex<double> z) { return std::complex<double>(z.real(), z.imag() * q); };
        const auto& ts = out_.transformers;
        const std::complex<double> source = scaled(out_.z_qt);
        const std::complex<double> t1 = scaled(ts[0].z_tk);
        std::complex<double> zc;
        if (ts.size() == 1) {
            zc = rec_.Complex(one, source + t1, {rec_.Z(source), rec_.Z(t1)}, IecInput::XrT1);
        } else {
            const std::complex<double> t2 = scaled(ts[1].z_tk);
            zc = rec_.Complex(pair, source + Parallel(t1, t2),
                              {rec_.Z(source), rec_.Z(t1), rec_.Z(t2), rec_.Z(t1), rec_.Z(t2)}, IecInput::XrT2);
        }
        return rec_.Real(rx_def, zc.real() / zc.imag() * q, {rec_.N(zc.real()), rec_.N(zc.imag()), rec_.N(q)},
                         IecInput::XrT1);
    }

    void PeakAndThermal() {
        // f_c = 20 Hz at 50 Hz, 24 Hz at 60 Hz: f_c / f = 0.4 at both.
        const double q = (f_ == 60 ? 24.0 : 20.0) / f_;
        const double rx = RxByEquivalentFrequency(q, step::kZcOne, step::kZcPair, step::kRxPeak);
        // R/X = 0.1 gives κ = 1.02 + 0.98 e^-0.3 ≈ 1.746. κ stays between 1.02 and 2, so ln(κ - 1)
        // below is defined.
        const double kappa = rec_.Real(step::kKappa, 1.02 + 0.98 * std::exp(-3 * rx), {rec_.N(rx)}, IecInput::XrT1);
        out_.kappa.value = kappa;
        const double ik = out_.max.ik_ka;
        out_.ip_ka.value = rec_.Real(step::kIp, kappa * kSqrt2 * ik, {rec_.N(kappa), rec_.N(ik)}, IecInput::XrT1);

        const double tk = o_.tk_s.value_or(kDefaultTk);
        // m = (e^(2a) - 1) / a with a = 2 f T_k ln(kappa - 1); as a -> 0
        // (kappa -> 2) it tends to 2, which 0 / 0 would not give.
        const double a = 2 * f_ * tk * std::log(kappa - 1);
        // Example: κ 1.746, 50 Hz and T_k 1 s give ln 0.746 ≈ -0.293 and a ≈ -29.3, so m ≈ 0.034.
        // R/X = 0 gives κ = 2 and a = 0.
        const double m = a == 0 ? 2.0 : std::expm1(2 * a) / a;
        rec_.Real(step::kM, m, {rec_.N(f_), rec_.N(tk), rec_.N(kappa), rec_.N(f_), rec_.N(tk), rec_.N(kappa)},
                  IecInput::TkS);
        // I_th uses n = 1 only: I_k √(m + 1).
        out_.ith_ka.value = rec_.Real(step::kIth, ik * std::sqrt(m + 1), {rec_.N(ik), rec_.N(m)}, IecInput::TkS);

        const std::complex<double> zk = out_.max.z_k;
        // τ = X / (ωR) in ms, on the corrected maximum Z_k: X/R = 10 at 50 Hz gives about 31.8 ms.
        out_.tau_ms.value = rec_.Real(step::kTau, 1000 * zk.imag() / (2 * kPi * f_ * zk.real()),
                                      {rec_.N(zk.imag()), rec_.N(f_), rec_.N(zk.real())}, IecInput::XrT1);
    }

    void DcAtParting(bool xr_known, std::string_view needs_xr) {
        // Without t_min, all four DC results carry the same reason.
        if (!o_.t_min_s) {
            out_.idc_ka.absent_because = out_.idc_pct.absent_because = out_.ib_asym_ka.absent_because =
                out_.breaker_dc_pct.absent_because = sentence::kNeedsTMin;
            return;
        }
        const double t = *o_.t_min_s;
        const double tau_rated = o_.breaker_tau_ms.value_or(kDefaultBreakerTauMs);
        // t = 0.03 s against τ = 60 ms leaves 100 e^-0.5 ≈ 60.7 %.
        out_.breaker_dc_pct.value = rec_.Real(step::kBreakerDc, 100 * std::exp(-t / (tau_rated / 1000)),
                                              {rec_.N(t), rec_.N(tau_rated)}, IecInput::BreakerTauMs);
        if (!xr_known) {
            out_.idc_ka.absent_because = out_.idc_pct.absent_because = out_.ib_asym_ka.absent_because = needs_xr;
            return;
        }
        // Example: I_k 20 kA, 50 Hz, t 0.02 s and R/X 0.1 give i_dc ≈ 28.28 · e^-0.628 ≈ 15.1 kA.
        // That is about 53 % of √2 I_b, and the asymmetric current is about 25.0 kA.
        const double rx =
            RxByEquivalentFrequency(DcFrequencyRatio(f_ * t), step::kZcDcOne, step::kZcDcPair, step::kRxDc);
        const double ik = out_.max.ik_ka;
        const double idc = rec_.Real(step::kIdc, kSqrt2 * ik * std::exp(-2 * kPi * f_ * t * rx),
                                     {rec_.N(ik), rec_.N(f_), rec_.N(t), rec_.N(rx)}, IecInput::TMinS);
        out_.idc_ka.value = idc;
        out_.idc_pct.value = rec_.Real(step::kIdcPct, 100 * idc / (kSqrt2 * out_.ib_ka),
                                       {rec_.N(idc), rec_.N(out_.ib_ka)}, IecInput::TMinS);
        out_.ib_asym_ka.value =
            rec_.Real(step::kIbAsym, std::hypot(out_.ib_ka, idc), {rec_.N(out_.ib_ka), rec_.N(idc)}, IecInput::TMinS);
    }

    void Making() {
        // A given making current is taken as it stands, with no working step.
        if (o_.making_ka) {
            out_.making_ka.value = *o_.making_ka;
            return;
        }
        if (!o_.breaking_ka) {
            out_.making_ka.absent_because = sentence::kNeedsBreaking;
            return;
        }
        // IEC 62271-100 pairs the making current with the breaking current:
        // 2.5 times at 50 Hz, 2.6 times at 60 Hz.
        const double factor = f_ == 60 ? 2.6 : 2.5;
        out_.making_ka.value = rec_.Real(step::kMaking, factor * *o_.breaking_ka,
                                         {rec_.N(factor), rec_.N(*o_.breaking_ka)}, IecInput::BreakingKa);
    }

    // From the page's current to the standard's, one change at a time.
    void Explain() {
        const bool pair = in_.transformer2.has_value();
        const double un = in_.secondary_kv;
        auto& rows = out_.explanation;

        // 1: the page's operations in the page's order, so the same double.
        double zsum = 0;
        if (!pair) {
            // Per unit of MVA: 5 % on 1 MVA plus 250 MVA gives 0.05 + 0.004 = 0.054, so s ≈ 18.5
            // MVA and about 26.7 kA at 0.4 kV.
            const double zf = in_.transformer1.impedance_pct / 100;
            const double zt = 1 / in_.transformer1.rating_mva * zf;
            const double zs = 1 / in_.source_mva;
            zsum = zt + zs;
        } else {
            const double a1 = 1 / in_.transformer1.rating_mva;
            const double z1 = in_.transformer1.impedance_pct / 100 * a1;
            const double a2 = 1 / in_.transformer2->rating_mva;
            const double z2 = in_.transformer2->impedance_pct / 100 * a2;
            const double zp = z2 * z1 / (z2 + z1);
            const double zs = 1 / in_.source_mva;
            zsum = zp + zs;
        }
        const double s = 1 / zsum;
        rows[0] = {sentence::kRowPage, s / (un * kPageThreePhase), std::nullopt};

        // 2: the same impedances in ohms at the bus voltage, magnitudes added.
        const auto magnitudes = [&](double source, double lv) {
            const auto zt = [&](const IecTransformer& t) { return t.impedance_pct / 100 * lv * lv / t.rating_mva; };
            const double transformers =
                pair ? [&] {
                    const double a = zt(in_.transformer1);
                    const double b = zt(*in_.transformer2);
                    return a * b / (a + b);
                }()
                     : zt(in_.transformer1);
            return source + transformers;
        };
        // Ohms at the bus voltage, added as magnitudes. Apart from √3 against 1.732, this row
        // restates row 1, and its impedances are kept in method_ohms.
        const double z2 = magnitudes(un * un / in_.source_mva, un);
        out_.method_ohms.source = un * un / in_.source_mva;
        out_.method_ohms.transformers.push_back(in_.transformer1.impedance_pct / 100 * un * un /
                                                in_.transformer1.rating_mva);
        if (pair) {
            out_.method_ohms.transformers.push_back(in_.transformer2->impedance_pct / 100 * un * un /
                                                    in_.transformer2->rating_mva);
        }
        out_.method_ohms.total = z2;
        rows[1] = {sentence::kRowSqrt3, InitialCurrent(1, un, z2), std::nullopt};

        // 3: by the rated ratio; no change when the rated voltages are the bus voltages.
        const bool rated_differ = hv_ != in_.primary_kv || lv_ != un;
        const double t2 = out_.rated_ratio * out_.rated_ratio;
        const double z3 = magnitudes(in_.primary_kv * in_.primary_kv / in_.source_mva / t2, lv_);
        // With the rated voltages equal to the nominal ones, row 2's figure is reused exactly, so
        // its change is 0 rather than rounding noise.
        rows[2] = {sentence::kRowRatio, rated_differ ? InitialCurrent(1, un, z3) : rows[1].current_ka, std::nullopt};

        // 4 to 6: complex impedances, then c_max in Z_Q, then K_T.
        const auto network = [&](std::complex<double> zqt, bool corrected) {
            const auto& ts = out_.transformers;
            const auto zt = [&](std::size_t i) { return corrected ? ts[i].z_tk : ts[i].z_t; };
            return zqt + (ts.size() == 1 ? zt(0) : Parallel(zt(0), zt(1)));
        };
        // Z_Qt was built with c_max of the source, so dividing it out gives the bare complex
        // network for row 4.
        const std::complex<double> zqt_no_c = out_.z_qt / out_.c_max_source;
        rows[3] = {sentence::kRowComplex, InitialCurrent(1, un, std::abs(network(zqt_no_c, false))), std::nullopt};
        rows[4] = {sentence::kRowCSource, InitialCurrent(1, un, std::abs(network(out_.z_qt, false))), std::nullopt};
        rows[5] = {sentence::kRowKt, InitialCurrent(1, un, std::abs(network(out_.z_qt, true))), std::nullopt};
        // 7: c_max on the voltage, the maximum initial current's own formula.
        rows[6] = {sentence::kRowCVoltage, InitialCurrent(out_.c_max, un, std::abs(network(out_.z_qt, true))),
                   std::nullopt};

        // Every row must be a positive finite current, or the run stops at the source level. Each
        // change is against the row before: 100 then 98 kA gives -2 %. Row 0 keeps no change.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!std::isfinite(rows[i].current_ka) || !(rows[i].current_ka > 0)) {
                Stop(IecInput::SourceLevel, sentence::kBeyondRange);
            }
            if (i > 0)
                rows[i].change_pct = 100 * (rows[i].current_ka - rows[i - 1].current_ka) / rows[i - 1].current_ka;
        }
    }

    const IecCase& in_;
    const IecOptions& o_;
    Recorder& rec_;
    IecResult& out_;
    // Overwritten by Run before use.
    double f_ = kDefaultFrequency;
    double hv_ = 0;  // U_rTHV
    // Both are set in Run, before Transformer and Explain read them.
    double lv_ = 0;  // U_rTLV
};

}  // namespace

// Returns {c_max, c_min}: above 1 kV 1.10/1.00; at 1 kV or below, 1.05/0.95 for a 6 % tolerance
// and 1.10/0.90 for any other.
VoltageFactor VoltageFactorFor(double nominal_kv, int tolerance_pct) {
    if (nominal_kv > 1) return {1.10, 1.00};
    if (tolerance_pct == 6) return {1.05, 0.95};
    return {1.10, 0.90};
}

IecOutcome RunIec60909(const IecCase& inputs, const IecOptions& options, std::string_view separator) {
    IecResult result;
    // An empty separator falls back to the locale's.
    Recorder recorder(result.steps, separator.empty() ? LocaleDecimalSeparator() : std::string(separator));
    try {
        Validate(inputs, options);
        Calculation(inputs, options, recorder, result).Run();
    } catch (const StopHere& stopped) {
        // A stop returns only the stop; the steps recorded before it are dropped with the result.
        return stopped.stop;
    }
    return result;
}

IecDuties IecDutiesOf(const IecResult& result, double breaking_ka) {
    IecDuties duties;
    // The breaking duty is always given; the making and asymmetric duties only when both of their
    // figures exist.
    duties.breaking_pct = 100 * result.ib_ka / breaking_ka;
    if (result.ip_ka.value && result.making_ka.value) {
        duties.making_pct = 100 * *result.ip_ka.value / *result.making_ka.value;
    }
    if (result.ib_asym_ka.value && result.breaker_dc_pct.value) {
        const double dc = *result.breaker_dc_pct.value / 100;
        // The rated asymmetric current is I_b √(1 + 2 dc²): 25 kA with dc 30 % gives about 27.2
        // kA.
        duties.rated_asym_ka = breaking_ka * std::sqrt(1 + 2 * dc * dc);
        duties.asym_pct = 100 * *result.ib_asym_ka.value / *duties.rated_asym_ka;
    }
    return duties;
}

IecVerdict IecVerdictOf(double duty_pct) {
    constexpr double kClosePct = 90;
    // The duty is written and read back with ".", so the verdict follows the figure as
    // TextFromNumber writes it rather than any unwritten digits. If reading it back fails, the raw
    // double is used.
    const NumberOrFailure written = NumberFromText(TextFromNumber(duty_pct, "."), ".");
    const double* duty = std::get_if<double>(&written);
    const double value = duty != nullptr ? *duty : duty_pct;
    // Exactly 100 is Close and exactly 90 is Within.
    if (value > 100) return IecVerdict::Exceeds;
    return value > kClosePct ? IecVerdict::Close : IecVerdict::Within;
}

}  // namespace calc
