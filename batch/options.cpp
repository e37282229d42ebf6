#include "batch/options.h"

#include "batch/csv_cases.h"
#include "calc/catalogue.h"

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
      --iec            also the currents of IEC 60909-0 (maximum, minimum, peak,
                       thermal, DC component), from the optional IEC columns
      --fingerprint    also each case's fingerprint, as its calculation sheet
                       prints it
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
  with --iec             iec_max_ka, iec_max_mva, iec_min_ka, iec_min_mva,
                         iec_min_one_out_ka (two in parallel), kappa, ip_ka,
                         ith_ka, tau_ms, idc_pct, ib_asym_ka, and with
                         breaking_ka iec_duty_pct, making_duty_pct, iec_duty
                         (within, close above 90 %, or exceeds), before
                         duty_pct; read when present: xr_t (or xr_t1, xr_t2),
                         rx_source, source_min_mva, hv_rated_kv, lv_rated_kv,
                         lv_tolerance_pct, frequency_hz, tk_s, t_min_s,
                         breaker_tau_ms, making_ka; one that cannot be used
                         stops the IEC figures with the status BadIecInput
  with breaking_ka       duty_pct (100 x secondary_ka / breaking_ka) and duty
                         (within or exceeds) before status; a breaking_ka
                         that is not a positive number stops the case with the
                         status BadBreakingCurrent
  with --fingerprint     fingerprint (10 hexadecimal digits: the sheet's for
                         the row's inputs, box, breaking_ka and this version)
                         after the other added columns, before status; filled
                         without the option in an earlier output that has it

Exit status: 0 every case ok; 1 at least one case stopped (its status and
message say why; a line on standard error counts them and names the first);
2 a usage error, an input that cannot be read, or an output that cannot be
written or is the input.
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
constexpr int kIec = 0x103;
constexpr int kFingerprint = 0x104;

struct LongOption {
    std::string_view name;
    bool takes_value;
    int option;  // the short form's letter, or one of the values above
};

constexpr LongOption kOptions[] = {
    {"output", true, 'o'},
    {"quiet", false, 'q'},
    {"decimal-comma", false, kDecimalComma},
    {"delimiter", true, kDelimiter},
    {"one-out", false, kOneOut},
    {"iec", false, kIec},
    {"fingerprint", false, kFingerprint},
    {"help", false, 'h'},
    {"version", false, 'V'},
};

// The short options: each one letter of the table, with the value of a long
// one that takes one.
const LongOption* ShortOption(char letter) {
    for (const LongOption& o : kOptions) {
        if (o.option == static_cast<unsigned char>(letter)) return &o;
    }
    return nullptr;
}

// The option named by what follows "--": the exact name, else the only one it
// is the start of (as --out for --output). Else what is wrong with it.
const LongOption* LongOptionNamed(std::string_view name, std::string& wrong) {
    for (const LongOption& o : kOptions) {
        if (o.name == name) return &o;
    }
    const LongOption* found = nullptr;
    std::string matches;
    int count = 0;
    for (const LongOption& o : kOptions) {
        if (!o.name.starts_with(name)) continue;
        const std::string option = "--" + std::string(o.name);
        matches = count == 0 ? option : calc::Say(calc::Said::ListOr, {matches, option});
        found = &o;
        ++count;
    }
    if (count == 1) return found;
    if (count > 1) wrong = calc::Say(calc::Said::OptionAmbiguous, {"--" + std::string(name), matches});
    return nullptr;
}

// The UTF-8 character that starts at text[at], whole, for messages: a lead
// byte with its continuation bytes; any other byte alone.
std::string_view CharacterAt(std::string_view text, std::size_t at) {
    std::size_t end = at + 1;
    if (static_cast<unsigned char>(text[at]) >= 0xC0) {
        while (end < text.size() && end - at < 4 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return text.substr(at, end - at);
}

}  // namespace

// Written here rather than with getopt_long, so that every system reads the
// same command line the same way and says the same about it (C libraries
// differ in their messages, their ordering of arguments and their global
// state). As getopt_long reads them: options and arguments in any order, "--"
// ends the options, "-" is an argument, short options cluster ("-qo FILE",
// "-qoFILE"), a value follows its option as the next argument or after "=",
// and a long option may be shortened to any start that names it alone.
std::optional<std::string> ParseArguments(int argc, char** argv, Arguments& arguments) {
    std::optional<std::string> output_given;  // as typed, "-" included
    const auto positional = [&](std::string_view argument) -> std::optional<std::string> {
        if (arguments.input) return calc::Say(calc::Said::OptionMoreThanOneInput, {argument});
        arguments.input = std::string(argument);
        return std::nullopt;
    };
    // typed: the option as the user wrote it ("-o", "--out"), for messages.
    const auto apply = [&](int option, const std::string& typed,
                           const std::optional<std::string>& value) -> std::optional<std::string> {
        switch (option) {
            case 'o': {
                const std::string& file = *value;
                if (file.empty()) return calc::Say(calc::Said::OptionNeedsFileName, {typed});
                if (output_given) return calc::Say(calc::Said::OptionOutputTwice, {*output_given, file});
                output_given = file;
                if (file != "-") arguments.output = file;
                break;
            }
            case 'q': arguments.quiet = true; break;
            case 'h': arguments.help = true; break;
            case 'V': arguments.version = true; break;
            case kDecimalComma: arguments.decimal_comma = true; break;
            case kOneOut: arguments.one_out = true; break;
            case kIec: arguments.iec = true; break;
            case kFingerprint: arguments.fingerprint = true; break;
            case kDelimiter: {
                const std::optional<char> delimiter = DelimiterOf(*value);
                if (!delimiter) return calc::Say(calc::Said::OptionBadDelimiter, {*value});
                arguments.delimiter = delimiter;
                break;
            }
            default: break;
        }
        return std::nullopt;
    };
    const auto missing = [](int option, const std::string& typed) {
        return calc::Say(option == 'o' ? calc::Said::OptionNeedsFileName : calc::Said::OptionNeedsCharacter, {typed});
    };

    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") {
            ++i;
            break;
        }
        if (argument.size() < 2 || argument[0] != '-') {
            if (auto wrong = positional(argument)) return wrong;
            continue;
        }
        if (argument.starts_with("--")) {
            const std::size_t equals = argument.find('=');
            const std::string_view name = argument.substr(2, equals == std::string_view::npos ? equals : equals - 2);
            std::string wrong = calc::Say(calc::Said::OptionUnknown, {argument});
            const LongOption* o = LongOptionNamed(name, wrong);
            if (o == nullptr) return wrong;
            const std::string typed = "--" + std::string(name);
            std::optional<std::string> value;
            if (equals != std::string_view::npos) value = std::string(argument.substr(equals + 1));
            if (!o->takes_value && value) return calc::Say(calc::Said::OptionTakesNoValue, {typed});
            if (o->takes_value && !value) {
                if (i + 1 >= argc) return missing(o->option, typed);
                value = argv[++i];
            }
            if (auto wrong_value = apply(o->option, typed, value)) return wrong_value;
            continue;
        }
        for (std::size_t at = 1; at < argument.size(); ++at) {
            const LongOption* o = ShortOption(argument[at]);
            if (o == nullptr) {
                return calc::Say(calc::Said::OptionUnknown, {"-" + std::string(CharacterAt(argument, at))});
            }
            const std::string typed = "-" + std::string(1, argument[at]);
            std::optional<std::string> value;
            if (o->takes_value) {
                // The rest of the cluster, else the next argument.
                if (at + 1 < argument.size()) {
                    value = std::string(argument.substr(at + 1));
                } else if (i + 1 < argc) {
                    value = argv[++i];
                } else {
                    return missing(o->option, typed);
                }
            }
            if (auto wrong = apply(o->option, typed, value)) return wrong;
            if (o->takes_value) break;
        }
    }
    // What follows "--".
    for (; i < argc; ++i) {
        if (auto wrong = positional(argv[i])) return wrong;
    }
    if (arguments.delimiter) return DelimiterOptionProblem(*arguments.delimiter, arguments.decimal_comma ? "," : ".");
    return std::nullopt;
}

std::string_view HelpText() { return kHelp; }

}  // namespace batch
