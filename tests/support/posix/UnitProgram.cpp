/*
 * Starts kalvio-sim as a child process, waits up to 20 seconds for its ready line, then reads the
 * unit's address from what it printed. If it does not get ready, address_ stays empty and missing_
 * holds the output.
 */
#include "UnitProgram.h"

#include <chrono>
#include <regex>

#include "ChildProcess.h"

namespace kalvio::test {

struct UnitProgram::Process {
    explicit Process(const std::vector<std::string>& argv) : child(argv) {}
    ChildProcess child;
};

void UnitProgram::Start(Line line, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{KALVIO_SIM_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    if (line == Line::Serial) {
        argv.push_back("--pty");
    } else {
        argv.insert(argv.end(), {"--tcp", "127.0.0.1:0"});
    }
    process_ = std::make_shared<Process>(argv);
    if (!process_->child.WaitForOutput("kalvio-sim: ready", std::chrono::seconds(20))) {
        missing_ = "kalvio-sim did not start: " + process_->child.Output();
        return;
    }
    static const std::regex kSerial("kalvio-sim: rtu on ([^ ,\n]+)"),
        kTcp("kalvio-sim: tcp on 127\\.0\\.0\\.1:([0-9]+)");
    std::smatch found;
    if (std::regex_search(process_->child.Output(), found, line == Line::Serial ? kSerial : kTcp)) address_ = found[1];
}

}  // namespace kalvio::test
