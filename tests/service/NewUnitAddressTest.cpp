// The new unit's address dialog through a simulated indicator unit.
#include "RecordingRecorder.h"
#include "UnitFixture.h"
#include "link/LinkMessages.h"
#include "service/Bc25Dlg.h"

namespace kalvio::test {
namespace {

using service::CBc25Dlg;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace script = ui::script;
namespace ids = kalvio::ids::new_unit_address;
namespace ind = model::indicator;

class NewUnitAddress : public UnitFixture, public ::testing::WithParamInterface<Route> {
protected:
    void SetUp() override { Connect(GetParam()); }
    // Routes as the indicator console does: the ID, the route command, then one read.
    int SelectUnit(int id) {
        // WriteRegisters() takes a pointer to 16-bit values, so the ID needs a variable of that
        // type. The chain of && stops at the first request that fails, and the reply's content is
        // not looked at: only the success of the read counts.
        const std::uint16_t unitId = static_cast<std::uint16_t>(id);
        const std::uint16_t command = route.tcp ? ind::kCommandRouteTcp : ind::kCommandRouteSerial;
        link::FrameBuffer reply{};
        return link->WriteRegisters(ind::kRouteId, 1, &unitId) && link->WriteRegisters(ind::kCommand, 1, &command) &&
               link->ReadRegisters(ind::kRouteId, 1, reply);
    }
    int Run(std::vector<ui::Step> steps) {
        backend.OnOpen(ids::kTemplate, std::move(steps));
        CBc25Dlg dialog;
        dialog.link = link.get();
        dialog.currentAddress = 25;
        // The dialog calls back into the fixture for routing, so the fixture's link must be
        // connected before Run().
        dialog.selectUnit = [this](int id) { return SelectUnit(id); };
        dialog.record = &recorder;
        return dialog.RunModal();
    }
    static journal::Change AddressChange() {
        return {CBc25Dlg::kProcedure, {{CBc25Dlg::kAddressName, "25"}}, {{CBc25Dlg::kAddressName, "26"}}};
    }
    RecordingRecorder recorder;
    // The three requests SelectUnit() makes for unit 25, in the same order; a change to one has to
    // be made in the other.
    std::vector<Seen> Routing() const {
        return {{16, ind::kRouteId, 1, {25}},
                {16,
                 ind::kCommand,
                 1,
                 {static_cast<std::uint16_t>(route.tcp ? ind::kCommandRouteTcp : ind::kCommandRouteSerial)}},
                {3, ind::kRouteId, 1, {}}};
    }
};

// On success the dialog closes by itself with 1, so this script needs no Escape.
TEST_P(NewUnitAddress, RoutesTo25AndWritesTheAddressAlone) {
    std::string shown;
    EXPECT_EQ(Run({script::Do([&](ui::Dialog& d) { shown = d.Text(ids::kCurrentAddress); }),
                   script::Type(ids::kNewAddressField, "26"), script::Click(ids::kWrite)}),
              1);
    EXPECT_EQ(shown, "25");
    // The address goes to register 2 above the route's base, for example 802 for a base of 800, as
    // a single value after the routing.
    EXPECT_EQ(Traffic(), Sequence({Routing(), {{16, route.base + 2, 1, {26}}}}));
    EXPECT_THAT(backend.MessageTexts(), IsEmpty());
    EXPECT_EQ(simulator->Register(2, 26), 26);
    ExpectRecordedOnce(recorder, AddressChange(), journal::Outcome::Confirmed);
}

struct AddressCase : NamedCase {
    const char* typed;
    const char* message;
};

// Each case opens a new dialog, and a refusal leaves it open until Escape. The messages pile up in
// the backend across the runs, so they are compared once, in case order, after the loop.
TEST_P(NewUnitAddress, RefusedAddressesSendNothing) {
    std::vector<std::string> expected;
    // The two large numbers would both turn into the valid address 26 if narrowed too early: 65562
    // is 65536 + 26, and 4294967322 is 2^32 + 26. Text that is not a number gets the same message
    // as 0 and -3.
    for (const AddressCase c : {AddressCase{{"25"}, "25", CBc25Dlg::kIs25},
                                {{"0"}, "0", CBc25Dlg::kNotPositive},
                                {{"-3"}, "-3", CBc25Dlg::kNotPositive},
                                {{"abc"}, "abc", CBc25Dlg::kNotPositive},
                                {{"248"}, "248", CBc25Dlg::kTooLarge},
                                {{"65536+26"}, "65562", CBc25Dlg::kTooLarge},
                                {{"wraps"}, "4294967322", CBc25Dlg::kTooLarge}}) {
        EXPECT_EQ(Run({script::Type(ids::kNewAddressField, c.typed), script::Click(ids::kWrite), script::Escape()}),
                  ui::kIdCancel)
            << c.name;
        expected.push_back(c.message);
    }
    EXPECT_EQ(backend.MessageTexts(), expected);
    EXPECT_THAT(Traffic(), IsEmpty());
    EXPECT_THAT(recorder.Entries(), IsEmpty());
}

// The address write must depend on the routing succeeding; otherwise the new address could go to
// whichever unit was routed before.
TEST_P(NewUnitAddress, FailedRoutingWritesNoAddress) {
    ASSERT_TRUE(Fault("exception 4 on 21"));
    EXPECT_EQ(Run({script::Type(ids::kNewAddressField, "26"), script::Click(ids::kWrite), script::Escape()}),
              ui::kIdCancel);
    // Checks only that no request starts at the address register, leaving open how many routing
    // requests were made before the dialog gave up.
    for (const Seen& s : Traffic()) EXPECT_NE(s.first, route.base + 2) << s;
    EXPECT_EQ(backend.MessageTexts().back(), CBc25Dlg::kFailed);
    // The attempt is recorded as refused, with the routing's error as the reason, although the
    // address itself was never sent.
    ExpectRecordedOnce(recorder, AddressChange(), journal::Outcome::Refused, link::link_text::Refusal(4));
}

INSTANTIATE_TEST_SUITE_P(Routes, NewUnitAddress, ::testing::Values(kSerial800, kTcp1200), kCaseName);

}  // namespace
}  // namespace kalvio::test
