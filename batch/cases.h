#pragma once

// Fault-level cases from CSV rows: each row is one run of the window's own
// calculation on in-memory fields, and its results are the texts the window
// would show.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "batch/csv.h"

namespace batch {

struct CaseOptions {
    // Of every number read and every result written: "." or ",".
    std::string_view separator = ".";
    // Two-transformer cases: also each transformer alone (t1_alone_mva,
    // t1_alone_ka, t2_alone_mva, t2_alone_ka). Refused for one transformer.
    bool one_out = false;
};

struct CaseCounts {
    std::uint64_t cases = 0;
    std::uint64_t stopped = 0;  // cases whose status is not ok
    // The first case that stopped: the line its row starts on, and its message.
    std::uint64_t first_stopped_line = 0;
    std::string first_stopped_message;
};

// Called every few thousand cases with the number done so far.
using Progress = std::function<void(std::uint64_t cases)>;

// Reads the header and then every case from reader, and writes the output
// rows to writer, flushing it at the end. Throws CsvError, with its line, for
// input that cannot be read as cases: CSV errors, no header, a required column
// missing, a column named twice, a row with more or fewer fields than the
// header, one_out for one-transformer cases. Empty lines are skipped.
CaseCounts RunCases(CsvReader& reader, CsvWriter& writer, const CaseOptions& options,
                    const Progress& progress = {});

}  // namespace batch
