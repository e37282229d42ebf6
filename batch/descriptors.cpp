#include "batch/descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace batch {

std::string SystemText(int error) { return std::strerror(error); }

std::size_t FdSource::Read(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) throw IoError{name_ + ": cannot read: " + SystemText(errno)};
    }
}

void FdSink::Write(const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd_, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw IoError{name_ + ": cannot write: " + SystemText(errno)};
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
        written_ += static_cast<std::uint64_t>(n);
    }
    if (early_writeback_ && written_ - started_ >= kWritebackBytes) {
        // Only a hint: a file system without it simply leaves all to fsync.
        ::sync_file_range(fd_, static_cast<off_t>(started_), static_cast<off_t>(written_ - started_),
                          SYNC_FILE_RANGE_WRITE);
        started_ = written_;
    }
}

}  // namespace batch
