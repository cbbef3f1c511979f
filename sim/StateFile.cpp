/*
 * Reads and writes the state as text: a fixed header line, then one line per item made of a key
 * and decimal words. Sensor lines carry a position before their registers, as in "sensor 0"
 * followed by 40 values. Reading keeps whatever lines it can use, and writing goes through a
 * temporary file.
 */
#include "StateFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "Words.h"

namespace kalvio::sim {

namespace {

constexpr const char* kHeader = "kalvio-sim state 1";

// Reads exactly `out.size()` 16-bit words from the rest of the line.
template <typename Words>
bool ReadWords(std::istringstream& in, Words& out) {
    // On failure `out` may be partly filled, so callers read into a local and keep it only on
    // success.
    for (auto& w : out) {
        long v = 0;
        std::string word;
        if (!(in >> word) || !ParseInt(word, v) || v < 0 || v > 65535) return false;
        w = static_cast<std::uint16_t>(v);
    }
    std::string extra;
    return !(in >> extra);
}

template <typename Words>
void WriteWords(std::ostream& out, const Words& words) {
    for (auto w : words) out << ' ' << w;
    out << '\n';
}

}  // namespace

SavedState ReadStateFile(const std::string& path) {
    SavedState state;
    std::ifstream file(path);
    std::string line;
    // A missing file and a different header both end here with an empty state.
    if (!std::getline(file, line) || line != kHeader) return state;
    while (std::getline(file, line)) {
        std::istringstream in(line);
        std::string key;
        in >> key;
        if (key == "sensor") {
            long index = -1;
            std::string word;
            SensorUnit::Registers regs{};
            // A position outside 0 to 63, a bad word or a wrong word count drops the line. If a
            // position appears twice, the later line wins.
            if (in >> word && ParseInt(word, index) && index >= 0 && index < 64 && ReadWords(in, regs))
                state.sensors[static_cast<int>(index)] = regs;
        } else if (key == "indicator-block") {
            IndicatorUnit::Block block{};
            if (ReadWords(in, block)) state.block = block;
        } else if (key == "indicator-network") {
            IndicatorUnit::Network network{};
            if (ReadWords(in, network)) state.network = network;
        } else if (key == "indicator-entries") {
            std::vector<std::uint16_t> ids;
            // The list has no fixed length: it ends at the first bad word, so "5 7 x 9" gives 5
            // and 7. A key with no words gives an empty list, which still counts as present.
            for (std::string word; in >> word && ids.size() < indicator::kMaxEntries;) {
                long v = 0;
                if (!ParseInt(word, v) || v < 0 || v > 255) break;
                ids.push_back(static_cast<std::uint16_t>(v));
            }
            state.entryIds = ids;
        }
    }
    return state;
}

bool WriteStateFile(const std::string& path, const SavedState& state) {
    // Beside the target, so the rename stays within one file system.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        if (!out) return false;
        out << kHeader << '\n';
        for (const auto& [index, regs] : state.sensors) {
            out << "sensor " << index;
            WriteWords(out, regs);
        }
        if (state.block) {
            out << "indicator-block";
            WriteWords(out, *state.block);
        }
        if (state.network) {
            out << "indicator-network";
            WriteWords(out, *state.network);
        }
        if (state.entryIds) {
            out << "indicator-entries";
            WriteWords(out, *state.entryIds);
        }
        // Pushes buffered text out so that a write error shows in the test below, before the old
        // file is replaced.
        out.flush();
        if (!out) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace kalvio::sim
