#pragma once

// The progress line of a long run on a terminal.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "csv/csv.h"

namespace batch {

// "cases done, percentage when the size is known, cases per second" on
// standard error when it is a terminal, once the run has taken more than a
// moment; nothing otherwise. Cleared when destroyed.
class ProgressLine {
public:
    // size: the input's size in bytes, when it is a file. wanted: false for
    // no line at all.
    ProgressLine(const CsvReader& reader, std::optional<std::uint64_t> size, bool wanted = true);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void Show(std::uint64_t cases);

private:
    using Clock = std::chrono::steady_clock;

    const CsvReader& reader_;
    std::optional<std::uint64_t> size_;
    bool shown_;
    bool printed_ = false;
    std::size_t width_ = 0;  // of the line last shown
    Clock::time_point start_;
    Clock::time_point last_{};
};

}  // namespace batch
