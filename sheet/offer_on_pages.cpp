// Compiled into every program that links the sheet (sheet/CMakeLists.txt):
// from a static library the linker would leave out a start-up function that
// nothing calls. When the application object is made, the sheet asks the page
// registry to connect each page's request for it to the page's sheet window.

#include <QCoreApplication>
#include <QObject>

#include "pages/page.h"
#include "pages/pages.h"
#include "sheet/sheet.h"

namespace {

void OfferSheetOnEveryPage() {
    pages::AddPageSetup([](pages::Page& page) {
        QObject::connect(&page, &pages::Page::SheetRequested, &page,
                         [&page] { sheet::OpenSheet(page); });
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(OfferSheetOnEveryPage)
