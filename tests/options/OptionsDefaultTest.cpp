// The factory defaults: the exact traffic on the simulator over both transports, and the
// settings before and after, also when a step fails.
#include "resources/ids/DefaultSettingsIds.h"
#include "resources/ids/ProgressIds.h"
#include "RecordingRecorder.h"
#include "ScriptedIndicator.h"
#include "SimTraffic.h"
#include "link/LinkMessages.h"
#include "model/IndicatorMap.h"
#include "options/OptionsDefault.h"
#include "options/OptionsEthernet.h"

namespace kalvio::test {

using kalvio::options::COptionsDefault;
namespace {

using sim::Simulator;
using ::testing::IsEmpty;
using namespace ids::default_settings;
namespace script = ui::script;
namespace ind = model::indicator;

// Runs the dialog once with a scripted press of the given button and hands back what RunModal
// returned: the tests below get 1 when every stage went through and 0 after Exit, without a link
// or after a failed stage. A null record is allowed; the run then also skips the read of the
// configuration block that supplies the values as found.
int RunDefaults(ui::ScriptedBackend& backend, CConnect* link, journal::Recorder* record, int button = kAccept) {
    backend.OnOpen(kTemplate, {script::Click(button)});
    COptionsDefault dialog(link);
    dialog.record = record;
    return dialog.RunModal();
}

// What the defaults change, stage by stage, in the order the unit takes them.
const journal::Change kDefaultStages[] = {
    {COptionsDefault::kProcedure,
     {},
     {{"ID БС", "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 25"}}},
    {COptionsDefault::kProcedure,
     {},
     {{COptionsDefault::kUnitAddressName, "1"},
      {COptionsDefault::kPcRateName, "9600"},
      {COptionsDefault::kLineRateName, "9600"},
      {COptionsDefault::kPeriodName, "300"},
      {COptionsDefault::kEntryCountName, "21"},
      {COptionsDefault::kAddressName, "192.168.1.100"},
      {COptionsDefault::kPortName, "3456"}}},
    {COptionsDefault::kProcedure,
     {},
     {{options::COptionsEthernet::kMaskName, "255.255.248.0"},
      {options::COptionsEthernet::kGatewayName, "192.168.1.100"}}},
};

// The parameter stage: its values as found, read from the unit's configuration block
// just before, name what the stage sets.
constexpr std::size_t kParameterStage = 1;

// Compares one journal entry with its stage in kDefaultStages. The parameter stage needs its own
// path because its earlier values depend on the unit under test: their count and names are checked
// one by one, then they are copied into the expected change so that the whole-entry comparison at
// the end can still be used.
void ExpectStage(const RecordingRecorder::Recorded& recorded, std::size_t stage, journal::Outcome outcome,
                 const std::string& why = {}) {
    journal::Change expected = kDefaultStages[stage];
    if (stage == kParameterStage) {
        ASSERT_EQ(recorded.change.before.size(), expected.after.size());
        for (std::size_t i = 0; i < expected.after.size(); ++i)
            EXPECT_EQ(recorded.change.before[i].name, expected.after[i].name);
        // From here on the earlier values match themselves; a test that cares about them compares
        // them itself, as the one with period 500 and port 1502 does.
        expected.before = recorded.change.before;
    }
    ExpectRecorded(recorded, expected, outcome, why);
}

// Every stage up to the one that failed was recorded as the unit answered it; the failed
// one with the unit's refusal.
void ExpectStagesUpToTheFailedOne(const RecordingRecorder& recorder) {
    const auto entries = recorder.Entries();
    // An empty journal must stop here: back() needs an element, and size() - 1 on an unsigned 0
    // would wrap to a huge index.
    ASSERT_FALSE(entries.empty());
    ASSERT_LE(entries.size(), std::size(kDefaultStages));
    // The bound leaves the last entry out: with three entries, 0 and 1 must be confirmed and 2
    // refused; with one entry the loop does not run.
    for (std::size_t i = 0; i + 1 < entries.size(); ++i) ExpectStage(entries[i], i, journal::Outcome::Confirmed);
    ExpectStage(entries.back(), entries.size() - 1, journal::Outcome::Refused, link_text::Refusal(2));
}

// A Seen is function, first register, count and values. The ten words are address 1, the codes 3
// and 3 for 9600 on both lines, period 30 in tens of milliseconds (300), 21 entries, the four
// address bytes and port 3456, in the order the second stage names them.
const Seen kParameters{16, 22, 10, {1, 3, 3, 30, 21, 192, 168, 1, 100, 3456}};
// The configuration block as found, read only while the change is recorded.
const Seen kFoundRead{3, ind::kConfigFirst, ind::kBlockWords, {}};

// The load of the default entries up to its check reads: 1..20 in one request each, the
// entry for 25 word by word, each taken with 4, the load ended with 3.
std::vector<Seen> DefaultLoad() {
    std::vector<Seen> out{Command(6)};
    for (std::uint16_t id : ind::kDefaultEntryIds) {
        const auto entry = ind::ConfigurationEntry(id);
        // This entry goes out as single-register writes to 22, 23 and so on, the others as one
        // block from 22; command 4 follows in both cases.
        if (id == ind::kNewUnitId) {
            for (int k = 0; k < ind::kEntryWords; ++k)
                out.push_back({16, 22 + k, 1, {entry[static_cast<std::size_t>(k)]}});
        } else {
            out.push_back({16, 22, ind::kEntryWords, {entry.begin(), entry.end()}});
        }
        out.push_back(Command(4));
    }
    out.push_back(Command(3));
    return out;
}

// The check reads the entries back up to the first empty one.
std::vector<Seen> CheckReads(int entries) {
    // The bound is inclusive, because the read that finds the empty entry is on the line too:
    // CheckReads(2) gives three reads, of entries 0, 1 and 2.
    std::vector<Seen> out;
    for (int i = 0; i <= entries; ++i) out.push_back({3, ind::EntryRegister(i), 1, {}});
    return out;
}

std::vector<Seen> Join(std::initializer_list<std::vector<Seen>> parts) {
    std::vector<Seen> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class DefaultsTest : public ConsoleTest {
protected:
    DefaultsTest() { WriteSettings({{"AddressIP", "127.0.0.1"}, {"PortEthernet", "1502"}}); }
    void ExpectSettingsUnchanged() {
        EXPECT_EQ(Stored("AddressIP"), "127.0.0.1");
        EXPECT_EQ(Stored("PortEthernet"), "1502");
    }
};

TEST_F(DefaultsTest, WithoutALinkSendsAndSavesNothing) {
    RecordingRecorder recorder;
    EXPECT_EQ(RunDefaults(backend, nullptr, &recorder), 0);
    EXPECT_THAT(recorder.Entries(), IsEmpty());
    EXPECT_EQ(backend.Opened(), std::vector<int>{kTemplate});
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
    ExpectSettingsUnchanged();
}

class DefaultsOnSimulator : public DefaultsTest, protected SimulatedUnit, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        Serve(Simulator::Indicator({5, 7, 9}), GetParam());
        WriteSettings({{"AddressIP", "127.0.0.1"}, {"PortEthernet", "1502"}});
    }
};

TEST_P(DefaultsOnSimulator, ExitSendsNothing) {
    RecordingRecorder recorder;
    EXPECT_EQ(RunDefaults(backend, link.get(), &recorder, kExit), 0);
    EXPECT_THAT(Traffic(), IsEmpty());
    EXPECT_THAT(recorder.Entries(), IsEmpty());
    ExpectSettingsUnchanged();
}

TEST_P(DefaultsOnSimulator, LoadsTheEntriesThenAppliesBothBlocksThenSavesTheAddress) {
    // Both words are moved off their defaults 30 and 3456, so that the values as found can be told
    // from the values set. The period word counts tens of milliseconds, hence 50 is recorded as
    // "500".
    unit->SetRegister(ind::kConfigFirst + ind::kWordScanPeriod, 50);
    unit->SetRegister(ind::kConfigFirst + ind::kWordTcpPort, 1502);
    RecordingRecorder recorder;
    EXPECT_EQ(RunDefaults(backend, link.get(), &recorder), 1);
    const auto entries = recorder.Entries();
    ASSERT_EQ(entries.size(), std::size(kDefaultStages));
    for (std::size_t i = 0; i < entries.size(); ++i) ExpectStage(entries[i], i, journal::Outcome::Confirmed);
    // As found: what the unit held before the defaults, not what they set.
    EXPECT_EQ(entries[kParameterStage].change.before[3].value, "500");
    EXPECT_EQ(entries[kParameterStage].change.before.back().value, "1502");
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
    EXPECT_EQ(backend.Opened(), (std::vector<int>{kTemplate, ids::progress::kTemplate}));
    // Exact equality also fixes the order: load, check, the read for the record, then each block
    // followed by its two commands, 2 and 1 for the parameters, 15 and 16 for the network.
    EXPECT_EQ(Traffic(), Join({DefaultLoad(),
                               CheckReads(ind::kMaxEntries),
                               {kFoundRead, kParameters, Command(2), Command(1), kNetwork, Command(15), Command(16)}}));
    for (int w = 0; w < ind::kBlockWords; ++w)
        EXPECT_EQ(unit->Register(ind::kConfigFirst + w), ind::kDefaultParameterBlock[static_cast<std::size_t>(w)]) << w;
    // Entries count from 0 and ids from 1, so entry 19 is the twentieth and holds 20; 25 comes
    // after it.
    EXPECT_EQ(unit->Register(ind::EntryRegister(19)), 20);
    EXPECT_EQ(Stored("AddressIP"), "192.168.1.100");
    EXPECT_EQ(Stored("PortEthernet"), "3456");
}

TEST_P(DefaultsOnSimulator, WithTheRecordOffReadsNothingFirst) {
    EXPECT_EQ(RunDefaults(backend, link.get(), nullptr), 1);
    const auto traffic = Traffic();
    EXPECT_EQ(std::count(traffic.begin(), traffic.end(), kFoundRead), 0);
}

INSTANTIATE_TEST_SUITE_P(Transports, DefaultsOnSimulator, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Tcp" : "Rtu"); });

class DefaultsStepFails : public OptionsFailures, public ::testing::WithParamInterface<FailureCase> {};
using DefaultsStepFailsAtTheLoadStart = OptionsFailures;

// The predicate in the case picks the request to be answered with an exception; its traffic is
// everything up to where the dialog must stop, reads included despite the name Writes(). The
// refused request ends the list except for a refused entry: the rest of the load still goes out
// then, with one check read, but no parameter stage follows.
TEST_P(DefaultsStepFails, StopsAfterThatStageAndSavesNothing) {
    const auto c = GetParam();
    WriteSettings({{"AddressIP", "127.0.0.1"}, {"PortEthernet", "1502"}});
    bank.MisbehaveWhen(c.fails, Misbehaviour::Exception);
    RecordingRecorder recorder;
    EXPECT_EQ(RunDefaults(backend, &port, &recorder), 0);
    EXPECT_EQ(Writes(), c.traffic);
    ExpectStagesUpToTheFailedOne(recorder);
    EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{link_text::kNoLink});
    EXPECT_EQ(Stored("AddressIP"), "127.0.0.1");
    EXPECT_EQ(Stored("PortEthernet"), "1502");
}

// A load the unit refused to start leaves the progress window open until Esc; nothing
// follows it.
TEST_F(DefaultsStepFailsAtTheLoadStart, SendsNothingMore) {
    WriteSettings({{"AddressIP", "127.0.0.1"}, {"PortEthernet", "1502"}});
    bank.MisbehaveWhen([](const RtuRequest& r) { return WritesCommand(r, 6); }, Misbehaviour::Exception);
    // Escape is sent at each evaluation of the condition, since one that arrives while the worker
    // runs is not honoured; the step ends when the dialog has.
    backend.OnOpen(ids::progress::kTemplate, {script::WaitUntil([](ui::Dialog& d) {
                       d.DeliverEscape();  // honoured once the worker has left
                       return d.Ended();
                   })});
    RecordingRecorder recorder;
    EXPECT_EQ(RunDefaults(backend, &port, &recorder), 0);
    EXPECT_EQ(Writes(), std::vector<Seen>{Command(6)});
    ExpectRecordedOnce(recorder, kDefaultStages[0], journal::Outcome::Refused, link_text::Refusal(2));
    EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{link_text::kNoLink});
    EXPECT_EQ(Stored("AddressIP"), "127.0.0.1");
    EXPECT_THAT(backend.Errors(), IsEmpty());
}

// The count is tested before values[0] is read, which also keeps single-word writes to register 22
// from matching.
bool WritesEntry(const RtuRequest& r, std::uint16_t id) {
    return r.function == 16 && r.first == 22 && r.count == ind::kEntryWords && r.values[0] == id;
}

// The register bank keeps no entries, so the check stops at its first read.
std::vector<Seen> LoadWithout(std::uint16_t failedId) {
    // Leaves out the command 4 that would have followed the refused entry, as the console does not
    // send it: LoadWithout(5) has entry 5 directly before entry 6. The test order matters, too:
    // the first request is command 6, which fails the comparison with command 4 before back()
    // could be called on an empty list.
    std::vector<Seen> out;
    for (const auto& s : DefaultLoad())
        if (!(s == Command(4) && out.back().count == ind::kEntryWords && out.back().values[0] == failedId))
            out.push_back(s);
    out.push_back({3, ind::EntryRegister(0), 1, {}});
    return out;
}

// No default entry has id 0, so nothing is dropped: this is the full load plus the one check read,
// the common start of the later failure cases.
const std::vector<Seen> kLoad = LoadWithout(0);

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, DefaultsStepFails, ::testing::Values(
    FailureCase{{"AnEntry"}, [](const RtuRequest& r) { return WritesEntry(r, 5); }, LoadWithout(5)},
    FailureCase{{"LoadEnd"}, [](const RtuRequest& r) { return WritesCommand(r, 3); },
                DefaultLoad()},
    FailureCase{{"ParameterBlock"}, [](const RtuRequest& r) { return r.first == 22 && r.count == 10; },
                Join({kLoad, {kFoundRead, kParameters}})},
    FailureCase{{"Command2"}, [](const RtuRequest& r) { return WritesCommand(r, 2); },
                Join({kLoad, {kFoundRead, kParameters, Command(2)}})},
    FailureCase{{"Command1"}, [](const RtuRequest& r) { return WritesCommand(r, 1); },
                Join({kLoad, {kFoundRead, kParameters, Command(2), Command(1)}})},
    FailureCase{{"NetworkBlock"}, [](const RtuRequest& r) { return r.first == 22 && r.count == 8; },
                Join({kLoad, {kFoundRead, kParameters, Command(2), Command(1), kNetwork}})},
    FailureCase{{"Command15"}, [](const RtuRequest& r) { return WritesCommand(r, 15); },
                Join({kLoad, {kFoundRead, kParameters, Command(2), Command(1), kNetwork, Command(15)}})},
    FailureCase{{"Command16"}, [](const RtuRequest& r) { return WritesCommand(r, 16); },
                Join({kLoad, {kFoundRead, kParameters, Command(2), Command(1), kNetwork, Command(15), Command(16)}})}),
    kCaseName);
// clang-format on

}  // namespace
}  // namespace kalvio::test
