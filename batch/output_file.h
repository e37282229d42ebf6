#pragma once

// The file that -o names: either left as it was or written complete.

#include <string>

namespace batch {

// Written under a temporary name beside the target and renamed onto it at
// the end, so the target is either untouched or complete.
class OutputFile {
public:
    explicit OutputFile(std::string target) : target_(std::move(target)) {}
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Discards what is not committed.
    ~OutputFile();

    // The descriptor to write the output to. Throws IoError when no file can
    // be made beside the target.
    int Create();
    // Puts the complete output in place. Throws IoError.
    void Commit();
    // Leaves the target as it was.
    void Discard();

private:
    void Forget();

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
};

}  // namespace batch
