#include <algorithm>
#include <charconv>
#include <clocale>
#if defined(__GLIBC__)
#include <langinfo.h>
#endif
#include <cmath>
#include <string>

#include "calc/blanks.h"
#include "calc/calc.h"
#include "calc/number_text_detail.h"

namespace calc {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The parts of a text that has the shape of a number, found by one scan.
struct NumberShape {
    bool negative = false;
    std::string_view whole;     // digits before the separator
    std::string_view fraction;  // digits after it
    bool exponent_negative = false;
    std::string_view exponent;  // digits of the exponent, may be empty
};

std::optional<NumberShape> ScanNumber(std::string_view text, std::string_view separator) {
    const std::string_view s = Trimmed(text);

    NumberShape shape;
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < s.size() && IsDigit(s[i])) ++i;
        return s.substr(from, i - from);
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) shape.negative = s[i++] == '-';
    shape.whole = digits();
    if (!separator.empty() && s.substr(i).starts_with(separator)) {
        i += separator.size();
        shape.fraction = digits();
    }
    if (shape.whole.empty() && shape.fraction.empty()) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) shape.exponent_negative = s[i++] == '-';
        shape.exponent = digits();
        if (shape.exponent.empty()) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    return shape;
}

// Decimal exponent of the leading significant digit; only its sign is used, to
// tell a number too large for a double from one too small. Saturates.
long long LeadingDigitExponent(const NumberShape& shape) {
    long long e = 0;
    for (const char c : shape.exponent) {
        e = std::min<long long>(e * 10 + (c - '0'), 1'000'000'000'000LL);
    }
    if (shape.exponent_negative) e = -e;
    const std::size_t lead = shape.whole.find_first_not_of('0');
    if (lead != std::string_view::npos) {
        return e + static_cast<long long>(shape.whole.size() - lead) - 1;
    }
    const std::size_t frac_lead = shape.fraction.find_first_not_of('0');
    return e - static_cast<long long>(frac_lead == std::string_view::npos ? 0 : frac_lead + 1);
}

}  // namespace

const char* detail::LocaleDecimalPoint() {
#if defined(__GLIBC__)
    // The same LC_NUMERIC radix as localeconv's, without filling its whole
    // structure on every call: about a hundred instructions of every run.
    const char* const radix = ::nl_langinfo(RADIXCHAR);
    return radix == nullptr || radix[0] == '\0' ? "." : radix;
#else
    const std::lconv* conv = std::localeconv();
    if (conv == nullptr || conv->decimal_point == nullptr || conv->decimal_point[0] == '\0') {
        return ".";
    }
    return conv->decimal_point;
#endif
}

std::string LocaleDecimalSeparator() { return detail::LocaleDecimalPoint(); }

NumberOrFailure NumberFromText(std::string_view text, std::string_view separator) {
    if (double value = 0; detail::ReadShortDecimal(text, separator, value)) return value;
    // Most texts are already in from_chars' own form: "." as the separator, no
    // blanks, no "+" in front. Read whole and without error, such a text has the
    // value the rebuilt form below would give, so the scan and the copy are
    // skipped. The first character (after a "-") must be a digit or ".", which
    // keeps out "inf" and "nan"; everything else takes the full path.
    if (separator == "." && !text.empty()) {
        const char* const first = text.data();
        const char* const last = first + text.size();
        const char* const unsigned_first = first + (*first == '-' ? 1 : 0);
        if (unsigned_first != last && (IsDigit(*unsigned_first) || *unsigned_first == '.')) {
            double value = 0;
            const auto [end, error] = std::from_chars(first, last, value);
            if (error == std::errc() && end == last) return value;
        }
    }

    const std::optional<NumberShape> shape = ScanNumber(text, separator);
    if (!shape) return CalcFailure::ConversionFailed;

    // from_chars takes the C form digits[.digits][e[-]digits]; most texts fit
    // the buffer on the stack, a long one goes to the heap.
    const std::size_t length = shape->whole.size() + shape->fraction.size() + shape->exponent.size() + 3;
    char small[96];
    std::string large;
    char* const begin = length <= sizeof small ? small : (large.resize(length), large.data());
    char* out = begin;
    out = std::copy(shape->whole.begin(), shape->whole.end(), out);
    *out++ = '.';
    out = std::copy(shape->fraction.begin(), shape->fraction.end(), out);
    if (!shape->exponent.empty()) {
        *out++ = 'e';
        if (shape->exponent_negative) *out++ = '-';
        out = std::copy(shape->exponent.begin(), shape->exponent.end(), out);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(begin, out, value);
    if (error == std::errc::result_out_of_range) {
        if (LeadingDigitExponent(*shape) >= 0) return CalcFailure::Overflow;
        value = 0;  // below the smallest subnormal
    } else if (error != std::errc() || end != out) {
        return CalcFailure::ConversionFailed;
    }
    return shape->negative ? -value : value;
}

NumberOrFailure NumberFromText(std::string_view text) { return NumberFromText(text, LocaleDecimalSeparator()); }

std::size_t detail::FormatNumberText(double x, std::string_view separator, char* out) {
    if (x == 0) x = 0;  // no "-0"
    char buffer[kNumberTextRoom];
    const bool point_as_is = separator == ".";
    char* const begin = point_as_is ? out : buffer;
    char* const end = std::to_chars(begin, begin + kNumberTextRoom, x, std::chars_format::general, 15).ptr;
    // The exponent, when there is one, is the only letter: "e", a sign and two
    // or three digits at the end.
    const std::size_t length = static_cast<std::size_t>(end - begin);
    if (length >= 4 && end[-4] == 'e') {
        end[-4] = 'E';
    } else if (length >= 5 && end[-5] == 'e') {
        end[-5] = 'E';
    }
    if (point_as_is) return length;
    // to_chars writes at most one '.', and always before the exponent.
    char* const point = std::find(begin, end, '.');
    if (point == end) return static_cast<std::size_t>(std::copy(begin, end, out) - out);
    char* next = std::copy(begin, point, out);
    next = std::copy(separator.begin(), separator.end(), next);
    return static_cast<std::size_t>(std::copy(point + 1, end, next) - out);
}

std::string TextFromNumber(double x, std::string_view separator) {
    // Formatted on the stack, so the string is made once at its final length.
    if (separator.size() <= detail::kSeparatorRoom) {
        char buffer[detail::kNumberTextRoom + detail::kSeparatorRoom];
        return std::string(buffer, detail::FormatNumberText(x, separator, buffer));
    }
    std::string text(detail::kNumberTextRoom + separator.size(), '\0');
    text.resize(detail::FormatNumberText(x, separator, text.data()));
    return text;
}

std::string TextFromNumber(double x) { return TextFromNumber(x, LocaleDecimalSeparator()); }

}  // namespace calc
