// Case files: a round trip on each page, the file against faultlevel-batch's
// own output, a row of a screening, bad files leaving the page as it was, the
// command line, a drop, and the recent list.

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include "batch/answers.h"
#include "batch/csv_cases.h"
#include "calc/calc.h"
#include "calc/case_inputs.h"
#include "calc/catalogue.h"
#include "calc/iec60909.h"
#include "calc/quantities.h"
#include "cases/cases.h"
#include "cases/chooser.h"
#include "cases/file.h"
#include "csv/csv.h"
#include "sheet/case_notes.h"
#include "sheet/sheet.h"
#include "tests/page_driver.h"
#include "tests/read_only_file.h"

using namespace pages;
using namespace pages::testing;

// Lets PageId be held in a QVariant, which QTest::addColumn and QFETCH need for the page columns
// of the data rows below.
Q_DECLARE_METATYPE(pages::PageId)

namespace {

// Numbers as this run types them: the test rows are written with ".".
QString Localised(QString text) { return text.replace('.', QString::fromStdString(calc::LocaleDecimalSeparator())); }

// What a page holds that a case file carries, or a bad file must leave alone.
struct PageState {
    QStringList texts;  // every input field, "name=text"
    // Whether the page's Check1 box is ticked; a case file carries it, so a round trip must give
    // it back.
    bool ticked = false;
    // Whether results are on view; a case file never carries them, so an opened page always
    // compares with this false.
    bool results = false;
    // The sheet's notes for the page; operator== compares only the six title-block inputs it
    // lists, so IEC inputs held here are not part of equality.
    sheet::CaseNotes notes;
    // Whether the page window is shown; an opened case must show its page, and a bad file must not
    // hide or show one.
    bool visible = false;

    // Compares each field; the notes are compared input by input because only the title-block
    // inputs matter to these tests, not every note the sheet can hold.
    bool operator==(const PageState& other) const {
        const auto same_notes = [](const sheet::CaseNotes& a, const sheet::CaseNotes& b) {
            using calc::CaseInput;
            // Only these six inputs are checked: Project, Location, Prepared by, Checked by,
            // Reference and the breaking current SomeNotes fills in.
            for (const CaseInput input : {CaseInput::Project, CaseInput::Location, CaseInput::PreparedBy,
                                          CaseInput::CheckedBy, CaseInput::Reference, CaseInput::BreakingCurrent}) {
                if (a[input] != b[input]) return false;
            }
            return true;
        };
        return texts == other.texts && ticked == other.ticked && results == other.results &&
               same_notes(notes, other.notes) && visible == other.visible;
    }
};

// Collects the page's inputs in table order as "name=text", so comparing two lists also checks
// that no two fields were swapped.
PageState StateOf(Page& page) {
    PageState state;
    // Form2 is the only page with two transformers; Form1 and Form3 both read from the
    // single-transformer table, which is why a three-transformer case compares with a
    // one-transformer page.
    const calc::CalculationTable& table =
        page.Id() == PageId::Form2 ? calc::kParallelPairTable : calc::kSingleTransformerTable;
    for (const calc::QuantityRow& row : table.Rows()) {
        // Result rows are written by a calculation, not typed, so they are no part of what a case
        // holds.
        if (row.result) continue;
        // Built from data() with the size, so the control's name needs no terminating null.
        const QString name = QString::fromUtf8(row.control.data(), static_cast<qsizetype>(row.control.size()));
        state.texts << name + "=" + page.Text(row.control);
    }
    state.ticked = page.ControlAs<QCheckBox>("Check1")->isChecked();
    state.results = page.ResultsVisible();
    state.notes = sheet::NotesOf(page).Notes();
    state.visible = page.isVisible();
    return state;
}

// Returns a marker instead of empty bytes on failure, so a comparison with expected content fails
// visibly rather than matching an empty expectation.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// True only when the file opened and every byte went out; a short write counts as a failure.
bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// faultlevel-batch's output on a file, with its exit status.
QByteArray BatchOutput(const QString& path, int* status) {
    // FAULTLEVEL_BATCH is a macro giving the batch program's path; the case file is its one
    // argument.
    QProcess process;
    process.start(QStringLiteral(FAULTLEVEL_BATCH), {path});
    // After 30 seconds the marker is returned and *status is left as the caller set it, so both
    // comparisons in the caller fail.
    if (!process.waitForFinished(30000)) return "<did not finish>";
    *status = process.exitCode();
    // Only standard output is compared; whatever the program writes to standard error is not read.
    return process.readAllStandardOutput();
}

// Messages to the user, kept instead of shown.
struct Messages {
    // The shower captures this, so a Messages must stay alive while anything can show a message;
    // the destructor takes the shower away before the object goes.
    Messages() {
        cases::SetMessageShower(
            [this](QWidget*, const QString& title, const QString& text) { shown << title + ": " + text; });
    }
    // An empty function is installed, so a message after this object is gone is no longer
    // collected into a dead list.
    ~Messages() { cases::SetMessageShower({}); }
    // Each entry is "title: text", which is why tests check prefixes such as "Open case: ".
    QStringList shown;
};

// The texts carry a double quote, a comma, a non-ASCII letter, a semicolon and a line break,
// characters a CSV writer must quote or encode for a round trip to give them back unchanged.
sheet::CaseNotes SomeNotes(const QString& breaking_ka) {
    sheet::CaseNotes notes;
    notes[calc::CaseInput::Project] = QStringLiteral("Grid \"North\", stage 2");
    notes[calc::CaseInput::Location] = QStringLiteral("Süd-Umspannwerk");
    notes[calc::CaseInput::PreparedBy] = QStringLiteral("A. Engineer");
    notes[calc::CaseInput::CheckedBy] = QStringLiteral("B; Checker");
    notes[calc::CaseInput::Reference] = QStringLiteral("FL-2026/07\nrev. B");
    notes[calc::CaseInput::BreakingCurrent] = breaking_ka;
    return notes;
}

// Finds the submenu by its text; returns null when the menu has no "Recent cases" entry, which the
// caller checks.
QMenu* RecentMenu(QMenu& menu) {
    for (QAction* action : menu.actions()) {
        if (action->menu() && action->text() == QStringLiteral("Recent cases")) return action->menu();
    }
    return nullptr;
}

}  // namespace

class CasesTest : public QObject {
    Q_OBJECT

private slots:
    // Test mode sends QSettings and QStandardPaths to test locations, away from the user's own
    // settings.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("faultlevel-tests"));
        // Settings of this run alone: the same test runs at once under other
        // locales and scales, and the recent list is one file.
        QCoreApplication::setApplicationName(QStringLiteral("cases_test-%1").arg(QCoreApplication::applicationPid()));
        // Starts from empty settings: nothing remembered ("Prepared by", the last folder, the
        // recent list) leaks in from an earlier run with the same name.
        QSettings().clear();
        QuietenOffscreenLimits();
        // Both are set once, before any test shows a page, so every page these tests open has the
        // sheet and the case actions.
        sheet::OfferSheetOnEveryPage();
        cases::OfferCasesOnEveryPage();
    }
    // Clears the settings and then removes their file, so each run's pid-named file does not stay
    // behind.
    void cleanupTestCase() {
        QSettings().clear();
        QFile::remove(QSettings().fileName());
        RestoreLog();
    }
    // Runs after each data row as well as each test: choosers set by one row are dropped and every
    // page is unloaded, so the next row starts with no page loaded.
    void cleanup() {
        cases::SetSavePathChooser({});
        cases::SetOpenPathChooser({});
        cases::SetRowChooser({});
        UnloadAll();
    }

    // Each _data function adds the rows its test of the same name fetches; QTest runs the test
    // once per row with cleanup() between.
    void RoundTripGivesTheSameCase_data();
    void RoundTripGivesTheSameCase();
    void SavedFileIsTheBatchProgramsOutput_data();
    void SavedFileIsTheBatchProgramsOutput();
    void SaveAsksWithLocationOrPageName();
    void SaveRefusesATextTheFileWouldMisread();
    void FailedSaveSaysWhyAndAsksAgain_data();
    void FailedSaveSaysWhyAndAsksAgain();
    void OpensOneRowOfAScreening();
    void OpensTheRowChosenAmongLikeNames();
    void OpensADecimalCommaScreening();
    void ChooserShowsWhatTellsRowsApart_data();
    void ChooserShowsWhatTellsRowsApart();
    void ChooserFindsTheRowToOpen_data();
    void ChooserFindsTheRowToOpen();
    void ScreeningRowNamesTheLocation_data();
    void ScreeningRowNamesTheLocation();
    void BadFileLeavesThePageAsItWas_data();
    void BadFileLeavesThePageAsItWas();
    void OpensFromCommandLineAndDrop_data();
    void OpensFromCommandLineAndDrop();
    void OfSeveralFilesOpensTheFirstAndSaysSo_data();
    void OfSeveralFilesOpensTheFirstAndSaysSo();
    void ContextMenuShowsItsKeys();
    void RecentListKeepsFiveAndDropsAVanishedFile();
    void OpeningACaseLeavesTheRememberedPreparedBy();
    void CaseInputFollowsItsRow_data();
    void CaseInputFollowsItsRow();
    void IecInputFollowsItsRow_data();
    void IecInputFollowsItsRow();
    void IecInputsRoundTrip_data();
    void IecInputsRoundTrip();
    void OpenedPageReadsItsOwnItem_data();
    void OpenedPageReadsItsOwnItem();
    void ChooserFindsInEveryColumnShown_data();
    void ChooserFindsInEveryColumnShown();
    void ChooserColumnsShowTheirTexts();
};

void CasesTest::RoundTripGivesTheSameCase_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");  // with "."
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<PageId>("opens_on");
    QTest::addColumn<QStringList>("in_file");  // numbers as the file holds them

    // Text1 is the primary voltage and Text2 the source level; 1500.5 and 7.25 have decimals, so
    // the file's "." can be checked whatever this run's locale writes.
    const QString single = "Text1=132;Text2=1500.5;Text3=33;Text9=10;Text7=7.25";
    const QString pair = "Text1=132;Text2=2500;Text3=11;Text9=20.5;Text7=10;Text8=15;Text12=8.5";
    // The numbers the file must hold with ".": the two decimal inputs, and 25.5, the breaking
    // current SomeNotes is given below.
    const QStringList single_numbers = {"1500.5", "7.25", "25.5"};
    const QStringList pair_numbers = {"20.5", "8.5", "25.5"};
    // Columns: the page filled, its inputs, the box, the page the case reopens on, and the texts
    // the file must hold.
    QTest::newRow("one transformer") << PageId::Form1 << single << false << PageId::Form1 << single_numbers;
    QTest::newRow("one transformer, ticked") << PageId::Form1 << single << true << PageId::Form1 << single_numbers;
    QTest::newRow("two transformers") << PageId::Form2 << pair << false << PageId::Form2 << pair_numbers;
    QTest::newRow("two transformers, ticked") << PageId::Form2 << pair << true << PageId::Form2 << pair_numbers;
    // The three-transformer page calculates for one: its case is one transformer's.
    QTest::newRow("three transformers") << PageId::Form3 << single << false << PageId::Form1 << single_numbers;
    QTest::newRow("three transformers, ticked") << PageId::Form3 << single << true << PageId::Form1 << single_numbers;
    // A text that is no number is kept as typed.
    QTest::newRow("texts as typed") << PageId::Form1 << "Text1=132 kV;Text2=;Text3=33;Text9=ten;Text7=1e400" << false
                                    << PageId::Form1 << QStringList{"132 kV", ",ten,1e400,", "25.5"};
}

void CasesTest::RoundTripGivesTheSameCase() {
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    QFETCH(bool, ticked);
    QFETCH(PageId, opens_on);
    QFETCH(QStringList, in_file);

    ShowPage(page);
    Page& saved = GetPage(page);
    // Localised turns "." into this run's separator, so the page reads the numbers as it would
    // from a user typing them.
    FillFields(saved, Localised(inputs));
    saved.ControlAs<QCheckBox>("Check1")->setChecked(ticked);
    sheet::NotesOf(saved).SetNotes(SomeNotes(Localised("25.5")));
    CapturedReports reports;
    // Calculating first puts results on view; the opened page must show none, which proves they
    // were not saved.
    Click(saved, "Command2");  // results on view are no part of the case
    // The expected state is what was saved, with no results and the page shown, as an opened case
    // is.
    PageState expected = StateOf(saved);
    expected.results = false;
    expected.visible = true;

    QTemporaryDir folder;
    const QString path = folder.filePath("case.csv");
    QString error;
    // WriteCase fills error on failure, and the message then names the cause.
    QVERIFY2(cases::WriteCase(saved, path, &error), qPrintable(error));
    const QByteArray bytes = ReadAll(path);
    // Each expected text must appear in the file's bytes, so a locale comma in a number fails
    // here.
    for (const QString& number : in_file) QVERIFY2(bytes.contains(number.toUtf8()), bytes.constData());
    // Unloading every page means the opened page is new and can only have its inputs from the
    // file.
    UnloadAll();

    // A fresh start: the notes, "Prepared by" too, come from the file.
    QSettings().remove("sheet/prepared_by");
    Messages messages;
    // Opening from Form1 while the case may be a pair: OpenCase returns the page it put the case
    // on, which must be opens_on.
    Page* opened = cases::OpenCase(GetPage(PageId::Form1), path);
    QVERIFY(messages.shown.isEmpty());
    QCOMPARE(opened, LoadedPage(opens_on));
    // The three-transformer page's inputs have the first page's control names.
    const PageState state = StateOf(*opened);
    // Compared on their own first, so a failure prints the two lists instead of a bare false from
    // operator==.
    QCOMPARE(state.texts, expected.texts);
    QCOMPARE(state.ticked, ticked);
    QVERIFY(state == expected);
    QVERIFY(!opened->ResultsVisible());
    // Only the case's page is shown; the page the open started from is hidden when it differs.
    for (const PageId other : {PageId::Form1, PageId::Form2, PageId::Form3}) {
        QCOMPARE(IsShown(other), other == opens_on);
    }
    // The file opened is first in the recent list, by its absolute path.
    QCOMPARE(cases::RecentCases().value(0), QFileInfo(path).absoluteFilePath());
}

// The status column is the status field of the batch row: "ok" when it calculated, else the reason
// it stopped.
void CasesTest::SavedFileIsTheBatchProgramsOutput_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<QString>("breaking_ka");
    QTest::addColumn<QString>("status");

    QTest::newRow("one transformer, within") << PageId::Form1 << "Text9=10;Text7=10"
                                             << "25"
                                             << "ok";
    QTest::newRow("one transformer, exceeds") << PageId::Form1 << "Text9=60;Text7=5"
                                              << "2.5"
                                              << "ok";
    QTest::newRow("one transformer, no check") << PageId::Form1 << "Text9=10;Text7=10"
                                               << ""
                                               << "ok";
    // A rating of zero stops the calculation with DivideByZero; the saved row still carries the
    // inputs.
    QTest::newRow("one transformer, stopped") << PageId::Form1 << "Text9=0;Text7=10"
                                              << "25"
                                              << "DivideByZero";
    // Form3 saves as a one-transformer case, and a negative breaking current is refused with
    // BadBreakingCurrent while the fault level is still worked out.
    QTest::newRow("one transformer, bad rating") << PageId::Form3 << "Text9=10;Text7=10"
                                                 << "-4"
                                                 << "BadBreakingCurrent";
    QTest::newRow("two transformers") << PageId::Form2 << "Text9=20;Text7=10;Text8=10;Text12=8.5"
                                      << "31.5"
                                      << "ok";
    // "x" in an impedance field cannot be read, so the row stops with ConversionFailed.
    QTest::newRow("two transformers, stopped") << PageId::Form2 << "Text9=20;Text7=x;Text8=10;Text12=10"
                                               << ""
                                               << "ConversionFailed";
}

void CasesTest::SavedFileIsTheBatchProgramsOutput() {
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    QFETCH(QString, breaking_ka);
    QFETCH(QString, status);

    ShowPage(page);
    Page& p = GetPage(page);
    FillFields(p, Localised(inputs));
    sheet::NotesOf(p).SetNotes(SomeNotes(Localised(breaking_ka)));
    QTemporaryDir folder;
    const QString path = folder.filePath("case.csv");
    QString error;
    QVERIFY2(cases::WriteCase(p, path, &error), qPrintable(error));
    const QByteArray bytes = ReadAll(path);
    int exit_status = -1;
    // The window writes the batch program's output format; read back as input, the batch run must
    // give the same bytes, so the two can never drift apart.
    QCOMPARE(BatchOutput(path, &exit_status), bytes);
    // The batch exits with 0 only when the row is ok; any stopped or refused row gives 1.
    QCOMPARE(exit_status, status == "ok" ? 0 : 1);
    // The status sits between commas, as a whole field of the row.
    QVERIFY2(bytes.contains("," + status.toUtf8() + ","), bytes.constData());

    // Its numbers are the page's.
    CapturedReports reports;
    Click(p, "Command2");
    // Only these two statuses leave a fault level on the page; a stopped row has none to compare.
    if (status == "ok" || status == "BadBreakingCurrent") {
        // Text6 holds the page's result in the locale's separator; it is turned back to "." to
        // match the file's numbers.
        const QString point =
            QString(p.Text("Text6")).replace(QString::fromStdString(calc::LocaleDecimalSeparator()), ".");
        QVERIFY(!point.isEmpty());
        QVERIFY2(bytes.contains(("," + point + ",").toUtf8()), bytes.constData());
    }
}

// Ctrl+S asks with the sheet's Location, else the page's name, in the folder
// last used; cancelling writes nothing.
void CasesTest::SaveAsksWithLocationOrPageName() {
    // Save as PDF offers the same name, with the date.
    const auto pdf_offered = [](Page& page) {
        QString offered;
        sheet::SetPdfPathChooser([&](QWidget*, const QString& path) {
            offered = path;
            return QString();
        });
        sheet::OpenSheet(page).SaveAsPdf();
        sheet::SetPdfPathChooser({});
        return QFileInfo(offered).fileName();
    };
    // The PDF name ends with today's date in ISO form, e.g. "Bay 3-4 2026-01-31.pdf" for a
    // Location of "Bay 3/4".
    const QString today = " " + QDate::currentDate().toString(Qt::ISODate) + ".pdf";
    QTemporaryDir folder;
    // The folder last used, in which the dialog must open.
    QSettings().setValue("cases/folder", folder.path());
    ShowPage(PageId::Form2);
    Page& page = GetPage(PageId::Form2);
    // The page must be exposed and active for the Ctrl+S key press to reach its shortcut.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.activateWindow();
    QStringList suggested;
    QString answer;
    // Records each suggested path and answers with answer; while it is empty the save counts as
    // cancelled.
    cases::SetSavePathChooser([&](QWidget*, const QString& path) {
        suggested << path;
        return answer;
    });
    QTest::keyClick(&page, Qt::Key_S, Qt::ControlModifier);
    // No Location is set, so the page's own name is offered.
    QCOMPARE(suggested.value(0), folder.filePath("two transformers in parallel.csv"));
    // The cancelled save wrote no file into the folder.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
    QCOMPARE(pdf_offered(page), "two transformers in parallel" + today);

    sheet::CaseNotes notes;
    // A "/" would name a folder in a path, so the suggested name has "-" in its place.
    notes[calc::CaseInput::Location] = QStringLiteral("Bay 3/4");
    sheet::NotesOf(page).SetNotes(notes);
    answer = folder.filePath("chosen.csv");
    QTest::keyClick(&page, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(suggested.value(1), folder.filePath("Bay 3-4.csv"));
    QCOMPARE(pdf_offered(page), "Bay 3-4" + today);
    // The chosen file holds exactly the bytes CaseFileBytes gives for the page.
    QCOMPARE(ReadAll(answer), cases::CaseFileBytes(page));
    QCOMPARE(cases::RecentCases().value(0), answer);
}

// Under a comma locale the page refuses "1.500"; the file writes numbers with
// ".", where the same text would read as 1.5: saving it as typed would make a
// number the page never showed, a thousand times too small.
void CasesTest::SaveRefusesATextTheFileWouldMisread() {
    // The check only means something where "," is the decimal separator; in a "." locale "1.500"
    // is a number the page accepts.
    if (calc::LocaleDecimalSeparator() != ",") QSKIP("a comma locale's case: run as cases_test_de_DE");
    QTemporaryDir folder;
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    // Not Localised: "1.500" is typed as it stands, the way a user would type a thousands
    // separator.
    FillFields(page, "Text9=10;Text7=10;Text2=1.500");
    const QString path = folder.filePath("misread.csv");
    cases::SetSavePathChooser([&](QWidget*, const QString&) { return path; });
    Messages messages;
    // SaveCase asks for the path first, then refuses the text; the single message must say why and
    // that nothing was saved.
    cases::SaveCase(page);
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY2(messages.shown.front().contains(
                 "\u201c1.500\u201d in \u201cSource short-circuit level, MVA\u201d is not a number "
                 "here"),
             qPrintable(messages.shown.front()));
    QVERIFY2(messages.shown.front().endsWith("Type the number with \u201c,\u201d before its decimals and with no "
                                             "thousands separator, then save again. Nothing was saved."),
             qPrintable(messages.shown.front()));
    // The chosen path was never created, and the field keeps the text typed.
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(page.Text("Text2"), QStringLiteral("1.500"));
}

// A save that fails says what is at fault (a read-only file is no lack of
// space), leaves the file there as it was, and opens the dialog again with
// the name given, to choose another.
void CasesTest::FailedSaveSaysWhyAndAsksAgain_data() {
    QTest::addColumn<bool>("read_only");  // else: the folder is missing
    QTest::addColumn<QString>("says");
    QTest::addColumn<QString>("never_says");
    QTest::newRow("read-only file") << true << "is read-only"
                                    << "free some space";
    QTest::newRow("missing folder") << false << "could not be written"
                                    << "read-only";
}

void CasesTest::FailedSaveSaysWhyAndAsksAgain() {
    QFETCH(bool, read_only);
    QFETCH(QString, says);
    QFETCH(QString, never_says);
    QTemporaryDir folder;
    // In the missing-folder row the path lies under a folder never made, so writing fails for a
    // reason other than the file.
    const QString path = read_only ? folder.filePath("kept.csv") : folder.filePath("no such folder/case.csv");
    const QByteArray before = "kept as it was\n";
    // Only the read-only row puts a file there first, whose bytes must survive the failed save.
    if (read_only) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    // Made() is only checked for the read-only row; the missing-folder row has no file to lock.
    ReadOnlyFile locked(path);
    if (read_only && !locked.Made()) QSKIP("this file system cannot make a file read-only for this user");
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    FillFields(page, "Text9=10;Text7=10");
    QStringList asked;
    // The first answer is the path that fails, the second an empty path, so the save ends after
    // offering the dialog once more.
    cases::SetSavePathChooser([&](QWidget*, const QString& suggested) {
        asked << suggested;
        return asked.size() == 1 ? path : QString();
    });
    Messages messages;
    cases::SaveCase(page);
    cases::SetSavePathChooser({});
    QCOMPARE(messages.shown.size(), 1);
    const QString& message = messages.shown.front();
    QVERIFY2(message.contains(QDir::toNativeSeparators(path)) && message.contains(says), qPrintable(message));
    QVERIFY2(!message.contains(never_says), qPrintable(message));
    // Asked twice, and the second time with the path that failed, so the user can change it.
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.value(1), path);
    if (read_only) QCOMPARE(ReadAll(path), before);
    // Hidden files count too, so a temporary file left behind by the failed write would be found;
    // the folder keeps only the original file, or stays empty.
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), read_only ? 1 : 0);
}

// A substation screened twice: the list tells the rows apart by their line,
// and the row chosen is the one that opens.
void CasesTest::OpensTheRowChosenAmongLikeNames() {
    QTemporaryDir folder;
    const QString path = folder.filePath("twice.csv");
    QVERIFY(WriteAll(path,
                     "substation,primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct\n"
                     "North,132,100,33,10,10\n"
                     "South,132,555,33,10,10\n"
                     "North,132,999,33,10,10\n"));
    QStringList offered;
    // Returns row index 2, the second North, on the file's fourth line.
    cases::SetRowChooser([&](QWidget*, const QStringList& rows) -> std::optional<int> {
        offered = rows;
        return 2;
    });
    Messages messages;
    Page* opened = cases::OpenCase(GetPage(PageId::Form1), path);
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join('\n')));
    QCOMPARE(offered, (QStringList{"North (line 2)", "South", "North (line 4)"}));
    QVERIFY(opened != nullptr);
    // 999 is the second North's source level, so the row opened is the one chosen and not the
    // first of that name.
    QCOMPARE(opened->Text("Text2"), QStringLiteral("999"));
}

// faultlevel-batch --decimal-comma writes ";" between the columns and "," in
// the numbers; the window, which has no such option, reads it as it is.
void CasesTest::OpensADecimalCommaScreening() {
    QTemporaryDir folder;
    const QString path = folder.filePath("comma.csv");
    // ignore_source is 1, which ticks Check1 on the opened page.
    QVERIFY(WriteAll(path,
                     "primary_kv;source_mva;secondary_kv;rating_mva;impedance_pct;ignore_source\n"
                     "132;2500,5;33;10;12,5;1\n"));
    Messages messages;
    Page* opened = cases::OpenCase(GetPage(PageId::Form1), path);
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join('\n')));
    QVERIFY(opened != nullptr);
    // Read from the file's "," and shown in this run's separator.
    QCOMPARE(opened->Text("Text2"), Localised("2500.5"));
    QCOMPARE(opened->Text("Text7"), Localised("12.5"));
    QVERIFY(opened->ControlAs<QCheckBox>("Check1")->isChecked());
}

// A screening's output with several rows and a name column: the list names
// each row by it, else by its line, and the chosen row opens; its results,
// duty, status and message are not read.
void CasesTest::OpensOneRowOfAScreening() {
    QTemporaryDir folder;
    const QString input = folder.filePath("screening.csv");
    // The third row's name is blank, so the list must name it by its line.
    QVERIFY(WriteAll(input,
                     "substation,primary_kv,source_mva,secondary_kv,rating1_mva,impedance1_pct,rating2_mva,"
                     "impedance2_pct,breaking_ka\n"
                     "North,132,1000,33,20,10,20,10,25\n"
                     "South,132,2500.5,11,30,12.5,15,8,\n"
                     ",66,500,11,10,7,10,7,16\n"));
    int status = -1;
    // The batch program's output, with its results, duty and status columns, is the file opened.
    const QByteArray output = BatchOutput(input, &status);
    QCOMPARE(status, 0);
    const QString path = folder.filePath("screened.csv");
    QVERIFY(WriteAll(path, output));

    ShowPage(PageId::Form1);
    // Notes put on Form2 before opening: the case replaces its Project but keeps Prepared by,
    // which no column holds.
    sheet::CaseNotes mine;
    mine[calc::CaseInput::PreparedBy] = QStringLiteral("Me");
    mine[calc::CaseInput::Project] = QStringLiteral("an earlier case");
    sheet::NotesOf(GetPage(PageId::Form2)).SetNotes(mine);
    QStringList offered;
    cases::SetRowChooser([&](QWidget*, const QStringList& rows) -> std::optional<int> {
        offered = rows;
        // Index 1 is South, a pair with an empty breaking current.
        return 1;
    });
    Messages messages;
    Page* opened = cases::OpenCase(GetPage(PageId::Form1), path);
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join('\n')));
    QCOMPARE(offered, (QStringList{"North", "South", "Line 4"}));
    QCOMPARE(opened, LoadedPage(PageId::Form2));
    // South's inputs land as rating1 in Text9, impedance1 in Text7, rating2 in Text8 and
    // impedance2 in Text12.
    QCOMPARE(StateOf(*opened).texts, (QStringList{"Text1=132", "Text2=" + Localised("2500.5"), "Text3=11", "Text9=30",
                                                  "Text7=" + Localised("12.5"), "Text8=15", "Text12=8"}));
    QVERIFY(!opened->ResultsVisible());
    QVERIFY(IsShown(PageId::Form2) && !IsShown(PageId::Form1));
    const sheet::CaseNotes& notes = sheet::NotesOf(*opened).Notes();
    QCOMPARE(notes[calc::CaseInput::Project], QString());
    // South's breaking_ka field is empty, so the note is empty too.
    QCOMPARE(notes[calc::CaseInput::BreakingCurrent], QString());
    QCOMPARE(notes[calc::CaseInput::PreparedBy], QStringLiteral("Me"));  // the file has no such column

    // Rows with no name column are named by their line; the columns of
    // --one-out are answers, not names.
    const QString pair_input = folder.filePath("pairs.csv");
    QVERIFY(WriteAll(pair_input,
                     "primary_kv,source_mva,secondary_kv,rating1_mva,impedance1_pct,rating2_mva,impedance2_pct\n"
                     "132,1000,33,20,10,20,10\n"
                     "132,1000,33,20,10,10,8\n"));
    QProcess one_out;
    // --one-out writes to path with -o, over the screening file opened above.
    one_out.start(QStringLiteral(FAULTLEVEL_BATCH), {"--one-out", pair_input, "-o", path});
    QVERIFY(one_out.waitForFinished(30000) && one_out.exitCode() == 0);
    // The output gains t1_alone_mva, a column that must not be taken for a name.
    QVERIFY(ReadAll(path).contains("t1_alone_mva"));
    // A pair opened from Form2 stays on that page, which is returned.
    QCOMPARE(cases::OpenCase(*opened, path), opened);
    QCOMPARE(offered, (QStringList{"Line 2", "Line 3"}));
    // The chooser still answers 1: the second pair, whose second impedance is 8.
    QCOMPARE(opened->Text("Text12"), QStringLiteral("8"));

    // Cancelling the choice opens nothing.
    cases::SetRowChooser([](QWidget*, const QStringList&) -> std::optional<int> { return std::nullopt; });
    const PageState before = StateOf(*opened);
    // Nothing opens when the chooser is cancelled, and the page's state is unchanged.
    QCOMPARE(cases::OpenCase(*opened, path), nullptr);
    QVERIFY(StateOf(*opened) == before);
}

// The chooser's table: the name, then only the inputs that differ from row to
// row, as the file writes them; each cell row by row, "|" between.
void CasesTest::ChooserShowsWhatTellsRowsApart_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("rows");

    // primary_kv, secondary_kv and rating_mva are alike on both rows, so they are left out of the
    // table.
    QTest::newRow("named, two inputs differ")
        << QByteArray(
               "substation,primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct\n"
               "North,132,1000,33,10,10\n"
               "South,132,2500.5,33,10,12.5\n")
        << QStringList{"substation", "source_mva", "impedance_pct"}
        << QStringList{"North|1000|10", "South|2500.5|12.5"};
    // With no input differing, only the name column stays, and the names, being the same, gain
    // their lines.
    QTest::newRow("one name twice, nothing else differs")
        << QByteArray(
               "substation,primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct\n"
               "North,132,100,33,10,10\n"
               "North,132,100,33,10,10\n")
        << QStringList{"substation"} << QStringList{"North (line 2)", "North (line 3)"};
    QTest::newRow("pairs by line, the box and the rating differ")
        << QByteArray(
               "primary_kv,source_mva,secondary_kv,rating1_mva,impedance1_pct,rating2_mva,impedance2_pct,"
               "ignore_source,breaking_ka\n"
               "132,1000,33,20,10,20,10,0,25\n"
               "\n"
               "132,1000,33,20,10,15,8,1,31.5\n")
        << QStringList{"Case", "rating2_mva", "impedance2_pct", "ignore_source", "breaking_ka"}
        << QStringList{"Line 2|20|10|0|25", "Line 4|15|8|1|31.5"};
    // Semicolons part the columns here; the quoted name keeps its ";" and the numbers their ",".
    QTest::newRow("decimal comma, a quoted name")
        << QByteArray(
               "site;primary_kv;source_mva;secondary_kv;rating_mva;impedance_pct\n"
               "\"Bay 1; east\";132;2500,5;33;10;12,5\n"
               "Bay 2;66;2500,5;11;10;12,5\n")
        << QStringList{"site", "primary_kv", "secondary_kv"} << QStringList{"Bay 1; east|132|33", "Bay 2|66|11"};
    // A control character the table keeps its texts apart with, in a field.
    QTest::newRow("a unit separator in a field")
        << QByteArray(
               "substation,primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct\n"
               "North,132,1\x1f"
               "000,33,10,10\n"
               "South,132,2500,33,10,12.5\n")
        << QStringList{"substation", "source_mva", "impedance_pct"} << QStringList{"North|1 000|10", "South|2500|12.5"};
}

void CasesTest::ChooserShowsWhatTellsRowsApart() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, rows);

    // Read from bytes, with no file, and without error for every row here.
    const cases::ReadCases read = cases::ReadCaseBytes(bytes);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    cases::CaseChooser chooser(read);
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    const QAbstractItemModel* shown = chooser.findChild<QTableView*>()->model();
    QStringList shown_headers;
    for (int column = 0; column < shown->columnCount(); ++column) {
        shown_headers << shown->headerData(column, Qt::Horizontal).toString();
    }
    QCOMPARE(shown_headers, headers);
    QStringList shown_rows;
    for (int row = 0; row < shown->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < shown->columnCount(); ++column) {
            cells << shown->index(row, column).data().toString();
        }
        shown_rows << cells.join('|');
    }
    QCOMPARE(shown_rows, rows);
    // The first row is chosen before the user picks anything.
    QCOMPARE(chooser.Chosen(), std::optional<int>(0));
}

// Typed into the filter box: the rows left, then the arrow keys and Enter
// open the row found, the file's own row however the filter moved it.
void CasesTest::ChooserFindsTheRowToOpen_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("down");       // Down presses in the filter box
    QTest::addColumn<QString>("opens");  // its source level; empty: nothing opens

    // With nothing typed, three Down presses go from North to East, whose source level is 400.
    QTest::newRow("nothing typed") << "" << QStringList{"North", "South", "Northgate", "East", "West"} << 3 << "400";
    // Matching ignores case; one Down goes from North to Northgate, 300.
    QTest::newRow("part of a name, any case") << "NORTH" << QStringList{"North", "Northgate"} << 1 << "300";
    // Only South holds 2500, in its source level.
    QTest::newRow("an input's text") << "2500" << QStringList{"South"} << 0 << "2500";
    // "e" leaves Northgate, East and West; five Down presses stop at the last row, West, 500.
    QTest::newRow("past the last row") << "e" << QStringList{"Northgate", "East", "West"} << 5 << "500";
    // With no row left, Open is disabled, Return leaves the dialog open and nothing changes on the
    // page.
    QTest::newRow("found nowhere") << "Z" << QStringList{} << 1 << "";
}

void CasesTest::ChooserFindsTheRowToOpen() {
    QFETCH(QString, typed);
    QFETCH(QStringList, left);
    QFETCH(int, down);
    QFETCH(QString, opens);

    QTemporaryDir folder;
    const QString path = folder.filePath("five.csv");
    QVERIFY(WriteAll(path,
                     "substation,primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct\n"
                     "North,132,100,33,10,10\n"
                     "South,132,2500,33,10,10\n"
                     "Northgate,132,300,33,10,10\n"
                     "East,132,400,33,10,10\n"
                     "West,132,500,33,10,10\n"));
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    // A level no row of the file has, so a page left alone still reads 7.
    FillFields(page, "Text2=7");
    QStringList shown;
    bool open_enabled = true;
    bool still_open = false;
    // The chooser runs modally inside OpenCase; a zero timer fires in its event loop, where the
    // dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* chooser = qobject_cast<cases::CaseChooser*>(QApplication::activeModalWidget());
        if (chooser == nullptr) return;
        auto* filter = chooser->findChild<QLineEdit*>();
        QTest::keyClicks(filter, typed);
        const QAbstractItemModel* rows = chooser->findChild<QTableView*>()->model();
        for (int row = 0; row < rows->rowCount(); ++row) shown << rows->index(row, 0).data().toString();
        // Down pressed in the filter box moves the table's current row, as the user would.
        for (int i = 0; i < down; ++i) QTest::keyClick(filter, Qt::Key_Down);
        open_enabled = chooser->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->isEnabled();
        QTest::keyClick(filter, Qt::Key_Return);
        still_open = chooser->isVisible();
        // Escape ends the modal dialog left open by Return, or OpenCase would never return.
        if (still_open) QTest::keyClick(filter, Qt::Key_Escape);
    });
    Messages messages;
    Page* opened = cases::OpenCase(page, path);
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join('\n')));
    QCOMPARE(shown, left);
    QCOMPARE(open_enabled, !opens.isEmpty());
    QCOMPARE(still_open, opens.isEmpty());
    if (opens.isEmpty()) {
        QCOMPARE(opened, nullptr);
        QCOMPARE(page.Text("Text2"), QStringLiteral("7"));
    } else {
        QCOMPARE(opened, &page);
        QCOMPARE(page.Text("Text2"), opens);
    }
}

// A row of a screening without a location column: its name is the sheet's
// Location, without the line that told it apart in the choice.
void CasesTest::ScreeningRowNamesTheLocation_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("location");

    const QByteArray named =
        "substation,primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct\n"
        "Beta,132,100,33,10,10\n"
        "Alpha,132,200,33,10,10\n"
        "Alpha,132,300,33,10,10\n";
    // The first row's name becomes the Location.
    QTest::newRow("named") << named << 0 << "Beta";
    QTest::newRow("a name twice") << named << 2 << "Alpha";
    // A blank name gives an empty Location, which replaces the earlier one.
    QTest::newRow("a blank name") << QByteArray(
                                         "substation,primary_kv,source_mva,secondary_kv,rating_mva,"
                                         "impedance_pct\n,132,100,33,10,10\nBeta,132,100,33,10,10\n")
                                  << 0 << "";
    QTest::newRow("no name column")
        << QByteArray(
               "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct\n132,100,33,10,10\n"
               "132,200,33,10,10\n")
        << 1 << "";
    // A location column wins over the substation's name.
    QTest::newRow("the file's location")
        << QByteArray(
               "substation,primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,location\n"
               "Alpha,132,100,33,10,10,Bay 4\nBeta,132,200,33,10,10,\n")
        << 0 << "Bay 4";
    // An empty location field gives an empty Location, not Beta's name.
    QTest::newRow("the file's empty location")
        << QByteArray(
               "substation,primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,location\n"
               "Alpha,132,100,33,10,10,Bay 4\nBeta,132,200,33,10,10,\n")
        << 1 << "";
}

void CasesTest::ScreeningRowNamesTheLocation() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, row);
    QFETCH(QString, location);

    QTemporaryDir folder;
    const QString path = folder.filePath("screened.csv");
    QVERIFY(WriteAll(path, bytes));
    ShowPage(PageId::Form1);
    // A Location set first, so the test sees it replaced, by an empty text too.
    sheet::CaseNotes earlier;
    earlier[calc::CaseInput::Location] = QStringLiteral("an earlier case");
    sheet::NotesOf(GetPage(PageId::Form1)).SetNotes(earlier);
    // Answers with the data row given, counted from 0.
    cases::SetRowChooser([row](QWidget*, const QStringList&) -> std::optional<int> { return row; });
    Messages messages;
    Page* opened = cases::OpenCase(GetPage(PageId::Form1), path);
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join('\n')));
    QVERIFY(opened != nullptr);
    QCOMPARE(sheet::NotesOf(*opened).Notes()[calc::CaseInput::Location], location);
}

void CasesTest::BadFileLeavesThePageAsItWas_data() {
    QTest::addColumn<QByteArray>("bytes");  // "<missing>", "<folder>": no such file, a folder
    QTest::addColumn<QString>("message");

    QTest::newRow("missing column")
        << QByteArray("primary_kv,source_mva,secondary_kv,rating_mva,ignore_source\n132,100,33,10,0\n")
        << "line 1: the header lacks the column impedance_pct (the first line names the columns; one transformer "
           "needs primary_kv, source_mva, secondary_kv, rating_mva and impedance_pct)";
    QTest::newRow("empty") << QByteArray() << "line 1: no header: the input is empty";
    QTest::newRow("header only") << QByteArray("primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct\n")
                                 << "line 2: the file names its columns but holds no case";
    QTest::newRow("a row too short")
        << QByteArray("primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct\n132,100,33,10,10\n132,100\n")
        << "line 3: a row of 2 fields where the header has 5";
    QTest::newRow("bad box") << QByteArray(
                                    "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,ignore_source\n"
                                    "132,100,33,10,10,yes\n")
                             << "line 2: the column ignore_source is neither 1, 0 nor empty";
    QTest::newRow("semicolons, a column missing")
        << QByteArray("primary_kv;source_mva;secondary_kv;rating_mva\n132;100;33;10\n")
        << "line 1: the header lacks the column impedance_pct";
    // The rest of the message depends on how the reader describes the open quote; only the line is
    // checked.
    QTest::newRow("unclosed quote")
        << QByteArray("primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct\n\"132,100,33,10,10\n")
        << "line 2: ";
    // Not text at all: no header to blame.
    QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                               << "it is not a case file (it is a picture)";
    // A PDF goes to the reader of the case a sheet's PDF carries (pdf_case_test).
    QTest::newRow("a workbook") << QByteArray("PK\x03\x04\x14\0\x06\0\x08\0\0\0!\0[Content_Types].xml", 33)
                                << "it is not a case file (it is a workbook or another archive: save the sheet "
                                   "as CSV";
    // The size is given because the literal holds NUL bytes; without it the QByteArray would stop
    // at the first one.
    QTest::newRow("other bytes") << QByteArray("primary_kv,source_mva\0\x01\x02\n", 25)
                                 << "it is not a case file (it holds bytes that are not text)";
    // Only the BOM and a few following bytes are written; the reader must tell the encoding from
    // them.
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFEp\0r\0i\0", 8) << "it is written in UTF-16: save it as UTF-8";
    // These two rows write no file: "<missing>" leaves the path absent and "<folder>" opens the
    // folder itself.
    QTest::newRow("no such file") << QByteArray("<missing>") << "No such file or directory";
    QTest::newRow("a folder") << QByteArray("<folder>") << "it is a folder, not a file";
}

void CasesTest::BadFileLeavesThePageAsItWas() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);

    QTemporaryDir folder;
    QString path = folder.filePath("bad.csv");
    // The folder's own path, so OpenCase is handed a folder.
    if (bytes == "<folder>") {
        path = folder.path();
    } else if (bytes != "<missing>") {
        QVERIFY(WriteAll(path, bytes));
    }
    // The three-transformer page, whose results and notes a bad file must leave alone.
    ShowPage(PageId::Form3);
    Page& page = GetPage(PageId::Form3);
    FillFields(page, Localised("Text9=12.5;Text7=8"));
    page.ControlAs<QCheckBox>("Check1")->setChecked(true);
    CapturedReports reports;
    // Results on view, checked below, so the test sees a failed open leave them shown.
    Click(page, "Command2");
    // "20" has no decimals, so it needs no Localised.
    sheet::NotesOf(page).SetNotes(SomeNotes("20"));
    const PageState before = StateOf(page);
    const QStringList recent = cases::RecentCases();
    // The calculation captured no report, so only messages from the open are counted below.
    QVERIFY(reports.reports.empty());

    Messages messages;
    QCOMPARE(cases::OpenCase(page, path), nullptr);
    QCOMPARE(messages.shown.size(), 1);
    const QString shown = messages.shown.front();
    // The message starts with the title and the path, names the fault, and ends saying the page
    // was left.
    QVERIFY2(shown.startsWith("Open case: " + path + " cannot be opened as a case: "), qPrintable(shown));
    QVERIFY2(shown.contains(message), qPrintable(shown));
    QVERIFY2(shown.endsWith("Nothing on the page was changed."), qPrintable(shown));
    QVERIFY(StateOf(page) == before);
    QVERIFY(before.results);
    // A failed open may not switch to Form1 either.
    QVERIFY(!IsLoaded(PageId::Form1) || !IsShown(PageId::Form1));
    // A file that could not be opened is not added to the recent list.
    QCOMPARE(cases::RecentCases(), recent);
}

void CasesTest::OpensFromCommandLineAndDrop_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("command line") << "command line";
    QTest::newRow("drop") << "drop";
    // A file manager's drag may carry the path as text too: the page, not the
    // field, takes the file.
    QTest::newRow("drop on a field") << "drop on a field";
}

void CasesTest::OpensFromCommandLineAndDrop() {
    QFETCH(QString, how);
    QTemporaryDir folder;
    const QString path = folder.filePath("pair case.csv");
    QVERIFY(WriteAll(path,
                     "primary_kv,source_mva,secondary_kv,rating1_mva,impedance1_pct,rating2_mva,impedance2_pct,"
                     "ignore_source,project\n"
                     "132,1000,33,20,10.5,20,10,1,Upgrade\n"));
    Messages messages;
    if (how == "command line") {
        ShowPage(PageId::Form1);  // as main() does first
        // As from main: the first argument is the program, the rest the files.
        cases::OpenFromCommandLine({"faultlevel", path});
    } else {
        ShowPage(PageId::Form1);
        Page& page = GetPage(PageId::Form1);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        data.setText(path);
        // The page at a point clear of the fields, or the middle of a rating field, which would
        // take dropped text.
        QWidget* target = how == "drop" ? static_cast<QWidget*>(&page) : page.Control("Text9");
        const QPoint at = how == "drop" ? QPoint(700, 40) : target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // The enter event must be accepted, or a drop would not follow.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QVERIFY(drop.isAccepted());
        // The field stays empty: the page took the file, not the field the path text.
        QCOMPARE(page.Text("Text9"), QString());
    }
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join('\n')));
    // A pair case moves to Form2 and hides Form1.
    QVERIFY(IsShown(PageId::Form2) && !IsShown(PageId::Form1));
    Page& page = GetPage(PageId::Form2);
    // impedance1_pct 10.5 goes to Text7, in this run's separator.
    QCOMPARE(page.Text("Text7"), Localised("10.5"));
    // ignore_source 1 ticks the box.
    QVERIFY(page.ControlAs<QCheckBox>("Check1")->isChecked());
    // The project column sets the Project note.
    QCOMPARE(sheet::NotesOf(page).Notes()[calc::CaseInput::Project], QStringLiteral("Upgrade"));
}

// Several files dropped or named at once: the first opens, and a message
// says the others were left; links that are not local files do not count.
void CasesTest::OfSeveralFilesOpensTheFirstAndSaysSo_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("files");  // "web:" a link, else a file of the folder
    QTest::addColumn<QString>("message");    // empty: none

    // "%1" is filled in below with the first file's path.
    QTest::newRow("two dropped") << "drop" << QStringList{"pair case.csv", "other.csv"}
                                 << "Open case: 2 files were dropped; the window opens one case at a time, so only "
                                    "the first was taken: %1. Open the other one by itself.";
    QTest::newRow("three named") << "command line" << QStringList{"pair case.csv", "other.csv", "third.csv"}
                                 << "Open case: 3 files were named; the window opens one case at a time, so only "
                                    "the first was taken: %1. Open the other 2 one by one.";
    // A link is no local file: with one file left, nothing was passed over, so no message.
    QTest::newRow("a link first, then a file") << "drop" << QStringList{"web:", "pair case.csv"} << "";
    QTest::newRow("a file and a link") << "drop" << QStringList{"pair case.csv", "web:"} << "";
}

void CasesTest::OfSeveralFilesOpensTheFirstAndSaysSo() {
    QFETCH(QString, how);
    QFETCH(QStringList, files);
    QFETCH(QString, message);

    QTemporaryDir folder;
    const QByteArray pair =
        "primary_kv,source_mva,secondary_kv,rating1_mva,impedance1_pct,rating2_mva,"
        "impedance2_pct\n132,1000,33,20,10.5,20,10\n";
    const QByteArray single = "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct\n132,1000,33,20,9\n";
    QList<QUrl> urls;
    QStringList arguments{"faultlevel"};
    // A link goes only into the dropped URLs; the command line only gets the files.
    for (const QString& file : files) {
        if (file == "web:") {
            urls << QUrl("https://example.com/case.csv");
            continue;
        }
        // Only the first-named file is a pair; the rest hold one transformer, so Form2 on view
        // proves the first opened.
        QVERIFY(WriteAll(folder.filePath(file), file == "pair case.csv" ? pair : single));
        urls << QUrl::fromLocalFile(folder.filePath(file));
        arguments << folder.filePath(file);
    }
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    Messages messages;
    if (how == "command line") {
        cases::OpenFromCommandLine(arguments);
    } else {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(700, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&page, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPoint(700, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&page, &drop);
        QVERIFY(drop.isAccepted());
    }
    // Both ways of opening show Form2, from the pair file.
    QVERIFY(IsShown(PageId::Form2) && !IsShown(PageId::Form1));
    QCOMPARE(GetPage(PageId::Form2).Text("Text7"), Localised("10.5"));
    const QStringList expected =
        message.isEmpty() ? QStringList{} : QStringList{message.arg(folder.filePath("pair case.csv"))};
    QCOMPARE(messages.shown, expected);
}

// The page's context menu shows the keys that do the same.
void CasesTest::ContextMenuShowsItsKeys() {
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    QStringList items;
    // The context menu runs modally; a zero timer reads its items in that loop, then closes it.
    QTimer::singleShot(0, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (popup == nullptr) return;
        for (QAction* action : popup->actions()) {
            // Each item is "text=keys"; " (hidden)" marks a shortcut the menu would not show.
            items << action->text() + "=" + action->shortcut().toString(QKeySequence::PortableText) +
                         (action->shortcut().isEmpty() || action->isShortcutVisibleInContextMenu() ? "" : " (hidden)");
        }
        popup->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(700, 40), page.mapToGlobal(QPoint(700, 40)));
    QApplication::sendEvent(&page, &event);
    // Recent cases is a submenu, so it has no key.
    QCOMPARE(items, (QStringList{"Calculation sheet\u2026=Ctrl+P", "Save case\u2026=Ctrl+S", "Open case\u2026=Ctrl+O",
                                 "Recent cases="}));
}

// The last five, newest first, one entry a file; a file gone since is taken
// off with a message when chosen.
void CasesTest::RecentListKeepsFiveAndDropsAVanishedFile() {
    // Removed first, so only the files saved here are in the list.
    QSettings().remove("cases/recent");
    QTemporaryDir folder;
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    QStringList saved;
    // Six saves, each to its own file through a chooser that answers with it; the list keeps the
    // newest five.
    for (int i = 1; i <= 6; ++i) {
        const QString path = folder.filePath(QStringLiteral("case%1.csv").arg(i));
        cases::SetSavePathChooser([path](QWidget*, const QString&) { return path; });
        emit page.SaveCaseRequested();
        // Prepended, so saved is newest first: case6, case5, case4, case3, case2, case1.
        saved.prepend(path);
    }
    QCOMPARE(cases::RecentCases(), saved.mid(0, 5));
    // Opened again: first once, not twice.
    cases::SetOpenPathChooser(
        [&](QWidget*, const QString& folder_shown) { return folder_shown == folder.path() ? saved.at(3) : QString(); });
    Messages messages;
    emit page.OpenCaseRequested();
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join('\n')));
    // case3 moves to the front instead of appearing twice: case3, case6, case5, case4, case2.
    const QStringList expected = {saved.at(3), saved.at(0), saved.at(1), saved.at(2), saved.at(4)};
    QCOMPARE(cases::RecentCases(), expected);

    // The context menu lists them; a vanished one is taken off when chosen.
    QVERIFY(QFile::remove(saved.at(1)));
    QMenu menu;
    emit page.ContextMenuShowing(&menu);
    QMenu* recent = RecentMenu(menu);
    QVERIFY(recent);
    QStringList listed;
    for (QAction* action : recent->actions()) listed << action->text();
    QCOMPARE(listed, expected);
    const PageState before = StateOf(page);
    // The third entry is case5, the removed file.
    recent->actions().at(2)->trigger();
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY2(messages.shown.front().contains(saved.at(1) + " is no longer there"), qPrintable(messages.shown.front()));
    QVERIFY(StateOf(page) == before);
    // case5 has been dropped from the list, the others kept in their order.
    QCOMPARE(cases::RecentCases(), (QStringList{saved.at(3), saved.at(0), saved.at(2), saved.at(4)}));

    // One that is there opens.
    recent->actions().at(0)->trigger();
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY(IsShown(PageId::Form1));

    // The page's own menu offers the cases beside the sheet.
    QStringList items;
    QTimer::singleShot(0, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (popup == nullptr) return;
        for (QAction* action : popup->actions()) items << action->text();
        popup->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(700, 40), page.mapToGlobal(QPoint(700, 40)));
    QApplication::sendEvent(&page, &event);
    // The same four items, read by text only.
    QCOMPARE(items, (QStringList{"Calculation sheet\u2026", "Save case\u2026", "Open case\u2026", "Recent cases"}));
}

// A colleague's case sets the page's "Prepared by", never what this computer
// remembers for the next sheet: only typing in the field does that.
void CasesTest::OpeningACaseLeavesTheRememberedPreparedBy() {
    QTemporaryDir folder;
    const QString path = folder.filePath("Northgate.csv");
    QVERIFY(WriteAll(path,
                     "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,prepared_by\n"
                     "132,100,33,10,10,J. Smith\n"));
    // The value remembered for the next sheet, which the case must not touch.
    QSettings().setValue("sheet/prepared_by", QStringLiteral("Me"));
    Messages messages;
    // Opened from Form2: the one-transformer case moves to its own page.
    Page* opened = cases::OpenCase(GetPage(PageId::Form2), path);
    QVERIFY2(opened, qPrintable(messages.shown.join('\n')));
    QCOMPARE(sheet::NotesOf(*opened).Notes()[calc::CaseInput::PreparedBy], QStringLiteral("J. Smith"));
    QCOMPARE(QSettings().value("sheet/prepared_by").toString(), QStringLiteral("Me"));
    // After unloading, a new Form2 page starts from what is remembered, which is still "Me".
    UnloadAll();
    QCOMPARE(sheet::NotesOf(GetPage(PageId::Form2)).Notes()[calc::CaseInput::PreparedBy], QStringLiteral("Me"));
    // Removed so no later test starts with it.
    QSettings().remove("sheet/prepared_by");
}

// Each row of the case inputs' table gives the sheet window its field, the
// case file its column (written, and read back), and the batch program its
// reading: the same input, whichever of them holds it.
void CasesTest::CaseInputFollowsItsRow_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");    // with "."
    QTest::addColumn<QString>("refused");  // a text its check refuses; empty for free text
    // One row for each case input that is not IEC; rating inputs get a number and a refused 0, all
    // others free text with a quote and a semicolon.
    for (const calc::CaseInputRow& row : calc::kCaseInputs) {
        if (row.check == calc::InputCheck::Iec) continue;  // by kind of case: IecInputFollowsItsRow
        const bool rating = row.check == calc::InputCheck::Rating;
        // The input's value is stored as the row; the test indexes kCaseInputs with it, which
        // needs each row at the index of its input.
        QTest::newRow(row.column.data()) << static_cast<int>(row.input)
                                         << (rating ? QStringLiteral("31.5")
                                                    : QStringLiteral("Grid \"North\"; stage 2"))
                                         << (rating ? QStringLiteral("0") : QString());
    }
}

void CasesTest::CaseInputFollowsItsRow() {
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, refused);
    const calc::CaseInputRow& input = calc::kCaseInputs[static_cast<std::size_t>(row)];
    const QString label = QString::fromUtf8(input.label.data(), static_cast<qsizetype>(input.label.size()));
    const QByteArray column(input.column.data(), static_cast<qsizetype>(input.column.size()));
    Page& page = GetPage(PageId::Form1);
    // Shown without ShowPage, so the sheet window can open over it.
    page.show();
    FillFields(page, "Text9=10;Text7=10");

    // The sheet window's field, labelled with its mnemonic, edits the page's notes.
    sheet::SheetWindow& window = sheet::OpenSheet(page);
    QLineEdit* field = nullptr;
    // The field is found by its accessible name, the row's label.
    for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        if (edit->accessibleName() == label) field = edit;
    }
    QVERIFY2(field, qPrintable(label));
    bool labelled = false;
    for (QLabel* shown : window.findChildren<QLabel*>()) {
        // The label must be the field's buddy and read the row's mnemonic.
        labelled = labelled || (shown->buddy() == field && shown->text() == QString::fromUtf8(input.mnemonic.data()));
    }
    QVERIFY(labelled);
    // Typed over what it holds ("Prepared by" starts as last remembered).
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, Localised(typed));
    QCOMPARE(sheet::NotesOf(page).Notes()[input.input], Localised(typed));
    // Rows with a sheet line must show in the switchgear rows as label, text and unit after
    // Refresh.
    if (!input.sheet_line.empty()) {
        window.Refresh();
        const QStringList line = {QString::fromUtf8(input.sheet_line.data()), Localised(typed),
                                  QString::fromUtf8(input.unit.data())};
        QVERIFY(window.Content().switchgear.rows.contains(line));
    }

    // The case file: its column, with the text as the file writes numbers,
    // read back into the same note.
    const QByteArray bytes = cases::CaseFileBytes(page);
    // The header, the first line, names the row's column.
    QVERIFY2(bytes.left(bytes.indexOf('\n')).split(',').contains(column), bytes.constData());
    const cases::ReadCases reread = cases::ReadCaseBytes(bytes);
    QVERIFY2(reread.error.isEmpty(), qPrintable(reread.error));
    // The first case read back from the bytes carries the same note.
    const std::optional<cases::PageCase> first = cases::CaseAt(reread, 0);
    QVERIFY(first.has_value());
    QCOMPARE(first->notes[input.input], Localised(typed));

    // The batch program reads the column with the row's check, and names it
    // in the row's message.
    if (!refused.isEmpty()) {
        field->selectAll();
        QTest::keyClicks(field, refused);
        const QByteArray checked = cases::CaseFileBytes(page);
        // The file's row carries the batch program's message for a refused value, with the row's
        // column in it.
        const std::string message = calc::Say(input.row.not_positive, {input.column});
        QVERIFY2(checked.contains(QByteArray::fromStdString(message)), checked.constData());
    }
    window.close();
    // The notes are cleared and the remembered "Prepared by" removed, since typing in that field
    // remembers it.
    sheet::NotesOf(page).SetNotes({});
    QSettings().remove("sheet/prepared_by");
}

// Each optional input of IEC 60909 gives the sheet window its field in the
// "IEC 60909" group on the pages whose kind of case has it, the case file its
// column (named as the batch program names it, written and read back), and
// faultlevel-batch --iec its reading of that column: a text refused names the
// field in the window and the column in the batch row, with the same advice.
void CasesTest::IecInputFollowsItsRow_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<PageId>("page_id");
    QTest::addColumn<QString>("typed");  // with "."
    for (const calc::CaseInputRow& row : calc::kCaseInputs) {
        if (row.check != calc::InputCheck::Iec) continue;
        // A text each kind accepts: 60 for the frequency, 6 for the tolerance, 12.5 for the rest.
        const QString typed = row.iec == calc::IecInput::FrequencyHz      ? QStringLiteral("60")
                              : row.iec == calc::IecInput::LvTolerancePct ? QStringLiteral("6")
                                                                          : QStringLiteral("12.5");
        // One row for each page whose kind of case has the input.
        for (const PageId page : {PageId::Form1, PageId::Form2}) {
            if (!calc::OnCase(row, page == PageId::Form2)) continue;
            const std::string name = std::string(row.column) + (page == PageId::Form2 ? ", two" : ", one");
            QTest::newRow(name.c_str()) << static_cast<int>(row.input) << page << typed;
        }
    }
}

void CasesTest::IecInputFollowsItsRow() {
    QFETCH(int, row);
    QFETCH(PageId, page_id);
    QFETCH(QString, typed);
    const calc::CaseInputRow& input = calc::kCaseInputs[static_cast<std::size_t>(row)];
    const bool pair = page_id == PageId::Form2;
    // Turns a string_view into a QString by its size; views need not end with a null.
    const auto q = [](std::string_view text) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    };
    // The label and column differ by kind of case: the pair's inputs name their transformer.
    const QString label = q(calc::LabelOf(input, pair));
    const QByteArray column = q(calc::ColumnOf(input, pair)).toUtf8();
    // The separator ReadIecInput is given below.
    const std::string separator = calc::LocaleDecimalSeparator();
    ShowPage(page_id);
    Page& page = GetPage(page_id);
    FillFields(page, pair ? "Text9=50;Text7=10;Text8=50;Text12=10" : "Text9=10;Text7=10");

    // The field, labelled with its mnemonic, in the group; the group holds
    // a field for each input the page's kind of case has.
    sheet::SheetWindow& window = sheet::OpenSheet(page);
    QGroupBox* group = nullptr;
    for (QGroupBox* box : window.findChildren<QGroupBox*>()) {
        if (box->title() == QStringLiteral("IEC 60909")) group = box;
    }
    QVERIFY(group);
    // Counts the IEC inputs this kind of case has; each one is a field in the group.
    qsizetype on_case = 0;
    for (const calc::CaseInputRow& other : calc::kCaseInputs) {
        on_case += other.check == calc::InputCheck::Iec && calc::OnCase(other, pair);
    }
    QCOMPARE(group->findChildren<QLineEdit*>().size(), on_case);
    QLineEdit* field = nullptr;
    for (QLineEdit* edit : group->findChildren<QLineEdit*>()) {
        if (edit->accessibleName() == label) field = edit;
    }
    QVERIFY2(field, qPrintable(label));
    // The field's tooltip is the row's description.
    QCOMPARE(field->toolTip(), q(input.description));
    bool labelled = false;
    for (QLabel* shown : group->findChildren<QLabel*>()) {
        labelled = labelled || (shown->buddy() == field && shown->text() == q(calc::MnemonicOf(input, pair)));
    }
    QVERIFY(labelled);
    field->setFocus();
    QTest::keyClicks(field, Localised(typed));
    QCOMPARE(sheet::NotesOf(page).Notes()[input.input], Localised(typed));
    window.Refresh();
    // A text the input accepts leaves no problem on the sheet.
    QVERIFY2(!window.Content().iec_problem, qPrintable(window.Content().iec_problem.value_or(QString())));

    // The case file: its column, the number written with ".", read back into
    // the same note.
    const QByteArray bytes = cases::CaseFileBytes(page);
    const QList<QByteArray> lines = bytes.split('\n');
    const QList<QByteArray> names = lines.value(0).split(',');
    QVERIFY2(names.contains(column), bytes.constData());
    // The value in the column's place on the second line is the text with ".", as typed
    // unlocalised.
    QCOMPARE(lines.value(1).split(',').value(names.indexOf(column)), typed.toUtf8());
    const cases::ReadCases reread = cases::ReadCaseBytes(bytes);
    QVERIFY2(reread.error.isEmpty(), qPrintable(reread.error));
    const std::optional<cases::PageCase> first = cases::CaseAt(reread, 0);
    QVERIFY(first.has_value());
    // The case read back is of the same kind.
    QCOMPARE(first->pair, pair);
    QCOMPARE(first->notes[input.input], Localised(typed));

    // A text refused: the window's sentence names the field, the batch row's
    // the column, each with the advice.
    const QString refused = QStringLiteral("-1");
    field->selectAll();
    QTest::keyClicks(field, refused);
    window.Refresh();
    // The advice the window and the batch row must both give.
    const std::string_view advice = calc::ReadIecInput(input.iec, refused.toStdString(), separator).advice;
    QVERIFY(!advice.empty());
    QCOMPARE(window.Content().iec_problem.value_or(QString()),
             QString::fromStdString(calc::Say(calc::Said::WindowIecInput, {label.toStdString(), advice})));
    // The saved bytes are run through the batch code in memory with IEC on; the one row stops with
    // a message naming the column.
    const std::string refused_file = cases::CaseFileBytes(page).toStdString();
    batch::MemorySource source(refused_file);
    batch::CsvReader reader(source, ',');
    batch::StringSink output;
    batch::CsvWriter writer(output, ',');
    const batch::CaseCounts counts = batch::RunCases(reader, writer, {.iec = true});
    QCOMPARE(counts.stopped, std::uint64_t{1});
    QCOMPARE(counts.first_stopped_message, calc::Say(calc::Said::RowIecInput, {column.toStdString(), advice}));
    window.close();
    sheet::NotesOf(page).SetNotes({});
    QSettings().remove("sheet/prepared_by");
}

// Every optional input of IEC 60909 a page's kind of case has goes into its
// case file and comes back; a file without them (an older one) opens with
// each empty, the standard's default, in place of what the page held.
void CasesTest::IecInputsRoundTrip_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");
    QTest::newRow("one transformer") << PageId::Form1 << "Text9=10;Text7=10";
    QTest::newRow("two transformers") << PageId::Form2 << "Text9=50;Text7=10;Text8=50;Text12=10";
}

void CasesTest::IecInputsRoundTrip() {
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    const bool pair = page == PageId::Form2;
    ShowPage(page);
    Page& saved = GetPage(page);
    FillFields(saved, inputs);
    sheet::CaseNotes notes = SomeNotes(Localised("31.5"));
    QStringList given;
    // Only IEC inputs the case's kind has; an input numbered 7, say, gets "7.25", so no two share
    // a text.
    for (const calc::CaseInputRow& row : calc::kCaseInputs) {
        if (row.check != calc::InputCheck::Iec || !calc::OnCase(row, pair)) continue;
        // A text of its own for each, so that no two can be swapped unseen.
        const QString text = Localised(QStringLiteral("%1.25").arg(static_cast<int>(row.input)));
        notes[row.input] = text;
        given << text;
    }
    sheet::NotesOf(saved).SetNotes(notes);

    QTemporaryDir folder;
    const QString path = folder.filePath("case.csv");
    QString error;
    QVERIFY2(cases::WriteCase(saved, path, &error), qPrintable(error));
    const QByteArray header = ReadAll(path).split('\n').value(0);
    // A single case writes xr_t; a pair writes xr_t1 and xr_t2, never both kinds.
    QCOMPARE(header.split(',').contains("xr_t"), !pair);
    QCOMPARE(header.split(',').contains("xr_t1"), pair);
    QCOMPARE(header.split(',').contains("xr_t2"), pair);
    // Unloading first, so the notes reopened come only from the file.
    UnloadAll();
    Messages messages;
    Page* opened = cases::OpenCase(GetPage(PageId::Form1), path);
    QVERIFY2(opened, qPrintable(messages.shown.join('\n')));
    QStringList reopened;
    const sheet::CaseNotes& back = sheet::NotesOf(*opened).Notes();
    for (const calc::CaseInputRow& row : calc::kCaseInputs) {
        if (row.check != calc::InputCheck::Iec) continue;
        if (calc::OnCase(row, pair)) {
            reopened << back[row.input];
        } else {
            // Inputs the case's kind lacks come back empty.
            QVERIFY(back[row.input].isEmpty());
        }
    }
    QCOMPARE(reopened, given);
    // The breaking current set by SomeNotes returns too.
    QCOMPARE(back[calc::CaseInput::BreakingCurrent], notes[calc::CaseInput::BreakingCurrent]);

    // An older file: the inputs and the title block, no IEC column.
    const QString older = folder.filePath("older.csv");
    QVERIFY(WriteAll(older, pair ? "primary_kv,source_mva,secondary_kv,rating1_mva,impedance1_pct,rating2_mva,"
                                   "impedance2_pct,ignore_source,project,breaking_ka\n"
                                   "132,100,33,50,10,50,10,0,Older,25\n"
                                 : "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,ignore_source,"
                                   "project,breaking_ka\n132,100,33,10,10,0,Older,25\n"));
    // Opened over the page just filled with IEC texts; the same kind stays on the same page.
    Page* again = cases::OpenCase(*opened, older);
    QVERIFY2(again, qPrintable(messages.shown.join('\n')));
    QCOMPARE(again, opened);
    QVERIFY(messages.shown.isEmpty());
    const sheet::CaseNotes& now = sheet::NotesOf(*again).Notes();
    QCOMPARE(now[calc::CaseInput::Project], QStringLiteral("Older"));
    for (const calc::CaseInputRow& row : calc::kCaseInputs) {
        // Each IEC note is emptied, whatever the page held before.
        if (row.check == calc::InputCheck::Iec) QVERIFY2(now[row.input].isEmpty(), row.column.data());
    }
    // Empty inputs take the standard's values, so the sheet reports no problem.
    QVERIFY(!sheet::OpenSheet(*again).Content().iec_problem);
}

void CasesTest::OpenedPageReadsItsOwnItem_data() {
    QTest::addColumn<QList<int>>("chosen");  // items chosen in turn, each on the page then on view
    QTest::addColumn<bool>("pair");          // the case opened
    QTest::addColumn<QString>("reads");      // the opened page's selector
    QTest::addColumn<int>("index");          // and its item chosen
    // Item 1 shows Form2, item 0 Form1 again; the pair then reopens Form2, whose selector reads
    // item 1.
    QTest::newRow("1, 2, 1, then a pair") << QList<int>{1, 0} << true << "2 Transformer are parallel" << 1;
    QTest::newRow("1, 2, then one transformer") << QList<int>{1} << false << "1 Transformer" << 0;
    // The two-transformer page's selector, never used, reads its own name.
    QTest::newRow("1, 3, 1, then a pair") << QList<int>{2, 0} << true << "2 Transformer are parallel" << -1;
    // A selector never used keeps the page's own name, no item chosen.
    QTest::newRow("never switched, a pair") << QList<int>{} << true << "2 Transformer are parallel" << -1;
    // -1: a text typed over the first page's selector.
    QTest::newRow("typed over, then one transformer") << QList<int>{-1} << false << "1 Transformer" << 0;
}

// Ctrl+O shows the page of the case's kind, whose selector names that page
// whatever was chosen on it before; the other pages' selectors are left as
// switching left them.
void CasesTest::OpenedPageReadsItsOwnItem() {
    QFETCH(QList<int>, chosen);
    QFETCH(bool, pair);
    QFETCH(QString, reads);
    QFETCH(int, index);
    QTemporaryDir folder;
    const QString path = folder.filePath("case.csv");
    QVERIFY(WriteAll(path, pair ? "primary_kv,source_mva,secondary_kv,rating1_mva,impedance1_pct,rating2_mva,"
                                  "impedance2_pct\n132,2500,11,20,10,15,8\n"
                                : "primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct\n132,100,33,10,10\n"));
    ShowPage(PageId::Form1);
    PageId on_view = PageId::Form1;
    // A negative item types over the selector on view; any other switches page, and its index is
    // taken as the PageId shown.
    for (const int item : chosen) {
        if (item < 0) {
            QTest::keyClicks(GetPage(on_view).ControlAs<QComboBox>("Combo1"), "x");
            continue;
        }
        Choose(GetPage(on_view), item);
        on_view = static_cast<PageId>(item);
        QVERIFY(IsShown(on_view));
    }
    // Each page's selector text before opening, empty for a page never loaded.
    QStringList others;
    for (const PageId id : {PageId::Form1, PageId::Form2, PageId::Form3}) {
        others << (IsLoaded(id) ? GetPage(id).Text("Combo1") : QString());
    }
    Page& from = GetPage(on_view);
    QVERIFY(QTest::qWaitForWindowExposed(&from));
    // Active, so Ctrl+O reaches the page's shortcut.
    from.activateWindow();
    cases::SetOpenPathChooser([&](QWidget*, const QString&) { return path; });
    Messages messages;
    QTest::keyClick(&from, Qt::Key_O, Qt::ControlModifier);
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join('\n')));
    const PageId opened = pair ? PageId::Form2 : PageId::Form1;
    QVERIFY(IsShown(opened));
    QCOMPARE(GetPage(opened).Text("Combo1"), reads);
    QCOMPARE(GetPage(opened).ListIndex(), index);
    for (const PageId id : {PageId::Form1, PageId::Form2, PageId::Form3}) {
        if (id == opened) continue;
        // The list is indexed by PageId's value, which needs Form1 to Form3 to be 0 to 2.
        QCOMPARE(IsLoaded(id) ? GetPage(id).Text("Combo1") : QString(), others[static_cast<int>(id)]);
    }
}

namespace {

// A screening as faultlevel-batch writes it for a breaking current: results,
// then duty_pct and duty ("within", "exceeds").
QByteArray ScreenedWithDuty() {
    // Five rows, each with a breaking current of 25; the test below expects South and East to read
    // "exceeds".
    const std::string input =
        "substation,primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,breaking_ka\n"
        "North,132,100,33,10,10,25\n"
        "South,132,2500,11,60,8,25\n"
        "Northgate,132,300,33,10,10,25\n"
        "East,132,2500,11,90,6,25\n"
        "West,132,500,33,10,10,25\n";
    batch::MemorySource source(input);
    batch::CsvReader reader(source, ',');
    batch::StringSink output;
    batch::CsvWriter writer(output, ',');
    // Default options; the output with its duty columns is returned as bytes.
    batch::RunCases(reader, writer, batch::CaseOptions{});
    return QByteArray::fromStdString(output.text);
}

// Opens the file's chooser, types in its box, and reads it; then cancels.
struct ChooserSeen {
    QStringList rows;  // the first column of each row left
    QString header;    // the text above the box
    // The chooser's column titles, left to right.
    QStringList columns;
};

// Types into the filter, reads rows, titles and the filter's label, then rejects, so OpenCase
// opens nothing.
ChooserSeen SeeChooser(Page& page, const QString& path, const QString& typed) {
    ChooserSeen seen;
    QTimer::singleShot(0, [&] {
        auto* chooser = qobject_cast<cases::CaseChooser*>(QApplication::activeModalWidget());
        if (chooser == nullptr) return;
        auto* filter = chooser->findChild<QLineEdit*>();
        QTest::keyClicks(filter, typed);
        const QAbstractItemModel* rows = chooser->findChild<QTableView*>()->model();
        for (int row = 0; row < rows->rowCount(); ++row) seen.rows << rows->index(row, 0).data().toString();
        for (int column = 0; column < rows->columnCount(); ++column) {
            seen.columns << rows->headerData(column, Qt::Horizontal).toString();
        }
        for (QLabel* label : chooser->findChildren<QLabel*>()) {
            // The label above the box is the filter's buddy, its "&" marking the key.
            if (label->buddy() == filter) seen.header = label->text();
        }
        chooser->reject();
    });
    // Collects any message so none reaches a dialog.
    Messages messages;
    (void)cases::OpenCase(page, path);
    return seen;
}

}  // namespace

void CasesTest::ChooserFindsInEveryColumnShown_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("header");
    // With nothing typed, the header counts the file's five cases.
    QTest::newRow("nothing typed") << "" << QStringList{"North", "South", "Northgate", "East", "West"}
                                   << "The file holds 5 cases. &Find:";
    // "EXCEEDS" matches the duty column regardless of case.
    QTest::newRow("the verdict") << "EXCEEDS" << QStringList{"South", "East"}
                                 << "2 of 5 cases hold what is looked for. &Find:";
    QTest::newRow("an input") << "2500" << QStringList{"South", "East"}
                              << "2 of 5 cases hold what is looked for. &Find:";
    // A single match is "One of 5 … holds".
    QTest::newRow("one name") << "gate" << QStringList{"Northgate"}
                              << "One of 5 cases holds what is looked for. &Find:";
    // Every row's text, in a column not shown (it is the same on every row).
    QTest::newRow("found nowhere") << "132" << QStringList{} << "0 of 5 cases hold what is looked for. &Find:";
}

// Find looks in what the chooser shows, an earlier run's verdict too, and
// the header counts what it found.
void CasesTest::ChooserFindsInEveryColumnShown() {
    QFETCH(QString, typed);
    QFETCH(QStringList, left);
    QFETCH(QString, header);
    QTemporaryDir folder;
    const QString path = folder.filePath("screened.csv");
    QVERIFY(WriteAll(path, ScreenedWithDuty()));
    ShowPage(PageId::Form1);
    const ChooserSeen seen = SeeChooser(GetPage(PageId::Form1), path, typed);
    QCOMPARE(seen.rows, left);
    QCOMPARE(seen.header, header);
    // The duty column is among those shown.
    QVERIFY2(seen.columns.contains("duty"), qPrintable(seen.columns.join(',')));
}

// Each column is as wide as its texts, a long name far down the file too once
// it is found.
void CasesTest::ChooserColumnsShowTheirTexts() {
    QTemporaryDir folder;
    const QString path = folder.filePath("long.csv");
    const QString long_name = QStringLiteral("Northfield 132/33 kV substation, bay 12 (new)");
    QByteArray bytes = "substation,primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct\n";
    // Six hundred short rows before the long one, so its width cannot come from rows first on
    // view.
    for (int i = 0; i < 600; ++i)
        bytes += "S" + QByteArray::number(i) + ",132," + QByteArray::number(100 + i) + ",33,10,10\n";
    // Quoted, since the name holds a comma; its source level has many digits to widen its column.
    bytes += "\"" + long_name.toUtf8() + "\",132,99999.123456789,33,10,10\n";
    QVERIFY(WriteAll(path, bytes));
    ShowPage(PageId::Form1);
    QList<int> widths;
    QList<int> needed;
    QTimer::singleShot(0, [&] {
        auto* chooser = qobject_cast<cases::CaseChooser*>(QApplication::activeModalWidget());
        if (chooser == nullptr) return;
        // "bay 12" leaves only the long row, so index 0 is its text in each column.
        QTest::keyClicks(chooser->findChild<QLineEdit*>(), "bay 12");
        auto* view = chooser->findChild<QTableView*>();
        const QFontMetrics metrics(view->font());
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            widths << view->columnWidth(column);
            const QString text = view->model()->index(0, column).data().toString();
            const QString title = view->model()->headerData(column, Qt::Horizontal).toString();
            // A column needs the wider of its text and its title.
            needed << std::max(metrics.horizontalAdvance(text), metrics.horizontalAdvance(title));
        }
        // Within the dialog: the last column ends inside the view.
        needed << view->horizontalHeader()->length();
        widths << view->viewport()->width();
        chooser->reject();
    });
    Messages messages;
    (void)cases::OpenCase(GetPage(PageId::Form1), path);
    QCOMPARE(widths.size(), 3);  // the name, source_mva; the view
    // Each column, and the view, must be at least the width needed.
    for (int column = 0; column < widths.size(); ++column) {
        QVERIFY2(widths[column] >= needed[column],
                 qPrintable(QStringLiteral("column %1: %2 < %3").arg(column).arg(widths[column]).arg(needed[column])));
    }
}

// QTEST_MAIN makes the application and runs every slot of CasesTest.
QTEST_MAIN(CasesTest)
#include "cases_test.moc"
