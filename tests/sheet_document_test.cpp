// The sheet's document: the one-line diagram in a paragraph of its own
// between the date and the diagram in words, and drawn there, on every
// calculation page, whether the run finished or stopped.

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

#include "sheet/document.h"
#include "sheet/section.h"
#include "sheet/sheet.h"
#include "tests/page_driver.h"

using namespace pages;
using namespace pages::testing;

Q_DECLARE_METATYPE(pages::PageId)

namespace {

// Whether an object's format carries the diagram (the plot is an object too).
bool HoldsDiagram(const QTextFormat& format) {
    const auto properties = format.properties();
    return std::any_of(properties.begin(), properties.end(), [](const QVariant& value) {
        return value.metaType() == QMetaType::fromType<sheet::SheetFigure>() &&
               std::holds_alternative<sheet::DiagramFigure>(value.value<sheet::SheetFigure>().drawing);
    });
}

// The blocks that hold a character of an object type of ours drawing the diagram.
QList<QTextBlock> ObjectBlocks(const QTextDocument& document) {
    QList<QTextBlock> blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.objectType() >= QTextFormat::UserObject && HoldsDiagram(format)) blocks << block;
        }
    }
    return blocks;
}

// Pixels in the rectangle that are neither white nor nearly so.
int InkIn(const QImage& image, const QRect& rect) {
    int ink = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) ink += qGray(image.pixel(x, y)) < 128;
    }
    return ink;
}

QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(QStandardPaths::findExecutable(program), arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return QStringLiteral("<failed>");
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The sheet of a page with these inputs, the box as given, painted into a PDF.
sheet::SheetContent SheetOf(PageId id, const QString& inputs, bool ticked) {
    ShowPage(id);
    Page& page = GetPage(id);
    FillFields(page, inputs);
    page.ControlAs<QCheckBox>("Check1")->setChecked(ticked);
    return sheet::WorkOutSheet(page);
}

QString WritePdf(const sheet::SheetContent& content, PageId id, const QString& path) {
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    sheet::PaintSheet(content, GetPage(id).Layout(), writer);
    return path;
}

// A sheet long enough for three pages or more: many rows of working.
sheet::SheetContent LongSheet(sheet::SheetContent content) {
    const QList<QStringList> rows = content.working.rows;
    for (int i = 0; i < 12; ++i) content.working.rows += rows;
    return content;
}

// The smallest distance of any ink from each edge of a page, in mm.
QMarginsF InkMargins(const QString& pdf, int page) {
    QTemporaryDir folder;
    const QString prefix = folder.filePath("page");
    Run("pdftoppm", {"-r", "72", "-gray", "-png", "-f", QString::number(page), "-l", QString::number(page),
                     "-singlefile", pdf, prefix});
    const QImage image(prefix + ".png");
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) > 200) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    const qreal mm = 25.4 / 72;
    return {left * mm, top * mm, (image.width() - 1 - right) * mm, (image.height() - 1 - bottom) * mm};
}

// Each page's words as pdftotext reads them in the order drawn.
QStringList PageTexts(const QString& pdf) {
    return Run("pdftotext", {"-raw", pdf, "-"}).split('\f', Qt::SkipEmptyParts);
}

// The deepest blank, in mm, between a table row's last ink and the rule under
// it on each page: a row stretched to the page's foot leaves one of several
// lines' depth. A rule is a run of ink 40 mm long or more; a row lies between
// two rules of the same extent, with ink down both ends (the table's sides).
QList<qreal> DeepestRowBlanks(const QString& pdf) {
    QTemporaryDir folder;
    const QString prefix = folder.filePath("page");
    constexpr int kDpi = 100;
    Run("pdftoppm", {"-r", QString::number(kDpi), "-gray", "-png", pdf, prefix});
    QList<qreal> deepest;
    for (const QString& name : QDir(folder.path()).entryList({"page*.png"}, QDir::Files, QDir::Name)) {
        const QImage image(folder.filePath(name));
        const auto ink = [&](int x, int y) { return qGray(image.pixel(x, y)) < 200; };
        struct Rule {
            int y, left, right;
        };
        QList<Rule> rules;
        for (int y = 0; y < image.height(); ++y) {
            int best = 0, best_left = 0;
            for (int x = 0, run = 0; x < image.width(); ++x) {
                run = ink(x, y) ? run + 1 : 0;
                if (run > best) best = run, best_left = x - run + 1;
            }
            if (best < 40 * kDpi / 25.4) continue;
            // Lines of one rule drawn next to each other count once.
            if (!rules.isEmpty() && rules.back().y + 3 >= y) {
                rules.back().y = y;
                continue;
            }
            rules.append({y, best_left, best_left + best - 1});
        }
        qreal page_deepest = 0;
        for (qsizetype i = 1; i < rules.size(); ++i) {
            const Rule& top = rules[i - 1];
            const Rule& bottom = rules[i];
            if (std::abs(top.left - bottom.left) > 2 || std::abs(top.right - bottom.right) > 2) continue;
            const auto side = [&](int x) {
                for (int y = top.y + 1; y < bottom.y; ++y) {
                    if (!ink(x, y) && !ink(x + 1, y) && !ink(x - 1, y)) return false;
                }
                return true;
            };
            if (!side(top.left + 1) || !side(top.right - 1)) continue;
            // Columns of ink from rule to rule are the cells' sides.
            QList<int> columns;
            for (int x = top.left + 3; x < top.right - 3; ++x) {
                bool whole = true;
                for (int y = top.y + 1; y < bottom.y && whole; ++y) whole = ink(x, y);
                if (!whole) columns << x;
            }
            int last = top.y;
            for (int y = top.y + 1; y < bottom.y - 1; ++y) {
                for (const int x : columns) {
                    if (ink(x, y)) {
                        last = y;
                        break;
                    }
                }
            }
            page_deepest = std::max(page_deepest, (bottom.y - last) * 25.4 / kDpi);
        }
        deepest << page_deepest;
    }
    return deepest;
}

// A word that pdftotext reads on a page, and its box in points.
struct PdfWord {
    QString text;
    QRectF box;
};

// Every page's words with their boxes, as pdftotext -bbox gives them.
QList<QList<PdfWord>> PageWords(const QString& pdf) {
    const QString xhtml = Run("pdftotext", {"-bbox", pdf, "-"});
    static const QRegularExpression page_or_word(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    QList<QList<PdfWord>> pages;
    for (auto it = page_or_word.globalMatch(xhtml); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(0).startsWith("<page")) {
            pages.append(QList<PdfWord>());
            continue;
        }
        if (pages.isEmpty()) continue;
        const QPointF top_left(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottom_right(match.captured(3).toDouble(), match.captured(4).toDouble());
        pages.back().append({match.captured(5), QRectF(top_left, bottom_right)});
    }
    return pages;
}

}  // namespace

class SheetDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QuietenOffscreenLimits();
        sheet::OfferSheetOnEveryPage();
    }
    void cleanupTestCase() { RestoreLog(); }
    void cleanup() { UnloadAll(); }

    void DiagramStandsBetweenDateAndWords_data();
    void DiagramStandsBetweenDateAndWords();
    void PagesCarryRunningHeaderAndFooter();
    void PdfInformationGivesTitleCreatorAndAuthor();
    void MarginsAreAtLeast15mm_data();
    void MarginsAreAtLeast15mm();
    void TablesRepeatTheirHeaderRow();
    void StepsNumberedWithoutGapsAndSymbolsListed_data();
    void StepsNumberedWithoutGapsAndSymbolsListed();
    void CopyOffersTextHtmlAndThePicture();
    void NoPageEndsWithAHeading_data();
    void NoPageEndsWithAHeading();
    void LabelsKeepClearOfTheDrawing_data();
    void LabelsKeepClearOfTheDrawing();
    void DiagramWordsAreForTheReaderAlone_data();
    void DiagramWordsAreForTheReaderAlone();
    void PagesAreTheSameOnEveryDevice_data();
    void PagesAreTheSameOnEveryDevice();
    void PagesAreTheSameAtEveryScale();
    void RowsAndListsKeepTogether();
    void RunningHeaderKeepsEveryFieldWhole_data();
    void RunningHeaderKeepsEveryFieldWhole();
    void LongFieldsLeaveTheWorkingWhole_data();
    void LongFieldsLeaveTheWorkingWhole();
    void NoPageHoldsWordsOfAnother();
};

void SheetDocumentTest::DiagramStandsBetweenDateAndWords_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");
    QTest::newRow("one, finished") << PageId::Form1 << "Text9=10;Text7=10";
    QTest::newRow("one, stopped") << PageId::Form1 << "Text9=10;Text7=";
    QTest::newRow("two, finished") << PageId::Form2 << "Text9=10;Text7=10;Text8=20;Text12=8";
    QTest::newRow("three, stopped at the primary") << PageId::Form3 << "Text9=10;Text7=10;Text1=0";
}

void SheetDocumentTest::DiagramStandsBetweenDateAndWords() {
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    ShowPage(page);
    Page& shown = GetPage(page);
    FillFields(shown, inputs);
    const sheet::SheetContent content = sheet::WorkOutSheet(shown);
    QObject owner;
    QTextDocument* document = sheet::SheetDocument(content, shown.Layout(), &owner);
    document->setTextWidth(780);

    const QList<QTextBlock> blocks = ObjectBlocks(*document);
    QCOMPARE(blocks.size(), 1);
    const QTextBlock diagram = blocks.front();
    QCOMPARE(diagram.text(), QString(QChar::ObjectReplacementCharacter));
    QCOMPARE(diagram.previous().text(), content.when);
    QVERIFY(diagram.next().text().startsWith("Diagram: " + content.diagram_words.left(20)));

    // As wide as the text column allows.
    const QRectF place = document->documentLayout()->blockBoundingRect(diagram);
    QVERIFY2(place.width() > 700 && place.height() > 200,
             qPrintable(QStringLiteral("%1 x %2").arg(place.width()).arg(place.height())));

    // Drawn there, the labels beside it left out: the two buses alone are over
    // 1100 pixels long at this width.
    sheet::SheetContent strokes_only = content;
    strokes_only.labels.clear();
    QTextDocument* strokes = sheet::SheetDocument(strokes_only, shown.Layout(), &owner);
    strokes->setTextWidth(780);
    const QTextBlock strokes_block = ObjectBlocks(*strokes).value(0);
    const QRect drawn = strokes->documentLayout()->blockBoundingRect(strokes_block).toAlignedRect();
    QImage image(drawn.right() + 1, drawn.bottom() + 1, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        strokes->drawContents(&painter, drawn);
    }
    const int ink = InkIn(image, drawn);
    QVERIFY2(ink > 1100, qPrintable(QString::number(ink)));
}

// Every page: the title, the title block (an empty field a line to write
// on), "Page N of M", the program and the fingerprint.
void SheetDocumentTest::PagesCarryRunningHeaderAndFooter() {
    sheet::SheetContent content = LongSheet(SheetOf(PageId::Form1, "Text9=10;Text7=10", false));
    content.notes[calc::CaseInput::Project] = "Northfield substation";
    content.notes[calc::CaseInput::PreparedBy] = "A. Engineer";
    content.program = "Fault Level 9.9.9";
    content.fingerprint = "0123456789";
    QTemporaryDir folder;
    const QString pdf = WritePdf(content, PageId::Form1, folder.filePath("long.pdf"));
    const QString pages_line = Run("pdfinfo", {pdf});
    const int pages = QRegularExpression("Pages: +(\\d+)").match(pages_line).captured(1).toInt();
    QVERIFY2(pages >= 2, qPrintable(pages_line));
    for (int page = 1; page <= pages; ++page) {
        const QString text =
            Run("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
        QVERIFY2(text.contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages)), qPrintable(text));
        for (const QString& part :
             {content.title, QString("Project: Northfield substation"), QString("Prepared by: A. Engineer"),
              QString("Checked by:"), QString("Reference:"), QString("Location:"), QString("Fault Level 9.9.9"),
              QString("Fingerprint 0123456789")}) {
            QVERIFY2(text.contains(part), qPrintable(QString::number(page) + ": " + part));
        }
    }
}

void SheetDocumentTest::PdfInformationGivesTitleCreatorAndAuthor() {
    sheet::SheetContent content = SheetOf(PageId::Form2, "Text9=20;Text7=10;Text8=10;Text12=10", false);
    content.notes[calc::CaseInput::Location] = "Eastgate 33 kV";
    content.notes[calc::CaseInput::PreparedBy] = "B. Checker & Sons";
    content.program = "Fault Level 9.9.9";
    QTemporaryDir folder;
    const QString pdf = WritePdf(content, PageId::Form2, folder.filePath("info.pdf"));
    const QString info = Run("pdfinfo", {pdf});
    QVERIFY2(
        info.contains(QRegularExpression("Title: +" + QRegularExpression::escape(content.title + ", Eastgate 33 kV"))),
        qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression("Creator: +Fault Level 9\\.9\\.9")), qPrintable(info));
    const QString meta = Run("pdfinfo", {"-meta", pdf});
    QVERIFY2(meta.contains("<dc:creator><rdf:Seq><rdf:li>B. Checker &amp; Sons</rdf:li>"), qPrintable(meta));
}

void SheetDocumentTest::MarginsAreAtLeast15mm_data() {
    QTest::addColumn<bool>("printer");
    QTest::newRow("PDF writer") << false;
    QTest::newRow("printer to file") << true;
}

// The ink of every page keeps 15 mm from each edge, header and footer too.
void SheetDocumentTest::MarginsAreAtLeast15mm() {
    QFETCH(bool, printer);
    sheet::SheetContent content = LongSheet(SheetOf(PageId::Form1, "Text9=10;Text7=10", false));
    content.notes[calc::CaseInput::Project] = QString(300, 'W');  // elided within its cell
    QTemporaryDir folder;
    const QString pdf = folder.filePath("margins.pdf");
    if (printer) {
        // A printer's own margins start at a few mm: the sheet sets its own.
        QPrinter device(QPrinter::HighResolution);
        device.setOutputFormat(QPrinter::PdfFormat);
        device.setOutputFileName(pdf);
        device.setPageSize(QPageSize(QPageSize::A4));
        device.setPageMargins(QMarginsF(4.6, 4.6, 4.6, 4.6), QPageLayout::Millimeter);
        sheet::PaintSheet(content, GetPage(PageId::Form1).Layout(), device);
    } else {
        WritePdf(content, PageId::Form1, pdf);
    }
    for (int page = 1; page <= 2; ++page) {
        const QMarginsF ink = InkMargins(pdf, page);
        const QString shown = QStringLiteral("page %1: %2 %3 %4 %5")
                                  .arg(page)
                                  .arg(ink.left())
                                  .arg(ink.top())
                                  .arg(ink.right())
                                  .arg(ink.bottom());
        QVERIFY2(ink.left() >= 14.5 && ink.top() >= 14.5 && ink.right() >= 14.5 && ink.bottom() >= 14.5,
                 qPrintable(shown));
        // The header and footer reach close to the margins.
        QVERIFY2(ink.top() < 20 && ink.bottom() < 20, qPrintable(shown));
    }
}

// The working table of a long sheet runs over pages; each continued page
// starts with its header row.
void SheetDocumentTest::TablesRepeatTheirHeaderRow() {
    const sheet::SheetContent content = LongSheet(SheetOf(PageId::Form1, "Text9=10;Text7=10", false));
    QObject owner;
    QTextDocument* document = sheet::SheetDocument(content, GetPage(PageId::Form1).Layout(), &owner);
    int tables = 0;
    for (QTextFrame* frame : document->rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            ++tables;
            QCOMPARE(table->format().headerRowCount(), 1);
        }
    }
    QVERIFY(tables >= 3);
    QTemporaryDir folder;
    const QString pdf = WritePdf(content, PageId::Form1, folder.filePath("tables.pdf"));
    const QString second = Run("pdftotext", {"-layout", "-f", "2", "-l", "2", pdf, "-"});
    QVERIFY2(second.contains(QRegularExpression("Step +Works out +Formula")), qPrintable(second));
}

void SheetDocumentTest::StepsNumberedWithoutGapsAndSymbolsListed_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("replaced");  // the step replaced and by which, "" if none
    QTest::newRow("one, source included") << PageId::Form1 << false << "";
    QTest::newRow("one, source ignored") << PageId::Form1 << true << "5>6";
    QTest::newRow("two, source included") << PageId::Form2 << false << "";
    QTest::newRow("two, source ignored") << PageId::Form2 << true << "8>13";
}

void SheetDocumentTest::StepsNumberedWithoutGapsAndSymbolsListed() {
    QFETCH(PageId, page);
    QFETCH(bool, ticked);
    QFETCH(QString, replaced);
    const QString inputs = page == PageId::Form1 ? "Text9=10;Text7=10" : "Text9=20;Text7=10;Text8=10;Text12=8";
    const sheet::SheetContent content = SheetOf(page, inputs, ticked);
    QVERIFY(content.stop.isEmpty());
    QStringList symbols;
    for (const QStringList& row : content.symbols.rows) {
        QVERIFY2(!row.value(1).isEmpty(), qPrintable(row.value(0)));
        symbols << row.value(0);
    }
    QCOMPARE(QSet<QString>(symbols.begin(), symbols.end()).size(), symbols.size());
    for (int i = 0; i < content.working.rows.size(); ++i) {
        const QStringList& row = content.working.rows[i];
        QCOMPARE(row.value(0), QString::number(i + 1));
        const QString symbol = row.value(2).section(QRegularExpression("[ ,]"), 0, 0);
        const qsizetype listed = symbols.indexOf(symbol);
        QVERIFY2(listed >= 0, qPrintable(symbol));
        QVERIFY2(row.value(5) == content.symbols.rows[listed].value(2).replace("(a ratio)", ""),
                 qPrintable(row.join(" | ") + " / " + content.symbols.rows[listed].join(" | ")));
        QVERIFY2(!row.value(1).contains("impedance") || row.value(5) == "p.u.", qPrintable(row.value(1)));
        const bool marked = row.value(1).contains("replaced by step");
        if (!replaced.isEmpty() && QString::number(i + 1) == replaced.section('>', 0, 0)) {
            QVERIFY2(row.value(1).endsWith(QStringLiteral("(not used: replaced by step %1: the source is ignored)")
                                               .arg(replaced.section('>', 1, 1))),
                     qPrintable(row.value(1)));
        } else {
            QVERIFY2(!marked, qPrintable(row.value(1)));
        }
    }
    // The inputs' symbols too, and H explained.
    for (const QStringList& row : content.inputs.rows) QVERIFY(symbols.contains(row.value(1)));
    QVERIFY(std::any_of(content.symbols.rows.begin(), content.symbols.rows.end(), [](const QStringList& row) {
        return row.value(0).startsWith('H') && row.value(1).contains("primary side");
    }));
    const QString text = sheet::SheetPlainText(content);
    QVERIFY(text.contains("\nSymbols\nSymbol"));
    QVERIFY(text.contains("Every number is shown to 15 significant digits"));
}

// Text, HTML with the picture inside, and the picture itself at twice the
// screen's resolution.
void SheetDocumentTest::CopyOffersTextHtmlAndThePicture() {
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    FillFields(page, "Text9=10;Text7=10");
    sheet::SheetWindow& window = sheet::OpenSheet(page);
    window.Copy();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data->hasText() && data->hasHtml() && data->hasImage());
    QVERIFY(data->formats().contains("image/png"));
    const QImage image = QImage::fromData(data->data("image/png"), "PNG");
    const QImage once = sheet::DiagramImage(window.Content(), page.Layout(), 96);
    QVERIFY2(qAbs(image.width() - 2 * once.width()) <= 1, qPrintable(QString::number(image.width())));
    QVERIFY(data->html().contains(QRegularExpression("<img width=\"\\d+\" alt=\"")));
    QVERIFY(data->html().contains("src=\"data:image/png;base64,iVBOR"));
}

// Sheets of many lengths, so that each heading in turn comes near a page's
// foot: no page's body ends with a heading.
void SheetDocumentTest::NoPageEndsWithAHeading_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<int>("field");    // the length of the title block's and sign-off's long fields
    QTest::addColumn<int>("lengths");  // sheets of as many lengths, one input row more each
    const QString pair = "Text9=20;Text7=10;Text8=10;Text12=8";
    QTest::newRow("two transformers") << PageId::Form2 << pair << 0 << 24;
    for (const int field : {90, 100, 110, 140, 180}) {
        QTest::newRow(qPrintable(QStringLiteral("one transformer, fields of %1").arg(field)))
            << PageId::Form1 << QStringLiteral("Text9=10;Text7=10") << field << 2;
        QTest::newRow(qPrintable(QStringLiteral("two transformers, fields of %1").arg(field)))
            << PageId::Form2 << pair << field << 2;
    }
}

void SheetDocumentTest::NoPageEndsWithAHeading() {
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    QFETCH(int, field);
    QFETCH(int, lengths);
    sheet::SheetContent base = SheetOf(page, inputs, false);
    // Words of a title block: a taller running header leaves less of each
    // page to the body.
    QString words;
    for (int n = 0; words.size() < field; ++n) words += QStringLiteral("bay%1 ").arg(n);
    words.truncate(field);
    base.notes[calc::CaseInput::Project] = words;
    base.notes[calc::CaseInput::Location] = words;
    base.notes[calc::CaseInput::Reference] = words;
    base.notes[calc::CaseInput::ApprovedBy] = words;
    const QStringList headings = {"Inputs",
                                  "Working",
                                  "Symbols",
                                  "Results",
                                  "Source level",
                                  "With one transformer out of service",
                                  "Method and assumptions"};
    QTemporaryDir folder;
    int checked = 0;
    for (int extra = 0; extra < lengths; ++extra) {
        sheet::SheetContent content = base;
        for (int i = 0; i < extra; ++i) content.inputs.rows.append(base.inputs.rows.value(i % base.inputs.rows.size()));
        const QString pdf = WritePdf(content, page, folder.filePath(QStringLiteral("%1.pdf").arg(extra)));
        const QString all = Run("pdftotext", {"-layout", pdf, "-"});
        for (const QString& text : all.split('\f', Qt::SkipEmptyParts)) {
            QStringList lines = text.split('\n', Qt::SkipEmptyParts);
            // The last line is the footer's.
            while (!lines.isEmpty() && !lines.last().contains("Page ")) lines.removeLast();
            if (lines.size() < 2) continue;
            const QString last = lines[lines.size() - 2].trimmed();
            QVERIFY2(!headings.contains(last),
                     qPrintable(QStringLiteral("%1 extra rows: a page ends with %2").arg(extra).arg(last)));
            ++checked;
        }
    }
    QVERIFY(checked > lengths);
}

void SheetDocumentTest::LabelsKeepClearOfTheDrawing_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");
    QTest::newRow("one") << PageId::Form1 << "Text9=40;Text7=10";
    QTest::newRow("two") << PageId::Form2 << "Text9=40;Text7=10;Text8=20;Text12=8";
    QTest::newRow("three") << PageId::Form3 << "Text9=40;Text7=10";
}

// A label's white ground erases nothing of the drawing: every stroke of the
// diagram drawn alone (circles, leads, buses, the red fault mark) is still
// there with the labels written in full beside it.
void SheetDocumentTest::LabelsKeepClearOfTheDrawing() {
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    const sheet::SheetContent content = SheetOf(page, inputs, false);
    QVERIFY(!content.labels.isEmpty());
    sheet::SheetContent strokes_only = content;
    for (sheet::DiagramLabel& label : strokes_only.labels) label.text.clear();  // the same band, no words
    // In a narrow window, where the labels are widest beside the drawing.
    const auto drawn = [&](const sheet::SheetContent& sheet) {
        QObject owner;
        QTextDocument* document = sheet::SheetDocument(sheet, GetPage(page).Layout(), &owner);
        document->setTextWidth(520);
        const QRect place =
            document->documentLayout()->blockBoundingRect(ObjectBlocks(*document).value(0)).toAlignedRect();
        QImage image(place.right() + 1, place.bottom() + 1, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        document->drawContents(&painter, place);
        return image.copy(place);
    };
    const QImage labelled = drawn(content);
    const QImage strokes = drawn(strokes_only);
    QCOMPARE(labelled.size(), strokes.size());
    int erased = 0;
    for (int y = 0; y < strokes.height(); ++y) {
        for (int x = 0; x < strokes.width(); ++x) {
            if (qGray(strokes.pixel(x, y)) < 160 && qGray(labelled.pixel(x, y)) > 240) ++erased;
        }
    }
    QCOMPARE(erased, 0);
}

void SheetDocumentTest::DiagramWordsAreForTheReaderAlone_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");
    QTest::newRow("one") << PageId::Form1 << "Text9=10;Text7=10";
    QTest::newRow("two, stopped") << PageId::Form2 << "Text9=10;Text7=;Text8=20;Text12=8";
}

// The diagram in words is for a reader who cannot see it: Copy's HTML gives it
// once, as the picture's alt text, and paper does not show it, though the
// PDF's text holds it.
void SheetDocumentTest::DiagramWordsAreForTheReaderAlone() {
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    const sheet::SheetContent content = SheetOf(page, inputs, false);
    const QString words = content.diagram_words.toHtmlEscaped();
    const QImage picture(8, 8, QImage::Format_RGB32);
    const QString html = sheet::SheetHtml(content, picture, picture);
    QCOMPARE(html.count(words), 1);
    QVERIFY(html.contains(QRegularExpression("<img [^>]*alt=\"Diagram: " + QRegularExpression::escape(words) + "\"")));

    // Other words of the same length leave the first page as it was.
    sheet::SheetContent other = content;
    other.diagram_words = QString(content.diagram_words.size(), QLatin1Char('x'));
    QTemporaryDir folder;
    const auto first_page = [&](const sheet::SheetContent& sheet, const QString& name) {
        const QString pdf = WritePdf(sheet, page, folder.filePath(name + ".pdf"));
        Run("pdftoppm", {"-r", "50", "-gray", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, folder.filePath(name)});
        return QImage(folder.filePath(name + ".png"));
    };
    const QImage shown = first_page(content, "words");
    QVERIFY(!shown.isNull());
    QVERIFY(shown == first_page(other, "other"));
    const QString text = Run("pdftotext", {"-raw", folder.filePath("words.pdf"), "-"});
    QVERIFY2(text.simplified().contains(content.diagram_words.simplified()), qPrintable(text));
}

void SheetDocumentTest::PagesAreTheSameOnEveryDevice_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("long_sheet");
    QTest::newRow("one, source ignored") << PageId::Form1 << "Text9=10;Text7=10" << true << false;
    QTest::newRow("two") << PageId::Form2 << "Text9=20;Text7=10;Text8=10;Text12=8" << false << false;
    QTest::newRow("long") << PageId::Form1 << "Text9=10;Text7=10" << false << true;
}

// The same sheet on a PDF writer at any resolution and on a printer at the
// screen's or at high resolution: the same words on the same pages.
void SheetDocumentTest::PagesAreTheSameOnEveryDevice() {
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    QFETCH(bool, ticked);
    QFETCH(bool, long_sheet);
    sheet::SheetContent content = SheetOf(page, inputs, ticked);
    if (long_sheet) content = LongSheet(content);
    QTemporaryDir folder;
    QList<QStringList> pages;
    QStringList devices;
    for (const int dpi : {72, 300, 1200}) {
        const QString pdf = folder.filePath(QStringLiteral("writer%1.pdf").arg(dpi));
        {
            QPdfWriter writer(pdf);
            writer.setResolution(dpi);
            writer.setPageSize(QPageSize(QPageSize::A4));
            sheet::PaintSheet(content, GetPage(page).Layout(), writer);
        }
        pages << PageTexts(pdf);
        devices << QStringLiteral("writer at %1 dpi").arg(dpi);
    }
    for (const QPrinter::PrinterMode mode : {QPrinter::ScreenResolution, QPrinter::HighResolution}) {
        const QString pdf = folder.filePath(QStringLiteral("printer%1.pdf").arg(int(mode)));
        {
            QPrinter printer(mode);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageSize(QPageSize(QPageSize::A4));
            sheet::PaintSheet(content, GetPage(page).Layout(), printer);
        }
        pages << PageTexts(pdf);
        devices << QStringLiteral("printer at %1 dpi").arg(mode == QPrinter::ScreenResolution ? "screen" : "high");
    }
    QVERIFY(pages.front().size() >= 2);
    for (qsizetype i = 1; i < pages.size(); ++i) {
        QVERIFY2(pages[i].size() == pages.front().size(), qPrintable(QStringLiteral("%1: %2 pages, %3: %4")
                                                                         .arg(devices.front())
                                                                         .arg(pages.front().size())
                                                                         .arg(devices[i])
                                                                         .arg(pages[i].size())));
        for (qsizetype n = 0; n < pages[i].size(); ++n) {
            QVERIFY2(pages[i][n] == pages.front()[n], qPrintable(QStringLiteral("%1, page %2:\n%3\n%4:\n%5")
                                                                     .arg(devices.front())
                                                                     .arg(n + 1)
                                                                     .arg(pages.front()[n])
                                                                     .arg(devices[i])
                                                                     .arg(pages[i][n])));
        }
    }
}

// Sheets of a dozen lengths, written by two runs of this test as children: at
// scale 1 and at scale 2, under the full hinting many desktops set (which Qt
// applies at scale 1 and drops at 2). Each child writes its PDFs into the
// folder SHEET_PAGES_FOLDER names, and stops there.
void SheetDocumentTest::PagesAreTheSameAtEveryScale() {
    constexpr int kLengths = 12;
    if (const QString folder = qEnvironmentVariable("SHEET_PAGES_FOLDER"); !folder.isEmpty()) {
        const sheet::SheetContent base = SheetOf(PageId::Form2, "Text9=20;Text7=10;Text8=10;Text12=8", false);
        for (int extra = 0; extra < kLengths; ++extra) {
            sheet::SheetContent content = base;
            content.when = "Sunday, 13 December 2026 16:00:00 UTC";
            for (int i = 0; i < extra; ++i)
                content.inputs.rows.append(base.inputs.rows.value(i % base.inputs.rows.size()));
            WritePdf(content, PageId::Form2, QDir(folder).filePath(QStringLiteral("%1.pdf").arg(extra)));
        }
        return;
    }
    QTemporaryDir folder;
    QFile fonts(folder.filePath("fonts.conf"));
    QVERIFY(fonts.open(QIODevice::WriteOnly));
    fonts.write(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
        "<include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
        "<match target=\"font\"><edit name=\"hintstyle\" mode=\"assign\"><const>hintfull</const></edit>"
        "<edit name=\"hinting\" mode=\"assign\"><bool>true</bool></edit></match>\n</fontconfig>\n");
    fonts.close();
    QList<QList<QStringList>> runs;
    for (const QString scale : {"1", "2"}) {
        const QString pages_folder = folder.filePath("scale" + scale);
        QVERIFY(QDir().mkpath(pages_folder));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QT_SCALE_FACTOR", scale);
        environment.insert("FONTCONFIG_FILE", fonts.fileName());
        environment.insert("SHEET_PAGES_FOLDER", pages_folder);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {"PagesAreTheSameAtEveryScale"});
        QVERIFY(child.waitForFinished(120000));
        QVERIFY2(child.exitCode() == 0, child.readAllStandardOutput().constData());
        QList<QStringList> run;
        for (int extra = 0; extra < kLengths; ++extra) {
            run << PageTexts(QDir(pages_folder).filePath(QStringLiteral("%1.pdf").arg(extra)));
            QVERIFY(run.back().size() >= 2);
        }
        runs << run;
    }
    for (int extra = 0; extra < kLengths; ++extra) {
        const QList<QStringList>& one = runs[0];
        const QList<QStringList>& two = runs[1];
        QVERIFY2(one[extra].size() == two[extra].size(),
                 qPrintable(QStringLiteral("%1 extra rows: %2 pages at scale 1, %3 at scale 2")
                                .arg(extra)
                                .arg(one[extra].size())
                                .arg(two[extra].size())));
        for (qsizetype n = 0; n < one[extra].size(); ++n) {
            QVERIFY2(one[extra][n] == two[extra][n],
                     qPrintable(QStringLiteral("%1 extra rows, page %2 at scale 1:\n%3\nat scale 2:\n%4")
                                    .arg(extra)
                                    .arg(n + 1)
                                    .arg(one[extra][n], two[extra][n])));
        }
    }
}

// Sheets of many lengths, so that each table and the list of the method in
// turn come to a page's foot: no table row is stretched to the page's foot or
// broken between pages, and the method's list stands whole on one page.
void SheetDocumentTest::RowsAndListsKeepTogether() {
    const sheet::SheetContent base = SheetOf(PageId::Form2, "Text9=20;Text7=10;Text8=10;Text12=8", false);
    QVERIFY(base.method.size() >= 5);
    QTemporaryDir folder;
    int broken_tables = 0;
    for (int extra = 0; extra < 24; ++extra) {
        sheet::SheetContent content = base;
        for (int i = 0; i < extra; ++i)
            content.working.rows.append(base.working.rows.value(i % base.working.rows.size()));
        const QString pdf = WritePdf(content, PageId::Form2, folder.filePath(QStringLiteral("%1.pdf").arg(extra)));
        const QStringList pages = PageTexts(pdf);
        const QString case_name = QStringLiteral("%1 extra rows").arg(extra);
        for (const QString& page : pages) {
            if (!page.contains("Method and assumptions")) continue;
            QVERIFY2(page.contains(base.method.first().left(30)) && page.contains(base.method.last().left(30)),
                     qPrintable(case_name + ": the method's list broken"));
        }
        for (qsizetype n = 1; n < pages.size(); ++n) broken_tables += pages[n].contains("Step Works out Formula");
        const QList<qreal> blanks = DeepestRowBlanks(pdf);
        QCOMPARE(blanks.size(), pages.size());
        for (qsizetype n = 0; n < blanks.size(); ++n) {
            QVERIFY2(blanks[n] < 2.5, qPrintable(QStringLiteral("%1, page %2: a row %3 mm deeper than its lines")
                                                     .arg(case_name)
                                                     .arg(n + 1)
                                                     .arg(blanks[n])));
        }
    }
    QVERIFY(broken_tables > 12);
}

void SheetDocumentTest::RunningHeaderKeepsEveryFieldWhole_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<bool>("one_line");  // the location on the line of its label
    const QString location = "Eastgate 33/11 kV substation, new bay 7 beside the old yard, north extension";
    const QString reference = "FL-2026-" + QString("0123456789").repeated(7);  // one word
    QTest::newRow("a little too long: shrunk") << "Eastgate 33/11 kV substation, bays 7 and 8"
                                               << "FL-2026-0001-rev-B" << true;
    QTest::newRow("long location: wrapped") << location << "" << false;
    QTest::newRow("long reference of one word: broken") << "" << reference << true;
    QTest::newRow("both") << location << reference << false;
}

// A long Location or Reference stands whole in the running header of every
// page: shrunk a little, or wrapped, never cut off.
void SheetDocumentTest::RunningHeaderKeepsEveryFieldWhole() {
    QFETCH(QString, location);
    QFETCH(QString, reference);
    QFETCH(bool, one_line);
    sheet::SheetContent content = LongSheet(SheetOf(PageId::Form1, "Text9=10;Text7=10", false));
    content.notes[calc::CaseInput::Project] = "Northfield";
    content.notes[calc::CaseInput::Location] = location;
    content.notes[calc::CaseInput::Reference] = reference;
    QTemporaryDir folder;
    const QString pdf = WritePdf(content, PageId::Form1, folder.filePath("header.pdf"));
    const QStringList pages = PageTexts(pdf);
    QVERIFY(pages.size() >= 2);
    const auto joined = [](QString text) { return text.remove(QRegularExpression("\\s")); };
    for (qsizetype n = 0; n < pages.size(); ++n) {
        const QString page = joined(pages[n]);
        for (const QString& field : {QString("Project:Northfield"), "Location:" + location, "Reference:" + reference}) {
            QVERIFY2(page.contains(joined(field)),
                     qPrintable(QStringLiteral("page %1: %2\n%3").arg(n + 1).arg(field, pages[n].left(600))));
        }
        QVERIFY2(!pages[n].contains(QChar(0x2026)), qPrintable(pages[n].left(600)));
    }
    // Within the margins, the date and the title where they were.
    const QMarginsF ink = InkMargins(pdf, 1);
    QVERIFY2(ink.left() >= 14.5 && ink.right() >= 14.5,
             qPrintable(QStringLiteral("%1 %2").arg(ink.left()).arg(ink.right())));
    QVERIFY(pages.front().startsWith(content.title));
    const QString first = Run("pdftotext", {"-layout", "-f", "1", "-l", "1", pdf, "-"});
    const QString labelled = first.section("Location:", 1).section('\n', 0, 0);
    QCOMPARE(labelled.contains(location), one_line);
}

void SheetDocumentTest::LongFieldsLeaveTheWorkingWhole_data() {
    QTest::addColumn<int>("length");
    QTest::newRow("929 characters") << 929;
    QTest::newRow("5,000 characters") << 5000;
}

// A pasted Reference of any length: the running header cuts it short with an
// ellipsis and stays a header, the title block gives it whole, and the whole
// working prints on as many pages as without it.
void SheetDocumentTest::LongFieldsLeaveTheWorkingWhole() {
    QFETCH(int, length);
    const sheet::SheetContent base = SheetOf(PageId::Form1, "Text9=10;Text7=10", false);
    sheet::SheetContent content = base;
    QString reference;
    for (int n = 0; reference.size() < length; ++n) reference += QStringLiteral("ref%1 ").arg(n);
    reference.truncate(length);
    content.notes[calc::CaseInput::Reference] = reference;
    QTemporaryDir folder;
    const QStringList plain = PageTexts(WritePdf(base, PageId::Form1, folder.filePath("plain.pdf")));
    const QString pdf = WritePdf(content, PageId::Form1, folder.filePath("long.pdf"));
    const QStringList pages = PageTexts(pdf);
    QVERIFY2(pages.size() >= plain.size() && pages.size() <= plain.size() + 3,
             qPrintable(QStringLiteral("%1 pages, %2 without the reference").arg(pages.size()).arg(plain.size())));
    const auto joined = [](QString text) { return text.remove(QRegularExpression("\\s")); };
    QString all;
    for (qsizetype n = 0; n < pages.size(); ++n) {
        QVERIFY2(pages[n].contains(QStringLiteral("Page %1 of %2").arg(n + 1).arg(pages.size())),
                 qPrintable(pages[n].left(300)));
        // The header's share of the reference is cut short.
        QVERIFY2(pages[n].contains(QChar(0x2026)), qPrintable(pages[n].left(300)));
        all += pages[n];
    }
    QVERIFY2(joined(all).contains(joined(reference)), "the title block lacks the whole reference");
    for (const QString& words : {QString("Working"), QString("Method and assumptions"), base.method.last().left(30)}) {
        QVERIFY2(joined(all).contains(joined(words)), qPrintable(words));
    }
}

// No page carries, unseen, a line of the page before or after: pdftotext,
// search and screen readers would read it among the header's or footer's
// words. Each word stands clear of every other.
void SheetDocumentTest::NoPageHoldsWordsOfAnother() {
    const sheet::SheetContent base = SheetOf(PageId::Form2, "Text9=20;Text7=10;Text8=10;Text12=8", false);
    QTemporaryDir folder;
    // Sheets of many lengths, so that some page ends on a paragraph's line.
    for (int extra = 0; extra < 24; extra += 3) {
        sheet::SheetContent content = base;
        for (int i = 0; i < extra; ++i)
            content.working.rows.append(base.working.rows.value(i % base.working.rows.size()));
        content.notes[calc::CaseInput::PreparedBy] = "A. Engineer";
        const QList<QList<PdfWord>> pages =
            PageWords(WritePdf(content, PageId::Form2, folder.filePath(QStringLiteral("%1.pdf").arg(extra))));
        QVERIFY(pages.size() >= 2);
        // The first page's diagram carries its words unseen over its drawing.
        for (qsizetype n = 1; n < pages.size(); ++n) {
            const QList<PdfWord>& words = pages[n];
            for (qsizetype i = 0; i < words.size(); ++i) {
                for (qsizetype j = i + 1; j < words.size(); ++j) {
                    const QRectF both = words[i].box.intersected(words[j].box);
                    const qreal smaller = std::min(words[i].box.height(), words[j].box.height());
                    QVERIFY2(both.isEmpty() || both.height() < smaller / 3,
                             qPrintable(QStringLiteral("page %1: \u201c%2\u201d over \u201c%3\u201d")
                                            .arg(n + 1)
                                            .arg(words[i].text, words[j].text)));
                }
            }
        }
    }
}

QTEST_MAIN(SheetDocumentTest)
#include "sheet_document_test.moc"
