/*
 * Writes chosen blocks of a settings file into a connected unit, one block at a time. `Restore`
 * walks the caller's list, `Send` picks the write sequence for each block, and the outcome goes
 * into the journal before the loop goes on or stops. The small helpers turn the file's text into
 * register words and do not report bad text, so the file is expected to have passed
 * `ParseSettings`. Blocks go out exactly in the caller's order, which `BlocksOf` provides.
 */
#include "unitsettings/Restore.h"

#include <algorithm>
#include <string>

#include "link/Connect1.h"
#include "link/HeldReport.h"
#include "model/IndicatorMap.h"
#include "model/Ipv4Text.h"
#include "model/SensorMap.h"
#include "options/IndicatorBlocks.h"
#include "options/ProccesStart.h"
#include "unitsettings/SettingsKeys.h"

namespace kalvio::unitsettings {

namespace {

namespace ind = model::indicator;
namespace sen = model::sensor;

// Gives both sides of a journal entry. A field the settings lack is left out rather than shown
// blank, so a Network change has new values but no old ones when the unit was read by
// `ReadUnitSettings`.
std::vector<journal::Value> Described(const UnitSettings& settings, Block block) {
    std::vector<journal::Value> values;
    for (const FieldSpec& spec : FieldsOf(settings.kind))
        if (spec.block == block && settings.Has(spec.key)) values.push_back({spec.label, settings.Value(spec.key)});
    return values;
}

std::uint16_t Number(const UnitSettings& s, const char* key) { return WholeNumber(s.Value(key)).value_or(0); }

// The unit keeps a speed as its position in `rates`: were the table 1200, 2400, 4800, the text
// "4800" would give 2. A speed outside the table gives N, one past the last position, so
// `KnownRate` must have accepted it first.
template <std::size_t N>
std::uint16_t RateIndex(const std::array<int, N>& rates, const UnitSettings& s, const char* key) {
    const auto at = std::find(rates.begin(), rates.end(), Number(s, key));
    return static_cast<std::uint16_t>(at - rates.begin());
}

model::Ipv4Words Address(const UnitSettings& s, const char* key) {
    return model::ParseIpv4(s.Value(key)).value_or(model::Ipv4Words{});
}

// One block into the indicator unit's parameters: the block as the unit holds it, the
// file's words put in, then applied by `commands`. The entry count stays the unit's own.
bool ApplyParameters(link::CConnect& link, const UnitSettings& file, Block block) {
    // Read first because all kBlockWords words are written back: those this block does not set
    // must return as the unit held them, not as zeros.
    std::uint16_t words[ind::kBlockWords] = {};
    if (!link.ReadTenRegisters(ind::kConfigFirst, words)) return false;
    const auto apply = [&](std::initializer_list<std::uint16_t> commands) {
        return options::WriteBufferAndApply(link, words, ind::kBlockWords, commands);
    };
    constexpr auto k2 = ind::kCommandApplyParameters2, k1 = ind::kCommandApplyParameters1;
    if (block == Block::LowerLine) {
        words[ind::kWordLineBaud] = RateIndex(ind::kBaudRates, file, keys::kLineBaud);
        // The word counts tens of milliseconds, so 500 in the file becomes 50. `ValidIndicator`
        // accepts multiples of 10 alone, so the division loses nothing.
        words[ind::kWordScanPeriod] = static_cast<std::uint16_t>(Number(file, keys::kScanPeriod) / 10);
        return apply({k2, k1, ind::kCommandApplyLowerLine});
    }
    if (block == Block::Ethernet) {
        const auto ip = Address(file, keys::kIp);
        std::copy(ip.begin(), ip.end(), words + ind::kWordIp);
        words[ind::kWordTcpPort] = Number(file, keys::kTcpPort);
        return apply({k2, k1});
    }
    // Reached for PcSide only: `Send` passes three blocks here and the other two have returned
    // above.
    words[ind::kWordAddress] = Number(file, keys::kIndicatorAddress);
    words[ind::kWordPcBaud] = RateIndex(ind::kBaudRates, file, keys::kPcBaud);
    return apply({k2, k1, ind::kCommandApplyPcSide});
}

bool ApplyNetwork(link::CConnect& link, const UnitSettings& file) {
    const auto mask = Address(file, keys::kMask), gateway = Address(file, keys::kGateway);
    // Built from the file alone, with no read before it: mask in words 0 to 3, gateway in words 4
    // to 7. Both are needed, which `Inconsistency` checks when the file is parsed.
    std::uint16_t words[ind::kNetworkWords] = {};
    std::copy(mask.begin(), mask.end(), words);
    std::copy(gateway.begin(), gateway.end(), words + 4);
    return options::WriteBufferAndApply(link, words, ind::kNetworkWords,
                                        {ind::kCommandNetwork1, ind::kCommandNetwork2});
}

// The configuration wizard's load: announced, one entry a step, the one for 25 last.
bool LoadConfiguration(link::CConnect& link, const UnitSettings& file) {
    const std::vector<std::uint16_t> ids = ParseIds(file.Value(keys::kIds));
    options::CProccesConfig load;
    load.link = &link;
    // The count has to be set before `Start`: "5, 7, 25" announces 3 entries, then `Run` is called
    // three times in the list's order.
    load.count = static_cast<int>(ids.size());
    if (!load.Start()) return false;
    for (const std::uint16_t id : ids) {
        load.Run(id);
        if (load.Failed()) return false;
    }
    return true;
}

// As the thresholds dialog sends them: a bracket opened, the stored write, closed.
bool StoreThresholds(link::CConnect& link, const UnitSettings& file) {
    const std::uint16_t words[2] = {Number(file, keys::kThreshold1), Number(file, keys::kThreshold2)};
    if (!link.SendCommand(link::CConnect::kCommandBeginWrite)) return false;
    if (!link.WriteAndStore(sen::kThreshold1, 2, words)) return false;
    link.SendCommand(link::CConnect::kCommandEnd);
    return true;
}

// Address and speed index travel in one write. Sent apart, the second might have to reach a unit
// that had already moved to its new address.
bool StoreLine(link::CConnect& link, const UnitSettings& file) {
    const std::uint16_t words[2] = {Number(file, keys::kSensorAddress),
                                    RateIndex(sen::kBaudRates, file, keys::kSensorBaud)};
    return link.WriteAndStore(sen::kAddress, 2, words) != 0;
}

bool Send(link::CConnect& link, const UnitSettings& file, Block block) {
    switch (block) {
        case Block::Configuration: return LoadConfiguration(link, file);
        case Block::LowerLine:
        case Block::Ethernet:
        case Block::PcSide: return ApplyParameters(link, file, block);
        case Block::Network: return ApplyNetwork(link, file);
        case Block::Thresholds: return StoreThresholds(link, file);
        case Block::SensorLine: return StoreLine(link, file);
        case Block::Reference: break;
    }
    return false;
}

// Where the tool finds the indicator unit next time, once the unit took it.
void FollowConnection(const UnitSettings& file, Block block) {
    if (block == Block::PcSide) {
        // The file's text is saved, so the speed is stored as the rate itself and not as the index
        // the unit was sent.
        link::CConnect::SaveSetting(file.Value(keys::kIndicatorAddress).c_str(), "NumberDevice");
        link::CConnect::SaveSetting(file.Value(keys::kPcBaud).c_str(), "BaudRate");
    }
    if (block == Block::Ethernet) {
        link::CConnect::SaveSetting(file.Value(keys::kIp).c_str(), "AddressIP");
        link::CConnect::SaveSetting(file.Value(keys::kTcpPort).c_str(), "PortEthernet");
    }
}

}  // namespace

bool RestoreResult::Took(Block block) const { return std::find(taken.begin(), taken.end(), block) != taken.end(); }

RestoreResult Restore(link::CConnect& link, const UnitSettings& unit, const UnitSettings& file,
                      const std::vector<Block>& blocks, journal::Recorder* record) {
    RestoreResult result;
    for (const Block block : blocks) {
        if (block == Block::Reference) continue;  // one sensing element's, one output stage's: never written
        // Set up before `Send` and asked after it, anew for each block; kNotConfirmed is the text
        // when it has no reason to give.
        const link::HeldReport report;
        journal::Change change{kProcedure, Described(unit, block), Described(file, block)};
        // The new address goes into the entry before the write, as both blocks make the unit
        // answer under it afterwards.
        if (block == Block::SensorLine) change.movedTo = Number(file, keys::kSensorAddress);
        if (block == Block::PcSide) change.movedTo = Number(file, keys::kIndicatorAddress);
        const bool taken = Send(link, file, block);
        journal::RecordChange(record, change, taken, report.WhyOr(journal::kNotConfirmed));
        // Recorded already, so a refused block also leaves an entry. Blocks confirmed earlier stay
        // written and listed in `taken`; nothing is rolled back.
        if (!taken) {
            result.refused = block;
            return result;
        }
        if (file.kind == UnitKind::Indicator) FollowConnection(file, block);
        result.taken.push_back(block);
    }
    return result;
}

}  // namespace kalvio::unitsettings
