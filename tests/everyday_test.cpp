// The pages in everyday use: fields that show the start of their text when
// left, tooltips with the full results, pastes from spreadsheets and
// terminals, Enter, F1 and the mouse wheel, reports that help mend the input,
// and what a screen reader says about each control.

#include <QAccessible>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QSpontaneKeyEvent>
#include <QtTest>
#include <clocale>

#include "pages/text_field.h"
#include "tests/page_driver.h"

using namespace pages;
using namespace pages::testing;

// Registers PageId so data columns can carry it through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(pages::PageId)

namespace {

// Sets the C library's numeric locale for one test and restores it after;
// an empty name keeps the one the test was started with.
class NumericLocale {
public:
    // When name is empty, || skips the setlocale call, so ok_ is true and the locale is left
    // alone; the destructor then sets back the same name it found.
    explicit NumericLocale(const QByteArray& name)
        : before_(std::setlocale(LC_NUMERIC, nullptr)),
          ok_(name.isEmpty() || std::setlocale(LC_NUMERIC, name.constData())) {}
    ~NumericLocale() { std::setlocale(LC_NUMERIC, before_.c_str()); }
    bool Ok() const { return ok_; }

private:
    const std::string before_;
    const bool ok_;
};

// A text written with ".", in the running locale's decimal separator, so that
// inputs and expected texts hold under either.
QString Local(QString text) { return text.replace('.', QString::fromStdString(calc::LocaleDecimalSeparator())); }

Page& Shown(PageId id) {
    ShowPage(id);
    Page& page = GetPage(id);
    // Warns instead of failing, so a test goes on even where the window system does not activate
    // the page in time; its later checks then show what went wrong.
    if (!QTest::qWaitForWindowActive(&page)) qWarning("the page did not become active");
    return page;
}

TextField* FieldOf(Page& page, const QString& name) { return page.ControlAs<TextField>(name.toUtf8().constData()); }

QAccessibleInterface* Accessible(Page& page, const QString& name) {
    return QAccessible::queryAccessibleInterface(page.Control(name.toUtf8().constData()));
}

// A wheel notch as the window system delivers it: to the widget under the
// pointer, passed on to its parents while ignored.
void WheelOver(QWidget* target, QPoint at, int notches) {
    // angleDelta is in eighths of a degree and 120 is one standard notch; a positive notch count
    // gives a negative y, which is a turn downwards.
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Marked spontaneous as the window system's events are, and passed to notify directly because
    // QApplication::sendEvent would clear that flag.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(target, &wheel);
}

// How a test leaves a field: by the Tab key, by clicking another field, or by F1, which opens the
// help window and so moves the keyboard to another window.
enum class Leave { Tab, Click, OtherWindow };

}  // namespace

// Registers Leave so it can be a data column.
Q_DECLARE_METATYPE(Leave)

class EverydayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QuietenOffscreenLimits(); }
    void cleanupTestCase() { RestoreLog(); }
    void cleanup() {
        UnloadAll();
        // Clearing the clipboard keeps one row's copied text from matching the next row's
        // clipboard check.
        QGuiApplication::clipboard()->clear();
    }

    void LeftFieldsShowTheirStart_data();
    void LeftFieldsShowTheirStart();
    void ResultTipsGiveTheFullValue_data();
    void ResultTipsGiveTheFullValue();
    void PastesLoseTheirLineBreaks_data();
    void PastesLoseTheirLineBreaks();
    void PastedSpreadsheetCellsCalculate();
    void EnterPressesTheFocusedButton_data();
    void EnterPressesTheFocusedButton();
    void F1OpensHelp_data();
    void F1OpensHelp();
    void WheelChoosesOnlyWithFocus_data();
    void WheelChoosesOnlyWithFocus();
    void ReportsHelpMendTheInput_data();
    void ReportsHelpMendTheInput();
    void NamesStartWithTheVisibleText_data();
    void NamesStartWithTheVisibleText();
    void ControlsSayWhatTheyDo_data();
    void ControlsSayWhatTheyDo();
};

void EverydayTest::LeftFieldsShowTheirStart_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("copy");  // Ctrl+A, Ctrl+C before leaving
    QTest::addColumn<Leave>("leave");
    // A rating of 11 and an impedance of 10 give results with more digits than a result field can
    // show.
    const QString single = "Text9=11;Text7=10";
    // 1.31219819441528 kA and 75 MVA: ratings 20 and 10, both 10 %.
    const QString pair = "Text9=20;Text7=10;Text8=10;Text12=10";
    QTest::newRow("result, Tab through") << PageId::Form1 << single << "Text6" << false << Leave::Tab;
    QTest::newRow("result, copied, Tab") << PageId::Form1 << single << "Text5" << true << Leave::Tab;
    QTest::newRow("result, copied, click elsewhere") << PageId::Form1 << single << "Text4" << true << Leave::Click;
    QTest::newRow("result, copied, another window") << PageId::Form1 << single << "Text6" << true << Leave::OtherWindow;
    QTest::newRow("result, another window") << PageId::Form1 << single << "Text6" << false << Leave::OtherWindow;
    QTest::newRow("pair total current") << PageId::Form2 << pair << "Text5" << true << Leave::Tab;
    QTest::newRow("pair share") << PageId::Form2 << pair << "Text10" << false << Leave::Click;
    QTest::newRow("three-transformer page") << PageId::Form3 << single << "Text6" << true << Leave::Tab;
    // A typed input long enough to overflow its narrow field, checked the same way as a result.
    QTest::newRow("narrow input") << PageId::Form1 << single + ";Text3=0.41500000000001"
                                  << "Text3" << false << Leave::Tab;
    QTest::newRow("narrow input, copied") << PageId::Form2 << pair + ";Text1=132.000000000001"
                                          << "Text1" << true << Leave::Click;
}

// Leaving a field by Tab, by a click or for another window shows its leading
// characters, and the page shows them still after being hidden and shown.
void EverydayTest::LeftFieldsShowTheirStart() {
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    QFETCH(QString, field);
    QFETCH(bool, copy);
    QFETCH(Leave, leave);
    CapturedReports reports;
    Page& p = Shown(page);
    // Inputs are written with "." and converted to the running locale's separator, so the rows
    // hold under a point or a comma locale.
    FillFields(p, Local(inputs));
    Click(p, "Command2");
    QVERIFY(reports.reports.empty());
    TextField* edit = FieldOf(p, field);
    const QString text = edit->text();
    // Otherwise the field would show all of it whatever the cursor did.
    QVERIFY2(edit->fontMetrics().horizontalAdvance(text) > edit->contentsRect().width(), qPrintable(text));

    // Tab selects it all, and the leading digits stay on view.
    edit->setFocus(Qt::TabFocusReason);
    // Entering by Tab selects the whole text and puts the cursor at 0, which is what keeps the
    // leading digits in view.
    QCOMPARE(edit->selectedText(), text);
    QCOMPARE(edit->cursorPosition(), 0);
    // End moves the cursor to the last character and clears the selection; Ctrl+A then selects
    // everything again with the cursor still at the end.
    QTest::keyClick(edit, Qt::Key_End);
    if (copy) {
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
    }
    QCOMPARE(edit->cursorPosition(), text.size());
    switch (leave) {
        case Leave::Tab: QTest::keyClick(edit, Qt::Key_Tab); break;
        // A click on the source field (Text2) moves the focus there.
        case Leave::Click: QTest::mouseClick(p.Control("Text2"), Qt::LeftButton); break;
        case Leave::OtherWindow: QTest::keyClick(edit, Qt::Key_F1); break;
    }
    // Focus moves asynchronously when another window opens, so QTRY_VERIFY processes events until
    // it has gone.
    QTRY_VERIFY(!edit->hasFocus());
    // Whatever the cursor did inside the field, leaving puts it back at 0 so the start of the text
    // shows.
    QCOMPARE(edit->cursorPosition(), 0);
    // Copied for another window, the whole text stays selected for coming back.
    QCOMPARE(edit->hasSelectedText(), copy && leave == Leave::OtherWindow);
    QCOMPARE(edit->text(), text);

    // LoadedPage is null when the help page was never loaded; when it was, it is closed before the
    // page is hidden and shown again.
    if (Page* help = LoadedPage(PageId::Form4)) help->close();
    HidePage(page);
    ShowPage(page);
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    // The cursor is still at 0 after the page is hidden and shown again, so the leading characters
    // still show.
    QCOMPARE(edit->cursorPosition(), 0);
    QCOMPARE(edit->text(), text);
}

void EverydayTest::ResultTipsGiveTheFullValue_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("first");   // a calculation that succeeds
    QTest::addColumn<QString>("second");  // then one that stops; empty: none
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("tip");
    // Source level 1000, rating 100 and impedance 1, which give a fault level of 909.090909090909
    // MVA.
    const QString single = "Text2=1000;Text9=100;Text7=1";
    const QString pair = "Text9=10;Text7=10;Text8=10;Text12=10";
    const QString earlier = " (earlier value: the last calculation stopped before this result)";
    QTest::newRow("fault level") << PageId::Form1 << single << ""
                                 << "Text6"
                                 << "Fault level at the secondary bus: 909.090909090909 MVA";
    QTest::newRow("current") << PageId::Form1 << single << ""
                             << "Text5"
                             << "Fault current at the secondary bus: 15.9054326595792 kA";
    // With the primary voltage at 0 the run stops after the secondary current is written, so its
    // tip carries the new value with no note.
    QTest::newRow("written before the stop") << PageId::Form1 << single << "Text1=0"
                                             << "Text5"
                                             << "Fault current at the secondary bus: 15.9054326595792 kA";
    // The current referred to the primary side is not reached, so its tip keeps the first run's
    // 3.9763581648948 kA with the note about the earlier value.
    QTest::newRow("not reached") << PageId::Form1 << single << "Text1=0"
                                 << "Text4"
                                 << "Fault current referred to the primary side: 3.9763581648948 kA" + earlier;
    // An empty impedance stops the run at conversion, before any result, so the fault level shows
    // the first run's value with the note.
    QTest::newRow("none reached") << PageId::Form3 << single << "Text7="
                                  << "Text6"
                                  << "Fault level at the secondary bus: 909.090909090909 MVA" + earlier;
    // No successful run came before, so the tip says there is no value yet instead of giving a
    // number.
    QTest::newRow("never held one") << PageId::Form1 << ""
                                    << "Text9=10"
                                    << "Text6"
                                    << "Fault level at the secondary bus: no value yet (the last "
                                       "calculation stopped before this result)";
    QTest::newRow("pair share") << PageId::Form2 << pair << ""
                                << "Text11"
                                << "Transformer 2 share at the secondary side: 0.583199197517905 kA";
    QTest::newRow("pair share not reached") << PageId::Form2 << pair << "Text1=0"
                                            << "Text10"
                                            << "Transformer 2 share referred to the primary side: "
                                               "0.145799799379476 kA" +
                                                   earlier;
}

// The tooltip and the accessible description carry the full value while the
// results are on view, say when a value is left from an earlier calculation,
// and go back to the plain name once a change hides the results.
void EverydayTest::ResultTipsGiveTheFullValue() {
    QFETCH(PageId, page);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, field);
    QFETCH(QString, tip);
    CapturedReports reports;
    Page& p = Shown(page);
    QWidget* result = p.Control(field.toUtf8().constData());
    // The plain tooltip the field falls back to is the accessible name given in its layout row.
    const QString name = QString::fromUtf8(p.Row(field.toUtf8().constData())->accessible_name);
    if (!first.isEmpty()) {
        FillFields(p, Local(first));
        Click(p, "Command2");
        QVERIFY(reports.reports.empty());
    }
    if (!second.isEmpty()) {
        FillFields(p, Local(second));
        // Editing an input hides the results, and the tooltip falls back to the plain name before
        // the second calculation.
        QCOMPARE(result->toolTip(), name);  // hidden by the change
        Click(p, "Command2");
        // The second run must stop with exactly one report, yet the result stays visible with its
        // tip.
        QCOMPARE(reports.reports.size(), std::size_t{1});
    }
    QVERIFY(result->isVisible());
    QCOMPARE(result->toolTip(), Local(tip));
    QAccessibleInterface* node = Accessible(p, field);
    QCOMPARE(node->text(QAccessible::Name), name);
    QCOMPARE(node->text(QAccessible::Description), Local(tip));

    // Ticking Check1 counts as a change, so the results are hidden and the tooltip and the
    // accessible description lose the value.
    Click(p, "Check1");  // a change: the results are hidden
    QCOMPARE(result->toolTip(), name);
    QVERIFY(result->accessibleDescription().isEmpty());
}

void EverydayTest::PastesLoseTheirLineBreaks_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");  // -1: the whole text selected
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("after");
    // Trailing line breaks of any kind (LF, CR LF or CR) are dropped, and the text before them is
    // pasted unchanged.
    QTest::newRow("spreadsheet cell, LF") << "" << 0 << "3000\n"
                                          << "Ctrl+V"
                                          << "3000";
    QTest::newRow("spreadsheet cell, CR LF") << "" << 0 << "3000\r\n"
                                             << "Ctrl+V"
                                             << "3000";
    QTest::newRow("old Mac line, CR") << "" << 0 << "3000\r"
                                      << "Ctrl+V"
                                      << "3000";
    QTest::newRow("several at the end") << "" << 0 << "33\r\n\r\n"
                                        << "Ctrl+V"
                                        << "33";
    // A line break between two pieces of text becomes one blank, and CR LF counts as one break, so
    // "10\r\n20\r\n" gives "10 20".
    QTest::newRow("a line break inside") << "" << 0 << "1\n2"
                                         << "Ctrl+V"
                                         << "1 2";
    QTest::newRow("two cells of a column") << "" << 0 << "10\r\n20\r\n"
                                           << "Ctrl+V"
                                           << "10 20";
    // Blanks and a trailing tab are kept; only a tab between two cells, as in "1.5\t6", becomes a
    // blank.
    QTest::newRow("blanks and tabs stay") << "" << 0 << " 5\t\n"
                                          << "Ctrl+V"
                                          << " 5\t";
    QTest::newRow("no line break") << "" << 0 << "12"
                                   << "Ctrl+V"
                                   << "12";
    QTest::newRow("two cells of a row, tab") << "" << 0 << "1.5\t6"
                                             << "Ctrl+V"
                                             << "1.5 6";
    QTest::newRow("a tab dropped between cells") << "" << 0 << "1.5\t6\n"
                                                 << "drop"
                                                 << "1.5 6";
    // -1 selects all of "132", so the paste replaces it and leaves "66".
    QTest::newRow("over the selection") << "132" << -1 << "66\n"
                                        << "Ctrl+V"
                                        << "66";
    // With the cursor after the "1" of "10", pasting "5\r\n" inserts "5" there and gives "150".
    QTest::newRow("into the text") << "10" << 1 << "5\r\n"
                                   << "Ctrl+V"
                                   << "150";
    QTest::newRow("Shift+Insert") << "" << 0 << "3000\r\n"
                                  << "Shift+Insert"
                                  << "3000";
    QTest::newRow("field's menu") << "" << 0 << "3000\r\n"
                                  << "menu"
                                  << "3000";
    QTest::newRow("dropped") << "" << 0 << "3000\n"
                             << "drop"
                             << "3000";
}

void EverydayTest::PastesLoseTheirLineBreaks() {
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, clip);
    QFETCH(QString, how);
    QFETCH(QString, after);
    Page& p = Shown(PageId::Form1);
    TextField* edit = FieldOf(p, "Text9");
    edit->setText(before);
    edit->setFocus();
    if (cursor < 0) {
        edit->selectAll();
    } else {
        edit->setCursorPosition(cursor);
    }
    QGuiApplication::clipboard()->setText(clip);
    if (how == "Ctrl+V") {
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else if (how == "Shift+Insert") {
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (how == "menu") {
        // The zero timer runs once events are next processed, after the context menu event below
        // has opened the menu; it triggers each action whose text starts with "&Paste" and closes
        // the menu.
        QTimer::singleShot(0, edit, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction* action : menu->actions()) {
                if (action->text().startsWith("&Paste")) action->trigger();
            }
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, edit->rect().center(),
                                edit->mapToGlobal(edit->rect().center()));
        QApplication::sendEvent(edit, &event);
        // Processes events until the popup is gone, which also gives the queued timer its chance
        // to run.
        QTRY_VERIFY(!QApplication::activePopupWidget());
    } else {
        QMimeData data;
        data.setText(clip);
        const QPoint at = edit->rect().center();
        // The drag must be entered before the drop; both events carry the same mime data, and the
        // drop must be accepted or the field took nothing.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
        QVERIFY(drop.isAccepted());
    }
    QCOMPARE(edit->text(), after);
    // The clipboard keeps what was copied.
    QCOMPARE(QGuiApplication::clipboard()->text(), clip);
}

// A rating and an impedance pasted from a spreadsheet calculate.
void EverydayTest::PastedSpreadsheetCellsCalculate() {
    CapturedReports reports;
    Page& p = Shown(PageId::Form1);
    // The cells "10\r\n" and "10\n" must arrive as 10 and 10, which give a fault level of 50.
    for (const auto& [field, cell] : {std::pair{"Text9", "10\r\n"}, std::pair{"Text7", "10\n"}}) {
        QGuiApplication::clipboard()->setText(cell);
        p.Control(field)->setFocus();
        QTest::keyClick(p.Control(field), Qt::Key_V, Qt::ControlModifier);
    }
    Click(p, "Command2");
    QVERIFY(reports.reports.empty());
    QCOMPARE(p.Text("Text6"), QStringLiteral("50"));
}

void EverydayTest::EnterPressesTheFocusedButton_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    const QString single = "Text9=10;Text7=10";
    // Return and the keypad's Enter are both tried; Enter is sent with KeypadModifier, as a real
    // keypad key carries it.
    QTest::newRow("Form1 calculate, Return") << PageId::Form1 << "Command2" << int(Qt::Key_Return);
    QTest::newRow("Form1 calculate, Enter") << PageId::Form1 << "Command2" << int(Qt::Key_Enter);
    QTest::newRow("Form2 calculate, Return") << PageId::Form2 << "Command2" << int(Qt::Key_Return);
    QTest::newRow("Form3 calculate, Enter") << PageId::Form3 << "Command2" << int(Qt::Key_Enter);
    QTest::newRow("Form3 help, Return") << PageId::Form3 << "Command1" << int(Qt::Key_Return);
    QTest::newRow("Form3 help, Enter") << PageId::Form3 << "Command1" << int(Qt::Key_Enter);
}

void EverydayTest::EnterPressesTheFocusedButton() {
    QFETCH(PageId, page);
    QFETCH(QString, button);
    QFETCH(int, key);
    CapturedReports reports;
    Page& p = Shown(page);
    // The two-transformer page needs both transformers filled before the calculate button can
    // succeed.
    FillFields(p, page == PageId::Form2 ? "Text9=10;Text7=10;Text8=10;Text12=10" : "Text9=10;Text7=10");
    QWidget* pressed = p.Control(button.toUtf8().constData());
    pressed->setFocus(Qt::TabFocusReason);
    const Qt::KeyboardModifiers keypad = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(pressed, Qt::Key(key), keypad);
    // The calculate button must show results with no report and never load the help page; the help
    // button must show help and leave the results hidden.
    if (button == "Command2") {
        QVERIFY(p.ResultsVisible());
        QVERIFY(reports.reports.empty());
        QVERIFY(!p.Text("Text6").isEmpty());
        QVERIFY(!IsLoaded(PageId::Form4));
    } else {
        QVERIFY(IsShown(PageId::Form4));
        QVERIFY(!p.ResultsVisible());
    }
    QVERIFY(p.isVisible());
}

void EverydayTest::F1OpensHelp_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("focus");  // empty: where the page opens with it
    QTest::newRow("Form1") << PageId::Form1 << "";
    QTest::newRow("Form1, in a field") << PageId::Form1 << "Text9";
    QTest::newRow("Form1, in the selector") << PageId::Form1 << "Combo1";
    QTest::newRow("Form2") << PageId::Form2 << "";
    QTest::newRow("Form2, in a field") << PageId::Form2 << "Text12";
    QTest::newRow("Form3") << PageId::Form3 << "";
    QTest::newRow("Form3, in the notice") << PageId::Form3 << "Text8";
}

void EverydayTest::F1OpensHelp() {
    QFETCH(PageId, page);
    QFETCH(QString, focus);
    Page& p = Shown(page);
    if (!focus.isEmpty()) p.Control(focus.toUtf8().constData())->setFocus(Qt::TabFocusReason);
    // F1 goes to whatever holds the keyboard, the page's opening focus when no control is named.
    QWidget* receiver = QApplication::focusWidget();
    QVERIFY(receiver);
    const QString before = p.Text("Text9");
    QTest::keyClick(receiver, Qt::Key_F1);
    QVERIFY(IsShown(PageId::Form4));
    QVERIFY(p.isVisible());
    // F1 must not type anything into a field, so the rating text is unchanged.
    QCOMPARE(p.Text("Text9"), before);
    // Once more from the page: still one help window.
    p.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&p));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    int windows = 0;
    // Counts visible top-level windows titled "help"; a second F1 must reuse the help window
    // rather than open another.
    for (QWidget* w : QApplication::topLevelWidgets()) windows += w->isVisible() && w->windowTitle() == "help";
    QCOMPARE(windows, 1);
}

void EverydayTest::WheelChoosesOnlyWithFocus_data() {
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("over_arrow");  // else over the text box
    QTest::addColumn<int>("notches");      // downwards
    QTest::addColumn<int>("index");
    // An index of -1 means nothing chosen; without focus the wheel never chooses, whichever way
    // and however far it turns.
    QTest::newRow("no focus, over the text") << false << false << 1 << -1;
    QTest::newRow("no focus, over the arrow") << false << true << 2 << -1;
    QTest::newRow("no focus, upwards") << false << false << -1 << -1;
    // With focus one notch down chooses the first item (index 0), and two notches over the arrow
    // choose the second (index 1).
    QTest::newRow("focus, over the text") << true << false << 1 << 0;
    QTest::newRow("focus, over the arrow, two notches") << true << true << 2 << 1;
}

void EverydayTest::WheelChoosesOnlyWithFocus() {
    QFETCH(bool, focused);
    QFETCH(bool, over_arrow);
    QFETCH(int, notches);
    QFETCH(int, index);
    Page& p = Shown(PageId::Form1);
    auto* selector = p.ControlAs<QComboBox>("Combo1");
    QWidget* focus_before = QApplication::focusWidget();
    if (focused) selector->setFocus(Qt::TabFocusReason);
    // The selector's text part is its line edit, a child widget, so a wheel over the text goes to
    // the line edit and one over the arrow to the selector itself.
    QWidget* target = over_arrow ? static_cast<QWidget*>(selector) : selector->lineEdit();
    const QPoint at =
        over_arrow ? QPoint(selector->width() - 4, selector->height() / 2) : selector->lineEdit()->rect().center();
    // No child lies under the point, so the event really starts at the target and is passed
    // upwards only if ignored.
    QCOMPARE(target->childAt(at), nullptr);  // the pointer is over the target itself
    // One event per notch, each a single notch up or down.
    for (int i = 0; i < std::abs(notches); ++i) WheelOver(target, at, notches > 0 ? 1 : -1);
    QCOMPARE(p.ListIndex(), index);
    if (index < 0) {
        // Nothing chosen and nothing loaded; the focus stayed where it was.
        QVERIFY(!IsLoaded(PageId::Form2));
        QVERIFY(!IsLoaded(PageId::Form3));
        QCOMPARE(QApplication::focusWidget(), focus_before);
        // With nothing chosen the selector still shows "1 Transformer" although its index is -1.
        QCOMPARE(p.Text("Combo1"), QStringLiteral("1 Transformer"));
    } else {
        // Index 0 is the one-transformer page, which stays visible; index 1 shows the
        // two-transformer page and hides this one.
        const PageId chosen = index == 0 ? PageId::Form1 : PageId::Form2;
        QVERIFY(IsShown(chosen));
        QCOMPARE(p.isVisible(), chosen == PageId::Form1);
        QVERIFY(IsLoaded(PageId::Form3));
    }
    // The arrow keys choose as before.
    if (focused && p.isVisible()) {
        QTest::keyClick(selector, Qt::Key_Down);
        QCOMPARE(p.ListIndex(), index + 1);
    }
}

void EverydayTest::ReportsHelpMendTheInput_data() {
    QTest::addColumn<QByteArray>("locale");  // empty: as the test was started
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<bool>("ignore_source");
    QTest::addColumn<QString>("advice");
    QTest::addColumn<QString>("focus");  // the field at fault; empty: none named

    const QString empty = "The field is empty: type a number into it.";
    const QString blanks = "The field holds only blanks: type a number into it.";
    const QString unit = "Only the number goes in the field: the unit is fixed beside it.";
    const QString source =
        "With \u201cIgnore Source Impedance\u201d ticked the source level is still read, "
        "so the field must hold a non-zero number.";
    const QString point = "This computer's settings use \u201c.\u201d as the decimal separator, not \u201c,\u201d.";
    const QString comma = "This computer's settings use \u201c,\u201d as the decimal separator, not \u201c.\u201d.";
    const QString single = "Text9=10;Text7=10;";
    const QString pair = "Text9=10;Text7=10;Text8=10;Text12=10;";
    // An empty QByteArray makes NumericLocale keep the locale the test was started with.
    const QByteArray as_started;

    QTest::newRow("empty") << as_started << PageId::Form1 << "Text9=10" << false << empty << "Text7";
    QTest::newRow("only blanks") << as_started << PageId::Form1 << "Text9=10;Text7=   " << false << blanks << "Text7";
    QTest::newRow("comma where the point is the separator")
        << QByteArray("C") << PageId::Form1 << "Text9=10;Text7=12,5" << false << point << "Text7";
    QTest::newRow("point under a comma locale")
        << QByteArray("de_DE.UTF-8") << PageId::Form1 << "Text9=10;Text7=12.5" << false << comma << "Text7";
    QTest::newRow("point with an exponent under a comma locale")
        << QByteArray("de_DE.UTF-8") << PageId::Form2 << pair + "Text3=1.1e1" << false << comma << "Text3";
    // A thousands separator followed as decimal advice would give 3.5 MVA.
    QTest::newRow("thousands separator where the point is the separator")
        << QByteArray("C") << PageId::Form1 << single + "Text2=3,500" << false
        << "\u201c3,500\u201d is not a number here: type 3500 if it groups thousands; type 3.5 if it is a decimal "
           "number."
        << "Text2";
    QTest::newRow("thousands separators under a comma locale")
        << QByteArray("de_DE.UTF-8") << PageId::Form2 << pair + "Text2=1.500.000" << false
        << "\u201c1.500.000\u201d is not a number here: type 1500000 if it groups thousands."
        << "Text2";
    // A row with an empty advice expects the report to carry none, while the field is still
    // focused and selected.
    QTest::newRow("the locale's own separator, twice")
        << QByteArray("C") << PageId::Form1 << "Text9=1.0.0;Text7=10" << false << QString() << "Text9";
    QTest::newRow("kV after the number") << as_started << PageId::Form1 << single + "Text1=11 kV" << false << unit
                                         << "Text1";
    QTest::newRow("percent sign") << as_started << PageId::Form1 << "Text9=10;Text7=10%" << false << unit << "Text7";
    QTest::newRow("MVA without a blank") << as_started << PageId::Form2 << pair + "Text2=100MVA" << false << unit
                                         << "Text2";
    QTest::newRow("unit in another script")
        << as_started << PageId::Form3 << single + "Text3=33 кВ" << false << unit << "Text3";
    // Unit advice comes before separator advice when a field holds both.
    QTest::newRow("unit and the other separator")
        << QByteArray("C") << PageId::Form1 << single + "Text3=0,4 kV" << false << unit << "Text3";
    QTest::newRow("letters alone") << as_started << PageId::Form1 << "Text9=10;Text7=abc" << false << QString()
                                   << "Text7";
    QTest::newRow("an exponent begun") << as_started << PageId::Form1 << "Text9=10;Text7=1e" << false << QString()
                                       << "Text7";
    QTest::newRow("source empty, ignored")
        << as_started << PageId::Form1 << single + "Text2=" << true << source << "Text2";
    QTest::newRow("source zero, ignored")
        << as_started << PageId::Form1 << single + "Text2=0" << true << source << "Text2";
    QTest::newRow("source letters, ignored")
        << as_started << PageId::Form3 << single + "Text2=none" << true << source << "Text2";
    QTest::newRow("source zero, ignored, pair")
        << as_started << PageId::Form2 << pair + "Text2=0" << true << source << "Text2";
    // With the source ignored, a unit in the source field gets the unit advice, not the advice
    // about the source.
    QTest::newRow("source with a unit, ignored")
        << as_started << PageId::Form1 << single + "Text2=100 MVA" << true << unit << "Text2";
    // Not ignored, a zero source gets no advice but is still the field at fault.
    QTest::newRow("source zero, counted")
        << as_started << PageId::Form1 << single + "Text2=0" << false << QString() << "Text2";
    QTest::newRow("pair impedance empty")
        << as_started << PageId::Form2 << "Text9=10;Text7=10;Text8=10" << false << empty << "Text12";
    QTest::newRow("covered field empty") << as_started << PageId::Form3 << "Text9=10" << false << empty << "Text7";
    // No field is at fault, so the keyboard stays on the calculate button.
    QTest::newRow("no single input at fault")
        << as_started << PageId::Form1 << "Text9=1;Text7=-1" << false << QString() << "";
}

// The real message box keeps its words and adds the advice below them; once
// it is closed, the next key replaces the input at fault.
void EverydayTest::ReportsHelpMendTheInput() {
    QFETCH(QByteArray, locale);
    QFETCH(PageId, page);
    QFETCH(QString, inputs);
    QFETCH(bool, ignore_source);
    QFETCH(QString, advice);
    QFETCH(QString, focus);
    // The locale is set before the fields are filled and read, so the page converts them under it.
    NumericLocale numeric(locale);
    QVERIFY2(numeric.Ok(), "locale missing: run scripts/test, which generates it");
    Page& p = Shown(page);
    FillFields(p, inputs);
    if (ignore_source) Click(p, "Check1");

    // What the report says, from the same run on a copy of the page's texts.
    calc::MemoryFields copy;
    for (const ControlRow& row : p.Layout().controls) {
        // Only text boxes are copied, each by its layout name, and the tick of Check1 goes in as 1
        // or 0.
        if (row.kind == Kind::TextBox) copy.WriteText(row.name, p.Text(row.name).toStdString());
    }
    copy.SetCheckValue(ignore_source ? 1 : 0);
    // The layout's own calculation run on the copy yields the stop the page will report; an empty
    // optional would mean the inputs calculate, and the row would test nothing.
    const std::optional<calc::CalcStop> stop = p.Layout().calculation(copy, {});
    QVERIFY(stop);

    bool boxed = false;
    QString text;
    QString informative;
    // The zero timer fires once events are processed, which here is while the report box is the
    // active modal widget; it records the box's texts and presses OK to close it, and boxed stays
    // false if no box is open.
    QTimer::singleShot(0, &p, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        boxed = true;
        text = box->text();
        informative = box->informativeText();
        box->button(QMessageBox::Ok)->click();
    });
    Click(p, "Command2");
    QVERIFY(boxed);
    QCOMPARE(informative, advice);
    // Only the first line of the expected text is checked, and the box text must continue with a
    // blank line after it.
    const QString first_sentence = FailureText(p, FailureReport{*stop, {}}).section('\n', 0, 0);
    QVERIFY2(text.startsWith(first_sentence + "\n\n"), qPrintable(text));
    // The advice appears only in the informative text, never repeated in the main text.
    if (!advice.isEmpty()) QVERIFY(!text.contains(advice));

    // A window manager gives the page back the keyboard once the box is
    // gone; the offscreen platform leaves that to the test.
    p.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&p));
    if (focus.isEmpty()) {
        // With no field at fault the calculate button (Command2) keeps the keyboard.
        QCOMPARE(QApplication::focusWidget(), p.Control("Command2"));
        return;
    }
    TextField* field = FieldOf(p, focus);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
    // The field at fault is wholly selected with the cursor at 0, so its start shows and one key
    // replaces it all.
    QCOMPARE(field->selectedText(), field->text());
    QCOMPARE(field->cursorPosition(), 0);
    // The next key replaces it.
    QTest::keyClick(field, Qt::Key_7);
    QCOMPARE(field->text(), QStringLiteral("7"));
}

void EverydayTest::NamesStartWithTheVisibleText_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("control");
    // One row for each button, check box, selector and caption of the three calculation pages.
    for (PageId id : {PageId::Form1, PageId::Form2, PageId::Form3}) {
        for (const ControlRow& row : LayoutOf(id).controls) {
            if (row.kind == Kind::Button || row.kind == Kind::CheckBox || row.kind == Kind::Selector ||
                row.kind == Kind::Caption) {
                QTest::addRow("Form%d %s", static_cast<int>(id) + 1, row.name) << id << QString(row.name);
            }
        }
    }
}

// A spoken command names what the user sees: every control that shows a text
// has a name that starts with it.
void EverydayTest::NamesStartWithTheVisibleText() {
    QFETCH(PageId, page);
    QFETCH(QString, control);
    Page& p = GetPage(page);
    // Both texts are trimmed, so blanks around the visible text or the name do not matter.
    const QString shown = p.Text(control.toUtf8().constData()).trimmed();
    QVERIFY(!shown.isEmpty());
    const QString name = Accessible(p, control)->text(QAccessible::Name).trimmed();
    QVERIFY2(name.startsWith(shown), qPrintable(name));
}

void EverydayTest::ControlsSayWhatTheyDo_data() {
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("description");
    const QString selector =
        "Chooses the page: one transformer, two transformers in parallel or "
        "three in parallel.";
    const QString calculate = "Works out the fault level and fault currents from the inputs and shows them.";
    const QString box =
        "Takes the source as infinitely strong; the source level is still read and "
        "must be a non-zero number.";
    const QString help = "Opens the help page, which explains the method (F1).";
    // The selector, the calculate button and Check1 must say the same things on each of the three
    // calculation pages.
    for (PageId id : {PageId::Form1, PageId::Form2, PageId::Form3}) {
        const int n = static_cast<int>(id) + 1;
        QTest::addRow("Form%d selector", n) << id << "Combo1" << selector;
        QTest::addRow("Form%d calculate", n) << id << "Command2" << calculate;
        QTest::addRow("Form%d box", n) << id << "Check1" << box;
    }
    QTest::newRow("Form1 Help caption") << PageId::Form1 << "Label15" << help;
    QTest::newRow("Form3 help button") << PageId::Form3 << "Command1" << help;
    // This caption must have neither a description nor a tooltip; both are compared with an empty
    // text.
    QTest::newRow("Form2 caption that hides results") << PageId::Form2 << "Label15"
                                                      << "";
}

// The description a screen reader reads after the name, also the tooltip.
void EverydayTest::ControlsSayWhatTheyDo() {
    QFETCH(PageId, page);
    QFETCH(QString, control);
    QFETCH(QString, description);
    Page& p = GetPage(page);
    // The same text serves as the accessible description and the tooltip, and both are compared
    // against it.
    QCOMPARE(Accessible(p, control)->text(QAccessible::Description), description);
    QCOMPARE(p.Control(control.toUtf8().constData())->toolTip(), description);
}

QTEST_MAIN(EverydayTest)
#include "everyday_test.moc"
