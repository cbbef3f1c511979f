// The state dialog of one sensor unit: which lamp shows what, and where it opens.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "NamedCase.h"
#include "ScriptedFixture.h"
#include "resources/Resources.h"
#include "resources/ids/SharedIds.h"
#include "resources/ids/UnitStateIds.h"
#include "sensor/StateError.h"

namespace kalvio::test {
namespace {

using sensor::CStateError;
namespace script = ui::script;
namespace state_ids = kalvio::ids::unit_state;
// One-letter names let each case below read as a picture of the nine lamps. On screen, present is
// drawn as a cross, absent as a tick and unknown as an empty box.
constexpr int X = CStateError::kPresent, O = CStateError::kAbsent, U = CStateError::kUnknown;

// The record is written as the lost-link flag, two thresholds and a word of bits. The expected
// lamps follow the same order, with those for the bits starting at index 3.
struct LampCase : NamedCase {
    model::StateRecord state;
    std::array<int, CStateError::kLampCount> lamps;
};

class StateLamps : public ::testing::TestWithParam<LampCase> {};

TEST_P(StateLamps, ShowTheRecord) { EXPECT_EQ(CStateError::LampValues(GetParam().state), GetParam().lamps); }

// Bit n of the last value sets lamp 3 + n: 0x12 has bits 1 and 4, so lamps 4 and 7 are present.
// 0xffc0 has only bits 6 to 15 and leaves all lamps absent. A non-zero link flag overrides the
// rest and turns lamps 1 to 8 unknown.
INSTANTIATE_TEST_SUITE_P(
    Records, StateLamps,
    ::testing::Values(LampCase{{"LinkLostHidesTheRest"}, {1, 1, 1, 0x3f}, {X, U, U, U, U, U, U, U, U}},
                      LampCase{{"AnyNonZeroLinkFlagIsLost"}, {7, 0, 0, 0}, {X, U, U, U, U, U, U, U, U}},
                      LampCase{{"AllClear"}, {0, 0, 0, 0}, {O, O, O, O, O, O, O, O, O}},
                      LampCase{{"BothThresholds"}, {0, 1, 1, 0}, {O, X, X, O, O, O, O, O, O}},
                      LampCase{{"Bits1And4"}, {0, 0, 0, 0x12}, {O, O, O, O, X, O, O, X, O}},
                      LampCase{{"Bits0And5"}, {0, 0, 0, 0x21}, {O, O, O, X, O, O, O, O, X}},
                      LampCase{{"BitsAbove5ChangeNothing"}, {0, 0, 0, 0xffc0}, {O, O, O, O, O, O, O, O, O}}),
    kCaseName);

class StateDialog : public ScriptedTest {
protected:
    StateDialog() { resources::InstallResources(); }
    // Cuts out 20 by 20 pixels, the size a lamp's image must have for the pixel comparison to
    // hold.
    static ui::Image Picture(int bitmap) { return resources::BitmapById(bitmap).CopyOut({0, 0, 20, 20}); }
};

TEST_F(StateDialog, DrawsTickCrossOrEmptyBoxPerLamp) {
    std::vector<ui::Image> shown;
    backend.OnOpen(state_ids::kTemplate, {script::Do([&](ui::Dialog& d) {
                                              EXPECT_EQ(d.Caption(), "Состояние устройства");
                                              // Relies on the lamp controls having consecutive ids
                                              // from kLinkLostLamp, in the order of LampValues.
                                              for (int lamp = 0; lamp < CStateError::kLampCount; ++lamp)
                                                  shown.push_back(d.ImageOf(state_ids::kLinkLostLamp + lamp));
                                          }),
                                          script::Click(ui::kIdOk)});
    // Lamp 1 comes from the first threshold and lamp 5 from bit 2 of 0x04 (3 + 2); the other seven
    // are absent and show ticks.
    EXPECT_EQ(CStateError(3, {0, 1, 0, 0x04}, {0, 0}).RunModal(), ui::kIdOk);
    ASSERT_EQ(shown.size(), 9u);
    const auto tick = Picture(ids::kTickBitmap).Pixels(), cross = Picture(ids::kCrossBitmap).Pixels();
    for (int lamp : {0, 2, 3, 4, 6, 7, 8}) EXPECT_EQ(shown[lamp].Pixels(), tick) << lamp;
    for (int lamp : {1, 5}) EXPECT_EQ(shown[lamp].Pixels(), cross) << lamp;

    shown.clear();
    backend.OnOpen(state_ids::kTemplate, {script::Do([&](ui::Dialog& d) {
                                              shown.push_back(d.ImageOf(state_ids::kLinkLostLamp));
                                              shown.push_back(d.ImageOf(state_ids::kOverRangeLamp));
                                          }),
                                          script::Escape()});
    EXPECT_EQ(CStateError(3, {1, 0, 0, 0}, {0, 0}).RunModal(), ui::kIdCancel);
    EXPECT_EQ(shown.at(0).Pixels(), cross);
    EXPECT_EQ(shown.at(1).Pixels(), Picture(ids::kEmptyBoxBitmap).Pixels());
}

struct PlaceCase : NamedCase {
    int unitIndex;
    bool shiftedLeft;
};

// Uses WithParamInterface rather than TestWithParam, since StateDialog already brings in the
// testing::Test base and a second copy would be ambiguous.
class StatePlacement : public StateDialog, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(StatePlacement, OpensAtTheCellAndLeftOfItAtARowsEnd) {
    const auto c = GetParam();
    // A position no case expects, so a step that never ran cannot pass.
    ui::Point placed{-1, -1};
    int width = 0;
    backend.OnOpen(state_ids::kTemplate, {script::Do([&](ui::Dialog& d) {
                                              placed = d.WindowPosition();
                                              width = d.ClientRect().Width();
                                          }),
                                          script::Click(ui::kIdOk)});
    CStateError(c.unitIndex, {}, {500, 300}).RunModal();
    // At width 0 both branches below would expect 500 and the shift would go untested. With a
    // width of 240, a shifted dialog is expected at 500 - 120 = 380.
    ASSERT_GT(width, 0);
    EXPECT_EQ(placed, (ui::Point{c.shiftedLeft ? 500 - width / 2 : 500, 300}));
}

// The shifted indexes 6, 13 and 20 are the last cells of rows of seven, counted from 0; 12 sits
// just before an end and must not shift.
INSTANTIATE_TEST_SUITE_P(Cells, StatePlacement,
                         ::testing::Values(PlaceCase{{"First"}, 0, false}, PlaceCase{{"RowEnd6"}, 6, true},
                                           PlaceCase{{"Middle12"}, 12, false}, PlaceCase{{"RowEnd13"}, 13, true},
                                           PlaceCase{{"NewUnitCell20"}, 20, true}),
                         kCaseName);

}  // namespace
}  // namespace kalvio::test
