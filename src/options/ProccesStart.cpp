/*
 * Carries out the progress dialog's jobs: a plain wait, and a configuration load that is announced
 * by Start, writes one entry per Run and is closed by Check after the new-unit entry.
 */
#include "options/ProccesStart.h"

#include <chrono>
#include <cstdint>

#include "link/Connect1.h"
#include "model/IndicatorMap.h"
#include "platform/Sleeper.h"

using namespace std::chrono_literals;

namespace kalvio::options {

namespace ind = model::indicator;

void CProccesWait::Run(int) { platform::SleepFor(1s); }

int CProccesConfig::Start() {
    if (!link) return 0;
    return link->WriteRegister21(ind::kCommandConfigBegin);
}

void CProccesConfig::Run(int id) {
    if (!link) return Fail();
    const auto entry = ind::ConfigurationEntry(static_cast<std::uint16_t>(id));
    int written = 1;
    if (id == ind::kNewUnitId) {
        // The last entry goes word by word; a half-written entry must never be taken.
        for (int k = 0; k < ind::kEntryWords && written; ++k)
            written = link->WriteRegisters(ind::kWriteBuffer + k, 1, &entry[static_cast<std::size_t>(k)]);
    } else {
        written = link->WriteRegisters(ind::kWriteBuffer, ind::kEntryWords, entry.data());
    }
    // Leaving here skips the entry command, so the unit is not told to take a partly written
    // buffer.
    if (!written) return Fail();
    const int taken = link->WriteRegister21(ind::kCommandConfigEntry);
    // The pause comes before the answer is judged, so it follows a refused command as well.
    platform::SleepFor(300ms);
    if (!taken) return Fail();
    if (id == ind::kNewUnitId) Check();
}

void CProccesConfig::Check() {
    if (!link->WriteRegister21(ind::kCommandConfigEnd)) return Fail();
    // With a count of 3 at most four entries are read, 0 to 3; a failed read ends the reading just
    // as a zero word does.
    for (int i = 0; i <= count; ++i) {
        link::FrameBuffer reply{};
        if (!link->ReadRegisters(ind::EntryRegister(i), 1, reply) || link::ReplyWord(reply, 0) == 0) return;
    }
}

}  // namespace kalvio::options
