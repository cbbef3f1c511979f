#pragma once
#include <mutex>
#include <vector>

#include "ui/Dialog.h"
#include "ui/Worker.h"
#include "scan/LineScan.h"

namespace kalvio::options {

// "Поиск устройств": scans the stored serial port for units at every address and line
// speed, shows them as they are heard, and stores the chosen one's address, speed and
// port as the connection settings. The scan runs on the dialog's worker; "Остановить"
// and closing the dialog end it within a probe. A unit of another kind than the console
// that opened it works with is stored only once the user has agreed.
class CScanDlg : public kalvio::ui::Dialog, private scan::ScanObserver {
public:
    static constexpr const char* kNoPort = "Укажите порт, на котором искать устройства";
    static constexpr const char* kChooseUnit = "Выберите в списке устройство, которое ответило";
    static constexpr const char* kDoubtfulUnit =
        "Ответ этого адреса сомнителен: сначала проверьте линию и повторите поиск";

    // "Это устройство — сенсорный блок, а не блок индикации. ..."
    static std::string OtherKindQuestion(const scan::Found& chosen, scan::UnitKind console);

    // `console`: the kind of unit the console that opens the dialog works with.
    explicit CScanDlg(scan::UnitKind console);
    ~CScanDlg() override;

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    void OnCancel() override;

private:
    void Start();
    void Stop();
    void UseChosen();
    // The buttons while a scan runs, and once it has ended.
    void ShowRunning(bool running);

    void Progress(int done, int total, int baud) override;
    void Heard(const scan::Found& found) override;
    void Finished(const scan::ScanResult& result);

    const scan::UnitKind console_;
    int storedBaud_ = 0;
    std::mutex foundMutex_;
    std::vector<scan::Found> found_;  // by list row
    std::string scannedPort_;
    // Declared last, so it is stopped before what its body uses goes.
    kalvio::ui::Worker worker_;
};

}  // namespace kalvio::options
