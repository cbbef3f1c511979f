#pragma once
#include "link/ConnectionSettings.h"
#include "platform/ui/Dialog.h"

namespace kalvio::options {

// "Соединение": how the tool reaches a unit. Shows the stored connection settings,
// checks the numbers and stores everything; it never talks to a unit itself.
class CConnectDlg : public kalvio::ui::Dialog {
public:
    static constexpr const char* kBadUnit = "Значение номера блока должно быть от 0 до 255";
    static constexpr const char* kBadScan = "Диапозон значения должен быть от 100 мс до 5000 мс";
    static constexpr const char* kBadTcpPort = "Диапозон значения должен быть от 1 мс до 65000 мс";

    CConnectDlg();

    int callerMode = 0;      // the sensor console's mode; 0 from the indicator console
    int connectionType = 0;  // 1 COM port, 2 TCP

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;

private:
    void ShowLayout(int type);
    void Apply();
};

}  // namespace kalvio::options
