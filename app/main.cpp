#include <QApplication>

#include "pages/pages.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The application ends when no page is loaded, not when the last window
    // closes: a hidden page is still loaded.
    QApplication::setQuitOnLastWindowClosed(false);
    pages::SetAllPagesUnloadedHandler([] { QApplication::quit(); });
    pages::ShowPage(pages::PageId::Form1);
    return app.exec();
}
