// kalvio-scan: finds the units on a serial line and prints one line per unit, for scripts.
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "scan/LineScan.h"
#include "scan/ScanText.h"

namespace {

// Goes to stdout with status 0 for --help, and to stderr with status 2 after a usage error.
constexpr const char* kUsage = R"(usage: kalvio-scan [options] PORT

Asks every address of a serial line at each line speed the units use and prints what
answered, one line each: address, speed, kind (sensor, indicator, other), answer
(sound, late, crc-errors, other-address) and the same in words, tab-separated.
PORT is COM1..COM8, a device name such as ttyUSB0, or a path.

  --baud LIST   speeds to scan, in this order (default 9600,19200,4800,2400,1200)
  --from N      first address (default 1)
  --to N        last address (default 247)
  --quiet       no progress on stderr
  --help        this text

Exit status: 0 when a unit answered, 1 when none did, 2 on a usage or port error,
3 when interrupted (what was found so far is printed).
)";

// The scan holds a reference to this flag and polls it between probes. It is only ever cleared, so
// a stop is final.
std::atomic<bool> running{true};

// Only stores the flag, as little else is allowed in a signal handler; main does the rest once
// ScanLine returns.
extern "C" void OnSignal(int) { running = false; }

int Usage(const std::string& why) {
    std::fprintf(stderr, "kalvio-scan: %s\n%s", why.c_str(), kUsage);
    return 2;
}

// A whole number in [low, high], or nothing.
bool Number(const std::string& text, int low, int high, int& out) {
    // strtol stops at the first character that is no digit, so "12x" leaves `end` on the x and is
    // refused. An overflowing number comes back as the limit of long, which the range test
    // rejects. `out` changes only on success.
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || n < low || n > high) return false;
    out = static_cast<int>(n);
    return true;
}

bool Speeds(const std::string& list, std::vector<int>& out) {
    // 0 is no line speed, so this is the plain default order, used here as the list of speeds
    // allowed.
    const std::vector<int> known = kalvio::scan::SpeedOrder(0);
    out.clear();
    std::size_t at = 0;
    // `<=` gives a trailing comma one more, empty item, which Number refuses: "9600," has size 5,
    // and the second round starts at 5. Without a trailing comma, `at` ends at size + 1. A speed
    // given twice is kept and scanned twice.
    while (at <= list.size()) {
        const std::size_t comma = std::min(list.find(',', at), list.size());
        int baud = 0;
        if (!Number(list.substr(at, comma - at), 1, 1000000, baud)) return false;
        if (std::find(known.begin(), known.end(), baud) == known.end()) return false;
        out.push_back(baud);
        at = comma + 1;
    }
    return !out.empty();
}

class Printer : public kalvio::scan::ScanObserver {
public:
    explicit Printer(bool quiet) : quiet_(quiet) {}
    void Progress(int done, int total, int baud) override {
        if (quiet_) return;
        std::fprintf(stderr, "\r%d бод: %d из %d", baud, done, total);
        if (done == total) std::fputc('\n', stderr);
    }
    void Heard(const kalvio::scan::Found& found) override {
        // Moves off the progress line, which is redrawn in place with a carriage return.
        if (!quiet_) std::fputc('\n', stderr);
        std::printf("%s\n", kalvio::scan::scan_text::Line(found).c_str());
        // Flushed per unit, so a script reading a pipe sees each line as it is found.
        std::fflush(stdout);
        // Doubtful findings are printed but not counted, so a scan that heard nothing else exits
        // with 1.
        if (!found.Doubtful()) ++units_;
    }
    int Units() const { return units_; }

private:
    bool quiet_;
    int units_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    kalvio::scan::ScanPlan plan;
    plan.speeds = kalvio::scan::SpeedOrder(0);
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that lacks its value fails this test and falls through to the unknown option
        // message.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--baud" && hasValue) {
            if (!Speeds(argv[++i], plan.speeds)) return Usage("--baud takes speeds of 1200, 2400, 4800, 9600, 19200");
        } else if (arg == "--from" && hasValue) {
            if (!Number(argv[++i], 1, 247, plan.firstAddress)) return Usage("--from takes an address 1..247");
        } else if (arg == "--to" && hasValue) {
            if (!Number(argv[++i], 1, 247, plan.lastAddress)) return Usage("--to takes an address 1..247");
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage("unknown option " + arg);
        } else if (plan.port.empty()) {
            plan.port = arg;
        } else {
            return Usage("one port only");
        }
    }
    if (plan.port.empty()) return Usage("missing PORT");
    // Checked after the loop, as the two options may come in either order. ScanLine would clamp
    // 50..10 to the single address 50.
    if (plan.firstAddress > plan.lastAddress) return Usage("--from is past --to");
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    Printer printer(quiet);
    const kalvio::scan::ScanResult result = kalvio::scan::ScanLine(plan, running, printer);
    // Tested first: a port that fails midway gives 2, though units heard before were already
    // printed.
    if (!result.error.empty()) {
        std::fprintf(stderr, "kalvio-scan: %s\n", result.error.c_str());
        return 2;
    }
    if (result.stopped) return 3;
    return printer.Units() > 0 ? 0 : 1;
}
