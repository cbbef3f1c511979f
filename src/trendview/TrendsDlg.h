#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "journalview/LogFilter.h"
#include "ui/Dialog.h"
#include "ui/Worker.h"
#include "resources/ids/TrendsIds.h"
#include "trends/TrendRead.h"

namespace kalvio::trendview {

// "Тренды": the concentration of units over a period of days, read from the readings
// logs both consoles write, with each unit's thresholds. The units drawn are the ones
// added to the list beside the plot, any set of them; while it is empty, the one chosen
// in the drop-down, or all. The period is read
// anew on "Показать" and on each zoom or pan, handing the last read's file summaries on,
// so rows a console appended since are taken in and nothing else is read twice. A
// double-click on the plot reads the time and value there.
class CTrendsDlg : public kalvio::ui::Dialog {
public:
    static constexpr const char* kReading = "Чтение показаний... ";  // and the share read, "40 %"
    static constexpr const char* kNoFolder = "Папка показаний не найдена: ";
    static constexpr const char* kEmpty = "За выбранный период показаний нет";
    static constexpr const char* kShown = "Приборов: ";        // and the count
    static constexpr const char* kReadings = "; показаний: ";  // and the count
    static constexpr const char* kFolderCaption = "Папка показаний";
    static constexpr const char* kChosenColumn = "На графике";
    static constexpr const char* kCursorHint = "Двойной щелчок по графику покажет время и значение";
    static constexpr const char* kNothingThere = "Здесь показаний нет";
    static constexpr const char* kExportCaption = "Сохранить тренд";
    static constexpr const char* kExported = "Тренд сохранён в файл ";
    static constexpr const char* kNotExported = "Тренд не сохранён: ";

    explicit CTrendsDlg(std::filesystem::path folder);
    ~CTrendsDlg() override;

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    void OnCancel() override;
    void OnDoubleClick(int x, int y) override;
    void OnScroll(int id, kalvio::ui::ScrollRequest request, int thumbPosition) override;

private:
    struct Span {
        trends::Millis from = 0, to = 0;
        trends::Millis Length() const { return to - from; }
    };

    // The period the fields name (a day each, the local midnights); false, the user
    // told, for a date that is none.
    bool ReadPeriod(Span& period);
    // Reads `view` of `period` off the window and draws it; both become the shown ones.
    void Read(Span period, Span view);
    // Reads the fields' period again after the units changed, the view kept while the
    // period is the one shown.
    void ReadAgain();
    // The units added from the drop-down ("all" adds every one listed) or the chosen row
    // taken off the list; both read again.
    void AddUnits();
    void RemoveUnit();
    void ShowChosen();
    // Moves the view to `view`, kept inside the period, and reads it.
    void MoveView(Span view);
    void Draw();
    void PlaceLabels();
    // Asks where (the name given `extension`), then has `write` write the file: 0, else errno.
    void Export(const char* filter, const char* extension,
                const std::function<int(const std::filesystem::path&)>& write);
    std::string UnitLabel(const trends::UnitKey& unit) const;

    std::filesystem::path folder_;
    Span period_, view_;
    std::optional<trends::TrendFiles> files_;
    std::vector<trends::Series> series_;
    std::uint64_t readings_ = 0;           // what the series fold
    std::vector<trends::UnitKey> units_;   // as listed after "all"
    std::vector<trends::UnitKey> chosen_;  // listed beside the plot, in the order added
    float top_ = 1;
    std::optional<int> cursorX_;
    journalview::UnitChoice unitChoice_{ids::trends_window::kUnit};
    kalvio::ui::Worker reader_;
};

}  // namespace kalvio::trendview
