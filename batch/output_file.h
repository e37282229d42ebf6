#pragma once

// The file that -o names, written as the user meant it: a file is either left
// as it was or replaced whole; a FIFO or a device is written into, as a shell
// redirection would. Part of the system layer: output_file_posix.cpp and
// output_file_win32.cpp are its two sides.

#include <string>
#include <utility>

namespace batch {

class OutputFile {
public:
    // Unnamed: where the file system allows, the new file has no name until
    // it is complete, so a run killed by any signal leaves nothing behind,
    // save in the instant between the hidden name the commit links and the
    // rename onto the target. Named: always a hidden file beside the target,
    // removed on a failure or on SIGINT, SIGTERM and SIGHUP. On Windows both
    // are a file beside the target that the system deletes when the program
    // ends before the commit, however it ends.
    enum class Temporary { Unnamed, Named };

    explicit OutputFile(std::string target, Temporary temporary = Temporary::Unnamed)
        : target_(std::move(target)), temporary_kind_(temporary) {}
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Discards what is not committed.
    ~OutputFile();

    // The descriptor to write the output to. A symlink is followed to the
    // file it ends at; a regular file (or none) gets a new file beside it; a
    // FIFO or a device is opened in place. Throws IoError, naming the target,
    // for a folder, a socket, a file the user may not write, or a folder where
    // no file can be made.
    int Open();
    // True when the output replaces a file at the commit; false when it goes
    // straight into a FIFO or a device.
    bool Replaces() const { return !in_place_; }
    // Puts the complete output in place. Throws IoError, and then the target
    // is as it was (unless written in place).
    void Commit();
    // Leaves the target as it was (unless written in place).
    void Discard();

private:
    struct Existing;  // what each side needs of the file replaced
    int OpenInPlace();
    int OpenBeside(const std::string& path, const Existing* existing);
    std::string NameTemporary();
    void Forget();
    std::string Shown(const std::string& path) const;

    std::string target_;
    Temporary temporary_kind_;
    std::string final_;      // the file replaced, once the links are followed
    std::string folder_;     // its folder, for messages
    std::string temporary_;  // the new file's name while it has one
    int fd_ = -1;
    bool in_place_ = false;
    bool unnamed_ = false;
};

}  // namespace batch
