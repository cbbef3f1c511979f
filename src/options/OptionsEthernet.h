#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "journal/Recorder.h"
#include "link/Connect1.h"
#include "model/Ipv4Text.h"
#include "ui/OffWindowTraffic.h"
#include "ui/Dialog.h"
#include "resources/ids/EthernetOptionsIds.h"

namespace kalvio::options {

using model::DottedIpv4;
using model::Ipv4Words;
using model::ParseIpv4;

// "Опции подключения БИ - Kalvio": the indicator unit's IP address, mask, gateway and
// port. The tool keeps the new address and port only once the unit took every step.
class COptionsEthernet : public kalvio::ui::Dialog {
public:
    static constexpr const char* kBadPort = "Задайте ненулевое значение";
    static constexpr const char* kBadAddress = "Задайте правильный IP адрес";
    static constexpr int kMaxPort = 32767;  // the port travels as a signed 16-bit word
    // In the service record: one entry for each block the unit was sent.
    static constexpr const char* kProcedure = "Опции подключения TCP/IP";
    static constexpr const char* kAddressName = "IP адрес";
    static constexpr const char* kPortName = "Порт";
    static constexpr const char* kMaskName = "Маска подсети";
    static constexpr const char* kGatewayName = "Шлюз";

    explicit COptionsEthernet(link::CConnect* link);

    journal::Recorder* record = nullptr;  // the service record; null keeps none

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    void OnCancel() override { traffic_.Close(kalvio::ui::kIdCancel); }
    void OnPaint() override;

private:
    void Apply();
    // The unit's part, on the worker: the parameter block with the address and port,
    // then the network block; then the tool's own settings, once the unit took both.
    void Send(const Ipv4Words& address, const Ipv4Words& mask, const Ipv4Words& gateway, int port);

    link::CConnect* const link_;
    kalvio::ui::OffWindowTraffic traffic_{*this, {ids::ethernet_options::kApply, kalvio::ui::kIdCancel}};
};

}  // namespace kalvio::options
