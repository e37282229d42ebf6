#include "sheet/sheet.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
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

#include "calc/case_inputs.h"
#include "calc/catalogue.h"
#include "calc/quantities.h"
#include "pages/page.h"
#include "pages/widgets.h"
#include "sheet/document.h"
#include "sheet/print_module.h"
#include "sheet/translation.h"

namespace sheet {

using pages::Page;

namespace {

PdfPathChooser pdf_path_chooser;
CaseFileSource case_file_source;

constexpr const char* kPdfFolderKey = "sheet/pdf_folder";

// The sheet as it goes on paper: dated when printed or saved, not when last
// worked out, which may be long before.
SheetContent OnPaperNow(const SheetContent& content) {
    SheetContent paper = content;
    paper.when = WordsLocale().toString(QDateTime::currentDateTime(), QLocale::LongFormat);
    return paper;
}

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
    QFileDialog dialog(parent, QCoreApplication::translate("sheet", "Save as PDF"), suggested,
                       QCoreApplication::translate("sheet", "PDF documents (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // The dialog asks before it replaces an existing file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

// The case's name inside the PDF: the PDF's own, ending ".csv".
QString AttachmentName(const QString& pdf_path) {
    QString name = QFileInfo(pdf_path).fileName();
    if (name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) name.chop(4);
    return name + QStringLiteral(".csv");
}

// Why the case cannot go inside its PDF; empty when it can.
QString Refusal(const CaseFile& file) {
    if (file.error.isEmpty()) return {};
    QString why = file.error;
    if (!why.endsWith(QLatin1Char('.'))) why += QLatin1Char('.');
    return QString::fromStdString(calc::Say(calc::Said::WindowPdfCaseRefused, {why.toStdString()}));
}

}  // namespace

void SetPdfPathChooser(PdfPathChooser chooser) { pdf_path_chooser = std::move(chooser); }
void SetCaseFileSource(CaseFileSource source) { case_file_source = std::move(source); }

SheetWindow::SheetWindow(Page& page) : QWidget(&page, Qt::Window), page_(page), view_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("CalculationSheet"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(kPreferredSize);
    view_->setOpenLinks(false);
    // Selectable with the keyboard too, so the caret walks the text for a
    // screen reader.
    view_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view_->setAccessibleName(QCoreApplication::translate("sheet", "Calculation sheet"));

    // Buttons that Enter presses too, as on the pages.
    auto* buttons = new QHBoxLayout;
    const auto button = [&](const QString& text, auto action) {
        auto* push = new pages::PushButton(text, this);
        connect(push, &QPushButton::clicked, this, action);
        buttons->addWidget(push);
    };
    button(QCoreApplication::translate("sheet", "Print\u2026"), &SheetWindow::Print);
    button(QCoreApplication::translate("sheet", "Save as PDF\u2026"), &SheetWindow::SaveAsPdf);
    button(QCoreApplication::translate("sheet", "Copy"), &SheetWindow::Copy);
    buttons->addStretch();
    button(QCoreApplication::translate("sheet", "Close"), &QWidget::close);

    // The title block, two pairs to a row; the sign-off, each name with its
    // date beside it; then the other inputs (the breaking current), two pairs
    // to a row; beneath them the optional inputs of IEC 60909 in a group of
    // their own, three to a row, those the page's kind of case has. Each
    // edits the page's case notes, which outlive this window.
    const bool pair = page_.Layout().table == &calc::kParallelPairTable;
    auto* notes = new QGridLayout;
    auto* iec = new QGroupBox(QStringLiteral("IEC 60909"), this);
    auto* iec_fields = new QGridLayout(iec);
    int grid_row = 0;
    int grid_column = 0;
    int in_iec = 0;
    const auto add_field = [&](const calc::CaseInputRow& field) {
        auto* edit = new QLineEdit(this);
        edit->setAccessibleName(QUtf8StringView(calc::LabelOf(field, pair)).toString());
        if (!field.description.empty()) edit->setToolTip(QUtf8StringView(field.description).toString());
        auto* label = new QLabel(QUtf8StringView(calc::MnemonicOf(field, pair)).toString(), this);
        label->setBuddy(edit);
        if (field.check == calc::InputCheck::Iec) {
            const int at = in_iec++;
            iec_fields->addWidget(label, at / 3, at % 3 * 2);
            iec_fields->addWidget(edit, at / 3, at % 3 * 2 + 1);
        } else {
            notes->addWidget(label, grid_row, grid_column * 2);
            notes->addWidget(edit, grid_row, grid_column * 2 + 1);
            if (++grid_column == 2) {
                grid_column = 0;
                ++grid_row;
            }
        }
        connect(edit, &QLineEdit::textEdited, this, &SheetWindow::NoteEdited);
        note_fields_.append(edit);
        note_inputs_.append(field.input);
    };
    const auto end_row = [&] {
        if (grid_column == 0) return;
        grid_column = 0;
        ++grid_row;
    };
    for (const calc::CaseInput input : calc::kTitleBlock) add_field(calc::CaseInputRowOf(input));
    end_row();
    for (const calc::SignOffRow& sign : calc::kSignOff) {
        add_field(calc::CaseInputRowOf(sign.name));
        add_field(calc::CaseInputRowOf(sign.date));
    }
    for (const calc::CaseInputRow& field : calc::kCaseInputs) {
        if (calc::OnCase(field, pair) && !note_inputs_.contains(field.input)) add_field(field);
    }
    // Scrolled where the screen is too small for them all, so that the
    // window still fits it with its sheet and buttons.
    for (const int column : {1, 3, 5}) iec_fields->setColumnStretch(column, 1);
    auto* fields = new QWidget(this);
    auto* case_inputs = new QVBoxLayout(fields);
    case_inputs->setContentsMargins(0, 0, 0, 0);
    case_inputs->addLayout(notes);
    case_inputs->addWidget(iec);
    auto* scrolled = new QScrollArea(this);
    scrolled->setWidget(fields);
    scrolled->setWidgetResizable(true);
    scrolled->setFrameShape(QFrame::NoFrame);
    scrolled->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    ShowNotes();
    connect(&NotesOf(page_), &CaseNotesHolder::Changed, this, [this] {
        ShowNotes();
        RefreshSoon();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scrolled);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);
    // Top to bottom: the title block, the IEC 60909 group, the sheet, the
    // buttons. The sheet has the focus first, so that a screen reader starts
    // there.
    QWidget* previous = nullptr;
    for (QWidget* next : note_fields_) {
        if (previous) setTabOrder(previous, next);
        previous = next;
    }
    setTabOrder(previous, view_);
    view_->setFocus();
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // As on the page: Ctrl+P prints the sheet, Ctrl+S saves the page's case.
    auto* print = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    connect(print, &QShortcut::activated, this, &SheetWindow::Print);
    auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(save, &QShortcut::activated, &page_, &Page::SaveCaseRequested);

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
        const QString& text = notes[note_inputs_[i]];
        // Only where it differs: setting a field moves its cursor.
        if (note_fields_[i]->text() != text) note_fields_[i]->setText(text);
    }
}

void SheetWindow::NoteEdited() {
    CaseNotes notes = NotesOf(page_).Notes();
    for (qsizetype i = 0; i < note_fields_.size(); ++i) {
        notes[note_inputs_[i]] = note_fields_[i]->text();
    }
    NotesOf(page_).SetTypedNotes(notes);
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
        PaintSheet(OnPaperNow(sheet->content_), sheet->page_.Layout(), printer);
    };
    // Printed to a PDF file: written as Save as PDF writes it, with its
    // document information and its case.
    const auto write_pdf = [](void* context, const QString& path, const QPageLayout& paper) {
        auto* sheet = static_cast<SheetWindow*>(context);
        QString error;
        if (!sheet->WritePdf(path, &error, paper))
            QMessageBox::warning(sheet, QCoreApplication::translate("sheet", "Print"), error);
    };
    QString error;
    if (!PrintWithDialog(this, content_.title, SuggestedPdfPath(), LocalePaper(), paint, write_pdf, this, &error)) {
        QMessageBox::warning(this, QCoreApplication::translate("sheet", "Print"), error);
    }
}

QString OfferedFileName(Page& page) {
    const auto file_name = [](QString text) {
        text.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
        text = text.simplified();
        while (text.startsWith(QLatin1Char('.'))) text.remove(0, 1);
        return text;
    };
    const QString location = file_name(NotesOf(page).Notes()[calc::CaseInput::Location]);
    return location.isEmpty() ? file_name(QString::fromUtf8(page.Layout().name)) : location;
}

// The folder of the last PDF saved (the documents folder at first), and the
// name Save case offers with today's date: a sheet is an issue of its case.
QString SheetWindow::SuggestedPdfPath() const {
    QString folder = QSettings().value(kPdfFolderKey).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    const QString name =
        QStringLiteral("%1 %2.pdf").arg(OfferedFileName(page_), QDate::currentDate().toString(Qt::ISODate));
    return QDir(folder).filePath(name);
}

void SheetWindow::SaveAsPdf() { SaveAsPdfAt(SuggestedPdfPath()); }

void SheetWindow::SaveAsPdfAt(const QString& suggested) {
    // Said before a name is asked for: no other name mends it.
    if (const QString refusal = case_file_source ? Refusal(case_file_source(page_)) : QString(); !refusal.isEmpty()) {
        QMessageBox::warning(this, QCoreApplication::translate("sheet", "Save as PDF"), refusal);
        return;
    }
    const QString path = ChoosePdfPath(this, suggested);
    if (path.isEmpty()) return;
    RefreshIfDue();
    QString error;
    if (WritePdf(path, &error)) {
        QSettings().setValue(kPdfFolderKey, QFileInfo(path).absolutePath());
        return;
    }
    QMessageBox::warning(this, QCoreApplication::translate("sheet", "Save as PDF"), error);
    // The dialog again, with the name the user gave, to choose another
    // folder; once the message is gone, so that it opens over the sheet.
    QTimer::singleShot(0, this, [this, path] { SaveAsPdfAt(path); });
}

bool SheetWindow::WritePdf(const QString& path, QString* error, const QPageLayout& paper) const {
    // A reviewer holding the PDF has the case to re-run: every PDF carries it.
    QByteArray case_file;
    if (case_file_source) {
        const CaseFile attached = case_file_source(page_);
        if (!attached.error.isEmpty()) {
            *error = Refusal(attached);
            return false;
        }
        case_file = attached.bytes;
    }
    // Written under a temporary name beside the target and renamed at the
    // end: a failure leaves neither a half-written PDF nor a changed file.
    const auto say = [](calc::Said said, const QString& first, const QString& second = {}) {
        return QString::fromStdString(calc::Say(said, {first.toStdString(), second.toStdString()}));
    };
    // A read-only file is the file's fault, not the folder's.
    if (const QFileInfo target(path); target.exists() && !target.isWritable()) {
        *error = say(calc::Said::WindowPdfReadOnly, QDir::toNativeSeparators(path));
        return false;
    }
    QSaveFile file(path);
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    if (!file.open(QIODevice::WriteOnly)) {
        *error = say(calc::Said::WindowPdfFolderNotWritable, folder, file.errorString());
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(300);
        writer.setPageSize(paper.isValid() ? paper.pageSize() : LocalePaper());
        writer.setPageOrientation(paper.isValid() ? paper.orientation() : QPageLayout::Portrait);
        if (case_file_source) {
            writer.addFileAttachment(AttachmentName(path), case_file, QStringLiteral("text/csv"));
        }
        // The margins and the document information come with the painting.
        PaintSheet(OnPaperNow(content_), page_.Layout(), writer);
    }
    if (!file.commit()) {
        *error = say(calc::Said::WindowPdfNotWritten, folder, file.errorString());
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
        picture =
            QImage(std::max(diagram.width(), plot.width()), diagram.height() + plot.height(), QImage::Format_RGB32);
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
    auto* sheet = page.findChild<SheetWindow*>(QStringLiteral("CalculationSheet"), Qt::FindDirectChildrenOnly);
    if (sheet == nullptr) sheet = new SheetWindow(page);
    sheet->Refresh();
    // A minimised sheet comes back as it was left, maximised or not.
    if (sheet->isMinimized()) sheet->setWindowState(sheet->windowState() & ~Qt::WindowMinimized);
    sheet->show();
    sheet->raise();
    sheet->activateWindow();
    return *sheet;
}

}  // namespace sheet
