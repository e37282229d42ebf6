// Fuzzes the number texts, the two calculations that read them, and the
// IEC 60909 calculation on the numbers they give.
//
// The input is read three ways: whole, as one field text; split on '\n' into
// up to seven field texts, each also read on its own; and, with the low bit of
// its last byte as the check box, as the inputs of both calculations; and
// split on '\n' into up to twenty texts, as the IEC 60909 calculation's inputs
// and as the texts of its optional inputs.
//
// Every oracle here is independent of the core's own scanner: acceptance is
// judged by the state machine below, values by the C library's strtod (the
// process never leaves the "C" locale, so strtod's separator is ".").

#include <cerrno>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/calc.h"
#include "calc/iec60909.h"

namespace {

using calc::CalcFailure;
using calc::NumberOrFailure;

// Says which invariant broke, then dies, so libFuzzer keeps the input.
void Require(bool holds, const char* what, std::string_view text, std::string_view separator) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n  text (%zu bytes): \"", what, text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && byte != '"' && byte != '\\') {
            std::fputc(byte, stderr);
        } else {
            std::fprintf(stderr, "\\x%02x", byte);
        }
    }
    std::fprintf(stderr, "\"\n  separator: \"%.*s\"\n", static_cast<int>(separator.size()), separator.data());
    std::abort();
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number grammar as an explicit state machine, one character at a time,
// deliberately shaped unlike the core's scan-by-parts.
bool MatchesGrammar(std::string_view s, std::string_view separator) {
    enum class At { Lead, Signed, Whole, Fraction, Mark, MarkSigned, Exponent, Trail };
    At at = At::Lead;
    bool mantissa_digit = false;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        const bool separator_here = !separator.empty() && s.substr(i).starts_with(separator);
        switch (at) {
            case At::Lead:
                if (IsBlank(c)) {
                    ++i;
                } else if (c == '+' || c == '-') {
                    at = At::Signed;
                    ++i;
                } else if (IsDigit(c)) {
                    at = At::Whole;
                } else if (separator_here) {
                    at = At::Fraction;
                    i += separator.size();
                } else {
                    return false;
                }
                break;
            case At::Signed:
                if (IsDigit(c)) {
                    at = At::Whole;
                } else if (separator_here) {
                    at = At::Fraction;
                    i += separator.size();
                } else {
                    return false;
                }
                break;
            case At::Whole:
                if (IsDigit(c)) {
                    mantissa_digit = true;
                    ++i;
                } else if (separator_here) {
                    at = At::Fraction;
                    i += separator.size();
                } else if (c == 'e' || c == 'E') {
                    at = At::Mark;
                    ++i;
                } else if (IsBlank(c)) {
                    at = At::Trail;
                } else {
                    return false;
                }
                break;
            case At::Fraction:
                if (IsDigit(c)) {
                    mantissa_digit = true;
                    ++i;
                } else if (mantissa_digit && (c == 'e' || c == 'E')) {
                    at = At::Mark;
                    ++i;
                } else if (mantissa_digit && IsBlank(c)) {
                    at = At::Trail;
                } else {
                    return false;
                }
                break;
            case At::Mark:
                if (c == '+' || c == '-') {
                    at = At::MarkSigned;
                    ++i;
                } else if (IsDigit(c)) {
                    at = At::Exponent;
                } else {
                    return false;
                }
                break;
            case At::MarkSigned:
                if (!IsDigit(c)) return false;
                at = At::Exponent;
                break;
            case At::Exponent:
                if (IsDigit(c)) {
                    ++i;
                } else if (IsBlank(c)) {
                    at = At::Trail;
                } else {
                    return false;
                }
                break;
            case At::Trail:
                if (!IsBlank(c)) return false;
                ++i;
                break;
        }
    }
    return at == At::Whole || at == At::Exponent || at == At::Trail || (at == At::Fraction && mantissa_digit);
}

std::uint64_t Bits(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// strtod of a grammar-matching text once blanks are dropped and the separator
// is made a point; the correctly rounded value, infinite beyond the range.
double ReferenceValue(std::string_view text, std::string_view separator) {
    std::string c_form;
    for (std::size_t i = 0; i < text.size();) {
        if (IsBlank(text[i])) {
            ++i;
        } else if (text.substr(i).starts_with(separator)) {
            c_form += '.';
            i += separator.size();
        } else {
            c_form += text[i++];
        }
    }
    char* end = nullptr;
    const double value = std::strtod(c_form.c_str(), &end);
    Require(end == c_form.c_str() + c_form.size(), "strtod did not read a grammar-matching text", text, separator);
    return value;
}

// x as it reads after being written with 15 significant digits.
double FifteenDigitValue(double x) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", x);
    return std::strtod(buffer, nullptr);
}

void CheckWrittenAndReadBack(double v, std::string_view separator) {
    const std::string written = calc::TextFromNumber(v, separator);
    Require(v != 0 || written == "0", "a zero is written other than \"0\"", written, separator);
    Require(MatchesGrammar(written, separator), "a written number is outside the grammar", written, separator);
    const NumberOrFailure back = calc::NumberFromText(written, separator);
    const double want = FifteenDigitValue(v);
    if (std::isinf(want)) {
        // Just under the largest double, 15 digits round past it.
        Require(std::holds_alternative<CalcFailure>(back) && std::get<CalcFailure>(back) == CalcFailure::Overflow,
                "a written number rounded beyond the range is not an overflow", written, separator);
        return;
    }
    const double* got = std::get_if<double>(&back);
    Require(got != nullptr, "a written number does not read back", written, separator);
    // "0" is written for -0 too.
    Require(Bits(*got) == Bits(want) || (*got == 0 && want == 0),
            "a written number reads back other than its 15-digit value", written, separator);
}

void CheckText(std::string_view text, std::string_view separator) {
    const bool matches = MatchesGrammar(text, separator);
    const NumberOrFailure got = calc::NumberFromText(text, separator);
    if (const double* value = std::get_if<double>(&got)) {
        Require(matches, "accepted a text outside the grammar", text, separator);
        const double want = ReferenceValue(text, separator);
        Require(!std::isinf(want), "accepted a text beyond the double range", text, separator);
        Require(Bits(*value) == Bits(want), "read a value other than the correctly rounded one", text, separator);
        CheckWrittenAndReadBack(*value, separator);
        return;
    }
    const CalcFailure failure = std::get<CalcFailure>(got);
    if (failure == CalcFailure::ConversionFailed) {
        Require(!matches, "refused a text inside the grammar", text, separator);
    } else {
        Require(failure == CalcFailure::Overflow, "reading failed other than by conversion or overflow", text,
                separator);
        Require(matches, "overflow for a text outside the grammar", text, separator);
        Require(std::isinf(ReferenceValue(text, separator)), "overflow for a text within the range", text, separator);
    }
}

void CheckRun(const std::vector<std::string_view>& texts, int check, bool pair) {
    static constexpr const char* kInputs[] = {"Text1", "Text2", "Text3", "Text9", "Text7", "Text8", "Text12"};
    calc::MemoryFields page;
    for (std::size_t i = 0; i < texts.size(); ++i) page.WriteText(kInputs[i], texts[i]);
    page.SetCheckValue(check);
    const auto before = page.Texts();

    const std::optional<calc::CalcStop> stop =
        pair ? calc::RunParallelPairWith(page, {}) : calc::RunSingleTransformerWith(page, {});

    const std::set<std::string_view> results =
        pair ? std::set<std::string_view>{"Text6", "Text5", "Text13", "Text4", "Text11", "Text10"}
             : std::set<std::string_view>{"Text6", "Text5", "Text4"};
    if (stop) {
        // A report points the user at a field of this page, or at none.
        const std::string_view at =
            (pair ? calc::kParallelPairTable : calc::kSingleTransformerTable).Control(stop->input);
        bool known = at.empty() || results.contains(at);
        for (const char* input : kInputs) known = known || at == input;
        Require(known, "a stopped run names a field the page does not have", at, ".");
        Require(!stop->working_out.empty(), "a stopped run does not say what it was working out", at, ".");
    }
    // Results written before a stop are shown too, so they obey the same rules.
    for (const auto& [field, text] : page.Texts()) {
        const auto earlier = before.find(field);
        const bool written = earlier == before.end() || earlier->second != text;
        if (!written) continue;
        Require(results.contains(field), "a run wrote a field that is not a result", field, ".");
        const NumberOrFailure back = calc::NumberFromText(text, ".");
        // Only a result in the last rounding step below the largest double
        // reads back as an overflow.
        Require(std::holds_alternative<double>(back) ||
                    (std::get<CalcFailure>(back) == CalcFailure::Overflow && std::isinf(ReferenceValue(text, "."))),
                "a run wrote a result that does not read back", text, ".");
    }
    if (stop) return;
    for (const std::string_view field : results) {
        Require(page.Texts().contains(field), "a successful run left a result unwritten", field, ".");
    }
}

// A number the text gives, or none.
std::optional<double> NumberOf(std::string_view text) {
    const NumberOrFailure number = calc::NumberFromText(text, ".");
    if (const double* value = std::get_if<double>(&number)) return *value;
    return std::nullopt;
}

// A whole number input (frequency, tolerance) from any double without the
// undefined conversion of an out-of-range one.
std::optional<int> WholeOf(std::string_view text) {
    const std::optional<double> value = NumberOf(text);
    if (!value) return std::nullopt;
    if (!(*value > -1e6 && *value < 1e6)) return 7;
    return static_cast<int>(*value);
}

bool Finite(std::complex<double> z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }

// Page inputs then optional ones; a text that is no number leaves a page
// input at zero and an optional one empty. A sixth text makes it a pair.
void CheckIec(const std::vector<std::string_view>& texts) {
    const auto text = [&](std::size_t i) { return i < texts.size() ? texts[i] : std::string_view(); };
    const auto page = [&](std::size_t i) { return NumberOf(text(i)).value_or(0); };
    calc::IecCase inputs{
        .primary_kv = page(0), .source_mva = page(1), .secondary_kv = page(2), .transformer1 = {page(3), page(4)}};
    if (!text(5).empty()) inputs.transformer2 = calc::IecTransformer{page(5), page(6)};
    const calc::IecOptions options{.xr_t1 = NumberOf(text(7)),
                                   .xr_t2 = NumberOf(text(8)),
                                   .rx_source = NumberOf(text(9)),
                                   .source_min_mva = NumberOf(text(10)),
                                   .hv_rated_kv = NumberOf(text(11)),
                                   .lv_rated_kv = NumberOf(text(12)),
                                   .lv_tolerance_pct = WholeOf(text(13)),
                                   .frequency_hz = WholeOf(text(14)),
                                   .tk_s = NumberOf(text(15)),
                                   .t_min_s = NumberOf(text(16)),
                                   .breaker_tau_ms = NumberOf(text(17)),
                                   .making_ka = NumberOf(text(18)),
                                   .breaking_ka = NumberOf(text(19))};
    // Each text as each optional input, read in both separators: read or
    // advised, never both; what is read is finite and in its range.
    for (std::size_t i = 7; i < 20; ++i) {
        const auto input = static_cast<calc::IecInput>(static_cast<int>(calc::IecInput::XrT1) + (i - 7));
        for (const std::string_view separator : {".", ","}) {
            const calc::IecInputText read = calc::ReadIecInput(input, text(i), separator);
            Require(!(read.value && !read.advice.empty()), "an input text both read and advised", text(i), separator);
            if (read.value) {
                Require(std::isfinite(*read.value) && *read.value >= 0, "an input read out of its range", text(i),
                        separator);
            }
            calc::IecOptions kept;
            const std::optional<calc::IecStop> stop = calc::ReadIecOption(kept, input, text(i), separator);
            Require(stop.has_value() == !read.advice.empty(), "an option kept other than its text reads", text(i),
                    separator);
        }
    }
    const calc::IecOutcome outcome = calc::RunIec60909(inputs, options, ".");
    if (const calc::IecStop* stop = std::get_if<calc::IecStop>(&outcome)) {
        Require(!stop->advice.empty(), "an IEC 60909 stop gives no advice", calc::IecInputName(stop->input), ".");
        Require(!calc::IecInputName(stop->input).empty(), "an IEC 60909 stop names no input", stop->advice, ".");
        return;
    }
    const calc::IecResult& r = std::get<calc::IecResult>(outcome);
    const std::string_view what = "IEC 60909";
    Require(std::isfinite(r.max.ik_ka) && r.max.ik_ka > 0 && std::isfinite(r.max.sk_mva),
            "the maximum current is not a finite positive number", what, ".");
    Require(std::isfinite(r.min.ik_ka) && r.min.ik_ka > 0 && Finite(r.max.z_k) && Finite(r.min.z_k),
            "the minimum current is not a finite positive number", what, ".");
    Require(r.explanation.back().current_ka == r.max.ik_ka, "the explanation does not end at I\"k max", what, ".");
    for (const calc::IecFigure* figure : {&r.kappa, &r.ip_ka, &r.ith_ka, &r.tau_ms, &r.idc_ka, &r.idc_pct,
                                          &r.ib_asym_ka, &r.breaker_dc_pct, &r.making_ka}) {
        Require(figure->value.has_value() != !figure->absent_because.empty(),
                "a figure is both given and absent, or neither", what, ".");
        Require(!figure->value || std::isfinite(*figure->value), "a figure is not finite", what, ".");
    }
    if (r.kappa.value) {
        Require(*r.kappa.value >= 1.02 && *r.kappa.value <= 2, "kappa outside 1.02 to 2", what, ".");
    }
    for (const calc::WorkingStep& step : r.steps) {
        Require(!step.value.empty() && step.value.find("nan") == std::string::npos &&
                    step.value.find("inf") == std::string::npos,
                "a step of the working has no finite value", step.numbers, ".");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    std::vector<std::string_view> fields;
    std::string_view rest = input;
    while (fields.size() < 6) {
        const std::size_t newline = rest.find('\n');
        if (newline == std::string_view::npos) break;
        fields.push_back(rest.substr(0, newline));
        rest.remove_prefix(newline + 1);
    }
    fields.push_back(rest);

    for (const std::string_view separator : {".", ","}) {
        CheckText(input, separator);
        if (fields.size() > 1) {
            for (const std::string_view field : fields) CheckText(field, separator);
        }
    }

    const int check = size > 0 ? data[size - 1] & 1 : 0;
    CheckRun(fields, check, false);
    CheckRun(fields, check, true);

    std::vector<std::string_view> iec;
    rest = input;
    while (iec.size() < 19) {
        const std::size_t newline = rest.find('\n');
        if (newline == std::string_view::npos) break;
        iec.push_back(rest.substr(0, newline));
        rest.remove_prefix(newline + 1);
    }
    iec.push_back(rest);
    CheckIec(iec);
    return 0;
}
