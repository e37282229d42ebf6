// faultlevel-batch's output as the system sees it: the file it replaces keeps
// what the user gave it, the output never lands on the input, and a target
// the run could not replace is refused before the input is read.

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "batch/output_file.h"

namespace batch {
namespace {

using testing::HasSubstr;

const std::string kHeader = "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,ignore_source\n";
const std::string kOk = kHeader + "132,100,33,10,10,0\n";
// Refused at its second line: a run that reads the input before it checks the
// target says this instead of what is wrong with the target.
const std::string kMalformed = kHeader + "132,100\n";

struct Process {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A command's output; a failure of the command fails the test.
std::optional<std::string> Shell(const std::string& command) {
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (std::size_t n = 0; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    if (::pclose(pipe) != 0) {
        ADD_FAILURE() << command << ": " << text;
        return std::nullopt;
    }
    return text;
}

// setfacl, or a skip where the test's file system keeps no ACLs.
void SetFacl(const std::string& arguments) {
    const std::string command = "setfacl " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string text;
    char buffer[4096];
    for (std::size_t n = 0; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    if (::pclose(pipe) == 0) return;
    if (text.find("Operation not supported") != std::string::npos) {
        GTEST_SKIP() << "the test's file system keeps no ACLs";
    }
    FAIL() << command << ": " << text << "(setfacl is in the package acl)";
}

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

class OutputTargetTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "batch_output_test.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        // An unprivileged child must reach the files within.
        std::filesystem::permissions(folder_, std::filesystem::perms(0755));
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path File(std::string_view name, std::string_view text) {
        const std::filesystem::path path = folder_ / name;
        WriteFile(path, text);
        return path;
    }

    // Runs faultlevel-batch in the test's folder. standard_io opens the
    // child's descriptors 0 to 2 (empty input and files of the fixture's own
    // when not given); as_user, when given, is the user the child runs as.
    Process Execute(const std::vector<std::string>& arguments, const std::function<void()>& standard_io = {},
                    std::optional<std::pair<uid_t, gid_t>> as_user = std::nullopt) {
        const std::filesystem::path out = folder_ / ".stdout";
        const std::filesystem::path err = folder_ / ".stderr";
        std::vector<std::string> args = {FAULTLEVEL_BATCH};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            if (::chdir(folder_.c_str()) != 0) _exit(126);
            const int fds[] = {::open("/dev/null", O_RDONLY), ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
                               ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)};
            for (int i = 0; i < 3; ++i) ::dup2(fds[i], i);
            if (standard_io) standard_io();
            if (as_user &&
                (::setgroups(0, nullptr) != 0 || ::setgid(as_user->second) != 0 || ::setuid(as_user->first) != 0)) {
                _exit(125);
            }
            // A build in a folder closed to other users (root's home, say):
            // that user cannot run the program at all.
            if (as_user && ::access(argv[0], X_OK) != 0) _exit(124);
            ::execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        Process p;
        p.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        p.out = ReadFile(out);
        p.err = ReadFile(err);
        std::filesystem::remove(out);
        std::filesystem::remove(err);
        return p;
    }

    // Every file under the folder, hidden ones included, as relative paths.
    std::vector<std::string> Files() {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
            if (!entry.is_directory()) files.push_back(std::filesystem::relative(entry.path(), folder_).string());
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    std::filesystem::path folder_;
};

// ---- a replaced file keeps its ACL and extended attributes ----

// What the user set on a file: its ACL as getfacl shows it (the mode
// included) and its user.* attributes.
struct Attributes {
    std::string acl;
    std::map<std::string, std::string> user;
};

Attributes AttributesOf(const std::filesystem::path& path) {
    Attributes attributes;
    attributes.acl = Shell("getfacl --omit-header --absolute-names " + Quoted(path)).value_or("");
    std::string names(65536, '\0');
    const ssize_t size = ::listxattr(path.c_str(), names.data(), names.size());
    for (std::size_t at = 0; size > 0 && at < static_cast<std::size_t>(size); at = names.find('\0', at) + 1) {
        const std::string name = names.c_str() + at;
        if (!name.starts_with("user.")) continue;
        std::string value(65536, '\0');
        const ssize_t n = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
        value.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
        attributes.user[name] = value;
    }
    return attributes;
}

struct AclCase {
    const char* name;
    // Given the folder the target "out.csv" is in, after the file was made.
    std::function<void(const std::filesystem::path& folder)> make;
};

void PrintTo(const AclCase& c, std::ostream* os) { *os << c.name; }

class KeptAttributesTest : public OutputTargetTest, public testing::WithParamInterface<AclCase> {};

TEST_P(KeptAttributesTest, ReplacedFileKeepsWhatTheUserSet) {
    File("cases.csv", kOk);
    std::filesystem::create_directory(folder_ / "shared");
    const std::filesystem::path target = File("shared/out.csv", "earlier\n");
    std::filesystem::permissions(target, std::filesystem::perms(0640));
    GetParam().make(folder_ / "shared");
    if (HasFailure() || IsSkipped()) return;
    const Attributes before = AttributesOf(target);

    const Process p = Execute({"cases.csv", "-o", "shared/out.csv"});
    EXPECT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(ReadFile(target), Execute({"cases.csv"}).out);
    const Attributes after = AttributesOf(target);
    EXPECT_EQ(after.acl, before.acl);
    EXPECT_EQ(after.user, before.user);
    // The group's own rights are not the mask's.
    EXPECT_THAT(after.acl, testing::Not(HasSubstr("group::rw")));
    EXPECT_EQ(Files(), (std::vector<std::string>{"cases.csv", "shared/out.csv"}));
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, KeptAttributesTest,
    testing::Values(
        AclCase{"UserEntry", [](const auto& folder) { SetFacl("-m u:nobody:rw " + Quoted(folder / "out.csv")); }},
        AclCase{"UserAndGroupEntries",
                [](const auto& folder) { SetFacl("-m u:nobody:rw,g:nogroup:r,m::rw " + Quoted(folder / "out.csv")); }},
        // The new file is made in a folder whose default ACL the target never
        // had: the target's own rights hold, not the folder's.
        AclCase{"FolderDefaultNotOnTheFile",
                [](const auto& folder) { SetFacl("-d -m u:nobody:rwx " + Quoted(folder)); }},
        AclCase{"UserAttribute",
                [](const auto& folder) {
                    const std::string value = "survey 2026";
                    if (::setxattr((folder / "out.csv").c_str(), "user.origin", value.data(), value.size(), 0) != 0) {
                        GTEST_SKIP() << "the test's file system takes no user.* attributes";
                    }
                }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- standard output onto the input file ----

struct OntoInputCase {
    const char* name;
    bool input_on_stdin;
    int output_flags;  // how the shell opened standard output on the input
    const char* message;
};

void PrintTo(const OntoInputCase& c, std::ostream* os) { *os << c.name; }

class OntoInputTest : public OutputTargetTest, public testing::WithParamInterface<OntoInputCase> {};

TEST_P(OntoInputTest, IsRefusedBeforeReading) {
    const OntoInputCase& c = GetParam();
    const std::filesystem::path input = File("in.csv", kOk);
    const Process p = Execute(c.input_on_stdin ? std::vector<std::string>{} : std::vector<std::string>{"in.csv"}, [&] {
        if (c.input_on_stdin) ::dup2(::open(input.c_str(), O_RDONLY), 0);
        ::dup2(::open(input.c_str(), c.output_flags), 1);
    });
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(p.err, std::string("faultlevel-batch: ") + c.message + "\n");
    EXPECT_EQ(ReadFile(input), kOk);
}

INSTANTIATE_TEST_SUITE_P(
    Redirections, OntoInputTest,
    testing::Values(
        OntoInputCase{"Appended", false, O_WRONLY | O_APPEND,
                      "standard output is the input file in.csv; send it to another file, or name one with -o"},
        OntoInputCase{"ReadWrite", false, O_RDWR,
                      "standard output is the input file in.csv; send it to another file, or name one with -o"},
        OntoInputCase{"FromStandardInput", true, O_WRONLY | O_APPEND,
                      "standard output is the same file as standard input; send it to another file, or name one "
                      "with -o"}),
    [](const auto& info) { return std::string(info.param.name); });

// Another file on standard output, and the input's own contents there by
// another way, are no mistake.
TEST_F(OutputTargetTest, OtherStandardOutputIsWritten) {
    File("in.csv", kOk);
    const std::filesystem::path copy = File("copy.csv", kOk);
    const Process p = Execute({"in.csv"}, [&] { ::dup2(::open(copy.c_str(), O_WRONLY | O_APPEND), 1); });
    EXPECT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(ReadFile(copy), kOk + Execute({"in.csv"}).out);
}

// ---- names the temporary file must not make fail ----

class LongNameTest : public OutputTargetTest, public testing::WithParamInterface<std::string> {};

TEST_P(LongNameTest, IsWrittenWithNothingBeside) {
    const std::string& name = GetParam();
    File("cases.csv", kOk);
    const std::string expected = Execute({"cases.csv"}).out;
    std::vector<std::string> files = {"cases.csv", name};
    std::sort(files.begin(), files.end());
    for (const bool existing : {false, true}) {
        if (existing) File(name, "earlier\n");
        const Process p = Execute({"cases.csv", "-o", name});
        EXPECT_EQ(p.status, 0) << p.err;
        EXPECT_EQ(ReadFile(folder_ / name), expected);
        EXPECT_EQ(Files(), files);
    }
    // The hidden name used where a file system has no unnamed files.
    OutputFile file((folder_ / name).string(), OutputFile::Temporary::Named);
    ASSERT_EQ(::write(file.Open(), "new\n", 4), 4);
    file.Commit();
    EXPECT_EQ(ReadFile(folder_ / name), "new\n");
    EXPECT_EQ(Files(), files);
}

std::string Greek(std::size_t letters) {
    std::string text;
    for (std::size_t i = 0; i < letters; ++i) text += "\u03a3";  // two bytes each
    return text;
}

INSTANTIATE_TEST_SUITE_P(Names, LongNameTest,
                         testing::Values(std::string(248 - 4, 'a') + ".csv", std::string(255 - 4, 'b') + ".csv",
                                         // The cut would fall inside a letter.
                                         "xy" + Greek(124) + ".csv"),
                         [](const auto& info) {
                             return "Bytes" + std::to_string(info.param.size()) +
                                    (info.param.front() == 'x' ? "Utf8" : "");
                         });

// ---- targets the run could not replace ----

struct RefusedCase {
    const char* name;
    // Makes the target in the folder, as root, for user to run the program.
    std::function<void(const std::filesystem::path& folder, uid_t user, gid_t group)> make;
    const char* target;
    const char* message;
    bool needs_another_user;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedTargetTest : public OutputTargetTest, public testing::WithParamInterface<RefusedCase> {};

// Said before the input is read (the input is malformed, and that is not
// what the message says), and the target stays as it was.
TEST_P(RefusedTargetTest, IsRefusedBeforeTheRunWithItsCause) {
    const RefusedCase& c = GetParam();
    std::optional<std::pair<uid_t, gid_t>> as_user;
    uid_t user = ::geteuid();
    gid_t group = ::getegid();
    if (::geteuid() == 0) {
        // Root may write anywhere: the program runs as an ordinary user.
        const struct passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr) GTEST_SKIP() << "running as root, and there is no user nobody to run as";
        as_user = {nobody->pw_uid, nobody->pw_gid};
        user = nobody->pw_uid;
        group = nobody->pw_gid;
    } else if (c.needs_another_user) {
        GTEST_SKIP() << "a file of another user's needs root to make";
    }
    File("cases.csv", kMalformed);
    c.make(folder_, user, group);
    if (HasFailure()) return;
    const std::vector<std::string> before = Files();
    const std::filesystem::path target = folder_ / c.target;
    const std::optional<std::string> earlier =
        std::filesystem::exists(target) ? std::optional(ReadFile(target)) : std::nullopt;

    const Process p = Execute({"cases.csv", "-o", c.target}, {}, as_user);
    ASSERT_NE(p.status, 125) << "cannot run as an unprivileged user";
    if (p.status == 124)
        GTEST_SKIP() << "user nobody cannot run " << FAULTLEVEL_BATCH << ": build in a folder other users may enter";
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(p.err, std::string("faultlevel-batch: ") + c.message + "\n");
    EXPECT_EQ(Files(), before);
    if (earlier) {
        EXPECT_EQ(ReadFile(target), *earlier);
    }
    // Restored, so that the folder can be removed.
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        if (entry.is_directory()) std::filesystem::permissions(entry.path(), std::filesystem::perms::all);
    }
}

void MakeFolder(const std::filesystem::path& path, unsigned mode) {
    std::filesystem::create_directory(path);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

// A file of the user's own, or of root's when the user is another.
void MakeOwnedFile(const std::filesystem::path& path, uid_t user, gid_t group, unsigned mode) {
    WriteFile(path, "earlier\n");
    ASSERT_EQ(::chown(path.c_str(), user, group), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, RefusedTargetTest,
    testing::Values(
        // /tmp's case: anyone may write the file, only its owner may replace it.
        RefusedCase{"AnotherUsersFileInAStickyFolder",
                    [](const auto& folder, uid_t, gid_t) {
                        MakeFolder(folder / "shared", 01777);
                        MakeOwnedFile(folder / "shared/out.csv", 0, 0, 0666);
                    },
                    "shared/out.csv",
                    "shared/out.csv: the folder shared/ lets only a file's owner replace it, and this file is "
                    "another user's, so it stays as it was; name a file of your own or one in another folder",
                    true},
        RefusedCase{"WritableFileInAFolderTheUserMayNotWrite",
                    [](const auto& folder, uid_t user, gid_t group) {
                        std::filesystem::create_directory(folder / "locked");
                        MakeOwnedFile(folder / "locked/out.csv", user, group, 0644);
                        ASSERT_EQ(::chmod((folder / "locked").c_str(), 0555), 0);
                    },
                    "locked/out.csv",
                    "locked/out.csv: you may write this file but not create files in the folder locked/ "
                    "(Permission denied), and the file is replaced whole by a new one made beside it, so it stays "
                    "as it was; make the folder writable or name an output file in another folder",
                    false},
        RefusedCase{"NewFileInAFolderTheUserMayNotWrite",
                    [](const auto& folder, uid_t, gid_t) { MakeFolder(folder / "locked", 0555); }, "locked/new.csv",
                    "locked/new.csv: you may not create files in the folder locked/ (Permission denied); name an "
                    "output file in a folder you may write",
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace batch
