/*
 * Defines the wording of every step of the IEC 60909 working. Each StepDef holds a description, a
 * symbol, a unit, the formula in symbols, and a template whose "#" marks take the run's numbers
 * from left to right. Steps that share a symbol, such as X_Q and its 0.995 default, or R_T from
 * X/R and R_T = 0, record the two ways a value can be reached, depending on whether an option was
 * given. A macro builds the transformer steps three times, changing only the words and the symbol
 * suffix.
 */
#include "calc/iec60909_steps.h"

namespace calc {

namespace {
// Ohm as the Greek capital omega, the unit of every impedance step.
constexpr std::string_view kOhm = "\u03a9";
constexpr std::string_view kKa = "kA";
}  // namespace

namespace step {
// A template of a single "#" shows only the value. c_Q is chosen by the primary voltage, whereas
// kC and kCMin are chosen by U_n.
constexpr StepDef kCSource{"the voltage factor of the source", "c_Q", "", "c_max by U_nQ (Table 1)", "#"};
constexpr StepDef kC{"the voltage factor at the fault", "c_max", "", "c_max by U_n (Table 1)", "#"};
constexpr StepDef kCMin{"the voltage factor at the fault", "c_min", "", "c_min by U_n (Table 1)", "#"};
constexpr StepDef kRatio{"the rated ratio", "t_r", "", "U_rTHV / U_rTLV", "# / #"};
// Example: c_Q = 1.1, U_nQ = 11 kV and S"kQ = 250 MVA give 1.1 × 121 / 250 = 0.5324 Ω.
constexpr StepDef kZq{"the source impedance", "Z_Q", kOhm, "c_Q \u00d7 U_nQ\u00b2 / S\u2033kQ", "# \u00d7 #\u00b2 / #"};
// With R/X = 0.1, 1/√1.01 = 0.995, which is the factor in kXqDefault; kRqDefault's 0.1 is the same
// R/X.
constexpr StepDef kXq{"the source reactance", "X_Q", kOhm, "Z_Q / \u221a(1 + (R/X)\u00b2)", "# / \u221a(1 + #\u00b2)"};
constexpr StepDef kXqDefault{"the source reactance", "X_Q", kOhm, "0.995 \u00d7 Z_Q", "0.995 \u00d7 #"};
constexpr StepDef kRq{"the source resistance", "R_Q", kOhm, "(R/X) \u00d7 X_Q", "# \u00d7 #"};
constexpr StepDef kRqDefault{"the source resistance", "R_Q", kOhm, "0.1 \u00d7 X_Q", "0.1 \u00d7 #"};
// Dividing by t_r² refers the source impedance to the secondary. With t_r = 11/0.42 = 26.19, t_r²
// = 685.9, so 0.5324 Ω becomes 0.000776 Ω.
constexpr StepDef kZqt{"the source impedance at the secondary", "Z_Qt", kOhm, "(R_Q + jX_Q) / t_r\u00b2",
                       "# / #\u00b2"};
// Uses c_Qmin and S"kQmin in place of c_Q and S"kQ.
constexpr StepDef kZqMin{"the source impedance, minimum", "Z_Qmin", kOhm, "c_Qmin \u00d7 U_nQ\u00b2 / S\u2033kQmin",
                         "# \u00d7 #\u00b2 / #"};
constexpr StepDef kZqtMin{"the source impedance at the secondary, minimum", "Z_Qtmin", kOhm,
                          "(R_Qmin + jX_Qmin) / t_r\u00b2", "# / #\u00b2"};
// OF is joined onto each description and N onto each symbol by string-literal concatenation. The
// eight steps are Z_T; R_T, from X/R or 0; X_T, from X/R or equal to Z_T; x_T; K_T; and Z_TK. With
// u_kr = 6 %, U_rTLV = 0.42 kV and S_rT = 1 MVA, Z_T = 0.06 × 0.1764 / 1 = 0.010584 Ω and x_T =
// 0.06. With c_max = 1.05, K_T = 0.9975 / 1.036 = 0.9628.
#define FAULTLEVEL_TRANSFORMER_STEPS(OF, N)                                                                           \
    TransformerSteps {                                                                                                \
        {"the impedance" OF, "Z_T" N, kOhm, "(u_kr" N " / 100) \u00d7 U_rTLV\u00b2 / S_rT" N,                         \
         "(# / 100) \u00d7 #\u00b2 / #"},                                                                             \
            {"the resistance" OF, "R_T" N, kOhm, "Z_T" N " / \u221a(1 + (X/R)\u00b2)", "# / \u221a(1 + #\u00b2)"},    \
            {"the resistance" OF, "R_T" N, kOhm, "0 (X/R not given)", "0"},                                           \
            {"the reactance" OF, "X_T" N, kOhm, "(X/R) \u00d7 R_T" N, "# \u00d7 #"},                                  \
            {"the reactance" OF, "X_T" N, kOhm, "Z_T" N, "#"},                                                        \
            {"the reactance per unit" OF, "x_T" N, "", "X_T" N " / (U_rTLV\u00b2 / S_rT" N ")", "# / (#\u00b2 / #)"}, \
            {"the correction factor" OF, "K_T" N, "", "0.95 \u00d7 c_max / (1 + 0.6 \u00d7 x_T" N ")",                \
             "0.95 \u00d7 # / (1 + 0.6 \u00d7 #)"},                                                                   \
        {                                                                                                             \
            "the corrected impedance" OF, "Z_TK" N, kOhm, "K_T" N " \u00d7 (R_T" N " + jX_T" N ")", "# \u00d7 #"      \
        }                                                                                                             \
    }
// The empty suffix gives the lone transformer the plain symbols Z_T, K_T and so on.
constexpr TransformerSteps kTransformer = FAULTLEVEL_TRANSFORMER_STEPS(" of the transformer", "");
constexpr TransformerSteps kTransformer1 = FAULTLEVEL_TRANSFORMER_STEPS(" of transformer 1", "1");
constexpr TransformerSteps kTransformer2 = FAULTLEVEL_TRANSFORMER_STEPS(" of transformer 2", "2");
#undef FAULTLEVEL_TRANSFORMER_STEPS
// The transformers' corrected impedances are in parallel and added as complex numbers, not as
// magnitudes.
constexpr StepDef kZkOne{"the short-circuit impedance", "Z_k", kOhm, "Z_Qt + Z_TK", "# + #"};
constexpr StepDef kZkPair{"the short-circuit impedance", "Z_k", kOhm, "Z_Qt + Z_TK1 Z_TK2 / (Z_TK1 + Z_TK2)",
                          "# + # \u00d7 # / (# + #)"};
// kV over Ω gives kA. For example, 1.05 × 0.4 / (√3 × 0.0114) = 21.27 kA.
constexpr StepDef kIk{"the maximum initial current", "I\u2033k max", kKa, "c_max \u00d7 U_n / (\u221a3 \u00d7 |Z_k|)",
                      "# \u00d7 # / (\u221a3 \u00d7 #)"};
// Continuing the example, √3 × 0.4 × 21.27 = 14.74 MVA.
constexpr StepDef kSk{"the maximum initial power", "S\u2033k max", "MVA", "\u221a3 \u00d7 U_n \u00d7 I\u2033k max",
                      "\u221a3 \u00d7 # \u00d7 #"};
// The minimum uses Z_T without K_T, because K_T applies to the maximum current only.
constexpr StepDef kZkMinOne{"the short-circuit impedance, minimum", "Z_kmin", kOhm, "Z_Qtmin + Z_T", "# + #"};
constexpr StepDef kZkMinPair{"the short-circuit impedance, minimum", "Z_kmin", kOhm,
                             "Z_Qtmin + Z_T1 Z_T2 / (Z_T1 + Z_T2)", "# + # \u00d7 # / (# + #)"};
constexpr StepDef kIkMin{"the minimum initial current", "I\u2033k min", kKa,
                         "c_min \u00d7 U_n / (\u221a3 \u00d7 |Z_kmin|)", "# \u00d7 # / (\u221a3 \u00d7 #)"};
constexpr StepDef kSkMin{"the minimum initial power", "S\u2033k min", "MVA", "\u221a3 \u00d7 U_n \u00d7 I\u2033k min",
                         "\u221a3 \u00d7 # \u00d7 #"};
// With two transformers, each is taken alone against Z_Qtmin to give the minimum current with the
// other out of service.
constexpr StepDef kZkAlone1{"the short-circuit impedance, transformer 1 alone", "Z_kmin,1", kOhm, "Z_Qtmin + Z_T1",
                            "# + #"};
constexpr StepDef kIkAlone1{"the minimum initial current, transformer 1 alone", "I\u2033k min,1", kKa,
                            "c_min \u00d7 U_n / (\u221a3 \u00d7 |Z_kmin,1|)", "# \u00d7 # / (\u221a3 \u00d7 #)"};
constexpr StepDef kZkAlone2{"the short-circuit impedance, transformer 2 alone", "Z_kmin,2", kOhm, "Z_Qtmin + Z_T2",
                            "# + #"};
constexpr StepDef kIkAlone2{"the minimum initial current, transformer 2 alone", "I\u2033k min,2", kKa,
                            "c_min \u00d7 U_n / (\u221a3 \u00d7 |Z_kmin,2|)", "# \u00d7 # / (\u221a3 \u00d7 #)"};
// At the equivalent frequency every reactance is X (f_c / f): Z(f_c).
constexpr StepDef kZcOne{"the impedance at the equivalent frequency", "Z_c", kOhm, "Z_Qt(f_c) + Z_TK(f_c)", "# + #"};
// The same parallel combination as kZkPair, with every reactance taken at f_c.
constexpr StepDef kZcPair{"the impedance at the equivalent frequency", "Z_c", kOhm,
                          "Z_Qt(f_c) + Z_TK1(f_c) Z_TK2(f_c) / (Z_TK1(f_c) + Z_TK2(f_c))", "# + # \u00d7 # / (# + #)"};
// Scales R_c/X_c back by f_c/f to give the R/X used for the peak.
constexpr StepDef kRxPeak{"R/X for the peak (method C)", "R/X", "", "(R_c / X_c) \u00d7 (f_c / f)", "(# / #) \u00d7 #"};
// κ falls from 2 at R/X = 0 towards 1.02 as R/X grows. At R/X = 0.1, κ = 1.02 + 0.98 × 0.7408 =
// 1.746.
constexpr StepDef kKappa{"the peak factor", "\u03ba", "", "1.02 + 0.98 \u00d7 e^(-3 R/X)",
                         "1.02 + 0.98 \u00d7 e^(-3 \u00d7 #)"};
// Example: 1.746 × √2 × 21.27 = 52.5 kA.
constexpr StepDef kIp{"the peak current", "i_p", kKa, "\u03ba \u00d7 \u221a2 \u00d7 I\u2033k max",
                      "# \u00d7 \u221a2 \u00d7 #"};
// Since κ < 2, ln(κ − 1) is negative. With κ = 1.746, f = 50 and T_k = 1: e^(−58.6) ≈ 0, so m ≈ −1
// / (2 × 50 × (−0.293)) = 0.0341. The six "#" marks are f, T_k and κ, each used twice.
constexpr StepDef kM{"the DC heat factor", "m", "", "(e^(4 f T_k ln(\u03ba - 1)) - 1) / (2 f T_k ln(\u03ba - 1))",
                     "(e^(4 \u00d7 # \u00d7 # \u00d7 ln(# - 1)) - 1) / (2 \u00d7 # \u00d7 # \u00d7 ln(# - 1))"};
// Example: 21.27 × √1.0341 = 21.63 kA.
constexpr StepDef kIth{"the thermal equivalent current", "I_th", kKa, "I\u2033k max \u00d7 \u221a(m + n), n = 1",
                       "# \u00d7 \u221a(# + 1)"};
// The 1000 turns seconds into ms. With X/R = 10 at 50 Hz, τ = 10000 / 314.16 = 31.8 ms.
constexpr StepDef kTau{"the DC time constant", "\u03c4", "ms", "1000 \u00d7 X_k / (2\u03c0 f R_k)",
                       "1000 \u00d7 # / (2\u03c0 \u00d7 # \u00d7 #)"};
// Here the ratio f_c/f is chosen by the product f × t_min, not fixed as it is for the peak.
constexpr StepDef kZcDcOne{"the impedance at the equivalent frequency for the DC component", "Z_c", kOhm,
                           "Z_Qt(f_c) + Z_TK(f_c), f_c / f by f \u00d7 t_min", "# + #"};
constexpr StepDef kZcDcPair{"the impedance at the equivalent frequency for the DC component", "Z_c", kOhm,
                            "Z_Qt(f_c) + Z_TK1(f_c) Z_TK2(f_c) / (Z_TK1(f_c) + Z_TK2(f_c)), f_c / f by f \u00d7 t_min",
                            "# + # \u00d7 # / (# + #)"};
constexpr StepDef kRxDc{"R/X for the DC component", "R/X", "", "(R_c / X_c) \u00d7 (f_c / f)", "(# / #) \u00d7 #"};
// Example: with f = 50, t_min = 0.05 and R/X = 0.1, the exponent is −1.571, so i_DC = 30.08 ×
// 0.2079 = 6.25 kA.
constexpr StepDef kIdc{"the DC component at t_min", "i_DC", kKa,
                       "\u221a2 \u00d7 I\u2033k max \u00d7 e^(-2\u03c0 f t_min R/X)",
                       "\u221a2 \u00d7 # \u00d7 e^(-2\u03c0 \u00d7 # \u00d7 # \u00d7 #)"};
// Because I_b = I"k max, this equals 100 × e^(−2π f t_min R/X): 20.8 % in the example.
constexpr StepDef kIdcPct{"the DC component in percent", "i_DC %", "%", "100 \u00d7 i_DC / (\u221a2 \u00d7 I_b)",
                          "100 \u00d7 # / (\u221a2 \u00d7 #)"};
// Example: √(21.27² + 6.25²) = 22.17 kA.
constexpr StepDef kIbAsym{"the asymmetrical breaking current", "I_b asym", kKa, "\u221a(I_b\u00b2 + i_DC\u00b2)",
                          "\u221a(#\u00b2 + #\u00b2)"};
// τ_rated is typed in ms, so the template divides it by 1000. With t_min = 0.05 s and 45 ms, the
// result is 100 × e^(−1.111) = 32.9 %.
constexpr StepDef kBreakerDc{"the breaker's rated DC component", "DC rated %", "%",
                             "100 \u00d7 e^(-t_min / \u03c4_rated)", "100 \u00d7 e^(-# / (# / 1000))"};
// Example: a factor of 2.5 on a 25 kA breaking rating gives 62.5 kA.
constexpr StepDef kMaking{"the rated making current", "i_ma", "kA", "factor \u00d7 I_b rated", "# \u00d7 #"};
}  // namespace step

}  // namespace calc
