// A sheet filed is a case kept: every PDF of a sheet carries the page's case
// file, byte for byte, and opens as that case would; a PDF without it, or a
// damaged one, is refused with a message and the page left as it was.

#include <sys/resource.h>
#include <unistd.h>
#include <QBuffer>
#include <QCheckBox>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrl>
#include <QtTest>
#include <cstdio>

#include "calc/calc.h"
#include "calc/quantities.h"
#include "cases/cases.h"
#include "cases/pdf_case.h"
#include "sheet/document.h"
#include "sheet/sheet.h"
#include "tests/page_driver.h"

using namespace pages;
using namespace pages::testing;

Q_DECLARE_METATYPE(pages::PageId)

namespace {

// Numbers as this run types them: the test rows are written with ".".
QString Localised(QString text) { return text.replace('.', QString::fromStdString(calc::LocaleDecimalSeparator())); }

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A poppler tool's standard output; "<failed>" when it fails.
QString Poppler(const char* tool, const QStringList& arguments) {
    QProcess process;
    process.start(QStandardPaths::findExecutable(QString::fromLatin1(tool)), arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return QStringLiteral("<failed>");
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The page as a case file carries it, and which pages are on view.
QStringList StateOf(Page& page) {
    QStringList state;
    const calc::CalculationTable& table =
        page.Id() == PageId::Form2 ? calc::kParallelPairTable : calc::kSingleTransformerTable;
    for (const calc::QuantityRow& row : table.Rows()) {
        if (row.result) continue;
        state << QString::fromUtf8(row.control.data(), static_cast<qsizetype>(row.control.size())) + "=" +
                     page.Text(row.control);
    }
    const sheet::CaseNotes& notes = sheet::NotesOf(page).Notes();
    state << QStringLiteral("Check1=%1").arg(page.ControlAs<QCheckBox>("Check1")->isChecked())
          << QStringLiteral("results shown=%1").arg(page.ResultsVisible()) << notes[calc::CaseInput::Project]
          << notes[calc::CaseInput::Location] << notes[calc::CaseInput::PreparedBy] << notes[calc::CaseInput::CheckedBy]
          << notes[calc::CaseInput::Reference] << notes[calc::CaseInput::BreakingCurrent];
    for (const PageId id : {PageId::Form1, PageId::Form2, PageId::Form3}) {
        state << QStringLiteral("page %1 shown=%2").arg(static_cast<int>(id)).arg(IsShown(id));
    }
    return state;
}

// Messages to the user, kept instead of shown.
struct Messages {
    Messages() {
        cases::SetMessageShower(
            [this](QWidget*, const QString& title, const QString& text) { shown << title + ": " + text; });
    }
    ~Messages() { cases::SetMessageShower({}); }
    QStringList shown;
};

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

// What the process writes on its standard error while alive.
class StandardErrorCatcher {
public:
    StandardErrorCatcher() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        file_.open();
        dup2(file_.handle(), STDERR_FILENO);
    }
    QByteArray Caught() {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
        file_.seek(0);
        return file_.readAll();
    }
    ~StandardErrorCatcher() {
        if (saved_ >= 0) Caught();
    }

private:
    QTemporaryFile file_;
    int saved_ = -1;
};

sheet::CaseNotes SomeNotes() {
    sheet::CaseNotes notes;
    notes[calc::CaseInput::Project] = QStringLiteral("Grid \"North\", stage 2");
    notes[calc::CaseInput::Location] = QStringLiteral("Süd-Umspannwerk");
    notes[calc::CaseInput::PreparedBy] = QStringLiteral("A. Engineer");
    notes[calc::CaseInput::CheckedBy] = QStringLiteral("B; Checker");
    notes[calc::CaseInput::Reference] = QStringLiteral("FL-2026/07 rev. B");
    notes[calc::CaseInput::BreakingCurrent] = Localised("25.5");
    return notes;
}

// The page's case, calculated, with its notes; its sheet open.
sheet::SheetWindow& PageWithCase(PageId id, const QString& inputs, bool ticked) {
    ShowPage(id);
    Page& page = GetPage(id);
    FillFields(page, Localised(inputs));
    page.ControlAs<QCheckBox>("Check1")->setChecked(ticked);
    sheet::NotesOf(page).SetNotes(SomeNotes());
    CapturedReports reports;
    Click(page, "Command2");
    return sheet::OpenSheet(page);
}

// Saved through "Save as PDF…" as the user would, to path.
void SaveAsPdf(sheet::SheetWindow& sheet, const QString& path) {
    sheet::SetPdfPathChooser([path](QWidget*, const QString&) { return path; });
    sheet.SaveAsPdf();
    sheet::SetPdfPathChooser({});
}

// Drops the file on the page as a file manager does.
void Drop(Page& page, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at(700, 40);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&page, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&page, &drop);
}

// A PDF of one page of text, written with the attachments given.
QByteArray PlainPdf(const QList<std::pair<QString, QByteArray>>& attachments, const QString& mime) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        for (const auto& [name, data] : attachments) writer.addFileAttachment(name, data, mime);
        QPainter painter(&writer);
        painter.drawText(QPointF(100, 100), QStringLiteral("Minutes of the meeting"));
    }
    return bytes;
}

// A PDF of one blank page with `attached` as its one attachment, "case.csv",
// its bytes compressed; its cross-reference table exact.
QByteArray PdfWithCompressedCase(const QByteArray& attached) {
    const QByteArray zlib = qCompress(attached, 1).mid(4);  // without Qt's length prefix
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R /Names << /EmbeddedFiles << /Names [(case.csv) 4 0 R] >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>",
        "<< /Type /Filespec /F (case.csv) /EF << /F 5 0 R >> >>",
        "<< /Type /EmbeddedFile /Subtype /text#2Fcsv /Filter /FlateDecode /Length " + QByteArray::number(zlib.size()) +
            " >>\nstream\n" + zlib + "\nendstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets) pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// The PDF as it stands, written to path with `hole` NUL bytes (blanks to a
// PDF reader) before its first object: the file system stores the hole as
// nothing, so the file is as long as a scanned appendix would make it,
// without the disk it would take. The cross-reference table moves with it.
bool WriteWithHole(const QString& path, const QByteArray& pdf, qint64 hole) {
    const qsizetype xref = pdf.lastIndexOf("\nxref\n") + 1;
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    if (xref <= 0 || startxref < xref) return false;
    // Each entry in use: ten digits of offset, a blank, five of generation, " n".
    static const QRegularExpression entry(QStringLiteral("(\\d{10}) (\\d{5}) n"));
    const QString table = QString::fromLatin1(pdf.mid(xref, startxref - xref));
    qint64 first = xref;
    for (QRegularExpressionMatchIterator it = entry.globalMatch(table); it.hasNext();) {
        first = std::min(first, it.next().captured(1).toLongLong());
    }
    QString moved;
    qsizetype at = 0;
    for (QRegularExpressionMatchIterator it = entry.globalMatch(table); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        moved += table.mid(at, m.capturedStart() - at) +
                 QStringLiteral("%1 %2 n")
                     .arg(m.captured(1).toLongLong() + hole, 10, 10, QLatin1Char('0'))
                     .arg(m.captured(2));
        at = m.capturedEnd();
    }
    moved += table.mid(at) + QStringLiteral("startxref\n%1\n%%EOF\n").arg(xref + hole);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray head = pdf.left(first);
    const QByteArray objects = pdf.mid(first, xref - first);
    return file.write(head) == head.size() && file.seek(first + hole) && file.write(objects) == objects.size() &&
           file.write(moved.toLatin1()) > 0;
}

// A PDF of one blank page carrying `attached` as "case.csv", with the
// fingerprint and program a sheet records (none where empty).
QByteArray FiledPdf(const QByteArray& attached, const QString& fingerprint, const QString& program) {
    const QByteArray xmp =
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF><rdf:Description>"
        "<faultlevel:fingerprint>" +
        fingerprint.toLatin1() + "</faultlevel:fingerprint></rdf:Description></rdf:RDF></x:xmpmeta>";
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R /Metadata 6 0 R /Names << /EmbeddedFiles << /Names [(case.csv) 4 0 R] >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>",
        "<< /Type /Filespec /F (case.csv) /EF << /F 5 0 R >> >>",
        "<< /Type /EmbeddedFile /Subtype /text#2Fcsv /Length " + QByteArray::number(attached.size()) + " >>\nstream\n" +
            attached + "\nendstream",
        "<< /Type /Metadata /Subtype /XML /Length " + QByteArray::number(fingerprint.isEmpty() ? 0 : xmp.size()) +
            " >>\nstream\n" + (fingerprint.isEmpty() ? QByteArray() : xmp) + "\nendstream",
        "<< /Creator (" + program.toLatin1() + ") >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets) pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R /Info 7 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// The process's peak memory so far, in kB.
long PeakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

const QString kSingle = QStringLiteral("Text1=132;Text2=1500.5;Text3=33;Text9=10;Text7=7.25");
const QString kPair = QStringLiteral("Text1=132;Text2=2500;Text3=11;Text9=20.5;Text7=10;Text8=15;Text12=8.5");
// Stopped: a rating that is no number.
const QString kStopped = QStringLiteral("Text1=132;Text2=1500;Text3=33;Text9=ten;Text7=7.25");

}  // namespace

class PdfCaseTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("faultlevel-tests"));
        // Settings of this run alone: the same test runs at once under other
        // locales and scales, and the recent list is one file.
        QCoreApplication::setApplicationName(
            QStringLiteral("pdf_case_test-%1").arg(QCoreApplication::applicationPid()));
        QSettings().clear();
        QuietenOffscreenLimits();
        sheet::OfferSheetOnEveryPage();
        cases::OfferCasesOnEveryPage();
    }
    void cleanupTestCase() {
        QSettings().clear();
        RestoreLog();
    }
    void cleanup() {
        cases::SetOpenPathChooser({});
        sheet::SetPdfPathChooser({});
        cases::AttachCasesToSheets();
        UnloadAll();
    }

    void PdfCarriesTheCaseFile_data();
    void PdfCarriesTheCaseFile();
    void PdfOpensAsItsCase_data();
    void PdfOpensAsItsCase();
    void PdfWithoutItsCaseIsRefused_data();
    void PdfWithoutItsCaseIsRefused();
    void LongPdfOpensAsItsCase();
    void ChangedCaseOpensAndIsSaidToDiffer_data();
    void ChangedCaseOpensAndIsSaidToDiffer();
    void CaseFoundByTypeOrName_data();
    void CaseFoundByTypeOrName();
    void CaseUnpackedUpToTheLimit_data();
    void CaseUnpackedUpToTheLimit();
    void PrintToAPdfFileCarriesTheCase();
    void NoPdfWhenItsCaseWouldBeMisread();
};

void PdfCaseTest::PdfCarriesTheCaseFile_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("stopped");
    QTest::newRow("one transformer") << PageId::Form1 << kSingle << false << false;
    QTest::newRow("two transformers, ticked") << PageId::Form2 << kPair << true << false;
    QTest::newRow("three transformers' page") << PageId::Form3 << kSingle << false << false;
    QTest::newRow("a stopped case") << PageId::Form1 << kStopped << false << true;
}

void PdfCaseTest::PdfCarriesTheCaseFile() {
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    QFETCH(bool, ticked);
    QFETCH(bool, stopped);

    sheet::SheetWindow& sheet = PageWithCase(page, inputs, ticked);
    QCOMPARE(!sheet.Content().stop.isEmpty(), stopped);
    QTemporaryDir folder;
    const QString pdf = folder.filePath("Northgate 2026-12-13.pdf");
    SaveAsPdf(sheet, pdf);
    const QByteArray case_file = cases::CaseFileBytes(GetPage(page));
    QVERIFY(case_file.size() > 100);

    // Named after the PDF, as poppler lists it and saves it.
    QCOMPARE(Poppler("pdfdetach", {"-list", pdf}), QStringLiteral("1 embedded files\n1: Northgate 2026-12-13.csv\n"));
    const QString saved = folder.filePath("saved.csv");
    QVERIFY(Poppler("pdfdetach", {"-save", "1", "-o", saved, pdf}) != "<failed>");
    QCOMPARE(ReadAll(saved), case_file);
    // And as the program reads it back.
    const QByteArray bytes = ReadAll(pdf);
    const cases::PdfCase read = cases::CaseInPdf(std::string_view(bytes.constData(), bytes.size()));
    QCOMPARE(QString::fromStdString(read.error), QString());
    QCOMPARE(QByteArray::fromStdString(read.csv), case_file);
    // The fingerprint in the document's metadata too.
    const QString fingerprint = sheet.Content().fingerprint;
    QCOMPARE(fingerprint.size(), 10);
    const QString meta = Poppler("pdfinfo", {"-meta", pdf});
    QVERIFY2(meta.contains("<faultlevel:fingerprint>" + fingerprint + "</faultlevel:fingerprint>"), qPrintable(meta));
}

void PdfCaseTest::PdfOpensAsItsCase_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("how");
    QTest::newRow("one transformer, command line") << PageId::Form1 << kSingle << false << "command line";
    QTest::newRow("two transformers, Open case") << PageId::Form2 << kPair << true << "Open case";
    QTest::newRow("three transformers' page, drop") << PageId::Form3 << kSingle << true << "drop";
    QTest::newRow("a stopped case, Recent cases") << PageId::Form1 << kStopped << false << "Recent cases";
    QTest::newRow("two transformers, drop") << PageId::Form2 << kPair << false << "drop";
}

// The round trip: the case file and the PDF saved, everything closed, the PDF
// opened: the page is as the case file leaves it, and its sheet has the
// same fingerprint.
void PdfCaseTest::PdfOpensAsItsCase() {
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    QFETCH(bool, ticked);
    QFETCH(QString, how);

    QTemporaryDir folder;
    const QString csv = folder.filePath("case.csv");
    const QString pdf = folder.filePath("sheet.pdf");
    {
        sheet::SheetWindow& sheet = PageWithCase(page, inputs, ticked);
        QString error;
        QVERIFY2(cases::WriteCase(GetPage(page), csv, &error), qPrintable(error));
        SaveAsPdf(sheet, pdf);
        QVERIFY(QFileInfo::exists(pdf));
    }
    const QString fingerprint = sheet::OpenSheet(GetPage(page)).Content().fingerprint;
    UnloadAll();
    // "Prepared by" from the file, not from what this machine remembers.
    QSettings().remove("sheet/prepared_by");
    Messages messages;
    ShowPage(PageId::Form1);
    Page* from_csv = cases::OpenCase(GetPage(PageId::Form1), csv);
    QVERIFY(from_csv);
    const PageId opens_on = from_csv->Id();
    const QStringList expected = StateOf(*from_csv);
    UnloadAll();
    QSettings().remove("sheet/prepared_by");

    if (how == "Recent cases") {
        // Once opened, it is on the list, and opens from there.
        ShowPage(PageId::Form1);
        QVERIFY(cases::OpenCase(GetPage(PageId::Form1), pdf));
        UnloadAll();
        QSettings().remove("sheet/prepared_by");
    }
    ShowPage(PageId::Form1);
    Page& first = GetPage(PageId::Form1);
    if (how == "command line") {
        cases::OpenFromCommandLine({"faultlevel", pdf});
    } else if (how == "Open case") {
        cases::SetOpenPathChooser([&](QWidget*, const QString&) { return pdf; });
        emit first.OpenCaseRequested();
    } else if (how == "drop") {
        Drop(first, pdf);
    } else {
        QMenu menu;
        emit first.ContextMenuShowing(&menu);
        QMenu* recent = nullptr;
        for (QAction* action : menu.actions()) {
            if (action->menu() && action->text() == "Recent cases") recent = action->menu();
        }
        QVERIFY(recent && !recent->actions().isEmpty());
        QCOMPARE(recent->actions().front()->text(), QDir::toNativeSeparators(QFileInfo(pdf).absoluteFilePath()));
        recent->actions().front()->trigger();
    }
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join('\n')));
    QVERIFY(IsLoaded(opens_on));
    Page& opened = GetPage(opens_on);
    QCOMPARE(StateOf(opened), expected);
    QCOMPARE(cases::RecentCases().value(0), QFileInfo(pdf).absoluteFilePath());
    // Ctrl+P on the opened case: the paper's fingerprint again.
    QCOMPARE(sheet::OpenSheet(opened).Content().fingerprint, fingerprint);
}

void PdfCaseTest::PdfWithoutItsCaseIsRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");  // after "<path> cannot be opened as a case"

    const QString no_case =
        ". This PDF holds no case: it was not written by this program, or was written before "
        "cases were attached. Open its case file instead, if one was kept. ";
    const QString damaged = ". The PDF is damaged (";
    QTest::newRow("a sheet written before cases were attached") << "no attachment" << no_case;
    QTest::newRow("another program's PDF with a text attached") << "text attached" << no_case;
    QTest::newRow("a CSV attached that is no case") << "other CSV"
                                                    << ": the case it carries, line 1: the header lacks";
    QTest::newRow("cut short") << "cut short" << damaged;
    QTest::newRow("the attached file's bytes damaged") << "attachment damaged" << damaged;
    QTest::newRow("a header alone") << "header alone" << damaged;
    QTest::newRow("named .pdf, holding text") << "text named pdf" << damaged;
    QTest::newRow("named .pdf, empty") << "empty" << damaged;
    // What is wrong is the case it carries, and the advice is one a PDF allows.
    QTest::newRow("a picture attached as the case")
        << "picture attached"
        << ": the case it carries is not a case file (it is a picture): open the case file the sheet was worked out "
           "from, or a copy of the PDF as Save as PDF\u2026 wrote it.";
    QTest::newRow("a UTF-16 case attached")
        << "UTF-16 attached"
        << ": the case it carries is written in UTF-16: save it out of the PDF (pdfdetach -saveall, say), save that "
           "as UTF-8 (\u201cCSV UTF-8\u201d in a spreadsheet) and open it.";
}

void PdfCaseTest::PdfWithoutItsCaseIsRefused() {
    QFETCH(QString, kind);
    QFETCH(QString, message);

    QTemporaryDir folder;
    const QString path = folder.filePath("filed.pdf");
    if (kind == "no attachment" || kind == "cut short" || kind == "attachment damaged") {
        if (kind == "no attachment") sheet::SetCaseFileSource({});
        sheet::SheetWindow& sheet = PageWithCase(PageId::Form1, kSingle, false);
        SaveAsPdf(sheet, path);
        QByteArray bytes = ReadAll(path);
        if (kind == "cut short") {
            QVERIFY(WriteAll(path, bytes.left(bytes.size() / 3)));
        } else if (kind == "attachment damaged") {
            // The attached file's stream, as its entry in the attachment list names it.
            const QRegularExpressionMatch entry =
                QRegularExpression(QStringLiteral("/EF <</F (\\d+) 0 R>>")).match(QString::fromLatin1(bytes));
            QVERIFY(entry.hasMatch());
            const qsizetype object = bytes.indexOf("\n" + entry.captured(1).toLatin1() + " 0 obj");
            QVERIFY(object > 0);
            const qsizetype start = bytes.indexOf("stream", object) + 8;
            const qsizetype end = bytes.indexOf("endstream", start);
            QVERIFY(start > object && end > start + 8);
            for (qsizetype i = start + 2; i < end - 2; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
            QVERIFY(WriteAll(path, bytes));
        }
        UnloadAll();
    } else if (kind == "text attached") {
        QVERIFY(WriteAll(path, PlainPdf({{"minutes.txt", "Agreed: a second transformer.\n"}}, "text/plain")));
    } else if (kind == "other CSV") {
        QVERIFY(WriteAll(path, PlainPdf({{"readings.csv", "time,amps\n10:00,412\n"}}, "text/csv")));
    } else if (kind == "picture attached") {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage(8, 8, QImage::Format_RGB32).save(&buffer, "PNG");
        QVERIFY(WriteAll(path, PlainPdf({{"case.csv", png}}, "text/csv")));
    } else if (kind == "UTF-16 attached") {
        const QString text = QStringLiteral(
            "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct\n"
            "132,100,33,10,10\n");
        QByteArray utf16 = "\xFF\xFE";
        for (const QChar c : text) utf16 += QByteArray(reinterpret_cast<const char*>(&c), 2);
        QVERIFY(WriteAll(path, PlainPdf({{"case.csv", utf16}}, "text/csv")));
    } else if (kind == "header alone") {
        QVERIFY(WriteAll(path, "%PDF-1.4\n"));
    } else if (kind == "text named pdf") {
        QVERIFY(WriteAll(path, "Minutes of the meeting\n"));
    } else {
        QVERIFY(WriteAll(path, ""));
    }

    ShowPage(PageId::Form2);
    Page& page = GetPage(PageId::Form2);
    FillFields(page, Localised(kPair));
    const QStringList before = StateOf(page);
    const QStringList recent = cases::RecentCases();
    Messages messages;
    StandardErrorCatcher standard_error;
    QCOMPARE(cases::OpenCase(page, path), nullptr);
    QCOMPARE(QString::fromUtf8(standard_error.Caught()), QString());
    QCOMPARE(messages.shown.size(), 1);
    const QString shown = messages.shown.front();
    QVERIFY2(shown.startsWith("Open case: " + path + " cannot be opened as a case" + message), qPrintable(shown));
    QVERIFY2(shown.endsWith("Nothing on the page was changed."), qPrintable(shown));
    QCOMPARE(StateOf(page), before);
    QCOMPARE(cases::RecentCases(), recent);
}

void PdfCaseTest::CaseFoundByTypeOrName_data() {
    QTest::addColumn<QStringList>("names");  // the attachments, in the order written
    QTest::addColumn<QString>("type");       // every attachment's
    QTest::addColumn<int>("found");          // which is the case; -1: none
    QTest::newRow("the type, another name") << QStringList{"case"} << "text/csv" << 0;
    QTest::newRow("the name, another type") << QStringList{"Case.CSV"} << "application/octet-stream" << 0;
    QTest::newRow("a note beside it") << QStringList{"a note.txt", "b case.csv"} << "application/octet-stream" << 1;
    QTest::newRow("neither") << QStringList{"case.txt"} << "text/plain" << -1;
}

// The case is the attachment of type text/csv, else the one named "*.csv".
void PdfCaseTest::CaseFoundByTypeOrName() {
    QFETCH(QStringList, names);
    QFETCH(QString, type);
    QFETCH(int, found);
    const QByteArray case_file = "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct\n132,100,33,10,10\n";
    QList<std::pair<QString, QByteArray>> attachments;
    for (int i = 0; i < names.size(); ++i) {
        attachments.append({names[i], i == found ? case_file : QByteArray("Agreed.\n")});
    }
    const QByteArray pdf = PlainPdf(attachments, type);
    const cases::PdfCase read = cases::CaseInPdf(std::string_view(pdf.constData(), pdf.size()));
    QCOMPARE(QByteArray::fromStdString(read.csv), found >= 0 ? case_file : QByteArray());
    QCOMPARE(read.error.empty(), found >= 0);
}

void PdfCaseTest::CaseUnpackedUpToTheLimit_data() {
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<bool>("read");
    const auto limit = static_cast<qsizetype>(cases::kMaxAttachedCaseBytes);
    QTest::newRow("a small case") << qsizetype{80} << true;
    QTest::newRow("at the limit") << limit << true;
    QTest::newRow("a byte beyond it") << limit + 1 << false;
}

// A small PDF may carry a file that unpacks to far more than memory holds:
// unpacked up to the limit the window reads, and refused beyond.
void PdfCaseTest::CaseUnpackedUpToTheLimit() {
    QFETCH(qsizetype, size);
    QFETCH(bool, read);
    const QByteArray attached(size, '7');
    const QByteArray pdf = PdfWithCompressedCase(attached);
    QVERIFY(pdf.size() < size / 100 + 1000);
    const cases::PdfCase found = cases::CaseInPdf(std::string_view(pdf.constData(), pdf.size()));
    QCOMPARE(found.csv.size(), read ? static_cast<std::size_t>(size) : 0);
    QVERIFY(!read || QByteArray::fromStdString(found.csv) == attached);
    QCOMPARE(QString::fromStdString(found.error),
             read ? QString()
                  : QStringLiteral("The case the PDF carries is larger than 64 MB, too large for the window. Run "
                                   "faultlevel-batch on the case file itself, or on the case saved out of the PDF "
                                   "(pdfdetach -saveall, say)."));
}

// "Print to file" writes the PDF as Save as PDF does: its information, the
// paper the dialog chose, and the case.
void PdfCaseTest::PrintToAPdfFileCarriesTheCase() {
    sheet::SheetWindow& sheet = PageWithCase(PageId::Form2, kPair, false);
    QTemporaryDir folder;
    const QString path = folder.filePath("printed.pdf");
    bool asked = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        asked = true;
        dialog->printer()->setOutputFileName(path);
        dialog->printer()->setPageOrientation(QPageLayout::Landscape);
        dialog->printer()->setPageSize(QPageSize(QPageSize::A4));
        dialog->done(QDialog::Accepted);
    });
    sheet.Print();
    QVERIFY(asked);
    QCOMPARE(Poppler("pdfdetach", {"-list", path}), QStringLiteral("1 embedded files\n1: printed.csv\n"));
    const QString saved = folder.filePath("saved.csv");
    QVERIFY(Poppler("pdfdetach", {"-save", "1", "-o", saved, path}) != "<failed>");
    QCOMPARE(ReadAll(saved), cases::CaseFileBytes(GetPage(PageId::Form2)));
    const QString info = Poppler("pdfinfo", {path});
    QVERIFY2(info.contains("Title:           " + sheet::PdfTitle(sheet.Content()) + "\n"), qPrintable(info));
    QVERIFY2(info.contains("Creator:         " + sheet.Content().program + "\n"), qPrintable(info));
    QVERIFY2(info.contains("Page size:       842 x 595 pts (A4)"), qPrintable(info));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), (QStringList{"printed.pdf", "saved.csv"}));
}

// Under a comma locale the page refuses "1.500", which the case file would
// read as 1.5: the PDF, which must carry its case, is not written, and no file
// name is asked for.
void PdfCaseTest::NoPdfWhenItsCaseWouldBeMisread() {
    if (calc::LocaleDecimalSeparator() != ",") QSKIP("a comma locale's case: run as pdf_case_test_de_DE");
    sheet::SheetWindow& sheet = PageWithCase(PageId::Form1, kSingle, false);
    FillFields(GetPage(PageId::Form1), "Text2=1.500");  // as typed, not localised
    QTemporaryDir folder;
    int asked = 0;
    sheet::SetPdfPathChooser([&](QWidget*, const QString&) {
        ++asked;
        return folder.filePath("misread.pdf");
    });
    {
        MessageBoxCloser closer;
        sheet.SaveAsPdf();
        QCOMPARE(asked, 0);
        QCOMPARE(closer.texts.size(), 1);
        QVERIFY2(closer.texts.front().startsWith("The PDF was not saved, as the case it carries could not be "
                                                 "written: \u201c1.500\u201d in "),
                 qPrintable(closer.texts.front()));
    }
    QString error;
    QVERIFY(!sheet.WritePdf(folder.filePath("direct.pdf"), &error));
    QVERIFY2(error.startsWith("The PDF was not saved"), qPrintable(error));
    QVERIFY(QDir(folder.path()).isEmpty());
}

// A filed sheet with a scanned appendix runs to hundreds of megabytes; its
// case is a few hundred bytes. Only what leads to the case is read: the file
// opens as its case, and the process does not grow by the file's length.
void PdfCaseTest::LongPdfOpensAsItsCase() {
    QTemporaryDir folder;
    const QString saved = folder.filePath("sheet.pdf");
    SaveAsPdf(PageWithCase(PageId::Form2, kPair, true), saved);
    UnloadAll();
    // As the PDF of ordinary length opens; "Prepared by" from the file, not
    // from what this machine remembers.
    QSettings().remove("sheet/prepared_by");
    ShowPage(PageId::Form1);
    Page* as_saved = cases::OpenCase(GetPage(PageId::Form1), saved);
    QVERIFY(as_saved);
    const QStringList expected = StateOf(*as_saved);
    UnloadAll();
    QSettings().remove("sheet/prepared_by");
    const QString path = folder.filePath("sheet with appendix.pdf");
    constexpr qint64 kHole = qint64{300} << 20;
    QVERIFY(WriteWithHole(path, ReadAll(saved), kHole));
    QVERIFY(QFileInfo(path).size() > kHole);

    const long before = PeakKb();
    Messages messages;
    ShowPage(PageId::Form1);
    Page* opened = cases::OpenCase(GetPage(PageId::Form1), path);
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join('\n')));
    QVERIFY(opened);
    QCOMPARE(opened->Id(), PageId::Form2);
    QCOMPARE(StateOf(*opened), expected);
    QVERIFY2(PeakKb() - before < 100 * 1024, qPrintable(QString::number(PeakKb() - before)));
}

void PdfCaseTest::ChangedCaseOpensAndIsSaidToDiffer_data() {
    QTest::addColumn<QString>("source");   // the source level the attached case holds
    QTest::addColumn<QString>("program");  // the program the PDF records
    QTest::addColumn<bool>("recorded");    // a fingerprint is recorded
    QTest::addColumn<bool>("said");
    const QString program = sheet::ProgramAndVersion();
    QTest::newRow("the case as filed") << "1500.5" << program << true << false;
    QTest::newRow("its source level changed") << "1600" << program << true << true;
    // Another version's fingerprint of the same case is another.
    QTest::newRow("changed, filed by another version") << "1600"
                                                       << "Fault Level 0.9.0" << true << false;
    QTest::newRow("changed, no fingerprint recorded") << "1600" << program << false << false;
}

// The case a PDF carries whose fingerprint is not the one the PDF records was
// changed after the sheet was saved: it opens (nothing is lost), and the user
// is told, with both fingerprints.
void PdfCaseTest::ChangedCaseOpensAndIsSaidToDiffer() {
    QFETCH(QString, source);
    QFETCH(QString, program);
    QFETCH(bool, recorded);
    QFETCH(bool, said);
    sheet::SheetWindow& sheet = PageWithCase(PageId::Form1, kSingle, false);
    const QString filed = sheet.Content().fingerprint;
    QByteArray case_file = cases::CaseFileBytes(GetPage(PageId::Form1));
    const QByteArray typed = ",1500.5,";
    QVERIFY(case_file.contains(typed));
    case_file.replace(typed, "," + source.toLatin1() + ",");
    UnloadAll();
    QTemporaryDir folder;
    const QString path = folder.filePath("filed.pdf");
    QVERIFY(WriteAll(path, FiledPdf(case_file, recorded ? filed : QString(), program)));

    Messages messages;
    ShowPage(PageId::Form2);
    Page* opened = cases::OpenCase(GetPage(PageId::Form2), path);
    QVERIFY(opened);
    QCOMPARE(opened->Text("Text2"), Localised(source));
    const QString now = sheet::CaseFingerprint(*opened);
    QCOMPARE(now == filed, source == "1500.5");
    const QStringList expected =
        said ? QStringList{"Open case: " + path +
                           " is open, but the case it carries differs from the sheet it was "
                           "filed with: the sheet has fingerprint " +
                           filed + ", the case " + now +
                           ". The case was changed after the sheet was saved; check its inputs before relying on "
                           "either."}
             : QStringList{};
    QCOMPARE(messages.shown, expected);
    QCOMPARE(cases::RecentCases().value(0), QFileInfo(path).absoluteFilePath());
}

QTEST_MAIN(PdfCaseTest)
#include "pdf_case_test.moc"
