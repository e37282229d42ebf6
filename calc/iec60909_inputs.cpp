/*
 * Reads the text of each input of the IEC 60909 calculation and names each input. The page's own
 * inputs have no case-input row and are found in kPageInputs by their symbol. Every optional input
 * has a CaseInputRow that says how its text reads (a number in a range, or one of a list of words)
 * and which IecOptions member keeps it. ReadIecInput only reads the text. ReadIecOption also
 * writes what it read into the options through that member, or leaves them alone when the text is
 * refused. A refusal always carries a catalogue sentence as its advice.
 */
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "calc/blanks.h"
#include "calc/calc.h"
#include "calc/case_inputs.h"
#include "calc/catalogue.h"
#include "calc/iec60909.h"
#include "calc/report.h"

namespace calc {

namespace {

// The sentences the reading of an input says to the user, from the catalogue.
namespace sentence {
// Each sentence is looked up in the catalogue once, when these constants are initialised, and is
// not looked up again on each reading.
const std::string_view kBeyondRange = SentenceOf(Said::IecBeyondRange).text;
const std::string_view kNumberPoint = SentenceOf(Said::IecNumberPoint).text;
const std::string_view kNumberComma = SentenceOf(Said::IecNumberComma).text;
const std::string_view kUsePoint = SentenceOf(Said::IecUsePoint).text;
const std::string_view kUseComma = SentenceOf(Said::IecUseComma).text;
const std::string_view kNoUnit = SentenceOf(Said::IecNoUnit).text;
}  // namespace sentence

// The page's own inputs, which no case-input row holds: each by its symbol,
// and its quantity on a page of one transformer and of two.
struct PageInput {
    // A page input may be a different Quantity on a page of one transformer than on a page of two:
    // Rating1 is Quantity::Rating on the first and Quantity::Rating1 on the second.
    IecInput input;
    std::string_view symbol;
    Quantity one;
    Quantity two;
};
// Searched from the start by input, so each input should appear here once.
constexpr PageInput kPageInputs[] = {
    {IecInput::PrimaryVoltage, "U_nQ", Quantity::PrimaryVoltage, Quantity::PrimaryVoltage},
    {IecInput::SourceLevel, "S\u2033kQ", Quantity::SourceLevel, Quantity::SourceLevel},
    {IecInput::SecondaryVoltage, "U_n", Quantity::SecondaryVoltage, Quantity::SecondaryVoltage},
    {IecInput::Rating1, "S_rT1", Quantity::Rating, Quantity::Rating1},
    {IecInput::Impedance1, "u_kr1", Quantity::Impedance, Quantity::Impedance1},
    {IecInput::Rating2, "S_rT2", Quantity::Rating2, Quantity::Rating2},
    {IecInput::Impedance2, "u_kr2", Quantity::Impedance2, Quantity::Impedance2}};

// True only when the text parses as a number with this separator. ReadNumber uses it to tell a
// number typed with the other separator from text that is no number at all.
bool Reads(std::string_view text, std::string_view separator) {
    return std::holds_alternative<double>(NumberFromText(text, separator));
}

// A range with no keeps accepts any parsed number. The separator defaults to the locale's. A
// failure is explained in a fixed order: overflow first, so that a number too large is not blamed
// on its separator; then the other separator, so "1.5" in a comma run gets kUseComma; then a unit
// typed after the number; and otherwise "not a number" in the run's own separator.
IecInputText ReadNumber(const RangeRule& range, std::string_view trimmed, std::string_view separator) {
    const std::string own = separator.empty() ? LocaleDecimalSeparator() : std::string(separator);
    const std::string_view other = own == "," ? "." : ",";
    const NumberOrFailure number = NumberFromText(trimmed, own);
    if (const double* value = std::get_if<double>(&number)) {
        if (range.keeps != nullptr && !range.keeps(*value)) return {std::nullopt, SentenceOf(range.advice).text};
        return {*value, {}};
    }
    if (std::get<CalcFailure>(number) == CalcFailure::Overflow) return {std::nullopt, sentence::kBeyondRange};
    if (Reads(trimmed, other)) return {std::nullopt, own == "," ? sentence::kUseComma : sentence::kUsePoint};
    if (HasUnitAfterNumber(trimmed)) return {std::nullopt, sentence::kNoUnit};
    return {std::nullopt, own == "," ? sentence::kNumberComma : sentence::kNumberPoint};
}

}  // namespace

// Prefers the row's column. Any input found in neither the rows nor kPageInputs gets an empty
// name.
std::string_view IecInputName(IecInput input) {
    if (const CaseInputRow* row = CaseInputRowOf(input)) return row->column;
    for (const PageInput& page_input : kPageInputs) {
        if (page_input.input == input) return page_input.symbol;
    }
    return {};
}

// Gives nullopt for every input that kPageInputs does not list, which covers all the optional
// inputs.
std::optional<Quantity> PageQuantityOf(IecInput input, bool pair) {
    for (const PageInput& page_input : kPageInputs) {
        if (page_input.input == input) return pair ? page_input.two : page_input.one;
    }
    return std::nullopt;
}

// For an input with a row, OnCase decides whether the column exists on this shape of page, and
// ColumnOf may name it differently by shape. A page input falls back to its symbol.
std::string_view IecColumnName(IecInput input, bool pair) {
    const CaseInputRow* row = CaseInputRowOf(input);
    if (row == nullptr) return IecInputName(input);
    return OnCase(*row, pair) ? ColumnOf(*row, pair) : std::string_view();
}

// Blank text returns the default: no value and no advice, so whatever keeps it clears the option.
// A Word row reads as the word's index in row.words, so the first word is 0. Text that matches no
// word gets the range's advice.
IecInputText ReadInputText(const CaseInputRow& row, std::string_view text, std::string_view separator) {
    const std::string_view trimmed = Trimmed(text);
    if (trimmed.empty()) return {};
    switch (row.reading) {
        case Reading::Text: return {};
        case Reading::Number: return ReadNumber(row.range, trimmed, separator);
        case Reading::Word:
            for (std::size_t at = 0; at < row.words.size(); ++at) {
                if (row.words[at] == trimmed) return {static_cast<double>(at), {}};
            }
            return {std::nullopt, SentenceOf(row.range.advice).text};
    }
    return {};
}

// row.option holds a pointer to either a double member or an int member of IecOptions. A value of
// nullopt clears the member, bringing back the standard's default. Any other alternative writes
// nothing.
void KeepOption(IecOptions& options, const CaseInputRow& row, std::optional<double> value) {
    if (const auto* number = std::get_if<std::optional<double> IecOptions::*>(&row.option)) {
        options.** number = value;
    } else if (const auto* whole = std::get_if<std::optional<int> IecOptions::*>(&row.option)) {
        // A whole number's range holds whole numbers only (50 or 60, a word's place).
        options.** whole = value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
    }
}

// The reverse of KeepOption: returns the member's value as a double, and nullopt when it is unset
// or the row holds neither member type.
std::optional<double> OptionValue(const IecOptions& options, const CaseInputRow& row) {
    if (const auto* number = std::get_if<std::optional<double> IecOptions::*>(&row.option)) return options.**number;
    if (const auto* whole = std::get_if<std::optional<int> IecOptions::*>(&row.option)) {
        const std::optional<int>& value = options.**whole;
        return value ? std::optional<double>(*value) : std::nullopt;
    }
    return std::nullopt;
}

// The untrimmed text goes to ReadInputText, which trims it again.
IecInputText ReadIecInput(IecInput input, std::string_view text, std::string_view separator) {
    // The page's own inputs have no row: any number, as the page reads it.
    const CaseInputRow* row = CaseInputRowOf(input);
    const std::string_view trimmed = Trimmed(text);
    if (row == nullptr) return trimmed.empty() ? IecInputText{} : ReadNumber({}, trimmed, separator);
    return ReadInputText(*row, text, separator);
}

// A page input returns no stop and leaves the options unchanged. For an optional input, a refused
// text also leaves the options unchanged. Accepted text is kept, and blank text clears the option.
std::optional<IecStop> ReadIecOption(IecOptions& options, IecInput input, std::string_view text,
                                     std::string_view separator) {
    const CaseInputRow* row = CaseInputRowOf(input);
    if (row == nullptr) return std::nullopt;  // a page input is not an option
    const IecInputText read = ReadInputText(*row, text, separator);
    if (!read.advice.empty()) return IecStop{input, read.advice};
    KeepOption(options, *row, read.value);
    return std::nullopt;
}

}  // namespace calc
