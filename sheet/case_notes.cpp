#include "sheet/case_notes.h"

#include <QSettings>

#include "pages/page.h"

namespace sheet {

namespace {

constexpr const char* kPreparedByKey = "sheet/prepared_by";

}  // namespace

CaseNotesHolder::CaseNotesHolder(pages::Page& page) : QObject(&page) {
    setObjectName(QStringLiteral("CaseNotes"));
    notes_.prepared_by = QSettings().value(kPreparedByKey).toString();
}

void CaseNotesHolder::SetNotes(const CaseNotes& notes) {
    const bool same = notes.project == notes_.project && notes.location == notes_.location &&
                      notes.prepared_by == notes_.prepared_by && notes.checked_by == notes_.checked_by &&
                      notes.reference == notes_.reference && notes.breaking_ka == notes_.breaking_ka;
    if (same) return;
    if (notes.prepared_by != notes_.prepared_by) QSettings().setValue(kPreparedByKey, notes.prepared_by);
    notes_ = notes;
    emit Changed();
}

CaseNotesHolder& NotesOf(pages::Page& page) {
    auto* holder = page.findChild<CaseNotesHolder*>(QStringLiteral("CaseNotes"), Qt::FindDirectChildrenOnly);
    if (holder == nullptr) holder = new CaseNotesHolder(page);
    return *holder;
}

}  // namespace sheet
