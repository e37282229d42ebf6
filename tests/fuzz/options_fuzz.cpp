// Fuzzes faultlevel-batch's command line: the bytes, split at NUL bytes, are
// the arguments after the program's name. The program reads them itself
// rather than with getopt_long (whose messages and ways differ between C
// libraries); here glibc's getopt_long, as the program once used it, is the
// reference:
// - both take the arguments, with the same input, output and flags, or both
//   refuse them with the same message (a character outside ASCII after "-" is
//   named whole by the program, where getopt_long names its first byte);
// - what was taken, written back in long options, is taken again the same.

#include <getopt.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/options.h"

namespace {

using batch::Arguments;

// The reference: the former reading, with getopt_long. Kept only for the
// fuzzer; the messages about values are the program's own and shared.
constexpr int kDecimalComma = 0x100;
constexpr int kDelimiter = 0x101;
constexpr int kOneOut = 0x102;
constexpr int kIec = 0x103;
constexpr int kFingerprint = 0x104;

constexpr struct option kOptions[] = {
    {"output", required_argument, nullptr, 'o'},
    {"quiet", no_argument, nullptr, 'q'},
    {"decimal-comma", no_argument, nullptr, kDecimalComma},
    {"delimiter", required_argument, nullptr, kDelimiter},
    {"one-out", no_argument, nullptr, kOneOut},
    {"iec", no_argument, nullptr, kIec},
    {"fingerprint", no_argument, nullptr, kFingerprint},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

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

std::string UnknownLong(std::string_view typed) {
    const std::string_view name = typed.substr(2, typed.find('=') - 2);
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

// The options' effects and the value messages come from the program: the
// arguments getopt_long took are handed to it one by one, in long form.
std::optional<std::string> Reference(int argc, char** argv, Arguments& arguments) {
    ::optind = 0;
    ::opterr = 0;
    std::vector<std::string> taken = {"faultlevel-batch"};
    std::vector<std::string> positional;
    std::optional<std::string> output_given;
    for (;;) {
        const int option = ::getopt_long(argc, argv, "-:o:qhV", kOptions, nullptr);
        if (option == -1) break;
        // The argument getopt_long has just read, as typed; the option's own
        // when its value was the next argument.
        const bool value_apart = ::optarg != nullptr && ::optind >= 2 && ::optarg == argv[::optind - 1] && option != 1;
        const std::string typed = argv[::optind - (value_apart ? 2 : 1)];
        switch (option) {
            case 1:
                if (!positional.empty()) return "more than one input: '" + std::string(::optarg) + "'";
                positional.emplace_back(::optarg);
                break;
            case 'o': {
                const std::string file = ::optarg;
                if (file.empty()) return "option '" + OptionName(typed, 'o') + "' needs a file name";
                if (output_given) {
                    return "the output is named twice ('" + *output_given + "' and '" + file + "'): give -o once";
                }
                output_given = file;
                taken.push_back("--output=" + file);
                break;
            }
            case kDelimiter: {
                // The program's own judgement of the value, said at once.
                std::string alone[] = {"faultlevel-batch", "--delimiter=" + std::string(::optarg)};
                char* words[] = {alone[0].data(), alone[1].data(), nullptr};
                Arguments probe;
                const std::optional<std::string> wrong = batch::ParseArguments(2, words, probe);
                if (wrong && wrong->starts_with("the delimiter '" + std::string(::optarg) + "' is not")) return wrong;
                taken.push_back(alone[1]);
                break;
            }
            case 'q': taken.emplace_back("--quiet"); break;
            case 'h': taken.emplace_back("--help"); break;
            case 'V': taken.emplace_back("--version"); break;
            case kDecimalComma: taken.emplace_back("--decimal-comma"); break;
            case kOneOut: taken.emplace_back("--one-out"); break;
            case kIec: taken.emplace_back("--iec"); break;
            case kFingerprint: taken.emplace_back("--fingerprint"); break;
            case ':':
                if (::optopt == 'o') return "option '" + OptionName(typed, 'o') + "' needs a file name";
                return "option '" + OptionName(typed, ::optopt) + "' needs a character";
            default:
                if (::optopt == 0) return UnknownLong(typed);
                if (TakesNoValue(::optopt)) return "option '" + OptionName(typed, ::optopt) + "' takes no value";
                return "unknown option '-" + std::string(1, static_cast<char>(::optopt)) + "'";
        }
    }
    for (int i = ::optind; i < argc; ++i) positional.emplace_back(argv[i]);
    if (positional.size() > 1) return "more than one input: '" + positional[1] + "'";
    taken.emplace_back("--");
    taken.insert(taken.end(), positional.begin(), positional.end());
    std::vector<char*> pointers;
    for (std::string& t : taken) pointers.push_back(t.data());
    pointers.push_back(nullptr);
    return batch::ParseArguments(static_cast<int>(taken.size()), pointers.data(), arguments);
}

bool Same(const Arguments& a, const Arguments& b) {
    return a.input == b.input && a.output == b.output && a.decimal_comma == b.decimal_comma &&
           a.delimiter == b.delimiter && a.one_out == b.one_out && a.iec == b.iec && a.fingerprint == b.fingerprint &&
           a.quiet == b.quiet && a.help == b.help && a.version == b.version;
}

std::optional<std::string> Parse(std::vector<std::string> words, Arguments& arguments) {
    words.insert(words.begin(), "faultlevel-batch");
    std::vector<char*> pointers;
    for (std::string& w : words) pointers.push_back(w.data());
    pointers.push_back(nullptr);
    return batch::ParseArguments(static_cast<int>(words.size()), pointers.data(), arguments);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words;
    if (!bytes.empty()) {
        for (std::size_t at = 0;;) {
            const std::size_t end = bytes.find('\0', at);
            words.emplace_back(bytes.substr(at, end - at));
            if (end == std::string_view::npos) break;
            at = end + 1;
        }
    }
    if (words.size() > 64) return 0;

    Arguments parsed;
    const std::optional<std::string> wrong = Parse(words, parsed);
    std::vector<std::string> reference_words = {"faultlevel-batch"};
    reference_words.insert(reference_words.end(), words.begin(), words.end());
    std::vector<char*> pointers;
    for (std::string& w : reference_words) pointers.push_back(w.data());
    pointers.push_back(nullptr);
    Arguments expected;
    const std::optional<std::string> expected_wrong =
        Reference(static_cast<int>(reference_words.size()), pointers.data(), expected);

    if (wrong.has_value() != expected_wrong.has_value()) std::abort();
    if (wrong) {
        const std::string_view unknown = "unknown option '-";
        const bool not_ascii = expected_wrong->starts_with(unknown) && expected_wrong->size() > unknown.size() &&
                               static_cast<unsigned char>((*expected_wrong)[unknown.size()]) >= 0x80;
        const std::string_view common =
            not_ascii ? std::string_view(*expected_wrong).substr(0, unknown.size() + 1) : *expected_wrong;
        if (not_ascii ? !wrong->starts_with(common) : *wrong != common) {
            std::fprintf(stderr, "broken: the program says \"%s\" where getopt_long says \"%s\"\n", wrong->c_str(),
                         expected_wrong->c_str());
            std::abort();
        }
        return 0;
    }
    if (!Same(parsed, expected)) std::abort();

    // Written back in long options and read again.
    std::vector<std::string> written;
    if (parsed.output) written.push_back("--output=" + *parsed.output);
    if (parsed.delimiter) written.push_back("--delimiter=" + std::string(1, *parsed.delimiter));
    if (parsed.decimal_comma) written.emplace_back("--decimal-comma");
    if (parsed.one_out) written.emplace_back("--one-out");
    if (parsed.iec) written.emplace_back("--iec");
    if (parsed.fingerprint) written.emplace_back("--fingerprint");
    if (parsed.quiet) written.emplace_back("--quiet");
    if (parsed.help) written.emplace_back("--help");
    if (parsed.version) written.emplace_back("--version");
    if (parsed.input) {
        written.emplace_back("--");
        written.push_back(*parsed.input);
    }
    Arguments again;
    if (Parse(written, again).has_value() || !Same(parsed, again)) std::abort();
    return 0;
}
