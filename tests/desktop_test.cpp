// The pages as a desktop user meets them: failure reports in words, screen
// reader access, tooltips, the decimal separator of the locale and high DPI.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QtTest>
#include <clocale>

#include "tests/page_driver.h"

using namespace pages;
using namespace pages::testing;

// Registers PageId with Qt's meta-type system so that data columns can hold it through
// QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(pages::PageId)

namespace {

// Types "Field=text" pairs, separated by ";", into the page's fields.
void Fill(Page& page, const QString& inputs) {
    // SkipEmptyParts drops empty pieces, so an empty inputs string types nothing and leaves every
    // field as the page opened with it, and a trailing ";" adds no pair.
    for (const QString& pair : inputs.split(';', Qt::SkipEmptyParts)) {
        // The field name is the text before the first "="; section('=', 1) takes everything after
        // it, so "Text2=" types an empty text.
        const QString field = pair.section('=', 0, 0);
        Type(page, field.toUtf8().constData(), pair.section('=', 1));
    }
}

// Depth-first search that checks a node before its children and returns the first node whose
// accessible name matches exactly, or nullptr when no node in the subtree has it; the node passed
// in must not be null.
QAccessibleInterface* FindByName(QAccessibleInterface* node, const QString& name) {
    if (node->text(QAccessible::Name) == name) return node;
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface* found = FindByName(node->child(i), name)) return found;
    }
    return nullptr;
}

// Restores the C library's numeric locale when a test leaves.
class NumericLocale {
public:
    // Members are initialised in declaration order, so before_ copies the current locale name into
    // its own string before the second setlocale call changes it; ok_ is false when the named
    // locale is not installed, and LC_NUMERIC is then left as it was.
    explicit NumericLocale(const char* name)
        : before_(std::setlocale(LC_NUMERIC, nullptr)), ok_(std::setlocale(LC_NUMERIC, name)) {}
    // Runs even when Ok() is false and even when a QVERIFY returns early, so the next test always
    // starts with the locale it had before.
    ~NumericLocale() { std::setlocale(LC_NUMERIC, before_.c_str()); }
    bool Ok() const { return ok_; }

private:
    const std::string before_;
    const bool ok_;
};

}  // namespace

class DesktopTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any test, while cleanup runs after each test function and after each of its
    // data rows, so UnloadAll gives every row freshly loaded pages.
    void initTestCase() { QuietenOffscreenLimits(); }
    void cleanupTestCase() { RestoreLog(); }
    void cleanup() { UnloadAll(); }

    void FailureWording_data();
    void FailureWording();
    void AccessibleNamesAndRoles_data();
    void AccessibleNamesAndRoles();
    void PagesDescribeTheirDiagrams();
    void ScreenReaderCanCalculate();
    void NumbersFollowTheLocale_data();
    void NumbersFollowTheLocale();
    void StartUpTakesTheUsersLocale();
    void HighDpiScalesEverything();
};

void DesktopTest::FailureWording_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<bool>("ignore_source");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    // Appended when the calculation stopped before any result, as in the rows whose messages list
    // no updated results.
    const QString none = "\n\nNo result was updated: every result still shows its earlier value.";
    const QString one = "Calculation stopped \u2013 one transformer";
    const QString two = "Calculation stopped \u2013 two transformers in parallel";
    // Only the rating (Text9) is typed, so the impedance field (Text7) is read as the page opened
    // with it.
    QTest::newRow("impedance empty")
        << PageId::Form1 << "Text9=10" << false << one
        << "Not a number: the field \u201cTransformer impedance, Z %\u201d does not hold a number." + none;
    QTest::newRow("rating zero")
        << PageId::Form1 << "Text9=0;Text7=10" << false << one
        << "Division by zero: \u201cTransformer rating, MVA\u201d is zero (or too close to zero) while "
           "working out the transformer impedance." +
               none;
    // 1e999 lies beyond the range of a double, so the conversion itself overflows and the message
    // names the rating field.
    QTest::newRow("rating too large")
        << PageId::Form1 << "Text9=1e999;Text7=10" << false << one
        << "Overflow: the number in \u201cTransformer rating, MVA\u201d is too large to calculate with." + none;
    // With Check1 ticked the source field is still read, so an empty Text2 stops the calculation
    // just as it would without the tick.
    QTest::newRow("source empty, ignored")
        << PageId::Form1 << "Text9=10;Text7=10;Text2=" << true << one
        << "Not a number: the field \u201cSource short-circuit level, MVA\u201d does not hold a number." + none;
    QTest::newRow("source zero")
        << PageId::Form1 << "Text9=10;Text7=10;Text2=0" << false << one
        << "Division by zero: \u201cSource short-circuit level, MVA\u201d is zero (or too close to zero) "
           "while working out the source impedance." +
               none;
    // An overflow that one input alone brings about names its field, as the
    // batch program names its column.
    QTest::newRow("source near zero")
        << PageId::Form1 << "Text9=10;Text7=10;Text2=1e-310" << false << one
        << "Overflow: the number in \u201cSource short-circuit level, MVA\u201d is too close to zero while "
           "working out the source impedance." +
               none;
    QTest::newRow("rating near zero")
        << PageId::Form1 << "Text9=1e-310;Text7=10" << false << one
        << "Overflow: the number in \u201cTransformer rating, MVA\u201d is too close to zero while "
           "working out the transformer impedance." +
               none;
    // A rating of 1e308 converts on its own, and the overflow comes later while working out the
    // fault level, so the message still names the rating but under a later step.
    QTest::newRow("rating huge, source ignored")
        << PageId::Form1 << "Text9=1e308;Text7=10" << true << one
        << "Overflow: the number in \u201cTransformer rating, MVA\u201d is too large while working out "
           "the fault level." +
               none;
    // Neither number overflows alone, so the message names no field and only says a number became
    // too large.
    QTest::newRow("rating and impedance together")
        << PageId::Form1 << "Text9=1e300;Text7=1e-300" << true << one
        << "Overflow: a number became too large while working out the fault level." + none;
    // The message names no field and gives no reason beyond the division by zero.
    QTest::newRow("impedances cancel") << PageId::Form1 << "Text9=1;Text7=-1" << false << one
                                       << "Division by zero while working out the fault level." + none;
    QTest::newRow("impedance zero, source ignored")
        << PageId::Form1 << "Text9=10;Text7=0" << true << one
        << "Division by zero: \u201cTransformer impedance, Z %\u201d is zero (or too close to zero) while "
           "working out the fault level." +
               none;
    // The fault level is written before the secondary current is divided by this voltage, so it is
    // listed as updated and the two currents as still showing earlier values.
    QTest::newRow("secondary voltage zero")
        << PageId::Form1 << "Text9=10;Text7=10;Text3=0" << false << one
        << "Division by zero: \u201cSecondary bus voltage, kV\u201d is zero (or too close to zero) while "
           "working out the fault current at the secondary bus.\n\n"
           "Updated: Fault level at the secondary bus, MVA.\n"
           "Still showing earlier values: Fault current referred to the primary side, kA; "
           "Fault current at the secondary bus, kA.";
    // A zero primary voltage stops at the voltage ratio, after the level and the secondary current
    // are written, so only the current referred to the primary side keeps its earlier value.
    QTest::newRow("primary voltage zero")
        << PageId::Form1 << "Text9=10;Text7=10;Text1=0" << false << one
        << "Division by zero: \u201cPrimary bus voltage, kV\u201d is zero (or too close to zero) while "
           "working out the voltage ratio.\n\n"
           "Updated: Fault level at the secondary bus, MVA; Fault current at the secondary bus, kA.\n"
           "Still showing earlier values: Fault current referred to the primary side, kA.";
    // Nothing is typed, so the first field read that holds no number is the impedance field, and
    // the title names the three-transformer page.
    QTest::newRow("three-transformer page")
        << PageId::Form3 << "" << false << "Calculation stopped \u2013 three transformers in parallel"
        << "Not a number: the field \u201cTransformer impedance, Z %\u201d does not hold a number." + none;

    // On the two-transformer page, Text9 and Text8 are the ratings of transformers 1 and 2 and
    // Text7 and Text12 their impedances; here Text9 is left unfilled.
    QTest::newRow("rating 1 empty")
        << PageId::Form2 << "Text7=10;Text8=10;Text12=10" << false << two
        << "Not a number: the field \u201cTransformer 1 rating, MVA\u201d does not hold a number." + none;
    QTest::newRow("rating 2 zero")
        << PageId::Form2 << "Text9=10;Text7=10;Text8=0;Text12=10" << false << two
        << "Division by zero: \u201cTransformer 2 rating, MVA\u201d is zero (or too close to zero) while "
           "working out the impedance of transformer 2." +
               none;
    QTest::newRow("impedance 2 empty")
        << PageId::Form2 << "Text9=10;Text7=10;Text8=10" << false << two
        << "Not a number: the field \u201cTransformer 2 impedance, Z %\u201d does not hold a number." + none;
    // Two zero impedances in parallel give zero divided by zero, which is reported as an invalid
    // operation rather than as a division by zero.
    QTest::newRow("both impedances zero")
        << PageId::Form2 << "Text9=10;Text7=0;Text8=10;Text12=0" << false << two
        << "Invalid operation (such as zero divided by zero) while working out the combined "
           "impedance of the two transformers." +
               none;
    QTest::newRow("source zero, pair")
        << PageId::Form2 << "Text9=10;Text7=10;Text8=10;Text12=10;Text2=0" << true << two
        << "Division by zero: \u201cSource short-circuit level, MVA\u201d is zero (or too close to zero) "
           "while working out the source impedance." +
               none;
    QTest::newRow("source near zero, pair")
        << PageId::Form2 << "Text9=10;Text7=10;Text8=10;Text12=10;Text2=1e-310" << false << two
        << "Overflow: the number in \u201cSource short-circuit level, MVA\u201d is too close to zero while "
           "working out the source impedance." +
               none;
    QTest::newRow("impedance 1 zero, source ignored")
        << PageId::Form2 << "Text9=10;Text7=0;Text8=10;Text12=10" << true << two
        << "Division by zero: \u201cTransformer 1 impedance, Z %\u201d is zero (or too close to zero) "
           "while working out the fault level of transformer 1 alone." +
               none;
    QTest::newRow("impedance 2 zero, source ignored")
        << PageId::Form2 << "Text9=10;Text7=10;Text8=10;Text12=0" << true << two
        << "Division by zero: \u201cTransformer 2 impedance, Z %\u201d is zero (or too close to zero) "
           "while working out the fault level of transformer 2 alone." +
               none;
    // Only the total level is written before the secondary voltage is needed; the remaining
    // results are listed in the order the calculation writes them.
    QTest::newRow("secondary voltage empty, pair")
        << PageId::Form2 << "Text9=10;Text7=10;Text8=10;Text12=10;Text3=" << false << two
        << "Not a number: the field \u201cSecondary bus voltage, kV\u201d does not hold a number.\n\n"
           "Updated: Total fault level at the secondary bus, MVA.\n"
           "Still showing earlier values: Transformer 1 share referred to the primary side, kA; "
           "Total fault current at the secondary bus, kA; "
           "Transformer 2 share referred to the primary side, kA; "
           "Transformer 2 share at the secondary side, kA; "
           "Transformer 1 share at the secondary side, kA.";
    // The level, the total current and transformer 1's secondary share are written before the
    // primary voltage is divided by, so they are listed as updated.
    QTest::newRow("primary voltage zero, pair")
        << PageId::Form2 << "Text9=10;Text7=10;Text8=10;Text12=10;Text1=0" << false << two
        << "Division by zero: \u201cPrimary bus voltage, kV\u201d is zero (or too close to zero) while "
           "working out the share of transformer 1 referred to the primary side.\n\n"
           "Updated: Total fault level at the secondary bus, MVA; "
           "Total fault current at the secondary bus, kA; "
           "Transformer 1 share at the secondary side, kA.\n"
           "Still showing earlier values: Transformer 1 share referred to the primary side, kA; "
           "Transformer 2 share referred to the primary side, kA; "
           "Transformer 2 share at the secondary side, kA.";
}

void DesktopTest::FailureWording() {
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    QFETCH(bool, ignore_source);
    QFETCH(QString, title);
    QFETCH(QString, text);
    // Declared before the page is shown, so a report raised while showing or filling the page is
    // counted too, and the count must still be exactly one.
    CapturedReports reports;
    ShowPage(page);
    Page& p = GetPage(page);
    Fill(p, inputs);
    // Check1 is ticked before the calculate button (Command2) is clicked, so the run ignores the
    // source impedance.
    if (ignore_source) Click(p, "Check1");
    Click(p, "Command2");
    QCOMPARE(reports.reports.size(), std::size_t{1});
    QCOMPARE(FailureTitle(p), title);
    // The report's own stop goes through FailureText, so the comparison checks the wording the
    // page builds from the report, not a text stored elsewhere.
    QCOMPARE(FailureText(p, reports.reports[0].report), text);
}

void DesktopTest::AccessibleNamesAndRoles_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<int>("row");
    // One row per control of all four pages, keyed by its index in the layout; the number in the
    // row label is the enum value plus one.
    for (PageId id : {PageId::Form1, PageId::Form2, PageId::Form3, PageId::Form4}) {
        const auto& controls = LayoutOf(id).controls;
        for (int i = 0; i < static_cast<int>(controls.size()); ++i) {
            const Kind kind = controls[i].kind;
            // Lines, circles and captions are skipped, so only controls a user can act on or read
            // as a value are checked.
            if (kind == Kind::Line || kind == Kind::Circle || kind == Kind::Caption) continue;
            QTest::addRow("Form%d %s", static_cast<int>(id) + 1, controls[i].name) << id << i;
        }
    }
}

// Every field, box, button, selector and picture has a name that says its
// quantity and unit (or its own text), the right role, and the same tooltip.
// On Linux a selector's name is its text, by the platform's convention.
void DesktopTest::AccessibleNamesAndRoles() {
    QFETCH(PageId, page);
    QFETCH(int, row);
    Page& p = GetPage(page);
    const ControlRow& r = p.Layout().controls[row];
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(p.Control(r.name));
    QVERIFY(node);
    const QString name = node->text(QAccessible::Name);
    QVERIFY2(!name.isEmpty(), r.name);
    // An empty accessible_name in the layout means none is set, and the control must then be named
    // by its own text; when one is set, the tooltip must repeat it word for word.
    if (*r.accessible_name != '\0') {
        QCOMPARE(name, QString::fromUtf8(r.accessible_name));
        QCOMPARE(p.Control(r.name)->toolTip(), name);
    } else {
        QCOMPARE(name, QString::fromUtf8(r.text));
    }
    // Check boxes, buttons, selectors and pictures have their own roles; every other kind checked
    // here (the text fields) must be EditableText.
    const QAccessible::Role want = [&] {
        switch (r.kind) {
            case Kind::CheckBox: return QAccessible::CheckBox;
            case Kind::Button: return QAccessible::Button;
            case Kind::Selector: return QAccessible::ComboBox;
            case Kind::Picture: return QAccessible::Graphic;
            default: return QAccessible::EditableText;
        }
    }();
    QCOMPARE(node->role(), want);
}

void DesktopTest::PagesDescribeTheirDiagrams() {
    for (PageId id : {PageId::Form1, PageId::Form2, PageId::Form3, PageId::Form4}) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&GetPage(id));
        // A description over 40 characters shows each page has one of some length; its words are
        // not checked.
        QVERIFY(node->text(QAccessible::Description).size() > 40);
    }
}

// What a screen reader does through the accessibility tree: find the fields
// by name, type into them, press "calculate" and read the results.
void DesktopTest::ScreenReaderCanCalculate() {
    // The "C" locale makes the expected results read with "." as the decimal separator whatever
    // locale the test was started under.
    NumericLocale point("C");
    CapturedReports reports;
    ShowPage(PageId::Form2);
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(&GetPage(PageId::Form2));
    for (const char* name : {"Transformer 1 rating, MVA", "Transformer 1 impedance, Z %", "Transformer 2 rating, MVA",
                             "Transformer 2 impedance, Z %"}) {
        QAccessibleInterface* field = FindByName(page, name);
        QVERIFY2(field, name);
        // Inserts through the accessible editable-text interface, as a screen reader would, rather
        // than by typing keys into the widget.
        field->editableTextInterface()->insertText(0, QStringLiteral("10"));
    }
    QAccessibleInterface* level = FindByName(page, "Total fault level at the secondary bus, MVA");
    // Before the calculation the results are hidden; the same node is checked again after the
    // press.
    QVERIFY(level->state().invisible);
    QAccessibleInterface* calculate = FindByName(page, "calculate");
    // The button is found by its accessible name "calculate" and pressed through the action
    // interface, not by a mouse click.
    calculate->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press is animated, as a click is.
    QTRY_VERIFY(!level->state().invisible);
    QVERIFY(reports.reports.empty());
    // Results are shown as text to 15 significant digits, e.g. 66.6666666666667 and
    // 0.583199197517905.
    QCOMPARE(level->text(QAccessible::Value), QStringLiteral("66.6666666666667"));
    QCOMPARE(FindByName(page, "Transformer 2 share at the secondary side, kA")->text(QAccessible::Value),
             QStringLiteral("0.583199197517905"));
}

void DesktopTest::NumbersFollowTheLocale_data() {
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<QString>("secondary_current");
    for (const char* locale : {"C", "en_US.UTF-8", "de_DE.UTF-8"}) {
        // s is "," for the German locale and "." for the other two, so the same inputs are written
        // in each locale's own separator.
        const QString s = QString(locale).startsWith("de") ? "," : ".";
        // Under de_DE this gives "Text9=10,0;Text7=1,0e1": a rating of 10 and an impedance of
        // 1.0e1, that is 10, written with separator and exponent.
        const QString single = "Text9=10" + s + "0;Text7=1" + s + "0e1";
        QTest::addRow("%s Form1", locale)
            << QByteArray(locale) << PageId::Form1 << single << "0" + s + "874798796276856";
        QTest::addRow("%s Form3", locale)
            << QByteArray(locale) << PageId::Form3 << single << "0" + s + "874798796276856";
        // Adds transformer 2 as Text8=10 and Text12 written as ",1E2" (or ".1E2"), which is 10
        // with a leading separator and a capital E.
        QTest::addRow("%s Form2", locale)
            << QByteArray(locale) << PageId::Form2 << single + ";Text8=10;Text12=" + s + "1E2"
            << "1" + s + "16639839503581";
        // The other separator is no number in this locale.
        QTest::addRow("%s refuses the other separator", locale)
            << QByteArray(locale) << PageId::Form1 << "Text9=10;Text7=10" + QString(s == "." ? "," : ".") + "5"
            << QString();
    }
}

void DesktopTest::NumbersFollowTheLocale() {
    QFETCH(QByteArray, locale);
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    QFETCH(QString, secondary_current);
    // scripts/test generates the locales; a machine without them cannot run this.
    NumericLocale numeric(locale.constData());
    // setlocale fails on a machine where the locale is not installed; the test then fails instead
    // of running under the wrong separator.
    QVERIFY2(numeric.Ok(), "locale missing: run scripts/test, which generates it");
    CapturedReports reports;
    ShowPage(page);
    Page& p = GetPage(page);
    Fill(p, inputs);
    Click(p, "Command2");
    if (secondary_current.isEmpty()) {
        QCOMPARE(reports.reports.size(), std::size_t{1});
        // A refused separator must stop the run at conversion, with exactly one report.
        QCOMPARE(reports.reports[0].report.stop.failure, calc::CalcFailure::ConversionFailed);
    } else {
        QVERIFY(reports.reports.empty());
        // Text5 holds the secondary fault current, written with the locale's separator, e.g.
        // "0,874798796276856" under de_DE.
        QCOMPARE(p.Text("Text5"), secondary_current);
    }
}

// QApplication adopts the user's locale at start-up; the test runs once as is
// and once under LC_ALL=de_DE.UTF-8.
void DesktopTest::StartUpTakesTheUsersLocale() {
    // LC_ALL beginning with de_DE means a comma is expected; any other value, or none, means a
    // point.
    const QByteArray all = qgetenv("LC_ALL");
    QCOMPARE(QString::fromStdString(calc::LocaleDecimalSeparator()),
             all.startsWith("de_DE") ? QStringLiteral(",") : QStringLiteral("."));
}

// Under QT_SCALE_FACTOR=2 the page is twice as large in device pixels and the
// diagram lands where the controls' doubled positions say.
void DesktopTest::HighDpiScalesEverything() {
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    // grab() renders at the screen's device pixel ratio, so with QT_SCALE_FACTOR=2 the image holds
    // twice as many pixels each way as the widget's logical size.
    const QImage image = page.grab().toImage();
    const qreal scale =
        qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
    QCOMPARE(image.devicePixelRatio(), scale);
    QCOMPARE(image.size(), page.size() * scale);
    const QColor ink = page.palette().color(QPalette::WindowText);
    // Every device pixel column of the secondary bus between two controls has
    // ink: the line is unbroken.
    const int bus_y = qRound(376 * scale);
    for (int x = qRound(100 * scale); x < qRound(200 * scale); ++x) {
        bool inked = false;
        // The row above and the row below are accepted as well, so a line one device pixel off the
        // computed row still counts as ink.
        for (int dy = -1; dy <= 1; ++dy) inked |= image.pixelColor(x, bus_y + dy) == ink;
        QVERIFY2(inked, qPrintable(QString("gap at x=%1").arg(x)));
    }
}

// Creates the application object and runs every private slot of DesktopTest, each data-driven test
// once per row.
QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
