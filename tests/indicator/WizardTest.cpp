// The configuration wizard: what it accepts, and the load it sends to the indicator unit.
#include "IndicatorFixture.h"
#include "NamedCase.h"
#include "RecordingRecorder.h"
#include "link/LinkMessages.h"
#include "indicator/ConfCreateID.h"
#include "indicator/ConfgStart.h"
#include "options/ProccesDlg.h"
#include "resources/ids/ProgressIds.h"
#include "resources/ids/UnitCountIds.h"
#include "resources/ids/UnitIdsIds.h"

namespace kalvio::test {
namespace {

using indicator::CConfCreateID;
using indicator::CConfgStart;
using indicator::CKalvioDlg;
namespace script = ui::script;
namespace count_ids = kalvio::ids::unit_count;
namespace id_ids = kalvio::ids::unit_ids;
namespace progress_ids = kalvio::ids::progress;

// ---- what the two dialogs accept ----

struct CountCase : NamedCase {
    // Typed into the count field as it stands; on a refusal the field must still hold this same
    // text.
    const char* typed;
    int rows;  // 0: refused
};

class WizardCount : public ConsoleTest, public ::testing::WithParamInterface<CountCase> {};

// Both dialogs are scripted before RunModal starts. For an accepted count the script of the id
// dialog counts its rows and leaves by Exit, which brings control back to the count dialog; for a
// refused one the count dialog simply stays open.
TEST_P(WizardCount, OpensOneRowPerUnitOrRefusesTheCount) {
    const auto c = GetParam();
    // Stays -1 if the id dialog never opens, so an accepted count that opens nothing fails the
    // comparison with c.rows.
    int rows = -1;
    std::vector<ui::Step> steps = {script::Type(count_ids::kCountField, c.typed), script::Click(count_ids::kApply)};
    if (c.rows == 0) {
        // Runs after Apply, so it shows that a refusal neither closes the dialog nor clears the
        // field. The lambda captures nothing and asks GetParam() again for the typed text.
        steps.push_back(script::Do([](ui::Dialog& d) { EXPECT_EQ(d.Text(count_ids::kCountField), GetParam().typed); }));
    } else {
        backend.OnOpen(id_ids::kTemplate, {script::Do([&](ui::Dialog& d) {
                                               // Counts upwards from kFirstField to the first id
                                               // without a control, so the fields must have
                                               // consecutive ids. A row beyond the expected number
                                               // is counted too and fails the test.
                                               rows = 0;
                                               while (d.HasControl(CConfCreateID::kFirstField + rows)) ++rows;
                                               // Labels count from 1 while ids count from 0: with
                                               // 12 rows the last label is kFirstLabel + 11 and
                                               // reads "12".
                                               EXPECT_EQ(d.Text(CConfCreateID::kFirstLabel + rows - 1),
                                                         std::to_string(rows));
                                               EXPECT_EQ(d.Focus(), CConfCreateID::kFirstField);
                                           }),
                                           script::Click(id_ids::kExit)});
    }
    // Needed on both paths, as neither a refusal nor leaving the id dialog by Exit ends the count
    // dialog. It is also why RunModal returns kIdCancel even for an accepted count.
    steps.push_back(script::Click(ui::kIdCancel));
    backend.OnOpen(count_ids::kTemplate, steps);
    EXPECT_EQ(CConfgStart(nullptr).RunModal(), ui::kIdCancel);
    if (c.rows == 0) {
        EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{CConfgStart::kCountRange});
    } else {
        EXPECT_TRUE(backend.MessageTexts().empty());
        EXPECT_EQ(rows, c.rows);
    }
}

// Leading digits are enough, so "12abc" opens 12 rows. 4294967316 is 2^32 + 20 and would pass as
// 20 if cut to 32 bits; the twenty nines do not fit 64 bits either, so they must end up out of
// range and not at some small number.
INSTANTIATE_TEST_SUITE_P(Typed, WizardCount,
                         ::testing::Values(CountCase{{"One"}, "1", 1}, CountCase{{"Twenty"}, "20", 20},
                                           CountCase{{"TrailingLetters"}, "12abc", 12}, CountCase{{"Zero"}, "0", 0},
                                           CountCase{{"TwentyOne"}, "21", 0}, CountCase{{"Empty"}, "", 0},
                                           CountCase{{"Letters"}, "abc", 0}, CountCase{{"Negative"}, "-3", 0},
                                           CountCase{{"WrapsTo20If32Bit"}, "4294967316", 0},
                                           CountCase{{"SaturatesNotWraps"}, "99999999999999999999", 0}),
                         kCaseName);

// The number of typed strings is also the number of rows the dialog is opened with.
struct IdsCase : NamedCase {
    std::vector<std::string> typed;
    const char* message;      // nullptr: accepted
    std::vector<int> loaded;  // the progress dialog's steps when accepted
};

class WizardIds : public ConsoleTest, public ::testing::WithParamInterface<IdsCase> {};

// A refusal leaves the id dialog open, so the script needs Exit to end it with 0. When the ids are
// accepted, the progress dialog ends with 1 and the id dialog then returns 1 without a further
// step.
TEST_P(WizardIds, AreCheckedRowByRowBeforeAnythingIsLoaded) {
    const auto c = GetParam();
    const int n = static_cast<int>(c.typed.size());
    std::vector<ui::Step> steps;
    for (int r = 0; r < n; ++r) steps.push_back(script::Type(CConfCreateID::kFirstField + r, c.typed[r]));
    steps.push_back(script::Click(id_ids::kApply));
    if (c.message) steps.push_back(script::Click(id_ids::kExit));
    backend.OnOpen(id_ids::kTemplate, steps);
    // Filled by the progress dialog's script. It stays empty if that dialog never opens, which
    // fails an accepted case.
    std::vector<int> loaded;
    // Scripted for refused cases as well; there the list of opened dialogs further down proves
    // that the progress dialog was never reached.
    backend.OnOpen(progress_ids::kTemplate,
                   {script::Do([&](ui::Dialog& d) {
                        auto& progress = static_cast<options::CProccesDlg&>(d);
                        EXPECT_EQ(progress.jobKind, options::CProccesDlg::kConfigJob);
                        EXPECT_EQ(progress.Caption(), "Конфигурация устройства");
                        EXPECT_EQ(progress.Text(progress_ids::kText), " Подождите, идет конфигурация устройства ");
                        // Takes just the first stepCount values, the part of the array that
                        // belongs to this job, and copies them out for the comparison made after
                        // RunModal.
                        loaded.assign(progress.stepValues.begin(), progress.stepValues.begin() + progress.stepCount);
                    }),
                    script::End(1)});
    EXPECT_EQ(CConfCreateID(nullptr, n).RunModal(), c.message ? 0 : 1);
    if (c.message) {
        EXPECT_EQ(backend.MessageTexts(), std::vector<std::string>{c.message});
        // The id dialog alone was opened, so nothing was loaded, not even the rows before the bad
        // one.
        EXPECT_EQ(backend.Opened(), std::vector<int>{id_ids::kTemplate});
    } else {
        EXPECT_TRUE(backend.MessageTexts().empty());
        EXPECT_EQ(loaded, c.loaded);
    }
}

// The first bad row decides the message: 5, 0, 5 stops at the second row as not filled, while 5,
// 5, 0 stops there as repeated. A closing 25 follows the typed ids and is not held against them,
// so a typed 25 gives 25, 25. Text without a positive number counts as not filled. 4294967295 is
// 2^32 - 1 and would become -1 in 32 bits, yet it must be reported as above 255.
INSTANTIATE_TEST_SUITE_P(
    Typed, WizardIds,
    ::testing::Values(IdsCase{{"Accepted"}, {"5", "7", "9"}, nullptr, {5, 7, 9, 25}},
                      IdsCase{{"Bounds1And255TrailingLetters"}, {"1", "255", "12abc"}, nullptr, {1, 255, 12, 25}},
                      IdsCase{{"Own25IsLikeAnyOther"}, {"25"}, nullptr, {25, 25}},
                      IdsCase{{"EmptyBeforeRepeated"}, {"5", "0", "5"}, CConfCreateID::kFillAll, {}},
                      IdsCase{{"RepeatedBeforeEmpty"}, {"5", "5", "0"}, CConfCreateID::kRepeated, {}},
                      IdsCase{{"Empty"}, {""}, CConfCreateID::kFillAll, {}},
                      IdsCase{{"Negative"}, {"-7"}, CConfCreateID::kFillAll, {}},
                      IdsCase{{"Letters"}, {"x5"}, CConfCreateID::kFillAll, {}},
                      IdsCase{{"Above255"}, {"256"}, CConfCreateID::kAbove255, {}},
                      IdsCase{{"WrapsTo20If32Bit"}, {"4294967316"}, CConfCreateID::kAbove255, {}},
                      IdsCase{{"WrapsToMinus1If32Bit"}, {"8", "4294967295"}, CConfCreateID::kAbove255, {}}),
    kCaseName);

// ---- the load, seen by the simulated indicator unit ----

Seen Command(int value) { return {16, ind::kCommand, 1, {static_cast<std::uint16_t>(value)}}; }
// A typed id travels as one request of nine words, the id first and the other eight the same for
// every id.
Seen Entry(int id) { return {16, ind::kWriteBuffer, 9, {static_cast<std::uint16_t>(id), 0, 39, 2, 0, 1, 29, 30, 31}}; }
// The entry for 25 word by word, the first `words` of its nine writes.
std::vector<Seen> EntryFor25(int words = 9) {
    // The same words as in Entry(25), but sent as single-word writes to successive registers, so a
    // failure can fall between two of them.
    const std::uint16_t values[9] = {25, 0, 39, 2, 0, 1, 29, 30, 31};
    std::vector<Seen> out;
    for (int k = 0; k < words; ++k) out.push_back({16, ind::kWriteBuffer + k, 1, {values[k]}});
    return out;
}
// A read request carries no register values, hence the empty list. The cases expect one read more
// than there are entries taken: 5, 7, 9 and 25 make four entries and five reads.
std::vector<Seen> CheckReads(int entries) {
    std::vector<Seen> out;
    for (int i = 0; i < entries; ++i) out.push_back({3, ind::EntryRegister(i), 1, {}});
    return out;
}
std::vector<Seen> Join(std::initializer_list<std::vector<Seen>> parts) {
    std::vector<Seen> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// One load of 5, 7 and 9 over a given link, with the requests the unit should see and what the
// console should show afterwards.
struct LoadCase : NamedCase {
    bool tcp;
    const char* fault;  // to the simulator before the load, or ""
    std::vector<Seen> load;
    std::vector<std::string> cells;  // numbers of cells 0..2 after the console read the unit again
    // Zero also stands for a load in which every step was taken; the expected journal outcome is
    // derived from it.
    int messages;
};

class WizardLoad : public IndicatorConsoleTest, public ::testing::WithParamInterface<LoadCase> {};

// Goes through the console as a user would: start polling, open the wizard from the menu, enter
// three ids, then let the console poll again. The result is checked in four places: the unit's
// traffic, the cells, the messages and the journal.
TEST_P(WizardLoad, WritesEachEntryAndItsCommandThenEndsWith25) {
    const auto c = GetParam();
    // The unit starts with 1 and 2 configured; the journal later shows them, with 25, as the state
    // before the load.
    Serve({1, 2}, c.tcp);
    backend.OnOpen(console_ids::kTemplate,
                   {script::Menu(console_ids::kStart), WaitForCycles(), script::Do([&](ui::Dialog&) {
                        // The fault is set after the first polling cycles, so the console has
                        // already read the old entries undisturbed. The simulator's reply must
                        // begin with "ok", or the case would run without its fault.
                        if (*c.fault) {
                            ASSERT_EQ(unit->Control(c.fault).rfind("ok", 0), 0u);
                        }
                    }),
                    script::Menu(console_ids::kConfigure), WaitForCycles(), script::Do([&](ui::Dialog& d) {
                        // Read after further cycles, so the numbers come from the unit's new state
                        // and not from what was typed.
                        for (int cell = 0; cell < 3; ++cell)
                            EXPECT_EQ(d.Text(console_ids::Cell(cell).number), c.cells[cell]) << cell;
                    }),
                    script::Menu(console_ids::kExit)});
    // No closing step is scripted here: once the ids have been applied and loaded, the count
    // dialog closes too.
    backend.OnOpen(count_ids::kTemplate, {script::Type(count_ids::kCountField, "3"), script::Click(count_ids::kApply)});
    backend.OnOpen(id_ids::kTemplate,
                   {script::Type(CConfCreateID::kFirstField, "5"), script::Type(CConfCreateID::kFirstField + 1, "7"),
                    script::Type(CConfCreateID::kFirstField + 2, "9"), script::Click(id_ids::kApply)});
    // Declared outside the console, which gets forwarders to it, so the records can still be read
    // after RunModal has returned.
    RecordingRecorder recorder;
    indicator::IndicatorDialogs dialogs;
    dialogs.shared.recorder = [&recorder](const console::ConsoleSession&) {
        return std::make_unique<RecordingRecorder::Forwarder>(recorder);
    };
    CKalvioDlg(dialogs).RunModal();

    // The load's own requests: its writes and its single-word reads of the entries; the
    // link's repeated attempts at one request count once.
    std::vector<Seen> load;
    bool started = false;
    for (const auto& s : Traffic()) {
        // Command 6 opens the load; everything the console asked before it is left out.
        started = started || s == Command(6);
        const bool check = s.function == 3 && s.count == 1 && s.first >= ind::EntryRegister(0) &&
                           s.first <= ind::EntryRegister(ind::kMaxEntries - 1);
        // A request is compared with the last one kept, not with its neighbour in the traffic, so
        // polling in between does not hide a repeat. Command(4) after each entry survives because
        // an entry stands between two of them.
        if (started && (s.function == 16 || check) && (load.empty() || load.back() != s)) load.push_back(s);
    }
    EXPECT_EQ(load, c.load);
    EXPECT_EQ(static_cast<int>(backend.MessageTexts().size()), c.messages)
        << ::testing::PrintToString(backend.MessageTexts());
    // The console was the last dialog to close, so a failed load did not end it early.
    EXPECT_EQ(backend.Closed().back().templateId, console_ids::kTemplate);
    // The entries the console read before, and the load; refused with the unit's own
    // reason when it did not take every step.
    const bool taken = c.messages == 0;
    // The ids asked for are recorded even when the load was refused. Both faults use exception 4,
    // hence Refusal(4) as the reason.
    ExpectRecordedOnce(recorder, {CConfCreateID::kProcedure, {{"ID БС", "1, 2, 25"}}, {{"ID БС", "5, 7, 9, 25"}}},
                       taken ? journal::Outcome::Confirmed : journal::Outcome::Refused,
                       taken ? "" : link::link_text::Refusal(4));
}

// A full load is 6, then each entry followed by 4, then 3 and the check reads. In FailedWordOf25
// the fifth word fails, so neither 4 nor 3 follows and the cells still show 1 and 2. In
// FailedEntry no 4 follows the entry for 7, which leaves 5, 9 and 25: three entries, four reads.
// The third cell then shows 0, as the closing 25 does not appear in a cell.
INSTANTIATE_TEST_SUITE_P(
    Links, WizardLoad,
    ::testing::Values(LoadCase{{"Serial"},
                               false,
                               "",
                               Join({{Command(6), Entry(5), Command(4), Entry(7), Command(4), Entry(9), Command(4)},
                                     EntryFor25(),
                                     {Command(4), Command(3)},
                                     CheckReads(5)}),
                               {"5", "7", "9"},
                               0},
                      LoadCase{{"Tcp"},
                               true,
                               "",
                               Join({{Command(6), Entry(5), Command(4), Entry(7), Command(4), Entry(9), Command(4)},
                                     EntryFor25(),
                                     {Command(4), Command(3)},
                                     CheckReads(5)}),
                               {"5", "7", "9"},
                               0},
                      // The entry for 25 stops at its first failed word: no half-written entry is taken,
                      // and without the closing 3 the unit keeps its old configuration.
                      LoadCase{{"FailedWordOf25"},
                               false,
                               "fault exception 4 on 26",
                               Join({{Command(6), Entry(5), Command(4), Entry(7), Command(4), Entry(9), Command(4)},
                                     EntryFor25(5)}),
                               {"1", "2", "0"},
                               1},
                      // A refused entry is not taken; the next one still loads.
                      LoadCase{{"FailedEntry"},
                               true,
                               "fault exception 4 on 22 7",
                               Join({{Command(6), Entry(5), Command(4), Entry(7), Entry(9), Command(4)},
                                     EntryFor25(),
                                     {Command(4), Command(3)},
                                     CheckReads(4)}),
                               {"5", "9", "0"},
                               1}),
    kCaseName);

}  // namespace
}  // namespace kalvio::test
