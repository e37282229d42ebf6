// The print module itself: built as its own shared object and linked against
// the print support; nothing in the application links it.

#include <QPrintDialog>
#include <QPrinter>

#include "sheet/print_module.h"

extern "C" Q_DECL_EXPORT bool FaultLevelPrint(QWidget* parent, const QString& document_name, const QString& file_name,
                                              const QPageSize& paper, sheet::PaintOnDevice paint,
                                              sheet::WritePdfFile write_pdf, void* context) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(paper);
    printer.setDocName(document_name);
    // The name the dialog offers under "Print to file". A PDF name makes the
    // printer a PDF writer; back to the system's printer where there is one
    // (the name is kept), so the dialog still opens on that printer.
    printer.setOutputFileName(file_name);
    printer.setOutputFormat(QPrinter::NativeFormat);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) return true;
    // A PDF file is written by the program's own PDF writer, as Save as PDF
    // writes it: the printer's would leave out the document's information and
    // the case it carries.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        write_pdf(context, printer.outputFileName(), printer.pageLayout());
    } else {
        paint(context, printer);
    }
    return true;
}
