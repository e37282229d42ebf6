#include "calc/report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <optional>
#include <variant>
#include <vector>

#include "calc/blanks.h"
#include "calc/catalogue.h"

namespace calc {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// A page's typed text may be pasted, line ends and all: its blanks are any
// white space.
constexpr Blanks kPasted = Blanks::WhiteSpace;

bool IsNumber(std::string_view text, std::string_view separator) {
    const NumberOrFailure number = NumberFromText(text, separator);
    // Too large is a number all the same: its own report says so.
    const auto* failure = std::get_if<CalcFailure>(&number);
    return failure == nullptr || *failure != CalcFailure::ConversionFailed;
}

std::string Replaced(std::string_view text, char from, std::string_view to) {
    std::string mended;
    for (const char c : text) {
        if (c == from) {
            mended += to;
        } else {
            mended += c;
        }
    }
    return mended;
}

// The separator the text would be a number with, if it is the other one.
std::optional<char> OtherSeparatorUsed(std::string_view text, std::string_view separator) {
    for (const char other : {'.', ','}) {
        if (separator == std::string_view(&other, 1) || text.find(other) == std::string_view::npos) continue;
        if (IsNumber(Replaced(text, other, separator), separator)) return other;
    }
    return std::nullopt;
}

// A no-break space in UTF-8, as word processors and some locales put
// between groups of digits: U+00A0, and the narrow U+202F.
constexpr std::string_view kNoBreakSpaces[] = {"\xC2\xA0", "\xE2\x80\xAF"};

std::string WithoutNoBreakSpaces(std::string_view text) {
    std::string plain;
    for (std::size_t at = 0; at < text.size();) {
        const auto space = std::find_if(std::begin(kNoBreakSpaces), std::end(kNoBreakSpaces),
                                        [&](std::string_view s) { return text.substr(at).starts_with(s); });
        if (space != std::end(kNoBreakSpaces)) {
            at += space->size();
        } else if (text[at] == '\xA0' && (at == 0 || static_cast<unsigned char>(text[at - 1]) < 0x80)) {
            // Windows-1252's no-break space: a byte 0xA0 that follows no
            // lead byte of UTF-8.
            ++at;
        } else {
            plain += text[at++];
        }
    }
    return plain;
}

// "3,500" or "1,500,000" where "." is the decimal separator: the other
// separator stands between groups of three digits, as a thousands separator
// would; so does a blank or a no-break space ("3 500"). Both readings, as the
// digits to type: a thousands separator read as a decimal one would make a
// source level a thousand times too small. A blank is never a decimal one.
struct Readings {
    std::string thousands;  // "3500", "12500.5"
    std::string decimal;    // "3.5"; empty when the text cannot be a decimal
};

std::optional<Readings> GroupingReadings(std::string_view text, std::string_view separator) {
    if (separator.size() != 1) return std::nullopt;
    const char own = separator.front();
    const char other = own == '.' ? ',' : '.';
    text = Trimmed(text, kPasted);
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t lead_from = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    const std::size_t lead = at - lead_from;
    // "0,415" is a decimal with the other separator, never a grouping.
    if (lead == 0 || lead > 3 || text[lead_from] == '0') return std::nullopt;
    // The grouping is the one that follows the leading digits, throughout.
    std::string_view grouping(&other, 1);
    for (const std::string_view blank : {std::string_view(" "), kNoBreakSpaces[0], kNoBreakSpaces[1]}) {
        if (text.substr(at).starts_with(blank)) grouping = blank;
    }
    int groups = 0;
    while (text.substr(at).starts_with(grouping)) {
        at += grouping.size();
        for (std::size_t k = 0; k < 3; ++k) {
            if (at + k >= text.size() || !IsDigit(text[at + k])) return std::nullopt;
        }
        at += 3;
        ++groups;
        if (at < text.size() && IsDigit(text[at])) return std::nullopt;  // a fourth digit
    }
    if (groups == 0) return std::nullopt;
    if (at < text.size()) {
        if (text[at] != own) return std::nullopt;
        ++at;
        while (at < text.size() && IsDigit(text[at])) ++at;
        if (at != text.size()) return std::nullopt;
    }
    Readings readings;
    for (std::size_t i = 0; i < text.size();) {
        if (text.substr(i).starts_with(grouping)) {
            i += grouping.size();
        } else {
            if (text[i] != '+') readings.thousands += text[i];
            ++i;
        }
    }
    if (groups == 1 && grouping.size() == 1 && grouping.front() == other && text.find(own) == std::string_view::npos) {
        const NumberOrFailure value = NumberFromText(Replaced(text, other, separator), separator);
        if (const double* number = std::get_if<double>(&value)) readings.decimal = TextFromNumber(*number, separator);
    }
    return readings;
}

std::string GroupingAdvice(std::string_view text, const Readings& readings, std::string_view separator,
                           ReportStyle style) {
    // Each reading as the results are written: the run's separator, 15
    // significant digits.
    const auto written = [&](const std::string& digits) {
        const NumberOrFailure value = NumberFromText(digits, separator);
        const double* number = std::get_if<double>(&value);
        return number != nullptr ? TextFromNumber(*number, separator) : digits;
    };
    const std::string quoted(Trimmed(text, kPasted));
    const std::string thousands = written(readings.thousands);
    if (style == ReportStyle::Window) {
        if (readings.decimal.empty()) return Say(Said::WindowGroupedOneReading, {quoted, thousands});
        return Say(Said::WindowGroupedTwoReadings, {quoted, thousands, written(readings.decimal)});
    }
    if (readings.decimal.empty()) return Say(Said::RowGroupedOneReading, {thousands});
    return Say(Said::RowGroupedTwoReadings, {thousands, written(readings.decimal)});
}

}  // namespace

bool HasUnitAfterNumber(std::string_view text) {
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t from = at;
        while (at < text.size() && IsDigit(text[at])) ++at;
        return at - from;
    };
    while (at < text.size() && IsBlank(text[at], kPasted)) ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    std::size_t mantissa = digits();
    if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
        ++at;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
        if (exponent < text.size() && IsDigit(text[exponent])) {
            at = exponent;
            digits();
        }
    }
    const std::string_view rest = Trimmed(text.substr(at), kPasted);
    if (rest.empty()) return false;
    const auto first = static_cast<unsigned char>(rest.front());
    const bool letter = (first | 0x20) >= 'a' && (first | 0x20) <= 'z';
    if (!letter && first < 0x80 && first != '%') return false;
    // "1e" or "1e-" is an exponent begun, not a unit.
    if ((rest.front() == 'e' || rest.front() == 'E') &&
        (rest.size() == 1 || (rest.size() == 2 && (rest[1] == '+' || rest[1] == '-')))) {
        return false;
    }
    for (const char c : rest) {
        if (IsDigit(c)) return false;
    }
    return true;
}

std::string StopSentence(const CalcStop& stop, std::string_view input, ReportStyle style) {
    const bool window = style == ReportStyle::Window;
    const bool named = stop.input.has_value();
    const std::string_view working_out = stop.working_out;
    switch (stop.failure) {
        case CalcFailure::ConversionFailed: return Say(window ? Said::WindowNotANumber : Said::RowNotANumber, {input});
        case CalcFailure::DivideByZero:
            if (!named) return Say(window ? Said::WindowDivisionByZero : Said::RowDivisionByZero, {working_out});
            return Say(window ? Said::WindowInputZero : Said::RowInputZero, {input, working_out});
        case CalcFailure::Overflow:
            if (named) return Say(window ? Said::WindowInputTooLarge : Said::RowInputTooLarge, {input});
            return Say(window ? Said::WindowResultTooLarge : Said::RowResultTooLarge, {working_out});
        case CalcFailure::InvalidOperation:
            return Say(window ? Said::WindowInvalidOperation : Said::RowInvalidOperation, {working_out});
    }
    return {};
}

std::optional<OverflowCulprit> OverflowCause(const CalcStop& stop, const HeldCase& stopped) {
    if (stop.failure != CalcFailure::Overflow || stop.input) return std::nullopt;
    const CalculationTable& table = stopped.Table();
    std::optional<Quantity> cause;
    for (const QuantityRow& changed : table.Rows()) {
        if (changed.result) continue;
        HeldCase probe(stopped.Kind(), stopped.Separator());
        for (const QuantityRow& input : table.Rows()) {
            if (!input.result) probe.Write(input.quantity, stopped.Text(input.quantity));
        }
        probe.Write(changed.quantity, "1");
        probe.SetCheckValue(stopped.Check());
        const std::optional<CalcStop> again = probe.Run();
        const bool same = again && again->failure == CalcFailure::Overflow && again->working_out == stop.working_out;
        if (same) continue;
        if (cause) return std::nullopt;
        cause = changed.quantity;
    }
    if (!cause) return std::nullopt;
    const NumberOrFailure number = NumberFromText(stopped.Text(*cause), stopped.Separator());
    const double* value = std::get_if<double>(&number);
    return OverflowCulprit{*cause, value != nullptr && *value > -1 && *value < 1};
}

namespace {

// The results of a run that went through that are out of the normal range,
// in the table's order, but a zero an input's own zero explains.
std::vector<Quantity> UnderflowedResults(const HeldCase& computed) {
    const CalculationTable& table = computed.Table();
    bool zero_input = false;
    for (const QuantityRow& row : table.Rows()) {
        if (row.result) continue;
        const NumberOrFailure number = NumberFromText(computed.Text(row.quantity), computed.Separator());
        zero_input = zero_input || (std::holds_alternative<double>(number) && std::get<double>(number) == 0);
    }
    std::vector<Quantity> below;
    for (const QuantityRow& row : table.Rows()) {
        if (!row.result || !MayUnderflow(computed.Text(row.quantity))) continue;
        const NumberOrFailure number = NumberFromText(computed.Text(row.quantity), computed.Separator());
        const double* value = std::get_if<double>(&number);
        if (value == nullptr) continue;
        if (*value == 0 ? !zero_input : std::fabs(*value) < std::numeric_limits<double>::min()) {
            below.push_back(row.quantity);
        }
    }
    return below;
}

}  // namespace

bool MayUnderflow(std::string_view result) {
    if (result == "0") return true;
    const std::size_t e = result.rfind('E');
    if (e == std::string_view::npos || e + 4 >= result.size() || result[e + 1] != '-') return false;
    // "E-308" and beyond: three digits, the first of them 3.
    return result.size() - e - 2 == 3 && result[e + 2] == '3' && result.substr(e + 3) >= "08";
}

std::optional<UnderflowCulprit> UnderflowCause(const HeldCase& computed) {
    std::vector<Quantity> below = UnderflowedResults(computed);
    if (below.empty()) return std::nullopt;
    const Quantity result = below.front();
    UnderflowCulprit culprit{result, std::nullopt, false, std::move(below)};
    double farthest = -1;
    const CalculationTable& table = computed.Table();
    for (const QuantityRow& changed : table.Rows()) {
        if (changed.result) continue;
        HeldCase probe(computed.Kind(), computed.Separator());
        for (const QuantityRow& input : table.Rows()) {
            if (!input.result) probe.Write(input.quantity, computed.Text(input.quantity));
        }
        probe.Write(changed.quantity, "1");
        probe.SetCheckValue(computed.Check());
        if (probe.Run()) continue;
        const std::vector<Quantity> again = UnderflowedResults(probe);
        if (std::find(again.begin(), again.end(), result) != again.end()) continue;
        // Of the inputs that each let the result into the range, the one
        // farthest from 1 in orders of magnitude: a source level of 1E-307
        // rather than the 33 kV the current is divided by.
        const NumberOrFailure number = NumberFromText(computed.Text(changed.quantity), computed.Separator());
        const double* value = std::get_if<double>(&number);
        if (value == nullptr || *value == 0) continue;
        const double distance = std::fabs(std::log10(std::fabs(*value)));
        if (distance == farthest) culprit.input.reset();
        if (distance > farthest) {
            farthest = distance;
            culprit.input = changed.quantity;
            culprit.too_large = std::fabs(*value) >= 1;
        }
    }
    return culprit;
}

std::string UnderflowSentence(const UnderflowCulprit& culprit, std::string_view result, std::string_view input,
                              ReportStyle style) {
    const bool window = style == ReportStyle::Window;
    if (!culprit.input) return Say(window ? Said::WindowResultTooSmall : Said::RowResultTooSmall, {result});
    const Said said = culprit.too_large ? (window ? Said::WindowInputTooLargeFor : Said::RowInputTooLargeFor)
                                        : (window ? Said::WindowInputTooSmallFor : Said::RowInputTooSmallFor);
    return Say(said, {input, result});
}

std::string OverflowSentence(const CalcStop& stop, std::string_view input, bool near_zero, ReportStyle style) {
    const bool window = style == ReportStyle::Window;
    const Said said = near_zero ? (window ? Said::WindowInputNearZeroWhile : Said::RowInputNearZeroWhile)
                                : (window ? Said::WindowInputTooLargeWhile : Said::RowInputTooLargeWhile);
    return Say(said, {input, stop.working_out});
}

std::string MendingAdvice(const CalcStop& stop, const InputState& input, ReportStyle style) {
    const bool window = style == ReportStyle::Window;
    const bool source_ignored = stop.input == Quantity::SourceLevel && input.source_ignored;
    const auto source_read = [&] {
        return Say(window ? Said::WindowSourceStillRead : Said::RowSourceStillRead, {input.box_caption});
    };
    if (stop.failure == CalcFailure::DivideByZero) return source_ignored ? source_read() : std::string();
    if (stop.failure != CalcFailure::ConversionFailed) return {};

    if (const auto readings = GroupingReadings(input.text, input.separator)) {
        return GroupingAdvice(input.text, *readings, input.separator, style);
    }
    if (const auto other = OtherSeparatorUsed(input.text, input.separator)) {
        return Say(window ? Said::WindowOtherSeparator : Said::RowOtherSeparator,
                   {input.separator, std::string_view(&*other, 1)});
    }
    // "100\u00a0": a blank that is not read as one, not a unit.
    if (const std::string plain = WithoutNoBreakSpaces(input.text);
        plain.size() != input.text.size() && IsNumber(plain, input.separator)) {
        return Say(window ? Said::WindowNoBreakSpace : Said::RowNoBreakSpace);
    }
    if (HasUnitAfterNumber(input.text)) {
        return window ? Say(Said::WindowUnitTyped) : Say(Said::RowUnitTyped, {Trimmed(input.text, kPasted)});
    }
    if (source_ignored) return source_read();
    if (input.text.empty()) return Say(window ? Said::WindowFieldEmpty : Said::RowFieldEmpty);
    if (Trimmed(input.text, kPasted).empty()) return Say(window ? Said::WindowFieldBlanks : Said::RowFieldBlanks);
    return {};
}

}  // namespace calc
