// The print module itself: built as its own shared object and linked against
// the print support; nothing in the application links it.

#include <QPrintDialog>
#include <QPrinter>

#include "sheet/print_module.h"

extern "C" Q_DECL_EXPORT bool FaultLevelPrint(QWidget* parent, const QString& document_name,
                                              const QPageSize& paper, sheet::PaintOnDevice paint,
                                              void* context) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(paper);
    printer.setDocName(document_name);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() == QDialog::Accepted) paint(context, printer);
    return true;
}
