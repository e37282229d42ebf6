#include "pages/widgets.h"

#include <QMouseEvent>
#include <QPainter>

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
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // On leaving the text box, QComboBox chooses the item whose text equals
    // the typed text; typing must never choose a page.
    QObject::disconnect(lineEdit(), SIGNAL(editingFinished()), this, nullptr);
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
