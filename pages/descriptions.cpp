#include "pages/descriptions.h"

#include <QWidget>

namespace pages {

namespace {

QString WhatItDoes(const PageLayout& layout, const ControlRow& row) {
    if (row.kind == Kind::CheckBox) {
        return QStringLiteral(
            "Takes the source as infinitely strong; the source level is still read and must be a "
            "non-zero number.");
    }
    for (const EventRow& event : layout.events) {
        if (event.event != Event::Click || std::string_view(event.control) != row.name) continue;
        switch (event.action) {
            case Action::Calculate:
                return QStringLiteral("Works out the fault level and fault currents from the inputs and shows them.");
            case Action::OpenHelp: return QStringLiteral("Opens the help page, which explains the method (F1).");
            case Action::SelectPage:
                return QStringLiteral(
                    "Chooses the page: one transformer, two transformers in parallel or three in "
                    "parallel.");
            default: break;
        }
    }
    return {};
}

// "Fault level at the secondary bus: 909.090909090909 MVA".
QString ResultTip(const calc::QuantityRow& result, const QString& text, bool earlier) {
    const QString quantity = QUtf8StringView(result.label).toString();
    const QString unit = QUtf8StringView(result.unit).toString();
    const QString stopped = QStringLiteral("the last calculation stopped before this result");
    QString tip = quantity + QStringLiteral(": ");
    if (text.trimmed().isEmpty()) {
        // A field that never held a result: a run stopped before its first one.
        tip += QStringLiteral("no value yet");
        if (earlier) tip += QStringLiteral(" (%1)").arg(stopped);
        return tip;
    }
    tip += text;
    if (!unit.isEmpty()) tip += QLatin1Char(' ') + unit;
    if (earlier) tip += QStringLiteral(" (earlier value: %1)").arg(stopped);
    return tip;
}

}  // namespace

void DescribeControl(const PageLayout& layout, const ControlRow& row, QWidget& widget) {
    const QString description = WhatItDoes(layout, row);
    if (description.isEmpty()) return;
    widget.setAccessibleDescription(description);
    if (widget.toolTip().isEmpty()) widget.setToolTip(description);
}

void DescribeResult(QWidget& field, const calc::QuantityRow& result, const QString& text, bool earlier) {
    const QString tip = ResultTip(result, text, earlier);
    field.setToolTip(tip);
    field.setAccessibleDescription(tip);
}

void ForgetResultValue(QWidget& field, const ControlRow& row) {
    // Every keystroke in an input hides the results: change only what changed.
    if (field.accessibleDescription().isEmpty()) return;
    field.setToolTip(QString::fromUtf8(row.accessible_name));
    field.setAccessibleDescription(QString());
}

}  // namespace pages
