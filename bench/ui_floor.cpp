// The toolkit's own floors for the pages' start-up, built on Qt Widgets alone
// (no page code, no print support), started by ui_bench. Modes:
//   empty          an empty window
//   caption        a window with one caption: the least any window with text
//                  costs, since the first text starts the font system
//   empty-session  the peak resident memory (kB) of the empty window
// The first two print the CLOCK_MONOTONIC time (ns) of the first painted frame.

#include <QApplication>
#include <QLabel>
#include <cstdio>
#include <string>

#include "bench/probe_clock.h"

using probe::MonotonicNs;
using probe::PeakRssKb;
using probe::WaitForPaint;

int main(int argc, char* argv[]) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode != "empty" && mode != "caption" && mode != "empty-session") {
        std::fprintf(stderr, "usage: %s empty|caption|empty-session\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    QWidget window;
    window.resize(803, 516);  // the start-up page's size
    if (mode == "caption") {
        auto* caption = new QLabel(QStringLiteral("KV"), &window);
        caption->move(200, 80);
    }
    window.show();
    WaitForPaint(window);
    if (mode == "empty-session") {
        std::printf("%ld\n", PeakRssKb());
    } else {
        std::printf("%lld\n", MonotonicNs());
    }
    return 0;
}
