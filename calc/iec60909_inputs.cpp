#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "calc/calc.h"
#include "calc/catalogue.h"
#include "calc/iec60909.h"

namespace calc {

namespace {

// The sentences the reading of an input says to the user, from the catalogue.
namespace sentence {
const std::string_view kPositive = SentenceOf(Said::IecPositive).text;
const std::string_view kNotNegative = SentenceOf(Said::IecNotNegative).text;
const std::string_view kFrequency = SentenceOf(Said::IecFrequency).text;
const std::string_view kTolerance = SentenceOf(Said::IecTolerance).text;
const std::string_view kBeyondRange = SentenceOf(Said::IecBeyondRange).text;
const std::string_view kNumberPoint = SentenceOf(Said::IecNumberPoint).text;
const std::string_view kNumberComma = SentenceOf(Said::IecNumberComma).text;
const std::string_view kUsePoint = SentenceOf(Said::IecUsePoint).text;
const std::string_view kUseComma = SentenceOf(Said::IecUseComma).text;
const std::string_view kNoUnit = SentenceOf(Said::IecNoUnit).text;
}  // namespace sentence

bool Positive(double x) { return std::isfinite(x) && x > 0; }
bool NotNegative(double x) { return std::isfinite(x) && x >= 0; }

}  // namespace

std::string_view IecInputName(IecInput input) {
    switch (input) {
        case IecInput::PrimaryVoltage: return "U_nQ";
        case IecInput::SourceLevel: return "S\u2033kQ";
        case IecInput::SecondaryVoltage: return "U_n";
        case IecInput::Rating1: return "S_rT1";
        case IecInput::Impedance1: return "u_kr1";
        case IecInput::Rating2: return "S_rT2";
        case IecInput::Impedance2: return "u_kr2";
        case IecInput::XrT1: return "xr_t1";
        case IecInput::XrT2: return "xr_t2";
        case IecInput::RxSource: return "rx_source";
        case IecInput::SourceMinMva: return "source_min_mva";
        case IecInput::HvRatedKv: return "hv_rated_kv";
        case IecInput::LvRatedKv: return "lv_rated_kv";
        case IecInput::LvTolerancePct: return "lv_tolerance_pct";
        case IecInput::FrequencyHz: return "frequency_hz";
        case IecInput::TkS: return "tk_s";
        case IecInput::TMinS: return "t_min_s";
        case IecInput::BreakerTauMs: return "breaker_tau_ms";
        case IecInput::MakingKa: return "making_ka";
        case IecInput::BreakingKa: return "breaking_ka";
    }
    return {};
}

std::string_view IecColumnName(IecInput input, bool pair) {
    if (!pair && input == IecInput::XrT1) return "xr_t";
    if (!pair && input == IecInput::XrT2) return {};
    return IecInputName(input);
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool Reads(std::string_view text, std::string_view separator) {
    return std::holds_alternative<double>(NumberFromText(text, separator));
}

// A number followed by what looks like a unit: letters, "%", or a non-ASCII
// sign such as the ohm's.
bool NumberWithUnit(std::string_view text, std::string_view separator, std::string_view other) {
    std::size_t end = text.size();
    const auto unit_char = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || byte == '%' || byte == '/' ||
               byte >= 0x80 || IsBlank(c);
    };
    while (end > 0 && unit_char(text[end - 1])) --end;
    if (end == 0 || end == text.size()) return false;
    const std::string_view number = text.substr(0, end);
    return Reads(number, separator) || Reads(number, other);
}

std::string_view RangeAdvice(IecInput input, double value) {
    switch (input) {
        case IecInput::FrequencyHz:
            return value == 50 || value == 60 ? std::string_view() : sentence::kFrequency;
        case IecInput::LvTolerancePct:
            return value == 6 || value == 10 ? std::string_view() : sentence::kTolerance;
        case IecInput::RxSource:
        case IecInput::TMinS:
            return NotNegative(value) ? std::string_view() : sentence::kNotNegative;
        default:
            return Positive(value) ? std::string_view() : sentence::kPositive;
    }
}

}  // namespace

IecInputText ReadIecInput(IecInput input, std::string_view text, std::string_view separator) {
    const std::string own = separator.empty() ? LocaleDecimalSeparator() : std::string(separator);
    const std::string_view other = own == "," ? "." : ",";
    const std::string_view trimmed = Trimmed(text);
    if (trimmed.empty()) return {};
    const NumberOrFailure number = NumberFromText(trimmed, own);
    if (const double* value = std::get_if<double>(&number)) {
        const std::string_view advice = RangeAdvice(input, *value);
        if (!advice.empty()) return {std::nullopt, advice};
        return {*value, {}};
    }
    if (std::get<CalcFailure>(number) == CalcFailure::Overflow) return {std::nullopt, sentence::kBeyondRange};
    if (Reads(trimmed, other)) return {std::nullopt, own == "," ? sentence::kUseComma : sentence::kUsePoint};
    if (NumberWithUnit(trimmed, own, other)) return {std::nullopt, sentence::kNoUnit};
    return {std::nullopt, own == "," ? sentence::kNumberComma : sentence::kNumberPoint};
}

std::optional<IecStop> ReadIecOption(IecOptions& options, IecInput input, std::string_view text,
                                     std::string_view separator) {
    const IecInputText read = ReadIecInput(input, text, separator);
    if (!read.advice.empty()) return IecStop{input, read.advice};
    const std::optional<double> v = read.value;
    // 50, 60, 6 and 10 are the only whole numbers these two keep.
    const auto whole = [&] { return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt; };
    switch (input) {
        case IecInput::XrT1: options.xr_t1 = v; break;
        case IecInput::XrT2: options.xr_t2 = v; break;
        case IecInput::RxSource: options.rx_source = v; break;
        case IecInput::SourceMinMva: options.source_min_mva = v; break;
        case IecInput::HvRatedKv: options.hv_rated_kv = v; break;
        case IecInput::LvRatedKv: options.lv_rated_kv = v; break;
        case IecInput::LvTolerancePct: options.lv_tolerance_pct = whole(); break;
        case IecInput::FrequencyHz: options.frequency_hz = whole(); break;
        case IecInput::TkS: options.tk_s = v; break;
        case IecInput::TMinS: options.t_min_s = v; break;
        case IecInput::BreakerTauMs: options.breaker_tau_ms = v; break;
        case IecInput::MakingKa: options.making_ka = v; break;
        case IecInput::BreakingKa: options.breaking_ka = v; break;
        default: break;  // a page input is not an option
    }
    return std::nullopt;
}

}  // namespace calc
