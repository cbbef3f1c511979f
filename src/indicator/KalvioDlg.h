#pragma once
#include <chrono>
#include <cstdint>
#include <memory>

#include "console/ConsoleSession.h"
#include "console/SharedCommands.h"
#include "indicator/IndicatorDialogs.h"
#include "indicator/IndicatorPolling.h"
#include "indicator/Routing.h"
#include "link/LinkFwd.h"
#include "link/UnitModes.h"
#include "ui/Dialog.h"
#include "ui/Worker.h"
#include "readings/ConsoleLog.h"

namespace kalvio::indicator {

using link::CConnect;

// The indicator console: the 21-cell panel of one indicator unit's sensor units, its
// connection over COM or TCP, polling, configuration, and the routing through which a
// double-clicked sensor unit is serviced in a sensor console.
class CKalvioDlg : public kalvio::ui::Dialog, public console::SharedConsole {
public:
    static constexpr const char* kNotConfigured = "Устройство не сконфигурировано";
    static constexpr const char* kUnitNotConfigured = "БС не сконфигурировано";
    static constexpr const char* kUnitUnreachable = "Ошибка связи. Возможно устройство не подключено";
    static constexpr int kAboutCommand = 16;  // the system menu's About item
    static constexpr std::chrono::milliseconds kAfterConfiguration{200};
    static constexpr std::chrono::milliseconds kAfterNetworkChange{3000};

    explicit CKalvioDlg(IndicatorDialogs dialogs = {},
                        std::chrono::milliseconds stopBound = kalvio::ui::Worker::kDefaultBound);
    ~CKalvioDlg() override;

    // Connects, reads the configuration and starts polling when there is one.
    void StartPolling();
    void StopPolling();
    // Creates and opens the link of the stored connection type; non-zero when it opened.
    int ConnectLink();
    // Reads the entry count and the IDs; non-zero when polling may start.
    int ReadConfiguration();
    void SetMenuState(console::ConsoleState state);
    void ClearPanel() { polling_.ClearPanel(); }
    // Checks the entry behind a cell and routes to it; non-zero when its sensor console may open.
    int SelectCellUnit(int cell);
    // Routes the indicator unit to the sensor unit with `id`.
    int SelectUnit(int id);

    // The console's commands with when each is offered; the windows of its dialog table
    // come beside them.
    static const console::CommandTable<CKalvioDlg>& Commands();

    CConnect* Link() const { return session_.Link(); }
    const console::ConsoleSession& Session() const override { return session_; }
    int RouteCommand() const { return routeCommand_; }
    int RouteReadRegister() const { return routeReadRegister_; }
    RouteCommands Route() const { return {routeCommand_, routeReadRegister_}; }
    IndicatorPolling& Polling() { return polling_; }
    readings::ConsoleLog& ReadingsLog() override { return log_; }

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    void OnOK() override;
    void OnCancel() override;
    // The close box is no reflex key: it closes without the watch's question.
    void OnClose() override { Close(kalvio::ui::kIdCancel); }
    void OnDoubleClick(int x, int y) override;
    void OnPaint() override;

private:
    const console::SharedDialogs& Shared() const override { return dialogs_.shared; }
    scan::UnitKind UnitKind() const override { return scan::UnitKind::Indicator; }
    void BeforeConnectionDialog() override { BeforeConnect(); }
    void OnConnectionChosen() override { Connect(); }
    void AfterEventWindow() override;
    void Close(int result);
    void BeforeConnect();
    void Connect();
    void Restart();
    // The option dialogs; the console reconnects when the unit took new settings, and
    // gives a unit that changed its network time to come back.
    void OnComOptions();
    void OnLowerLineOptions();
    void OnNetworkOptions(const std::function<int(const console::ConsoleSession&)>& dialog);
    void Configure();
    void Survey();
    // A settings file written into the unit: reconnected or its configuration read again.
    void OnRestoreSettings();
    // Waits off the window thread, so the window stays live meanwhile.
    void PauseServing(std::chrono::milliseconds pause);
    void OnLampPicked(int cell);
    void OnFramePicked(int cell);
    // Runs the progress dialog over the reopen delay of the link being connected.
    void WaitOutReopenDelay(int seconds);

    const IndicatorDialogs dialogs_;
    // Owns the link; declared before the workers, which end before it goes.
    console::ConsoleSession session_;
    // Where the console's own changes go (the configuration wizard); made from the session.
    const std::unique_ptr<journal::Recorder> record_;
    // What its polling tells the event log, for every cell's unit.
    const std::unique_ptr<console::EventFeed> feed_;
    std::uint16_t routeCommand_ = 0;
    int routeReadRegister_ = 0;
    int selectedId_ = 0;
    // What the menu says: double-clicks reach the unit only while running.
    console::ConsoleState state_ = console::ConsoleState::Stopped;
    int pickedCell_ = 0;
    ui::Point pickedPosition_;  // client coordinates of the picked lamp's corner
    readings::ConsoleLog log_;
    // Last: destroyed first, so their workers end before the link goes.
    kalvio::ui::Worker job_;
    IndicatorPolling polling_;
};

}  // namespace kalvio::indicator
