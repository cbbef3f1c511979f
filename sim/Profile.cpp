/*
 * Computes a level in percent for a moment in time, and converts profiles from and to their words.
 * ParseProfile turns the words into numbers, has InBounds check them by kind, then matches the
 * kind with its count of numbers. At evaluates the stored profile and keeps no state, so times may
 * be asked for in any order.
 */
#include "Profile.h"

#include <cmath>
#include <sstream>

#include "Words.h"

namespace kalvio::sim {

namespace {

// `points`: time and level pairs, times rising.
double PathAt(const std::vector<double>& points, double seconds) {
    if (points.size() < 2) return 0.0;
    if (seconds <= points[0]) return points[1];
    // Times rise, so the first t1 beyond `seconds` closes the segment that holds it. For the
    // points 0 10 60 70 at 30 s this gives 10 + 60 * 30 / 60 = 40.
    for (std::size_t i = 2; i + 1 < points.size(); i += 2) {
        const double t0 = points[i - 2], v0 = points[i - 1], t1 = points[i], v1 = points[i + 1];
        if (seconds < t1) return v0 + (v1 - v0) * (seconds - t0) / (t1 - t0);
    }
    // After the last time the last level holds.
    return points.back();
}

}  // namespace

double Profile::At(double seconds) const {
    // Keeps the divisions below valid when no period is set, as in a path, which stores 0.
    const double p = period > 0 ? period : 1.0;
    double value = a;
    switch (kind) {
        case Constant: value = a; break;
        // A sawtooth: ramp 0 100 60 gives 50 at 90 s and is back at 0 at 60 s. Negative times
        // count as 0.
        case Ramp: value = a + (b - a) * std::fmod(std::max(seconds, 0.0), p) / p; break;
        case Sine: value = a + b * std::sin(2 * M_PI * seconds / p); break;
        case Steps:
            if (!steps.empty()) {
                // Whole periods passed, wrapped over the list: with 10 s steps of 5, 20 and 35,
                // second 45 gives 4 % 3 = 1, so 20. The empty check above prevents a modulo by
                // zero.
                const auto i = static_cast<std::size_t>(std::max(seconds, 0.0) / p) % steps.size();
                value = steps[i];
            }
            break;
        case Path: value = PathAt(steps, seconds); break;
    }
    // Cuts off negative levels, such as the trough of a sine with mean 10 and amplitude 30, which
    // would be -20.
    return value > 0 ? value : 0.0;
}

namespace {

// What a register can show (hundredths of a percent in 16 bits), and periods from a
// hundredth of a second to a few days: beyond them a profile means nothing, and a
// tiny period would overflow the step count.
constexpr double kMaxPercent = 655.35;
constexpr double kMinPeriod = 0.01;
constexpr double kMaxPeriod = 1e6;

bool Level(double v) { return v >= 0 && v <= kMaxPercent; }
bool Period(double v) { return v >= kMinPeriod && v <= kMaxPeriod; }

// Each number of a profile of `kind` within its bounds: the period, a sine's
// amplitude (either sign), or a level.
bool InBounds(const std::string& kind, const std::vector<double>& n) {
    if (kind == "path") {
        // Each time later than the one before, so no line is vertical.
        for (std::size_t i = 0; i < n.size(); ++i) {
            // Even positions are times, odd ones levels, so n[i - 2] is the previous time.
            const bool time = i % 2 == 0;
            if (time ? n[i] < 0 || n[i] > kMaxPeriod || (i > 0 && n[i] <= n[i - 2]) : !Level(n[i])) return false;
        }
        return true;
    }
    // Only values are judged here, by position; a wrong count of numbers passes and is caught in
    // ParseProfile. In "steps 10 5 20" the 10 is the period and the rest are levels.
    for (std::size_t i = 0; i < n.size(); ++i) {
        const bool period = (kind == "steps" && i == 0) || ((kind == "ramp" || kind == "sine") && i == 2);
        const bool amplitude = kind == "sine" && i == 1;
        const bool ok = period ? Period(n[i]) : amplitude ? std::fabs(n[i]) <= kMaxPercent : Level(n[i]);
        if (!ok) return false;
    }
    return true;
}

}  // namespace

bool ParseProfile(const std::vector<std::string>& words, Profile& profile, std::string& error) {
    std::vector<double> n;
    for (std::size_t i = 1; i < words.size(); ++i) {
        double v = 0;
        if (!ParseNumber(words[i], v)) {
            error = "not a number: " + words[i];
            return false;
        }
        n.push_back(v);
    }
    const std::string kind = words.empty() ? "" : words[0];
    Profile p;
    // An unknown kind has its numbers checked as levels and may pass, but then matches no branch
    // below and ends in the usage error.
    const bool bounded = InBounds(kind, n);
    if (bounded && kind == "constant" && n.size() == 1) {
        p = Profile::MakeConstant(n[0]);
    } else if (bounded && (kind == "ramp" || kind == "sine") && n.size() == 3) {
        p = {kind == "ramp" ? Profile::Ramp : Profile::Sine, n[0], n[1], n[2], {}};
    } else if (bounded && kind == "steps" && n.size() >= 2) {
        p = {Profile::Steps, 0, 0, n[0], std::vector<double>(n.begin() + 1, n.end())};
    } else if (bounded && kind == "path" && n.size() >= 2 && n.size() % 2 == 0) {
        // A path keeps its time and level pairs flat in `steps`, the layout PathAt walks.
        p = {Profile::Path, 0, 0, 0, n};
    } else {
        error =
            "profile: constant V | ramp FROM TO SECONDS | sine MEAN AMPLITUDE SECONDS | steps SECONDS V1 V2 ... | "
            "path T1 V1 T2 V2 ... (percent 0..655.35, seconds 0.01..1000000, path times 0..1000000 rising)";
        return false;
    }
    // Assigned only on success, so a bad command leaves the running profile as it was.
    profile = p;
    return true;
}

// Writes the words in the order ParseProfile takes them. Numbers use the stream's default six
// significant digits, so 123.4567 shows as 123.457.
std::string Describe(const Profile& p) {
    std::ostringstream out;
    switch (p.kind) {
        case Profile::Constant: out << "constant " << p.a; break;
        case Profile::Ramp: out << "ramp " << p.a << " " << p.b << " " << p.period; break;
        case Profile::Sine: out << "sine " << p.a << " " << p.b << " " << p.period; break;
        case Profile::Steps:
            out << "steps " << p.period;
            for (double v : p.steps) out << " " << v;
            break;
        case Profile::Path:
            out << "path";
            for (double v : p.steps) out << " " << v;
            break;
    }
    return out.str();
}

}  // namespace kalvio::sim
