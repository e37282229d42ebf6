#pragma once

// The case file's texts on the window's side: what a page saves, and what a
// file's case puts on a page. Apart from the dialogs (cases.cpp).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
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
    bool has_location = false;
    // The row's own name, from the file's first column it does not read (a
    // substation's, say); empty when it has none.
    QString name;
};

// A file's cases, or why it cannot be read. Of each case only what a choice
// among them shows is kept; CaseAt reads the one chosen whole.
struct ReadCases {
    QByteArray bytes;  // the file
    bool pair = false;
    QStringList names;    // each case's name, told apart by line where several share one
    QString name_column;  // the file's column that names the cases; empty: named by line
    // The inputs of the file's kind, then ignore_source and breaking_ka, then
    // the verdicts of an earlier run (duty, iec_duty) where the file has
    // them, as the file names them; and whether their texts differ from case
    // to case.
    QStringList columns;
    QList<bool> varies;
    // Each case's texts of those columns, as the file has them: Text(case, column).
    QStringList texts;
    QString error;  // "line 3: ..."; empty when the file was read

    qsizetype Count() const { return names.size(); }
    QStringView Text(qsizetype row, qsizetype column) const;
};

ReadCases ReadCaseBytes(const QByteArray& bytes);

// The case at index of what ReadCaseBytes read; nothing where there is none.
std::optional<PageCase> CaseAt(const ReadCases& read, qsizetype index);

// Puts the case on the page: inputs, box, case notes; results hidden.
void FillPage(pages::Page& page, const PageCase& page_case);

}  // namespace cases
