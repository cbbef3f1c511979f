#include "options/ConnectDlg.h"

#include <string>
#include <vector>

#include "link/PendingMessages.h"
#include "link/UnitModes.h"
#include "platform/LeadingInteger.h"
#include "platform/MessageSink.h"
#include "resources/Resources.h"
#include "resources/ids/ConnectionIds.h"

namespace kalvio::options {

using namespace ids::connection;

namespace {

// Every field reads into a buffer of 20 bytes.
constexpr std::size_t kFieldChars = 19;

const std::vector<std::string> kPorts = {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"};
const std::vector<std::string> kBaudRates = {"1200", "2400", "4800", "9600", "19200"};

int IndexOf(const std::vector<std::string>& items, const std::string& text) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == text) return static_cast<int>(i);
    return -1;
}

}  // namespace

CConnectDlg::CConnectDlg() : Dialog(kalvio::resources::DialogTemplateById(kTemplate)) {}

void CConnectDlg::OnInitDialog() {
    link::ConnectionSettings settings;
    {
        link::PendingMessages messages;
        link::LoadConnectionSettings(settings, messages);
    }
    SetText(kUnitField, settings.NumberDevice);
    SetText(kScanField, settings.ScanRate);
    SetText(kTcpPortField, settings.PortEthernet);
    SetText(kAddressField, settings.AddressIP);
    connectionType = kalvio::platform::LeadingInteger(settings.TypeConnect);

    SetItems(kPortCombo, kPorts);
    SetSelection(kPortCombo, IndexOf(kPorts, settings.PortName));
    // A port outside the list (a USB adapter's device path, say) stays in the edit
    // field, or "Применить" would store an empty port name over it.
    if (IndexOf(kPorts, settings.PortName) < 0) SetText(kPortCombo, settings.PortName);
    SetItems(kBaudCombo, kBaudRates);
    SetSelection(kBaudCombo, IndexOf(kBaudRates, settings.BaudRate));

    // A sensor unit on a direct line has no TCP side.
    if (callerMode == link::kDirectMode || callerMode == link::kNewUnitMode) {
        Enable(kIpRadio, false);
        connectionType = link::kConnectionCom;
    }
    ShowLayout(connectionType);
}

void CConnectDlg::ShowLayout(int type) {
    if (type != link::kConnectionCom && type != link::kConnectionTcp) return;
    const bool com = type == link::kConnectionCom;
    for (int id : {kPortCombo, kBaudCombo, kScanField}) Enable(id, com);
    for (int id : {kAddressField, kTcpPortField}) Enable(id, !com);
    CheckRadio(com ? kComRadio : kIpRadio);
}

void CConnectDlg::OnCommand(int id) {
    if (id == kComRadio || id == kIpRadio) {
        connectionType = id == kComRadio ? link::kConnectionCom : link::kConnectionTcp;
        ShowLayout(connectionType);
    } else if (id == kApply) {
        Apply();
    }
}

void CConnectDlg::Apply() {
    link::ConnectionSettings settings;
    settings.PortName = FieldText(kPortCombo, kFieldChars);
    settings.NumberDevice = FieldText(kUnitField, kFieldChars);
    settings.BaudRate = FieldText(kBaudCombo, kFieldChars);
    settings.ScanRate = FieldText(kScanField, kFieldChars);
    settings.PortEthernet = FieldText(kTcpPortField, kFieldChars);
    settings.AddressIP = FieldText(kAddressField, kFieldChars);
    const int unit = kalvio::platform::LeadingInteger(settings.NumberDevice);
    const int scan = kalvio::platform::LeadingInteger(settings.ScanRate);
    const int tcpPort = kalvio::platform::LeadingInteger(settings.PortEthernet);
    const char* refusal = unit < 1 || unit > 255        ? kBadUnit
                          : scan < 100 || scan > 5000   ? kBadScan
                          : tcpPort < 1 || tcpPort > 65000 ? kBadTcpPort
                                                           : nullptr;
    if (refusal) {
        kalvio::platform::ShowMessage(refusal);
        return;
    }
    settings.TypeConnect = std::to_string(connectionType);
    {
        link::PendingMessages messages;
        link::SaveConnectionSettings(settings, messages);
    }
    EndDialog(kalvio::ui::kIdOk);
}

}  // namespace kalvio::options
