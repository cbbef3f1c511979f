#include "options/ConnectDlg.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "link/PendingMessages.h"
#include "link/UnitModes.h"
#include "link/WatchSetting.h"
#include "platform/LeadingInteger.h"
#include "platform/MessageSink.h"
#include "resources/Resources.h"
#include "resources/ids/ConnectionIds.h"

namespace kalvio::options {

using namespace ids::connection;

namespace {

// Every field reads into a buffer of 20 bytes.
constexpr std::size_t kFieldChars = 19;

const std::vector<std::string> kComPorts = {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"};
const std::vector<std::string> kBaudRates = {"1200", "2400", "4800", "9600", "19200"};

int IndexOf(const std::vector<std::string>& items, const std::string& text) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == text) return static_cast<int>(i);
    return -1;
}

// The COM names first, where they always were, then the lines of this machine. A stable
// name too long to be stored stands for the device it leads to. A line the list already
// shows by that name (Windows' COM3 without a name of the adapter's own) is not shown
// twice: the user could not tell the two apart.
std::vector<platform::SerialPortEntry> PortEntries(const std::filesystem::path& root) {
    std::vector<platform::SerialPortEntry> entries;
    for (const auto& name : kComPorts) entries.push_back({name, name, name});
    for (auto& found : platform::ListSerialPorts(root)) {
        if (found.path.size() > link::kPortNameChars) found.path = found.device;
        const auto shown = [&found](const platform::SerialPortEntry& e) { return e.label == found.label; };
        if (std::none_of(entries.begin(), entries.end(), shown)) entries.push_back(std::move(found));
    }
    return entries;
}

}  // namespace

CConnectDlg::CConnectDlg()
    : Dialog(kalvio::resources::DialogTemplateById(kTemplate)), deviceWatch_(platform::DeviceRoot()) {}

CConnectDlg::~CConnectDlg() {
    portWatcher_.ClearRunFlag();
    deviceWatch_.Wake();
}

void CConnectDlg::ShowPorts(const std::string* stored) {
    std::vector<platform::SerialPortEntry> entries = PortEntries(platform::DeviceRoot());
    std::vector<std::string> labels;
    for (const auto& entry : entries) labels.push_back(entry.label);
    std::lock_guard lock(portsMutex_);
    const std::string shown = Text(kPortCombo);
    int selected = -1;
    for (std::size_t i = 0; i < entries.size() && selected < 0; ++i)
        if (stored ? entries[i].path == *stored : entries[i].label == shown) selected = static_cast<int>(i);
    ports_ = std::move(entries);
    SetItems(kPortCombo, std::move(labels));
    SetSelection(kPortCombo, selected);
    // A port outside the list (an adapter that is not plugged in, say) stays in the edit
    // field, or "Применить" would store an empty port name over it.
    if (stored && selected < 0) SetText(kPortCombo, *stored);
}

std::string CConnectDlg::ChosenPort() const {
    const std::string shown = Text(kPortCombo);
    std::lock_guard lock(portsMutex_);
    for (const auto& entry : ports_)
        if (entry.label == shown) return entry.path;
    return FieldText(kPortCombo, link::kPortNameChars);
}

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
    SetCheck(kWatchCheck, link::ReadWatchMode());

    ShowPorts(&settings.PortName);
    // Adapters plugged in or pulled while the dialog is open show up in the list.
    if (deviceWatch_.Valid())
        portWatcher_.Start([this](const std::atomic<bool>& run) {
            while (run)
                if (deviceWatch_.WaitForChange(std::chrono::seconds(1)) && run) ShowPorts(nullptr);
        });
    SetItems(kBaudCombo, kBaudRates);
    SetSelection(kBaudCombo, IndexOf(kBaudRates, settings.BaudRate));

    // A sensor unit on a direct line has no TCP side.
    if (callerMode == link::kDirectMode || callerMode == link::kNewUnitMode) {
        Enable(kIpRadio, false);
        connectionType = link::kConnectionCom;
    }
    ShowLineOptions();
    ShowLayout(connectionType);
}

void CConnectDlg::ShowLineOptions() {
    const link::LineOptions options = link::LoadLineOptions();
    SetCheck(kEchoCheck, options.adapterEcho);
    SetCheck(kRepeatCheck, options.repeatAfterSilence);
    SetCheck(kRs485Check, options.rs485Direction);
    SetText(kReplyTimeoutField, std::to_string(options.replyTimeoutMs));
}

bool CConnectDlg::ReadLineOptions(link::LineOptions& options) {
    options.adapterEcho = IsChecked(kEchoCheck);
    options.repeatAfterSilence = IsChecked(kRepeatCheck);
    options.rs485Direction = IsChecked(kRs485Check);
    options.replyTimeoutMs = FieldInteger(kReplyTimeoutField, kFieldChars);
    if (options.replyTimeoutMs >= link::LineOptions::kLeastReplyTimeoutMs &&
        options.replyTimeoutMs <= link::LineOptions::kMostReplyTimeoutMs)
        return true;
    kalvio::platform::ShowMessage(kBadReplyTimeout);
    return false;
}

void CConnectDlg::ShowLayout(int type) {
    if (type != link::kConnectionCom && type != link::kConnectionTcp) return;
    const bool com = type == link::kConnectionCom;
    for (int id : {kPortCombo, kBaudCombo, kScanField, kEchoCheck, kRepeatCheck, kRs485Check, kReplyTimeoutField})
        Enable(id, com);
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
    settings.PortName = ChosenPort();
    settings.NumberDevice = FieldText(kUnitField, kFieldChars);
    settings.BaudRate = FieldText(kBaudCombo, kFieldChars);
    settings.ScanRate = FieldText(kScanField, kFieldChars);
    settings.PortEthernet = FieldText(kTcpPortField, kFieldChars);
    settings.AddressIP = FieldText(kAddressField, kFieldChars);
    const int unit = kalvio::platform::LeadingInteger(settings.NumberDevice);
    const int scan = kalvio::platform::LeadingInteger(settings.ScanRate);
    const int tcpPort = kalvio::platform::LeadingInteger(settings.PortEthernet);
    const char* refusal = unit < 1 || unit > 255           ? kBadUnit
                          : scan < 100 || scan > 5000      ? kBadScan
                          : tcpPort < 1 || tcpPort > 65000 ? kBadTcpPort
                                                           : nullptr;
    if (refusal) {
        kalvio::platform::ShowMessage(refusal);
        return;
    }
    link::LineOptions lineOptions;
    if (!ReadLineOptions(lineOptions)) return;
    settings.TypeConnect = std::to_string(connectionType);
    {
        link::PendingMessages messages;
        link::SaveConnectionSettings(settings, messages);
        link::SaveLineOptions(lineOptions, messages);
        // Where the settings could not be kept, the watch cannot be either: one report.
        if (messages.Empty()) link::SaveWatchMode(IsChecked(kWatchCheck), messages);
    }
    EndDialog(kalvio::ui::kIdOk);
}

}  // namespace kalvio::options
