#pragma once

// What ui_probe and ui_floor measure alike: the moment a window's first frame
// is painted, and the process's peak resident memory.

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <ctime>
#include <fstream>
#include <string>

namespace probe {

inline long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

inline long PeakRssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

// Notes the first paint event of a window after it is armed.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

// Runs the event loop until the window has painted a frame and the frame's
// painting has finished (the paint and the flush happen in one pass).
inline void WaitForPaint(QWidget& window) {
    PaintWatch watch;
    window.installEventFilter(&watch);
    while (!watch.painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window.removeEventFilter(&watch);
    QCoreApplication::processEvents();
}

}  // namespace probe
