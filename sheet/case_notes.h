#pragma once

// What a page's case holds beyond its fields: the title block of its
// calculation sheet with its sign-off, the rated breaking current of the
// switchgear at the secondary bus and the optional inputs of IEC 60909. Held
// per page while the page is loaded: the sheet window edits them, a case file
// saves and opens them.

#include <QObject>
#include <QString>
#include <array>
#include <cstddef>

#include "calc/case_inputs.h"

namespace pages {
class Page;
}

namespace sheet {

// The texts of a case's inputs as typed, one for each row of
// calc::kCaseInputs, each empty where not given: an optional input of IEC
// 60909 empty for the standard's default, the breaking current for no
// switchgear check. "Prepared by" is remembered between runs of the program.
class CaseNotes {
public:
    QString& operator[](calc::CaseInput input) { return texts_[static_cast<std::size_t>(input)]; }
    const QString& operator[](calc::CaseInput input) const { return texts_[static_cast<std::size_t>(input)]; }
    bool operator==(const CaseNotes&) const = default;

private:
    std::array<QString, calc::kCaseInputCount> texts_{};
};

class CaseNotesHolder : public QObject {
    Q_OBJECT

public:
    explicit CaseNotesHolder(pages::Page& page);

    const CaseNotes& Notes() const { return notes_; }
    // Replaces them all on this page (a case opened): what this computer
    // remembers of "Prepared by" stays as it is.
    void SetNotes(const CaseNotes& notes);
    // The same for what the user typed: "Prepared by" is remembered too, for
    // the next page's sheet.
    void SetTypedNotes(const CaseNotes& notes);

signals:
    void Changed();

private:
    CaseNotes notes_;
};

// The page's notes, made on first use: every field empty but "Prepared by",
// which starts as last typed on this computer.
CaseNotesHolder& NotesOf(pages::Page& page);

}  // namespace sheet
