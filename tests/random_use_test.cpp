// Thousands of random user actions on the real pages: typing, pasting,
// deleting, ticking, calculating, choosing pages, clicking captions, opening
// help, closing and reopening. After every action the pages must still keep
// their promises. A run is fixed by its seed, so a failure names the seed and
// the action: FAULTLEVEL_SEED and FAULTLEVEL_ACTIONS replay it to that point.

#include <QCheckBox>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QtTest>
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <random>

#include "tests/page_driver.h"

using namespace pages;
using namespace pages::testing;

namespace {

// The seed used when FAULTLEVEL_SEED is unset, so a plain run repeats the same actions.
constexpr quint64 kDefaultSeed = 20240611;
// The count used when FAULTLEVEL_ACTIONS is unset.
constexpr int kDefaultActions = 5000;
// The length of every text LongText builds.
constexpr int kLongText = 10000;
// A key per character would lay the whole line out again at every key, so a
// longer text arrives in one key event, as from an input method.
constexpr int kKeyByKeyUpTo = 64;

// The order follows the PageId values, so Slot can index the arrays of four.
constexpr std::array<PageId, 4> kPages = {PageId::Form1, PageId::Form2, PageId::Form3, PageId::Form4};
// The pages with a selector and a calculation; Form4 is the help page, as Act treats it.
constexpr std::array<PageId, 3> kCalculationPages = {PageId::Form1, PageId::Form2, PageId::Form3};

// Assumes the PageId values are 0 to 3, to index the arrays of four.
std::size_t Slot(PageId id) { return static_cast<std::size_t>(id); }
// The value 0 gives "Form1".
QString NameOf(PageId id) { return QStringLiteral("Form%1").arg(static_cast<int>(id) + 1); }

// The fields whose change makes shown results stale, as each page's user
// knows them; results, Form3's notice and the selector are not among them.
bool IsInput(PageId id, const QString& field) {
    static const QStringList single = {"Text1", "Text2", "Text3", "Text7", "Text9"};
    // The pair page has the single page's inputs plus the second rating and impedance.
    static const QStringList pair = single + QStringList{"Text8", "Text12"};
    switch (id) {
        case PageId::Form1:
        case PageId::Form3: return single.contains(field);
        case PageId::Form2: return pair.contains(field);
        case PageId::Form4: return false;
    }
    // Reached only for a value outside the enumeration.
    return false;
}

// Named here, not taken from the page, so that a page wired to the wrong
// calculation shows.
CalculationWith CalculationOf(PageId id) {
    // Form2 runs the parallel pair; Form1 and Form3 run the single transformer.
    return id == PageId::Form2 ? CalculationWith{&calc::RunParallelPairWith}
                               : CalculationWith{&calc::RunSingleTransformerWith};
}

// The core on a copy of a page's texts; it notes what the run writes, as the
// page does for its report.
class CoreFields : public calc::MemoryFields {
public:
    // Writes without noting the name, so that copying the page's texts in does not count as the
    // run's writes.
    void Fill(std::string_view name, std::string_view text) { MemoryFields::WriteText(name, text); }
    // Notes every name the run writes, in order and with repeats; Calculate compares this list
    // with the page's report.
    void WriteText(std::string_view name, std::string_view text) override {
        written.emplace_back(name);
        MemoryFields::WriteText(name, text);
    }
    // The names written by the run, in the order it wrote them.
    std::vector<std::string> written;
};

// What a user might type: numbers in several spellings, both separators,
// exponents at and beyond the double range, blanks, letters, other scripts.
const char* const kPieces[] = {
    "0",      "1",   "5",   "10", "33",  "132",   "100",    "0.5",     "2,5",      ".5",   "5.",    ".", ",",
    "-",      "+",   "e",   "E",  "1e5", "1e308", "1E+309", "-1E-400", "4.9e-324", "1e",   "--5",   " ", "   ",
    "\u00a0", "abc", "MVA", "кВ", "٣",   "١٢٫٥",  "%",      "NaN",     "inf",      "0x1A", "1 000", "½",
};

// For messages: a long text by its length and start.
QString Shown(const QString& text) {
    // Texts of up to 40 characters are quoted whole; longer ones show their length and first 16
    // characters.
    if (text.size() <= 40) return '"' + text + '"';
    return QStringLiteral("%1 characters starting \"%2\"").arg(text.size()).arg(text.left(16));
}
QString Shown(const std::string& text) { return Shown(QString::fromStdString(text)); }

// A line edit's text after an insertion that replaced `removed` characters,
// cut to the maximum length as the line edit cuts it.
QString Inserted(QString text, int start, int removed, const QString& added, int max_length) {
    // The replaced characters go first, so room counts the text that remains.
    text.remove(start, removed);
    // Clamped at 0, so a text already at or over the limit takes nothing. For example, with a
    // limit of 5 and "abc" remaining, room is 2, and adding "xyz" gives "xy" inserted.
    const int room = std::max(0, max_length - static_cast<int>(text.size()));
    return text.insert(start, added.left(room));
}

void Keys(QWidget* target, const QString& text) {
    // More than 64 characters go as one event carrying the whole text.
    if (text.size() > kKeyByKeyUpTo) {
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, text, Qt::NoModifier);
        return;
    }
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            // QTest maps a plain character to its key.
            QTest::keyClick(target, ch.toLatin1());
        } else {
            // Qt codes a letter key by its capital.
            QTest::sendKeyEvent(QTest::Click, target, static_cast<Qt::Key>(ch.toUpper().unicode()), QString(ch),
                                Qt::NoModifier);
        }
    }
}

// What an action may do to a page's loading and visibility.
enum class Want { Same, Gone, Visible, Hidden };
// What an action may do to a page's results.
enum class ResultsWant { Same, Hidden, Shown, Either };

// A page as it stood before an action: its pointer, which is null when not loaded, and whether it
// was on view.
struct Seen {
    Page* page = nullptr;
    bool visible = false;
};

// A field a user can type into: a visible line edit of the page, the
// selector's text included.
struct Field {
    // A line edit paired with the control name used in messages and in IsInput.
    QString name;
    QLineEdit* edit;
};

// QFAIL returns from the function it is in, so REQUIRE only ends the helper. Callers check
// QTest::currentTestFailed to stop. The do-while makes the macro a single statement.
#define REQUIRE(condition, what)                            \
    do {                                                    \
        if (!(condition)) QFAIL(qPrintable(Failure(what))); \
    } while (false)

// Drives the pages one action at a time. Each action sets want_ and results_want_ to what it may
// change, and Check then compares the pages with the snapshot Begin took. Rolls come only from
// random_, so a seed fixes the sequence.
class RandomUser {
public:
    RandomUser(quint64 seed, int actions, CapturedReports& reports)
        : seed_(seed), actions_(actions), random_(seed), reports_(reports) {}
    // The handler captures this, so it is cleared before the object goes.
    ~RandomUser() { SetAllPagesUnloadedHandler({}); }

    void Run();
    QString Summary() const;

private:
    // Gives a value from 0 to below - 1; below must be at least 1.
    int Roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
    QString RandomText();
    QString Number();
    QString LongText();
    QString Failure(const QString& what) const;

    void Begin();
    void Act();
    void ActOnHelp(Page& page);
    void ActOnCalculationPage(Page& page);
    Field PickField(Page& page);
    void Edited(Page& page, const QString& field, ResultsWant want);

    void Type(Page& page, const Field& field);
    void Paste(Page& page, const Field& field);
    void Backspace(Page& page, const Field& field);
    void Tick(Page& page);
    void Calculate(Page& page);
    void FillInputs(Page& page);
    void ChooseItem(Page& page);
    void ClickCaption(Page& page, const QString& name);
    void ClickSomeCaption(Page& page);
    void ClickPurposefully(Page& page);
    void Close(Page& page);

    void Check();
    void CheckFresh(Page& page);

    const quint64 seed_;
    const int actions_;
    std::mt19937_64 random_;
    CapturedReports& reports_;

    // The current action's number, which is 0 for the start, so Failure can name it.
    int index_ = 0;
    // Set by each action before it acts, so a failure describes what was being done.
    QString description_;
    // Each page as Begin found it, indexed by Slot.
    std::array<Seen, 4> before_{};
    // What each page may have become by the end of the action.
    std::array<Want, 4> want_{};
    // The per-page results expectation for this action; a page not in the map counts as Same.
    std::map<const Page*, ResultsWant> results_want_;
    // Counts calls of the all-pages-unloaded handler; unloaded_before_ is its value when the
    // action began.
    int unloaded_calls_ = 0;
    int unloaded_before_ = 0;

    // Results on view, per page seen so far; a page leaves it when destroyed,
    // so a new page at a freed address counts as new.
    std::map<const Page*, bool> shown_;
    // Receiver for the timer and the destroyed connections, so they end with this object.
    QObject context_;
    // Set by the timer in Calculate when a modal widget was open during the click.
    bool boxed_ = false;

    int succeeded_ = 0;
    int stopped_ = 0;
    int closed_ = 0;
    int restarted_ = 0;
    int loaded_ = 0;
};

QString RandomUser::Failure(const QString& what) const {
    // The texts go in last and in one pass: what the user typed may hold "%".
    return QStringLiteral(
               "seed %1, action %2 of %3 (%4): %5; replay with FAULTLEVEL_SEED=%1 "
               "FAULTLEVEL_ACTIONS=%6")
        .arg(seed_)
        .arg(index_)
        .arg(actions_)
        .arg(description_, what, QString::number(std::max(index_, 1)));
}

QString RandomUser::Summary() const {
    return QStringLiteral(
               "%1 calculations succeeded, %2 stopped with a report; %3 pages loaded, "
               "%4 windows closed, %5 restarts")
        .arg(succeeded_)
        .arg(stopped_)
        .arg(loaded_)
        .arg(closed_)
        .arg(restarted_);
}

QString RandomUser::Number() {
    static const char* const common[] = {"10", "33", "132", "11", "100", "0.4", "6.6", "15"};
    // The four kinds are a whole number from 1 to 500; a decimal such as "37.5"; a mantissa from 1
    // to 9 with an exponent from -2 to 2, such as "3e-2"; or one of the common values.
    switch (Roll(4)) {
        case 0: return QString::number(1 + Roll(500));
        case 1: return QStringLiteral("%1.%2").arg(Roll(100)).arg(Roll(100));
        case 2: return QStringLiteral("%1e%2").arg(1 + Roll(9)).arg(Roll(5) - 2);
        default: return QString::fromUtf8(common[Roll(static_cast<int>(std::size(common)))]);
    }
}

QString RandomUser::LongText() {
    switch (Roll(3)) {
        // 9999 zeros and a 7, which is still a valid number.
        case 0: return QString(kLongText - 1, '0') + '7';  // a number after all
        case 1: return QString(kLongText, '9');            // beyond any double
        default: {
            QString text;
            // Pieces are added until the length is reached, then cut to exactly kLongText.
            while (text.size() < kLongText)
                text += QString::fromUtf8(kPieces[Roll(static_cast<int>(std::size(kPieces)))]);
            text.truncate(kLongText);
            return text;
        }
    }
}

// Mostly numbers, so that whole sets of inputs come together and
// calculations succeed as well as stop.
QString RandomUser::RandomText() {
    // Out of 200 rolls, 1 gives a long text, 19 an empty one, 100 a number, and 80 a mix of 1 to 4
    // pieces.
    const int roll = Roll(200);
    if (roll == 0) return LongText();
    if (roll < 20) return QString();
    if (roll < 120) return Number();
    QString text;
    for (int pieces = 1 + Roll(4); pieces > 0; --pieces) {
        text += QString::fromUtf8(kPieces[Roll(static_cast<int>(std::size(kPieces)))]);
    }
    return text;
}

void RandomUser::Run() {
    // Counts each time the pages report that all are unloaded; Close and Check compare the count.
    SetAllPagesUnloadedHandler([this] { ++unloaded_calls_; });
    description_ = QStringLiteral("start");
    before_ = {};
    // At the start only Form1 may be loaded, and it must be on view.
    want_ = {Want::Visible, Want::Gone, Want::Gone, Want::Gone};
    ShowPage(PageId::Form1);
    Check();
    // Stops at the first failed check, so the index stays at the failing action.
    for (index_ = 1; index_ <= actions_ && !QTest::currentTestFailed(); ++index_) {
        Begin();
        Act();
        // A REQUIRE in Act only returned from its helper; stop here before Check runs on a
        // half-done action.
        if (QTest::currentTestFailed()) return;
        // As the application's event loop would between two user actions.
        QCoreApplication::processEvents();
        // Runs deferred deletions so that closed pages are gone before Check looks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Check();
    }
}

void RandomUser::Begin() {
    for (PageId id : kPages) {
        Page* page = LoadedPage(id);
        // A page that is not loaded is recorded as null and not visible.
        before_[Slot(id)] = {page, page && page->isVisible()};
    }
    // Every expectation starts at Same; the action then loosens only what it may change.
    want_.fill(Want::Same);
    results_want_.clear();
    unloaded_before_ = unloaded_calls_;
}

void RandomUser::Act() {
    std::vector<Page*> on_view;
    for (PageId id : kPages) {
        // Only pages on view can be acted on, as a user sees them.
        if (Page* page = LoadedPage(id); page && page->isVisible()) on_view.push_back(page);
    }
    // Check keeps one calculation page on view whenever any is loaded, so an empty list is a
    // failure.
    REQUIRE(!on_view.empty(), "no page on view");
    Page& page = *on_view[Roll(static_cast<int>(on_view.size()))];
    if (page.Id() == PageId::Form4) {
        ActOnHelp(page);
    } else {
        ActOnCalculationPage(page);
    }
}

// The help text is read-only: keys and pastes must leave it as it is, which
// Check verifies.
void RandomUser::ActOnHelp(Page& page) {
    // Out of 100 rolls, 15 close the page, 55 type, 15 press Backspace and 15 paste.
    const int roll = Roll(100);
    if (roll < 15) {
        Close(page);
        return;
    }
    auto* text = page.ControlAs<QPlainTextEdit>("Text1");
    text->setFocus();
    if (roll < 70) {
        const QString typed = RandomText();
        description_ = QStringLiteral("type %1 into the help text").arg(Shown(typed));
        Keys(text, typed);
    } else if (roll < 85) {
        description_ = QStringLiteral("press Backspace in the help text");
        QTest::keyClick(text, Qt::Key_Backspace);
    } else {
        const QString clip = RandomText();
        description_ = QStringLiteral("paste %1 into the help text").arg(Shown(clip));
        QGuiApplication::clipboard()->setText(clip);
        QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    }
}

void RandomUser::ActOnCalculationPage(Page& page) {
    // Out of 100 rolls: type 24, paste 9, Backspace 9, tick 5, calculate 18, fill in 6, choose an
    // item 10, click some caption 7, click purposefully 10, close 2.
    const int roll = Roll(100);
    if (roll < 24) {
        Type(page, PickField(page));
    } else if (roll < 33) {
        Paste(page, PickField(page));
    } else if (roll < 42) {
        Backspace(page, PickField(page));
    } else if (roll < 47) {
        Tick(page);
    } else if (roll < 65) {
        Calculate(page);
    } else if (roll < 71) {
        FillInputs(page);
    } else if (roll < 81) {
        ChooseItem(page);
    } else if (roll < 88) {
        ClickSomeCaption(page);
    } else if (roll < 98) {
        ClickPurposefully(page);
    } else {
        Close(page);
    }
}

// Mostly an input, where a user types most.
Field RandomUser::PickField(Page& page) {
    // In 7 of 10 picks, only input fields are offered; otherwise any visible line edit is offered,
    // plus the selector's text.
    const bool input = Roll(10) < 7;
    std::vector<Field> fields;
    for (const ControlRow& row : page.Layout().controls) {
        auto* edit = page.ControlAs<QLineEdit>(row.name);
        const QString name = QString::fromUtf8(row.name);
        // Hidden line edits are skipped, since a user cannot type into them.
        if (edit && !edit->isHidden() && (!input || IsInput(page.Id(), name))) {
            fields.push_back({name, edit});
        }
    }
    if (!input) {
        // The selector's own line edit, so its text can be typed into too.
        fields.push_back({QStringLiteral("Combo1"), page.ControlAs<QComboBox>("Combo1")->lineEdit()});
    }
    // Roll needs at least one field to pick from.
    return fields[Roll(static_cast<int>(fields.size()))];
}

void RandomUser::Edited(Page& page, const QString& field, ResultsWant want) {
    // Only an input's change touches the results expectation; editing a result or the selector
    // leaves it at Same.
    if (IsInput(page.Id(), field)) results_want_[&page] = want;
}

void RandomUser::Type(Page& page, const Field& field) {
    const QString typed = RandomText();
    const QString before = field.edit->text();
    // In 7 of 10 cases the text is cleared first, with select all and Delete; otherwise the cursor
    // is placed anywhere from the start to the end.
    const bool over = Roll(10) < 7;
    const int at = over ? 0 : Roll(static_cast<int>(before.size()) + 1);
    description_ = QStringLiteral("type %1 into %2 %3 %4")
                       .arg(Shown(typed), NameOf(page.Id()), field.name,
                            over ? QStringLiteral("over its text") : QStringLiteral("at %1").arg(at));
    field.edit->setFocus();
    if (over) {
        field.edit->selectAll();
        QTest::keyClick(field.edit, Qt::Key_Delete);
    } else {
        field.edit->setCursorPosition(at);
    }
    Keys(field.edit, typed);
    const QString start = over ? QString() : before;
    // The expected text is the typed text put into the empty or old text, cut to the edit's
    // maximum length.
    const QString after = Inserted(start, at, 0, typed, field.edit->maxLength());
    REQUIRE(field.edit->text() == after, "the field holds " + Shown(field.edit->text()));
    // Clearing a non-empty text counts as a change even when the same text is typed back. Empty
    // text typed over an empty field changes nothing.
    const bool changed = (over && !before.isEmpty()) || after != start;
    Edited(page, field.name, changed ? ResultsWant::Hidden : ResultsWant::Same);
}

void RandomUser::Paste(Page& page, const Field& field) {
    const QString clip = RandomText();
    const QString before = field.edit->text();
    // Pasting over the whole text and pasting at a cursor are equally likely.
    const bool over = Roll(2) == 0;
    const int at = over ? 0 : Roll(static_cast<int>(before.size()) + 1);
    description_ = QStringLiteral("paste %1 into %2 %3 %4")
                       .arg(Shown(clip), NameOf(page.Id()), field.name,
                            over ? QStringLiteral("over its text") : QStringLiteral("at %1").arg(at));
    QGuiApplication::clipboard()->setText(clip);
    field.edit->setFocus();
    if (over) {
        field.edit->selectAll();
    } else {
        field.edit->setCursorPosition(at);
    }
    QTest::keyClick(field.edit, Qt::Key_V, Qt::ControlModifier);
    // Pasting over the text replaces all of the old text; pasting at a cursor replaces nothing.
    const int removed = over ? static_cast<int>(before.size()) : 0;
    const QString after = Inserted(before, at, removed, clip, field.edit->maxLength());
    REQUIRE(field.edit->text() == after, "the field holds " + Shown(field.edit->text()));
    // Pasting a text over itself is an edit all the same: hiding is allowed.
    const bool edited = !clip.isEmpty() || removed > 0;
    // A changed text must hide the results. The same text left by a real edit, such as "10" pasted
    // over "10", may hide them or not. No edit at all leaves them as they were.
    Edited(page, field.name, after != before ? ResultsWant::Hidden : edited ? ResultsWant::Either : ResultsWant::Same);
}

void RandomUser::Backspace(Page& page, const Field& field) {
    const QString before = field.edit->text();
    // In two cases of three the cursor is at the end; otherwise it is anywhere, the start
    // included.
    const int at = Roll(3) > 0 ? static_cast<int>(before.size()) : Roll(static_cast<int>(before.size()) + 1);
    description_ = QStringLiteral("press Backspace in %1 %2 at %3").arg(NameOf(page.Id()), field.name).arg(at);
    field.edit->setFocus();
    field.edit->setCursorPosition(at);
    QTest::keyClick(field.edit, Qt::Key_Backspace);
    QString after = before;
    // At the start, Backspace removes nothing.
    if (at > 0) after.remove(at - 1, 1);
    REQUIRE(field.edit->text() == after, "the field holds " + Shown(field.edit->text()));
    Edited(page, field.name, after != before ? ResultsWant::Hidden : ResultsWant::Same);
}

void RandomUser::Tick(Page& page) {
    auto* box = page.ControlAs<QCheckBox>("Check1");
    const bool before = box->isChecked();
    description_ = QStringLiteral("%1 the box on %2").arg(before ? "untick" : "tick", NameOf(page.Id()));
    Click(page, "Check1");
    REQUIRE(box->isChecked() != before, "the box did not change");
    // Ticking or unticking must hide the results on any calculation page.
    results_want_[&page] = ResultsWant::Hidden;
}

void RandomUser::Calculate(Page& page) {
    description_ = QStringLiteral("calculate on %1").arg(NameOf(page.Id()));
    // The core is run on a copy of every text box and the box state. The page's button is then
    // pressed, and every text, the report and the written names must match the core.
    CoreFields core;
    for (const ControlRow& row : page.Layout().controls) {
        if (row.kind == Kind::TextBox) core.Fill(row.name, page.Text(row.name).toStdString());
    }
    core.SetCheckValue(page.ControlAs<QCheckBox>("Check1")->isChecked() ? 1 : 0);
    // Default options, since the page's own run is compared only by its texts and report.
    const std::optional<calc::CalcStop> stop = CalculationOf(page.Id())(core, {});

    // Cleared first, so only the reports from this press are counted.
    reports_.reports.clear();
    // A message box in place of the report would wait for a user for ever:
    // close it from inside its loop and fail instead.
    boxed_ = false;
    // A zero timer fires inside the event loop of any modal box opened during the click, and
    // closes the box so the test fails instead of waiting.
    QTimer::singleShot(0, &context_, [this] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            boxed_ = true;
            box->close();
        }
    });
    Click(page, "Command2");
    REQUIRE(!boxed_, "a message box appeared instead of the report");
    // After the button is pressed the results must be on view, whether the run completed or
    // stopped.
    results_want_[&page] = ResultsWant::Shown;
    // Each text box must show exactly what the core holds after its run.
    for (const ControlRow& row : page.Layout().controls) {
        if (row.kind != Kind::TextBox) continue;
        const std::string shown = page.Text(row.name).toStdString();
        const std::string want = core.ReadText(row.name);
        REQUIRE(shown == want,
                QStringLiteral("%1 shows %2 where the core has %3").arg(row.name, Shown(shown), Shown(want)));
    }
    if (!stop) {
        REQUIRE(reports_.reports.empty(), "a failure was reported where the core succeeds");
        ++succeeded_;
        return;
    }
    ++stopped_;
    // One stop must give exactly one report.
    REQUIRE(reports_.reports.size() == 1,
            QStringLiteral("%1 failure reports where the core stopped once").arg(reports_.reports.size()));
    const CapturedReports::Entry& entry = reports_.reports.front();
    const calc::CalcStop& got = entry.report.stop;
    REQUIRE(entry.page == &page, "the failure was reported for another page");
    // The inputs are shown by their control names from the page's table, to make the message
    // readable.
    REQUIRE(
        got.failure == stop->failure && got.input == stop->input && got.working_out == stop->working_out,
        QStringLiteral("reported failure %1 at %2 working out %3; the core stopped with %4 at %5 "
                       "working out %6")
            .arg(static_cast<int>(got.failure))
            .arg(Shown(std::string(page.Layout().table->Control(got.input))), Shown(std::string(got.working_out)))
            .arg(static_cast<int>(stop->failure))
            .arg(Shown(std::string(page.Layout().table->Control(stop->input))), Shown(std::string(stop->working_out))));
    // Both the names and their order must match what the core wrote.
    REQUIRE(entry.report.written == core.written, "the report lists other updated results than the core wrote");
}

// A whole set of numbers, one input after the other, as a user fills a page in.
void RandomUser::FillInputs(Page& page) {
    // All the numbers are chosen before typing, so the description lists the whole set.
    QStringList names;
    QStringList numbers;
    for (const ControlRow& row : page.Layout().controls) {
        if (!IsInput(page.Id(), row.name)) continue;
        names << row.name;
        numbers << Number();
    }
    QStringList typed;
    for (int i = 0; i < names.size(); ++i) typed << names[i] + '=' + numbers[i];
    description_ = QStringLiteral("fill in %1 on %2").arg(typed.join(' '), NameOf(page.Id()));
    for (int i = 0; i < names.size(); ++i) {
        const QByteArray name = names[i].toUtf8();
        // Qualified, because RandomUser has a Type member of its own.
        pages::testing::Type(page, name.constData(), numbers[i]);
        REQUIRE(page.Text(name.constData()) == numbers[i], names[i] + " holds " + Shown(page.Text(name.constData())));
    }
    // Typing a whole set of inputs must hide the results.
    results_want_[&page] = ResultsWant::Hidden;
}

void RandomUser::ChooseItem(Page& page) {
    // The selector has three items; item i selects the page at kCalculationPages[i].
    const int item = Roll(3);
    description_ = QStringLiteral("choose item %1 on %2").arg(item).arg(NameOf(page.Id()));
    Choose(page, item);
    REQUIRE(page.ListIndex() == item, QStringLiteral("the selector's index is %1").arg(page.ListIndex()));
    REQUIRE(page.Text("Combo1") == QString::fromUtf8(kSelectorItems[item]),
            "the selector shows " + Shown(page.Text("Combo1")));
    for (std::size_t i = 0; i < kCalculationPages.size(); ++i) {
        // The chosen page must be on view. The other two must be Hidden, which Check takes to mean
        // loaded but off view.
        want_[Slot(kCalculationPages[i])] = static_cast<int>(i) == item ? Want::Visible : Want::Hidden;
    }
}

void RandomUser::ClickCaption(Page& page, const QString& name) {
    description_ = QStringLiteral("click %1 %2").arg(NameOf(page.Id()), name);
    Click(page, name.toUtf8().constData());
    const PageId id = page.Id();
    // Form1's Label15 and Form3's Command1 must bring up help. Form2's Label15 and Label18 must
    // hide its results. Any other caption must change nothing.
    if ((id == PageId::Form1 && name == "Label15") || (id == PageId::Form3 && name == "Command1")) {
        want_[Slot(PageId::Form4)] = Want::Visible;
    } else if (id == PageId::Form2 && (name == "Label15" || name == "Label18")) {
        results_want_[&page] = ResultsWant::Hidden;
    }
}

void RandomUser::ClickSomeCaption(Page& page) {
    QStringList captions;
    for (const ControlRow& row : page.Layout().controls) {
        // Only visible captions; Roll needs at least one.
        if (row.kind == Kind::Caption && !page.Control(row.name)->isHidden()) captions << row.name;
    }
    ClickCaption(page, captions[Roll(static_cast<int>(captions.size()))]);
}

// The controls that do something: help on Form1 and Form3, transformer 2's
// captions on Form2.
void RandomUser::ClickPurposefully(Page& page) {
    switch (page.Id()) {
        case PageId::Form1: ClickCaption(page, "Label15"); break;
        case PageId::Form2: ClickCaption(page, Roll(2) ? "Label15" : "Label18"); break;
        case PageId::Form3: ClickCaption(page, "Command1"); break;
        case PageId::Form4: break;
    }
}

void RandomUser::Close(Page& page) {
    const PageId id = page.Id();
    description_ = QStringLiteral("close %1").arg(NameOf(id));
    ++closed_;
    page.close();
    // Deferred deletions run now, so IsLoaded below sees the page gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (id == PageId::Form4) {
        want_[Slot(PageId::Form4)] = Want::Gone;
    } else {
        // The calculation page on view was closed: the hidden ones go with it.
        for (PageId calculation : kCalculationPages) want_[Slot(calculation)] = Want::Gone;
    }
    // While any page is still loaded, the application must not have been told to end.
    if (std::any_of(kPages.begin(), kPages.end(), [](PageId p) { return IsLoaded(p); })) return;
    // Closing the last page must call the unload handler exactly once.
    REQUIRE(unloaded_calls_ == unloaded_before_ + 1, "closing the last page did not end the application");
    // As the application would be started again.
    description_ += QStringLiteral(", then start again");
    ++restarted_;
    ShowPage(PageId::Form1);
    // The snapshot is cleared, so the new Form1 counts as loaded anew.
    before_ = {};
    want_ = {Want::Visible, Want::Gone, Want::Gone, Want::Gone};
    // The end call is accounted for, so Check's count comparison starts fresh.
    unloaded_before_ = unloaded_calls_;
}

void RandomUser::Check() {
    for (PageId id : kPages) {
        Page* now = LoadedPage(id);
        const Seen& was = before_[Slot(id)];
        const Want want = want_[Slot(id)];
        if (want == Want::Same) {
            // Same means the same page object, with the same visibility if loaded.
            REQUIRE(now == was.page && (!now || now->isVisible() == was.visible),
                    NameOf(id) + " was loaded, unloaded, shown or hidden");
        } else if (want == Want::Gone) {
            REQUIRE(!now, NameOf(id) + " is still loaded");
        } else {
            REQUIRE(now, NameOf(id) + " is not loaded");
            REQUIRE(now->isVisible() == (want == Want::Visible),
                    NameOf(id) + (want == Want::Visible ? " is hidden" : " is on view"));
            // A page that was loaded before must be the same object, not a new window.
            REQUIRE(!was.page || now == was.page, NameOf(id) + " was loaded anew instead of reused");
        }
        // Counts pages that appeared during the action, for the summary.
        if (now && !was.page) ++loaded_;
    }

    // One window per page: none left over beside the loaded one.
    std::array<int, 4> windows{};
    // Counts the top-level page windows per page; each must be the loaded one.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* page = qobject_cast<Page*>(widget)) {
            ++windows[Slot(page->Id())];
            REQUIRE(LoadedPage(page->Id()) == page,
                    "a " + NameOf(page->Id()) + " window lives on beside the loaded one");
        }
    }
    for (PageId id : kPages) {
        REQUIRE(windows[Slot(id)] == (IsLoaded(id) ? 1 : 0),
                QStringLiteral("%1 windows of %2").arg(windows[Slot(id)]).arg(NameOf(id)));
    }

    int loaded = 0;
    int on_view = 0;
    for (PageId id : kCalculationPages) {
        if (Page* page = LoadedPage(id)) {
            ++loaded;
            on_view += page->isVisible() ? 1 : 0;
        }
    }
    // Exactly one calculation page is on view when any is loaded, and none otherwise.
    REQUIRE(on_view == (loaded > 0 ? 1 : 0),
            QStringLiteral("%1 calculation pages loaded, %2 of them on view").arg(loaded).arg(on_view));
    if (Page* help = LoadedPage(PageId::Form4)) {
        REQUIRE(help->isVisible(), "the help page is loaded but hidden");
        // The help text must still be the table's text, whatever was typed or pasted.
        REQUIRE(help->Text("Text1") == QString::fromUtf8(help->Row("Text1")->text), "the help text changed");
    }

    for (PageId id : kCalculationPages) {
        Page* page = LoadedPage(id);
        if (!page) continue;
        auto* selector = page->ControlAs<QComboBox>("Combo1");
        // The selector must keep its three items, in kSelectorItems order.
        REQUIRE(selector->count() == 3,
                QStringLiteral("%1's selector has %2 items").arg(NameOf(id)).arg(selector->count()));
        for (int i = 0; i < 3; ++i) {
            REQUIRE(selector->itemText(i) == QString::fromUtf8(kSelectorItems[i]),
                    QStringLiteral("%1's selector item %2 reads %3")
                        .arg(NameOf(id))
                        .arg(i)
                        .arg(Shown(selector->itemText(i))));
        }
        const bool shown = page->ResultsVisible();
        const auto known = shown_.find(page);
        // On first sight a page must be in its starting state. The page is then recorded, and it
        // is dropped from the map when destroyed, so a new page at the same address is checked
        // again.
        if (known == shown_.end()) {
            CheckFresh(*page);
            if (QTest::currentTestFailed()) return;
            shown_.emplace(page, shown);
            QObject::connect(page, &QObject::destroyed, &context_, [this, page] { shown_.erase(page); });
            continue;
        }
        const auto wanted = results_want_.find(page);
        // A page not in the map counts as Same.
        const ResultsWant want = wanted == results_want_.end() ? ResultsWant::Same : wanted->second;
        if (want == ResultsWant::Same) {
            REQUIRE(shown == known->second, NameOf(id) + (shown ? " showed its results" : " hid its results"));
        } else if (want != ResultsWant::Either) {
            REQUIRE(shown == (want == ResultsWant::Shown),
                    NameOf(id) + (shown ? " still shows its results" : " does not show its results"));
        }
        // Recorded for the next action's Same comparison.
        known->second = shown;
    }

    // Only Close may account for a call of the handler; any other call means the application ended
    // while pages were loaded.
    REQUIRE(unloaded_calls_ == unloaded_before_, "the application was told to end while pages are loaded");
}

// A page loaded anew starts as its table draws it, whatever its predecessor went through.
void RandomUser::CheckFresh(Page& page) {
    const QString name = NameOf(page.Id());
    // A new page starts with its results hidden, its texts as the table gives them, the box
    // unticked and no item chosen.
    REQUIRE(!page.ResultsVisible(), name + " opened with its results on view");
    for (const ControlRow& row : page.Layout().controls) {
        if (row.kind != Kind::TextBox && row.kind != Kind::Selector) continue;
        REQUIRE(page.Text(row.name) == QString::fromUtf8(row.text),
                QStringLiteral("%1 opened with %2 in %3").arg(name, Shown(page.Text(row.name)), row.name));
    }
    REQUIRE(!page.ControlAs<QCheckBox>("Check1")->isChecked(), name + " opened with the box ticked");
    REQUIRE(page.ListIndex() == -1, name + " opened with an item chosen");
}

#undef REQUIRE

// A whole number from the environment, or the fallback when the variable is unset.
std::optional<quint64> FromEnvironment(const char* name, quint64 fallback) {
    // A variable that is set but holds no whole number, the empty text included, gives an empty
    // optional.
    if (!qEnvironmentVariableIsSet(name)) return fallback;
    bool ok = false;
    const quint64 value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

}  // namespace

class RandomUseTest : public QObject {
    Q_OBJECT

private slots:
    // As the application does: it ends when no page is loaded, not with its last window.
    void initTestCase() {
        QApplication::setQuitOnLastWindowClosed(false);
        QuietenOffscreenLimits();
    }
    void cleanupTestCase() { RestoreLog(); }
    // Unloads every page after each test, so the next one starts from nothing.
    void cleanup() { UnloadAll(); }

    void RandomActionsKeepThePagesPromises();
};

void RandomUseTest::RandomActionsKeepThePagesPromises() {
    const std::optional<quint64> seed = FromEnvironment("FAULTLEVEL_SEED", kDefaultSeed);
    const std::optional<quint64> actions = FromEnvironment("FAULTLEVEL_ACTIONS", kDefaultActions);
    QVERIFY2(seed, "FAULTLEVEL_SEED must be a whole number");
    // The upper bound keeps the count within int for the cast below.
    QVERIFY2(actions && *actions > 0 && *actions <= 100'000'000, "FAULTLEVEL_ACTIONS must be a count of actions");
    qInfo("seed %llu, %llu actions", static_cast<unsigned long long>(*seed), static_cast<unsigned long long>(*actions));
    // Receives the failure reports the pages make, for Calculate to compare.
    CapturedReports reports;
    RandomUser user(*seed, static_cast<int>(*actions), reports);
    user.Run();
    qInfo("%s", qPrintable(user.Summary()));
}

QTEST_MAIN(RandomUseTest)
#include "random_use_test.moc"
