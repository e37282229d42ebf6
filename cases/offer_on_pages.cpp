// Compiled into every program that links the cases (cases/CMakeLists.txt):
// from a static library the linker would leave out a start-up function that
// nothing calls. When the application object is made, the cases ask the page
// registry to connect each page's save, open and drop requests and to add
// "Recent cases" to its context menu, and every PDF of a sheet to carry its
// case.

#include <QCoreApplication>

#include "cases/cases.h"
#include "pages/pages.h"

namespace {

void OfferCasesOnEveryPage() {
    pages::AddPageSetup(cases::OfferCases);
    cases::AttachCasesToSheets();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(OfferCasesOnEveryPage)
