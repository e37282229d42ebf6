#include "batch/options.h"

#include <getopt.h>

#include "batch/csv_cases.h"

namespace batch {

namespace {

constexpr const char* kHelp = R"(Usage: faultlevel-batch [OPTIONS] [INPUT]
Computes the three-phase fault level of every case (row) of a CSV file, with
the digits the window shows for the same inputs.

Reads INPUT, or standard input when INPUT is "-" or absent, and writes CSV to
standard output.

Options:
  -o, --output FILE    write to FILE instead ("-" for standard output); a file
                       is replaced only when the run ends with status 0 or 1,
                       a FIFO or a device is written as the run goes
  -q, --quiet          no progress line and no summary of the stopped cases
      --decimal-comma  numbers are read and written with "," and the delimiter
                       is ";"
      --delimiter C    the field delimiter C (default ","; "tab" for a tab)
      --one-out        two transformers in parallel: also the fault level and
                       current with each transformer alone (the other one out
                       of service), as one-transformer cases give them
  -h, --help           show this help and exit
  -V, --version        show the version and exit
      --               end of the options

Columns, named by the header (the first line):
  always                 primary_kv, source_mva, secondary_kv,
                         and optionally ignore_source (1 ticked; 0 or empty not)
                         and breaking_ka (the switchgear's rated breaking
                         current in kA; empty: no check)
  one transformer        rating_mva, impedance_pct
  two in parallel        rating1_mva, impedance1_pct, rating2_mva, impedance2_pct
Other columns are passed through. Added (or filled where the input has them):
  one transformer        fault_mva, secondary_ka, primary_ka, status, message
  two in parallel        fault_mva, secondary_ka, t1_secondary_ka, t1_primary_ka,
                         t2_secondary_ka, t2_primary_ka, status, message
  with --one-out         t1_alone_mva, t1_alone_ka, t2_alone_mva, t2_alone_ka
                         after the pair's results
  with breaking_ka       duty_pct (100 x secondary_ka / breaking_ka) and duty
                         (within or exceeds) before status; a breaking_ka
                         that is not a positive number stops the case with the
                         status BadBreakingCurrent

Exit status: 0 every case ok; 1 at least one case stopped (its status and
message say why; a line on standard error counts them and names the first);
2 a usage error or an input that cannot be read.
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

// Long options without a short form.
constexpr int kDecimalComma = 0x100;
constexpr int kDelimiter = 0x101;
constexpr int kOneOut = 0x102;

constexpr struct option kOptions[] = {
    {"output", required_argument, nullptr, 'o'},
    {"quiet", no_argument, nullptr, 'q'},
    {"decimal-comma", no_argument, nullptr, kDecimalComma},
    {"delimiter", required_argument, nullptr, kDelimiter},
    {"one-out", no_argument, nullptr, kOneOut},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// The option as the user wrote it, for messages: "-o" for a short one (also
// from a cluster such as "-qo"), else the long name as typed, without any
// "=value".
std::string OptionName(std::string_view typed, int option) {
    if (!typed.starts_with("--")) return "-" + std::string(1, static_cast<char>(option));
    return std::string(typed.substr(0, typed.find('=')));
}

bool TakesNoValue(int option) {
    for (const struct option* o = kOptions; o->name != nullptr; ++o) {
        if (o->val == option) return o->has_arg == no_argument;
    }
    return false;
}

// A long option getopt did not take: unknown, or the start of more than one
// (getopt accepts an unambiguous start, such as --out).
std::string UnknownLong(std::string_view typed) {
    const std::string_view name = std::string_view(typed).substr(2, typed.find('=') - 2);
    std::string matches;
    int count = 0;
    for (const struct option* o = kOptions; o->name != nullptr; ++o) {
        if (!std::string_view(o->name).starts_with(name)) continue;
        matches += std::string(count == 0 ? "" : " or ") + "--" + o->name;
        ++count;
    }
    if (count > 1) return "option '--" + std::string(name) + "' is ambiguous: " + matches + "?";
    return "unknown option '" + std::string(typed) + "'";
}

}  // namespace

std::optional<std::string> ParseArguments(int argc, char** argv, Arguments& arguments) {
    // "-" first: arguments that are not options come back in their place
    // (as option 1), so options may follow the input whatever
    // POSIXLY_CORRECT says. ":" next: a missing value is told apart from an
    // unknown option, and getopt prints nothing itself.
    constexpr const char* kShort = "-:o:qhV";
    ::optind = 0;  // a fresh scan, also for a second call
    ::opterr = 0;
    std::optional<std::string> output_given;  // as typed, "-" included
    const auto positional = [&](std::string_view argument) -> std::optional<std::string> {
        if (arguments.input) return "more than one input: '" + std::string(argument) + "'";
        arguments.input = std::string(argument);
        return std::nullopt;
    };
    for (;;) {
        const int option = ::getopt_long(argc, argv, kShort, kOptions, nullptr);
        if (option == -1) break;
        // The argument getopt has just read, as typed.
        const std::string typed = argv[::optind - 1];
        switch (option) {
            case 1:
                if (auto wrong = positional(::optarg)) return wrong;
                break;
            case 'o': {
                const std::string file = ::optarg;
                if (file.empty()) return "option '" + OptionName(typed, 'o') + "' needs a file name";
                if (output_given) {
                    return "the output is named twice ('" + *output_given + "' and '" + file +
                           "'): give -o once";
                }
                output_given = file;
                if (file != "-") arguments.output = file;
                break;
            }
            case 'q': arguments.quiet = true; break;
            case 'h': arguments.help = true; break;
            case 'V': arguments.version = true; break;
            case kDecimalComma: arguments.decimal_comma = true; break;
            case kOneOut: arguments.one_out = true; break;
            case kDelimiter: {
                const std::optional<char> delimiter = DelimiterOf(::optarg);
                if (!delimiter) {
                    return "the delimiter '" + std::string(::optarg) +
                           "' is not one ASCII character other than a letter, a digit, a quote or a "
                           "line break";
                }
                arguments.delimiter = delimiter;
                break;
            }
            case ':':
                if (::optopt == 'o') return "option '" + OptionName(typed, 'o') + "' needs a file name";
                return "option '" + OptionName(typed, ::optopt) + "' needs a character";
            default:  // '?'
                // optopt tells the three apart: 0 for an unknown long option,
                // a flag's own value for a value given to it, else the unknown
                // short one. (Inside a cluster such as "-xq", typed is still
                // the argument before.)
                if (::optopt == 0) return UnknownLong(typed);
                if (TakesNoValue(::optopt)) {
                    return "option '" + OptionName(typed, ::optopt) + "' takes no value";
                }
                return "unknown option '-" + std::string(1, static_cast<char>(::optopt)) + "'";
        }
    }
    // What follows "--".
    for (int i = ::optind; i < argc; ++i) {
        if (auto wrong = positional(argv[i])) return wrong;
    }
    if (arguments.delimiter) return DelimiterOptionProblem(*arguments.delimiter, arguments.decimal_comma ? "," : ".");
    return std::nullopt;
}

std::string_view HelpText() { return kHelp; }

}  // namespace batch
