// The recorder the consoles hand their dialogs: what it adds to a procedure's change,
// and that a change it could not record is not passed over in silence.
#include <gmock/gmock.h>

#include "JournalFolder.h"
#include "RecordingMessageSink.h"
#include "journal/EntryText.h"
#include "journal/Recorder.h"
#include "language/Language.h"
#include "platform/FileErrorText.h"

namespace kalvio::test {
namespace {

using journal::Outcome;

const journal::Change kChange{"Установка порогов", {{"Порог 1", "10"}}, {{"Порог 1", "12"}}};

class ServiceRecorder : public JournalFolderTest {
protected:
    journal::JournalRecorder Recorder(const journal::Journal& into) {
        return journal::JournalRecorder(into, [this] { return where; });
    }
    SetClock clock;
    journal::Where where{"адрес 5", "/dev/ttyUSB0, 9600"};
};

TEST_F(ServiceRecorder, StampsTheLocalTimeAndThePlaceOfEachChange) {
    auto recorder = Recorder(record);
    clock.Set(MoscowTime(2026, 12, 15, 15, 7, 53, 120));
    // A reason given with a confirmed change is not one.
    journal::RecordChange(&recorder, kChange, true, "не важно");
    where.unit = "адрес 6";
    clock.Set(MoscowTime(2027, 1, 1, 0, 0, 0));
    journal::RecordChange(&recorder, kChange, false, "Прибор не подтвердил запись");

    const auto entries = record.Read();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (journal::Entry{"2026-12-15T15:07:53.120+03:00", "адрес 5", "/dev/ttyUSB0, 9600",
                                          kChange.procedure, kChange.before, kChange.after, Outcome::Confirmed, ""}));
    EXPECT_EQ(entries[1].time, "2027-01-01T00:00:00.000+03:00");
    EXPECT_EQ(entries[1].unit, "адрес 6");
    EXPECT_EQ(entries[1].outcome, Outcome::Refused);
    EXPECT_EQ(entries[1].detail, "Прибор не подтвердил запись");
}

TEST_F(ServiceRecorder, TellsTheUserWhenAChangeCouldNotBeRecorded) {
    std::ofstream(folder / "file") << "x";
    auto recorder = Recorder(journal::Journal(folder / "file" / "journal"));
    RecordingMessageSink messages;
    clock.Set(MoscowTime(2026, 12, 15, 15, 7, 53));
    recorder.Record(kChange, Outcome::Confirmed);
    EXPECT_THAT(messages.TextsOfThisThread(), ::testing::ElementsAre(std::string(journal::JournalRecorder::kNotSaved) +
                                                                     platform::FileErrorText(ENOTDIR)));
}

TEST(UnitName, NamesARoutedUnitByItsIdThroughTheIndicatorUnit) {
    EXPECT_EQ(journal::UnitName("5", false, 0), "адрес 5");
    // A unit on its own line has no route, whatever an earlier console left.
    EXPECT_EQ(journal::UnitName("5", false, 3), "адрес 5");
    EXPECT_EQ(journal::UnitName("1", true, 0), "БИ с адресом 1");
    EXPECT_EQ(journal::UnitName("1", true, 12), "БС с ID 12 через БИ с адресом 1");
}

// The stored name stays Russian (the record's filter and files find units by it); what a
// reader sees of it follows the tool's language, numbers kept.
TEST(StoredNames, AreShownInTheToolsLanguage) {
    const std::string routed = journal::UnitName("1", true, 12);
    EXPECT_EQ(journal::ShownUnitName(routed), routed);
    language::SetCurrent(language::Language::English);
    EXPECT_EQ(journal::ShownUnitName(routed), "SU with ID 12 via IU at address 1");
    EXPECT_EQ(journal::ShownUnitName(journal::UnitName("25", false, 0)), "address 25");
    EXPECT_EQ(journal::UnitName("1", true, 12), routed);
    EXPECT_EQ(journal::entry_text::ValueText({"Точка 2: код канала 1", "512"}), "Point 2: channel code 1 = 512");
    EXPECT_EQ(journal::entry_text::ValueText({"Порог 1", "10"}), "Level 1 = 10");
    language::SetCurrent(language::Language::Russian);
}

}  // namespace
}  // namespace kalvio::test
