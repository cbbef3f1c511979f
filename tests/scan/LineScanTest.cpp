// Scans of a simulated line with several units, each at its own address and speed.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "NamedCase.h"
#include "link/LinkMessages.h"
#include "scan/LineScan.h"
#include "sim/SharedLine.h"

namespace kalvio::test {
namespace {

using scan::Found;
using scan::UnitKind;
using Kind = sim::Simulator::Kind;

// What a scan reported, comparable as a set.
using Report = std::tuple<int, int, UnitKind, Found::Answer, int>;

class Recorder : public scan::ScanObserver {
public:
    void Progress(int done, int total, int) override {
        lastDone = done;
        this->total = total;
        if (stopAt > 0 && done >= stopAt) run = false;
    }
    void Heard(const Found& f) override { heard.insert({f.address, f.baud, f.kind, f.answer, f.askedAddress}); }

    std::atomic<bool> run{true};
    int stopAt = 0;
    int lastDone = 0;
    int total = 0;
    std::set<Report> heard;
};

class LineScan : public ::testing::Test {
protected:
    void Place(Kind kind, int address, int baud) {
        std::string error;
        ASSERT_TRUE(line_.Add({kind, address, baud}, &error)) << error;
    }
    std::string Serve() {
        std::string error;
        const std::string path = line_.StartPty({}, &error, lineFaults_);
        EXPECT_FALSE(path.empty()) << error;
        return path;
    }
    scan::ScanResult Scan(const std::vector<int>& speeds, int first, int last) {
        return scan::ScanLine({Serve(), speeds, first, last}, recorder_.run, recorder_);
    }

    sim::SharedLine line_;
    sim::LineFaults lineFaults_;
    Recorder recorder_;
};

TEST_F(LineScan, FindsEveryUnitAtItsOwnSpeedAndNoneElsewhere) {
    Place(Kind::Sensor, 5, 9600);
    Place(Kind::Indicator, 7, 19200);
    Place(Kind::Sensor, 20, 4800);
    Place(Kind::Indicator, 33, 1200);
    Place(Kind::Sensor, 12, 9600);
    line_.UnitAt(4).Control("fault slow 60");  // answers well after the quick look's wait
    // Answers after the quick look, but no later than a unit behind a USB adapter does.
    Place(Kind::Sensor, 25, 19200);
    line_.UnitAt(5).Control("fault slow 12");

    const scan::ScanResult result = Scan({9600, 19200, 4800, 1200}, 1, 40);

    EXPECT_TRUE(result.opened);
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(recorder_.lastDone, 160);
    EXPECT_EQ(recorder_.heard, (std::set<Report>{{5, 9600, UnitKind::Sensor, Found::Answer::Sound, 0},
                                                 {12, 9600, UnitKind::Sensor, Found::Answer::Late, 0},
                                                 {7, 19200, UnitKind::Indicator, Found::Answer::Sound, 0},
                                                 {25, 19200, UnitKind::Sensor, Found::Answer::Sound, 0},
                                                 {20, 4800, UnitKind::Sensor, Found::Answer::Sound, 0},
                                                 {33, 1200, UnitKind::Indicator, Found::Answer::Sound, 0}}));
    EXPECT_EQ(result.found.size(), recorder_.heard.size());
}

// Units that end a frame at 3.5 characters of silence, as RTU units do: a request that
// follows a neighbour's reply too soon, or a silent address's request too soon, runs
// into the frame before it and goes unanswered. Every sound unit answers in time.
TEST_F(LineScan, FindsNeighboursAndSlowLinesOfUnitsThatFrameBySilence) {
    for (int address = 1; address <= 6; ++address) Place(Kind::Sensor, address, 19200);
    Place(Kind::Indicator, 7, 1200);
    Place(Kind::Indicator, 8, 2400);
    Place(Kind::Sensor, 9, 4800);

    // 19200 last: its first request follows a change of the line's speed.
    Scan({4800, 2400, 1200, 19200}, 1, 10);

    std::set<Report> expected;
    for (int address = 1; address <= 6; ++address)
        expected.insert({address, 19200, UnitKind::Sensor, Found::Answer::Sound, 0});
    expected.insert({7, 1200, UnitKind::Indicator, Found::Answer::Sound, 0});
    expected.insert({8, 2400, UnitKind::Indicator, Found::Answer::Sound, 0});
    expected.insert({9, 4800, UnitKind::Sensor, Found::Answer::Sound, 0});
    EXPECT_EQ(recorder_.heard, expected);
}

TEST_F(LineScan, ReportsCorruptAndMisaddressedAnswersAsDoubtful) {
    Place(Kind::Sensor, 5, 9600);
    Place(Kind::Sensor, 9, 9600);
    line_.UnitAt(0).Control("fault badcrc");
    line_.UnitAt(1).Control("fault wrongaddr 11");

    Scan({9600}, 1, 15);

    EXPECT_EQ(recorder_.heard, (std::set<Report>{{5, 9600, UnitKind::Other, Found::Answer::CrcErrors, 0},
                                                 {11, 9600, UnitKind::Other, Found::Answer::OtherAddress, 9}}));
}

TEST_F(LineScan, TellsASensorUnitWhoseThresholdLooksLikeAnIndicatorRecordByItsRegisterSpace) {
    Place(Kind::Sensor, 5, 9600);
    Place(Kind::Indicator, 6, 9600);
    // Threshold 1 equal to the address and threshold 2 the indicator unit's index of 9600.
    line_.UnitAt(0).SetRegister(0, 5);
    line_.UnitAt(0).SetRegister(1, 3);
    // An indicator unit whose lower-line speed and scan period read like a sensor record.
    line_.UnitAt(1).SetRegister(2, 6);
    line_.UnitAt(1).SetRegister(3, 1);

    Scan({9600}, 4, 7);

    EXPECT_EQ(recorder_.heard, (std::set<Report>{{5, 9600, UnitKind::Sensor, Found::Answer::Sound, 0},
                                                 {6, 9600, UnitKind::Indicator, Found::Answer::Sound, 0}}));
}

// The lines of the field: each finds the units there are, as the console can poll them,
// and no doubtful line at an empty address.
struct FieldLineCase : NamedCase {
    sim::LineFaults line;
    const char* slowFault;  // of the unit at 9, or nullptr
    Found::Answer at9;
};

class FieldLineScan : public LineScan, public ::testing::WithParamInterface<FieldLineCase> {};

TEST_P(FieldLineScan, FindsTheUnitsAndNothingElse) {
    const FieldLineCase& c = GetParam();
    Place(Kind::Sensor, 3, 9600);
    Place(Kind::Sensor, 4, 9600);
    Place(Kind::Sensor, 9, 9600);
    if (c.slowFault) line_.UnitAt(2).Control(c.slowFault);
    lineFaults_ = c.line;

    Scan({9600}, 1, 14);

    EXPECT_EQ(recorder_.heard, (std::set<Report>{{3, 9600, UnitKind::Sensor, Found::Answer::Sound, 0},
                                                 {4, 9600, UnitKind::Sensor, Found::Answer::Sound, 0},
                                                 {9, 9600, UnitKind::Sensor, c.at9, 0}}));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FieldLineScan,
    ::testing::Values(
        FieldLineCase{{"EchoingAdapter"}, {.echo = true}, nullptr, Found::Answer::Sound},
        FieldLineCase{{"LatencyTimer16ms"}, {.latencyMs = 16}, nullptr, Found::Answer::Sound},
        FieldLineCase{{"EchoBehindLatencyTimer"}, {.echo = true, .latencyMs = 16}, nullptr, Found::Answer::Sound},
        // Late, as the console can still poll it.
        FieldLineCase{{"UnitAnsweringAfterOneSecond"}, {}, "fault slow 1000", Found::Answer::Late},
        FieldLineCase{{"CorruptedBytes"}, {.corruptOneIn = 120, .seed = 3}, nullptr, Found::Answer::Sound},
        FieldLineCase{{"NoiseBursts"}, {.burstBytes = 10, .burstEveryMs = 150}, nullptr, Found::Answer::Sound}),
    kCaseName);

TEST_F(LineScan, StopsSoonAfterTheFlagIsCleared) {
    recorder_.stopAt = 3;
    const scan::ScanResult result = Scan({1200, 2400}, 1, 247);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(recorder_.lastDone, 3);
    EXPECT_EQ(recorder_.total, 494);
}

TEST_F(LineScan, EndsWithTheLinksWordsWhenThePortGoesAwayMidScan) {
    // An adapter pulled after the third address: the line's far end goes away.
    class Unplugging : public Recorder {
    public:
        explicit Unplugging(sim::SharedLine& line) : line_(line) {}
        void Progress(int done, int total, int baud) override {
            Recorder::Progress(done, total, baud);
            if (done == 3) line_.Stop();
        }

    private:
        sim::SharedLine& line_;
    } unplugging(line_);
    Place(Kind::Sensor, 100, 9600);
    const std::string path = Serve();
    const scan::ScanResult result = scan::ScanLine({path, {9600, 19200}, 1, 247}, unplugging.run, unplugging);
    EXPECT_EQ(result.error, link::link_text::PortMissing(path));
    EXPECT_EQ(unplugging.lastDone, 3);
    EXPECT_FALSE(result.stopped);
}

TEST(LineScanPort, AMissingPortIsReportedAsTheLinkReportsIt) {
    std::atomic<bool> run{true};
    Recorder recorder;
    const scan::ScanResult result = scan::ScanLine({"/nonexistent/ttyKALVIO", {9600}, 1, 247}, run, recorder);
    EXPECT_FALSE(result.opened);
    EXPECT_EQ(result.error, link::link_text::PortMissing("/nonexistent/ttyKALVIO"));
    EXPECT_TRUE(recorder.heard.empty());
}

}  // namespace
}  // namespace kalvio::test
