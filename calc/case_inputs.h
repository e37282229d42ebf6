#pragma once

// The inputs of a case beyond the calculation's quantities: the title block of
// its sheet with its sign-off (who prepared, checked and approved it, and
// when), the switchgear's rated breaking current and the optional inputs of
// IEC 60909 (calc/iec60909.h). One row each, from
// which come the sheet window's fields, the case file's columns, the batch
// program's reading and its row message, and the sheet's line. A new input is
// a new row here, plus what uses its value.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "calc/catalogue.h"
#include "calc/iec60909.h"
#include "calc/questions.h"
#include "calc/report.h"

namespace calc {

enum class CaseInput {
    Project,
    Location,
    PreparedBy,
    CheckedBy,
    Reference,
    ApprovedBy,
    PreparedOn,
    CheckedOn,
    ApprovedOn,
    Revision,
    BreakingCurrent,
    // The optional inputs of IEC 60909, each empty for the standard's default.
    XrT1,
    XrT2,
    RxSource,
    SourceMinMva,
    HvRatedKv,
    LvRatedKv,
    LvTolerancePct,
    FrequencyHz,
    TkS,
    TMinS,
    BreakerTauMs,
    MakingKa,
};
inline constexpr std::size_t kCaseInputCount = static_cast<std::size_t>(CaseInput::MakingKa) + 1;

// How an input is checked: free text; a date, written year-month-day (ISO
// 8601, "2026-12-13"), which the sheet names with its advice when it cannot
// read it but keeps as typed; the switchgear's rating (a positive number in
// the row's unit, compared with the fault current; empty for no check); or an
// optional input of IEC 60909, read by ReadIecOptions (a number or a word in
// the row's range; empty for the standard's default).
enum class InputCheck { Text, Date, Rating, Iec };

// How an input's text is read: kept as typed; a number, as a field of the
// page reads one; or one of the row's words, its value the word's place
// among them.
enum class Reading { Text, Number, Word };

// The values a number input keeps, with the advice for one it does not keep.
// Each row has its own: a tap position may be negative, a duration not.
struct RangeRule {
    bool (*keeps)(double) = nullptr;  // none: every number
    Said advice{};
};

namespace range {
inline bool Positive(double x) { return std::isfinite(x) && x > 0; }
inline bool NotNegative(double x) { return std::isfinite(x) && x >= 0; }
inline bool Frequency(double x) { return x == 50 || x == 60; }
inline bool Tolerance(double x) { return x == 6 || x == 10; }
}  // namespace range

inline constexpr RangeRule kPositive{&range::Positive, Said::IecPositive};
inline constexpr RangeRule kNotNegative{&range::NotNegative, Said::IecNotNegative};

// Where an input's value goes in the options of IEC 60909: a number's member
// or a whole number's (a word's place, or 50 or 60); none for an input whose
// text is all there is (the notes hold it, by its CaseInput).
using OptionMember =
    std::variant<std::monostate, std::optional<double> IecOptions::*, std::optional<int> IecOptions::*>;

// The whole sentence for each way a rating can fail its check.
struct RatingSentences {
    Said no_number;
    Said too_large;
    Said not_positive;
    Said no_current;
    Said too_small;
};

struct CaseInputRow {
    CaseInput input;
    std::string_view label = {};        // the window's field: "Breaking current, kA"
    std::string_view mnemonic = {};     // the same with its mnemonic: "Breaking &current, kA"
    std::string_view column = {};       // in case files and the batch program: "breaking_ka"
    std::string_view unit = {};         // "kA"; empty for text
    std::string_view sheet_line = {};   // the sheet's name for it; empty where the title block shows it
    std::string_view description = {};  // the field's tool tip; empty for none
    InputCheck check = InputCheck::Text;
    // For a rating: the window's sentences (%1 the text as typed) and a row
    // message's (%1 the column).
    RatingSentences window{};
    RatingSentences row{};
    Reading reading = Reading::Text;
    std::span<const std::string_view> words = {};  // Reading::Word: the words it takes, in order
    RangeRule range = {};                          // Reading::Number
    // The value an empty field stands for, where it is a number of its own
    // (1 s), and the sheet's sentence that says the default was taken.
    std::optional<double> default_value = {};
    std::optional<Said> default_taken = {};
    bool fingerprint = false;  // enters the case's fingerprint
    IecInput iec = {};         // the input of the IEC calculation it holds, for its stops
    OptionMember option = {};  // where the IEC calculation takes its value
    // Where a case of one transformer names it otherwise (the transformer's
    // X/R): its label, mnemonic and column there. Empty: as above.
    std::string_view label_alone = {};
    std::string_view mnemonic_alone = {};
    std::string_view column_alone = {};
    bool pair_only = false;  // only a case of two transformers has it
    // A date of the sign-off: the name it dates ("Prepared on" dates
    // "Prepared by"); the row itself for a name that has a date.
    std::optional<CaseInput> signs = {};
};

inline constexpr RatingSentences kWindowRating{Said::WindowRatingNoNumber, Said::WindowRatingTooLarge,
                                               Said::WindowRatingNotPositive, Said::WindowRatingNoCurrent,
                                               Said::WindowRatingTooSmall};
inline constexpr RatingSentences kRowRating{Said::RowRatingNoNumber, Said::RowRatingTooLarge,
                                            Said::RowRatingNotPositive, Said::RowRatingNoCurrent,
                                            Said::RowRatingTooSmall};

// In the order of CaseInput, which is the order of the window's fields and of
// the case file's columns.
inline constexpr std::array<CaseInputRow, kCaseInputCount> kCaseInputs = {{
    {.input = CaseInput::Project, .label = "Project", .mnemonic = "&Project", .column = "project"},
    {.input = CaseInput::Location, .label = "Location", .mnemonic = "L&ocation", .column = "location"},
    {.input = CaseInput::PreparedBy,
     .label = "Prepared by",
     .mnemonic = "Prepared &by",
     .column = "prepared_by",
     .signs = CaseInput::PreparedBy},
    {.input = CaseInput::CheckedBy,
     .label = "Checked by",
     .mnemonic = "C&hecked by",
     .column = "checked_by",
     .signs = CaseInput::CheckedBy},
    {.input = CaseInput::Reference, .label = "Reference", .mnemonic = "&Reference", .column = "reference"},
    {.input = CaseInput::ApprovedBy,
     .label = "Approved by",
     .mnemonic = "&Approved by",
     .column = "approved_by",
     .signs = CaseInput::ApprovedBy},
    {.input = CaseInput::PreparedOn,
     .label = "Prepared on",
     .mnemonic = "Prepare&d on",
     .column = "prepared_on",
     .description = "The date the sheet was prepared, as year-month-day: 2026-12-13.",
     .check = InputCheck::Date,
     .signs = CaseInput::PreparedBy},
    {.input = CaseInput::CheckedOn,
     .label = "Checked on",
     .mnemonic = "Chec&ked on",
     .column = "checked_on",
     .description = "The date the sheet was checked, as year-month-day: 2026-12-13.",
     .check = InputCheck::Date,
     .signs = CaseInput::CheckedBy},
    {.input = CaseInput::ApprovedOn,
     .label = "Approved on",
     .mnemonic = "Approved o&n",
     .column = "approved_on",
     .description = "The date the sheet was approved, as year-month-day: 2026-12-13.",
     .check = InputCheck::Date,
     .signs = CaseInput::ApprovedBy},
    {.input = CaseInput::Revision, .label = "Revision", .mnemonic = "Re&vision", .column = "revision"},
    {.input = CaseInput::BreakingCurrent,
     .label = "Breaking current, kA",
     .mnemonic = "Breaking &current, kA",
     .column = "breaking_ka",
     .unit = "kA",
     .sheet_line = "Rated short-circuit breaking current",
     .description = "The rated short-circuit breaking current of the switchgear at the secondary bus, in kA; empty "
                    "for no switchgear check.",
     .check = InputCheck::Rating,
     .window = kWindowRating,
     .row = kRowRating,
     .reading = Reading::Number,
     .range = kPositive,
     .fingerprint = true,
     .iec = IecInput::BreakingKa,
     .option = &IecOptions::breaking_ka},
    {.input = CaseInput::XrT1,
     .label = "Transformer 1 X/R",
     .mnemonic = "Transformer 1 &X/R",
     .column = "xr_t1",
     .description = "The reactance over the resistance of transformer 1's short-circuit impedance; empty when "
                    "unknown: its resistance is then taken as zero, and IEC 60909 gives no peak, DC or thermal "
                    "figure.",
     .check = InputCheck::Iec,
     .reading = Reading::Number,
     .range = kPositive,
     .default_taken = Said::IecDefaultXr,
     .fingerprint = true,
     .iec = IecInput::XrT1,
     .option = &IecOptions::xr_t1,
     .label_alone = "Transformer X/R",
     .mnemonic_alone = "Transformer &X/R",
     .column_alone = "xr_t"},
    {.input = CaseInput::XrT2,
     .label = "Transformer 2 X/R",
     .mnemonic = "Transformer &2 X/R",
     .column = "xr_t2",
     .description = "The reactance over the resistance of transformer 2's short-circuit impedance; empty when "
                    "unknown: its resistance is then taken as zero, and IEC 60909 gives no peak, DC or thermal "
                    "figure.",
     .check = InputCheck::Iec,
     .reading = Reading::Number,
     .range = kPositive,
     .default_taken = Said::IecDefaultXr,
     .fingerprint = true,
     .iec = IecInput::XrT2,
     .option = &IecOptions::xr_t2,
     .pair_only = true},
    {.input = CaseInput::RxSource,
     .label = "Source R/X",
     .mnemonic = "So&urce R/X",
     .column = "rx_source",
     .description = "The resistance over the reactance of the source impedance; empty for IEC 60909's default, "
                    "X = 0.995 Z and R = 0.1 X.",
     .check = InputCheck::Iec,
     .reading = Reading::Number,
     .range = kNotNegative,
     .default_taken = Said::IecDefaultRx,
     .fingerprint = true,
     .iec = IecInput::RxSource,
     .option = &IecOptions::rx_source},
    {.input = CaseInput::SourceMinMva,
     .label = "Minimum source level, MVA",
     .mnemonic = "&Minimum source level, MVA",
     .column = "source_min_mva",
     .unit = "MVA",
     .description = "The source's minimum short-circuit level, in MVA, for IEC 60909's minimum current; empty "
                    "for the page's source level.",
     .check = InputCheck::Iec,
     .reading = Reading::Number,
     .range = kPositive,
     .default_taken = Said::IecDefaultSourceMin,
     .fingerprint = true,
     .iec = IecInput::SourceMinMva,
     .option = &IecOptions::source_min_mva},
    {.input = CaseInput::HvRatedKv,
     .label = "HV rated voltage, kV",
     .mnemonic = "HV rated volta&ge, kV",
     .column = "hv_rated_kv",
     .unit = "kV",
     .description = "The rated voltage of the transformers' high-voltage winding, in kV; empty for the primary "
                    "bus voltage.",
     .check = InputCheck::Iec,
     .reading = Reading::Number,
     .range = kPositive,
     .default_taken = Said::IecDefaultHvRated,
     .fingerprint = true,
     .iec = IecInput::HvRatedKv,
     .option = &IecOptions::hv_rated_kv},
    {.input = CaseInput::LvRatedKv,
     .label = "LV rated voltage, kV",
     .mnemonic = "&LV rated voltage, kV",
     .column = "lv_rated_kv",
     .unit = "kV",
     .description = "The rated voltage of the transformers' low-voltage winding, in kV; empty for the secondary "
                    "bus voltage.",
     .check = InputCheck::Iec,
     .reading = Reading::Number,
     .range = kPositive,
     .default_taken = Said::IecDefaultLvRated,
     .fingerprint = true,
     .iec = IecInput::LvRatedKv,
     .option = &IecOptions::lv_rated_kv},
    {.input = CaseInput::LvTolerancePct,
     .label = "LV tolerance, %",
     .mnemonic = "LV &tolerance, %",
     .column = "lv_tolerance_pct",
     .unit = "%",
     .description = "The voltage tolerance of a secondary bus at 1 kV or below, 6 or 10 (+6 % or +10 %), which "
                    "chooses IEC 60909's voltage factor; empty for 10. Not read above 1 kV.",
     .check = InputCheck::Iec,
     .reading = Reading::Number,
     .range = {&range::Tolerance, Said::IecTolerance},
     .default_value = 10,
     .default_taken = Said::IecDefaultTolerance,
     .fingerprint = true,
     .iec = IecInput::LvTolerancePct,
     .option = &IecOptions::lv_tolerance_pct},
    {.input = CaseInput::FrequencyHz,
     .label = "Frequency, Hz",
     .mnemonic = "Fre&quency, Hz",
     .column = "frequency_hz",
     .unit = "Hz",
     .description = "The system frequency, 50 or 60 Hz; empty for 50.",
     .check = InputCheck::Iec,
     .reading = Reading::Number,
     .range = {&range::Frequency, Said::IecFrequency},
     .default_value = 50,
     .default_taken = Said::IecDefaultFrequency,
     .fingerprint = true,
     .iec = IecInput::FrequencyHz,
     .option = &IecOptions::frequency_hz},
    {.input = CaseInput::TkS,
     .label = "Fault duration, s",
     .mnemonic = "&Fault duration, s",
     .column = "tk_s",
     .unit = "s",
     .description = "The duration of the short circuit, in s, for IEC 60909's thermal equivalent current; empty "
                    "for 1 s.",
     .check = InputCheck::Iec,
     .reading = Reading::Number,
     .range = kPositive,
     .default_value = 1,
     .default_taken = Said::IecDefaultTk,
     .fingerprint = true,
     .iec = IecInput::TkS,
     .option = &IecOptions::tk_s},
    {.input = CaseInput::TMinS,
     .label = "Contact parting time, s",
     .mnemonic = "Contact part&ing time, s",
     .column = "t_min_s",
     .unit = "s",
     .description = "The breaker's minimum time to contact parting, in s, for the DC component at parting; empty "
                    "for no DC figure.",
     .check = InputCheck::Iec,
     .reading = Reading::Number,
     .range = kNotNegative,
     .default_taken = Said::IecDefaultTMin,
     .fingerprint = true,
     .iec = IecInput::TMinS,
     .option = &IecOptions::t_min_s},
    {.input = CaseInput::BreakerTauMs,
     .label = "Breaker DC time constant, ms",
     .mnemonic = "Breaker DC time con&stant, ms",
     .column = "breaker_tau_ms",
     .unit = "ms",
     .description = "The breaker's rated DC time constant, in ms; empty for 45 ms, the standard value of "
                    "IEC 62271-100.",
     .check = InputCheck::Iec,
     .reading = Reading::Number,
     .range = kPositive,
     .default_value = 45,
     .default_taken = Said::IecDefaultBreakerTau,
     .fingerprint = true,
     .iec = IecInput::BreakerTauMs,
     .option = &IecOptions::breaker_tau_ms},
    {.input = CaseInput::MakingKa,
     .label = "Making current, kA",
     .mnemonic = "Making curr&ent, kA",
     .column = "making_ka",
     .unit = "kA",
     .description = "The switchgear's rated short-circuit making current, in kA peak; empty for 2.5 times the "
                    "breaking current at 50 Hz, 2.6 times at 60 Hz.",
     .check = InputCheck::Iec,
     .reading = Reading::Number,
     .range = kPositive,
     .default_taken = Said::IecDefaultMaking,
     .fingerprint = true,
     .iec = IecInput::MakingKa,
     .option = &IecOptions::making_ka},
}};

constexpr const CaseInputRow& CaseInputRowOf(CaseInput input) { return kCaseInputs[static_cast<std::size_t>(input)]; }

// The value an empty field of the row stands for; only for a row that has one.
constexpr double DefaultOf(CaseInput input) { return CaseInputRowOf(input).default_value.value(); }

// The optional inputs of IEC 60909 in the rows' order, which is the order of
// the batch program's columns.
inline constexpr std::size_t kIecOptionalCount = [] {
    std::size_t count = 0;
    for (const CaseInputRow& row : kCaseInputs) count += row.check == InputCheck::Iec ? 1 : 0;
    return count;
}();
inline constexpr std::array<IecInput, kIecOptionalCount> kIecOptionalInputs = [] {
    std::array<IecInput, kIecOptionalCount> inputs{};
    std::size_t at = 0;
    for (const CaseInputRow& row : kCaseInputs) {
        if (row.check == InputCheck::Iec) inputs[at++] = row.iec;
    }
    return inputs;
}();

// Whether a case of one transformer (pair false) or of two has the input, and
// its label, mnemonic and column there.
constexpr bool OnCase(const CaseInputRow& row, bool pair) { return pair || !row.pair_only; }
constexpr std::string_view LabelOf(const CaseInputRow& row, bool pair) {
    return pair || row.label_alone.empty() ? row.label : row.label_alone;
}
constexpr std::string_view MnemonicOf(const CaseInputRow& row, bool pair) {
    return pair || row.mnemonic_alone.empty() ? row.mnemonic : row.mnemonic_alone;
}
constexpr std::string_view ColumnOf(const CaseInputRow& row, bool pair) {
    return pair || row.column_alone.empty() ? row.column : row.column_alone;
}

// The row that holds an input of the IEC calculation (an optional one, or the
// breaking current); none for the page's own inputs.
const CaseInputRow* CaseInputRowOf(IecInput input);

// A case's inputs as typed, by CaseInput; empty where not given.
using CaseInputTexts = std::array<std::string_view, kCaseInputCount>;

// An optional input of IEC 60909 that cannot be used: its row, and the whole
// sentence that names it (the field's label in the window, the column in a
// batch row) with the advice that mends it.
struct IecInputStop {
    CaseInput input;
    std::string sentence;
};

// The options of IEC 60909 from a case's texts, read with `separator`: each
// row with an option that the case has (by `pair`), an empty one the
// standard's default; the breaking current when it reads as a rating (one
// that does not is the switchgear check's to report). Otherwise the first
// optional input, in the table's order, that cannot be used.
std::variant<IecOptions, IecInputStop> ReadIecOptions(const CaseInputTexts& texts, bool pair,
                                                      std::string_view separator, ReportStyle style);
// The title block: what the sheet is about and which issue of it this is, in
// the order the sheet and its window give them.
inline constexpr std::array<CaseInput, 4> kTitleBlock = {CaseInput::Project, CaseInput::Location, CaseInput::Reference,
                                                         CaseInput::Revision};

// The sign-off's names in the order they sign: who prepared, checked and
// approved the sheet, each with the row of its date.
struct SignOffRow {
    CaseInput name;
    CaseInput date;
};
inline constexpr std::array<SignOffRow, 3> kSignOff = {{{CaseInput::PreparedBy, CaseInput::PreparedOn},
                                                        {CaseInput::CheckedBy, CaseInput::CheckedOn},
                                                        {CaseInput::ApprovedBy, CaseInput::ApprovedOn}}};

// Whether `text`, blanks around it aside, is a date of the calendar written
// year-month-day with four, two and two digits ("2026-12-13").
bool IsIsoDate(std::string_view text);

// The reading of a row's text in the run's decimal separator (empty: the C
// library's): a number in the row's range, or one of its words. An empty text
// (blanks only) is the default: no value and no advice. A refused text gets
// the advice that mends it.
IecInputText ReadInputText(const CaseInputRow& row, std::string_view text, std::string_view separator);

// Keeps a value read for the row in its member of the options.
void KeepOption(IecOptions& options, const CaseInputRow& row, std::optional<double> value);
// The row's value in the options, as a number; none where it is empty.
std::optional<double> OptionValue(const IecOptions& options, const CaseInputRow& row);

// Why a row's text fails its check, in the window's words, naming the field
// by its label; empty when it passes (a date read, an empty field, free
// text). A rating is checked against the fault current: see RatingProblem.
std::string InputProblem(const CaseInputRow& row, std::string_view text);

// A text as the case file writes it: a number typed with the locale's
// separator written with "."; a text that holds no number here but would
// read as one with "." or "," ("12.5" typed where "," is the separator), or
// that starts with the mark, behind kNotANumberMark; any other text as typed.
// So no text the locale cannot read becomes one that another locale reads as
// a number. The fingerprint takes inputs so, so that a case reopened under
// another locale keeps it.
inline constexpr char kNotANumberMark = '\'';
std::string TextForFile(std::string_view typed, std::string_view separator);
// The text TextForFile wrote, as the locale with `separator` types it: a
// number with that separator; a marked text unmarked unless it would then
// read as a number there.
std::string TextFromFile(std::string_view written, std::string_view separator);

// Why a rating fails its check, in the row's words, and the advice a field of
// the page would get where it helps (the other decimal separator, a unit typed
// with the number): `text` is the rating as typed, read with `separator`;
// `named` is the text (window) or the column (row).
std::string RatingProblem(const CaseInputRow& row, DutyProblem problem, std::string_view text,
                          std::string_view separator, std::string_view named, ReportStyle style);

}  // namespace calc
