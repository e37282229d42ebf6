/*
 * Runs the batch program as a child on POSIX. Its argument and environment arrays are built before
 * fork; the child changes folder, puts the given files on its standard streams and execs, while
 * the parent waits. mkdtemp makes the temporary folders.
 */
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string_view>

#include "tests/child_process.h"

extern char** environ;

namespace batch::testing_support {

int RunChild(const ChildRun& run) {
    std::vector<std::string> args = {run.program};
    args.insert(args.end(), run.arguments.begin(), run.arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        // An inherited LC_ALL is dropped, so the child has one only when run.lc_all names it.
        if (!std::string_view(*e).starts_with("LC_ALL=")) environment.emplace_back(*e);
    }
    if (run.lc_all != nullptr) environment.push_back(std::string("LC_ALL=") + run.lc_all);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        // Exit 126 when the folder can't be entered and 127 when execve returns, as a shell
        // reports them.
        if (::chdir(run.folder.c_str()) != 0) _exit(126);
        const int fds[] = {::open(run.in.c_str(), O_RDONLY),
                           ::open(run.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
                           ::open(run.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)};
        for (int i = 0; i < 3; ++i) ::dup2(fds[i], i);
        if (run.in_child) run.in_child();
        ::execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by signal 9 returns 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::filesystem::path MakeTemporaryFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + ".XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder like " + pattern);
    return pattern;
}

}  // namespace batch::testing_support
