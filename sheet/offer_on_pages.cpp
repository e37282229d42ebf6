// The sheet on the pages: each page's request for it (Ctrl+P, the background's
// context menu) opens the page's sheet window.

#include <QObject>

#include "pages/page.h"
#include "pages/pages.h"
#include "sheet/sheet.h"

namespace sheet {

void OfferSheetOnEveryPage() {
    pages::AddPageSetup([](pages::Page& page) {
        QObject::connect(&page, &pages::Page::SheetRequested, &page, [&page] { OpenSheet(page); });
    });
}

}  // namespace sheet
