#pragma once

#include <QComboBox>
#include <QLabel>
#include <QWidget>
#include <span>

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
class PageSelector : public QComboBox {
    Q_OBJECT

public:
    explicit PageSelector(QWidget* parent);
};

// The painted one-line diagram: the page's lines and circles, beneath every
// other control and transparent to the mouse.
class Diagram : public QWidget {
    Q_OBJECT

public:
    Diagram(std::span<const ControlRow> controls, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::span<const ControlRow> controls_;
};

}  // namespace pages
