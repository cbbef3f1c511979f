#pragma once
#include <string>
#include <utility>
#include <vector>

namespace kalvio::link {

// While one lives on a thread, the link's failure texts found on that thread wait for it
// instead of opening their boxes, and it keeps why the first failed exchange failed: a
// procedure records its change the moment the exchange ends, with the exchange's own
// reason, before any box waits for the user. Its end shows what it held, in order.
// Holds nest: an inner one hands what it held to the outer one.
class HeldReport {
public:
    HeldReport();
    ~HeldReport();
    HeldReport(const HeldReport&) = delete;
    HeldReport& operator=(const HeldReport&) = delete;

    // Why the first exchange that failed under this hold failed; `otherwise` when none did
    // (a step the procedure itself refused).
    std::string WhyOr(const std::string& otherwise) const { return why_.empty() ? otherwise : why_; }
    // What it held so far, taken: its end shows none of it (a watch shows failures in a
    // line of its own, never in a box).
    std::vector<std::string> TakeTexts() { return std::exchange(texts_, {}); }

    // What the link does with a failure text: held where a hold lives on this thread,
    // shown at once otherwise.
    static void Tell(const std::string& text);
    // Noted by the link for each failed exchange; the first one under a hold stays.
    static void NoteFailure(const std::string& why);

private:
    HeldReport* const outer_;
    std::vector<std::string> texts_;
    std::string why_;
};

}  // namespace kalvio::link
