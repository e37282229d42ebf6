#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QStringList>

#include "calc/catalogue.h"
#include "cases/pdf_module.h"

namespace cases {

namespace {

// Where the module is: beside an installed program (the relative path from
// its bin folder to the module's folder, fixed when built), or in the build
// tree for programs that run from there.
QStringList ModuleCandidates() {
    const QDir program_folder(QCoreApplication::applicationDirPath());
    return {program_folder.filePath(QStringLiteral(FAULTLEVEL_PDF_MODULE_RELATIVE)),
            QStringLiteral(FAULTLEVEL_PDF_MODULE_BUILT)};
}

// The module's entry of that name, loaded once; null when the module cannot
// be loaded, with what the system said of each place in `tried`.
template <typename Entry>
Entry Resolved(const char* name, QStringList& tried) {
    for (const QString& candidate : ModuleCandidates()) {
        QLibrary module(candidate);
        if (auto entry = reinterpret_cast<Entry>(module.resolve(name))) return entry;
        tried << module.errorString();
    }
    return nullptr;
}

PdfCase ModuleMissing(const QStringList& tried) {
    PdfCase read;
    read.error = calc::Say(calc::Said::WindowPdfModuleMissing, {tried.join(QStringLiteral("; ")).toStdString()});
    return read;
}

}  // namespace

PdfCase CaseInPdfThroughModule(std::string_view pdf) {
    static PdfEntry entry = nullptr;
    QStringList tried;
    if (entry == nullptr) entry = Resolved<PdfEntry>(kPdfEntry, tried);
    if (entry == nullptr) return ModuleMissing(tried);
    PdfCase read;
    entry(pdf, &read);
    return read;
}

PdfCase CaseInPdfFileThroughModule(const QString& path) {
    static PdfFileEntry entry = nullptr;
    QStringList tried;
    if (entry == nullptr) entry = Resolved<PdfFileEntry>(kPdfFileEntry, tried);
    if (entry == nullptr) return ModuleMissing(tried);
    PdfCase read;
    entry(QFile::encodeName(path).toStdString(), &read);
    return read;
}

}  // namespace cases
