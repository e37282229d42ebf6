#include "sheet/sheet.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QMimeData>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTextDocument>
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
    resize(820, 860);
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

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    layout->addLayout(buttons);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void SheetWindow::Refresh() {
    content_ = WorkOutSheet(page_);
    setWindowTitle(content_.title);
    // The view deletes the document it had, being its parent.
    view_->setDocument(SheetDocument(content_, page_.Layout(), view_));
    view_->setAccessibleDescription(content_.diagram_words);
}

void SheetWindow::Print() {
    const auto paint = [](void* context, QPagedPaintDevice& printer) {
        const auto* sheet = static_cast<const SheetWindow*>(context);
        PaintSheet(sheet->content_, sheet->page_.Layout(), printer);
    };
    QString error;
    if (!PrintWithDialog(this, content_.title, LocalePaper(), paint, this, &error)) {
        QMessageBox::warning(this, QStringLiteral("Print"), error);
    }
}

void SheetWindow::SaveAsPdf() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString name = QStringLiteral("%1 %2.pdf")
                             .arg(QString::fromUtf8(page_.Layout().name),
                                  QDate::currentDate().toString(Qt::ISODate));
    const QString path = ChoosePdfPath(this, QDir(documents).filePath(name));
    if (path.isEmpty()) return;
    QString error;
    if (!WritePdf(path, &error)) {
        QMessageBox::warning(this, QStringLiteral("Save as PDF"), error);
    }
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

void SheetWindow::Copy() const {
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
