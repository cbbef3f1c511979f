// The simulator's control language: one command per line, from the command line at
// start, stdin or the control socket.
#include <sstream>

#include "Simulator.h"
#include "Words.h"

namespace kalvio::sim {

namespace {

constexpr const char* kHelp =
    "commands (prefix with 'unit ADDRESS' to address a sensor unit on an indicator unit's line):\n"
    "  status                      what every unit holds and does\n"
    "  get REG [COUNT]             registers, in decimal\n"
    "  set REG VALUE               a register (30 sets a constant concentration, 2 moves the unit)\n"
    "  concentration PERCENT       a constant concentration\n"
    "  profile constant V | ramp FROM TO SECONDS | sine MEAN AMPLITUDE SECONDS | steps SECONDS V1 V2 ... |\n"
    "          path T1 V1 T2 V2 ...  (levels at rising times, straight lines between)\n"
    "  state auto | WORD           report WORD as the state word, or derive it again\n"
    "  adc hold | follow           hold the ADC codes where they are, or let them settle again\n"
    "  fault none | silent | badcrc | exception CODE | slow MS | split PIECES GAP_MS |\n"
    "        wrongaddr ADDRESS | garbage BYTES | drop | hold   [on REG [VALUE | write]] [every N]\n"
    "  fault clear KIND            ends one fault\n"
    "  unplug | plug               a sensor unit leaves or rejoins the indicator unit's line\n"
    "  add ADDRESS                 a new sensor unit on the indicator unit's line\n"
    "  scan                        the indicator unit polls its line now\n"
    "  log clear                   empties the traffic log\n";

// Replies start with either "ok" or this prefix, so the first word tells success from refusal.
std::string Error(const std::string& text) { return "error: " + text; }

// `limit` itself is refused, so a limit of 40 admits 0 to 39. The range is checked on the long,
// before narrowing, and `reg` is left alone on failure.
bool RegisterArg(const std::string& word, int limit, int& reg) {
    long v = 0;
    if (!ParseInt(word, v) || v < 0 || v >= limit) return false;
    reg = static_cast<int>(v);
    return true;
}

// The check comes before the cast, so 65536 is refused rather than wrapped to 0.
bool WordArg(const std::string& word, std::uint16_t& value) {
    long v = 0;
    if (!ParseInt(word, v) || v < 0 || v > 65535) return false;
    value = static_cast<std::uint16_t>(v);
    return true;
}

// "REG [COUNT]" within a space of `limit` registers; counted so that no sum can overflow.
bool RangeArgs(const std::vector<std::string>& words, int limit, int& reg, int& count) {
    // One register when no COUNT is given. With a limit of 40 and REG 38, a COUNT of 2 passes and
    // 3 does not. Callers check the number of words first, since words[1] is read unasked.
    long n = 1;
    if (!RegisterArg(words[1], limit, reg)) return false;
    if (words.size() == 3 && (!ParseInt(words[2], n) || n < 1 || n > limit - reg)) return false;
    count = static_cast<int>(n);
    return true;
}

// `from` is clamped to the size, so asking past the end gives an empty list, not an invalid range.
std::vector<std::string> Tail(const std::vector<std::string>& words, std::size_t from) {
    return {words.begin() + static_cast<std::ptrdiff_t>(std::min(from, words.size())), words.end()};
}

// "fault ..." on any fault set.
std::string ControlFaults(FaultSet& faults, const std::vector<std::string>& words) {
    // Only the bare two-word form clears everything; with words after it, "none" goes on to
    // ParseFault like any other fault.
    if (words.size() == 2 && words[1] == "none") {
        faults.Clear();
        return "ok";
    }
    if (words.size() == 3 && words[1] == "clear") {
        FaultKind kind;
        if (!ParseFaultKind(words[2], kind)) return Error("no such fault: " + words[2]);
        faults.Clear(kind);
        return "ok";
    }
    Fault fault;
    std::string error;
    // Parsed into a local first, so a mistyped command leaves the faults already set as they were.
    if (!ParseFault(Tail(words, 1), fault, error)) return Error(error);
    faults.Set(fault);
    return "ok " + Describe(fault);
}

}  // namespace

// Blank lines and lines starting with # are answered "ok" without taking the lock, so a script may
// hold comments. For the rest the lock is held through the whole command, because RunControl and
// ControlUnit take none themselves.
std::string Simulator::Control(const std::string& line) {
    const auto words = SplitWords(line);
    if (words.empty() || words[0][0] == '#') return "ok";
    std::lock_guard lock(mutex_);
    return RunControl(words);
}

// Serves both a sensor unit simulated alone and one reached through "unit ADDRESS". `words` must
// not be empty, and `now` is the single time used for the whole command.
std::string Simulator::ControlUnit(SensorUnit& unit, const std::vector<std::string>& words, double now) {
    const std::string& verb = words[0];
    if (verb == "get" && (words.size() == 2 || words.size() == 3)) {
        int reg = 0, count = 1;
        if (!RangeArgs(words, sensor::kRegisterCount, reg, count)) return Error("get REG [COUNT] within 0..39");
        // Brings the unit up to `now` before reading, so the registers in one answer belong to the
        // same moment.
        unit.Update(now);
        std::ostringstream out;
        out << "ok";
        for (int r = reg; r < reg + count; ++r) out << ' ' << unit.Register(r);
        return out.str();
    }
    if (verb == "set" && words.size() == 3) {
        int reg = 0;
        std::uint16_t value = 0;
        if (!RegisterArg(words[1], sensor::kRegisterCount, reg) || !WordArg(words[2], value))
            return Error("set REG VALUE: a register 0..39 and a value 0..65535");
        // Stricter than other registers: 0 and 248 fit in a word but are refused as an address.
        if (reg == sensor::kAddress && (value < sensor::kMinAddress || value > sensor::kMaxAddress))
            return Error("an address is 1..247");
        unit.SetRegister(reg, value, now);
        return "ok";
    }
    if (verb == "concentration" && words.size() == 2) {
        double percent = 0;
        if (!ParseNumber(words[1], percent) || percent < 0 || percent > 655.35)
            return Error("concentration: percent 0..655.35");
        unit.SetProfile(Profile::MakeConstant(percent), now);
        return "ok";
    }
    if (verb == "profile") {
        Profile profile;
        std::string error;
        // The verb is dropped first, so "profile sine 18 14 60" is parsed from "sine" on. The unit
        // gets the profile only once it has parsed; an error leaves the running one in place.
        if (!ParseProfile(Tail(words, 1), profile, error)) return Error(error);
        unit.SetProfile(profile, now);
        return "ok " + Describe(profile);
    }
    if (verb == "state" && words.size() == 2) {
        std::uint16_t value = 0;
        // An empty optional lifts the forced word, whereas a number, 0 included, forces one.
        if (words[1] == "auto")
            unit.ForceStateWord(std::nullopt);
        else if (WordArg(words[1], value))
            unit.ForceStateWord(value);
        else
            return Error("state auto | WORD");
        unit.Update(now);
        return "ok";
    }
    if (verb == "adc" && words.size() == 2 && (words[1] == "hold" || words[1] == "follow")) {
        unit.HoldAdc(words[1] == "hold", now);
        return "ok";
    }
    // These are the sensor unit's own faults, a separate set from the indicator unit's.
    if (verb == "fault") return ControlFaults(unit.faults, words);
    if ((verb == "unplug" || verb == "plug") && words.size() == 1) {
        // Without an indicator unit there is no line to leave.
        if (!indicator_) return Error("only a sensor unit on an indicator unit's line can be unplugged");
        unit.plugged = verb == "plug";
        // Scans at once, so the indicator unit meets the change now and not at some later poll.
        indicator_->Scan(now);
        return "ok";
    }
    return Error("unknown command: " + verb + " (try help)");
}

// The order decides who gets a command: help, status and "log clear" first, then "unit", then the
// indicator unit if there is one, and otherwise the lone sensor unit.
std::string Simulator::RunControl(const std::vector<std::string>& words) {
    const double now = log_.Now();
    const std::string& verb = words[0];
    if (verb == "help") return std::string("ok\n") + kHelp;
    if (verb == "status") return "ok\n" + StatusOfUnits();
    if (verb == "log" && words.size() == 2 && words[1] == "clear") {
        log_.Clear();
        return "ok";
    }
    if (verb == "unit") {
        long address = 0;
        // Three words at least, so that ControlUnit is handed a verb. An address such as 250
        // passes here and is left to the lookup below.
        if (words.size() < 3 || !ParseInt(words[1], address) || address < 0 || address > 255)
            return Error("unit ADDRESS COMMAND ...");
        SensorUnit* unit = SensorUnitAt(static_cast<int>(address));
        if (!unit) return Error("no sensor unit at " + words[1]);
        return ControlUnit(*unit, Tail(words, 2), now);
    }
    // This branch always returns, so sensor commands such as "concentration 5" are refused here
    // unless they carry the "unit ADDRESS" prefix.
    if (indicator_) {
        if (verb == "scan" && words.size() == 1) {
            indicator_->Scan(now);
            return "ok";
        }
        if (verb == "add" && words.size() == 2) {
            long address = 0;
            if (!ParseInt(words[1], address) || address < 1 || address > 247) return Error("add ADDRESS: 1..247");
            // The check precedes the adding, so 64 units is the most this command can reach.
            if (indicator_->Sensors().size() >= 64) return Error("the line is full");
            indicator_->AddSensor(static_cast<int>(address), now);
            indicator_->Scan(now);
            return "ok";
        }
        if (verb == "fault") return ControlFaults(indicator_->faults, words);
        if (verb == "get" && (words.size() == 2 || words.size() == 3)) {
            int reg = 0, count = 1;
            if (!RangeArgs(words, indicator::kRegisterCount, reg, count))
                return Error("get REG [COUNT] within 0..1349");
            // Polls the line before reading, so the answer does not rest on an earlier scan.
            indicator_->Scan(now);
            std::ostringstream out;
            out << "ok";
            for (int r = reg; r < reg + count; ++r) out << ' ' << indicator_->Register(r);
            return out.str();
        }
        if (verb == "set" && words.size() == 3) {
            int reg = 0;
            std::uint16_t value = 0;
            // SetRegister is tried only after both words have parsed, and its own refusal gets the
            // same message.
            if (!RegisterArg(words[1], indicator::kRegisterCount, reg) || !WordArg(words[2], value) ||
                !indicator_->SetRegister(reg, value))
                return Error("set REG VALUE: a register outside the routing windows and a value 0..65535");
            return "ok";
        }
        return Error("unknown command for the indicator unit: " + verb + " (try help, or unit ADDRESS ...)");
    }
    // Reached only without an indicator unit, so sensor_ has to be set here.
    return ControlUnit(*sensor_, words, now);
}

}  // namespace kalvio::sim
