#include "indicator/KalvioDlg.h"

#include "console/PollWatch.h"

#include "console/SharedCommands.h"
#include "indicator/ConfgStart.h"
#include "indicator/PanelView.h"
#include "link/ComPort.h"
#include "link/TcpLink.h"
#include "link/UnitModes.h"
#include "model/IndicatorMap.h"
#include "options/ProccesDlg.h"
#include "platform/MessageSink.h"
#include "platform/WallClock.h"
#include "platform/Sleeper.h"
#include "resources/Resources.h"
#include "resources/ids/IndicatorConsoleIds.h"
#include "resources/ids/LineScanIds.h"
#include "resources/ids/ReadingsLogIds.h"
#include "resources/ids/SerialOptionsIds.h"
#include "resources/ids/SharedIds.h"
#include "sensor/Dekta.h"
#include "sensor/StateError.h"

namespace kalvio::indicator {

namespace cmd = kalvio::ids::indicator_console;
namespace ind = model::indicator;

namespace {

bool Contains(const ui::Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Reads one register; nullopt-like -1 when the read failed (the link said why).
int ReadOne(CConnect& link, int reg) {
    link::FrameBuffer reply{};
    if (!link.ReadRegisters(reg, 1, reply)) return -1;
    return link::ReplyWord(reply, 0);
}

// A dialog of the table; an empty entry opens nothing and asks for no reconnection.
template <class F, class... Args>
int Open(const F& dialog, Args&&... args) {
    return dialog ? dialog(std::forward<Args>(args)...) : 0;
}

}  // namespace

CKalvioDlg::CKalvioDlg(IndicatorDialogs dialogs, std::chrono::milliseconds stopBound)
    : Dialog(resources::DialogTemplateById(cmd::kTemplate)),
      dialogs_(std::move(dialogs)),
      log_(*this, {ids::readings_log::kStart, ids::readings_log::kStop}, "kalvio-indicator",
           readings::rows::IndicatorHeader(), stopBound),
      job_(stopBound),
      polling_(*this, stopBound) {
    link::RegisterBase = 0;
    link::RoutedUnitId = 0;
    polling_.SetCycleHandler([this](const std::vector<readings::rows::CellReading>& cells) {
        if (!log_.Active()) return;
        const auto now = platform::WallNow();
        log_.Add(now, readings::rows::IndicatorRows(now, cells));
    });
}

CKalvioDlg::~CKalvioDlg() { polling_.Stop(); }

void CKalvioDlg::OnInitDialog() {
    AppendSystemMenuItem(kAboutCommand, resources::StringById(kalvio::ids::kAboutMenuString));
    SetIcon(resources::IconById(kalvio::ids::kProgramIcon));
    polling_.ClearPanel();
    SetMenuState(false);
    log_.ShowMenuState();
}

void CKalvioDlg::OnPaint() {
    for (int cell = 0; cell < ind::kCellCount; ++cell) {
        const int lamp = polling_.LampState(cell);
        if (ImageOf(cmd::Cell(cell).lamp).Empty()) panel_view::DrawLamp(*this, cell, lamp);
    }
}

void CKalvioDlg::SetMenuState(bool connected) {
    connected_ = connected;
    if (connected) EnableMenuItem(cmd::kStart, false);
    EnableMenuItem(cmd::kStop, connected);
    if (connected) EnableMenuItem(cmd::kReadRegisters, true);
    EnableMenuItem(cmd::kConfigure, connected);
    EnableConnectItems(!connected);
    for (int item : {cmd::kComOptions, cmd::kTcpOptions, cmd::kLowerLineOptions, cmd::kDefaults})
        EnableMenuItem(item, connected);
}

void CKalvioDlg::BeforeConnect() {
    EnableMenuItem(cmd::kStart, false);
    EnableConnectItems(false);
    EnableMenuItem(cmd::kStop, true);
}

void CKalvioDlg::EnableConnectItems(bool enabled) {
    EnableMenuItem(cmd::kConnect, enabled);
    EnableMenuItem(kalvio::ids::line_scan::kOpenCommand, enabled);
}

int CKalvioDlg::ConnectLink() {
    const int type = CConnect::ReadConnectionType();
    if (type != link::kConnectionCom && type != link::kConnectionTcp) return 0;
    // The worker reads through the link about to go, and a serial port opens only once.
    if (!polling_.Stop()) return 0;
    if (link_) link_->Close();
    int opened = 0;
    if (type == link::kConnectionCom) {
        auto port = std::make_unique<link::CComPort>();
        if (polling_.TakeReopenWait()) WaitOutReopenDelay(port->ReopenDelay());
        opened = port->Open();
        link_ = std::move(port);
        routeReadRegister_ = ind::kRouteReadSerial;
        routeCommand_ = ind::kCommandRouteSerial;
        link::RegisterBase = ind::kRouteWindowSerial;
    } else {
        auto tcp = std::make_unique<link::CTcpLink>();
        if (polling_.TakeReopenWait()) WaitOutReopenDelay(tcp->ReopenDelay());
        opened = tcp->Open();
        link_ = std::move(tcp);
        routeReadRegister_ = ind::kRouteReadTcp;
        routeCommand_ = ind::kCommandRouteTcp;
        link::RegisterBase = ind::kRouteWindowTcp;
    }
    return opened;
}

void CKalvioDlg::WaitOutReopenDelay(int seconds) {
    options::CProccesDlg progress;
    progress.jobKind = options::CProccesDlg::kWaitJob;
    progress.stepCount = seconds;
    progress.text = "Идет подключение к устройству";
    progress.RunModal();
}

int CKalvioDlg::ReadConfiguration() {
    if (!link_) return 0;
    const int count = ReadOne(*link_, ind::kEntryCountRegister);
    if (count < 0) return 0;
    SetMenuState(true);
    // More entries than the unit can hold is no configuration either.
    if (count == 0 || count > ind::kMaxEntries) {
        polling_.SetConfiguration(0, {});
        platform::ShowMessage(kNotConfigured);
        return 0;
    }
    IndicatorPolling::Ids ids{};
    for (int i = 0; i < count; ++i) {
        link::FrameBuffer reply{};
        // An entry that cannot be read keeps ID 0; the link has said why.
        if (link_->ReadRegisters(ind::EntryRegister(i), ind::kEntryStride, reply))
            ids[static_cast<std::size_t>(i)] = link::ReplyWord(reply, 0);
    }
    polling_.SetConfiguration(count, ids);
    return 1;
}

void CKalvioDlg::StartPolling() {
    if (!ConnectLink()) return;
    if (ReadConfiguration()) polling_.Start(link_.get());
}

void CKalvioDlg::StopPolling() {
    // The link closes only once the worker has left it; a stuck worker keeps it open.
    if (!polling_.Stop()) return;
    polling_.ClearPanel();
    // Not connected after every stop of a link, also of one found closed: nothing may
    // reach the unit until the next connect.
    if (link_) {
        if (link_->IsOpen()) link_->Close();
        SetMenuState(false);
    }
    EnableMenuItem(cmd::kStart, true);
    EnableConnectItems(true);
    EnableMenuItem(cmd::kStop, false);
    if (link_) polling_.StartReopenWait(link_->ReopenDelay());
}

void CKalvioDlg::Restart() {
    StopPolling();
    BeforeConnect();
    StartPolling();
}

void CKalvioDlg::OnOK() {
    if (console::MayEndWatch(polling_.Watching())) Close(kalvio::ui::kIdOk);
}

void CKalvioDlg::OnCancel() {
    if (console::MayEndWatch(polling_.Watching())) Close(kalvio::ui::kIdCancel);
}

void CKalvioDlg::Close(int result) {
    if (!polling_.Stop() || !job_.Await() || !log_.Stop()) return;
    EndDialog(result);
}

void CKalvioDlg::PauseServing(std::chrono::milliseconds pause) {
    kalvio::ui::RunOffWindow(job_, [pause] { platform::SleepFor(pause); });
}

void CKalvioDlg::Configure() {
    CConfgStart wizard(link_.get());
    wizard.record = dialogs_.shared.record;
    wizard.heldIds = polling_.EntryIds();
    wizard.RunModal();
    polling_.ClearPanel();
    PauseServing(kAfterConfiguration);
    ReadConfiguration();
}

void CKalvioDlg::OnCommand(int id) {
    static constexpr console::SharedCommandIds kShared = {cmd::kReadRegisters, cmd::kHelp, cmd::kAbout};
    if (id == kAboutCommand) id = cmd::kAbout;  // the system menu's item does what the menu's does
    if (console::RunSharedCommand(id, kShared, dialogs_.shared, {link_.get(), link::kIndicatorMode, log_})) return;
    const console::SharedDialogs& shared = dialogs_.shared;
    switch (id) {
        case cmd::kStart:
            BeforeConnect();
            StartPolling();
            break;
        case cmd::kStop: StopPolling(); break;
        case cmd::kExit: Close(0); break;
        case cmd::kConfigure: Configure(); break;
        case cmd::kConnect: {
            BeforeConnect();
            if (Open(shared.connect, 0)) StartPolling();
            break;
        }
        case kalvio::ids::line_scan::kOpenCommand:
            // Offered while not connected only: the scan needs the port to itself.
            if (Open(shared.lineScan, scan::UnitKind::Indicator)) {
                BeforeConnect();
                StartPolling();
            }
            break;
        case cmd::kComOptions:
            if (Open(shared.serialOptions, link_.get(), kalvio::ids::serial_options::kIndicatorComMode) == 1) Restart();
            break;
        case cmd::kTcpOptions:
            if (Open(dialogs_.ethernetOptions, link_.get()) == 1) Restart();
            PauseServing(kAfterNetworkChange);
            break;
        case cmd::kLowerLineOptions:
            Open(shared.serialOptions, link_.get(), kalvio::ids::serial_options::kLowerLineMode);
            break;
        case cmd::kDefaults:
            if (Open(dialogs_.defaults, link_.get()) == 1) Restart();
            PauseServing(kAfterNetworkChange);
            break;
        default: break;
    }
}

void CKalvioDlg::OnDoubleClick(int x, int y) {
    // Not connected: the link is closed (or waits out its reopen delay) and the panel grey.
    if (!connected_) return;
    for (int cell = 0; cell < ind::kCellCount; ++cell)
        if (Contains(ControlRect(cmd::Cell(cell).lamp), x, y)) return OnLampPicked(cell);
    for (int cell = 0; cell < ind::kCellCount; ++cell)
        if (Contains(ControlRect(cmd::Cell(cell).frame), x, y)) return OnFramePicked(cell);
}

void CKalvioDlg::OnLampPicked(int cell) {
    const int found = polling_.FoundAddress();
    const ui::Rect lamp = ControlRect(cmd::Cell(cell).lamp);
    pickedCell_ = cell;
    pickedPosition_ = {lamp.left, lamp.top};
    if (cell == ind::kNewUnitCell && found != 0) {
        if (dialogs_.newUnitAddress)
            dialogs_.newUnitAddress(link_.get(), found, [this](int id) { return SelectUnit(id); });
        // What follows changes the indicator unit itself.
        link::RoutedUnitId = 0;
        return;
    }
    // One copy under the console lock: its four fields come from one polling cycle. A
    // grey lamp shows no record, so there is none to open.
    const auto record = polling_.StateOf(pickedCell_);
    if (!record) return;
    sensor::CStateError state(pickedCell_, *record, ClientToScreen(pickedPosition_));
    state.RunModal();
}

void CKalvioDlg::OnFramePicked(int cell) {
    if (!SelectCellUnit(cell)) return;
    sensor::CDektaDlg console(link::kRoutedMode, dialogs_.sensor);
    console.SetLink(link_.get());
    console.SetUnitNumber(selectedId_);
    polling_.DoublePollPause();
    console.RunModal();
    // Released whatever the console returned: the unit must not stay routed.
    link_->WriteRegister21Clearing22(routeCommand_);
    link::RoutedUnitId = 0;
    polling_.HalvePollPause();
}

int CKalvioDlg::SelectCellUnit(int cell) {
    const int count = ReadOne(*link_, ind::kEntryCountRegister);
    if (count < 0) return 0;
    // The entry behind the cell, by the count just read; a cell that holds no entry is
    // an unconfigured unit.
    const bool known = count >= 1 && count <= ind::kMaxEntries;
    const int entry = cell == ind::kNewUnitCell ? count - 1 : cell;
    const int last = count - 1;
    if (!known || entry < 0 || (cell != ind::kNewUnitCell && entry >= last)) {
        platform::ShowMessage(kUnitNotConfigured);
        return 0;
    }
    const int id = ReadOne(*link_, ind::EntryRegister(entry));
    if (id < 0) return 0;
    if ((entry == last && id != ind::kNewUnitId) || (entry != last && id == 0)) {
        platform::ShowMessage(kUnitNotConfigured);
        return 0;
    }
    selectedId_ = id;
    const int linkLost = ReadOne(*link_, ind::RecordRegister(entry) + ind::kRecordLinkLost);
    if (linkLost != 0) {
        platform::ShowMessage(kUnitUnreachable);
        return 0;
    }
    // A failed route would leave the last routed unit behind the window.
    return SelectUnit(id);
}

int CKalvioDlg::SelectUnit(int id) {
    if (!link_) return 1;
    const std::uint16_t unit = static_cast<std::uint16_t>(id);
    if (!link_->WriteRegisters(ind::kRouteId, 1, &unit)) return 0;
    if (!link_->WriteRegister21(routeCommand_)) return 0;
    ReadOne(*link_, routeReadRegister_);
    link::RoutedUnitId = id;
    return 1;
}

}  // namespace kalvio::indicator
