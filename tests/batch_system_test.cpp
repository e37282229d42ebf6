// The system layer in-process, the same test on every system (no child
// processes, no users): which file a name is, and the output file's promises.
// What needs POSIX users, FIFOs or signals is in batch_output_test.cpp and
// batch_test.cpp.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "batch/descriptors.h"
#include "batch/output_file.h"
#include "batch/system.h"

namespace batch {
namespace {

namespace fs = std::filesystem;

// A name as the program gets it: UTF-8.
std::string Utf8Of(const fs::path& path) {
    // u8string() yields char8_t text, and copying it byte for byte gives the UTF-8 the batch
    // functions take, whatever the platform's native path encoding is.
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// The reverse of Utf8Of: building the path from a u8string makes non-ASCII names decode as UTF-8
// rather than in the narrow locale encoding, so Utf8Of(PathOf(s)) gives back s.
fs::path PathOf(std::string_view utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

// Binary mode, so CR LF pairs and Ctrl-Z come back exactly as stored on disk.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Binary mode keeps the text's line ends unchanged, and an existing file is truncated first.
void WriteFile(const fs::path& path, std::string_view text) { std::ofstream(path, std::ios::binary) << text; }

class SystemTest : public testing::Test {
protected:
    // Each test gets its own folder. Parameterized names hold '/', so "Names/SameFileTest" and
    // "TellsOneFileUnderAnyName/HardLink" become
    // "batch_system_test.Names.SameFileTest.TellsOneFileUnderAnyName.HardLink", one path
    // component.
    void SetUp() override {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("batch_system_test.") + test->test_suite_name() + "." + test->name();
        std::replace(name.begin(), name.end(), '/', '.');
        folder_ = fs::temp_directory_path() / name;
        // Clears what an earlier, interrupted run left, so Names() sees only what this test makes.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    // Cleanup must not throw, so every call takes an error code. Owner permissions are added back
    // first, so a file a test made read-only does not stop the removal.
    void TearDown() override {
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(folder_, ignored)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        fs::remove_all(folder_, ignored);
    }

    // Names in the folder, hidden ones included, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // Only the last component is kept, so the list compares directly with bare names such as
        // "out.csv".
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(Utf8Of(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
};

// ---- which file a name is ----

struct SameFileCase {
    const char* name;
    // Makes the files under the folder; returns the name opened as the
    // input and the name given as the output, both relative to the folder.
    std::function<std::pair<std::string, std::string>(const fs::path& folder)> make;
    // Whether the input and output names must be found to be one file.
    bool same;
};

// Lets gtest show a failing parameter by its case name, since the std::function member cannot be
// printed.
void PrintTo(const SameFileCase& c, std::ostream* os) { *os << c.name; }

class SameFileTest : public SystemTest, public testing::WithParamInterface<SameFileCase> {};

// As faultlevel-batch asks it: the input open, the output by its name.
TEST_P(SameFileTest, TellsOneFileUnderAnyName) {
    const auto [input, output] = GetParam().make(folder_);
    // The input is examined through its open descriptor and the output only by its name, so
    // SameFileAs has to compare facts gathered in two different ways.
    const int fd = OpenForReading(Utf8Of(folder_ / PathOf(input)));
    ASSERT_GE(fd, 0) << SystemText(LastError());
    const std::optional<FileFacts> opened = FactsOf(fd);
    Close(fd);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->kind, FileFacts::Kind::File);
    // The reported size must match the bytes on disk: "a\n" gives 2.
    EXPECT_EQ(opened->size, std::optional<std::uint64_t>(ReadFile(folder_ / PathOf(input)).size()));
    const std::optional<FileFacts> named = FactsOfNamed(Utf8Of(folder_ / PathOf(output)));
    ASSERT_TRUE(named.has_value());
    // Asked in both directions, so SameFileAs must give the same answer either way round.
    EXPECT_EQ(named->SameFileAs(*opened), GetParam().same);
    EXPECT_EQ(opened->SameFileAs(*named), GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SameFileTest,
    testing::Values(SameFileCase{"SameName",
                                 [](const fs::path& folder) {
                                     WriteFile(folder / "cases.csv", "a\n");
                                     return std::pair<std::string, std::string>{"cases.csv", "cases.csv"};
                                 },
                                 true},
                    SameFileCase{"ThroughAFolderAndBack",
                                 [](const fs::path& folder) {
                                     WriteFile(folder / "cases.csv", "a\n");
                                     fs::create_directory(folder / "sub");
                                     // The text differs from "cases.csv", and only resolving ".."
                                     // through the existing "sub" folder makes it the same file,
                                     // so comparing the strings would fail this case.
                                     return std::pair<std::string, std::string>{"cases.csv", "sub/../cases.csv"};
                                 },
                                 true},
                    SameFileCase{"HardLink",
                                 [](const fs::path& folder) {
                                     WriteFile(folder / "cases.csv", "a\n");
                                     // Two names for one file: identity must come from the file
                                     // itself, not from its name.
                                     fs::create_hard_link(folder / "cases.csv", folder / "linked.csv");
                                     return std::pair<std::string, std::string>{"cases.csv", "linked.csv"};
                                 },
                                 true},
                    SameFileCase{"NameInGreekAndChinese",
                                 [](const fs::path& folder) {
                                     // Made through PathOf, so the file is created under the same
                                     // UTF-8 name that is later passed to both OpenForReading and
                                     // FactsOfNamed.
                                     WriteFile(folder / PathOf("\u03a3\u03cd\u03bd\u03bf\u03bb\u03bf \u7535.csv"),
                                               "a\n");
                                     return std::pair<std::string, std::string>{
                                         "\u03a3\u03cd\u03bd\u03bf\u03bb\u03bf \u7535.csv",
                                         "\u03a3\u03cd\u03bd\u03bf\u03bb\u03bf \u7535.csv"};
                                 },
                                 true},
                    SameFileCase{"CopyIsAnotherFile",
                                 [](const fs::path& folder) {
                                     WriteFile(folder / "cases.csv", "a\n");
                                     // Same bytes in a distinct file: sameness must not be judged
                                     // by content.
                                     WriteFile(folder / "copy.csv", "a\n");
                                     return std::pair<std::string, std::string>{"cases.csv", "copy.csv"};
                                 },
                                 false},
                    SameFileCase{"FolderIsNoFile",
                                 [](const fs::path& folder) {
                                     WriteFile(folder / "cases.csv", "a\n");
                                     // "." names the folder itself, which exists, so FactsOfNamed
                                     // returns facts, and they must not match the opened file.
                                     return std::pair<std::string, std::string>{"cases.csv", "."};
                                 },
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SystemTest, FolderAndMissingFile) {
    // Opening a folder for reading may succeed on one system and fail on another, so its facts are
    // checked only when the open succeeds.
    const int fd = OpenForReading(Utf8Of(folder_));
    if (fd >= 0) {
        // Opened, so that it is named as a folder rather than misread.
        const std::optional<FileFacts> facts = FactsOf(fd);
        Close(fd);
        ASSERT_TRUE(facts.has_value());
        EXPECT_EQ(facts->kind, FileFacts::Kind::Folder);
    }
    // The facts of the folder by name are dereferenced unchecked, so FactsOfNamed must return a
    // value here.
    EXPECT_EQ(FactsOfNamed(Utf8Of(folder_))->kind, FileFacts::Kind::Folder);
    // A missing file gives -1, and the last error must then have some text to show the user.
    EXPECT_EQ(OpenForReading(Utf8Of(folder_ / "missing.csv")), -1);
    EXPECT_FALSE(SystemText(LastError()).empty());
    EXPECT_FALSE(FactsOfNamed(Utf8Of(folder_ / "missing.csv")).has_value());
}

// Bytes go through unchanged: no line ends added or taken away, no end at a
// Ctrl-Z, in chunks of any size.
TEST_F(SystemTest, ReadsAndWritesBytesAsTheyAre) {
    // Holds a quoted CR LF, a Ctrl-Z followed by more text, and a lone CR at the end, 16 bytes in
    // all.
    std::string bytes = "a,\"b\r\nc\"\r\n\x1a\nend\r";
    // Every byte value from 0 to 255 appears, NUL included. With the 16 bytes above that makes
    // 5016, which, if reads fill the buffer, arrive as six chunks of 777 and one of 354.
    for (int i = 0; i < 5000; ++i) bytes += static_cast<char>(i % 256);
    OutputFile file(Utf8Of(folder_ / "bytes.bin"));
    ASSERT_TRUE(WriteAll(file.Open(), bytes.data(), bytes.size()));
    // Committed before the target is read, since the text only counts as written once the file is
    // committed.
    file.Commit();
    EXPECT_EQ(ReadFile(folder_ / "bytes.bin"), bytes);
    const int fd = OpenForReading(Utf8Of(folder_ / "bytes.bin"));
    ASSERT_GE(fd, 0);
    std::string read;
    char buffer[777];
    // Stops at 0 for the end or at a negative result for an error, and an error leaves the text
    // short, so the check below fails.
    for (std::ptrdiff_t n = 0; (n = ReadSome(fd, buffer, sizeof buffer)) > 0;)
        read.append(buffer, static_cast<std::size_t>(n));
    Close(fd);
    EXPECT_EQ(read, bytes);
}

// ---- the output file ----

struct TargetCase {
    const char* name;
    std::string target;                  // in the folder
    // An empty optional means the target does not exist before the test.
    std::optional<std::string> earlier;  // its text before, if it exists
};

struct OutputCase {
    TargetCase target;
    // Whether the output is written through an unnamed or a named temporary.
    OutputFile::Temporary kind;
};

void PrintTo(const OutputCase& c, std::ostream* os) {
    *os << c.target.name << (c.kind == OutputFile::Temporary::Unnamed ? "Unnamed" : "Named");
}

class OutputFileTest : public SystemTest, public testing::WithParamInterface<OutputCase> {};

// Whole or not at all, and nothing beside it: discarded (or dropped, as a
// failed run drops it) the target is as it was; committed, it is the new
// text.
TEST_P(OutputFileTest, WholeOrNotAtAll) {
    const TargetCase& c = GetParam().target;
    const fs::path target = folder_ / PathOf(c.target);
    if (c.earlier) WriteFile(target, *c.earlier);
    const std::vector<std::string> before = Names();
    const std::string text = "new\nrows\n";
    // "As before" means the same names in the folder, so no temporary is left behind, and the
    // earlier text unchanged when there was one.
    const auto expect_as_before = [&] {
        EXPECT_EQ(Names(), before);
        if (c.earlier) {
            EXPECT_EQ(ReadFile(target), *c.earlier);
        }
    };
    {
        // Written, then discarded explicitly. Replaces() must hold for a target that is a regular
        // file or does not exist yet.
        OutputFile file(Utf8Of(target), GetParam().kind);
        ASSERT_TRUE(WriteAll(file.Open(), text.data(), text.size()));
        EXPECT_TRUE(file.Replaces());
        file.Discard();
    }
    expect_as_before();
    {
        // Neither committed nor discarded, as a failed run leaves it, so destroying it alone must
        // drop the text.
        OutputFile file(Utf8Of(target), GetParam().kind);
        ASSERT_TRUE(WriteAll(file.Open(), text.data(), text.size()));
    }
    expect_as_before();

    OutputFile file(Utf8Of(target), GetParam().kind);
    ASSERT_TRUE(WriteAll(file.Open(), text.data(), text.size()));
    file.Commit();
    EXPECT_EQ(ReadFile(target), text);
    std::vector<std::string> after = before;
    // A new target adds exactly its own name and an existing one changes nothing, so in either
    // case no temporary stays.
    if (!c.earlier) after.push_back(c.target);
    std::sort(after.begin(), after.end());
    EXPECT_EQ(Names(), after);
}

std::vector<OutputCase> OutputCases() {
    // 251 'n's plus ".csv" make 255 bytes, so the temporary's eight bytes more would give 263.
    const std::vector<TargetCase> targets = {
        {"NewFile", "out.csv", std::nullopt},
        {"ExistingFile", "out.csv", "earlier\n"},
        // With the temporary name's eight bytes more, past the longest name.
        {"LongestName", std::string(251, 'n') + ".csv", "earlier\n"},
        {"NameInGreekAndChinese", "\u0391\u03c0\u03bf\u03c4\u03ad\u03bb\u03b5\u03c3\u03bc\u03b1 \u7535.csv",
         "earlier\n"},
    };
    // Every target with both temporary kinds: 4 targets times 2 give 8 cases.
    std::vector<OutputCase> cases;
    for (const TargetCase& target : targets) {
        for (const OutputFile::Temporary kind : {OutputFile::Temporary::Unnamed, OutputFile::Temporary::Named}) {
            cases.push_back({target, kind});
        }
    }
    return cases;
}

// Instance names such as "ExistingFileNamed", matching what PrintTo shows.
INSTANTIATE_TEST_SUITE_P(Targets, OutputFileTest, testing::ValuesIn(OutputCases()), [](const auto& info) {
    return std::string(info.param.target.name) +
           (info.param.kind == OutputFile::Temporary::Unnamed ? "Unnamed" : "Named");
});

// Refused before anything is written, and left as it was.
TEST_F(SystemTest, ReadOnlyFileIsRefusedAtOpen) {
#ifndef _WIN32
    if (::geteuid() == 0) GTEST_SKIP() << "root may write a read-only file here, as a shell redirection may";
#endif
    const fs::path target = folder_ / "read-only.csv";
    WriteFile(target, "earlier\n");
    // Only the write bits are removed, so the test can still read the file afterwards to prove it
    // is untouched.
    fs::permissions(target, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    OutputFile file(Utf8Of(target));
    try {
        file.Open();
        ADD_FAILURE() << "opened";
    } catch (const IoError& error) {
        // The message must name the file, then carry a system reason in the parentheses between
        // the two fragments checked here.
        EXPECT_NE(error.what.find("read-only.csv: you may not write to this file ("), std::string::npos) << error.what;
        EXPECT_NE(error.what.find("), so it stays as it was; make it writable or name another output file"),
                  std::string::npos)
            << error.what;
    }
    EXPECT_EQ(ReadFile(target), "earlier\n");
    // Only the target is in the folder, so the refused Open made no temporary.
    EXPECT_EQ(Names(), std::vector<std::string>{"read-only.csv"});
}

// The null device is written in place, never replaced.
TEST_F(SystemTest, NullDeviceIsWrittenInPlace) {
#ifdef _WIN32
    const std::string device = "NUL";
#else
    const std::string device = "/dev/null";
#endif
    OutputFile file(device);
    const std::string text = "rows\n";
    ASSERT_TRUE(WriteAll(file.Open(), text.data(), text.size()));
    // A device is written through directly, so Replaces() is false even though the write
    // succeeded.
    EXPECT_FALSE(file.Replaces());
    file.Commit();
    // After the commit the device is still not a regular file, so nothing took its place.
    EXPECT_FALSE(FactsOfNamed(device)->kind == FileFacts::Kind::File);
}

TEST_F(SystemTest, FolderIsRefusedAsOutput) {
    // Open must throw IoError for a folder, and the message must say why, after the name.
    OutputFile file(Utf8Of(folder_));
    try {
        file.Open();
        ADD_FAILURE() << "opened";
    } catch (const IoError& error) {
        EXPECT_NE(error.what.find(": is a folder, not a file"), std::string::npos) << error.what;
    }
}

}  // namespace
}  // namespace batch
