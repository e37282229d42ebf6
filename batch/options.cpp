#include "batch/options.h"

namespace batch {

namespace {

constexpr const char* kHelp = R"(Usage: faultlevel-batch [OPTIONS] [INPUT]
Computes the three-phase fault level of every case (row) of a CSV file, with
the digits the window shows for the same inputs.

Reads INPUT, or standard input when INPUT is "-" or absent, and writes CSV to
standard output.

Options:
  -o, --output FILE    write to FILE instead; it is replaced only when the run
                       ends with status 0 or 1
      --decimal-comma  numbers are read and written with "," and the delimiter
                       is ";"
      --delimiter C    the field delimiter C (default ","; "tab" for a tab)
      --help           show this help and exit
      --version        show the version and exit
      --               end of the options

Columns, named by the header (the first line):
  always                 primary_kv, source_mva, secondary_kv,
                         and optionally ignore_source (1 ticked; 0 or empty not)
  one transformer        rating_mva, impedance_pct
  two in parallel        rating1_mva, impedance1_pct, rating2_mva, impedance2_pct
Other columns are passed through. Added (or filled where the input has them):
  one transformer        fault_mva, secondary_ka, primary_ka, status, message
  two in parallel        fault_mva, secondary_ka, t1_secondary_ka, t1_primary_ka,
                         t2_secondary_ka, t2_primary_ka, status, message

Exit status: 0 every case ok; 1 at least one case stopped (its status and
message say why); 2 a usage error or an input that cannot be read.
)";

// The delimiter's text as given: one ASCII character that cannot be part of a
// number or a quote, or "tab" / "\t" for a tab.
std::optional<char> DelimiterOf(std::string_view text) {
    if (text == "tab" || text == "\\t") return '\t';
    if (text.size() != 1) return std::nullopt;
    const unsigned char c = static_cast<unsigned char>(text[0]);
    const bool letter_or_digit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (c >= 0x80 || (c < 0x20 && c != '\t') || c == 0x7f || c == '"' || letter_or_digit) {
        return std::nullopt;
    }
    return static_cast<char>(c);
}

}  // namespace

std::optional<std::string> ParseArguments(int argc, char** argv, Arguments& arguments) {
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // The next argument, the option's value.
        const auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string_view(argv[++i]);
        };
        if (options_ended || argument == "-" || !argument.starts_with("-")) {
            if (arguments.input) return "more than one input: '" + std::string(argument) + "'";
            arguments.input = std::string(argument);
        } else if (argument == "--") {
            options_ended = true;
        } else if (argument == "--help") {
            arguments.help = true;
        } else if (argument == "--version") {
            arguments.version = true;
        } else if (argument == "--decimal-comma") {
            arguments.decimal_comma = true;
        } else if (argument == "-o" || argument == "--output" || argument.starts_with("--output=") ||
                   (argument.starts_with("-o") && !argument.starts_with("--"))) {
            std::optional<std::string_view> file;
            if (argument.starts_with("--output=")) {
                file = argument.substr(9);
            } else if (argument.size() > 2 && argument[1] == 'o') {
                file = argument.substr(2);
            } else {
                file = value();
            }
            if (!file || file->empty()) return "option '" + std::string(argument) + "' needs a file name";
            arguments.output = std::string(*file);
        } else if (argument == "--delimiter" || argument.starts_with("--delimiter=")) {
            std::optional<std::string_view> text =
                argument == "--delimiter" ? value() : argument.substr(12);
            if (!text) return "option '--delimiter' needs a character";
            const std::optional<char> delimiter = DelimiterOf(*text);
            if (!delimiter) {
                return "the delimiter '" + std::string(*text) +
                       "' is not one ASCII character other than a letter, a digit, a quote or a "
                       "line break";
            }
            arguments.delimiter = delimiter;
        } else {
            return "unknown option '" + std::string(argument) + "'";
        }
    }
    return std::nullopt;
}

std::string_view HelpText() { return kHelp; }

}  // namespace batch
