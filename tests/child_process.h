#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The part of the batch program's tests that differs between POSIX and
// Windows: starting the program as a child and making a folder of its own.
namespace batch::testing_support {

struct ChildRun {
    std::string program;                 // a path
    std::vector<std::string> arguments;  // after the program's own name, UTF-8
    std::filesystem::path folder;        // its working folder
    std::filesystem::path in, out, err;  // its standard streams: an existing file, and two files it makes
    // POSIX: LC_ALL for the child (none inherited when null). Windows ignores
    // it: there the C library takes no locale from the environment.
    const char* lc_all = nullptr;
    // POSIX only: runs in the child just before the program starts (to set
    // limits or drop rights).
    std::function<void()> in_child;
};

// Runs the child to its end: its exit status, or 128 + the signal that ended it.
int RunChild(const ChildRun& run);

#ifdef _WIN32
// A child with a pipe on its standard input, to be killed while it runs (run.in
// and run.in_child are not used). The POSIX tests do this with fork() and /proc.
class RunningChild {
public:
    explicit RunningChild(const ChildRun& run);
    RunningChild(const RunningChild&) = delete;
    RunningChild& operator=(const RunningChild&) = delete;
    ~RunningChild();

    void Write(std::string_view text);  // all of it, as the child reads it
    void Kill();                        // TerminateProcess: nothing of the child's runs after it
    int Wait();                         // its input closed, its exit status

private:
    void* process_ = nullptr;
    void* input_ = nullptr;
};
#endif

// A new empty folder under the system's temporary folder.
std::filesystem::path MakeTemporaryFolder(const std::string& prefix);

}  // namespace batch::testing_support
