#pragma once

// The one instance of each page and the operations the pages' handlers share.

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "calc/calc.h"
#include "pages/layout.h"

namespace pages {

class Page;

// The application-wide reference: creates and loads the page on first use.
Page& GetPage(PageId page);
// nullptr while the page is not loaded; never loads it.
Page* LoadedPage(PageId page);
void ShowPage(PageId page);
void HidePage(PageId page);

// Handlers of the calculation pages.
void FillSelector(Page& page);
void SelectPage(Page& page);
void Calculate(Page& page);
void OpenHelp();

// Called by a page whose window the user closed. Closing the last visible
// calculation page also unloads the hidden ones, so no process is left
// running without a window; the help page, being on view, stays.
void PageUnloaded(Page& page);
// Runs once no page is loaded any more (the application quits there).
void SetAllPagesUnloadedHandler(std::function<void()> handler);

// What a failed calculation leaves for its report.
struct FailureReport {
    calc::CalcStop stop;
    std::vector<std::string> written;  // result fields written before the stop
};

// The report in words: a title naming the page, and what went wrong, where,
// and which results were updated before the stop.
QString FailureTitle(const Page& page);
QString FailureText(const Page& page, const FailureReport& report);
// One sentence on how to mend the input at fault, where the page tells more
// than the stop does: an empty field, the other decimal separator, a unit typed
// with the number, a source level read although the source is ignored. Empty
// otherwise. It reads the field and the box as they stand, so it belongs with
// the report made right after the run; the message box shows it below the text.
QString FailureAdvice(const Page& page, const FailureReport& report);

// Shows the report to the user; by default a modal message box over the page.
using FailureReporter = std::function<void(Page& page, const FailureReport& report)>;
void SetFailureReporter(FailureReporter reporter);  // empty: back to the default
void ShowFailureMessage(Page& page, const FailureReport& report);

}  // namespace pages
