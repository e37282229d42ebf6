// The program's name and version, and the case's fingerprint, which a
// reviewer compares with a re-run: the same inputs, box and version give the
// same fingerprint.

#include <QCryptographicHash>

#include "calc/quantities.h"
#include "pages/page.h"
#include "sheet/sheet.h"

namespace sheet {

namespace {

constexpr const char* kVersion = FAULTLEVEL_VERSION;  // the project's version, from CMake

}  // namespace

QString ProgramAndVersion() { return QStringLiteral("Fault Level ") + QLatin1String(kVersion); }

QString CaseFingerprint(pages::Page& page) {
    // The order is part of the record: sheet.h and the README give it.
    const calc::CalculationTable& table = *page.Layout().table;
    QByteArray lines;
    for (const calc::QuantityRow& row : table.Rows()) {
        if (row.result) continue;
        lines += QByteArray(row.control.data(), static_cast<qsizetype>(row.control.size())) + '=' +
                 page.Text(row.control).toUtf8() + '\n';
    }
    lines += "Check1=" + QByteArray::number(page.Fields().CheckValue()) + '\n';
    lines += QByteArray(kVersion) + '\n';
    return QString::fromLatin1(QCryptographicHash::hash(lines, QCryptographicHash::Sha256).toHex().left(10));
}

}  // namespace sheet
