#include "batch/output_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <chrono>
#include <random>

#include "batch/descriptors.h"
#include "batch/folder_words.h"
#include "batch/system_win32.h"
#include "calc/catalogue.h"

namespace batch {

using calc::Said;
using calc::Say;

// Whether the target exists is all this side needs to know of it.
struct OutputFile::Existing {};

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The longest name a folder takes, in UTF-16 units.
constexpr std::size_t kLongestName = 255;

std::size_t LastSeparator(const std::string& path) {
    const std::size_t at = path.find_last_of("/\\");
    // "C:name" is in the current folder of drive C.
    if (at == std::string::npos && path.size() >= 2 && path[1] == ':') return 1;
    return at;
}

// The folder that holds path: "." or "FOLDER\" as written.
std::string FolderOf(const std::string& path) {
    const std::size_t at = LastSeparator(path);
    return at == std::string::npos ? "." : path.substr(0, at + 1);
}

// The system deletes a file so marked when its last handle closes, also when
// the program is killed; unmarked, it stays.
bool DeleteOnClose(HANDLE handle, bool wanted) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = wanted ? TRUE : FALSE;
    return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// "FOLDER\.NAME.XXXXXX" beside path with six random letters; NAME is cut
// short where the whole would pass the longest name, so that a valid name
// never fails for the temporary one.
std::string TemporaryName(const std::string& path) {
    const std::size_t at = LastSeparator(path);
    const std::string folder = at == std::string::npos ? "" : path.substr(0, at + 1);
    std::wstring name = Wide(at == std::string::npos ? path : path.substr(at + 1));
    if (name.size() > kLongestName - 8) {
        std::size_t cut = kLongestName - 8;
        // Not between the two halves of a surrogate pair.
        if (cut > 0 && name[cut] >= 0xDC00 && name[cut] <= 0xDFFF) --cut;
        name.resize(cut);
    }
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937_64 random(
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        ::GetCurrentProcessId());
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string letters(6, '\0');
    for (char& letter : letters) letter = kLetters[pick(random)];
    return folder + "." + Utf8(name) + "." + letters;
}

}  // namespace

OutputFile::~OutputFile() { Discard(); }

int OutputFile::Open() {
    const std::wstring target = Wide(target_);
    // Only what is there: no access asked, links followed, a folder opened
    // with backup semantics so that it is named as one.
    const HANDLE probe =
        ::CreateFileW(target.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) return OpenBeside(target_, nullptr);
        throw IoError{Say(Said::FileCannotOpen, {target_, SystemText(static_cast<int>(error))})};
    }
    // NUL, CON or a pipe: written in place, as a redirection would.
    if (::GetFileType(probe) != FILE_TYPE_DISK) {
        ::CloseHandle(probe);
        return OpenInPlace();
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = ::GetFileInformationByHandle(probe, &information) != 0;
    // The file its links end at, which is the one replaced.
    std::wstring final_path(32768, L'\0');
    const DWORD length = ::GetFinalPathNameByHandleW(probe, final_path.data(), static_cast<DWORD>(final_path.size()),
                                                     FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    ::CloseHandle(probe);
    if (known && (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        throw IoError{Say(Said::FileIsFolder, {target_})};
    }
    final_path.resize(length > 0 && length < final_path.size() ? length : 0);
    const std::string path = final_path.empty() ? target_ : Utf8(final_path);
    // As a redirection would judge it: the read-only attribute, the file's
    // ACL, and another program that holds it open without sharing it.
    const auto refused = [&](DWORD error) {
        return IoError{Say(Said::FileNotWritable, {target_, SystemText(static_cast<int>(error))})};
    };
    if (known && (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) throw refused(ERROR_ACCESS_DENIED);
    const HANDLE writable = ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (writable == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_ACCESS_DENIED) throw refused(error);
        throw IoError{Say(Said::FileCannotOpen, {target_, SystemText(static_cast<int>(error))})};
    }
    ::CloseHandle(writable);
    const Existing existing;
    return OpenBeside(path, &existing);
}

int OutputFile::OpenInPlace() {
    const HANDLE handle = ::CreateFileW(Wide(target_).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        throw IoError{Say(Said::FileCannotOpen, {target_, SystemText(static_cast<int>(::GetLastError()))})};
    }
    fd_ = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd_ < 0) {
        ::CloseHandle(handle);
        throw IoError{Say(Said::FileCannotOpen, {target_, SystemText(ERROR_TOO_MANY_OPEN_FILES)})};
    }
    in_place_ = true;
    return fd_;
}

int OutputFile::OpenBeside(const std::string& path, const Existing* existing) {
    final_ = path;
    folder_ = FolderOf(target_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = TemporaryName(path);
        // Nobody else opens it while it is written; DELETE for the mark.
        const HANDLE handle = ::CreateFileW(Wide(name).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
            const std::string why = SystemText(static_cast<int>(error));
            if (error != ERROR_ACCESS_DENIED) {
                throw IoError{Say(Said::FileCannotCreateIn, {target_, folder_, why})};
            }
            if (existing == nullptr) {
                throw IoError{Say(Said::FolderNotWritable, {target_, FolderWords(folder_), why})};
            }
            throw IoError{Say(Said::FolderNotWritableFileIs, {target_, FolderWords(folder_), why})};
        }
        if (!DeleteOnClose(handle, true)) {
            const DWORD error = ::GetLastError();
            ::CloseHandle(handle);
            ::DeleteFileW(Wide(name).c_str());
            throw IoError{Say(Said::FileCannotCreateIn, {target_, folder_, SystemText(static_cast<int>(error))})};
        }
        fd_ = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
        if (fd_ < 0) {
            ::CloseHandle(handle);  // and the system deletes it
            throw IoError{Say(Said::FileCannotOpen, {target_, SystemText(ERROR_TOO_MANY_OPEN_FILES)})};
        }
        temporary_ = name;
        return fd_;
    }
    throw IoError{Say(Said::FileCannotCreateIn, {target_, folder_, SystemText(ERROR_FILE_EXISTS)})};
}

void OutputFile::Commit() {
    const int fd = fd_;
    fd_ = -1;
    if (in_place_) {
        // NUL, CON or a pipe: no flush (a pipe's would wait for its reader).
        if (::_close(fd) != 0) {
            throw IoError{Say(Said::FileCannotWrite, {target_, SystemText(ERROR_WRITE_FAULT)})};
        }
        return;
    }
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (!::FlushFileBuffers(handle)) {
        const DWORD error = ::GetLastError();
        ::_close(fd);  // the system deletes it
        Forget();
        throw IoError{Say(Said::FileCannotWrite, {target_, SystemText(static_cast<int>(error))})};
    }
    // From here until the file has the target's name, a killed run leaves it
    // beside the target: the same instant as the POSIX side's.
    if (!DeleteOnClose(handle, false)) {
        const DWORD error = ::GetLastError();
        ::_close(fd);
        Forget();
        throw IoError{Say(Said::FileCannotReplace, {target_, SystemText(static_cast<int>(error))})};
    }
    ::_close(fd);
    const std::wstring from = Wide(temporary_);
    const std::wstring to = Wide(final_);
    // ReplaceFileW keeps the replaced file's ACL, attributes, creation time
    // and streams; a target that is gone (or never was) takes a move.
    bool done =
        ::ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
    DWORD error = done ? 0 : ::GetLastError();
    if (!done && error == ERROR_FILE_NOT_FOUND) {
        done = ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        error = done ? 0 : ::GetLastError();
    }
    if (!done) {
        ::DeleteFileW(from.c_str());
        Forget();
        throw IoError{Say(Said::FileCannotReplace, {target_, SystemText(static_cast<int>(error))})};
    }
    Forget();
}

void OutputFile::Discard() {
    // Closing the marked file deletes it.
    if (fd_ >= 0) ::_close(fd_);
    fd_ = -1;
    Forget();
}

std::string OutputFile::Shown(const std::string&) const { return target_; }

void OutputFile::Forget() { temporary_.clear(); }

}  // namespace batch
