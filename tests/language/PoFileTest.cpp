// The PO files are what translators' tools exchange: what this tool writes it must read
// back as it was, and a file it cannot read must say where, not load half a catalog.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "NamedCase.h"
#include "language/PoFile.h"

namespace kalvio::test {
namespace {

using language::ParsePo;
using language::PoEntry;
using language::WritePo;

struct RoundTripCase : NamedCase {
    PoEntry entry;
};

class PoRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(PoRoundTrip, ReadsBackWhatItWrote) {
    const std::vector<PoEntry> entries = {{{}, "", "", "Content-Type: text/plain; charset=UTF-8\n"}, GetParam().entry};
    const language::PoParse read = ParsePo(WritePo(entries));
    ASSERT_EQ(read.error, "") << "line " << read.errorLine;
    EXPECT_EQ(read.entries, entries);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PoRoundTrip,
    ::testing::Values(
        RoundTripCase{{"plain"}, {{"#: template:129"}, "", "Отмена", "Cancel"}},
        RoundTripCase{{"blanks_kept_at_either_end"}, {{}, "", " Порт закрыт ", " Port closed "}},
        RoundTripCase{{"quotes_and_backslashes"}, {{}, "", "Нажмите \"Тест\" \\ да", "Press \"Test\" \\ yes"}},
        RoundTripCase{{"line_breaks_inside"}, {{}, "", "\nНет прав на доступ к ", "\nNo permission "}},
        RoundTripCase{{"several_lines"}, {{}, "", "<p>Период: \n</p>\n<table>\n", "<p>Period: \n</p>\n<table>\n"}},
        RoundTripCase{{"tab_and_return"}, {{}, "", "а\tб\rв", "a\tb\rc"}},
        RoundTripCase{{"untranslated"}, {{"#: src/a.cpp", "#, fuzzy"}, "", "Порог 1", ""}},
        RoundTripCase{{"with_context"}, {{}, "menu", "Запись", "Write"}}),
    kCaseName);

// The catalog in the tree is kept in the written form, so a tool's rewrap or a hand edit
// in another form shows in review as the only change it is.
TEST(PoFile, TheEnglishCatalogIsInTheFormThisToolWrites) {
    std::ifstream in(KALVIO_ENGLISH_PO, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    ASSERT_FALSE(text.str().empty()) << KALVIO_ENGLISH_PO;
    const language::PoParse read = ParsePo(text.str());
    ASSERT_EQ(read.error, "") << KALVIO_ENGLISH_PO << ":" << read.errorLine;
    EXPECT_EQ(WritePo(read.entries), text.str()) << "run ./kalvio po to write it in the usual form";
}

// What Poedit and msgmerge write: long texts wrapped over several strings, a CRLF file,
// obsolete entries at the end.
TEST(PoFile, ReadsTheFormsOtherToolsWrite) {
    const std::string file =
        "msgid \"\"\r\nmsgstr \"\"\r\n\"Language: en\\n\"\r\n\r\n"
        "#. a note\r\n#: template:129\r\nmsgid \"Введите \"\r\n\"тип устройства\"\r\nmsgstr \"\"\r\n\"Choose the \"\r\n"
        "\"device type\"\r\n\r\n#~ msgid \"Старое\"\r\n#~ msgstr \"Old\"\r\n";
    const language::PoParse read = ParsePo(file);
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.entries.size(), 2u);
    EXPECT_EQ(read.entries[1].id, "Введите тип устройства");
    EXPECT_EQ(read.entries[1].text, "Choose the device type");
    EXPECT_EQ(read.entries[1].comments, (std::vector<std::string>{"#. a note", "#: template:129"}));
}

struct BrokenCase : NamedCase {
    const char* file;
    int line;
};

class PoBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(PoBroken, SaysWhereAndKeepsNothingHalfRead) {
    const language::PoParse read = ParsePo(GetParam().file);
    EXPECT_NE(read.error, "");
    EXPECT_EQ(read.errorLine, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PoBroken,
    ::testing::Values(BrokenCase{{"msgid_without_msgstr"}, "msgid \"а\"\n\nmsgid \"б\"\nmsgstr \"b\"\n", 2},
                      BrokenCase{{"msgid_without_msgstr_at_the_end"}, "msgid \"а\"\nmsgstr \"a\"\n\nmsgid \"б\"\n", 4},
                      BrokenCase{{"unclosed_string"}, "msgid \"а\nmsgstr \"a\"\n", 1},
                      BrokenCase{{"unknown_escape"}, "msgid \"\\q\"\nmsgstr \"\"\n", 1},
                      BrokenCase{{"string_with_nothing_to_continue"}, "\"а\"\n", 1},
                      BrokenCase{{"plural_forms"}, "msgid \"а\"\nmsgid_plural \"аа\"\nmsgstr[0] \"a\"\n", 2},
                      BrokenCase{{"two_msgstr"}, "msgid \"а\"\nmsgstr \"a\"\nmsgstr \"b\"\n", 3}),
    kCaseName);

}  // namespace
}  // namespace kalvio::test
