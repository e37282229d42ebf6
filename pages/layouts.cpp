/*
 * Maps each page id to its layout; an id outside the enum gets the start-up page's layout.
 */
#include "pages/forms.h"

namespace pages {

const PageLayout& LayoutOf(PageId page) {
    switch (page) {
        case PageId::Form1: return kForm1;
        case PageId::Form2: return kForm2;
        case PageId::Form3: return kForm3;
        case PageId::Form4: return kForm4;
    }
    return kForm1;
}

}  // namespace pages
