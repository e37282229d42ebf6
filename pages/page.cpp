/*
 * Builds a window from a PageLayout table and wires its events. The constructor creates widgets
 * layer by layer and lets the table's event rows, and each calculation input's Change, drive
 * Perform. On calculation pages it adds keys, a context menu and file drops, and only then
 * performs Load actions. Perform changes the page itself for FillSelector and HideResults, and
 * otherwise emits a request signal for the page's owner. PageFields lets the calculation core read
 * and write fields by control name and records which were written. RunCalculation clears that
 * record, runs, then describes each result as written or earlier.
 */
#include "pages/page.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>
#include <QUtf8StringView>
#include <QtMath>
#include <algorithm>

#include "pages/descriptions.h"
#include "pages/text_field.h"
#include "pages/widgets.h"

namespace pages {

namespace {

// The family every DesignFont call asks for; the substitution below maps it to another installed
// font.
constexpr const char* kDesignFont = "MS Sans Serif";

QFont DesignFont(double points) {
    // The design font is missing on Linux desktops; Liberation Sans is the
    // closest in width (DejaVu Sans, the fallback, clips the captions).
    static const bool substituted = [] {
        // A function-local static runs this once, on the first call, so later fonts reuse the
        // substitution.
        QFont::insertSubstitution(kDesignFont, "Liberation Sans");
        return true;
    }();
    (void)substituted;
    QFont font(kDesignFont);
    // Called with the layout's page size of 12 points, and with row sizes above zero, such as 13.5
    // or 18.
    font.setPointSizeF(points);
    return font;
}

QColor ColourOf(const Rgb& rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

QRect PixelRect(const Twips& t) {
    // Each value is converted on its own: the help picture's {7560, -5880, 14400, 19200} becomes
    // 504, -392, 960 and 1280.
    return QRect(PixelsFromTwips(t.left), PixelsFromTwips(t.top), PixelsFromTwips(t.width), PixelsFromTwips(t.height));
}

// Creation order is stacking order: pictures, the painted diagram, captions,
// then every other control.
int StackingLayer(Kind kind) {
    // BuildControls walks layers 0 to 3. Layer 1 is drawn by one DiagramView, so Line and Circle
    // rows never get a widget of their own.
    switch (kind) {
        case Kind::Picture: return 0;
        case Kind::Line:
        case Kind::Circle: return 1;
        case Kind::Caption: return 2;
        default: return 3;
    }
}

QWidget* MakeWidget(const ControlRow& row, QWidget* parent) {
    const QString text = QString::fromUtf8(row.text);
    switch (row.kind) {
        case Kind::TextBox: {
            auto* edit = new TextField(text, parent);
            // Starts at the first character, so a long default shows its beginning.
            edit->setCursorPosition(0);
            return edit;
        }
        case Kind::MultiLineText: {
            // Read-only but selectable from the keyboard, so the caret still
            // walks the text for a screen reader.
            auto* edit = new QPlainTextEdit(parent);
            // The table writes line breaks as CR LF, and Text turns LF back into CR LF, so reading
            // the field returns the table's form.
            edit->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
            edit->setReadOnly(true);
            edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            edit->setFocusPolicy(Qt::StrongFocus);
            return edit;
        }
        case Kind::Caption: {
            auto* caption = new ClickLabel(parent);
            caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            caption->setText(text);
            return caption;
        }
        case Kind::CheckBox: return new QCheckBox(text, parent);
        case Kind::Button: return new PushButton(text, parent);
        case Kind::Selector: {
            auto* selector = new PageSelector(parent);
            // The edit text is the page's own item name; FillSelector reads it back to keep it
            // shown.
            selector->setEditText(text);
            return selector;
        }
        case Kind::Picture: {
            auto* picture = new QLabel(parent);
            // The text is a Qt resource path; an unknown path leaves the label empty.
            picture->setPixmap(QPixmap(text));
            return picture;
        }
        case Kind::Line:
        // These are painted by DiagramView, and BuildControls never passes these kinds here.
        case Kind::Circle: return nullptr;
    }
    return nullptr;
}

void ApplyLook(const ControlRow& row, QWidget* widget) {
    // kDialogFont (-1) selects the application font. kPageFont (0) sets nothing, so the widget
    // inherits the page's font.
    if (row.points == kDialogFont) {
        widget->setFont(QApplication::font());
    } else if (row.points > 0) {
        widget->setFont(DesignFont(row.points));
    }
    QPalette palette = widget->palette();
    // Set for text, window text and button text, so the one colour reaches edits, captions, check
    // boxes and buttons alike.
    if (row.text_colour) {
        palette.setColor(QPalette::Text, ColourOf(*row.text_colour));
        palette.setColor(QPalette::WindowText, ColourOf(*row.text_colour));
        palette.setColor(QPalette::ButtonText, ColourOf(*row.text_colour));
    }
    if (row.back_colour) {
        palette.setColor(QPalette::Window, ColourOf(*row.back_colour));
        // Without this, the Window colour is not painted behind the widget.
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(palette);
    // The same words serve as the tooltip; an empty name leaves both unset.
    if (*row.accessible_name != '\0') {
        widget->setAccessibleName(QString::fromUtf8(row.accessible_name));
        widget->setToolTip(QString::fromUtf8(row.accessible_name));
    }
}

}  // namespace

// 15 twips to a pixel, rounded: 855 gives 57, 1095 gives 73, and -5880 gives -392.
int PixelsFromTwips(int twips) { return qRound(twips / 15.0); }

Page::Page(PageId id, const PageLayout& layout) : id_(id), layout_(layout), fields_(*this) {
    // Closing the page also deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8(layout.caption));
    setFont(DesignFont(layout.font_points));
    // Sized before BuildControls, which gives the diagram the page's rect().
    resize(PixelsFromTwips(layout.client_width), PixelsFromTwips(layout.client_height));
    if (*layout.description != '\0') setAccessibleDescription(QString::fromUtf8(layout.description));
    BuildControls();
    // Controls must exist first, since ConnectEvent looks each one up by name and aborts on one it
    // cannot match.
    for (const EventRow& row : layout.events) ConnectEvent(row);
    if (layout.table != nullptr) {
        // A change of any input of the calculation hides the results. The
        // table's control names are string literals, so each ends in a NUL.
        for (const calc::QuantityRow& input : layout.table->Rows()) {
            // Only input rows are connected, so the calculation's writes to result fields never
            // hide the results it has just shown.
            if (!input.result) ConnectEvent({input.control.data(), Event::Change, Action::HideResults});
        }
    }
    if (layout.calculation) {
        // The "Help" caption cannot be reached with the keyboard; F1 can.
        auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
        connect(help, &QShortcut::activated, this, &Page::HelpRequested);
        // Comes after BuildControls, as it installs its drop filter on the line edits already
        // made.
        OfferSheetAndCases();
    } else {
        // The help page closes on Escape, as the calculation sheet does.
        auto* close_help = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        connect(close_help, &QShortcut::activated, this, &QWidget::close);
    }
    for (const EventRow& row : layout.events) {
        // Load actions run last, once every control and connection exists; FillSelector needs
        // Combo1.
        if (row.event == Event::Load) Perform(row.action);
    }
}

void Page::BuildControls() {
    // Within a layer, widgets follow table order, and each later widget stacks above the earlier
    // ones.
    for (int layer = 0; layer <= 3; ++layer) {
        if (layer == 1) {
            // One view for all Line and Circle rows, covering the whole page.
            auto* diagram = new DiagramView(layout_.controls, this);
            diagram->setGeometry(rect());
            continue;
        }
        for (const ControlRow& row : layout_.controls) {
            if (StackingLayer(row.kind) != layer) continue;
            QWidget* widget = MakeWidget(row, this);
            widget->setObjectName(QString::fromUtf8(row.name));
            widget->setGeometry(PixelRect(row.rect));
            ApplyLook(row, widget);
            DescribeControl(layout_, row, *widget);
            widget->setVisible(row.visible);
            // Keyed by object name, so Control finds the widget by the row's name; painted rows
            // are not stored.
            controls_.insert(widget->objectName(), widget);
        }
    }
    // Chains the Tab order pairwise: for A, B, C it calls setTabOrder(A, B), then setTabOrder(B,
    // C).
    for (std::size_t i = 1; i < layout_.focus_order.size(); ++i) {
        setTabOrder(Control(layout_.focus_order[i - 1]), Control(layout_.focus_order[i]));
    }
    if (QWidget* first = Control(layout_.initial_focus)) first->setFocus();
}

void Page::ConnectEvent(const EventRow& row) {
    const Action action = row.action;
    if (row.event == Event::Load) return;  // performed once the page is built
    QWidget* widget = Control(row.control);
    // Only this branch checks the event kind. A Change row on a check box, button, selector or
    // caption connects its click signal just like a Click row.
    if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && row.event == Event::Change) {
        // The action is copied into the lambda, because the row may be a temporary built by the
        // constructor.
        connect(edit, &QLineEdit::textChanged, this, [this, action] { Perform(action); });
    } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        // Every change of state is a Click, by mouse, keyboard or program.
        connect(box, &QCheckBox::toggled, this, [this, action] { Perform(action); });
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        connect(button, &QPushButton::clicked, this, [this, action] { Perform(action); });
    } else if (auto* selector = qobject_cast<PageSelector*>(widget)) {
        // activated: every choice from the list, the current item again too.
        connect(selector, &QComboBox::activated, this, [this, action] { Perform(action); });
    } else if (auto* label = qobject_cast<ClickLabel*>(widget)) {
        connect(label, &ClickLabel::Clicked, this, [this, action] { Perform(action); });
    } else {
        // Reached for an unknown name, whose lookup is null, or for a Click row naming a line
        // edit. The page then aborts while it is being built.
        qFatal("page table: %s has no %d event", row.control, static_cast<int>(row.event));
    }
}

void Page::Perform(Action action) {
    // The first two act on the page itself; the rest emit signals for whoever owns the page.
    switch (action) {
        case Action::FillSelector: FillSelector(); break;
        case Action::HideResults: HideResults(); break;
        case Action::Calculate: emit CalculateRequested(); break;
        case Action::SelectPage: emit PageChosen(); break;
        case Action::OpenHelp: emit HelpRequested(); break;
    }
}

void Page::OfferSheetAndCases() {
    auto* print = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    connect(print, &QShortcut::activated, this, &Page::SheetRequested);
    auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(save, &QShortcut::activated, this, &Page::SaveCaseRequested);
    auto* open = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this);
    connect(open, &QShortcut::activated, this, &Page::OpenCaseRequested);
    setAcceptDrops(true);
    // A field would take a dropped file's path as text; the page takes the file.
    for (QWidget* control : std::as_const(controls_)) {
        // Only line edits, the widgets that would take a dropped path as text.
        if (qobject_cast<QLineEdit*>(control)) control->installEventFilter(this);
    }
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // Built anew for each request and run modally; it is gone when exec returns.
        QMenu menu(this);
        // Each with the key that does the same, shown beside it; in the
        // user's language, as they go beyond the page's own texts.
        const auto add = [&menu, this](const QString& text, const QKeySequence& key, void (Page::*request)()) {
            QAction* action = menu.addAction(text);
            action->setShortcut(key);
            action->setShortcutVisibleInContextMenu(true);
            connect(action, &QAction::triggered, this, request);
        };
        add(QCoreApplication::translate("page menu", "Calculation sheet\u2026"), QKeySequence(Qt::CTRL | Qt::Key_P),
            &Page::SheetRequested);
        add(QCoreApplication::translate("page menu", "Save case\u2026"), QKeySequence(Qt::CTRL | Qt::Key_S),
            &Page::SaveCaseRequested);
        add(QCoreApplication::translate("page menu", "Open case\u2026"), QKeySequence(Qt::CTRL | Qt::Key_O),
            &Page::OpenCaseRequested);
        // Listeners may add their own actions before the menu opens.
        emit ContextMenuShowing(&menu);
        menu.exec(mapToGlobal(at));
    });
}

namespace {

// Only local files: a case is opened from a path.
QStringList DroppedFiles(const QDropEvent& event) {
    QStringList paths;
    for (const QUrl& url : event.mimeData()->urls()) {
        // Non-local URLs are dropped; an empty list means the drag is not for the page.
        if (url.isLocalFile()) paths << url.toLocalFile();
    }
    return paths;
}

}  // namespace

void Page::dragEnterEvent(QDragEnterEvent* event) {
    // Accepted only with at least one local file; anything else gets the default handling.
    if (DroppedFiles(*event).isEmpty()) {
        QWidget::dragEnterEvent(event);
    } else {
        event->acceptProposedAction();
    }
}

void Page::dropEvent(QDropEvent* event) {
    const QStringList paths = DroppedFiles(*event);
    if (paths.isEmpty()) {
        QWidget::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    // All local paths, whatever their type, go to the owner in the order dropped.
    emit FilesDropped(paths);
}

bool Page::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        // Drag-enter and drag-move events are QDropEvent subclasses, so the cast holds for all
        // three types.
        auto* drop = static_cast<QDropEvent*>(event);
        if (!DroppedFiles(*drop).isEmpty()) {
            if (type == QEvent::Drop) {
                dropEvent(drop);
            } else {
                drop->acceptProposedAction();
            }
            // Returning true keeps the line edit from inserting the path; plain-text drags fall
            // through to it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Page::FillSelector() {
    auto* selector = ControlAs<QComboBox>("Combo1");
    // Adding items makes the first one current and shows its text; the page
    // opens with its own name shown and no item chosen.
    const QString shown = selector->currentText();
    // On the parallel page the saved text is "2 Transformer are parallel". Adding the items makes
    // "1 Transformer" current, so the index is cleared to -1 and the saved text is put back.
    for (const char* item : kSelectorItems) selector->addItem(QString::fromUtf8(item));
    selector->setCurrentIndex(-1);
    selector->setEditText(shown);
}

const ControlRow* Page::Row(std::string_view name) const {
    for (const ControlRow& row : layout_.controls) {
        // A linear search by name; it also finds painted rows, which Control does not.
        if (name == row.name) return &row;
    }
    return nullptr;
}

// Null for any name without a widget, such as Line1 or page.
QWidget* Page::Control(std::string_view name) const { return controls_.value(QUtf8StringView(name).toString()); }

QString Page::Text(std::string_view name) const {
    QWidget* widget = Control(name);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        return edit->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    }
    // Combo boxes are tried before labels and buttons; a name with no widget gives an empty
    // string.
    if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->currentText();
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    return {};
}

void Page::SetText(std::string_view name, const QString& text) {
    // Only line edits are written; for any other kind the call does nothing.
    if (auto* edit = ControlAs<QLineEdit>(name)) {
        edit->setText(text);
        // A result is often wider than its field: show its leading digits.
        edit->setCursorPosition(0);
    }
}

int Page::ListIndex() const {
    auto* selector = ControlAs<QComboBox>("Combo1");
    // Also -1 before the user picks an item, because FillSelector clears the index.
    return selector ? selector->currentIndex() : -1;
}

void Page::ShowResults() {
    for (const char* name : layout_.result_group) Control(name)->setVisible(true);
}

void Page::HideResults() {
    for (const char* name : layout_.result_group) Control(name)->setVisible(false);
    ForgetResultValues();
    // Runs on every keystroke in an input and on every toggle of Check1.
    emit InputsChanged();
}

bool Page::ResultsVisible() const {
    for (const char* name : layout_.result_group) {
        if (Control(name)->isHidden()) return false;
    }
    // An empty group, as on the help page, counts as not visible.
    return !layout_.result_group.empty();
}

std::optional<calc::CalcStop> Page::RunCalculation() {
    // Shown before the run, so results written before a stop appear too.
    ShowResults();
    // Clears the written list so that it names only this run's fields.
    fields_.StartRun();
    // Uses default run options; nullopt means the run completed. The layout must have a
    // calculation, since it is called unchecked.
    const std::optional<calc::CalcStop> stop = layout_.calculation(fields_, {});
    DescribeResults();
    emit Calculated();
    return stop;
}

// The calculation's result fields.
void Page::DescribeResults() {
    const std::vector<std::string>& written = fields_.Written();
    for (const calc::QuantityRow& result : layout_.table->Rows()) {
        if (!result.result) continue;
        // A result this run did not write is described as earlier. With written {Text4} on the
        // start-up page, Text5 and Text6 are earlier.
        const bool earlier = std::find(written.begin(), written.end(), result.control) == written.end();
        DescribeResult(*Control(result.control), result, Text(result.control), earlier);
    }
}

void Page::ForgetResultValues() {
    for (const char* name : layout_.result_group) {
        const ControlRow& row = *Row(name);
        if (row.kind == Kind::TextBox) ForgetResultValue(*Control(name), row);
    }
}

void Page::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Emitted only if the event is still accepted after the base handler.
    if (event->isAccepted()) emit Closed();
}

// Goes through Page::Text, so a name without a widget reads as empty.
std::string PageFields::ReadText(std::string_view name) { return page_.Text(name).toStdString(); }

void PageFields::WriteText(std::string_view name, std::string_view text) {
    // The name is recorded before writing, even when SetText ignores it, and a second write adds
    // it again.
    written_.emplace_back(name);
    page_.SetText(name, QUtf8StringView(text).toString());
}

int PageFields::CheckValue() {
    auto* box = page_.ControlAs<QCheckBox>("Check1");
    // 1 for checked, 0 for unchecked or no Check1.
    return box && box->isChecked() ? 1 : 0;
}

void PageFields::StartRun() { written_.clear(); }

}  // namespace pages
