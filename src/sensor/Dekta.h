#pragma once
#include <mutex>

#include "console/CalibrationInterval.h"
#include "console/ConsoleSession.h"
#include "console/SharedCommands.h"
#include "link/LinkFwd.h"
#include "link/UnitModes.h"
#include "ui/Dialog.h"
#include "readings/ConsoleLog.h"
#include "resources/ids/SensorConsoleIds.h"
#include "sensor/Graphic.h"
#include "sensor/MenuState.h"
#include "sensor/SensorPolling.h"
#include "sensor/ServiceDialogs.h"

namespace kalvio::sensor {

using link::CConnect;

// The sensor console: live thresholds, codes, concentration, state line and graph of
// one sensor unit, its polling, and the service commands of its menu. The opener sets
// the mode (and in indicator mode the link and the unit number), then runs it modally.
class CDektaDlg : public kalvio::ui::Dialog, public console::SharedConsole {
public:
    static constexpr int kGraphStep = 5;  // pixels per sample
    static constexpr int kWizardRestartTimer = 1;
    static constexpr int kWizardRestartMs = 400;

    explicit CDektaDlg(int consoleMode = link::kDirectMode, SensorServiceDialogs dialogs = {},
                       std::chrono::milliseconds stopBound = kalvio::ui::Worker::kDefaultBound);
    ~CDektaDlg() override;

    // Indicator mode: the indicator console's link, lent for the console's lifetime.
    void SetLink(CConnect* link) { session_.Lend(link); }
    // Indicator mode: the ID of the unit the indicator unit routes to.
    void SetUnitNumber(int number) { session_.Route(number); }

    // The console's commands with when each is offered; the windows of its dialog table
    // come beside them.
    static const console::CommandTable<CDektaDlg>& Commands();

    int Mode() const { return session_.Mode(); }
    CConnect* Link() const { return session_.Link(); }
    const console::ConsoleSession& Session() const override { return session_; }
    MenuState State() const { return state_; }
    SensorPolling& Polling() { return polling_; }
    readings::ConsoleLog& ReadingsLog() override { return log_; }
    // A copy, taken under the display lock.
    int GraphViewOffset();
    int GraphFull();

    void StartPolling() { polling_.StartPolling(); }
    void SetMenuState(MenuState state);
    void ShowPortClosed();

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    void OnOK() override;
    void OnCancel() override;
    // The close box is no reflex key: it closes without the watch's question.
    void OnClose() override;
    void OnTimer(int timerId) override;
    void OnScroll(int id, kalvio::ui::ScrollRequest request, int thumbPosition) override;
    void OnPaint() override;

private:
    void SetUpGraph();
    // Runs on the polling worker; takes only the display lock, never waits for the window.
    void Apply(const PollEvent& event);
    void ShowPortClosedLocked();
    void ShowGraphLocked();
    // False when the worker is stuck past its bound (the user has been told).
    bool StopPolling();
    void OnStart();
    void OnStop();
    void OnPassword();
    void OnAdcCalibration();
    void OnDacTest();
    // The serial-options dialog; a unit that took new line settings is reconnected.
    void OnWriteOptions();
    // A settings file written into the unit; a unit that moved is reconnected as above.
    void OnRestoreSettings();
    void OnSaveGraph();
    void OnZeroCorrection();
    void OnBumpTest();
    // Runs a service dialog of the table on the console's session.
    void WithSession(const SensorServiceDialogs::ForSession& dialog) const;
    void Close(int result);

    const console::SharedDialogs& Shared() const override { return dialogs_.shared; }
    scan::UnitKind UnitKind() const override { return scan::UnitKind::Sensor; }
    // Polling with the settings a dialog has just stored.
    void OnConnectionChosen() override { OnStart(); }
    void AfterEventWindow() override;

    const SensorServiceDialogs dialogs_;
    MenuState state_ = MenuState::Stopped;
    // The graph is drawn by the worker's snapshots and by the window's scrolling and
    // painting; this lock keeps them apart. It is never held while waiting, and it is
    // recursive because a renderer may repaint from inside a control change.
    std::recursive_mutex displayMutex_;
    CGraphic graph_;
    int shownOffset_ = -1;  // view offset of the picture in the graph control
    readings::ConsoleLog log_;
    // Each poll for a dialog that watches the unit (the bump test).
    model::SnapshotFeed snapshots_;
    console::ConsoleSession session_;
    // Where the console's own changes go (zero correction); made from the session.
    const std::unique_ptr<journal::Recorder> record_;
    // What its polling tells the event log; none for a routed unit, whose indicator
    // console logs it already.
    const std::unique_ptr<console::EventFeed> feed_;
    // The due date's interval, looked up at every poll; under displayMutex_.
    console::UnitInterval calibrationInterval_;
    // Last: destroyed first, so their workers never outlive what they draw into or the
    // session's link.
    kalvio::ui::Worker job_;  // traffic the window waits for (zero correction)
    SensorPolling polling_;
};

}  // namespace kalvio::sensor
