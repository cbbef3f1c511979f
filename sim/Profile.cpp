#include "Profile.h"

#include <cmath>
#include <sstream>

#include "Words.h"

namespace kalvio::sim {

double Profile::At(double seconds) const {
    const double p = period > 0 ? period : 1.0;
    double value = a;
    switch (kind) {
        case Constant: value = a; break;
        case Ramp: value = a + (b - a) * std::fmod(std::max(seconds, 0.0), p) / p; break;
        case Sine: value = a + b * std::sin(2 * M_PI * seconds / p); break;
        case Steps:
            if (!steps.empty()) {
                const auto i = static_cast<std::size_t>(std::max(seconds, 0.0) / p) % steps.size();
                value = steps[i];
            }
            break;
    }
    return value > 0 ? value : 0.0;
}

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
    if (kind == "constant" && n.size() == 1) {
        p = Profile::MakeConstant(n[0]);
    } else if ((kind == "ramp" || kind == "sine") && n.size() == 3 && n[2] > 0) {
        p = {kind == "ramp" ? Profile::Ramp : Profile::Sine, n[0], n[1], n[2], {}};
    } else if (kind == "steps" && n.size() >= 2 && n[0] > 0) {
        p = {Profile::Steps, 0, 0, n[0], std::vector<double>(n.begin() + 1, n.end())};
    } else {
        error = "profile: constant V | ramp FROM TO SECONDS | sine MEAN AMPLITUDE SECONDS | steps SECONDS V1 V2 ...";
        return false;
    }
    profile = p;
    return true;
}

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
    }
    return out.str();
}

}  // namespace kalvio::sim
