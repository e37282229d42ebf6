#pragma once

// Reading and writing file descriptors, with the system's failures worded for
// the user.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "batch/system.h"
#include "csv/csv.h"

namespace batch {

// A failure of the system to read or write, with its wording ready.
struct IoError {
    std::string what;
};

// Reads a descriptor the caller owns; name is for messages.
class FdSource : public ByteSource {
public:
    FdSource(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    std::size_t Read(char* buffer, std::size_t size) override;

private:
    int fd_;
    std::string name_;
};

// Writes a descriptor the caller owns; name is for messages.
class FdSink : public ByteSink {
public:
    // early_writeback: start the disk writes of the bytes written every few
    // megabytes, so the output file's fsync at the end has little left to wait
    // for; the writing overlaps the calculation.
    FdSink(int fd, std::string name, bool early_writeback)
        : fd_(fd), name_(std::move(name)), early_writeback_(early_writeback) {}
    void Write(const char* bytes, std::size_t size) override;

private:
    static constexpr std::uint64_t kWritebackBytes = std::uint64_t{8} << 20;

    int fd_;
    std::string name_;
    bool early_writeback_;
    std::uint64_t written_ = 0;
    std::uint64_t started_ = 0;  // writeback started up to here
};

}  // namespace batch
