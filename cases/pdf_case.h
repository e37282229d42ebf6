#pragma once

// The case file a PDF of the calculation sheet carries as an attachment, read
// back so that a filed sheet opens as its case. On the standard library and
// qpdf alone, so that it is fuzzed as it is.

#include <cstddef>
#include <string>
#include <string_view>

namespace cases {

// Larger than any case file a sheet carries; an attachment beyond it is not
// unpacked.
inline constexpr std::size_t kMaxAttachedCaseBytes = 64 << 20;

// A PDF's first bytes: "%PDF-" within the first 1024, as PDF readers accept.
inline bool LooksLikePdf(std::string_view bytes) {
    return bytes.substr(0, 1024).find("%PDF-") != std::string_view::npos;
}

struct PdfCase {
    std::string csv;    // the attached case file's bytes
    std::string error;  // why there is none, in words; empty when csv is the case
    // What the sheet recorded of its case when it was saved: the case's
    // fingerprint (the XMP packet's faultlevel:fingerprint) and the program
    // that worked it out (the document information's Creator); empty where
    // the PDF records none.
    std::string fingerprint;
    std::string program;
};

// The case attached to the PDF in `pdf`: the attachment whose type is
// text/csv, else the one whose name ends in ".csv". A PDF without one, a
// damaged PDF and one locked by a password each get their own error. Never
// throws.
PdfCase CaseInPdf(std::string_view pdf);
// The same for the PDF file at path (as the system names it), read object by
// object as they are needed: a PDF of any length costs no more memory than
// its case.
PdfCase CaseInPdfFile(const std::string& path);

}  // namespace cases
