// The calculation sheet: its working against the page's own results, a stop
// at each kind, the page left untouched, the PDF, the clipboard and a screen
// reader's view of it.

#include <sys/resource.h>
#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCryptographicHash>
#include <QMenu>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>
#include <clocale>
#include <csignal>

#include "calc/calc.h"
#include "calc/case_inputs.h"
#include "calc/catalogue.h"
#include "calc/quantities.h"
#include "sheet/case_notes.h"
#include "sheet/sheet.h"
#include "sheet/translation.h"
#include "tests/page_driver.h"
#include "tests/read_only_file.h"

using namespace pages;
using namespace pages::testing;
using namespace sheet;

Q_DECLARE_METATYPE(pages::PageId)

namespace {

// The page's calculation pressed by the user, its report (if any) kept.
std::optional<FailureReport> Calculate(Page& page, const QString& inputs, bool ticked) {
    FillFields(page, inputs);
    page.ControlAs<QCheckBox>("Check1")->setChecked(ticked);
    CapturedReports reports;
    Click(page, "Command2");
    if (reports.reports.empty()) return std::nullopt;
    return reports.reports.front().report;
}

// Numbers as this run writes them: the test rows are written with ".".
QString Localised(QString text) { return text.replace('.', QString::fromStdString(calc::LocaleDecimalSeparator())); }

QStringList Column(const SheetTable& table, int column) {
    QStringList cells;
    for (const QStringList& row : table.rows) cells << row.value(column);
    return cells;
}

QStringList ResultFields(const Page& page) {
    QStringList fields;
    for (const char* name : page.Layout().result_group) {
        if (page.Row(name)->kind == Kind::TextBox) fields << name;
    }
    return fields;
}

// What Copy puts on the clipboard as plain text.
QString Copied(SheetWindow& sheet) {
    sheet.Copy();
    return QGuiApplication::clipboard()->mimeData()->text();
}

QLineEdit* NoteField(const SheetWindow& sheet, const QString& accessible_name) {
    for (QLineEdit* edit : sheet.findChildren<QLineEdit*>()) {
        if (edit->accessibleName() == accessible_name) return edit;
    }
    return nullptr;
}

// A text written with "," between thousands, as this run's other separator
// would stand there: "3,500" here is "3.500" under a comma locale.
QString WithOtherSeparator(QString text) {
    if (calc::LocaleDecimalSeparator() == ",") {
        for (QChar& c : text) c = c == ',' ? QChar('.') : c == '.' ? QChar(',') : c;
    }
    return text;
}

// Accepts every message box that opens until destroyed, keeping their texts.
class MessageBoxCloser {
public:
    MessageBoxCloser() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->accept();
            }
        });
        timer_.start(10);
    }
    QStringList texts;

private:
    QTimer timer_;
};

QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return QStringLiteral("<failed>");
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

class SheetTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QuietenOffscreenLimits();
        // The sheet remembers "Prepared by" and the PDF folder: here in the
        // tests' own settings, never the user's, and from a clean start;
        // of this run alone, as the same test runs at once under other
        // locales and scales.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName("faultlevel-tests");
        QCoreApplication::setApplicationName(QStringLiteral("sheet_test-%1").arg(QCoreApplication::applicationPid()));
        QSettings().clear();
        OfferSheetOnEveryPage();
    }
    void cleanupTestCase() {
        QSettings().clear();
        QFile::remove(QSettings().fileName());
        RestoreLog();
    }
    void cleanup() {
        SetPdfPathChooser({});
        UnloadAll();
    }

    void WorkingGivesThePagesResults_data();
    void WorkingGivesThePagesResults();
    void StopGivesTheReportsWords_data();
    void StopGivesTheReportsWords();
    void OpeningLeavesThePageUntouched_data();
    void OpeningLeavesThePageUntouched();
    void OneWindowPerPageOpenedByKeyOrMenu();
    void KeysReachTheSheetAndItsPage_data();
    void KeysReachTheSheetAndItsPage();
    void PdfHoldsTextLinesAndEmbeddedFonts();
    void PdfFailureLeavesNothingBehind();
    void PdfOverAReadOnlyFileBlamesTheFile();
    void PdfIsDatedWhenSaved();
    void PrintGoesThroughThePrintDialog();
    void PdfPaperFollowsTheLocale_data();
    void PdfPaperFollowsTheLocale();
    void CopyGivesTextAndTable();
    void ScreenReaderReadsTheSheet();
    void SheetFollowsThePage_data();
    void SheetFollowsThePage();
    void TitleBlockInTheCopy_data();
    void TitleBlockInTheCopy();
    void NotesSetElsewhereReachTheWindow();
    void Fingerprint_data();
    void Fingerprint();
    void FingerprintFollowsItsDocumentedOrder();
    void FingerprintTakesInputsAsTheFileWritesThem_data();
    void FingerprintTakesInputsAsTheFileWritesThem();
    void FingerprintWithoutCaseInputsIsUnchanged();
    void FingerprintAddsTheIecInputs_data();
    void FingerprintAddsTheIecInputs();
    void WindowFitsTheScreen();
    void EscapeClosesTheHelpPage();
    void SaveAsPdfKeepsTheFolderAndRetries();
    void PrintToFileOffersThePdfName();
    void GroupingAdviceOnTheSheet_data();
    void GroupingAdviceOnTheSheet();
    void PaperSaysWhatTheRunDidNotReach_data();
    void PaperSaysWhatTheRunDidNotReach();
    void SymbolsOfStepsNeverReachedLeftOut_data();
    void SymbolsOfStepsNeverReachedLeftOut();
    void TitledByWhatItWorksOut_data();
    void TitledByWhatItWorksOut();
    void SummaryIsReadFirst_data();
    void SummaryIsReadFirst();
    void SignOffThroughTheWindow_data();
    void SignOffThroughTheWindow();
};

void SheetTest::WorkingGivesThePagesResults_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QStringList>("values");  // every step's value, in order

    const QString single = "Text9=10;Text7=10";
    const QString pair = "Text9=10;Text7=10;Text8=10;Text12=10";
    QTest::newRow("one, unticked")
        << PageId::Form1 << single << false
        << QStringList{"0.1", "0.01", "0.01", "0.02", "50", "50", "0.874798796276856", "0.25", "0.218699699069214"};
    QTest::newRow("one, ticked") << PageId::Form1 << single << true << QStringList{"0.1",  "0.01",
                                                                                   "0.01", "0.02",
                                                                                   "50",   "100",
                                                                                   "100",  "1.74959759255371",
                                                                                   "0.25", "0.437399398138427"};
    QTest::newRow("three, unticked")
        << PageId::Form3 << single << false
        << QStringList{"0.1", "0.01", "0.01", "0.02", "50", "50", "0.874798796276856", "0.25", "0.218699699069214"};
    QTest::newRow("two, unticked") << PageId::Form2 << pair << false
                                   << QStringList{"0.1",
                                                  "0.01",
                                                  "0.1",
                                                  "0.01",
                                                  "0.005",
                                                  "0.01",
                                                  "0.015",
                                                  "66.6666666666667",
                                                  "66.6666666666667",
                                                  "1.16639839503581",
                                                  "0.583199197517905",
                                                  "19.2455735180909",
                                                  "0.145799799379476",
                                                  "0.583199197517905",
                                                  "19.2455735180909",
                                                  "0.145799799379476"};
    QTest::newRow("two, ticked") << PageId::Form2 << pair << true
                                 << QStringList{"0.1",
                                                "0.01",
                                                "0.1",
                                                "0.01",
                                                "0.005",
                                                "0.01",
                                                "0.015",
                                                "66.6666666666667",
                                                "1000",
                                                "100",
                                                "1000",
                                                "100",
                                                "200",
                                                "200",
                                                "3.49919518510743",
                                                "1.74959759255372",
                                                "57.7367205542728",
                                                "0.43739939813843",
                                                "1.74959759255372",
                                                "57.7367205542728",
                                                "0.43739939813843"};
    QTest::newRow("two, unequal") << PageId::Form2 << "Text9=20;Text7=10;Text8=10;Text12=10" << false
                                  << QStringList{"0.05",
                                                 "0.005",
                                                 "0.1",
                                                 "0.01",
                                                 "0.00333333333333333",
                                                 "0.01",
                                                 "0.0133333333333333",
                                                 "75",
                                                 "75",
                                                 "1.31219819441528",
                                                 "0.874798796276853",
                                                 "28.8683602771361",
                                                 "0.218699699069213",
                                                 "0.437399398138427",
                                                 "14.4341801385681",
                                                 "0.109349849534607"};
}

// Every step's value, and every result on the sheet character for character
// the page's own after "calculate".
void SheetTest::WorkingGivesThePagesResults() {
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    QFETCH(bool, ticked);
    QFETCH(QStringList, values);
    ShowPage(page);
    Page& shown = GetPage(page);
    QVERIFY(!Calculate(shown, inputs, ticked));

    const SheetContent& sheet = OpenSheet(shown).Content();
    QStringList expected;
    for (const QString& value : values) expected << Localised(value);
    QCOMPARE(Column(sheet.working, 4), expected);
    QVERIFY(sheet.stop.isEmpty());

    const QStringList fields = ResultFields(shown);
    QCOMPARE(sheet.results.rows.size(), fields.size());
    QStringList on_page;
    for (const QString& field : fields) on_page << shown.Text(field.toUtf8().constData());
    QStringList on_sheet = Column(sheet.results, 1);
    on_page.sort();
    on_sheet.sort();
    QCOMPARE(on_sheet, on_page);
    // Beside the diagram too, in full with the unit.
    for (const DiagramLabel& label : sheet.labels) {
        if (label.result) QVERIFY(label.text.contains(" = " + shown.Text(label.field.toUtf8().constData()) + ' '));
    }
    // Titled by what the working works out; the three-transformer page's
    // names the page, which calculates for one transformer.
    QCOMPARE(sheet.title,
             page == PageId::Form3
                 ? QStringLiteral("Calculation sheet \u2013 the page \u201cthree transformers in parallel\u201d, "
                                  "calculated for one transformer")
                 : "Calculation sheet \u2013 " +
                       QString(page == PageId::Form2 ? "two transformers in parallel" : "one transformer"));
    QCOMPARE(OpenSheet(shown).windowTitle(), sheet.title);
}

void SheetTest::StopGivesTheReportsWords_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<int>("steps");            // rows of working, the stopped one included
    QTest::addColumn<int>("results");          // results reached before the stop
    QTest::addColumn<QString>("advice_part");  // of the report's advice, if it has some

    QTest::newRow("no number") << PageId::Form1 << "Text9=10;Text7=" << false << 1 << 0 << "empty";
    QTest::newRow("unit typed") << PageId::Form1 << "Text9=10;Text7=10;Text3=11 kV" << false << 7 << 1
                                << "the unit is fixed";
    QTest::newRow("zero source, ticked") << PageId::Form1 << "Text9=10;Text7=10;Text2=0" << true << 3 << 0
                                         << "still read";
    QTest::newRow("overflow") << PageId::Form3 << "Text9=1e-320;Text7=10" << false << 2 << 0 << "";
    QTest::newRow("zero primary") << PageId::Form1 << "Text9=10;Text7=10;Text1=0" << false << 8 << 2 << "";
    QTest::newRow("both impedances zero")
        << PageId::Form2 << "Text9=10;Text7=0;Text8=10;Text12=0" << false << 5 << 0 << "";
    QTest::newRow("zero primary, two") << PageId::Form2 << "Text9=10;Text7=10;Text8=10;Text12=10;Text1=0" << false << 13
                                       << 3 << "";
}

// The steps done, the stopped step, then the very words of the page's report,
// and no result the run did not reach.
void SheetTest::StopGivesTheReportsWords() {
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    QFETCH(bool, ticked);
    QFETCH(int, steps);
    QFETCH(int, results);
    QFETCH(QString, advice_part);
    ShowPage(page);
    Page& shown = GetPage(page);
    const std::optional<FailureReport> report = Calculate(shown, inputs, ticked);
    QVERIFY(report);

    const SheetContent& sheet = OpenSheet(shown).Content();
    QCOMPARE(sheet.working.rows.size(), steps);
    QCOMPARE(sheet.working.rows.last().value(4), QStringLiteral("stopped here"));
    QString words = FailureText(shown, *report);
    if (const QString advice = FailureAdvice(shown, *report); !advice.isEmpty()) words += "\n\n" + advice;
    QCOMPARE(sheet.stop, words);
    QCOMPARE(words == FailureText(shown, *report), advice_part.isEmpty());
    QVERIFY(sheet.stop.contains(advice_part));
    QCOMPARE(sheet.results.rows.size(), results);
    int result_labels = 0;
    for (const DiagramLabel& label : sheet.labels) result_labels += label.result;
    QCOMPARE(result_labels, results);
    QVERIFY(SheetPlainText(sheet).contains(sheet.stop_on_paper));
}

void SheetTest::OpeningLeavesThePageUntouched_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<bool>("calculated");
    QTest::addColumn<QString>("inputs");
    QTest::newRow("one, results on view") << PageId::Form1 << true << "Text9=20;Text7=8";
    QTest::newRow("one, results hidden") << PageId::Form1 << false << "Text9=20;Text7=8";
    QTest::newRow("two, results on view") << PageId::Form2 << true << "Text9=20;Text7=8;Text8=10;Text12=5";
    QTest::newRow("three, stopped, results hidden") << PageId::Form3 << false << "Text9=20;Text7=x";
}

// The sheet runs on a copy: no field written, no result shown or hidden, the
// focus where it was.
void SheetTest::OpeningLeavesThePageUntouched() {
    QFETCH(PageId, page);
    QFETCH(bool, calculated);
    QFETCH(QString, inputs);
    ShowPage(page);
    Page& shown = GetPage(page);
    Calculate(shown, inputs, false);
    if (!calculated) Type(shown, "Text3", "11");
    QWidget* focus = shown.ControlAs<QLineEdit>("Text9");
    focus->setFocus();

    QMap<QString, QPair<QString, bool>> before;
    for (const ControlRow& row : shown.Layout().controls) {
        if (QWidget* widget = shown.Control(row.name)) before[row.name] = {shown.Text(row.name), widget->isVisible()};
    }
    OpenSheet(shown);
    for (const ControlRow& row : shown.Layout().controls) {
        if (QWidget* widget = shown.Control(row.name)) {
            QCOMPARE(QPair(shown.Text(row.name), widget->isVisible()), before[row.name]);
        }
    }
    QCOMPARE(shown.focusWidget(), focus);
    QCOMPARE(shown.ResultsVisible(), calculated);
}

// Ctrl+P and the context menu on the background open the page's one sheet;
// opening it again works it out afresh; Escape closes it.
void SheetTest::OneWindowPerPageOpenedByKeyOrMenu() {
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.activateWindow();
    QTest::keyClick(&page, Qt::Key_P, Qt::ControlModifier);
    const auto sheets = [&] { return page.findChildren<SheetWindow*>(); };
    QCOMPARE(sheets().size(), 1);
    SheetWindow* sheet = sheets().front();
    QVERIFY(sheet->isVisible());
    QVERIFY(sheet->Content().results.rows.isEmpty());  // rating and impedance still empty

    FillFields(page, "Text9=10;Text7=10");
    QString chosen;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || menu->actions().isEmpty()) return;
        chosen = menu->actions().front()->text();
        menu->actions().front()->trigger();
        menu->close();
    });
    QContextMenuEvent menu_event(QContextMenuEvent::Mouse, QPoint(700, 40), page.mapToGlobal(QPoint(700, 40)));
    QApplication::sendEvent(&page, &menu_event);
    QCOMPARE(chosen, QStringLiteral("Calculation sheet\u2026"));
    QCOMPARE(sheets().size(), 1);
    QCOMPARE(sheets().front(), sheet);
    QCOMPARE(sheet->Content().results.rows.size(), 3);  // worked out afresh

    sheet->activateWindow();
    QTest::keyClick(sheet->View(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(sheets().isEmpty());
    QVERIFY(page.isVisible());
}

// Ctrl+P on the page brings its sheet back however it was left; inside the
// sheet's window, Ctrl+P prints it and Ctrl+S asks the page to save its case.
void SheetTest::KeysReachTheSheetAndItsPage_data() {
    QTest::addColumn<int>("left");  // the sheet window's state before the key
    QTest::addColumn<bool>("in_sheet");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("state");  // after it
    QTest::addColumn<int>("printed");
    QTest::addColumn<int>("saved");

    const int normal = Qt::WindowNoState, minimised = Qt::WindowMinimized, maximised = Qt::WindowMaximized;
    QTest::newRow("page's Ctrl+P, sheet on view") << normal << false << int(Qt::Key_P) << normal << 0 << 0;
    QTest::newRow("page's Ctrl+P, sheet minimised") << minimised << false << int(Qt::Key_P) << normal << 0 << 0;
    QTest::newRow("page's Ctrl+P, sheet maximised then minimised")
        << (maximised | minimised) << false << int(Qt::Key_P) << maximised << 0 << 0;
    QTest::newRow("sheet's Ctrl+P") << normal << true << int(Qt::Key_P) << normal << 1 << 0;
    QTest::newRow("sheet's Ctrl+S") << normal << true << int(Qt::Key_S) << normal << 0 << 1;
}

void SheetTest::KeysReachTheSheetAndItsPage() {
    QFETCH(int, left);
    QFETCH(bool, in_sheet);
    QFETCH(int, key);
    QFETCH(int, state);
    QFETCH(int, printed);
    QFETCH(int, saved);

    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    SheetWindow& sheet = OpenSheet(page);
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    sheet.setWindowState(Qt::WindowStates(left));
    int save_requests = 0;
    connect(&page, &Page::SaveCaseRequested, &sheet, [&save_requests] { ++save_requests; });
    int print_dialogs = 0;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            ++print_dialogs;
            dialog->reject();
        }
    });
    QWidget* target = in_sheet ? static_cast<QWidget*>(sheet.View()) : &page;
    target->window()->activateWindow();
    // Not qWaitForWindowActive: a window counts as active while its sheet is.
    QTRY_COMPARE(QApplication::activeWindow(), target->window());
    QTest::keyClick(target, Qt::Key(key), Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(page.findChildren<SheetWindow*>().size(), 1);
    QVERIFY(sheet.isVisible());
    QCOMPARE(int(sheet.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)), state);
    QCOMPARE(print_dialogs, printed);
    QCOMPARE(save_requests, saved);
}

void SheetTest::PdfHoldsTextLinesAndEmbeddedFonts() {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    QVERIFY2(!pdftotext.isEmpty(), "pdftotext is missing: scripts/install-deps test installs poppler-utils");
    ShowPage(PageId::Form2);
    Page& page = GetPage(PageId::Form2);
    QVERIFY(!Calculate(page, "Text9=20;Text7=10;Text8=10;Text12=10", false));
    SheetWindow& sheet = OpenSheet(page);
    QTemporaryDir folder;
    const QString path = folder.filePath("sheet.pdf");
    // The file dialog's answer; the default offered is the page's name (no
    // Location is given) and the date.
    QString suggested;
    SetPdfPathChooser([&](QWidget*, const QString& offered) {
        suggested = offered;
        return path;
    });
    sheet.SaveAsPdf();
    QVERIFY(QFileInfo(suggested).fileName().startsWith("two transformers in parallel "));
    QVERIFY(suggested.endsWith(".pdf"));
    QVERIFY(QFile::exists(path));

    const QString text = Run(pdftotext, {"-layout", path, "-"});
    for (const QString& field : ResultFields(page)) {
        QVERIFY2(text.contains(page.Text(field.toUtf8().constData())), qPrintable(field));
    }
    QVERIFY(text.contains("Calculation sheet"));
    QVERIFY(text.contains("Method and assumptions"));
    // Text is text with its fonts inside the file; no page is a picture.
    const QStringList fonts = Run(QStandardPaths::findExecutable("pdffonts"), {path}).split('\n', Qt::SkipEmptyParts);
    QVERIFY(fonts.size() > 2);
    const qsizetype embedded = fonts[0].indexOf(" emb ") + 1;
    for (const QString& font : fonts.mid(2)) QVERIFY2(font.mid(embedded, 3) == "yes", qPrintable(font));
    const QString images = Run(QStandardPaths::findExecutable("pdfimages"), {"-list", path});
    QCOMPARE(images.count('\n'), 2);  // the list's two header lines, no image
    QVERIFY(QDir(folder.path()).entryList(QDir::Files) == QStringList{"sheet.pdf"});
}

void SheetTest::PdfFailureLeavesNothingBehind() {
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    QVERIFY(!Calculate(page, "Text9=10;Text7=10", false));
    SheetWindow& sheet = OpenSheet(page);
    QTemporaryDir folder;

    // A folder that cannot be written (here: one that does not exist) gets a
    // message naming it; the sheet stays open.
    const QString missing = folder.filePath("no such folder");
    SetPdfPathChooser([&](QWidget*, const QString&) { return missing + "/sheet.pdf"; });
    QString message;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            message = box->text();
            box->accept();
        }
    });
    sheet.SaveAsPdf();
    QVERIFY2(message.contains(QDir::toNativeSeparators(missing)), qPrintable(message));
    QVERIFY(!QFileInfo::exists(missing));
    QVERIFY(sheet.isVisible());

    // A write that fails part-way (the file-size limit) leaves the existing
    // file as it was and no temporary file beside it.
    const QString existing = folder.filePath("kept.pdf");
    {
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("earlier contents");
    }
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    QString error;
    const bool written = sheet.WritePdf(existing, &error);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, old_handler);
    QVERIFY(!written);
    QVERIFY2(error.contains(QDir::toNativeSeparators(folder.path())), qPrintable(error));
    QFile file(existing);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("earlier contents"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"kept.pdf"});
}

// The date on paper is when the PDF was saved, not when the sheet was last
// worked out.
void SheetTest::PdfIsDatedWhenSaved() {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext (poppler-utils) is missing");
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    QVERIFY(!Calculate(page, "Text9=10;Text7=10", false));
    SheetWindow& sheet = OpenSheet(page);
    const QString worked_out = sheet.Content().when;
    // The long format gives the seconds: one later is another time.
    QTest::qWait(1100);
    QTemporaryDir folder;
    const QString path = folder.filePath("dated.pdf");
    QString error;
    QVERIFY2(sheet.WritePdf(path, &error), qPrintable(error));
    QCOMPARE(sheet.Content().when, worked_out);
    QProcess text;
    text.start("pdftotext", {"-f", "1", "-l", "1", path, "-"});
    QVERIFY(text.waitForFinished(30000));
    const QString first_page = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    QVERIFY2(!first_page.contains(worked_out.simplified()), qPrintable(first_page));
    // Dated in the sheet's language (one language per sheet), whatever the system's.
    QVERIFY2(first_page.contains(WordsLocale().toString(QDate::currentDate(), QLocale::LongFormat).simplified()),
             qPrintable(first_page));
}

// The folder can be written; the file cannot: the message names the file.
void SheetTest::PdfOverAReadOnlyFileBlamesTheFile() {
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    QVERIFY(!Calculate(page, "Text9=10;Text7=10", false));
    SheetWindow& sheet = OpenSheet(page);
    QTemporaryDir folder;
    const QString path = folder.filePath("kept.pdf");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("earlier contents");
    }
    ReadOnlyFile locked(path);
    if (!locked.Made()) QSKIP("this file system cannot make a file read-only for this user");
    QString error;
    QVERIFY(!sheet.WritePdf(path, &error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)) && error.contains("read-only"), qPrintable(error));
    QVERIFY2(!error.contains("folder"), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("earlier contents"));
}

void SheetTest::PdfPaperFollowsTheLocale_data() {
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("size");  // as pdfinfo gives it, in points
    QTest::newRow("C: A4") << QByteArray("C") << "595 x 842 pts (A4)";
    QTest::newRow("Germany: A4") << QByteArray("de_DE.UTF-8") << "595 x 842 pts (A4)";
    QTest::newRow("United States: Letter") << QByteArray("en_US.UTF-8") << "612 x 792 pts (letter)";
}

void SheetTest::PdfPaperFollowsTheLocale() {
    QFETCH(QByteArray, locale);
    QFETCH(QString, size);
    const std::string before = std::setlocale(LC_PAPER, nullptr);
    QVERIFY2(std::setlocale(LC_PAPER, locale.constData()), "locale missing: scripts/install-deps test makes it");
    ShowPage(PageId::Form1);
    QTemporaryDir folder;
    QString error;
    const bool written = OpenSheet(GetPage(PageId::Form1)).WritePdf(folder.filePath("paper.pdf"), &error);
    std::setlocale(LC_PAPER, before.c_str());
    QVERIFY2(written, qPrintable(error));
    const QString info = Run(QStandardPaths::findExecutable("pdfinfo"), {folder.filePath("paper.pdf")});
    QVERIFY2(info.contains("Page size:       " + size), qPrintable(info));
}

// "Print…" loads the print module and prints what the user chose in the
// system's dialog; with no printer here, the dialog's printer prints to a file.
void SheetTest::PrintGoesThroughThePrintDialog() {
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    QVERIFY(!Calculate(page, "Text9=10;Text7=10", true));
    SheetWindow& sheet = OpenSheet(page);
    QTemporaryDir folder;
    const QString path = folder.filePath("printed.pdf");
    QString document_name;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        document_name = dialog->printer()->docName();
        dialog->printer()->setOutputFileName(path);
        dialog->done(QDialog::Accepted);  // as chosen, not as the dialog's own fields say
    });
    sheet.Print();
    QCOMPARE(document_name, sheet.Content().title);
    const QString text = Run(QStandardPaths::findExecutable("pdftotext"), {path, "-"});
    QVERIFY2(text.contains(page.Text("Text4")), qPrintable(text));
    QVERIFY(text.contains("is ticked"));
}

// Plain text with aligned columns for a mail, and HTML tables with one value
// per cell for a word processor or a spreadsheet.
void SheetTest::CopyGivesTextAndTable() {
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    QVERIFY(!Calculate(page, "Text9=10;Text7=10", false));
    OpenSheet(page).Copy();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data->hasText());
    QVERIFY(data->hasHtml());
    const QString text = data->text();
    const QString html = data->html();
    for (const QString& field : ResultFields(page)) {
        const QString value = page.Text(field.toUtf8().constData());
        QVERIFY(text.contains(value));
        QVERIFY(html.contains("<td>" + value + "</td>"));
    }
    // The columns line up: each row of the results starts its value where the
    // header's "Value" starts.
    const QStringList lines = text.split('\n');
    const qsizetype header = lines.indexOf(QRegularExpression("^Result +Value +Unit$"));
    QVERIFY(header > 0);
    const qsizetype column = lines[header].indexOf("Value");
    for (qsizetype i = header + 1; i < header + 4; ++i) {
        QVERIFY2(lines[i].at(column - 1) == ' ' && lines[i].at(column) != ' ', qPrintable(lines[i]));
    }
}

void SheetTest::ScreenReaderReadsTheSheet() {
    ShowPage(PageId::Form2);
    Page& page = GetPage(PageId::Form2);
    QVERIFY(!Calculate(page, "Text9=10;Text7=10;Text8=10;Text12=10", false));
    SheetWindow& sheet = OpenSheet(page);
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(sheet.View());
    QVERIFY(view);
    QCOMPARE(view->text(QAccessible::Name), QStringLiteral("Calculation sheet"));
    QAccessibleTextInterface* text = view->textInterface();
    QVERIFY(text);
    const QString read = text->text(0, text->characterCount());
    for (const QString& field : ResultFields(page)) QVERIFY(read.contains(page.Text(field.toUtf8().constData())));
    // The diagram in words, with what is written beside it.
    QVERIFY(read.contains("Written beside the diagram: "));
    QVERIFY(view->text(QAccessible::Description).contains(page.Text("Text6")));
}

void SheetTest::SheetFollowsThePage_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");  // calculated before the sheet opens
    QTest::addColumn<QString>("change");  // fields typed, "Check1" or "calculate", in order
    QTest::addColumn<QString>("seen");    // a line of the copied inputs after the change

    const QString pair = "Text9=50;Text7=10;Text8=50;Text12=10";
    QTest::newRow("two, rating typed") << PageId::Form2 << pair << "Text8=60"
                                       << "Sr2     60";
    QTest::newRow("two, rating typed, calculated") << PageId::Form2 << pair << "Text8=60;calculate"
                                                   << "Sr2     60";
    QTest::newRow("two, box ticked") << PageId::Form2 << pair << "Check1"
                                     << "Ignore Source Impedance: ticked";
    QTest::newRow("one, source typed") << PageId::Form1 << "Text9=10;Text7=10"
                                       << "Text2=250"
                                       << "Ssc     250";
    QTest::newRow("one, box ticked, calculated") << PageId::Form1 << "Text9=10;Text7=10"
                                                 << "Check1;calculate"
                                                 << "Ignore Source Impedance: ticked";
    QTest::newRow("three, stop mended, calculated") << PageId::Form3 << "Text9=10;Text7=x"
                                                    << "Text7=10;calculate"
                                                    << "Z%      10";
}

// An open sheet shows its page's case as it now stands, soon after each
// change, without taking the focus from the page or the reader's place in the
// sheet; when the page's results
// are hidden it says so, and its working is what "calculate" then gives.
void SheetTest::SheetFollowsThePage() {
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    QFETCH(QString, change);
    QFETCH(QString, seen);
    ShowPage(page);
    Page& shown = GetPage(page);
    Calculate(shown, inputs, false);
    SheetWindow& sheet = OpenSheet(shown);
    const QString before = Copied(sheet);
    QScrollBar* scroll = sheet.View()->verticalScrollBar();
    scroll->setValue(scroll->maximum() / 2);
    const int place = scroll->value();
    QVERIFY(place > 0);

    CapturedReports reports;
    for (const QString& step : change.split(';')) {
        if (step == "calculate") {
            Click(shown, "Command2");
        } else if (step == "Check1") {
            Click(shown, "Check1");
        } else {
            FillFields(shown, step);
        }
    }
    QWidget* const focus = shown.focusWidget();
    const QString fingerprint = CaseFingerprint(shown);
    QVERIFY(sheet.Content().fingerprint != fingerprint);  // not yet: the refresh comes once the loop is free
    QTRY_COMPARE(sheet.Content().fingerprint, fingerprint);
    QCOMPARE(shown.focusWidget(), focus);
    QCOMPARE(scroll->value(), place);  // the reader keeps their place

    const QString after = Copied(sheet);
    QVERIFY(after != before);
    QVERIFY2(after.contains(seen), qPrintable(after));
    QCOMPARE(after.contains("has not been calculated with these inputs yet"), !shown.ResultsVisible());
    QCOMPARE(sheet.View()->toPlainText().contains("has not been calculated with these inputs yet"),
             !shown.ResultsVisible());
    // What "calculate" gives is what the sheet already showed.
    if (!shown.ResultsVisible()) Click(shown, "Command2");
    for (const QString& field : ResultFields(shown)) {
        QVERIFY2(after.contains(shown.Text(field.toUtf8().constData())), qPrintable(field));
    }
}

void SheetTest::TitleBlockInTheCopy_data() {
    QTest::addColumn<QStringList>("typed");  // Project, Location, Prepared by, Checked by, Reference
    QTest::addColumn<QStringList>("lines");  // as the copied text gives them
    const QString blank(30, '_');
    // The names stand in the sign-off, with a date column after them: here
    // empty, a line to write on, after the widest name (an empty "Approved by").
    const QString no_date = "  " + QString(12, '_');
    const auto name = [&](const QString& text) { return text + QString(30 - text.size(), ' ') + no_date; };
    QTest::newRow("all filled") << QStringList{"Grid upgrade", "Substation A", "A. Engineer", "B. Reviewer", "FL-042"}
                                << QStringList{"Project      Grid upgrade", "Location     Substation A",
                                               "Prepared by  " + name("A. Engineer"),
                                               "Checked by   " + name("B. Reviewer"), "Reference    FL-042"};
    QTest::newRow("empty ones are lines to write on")
        << QStringList{"Grid upgrade", "", "A. Engineer", " ", ""}
        << QStringList{"Project      Grid upgrade", "Location     " + blank, "Prepared by  " + name("A. Engineer"),
                       "Checked by   " + name(blank), "Reference    " + blank};
}

// The five fields above the sheet edit the page's notes: they reach the
// copied text and HTML, outlive the window, and "Prepared by" is remembered
// for the next page made.
void SheetTest::TitleBlockInTheCopy() {
    QFETCH(QStringList, typed);
    QFETCH(QStringList, lines);
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    QVERIFY(!Calculate(page, "Text9=10;Text7=10", false));
    SheetWindow& sheet = OpenSheet(page);
    const QStringList names = {"Project", "Location", "Prepared by", "Checked by", "Reference"};
    for (qsizetype i = 0; i < names.size(); ++i) {
        QLineEdit* field = NoteField(sheet, names[i]);
        QVERIFY2(field, qPrintable(names[i]));
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, typed[i]);
    }
    QVERIFY(NoteField(sheet, "Breaking current, kA"));

    const QStringList copied = Copied(sheet).split('\n');
    for (const QString& line : lines) QVERIFY2(copied.contains(line), qPrintable(line));
    const QString html = QGuiApplication::clipboard()->mimeData()->html();
    QVERIFY(html.contains("<td>Project</td><td>" + typed[0].toHtmlEscaped() + "</td>"));

    sheet.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SheetWindow& again = OpenSheet(page);
    for (qsizetype i = 0; i < names.size(); ++i) QCOMPARE(NoteField(again, names[i])->text(), typed[i]);
    QCOMPARE(NotesOf(page).Notes()[calc::CaseInput::PreparedBy], typed[2]);

    UnloadAll();
    Page& next = GetPage(PageId::Form1);
    QCOMPARE(NotesOf(next).Notes()[calc::CaseInput::PreparedBy], typed[2]);
    QVERIFY(NotesOf(next).Notes()[calc::CaseInput::Project].isEmpty());
}

// A case opened sets the page's notes: the open sheet's fields and heading
// follow, and the breaking current has its field.
void SheetTest::NotesSetElsewhereReachTheWindow() {
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    QVERIFY(!Calculate(page, "Text9=10;Text7=10", false));
    SheetWindow& sheet = OpenSheet(page);
    CaseNotes notes;
    notes[calc::CaseInput::Project] = "Harbour feeder";
    notes[calc::CaseInput::Location] = "Harbour substation";
    notes[calc::CaseInput::PreparedBy] = "A. Engineer";
    notes[calc::CaseInput::CheckedBy] = "B. Reviewer";
    notes[calc::CaseInput::Reference] = "FL-7";
    notes[calc::CaseInput::BreakingCurrent] = "25";
    NotesOf(page).SetNotes(notes);
    const QStringList values = {notes[calc::CaseInput::Project],    notes[calc::CaseInput::Location],
                                notes[calc::CaseInput::PreparedBy], notes[calc::CaseInput::CheckedBy],
                                notes[calc::CaseInput::Reference],  notes[calc::CaseInput::BreakingCurrent]};
    const QStringList names = {"Project", "Location", "Prepared by", "Checked by", "Reference", "Breaking current, kA"};
    for (qsizetype i = 0; i < names.size(); ++i) QCOMPARE(NoteField(sheet, names[i])->text(), values[i]);
    QTRY_COMPARE(sheet.Content().notes[calc::CaseInput::Reference], notes[calc::CaseInput::Reference]);
    QVERIFY(sheet.View()->toPlainText().contains("Harbour substation"));
}

void SheetTest::Fingerprint_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<PageId>("other_page");
    QTest::addColumn<QString>("other_inputs");
    QTest::addColumn<bool>("other_ticked");
    QTest::addColumn<bool>("same");

    const QString single = "Text9=10;Text7=10";
    QTest::newRow("same inputs") << PageId::Form1 << single << false << PageId::Form1 << single << false << true;
    QTest::newRow("one input changed") << PageId::Form1 << single << false << PageId::Form1 << "Text9=10;Text7=11"
                                       << false << false;
    QTest::newRow("as typed, not as read")
        << PageId::Form1 << single << false << PageId::Form1 << "Text9=10;Text7= 10" << false << false;
    QTest::newRow("box ticked") << PageId::Form1 << single << false << PageId::Form1 << single << true << false;
    QTest::newRow("the same case on the third page")
        << PageId::Form1 << single << false << PageId::Form3 << single << false << true;
    QTest::newRow("two, transformer 2 changed")
        << PageId::Form2 << "Text9=50;Text7=10;Text8=50;Text12=10" << false << PageId::Form2
        << "Text9=50;Text7=10;Text8=60;Text12=10" << false << false;
}

// The same inputs, box and version give the same fingerprint; any input
// changed gives another. The sheet's text gives it with the program.
void SheetTest::Fingerprint() {
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    QFETCH(bool, ticked);
    QFETCH(PageId, other_page);
    QFETCH(QString, other_inputs);
    QFETCH(bool, other_ticked);
    QFETCH(bool, same);
    const auto copied = [](PageId id, const QString& typed, bool box) {
        ShowPage(id);
        Page& shown = GetPage(id);
        Calculate(shown, typed, box);
        const QString text = Copied(OpenSheet(shown));
        UnloadAll();
        return text;
    };
    const QRegularExpression line("^(Fault Level \\S+) \u00b7 case fingerprint ([0-9a-f]{10}):",
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch first = line.match(copied(page, inputs, ticked));
    const QRegularExpressionMatch second = line.match(copied(other_page, other_inputs, other_ticked));
    QVERIFY(first.hasMatch());
    QVERIFY(second.hasMatch());
    QCOMPARE(first.captured(1), ProgramAndVersion());
    QCOMPARE(first.captured(2) == second.captured(2), same);
}

// The order the manual (docs/calculation-sheet.md) gives, so that a fingerprint on paper can be checked
// by hand: every input as typed, the box, the version.
void SheetTest::FingerprintFollowsItsDocumentedOrder() {
    ShowPage(PageId::Form2);
    Page& page = GetPage(PageId::Form2);
    // Typed as this run's locale writes numbers; the case file, and so the
    // fingerprint, writes them with ".".
    Calculate(page, Localised("Text9=50;Text7=10;Text8=60;Text12=8.5"), true);
    const QString version = ProgramAndVersion().section(' ', -1);
    const QByteArray lines =
        "Text1=132\nText2=100\nText3=33\nText9=50\nText7=10\nText8=60\nText12=8.5\n"
        "Check1=1\n" +
        version.toUtf8() + "\n";
    const QString expected = QCryptographicHash::hash(lines, QCryptographicHash::Sha256).toHex().left(10);
    QCOMPARE(CaseFingerprint(page), expected);
    QCOMPARE(OpenSheet(page).Content().fingerprint, expected);
}

// Each input as the case file writes it (a number typed with the locale's
// comma written with "."), so that a case reopened under another locale keeps
// its fingerprint; the breaking current after the version, when given, so
// that "within rating" and "exceeds rating" never share one.
void SheetTest::FingerprintTakesInputsAsTheFileWritesThem_data() {
    QTest::addColumn<QString>("inputs");    // "," stands for the locale's separator
    QTest::addColumn<QString>("breaking");  // likewise
    QTest::addColumn<QByteArray>("lines");  // after Text3: the rest of the hashed lines

    const QByteArray version = ProgramAndVersion().section(' ', -1).toUtf8();
    QTest::newRow("impedance with the separator") << "Text9=10;Text7=12,5"
                                                  << ""
                                                  << "Text9=10\nText7=12.5\nCheck1=0\n" + version + "\n";
    QTest::newRow("breaking current after the version")
        << "Text9=10;Text7=10"
        << "25"
        << "Text9=10\nText7=10\nCheck1=0\n" + version + "\nbreaking_ka=25\n";
    QTest::newRow("breaking current with the separator")
        << "Text9=10;Text7=10"
        << "31,5"
        << "Text9=10\nText7=10\nCheck1=0\n" + version + "\nbreaking_ka=31.5\n";
    QTest::newRow("breaking current not a number, as typed")
        << "Text9=10;Text7=10"
        << "25 kA"
        << "Text9=10\nText7=10\nCheck1=0\n" + version + "\nbreaking_ka=25 kA\n";
}

void SheetTest::FingerprintTakesInputsAsTheFileWritesThem() {
    QFETCH(QString, inputs);
    QFETCH(QString, breaking);
    QFETCH(QByteArray, lines);
    const QString separator = QString::fromStdString(calc::LocaleDecimalSeparator());
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    Calculate(page, QString(inputs).replace(',', separator), false);
    CaseNotes notes = NotesOf(page).Notes();
    notes[calc::CaseInput::BreakingCurrent] = QString(breaking).replace(',', separator);
    NotesOf(page).SetNotes(notes);
    const QByteArray all = "Text1=132\nText2=100\nText3=33\n" + lines;
    const QString expected = QCryptographicHash::hash(all, QCryptographicHash::Sha256).toHex().left(10);
    QCOMPARE(CaseFingerprint(page), expected);
    QTRY_COMPARE(OpenSheet(page).Content().fingerprint, expected);
    notes[calc::CaseInput::BreakingCurrent].clear();
    NotesOf(page).SetNotes(notes);
}

// A sheet without a breaking current, typed under a "." locale, keeps the
// fingerprint it had before case inputs entered it: the manual's recipe,
// `printf 'Text1=132\nText2=100\nText3=33\nText9=10\nText7=10\nCheck1=0\n1.0.0\n'
// | sha256sum | cut -c1-10`, gives this value for version 1.0.0.
void SheetTest::FingerprintWithoutCaseInputsIsUnchanged() {
    if (ProgramAndVersion() != QStringLiteral("Fault Level 1.0.0")) QSKIP("the pinned value is version 1.0.0's");
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    Calculate(page, "Text9=10;Text7=10", false);
    CaseNotes notes = NotesOf(page).Notes();
    notes[calc::CaseInput::BreakingCurrent].clear();
    NotesOf(page).SetNotes(notes);
    QCOMPARE(CaseFingerprint(page), QStringLiteral("2b0b835985"));
}

// After the breaking current, each optional input of IEC 60909 that is not
// empty, in the table's order, named by the column the case file gives it on
// the page and written as the file writes it; the pinned value is version
// 1.0.0's for the one transformer's X/R alone.
void SheetTest::FingerprintAddsTheIecInputs_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<QStringList>("typed");  // "<column>=<text>", "," the locale's separator
    QTest::addColumn<QByteArray>("lines");   // after the version
    QTest::addColumn<QString>("pinned");     // for version 1.0.0; empty for none

    QTest::newRow("one transformer's X/R")
        << PageId::Form1 << "Text9=10;Text7=10" << QStringList{"xr_t1=20"} << QByteArray("xr_t=20\n") << "9694703972";
    QTest::newRow("after the breaking current, with the separator")
        << PageId::Form1 << "Text9=10;Text7=10" << QStringList{"tk_s=0,5", "breaking_ka=25"}
        << QByteArray("breaking_ka=25\ntk_s=0.5\n") << "";
    QTest::newRow("two transformers, in the table's order")
        << PageId::Form2 << "Text9=50;Text7=10;Text8=50;Text12=10"
        << QStringList{"frequency_hz=60", "xr_t2=18", "xr_t1=20"} << QByteArray("xr_t1=20\nxr_t2=18\nfrequency_hz=60\n")
        << "";
    QTest::newRow("refused, as typed") << PageId::Form1 << "Text9=10;Text7=10"
                                       << QStringList{"making_ka=80 kA", "lv_tolerance_pct=8"}
                                       << QByteArray("lv_tolerance_pct=8\nmaking_ka=80 kA\n") << "";
}

void SheetTest::FingerprintAddsTheIecInputs() {
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    QFETCH(QStringList, typed);
    QFETCH(QByteArray, lines);
    QFETCH(QString, pinned);
    const QString separator = QString::fromStdString(calc::LocaleDecimalSeparator());
    ShowPage(page);
    Page& shown = GetPage(page);
    Calculate(shown, inputs, false);
    const QString without = CaseFingerprint(shown);
    CaseNotes notes = NotesOf(shown).Notes();
    for (const QString& given : typed) {
        const QString column = given.section('=', 0, 0);
        for (const calc::CaseInputRow& row : calc::kCaseInputs) {
            if (QString::fromUtf8(row.column.data(), qsizetype(row.column.size())) == column) {
                notes[row.input] = given.section('=', 1).replace(',', separator);
            }
        }
    }
    NotesOf(shown).SetNotes(notes);
    QByteArray all;
    for (const calc::QuantityRow& row : shown.Layout().table->Rows()) {
        if (!row.result)
            all += QByteArray(row.control.data(), qsizetype(row.control.size())) + '=' +
                   shown.Text(row.control).toUtf8() + '\n';
    }
    all += "Check1=0\n" + ProgramAndVersion().section(' ', -1).toUtf8() + '\n' + lines;
    const QString expected = QCryptographicHash::hash(all, QCryptographicHash::Sha256).toHex().left(10);
    QCOMPARE(CaseFingerprint(shown), expected);
    QVERIFY(expected != without);
    QTRY_COMPARE(OpenSheet(shown).Content().fingerprint, expected);
    if (!pinned.isEmpty() && ProgramAndVersion() == QStringLiteral("Fault Level 1.0.0")) {
        QCOMPARE(CaseFingerprint(shown), pinned);
    }
    NotesOf(shown).SetNotes({});
}

// No larger than the screen's available area, every button and the sheet's
// scroll bar on it, the sheet scrolling inside (run at scale 1 and 2).
void SheetTest::WindowFitsTheScreen() {
    ShowPage(PageId::Form2);
    Page& page = GetPage(PageId::Form2);
    QVERIFY(!Calculate(page, "Text9=50;Text7=10;Text8=50;Text12=10", false));
    SheetWindow& sheet = OpenSheet(page);
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    const QRect available = sheet.screen()->availableGeometry();
    QVERIFY2(available.contains(sheet.frameGeometry()), qPrintable(QString("%1,%2 %3x%4 in %5x%6")
                                                                       .arg(sheet.x())
                                                                       .arg(sheet.y())
                                                                       .arg(sheet.width())
                                                                       .arg(sheet.height())
                                                                       .arg(available.width())
                                                                       .arg(available.height())));
    QList<QWidget*> parts;
    for (QPushButton* button : sheet.findChildren<QPushButton*>()) parts << button;
    parts << sheet.View() << sheet.View()->verticalScrollBar();
    QCOMPARE(parts.size(), 6);
    for (QWidget* part : parts) {
        const QRect on_screen(part->mapToGlobal(QPoint(0, 0)), part->size());
        QVERIFY2(part->isVisible() || part == sheet.View()->verticalScrollBar(), qPrintable(part->objectName()));
        QVERIFY2(available.contains(on_screen), qPrintable(part->metaObject()->className()));
    }
    // The sheet is longer than the window: it scrolls.
    QVERIFY(sheet.View()->verticalScrollBar()->maximum() > 0);
}

void SheetTest::EscapeClosesTheHelpPage() {
    ShowPage(PageId::Form1);
    OpenHelp();
    Page& help = GetPage(PageId::Form4);
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    QTest::keyClick(help.Control("Text1"), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!IsLoaded(PageId::Form4));
    QVERIFY(IsShown(PageId::Form1));
}

// Save as PDF offers the folder last saved to; after a failed save the dialog
// opens again with the name the user gave.
void SheetTest::SaveAsPdfKeepsTheFolderAndRetries() {
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    QVERIFY(!Calculate(page, "Text9=10;Text7=10", false));
    SheetWindow& sheet = OpenSheet(page);
    QTemporaryDir folder;
    const QString missing = folder.filePath("no such folder/my sheet.pdf");
    const QString good = folder.filePath("my sheet.pdf");
    QStringList offered;
    SetPdfPathChooser([&](QWidget*, const QString& suggested) {
        offered << suggested;
        return offered.size() == 1 ? missing : offered.size() == 2 ? good : QString();
    });
    MessageBoxCloser closer;
    sheet.SaveAsPdf();
    QTRY_COMPARE(offered.size(), 2);
    QCOMPARE(closer.texts.size(), 1);
    QCOMPARE(offered[1], missing);  // the name kept, to choose another folder
    QVERIFY(QFile::exists(good));

    sheet.SaveAsPdf();  // cancelled at once
    QCOMPARE(offered.size(), 3);
    QCOMPARE(QFileInfo(offered[2]).absolutePath(), QFileInfo(good).absolutePath());
    QVERIFY(QFileInfo(offered[2]).fileName().startsWith("one transformer "));
    QTest::qWait(20);
    QCOMPARE(offered.size(), 3);  // a cancel asks no more
    QCOMPARE(closer.texts.size(), 1);
}

// "Print to file" in the print dialog offers the name Save as PDF offers.
void SheetTest::PrintToFileOffersThePdfName() {
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    QVERIFY(!Calculate(page, "Text9=10;Text7=10", false));
    SheetWindow& sheet = OpenSheet(page);
    QString pdf_name;
    SetPdfPathChooser([&](QWidget*, const QString& suggested) {
        pdf_name = suggested;
        return QString();
    });
    sheet.SaveAsPdf();
    QString print_name;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        print_name = dialog->printer()->outputFileName();
        dialog->done(QDialog::Rejected);
    });
    sheet.Print();
    QVERIFY(!pdf_name.isEmpty());
    QCOMPARE(print_name, pdf_name);
}

void SheetTest::GroupingAdviceOnTheSheet_data() {
    QTest::addColumn<QString>("typed");    // with "," for this run's other separator
    QTest::addColumn<QString>("reading");  // a part of the advice, in the same convention
    QTest::newRow("3,500") << "3,500"
                           << "type 3500 if it groups thousands; type 3.5 if it is a decimal number";
    QTest::newRow("1,500,000") << "1,500,000"
                               << "type 1500000";
}

// The sheet gives the page's own advice: a grouping is never read as a
// decimal without both readings.
void SheetTest::GroupingAdviceOnTheSheet() {
    QFETCH(QString, typed);
    QFETCH(QString, reading);
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    const std::optional<FailureReport> report =
        Calculate(page, "Text9=10;Text7=10;Text2=" + WithOtherSeparator(typed), false);
    QVERIFY(report);
    const QString advice = FailureAdvice(page, *report);
    QVERIFY2(advice.contains(WithOtherSeparator(reading)), qPrintable(advice));
    const SheetContent& sheet = OpenSheet(page).Content();
    QVERIFY(sheet.stop.endsWith(advice));
    QVERIFY(SheetPlainText(sheet).contains(advice));
    QVERIFY(SheetHtml(sheet).contains(advice.toHtmlEscaped()));
}

void SheetTest::PaperSaysWhatTheRunDidNotReach_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<QString>("not_reached");
    QTest::newRow("none reached") << PageId::Form1 << "Text9=10;Text7="
                                  << "Fault level at the secondary bus, MVA; Fault current at the secondary bus, kA; "
                                     "Fault current referred to the primary side, kA";
    QTest::newRow("two reached") << PageId::Form1 << "Text9=10;Text7=10;Text1=0"
                                 << "Fault current referred to the primary side, kA";
}

// On paper, on screen and in Copy's text no result "still shows its earlier
// value": the sheet names the results this run did not reach, in the order of
// the results.
void SheetTest::PaperSaysWhatTheRunDidNotReach() {
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    QFETCH(QString, not_reached);
    ShowPage(page);
    Page& shown = GetPage(page);
    QVERIFY(Calculate(shown, inputs, false));
    SheetWindow& sheet = OpenSheet(shown);
    const QString sentence = "This calculation did not reach: " + not_reached + ".";
    for (const QString& paper : {SheetHtml(sheet.Content()), sheet.View()->toHtml()}) {
        QVERIFY(!paper.contains("earlier value"));
        QVERIFY(paper.contains(sentence.toHtmlEscaped()));
    }
    const QString text = SheetPlainText(sheet.Content());
    QVERIFY(!text.contains("earlier value"));
    QVERIFY(text.contains(sentence));
}

void SheetTest::SymbolsOfStepsNeverReachedLeftOut_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("left_out");
    QTest::newRow("one, finished") << PageId::Form1 << "Text9=10;Text7=10" << QStringList{"I (shown)", "H"}
                                   << QStringList{};
    QTest::newRow("one, stopped at the first step")
        << PageId::Form1 << "Text9=10;Text7=" << QStringList{"Z%"} << QStringList{"I (shown)", "zt", "H"};
    QTest::newRow("one, stopped at the voltage ratio")
        << PageId::Form1 << "Text9=10;Text7=10;Text1=0" << QStringList{"I", "r"} << QStringList{"I (shown)", "H"};
    QTest::newRow("two, stopped at the first step")
        << PageId::Form2 << "Text9=;Text7=10;Text8=20;Text12=8" << QStringList{"Sr1"}
        << QStringList{"I (shown)", "I1 (shown)", "I2 (shown)", "H1"};
}

// The Symbols table explains what the working uses: a result read back by a
// step the run never reached is not among them.
void SheetTest::SymbolsOfStepsNeverReachedLeftOut() {
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, left_out);
    ShowPage(page);
    Page& shown = GetPage(page);
    FillFields(shown, inputs);
    const QStringList symbols = Column(WorkOutSheet(shown).symbols, 0);
    for (const QString& symbol : listed) QVERIFY2(symbols.contains(symbol), qPrintable(symbol));
    for (const QString& symbol : left_out) QVERIFY2(!symbols.contains(symbol), qPrintable(symbol));
}

void SheetTest::TitledByWhatItWorksOut_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("page_words");
    QTest::addColumn<QString>("file_name");  // how the default file name starts
    QTest::newRow("one") << PageId::Form1 << "Calculation sheet \u2013 one transformer"
                         << ""
                         << "one transformer ";
    QTest::newRow("two") << PageId::Form2 << "Calculation sheet \u2013 two transformers in parallel"
                         << ""
                         << "two transformers in parallel ";
    QTest::newRow("three") << PageId::Form3
                           << "Calculation sheet \u2013 the page \u201cthree transformers in parallel\u201d, "
                              "calculated for one transformer"
                           << "Worked out on the page \u201cthree transformers in parallel\u201d, which calculates "
                              "for one transformer."
                           << "three transformers in parallel ";
}

// The title says what the working works out, and a page whose name says
// otherwise is named in the title and the heading, so that its sheet is not
// taken for the one-transformer page's; the default file name is the page's.
void SheetTest::TitledByWhatItWorksOut() {
    QFETCH(PageId, page);
    QFETCH(QString, title);
    QFETCH(QString, page_words);
    QFETCH(QString, file_name);
    ShowPage(page);
    Page& shown = GetPage(page);
    FillFields(shown, "Text9=10;Text7=10");
    SheetWindow& sheet = OpenSheet(shown);
    QCOMPARE(sheet.Content().title, title);
    const QString text = SheetPlainText(sheet.Content());
    QCOMPARE(text.contains("three transformers"), !page_words.isEmpty());
    if (!page_words.isEmpty()) {
        QVERIFY(text.contains(page_words));
        QVERIFY(sheet.View()->toPlainText().contains(page_words));
    }
    QString suggested;
    SetPdfPathChooser([&](QWidget*, const QString& offered) {
        suggested = offered;
        return QString();
    });
    sheet.SaveAsPdf();
    SetPdfPathChooser({});
    QVERIFY2(QFileInfo(suggested).fileName().startsWith(file_name), qPrintable(suggested));
}

void SheetTest::SummaryIsReadFirst_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<QString>("breaking_ka");
    QTest::addColumn<QList<QStringList>>("rows");  // with "." for the locale's separator
    QTest::addColumn<bool>("stopped");
    // Then IEC 60909's maximum current, and the switchgear's duty and verdict
    // on the check's own figures (the standard's, which the case gives).
    const QList<QStringList> one = {{"Fault level at the secondary bus", "50.00", "MVA"},
                                    {"Fault current at the secondary bus", "0.8748", "kA"},
                                    {"Fault current referred to the primary side", "0.2187", "kA"},
                                    {"Initial current I\u2033k max, IEC 60909", "0.9238", "kA"}};
    QTest::newRow("one transformer") << PageId::Form1 << "Text9=10;Text7=10"
                                     << "" << one << false;
    QTest::newRow("one, close to its rating")
        << PageId::Form1 << "Text9=10;Text7=10"
        << "1"
        << (one + QList<QStringList>{{"Switchgear duty", "92.38", "%"},
                                     {"Switchgear verdict", "close to its rating on IEC 60909", ""}})
        << false;
    QTest::newRow("one, a rating refused")
        << PageId::Form1 << "Text9=10;Text7=10"
        << "-3" << (one + QList<QStringList>{{"Switchgear verdict", "not checked: see the switchgear check", ""}})
        << false;
    QTest::newRow("two, the total and each share, exceeding")
        << PageId::Form2 << "Text9=10;Text7=10;Text8=20;Text12=8"
        << "1"
        << QList<QStringList>{{"Total fault level at the secondary bus", "77.78", "MVA"},
                              {"Total fault current at the secondary bus", "1.361", "kA"},
                              {"Transformer 1 share at the secondary side", "0.3888", "kA"},
                              {"Transformer 1 share referred to the primary side", "0.09720", "kA"},
                              {"Transformer 2 share at the secondary side", "0.9720", "kA"},
                              {"Transformer 2 share referred to the primary side", "0.2430", "kA"},
                              {"Initial current I\u2033k max, IEC 60909", "1.392", "kA"},
                              {"Switchgear duty", "139.2", "%"},
                              {"Switchgear verdict", "exceeds its rating on IEC 60909", ""}}
        << false;
    QTest::newRow("three, as one transformer") << PageId::Form3 << "Text9=10;Text7=10"
                                               << "" << one << false;
    QTest::newRow("stopped, with results written before the stop")
        << PageId::Form2 << "Text9=10;Text7=10;Text8=20;Text12=8;Text1=0"
        << "25" << QList<QStringList>{} << true;
    QTest::newRow("stopped at once") << PageId::Form1 << "Text9=10;Text7="
                                     << "" << QList<QStringList>{} << true;
}

// The results an engineer reads first, rounded to 4 significant digits, in a
// box at the top of the sheet: before the diagram on screen and on paper, and
// at the start of Copy's text and HTML. A stopped run sums up nothing.
void SheetTest::SummaryIsReadFirst() {
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    QFETCH(QString, breaking_ka);
    QFETCH(QList<QStringList>, rows);
    QFETCH(bool, stopped);
    ShowPage(page);
    Page& shown = GetPage(page);
    Calculate(shown, inputs, false);
    CaseNotes notes;
    notes[calc::CaseInput::BreakingCurrent] = breaking_ka;
    NotesOf(shown).SetNotes(notes);
    SheetWindow& sheet = OpenSheet(shown);
    const SheetContent& content = sheet.Content();
    QList<QStringList> localised;
    for (QStringList row : rows) {
        row[1] = Localised(row[1]);
        localised << row;
    }
    QCOMPARE(content.summary.rows, localised);
    const QString words =
        QString::fromStdString(calc::Say(stopped ? calc::Said::SheetSummaryStopped : calc::Said::SheetSummaryRounded));
    QCOMPARE(content.summary_words, words);

    const QString text = Copied(sheet);
    QVERIFY2(text.startsWith("Summary\n"), qPrintable(text.left(200)));
    const QString summary = text.left(text.indexOf(content.title));
    for (const QStringList& row : localised) {
        QVERIFY2(summary.contains(QRegularExpression("\n" + QRegularExpression::escape(row[0]) + " +" +
                                                     QRegularExpression::escape(row[1]))),
                 qPrintable(summary));
    }
    QVERIFY2(summary.contains(words), qPrintable(summary));
    QVERIFY(!summary.contains("Diagram: "));
    const QString html = QGuiApplication::clipboard()->mimeData()->html();
    QVERIFY2(html.contains("<body><h3>Summary</h3>"), qPrintable(html.left(300)));

    // On screen, above the title and the diagram.
    const QString view = sheet.View()->toPlainText();
    QVERIFY(view.indexOf("Summary") >= 0);
    QVERIFY(view.indexOf("Summary") < view.indexOf(content.title));
    QVERIFY(view.indexOf(words) < view.indexOf("Diagram: "));
    sheet.close();
}

void SheetTest::SignOffThroughTheWindow_data() {
    QTest::addColumn<QStringList>(
        "typed");  // Prepared by, Prepared on, Checked by, Checked on, Approved by, Approved on
    QTest::addColumn<QString>("revision");
    QTest::addColumn<QStringList>("unread");  // the labels of the dates the sheet cannot read
    QTest::newRow("all signed") << QStringList{"A. Engineer", "2026-12-13",  "B. Reviewer",
                                               "2026-12-14",  "C. Approver", "2026-12-15"}
                                << "B" << QStringList{};
    QTest::newRow("dates written otherwise")
        << QStringList{"A. Engineer", "13/12/2026", "B. Reviewer", "2026-02-30", "C. Approver", "2026-12-15 "} << "2"
        << QStringList{"Prepared on", "Checked on"};
    QTest::newRow("nothing signed yet") << QStringList{"", "", "", "", "", ""} << "" << QStringList{};
}

// The sign-off's fields edit the page's notes and reach the sheet's sign-off
// table and running footer; a date the sheet cannot read keeps its text and
// is named with the advice; the case file saves and reopens them all.
void SheetTest::SignOffThroughTheWindow() {
    QFETCH(QStringList, typed);
    QFETCH(QString, revision);
    QFETCH(QStringList, unread);
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    QVERIFY(!Calculate(page, "Text9=10;Text7=10", false));
    SheetWindow& sheet = OpenSheet(page);
    const QStringList labels = {"Prepared by", "Prepared on", "Checked by", "Checked on", "Approved by", "Approved on"};
    const auto type = [&](const QString& label, const QString& text) {
        QLineEdit* field = NoteField(sheet, label);
        QVERIFY2(field, qPrintable(label));
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    };
    for (qsizetype i = 0; i < labels.size(); ++i) type(labels[i], typed[i]);
    type("Revision", revision);
    const CaseNotes& notes = NotesOf(page).Notes();
    QCOMPARE((QStringList{notes[calc::CaseInput::PreparedBy], notes[calc::CaseInput::PreparedOn],
                          notes[calc::CaseInput::CheckedBy], notes[calc::CaseInput::CheckedOn],
                          notes[calc::CaseInput::ApprovedBy], notes[calc::CaseInput::ApprovedOn],
                          notes[calc::CaseInput::Revision]}),
             typed + QStringList{revision});

    // Each name beside its date; an empty one a line to write on.
    const QStringList copied = Copied(sheet).split('\n');
    for (qsizetype i = 0; i < labels.size(); i += 2) {
        const QString name = typed[i].isEmpty() ? QString(30, '_') : typed[i];
        const QString date = typed[i + 1].trimmed().isEmpty() ? QString(12, '_') : typed[i + 1].trimmed();
        const QRegularExpression line("^" + QRegularExpression::escape(labels[i]) + " +" +
                                      QRegularExpression::escape(name) + " +" + QRegularExpression::escape(date) + "$");
        QVERIFY2(copied.indexOf(line) >= 0, qPrintable(line.pattern()));
    }
    QVERIFY(copied.indexOf(QRegularExpression(
                "^Revision +" + QRegularExpression::escape(revision.isEmpty() ? QString(30, '_') : revision) + "$")) >=
            0);
    const QString view = sheet.View()->toPlainText();
    for (qsizetype i = 1; i < labels.size(); i += 2) {
        const calc::CaseInputRow* row = nullptr;
        for (const calc::CaseInputRow& candidate : calc::kCaseInputs) {
            if (QString::fromUtf8(candidate.label.data(), qsizetype(candidate.label.size())) == labels[i])
                row = &candidate;
        }
        QVERIFY(row);
        const QString problem = QString::fromStdString(calc::InputProblem(*row, typed[i].toStdString()));
        QCOMPARE(!problem.isEmpty(), unread.contains(labels[i]));
        if (problem.isEmpty()) continue;
        QVERIFY2(problem.contains(labels[i]) && problem.contains(typed[i].trimmed()) && problem.contains("2026-12-13"),
                 qPrintable(problem));
        QVERIFY2(copied.contains(problem), qPrintable(problem));
        QVERIFY2(view.contains(problem), qPrintable(problem));
    }

    // On paper: the revision beside the fingerprint on every page, the
    // approver in the running header, the sign-off on the first page.
    QTemporaryDir folder;
    const QString pdf = folder.filePath("signed.pdf");
    QString error;
    QVERIFY2(sheet.WritePdf(pdf, &error), qPrintable(error));
    const QString first = Run(QStandardPaths::findExecutable("pdftotext"), {"-layout", "-l", "1", pdf, "-"});
    QVERIFY2(first.contains(
                 QRegularExpression("Fingerprint " + sheet.Content().fingerprint + " +Revision " +
                                    QRegularExpression::escape(revision.isEmpty() ? QString(12, '_') : revision))),
             qPrintable(first));
    QVERIFY2(first.contains("Approved by:" + (typed[4].isEmpty() ? QString() : " " + typed[4])), qPrintable(first));
    QVERIFY2(first.contains(QRegularExpression(
                 "Approved by +" + QRegularExpression::escape(typed[4].isEmpty() ? QString(30, '_') : typed[4]))),
             qPrintable(first));
    sheet.close();
    NotesOf(page).SetNotes({});
    QSettings().remove("sheet/prepared_by");
}

QTEST_MAIN(SheetTest)
#include "sheet_test.moc"
