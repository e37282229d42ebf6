#include "sheet/sheet.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUtf8StringView>
#include <QVBoxLayout>

#if defined(__GLIBC__)
#include <langinfo.h>
#endif

#include "pages/page.h"
#include "pages/widgets.h"
#include "sheet/document.h"
#include "sheet/print_module.h"

namespace sheet {

using pages::Page;

namespace {

PdfPathChooser pdf_path_chooser;

constexpr const char* kPdfFolderKey = "sheet/pdf_folder";

// The window's size where the screen has room for it, in device-independent
// pixels.
constexpr QSize kPreferredSize(820, 860);

// The paper of the user's locale (LC_PAPER): Letter where that is the custom,
// A4 everywhere else.
QPageSize LocalePaper() {
#if defined(__GLIBC__)
    const auto height_mm = static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_HEIGHT)));
    if (height_mm == 279) return QPageSize(QPageSize::Letter);
#endif
    return QPageSize(QPageSize::A4);
}

QString ChoosePdfPath(QWidget* parent, const QString& suggested) {
    if (pdf_path_chooser) return pdf_path_chooser(parent, suggested);
    QFileDialog dialog(parent, QStringLiteral("Save as PDF"), suggested,
                       QStringLiteral("PDF documents (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // The dialog asks before it replaces an existing file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace

void SetPdfPathChooser(PdfPathChooser chooser) { pdf_path_chooser = std::move(chooser); }

SheetWindow::SheetWindow(Page& page)
    : QWidget(&page, Qt::Window), page_(page), view_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("CalculationSheet"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(kPreferredSize);
    view_->setOpenLinks(false);
    // Selectable with the keyboard too, so the caret walks the text for a
    // screen reader.
    view_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view_->setAccessibleName(QStringLiteral("Calculation sheet"));

    // Buttons that Enter presses too, as on the pages.
    auto* buttons = new QHBoxLayout;
    const auto button = [&](const QString& text, auto action) {
        auto* push = new pages::PushButton(text, this);
        connect(push, &QPushButton::clicked, this, action);
        buttons->addWidget(push);
    };
    button(QStringLiteral("Print\u2026"), &SheetWindow::Print);
    button(QStringLiteral("Save as PDF\u2026"), &SheetWindow::SaveAsPdf);
    button(QStringLiteral("Copy"), &SheetWindow::Copy);
    buttons->addStretch();
    button(QStringLiteral("Close"), &QWidget::close);

    // The title block and the breaking current, two pairs to a row; each
    // edits the page's case notes, which outlive this window.
    auto* notes = new QGridLayout;
    for (const calc::CaseInputRow& field : calc::kCaseInputs) {
        const int at = static_cast<int>(note_fields_.size());
        auto* edit = new QLineEdit(this);
        edit->setAccessibleName(QUtf8StringView(field.label).toString());
        if (!field.description.empty()) edit->setToolTip(QUtf8StringView(field.description).toString());
        auto* label = new QLabel(QUtf8StringView(field.mnemonic).toString(), this);
        label->setBuddy(edit);
        notes->addWidget(label, at / 2, at % 2 * 2);
        notes->addWidget(edit, at / 2, at % 2 * 2 + 1);
        connect(edit, &QLineEdit::textEdited, this, &SheetWindow::NoteEdited);
        note_fields_.append(edit);
    }
    ShowNotes();
    connect(&NotesOf(page_), &CaseNotesHolder::Changed, this, [this] {
        ShowNotes();
        RefreshSoon();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(notes);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);
    // Top to bottom: the title block, the sheet, the buttons. The sheet has
    // the focus first, so that a screen reader starts there.
    QWidget* previous = nullptr;
    for (QWidget* next : note_fields_) {
        if (previous) setTabOrder(previous, next);
        previous = next;
    }
    setTabOrder(previous, view_);
    view_->setFocus();
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    // The sheet follows its page: worked out afresh once the event loop is
    // free after a change, so a burst of keystrokes costs one refresh and the
    // focus stays where the user types.
    refresh_timer_.setSingleShot(true);
    refresh_timer_.setInterval(0);
    connect(&refresh_timer_, &QTimer::timeout, this, &SheetWindow::Refresh);
    connect(&page_, &Page::InputsChanged, this, &SheetWindow::RefreshSoon);
    connect(&page_, &Page::Calculated, this, &SheetWindow::RefreshSoon);
}

void SheetWindow::Refresh() {
    refresh_timer_.stop();
    QScrollBar* scroll = view_->verticalScrollBar();
    const int at = scroll->value();
    content_ = WorkOutSheet(page_);
    setWindowTitle(content_.title);
    // The view deletes only the empty document it started with: each sheet's
    // document goes when the next replaces it.
    const QPointer<QTextDocument> before = view_->document();
    view_->setDocument(SheetDocument(content_, page_.Layout(), view_));
    if (before != nullptr && before->parent() == view_) delete before;
    view_->setAccessibleDescription(content_.diagram_words);
    scroll->setValue(at);  // the reader keeps their place
}

void SheetWindow::RefreshSoon() { refresh_timer_.start(); }

// Print, Save as PDF and Copy give the page's case as it now stands, even in
// the moment between a change and its refresh.
void SheetWindow::RefreshIfDue() {
    if (refresh_timer_.isActive()) Refresh();
}

void SheetWindow::ShowNotes() {
    const CaseNotes& notes = NotesOf(page_).Notes();
    for (qsizetype i = 0; i < note_fields_.size(); ++i) {
        const QString& text = NoteText(notes, calc::kCaseInputs[static_cast<std::size_t>(i)].input);
        // Only where it differs: setting a field moves its cursor.
        if (note_fields_[i]->text() != text) note_fields_[i]->setText(text);
    }
}

void SheetWindow::NoteEdited() {
    CaseNotes notes = NotesOf(page_).Notes();
    for (qsizetype i = 0; i < note_fields_.size(); ++i) {
        NoteText(notes, calc::kCaseInputs[static_cast<std::size_t>(i)].input) = note_fields_[i]->text();
    }
    NotesOf(page_).SetNotes(notes);
}

// At most the screen's available area, so that the buttons and the sheet's
// scroll bar stay on the screen; the sheet scrolls inside. Placed on the
// screen when first shown where the window system left it partly off.
void SheetWindow::showEvent(QShowEvent* event) {
    if (!placed_) {
        placed_ = true;
        if (const QScreen* shown_on = screen()) {
            const QRect available = shown_on->availableGeometry();
            // The frame is known only once shown; until then, room for a title bar.
            const QSize frame = frameGeometry().size() - geometry().size();
            const QSize room = available.size() - (frame.isEmpty() ? QSize(16, 48) : frame);
            resize(size().boundedTo(room).expandedTo(minimumSizeHint()));
            QRect wanted = frameGeometry();
            if (!available.contains(wanted)) {
                wanted.moveCenter(available.center());
                wanted.moveTop(std::max(wanted.top(), available.top()));
                wanted.moveLeft(std::max(wanted.left(), available.left()));
                move(wanted.topLeft());
            }
        }
    }
    QWidget::showEvent(event);
}

void SheetWindow::Print() {
    RefreshIfDue();
    const auto paint = [](void* context, QPagedPaintDevice& printer) {
        const auto* sheet = static_cast<const SheetWindow*>(context);
        PaintSheet(sheet->content_, sheet->page_.Layout(), printer);
    };
    QString error;
    if (!PrintWithDialog(this, content_.title, SuggestedPdfPath(), LocalePaper(), paint, this, &error)) {
        QMessageBox::warning(this, QStringLiteral("Print"), error);
    }
}

// The folder of the last PDF saved (the documents folder at first), and the
// page's name with today's date.
QString SheetWindow::SuggestedPdfPath() const {
    QString folder = QSettings().value(kPdfFolderKey).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    const QString name = QStringLiteral("%1 %2.pdf")
                             .arg(QString::fromUtf8(page_.Layout().name),
                                  QDate::currentDate().toString(Qt::ISODate));
    return QDir(folder).filePath(name);
}

void SheetWindow::SaveAsPdf() { SaveAsPdfAt(SuggestedPdfPath()); }

void SheetWindow::SaveAsPdfAt(const QString& suggested) {
    const QString path = ChoosePdfPath(this, suggested);
    if (path.isEmpty()) return;
    RefreshIfDue();
    QString error;
    if (WritePdf(path, &error)) {
        QSettings().setValue(kPdfFolderKey, QFileInfo(path).absolutePath());
        return;
    }
    QMessageBox::warning(this, QStringLiteral("Save as PDF"), error);
    // The dialog again, with the name the user gave, to choose another
    // folder; once the message is gone, so that it opens over the sheet.
    QTimer::singleShot(0, this, [this, path] { SaveAsPdfAt(path); });
}

bool SheetWindow::WritePdf(const QString& path, QString* error) const {
    // Written under a temporary name beside the target and renamed at the
    // end: a failure leaves neither a half-written PDF nor a changed file.
    QSaveFile file(path);
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("The PDF was not saved: the folder \u201c%1\u201d cannot be "
                                "written (%2).")
                     .arg(folder, file.errorString());
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(300);
        writer.setPageSize(LocalePaper());
        // The margins and the document information come with the painting.
        PaintSheet(content_, page_.Layout(), writer);
    }
    if (!file.commit()) {
        *error = QStringLiteral("The PDF was not saved: writing in the folder \u201c%1\u201d "
                                "failed (%2). Any file already there is unchanged.")
                     .arg(folder, file.errorString());
        return false;
    }
    return true;
}

void SheetWindow::Copy() {
    RefreshIfDue();
    auto* data = new QMimeData;
    data->setText(SheetPlainText(content_));
    // The diagram at twice the screen's resolution, as a picture and inside
    // the HTML, for a word processor that takes either.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const qreal dpi = 2 * (screen ? screen->logicalDotsPerInchX() : 96.0);
    const QImage diagram = DiagramImage(content_, page_.Layout(), dpi);
    const QImage plot = PlotImage(content_, dpi);
    data->setHtml(SheetHtml(content_, diagram, plot));
    // The one picture: the diagram, and the source level's plot beneath it.
    QImage picture = diagram;
    if (!plot.isNull()) {
        picture = QImage(std::max(diagram.width(), plot.width()), diagram.height() + plot.height(), QImage::Format_RGB32);
        picture.setDotsPerMeterX(diagram.dotsPerMeterX());
        picture.setDotsPerMeterY(diagram.dotsPerMeterY());
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.drawImage(0, 0, diagram);
        painter.drawImage(0, diagram.height(), plot);
    }
    data->setImageData(picture);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    data->setData(QStringLiteral("image/png"), png);
    QGuiApplication::clipboard()->setMimeData(data);
}

SheetWindow& OpenSheet(Page& page) {
    auto* sheet = page.findChild<SheetWindow*>(QStringLiteral("CalculationSheet"),
                                               Qt::FindDirectChildrenOnly);
    if (sheet == nullptr) sheet = new SheetWindow(page);
    sheet->Refresh();
    sheet->show();
    sheet->raise();
    sheet->activateWindow();
    return *sheet;
}

}  // namespace sheet
