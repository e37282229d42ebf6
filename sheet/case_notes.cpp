#include "sheet/case_notes.h"

#include <QSettings>

#include "pages/page.h"

namespace sheet {

namespace {

constexpr const char* kPreparedByKey = "sheet/prepared_by";

}  // namespace

CaseNotesHolder::CaseNotesHolder(pages::Page& page) : QObject(&page) {
    setObjectName(QStringLiteral("CaseNotes"));
    notes_[calc::CaseInput::PreparedBy] = QSettings().value(kPreparedByKey).toString();
}

void CaseNotesHolder::SetNotes(const CaseNotes& notes) {
    if (notes == notes_) return;
    notes_ = notes;
    emit Changed();
}

void CaseNotesHolder::SetTypedNotes(const CaseNotes& notes) {
    const QString& prepared_by = notes[calc::CaseInput::PreparedBy];
    if (prepared_by != notes_[calc::CaseInput::PreparedBy]) QSettings().setValue(kPreparedByKey, prepared_by);
    SetNotes(notes);
}

CaseNotesHolder& NotesOf(pages::Page& page) {
    auto* holder = page.findChild<CaseNotesHolder*>(QStringLiteral("CaseNotes"), Qt::FindDirectChildrenOnly);
    if (holder == nullptr) holder = new CaseNotesHolder(page);
    return *holder;
}

}  // namespace sheet
