#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ConsoleFixture.h"
#include "LinkSettings.h"
#include "NamedCase.h"
#include "link/ComPort.h"

namespace kalvio::test {

using namespace link;

inline std::optional<std::string> Stored(const char* name) {
    return platform::RegistryKey(kSettingsKeyName).Read(name, 20);
}

// An indicator unit played by a scripted peer at address 1 on a pseudo-terminal, for the
// failures: nothing may follow the failed step, and no settings may be saved.
class OptionsFailures : public ConsoleTest {
protected:
    OptionsFailures() {
        UseSerialLink(peer.Path());
        for (int w = 0; w < 10; ++w) bank.Set(w, kBlock[w]);
    }
    ~OptionsFailures() override { port.Close(); }
    std::vector<Seen> Writes() {
        std::vector<Seen> out;
        for (const auto& s : Traffic(peer))
            if (out.empty() || !(out.back() == s)) out.push_back(s);  // retries once
        return out;
    }

    static constexpr std::uint16_t kBlock[10] = {1, 3, 3, 30, 4, 192, 168, 1, 100, 3456};
    RegisterBank bank;
    ScriptedRtuPeer peer{bank.AsResponder()};
    CComPort port;
};

inline bool WritesCommand(const RtuRequest& r, std::uint16_t value) {
    return r.function == 16 && r.first == 21 && !r.values.empty() && r.values[0] == value;
}

// A value written to the indicator unit's command register, and its default network block.
inline Seen Command(std::uint16_t value) { return {16, 21, 1, {value}}; }
inline const Seen kNetwork{16, 22, 8, {255, 255, 248, 0, 192, 168, 1, 100}};

struct FailureCase : NamedCase {
    std::function<bool(const RtuRequest&)> fails;
    std::vector<Seen> traffic;
};

}  // namespace kalvio::test
