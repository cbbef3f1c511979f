#pragma once
#include <cstdint>
#include <memory>

#include "link/TrafficTap.h"
#include "monitor/FrameRows.h"
#include "ui/Dialog.h"

namespace kalvio::monitor {

// "Монитор обмена": every frame on the links while it is open, newest last, the last
// 10 000 of them. It listens from opening to closing; closed, it costs the links nothing.
class CTrafficMonitor : public kalvio::ui::Dialog {
public:
    static constexpr int kRefreshMs = 200;
    static constexpr const char* kPauseText = "Пауза";
    static constexpr const char* kResumeText = "Продолжить";
    static constexpr const char* kSaved = "Кадры сохранены в файл ";
    static constexpr const char* kNotSaved = "Не удалось сохранить файл ";
    // Offered in the user's documents folder (platform::DocumentsRoot).
    static constexpr const char* kDefaultFile = "kalvio-traffic.txt";
    static constexpr const char* kCaptureSaved = "; запись для Wireshark - в файл ";
    static constexpr const char* kCaptureShown = "Запись для Wireshark: ";

    CTrafficMonitor();
    ~CTrafficMonitor() override;

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    void OnTimer(int timerId) override;

private:
    void ShowNewFrames();
    void TogglePause();
    void Clear();
    void Save();

    bool paused_ = false;
    std::uint64_t next_ = 0;                 // the first frame not shown yet
    std::shared_ptr<const FrameRows> rows_;  // the list's rows, their frames for the capture
};

}  // namespace kalvio::monitor
