#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ConsoleFixture.h"
#include "LinkSettings.h"
#include "SimTraffic.h"
#include "indicator/IndicatorDialogs.h"
#include "indicator/KalvioDlg.h"
#include "model/IndicatorMap.h"
#include "resources/ids/IndicatorConsoleIds.h"
#include "sim/Simulator.h"

namespace kalvio::test {

namespace console_ids = kalvio::ids::indicator_console;
namespace ind = model::indicator;

// The indicator console under the scripted backend, its dialog table recorded: a
// command without a dialog counts instead of opening one.
class IndicatorConsoleTest : public ConsoleTest {
protected:
    // An indicator unit configured for `ids` (25 is appended), reached over RTU or TCP.
    void Serve(const std::vector<int>& ids, bool tcp) {
        unit = sim::Simulator::Indicator(ids);
        tcpLink = tcp;
        if (tcp) {
            UseTcpLink(unit->StartTcp());
        } else {
            UseSerialLink(unit->StartPty());
        }
    }
    std::vector<Seen> Traffic() { return Received(*unit, tcpLink); }

    static indicator::CKalvioDlg& Console(ui::Dialog& d) { return static_cast<indicator::CKalvioDlg&>(d); }
    static ui::Step WaitForText(int id, std::string text) {
        return ui::script::WaitUntil([id, text](ui::Dialog& d) { return d.Text(id) == text; });
    }
    // Until the panel shows the records of `cycles` whole cycles that read the entry count
    // after this step: the first record poll seen may belong to a cycle that read it before
    // (a configuration read holds the link meanwhile), and the last one seen has only begun.
    ui::Step WaitForCycles(int cycles = 1) {
        return ui::script::Do([this, cycles](ui::Dialog&) {
            const auto polls = [this] {
                int n = 0;
                for (const auto& s : Traffic()) n += s.function == 3 && s.first == ind::kRecordFirst;
                return n;
            };
            const int from = polls();
            // The bound only guards against a hang: a sanitized build on a loaded machine is slow.
            backend.WaitServing([&] { return polls() >= from + cycles + 2; }, std::chrono::seconds(60));
        });
    }

    std::unique_ptr<sim::Simulator> unit;
    bool tcpLink = false;
    // The table the console under test is made with; tests fill in what they watch.
    indicator::IndicatorDialogs dialogs;

private:
};

}  // namespace kalvio::test
