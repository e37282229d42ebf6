#pragma once

// The report of a calculation that stopped, in words.

#include <QString>
#include <string>
#include <vector>

#include "calc/calc.h"

namespace pages {

class Page;

// What a failed calculation leaves for its report.
struct FailureReport {
    calc::CalcStop stop;
    std::vector<std::string> written;  // result fields written before the stop
};

// The report in words: a title naming the page, and what went wrong, where,
// and which results were updated before the stop.
QString FailureTitle(const Page& page);
QString FailureText(const Page& page, const FailureReport& report);
// What went wrong and where, alone: the first sentence of FailureText, for a
// record on paper, where what the page still shows means nothing.
QString FailureSentence(const Page& page, const FailureReport& report);
// One sentence on how to mend the input at fault, where the page tells more
// than the stop does: an empty field, the other decimal separator, a unit typed
// with the number, a source level read although the source is ignored. Empty
// otherwise. It reads the field and the box as they stand, so it belongs with
// the report made right after the run; the message box shows it below the text.
QString FailureAdvice(const Page& page, const FailureReport& report);

}  // namespace pages
