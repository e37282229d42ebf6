// Each section of the sheet says the same on screen, in Copy's text and HTML,
// and on paper: its title, its lead, its figure, every cell of its table and
// its words, in that order.

#include <QCheckBox>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include "sheet/case_notes.h"
#include "sheet/document.h"
#include "sheet/section.h"
#include "sheet/sheet.h"
#include "tests/page_driver.h"

using namespace pages;
using namespace pages::testing;

Q_DECLARE_METATYPE(pages::PageId)

namespace {

const QString kFigure = QStringLiteral("<figure>");

// What a section shows, one item a paragraph, heading or cell, in order;
// kFigure where its figure stands.
QStringList ItemsOf(const sheet::SheetSection& section) {
    QStringList items;
    if (!section.title.isEmpty()) items << section.title;
    items << section.lead;
    if (section.figure) items << kFigure;
    if (!section.table.rows.isEmpty()) {
        items << section.table.header;
        for (const QStringList& row : section.table.rows) items << row;
    }
    items << section.words;
    items.removeAll(QString());
    return items;
}

// The document's paragraphs and cells after the heading's date, in order; an
// object's character stands for its figure.
QStringList DocumentItems(const QTextDocument& document, const QString& when) {
    QStringList items;
    bool heading = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString text = block.text();
        if (heading) {
            heading = text != when;
            continue;
        }
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        if (text == QString(QChar::ObjectReplacementCharacter)) text = kFigure;
        if (!text.isEmpty()) items << text;
    }
    return items;
}

QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(QStandardPaths::findExecutable(program), arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return QStringLiteral("<failed>");
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Where `item` stands in `text` at or after `from`, or -1.
qsizetype Find(const QString& text, const QString& item, qsizetype from) { return text.indexOf(item, from); }

}  // namespace

class SheetSectionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QuietenOffscreenLimits(); }
    void cleanupTestCase() { RestoreLog(); }
    void cleanup() { UnloadAll(); }

    void SectionsSayTheSameOnScreenAndOnPaper_data();
    void SectionsSayTheSameOnScreenAndOnPaper();
};

void SheetSectionsTest::SectionsSayTheSameOnScreenAndOnPaper_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("breaking_ka");
    QTest::newRow("one, finished, switchgear") << PageId::Form1 << "Text9=10;Text7=10" << false << "25";
    QTest::newRow("one, ignoring the source") << PageId::Form1 << "Text9=10;Text7=10" << true << "";
    QTest::newRow("one, stopped") << PageId::Form1 << "Text9=10;Text7=" << false << "25";
    QTest::newRow("two, finished, a rating refused")
        << PageId::Form2 << "Text9=10;Text7=10;Text8=20;Text12=8" << false << "-3";
    QTest::newRow("two, stopped at the primary")
        << PageId::Form2 << "Text9=10;Text7=10;Text8=20;Text12=8;Text1=0" << false << "";
    QTest::newRow("three, finished") << PageId::Form3 << "Text9=10;Text7=10" << false << "";
}

void SheetSectionsTest::SectionsSayTheSameOnScreenAndOnPaper() {
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    QFETCH(bool, ticked);
    QFETCH(QString, breaking_ka);
    ShowPage(page);
    Page& shown = GetPage(page);
    FillFields(shown, inputs);
    shown.ControlAs<QCheckBox>("Check1")->setChecked(ticked);
    sheet::CaseNotes notes = sheet::NotesOf(shown).Notes();
    notes[calc::CaseInput::BreakingCurrent] = breaking_ka;
    sheet::NotesOf(shown).SetNotes(notes);
    const sheet::SheetContent content = sheet::WorkOutSheet(shown);
    const QList<sheet::SheetSection> sections = sheet::SheetSections(content);

    QStringList expected;
    for (const sheet::SheetSection& section : sections) expected << ItemsOf(section);
    QVERIFY(expected.contains(kFigure));

    // On screen: exactly the sections' items, in order, and nothing else.
    QObject owner;
    QTextDocument* document = sheet::SheetDocument(content, shown.Layout(), &owner);
    QCOMPARE(DocumentItems(*document, content.when), expected);

    // Copy's text and HTML: every item in order (a figure is a picture in the
    // HTML, and words only in the text).
    const QString text = sheet::SheetPlainText(content);
    const QImage picture(8, 8, QImage::Format_RGB32);
    const QString html = sheet::SheetHtml(content, picture, picture);
    qsizetype in_text = 0;
    qsizetype in_html = 0;
    for (const sheet::SheetSection& section : sections) {
        for (const QString& item : ItemsOf(section)) {
            if (item == kFigure) continue;
            for (const QString& line : item.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                in_text = Find(text, line, in_text);
                QVERIFY2(in_text >= 0, qPrintable(line));
            }
        }
        for (const QString& item : ItemsOf(section)) {
            const QString shown_html = item == kFigure
                                           ? QStringLiteral("<img ")
                                           : item.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
            in_html = Find(html, shown_html, in_html);
            QVERIFY2(in_html >= 0, qPrintable(item));
        }
    }

    // On paper: every word of every item, in order, in the PDF's text as the
    // pages draw it (-raw); the running header and footer may come between.
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("sheet.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        sheet::PaintSheet(content, shown.Layout(), writer);
    }
    const QString paper = Run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    qsizetype on_paper = paper.indexOf(content.when);
    QVERIFY(on_paper >= 0);
    for (const QString& item : expected) {
        if (item == kFigure) continue;
        for (const QString& word : item.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            on_paper = Find(paper, word, on_paper);
            QVERIFY2(on_paper >= 0, qPrintable(word + QStringLiteral(" in ") + item));
        }
    }
}

QTEST_MAIN(SheetSectionsTest)
#include "sheet_sections_test.moc"
