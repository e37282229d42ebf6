/*
 * The POSIX side of the system layer: thin wrappers over open, read, write, fstat, stat and isatty
 * that leave errno for LastError, with reads and writes retried when a signal interrupts them.
 * PrepareStandardStreams has to run before any other file is opened. It fills each closed
 * descriptor among 0 to 2 with /dev/null and records which ones were closed in a three-entry flag
 * array, which StandardStreamClosed reads later. FactsFrom turns a stat result into the shared
 * FileFacts shape for both FactsOf and FactsOfNamed.
 */
#include "batch/system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace batch {

namespace {

// Anything neither regular file nor directory stays Kind::Other with no size; volume_known keeps
// its default true, since st_dev is always filled.
FileFacts FactsFrom(const struct stat& s) {
    FileFacts facts;
    if (S_ISREG(s.st_mode)) {
        facts.kind = FileFacts::Kind::File;
        facts.size = static_cast<std::uint64_t>(s.st_size);
    } else if (S_ISDIR(s.st_mode)) {
        facts.kind = FileFacts::Kind::Folder;
    }
    facts.volume = static_cast<std::uint64_t>(s.st_dev);
    facts.index = static_cast<std::uint64_t>(s.st_ino);
    return facts;
}

}  // namespace

std::vector<std::string> CommandArguments(int argc, char** argv) { return {argv, argv + argc}; }

namespace {

// Indexed by descriptor 0, 1, 2; written only by PrepareStandardStreams.
bool g_closed[3] = {false, false, false};

}  // namespace

// Bytes are bytes here, and a terminal takes the messages' UTF-8 as it is.
void PrepareStandardStreams() {
    for (const int fd : {kStandardInput, kStandardOutput, kStandardError}) {
        // F_GETFD fails with EBADF only when the descriptor is not open; any other result, success
        // included, leaves it alone.
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        g_closed[fd] = true;
        // The lowest free descriptor: this one, as those below it are open.
        const int null = ::open("/dev/null", fd == kStandardInput ? O_RDONLY : O_WRONLY);
        // Should open land elsewhere, that descriptor is closed again; a failed open leaves
        // nothing to close.
        if (null != fd && null >= 0) ::close(null);
    }
}

bool StandardStreamClosed(int fd) { return fd >= 0 && fd < 3 && g_closed[fd]; }

int LastError() { return errno; }

std::string SystemText(int error) { return std::strerror(error); }

std::optional<FileFacts> FactsOf(int fd) {
    struct stat s {};
    if (::fstat(fd, &s) != 0) return std::nullopt;
    return FactsFrom(s);
}

std::optional<FileFacts> FactsOfNamed(const std::string& name) {
    struct stat s {};
    if (::stat(name.c_str(), &s) != 0) return std::nullopt;
    return FactsFrom(s);
}

int OpenForReading(const std::string& name) { return ::open(name.c_str(), O_RDONLY | O_CLOEXEC); }

void Close(int fd) { ::close(fd); }

std::ptrdiff_t ReadSome(int fd, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        // Only EINTR repeats the call; any other failure returns -1 with errno kept.
        if (n >= 0 || errno != EINTR) return n;
    }
}

bool WriteAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void StartWriteback(int fd, std::uint64_t from, std::uint64_t size) {
    // A file system without it simply leaves all to fsync.
    ::sync_file_range(fd, static_cast<off_t>(from), static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE);
}

bool IsTerminal(int fd) { return ::isatty(fd) == 1; }

}  // namespace batch
