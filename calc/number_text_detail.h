#pragma once

// Within the core only: the number texts without a std::string in between, for
// a run that reads and writes many of them.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace calc::detail {

// Every power of ten a double holds exactly.
inline constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                               1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// NumberFromText's value for the common text, without from_chars: an
// optional "-", then digits with at most one separator ("." or ","), at least
// one digit, nothing else, and digits that as one integer m stay within 2^53.
// Such a text is m / 10^k with m and 10^k exact doubles, so the one division
// gives the correctly rounded value, the one from_chars gives; the sign comes
// last, as there. False leaves every other text to the full reading.
inline bool ReadShortDecimal(std::string_view text, std::string_view separator, double& value) {
    // 19 digits always fit in 64 bits.
    if (text.empty() || text.size() > 19 || separator.size() != 1) return false;
    const char point = separator[0];
    if (point != '.' && point != ',') return false;
    const char* next = text.data();
    const char* const end = next + text.size();
    const bool negative = *next == '-';
    if (negative) ++next;
    std::uint64_t mantissa = 0;
    const auto digits = [&] {
        const char* const first = next;
        for (; next != end; ++next) {
            const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*next)) - '0';
            if (digit > 9) break;
            mantissa = mantissa * 10 + digit;
        }
        return static_cast<std::size_t>(next - first);
    };
    const std::size_t whole_digits = digits();
    std::size_t fraction_digits = 0;
    if (next != end && *next == point) {
        ++next;
        fraction_digits = digits();
    }
    if (next != end || whole_digits + fraction_digits == 0) return false;
    if (mantissa > (std::uint64_t{1} << 53)) return false;
    value = static_cast<double>(mantissa);
    if (fraction_digits != 0) value = value / kExactPowersOfTen[fraction_digits];
    if (negative) value = -value;
    return true;
}

// Holds any double in the general form with 15 digits, the separator aside:
// sign, 15 digits, point, "E-308" and room to spare.
inline constexpr std::size_t kNumberTextRoom = 32;

// A decimal separator up to this long is kept and written on the stack; the
// usual one is a single character.
inline constexpr std::size_t kSeparatorRoom = 16;

// Writes TextFromNumber(x, separator) to out, which must have room for
// kNumberTextRoom + separator.size() characters, and returns its length.
std::size_t FormatNumberText(double x, std::string_view separator, char* out);

// The C library's decimal point, as LocaleDecimalSeparator gives it, before it
// is copied anywhere.
const char* LocaleDecimalPoint();

}  // namespace calc::detail
