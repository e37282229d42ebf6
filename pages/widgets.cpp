#include "pages/widgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "pages/text_field.h"

namespace pages {

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit Clicked();
    }
}

PageSelector::PageSelector(QWidget* parent) : QComboBox(parent) {
    // Its text box behaves as every other text field of the page.
    setLineEdit(new TextField(this));
    // Tab and click give the focus, the wheel does not.
    setFocusPolicy(Qt::StrongFocus);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // On leaving the text box, QComboBox chooses the item whose text equals
    // the typed text; typing must never choose a page.
    QObject::disconnect(lineEdit(), SIGNAL(editingFinished()), this, nullptr);
}

void PageSelector::wheelEvent(QWheelEvent* event) {
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

void PushButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter && plain) {
        // A key held down presses once, as with Space.
        if (!event->isAutoRepeat()) click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

DiagramView::DiagramView(std::span<const ControlRow> controls, QWidget* parent) : QWidget(parent), painter_(controls) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void DiagramView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // One device-independent pixel wide; scaled with the rest on high DPI.
    painter_.Paint(painter, palette().color(QPalette::WindowText), 1);
}

}  // namespace pages
