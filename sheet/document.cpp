// The sheet as a document: on screen in a text view, and painted page by page
// on a printer or a PDF writer. Each figure (the diagram, the source level's
// plot) is an object inside the document whose character format carries what
// it draws, so it stays lines and text (not a picture) in a PDF and flows with
// the text across pages.

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextLayout>
#include <QTextTable>
#include <QImage>
#include <QPen>
#include <QPainter>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <QPainterPath>

#include "calc/calc.h"

#include "pages/diagram_painter.h"
#include "sheet/document.h"
#include "sheet/html.h"
#include "sheet/section.h"

namespace sheet {

using pages::ControlRow;
using pages::Kind;
using pages::PageLayout;
using pages::Twips;

namespace {

constexpr int kFigureObjectType = QTextFormat::UserObject + 1;
// The property of the object's character format that holds its SheetFigure.
constexpr int kFigureProperty = QTextFormat::UserProperty + 1;
// On paper: the figure's words, drawn over it unseen (SheetSection::words_are_figure).
constexpr int kUnseenWordsProperty = QTextFormat::UserProperty + 2;
constexpr double kLabelPoints = 7.5;

// The dots per inch a document is laid out at: its paint device's, or the
// screen's.
qreal DocumentDpi(QTextDocument* document) {
    const QPaintDevice* device = document->documentLayout()->paintDevice();
    if (device != nullptr) return device->logicalDpiX();
    return QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchX() : 96.0;
}

// The pixels to the inch of a length the text layout takes in pixels: the
// screen's, as Qt's layout counts them.
qreal LayoutPixelDpi() {
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi) || QGuiApplication::primaryScreen() == nullptr) return 96;
    return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
}

// A font of `points` for a painter whose units are `units_per_inch`: a painter
// sizes a font by its device's resolution, and paper is painted in the units
// of the resolution it was laid out at, scaled to the device's.
QFont FontFor(const QPainter& painter, qreal units_per_inch, qreal points, bool bold = false) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(points * units_per_inch / painter.device()->logicalDpiY());
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The page's diagram scaled into its place, with each input and result
// written in full beside its field's place.
class DiagramDrawing {
public:
    DiagramDrawing(const PageLayout& layout, const QList<DiagramLabel>& labels) : layout_(layout), labels_(labels) {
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
    QSizeF Size(QTextDocument* document) const {
        const qreal natural = layout_.client_width / 1440.0 * DocumentDpi(document);
        qreal column = document->pageSize().width() > 0 ? document->pageSize().width()
                                                        : document->textWidth();
        column -= 2 * document->documentMargin() + 2;
        const qreal width = column > 0 ? std::min(natural, column) : natural;
        return {width, width * (band_bottom_ - band_top_) / layout_.client_width};
    }

    // Drawn in `dpi` units of the painter to the inch.
    void Draw(QPainter* painter, const QRectF& rect, qreal dpi) const {
        const qreal scale = rect.width() / layout_.client_width;  // painter units per twip
        // The band's top edge at the top of the object's place.
        const pages::DiagramPainter diagram(layout_.controls, rect.topLeft(), QPoint(0, band_top_),
                                            scale);
        // One screen pixel, as on the page, whatever the device.
        diagram.Paint(*painter, Qt::black, dpi / 96.0);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QFont font = FontFor(*painter, dpi, kLabelPoints);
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
            const int top = row->rect.top;
            const int bottom = row->rect.top + row->rect.height;
            const qreal left = ClearLeft(*row, width, top, bottom);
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
    // The leftmost place at or right of the field's own where a label of
    // `width` twips crosses no vertical lead, no circle and no red stroke (the
    // fault mark): each obstacle in its way pushes it past its right edge.
    qreal ClearLeft(const ControlRow& field, qreal width, int top, int bottom) const {
        qreal left = field.rect.left;
        for (bool moved = true; moved;) {
            moved = false;
            for (const ControlRow& other : layout_.controls) {
                const Twips& t = other.rect;
                int low_x = 0, high_x = 0, low_y = 0, high_y = 0;
                if (other.kind == Kind::Line) {
                    const bool lead = t.left == t.width;
                    const bool red = other.text_colour.has_value();
                    if (!lead && !red) continue;
                    low_x = std::min(t.left, t.width);
                    high_x = std::max(t.left, t.width);
                    low_y = std::min(t.top, t.height);
                    high_y = std::max(t.top, t.height);
                } else if (other.kind == Kind::Circle) {
                    low_x = t.left;
                    high_x = t.left + t.width;
                    low_y = t.top;
                    high_y = t.top + t.height;
                } else {
                    continue;
                }
                const bool beside = high_y > top && low_y < bottom;
                if (beside && high_x + kLeadClearance > left && low_x < left + width + kLeadClearance / 2) {
                    left = high_x + kLeadClearance;
                    moved = true;
                }
            }
        }
        return left;
    }

    static constexpr int kBandMargin = 240;     // twips above and below the drawing
    static constexpr int kLeadClearance = 90;  // twips between a lead and a label

    const PageLayout& layout_;
    const QList<DiagramLabel>& labels_;
    int band_top_;     // twips
    int band_bottom_;  // twips
};

void RepeatHeaderRows(QTextDocument& document);



// A step of 1, 2 or 5 times a power of ten giving about `count` intervals.
double NiceStep(double span, int count) {
    const double raw = span / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= raw) return factor * power;
    }
    return 10 * power;
}

// The plot's axes: the source level from a tenth to a hundred times the
// stated level, on a logarithmic scale; the fault level from 0 to a round
// number above the highest level, in steps of 1, 2 or 5 times a power of ten.
struct PlotAxes {
    double low = 0;
    double high = 0;
    double step = 0;
    double y_max = 0;
};

// Each axis has this many decades or steps at most, whatever the values.
constexpr int kDecades = 3;
constexpr int kMaxSteps = 8;

std::optional<PlotAxes> AxesOf(const SourcePlot& plot) {
    const auto level_fits = [](double level) { return std::isfinite(level) && level >= 0; };
    PlotAxes axes;
    axes.low = plot.stated.x() / 10;
    axes.high = plot.stated.x() * 100;
    // The smallest normal number: below it the logarithm loses its digits.
    if (!(axes.low >= std::numeric_limits<double>::min()) || !std::isfinite(axes.high)) return std::nullopt;
    if (plot.curve.size() < 2 || !level_fits(plot.ignored) || !level_fits(plot.stated.y())) return std::nullopt;
    double top_level = plot.ignored;
    for (const QPointF& point : plot.curve) {
        if (!level_fits(point.y()) || !(point.x() >= axes.low / 2) || !(point.x() <= axes.high * 2)) return std::nullopt;
        top_level = std::max(top_level, point.y());
    }
    if (!(top_level >= std::numeric_limits<double>::min())) return std::nullopt;
    axes.step = NiceStep(top_level, 5);
    axes.y_max = std::ceil(top_level * 1.08 / axes.step) * axes.step;
    if (!std::isfinite(axes.y_max) || !(axes.step > 0) || axes.y_max / axes.step > kMaxSteps) return std::nullopt;
    return axes;
}

// The fault level against the source level, drawn in strokes and text (so it
// stays vector in a PDF): the source level on a logarithmic axis from a tenth
// to a hundred times the stated level, the level with the source ignored as a
// dashed line, the stated case marked. Nothing for a plot it cannot place.
// Drawn in `dpi` units of the painter to the inch.
void PaintPlot(QPainter& painter, const QRectF& rect, const SourcePlot& plot, qreal dpi) {
    const std::optional<PlotAxes> axes = AxesOf(plot);
    if (!axes) return;
    const qreal pixel = dpi / 96.0;
    const QFont font = FontFor(painter, dpi, kLabelPoints);
    const QFontMetricsF metrics(font, painter.device());
    const auto number = [&](double value) {
        return QString::fromStdString(calc::TextFromNumber(value, plot.separator.toStdString()));
    };
    const double low = axes->low;
    const double high = axes->high;
    const double step = axes->step;
    const double y_max = axes->y_max;
    // The values of the fault level axis: bounded by count, not by the values.
    QList<double> levels;
    for (int i = 0; i <= kMaxSteps && i * step <= y_max + step / 2; ++i) levels << i * step;

    QString widest;
    for (const double y : levels) {
        if (number(y).size() > widest.size()) widest = number(y);
    }
    const QRectF area(rect.left() + 1.6 * metrics.height() + metrics.horizontalAdvance(widest) + 4 * pixel,
                      rect.top() + metrics.height(),
                      0, 0);
    QRectF box = area;
    box.setRight(rect.right() - metrics.horizontalAdvance(number(high)) / 2 - 2 * pixel);
    box.setBottom(rect.bottom() - 2.8 * metrics.height());
    const auto x_of = [&](double source) {
        return box.left() + box.width() * std::log10(source / low) / std::log10(high / low);
    };
    const auto y_of = [&](double level) { return box.bottom() - box.height() * level / y_max; };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    painter.setPen(QPen(Qt::black, pixel));
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    painter.drawLine(box.bottomLeft(), box.topLeft());
    // Decades labelled, the steps between them ticked.
    double decade = low;
    for (int d = 0; d <= kDecades; ++d, decade *= 10) {
        const qreal x = x_of(decade);
        painter.drawLine(QPointF(x, box.bottom()), QPointF(x, box.bottom() + 4 * pixel));
        const QString text = number(decade);
        const qreal width = metrics.horizontalAdvance(text);
        painter.drawText(QRectF(x - width / 2 - pixel, box.bottom() + 5 * pixel, width + 2 * pixel, metrics.height()),
                         Qt::AlignCenter, text);
        for (int k = 2; k < 10 && decade * k < high; ++k) {
            const qreal minor = x_of(decade * k);
            painter.drawLine(QPointF(minor, box.bottom()), QPointF(minor, box.bottom() + 2 * pixel));
        }
    }
    for (const double y : levels) {
        const qreal at = y_of(y);
        painter.drawLine(QPointF(box.left() - 4 * pixel, at), QPointF(box.left(), at));
        painter.drawText(QRectF(rect.left(), at - metrics.height() / 2, box.left() - 6 * pixel - rect.left(),
                                metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, number(y));
    }
    painter.drawText(QRectF(box.left(), box.bottom() + 1.5 * metrics.height(), box.width(), metrics.height() * 1.2),
                     Qt::AlignCenter, QStringLiteral("Source level Ssc, MVA (logarithmic scale)"));
    painter.save();
    painter.translate(rect.left(), box.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-box.height() / 2, 0, box.height(), metrics.height() * 1.2), Qt::AlignCenter,
                     QStringLiteral("Fault level S, MVA"));
    painter.restore();

    QPen dashed(QColor(96, 96, 96), pixel, Qt::DashLine);
    painter.setPen(dashed);
    const qreal ignored_y = y_of(plot.ignored);
    painter.drawLine(QPointF(box.left(), ignored_y), QPointF(box.right(), ignored_y));
    painter.drawText(QRectF(box.left() + 4 * pixel, ignored_y - metrics.height() - pixel, box.width() / 2, metrics.height()),
                     Qt::AlignLeft | Qt::AlignBottom,
                     QStringLiteral("Source ignored: %1 MVA").arg(number(plot.ignored)));

    QPainterPath curve;
    curve.moveTo(x_of(plot.curve.front().x()), y_of(plot.curve.front().y()));
    for (const QPointF& point : plot.curve) curve.lineTo(x_of(point.x()), y_of(point.y()));
    painter.setPen(QPen(QColor(0, 0, 160), 1.5 * pixel));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(curve);

    const QPointF stated(x_of(plot.stated.x()), y_of(plot.stated.y()));
    painter.setPen(QPen(QColor(255, 0, 0), 1.5 * pixel));
    painter.drawEllipse(stated, 3.5 * pixel, 3.5 * pixel);
    painter.drawText(QRectF(stated.x() + 6 * pixel, stated.y() + 2 * pixel, box.right() - stated.x(), metrics.height()),
                     Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("Stated: Ssc = %1 MVA, S = %2 MVA").arg(number(plot.stated.x()), number(plot.stated.y())));
    painter.restore();
}

// The plot as wide as 6.5 inches, or the text column on paper where that is
// narrower.
QSizeF PlotSize(QTextDocument* document) {
    qreal width = 6.5 * 96;
    if (document->pageSize().height() > 0) {
        const qreal column = document->pageSize().width() - 2 * document->documentMargin() - 2;
        width = std::min(6.5 * DocumentDpi(document), column);
    }
    return {width, width * 0.45};
}

// Words written in a transparent pen: a PDF keeps them as text (read aloud,
// found by a search, copied) where neither the screen nor the paper shows them.
void DrawUnseen(QPainter& painter, const QRectF& rect, const QString& words, qreal dpi) {
    if (words.isEmpty()) return;
    painter.save();
    painter.setPen(QColor(0, 0, 0, 0));
    painter.setFont(FontFor(painter, dpi, kLabelPoints));
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, words);
    painter.restore();
}

// Draws every figure of a document from the SheetFigure its character format
// carries; the page's layout is the same for all of them.
class FigureObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    FigureObject(const PageLayout& layout, QObject* parent) : QObject(parent), layout_(layout) {}

    QSizeF intrinsicSize(QTextDocument* document, int, const QTextFormat& format) override {
        const SheetFigure figure = format.property(kFigureProperty).value<SheetFigure>();
        if (const auto* diagram = std::get_if<DiagramFigure>(&figure.drawing)) {
            return DiagramDrawing(layout_, diagram->labels).Size(document);
        }
        return PlotSize(document);
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                    const QTextFormat& format) override {
        const SheetFigure figure = format.property(kFigureProperty).value<SheetFigure>();
        // In the units the document was laid out in.
        const qreal dpi = DocumentDpi(document);
        if (const auto* diagram = std::get_if<DiagramFigure>(&figure.drawing)) {
            DiagramDrawing(layout_, diagram->labels).Draw(painter, rect, dpi);
        } else if (const auto* plot = std::get_if<SourcePlot>(&figure.drawing)) {
            PaintPlot(*painter, rect, *plot, dpi);
        }
        DrawUnseen(*painter, rect, format.property(kUnseenWordsProperty).toString(), dpi);
    }

private:
    const PageLayout& layout_;
};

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
            cursor.insertHtml(html);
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


constexpr qreal kMarginMm = 15;  // every side, within what printers reach

void SetDpi(QImage& image, qreal dpi) {
    const int dots_per_metre = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dots_per_metre);
    image.setDotsPerMeterY(dots_per_metre);
}

// A device of the paper's own units for laying the sheet out: 1200 to the
// inch, whatever the printer's or the PDF's resolution. The text layout takes
// a length in pixels (a table's padding, a paragraph's margin) as the screen's
// pixel, 1/96 inch on most screens: at another screen resolution the unit
// grows with it, so that such a length stays the same on paper.
QImage PaperUnits() {
    QImage units(1, 1, QImage::Format_RGB32);
    SetDpi(units, 1200 * LayoutPixelDpi() / 96);
    return units;
}

constexpr qreal kRunningPoints = 7.5;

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

// The running header (title, date, the title block with a line to write on
// under every field) and footer (program, fingerprint, revision, "Page N of
// M") drawn
// on every printed page, outside the document's body.
class RunningParts {
public:
    // Measured and painted in the units of `device`, the document's, on a
    // page `width` wide.
    RunningParts(const SheetContent& sheet, QPaintDevice& device, qreal width)
        : sheet_(sheet), device_(device), dpi_(device.logicalDpiX()) {
        const QFontMetricsF metrics(Font(kRunningPoints), &device);
        line_ = metrics.lineSpacing() * 1.6;  // room to write by hand
        gap_ = metrics.lineSpacing();
        const CaseNotes& notes = sheet.notes;
        rows_ = {Row({{QStringLiteral("Project"), notes[calc::CaseInput::Project]},
                      {QStringLiteral("Location"), notes[calc::CaseInput::Location]},
                      {QStringLiteral("Reference"), notes[calc::CaseInput::Reference]}},
                     width),
                 Row({{QStringLiteral("Prepared by"), notes[calc::CaseInput::PreparedBy]},
                      {QStringLiteral("Checked by"), notes[calc::CaseInput::CheckedBy]},
                      {QStringLiteral("Approved by"), notes[calc::CaseInput::ApprovedBy]}},
                     width)};
    }

    qreal HeaderHeight() const {
        qreal height = line_ + gap_;
        for (const FieldRow& row : rows_) height += RowHeight(row);
        return height;
    }
    qreal FooterHeight() const { return line_ + gap_; }

    void Paint(QPainter& painter, qreal width, qreal height, int page, int pages) const {
        painter.save();
        // Flat ends: a rule stops at the margin.
        painter.setPen(QPen(Qt::black, dpi_ / 144.0, Qt::SolidLine, Qt::FlatCap));
        painter.setFont(FontFor(painter, dpi_, kRunningPoints, true));
        painter.drawText(QRectF(0, 0, width, line_), Qt::AlignLeft | Qt::AlignBottom, sheet_.title);
        painter.setFont(FontFor(painter, dpi_, kRunningPoints));
        painter.drawText(QRectF(0, 0, width, line_), Qt::AlignRight | Qt::AlignBottom, sheet_.when);
        qreal y = line_;
        for (const FieldRow& row : rows_) {
            PaintRow(painter, y, row);
            y += RowHeight(row);
        }
        painter.drawLine(QPointF(0, HeaderHeight() - gap_ / 2), QPointF(width, HeaderHeight() - gap_ / 2));

        const qreal foot = height - line_;
        painter.drawLine(QPointF(0, foot - gap_ / 2), QPointF(width, foot - gap_ / 2));
        QStringList left;
        if (!sheet_.program.isEmpty()) left << sheet_.program;
        if (!sheet_.fingerprint.isEmpty()) left << QStringLiteral("Fingerprint ") + sheet_.fingerprint;
        // Beside the fingerprint, the issue of the sheet: a line to write on
        // when none is given.
        const QString revision = sheet_.notes[calc::CaseInput::Revision].trimmed();
        left << QStringLiteral("Revision ") + (revision.isEmpty() ? BlankLine(kDateBlank) : revision);
        const QRectF footer(0, foot, width, line_);
        const QString page_of = QStringLiteral("Page %1 of %2").arg(page).arg(pages);
        // A long revision is cut short before it reaches "Page N of M".
        const QFontMetricsF metrics(painter.font(), painter.device());
        const qreal room = width - metrics.horizontalAdvance(page_of) - 2 * metrics.horizontalAdvance(QLatin1Char(' '));
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(left.join(QStringLiteral("   ")), Qt::ElideRight, room));
        painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, page_of);
        painter.restore();
    }

private:
    // The smallest size a field's text shrinks to before it wraps.
    static constexpr qreal kSmallestPoints = 6;

    // "Label:" then the text in as many lines as it takes, at a size that
    // keeps it whole: on one line where shrinking it down to kSmallestPoints
    // does, else in lines of that size.
    struct Field {
        QString label;
        qreal left = 0;       // of the label
        qreal text_left = 0;  // of the text and its line to write on
        qreal end = 0;
        qreal points = kRunningPoints;
        QStringList lines;
    };
    using FieldRow = QList<Field>;

    static QFont Font(qreal points) {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(points);
        font.setHintingPreference(QFont::PreferNoHinting);
        return font;
    }

    // The text in lines no wider than `width`: broken between words where it
    // can, within a word where it must. At most one line per character.
    QStringList Wrapped(const QString& text, qreal points, qreal width) const {
        QTextLayout layout(text, Font(points), &device_);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        QStringList lines;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << text.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        return lines;
    }

    // Fields side by side in equal cells, each text on a line that runs to
    // the cell's end, so an empty one can be filled in by hand.
    FieldRow Row(const QList<std::pair<QString, QString>>& fields, qreal width) const {
        const QFontMetricsF metrics(Font(kRunningPoints), &device_);
        const qreal cell = width / fields.size();
        const qreal space = metrics.horizontalAdvance(QLatin1Char(' '));
        FieldRow row;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            Field field;
            field.label = fields[i].first + QLatin1Char(':');
            field.left = i * cell;
            field.text_left = field.left + metrics.horizontalAdvance(field.label) + space;
            field.end = field.left + cell - 2 * space;
            const QString text = fields[i].second.trimmed();
            const qreal room = field.end - field.text_left;
            const qreal natural = metrics.horizontalAdvance(text);
            if (natural > room) {
                field.points = std::max(kSmallestPoints, kRunningPoints * room / natural);
                // Down to a tenth of a point, to be sure of the fit.
                field.points = std::floor(field.points * 10) / 10;
            }
            field.lines = text.isEmpty() ? QStringList{QString()} : Wrapped(text, field.points, room);
            row << field;
        }
        return row;
    }

    qreal RowHeight(const FieldRow& row) const {
        qsizetype lines = 1;
        for (const Field& field : row) lines = std::max(lines, field.lines.size());
        return line_ + (lines - 1) * gap_;
    }

    void PaintRow(QPainter& painter, qreal y, const FieldRow& row) const {
        for (const Field& field : row) {
            painter.setFont(FontFor(painter, dpi_, kRunningPoints));
            painter.drawText(QRectF(field.left, y, field.text_left - field.left, line_), Qt::AlignLeft | Qt::AlignBottom,
                             field.label);
            painter.setFont(FontFor(painter, dpi_, field.points));
            const qreal room = field.end - field.text_left;
            for (qsizetype i = 0; i < field.lines.size(); ++i) {
                painter.drawText(QRectF(field.text_left, y + i * gap_, room, line_), Qt::AlignLeft | Qt::AlignBottom,
                                 field.lines[i]);
            }
            const qreal under = y + line_ + (field.lines.size() - 1) * gap_ + dpi_ / 96;
            painter.drawLine(QPointF(field.text_left, under), QPointF(field.end, under));
        }
    }

    const SheetContent& sheet_;
    QPaintDevice& device_;
    qreal dpi_;
    qreal line_ = 0;
    qreal gap_ = 0;
    QList<FieldRow> rows_;
};

// Where the layout of a paged document leaves a page: Qt keeps nothing with
// what follows it, stretches the last row before a table's break to the page's
// foot, and splits a row's lines between pages.
class Pagination {
public:
    Pagination(QTextDocument& document, qreal page_height)
        : document_(document), layout_(*document.documentLayout()), page_height_(page_height) {}

    // Moves, one at a time and each decided on the layout the one before left,
    // until none is needed: a heading left last on its page, a list that fits
    // on one page but is broken over two, a table broken at a row. Each move
    // pushes what follows down, so each is further on than the one before.
    void Mend() {
        for (int moves = 0; moves < kMaxMoves && MendFirst(); ++moves) document_.pageCount();
    }

private:
    static constexpr int kMaxMoves = 256;

    int PageOf(qreal y) const { return static_cast<int>(y / page_height_); }
    QRectF Place(const QTextBlock& block) const { return layout_.blockBoundingRect(block); }

    template <typename Format>
    static bool StartsPage(const Format& format) {
        return format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
    }
    static void BreakBefore(const QTextBlock& block) {
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(block).setBlockFormat(format);
    }

    bool MendFirst() {
        QTextBlock before;  // the block before a table
        for (QTextFrame::iterator it = document_.rootFrame()->begin(); !it.atEnd(); ++it) {
            if (auto* table = qobject_cast<QTextTable*>(it.currentFrame())) {
                if (MendTable(*table, before)) return true;
            } else if (it.currentBlock().isValid()) {
                before = it.currentBlock();
                if (MendBlock(before)) return true;
            }
        }
        return false;
    }

    bool MendBlock(const QTextBlock& block) {
        if (!block.next().isValid() || StartsPage(block.blockFormat())) return false;
        if (block.blockFormat().headingLevel() > 0) {
            // The first line of what follows (a table's first cell), in full.
            const QRectF heading = Place(block);
            const QRectF next = Place(block.next());
            const qreal next_bottom = next.top() + std::min(next.height(), 2 * heading.height());
            if (PageOf(heading.top()) == PageOf(next_bottom - 1)) return false;
            BreakBefore(block);
            return true;
        }
        // A list whole on the page after, with its heading, where it fits on
        // one: no page holds the last few lines of a list alone.
        QTextList* list = block.textList();
        if (list == nullptr || list->item(0) != block) return false;
        const qreal top = Place(block).top();
        const qreal bottom = Place(list->item(list->count() - 1)).bottom();
        if (PageOf(top) == PageOf(bottom - 1) || bottom - top > page_height_) return false;
        const QTextBlock lead = block.previous();
        if (lead.isValid() && lead.blockFormat().headingLevel() > 0) {
            if (StartsPage(lead.blockFormat())) return false;
            BreakBefore(lead);
        } else {
            BreakBefore(block);
        }
        return true;
    }

    // The top and bottom of a row's cells.
    std::pair<qreal, qreal> RowPlace(QTextTable& table, int row) const {
        qreal top = std::numeric_limits<qreal>::max();
        qreal bottom = std::numeric_limits<qreal>::lowest();
        for (int column = 0; column < table.columns(); ++column) {
            const QTextTableCell cell = table.cellAt(row, column);
            top = std::min(top, Place(cell.firstCursorPosition().block()).top());
            bottom = std::max(bottom, Place(cell.lastCursorPosition().block()).bottom());
        }
        return {top, bottom};
    }

    // A row broken over two pages, or moved to the next with the row before
    // stretched to the page's foot: the rows from there on become a table of
    // their own on the next page. A table broken at its first row starts the
    // next page whole, with its heading.
    bool MendTable(QTextTable& table, const QTextBlock& before) {
        const int header = table.format().headerRowCount();
        for (int row = header; row < table.rows(); ++row) {
            const auto [top, bottom] = RowPlace(table, row);
            const bool broken = PageOf(top) != PageOf(bottom - 1);
            const bool moved = row > header && PageOf(top) != PageOf(RowPlace(table, row - 1).second - 1);
            if (!broken && !moved) continue;
            if (row > header) {
                SplitTable(table, row, broken);
                return true;
            }
            if (before.isValid() && before.blockFormat().headingLevel() > 0) {
                if (StartsPage(before.blockFormat())) return false;
                BreakBefore(before);
                return true;
            }
            if (StartsPage(table.format())) return false;
            QTextTableFormat format = table.format();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            table.setFormat(format);
            return true;
        }
        return false;
    }

    // Moves the rows from `row` on into a table that starts the next page
    // with the same header rows; both keep the columns as laid out.
    void SplitTable(QTextTable& table, int row, bool broken) {
        // A cell's lines are as wide as its column less its padding; a fixed
        // width is in the text layout's pixels.
        const qreal pixel = DocumentDpi(&document_) / LayoutPixelDpi();
        QTextTableFormat format = table.format();
        QList<QTextLength> widths;
        for (int column = 0; column < table.columns(); ++column) {
            const qreal lines = Place(table.cellAt(0, column).firstCursorPosition().block()).width();
            widths << QTextLength(QTextLength::FixedLength, lines / pixel + 2 * format.cellPadding());
        }
        format.setColumnWidthConstraints(widths);
        table.setFormat(format);

        const int header = format.headerRowCount();
        // The layout moves a table whose first row does not fit to the next
        // page whole, header and all; a row that would break starts it there.
        QTextTableFormat next_format = format;
        next_format.setPageBreakPolicy(broken ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
        // One edit: the layout is redone once, at its end.
        QTextCursor cursor(&document_);
        cursor.beginEditBlock();
        cursor.setPosition(table.lastPosition() + 1);
        QTextTable* next = cursor.insertTable(header + table.rows() - row, table.columns(), next_format);
        for (int from = 0, to = 0; from < table.rows(); ++from) {
            if (from >= header && from < row) continue;
            for (int column = 0; column < table.columns(); ++column) {
                const QTextTableCell source = table.cellAt(from, column);
                QTextTableCell target = next->cellAt(to, column);
                target.setFormat(source.format());
                QTextCursor selection = source.firstCursorPosition();
                selection.setPosition(source.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                QTextCursor into = target.firstCursorPosition();
                into.setBlockFormat(source.firstCursorPosition().blockFormat());
                into.setCharFormat(source.firstCursorPosition().charFormat());
                into.insertFragment(selection.selection());
            }
            ++to;
        }
        table.removeRows(row, table.rows() - row);
        cursor.endEditBlock();
    }

    QTextDocument& document_;
    QAbstractTextDocumentLayout& layout_;
    const qreal page_height_;
};

// Every table repeats its header row on each page it continues on.
void RepeatHeaderRows(QTextDocument& document) {
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            QTextTableFormat format = table->format();
            format.setHeaderRowCount(1);
            table->setFormat(format);
        }
    }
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

bool PlotCanBePlaced(const SourcePlot& plot) { return AxesOf(plot).has_value(); }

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
    Pagination(document, body.height()).Mend();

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

#include "document.moc"
