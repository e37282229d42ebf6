// Opening, using and closing every page hundreds of times must leave nothing
// behind: no window, no widget, and no growth of the resident size once the
// first cycles have filled Qt's caches.

#include <malloc.h>

#include <QtTest>
#include <fstream>
#include <string>

#include "tests/page_driver.h"

using namespace pages;
using namespace pages::testing;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER 1
#endif

namespace {

constexpr int kDefaultCycles = 500;
constexpr long kAllowedGrowthKb = 1024;

// Freed memory goes back to the system first, so that only what is still
// held counts.
long ResidentKb() {
    malloc_trim(0);
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

int PageWindows() {
    int windows = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        windows += qobject_cast<Page*>(widget) ? 1 : 0;
    }
    return windows;
}

}  // namespace

class PageCyclesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QuietenOffscreenLimits(); }
    void cleanupTestCase() { RestoreLog(); }
    void cleanup() { UnloadAll(); }

    void OpenUseCloseLeavesNothingBehind();

private:
    void Cycle(CapturedReports& reports);
};

// Every page opened, each calculation page filled in and calculated, once
// with success and once with a stop, help opened from both pages that offer
// it, then everything closed.
void PageCyclesTest::Cycle(CapturedReports& reports) {
    for (PageId id : {PageId::Form1, PageId::Form2, PageId::Form3, PageId::Form4}) ShowPage(id);

    Page& one = GetPage(PageId::Form1);
    Choose(one, 0);
    Type(one, "Text9", "10");
    Type(one, "Text7", "10");
    Click(one, "Command2");
    QCOMPARE(one.Text("Text6"), QStringLiteral("50"));
    Click(one, "Label15");

    Choose(one, 1);
    Page& two = GetPage(PageId::Form2);
    for (const char* field : {"Text9", "Text7", "Text8", "Text12"}) Type(two, field, "10");
    Click(two, "Check1");
    Click(two, "Command2");
    QCOMPARE(two.Text("Text6"), QStringLiteral("200"));
    Click(two, "Label18");

    Choose(two, 2);
    Page& three = GetPage(PageId::Form3);
    Type(three, "Text9", "10");
    Click(three, "Command2");  // no impedance: stops with a report
    QCOMPARE(reports.reports.size(), std::size_t{1});
    reports.reports.clear();
    Click(three, "Command1");
    Choose(three, 0);

    QCoreApplication::processEvents();  // paints, as the event loop would
    UnloadAll();
    QCOMPARE(PageWindows(), 0);
}

void PageCyclesTest::OpenUseCloseLeavesNothingBehind() {
    bool ok = true;
    const int cycles = qEnvironmentVariableIsSet("FAULTLEVEL_CYCLES")
                           ? qEnvironmentVariable("FAULTLEVEL_CYCLES").toInt(&ok)
                           : kDefaultCycles;
    QVERIFY2(ok && cycles >= 2, "FAULTLEVEL_CYCLES must be a count of at least 2");
    const int warm_up = std::max(1, cycles / 10);
    CapturedReports reports;

    long before_kb = 0;
    qsizetype widgets = 0;
    for (int i = 0; i < cycles; ++i) {
        if (i == warm_up) {
            before_kb = ResidentKb();
            widgets = QApplication::allWidgets().size();
        }
        Cycle(reports);
        if (QTest::currentTestFailed()) {
            qInfo("the failure above came in cycle %d", i + 1);
            return;
        }
    }
    const long after_kb = ResidentKb();
    QCOMPARE(QApplication::allWidgets().size(), widgets);

    qInfo("resident after %d cycles: %ld kB; after %d more: %ld kB", warm_up, before_kb, cycles - warm_up, after_kb);
#ifdef UNDER_ADDRESS_SANITIZER
    QSKIP(
        "the sanitizer's own bookkeeping makes the resident size meaningless; its leak check at exit "
        "covers these cycles");
#else
    QVERIFY(before_kb > 0 && after_kb > 0);
    QVERIFY2(
        after_kb - before_kb < kAllowedGrowthKb,
        qPrintable(QStringLiteral("grew by %1 kB over %2 cycles").arg(after_kb - before_kb).arg(cycles - warm_up)));
#endif
}

QTEST_MAIN(PageCyclesTest)
#include "page_cycles_test.moc"
