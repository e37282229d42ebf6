// The two-transformer page, the three-transformer page with its notice, the
// help page, and switching among the calculation pages.

#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>

#include "tests/page_driver.h"

using namespace pages;
using namespace pages::testing;

namespace {

// Written out here rather than taken from the page's table, so that a member
// dropped from the table is caught.
const char* const kPairResults[] = {"Text4",  "Label7",  "Text5",  "Label8",  "Text6",  "Label9",
                                    "Text10", "Label16", "Text11", "Label17", "Text13", "Label19"};

// Ratings and impedances of transformers 1 and 2, in the order Text9, Text7,
// Text8, Text12.
void EnterPair(Page& page, const QStringList& values) {
    // values must hold at least four entries. Entry i goes into field i, so the first two are
    // transformer 1's rating and impedance.
    const char* const fields[] = {"Text9", "Text7", "Text8", "Text12"};
    for (int i = 0; i < 4; ++i) Type(page, fields[i], values[i]);
}

// Uses isVisible, so this is true only while the page is on view and every listed result is shown.
bool AllPairResultsShown(const Page& page) {
    for (const char* name : kPairResults) {
        if (!page.Control(name)->isVisible()) return false;
    }
    return true;
}

QString FocusName() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

// Everything the user can see of a page: whether it is on view and each
// control's visibility and text.
QStringList StateOf(PageId id) {
    const Page* page = LoadedPage(id);
    // An unloaded page reduces to the single entry "unloaded", so its state never equals that of a
    // loaded page.
    if (!page) return {"unloaded"};
    QStringList state{page->isVisible() ? "on view" : "hidden"};
    for (const ControlRow& row : page->Layout().controls) {
        // Rows with no widget, such as Line rows, are skipped.
        if (const QWidget* widget = page->Control(row.name)) {
            const char* shown = widget->isHidden() ? "hidden" : "shown";
            // Each entry joins name, shown or hidden, and text. Two snapshots are equal only when
            // every control matches in all three.
            state << QStringLiteral("%1 %2 %3").arg(row.name, shown, page->Text(row.name));
        }
    }
    return state;
}

// Antialiased red text keeps a high red channel; black and grey text and a white
// background never pass.
int RedPixels(const QImage& image, const QRect& logical) {
    const QRect rect = DeviceRect(image, logical);
    int red = 0;
    // The loops include bottom() and right(), because QRect's bottom and right edges lie inside
    // the rectangle.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 120 && c.blue() < 120;
        }
    }
    return red;
}

}  // namespace

class FormsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QuietenOffscreenLimits(); }
    void cleanupTestCase() { RestoreLog(); }
    void cleanup() { UnloadAll(); }

    void PairResults_data();
    void PairResults();
    void PairFailurePartWayKeepsLaterTexts();
    void PairWithEmptyInputsFails();
    void WhatHidesPairResults_data();
    void WhatHidesPairResults();

    void NoticePageWithEmptyInputsFails();
    void CoveredFieldsReachedWithTheKeyboard();
    void NoticeLiesOnTop();
    void HelpButtonOpensHelp();

    void SwitchingKeepsEveryPage();

    void HelpText();
    void PictureBeneathTheTextAndLoadedWithThePage();
    void HelpWindowOpensOnceAndLeavesThePagesAlone();

    void TableLabelsAreThePagesNames_data();
    void TableLabelsAreThePagesNames();
};

void FormsTest::PairResults_data() {
    QTest::addColumn<bool>("ignore_source");
    QTest::addColumn<QStringList>("inputs");
    // Text6, Text5, Text13, Text11, Text4, Text10.
    QTest::addColumn<QStringList>("results");
    // Equal transformers share equally: Text13 matches Text11, and Text4 matches Text10. Ignoring
    // the source gives 200, three times 66.6666666666667.
    QTest::newRow("equal transformers") << false << QStringList{"10", "10", "10", "10"}
                                        << QStringList{"66.6666666666667",  "1.16639839503581",  "0.583199197517905",
                                                       "0.583199197517905", "0.145799799379476", "0.145799799379476"};
    QTest::newRow("equal transformers, source ignored")
        << true << QStringList{"10", "10", "10", "10"} << QStringList{"200",
                                                                      "3.49919518510743",
                                                                      "1.74959759255372",
                                                                      "1.74959759255372",
                                                                      "0.43739939813843",
                                                                      "0.43739939813843"};
    // Unequal shares: transformer 1 carries the larger one, so swapped
    // shares or impedances show.
    QTest::newRow("transformer 1 twice the rating")
        << false << QStringList{"20", "10", "10", "10"} << QStringList{"75",
                                                                       "1.31219819441528",
                                                                       "0.874798796276853",
                                                                       "0.437399398138427",
                                                                       "0.218699699069213",
                                                                       "0.109349849534607"};
}

void FormsTest::PairResults() {
    QFETCH(bool, ignore_source);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, results);
    CapturedReports reports;
    ShowPage(PageId::Form2);
    Page& page = GetPage(PageId::Form2);
    // The page opens with the same defaults as the start-up page.
    QCOMPARE(page.Text("Text1"), QStringLiteral("132"));
    QCOMPARE(page.Text("Text2"), QStringLiteral("100"));
    QCOMPARE(page.Text("Text3"), QStringLiteral("33"));
    EnterPair(page, inputs);
    if (ignore_source) Click(page, "Check1");
    Click(page, "Command2");
    QVERIFY(reports.reports.empty());
    QVERIFY(AllPairResultsShown(page));
    // Same order as the results column.
    const QStringList shown{page.Text("Text6"),  page.Text("Text5"), page.Text("Text13"),
                            page.Text("Text11"), page.Text("Text4"), page.Text("Text10")};
    QCOMPARE(shown, results);
}

void FormsTest::PairFailurePartWayKeepsLaterTexts() {
    CapturedReports reports;
    ShowPage(PageId::Form2);
    Page& page = GetPage(PageId::Form2);
    EnterPair(page, {"10", "10", "10", "10"});
    Click(page, "Check1");
    Click(page, "Command2");
    QVERIFY(reports.reports.empty());
    // Transformer 1's primary-side share is the first step to divide by
    // Text1, so only the results written before it change.
    Type(page, "Text1", "0");
    // Check1 is unticked again, so this run includes the source. Text6, Text5 and Text13 get the
    // equal-transformer values, and then division by Text1 = 0 stops the run. Text4, Text11 and
    // Text10 keep the source-ignored values from the first run.
    Click(page, "Check1");
    Click(page, "Command2");
    QCOMPARE(reports.reports.size(), std::size_t{1});
    QCOMPARE(reports.reports[0].page, &page);
    QCOMPARE(reports.reports[0].report.stop.failure, calc::CalcFailure::DivideByZero);
    QVERIFY(page.Layout().table->Control(reports.reports[0].report.stop.input) == "Text1");
    QCOMPARE(reports.reports[0].report.written, (std::vector<std::string>{"Text6", "Text5", "Text13"}));
    QCOMPARE(page.Text("Text6"), QStringLiteral("66.6666666666667"));
    QCOMPARE(page.Text("Text5"), QStringLiteral("1.16639839503581"));
    QCOMPARE(page.Text("Text13"), QStringLiteral("0.583199197517905"));
    QCOMPARE(page.Text("Text4"), QStringLiteral("0.43739939813843"));
    QCOMPARE(page.Text("Text11"), QStringLiteral("1.74959759255372"));
    QCOMPARE(page.Text("Text10"), QStringLiteral("0.43739939813843"));
    QVERIFY(AllPairResultsShown(page));
}

void FormsTest::PairWithEmptyInputsFails() {
    CapturedReports reports;
    ShowPage(PageId::Form2);
    Page& page = GetPage(PageId::Form2);
    Click(page, "Command2");
    QCOMPARE(reports.reports.size(), std::size_t{1});
    QCOMPARE(reports.reports[0].report.stop.failure, calc::CalcFailure::ConversionFailed);
    // Text9, transformer 1's rating, is the first input converted, and nothing is written before
    // the failure.
    QVERIFY(page.Layout().table->Control(reports.reports[0].report.stop.input) == "Text9");
    QVERIFY(reports.reports[0].report.written.empty());
    // The results are revealed even though the first conversion failed.
    QVERIFY(AllPairResultsShown(page));
}

void FormsTest::WhatHidesPairResults_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("hides");
    // Only transformer 2's captions and inputs hide the results. Clicking transformer 1's captions
    // leaves them shown.
    QTest::newRow("transformer 2 MVA caption") << "Label15" << false << true;
    QTest::newRow("transformer 2 Z caption") << "Label18" << false << true;
    QTest::newRow("transformer 1 MVA caption") << "Label14" << false << false;
    QTest::newRow("transformer 1 Z caption") << "Label10" << false << false;
    QTest::newRow("transformer 2 rating") << "Text8" << true << true;
    QTest::newRow("transformer 2 impedance") << "Text12" << true << true;
}

void FormsTest::WhatHidesPairResults() {
    QFETCH(QString, control);
    QFETCH(bool, typed);
    QFETCH(bool, hides);
    const std::string name = control.toStdString();
    CapturedReports reports;
    ShowPage(PageId::Form2);
    Page& page = GetPage(PageId::Form2);
    EnterPair(page, {"10", "10", "10", "10"});
    Click(page, "Command2");
    QVERIFY(AllPairResultsShown(page));
    if (typed) {
        Type(page, name.c_str(), "20");
    } else {
        Click(page, name.c_str());
    }
    // Every result must follow the same expectation: all hidden, or all still shown.
    for (const char* result : kPairResults) QCOMPARE(page.Control(result)->isHidden(), hides);
    // On the start-up page Label15 is the help caption; not here.
    QVERIFY(!IsLoaded(PageId::Form4));
}

void FormsTest::NoticePageWithEmptyInputsFails() {
    CapturedReports reports;
    ShowPage(PageId::Form3);
    Page& page = GetPage(PageId::Form3);
    Click(page, "Command2");
    QCOMPARE(reports.reports.size(), std::size_t{1});
    QCOMPARE(reports.reports[0].report.stop.failure, calc::CalcFailure::ConversionFailed);
    // The two results the notice does not cover.
    QVERIFY(page.Control("Text6")->isVisible());
    QVERIFY(page.Control("Label9")->isVisible());
}

void FormsTest::CoveredFieldsReachedWithTheKeyboard() {
    CapturedReports reports;
    ShowPage(PageId::Form3);
    Page& page = GetPage(PageId::Form3);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    // The page opens with focus on Command1, the help button.
    QCOMPARE(FocusName(), QStringLiteral("Command1"));
    // The hidden results between Text3 and Command2 are skipped.
    for (const char* next : {"Check1", "Text9", "Text1", "Text2", "Text3", "Command2", "Text7"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(FocusName(), QString(next));
        // Only Text9 and Text7 are typed into. Text1 to Text3 keep their defaults, which gives the
        // same inputs as the start-up page example.
        if (qstrcmp(next, "Text9") == 0 || qstrcmp(next, "Text7") == 0) {
            QTest::keyClicks(QApplication::focusWidget(), "10");
        }
    }
    QCOMPARE(page.Text("Text9"), QStringLiteral("10"));
    QCOMPARE(page.Text("Text7"), QStringLiteral("10"));
    Click(page, "Command2");
    QVERIFY(reports.reports.empty());
    // What the start-up page gives for the same inputs.
    QCOMPARE(page.Text("Text6"), QStringLiteral("50"));
    QCOMPARE(page.Text("Text5"), QStringLiteral("0.874798796276856"));
    QCOMPARE(page.Text("Text4"), QStringLiteral("0.218699699069214"));
}

void FormsTest::NoticeLiesOnTop() {
    CapturedReports reports;
    ShowPage(PageId::Form3);
    Page& page = GetPage(PageId::Form3);
    Type(page, "Text9", "10");
    Type(page, "Text7", "10");
    Click(page, "Command2");
    QVERIFY(page.ResultsVisible());
    const QImage image = page.grab().toImage();
    // Text6 lies outside the notice: proves the red result text shows in the grab.
    QVERIFY(RedPixels(image, page.Control("Text6")->geometry()) > 20);
    QWidget* notice = page.Control("Text8");
    for (const char* covered : {"Text9", "Text4", "Text5"}) {
        const QRect rect = page.Control(covered)->geometry();
        // childAt returns the top-most child at a point. Getting the notice at a covered field's
        // centre shows that the notice lies above that field.
        QCOMPARE(page.childAt(rect.center()), notice);
        // Zero red pixels shows that the red result text beneath the notice is not drawn through
        // it.
        QCOMPARE(RedPixels(image, rect), 0);
    }
    // The notice is not an input, so typing into it leaves the results shown.
    Type(page, "Text8", "soon");
    QVERIFY(page.ResultsVisible());
}

void FormsTest::HelpButtonOpensHelp() {
    ShowPage(PageId::Form3);
    QVERIFY(!IsLoaded(PageId::Form4));
    Click(GetPage(PageId::Form3), "Command1");
    QVERIFY(IsShown(PageId::Form4));
    // Help opens beside the page, and Form3 stays on view.
    QVERIFY(IsShown(PageId::Form3));
}

void FormsTest::SwitchingKeepsEveryPage() {
    CapturedReports reports;
    ShowPage(PageId::Form1);
    Page& form1 = GetPage(PageId::Form1);
    Type(form1, "Text9", "10");
    Type(form1, "Text7", "10");
    Click(form1, "Command2");
    // The route is Form1 to Form2 to Form3, back to Form2, then back to Form1. Each page is
    // reached through the selector of the page before it.
    Choose(form1, 1);
    Page& form2 = GetPage(PageId::Form2);
    EnterPair(form2, {"10", "10", "10", "10"});
    Click(form2, "Command2");
    Choose(form2, 2);
    Page& form3 = GetPage(PageId::Form3);
    QVERIFY(IsShown(PageId::Form3));
    Choose(form3, 1);
    QVERIFY(IsShown(PageId::Form2));
    Choose(form2, 0);
    QVERIFY(reports.reports.empty());

    QVERIFY(IsShown(PageId::Form1));
    QVERIFY(!form2.isVisible());
    QVERIFY(!form3.isVisible());

    QCOMPARE(form1.Text("Text9"), QStringLiteral("10"));
    QCOMPARE(form1.Text("Text7"), QStringLiteral("10"));
    QCOMPARE(form1.Text("Text6"), QStringLiteral("50"));
    QVERIFY(form1.ResultsVisible());
    QCOMPARE(form1.Text("Combo1"), QStringLiteral("2 Transformer are parallel"));

    for (const char* input : {"Text9", "Text7", "Text8", "Text12"}) {
        QCOMPARE(form2.Text(input), QStringLiteral("10"));
    }
    QCOMPARE(form2.Text("Text6"), QStringLiteral("66.6666666666667"));
    QCOMPARE(form2.Text("Text10"), QStringLiteral("0.145799799379476"));
    // isHidden is used because form2 is no longer on view, and isVisible is false for children of
    // a hidden window.
    for (const char* result : kPairResults) QVERIFY(!form2.Control(result)->isHidden());
    QCOMPARE(form2.Text("Combo1"), QStringLiteral("1 Transformer"));

    QCOMPARE(form3.Text("Text9"), QString());
    QCOMPARE(form3.Text("Text8"), QStringLiteral("wait for next version"));
    QVERIFY(!form3.ResultsVisible());
    // Form3's selector keeps the text of item 1, which was chosen on it.
    QCOMPARE(form3.Text("Combo1"), QStringLiteral("2 Transformer are parallel"));
}

void FormsTest::HelpText() {
    // Kept as the page has always shown it: every blank and spelling counts.
    const char* const lines[] = {
        "  Five easy step to calculated 3 phase short circuit current of Transformer ",
        "1. Let base MVA= 1 MVA",
        "2.Calculate per unit Source impedance from fault MVA as ",
        "    Zsource(p.u)=Base MVA(1MVA)/Fault MVA",
        "3. Change the per unit impedance of Transformet for new base MVA(1MVA) as ",
        " New p.u Z=old p.u Z *(Old  KV base /New kv bse )^2*(New MVA base/Old MVA  base)",
        "since volthge Old  KV base =New kv bse so (Old  KV base /New kv bse )=1 and ",
        "New MV base = 1 MVA and Old MVA= Trans formmer MVA so simple equation as ",
        "New p.u Z=old p.u Z *(1/Transformer   MVA)",
        "4.Fault MVA=Base MVA(1 MVA)/(xsource p.u+new Zp.u of transformer)",
        "5. fault current =fault MVA/(1.73*base KV)",
        "           base KV is the normal voltge at faulty point",
    };
    QString expected;
    // Every line ends with CR LF, the last one included.
    for (const char* line : lines) expected += QString::fromUtf8(line) + "\r\n";
    QCOMPARE(GetPage(PageId::Form4).Text("Text1"), expected);
}

void FormsTest::PictureBeneathTheTextAndLoadedWithThePage() {
    ShowPage(PageId::Form1);
    Choose(GetPage(PageId::Form1), 1);
    Choose(GetPage(PageId::Form2), 2);
    QVERIFY(!IsLoaded(PageId::Form4));
    Click(GetPage(PageId::Form3), "Command1");
    Page* help = LoadedPage(PageId::Form4);
    QVERIFY(help);
    auto* picture = help->ControlAs<QLabel>("Image1");
    QVERIFY(picture);
    QCOMPARE(picture->pixmap().size(), QSize(960, 1280));
    // -392 is -5880 twips at 15 twips per pixel, so the picture extends above the window's top
    // edge.
    QCOMPARE(picture->geometry(), QRect(504, -392, 960, 1280));
    // The centre of the text field itself lies left of the picture; the
    // centre of their overlap is where the stacking shows.
    QWidget* text = help->Control("Text1");
    const QPoint point = text->geometry().intersected(picture->geometry()).center();
    QWidget* hit = help->childAt(point);
    // childAt may return a widget inside the text field, such as its viewport, so any descendant
    // counts as the field.
    QVERIFY(hit == text || text->isAncestorOf(hit));
}

void FormsTest::HelpWindowOpensOnceAndLeavesThePagesAlone() {
    CapturedReports reports;
    ShowPage(PageId::Form1);
    Page& form1 = GetPage(PageId::Form1);
    Type(form1, "Text9", "10");
    Type(form1, "Text7", "10");
    Click(form1, "Command2");
    Choose(form1, 2);
    Page& form3 = GetPage(PageId::Form3);
    Type(form3, "Text9", "20");
    Type(form3, "Text7", "5");
    Click(form3, "Command2");
    QVERIFY(reports.reports.empty());
    // A snapshot of every calculation page, compared after help has been opened twice and closed.
    const QStringList before[] = {StateOf(PageId::Form1), StateOf(PageId::Form2), StateOf(PageId::Form3)};

    Click(form3, "Command1");
    Page* help = LoadedPage(PageId::Form4);
    QVERIFY(help && help->isVisible());
    Click(form3, "Command1");
    QCOMPARE(LoadedPage(PageId::Form4), help);
    int windows = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        windows += w->isVisible() && w->windowTitle() == "help";
    }
    QCOMPARE(windows, 1);

    help->close();
    // Flushes pending deferred deletions, so the closed help page is gone before IsLoaded is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!IsLoaded(PageId::Form4));
    QCOMPARE(StateOf(PageId::Form1), before[0]);
    QCOMPARE(StateOf(PageId::Form2), before[1]);
    QCOMPARE(StateOf(PageId::Form3), before[2]);

    // Choosing a calculation page neither hides the help page nor brings it back.
    Click(form3, "Command1");
    // Chooses Form2 while help is open. Help must stay on view.
    Choose(form3, 1);
    QVERIFY(IsShown(PageId::Form4));
    LoadedPage(PageId::Form4)->close();
    // Returning to Form1 after closing help must not load help again.
    Choose(GetPage(PageId::Form2), 0);
    QVERIFY(!IsLoaded(PageId::Form4));
    QVERIFY(IsShown(PageId::Form1));
}

void FormsTest::TableLabelsAreThePagesNames_data() {
    QTest::addColumn<int>("page");
    QTest::newRow("one transformer") << int(PageId::Form1);
    QTest::newRow("two transformers") << int(PageId::Form2);
    QTest::newRow("three transformers") << int(PageId::Form3);
}

// The sheet and the result tips name a field by its calculation's table: the
// label and unit there must be those the page's own accessible name gives.
void FormsTest::TableLabelsAreThePagesNames() {
    QFETCH(int, page);
    const PageLayout& layout = LayoutOf(PageId(page));
    QVERIFY(layout.table != nullptr);
    for (const calc::QuantityRow& row : layout.table->Rows()) {
        const ControlRow* control = nullptr;
        for (const ControlRow& candidate : layout.controls) {
            // There is no break, so if two controls share a name the last one is used.
            if (row.control == candidate.name) control = &candidate;
        }
        QVERIFY2(control != nullptr, row.control.data());
        const QString name = QString::fromUtf8(control->accessible_name);
        const QString label = QString::fromUtf8(row.label.data(), qsizetype(row.label.size()));
        // The accessible name must be the label followed by a comma and a space. For result rows
        // the rest must equal the unit, which starts at label.size() + 2, index 7 for a
        // five-character label.
        QVERIFY2(name.startsWith(label + ", "), qPrintable(name + " / " + label));
        if (row.result)
            QCOMPARE(name.mid(label.size() + 2), QString::fromUtf8(row.unit.data(), qsizetype(row.unit.size())));
    }
}

QTEST_MAIN(FormsTest)
#include "forms_test.moc"
