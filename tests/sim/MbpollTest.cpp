// A Modbus master we did not write, mbpoll, against the simulator: it must read what
// the simulator holds, write with functions 6 and 16, and get proper exceptions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "ChildProcess.h"
#include "sim/SensorRegisters.h"
#include "sim/Simulator.h"

namespace kalvio::test {
namespace {

using namespace std::chrono_literals;
using kalvio::sim::Direction;
using kalvio::sim::Simulator;
namespace sensor = kalvio::sim::sensor;

// Tries the PATH directories from left to right and returns the first executable match, or an
// empty string, on which SetUp skips the test.
std::string FindProgram(const std::string& name) {
    // getenv gives null when the variable is unset, and a stream cannot be built from a null
    // pointer.
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string candidate = dir + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// The register values mbpoll printed, by reference number.
std::vector<long> Values(const std::string& output) {
    std::vector<long> values;
    // Only the number after the colon is captured: "[6]: 1250" gives 1250. The values therefore
    // keep the order of printing, and element 0 belongs to the first reference asked for.
    const std::regex line(R"(\[\d+\]:\s+(\d+))");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
        values.push_back(std::stol((*it)[1]));
    return values;
}

enum class Transport { Rtu, Tcp };

class Mbpoll : public ::testing::TestWithParam<Transport> {
protected:
    void SetUp() override {
        mbpoll = FindProgram("mbpoll");
        // A skip in SetUp also keeps the test body from running, so a machine without the program
        // reports skipped tests, not failures.
        if (mbpoll.empty()) GTEST_SKIP() << "mbpoll is not installed";
        sim = Simulator::Sensor(1);
        std::string error;
        if (GetParam() == Transport::Rtu) {
            target = sim->StartPty({}, 0, &error);
            ASSERT_FALSE(target.empty()) << error;
        } else {
            // Port 0 lets the system choose a free port; the return value is the port to hand to
            // mbpoll.
            port = sim->StartTcp("127.0.0.1:0", &error);
            ASSERT_GT(port, 0) << error;
        }
    }

    // Runs mbpoll once on the simulated unit at address 1; returns its exit code.
    int RunMbpoll(const std::vector<std::string>& options, const std::vector<std::string>& values,
                  std::string& output) {
        // "-1" polls once and ends, and "-o 1" limits the wait for an answer to one second, well
        // inside the ten seconds given to the process.
        std::vector<std::string> argv{mbpoll, "-a", "1", "-1", "-q", "-o", "1"};
        if (GetParam() == Transport::Rtu)
            argv.insert(argv.end(), {"-m", "rtu", "-b", "9600", "-P", "none"});
        else
            argv.insert(argv.end(), {"-m", "tcp", "-p", std::to_string(port)});
        argv.insert(argv.end(), options.begin(), options.end());
        // mbpoll takes the device or host after its options, and whatever follows it as values to
        // write. No values means a read.
        argv.push_back(GetParam() == Transport::Rtu ? target : "127.0.0.1");
        argv.insert(argv.end(), values.begin(), values.end());
        return ChildProcess::Run(argv, output, 10s);
    }

    // The function codes of the requests the simulator answered.
    std::vector<int> Functions() {
        std::vector<int> out;
        // An RTU frame has one address byte before the function code. Over TCP the seven-byte
        // header, unit address included, comes first. Entries too short to hold the code are left
        // out.
        const std::size_t at = GetParam() == Transport::Rtu ? 1 : 7;
        for (const auto& e : sim->Log().Entries())
            if (e.direction == Direction::Received && e.bytes.size() > at) out.push_back(e.bytes[at]);
        return out;
    }

    std::string mbpoll;
    std::unique_ptr<Simulator> sim;
    std::string target;
    int port = -1;
};

TEST_P(Mbpoll, ReadsWhatTheSimulatorHolds) {
    // The register holds hundredths, so 12.5 is read back as 1250 below.
    ASSERT_EQ(sim->Control("concentration 12.5"), "ok");
    std::string out;
    // Reference numbers count from 1: "-r 1 -c 40" asks for registers 0 to 39, which lets `values`
    // be indexed by register.
    ASSERT_EQ(RunMbpoll({"-t", "4", "-r", "1", "-c", "40"}, {}, out), 0) << out;
    const auto values = Values(out);
    ASSERT_EQ(values.size(), 40u) << out;
    for (int r = 0; r < sensor::kRegisterCount; ++r) {
        if (r == sensor::kAdcCode1 || r == sensor::kAdcCode2) continue;  // still settling
        EXPECT_EQ(values[r], sim->Register(r)) << "register " << r;
    }
    EXPECT_EQ(values[sensor::kConcentration], 1250);
}

TEST_P(Mbpoll, WritesWithFunctions6And16) {
    std::string out;
    // Reference 2 is register 1, the second threshold.
    ASSERT_EQ(RunMbpoll({"-t", "4", "-r", "2"}, {"33"}, out), 0) << out;  // one value: function 6
    EXPECT_EQ(sim->Register(sensor::kThreshold2), 33);
    ASSERT_EQ(RunMbpoll({"-t", "4", "-r", "1"}, {"11", "22"}, out), 0) << out;  // two: function 16
    EXPECT_EQ(sim->Register(sensor::kThreshold1), 11);
    EXPECT_EQ(sim->Register(sensor::kThreshold2), 22);
    EXPECT_EQ(Functions(), (std::vector<int>{0x06, 0x10}));
}

TEST_P(Mbpoll, GetsExceptionsForWhatTheUnitDoesNotServe) {
    std::string out;
    EXPECT_NE(RunMbpoll({"-t", "3", "-r", "1"}, {}, out), 0);  // input registers: function 4
    EXPECT_NE(out.find("Illegal function"), std::string::npos) << out;
    // References 40 and 41 are registers 39 and 40; one past the end is enough to refuse the whole
    // read.
    EXPECT_NE(RunMbpoll({"-t", "4", "-r", "40", "-c", "2"}, {}, out), 0);
    EXPECT_NE(out.find("Illegal data address"), std::string::npos) << out;
    EXPECT_NE(RunMbpoll({"-t", "4", "-r", "3"}, {"300"}, out), 0);  // an address no unit can have
    EXPECT_NE(out.find("Illegal data value"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Transports, Mbpoll, ::testing::Values(Transport::Rtu, Transport::Tcp),
                         [](const auto& info) { return info.param == Transport::Rtu ? "Rtu" : "Tcp"; });

}  // namespace
}  // namespace kalvio::test
