/*
 * Checks the command's arguments and files before any case is read, then runs the cases and turns
 * the outcome into an exit status. RunCommand parses the arguments and answers help or version on
 * its own; otherwise Run refuses a closed standard output, a Windows device name, a folder as
 * input and an output that is the input file, in that order, each with exit status 2. The output
 * goes through an OutputFile that replaces its target only when committed after every case has
 * run. A CsvError, OptionConflict or IoError thrown while running becomes a message on standard
 * error and status 2; stopped cases give status 1.
 */
#include "batch/command.h"

#include <cstdio>
#include <optional>
#include <string>

#include "batch/csv_cases.h"
#include "batch/descriptors.h"
#include "batch/options.h"
#include "batch/output_file.h"
#include "batch/progress.h"
#include "batch/system.h"
#include "calc/catalogue.h"
#include "calc/fingerprint.h"
#include "csv/csv.h"

namespace batch {

namespace {

using calc::Said;
using calc::Say;

// Starts every complaint and the version line.
constexpr const char* kProgram = "faultlevel-batch";

void Complain(const std::string& text) {
    const std::string line = std::string(kProgram) + ": " + text + "\n";
    std::fputs(line.c_str(), stderr);
}

// Returns 2 so that callers can return its result directly; the second line points the user to the
// help.
int UsageError(const std::string& text) {
    Complain(text);
    const std::string line = Say(Said::TryHelp, {kProgram}) + "\n";
    std::fputs(line.c_str(), stderr);
    return 2;
}

// "3 of 1000 cases stopped; the first at cases.csv:17: MESSAGE".
std::string Summary(const CaseCounts& counts, const std::string& input_name) {
    return calc::SayCount(Said::Summary, counts.cases,
                          {std::to_string(counts.stopped), input_name, std::to_string(counts.first_stopped_line),
                           counts.first_stopped_message});
}

int Run(const Arguments& arguments) {
    // A missing input name or "-" both mean standard input.
    const bool from_stdin = !arguments.input || *arguments.input == "-";
    const std::string input_name = from_stdin ? Say(Said::StandardInput) : ShownName(*arguments.input);
    // Only matters when results go to standard output; with an output file a closed standard
    // output is not checked.
    if (!arguments.output && StandardStreamClosed(kStandardOutput)) {
        Complain(Say(Said::StandardOutputClosed));
        return 2;
    }
    // On Windows "aux.csv" is the device AUX: reading it waits for ever,
    // writing it writes nothing. "-o NUL" is the documented discard.
    if (kDeviceNamesReserved) {
        if (const std::optional<std::string> device = from_stdin ? std::nullopt : WindowsDeviceName(*arguments.input)) {
            Complain(Say(Said::FileIsDevice, {input_name, *device}));
            return 2;
        }
        // WindowsDeviceName returns the name in capitals, so "-o nul" and "-o NUL" pass because
        // the whole name is three characters, while "nul.csv" or "sub/NUL" are still refused.
        if (const std::optional<std::string> device =
                arguments.output ? WindowsDeviceName(*arguments.output) : std::nullopt;
            device && !(*device == "NUL" && arguments.output->size() == 3)) {
            Complain(Say(Said::FileIsDevice, {ShownName(*arguments.output), *device}));
            return 2;
        }
    }
    int input_fd = kStandardInput;
    if (!from_stdin) {
        // Opened by the name as given, not as shown.
        input_fd = OpenForReading(*arguments.input);
        if (input_fd < 0) {
            Complain(Say(Said::FileCannotOpen, {input_name, SystemText(LastError())}));
            return 2;
        }
    }
    // Closed on every way out (the standard input is the caller's).
    struct InputClosed {
        int fd;
        // Runs on every return below, including after a caught exception, so an opened input file
        // is never left open.
        ~InputClosed() {
            if (fd != kStandardInput) Close(fd);
        }
    } const input_closed{input_fd};
    // FactsOf may give nothing; then the folder check, the progress total and both same-file
    // checks are skipped.
    const std::optional<FileFacts> input_facts = FactsOf(input_fd);
    std::optional<std::uint64_t> input_size;
    if (input_facts) {
        if (input_facts->kind == FileFacts::Kind::Folder) {
            Complain(Say(Said::FileIsFolder, {input_name}));
            return 2;
        }
        input_size = input_facts->size;
    }
    // Standard output onto the input file ("in.csv >> in.csv", "1<>in.csv")
    // would append to the input as it is read, or overwrite it in place.
    if (const std::optional<FileFacts> standard_output = FactsOf(kStandardOutput);
        !arguments.output && input_facts && standard_output && standard_output->SameFileAs(*input_facts)) {
        Complain(from_stdin ? Say(Said::StandardOutputIsStandardInput)
                            : Say(Said::StandardOutputIsInput, {input_name}));
        return 2;
    }

    std::optional<OutputFile> output_file;
    int output_fd = kStandardOutput;
    std::string output_name = Say(Said::StandardOutput);
    if (arguments.output) {
        output_name = *arguments.output;
        // The output file replaces its target only at the end, but a file
        // written over its own input is still a mistake. A device (such as
        // /dev/null both ways) is no file to lose.
        if (const std::optional<FileFacts> target = FactsOfNamed(output_name);
            target && input_facts && target->SameFileAs(*input_facts)) {
            Complain(Say(Said::OutputIsInput, {ShownName(output_name)}));
            return 2;
        }
        try {
            // emplace builds the OutputFile in place and Open returns its descriptor; failing to
            // open is status 2, like an unreadable input.
            output_fd = output_file.emplace(output_name).Open();
        } catch (const IoError& error) {
            Complain(error.what);
            return 2;
        }
    }

    // Without -d the delimiter is ";" under --decimal-comma, because "," then separates the digits
    // of a number, and "," otherwise.
    const char delimiter = arguments.delimiter.value_or(arguments.decimal_comma ? ';' : ',');
    const CaseOptions options{.separator = arguments.decimal_comma ? "," : ".",
                              .delimiter_given = arguments.delimiter.has_value(),
                              .one_out = arguments.one_out,
                              .iec = arguments.iec,
                              .fingerprint = arguments.fingerprint};
    FdSource source(input_fd, input_name);
    FdSink sink(output_fd, output_name, output_file && output_file->Replaces());
    CsvReader reader(source, delimiter);
    CsvWriter writer(sink, delimiter);
    CaseCounts counts;
    try {
        ProgressLine progress(reader, input_size, !arguments.quiet);
        counts = RunCases(reader, writer, options, [&](std::uint64_t cases) { progress.Show(cases); });
        // Only reached when RunCases returned; after any exception below the output file is not
        // committed and its target stays as it was.
        if (output_file) output_file->Commit();
    } catch (const CsvError& error) {
        Complain(Say(Said::FileAtLine, {input_name, std::to_string(error.line), error.what}));
        return 2;
    } catch (const OptionConflict& conflict) {
        return UsageError(conflict.what);
    } catch (const IoError& error) {
        Complain(error.what);
        return 2;
    }
    // Reported even when every case is ok, and does not change the exit status.
    if (counts.padded != 0 && !arguments.quiet) {
        Complain(
            calc::SayCount(Said::SummaryPadded, counts.padded, {input_name, std::to_string(counts.first_padded_line)}));
    }
    if (counts.stopped == 0) return 0;
    if (!arguments.quiet) Complain(Summary(counts, input_name));
    return 1;
}

}  // namespace

// Takes the part after the last "/" or "\\", cuts it at its first dot, drops trailing blanks and
// dots, and compares it in capitals. "sub\\Aux.csv" gives "Aux", then "AUX"; "com1 .txt" gives
// "com1 ", then "COM1". A fourth character of 0, as in "COM0", names no device.
std::optional<std::string> WindowsDeviceName(std::string_view name) {
    const std::size_t slash = name.find_last_of("/\\");
    std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    // "NUL" and "nul.csv" alike; Windows drops blanks and dots at its end.
    base = base.substr(0, base.find('.'));
    while (!base.empty() && (base.back() == ' ' || base.back() == '.')) base.remove_suffix(1);
    std::string upper;
    for (const char c : base) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    for (const char* device : {"CON", "PRN", "AUX", "NUL"}) {
        if (upper == device) return upper;
    }
    if (upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' &&
        upper[3] <= '9') {
        return upper;
    }
    return std::nullopt;
}

// Bytes from 0x80 up pass unchanged, so UTF-8 names keep their letters. The escape byte, 0x1b,
// becomes "\x1b": its high four bits give "1" and its low four bits give "b".
std::string ShownName(std::string_view name) {
    std::string shown;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            static constexpr char kHex[] = "0123456789abcdef";
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xf];
        } else {
            shown += c;
        }
    }
    return shown;
}

// Help is checked before version, so with both only the help is written. Either one exits 2 if
// standard output cannot be flushed.
int RunCommand(int argc, char** argv) {
    Arguments arguments;
    if (const std::optional<std::string> wrong = ParseArguments(argc, argv, arguments)) {
        return UsageError(*wrong);
    }
    if (arguments.help) {
        std::fwrite(HelpText().data(), 1, HelpText().size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 2;
    }
    if (arguments.version) {
        const std::string_view version = calc::ProgramVersion();
        std::printf("%s %.*s\n", kProgram, static_cast<int>(version.size()), version.data());
        return std::fflush(stdout) == 0 ? 0 : 2;
    }
    return Run(arguments);
}

}  // namespace batch
