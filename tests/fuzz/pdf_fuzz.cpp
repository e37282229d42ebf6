// Fuzzes the reader of the case a sheet's PDF carries, from PDFs the program
// wrote and damaged ones (tests/fuzz/pdf_corpus). Every input is either read
// or refused with a reason, never a crash nor an exception let out:
// - a refusal carries no case, and a case read carries no refusal;
// - a case read is no larger than the limit the window sets;
// - the same input read twice gives the same outcome;
// - a case read goes on to the case-file reader, which reads it or refuses it
//   at a line within it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "batch/csv_cases.h"
#include "cases/pdf_case.h"
#include "csv/csv.h"

namespace {

void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const cases::PdfCase read = cases::CaseInPdf(input);
    Require(read.error.empty() || read.csv.empty(), "a refusal that carries a case");
    Require(read.csv.size() <= cases::kMaxAttachedCaseBytes, "a case beyond the limit");
    const cases::PdfCase again = cases::CaseInPdf(input);
    Require(again.csv == read.csv && again.error == read.error, "read twice, the PDF reads otherwise");
    if (!read.error.empty()) return 0;

    std::uint64_t lines = 1;
    for (const char c : read.csv) lines += c == '\n';
    batch::MemorySource source(read.csv);
    batch::CsvReader reader(source, ',');
    try {
        (void)batch::ReadCaseFile(reader);
    } catch (const batch::CsvError& error) {
        Require(error.line >= 1 && error.line <= lines, "the case refused at a line outside it");
        Require(!error.what.empty(), "the case refused without saying why");
    }
    return 0;
}
