// One fingerprint for one case wherever it is written: the core's SHA-256
// against Qt's, and the sheet's fingerprint against the case file's column
// and faultlevel-batch --fingerprint's, typed under this run's locale (run
// again under a comma locale).

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "calc/calc.h"
#include "calc/sha256.h"
#include "cases/cases.h"
#include "sheet/case_notes.h"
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

// The fields of a one-row CSV file's column, by the header's name.
QByteArray FieldOf(const QByteArray& csv, const QByteArray& column, char delimiter = ',') {
    const QList<QByteArray> lines = csv.split('\n');
    if (lines.size() < 2) return "<no row>";
    const qsizetype at = lines[0].split(delimiter).indexOf(column);
    // The fields up to the fingerprint are plain: numbers, names without the delimiter.
    return at < 0 ? QByteArray("<no column>") : lines[1].split(delimiter).value(at);
}

// faultlevel-batch's output on a file, or why there is none.
QByteArray BatchOutput(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(FAULTLEVEL_BATCH), arguments);
    if (!process.waitForFinished(30000)) return "<did not finish>";
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() > 1) return process.readAllStandardError();
    return process.readAllStandardOutput();
}

}  // namespace

class FingerprintAgreementTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("faultlevel-tests"));
        // Settings of this run alone: the same test runs at once under other
        // locales and scales.
        QCoreApplication::setApplicationName(
            QStringLiteral("fingerprint_agreement_test-%1").arg(QCoreApplication::applicationPid()));
        QSettings().clear();
        QuietenOffscreenLimits();
    }
    void cleanupTestCase() {
        QSettings().clear();
        QFile::remove(QSettings().fileName());
        RestoreLog();
    }
    void cleanup() {
        cases::SetMessageShower({});
        UnloadAll();
    }

    void Sha256IsQts_data();
    void Sha256IsQts();
    void EveryRecordHasTheSheetsFingerprint_data();
    void EveryRecordHasTheSheetsFingerprint();
};

void FingerprintAgreementTest::Sha256IsQts_data() {
    QTest::addColumn<int>("length");
    // Every length through three blocks: each place the padding can fall.
    for (int length = 0; length <= 200; ++length) QTest::addRow("%d bytes", length) << length;
}

void FingerprintAgreementTest::Sha256IsQts() {
    QFETCH(int, length);
    QByteArray message(length, Qt::Uninitialized);
    // Every byte value, the high ones too, differing from length to length.
    for (int i = 0; i < length; ++i) message[i] = static_cast<char>((i * 131 + length * 7) & 0xff);
    const std::string ours = calc::Sha256Hex(std::string_view(message.constData(), static_cast<std::size_t>(length)));
    QCOMPARE(QByteArray::fromStdString(ours), QCryptographicHash::hash(message, QCryptographicHash::Sha256).toHex());
}

void FingerprintAgreementTest::EveryRecordHasTheSheetsFingerprint_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");  // "." stands for this run's separator
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("breaking_ka");

    QTest::newRow("one transformer") << PageId::Form1 << "Text9=10;Text7=10" << false << "";
    QTest::newRow("one transformer, decimals") << PageId::Form1 << "Text2=3500.5;Text9=40;Text7=12.5" << false << "";
    QTest::newRow("box ticked") << PageId::Form1 << "Text9=10;Text7=10" << true << "";
    QTest::newRow("breaking current") << PageId::Form1 << "Text9=10;Text7=10" << false << "25";
    QTest::newRow("breaking current with decimals") << PageId::Form3 << "Text9=40;Text7=12.5" << true << "31.5";
    QTest::newRow("two transformers") << PageId::Form2 << "Text9=20;Text7=10;Text8=10;Text12=8.5" << false << "";
    QTest::newRow("two transformers, ticked, breaking current")
        << PageId::Form2 << "Text9=20;Text7=10;Text8=10;Text12=8.5" << true << "31.5";
    QTest::newRow("stopped") << PageId::Form1 << "Text1=0;Text9=10;Text7=10" << false << "25";
    QTest::newRow("not a number") << PageId::Form2 << "Text9=20;Text7=10 %;Text8=10;Text12=8.5" << false << "";
}

// The sheet's fingerprint is the saved case file's column, faultlevel-batch
// --fingerprint's on that file, and on it written with the decimal comma;
// the file with a stale fingerprint opens, and its page has the sheet's.
void FingerprintAgreementTest::EveryRecordHasTheSheetsFingerprint() {
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    QFETCH(bool, ticked);
    QFETCH(QString, breaking_ka);

    ShowPage(page);
    Page& p = GetPage(page);
    FillFields(p, Localised(inputs));
    p.ControlAs<QCheckBox>("Check1")->setChecked(ticked);
    sheet::CaseNotes notes;
    notes[calc::CaseInput::Project] = QStringLiteral("Harbour feeder");
    notes[calc::CaseInput::BreakingCurrent] = Localised(breaking_ka);
    sheet::NotesOf(p).SetNotes(notes);
    const QByteArray fingerprint = sheet::CaseFingerprint(p).toLatin1();
    QCOMPARE(fingerprint.size(), 10);

    QTemporaryDir folder;
    const QString path = folder.filePath("case.csv");
    QString error;
    QVERIFY2(cases::WriteCase(p, path, &error), qPrintable(error));
    const QByteArray saved = ReadAll(path);
    QCOMPARE(FieldOf(saved, "fingerprint"), fingerprint);
    // The fingerprint after the answers, before status.
    QVERIFY2(saved.left(saved.indexOf('\n')).endsWith(",fingerprint,status,message"), saved.constData());

    const QByteArray batch = BatchOutput({"--fingerprint", path});
    QCOMPARE(FieldOf(batch, "fingerprint"), fingerprint);
    QCOMPARE(batch, saved);
    // Its inputs as a spreadsheet under a comma locale writes them: ";"
    // between the columns, "," in the numbers.
    const QList<QByteArray> lines = saved.split('\n');
    const qsizetype input_count = lines[0].split(',').indexOf("fault_mva");
    QByteArray row = lines[1].split(',').mid(0, input_count).join(';');
    row.replace('.', ',');
    const QByteArray comma = lines[0].split(',').mid(0, input_count).join(';') + '\n' + row + '\n';
    const QString comma_path = folder.filePath("comma.csv");
    QVERIFY(WriteAll(comma_path, comma));
    QCOMPARE(FieldOf(BatchOutput({"--decimal-comma", "--fingerprint", comma_path}), "fingerprint", ';'), fingerprint);

    // The fingerprint is derived: a stale one is never read.
    QByteArray stale = saved;
    stale.replace(fingerprint, "0000000000");
    QVERIFY(WriteAll(path, stale));
    UnloadAll();
    QStringList shown;
    cases::SetMessageShower([&](QWidget*, const QString& title, const QString& text) { shown << title + ": " + text; });
    ShowPage(PageId::Form1);
    Page* opened = cases::OpenCase(GetPage(PageId::Form1), path);
    QVERIFY2(shown.isEmpty(), qPrintable(shown.join('\n')));
    QVERIFY(opened != nullptr);
    QCOMPARE(sheet::CaseFingerprint(*opened).toLatin1(), fingerprint);
}

QTEST_MAIN(FingerprintAgreementTest)
#include "fingerprint_agreement_test.moc"
