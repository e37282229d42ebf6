#pragma once

// What faultlevel-batch asks of the operating system, behind one interface:
// system_posix.cpp and system_win32.cpp are its two sides, and CMake builds
// the one for the target. Everything else in batch/ is one portable source.
//
// Names and texts are UTF-8 on both sides. Descriptors are the C library's
// (on Windows over the system's handles), so that 0, 1 and 2 are the
// standard streams on both.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace batch {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;

// The program's arguments in UTF-8, argv[0] first. Windows: from the wide
// command line, so that names outside the code page arrive whole.
std::vector<std::string> CommandArguments(int argc, char** argv);

// Whether names such as NUL or COM1.csv are devices wherever they stand.
#ifdef _WIN32
inline constexpr bool kDeviceNamesReserved = true;
#else
inline constexpr bool kDeviceNamesReserved = false;
#endif

// Called once at the start. POSIX: a standard stream the program was started
// without (as "prog >&-" does) is opened on /dev/null, so that no file the
// program opens takes its place, and StandardStreamClosed says so. Windows: the standard streams carry bytes
// unchanged (no CR added before LF, none taken away, no Ctrl-Z end), and a
// console shows UTF-8 messages.
void PrepareStandardStreams();
// Whether the program was started with that standard stream closed.
bool StandardStreamClosed(int fd);

// The failure of the last call of this layer that failed (errno, or
// GetLastError on Windows), and the system's words for it.
int LastError();
std::string SystemText(int error);

// What an open file is, and which: two names of one file give the same
// volume and index (st_dev and st_ino; on Windows the volume serial number
// and file index).
struct FileFacts {
    enum class Kind { File, Folder, Other };  // Other: a pipe, a device, a console
    Kind kind = Kind::Other;
    std::optional<std::uint64_t> size;  // a file's
    std::uint64_t volume = 0;
    bool volume_known = true;  // false: the index alone tells files apart
    std::uint64_t index = 0;
    std::uint64_t index_high = 0;  // Windows' 128-bit file IDs (ReFS)

    bool SameFileAs(const FileFacts& other) const {
        return kind == Kind::File && other.kind == Kind::File &&
               (!volume_known || !other.volume_known || volume == other.volume) && index == other.index &&
               index_high == other.index_high;
    }
};

// Empty when the system cannot say.
std::optional<FileFacts> FactsOf(int fd);
// The file a name ends at, links followed; empty when there is none or the
// system cannot say.
std::optional<FileFacts> FactsOfNamed(const std::string& name);

// Opens a file, a folder (for FactsOf to tell) or a pipe by name for reading;
// -1 on failure, with LastError().
int OpenForReading(const std::string& name);
void Close(int fd);

// Up to size bytes; 0 at the end (a pipe closed at the other end included);
// -1 on failure, with LastError(). Interrupted calls are retried.
std::ptrdiff_t ReadSome(int fd, char* buffer, std::size_t size);
// All the bytes, or false with LastError().
bool WriteAll(int fd, const char* bytes, std::size_t size);
// Only a hint: starts writing bytes [from, from + size) of a file to disk, so
// that the flush at the end has little left. Nothing where there is no such
// call.
void StartWriteback(int fd, std::uint64_t from, std::uint64_t size);

// True for a terminal, which shows the progress line's "\r" (on Windows a
// console; NUL is none).
bool IsTerminal(int fd);

}  // namespace batch
