/*
 * Writes the output to a hidden temporary file beside the target, made by mkstemp, and puts it in
 * place only on success. Create makes the file and returns its descriptor; Commit then fsyncs,
 * closes and renames it onto the target, while Discard (also run by the destructor) closes and
 * unlinks it. The temporary name is also copied into g_temporary so that the SIGINT, SIGTERM and
 * SIGHUP handler can unlink it.
 */
#include "batch/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "batch/descriptors.h"

namespace batch {

namespace {

// The temporary file under way, removed if a signal ends the program.
char g_temporary[4096];

extern "C" void RemoveTemporaryAndDie(int signal_number) {
    if (g_temporary[0] != '\0') ::unlink(g_temporary);
    // Restoring the default action and raising again ends the program with the signal's usual
    // status.
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

mode_t CurrentUmask() {
    // The umask can only be read by setting it, so the next line puts it back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

OutputFile::~OutputFile() { Discard(); }

int OutputFile::Create() {
    const std::size_t slash = target_.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target_.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    // For example, "out/r.csv" gives "out/.r.csv.XXXXXX", and mkstemp replaces the six X's.
    temporary_ = (slash == std::string::npos ? std::string() : folder) + "." + base + ".XXXXXX";
    if (temporary_.size() >= sizeof g_temporary) throw IoError{target_ + ": the name is too long"};
    fd_ = ::mkstemp(temporary_.data());
    if (fd_ < 0) {
        const int error = errno;
        temporary_.clear();
        throw IoError{target_ + ": cannot create a file in " + folder + ": " + SystemText(error)};
    }
    // The copy includes the terminator, which the size check above leaves room for.
    std::memcpy(g_temporary, temporary_.c_str(), temporary_.size() + 1);
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        std::signal(signal_number, RemoveTemporaryAndDie);
    }
    // mkstemp makes it private; give it the mode a new file (or the file it
    // replaces) would have.
    mode_t mode = 0666 & ~CurrentUmask();
    if (struct stat existing; ::stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        mode = existing.st_mode & 07777;
    }
    ::fchmod(fd_, mode);
    return fd_;
}

void OutputFile::Commit() {
    if (::fsync(fd_) != 0) throw IoError{target_ + ": cannot write: " + SystemText(errno)};
    const int fd = fd_;
    // Clearing fd_ first keeps Discard from closing it a second time after a failed close;
    // temporary_ stays set, so Discard still unlinks the file.
    fd_ = -1;
    if (::close(fd) != 0) throw IoError{target_ + ": cannot write: " + SystemText(errno)};
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        throw IoError{target_ + ": cannot replace: " + SystemText(errno)};
    }
    Forget();
}

void OutputFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    Forget();
}

void OutputFile::Forget() {
    temporary_.clear();
    // Once the rename is done, clearing the name keeps Discard and the signal handler from
    // unlinking it.
    g_temporary[0] = '\0';
}

}  // namespace batch
