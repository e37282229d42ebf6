#include <QStringList>
#include <algorithm>

#include "pages/page.h"
#include "pages/pages.h"

namespace pages {

namespace {

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A field as the page shows it: its accessible name gives quantity and unit.
QString FieldLabel(const Page& page, std::string_view name) {
    const ControlRow* row = page.Row(name);
    if (row && *row->accessible_name != '\0') return QString::fromUtf8(row->accessible_name);
    return FromView(name);
}

QString WhatWentWrong(const Page& page, const calc::CalcStop& stop) {
    const QString working_out = FromView(stop.working_out);
    const QString field = stop.field.empty() ? QString() : FieldLabel(page, stop.field);
    switch (stop.failure) {
        case calc::CalcFailure::ConversionFailed:
            return QStringLiteral("Not a number: the field \u201c%1\u201d does not hold a number.").arg(field);
        case calc::CalcFailure::DivideByZero:
            if (field.isEmpty()) {
                return QStringLiteral("Division by zero while working out %1.").arg(working_out);
            }
            return QStringLiteral("Division by zero: \u201c%1\u201d is zero (or too close to zero) "
                                  "while working out %2.")
                .arg(field, working_out);
        case calc::CalcFailure::Overflow:
            if (!field.isEmpty()) {
                return QStringLiteral("Overflow: the number in \u201c%1\u201d is too large to "
                                      "calculate with.")
                    .arg(field);
            }
            return QStringLiteral("Overflow: a number became too large while working out %1.")
                .arg(working_out);
        case calc::CalcFailure::InvalidOperation:
            return QStringLiteral("Invalid operation (such as zero divided by zero) while working "
                                  "out %1.")
                .arg(working_out);
    }
    return {};
}

}  // namespace

QString FailureTitle(const Page& page) {
    return QStringLiteral("Calculation stopped \u2013 %1").arg(QString::fromUtf8(page.Layout().name));
}

QString FailureText(const Page& page, const FailureReport& report) {
    QStringList updated;
    for (const std::string& name : report.written) updated << FieldLabel(page, name);
    QStringList earlier;
    for (const char* name : page.Layout().result_group) {
        if (page.Row(name)->kind != Kind::TextBox) continue;  // a unit caption
        if (std::find(report.written.begin(), report.written.end(), name) == report.written.end()) {
            earlier << FieldLabel(page, name);
        }
    }
    QString text = WhatWentWrong(page, report.stop);
    if (updated.isEmpty()) {
        text += QStringLiteral("\n\nNo result was updated: every result still shows its earlier value.");
    } else {
        text += QStringLiteral("\n\nUpdated: %1.\nStill showing earlier values: %2.")
                    .arg(updated.join(QStringLiteral("; ")), earlier.join(QStringLiteral("; ")));
    }
    return text;
}

}  // namespace pages
