// The module itself: built as its own shared object with the PDF reader and
// qpdf; nothing in the application links it.

#include "cases/pdf_module.h"

extern "C" __attribute__((visibility("default"))) void FaultLevelCaseInPdf(std::string_view pdf, cases::PdfCase* read) {
    *read = cases::CaseInPdf(pdf);
}

extern "C" __attribute__((visibility("default"))) void FaultLevelCaseInPdfFile(const std::string& path,
                                                                               cases::PdfCase* read) {
    *read = cases::CaseInPdfFile(path);
}
