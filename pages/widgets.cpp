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

Diagram::Diagram(std::span<const ControlRow> controls, QWidget* parent)
    : QWidget(parent), controls_(controls) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void Diagram::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor window_text = palette().color(QPalette::WindowText);
    for (const ControlRow& row : controls_) {
        const QColor colour = row.text_colour ? QColor(row.text_colour->red, row.text_colour->green,
                                                       row.text_colour->blue)
                                              : window_text;
        // One device-independent pixel wide; scaled with the rest on high DPI.
        painter.setPen(QPen(colour, 1, Qt::SolidLine, Qt::SquareCap));
        painter.setBrush(Qt::NoBrush);
        const Twips& t = row.rect;
        if (row.kind == Kind::Line) {
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.drawLine(PixelsFromTwips(t.left), PixelsFromTwips(t.top),
                             PixelsFromTwips(t.width), PixelsFromTwips(t.height));
        } else if (row.kind == Kind::Circle) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            const int diameter = std::min(t.width, t.height);
            const int left = t.left + (t.width - diameter) / 2;
            const int top = t.top + (t.height - diameter) / 2;
            painter.drawEllipse(QRectF(PixelsFromTwips(left), PixelsFromTwips(top),
                                       PixelsFromTwips(diameter), PixelsFromTwips(diameter)));
        }
    }
}

}  // namespace pages
