#include "pages/failure_message.h"

#include <QCheckBox>
#include <QStringList>
#include <QUtf8StringView>
#include <algorithm>
#include <string>

#include "calc/report.h"
#include "pages/page.h"

namespace pages {

namespace {

// A field as the page shows it: its accessible name gives quantity and unit.
QString FieldLabel(const Page& page, std::string_view name) {
    const ControlRow* row = page.Row(name);
    if (row && *row->accessible_name != '\0') return QString::fromUtf8(row->accessible_name);
    return QUtf8StringView(name).toString();
}

}  // namespace

QString FailureTitle(const Page& page) {
    return QStringLiteral("Calculation stopped \u2013 %1").arg(QString::fromUtf8(page.Layout().name));
}

QString FailureSentence(const Page& page, const FailureReport& report) {
    const calc::CalcStop& stop = report.stop;
    const QString field = stop.field.empty() ? QString() : FieldLabel(page, stop.field);
    return QString::fromStdString(calc::StopSentence(stop, field.toStdString(), calc::ReportStyle::Window));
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
    QString text = FailureSentence(page, report);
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
    const auto* box = page.ControlAs<QCheckBox>("Check1");
    const std::string text = page.Text(stop.field).toStdString();
    const std::string separator = calc::LocaleDecimalSeparator();
    const std::string caption = box ? box->text().toStdString() : std::string();
    const calc::InputState state{.text = text,
                                 .separator = separator,
                                 .source_ignored = box && box->isChecked(),
                                 .box_caption = caption};
    return QString::fromStdString(calc::MendingAdvice(stop, state, calc::ReportStyle::Window));
}

}  // namespace pages
