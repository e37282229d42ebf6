#include "batch/system.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

// After windows.h, which it needs: a group of its own, so no sorting moves it.
#include <shellapi.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "batch/system_win32.h"
#include "calc/catalogue.h"

namespace batch {

namespace {

// The failure of this layer's last failing call. The system's own last error
// is overwritten by any call after it (the C library's included), so it is
// kept here the moment a call fails.
DWORD g_last_error = 0;

DWORD Failed(DWORD error) {
    g_last_error = error;
    return error;
}

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

// At most this much per ReadFile or WriteFile, whose counts are 32 bits.
constexpr std::size_t kLargestCall = std::size_t{1} << 30;

UINT g_console_output_code_page = 0;

extern "C" void RestoreConsoleCodePage() {
    if (g_console_output_code_page != 0) ::SetConsoleOutputCP(g_console_output_code_page);
}

// By GetFileInformationByHandleEx, which needs no access right on the handle
// (a redirection's handle may have only the right to write), and gives the
// 128-bit file IDs of ReFS; else by GetFileInformationByHandle.
std::optional<FileFacts> FactsOfHandle(HANDLE handle) {
    FileFacts facts;
    switch (::GetFileType(handle)) {
        case FILE_TYPE_DISK: break;
        case FILE_TYPE_CHAR:
        case FILE_TYPE_PIPE: return facts;  // a device, a console or a pipe
        default: return std::nullopt;
    }
    FILE_STANDARD_INFO standard{};
    FILE_ID_INFO id{};
    if (::GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard) &&
        ::GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id)) {
        facts.kind = standard.Directory ? FileFacts::Kind::Folder : FileFacts::Kind::File;
        if (!standard.Directory) facts.size = static_cast<std::uint64_t>(standard.EndOfFile.QuadPart);
        facts.volume = id.VolumeSerialNumber;
        std::memcpy(&facts.index, id.FileId.Identifier, sizeof facts.index);
        std::memcpy(&facts.index_high, id.FileId.Identifier + sizeof facts.index, sizeof facts.index_high);
    } else {
        BY_HANDLE_FILE_INFORMATION information{};
        if (!::GetFileInformationByHandle(handle, &information)) {
            Failed(::GetLastError());
            return std::nullopt;
        }
        if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            facts.kind = FileFacts::Kind::Folder;
        } else {
            facts.kind = FileFacts::Kind::File;
            facts.size = (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
        }
        facts.volume = information.dwVolumeSerialNumber;
        facts.index = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
    }
    // Wine gives 0 for a handle inherited from a POSIX shell's redirection.
    facts.volume_known = facts.volume != 0;
    return facts;
}

}  // namespace

std::wstring Wide(std::string_view text) {
    if (text.empty()) return {};
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(size, 0)), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

std::string Utf8(std::wstring_view text) {
    if (text.empty()) return {};
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(std::max(size, 0)), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size, nullptr,
                          nullptr);
    return narrow;
}

std::vector<std::string> CommandArguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) return {argv, argv + argc};
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(Utf8(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

void PrepareStandardStreams() {
    // Text mode would add a CR before every LF written, take the CR out of a
    // quoted CRLF read, and end the input at a Ctrl-Z byte.
    for (const int fd : {kStandardInput, kStandardOutput, kStandardError}) ::_setmode(fd, _O_BINARY);
    // Messages are UTF-8 (names in any script); a console shows them so, and
    // gets its own code page back at the end.
    DWORD mode = 0;
    if (::GetConsoleMode(HandleOf(kStandardError), &mode) || ::GetConsoleMode(HandleOf(kStandardOutput), &mode)) {
        g_console_output_code_page = ::GetConsoleOutputCP();
        if (g_console_output_code_page != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) {
            std::atexit(RestoreConsoleCodePage);
        } else {
            g_console_output_code_page = 0;
        }
    }
}

// A stream the program was started without has no handle: -2 by the C
// library's convention.
bool StandardStreamClosed(int fd) { return ::_get_osfhandle(fd) == -2; }

int LastError() { return static_cast<int>(g_last_error); }

// The system's sentence, without its full stop and line end, as it stands
// inside the program's own sentences.
std::string SystemText(int error) {
    wchar_t* text = nullptr;
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr) {
        return calc::Say(calc::Said::SystemError, {std::to_string(static_cast<DWORD>(error))});
    }
    std::string words = Utf8(std::wstring_view(text, length));
    ::LocalFree(text);
    while (!words.empty() &&
           (words.back() == '\n' || words.back() == '\r' || words.back() == ' ' || words.back() == '.')) {
        words.pop_back();
    }
    return words;
}

std::optional<FileFacts> FactsOf(int fd) {
    const HANDLE handle = HandleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    return FactsOfHandle(handle);
}

std::optional<FileFacts> FactsOfNamed(const std::string& name) {
    // No access asked: only what the file is. A folder opens only with
    // backup semantics.
    const HANDLE handle = ::CreateFileW(Wide(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        Failed(::GetLastError());
        return std::nullopt;
    }
    std::optional<FileFacts> facts = FactsOfHandle(handle);
    ::CloseHandle(handle);
    return facts;
}

int OpenForReading(const std::string& name) {
    // Others may go on writing or renaming it, as on POSIX; a folder opens
    // (backup semantics) so that it is named as one.
    const HANDLE handle =
        ::CreateFileW(Wide(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        Failed(::GetLastError());
        return -1;
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        Failed(ERROR_TOO_MANY_OPEN_FILES);
    }
    return fd;
}

void Close(int fd) { ::_close(fd); }

std::ptrdiff_t ReadSome(int fd, char* buffer, std::size_t size) {
    DWORD got = 0;
    if (::ReadFile(HandleOf(fd), buffer, static_cast<DWORD>(std::min(size, kLargestCall)), &got, nullptr)) {
        return static_cast<std::ptrdiff_t>(got);
    }
    const DWORD error = ::GetLastError();
    // A pipe whose writer has closed it: the end of the input.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
    Failed(error);
    return -1;
}

bool WriteAll(int fd, const char* bytes, std::size_t size) {
    const HANDLE handle = HandleOf(fd);
    while (size > 0) {
        DWORD written = 0;
        if (!::WriteFile(handle, bytes, static_cast<DWORD>(std::min(size, kLargestCall)), &written, nullptr)) {
            Failed(::GetLastError());
            return false;
        }
        bytes += written;
        size -= written;
    }
    return true;
}

// No such hint: FlushFileBuffers at the commit writes it all.
void StartWriteback(int, std::uint64_t, std::uint64_t) {}

// The progress line needs no terminal sequences: any console shows it.
bool IsTerminal(int fd) {
    DWORD mode = 0;
    return ::GetConsoleMode(HandleOf(fd), &mode) != 0;
}

}  // namespace batch
