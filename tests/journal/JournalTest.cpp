/*
 * Runs a Journal on a scratch folder and checks what its files hold after good, damaged, torn and
 * refused writes. Append returns 0 or an errno value and files an entry under the month of its own
 * time; Read joins the months and counts the lines it could not take. Several tests go round the
 * Journal by adding raw bytes to the file that FileOf names, then look at what Read and the next
 * Append make of them.
 */
#include <gmock/gmock.h>

#include <cerrno>
#include <fstream>
#include <sys/stat.h>

#include "JournalFolder.h"
#include "NamedCase.h"
#include "csv/CsvText.h"
#include "journal/EntryText.h"

namespace kalvio::test {
namespace {

namespace fs = std::filesystem;
using journal::Entry;

// The two times lie one millisecond apart on either side of a month's end in local time. In UTC
// both fall on 30 November (20:59:59.999 and 21:00), so a month taken from UTC would put them in
// one file.
constexpr const char* kNovember = "2026-11-30T23:59:59.999+03:00";
constexpr const char* kDecember = "2026-12-01T00:00:00.000+03:00";

// Binary mode keeps the bytes as given, and append mode creates a missing file. The stream is a
// temporary that closes at the end of the statement, so the bytes are in the file before the
// caller goes on.
void AppendRaw(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::app) << bytes;
}

using ServiceRecord = JournalFolderTest;

TEST_F(ServiceRecord, KeepsAFileAMonthAndReadsThemInOrder) {
    // December is written first, so that reading in the order of writing would fail the check
    // below. Within a month the order of writing stays: 2, then 3.
    ASSERT_EQ(record.Append(SampleEntry(kDecember, 2)), 0);
    ASSERT_EQ(record.Append(SampleEntry(kNovember, 1)), 0);
    ASSERT_EQ(record.Append(SampleEntry(kDecember, 3)), 0);
    EXPECT_EQ(Lines(record.FileOf("2026-11")).size(), 2u);  // the header and one entry
    EXPECT_EQ(Lines(record.FileOf("2026-12")).size(), 3u);
    // Starts at 1 so that the 0 expected below proves Read sets the count itself.
    std::size_t unread = 1;
    EXPECT_THAT(record.Read(&unread), ::testing::ElementsAre(SampleEntry(kNovember, 1), SampleEntry(kDecember, 2),
                                                             SampleEntry(kDecember, 3)));
    EXPECT_EQ(unread, 0u) << "the headers are no damaged lines";
}

TEST_F(ServiceRecord, AMonthBegunInTheEarlierFormGoesOnWithTheFieldsAddedSince) {
    fs::create_directories(folder);
    AppendRaw(record.FileOf("2026-12"),
              std::string(csv::text::kByteOrderMark) + "Время,Прибор,Связь,Процедура,До,После,Итог,Примечание\n" +
                  "2026-12-01T00:00:00.000+03:00,адрес 5,COM1,Пороги,,Порог 1=7,Подтверждено,\n");
    Entry added = SampleEntry(kDecember, 2);
    added.engineer = "Иванов И. И.";
    ASSERT_EQ(record.Append(added), 0);
    std::size_t unread = 1;
    const auto entries = record.Read(&unread);
    EXPECT_EQ(unread, 0u) << "the earlier header is no damaged line";
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].after, (std::vector<journal::Value>{{"Порог 1", "7"}}));
    // The short line and the one with an engineer both come back from the same file, though its
    // header was written with eight columns.
    EXPECT_EQ(entries[1], added);
}

TEST_F(ServiceRecord, ADamagedLineIsSkippedOnReadingAndKeptByTheNextWrite) {
    ASSERT_EQ(record.Append(SampleEntry(kDecember, 1)), 0);
    // The quote stays open but the line ends in a line break. The damage must end there too, or
    // the open quote would swallow the entry appended next.
    const std::string damaged = "2026-12-01T00:00:00.000+03:00,\"не закрытая кавычка\n";
    AppendRaw(record.FileOf("2026-12"), damaged);
    ASSERT_EQ(record.Append(SampleEntry(kDecember, 2)), 0);

    std::size_t unread = 0;
    EXPECT_THAT(record.Read(&unread), ::testing::ElementsAre(SampleEntry(kDecember, 1), SampleEntry(kDecember, 2)));
    EXPECT_EQ(unread, 1u);
    // Kept byte for byte: a finished line stays even if it cannot be read, and only an unfinished
    // tail is cut.
    EXPECT_NE(Contents(record.FileOf("2026-12")).find(damaged), std::string::npos);
}

TEST_F(ServiceRecord, AnEntryTornByAKillIsNotReadAndIsCutBeforeTheNext) {
    ASSERT_EQ(record.Append(SampleEntry(kDecember, 1)), 0);
    const std::string whole = journal::entry_text::Line(SampleEntry(kDecember, 2));
    // Half a line has no line break at its end, which is what marks it as torn.
    AppendRaw(record.FileOf("2026-12"), whole.substr(0, whole.size() / 2));
    EXPECT_THAT(record.Read(), ::testing::ElementsAre(SampleEntry(kDecember, 1)));

    ASSERT_EQ(record.Append(SampleEntry(kDecember, 3)), 0);
    EXPECT_THAT(record.Read(), ::testing::ElementsAre(SampleEntry(kDecember, 1), SampleEntry(kDecember, 3)));
    // The header and entries 1 and 3. Had the torn half stayed, entry 3 would have been joined to
    // it on one line.
    EXPECT_EQ(Lines(record.FileOf("2026-12")).size(), 3u);
}

// An entry whose reason is quoted, for a cut inside the quotes.
Entry Refused(int n) {
    Entry entry = SampleEntry(kDecember, n);
    entry.outcome = journal::Outcome::Refused;
    entry.detail = "Прибор ответил \"занят\", код 6";
    return entry;
}

struct CutCase : NamedCase {
    // The file's text from its third entry on (the first two are whole before it).
    std::string (*cut)(const std::string& third);
    bool tornTail;  // the damaged line is the file's last, which the next append cuts off
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CutFile : public JournalFolderTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CutFile, TheCutLineIsNoEntryAndIsCounted) {
    ASSERT_EQ(record.Append(Refused(1)), 0);
    ASSERT_EQ(record.Append(Refused(2)), 0);
    const fs::path file = record.FileOf("2026-12");
    const std::string damaged = GetParam().cut(journal::entry_text::Line(Refused(3)));
    AppendRaw(file, damaged);
    std::size_t unread = 0;
    EXPECT_THAT(record.Read(&unread), ::testing::ElementsAre(Refused(1), Refused(2)));
    // Also one for the line that lost nothing but its line break: its text is complete, yet an
    // entry counts only once the break is there.
    EXPECT_EQ(unread, 1u);

    ASSERT_EQ(record.Append(Refused(4)), 0);
    EXPECT_THAT(record.Read(&unread), ::testing::ElementsAre(Refused(1), Refused(2), Refused(4)));
    // The number 3 is part of the text before the cut, so the piece cannot match entries 1, 2 or 4
    // and is found only if it is still in the file.
    const bool kept = Contents(file).find(damaged) != std::string::npos;
    EXPECT_EQ(kept, !GetParam().tornTail);
    EXPECT_EQ(unread, GetParam().tornTail ? 0u : 1u);
}

// Cuts after the reason's opening quote and before its closing one.
std::string InsideTheReason(const std::string& line) { return line.substr(0, line.find("занят")); }

// The last two rows make the same cut. The line break after the third makes it a finished line, so
// the next append leaves it and it goes on being counted.
const CutCase kCuts[] = {
    {{"LastLineLostItsLineBreak"}, [](const std::string& line) { return line.substr(0, line.size() - 1); }, true},
    {{"LastLineTornInsideItsReason"}, InsideTheReason, true},
    {{"LineTornInsideItsReasonThenBroken"},
     [](const std::string& line) { return InsideTheReason(line) + "\n"; },
     false},
};
INSTANTIATE_TEST_SUITE_P(Cuts, CutFile, ::testing::ValuesIn(kCuts), kCaseName);

TEST_F(ServiceRecord, RefusesAnEntryItCouldNotReadBack) {
    // Empty, a thirteenth month, and a form without the 'T', seconds and offset. The file is
    // chosen by the month in this text.
    for (const char* time : {"", "2026-13-01T00:00:00.000+03:00", "2026-12-01 00:00"})
        EXPECT_EQ(record.Append(SampleEntry(time)), EINVAL) << time;
    Entry noProcedure = SampleEntry(kDecember);
    noProcedure.procedure.clear();
    EXPECT_EQ(record.Append(noProcedure), EINVAL);
    // The entry is refused before a file is made for it.
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(ServiceRecord, SaysWhenTheFolderCannotBeMade) {
    // A plain file stands where a parent folder is needed, so making the folder fails whatever
    // rights the user has.
    AppendRaw(folder / "file", "x");
    const journal::Journal blocked(folder / "file" / "journal");
    EXPECT_NE(blocked.Append(SampleEntry(kDecember)), 0);
    EXPECT_TRUE(blocked.Read().empty());
}

struct DiskRefusalCase : NamedCase {
    // Puts something in place of the month's file that refuses the entry; the errno expected.
    int (*refuse)(const fs::path& file);
};

class DiskRefusal : public JournalFolderTest, public ::testing::WithParamInterface<DiskRefusalCase> {};

// An entry the disk did not take, or did not confirm it holds, is not kept: the caller
// must hear so and tell the user.
TEST_P(DiskRefusal, IsReportedAndNotKept) {
    const fs::path file = record.FileOf("2026-12");
    const int expected = GetParam().refuse(file);
    EXPECT_EQ(record.Append(SampleEntry(kDecember)), expected);
}

const DiskRefusalCase kDiskRefusals[] = {
    {{"WriteFails"},
     [](const fs::path& file) {
         // On Linux each write to /dev/full fails with ENOSPC, and the link leads Append there
         // under the month's name.
         fs::create_symlink("/dev/full", file);
         return ENOSPC;
     }},
    // Takes the bytes, but can be put on no disk.
    {{"SyncFails"},
     [](const fs::path& file) {
         // On Linux fsync on a FIFO fails with EINVAL. Opening one for writing alone waits for a
         // reader, so this row would hang if Append came to open its file that way.
         EXPECT_EQ(::mkfifo(file.c_str(), 0600), 0);
         return EINVAL;
     }},
};
INSTANTIATE_TEST_SUITE_P(Files, DiskRefusal, ::testing::ValuesIn(kDiskRefusals), kCaseName);

TEST(ServiceRecordFolder, LiesUnderTheDataRoot) {
    const char* own = std::getenv("KALVIO_DATA_HOME");
    // Must stop the test, since a path cannot be built from a null pointer.
    ASSERT_NE(own, nullptr) << "the test main isolates the data root";
    EXPECT_EQ(journal::Journal::DefaultFolder(), fs::path(own) / "kalvio" / "journal");
}

}  // namespace
}  // namespace kalvio::test
