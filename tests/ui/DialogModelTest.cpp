#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "SampleScriptedFixture.h"
#include "ui/Dialog.h"

namespace kalvio::test {
namespace {

using namespace samples;
using ::testing::ElementsAre;

class DialogModelTest : public SampleScriptedTest {};

TEST_F(DialogModelTest, StartsFromTheTemplate) {
    ui::Dialog panel(PanelTemplate());
    EXPECT_EQ(panel.Caption(), "Панель - Kalvio");
    EXPECT_EQ(panel.Text(kCount), "10");
    EXPECT_TRUE(panel.IsEnabled(kRead));
    EXPECT_FALSE(panel.IsChecked(kSecondGroupRadio));
    // the menu and the picture come from the installed resources
    EXPECT_TRUE(panel.IsMenuItemEnabled(kStop));
    EXPECT_FALSE(panel.ImageOf(kLogo).Empty());
    EXPECT_EQ(panel.Icon().Width(), 32);
    // 15 x 13 dialog units at x 15, y 20 with the scripted 6 x 13 base units
    EXPECT_EQ(panel.ControlRect(kLampA), (ui::Rect{23, 33, 46, 54}));
    EXPECT_EQ(panel.ClientRect(), (ui::Rect{0, 0, 450, 341}));
}

TEST_F(DialogModelTest, MissingIdsAreIgnoredLikeAMissingControl) {
    ui::Dialog panel(PanelTemplate());
    panel.SetText(4242, "x");
    panel.Enable(4242, false);
    EXPECT_EQ(panel.Text(4242), "");
    EXPECT_FALSE(panel.IsEnabled(4242));
    EXPECT_EQ(panel.ControlRect(4242), ui::Rect{});
    EXPECT_FALSE(panel.HasControl(4242));
}

TEST_F(DialogModelTest, RadioGroupsFollowTheTemplate) {
    ui::Dialog choice(ChoiceTemplate());
    choice.SetCheck(kRemember, true);
    choice.CheckRadio(kFirstRadio);
    choice.CheckRadio(kSecondRadio);
    EXPECT_FALSE(choice.IsChecked(kFirstRadio));
    EXPECT_TRUE(choice.IsChecked(kSecondRadio));
    // the check box after the group is not part of it
    EXPECT_TRUE(choice.IsChecked(kRemember));

    ui::Dialog panel(PanelTemplate());
    panel.CheckRadio(kThirdGroupRadio);
    panel.CheckRadio(kSecondGroupRadio);
    EXPECT_TRUE(panel.IsChecked(kSecondGroupRadio));
    EXPECT_FALSE(panel.IsChecked(kThirdGroupRadio));
}

TEST_F(DialogModelTest, CombosAndListViews) {
    ui::Dialog panel(PanelTemplate());
    panel.SetItems(kPort, {"COM1", "COM2", "/dev/ttyUSB0"});
    panel.SetSelection(kPort, 2);
    EXPECT_EQ(panel.Text(kPort), "/dev/ttyUSB0");  // the edit field takes the entry
    panel.SetSelection(kPort, 7);
    EXPECT_EQ(panel.Selection(kPort), -1);
    panel.SetItems(kSpeed, {"9600", "19200"});
    panel.SetSelection(kSpeed, 1);
    EXPECT_EQ(panel.Text(kSpeed), "19200");  // a drop-down list reads as its entry
    panel.SetSelection(kSpeed, -1);
    EXPECT_EQ(panel.Text(kSpeed), "");
    panel.SetSelection(kSpeed, 0);
    panel.SetItems(kSpeed, {"1200"});  // new entries, none chosen
    EXPECT_EQ(panel.Text(kSpeed), "");

    panel.SetColumns(kList, {{"Номер регистра", 50}, {"Название регистра", 200}, {"Значение", 80}});
    EXPECT_EQ(panel.InsertRow(kList, 0, "1"), 0);
    EXPECT_EQ(panel.InsertRow(kList, 9, "2"), 1);  // past the end: appended
    panel.SetCell(kList, 1, 2, "513");
    panel.SetCell(kList, 5, 2, "lost");  // no such row
    EXPECT_EQ(panel.RowCount(kList), 2);
    EXPECT_EQ(panel.Cell(kList, 1, 2), "513");
    EXPECT_EQ(panel.Cell(kList, 1, 1), "");
    panel.DeleteAllRows(kList);
    EXPECT_EQ(panel.RowCount(kList), 0);
}

TEST_F(DialogModelTest, ProgressStepsStopAtTheEndAndScrollPositionsKeepAPageInView) {
    ui::Dialog panel(PanelTemplate());
    panel.SetRange(kProgress, 0, 3);
    for (int i = 0; i < 5; ++i) panel.StepIt(kProgress);
    EXPECT_EQ(panel.Position(kProgress), 3);

    panel.SetScrollInfo(kScroll, {0, 400, 200, 0});
    panel.SetScrollInfo(kScroll, {0, 400, 200, 350});
    EXPECT_EQ(panel.Position(kScroll), 201);
}

TEST_F(DialogModelTest, MenuItemsGreyAndUnknownCommandsStayUnknown) {
    ui::Dialog panel(PanelTemplate());
    panel.EnableMenuItem(kStop, false);
    panel.EnableMenuItem(4242, true);
    EXPECT_FALSE(panel.IsMenuItemEnabled(kStop));
    EXPECT_TRUE(panel.IsMenuItemEnabled(kStart));
    EXPECT_FALSE(panel.IsMenuItemEnabled(4242));
    EXPECT_FALSE(panel.HasMenuItem(4242));
}

// A renderer hears once per batch of changes, from the changing thread, and gets the
// whole batch; it must never be called back while it holds the model.
TEST_F(DialogModelTest, ChangesAreBatchedForTheRenderer) {
    ui::Dialog panel(PanelTemplate());
    panel.TakeChanges();
    std::atomic<int> calls{0};
    panel.SetChangeListener([&] { ++calls; });
    std::thread worker([&] {
        panel.SetText(kState, "12.5");
        panel.Show(kLampB, false);
        panel.SetCaption("Другая");
        panel.SetText(kState, "12.5");  // unchanged: nothing new to show
    });
    worker.join();
    EXPECT_EQ(calls.load(), 1);
    const auto changes = panel.TakeChanges();
    EXPECT_EQ(changes.controls.size(), 2u);
    EXPECT_TRUE(changes.caption);
    panel.SetFocus(kCount);
    EXPECT_EQ(calls.load(), 2);
    panel.SetChangeListener(nullptr);
}

// What the user did is the window's already: the state follows it and nothing goes back
// to the renderer, so a renderer never meets its own input as a request. The dialog's
// requests still do, even for the control the user is in.
TEST_F(DialogModelTest, WhatTheUserDidIsNoChangeForTheRenderer) {
    ui::Dialog panel(PanelTemplate());
    panel.SetItems(kPort, {"COM1", "COM2"});
    panel.TakeChanges();
    std::atomic<int> calls{0};
    panel.SetChangeListener([&] { ++calls; });

    panel.UserTyped(kCount, "25");
    panel.UserPicked(kPort, 1);
    panel.UserFocused(kCount);
    EXPECT_EQ(panel.Text(kCount), "25");
    EXPECT_EQ(panel.Selection(kPort), 1);
    EXPECT_EQ(panel.Text(kPort), "COM2");  // the edit field takes the entry, as when asked
    EXPECT_EQ(panel.Focus(), kCount);
    EXPECT_EQ(calls.load(), 0);
    EXPECT_FALSE(panel.TakeChanges().Any());

    panel.UserFocused(4242);  // no such control: the focus stays
    EXPECT_EQ(panel.Focus(), kCount);

    panel.SetText(kCount, "30");
    panel.SetFocus(kRead);
    const auto changes = panel.TakeChanges();
    EXPECT_EQ(changes.controls.size(), 1u);
    EXPECT_TRUE(changes.focus);
    panel.SetChangeListener(nullptr);
}

}  // namespace
}  // namespace kalvio::test
