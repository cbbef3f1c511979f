// kalvio-scan as a script meets it.
#include <gtest/gtest.h>

#include <csignal>

#include "ChildProcess.h"
#include "sim/SharedLine.h"

namespace kalvio::test {
namespace {

using namespace std::chrono_literals;

int RunScan(const std::vector<std::string>& args, std::string& output) {
    std::vector<std::string> argv{KALVIO_SCAN_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    return ChildProcess::Run(argv, output, 60s);
}

TEST(ScanTool, PrintsOneTabSeparatedLinePerUnit) {
    sim::SharedLine line;
    ASSERT_TRUE(line.Add({sim::Simulator::Kind::Sensor, 4, 19200}));
    ASSERT_TRUE(line.Add({sim::Simulator::Kind::Indicator, 9, 9600}));
    const std::string path = line.StartPty();
    std::string output;
    EXPECT_EQ(RunScan({"--quiet", "--baud", "19200,9600", "--from", "1", "--to", "12", path}, output), 0);
    EXPECT_EQ(output,
              "4\t19200\tsensor\tsound\tсенсорный блок, отвечает\n"
              "9\t9600\tindicator\tsound\tблок индикации, отвечает\n");
}

TEST(ScanTool, ExitsWithOneWhenNothingAnswers) {
    sim::SharedLine line;
    ASSERT_TRUE(line.Add({sim::Simulator::Kind::Sensor, 4, 4800}));
    const std::string path = line.StartPty();
    std::string output;
    EXPECT_EQ(RunScan({"--quiet", "--baud", "19200", "--from", "1", "--to", "8", path}, output), 1);
    EXPECT_EQ(output, "");
}

// The pseudo-terminal a running `kalvio-sim line` serves, or "" when it did not start.
std::string LinePath(ChildProcess& line) {
    if (!line.WaitForOutput("kalvio-sim: ready", 10s)) return {};
    const std::string marker = "rtu on ";
    const std::size_t at = line.Output().find(marker) + marker.size();
    return line.Output().substr(at, line.Output().find('\n', at) - at);
}

// Both programs as a person runs them: the simulated line in one process, the scan in another.
TEST(ScanTool, FindsTheUnitsKalvioSimPutsOnALineAndNoOthers) {
    ChildProcess line({KALVIO_SIM_PROGRAM, "line", "sensor:5:19200", "indicator:7:9600", "sensor:9:4800:late=40"});
    const std::string path = LinePath(line);
    ASSERT_FALSE(path.empty()) << line.Output();
    std::string output;
    EXPECT_EQ(RunScan({"--quiet", "--baud", "19200,9600,4800", "--to", "12", path}, output), 0);
    EXPECT_EQ(output,
              "5\t19200\tsensor\tsound\tсенсорный блок, отвечает\n"
              "7\t9600\tindicator\tsound\tблок индикации, отвечает\n"
              "9\t4800\tsensor\tlate\tсенсорный блок, отвечает с задержкой\n");
    line.Signal(SIGTERM);
    EXPECT_EQ(line.Wait(10s), 0);
}

// Units that end a frame at 3.5 characters of silence: neighbours at 19200, where a
// request right after a reply runs into it, and a slow line where silent addresses'
// requests must keep a whole frame gap apart.
TEST(ScanTool, FindsNeighboursAt19200AndAnIndicatorUnitAt1200) {
    ChildProcess line({KALVIO_SIM_PROGRAM, "line", "sensor:1:19200", "sensor:2:19200", "sensor:3:19200",
                       "sensor:4:19200", "sensor:5:19200", "sensor:6:19200", "indicator:7:1200"});
    const std::string path = LinePath(line);
    ASSERT_FALSE(path.empty()) << line.Output();
    std::string output;
    EXPECT_EQ(RunScan({"--quiet", "--baud", "19200,1200", "--to", "8", path}, output), 0);
    std::string expected;
    for (char address = '1'; address <= '6'; ++address)
        expected += std::string(1, address) + "\t19200\tsensor\tsound\tсенсорный блок, отвечает\n";
    expected += "7\t1200\tindicator\tsound\tблок индикации, отвечает\n";
    EXPECT_EQ(output, expected);
    line.Signal(SIGTERM);
    EXPECT_EQ(line.Wait(10s), 0);
}

TEST(ScanTool, KalvioSimRefusesALineUnitItCannotPlay) {
    for (const char* unit : {"sensor:5:1200", "sensor:0:9600", "meter:5:9600", "sensor:5", "sensor:5:9600:late=x"}) {
        std::string output;
        EXPECT_EQ(ChildProcess::Run({KALVIO_SIM_PROGRAM, "line", unit}, output, 10s), 2) << unit << ": " << output;
    }
    for (const char* fault : {"--latency", "--corrupt", "--burst"}) {
        std::string output;
        EXPECT_EQ(ChildProcess::Run({KALVIO_SIM_PROGRAM, "line", fault, "0", "sensor:5:9600"}, output, 10s), 2)
            << fault << ": " << output;
    }
}

// The line as a field engineer has it: an RS-485 adapter that echoes, behind a USB
// latency timer. The scan lists the unit as it lists it on a clean line.
TEST(ScanTool, FindsAUnitBehindAnEchoingSlowHandingAdapter) {
    ChildProcess line({KALVIO_SIM_PROGRAM, "line", "--echo", "--latency", "16", "sensor:5:9600"});
    const std::string path = LinePath(line);
    ASSERT_FALSE(path.empty()) << line.Output();
    EXPECT_NE(line.Output().find("line: adapter echo, latency timer 16 ms"), std::string::npos) << line.Output();
    std::string output;
    EXPECT_EQ(RunScan({"--quiet", "--baud", "9600", "--to", "8", path}, output), 0);
    EXPECT_EQ(output, "5\t9600\tsensor\tsound\tсенсорный блок, отвечает\n");
    line.Signal(SIGTERM);
    EXPECT_EQ(line.Wait(10s), 0);
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
};

TEST(ScanTool, RefusesWhatItCannotScanWithStatusTwo) {
    const std::vector<UsageCase> cases{
        {"no port", {"--quiet"}},
        {"speed no unit uses", {"--baud", "38400", "/dev/null"}},
        {"address past 247", {"--to", "248", "/dev/null"}},
        {"range backwards", {"--from", "9", "--to", "3", "/dev/null"}},
        {"missing port", {"/nonexistent/ttyKALVIO"}},
    };
    for (const UsageCase& c : cases) {
        std::string output;
        EXPECT_EQ(RunScan(c.args, output), 2) << c.name << ": " << output;
    }
}

}  // namespace
}  // namespace kalvio::test
