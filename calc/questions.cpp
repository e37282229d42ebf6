#include "calc/questions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <variant>

#include "calc/arithmetic.h"

namespace calc {

namespace {

std::optional<double> NumberOf(std::string_view text, std::string_view separator) {
    const NumberOrFailure number = NumberFromText(text, separator);
    if (const double* value = std::get_if<double>(&number)) return *value;
    return std::nullopt;
}

// a - b (as `difference`, worked out in binary) to the place of the 15th
// significant digit of the larger operand: below it the operands, each a
// number written to 15 digits, say nothing, and the binary noise of 8.465 -
// 8.46579480267925 (-0.000794802679250139) is no digit of the answer.
double SupportedDifference(double difference, double a, double b) {
    const double larger = std::max(std::fabs(a), std::fabs(b));
    if (!std::isfinite(difference) || larger == 0) return difference;
    const int place = static_cast<int>(std::floor(std::log10(larger))) - 14;
    // Counted in units of 10^place, then read back from decimal text, so the
    // double is the nearest to the decimal answer.
    const double scaled =
        std::round(place < 0 ? difference * std::pow(10.0, -place) : difference / std::pow(10.0, place));
    if (!std::isfinite(scaled)) return difference;
    if (scaled == 0) return 0.0;
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%.0fe%d", scaled, place);
    double value = difference;
    if (length <= 0 || std::from_chars(text, text + length, value).ec != std::errc()) return difference;
    return value;
}

HeldCase WithSource(const HeldCase& stated, double source) {
    HeldCase copy = stated;
    copy.Write(Quantity::SourceLevel, TextFromNumber(source, stated.Separator()));
    return copy;
}

}  // namespace

const CalculationTable& HeldCase::Table() const {
    return kind_ == CaseKind::ParallelPair ? kParallelPairTable : kSingleTransformerTable;
}

std::optional<CalcStop> HeldCase::Run() {
    const RunOptions options{.separator = separator_};
    return kind_ == CaseKind::ParallelPair ? RunParallelPairWith(*this, options)
                                           : RunSingleTransformerWith(*this, options);
}

std::vector<SourceLevelRun> SourceLevelTable(const HeldCase& stated) {
    std::vector<HeldCase> runs;
    if (const auto level = NumberOf(stated.Text(Quantity::SourceLevel), stated.Separator())) {
        // Halving and doubling are exact in binary: the texts are the levels.
        runs.push_back(WithSource(stated, *level / 2));
        runs.push_back(stated);
        runs.push_back(WithSource(stated, *level * 2));
    } else {
        runs.push_back(stated);
    }
    HeldCase infinite = stated;
    infinite.SetCheckValue(1);
    runs.push_back(infinite);

    std::vector<SourceLevelRun> table;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        HeldCase& run = runs[i];
        SourceLevelRun row;
        row.stop = run.Run();
        if (i + 1 < runs.size()) row.source = run.Text(Quantity::SourceLevel);
        row.fault_level = run.Text(Quantity::FaultLevel);
        row.secondary_current = run.Text(Quantity::SecondaryCurrent);
        table.push_back(std::move(row));
    }
    return table;
}

std::vector<CurvePoint> SourceLevelCurve(const HeldCase& stated, int points) {
    std::vector<CurvePoint> curve;
    const auto level = NumberOf(stated.Text(Quantity::SourceLevel), stated.Separator());
    if (!level || !(*level > 0) || !std::isfinite(*level) || points < 2) return curve;
    for (int i = 0; i < points; ++i) {
        // From a tenth to a hundred times: three decades.
        const double source = *level * std::pow(10.0, -1.0 + 3.0 * i / (points - 1));
        HeldCase run = WithSource(stated, source);
        if (run.Run()) continue;
        const auto fault_level = NumberOf(run.Text(Quantity::FaultLevel), run.Separator());
        const auto read_source = NumberOf(run.Text(Quantity::SourceLevel), run.Separator());
        if (fault_level && read_source) curve.push_back({*read_source, *fault_level});
    }
    return curve;
}

AloneRun TransformerAlone(const HeldCase& pair, int transformer) {
    HeldCase alone(CaseKind::SingleTransformer, pair.Separator());
    for (const Quantity common : {Quantity::PrimaryVoltage, Quantity::SourceLevel, Quantity::SecondaryVoltage}) {
        alone.Write(common, pair.Text(common));
    }
    alone.Write(Quantity::Rating, pair.Text(transformer == 1 ? Quantity::Rating1 : Quantity::Rating2));
    alone.Write(Quantity::Impedance, pair.Text(transformer == 1 ? Quantity::Impedance1 : Quantity::Impedance2));
    alone.SetCheckValue(pair.Check());
    AloneRun run;
    run.stop = alone.Run();
    run.fault_level = alone.Text(Quantity::FaultLevel);
    run.secondary_current = alone.Text(Quantity::SecondaryCurrent);
    run.primary_current = alone.Text(Quantity::PrimaryCurrent);
    return run;
}

std::optional<DutyCheck> CheckDuty(std::string_view current_ka, std::string_view breaking_ka,
                                   std::string_view separator, std::string* problem, DutyProblem* kind) {
    const auto fail = [&](DutyProblem why, const char* words) -> std::optional<DutyCheck> {
        if (problem != nullptr) *problem = words;
        if (kind != nullptr) *kind = why;
        return std::nullopt;
    };
    const auto rating = NumberOf(breaking_ka, separator);
    if (const NumberOrFailure read = NumberFromText(breaking_ka, separator);
        std::get_if<CalcFailure>(&read) != nullptr && std::get<CalcFailure>(read) == CalcFailure::Overflow) {
        return fail(DutyProblem::TooLarge, "is too large to calculate with");
    }
    if (!rating || !std::isfinite(*rating)) return fail(DutyProblem::NoNumber, "holds no number");
    if (!(*rating > 0)) return fail(DutyProblem::NotPositive, "is zero or negative");
    const auto current = NumberOf(current_ka, separator);
    if (!current || !std::isfinite(*current))
        return fail(DutyProblem::NoCurrent, "has no fault current to compare with");
    StepArithmetic arithmetic;
    const double duty = arithmetic.Div(arithmetic.Mul(100, *current), *rating);
    const double margin = arithmetic.Add(*rating, -*current);
    if (arithmetic.Condition()) return fail(DutyProblem::TooSmall, "is too small to compare with");
    DutyCheck check{TextFromNumber(duty, separator), false, {}};
    // The verdict is the duty's as written, so that a filter on the written
    // duty and the verdict never disagree: a current above the rating by less
    // than the duty's last digit is at the rating, with no margin either way.
    const auto written = NumberOf(check.duty_pct, separator);
    check.exceeds = written && *written > 100;
    const double supported = SupportedDifference(margin, *rating, *current);
    check.margin_ka = TextFromNumber(!check.exceeds && supported < 0 ? 0.0 : supported, separator);
    return check;
}

}  // namespace calc
