// kalvio-scan as a script meets it.
#include <gtest/gtest.h>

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
