// faultlevel-batch's command line read in-process: what each form of an
// option sets, and what is said about a wrong one. The program's own run of
// these (status, the --help pointer) is in batch_test.cpp.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/command.h"
#include "batch/options.h"
#include "calc/case_inputs.h"

namespace batch {
namespace {

struct ParseCase {
    const char* name;
    std::vector<std::string> arguments;  // after the program's name
    const char* wrong;                   // the message, or nullptr for none
    Arguments expected;                  // when well formed
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParseArgumentsTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseArgumentsTest, ReadsEachFormOfTheOptions) {
    const ParseCase& c = GetParam();
    std::vector<std::string> storage = {"faultlevel-batch"};
    storage.insert(storage.end(), c.arguments.begin(), c.arguments.end());
    std::vector<char*> argv;
    for (std::string& a : storage) argv.push_back(a.data());
    argv.push_back(nullptr);
    Arguments arguments;
    const std::optional<std::string> wrong = ParseArguments(static_cast<int>(storage.size()), argv.data(), arguments);
    if (c.wrong != nullptr) {
        EXPECT_EQ(wrong, std::optional<std::string>(c.wrong));
        return;
    }
    ASSERT_EQ(wrong, std::nullopt);
    EXPECT_EQ(arguments.input, c.expected.input);
    EXPECT_EQ(arguments.output, c.expected.output);
    EXPECT_EQ(arguments.decimal_comma, c.expected.decimal_comma);
    EXPECT_EQ(arguments.delimiter, c.expected.delimiter);
    EXPECT_EQ(arguments.one_out, c.expected.one_out);
    EXPECT_EQ(arguments.iec, c.expected.iec);
    EXPECT_EQ(arguments.fingerprint, c.expected.fingerprint);
    EXPECT_EQ(arguments.quiet, c.expected.quiet);
    EXPECT_EQ(arguments.help, c.expected.help);
    EXPECT_EQ(arguments.version, c.expected.version);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, ParseArgumentsTest,
    testing::Values(
        ParseCase{"Nothing", {}, nullptr, {}},
        ParseCase{"OptionsAfterTheInput",
                  {"in.csv", "-q", "--one-out"},
                  nullptr,
                  {.input = "in.csv", .one_out = true, .quiet = true}},
        ParseCase{"DashIsTheInput", {"-", "-o", "out.csv"}, nullptr, {.input = "-", .output = "out.csv"}},
        ParseCase{"DashOutputIsStandardOutput", {"--output", "-"}, nullptr, {}},
        ParseCase{"Cluster", {"-qVh"}, nullptr, {.quiet = true, .help = true, .version = true}},
        ParseCase{"ValueInTheCluster", {"-qoout.csv"}, nullptr, {.output = "out.csv", .quiet = true}},
        // A value is taken whatever it looks like, as getopt_long takes it.
        ParseCase{"ValueThatLooksLikeAnOption", {"-o", "--quiet"}, nullptr, {.output = "--quiet"}},
        ParseCase{"LongValueAfterEquals", {"--delimiter=tab"}, nullptr, {.delimiter = '\t'}},
        ParseCase{"LongValueNext",
                  {"--delimiter", ";", "--decimal-comma"},
                  nullptr,
                  {.decimal_comma = true, .delimiter = ';'}},
        ParseCase{"ShortenedLong",
                  {"--out=x.csv", "--q", "--one", "--dec", "--v"},
                  nullptr,
                  {.output = "x.csv", .decimal_comma = true, .one_out = true, .quiet = true, .version = true}},
        ParseCase{"Iec", {"--iec", "--one-out"}, nullptr, {.one_out = true, .iec = true}},
        ParseCase{"Fingerprint",
                  {"in.csv", "--fingerprint", "-q"},
                  nullptr,
                  {.input = "in.csv", .fingerprint = true, .quiet = true}},
        ParseCase{"FingerprintShortened", {"--f"}, nullptr, {.fingerprint = true}},
        ParseCase{"FingerprintTakesNoValue", {"--fingerprint=yes"}, "option '--fingerprint' takes no value", {}},
        ParseCase{"AfterTheEndEverythingIsTheInput", {"--", "-q"}, nullptr, {.input = "-q"}},
        ParseCase{"DoubleDashOnlyOnce", {"--", "--"}, nullptr, {.input = "--"}},
        ParseCase{"Ambiguous", {"--o=x"}, "option '--o' is ambiguous: --output or --one-out?", {}},
        ParseCase{"EmptyLongName",
                  {"--=x"},
                  "option '--' is ambiguous: --output or --quiet or --decimal-comma or --delimiter or --one-out or "
                  "--iec or --fingerprint or --help or --version?",
                  {}},
        ParseCase{"UnknownLong", {"--frobnicate"}, "unknown option '--frobnicate'", {}},
        ParseCase{"UnknownShortInACluster", {"-qz"}, "unknown option '-z'", {}},
        ParseCase{"UnknownShortNotAscii", {"-\u00e9"}, "unknown option '-\u00e9'", {}},
        // A stray continuation byte belongs to no character before it.
        ParseCase{"UnknownShortBeforeAStrayByte", {"-&\xa5"}, "unknown option '-&'", {}},
        ParseCase{"ValueForAFlagShortened", {"--ver=1"}, "option '--ver' takes no value", {}},
        ParseCase{"MissingValueShortened", {"--delim"}, "option '--delim' needs a character", {}},
        ParseCase{"MissingValueInACluster", {"-qo"}, "option '-o' needs a file name", {}},
        ParseCase{"EmptyFileName", {"-o", ""}, "option '-o' needs a file name", {}},
        ParseCase{"EmptyDelimiter",
                  {"--delimiter="},
                  "the delimiter '' is not one ASCII character other than a letter, a digit, a quote or a line "
                  "break",
                  {}},
        ParseCase{"SecondInput", {"a.csv", "-q", "b.csv"}, "more than one input: 'b.csv'", {}},
        ParseCase{"FirstWrongOneIsSaid", {"--frobnicate", "-x"}, "unknown option '--frobnicate'", {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct DeviceCase {
    const char* name;
    const char* file;
    const char* device;  // empty: none
};

void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.name; }

class DeviceNameTest : public testing::TestWithParam<DeviceCase> {};

// The names Windows keeps for devices in every folder, with any extension,
// in any case; the program refuses them there (but -o NUL).
TEST_P(DeviceNameTest, FindsTheDeviceWhateverItsFolderAndExtension) {
    const DeviceCase& c = GetParam();
    EXPECT_EQ(WindowsDeviceName(c.file).value_or(""), c.device);
}

INSTANTIATE_TEST_SUITE_P(
    Names, DeviceNameTest,
    testing::Values(DeviceCase{"Nul", "NUL", "NUL"}, DeviceCase{"NulWithExtension", "nul.csv", "NUL"},
                    DeviceCase{"AuxInAFolder", "sub\\Aux.csv", "AUX"}, DeviceCase{"ComOne", "com1.csv", "COM1"},
                    DeviceCase{"LptNine", "C:/x/LPT9", "LPT9"}, DeviceCase{"Con", "con.tar.gz", "CON"},
                    DeviceCase{"PrnWithBlankBeforeTheDot", "prn .csv", "PRN"},
                    DeviceCase{"ComZeroIsAFile", "com0.csv", ""}, DeviceCase{"ComTenIsAFile", "com10.csv", ""},
                    DeviceCase{"LongerNameIsAFile", "auxiliary.csv", ""}, DeviceCase{"FolderNamedNul", "nul/x.csv", ""},
                    DeviceCase{"Ordinary", "cases.csv", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A name is shown with its control characters escaped, so that a line feed
// in it cannot split a message; anything else, UTF-8 included, as it is.
TEST(ShownName, EscapesControlCharactersOnly) {
    EXPECT_EQ(ShownName("two\nlines.csv"), "two\\nlines.csv");
    EXPECT_EQ(ShownName("a\rb\tc\x01\x7f.csv"), "a\\rb\\tc\\x01\\x7f.csv");
    EXPECT_EQ(ShownName("\u03a3 C:\\x.csv"), "\u03a3 C:\\x.csv");
}

// The optional columns of IEC 60909 are the case-input rows; --help, the
// manual page and the README name them by hand, so each must name every one,
// in the rows' order, and say the default of each that has a number for one.
std::vector<std::string> OptionalColumns() {
    std::vector<std::string> columns;
    for (const calc::CaseInputRow& row : calc::kCaseInputs) {
        if (row.check != calc::InputCheck::Iec) continue;
        if (!row.column_alone.empty()) columns.emplace_back(row.column_alone);
        columns.emplace_back(row.column);
    }
    return columns;
}

std::string DefaultText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string FileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool NamePart(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

// Where `name` stands at or after `from`, not as a part of a longer name.
std::size_t FindName(std::string_view text, std::string_view name, std::size_t from) {
    for (std::size_t at = text.find(name, from); at != std::string_view::npos; at = text.find(name, at + 1)) {
        const bool starts = at == 0 || !NamePart(name.front()) || !NamePart(text[at - 1]);
        const bool ends =
            at + name.size() == text.size() || !NamePart(name.back()) || !NamePart(text[at + name.size()]);
        if (starts && ends) return at;
    }
    return std::string_view::npos;
}

// Each column, as `written` writes it, after the one before; and, where
// `default_words` is given, each row's number default between its column and
// the next.
void ExpectColumnsInOrder(const std::string& where, std::string_view text, const std::string& before,
                          const std::string& after, const std::string& default_words) {
    const std::vector<std::string> columns = OptionalColumns();
    std::vector<std::size_t> places;
    std::size_t from = 0;
    for (const std::string& column : columns) {
        const std::size_t at = FindName(text, before + column + after, from);
        ASSERT_NE(at, std::string_view::npos) << where << " does not name " << column << " after the one before";
        places.push_back(at);
        from = at + 1;
    }
    if (default_words.empty()) return;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const calc::CaseInputRow* row = nullptr;
        for (const calc::CaseInputRow& r : calc::kCaseInputs) {
            if (r.column == columns[i] || r.column_alone == columns[i]) row = &r;
        }
        ASSERT_NE(row, nullptr);
        if (!row->default_value) continue;
        const std::size_t end = i + 1 < columns.size() ? places[i + 1] : text.size();
        const std::string_view part = text.substr(places[i], end - places[i]);
        const std::string said = default_words + DefaultText(*row->default_value);
        EXPECT_NE(FindName(part, said, 0), std::string_view::npos)
            << where << " gives " << columns[i] << " no default \"" << said << "\"";
    }
}

TEST(OptionalColumns, HelpManualPageAndReadmeFollowTheRows) {
    const std::string_view help = HelpText();
    ExpectColumnsInOrder("--help", help.substr(help.find("read when present")), "", "", "");

    const std::filesystem::path source = FAULTLEVEL_SOURCE_DIR;
    const std::string manual = FileText(source / "batch" / "faultlevel-batch.1");
    const std::size_t list = manual.find("The optional input columns of IEC 60909");
    ASSERT_NE(list, std::string::npos);
    ExpectColumnsInOrder("the manual page", std::string_view(manual).substr(list), ".B ", "\n", "none: ");

    // The table is in README.md or one of docs/*.md: the one whose row names
    // the first optional column.
    const std::string first_row = "| `" + OptionalColumns().front() + "`";
    std::vector<std::filesystem::path> documents = {source / "README.md"};
    if (std::filesystem::is_directory(source / "docs")) {
        for (const auto& entry : std::filesystem::directory_iterator(source / "docs")) {
            if (entry.path().extension() == ".md") documents.push_back(entry.path());
        }
    }
    int tables = 0;
    for (const std::filesystem::path& document : documents) {
        const std::string text = FileText(document);
        for (std::size_t at = text.find(first_row); at != std::string::npos; at = text.find(first_row, at + 1)) {
            if (at != 0 && text[at - 1] != '\n') continue;
            // The table runs to the first line that is not one of its rows.
            std::size_t end = at;
            while (end < text.size() && text[end] == '|') {
                const std::size_t line_end = text.find('\n', end);
                end = line_end == std::string::npos ? text.size() : line_end + 1;
            }
            ++tables;
            ExpectColumnsInOrder(document.filename().string(), std::string_view(text).substr(at, end - at), "`", "`",
                                 "| ");
        }
    }
    EXPECT_EQ(tables, 1) << "the table of optional columns, in README.md or docs/*.md";
}

}  // namespace
}  // namespace batch
