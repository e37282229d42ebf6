#pragma once

// The print dialog lives in a module of its own, loaded when the user first
// prints: linking the print support into the application would cost every
// start-up its loading, for a command used now and then.

#include <QPageLayout>
#include <QPageSize>
#include <QString>

class QPagedPaintDevice;
class QWidget;

namespace sheet {

// Paints the document on the printer the user chose.
using PaintOnDevice = void (*)(void* context, QPagedPaintDevice& device);
// Writes the document as a PDF file on the paper the user chose, telling the
// user of a failure.
using WritePdfFile = void (*)(void* context, const QString& path, const QPageLayout& paper);

// The module's one entry point, looked up by this name.
inline constexpr const char* kPrintEntry = "FaultLevelPrint";
using PrintEntry = bool (*)(QWidget* parent, const QString& document_name, const QString& file_name,
                            const QPageSize& paper, PaintOnDevice paint, WritePdfFile write_pdf, void* context);

// Shows the system's print dialog and prints through paint when the user
// accepts, or through write_pdf when the user chose to print to a PDF file;
// file_name is the file the dialog offers for printing to a file, while the
// system's printer stays the one chosen. False, with the reason in
// error, when print support cannot be loaded; true otherwise, printed or
// cancelled.
bool PrintWithDialog(QWidget* parent, const QString& document_name, const QString& file_name, const QPageSize& paper,
                     PaintOnDevice paint, WritePdfFile write_pdf, void* context, QString* error);

}  // namespace sheet
