#include "batch/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string_view>
#include <vector>

#include "batch/descriptors.h"
#include "batch/folder_words.h"
#include "calc/catalogue.h"

namespace batch {

using calc::Said;
using calc::Say;

struct OutputFile::Existing {
    struct stat facts;
};

namespace {

// The named temporary file under way, removed if a signal ends the program.
char g_temporary[4096];

extern "C" void RemoveTemporaryAndDie(int signal_number) {
    if (g_temporary[0] != '\0') ::unlink(g_temporary);
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// SIGINT, SIGTERM and SIGHUP wait while the new file has a name that is not
// the target's, so none of them can end the program with that name left.
class EndingSignalsHeld {
public:
    EndingSignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal_number : kEndingSignals) sigaddset(&held, signal_number);
        ::sigprocmask(SIG_BLOCK, &held, &previous_);
    }
    ~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t previous_;
};

mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

std::string ReadLink(const std::string& path) {
    std::string text(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < text.size()) {
            text.resize(static_cast<std::size_t>(n));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

// Where the target's links end.
struct LinksEnd {
    // The file to replace, which may not exist yet (a link to nothing makes
    // the file it points to, as a shell does). Empty for a link to an open
    // file's descriptor (/dev/stdout, /dev/fd/N, /proc/PID/fd/N): it has no
    // place in a folder to rename onto.
    std::string path;
    // Such a link's descriptor when it is this program's own, else -1.
    int descriptor = -1;
};

std::string RealFolder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    char* real = ::realpath(folder.c_str(), nullptr);
    if (real == nullptr) return {};
    std::string text = real;
    std::free(real);
    return text;
}

// Throws IoError for a loop of links.
LinksEnd FollowLinks(const std::string& target) {
    std::string path = target;
    // As many links as the kernel follows in one path.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat entry {};
        const bool link = ::lstat(path.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode);
        if (const std::string folder = RealFolder(path); folder.starts_with("/proc/")) {
            LinksEnd end;
            if (link && folder == "/proc/" + std::to_string(::getpid()) + "/fd") {
                const std::string number = path.substr(path.rfind('/') + 1);
                char* after = nullptr;
                const long n = std::strtol(number.c_str(), &after, 10);
                if (!number.empty() && *after == '\0' && n >= 0 && n <= INT_MAX) {
                    end.descriptor = static_cast<int>(n);
                }
            }
            return end;
        }
        if (!link) return {path};
        const std::string to = ReadLink(path);
        if (to.empty()) return {path};
        if (to.front() == '/') {
            path = to;
        } else {
            // Relative to the folder that holds the link.
            const std::size_t slash = path.rfind('/');
            path = slash == std::string::npos ? to : path.substr(0, slash + 1) + to;
        }
    }
    throw IoError{Say(Said::FileCannotOpen, {target, SystemText(ELOOP)})};
}

// "FOLDER/.NAME.XXXXXX" beside path, for mkstemp, or filled in by the caller.
// NAME is cut short (at a character's start) where the whole would exceed
// the folder's longest name: a name the user may give must never fail for
// the eight bytes the temporary one adds.
std::string TemporaryPattern(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    const std::size_t room = (longest > 0 ? static_cast<std::size_t>(longest) : 255) - 8;
    if (name.size() > room) {
        std::size_t cut = room;
        // Not inside a UTF-8 sequence: back to a byte that starts a character.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    return (slash == std::string::npos ? "" : folder) + "." + name + ".XXXXXX";
}

// Gives the new file the target's extended attributes: its access control
// list (without which the mode's group bits, which are then the ACL's mask,
// would become the group's own rights) and any others, as "cp -p" does.
// Attributes the user may not set (security.*, trusted.*) are left out, as
// there; an ACL that cannot be kept is a failure, before the run.
void CopyExtendedAttributes(const std::string& from, int to, const std::string& target) {
    const auto names_of = [](ssize_t size, const auto& list) {
        std::vector<std::string> names;
        std::string buffer;
        while (size > 0) {
            buffer.assign(static_cast<std::size_t>(size), '\0');
            size = list(buffer.data(), buffer.size());
            if (size >= 0) {
                buffer.resize(static_cast<std::size_t>(size));
                break;
            }
            if (errno != ERANGE) return names;
            size = list(nullptr, 0);
        }
        if (size <= 0) return names;
        for (std::size_t at = 0; at < buffer.size();) {
            const std::size_t end = buffer.find('\0', at);
            names.push_back(buffer.substr(at, end - at));
            at = end == std::string::npos ? buffer.size() : end + 1;
        }
        return names;
    };
    const auto target_list = [&](char* buffer, std::size_t size) { return ::listxattr(from.c_str(), buffer, size); };
    const auto new_list = [&](char* buffer, std::size_t size) { return ::flistxattr(to, buffer, size); };
    const std::vector<std::string> wanted = names_of(target_list(nullptr, 0), target_list);
    // What the new file has from its folder's default ACL and the target
    // lacks goes, so that the target's mode alone decides.
    for (const std::string& name : names_of(new_list(nullptr, 0), new_list)) {
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end()) ::fremovexattr(to, name.c_str());
    }
    constexpr std::string_view kAcl = "system.posix_acl_access";
    for (const std::string& name : wanted) {
        std::string value;
        ssize_t size = ::getxattr(from.c_str(), name.c_str(), nullptr, 0);
        while (size >= 0) {
            value.assign(static_cast<std::size_t>(size), '\0');
            size = ::getxattr(from.c_str(), name.c_str(), value.data(), value.size());
            if (size >= 0) {
                value.resize(static_cast<std::size_t>(size));
                break;
            }
            if (errno == ERANGE) size = ::getxattr(from.c_str(), name.c_str(), nullptr, 0);
        }
        const bool kept = size >= 0 && ::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) == 0;
        if (!kept && name == kAcl) {
            throw IoError{Say(Said::FileAclNotKept, {target, SystemText(errno)})};
        }
    }
}

// The folder that holds path: "." or "FOLDER/".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

std::string ProcFdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

}  // namespace

OutputFile::~OutputFile() { Discard(); }

int OutputFile::Open() {
    const LinksEnd end = FollowLinks(target_);
    if (end.descriptor >= 0) {
        // This program's own descriptor, as a shell takes /dev/stdout: the
        // same open file, so appending stays appending.
        fd_ = ::fcntl(end.descriptor, F_DUPFD_CLOEXEC, 0);
        if (fd_ < 0) throw IoError{Say(Said::FileCannotOpen, {target_, SystemText(errno)})};
        in_place_ = true;
        return fd_;
    }
    struct stat target {};
    if (::stat(target_.c_str(), &target) != 0) {
        if (errno != ENOENT || end.path.empty()) {
            throw IoError{Say(Said::FileCannotOpen, {target_, SystemText(errno)})};
        }
        // Nothing there, or links that end at nothing.
        return OpenBeside(end.path, nullptr);
    }
    if (S_ISDIR(target.st_mode)) throw IoError{Say(Said::FileIsFolder, {target_})};
    if (S_ISSOCK(target.st_mode)) throw IoError{Say(Said::FileIsSocket, {target_})};
    // A FIFO or a device (renaming over it would put a file in its place), or
    // another program's open file.
    if (!S_ISREG(target.st_mode) || end.path.empty()) return OpenInPlace();
    // As a shell redirection would judge it: root may, and so may an ACL.
    if (::access(end.path.c_str(), W_OK) != 0) {
        throw IoError{Say(Said::FileNotWritable, {Shown(end.path), SystemText(errno)})};
    }
    // A folder with the sticky bit (such as /tmp) lets only the file's owner,
    // the folder's owner or root rename onto the file: the run's end would
    // fail.
    if (struct stat folder{}; ::stat(FolderOf(end.path).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
                              ::geteuid() != 0 && target.st_uid != ::geteuid() && folder.st_uid != ::geteuid()) {
        throw IoError{Say(Said::FileOfAnotherUser, {Shown(end.path), FolderWords(FolderOf(end.path))})};
    }
    const Existing existing{target};
    return OpenBeside(end.path, &existing);
}

int OutputFile::OpenInPlace() {
    fd_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) throw IoError{Say(Said::FileCannotOpen, {target_, SystemText(errno)})};
    in_place_ = true;
    return fd_;
}

int OutputFile::OpenBeside(const std::string& path, const Existing* existing) {
    final_ = path;
    folder_ = FolderOf(path);
    const auto cannot_create = [&](int error) {
        return IoError{Say(Said::FileCannotCreateIn, {target_, folder_, SystemText(error)})};
    };
    // Said in the user's terms before anything is made: the output is a new
    // file beside the target even when the target exists.
    if (::access(folder_.c_str(), W_OK | X_OK) != 0) {
        const std::string why = SystemText(errno);
        if (existing == nullptr) {
            throw IoError{Say(Said::FolderNotWritable, {Shown(path), FolderWords(folder_), why})};
        }
        throw IoError{Say(Said::FolderNotWritableFileIs, {Shown(path), FolderWords(folder_), why})};
    }

    if (temporary_kind_ == Temporary::Unnamed) {
        // The mode is a new file's: 0666 less the umask (or the folder's
        // default ACL).
        fd_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            // Naming it at the end goes through /proc: without it, use a
            // named file from the start.
            struct stat link {};
            if (::lstat(ProcFdPath(fd_).c_str(), &link) == 0) {
                unnamed_ = true;
            } else {
                ::close(fd_);
                fd_ = -1;
            }
        } else if (errno != EOPNOTSUPP && errno != EISDIR) {
            // EISDIR: a kernel older than O_TMPFILE; EOPNOTSUPP: a file system
            // without it. Anything else holds for a named file too.
            throw cannot_create(errno);
        }
    }
    if (fd_ < 0) {
        temporary_ = TemporaryPattern(path);
        if (temporary_.size() >= sizeof g_temporary) {
            temporary_.clear();
            throw IoError{Say(Said::FileNameTooLong, {target_})};
        }
        fd_ = ::mkstemp(temporary_.data());
        if (fd_ < 0) {
            const int error = errno;
            temporary_.clear();
            throw cannot_create(error);
        }
        std::memcpy(g_temporary, temporary_.c_str(), temporary_.size() + 1);
        for (const int signal_number : kEndingSignals) std::signal(signal_number, RemoveTemporaryAndDie);
        // mkstemp makes it private; give it the mode a new file would have.
        ::fchmod(fd_, 0666 & ~CurrentUmask());
    }
    if (existing != nullptr) {
        // The file it replaces keeps its owner where the user may give it, its
        // extended attributes and its mode. chown clears the set-ID bits, so
        // the mode comes last; it agrees with the ACL's entries.
        if (::fchown(fd_, existing->facts.st_uid, existing->facts.st_gid) != 0) {
            [[maybe_unused]] const int ignored = ::fchown(fd_, static_cast<uid_t>(-1), existing->facts.st_gid);
        }
        try {
            CopyExtendedAttributes(path, fd_, target_);
        } catch (const IoError&) {
            Discard();
            throw;
        }
        ::fchmod(fd_, existing->facts.st_mode & 07777);
    }
    return fd_;
}

// Gives the unnamed file a hidden name beside the target, for the rename.
std::string OutputFile::NameTemporary() {
    const std::string pattern = TemporaryPattern(final_);
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    const std::string from = ProcFdPath(fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = pattern;
        for (std::size_t i = name.size() - 6; i < name.size(); ++i) name[i] = kLetters[pick(random)];
        if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return name;
        if (errno != EEXIST) {
            throw IoError{Say(Said::FileCannotCreateIn, {target_, folder_, SystemText(errno)})};
        }
    }
    throw IoError{Say(Said::FileCannotCreateIn, {target_, folder_, SystemText(EEXIST)})};
}

void OutputFile::Commit() {
    if (in_place_) {
        // A FIFO or a device: no fsync (a pipe has none); a failure to close
        // is a failure to write.
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) throw IoError{Say(Said::FileCannotWrite, {target_, SystemText(errno)})};
        return;
    }
    if (::fsync(fd_) != 0) throw IoError{Say(Said::FileCannotWrite, {target_, SystemText(errno)})};
    const EndingSignalsHeld held;
    try {
        if (unnamed_) temporary_ = NameTemporary();
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) throw IoError{Say(Said::FileCannotWrite, {target_, SystemText(errno)})};
        if (::rename(temporary_.c_str(), final_.c_str()) != 0) {
            throw IoError{Say(Said::FileCannotReplace, {target_, SystemText(errno)})};
        }
    } catch (const IoError&) {
        // Still under held signals: no name is left behind.
        Discard();
        throw;
    }
    Forget();
}

void OutputFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    Forget();
}

// The target as named, and the file its links end at when that differs.
std::string OutputFile::Shown(const std::string& path) const {
    return path == target_ ? target_ : Say(Said::FileLinkTo, {target_, path});
}

void OutputFile::Forget() {
    temporary_.clear();
    g_temporary[0] = '\0';
}

}  // namespace batch
