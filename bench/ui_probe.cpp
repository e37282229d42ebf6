// One measured run of the pages, started by ui_bench (headless); its floors
// are in ui_floor. Modes:
//   form1            print the CLOCK_MONOTONIC time (ns) at which the first frame
//                    of the start-up page was painted
//   session          print the peak resident memory (kB) of a session that
//                    opens every page and calculates
//   latency          print "name milliseconds" lines for the user's actions

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/probe_clock.h"
#include "pages/page.h"
#include "pages/pages.h"
#include "sheet/sheet.h"
#include "sheet/translation.h"

namespace {

using pages::Page;
using pages::PageId;

using probe::MonotonicNs;
using probe::PeakRssKb;
using probe::WaitForPaint;

void Type(Page& page, const char* field, const char* text) {
    page.ControlAs<QLineEdit>(field)->setText(QString::fromUtf8(text));
}

void Choose(Page& page, int item) {
    auto* selector = page.ControlAs<QComboBox>("Combo1");
    selector->setCurrentIndex(item);
    emit selector->activated(item);
}

void UnloadAll() {
    for (PageId id : {PageId::Form4, PageId::Form3, PageId::Form2, PageId::Form1}) {
        if (Page* page = pages::LoadedPage(id)) page->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void FillInputs(Page& page) {
    Type(page, "Text9", "10");
    Type(page, "Text7", "10");
    if (page.Id() == PageId::Form2) {
        Type(page, "Text8", "20");
        Type(page, "Text12", "8");
    }
}

double CalculateAndPaint(Page& page) {
    FillInputs(page);
    WaitForPaint(page);
    QElapsedTimer timer;
    timer.start();
    page.ControlAs<QPushButton>("Command2")->click();
    WaitForPaint(page);
    return timer.nsecsElapsed() / 1e6;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Latency() {
    constexpr int kRuns = 15;
    std::vector<double> choice, help;
    std::vector<double> calculate[3];
    for (int run = 0; run < kRuns; ++run) {
        pages::ShowPage(PageId::Form1);
        Page& form1 = pages::GetPage(PageId::Form1);
        WaitForPaint(form1);
        // The first choice loads all three calculation pages.
        QElapsedTimer timer;
        timer.start();
        Choose(form1, 1);
        WaitForPaint(pages::GetPage(PageId::Form2));
        choice.push_back(timer.nsecsElapsed() / 1e6);

        calculate[1].push_back(CalculateAndPaint(pages::GetPage(PageId::Form2)));
        Choose(pages::GetPage(PageId::Form2), 2);
        calculate[2].push_back(CalculateAndPaint(pages::GetPage(PageId::Form3)));
        Choose(pages::GetPage(PageId::Form3), 0);
        calculate[0].push_back(CalculateAndPaint(form1));

        // The help page is created afresh, picture and all.
        timer.restart();
        pages::OpenHelp();
        WaitForPaint(pages::GetPage(PageId::Form4));
        help.push_back(timer.nsecsElapsed() / 1e6);
        UnloadAll();
    }
    std::printf("first_choice %.3f\n", Median(choice));
    std::printf("calculate_form1 %.3f\n", Median(calculate[0]));
    std::printf("calculate_form2 %.3f\n", Median(calculate[1]));
    std::printf("calculate_form3 %.3f\n", Median(calculate[2]));
    std::printf("open_help %.3f\n", Median(help));
}

void Session() {
    pages::ShowPage(PageId::Form1);
    Page& form1 = pages::GetPage(PageId::Form1);
    WaitForPaint(form1);
    CalculateAndPaint(form1);
    Choose(form1, 1);
    CalculateAndPaint(pages::GetPage(PageId::Form2));
    Choose(pages::GetPage(PageId::Form2), 2);
    CalculateAndPaint(pages::GetPage(PageId::Form3));
    pages::OpenHelp();
    WaitForPaint(pages::GetPage(PageId::Form4));
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string mode = argc > 1 ? argv[1] : "";
    QApplication app(argc, argv);
    // As the application starts: its translation where the system's language has one.
    sheet::InstallTranslation(QLocale::system());
    sheet::OfferSheetOnEveryPage();
    if (mode == "form1") {
        pages::ShowPage(PageId::Form1);
        WaitForPaint(pages::GetPage(PageId::Form1));
        std::printf("%lld\n", MonotonicNs());
        return 0;
    }
    if (mode == "session") {
        Session();
        std::printf("%ld\n", PeakRssKb());
        return 0;
    }
    if (mode == "latency") {
        Latency();
        return 0;
    }
    std::fprintf(stderr, "usage: %s form1|session|latency\n", argv[0]);
    return 2;
}
