#pragma once

// The case file's texts on the window's side: what a page saves, and what a
// file's case puts on a page. Apart from the dialogs (cases.cpp).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "calc/quantities.h"
#include "sheet/case_notes.h"

namespace pages {
class Page;
}

namespace cases {

// One case of a file, in the page's locale.
struct PageCase {
    bool pair = false;
    std::array<QString, calc::kQuantityCount> inputs;  // by quantity; results empty
    bool ignore_source = false;
    sheet::CaseNotes notes;
    // Which notes' columns the file has: a batch screening may have none.
    bool has_prepared_by = false;
};

// A file's cases, or why it cannot be read.
struct ReadCases {
    QList<PageCase> cases;
    QStringList names;  // each row's name, for a choice among several
    QString error;      // "line 3: ..."; empty when the file was read
};

ReadCases ReadCaseBytes(const QByteArray& bytes);

// Puts the case on the page: inputs, box, case notes; results hidden.
void FillPage(pages::Page& page, const PageCase& page_case);

}  // namespace cases
