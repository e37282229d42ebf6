// The sheet as a document: on screen in a text view, and painted page by page
// on a printer or a PDF writer. The figures are objects inside the document
// (figure_object.h); the running header and footer and the page breaks have
// files of their own.

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "sheet/diagram_drawing.h"
#include "sheet/document.h"
#include "sheet/figure_object.h"
#include "sheet/html.h"
#include "sheet/pagination.h"
#include "sheet/paper_units.h"
#include "sheet/plot.h"
#include "sheet/running_parts.h"
#include "sheet/section.h"

namespace sheet {

using pages::PageLayout;

namespace {

// The summary, the heading, then each section; a figure stands in a
// paragraph of its own. On paper a figure's own words are not a paragraph:
// they are drawn unseen over the figure.
void BuildDocument(QTextDocument& document, const SheetContent& sheet, const PageLayout& layout, bool paper) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(9);
    if (paper) {
        // Glyphs as drawn, not as fitted to a screen's pixels (which Qt does
        // or not by the screen's scale): the same lines on any screen.
        font.setHintingPreference(QFont::PreferNoHinting);
        document.setUseDesignMetrics(true);
    }
    document.setDefaultFont(font);
    document.documentLayout()->registerHandler(kFigureObjectType, new FigureObject(layout, &document));

    QTextCursor cursor(&document);
    bool started = false;
    QString html;  // waiting for the next figure, or the end
    // The first HTML sets the document up, as a page of HTML would; each
    // later one goes into the empty paragraph after a figure.
    const auto flush = [&] {
        if (!started) {
            document.setHtml(html);
            started = true;
            cursor = QTextCursor(&document);
            cursor.movePosition(QTextCursor::End);
        } else if (!html.isEmpty()) {
            // insertHtml merges the HTML's first paragraph into the empty one
            // after the figure and keeps that one's format: a heading there
            // (on paper, the section after the diagram) would be no heading
            // to the pagination that keeps headings with what follows, nor to
            // a screen reader. It gets the format the HTML gives it.
            const int start = cursor.position();
            cursor.insertHtml(html);
            QTextDocument alone;
            alone.setHtml(html);
            const QTextBlock first = alone.begin();
            if (first.blockFormat().headingLevel() > 0 && !QTextCursor(first).currentTable()) {
                QTextCursor merged(&document);
                merged.setPosition(start);
                merged.setBlockFormat(first.blockFormat());
            }
        }
        html.clear();
    };
    const auto add = [&](const QList<SheetSection>& sections) {
        for (const SheetSection& section : sections) {
            html += SectionHtmlBeforeFigure(section);
            if (section.figure) {
                flush();
                // A new block takes the format of the paragraph before it.
                cursor.insertBlock();
                QTextCharFormat object;
                object.setObjectType(kFigureObjectType);
                object.setProperty(kFigureProperty, QVariant::fromValue(*section.figure));
                if (paper && section.words_are_figure) object.setProperty(kUnseenWordsProperty, section.figure->words);
                cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
                cursor.insertBlock();
            }
            html += SectionHtmlAfterFigure(section, !paper);
        }
    };
    add(LeadSections(sheet));
    html += SheetHeadingHtml(sheet);
    add(SheetSections(sheet));
    flush();
    document.setMetaInformation(QTextDocument::DocumentTitle, sheet.title);
    RepeatHeaderRows(document);
}

QString Xml(const QString& text) { return text.toHtmlEscaped(); }

// The PDF's XMP packet: title, author ("Prepared by") as dc:creator, the
// program as the creator tool, and the case's fingerprint, by which a reviewer
// matches the PDF with its case; Qt 6.4's writer has no author of its own.
QByteArray XmpMetadata(const SheetContent& sheet) {
    const QString program = sheet.program.isEmpty() ? QStringLiteral("Fault Level") : sheet.program;
    QString author;
    if (!sheet.notes[calc::CaseInput::PreparedBy].trimmed().isEmpty()) {
        author = QStringLiteral("<dc:creator><rdf:Seq><rdf:li>%1</rdf:li></rdf:Seq></dc:creator>")
                     .arg(Xml(sheet.notes[calc::CaseInput::PreparedBy].trimmed()));
    }
    const QString title = PdfTitle(sheet);
    return QStringLiteral(
               "<?xpacket begin=\"\xfeff\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
               "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
               "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
               "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
               "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
               "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
               "%2\n<xmp:CreatorTool>%3</xmp:CreatorTool>\n<pdf:Producer>%3</pdf:Producer>\n"
               "</rdf:Description>\n"
               "<rdf:Description rdf:about=\"\" xmlns:faultlevel=\"https://faultlevel.github.io/ns/case/1.0/\">\n"
               "<faultlevel:fingerprint>%4</faultlevel:fingerprint>\n</rdf:Description>\n"
               "</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>")
        .arg(Xml(title), author, Xml(program), Xml(sheet.fingerprint))
        .toUtf8();
}

}  // namespace

QTextDocument* SheetDocument(const SheetContent& sheet, const PageLayout& layout, QObject* parent) {
    auto* document = new QTextDocument(parent);
    BuildDocument(*document, sheet, layout, false);
    return document;
}

QPageLayout SheetPageLayout(const QPageSize& paper, QPageLayout::Orientation orientation) {
    return QPageLayout(paper, orientation, QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                       QPageLayout::Millimeter);
}

QString PdfTitle(const SheetContent& sheet) {
    const QString location = sheet.notes[calc::CaseInput::Location].trimmed();
    return location.isEmpty() ? sheet.title : sheet.title + QStringLiteral(", ") + location;
}

QImage DiagramImage(const SheetContent& sheet, const PageLayout& layout, qreal dpi) {
    const DiagramDrawing diagram(layout, sheet.labels);
    QImage probe(1, 1, QImage::Format_RGB32);
    SetDpi(probe, dpi);
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&probe);
    const QSize size = diagram.Size(&document).toSize();
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    SetDpi(image, dpi);
    image.fill(Qt::white);
    QPainter painter(&image);
    diagram.Draw(&painter, QRectF(QPointF(0, 0), size), dpi);
    return image;
}

QImage PlotImage(const SheetContent& sheet, qreal dpi) {
    if (!sheet.source_plot || !PlotCanBePlaced(*sheet.source_plot)) return {};
    const QSize size(qRound(6.5 * dpi), qRound(6.5 * dpi * 0.45));
    QImage image(size, QImage::Format_RGB32);
    SetDpi(image, dpi);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPlot(painter, QRectF(QPointF(0, 0), size), *sheet.source_plot, dpi);
    return image;
}

void PaintSheet(const SheetContent& sheet, const PageLayout& layout, QPagedPaintDevice& device) {
    // One page layout for the printer and the PDF writer: the paper and
    // orientation the user chose, the sheet's own margins.
    const QPageLayout chosen = device.pageLayout();
    device.setPageLayout(SheetPageLayout(chosen.pageSize(), chosen.orientation()));
    if (auto* pdf = dynamic_cast<QPdfWriter*>(&device)) {
        pdf->setTitle(PdfTitle(sheet));
        pdf->setCreator(sheet.program.isEmpty() ? QStringLiteral("Fault Level") : sheet.program);
        pdf->setDocumentXmpMetadata(XmpMetadata(sheet));
    }

    // Laid out in the paper's own units, whatever the device and the screen:
    // the same lines and pages on a printer, in a PDF, at any scale.
    QImage units = PaperUnits();
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&units);
    const qreal dpi = units.logicalDpiX();
    const QRectF inches = device.pageLayout().paintRect(QPageLayout::Inch);
    const QRectF paint_rect(0, 0, inches.width() * dpi, inches.height() * dpi);
    const RunningParts parts(sheet, units, paint_rect.width());
    const QSizeF body(paint_rect.width(), paint_rect.height() - parts.HeaderHeight() - parts.FooterHeight());
    // The page size first: a figure's size follows the text column.
    document.setPageSize(body);
    BuildDocument(document, sheet, layout, true);
    // A figure is one line of its paragraph, so the layout moves it whole to
    // the next page where it would not fit.
    document.pageCount();
    MendPageBreaks(document, body.height());

    QPainter painter(&device);
    const int pages = document.pageCount();
    for (int sheet_page = 0; sheet_page < pages; ++sheet_page) {
        if (sheet_page > 0) device.newPage();
        painter.save();
        painter.scale(device.logicalDpiX() / dpi, device.logicalDpiY() / dpi);
        parts.Paint(painter, paint_rect.width(), paint_rect.height(), sheet_page + 1, pages);
        const qreal top = sheet_page * body.height();
        painter.translate(0, parts.HeaderHeight() - top);
        document.drawContents(&painter, QRectF(QPointF(0, top), body));
        painter.restore();
    }
}

}  // namespace sheet
