// The section "IEC 60909 beside this method" and the switchgear check on the
// standard's figures: each figure is the batch program's --iec column for the
// same case, to the digit; the explanation ends on I"k max; a figure the case
// lacks an input for says what it needs; the section is left out, with a
// sentence, where the standard's figures cannot be had, and the check then
// stays as this method's.

#include <QCheckBox>
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "calc/calc.h"
#include "calc/case_inputs.h"
#include "calc/catalogue.h"
#include "calc/iec60909.h"
#include "sheet/sheet.h"
#include "tests/page_driver.h"

using namespace pages;
using namespace pages::testing;

Q_DECLARE_METATYPE(pages::PageId)

namespace {

QString Separator() { return QString::fromStdString(calc::LocaleDecimalSeparator()); }

// "12.5" in the locale's own decimal separator.
QString Localised(QString text) { return text.replace('.', Separator()); }

// The page calculated by the user with these inputs.
Page& Calculated(PageId id, const QString& inputs, bool ticked = false) {
    ShowPage(id);
    Page& page = GetPage(id);
    FillFields(page, Localised(inputs));
    page.ControlAs<QCheckBox>("Check1")->setChecked(ticked);
    CapturedReports reports;
    Click(page, "Command2");
    return page;
}

// The optional inputs, "column=text;…" by the batch program's column names,
// as the sheet window would read them.
calc::IecOptions OptionsOf(const QString& optional, bool pair) {
    calc::IecOptions options;
    for (const QString& item : optional.split(';', Qt::SkipEmptyParts)) {
        const QString column = item.section('=', 0, 0);
        for (const calc::IecInput input : calc::kIecOptionalInputs) {
            if (QString::fromUtf8(calc::IecColumnName(input, pair)) != column) continue;
            const auto stop = calc::ReadIecOption(options, input, Localised(item.section('=', 1)).toStdString(),
                                                  Separator().toStdString());
            if (stop) qFatal("%s: %s", qPrintable(column), stop->advice.data());
        }
    }
    return options;
}

// The sheet of the page with its breaking current and IEC inputs.
sheet::SheetContent SheetOf(Page& page, const QString& optional, const QString& breaking_ka) {
    sheet::CaseNotes notes = sheet::NotesOf(page).Notes();
    notes[calc::CaseInput::BreakingCurrent] = Localised(breaking_ka);
    sheet::NotesOf(page).SetNotes(notes);
    sheet::SheetContent content = sheet::WorkOutSheet(page);
    content.iec = OptionsOf(optional, content.pair);
    sheet::WorkOutIec(content);
    return content;
}

// The row of a table whose first cell is `quantity`.
QStringList RowOf(const sheet::SheetTable& table, const QString& quantity) {
    for (const QStringList& row : table.rows) {
        if (row.value(0) == quantity) return row;
    }
    return {};
}

// The batch program's one row for the page's case and the optional columns,
// by column name; numbers in the locale's separator, as the sheet writes them.
QMap<QString, QString> BatchRow(Page& page, bool pair, const QString& optional, const QString& breaking_ka) {
    const bool comma = Separator() == ",";
    const QChar delimiter = comma ? ';' : ',';
    QStringList header = {"primary_kv", "source_mva", "secondary_kv"};
    QStringList fields = {"Text1", "Text2", "Text3"};
    if (pair) {
        header << "rating1_mva"
               << "impedance1_pct"
               << "rating2_mva"
               << "impedance2_pct";
        fields << "Text9"
               << "Text7"
               << "Text8"
               << "Text12";
    } else {
        header << "rating_mva"
               << "impedance_pct";
        fields << "Text9"
               << "Text7";
    }
    QStringList row;
    for (const QString& field : fields) row << page.Text(field.toUtf8().constData());
    header << "breaking_ka";
    row << Localised(breaking_ka);
    for (const QString& item : optional.split(';', Qt::SkipEmptyParts)) {
        header << item.section('=', 0, 0);
        row << Localised(item.section('=', 1));
    }
    QTemporaryDir folder;
    const QString path = folder.filePath("case.csv");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write((header.join(delimiter) + '\n' + row.join(delimiter) + '\n').toUtf8());
    file.close();
    QProcess process;
    QStringList arguments = {"--iec", "-q", path};
    if (comma) arguments.prepend("--decimal-comma");
    process.start(QStringLiteral(FAULTLEVEL_BATCH), arguments);
    if (!process.waitForFinished(30000)) return {};
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QMap<QString, QString> columns;
    if (lines.size() != 2) return columns;
    const QStringList names = lines[0].split(delimiter);
    const QStringList values = lines[1].split(delimiter);
    for (qsizetype i = 0; i < names.size(); ++i) columns[names[i]] = values.value(i);
    return columns;
}

const QString kIk = QStringLiteral("Initial current I\u2033k, kA");

}  // namespace

class SheetIecTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("faultlevel-tests"));
        QCoreApplication::setApplicationName(QStringLiteral("sheet_iec_test"));
        QuietenOffscreenLimits();
    }
    void cleanupTestCase() { RestoreLog(); }
    void cleanup() { UnloadAll(); }

    void FiguresAreTheBatchProgramsColumns_data();
    void FiguresAreTheBatchProgramsColumns();
    void VerdictIsTakenOnTheStandardsFigures_data();
    void VerdictIsTakenOnTheStandardsFigures();
    void SectionLeftOutWithASentence_data();
    void SectionLeftOutWithASentence();
};

void SheetIecTest::FiguresAreTheBatchProgramsColumns_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<QString>("optional");
    QTest::addColumn<QString>("breaking_ka");
    QTest::addColumn<QString>("ik_max");  // pinned where published; else empty
    // The manual's substation (docs/iec60909.md): the standard's 9.24 kA where this method gives 8.47.
    QTest::newRow("132/33 kV, 2 x 30 MVA at 10 %, X/R 20")
        << PageId::Form2 << "Text1=132;Text2=2500;Text3=33;Text9=30;Text7=10;Text8=30;Text12=10"
        << "xr_t1=20;xr_t2=20"
        << "25"
        << "9.24018002589441";
    QTest::newRow("one transformer, 60 Hz, DC at t_min")
        << PageId::Form1 << "Text1=33;Text2=500;Text3=11;Text9=15;Text7=10"
        << "xr_t=20;rx_source=0.05;frequency_hz=60;tk_s=0.5;t_min_s=0.05;breaker_tau_ms=60"
        << "31.5"
        << "";
    QTest::newRow("three-transformer page, every default") << PageId::Form3 << "Text9=10;Text7=10"
                                                           << ""
                                                           << ""
                                                           << "";
    QTest::newRow("low voltage, +6 %, rated ratio, minimum source")
        << PageId::Form2 << "Text1=10;Text2=100;Text3=0.4;Text9=0.4;Text7=6;Text8=0.63;Text12=4"
        << "xr_t1=12;xr_t2=8;rx_source=0.1;lv_tolerance_pct=6;hv_rated_kv=11;lv_rated_kv=0.42;source_min_mva=80;"
           "t_min_s=0.02;making_ka=60"
        << "25"
        << "";
}

void SheetIecTest::FiguresAreTheBatchProgramsColumns() {
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    QFETCH(QString, optional);
    QFETCH(QString, breaking_ka);
    QFETCH(QString, ik_max);
    Page& shown = Calculated(page, inputs);
    const sheet::SheetContent content = SheetOf(shown, optional, breaking_ka);
    const QMap<QString, QString> batch = BatchRow(shown, content.pair, optional, breaking_ka);
    QVERIFY2(batch.value("status") == "ok", qPrintable(batch.value("message")));
    const sheet::SheetTable& table = content.iec_table;

    // This method's column is the page's; the standard's columns the batch's.
    QCOMPARE(RowOf(table, kIk).value(1), shown.Text("Text5"));
    if (!ik_max.isEmpty()) QCOMPARE(RowOf(table, kIk).value(2), Localised(ik_max));
    const struct {
        const char* quantity;
        int column;  // 2 maximum, 3 minimum
        const char* batch;
    } kFigures[] = {
        {"Initial current I\u2033k, kA", 2, "iec_max_ka"},
        {"Initial current I\u2033k, kA", 3, "iec_min_ka"},
        {"Short-circuit power S\u2033k, MVA", 2, "iec_max_mva"},
        {"Short-circuit power S\u2033k, MVA", 3, "iec_min_mva"},
        {"Symmetrical breaking current I_b, kA", 2, "iec_max_ka"},
        {"Peak factor \u03ba", 2, "kappa"},
        {"Peak current i_p, kA", 2, "ip_ka"},
        {"Thermal equivalent current I_th, kA", 2, "ith_ka"},
        {"DC time constant \u03c4, ms", 2, "tau_ms"},
        {"DC component at t_min, % of \u221a2 I_b", 2, "idc_pct"},
        {"Asymmetrical breaking current at t_min, kA", 2, "ib_asym_ka"},
    };
    for (const auto& figure : kFigures) {
        const QString cell = RowOf(table, QString::fromUtf8(figure.quantity)).value(figure.column);
        const QString column = batch.value(figure.batch);
        // A figure the batch leaves empty says on the sheet what it needs.
        if (column.isEmpty()) {
            QVERIFY2(cell.startsWith("needs "), qPrintable(QString(figure.batch) + ": " + cell));
        } else {
            QVERIFY2(cell == column, qPrintable(QString(figure.batch) + ": " + cell + " against " + column));
        }
    }
    if (content.pair) {
        QCOMPARE(RowOf(table, "Initial current with one unit out, the lower, kA").value(3),
                 batch.value("iec_min_one_out_ka"));
    }
    // The explanation starts from the page's current and ends on I"k max.
    QCOMPARE(RowOf(table, "1. this method as the page shows it").value(1), shown.Text("Text5"));
    QCOMPARE(table.rows.last().value(0), QStringLiteral("7. c_max on the voltage"));
    QCOMPARE(table.rows.last().value(2), batch.value("iec_max_ka"));

    // The switchgear check's duties are the batch's too, and so is the verdict.
    if (breaking_ka.isEmpty()) {
        QVERIFY(!content.switchgear_asked);
        return;
    }
    QCOMPARE(RowOf(content.switchgear, "Breaking duty, 100 \u00d7 I_b / rating").value(1), batch.value("iec_duty_pct"));
    const QString making = RowOf(content.switchgear, "Making duty, 100 \u00d7 i_p / making current").value(1);
    if (!batch.value("making_duty_pct").isEmpty()) QCOMPARE(making, batch.value("making_duty_pct"));
    const QString verdict = content.switchgear.rows.last().value(1);
    const QString word = batch.value("iec_duty") == "close" ? "close to the rating" : batch.value("iec_duty");
    QVERIFY2(verdict.startsWith(word), qPrintable(verdict + " against " + batch.value("iec_duty")));
}

void SheetIecTest::VerdictIsTakenOnTheStandardsFigures_data() {
    QTest::addColumn<QString>("optional");
    QTest::addColumn<QString>("breaking_ka");
    QTest::addColumn<QString>("verdict");  // the last row's words, "." for the locale's separator
    // The substation: without X/R, I_b = 9.24644128385443 kA and no peak;
    // with X/R 20, I_b = 9.24018002589441 kA and i_p = 24.008633385289 kA.
    QTest::newRow("breaking decides, within")
        << ""
        << "40"
        << "within rating on IEC 60909, margin 30.7535587161456: the breaking duty decides";
    QTest::newRow("making decides, within")
        << "xr_t1=20;xr_t2=20"
        << "40"
        << "within rating on IEC 60909, margin 75.991366614711: the making duty decides";
    QTest::newRow("above 90 %: close")
        << ""
        << "10"
        << "close to the rating on IEC 60909, margin 0.7535587161456: the breaking duty decides, above 90 %; a full "
           "study should confirm the switchgear";
    QTest::newRow("making decides, exceeds")
        << "xr_t1=20;xr_t2=20;making_ka=20"
        << "40"
        << "exceeds rating on IEC 60909 by 4.008633385289: the making duty decides";
    // This method's duty is 94 %, within; the standard's exceeds.
    QTest::newRow("breaking decides, exceeds")
        << ""
        << "9"
        << "exceeds rating on IEC 60909 by 0.24644128385443: the breaking duty decides";
    // The DC component at 10 ms, 82.7 %, above the breaker's 80.1 %: the
    // asymmetrical duty, 94.1 %, passes the breaking duty, 92.4 %.
    QTest::newRow("asymmetrical decides")
        << "xr_t1=20;xr_t2=20;t_min_s=0.01;making_ka=100"
        << "10"
        << "close to the rating on IEC 60909, margin 0.8905460051385: the asymmetrical breaking duty decides, above "
           "90 %; a full study should confirm the switchgear";
}

// The verdict is the largest duty's on the standard's figures, and names it.
void SheetIecTest::VerdictIsTakenOnTheStandardsFigures() {
    QFETCH(QString, optional);
    QFETCH(QString, breaking_ka);
    QFETCH(QString, verdict);
    Page& page = Calculated(PageId::Form2, "Text1=132;Text2=2500;Text3=33;Text9=30;Text7=10;Text8=30;Text12=10");
    const sheet::SheetContent content = SheetOf(page, optional, breaking_ka);
    const sheet::SheetTable& check = content.switchgear;
    // This method's comparison stands first, as before.
    QCOMPARE(check.rows.value(0).value(1), page.Text("Text5"));
    QCOMPARE(check.rows.value(1).value(1), Localised(breaking_ka));
    QCOMPARE(check.rows.last().value(1), Localised(verdict));
    QVERIFY(content.switchgear_words.join(' ').contains("no voltage factor and no DC component"));
}

void SheetIecTest::SectionLeftOutWithASentence_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("words");
    QTest::newRow("stopped") << PageId::Form1 << "Text9=10;Text7=" << false << ""
                             << QString::fromStdString(calc::Say(calc::Said::IecLeftOutStopped));
    QTest::newRow("source ignored") << PageId::Form2 << "Text9=20;Text7=10;Text8=10;Text12=8" << true << ""
                                    << "Left out: \u201cIgnore Source Impedance\u201d is ticked";
    QTest::newRow("an optional input refused")
        << PageId::Form1 << "Text9=10;Text7=10" << false
        << "\u201c50 Hz\u201d: Type the number alone, without its unit."
        << "Left out until this optional input is mended: \u201c50 Hz\u201d: Type the number alone, without its unit.";
    // The page computes with a negative impedance; the standard does not.
    QTest::newRow("a page input the standard refuses") << PageId::Form1 << "Text9=10;Text7=-10" << false << ""
                                                       << "Left out: IEC 60909 cannot use \u201cTransformer "
                                                          "impedance\u201d as typed. Type a number greater than zero.";
}

void SheetIecTest::SectionLeftOutWithASentence() {
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    QFETCH(bool, ticked);
    QFETCH(QString, problem);
    QFETCH(QString, words);
    Page& shown = Calculated(page, inputs, ticked);
    sheet::CaseNotes notes = sheet::NotesOf(shown).Notes();
    notes[calc::CaseInput::BreakingCurrent] = "25";
    sheet::NotesOf(shown).SetNotes(notes);
    sheet::SheetContent content = sheet::WorkOutSheet(shown);
    if (!problem.isEmpty()) content.iec_problem = problem;
    sheet::WorkOutIec(content);
    QVERIFY(content.iec_table.rows.isEmpty());
    QVERIFY2(content.iec_words.join(' ').startsWith(words), qPrintable(content.iec_words.join(' ')));
    const QString text = sheet::SheetPlainText(content);
    QVERIFY(text.contains("\nIEC 60909 beside this method\n" + content.iec_words.first()));
    // The check stays as this method's: four rows, its own verdict.
    if (content.stop.isEmpty()) {
        QCOMPARE(content.switchgear.rows.size(), 4);
        QVERIFY(content.switchgear.rows.last().value(1).startsWith("within rating, margin"));
    }
}

QTEST_MAIN(SheetIecTest)
#include "sheet_iec_test.moc"
