#pragma once
#include <chrono>
#include <cstdint>
#include <memory>

#include "indicator/IndicatorDialogs.h"
#include "indicator/IndicatorPolling.h"
#include "link/LinkFwd.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Worker.h"
#include "readings/ConsoleLog.h"

namespace kalvio::indicator {

using link::CConnect;

// The indicator console: the 21-cell panel of one indicator unit's sensor units, its
// connection over COM or TCP, polling, configuration, and the routing through which a
// double-clicked sensor unit is serviced in a sensor console.
class CKalvioDlg : public kalvio::ui::Dialog {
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
    void SetMenuState(bool connected);
    void ClearPanel() { polling_.ClearPanel(); }
    // Checks the entry behind a cell and routes to it; non-zero when its sensor console may open.
    int SelectCellUnit(int cell);
    // Routes the indicator unit to the sensor unit with `id`.
    int SelectUnit(int id);

    CConnect* Link() const { return link_.get(); }
    int RouteCommand() const { return routeCommand_; }
    int RouteReadRegister() const { return routeReadRegister_; }
    IndicatorPolling& Polling() { return polling_; }
    readings::ConsoleLog& ReadingsLog() { return log_; }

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
    void Close(int result);
    void BeforeConnect();
    // "Соединить..." and "Поиск устройств...", which both need the port free.
    void EnableConnectItems(bool enabled);
    void Restart();
    void Configure();
    // Waits off the window thread, so the window stays live meanwhile.
    void PauseServing(std::chrono::milliseconds pause);
    void OnLampPicked(int cell);
    void OnFramePicked(int cell);
    // Runs the progress dialog over the reopen delay of the link being connected.
    void WaitOutReopenDelay(int seconds);

    const IndicatorDialogs dialogs_;
    std::unique_ptr<CConnect> link_;
    std::uint16_t routeCommand_ = 0;
    int routeReadRegister_ = 0;
    int selectedId_ = 0;
    // What the menu says: double-clicks reach the unit only while connected.
    bool connected_ = false;
    int pickedCell_ = 0;
    ui::Point pickedPosition_;  // client coordinates of the picked lamp's corner
    readings::ConsoleLog log_;
    // Last: destroyed first, so their workers end before the link goes.
    kalvio::ui::Worker job_;
    IndicatorPolling polling_;
};

}  // namespace kalvio::indicator
