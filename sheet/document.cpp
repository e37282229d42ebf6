// The sheet as a document: on screen in a text view, and painted page by page
// on a printer or a PDF writer. The diagram is an object inside the document
// that draws the page's lines and circles from its layout table, so it stays
// lines (not a picture) in a PDF and flows with the text across pages.

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <algorithm>

#include "pages/diagram_painter.h"
#include "sheet/document.h"
#include "sheet/html.h"

namespace sheet {

using pages::ControlRow;
using pages::Kind;
using pages::PageLayout;
using pages::Twips;

namespace {

constexpr int kDiagramObjectType = QTextFormat::UserObject + 1;
constexpr double kLabelPoints = 7.5;

// Draws the page's diagram scaled into its place in the document, with each
// input and result written in full beside its field's place.
class DiagramObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    DiagramObject(const PageLayout& layout, QList<DiagramLabel> labels, QObject* parent)
        : QObject(parent), layout_(layout), labels_(std::move(labels)) {
        // Only the band of the page that holds the drawing and the labels:
        // the selector above it and the credit lines below stay off the sheet.
        band_top_ = layout.client_height;
        band_bottom_ = 0;
        for (const ControlRow& row : layout.controls) {
            const bool drawn = row.kind == Kind::Line || row.kind == Kind::Circle;
            const bool labelled = std::any_of(labels_.begin(), labels_.end(), [&](const DiagramLabel& label) {
                return label.field == QLatin1String(row.name);
            });
            if (!drawn && !labelled) continue;
            const int low = row.kind == Kind::Line ? std::min(row.rect.top, row.rect.height) : row.rect.top;
            const int high = row.kind == Kind::Line ? std::max(row.rect.top, row.rect.height)
                                                    : row.rect.top + row.rect.height;
            band_top_ = std::min(band_top_, low - kBandMargin);
            band_bottom_ = std::max(band_bottom_, high + kBandMargin);
        }
        band_top_ = std::max(band_top_, 0);
        band_bottom_ = std::max(band_bottom_, band_top_ + 1);
    }

    // The page's proportions, as wide as the text column, at most the page's
    // own size on that device.
    QSizeF intrinsicSize(QTextDocument* document, int, const QTextFormat&) override {
        const QPaintDevice* device = document->documentLayout()->paintDevice();
        const qreal dpi = device ? device->logicalDpiX()
                                 : (QGuiApplication::primaryScreen()
                                        ? QGuiApplication::primaryScreen()->logicalDotsPerInchX()
                                        : 96.0);
        const qreal natural = layout_.client_width / 1440.0 * dpi;
        qreal column = document->pageSize().width() > 0 ? document->pageSize().width()
                                                        : document->textWidth();
        column -= 2 * document->documentMargin() + 2;
        const qreal width = column > 0 ? std::min(natural, column) : natural;
        return {width, width * (band_bottom_ - band_top_) / layout_.client_width};
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat&) override {
        const qreal scale = rect.width() / layout_.client_width;  // device units per twip
        const qreal dpi = painter->device()->logicalDpiX();
        // The band's top edge at the top of the object's place.
        const pages::DiagramPainter diagram(layout_.controls, rect.topLeft(), QPoint(0, band_top_),
                                            scale);
        // One screen pixel, as on the page, whatever the device.
        diagram.Paint(*painter, Qt::black, dpi / 96.0);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(kLabelPoints);
        painter->setFont(font);
        const QFontMetricsF metrics(font, painter->device());
        for (const DiagramLabel& label : labels_) {
            const ControlRow* row = nullptr;
            for (const ControlRow& candidate : layout_.controls) {
                if (label.field == QLatin1String(candidate.name)) row = &candidate;
            }
            if (row == nullptr) continue;
            // Written in full, a label is wider than its field: it starts
            // right of any lead that would run through it, and a white ground
            // keeps other strokes out of its digits.
            const qreal width = metrics.horizontalAdvance(label.text) / scale;  // twips
            qreal left = row->rect.left;
            const int top = row->rect.top;
            const int bottom = row->rect.top + row->rect.height;
            for (const ControlRow& line : layout_.controls) {
                const Twips& t = line.rect;
                if (line.kind != Kind::Line || t.left != t.width) continue;  // vertical leads only
                const bool beside = std::max(t.top, t.height) > top && std::min(t.top, t.height) < bottom;
                if (beside && t.left >= left - kLeadClearance && t.left < left + width) {
                    left = t.left + kLeadClearance;
                }
            }
            const QPointF top_left = diagram.At(static_cast<int>(left), top);
            const QRectF box(top_left, QSizeF(width * scale, row->rect.height * scale));
            const QRectF ink = metrics.boundingRect(box, Qt::AlignLeft | Qt::AlignVCenter, label.text);
            painter->fillRect(ink, Qt::white);
            painter->setPen(label.result ? QColor(255, 0, 0) : QColor(0, 0, 0));
            painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, label.text);
        }
        painter->restore();
    }

private:
    static constexpr int kBandMargin = 240;     // twips above and below the drawing
    static constexpr int kLeadClearance = 90;  // twips between a lead and a label

    const PageLayout& layout_;
    QList<DiagramLabel> labels_;
    int band_top_;     // twips
    int band_bottom_;  // twips
};

// The heading, the diagram in a paragraph of its own, then the sections.
void BuildDocument(QTextDocument& document, const SheetContent& sheet, const PageLayout& layout) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(9);
    document.setDefaultFont(font);
    document.setHtml(SheetHeadingHtml(sheet));
    document.setMetaInformation(QTextDocument::DocumentTitle, sheet.title);
    auto* diagram = new DiagramObject(layout, sheet.labels, &document);
    document.documentLayout()->registerHandler(kDiagramObjectType, diagram);

    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    // A new block takes the format of the paragraph before it.
    cursor.insertBlock();
    QTextCharFormat object;
    object.setObjectType(kDiagramObjectType);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
    cursor.insertBlock();
    cursor.insertHtml(SheetSectionsHtml(sheet));
}

}  // namespace

QTextDocument* SheetDocument(const SheetContent& sheet, const PageLayout& layout, QObject* parent) {
    auto* document = new QTextDocument(parent);
    BuildDocument(*document, sheet, layout);
    return document;
}

void PaintSheet(const SheetContent& sheet, const PageLayout& layout, QPagedPaintDevice& device) {
    QTextDocument document;
    // Laid out on the device itself: points become the device's own units.
    document.documentLayout()->setPaintDevice(&device);
    BuildDocument(document, sheet, layout);
    const QSizeF printable = device.pageLayout().paintRectPixels(device.logicalDpiX()).size();
    document.setPageSize(printable);
    QPainter painter(&device);
    for (int sheet_page = 0; sheet_page < document.pageCount(); ++sheet_page) {
        if (sheet_page > 0) device.newPage();
        painter.save();
        const qreal top = sheet_page * printable.height();
        painter.translate(0, -top);
        document.drawContents(&painter, QRectF(QPointF(0, top), printable));
        painter.restore();
    }
}

}  // namespace sheet

#include "document.moc"
