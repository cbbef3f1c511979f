/*
 * Turns the words after "line" into a running shared serial line and keeps it up until a signal
 * ends it. RunLine reads all words into unit specs and line faults first, so a bad word stops it
 * before a line or a pseudo-terminal exists. It then adds the units, starts the pseudo-terminal,
 * prints what is on the line and waits for signals in a loop. Bad words and start-up failures
 * leave through Fail with exit code 2.
 */
#include "LineCommand.h"

#include <csignal>
#include <cstdio>
#include <vector>

#include "Words.h"

namespace kalvio::sim {

namespace {

constexpr const char* kUsage = R"(usage: kalvio-sim line [--pty PATH] [LINE FAULT...] UNIT...

Several units on one serial line, each at its own address and line speed, served on
one pseudo-terminal paced at the speed the tool sets. Each unit ends a frame after 3.5
characters of silence and hears the others' answers, as on a real RTU line. A unit at
another speed than the line's hears garbage, and its answers reach the tool as garbage.

  UNIT          KIND:ADDRESS:BAUD[:late=MS]: sensor (4800, 9600, 19200 baud) or
                indicator (1200 to 19200 baud); late=MS answers MS after the
                request has ended with the line's silence
  --pty PATH    PATH becomes a symlink to the pseudo-terminal (removed on exit)

Line faults, of the line and the PC's adapter (a unit at another speed is a UNIT
at its own BAUD):
)";

constexpr const char* kExample = R"(
SIGUSR1 pulls the adapter: the pseudo-terminal and the symlink go, as a pulled USB
adapter's device does. SIGUSR2 puts it back: a new pseudo-terminal under the same PATH.

Example: kalvio-sim line --pty /tmp/kalvio-line sensor:5:9600 indicator:7:19200 sensor:12:9600:late=60
         kalvio-sim line --pty /tmp/kalvio-line --echo --latency 16 --corrupt 1000 sensor:1:9600
)";

// Empty parts are kept and text without the separator comes back whole, so the result has at least
// one part: "a::b" gives "a", "" and "b".
std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t to; (to = text.find(at, from)) != std::string::npos; from = to + 1)
        parts.push_back(text.substr(from, to - from));
    parts.push_back(text.substr(from));
    return parts;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "kalvio-sim: %s\n", message.c_str());
    return 2;
}

}  // namespace

bool ParseLineUnit(const std::string& text, LineUnitSpec& spec, std::string& error) {
    const std::vector<std::string> parts = Split(text, ':');
    long address = 0, baud = 0, late = 0;
    const bool kindKnown = !parts.empty() && (parts[0] == "sensor" || parts[0] == "indicator");
    // The size test comes first so that parts[3] is read only when it exists. rfind with position
    // 0 matches a prefix only, and 5 is the length of "late=".
    const bool lateGiven = parts.size() == 4 && parts[3].rfind("late=", 0) == 0 && ParseInt(parts[3].substr(5), late);
    // The part count is settled before parts[1] and parts[2] are read, so "sensor:5" fails without
    // reaching past the end. 1..247 are the addresses Modbus gives to single units.
    if (!kindKnown || (parts.size() != 3 && !lateGiven) || !ParseInt(parts[1], address) || !ParseInt(parts[2], baud) ||
        address < 1 || address > 247 || late < 0 || late > 10000) {
        error = "a unit is KIND:ADDRESS:BAUD[:late=MS], e.g. sensor:5:9600, not " + text;
        return false;
    }
    // `spec` is written only after every check has passed; a failed parse leaves it as it was.
    spec.unit.kind = parts[0] == "sensor" ? Simulator::Kind::Sensor : Simulator::Kind::Indicator;
    spec.unit.address = static_cast<int>(address);
    spec.unit.baud = static_cast<int>(baud);
    spec.lateMs = static_cast<int>(late);
    return true;
}

int RunLine(int argc, char** argv) {
    std::string link;
    std::vector<LineUnitSpec> specs;
    LineFaults faults;
    for (int i = 0; i < argc; ++i) {
        const std::string word = argv[i];
        std::string error;
        LineUnitSpec spec;
        if (word == "--help" || word == "-h") {
            std::fputs(kUsage, stdout);
            std::fputs(kLineFaultUsage, stdout);
            std::fputs(kExample, stdout);
            return 0;
        } else if (word == "--pty" && i + 1 < argc) {
            link = argv[++i];
        } else if (const int used = ParseLineFault(word, i + 1 < argc ? argv[i + 1] : nullptr, faults, error)) {
            if (used < 0) return Fail(error);
            // `used` counts the option word itself and the loop's own step covers one word, so
            // "--latency 16" returns 2 and moves `i` on by just one here.
            i += used - 1;
        } else if (ParseLineUnit(word, spec, error)) {
            specs.push_back(spec);
        } else {
            // Units are tried last, so an unknown option is reported with the unit syntax message.
            // "--pty" as the last word ends here too, since its branch needs a word after it.
            return Fail(error);
        }
    }
    if (specs.empty()) return Fail(std::string("no unit on the line\n") + kUsage);

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGUSR1);
    sigaddset(&signals, SIGUSR2);
    // Blocked before the line starts, because new threads inherit the mask and sigwait needs the
    // signals blocked. Otherwise SIGUSR1 or SIGUSR2 could end the process by its default action.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    SharedLine line;
    for (const LineUnitSpec& spec : specs) {
        std::string error;
        if (!line.Add(spec.unit, &error)) return Fail(error);
        // Relies on Add appending: the unit just added is the last one.
        if (spec.lateMs > 0) line.UnitAt(line.Size() - 1).Control("fault slow " + std::to_string(spec.lateMs));
    }
    std::string error;
    const std::string path = line.StartPty(link, &error, faults);
    if (path.empty()) return Fail(error);
    std::printf("kalvio-sim: rtu on %s%s%s\n", path.c_str(), link.empty() ? "" : ", linked at ", link.c_str());
    // Pairs units with specs by index, which holds because they were added in the same order.
    for (std::size_t i = 0; i < specs.size(); ++i) {
        std::string unit = line.UnitAt(i).Status() + " at " + std::to_string(specs[i].unit.baud) + " baud";
        if (specs[i].lateMs > 0) unit += ", answers after " + std::to_string(specs[i].lateMs) + " ms";
        std::printf("  %s\n", unit.c_str());
    }
    if (faults.Any()) std::printf("  line: %s\n", Describe(faults).c_str());
    std::printf("kalvio-sim: ready\n");
    // Output to a pipe or file is fully buffered, so without the flush a script waiting for
    // "ready" would see nothing while the loop sleeps.
    std::fflush(stdout);
    int received = 0;
    for (;;) {
        // Signals are taken here in normal thread context, not in a handler, so the branches may
        // print and call into the line freely.
        sigwait(&signals, &received);
        if (received == SIGUSR1) {
            line.PullAdapter();
            std::printf("kalvio-sim: adapter pulled\n");
        } else if (received == SIGUSR2) {
            // A failure is printed and the loop goes on, so another SIGUSR2 can try again.
            if (line.PutBackAdapter(&error))
                std::printf("kalvio-sim: adapter back%s%s\n", link.empty() ? "" : " at ", link.c_str());
            else
                std::fprintf(stderr, "kalvio-sim: %s\n", error.c_str());
        } else {
            break;
        }
        std::fflush(stdout);
    }
    line.Stop();
    std::printf("kalvio-sim: stopped by %s\n", received == SIGINT ? "SIGINT" : "SIGTERM");
    return 0;
}

}  // namespace kalvio::sim
