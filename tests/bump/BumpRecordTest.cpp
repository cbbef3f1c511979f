// What the service record keeps of a bump test, and the certificate's line for it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bump/BumpRecord.h"
#include "journal/BumpEntry.h"
#include "journal/Certificate.h"

namespace kalvio::test {
namespace {

namespace entry = journal::bump_entry;
using journal::Value;
using ::testing::HasSubstr;
using ::testing::Not;

// Filled in by hand, without running a verdict. The tolerance is 10 % and the time 60 s. The peak
// of 51.25 has an exact binary form, so its text can be compared to the last digit.
bump::Result Passed() {
    bump::Result r;
    r.applied = 50;
    r.limits = {10, 60};
    r.peak = 51.25f;
    r.threshold1At = 4.3;
    r.threshold2At = 8.0;
    r.threshold2Needed = true;
    r.passed = true;
    return r;
}

TEST(BumpRecord, KeepsTheGasThePeakTheTripTimesAndTheRules) {
    const journal::Change change = bump::ChangeOf(Passed());
    EXPECT_EQ(change.procedure, "Проверка газом");
    // A bump test alters no setting of the unit, so the change has values only on its "after"
    // side.
    EXPECT_TRUE(change.before.empty());
    // The order of the rows counts as well as their text: the next test picks the trip times out
    // by position, 2 and 3. A whole time keeps its decimal, 8.0 and not 8.
    EXPECT_EQ(change.after, (std::vector<Value>{{"Газ, % НКПР", "50"},
                                                {"Пик, % НКПР", "51.25"},
                                                {"Порог 1 сработал через, с", "4.3"},
                                                {"Порог 2 сработал через, с", "8.0"},
                                                {"Допуск, %", "10"},
                                                {"Время на проверку, с", "60"}}));
}

TEST(BumpRecord, SaysWhichThresholdDidNotTripAndWhichWasNotNeeded) {
    bump::Result r = Passed();
    r.threshold1At.reset();
    r.threshold2At.reset();
    // Threshold 2 is still marked as needed here, so both missing times read as not tripped.
    EXPECT_EQ(bump::ChangeOf(r).after[2].value, entry::kNotTripped);
    EXPECT_EQ(bump::ChangeOf(r).after[3].value, entry::kNotTripped);
    // The time of threshold 2 is still missing; the flag alone changes the wording from not
    // tripped to not needed.
    r.threshold2Needed = false;
    EXPECT_EQ(bump::ChangeOf(r).after[3].value, entry::kNotNeeded);
}

// Turns a result into a journal entry, with the procedure and rows taken from ChangeOf. The
// outcome follows r.passed, and `why` becomes the detail, which the certificate line shows in
// brackets after a failed verdict.
journal::Entry Recorded(const std::string& time, const bump::Result& r, const char* why) {
    journal::Entry e;
    e.time = time;
    e.unit = "адрес 1";
    e.via = "COM1, 9600 бод";
    const journal::Change change = bump::ChangeOf(r);
    e.procedure = change.procedure;
    e.after = change.after;
    e.outcome = r.passed ? journal::Outcome::Confirmed : journal::Outcome::Refused;
    e.detail = why;
    return e;
}

TEST(BumpCertificate, ShowsTheLastBumpTestOfTheVisitBelowTheTable) {
    // Only the verdict and the second trip time differ from the passing result. threshold2Needed
    // stays true, so the line must say that threshold 2 did not trip.
    bump::Result failed = Passed();
    failed.passed = false;
    failed.threshold2At.reset();
    const std::vector<journal::Entry> visit = {
        Recorded("2026-12-20T10:05:00.000+03:00", failed, "Порог 2 не сработал в отведённое время"),
        Recorded("2026-12-20T10:20:00.000+03:00", Passed(), "")};
    // The later entry wins over the failed one at 10:05. The time shown is the hour and minute as
    // written in the stamp, 10:20.
    EXPECT_EQ(entry::CertificateLine(visit),
              "Последняя проверка газом (10:20): годен; газ 50 % НКПР, пик 51.25 % НКПР; порог 1 через 4.3 с, "
              "порог 2 через 8.0 с.");
    // With the failed entry alone, the line gives the reason and still reports the peak and the
    // first trip time.
    EXPECT_EQ(entry::CertificateLine({visit[0]}),
              "Последняя проверка газом (10:05): не годен (Порог 2 не сработал в отведённое время); газ 50 % "
              "НКПР, пик 51.25 % НКПР; порог 1 через 4.3 с, порог 2 не сработал.");
    const std::string html = journal::CertificateHtml(visit, {"1.1.4", {2026, 12, 20}, 6});
    // The text runs on to the verdict and its semicolon, so a failed verdict would not match.
    EXPECT_THAT(html, HasSubstr("<p>Последняя проверка газом (10:20): годен;"));
    // It changed nothing, so it has no rows of values as found and as left.
    EXPECT_THAT(html, Not(HasSubstr("<td>Пик, % НКПР</td>")));
}

TEST(BumpCertificate, SaysWhenTheVisitHadNone) {
    // An empty visit still yields a full sentence, not an empty line.
    EXPECT_EQ(entry::CertificateLine({}), "Проверка газом в этот день не проводилась.");
}

}  // namespace
}  // namespace kalvio::test
