#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "HarnessUnits.h"
#include "LinkSettings.h"
#include "ScratchSettingsRoot.h"
#include "ScriptedFixture.h"
#include "UnitProgram.h"
#include "link/TrafficTap.h"
#include "resources/Resources.h"

namespace kalvio::test {

namespace script = ui::script;
using ::testing::IsEmpty;

// A write request as it went out: its first register and values.
struct SentWrite {
    int first = 0;
    std::vector<std::uint16_t> values;
    bool operator==(const SentWrite&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const SentWrite& w) {
        os << "write " << w.first << ":";
        for (auto v : w.values) os << " " << v;
        return os;
    }
};

// A console on the scripted backend, with the real templates and settings of the test's
// own, against a unit served by a kalvio-sim program out of this process and reached
// through the settings. The links' traffic tap records what they send.
class ConsoleOnUnitProgram : public ScriptedTest {
protected:
    ConsoleOnUnitProgram(const char* variable, UnitProgram::Line line, const std::vector<std::string>& arguments)
        : unit(variable, line, arguments), line_(line) {
        resources::InstallResources();
        link::Traffic().Listen();
    }
    ~ConsoleOnUnitProgram() override { link::Traffic().Stop(); }
    // Points the settings at the unit, as the connection dialog would.
    void SetUp() override {
        ASSERT_TRUE(root.Ready());
        if (unit.Address().empty()) GTEST_SKIP() << unit.Missing();
        if (line_ == UnitProgram::Line::Serial) {
            UseSerialLink(unit.Address());
        } else {
            UseTcpLink(std::stoi(unit.Address()));
        }
    }

    static ui::Step WaitForText(int id, std::string text) {
        return ui::script::WaitUntil([id, text](ui::Dialog& d) { return d.Text(id) == text; });
    }

    // The write requests (function 16) the links sent, in order.
    static std::vector<SentWrite> Writes() {
        std::vector<SentWrite> out;
        std::uint64_t next = 0;
        for (const auto& f : link::Traffic().Take(next)) {
            if (f.event != link::TrafficFrame::Event::Frame || f.direction != link::TrafficFrame::Direction::Sent)
                continue;
            const std::size_t pdu = f.transport == link::TrafficFrame::Transport::Tcp ? 7 : 1;
            if (f.size < pdu + 6 || f.bytes[pdu] != 16) continue;
            const auto word = [&](std::size_t at) {
                return static_cast<std::uint16_t>(f.bytes[at] << 8 | f.bytes[at + 1]);
            };
            SentWrite w{word(pdu + 1), {}};
            for (std::size_t i = 0, count = word(pdu + 3); i < count && pdu + 7 + 2 * i < f.size; ++i)
                w.values.push_back(word(pdu + 6 + 2 * i));
            out.push_back(w);
        }
        return out;
    }

    ScratchSettingsRoot root;
    UnitProgram unit;

private:
    UnitProgram::Line line_;
};

}  // namespace kalvio::test
