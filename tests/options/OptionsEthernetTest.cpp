// The Ethernet options: their rules, the exact traffic on the simulator over both
// transports, and the settings before and after, also when a step fails.
#include <algorithm>

#include "resources/ids/EthernetOptionsIds.h"
#include "RecordingRecorder.h"
#include "ScriptedIndicator.h"
#include "SimTraffic.h"
#include "link/LinkMessages.h"
#include "options/OptionsEthernet.h"

namespace kalvio::test {

using kalvio::options::COptionsEthernet;
namespace {

using sim::Simulator;
using ::testing::IsEmpty;
using namespace ids::ethernet_options;
namespace script = ui::script;

// Types the port and the address and presses "Применить"; then "Отменить" for a dialog
// that is to stay open.
int RunEthernet(ui::ScriptedBackend& backend, CConnect* link, const std::string& port,
                const std::string& address = "192.168.1.100", bool staysOpen = false,
                journal::Recorder* record = nullptr) {
    std::vector<ui::Step> steps = {script::Type(kPortField, port), script::Type(kAddress, address),
                                   script::Click(kApply)};
    // A refused entry leaves the dialog open, so the script needs this press for RunModal to
    // return, with ui::kIdCancel. A dialog that closes by itself takes no further press.
    if (staysOpen) steps.push_back(script::Click(ui::kIdCancel));
    backend.OnOpen(kTemplate, steps);
    COptionsEthernet dialog(link);
    dialog.record = record;
    return dialog.RunModal();
}

// Address before port, the order in which the dialog records them; used for the values as found
// and for the new ones.
std::vector<journal::Value> AddressAndPort(const char* address, const char* port) {
    return {{COptionsEthernet::kAddressName, address}, {COptionsEthernet::kPortName, port}};
}
const journal::Change kFactoryNetwork{
    COptionsEthernet::kProcedure,
    {},
    {{COptionsEthernet::kMaskName, "255.255.248.0"}, {COptionsEthernet::kGatewayName, "192.168.1.100"}}};

// An empty part counts as 0 and missing parts at the end are filled with 0, so "10..1" becomes 10,
// 0, 1, 0 and an empty text four zeros. A part above 255, a fifth part or a letter makes the whole
// address unreadable and gives nullopt, with no partial result.
TEST(Ipv4, ReadsWhatTheAddressControlGives) {
    EXPECT_EQ(options::ParseIpv4("10.0.0.7"), (options::Ipv4Words{10, 0, 0, 7}));
    EXPECT_EQ(options::ParseIpv4("10..1"), (options::Ipv4Words{10, 0, 1, 0}));
    EXPECT_EQ(options::ParseIpv4(""), (options::Ipv4Words{0, 0, 0, 0}));
    EXPECT_EQ(options::ParseIpv4("256.0.0.1"), std::nullopt);
    EXPECT_EQ(options::ParseIpv4("1.2.3.4.5"), std::nullopt);
    EXPECT_EQ(options::ParseIpv4("1.2.x.4"), std::nullopt);
}

class EthernetTest : public ConsoleTest {};

TEST_F(EthernetTest, OpensWithTheFactoryValues) {
    backend.OnOpen(kTemplate, {script::Escape()});
    COptionsEthernet dialog(nullptr);
    dialog.RunModal();
    EXPECT_EQ(dialog.Text(kAddress), "192.168.1.100");
    EXPECT_EQ(dialog.Text(kMask), "255.255.248.0");
    EXPECT_EQ(dialog.Text(kGateway), "192.168.1.100");
    EXPECT_EQ(dialog.Text(kPortField), "3456");
    EXPECT_EQ(dialog.Focus(), kPortField);
}

struct PortCase : NamedCase {
    const char* port;
    const char* address;
    const char* message;  // nullptr: accepted, and without a link the dialog closes silently
};

class EthernetRules : public EthernetTest, public ::testing::WithParamInterface<PortCase> {};

// Runs without a link, so what is judged is the check of the fields alone. The bounds show in the
// table: 0 and 40000 are refused, 32767 is accepted. 4294970752 is 2^32 + 3456 and would pass as
// 3456 if cut to 32 bits, so the range must be tested on the full number. Both outcomes leave the
// settings as they were.
TEST_P(EthernetRules, RefuseAPortOrAddressTheUnitCannotTake) {
    const auto c = GetParam();
    WriteSettings({{"AddressIP", "127.0.0.1"}, {"PortEthernet", "1502"}});
    const int result = RunEthernet(backend, nullptr, c.port, c.address, c.message != nullptr);
    if (c.message) {
        EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(result, ui::kIdCancel);
    } else {
        EXPECT_THAT(backend.MessageTexts(), IsEmpty());
        EXPECT_EQ(result, 0);
    }
    EXPECT_EQ(Stored("AddressIP"), "127.0.0.1");
    EXPECT_EQ(Stored("PortEthernet"), "1502");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, EthernetRules, ::testing::Values(
    PortCase{{"Port0"}, "0", "192.168.1.100", COptionsEthernet::kBadPort},
    PortCase{{"PortNotANumber"}, "port", "192.168.1.100", COptionsEthernet::kBadPort},
    PortCase{{"Port40000"}, "40000", "192.168.1.100", COptionsEthernet::kBadPort},
    PortCase{{"PortThatWouldWrapTo3456"}, "4294970752", "192.168.1.100", COptionsEthernet::kBadPort},
    PortCase{{"Port32767"}, "32767", "192.168.1.100", nullptr},
    PortCase{{"AddressPastAByte"}, "3456", "192.168.1.300", COptionsEthernet::kBadAddress}),
    kCaseName);
// clang-format on

class EthernetOnSimulator : public EthernetTest, protected SimulatedUnit, public ::testing::WithParamInterface<bool> {};

// The port is typed as "00502" to show that the parsed number, and not the typed text, reaches the
// unit, the record and the settings, all as 502.
TEST_P(EthernetOnSimulator, AppliesBothBlocksThenSavesTheCheckedValues) {
    Serve(Simulator::Indicator({5, 7, 9}), GetParam());
    // Kept for the comparison near the end: were 502 stored beforehand, finding it there
    // afterwards would prove nothing.
    const std::string before = *Stored("PortEthernet");
    RecordingRecorder recorder;
    const int result = RunEthernet(backend, link.get(), "00502", "10.0.0.7", false, &recorder);
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
    // One entry for each block the unit took, the first with the values it replaced.
    const auto entries = recorder.Entries();
    ASSERT_EQ(entries.size(), 2u);
    ExpectRecorded(
        entries[0],
        {COptionsEthernet::kProcedure, AddressAndPort("192.168.1.100", "3456"), AddressAndPort("10.0.0.7", "502")},
        journal::Outcome::Confirmed);
    ExpectRecorded(entries[1], kFactoryNetwork, journal::Outcome::Confirmed);
    // The ten words read at 0 come back through register 22 with the first five unchanged (1, 3,
    // 3, 30, 4), the address in words 5 to 8 and the port in word 9. Commands 2 and 1 follow that
    // block. The network block carries mask and gateway in eight words and is followed by 15 and
    // 16.
    EXPECT_EQ(Traffic(), (std::vector<Seen>{{3, 0, 10, {}},
                                            {16, 22, 10, {1, 3, 3, 30, 4, 10, 0, 0, 7, 502}},
                                            {16, 21, 1, {2}},
                                            {16, 21, 1, {1}},
                                            {16, 22, 8, {255, 255, 248, 0, 192, 168, 1, 100}},
                                            {16, 21, 1, {15}},
                                            {16, 21, 1, {16}}}));
    // Words 5 and 9 of the block written through register 22, now found at registers 5 and 9: the
    // first address byte and the port.
    EXPECT_EQ(unit->Register(5), 10);
    EXPECT_EQ(unit->Register(9), 502);
    EXPECT_NE(before, "502");
    EXPECT_EQ(Stored("AddressIP"), "10.0.0.7");
    EXPECT_EQ(Stored("PortEthernet"), "502");
    // Over TCP the console reconnects to the new address.
    EXPECT_EQ(result, GetParam() ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Transports, EthernetOnSimulator, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Tcp" : "Rtu"); });

class EthernetStepFails : public OptionsFailures, public ::testing::WithParamInterface<FailureCase> {};

// Types the values the unit already has; they are written all the same, so the sequence runs on to
// whichever request the case refuses. What the journal must hold is worked out from the expected
// traffic.
TEST_P(EthernetStepFails, StopsThereAndSavesNothing) {
    const auto c = GetParam();
    bank.MisbehaveWhen(c.fails, Misbehaviour::Exception);
    RecordingRecorder recorder;
    EXPECT_EQ(RunEthernet(backend, &port, "3456", "192.168.1.100", false, &recorder), 0);
    EXPECT_EQ(Writes(), c.traffic);
    // The block that failed is recorded as refused; one the unit took before it, as done.
    const bool read = c.traffic.size() > 1;
    // The network block goes out once the parameter block and commands 2 and 1 have been accepted,
    // so finding it in the traffic means that the first entry is confirmed and the refusal belongs
    // to the second. That holds for refused commands 15 and 16 too.
    const bool parametersTaken = std::find(c.traffic.begin(), c.traffic.end(), kNetwork) != c.traffic.end();
    const auto entries = recorder.Entries();
    ASSERT_EQ(entries.size(), parametersTaken ? 2u : 1u);
    // A single request in the traffic is the refused read itself; no values were found then, and
    // the earlier ones stay empty.
    const journal::Change parameters{COptionsEthernet::kProcedure,
                                     read ? AddressAndPort("192.168.1.100", "3456") : std::vector<journal::Value>{},
                                     AddressAndPort("192.168.1.100", "3456")};
    if (parametersTaken) {
        ExpectRecorded(entries[0], parameters, journal::Outcome::Confirmed);
        ExpectRecorded(entries[1], kFactoryNetwork, journal::Outcome::Refused, link::link_text::Refusal(2));
    } else {
        ExpectRecorded(entries[0], parameters, journal::Outcome::Refused, link::link_text::Refusal(2));
    }
    EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{link_text::kNoLink});
    // The typed address differs from this stored one, so a save after a failure would show.
    EXPECT_EQ(Stored("AddressIP"), "127.0.0.1");
    EXPECT_EQ(Stored("PortEthernet"), "3456");
}

const Seen kRead{3, 0, 10, {}};
const Seen kParameters{16, 22, 10, {1, 3, 3, 30, 4, 192, 168, 1, 100, 3456}};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, EthernetStepFails, ::testing::Values(
    FailureCase{{"BlockRead"}, [](const RtuRequest& r) { return r.function == 3; }, {kRead}},
    FailureCase{{"ParameterBlock"}, [](const RtuRequest& r) { return r.first == 22 && r.count == 10; }, {kRead, kParameters}},
    FailureCase{{"Command2"}, [](const RtuRequest& r) { return WritesCommand(r, 2); }, {kRead, kParameters, Command(2)}},
    FailureCase{{"Command1"}, [](const RtuRequest& r) { return WritesCommand(r, 1); }, {kRead, kParameters, Command(2), Command(1)}},
    FailureCase{{"NetworkBlock"}, [](const RtuRequest& r) { return r.first == 22 && r.count == 8; },
                {kRead, kParameters, Command(2), Command(1), kNetwork}},
    FailureCase{{"Command15"}, [](const RtuRequest& r) { return WritesCommand(r, 15); },
                {kRead, kParameters, Command(2), Command(1), kNetwork, Command(15)}},
    FailureCase{{"Command16"}, [](const RtuRequest& r) { return WritesCommand(r, 16); },
                {kRead, kParameters, Command(2), Command(1), kNetwork, Command(15), Command(16)}}),
    kCaseName);
// clang-format on

}  // namespace
}  // namespace kalvio::test
