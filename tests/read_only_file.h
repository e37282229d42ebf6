#pragma once

// A file the test's user cannot write, for as long as the object lives: by
// its mode, or for root, whom the mode does not stop, by the file system's
// immutable flag. Made() is false where neither holds (a file system without
// the flag); the test then skips.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <QFile>
#include <QString>

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path) : path_(path), root_(::geteuid() == 0) {
        made_ = root_ ? SetImmutable(true) : QFile::setPermissions(path_, QFileDevice::ReadOwner);
    }
    ~ReadOnlyFile() {
        if (!made_) return;
        if (root_) {
            SetImmutable(false);
        } else {
            QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool Made() const { return made_; }

private:
    bool SetImmutable(bool on) const {
        const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QString path_;
    bool root_;
    bool made_ = false;
};
