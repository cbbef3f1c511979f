// kalvio-sim: a sensor unit, or an indicator unit with its sensor units, on a
// pseudo-terminal (Modbus RTU) and/or loopback TCP, until interrupted.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ControlChannel.h"
#include "LineCommand.h"
#include "Simulator.h"
#include "Words.h"

using kalvio::sim::Simulator;

namespace {

// Goes to stdout for --help and to stderr when the unit kind is missing. Parse holds the ranges
// and defaults separately, so a change there needs one here too.
constexpr const char* kUsage = R"(usage: kalvio-sim sensor|indicator [options]
       kalvio-sim line [--pty PATH] UNIT...   (several units on one line: line --help)

Simulates a sensor unit, or an indicator unit with sensor units on its lower line,
as a Modbus slave (functions 3, 6 and 16) for the tool, tests and demos.

  --unit N          bus address: of the sensor unit, or of the indicator unit on its
                    PC-side line (default 1). A sensor unit at 25 is a new unit.
  --units LIST      indicator: configured sensor units, e.g. 5,7,9 (default 5,7,9);
                    a new unit at 25 is on the line too, and every unit is configured
  --no-new-unit     indicator: no new unit at 25 on the line
  --pty [PATH]      Modbus RTU on a new pseudo-terminal; its path is printed, and
                    PATH, when given, becomes a symlink to it (removed on exit)
  --tcp ADDR:PORT   Modbus TCP on a loopback address, e.g. 127.0.0.1:1502 (port 0
                    picks a free one; other addresses are refused)
  --baud N          paces RTU traffic at N baud, as a real line would
  --state FILE      non-volatile memory: what units store (command 3) and the
                    indicator unit's configuration survive a restart
  --profile SPEC    concentration of the unit (indicator: of every sensor unit):
                    "constant V", "ramp FROM TO SECONDS", "sine MEAN AMPLITUDE SECONDS",
                    "steps SECONDS V1 V2 ...", "path T1 V1 T2 V2 ..." (percent; a path
                    joins levels at rising times by straight lines, e.g. gas applied
                    and taken away: "path 0 0 5 50 40 50 45 0")
  --fault SPEC      a fault of the unit served, as the control command takes it
  --do COMMAND      any control command, run at start; may be repeated
  --control PATH    control commands over a Unix-domain socket at PATH, one per line
  --stdin           control commands from stdin, replies on stdout
  --log FILE        traffic log, one time-stamped line per frame ("-" for stdout);
                    a FILE named *.pcapng gets a capture for Wireshark and tshark
  --help            this text

Without --pty and --tcp the unit is served on a pseudo-terminal. Once serving it
prints "kalvio-sim: rtu on PATH" and/or "kalvio-sim: tcp on ADDRESS:PORT", the
units' status, then "kalvio-sim: ready". It runs until SIGINT or SIGTERM and then
exits cleanly.

Faults (--fault, or "fault ..." on the control channel, "unit N fault ..." for a
sensor unit on an indicator unit's line), each optionally followed by "on REG" (requests
from that register; "on REG VALUE" writes of that first value, "on REG write" any write)
and "every N":
  silent              no answer               badcrc            wrong CRC (RTU)
  exception CODE      exception reply         slow MS           answer after MS
  split PIECES GAP_MS reply in pieces         wrongaddr ADDRESS reply from another unit
  garbage BYTES       random bytes instead    drop              TCP connection closed
  hold                TCP connection held open, never answered again
  none                all faults end          unplug / plug     a sensor unit leaves or
                                                                rejoins the lower line

Control commands: help, status, get REG [COUNT], set REG VALUE, concentration PERCENT,
profile SPEC, state auto|WORD, fault ..., unplug, plug, add ADDRESS, scan, log clear;
prefix with "unit ADDRESS" for a sensor unit on an indicator unit's line.

Examples:
  kalvio-sim sensor --unit 1 --pty /tmp/kalvio-bs
  kalvio-sim sensor --unit 1 --tcp 127.0.0.1:1502
  kalvio-sim indicator --units 5,7,9 --unit 1 --pty /tmp/kalvio-bi --tcp 127.0.0.1:1503
)";

// What Parse gathers and main acts on. The options shape the simulator when it is constructed; the
// other fields are applied to it afterwards, in an order main decides.
struct Arguments {
    Simulator::Options options;
    bool pty = false;
    // Empty when no symlink is wanted.
    std::string ptyLink;
    // Empty when Modbus TCP is not served.
    std::string tcp;
    // Stays 0 without --baud and is handed to StartPty as it is.
    int baud = 0;
    std::vector<std::string> commands;  // run at start
    // Socket path for control commands; empty for no socket.
    std::string control;
    bool stdinControl = false;
    // Empty for no log, "-" for stdout, otherwise a file name whose ending picks the format.
    std::string log;
};

// Returns the exit code, so a caller can report and leave in one statement. It is 2 because Parse
// uses 1 for help, which main turns into a successful exit.
int Fail(const std::string& message) {
    std::fprintf(stderr, "kalvio-sim: %s\n", message.c_str());
    return 2;
}

// Parses argv; returns 0 to go on, an exit code otherwise.
int Parse(int argc, char** argv, Arguments& a) {
    if (argc < 2) return Fail(std::string("missing unit kind\n") + kUsage);
    const std::string kind = argv[1];
    if (kind == "--help" || kind == "-h") {
        std::fputs(kUsage, stdout);
        return 1;
    }
    if (kind != "sensor" && kind != "indicator") return Fail("the first argument is sensor or indicator");
    a.options.kind = kind == "sensor" ? Simulator::Kind::Sensor : Simulator::Kind::Indicator;
    // Set before the options are read, so that --units replaces the list. A sensor unit gets it as
    // well, though Expand ignores it for that kind.
    a.options.sensorIds = {5, 7, 9};
    // Options are taken from left to right: a repeated single value replaces the earlier one,
    // while --profile, --fault and --do add to one list in the order given.
    for (int i = 2; i < argc; ++i) {
        const std::string opt = argv[i];
        // An option that needs a value but stands last matches no branch and ends in the final
        // else as incomplete.
        const bool hasValue = i + 1 < argc;
        // Moves i on to the value, so a branch may call this only once and only after checking
        // hasValue.
        auto value = [&]() { return std::string(argv[++i]); };
        long n = 0;
        if (opt == "--help" || opt == "-h") {
            std::fputs(kUsage, stdout);
            return 1;
        } else if (opt == "--unit" && hasValue) {
            // Modbus gives single slaves the addresses 1 to 247; 0 is the broadcast address.
            if (!kalvio::sim::ParseInt(value(), n) || n < 1 || n > 247) return Fail("--unit takes an address 1..247");
            a.options.address = static_cast<int>(n);
        } else if (opt == "--units" && hasValue) {
            std::vector<long> ids;
            if (!kalvio::sim::ParseIntList(value(), ids) || ids.size() > 20)
                return Fail("--units takes up to 20 addresses, e.g. 5,7,9");
            a.options.sensorIds.clear();
            for (long id : ids) {
                // 25 belongs to the new unit and is refused here even with --no-new-unit, so
                // Expand can add that unit without naming it twice.
                if (id < 1 || id > 247 || id == 25) return Fail("--units: addresses 1..247 other than 25");
                a.options.sensorIds.push_back(static_cast<int>(id));
            }
        } else if (opt == "--no-new-unit") {
            a.options.newUnit = false;
        } else if (opt == "--pty") {
            a.pty = true;
            // The path is optional, so the next word is taken only if it does not begin with a
            // dash: in "--pty --tcp 1502" the link stays empty and --tcp is read as the next
            // option.
            if (hasValue && argv[i + 1][0] != '-') a.ptyLink = value();
        } else if (opt == "--tcp" && hasValue) {
            a.tcp = value();
        } else if (opt == "--baud" && hasValue) {
            if (!kalvio::sim::ParseInt(value(), n) || n < 300 || n > 1000000) return Fail("--baud takes 300..1000000");
            a.baud = static_cast<int>(n);
        } else if (opt == "--state" && hasValue) {
            a.options.stateFile = value();
        } else if (opt == "--profile" && hasValue) {
            // Profiles and faults become plain control commands, so they share the parsing, the
            // error handling and the order of --do.
            a.commands.push_back("profile " + value());
        } else if (opt == "--fault" && hasValue) {
            a.commands.push_back("fault " + value());
        } else if (opt == "--do" && hasValue) {
            a.commands.push_back(value());
        } else if (opt == "--control" && hasValue) {
            a.control = value();
        } else if (opt == "--stdin") {
            a.stdinControl = true;
        } else if (opt == "--log" && hasValue) {
            a.log = value();
        } else {
            return Fail("unknown or incomplete option " + opt + " (see --help)");
        }
    }
    // Decided after the loop, since --tcp may come anywhere; with --tcp alone no pseudo-terminal
    // is opened.
    if (!a.pty && a.tcp.empty()) a.pty = true;
    return 0;
}

// An indicator unit's profile goes to each of its sensor units.
std::vector<std::string> Expand(const std::string& command, Simulator::Kind kind, const std::vector<int>& ids,
                                bool newUnit) {
    // With sensor units 5 and 7 and a new unit, "profile constant 2" becomes "unit 5 profile
    // constant 2" and the same for 7 and 25. A command that already starts with "unit 5" does not
    // match the prefix and passes unchanged.
    if (kind == Simulator::Kind::Sensor || command.rfind("profile ", 0) != 0) return {command};
    std::vector<std::string> out;
    for (int id : ids) out.push_back("unit " + std::to_string(id) + " " + command);
    if (newUnit) out.push_back("unit 25 " + command);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    // Taken before Parse, which would refuse "line" as a unit kind; RunLine gets only the
    // arguments after that word.
    if (argc >= 2 && std::string(argv[1]) == "line") return kalvio::sim::RunLine(argc - 2, argv + 2);
    Arguments a;
    // 1 means the help text was printed, which counts as success for the shell.
    if (const int rc = Parse(argc, argv, a)) return rc == 1 ? 0 : rc;

    // Signals are taken by sigwait below; every thread started from here inherits the mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Has to come before the simulator and the control channel: a thread with these signals
    // unblocked could receive one, and its default action would end the process without the
    // shutdown below.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // A write to a connection or pipe whose reader has gone then fails with an error instead of
    // ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    Simulator sim(a.options);
    std::FILE* log = nullptr;
    // Both kinds of log are opened for appending, so an earlier run's content stays; a capture
    // gets a further header from Echo behind it.
    const bool capture = a.log.ends_with(".pcapng");
    if (a.log == "-")
        log = stdout;
    else if (!a.log.empty() && !(log = std::fopen(a.log.c_str(), capture ? "ab" : "a")))
        return Fail("cannot open " + a.log);
    // Set before the start commands run, so that whatever they log reaches the stream too.
    if (log) sim.Log().Echo(log, capture ? kalvio::sim::EchoFormat::Capture : kalvio::sim::EchoFormat::Text);

    // Run before either line is opened, so the first request already meets the chosen profile and
    // faults.
    for (const auto& command : a.commands)
        for (const auto& line : Expand(command, a.options.kind, a.options.sensorIds, a.options.newUnit)) {
            const std::string reply = sim.Control(line);
            // A reply that begins with "error" marks a failed command. The first one ends the
            // program with its text, and later commands are not run.
            if (reply.rfind("error", 0) != 0) continue;
            std::string message = line;
            message.append(": ").append(reply);
            return Fail(message);
        }

    std::string error;
    if (a.pty) {
        // An empty path means failure, with the reason in error.
        const std::string path = sim.StartPty(a.ptyLink, a.baud, &error);
        if (path.empty()) return Fail(error);
        std::printf("kalvio-sim: rtu on %s%s%s\n", path.c_str(), a.ptyLink.empty() ? "" : ", linked at ",
                    a.ptyLink.c_str());
    }
    if (!a.tcp.empty()) {
        // A negative result means failure. The address is asked for only afterwards, because with
        // port 0 the number is not known until the socket is bound.
        if (sim.StartTcp(a.tcp, &error) < 0) return Fail(error);
        std::printf("kalvio-sim: tcp on %s\n", sim.TcpAddress().c_str());
    }
    // Declared after sim and therefore destroyed before it, since the handler keeps a reference to
    // sim.
    kalvio::sim::ControlChannel control([&sim](const std::string& line) { return sim.Control(line); });
    if (!a.control.empty() && !control.ListenAt(a.control, error)) return Fail(error);
    if (a.stdinControl) control.ReadStdin();
    std::printf("%s\nkalvio-sim: ready\n", sim.Status().c_str());
    // Output to a pipe or file is buffered in full, so without the flush a script waiting for the
    // ready line would not see it.
    std::fflush(stdout);

    int received = 0;
    // The main thread rests here while other threads serve; the blocked signals stay pending until
    // this call takes one.
    sigwait(&signals, &received);
    // Commands end first, so that none is meant to reach the simulator while it stops.
    control.Stop();
    sim.Stop();
    // The log lets go of the stream before it is closed, because a later Add would otherwise write
    // to a closed file.
    sim.Log().Echo(nullptr);
    // Stdout stays open for the closing message.
    if (log && log != stdout) std::fclose(log);
    std::printf("kalvio-sim: stopped by %s\n", received == SIGINT ? "SIGINT" : "SIGTERM");
    return 0;
}
