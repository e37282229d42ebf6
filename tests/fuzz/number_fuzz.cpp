// Fuzzes the number texts and the two calculations that read them.
//
// The input is read three ways: whole, as one field text; split on '\n' into
// up to seven field texts, each also read on its own; and, with the low bit of
// its last byte as the check box, as the inputs of both calculations.
//
// Every oracle here is independent of the core's own scanner: acceptance is
// judged by the state machine below, values by the C library's strtod (the
// process never leaves the "C" locale, so strtod's separator is ".").

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/calc.h"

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
    std::fprintf(stderr, "\"\n  separator: \"%.*s\"\n", static_cast<int>(separator.size()),
                 separator.data());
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
    return at == At::Whole || at == At::Exponent || at == At::Trail ||
           (at == At::Fraction && mantissa_digit);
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
    Require(end == c_form.c_str() + c_form.size(), "strtod did not read a grammar-matching text",
            text, separator);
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
    Require(MatchesGrammar(written, separator), "a written number is outside the grammar", written,
            separator);
    const NumberOrFailure back = calc::NumberFromText(written, separator);
    const double want = FifteenDigitValue(v);
    if (std::isinf(want)) {
        // Just under the largest double, 15 digits round past it.
        Require(std::holds_alternative<CalcFailure>(back) &&
                    std::get<CalcFailure>(back) == CalcFailure::Overflow,
                "a written number rounded beyond the range is not an overflow", written,
                separator);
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
        Require(Bits(*value) == Bits(want), "read a value other than the correctly rounded one",
                text, separator);
        CheckWrittenAndReadBack(*value, separator);
        return;
    }
    const CalcFailure failure = std::get<CalcFailure>(got);
    if (failure == CalcFailure::ConversionFailed) {
        Require(!matches, "refused a text inside the grammar", text, separator);
    } else {
        Require(failure == CalcFailure::Overflow, "reading failed other than by conversion or overflow",
                text, separator);
        Require(matches, "overflow for a text outside the grammar", text, separator);
        Require(std::isinf(ReferenceValue(text, separator)), "overflow for a text within the range",
                text, separator);
    }
}

void CheckRun(const std::vector<std::string_view>& texts, int check, bool pair) {
    static constexpr const char* kInputs[] = {"Text1", "Text2",  "Text3", "Text9",
                                              "Text7", "Text8", "Text12"};
    calc::MemoryFields page;
    for (std::size_t i = 0; i < texts.size(); ++i) page.WriteText(kInputs[i], texts[i]);
    page.SetCheckValue(check);
    const auto before = page.Texts();

    const std::optional<calc::CalcStop> stop =
        pair ? calc::RunParallelPair(page) : calc::RunSingleTransformer(page);

    const std::set<std::string_view> results =
        pair ? std::set<std::string_view>{"Text6", "Text5", "Text13", "Text4", "Text11", "Text10"}
             : std::set<std::string_view>{"Text6", "Text5", "Text4"};
    if (stop) {
        // A report points the user at a field of this page, or at none.
        const std::string_view at = stop->field;
        bool known = at.empty() || results.contains(at);
        for (const char* input : kInputs) known = known || at == input;
        Require(known, "a stopped run names a field the page does not have", at, ".");
        Require(!stop->working_out.empty(), "a stopped run does not say what it was working out",
                at, ".");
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
                    (std::get<CalcFailure>(back) == CalcFailure::Overflow &&
                     std::isinf(ReferenceValue(text, "."))),
                "a run wrote a result that does not read back", text, ".");
    }
    if (stop) return;
    for (const std::string_view field : results) {
        Require(page.Texts().contains(field), "a successful run left a result unwritten", field, ".");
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
    return 0;
}
