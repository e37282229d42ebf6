// The page framework on the start-up page: building from the table, result
// visibility, the selector, closing and the failure report.

#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>

#include "pages/forms.h"
#include "tests/page_driver.h"

using namespace pages;
using namespace pages::testing;

// Registers PageId with Qt's meta-type system, so the data functions can use it as a QTest column
// type and QFETCH can read it back.
Q_DECLARE_METATYPE(pages::PageId)

class Form1Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QuietenOffscreenLimits(); }
    void cleanupTestCase() { RestoreLog(); }
    // Runs after every test function and after every data row, so each one starts with no page
    // loaded. The IsLoaded checks below depend on this.
    void cleanup() { UnloadAll(); }

    void TwipsToPixels_data();
    void TwipsToPixels();
    void StartState();
    void WidgetsFollowTheirRows_data();
    void WidgetsFollowTheirRows();
    void ClientAreaAndCaption_data();
    void ClientAreaAndCaption();
    void EveryInputChangeHidesResults_data();
    void EveryInputChangeHidesResults();
    void ResultFieldsHaveNoHandling();
    void CalculateWithEmptyFieldsShowsResultsThenFails();
    void ExampleInputs_data();
    void ExampleInputs();
    void FailureAfterTheFirstResultKeepsLaterTexts();
    void SelectorChoices_data();
    void SelectorChoices();
    void SwitchingAwayAndBackKeepsThePage();
    void TypingIntoTheSelectorChoosesNothing();
    void CloseAndReopenGivesInitialTexts();
    void ClosingTheVisiblePageUnloadsHiddenOnes();
    void HelpOpensOneWindow();
    void RealMessageBoxIsModal();
    void FocusOrder_data();
    void FocusOrder();
    void DiagramIsPainted();
};

// The rows fit 15 twips per pixel, rounded to the nearest pixel. 7/15 ≈ 0.47 gives 0 and 8/15 ≈
// 0.53 gives 1. 4575/15 is exactly 305. The negative row, -5880/15, is exactly -392, the picture's
// top edge checked in the help page test.
void Form1Test::TwipsToPixels_data() {
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("one pixel") << 15 << 1;
    QTest::newRow("rounds down") << 7 << 0;
    QTest::newRow("rounds half up") << 8 << 1;
    QTest::newRow("selector width") << 4575 << 305;
    QTest::newRow("picture above the window") << -5880 << -392;
}

void Form1Test::TwipsToPixels() {
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(PixelsFromTwips(twips), pixels);
}

void Form1Test::StartState() {
    ShowPage(PageId::Form1);
    QVERIFY(IsShown(PageId::Form1));
    // Showing the start-up page loads only that page. The other pages are loaded only when chosen
    // or asked for.
    QVERIFY(!IsLoaded(PageId::Form2));
    QVERIFY(!IsLoaded(PageId::Form3));
    QVERIFY(!IsLoaded(PageId::Form4));
    Page& page = GetPage(PageId::Form1);
    auto* selector = page.ControlAs<QComboBox>("Combo1");
    QCOMPARE(selector->currentText(), QStringLiteral("1 Transformer"));
    // The selector shows the first item's text while ListIndex is -1. The text is in place, but no
    // item is chosen, so nothing is switched to at start-up.
    QCOMPARE(page.ListIndex(), -1);
    QCOMPARE(selector->count(), 3);
    for (int i = 0; i < 3; ++i) QCOMPARE(selector->itemText(i), QString(kSelectorItems[i]));
    QVERIFY(!page.ResultsVisible());
    // Every member of result_group must start hidden on its own, not just the flag that
    // ResultsVisible reports.
    for (const char* name : page.Layout().result_group) QVERIFY(page.Control(name)->isHidden());
    QCOMPARE(page.Text("Text1"), QStringLiteral("132"));
    QCOMPARE(page.Text("Text2"), QStringLiteral("100"));
    QCOMPARE(page.Text("Text3"), QStringLiteral("33"));
    // Text9 and Text7 start empty, so pressing Command2 straight away fails on conversion, as
    // CalculateWithEmptyFieldsShowsResultsThenFails checks.
    QCOMPARE(page.Text("Text9"), QString());
    QCOMPARE(page.Text("Text7"), QString());
    QVERIFY(!page.ControlAs<QCheckBox>("Check1")->isChecked());
}

// Every widget of every page against its own table row: the test walks the
// tables, so a row and its widget can never drift apart.
void Form1Test::WidgetsFollowTheirRows_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<int>("row");
    for (PageId id : {PageId::Form1, PageId::Form2, PageId::Form3, PageId::Form4}) {
        const auto& controls = LayoutOf(id).controls;
        for (int i = 0; i < static_cast<int>(controls.size()); ++i) {
            // Line and Circle rows are left out of the data. Each row of any other kind is
            // expected to have a widget that Control finds by the row's name.
            if (controls[i].kind == Kind::Line || controls[i].kind == Kind::Circle) continue;
            // The row name uses id + 1 because PageId::Form1 has the value 0. The selector test's
            // cast of item 0 to Form1 relies on the same numbering.
            QTest::addRow("Form%d %s", static_cast<int>(id) + 1, controls[i].name) << id << i;
        }
    }
}

void Form1Test::WidgetsFollowTheirRows() {
    QFETCH(PageId, page);
    QFETCH(int, row);
    Page& p = GetPage(page);
    const ControlRow& r = p.Layout().controls[row];
    QWidget* widget = p.Control(r.name);
    QVERIFY(widget);
    // Each edge is converted on its own, so a row 4575 twips wide must give a widget exactly 305
    // pixels wide.
    QCOMPARE(widget->geometry(), QRect(PixelsFromTwips(r.rect.left), PixelsFromTwips(r.rect.top),
                                       PixelsFromTwips(r.rect.width), PixelsFromTwips(r.rect.height)));
    // isHidden tests the widget's own flag. isVisible would also depend on the page having been
    // shown, and this test does not show it.
    QCOMPARE(!widget->isHidden(), r.visible);
    if (r.kind == Kind::Picture) {
        // Picture rows stop here. They have no text, font or colour to compare, only the size of
        // their 960 by 1280 image.
        QCOMPARE(qobject_cast<QLabel*>(widget)->pixmap().size(), QSize(960, 1280));
        return;
    }
    QCOMPARE(p.Text(r.name), QString::fromUtf8(r.text));
    // kPageFont and kDialogFont are markers, not sizes. The first takes the layout's font_points
    // and the second the application's default size. Any other value is the point size itself.
    const double points = r.points == kPageFont     ? p.Layout().font_points
                          : r.points == kDialogFont ? QApplication::font().pointSizeF()
                                                    : r.points;
    QCOMPARE(widget->font().pointSizeF(), points);
    // The family is skipped for dialog-font rows, because those follow whatever font the
    // application has.
    if (r.points != kDialogFont) QCOMPARE(widget->font().family(), QStringLiteral("MS Sans Serif"));
    if (r.text_colour) {
        const QColor want(r.text_colour->red, r.text_colour->green, r.text_colour->blue);
        // Text boxes paint typed text with the Text role, and other controls use WindowText. The
        // expected colour is therefore looked up under the role the widget draws with.
        const auto role = r.kind == Kind::TextBox ? QPalette::Text : QPalette::WindowText;
        QCOMPARE(widget->palette().color(role), want);
    }
    if (r.back_colour) {
        // Without autoFillBackground a widget does not paint its Window colour, so the palette
        // entry alone would prove nothing about what is shown.
        QVERIFY(widget->autoFillBackground());
        QCOMPARE(widget->palette().color(QPalette::Window),
                 QColor(r.back_colour->red, r.back_colour->green, r.back_colour->blue));
    }
}

void Form1Test::ClientAreaAndCaption_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("size");
    QTest::newRow("Form1") << PageId::Form1 << " one Transformer Short Circuit Current calculation (3 phase short)"
                           << QSize(803, 516);
    QTest::newRow("Form2") << PageId::Form2
                           << "Two Transformer in parllel  Short Circuit Current calculation (3 phase short)"
                           << QSize(839, 516);
    QTest::newRow("Form3") << PageId::Form3
                           << "Three transformer in parallel Short Circuit Current calculation (3 phase short)"
                           << QSize(847, 491);
    QTest::newRow("Form4") << PageId::Form4 << "help" << QSize(1254, 573);
}

void Form1Test::ClientAreaAndCaption() {
    QFETCH(PageId, page);
    QFETCH(QString, caption);
    QFETCH(QSize, size);
    ShowPage(page);
    QCOMPARE(GetPage(page).windowTitle(), caption);
    // QWidget::size excludes the window frame, so these sizes are client areas.
    QCOMPARE(GetPage(page).size(), size);
}

void Form1Test::EveryInputChangeHidesResults_data() {
    QTest::addColumn<QString>("field");
    // Only input fields are listed. Result fields such as Text5 are covered by
    // ResultFieldsHaveNoHandling, which expects them to leave the results shown.
    for (const char* field : {"Text1", "Text2", "Text3", "Text7", "Text9"}) {
        QTest::newRow(field) << field;
    }
}

void Form1Test::EveryInputChangeHidesResults() {
    QFETCH(QString, field);
    const std::string name = field.toStdString();
    CapturedReports reports;
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    // Typed: from the first keystroke.
    Click(page, "Command2");
    // Command2 is clicked before each change to show the results again. Even with empty inputs the
    // failed calculation leaves them visible, as CalculateWithEmptyFieldsShowsResultsThenFails
    // checks.
    QVERIFY(page.ResultsVisible());
    QTest::keyClick(page.Control(name), Qt::Key_5);
    QVERIFY(!page.ResultsVisible());
    // Deleted.
    Click(page, "Command2");
    QTest::keyClick(page.Control(name), Qt::Key_Backspace);
    QVERIFY(!page.ResultsVisible());
    // Set by program, as a paste does.
    Click(page, "Command2");
    // setText changes the text without any key event. Hiding must therefore follow the text change
    // itself, not keystrokes.
    page.ControlAs<QLineEdit>(name)->setText("7");
    QVERIFY(!page.ResultsVisible());
    // Ticking and unticking the box.
    Click(page, "Command2");
    // Check1 is clicked twice across the next lines, so both ticking and unticking are each shown
    // to hide the results.
    Click(page, "Check1");
    QVERIFY(!page.ResultsVisible());
    Click(page, "Command2");
    Click(page, "Check1");
    QVERIFY(!page.ResultsVisible());
}

void Form1Test::ResultFieldsHaveNoHandling() {
    CapturedReports reports;
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    Click(page, "Command2");
    // On this page Label15 opens help. Typing into result field Text5 and clicking Label14 must
    // neither hide the results nor load the help page.
    QTest::keyClicks(page.Control("Text5"), "9");
    QTest::mouseClick(page.Control("Label14"), Qt::LeftButton);
    QVERIFY(page.ResultsVisible());
    QVERIFY(!IsLoaded(PageId::Form4));
}

void Form1Test::CalculateWithEmptyFieldsShowsResultsThenFails() {
    CapturedReports reports;
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    // Text6 gets a marker first, so the test can see that the failed calculation wrote nothing
    // into it.
    page.ControlAs<QLineEdit>("Text6")->setText("earlier");
    Click(page, "Command2");
    // Exactly one report: the calculation stops at its first failure.
    QCOMPARE(reports.reports.size(), std::size_t{1});
    QCOMPARE(reports.reports[0].page, &page);
    QCOMPARE(reports.reports[0].report.stop.failure, calc::CalcFailure::ConversionFailed);
    // The report names the stopping input by its table entry, and the table maps that back to a
    // control name. It is Text7, so Text7 is converted before Text9, which is empty too.
    QVERIFY(page.Layout().table->Control(reports.reports[0].report.stop.input) == "Text7");
    // The results are shown even though nothing was computed, so the failure comes after the
    // result group is revealed.
    QVERIFY(page.ResultsVisible());
    QCOMPARE(page.Text("Text6"), QStringLiteral("earlier"));
}

void Form1Test::ExampleInputs_data() {
    QTest::addColumn<bool>("ignore_source");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("secondary");
    QTest::addColumn<QString>("primary");
    // With the source included the fault level is 50. Ticking Check1 to ignore the source doubles
    // it to 100, and the currents about double too: 0.874798796276856 × 2 = 1.74959759255371.
    QTest::newRow("with source") << false << "50"
                                 << "0.874798796276856"
                                 << "0.218699699069214";
    QTest::newRow("source ignored") << true << "100"
                                    << "1.74959759255371"
                                    << "0.437399398138427";
}

void Form1Test::ExampleInputs() {
    QFETCH(bool, ignore_source);
    QFETCH(QString, level);
    QFETCH(QString, secondary);
    QFETCH(QString, primary);
    CapturedReports reports;
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    // Only Text9 and Text7 are typed. Text1, Text2 and Text3 keep their defaults of 132, 100 and
    // 33.
    Type(page, "Text9", "10");
    Type(page, "Text7", "10");
    if (ignore_source) Click(page, "Check1");
    Click(page, "Command2");
    QVERIFY(reports.reports.empty());
    QVERIFY(page.ResultsVisible());
    QCOMPARE(page.Text("Text6"), level);
    QCOMPARE(page.Text("Text5"), secondary);
    QCOMPARE(page.Text("Text4"), primary);
    // A result wider than its field shows its leading digits.
    for (const char* result : {"Text4", "Text5", "Text6"}) {
        // A cursor at position 0 keeps the start of each result in view.
        QCOMPARE(page.ControlAs<QLineEdit>(result)->cursorPosition(), 0);
    }
}

void Form1Test::FailureAfterTheFirstResultKeepsLaterTexts() {
    CapturedReports reports;
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    Type(page, "Text9", "10");
    Type(page, "Text7", "10");
    Click(page, "Command2");
    // The first run, with the source, gave Text4 = 0.218699699069214. This run ignores the source
    // and has Text1 = 0. It writes Text6 = 100 and Text5 = 1.74959759255371, then divides by zero
    // before Text4, which keeps its first-run value.
    Type(page, "Text1", "0");
    Click(page, "Check1");
    Click(page, "Command2");
    QCOMPARE(reports.reports.size(), std::size_t{1});
    QCOMPARE(reports.reports[0].report.stop.failure, calc::CalcFailure::DivideByZero);
    // written lists the fields in the order they were filled, which shows Text6 and Text5 are
    // computed before Text4.
    QCOMPARE(reports.reports[0].report.written, (std::vector<std::string>{"Text6", "Text5"}));
    QCOMPARE(page.Text("Text6"), QStringLiteral("100"));
    QCOMPARE(page.Text("Text5"), QStringLiteral("1.74959759255371"));
    QCOMPARE(page.Text("Text4"), QStringLiteral("0.218699699069214"));
    QVERIFY(page.ResultsVisible());
}

void Form1Test::SelectorChoices_data() {
    QTest::addColumn<PageId>("from");
    QTest::addColumn<int>("item");
    QTest::addColumn<PageId>("shown");
    for (PageId from : {PageId::Form1, PageId::Form2, PageId::Form3}) {
        for (int item = 0; item < 3; ++item) {
            QTest::addRow("Form%d item %d", static_cast<int>(from) + 1, item)
                << from << item << static_cast<PageId>(item);
        }
    }
}

// Whatever the page and the item, the chosen page is on view and the other two
// calculation pages are loaded and hidden; the help page is left alone.
void Form1Test::SelectorChoices() {
    QFETCH(PageId, from);
    QFETCH(int, item);
    QFETCH(PageId, shown);
    ShowPage(from);
    Choose(GetPage(from), item);
    for (PageId id : {PageId::Form1, PageId::Form2, PageId::Form3}) {
        // Choosing any item loads all three calculation pages, including the one not chosen.
        QVERIFY(IsLoaded(id));
        QCOMPARE(IsShown(id), id == shown);
    }
    QVERIFY(!IsLoaded(PageId::Form4));
    // The chosen index stays on the selector of the page it was chosen from.
    QCOMPARE(GetPage(from).ListIndex(), item);
    QCOMPARE(GetPage(from).ControlAs<QComboBox>("Combo1")->count(), 3);
}

void Form1Test::SwitchingAwayAndBackKeepsThePage() {
    CapturedReports reports;
    ShowPage(PageId::Form1);
    Page& form1 = GetPage(PageId::Form1);
    Type(form1, "Text9", "10");
    Type(form1, "Text7", "10");
    Click(form1, "Command2");
    Choose(form1, 1);
    QVERIFY(!form1.isVisible());
    Choose(GetPage(PageId::Form2), 0);
    QVERIFY(form1.isVisible());
    QCOMPARE(form1.Text("Text9"), QStringLiteral("10"));
    QCOMPARE(form1.Text("Text6"), QStringLiteral("50"));
    QVERIFY(form1.ResultsVisible());
    // Each page's selector keeps its own last choice. Form1 shows item 1's text, Form2 shows item
    // 0's, used to come back, and Form3 keeps the text it was loaded with.
    QCOMPARE(form1.Text("Combo1"), QStringLiteral("2 Transformer are parallel"));
    QCOMPARE(GetPage(PageId::Form2).Text("Combo1"), QStringLiteral("1 Transformer"));
    QCOMPARE(GetPage(PageId::Form3).Text("Combo1"), QStringLiteral("3 Transformer  are parallel"));
}

void Form1Test::TypingIntoTheSelectorChoosesNothing() {
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    auto* selector = page.ControlAs<QComboBox>("Combo1");
    selector->setFocus();
    selector->lineEdit()->selectAll();
    // Typing the exact text of item 1 and pressing Return must not add an item or choose one. Only
    // picking from the list switches pages.
    QTest::keyClicks(selector, "2 Transformer are parallel");
    QTest::keyClick(selector, Qt::Key_Return);
    page.Control("Text1")->setFocus();  // leaving the box finishes the edit
    QCOMPARE(selector->count(), 3);
    QCOMPARE(page.ListIndex(), -1);
    QVERIFY(!IsLoaded(PageId::Form2));
    QCOMPARE(selector->currentText(), QStringLiteral("2 Transformer are parallel"));
}

void Form1Test::CloseAndReopenGivesInitialTexts() {
    CapturedReports reports;
    ShowPage(PageId::Form1);
    Choose(GetPage(PageId::Form1), 1);
    Page& form1 = GetPage(PageId::Form1);
    Type(form1, "Text9", "10");
    Type(form1, "Text7", "10");
    Click(form1, "Command2");
    Choose(GetPage(PageId::Form2), 0);
    form1.close();
    // Flushes pending deferred deletions, so the closed page is gone before IsLoaded is checked
    // and GetPage builds a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!IsLoaded(PageId::Form1));
    // The page is built anew, so every text comes from the table again rather than from the closed
    // page.
    Page& again = GetPage(PageId::Form1);
    QCOMPARE(again.Text("Text9"), QString());
    QCOMPARE(again.Text("Text1"), QStringLiteral("132"));
    QCOMPARE(again.Text("Combo1"), QStringLiteral("1 Transformer"));
    QCOMPARE(again.ListIndex(), -1);
    QCOMPARE(again.ControlAs<QComboBox>("Combo1")->count(), 3);
    QVERIFY(!again.ResultsVisible());
}

void Form1Test::ClosingTheVisiblePageUnloadsHiddenOnes() {
    int ended = 0;
    // The handler counts how often the last loaded page goes away.
    SetAllPagesUnloadedHandler([&] { ++ended; });
    ShowPage(PageId::Form1);
    Click(GetPage(PageId::Form1), "Label15");
    Choose(GetPage(PageId::Form1), 2);
    // Closing the page on view also unloads the hidden calculation pages, as the next line checks.
    GetPage(PageId::Form3).close();
    for (PageId id : {PageId::Form1, PageId::Form2, PageId::Form3}) QVERIFY(!IsLoaded(id));
    QVERIFY(IsShown(PageId::Form4));  // on view, so it stays
    // The help page is still loaded, so the handler has not run yet.
    QCOMPARE(ended, 0);
    GetPage(PageId::Form4).close();
    QCOMPARE(ended, 1);
    // Cleared so that no later test calls into this function's finished local variable.
    SetAllPagesUnloadedHandler({});
}

void Form1Test::HelpOpensOneWindow() {
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    Click(page, "Label15");
    Page* help = LoadedPage(PageId::Form4);
    // LoadedPage can return null, so the check covers both "loaded" and "on view".
    QVERIFY(help && help->isVisible());
    Click(page, "Label15");
    // The second click reuses the same help page instead of building another.
    QCOMPARE(LoadedPage(PageId::Form4), help);
    int windows = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == "help") ++windows;
    }
    QCOMPARE(windows, 1);
    QVERIFY(page.isVisible());
    help->close();
    QVERIFY(page.isVisible());
    // Closing help unloads it but leaves the calculation page on view.
    QVERIFY(!IsLoaded(PageId::Form4));
}

void Form1Test::RealMessageBoxIsModal() {
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    QString title;
    QString text;
    bool modal = false;
    // The timer fires only once an event loop runs, here the box's own loop while Click is still
    // waiting. The lambda therefore finds the box as the active modal widget, records it, and
    // presses Ok so Click can return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        // Modal alone is not enough: the box must also be parented to the page it reports on.
        modal = box->isModal() && box->parentWidget() == &page;
        title = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    // There is no CapturedReports here, unlike the calculation tests, so the empty-field failure
    // comes up as a real message box.
    Click(page, "Command2");
    QVERIFY(modal);
    QVERIFY(!title.isEmpty());
    QVERIFY(text.contains("number"));
    QVERIFY(page.isVisible());  // the application carries on
}

void Form1Test::FocusOrder_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<bool>("results_shown");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("Form1 results hidden")
        << PageId::Form1 << false
        << QStringList{"Check1", "Text1", "Text2", "Command2", "Combo1", "Text9", "Text3", "Text7"};
    QTest::newRow("Form1 results shown") << PageId::Form1 << true
                                         << QStringList{"Check1", "Text1", "Text2", "Command2", "Combo1", "Text9",
                                                        "Text3",  "Text4", "Text5", "Text6",    "Text7"};
    QTest::newRow("Form2 results hidden")
        << PageId::Form2 << false
        << QStringList{"Command2", "Text3", "Text2", "Text1", "Check1", "Combo1", "Text9", "Text7", "Text8", "Text12"};
    QTest::newRow("Form2 results shown") << PageId::Form2 << true
                                         << QStringList{"Command2", "Text6",  "Text3",  "Text2", "Text1", "Check1",
                                                        "Combo1",   "Text9",  "Text4",  "Text5", "Text7", "Text8",
                                                        "Text10",   "Text11", "Text12", "Text13"};
    QTest::newRow("Form3 results hidden")
        << PageId::Form3 << false << QStringList{"Command1", "Check1",   "Text9", "Text1",  "Text2",
                                                 "Text3",    "Command2", "Text7", "Combo1", "Text8"};
    QTest::newRow("Form4") << PageId::Form4 << false << QStringList{"Text1"};
}

// Walks the page with the Tab key from the control it opens with.
void Form1Test::FocusOrder() {
    QFETCH(PageId, page);
    QFETCH(bool, results_shown);
    QFETCH(QStringList, order);
    ShowPage(page);
    Page& p = GetPage(page);
    // Hidden widgets are left out of the Tab chain, so the results must be shown first for Text4
    // to Text6 to appear in the order.
    if (results_shown) p.ShowResults();
    // The focus widget is only meaningful once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&p));
    QStringList seen;
    // One Tab more than the list has, so the last entry shows the focus wrapping back to the first
    // control.
    for (int i = 0; i < order.size() + 1; ++i) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        // The selector's text box has the focus on behalf of the selector.
        if (qobject_cast<QComboBox*>(focus->parentWidget())) focus = focus->parentWidget();
        seen << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    QCOMPARE(seen.mid(0, order.size()), order);
    QCOMPARE(seen.last(), order.first());  // and round again
}

void Form1Test::DiagramIsPainted() {
    ShowPage(PageId::Form1);
    Page& page = GetPage(PageId::Form1);
    const QImage image = page.grab().toImage();
    const QColor window_text = page.palette().color(QPalette::WindowText);
    // Buses: rows 112 (1680 twips) and 376 (5640 twips), sampled between controls.
    for (int x : {100, 200, 500, 640}) {
        QVERIFY(InkAt(image, x, 112, window_text));
        QVERIFY(InkAt(image, x, 376, window_text));
    }
    // Leads: column 376 (5640 twips).
    for (int y : {150, 300, 350}) QVERIFY(InkAt(image, 376, y, window_text));
    // The fault mark's first stroke runs from (512, 376) to (528, 408).
    int red = 0;
    // The search window is 20 × 26 = 520 pixels around the stroke. At least 20 must be red, and
    // the count is printed if the check fails.
    for (int y = 380; y < 406; ++y) {
        for (int x = 510; x < 530; ++x) red += InkAt(image, x, y, QColor(255, 0, 0));
    }
    QVERIFY2(red >= 20, qPrintable(QString::number(red)));
}

QTEST_MAIN(Form1Test)
#include "form1_test.moc"
