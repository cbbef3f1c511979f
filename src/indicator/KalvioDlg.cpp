#include "indicator/KalvioDlg.h"

#include "console/PollWatch.h"
#include "indicator/ConfgStart.h"
#include "indicator/PanelView.h"
#include "indicator/Routing.h"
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
      session_(link::kIndicatorMode),
      record_(dialogs_.shared.recorder ? dialogs_.shared.recorder(session_) : nullptr),
      feed_(dialogs_.shared.eventFeed ? dialogs_.shared.eventFeed(session_) : nullptr),
      log_(*this, {ids::readings_log::kStart, ids::readings_log::kStop}, "kalvio-indicator",
           readings::rows::IndicatorHeader(), stopBound),
      job_(stopBound),
      polling_(*this, stopBound) {
    console::ConsoleSession::SetRegisterBase(0);
    polling_.SetEventFeed(feed_.get());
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
    SetMenuState(console::ConsoleState::Stopped);
    log_.ShowMenuState();
    if (feed_) console::ShowAwaitingInCaption(*feed_, *this);
}

void CKalvioDlg::AfterEventWindow() {
    if (feed_) kalvio::ui::RunOffWindow(job_, [this] { feed_->Recount(); });
}

void CKalvioDlg::OnPaint() {
    for (int cell = 0; cell < ind::kCellCount; ++cell) {
        const int lamp = polling_.LampState(cell);
        if (ImageOf(cmd::Cell(cell).lamp).Empty()) panel_view::DrawLamp(*this, cell, lamp);
    }
}

void CKalvioDlg::SetMenuState(console::ConsoleState state) {
    state_ = state;
    console::ShowCommands(*this, Commands(), state);
}

void CKalvioDlg::BeforeConnect() {
    // A worker that would not stop keeps the console running: the user may stop again.
    if (state_ != console::ConsoleState::Running) SetMenuState(console::ConsoleState::Connecting);
}

int CKalvioDlg::ConnectLink() {
    const int type = CConnect::ReadConnectionType();
    if (type != link::kConnectionCom && type != link::kConnectionTcp) return 0;
    // The worker reads through the link about to go, and a serial port opens only once.
    if (!polling_.Stop()) return 0;
    if (Link()) Link()->Close();
    int opened = 0;
    if (type == link::kConnectionCom) {
        auto port = std::make_unique<link::CComPort>();
        if (polling_.TakeReopenWait()) WaitOutReopenDelay(port->ReopenDelay());
        opened = port->Open();
        session_.Own(std::move(port), ind::kRouteWindowSerial);
        routeReadRegister_ = ind::kRouteReadSerial;
        routeCommand_ = ind::kCommandRouteSerial;
    } else {
        auto tcp = std::make_unique<link::CTcpLink>();
        if (polling_.TakeReopenWait()) WaitOutReopenDelay(tcp->ReopenDelay());
        opened = tcp->Open();
        session_.Own(std::move(tcp), ind::kRouteWindowTcp);
        routeReadRegister_ = ind::kRouteReadTcp;
        routeCommand_ = ind::kCommandRouteTcp;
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
    if (!Link()) return 0;
    const int count = ReadOne(*Link(), ind::kEntryCountRegister);
    if (count < 0) return 0;
    SetMenuState(console::ConsoleState::Running);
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
        if (Link()->ReadRegisters(ind::EntryRegister(i), ind::kEntryStride, reply))
            ids[static_cast<std::size_t>(i)] = link::ReplyWord(reply, 0);
    }
    polling_.SetConfiguration(count, ids);
    return 1;
}

void CKalvioDlg::StartPolling() {
    if (!ConnectLink()) return;
    if (ReadConfiguration()) polling_.Start(Link());
}

void CKalvioDlg::StopPolling() {
    // The link closes only once the worker has left it; a stuck worker keeps it open.
    if (!polling_.Stop()) return;
    polling_.ClearPanel();
    // Not connected after every stop of a link, also of one found closed: nothing may
    // reach the unit until the next connect.
    if (Link() && Link()->IsOpen()) Link()->Close();
    SetMenuState(console::ConsoleState::Stopped);
    if (Link()) polling_.StartReopenWait(Link()->ReopenDelay());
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
    CConfgStart wizard(Link());
    wizard.record = record_.get();
    wizard.heldIds = polling_.EntryIds();
    wizard.RunModal();
    polling_.ClearPanel();
    PauseServing(kAfterConfiguration);
    ReadConfiguration();
}

void CKalvioDlg::Survey() {
    if (dialogs_.survey) dialogs_.survey(session_, polling_, {polling_.EntryIds(), Route()});
}

void CKalvioDlg::OnRestoreSettings() {
    const int result = Open(dialogs_.restoreSettings, session_);
    if (result == IndicatorDialogs::kReconnect) {
        Restart();
        PauseServing(kAfterNetworkChange);
    } else if (result == IndicatorDialogs::kConfigurationTaken) {
        polling_.ClearPanel();
        PauseServing(kAfterConfiguration);
        ReadConfiguration();
    }
}

void CKalvioDlg::Connect() {
    BeforeConnect();
    StartPolling();
}

void CKalvioDlg::OnComOptions() {
    if (Open(dialogs_.shared.serialOptions, session_, kalvio::ids::serial_options::kIndicatorComMode) == 1) Restart();
}

void CKalvioDlg::OnLowerLineOptions() {
    Open(dialogs_.shared.serialOptions, session_, kalvio::ids::serial_options::kLowerLineMode);
}

void CKalvioDlg::OnNetworkOptions(const std::function<int(const console::ConsoleSession&)>& dialog) {
    if (Open(dialog, session_) == 1) Restart();
    PauseServing(kAfterNetworkChange);
}

void CKalvioDlg::OnCommand(int id) {
    if (id == kAboutCommand) id = cmd::kAbout;  // the system menu's item does what the menu's does
    console::RunConsoleCommand(*this, Commands(), id);
}

void CKalvioDlg::OnDoubleClick(int x, int y) {
    // Not connected: the link is closed (or waits out its reopen delay) and the panel grey.
    if (state_ != console::ConsoleState::Running) return;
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
            dialogs_.newUnitAddress(session_, found, [this](int id) { return SelectUnit(id); });
        // What follows changes the indicator unit itself.
        session_.Release();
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
    console.SetLink(Link());
    console.SetUnitNumber(selectedId_);
    polling_.DoublePollPause();
    console.RunModal();
    ReleaseRoute(session_, Route());
    polling_.HalvePollPause();
}

int CKalvioDlg::SelectCellUnit(int cell) {
    const int count = ReadOne(*Link(), ind::kEntryCountRegister);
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
    const int id = ReadOne(*Link(), ind::EntryRegister(entry));
    if (id < 0) return 0;
    if ((entry == last && id != ind::kNewUnitId) || (entry != last && id == 0)) {
        platform::ShowMessage(kUnitNotConfigured);
        return 0;
    }
    selectedId_ = id;
    const int linkLost = ReadOne(*Link(), ind::RecordRegister(entry) + ind::kRecordLinkLost);
    if (linkLost != 0) {
        platform::ShowMessage(kUnitUnreachable);
        return 0;
    }
    // A failed route would leave the last routed unit behind the window.
    return SelectUnit(id);
}

int CKalvioDlg::SelectUnit(int id) {
    if (!Link()) return 1;
    return RouteTo(session_, id, Route());
}

}  // namespace kalvio::indicator
