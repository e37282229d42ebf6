#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "calc/case_inputs.h"
#include "calc/catalogue.h"
#include "calc/iec60909.h"
#include "tests/row_names.h"

namespace calc {
namespace {

// The letter after "&" in a mnemonic, in lower case.
char MnemonicLetter(std::string_view mnemonic) {
    const std::size_t at = mnemonic.find('&');
    if (at == std::string_view::npos || at + 1 >= mnemonic.size()) return 0;
    return static_cast<char>(std::tolower(static_cast<unsigned char>(mnemonic[at + 1])));
}

// Each optional input of the IEC calculation has one row, named as the
// calculation names its column; the sheet window's fields of either kind of
// case have labels, mnemonics and columns of their own.
TEST(CaseInputs, EveryOptionalIecInputIsOneRow) {
    for (const IecInput input : kIecOptionalInputs) {
        const CaseInputRow* row = CaseInputRowOf(input);
        ASSERT_NE(row, nullptr) << IecInputName(input);
        EXPECT_EQ(row->check, InputCheck::Iec) << row->column;
        EXPECT_TRUE(row->fingerprint) << row->column;
        EXPECT_FALSE(row->description.empty()) << row->column;
        for (const bool pair : {false, true}) {
            EXPECT_EQ(OnCase(*row, pair) ? ColumnOf(*row, pair) : std::string_view(), IecColumnName(input, pair))
                << IecInputName(input) << (pair ? " (two)" : " (one)");
        }
    }
    EXPECT_EQ(CaseInputRowOf(IecInput::BreakingKa), &CaseInputRowOf(CaseInput::BreakingCurrent));
    EXPECT_EQ(CaseInputRowOf(IecInput::PrimaryVoltage), nullptr);

    for (const bool pair : {false, true}) {
        std::set<std::string_view> labels;
        std::set<std::string_view> columns;
        std::set<char> letters;
        for (const CaseInputRow& row : kCaseInputs) {
            if (!OnCase(row, pair)) continue;
            EXPECT_TRUE(labels.insert(LabelOf(row, pair)).second) << LabelOf(row, pair);
            EXPECT_TRUE(columns.insert(ColumnOf(row, pair)).second) << ColumnOf(row, pair);
            const char letter = MnemonicLetter(MnemonicOf(row, pair));
            EXPECT_NE(letter, 0) << MnemonicOf(row, pair);
            EXPECT_TRUE(letters.insert(letter).second) << MnemonicOf(row, pair) << " repeats '" << letter << "'";
            // The mnemonic is the label with its "&".
            std::string plain(MnemonicOf(row, pair));
            plain.erase(plain.find('&'), 1);
            EXPECT_EQ(plain, LabelOf(row, pair));
        }
    }
}

CaseInputTexts Texts(std::initializer_list<std::pair<CaseInput, std::string_view>> given) {
    CaseInputTexts texts{};
    for (const auto& [input, text] : given) texts[static_cast<std::size_t>(input)] = text;
    return texts;
}

// Every row's text reaches its own option, the breaking current with them.
TEST(CaseInputs, ReadIecOptionsFillsEachOptionFromItsRow) {
    const CaseInputTexts texts = Texts({{CaseInput::XrT1, "20"},
                                        {CaseInput::XrT2, "18,5"},
                                        {CaseInput::RxSource, "0,1"},
                                        {CaseInput::SourceMinMva, "1500"},
                                        {CaseInput::HvRatedKv, "132"},
                                        {CaseInput::LvRatedKv, "33"},
                                        {CaseInput::LvTolerancePct, "6"},
                                        {CaseInput::FrequencyHz, "60"},
                                        {CaseInput::TkS, "0,5"},
                                        {CaseInput::TMinS, "0,05"},
                                        {CaseInput::BreakerTauMs, "45"},
                                        {CaseInput::MakingKa, "80"},
                                        {CaseInput::BreakingCurrent, "31,5"},
                                        {CaseInput::Project, "12"}});
    const auto read = ReadIecOptions(texts, true, ",", ReportStyle::Window);
    ASSERT_TRUE(std::holds_alternative<IecOptions>(read)) << std::get<IecInputStop>(read).sentence;
    const IecOptions& o = std::get<IecOptions>(read);
    EXPECT_EQ(o.xr_t1, 20.0);
    EXPECT_EQ(o.xr_t2, 18.5);
    EXPECT_EQ(o.rx_source, 0.1);
    EXPECT_EQ(o.source_min_mva, 1500.0);
    EXPECT_EQ(o.hv_rated_kv, 132.0);
    EXPECT_EQ(o.lv_rated_kv, 33.0);
    EXPECT_EQ(o.lv_tolerance_pct, 6);
    EXPECT_EQ(o.frequency_hz, 60);
    EXPECT_EQ(o.tk_s, 0.5);
    EXPECT_EQ(o.t_min_s, 0.05);
    EXPECT_EQ(o.breaker_tau_ms, 45.0);
    EXPECT_EQ(o.making_ka, 80.0);
    EXPECT_EQ(o.breaking_ka, 31.5);

    // Empty (or blank) texts are the standard's defaults.
    const auto empty = ReadIecOptions(Texts({{CaseInput::TkS, "  "}}), true, ".", ReportStyle::Row);
    ASSERT_TRUE(std::holds_alternative<IecOptions>(empty));
    const IecOptions& defaults = std::get<IecOptions>(empty);
    EXPECT_FALSE(defaults.xr_t1 || defaults.tk_s || defaults.frequency_hz || defaults.breaking_ka);
}

// Each row the IEC calculation takes puts what it reads into its own member
// of the options and into no other: the rows, not a list beside them, fill
// the options.
TEST(CaseInputs, EachRowFillsItsOwnOption) {
    for (const CaseInputRow& row : kCaseInputs) {
        if (std::holds_alternative<std::monostate>(row.option)) continue;
        std::optional<double> value;
        for (const double candidate : {0.5, 6.0, 60.0}) {
            if (!value && (row.range.keeps == nullptr || row.range.keeps(candidate))) value = candidate;
        }
        ASSERT_TRUE(value) << row.column;
        const std::string text = TextFromNumber(*value, ".");
        CaseInputTexts texts{};
        texts[static_cast<std::size_t>(row.input)] = text;
        const auto read = ReadIecOptions(texts, true, ".", ReportStyle::Row);
        ASSERT_TRUE(std::holds_alternative<IecOptions>(read)) << row.column;
        for (const CaseInputRow& other : kCaseInputs) {
            const std::optional<double> expected = &other == &row ? value : std::nullopt;
            EXPECT_EQ(OptionValue(std::get<IecOptions>(read), other), expected) << row.column << " " << other.column;
        }
    }
}

struct StopCase {
    const char* name;
    bool pair;
    ReportStyle style;
    CaseInputTexts texts;
    std::optional<CaseInput> at;  // none: read
    std::string sentence;
};

class ReadIecOptionsStops : public testing::TestWithParam<StopCase> {};

TEST_P(ReadIecOptionsStops, NamesTheFirstBadInputWithItsAdvice) {
    const StopCase& c = GetParam();
    const auto read = ReadIecOptions(c.texts, c.pair, ".", c.style);
    if (!c.at) {
        EXPECT_TRUE(std::holds_alternative<IecOptions>(read)) << std::get<IecInputStop>(read).sentence;
        return;
    }
    ASSERT_TRUE(std::holds_alternative<IecInputStop>(read));
    const IecInputStop& stop = std::get<IecInputStop>(read);
    EXPECT_EQ(stop.input, *c.at);
    EXPECT_EQ(stop.sentence, c.sentence);
}

const std::string kPositive(SentenceOf(Said::IecPositive).text);
const std::string kUsePoint(SentenceOf(Said::IecUsePoint).text);
const std::string kNoUnit(SentenceOf(Said::IecNoUnit).text);
const std::string kFrequency(SentenceOf(Said::IecFrequency).text);
const std::string kTolerance(SentenceOf(Said::IecTolerance).text);

INSTANTIATE_TEST_SUITE_P(
    CaseInputs, ReadIecOptionsStops,
    testing::Values(
        StopCase{"WindowNamesTheOneTransformersField", false, ReportStyle::Window, Texts({{CaseInput::XrT1, "0"}}),
                 CaseInput::XrT1, "The field \u201cTransformer X/R\u201d cannot be used for IEC 60909. " + kPositive},
        StopCase{"WindowNamesTransformer1OfAPair", true, ReportStyle::Window, Texts({{CaseInput::XrT1, "12,5"}}),
                 CaseInput::XrT1, "The field \u201cTransformer 1 X/R\u201d cannot be used for IEC 60909. " + kUsePoint},
        StopCase{"RowNamesTheOneTransformersColumn", false, ReportStyle::Row, Texts({{CaseInput::XrT1, "0"}}),
                 CaseInput::XrT1, "the column xr_t cannot be used for IEC 60909: " + kPositive},
        StopCase{"RowNamesTransformer1OfAPair", true, ReportStyle::Row, Texts({{CaseInput::XrT1, "0"}}),
                 CaseInput::XrT1, "the column xr_t1 cannot be used for IEC 60909: " + kPositive},
        StopCase{"TheFirstInTheTablesOrder", true, ReportStyle::Row,
                 Texts({{CaseInput::MakingKa, "80 kA"}, {CaseInput::FrequencyHz, "55"}}), CaseInput::FrequencyHz,
                 "the column frequency_hz cannot be used for IEC 60909: " + kFrequency},
        StopCase{"UnitTyped", true, ReportStyle::Window, Texts({{CaseInput::MakingKa, "80 kA"}}), CaseInput::MakingKa,
                 "The field \u201cMaking current, kA\u201d cannot be used for IEC 60909. " + kNoUnit},
        StopCase{"Tolerance", false, ReportStyle::Window, Texts({{CaseInput::LvTolerancePct, "8"}}),
                 CaseInput::LvTolerancePct,
                 "The field \u201cLV tolerance, %\u201d cannot be used for IEC 60909. " + kTolerance},
        // What the case does not have is not read.
        StopCase{"Transformer2OnACaseOfOne", false, ReportStyle::Row, Texts({{CaseInput::XrT2, "x"}}), std::nullopt,
                 ""},
        // A breaking current that is no rating is the switchgear check's to report.
        StopCase{"BadBreakingCurrent", true, ReportStyle::Row, Texts({{CaseInput::BreakingCurrent, "25 kA"}}),
                 std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The sheet window labels every row's field with its mnemonic: no two may
// share a letter, or Alt and the letter would reach only the first.
TEST(CaseInputsTest, MnemonicsAreDistinct) {
    std::set<char> letters;
    for (const CaseInputRow& row : kCaseInputs) {
        const std::size_t at = row.mnemonic.find('&');
        ASSERT_NE(at, std::string_view::npos) << row.label;
        ASSERT_LT(at + 1, row.mnemonic.size()) << row.label;
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(row.mnemonic[at + 1])));
        EXPECT_TRUE(letters.insert(letter).second) << row.label << " repeats '" << letter << "'";
        std::string plain(row.mnemonic);
        plain.erase(at, 1);
        EXPECT_EQ(plain, row.label);
    }
}

struct DateCase {
    const char* text;
    bool date;
};

std::string DateName(const testing::TestParamInfo<DateCase>& info) {
    return test_rows::RowName(info.index, info.param.text);
}

class IsoDateTest : public testing::TestWithParam<DateCase> {};

TEST_P(IsoDateTest, ReadsYearMonthDayOnly) {
    EXPECT_EQ(IsIsoDate(GetParam().text), GetParam().date) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Dates, IsoDateTest,
    testing::Values(DateCase{"2026-12-13", true}, DateCase{" 2026-12-13\t", true}, DateCase{"2024-02-29", true},
                    DateCase{"2000-02-29", true}, DateCase{"1900-02-28", true}, DateCase{"2026-01-31", true},
                    DateCase{"1900-02-29", false}, DateCase{"2026-02-29", false}, DateCase{"2026-04-31", false},
                    DateCase{"2026-13-01", false}, DateCase{"2026-00-10", false}, DateCase{"2026-12-00", false},
                    DateCase{"13/12/2026", false}, DateCase{"13.12.2026", false}, DateCase{"2026-12-3", false},
                    DateCase{"2026-1-13", false}, DateCase{"20261213", false}, DateCase{"2026-12-13T10:00", false},
                    DateCase{"2026/12/13", false}, DateCase{"+026-12-13", false}, DateCase{"", false},
                    DateCase{"13 Dec 2026", false}),
    DateName);

struct ProblemCase {
    CaseInput input;
    const char* text;
    const char* problem;  // empty: none
};

std::string ProblemName(const testing::TestParamInfo<ProblemCase>& info) {
    return test_rows::RowName(info.index, std::string(CaseInputRowOf(info.param.input).column) + " " + info.param.text);
}

class InputProblemTest : public testing::TestWithParam<ProblemCase> {};

// A date it cannot read is named with its advice; an empty date and free
// text are no problem. The text itself is never changed here.
TEST_P(InputProblemTest, NamesTheFieldWithItsAdvice) {
    const ProblemCase& c = GetParam();
    EXPECT_EQ(InputProblem(CaseInputRowOf(c.input), c.text), c.problem);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, InputProblemTest,
    testing::Values(
        ProblemCase{CaseInput::PreparedOn, "2026-12-13", ""}, ProblemCase{CaseInput::CheckedOn, "", ""},
        ProblemCase{CaseInput::ApprovedOn, "   ", ""}, ProblemCase{CaseInput::Revision, "13/12/2026", ""},
        ProblemCase{CaseInput::PreparedBy, "13/12/2026", ""},
        ProblemCase{CaseInput::PreparedOn, "13/12/2026",
                    "\u201cPrepared on\u201d holds \u201c13/12/2026\u201d, which is not a date the sheet can read: "
                    "write it as year-month-day, such as 2026-12-13, or leave it empty for a line to write on."},
        ProblemCase{CaseInput::ApprovedOn, " 2026-02-30 ",
                    "\u201cApproved on\u201d holds \u201c2026-02-30\u201d, which is not a date the sheet can read: "
                    "write it as year-month-day, such as 2026-12-13, or leave it empty for a line to write on."}),
    ProblemName);

struct FileTextCase {
    const char* name;
    const char* typed;
    const char* typed_with;  // the separator it was typed with
    const char* in_file;
    const char* opened_with;  // the separator of the locale that opens it
    const char* opened;
};

void PrintTo(const FileTextCase& c, std::ostream* os) { *os << c.name; }

class FileTextTest : public testing::TestWithParam<FileTextCase> {};

// What the file holds, and what the page shows when another (or the same)
// locale opens it: a number keeps its value, and a text that held no number
// where it was typed never becomes one.
TEST_P(FileTextTest, NeverTurnsANonNumberIntoANumber) {
    const FileTextCase& c = GetParam();
    EXPECT_EQ(TextForFile(c.typed, c.typed_with), c.in_file);
    EXPECT_EQ(TextFromFile(c.in_file, c.opened_with), c.opened);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FileTextTest,
    testing::Values(FileTextCase{"CommaNumberOpenedUnderPoint", "12,5", ",", "12.5", ".", "12.5"},
                    FileTextCase{"PointNumberOpenedUnderComma", "12.5", ".", "12.5", ",", "12,5"},
                    FileTextCase{"PointUnderCommaStaysNoNumber", "12.5", ",", "'12.5", ".", "'12.5"},
                    FileTextCase{"PointUnderCommaBackUnderComma", "12.5", ",", "'12.5", ",", "12.5"},
                    FileTextCase{"CommaUnderPointStaysNoNumber", "12,5", ".", "'12,5", ",", "'12,5"},
                    FileTextCase{"CommaUnderPointBackUnderPoint", "12,5", ".", "'12,5", ".", "12,5"},
                    FileTextCase{"GroupedUnderComma", "1.500", ",", "'1.500", ",", "1.500"},
                    FileTextCase{"MarkTyped", "'x", ".", "''x", ".", "'x"},
                    FileTextCase{"PlainText", "10 %", ",", "10 %", ".", "10 %"},
                    FileTextCase{"Empty", "", ",", "", ".", ""},
                    FileTextCase{"TooLargeKeepsItsSeparator", "1,5e400", ",", "1.5e400", ",", "1,5e400"}),
    [](const auto& info) { return std::string(info.param.name); });

// The sign-off pairs each name with its date, and neither enters the
// fingerprint: signing a sheet does not make it another case.
TEST(CaseInputsTest, SignOffIsPairedAndOutsideTheFingerprint) {
    for (const SignOffRow& pair : kSignOff) {
        EXPECT_EQ(CaseInputRowOf(pair.date).signs, pair.name);
        EXPECT_EQ(CaseInputRowOf(pair.date).check, InputCheck::Date);
        EXPECT_FALSE(CaseInputRowOf(pair.name).fingerprint);
        EXPECT_FALSE(CaseInputRowOf(pair.date).fingerprint);
    }
    EXPECT_FALSE(CaseInputRowOf(CaseInput::Revision).fingerprint);
}

}  // namespace
}  // namespace calc
