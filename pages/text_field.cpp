#include "pages/text_field.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

namespace pages {

namespace {

bool NeedsOneLine(const QString& text) {
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\t'));
}

// The text as one line: trailing line breaks (LF, CR LF or CR) dropped, each
// line break or tab inside it turned into one blank.
QString SingleLine(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == QLatin1Char('\n') || text[end - 1] == QLatin1Char('\r'))) --end;
    // A tab from a spreadsheet row separates two cells: before more text it
    // becomes a blank, as a line break does, since a field draws a tab as a
    // stretch of nothing and hides what follows. Tabs at the end stay: they
    // are blanks around the number.
    qsizetype last_text = end;
    while (last_text > 0 && text[last_text - 1].isSpace()) --last_text;
    QString line;
    line.reserve(end);
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\t') && i < last_text) {
            line += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('\r')) {
            // CR LF is one line break, as a lone CR or LF is.
            if (i + 1 < end && text[i + 1] == QLatin1Char('\n')) ++i;
            line += QLatin1Char(' ');
        } else if (c == QLatin1Char('\n')) {
            line += QLatin1Char(' ');
        } else {
            line += c;
        }
    }
    return line;
}

}  // namespace

void TextField::SelectAllFromStart() {
    const int length = static_cast<int>(text().size());
    // A backward selection leaves the cursor, and so the view, at the start.
    setSelection(length, -length);
}

void TextField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Tab selects the whole text with the cursor, and so the view, at its
    // end; a long result would read as its last digits while Tab passes.
    const Qt::FocusReason reason = event->reason();
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && !text().isEmpty() &&
        selectedText() == text()) {
        SelectAllFromStart();
    }
}

void TextField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    switch (event->reason()) {
        case Qt::PopupFocusReason:
            // The field's own menu is open: Copy needs the selection as it is.
            return;
        case Qt::ActiveWindowFocusReason:
            // Another window came to the front, typically the one the user
            // copies the whole text into: keep that selection for coming back.
            if (!text().isEmpty() && selectedText() == text()) {
                SelectAllFromStart();
                return;
            }
            break;
        default: break;
    }
    setCursorPosition(0);
}

void TextField::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste) && !isReadOnly() &&
        NeedsOneLine(QGuiApplication::clipboard()->text(QClipboard::Clipboard))) {
        PasteFrom(QClipboard::Clipboard);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextField::mouseReleaseEvent(QMouseEvent* event) {
    // X11's middle-button paste of the primary selection.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly() &&
        NeedsOneLine(clipboard->text(QClipboard::Selection))) {
        deselect();
        PasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TextField::contextMenuEvent(QContextMenuEvent* event) {
    QPointer<QMenu> menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : menu->actions()) {
        // The standard Paste would insert the line breaks as they are. Qt
        // connects it by name, so only a disconnection by name finds it.
        if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste()))) {
            connect(action, &QAction::triggered, this, [this] { PasteFrom(QClipboard::Clipboard); });
        }
    }
    menu->popup(event->globalPos());
}

void TextField::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasText() || !NeedsOneLine(data->text())) {
        QLineEdit::dropEvent(event);
        return;
    }
    QMimeData one_line;
    one_line.setText(SingleLine(data->text()));
    QDropEvent copy(event->position(), event->possibleActions(), &one_line, event->buttons(), event->modifiers(),
                    event->type());
    QLineEdit::dropEvent(&copy);
    event->setDropAction(copy.dropAction());
    event->setAccepted(copy.isAccepted());
}

void TextField::PasteFrom(QClipboard::Mode mode) {
    if (isReadOnly()) return;
    const QString clip = QGuiApplication::clipboard()->text(mode);
    // As the standard paste: an empty clipboard still replaces a selection.
    if (clip.isEmpty() && !hasSelectedText()) return;
    insert(SingleLine(clip));
}

}  // namespace pages
