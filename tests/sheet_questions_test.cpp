// The questions the sheet answers beside the fault level: the switchgear
// check, the source level's plot and table, and one transformer of a pair out
// of service; each against the page's own calculation, and left out when the
// calculation stops.

#include <QCheckBox>
#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>
#include <limits>

#include "sheet/document.h"
#include "sheet/sheet.h"
#include "tests/page_driver.h"

using namespace pages;
using namespace pages::testing;

// Registers PageId with Qt's meta-type system so it can be a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(pages::PageId)

namespace {

// Inputs for a two-transformer page, appended to other fields by the source-table,
// unplaceable-plot and ignored-source tests so they all run the same pair.
constexpr const char* kPair = "Text9=20;Text7=10;Text8=10;Text12=8";

// The page calculated by the user with these inputs and the box as given.
void Calculate(Page& page, const QString& inputs, bool ticked) {
    FillFields(page, inputs);
    page.ControlAs<QCheckBox>("Check1")->setChecked(ticked);
    // Lives until the function returns, so it spans the whole Command2 click and nothing after it.
    CapturedReports reports;
    Click(page, "Command2");
}

// Runs the page unticked first, then changes the breaking-current note; WorkOutSheet reads the
// note and the page's finished run together.
sheet::SheetContent SheetWithRating(PageId id, const QString& inputs, const QString& breaking_ka) {
    ShowPage(id);
    Page& page = GetPage(id);
    Calculate(page, inputs, false);
    // The notes are read, changed and written back whole, so any other note on the page is kept.
    sheet::CaseNotes notes = sheet::NotesOf(page).Notes();
    notes[calc::CaseInput::BreakingCurrent] = breaking_ka;
    sheet::NotesOf(page).SetNotes(notes);
    return sheet::WorkOutSheet(page);
}

// Returns "<failed>" on a missing program, a run past 30 s or a non-zero exit; that text has no
// newline, so the PDF checks fail instead of passing by accident.
QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(QStandardPaths::findExecutable(program), arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return QStringLiteral("<failed>");
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

// Each test runs one page, then works out its sheet and checks one section against what the page
// shows or against the text the sheet produces.
class SheetQuestionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // "Prepared by" is remembered in the settings: never the user's own.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("faultlevel-tests"));
        // Of this run alone: the same test runs at once under other locales
        // and scales.
        QCoreApplication::setApplicationName(
            QStringLiteral("sheet_questions_test-%1").arg(QCoreApplication::applicationPid()));
        // Starts from empty settings under this run's own name, so no earlier "Prepared by" can
        // reach the sheets.
        QSettings().clear();
        // Runs once, before any test shows a page.
        sheet::OfferSheetOnEveryPage();
        QuietenOffscreenLimits();
    }
    void cleanupTestCase() {
        // Clears, then deletes the settings file; its name carries this process's id, so only this
        // run's file goes.
        QSettings().clear();
        QFile::remove(QSettings().fileName());
        RestoreLog();
    }
    // Runs after every test function and every data row, so each row starts from freshly loaded
    // pages.
    void cleanup() { UnloadAll(); }

    // Each *_data function feeds rows to the function of the same name, which QtTest runs once per
    // row.
    void SwitchgearCheck_data();
    void SwitchgearCheck();
    void SourceTableRowsArePageRuns_data();
    void SourceTableRowsArePageRuns();
    void PlotIsStrokesAndTextInThePdf();
    void OneOutRowsAreTheOneTransformerPage();
    void StoppedCaseLeavesTheSectionsOut();
    void UnplaceablePlotIsLeftOutWithASentence_data();
    void UnplaceablePlotIsLeftOutWithASentence();
    void PlotOfExtremeValuesDrawsNothing_data();
    void PlotOfExtremeValuesDrawsNothing();
    void IgnoredSourceRowsShowTheSource_data();
    void IgnoredSourceRowsShowTheSource();
};

void SheetQuestionsTest::SwitchgearCheck_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<QString>("rating");
    QTest::addColumn<QString>("duty");     // "" when the rating is refused
    // Checked with contains, so a row may give only part of a long verdict or refusal.
    QTest::addColumn<QString>("verdict");  // or the refusal's words
    // One transformer: I = 0.874798796276856 kA.
    QTest::newRow("within") << PageId::Form1 << "Text9=10;Text7=10"
                            << "25"
                            << "3.49919518510742"
                            << "within rating on IEC 60909, margin 24.0761920739816: the breaking duty decides";
    // The margins show that the value compared against the rating is about 0.923808 kA (25 −
    // 24.0762). So a rating equal to the page's own current is still exceeded, by 0.0490, although
    // the duty is exactly 100 %.
    QTest::newRow("exactly at") << PageId::Form1 << "Text9=10;Text7=10"
                                << "0.874798796276856"
                                << "100"
                                << "exceeds rating on IEC 60909 by 0.049009129741504: the breaking duty decides";
    // Duty 0.874798796276856 / 0.5 × 100 = 174.96 %; excess 0.923808 − 0.5 = 0.423808.
    QTest::newRow("above") << PageId::Form1 << "Text9=10;Text7=10"
                           << "0.5"
                           << "174.959759255371"
                           << "exceeds rating on IEC 60909 by 0.42380792601836: the breaking duty decides";
    // Two transformers: the total, 1.31219819441528 kA.
    QTest::newRow("pair, the total") << PageId::Form2 << "Text9=20;Text7=10;Text8=10;Text12=10"
                                     << "1.3"
                                     << "100.938322647329"
                                     << "exceeds rating on IEC 60909 by 0.04833273567308: the breaking duty decides";
    // The same input as the next row; this one checks the refusal's opening, the next one its
    // closing advice.
    QTest::newRow("not a number") << PageId::Form1 << "Text9=10;Text7=10"
                                  << "25 kA"
                                  << ""
                                  << "\u201c25 kA\u201d holds no number: type";
    // The advice a field of the page gets, where it helps.
    QTest::newRow("unit typed") << PageId::Form1 << "Text9=10;Text7=10"
                                << "25 kA"
                                << ""
                                << "or leave the field empty for no check. Only the number goes in the field: the "
                                   "unit is fixed beside it.";
    // The test expects "." as the decimal separator, so a comma leaves the rating unread and the
    // refusal names both separators.
    QTest::newRow("other separator")
        << PageId::Form1 << "Text9=10;Text7=10"
        << "12,5"
        << ""
        << "holds no number: type the switchgear's rated short-circuit breaking current in kA, a positive number "
           "such as 25, or leave the field empty for no check. This computer's settings use \u201c.\u201d as the "
           "decimal separator, not \u201c,\u201d.";
    // 1e999 is beyond a double's range, so it is refused as too large rather than as not a number.
    QTest::newRow("too large") << PageId::Form1 << "Text9=10;Text7=10"
                               << "1e999"
                               << ""
                               << "\u201c1e999\u201d is too large to calculate with: type";
    // Zero and negative ratings are refused with the same words.
    QTest::newRow("zero") << PageId::Form1 << "Text9=10;Text7=10"
                          << "0"
                          << ""
                          << "\u201c0\u201d is zero or negative";
    QTest::newRow("negative") << PageId::Form1 << "Text9=10;Text7=10"
                              << "-3"
                              << ""
                              << "\u201c-3\u201d is zero or negative";
}

void SheetQuestionsTest::SwitchgearCheck() {
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    QFETCH(QString, rating);
    QFETCH(QString, duty);
    QFETCH(QString, verdict);
    const sheet::SheetContent content = SheetWithRating(page, inputs, rating);
    // True even when the rating is refused: the section still appears, with words in place of a
    // table.
    QVERIFY(content.switchgear_asked);
    const QString text = sheet::SheetPlainText(content);
    QVERIFY(text.contains("\nSwitchgear check\n"));
    // An empty duty marks a refused rating: no table rows, and the reason is in the joined words.
    if (duty.isEmpty()) {
        QVERIFY(content.switchgear.rows.isEmpty());
        QVERIFY2(content.switchgear_words.join(' ').contains(verdict), qPrintable(content.switchgear_words.join(' ')));
        return;
    }
    // The current as the page shows it.
    QCOMPARE(content.switchgear.rows.value(0).value(1), GetPage(page).Text("Text5"));
    QCOMPARE(content.switchgear.rows.value(1).value(1), rating);
    QCOMPARE(content.switchgear.rows.value(2).value(1), duty);
    // The verdict is always the table's last row, whatever rows come between.
    QCOMPARE(content.switchgear.rows.last().value(1), verdict);
    QVERIFY(content.switchgear_words.join(' ').contains("no voltage factor and no DC component"));
}

void SheetQuestionsTest::SourceTableRowsArePageRuns_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");
    QTest::newRow("one transformer") << PageId::Form1 << "Text2=250;Text9=10;Text7=10";
    QTest::newRow("two transformers") << PageId::Form2 << QString("Text2=333;") + kPair;
}

// Each row is what the page shows when the user types that source level (or
// ticks the box for the infinite one), to the digit.
void SheetQuestionsTest::SourceTableRowsArePageRuns() {
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    ShowPage(page);
    Page& shown = GetPage(page);
    Calculate(shown, inputs, false);
    const sheet::SheetContent content = sheet::WorkOutSheet(shown);
    // Four levels per sheet. The ignored-source test shows that row 3 is the infinite one.
    QCOMPARE(content.source_levels.rows.size(), 4);
    QVERIFY(content.source_plot.has_value());
    // The plot's stated point sits at the page's own fault level, parsed from Text6.
    QCOMPARE(content.source_plot->stated.y(), shown.Text("Text6").toDouble());
    for (const QStringList& row : content.source_levels.rows) {
        const bool infinite = row.value(0) == "Infinite";
        // The infinite row is re-run with the box ticked and the inputs as given. Each finite row
        // types its column-1 value into Text2, unticked.
        Calculate(shown, infinite ? inputs : inputs + ";Text2=" + row.value(1), infinite);
        QCOMPARE(row.value(2), shown.Text("Text6"));
        QCOMPARE(row.value(3), shown.Text("Text5"));
    }
}

// The plot stays strokes and text in the PDF: no picture, its axes' words
// readable.
void SheetQuestionsTest::PlotIsStrokesAndTextInThePdf() {
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    Calculate(page, "Text9=10;Text7=10", false);
    const sheet::SheetContent content = sheet::WorkOutSheet(page);
    QVERIFY(content.source_plot.has_value());
    QTemporaryDir folder;
    const QString pdf = folder.filePath("plot.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        sheet::PaintSheet(content, page.Layout(), writer);
    }
    // A failed pdfimages gives zero newlines, so this also fails when the tool is missing.
    QCOMPARE(Run("pdfimages", {"-list", pdf}).count('\n'), 2);  // the list's two header lines only
    const QString text = Run("pdftotext", {pdf, "-"});
    // Each axis label and note must come out of pdftotext as one unbroken run of text.
    for (const QString& words : {QString("Source level Ssc, MVA (logarithmic scale)"), QString("Fault level S, MVA"),
                                 QString("Source ignored: 100 MVA"), QString("Stated: Ssc = 100 MVA, S = 50 MVA")}) {
        QVERIFY2(text.contains(words), qPrintable(words));
    }
}

// Each transformer alone is what the one-transformer page shows for its
// rating and impedance on the same source; the lower is the minimum.
void SheetQuestionsTest::OneOutRowsAreTheOneTransformerPage() {
    // The same primary inputs go to both pages, so each transformer alone is compared on the same
    // source.
    const QString common = "Text1=66;Text2=400;Text3=11";
    ShowPage(PageId::Form2);
    Page& pair = GetPage(PageId::Form2);
    // The second unit's Text12=4 against the first's Text7=10 makes the two one-out levels differ,
    // so the minimum is a single row.
    Calculate(pair, common + ";Text9=20;Text7=10;Text8=10;Text12=4", false);
    const sheet::SheetContent content = sheet::WorkOutSheet(pair);
    QCOMPARE(content.one_out.rows.size(), 2);
    ShowPage(PageId::Form1);
    Page& one = GetPage(PageId::Form1);
    // The pair's Text8/Text12 become the single page's Text9/Text7 for the second transformer.
    const QStringList alone = {"Text9=20;Text7=10", "Text9=10;Text7=4"};
    QList<double> levels;
    for (int i = 0; i < 2; ++i) {
        Calculate(one, common + ";" + alone[i], false);
        const QStringList& row = content.one_out.rows[i];
        QCOMPARE(row.value(0), QStringLiteral("Transformer %1 alone").arg(i + 1));
        QCOMPARE(row.value(1), one.Text("Text6"));
        QCOMPARE(row.value(2), one.Text("Text5"));
        QCOMPARE(row.value(3), one.Text("Text4"));
        levels << one.Text("Text6").toDouble();
    }
    // On equal levels the first row is taken as the lower.
    const int lower = levels[1] < levels[0] ? 1 : 0;
    QCOMPARE(content.one_out.rows[lower].value(4), QStringLiteral("minimum with one unit out"));
    // Only one row carries the minimum note; the other's column 4 is empty.
    QCOMPARE(content.one_out.rows[1 - lower].value(4), QString());
    // The words quote the minimum level exactly as its row shows it, followed by " MVA".
    QVERIFY(content.one_out_words.contains(content.one_out.rows[lower].value(1) + " MVA"));
    // The one-transformer sheet has no such section.
    const sheet::SheetContent single = sheet::WorkOutSheet(one);
    QVERIFY(!sheet::SheetPlainText(single).contains("With one transformer out of service"));
}

void SheetQuestionsTest::StoppedCaseLeavesTheSectionsOut() {
    // The empty Text7 stops the pair's calculation even though a valid rating is set.
    const sheet::SheetContent content = SheetWithRating(PageId::Form2, "Text9=20;Text7=;Text8=10;Text12=8", "25");
    QVERIFY(!content.stop.isEmpty());
    QVERIFY(content.switchgear.rows.isEmpty());
    QVERIFY(content.source_levels.rows.isEmpty());
    QVERIFY(!content.source_plot.has_value());
    QVERIFY(content.one_out.rows.isEmpty());
    const QString text = sheet::SheetPlainText(content);
    for (const QString& heading : {QStringLiteral("Switchgear check"), QStringLiteral("Source level"),
                                   QStringLiteral("With one transformer out of service")}) {
        // Each heading must still stand on its own line, so the section is shown, not dropped.
        const qsizetype at = text.indexOf("\n" + heading + "\n");
        QVERIFY2(at >= 0, qPrintable(heading));
        // The section says why it is left out.
        QVERIFY2(text.mid(at, 200).contains("stopped"), qPrintable(text.mid(at, 200)));
    }
}

void SheetQuestionsTest::UnplaceablePlotIsLeftOutWithASentence_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<bool>("ticked");
    // Each row gives a level that overflows or collapses on a logarithmic axis; some may stop the
    // calculation instead.
    QTest::newRow("source 1e307") << PageId::Form1 << "Text9=10;Text7=10;Text2=1e307" << false;
    QTest::newRow("source the largest double")
        << PageId::Form1 << "Text9=10;Text7=10;Text2=1.7976931348623157e308" << false;
    QTest::newRow("rating 1.7e308 at 100 %") << PageId::Form1 << "Text9=1.7e308;Text7=100" << false;
    QTest::newRow("rating 1.7e308, source ignored") << PageId::Form3 << "Text9=1.7e308;Text7=100" << true;
    QTest::newRow("source subnormal") << PageId::Form1 << "Text9=10;Text7=10;Text2=4.9e-324" << false;
    QTest::newRow("source negative") << PageId::Form1 << "Text9=10;Text7=10;Text2=-100" << false;
    QTest::newRow("pair, source 1e307") << PageId::Form2 << QString(kPair) + ";Text2=1e307" << false;
    // 1.7e308 + 1.7e308 overflows to infinity, though each rating alone is finite.
    QTest::newRow("pair, ratings whose sum overflows")
        << PageId::Form2 << "Text9=1.7e308;Text7=100;Text8=1.7e308;Text12=100" << true;
}

// A level the plot cannot place leaves it out with a sentence; the sheet is
// still worked out, written and painted (it used to hang drawing the axes).
void SheetQuestionsTest::UnplaceablePlotIsLeftOutWithASentence() {
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    QFETCH(bool, ticked);
    ShowPage(page);
    Page& shown = GetPage(page);
    Calculate(shown, inputs, ticked);
    const sheet::SheetContent content = sheet::WorkOutSheet(shown);
    QVERIFY(!content.source_plot.has_value());
    const QString sentence = "The plot is left out";
    // Either the plot is explained away, or the whole case stopped and the stop's words stand in
    // its place.
    QVERIFY2(content.source_words.contains(sentence) || !content.stop.isEmpty(), qPrintable(content.source_words));
    if (content.stop.isEmpty()) {
        QVERIFY(sheet::SheetPlainText(content).contains(sentence));
        QVERIFY(sheet::SheetHtml(content).contains(sentence));
    }
    // With no plot there is no image at any resolution.
    QVERIFY(sheet::PlotImage(content, 96).isNull());
    QTemporaryDir folder;
    QPdfWriter writer(folder.filePath("extreme.pdf"));
    // Nothing is checked here: the test fails only if painting never returns.
    sheet::PaintSheet(content, shown.Layout(), writer);
}

void SheetQuestionsTest::PlotOfExtremeValuesDrawsNothing_data() {
    QTest::addColumn<double>("source");
    QTest::addColumn<double>("level");
    // kMax × 100 in the curve below overflows to infinity, and denorm_min / 10 underflows to zero,
    // so the curve's ends are degenerate too.
    constexpr double kMax = std::numeric_limits<double>::max();
    QTest::newRow("largest source") << kMax << 50.0;
    QTest::newRow("largest level") << 100.0 << kMax;
    QTest::newRow("infinite level") << 100.0 << std::numeric_limits<double>::infinity();
    QTest::newRow("not a number") << 100.0 << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("smallest subnormal source") << std::numeric_limits<double>::denorm_min() << 50.0;
    QTest::newRow("zero source") << 0.0 << 50.0;
    QTest::newRow("negative level") << 100.0 << -50.0;
    QTest::newRow("zero levels") << 100.0 << 0.0;
}

// Drawn from values no run would give, the plot's loops still end: each axis
// has a fixed number of decades and steps at most, and a plot it cannot place
// is not drawn at all.
void SheetQuestionsTest::PlotOfExtremeValuesDrawsNothing() {
    QFETCH(double, source);
    QFETCH(double, level);
    sheet::SheetContent content;
    sheet::SourcePlot plot;
    // The curve spans a factor of 1000 in source level around the stated point, at one constant
    // level.
    plot.curve = {QPointF(source / 10, level), QPointF(source, level), QPointF(source * 100, level)};
    plot.stated = QPointF(source, level);
    plot.ignored = level;
    plot.separator = ".";
    // Every row here must be refused before any axis is drawn.
    QVERIFY(!sheet::PlotCanBePlaced(plot));
    content.source_plot = plot;
    QVERIFY(sheet::PlotImage(content, 96).isNull());
    QObject owner;
    // The document is built with the plot still set, so it must handle a plot that cannot be
    // placed.
    QTextDocument* document = sheet::SheetDocument(content, GetPage(PageId::Form1).Layout(), &owner);
    // Tall enough to draw the whole document without clipping.
    QImage image(800, 4000, QImage::Format_RGB32);
    QPainter painter(&image);
    // Only the return matters: drawing must finish for every extreme row.
    document->drawContents(&painter);
}

void SheetQuestionsTest::IgnoredSourceRowsShowTheSource_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");
    QTest::newRow("one transformer") << PageId::Form1 << "Text2=250;Text9=10;Text7=10";
    QTest::newRow("two transformers") << PageId::Form2 << QString("Text2=333;") + kPair;
}

// With the box ticked every finite source level would give the page's one
// level: the rows show the level with the source (the page's run unticked),
// the infinite row the page's own, and the words say which the page gives.
void SheetQuestionsTest::IgnoredSourceRowsShowTheSource() {
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    ShowPage(page);
    Page& shown = GetPage(page);
    Calculate(shown, inputs, false);
    // The level with the source counted, taken before the box is ticked.
    const QString with_source = shown.Text("Text6");
    Calculate(shown, inputs, true);
    const QString ignored = shown.Text("Text6");
    // The two runs must differ, or the rows below could not tell which one they show.
    QVERIFY(with_source != ignored);
    const sheet::SheetContent content = sheet::WorkOutSheet(shown);
    QCOMPARE(content.source_levels.rows.size(), 4);
    // Row 1 shows the unticked page's level, not the one the ticked page gives.
    QCOMPARE(content.source_levels.rows[1].value(2), with_source);
    // Row 3 is the infinite source, whose level matches the ticked page's own.
    QCOMPARE(content.source_levels.rows[3].value(2), ignored);
    // Two finite sources still give different levels, so the rows do not collapse to the ignored
    // one.
    QVERIFY(content.source_levels.rows[0].value(2) != content.source_levels.rows[2].value(2));
    QVERIFY(content.source_plot.has_value());
    // The stated point keeps the level with the source, even with the box ticked.
    QCOMPARE(content.source_plot->stated.y(), with_source.toDouble());
    QVERIFY(content.source_words.contains("the page ignores the source"));
}

// Creates the application and runs the slots in order, initTestCase first and cleanupTestCase
// last.
QTEST_MAIN(SheetQuestionsTest)
#include "sheet_questions_test.moc"
