#pragma once

// The sheet's HTML in the two parts its document places the diagram between;
// SheetHtml is the one after the other.

#include <QString>
#include <QStringList>

#include "sheet/sheet.h"

namespace sheet {

// The title, the title block, the program and the case's fingerprint, and
// last the date and time.
QString SheetHeadingHtml(const SheetContent& sheet);
// From the diagram in words to the method and its assumptions.
QString SheetSectionsHtml(const SheetContent& sheet);
// The same in two parts: the source level's plot stands between them.
QStringList SheetSectionParts(const SheetContent& sheet);
// What the source level's plot shows, in words.
QString SourcePlotWords();

}  // namespace sheet
