// Each calculation next to its floor: the text-to-number and number-to-text
// conversions its run cannot avoid, done alone on the same texts. After the
// table, each calculation's CPU time over its floor's is printed; the target
// is at most kTargetRatio, and a ratio above it makes the exit status 1.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstddef>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "calc/calc.h"

namespace {

constexpr double kTargetRatio = 1.5;

using Calculation = std::optional<calc::CalcFailure> (*)(calc::FieldAccess&);
using Texts = std::vector<std::pair<std::string, std::string>>;

struct Case {
    std::string name;
    Calculation calculation;
    Texts inputs;
    int check;
    // Counted by hand in calculations.cpp; the recorded run must agree, or the
    // floor would no longer stand for the calculation's path.
    std::size_t reads;
    std::size_t writes;
};

const Texts kSingleInputs = {{"Text1", "132"}, {"Text2", "100"}, {"Text3", "33"}, {"Text9", "10"}, {"Text7", "10"}};
const Texts kPairInputs = {{"Text1", "132"}, {"Text2", "100"}, {"Text3", "33"}, {"Text9", "10"},
                           {"Text7", "10"},  {"Text8", "10"},  {"Text12", "10"}};

// Checked adds one read to the single run (the rating, again) and four to the
// pair (both ratings and both impedances, again); the writes do not change.
const std::vector<Case> kCases = {
    {"Single/unchecked", &calc::SingleTransformerCalculation, kSingleInputs, 0, 7, 3},
    {"Single/checked", &calc::SingleTransformerCalculation, kSingleInputs, 1, 8, 3},
    {"Pair/unchecked", &calc::ParallelPairCalculation, kPairInputs, 0, 14, 6},
    {"Pair/checked", &calc::ParallelPairCalculation, kPairInputs, 1, 18, 6},
};

calc::MemoryFields PageOf(const Case& c) {
    calc::MemoryFields page;
    for (const auto& [field, text] : c.inputs) page.WriteText(field, text);
    page.SetCheckValue(c.check);
    return page;
}

// Passes a page through to a calculation and keeps every text that crosses it.
class RecordingFields : public calc::FieldAccess {
public:
    explicit RecordingFields(calc::MemoryFields& page) : page_(page) {}

    std::string ReadText(std::string_view name) override {
        read_texts_.push_back(page_.ReadText(name));
        return read_texts_.back();
    }
    void WriteText(std::string_view name, std::string_view text) override {
        written_texts_.emplace_back(text);
        page_.WriteText(name, text);
    }
    int CheckValue() override { return page_.CheckValue(); }

    const std::vector<std::string>& ReadTexts() const { return read_texts_; }
    const std::vector<std::string>& WrittenTexts() const { return written_texts_; }

private:
    calc::MemoryFields& page_;
    std::vector<std::string> read_texts_;
    std::vector<std::string> written_texts_;
};

// What the floor converts: every text the run read, and every number it wrote.
struct Path {
    std::vector<std::string> read_texts;
    std::vector<double> written_numbers;
};

// Runs the calculation once and returns its conversions, or prints why the
// floor cannot be built. A written number is recovered from its text: the
// nearest double to a 15-digit text gives that text back, so to_chars does
// the same work on it as on the unrounded result.
std::optional<Path> RecordPath(const Case& c) {
    calc::MemoryFields page = PageOf(c);
    RecordingFields recording(page);
    if (const auto failure = c.calculation(recording)) {
        std::fprintf(stderr, "%s: the calculation stopped with CalcFailure %d\n", c.name.c_str(),
                     static_cast<int>(*failure));
        return std::nullopt;
    }
    if (recording.ReadTexts().size() != c.reads || recording.WrittenTexts().size() != c.writes) {
        std::fprintf(stderr, "%s: the run read %zu and wrote %zu fields, expected %zu and %zu\n", c.name.c_str(),
                     recording.ReadTexts().size(), recording.WrittenTexts().size(), c.reads, c.writes);
        return std::nullopt;
    }
    Path path{recording.ReadTexts(), {}};
    for (const std::string& text : recording.WrittenTexts()) {
        const calc::NumberOrFailure number = calc::NumberFromText(text, ".");
        const double* const value = std::get_if<double>(&number);
        if (value == nullptr || calc::TextFromNumber(*value, ".") != text) {
            std::fprintf(stderr, "%s: written text \"%s\" does not read back\n", c.name.c_str(), text.c_str());
            return std::nullopt;
        }
        path.written_numbers.push_back(*value);
    }
    return path;
}

void CalculationBenchmark(benchmark::State& state, const Case& c) {
    // Every run writes its result fields before it reads them back, so the
    // page is set up once and reused.
    calc::MemoryFields page = PageOf(c);
    for (auto _ : state) {
        const auto failure = c.calculation(page);
        benchmark::DoNotOptimize(failure);
    }
}

void FloorBenchmark(benchmark::State& state, const Path& path) {
    for (auto _ : state) {
        for (const std::string& text : path.read_texts) {
            double value = 0;
            const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
            benchmark::DoNotOptimize(value);
            benchmark::DoNotOptimize(result);
        }
        for (const double number : path.written_numbers) {
            char buffer[64];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, 15);
            benchmark::DoNotOptimize(buffer);
            benchmark::DoNotOptimize(result);
        }
    }
}

// Shows the usual table and keeps each benchmark's CPU time (time spent waiting
// for a core on a busy machine would blur the ratios): the median of the
// repetitions when there are some, otherwise the mean of the runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") medians_[name] = run.GetAdjustedCPUTime();
            } else if (!run.error_occurred) {
                auto& [sum, count] = sums_[name];
                sum += run.GetAdjustedCPUTime();
                ++count;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::optional<double> CpuTime(const std::string& name) const {
        if (const auto median = medians_.find(name); median != medians_.end()) {
            return median->second;
        }
        if (const auto sum = sums_.find(name); sum != sums_.end()) {
            return sum->second.first / sum->second.second;
        }
        return std::nullopt;
    }

private:
    std::map<std::string, double> medians_;
    std::map<std::string, std::pair<double, int>> sums_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    for (const Case& c : kCases) {
        const std::optional<Path> path = RecordPath(c);
        if (!path) return 1;
        benchmark::RegisterBenchmark((c.name + "/calculation").c_str(), [c](benchmark::State& state) {
            CalculationBenchmark(state, c);
        })->Unit(benchmark::kNanosecond);
        benchmark::RegisterBenchmark((c.name + "/floor").c_str(), [p = *path](benchmark::State& state) {
            FloorBenchmark(state, p);
        })->Unit(benchmark::kNanosecond);
    }

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // A pair left out by --benchmark_filter has no ratio.
    bool over_target = false;
    std::printf("\nCalculation CPU time / floor CPU time (target at most %.2f):\n", kTargetRatio);
    for (const Case& c : kCases) {
        const std::optional<double> calculation = reporter.CpuTime(c.name + "/calculation");
        const std::optional<double> floor = reporter.CpuTime(c.name + "/floor");
        if (!calculation || !floor) continue;
        const double ratio = *calculation / *floor;
        over_target = over_target || ratio > kTargetRatio;
        std::printf("  %-18s %8.1f ns / %8.1f ns = %.2f%s\n", c.name.c_str(), *calculation, *floor, ratio,
                    ratio > kTargetRatio ? "  above target" : "");
    }
    return over_target ? 1 : 0;
}
