// The recorder the consoles hand their dialogs: what it adds to a procedure's change,
// and that a change it could not record is not passed over in silence.
#include <gmock/gmock.h>

#include "JournalFolder.h"
#include "NamedCase.h"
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
        return journal::JournalRecorder(
            into, [this] { return where; }, [this] { return engineer; }, tags);
    }
    SetClock clock;
    journal::Where where{"адрес 5", "/dev/ttyUSB0, 9600", "/dev/ttyUSB0"};
    std::string engineer = "Иванов И. И.";
    journal::UnitTags tags{folder / "units.csv"};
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
    EXPECT_EQ(entries[0],
              (journal::Entry{"2026-12-15T15:07:53.120+03:00", "адрес 5", "/dev/ttyUSB0, 9600", kChange.procedure,
                              kChange.before, kChange.after, Outcome::Confirmed, "", "Иванов И. И.", ""}));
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

TEST_F(ServiceRecorder, NamesTheEngineerTheTagAndTheGasApplied) {
    ASSERT_EQ(tags.Set("/dev/ttyUSB0", "адрес 5", "Насосная 2, датчик 3"), 0);
    // The same address on another line is another unit.
    ASSERT_EQ(tags.Set("/dev/ttyUSB1", "адрес 5", "Котельная"), 0);
    auto recorder = Recorder(record);
    clock.Set(MoscowTime(2026, 12, 15, 15, 7, 53));
    journal::Change calibration = kChange;
    calibration.gas = {{"Газ", "метан"}, {"Партия баллона", "А-17; серия=2"}};
    recorder.Record(calibration, Outcome::Confirmed);

    const auto entries = record.Read();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].engineer, "Иванов И. И.");
    EXPECT_EQ(entries[0].tag, "Насосная 2, датчик 3");
    EXPECT_EQ(entries[0].gas, calibration.gas);
}

struct MoveCase : NamedCase {
    std::string unit;       // as the session names it while the address is changed
    std::string movedUnit;  // where the tag is to be found afterwards
    Outcome outcome;
};

class AddressChange : public ServiceRecorder, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(AddressChange, KeepsTheUnitsTagWhereTheUnitNowIs) {
    const MoveCase& c = GetParam();
    where.unit = c.unit;
    ASSERT_EQ(tags.Set(where.line, c.unit, "Насосная 2"), 0);
    ASSERT_EQ(tags.Set(where.line, "БС с ID 4 через БИ с адресом 1", "Насосная 2, датчик 4"), 0);
    auto recorder = Recorder(record);
    journal::Change change{"Параметры", {{"Адрес", "1"}}, {{"Адрес", "7"}}};
    change.movedTo = 7;
    recorder.Record(change, c.outcome);

    EXPECT_EQ(tags.TagOf(where.line, c.movedUnit), "Насосная 2");
    // The entry of the change itself names the unit as it was found.
    ASSERT_EQ(record.Read().size(), 1u);
    EXPECT_EQ(record.Read()[0].tag, "Насосная 2");
}

const MoveCase kMoves[] = {
    {{"UnitOnItsOwnLine"}, "адрес 1", "адрес 7", Outcome::Confirmed},
    {{"IndicatorUnit"}, "БИ с адресом 1", "БИ с адресом 7", Outcome::Confirmed},
    // Behind an indicator unit a unit is known by its ID, which stays.
    {{"RoutedUnit"}, "БС с ID 9 через БИ с адресом 1", "БС с ID 9 через БИ с адресом 1", Outcome::Confirmed},
    // A change the unit did not take leaves it where it was.
    {{"Refused"}, "адрес 1", "адрес 1", Outcome::Refused},
};
INSTANTIATE_TEST_SUITE_P(Cases, AddressChange, ::testing::ValuesIn(kMoves), kCaseName);

TEST_F(ServiceRecorder, TheUnitsAnIndicatorUnitRoutesToFollowItsNewAddress) {
    where.unit = "БИ с адресом 1";
    ASSERT_EQ(tags.Set(where.line, "БС с ID 4 через БИ с адресом 1", "датчик 4"), 0);
    // Not a unit behind address 1: its name only ends alike.
    ASSERT_EQ(tags.Set(where.line, "БС с ID 4 через БИ с адресом 11", "датчик 4 у БИ 11"), 0);
    auto recorder = Recorder(record);
    journal::Change change{"Параметры", {}, {}};
    change.movedTo = 2;
    recorder.Record(change, Outcome::Confirmed);
    EXPECT_EQ(tags.TagOf(where.line, "БС с ID 4 через БИ с адресом 2"), "датчик 4");
    EXPECT_EQ(tags.TagOf(where.line, "БС с ID 4 через БИ с адресом 11"), "датчик 4 у БИ 11");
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
