/*
 * Checks that events and acknowledgements survive being written as comma-separated lines and read
 * back, first as single lines in memory, then in the log's month files on disk. The EventText
 * tests pass what the line writers return to Parse, without its line break. The EventLogFolder
 * tests each get their own temporary folder, write through Append and Acknowledge or put raw bytes
 * into a month's file directly, and judge the outcome mostly by what Read returns.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "FolderContents.h"
#include "TempFolder.h"
#include "events/EventLog.h"
#include "events/EventText.h"

namespace kalvio::events {
namespace {

namespace fs = std::filesystem;
using event_text::Acknowledgement;

// The two times are a day apart but on either side of a month's end, so their records belong in
// different files.
constexpr const char* kNight = "2026-11-30T03:00:00.000+03:00";
constexpr const char* kMorning = "2026-12-01T08:30:00.000+03:00";

Event Exceeded(const char* time, const char* unit = "адрес 5") {
    return {time, unit, EventKind::Threshold1Exceeded, 0, "12.5"};
}

// Goes around the log to plant lines it would not write itself. The stream is a temporary, closed
// at the end of the statement, so the bytes are in the file before the next Read.
void AppendRaw(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::app) << bytes;
}

TEST(EventText, EveryKindReadsBackAsWrittenWhateverTheUnitIsCalled) {
    // The loop ends at StateBitCleared, so a kind placed after it in the enumeration would not be
    // tested until this bound moves.
    for (int k = 0; k <= static_cast<int>(EventKind::StateBitCleared); ++k) {
        const auto kind = static_cast<EventKind>(k);
        const bool hasBit = kind == EventKind::StateBitSet || kind == EventKind::StateBitCleared;
        // The quotes and the comma in the unit's name force the writer to quote the field;
        // unquoted, the comma would shift the fields after it. The bit is nonzero just for the two
        // kinds that carry one.
        const Event event{kNight, "ИБ \"Север\", ID 7", kind, hasBit ? 5 : 0, "12.5"};
        const std::string line = event_text::EventLine(event);
        ASSERT_EQ(line.back(), '\n');
        const auto parsed = event_text::Parse(std::string_view(line).substr(0, line.size() - 1));
        ASSERT_TRUE(parsed && parsed->event) << line;
        EXPECT_EQ(*parsed->event, event);
        EXPECT_FALSE(parsed->acknowledgement);
    }
}

TEST(EventText, AnAcknowledgementNamesItsEventAndWho) {
    const Acknowledgement ack{kMorning, "Иванов И. И.", {kNight, "адрес 5", EventKind::StateBitSet, 4, {}}};
    const std::string line = event_text::AcknowledgementLine(ack);
    const auto parsed = event_text::Parse(std::string_view(line).substr(0, line.size() - 1));
    ASSERT_TRUE(parsed && parsed->acknowledgement);
    EXPECT_EQ(*parsed->acknowledgement, ack);
    EXPECT_EQ(event_text::WhatText(ack.event), "Флаг установлен: Чувствительный элемент неисправен");
}

TEST(EventText, DamagedLinesHoldNothing) {
    // After the control, each line breaks one rule: a time without seconds and zone, an unknown
    // kind, bit 9 for a flag, a bit on a threshold event, a name with the last field empty, an
    // unclosed quote, and six fields instead of seven. Comparing with a string_view compares the
    // characters, not the pointers, so just the control is expected to parse.
    for (const char* line : {
             "2026-11-30T03:00:00.000+03:00,адрес 5,Превышен порог 1,,12.5,,",  // whole: the control case
             "2026-11-30T03:00,адрес 5,Превышен порог 1,,12.5,,",
             "2026-11-30T03:00:00.000+03:00,адрес 5,Взрыв,,12.5,,",
             "2026-11-30T03:00:00.000+03:00,адрес 5,Флаг установлен,9,,,",
             "2026-11-30T03:00:00.000+03:00,адрес 5,Превышен порог 1,3,12.5,,",
             "2026-11-30T03:00:00.000+03:00,адрес 5,Превышен порог 1,,12.5,Иванов,",
             "2026-11-30T03:00:00.000+03:00,\"адрес 5,Превышен порог 1,,12.5,,",
             "2026-11-30T03:00:00.000+03:00,адрес 5,Превышен порог 1,,12.5,",
         })
        EXPECT_EQ(event_text::Parse(line).has_value(),
                  line == std::string_view("2026-11-30T03:00:00.000+03:00,адрес 5,Превышен порог 1,,12.5,,"))
            << line;
}

// The folder is declared before the log because members are built in that order, and the log needs
// its path.
class EventLogFolder : public ::testing::Test {
protected:
    test::TempFolder folder{"events"};
    EventLog log{folder.Path()};
};

TEST_F(EventLogFolder, KeepsAFileAMonthAndReadsThemInOrder) {
    // December is written before November, so the order read back cannot come from the order of
    // writing. The two November events share one time and must keep the order in which they were
    // appended.
    ASSERT_EQ(log.Append({Exceeded(kMorning)}), 0);
    ASSERT_EQ(log.Append({Exceeded(kNight, "адрес 1"), Exceeded(kNight, "адрес 2")}), 0);
    const auto events = log.Read();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].event.unit, "адрес 1");
    EXPECT_EQ(events[1].event.unit, "адрес 2");
    EXPECT_EQ(events[2].event.time, kMorning);
    EXPECT_EQ(log.Files().Files().size(), 2u);
}

TEST_F(EventLogFolder, AnAcknowledgementOfALaterMonthMarksItsEventAndTheFirstOneCounts) {
    const Event night = Exceeded(kNight);
    // Differs from the first event in its unit alone, so it shows that an acknowledgement is
    // matched by more than the time and kind.
    const Event other = Exceeded(kNight, "адрес 6");
    ASSERT_EQ(log.Append({night, other}), 0);
    ASSERT_EQ(log.Acknowledge({night}, "Иванов И. И.", kMorning), 0);
    ASSERT_EQ(log.Acknowledge({night}, "Петров", "2026-12-02T09:00:00.000+03:00"), 0);
    // Starts at a wrong value to show that Read sets the count even when nothing is damaged.
    std::size_t damaged = 1;
    const auto events = log.Read(&damaged);
    EXPECT_EQ(damaged, 0u);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].Acknowledged());
    EXPECT_EQ(events[0].acknowledgedBy, "Иванов И. И.");
    EXPECT_EQ(events[0].acknowledgedAt, kMorning);
    EXPECT_FALSE(events[1].Acknowledged());
}

TEST_F(EventLogFolder, ADamagedLineIsSkippedAndATornOneIsCutBeforeTheNextWrite) {
    ASSERT_EQ(log.Append({Exceeded(kNight)}), 0);
    const fs::path file = log.Files().FileOf("2026-11");
    AppendRaw(file, "2026-11-30T03:00:01.000+03:00,адрес 5,Взрыв,,,,\n");
    const std::string torn = event_text::EventLine(Exceeded(kNight, "адрес 9"));
    // Half a line with no line break, as an interrupted write leaves it. With the unknown kind
    // above, that makes two damaged lines beside one good event.
    AppendRaw(file, torn.substr(0, torn.size() / 2));
    std::size_t damaged = 0;
    EXPECT_EQ(log.Read(&damaged).size(), 1u);
    EXPECT_EQ(damaged, 2u);

    // Were the torn half left in place, this event would be written onto its end and both would
    // read as one damaged line.
    ASSERT_EQ(log.Append({Exceeded(kNight, "адрес 2")}), 0);
    const auto events = log.Read(&damaged);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].event.unit, "адрес 2");
    EXPECT_EQ(damaged, 1u) << "the damaged whole line stays, the torn one is gone";
    EXPECT_NE(test::FileContents(file).find("Взрыв"), std::string::npos);
}

TEST_F(EventLogFolder, RefusesWhatItCouldNotReadBackAndWritesNothingOfIt) {
    Event noTime = Exceeded(kNight);
    noTime.time = "вчера";
    // The good event comes first in the batch, so the empty log afterwards shows that the whole
    // batch is checked before any of it is written.
    EXPECT_EQ(log.Append({Exceeded(kNight), noTime}), EINVAL);
    EXPECT_TRUE(log.Read().empty());
}

}  // namespace
}  // namespace kalvio::events
