#include "calc/case_inputs.h"

#include <optional>
#include <variant>

#include "calc/blanks.h"
#include "calc/calc.h"

namespace calc {

namespace {

constexpr bool InOrder() {
    for (std::size_t i = 0; i < kCaseInputs.size(); ++i) {
        if (static_cast<std::size_t>(kCaseInputs[i].input) != i) return false;
    }
    return true;
}
static_assert(InOrder(), "the rows follow the order of CaseInput");

constexpr bool SignOffPaired() {
    for (const SignOffRow& pair : kSignOff) {
        const CaseInputRow& name = kCaseInputs[static_cast<std::size_t>(pair.name)];
        const CaseInputRow& date = kCaseInputs[static_cast<std::size_t>(pair.date)];
        if (name.signs != pair.name || date.signs != pair.name || date.check != InputCheck::Date) return false;
    }
    return true;
}
static_assert(SignOffPaired(), "each name of the sign-off has its date");

constexpr bool TitleBlockApart() {
    for (const CaseInput input : kTitleBlock) {
        const CaseInputRow& row = kCaseInputs[static_cast<std::size_t>(input)];
        if (row.signs || row.check != InputCheck::Text) return false;
    }
    return true;
}
static_assert(TitleBlockApart(), "the title block holds free text, apart from the sign-off");

// A row the IEC calculation takes reads a number or a word, names the input
// its stops name, and no other row names the same.
constexpr bool OptionsRead() {
    for (std::size_t i = 0; i < kCaseInputs.size(); ++i) {
        const CaseInputRow& row = kCaseInputs[i];
        const bool option = !std::holds_alternative<std::monostate>(row.option);
        if (option != (row.check == InputCheck::Iec || row.check == InputCheck::Rating)) return false;
        if (option == (row.reading == Reading::Text)) return false;
        // By its advice: a function's address is no constant expression
        // where the sanitizers keep null-pointer checks.
        if (row.reading == Reading::Number && row.range.advice == Said{} && row.check == InputCheck::Iec) return false;
        if (row.reading == Reading::Word && row.words.empty()) return false;
        for (std::size_t j = 0; j < i && option; ++j) {
            if (!std::holds_alternative<std::monostate>(kCaseInputs[j].option) && kCaseInputs[j].iec == row.iec) {
                return false;
            }
        }
    }
    return true;
}
static_assert(OptionsRead(), "each row the IEC calculation takes is read, and names an input of its own");

}  // namespace

const CaseInputRow* CaseInputRowOf(IecInput input) {
    for (const CaseInputRow& row : kCaseInputs) {
        if (!std::holds_alternative<std::monostate>(row.option) && row.iec == input) return &row;
    }
    return nullptr;
}

std::variant<IecOptions, IecInputStop> ReadIecOptions(const CaseInputTexts& texts, bool pair,
                                                      std::string_view separator, ReportStyle style) {
    IecOptions options;
    for (const CaseInputRow& row : kCaseInputs) {
        if (std::holds_alternative<std::monostate>(row.option) || !OnCase(row, pair)) continue;
        const IecInputText read = ReadInputText(row, texts[static_cast<std::size_t>(row.input)], separator);
        if (read.advice.empty()) {
            KeepOption(options, row, read.value);
        } else if (row.check != InputCheck::Rating) {
            const bool window = style == ReportStyle::Window;
            return IecInputStop{row.input, Say(window ? Said::WindowIecInput : Said::RowIecInput,
                                               {window ? LabelOf(row, pair) : ColumnOf(row, pair), read.advice})};
        }
    }
    return options;
}

bool IsIsoDate(std::string_view text) {
    text = Trimmed(text);
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    int fields[3] = {0, 0, 0};
    int field = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 4 || i == 7) {
            ++field;
            continue;
        }
        if (text[i] < '0' || text[i] > '9') return false;
        fields[field] = fields[field] * 10 + (text[i] - '0');
    }
    const int year = fields[0];
    const int month = fields[1];
    const int day = fields[2];
    if (month < 1 || month > 12 || day < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::string InputProblem(const CaseInputRow& row, std::string_view text) {
    if (row.check != InputCheck::Date || Trimmed(text).empty() || IsIsoDate(text)) return {};
    return Say(Said::WindowDateUnreadable, {row.label, Trimmed(text)});
}

namespace {

// What a file's reader or a locale would take for a number: a text that reads,
// or is merely too large.
bool ReadsAsNumber(std::string_view text, std::string_view separator) {
    const NumberOrFailure number = NumberFromText(text, separator);
    const auto* failure = std::get_if<CalcFailure>(&number);
    return failure == nullptr || *failure != CalcFailure::ConversionFailed;
}

std::string Exchanged(std::string_view text, std::string_view from, std::string_view to) {
    std::string exchanged;
    exchanged.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (text.substr(at, from.size()) == from) {
            exchanged += to;
            at += from.size();
        } else {
            exchanged += text[at++];
        }
    }
    return exchanged;
}

}  // namespace

std::string TextForFile(std::string_view typed, std::string_view separator) {
    if (separator.empty()) separator = ".";
    if (ReadsAsNumber(typed, separator))
        return separator == "." ? std::string(typed) : Exchanged(typed, separator, ".");
    // "12.5" typed where "," is the separator held no number; written as
    // typed it would read as 12.5 in the file, and "12,5" typed under "."
    // would read as 12.5 under a comma locale. Marked, neither can pass for
    // the number a run read or the window showed.
    const bool passes_for_number = ReadsAsNumber(typed, ".") || ReadsAsNumber(typed, ",");
    if (passes_for_number || typed.starts_with(kNotANumberMark)) return kNotANumberMark + std::string(typed);
    return std::string(typed);
}

std::string TextFromFile(std::string_view written, std::string_view separator) {
    if (separator.empty()) separator = ".";
    if (written.starts_with(kNotANumberMark)) {
        // Unmarked only where the text still holds no number: typed under
        // one locale and opened under another, it stays no number.
        const std::string_view typed = written.substr(1);
        return ReadsAsNumber(typed, separator) ? std::string(written) : std::string(typed);
    }
    if (separator == "." || !ReadsAsNumber(written, ".")) return std::string(written);
    return Exchanged(written, ".", separator);
}

std::string RatingProblem(const CaseInputRow& row, DutyProblem problem, std::string_view text,
                          std::string_view separator, std::string_view named, ReportStyle style) {
    const bool window = style == ReportStyle::Window;
    const RatingSentences& sentences = window ? row.window : row.row;
    switch (problem) {
        case DutyProblem::NoNumber: {
            const CalcStop stop{CalcFailure::ConversionFailed, {}};
            const InputState state{.text = text, .separator = separator, .source_ignored = false, .box_caption = {}};
            const std::string advice = MendingAdvice(stop, state, style);
            if (advice.empty()) return Say(sentences.no_number, {named});
            // As a field of the page: the row names the column, the window
            // keeps its sentence and adds the advice.
            if (window) return Say(Said::WindowSentenceThenAdvice, {Say(sentences.no_number, {named}), advice});
            return Say(Said::RowWithAdvice, {Say(Said::RowNotANumber, {named}), advice});
        }
        case DutyProblem::TooLarge: return Say(sentences.too_large, {named});
        case DutyProblem::NotPositive: return Say(sentences.not_positive, {named});
        case DutyProblem::NoCurrent: return Say(sentences.no_current, {named});
        case DutyProblem::TooSmall: return Say(sentences.too_small, {named});
    }
    return {};
}

}  // namespace calc
