#include "pages/failure_message.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <QStringList>
#include <QUtf8StringView>
#include <algorithm>
#include <variant>

#include "pages/page.h"

namespace pages {

namespace {

// A field as the page shows it: its accessible name gives quantity and unit.
QString FieldLabel(const Page& page, std::string_view name) {
    const ControlRow* row = page.Row(name);
    if (row && *row->accessible_name != '\0') return QString::fromUtf8(row->accessible_name);
    return QUtf8StringView(name).toString();
}

QString WhatWentWrong(const Page& page, const calc::CalcStop& stop) {
    const QString working_out = QUtf8StringView(stop.working_out).toString();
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

// The calculations read the source level from Text2 on every page, ticked
// box or not.
constexpr std::string_view kSourceField = "Text2";

bool IsNumber(const QString& text, const std::string& separator) {
    const calc::NumberOrFailure number = calc::NumberFromText(text.toStdString(), separator);
    // Too large is a number all the same: its own report says so.
    const auto* failure = std::get_if<calc::CalcFailure>(&number);
    return !failure || *failure != calc::CalcFailure::ConversionFailed;
}

// The separator the text would be a number with, if it is the other one.
QString OtherSeparatorUsed(const QString& text, const std::string& separator) {
    for (const char* other : {".", ","}) {
        if (separator == other || !text.contains(QLatin1String(other))) continue;
        const QString mended = QString(text).replace(QLatin1String(other), QString::fromStdString(separator));
        if (IsNumber(mended, separator)) return QLatin1String(other);
    }
    return {};
}

// "11 kV", "10%", "100MVA": a number, then a unit or other letters.
bool HasUnitAfterNumber(const QString& text) {
    static const QRegularExpression number_then(
        QStringLiteral(R"(^\s*[+-]?(?:\d+(?:[.,]\d*)?|[.,]\d+)(?:[eE][+-]?\d+)?(.*)$)"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression bare_exponent(QStringLiteral(R"(^[eE][+-]?$)"));
    const QRegularExpressionMatch match = number_then.match(text);
    if (!match.hasMatch()) return false;
    const QString rest = match.captured(1).trimmed();
    if (rest.isEmpty() || !(rest.front().isLetter() || rest.front() == QLatin1Char('%'))) return false;
    // "1e" is an exponent begun, not a unit.
    if (bare_exponent.match(rest).hasMatch()) return false;
    return std::none_of(rest.begin(), rest.end(), [](QChar c) { return c.isDigit(); });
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

QString FailureAdvice(const Page& page, const FailureReport& report) {
    const calc::CalcStop& stop = report.stop;
    if (stop.field.empty()) return {};
    const QString text = page.Text(stop.field);
    const auto* box = page.ControlAs<QCheckBox>("Check1");
    const bool source_ignored = stop.field == kSourceField && box && box->isChecked();
    const QString source_read =
        QStringLiteral("With \u201c%1\u201d ticked the source level is still read, so the field must "
                       "hold a non-zero number.")
            .arg(box ? box->text() : QString());
    if (stop.failure == calc::CalcFailure::DivideByZero) return source_ignored ? source_read : QString();
    if (stop.failure != calc::CalcFailure::ConversionFailed) return {};

    const std::string separator = calc::LocaleDecimalSeparator();
    if (const QString other = OtherSeparatorUsed(text, separator); !other.isEmpty()) {
        return QStringLiteral("This computer's settings use \u201c%1\u201d as the decimal separator, "
                              "not \u201c%2\u201d.")
            .arg(QString::fromStdString(separator), other);
    }
    if (HasUnitAfterNumber(text)) {
        return QStringLiteral("Only the number goes in the field: the unit is fixed beside it.");
    }
    if (source_ignored) return source_read;
    if (text.isEmpty()) return QStringLiteral("The field is empty: type a number into it.");
    if (text.trimmed().isEmpty()) return QStringLiteral("The field holds only blanks: type a number into it.");
    return {};
}

}  // namespace pages
