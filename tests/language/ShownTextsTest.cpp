// What a window and a message box show in each language: Russian exactly as the tool
// holds it, English where the catalog has it, and what the user typed as typed.
#include <gtest/gtest.h>

#include "RecordingMessageSink.h"
#include "language/Language.h"
#include "platform/MessageSink.h"
#include "ui/DialogModel.h"

namespace kalvio::test {
namespace {

using language::Language;

// Builds one small dialog in memory and reads back what its model shows after texts are set, under
// Russian and under English. The translations come from the tool's real catalog, so the expected
// English must match it. The chosen language is shared by the whole process, and the fixture puts
// it back after each test. The last test checks message boxes the same way, through a recording
// sink.
constexpr int kLabel = 10, kButton = 11, kField = 12, kList = 13, kChoice = 14;

ui::DialogTemplate SmallDialog() {
    ui::DialogTemplate t;
    t.id = 900;
    t.caption = "Соединение - Kalvio";
    t.width = 100;
    t.height = 60;
    // Captures the template by reference and appends to it, so controls stand in the order of the
    // calls.
    const auto add = [&](int id, ui::ControlKind kind, const char* text, unsigned flags = 0) {
        ui::ControlTemplate c;
        c.id = id;
        c.kind = kind;
        c.text = text;
        c.width = 40;
        c.height = 10;
        c.flags = flags;
        t.controls.push_back(c);
    };
    add(kLabel, ui::ControlKind::Static, "Порт");
    add(kButton, ui::ControlKind::Button, "Применить");
    // The field starts with a word that has a translation, so a field translated by mistake would
    // show "Cancel".
    add(kField, ui::ControlKind::Edit, "Отмена");
    add(kList, ui::ControlKind::ListView, "");
    add(kChoice, ui::ControlKind::ComboList, "");
    return t;
}

class ShownTexts : public ::testing::Test {
protected:
    // Runs even when a test fails, so English does not leak into the next test, which may count on
    // Russian.
    void TearDown() override { language::SetCurrent(Language::Russian); }
};

TEST_F(ShownTexts, RussianIsShownExactlyAsTheToolHoldsIt) {
    ui::DialogModel window(SmallDialog(), {});
    // This text has an English form too, so seeing it unchanged shows that Russian bypasses the
    // catalog.
    window.SetText(kLabel, " Порт закрыт ");
    window.SetItems(kChoice, {"Отмена", "Применить"});
    EXPECT_EQ(window.Caption(), "Соединение - Kalvio");
    EXPECT_EQ(window.Text(kLabel), " Порт закрыт ");
    EXPECT_EQ(window.Items(kChoice), (std::vector<std::string>{"Отмена", "Применить"}));
}

TEST_F(ShownTexts, EnglishWindowShowsTheCatalogsTexts) {
    // Set before the window is built, so the template's own caption and texts are covered along
    // with those set later.
    language::SetCurrent(Language::English);
    ui::DialogModel window(SmallDialog(), {});
    EXPECT_EQ(window.Caption(), "Connection - Kalvio");
    EXPECT_EQ(window.Text(kLabel), "Port");
    EXPECT_EQ(window.Text(kButton), "Apply");
    // The blanks at both ends belong to the catalog's text and must come through in the
    // translation.
    window.SetText(kLabel, " Порт закрыт ");
    EXPECT_EQ(window.Text(kLabel), " Port closed ");
    window.SetCaption("Монитор обмена - Kalvio");
    EXPECT_EQ(window.Caption(), "Traffic monitor - Kalvio");
    window.SetColumns(kList, {{"Время", 50, ui::Align::Left}});
    // Cells are translated like labels, not just the headings.
    window.AppendRows(kList, {{"нет ответа"}}, 10);
    EXPECT_EQ(window.Columns(kList).at(0).heading, "Time");
    EXPECT_EQ(window.Cell(kList, 0, 0), "no answer");
    window.SetItems(kChoice, {"Отмена"});
    // A combo's text is that of its selected item, so an item is chosen before the text is read.
    window.SetSelection(kChoice, 0);
    EXPECT_EQ(window.Text(kChoice), "Cancel");
}

// A field holds what the user typed; a word of his that happens to be one of the tool's
// texts must not come back changed.
TEST_F(ShownTexts, WhatTheUserTypedStaysAsTyped) {
    language::SetCurrent(Language::English);
    ui::DialogModel window(SmallDialog(), {});
    EXPECT_EQ(window.Text(kField), "Отмена");
    // The same word comes out as "Port" on the label in the test above: the kind of control
    // decides, not the text.
    window.SetText(kField, "Порт");
    EXPECT_EQ(window.Text(kField), "Порт");
}

TEST_F(ShownTexts, TextsWithoutATranslationAreShownAsTheyAre) {
    language::SetCurrent(Language::English);
    ui::DialogModel window(SmallDialog(), {});
    window.SetText(kLabel, "Регистр давления");  // a name from the user's names file
    EXPECT_EQ(window.Text(kLabel), "Регистр давления");
    window.SetText(kLabel, "12.5");
    EXPECT_EQ(window.Text(kLabel), "12.5");
}

TEST_F(ShownTexts, MessageBoxesSpeakTheChosenLanguage) {
    // Made before the first message, as nothing passes it to ShowMessage.
    RecordingMessageSink sink;
    platform::ShowMessage("Приложение не найдено");
    // The same text is shown on both sides of the switch. The first stays Russian in the list read
    // at the end, so a message takes the language in force when it is shown.
    language::SetCurrent(Language::English);
    platform::ShowMessage("Приложение не найдено");
    platform::ShowInformation("Данные записаны");
    EXPECT_EQ(sink.TextsOfThisThread(),
              (std::vector<std::string>{"Приложение не найдено", "Application not found", "Data written"}));
}

}  // namespace
}  // namespace kalvio::test
