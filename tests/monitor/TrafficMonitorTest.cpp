// The monitor window: frames of real exchanges decoded in order over both transports,
// pause, clear, save, and a burst the window keeps to its ring.
#include <filesystem>
#include <fstream>
#include <thread>

#include "ConsoleFixture.h"
#include "LinkFixture.h"
#include "NamedCase.h"
#include "link/ComPort.h"
#include "link/TcpLink.h"
#include "link/TrafficTap.h"
#include "monitor/TrafficMonitor.h"
#include "resources/ids/TrafficMonitorIds.h"

namespace kalvio::test {
namespace {

using monitor::CTrafficMonitor;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace ids::traffic_monitor;
namespace script = ui::script;

// The numbers are the column indexes passed to Cell, so the order here has to follow the order of
// the columns in the window.
enum Column { kTime, kDirection, kTransport, kBytes, kDecoded };
const std::string kAsk = "адрес 1, функция 3, регистр 0, количество 2";

std::vector<std::string> ColumnOf(ui::Dialog& d, int column) {
    std::vector<std::string> out;
    for (int r = 0; r < d.RowCount(kList); ++r) out.push_back(d.Cell(kList, r, column));
    return out;
}

// A unit played by a register bank on either transport, and an open link to it.
class MonitorTest : public ConsoleTest {
protected:
    // Call it before the dialog runs: Read uses `link` without asking whether it is there. The
    // peer comes up first because its port or path goes into the settings, and the link is made
    // after those are set.
    void Serve(bool tcp) {
        bank = std::make_unique<RegisterBank>(tcp);
        bank->Set(0, 11);
        bank->Set(1, 12);
        if (tcp) {
            tcpPeer = std::make_unique<ScriptedTcpPeer>(bank->AsResponder());
            UseTcpLink(tcpPeer->Port());
            link = std::make_unique<CTcpLink>();
        } else {
            rtuPeer = std::make_unique<ScriptedRtuPeer>(bank->AsResponder());
            UseSerialLink(rtuPeer->Path());
            link = std::make_unique<CComPort>();
        }
    }
    // Closes the link while the peer still lives, since this body runs before any member is
    // destroyed. A test that never called Serve has no link to close.
    ~MonitorTest() override {
        if (link) link->Close();
    }
    // The step runs later, inside RunModal, so the numbers are captured by value. The reply and
    // the result are dropped, as the tests look at what the monitor recorded; a read that fails is
    // as good a step as one that works.
    ui::Step Read(int first, int count) {
        return script::Do([this, first, count](ui::Dialog&) {
            FrameBuffer reply{};
            link->ReadRegisters(first, count, reply);
        });
    }

    // Members are destroyed in reverse order, link first and bank last, so the bank outlives the
    // peers that answer from it.
    std::unique_ptr<RegisterBank> bank;
    std::unique_ptr<ScriptedRtuPeer> rtuPeer;
    std::unique_ptr<ScriptedTcpPeer> tcpPeer;
    std::unique_ptr<CConnect> link;
};

struct ExchangeCase : NamedCase {
    bool tcp;
    std::optional<Misbehaviour> fault;  // of the read of register 0
    // An empty `bytes` means the raw bytes are not compared for that case.
    std::vector<std::string> directions, transports, bytes, decoded;
};

class MonitorShows : public MonitorTest, public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(MonitorShows, TheFramesOfAnExchangeDecodedInOrder) {
    const auto c = GetParam();
    Serve(c.tcp);
    if (c.fault) bank->Misbehave(0, *c.fault);
    std::vector<std::string> directions, transports, bytes, decoded, times;
    // The read finishes inside its step, and the timer then brings the recorded frames into the
    // list. The columns have to be copied while the dialog is open; they are compared once
    // RunModal has returned.
    backend.OnOpen(kTemplate, {Read(0, 2), script::FireTimer(kRefreshTimer), script::Do([&](ui::Dialog& d) {
                                   directions = ColumnOf(d, kDirection);
                                   transports = ColumnOf(d, kTransport);
                                   bytes = ColumnOf(d, kBytes);
                                   decoded = ColumnOf(d, kDecoded);
                                   times = ColumnOf(d, kTime);
                               }),
                               script::Click(ui::kIdCancel)});
    CTrafficMonitor().RunModal();
    EXPECT_EQ(directions, c.directions);
    EXPECT_EQ(transports, c.transports);
    EXPECT_EQ(decoded, c.decoded);
    if (!c.bytes.empty()) {
        EXPECT_EQ(bytes, c.bytes);
    }
    for (const auto& t : times) EXPECT_EQ(t.size(), std::string("12:34:56.789").size()) << t;
    EXPECT_FALSE(link::Traffic().Listening()) << "closed, the monitor costs the links nothing";
}

// The serial link tries four times on a reply that is not valid; every attempt shows.
std::vector<std::string> FourTimes(const std::vector<std::string>& pair) {
    // Copies the pair whole, so TX, RX becomes eight rows that still alternate. The cases use it
    // for the serial exception and CRC error; over TCP an exception shows once, and silence shows
    // a single pair on either transport.
    std::vector<std::string> out;
    for (int i = 0; i < 4; ++i) out.insert(out.end(), pair.begin(), pair.end());
    return out;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, MonitorShows, ::testing::Values(
    ExchangeCase{{"Rtu"}, false, std::nullopt, {"TX", "RX"}, {"RTU", "RTU"},
                 {"01 03 00 00 00 02 C4 0B", "01 03 04 00 0B 00 0C 8B F4"}, {kAsk, "адрес 1, функция 3, значения 11 12"}},
    ExchangeCase{{"Tcp"}, true, std::nullopt, {"TX", "RX"}, {"TCP", "TCP"},
                 {"00 00 00 00 00 06 01 03 00 00 00 02", "00 00 00 00 00 07 01 03 04 00 0B 00 0C"},
                 {kAsk, "адрес 1, функция 3, значения 11 12"}},
    ExchangeCase{{"RtuException"}, false, Misbehaviour::Exception, FourTimes({"TX", "RX"}), FourTimes({"RTU", "RTU"}), {},
                 FourTimes({kAsk, "адрес 1, функция 3, код исключения 2"})},
    ExchangeCase{{"TcpException"}, true, Misbehaviour::Exception, {"TX", "RX"}, {"TCP", "TCP"}, {},
                 {kAsk, "адрес 1, функция 3, код исключения 2"}},
    ExchangeCase{{"RtuNoAnswer"}, false, Misbehaviour::Silent, {"TX", "RX"}, {"RTU", "RTU"}, {"01 03 00 00 00 02 C4 0B", ""},
                 {kAsk, "нет ответа"}},
    ExchangeCase{{"TcpNoAnswer"}, true, Misbehaviour::Silent, {"TX", "RX"}, {"TCP", "TCP"}, {}, {kAsk, "нет ответа"}},
    ExchangeCase{{"RtuCrcError"}, false, Misbehaviour::BadCrc, FourTimes({"TX", "RX"}), FourTimes({"RTU", "RTU"}), {},
                 FourTimes({kAsk, "адрес 1, ошибка CRC"})}),
    kCaseName);
// clang-format on

// A reply that comes after the link gave up is thrown away before the next request,
// and the monitor says so.
TEST_F(MonitorTest, ALateSerialReplyShowsAsDropped) {
    Serve(false);
    auto answer = bank->AsResponder();
    std::atomic<int> asked{0};
    // Wraps the bank's own answer and changes nothing but the delay, and that for the first
    // request alone.
    rtuPeer->SetResponder([&](const Bytes& request) {
        PeerReply reply = answer(request);
        if (asked++ == 0) reply.delay = std::chrono::milliseconds(2600);  // past the link's 2 s for a first byte
        return reply;
    });
    std::vector<std::string> decoded;
    // The first read gives up after 2 s and its reply is due at about 2.6 s, so the 2 s pause lets
    // it arrive before the second read, which finds it waiting. The 9 bytes are address, function,
    // byte count, four bytes of data and two of CRC.
    backend.OnOpen(kTemplate,
                   {Read(0, 2), script::Do([](ui::Dialog&) { std::this_thread::sleep_for(std::chrono::seconds(2)); }),
                    Read(0, 2), script::FireTimer(kRefreshTimer),
                    script::Do([&](ui::Dialog& d) { decoded = ColumnOf(d, kDecoded); }), script::Click(ui::kIdCancel)});
    CTrafficMonitor().RunModal();
    EXPECT_THAT(decoded, ElementsAre(kAsk, "нет ответа", "опоздавший ответ отброшен, 9 байт", kAsk,
                                     "адрес 1, функция 3, значения 11 12"));
}

TEST_F(MonitorTest, PauseHoldsTheViewAndClearEmptiesIt) {
    Serve(false);
    std::vector<int> rows;
    std::string pauseText;
    const auto count = [&] { return script::Do([&](ui::Dialog& d) { rows.push_back(d.RowCount(kList)); }); };
    backend.OnOpen(kTemplate, {script::Click(kPause), script::Do([&](ui::Dialog& d) { pauseText = d.Text(kPause); }),
                               Read(0, 1), script::FireTimer(kRefreshTimer), count(), script::Click(kPause),
                               count(),  // what came while paused shows at once
                               script::Click(kClear), count(), script::FireTimer(kRefreshTimer), count(), Read(0, 1),
                               script::FireTimer(kRefreshTimer), count(), script::Click(ui::kIdCancel)});
    CTrafficMonitor().RunModal();
    EXPECT_EQ(pauseText, CTrafficMonitor::kResumeText);
    // In order: 0 while paused though the timer fired, 2 on resuming without a timer, 0 after
    // Clear, 0 again after a refresh, which brings no cleared frame back, and 2 for the next read.
    EXPECT_EQ(rows, (std::vector<int>{0, 2, 0, 0, 2}));
}

TEST_F(MonitorTest, SavesWhatTheListShowsAndSaysWhenItCannot) {
    Serve(false);
    // The process number keeps runs side by side out of each other's folder, which matters because
    // the files in it are counted below.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kalvio-monitor-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "traffic.txt").string();
    // Nothing creates the folder "missing", so the second save has nowhere to write.
    const std::string nowhere = (dir / "missing" / "traffic.txt").string();
    std::vector<std::string> shown;
    backend.OnOpen(kTemplate,
                   {Read(0, 2), script::FireTimer(kRefreshTimer), script::Do([&](ui::Dialog& d) {
                        // A frame's time is known only once it is shown, so the expected line
                        // starts from the list's own cell. The fixed TX suits row 0, the line
                        // compared whole below.
                        for (int r = 0; r < d.RowCount(kList); ++r)
                            shown.push_back(d.Cell(kList, r, kTime) + "\tTX\tRTU\t" + d.Cell(kList, r, kBytes));
                    }),
                    script::Type(kFileField, file), script::Click(kSave), script::Type(kFileField, nowhere),
                    script::Click(kSave), script::Click(ui::kIdCancel)});
    CTrafficMonitor().RunModal();
    // The byte-order mark, then lines ended by CR LF (TrafficFileTest has the bytes).
    std::ifstream in(file, std::ios::binary);
    // Taking the mark off first leaves the first line to begin with its time. The file is open in
    // binary, so getline removes the LF and the CR stays to be checked.
    std::string mark(3, '\0');
    in.read(mark.data(), 3);
    EXPECT_EQ(mark, "\xEF\xBB\xBF");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        EXPECT_EQ(line.back(), '\r') << line;
        line.pop_back();
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], shown[0] + "\tадрес 1, функция 3, регистр 0, количество 2");
    EXPECT_NE(lines[1].find("\tRX\tRTU\t01 03 04 00 0B 00 0C 8B F4\tадрес 1, функция 3, значения 11 12"),
              std::string::npos);
    const auto messages = backend.MessageTexts();
    ASSERT_EQ(messages.size(), 2u);
    const std::string capture = (dir / "traffic.pcapng").string();
    EXPECT_EQ(messages[0], CTrafficMonitor::kSaved + file + CTrafficMonitor::kCaptureSaved + capture);
    // rfind from position 0 tests for a prefix; the reason given after the colon is left open.
    EXPECT_EQ(messages[1].rfind(CTrafficMonitor::kNotSaved + nowhere + ": ", 0), 0u) << messages[1];
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2)
        << "the text and the capture, no temporary file left behind";
    EXPECT_TRUE(std::filesystem::is_regular_file(capture));
    std::filesystem::remove_all(dir);
}

// The capture's name is taken (here by a folder): the text is saved, the user is told the
// capture is not, and no half capture is left.
TEST_F(MonitorTest, SaysWhenTheCaptureCannotBeSaved) {
    Serve(true);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kalvio-capture-" + std::to_string(::getpid()));
    const std::filesystem::path capture = dir / "traffic.pcapng";
    // Creating the subfolder makes traffic.pcapng itself a folder, and one that is not empty, so
    // neither opening it for writing nor a plain remove of it can succeed.
    std::filesystem::create_directories(capture / "taken");
    const std::string file = (dir / "traffic.txt").string();
    std::string shown;
    backend.OnOpen(kTemplate,
                   {Read(0, 2), script::FireTimer(kRefreshTimer), script::Type(kFileField, file), script::Click(kSave),
                    script::Do([&](ui::Dialog& d) { shown = d.Text(kCaptureText); }), script::Click(ui::kIdCancel)});
    CTrafficMonitor().RunModal();
    const auto messages = backend.MessageTexts();
    // One message in all: the notice of the failed capture stands in place of the one for a
    // completed save.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind(CTrafficMonitor::kNotSaved + capture.string() + ": ", 0), 0u) << messages[0];
    EXPECT_EQ(shown, "") << "the window names no capture that was not saved";
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    // The two are the text and the folder in the capture's way; the iterator does not go down into
    // that folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2) << "no temporary file left behind";
    std::filesystem::remove_all(dir);
}

// A link thread pours out ten rings' worth while the window refreshes: the link never
// waits for the window, and the list never holds more than the ring.
TEST_F(MonitorTest, ABurstNeverGrowsTheListPastTheRing) {
    constexpr std::uint32_t kBurst = 100000;
    std::thread burst;
    std::vector<int> rows;
    std::string last;
    const auto refresh = [&] {
        return script::Do([&](ui::Dialog& d) {
            // Refresh and count share one step, so the number is the list's size directly after a
            // refresh.
            d.DeliverTimer(kRefreshTimer);
            rows.push_back(d.RowCount(kList));
        });
    };
    std::vector<ui::Step> steps{script::Do([&](ui::Dialog&) {
        // The thread starts with the dialog open and is kept in a variable outside, as a later
        // step has to join it; destroying a thread not yet joined would end the program.
        burst = std::thread([] {
            for (std::uint32_t n = 0; n < kBurst; ++n) {
                // A frame carries its own number, high byte first: the last, 99 999, is 0x01869F.
                const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 8),
                                               static_cast<std::uint8_t>(n)};
                link::Traffic().Record(link::TrafficFrame::Direction::Received, link::TrafficFrame::Transport::Tcp,
                                       bytes, 3);
            }
        });
    })};
    // These refreshes may fall during the burst, so their counts can be anything up to the ring
    // size.
    for (int i = 0; i < 20; ++i) steps.push_back(refresh());
    // Joining before the last refresh makes its result certain: nothing more is recorded, so the
    // list must be full and end with the last frame.
    steps.push_back(script::Do([&](ui::Dialog&) { burst.join(); }));
    steps.push_back(refresh());
    steps.push_back(script::Do([&](ui::Dialog& d) { last = d.Cell(kList, d.RowCount(kList) - 1, kBytes); }));
    steps.push_back(script::Click(ui::kIdCancel));
    backend.OnOpen(kTemplate, steps);
    CTrafficMonitor().RunModal();
    for (int n : rows) EXPECT_LE(n, static_cast<int>(link::TrafficTap::kRingSize));
    EXPECT_EQ(rows.back(), static_cast<int>(link::TrafficTap::kRingSize));
    EXPECT_EQ(last, "01 86 9F") << "the newest frame, number 99 999, is the last row";
}

}  // namespace
}  // namespace kalvio::test
