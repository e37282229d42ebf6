// The cases on the pages: each page's save, open and drop requests, and
// "Recent cases" in its context menu; and every PDF of a sheet carries its case.

#include "cases/cases.h"
#include "pages/pages.h"

namespace cases {

void OfferCasesOnEveryPage() {
    pages::AddPageSetup(OfferCases);
    AttachCasesToSheets();
}

}  // namespace cases
