#include "batch/command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/cases.h"
#include "batch/csv.h"

#ifndef FAULTLEVEL_VERSION
#define FAULTLEVEL_VERSION "unknown"
#endif

namespace batch {

namespace {

constexpr const char* kProgram = "faultlevel-batch";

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

// A failure of the system to read or write, with its wording ready.
struct IoError {
    std::string what;
};

std::string SystemText(int error) { return std::strerror(error); }

void Complain(const std::string& text) {
    const std::string line = std::string(kProgram) + ": " + text + "\n";
    std::fputs(line.c_str(), stderr);
}

int UsageError(const std::string& text) {
    Complain(text);
    std::fprintf(stderr, "Try '%s --help' for more information.\n", kProgram);
    return 2;
}

class FdSource : public ByteSource {
public:
    FdSource(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    std::size_t Read(char* buffer, std::size_t size) override {
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, size);
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno != EINTR) throw IoError{name_ + ": cannot read: " + SystemText(errno)};
        }
    }

private:
    int fd_;
    std::string name_;
};

class FdSink : public ByteSink {
public:
    // early_writeback: start the disk writes of the bytes written every few
    // megabytes, so the output file's fsync at the end has little left to wait
    // for; the writing overlaps the calculation.
    FdSink(int fd, std::string name, bool early_writeback)
        : fd_(fd), name_(std::move(name)), early_writeback_(early_writeback) {}
    void Write(const char* bytes, std::size_t size) override {
        while (size > 0) {
            const ssize_t n = ::write(fd_, bytes, size);
            if (n < 0) {
                if (errno == EINTR) continue;
                throw IoError{name_ + ": cannot write: " + SystemText(errno)};
            }
            bytes += n;
            size -= static_cast<std::size_t>(n);
            written_ += static_cast<std::uint64_t>(n);
        }
        if (early_writeback_ && written_ - started_ >= kWritebackBytes) {
            // Only a hint: a file system without it simply leaves all to fsync.
            ::sync_file_range(fd_, static_cast<off_t>(started_), static_cast<off_t>(written_ - started_),
                              SYNC_FILE_RANGE_WRITE);
            started_ = written_;
        }
    }

private:
    static constexpr std::uint64_t kWritebackBytes = std::uint64_t{8} << 20;

    int fd_;
    std::string name_;
    bool early_writeback_;
    std::uint64_t written_ = 0;
    std::uint64_t started_ = 0;  // writeback started up to here
};

// The temporary file under way, removed if a signal ends the program.
char g_temporary[4096];

extern "C" void RemoveTemporaryAndDie(int signal_number) {
    if (g_temporary[0] != '\0') ::unlink(g_temporary);
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

// The output file: written under a temporary name beside the target and
// renamed onto it at the end, so the target is either untouched or complete.
class OutputFile {
public:
    explicit OutputFile(std::string target) : target_(std::move(target)) {}
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() { Discard(); }

    // Throws IoError when no file can be made beside the target.
    int Create() {
        const std::size_t slash = target_.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : target_.substr(0, slash + 1);
        const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
        temporary_ = (slash == std::string::npos ? std::string() : folder) + "." + base + ".XXXXXX";
        if (temporary_.size() >= sizeof g_temporary) throw IoError{target_ + ": the name is too long"};
        fd_ = ::mkstemp(temporary_.data());
        if (fd_ < 0) {
            const int error = errno;
            temporary_.clear();
            throw IoError{target_ + ": cannot create a file in " + folder + ": " + SystemText(error)};
        }
        std::memcpy(g_temporary, temporary_.c_str(), temporary_.size() + 1);
        for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
            std::signal(signal_number, RemoveTemporaryAndDie);
        }
        // mkstemp makes it private; give it the mode a new file (or the file it
        // replaces) would have.
        mode_t mode = 0666 & ~CurrentUmask();
        if (struct stat existing; ::stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
            mode = existing.st_mode & 07777;
        }
        ::fchmod(fd_, mode);
        return fd_;
    }

    void Commit() {
        if (::fsync(fd_) != 0) throw IoError{target_ + ": cannot write: " + SystemText(errno)};
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) throw IoError{target_ + ": cannot write: " + SystemText(errno)};
        if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
            throw IoError{target_ + ": cannot replace: " + SystemText(errno)};
        }
        Forget();
    }

    void Discard() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (!temporary_.empty()) ::unlink(temporary_.c_str());
        Forget();
    }

private:
    static mode_t CurrentUmask() {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mask;
    }
    void Forget() {
        temporary_.clear();
        g_temporary[0] = '\0';
    }

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
};

// "cases done, percentage when the size is known, cases per second" on a
// terminal, once the run has taken more than a moment; nothing otherwise.
class ProgressLine {
public:
    ProgressLine(const CsvReader& reader, std::optional<std::uint64_t> size)
        : reader_(reader), size_(size), shown_(::isatty(STDERR_FILENO) == 1), start_(Clock::now()) {}
    ~ProgressLine() {
        if (printed_) std::fputs("\r\033[K", stderr);
    }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void Show(std::uint64_t cases) {
        if (!shown_) return;
        const Clock::time_point now = Clock::now();
        if (now - start_ < kMoment || now - last_ < kInterval) return;
        last_ = now;
        const double seconds = std::chrono::duration<double>(now - start_).count();
        std::string line = "\r" + std::string(kProgram) + ": " + std::to_string(cases) + " cases";
        if (size_ && *size_ > 0) {
            line += ", " + std::to_string(reader_.BytesRead() * 100 / *size_) + " %";
        }
        line += ", " + std::to_string(static_cast<std::uint64_t>(cases / seconds)) + " cases/s\033[K";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        printed_ = true;
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kMoment{1000};
    static constexpr std::chrono::milliseconds kInterval{200};

    const CsvReader& reader_;
    std::optional<std::uint64_t> size_;
    bool shown_;
    bool printed_ = false;
    Clock::time_point start_;
    Clock::time_point last_{};
};

struct Arguments {
    std::optional<std::string> input;
    std::optional<std::string> output;
    bool decimal_comma = false;
    std::optional<char> delimiter;
    bool help = false;
    bool version = false;
};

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

// Empty when the arguments are well formed, otherwise what is wrong.
std::optional<std::string> Parse(int argc, char** argv, Arguments& arguments) {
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
    if (arguments.delimiter) return DelimiterOptionProblem(*arguments.delimiter, arguments.decimal_comma ? "," : ".");
    return std::nullopt;
}

int Run(const Arguments& arguments) {
    const bool from_stdin = !arguments.input || *arguments.input == "-";
    const std::string input_name = from_stdin ? "standard input" : *arguments.input;
    int input_fd = STDIN_FILENO;
    if (!from_stdin) {
        input_fd = ::open(arguments.input->c_str(), O_RDONLY | O_CLOEXEC);
        if (input_fd < 0) {
            Complain(input_name + ": cannot open: " + SystemText(errno));
            return 2;
        }
    }
    struct stat input_stat {};
    std::optional<std::uint64_t> input_size;
    if (::fstat(input_fd, &input_stat) == 0) {
        if (S_ISDIR(input_stat.st_mode)) {
            Complain(input_name + ": is a folder, not a file");
            return 2;
        }
        if (S_ISREG(input_stat.st_mode)) input_size = static_cast<std::uint64_t>(input_stat.st_size);
    }

    std::optional<OutputFile> output_file;
    int output_fd = STDOUT_FILENO;
    std::string output_name = "standard output";
    if (arguments.output) {
        output_name = *arguments.output;
        if (struct stat target {}; ::stat(output_name.c_str(), &target) == 0) {
            if (target.st_dev == input_stat.st_dev && target.st_ino == input_stat.st_ino) {
                Complain(output_name + ": is the input file; write the output to another file");
                return 2;
            }
            if (S_ISDIR(target.st_mode)) {
                Complain(output_name + ": is a folder, not a file");
                return 2;
            }
        }
        try {
            output_fd = output_file.emplace(output_name).Create();
        } catch (const IoError& error) {
            Complain(error.what);
            return 2;
        }
    }

    const char delimiter = arguments.delimiter.value_or(arguments.decimal_comma ? ';' : ',');
    const CaseOptions options{.separator = arguments.decimal_comma ? "," : ".",
                              .delimiter_given = arguments.delimiter.has_value()};
    FdSource source(input_fd, input_name);
    FdSink sink(output_fd, output_name, output_file.has_value());
    CsvReader reader(source, delimiter);
    CsvWriter writer(sink, delimiter);
    CaseCounts counts;
    try {
        ProgressLine progress(reader, input_size);
        counts = RunCases(reader, writer, options, [&](std::uint64_t cases) { progress.Show(cases); });
        if (output_file) output_file->Commit();
    } catch (const CsvError& error) {
        Complain(input_name + ":" + std::to_string(error.line) + ": " + error.what);
        return 2;
    } catch (const OptionConflict& conflict) {
        return UsageError(conflict.what);
    } catch (const IoError& error) {
        Complain(error.what);
        return 2;
    }
    return counts.stopped == 0 ? 0 : 1;
}

}  // namespace

int RunCommand(int argc, char** argv) {
    Arguments arguments;
    if (const std::optional<std::string> wrong = Parse(argc, argv, arguments)) return UsageError(*wrong);
    if (arguments.help) {
        std::fputs(kHelp, stdout);
        return std::fflush(stdout) == 0 ? 0 : 2;
    }
    if (arguments.version) {
        std::printf("%s %s\n", kProgram, FAULTLEVEL_VERSION);
        return std::fflush(stdout) == 0 ? 0 : 2;
    }
    return Run(arguments);
}

}  // namespace batch
