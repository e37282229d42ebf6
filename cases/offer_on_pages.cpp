// The cases on the pages: each page's save, open and drop requests, and
// "Recent cases" in its context menu.

#include "cases/cases.h"
#include "pages/pages.h"

namespace cases {

void OfferCasesOnEveryPage() { pages::AddPageSetup(OfferCases); }

}  // namespace cases
