// faultlevel-batch run as a child on what -o names: devices, FIFOs, files the
// user may not write, failed and killed runs, and the temporary file.

#include "tests/batch_test_support.h"

namespace batch {
namespace {

// ---- what -o names ----

// A character device like /dev/null (minor 3) or /dev/full (minor 7), made in
// the test's folder, so that a fault replaces only that. Without the right to
// make one, a link to the system's own: safe for a user who may not replace
// it, so root skips.
void MakeDevice(const std::filesystem::path& path, unsigned minor) {
    if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0) return;
    if (::geteuid() == 0) GTEST_SKIP() << "root here may not make device nodes; the system's own are not risked";
    std::filesystem::create_symlink(minor == 3 ? "/dev/null" : "/dev/full", path);
}

struct TargetCase {
    const char* name;
    std::function<void(const std::filesystem::path& folder)> make;  // makes what "out.csv" names
    const char* written;  // the file that holds the output afterwards; none for a device
    std::function<void(const std::filesystem::path& folder)> check;  // what stays as it was
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class ProgramTargetTest : public ProgramTest, public testing::WithParamInterface<TargetCase> {};

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat s {};
    EXPECT_EQ(::stat(path.c_str(), &s), 0) << path;
    return s.st_mode;
}

TEST_P(ProgramTargetTest, WritesWhatTheUserNamed) {
    const TargetCase& c = GetParam();
    File("cases.csv", kOneStops);
    c.make(folder_);
    if (IsSkipped()) return;
    std::vector<std::string> before = OtherFiles({});
    const Process p = Execute({"-q", "cases.csv", "-o", "out.csv"});
    EXPECT_EQ(p.status, 1) << p.err;
    EXPECT_EQ(p.err, "");
    if (c.written != nullptr) {
        EXPECT_EQ(ReadFile(folder_ / c.written), RunText(kOneStops).output);
        if (std::find(before.begin(), before.end(), std::filesystem::path(c.written).begin()->string()) ==
            before.end()) {
            before.push_back(std::filesystem::path(c.written).begin()->string());
        }
    }
    // Nothing else beside it, hidden or not.
    std::vector<std::string> after = OtherFiles({});
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    c.check(folder_);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ProgramTargetTest,
    testing::Values(
        TargetCase{"NewFile", [](const auto&) {}, "out.csv",
                   [](const auto& folder) {
                       const mode_t mask = ::umask(0);
                       ::umask(mask);
                       EXPECT_EQ(ModeOf(folder / "out.csv") & 07777, 0666 & ~mask);
                   }},
        TargetCase{"FileKeepsItsMode",
                   [](const auto& folder) {
                       WriteFile(folder / "out.csv", "earlier\n");
                       std::filesystem::permissions(folder / "out.csv", std::filesystem::perms(0604));
                   },
                   "out.csv", [](const auto& folder) { EXPECT_EQ(ModeOf(folder / "out.csv") & 07777, 0604u); }},
        TargetCase{
            "Symlink",
            [](const auto& folder) {
                WriteFile(folder / "real.csv", "earlier\n");
                std::filesystem::create_symlink("real.csv", folder / "out.csv");
            },
            "real.csv",
            [](const auto& folder) { EXPECT_EQ(std::filesystem::read_symlink(folder / "out.csv"), "real.csv"); }},
        // Each link relative to its own folder.
        TargetCase{"SymlinksIntoAnotherFolder",
                   [](const auto& folder) {
                       std::filesystem::create_directory(folder / "sub");
                       WriteFile(folder / "sub/real.csv", "earlier\n");
                       std::filesystem::create_symlink("real.csv", folder / "sub/hop.csv");
                       std::filesystem::create_symlink("sub/hop.csv", folder / "out.csv");
                   },
                   "sub/real.csv",
                   [](const auto& folder) {
                       EXPECT_EQ(std::filesystem::read_symlink(folder / "out.csv"), "sub/hop.csv");
                       EXPECT_EQ(std::filesystem::read_symlink(folder / "sub/hop.csv"), "real.csv");
                       EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "sub"),
                                               std::filesystem::directory_iterator()),
                                 2);
                   }},
        // As a shell does: the file the link points to is made.
        TargetCase{"SymlinkToNothing",
                   [](const auto& folder) { std::filesystem::create_symlink("new.csv", folder / "out.csv"); },
                   "new.csv",
                   [](const auto& folder) { EXPECT_EQ(std::filesystem::read_symlink(folder / "out.csv"), "new.csv"); }},
        TargetCase{"NullDevice", [](const auto& folder) { MakeDevice(folder / "out.csv", 3); }, nullptr,
                   [](const auto& folder) { EXPECT_TRUE(S_ISCHR(ModeOf(folder / "out.csv"))); }}));

// A device that fails to take the bytes fails the run, and stays a device.
TEST_F(ProgramTest, FullDeviceIsStatusTwo) {
    File("cases.csv", kOk);
    MakeDevice(folder_ / "full", 7);
    if (IsSkipped()) return;
    const Process p = Execute({"cases.csv", "-o", "full"});
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(p.err, "faultlevel-batch: full: cannot write: No space left on device\n");
    EXPECT_TRUE(S_ISCHR(ModeOf(folder_ / "full")));
    EXPECT_THAT(OtherFiles({"cases.csv", "full"}), testing::IsEmpty());
}

// The reader at the other end gets the output; the FIFO stays a FIFO.
TEST_F(ProgramTest, FifoIsWrittenForItsReader) {
    File("cases.csv", kOneStops);
    const std::filesystem::path fifo = folder_ / "out.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path received = folder_ / "received.csv";
    const pid_t reader = ::fork();
    if (reader == 0) {
        const int in = ::open(fifo.c_str(), O_RDONLY);
        const int out = ::open(received.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(in, buffer, sizeof buffer)) > 0) {
            if (::write(out, buffer, static_cast<std::size_t>(n)) != n) _exit(1);
        }
        _exit(n == 0 ? 0 : 1);
    }
    const Process p = Execute({"cases.csv", "-o", "out.fifo"});
    // A program that put a file in the FIFO's place leaves the reader waiting.
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 500 && done == 0; ++i) {
        done = ::waitpid(reader, &status, WNOHANG);
        if (done == 0) ::usleep(10'000);
    }
    if (done == 0) {
        ::kill(reader, SIGKILL);
        ::waitpid(reader, &status, 0);
        ADD_FAILURE() << "the reader got no end of the output";
    }
    EXPECT_EQ(p.status, 1) << p.err;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFile(received), RunText(kOneStops).output);
    EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
    EXPECT_THAT(OtherFiles({"cases.csv", "out.fifo", "received.csv"}), testing::IsEmpty());
}

// access(W_OK) decides, as for a shell's redirection: a user may not write a
// file without write permission even in a folder of their own; root may.
TEST_F(ProgramTest, FileTheUserMayNotWrite) {
    File("cases.csv", kOk);
    std::optional<std::pair<uid_t, gid_t>> unprivileged;
    if (::geteuid() == 0) {
        const struct passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr) GTEST_SKIP() << "running as root, and there is no user nobody to run as";
        unprivileged = {nobody->pw_uid, nobody->pw_gid};
        ASSERT_EQ(::chown(folder_.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    const std::string program = BatchProgram();
    const auto as_user = [&] {
        if (unprivileged && (::setgroups(0, nullptr) != 0 || ::setgid(unprivileged->second) != 0 ||
                             ::setuid(unprivileged->first) != 0)) {
            _exit(125);
        }
        // A build in a folder closed to other users (root's home, say): that
        // user cannot run the program at all.
        if (unprivileged && ::access(program.c_str(), X_OK) != 0) _exit(124);
    };
    const auto make = [&](const char* name, unsigned mode) {
        WriteFile(folder_ / name, "earlier\n");
        if (unprivileged) {
            ASSERT_EQ(::chown((folder_ / name).c_str(), unprivileged->first, unprivileged->second), 0);
        }
        std::filesystem::permissions(folder_ / name, std::filesystem::perms(mode));
    };
    make("read-only.csv", 0444);
    make("writable.csv", 0644);
    std::filesystem::create_symlink("read-only.csv", folder_ / "link.csv");

    const Process writable = Execute({"cases.csv", "-o", "writable.csv"}, {}, nullptr, as_user);
    ASSERT_NE(writable.status, 125) << "cannot run as an unprivileged user";
    if (writable.status == 124) {
        GTEST_SKIP() << "user nobody cannot run " << program << ": build in a folder other users may enter";
    }
    EXPECT_EQ(writable.status, 0) << writable.err;
    EXPECT_EQ(ReadFile(folder_ / "writable.csv"), RunText(kOk).output);

    const Process refused = Execute({"cases.csv", "-o", "read-only.csv"}, {}, nullptr, as_user);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err,
              "faultlevel-batch: read-only.csv: you may not write to this file (Permission denied), so it stays as "
              "it was; make it writable or name another output file\n");
    const Process through_link = Execute({"cases.csv", "-o", "link.csv"}, {}, nullptr, as_user);
    EXPECT_EQ(through_link.status, 2);
    EXPECT_THAT(through_link.err, HasSubstr("link.csv (a link to read-only.csv): you may not write to this file"));
    EXPECT_EQ(ReadFile(folder_ / "read-only.csv"), "earlier\n");
    EXPECT_THAT(OtherFiles({"cases.csv", "read-only.csv", "writable.csv", "link.csv"}), testing::IsEmpty());

    if (unprivileged) {
        // Root writes it, as a shell would, and it keeps its mode.
        const Process root = Execute({"cases.csv", "-o", "read-only.csv"});
        EXPECT_EQ(root.status, 0) << root.err;
        EXPECT_EQ(ReadFile(folder_ / "read-only.csv"), RunText(kOk).output);
        EXPECT_EQ(ModeOf(folder_ / "read-only.csv") & 07777, 0444u);
    }
}

// A write that fails (here: over the file size limit, as a full disk would)
// leaves the target as it was and nothing beside it.
TEST_F(ProgramTest, FailedWriteLeavesTheTargetAsItWas) {
    std::string input = kSingleHeader;
    for (int i = 0; i < 1000; ++i) input += "132,100,33,10,10,0\n";
    File("cases.csv", input);
    const auto small_files = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit = {16384, 16384};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    const Process fresh = Execute({"cases.csv", "-o", "out.csv"}, {}, nullptr, small_files);
    EXPECT_EQ(fresh.status, 2);
    EXPECT_EQ(fresh.err, "faultlevel-batch: out.csv: cannot write: File too large\n");
    EXPECT_THAT(OtherFiles({"cases.csv"}), testing::IsEmpty());

    File("out.csv", "earlier\n");
    const Process existing = Execute({"cases.csv", "-o", "out.csv"}, {}, nullptr, small_files);
    EXPECT_EQ(existing.status, 2);
    EXPECT_EQ(ReadFile(folder_ / "out.csv"), "earlier\n");
    EXPECT_THAT(OtherFiles({"cases.csv", "out.csv"}), testing::IsEmpty());
}

// Killed mid-run with SIGKILL, which no program can catch: no file is left
// beside the target, since the new one has no name until it is complete.
TEST_F(ProgramTest, KilledRunLeavesNothingBehind) {
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    for (const bool existing : {false, true}) {
        if (existing) File("out.csv", "earlier\n");
        int pipe_fds[2];
        ASSERT_EQ(::pipe(pipe_fds), 0);
        const std::string program = FAULTLEVEL_BATCH;
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(pipe_fds[0], STDIN_FILENO);
            ::close(pipe_fds[0]);
            ::close(pipe_fds[1]);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            if (::chdir(folder_.c_str()) != 0) _exit(126);
            ::execl(program.c_str(), program.c_str(), "-o", "out.csv", static_cast<char*>(nullptr));
            _exit(127);
        }
        ::close(pipe_fds[0]);
        // A large input, still open: the run is under way when it is killed.
        std::string rows = kSingleHeader;
        for (int i = 0; i < 100'000; ++i) rows += "132,100,33,10,10,0\n";
        EXPECT_EQ(::write(pipe_fds[1], rows.data(), rows.size()), static_cast<ssize_t>(rows.size()));
        // Its output file is open: a descriptor into the folder.
        bool writing = false;
        for (int i = 0; i < 500 && !writing; ++i) {
            std::error_code ignored;
            for (const auto& fd :
                 std::filesystem::directory_iterator("/proc/" + std::to_string(child) + "/fd", ignored)) {
                writing |= std::filesystem::read_symlink(fd.path(), ignored).string().starts_with(folder_.string());
            }
            if (!writing) ::usleep(10'000);
        }
        EXPECT_TRUE(writing);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipe_fds[1]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        if (existing) {
            EXPECT_EQ(ReadFile(folder_ / "out.csv"), "earlier\n");
            EXPECT_THAT(OtherFiles({"out.csv"}), testing::IsEmpty());
        } else {
            EXPECT_THAT(OtherFiles({}), testing::IsEmpty());
        }
    }
    std::signal(SIGPIPE, previous);
}

// The output file in-process, with each kind of temporary file: the unnamed
// one leaves no name at all until the commit; the named one (for file systems
// without unnamed files) is hidden beside the target and cleaned up.
struct TemporaryCase {
    const char* name;
    OutputFile::Temporary kind;
};

void PrintTo(const TemporaryCase& c, std::ostream* os) { *os << c.name; }

class OutputFileTest : public ProgramTest, public testing::WithParamInterface<TemporaryCase> {};

TEST_P(OutputFileTest, CommitReplacesAndDiscardLeavesAsItWas) {
    const OutputFile::Temporary kind = GetParam().kind;
    const bool unnamed = kind == OutputFile::Temporary::Unnamed;
    const std::filesystem::path target = File("out.csv", "earlier\n");
    {
        OutputFile file(target.string(), kind);
        const int fd = file.Open();
        ASSERT_EQ(::write(fd, "new\n", 4), 4);
        EXPECT_EQ(OtherFiles({"out.csv"}).size(), unnamed ? 0u : 1u);
        file.Discard();
    }
    EXPECT_EQ(ReadFile(target), "earlier\n");
    EXPECT_THAT(OtherFiles({"out.csv"}), testing::IsEmpty());
    {
        // Dropped without a commit, as when a run fails.
        OutputFile file(target.string(), kind);
        ASSERT_EQ(::write(file.Open(), "new\n", 4), 4);
    }
    EXPECT_EQ(ReadFile(target), "earlier\n");
    EXPECT_THAT(OtherFiles({"out.csv"}), testing::IsEmpty());

    std::filesystem::permissions(target, std::filesystem::perms(0640));
    OutputFile file(target.string(), kind);
    const int fd = file.Open();
    EXPECT_TRUE(file.Replaces());
    ASSERT_EQ(::write(fd, "new\n", 4), 4);
    file.Commit();
    EXPECT_EQ(ReadFile(target), "new\n");
    EXPECT_EQ(ModeOf(target) & 07777, 0640u);
    EXPECT_THAT(OtherFiles({"out.csv"}), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Temporaries, OutputFileTest,
                         testing::Values(TemporaryCase{"Unnamed", OutputFile::Temporary::Unnamed},
                                         TemporaryCase{"Named", OutputFile::Temporary::Named}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace batch
