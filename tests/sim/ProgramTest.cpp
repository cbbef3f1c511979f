// kalvio-sim as scripts and other tools start it: the documented command lines, its
// symlink, control socket, state file and clean exit.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "LinkSettings.h"
#include "RecordingMessageSink.h"
#include "RecordingSleeper.h"
#include "link/ComPort.h"
#include "link/TcpLink.h"
#include "model/IndicatorMap.h"
#include "model/SensorMap.h"

namespace kalvio::test {

using namespace link;
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace ind = kalvio::model::indicator;
namespace sensor = kalvio::model::sensor;

// A private place for links and sockets: the test program's own settings directory.
std::string Scratch(const std::string& name) { return std::string(std::getenv("KALVIO_CONFIG_HOME")) + "/" + name; }

// Binds to port 0 so that the kernel picks a free port, asks which one it was, and closes the
// socket so that the simulator can bind the port itself.
int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof sa;
    ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &length);
    ::close(fd);
    // The socket address holds the port in network byte order.
    return ntohs(sa.sin_port);
}

// A client of the control socket at `path`; -1 when it cannot connect.
int ConnectTo(const std::string& path) {
    // On success the descriptor belongs to the caller, who has to close it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un sa{};
    sa.sun_family = AF_UNIX;
    // snprintf stops at the size of sun_path and ends the string with a zero; a longer path would
    // be cut short.
    std::snprintf(sa.sun_path, sizeof sa.sun_path, "%s", path.c_str());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0) return fd;
    ::close(fd);
    return -1;
}

// Puts the program's path in front, as argv[0].
std::vector<std::string> Sim(std::vector<std::string> args) {
    args.insert(args.begin(), KALVIO_SIM_PROGRAM);
    return args;
}

class Program : public ::testing::Test {
protected:
    // Starts kalvio-sim and waits until it serves.
    void Start(const std::vector<std::string>& args) {
        child = std::make_unique<ChildProcess>(Sim(args));
        ASSERT_TRUE(child->Started());
        // Waiting for the ready line keeps a test from opening a link or socket that the new
        // process has not made yet.
        ASSERT_TRUE(child->WaitForOutput("kalvio-sim: ready", 10s)) << child->Output();
    }
    // Exit code 0 means that the program caught the signal and ended by itself; a process killed
    // by the signal would not have exited normally.
    void StopWith(int signal) {
        child->Signal(signal);
        EXPECT_EQ(child->Wait(10s), 0) << child->Output();
    }
    std::uint16_t ReadOverSerial(const std::string& port, int reg) {
        // Open takes no arguments, so the port and the unit address must be in the settings before
        // it is called.
        UseSerialLink(port, 1);
        CComPort link;
        EXPECT_EQ(link.Open(), 1);
        FrameBuffer reply{};
        EXPECT_EQ(link.ReadRegisters(reg, 1, reply), 1);
        // Closed before returning, so that the next link can open the same port.
        link.Close();
        return ReplyWord(reply, 0);
    }
    std::uint16_t ReadOverTcp(int port, int reg) {
        UseTcpLink(port, 1);
        CTcpLink link;
        EXPECT_EQ(link.Open(), 1);
        FrameBuffer reply{};
        EXPECT_EQ(link.ReadRegisters(reg, 1, reply), 1);
        link.Close();
        return ReplyWord(reply, 0);
    }

    RecordingSleeper sleeper;
    RecordingMessageSink messages;
    std::unique_ptr<ChildProcess> child;
};

TEST_F(Program, SensorOnAPseudoTerminalWithItsSymlink) {
    const std::string link = Scratch("kalvio-bs");
    Start({"sensor", "--unit", "1", "--pty", link});
    ASSERT_TRUE(fs::is_symlink(link));
    // The program prints the terminal device itself, so the test follows its symlink to know which
    // name to look for.
    EXPECT_NE(child->Output().find("rtu on " + fs::read_symlink(link).string()), std::string::npos);
    EXPECT_EQ(ReadOverSerial(link, sensor::kAddress), 1);
    StopWith(SIGINT);
    // symlink_status looks at the link itself. A plain exists would follow it, and a link left
    // dangling after the terminal is gone would pass for a removed one.
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

// "kalvio-sim line" plays a pulled USB adapter on SIGUSR1 and puts it back on SIGUSR2.
TEST_F(Program, LineAdapterPulledAndPutBackUnderTheSameSymlink) {
    const std::string link = Scratch("kalvio-line");
    Start({"line", "--pty", link, "sensor:1:9600"});
    child->Signal(SIGUSR1);
    // The signal is handled in the other process at its own pace; only after this message can the
    // symlink be expected to be gone.
    ASSERT_TRUE(child->WaitForOutput("adapter pulled", 10s)) << child->Output();
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    child->Signal(SIGUSR2);
    ASSERT_TRUE(child->WaitForOutput("adapter back", 10s)) << child->Output();
    ASSERT_TRUE(fs::is_symlink(link));
    // The same path serves again, and the unit behind it still answers at address 1.
    EXPECT_EQ(ReadOverSerial(link, sensor::kAddress), 1);
    StopWith(SIGTERM);
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

TEST_F(Program, SensorOnLoopbackTcp) {
    const int port = FreeLoopbackPort();
    Start({"sensor", "--unit", "1", "--tcp", "127.0.0.1:" + std::to_string(port)});
    EXPECT_EQ(ReadOverTcp(port, sensor::kThreshold2), 40);
    StopWith(SIGTERM);
}

TEST_F(Program, IndicatorOnBothTransportsAtOnce) {
    const std::string link = Scratch("kalvio-bi");
    const int port = FreeLoopbackPort();
    Start(
        {"indicator", "--units", "5,7,9", "--unit", "1", "--pty", link, "--tcp", "127.0.0.1:" + std::to_string(port)});
    // The three units asked for and the one at 25 make four entries; entry 3 is the last of them.
    EXPECT_EQ(ReadOverSerial(link, ind::kEntryCountRegister), 4);
    EXPECT_EQ(ReadOverTcp(port, ind::EntryRegister(3)), 25);
    StopWith(SIGTERM);
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

TEST_F(Program, StateFileKeepsWhatWasStored) {
    const std::string link = Scratch("kalvio-state-bs");
    const std::string state = Scratch("sensor.state");
    // The first run finds the default 40 and stores 12 and 34; the second is a new process that
    // can know them only from the state file.
    for (int run = 0; run < 2; ++run) {
        Start({"sensor", "--unit", "3", "--pty", link, "--baud", "19200", "--state", state});
        // The link must use the unit address and baud rate given to the simulator, neither of them
        // the default of the other tests.
        UseSerialLink(link, 3, 19200);
        CComPort port;
        ASSERT_EQ(port.Open(), 1);
        FrameBuffer reply{};
        ASSERT_EQ(port.ReadRegisters(sensor::kThreshold1, 2, reply), 1);
        if (run == 0) {
            EXPECT_EQ(ReplyWord(reply, 1), 40);
            const std::uint16_t thresholds[] = {12, 34};
            ASSERT_EQ(port.WriteAndStore(0, 2, thresholds), 1);
        } else {
            EXPECT_EQ(ReplyWord(reply, 0), 12);
            EXPECT_EQ(ReplyWord(reply, 1), 34);
        }
        port.Close();
        // Waits for the process to end, so the second run does not meet the first over the symlink
        // or the state file.
        StopWith(SIGTERM);
    }
}

TEST_F(Program, ControlSocketAndTrafficLog) {
    const std::string link = Scratch("kalvio-ctl-bs");
    const std::string control = Scratch("ctl.sock");
    const std::string log = Scratch("traffic.log");
    Start({"sensor", "--pty", link, "--control", control, "--log", log, "--fault", "slow 10"});

    const int fd = ConnectTo(control);
    ASSERT_GE(fd, 0);
    // All three commands go out in one write, and the replies must come back one line each, in the
    // same order. The unknown command gets an error and does not cost the client the earlier
    // answers.
    const std::string commands = "set 0 42\nget 0 2\nbogus\n";
    ASSERT_EQ(::write(fd, commands.data(), commands.size()), static_cast<ssize_t>(commands.size()));
    std::string replies;
    char buffer[256];
    // A stream socket may deliver the replies in pieces, so reading goes on until three lines are
    // in. A closed connection or an error ends the loop, and the comparison below reports what is
    // missing.
    while (std::count(replies.begin(), replies.end(), '\n') < 3) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        replies.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    EXPECT_EQ(replies, "ok\nok 42 40\nerror: unknown command: bogus (try help)\n");

    EXPECT_EQ(ReadOverSerial(link, sensor::kThreshold1), 42);
    StopWith(SIGTERM);
    // Read only after the process has ended, when everything it logged is in the file.
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(" rtu rx 01 03 00 00 00 01 84 0A"), std::string::npos) << text;
    // The reply carries two data bytes, and 00 2A is the 42 set over the control socket.
    EXPECT_NE(text.find(" rtu tx 01 03 02 00 2A"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(control));
}

// A control client that sends and never reads fills the socket both ways; the
// simulator must still end on SIGTERM and take its symlink and socket with it.
TEST_F(Program, EndsOnSigtermThoughAControlClientNeverReads) {
    const std::string link = Scratch("kalvio-deaf-bs");
    const std::string control = Scratch("deaf.sock");
    Start({"sensor", "--pty", link, "--control", control});
    const int fd = ConnectTo(control);
    ASSERT_GE(fd, 0);
    std::string commands;
    // 5000 bytes for each send, every line asking for a long reply.
    for (int i = 0; i < 1000; ++i) commands += "help\n";
    // Until the simulator no longer takes what is sent: it is then held by a reply
    // that no one reads.
    int refused = 0;
    for (int sent = 0; sent < 10000 && refused < 20; ++sent) {
        // MSG_DONTWAIT makes a full socket fail at once instead of blocking the test, and
        // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE. Twenty refusals with
        // 10 ms after each give the simulator some 200 ms to show that it is stuck. If it kept
        // taking data, the loop would end after 10000 sends and the assertion below would fail.
        if (::send(fd, commands.data(), commands.size(), MSG_DONTWAIT | MSG_NOSIGNAL) < 0) {
            ++refused;
            ::usleep(10000);
        }
    }
    ASSERT_EQ(refused, 20);
    child->Signal(SIGTERM);
    // The client stays connected during this wait, so its hanging up cannot be what frees the
    // simulator.
    EXPECT_EQ(child->Wait(5s), 0) << child->Output();
    ::close(fd);
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(control)));
}

TEST(ProgramArguments, RefusesWhatItMustNotDo) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Each command line must end with exit code 2 and name its reason. Run's ten-second limit
    // matters here, because a simulator that accepted the arguments would go on serving. The last
    // case points --pty at an ordinary file, which must not be replaced by a symlink.
    for (const auto& c : {Case{{"sensor", "--tcp", "0.0.0.0:1502"}, "not a loopback address"},
                          Case{{"indicator", "--tcp", "192.168.1.100:3456"}, "not a loopback address"},
                          Case{{"sensor", "--unit", "0"}, "--unit"}, Case{{"indicator", "--units", "5,x"}, "--units"},
                          Case{{"sensor", "--fault", "loud"}, "fault:"}, Case{{"gateway"}, "sensor or indicator"},
                          Case{{"sensor", "--pty", "/etc/hostname"}, "not a symlink"}}) {
        std::string output;
        EXPECT_EQ(ChildProcess::Run(Sim(c.args), output, 10s), 2) << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
    }
}

TEST(ProgramArguments, HelpExplainsEveryOption) {
    std::string output;
    ASSERT_EQ(ChildProcess::Run(Sim({"--help"}), output, 10s), 0);
    // Fault kinds are looked for as well as options, so the help text has to name them too.
    for (const char* word : {"--unit",    "--units", "--pty", "--tcp",  "--baud", "--state",   "--profile", "--fault",
                             "--control", "--stdin", "--log", "silent", "badcrc", "exception", "slow",      "split",
                             "wrongaddr", "garbage", "drop",  "hold",   "unplug", "every"})
        EXPECT_NE(output.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace kalvio::test
