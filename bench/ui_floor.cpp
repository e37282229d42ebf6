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
#include <ctime>
#include <fstream>
#include <string>

namespace {

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

long PeakRssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

void WaitForPaint(QWidget& window) {
    PaintWatch watch;
    window.installEventFilter(&watch);
    while (!watch.painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window.removeEventFilter(&watch);
    QCoreApplication::processEvents();
}

}  // namespace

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
