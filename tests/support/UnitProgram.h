#pragma once
#include <memory>
#include <string>
#include <vector>

namespace kalvio::test {

// A unit served by a kalvio-sim program, out of the test's process. The harness of the
// Windows tests starts one and names its serial port or TCP port in an environment
// variable; without it a Linux build starts its own with the same arguments, and a
// Windows build has none (the test is skipped).
class UnitProgram {
public:
    enum class Line { Serial, Tcp };

    // `variable` names the harness's unit; `arguments` are kalvio-sim's, less the line.
    UnitProgram(const char* variable, Line line, const std::vector<std::string>& arguments);
    UnitProgram(const UnitProgram&) = delete;
    UnitProgram& operator=(const UnitProgram&) = delete;

    // The serial port, or the TCP port on 127.0.0.1; empty when there is no unit.
    const std::string& Address() const { return address_; }
    // Why there is none.
    const std::string& Missing() const { return missing_; }

private:
    struct Process;
    // Starts a unit of this process's own, where the system can.
    void Start(Line line, const std::vector<std::string>& arguments);

    std::string address_;
    std::string missing_;
    std::shared_ptr<Process> process_;  // shared: deleted by the code that made it
};

}  // namespace kalvio::test
