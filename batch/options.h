#pragma once

// The faultlevel-batch command line: its options and help text.

#include <optional>
#include <string>
#include <string_view>

namespace batch {

struct Arguments {
    std::optional<std::string> input{};   // absent or "-": standard input
    std::optional<std::string> output{};  // absent: standard output (no -o, or -o -)
    bool decimal_comma = false;
    std::optional<char> delimiter{};
    bool one_out = false;      // two transformers: also each alone
    bool iec = false;          // also the currents of IEC 60909
    bool fingerprint = false;  // also each case's fingerprint
    bool quiet = false;        // no progress line, no summary
    bool help = false;
    bool version = false;
};

// Reads the arguments (argv[0] is the program); empty when they are well
// formed, otherwise what is wrong with them.
std::optional<std::string> ParseArguments(int argc, char** argv, Arguments& arguments);

// What --help shows.
std::string_view HelpText();

}  // namespace batch
