#pragma once
#include <string>
#include <vector>

// How a simulated unit's concentration (in percent) moves over time.
namespace kalvio::sim {

struct Profile {
    enum Kind { Constant, Ramp, Sine, Steps, Path } kind = Constant;
    double a = 0.0;             // constant value, ramp start, sine mean
    double b = 0.0;             // ramp end, sine amplitude
    double period = 60.0;       // seconds: ramp length, sine period, time per step
    std::vector<double> steps;  // Steps: the levels; Path: time and level of each point, in turn

    static Profile MakeConstant(double value) { return {Constant, value, 0.0, 60.0, {}}; }

    // The concentration `seconds` after the profile was set; never negative.
    double At(double seconds) const;
};

// Parses "constant V", "ramp FROM TO SECONDS", "sine MEAN AMPLITUDE SECONDS",
// "steps SECONDS V1 V2 ..." or "path T1 V1 T2 V2 ..." (straight lines between levels at
// rising times, the first level before the first time and the last after the last: gas
// applied and taken away again); false with `error` set when the text is none of them.
bool ParseProfile(const std::vector<std::string>& words, Profile& profile, std::string& error);

std::string Describe(const Profile& profile);

}  // namespace kalvio::sim
