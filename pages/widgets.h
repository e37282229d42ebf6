#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <span>

#include "pages/diagram_painter.h"
#include "pages/layout.h"

namespace pages {

// A caption that reacts to a mouse click (press and release over it).
class ClickLabel : public QLabel {
    Q_OBJECT

public:
    explicit ClickLabel(QWidget* parent) : QLabel(parent) {}

signals:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The page selector: an editable drop-down whose list never changes from what
// the page's Load put there. Typing only edits the text; an item is chosen
// only from the list (or with the arrow keys), never by typing its name.
//
// The mouse wheel chooses only while the selector has the keyboard focus:
// scrolling over a page must never switch pages under the user's hand.
class PageSelector : public QComboBox {
    Q_OBJECT

public:
    explicit PageSelector(QWidget* parent);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

// A push button that Enter and Return press, as Space does. Outside a dialog
// Qt leaves them to the window, which has nothing to do with them.
class PushButton : public QPushButton {
    Q_OBJECT

public:
    PushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The page's one-line diagram (its lines and circles), beneath every other
// control and transparent to the mouse.
class DiagramView : public QWidget {
    Q_OBJECT

public:
    DiagramView(std::span<const ControlRow> controls, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DiagramPainter painter_;
};

}  // namespace pages
