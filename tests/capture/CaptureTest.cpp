// The capture the monitor saves beside its text file, and the one kalvio-sim logs, as
// tshark reads them: one session over each transport, every frame Modbus, none
// malformed, functions, registers and values as they went over the wire.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "ChildProcess.h"
#include "ConsoleFixture.h"
#include "LinkSettings.h"
#include "NamedCase.h"
#include "link/ComPort.h"
#include "link/TcpLink.h"
#include "monitor/Capture.h"
#include "monitor/TrafficMonitor.h"
#include "resources/ids/TrafficMonitorIds.h"

namespace kalvio::test {
namespace {

using namespace std::chrono_literals;
using namespace ids::traffic_monitor;
using monitor::CTrafficMonitor;
namespace fs = std::filesystem;
namespace script = ui::script;

// The test program's own settings directory, made private by its main.
fs::path Scratch() { return std::getenv("KALVIO_CONFIG_HOME"); }

// Found on the PATH, or empty.
std::string Tshark() {
    std::stringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string folder; std::getline(path, folder, ':');)
        if (!folder.empty() && ::access((fs::path(folder) / "tshark").c_str(), X_OK) == 0)
            return (fs::path(folder) / "tshark").string();
    return "";
}

double SecondsNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

// tshark's reading of `file`: one line per frame, the fields tab-separated; `filter`
// keeps only the frames it matches.
std::vector<std::string> Read(const std::string& file, const std::vector<std::string>& fields,
                              const std::string& filter = {}) {
    std::vector<std::string> argv{Tshark(), "-n", "-r", file, "-T", "fields"};
    for (const std::string& field : fields) argv.insert(argv.end(), {"-e", field});
    if (!filter.empty()) argv.insert(argv.end(), {"-Y", filter});
    std::string output;
    EXPECT_EQ(ChildProcess::Run(argv, output, 60s), 0) << output;
    std::vector<std::string> lines;
    for (const std::string& line : Lines(output))
        if (line.find("Running as user") == std::string::npos) lines.push_back(line);
    return lines;
}

// What a Modbus frame says: function, first register and count, the registers and values.
const std::vector<std::string> kModbus{"modbus.func_code", "modbus.reference_num", "modbus.word_cnt",
                                       "modbus.regnum16",  "modbus.regval_uint16", "modbus.exception_code"};

struct SessionCase : NamedCase {
    bool tcp;
    std::string protocol;  // as tshark names the frames
};

class Capture : public ConsoleTest, public ::testing::WithParamInterface<SessionCase> {
protected:
    void SetUp() override { ASSERT_FALSE(Tshark().empty()) << "tshark is missing: install Debian's package tshark"; }

    // kalvio-sim on the case's transport, logging its capture to `simCapture`.
    void StartUnit(bool tcp) {
        std::vector<std::string> argv{KALVIO_SIM_PROGRAM, "sensor", "--unit", "1", "--log", simCapture};
        if (tcp)
            argv.insert(argv.end(), {"--tcp", "127.0.0.1:0"});
        else
            argv.insert(argv.end(), {"--pty", (Scratch() / "capture-bs").string()});
        unit = std::make_unique<ChildProcess>(argv);
        ASSERT_TRUE(unit->WaitForOutput("kalvio-sim: ready", 10s)) << unit->Output();
        if (tcp) {
            const std::string said = "tcp on 127.0.0.1:";
            const std::size_t at = unit->Output().find(said);
            ASSERT_NE(at, std::string::npos) << unit->Output();
            UseTcpLink(std::atoi(unit->Output().c_str() + at + said.size()));
            link = std::make_unique<CTcpLink>();
        } else {
            UseSerialLink((Scratch() / "capture-bs").string());
            link = std::make_unique<CComPort>();
        }
    }
    void TearDown() override {
        if (link) link->Close();
        if (unit) {
            unit->Signal(SIGINT);
            EXPECT_EQ(unit->Wait(10s), 0) << unit->Output();
        }
        fs::remove(text);
        fs::remove(capture);
        fs::remove(simCapture);
    }

    const std::string text = (Scratch() / "session.txt").string();
    const std::string capture = (Scratch() / "session.pcapng").string();
    const std::string simCapture = (Scratch() / "sim.pcapng").string();
    std::unique_ptr<ChildProcess> unit;
    std::unique_ptr<CConnect> link;
};

TEST_P(Capture, ASavedSessionDissectsAsModbusAsSent) {
    const SessionCase c = GetParam();
    StartUnit(c.tcp);
    ASSERT_TRUE(link);
    const std::uint16_t thresholds[] = {12, 34};
    std::string captureShown;
    const double began = SecondsNow();
    backend.OnOpen(kTemplate, {script::Do([&](ui::Dialog&) {
                                   FrameBuffer reply{};
                                   EXPECT_EQ(link->WriteRegisters(0, 2, thresholds), 1);
                                   EXPECT_EQ(link->ReadRegisters(0, 2, reply), 1);
                               }),
                               script::FireTimer(kRefreshTimer), script::Type(kFileField, text), script::Click(kSave),
                               script::Do([&](ui::Dialog& d) { captureShown = d.Text(kCaptureText); }),
                               script::Click(ui::kIdCancel)});
    CTrafficMonitor().RunModal();
    const double ended = SecondsNow();
    link->Close();
    unit->Signal(SIGINT);
    ASSERT_EQ(unit->Wait(10s), 0) << unit->Output();
    unit.reset();

    EXPECT_EQ(captureShown, CTrafficMonitor::kCaptureShown + capture) << "the window says where the capture went";
    // The request, then the unit's reply: write 12 and 34 from register 0, read them back.
    const std::vector<std::string> expected{"16\t0\t2\t0,1\t12,34\t", "16\t0\t2\t\t\t", "3\t0\t2\t\t\t",
                                            "3\t\t\t0,1\t12,34\t"};
    for (const std::string& file : {capture, simCapture}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(Read(file, kModbus), expected);
        EXPECT_EQ(Read(file, {"_ws.col.Protocol"}), std::vector<std::string>(expected.size(), c.protocol));
        EXPECT_EQ(Read(file, {"frame.number"}, "!modbus || _ws.malformed || _ws.expert.severity >= warning"),
                  std::vector<std::string>{});
        // Stamped with the wall clock of the session, in order (the text stamps whole
        // milliseconds, so a margin of one).
        double last = began - 0.001;
        for (const std::string& stamp : Read(file, {"frame.time_epoch"})) {
            const double at = std::stod(stamp);
            EXPECT_GE(at, last) << stamp;
            EXPECT_LE(at, ended + 0.001) << stamp;
            last = at;
        }
    }
    // Who sent each frame, as the tool saw it and as the unit did.
    EXPECT_EQ(Read(capture, {"frame.p2p_dir"}), (std::vector<std::string>{"0", "1", "0", "1"}));
    EXPECT_EQ(Read(simCapture, {"frame.p2p_dir"}), (std::vector<std::string>{"1", "0", "1", "0"}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Capture, ::testing::Values(
    SessionCase{{"Rtu"}, false, "Modbus RTU"},
    SessionCase{{"Tcp"}, true, "Modbus/TCP"}),
    kCaseName);
// clang-format on

}  // namespace
}  // namespace kalvio::test
