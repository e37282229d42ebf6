#pragma once

// Where a paged sheet leaves a page.

#include <QtGlobal>

class QTextDocument;

namespace sheet {

// Mends the page breaks of a document laid out in pages `page_height` high:
// no heading left last on its page, no list that fits on one page broken over
// two, no table row stretched to a page's foot or split between pages.
void MendPageBreaks(QTextDocument& document, qreal page_height);
// Every table repeats its header row on each page it continues on.
void RepeatHeaderRows(QTextDocument& document);

}  // namespace sheet
