#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "link/ConnectionSettings.h"
#include "link/LineOptions.h"
#include "platform/DeviceWatch.h"
#include "platform/SerialPortList.h"
#include "ui/Dialog.h"
#include "ui/Worker.h"

namespace kalvio::options {

// "Соединение": how the tool reaches a unit. Shows the stored connection settings,
// checks the numbers and stores everything; it never talks to a unit itself.
class CConnectDlg : public kalvio::ui::Dialog {
public:
    static constexpr const char* kBadUnit = "Значение номера блока должно быть от 0 до 255";
    static constexpr const char* kBadScan = "Диапозон значения должен быть от 100 мс до 5000 мс";
    static constexpr const char* kBadTcpPort = "Диапозон значения должен быть от 1 мс до 65000 мс";
    static constexpr const char* kBadReplyTimeout = "Таймаут ответа должен быть от 100 мс до 10000 мс";

    CConnectDlg();
    ~CConnectDlg() override;

    int callerMode = 0;      // the sensor console's mode; 0 from the indicator console
    int connectionType = 0;  // 1 COM port, 2 TCP

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;

private:
    void ShowLayout(int type);
    void ShowLineOptions();
    // False, after telling the user, when the time-out typed is out of range.
    bool ReadLineOptions(link::LineOptions& options);
    void Apply();
    // Fills the port list with the COM names and the lines found now, keeping what the
    // field shows; `stored` selects its entry on opening.
    void ShowPorts(const std::string* stored);
    // The path behind the port field: an entry's own path, or the text as typed.
    std::string ChosenPort() const;

    mutable std::mutex portsMutex_;
    std::vector<kalvio::platform::SerialPortEntry> ports_;
    kalvio::platform::DeviceWatch deviceWatch_;
    // Declared last, so it is stopped before the list it fills goes.
    kalvio::ui::Worker portWatcher_;
};

}  // namespace kalvio::options
