#pragma once

// The sheet, diagram included, as a document on screen, and painted page by
// page on a printer or a PDF writer (text stays text, lines stay lines).

#include "pages/layout.h"
#include "sheet/sheet.h"

class QObject;
class QPagedPaintDevice;
class QTextDocument;

namespace sheet {

QTextDocument* SheetDocument(const SheetContent& sheet, const pages::PageLayout& layout,
                             QObject* parent);
void PaintSheet(const SheetContent& sheet, const pages::PageLayout& layout, QPagedPaintDevice& device);

}  // namespace sheet
