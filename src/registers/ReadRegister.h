#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <vector>

#include "journal/Recorder.h"
#include "link/Connect1.h"
#include "ui/Dialog.h"
#include "ui/Worker.h"
#include "registers/RegisterSpace.h"

namespace kalvio::registers {

// "Чтение регистров": reads a run of holding registers again and again and lists each
// with its name and current value. "Запись" opens the writer while reading goes on.
class CReadRegister : public kalvio::ui::Dialog {
public:
    static constexpr const char* kStartBelowOne = "Значение регистра должно быть больше нуля";
    static constexpr const char* kNoSuchRegister = "Такого регистра не существует";
    static constexpr const char* kCountBelowOne = "Количество регистров должно быть больше нуля";
    static constexpr const char* kTooMany = "Недопустимое количество регистров";
    static constexpr const char* kRunOutside = "Запрашиваемых регистров не существует";
    static constexpr const char* kNoNamesFile = "Невозможно найти файл";
    static constexpr std::chrono::milliseconds kPause{800};

    CReadRegister(link::CConnect* link, int consoleMode);

    // Where the names file is looked for, in order.
    std::vector<std::filesystem::path> nameFolders;
    // Handed to the writer it opens; null keeps no record.
    journal::Recorder* record = nullptr;

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    void OnCancel() override;
    void OnPaint() override;

private:
    // The run being read; the generation tells a reading of an older run from the
    // present one.
    struct Run {
        int start = 0, count = 0;
        std::uint64_t generation = 0;
    };

    void Read();
    void Exit();
    void ReaderLoop(const std::atomic<bool>& running);
    // Puts the values of `run` into the list unless another run replaced it meanwhile.
    void ShowValues(const Run& run, const link::FrameBuffer& reply);

    link::CConnect* const link_;
    const int consoleMode_;
    const RegisterSpace space_;
    std::mutex runMutex_;  // guards run_ and the rows it describes
    Run run_;
    ui::Worker reader_;  // last: it ends before the members it reads
};

}  // namespace kalvio::registers
