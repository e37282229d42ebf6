#include "batch/progress.h"

#include <cstdio>
#include <string>

#include "batch/system.h"
#include "calc/catalogue.h"

namespace batch {

namespace {

constexpr std::chrono::milliseconds kMoment{1000};
constexpr std::chrono::milliseconds kInterval{200};

}  // namespace

ProgressLine::ProgressLine(const CsvReader& reader, std::optional<std::uint64_t> size, bool wanted)
    : reader_(reader), size_(size), shown_(wanted && IsTerminal(kStandardError)), start_(Clock::now()) {}

// Carriage returns and blanks alone: a Windows console that shows no
// terminal sequences (wine's among them) would print "ESC[K" as it stands.
ProgressLine::~ProgressLine() {
    if (printed_) std::fputs(("\r" + std::string(width_, ' ') + "\r").c_str(), stderr);
}

void ProgressLine::Show(std::uint64_t cases) {
    if (!shown_) return;
    const Clock::time_point now = Clock::now();
    if (now - start_ < kMoment || now - last_ < kInterval) return;
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const std::string rate = std::to_string(static_cast<std::uint64_t>(cases / seconds));
    const std::string said = size_ && *size_ > 0
                                 ? calc::SayCount(calc::Said::ProgressShare, cases,
                                                  {std::to_string(reader_.BytesRead() * 100 / *size_), rate})
                                 : calc::SayCount(calc::Said::Progress, cases, {rate});
    // Back to the line's start, and what the last line had beyond this one
    // written over with blanks.
    std::string line = "\rfaultlevel-batch: " + said;
    const std::size_t width = line.size() - 1;
    if (width < width_) line.append(width_ - width, ' ');
    width_ = width;
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    printed_ = true;
}

}  // namespace batch
