// The program in German: run under de_DE with the built-in translation
// installed as the application installs it, the sheet window and the PDF read
// German words, and the PDF keeps the English one's digits and fingerprint.

#include <QLocale>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include "calc/catalogue.h"
#include "sheet/document.h"
#include "sheet/sheet.h"
#include "sheet/translation.h"
#include "tests/page_driver.h"

using namespace pages;
using namespace pages::testing;

namespace {

QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(QStandardPaths::findExecutable(program), arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return QStringLiteral("<failed>");
    return QString::fromUtf8(process.readAllStandardOutput());
}

sheet::SheetContent SheetOf(PageId id, const QString& inputs) {
    ShowPage(id);
    Page& page = GetPage(id);
    FillFields(page, inputs);
    return sheet::WorkOutSheet(page);
}

QString PdfText(const sheet::SheetContent& content, PageId id, const QString& path) {
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    sheet::PaintSheet(content, GetPage(id).Layout(), writer);
    return Run("pdftotext", {"-raw", path, "-"});
}

// The numbers of seven characters or more (the working's 15 significant digits,
// the results), in the order printed.
QStringList LongNumbers(const QString& text) {
    QStringList numbers;
    static const QRegularExpression number(QStringLiteral("\\d[\\d.,]{5,}\\d"));
    for (const QRegularExpressionMatch& match : number.globalMatch(text)) numbers << match.captured();
    return numbers;
}

constexpr const char* kInputs = "Text9=250;Text7=10";

}  // namespace

class TranslationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QuietenOffscreenLimits();
        sheet::OfferSheetOnEveryPage();
        QCOMPARE(QLocale::system().language(), QLocale::German);
    }
    void cleanupTestCase() { RestoreLog(); }
    void cleanup() { UnloadAll(); }

    // First, before the translation is installed: the English sheet under a
    // German system, then the same case in German.
    void GermanPdfKeepsTheDigitsAndTheFingerprint() {
        QTemporaryDir folder;
        const sheet::SheetContent english = SheetOf(PageId::Form1, kInputs);
        const QString english_text = PdfText(english, PageId::Form1, folder.filePath("en.pdf"));
        // One language per sheet: an English sheet is dated in English.
        const QString english_month = QLocale(QLocale::English).monthName(QDate::currentDate().month());
        QVERIFY2(english.when.contains(english_month), qPrintable(english.when));
        QVERIFY2(english_text.contains(QStringLiteral("Page 1 of")), qPrintable(english_text));

        QVERIFY(sheet::InstallTranslation(QLocale::system()));
        UnloadAll();
        const sheet::SheetContent german = SheetOf(PageId::Form1, kInputs);
        const QString german_text = PdfText(german, PageId::Form1, folder.filePath("de.pdf"));
        const QString german_month = QLocale(QLocale::German).monthName(QDate::currentDate().month());
        QVERIFY2(german.when.contains(german_month), qPrintable(german.when));
        for (const QString& words :
             {QStringLiteral("Berechnungsblatt"), QStringLiteral("Seite 1 von"), QStringLiteral("Bearbeiter:"),
              QStringLiteral("Geprüft:"), QStringLiteral("Freigegeben:"), QStringLiteral("Zusammenfassung"),
              QStringLiteral("Kurzschlussleistung"), QStringLiteral("Fingerabdruck ")}) {
            QVERIFY2(german_text.contains(words), qPrintable(words + QStringLiteral(" not in:\n") + german_text));
        }
        QVERIFY2(!german_text.contains(QStringLiteral("Page 1 of")), qPrintable(german_text));

        QVERIFY(!english.fingerprint.isEmpty());
        QCOMPARE(german.fingerprint, english.fingerprint);
        QVERIFY(german_text.contains(english.fingerprint));
        const QStringList numbers = LongNumbers(english_text);
        QVERIFY2(numbers.size() > 10, qPrintable(numbers.join(' ')));
        QCOMPARE(LongNumbers(german_text), numbers);
    }

    void GermanSheetWindowReadsGerman() {
        QVERIFY(sheet::InstallTranslation(QLocale::system()));
        ShowPage(PageId::Form1);
        Page& page = GetPage(PageId::Form1);
        FillFields(page, kInputs);
        sheet::SheetWindow& window = sheet::OpenSheet(page);
        QStringList buttons;
        for (const QPushButton* button : window.findChildren<QPushButton*>()) buttons << button->text();
        for (const QString& words : {QStringLiteral("Drucken\u2026"), QStringLiteral("Als PDF speichern\u2026"),
                                     QStringLiteral("Kopieren"), QStringLiteral("Schlie\u00dfen")}) {
            QVERIFY2(buttons.contains(words), qPrintable(buttons.join(QStringLiteral(", "))));
        }
        const QString shown = window.View()->toPlainText();
        for (const QString& words : {QStringLiteral("Zusammenfassung"), QStringLiteral("Eingaben"),
                                     QStringLiteral("Rechenweg"), QStringLiteral("Formelzeichen")}) {
            QVERIFY2(shown.contains(words), qPrintable(words + QStringLiteral(" not in:\n") + shown));
        }
        // The catalogue's sentences follow the translation too.
        QVERIFY2(shown.contains(QString::fromStdString(calc::Say(calc::Said::SheetSummaryRounded))), qPrintable(shown));
        QVERIFY(!shown.contains(QStringLiteral("These figures are rounded")));
    }
};

QTEST_MAIN(TranslationTest)
#include "translation_test.moc"
