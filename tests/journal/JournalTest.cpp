#include <gmock/gmock.h>

#include <cerrno>
#include <fstream>

#include "JournalFolder.h"
#include "journal/EntryText.h"

namespace kalvio::test {
namespace {

namespace fs = std::filesystem;
using journal::Entry;

constexpr const char* kNovember = "2026-11-30T23:59:59.999+03:00";
constexpr const char* kDecember = "2026-12-01T00:00:00.000+03:00";

void AppendRaw(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::app) << bytes;
}

using ServiceRecord = JournalFolderTest;

TEST_F(ServiceRecord, KeepsAFileAMonthAndReadsThemInOrder) {
    ASSERT_EQ(record.Append(SampleEntry(kDecember, 2)), 0);
    ASSERT_EQ(record.Append(SampleEntry(kNovember, 1)), 0);
    ASSERT_EQ(record.Append(SampleEntry(kDecember, 3)), 0);
    EXPECT_EQ(Lines(record.FileOf("2026-11")).size(), 2u);  // the header and one entry
    EXPECT_EQ(Lines(record.FileOf("2026-12")).size(), 3u);
    EXPECT_THAT(record.Read(), ::testing::ElementsAre(SampleEntry(kNovember, 1), SampleEntry(kDecember, 2),
                                                      SampleEntry(kDecember, 3)));
}

TEST_F(ServiceRecord, ADamagedLineIsSkippedOnReadingAndKeptByTheNextWrite) {
    ASSERT_EQ(record.Append(SampleEntry(kDecember, 1)), 0);
    const std::string damaged = "2026-12-01T00:00:00.000+03:00,\"не закрытая кавычка\n";
    AppendRaw(record.FileOf("2026-12"), damaged);
    ASSERT_EQ(record.Append(SampleEntry(kDecember, 2)), 0);

    EXPECT_THAT(record.Read(), ::testing::ElementsAre(SampleEntry(kDecember, 1), SampleEntry(kDecember, 2)));
    EXPECT_NE(Contents(record.FileOf("2026-12")).find(damaged), std::string::npos);
}

TEST_F(ServiceRecord, AnEntryTornByAKillIsNotReadAndIsCutBeforeTheNext) {
    ASSERT_EQ(record.Append(SampleEntry(kDecember, 1)), 0);
    const std::string whole = journal::entry_text::Line(SampleEntry(kDecember, 2));
    AppendRaw(record.FileOf("2026-12"), whole.substr(0, whole.size() / 2));
    EXPECT_THAT(record.Read(), ::testing::ElementsAre(SampleEntry(kDecember, 1)));

    ASSERT_EQ(record.Append(SampleEntry(kDecember, 3)), 0);
    EXPECT_THAT(record.Read(), ::testing::ElementsAre(SampleEntry(kDecember, 1), SampleEntry(kDecember, 3)));
    EXPECT_EQ(Lines(record.FileOf("2026-12")).size(), 3u);
}

TEST_F(ServiceRecord, RefusesAnEntryItCouldNotReadBack) {
    for (const char* time : {"", "2026-13-01T00:00:00.000+03:00", "2026-12-01 00:00"})
        EXPECT_EQ(record.Append(SampleEntry(time)), EINVAL) << time;
    Entry noProcedure = SampleEntry(kDecember);
    noProcedure.procedure.clear();
    EXPECT_EQ(record.Append(noProcedure), EINVAL);
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(ServiceRecord, SaysWhenTheFolderCannotBeMade) {
    AppendRaw(folder / "file", "x");
    const journal::Journal blocked(folder / "file" / "journal");
    EXPECT_NE(blocked.Append(SampleEntry(kDecember)), 0);
    EXPECT_TRUE(blocked.Read().empty());
}

TEST(ServiceRecordFolder, LiesUnderTheDataRoot) {
    const char* own = std::getenv("KALVIO_DATA_HOME");
    ASSERT_NE(own, nullptr) << "the test main isolates the data root";
    EXPECT_EQ(journal::Journal::DefaultFolder(), fs::path(own) / "kalvio" / "journal");
}

}  // namespace
}  // namespace kalvio::test
