#include "cases/cases.h"

#include <QComboBox>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <cstdint>
#include <string>

#include "calc/catalogue.h"
#include "cases/chooser.h"
#include "cases/file.h"
#include "cases/pdf_module.h"
#include "csv/csv.h"
#include "pages/page.h"
#include "pages/pages.h"
#include "sheet/sheet.h"

namespace cases {

namespace {

constexpr const char* kRecentKey = "cases/recent";
constexpr const char* kFolderKey = "cases/folder";
constexpr int kRecentCount = 5;
// Far more than any case file or screening a person would open in the window.
constexpr qint64 kMaxFileBytes = 64 << 20;

// In the user's language, so looked up when asked for, after the translation
// is installed.
QString SaveFilter() { return QCoreApplication::translate("cases", "Case files (*.csv);;All files (*)"); }
// A PDF of the sheet opens as the case it carries.
QString OpenFilter() {
    return QCoreApplication::translate("cases",
                                       "Cases (*.csv *.pdf);;Case files (*.csv);;Sheets as PDF (*.pdf);;All files (*)");
}

SavePathChooser save_path_chooser;
OpenPathChooser open_path_chooser;
RowChooser row_chooser;
MessageShower message_shower;

void Tell(QWidget* parent, const QString& title, const QString& text) {
    if (message_shower) {
        message_shower(parent, title, text);
    } else {
        QMessageBox::warning(parent, title, text);
    }
}

// A catalogue entry with up to two arguments.
QString Words(calc::Said said, const QString& first = {}, const QString& second = {}) {
    const std::string one = first.toStdString();
    const std::string two = second.toStdString();
    return QString::fromStdString(calc::Say(said, {one, two}));
}

QString LastFolder() {
    const QString folder = QSettings().value(kFolderKey).toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void Remember(const QString& path) {
    const QFileInfo info(path);
    QSettings settings;
    settings.setValue(kFolderKey, info.absolutePath());
    QStringList recent = settings.value(kRecentKey).toStringList();
    recent.removeAll(info.absoluteFilePath());
    recent.prepend(info.absoluteFilePath());
    while (recent.size() > kRecentCount) recent.removeLast();
    settings.setValue(kRecentKey, recent);
}

void Forget(const QString& path) {
    QSettings settings;
    QStringList recent = settings.value(kRecentKey).toStringList();
    recent.removeAll(path);
    settings.setValue(kRecentKey, recent);
}

QString AskSavePath(QWidget* parent, const QString& suggested) {
    if (save_path_chooser) return save_path_chooser(parent, suggested);
    QFileDialog dialog(parent, QCoreApplication::translate("cases", "Save case"), suggested, SaveFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString AskOpenPath(QWidget* parent, const QString& folder) {
    if (open_path_chooser) return open_path_chooser(parent, folder);
    return QFileDialog::getOpenFileName(parent, QCoreApplication::translate("cases", "Open case"), folder,
                                        OpenFilter());
}

std::optional<int> AskRow(QWidget* parent, const ReadCases& read) {
    if (row_chooser) return row_chooser(parent, read.names);
    CaseChooser chooser(read, parent);
    if (chooser.exec() != QDialog::Accepted) return std::nullopt;
    return chooser.Chosen();
}

void OpenRecent(pages::Page& page, const QString& path) {
    if (!QFileInfo::exists(path)) {
        Forget(path);
        Tell(&page, QCoreApplication::translate("cases", "Open case"),
             Words(calc::Said::WindowCaseGone, QDir::toNativeSeparators(path)));
        return;
    }
    OpenCase(page, path);
}

// What a file that is no text at all is, from its first bytes: a PDF, a
// workbook or a picture taken for a case would otherwise be blamed on a
// header it never had. Empty for what may be text. Of the case a PDF
// carries (`carried`), the words say so and give advice a PDF allows.
QString NotTextWhy(const QByteArray& bytes, bool carried) {
    const QByteArray head = bytes.left(4096);
    const auto why = [carried](calc::Said of_file, calc::Said of_carried) {
        return Words(carried ? of_carried : of_file);
    };
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
        return why(calc::Said::WindowCaseUtf16, calc::Said::WindowCarriedUtf16);
    }
    if (head.startsWith("%PDF-")) return why(calc::Said::WindowCaseIsPdf, calc::Said::WindowCarriedIsPdf);
    if (head.startsWith("PK\x03\x04") || head.startsWith("\xD0\xCF\x11\xE0")) {
        return why(calc::Said::WindowCaseIsArchive, calc::Said::WindowCarriedIsArchive);
    }
    if (head.startsWith("\x89PNG") || head.startsWith("\xFF\xD8\xFF") || head.startsWith("GIF8")) {
        return why(calc::Said::WindowCaseIsPicture, calc::Said::WindowCarriedIsPicture);
    }
    if (head.contains('\0')) return why(calc::Said::WindowCaseNotText, calc::Said::WindowCarriedNotText);
    return {};
}

// The selector of a page a case opened on reads that page's own item, as
// though it had been chosen there: a page left with another item chosen (1,
// then 2, then 1 again), or with a text typed over, would otherwise name a
// page that is not on view. A selector never used reads the page's own name
// and is left so.
void ShowOwnItem(pages::Page& page) {
    auto* selector = page.ControlAs<QComboBox>("Combo1");
    if (selector == nullptr) return;
    const int own = page.Id() == pages::PageId::Form2 ? 1 : page.Id() == pages::PageId::Form3 ? 2 : 0;
    if (selector->currentIndex() == own) return;
    const pages::ControlRow* row = page.Row("Combo1");
    if (selector->currentIndex() < 0 && row && selector->currentText() == QString::fromUtf8(row->text)) return;
    // Set, not chosen: the page is on view already, and nothing is switched.
    selector->setCurrentIndex(own);
    selector->setEditText(selector->itemText(own));
}

// A PDF's case whose fingerprint is not the one its sheet recorded was
// changed after the sheet was saved: it is open (nothing is lost), and the
// user is told. A sheet of another version records a fingerprint of that
// version, which says nothing of a change: it is not compared.
void TellIfChanged(pages::Page& page, const QString& shown, const PdfCase& carried) {
    if (carried.fingerprint.empty()) return;
    if (QString::fromStdString(carried.program) != sheet::ProgramAndVersion()) return;
    const QString now = sheet::CaseFingerprint(page);
    const QString recorded = QString::fromStdString(carried.fingerprint);
    if (now == recorded) return;
    Tell(&page, QStringLiteral("Open case"),
         QString::fromStdString(calc::Say(calc::Said::WindowCarriedDiffers,
                                          {shown.toStdString(), recorded.toStdString(), now.toStdString()})));
}

// The window opens one case at a time: the first of several files, and a
// word on the others, which are not lost from sight silently.
// `said` tells how they were given: WindowFilesDropped or WindowFilesNamed.
void OpenFirst(pages::Page& page, const QStringList& paths, calc::Said said) {
    if (paths.isEmpty()) return;
    OpenCase(page, paths.front());
    if (paths.size() < 2) return;
    const qsizetype others = paths.size() - 1;
    Tell(&page, QCoreApplication::translate("cases", "Open case"),
         QString::fromStdString(
             calc::SayCount(said, static_cast<std::uint64_t>(others),
                            {std::to_string(paths.size()), QDir::toNativeSeparators(paths.front()).toStdString()})));
}

void AddRecentMenu(pages::Page& page, QMenu* menu) {
    QMenu* recent = menu->addMenu(QCoreApplication::translate("cases", "Recent cases"));
    const QStringList paths = RecentCases();
    recent->setEnabled(!paths.isEmpty());
    for (const QString& path : paths) {
        QAction* action = recent->addAction(QDir::toNativeSeparators(path));
        QObject::connect(action, &QAction::triggered, &page, [&page, path] { OpenRecent(page, path); });
    }
}

}  // namespace

void SetSavePathChooser(SavePathChooser chooser) { save_path_chooser = std::move(chooser); }
void SetOpenPathChooser(OpenPathChooser chooser) { open_path_chooser = std::move(chooser); }
void SetRowChooser(RowChooser chooser) { row_chooser = std::move(chooser); }
void SetMessageShower(MessageShower shower) { message_shower = std::move(shower); }

void AttachCasesToSheets() {
    sheet::SetCaseFileSource([](pages::Page& page) -> sheet::CaseFile {
        try {
            return {.bytes = CaseFileBytes(page), .error = {}};
        } catch (const batch::CsvError& csv) {
            return {.bytes = {}, .error = QString::fromStdString(csv.what)};
        }
    });
}

void OfferCases(pages::Page& page) {
    QObject::connect(&page, &pages::Page::SaveCaseRequested, &page, [&page] { SaveCase(page); });
    QObject::connect(&page, &pages::Page::OpenCaseRequested, &page, [&page] { AskAndOpenCase(page); });
    QObject::connect(&page, &pages::Page::FilesDropped, &page,
                     [&page](const QStringList& paths) { OpenFirst(page, paths, calc::Said::WindowFilesDropped); });
    QObject::connect(&page, &pages::Page::ContextMenuShowing, &page,
                     [&page](QMenu* menu) { AddRecentMenu(page, menu); });
}

QStringList RecentCases() { return QSettings().value(kRecentKey).toStringList(); }

namespace {

// As WriteCase; `in_file` tells a fault of the file (another name may do)
// from one of the page's fields (no name will).
bool WriteCaseTelling(pages::Page& page, const QString& path, QString* error, bool* in_file) {
    *in_file = false;
    QByteArray bytes;
    try {
        bytes = CaseFileBytes(page);
    } catch (const batch::CsvError& csv) {
        *error = QString::fromStdString(csv.what);
        return false;
    }
    *in_file = true;
    const auto say = [](calc::Said said, const QString& first, const QString& second = {}) {
        return QString::fromStdString(calc::Say(said, {first.toStdString(), second.toStdString()}));
    };
    // QSaveFile would put a regular file in the place of a device or a pipe.
    if (const QFileInfo target(path); target.exists() && !target.isFile()) {
        *error = Words(calc::Said::WindowCaseNotRegular, QDir::toNativeSeparators(path));
        return false;
    }
    // Space is not what a read-only file lacks.
    if (const QFileInfo target(path); target.exists() && !target.isWritable()) {
        *error = say(calc::Said::WindowCaseReadOnly, QDir::toNativeSeparators(path));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = say(calc::Said::WindowCaseNotWritten, QDir::toNativeSeparators(path), file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

// After a failed write the dialog opens again with the name given, to choose
// another; not after a field's fault, which no name mends.
void SaveCaseAt(pages::Page& page, const QString& suggested) {
    const QString path = AskSavePath(&page, suggested);
    if (path.isEmpty()) return;
    QString error;
    bool in_file = false;
    if (!WriteCaseTelling(page, path, &error, &in_file)) {
        Tell(&page, QCoreApplication::translate("cases", "Save case"), error);
        if (in_file) SaveCaseAt(page, path);
        return;
    }
    Remember(path);
}

}  // namespace

bool WriteCase(pages::Page& page, const QString& path, QString* error) {
    bool in_file = false;
    return WriteCaseTelling(page, path, error, &in_file);
}

void SaveCase(pages::Page& page) {
    // The name Save as PDF offers too, there with the date.
    SaveCaseAt(page, QDir(LastFolder()).filePath(sheet::OfferedFileName(page) + QStringLiteral(".csv")));
}

void AskAndOpenCase(pages::Page& page) {
    const QString path = AskOpenPath(&page, LastFolder());
    if (!path.isEmpty()) OpenCase(page, path);
}

pages::Page* OpenCase(pages::Page& from, const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    auto refuse = [&](const QString& why) -> pages::Page* {
        Tell(&from, QCoreApplication::translate("cases", "Open case"),
             Words(calc::Said::WindowCaseNotOpened, shown, why));
        return nullptr;
    };
    QFile file(path);
    if (QFileInfo(path).isDir()) return refuse(Words(calc::Said::WindowCaseFolder));
    if (!file.open(QIODevice::ReadOnly)) return refuse(file.errorString());
    const QByteArray head = file.read(1024);
    if (file.error() != QFileDevice::NoError) return refuse(file.errorString());
    // A PDF of the sheet opens as the case file it carries would. Of a PDF
    // only the objects that lead to the case are read, so that its length
    // (pictures, pages appended, a scan of the signed paper) is no limit.
    const bool pdf = LooksLikePdf(std::string_view(head.constData(), static_cast<std::size_t>(head.size()))) ||
                     path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
    QByteArray bytes;
    PdfCase carried;
    if (pdf) {
        file.close();
        carried = CaseInPdfFileThroughModule(path);
        if (!carried.error.empty()) {
            Tell(&from, QCoreApplication::translate("cases", "Open case"),
                 Words(calc::Said::WindowCasePdfNotOpened, shown, QString::fromStdString(carried.error)));
            return nullptr;
        }
        bytes = QByteArray::fromStdString(carried.csv);
    } else {
        if (file.size() > kMaxFileBytes) {
            return refuse(Words(calc::Said::WindowCaseTooLarge, QString::number(kMaxFileBytes >> 20)));
        }
        bytes = head + file.read(kMaxFileBytes + 1 - head.size());
        if (file.error() != QFileDevice::NoError) return refuse(file.errorString());
    }
    if (const QString why = NotTextWhy(bytes, pdf); !why.isEmpty()) return refuse(why);
    const ReadCases read = ReadCaseBytes(bytes);
    if (!read.error.isEmpty()) return refuse(pdf ? Words(calc::Said::WindowCaseInPdf, read.error) : read.error);

    int row = 0;
    if (read.Count() > 1) {
        const std::optional<int> chosen = AskRow(&from, read);
        if (!chosen || *chosen < 0 || *chosen >= read.Count()) return nullptr;
        row = *chosen;
    }
    const std::optional<PageCase> found = CaseAt(read, row);
    if (!found) return refuse(Words(calc::Said::WindowCaseNotReadAgain));
    const PageCase& page_case = *found;
    const pages::PageId id = page_case.pair ? pages::PageId::Form2 : pages::PageId::Form1;
    pages::Page& page = pages::GetPage(id);
    FillPage(page, page_case);
    // As choosing the page from the selector: it alone of the calculation
    // pages stays on view.
    pages::ShowPage(id);
    for (const pages::PageId other : {pages::PageId::Form1, pages::PageId::Form2, pages::PageId::Form3}) {
        if (other == id) continue;
        if (pages::Page* loaded = pages::LoadedPage(other); loaded && loaded->isVisible()) loaded->hide();
    }
    ShowOwnItem(page);
    Remember(path);
    if (pdf) TellIfChanged(page, shown, carried);
    return &page;
}

void OpenFromCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("file"), QCoreApplication::translate("cases", "A case file to open."));
    // Options are the toolkit's, not ours: one we do not know is no reason to
    // leave the file unopened.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    (void)parser.parse(arguments);
    OpenFirst(pages::GetPage(pages::PageId::Form1), parser.positionalArguments(), calc::Said::WindowFilesNamed);
}

}  // namespace cases
