// The dialogs that write to a unit do it on a worker. While the unit is busy with a
// request the window stays with the user: the buttons are greyed, a click that comes
// through anyway starts nothing, and closing waits until the sequence has ended, so the
// unit never keeps a block written and not applied.
#include <algorithm>
#include <memory>
#include <thread>

#include "resources/ids/DefaultSettingsIds.h"
#include "resources/ids/EthernetOptionsIds.h"
#include "resources/ids/RegisterWriterIds.h"
#include "resources/ids/SerialOptionsIds.h"
#include "HeldExchange.h"
#include "ScriptedIndicator.h"
#include "options/Options.h"
#include "options/OptionsDefault.h"
#include "options/OptionsEthernet.h"
#include "registers/WriteRegister.h"

namespace kalvio::test {
namespace {

using ::testing::IsEmpty;
using namespace std::chrono_literals;
namespace script = ui::script;
namespace serial = ids::serial_options;
namespace writer = ids::register_writer;

struct BusyCase : NamedCase {
    int templateId;
    std::function<std::unique_ptr<ui::Dialog>(CConnect*)> make;
    std::vector<ui::Step> fill;  // what the user types before the click
    int apply;
    std::vector<int> buttons;    // the last one leaves a dialog that stays open
    int exchangingThread;        // 2 when a progress dialog's worker exchanges first
    std::vector<Seen> sequence;  // what the dialog's own worker sends, in full
    int result;                  // the dialog's result after a whole sequence; -1: it stays open
    std::vector<std::string> messages;
};

class WhileTheUnitIsBusy : public OptionsFailures, public ::testing::WithParamInterface<BusyCase> {
protected:
    WhileTheUnitIsBusy() : held(GetParam().exchangingThread) {}

    // Runs the dialog with `whileHeld` acting once the worker stands in its first
    // request; the worker goes on only when the action lets it.
    int Run(const std::function<void(ui::Dialog&)>& whileHeld, std::vector<ui::Step> after = {}) {
        const auto& c = GetParam();
        std::vector<ui::Step> steps = c.fill;
        steps.push_back(script::Click(c.apply));
        steps.push_back(script::Do([&](ui::Dialog& d) {
            ASSERT_TRUE(held.WaitUntilHeld());
            whileHeld(d);
        }));
        steps.insert(steps.end(), after.begin(), after.end());
        backend.OnOpen(c.templateId, steps);
        const auto dialog = c.make(&port);
        const int result = dialog->RunModal();
        held.Release();  // a failed step above must not leave the worker waiting for ever
        return result;
    }

    // The dialog's sequence went out once and whole.
    void ExpectOneWholeSequence() {
        const auto& sequence = GetParam().sequence;
        const auto writes = Writes();
        ASSERT_GE(writes.size(), sequence.size());
        EXPECT_EQ(std::vector<Seen>(writes.end() - static_cast<std::ptrdiff_t>(sequence.size()), writes.end()),
                  sequence);
        EXPECT_EQ(std::count(writes.begin(), writes.end(), sequence.front()), 1);
    }

    HeldExchange held;
};

TEST_P(WhileTheUnitIsBusy, ButtonsAreGreyedAndAClickThatComesThroughStartsNothing) {
    const auto& c = GetParam();
    const bool staysOpen = c.result < 0;
    std::vector<ui::Step> after;
    if (staysOpen)
        after = {script::WaitUntil([&](ui::Dialog& d) { return d.IsEnabled(c.apply); }), script::Do([&](ui::Dialog& d) {
                     for (const int id : c.buttons) EXPECT_TRUE(d.IsEnabled(id)) << id;
                 }),
                 script::Click(c.buttons.back())};
    const int result = Run(
        [&](ui::Dialog& d) {
            for (const int id : c.buttons) EXPECT_FALSE(d.IsEnabled(id)) << id;
            d.DeliverClick(c.apply);  // as if it came through
            held.Release();
        },
        after);
    ExpectOneWholeSequence();
    EXPECT_EQ(backend.MessageTexts(), c.messages);
    if (!staysOpen) {
        EXPECT_EQ(result, c.result);
    }
}

TEST_P(WhileTheUnitIsBusy, ClosingWaitsForTheWholeSequenceThenCloses) {
    const auto& c = GetParam();
    std::thread release;
    const int result = Run([&](ui::Dialog& d) {
        // The close has to wait for the worker; let it go a little later.
        release = std::thread([&] {
            std::this_thread::sleep_for(50ms);
            held.Release();
        });
        d.DeliverEscape();
        EXPECT_TRUE(d.Ended());
    });
    release.join();
    ExpectOneWholeSequence();
    EXPECT_EQ(backend.MessageTexts(), c.messages);
    // A result the sequence gave stands: the console must reconnect to a moved unit.
    EXPECT_EQ(result, c.result >= 0 ? c.result : ui::kIdCancel);
}

template <class D, class... A>
std::function<std::unique_ptr<ui::Dialog>(CConnect*)> Make(A... args) {
    return [=](CConnect* link) { return std::make_unique<D>(link, args...); };
}

const Seen kParameters{16, 22, 10, {1, 3, 3, 30, 4, 192, 168, 1, 100, 3456}};
const Seen kDefaultParameters{16, 22, 10, {1, 3, 3, 30, 21, 192, 168, 1, 100, 3456}};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Dialogs, WhileTheUnitIsBusy, ::testing::Values(
    BusyCase{{"IndicatorComOptions"}, serial::kTemplate, Make<options::COptions>(serial::kIndicatorComMode),
             {script::Type(serial::kNumberField, "12")}, serial::kApply, {serial::kApply, ui::kIdCancel}, 1,
             {{3, 0, 10, {}}, {16, 22, 10, {12, 3, 3, 30, 4, 192, 168, 1, 100, 3456}}, Command(2), Command(1), Command(10)},
             1, {}},
    BusyCase{{"SensorOptions"}, serial::kTemplate, Make<options::COptions>(serial::kSensorMode),
             {script::Type(serial::kNumberField, "7")}, serial::kApply, {serial::kApply, ui::kIdCancel}, 1,
             {{16, 34, 1, {1}}, {16, 2, 2, {7, 1}}, {16, 34, 1, {3}}, {16, 34, 1, {0}}}, -1, {}},
    BusyCase{{"EthernetOptions"}, ids::ethernet_options::kTemplate, Make<options::COptionsEthernet>(), {}, ids::ethernet_options::kApply,
             {ids::ethernet_options::kApply, ui::kIdCancel}, 1,
             {{3, 0, 10, {}}, kParameters, Command(2), Command(1), kNetwork, Command(15), Command(16)}, 0, {}},
    BusyCase{{"DefaultSettings"}, ids::default_settings::kTemplate, Make<options::COptionsDefault>(), {}, ids::default_settings::kAccept,
             {ids::default_settings::kAccept, ids::default_settings::kExit}, 2,
             {kDefaultParameters, Command(2), Command(1), kNetwork, Command(15), Command(16)}, 1, {}},
    BusyCase{{"RegisterWriter"}, writer::kTemplate, Make<registers::CWriteRegister>(link::kIndicatorMode),
             {script::Type(writer::kRegisterField, "1"), script::Type(writer::kValueField, "5")}, writer::kWrite,
             {writer::kWrite, writer::kExit}, 1, {{16, 0, 1, {5}}}, -1, {registers::CWriteRegister::kWritten}}),
    kCaseName);
// clang-format on

}  // namespace
}  // namespace kalvio::test
