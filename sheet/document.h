#pragma once

// The sheet, diagram included, as a document on screen, and painted page by
// page on a printer or a PDF writer (text stays text, lines stay lines).

#include <QImage>
#include <QPageLayout>
#include <QPageSize>

#include "pages/layout.h"
#include "sheet/sheet.h"

class QObject;
class QPagedPaintDevice;
class QTextDocument;

namespace sheet {

QTextDocument* SheetDocument(const SheetContent& sheet, const pages::PageLayout& layout, QObject* parent);
// The one page layout of printed and PDF sheets: 15 mm on every side.
QPageLayout SheetPageLayout(const QPageSize& paper, QPageLayout::Orientation orientation = QPageLayout::Portrait);
// The PDF's title: the sheet's title, and the location where one is given.
QString PdfTitle(const SheetContent& sheet);
// The diagram with its labels as a picture at `dpi` (for the clipboard).
QImage DiagramImage(const SheetContent& sheet, const pages::PageLayout& layout, qreal dpi);
// Whether every value of the plot has a place on its axes: the source levels
// from a tenth to a hundred times the stated one, positive and within the
// range of a double, and the fault levels finite and not negative. A plot
// that cannot be placed is not drawn.
bool PlotCanBePlaced(const SourcePlot& plot);
// The source level's plot as a picture at `dpi`; null when the sheet has none.
QImage PlotImage(const SheetContent& sheet, qreal dpi);
// Every page with a running header (title, date, title block and sign-off names) and footer
// (program, fingerprint, revision, "Page N of M"); sets the device's page layout and,
// for a PDF writer, its document information.
void PaintSheet(const SheetContent& sheet, const pages::PageLayout& layout, QPagedPaintDevice& device);

}  // namespace sheet
