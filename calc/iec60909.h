#pragma once

// The three-phase fault at the secondary bus by IEC 60909-0:2016, beside the
// per-unit method of the pages: the source at the primary bus, one
// transformer or two in parallel, far from generators (no motors, mu = 1, so
// I_b = I"k). Every impedance is in ohms referred to the secondary side.
// Standard library only.

#include <array>
#include <complex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/quantities.h"
#include "calc/working.h"

namespace calc {

// Every input of the calculation: the page's own, then the optional ones,
// named as the batch program's columns name them.
enum class IecInput {
    PrimaryVoltage,    // U_nQ, kV
    SourceLevel,       // S"kQ, MVA
    SecondaryVoltage,  // U_n, kV
    Rating1,           // S_rT, MVA (the one transformer, or transformer 1)
    Impedance1,        // u_kr, %
    Rating2,
    Impedance2,
    XrT1,  // X/R of transformer 1 (or of the one)
    XrT2,
    RxSource,        // R/X of the source
    SourceMinMva,    // S"kQmin
    HvRatedKv,       // U_rTHV, both transformers
    LvRatedKv,       // U_rTLV
    LvTolerancePct,  // 6 or 10, read only when U_n <= 1 kV
    FrequencyHz,     // 50 or 60
    TkS,             // fault duration for I_th
    TMinS,           // minimum time to contact parting
    BreakerTauMs,    // the breaker's rated DC time constant
    MakingKa,        // rated making current, peak
    BreakingKa,      // rated breaking current (the switchgear check's rating)
};

// "xr_t1", "source_min_mva": the column of its row (calc/case_inputs.h); for
// a page input the symbol, "U_nQ".
std::string_view IecInputName(IecInput input);

// The page's quantity that holds a page input, on a page of one transformer
// (pair false) or of two; none for an optional input or the breaking current.
std::optional<Quantity> PageQuantityOf(IecInput input, bool pair);

// The column of an optional input: as IecInputName, except the one
// transformer's X/R, "xr_t". Empty for transformer 2's X/R of one transformer.
std::string_view IecColumnName(IecInput input, bool pair);

struct IecTransformer {
    double rating_mva = 0;
    double impedance_pct = 0;
};

// The page's inputs.
struct IecCase {
    double primary_kv = 0;
    double source_mva = 0;
    double secondary_kv = 0;
    IecTransformer transformer1;
    std::optional<IecTransformer> transformer2 = std::nullopt;  // empty: one transformer
};

// The optional inputs; an empty one takes the standard's default.
struct IecOptions {
    std::optional<double> xr_t1 = std::nullopt;  // unknown: R_T = 0, no peak, DC or thermal figure
    std::optional<double> xr_t2 = std::nullopt;
    std::optional<double> rx_source = std::nullopt;       // unknown: X_Q = 0.995 Z_Q, R_Q = 0.1 X_Q
    std::optional<double> source_min_mva = std::nullopt;  // S"kQ
    std::optional<double> hv_rated_kv = std::nullopt;     // U_nQ
    std::optional<double> lv_rated_kv = std::nullopt;     // U_n
    std::optional<int> lv_tolerance_pct = std::nullopt;   // 10
    std::optional<int> frequency_hz = std::nullopt;       // 50
    std::optional<double> tk_s = std::nullopt;            // 1
    std::optional<double> t_min_s = std::nullopt;         // none: no DC figure at parting
    std::optional<double> breaker_tau_ms = std::nullopt;  // 45
    std::optional<double> making_ka = std::nullopt;       // 2.5 (50 Hz) or 2.6 (60 Hz) x breaking
    std::optional<double> breaking_ka = std::nullopt;     // none: no making rating by default
};

// A figure, or why it is not given ("needs the transformer's X/R").
struct IecFigure {
    std::optional<double> value = std::nullopt;
    std::string_view absent_because = {};
};

struct IecTransformerResult {
    std::complex<double> z_t{};   // R_T + jX_T, ohm
    double x_t = 0;               // X_T per unit of its own rating
    double k_t = 0;               // correction factor, maximum case only
    std::complex<double> z_tk{};  // K_T Z_T
};

// One fault current and the impedance behind it.
struct IecLevel {
    std::complex<double> z_k{};  // ohm
    double ik_ka = 0;            // I"k
    double sk_mva = 0;           // S"k = sqrt(3) U_n I"k
};

// This method's impedances in ohms at the secondary bus voltage, as
// magnitudes (the explanation's second row): the source U_n^2 / S"kQ, each
// transformer (u_kr / 100) U_n^2 / S_rT, and their total with the
// transformers in parallel.
struct IecMethodOhms {
    double source = 0;
    std::vector<double> transformers;
    double total = 0;
};

// One change of the explanation, from the page's current to the standard's.
struct IecExplanationRow {
    std::string_view change;
    double current_ka = 0;
    std::optional<double> change_pct = std::nullopt;  // from the row before; none for the first
};

struct IecResult {
    double c_max = 0;  // chosen by U_n: the equivalent source and K_T
    double c_min = 0;
    double c_max_source = 0;  // chosen by U_nQ: Z_Q
    double c_min_source = 0;
    double rated_ratio = 0;        // t_r = U_rTHV / U_rTLV
    std::complex<double> z_q;      // maximum case, at the primary
    std::complex<double> z_qt;     // the same referred to the secondary
    std::complex<double> z_q_min;  // with S"kQmin and c_min
    std::complex<double> z_qt_min;
    std::vector<IecTransformerResult> transformers;  // one or two
    IecLevel max;                                    // every transformer in service
    IecLevel min;
    // Two transformers: each alone at the minimum, and which (0 or 1) is the
    // lower, the minimum with one unit out.
    std::vector<IecLevel> min_alone;
    std::optional<std::size_t> min_one_out;

    IecFigure kappa;
    IecFigure ip_ka;           // peak, kA
    IecFigure ith_ka;          // thermal equivalent current over T_k
    IecFigure tau_ms;          // DC time constant of Z_k
    double ib_ka = 0;          // symmetrical breaking current = I"k max
    IecFigure idc_ka;          // DC component at t_min
    IecFigure idc_pct;         // of sqrt(2) I_b
    IecFigure ib_asym_ka;      // asymmetrical breaking current at t_min
    IecFigure breaker_dc_pct;  // the breaker's rated DC percentage at t_min
    IecFigure making_ka;       // the rating given, or the default from breaking

    std::array<IecExplanationRow, 7> explanation;
    IecMethodOhms method_ohms;

    // The working, step by step, as the page calculations record theirs:
    // formula in symbols and with the run's numbers, and the value.
    std::vector<WorkingStep> steps;
};

// Every symbol of the working, with its unit and meaning, for a legend.
inline constexpr SymbolRow kIecSymbols[] = {
    {"U_nQ", "kV", "nominal voltage at the source, the primary bus"},
    {"S\u2033kQ", "MVA", "short-circuit power of the source"},
    {"S\u2033kQmin", "MVA", "minimum short-circuit power of the source"},
    {"U_n", "kV", "nominal voltage at the fault, the secondary bus"},
    {"S_rT", "MVA", "rated power of the transformer"},
    {"u_kr", "%", "rated short-circuit voltage of the transformer"},
    {"U_rTHV", "kV", "rated voltage of the high-voltage winding"},
    {"U_rTLV", "kV", "rated voltage of the low-voltage winding"},
    {"X/R", "", "reactance over resistance of the transformer"},
    {"R/X", "", "resistance over reactance (of the source; for the peak and the DC component, of the network)"},
    {"c_Q", "", "voltage factor c_max at the source's voltage, for Z_Q"},
    {"c_Qmin", "", "voltage factor c_min at the source's voltage, for Z_Qmin"},
    {"c_max", "", "voltage factor for the maximum current, at the fault's voltage"},
    {"c_min", "", "voltage factor for the minimum current, at the fault's voltage"},
    {"t_r", "", "rated ratio of the transformer, U_rTHV / U_rTLV"},
    {"Z_Q", "\u03a9", "source impedance at the primary bus"},
    {"R_Q", "\u03a9", "source resistance"},
    {"X_Q", "\u03a9", "source reactance"},
    {"Z_Qt", "\u03a9", "source impedance referred to the secondary side"},
    {"Z_Qmin", "\u03a9", "source impedance for the minimum current"},
    {"Z_Qtmin", "\u03a9", "the same referred to the secondary side"},
    {"Z_T", "\u03a9", "transformer impedance at the secondary side"},
    {"R_T", "\u03a9", "transformer resistance"},
    {"X_T", "\u03a9", "transformer reactance"},
    {"x_T", "p.u.", "transformer reactance per unit of its own rating"},
    {"K_T", "", "transformer correction factor, for the maximum current only"},
    {"Z_TK", "\u03a9", "corrected transformer impedance, K_T Z_T"},
    {"Z_k", "\u03a9", "short-circuit impedance at the fault, maximum case"},
    {"Z_kmin", "\u03a9", "short-circuit impedance at the fault, minimum case"},
    {"I\u2033k", "kA", "initial symmetrical short-circuit current"},
    {"S\u2033k", "MVA", "initial symmetrical short-circuit power, \u221a3 U_n I\u2033k"},
    {"f", "Hz", "system frequency"},
    {"f_c", "Hz", "equivalent frequency"},
    {"Z_c", "\u03a9", "short-circuit impedance with every reactance at the equivalent frequency"},
    {"\u03ba", "", "peak factor"},
    {"i_p", "kA", "peak short-circuit current"},
    {"T_k", "s", "duration of the short circuit"},
    {"m", "", "heat factor of the DC component"},
    {"n", "", "heat factor of the AC component, 1 far from generators"},
    {"I_th", "kA", "thermal equivalent short-circuit current"},
    {"\u03c4", "ms", "DC time constant of the short-circuit impedance"},
    {"t_min", "s", "minimum time to contact parting"},
    {"i_DC", "kA", "DC component at t_min"},
    {"i_DC %", "%", "DC component at t_min in percent of \u221a2 I_b"},
    {"DC rated %", "%", "the breaker's rated DC component at t_min, in percent"},
    {"I_b", "kA", "symmetrical breaking current, I\u2033k max far from generators"},
    {"I_b asym", "kA", "asymmetrical breaking current at t_min"},
    {"\u03c4_rated", "ms", "the breaker's rated DC time constant"},
    {"i_ma", "kA", "rated making current"},
};

// The switchgear's duties on the standard's figures, in percent of the
// ratings: I_b against the rated breaking current; i_p against the rated
// making current (given with the transformers' X/R); and, given t_min, the
// asymmetrical breaking current against the breaker's rated asymmetrical
// breaking current, I_rated sqrt(1 + 2 (DC rated % / 100)^2) (IEC 62271-100).
struct IecDuties {
    double breaking_pct = 0;
    std::optional<double> making_pct = std::nullopt;
    std::optional<double> rated_asym_ka = std::nullopt;
    std::optional<double> asym_pct = std::nullopt;
};
IecDuties IecDutiesOf(const IecResult& result, double breaking_ka);

// Above 100 % a duty exceeds its rating; above 90 % it is close to it, and a
// full study should decide. Taken on the duty written to 15 significant
// digits, so that the written duty and the verdict never disagree.
enum class IecVerdict { Within, Close, Exceeds };
IecVerdict IecVerdictOf(double duty_pct);

// Which input is at fault, and what to do about it.
struct IecStop {
    IecInput input;
    std::string_view advice;
};

using IecOutcome = std::variant<IecResult, IecStop>;

// separator: of every number in the working ("." or ","); empty for the C
// library's numeric locale. Never throws for any input; a non-finite figure
// is never given, the run stops at the input that would make it.
IecOutcome RunIec60909(const IecCase& inputs, const IecOptions& options, std::string_view separator = {});

// Table 1 of IEC 60909-0:2016. tolerance_pct: 6 or 10, read only at 1 kV and below.
struct VoltageFactor {
    double c_max;
    double c_min;
};
VoltageFactor VoltageFactorFor(double nominal_kv, int tolerance_pct);

// The reading of one optional input's text (XrT1 ... BreakingKa) by its row
// of calc/case_inputs.h: a number in the row's range (the frequency 50 or 60,
// the tolerance 6 or 10), in the run's decimal separator. An empty text
// (blanks only) is the default: no value and no advice. A refused text gets
// the advice that mends it: a number; the other decimal separator; a unit
// typed with it; the row's range.
struct IecInputText {
    std::optional<double> value = std::nullopt;
    std::string_view advice = {};  // empty when read
};
IecInputText ReadIecInput(IecInput input, std::string_view text, std::string_view separator);

// The same, kept in options when read; otherwise the input and its advice,
// and options unchanged.
std::optional<IecStop> ReadIecOption(IecOptions& options, IecInput input, std::string_view text,
                                     std::string_view separator);

}  // namespace calc
