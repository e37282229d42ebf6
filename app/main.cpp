#include <QApplication>
#include <QIcon>
#include <QLocale>

#include "cases/cases.h"
#include "pages/pages.h"
#include "sheet/sheet.h"
#include "sheet/translation.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Where QSettings keeps what the program remembers between runs
    // (~/.config/faultlevel/faultlevel.conf): the sheet's "Prepared by" and
    // the folder of the last PDF saved.
    QCoreApplication::setOrganizationName(QStringLiteral("faultlevel"));
    QCoreApplication::setApplicationName(QStringLiteral("faultlevel"));
    // Wayland compositors find the desktop entry, and so the icon, by this id;
    // without it the id would be the executable's name, which no entry has.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.faultlevel.FaultLevel"));
    // X11 panels show the window's own icon; found once the package is installed.
    // The words in the system's language where the program has a translation
    // (LANG=de_DE.UTF-8 gives German), else in English as written.
    sheet::InstallTranslation(QLocale::system());
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("io.github.faultlevel.FaultLevel")));
    // The application ends when no page is loaded, not when the last window
    // closes: a hidden page is still loaded.
    QApplication::setQuitOnLastWindowClosed(false);
    pages::SetAllPagesUnloadedHandler([] { QApplication::quit(); });
    // What each page offers beyond itself: its calculation sheet, and saving
    // and opening its case.
    sheet::OfferSheetOnEveryPage();
    cases::OfferCasesOnEveryPage();
    pages::ShowPage(pages::PageId::Form1);
    // "faultlevel FILE", as the file manager's "Open with" starts it.
    cases::OpenFromCommandLine(QCoreApplication::arguments());
    return app.exec();
}
