// Opening a long screening in the window: faultlevel-batch's output on a
// utility's fleet, just under the largest file the window opens (64 MB), read
// and its chooser shown, headless. Prints the times and the peak memory; the
// target is the chooser on view within 2 s. A missed target makes the exit
// status 1.
// Usage: cases_bench [--keep FILE]

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>

#include "batch/csv_cases.h"
#include "cases/cases.h"
#include "cases/chooser.h"
#include "cases/file.h"
#include "csv/csv.h"
#include "pages/pages.h"

namespace {

// 64 MiB less 64 KiB, 67,043,328 bytes; the trimming loop at the end of Screening keeps the
// written file at or under this.
constexpr qint64 kFileBytes = (64 << 20) - (64 << 10);
constexpr double kTargetSeconds = 2.0;

// A fleet of one-transformer substations, a few screened twice: about a
// quarter of a million rows of faultlevel-batch's output.
std::string Screening() {
    // A fixed seed makes every run build the same screening, so times from separate runs compare.
    std::mt19937_64 random(7);
    // pick(n) returns an int from 0 to n - 1.
    const auto pick = [&](std::uint64_t n) { return static_cast<int>(random() % n); };
    static constexpr const char* kVoltages[][2] = {{"132", "33"}, {"132", "11"}, {"66", "11"}, {"33", "11"}};
    static constexpr const char* kRatings[] = {"5", "7.5", "10", "12.5", "15", "20", "30", "45", "60", "90"};
    // Builds `rows` input rows numbered from `first`, screens them with batch::RunCases and
    // returns the output CSV, its header line included.
    const auto batch_of = [&](int first, int rows) {
        std::string input = "substation,primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,breaking_ka\n";
        char row[160];
        for (int i = first; i < first + rows; ++i) {
            const auto& voltages = kVoltages[pick(std::size(kVoltages))];
            // One substation in fifty appears twice.
            const int name = i % 50 == 49 ? i - 1 : i;
            // Source MVA runs from 250 to 5200 in steps of 50, impedance from 4.00 to 18.99, and
            // breaking_ka is empty in about one row in three.
            std::snprintf(row, sizeof row, "SS-%07d,%s,%d,%s,%s,%d.%02d,%s\n", name, voltages[0], 250 + 50 * pick(100),
                          voltages[1], kRatings[pick(std::size(kRatings))], 4 + pick(15), pick(100),
                          pick(3) == 0 ? "" : "25");
            input += row;
        }
        batch::MemorySource source(input);
        batch::CsvReader reader(source, ',');
        batch::StringSink output;
        batch::CsvWriter writer(output, ',');
        batch::RunCases(reader, writer, batch::CaseOptions{});
        return output.text;
    };
    // The first 1000 rows give the average output row length, from which the row count that fills
    // kFileBytes is estimated.
    std::string screening = batch_of(0, 1000);
    const std::size_t header = screening.find('\n') + 1;
    // For example a 120-byte header and 250,000 bytes of rows give per_row 250 and rows
    // (67,043,328 - 120) / 250 = 268,172.
    const std::size_t per_row = (screening.size() - header) / 1000;
    const int rows = static_cast<int>((kFileBytes - static_cast<qint64>(header)) / static_cast<qint64>(per_row));
    std::string rest = batch_of(1000, rows - 1000);
    // The second batch's header line is skipped, so the file has one header.
    screening.append(rest, rest.find('\n') + 1);
    // Row lengths vary, so the estimate can overshoot; each pass drops the last line. Searching
    // from size - 2 skips the final newline and finds the one before it, so this needs the text to
    // end in a newline. An undershoot is left as it is.
    while (static_cast<qint64>(screening.size()) > kFileBytes) {
        screening.erase(screening.rfind('\n', screening.size() - 2) + 1);
    }
    return screening;
}

// VmHWM is the process's peak resident memory in kB; "  123456 kB" after the tag gives 123456 /
// 1024 = 120 MB. Returns -1 if the file cannot be opened or has no such line.
long PeakMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    }
    return -1;
}

// Writing "5" to clear_refs resets VmHWM to the current resident size, so the next PeakMb covers
// only what follows; an open failure is ignored.
void ResetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// Wall and CPU time since the last print.
struct Clocks {
    // CPU time of all the process's threads, in seconds.
    static double Cpu() {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }
    Clocks() : cpu(Cpu()) { wall.start(); }
    // Both clocks restart here, so successive Prints time consecutive steps.
    void Print(const char* what) {
        const double now = Cpu();
        std::printf("  %-22s %6lld ms wall, %6.0f ms CPU\n", what, static_cast<long long>(wall.restart()),
                    (now - cpu) * 1000);
        cpu = now;
    }
    QElapsedTimer wall;
    double cpu;
};

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication is constructed, which is when the platform plugin is chosen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Redirects QStandardPaths' writable locations to test folders, keeping the window's saved
    // settings apart from the user's.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("faultlevel-bench"));
    QCoreApplication::setApplicationName(QStringLiteral("cases_bench"));
    const QStringList arguments = app.arguments();
    QTemporaryDir folder;
    // Index 0 is the program itself, so only a later --keep counts; with nothing after it the path
    // is empty and the write below fails with status 2.
    const qsizetype keep = arguments.indexOf(QStringLiteral("--keep"));
    const QString path = keep > 0 ? arguments.value(keep + 1) : folder.filePath(QStringLiteral("screened.csv"));

    {
        // Scoped so the screening string is freed before the peak is reset.
        const std::string screening = Screening();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(screening.data(), static_cast<qint64>(screening.size())) !=
                                                    static_cast<qint64>(screening.size())) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 2;
        }
        // The newline count less the header's one, which relies on the text ending in a newline.
        const auto rows = std::count(screening.begin(), screening.end(), '\n') - 1;
        std::printf("screening: %.1f MB, %lld rows\n", static_cast<double>(screening.size()) / (1 << 20),
                    static_cast<long long>(rows));
    }
    // The peak from here on is the window's, not the making of the file's.
    ResetPeak();

    // The parts alone, in the process's CPU time too: the machine may be shared.
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        Clocks clocks;
        const QByteArray bytes = file.readAll();
        clocks.Print("file read");
        const cases::ReadCases read = cases::ReadCaseBytes(bytes);
        clocks.Print("cases read");
        cases::CaseChooser chooser(read);
        clocks.Print("chooser made");
        // grab renders the chooser into a pixmap, so painting is done and timed even offscreen.
        chooser.show();
        (void)chooser.grab();
        clocks.Print("chooser painted");
        // The chooser's first QLineEdit; the time runs until setText returns.
        chooser.findChild<QLineEdit*>()->setText(QStringLiteral("SS-0123456"));
        clocks.Print("filtered");
    }
    std::printf("peak memory:              %6ld MB\n", PeakMb());
    ResetPeak();

    // The path a user takes: OpenCase shows the chooser modally and blocks until it closes.
    pages::Page& page = pages::GetPage(pages::PageId::Form1);
    pages::ShowPage(pages::PageId::Form1);
    QElapsedTimer clock;
    qint64 shown_ms = -1, filtered_ms = -1;
    double shown_cpu = 0, cpu_start = 0;
    int left = -1;
    // In the chooser's own event loop: paint it, then find one substation and
    // open it.
    QTimer::singleShot(0, [&] {
        // The zero timer fires once OpenCase's modal loop runs. If the active modal widget is no
        // chooser, the times stay -1 and the target counts as missed.
        auto* chooser = qobject_cast<cases::CaseChooser*>(QApplication::activeModalWidget());
        if (chooser == nullptr) return;
        (void)chooser->grab();
        // Measured from clock.start before OpenCase, so it includes reading the file and building
        // the chooser.
        shown_ms = clock.elapsed();
        shown_cpu = Clocks::Cpu() - cpu_start;
        QElapsedTimer typing;
        typing.start();
        chooser->findChild<QLineEdit*>()->setText(QStringLiteral("SS-0123456"));
        (void)chooser->grab();
        filtered_ms = typing.elapsed();
        left = chooser->findChild<QTableView*>()->model()->rowCount();
        // Ends the chooser's modal loop so OpenCase can return.
        chooser->accept();
    });
    cpu_start = Clocks::Cpu();
    clock.start();
    // opened_ms therefore covers the chooser on view, the filtering and the chosen row put on the
    // page.
    const pages::Page* opened = cases::OpenCase(page, path);
    const qint64 opened_ms = clock.elapsed();

    std::printf("chooser on view:          %6lld ms wall, %6.0f ms CPU (target %.0f ms)\n",
                static_cast<long long>(shown_ms), shown_cpu * 1000, kTargetSeconds * 1000);
    std::printf("filter to one name:       %6lld ms (%d rows left)\n", static_cast<long long>(filtered_ms), left);
    std::printf("row chosen and on a page: %6lld ms\n", static_cast<long long>(opened_ms));
    std::printf("peak memory:              %6ld MB\n", PeakMb());
    // Met only when a page came back, the chooser was seen, and it was on view in under 2000 ms.
    const bool met = opened != nullptr && shown_ms >= 0 && shown_ms < kTargetSeconds * 1000;
    std::printf("%s\n", met ? "target met" : "TARGET MISSED");
    return met ? 0 : 1;
}
