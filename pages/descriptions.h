#pragma once

// What a screen reader says after a control's name, and what its tooltip
// shows: what a control does, and the full value of a result, whose field is
// narrower than most results.

#include <QString>
#include <string>
#include <vector>

#include "pages/layout.h"

class QWidget;

namespace pages {

class Page;

// The description of what the selector, the box, "calculate" and the help
// controls do, also as the tooltip of a control that has none.
void DescribeControl(const PageLayout& layout, const ControlRow& row, QWidget& widget);

// "Fault level at the secondary bus: 909.090909090909 MVA", from the row's
// accessible name "Fault level at the secondary bus, MVA" and the field's text.
// `earlier`: the last calculation stopped before it wrote this result.
QString ResultTip(const ControlRow& row, const QString& text, bool earlier);

// After a calculation: each result field's tooltip and description give its
// full value; the results a stopped run did not write say their value is an
// earlier one.
void DescribeResults(Page& page, const std::vector<std::string>& written);

// Results hidden: the result fields are described by their names alone.
void ForgetResultValues(Page& page);

}  // namespace pages
