/*
 * Tests the IEC 60909 short-circuit calculation in calc. Each test builds an IecCase (voltages,
 * source level and one or two transformers) and IecOptions, runs RunIec60909 with a decimal
 * separator, and checks the IecOutcome. That outcome holds either an IecResult with its currents,
 * figures, explanation rows and working steps, or an IecStop naming the input at fault. The suites
 * are parameterised: each case struct has a name that PrintTo and the naming lambda turn into
 * readable test names. The last suites cover reading typed texts into inputs through ReadIecInput
 * and ReadIecOption.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <variant>

#include "calc/calc.h"
#include "calc/case_inputs.h"
#include "calc/iec60909.h"

namespace calc {
namespace {

// By value: the outcome is a temporary of the caller's expression.
IecResult Result(const IecOutcome& outcome) {
    // A stop where a result was expected is recorded as a non-fatal failure naming the input and
    // its advice, so the test goes on with a default-constructed result.
    if (const IecStop* stop = std::get_if<IecStop>(&outcome)) {
        ADD_FAILURE() << "stopped at " << IecInputName(stop->input) << ": " << stop->advice;
        return {};
    }
    // Only reached when the variant holds an IecResult, so std::get cannot throw here.
    return std::get<IecResult>(outcome);
}

// 10 kV feeder (S"kQ 100 MVA, R/X 0.1), two 0.4 MVA 11/0.42 kV transformers
// with u_k 6 % and u_R 0.5 %, the fault at a 0.4 kV bus: the network of
// pandapower's test/shortcircuit/test_transformer.py (e2nIEE/pandapower).
IecCase PublishedLvCase() {
    // The second transformer is named IecTransformer explicitly because the field is optional; the
    // first takes a braced rating and u_k in percent.
    return {.primary_kv = 10,
            .source_mva = 100,
            .secondary_kv = 0.4,
            .transformer1 = {0.4, 6},
            .transformer2 = IecTransformer{0.4, 6}};
}

// With u_k 6 and u_R 0.5 the ratio is sqrt(35.75) / 0.5, about 11.9583, the same figure the text
// test below types as "11,9582607431014".
IecOptions PublishedLvOptions(int tolerance) {
    // X/R from u_k and u_R: sqrt(6^2 - 0.5^2) / 0.5.
    const double xr = std::sqrt(6.0 * 6.0 - 0.5 * 0.5) / 0.5;
    return {.xr_t1 = xr,
            .xr_t2 = xr,
            .rx_source = 0.1,
            .hv_rated_kv = 11,
            .lv_rated_kv = 0.42,
            .lv_tolerance_pct = tolerance};
}

// One published pandapower bus result: the tolerance class picks c_max, and the three figures are
// I"k, i_p and I_th in kA.
struct PublishedCase {
    const char* name;
    int tolerance;
    double ik_ka;
    double ip_ka;
    double ith_ka;
};

// gtest calls this to print a parameter in failure messages; only the name is shown, not the whole
// struct.
void PrintTo(const PublishedCase& c, std::ostream* os) { *os << c.name; }

class PublishedTest : public testing::TestWithParam<PublishedCase> {};

// pandapower asserts its own figures to 1E-5 kA, and so do we: its network
// also carries the transformers' magnetising branch, which this one has not.
TEST_P(PublishedTest, MaximumCurrentsMatchThePublishedFigures) {
    const PublishedCase& c = GetParam();
    // Each published case differs only in the low-voltage tolerance, so a single network checks
    // both c_max rows.
    const IecResult r = Result(RunIec60909(PublishedLvCase(), PublishedLvOptions(c.tolerance), "."));
    EXPECT_NEAR(r.max.ik_ka, c.ik_ka, 1e-5);
    // i_p and I_th need the transformers' X/R, which PublishedLvOptions gives, so both figures
    // must be present before they are compared.
    ASSERT_TRUE(r.ip_ka.value);
    EXPECT_NEAR(*r.ip_ka.value, c.ip_ka, 1e-5);
    ASSERT_TRUE(r.ith_ka.value);
    EXPECT_NEAR(*r.ith_ka.value, c.ith_ka, 1e-5);
}

// The naming lambda turns each case's name into the test's suffix, such as
// PublishedTest/Tolerance10.
INSTANTIATE_TEST_SUITE_P(Iec60909, PublishedTest,
                         testing::Values(
                             // pandapower test/shortcircuit/test_transformer.py, test_max_10_trafo (bus 2).
                             PublishedCase{"Tolerance10", 10, 16.992258758, 42.739927153, 17.328354145},
                             // pandapower test/shortcircuit/test_transformer.py, test_max_6_trafo (bus 2).
                             PublishedCase{"Tolerance6", 6, 16.905912296, 42.518706441, 17.240013111}),
                         [](const auto& info) { return std::string(info.param.name); });

// The 132/33 kV substation: 2 x 30 MVA at 10 %, source 2,500 MVA, transformer
// X/R 20, the source's R/X unknown.
IecCase Substation() {
    // Gives no R/X for the source, so tests using it rely on the default source R/X.
    return {.primary_kv = 132,
            .source_mva = 2500,
            .secondary_kv = 33,
            .transformer1 = {30, 10},
            .transformer2 = IecTransformer{30, 10}};
}

TEST(Iec60909, SubstationGivesTheStandardsCurrentAboveThePages) {
    // With the transformers' X/R at 20, the standard's I"k max is about 9.24 kA, while the first
    // explanation row, the page's own method, gives about 8.47 kA.
    const IecResult r = Result(RunIec60909(Substation(), {.xr_t1 = 20, .xr_t2 = 20}, "."));
    EXPECT_NEAR(r.max.ik_ka, 9.24, 0.005);
    EXPECT_NEAR(r.explanation[0].current_ka, 8.47, 0.005);
    // 9.24 / 8.47 - 1 is about 0.091, so the standard's current lies about 9.1 % above the page's.
    EXPECT_NEAR(100 * (r.max.ik_ka / r.explanation[0].current_ka - 1), 9.1, 0.05);
}

// The explanation's first row is the page's own current, to the digit.
TEST(Iec60909, ExplanationStartsFromThePagesCurrent) {
    // The page fields carry the same figures as Substation(), so the page's own pair calculation
    // and the explanation's first row start from one case.
    MemoryFields page{{"Text1", "132"}, {"Text2", "2500"}, {"Text3", "33"}, {"Text9", "30"},
                      {"Text7", "10"},  {"Text8", "30"},   {"Text12", "10"}};
    // The run returns a value only when it fails; an empty result means it wrote its current into
    // the fields.
    ASSERT_FALSE(RunParallelPairWith(page, {.separator = "."}));
    const IecResult pair = Result(RunIec60909(Substation(), {}, "."));
    // Compared as text in the run's separator, so the row must round to the very digits the page
    // shows.
    EXPECT_EQ(TextFromNumber(pair.explanation[0].current_ka, "."), page.ReadText("Text5"));

    // A single-transformer page has no second transformer's fields, and the calculation below
    // leaves transformer2 unset to match.
    MemoryFields single{{"Text1", "11"}, {"Text2", "250"}, {"Text3", "0.415"}, {"Text9", "1.6"}, {"Text7", "5.75"}};
    ASSERT_FALSE(RunSingleTransformerWith(single, {.separator = "."}));
    const IecResult one = Result(RunIec60909(
        {.primary_kv = 11, .source_mva = 250, .secondary_kv = 0.415, .transformer1 = {1.6, 5.75}}, {}, "."));
    EXPECT_EQ(TextFromNumber(one.explanation[0].current_ka, "."), single.ReadText("Text5"));
}

struct ExplanationCase {
    const char* name;
    IecCase inputs;
    IecOptions options;
    bool rated_ratio_changes;
};

void PrintTo(const ExplanationCase& c, std::ostream* os) { *os << c.name; }

class ExplanationTest : public testing::TestWithParam<ExplanationCase> {};

// Each row is the row before with one change; the last is I"k max itself.
TEST_P(ExplanationTest, EndsAtTheMaximumCurrentToTheDigit) {
    const ExplanationCase& c = GetParam();
    const IecResult r = Result(RunIec60909(c.inputs, c.options, "."));
    // There are seven rows: row 0 is the page's current and row 6 must equal I"k max exactly, not
    // just closely.
    EXPECT_EQ(r.explanation[6].current_ka, r.max.ik_ka);
    EXPECT_EQ(TextFromNumber(r.explanation[6].current_ka, "."), TextFromNumber(r.max.ik_ka, "."));
    // The first row has nothing before it, so it carries no change.
    EXPECT_FALSE(r.explanation[0].change_pct);
    for (std::size_t i = 1; i < r.explanation.size(); ++i) {
        const double before = r.explanation[i - 1].current_ka;
        ASSERT_TRUE(r.explanation[i].change_pct) << i;
        // Each row's change is its percentage step from the row before, for example 8.47 to 8.55
        // kA is about +0.94 %.
        EXPECT_NEAR(*r.explanation[i].change_pct, 100 * (r.explanation[i].current_ka - before) / before, 1e-9) << i;
    }
    // 1.732 -> sqrt(3) alone: the current scales by 1.732 / sqrt(3).
    EXPECT_NEAR(r.explanation[1].current_ka / r.explanation[0].current_ka, 1.732 / std::sqrt(3.0), 1e-12);
    // The rated-ratio row moves the current only when the case gives rated voltages that differ
    // from the bus voltages.
    EXPECT_EQ(r.explanation[2].change_pct != 0.0, c.rated_ratio_changes);
    // c_max on the voltage multiplies by c_max and nothing else.
    EXPECT_NEAR(r.explanation[6].current_ka / r.explanation[5].current_ka, r.c_max, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Iec60909, ExplanationTest,
    testing::Values(ExplanationCase{"PairAtTheBusVoltages", Substation(), {.xr_t1 = 20, .xr_t2 = 20}, false},
                    ExplanationCase{"PairWithoutXr", Substation(), {}, false},
                    ExplanationCase{"UnequalPair",
                                    {.primary_kv = 33,
                                     .source_mva = 750,
                                     .secondary_kv = 11,
                                     .transformer1 = {20, 8},
                                     .transformer2 = IecTransformer{12.5, 7.5}},
                                    {.xr_t1 = 25, .xr_t2 = 12, .rx_source = 0.15},
                                    false},
                    ExplanationCase{
                        "SingleWithRatedVoltages",
                        {.primary_kv = 11, .source_mva = 250, .secondary_kv = 0.4, .transformer1 = {1.6, 5.75}},
                        {.xr_t1 = 8, .hv_rated_kv = 11, .lv_rated_kv = 0.42, .lv_tolerance_pct = 6},
                        true},
                    ExplanationCase{"PublishedLv", PublishedLvCase(), PublishedLvOptions(10), true}),
    [](const auto& info) { return std::string(info.param.name); });

// Above 1 kV both c_min are 1.0, so with S"kQmin = S"kQ the minimum (no
// K_T) and the explanation's complex-impedance row are one current reached
// by two paths.
TEST(Iec60909, MinimumMeetsTheExplanationsComplexRow) {
    for (const IecCase& inputs :
         {Substation(), IecCase{.primary_kv = 33, .source_mva = 750, .secondary_kv = 11, .transformer1 = {20, 8}}}) {
        // Both cases give every X/R, so the complex-impedance row has its real parts, as the
        // minimum does.
        const IecResult r = Result(RunIec60909(inputs, {.xr_t1 = 25, .xr_t2 = 12, .rx_source = 0.15}, "."));
        // The tolerance is relative to the current, since the two paths round differently.
        EXPECT_NEAR(r.min.ik_ka, r.explanation[3].current_ka, 1e-12 * r.min.ik_ka);
    }
}

// One transformer with every element at R/X 0.05: the equivalent frequency
// changes nothing, so each figure has its closed form.
TEST(Iec60909, UniformRxGivesTheClosedForms) {
    // Transformer X/R 20 and source R/X 0.05 make every element's R/X 0.05, so no
    // equivalent-frequency blending changes the figures.
    const IecCase one{.primary_kv = 33, .source_mva = 500, .secondary_kv = 11, .transformer1 = {15, 10}};
    const IecOptions options{.xr_t1 = 20, .rx_source = 0.05, .t_min_s = 0.05};
    const IecResult r = Result(RunIec60909(one, options, "."));
    const double ik = r.max.ik_ka;
    ASSERT_TRUE(r.kappa.value);
    // kappa is 1.02 + 0.98 e^(-3 R/X); with R/X 0.05 that is 1.02 + 0.98 e^(-0.15), about 1.8635.
    EXPECT_NEAR(*r.kappa.value, 1.02 + 0.98 * std::exp(-0.15), 1e-12);
    EXPECT_NEAR(*r.ip_ka.value, *r.kappa.value * std::sqrt(2.0) * ik, 1e-9);
    // tau in ms is (X/R) / (2 pi f): 20 / 314.16 s, about 63.66 ms.
    EXPECT_NEAR(*r.tau_ms.value, 1000 * 20 / (2 * std::numbers::pi * 50), 1e-9);
    // i_DC decays as e^(-2 pi f t R/X); at 50 Hz, t 0.05 s and R/X 0.05 the exponent is about
    // -0.785, leaving about 45.6 % of sqrt(2) I"k.
    EXPECT_NEAR(*r.idc_ka.value, std::sqrt(2.0) * ik * std::exp(-2 * std::numbers::pi * 50 * 0.05 * 0.05), 1e-9);
    EXPECT_NEAR(*r.idc_pct.value, 100 * std::exp(-2 * std::numbers::pi * 50 * 0.05 * 0.05), 1e-9);
    // The asymmetrical breaking current adds the AC and DC parts in quadrature.
    EXPECT_NEAR(*r.ib_asym_ka.value, std::hypot(ik, *r.idc_ka.value), 1e-9);
    // 50 ms parting against the standard 45 ms constant.
    EXPECT_NEAR(*r.breaker_dc_pct.value, 100 * std::exp(-50.0 / 45), 1e-9);
    // Exact equality: the symmetrical breaking current is expected to be I"k itself here.
    EXPECT_EQ(r.ib_ka, ik);
}

// Two transformers: both at the minimum, and each alone; the weaker alone is
// the minimum with one unit out. The minimum takes c_min, S"kQmin, no K_T.
TEST(Iec60909, MinimumWithOneUnitOut) {
    const IecCase pair{.primary_kv = 33,
                       .source_mva = 750,
                       .secondary_kv = 11,
                       .transformer1 = {20, 8},
                       .transformer2 = IecTransformer{12.5, 7.5}};
    // source_min_mva 500 gives S"kQmin; the second transformer is the weaker, 12.5 MVA at 7.5 %.
    const IecResult r = Result(RunIec60909(pair, {.xr_t1 = 25, .xr_t2 = 12, .source_min_mva = 500}, "."));
    ASSERT_EQ(r.min_alone.size(), 2u);
    // min_one_out is the index into min_alone of the weaker unit left alone.
    ASSERT_EQ(r.min_one_out, std::optional<std::size_t>(1));  // the 12.5 MVA unit alone
    EXPECT_LT(r.min_alone[1].ik_ka, r.min_alone[0].ik_ka);
    EXPECT_LT(r.min_alone[0].ik_ka, r.min.ik_ka);
    // 1.0 x 33^2 / 500 = 2.178 ohm at 33 kV, divided by (33/11)^2 = 9 to refer it to 11 kV: 0.242
    // ohm.
    const double zq_min = 1.0 * 33 * 33 / 500 / 9;  // c_min 1.0, referred by (33/11)^2
    // The source impedance is expected as X = 0.995 Z with R = 0.1 X, so its magnitude is 0.995
    // sqrt(1.01), about 0.99996, times Z.
    EXPECT_NEAR(std::abs(r.z_qt_min), zq_min * 0.995 * std::sqrt(1.01), 1e-12);
    const std::complex<double> zt2 = r.transformers[1].z_t;
    // 0.075 x 11^2 / 12.5 = 0.726 ohm; K_T is absent from the minimum, so z_t is the bare
    // impedance.
    EXPECT_NEAR(std::abs(zt2), 0.075 * 11 * 11 / 12.5, 1e-12);
    // c_min is 1.0 above 1 kV, so the unit alone gives Un / (sqrt(3) |Z|) with no factor.
    EXPECT_NEAR(r.min_alone[1].ik_ka, 1.0 * 11 / (std::sqrt(3.0) * std::abs(r.z_qt_min + zt2)), 1e-12);
    // S"k is sqrt(3) x 11 kV x I"k, so the MVA follows the current at the fault voltage.
    EXPECT_NEAR(r.min.sk_mva, std::sqrt(3.0) * 11 * r.min.ik_ka, 1e-9);

    const IecResult single = Result(
        RunIec60909({.primary_kv = 33, .source_mva = 750, .secondary_kv = 11, .transformer1 = {20, 8}}, {}, "."));
    // With one transformer there is no unit to take out, so both one-out figures stay empty.
    EXPECT_TRUE(single.min_alone.empty());
    EXPECT_FALSE(single.min_one_out);
}

struct AbsentCase {
    const char* name;
    IecCase inputs;
    IecOptions options;
    // "" where the figure is given.
    std::string_view peak;     // kappa, i_p, I_th, tau
    std::string_view dc;       // i_DC, its %, I_b asym
    std::string_view breaker;  // the breaker's rated DC %
    std::string_view making;
    // Only checked when given; a figure computed from breaking_ka or given directly is compared to
    // 1e-12.
    std::optional<double> making_ka = std::nullopt;
};

void PrintTo(const AbsentCase& c, std::ostream* os) { *os << c.name; }

class AbsentTest : public testing::TestWithParam<AbsentCase> {};

// An empty reason means the figure must be present, finite and unexplained; otherwise it must be
// absent with exactly that reason.
void ExpectFigure(const IecFigure& figure, std::string_view absent_because, const char* what) {
    if (absent_because.empty()) {
        EXPECT_TRUE(figure.value) << what;
        EXPECT_TRUE(figure.absent_because.empty()) << what;
        if (figure.value) {
            EXPECT_TRUE(std::isfinite(*figure.value)) << what;
        }
    } else {
        EXPECT_FALSE(figure.value) << what;
        EXPECT_EQ(figure.absent_because, absent_because) << what;
    }
}

TEST_P(AbsentTest, AFigureThatNeedsAMissingInputSaysWhich) {
    const AbsentCase& c = GetParam();
    const IecResult r = Result(RunIec60909(c.inputs, c.options, "."));
    ExpectFigure(r.kappa, c.peak, "kappa");
    ExpectFigure(r.ip_ka, c.peak, "i_p");
    ExpectFigure(r.ith_ka, c.peak, "I_th");
    ExpectFigure(r.tau_ms, c.peak, "tau");
    ExpectFigure(r.idc_ka, c.dc, "i_DC");
    ExpectFigure(r.idc_pct, c.dc, "i_DC %");
    ExpectFigure(r.ib_asym_ka, c.dc, "I_b asym");
    ExpectFigure(r.breaker_dc_pct, c.breaker, "rated DC %");
    ExpectFigure(r.making_ka, c.making, "making");
    // 62.5 is 2.5 x 25 kA at 50 Hz, 65 is 2.6 x 25 kA at 60 Hz, and a given making current of 50
    // kA is taken as it stands.
    if (c.making_ka) {
        EXPECT_NEAR(r.making_ka.value.value_or(0), *c.making_ka, 1e-12);
    }
    // The currents themselves never need an optional input.
    EXPECT_GT(r.max.ik_ka, r.min.ik_ka);
}

// One transformer at 33/11 kV, reused by AbsentTest, StopTest and OneWith as the base case.
constexpr IecCase kOne{.primary_kv = 33, .source_mva = 500, .secondary_kv = 11, .transformer1 = {15, 10}};
constexpr std::string_view kNeedsXr = "needs the transformer's X/R";
constexpr std::string_view kNeedsBothXr = "needs the X/R of both transformers";
constexpr std::string_view kNeedsTMin = "needs the minimum time to contact parting";
constexpr std::string_view kNeedsBreaking = "needs the breaker's rated breaking current";

// The four reasons are, in order, for peak figures, DC figures, the breaker's rated DC % and the
// making current; "" means the figure is given.
INSTANTIATE_TEST_SUITE_P(
    Iec60909, AbsentTest,
    testing::Values(
        AbsentCase{"NothingOptional", kOne, {}, kNeedsXr, kNeedsTMin, kNeedsTMin, kNeedsBreaking},
        AbsentCase{"XrOnly", kOne, {.xr_t1 = 20}, "", kNeedsTMin, kNeedsTMin, kNeedsBreaking},
        AbsentCase{"PartingWithoutXr", kOne, {.t_min_s = 0.04}, kNeedsXr, kNeedsXr, "", kNeedsBreaking},
        AbsentCase{"PairWithOneXr",
                   Substation(),
                   {.xr_t1 = 20, .t_min_s = 0.04},
                   kNeedsBothXr,
                   kNeedsBothXr,
                   "",
                   kNeedsBreaking},
        AbsentCase{"Everything",
                   Substation(),
                   {.xr_t1 = 20, .xr_t2 = 20, .t_min_s = 0.04, .breaking_ka = 25},
                   "",
                   "",
                   "",
                   "",
                   62.5},
        AbsentCase{
            "MakingAt60Hz", kOne, {.frequency_hz = 60, .breaking_ka = 25}, kNeedsXr, kNeedsTMin, kNeedsTMin, "", 65.0},
        AbsentCase{
            "MakingGiven", kOne, {.making_ka = 50, .breaking_ka = 25}, kNeedsXr, kNeedsTMin, kNeedsTMin, "", 50.0},
        AbsentCase{"PartingAtZero", kOne, {.xr_t1 = 20, .t_min_s = 0}, "", "", "", kNeedsBreaking}),
    [](const auto& info) { return std::string(info.param.name); });

struct FactorCase {
    const char* name;
    double kv;
    int tolerance;
    double c_max;
    double c_min;
};

void PrintTo(const FactorCase& c, std::ostream* os) { *os << c.name; }

class VoltageFactorTest : public testing::TestWithParam<FactorCase> {};

// IEC 60909-0:2016, Table 1: the low-voltage row runs to 1 kV inclusive.
TEST_P(VoltageFactorTest, FollowsTheTable) {
    const FactorCase& c = GetParam();
    // EXPECT_EQ on doubles: the table's factors must come out as exactly these literals.
    const VoltageFactor f = VoltageFactorFor(c.kv, c.tolerance);
    EXPECT_EQ(f.c_max, c.c_max);
    EXPECT_EQ(f.c_min, c.c_min);
}

// 1.0 kV still takes the low-voltage row; 1.001 kV already takes the higher one, c_max 1.10 and
// c_min 1.00 whatever the tolerance.
INSTANTIATE_TEST_SUITE_P(
    Iec60909, VoltageFactorTest,
    testing::Values(FactorCase{"Lv400V10", 0.4, 10, 1.10, 0.90}, FactorCase{"Lv400V6", 0.4, 6, 1.05, 0.95},
                    FactorCase{"At1kV6", 1.0, 6, 1.05, 0.95}, FactorCase{"At1kV10", 1.0, 10, 1.10, 0.90},
                    FactorCase{"Above1kV6", 1.001, 6, 1.10, 1.00}, FactorCase{"Mv33kV", 33, 10, 1.10, 1.00},
                    FactorCase{"Hv132kV6", 132, 6, 1.10, 1.00}),
    [](const auto& info) { return std::string(info.param.name); });

// c for Z_Q by the primary voltage, c for the fault and K_T by the secondary:
// a 20 kV feeder keeps 1.1 while the fault at 1 kV with +6 % takes 1.05.
TEST(Iec60909, SourceFactorFollowsThePrimaryVoltage) {
    const IecResult r =
        Result(RunIec60909({.primary_kv = 20, .source_mva = 500, .secondary_kv = 1, .transformer1 = {0.63, 4}},
                           {.xr_t1 = 5, .lv_tolerance_pct = 6}, "."));
    // The 20 kV primary takes the high-voltage row, whereas the 1 kV fault below takes the +6 %
    // low-voltage row.
    EXPECT_EQ(r.c_max_source, 1.10);
    EXPECT_EQ(r.c_min_source, 1.00);
    EXPECT_EQ(r.c_max, 1.05);
    EXPECT_EQ(r.c_min, 0.95);
    // 1.1 x 20^2 / 500 = 0.88 ohm at 20 kV, times the same 0.995 sqrt(1.01) as the source's
    // default split.
    EXPECT_NEAR(std::abs(r.z_q), 1.1 * 20 * 20 / 500 * 0.995 * std::sqrt(1.01), 1e-12);
    // K_T uses the fault side's c_max, 1.05, in 0.95 c_max / (1 + 0.6 x_T).
    EXPECT_NEAR(r.transformers[0].k_t, 0.95 * 1.05 / (1 + 0.6 * r.transformers[0].x_t), 1e-15);
}

struct StopCase {
    const char* name;
    IecCase inputs;
    IecOptions options;
    IecInput input;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopTest : public testing::TestWithParam<StopCase> {};

TEST_P(StopTest, NamesTheInputAtFaultWithAdvice) {
    const StopCase& c = GetParam();
    const IecOutcome outcome = RunIec60909(c.inputs, c.options, ".");
    const IecStop* stop = std::get_if<IecStop>(&outcome);
    // A fatal check: dereferencing stop below requires the run to have stopped.
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->input, c.input) << IecInputName(stop->input);
    EXPECT_FALSE(stop->advice.empty());
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Copies kOne and sets one double field through a pointer to member, so each stop case changes
// exactly one input.
IecCase OneWith(double IecCase::*field, double value) {
    IecCase c = kOne;
    c.*field = value;
    return c;
}

// Zero, negative, NaN and infinite inputs each stop at their own input, as do out-of-range options
// such as tolerance 8 and frequency 55.
INSTANTIATE_TEST_SUITE_P(
    Iec60909, StopTest,
    testing::Values(StopCase{"PrimaryZero", OneWith(&IecCase::primary_kv, 0), {}, IecInput::PrimaryVoltage},
                    StopCase{"SourceNegative", OneWith(&IecCase::source_mva, -500), {}, IecInput::SourceLevel},
                    StopCase{"SecondaryNaN", OneWith(&IecCase::secondary_kv, kNaN), {}, IecInput::SecondaryVoltage},
                    StopCase{"RatingInfinite",
                             {.primary_kv = 33, .source_mva = 500, .secondary_kv = 11, .transformer1 = {kInf, 10}},
                             {},
                             IecInput::Rating1},
                    StopCase{"SecondImpedanceZero",
                             {.primary_kv = 33,
                              .source_mva = 500,
                              .secondary_kv = 11,
                              .transformer1 = {15, 10},
                              .transformer2 = IecTransformer{15, 0}},
                             {},
                             IecInput::Impedance2},
                    StopCase{"XrZero", kOne, {.xr_t1 = 0}, IecInput::XrT1},
                    StopCase{"SecondXrNegative", Substation(), {.xr_t1 = 20, .xr_t2 = -20}, IecInput::XrT2},
                    StopCase{"SourceRxNegative", kOne, {.rx_source = -0.1}, IecInput::RxSource},
                    StopCase{"MinimumAboveSource", kOne, {.source_min_mva = 600}, IecInput::SourceMinMva},
                    StopCase{"HvRatedZero", kOne, {.hv_rated_kv = 0}, IecInput::HvRatedKv},
                    StopCase{"Tolerance8", kOne, {.lv_tolerance_pct = 8}, IecInput::LvTolerancePct},
                    StopCase{"Frequency55", kOne, {.frequency_hz = 55}, IecInput::FrequencyHz},
                    StopCase{"TkZero", kOne, {.tk_s = 0}, IecInput::TkS},
                    StopCase{"TMinNegative", kOne, {.t_min_s = -0.01}, IecInput::TMinS},
                    StopCase{"TauZero", kOne, {.breaker_tau_ms = 0}, IecInput::BreakerTauMs},
                    StopCase{"MakingNegative", kOne, {.making_ka = -1}, IecInput::MakingKa},
                    StopCase{"BreakingNaN", kOne, {.breaking_ka = kNaN}, IecInput::BreakingKa},
                    // Finite inputs whose figures leave the double range.
                    StopCase{"PrimaryBeyondRange", OneWith(&IecCase::primary_kv, 1e200), {}, IecInput::PrimaryVoltage},
                    StopCase{"SourceBelowRange", OneWith(&IecCase::source_mva, 1e-310), {}, IecInput::SourceLevel},
                    StopCase{"RatingBelowRange",
                             {.primary_kv = 33, .source_mva = 500, .secondary_kv = 11, .transformer1 = {1e-310, 10}},
                             {},
                             IecInput::Rating1}),
    [](const auto& info) { return std::string(info.param.name); });

// An impedance near the top of the double range still gives its (tiny)
// current rather than a zero.
TEST(Iec60909, HugeImpedanceGivesAPositiveCurrent) {
    // 1.1 x 1^2 / 1e-302 is about 1.1e302 ohm, referred by 1015^2 to about 1.1e308, close to the
    // largest double; the current must still come out above zero.
    const IecResult r = Result(
        RunIec60909({.primary_kv = 1, .source_mva = 1e-302, .secondary_kv = 1015, .transformer1 = {9, 34}}, {}, "."));
    EXPECT_GT(r.max.ik_ka, 0);
    EXPECT_GT(r.min.ik_ka, 0);
    // Even at this extreme the last explanation row must equal I"k max exactly.
    EXPECT_EQ(r.explanation[6].current_ka, r.max.ik_ka);
}

// A ratio far beyond 1E154 (its square beyond the double range) still
// splits the impedance, rather than losing it.
TEST(Iec60909, ExtremeRatiosKeepTheImpedance) {
    // 1e200 squared is beyond the double range, so any sqrt(1 + ratio^2) split would overflow; the
    // magnitude must survive.
    const IecResult r = Result(RunIec60909(kOne, {.xr_t1 = 1e200, .rx_source = 1e200}, "."));
    // 0.1 x 11^2 / 15 is about 0.8067 ohm, nearly all reactance at X/R 1e200.
    EXPECT_NEAR(std::abs(r.transformers[0].z_t), 0.1 * 11 * 11 / 15, 1e-12);
    // The resistance is the magnitude over 1e200, about 8.07e-201, checked to 1e-210 so that a
    // zero would fail.
    EXPECT_NEAR(r.transformers[0].z_t.real(), 0.1 * 11 * 11 / 15 / 1e200, 1e-210);
    EXPECT_NEAR(std::abs(r.z_q), 1.1 * 33 * 33 / 500, 1e-12);
    // For the source, R/X 1e200 makes it nearly all resistance, so the reactance is the tiny part.
    EXPECT_NEAR(r.z_q.imag(), 1.1 * 33 * 33 / 500 / 1e200, 1e-210);
}

struct DcCase {
    const char* name;
    int frequency;
    double t_min;
    // The ratio for f x t_min: 0.995 and 0.996 take 0.27, 1 and 1.2 take 0.15, 4.995 takes 0.092,
    // and 5 up to 15 take 0.055.
    double ratio;  // f_c / f the standard's table gives for f t_min
};

void PrintTo(const DcCase& c, std::ostream* os) { *os << c.name; }

class DcFrequencyTest : public testing::TestWithParam<DcCase> {};

// A pair of unlike X/R, where the equivalent frequency matters: the DC
// component's R/X, read back from i_DC, is that of Z_k with every reactance
// scaled by the table's f_c / f for f t_min, times f_c / f.
TEST_P(DcFrequencyTest, TakesTheRatioOfItsRow) {
    const DcCase& c = GetParam();
    const IecCase pair{.primary_kv = 33,
                       .source_mva = 750,
                       .secondary_kv = 11,
                       .transformer1 = {20, 8},
                       .transformer2 = IecTransformer{12.5, 7.5}};
    const IecResult r = Result(RunIec60909(
        pair, {.xr_t1 = 40, .xr_t2 = 6, .rx_source = 0.3, .frequency_hz = c.frequency, .t_min_s = c.t_min}, "."));
    ASSERT_TRUE(r.idc_ka.value);
    const double f = c.frequency;
    // Inverts i_DC = sqrt(2) I"k e^(-2 pi f t R/X) to recover the R/X the calculation used.
    const double rx =
        -std::log(*r.idc_ka.value / (std::sqrt(2.0) * r.max.ik_ka)) / (2 * std::numbers::pi * f * c.t_min);
    // Scales only the reactance by f_c / f, leaving the resistance as it is.
    const auto scaled = [&](std::complex<double> z) { return std::complex<double>(z.real(), z.imag() * c.ratio); };
    const std::complex<double> a = scaled(r.transformers[0].z_tk);
    const std::complex<double> b = scaled(r.transformers[1].z_tk);
    // The source in series with the two transformers in parallel, a b / (a + b), each transformer
    // with K_T applied.
    const std::complex<double> zc = scaled(r.z_qt) + a * b / (a + b);
    EXPECT_NEAR(rx, zc.real() / zc.imag() * c.ratio, 1e-9);
}

// Each pair of cases sits on either side of a row's boundary in f x t_min; 0.3 s at 50 Hz gives
// 15, past the last boundary at 12.5.
INSTANTIATE_TEST_SUITE_P(Iec60909, DcFrequencyTest,
                         testing::Values(DcCase{"Below1At50Hz", 50, 0.0199, 0.27}, DcCase{"At1At50Hz", 50, 0.02, 0.15},
                                         DcCase{"Below1At60Hz", 60, 0.0166, 0.27}, DcCase{"At1At60Hz", 60, 0.02, 0.15},
                                         DcCase{"Below5", 50, 0.0999, 0.092}, DcCase{"At5", 50, 0.1, 0.055},
                                         DcCase{"Below12_5", 50, 0.2499, 0.055},
                                         // Beyond the table: its last row's ratio.
                                         DcCase{"Beyond12_5", 50, 0.3, 0.055}),
                         [](const auto& info) { return std::string(info.param.name); });

// The batch program's column names, as its users type them.
TEST(Iec60909, OptionalInputsAreNamedAsTheColumns) {
    std::string pair;
    std::string single;
    for (const IecInput input : kIecOptionalInputs) {
        pair += std::string(IecColumnName(input, true)) + " ";
        // For a single transformer the second X/R has an empty name, which leaves two spaces after
        // "xr_t" below.
        single += std::string(IecColumnName(input, false)) + " ";
    }
    EXPECT_EQ(pair,
              "xr_t1 xr_t2 rx_source source_min_mva hv_rated_kv lv_rated_kv lv_tolerance_pct frequency_hz tk_s "
              "t_min_s breaker_tau_ms making_ka ");
    EXPECT_EQ(single,
              "xr_t  rx_source source_min_mva hv_rated_kv lv_rated_kv lv_tolerance_pct frequency_hz tk_s "
              "t_min_s breaker_tau_ms making_ka ");
}

// The working: every step has its formula in symbols, the same with the
// run's numbers in the run's separator, and its value; the maximum current's
// step shows the figure given.
TEST(Iec60909, RecordsItsWorking) {
    // Runs once per separator so that every formatted number is checked in both forms.
    for (const char* separator : {".", ","}) {
        const IecResult r = Result(
            RunIec60909(PublishedLvCase(), {.xr_t1 = 12, .xr_t2 = 12, .t_min_s = 0.05, .breaking_ka = 25}, separator));
        ASSERT_FALSE(r.steps.empty());
        bool found = false;
        for (const WorkingStep& s : r.steps) {
            // Every symbol a step gives is in the legend, less its transformer
            // number or its case.
            std::string symbol(s.symbol);
            // Suffixes are stripped in this order, so a symbol ending in ",1" loses it before the
            // bare "1" is tried.
            for (const std::string_view suffix : {",1", ",2", "1", "2", " max", " min"}) {
                if (symbol.ends_with(suffix)) symbol.resize(symbol.size() - suffix.size());
            }
            bool known = false;
            for (const SymbolRow& row : kIecSymbols) known = known || row.symbol == symbol;
            EXPECT_TRUE(known) << s.symbol;
            EXPECT_FALSE(s.formula.empty()) << s.label;
            EXPECT_FALSE(s.numbers.empty()) << s.label;
            EXPECT_FALSE(s.value.empty()) << s.label;
            // No step's numbers may contain a '#' character.
            EXPECT_EQ(s.numbers.find('#'), std::string::npos) << s.label << ": " << s.numbers;
            if (s.symbol == "I\u2033k max") {
                found = true;
                EXPECT_EQ(s.value, TextFromNumber(r.max.ik_ka, separator));
                // The secondary voltage must appear in the step's numbers in the run's separator,
                // "0.4" or "0,4".
                EXPECT_NE(s.numbers.find(TextFromNumber(0.4, separator)), std::string::npos) << s.numbers;
            }
        }
        EXPECT_TRUE(found);
    }
}

struct TextCase {
    const char* name;
    IecInput input;
    const char* text;
    const char* separator;
    std::optional<double> value;
    // The advice is compared exactly, so these texts must match the reader's wording to the
    // letter.
    std::string_view advice;  // "" when read
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class InputTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(InputTextTest, ReadsOrAdvises) {
    const TextCase& c = GetParam();
    // read.value and read.advice are compared with the expected ones, so a text is either read to
    // a value or refused with advice.
    const IecInputText read = ReadIecInput(c.input, c.text, c.separator);
    EXPECT_EQ(read.value, c.value);
    EXPECT_EQ(read.advice, c.advice);
}

constexpr std::string_view kPositive = "Type a number greater than zero.";
constexpr std::string_view kNotNegative = "Type zero or a number greater than zero.";
constexpr std::string_view kFrequency = "Type 50 or 60: the system frequency in Hz.";
constexpr std::string_view kTolerance = "Type 6 or 10: the low-voltage tolerance class, +6 % or +10 %.";
constexpr std::string_view kNumberPoint = "Type a number, such as 12.5.";
constexpr std::string_view kNumberComma = "Type a number, such as 12,5.";
constexpr std::string_view kUsePoint = "Use the point as the decimal separator, as in 12.5.";
constexpr std::string_view kUseComma = "Use the comma as the decimal separator, as in 12,5.";
constexpr std::string_view kNoUnit = "Type the number alone, without its unit.";
constexpr std::string_view kBeyondRange =
    "This value carries a figure beyond the range of numbers the calculation can hold: check its size.";

// Empty or blank text yields no value and no advice, leaving the option at its default; each
// refusal picks advice by its cause, such as a unit, the other separator, words or overflow.
INSTANTIATE_TEST_SUITE_P(
    Iec60909, InputTextTest,
    testing::Values(TextCase{"Plain", IecInput::XrT1, "20", ".", 20.0, ""},
                    TextCase{"EmptyIsTheDefault", IecInput::XrT1, "", ".", std::nullopt, ""},
                    TextCase{"BlanksAreEmpty", IecInput::TMinS, " \t ", ",", std::nullopt, ""},
                    TextCase{"BlanksAround", IecInput::TkS, " 0.5 ", ".", 0.5, ""},
                    // A case input is trimmed of spaces and tabs alone: a line end is no blank.
                    TextCase{"LineEndIsNoBlank", IecInput::TkS, "\n", ".", std::nullopt, kNumberPoint},
                    TextCase{"CommaRun", IecInput::XrT1, "12,5", ",", 12.5, ""},
                    TextCase{"CommaInAPointRun", IecInput::XrT1, "12,5", ".", std::nullopt, kUsePoint},
                    TextCase{"PointInACommaRun", IecInput::RxSource, "0.1", ",", std::nullopt, kUseComma},
                    TextCase{"Seconds", IecInput::TkS, "0.5 s", ".", std::nullopt, kNoUnit},
                    TextCase{"Milliseconds", IecInput::BreakerTauMs, "45ms", ".", std::nullopt, kNoUnit},
                    TextCase{"Kilovolts", IecInput::HvRatedKv, "132 kV", ".", std::nullopt, kNoUnit},
                    TextCase{"UnitAndOtherSeparator", IecInput::TMinS, "0,05 s", ".", std::nullopt, kNoUnit},
                    TextCase{"Hertz", IecInput::FrequencyHz, "50Hz", ".", std::nullopt, kNoUnit},
                    // The page's rule for a unit: "1e" is an exponent begun, not a unit.
                    TextCase{"ExponentBegunIsNoUnit", IecInput::TkS, "1e", ".", std::nullopt, kNumberPoint},
                    TextCase{"Frequency60", IecInput::FrequencyHz, "60", ".", 60.0, ""},
                    TextCase{"FrequencyAsDecimal", IecInput::FrequencyHz, "5E1", ".", 50.0, ""},
                    TextCase{"Frequency55", IecInput::FrequencyHz, "55", ".", std::nullopt, kFrequency},
                    TextCase{"Tolerance6", IecInput::LvTolerancePct, "6", ".", 6.0, ""},
                    TextCase{"TolerancePlus10", IecInput::LvTolerancePct, "+10", ".", 10.0, ""},
                    TextCase{"Tolerance8", IecInput::LvTolerancePct, "8", ".", std::nullopt, kTolerance},
                    TextCase{"TolerancePercent", IecInput::LvTolerancePct, "6 %", ".", std::nullopt, kNoUnit},
                    TextCase{"SourceRxZero", IecInput::RxSource, "0", ".", 0.0, ""},
                    TextCase{"SourceRxNegative", IecInput::RxSource, "-0.1", ".", std::nullopt, kNotNegative},
                    TextCase{"PartingAtZero", IecInput::TMinS, "0", ".", 0.0, ""},
                    TextCase{"XrZero", IecInput::XrT2, "0", ".", std::nullopt, kPositive},
                    TextCase{"MakingNegative", IecInput::MakingKa, "-80", ".", std::nullopt, kPositive},
                    TextCase{"Words", IecInput::BreakingKa, "about 25", ".", std::nullopt, kNumberPoint},
                    TextCase{"WordsInACommaRun", IecInput::BreakingKa, "n/a", ",", std::nullopt, kNumberComma},
                    TextCase{"ThousandsSeparator", IecInput::SourceMinMva, "1,000.5", ".", std::nullopt, kNumberPoint},
                    TextCase{"BeyondRange", IecInput::SourceMinMva, "1E999", ".", std::nullopt, kBeyondRange}),
    [](const auto& info) { return std::string(info.param.name); });

// Texts read into the options give the figures the numbers give.
TEST(Iec60909, OptionsReadFromTextsGiveTheSameFigures) {
    IecOptions read;
    // These texts spell out PublishedLvOptions(6) with the comma separator; the empty t_min leaves
    // that option unset, as the numbers do.
    const std::pair<IecInput, const char*> texts[] = {
        {IecInput::XrT1, "11,9582607431014"}, {IecInput::XrT2, "11,9582607431014"},
        {IecInput::RxSource, "0,1"},          {IecInput::HvRatedKv, "11"},
        {IecInput::LvRatedKv, "0,42"},        {IecInput::LvTolerancePct, "6"},
        {IecInput::FrequencyHz, "50"},        {IecInput::TMinS, ""}};
    for (const auto& [input, text] : texts) {
        EXPECT_FALSE(ReadIecOption(read, input, text, ",")) << IecInputName(input);
    }
    // Both runs use the comma separator, so only the way the options were given differs.
    const IecResult from_texts = Result(RunIec60909(PublishedLvCase(), read, ","));
    const IecResult from_numbers = Result(RunIec60909(PublishedLvCase(), PublishedLvOptions(6), ","));
    // The X/R text carries 15 significant digits, so the figures agree to 1e-12 rather than
    // exactly.
    EXPECT_NEAR(from_texts.max.ik_ka, from_numbers.max.ik_ka, 1e-12);
    EXPECT_NEAR(from_texts.ip_ka.value.value_or(0), from_numbers.ip_ka.value.value_or(-1), 1e-12);

    // A refused text names its input and leaves the options as they were.
    const std::optional<IecStop> stop = ReadIecOption(read, IecInput::FrequencyHz, "50 Hz", ",");
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->input, IecInput::FrequencyHz);
    EXPECT_EQ(stop->advice, kNoUnit);
    // The frequency read earlier as "50" stays 50 after "50 Hz" is refused.
    EXPECT_EQ(read.frequency_hz, std::optional<int>(50));
}

}  // namespace
}  // namespace calc
