// faultlevel-batch's command line read in-process: what each form of an
// option sets, and what is said about a wrong one. The program's own run of
// these (status, the --help pointer) is in batch_test.cpp.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "batch/command.h"
#include "batch/options.h"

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
        ParseCase{"OptionsAfterTheInput", {"in.csv", "-q", "--one-out"}, nullptr,
                  {.input = "in.csv", .one_out = true, .quiet = true}},
        ParseCase{"DashIsTheInput", {"-", "-o", "out.csv"}, nullptr, {.input = "-", .output = "out.csv"}},
        ParseCase{"DashOutputIsStandardOutput", {"--output", "-"}, nullptr, {}},
        ParseCase{"Cluster", {"-qVh"}, nullptr, {.quiet = true, .help = true, .version = true}},
        ParseCase{"ValueInTheCluster", {"-qoout.csv"}, nullptr, {.output = "out.csv", .quiet = true}},
        // A value is taken whatever it looks like, as getopt_long takes it.
        ParseCase{"ValueThatLooksLikeAnOption", {"-o", "--quiet"}, nullptr, {.output = "--quiet"}},
        ParseCase{"LongValueAfterEquals", {"--delimiter=tab"}, nullptr, {.delimiter = '\t'}},
        ParseCase{"LongValueNext", {"--delimiter", ";", "--decimal-comma"}, nullptr,
                  {.decimal_comma = true, .delimiter = ';'}},
        ParseCase{"ShortenedLong", {"--out=x.csv", "--q", "--one", "--dec", "--v"}, nullptr,
                  {.output = "x.csv", .decimal_comma = true, .one_out = true, .quiet = true, .version = true}},
        ParseCase{"Iec", {"--iec", "--one-out"}, nullptr, {.one_out = true, .iec = true}},
        ParseCase{"Fingerprint", {"in.csv", "--fingerprint", "-q"}, nullptr,
                  {.input = "in.csv", .fingerprint = true, .quiet = true}},
        ParseCase{"FingerprintShortened", {"--f"}, nullptr, {.fingerprint = true}},
        ParseCase{"FingerprintTakesNoValue", {"--fingerprint=yes"}, "option '--fingerprint' takes no value", {}},
        ParseCase{"AfterTheEndEverythingIsTheInput", {"--", "-q"}, nullptr, {.input = "-q"}},
        ParseCase{"DoubleDashOnlyOnce", {"--", "--"}, nullptr, {.input = "--"}},
        ParseCase{"Ambiguous", {"--o=x"}, "option '--o' is ambiguous: --output or --one-out?", {}},
        ParseCase{"EmptyLongName", {"--=x"},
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
        ParseCase{"EmptyDelimiter", {"--delimiter="},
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

}  // namespace
}  // namespace batch
