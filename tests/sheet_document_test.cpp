// The sheet's document: the one-line diagram in a paragraph of its own
// between the date and the diagram in words, and drawn there, on every
// calculation page, whether the run finished or stopped.

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include "sheet/document.h"
#include "sheet/sheet.h"
#include "tests/page_driver.h"

using namespace pages;
using namespace pages::testing;

Q_DECLARE_METATYPE(pages::PageId)

namespace {

// The blocks that hold a character of an object type of ours.
QList<QTextBlock> ObjectBlocks(const QTextDocument& document) {
    QList<QTextBlock> blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().objectType() >= QTextFormat::UserObject) blocks << block;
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

}  // namespace

class SheetDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QuietenOffscreenLimits(); }
    void cleanupTestCase() { RestoreLog(); }
    void cleanup() { UnloadAll(); }

    void DiagramStandsBetweenDateAndWords_data();
    void DiagramStandsBetweenDateAndWords();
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

QTEST_MAIN(SheetDocumentTest)
#include "sheet_document_test.moc"
