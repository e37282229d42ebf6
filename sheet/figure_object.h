#pragma once

// Each figure of the sheet (the diagram, the source level's plot) is an object
// inside the document whose character format carries what it draws, so it
// stays lines and text (not a picture) in a PDF and flows with the text across
// pages.

#include <QObject>
#include <QSizeF>
#include <QTextFormat>
#include <QTextObjectInterface>

#include "pages/layout.h"

namespace sheet {

constexpr int kFigureObjectType = QTextFormat::UserObject + 1;
// The property of the object's character format that holds its SheetFigure.
constexpr int kFigureProperty = QTextFormat::UserProperty + 1;
// On paper: the figure's words, drawn over it unseen (SheetSection::words_are_figure).
constexpr int kUnseenWordsProperty = QTextFormat::UserProperty + 2;

// Draws every figure of a document from the SheetFigure its character format
// carries; the page's layout is the same for all of them.
class FigureObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    FigureObject(const pages::PageLayout& layout, QObject* parent);

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;

private:
    const pages::PageLayout& layout_;
};

}  // namespace sheet
