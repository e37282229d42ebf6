/*
 * Windows counterpart of the child runner. The program and its UTF-8 arguments become one UTF-16
 * command line, quoted so the C runtime splits it back into the same arguments, and CreateProcessW
 * starts the child on inheritable handles for its standard streams. RunChild opens files for all
 * three streams and waits for the exit code; RunningChild gives the child a pipe as input, which a
 * test writes to, then kills or waits on. Temporary folders get random names.
 */
#include <windows.h>

#include <algorithm>
#include <random>
#include <stdexcept>

#include "tests/child_process.h"

namespace batch::testing_support {
namespace {

std::wstring Wide(const std::string& utf8) {
    // Returns early because a size of zero from the first call would read as failure.
    if (utf8.empty()) return {};
    // This call only measures; MB_ERR_INVALID_CHARS makes it fail on invalid UTF-8 instead of
    // substituting characters.
    const int size =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (size <= 0) throw std::runtime_error("not UTF-8: " + utf8);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

// One argument as the C runtime's parser splits a command line back: quoted
// when it holds a blank or a quote (or is empty); backslashes are literal
// except before a quote, where each is doubled.
void AppendQuoted(std::wstring& line, const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // E.g. a\"b becomes "a\\\"b": the backslash before the quote is doubled and one more
        // escapes the quote.
        line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(2 * backslashes, L'\\');
    line += L'"';
}

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {
        if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open a child's stream");
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { ::CloseHandle(handle_); }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

HANDLE OpenInherited(const std::filesystem::path& path, bool write) {
    // Inheritable, and shared for reading, writing and deletion so the test can open the files
    // while the child has them; opening for writing creates or truncates.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    return ::CreateFileW(path.wstring().c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited,
                         write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Starts the child on the streams given, which it inherits; its process handle.
HANDLE Start(const ChildRun& run, HANDLE in, HANDLE out, HANDLE err) {
    if (run.in_child) throw std::logic_error("a hook in the child needs fork(), which Windows lacks");
    const std::wstring program = Wide(run.program);
    std::wstring line;
    AppendQuoted(line, program);
    for (const std::string& argument : run.arguments) {
        line += L' ';
        AppendQuoted(line, Wide(argument));
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    // The program goes in as the application name, so no search path is used; the line buffer is
    // writable because CreateProcessW may change it.
    if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                          run.folder.wstring().c_str(), &startup, &process)) {
        return nullptr;
    }
    ::CloseHandle(process.hThread);
    return process.hProcess;
}

int WaitFor(HANDLE process) {
    ::WaitForSingleObject(process, INFINITE);
    DWORD status = 0;
    ::GetExitCodeProcess(process, &status);
    return static_cast<int>(status);
}

}  // namespace

int RunChild(const ChildRun& run) {
    const Handle in(OpenInherited(run.in, false));
    const Handle out(OpenInherited(run.out, true));
    const Handle err(OpenInherited(run.err, true));
    const HANDLE process = Start(run, in.Get(), out.Get(), err.Get());
    if (process == nullptr) return 127;
    const int status = WaitFor(process);
    ::CloseHandle(process);
    return status;
}

RunningChild::RunningChild(const ChildRun& run) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    if (!::CreatePipe(&read_end, &write_end, &inherited, 0)) throw std::runtime_error("cannot make a pipe");
    // Only the child's end is inherited, so that closing ours ends its input.
    ::SetHandleInformation(write_end, HANDLE_FLAG_INHERIT, 0);
    input_ = write_end;
    const Handle in(read_end);
    const Handle out(OpenInherited(run.out, true));
    const Handle err(OpenInherited(run.err, true));
    process_ = Start(run, in.Get(), out.Get(), err.Get());
    // The constructor throws, so the destructor never runs and the write end must be closed here.
    if (process_ == nullptr) {
        ::CloseHandle(input_);
        throw std::runtime_error("cannot start " + run.program);
    }
}

RunningChild::~RunningChild() {
    if (input_ != nullptr) ::CloseHandle(input_);
    // Input is closed first so a waiting reader sees its end; a child still running is then
    // terminated and waited for.
    if (::WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
        ::TerminateProcess(process_, 1);
        ::WaitForSingleObject(process_, INFINITE);
    }
    ::CloseHandle(process_);
}

void RunningChild::Write(std::string_view text) {
    while (!text.empty()) {
        DWORD written = 0;
        // At most 64 KiB per call, looping on partial writes until all of the text is in the pipe.
        const DWORD size = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1 << 16));
        if (!::WriteFile(input_, text.data(), size, &written, nullptr))
            throw std::runtime_error("the child's input broke");
        text.remove_prefix(written);
    }
}

void RunningChild::Kill() { ::TerminateProcess(process_, 137); }

int RunningChild::Wait() {
    // Clearing input_ keeps the destructor from closing it a second time.
    if (input_ != nullptr) ::CloseHandle(input_);
    input_ = nullptr;
    return WaitFor(process_);
}

std::filesystem::path MakeTemporaryFolder(const std::string& prefix) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / (prefix + "." + std::to_string(random() % 1000000));
        if (std::filesystem::create_directory(folder)) return folder;
    }
    throw std::runtime_error("cannot make a temporary folder");
}

}  // namespace batch::testing_support
