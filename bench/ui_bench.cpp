// Start-up, responsiveness and memory of the pages, headless, side by side
// with the toolkit's own floors built in the same tree: an empty Qt window,
// and a window with one caption, the least any window with text costs.
// Usage: ui_bench [runs]   (ui_probe and ui_floor must stand beside it)

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// Passed to posix_spawn so each probe inherits this process's environment, including
// QT_QPA_PLATFORM set in main.
extern char** environ;

namespace {

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

// The directory of argv[0] with its trailing slash, or empty when argv[0] has no slash, which
// leaves the probe paths relative to the working directory.
std::string folder;

// Starts a probe program in a mode and returns what it printed.
std::string RunProbe(const std::string& mode, long long* started_ns = nullptr) {
    // The floors run without the pages' code and libraries.
    const bool floor = mode == "empty" || mode == "caption" || mode == "empty-session";
    // The floor modes run in ui_floor, every other mode in ui_probe.
    const std::string probe_path = folder + (floor ? "ui_floor" : "ui_probe");
    int out[2];
    if (pipe(out) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout becomes the pipe's write end, and the child closes the read end it does
    // not use.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string program = probe_path;
    std::string argument = mode;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Taken just before the spawn, so start-up includes process creation and library loading.
    if (started_ns) *started_ns = MonotonicNs();
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end so read sees end-of-file when the child exits; left open,
    // the loop below would never end.
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A probe that exits non-zero or dies on a signal ends the whole bench with status 1.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "probe %s failed\n", mode.c_str());
        std::exit(1);
    }
    return text;
}

// Takes a copy and sorts it; an even count averages the two middle values, {3, 1, 4, 2} giving
// 2.5. It needs at least one value, and main supplies at least three.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Milliseconds from process start to the first painted frame.
double StartUpMs(const std::string& mode) {
    long long started = 0;
    const std::string printed = RunProbe(mode, &started);
    // The probe prints the CLOCK_MONOTONIC time of its first painted frame, the same system-wide
    // clock as `started`; 5,012,000,000 printed against 4,962,000,000 started gives 50 ms.
    return (std::stoll(printed) - started) / 1e6;
}

void Row(const char* what, double value, const char* unit, const char* target, bool met) {
    std::printf("| %-46s | %10.2f %-3s | %-24s | %-4s |\n", what, value, unit, target, met ? "met" : "MISS");
}

}  // namespace

int main(int argc, char* argv[]) {
    // A given count is raised to at least 3, so a non-number, read as 0, gives 3; the default is
    // 21.
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 21;
    const std::string self = argv[0];
    folder = self.substr(0, self.find_last_of('/') + 1);
    // Set in this process's environment so every spawned probe inherits it.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    // Warm the file cache once, then alternate so drift hits both alike.
    StartUpMs("empty");
    // These warm-up results are discarded.
    StartUpMs("caption");
    StartUpMs("form1");
    std::vector<double> empty, caption, form1;
    for (int i = 0; i < runs; ++i) {
        empty.push_back(StartUpMs("empty"));
        caption.push_back(StartUpMs("caption"));
        form1.push_back(StartUpMs("form1"));
    }
    const double empty_ms = Median(empty);
    const double caption_ms = Median(caption);
    const double form1_ms = Median(form1);

    std::map<std::string, double> latency;
    std::istringstream lines(RunProbe("latency"));
    // The probe prints whitespace-separated name and value pairs; a name it leaves out reads as 0
    // below, since operator[] inserts it.
    for (std::string name; lines >> name;) lines >> latency[name];

    // Both print VmHWM in kB.
    const double empty_kb = std::stod(RunProbe("empty-session"));
    const double session_kb = std::stod(RunProbe("session"));

    std::printf("%d runs each, medians, headless (offscreen)\n\n", runs);
    std::printf("| %-46s | %14s | %-24s | %-4s |\n", "measure", "value", "target", "");
    std::printf("|%s|%s|%s|%s|\n", std::string(48, '-').c_str(), std::string(16, '-').c_str(),
                std::string(26, '-').c_str(), std::string(6, '-').c_str());
    Row("start-up, empty window (floor)", empty_ms, "ms", "", true);
    Row("start-up, window with one caption (text floor)", caption_ms, "ms", "", true);
    Row("start-up to first frame of the start-up page", form1_ms, "ms", "", true);
    // For example 55 ms against an empty window's 50 ms gives 1.10, which is met.
    Row("start-up ratio to the empty window", form1_ms / empty_ms, "x", "at most 1.15", form1_ms / empty_ms <= 1.15);
    Row("start-up ratio to the window with a caption", form1_ms / caption_ms, "x", "at most 1.10",
        form1_ms / caption_ms <= 1.10);
    Row("first choice in a selector (loads 3 pages)", latency["first_choice"], "ms", "under 16 ms",
        latency["first_choice"] < 16);
    Row("calculate to results painted, one transformer", latency["calculate_form1"], "ms", "under 5 ms",
        latency["calculate_form1"] < 5);
    Row("calculate to results painted, two", latency["calculate_form2"], "ms", "under 5 ms",
        latency["calculate_form2"] < 5);
    Row("calculate to results painted, three", latency["calculate_form3"], "ms", "under 5 ms",
        latency["calculate_form3"] < 5);
    Row("help page opened, picture included", latency["open_help"], "ms", "under 50 ms", latency["open_help"] < 50);
    Row("peak memory, empty window", empty_kb / 1024, "MB", "", true);
    Row("peak memory, every page used", session_kb / 1024, "MB", "", true);
    // The limit is 5 × 1024 = 5120 kB.
    Row("memory above the empty window", (session_kb - empty_kb) / 1024, "MB", "at most 5 MB",
        session_kb - empty_kb <= 5 * 1024);
    // The status is 0 even when a row misses; misses show only in the table.
    return 0;
}
