#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include "sheet/print_module.h"

namespace sheet {

namespace {

// Where the module is: beside an installed program (the relative path from
// its bin folder to the module's folder, fixed when built), or in the build
// tree for programs that run from there.
QStringList ModuleCandidates() {
    const QDir program_folder(QCoreApplication::applicationDirPath());
    return {program_folder.filePath(QStringLiteral(FAULTLEVEL_PRINT_MODULE_RELATIVE)),
            QStringLiteral(FAULTLEVEL_PRINT_MODULE_BUILT)};
}

}  // namespace

bool PrintWithDialog(QWidget* parent, const QString& document_name, const QString& file_name, const QPageSize& paper,
                     PaintOnDevice paint, WritePdfFile write_pdf, void* context, QString* error) {
    static PrintEntry entry = nullptr;
    QStringList tried;
    for (const QString& candidate : ModuleCandidates()) {
        if (entry != nullptr) break;
        QLibrary module(candidate);
        entry = reinterpret_cast<PrintEntry>(module.resolve(kPrintEntry));
        if (entry == nullptr) tried << module.errorString();
    }
    if (entry == nullptr) {
        *error = QStringLiteral("Printing is not available: its module could not be loaded (%1).")
                     .arg(tried.join(QStringLiteral("; ")));
        return false;
    }
    return entry(parent, document_name, file_name, paper, paint, write_pdf, context);
}

}  // namespace sheet
