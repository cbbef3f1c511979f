/*
 * Gives an indicator unit a new IP address, mask, gateway and port. The fields open with the
 * factory values, not with what the unit holds; Apply checks them and hands the parsed values to
 * Send on the worker. Send reads the parameter block, replaces the address and port in it, writes
 * it back, and then writes the network block. The stored settings follow only when both were
 * taken, and Send itself ends the dialog.
 */
#include "options/OptionsEthernet.h"

#include <string>
#include <vector>

#include "link/ConnectionSettings.h"
#include "link/HeldReport.h"
#include "model/IndicatorMap.h"
#include "options/IndicatorBlocks.h"
#include "platform/MessageSink.h"
#include "resources/Resources.h"
#include "resources/ids/EthernetOptionsIds.h"

namespace kalvio::options {

using namespace ids::ethernet_options;
namespace indicator = model::indicator;

namespace {

constexpr std::size_t kPortChars = 19;
constexpr std::size_t kAddressChars = 49;

}  // namespace

COptionsEthernet::COptionsEthernet(link::CConnect* link)
    : Dialog(resources::DialogTemplateById(kTemplate)), link_(link) {}

void COptionsEthernet::OnInitDialog() {
    const auto& block = indicator::kDefaultParameterBlock;
    const auto& network = indicator::kDefaultNetworkBlock;
    SetText(kAddress, DottedIpv4({block[5], block[6], block[7], block[8]}));
    SetText(kMask, DottedIpv4({network[0], network[1], network[2], network[3]}));
    SetText(kGateway, DottedIpv4({network[4], network[5], network[6], network[7]}));
    SetText(kPortField, std::to_string(block[indicator::kWordTcpPort]));
}

void COptionsEthernet::OnPaint() { SetFocus(kPortField); }

void COptionsEthernet::OnCommand(int id) {
    if (id == kApply && !traffic_.Running()) Apply();
}

void COptionsEthernet::Apply() {
    const auto address = ParseIpv4(FieldText(kAddress, kAddressChars));
    const auto mask = ParseIpv4(FieldText(kMask, kAddressChars));
    const auto gateway = ParseIpv4(FieldText(kGateway, kAddressChars));
    // Saturated first, so "4294970752" is no port 3456.
    const int port = FieldInteger(kPortField, kPortChars);
    // The port is judged first, so a bad port hides a bad address: port 0 with a malformed mask
    // shows kBadPort. Port 40000 is refused too, being above kMaxPort.
    const char* refusal = port < 1 || port > kMaxPort     ? kBadPort
                          : !address || !mask || !gateway ? kBadAddress
                                                          : nullptr;
    if (refusal) {
        platform::ShowMessage(refusal);
        return;
    }
    if (!link_) {
        EndDialog(0);
        return;
    }
    // The values are captured by copy because Apply returns while the worker may still be sending.
    traffic_.Start(
        [this, address = *address, mask = *mask, gateway = *gateway, port] { Send(address, mask, gateway, port); });
}

void COptionsEthernet::Send(const Ipv4Words& address, const Ipv4Words& mask, const Ipv4Words& gateway, int port) {
    const auto addressAndPort = [](const Ipv4Words& words, int value) {
        return std::vector<journal::Value>{{kAddressName, DottedIpv4(words)}, {kPortName, std::to_string(value)}};
    };
    const link::HeldReport report;
    journal::Change parameters{kProcedure, {}, addressAndPort(address, port)};
    // The write covers the whole block, so it starts from the unit's own words: those other than
    // the address and port go back as they were read. If the read fails, nothing is written.
    std::uint16_t block[indicator::kBlockWords] = {};
    if (!link_->ReadTenRegisters(indicator::kConfigFirst, block)) {
        journal::RecordChange(record, parameters, false, report.WhyOr(journal::kNotConfirmed));
        EndDialog(0);
        return;
    }
    Ipv4Words held{};
    // The held address is copied out before the next loop overwrites those words, because the
    // record needs both.
    for (int i = 0; i < 4; ++i) held[i] = block[indicator::kWordIp + i];
    parameters.before = addressAndPort(held, block[indicator::kWordTcpPort]);
    for (int i = 0; i < 4; ++i) block[indicator::kWordIp + i] = address[i];
    // Apply lets through only 1 to 32767, so the cast loses nothing.
    block[indicator::kWordTcpPort] = static_cast<std::uint16_t>(port);
    std::uint16_t network[indicator::kNetworkWords] = {};
    for (int i = 0; i < 4; ++i) {
        network[i] = mask[i];
        network[4 + i] = gateway[i];
    }
    // Each block is the unit's once applied, so each is recorded as the unit answered it;
    // the network block is sent only after the parameters were taken.
    const bool parametersApplied =
        WriteBufferAndApply(*link_, block, indicator::kBlockWords,
                            {indicator::kCommandApplyParameters2, indicator::kCommandApplyParameters1});
    journal::RecordChange(record, parameters, parametersApplied, report.WhyOr(journal::kNotConfirmed));
    // When the parameters were refused, the short circuit keeps the network block from being sent,
    // and no record is made for it.
    const bool applied =
        parametersApplied && WriteBufferAndApply(*link_, network, indicator::kNetworkWords,
                                                 {indicator::kCommandNetwork1, indicator::kCommandNetwork2});
    if (parametersApplied)
        journal::RecordChange(record,
                              {kProcedure, {}, {{kMaskName, DottedIpv4(mask)}, {kGatewayName, DottedIpv4(gateway)}}},
                              applied, report.WhyOr(journal::kNotConfirmed));
    if (!applied) {
        EndDialog(0);
        return;
    }
    // The checked values, not the text as typed.
    link::CConnect::SaveSetting(DottedIpv4(address).c_str(), "AddressIP");
    link::CConnect::SaveSetting(std::to_string(port).c_str(), "PortEthernet");
    // Result 1 means the unit took everything and the tool is set to connect over TCP; with
    // another connection type a successful change also ends with 0.
    EndDialog(link::CConnect::ReadConnectionType() == link::kConnectionTcp ? 1 : 0);
}

}  // namespace kalvio::options
