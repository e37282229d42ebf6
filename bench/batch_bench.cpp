// faultlevel-batch against its floor, and its memory against the input's size.
//
// The floor is a program doing the same input and output work and nothing
// else: it reads the file in large blocks, splits lines and fields at the
// delimiter, converts with std::from_chars exactly the field texts the
// calculation reads (a field read twice converts twice; a result read back
// converts its written text), writes the same result texts with
// std::to_chars (general, 15 digits) and writes the output rows. It is this
// program run again with --floor, so both are child processes measured the
// same way (wait4: CPU time, peak resident memory).
//
// Usage: batch_bench [--cases N] [--memory-cases N] [--runs N] [--folder DIR] [--keep]
// Target: the program's time at most 1.5 times the floor's on N one-transformer
// and N two-transformer cases; its peak memory on 4N' cases within 2 MB of
// that on N' cases (N' = --memory-cases). Missing a target makes the exit
// status 1.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#ifndef FAULTLEVEL_BATCH
#error "FAULTLEVEL_BATCH must name the faultlevel-batch program"
#endif

namespace {

constexpr double kTargetRatio = 1.5;
constexpr double kTargetMemoryGrowthMb = 2.0;
// One MiB: the read size, the output flush threshold, the generator's write threshold and the
// comparison buffer size.
constexpr std::size_t kBlock = std::size_t{1} << 20;

// ---- the inputs ----

// A utility's fleet: realistic voltages, source levels, ratings and
// impedances, about one case in five ignoring the source.
void Generate(const std::string& path, std::uint64_t cases, bool pair) {
    // A fixed seed per kind, so every run of the benchmark gets the same input, and single and
    // pair inputs differ.
    std::mt19937_64 random(pair ? 2 : 1);
    // A number in [0, n) by modulo of the 64-bit draw.
    const auto pick = [&](std::uint64_t n) { return static_cast<std::size_t>(random() % n); };
    static constexpr const char* kVoltages[][2] = {{"132", "33"},  {"132", "11"}, {"66", "11"},   {"33", "11"},
                                                   {"275", "132"}, {"33", "6.6"}, {"400", "132"}, {"11", "0.415"}};
    static constexpr const char* kRatings[] = {"5",  "7.5", "10", "12.5", "15",  "20",
                                               "30", "45",  "60", "90",   "0.5", "1.6"};
    // Three in five are "0", one is empty and one is "1"; only "1" counts as ticked in FloorRow.
    static constexpr const char* kTicks[] = {"0", "0", "0", "", "1"};
    std::string out = pair ? "substation,primary_kv,source_mva,secondary_kv,rating1_mva,impedance1_pct,"
                             "rating2_mva,impedance2_pct,ignore_source\n"
                           : "substation,primary_kv,source_mva,secondary_kv,rating_mva,impedance_pct,"
                             "ignore_source\n";
    // Texts from 4.00 to 18.99: 4 + pick(15) gives 4..18, and pick(100) the two-digit hundredths,
    // as in "7.05".
    const auto impedance = [&] {
        char text[16];
        std::snprintf(text, sizeof text, "%d.%02d", 4 + static_cast<int>(pick(15)), static_cast<int>(pick(100)));
        return std::string(text);
    };
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror(path.c_str());
        std::exit(2);
    }
    for (std::uint64_t i = 0; i < cases; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "SS-%07llu", static_cast<unsigned long long>(i));
        const auto& voltages = kVoltages[pick(std::size(kVoltages))];
        out += name;
        out += ',';
        out += voltages[0];
        out += ',';
        // Source level 250..30249, a quarter of them with ".5" appended.
        out += std::to_string(250 + pick(30000));
        if (pick(4) == 0) out += ".5";
        out += ',';
        out += voltages[1];
        out += ',';
        out += kRatings[pick(std::size(kRatings))];
        out += ',';
        out += impedance();
        if (pair) {
            out += ',';
            out += kRatings[pick(std::size(kRatings))];
            out += ',';
            out += impedance();
        }
        out += ',';
        out += kTicks[pick(std::size(kTicks))];
        out += '\n';
        // Written out once past kBlock, so the generator's memory stays near one block whatever
        // the case count.
        if (out.size() > kBlock) {
            std::fwrite(out.data(), 1, out.size(), file);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), file);
    std::fclose(file);
}

// ---- the floor ----

class Output {
public:
    // Room for a block plus one row, so the row that crosses kBlock before EndRow flushes does not
    // reallocate.
    explicit Output(int fd) : fd_(fd) { text_.reserve(kBlock + 4096); }
    ~Output() { Flush(); }
    std::string& Text() { return text_; }
    void EndRow() {
        text_ += '\n';
        if (text_.size() >= kBlock) Flush();
    }
    void Flush() {
        const char* p = text_.data();
        std::size_t n = text_.size();
        while (n > 0) {
            const ssize_t w = ::write(fd_, p, n);
            // A failed write ends the floor with status 3, which RunChild reports and main treats
            // as failure.
            if (w < 0) std::exit(3);
            p += w;
            n -= static_cast<std::size_t>(w);
        }
        text_.clear();
    }

private:
    int fd_;
    std::string text_;
};

// A field from_chars cannot parse, an empty one included, converts to 0.
double Number(std::string_view text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Appends x as the window writes it, and returns the text's place for a read-back.
std::string_view Append(std::string& out, double x, char* room) {
    // room must hold 64 chars; the returned view points into room and stays valid only while that
    // buffer is untouched.
    const auto result = std::to_chars(room, room + 64, x, std::chars_format::general, 15);
    const std::string_view text(room, static_cast<std::size_t>(result.ptr - room));
    out += ',';
    out += text;
    return text;
}

// Column order as Generate writes it: name, primary, source, secondary,
// rating(1), impedance(1), [rating2, impedance2], ignore_source.
void FloorRow(const std::vector<std::string_view>& f, bool pair, std::string& out) {
    // One buffer per result, so each read-back view stays valid until the row is done.
    char t6[64], t5[64], t13[64], t4[64], t11[64], t10[64];
    const std::string_view primary = f[1], source = f[2], secondary = f[3];
    if (!pair) {
        const std::string_view rating = f[4], impedance = f[5];
        const bool ticked = f[6] == "1";
        const double zf = Number(impedance) / 100;
        const double zt = (1 / Number(rating)) * zf;
        const double zs = 1 / Number(source);
        double s = 1 / (zt + zs);
        // Ticked drops the source term: rating 10 and impedance 10 give zf 0.1 and s 100.
        if (ticked) s = Number(rating) / zf;
        Append(out, s, t6);
        // Number(i_text) below converts the 15-digit text, not the unrounded quotient.
        const std::string_view i_text = Append(out, s / (Number(secondary) * 1.732), t5);
        const double vs = Number(secondary);
        const double r = vs / Number(primary);
        Append(out, Number(i_text) * r, t4);
    } else {
        const std::string_view rating1 = f[4], impedance1 = f[5], rating2 = f[6], impedance2 = f[7];
        const bool ticked = f[8] == "1";
        const double a1 = 1 / Number(rating1);
        const double z1 = (Number(impedance1) / 100) * a1;
        const double a2 = 1 / Number(rating2);
        const double z2 = (Number(impedance2) / 100) * a2;
        // The two transformer impedances in parallel: z1 = z2 = 0.01 gives zp 0.005.
        const double zp = (z2 * z1) / (z2 + z1);
        const double zs = 1 / Number(source);
        double s = 1 / (zp + zs);
        if (ticked) {
            double s1 = Number(rating1) * 100;
            s1 = s1 / Number(impedance1);
            double s2 = Number(rating2) * 100;
            s2 = s2 / Number(impedance2);
            // Ticked sums each transformer's own level, source ignored: 10 MVA at 10 and 20 MVA at
            // 10 give 100 + 200 = 300.
            s = s2 + s1;
        }
        Append(out, s, t6);
        const std::string_view i_text = Append(out, s / (Number(secondary) * 1.732), t5);
        // The output's column order: t1 secondary, t1 primary, t2 secondary, t2 primary.
        const std::string_view i1_text = Append(out, (Number(i_text) * z2) / (z2 + z1), t13);
        double vs = Number(secondary);
        Append(out, (Number(i1_text) * vs) / Number(primary), t4);
        // The current is shared in proportion to the other transformer's impedance, so the lower
        // impedance carries more.
        const std::string_view i2_text = Append(out, (Number(i_text) * z1) / (z2 + z1), t11);
        vs = Number(secondary);
        Append(out, (Number(i2_text) * vs) / Number(primary), t10);
    }
    // Status "ok" and an empty message, matching the header's last two columns.
    out += ",ok,";
}

// Exit status 2 when either file fails to open or a read fails; 0 after the last line.
int Floor(bool pair, const char* input_path, const char* output_path) {
    const int in = ::open(input_path, O_RDONLY);
    const int out_fd = ::open(output_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out_fd < 0) return 2;
    Output output(out_fd);
    // Holds the partial line carried over plus one read of kBlock, so each line must be shorter
    // than kBlock.
    std::vector<char> block(kBlock * 2);
    std::size_t held = 0;
    bool header = true;
    std::vector<std::string_view> fields;
    for (;;) {
        // New bytes go after the carried partial line.
        const ssize_t n = ::read(in, block.data() + held, kBlock);
        if (n < 0) return 2;
        held += static_cast<std::size_t>(n);
        const char* p = block.data();
        const char* const end = p + held;
        for (;;) {
            // Only lines ending in a newline are handled; Generate ends every row with one.
            const char* const line_end = static_cast<const char*>(std::memchr(p, '\n', end - p));
            if (line_end == nullptr) break;
            fields.clear();
            for (const char* field = p;;) {
                const char* comma = static_cast<const char*>(std::memchr(field, ',', line_end - field));
                if (comma == nullptr) comma = line_end;
                fields.emplace_back(field, static_cast<std::size_t>(comma - field));
                if (comma == line_end) break;
                field = comma + 1;
            }
            std::string& text = output.Text();
            // The input row is copied as it stands and the results are appended after it.
            text.append(p, line_end);
            if (header) {
                text += pair ? ",fault_mva,secondary_ka,t1_secondary_ka,t1_primary_ka,t2_secondary_ka,"
                               "t2_primary_ka,status,message"
                             : ",fault_mva,secondary_ka,primary_ka,status,message";
                header = false;
            } else {
                FloorRow(fields, pair, text);
            }
            output.EndRow();
            p = line_end + 1;
        }
        // The unfinished line moves to the buffer's start for the next read.
        held = static_cast<std::size_t>(end - p);
        std::memmove(block.data(), p, held);
        // A read of 0 ends the loop only after the bytes already held were scanned.
        if (n == 0) break;
    }
    ::close(in);
    return 0;
}

// ---- running and measuring ----

struct Measured {
    double wall = 0;
    double cpu = 0;  // user + system
    double max_rss_mb = 0;
    // -1 until the child's exit is known.
    int status = -1;
};

Measured RunChild(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    // The child sends standard output to /dev/null and exits 127 when execv fails; execv searches
    // no PATH, so argv[0] must be a path.
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    Measured m;
    m.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    m.max_rss_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    // A child killed by a signal reports 128 plus its number, as shells do: signal 9 gives 137.
    m.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return m;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // Takes a copy, so the caller's order stays; for an even count the upper middle is taken,
    // index 2 of 4.
    return values[values.size() / 2];
}

// Compares block by block; differing counts or bytes give false, and both ending at once gives
// true.
bool SameFiles(const std::string& a, const std::string& b) {
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    std::vector<char> ba(kBlock), bb(kBlock);
    for (;;) {
        fa.read(ba.data(), static_cast<std::streamsize>(ba.size()));
        fb.read(bb.data(), static_cast<std::streamsize>(bb.size()));
        if (fa.gcount() != fb.gcount()) return false;
        if (std::memcmp(ba.data(), bb.data(), static_cast<std::size_t>(fa.gcount())) != 0) return false;
        if (fa.gcount() == 0) return true;
    }
}

double FileMb(const std::string& path) {
    struct stat s {};
    ::stat(path.c_str(), &s);
    // Decimal megabytes, for the label only.
    return static_cast<double>(s.st_size) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    // The floor run: kind ("pair" or anything else for single), input path, output path.
    if (argc == 5 && std::string_view(argv[1]) == "--floor") {
        return Floor(std::string_view(argv[2]) == "pair", argv[3], argv[4]);
    }
    std::uint64_t cases = 1'000'000;
    std::uint64_t memory_cases = 1'000'000;
    int runs = 3;
    std::string folder;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // An option needing a value in the last place falls through to the usage message.
        const bool has_value = i + 1 < argc;
        if (a == "--cases" && has_value) {
            cases = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--memory-cases" && has_value) {
            memory_cases = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--runs" && has_value) {
            // At least one run; a text atoi cannot read gives 0 and so 1.
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--folder" && has_value) {
            folder = argv[++i];
        } else if (a == "--keep") {
            keep = true;
        } else {
            std::fprintf(stderr, "usage: %s [--cases N] [--memory-cases N] [--runs N] [--folder DIR] [--keep]\n",
                         argv[0]);
            return 2;
        }
    }
    if (folder.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/batch_bench.XXXXXX";
        // mkdtemp replaces the six X's in place and creates the folder.
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            return 2;
        }
        folder = pattern;
    }
    const std::string self = "/proc/self/exe";
    char self_path[4096];
    // The benchmark's own path, so that the floor can be run as a child; readlink writes no
    // terminating zero, hence the one added below.
    const ssize_t self_length = ::readlink(self.c_str(), self_path, sizeof self_path - 1);
    if (self_length <= 0) return 2;
    self_path[self_length] = '\0';
    const std::string program = FAULTLEVEL_BATCH;

    bool missed = false;
    std::printf("faultlevel-batch against its floor, %d run(s) each, median; files in %s\n", runs, folder.c_str());
    std::printf("%-18s %10s %10s %7s   %10s %10s %7s  %s\n", "", "floor CPU", "batch CPU", "ratio", "floor wall",
                "batch wall", "ratio", "output");
    for (const bool pair : {false, true}) {
        const std::string kind = pair ? "pair" : "single";
        const std::string input = folder + "/" + kind + ".csv";
        const std::string floor_output = folder + "/" + kind + "-floor.csv";
        const std::string batch_output = folder + "/" + kind + "-batch.csv";
        Generate(input, cases, pair);
        std::vector<double> floor_cpu, batch_cpu, floor_wall, batch_wall;
        for (int run = 0; run < runs; ++run) {
            // Floor and batch alternate within each run, so both meet similar machine load.
            const Measured f = RunChild({self_path, "--floor", kind, input, floor_output});
            const Measured b = RunChild({program, input, "-o", batch_output});
            if (f.status != 0 || b.status != 0) {
                std::fprintf(stderr, "%s: floor status %d, faultlevel-batch status %d\n", kind.c_str(), f.status,
                             b.status);
                return 2;
            }
            floor_cpu.push_back(f.cpu);
            batch_cpu.push_back(b.cpu);
            floor_wall.push_back(f.wall);
            batch_wall.push_back(b.wall);
        }
        const double cpu_ratio = Median(batch_cpu) / Median(floor_cpu);
        const double wall_ratio = Median(batch_wall) / Median(floor_wall);
        // Every generated case is ok and every result in plain digits, so the
        // two outputs must agree byte for byte.
        const bool same = SameFiles(floor_output, batch_output);
        // Only the CPU ratio and byte equality decide the target; the wall ratio is printed alone.
        missed = missed || cpu_ratio > kTargetRatio || !same;
        char label[64];
        std::snprintf(label, sizeof label, "%s %lluk (%.0f MB)", pair ? "two" : "one",
                      static_cast<unsigned long long>(cases / 1000), FileMb(input));
        std::printf("%-18s %9.3fs %9.3fs %7.2f   %9.3fs %9.3fs %7.2f  %s\n", label, Median(floor_cpu),
                    Median(batch_cpu), cpu_ratio, Median(floor_wall), Median(batch_wall), wall_ratio,
                    same ? "identical" : "DIFFERS");
        if (!keep) {
            std::remove(floor_output.c_str());
            std::remove(batch_output.c_str());
            std::remove(input.c_str());
        }
    }

    // Peak memory on N and 4N one-transformer cases, written to /dev/null.
    double rss[2] = {0, 0};
    for (const int factor : {1, 4}) {
        const std::string input = folder + "/memory-" + std::to_string(factor) + ".csv";
        Generate(input, memory_cases * static_cast<std::uint64_t>(factor), false);
        // No -o here, so the output goes to standard output, which RunChild points at /dev/null.
        const Measured m = RunChild({program, input});
        if (m.status != 0) {
            std::fprintf(stderr, "memory run: faultlevel-batch status %d\n", m.status);
            return 2;
        }
        rss[factor == 1 ? 0 : 1] = m.max_rss_mb;
        if (!keep) std::remove(input.c_str());
    }
    // For example 5.1 MB on N' cases and 6.3 MB on 4N' give a growth of 1.2 MB, within target.
    const double growth = rss[1] - rss[0];
    missed = missed || growth > kTargetMemoryGrowthMb;
    std::printf(
        "peak resident memory, %lluk / %lluk cases: %.2f MB / %.2f MB, growth %.2f MB "
        "(target at most %.0f MB)\n",
        static_cast<unsigned long long>(memory_cases / 1000), static_cast<unsigned long long>(memory_cases * 4 / 1000),
        rss[0], rss[1], growth, kTargetMemoryGrowthMb);
    std::printf("time ratio target: at most %.2f (CPU time, user + system)%s\n", kTargetRatio,
                missed ? "; a target was missed" : "");
    // rmdir removes the folder only when empty, so a --folder holding other files stays.
    if (!keep) ::rmdir(folder.c_str());
    return missed ? 1 : 0;
}
