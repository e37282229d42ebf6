#pragma once

// The reader of the case a sheet's PDF carries lives in a module of its own,
// loaded when the user first opens a PDF: qpdf and the libraries it needs
// take tens of milliseconds to load, which linking them into the application
// would add to every start-up, for a command used now and then.

#include <string>
#include <string_view>

#include "cases/pdf_case.h"

class QString;

namespace cases {

// The module's one entry point, looked up by this name.
inline constexpr const char* kPdfEntry = "FaultLevelCaseInPdf";
using PdfEntry = void (*)(std::string_view pdf, PdfCase* read);

// And the one for a PDF file, read as CaseInPdfFile reads it.
inline constexpr const char* kPdfFileEntry = "FaultLevelCaseInPdfFile";
using PdfFileEntry = void (*)(const std::string& path, PdfCase* read);

// CaseInPdf, through the module; when the module cannot be loaded, an error
// that says so.
PdfCase CaseInPdfThroughModule(std::string_view pdf);
// CaseInPdfFile, through the module, for the file at path.
PdfCase CaseInPdfFileThroughModule(const QString& path);

}  // namespace cases
