// The indicator console's new-unit cell opens the address dialog, which moves the unit
// the indicator unit found at 25 to its own address.
#include "IndicatorFixture.h"
#include "NamedCase.h"
#include "app/Consoles.h"
#include "resources/ids/NewUnitAddressIds.h"
#include "service/Bc25Dlg.h"

namespace kalvio::test {
namespace {

namespace script = ui::script;
namespace address_ids = kalvio::ids::new_unit_address;

struct LinkCase : NamedCase {
    bool tcp;
    int base;
};

class NewUnitCell : public IndicatorConsoleTest, public ::testing::WithParamInterface<LinkCase> {
protected:
    void SetUp() override {
        Serve({5, 7}, GetParam().tcp);
        dialogs = app::IndicatorConsoleDialogs();
    }
    // Until the console shows the unit found at the new-unit slot.
    static ui::Step WaitForFound(int address) {
        return WaitForText(console_ids::kFoundAddress, "( " + std::to_string(address) + " )");
    }
    // The new unit's address write, wherever it lies in the traffic.
    bool AddressWritten() {
        const Seen write{16, GetParam().base + 2, 1, {26}};
        const auto t = Traffic();
        return std::find(t.begin(), t.end(), write) != t.end();
    }
};

TEST_P(NewUnitCell, MovesTheFoundUnitToItsNewAddress) {
    std::string shown;
    backend.OnOpen(console_ids::kTemplate, {script::Menu(console_ids::kStart), WaitForFound(25),
                                            script::DoubleClickControl(console_ids::Cell(ind::kNewUnitCell).lamp),
                                            WaitForFound(26), script::Menu(console_ids::kExit)});
    backend.OnOpen(address_ids::kTemplate,
                   {script::Do([&](ui::Dialog& d) { shown = d.Text(address_ids::kCurrentAddress); }),
                    script::Type(address_ids::kNewAddressField, "26"), script::Click(address_ids::kWrite)});
    indicator::CKalvioDlg(dialogs).RunModal();
    EXPECT_EQ(shown, "25");
    EXPECT_TRUE(AddressWritten());
    EXPECT_EQ(unit->Control("unit 26 get 2"), "ok 26");
    EXPECT_THAT(backend.MessageTexts(), ::testing::IsEmpty());
}

// Without the route to 25 the write would rename whichever unit is still routed.
TEST_P(NewUnitCell, FailedRoutingChangesNoAddress) {
    ASSERT_EQ(unit->Control("fault exception 4 on 22 25").rfind("ok", 0), 0u);
    backend.OnOpen(console_ids::kTemplate, {script::Menu(console_ids::kStart), WaitForFound(25),
                                            script::DoubleClickControl(console_ids::Cell(ind::kNewUnitCell).lamp),
                                            script::Menu(console_ids::kExit)});
    backend.OnOpen(address_ids::kTemplate, {script::Type(address_ids::kNewAddressField, "26"),
                                            script::Click(address_ids::kWrite), script::Escape()});
    indicator::CKalvioDlg(dialogs).RunModal();
    EXPECT_FALSE(AddressWritten());
    EXPECT_EQ(unit->Control("unit 25 get 2"), "ok 25");
    ASSERT_FALSE(backend.MessageTexts().empty());
    EXPECT_EQ(backend.MessageTexts().back(), service::CBc25Dlg::kFailed);
}

INSTANTIATE_TEST_SUITE_P(Links, NewUnitCell,
                         ::testing::Values(LinkCase{{"Serial"}, false, 800}, LinkCase{{"Tcp"}, true, 1200}), kCaseName);

}  // namespace
}  // namespace kalvio::test
